// HTTP GET against the test's own server: answers, faults and character sets.
#include "OnlineFixture.h"

#include <QElapsedTimer>
#include <QTimer>

using namespace wk::online;

namespace {

class HttpTest : public wk::test::OnlineTest {};

TEST_F(HttpTest, JederNetzfehlerKommtMitSeinerDeutschenMeldung)
{
    using Art = wk::test::TestServer::Art;
    wk::test::TestServer::Antwort still;
    still.art = Art::KeineAntwort;
    wk::test::TestServer::Antwort abgerissen;
    abgerissen.art = Art::Abgerissen;
    abgerissen.koerper = QByteArray(20000, 'x');
    server_->setze(QStringLiteral("/still"), still);
    server_->setze(QStringLiteral("/abgerissen"), abgerissen);
    server_->setze(QStringLiteral("/kaputt"), "Serverfehler", "text/plain", 500);
    wk::online::setzeZeitlimitMs(300);

    struct Fall {
        QString adresse;
        HttpFehler art;
        QString text;
    };
    const Fall faelle[] = {
        {wk::test::TestServer::ohneServer(QStringLiteral("/x")), HttpFehler::KeineVerbindung, QStringLiteral("Keine Verbindung zum Server 127.0.0.1")},
        {server_->url(QStringLiteral("/still")), HttpFehler::Zeitueberschreitung, QStringLiteral("hat nicht innerhalb von 0,3 Sekunden geantwortet")},
        {server_->url(QStringLiteral("/abgerissen")), HttpFehler::Unvollstaendig, QStringLiteral("ist unvollständig (10000 von 20000 Bytes)")},
        {server_->url(QStringLiteral("/gibtsnicht")), HttpFehler::HttpStatus, QStringLiteral("meldet den Fehler 404")},
        {server_->url(QStringLiteral("/kaputt")), HttpFehler::HttpStatus, QStringLiteral("meldet den Fehler 500")},
        {QStringLiteral("ftp://127.0.0.1/x"), HttpFehler::UngueltigeAdresse, QStringLiteral("keine gültige Webadresse")},
    };
    for (const Fall& f : faelle) {
        const HttpAntwort a = fctHTTPHolen(QUrl(f.adresse));
        EXPECT_FALSE(a.ok) << f.adresse.toStdString();
        EXPECT_EQ(a.fehlerart, f.art) << f.adresse.toStdString();
        EXPECT_TRUE(a.fehler.contains(f.text)) << a.fehler.toStdString();
    }
}

TEST_F(HttpTest, AbbrechenImFortschrittsfensterBeendetDieAnfrage)
{
    wk::test::TestServer::Antwort still;
    still.art = wk::test::TestServer::Art::KeineAntwort;
    server_->setze(QStringLiteral("/still"), still);
    wk::online::setzeZeitlimitMs(10000);
    QTimer::singleShot(200, [] { wk::setzeAbbruch(true); });
    QElapsedTimer uhr;
    uhr.start();
    const HttpAntwort a = fctHTTPHolen(QUrl(server_->url(QStringLiteral("/still"))));
    EXPECT_EQ(a.fehlerart, HttpFehler::Abgebrochen);
    EXPECT_LT(uhr.elapsed(), 5000);
}

TEST_F(HttpTest, TextInSeinemZeichensatz)
{
    const QString text = QStringLiteral("Große Herkulessäule – „gut“");
    QByteArray win1252 = QByteArrayLiteral("Gro\xDF" "e Herkuless\xE4ule \x96 \x84gut\x93");
    struct Fall {
        const char* name;
        QByteArray daten;
        QByteArray typ;
    };
    const Fall faelle[] = {
        {"Latin-1 im Kopf", win1252, "text/html; charset=ISO-8859-1"},
        {"UTF-8 im Kopf", text.toUtf8(), "text/html; charset=utf-8"},
        {"meta charset", "<html><head><meta charset=\"utf-8\"></head>" + text.toUtf8(), "text/html"},
        {"meta http-equiv", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">" + win1252, "text/html"},
        {"ohne Angabe, UTF-8", text.toUtf8(), ""},
        {"ohne Angabe, Latin-1", win1252, ""},
    };
    for (const Fall& f : faelle) {
        server_->setze(QStringLiteral("/t"), f.daten, f.typ);
        const HttpAntwort a = fctHTTPHolen(QUrl(server_->url(QStringLiteral("/t"))));
        ASSERT_TRUE(a.ok) << a.fehler.toStdString();
        EXPECT_TRUE(a.text().endsWith(text)) << f.name << ": " << a.text().toStdString();
    }
}

} // namespace

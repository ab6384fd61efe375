// HTTP GET against the test's own server: answers, faults and character sets.
#include "online_fixture.h"

#include "online/DbUpdates.h"

#include <QElapsedTimer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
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

// A self-signed certificate for a TLS server of the test (valid until 2126).
const char TestZertifikat[] = R"(-----BEGIN CERTIFICATE-----
MIIBizCCATGgAwIBAgIUb1fzM4b7BBuyt0N7iiqRhYWynZ4wCgYIKoZIzj0EAwIw
GjEYMBYGA1UEAwwPd2FuZGtsYWRkZS10ZXN0MCAXDTI2MTIxMzEzNTM0OFoYDzIx
MjYxMTE5MTM1MzQ4WjAaMRgwFgYDVQQDDA93YW5ka2xhZGRlLXRlc3QwWTATBgcq
hkjOPQIBBggqhkjOPQMBBwNCAAQcFUnkUAcfJFhUFcfSlnjbphFWlLXCBDzlnhFd
UP/2Ej62tKrhANTgPzv5UAkHaEU434kxNVKJh/mnzvsJN4bzo1MwUTAdBgNVHQ4E
FgQUVwNJeR3wfOHvcl7detU2Z4hiZ0AwHwYDVR0jBBgwFoAUVwNJeR3wfOHvcl7d
etU2Z4hiZ0AwDwYDVR0TAQH/BAUwAwEB/zAKBggqhkjOPQQDAgNIADBFAiEAvrqL
rnaBoSXSQRxXJndqAfl2z5BpA/mgU6OUH1u2u5MCICzchxqVJEPc0ymosyJQDP8u
Kdp6C8Nt4xQB2JhUDAml
-----END CERTIFICATE-----)";
const char TestZertifikatSchluessel[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgMrgjGU0xz/3m0KNk
ExxCMBPxXC0iHhNxMlt2R2JVW4KhRANCAAQcFUnkUAcfJFhUFcfSlnjbphFWlLXC
BDzlnhFdUP/2Ej62tKrhANTgPzv5UAkHaEU434kxNVKJh/mnzvsJN4bz
-----END PRIVATE KEY-----)";

TEST_F(HttpTest, ZertifikatsfehlerWerdenAbgelehnt)
{
    QSslServer tls;
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    c.setLocalCertificate(QSslCertificate(QByteArray(TestZertifikat)));
    c.setPrivateKey(QSslKey(QByteArray(TestZertifikatSchluessel), QSsl::Ec));
    tls.setSslConfiguration(c);
    ASSERT_TRUE(tls.listen(QHostAddress::LocalHost));
    const HttpAntwort a = fctHTTPHolen(QUrl(QStringLiteral("https://127.0.0.1:%1/wandkladde/version.xml").arg(tls.serverPort())));
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.fehlerart, HttpFehler::Zertifikat);
    EXPECT_TRUE(a.fehler.startsWith(QStringLiteral(
        "Die sichere Verbindung zu 127.0.0.1 wurde abgelehnt: Das Zertifikat des Servers ist nicht vertrauenswürdig (")))
        << a.fehler.toStdString();
    EXPECT_TRUE(a.fehler.contains(QStringLiteral("selbst ausgestellt"))) << a.fehler.toStdString();
}

TEST_F(HttpTest, UnverschluesselteAdresseWirdEinmalErfragt)
{
    wk::einstellung::UnverschluesseltErlaubt.setzen({});
    const QUrl http(server_->url(QStringLiteral("/wandkladde/check_version")));
    EXPECT_TRUE(adresseFreigeben(QUrl(QStringLiteral("https://localhost/wandkladde/version.xml"))));
    EXPECT_TRUE(dialoge().eintraege.isEmpty()) << "https is never asked";

    dialoge().antworten = {false};
    EXPECT_FALSE(adresseFreigeben(http));
    ASSERT_EQ(dialoge().eintraege.size(), 1);
    EXPECT_TRUE(dialoge().eintraege[0].text.startsWith(QStringLiteral("Die Adresse %1 ist nicht verschlüsselt (http statt https).")
                                                           .arg(server_->url(QStringLiteral("/wandkladde/check_version")))));
    dialoge().antworten = {true};
    EXPECT_TRUE(adresseFreigeben(http));
    EXPECT_TRUE(adresseFreigeben(QUrl(server_->url(QStringLiteral("/wandkladde/datenupdates.htm")))));
    EXPECT_EQ(dialoge().eintraege.size(), 2) << "asked once for the server";
    EXPECT_EQ(wk::einstellung::UnverschluesseltErlaubt.lesen(), QStringLiteral("127.0.0.1:%1").arg(server_->port()));

    // A refused address is not fetched by the update check.
    wk::einstellung::UnverschluesseltErlaubt.setzen({});
    wk::einstellung::OnlineVerbinden.setzen(QStringLiteral("2"));
    dialoge().leeren();
    dialoge().antworten = {false};
    server_->anfragen.clear();
    pcdUpdatesOnlinePruefen(false);
    EXPECT_TRUE(server_->anfragen.isEmpty()) << server_->anfragen.join(QLatin1Char(' ')).toStdString();
}

} // namespace

// "Online auf Updates prüfen": consent, the version answer, the program's
// download page, and a downloaded scripts file that runs only when confirmed
// and after a backup.
#include "online_fixture.h"

#include "online/DbUpdates.h"

#include <QCoreApplication>
#include <QDir>

using namespace wk::online;

namespace {

// The template's version and the one a downloaded script brings.
constexpr int Jetzt = ErforderlicheDbVersion;
constexpr int Neu = ErforderlicheDbVersion + 1;

class UpdatePruefungTest : public wk::test::OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        QCoreApplication::setApplicationVersion(QStringLiteral("6.0.0.0"));
        wk::einstellung::OnlineVerbinden.setzen(QStringLiteral("2"));
        wk::einstellung::DatenSicherungPfad.setzen(ordner().datei(QStringLiteral("Sicherung")));
        updateDateiSchreiben(wk::test::updateXml({}));
    }
    void TearDown() override
    {
        QCoreApplication::setApplicationVersion({});
        OnlineTest::TearDown();
    }
    void versionAntwort(int db, const QString& programm)
    {
        server_->setze(QStringLiteral("/wandkladde/check_version?Session_ID=TESTINSTALLATION"),
                       QStringLiteral("<?xml version=\"1.0\"?><version><dbversion>%1</dbversion><programmversion>%2</programmversion></version>")
                           .arg(db)
                           .arg(programm)
                           .toUtf8(),
                       "text/xml");
    }
    QByteArray neuesSkript() const
    {
        return wk::test::updateXml({wk::test::patchXml(
            Neu, 2, QStringLiteral("Neue Tabelle"),
            QStringLiteral("CREATE TABLE T_NEU (X INTEGER);\nUPDATE DB_INTERNA SET DB_VERSION_COMP = %1;").arg(Neu))});
    }
};

TEST_F(UpdatePruefungTest, OhneErlaubnisKeineAnfrageDieLokaleDateiGiltTrotzdem)
{
    wk::einstellung::OnlineVerbinden.setzen(QStringLiteral("0"));
    versionSetzen(444);
    updateDateiSchreiben(wk::test::updateXml({wk::test::patchXml(
        Jetzt, 1, QStringLiteral("Lokal"), QStringLiteral("UPDATE DB_INTERNA SET DB_VERSION_COMP = %1;").arg(Jetzt))}));
    const OnlinePruefung o = pcdUpdatesOnlinePruefen(true);
    EXPECT_FALSE(o.online);
    EXPECT_TRUE(server_->anfragen.isEmpty());
    EXPECT_EQ(o.eingespielt.liste, QStringList{QStringLiteral("Lokal OK")});
    EXPECT_EQ(fctDbVersion(), Jetzt);

    // "1": asked each time; "no" with "don't ask again" is kept for good.
    wk::einstellung::OnlineVerbinden.setzen(QStringLiteral("1"));
    setzeOnlineFrage([] { return OnlineAntwort{false, true}; });
    pcdUpdatesOnlinePruefen(true);
    setzeOnlineFrage({});
    EXPECT_TRUE(server_->anfragen.isEmpty());
    EXPECT_EQ(wk::einstellung::OnlineVerbinden.lesen(), QStringLiteral("0"));
}

TEST_F(UpdatePruefungTest, VersionsantwortenUndDieDownloadseite)
{
    struct Fall {
        int db;
        QString programm;
        QStringList liste;
        bool seite;
    };
    const Fall faelle[] = {
        {Jetzt, QStringLiteral("6.0.0.0"),
         {QStringLiteral("Es sind keine Updates für die Datenbank vorhanden."),
          QStringLiteral("Es sind keine neuen Updates für das Programm verfügbar.")}, false},
        {440, QStringLiteral("5.9.12.1800"),
         {QStringLiteral("Es sind keine Updates für die Datenbank vorhanden."),
          QStringLiteral("Es sind keine neuen Updates für das Programm verfügbar.")}, false},
        {Jetzt, QStringLiteral("6.0.1.0"),
         {QStringLiteral("Es sind keine Updates für die Datenbank vorhanden."),
          QStringLiteral("Es sind online neue Updates für das Programm verfügbar.")}, true},
    };
    for (const Fall& f : faelle) {
        geoeffnet_.clear();
        versionAntwort(f.db, f.programm);
        const OnlinePruefung o = pcdUpdatesOnlinePruefen(true);
        EXPECT_TRUE(o.erreicht);
        EXPECT_EQ(o.liste, f.liste) << f.programm.toStdString();
        EXPECT_EQ(dialoge().letzterText(), f.liste.join(QLatin1Char('\r')));
        ASSERT_EQ(geoeffnet_.size(), f.seite ? 1 : 0);
        if (f.seite) {
            EXPECT_EQ(geoeffnet_.first().toString(), server_->url(QStringLiteral("/wandkladde/downloads?Session_ID=TESTINSTALLATION")));
        }
    }
}

TEST_F(UpdatePruefungTest, GeladeneSkripteLaufenErstNachZustimmungUndSicherung)
{
    versionAntwort(Neu, QStringLiteral("6.0.0.0"));
    signiertAnbieten(QStringLiteral("/wandkladde/download_dbupdate"), neuesSkript());
    const QByteArray vorher = updateDatei();

    // Declined: nothing runs, the local file stays, no backup.
    dialoge().antworten = {false};
    OnlinePruefung o = pcdUpdatesOnlinePruefen(true);
    EXPECT_TRUE(o.neueDbUpdates);
    EXPECT_FALSE(o.dateiErsetzt);
    EXPECT_EQ(updateDatei(), vorher);
    EXPECT_FALSE(tabelleDa(QStringLiteral("T_NEU")));
    EXPECT_EQ(fctDbVersion(), Jetzt);
    EXPECT_EQ(sicherungen(), 0);
    EXPECT_TRUE(dialoge().enthaelt(QStringLiteral("Neue Tabelle (Version %1)").arg(Neu)));

    // Confirmed: backup first, then the file is in place and its script ran.
    dialoge().leeren();
    dialoge().antworten = {true};
    o = pcdUpdatesOnlinePruefen(true);
    EXPECT_TRUE(o.dateiErsetzt);
    EXPECT_EQ(sicherungen(), 1);
    EXPECT_EQ(o.eingespielt.liste, QStringList{QStringLiteral("Neue Tabelle OK")});
    const QString sicherung = QDir(ordner().datei(QStringLiteral("Sicherung"))).entryInfoList(QDir::Files).first().absoluteFilePath();
    EXPECT_TRUE(o.liste.contains(QStringLiteral("Die Datenbank wurde vor dem Update gesichert: ") + sicherung))
        << o.liste.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(tabelleDa(QStringLiteral("T_NEU")));
    EXPECT_EQ(fctDbVersion(), Neu);
    UpdateDatei lokal;
    ASSERT_TRUE(updateDateiLesen(updateDatei(), lokal));
    EXPECT_FALSE(lokal.geladen.isEmpty());
    EXPECT_EQ(dialoge().eintraege.first().text, QStringLiteral("Es sind online neue Updates für die Datenbank vorhanden."));
}

TEST_F(UpdatePruefungTest, GeladeneDateiOhneSignaturOderOhneNeuesWirdNieGespeichert)
{
    // A planted patch for an older logbook: it would run unasked at the next start of one.
    const QByteArray gepflanzt = wk::test::updateXml({wk::test::patchXml(
        445, 1, QStringLiteral("Gepflanzt"), QStringLiteral("CREATE TABLE T_BOESE (X INTEGER);\nUPDATE DB_INTERNA SET DB_VERSION_COMP = 445;"))});
    const QString pfad = QStringLiteral("/wandkladde/download_dbupdate");
    versionAntwort(Neu, QStringLiteral("6.0.0.0"));
    const QByteArray vorher = updateDatei();
    struct Fall {
        const char* name;
        QByteArray signatur;   // empty: no ".sig" on the server
        QString text;
    };
    const Fall faelle[] = {
        {"ohne Signatur", {}, QStringLiteral("Die geladene Datei SQLUpdates.xml ist nicht signiert.")},
        {"falsch signiert", wk::test::signieren(neuesSkript()),
         QStringLiteral("Die geladene Datei SQLUpdates.xml trägt keine gültige Signatur des Herstellers.")},
        {"signiert, nichts Neues", wk::test::signieren(gepflanzt), {}},
    };
    for (const Fall& f : faelle) {
        dialoge().leeren();
        dialoge().antworten = {true, true};
        server_->setze(pfad, gepflanzt, "text/xml");
        if (f.signatur.isEmpty()) server_->entfernen(pfad + QStringLiteral(".sig"));
        else server_->setze(pfad + QStringLiteral(".sig"), f.signatur, "text/plain");
        const OnlinePruefung o = pcdUpdatesOnlinePruefen(true);
        EXPECT_FALSE(o.dateiErsetzt) << f.name;
        EXPECT_EQ(updateDatei(), vorher) << f.name;
        if (!f.text.isEmpty()) {
            EXPECT_TRUE(dialoge().enthaelt(f.text)) << f.name;
        }
        EXPECT_FALSE(dialoge().enthaelt(QStringLiteral("Gepflanzt"))) << f.name << ": never offered";
    }
    EXPECT_EQ(sicherungen(), 0);

    // The next start with an older logbook finds only the installed file.
    versionSetzen(444);
    dialoge().leeren();
    dialoge().antworten = {true};
    fctVersionPruefen();
    EXPECT_FALSE(tabelleDa(QStringLiteral("T_BOESE")));
}

TEST_F(UpdatePruefungTest, SchlechteAntwortenWerdenGemeldetUndAendernNichts)
{
    struct Fall {
        const char* name;
        std::function<void()> vorbereiten;
        QString text;
    };
    const QString pfad = QStringLiteral("/wandkladde/check_version?Session_ID=TESTINSTALLATION");
    const Fall faelle[] = {
        {"404", [] {}, QStringLiteral("Überprüfung auf Updates war nicht möglich:\rWebseite nicht gefunden. (")
                           + server_->url(QStringLiteral("/wandkladde/check_dbversion)"))},
        {"kein XML", [&] { server_->setze(pfad, "<version><dbversion>4", "text/xml"); },
         QStringLiteral("Überprüfung auf Updates war nicht möglich:\rDie Antwort des Servers ist kein gültiges XML")},
        {"kein Server", [&] {
             const QUrl frei(wk::test::TestServer::ohneServer(QStringLiteral("/v")));
             adresseSetzen(QStringLiteral("CHECK_VERSION"), frei.toString());
             wk::einstellung::UnverschluesseltErlaubt.setzen(wk::einstellung::UnverschluesseltErlaubt.lesen()
                                                             + QStringLiteral(";127.0.0.1:%1").arg(frei.port()));
         },
         QStringLiteral("Überprüfung auf Updates war nicht möglich:\rKeine Verbindung zum Server 127.0.0.1")},
    };
    for (const Fall& f : faelle) {
        dialoge().leeren();
        f.vorbereiten();
        pcdUpdatesOnlinePruefen(true);
        ASSERT_FALSE(dialoge().eintraege.isEmpty()) << f.name;
        EXPECT_TRUE(dialoge().eintraege.first().text.startsWith(f.text)) << f.name << ": " << dialoge().eintraege.first().text.toStdString();
        EXPECT_EQ(fctDbVersion(), Jetzt);
    }

    // A scripts download that breaks off: the error, and the local file untouched.
    dialoge().leeren();
    adresseSetzen(QStringLiteral("CHECK_VERSION"), server_->url(QStringLiteral("/wandkladde/check_version")));
    versionAntwort(Neu, QStringLiteral("6.0.0.0"));
    wk::test::TestServer::Antwort halb;
    halb.art = wk::test::TestServer::Art::Abgerissen;
    halb.koerper = neuesSkript();
    server_->setze(QStringLiteral("/wandkladde/download_dbupdate"), halb);
    const QByteArray vorher = updateDatei();
    const OnlinePruefung o = pcdUpdatesOnlinePruefen(true);
    EXPECT_TRUE(dialoge().enthaelt(QStringLiteral("Das Update konnte nicht geladen werden!")));
    EXPECT_TRUE(o.liste.contains(QStringLiteral("Das Update konnte nicht geladen werden!")));
    EXPECT_EQ(updateDatei(), vorher);
    EXPECT_EQ(fctDbVersion(), Jetzt);
}

} // namespace

// A logbook on a Firebird server (a server process of the test's own) and the
// causes of failed connections, each told in German.
#include "FbServer.h"
#include "Warnungen.h"
#include "sicherung_helfer.h"

#include "config/Einstellungen.h"
#include "config/Registry.h"
#include "db/Verbindungsfehler.h"
#include "db/sicherung/Sicherung.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <thread>
#include <unistd.h>

using namespace wk::db;
namespace e = wk::einstellung;

namespace {

TEST(ServerPfad, ZerlegungUndOertlichePfade)
{
    struct Fall { const char* pfad; const char* server; const char* datei; };
    const Fall faelle[] = {
        {"localhost:/srv/wk/logbuch.fdb", "localhost", "/srv/wk/logbuch.fdb"},
        {"db.example.org/3051:/srv/wk/logbuch.fdb", "db.example.org/3051", "/srv/wk/logbuch.fdb"},
        {"server:logbuch", "server", "logbuch"},
        {"192.168.1.5:C:\\Daten\\WK.FDB", "192.168.1.5", "C:\\Daten\\WK.FDB"},
        {"inet://host/srv/x.fdb", "host", "srv/x.fdb"},
        {"/home/ich/Daten/WK6DATENBANK.FDB", "", ""},
        {"C:\\Programme\\Wandkladde\\Daten\\WK6DATENBANK.FDB", "", ""},
        {"c:/daten/wk.fdb", "", ""},
        {"/mnt/a:b/wk.fdb", "", ""},
        {"\\\\server\\freigabe\\wk.fdb", "", ""},
    };
    for (const Fall& f : faelle) {
        const ServerPfad s = serverPfadZerlegen(QString::fromLatin1(f.pfad));
        EXPECT_EQ(s.server, QString::fromLatin1(f.server)) << f.pfad;
        EXPECT_EQ(s.datei, QString::fromLatin1(f.datei)) << f.pfad;
        // istServerPfad must agree with the split: the first character of the expected server is
        // tested, so only an empty expected server means false.
        EXPECT_EQ(istServerPfad(QString::fromLatin1(f.pfad)), *f.server != 0) << f.pfad;
    }
    // The service manager name keeps the server prefix with its port, so "host/3051:/x.fdb"
    // becomes "host/3051:service_mgr", while a local path gives the bare "service_mgr".
    EXPECT_EQ(dienstName(QStringLiteral("host/3051:/x.fdb")), QStringLiteral("host/3051:service_mgr"));
    EXPECT_EQ(dienstName(QStringLiteral("/x.fdb")), QStringLiteral("service_mgr"));
}

// A data module on a database of the test server (or a local file).
class ServerTest : public ::testing::Test {
protected:
    // The order matters: the server comes first, then an empty configuration is installed globally
    // and given the server's user and password, all before the data module is created, registered
    // and connected. If the connection fails, the assertion message is the collected dialog texts
    // joined by '|'.
    void SetUp() override
    {
        server_ = std::make_unique<wk::test::FbServer>();
        konfig_.neuLeer();
        wk::setzeKonfiguration(&konfig_);
        e::DatenbankBenutzer.setzen(server_->benutzer());
        e::DatenbankPasswort.setzen(server_->passwort());
        // The template is copied into the server's own folder, and pfad_ keeps the path the
        // connections use.
        pfad_ = server_->vorlageKopieren(QStringLiteral("logbuch.fdb"));
        dm_ = std::make_unique<TDM1>();
        setzeDM1(dm_.get());
        ASSERT_TRUE(dm_->fctDBVerbindungAufbauen(pfad_)) << dialoge_.texte().join('|').toStdString();
    }
    // Teardown runs in reverse: the data module is freed before the global pointer is cleared, and
    // the server is stopped last so that no connection outlives it.
    void TearDown() override
    {
        dm_.reset();
        setzeDM1(nullptr);
        wk::setzeKonfiguration(nullptr);
        server_.reset();
    }
    std::unique_ptr<wk::test::FbServer> server_;
    // Collects the texts of the dialogs the code under test shows; the assertions read them
    // through texte() and enthaelt().
    wk::SkriptDialoge dialoge_;
    wk::Konfiguration konfig_;
    std::unique_ptr<TDM1> dm_;
    QString pfad_;
};

// logbuchFuellen leaves exactly one ascent, which a second data module on the same server path
// must count. A row the second one inserts stays hidden from dm_ until the second calls
// commitRetaining.
TEST_F(ServerTest, ZweiSitzungenSehenEinanderBegehungen)
{
    wk::test::logbuchFuellen();
    TDM1 zweite;
    ASSERT_TRUE(zweite.fctDBVerbindungAufbauen(pfad_));
    EXPECT_EQ(zweite.fctSQLZahl(QStringLiteral("select count(*) from begehungen")), 1);

    const int weg = int(zweite.fctSQLZahl(QStringLiteral("select first 1 id from wege order by id")));
    ASSERT_TRUE(zweite.fctSQLAusfuehren(QStringLiteral("insert into begehungen (weg_id, datum, notiz) values (:W, :D, 'vom zweiten Rechner')"),
                                        {{"W", weg}, {"D", QDate(2024, 6, 1)}}));
    // Not yet committed: the first does not see it; afterwards it does.
    EXPECT_EQ(dm_->fctSQLZahl(QStringLiteral("select count(*) from begehungen")), 1);
    zweite.commitRetaining();
    EXPECT_EQ(dm_->fctSQLZahl(QStringLiteral("select count(*) from begehungen where notiz = 'vom zweiten Rechner'")), 1);
}

// The other connection updates the route and does not commit, so it holds the row. post() on the
// same row must then throw DbFehler with the German message about another computer, instead of
// waiting forever or dropping the edit.
TEST_F(ServerTest, GesperrterDatensatzWartetUndMeldetOhneVerlust)
{
    const int weg = int(dm_->fctSQLZahl(QStringLiteral("select first 1 id from wege order by id")));
    // The other computer changes the route and keeps it uncommitted.
    FbVerbindung anderer;
    anderer.oeffnen(pfad_, server_->benutzer(), server_->passwort());
    anderer.ausfuehren(QStringLiteral("update wege set notiz = 'vom anderen Rechner' where id = %1").arg(weg));

    Datensatz& set = dm_->SetWege();
    set.oeffnen(weg);
    set.bearbeiten();
    set.setzeWert(QStringLiteral("NOTIZ"), QStringLiteral("meine Notiz"));
    try {
        set.post();
        FAIL() << "gespeichert trotz Sperre";
    } catch (const DbFehler& f) {
        EXPECT_TRUE(f.meldung().startsWith(QStringLiteral("Der Datensatz wird gerade an einem anderen Rechner bearbeitet")))
            << f.text().toStdString();
    }
    // Nothing lost: the typed text is still there, the other's change too.
    EXPECT_TRUE(set.bearbeitet());
    EXPECT_EQ(set.wert(QStringLiteral("NOTIZ")).toString(), QStringLiteral("meine Notiz"));
    // Once the other connection commits and closes, its text is what the database holds. The next
    // post() succeeds and, after commitRetaining, replaces it with the locally typed text.
    anderer.commit();
    anderer.schliessen();
    EXPECT_EQ(dm_->fctSQLWert(QStringLiteral("select notiz from wege where id = :ID"), QStringLiteral("NOTIZ"), {{"ID", weg}}).toString(),
              QStringLiteral("vom anderen Rechner"));
    // Saving again works once the other is done.
    set.post();
    dm_->commitRetaining();
    EXPECT_EQ(dm_->fctSQLWert(QStringLiteral("select notiz from wege where id = :ID"), QStringLiteral("NOTIZ"), {{"ID", weg}}).toString(),
              QStringLiteral("meine Notiz"));
}

// The backup is written to a local temporary folder, not the server's folder. The name
// "server.fbk" with zip requested becomes "server.fbk.zip".
TEST_F(ServerTest, SicherungUndWiederherstellungUeberDenServer)
{
    QTemporaryDir hier;
    e::DatenSicherungPfad.setzen(hier.path());
    wk::test::logbuchFuellen();
    const auto vorher = wk::test::alleZeilen(pfad_, server_->benutzer(), server_->passwort());
    // The backup comes to this computer.
    const auto s = wk::db::sicherung::fctSichern(hier.filePath(QStringLiteral("server.fbk")), true);
    ASSERT_TRUE(s.ok) << s.fehler.toStdString();
    EXPECT_EQ(s.datei, hier.filePath(QStringLiteral("server.fbk.zip")));
    // Deleting every comment after the backup gives the restore something to take back; the row
    // comparison before and after then proves it did.
    ASSERT_TRUE(dm_->fctSQLAusfuehren(QStringLiteral("delete from kommentare")));
    dm_->commitRetaining();

    wk::db::sicherung::Wiederherstellung w;
    w.datei = s.datei;
    w.interaktiv = false;
    w.tmpOrdner = hier.filePath(QStringLiteral("tmp"));
    ASSERT_EQ(wk::db::sicherung::pcdDatenbankWiederherstellen(w), wk::db::sicherung::Ausgang::Wiederhergestellt)
        << dialoge_.texte().join('|').toStdString();
    EXPECT_TRUE(dm_->verbunden());
    EXPECT_EQ(dm_->verbindung().pfad(), pfad_);
    // The data module disconnects before the rows are read again through a separate connection for
    // the comparison.
    dm_->pcdDBVerbindungAbbauen();
    EXPECT_EQ(wk::test::unterschied(wk::test::alleZeilen(pfad_, server_->benutzer(), server_->passwort()), vorher), "");
    // No scratch database is left on the server; the safety backup is here.
    EXPECT_EQ(QDir(server_->ordner()).entryList(QDir::Files), QStringList({QStringLiteral("logbuch.fdb")}));
    EXPECT_TRUE(QFileInfo::exists(hier.filePath(QStringLiteral("Sicherheitskopie logbuch.fbk"))));
}

// A second open connection must stop the restore. The outcome is Fehlgeschlagen, a dialog asks
// whether other computers still use the database, dm_ stays connected, and once the other
// connection closes, every row equals the snapshot taken after the delete.
TEST_F(ServerTest, ServerBehaeltSeineDatenbankWennAndereSieOffenHalten)
{
    QTemporaryDir hier;
    e::DatenSicherungPfad.setzen(hier.path());
    const auto s = wk::db::sicherung::fctSichern(hier.filePath(QStringLiteral("a.fbk")), false);
    ASSERT_TRUE(s.ok) << s.fehler.toStdString();
    ASSERT_TRUE(dm_->fctSQLAusfuehren(QStringLiteral("delete from kommentare")));
    dm_->commitRetaining();
    const auto vorher = wk::test::alleZeilen(pfad_, server_->benutzer(), server_->passwort());
    // Another computer works on the logbook.
    FbVerbindung anderer;
    anderer.oeffnen(pfad_, server_->benutzer(), server_->passwort());

    wk::db::sicherung::Wiederherstellung w;
    w.datei = s.datei;
    w.interaktiv = false;
    EXPECT_EQ(wk::db::sicherung::pcdDatenbankWiederherstellen(w), wk::db::sicherung::Ausgang::Fehlgeschlagen);
    EXPECT_TRUE(dialoge_.enthaelt(QStringLiteral("Wird sie noch von anderen Rechnern benutzt?"))) << dialoge_.texte().join('|').toStdString();
    EXPECT_TRUE(dm_->verbunden());
    anderer.schliessen();
    EXPECT_EQ(wk::test::unterschied(wk::test::alleZeilen(pfad_, server_->benutzer(), server_->passwort()), vorher), "");
}

// --- causes of failed connections

class UrsachenTest : public wk::test::DmTest {};

// Every Verbindungsursache is provoked once against real files or a real server, and the German
// text of each must follow the common heading.
TEST_F(UrsachenTest, JedeUrsacheHatIhrenText)
{
    // The warning that a failed connection logs is expected here, so it does not count as
    // unexpected.
    wk::test::WarnungErwartet erwartet(QStringLiteral("Verbindung fehlgeschlagen:"));   // provoked on purpose
    using U = Verbindungsursache;
    const QString ordner = ordner_->datei(QStringLiteral("faelle"));
    QDir().mkpath(ordner);
    // Writes the given bytes into the "faelle" folder and returns the full path for use as a case.
    auto datei = [&](const QString& name, const QByteArray& inhalt) {
        QFile f(ordner + QLatin1Char('/') + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        return f.fileName();
    };
    QFile vorlage(QStringLiteral(WK_TEMPLATE_DB));
    ASSERT_TRUE(vorlage.open(QIODevice::ReadOnly));
    const QByteArray ganz = vorlage.readAll();
    const QString schreibgeschuetzt = datei(QStringLiteral("nurlesen.fdb"), ganz);
    // root ignores file modes, so for root the immutable attribute makes the copy unwritable
    // instead; it is removed again after the loop.
    const bool root = geteuid() == 0;
    if (root)
        ASSERT_EQ(QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), schreibgeschuetzt}), 0);
    else
        QFile::setPermissions(schreibgeschuetzt, QFile::ReadOwner);

    // Another program holds this one.
    const QString gesperrt = datei(QStringLiteral("gesperrt.fdb"), ganz);
    // isql-fb opens the second copy and keeps it open with its own FIREBIRD_LOCK folder, apart
    // from this process's. The loop waits up to 20 s for the answer "offen", which shows the
    // database is really open before the cases run.
    QProcess halter;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD_LOCK"), ordner_->datei(QStringLiteral("sperren_halter")));
    halter.setProcessEnvironment(env);
    halter.setProcessChannelMode(QProcess::MergedChannels);
    halter.start(QStandardPaths::findExecutable(QStringLiteral("isql-fb")), {QStringLiteral("-user"), QStringLiteral("SYSDBA"), gesperrt});
    ASSERT_TRUE(halter.waitForStarted());
    halter.write("select 'offen' from rdb$database;\n");
    QElapsedTimer uhr;
    uhr.start();
    while (!halter.readAll().contains("offen") && uhr.elapsed() < 20000) halter.waitForReadyRead(200);

    wk::test::FbServer server;
    struct Fall { QString pfad; U ursache; QString benutzer, passwort; };
    // Case by case: a missing file; an empty file, 100000 copies of one byte and the first third
    // of the template all give KeineDatenbank; the unwritable copy gives KeinSchreibrecht; the
    // held copy gives Gesperrt; port 1 on the local host gives ServerNichtErreichbar; a missing
    // file on the test server gives DateiFehlt; a wrong password gives AnmeldungAbgelehnt.
    const QList<Fall> faelle = {
        {ordner + QStringLiteral("/fehlt.fdb"), U::DateiFehlt, {}, {}},
        {datei(QStringLiteral("leer.fdb"), {}), U::KeineDatenbank, {}, {}},
        {datei(QStringLiteral("muell.fdb"), QByteArray(100000, '\x17')), U::KeineDatenbank, {}, {}},
        {datei(QStringLiteral("halb.fdb"), ganz.left(ganz.size() / 3)), U::KeineDatenbank, {}, {}},
        {schreibgeschuetzt, U::KeinSchreibrecht, {}, {}},
        {gesperrt, U::Gesperrt, {}, {}},
        {QStringLiteral("127.0.0.1/1:/srv/wk/logbuch.fdb"), U::ServerNichtErreichbar, {}, {}},
        {server.pfad(server.ordner() + QStringLiteral("/fehlt.fdb")), U::DateiFehlt, server.benutzer(), server.passwort()},
        {server.vorlageKopieren(QStringLiteral("x.fdb")), U::AnmeldungAbgelehnt, server.benutzer(), QStringLiteral("falsch")},
    };
    for (const Fall& f : faelle) {
        // Each case sets its own credentials, so the server cases log in and the local ones run
        // with empty settings.
        e::DatenbankBenutzer.setzen(f.benutzer);
        e::DatenbankPasswort.setzen(f.passwort);
        QString text;
        EXPECT_FALSE(dm().fctVerbinden(f.pfad, &text)) << f.pfad.toStdString();
        // The message is "Die Datenbank", the path and "kann nicht geöffnet werden:", joined by
        // carriage returns, followed by the cause text.
        EXPECT_TRUE(text.startsWith(QStringLiteral("Die Datenbank\r") + f.pfad + QStringLiteral("\rkann nicht geöffnet werden:\r")
                                    + fctUrsachenText(f.ursache)))
            << f.pfad.toStdString() << ": " << text.toStdString();
    }
    // Closing isql's input ends it and frees the held copy, and the immutable attribute is cleared
    // so the temporary folder can be removed.
    halter.closeWriteChannel();
    halter.waitForFinished();
    if (root) QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), schreibgeschuetzt});
    // The program's own connection is unharmed by all this.
    e::DatenbankBenutzer.setzen({});
    e::DatenbankPasswort.setzen({});
    // With the credentials emptied again, the fixture's own database still opens.
    EXPECT_TRUE(dm().fctVerbinden(ordner_->datenbankPfad()));
}

} // namespace

// Backup, restore and automatic backup against real databases: round trips
// compared table by table, the mended dangers of the old procedure, bad input
// that must leave the logbook as it was, a restore killed half-way.
#include "sicherung_helfer.h"

#include "config/Einstellungen.h"
#include "config/Registry.h"
#include "db/Aenderungen.h"
#include "db/sicherung/Sicherung.h"
#include "db/sicherung/Zip.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zip.h>

using namespace wk::db;
using namespace wk::db::sicherung;
namespace e = wk::einstellung;

namespace {

// The fixture points the registry, the backup folder and the program folder into the temporary
// folder, and clears the message area each log test reads. Because of this, the AutoSave default
// lands inside it.
class SicherungTest : public wk::test::DmTest {
protected:
    void SetUp() override
    {
        DmTest::SetUp();
        wk::meldungsbereich().leeren();
        wk::setzeRegistryOrdner(ordner().datei(QStringLiteral("registry")));
        e::DatenSicherungPfad.setzen(ordner().datei(QStringLiteral("Sicherungen")));
        konfig().setzeProgrammordner(ordner().pfad());
    }
    void TearDown() override
    {
        // The registry redirection is reset before the base teardown removes the temporary folder.
        wk::setzeRegistryOrdner({});
        DmTest::TearDown();
    }
    QString db() const { return ordner_->datenbankPfad(); }
    QString datei(const QString& name) const { return ordner_->datei(name); }
    // Reads every table's rows through its own SYSDBA connection to the database file.
    QMap<QString, QStringList> zeilen() const { return wk::test::alleZeilen(db(), QStringLiteral("SYSDBA"), QStringLiteral("x")); }
    // Disconnects the data module so the snapshot is taken through a separate connection, then
    // connects again. Every comparison of row maps uses this snapshot.
    QMap<QString, QStringList> zeilenVerbunden()
    {
        dm().pcdDBVerbindungAbbauen();
        auto z = zeilen();
        EXPECT_TRUE(dm().fctDBVerbindungAufbauen(db()));
        return z;
    }
    // Builds a non-interactive restore of the given backup that unpacks into "tmp" inside the
    // temporary folder.
    Wiederherstellung still(const QString& sicherung)
    {
        Wiederherstellung w;
        w.datei = sicherung;
        w.interaktiv = false;
        w.tmpOrdner = datei(QStringLiteral("tmp"));
        return w;
    }
    // A change after the backup that the restore must take back.
    void nachDerSicherungAendern()
    {
        // Two changes after the backup: all comments deleted, every route name extended. A restore
        // has to undo both.
        ASSERT_TRUE(dm().fctSQLAusfuehren(QStringLiteral("delete from kommentare")));
        ASSERT_TRUE(dm().fctSQLAusfuehren(QStringLiteral("update wege set weg = weg || ' (verändert)'")));
        dm().commitRetaining();
    }
};

// The round trip runs once plain and once zipped. Each time the rows after the restore must equal
// the rows taken before the changes, with both callbacks called once, a single batch change notice
// for ascents, the backup file kept and no dialog shown.
TEST_F(SicherungTest, SichernUndWiederherstellenGibtDieselbenDaten)
{
    wk::test::logbuchFuellen();
    for (const bool zip : {false, true}) {
        SCOPED_TRACE(zip ? "gezippt" : "einfach");
        const auto vorher = zeilenVerbunden();
        // The chosen names have no ".fbk", so "rund" becomes "rund.fbk", and "rund.zip" with
        // compression becomes "rund.fbk.zip".
        const Ergebnis s = fctSichern(datei(zip ? QStringLiteral("rund.zip") : QStringLiteral("rund")), zip);
        ASSERT_TRUE(s.ok) << s.fehler.toStdString();
        EXPECT_EQ(s.datei, datei(zip ? QStringLiteral("rund.fbk.zip") : QStringLiteral("rund.fbk")));
        EXPECT_TRUE(QFileInfo(s.datei).isFile());
        nachDerSicherungAendern();
        // Makes sure the changes really differ from the snapshot; otherwise a restore that did
        // nothing would pass as well.
        ASSERT_NE(wk::test::unterschied(zeilenVerbunden(), vorher), "");

        // Exactly one geaendert signal is expected: a Stapel change that covers Satzart::Begehung.
        QSignalSpy notizen(&Aenderungen::instanz(), &Aenderungen::geaendert);
        int getrennt = 0, verbunden = 0;
        Wiederherstellung w = still(s.datei);
        w.vorDemTrennen = [&] { ++getrennt; };
        w.nachDemVerbinden = [&] { ++verbunden; };
        ASSERT_EQ(pcdDatenbankWiederherstellen(w), Ausgang::Wiederhergestellt) << dialoge_->texte().join('|').toStdString();
        EXPECT_TRUE(dm().verbunden());
        EXPECT_EQ(getrennt, 1);
        EXPECT_EQ(verbunden, 1);
        ASSERT_EQ(notizen.size(), 1);
        const auto a = notizen.first().first().value<Aenderung>();
        EXPECT_EQ(a.vorgang, Vorgang::Stapel);
        EXPECT_TRUE(a.betrifft(Satzart::Begehung));
        EXPECT_EQ(wk::test::unterschied(zeilenVerbunden(), vorher), "");
        EXPECT_TRUE(QFileInfo(s.datei).isFile()) << "die Sicherung bleibt";
        EXPECT_FALSE(e::LetzteWiederherstellung.leer());
        EXPECT_TRUE(dialoge_->texte().isEmpty()) << dialoge_->texte().join('|').toStdString();
    }
}

// Endings as the code fixes them: "x.zip" without compression loses ".zip" and becomes "x.fbk";
// "y.zip" compressed becomes "y.fbk.zip"; "z.gbk" gets ".fbk" added; "w.FBK" is kept in its
// upper-case spelling.
TEST_F(SicherungTest, DateinamenEndungenUndKomprimieren)
{
    struct Fall { const char* gewaehlt; bool zip; const char* ergebnis; };
    for (const Fall f : {Fall{"x.zip", false, "x.fbk"}, Fall{"y.zip", true, "y.fbk.zip"}, Fall{"z.gbk", false, "z.gbk.fbk"},
                         Fall{"w.FBK", false, "w.FBK"}}) {
        const Ergebnis s = fctSichern(datei(QString::fromLatin1(f.gewaehlt)), f.zip);
        ASSERT_TRUE(s.ok) << s.fehler.toStdString();
        EXPECT_EQ(s.datei, datei(QString::fromLatin1(f.ergebnis)));
        EXPECT_TRUE(QFileInfo(s.datei).isFile());
        if (f.zip) {
            // After zipping, the intermediate .fbk named by fctSicherungsDatei must be gone.
            EXPECT_FALSE(QFileInfo::exists(fctSicherungsDatei(s.datei))) << "die .fbk wird nach dem Zippen gelöscht";
        }
    }
    // The last run is recorded in the settings: its file "w.FBK", the number of log lines and a
    // non-empty time of the last backup.
    EXPECT_EQ(e::SicherungLetzteDatei.lesen(), datei(QStringLiteral("w.FBK")));
    EXPECT_EQ(e::SicherungZeilen.lesen(), wk::meldungsbereich().zeilen().size());
    EXPECT_FALSE(e::SicherungLetzte.leer());
}

// The save dialog's filter decides, whatever the setting proposed; a ".zip"
// typed by hand compresses under any filter.
TEST_F(SicherungTest, DerGewaehlteFilterEntscheidetUeberDasKomprimieren)
{
    // The filter wins over the proposed default. The compressed filter zips even "b.fbk". The
    // plain filter does not zip despite default true. A zip filter zips. "Alle (*)" follows the
    // default. A typed ".zip" zips under the plain filter.
    const QString komprimiert = QStringLiteral("DB Sicherung (komprimiert) (*.fbk.zip *.gbk.zip)");
    const QString einfach = QStringLiteral("DB Sicherungen (*.fbk *.gbk)");
    struct Fall { QString filter; const char* name; bool vorgabe; bool zip; };
    const Fall faelle[] = {
        {komprimiert, "a", false, true},
        {komprimiert, "b.fbk", false, true},
        {einfach, "c", true, false},
        {QStringLiteral("ZIP Archive (*.zip)"), "d", false, true},
        {QStringLiteral("Alle (*)"), "e", true, true},
        {QStringLiteral("Alle (*)"), "f", false, false},
        {einfach, "g.zip", false, true},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(fctKomprimiertNachWahl(QString::fromLatin1(f.name), f.filter, f.vorgabe), f.zip) << f.name;

    // Through the menu's dialog: a name without ending under each of the two backup filters.
    struct Sicherung { QString filter; const char* name; bool vorgabe; const char* ergebnis; };
    // filterWahl and antworten script the save dialog, so the menu path gets the chosen filter and
    // a file name without ending, and its result is checked on disk.
    for (const Sicherung& f : {Sicherung{komprimiert, "k", false, "k.fbk.zip"}, Sicherung{einfach, "p", true, "p.fbk"}}) {
        SCOPED_TRACE(f.name);
        dialoge_->filterWahl = f.filter;
        dialoge_->antworten = {datei(QString::fromLatin1(f.name))};
        ASSERT_TRUE(pcdDatensicherung(false, f.vorgabe)) << dialoge_->texte().join('|').toStdString();
        EXPECT_EQ(e::SicherungLetzteDatei.lesen(), datei(QString::fromLatin1(f.ergebnis)));
        EXPECT_TRUE(QFileInfo(datei(QString::fromLatin1(f.ergebnis))).isFile());
    }
}

// The log starts with the heading, has the backup path as its third line, reports completion and a
// size such as "Dateigröße: 812,50 KB", with a decimal comma and exactly two decimals. With the
// backup on the database's drive, it ends with the same-drive warning and "speichern (kopieren)!".
TEST_F(SicherungTest, ProtokollMitGroesseUndHinweisNurAufDemGleichenLaufwerk)
{
    const QString warnung = QStringLiteral("Datenbank  u n d  Sicherung auf dem gleichen Laufwerk!");
    ASSERT_TRUE(fctSichern(datei(QStringLiteral("hier.fbk")), false).ok);
    QStringList z = wk::meldungsbereich().zeilen();
    ASSERT_GE(z.size(), 4);
    EXPECT_TRUE(z.first().startsWith(QStringLiteral("Wandkladde Datenbanksicherung ")));
    EXPECT_EQ(z.at(2), datei(QStringLiteral("hier.fbk")));
    EXPECT_TRUE(z.contains(QStringLiteral("Datenbanksicherung abgeschlossen ")));
    const QString groesse = z.filter(QStringLiteral("Dateigröße: ")).value(0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Dateigröße: \\d+,\\d\\d (KB|MB)$")).match(groesse).hasMatch()) << groesse.toStdString();
    EXPECT_TRUE(z.contains(warnung));
    EXPECT_EQ(z.last(), QStringLiteral("speichern (kopieren)!"));

    // Another drive: a memory file system, where there is one.
    QTemporaryDir anderswo(QStringLiteral("/dev/shm/wk_sicherung_XXXXXX"));
    // Runs only when /dev/shm exists and lies on another device than the temporary folder. Then
    // the warning is missing and the completion line is the last one.
    if (anderswo.isValid() && QStorageInfo(anderswo.path()).device() != QStorageInfo(ordner().pfad()).device()) {
        wk::meldungsbereich().leeren();
        ASSERT_TRUE(fctSichern(anderswo.filePath(QStringLiteral("dort.fbk")), false).ok);
        EXPECT_FALSE(wk::meldungsbereich().zeilen().contains(warnung));
        EXPECT_EQ(wk::meldungsbereich().zeilen().last(), QStringLiteral("Datenbanksicherung abgeschlossen "));
    }
}

// --- the mended dangers

TEST_F(SicherungTest, AusduennenLoeschtNurEigeneAutosicherungenUndBehaeltDieNeueste)
{
    const QString ordner = datei(QStringLiteral("AutoSave"));
    QDir().mkpath(ordner);
    // Every file gets a modification time relative to this base, so the age order is fixed by the
    // day offset and not by the creation order.
    const QDateTime t0(QDate(2024, 1, 1), QTime(12, 0));
    auto anlegen = [&](const QString& name, int kb, int tag) {
        QFile f(ordner + QLatin1Char('/') + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(kb * 1024, 'x'));
        f.close();
        // setFileTime works only on an open file, so the file is opened again after being written
        // and closed.
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        EXPECT_TRUE(f.setFileTime(t0.addDays(tag), QFileDevice::FileModificationTime));
    };
    // The user's own files are older and bigger than every backup.
    anlegen(QStringLiteral("Urlaub.jpg"), 900, -30);
    anlegen(QStringLiteral("WKAutoSave Notizen.txt"), 900, -20);
    QDir().mkpath(ordner + QStringLiteral("/Unterordner"));
    anlegen(QStringLiteral("Unterordner/WKAutoSave 20230101_1200.fbk"), 900, -40);
    anlegen(QStringLiteral("WKAutoSave 20240101_1200.fbk"), 400, 0);
    anlegen(QStringLiteral("WKAutoSave 20240102_1200.fbk.zip"), 400, 1);
    anlegen(QStringLiteral("WKAutoSave 20240103_1200.fbk"), 400, 2);
    anlegen(QStringLiteral("WKAutoSave 20240104_1200.fbk"), 400, 3);
    QFile::setPermissions(ordner + QStringLiteral("/WKAutoSave 20240101_1200.fbk"), QFile::ReadOwner);

    // Only top-level files named like backups count: 4 × 400 KB = 1600 KB exceeds 1024 KB.
    // Deleting the oldest two, among them the read-only one and the zipped one, leaves 800 KB, so
    // 2 is returned. The photo, the text note and the subfolder backup stay.
    EXPECT_EQ(pcdAutoSicherungenBegrenzen(ordner, 1024 * 1024), 2);
    QStringList rest = QDir(ordner).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(rest, QStringList({QStringLiteral("Urlaub.jpg"), QStringLiteral("WKAutoSave 20240103_1200.fbk"),
                                 QStringLiteral("WKAutoSave 20240104_1200.fbk"), QStringLiteral("WKAutoSave Notizen.txt")}));
    EXPECT_TRUE(QFile::exists(ordner + QStringLiteral("/Unterordner/WKAutoSave 20230101_1200.fbk")));

    // A limit below the newest backup keeps the newest.
    EXPECT_EQ(pcdAutoSicherungenBegrenzen(ordner, 1), 1);
    EXPECT_TRUE(QFile::exists(ordner + QStringLiteral("/WKAutoSave 20240104_1200.fbk")));
    EXPECT_TRUE(QFile::exists(ordner + QStringLiteral("/Urlaub.jpg")));
}

TEST_F(SicherungTest, AusduennenHoertAufWennEineDateiNichtWeicht)
{
    const QString ordner = datei(QStringLiteral("AutoSave"));
    QDir().mkpath(ordner);
    for (const char* name : {"WKAutoSave 20240101_1200.fbk", "WKAutoSave 20240102_1200.fbk", "WKAutoSave 20240103_1200.fbk"}) {
        QFile f(ordner + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2048, 'x'));
    }
    // Nothing in a protected folder can be deleted (root ignores file modes).
    const bool root = geteuid() == 0;
    if (root)
        ASSERT_EQ(QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), ordner}), 0);
    else
        QFile::setPermissions(ordner, QFile::ReadOwner | QFile::ExeOwner);
    // 3 × 2 KB exceeds the 1-byte limit, but the folder allows no deletion. The count must be 0,
    // and all three files must remain.
    const int geloescht = pcdAutoSicherungenBegrenzen(ordner, 1);
    // Write access is restored before the checks, so the temporary folder can be removed whatever
    // the outcome.
    if (root) QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), ordner});
    QFile::setPermissions(ordner, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(geloescht, 0);
    EXPECT_EQ(QDir(ordner).entryList(QDir::Files).size(), 3);
}

TEST_F(SicherungTest, AbgebrocheneDateiwahlLaesstDieVerbindungStehen)
{
    wk::test::logbuchFuellen();
    Wiederherstellung w = still({});
    w.interaktiv = true;
    // The scripted answers are true for the first dialog and an empty file name for the choice.
    // The empty name counts as a cancel: the result is Abgebrochen with the cancel message, and
    // the connection and the single ascent stay.
    dialoge_->antworten = {true, QString()};
    EXPECT_EQ(pcdDatenbankWiederherstellen(w), Ausgang::Abgebrochen);
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Wiederherstellung wurde vom Nutzer abgebrochen!"));
    EXPECT_EQ(dialoge_->eintraege.at(1).titel, QStringLiteral("WK Datensicherung Wiederherstellen"));
    ASSERT_TRUE(dm().verbunden());
    EXPECT_EQ(dm().fctSQLZahl(QStringLiteral("select count(*) from begehungen")), 1);
}

TEST_F(SicherungTest, ArchivWirdImTemporaerenOrdnerEntpacktUndEigeneDateiBleibt)
{
    wk::test::logbuchFuellen();
    const Ergebnis s = fctSichern(datei(QStringLiteral("y.fbk")), true);
    ASSERT_TRUE(s.ok) << s.fehler.toStdString();
    ASSERT_EQ(s.datei, datei(QStringLiteral("y.fbk.zip")));
    // The user's own file beside the archive, named like the member.
    QFile eigene(datei(QStringLiteral("y.fbk")));
    ASSERT_TRUE(eigene.open(QIODevice::WriteOnly));
    eigene.write("meine eigene Datei");
    eigene.close();
    nachDerSicherungAendern();
    ASSERT_EQ(pcdDatenbankWiederherstellen(still(s.datei)), Ausgang::Wiederhergestellt) << dialoge_->texte().join('|').toStdString();
    // Only the restore can bring back the one comment that nachDerSicherungAendern deleted.
    EXPECT_EQ(dm().fctSQLZahl(QStringLiteral("select count(*) from kommentare")), 1);
    ASSERT_TRUE(eigene.open(QIODevice::ReadOnly));
    EXPECT_EQ(eigene.readAll(), QByteArray("meine eigene Datei"));
    EXPECT_TRUE(QFileInfo(s.datei).isFile()) << "das Archiv bleibt";
    EXPECT_TRUE(QDir(datei(QStringLiteral("tmp"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
        << "nichts Entpacktes bleibt liegen";
}

TEST_F(SicherungTest, OhneSicherheitskopieBeginntKeineWiederherstellung)
{
    wk::test::logbuchFuellen();
    const Ergebnis s = fctSichern(datei(QStringLiteral("k.fbk")), false);
    ASSERT_TRUE(s.ok);
    nachDerSicherungAendern();
    const auto vorher = zeilenVerbunden();
    // Where the safety copy must go stands a folder that will not give way.
    QDir().mkpath(datei(QStringLiteral("Daten/Sicherheitskopie.fdb/besetzt")));
    EXPECT_EQ(pcdDatenbankWiederherstellen(still(s.datei)), Ausgang::Fehlgeschlagen);
    EXPECT_TRUE(dialoge_->enthaelt(QStringLiteral("Von der Datenbank konnte keine Sicherungskopie angelegt werden!")));
    EXPECT_TRUE(dm().verbunden());
    EXPECT_EQ(wk::test::unterschied(zeilenVerbunden(), vorher), "");
}

TEST_F(SicherungTest, EineVonAnderenGehalteneDatenbankWirdNichtErsetzt)
{
    const Ergebnis s = fctSichern(datei(QStringLiteral("h.fbk")), false);
    ASSERT_TRUE(s.ok);
    dm().pcdDBVerbindungAbbauen();
    // Another program holds the logbook.
    QProcess halter;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD_LOCK"), datei(QStringLiteral("sperren_halter")));
    halter.setProcessEnvironment(env);
    halter.setProcessChannelMode(QProcess::MergedChannels);
    // The same holding isql process as in the cause test. The loop waits up to 100 × 200 ms for
    // "offen".
    halter.start(QStringLiteral("isql-fb"), {QStringLiteral("-user"), QStringLiteral("SYSDBA"), db()});
    ASSERT_TRUE(halter.waitForStarted());
    halter.write("select 'offen' from rdb$database;\n");
    for (int i = 0; i < 100 && !halter.readAll().contains("offen"); ++i) halter.waitForReadyRead(200);

    Wiederherstellung w = still(s.datei);
    // The target is given explicitly, because the data module is disconnected. A held database
    // must be refused before any safety copy is made.
    w.datenbank = db();
    EXPECT_EQ(pcdDatenbankWiederherstellen(w), Ausgang::Fehlgeschlagen);
    EXPECT_TRUE(dialoge_->enthaelt(QStringLiteral("wird von einem anderen Programm benutzt"))) << dialoge_->texte().join('|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(datei(QStringLiteral("Daten/Sicherheitskopie.fdb"))));
    halter.closeWriteChannel();
    halter.waitForFinished();
}

// --- bad input: the logbook stays byte for byte

class SchlechteEingabeTest : public SicherungTest {
protected:
    // Snapshots the rows and the file checksum with the database closed, then runs the restore,
    // optionally after waehrend has set a file-size limit. The outcome must not be
    // Wiederhergestellt, the expected text must appear, the bytes must be identical, the scratch
    // file must be absent, and reconnecting must show the same rows.
    void pruefen(const QString& sicherung, const QString& erwartet, const std::function<void()>& waehrend = {})
    {
        const auto vorher = zeilenVerbunden();
        dm().pcdDBVerbindungAbbauen();
        const QByteArray summe = wk::test::pruefsumme(db());
        Wiederherstellung w = still(sicherung);
        w.datenbank = db();
        dialoge_->leeren();
        Ausgang aus;
        if (waehrend) {
            struct rlimit alt;
            getrlimit(RLIMIT_FSIZE, &alt);
            // Without ignoring SIGXFSZ, a write past the file-size limit would end the process.
            // Ignored, the write fails instead. The old limit is restored right after the restore.
            std::signal(SIGXFSZ, SIG_IGN);
            waehrend();
            aus = pcdDatenbankWiederherstellen(w);
            setrlimit(RLIMIT_FSIZE, &alt);
        } else {
            aus = pcdDatenbankWiederherstellen(w);
        }
        EXPECT_NE(aus, Ausgang::Wiederhergestellt);
        EXPECT_TRUE(dialoge_->enthaelt(erwartet)) << dialoge_->texte().join('|').toStdString();
        EXPECT_EQ(wk::test::pruefsumme(db()), summe) << "das Logbuch ist unverändert";
        EXPECT_FALSE(QFileInfo::exists(datei(QStringLiteral("Daten/WK6DATENBANK.wiederherstellung.fdb"))));
        ASSERT_TRUE(dm().fctDBVerbindungAufbauen(db()));
        EXPECT_EQ(wk::test::unterschied(zeilenVerbunden(), vorher), "");
    }
    QString gute()
    {
        const Ergebnis s = fctSichern(datei(QStringLiteral("gut.fbk")), false);
        EXPECT_TRUE(s.ok) << s.fehler.toStdString();
        return s.datei;
    }
    QString schreiben(const QString& name, const QByteArray& inhalt)
    {
        QFile f(datei(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        return datei(name);
    }
    // Builds a zip holding one member with the given content. zip_source_buffer is given 0 for
    // freeing, so libzip does not free the buffer; it must stay valid until zip_close has written
    // the archive, and it is deleted only after that.
    QString zipMit(const QString& name, const QString& mitglied, const QByteArray& inhalt)
    {
        const QString pfad = datei(name);
        int fehler = 0;
        zip_t* z = zip_open(pfad.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &fehler);
        EXPECT_NE(z, nullptr);
        auto* puffer = new QByteArray(inhalt);
        zip_source_t* q = zip_source_buffer(z, puffer->constData(), zip_uint64_t(puffer->size()), 0);
        zip_file_add(z, mitglied.toUtf8().constData(), q, ZIP_FL_OVERWRITE);
        EXPECT_EQ(zip_close(z), 0);
        delete puffer;
        return pfad;
    }
};

TEST_F(SchlechteEingabeTest, AbgeschnitteneSicherung)
{
    wk::test::logbuchFuellen();
    QFile g(gute());
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    // Half the bytes of a good backup must be rejected as invalid or incomplete.
    const QString halb = schreiben(QStringLiteral("halb.fbk"), g.read(g.size() / 2));
    pruefen(halb, QStringLiteral("ist keine gültige Datensicherung oder sie ist unvollständig"));
}

TEST_F(SchlechteEingabeTest, FremdeDateiUndFremdeDatenbank)
{
    const QString muell = schreiben(QStringLiteral("muell.fbk"), QByteArray(200000, '\x5a'));
    pruefen(muell, QStringLiteral("ist keine gültige Datensicherung"));

    // A real backup, but of a database that is no logbook.
    const QString fremd = datei(QStringLiteral("fremd.fdb"));
    {
        wk::db::FbVerbindung v;
        QFile::copy(db(), fremd);
        QFile::setPermissions(fremd, QFile::ReadOwner | QFile::WriteOwner);
        v.oeffnen(fremd, QStringLiteral("SYSDBA"), QStringLiteral("x"));
        v.ausfuehren(QStringLiteral("drop table db_interna"));
        v.commit();
    }
    dm().pcdDBVerbindungAbbauen();
    ASSERT_TRUE(dm().fctDBVerbindungAufbauen(fremd));
    const Ergebnis s = fctSichern(datei(QStringLiteral("fremd.fbk")), false);
    ASSERT_TRUE(s.ok) << s.fehler.toStdString();
    dm().pcdDBVerbindungAbbauen();
    ASSERT_TRUE(dm().fctDBVerbindungAufbauen(db()));
    pruefen(s.datei, QStringLiteral("Die Datensicherung enthält kein Wandkladde-Logbuch."));
}

TEST_F(SchlechteEingabeTest, ArchivOhneSicherung)
{
    // An archive holding only a text file, and a file named ".fbk.zip" that is no archive, each
    // get their own German reason.
    pruefen(zipMit(QStringLiteral("leer.fbk.zip"), QStringLiteral("liesmich.txt"), "nur Text"),
            QStringLiteral("enthält keine Datensicherung"));
    // The reason in German, not libzip's English text.
    pruefen(schreiben(QStringLiteral("kaputt.fbk.zip"), "PK\x03\x04 kein echtes Archiv"),
            QStringLiteral("kann nicht gelesen werden: Die Datei ist kein Zip-Archiv."));
}

TEST_F(SchlechteEingabeTest, VollerDatentraeger)
{
    wk::test::logbuchFuellen();
    const QString sicherung = gute();
    // No file may grow beyond 4 MB: the logbook is bigger. (The engine's own
    // shared files are smaller and keep their size.)
    pruefen(sicherung, QStringLiteral("nicht genug Platz"), [] {
        // The 4 MB cap is set inside pruefen, after the snapshot and the checksum, so only the
        // restore runs short of space.
        struct rlimit klein{4 * 1024 * 1024, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &klein);
    });
}

// --- backups that cannot be written

TEST_F(SicherungTest, SicherungInGeschuetztenOrdnerOderAufVollenDatentraeger)
{
    const QString geschuetzt = datei(QStringLiteral("geschuetzt"));
    QDir().mkpath(geschuetzt);
    const QString alt = geschuetzt + QStringLiteral("/alt.fbk");
    {
        QFile f(alt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("eine ältere Sicherung");
    }
    // root ignores file modes: the immutable attribute protects the folder then.
    const bool root = geteuid() == 0;
    if (root)
        ASSERT_EQ(QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), geschuetzt}), 0);
    else
        QFile::setPermissions(geschuetzt, QFile::ReadOwner | QFile::ExeOwner);
    const Ergebnis s = fctSichern(geschuetzt + QStringLiteral("/neu.fbk"), false);
    if (root) QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), geschuetzt});
    QFile::setPermissions(geschuetzt, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(s.fehler.contains(QStringLiteral("Es fehlt das Recht"))) << s.fehler.toStdString();
    EXPECT_EQ(QDir(geschuetzt).entryList(QDir::Files), QStringList({QStringLiteral("alt.fbk")}));

    // Full: an older backup of the same name stays whole, nothing half is left.
    struct rlimit vorher;
    getrlimit(RLIMIT_FSIZE, &vorher);
    std::signal(SIGXFSZ, SIG_IGN);
    // A 16 KB cap makes writing the backup fail part-way. The older file of the same name must
    // keep its exact content, and no partial file may be left beside it.
    struct rlimit klein{16 * 1024, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &klein);
    const Ergebnis voll = fctSichern(alt, false);
    setrlimit(RLIMIT_FSIZE, &vorher);
    EXPECT_FALSE(voll.ok);
    EXPECT_TRUE(voll.fehler.contains(QStringLiteral("nicht genug Platz"))) << voll.fehler.toStdString();
    QFile f(alt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("eine ältere Sicherung"));
    EXPECT_EQ(QDir(geschuetzt).entryList(QDir::Files), QStringList({QStringLiteral("alt.fbk")}));
}

// --- a restore killed half-way

// Runs in a child process (started by the test below): restores the given
// backup over the given database and is killed while it works.
TEST(SicherungKind, DISABLED_Wiederherstellen)
{
    const QString db = qEnvironmentVariable("WK_KIND_DB");
    const QString fbk = qEnvironmentVariable("WK_KIND_FBK");
    // Without WK_KIND_DB it skips, so running disabled tests directly does nothing. The parent
    // passes the database and the backup through the environment.
    if (db.isEmpty()) GTEST_SKIP();
    wk::SkriptDialoge d;
    wk::Konfiguration k;
    k.neuLeer();
    wk::setzeKonfiguration(&k);
    TDM1 dm;
    setzeDM1(&dm);
    ASSERT_TRUE(dm.fctDBVerbindungAufbauen(db));
    Wiederherstellung w;
    w.datei = fbk;
    w.interaktiv = false;
    w.tmpOrdner = QDir::tempPath();
    pcdDatenbankWiederherstellen(w);
    setzeDM1(nullptr);
    wk::setzeKonfiguration(nullptr);
}

TEST_F(SicherungTest, AbgebrocheneWiederherstellungLaesstDasLogbuchBrauchbar)
{
    wk::test::logbuchFuellen();
    // Enough data that the restore takes a moment.
    {
        FbAbfrage q(dm().verbindung());
        q.setParamCheck(false);
        // Parameter checking is off because ":g" and ":i" are variables of the execute block, not
        // parameters. 20000 routes with 200-character notes make the backup big enough that the
        // restore takes time.
        q.setSql(QStringLiteral(
            "execute block as declare i integer = 0; declare g integer; begin "
            "select first 1 id from gipfel into :g; "
            "while (i < 20000) do begin insert into wege (gipfel_id, weg, posnr, typ, notiz) "
            "values (:g, 'Massenweg ' || :i, :i + 100, 0, lpad('', 200, 'x')); i = i + 1; end end"));
        q.ausfuehren();
    }
    dm().commitRetaining();
    const Ergebnis s = fctSichern(datei(QStringLiteral("gross.fbk")), false);
    ASSERT_TRUE(s.ok) << s.fehler.toStdString();
    ASSERT_TRUE(dm().fctSQLAusfuehren(QStringLiteral("delete from wege where weg starting with 'Massenweg'")));
    dm().commitRetaining();
    const auto vorher = zeilenVerbunden();
    const QString neu = datei(QStringLiteral("Daten/WK6DATENBANK.wiederherstellung.fdb"));
    dm().pcdDBVerbindungAbbauen();

    // Each round starts this same program running only the child test, and kills it with SIGKILL
    // once the scratch database reaches 512 KB in the first round and 4 MB in the second. Each
    // time, the logbook must be untouched.
    for (int runde = 0; runde < 2; ++runde) {
        SCOPED_TRACE(runde);
        QProcess kind;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("WK_KIND_DB"), db());
        env.insert(QStringLiteral("WK_KIND_FBK"), s.datei);
        kind.setProcessEnvironment(env);
        kind.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=SicherungKind.DISABLED_Wiederherstellen")});
        ASSERT_TRUE(kind.waitForStarted());
        // Killed once the new database has grown a little, later in each round.
        QElapsedTimer uhr;
        uhr.start();
        const qint64 schwelle = runde == 0 ? 512 * 1024 : 4 * 1024 * 1024;
        while (QFileInfo(neu).size() < schwelle && kind.state() == QProcess::Running && uhr.elapsed() < 60000)
            QThread::msleep(2);
        // If the child stopped before the size was reached, the restore finished too early and
        // nothing was interrupted; the child's output is printed then.
        ASSERT_EQ(kind.state(), QProcess::Running) << "die Wiederherstellung war schon fertig: " << kind.readAll().toStdString();
        ::kill(pid_t(kind.processId()), SIGKILL);
        kind.waitForFinished();
        EXPECT_EQ(kind.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(wk::test::unterschied(zeilen(), vorher), "") << "das alte Logbuch ist ganz und brauchbar";
    }
    // The next start clears the killed restore's scratch file, unless someone is
    // restoring into it right now.
    ASSERT_TRUE(QFileInfo::exists(neu));
    {
        // An exclusive flock on the scratch file stands for a restore in progress. The clean-up
        // must return false and keep the file; after the descriptor closes, it returns true and
        // removes it.
        const int fd = ::open(QFile::encodeName(neu).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        EXPECT_FALSE(pcdWiederherstellungsResteEntfernen(db()));
        EXPECT_TRUE(QFileInfo::exists(neu));
        ::close(fd);
    }
    EXPECT_TRUE(pcdWiederherstellungsResteEntfernen(db()));
    EXPECT_FALSE(QFileInfo::exists(neu));
    ASSERT_TRUE(dm().fctDBVerbindungAufbauen(db()));
    // The next restore clears what the killed one left and works.
    ASSERT_EQ(pcdDatenbankWiederherstellen(still(s.datei)), Ausgang::Wiederhergestellt) << dialoge_->texte().join('|').toStdString();
    // The restore after the kills brings back all 20000 routes and leaves no scratch file behind.
    EXPECT_EQ(dm().fctSQLZahl(QStringLiteral("select count(*) from wege where weg starting with 'Massenweg'")), 20000);
    EXPECT_FALSE(QFileInfo::exists(neu));
}

// --- automatic backup

TEST_F(SicherungTest, AutosicherungOrdnerWahlUndFehlerBeimNaechstenStart)
{
    // Key and registry empty: "AutoSave" in the program folder.
    const Ergebnis s = pcdAutoSicherung();
    // With no folder set, the backup goes to "AutoSave" in the program folder under a name that
    // istAutoSicherung recognises.
    ASSERT_TRUE(s.ok) << s.fehler.toStdString();
    EXPECT_EQ(QFileInfo(s.datei).absolutePath(), QDir(datei(QStringLiteral("AutoSave"))).absolutePath());
    EXPECT_TRUE(istAutoSicherung(s.datei)) << s.datei.toStdString();

    // The registry's folder is taken and stored in the key; zipped when asked.
    wk::pcdRegistrySchreibenBenutzer(QStringLiteral("AutoSicherungsPfad"), datei(QStringLiteral("Auto2")));
    e::ZipAutoBackUp.setzen(true);
    // The registry folder is used and copied into AutoSicherungsPfad, and ZipAutoBackUp yields a
    // ".fbk.zip" starting "WKAutoSave ".
    const Ergebnis z = pcdAutoSicherung();
    ASSERT_TRUE(z.ok);
    EXPECT_TRUE(z.datei.startsWith(datei(QStringLiteral("Auto2/WKAutoSave "))));
    EXPECT_TRUE(z.datei.endsWith(QStringLiteral(".fbk.zip")));
    EXPECT_EQ(e::AutoSicherungsPfad.lesen(), datei(QStringLiteral("Auto2")));

    // A failure is kept and told once at the next start.
    dm().pcdDBVerbindungAbbauen();
    // A failure at exit shows nothing at that moment. The next fctAutoSicherungsFehlerMelden
    // reports it once, and the call after that finds nothing to report.
    EXPECT_FALSE(pcdAutoSicherung().ok);
    EXPECT_TRUE(dialoge_->texte().isEmpty()) << "beim Beenden wird nichts gezeigt";
    fctAutoSicherungsFehlerMelden();
    EXPECT_TRUE(dialoge_->enthaelt(QStringLiteral("Die automatische Datensicherung beim letzten Beenden ist fehlgeschlagen")));
    dialoge_->leeren();
    fctAutoSicherungsFehlerMelden();
    EXPECT_TRUE(dialoge_->texte().isEmpty());
}

TEST_F(SicherungTest, GrenzeDerAutosicherungen)
{
    // The limit is in MB: 50 by default, the registry value "7" gives 7 × 1048576 = 7340032 bytes,
    // and the AutoSaveLimit setting of 3 takes precedence over the registry.
    EXPECT_EQ(fctAutoSicherungsGrenze(), 50LL * 1048576);
    wk::pcdRegistrySchreibenBenutzer(QStringLiteral("AutoSaveLimit"), QStringLiteral("7"));
    EXPECT_EQ(fctAutoSicherungsGrenze(), 7LL * 1048576);
    e::AutoSaveLimit.setzen(3);
    EXPECT_EQ(fctAutoSicherungsGrenze(), 3LL * 1048576);
}

TEST_F(SicherungTest, VersionssicherungLeeren)
{
    dialoge_->antworten = {};
    // With no scripted answers and nothing stored, the only message is "Keine Einträge vorhanden."
    pcdVersionssicherungLeeren();
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Keine Einträge vorhanden."));
}

} // namespace

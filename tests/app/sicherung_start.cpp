// The start never opens the wrong logbook and leaves a refused one as it was;
// a logbook on a server; backup, restore and automatic backup through the
// main window's menu and its close.
#include "FbServer.h"
#include "Warnungen.h"
#include "programm_fixture.h"
#include "TestDb.h"

#include "app/Dateiaufruf.h"
#include "app/EinbindungSicherung.h"
#include "app/EinbindungStart.h"
#include "app/Module.h"
#include "config/Einstellungen.h"
#include "config/Fortschritt.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"
#include "db/Verbindungsfehler.h"
#include "db/sicherung/Sicherung.h"
#include "online/DbUpdates.h"
#include "tree/Baum.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <unistd.h>

using wk::app::TFormMain;
namespace e = wk::einstellung;
namespace menue = wk::app::menue;

namespace {

// Reads a whole file as bytes so a test can compare it before and after. A file that cannot be
// opened, including one that does not exist, gives an empty array, so two absent files compare as
// equal.
QByteArray inhalt(const QString& datei)
{
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fixture on ProgrammTest that adds helpers to build a stored-path entry for the config and to
// inspect the texts the dialog stub recorded during a start.
class SicherungStartTest : public wk::test::ProgrammTest {
protected:
    // Builds the XML fragment konfigSchreiben stores as the saved database path. The path is
    // HTML-escaped so that characters such as & or < in a folder name keep the fragment well
    // formed.
    QString datenbankPfadEintrag(const QString& pfad)
    {
        return QStringLiteral("<Pfade><DatenbankPfad>%1</DatenbankPfad></Pfade>").arg(pfad.toHtmlEscaped());
    }
    // Joins every recorded dialog text with '|' so that a failed expectation prints everything the
    // start said.
    QString texte() const { return dialoge_->texte().join(QLatin1Char('|')); }
    // True if any recorded text begins with the given prefix. A prefix match is used because a
    // shown message may carry more text after the expected cause.
    bool gesagt(const QString& anfang) const
    {
        for (const QString& t : dialoge_->texte())
            if (t.startsWith(anfang)) return true;
        return false;
    }
};

// --- the stored path

TEST_F(SicherungStartTest, FehlenderGespeicherterPfadWirdGenanntUndNichtErsetzt)
{
    // The folder of this path does not exist, so the connection cause to expect is DateiFehlt.
    const QString weg = QStringLiteral("/mnt/nicht-eingehaengt/Logbuch/WK6DATENBANK.FDB");
    konfigSchreiben(datenbankPfadEintrag(weg));
    // Snapshot of the config bytes; after the refused start an identical file shows that nothing
    // was written.
    const QByteArray vorher = inhalt(konfigDatei());

    // Every offer declined: the start ends and the file is as it was.
    EXPECT_FALSE(startenWieDasProgramm());
    // The message must match what fctVerbindungsfehlerText builds for exactly this path and cause,
    // so the user is told which file is missing.
    EXPECT_TRUE(gesagt(wk::db::fctVerbindungsfehlerText(weg, wk::db::Verbindungsursache::DateiFehlt)))
        << texte().toStdString();
    EXPECT_TRUE(dialoge_->enthaelt(QStringLiteral("Möchtest du eine andere Datenbank auswählen?")));
    EXPECT_TRUE(dialoge_->enthaelt(QStringLiteral("Möchtest du eine Datensicherung wiederherstellen?")));
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Ohne Datenbankanbindung kann das Programm nicht gestartet werden."));
    // The window is destroyed before the file is read again, so anything written during teardown
    // is included in the comparison.
    fenster_.reset();
    EXPECT_EQ(inhalt(konfigDatei()), vorher);

    // The program's own database for this run: the stored path stays.
    dialoge_->leeren();
    // Answers are taken in order: no to another database, no to a restore, yes to the program
    // folder's own database for this run.
    dialoge_->antworten = {false, false, true};
    ASSERT_TRUE(startenWieDasProgramm()) << texte().toStdString();
    // ordner_->datenbankPfad() is the program folder's database, which the third answer selects.
    EXPECT_EQ(fenster().datenbankPfad(), ordner_->datenbankPfad());
    EXPECT_TRUE(wk::db::dm1().verbunden());
    fenster().close();
    // A fresh Konfiguration is loaded from disk after close, so the check sees what was saved
    // rather than the options held in memory.
    wk::Konfiguration k;
    ASSERT_TRUE(k.laden(konfigDatei()));
    // The stored path is still the missing one, so a fallback used for one run does not replace
    // it.
    EXPECT_EQ(k.fctOption(QStringLiteral("DatenbankPfad@Pfade")), weg);
}

TEST_F(SicherungStartTest, BeschaedigteDatenbankNenntDieUrsacheUndEineAndereWirdGespeichert)
{
    // The failed connection logs a warning, and WarnungErwartet marks it as expected for this
    // test.
    wk::test::WarnungErwartet erwartet(QStringLiteral("Verbindung fehlgeschlagen:"));   // provoked on purpose
    const QString kaputt = ordner_->datei(QStringLiteral("kaputt.fdb"));
    {
        QFile f(kaputt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 50000 identical filler bytes make a file that exists but is no database, so the expected
        // cause is KeineDatenbank rather than DateiFehlt.
        f.write(QByteArray(50000, '\x42'));
    }
    const QString andere = ordner_->datei(QStringLiteral("andere.fdb"));
    ASSERT_TRUE(QFile::copy(ordner_->datenbankPfad(), andere));
    konfigSchreiben(datenbankPfadEintrag(kaputt));
    // Yes to choosing another database, then the file dialog answer naming the copy.
    dialoge_->antworten = {true, andere};
    ASSERT_TRUE(startenWieDasProgramm()) << texte().toStdString();
    EXPECT_TRUE(gesagt(wk::db::fctVerbindungsfehlerText(kaputt, wk::db::Verbindungsursache::KeineDatenbank)))
        << texte().toStdString();
    EXPECT_EQ(fenster().datenbankPfad(), andere);
    // Unlike the run-only fallback above, a database the user picks replaces the stored path;
    // wk::fctOption reads the live options.
    EXPECT_EQ(wk::fctOption(QStringLiteral("DatenbankPfad@Pfade")), andere);
}

TEST_F(SicherungStartTest, ServerpfadWirdAngebundenUndBleibt)
{
    wk::test::WarnungErwartet erwartet(QStringLiteral("Verbindung fehlgeschlagen:"));   // provoked on purpose
    wk::test::FbServer server;
    const QString pfad = server.vorlageKopieren(QStringLiteral("logbuch.fdb"));
    // The credentials come from the server object so that this login succeeds.
    konfigSchreiben(datenbankPfadEintrag(pfad) + QStringLiteral("<Datenbank><Benutzer>%1</Benutzer><Passwort>%2</Passwort></Datenbank>")
                                                      .arg(server.benutzer(), server.passwort()));
    ASSERT_TRUE(startenWieDasProgramm()) << texte().toStdString();
    EXPECT_EQ(fenster().datenbankPfad(), pfad);
    EXPECT_EQ(wk::db::dm1().verbindung().pfad(), pfad);
    // Asks Firebird's monitoring table for the protocol of the current attachment. TCPv4 shows the
    // connection went over the network to the server. trimmed() drops any padding of the column
    // value.
    EXPECT_EQ(wk::db::dm1().fctSQLWert(QStringLiteral("select mon$remote_protocol as p from mon$attachments where mon$attachment_id = current_connection"),
                                       QStringLiteral("P")).toString().trimmed(),
              QStringLiteral("TCPv4"));
    fenster().close();
    wk::Konfiguration k;
    ASSERT_TRUE(k.laden(konfigDatei()));
    // The server path is still stored after close.
    EXPECT_EQ(k.fctOption(QStringLiteral("DatenbankPfad@Pfade")), pfad);

    // A wrong password: told as such, nothing replaced.
    konfigSchreiben(datenbankPfadEintrag(pfad) + QStringLiteral("<Datenbank><Benutzer>SYSDBA</Benutzer><Passwort>falsch</Passwort></Datenbank>"));
    dialoge_->leeren();
    // The stored path and a wrong SYSDBA password; the start fails, and the message must name the
    // refused login rather than a missing file.
    EXPECT_FALSE(startenWieDasProgramm());
    EXPECT_TRUE(gesagt(wk::db::fctVerbindungsfehlerText(pfad, wk::db::Verbindungsursache::AnmeldungAbgelehnt)))
        << texte().toStdString();
}

// --- a refused start leaves everything as it was

TEST_F(SicherungStartTest, ZuNeueDatenbankBleibtUnveraendertUndNichtsWirdGeschrieben)
{
    {
        // Opens the database directly, without the program, to prepare its state before the start.
        wk::db::FbVerbindung db;
        db.oeffnen(ordner_->datenbankPfad(), QStringLiteral("SYSDBA"), QStringLiteral("x"));
        // Sets the database version to 999, above ErforderlicheDbVersion, so the start must refuse
        // the database.
        db.ausfuehren(QStringLiteral("update db_interna set db_version_comp = 999"));
        // Something the data care of the start would remove.
        db.ausfuehren(QStringLiteral("delete from tags where id = 68"));
        db.commit();
    }
    // Automatic backup is switched on, so the test can show that a refused start also makes no
    // backup.
    konfigSchreiben(QStringLiteral("<DatenSicherung><AutoBackUp>JA</AutoBackUp></DatenSicherung>"));
    const QByteArray vorher = inhalt(konfigDatei());
    EXPECT_FALSE(startenWieDasProgramm());
    EXPECT_TRUE(gesagt(QStringLiteral("Die Datenbank hat die Version 999, dieses Programm kennt Datenbanken nur bis zur Version %1.")
                           .arg(wk::online::ErforderlicheDbVersion)))
        << texte().toStdString();
    // The window is destroyed first so any write on teardown is covered by the comparison.
    fenster_.reset();
    EXPECT_EQ(inhalt(konfigDatei()), vorher);
    // The AutoSave folder is where the automatic backup goes (see the close test below); its
    // absence shows none was made.
    EXPECT_FALSE(QDir(ordner_->datei(QStringLiteral("AutoSave"))).exists()) << "keine automatische Sicherung";
    wk::db::FbVerbindung db;
    db.oeffnen(ordner_->datenbankPfad(), QStringLiteral("SYSDBA"), QStringLiteral("x"));
    wk::db::FbAbfrage q(db);
    q.setSql(QStringLiteral("select count(*) from tags where id = 68"));
    q.oeffnen();
    // Tag 68 is still absent, so the start's data care never ran on the refused database.
    EXPECT_EQ(q.wert(0).toInt(), 0) << "der Start hat nichts angelegt";
}

TEST_F(SicherungStartTest, GesperrteDatenbankZweitesProgrammSchreibtKeineKonfiguration)
{
    wk::test::WarnungErwartet erwartet(QStringLiteral("Verbindung fehlgeschlagen:"));   // provoked on purpose
    // The first program holds the database.
    QProcess erstes;
    // A second process, the Firebird command-line tool isql-fb, holds the database open while the
    // program starts.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // FIREBIRD_LOCK points this process at its own lock directory inside the test folder.
    env.insert(QStringLiteral("FIREBIRD_LOCK"), ordner_->datei(QStringLiteral("sperren_erstes")));
    erstes.setProcessEnvironment(env);
    erstes.setProcessChannelMode(QProcess::MergedChannels);
    // Passing the database path as an argument makes isql attach to it on startup as SYSDBA.
    erstes.start(QStringLiteral("isql-fb"), {QStringLiteral("-user"), QStringLiteral("SYSDBA"), ordner_->datenbankPfad()});
    ASSERT_TRUE(erstes.waitForStarted());
    // A query whose answer 'offen' shows the attachment is established.
    erstes.write("select 'offen' from rdb$database;\n");
    // Waits at most 100 rounds of 200 ms, about 20 seconds, and stops as soon as the output
    // contains the answer.
    for (int i = 0; i < 100 && !erstes.readAll().contains("offen"); ++i) erstes.waitForReadyRead(200);

    konfigSchreiben(datenbankPfadEintrag(ordner_->datenbankPfad()));
    const QByteArray vorher = inhalt(konfigDatei());
    EXPECT_FALSE(startenWieDasProgramm());
    EXPECT_TRUE(gesagt(wk::db::fctVerbindungsfehlerText(
        ordner_->datenbankPfad(), wk::db::Verbindungsursache::Gesperrt)))
        << texte().toStdString();
    fenster_.reset();
    EXPECT_EQ(inhalt(konfigDatei()), vorher);
    // Closing isql's input ends it and releases the database; waitForFinished keeps the process
    // from outliving the test.
    erstes.closeWriteChannel();
    erstes.waitForFinished();
}

// --- settings saved along the way

TEST_F(SicherungStartTest, EinstellungenWerdenUnterwegsGespeichertUndEinFehlerEinmalGemeldet)
{
    ASSERT_TRUE(startenWieDasProgramm()) << texte().toStdString();
    // Changes a setting after the start. It is not written at once but by a timer.
    e::StandardRegion.setzen(QStringLiteral("BSZ"));
    // After the start was through, the timer saves within a few seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return inhalt(konfigDatei()).contains("<StandardRegion>BSZ</StandardRegion>"); }, 30000));

    // A program folder that takes no new file: told once.
    const bool root = geteuid() == 0;
    // Root ignores file permissions, so for root the folder is made immutable with chattr +i; any
    // other user gets a folder that can be read and entered but not written.
    if (root)
        ASSERT_EQ(QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), ordner_->pfad()}), 0);
    else
        QFile::setPermissions(ordner_->pfad(), QFile::ReadOwner | QFile::ExeOwner);
    // A new value, so the saves below have something to write.
    e::StandardRegion.setzen(QStringLiteral("SSZ"));
    dialoge_->leeren();
    // Two failed saves in a row; the single dialog expected below shows the repeated failure is
    // not reported again.
    EXPECT_FALSE(wk::app::konfigurationSpeichern());
    EXPECT_FALSE(wk::app::konfigurationSpeichern());
    // The folder is restored before the assertions, so a failing ASSERT cannot leave a locked temp
    // folder behind.
    if (root) QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), ordner_->pfad()});
    QFile::setPermissions(ordner_->pfad(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(dialoge_->eintraege.size(), 1) << texte().toStdString();
    EXPECT_TRUE(dialoge_->letzterText().startsWith(QStringLiteral("Die Einstellungen können nicht gespeichert werden:")));
    // Once the folder takes files again, a save succeeds and writes the pending SSZ.
    EXPECT_TRUE(wk::app::konfigurationSpeichern());
    EXPECT_TRUE(inhalt(konfigDatei()).contains("<StandardRegion>SSZ</StandardRegion>"));
}

// --- the menu and the close

TEST_F(SicherungStartTest, SichernUndWiederherstellenUeberDasMenue)
{
    // Automatic backup is off so that the close at the end of the test makes no backup.
    konfigSchreiben(QStringLiteral("<DatenSicherung><AutoBackUp>NEIN</AutoBackUp></DatenSicherung>"));
    ASSERT_TRUE(startenWieDasProgramm()) << texte().toStdString();
    auto& dm = wk::db::dm1();
    const QString datei = tmp() + QStringLiteral("/menue.fbk");
    dialoge_->leeren();
    // The only answer is the save dialog's file path for the backup.
    dialoge_->antworten = {datei};
    fenster().aktion(QLatin1String(menue::DatenbankSichern))->trigger();
    ASSERT_TRUE(QFile::exists(datei)) << texte().toStdString();
    // The first dialog is the file dialog titled Datensicherung.
    EXPECT_EQ(dialoge_->eintraege.first().titel, QStringLiteral("Datensicherung"));
    EXPECT_TRUE(fenster().meldungSichtbar());
    // Success is reported in the main window's message panel, not in a dialog.
    EXPECT_TRUE(fenster().meldungZeilen().contains(QStringLiteral("Datenbanksicherung abgeschlossen ")));

    // Row count before the insert; after the restore it must be back to this value.
    const qint64 regionen = dm.fctSQLZahl(QStringLiteral("select count(*) from regionen"));
    {
        // A step to undo, which belongs to the logbook the restore replaces.
        wk::db::Arbeitsschritt schritt(dm, QStringLiteral("Region anlegen"));
        ASSERT_TRUE(dm.fctSQLAusfuehren(QStringLiteral("insert into regionen (region, land_id) values ('Nach der Sicherung', 1)")));
        // abschliessen completes the undoable step, which enables Rückgängig.
        schritt.abschliessen();
    }
    QAction* zurueck = fenster().aktion(QLatin1String(menue::Rueckgaengig));
    ASSERT_TRUE(zurueck->isEnabled());

    // Restore: the question, the file, no rescue backup wanted.
    dialoge_->leeren();
    // Yes to the restore question, then the backup file; the rescue backup question finds the
    // queue empty and is declined.
    dialoge_->antworten = {true, datei};
    fenster().aktion(QLatin1String(menue::DatenbankWiederherstellen))->trigger();
    EXPECT_TRUE(dialoge_->enthaelt(QStringLiteral("Bitte starte das Wandkladde neu!"))) << texte().toStdString();
    // The inserted region is gone, so the database now holds the backup's data.
    EXPECT_EQ(dm.fctSQLZahl(QStringLiteral("select count(*) from regionen")), regionen);
    EXPECT_FALSE(fenster().hauptmenueGesperrt());
    // The undo history belonged to the replaced logbook, so undo is disabled and its text gives
    // the reason; redo is disabled too.
    EXPECT_FALSE(zurueck->isEnabled());
    EXPECT_EQ(zurueck->text(), QStringLiteral("Rückgängig nicht möglich (Wiederherstellung)"));
    EXPECT_FALSE(fenster().aktion(QLatin1String(menue::Wiederholen))->isEnabled());
    // The window closes once the restore is through.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fenster().isVisible(); }, 30000));
}

// A backup opened from the file manager: the same restore, after the same
// question, with no file dialog.
TEST_F(SicherungStartTest, SicherungAlsDateiargumentWirdNachRueckfrageEingespielt)
{
    konfigSchreiben(QStringLiteral("<DatenSicherung><AutoBackUp>NEIN</AutoBackUp></DatenSicherung>"));
    ASSERT_TRUE(startenWieDasProgramm()) << texte().toStdString();
    const QString datei = tmp() + QStringLiteral("/doppelklick.fbk");
    QString fehler;
    // Makes the backup directly, without the menu; fehler receives the message if it fails.
    ASSERT_TRUE(wk::db::sicherung::fctDatenbankSichern(datei, false, &fehler)) << qPrintable(fehler);
    dialoge_->leeren();
    // Only the restore question is answered. No file dialog is expected, because the file comes as
    // an argument.
    dialoge_->antworten = {true};
    // dateienOeffnen handles files handed to the program, as a file manager does.
    wk::app::dateienOeffnen(fenster(), {datei});
    ASSERT_FALSE(dialoge_->eintraege.isEmpty());
    EXPECT_TRUE(dialoge_->eintraege.first().text.startsWith(QStringLiteral("Bei der Einspielung eines BackUps")));
    // The dialog stub records a file dialog with art "datei".
    for (const auto& e : dialoge_->eintraege) EXPECT_NE(e.art, QStringLiteral("datei")) << "kein Dateidialog";
    EXPECT_TRUE(dialoge_->enthaelt(QStringLiteral("Bitte starte das Wandkladde neu!"))) << texte().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fenster().isVisible(); }, 30000));
}

TEST_F(SicherungStartTest, AutomatischeSicherungBeimSchliessenUndIhrFehlerBeimNaechstenStart)
{
    konfigSchreiben(QStringLiteral("<DatenSicherung><AutoBackUp>JA</AutoBackUp></DatenSicherung>"));
    ASSERT_TRUE(startenWieDasProgramm()) << texte().toStdString();
    fenster().close();
    // With AutoBackUp on, closing writes one file into AutoSave in the program folder.
    const QStringList gesichert = QDir(ordner_->datei(QStringLiteral("AutoSave"))).entryList(QDir::Files);
    ASSERT_EQ(gesichert.size(), 1);
    // The file name is one that istAutoSicherung recognises as an automatic backup.
    EXPECT_TRUE(wk::db::sicherung::istAutoSicherung(gesichert.first()));

    // The next run's backup fails: its folder is a file.
    fenster_.reset();
    {
        wk::Konfiguration k;
        ASSERT_TRUE(k.laden(konfigDatei()));
        // The backup folder is set to the config file itself, a file, so the backup at the next
        // close must fail.
        k.pcdOptionSetzen(QStringLiteral("AutoSicherungsPfad@DatenSicherung"), ordner_->datei(QStringLiteral("WKKonfiguration.xml")));
        ASSERT_TRUE(k.speichern());
    }
    ASSERT_TRUE(startenWieDasProgramm()) << texte().toStdString();
    dialoge_->leeren();
    fenster().close();
    // The failure at this close shows no dialog.
    EXPECT_TRUE(dialoge_->texte().isEmpty()) << "beim Beenden wird nichts gezeigt: " << texte().toStdString();
    fenster_.reset();
    {
        wk::Konfiguration k;
        ASSERT_TRUE(k.laden(konfigDatei()));
        // Empties the backup folder option again before the third start.
        k.pcdOptionSetzen(QStringLiteral("AutoSicherungsPfad@DatenSicherung"), QString());
        ASSERT_TRUE(k.speichern());
    }
    ASSERT_TRUE(startenWieDasProgramm()) << texte().toStdString();
    // The failure of the last close is reported at this start, possibly after it has finished, so
    // the check polls for up to 30 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialoge_->enthaelt(QStringLiteral("Die automatische Datensicherung beim letzten Beenden ist fehlgeschlagen")); }, 30000));
}

} // namespace

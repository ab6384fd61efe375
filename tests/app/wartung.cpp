// Database maintenance: the data check finds each planted fault, the script
// window keeps nothing without "Commit", and after a disconnection every
// command that needs the logbook waits for the connection.
#include "programm_fixture.h"
#include "TestDm.h"

#include "Katalog.h"
#include "app/EinbindungWartung.h"
#include "app/FormInfo.h"
#include "app/Module.h"
#include "app/ScriptFrontend.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"
#include "tree/Baum.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QToolButton>

using wk::app::TFormMain;
using wk::app::TScriptFrontend;
namespace menue = wk::app::menue;
using wk::test::Katalog;

namespace {

// Starts the whole program on a catalogue with a region, an area and a summit of its own; the
// tests plant routes and ascents on them through the ids kept in the members.
class Wartung : public wk::test::ProgrammTest {
protected:
    bool starten()
    {
        // The lambda fills the catalogue before the window is built and stores the user's person
        // id and the area and summit ids.
        TFormMain& f = fensterMitModulen([this] {
            Katalog k;
            ich_ = k.ich();
            const int r = k.region(QStringLiteral("Prüfregion"), QStringLiteral("PRG"), k.land(QStringLiteral("TL")));
            gebiet_ = k.gebiet(r, QStringLiteral("Prüfgebiet"));
            gipfel_ = k.gipfel(gebiet_, QStringLiteral("Prüfturm"));
        });
        // FormCreate, show and FormShow run in this order; a failing FormCreate ends the start
        // before the window is shown.
        if (!f.FormCreate()) return false;
        f.show();
        return f.FormShow();
    }
    // Runs the data check through its menu action and returns the lines of the report the window
    // shows.
    QStringList pruefen()
    {
        fenster().aktion(QLatin1String(menue::DatenbestandPruefen))->trigger();
        return fenster().meldungZeilen();
    }
    // The number a line of the report starts or ends with; -1 when the line is missing.
    static qint64 zahl(const QStringList& zeilen, const QString& text)
    {
        // Only the first line containing the text counts, so " Wege" takes whichever matching line
        // comes first in the report.
        for (const QString& z : zeilen) {
            if (!z.contains(text)) continue;
            // A line that starts with the text is searched after it ("unplausible Einstufungen: 3"
            // gives 3); otherwise the first number in the line is taken ("5 durchstiegene Wege"
            // gives 5). A line without digits gives -1.
            const auto m = QRegularExpression(QStringLiteral("(\\d+)")).match(z.startsWith(text) ? z.mid(text.size()) : z);
            return m.hasMatch() ? m.captured(1).toLongLong() : -1;
        }
        return -1;
    }
    int ich_ = 0, gebiet_ = 0, gipfel_ = 0;
};

TEST_F(Wartung, DatenpruefungFindetJedenFehler)
{
    ASSERT_TRUE(starten());
    const QStringList vorher = pruefen();
    // The report must have its heading and at least twelve lines before any value is read.
    ASSERT_GE(vorher.size(), 12);
    EXPECT_EQ(vorher.first(), QStringLiteral("Datenprüfung"));
    EXPECT_EQ(zahl(vorher, QStringLiteral(" durchstiegene Wege")), 0) << "a person without ascents";
    EXPECT_EQ(zahl(vorher, QStringLiteral(" bestiegene Gipfel")), 0);
    EXPECT_EQ(zahl(vorher, QStringLiteral(" bestiegene Kletterzeile")), 0);
    // The counts of the sample catalogue serve as a baseline, so the later checks add only the
    // planted faults. This line must exist; the next two may be absent and then count as 0.
    const qint64 ohneGrad = zahl(vorher, QStringLiteral("Unvollständige Schwierigkeitseinstufung (fehlender Grad af): "));
    ASSERT_GE(ohneGrad, 0);
    const qint64 davon = qMax<qint64>(0, zahl(vorher, QStringLiteral("davon Grad o.U. oder RP vorhanden:  ")));
    const qint64 unplausibel = qMax<qint64>(0, zahl(vorher, QStringLiteral("unplausible Einstufungen: ")));
    const qint64 wege = zahl(vorher, QStringLiteral(" Wege"));

    // Planted faults: two routes without a grade (one with an RP grade), one implausible grade.
    Katalog k;
    // Grade 0 gives routes that count as missing a grade; "Nur RP" then gets an RP grade of 7 and
    // so also counts in the "davon" line.
    k.weg(gipfel_, QStringLiteral("Ohne Grad"), 0);
    const int mitRp = k.weg(gipfel_, QStringLiteral("Nur RP"), 0);
    k.sql(QStringLiteral("update wege set grdxrp=7 where id=:ID"), {{"ID", mitRp}});
    // Graded 9 with an RP grade of 6, this route is the one expected among the implausible grades.
    const int falsch = k.weg(gipfel_, QStringLiteral("Zu schwer bewertet"), 9);
    k.sql(QStringLiteral("update wege set grdxrp=6 where id=:ID"), {{"ID", falsch}});
    // The person's log: two routes of a summit climbed, a massif's route, an attempt.
    const int massiv = k.gipfel(gebiet_, QStringLiteral("Prüfmassiv"), 0, 0, 2);
    const int wegA = k.weg(gipfel_, QStringLiteral("Weg A"), 5), wegB = k.weg(gipfel_, QStringLiteral("Weg B"), 6);
    const int wegM = k.weg(massiv, QStringLiteral("Massivweg"), 5), wegV = k.weg(massiv, QStringLiteral("Versuchsweg"), 8);
    k.begehung(wegA, QDate(2022, 5, 1), {{ich_, Katalog::Vorstieg}});
    k.begehung(wegB, QDate(2022, 5, 2), {{ich_, Katalog::Nachstieg}});
    k.begehung(wegM, QDate(2022, 5, 3), {{ich_, Katalog::Vorstieg}});
    k.begehung(wegV, QDate(2022, 5, 4), {{ich_, Katalog::Versuch}});
    // The program's connection commits, keeping its transaction, before the check runs again.
    wk::db::dm1().commitRetaining();

    const QStringList nachher = pruefen();
    EXPECT_TRUE(fenster().meldungSichtbar());
    // Seven new routes: the three faults plus the four routes of the log.
    EXPECT_EQ(zahl(nachher, QStringLiteral(" Wege")), wege + 7);
    // Four ascents, of which the attempt is left out, give 3.
    EXPECT_EQ(zahl(nachher, QStringLiteral(" durchstiegene Wege")), 3) << "the attempt does not count";
    EXPECT_EQ(zahl(nachher, QStringLiteral(" bestiegene Gipfel")), 1) << "summits of kind 1 only";
    EXPECT_EQ(zahl(nachher, QStringLiteral(" bestiegene Kletterzeile")), 2);
    // Two routes without a grade, one of them with an RP grade, and one implausible grade on top
    // of the baselines.
    EXPECT_EQ(zahl(nachher, QStringLiteral("Unvollständige Schwierigkeitseinstufung (fehlender Grad af): ")), ohneGrad + 2);
    EXPECT_EQ(zahl(nachher, QStringLiteral("davon Grad o.U. oder RP vorhanden:  ")), davon + 1);
    EXPECT_EQ(zahl(nachher, QStringLiteral("unplausible Einstufungen: ")), unplausibel + 1);
    EXPECT_TRUE(nachher.contains(QStringLiteral("Diagnose:")));
}

TEST_F(Wartung, TrennenSperrtAllesBisZurVerbindung)
{
    ASSERT_TRUE(starten());
    TFormMain& f = fenster();
    auto aktion = [&f](const char* name) { return f.aktion(QLatin1String(name)); };
    wk::tree::TBaum& baum = module_->baum();
    ASSERT_GT(baum.topLevelItemCount(), 0);
    EXPECT_FALSE(aktion(menue::DBVerbindungAufbauen)->isEnabled()) << "connected: nothing to connect";
    // The actions that need the logbook; their states before the disconnection are kept, since
    // after reconnecting each must return to exactly that state rather than simply be enabled.
    const QStringList brauchenDb = {menue::Optionen, menue::DatenbestandPruefen, menue::Suchen, menue::AnsichtGeografisch,
                                    menue::DatenbankSichern, menue::NeuRegion, menue::DDLScriptAusfuehren,
                                    menue::DBVerbindungAbbauen, menue::HilfeUeber, menue::Nutzer};
    QHash<QString, bool> vorher;
    for (const QString& n : brauchenDb) vorher.insert(n, f.aktion(n)->isEnabled());
    EXPECT_TRUE(vorher.value(QLatin1String(menue::Optionen)));

    // Disconnecting empties and disables the tree and must disable every listed action.
    aktion(menue::DBVerbindungAbbauen)->trigger();
    EXPECT_FALSE(wk::db::dm1().verbunden());
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Datenbankverbindung wurde abgebaut!"));
    EXPECT_EQ(baum.topLevelItemCount(), 0);
    EXPECT_FALSE(baum.isEnabled());
    for (const QString& n : brauchenDb) EXPECT_FALSE(f.aktion(n)->isEnabled()) << n.toStdString();
    // Every other named, enabled action in the menu bar must be one that ohneVerbindungNutzbar
    // accepts; separators and unnamed actions are skipped.
    for (QAction* a : f.menuBar()->findChildren<QAction*>())
        if (a->isEnabled() && !a->isSeparator() && !a->objectName().isEmpty()) {
            EXPECT_TRUE(wk::app::ohneVerbindungNutzbar(a->objectName())) << a->objectName().toStdString();
        }
    EXPECT_TRUE(aktion(menue::Beenden)->isEnabled());
    EXPECT_TRUE(aktion(menue::DBVerbindungAufbauen)->isEnabled());
    EXPECT_FALSE(f.ButtonAnsicht10->isEnabled());
    EXPECT_EQ(f.statusText(1), QStringLiteral("keine Datenbankverbindung"));
    EXPECT_FALSE(f.menue(QLatin1String(menue::MenueExtras))->menuAction()->isEnabled());

    // Reconnecting restores the recorded states, the tree and the view buttons, and disables the
    // connect command again.
    aktion(menue::DBVerbindungAufbauen)->trigger();
    EXPECT_TRUE(wk::db::dm1().verbunden());
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Datenbankverbindung wurde aufgebaut!"));
    for (const QString& n : brauchenDb) EXPECT_EQ(f.aktion(n)->isEnabled(), vorher.value(n)) << n.toStdString();
    EXPECT_FALSE(aktion(menue::DBVerbindungAufbauen)->isEnabled());
    EXPECT_TRUE(baum.isEnabled());
    EXPECT_GT(baum.topLevelItemCount(), 0) << "the tree is back";
    EXPECT_TRUE(f.ButtonAnsicht10->isEnabled());

    // The about window reads its figures from the logbook.
    aktion(menue::HilfeUeber)->trigger();
    auto* info = f.findChild<wk::app::TForm_Info*>();
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->LabelZahlen->text().contains(QStringLiteral("Gipfel/Massive")));
    EXPECT_TRUE(info->LabelZahlen->text().contains(QStringLiteral("Datenbankversion: ")));
    // The about window is closed through its button so that it does not stay open after the test.
    info->ButtonOK->click();
}

// The script window on a connected logbook.
class Skriptfenster : public wk::test::DmTest {
protected:
    // Counts persons with the given name through the test's connection, to see whether rows
    // written by a script exist.
    qint64 anzahl(const QString& name)
    {
        return dm().fctSQLErsterWert(QStringLiteral("select count(*) from personen where name=:N"), {{"N", name}}).toLongLong();
    }
    bool tabelleDa()
    {
        // Firebird stores unquoted table names in upper case, hence the name is compared as
        // SKRIPT_TEST.
        return dm().fctSQLErsterWert(QStringLiteral("select count(*) from rdb$relations where rdb$relation_name='SKRIPT_TEST'")).toInt() > 0;
    }
    QString ausgabe(TScriptFrontend& s) { return s.Output->toPlainText(); }
};

TEST_F(Skriptfenster, NichtsBleibtOhneCommit)
{
    TScriptFrontend s;
    s.show();
    // Commit stays disabled until a statement has run.
    EXPECT_FALSE(s.ButtonCommit->isEnabled());
    s.Input->setPlainText(QStringLiteral("insert into personen (name, vorname) values ('Skript', 'Probe');\n"
                                         "select *\nfrom personen where name = 'Skript';\n"
                                         "update gibtsnicht set x = 1;\n"
                                         "select count(*) from personen"));
    // Answering the question to abort with false lets the fourth statement run after the error.
    dialoge_->antworten.push_back(false);   // go on after the error
    s.ButtonAusfuehren->click();
    const QString out = ausgabe(s);
    EXPECT_TRUE(out.contains(QStringLiteral("Zeile [1] Betroffene Datensätze: 1"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Zeile [2] Abgefragte Datensätze: 1")));
    EXPECT_TRUE(out.contains(QStringLiteral("Zeile [3] Fehler beim Ausführen des Statements.")));
    EXPECT_TRUE(out.contains(QStringLiteral("Zeile [4] Abgefragte Datensätze: ")));
    EXPECT_TRUE(out.contains(QStringLiteral("Transaktion noch geöffnet!")));
    EXPECT_TRUE(dialoge_->enthaelt(QStringLiteral("Möchtest du die Ausführung des Scripts abbrechen?")));
    // The input is emptied after a run, and the open transaction enables Commit.
    EXPECT_TRUE(s.Input->toPlainText().isEmpty());
    EXPECT_TRUE(s.ButtonCommit->isEnabled());
    EXPECT_EQ(anzahl(QStringLiteral("Skript")), 1) << "seen inside the transaction";

    // Neither the idle commit nor another part's commit keeps it.
    dm().setzeLeerlaufCommit(0);
    dm().leerlaufPruefen();
    dm().commitRetaining();
    s.ButtonRollback->click();
    EXPECT_TRUE(ausgabe(s).endsWith(QStringLiteral("Rollback initiiert!")));
    EXPECT_EQ(anzahl(QStringLiteral("Skript")), 0);

    // DDL too, and a stop at the first error when asked.
    s.Input->setPlainText(QStringLiteral("create table skript_test (id integer); insert into gibtsnicht values (1); "
                                         "insert into personen (name) values ('Nie')"));
    // Answering true stops at the error, so the third statement never runs and the rollback also
    // takes back the created table.
    dialoge_->antworten.push_back(true);   // stop
    s.ButtonAusfuehren->click();
    EXPECT_FALSE(ausgabe(s).contains(QStringLiteral("Zeile [3]")));
    s.ButtonRollback->click();
    EXPECT_FALSE(tabelleDa());

    // Committed, it stays beyond a new connection.
    s.Input->setPlainText(QStringLiteral("insert into personen (name, vorname) values ('Skript', 'Probe')"));
    s.ButtonAusfuehren->click();
    // The spy listens before Commit so that it catches the change notice sent by it.
    QSignalSpy spy(&wk::db::Aenderungen::instanz(), &wk::db::Aenderungen::geaendert);
    s.ButtonCommit->click();
    EXPECT_TRUE(ausgabe(s).endsWith(QStringLiteral("Commit initiiert!")));
    // The script may have written anything: every kind is read afresh.
    ASSERT_FALSE(spy.isEmpty());
    // The last notice is a batch that covers every listed kind of record.
    const auto a = spy.back()[0].value<wk::db::Aenderung>();
    EXPECT_EQ(a.vorgang, wk::db::Vorgang::Stapel);
    for (auto art : {wk::db::Satzart::Person, wk::db::Satzart::Kommentar, wk::db::Satzart::Markierung,
                     wk::db::Satzart::Weg, wk::db::Satzart::Startpunkt, wk::db::Satzart::Katalog})
        EXPECT_TRUE(a.betrifft(art)) << int(art);
    EXPECT_FALSE(s.ButtonCommit->isEnabled());
    // A new connection shows that the committed row is really stored.
    dm().pcdDBVerbindungAbbauen();
    ASSERT_TRUE(dm().fctVerbinden(ordner().datenbankPfad()));
    EXPECT_EQ(anzahl(QStringLiteral("Skript")), 1);
}

TEST_F(Skriptfenster, VerweigerteAnweisungenUndSchliessen)
{
    // Made on the heap so that it can be closed by its own button and then deleted explicitly.
    auto* s = new TScriptFrontend;
    s->show();
    s->Input->setPlainText(QStringLiteral("commit; select gen_id(gen_personen_id, 1) from rdb$database; drop database; "
                                          "insert into personen (name) values ('Offen')"));
    // One answer to go on for each of the three refused statements.
    dialoge_->antworten = {false, false, false};
    s->ButtonAusfuehren->click();
    const QString out = ausgabe(*s);
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(out.contains(QStringLiteral("Zeile [%1] Fehler beim Ausführen des Statements.").arg(n))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Commit und Rollback stehen als Knöpfe zur Verfügung.")));
    EXPECT_TRUE(out.contains(QStringLiteral("Generatoren behalten ihren Wert auch nach einem Rollback")));
    // The refused drop database leaves the connection in place.
    EXPECT_TRUE(dm().verbunden());
    EXPECT_EQ(anzahl(QStringLiteral("Offen")), 1);

    // Closing asks: "Abbrechen" stays, "Nein" takes it back.
    dialoge_->antworten.push_back(int(wk::Antwort::Abbrechen));
    s->ButtonBeenden->click();
    EXPECT_TRUE(s->isVisible());
    dialoge_->antworten.push_back(int(wk::Antwort::Nein));
    s->ButtonBeenden->click();
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(anzahl(QStringLiteral("Offen")), 0);
    delete s;
}

TEST_F(Skriptfenster, GeladenesSkriptLaeuftErstNachAusfuehren)
{
    const QString datei = ordner().datei(QStringLiteral("skript.sql"));
    {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A block comment, a line comment, a semicolon inside a string and a select over two
        // lines; the run must see three statements, so the string's semicolon does not split one.
        f.write("/* Personen; zwei */\n"
                "insert into personen (name) values ('Geladen'); -- eins\n"
                "insert into personen (name) values ('Geladen;2');\n"
                "select\n  count(*) from personen;\n");
    }
    TScriptFrontend s;
    s.show();
    // Running with nothing loaded only reports that there are no commands.
    s.ButtonScriptAusfuehren->click();
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Keine Befehle auszuführen!"));
    // The queued answer is the file picked in the open dialog.
    dialoge_->antworten.push_back(datei);
    s.ButtonLaden->click();
    EXPECT_TRUE(s.Input->toPlainText().contains(QStringLiteral("'Geladen;2'")));
    // Loading only shows the script: no transaction is opened and no row is written.
    EXPECT_FALSE(s.offen());
    EXPECT_EQ(anzahl(QStringLiteral("Geladen")), 0) << "shown, not run";
    s.ButtonScriptAusfuehren->click();
    EXPECT_TRUE(ausgabe(s).contains(QStringLiteral("Zeile [2] Betroffene Datensätze: 1")));
    EXPECT_TRUE(ausgabe(s).contains(QStringLiteral("Zeile [3] Abgefragte Datensätze: 1"))) << ausgabe(s).toStdString();
    // Both inserts ran, one row for each name, 1 + 1 = 2.
    EXPECT_EQ(anzahl(QStringLiteral("Geladen")) + anzahl(QStringLiteral("Geladen;2")), 2);
    // Rollback takes back both inserts of the loaded script.
    s.ButtonRollback->click();
    EXPECT_EQ(anzahl(QStringLiteral("Geladen")) + anzahl(QStringLiteral("Geladen;2")), 0);
}

} // namespace

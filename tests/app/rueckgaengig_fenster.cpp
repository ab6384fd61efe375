// "Bearbeiten" > "Rückgängig" in the main window: a deleted ascent comes back
// into the open tree with Ctrl+Z, Ctrl+Shift+Z deletes it again, and Ctrl+Z in
// a text field of the form stays the field's own; the status bar follows both;
// a new connection or another user starts with no history.
#include "programm_fixture.h"

#include "Katalog.h"
#include "app/Menue.h"
#include "db/Rueckgaengig.h"
#include "domain/begehungen/Begehungen.h"
#include "domain/begehungen/ui/FrameBegehung.h"
#include "domain/nutzer/Nutzer.h"
#include "tree/Baum.h"
#include "tree/Knoten.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidgetItemIterator>

namespace {

// Fixture that adds to the program fixture two users made before the start, plus helpers that read
// the tree, the menu entries and the routes of a summit.
class RueckgaengigFensterTest : public wk::test::ProgrammTest {
protected:
    // The rows go in on a connection of their own and are committed inside the block, so that
    // connection is closed before the program opens the database. Only user 77 (person 9001) is
    // named in the configuration and logged in by the start. User 78 (person 9002) is there for
    // the test that logs in another user.
    bool mitNutzerStarten()
    {
        {
            wk::db::FbVerbindung db;
            db.oeffnen(ordner_->datenbankPfad(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
            db.ausfuehren(QStringLiteral("insert into personen (id, name, vorname, x) values (9001, 'Kühn', 'Anna', 'F')"));
            db.ausfuehren(QStringLiteral("insert into nutzer (id, person, avatar) values (77, 9001, 'F')"));
            db.ausfuehren(QStringLiteral("insert into personen (id, name, vorname, x) values (9002, 'Berg', 'Ole', 'F')"));
            db.ausfuehren(QStringLiteral("insert into nutzer (id, person, avatar) values (78, 9002, 'F')"));
            db.commit();
        }
        konfigSchreiben(QStringLiteral("<AktuellerNutzer>77</AktuellerNutzer>"));
        return starten();
    }
    // The module is found as a child of the window, so this helper does not depend on `module_`.
    wk::tree::TBaum& baum() { return fenster().findChild<wk::app::TModule*>()->baum(); }
    // Ascent nodes of that key the tree holds now (without opening anything).
    int knoten(int begehung)
    {
        // Counts every item the iterator visits, expanded or not, but loads no children. So 0
        // means the node is gone, 1 means it is back once, and a duplicate would give 2.
        int n = 0;
        for (QTreeWidgetItemIterator it(&baum()); *it; ++it) {
            // Relies on every item in the main tree being a TKnoten.
            auto* k = static_cast<wk::tree::TKnoten*>(*it);
            if (k->typ() == wk::tree::typ::Begehung && k->id() == begehung) ++n;
        }
        return n;
    }
    QAction* eintrag(const char* name) { return fenster().aktion(QLatin1String(name)); }
    // Gives the lowest route id of the first summit found with that name.
    int weg(const QString& gipfel)
    {
        return int(wk::db::dm1().fctSQLZahl(QStringLiteral("select first 1 w.id from wege w join gipfel g on g.id=w.gipfel_id "
                                                           "where g.gipfel=:G order by w.id"),
                                            {{"G", gipfel}}));
    }
};

TEST_F(RueckgaengigFensterTest, GeloeschteBegehungKommtMitStrgZZurueckInDenBaum)
{
    ASSERT_TRUE(mitNutzerStarten()) << dialoge_->texte().join(QLatin1Char('|')).toStdString();
    auto& dm = wk::db::dm1();
    const int gipfel = int(dm.fctSQLZahl(QStringLiteral("select id from gipfel where gipfel = 'Mönch'")));
    const int weg = int(dm.fctSQLZahl(QStringLiteral("select first 1 id from wege where gipfel_id=:G order by id"), {{"G", gipfel}}));
    ASSERT_GT(weg, 0);
    wk::test::Katalog k;
    // Person 9001 is the logged-in user and leads the ascent.
    const int begehung = k.begehung(weg, QDate(2024, 6, 14), {{9001, wk::test::Katalog::Vorstieg}});
    // Commits before the tree is asked to find the new row.
    dm.commitRetaining();
    // Opens the tree down to the ascent, so its node exists before it is deleted.
    ASSERT_TRUE(baum().fctZumDatensatz(wk::tree::typ::Begehung, begehung));
    ASSERT_EQ(knoten(begehung), 1);
    // The route's node shows the ascent; the tree has the focus.
    ASSERT_TRUE(baum().fctZumDatensatz(wk::tree::typ::Weg, weg));
    // Selecting the route shows its ascents.
    baum().TreeMainClick();
    // Shortcuts reach an active window only.
    fenster().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster()));
    baum().setFocus();
    // Nothing has been recorded yet, so the entry starts disabled.
    EXPECT_FALSE(eintrag(wk::app::menue::Rueckgaengig)->isEnabled());

    // Answers yes to the confirmation the deletion asks for.
    dialoge_->antworten.push_back(true);
    ASSERT_TRUE(wk::begehungen::fctBegehungLoeschen(begehung));
    // The tree may update later in the event loop, so the test waits instead of checking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return knoten(begehung) == 0; }));
    QAction* zurueck = eintrag(wk::app::menue::Rueckgaengig);
    EXPECT_TRUE(zurueck->isEnabled());
    EXPECT_EQ(zurueck->text(), QStringLiteral("Rückgängig: Begehung löschen"));

    // The key goes to the focused tree and reaches the window's shortcut, because the window is
    // active.
    QTest::keyClick(&baum(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return knoten(begehung) == 1; }));
    // Undo brings back the ascent's rope team row as well, not only the ascent.
    EXPECT_EQ(dm.fctSQLZahl(QStringLiteral("select count(*) from seilschaft where begehung_id=:B"), {{"B", begehung}}), 1);
    EXPECT_EQ(eintrag(wk::app::menue::Wiederholen)->text(), QStringLiteral("Wiederholen: Begehung löschen"));
    // The only recorded step has been undone, so nothing is left to undo.
    EXPECT_FALSE(zurueck->isEnabled());

    // Redo deletes the ascent again from both the tree and the table.
    QTest::keyClick(&baum(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return knoten(begehung) == 0; }));
    EXPECT_EQ(dm.fctSQLZahl(QStringLiteral("select count(*) from begehungen where id=:B"), {{"B", begehung}}), 0);
}

TEST_F(RueckgaengigFensterTest, StrgZImTextfeldNimmtNurDasGetippteZurueck)
{
    ASSERT_TRUE(mitNutzerStarten()) << dialoge_->texte().join(QLatin1Char('|')).toStdString();
    auto& dm = wk::db::dm1();
    const int gipfel = int(dm.fctSQLZahl(QStringLiteral("select id from gipfel where gipfel = 'Mönch'")));
    const int weg = int(dm.fctSQLZahl(QStringLiteral("select first 1 id from wege where gipfel_id=:G order by id"), {{"G", gipfel}}));
    wk::test::Katalog k;
    const int begehung = k.begehung(weg, QDate(2024, 6, 14), {{9001, wk::test::Katalog::Vorstieg}});
    // The second ascent is deleted so that the history has a step that a wrongly routed Ctrl+Z
    // would undo.
    const int zweite = k.begehung(weg, QDate(2024, 6, 15), {{9001, wk::test::Katalog::Vorstieg}});
    dm.commitRetaining();
    dialoge_->antworten.push_back(true);
    ASSERT_TRUE(wk::begehungen::fctBegehungLoeschen(zweite));
    ASSERT_TRUE(wk::db::Rueckgaengig::instanz().kannRueckgaengig());

    ASSERT_TRUE(baum().fctZumDatensatz(wk::tree::typ::Begehung, begehung));
    baum().TreeMainClick();
    auto* form = fenster().findChild<wk::begehungen::TFrameBegehung*>();
    ASSERT_TRUE(form && form->isVisible());
    fenster().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster()));
    // The note field of the ascent form, not the tree, holds the focus while typing.
    form->EdtNotiz->setFocus();
    QTest::keyClicks(form->EdtNotiz, QStringLiteral("Nebel"));
    QTest::keyClick(form->EdtNotiz, Qt::Key_Z, Qt::ControlModifier);
    // The field's own undo removes the typed "Nebel" in one step, leaving the field empty.
    EXPECT_EQ(form->EdtNotiz->toPlainText(), QString());
    // The deleted ascent is still deleted: the field took the keys.
    EXPECT_EQ(dm.fctSQLZahl(QStringLiteral("select count(*) from begehungen where id=:B"), {{"B", zweite}}), 0);
    // The history is untouched: its step still names the deletion.
    EXPECT_EQ(eintrag(wk::app::menue::Rueckgaengig)->text(), QStringLiteral("Rückgängig: Begehung löschen"));
}

TEST_F(RueckgaengigFensterTest, StatusleisteDesGipfelsFolgtRueckgaengigUndWiederholen)
{
    ASSERT_TRUE(mitNutzerStarten()) << dialoge_->texte().join(QLatin1Char('|')).toStdString();
    auto& dm = wk::db::dm1();
    const int gipfel = int(dm.fctSQLZahl(QStringLiteral("select id from gipfel where gipfel = 'Mönch'")));
    wk::test::Katalog k;
    const int begehung = k.begehung(weg(QStringLiteral("Mönch")), QDate(2024, 6, 14), {{9001, wk::test::Katalog::Vorstieg}});
    dm.commitRetaining();
    ASSERT_TRUE(baum().fctZumDatensatz(wk::tree::typ::Gipfel, gipfel));
    baum().TreeMainClick();
    const auto status = [this] { return fenster().statusText(1); };
    // Status field 1 of the selected summit counts its ascents; with one ascent it ends with "Eine
    // Besteigung".
    ASSERT_TRUE(status().endsWith(QStringLiteral("Eine Besteigung"))) << status().toStdString();

    dialoge_->antworten.push_back(true);
    ASSERT_TRUE(wk::begehungen::fctBegehungLoeschen(begehung));
    // The status is checked without waiting, so it must already have changed when the deletion
    // returns.
    EXPECT_EQ(status(), QStringLiteral("Unbestiegen"));
    // The menu action is triggered directly, without a key press.
    eintrag(wk::app::menue::Rueckgaengig)->trigger();
    ASSERT_EQ(dm.fctSQLZahl(QStringLiteral("select count(*) from begehungen where id=:B"), {{"B", begehung}}), 1);
    EXPECT_TRUE(status().endsWith(QStringLiteral("Eine Besteigung"))) << status().toStdString();
    eintrag(wk::app::menue::Wiederholen)->trigger();
    EXPECT_EQ(status(), QStringLiteral("Unbestiegen"));
}

// Steps recorded on one connection or by one user are not offered after a new
// connection or a login: both entries are off and say so.
TEST_F(RueckgaengigFensterTest, NeueVerbindungOderAnmeldungLeertDenVerlauf)
{
    ASSERT_TRUE(mitNutzerStarten()) << dialoge_->texte().join(QLatin1Char('|')).toStdString();
    auto& dm = wk::db::dm1();
    auto& r = wk::db::Rueckgaengig::instanz();
    // Each case pairs a trace label with an action that starts a new connection or logs in another
    // user.
    const struct {
        const char* weg;
        std::function<void()> wechsel;
    } faelle[] = {
        {"DB Verbindung Aufbauen",
         [this] {
             eintrag(wk::app::menue::DBVerbindungAbbauen)->trigger();
             eintrag(wk::app::menue::DBVerbindungAufbauen)->trigger();
         }},
        {"Anmeldung eines anderen Nutzers", [] { wk::nutzer::pcdNutzerAnmelden(9002); }},
    };
    // Each case makes two fresh ascents, because the previous case leaves its ascents deleted or
    // restored.
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.weg);
        wk::test::Katalog k;
        const int w = weg(QStringLiteral("Mönch"));
        const int erste = k.begehung(w, QDate(2024, 6, 14), {{9001, wk::test::Katalog::Vorstieg}});
        const int zweite = k.begehung(w, QDate(2024, 6, 15), {{9001, wk::test::Katalog::Vorstieg}});
        dm.commitRetaining();
        // One yes for each of the two deletion confirmations.
        dialoge_->antworten = {true, true};
        ASSERT_TRUE(wk::begehungen::fctBegehungLoeschen(erste));
        ASSERT_TRUE(wk::begehungen::fctBegehungLoeschen(zweite));
        // Undoing only the second deletion leaves one step to undo and one to redo, so the
        // clearing is checked on both stacks.
        eintrag(wk::app::menue::Rueckgaengig)->trigger();
        ASSERT_TRUE(r.kannRueckgaengig() && r.kannWiederholen());
        ASSERT_TRUE(eintrag(wk::app::menue::Rueckgaengig)->isEnabled());

        fall.wechsel();
        // The switch must leave a working connection; otherwise the empty history would prove
        // nothing.
        ASSERT_TRUE(dm.verbunden());
        EXPECT_FALSE(r.kannRueckgaengig());
        EXPECT_FALSE(r.kannWiederholen());
        EXPECT_FALSE(eintrag(wk::app::menue::Rueckgaengig)->isEnabled());
        EXPECT_FALSE(eintrag(wk::app::menue::Wiederholen)->isEnabled());
        // With no step left, the entries show their bare titles again.
        EXPECT_EQ(eintrag(wk::app::menue::Rueckgaengig)->text(), QStringLiteral("Rückgängig"));
        EXPECT_EQ(eintrag(wk::app::menue::Wiederholen)->text(), QStringLiteral("Wiederholen"));
    }
}

} // namespace

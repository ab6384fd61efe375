// Editing in the running main window as a user does it: a summit from the
// area's context menu, a route from the summit form's button and an ascent
// from the route's context menu, each typed into its form and saved; persons
// from the menu and from the rope-team dialog (with the duplicate question);
// a person deleted from the person form.
#include "FensterFixture.h"

#include "Katalog.h"
#include "TestDb.h"
#include "app/Menue.h"
#include "app/Module.h"
#include "db/DM1.h"
#include "domain/begehungen/ui/DlgSeilschaft.h"
#include "domain/begehungen/ui/FrameBegehung.h"
#include "domain/personen/Personen.h"
#include "domain/personen/ui/FormNamensliste.h"
#include "domain/personen/ui/FramePersonen.h"
#include "domain/ui/Formular.h"
#include "tree/Baum.h"
#include "tree/Bearbeitung.h"
#include "tree/Kontextmenue.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using wk::app::TFormMain;
using namespace wk::tree;

namespace {

// Each test gets a fresh TestProgrammordner and its own TDM1, registered through setzeDM1 so that
// the window's code and zahl() work on the same database.
class BearbeitungFenster : public wk::test::FensterTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so that its state exists before the folder and the data module
        // are made.
        FensterTest::SetUp();
        ordner_ = std::make_unique<wk::test::TestProgrammordner>();
        dm_ = std::make_unique<wk::db::TDM1>();
        wk::db::setzeDM1(dm_.get());
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of SetUp: the window is closed and released while its
        // data module still exists, then the module goes, then the folder.
        if (fenster_) fenster_->close();
        fenster_.reset();
        dm_.reset();
        // Cleared so that the next test does not find the destroyed module still registered.
        wk::db::setzeDM1(nullptr);
        ordner_.reset();
        FensterTest::TearDown();
    }
    TFormMain& starten()
    {
        // The window works on the test folder; module_ keeps only a raw pointer to the modules
        // made for it.
        TFormMain& f = neuesFenster(ordner_->pfad());
        module_ = new wk::app::TModule(f);
        // The user-management hook does nothing, so a start never opens that window.
        module_->setzeNutzerverwaltung([] {});
        // FormCreate comes before show and FormShow after it. EXPECT rather than ASSERT, because
        // gtest's ASSERT cannot be used in a function that returns a reference.
        EXPECT_TRUE(f.FormCreate());
        f.show();
        EXPECT_TRUE(f.FormShow());
        f.activateWindow();
        // tippen and the key presses read QApplication::focusWidget, which is only reliable once
        // the window is really active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }
    TBaum& baum() { return module_->baum(); }
    // The first value of the query as a number, used for ids and counts; the parameter list
    // defaults to empty for queries without placeholders.
    qint64 zahl(const QString& sql, const wk::db::Parameter& p = {}) { return dm_->fctSQLZahl(sql, p); }
    // The context-menu entry of the node, triggered.
    void kontext(TKnoten* k, const char* eintrag)
    {
        // A failed ASSERT here returns from this helper only, so the calling test goes on after
        // the failure is recorded.
        ASSERT_TRUE(k);
        QMenu m;
        // The menu is filled as the tree fills it for a right click. The entry is then looked up
        // by name, and a missing or disabled entry fails with that name in the message.
        baum().kontextmenueFuellen(m, k);
        QAction* a = kontextEintrag(m, QString::fromLatin1(eintrag));
        ASSERT_TRUE(a) << eintrag;
        ASSERT_TRUE(a->isEnabled()) << eintrag;
        // trigger emits the action's signal at once, so the test sees the opened form on its next
        // line.
        a->trigger();
    }
    // Types into the input that has the focus, as the keyboard does.
    void tippen(const QString& text)
    {
        QWidget* w = QApplication::focusWidget();
        // Fails, naming the focused widget's class (or "nichts"), when the focus is not in a line
        // edit, for instance when a form did not put the cursor into its first input.
        ASSERT_TRUE(qobject_cast<QLineEdit*>(w)) << (w ? w->metaObject()->className() : "nichts");
        // keyClicks sends one key event per character, so the form's change tracking sees real
        // typing rather than a setText.
        QTest::keyClicks(w, text);
    }
    void speichern()
    {
        auto* form = qobject_cast<wk::formular::FormBasis*>(fenster().sichtbaresFormular());
        ASSERT_TRUE(form);
        // Checked first because click() on a disabled button does nothing and the failure would
        // otherwise show only later.
        ASSERT_TRUE(form->knopfSpeichern()->isEnabled());
        form->knopfSpeichern()->click();
    }
    // Empty when no form is shown; otherwise the object name, such as "FrameGipfel".
    QString formular() const { return fenster_->sichtbaresFormular() ? fenster_->sichtbaresFormular()->objectName() : QString(); }
    // Runs fill in the person dialog as soon as it is open (it is modal).
    void personendialog(const QString& name, const QString& vorname, const QString& spitzname)
    {
        // The dialog is modal, so the call that opens it blocks in its own event loop. The filling
        // is therefore queued with a zero timer before that call and runs inside that loop.
        QTimer::singleShot(0, [name, vorname, spitzname] {
            QWidget* d = QApplication::activeModalWidget();
            ASSERT_TRUE(d);
            ASSERT_EQ(d->windowTitle(), QStringLiteral("Neue Person anlegen"));
            auto* ok = d->findChild<QPushButton*>(QStringLiteral("BtnOK"));
            // OK starts disabled because the dialog opens with its fields empty.
            EXPECT_FALSE(ok->isEnabled());
            const std::pair<const char*, QString> felder[] = {{"Name", name}, {"Vorname", vorname}, {"Spitzname", spitzname}};
            for (const auto& [feld, text] : felder) {
                auto* e = d->findChild<QLineEdit*>(QString::fromLatin1(feld));
                // Cleared first so only the given text stands; an empty QString types nothing and
                // leaves the field empty.
                e->clear();
                QTest::keyClicks(e, text);
            }
            ok->click();
        });
    }

    std::unique_ptr<wk::test::TestProgrammordner> ordner_;
    std::unique_ptr<wk::db::TDM1> dm_;
    // nullptr until starten runs, so baum() may only be used after it.
    wk::app::TModule* module_ = nullptr;
};

TEST_F(BearbeitungFenster, NeuerGipfelWegUndBegehungWieEinNutzer)
{
    TFormMain& f = starten();
    // The area is found through a summit of the template database; the check makes sure the
    // template has it.
    const int gebiet = int(zahl(QStringLiteral("select gebiet_id from gipfel where gipfel = 'Mönch'")));
    ASSERT_GT(gebiet, 0);

    // Summit: context menu of the area, the name typed, saved.
    kontext(baum().fctZumDatensatz(typ::Gebiet, gebiet), eintrag::NeuerGipfel);
    EXPECT_EQ(formular(), QStringLiteral("FrameGipfel"));
    EXPECT_TRUE(f.hauptmenueGesperrt());
    EXPECT_FALSE(baum().isEnabled());
    // Nothing that needs the stored summit can be pressed yet.
    const auto knoepfeAn = [&f] {
        QStringList an;
        for (const char* name : {"ButtonWeg", "ButtonLoeschen", "ButtonNeueGruppe", "ButtonGruppeAufheben"})
            if (f.sichtbaresFormular()->findChild<QPushButton*>(QString::fromLatin1(name))->isEnabled()) an << QString::fromLatin1(name);
        return an.join(' ');
    };
    EXPECT_EQ(knoepfeAn(), QString());
    tippen(QStringLiteral("Neuer Turm"));
    speichern();
    // The saved row is found by name and area; its id is what the tree must then select.
    const int gipfel = int(zahl(QStringLiteral("select id from gipfel where gipfel='Neuer Turm' and gebiet_id=:G"), {{"G", gebiet}}));
    ASSERT_GT(gipfel, 0);
    EXPECT_FALSE(f.hauptmenueGesperrt());
    EXPECT_TRUE(baum().isEnabled());
    ASSERT_TRUE(baum().ausgewaehlt());
    EXPECT_EQ(baum().ausgewaehlt()->typ(), typ::Gipfel);
    EXPECT_EQ(baum().ausgewaehlt()->id(), gipfel);
    EXPECT_EQ(formular(), QStringLiteral("FrameGipfel"));
    EXPECT_EQ(knoepfeAn(), QStringLiteral("ButtonWeg ButtonLoeschen ButtonNeueGruppe ButtonGruppeAufheben"));

    // Route: the summit form's button "Weg".
    auto* knopfWeg = f.sichtbaresFormular()->findChild<QPushButton*>(QStringLiteral("ButtonWeg"));
    ASSERT_TRUE(knopfWeg && knopfWeg->isEnabled());
    knopfWeg->click();
    EXPECT_EQ(formular(), QStringLiteral("FrameWege"));
    EXPECT_TRUE(f.hauptmenueGesperrt());
    tippen(QStringLiteral("Neue Kante"));
    speichern();
    const int weg = int(zahl(QStringLiteral("select id from wege where weg='Neue Kante' and gipfel_id=:G and typ=0"), {{"G", gipfel}}));
    ASSERT_GT(weg, 0);
    EXPECT_FALSE(f.hauptmenueGesperrt());
    ASSERT_TRUE(baum().ausgewaehlt());
    EXPECT_EQ(baum().ausgewaehlt()->typ(), typ::Weg);
    EXPECT_EQ(baum().ausgewaehlt()->id(), weg);
    EXPECT_EQ(baum().ausgewaehlt()->eltern()->id(), gipfel);

    // Ascent: the route's context menu; the form takes it over.
    kontext(baum().ausgewaehlt(), eintrag::NeueBegehung);
    EXPECT_EQ(formular(), QStringLiteral("TFrameBegehung"));
    EXPECT_TRUE(f.hauptmenueGesperrt());
    const int begehung = int(zahl(QStringLiteral("select id from begehungen where weg_id=:W"), {{"W", weg}}));
    ASSERT_GT(begehung, 0);

    // A name dragged from the name list onto the rope team joins it.
    auto* form = f.findChild<wk::begehungen::TFrameBegehung*>();
    const int person = int(zahl(QStringLiteral("select first 1 id from personen order by id")));
    QMimeData mime;
    // The payload is the person id as decimal text under the MimePerson type.
    mime.setData(QString::fromLatin1(wk::personen::MimePerson), QByteArray::number(person));
    QWidget* liste = form->LstSeilschaft->viewport();
    const QPoint p = liste->rect().center();
    // Enter, move and drop are sent straight to the viewport in the order a real drag delivers
    // them; the move has to be accepted for the drop to count.
    QDragEnterEvent rein(p, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(liste, &rein);
    QDragMoveEvent ueber(p, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(liste, &ueber);
    EXPECT_TRUE(ueber.isAccepted());
    QDropEvent ab(QPointF(p), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(liste, &ab);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from seilschaft where begehung_id=:B and person_id=:P"), {{"B", begehung}, {"P", person}}), 1);
    EXPECT_EQ(form->LstSeilschaft->topLevelItemCount(), 1);
}

TEST_F(BearbeitungFenster, NeuePersonAusMenueUndSeilschaftMitDoppelpruefung)
{
    starten();
    // dialoge_ answers the program's questions from antworten in order and records the texts
    // shown.
    auto& d = *dialoge_;
    const auto anzahl = [this] { return zahl(QStringLiteral("select count(*) from personen where name='Berg' and vorname='Anna'")); };

    personendialog(QStringLiteral("Berg"), QStringLiteral("Anna"), {});
    // personendialog is queued before the trigger because the trigger does not return until the
    // modal dialog closes.
    fenster().aktion(QLatin1String(wk::app::menue::NeuPerson))->trigger();
    EXPECT_EQ(anzahl(), 1);

    // The same names again: the question, and "no" makes nobody.
    d.antworten.push_back(false);
    personendialog(QStringLiteral("Berg"), QStringLiteral("Anna"), {});
    fenster().aktion(QLatin1String(wk::app::menue::NeuPerson))->trigger();
    EXPECT_TRUE(d.enthaelt(QStringLiteral("Eine Person mit diesen Daten gibt es bereits.")));
    EXPECT_EQ(anzahl(), 1);

    // From the rope-team dialog: the new person is chosen there; the known
    // one (the question answered "no") is chosen too.
    wk::test::Katalog k;
    const int weg = int(zahl(QStringLiteral("select first 1 id from wege order by id")));
    const int begehung = k.begehung(weg, QDate(2024, 5, 1));
    wk::begehungen::TDLG_Seilschaft dlg(&fenster());
    dlg.neu(begehung);
    // Only a nickname is given, with name and first name empty; the new person must still be made
    // and chosen.
    personendialog(QString(), QString(), QStringLiteral("Zwerg"));
    dlg.BtnNeuePerson->click();
    const int zwerg = int(zahl(QStringLiteral("select id from personen where spitzname='Zwerg'")));
    ASSERT_GT(zwerg, 0);
    EXPECT_EQ(dlg.CmbPerson->currentData().toInt(), zwerg);
    d.antworten.push_back(false);
    personendialog(QStringLiteral("Berg"), QStringLiteral("Anna"), {});
    dlg.BtnNeuePerson->click();
    // With "no" no second Berg row is made, so this query's only row is the existing person, and
    // that person is the one chosen.
    EXPECT_EQ(dlg.CmbPerson->currentData().toInt(), int(zahl(QStringLiteral("select id from personen where name='Berg'"))));
    EXPECT_EQ(anzahl(), 1);
    // Discards the dialog's pending entry so nothing is left open at TearDown.
    dlg.verwerfen();
}

TEST_F(BearbeitungFenster, PersonLoeschenFragtMitDerZahlDerBegehungen)
{
    starten();
    wk::test::Katalog k;
    const int weg = int(zahl(QStringLiteral("select first 1 id from wege order by id")));
    const int person = k.person(QStringLiteral("Zimmer"), QStringLiteral("Ida"));
    for (int i = 1; i <= 3; ++i)
        k.begehung(weg, QDate(2024, 5, i), {{k.ich(), wk::test::Katalog::Vorstieg}, {person}});
    // The persons view is needed for person nodes to exist in the tree.
    baum().pcdAnsichtKnopf(ansicht::Personen);
    const auto knoten = [this, person] {
        return baum().knotenMit([person](const TKnoten* n) { return n->typ() == typ::Person && n->id() == person; });
    };
    ASSERT_EQ(knoten().size(), 1);
    baum().setCurrentItem(knoten().first());
    // Acts as a click on the current item, which opens the person's form.
    baum().TreeMainClick();
    ASSERT_EQ(formular(), QStringLiteral("FramePersonen"));
    auto* form = fenster().findChild<wk::personen::TFramePersonen*>();
    EXPECT_EQ(form->EdtName->text(), QStringLiteral("Zimmer"));

    // "no" keeps the person; "yes" deletes her and her node.
    dialoge_->antworten = {false, true};
    form->BtnLoeschen->click();
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from personen where id=:P"), {{"P", person}}), 1);
    // The expected question is built with the first name before the name and the number of
    // ascents.
    EXPECT_EQ(dialoge_->letzterText(), wk::personen::textLoeschFrage(QStringLiteral("Ida"), QStringLiteral("Zimmer"), 3));
    form->BtnLoeschen->click();
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from personen where id=:P"), {{"P", person}}), 0);
    // Deleting the person also removes her rope-team rows.
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from seilschaft where person_id=:P"), {{"P", person}}), 0);
    EXPECT_TRUE(knoten().isEmpty());
}

} // namespace

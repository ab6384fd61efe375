// Editing in the running main window as a user does it: a summit from the
// area's context menu, a route from the summit form's button and an ascent
// from the route's context menu, each typed into its form and saved; persons
// from the menu and from the rope-team dialog (with the duplicate question);
// a person deleted from the person form; a route deleted from its form; the
// form following a right click; the keyboard: Tab and F6 round tree, form and
// footer, Return and Escape in the forms, the tree's context menu by key.
#include "programm_fixture.h"

#include "Katalog.h"
#include "TestDb.h"
#include "app/Menue.h"
#include "app/Module.h"
#include "app/Signale.h"
#include "db/DM1.h"
#include "domain/begehungen/ui/DlgSeilschaft.h"
#include "domain/begehungen/ui/FrameBegehung.h"
#include "domain/personen/Personen.h"
#include "domain/personen/ui/FormNamensliste.h"
#include "domain/personen/ui/FramePersonen.h"
#include "domain/suche/ui/DlgSuche.h"
#include "domain/orte/ui/FrameOrte.h"
#include "domain/wege/ui/FrameWege.h"
#include "domain/ui/Formular.h"
#include "tree/Baum.h"
#include "tree/Bearbeitung.h"
#include "tree/Kontextmenue.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <csignal>
#include <memory>

using wk::app::TFormMain;
using namespace wk::tree;

namespace {

class BearbeitungFenster : public wk::test::ProgrammTest {
protected:
    TFormMain& starten()
    {
        EXPECT_TRUE(ProgrammTest::starten([] {}));
        TFormMain& f = fenster();
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }
    TBaum& baum() { return module_->baum(); }
    // The context-menu entry of the node, triggered.
    void kontext(TKnoten* k, const char* eintrag)
    {
        ASSERT_TRUE(k);
        QMenu m;
        baum().kontextmenueFuellen(m, k);
        QAction* a = kontextEintrag(m, QString::fromLatin1(eintrag));
        ASSERT_TRUE(a) << eintrag;
        ASSERT_TRUE(a->isEnabled()) << eintrag;
        a->trigger();
    }
    // Types into the input that has the focus, as the keyboard does.
    void tippen(const QString& text)
    {
        QWidget* w = QApplication::focusWidget();
        ASSERT_TRUE(qobject_cast<QLineEdit*>(w)) << (w ? w->metaObject()->className() : "nichts");
        QTest::keyClicks(w, text);
    }
    void speichern()
    {
        auto* form = qobject_cast<wk::formular::FormBasis*>(fenster().sichtbaresFormular());
        ASSERT_TRUE(form);
        ASSERT_TRUE(form->knopfSpeichern()->isEnabled());
        form->knopfSpeichern()->click();
    }
    QString formular() const { return fenster_->sichtbaresFormular() ? fenster_->sichtbaresFormular()->objectName() : QString(); }
    // Runs fill in the person dialog as soon as it is open (it is modal).
    void personendialog(const QString& name, const QString& vorname, const QString& spitzname)
    {
        QTimer::singleShot(0, [name, vorname, spitzname] {
            QWidget* d = QApplication::activeModalWidget();
            ASSERT_TRUE(d);
            ASSERT_EQ(d->windowTitle(), QStringLiteral("Neue Person anlegen"));
            auto* ok = d->findChild<QPushButton*>(QStringLiteral("BtnOK"));
            EXPECT_FALSE(ok->isEnabled());
            const std::pair<const char*, QString> felder[] = {{"Name", name}, {"Vorname", vorname}, {"Spitzname", spitzname}};
            for (const auto& [feld, text] : felder) {
                auto* e = d->findChild<QLineEdit*>(QString::fromLatin1(feld));
                e->clear();
                QTest::keyClicks(e, text);
            }
            ok->click();
        });
    }
};

TEST_F(BearbeitungFenster, NeuerGipfelWegUndBegehungWieEinNutzer)
{
    TFormMain& f = starten();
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
    mime.setData(QString::fromLatin1(wk::personen::MimePerson), QByteArray::number(person));
    QWidget* liste = form->LstSeilschaft->viewport();
    const QPoint p = liste->rect().center();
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
    auto& d = *dialoge_;
    const auto anzahl = [this] { return zahl(QStringLiteral("select count(*) from personen where name='Berg' and vorname='Anna'")); };

    personendialog(QStringLiteral("Berg"), QStringLiteral("Anna"), {});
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
    personendialog(QString(), QString(), QStringLiteral("Zwerg"));
    dlg.BtnNeuePerson->click();
    const int zwerg = int(zahl(QStringLiteral("select id from personen where spitzname='Zwerg'")));
    ASSERT_GT(zwerg, 0);
    EXPECT_EQ(dlg.CmbPerson->currentData().toInt(), zwerg);
    d.antworten.push_back(false);
    personendialog(QStringLiteral("Berg"), QStringLiteral("Anna"), {});
    dlg.BtnNeuePerson->click();
    EXPECT_EQ(dlg.CmbPerson->currentData().toInt(), int(zahl(QStringLiteral("select id from personen where name='Berg'"))));
    EXPECT_EQ(anzahl(), 1);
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
    baum().pcdAnsichtKnopf(ansicht::Personen);
    const auto knoten = [this, person] {
        return baum().knotenMit([person](const TKnoten* n) { return n->typ() == typ::Person && n->id() == person; });
    };
    ASSERT_EQ(knoten().size(), 1);
    baum().setCurrentItem(knoten().first());
    baum().TreeMainClick();
    ASSERT_EQ(formular(), QStringLiteral("FramePersonen"));
    auto* form = fenster().findChild<wk::personen::TFramePersonen*>();
    EXPECT_EQ(form->EdtName->text(), QStringLiteral("Zimmer"));

    // "no" keeps the person; "yes" deletes her and her node.
    dialoge_->antworten = {false, true};
    form->BtnLoeschen->click();
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from personen where id=:P"), {{"P", person}}), 1);
    EXPECT_EQ(dialoge_->letzterText(), wk::personen::textLoeschFrage(QStringLiteral("Ida"), QStringLiteral("Zimmer"), 3));
    form->BtnLoeschen->click();
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from personen where id=:P"), {{"P", person}}), 0);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from seilschaft where person_id=:P"), {{"P", person}}), 0);
    EXPECT_TRUE(knoten().isEmpty());
}

// Two summits of the sample area, the first selected and shown.
struct ZweiGipfel {
    int erster = 0, zweiter = 0, weg = 0;
};

class TastaturFenster : public BearbeitungFenster {
protected:
    ZweiGipfel zweiGipfel()
    {
        wk::test::Katalog k;
        ZweiGipfel z;
        const int gebiet = int(zahl(QStringLiteral("select gebiet_id from gipfel where gipfel = 'Mönch'")));
        z.erster = k.gipfel(gebiet, QStringLiteral("Erster Turm"));
        z.zweiter = k.gipfel(gebiet, QStringLiteral("Zweiter Turm"));
        z.weg = k.weg(z.erster, QStringLiteral("Kante"), 7);
        TKnoten* g = baum().fctZumDatensatz(typ::Gipfel, z.erster);
        EXPECT_TRUE(g);
        baum().TreeMainClick();
        return z;
    }
    int gezeigterGipfel() { return fenster().findChild<wk::orte::TFrameGipfel*>()->id(); }
    // 0 tree, 1 form, 2 footer, -1 elsewhere.
    int bereich()
    {
        QWidget* w = QApplication::focusWidget();
        if (!w) return -1;
        if (w == &baum()) return 0;
        if (fenster().sichtbaresFormular() && fenster().sichtbaresFormular()->isAncestorOf(w)) return 1;
        if (fenster().PanelFusszeile->isAncestorOf(w)) return 2;
        return -1;
    }
    void taste(int key, Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        QWidget* w = QApplication::focusWidget();
        ASSERT_TRUE(w);
        QTest::keyClick(w, Qt::Key(key), mod);
    }
    // Notes the entries of the popup menu as soon as it is open, then closes it.
    void menueBeimOeffnen()
    {
        auto eintraege = std::make_shared<QStringList>();
        QTimer::singleShot(0, [eintraege] {
            auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!m) return;
            for (QAction* a : m->actions())
                if (!a->objectName().isEmpty()) *eintraege << a->objectName();
            m->close();
        });
        zuletztGeoeffnet_ = eintraege;
    }
    std::shared_ptr<QStringList> zuletztGeoeffnet_;
};

TEST_F(TastaturFenster, GeloeschterWegVerschwindetAusDemBaum)
{
    TFormMain& f = starten();
    const ZweiGipfel z = zweiGipfel();
    ASSERT_TRUE(baum().fctZumDatensatz(typ::Weg, z.weg));
    baum().TreeMainClick();
    ASSERT_EQ(formular(), QStringLiteral("FrameWege"));
    auto* form = f.findChild<wk::wege::TFrameWege*>();
    dialoge_->antworten.push_back(true);   // "Soll dieser Weg (Kante) gelöscht werden?"
    form->BtnWeg->click();
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from wege where id=:W"), {{"W", z.weg}}), 0);
    EXPECT_FALSE(baum().fctKnotenFinden(typ::Weg, z.weg)) << "der gelöschte Weg steht noch im Baum";
    ASSERT_TRUE(baum().ausgewaehlt());
    EXPECT_EQ(baum().ausgewaehlt()->typ(), typ::Gipfel);
    EXPECT_EQ(baum().ausgewaehlt()->id(), z.erster);
    EXPECT_EQ(formular(), QStringLiteral("FrameGipfel"));
    // The route form left behind offers nothing for the deleted route.
    EXPECT_FALSE(form->BtnBegehung->isEnabled());
    EXPECT_FALSE(form->BtnWeg->isEnabled());
}

TEST_F(TastaturFenster, RechtsklickZeigtDenAngeklicktenDatensatz)
{
    starten();
    const ZweiGipfel z = zweiGipfel();
    ASSERT_EQ(gezeigterGipfel(), z.erster);
    TKnoten* zweiter = baum().fctKnotenFinden(typ::Gipfel, z.zweiter);
    ASSERT_TRUE(zweiter);
    baum().scrollToItem(zweiter);
    const QPoint p = baum().visualItemRect(zweiter).center();
    QTest::mousePress(baum().viewport(), Qt::RightButton, {}, p);
    menueBeimOeffnen();
    QContextMenuEvent e(QContextMenuEvent::Mouse, p, baum().viewport()->mapToGlobal(p));
    QApplication::sendEvent(baum().viewport(), &e);
    EXPECT_TRUE(zuletztGeoeffnet_->contains(QStringLiteral("NeuerWeg")));
    EXPECT_EQ(baum().ausgewaehlt(), zweiter);
    EXPECT_EQ(gezeigterGipfel(), z.zweiter) << "das Formular zeigt noch den vorigen Gipfel";
}

TEST_F(TastaturFenster, TabUndF6ErreichenBaumFormularUndFusszeile)
{
    starten();
    zweiGipfel();
    ASSERT_EQ(formular(), QStringLiteral("FrameGipfel"));
    baum().setFocus();
    ASSERT_EQ(bereich(), 0);

    // Forwards: into the form, on to the footer and round to the tree.
    QList<int> folge;
    for (int i = 0; i < 80 && (folge.isEmpty() || folge.last() != 0); ++i) {
        taste(Qt::Key_Tab);
        if (folge.isEmpty() || folge.last() != bereich()) folge << bereich();
    }
    EXPECT_EQ(folge, (QList<int>{1, 2, 0}));
    // Backwards from the tree: the footer first.
    folge.clear();
    for (int i = 0; i < 80 && (folge.isEmpty() || folge.last() != 0); ++i) {
        taste(Qt::Key_Backtab, Qt::ShiftModifier);
        if (folge.isEmpty() || folge.last() != bereich()) folge << bereich();
    }
    EXPECT_EQ(folge, (QList<int>{2, 1, 0}));

    // F6 and Ctrl+Tab jump from pane to pane.
    for (const auto& [key, mod] : {std::pair{Qt::Key_F6, Qt::NoModifier}, std::pair{Qt::Key_Tab, Qt::ControlModifier}}) {
        baum().setFocus();
        QList<int> sprung;
        for (int i = 0; i < 3; ++i) {
            taste(key, mod);
            sprung << bereich();
        }
        EXPECT_EQ(sprung, (QList<int>{1, 2, 0}));
        taste(key == Qt::Key_F6 ? Qt::Key_F6 : Qt::Key_Backtab, key == Qt::Key_F6 ? Qt::ShiftModifier : Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(bereich(), 2);
    }
}

TEST_F(TastaturFenster, ReturnEscapeUndKontextmenueTaste)
{
    TFormMain& f = starten();
    const ZweiGipfel z = zweiGipfel();
    ASSERT_EQ(formular(), QStringLiteral("FrameGipfel"));

    // Return on a focused button presses it: "Weg" starts a new route.
    auto* knopfWeg = f.sichtbaresFormular()->findChild<QPushButton*>(QStringLiteral("ButtonWeg"));
    ASSERT_TRUE(knopfWeg);
    knopfWeg->setFocus();
    taste(Qt::Key_Return);
    ASSERT_EQ(formular(), QStringLiteral("FrameWege"));
    EXPECT_FALSE(baum().isEnabled());

    // Escape leaves the new route as "Verwerfen" does: the tree is free again.
    tippen(QStringLiteral("Nie gespeichert"));
    taste(Qt::Key_Escape);
    EXPECT_TRUE(baum().isEnabled());
    EXPECT_FALSE(f.hauptmenueGesperrt());
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from wege where weg='Nie gespeichert'")), 0);
    EXPECT_EQ(formular(), QStringLiteral("FrameGipfel"));

    // Return in an input presses the form's default button ("Speichern").
    auto* name = f.sichtbaresFormular()->findChild<QLineEdit*>();
    ASSERT_TRUE(name);
    name->setFocus();
    name->selectAll();
    tippen(QStringLiteral("Umbenannt"));
    taste(Qt::Key_Return);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from gipfel where id=:G and gipfel='Umbenannt'"), {{"G", z.erster}}), 1);

    // Escape leaves a new ascent as "Abbrechen" does.
    ASSERT_TRUE(baum().fctZumDatensatz(typ::Weg, z.weg));
    kontext(baum().ausgewaehlt(), eintrag::NeueBegehung);
    ASSERT_EQ(formular(), QStringLiteral("TFrameBegehung"));
    ASSERT_FALSE(baum().isEnabled());
    taste(Qt::Key_Escape);
    EXPECT_TRUE(baum().isEnabled());
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from begehungen where weg_id=:W"), {{"W", z.weg}}), 0);

    // Shift+F10 and the menu key open the selected node's (the route's) context menu.
    baum().setFocus();
    menueBeimOeffnen();
    taste(Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(zuletztGeoeffnet_->contains(QStringLiteral("NeueBegehung")));
    menueBeimOeffnen();
    QContextMenuEvent menueTaste(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    QApplication::sendEvent(&baum(), &menueTaste);
    EXPECT_TRUE(zuletztGeoeffnet_->contains(QStringLiteral("NeueBegehung")));
}

} // namespace

// While a new summit is being entered, nothing outside its form may hide it:
// the page/form switch and the quick search are off, the search dialog's hit
// leaves the tree alone; after the save they work again.
TEST_F(TastaturFenster, NeuerGipfelBleibtBisZumSpeichernImBild)
{
    TFormMain& f = starten();
    const ZweiGipfel z = zweiGipfel();
    TKnoten* gebiet = baum().fctKnotenFinden(typ::Gebiet, int(zahl(QStringLiteral("select gebiet_id from gipfel where id=:G"), {{"G", z.erster}})));
    ASSERT_TRUE(gebiet);
    kontext(gebiet, eintrag::NeuerGipfel);
    ASSERT_TRUE(f.hauptmenueGesperrt());
    ASSERT_EQ(formular(), QStringLiteral("FrameGipfel"));
    tippen(QStringLiteral("Dritter Turm"));
    auto* html = f.findChild<QPushButton*>(QStringLiteral("ButtonHTML"));
    auto* formularKnopf = f.findChild<QPushButton*>(QStringLiteral("ButtonFormular"));
    auto* suche = f.findChild<QLineEdit*>(QStringLiteral("Schnellsuche"));
    ASSERT_TRUE(html && formularKnopf && suche);
    for (QWidget* w : std::initializer_list<QWidget*>{html, formularKnopf, suche}) EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    auto* dlg = f.findChild<wk::suche::TDLG_Suche*>();
    ASSERT_TRUE(dlg);
    Q_EMIT dlg->zumGipfel(z.zweiter);
    EXPECT_EQ(formular(), QStringLiteral("FrameGipfel"));
    auto* form = qobject_cast<wk::formular::FormBasis*>(f.sichtbaresFormular());
    ASSERT_TRUE(form);
    EXPECT_EQ(qobject_cast<QLineEdit*>(form->bindung().feld(QStringLiteral("GIPFEL")))->text(), QStringLiteral("Dritter Turm"));
    EXPECT_TRUE(f.hauptmenueGesperrt());

    speichern();
    EXPECT_FALSE(f.hauptmenueGesperrt());
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from gipfel where gipfel='Dritter Turm'")), 1);
    for (QWidget* w : std::initializer_list<QWidget*>{html, formularKnopf, suche}) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
}

// A blanked name is refused by the form's own check whichever way the user
// leaves the form: a click on another node, a view switch, a main-menu
// command, a new record from the context menu, closing the window. The user
// stays, the edit stays, the row keeps its name.
TEST_F(TastaturFenster, VerweigertesSpeichernHaeltJedenWegAusDemFormularAuf)
{
    TFormMain& f = starten();
    const ZweiGipfel z = zweiGipfel();
    struct Fall {
        quint16 typ;
        int id;
        const char* formular;
        const char* spalte;
        const char* meldung;
        const char* sql;
        const char* name;
        const char* neu;   // the context menu's new child
    };
    const Fall faelle[] = {
        {typ::Gipfel, z.erster, "FrameGipfel", "GIPFEL", "Bitte gib einen Namen für den Gipfel ein.",
         "select gipfel from gipfel where id=:ID", "Erster Turm", eintrag::NeuerWeg},
        {typ::Weg, z.weg, "FrameWege", "WEG", "Bitte gib einen Namen für den Weg ein.", "select weg from wege where id=:ID",
         "Kante", eintrag::NeueBegehung},
    };
    enum class Weg { Klick, Ansicht, Menue, Neu, Schliessen };
    for (const Fall& fall : faelle) {
        for (const Weg weg : {Weg::Klick, Weg::Ansicht, Weg::Menue, Weg::Neu, Weg::Schliessen}) {
            SCOPED_TRACE(std::string(fall.formular) + " / " + std::to_string(int(weg)));
            ASSERT_TRUE(baum().fctZumDatensatz(fall.typ, fall.id));
            baum().TreeMainClick();
            ASSERT_EQ(formular(), QString::fromLatin1(fall.formular));
            auto* form = qobject_cast<wk::formular::FormBasis*>(f.sichtbaresFormular());
            ASSERT_TRUE(form);
            auto* name = qobject_cast<QLineEdit*>(form->bindung().feld(QString::fromLatin1(fall.spalte)));
            ASSERT_TRUE(name);
            name->setFocus();
            name->selectAll();
            QTest::keyClick(name, Qt::Key_Backspace);
            ASSERT_TRUE(form->geaendert());
            TKnoten* vorher = baum().ausgewaehlt();
            const qint64 wege = zahl(QStringLiteral("select count(*) from wege"));
            dialoge_->leeren();

            switch (weg) {
            case Weg::Ansicht:
                f.ButtonAnsicht20->click();
                EXPECT_EQ(baum().ansicht(), ansicht::Geografisch);
                EXPECT_TRUE(f.ButtonAnsicht10->isChecked());
                break;
            case Weg::Klick: {
                TKnoten* anderer = baum().fctKnotenFinden(typ::Gipfel, z.zweiter);
                ASSERT_TRUE(anderer);
                baum().scrollToItem(anderer);
                QTest::mouseClick(baum().viewport(), Qt::LeftButton, {}, baum().visualItemRect(anderer).center());
                break;
            }
            case Weg::Menue:
                // "Letzte Info anzeigen" would put the message pane in the form's place.
                f.aktion(wk::app::menue::LetzteInfoAnzeigen)->trigger();
                break;
            case Weg::Neu:
                kontext(vorher, fall.neu);
                EXPECT_TRUE(baum().isEnabled());
                EXPECT_FALSE(f.hauptmenueGesperrt());
                break;
            case Weg::Schliessen:
                EXPECT_FALSE(f.close());
                EXPECT_TRUE(f.isVisible());
                break;
            }
            EXPECT_EQ(dialoge_->texte(), QStringList{QString::fromUtf8(fall.meldung)});
            EXPECT_EQ(baum().ausgewaehlt(), vorher);
            EXPECT_EQ(formular(), QString::fromLatin1(fall.formular));
            EXPECT_TRUE(form->geaendert()) << "die Eingabe ging verloren";
            EXPECT_TRUE(name->text().isEmpty());
            EXPECT_EQ(dm_->fctSQLErsterWert(QString::fromLatin1(fall.sql), {{"ID", fall.id}}).toString(), QString::fromUtf8(fall.name));
            EXPECT_EQ(zahl(QStringLiteral("select count(*) from wege")), wege);
            form->verwerfen();
        }
    }
}

// The summit form puts the summit into a group: the tree moves its node by
// the save's notice and keeps it selected below the group.
TEST_F(TastaturFenster, GruppeImFormularVerschiebtDenKnoten)
{
    TFormMain& f = starten();
    const ZweiGipfel z = zweiGipfel();
    const int gebiet = int(zahl(QStringLiteral("select gebiet_id from gipfel where id=:G"), {{"G", z.erster}}));
    const int gruppe = wk::test::Katalog().gruppe(gebiet, QStringLiteral("Türme"));
    baum().pcdAnsichtAuffrischen();
    ASSERT_TRUE(baum().fctZumDatensatz(typ::Gipfel, z.erster));
    baum().TreeMainClick();
    ASSERT_EQ(formular(), QStringLiteral("FrameGipfel"));
    auto* form = f.findChild<wk::orte::TFrameGipfel*>();
    auto* liste = qobject_cast<QComboBox*>(form->bindung().feld(QStringLiteral("GRUPPE_ID")));
    ASSERT_TRUE(liste);
    const int i = liste->findData(gruppe);
    ASSERT_GE(i, 0);
    liste->setCurrentIndex(i);
    Q_EMIT liste->activated(i);
    ASSERT_TRUE(form->geaendert());
    speichern();
    EXPECT_EQ(zahl(QStringLiteral("select gruppe_id from gipfel where id=:G"), {{"G", z.erster}}), gruppe);
    TKnoten* k = baum().ausgewaehlt();
    ASSERT_TRUE(k);
    EXPECT_EQ(k->typ(), typ::Gipfel);
    EXPECT_EQ(k->id(), z.erster);
    ASSERT_TRUE(k->eltern());
    EXPECT_EQ(k->eltern()->typ(), typ::Gruppe);
    EXPECT_EQ(k->eltern()->id(), gruppe);
    EXPECT_EQ(baum().knotenMit([&](const TKnoten* n) { return n->typ() == typ::Gipfel && n->id() == z.erster; }).size(), 1);
    EXPECT_EQ(formular(), QStringLiteral("FrameGipfel"));
    EXPECT_EQ(form->id(), z.erster);
}

// A stop request from the system ends the program even while the shown form
// holds edits it refuses to keep: the close is not refused then.
TEST_F(TastaturFenster, StopSignalSchliesstTrotzVerweigertemSpeichern)
{
    TFormMain& f = starten();
    zweiGipfel();
    auto* form = qobject_cast<wk::formular::FormBasis*>(f.sichtbaresFormular());
    ASSERT_TRUE(form);
    auto* name = qobject_cast<QLineEdit*>(form->bindung().feld(QStringLiteral("GIPFEL")));
    ASSERT_TRUE(name);
    name->setFocus();
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Backspace);
    ASSERT_TRUE(form->geaendert());
    wk::app::beiSignalBeenden(&f);
    std::raise(SIGTERM);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.isVisible(); }, 30000));
}

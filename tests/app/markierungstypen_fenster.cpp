// Tag types and the name dictionary in the running main window: the form of
// a tag type saves and makes sub-types, the tree follows; the window
// "Markierungstags" with its tip, context menu and detail panel; the
// dictionary's editing link, the run "Spelling" with its preview, and the tip
// of the summit dictionary.
#include "programm_fixture.h"

#include "Katalog.h"
#include "app/FormTipp.h"
#include "app/Menue.h"
#include "config/Einstellungen.h"
#include "db/DM1.h"
#include "domain/wege/Woerterbuch.h"
#include "domain/wege/ui/DlgSpell.h"
#include "tags/Markierungen.h"
#include "tags/Markierungstypen.h"
#include "tags/ui/DlgNeuesTag.h"
#include "tags/ui/FormPopUpTags.h"
#include "tags/ui/FormTags.h"
#include "tags/ui/FrameMainTags.h"
#include "tags/ui/Symbolwahl.h"
#include "tags/ui/VerwendbarkeitListe.h"
#include "tree/Baum.h"
#include "views/Listen.h"
#include "views/ui/FormPopUpHTML.h"
#include "views/ui/HtmlBrowser.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <functional>

using wk::app::TFormMain;
using namespace wk::tree;
namespace menue = wk::app::menue;

namespace {

// Runs f on the next modal dialog of type D once it is open (the caller then
// opens it and blocks in its loop).
template <typename D> void beimDialog(std::function<void(D*)> f)
{
    // The timer is on the heap because the caller blocks in the dialog's own event loop once this
    // returns; every 5 ms it checks the active modal widget.
    auto* t = new QTimer;
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [t, f] {
        // qobject_cast yields null for any other modal widget, such as a message box, so the timer
        // keeps waiting until a D is on top.
        if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
            t->stop();
            // The timer is stopped and scheduled for deletion before f runs, so f runs only once
            // even when it spins events or opens further dialogs.
            t->deleteLater();
            f(d);
        }
    });
    t->start();
}

// Fixture for the tag types and the dictionary: one summit with the routes "AW" and "Kante", whose
// names the dictionary test renames.
class MarkierungstypenFenster : public wk::test::ProgrammTest {
protected:
    void SetUp() override
    {
        ProgrammTest::SetUp();
        htmlKopieren();
    }
    bool starten(bool tipps = false)
    {
        // With tipps the tip texts are copied into the test folder before the window starts; the
        // tests that expect a TFormTipp start this way.
        if (tipps) QFile::copy(QStringLiteral(WK_SOURCE_DIR "/resources/WKOInfoTexte.XML"), ordner_->datei(QStringLiteral("WKOInfoTexte.XML")));
        TFormMain& f = fensterMitModulen([this] {
            wk::test::Katalog k;
            k.ich();
            const int r = k.region(QStringLiteral("Typregion"), QStringLiteral("TRG"), k.land(QStringLiteral("TL")));
            gipfel_ = k.gipfel(k.gebiet(r, QStringLiteral("Typgebiet")), QStringLiteral("Typturm"));
            // The route name "AW" matches the dictionary entry saved in the spelling test, which
            // renames it to "Alter Talweg".
            weg_ = k.weg(gipfel_, QStringLiteral("AW"), 6);
            // "Kante" matches the second dictionary entry, so the spelling preview lists two rows.
            anderer_ = k.weg(gipfel_, QStringLiteral("Kante"), 5);
        });
        if (!f.FormCreate()) return false;
        f.show();
        return f.FormShow();
    }
    QAction* aktion(const char* name) { return fenster().aktion(QLatin1String(name)); }
    // Creates a tag type with only its title set and the usability list {7}, returning the new
    // type's id.
    int neuerTyp(const QString& titel)
    {
        wk::tags::MarkierungstypDaten t;
        t.titel = titel;
        return wk::tags::markierungstypAnlegen(t, {7});
    }

    int gipfel_ = 0, weg_ = 0, anderer_ = 0;
};

TEST_F(MarkierungstypenFenster, FormularSpeichertUndLegtUntertypenAn)
{
    ASSERT_TRUE(starten());
    TFormMain& f = fenster();
    TBaum& baum = module_->baum();
    const int id = neuerTyp(QStringLiteral("Projekte"));
    f.ButtonAnsicht60->click();
    ASSERT_EQ(baum.ansicht(), ansicht::Markierungen);
    // A null parent searches the top level of the tag view, where the new type must show up
    // without the tree being reopened.
    TKnoten* k = baum.fctKindFindenOhneOeffnen(nullptr, typ::Markierungstyp, id);
    ASSERT_TRUE(k);   // the tag view followed the new type
    baum.setCurrentItem(k);
    // The display mode is set to Formular before the click so that the click opens the type's
    // form.
    baum.pcdAnzeigemodus(Anzeigemodus::Formular);
    baum.TreeMainClick();
    auto* form = f.findChild<wk::tags::TFrameMainTAGs*>();
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->EdtTitel->text(), QStringLiteral("Projekte"));
    EXPECT_TRUE(form->BtnUntermarkierung->isEnabled());
    EXPECT_FALSE(form->EdtTitel->accessibleName().isEmpty());

    // Title, symbol and usability saved at once; the node shows them.
    form->EdtTitel->setText(QStringLiteral("Projekte 2026"));
    // setText does not emit textEdited, so the signal is sent by hand for the form to register the
    // change; activated is emitted after setzeSymbol for the same reason.
    Q_EMIT form->EdtTitel->textEdited(form->EdtTitel->text());
    form->Symbol->setzeSymbol(140);
    Q_EMIT form->Symbol->activated(form->Symbol->currentIndex());
    QListWidget* l = form->Verwendbarkeit->Liste;
    // The entry for summits is found by the node type stored in its UserRole data, not by its
    // position in the list.
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->data(Qt::UserRole).toInt() == typ::Gipfel) l->item(i)->setCheckState(Qt::Checked);
    ASSERT_TRUE(form->speichern());
    EXPECT_EQ(wk::tags::markierungstypLesen(id).titel, QStringLiteral("Projekte 2026"));
    EXPECT_EQ(wk::tags::markierungstypLesen(id).icon, 140);
    EXPECT_TRUE(wk::tags::fctVerwendbar(id, typ::Gipfel));
    // The node is looked up afresh, and its caption must carry the saved title.
    k = baum.fctKindFindenOhneOeffnen(nullptr, typ::Markierungstyp, id);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->text(0), QStringLiteral("Projekte 2026"));

    // "Untermarkierung": the dialog for this parent; the new sub-type is selected.
    beimDialog<wk::tags::TDLG_NeuesTAG>([](wk::tags::TDLG_NeuesTAG* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Neues SubTAG zu Projekte 2026"));
        EXPECT_FALSE(d->CmbParent->isVisible());
        // The blanks around the title are entered on purpose; the node must show the trimmed
        // "Sommer".
        d->EdtTitel->setText(QStringLiteral("  Sommer "));
        d->BtnSpeichern->click();
    });
    form->BtnUntermarkierung->click();
    TKnoten* neu = baum.ausgewaehlt();
    ASSERT_TRUE(neu);
    EXPECT_EQ(neu->typ(), typ::Markierungstyp);
    EXPECT_EQ(neu->text(0), QStringLiteral("Sommer"));
    ASSERT_TRUE(neu->eltern());
    EXPECT_EQ(neu->eltern()->id(), id);
    const int unter = neu->id();
    // The sub-type gets the standard symbol, not the 140 its parent was given.
    EXPECT_EQ(wk::tags::markierungstypLesen(unter).icon, wk::tags::StandardSymbol);
    // No sub-type below a sub-type, in the form and the context menu.
    EXPECT_FALSE(form->BtnUntermarkierung->isEnabled());
    QMenu m;
    baum.kontextmenueFuellen(m, neu);
    EXPECT_TRUE(m.findChild<QAction*>(QStringLiteral("NeuerMarkierungstyp")));
    EXPECT_FALSE(m.findChild<QAction*>(QStringLiteral("NeuerUntertyp")));

    // Deleting the type with the form's button: the node goes.
    baum.setCurrentItem(baum.fctKindFindenOhneOeffnen(nullptr, typ::Markierungstyp, id));
    baum.TreeMainClick();
    // true confirms the deletion; afterwards neither the type nor its sub-type may remain in the
    // tags table.
    dialoge_->antworten = {true};
    form->BtnTyp->click();
    EXPECT_FALSE(baum.fctKindFindenOhneOeffnen(nullptr, typ::Markierungstyp, id));
    EXPECT_EQ(wk::db::dm1().fctSQLZahl(QStringLiteral("select count(*) from tags where id in (:A, :B)"), {{"A", id}, {"B", unter}}), 0);

    // A built-in type stays.
    baum.setCurrentItem(
        baum.fctKindFindenOhneOeffnen(nullptr, typ::Markierungstyp, wk::tags::markierungstyp::Vorsteigen));
    baum.TreeMainClick();
    ASSERT_TRUE(form->isVisible());
    // The answers are cleared so that the next message text comes from the refusal and not from a
    // leftover answer.
    dialoge_->leeren();
    form->BtnTyp->click();
    EXPECT_TRUE(dialoge_->letzterText().startsWith(QStringLiteral("Dieser Typ gehört zu den Grunddaten des Programms.")));
    EXPECT_TRUE(baum.fctKindFindenOhneOeffnen(nullptr, typ::Markierungstyp, wk::tags::markierungstyp::Vorsteigen));

    // A route filter by a type is lifted when the type goes.
    const int gefiltert = neuerTyp(QStringLiteral("Filtertyp"));
    wk::tags::fctMarkierungSetzen(gefiltert, typ::Weg, weg_);
    // aboutToShow fills the filter menus; the entry for the new type is then found by the
    // objectName "MenueTAG_" followed by its id.
    Q_EMIT f.menue(QLatin1String(menue::MenueAnsicht))->aboutToShow();
    auto* eintrag = f.menue(QLatin1String(menue::MenueFilterMarkierungenWege))->findChild<QAction*>(QStringLiteral("MenueTAG_%1").arg(gefiltert));
    ASSERT_TRUE(eintrag);
    eintrag->trigger();
    ASSERT_TRUE(baum.filter().aktiv);
    dialoge_->antworten = {true};
    // true confirms the deletion, which must also lift the route filter that depends on the type.
    ASSERT_TRUE(wk::tags::markierungstypLoeschen(gefiltert));
    EXPECT_FALSE(baum.filter().aktiv);
}

TEST_F(MarkierungstypenFenster, FensterMarkierungstagsMitTippUndDetails)
{
    ASSERT_TRUE(starten(true));
    TFormMain& f = fenster();
    const int id = neuerTyp(QStringLiteral("Projekte"));
    ASSERT_TRUE(aktion(menue::FensterMarkierungen)->isEnabled());
    bool tipp = false;
    // Opening the window for the first time shows the tip on tags, which the handler reads and
    // confirms.
    beimDialog<wk::app::TFormTipp>([&tipp](wk::app::TFormTipp* t) {
        tipp = t->RichEdit->toPlainText().contains(QStringLiteral("Markierungen"));
        t->ButtonOK->click();
    });
    aktion(menue::FensterMarkierungen)->trigger();
    EXPECT_TRUE(tipp);
    auto* w = f.findChild<wk::tags::TForm_Tags*>();
    ASSERT_TRUE(w);

    // "Datei" > "Neu" > "Markierungstyp": to the tag view, the dialog with a
    // free parent list, the new type selected there and listed in the window.
    beimDialog<wk::tags::TDLG_NeuesTAG>([](wk::tags::TDLG_NeuesTAG* d) {
        // Opened from the main menu, the dialog has no parent preset and offers the free choice.
        EXPECT_EQ(d->CmbParent->currentText(), QStringLiteral("keine Zuordnung"));
        d->EdtTitel->setText(QStringLiteral("Klettersteige"));
        d->BtnSpeichern->click();
    });
    ASSERT_TRUE(aktion(menue::NeuMarkierungstyp)->isEnabled());
    aktion(menue::NeuMarkierungstyp)->trigger();
    TBaum& baum = module_->baum();
    EXPECT_EQ(baum.ansicht(), ansicht::Markierungen);
    ASSERT_TRUE(baum.ausgewaehlt());
    EXPECT_EQ(baum.ausgewaehlt()->text(0), QStringLiteral("Klettersteige"));
    bool gelistet = false;
    for (int i = 0; i < w->TreeTags->topLevelItemCount(); ++i) gelistet |= w->TreeTags->topLevelItem(i)->text(0) == QStringLiteral("Klettersteige");
    EXPECT_TRUE(gelistet);
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Markierungstags"));

    // The top-level item of the type is found by its id in TagSchluesselRolle, not by its title.
    QTreeWidgetItem* projekte = nullptr;
    for (int i = 0; i < w->TreeTags->topLevelItemCount(); ++i)
        if (w->TreeTags->topLevelItem(i)->data(0, wk::tags::TagSchluesselRolle).toInt() == id) projekte = w->TreeTags->topLevelItem(i);
    ASSERT_TRUE(projekte);
    w->TreeTags->setCurrentItem(projekte);

    // "Neues SubTag" opens the dialog for the node; the window lists the new type.
    beimDialog<wk::tags::TDLG_NeuesTAG>([](wk::tags::TDLG_NeuesTAG* d) {
        d->EdtTitel->setText(QStringLiteral("Winter"));
        // The sub-type is made usable for every node type before it is saved.
        d->Verwendbarkeit->alleSetzen(true);
        d->BtnSpeichern->click();
    });
    {
        QMenu m;
        w->kontextmenueFuellen(m);
        QAction* sub = m.findChild<QAction*>(QStringLiteral("NeuesSubTag"));
        ASSERT_TRUE(sub);
        EXPECT_TRUE(sub->isVisible());
        sub->trigger();
    }
    // The parent is searched again by its key, and it must now have exactly the one child
    // "Winter".
    QTreeWidgetItem* projekteNeu = nullptr;
    for (int i = 0; i < w->TreeTags->topLevelItemCount(); ++i)
        if (w->TreeTags->topLevelItem(i)->data(0, wk::tags::TagSchluesselRolle).toInt() == id) projekteNeu = w->TreeTags->topLevelItem(i);
    ASSERT_TRUE(projekteNeu);
    ASSERT_EQ(projekteNeu->childCount(), 1);
    EXPECT_EQ(projekteNeu->child(0)->text(0), QStringLiteral("Winter"));
    w->TreeTags->setCurrentItem(projekteNeu->child(0));
    {
        QMenu m;
        w->kontextmenueFuellen(m);
        // On the second level the entry for a new sub-type is still in the menu but hidden.
        EXPECT_FALSE(m.findChild<QAction*>(QStringLiteral("NeuesSubTag"))->isVisible());
    }

    // "Bearbeiten": the panel; "Speichern" writes and closes it.
    w->TreeTags->setCurrentItem(projekteNeu);
    // Opening the panel for the id; its title names the type, and saving must write title and
    // symbol and close it.
    w->bearbeiten(id);
    ASSERT_TRUE(w->panelOffen());
    EXPECT_EQ(w->Panel->title(), QStringLiteral("TAG: Projekte"));
    w->EdtTitel->setText(QStringLiteral("Vorhaben"));
    w->Symbol->setzeSymbol(150);
    w->BtnSpeichern->click();
    EXPECT_FALSE(w->panelOffen());
    EXPECT_EQ(wk::tags::markierungstypLesen(id).titel, QStringLiteral("Vorhaben"));
    EXPECT_EQ(wk::tags::markierungstypLesen(id).icon, 150);
    bool gefunden = false;
    for (int i = 0; i < w->TreeTags->topLevelItemCount(); ++i) gefunden |= w->TreeTags->topLevelItem(i)->text(0) == QStringLiteral("Vorhaben");
    EXPECT_TRUE(gefunden);
    w->close();
    // Closing the window stores a width under the name "Form_Tags".
    EXPECT_FALSE(wk::einstellung::FensterBreite.leer(QStringLiteral("Form_Tags")));
}

TEST_F(MarkierungstypenFenster, WoerterbuchBearbeitenUndSpelling)
{
    ASSERT_TRUE(starten(true));
    TFormMain& f = fenster();
    // A dictionary entry from "AW" to "Alter Weg" is saved first; only a positive id counts as
    // success.
    const int eintrag = wk::woerterbuch::eintragSpeichern(true, 0, QStringLiteral("AW"), QStringLiteral("Alter Weg"));
    ASSERT_GT(eintrag, 0);

    // The route list offers editing; the dialog saves and the list shows it.
    ASSERT_TRUE(aktion(menue::WoerterbuchWege)->isEnabled());
    aktion(menue::WoerterbuchWege)->trigger();
    auto* liste = f.findChild<wk::views::TFormPopUpHTML*>();
    ASSERT_TRUE(liste);
    EXPECT_EQ(liste->modus(), wk::views::modus::SpellWege);
    beimDialog<wk::woerterbuch::TDLG_Spell>([](wk::woerterbuch::TDLG_Spell* d) {
        EXPECT_EQ(d->EditAlt->text(), QStringLiteral("AW"));
        d->EditNeu->setText(QStringLiteral("Alter Talweg"));
        d->BtnSpeichern->click();
    });
    // An EDIT@ link with the entry's id opens the dialog filled with that entry; the list must
    // show the changed text afterwards.
    liste->linkFolgen(QUrl(QStringLiteral("EDIT@%1").arg(eintrag)));
    EXPECT_EQ(wk::woerterbuch::eintragLesen(true, eintrag).neu, QStringLiteral("Alter Talweg"));
    EXPECT_TRUE(liste->browser()->toPlainText().contains(QStringLiteral("Alter Talweg")));
    // "Neuer Eintrag" starts an empty one.
    beimDialog<wk::woerterbuch::TDLG_Spell>([](wk::woerterbuch::TDLG_Spell* d) {
        EXPECT_TRUE(d->einfuegen());
        EXPECT_TRUE(d->EditAlt->text().isEmpty());
        d->EditAlt->setText(QStringLiteral("Kante"));
        d->EditNeu->setText(QStringLiteral("Talkante"));
        d->BtnSpeichern->click();
    });
    // A NEU@0 link opens the dialog in insert mode with empty fields.
    liste->linkFolgen(QUrl(QStringLiteral("NEU@0")));
    EXPECT_TRUE(liste->browser()->toPlainText().contains(QStringLiteral("Talkante")));

    // "Spelling": the preview names the route; after "Jetzt speichern?" it is renamed.
    bool vorschau = false;
    beimDialog<wk::woerterbuch::TDLG_Spelling>([&vorschau](wk::woerterbuch::TDLG_Spelling* d) {
        // The preview must hold exactly the two routes, the first row carrying the new name "Alter
        // Talweg" in its third column.
        vorschau = d->Liste->topLevelItemCount() == 2 && d->Liste->topLevelItem(0)->text(2) == QStringLiteral("Alter Talweg");
        d->BtnAusfuehren->click();
    });
    // The answer true confirms "Jetzt speichern?" after the dialog runs.
    dialoge_->antworten = {true};
    ASSERT_TRUE(aktion(menue::Spelling)->isEnabled());
    aktion(menue::Spelling)->trigger();
    EXPECT_TRUE(vorschau);
    EXPECT_EQ(wk::db::dm1().fctSQLErsterWert(QStringLiteral("select weg from wege where id=:ID"), {{"ID", weg_}}).toString(),
              QStringLiteral("Alter Talweg"));
    EXPECT_TRUE(f.meldungSichtbar());

    // The summit dictionary comes with its tip.
    bool tipp = false;
    // The tip for the summit dictionary appears when that list is opened, and the same list window
    // then switches to SpellGipfel mode.
    beimDialog<wk::app::TFormTipp>([&tipp](wk::app::TFormTipp* t) {
        tipp = t->RichEdit->toPlainText().contains(QStringLiteral("Wörterbuch Gipfel"));
        t->ButtonOK->click();
    });
    aktion(menue::WoerterbuchGipfel)->trigger();
    EXPECT_TRUE(tipp);
    EXPECT_EQ(liste->modus(), wk::views::modus::SpellGipfel);
}

} // namespace

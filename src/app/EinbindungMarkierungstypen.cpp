/*
 * Wires tag types and the name dictionary into the main window through one Markierungstypen
 * object, which markierungstypenEinbinden creates as a child of the form and sets up once.
 * einrichten builds the tag-type frame, hands its dataset to the tree, and connects the tree's
 * form requests, the tag view's context menu, the menu command and the tags window so that each
 * way of creating a type ends in neuerTyp. neuerTyp runs the new-tag dialog, and zeigen then
 * selects the new node in the tag view. The list window's dictionary links go to woerterbuchLink,
 * which opens the entry dialog or runs spelling for one entry.
 */
#include "app/EinbindungMarkierungstypen.h"

#include "app/FormMain.h"
#include "app/FormTipp.h"
#include "app/Menue.h"
#include "config/Dialoge.h"
#include "db/Datensatz.h"
#include "db/Fb.h"
#include "domain/wege/Woerterbuch.h"
#include "domain/wege/ui/DlgSpell.h"
#include "tags/Markierungstypen.h"
#include "tags/ui/DlgNeuesTag.h"
#include "tags/ui/FormTags.h"
#include "tags/ui/FrameMainTags.h"
#include "tree/Baum.h"
#include "tree/Symbole.h"
#include "views/Listen.h"
#include "views/ui/FormPopUpHTML.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

namespace wk::app {

using wk::tree::TBaum;
using wk::tree::TKnoten;
namespace typ = wk::tree::typ;
namespace ansicht = wk::tree::ansicht;

namespace {

// As a QObject child of the form it is destroyed with the form, and Qt drops every connection that
// uses it as context, so the lambdas capturing this are not called after that.
class Markierungstypen : public QObject {
public:
    Markierungstypen(TFormMain& f, TBaum& b) : QObject(&f), f_(f), b_(b) {}
    void einrichten();

private:
    void neuerTyp(int parentId);
    void zeigen(int tagId);
    void spelling(int eintragId);
    bool woerterbuchLink(bool wege, const QString& ziel);

    TFormMain& f_;
    TBaum& b_;
    // Set only in einrichten; neuerTyp and zeigen read it, so they may run only after einrichten.
    wk::tags::TFrameMainTAGs* frame_ = nullptr;
    wk::tags::TForm_Tags* fenster_ = nullptr;
    // Stays null when the form has no list window; the link handlers are then never installed.
    wk::views::TFormPopUpHTML* liste_ = nullptr;
};

void Markierungstypen::einrichten()
{
    // The form of a tag type; its dataset is posted with the others on a tree click.
    auto ds = wk::tags::setTagAnlegen();
    frame_ = new wk::tags::TFrameMainTAGs(*ds);
    // The dataset leaves the unique pointer and gets the frame as its Qt parent, so it is deleted
    // with the frame it was passed to by reference.
    ds.release()->setParent(frame_);
    b_.weitererDatensatz(&frame_->datensatz());
    f_.formularHinzufuegen(frame_);
    connect(&b_, &TBaum::formularAnzeigen, this, [this](wk::tree::Formular formular, int id, TKnoten*) {
        if (formular != wk::tree::Formular::Markierungstyp) return;
        // When the frame cannot show the type, all forms are hidden rather than leaving the frame
        // with old contents.
        if (frame_->pcdMarkierungstypZeigen(id))
            f_.formularZeigen(frame_);
        else
            f_.pcdFormulareVerbergen();
    });
    connect(frame_, &wk::tags::TFrameMainTAGs::neuerUntertyp, this, [this](int parent) { neuerTyp(parent); });
    connect(frame_, &wk::tags::TFrameMainTAGs::typGeloescht, this, [this](int) {
        // After a deletion the click is run again for whatever node is now current, so the right
        // half matches the tree.
        b_.TreeMainClick();
        b_.setFocus();
    });

    // The tag view's context menu.
    b_.beimKontextmenue([this](QMenu& m, TKnoten* k, int ansichtCode) {
        if (ansichtCode != ansicht::Markierungen) return;
        m.addSeparator();
        QAction* neu = m.addAction(wk::tree::symbol(wk::tree::slot::Markierung), QStringLiteral("Neuer Markierungstyp"));
        neu->setObjectName(QStringLiteral("NeuerMarkierungstyp"));
        connect(neu, &QAction::triggered, this, [this] { neuerTyp(0); });
        // Sub-types exist on one level only.
        if (k && k->typ() == typ::Markierungstyp && !k->eltern()) {
            // The id is copied into the action's lambda, so the lambda holds no node pointer.
            const int id = k->id();
            QAction* unter = m.addAction(QStringLiteral("Neuer Untertyp"));
            unter->setObjectName(QStringLiteral("NeuerUntertyp"));
            connect(unter, &QAction::triggered, this, [this, id] { neuerTyp(id); });
        }
    });
    f_.verbinden(QLatin1String(menue::NeuMarkierungstyp), [this] { neuerTyp(0); });

    // The window "Markierungstags".
    fenster_ = new wk::tags::TForm_Tags(&f_);
    connect(fenster_, &wk::tags::TForm_Tags::neuerTyp, this, [this](int parent) { neuerTyp(parent); });
    f_.verbinden(QLatin1String(menue::FensterMarkierungen), [this] {
        fenster_->show();
        fenster_->raise();
        fenster_->activateWindow();
        fctTippZeigen(f_, 1007);
    });

    // The dictionary: editing and running entries from its lists.
    liste_ = f_.findChild<wk::views::TFormPopUpHTML*>();
    if (liste_) {
        // Both modes use one handler; the flag tells it whether the list is the route list (true)
        // or the summit list (false).
        liste_->setzeLinkBehandlung(wk::views::modus::SpellWege, [this](const QString& z) { return woerterbuchLink(true, z); });
        liste_->setzeLinkBehandlung(wk::views::modus::SpellGipfel, [this](const QString& z) { return woerterbuchLink(false, z); });
    }
    if (QAction* a = f_.aktion(QLatin1String(menue::WoerterbuchGipfel)))
        connect(a, &QAction::triggered, this, [this] { fctTippZeigen(f_, 1011); });
    f_.verbinden(QLatin1String(menue::Spelling), [this] { spelling(0); });
}

void Markierungstypen::neuerTyp(int parentId)
{
    // A new top-level type is shown where it lands: in the tag view.
    if (parentId == 0 && b_.ansicht() != ansicht::Markierungen) {
        f_.setzeAnsicht(ansicht::Markierungen);
        b_.pcdAnsichtKnopf(ansicht::Markierungen);
    }
    wk::tags::TDLG_NeuesTAG dlg(parentId, &f_);
    // A cancelled dialog or a non-positive new id ends here without changing the selection.
    if (dlg.exec() != QDialog::Accepted || dlg.neueId() <= 0) return;
    zeigen(dlg.neueId());
}

// Looks for tagId among the top-level nodes without opening any; if it is not there, the type's
// parent is read and searched instead. Example: tagId 12 with parent 5 is not top-level, so node 5
// is marked, expanded, and 12 is looked up below it. A parent of 0 or a parent node that is not
// found leaves the selection unchanged.
void Markierungstypen::zeigen(int tagId)
{
    if (b_.ansicht() != ansicht::Markierungen) return;
    TKnoten* k = b_.fctKindFindenOhneOeffnen(nullptr, typ::Markierungstyp, tagId);
    if (!k) {
        // A sub-type: below its parent, opened.
        const int parent = wk::tags::markierungstypLesen(tagId).parent;
        if (TKnoten* p = parent > 0 ? b_.fctKindFindenOhneOeffnen(nullptr, typ::Markierungstyp, parent) : nullptr) {
            // Marked as having children before expanding, so the expansion treats it as a node
            // with children even if it had none when it was built.
            p->setzeHatKinder(true);
            b_.expandieren(p);
            k = b_.fctKindFindenOhneOeffnen(p, typ::Markierungstyp, tagId);
        }
    }
    if (!k) return;
    b_.setCurrentItem(k);
    b_.TreeMainClick();
    // TreeMainClick may have hidden every form, so focus moves to the title only when the frame is
    // on screen.
    if (frame_->isVisible()) frame_->EdtTitel->setFocus();
}

// The menu passes 0, a "DO@" link passes one entry's id. The preview comes first; a database error
// or an empty preview ends with a message, and only what the user picks in the dialog is applied.
void Markierungstypen::spelling(int eintragId)
{
    QVector<wk::woerterbuch::Umbenennung> liste;
    try {
        liste = wk::woerterbuch::spellingVorschau(eintragId);
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
        return;
    }
    if (liste.isEmpty()) {
        wk::dialoge().info(QStringLiteral("Es wurden keine Wege geändert."));
        return;
    }
    wk::woerterbuch::TDLG_Spelling dlg(liste, &f_);
    if (dlg.exec() != QDialog::Accepted) return;
    try {
        wk::woerterbuch::pcdSpelling(dlg.auswahl());
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
    }
}

// Returns true when the link was handled here, false to leave it to the list window. Example:
// "EDIT@42" gives id 42 and opens the dialog for entry 42; "NEU@" opens it with id 0; "DO@7" in
// the route list runs spelling(7); "DO@7" in the summit list, or any other link, returns false.
bool Markierungstypen::woerterbuchLink(bool wege, const QString& ziel)
{
    const auto schluessel = [&ziel](const QString& praefix) {
        // A missing prefix or text that is not a number both give 0, which the callers treat as no
        // id.
        return ziel.startsWith(praefix) ? ziel.mid(praefix.size()).toInt() : 0;
    };
    const int id = schluessel(QStringLiteral("EDIT@"));
    if (id > 0 || ziel.startsWith(QLatin1String("NEU@"))) {
        wk::woerterbuch::TDLG_Spell dlg(wege, id, liste_);
        dlg.exec();
        // The list is read again only if the dialog changed something.
        if (dlg.hatGeaendert()) liste_->pcdWoerterbuch(wege);
        return true;
    }
    if (const int id = schluessel(QStringLiteral("DO@")); wege && id > 0) {
        spelling(id);
        liste_->pcdWoerterbuch(wege);
        return true;
    }
    return false;
}

} // namespace

// The object has the form as its parent, so it needs no other owner.
void markierungstypenEinbinden(TFormMain& f, TBaum& baum)
{
    (new Markierungstypen(f, baum))->einrichten();
}

} // namespace wk::app

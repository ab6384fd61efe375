/*
 * Sets up tags, filters, bookmarks and the quick search through one Markierungen object, owned by
 * the main window and set up once by markierungenEinbinden. It holds the tag chooser, the tag
 * assignment form, the search state and the name of the active grade, tag or user-independent
 * filter, which the menus read to check their items. The grade, tag and bookmark submenus are
 * rebuilt each time their parent menu opens. The assignment form keeps its node's parent as a path
 * of types and ids, so that the parent can be found again after a deletion.
 */
#include "app/EinbindungMarkierungen.h"

#include "app/FormMain.h"
#include "config/Aktionstext.h"
#include "app/HilfeFenster.h"
#include "app/Menue.h"
#include "config/Dialoge.h"
#include "config/Einstellungen.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"
#include "db/Datensatz.h"
#include "domain/grade/GradPruefung.h"
#include "domain/grade/ui/GradFilterMenue.h"
#include "tags/Lesezeichen.h"
#include "tags/Markierungen.h"
#include "tags/ui/Baummenue.h"
#include "tags/ui/FormPopUpTags.h"
#include "tags/ui/FrameTags.h"
#include "tags/ui/TagAnsicht.h"
#include "tree/Baum.h"
#include "tree/Filter.h"
#include "tree/Lesezeichen.h"
#include "tree/Schnellsuche.h"
#include "tree/Symbole.h"
#include "views/ui/FormPopUpHTML.h"

#include <QAction>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

namespace wk::app {

using wk::tree::FilterArt;
using wk::tree::TBaum;
using wk::tree::TKnoten;
namespace typ = wk::tree::typ;

namespace {

const QString HilfeSchnellsuche = QStringLiteral("hilfe_syntax_schnellsuche.htm");
const QString HilfeSchnellsucheTitel = QStringLiteral("Hilfe zur Schnellsuche");
const QLatin1String PraefixTag("MenueTAG_");
const QLatin1String PraefixLesezeichen("LZ_");

// A node found again after its level was read anew: the path of types and keys from the top.
using Pfad = QVector<std::pair<quint16, int>>;
// Each prepend puts an ancestor before its descendant, so the path runs from the top; for node 9
// under 5 under 2 it is {(t2,2),(t5,5),(t9,9)}, with each t being that node's type.
Pfad pfadVon(const TKnoten* k)
{
    Pfad p;
    for (; k; k = k->eltern()) p.prepend({k->typ(), k->id()});
    return p;
}
TKnoten* knotenAuf(TBaum& b, const Pfad& p)
{
    // Starting from nullptr, the first step searches the top level; any missing step, and also an
    // empty path, gives nullptr.
    TKnoten* k = nullptr;
    for (const auto& [t, id] : p) {
        k = b.fctKindFindenOhneOeffnen(k, t, id);
        if (!k) return nullptr;
    }
    return k;
}

// Everything this wiring keeps for the run.
class Markierungen : public QObject {
public:
    // The main window is the parent, so the object is destroyed with it.
    Markierungen(TFormMain& f, TBaum& b) : QObject(&f), f_(f), b_(b) {}

    void einrichten();

private:
    void filterSetzen(FilterArt art, const QString& schluessel = {}, int symbol = 0);
    void filterAufheben(bool zurAuswahl);
    void ansichtMenueOeffnen();
    void tagFilterMenueAufbauen();
    void gradFilterMenueAufbauen();
    void lesezeichenMenueAufbauen();
    void formularAnzeigen(wk::tree::Formular formular, int id, TKnoten* k);
    bool eventFilter(QObject* o, QEvent* e) override;

    TFormMain& f_;
    TBaum& b_;
    // Compared by address only: the field still sends events while the main
    // window is torn down, and by then the window's members are gone.
    QPointer<QLineEdit> schnellsuche_;
    wk::tags::TForm_PopUpTAGS* auswahl_ = nullptr;
    wk::tags::TFrameTAGS* frame_ = nullptr;
    wk::tree::TSchnellsuche suche_;
    QString filterName_;     // the checked item of the grade or tag submenu
    Pfad zuordnungOben_;     // parent of the assignment shown in the form
};

void Markierungen::einrichten()
{
    wk::tags::tagAnsichtEinrichten(b_);
    wk::tags::tagAblageEinrichten(b_);

    // The chooser and the context menus.
    auswahl_ = new wk::tags::TForm_PopUpTAGS(b_, &f_);
    auswahl_->setzeLetztenTag(int(wk::einstellung::LetzteMarkierteTag.lesen()));
    connect(auswahl_, &wk::tags::TForm_PopUpTAGS::tagGewaehlt, this, [](int id) { wk::einstellung::LetzteMarkierteTag.setzen(id); });
    wk::tags::baumMenueEinrichten(b_, *auswahl_);

    // The assignment form; its dataset is posted with the others on a tree click.
    auto ds = wk::tags::setTagsAnlegen();
    // The form works on the dataset; ownership passes from the unique pointer to the frame as the
    // dataset's Qt parent.
    frame_ = new wk::tags::TFrameTAGS(*ds);
    ds.release()->setParent(frame_);
    b_.weitererDatensatz(&frame_->datensatz());
    f_.formularHinzufuegen(frame_);
    connect(&b_, &TBaum::formularAnzeigen, this,
            [this](wk::tree::Formular formular, int id, TKnoten* k) { formularAnzeigen(formular, id, k); });
    connect(frame_, &wk::tags::TFrameTAGS::dokumentZeigen, this, [this](const QString& datei) {
        if (auto* liste = f_.findChild<wk::views::TFormPopUpHTML*>()) liste->pcdDokument(datei);
    });
    connect(frame_, &wk::tags::TFrameTAGS::geloescht, this, [this](int) {
        // The node has gone with the notice; its parent is shown.
        if (TKnoten* oben = knotenAuf(b_, zuordnungOben_)) b_.setCurrentItem(oben);
        b_.TreeMainClick();
        b_.setFocus();
    });

    // "Ansicht": filters.
    if (QMenu* ansicht = f_.menue(QLatin1String(menue::MenueAnsicht)))
        connect(ansicht, &QMenu::aboutToShow, this, [this] { ansichtMenueOeffnen(); });
    // "Gipfelliste" reads its file first (app/EinbindungReporte).
    const std::pair<const char*, FilterArt> filter[] = {
        {menue::FilterBestiegeneGipfel, FilterArt::BestiegeneGipfel}, {menue::FilterUnbestiegeneGipfel, FilterArt::UnbestiegeneGipfel},
        {menue::FilterWegeStdF, FilterArt::WegeStdF},
        {menue::FilterWegeKKF, FilterArt::WegeKKF},                   {menue::FilterKommentare3, FilterArt::Kommentare3},
        {menue::FilterKommentareAb2, FilterArt::KommentareAb2},       {menue::FilterSonnig, FilterArt::Sonnig},
        {menue::FilterSchattig, FilterArt::Schattig},                 {menue::FilterSaecke, FilterArt::Saecke}};
    // Each plain filter command sets its filter through filterSetzen, which clears filterName_, so
    // none of them leaves an item checked.
    for (const auto& [name, art] : filter) {
        const FilterArt a = art;
        f_.verbinden(QLatin1String(name), [this, a] { filterSetzen(a); });
    }
    // The user-independent filter is the only checkable command here; after each choice its check
    // is recomputed from whether a filter is active and whether its name matches.
    if (QAction* x = f_.verbinden(QLatin1String(menue::FilterWegeNutzerunabhaengig), [this] {
            QAction* a = f_.aktion(menue::FilterWegeNutzerunabhaengig);
            // Checked: the second choice lifts it again.
            if (b_.filter().aktiv && filterName_ == QLatin1String(menue::FilterWegeNutzerunabhaengig)) {
                filterAufheben(false);
            } else {
                filterSetzen(FilterArt::WegeNutzerunabhaengig);
                // The name is set after filterSetzen because filterSetzen clears it.
                filterName_ = QLatin1String(menue::FilterWegeNutzerunabhaengig);
            }
            a->setChecked(b_.filter().aktiv && filterName_ == QLatin1String(menue::FilterWegeNutzerunabhaengig));
        }))
        x->setCheckable(true);
    f_.verbinden(QLatin1String(menue::FilterAufheben), [this] { filterAufheben(true); });
    // A route filter by a tag type that was deleted would show nothing: lifted.
    connect(&wk::db::Aenderungen::instanz(), &wk::db::Aenderungen::geaendert, this, [this](const wk::db::Aenderung& a) {
        // Only changes to tag types matter, and only while a tag route filter is active; the tag
        // id follows the prefix, so "MenueTAG_12" gives 12.
        if (!a.betrifft(wk::db::Satzart::Markierungstyp) || !b_.filter().aktiv || !filterName_.startsWith(PraefixTag))
            return;
        try {
            // A returned type id of 0 is taken to mean the type is gone; a database error leaves
            // the filter as it is.
            if (wk::tags::markierungstypVon(filterName_.mid(PraefixTag.size()).toInt()).id == 0) filterAufheben(false);
        } catch (const wk::db::DbFehler&) {
        }
    });
    // The lift entry starts disabled.
    f_.eintragFreigeben(QLatin1String(menue::FilterAufheben), false);
    connect(&b_, &TBaum::ansichtGewechselt, this, [this](int) {
        // Changing the view forgets the filter name, its check and the search position.
        filterName_.clear();
        f_.aktion(menue::FilterWegeNutzerunabhaengig)->setChecked(false);
        suche_.zuruecksetzen();
    });

    // "Extras": bookmarks.
    if (QMenu* extras = f_.menue(QLatin1String(menue::MenueExtras)))
        connect(extras, &QMenu::aboutToShow, this, [this] { lesezeichenMenueAufbauen(); });
    if (QMenu* lz = f_.menue(QLatin1String(menue::MenueLesezeichen))) lz->setToolTipsVisible(true);
    f_.verbinden(QLatin1String(menue::LesezeichenZufuegen), [this] { wk::tags::pcdLesezeichenZufuegen(b_, b_.ausgewaehlt()); });

    // Tag maintenance.
    f_.verbinden(QLatin1String(menue::AlleMarkierungenEntfernen), [this] {
        // The view goes back to geographic unless the removal reports that nothing happened.
        if (wk::tags::pcdAlleMarkierungenEntfernen() != wk::tags::Ausgang::Nichts)
            b_.pcdAnsichtKnopf(wk::tree::ansicht::Geografisch);
    });
    f_.verbinden(QLatin1String(menue::FehlendenGradMarkieren), [] { wk::tags::pcdFehlendenGradMarkieren(); });
    f_.verbinden(QLatin1String(menue::UnplausibleEinstufung), [] {
        // Only when the check reports success is a batch change of tags announced to listeners.
        if (!wk::pcdUnplausibleEinstufung(wk::db::dm1().verbindung(), wk::db::Sitzung::nutzerId)) return;
        wk::db::Aenderung a;
        a.art = wk::db::Satzart::Markierung;
        a.vorgang = wk::db::Vorgang::Stapel;
        a.arten = {wk::db::Satzart::Markierung};
        wk::db::Aenderungen::instanz().melden(a);
    });
    f_.verbinden(QLatin1String(menue::MarkierungNutzerunabhaengigUebertragen), [] { wk::tags::pcdNutzerunabhaengigUebertragen(); });

    // Quick search above the tree.
    f_.Schnellsuche->setToolTip(QStringLiteral("Schnellsuche nach Gipfel oder Wegnamen"));
    f_.Schnellsuche->setAccessibleName(QStringLiteral("Schnellsuche"));
    f_.ButtonSchnellsuche->setToolTip(QStringLiteral("Schnellsuche nach Gipfel- oder Wegnamen"));
    f_.ButtonSchnellsuche->setAccessibleName(QStringLiteral("Schnellsuche starten"));
    // Kept in a QPointer and compared in eventFilter.
    schnellsuche_ = f_.Schnellsuche;
    f_.Schnellsuche->installEventFilter(this);
    // Editing the text restarts the search and clears the result label.
    connect(f_.Schnellsuche, &QLineEdit::textChanged, this, [this] {
        suche_.zuruecksetzen();
        f_.LabelErgebnis->clear();
    });
    connect(&f_, &TFormMain::schnellsucheAusgeloest, this, [this](const QString& text) {
        // Each trigger goes on from the search's kept position until it is reset; an empty result
        // leaves the label as it was.
        const QString ergebnis = suche_.suchen(b_, text);
        if (!ergebnis.isEmpty()) f_.LabelErgebnis->setText(ergebnis);
    });
    f_.verbinden(QLatin1String(menue::HilfeSchnellsuche), [this] { hilfeZeigen(&f_, HilfeSchnellsuche, HilfeSchnellsucheTitel); });
}

bool Markierungen::eventFilter(QObject* o, QEvent* e)
{
    // Entering the search field starts a new search.
    if (e->type() == QEvent::FocusIn && o && o == schnellsuche_.data()) {
        // Only focus by mouse, Tab or Backtab clears the field; focus gained any other way keeps
        // the text.
        const auto grund = static_cast<QFocusEvent*>(e)->reason();
        if (grund == Qt::MouseFocusReason || grund == Qt::TabFocusReason || grund == Qt::BacktabFocusReason)
            schnellsuche_->clear();
    }
    // The base result is returned, so the event still reaches the field.
    return QObject::eventFilter(o, e);
}

void Markierungen::formularAnzeigen(wk::tree::Formular formular, int id, TKnoten* k)
{
    if (formular == wk::tree::Formular::MarkierungZuordnung) {
        // A null node gives an empty path, which later finds no node.
        zuordnungOben_ = pfadVon(k ? k->eltern() : nullptr);
        // If the form cannot show the assignment, all forms are hidden.
        if (frame_->pcdMarkierungZeigen(id))
            f_.formularZeigen(frame_);
        else
            f_.pcdFormulareVerbergen();
    }
}

void Markierungen::filterSetzen(FilterArt art, const QString& schluessel, int symbol)
{
    // Every filter change clears the name and the check; a caller that wants its item checked sets
    // filterName_ afterwards.
    filterName_.clear();
    f_.aktion(menue::FilterWegeNutzerunabhaengig)->setChecked(false);
    wk::tree::pcdFilterSetzen(b_, art, schluessel, symbol);
    b_.setFocus();
}

void Markierungen::filterAufheben(bool zurAuswahl)
{
    filterName_.clear();
    f_.aktion(menue::FilterWegeNutzerunabhaengig)->setChecked(false);
    wk::tree::pcdFilterAufheben(b_, zurAuswahl);
}

void Markierungen::ansichtMenueOeffnen()
{
    try {
        gradFilterMenueAufbauen();
        tagFilterMenueAufbauen();
        // The enabled filters depend on the session's person; a database error stops at the step
        // it reached, and the entries not yet set stay as they were.
        const wk::tree::FilterFreigaben frei = wk::tree::filterFreigaben(wk::db::Sitzung::personId);
        f_.eintragFreigeben(QLatin1String(menue::FilterSaecke), frei.saecke);
        f_.eintragFreigeben(QLatin1String(menue::FilterKommentare3), frei.kommentare);
        f_.eintragFreigeben(QLatin1String(menue::FilterKommentareAb2), frei.kommentare);
    } catch (const wk::db::DbFehler&) {
        // The menu opens with what it has.
    }
}

void Markierungen::gradFilterMenueAufbauen()
{
    QMenu* m = f_.menue(QLatin1String(menue::MenueFilterGrade));
    if (!m) return;
    // The filter name is passed only while a filter is active, so a name left from an earlier
    // filter checks nothing.
    wk::gradFilterMenueAufbauen(m, b_.filter().aktiv ? filterName_ : QString());
    for (QAction* a : m->actions()) {
        const QString name = a->objectName();
        // The object name set by the grade builder is the key passed to the filter and remembered
        // as its name.
        connect(a, &QAction::triggered, this, [this, name] {
            filterSetzen(FilterArt::Grad, name);
            filterName_ = name;
        });
    }
}

void Markierungen::tagFilterMenueAufbauen()
{
    QMenu* m = f_.menue(QLatin1String(menue::MenueFilterMarkierungenWege));
    if (!m) return;
    // Cleared and refilled on every opening from the current route tag types.
    m->clear();
    for (const wk::tags::Markierungstyp& t : wk::tags::routenMarkierungstypen()) {
        QAction* a = m->addAction(wk::aktionsText(t.titel));
        const QString name = PraefixTag + QString::number(t.id);
        a->setObjectName(name);
        a->setCheckable(true);
        a->setChecked(b_.filter().aktiv && filterName_ == name);
        if (t.icon > 0) a->setIcon(wk::tree::symbol(t.icon));
        // A type without a positive icon passes 0 as the symbol.
        const int symbol = t.icon > 0 ? t.icon : 0;
        connect(a, &QAction::triggered, this, [this, name, symbol] {
            filterSetzen(FilterArt::MarkierungWege, name.mid(PraefixTag.size()), symbol);
            filterName_ = name;
        });
    }
    // The submenu is disabled when there are no route tag types.
    m->menuAction()->setEnabled(!m->isEmpty());
}

void Markierungen::lesezeichenMenueAufbauen()
{
    QMenu* m = f_.menue(QLatin1String(menue::MenueLesezeichen));
    if (!m) return;
    // Only earlier bookmark items, known by their prefix, are removed; the menu's fixed entries
    // stay.
    for (QAction* a : m->actions())
        if (a->objectName().startsWith(PraefixLesezeichen)) {
            m->removeAction(a);
            a->deleteLater();
        }
    // New items go before the first remaining entry; if there is none, value(0) gives nullptr and
    // insertAction appends.
    QAction* vor = m->actions().value(0);
    QVector<wk::tags::LesezeichenSatz> liste;
    try {
        // At most the ten latest bookmarks; a database error leaves the list empty.
        liste = wk::tags::letzteLesezeichen(10);
    } catch (const wk::db::DbFehler&) {
    }
    for (const wk::tags::LesezeichenSatz& l : liste) {
        auto* a = new QAction(l.titel.isEmpty() ? QStringLiteral("(ohne Titel)") : wk::aktionsText(l.titel), m);
        a->setObjectName(PraefixLesezeichen + l.guid);
        a->setToolTip(l.info);
        a->setStatusTip(l.info);
        if (l.icon >= 0 && wk::tree::symbolBelegt(l.icon)) a->setIcon(wk::tree::symbol(l.icon));
        // The bookmark is looked up again by guid when it is chosen. If it no longer exists or
        // cannot be reached, or a database error occurs, the tree's click handler runs for the
        // current node.
        const QString guid = l.guid;
        connect(a, &QAction::triggered, this, [this, guid] {
            try {
                const wk::tags::LesezeichenSatz satz = wk::tags::lesezeichenNachGuid(guid);
                if (satz.id > 0 && !satz.guid.isEmpty() && wk::tree::fctZumLesezeichen(b_, wk::tags::alsBaumLesezeichen(satz)))
                    return;
            } catch (const wk::db::DbFehler& e) {
                wk::dialoge().fehler(e.meldung());
            }
            b_.TreeMainClick();
        });
        m->insertAction(vor, a);
    }
}

} // namespace

// The object is not kept here; the main window, as its parent, owns it.
void markierungenEinbinden(TFormMain& f, TBaum& baum)
{
    (new Markierungen(f, baum))->einrichten();
}

} // namespace wk::app

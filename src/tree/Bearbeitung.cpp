/*
 * Drives editing from the tree: it takes over the tree's two-click action and context menu,
 * filters the tree's key and mouse events, and listens to the database change notices. A new
 * record starts by selecting its starting node through waehlen, having a service prepare the
 * record, remembering it in neu_, locking the tree and emitting neuesFormular. The lock ends in
 * aenderung when the notice for exactly that record arrives, or in pcdVerworfen when its form
 * throws the edits away. Merging and variants remember the context node in gemerkt_ and set
 * modus_, and the next tree click, routed to zweiKlick, completes them. Database errors from the
 * services are shown as messages and not passed on.
 */
#include "tree/Bearbeitung.h"

#include "config/Dialoge.h"
#include "db/DM1.h"
#include "domain/orte/OrteBearbeiten.h"
#include "domain/personen/Personen.h"
#include "domain/wege/WegeBearbeiten.h"
#include "tree/Baum.h"
#include "tree/Nachfuehrung.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

namespace wk::tree {

using wk::db::dm1;

namespace {

// Runs a single-value query with :ID bound to id and narrows the result to int; used for a
// summit's gebiet_id and gruppe_id.
int zahl(const char* sql, int id)
{
    return int(dm1().fctSQLZahl(QString::fromLatin1(sql), {{QStringLiteral("ID"), id}}));
}

// The node of a record type among k and its ancestors.
TKnoten* oben(TKnoten* k, quint16 t)
{
    // The walk starts at k itself, so k is returned when it already has type t; a null k, or no
    // match up to the root, gives nullptr.
    for (; k; k = k->eltern())
        if (k->typ() == t) return k;
    return nullptr;
}

} // namespace

// The tree is the QObject parent, so this object goes with the tree.
TBaumBearbeitung::TBaumBearbeitung(TBaum& baum) : QObject(&baum), baum_(baum)
{
    // The tree hands each click here; zweiKlick answers true only while a two-click mode is
    // pending, telling the tree the click was used up.
    baum_.setzeZweiKlickAktion([this](TKnoten* k) { return zweiKlick(k); });
    baum_.beimKontextmenue([this](QMenu& m, TKnoten* k, int ansicht) { kontextmenue(m, k, ansicht); });
    // Mouse moves arrive at the viewport and key presses at the tree widget itself, hence a filter
    // on each.
    baum_.viewport()->installEventFilter(this);
    baum_.installEventFilter(this);
    nachfuehrungsRegelnSetzen(baum_);
    // After the tree's own follow-up (made in TBaum before this), so the new node is there.
    connect(&wk::db::Aenderungen::instanz(), &wk::db::Aenderungen::geaendert, this, &TBaumBearbeitung::aenderung);
}

// ---------------------------------------------------------------- edit lock

bool TBaumBearbeitung::gesperrt() const { return baum_.umgebung().bearbeitungGesperrt(); }

void TBaumBearbeitung::pcdBearbeitungSperren()
{
    // Returns early only when the environment flag and the disabled widget agree; any mismatch
    // runs the full lock again.
    if (gesperrt() && !baum_.isEnabled()) return;
    // A pending merge or variant is dropped, so no second click completes it while a form is open.
    zweiKlickAbbrechen();
    baum_.umgebung().setzeBearbeitungGesperrt(true);
    baum_.setEnabled(false);
}

void TBaumBearbeitung::pcdBearbeitungFreigeben()
{
    // Same check as in pcdBearbeitungSperren: both the flag and the enabled widget must already
    // say unlocked.
    if (!gesperrt() && baum_.isEnabled()) return;
    baum_.umgebung().setzeBearbeitungGesperrt(false);
    baum_.setEnabled(true);
}

// ---------------------------------------------------------------- new records

bool TBaumBearbeitung::waehlen(TKnoten* k)
{
    // The shown form keeps its edits first; a refused save stops the command
    // even when k is selected already.
    if (!baum_.umgebung().offenesFormularSpeichern()) return false;
    // A null k only saves the open form, which counts as success.
    if (!k) return true;
    // The click handling of the tree (TreeMainClick) may refuse to move when pending edits cannot
    // be saved; the comparison below detects that.
    if (baum_.ausgewaehlt() != k) baum_.setCurrentItem(k);
    baum_.scrollToItem(k);
    baum_.TreeMainClick();
    // A click whose edits could not be saved stays where it was.
    return baum_.ausgewaehlt() == k;
}

void TBaumBearbeitung::starten(quint16 typ, int id, Formular f, int gebietLuecke)
{
    // Kept before locking so aenderung and pcdVerworfen can recognise the record by type and id.
    neu_ = {typ, id, gebietLuecke};
    pcdBearbeitungSperren();
    baum_.umgebung().formulareVerbergen();
    Q_EMIT neuesFormular(f, id);
}

void TBaumBearbeitung::pcdNeueRegion(TKnoten* k)
{
    if (gesperrt()) return;
    baum_.umgebung().setzeAnzeigemodus(Anzeigemodus::Formular);
    if (!waehlen(k)) return;
    // The country is taken from the node selected after the click, falling back to k; with no
    // country above it, id 0 goes to the service.
    TKnoten* land = oben(baum_.ausgewaehlt() ? baum_.ausgewaehlt() : k, typ::Land);
    try {
        // A DbFehler here means starten is never reached: neu_ stays as it was and the tree stays
        // unlocked.
        const int id = wk::orte::fctNeueRegionBeginnen(land ? land->id() : 0);
        starten(typ::Region, id, Formular::Region);
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
    }
}

void TBaumBearbeitung::pcdMenueNeueRegion()
{
    if (gesperrt()) return;
    // The menu switches to the geographic view first, so the selection passed on lies in the
    // country hierarchy.
    if (baum_.ansicht() != ansicht::Geografisch) baum_.pcdAnsichtKnopf(ansicht::Geografisch);
    pcdNeueRegion(baum_.ausgewaehlt());
}

void TBaumBearbeitung::pcdNeuesGebiet(TKnoten* region)
{
    // The type checks come before waehlen, so a wrong node neither saves the open form nor moves
    // the selection.
    if (gesperrt() || !region || region->typ() != typ::Region || !waehlen(region)) return;
    try {
        starten(typ::Gebiet, wk::orte::fctNeuesGebietBeginnen(region->id()), Formular::Gebiet);
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
    }
}

void TBaumBearbeitung::pcdNeuerGipfel(TKnoten* k)
{
    if (gesperrt() || !k || (k->typ() != typ::Gebiet && k->typ() != typ::Gruppe)) return;
    const bool gruppe = k->typ() == typ::Gruppe;
    // Under a group the area is the group's BezugID: a group node with id 12 and BezugID 5 starts
    // a summit in area 5, group 12; an area node with id 5 gives area 5, group 0.
    const int gebiet = gruppe ? k->daten.BezugID : k->id();
    const int gruppeId = gruppe ? k->id() : 0;
    if (!waehlen(k)) return;
    try {
        starten(typ::Gipfel, wk::orte::fctNeuerGipfelBeginnen(gebiet, gruppeId), Formular::Gipfel);
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
    }
}

void TBaumBearbeitung::pcdNeuenGipfelEinfuegen(TKnoten* gipfel)
{
    if (gesperrt() || !gipfel || gipfel->typ() != typ::Gipfel) return;
    // The id is copied before waehlen, so the value used does not depend on the node after the
    // tree's click handling has run.
    const int gipfelId = gipfel->id();
    if (!waehlen(gipfel)) return;
    try {
        const int gebiet = zahl("select gebiet_id from gipfel where id=:ID", gipfelId);
        const int gruppe = zahl("select gruppe_id from gipfel where id=:ID", gipfelId);
        // Area and group are read from the database, not the node; the area is also passed as
        // gebietLuecke so a discarded entry can give back the place opened in it.
        starten(typ::Gipfel, wk::orte::fctNeuerGipfelBeginnen(gebiet, gruppe, gipfelId), Formular::Gipfel, gebiet);
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
    }
}

void TBaumBearbeitung::pcdNeuerWeg(TKnoten* gipfel, bool klettersteig)
{
    if (gesperrt() || !gipfel || gipfel->typ() != typ::Gipfel || !waehlen(gipfel)) return;
    try {
        // klettersteig picks both the service call's variant and the form that is shown.
        starten(typ::Weg, wk::wege::fctNeuerWegBeginnen(gipfel->id(), klettersteig),
                klettersteig ? Formular::Klettersteig : Formular::Weg);
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
    }
}

void TBaumBearbeitung::pcdNeueBegehung(TKnoten* weg)
{
    if (gesperrt() || !weg || weg->typ() != typ::Weg) return;
    const int wegId = weg->id();
    if (!waehlen(weg)) return;
    // No record is prepared and the tree is not locked: the ascent form makes the ascent itself.
    Q_EMIT neueBegehungVerlangt(wegId);
}

TKnoten* TBaumBearbeitung::knotenFuer(quint16 t, int id)
{
    // A form may still show a record deleted meanwhile: nothing is made under it.
    const char* tabelle = t == typ::Region ? "regionen" : t == typ::Gebiet ? "gebiete" : t == typ::Gipfel ? "gipfel" : "wege";
    const QString sql = QStringLiteral("select count(*) from %1 where id=:ID").arg(QLatin1String(tabelle));
    // A count of 0 means the record was deleted while its form was open; nullptr stops
    // pcdNeuesKind.
    if (dm1().fctSQLZahl(sql, {{QStringLiteral("ID"), id}}) == 0) return nullptr;
    TKnoten* k = baum_.ausgewaehlt();
    // The selected node is used when it already is this record, so no view switch or search
    // happens.
    if (k && k->typ() == t && k->id() == id) return k;
    if (baum_.ansicht() != ansicht::Geografisch) baum_.pcdAnsichtKnopf(ansicht::Geografisch);
    return baum_.fctZumDatensatz(t, id);
}

void TBaumBearbeitung::pcdNeuesKind(quint16 elternTyp, int elternId)
{
    // An id of 0 or less means the form shows no saved record.
    if (gesperrt() || elternId <= 0) return;
    TKnoten* k = knotenFuer(elternTyp, elternId);
    if (!k) return;
    // Each parent type leads to the command for its child type; any other type does nothing.
    switch (elternTyp) {
    case typ::Region: pcdNeuesGebiet(k); break;
    case typ::Gebiet: pcdNeuerGipfel(k); break;
    case typ::Gipfel: pcdNeuerWeg(k, false); break;
    case typ::Weg: pcdNeueBegehung(k); break;
    default: break;
    }
}

// ---------------------------------------------------------------- after a form

void TBaumBearbeitung::aenderung(const wk::db::Aenderung& a)
{
    // The record being entered is in the database now: the lock ends and its
    // node (which the notice has put under its open parent) is selected.
    if (neu_.typ == 0 || a.vorgang != wk::db::Vorgang::Angelegt || int(a.art) != neu_.typ || a.id != neu_.id) return;
    // Type and id are copied and neu_ cleared before unlocking, so a second notice for the same
    // record and a later pcdVerworfen find nothing to match.
    const quint16 t = neu_.typ;
    const int id = neu_.id;
    neu_ = {};
    pcdBearbeitungFreigeben();
    TKnoten* k = baum_.fctZumDatensatz(t, id);
    // A region of a country that had none before has no node yet, so the geographic root is
    // rebuilt and the search repeated.
    if (!k && t == typ::Region) {
        // A country shows only once it has a region.
        baum_.pcdGeografischeWurzel();
        k = baum_.fctZumDatensatz(t, id);
    }
    if (k) baum_.scrollToItem(k);
    // Runs even without a node, so the right half shows whatever is selected now.
    baum_.TreeMainClick();
    baum_.setFocus();
}

void TBaumBearbeitung::pcdVerworfen(quint16 t, int id)
{
    // Only the record started here ends the lock; a discard for any other record is ignored.
    if (neu_.typ == 0 || neu_.typ != t || neu_.id != id) return;
    const int luecke = neu_.gebietLuecke;
    neu_ = {};
    // Only pcdNeuenGipfelEinfuegen sets a gap; the place opened in that area is given back through
    // the service.
    if (luecke > 0) {
        try {
            wk::orte::pcdNeuenGipfelVerworfen(luecke);
        } catch (const wk::db::DbFehler& e) {
            wk::dialoge().fehler(e.meldung());
        }
    }
    // The lock ends even when giving back the place failed and was reported.
    pcdBearbeitungFreigeben();
    baum_.TreeMainClick();
    baum_.setFocus();
}

// ---------------------------------------------------------------- two clicks

void TBaumBearbeitung::pcdZusammenfuehrenBeginnen(TKnoten* k)
{
    if (!k || gesperrt()) return;
    const quint16 t = k->typ();
    // Only summits, routes and persons can be merged.
    if (t != typ::Gipfel && t != typ::Weg && t != typ::Person) return;
    // The trimmed caption is kept for the confirmation question, BezugID for the variant's
    // same-summit check.
    gemerkt_ = {t, k->id(), k->daten.BezugID, k->text(0).trimmed()};
    modus_ = Modus::Zusammenfuehren;
    // Mouse tracking makes the viewport send MouseMove without a pressed button, so eventFilter
    // can update the cursor while the target is chosen.
    baum_.viewport()->setMouseTracking(true);
    baum_.viewport()->setCursor(Qt::DragCopyCursor);
}

void TBaumBearbeitung::pcdVarianteBeginnen(TKnoten* weg)
{
    if (!weg || weg->typ() != typ::Weg || gesperrt()) return;
    gemerkt_ = {typ::Weg, weg->id(), weg->daten.BezugID, weg->text(0).trimmed()};
    modus_ = Modus::Variante;
    baum_.viewport()->setMouseTracking(true);
    baum_.viewport()->setCursor(Qt::DragCopyCursor);
}

void TBaumBearbeitung::zweiKlickAbbrechen()
{
    modus_ = Modus::Keiner;
    gemerkt_ = {};
    baum_.viewport()->unsetCursor();
}

void TBaumBearbeitung::zeigerSetzen(TKnoten* ueber)
{
    // Allowed cursor only over a node of the remembered type; forbidden over empty space.
    bool passt = ueber && ueber->typ() == gemerkt_.typ;
    // A variant goes to a route of the same summit.
    if (passt && modus_ == Modus::Variante) passt = ueber->daten.BezugID == gemerkt_.bezug;
    baum_.viewport()->setCursor(passt ? Qt::DragCopyCursor : Qt::ForbiddenCursor);
}

bool TBaumBearbeitung::eventFilter(QObject* o, QEvent* e)
{
    // Events are looked at only while a two-click mode is pending; otherwise they pass on
    // unchanged.
    if (modus_ != Modus::Keiner) {
        if (o == baum_.viewport() && e->type() == QEvent::MouseMove) {
            const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
            zeigerSetzen(TBaum::knoten(baum_.itemAt(p)));
            // Choosing the route of a variant scrolls at the edges as a drag does.
            if (modus_ == Modus::Variante) {
                // Within 9 pixels of the top each move scrolls up one step, within 20 pixels of
                // the bottom down one step.
                if (p.y() < 9)
                    baum_.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
                else if (p.y() > baum_.viewport()->height() - 20)
                    baum_.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            }
        }
        // Escape on the tree cancels the mode and is swallowed; other keys pass on.
        if (o == &baum_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            zweiKlickAbbrechen();
            return true;
        }
    }
    return QObject::eventFilter(o, e);
}

bool TBaumBearbeitung::zweiKlick(TKnoten* k)
{
    if (modus_ == Modus::Keiner) return false;
    // Mode and remembered record are copied before zweiKlickAbbrechen clears them, so the action
    // runs with them while the tree is already back to normal.
    const Modus m = modus_;
    const Gemerkt gemerkt = gemerkt_;
    zweiKlickAbbrechen();
    if (m == Modus::Variante)
        varianteZuordnen(gemerkt, k);
    else
        zusammenfuehren(gemerkt, k);
    // The clicked record is shown as by any click (its node may be new by now).
    baum_.TreeMainClick();
    // true tells the tree this click was handled here.
    return true;
}

void TBaumBearbeitung::zusammenfuehren(const Gemerkt& quelle, TKnoten* ziel)
{
    // A null target, a different type or the same record does nothing, not even a question.
    if (!ziel || ziel->typ() != quelle.typ || ziel->id() == quelle.id) return;
    const int zielId = ziel->id();
    const QString frage = quelle.text + QLatin1Char('\r') + QStringLiteral("zusammenführen mit") + QLatin1Char('\r') +
                          ziel->text(0).trimmed() + QLatin1Char('?');
    // The question shows both captions on separate lines; answering no leaves both records
    // untouched.
    if (!wk::dialoge().frageJaNein(frage)) return;
    try {
        switch (quelle.typ) {
        case typ::Gipfel: wk::orte::fctGipfelZusammenfuehren(quelle.id, zielId); break;
        case typ::Weg: wk::wege::fctWegeZusammenfuehren(quelle.id, zielId); break;
        case typ::Person: wk::personen::fctPersonenZusammenfuehren(quelle.id, zielId); break;
        default: break;
        }
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
    }
}

void TBaumBearbeitung::varianteZuordnen(const Gemerkt& weg, TKnoten* ziel)
{
    // A click on anything but a route reports that the assignment is not possible.
    if (!ziel || ziel->typ() != typ::Weg) {
        wk::dialoge().info(wk::wege::TextZuordnungNichtMoeglich);
        return;
    }
    try {
        // The service reports one of three outcomes; only the two refusals show a message.
        switch (wk::wege::fctVarianteZuordnen(weg.id, ziel->id())) {
        case wk::wege::Variante::NichtMoeglich: wk::dialoge().info(wk::wege::TextZuordnungNichtMoeglich); break;
        case wk::wege::Variante::Gegenseitig: wk::dialoge().info(wk::wege::TextVariantenGegenseitig); break;
        case wk::wege::Variante::Zugeordnet: break;
        }
    } catch (const wk::db::DbFehler&) {
        // A database error shows a fixed text instead of the error's own message.
        wk::dialoge().fehler(wk::wege::TextVarianteFehler);
    }
}

void TBaumBearbeitung::pcdKeineVariante(TKnoten* weg)
{
    // Only a route node is accepted.
    if (!weg || weg->typ() != typ::Weg) return;
    try {
        wk::wege::pcdKeineVariante(weg->id());
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
    }
}

// ---------------------------------------------------------------- groups

void TBaumBearbeitung::pcdGruppenUmschalten(TKnoten* gebiet, bool ausklappen)
{
    if (!gebiet || gebiet->typ() != typ::Gebiet) return;
    for (int i = 0; i < gebiet->childCount(); ++i) {
        TKnoten* k = gebiet->kind(i);
        // Only group children are touched; summits directly under the area stay as they are.
        if (!k || k->typ() != typ::Gruppe) continue;
        // Opening goes through the tree's expandieren, closing just collapses the group node.
        if (ausklappen)
            baum_.expandieren(k);
        else
            k->setExpanded(false);
    }
    // The area is scrolled to the top, made current and shown as by a click.
    baum_.scrollToItem(gebiet, QAbstractItemView::PositionAtTop);
    baum_.setCurrentItem(gebiet);
    baum_.TreeMainClick();
}

} // namespace wk::tree

/*
 * A drag starts in startDrag only for a node the current view lets move, and it carries nothing
 * but that node's type and key as "type:key" mime data. dragMoveEvent and dropEvent read that data
 * back and accept only while it still names the selected node and ablageErlaubt allows the node
 * under the pointer. dropEvent copies both nodes into an Ablage and posts pcdAblegen through a
 * zero-delay timer, so the service call, any message and the new selection run after QDrag::exec
 * has returned. pcdAblegen picks one service call per dragged type and target type, then looks the
 * moved record up in the tree and selects it.
 */
#include "tree/Verschieben.h"

#include "config/Dialoge.h"
#include "db/DM1.h"
#include "domain/begehungen/BegehungenVerschieben.h"
#include "domain/orte/OrteBearbeiten.h"
#include "domain/wege/WegeBearbeiten.h"
#include "tree/Baum.h"
#include "tree/Bearbeitung.h"
#include "tree/Symbole.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QPointer>
#include <QTimer>

namespace wk::tree {

QMimeData* knotenMime(const TKnoten* k)
{
    auto* m = new QMimeData;
    // Example: a node of type 3 with key 42 gives the bytes "3:42", which knotenAusMime splits at
    // the colon.
    m->setData(QString::fromLatin1(MimeKnoten), QStringLiteral("%1:%2").arg(k->typ()).arg(k->id()).toLatin1());
    return m;
}

bool knotenAusMime(const QMimeData* m, quint16& typ, int& id)
{
    if (!m || !m->hasFormat(QString::fromLatin1(MimeKnoten))) return false;
    // Data with more or fewer than two parts, such as "3:42:1" or "3", is refused; typ and id may
    // already be written when false comes back for a part that is not a number.
    const QList<QByteArray> teile = m->data(QString::fromLatin1(MimeKnoten)).split(':');
    if (teile.size() != 2) return false;
    bool a = false, b = false;
    // A type number above 65535 wraps in the cast to quint16.
    typ = quint16(teile[0].toUInt(&a));
    id = teile[1].toInt(&b);
    return a && b;
}

bool ablageErlaubt(int ansicht, const TKnoten* g, const TKnoten* z)
{
    // A drop on empty space (no target), with no dragged node, or onto the dragged node itself is
    // refused.
    if (!g || !z || g == z) return false;
    const quint16 zt = z->typ();
    if (ansicht == ansicht::Kalendarisch)
        return g->typ() == typ::KalenderBegehung && zt == typ::KalenderBegehung && g->daten.Datum == z->daten.Datum;
    if (ansicht != ansicht::Geografisch) return false;
    // In the geographic view each dragged type has its own set of allowed target types; pcdAblegen
    // handles exactly these pairs.
    switch (g->typ()) {
    case typ::Gebiet: return zt == typ::Region || zt == typ::Gebiet;
    case typ::Gruppe: return zt == typ::Gebiet;
    case typ::Gipfel: return zt == typ::Gebiet || zt == typ::Gruppe || zt == typ::Gipfel;
    case typ::Weg: return zt == typ::Gipfel || zt == typ::Weg;
    case typ::Begehung: return zt == typ::Weg;
    default: return false;
    }
}

Ablage ablageVon(const TKnoten* g, const TKnoten* z)
{
    // Only types, keys and one flag are copied, because the nodes may be replaced before
    // pcdAblegen runs.
    Ablage a;
    a.typ = g->typ();
    a.id = g->id();
    a.zielTyp = z->typ();
    a.zielId = z->id();
    const TKnoten* e = z->eltern();
    // A target without a parent counts as not sorted by name; only the route-before-route case
    // reads this flag.
    a.zielAlphabetisch = e && e->daten.AlphaSortiert;
    return a;
}

bool pcdAblegen(TBaum& b, const Ablage& a)
{
    namespace o = wk::orte;
    // The record to select afterwards; only a route dropped on a summit changes it, to the key
    // fctWegAnGipfel returns.
    quint16 zeigeTyp = a.typ;
    int zeigeId = a.id;
    try {
        switch (a.typ) {
        case typ::Gebiet:
            if (a.zielTyp == typ::Region) o::pcdGebietInRegion(a.id, a.zielId);
            // Areas keep their region when dropped on an area elsewhere.
            else if (!o::fctGebietVor(a.id, a.zielId)) return false;
            break;
        case typ::Gruppe:
            o::pcdGruppeInGebiet(a.id, a.zielId);
            break;
        case typ::Gipfel:
            if (a.zielTyp == typ::Gebiet) o::pcdGipfelInGebiet(a.id, a.zielId);
            else if (a.zielTyp == typ::Gruppe) o::pcdGipfelZurGruppe(a.id, a.zielId);
            else o::pcdGipfelVor(a.id, a.zielId);
            break;
        case typ::Weg:
            if (a.zielTyp == typ::Gipfel) {
                zeigeId = wk::wege::fctWegAnGipfel(a.id, a.zielId);
                // A key of 0 or less counts as refused: false comes back and nothing is selected.
                if (zeigeId <= 0) return false;
            } else {
                // Routes can only be reordered among siblings in manual order, so under name
                // sorting the user gets a message and nothing changes.
                if (a.zielAlphabetisch) {
                    wk::dialoge().info(TextAlphabetisch);
                    return false;
                }
                wk::wege::pcdWegVor(a.id, a.zielId);
            }
            break;
        case typ::Begehung:
            wk::begehungen::pcdBegehungZuWeg(a.id, a.zielId);
            break;
        case typ::KalenderBegehung:
            if (!wk::begehungen::fctKalenderBegehungVor(a.id, a.zielId)) return false;
            break;
        default:
            return false;
        }
    } catch (const wk::db::DbFehler& e) {
        // The unit of work was rolled back: the tree still shows the truth.
        wk::dialoge().fehler(e.meldung());
        return false;
    }
    // The moved record is selected at its new place.
    TKnoten* k = nullptr;
    // The geographic view finds the record through fctZumDatensatz; other views search every node
    // for the same type and key and take the first match.
    if (b.ansicht() == ansicht::Geografisch) {
        k = b.fctZumDatensatz(zeigeTyp, zeigeId);
    } else {
        const auto gefunden = b.knotenMit([&](const TKnoten* n) { return n->typ() == zeigeTyp && n->id() == zeigeId; });
        if (!gefunden.isEmpty()) k = gefunden.first();
    }
    if (k) {
        b.setCurrentItem(k);
        TKnoten* e = k->eltern();
        // A summit placed before another summit inside a group scrolls that group to the top
        // instead of the summit alone.
        if (a.typ == typ::Gipfel && a.zielTyp == typ::Gipfel && e && e->typ() == typ::Gruppe)
            b.scrollToItem(e, QAbstractItemView::PositionAtTop);
        else
            b.scrollToItem(k);
    }
    // Runs even when the moved record is not found in the tree.
    b.TreeMainClick();
    return true;
}

// ---------------------------------------------------------------- the tree's drag events

namespace {
bool ziehbar(int ansicht, const TKnoten* k)
{
    // Allows the same dragged types per view as ablageErlaubt, so a drag never starts for a node
    // that could not be dropped anywhere.
    if (!k) return false;
    if (ansicht == ansicht::Kalendarisch) return k->typ() == typ::KalenderBegehung;
    if (ansicht != ansicht::Geografisch) return false;
    switch (k->typ()) {
    case typ::Gebiet:
    case typ::Gruppe:
    case typ::Gipfel:
    case typ::Weg:
    case typ::Begehung: return true;
    default: return false;
    }
}
} // namespace

void TBaum::startDrag(Qt::DropActions)
{
    // No drag while editing is locked or a two-click edit is running; the two-click check is
    // repeated on every move and on the drop.
    if (umgebung().bearbeitungGesperrt() || bearbeitung_->zweiKlickAktiv()) return;
    TKnoten* k = ausgewaehlt();
    if (!ziehbar(ansicht_, k)) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(knotenMime(k));
    // A slot without a picture sets no pixmap on the drag.
    if (symbolBelegt(k->bild())) drag->setPixmap(symbolBild(k->bild()));
    // exec runs until the drop or cancel has been handled, which is why dropEvent leaves the
    // actual work to a timer.
    drag->exec(Qt::MoveAction);
}

void TBaum::dragEnterEvent(QDragEnterEvent* e)
{
    quint16 t = 0;
    int id = 0;
    // Tags dragged from their windows are taken by their own filter first.
    if (knotenAusMime(e->mimeData(), t, id)) {
        // Mime data without our format is ignored, so the tree never accepts foreign drags.
        QTreeWidget::dragEnterEvent(e);
        e->acceptProposedAction();
        return;
    }
    e->ignore();
}

void TBaum::dragMoveEvent(QDragMoveEvent* e)
{
    // Scrolling at the edges and opening a node held under the pointer come from Qt.
    QTreeWidget::dragMoveEvent(e);
    TKnoten* ziel = knoten(itemAt(e->position().toPoint()));
    quint16 t = 0;
    int id = 0;
    bool ja = false;
    if (knotenAusMime(e->mimeData(), t, id)) {
        TKnoten* g = ausgewaehlt();
        // The mime data must name the node that is currently selected, because the dragged node
        // itself is taken from the selection, not from the data.
        ja = g && g->typ() == t && g->id() == id && !bearbeitung_->zweiKlickAktiv() && ablageErlaubt(ansicht_, g, ziel);
    }
    if (ja) {
        e->setDropAction(Qt::MoveAction);
        e->accept();
    } else {
        e->ignore();
    }
}

void TBaum::dropEvent(QDropEvent* e)
{
    // The base class's dropEvent is not called, so auto-scroll, the drag state and the drop
    // indicator are reset here by hand.
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    TKnoten* ziel = knoten(itemAt(e->position().toPoint()));
    quint16 t = 0;
    int id = 0;
    if (!knotenAusMime(e->mimeData(), t, id)) {
        e->ignore();
        return;
    }
    TKnoten* g = ausgewaehlt();
    // The checks from dragMoveEvent are repeated, since selection or edit state may have changed
    // since the last move.
    if (!g || g->typ() != t || g->id() != id || bearbeitung_->zweiKlickAktiv() || !ablageErlaubt(ansicht_, g, ziel)) {
        e->ignore();
        return;
    }
    e->setDropAction(Qt::MoveAction);
    e->accept();
    // Questions and messages wait until the drag has ended.
    const Ablage a = ablageVon(g, ziel);
    // The Ablage is captured by value; with this as the context object the call is dropped if the
    // tree is destroyed before the timer fires.
    QTimer::singleShot(0, this, [this, a] { pcdAblegen(*this, a); });
}

} // namespace wk::tree

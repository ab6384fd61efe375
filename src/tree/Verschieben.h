#pragma once
// Drag and drop inside the tree: which node may be dropped on which, and
// what a drop changes. The change is made by the services in one unit of
// work; the notices move the nodes, and the dragged record is selected at
// its new place. A refused or failed drop changes nothing.
#include <QMimeData>
#include <QString>

namespace wk::tree {

class TBaum;
class TKnoten;

// Mime type of a dragged node: "type:key".
inline constexpr char MimeKnoten[] = "application/x-wandkladde-knoten";
QMimeData* knotenMime(const TKnoten* k);
// The dragged node's type and key from the mime data; false when it is none of ours.
bool knotenAusMime(const QMimeData* m, quint16& typ, int& id);

// Whether the tree accepts dragged on ziel in the view.
bool ablageErlaubt(int ansicht, const TKnoten* gezogen, const TKnoten* ziel);

// What was dropped where, taken from the nodes when the drop happens (the
// work runs after the drag has ended, when the nodes may be others).
struct Ablage {
    quint16 typ = 0;
    int id = 0;
    quint16 zielTyp = 0;
    int zielId = 0;
    bool zielAlphabetisch = false;   // the target's parent is sorted by name
};
Ablage ablageVon(const TKnoten* gezogen, const TKnoten* ziel);
// Carries out the drop; messages for refusals and failures. True when the
// database was changed.
bool pcdAblegen(TBaum& baum, const Ablage& a);

inline const QString TextAlphabetisch = QStringLiteral("Bei alphabetischer Sortierung ist diese Funktion nicht möglich.");

} // namespace wk::tree

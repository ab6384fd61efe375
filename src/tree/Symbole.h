#pragma once
// The tree's image list: every slot a node, a tag or the status bar refers to
// by number, drawn here with QPainter on a 16-unit grid, so it is sharp at
// 16 pixels and at any scale. Slot meanings are fixed by the tree's rules
// (summit type, climbed state and closure; routes, ascents, places, calendar,
// persons, tags); the free slots from 140 on are extra tag symbols.
#include <QIcon>
#include <QPixmap>
#include <QRectF>

class QPainter;

namespace wk::tree {

// The last slot of the tree's list; tag symbols may be chosen from 121 up to it.
inline constexpr int SymbolErster = 0;
inline constexpr int SymbolLetzter = 206;
// Tag symbols may be chosen from here on.
inline constexpr int SymbolMarkierungVon = 121;

// Slots with a meaning outside the node table.
namespace slot {
inline constexpr int Unbekannt = 122;
inline constexpr int Markierung = 124;   // default tag symbol
inline constexpr int Filter = 164;
inline constexpr int Expandieren = 168;
} // namespace slot

// Slots of the small list (status bar).
namespace kleinsymbol {
inline constexpr int Sperre = 79;    // edit lock
inline constexpr int Online = 80;    // online transfer running
} // namespace kleinsymbol

// Whether the slot has a picture (slots without one draw nothing).
bool symbolBelegt(int slot);
// Draws the slot into r (a square is best).
void symbolMalen(QPainter& p, const QRectF& r, int slot);
// The slot as a pixmap of kante x kante logical pixels at the device pixel
// ratio dpr; made once and kept.
QPixmap symbolBild(int slot, int kante = 16, qreal dpr = 1.0);
// The slot as an icon that renders at any size (menus, lists, buttons).
QIcon symbol(int slot);

void kleinesSymbolMalen(QPainter& p, const QRectF& r, int slot);
QPixmap kleinesSymbolBild(int slot, int kante = 16, qreal dpr = 1.0);

} // namespace wk::tree

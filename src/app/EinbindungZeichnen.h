#pragma once
// The status bar's drawn panel (edit lock, active filter, online transfer)
// and "Einfärbung neu generieren".
#include <QRect>
#include <QVector>

class QPainter;

namespace wk::tree {
class TBaum;
}

namespace wk::app {
class TFormMain;

void zeichnenEinbinden(TFormMain& f, wk::tree::TBaum& baum);

// One symbol of the drawn status panel: x from the panel's left edge, the
// slot and whether it is one of the small list.
struct StatusSymbol {
    int x = 0;
    int slot = 0;
    bool klein = false;
    bool operator==(const StatusSymbol& o) const { return x == o.x && slot == o.slot && klein == o.klein; }
};
// What the panel shows for these states (tagSymbol: symbol of a tag filter, 0 for another filter).
QVector<StatusSymbol> statusSymbole(bool gesperrt, bool filter, int tagSymbol, bool online);
void statusPanelZeichnen(QPainter& p, const QRect& panel, const QVector<StatusSymbol>& symbole);

} // namespace wk::app

/*
 * Draws panel 2 of the status bar: the lock, filter, tag and online symbols, followed by the text
 * of status field 2. `statusSymbole` decides which symbols appear and at which x offsets.
 * `statusPanelZeichnen` paints them. `zeichnenEinbinden` installs the painter and repaints it when
 * the tree's view or filter changes.
 */
#include "app/EinbindungZeichnen.h"

#include "app/FormMain.h"
#include "app/Menue.h"
#include "tree/Baum.h"
#include "tree/Einfaerbung.h"
#include "tree/Symbole.h"

#include <QPainter>

namespace wk::app {

// Symbols start at x 150; the lock moves the rest to 168. The filter takes 18, or 38 with a tag.
// Example: locked, filtered, tag and online give lock 150, filter 168, tag 188, online 206.
QVector<StatusSymbol> statusSymbole(bool gesperrt, bool filter, int tagSymbol, bool online)
{
    QVector<StatusSymbol> s;
    int x = 150;
    if (gesperrt) {
        s.append({x, wk::tree::kleinsymbol::Sperre, true});
        x = 168;
    }
    if (filter) {
        s.append({x, wk::tree::slot::Filter, false});
        if (tagSymbol > 0) {
            s.append({x + 20, tagSymbol, false});
            x += 20;   // the next one must not cover the tag
        }
        x += 18;
    }
    if (online) s.append({x, wk::tree::kleinsymbol::Online, true});
    return s;
}

void statusPanelZeichnen(QPainter& p, const QRect& panel, const QVector<StatusSymbol>& symbole)
{
    // Pixmaps are made at the device's pixel ratio, or 1.0 without a device, so they stay sharp on
    // high-density screens.
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    // Each 16-pixel symbol is centred vertically in the panel.
    const int oben = panel.top() + (panel.height() - 16) / 2;
    for (const StatusSymbol& s : symbole) {
        const QPixmap bild = s.klein ? wk::tree::kleinesSymbolBild(s.slot, 16, dpr) : wk::tree::symbolBild(s.slot, 16, dpr);
        p.drawPixmap(panel.left() + s.x, oben, bild);
    }
}

void zeichnenEinbinden(TFormMain& f, wk::tree::TBaum& baum)
{
    f.setzePanel2Zeichner([&f, &baum](QPainter& p, const QRect& innen) {
        // innen stands 4 inside the panel; the symbols count from the panel's edge.
        const QRect panel = innen.adjusted(-4, -1, 4, 1);
        p.fillRect(innen, f.palette().color(QPalette::Window));
        const auto& filter = baum.filter();
        statusPanelZeichnen(p, panel,
                            statusSymbole(f.hauptmenueGesperrt(), filter.aktiv, filter.tagSymbol, !f.onlineAnzeige().isEmpty()));
        const QString text = f.statusText(2);
        if (!text.isEmpty()) {
            QRect t = innen;
            // The text starts 210 pixels from the panel's left edge and is cut off with an
            // ellipsis at the right.
            t.setLeft(panel.left() + 210);
            p.setPen(f.palette().color(QPalette::WindowText));
            p.drawText(t, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       p.fontMetrics().elidedText(text, Qt::ElideRight, t.width()));
        }
    });
    // Both view and filter changes alter the symbols, so the panel is redrawn.
    QObject::connect(&baum, &wk::tree::TBaum::ansichtGewechselt, &f, [&f](int) { f.statusNeuZeichnen(); });
    QObject::connect(&baum, &wk::tree::TBaum::filterGeaendert, &f, [&f] { f.statusNeuZeichnen(); });

    f.verbinden(QLatin1String(menue::EinfaerbungNeuGenerieren), [] { wk::tree::pcdEinfaerbungNeuGenerieren(); });
}

} // namespace wk::app

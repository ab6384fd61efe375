#pragma once
// The program's own pictures, drawn in code: view buttons, control panel,
// form area, window icon.
#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace wk::app {

// Colours are stored as Windows values: blue, green, red from high to low byte.
QColor farbeAusBGR(int bgr);
int bgrAusFarbe(const QColor& c);

// View codes 10, 20, 30, 50, 60.
QIcon ansichtSymbol(int ansicht);
QIcon suchSymbol();
QIcon programmSymbol();
// Fixed picture at the bottom of the control panel.
QPixmap steuerPanelBild(int breite, qreal dpr = 1.0);
// Fixed picture at the top left of the form area.
QPixmap formularflaechenBild(qreal dpr = 1.0);
// Busy animation of the progress window, frame 0..11.
QPixmap wartebild(int bild, int groesse, qreal dpr = 1.0);

} // namespace wk::app

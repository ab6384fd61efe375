#pragma once
// A chart leaves the program the same way everywhere: copied to the clipboard
// as a picture, or saved as PNG or SVG. The context menu of a chart view
// offers the three; files are written aside and renamed, so a failure leaves
// none behind.
#include <QString>
#include <functional>

class QChartView;
class QMenu;

namespace wk::stats {

void diagrammKopieren(QChartView* v);
// fehler gets a German text when the file could not be written.
bool diagrammPngSpeichern(QChartView* v, const QString& datei, QString* fehler = nullptr);
bool diagrammSvgSpeichern(QChartView* v, const QString& datei, QString* fehler = nullptr);

// Gives the view the context menu "Diagramm kopieren", "Als PNG speichern ...",
// "Als SVG speichern ..."; name() proposes the file name (without extension).
// Returns the menu (owned by the view) so a caller may add entries.
QMenu* exportMenueEinrichten(QChartView* v, std::function<QString()> name);

} // namespace wk::stats

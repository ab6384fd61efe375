#pragma once
// What all statistics charts share: colours, German numbers, bar sets with a
// gradient, and a chart view that turns axis and value labels upright when
// they would overlap.
#include <QBrush>
#include <QChart>
#include <QChartView>
#include <QColor>
#include <QStringList>
#include <QVector>

class QAbstractBarSeries;
class QBarSet;

namespace wk::stats {

namespace farbe {
inline const QColor Hintergrund{0xFF, 0xF7, 0xDE};   // frame and charts
inline const QColor Creme{0xFF, 0xFB, 0xF0};         // sub-frames
inline const QColor Blau{0x00, 0x00, 0xFF};
inline const QColor Rot{0xFF, 0x00, 0x00};
inline const QColor Petrol{0x40, 0x80, 0x80};
inline const QColor Dunkelblau{0x00, 0x00, 0xA0};
inline const QColor Marine{0x00, 0x00, 0x80};
inline const QColor Silber{0xC0, 0xC0, 0xC0};
inline const QColor Grau{0x80, 0x80, 0x80};
inline const QColor Gruen{0x00, 0x80, 0x00};
} // namespace farbe

// A bar set's look: its colour, optionally as a gradient.
QBrush balkenPinsel(const QColor& c, bool verlauf);

// A chart with the program's look: German number formats, background, no
// animation, legend hidden.
QChart* neuesDiagramm(const QColor& hintergrund = farbe::Hintergrund);

// A new bar set named name with the values, in its colour.
QBarSet* neuerSatz(const QString& name, const QVector<double>& werte, const QColor& c, bool verlauf);

// Replaces every series and axis of the chart by the bar series (owned by the
// chart afterwards), on a category axis with the labels and a value axis
// starting at 0. Values are shown as whole numbers unless ganz is false.
void balkenSetzen(QChart* c, QAbstractBarSeries* reihe, const QStringList& kategorien, bool ganz = true);

// Percent text of a share, German: "12,5 %".
QString prozentText(double anteil);

class Diagrammansicht : public QChartView {
    Q_OBJECT
public:
    explicit Diagrammansicht(QChart* c, QWidget* eltern = nullptr);
    // Axis labels and bar values that would overlap stand upright.
    void beschriftungAnpassen();

protected:
    void resizeEvent(QResizeEvent* e) override;
};

} // namespace wk::stats

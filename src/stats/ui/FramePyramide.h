#pragma once
// The grade pyramid of a person for all years or one year: one horizontal bar
// per grade, stacked by style group, attempts to the left of the axis. Above
// the chart the choice of grade (the route's or the ascent's own), the switch
// for attempts and the button to the groups of the user's own styles. The
// figures come from TDM_Statistik::pyramide, read once and kept.
#include "stats/Statistik.h"

#include <QWidget>

class QBarSet;
class QChart;
class QCheckBox;
class QComboBox;
class QHorizontalStackedBarSeries;
class QPushButton;

namespace wk::stats {

class Diagrammansicht;

class TFramePyramide : public QWidget {
    Q_OBJECT
public:
    explicit TFramePyramide(TDM_Statistik& dm, QWidget* eltern = nullptr);

    // Draws the person's pyramid (jahr 0: all years) with the choices shown.
    void zeichnen(int pid, int jahr);
    // Draws again with the current person and year (after a choice).
    void neuZeichnen();

    const wk::stats::Pyramide& pyramide() const { return pyramide_; }
    int jahr() const { return jahr_; }

    QChart* chart = nullptr;
    Diagrammansicht* ansicht = nullptr;
    QComboBox* gradWahl = nullptr;        // 0: "Grad des Weges", 1: "Grad der Begehung"
    QCheckBox* versucheWahl = nullptr;    // "Versuche anzeigen"
    QPushButton* stilgruppenKnopf = nullptr;
    QHorizontalStackedBarSeries* reihe = nullptr;   // made anew for every drawing
    // The bar set of a group in the chart, nullptr when it has none.
    QBarSet* satz(Stilgruppe g) const;

private:
    void stilgruppenBearbeiten();

    TDM_Statistik& dm_;
    int person_ = 0, jahr_ = 0;
    wk::stats::Pyramide pyramide_;
};

} // namespace wk::stats

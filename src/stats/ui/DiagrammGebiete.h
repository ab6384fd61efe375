#pragma once
// The three sub-frames of the diagram frame: the area pie, the summits
// climbed per area (also on the properties window's "Grafik" tab) and the
// grades per month of this year.
#include "stats/Statistik.h"

#include <QWidget>

class QAction;
class QChart;
class QPieSeries;
class QMenu;

namespace wk::stats {

class Diagrammansicht;
class TDiagramm3D;

// Pie of the climbing days or ascents per area of the home region.
class TFrameGebietsanteile : public QWidget {
    Q_OBJECT
public:
    explicit TFrameGebietsanteile(QWidget* eltern = nullptr);
    // Slice colours in row order; after the twelfth they start again.
    static const QList<QColor>& farben();
    // The slices: value per area, labelled with the area's name. Slices
    // too small to carry a label are grouped as "Andere".
    void zeichnen(const Reihe& werte, const QString& titel);
    QChart* diagramm() const { return chart_; }
    QPieSeries* reihe() const { return reihe_; }

private:
    QChart* chart_ = nullptr;
    QPieSeries* reihe_ = nullptr;
    Diagrammansicht* ansicht_ = nullptr;
};

// Horizontal bars per area: summits climbed as second, led, not climbed.
class TFrameGipfelJeGebiet : public QWidget {
    Q_OBJECT
public:
    explicit TFrameGipfelJeGebiet(QWidget* eltern = nullptr);
    // Reads and draws the figures of the region for the person; a failing
    // statement ends the drawing, keeping what was drawn.
    void pcdZeichnen(TDM_Statistik& dm, int personId, int regionId);
    void zeichnen(const QVector<GipfelZahlen>& gebiete);
    // Context menu: "absolut" / "prozentual" and "Werte anzeigen".
    void setzeProzentual(bool an);
    bool prozentual() const;
    void setzeWerteAnzeigen(bool an);
    bool werteAnzeigen() const;
    QMenu* kontextmenue() const { return menue_; }
    QChart* diagramm() const { return chart_; }
    const QVector<GipfelZahlen>& gebiete() const { return gebiete_; }

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void neuZeichnen();

    QChart* chart_ = nullptr;
    Diagrammansicht* ansicht_ = nullptr;
    QMenu* menue_ = nullptr;
    QAction* absolut_ = nullptr;
    QAction* prozent_ = nullptr;
    QAction* werte_ = nullptr;
    QVector<GipfelZahlen> gebiete_;
};

// The grades of the home region per month of this year, a row per month.
class TFrame_Diagramm_GradeMonate : public QWidget {
    Q_OBJECT
public:
    explicit TFrame_Diagramm_GradeMonate(QWidget* eltern = nullptr);
    void zeichnen(const QVector<Reihe>& monate);
    TDiagramm3D* diagramm() const { return chart_; }

private:
    TDiagramm3D* chart_ = nullptr;
};

} // namespace wk::stats

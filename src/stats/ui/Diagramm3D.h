#pragma once
// A chart of bars in rows (rows one behind the other, columns side by side)
// with a title. Drawn in 3D where OpenGL is at hand (the mouse turns, tilts
// and zooms it); without OpenGL the rows stand side by side in a 2D chart.
#include "stats/Blickwinkel.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QLabel;
class QStackedLayout;

class Q3DBars;
class QBar3DSeries;
class QChart;

namespace wk::stats {

class Diagrammansicht;

class TDiagramm3D : public QWidget {
    Q_OBJECT
public:
    explicit TDiagramm3D(const QColor& hintergrund, QWidget* eltern = nullptr);
    ~TDiagramm3D() override;

    // Whether an OpenGL context can be made here (checked once).
    static bool dreiDVerfuegbar();
    bool istDreiD() const { return balken_ != nullptr; }

    void setzeTitel(const QString& titel, Qt::Alignment ausrichtung = Qt::AlignHCenter);
    QString titel() const;
    // werte[zeile][spalte]; zeilenFarben: one per row (missing: the last one).
    void zeichnen(const QStringList& zeilen, const QStringList& spalten, const QVector<QVector<double>>& werte,
                  const QList<QColor>& zeilenFarben);
    void leeren();

    // What is drawn (tests).
    QStringList zeilen() const { return zeilen_; }
    QStringList spalten() const { return spalten_; }
    QVector<QVector<double>> werte() const { return werte_; }

    Blickwinkel& blick() { return blick_; }
    void blickAnwenden();

private:
    void zweiDZeichnen(const QList<QColor>& farben);

    QColor hintergrund_;
    QLabel* titel_ = nullptr;
    QStackedLayout* stapel_ = nullptr;
    Q3DBars* balken_ = nullptr;
    QBar3DSeries* reihe_ = nullptr;
    Diagrammansicht* flach_ = nullptr;
    QChart* flachDiagramm_ = nullptr;
    Blickwinkel blick_;
    QStringList zeilen_, spalten_;
    QVector<QVector<double>> werte_;
};

} // namespace wk::stats

/*
 * Shows a matrix of values as bars in rows and columns under a bold title, in one of two ways
 * chosen once in the constructor: a Q3DBars window embedded through a window container when an
 * OpenGL context can be made, otherwise a flat QChart of grouped bars. Both ways live on one
 * stacked layout; balken_ being null marks the flat way, and every drawing method branches on it.
 * The 3D camera is held in blick_: the local input handler passes mouse and wheel events into it,
 * then calls blickAnwenden to move the scene camera. zeichnen keeps a copy of its input, so the
 * flat path and the test accessors read the same data.
 */
#include "stats/ui/Diagramm3D.h"

#include "stats/ui/Diagrammstil.h"

#include <QBarSeries>
#include <QBarSet>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QtDataVisualization/Q3DBars>
#include <QtDataVisualization/Q3DCamera>
#include <QtDataVisualization/Q3DScene>
#include <QtDataVisualization/Q3DTheme>
#include <QtDataVisualization/QAbstract3DInputHandler>
#include <QtDataVisualization/QBar3DSeries>
#include <QtDataVisualization/QBarDataProxy>
#include <QtDataVisualization/QCategory3DAxis>
#include <QtDataVisualization/QValue3DAxis>

namespace wk::stats {

namespace {

// The mouse turns the chart as Blickwinkel says; the wheel zooms.
class Drehgriff : public QAbstract3DInputHandler {
public:
    // Passing the chart as QObject parent ties the handler's lifetime to the chart widget.
    Drehgriff(TDiagramm3D& d) : QAbstract3DInputHandler(&d), d_(d) {}

    // Only the pressed position is handed on; the drag itself is handled in mouseMoveEvent.
    void mousePressEvent(QMouseEvent* e, const QPoint& p) override
    {
        if (e->button() == Qt::LeftButton) d_.blick().linksGedrueckt(p);
        if (e->button() == Qt::RightButton) d_.blick().rechtsGedrueckt(p);
    }
    void mouseMoveEvent(QMouseEvent* e, const QPoint& p) override
    {
        const bool links = e->buttons() & Qt::LeftButton, rechts = e->buttons() & Qt::RightButton;
        // A plain hover with no button held leaves the camera where it is.
        if (!links && !rechts) return;
        d_.blick().bewegt(p, links, rechts);
        d_.blickAnwenden();
    }
    void wheelEvent(QWheelEvent* e) override
    {
        // One standard wheel notch reports 120, so each notch adds 10 to zoom, or subtracts 10
        // when scrolled the other way.
        d_.blick().zoom += e->angleDelta().y() / 12;
        d_.blickAnwenden();
    }

private:
    TDiagramm3D& d_;
};

} // namespace

bool TDiagramm3D::dreiDVerfuegbar()
{
    // The lambda runs on the first call only, and its result holds for the rest of the process.
    // The probe counts as successful only if a context can be created and made current on an
    // offscreen surface of the same format.
    static const bool da = [] {
        QOpenGLContext ctx;
        if (!ctx.create()) return false;
        QOffscreenSurface flaeche;
        flaeche.setFormat(ctx.format());
        flaeche.create();
        if (!flaeche.isValid() || !ctx.makeCurrent(&flaeche)) return false;
        ctx.doneCurrent();
        return true;
    }();
    return da;
}

TDiagramm3D::TDiagramm3D(const QColor& hintergrund, QWidget* eltern) : QWidget(eltern), hintergrund_(hintergrund)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, hintergrund);
    setPalette(pal);
    setAutoFillBackground(true);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->setSpacing(2);
    titel_ = new QLabel(this);
    titel_->setObjectName(QStringLiteral("Titel"));
    QFont f = titel_->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.1);
    titel_->setFont(f);
    titel_->setAlignment(Qt::AlignHCenter);
    l->addWidget(titel_);
    auto* flaeche = new QWidget(this);
    stapel_ = new QStackedLayout(flaeche);
    // Stretch 1 gives the chart area all the height the title does not need.
    l->addWidget(flaeche, 1);

    if (dreiDVerfuegbar()) {
        balken_ = new Q3DBars;
        balken_->setShadowQuality(QAbstract3DGraph::ShadowQualityNone);
        // Left at its default: without selection the rows lose their own colours.
        balken_->setOptimizationHints(QAbstract3DGraph::OptimizationDefault);
        balken_->setBarThickness(1.0f);
        balken_->setBarSpacing(QSizeF(0.4, 0.8));
        // Without perspective the labels at the far end keep their spacing.
        balken_->setOrthoProjection(true);
        Q3DTheme* t = balken_->activeTheme();
        t->setType(Q3DTheme::ThemeQt);
        t->setBackgroundColor(hintergrund);
        t->setWindowColor(hintergrund);
        t->setLabelBackgroundEnabled(false);
        t->setLabelBorderEnabled(false);
        t->setLabelTextColor(Qt::black);
        t->setColorStyle(Q3DTheme::ColorStyleUniform);
        QFont tf = font();
        tf.setPointSize(24);
        t->setFont(tf);
        balken_->rowAxis()->setLabelAutoRotation(30);
        balken_->columnAxis()->setLabelAutoRotation(30);
        balken_->setLocale(QLocale(QLocale::German, QLocale::Germany));
        balken_->valueAxis()->setLabelFormat(QStringLiteral("%.0f"));
        balken_->valueAxis()->setLabelAutoRotation(30);
        reihe_ = new QBar3DSeries;
        reihe_->setMesh(QAbstract3DSeries::MeshBar);
        reihe_->setColorStyle(Q3DTheme::ColorStyleUniform);   // the rows take their own colours
        reihe_->setItemLabelFormat(QStringLiteral("@rowLabel, @colLabel: @valueLabel"));
        balken_->addSeries(reihe_);
        // From here on, mouse and wheel input reaches the camera only through blick_.
        balken_->setActiveInputHandler(new Drehgriff(*this));
        // Turned so the rows in depth show their labels side by side.
        blick_.rotation = 320;
        blick_.elevation = 335;
        blick_.zoom = 100;
        // The container widget takes ownership of the Q3DBars window, so the window is freed along
        // with the widget.
        QWidget* huelle = QWidget::createWindowContainer(balken_, flaeche);
        huelle->setObjectName(QStringLiteral("Balken3D"));
        huelle->setMinimumSize(260, 180);
        huelle->setFocusPolicy(Qt::StrongFocus);
        stapel_->addWidget(huelle);
        // Applies the starting angles set just above; until this call the camera keeps its own
        // default position.
        blickAnwenden();
    } else {
        flachDiagramm_ = neuesDiagramm(hintergrund);
        flachDiagramm_->legend()->show();
        flachDiagramm_->legend()->setAlignment(Qt::AlignRight);
        flach_ = new Diagrammansicht(flachDiagramm_, flaeche);
        flach_->setObjectName(QStringLiteral("Balken2D"));
        stapel_->addWidget(flach_);
    }
}

TDiagramm3D::~TDiagramm3D() = default;

void TDiagramm3D::setzeTitel(const QString& titel, Qt::Alignment ausrichtung)
{
    titel_->setText(titel);
    titel_->setAlignment(ausrichtung);
}

QString TDiagramm3D::titel() const { return titel_->text(); }

void TDiagramm3D::blickAnwenden()
{
    // In the flat chart there is no camera, so view changes do nothing there.
    if (!balken_) return;
    balken_->scene()->activeCamera()->setCameraPosition(blick_.kameraX(), blick_.kameraY(), blick_.kameraZoom());
}

void TDiagramm3D::leeren()
{
    // Empty lists: the 3D path gets an empty array, a 0..1 range and one segment; the flat path
    // gets an empty series and a hidden legend.
    zeichnen({}, {}, {}, {});
}

void TDiagramm3D::zeichnen(const QStringList& zeilen, const QStringList& spalten, const QVector<QVector<double>>& werte,
                           const QList<QColor>& zeilenFarben)
{
    zeilen_ = zeilen;
    spalten_ = spalten;
    werte_ = werte;
    QList<QColor> farben;
    // Yields exactly one colour per row. With no colours given every row is silver; otherwise a
    // missing index takes the last colour, e.g. three rows with [a, b] give a, b, b.
    for (int i = 0; i < zeilen.size(); ++i)
        farben << (zeilenFarben.isEmpty() ? farbe::Silber : zeilenFarben.value(i, zeilenFarben.last()));
    if (!balken_) {
        zweiDZeichnen(farben);
        return;
    }
    auto* feld = new QBarDataArray;
    feld->reserve(zeilen.size());
    double hoechster = 0;
    for (int z = 0; z < zeilen.size(); ++z) {
        auto* zeile = new QBarDataRow(spalten.size());
        for (int s = 0; s < spalten.size(); ++s) {
            // Missing rows or columns in werte read as 0 through value(), so short inputs never
            // index out of range.
            const double w = werte.value(z).value(s);
            (*zeile)[s].setValue(float(w));
            // The maximum starts at 0, so negative values never lower the top of the axis.
            hoechster = std::max(hoechster, w);
        }
        feld->append(zeile);
    }
    // resetArray gives the proxy ownership of feld and its rows, and also sets the row and column
    // labels.
    reihe_->dataProxy()->resetArray(feld, zeilen, spalten);
    reihe_->setColorStyle(Q3DTheme::ColorStyleUniform);
    reihe_->setRowColors(farben);
    // If all values are 0 or below, the axis still gets the range 0..1.
    balken_->valueAxis()->setRange(0, float(hoechster <= 0 ? 1 : hoechster));
    // Whole numbers on the value axis: at most ten steps.
    int schritte = int(hoechster <= 0 ? 1 : hoechster);
    while (schritte > 10) schritte = (schritte + 1) / 2;
    // The step count is the truncated maximum, halved with rounding up until it is 10 or less,
    // e.g. 37 → 19 → 10 segments; a maximum of 3.7 gives 3.
    balken_->valueAxis()->setSegmentCount(std::max(1, schritte));
    balken_->valueAxis()->setSubSegmentCount(1);
}

void TDiagramm3D::zweiDZeichnen(const QList<QColor>& farben)
{
    auto* reihe = new QBarSeries;
    for (int z = 0; z < zeilen_.size(); ++z) {
        QVector<double> w;
        for (int s = 0; s < spalten_.size(); ++s) w << werte_.value(z).value(s);
        // One bar set per row, holding one value per column; columns become the categories, so the
        // rows stand side by side within each column.
        reihe->append(neuerSatz(zeilen_[z], w, farben.value(z), false));
    }
    balkenSetzen(flachDiagramm_, reihe, spalten_);
    flachDiagramm_->legend()->setVisible(!zeilen_.isEmpty());
}

} // namespace wk::stats

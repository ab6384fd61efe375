/*
 * Builds Qt Charts bar charts in German number format: a gradient brush, a preset chart, a bar set
 * factory, a helper that puts a bar series on the chart's reused axes and sizes the value axis, a
 * percent formatter, and a chart view that turns labels upright when they don't fit. balkenSetzen
 * works on any QChart, typically one from neuesDiagramm. Diagrammansicht re-checks label angles
 * whenever the plot area changes or the view is resized, so angles follow the series currently
 * shown.
 */
#include "stats/ui/Diagrammstil.h"

#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QFontMetrics>
#include <QHorizontalBarSeries>
#include <QHorizontalPercentBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLinearGradient>
#include <QLocale>
#include <QPercentBarSeries>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <cmath>

namespace wk::stats {

namespace {
// A fresh German/Germany locale on each call, used for the chart, the percent text and for
// measuring value labels, so measured text matches what is drawn.
QLocale deutsch() { return QLocale(QLocale::German, QLocale::Germany); }

// True only for the three horizontal bar types; these get categories on the left and are skipped
// by beschriftungAnpassen.
bool waagerecht(const QAbstractBarSeries* r)
{
    return r->type() == QAbstractSeries::SeriesTypeHorizontalBar || r->type() == QAbstractSeries::SeriesTypeHorizontalStackedBar ||
           r->type() == QAbstractSeries::SeriesTypeHorizontalPercentBar;
}

// Anything but a plain vertical or horizontal bar series counts as stacked, percent series
// included; balkenSetzen checks percent types first.
bool gestapelt(const QAbstractBarSeries* r)
{
    return r->type() != QAbstractSeries::SeriesTypeBar && r->type() != QAbstractSeries::SeriesTypeHorizontalBar;
}
} // namespace

QBrush balkenPinsel(const QColor& c, bool verlauf)
{
    if (!verlauf) return QBrush(c);
    // Light at the top, the colour itself at the foot of the bar.
    QLinearGradient g(0, 0, 0, 1);
    // ObjectBoundingMode maps 0..1 onto each bar's own rectangle, so short and tall bars both show
    // the whole gradient.
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, c.lighter(170));
    g.setColorAt(1, c);
    return QBrush(g);
}

QChart* neuesDiagramm(const QColor& hintergrund)
{
    auto* c = new QChart;
    c->setLocale(deutsch());
    c->setLocalizeNumbers(true);
    c->setAnimationOptions(QChart::NoAnimation);
    c->setBackgroundBrush(hintergrund);
    c->setBackgroundRoundness(0);
    c->setMargins(QMargins(4, 4, 4, 4));
    c->legend()->hide();
    QFont f = c->titleFont();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.1);
    c->setTitleFont(f);
    return c;
}

QBarSet* neuerSatz(const QString& name, const QVector<double>& werte, const QColor& c, bool verlauf)
{
    auto* s = new QBarSet(name);
    for (double w : werte) s->append(w);
    s->setBrush(balkenPinsel(c, verlauf));
    // The outline is a darker shade of the fill, half a pixel wide.
    s->setPen(QPen(c.darker(130), 0.5));
    s->setLabelColor(Qt::black);
    return s;
}

void balkenSetzen(QChart* c, QAbstractBarSeries* reihe, const QStringList& kategorien, bool ganz)
{
    // The axes stay with the chart; only the series is new. (Axes taken out
    // and made anew left their old labels standing in the picture.)
    c->removeAllSeries();
    // Finds the chart's category and value axes; if there are several of one kind, the last one
    // found is used.
    QBarCategoryAxis* kat = nullptr;
    QValueAxis* wert = nullptr;
    for (QAbstractAxis* a : c->axes()) {
        if (auto* k = qobject_cast<QBarCategoryAxis*>(a)) kat = k;
        else if (auto* v = qobject_cast<QValueAxis*>(a)) wert = v;
    }
    const bool quer = waagerecht(reihe);
    // Axes are only made on the first call, and their side is chosen from this series'
    // orientation; a reused axis keeps the side it was given then.
    if (!kat) {
        kat = new QBarCategoryAxis;
        c->addAxis(kat, quer ? Qt::AlignLeft : Qt::AlignBottom);
    }
    if (!wert) {
        wert = new QValueAxis;
        c->addAxis(wert, quer ? Qt::AlignBottom : Qt::AlignLeft);
    }
    // The series has to be in the chart before attachAxis can link it to the axes.
    c->addSeries(reihe);
    // Clearing first replaces the previous categories instead of adding to them.
    kat->clear();
    kat->append(kategorien);
    // "%d" shows nothing when numbers are localized; "%.0f" gives "1.500".
    wert->setLabelFormat(ganz ? QStringLiteral("%.0f") : QStringLiteral("%.1f"));
    reihe->attachAxis(kat);
    reihe->attachAxis(wert);
    double hoechster = 0;
    if (reihe->type() == QAbstractSeries::SeriesTypePercentBar || reihe->type() == QAbstractSeries::SeriesTypeHorizontalPercentBar) {
        hoechster = 100;
    } else if (gestapelt(reihe)) {
        // Stacked: the highest column total. Sets {3, 5} and {4} over two categories give totals 7
        // and 5, so 7; a set shorter than the category list adds 0.
        for (int i = 0; i < kategorien.size(); ++i) {
            double summe = 0;
            for (QBarSet* s : reihe->barSets()) summe += i < s->count() ? s->at(i) : 0;
            hoechster = std::max(hoechster, summe);
        }
    } else {
        // Side by side: the single highest value of any set.
        for (QBarSet* s : reihe->barSets())
            for (int i = 0; i < s->count(); ++i) hoechster = std::max(hoechster, s->at(i));
    }
    // A percent series always has hoechster 100 here, so it gets a fixed 0..100 axis with ticks 0,
    // 20, ..., 100.
    if (hoechster == 100 && (reihe->type() == QAbstractSeries::SeriesTypePercentBar ||
                             reihe->type() == QAbstractSeries::SeriesTypeHorizontalPercentBar)) {
        wert->setRange(0, 100);
        wert->setTickCount(6);
        return;
    }
    // Room above the highest bar for its value; whole steps for counts.
    const double oben = hoechster <= 0 ? 1 : hoechster * 1.12;
    // Highest 25 gives 28 (12 % headroom), and for counts ceil keeps it whole; empty or all-zero
    // data gets 0..1.
    wert->setRange(0, ganz ? std::ceil(oben) : oben);
    wert->setTickCount(6);
    if (ganz) wert->applyNiceNumbers();
    // Small count ranges get one tick per whole number, e.g. max 4 gives 5 ticks 0..4, so no
    // fractional steps appear.
    if (ganz && wert->max() <= 5) wert->setTickCount(int(wert->max()) + 1);
}

QString prozentText(double anteil)
{
    // 0.125 gives 12.5, below 10, so one decimal: "12,5 %"; 0.5 gives 50 and no decimal: "50 %".
    return deutsch().toString(anteil * 100.0, 'f', anteil * 100.0 >= 10 ? 0 : 1) + QStringLiteral(" %");
}

Diagrammansicht::Diagrammansicht(QChart* c, QWidget* eltern) : QChartView(c, eltern)
{
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    setMinimumSize(260, 180);
    // Re-fits labels whenever the chart lays out its plot area again, e.g. after new series or
    // axes.
    connect(c, &QChart::plotAreaChanged, this, [this] { beschriftungAnpassen(); });
}

void Diagrammansicht::resizeEvent(QResizeEvent* e)
{
    // The base class resizes the chart first, so the plot area measured below is the new one.
    QChartView::resizeEvent(e);
    beschriftungAnpassen();
}

void Diagrammansicht::beschriftungAnpassen()
{
    QChart* c = chart();
    if (!c) return;
    const QRectF flaeche = c->plotArea();
    // Before the first layout the plot area is empty and no slot width can be computed.
    if (flaeche.width() <= 0) return;
    for (QAbstractSeries* s : c->series()) {
        auto* reihe = qobject_cast<QAbstractBarSeries*>(s);
        if (!reihe || waagerecht(reihe)) continue;
        QBarCategoryAxis* kat = nullptr;
        for (QAbstractAxis* a : reihe->attachedAxes())
            if ((kat = qobject_cast<QBarCategoryAxis*>(a))) break;
        if (!kat || kat->count() == 0) continue;
        // Width per category: plot width 400 with 8 categories gives 50 pixels.
        const double platz = flaeche.width() / kat->count();
        const QFontMetrics fm(kat->labelsFont());
        int breit = 0;
        for (const QString& t : kat->categories()) breit = std::max(breit, fm.horizontalAdvance(t));
        // The chart wants room around a label, or it cuts the label short.
        const qreal winkel = breit * 1.4 + 10 > platz ? -90 : 0;
        // The angle is only set when it differs, so repeated calls leave the axis as it is.
        // Example: a 30-pixel label needs 30*1.4+10 = 52 > 50, so it turns to -90.
        if (kat->labelsAngle() != winkel) kat->setLabelsAngle(winkel);

        // Bar values are only measured when the series shows them.
        if (!reihe->isLabelsVisible()) continue;
        // Bars side by side share the slot; stacked ones have it each.
        const int nebeneinander = gestapelt(reihe) ? 1 : std::max<qsizetype>(1, reihe->count());
        // Slot 50, bar width 0.8 and 3 sets side by side give about 13.3 pixels per bar.
        const double balken = platz * reihe->barWidth() / nebeneinander;
        QFont lf;
        // The font of the last bar set stands for all sets.
        for (QBarSet* b : reihe->barSets()) lf = b->labelFont();
        const QFontMetrics lfm(lf);
        int wert = 0;
        for (QBarSet* b : reihe->barSets())
            for (int i = 0; i < b->count(); ++i)
                wert = std::max(wert, lfm.horizontalAdvance(deutsch().toString(qRound64(b->at(i)))));
        // A value wider than its bar (with 2 pixels spare) turns every value label of the series
        // upright.
        const qreal lw = wert + 2 > balken ? -90 : 0;
        if (reihe->labelsAngle() != lw) reihe->setLabelsAngle(lw);
    }
}

} // namespace wk::stats

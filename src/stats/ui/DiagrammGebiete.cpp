/*
 * Fills three cream-coloured frames of statistics charts. The pie groups small shares into one
 * "Andere" slice. The horizontal bars split each area into second, lead and not-yet-climbed
 * segments, and their context menu switches between absolute and percent and shows or hides value
 * labels. Every change rebuilds the bar series from the stored gebiete_. The month frame reshapes
 * twelve series into rows for the shared 3D bar widget.
 */
#include "stats/ui/DiagrammGebiete.h"

#include "stats/ui/Diagramm3D.h"
#include "stats/ui/Diagrammstil.h"

#include <QActionGroup>
#include <QBarSet>
#include <QContextMenuEvent>
#include <QHorizontalPercentBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QVBoxLayout>

namespace wk::stats {

namespace {
void faerben(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}
} // namespace

// ---------------------------------------------------------------- area pie

TFrameGebietsanteile::TFrameGebietsanteile(QWidget* eltern) : QWidget(eltern)
{
    setObjectName(QStringLiteral("FrameGebietsanteile"));
    faerben(this, farbe::Creme);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    chart_ = neuesDiagramm(farbe::Creme);
    reihe_ = new QPieSeries;
    reihe_->setPieSize(0.62);
    chart_->addSeries(reihe_);
    // Names and shares stand in the legend, one a line, where a long name has
    // room; beside the pie they were cut to "Bielatal ...".
    chart_->legend()->setAlignment(Qt::AlignRight);
    chart_->legend()->show();
    ansicht_ = new Diagrammansicht(chart_, this);
    ansicht_->setObjectName(QStringLiteral("ChartGebiete"));
    l->addWidget(ansicht_);
}

const QList<QColor>& TFrameGebietsanteile::farben()
{
    static const QList<QColor> f = {QColor(0xFF, 0xE8, 0xAA), QColor(0xDA, 0xC0, 0x58), QColor(0xE7, 0xAE, 0x29),
                                    QColor(0xF7, 0x99, 0x3C), QColor(0xA0, 0xD0, 0x46), QColor(0x51, 0xCA, 0x97),
                                    QColor(0x4F, 0xCC, 0xB9), QColor(0x4E, 0xAD, 0xCD), QColor(0x4F, 0x68, 0xCC),
                                    QColor(0xA2, 0x4A, 0xD0), QColor(0xCE, 0x4D, 0x71), QColor(0xBD, 0xA6, 0x5E)};
    return f;
}

void TFrameGebietsanteile::zeichnen(const Reihe& werte, const QString& titel)
{
    reihe_->clear();
    chart_->setTitle(titel);
    double summe = 0;
    for (const Wert& w : werte) summe += w.zahl;
    // With no positive total, the pie stays empty under its new title, which also avoids dividing
    // by zero below.
    if (summe <= 0) return;
    // Slices below 2 % have no room for a label; two or more become one.
    int kleine = 0;
    // Slices under 2 % are merged only when there are at least two of them; a single small slice
    // keeps its own name and colour.
    for (const Wert& w : werte) kleine += w.zahl / summe < 0.02 ? 1 : 0;
    double andere = 0;
    for (int i = 0; i < werte.size(); ++i) {
        const Wert& w = werte[i];
        if (w.zahl <= 0) continue;
        if (kleine >= 2 && w.zahl / summe < 0.02) {
            andere += w.zahl;
            continue;
        }
        QPieSlice* s = reihe_->append(w.text + QLatin1Char(' ') + prozentText(w.zahl / summe), w.zahl);
        // The colour follows the entry's position in werte rather than the slice count, so an area
        // keeps its colour even when earlier entries are skipped or merged.
        s->setColor(farben().at(i % farben().size()));
        s->setBorderColor(Qt::white);
    }
    if (andere > 0) {
        QPieSlice* s = reihe_->append(QStringLiteral("Andere ") + prozentText(andere / summe), andere);
        s->setColor(farbe::Silber);
        s->setBorderColor(Qt::white);
    }
}

// ---------------------------------------------------------------- summits per area

TFrameGipfelJeGebiet::TFrameGipfelJeGebiet(QWidget* eltern) : QWidget(eltern)
{
    setObjectName(QStringLiteral("FrameGipfelJeGebiet"));
    faerben(this, farbe::Creme);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    chart_ = neuesDiagramm(farbe::Creme);
    chart_->setTitle(QStringLiteral("Bestiegene Gipfel in den Gebieten der Region"));
    ansicht_ = new Diagrammansicht(chart_, this);
    ansicht_->setObjectName(QStringLiteral("ChartGipfel"));
    // Disabling the view's own menu lets right-clicks reach contextMenuEvent of this frame, which
    // shows menue_.
    ansicht_->setContextMenuPolicy(Qt::NoContextMenu);
    l->addWidget(ansicht_);

    menue_ = new QMenu(this);
    menue_->setObjectName(QStringLiteral("KontextmenueGipfel"));
    // An action group is exclusive by default, so exactly one of absolut and prozentual stays
    // checked; prozentual is the starting mode.
    auto* gruppe = new QActionGroup(this);
    absolut_ = menue_->addAction(QStringLiteral("absolut"));
    absolut_->setObjectName(QStringLiteral("absolut"));
    prozent_ = menue_->addAction(QStringLiteral("prozentual"));
    prozent_->setObjectName(QStringLiteral("prozentual"));
    for (QAction* a : {absolut_, prozent_}) {
        a->setCheckable(true);
        gruppe->addAction(a);
    }
    prozent_->setChecked(true);
    menue_->addSeparator();
    werte_ = menue_->addAction(QStringLiteral("Werte anzeigen"));
    werte_->setObjectName(QStringLiteral("WerteAnzeigen"));
    werte_->setCheckable(true);
    // Each of the three menu entries rebuilds the series with the new settings.
    connect(absolut_, &QAction::triggered, this, [this] { neuZeichnen(); });
    connect(prozent_, &QAction::triggered, this, [this] { neuZeichnen(); });
    connect(werte_, &QAction::triggered, this, [this] { neuZeichnen(); });
}

void TFrameGipfelJeGebiet::contextMenuEvent(QContextMenuEvent* e)
{
    menue_->exec(e->globalPos());
}

void TFrameGipfelJeGebiet::setzeProzentual(bool an)
{
    (an ? prozent_ : absolut_)->setChecked(true);
    neuZeichnen();
}

bool TFrameGipfelJeGebiet::prozentual() const { return prozent_->isChecked(); }

void TFrameGipfelJeGebiet::setzeWerteAnzeigen(bool an)
{
    werte_->setChecked(an);
    neuZeichnen();
}

bool TFrameGipfelJeGebiet::werteAnzeigen() const { return werte_->isChecked(); }

void TFrameGipfelJeGebiet::pcdZeichnen(TDM_Statistik& dm, int personId, int regionId)
{
    QVector<GipfelZahlen> l;
    try {
        l = dm.gipfelJeGebiet(personId, regionId);
    } catch (const std::exception&) {
        // Drawn as far as it came.
    }
    // If the query throws, l keeps its empty default value, so an empty chart is drawn.
    zeichnen(l);
}

void TFrameGipfelJeGebiet::zeichnen(const QVector<GipfelZahlen>& gebiete)
{
    gebiete_ = gebiete;
    neuZeichnen();
}

void TFrameGipfelJeGebiet::neuZeichnen()
{
    // The series is rebuilt on every call because the percent and stacked kinds are different
    // classes.
    QAbstractBarSeries* reihe = prozentual() ? static_cast<QAbstractBarSeries*>(new QHorizontalPercentBarSeries)
                                             : static_cast<QAbstractBarSeries*>(new QHorizontalStackedBarSeries);
    QVector<double> nach, vor, rest;
    QStringList namen;
    // The first area stands at the top.
    for (auto it = gebiete_.crbegin(); it != gebiete_.crend(); ++it) {
        namen << it->gebiet;
        // The three segments add up to gesamt: e.g. gesamt 50, bestiegen 20, vorgestiegen 5 give
        // 15 second, 5 led and 30 remaining.
        nach << it->bestiegen - it->vorgestiegen;
        vor << it->vorgestiegen;
        rest << it->gesamt - it->bestiegen;
    }
    reihe->append(neuerSatz(QStringLiteral("Nachstieg"), nach, farbe::Dunkelblau, true));
    reihe->append(neuerSatz(QStringLiteral("Vorstieg"), vor, farbe::Rot, true));
    reihe->append(neuerSatz(QStringLiteral("Gesamt"), rest, farbe::Silber, false));
    reihe->setBarWidth(0.7);
    reihe->setLabelsVisible(werteAnzeigen());
    reihe->setLabelsPosition(QAbstractBarSeries::LabelsCenter);
    reihe->setLabelsPrecision(4);
    // Labels are black on the silver segment and white on the dark blue and red ones.
    for (QBarSet* s : reihe->barSets()) s->setLabelColor(s->label() == QLatin1String("Gesamt") ? Qt::black : Qt::white);
    balkenSetzen(chart_, reihe, namen);
}

// ---------------------------------------------------------------- grades per month

TFrame_Diagramm_GradeMonate::TFrame_Diagramm_GradeMonate(QWidget* eltern) : QWidget(eltern)
{
    setObjectName(QStringLiteral("Frame_Diagramm_GradeMonate"));
    faerben(this, farbe::Creme);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    chart_ = new TDiagramm3D(farbe::Creme, this);
    chart_->setObjectName(QStringLiteral("ChartGradeMonate"));
    chart_->setzeTitel(QStringLiteral("Monate des Jahres"), Qt::AlignLeft);
    chart_->blick().rotation = 337;
    chart_->blick().elevation = 323;
    chart_->blick().zoom = 80;   // the month names need room at the side
    chart_->blickAnwenden();
    l->addWidget(chart_);
}

void TFrame_Diagramm_GradeMonate::zeichnen(const QVector<Reihe>& monate)
{
    static const char* const namen[] = {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli",
                                        "August", "September", "Oktober", "November", "Dezember"};
    QStringList zeilen, spalten;
    QVector<QVector<double>> werte;
    // Always twelve rows; a month missing from monate gives an empty row, which the chart widget
    // fills with zeros.
    for (int m = 0; m < 12; ++m) {
        zeilen << QString::fromUtf8(namen[m]);
        QVector<double> w;
        for (const Wert& x : monate.value(m)) w << x.zahl;
        werte << w;
    }
    // The column labels come only from January's entries, so every month is read in January's
    // column order; with no January there are no columns.
    for (const Wert& x : monate.value(0)) spalten << x.text;
    // Every value silver; December stands out a little.
    QList<QColor> farben(12, farbe::Silber);
    farben[11] = QColor(0x61, 0x96, 0xD6);
    chart_->zeichnen(zeilen, spalten, werte, farben);
}

} // namespace wk::stats

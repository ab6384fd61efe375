/*
 * Shows statistics charts chosen by a topic code: a stacked main area holding bar chart views, a
 * 3D chart and several chart frames, plus a bottom strip with a small pie. pcdThemaZeigen resets
 * the view, then dispatches the code to chart1 (bars side by side), chart2 (stacked bars with an
 * optional average line), the pie, or one of the frames, reading all figures from the shared
 * TDM_Statistik. Drawings that take time (year period, grades per month, regions, average line)
 * are reused until the data module signals new figures. Database errors raised while a topic is
 * drawn close the progress display and show an error message.
 */
#include "stats/ui/FrameDiagramme.h"

#include "config/Dialoge.h"
#include "config/Fortschritt.h"
#include "stats/ui/Diagramm3D.h"
#include "stats/ui/DiagrammGebiete.h"
#include "stats/ui/DiagrammExport.h"
#include "stats/ui/Diagrammstil.h"
#include "stats/ui/FramePyramide.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace wk::stats {

namespace {

// Numbers and texts are taken in the same order, so index i of both belongs to the same entry.
QVector<double> zahlen(const Reihe& r)
{
    QVector<double> z;
    for (const Wert& w : r) z << w.zahl;
    return z;
}

QStringList texte(const Reihe& r)
{
    QStringList t;
    for (const Wert& w : r) t << w.text;
    return t;
}

// Colours of the years in the 3D chart, one after the other.
QColor jahresfarbe(int i)
{
    static const QColor f[] = {QColor(0x4F, 0x68, 0xCC), QColor(0xE7, 0xAE, 0x29), QColor(0x51, 0xCA, 0x97),
                               QColor(0xCE, 0x4D, 0x71), QColor(0x4E, 0xAD, 0xCD), QColor(0xA0, 0xD0, 0x46),
                               QColor(0xA2, 0x4A, 0xD0), QColor(0xF7, 0x99, 0x3C), QColor(0x40, 0x80, 0x80)};
    // The index wraps over the 9 colours: the tenth year (i = 9) gets the first colour again.
    return f[i % int(std::size(f))];
}

// Pie strip heights in pixels: the usual one, and a taller one for the summit pie.
constexpr int UntenHoehe = 110;          // the pie needs room for its percentages
constexpr int UntenHoeheGipfel = 160;

} // namespace

// The data module is held by reference and has to outlive this frame.
TFrameDiagramme::TFrameDiagramme(TDM_Statistik& dm, QWidget* eltern) : QWidget(eltern), dm_(dm)
{
    setObjectName(QStringLiteral("FrameDiagramme"));
    setAccessibleName(QStringLiteral("Diagramme"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, farbe::Hintergrund);
    setPalette(pal);
    setAutoFillBackground(true);
    setMinimumSize(300, 300);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    haupt_ = new QStackedWidget(this);
    haupt_->setObjectName(QStringLiteral("Hauptbereich"));
    l->addWidget(haupt_, 1);

    Chart1 = neuesDiagramm();
    Chart1->setTitle(QStringLiteral("Neue Wege und Gipfel (Sächsische Schweiz)"));
    Ansicht1 = new Diagrammansicht(Chart1, haupt_);
    Ansicht1->setObjectName(QStringLiteral("Chart1"));
    Chart2 = neuesDiagramm();
    Ansicht2 = new Diagrammansicht(Chart2, haupt_);
    Ansicht2->setObjectName(QStringLiteral("Chart2"));
    Chart4 = new TDiagramm3D(farbe::Hintergrund, haupt_);
    Chart4->setObjectName(QStringLiteral("Chart4"));
    Chart5 = neuesDiagramm();
    Chart5->setTitle(QStringLiteral("Jahreszeitraum"));
    Chart5->legend()->show();
    Chart5->legend()->setAlignment(Qt::AlignBottom);
    Ansicht5 = new Diagrammansicht(Chart5, haupt_);
    Ansicht5->setObjectName(QStringLiteral("Chart5"));
    FrameGebiete = new TFrameGebietsanteile(haupt_);
    FrameGradeMonate = new TFrame_Diagramm_GradeMonate(haupt_);
    FrameGipfel = new TFrameGipfelJeGebiet(haupt_);
    FramePyramide = new TFramePyramide(dm_, haupt_);
    // Every chart and frame sits in the stacked area; hauptZeigen picks which one is visible.
    for (QWidget* w : {static_cast<QWidget*>(Ansicht1), static_cast<QWidget*>(Ansicht2), static_cast<QWidget*>(Chart4),
                       static_cast<QWidget*>(Ansicht5), static_cast<QWidget*>(FrameGebiete),
                       static_cast<QWidget*>(FrameGradeMonate), static_cast<QWidget*>(FrameGipfel),
                       static_cast<QWidget*>(FramePyramide)})
        haupt_->addWidget(w);
    // The charts of the main area leave the program by their context menu.
    for (Diagrammansicht* a : {Ansicht1, Ansicht2, Ansicht5})
        exportMenueEinrichten(a, [a] { return a->chart()->title(); });

    // Bottom strip: an empty panel and the small pie.
    unten_ = new QWidget(this);
    unten_->setObjectName(QStringLiteral("PanelUnten"));
    auto* ul = new QHBoxLayout(unten_);
    ul->setContentsMargins(0, 0, 0, 0);
    ul->setSpacing(0);
    auto* leer = new QWidget(unten_);
    leer->setObjectName(QStringLiteral("PanelLinks"));
    leer->setFixedWidth(40);
    ul->addWidget(leer);
    Chart3 = neuesDiagramm();
    Chart3->setMargins(QMargins(0, 0, 0, 0));
    // The pie series is made once; untenPie clears and refills it instead of replacing it.
    Series6 = new QPieSeries;
    // The strip is low: a label above or below the pie needs a quarter of its height.
    Series6->setPieSize(0.5);
    Chart3->addSeries(Series6);
    Ansicht3 = new Diagrammansicht(Chart3, unten_);
    Ansicht3->setObjectName(QStringLiteral("Chart3"));
    Ansicht3->setMinimumSize(120, 60);
    ul->addWidget(Ansicht3, 1);
    // The strip starts at the usual height and hidden; only untenPie shows it.
    unten_->setFixedHeight(UntenHoehe);
    unten_->hide();
    l->addWidget(unten_);
    // The year bar chart is the first view shown.
    hauptZeigen(Ansicht1);

    // New figures: nothing drawn before may be shown again.
    connect(&dm_, &TDM_Statistik::datenGeaendert, this, [this] {
        // Resets the drawn flags, sets the region key to 0 so the next region topic redraws, and
        // drops the average line so it is read again.
        pcdCacheZuruecksetzen();
        gebieteSchluessel_ = 0;
        mittellinie_.clear();
        mittellinieGeladen_ = false;
    });
}

TFrameDiagramme::~TFrameDiagramme() = default;

// A positive person_ takes precedence over the session's person; likewise a valid heute_ over
// today's date.
int TFrameDiagramme::person() const { return person_ > 0 ? person_ : wk::db::Sitzung::personId; }
QDate TFrameDiagramme::heute() const { return heute_.isValid() ? heute_ : QDate::currentDate(); }

QWidget* TFrameDiagramme::hauptDiagramm() const { return haupt_->currentWidget(); }
// isVisibleTo(this) gives the strip's own shown state even while the frame itself is not on
// screen.
bool TFrameDiagramme::untenSichtbar() const { return unten_->isVisibleTo(this); }
int TFrameDiagramme::untenHoehe() const { return unten_->height(); }

void TFrameDiagramme::hauptZeigen(QWidget* w) { haupt_->setCurrentWidget(w); }

void TFrameDiagramme::pcdCacheZuruecksetzen()
{
    zeitraumGezeichnet_ = false;
    gradeMonateGezeichnet_ = false;
}

// Two or more cached years count as ready; otherwise the abort flag is cleared and the years are
// prepared behind a progress bar with a cancel button, returning whether that worked.
bool TFrameDiagramme::jahreBereit()
{
    if (dm_.fctJahreImCache(person()) >= 2) return true;
    wk::setzeAbbruch(false);
    wk::FortschrittSchliesser zu;
    auto& f = wk::fortschritt();
    f.zeigenBalken(QStringLiteral("Daten werden analysiert"));
    f.abbruchKnopf(true);
    f.setzeMaximum(4);
    const bool ok = dm_.pcdJahreVorbereiten(person());
    f.statusBalkenPosition(0);
    return ok;
}

// Empty when the home region can't be read, bisher when it has no name, else e.g. "Vorstiege
// (name)".
QString TFrameDiagramme::regionTitel(const QString& art, const QString& bisher)
{
    QString name;
    if (!dm_.heimatRegionName(name)) return {};
    if (name.isEmpty()) return bisher;
    return art + QStringLiteral(" (") + name + QLatin1Char(')');
}

// Null sets are left out; Series1-3 keep the sets as given, nulls included. Each call builds a new
// series, and balkenSetzen removes the previous one.
void TFrameDiagramme::chart1(const QString& titel, const QStringList& kategorien, QBarSet* s1, QBarSet* s2, QBarSet* s3,
                             bool marken)
{
    Series1 = s1;
    Series2 = s2;
    Series3 = s3;
    auto* reihe = new QBarSeries;
    reihe->setBarWidth(0.8);
    for (QBarSet* s : {s1, s2, s3})
        if (s) reihe->append(s);
    reihe->setLabelsVisible(marken);
    reihe->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    balkenSetzen(Chart1, reihe, kategorien);
    Chart1->setTitle(titel);
    hauptZeigen(Ansicht1);
}

// nach is appended before vor, so it lies at the bottom of each stack; labels are white and
// centred on the bars.
void TFrameDiagramme::chart2(const QString& titel, const QStringList& kategorien, QBarSet* vor, QBarSet* nach, bool marken,
                             bool mitLinie)
{
    Series4 = vor;
    Series5 = nach;
    Series10 = nullptr;
    auto* reihe = new QStackedBarSeries;
    reihe->setBarWidth(0.7);
    for (QBarSet* s : {nach, vor})
        if (s) reihe->append(s);
    reihe->setLabelsVisible(marken);
    reihe->setLabelsPosition(QAbstractBarSeries::LabelsCenter);
    for (QBarSet* s : {nach, vor})
        if (s) s->setLabelColor(Qt::white);
    balkenSetzen(Chart2, reihe, kategorien);
    // The average line needs mitLinie and a loaded line; points sit at x = category index, as many
    // as the shorter of the line and the categories.
    if (mitLinie && !mittellinie_.isEmpty()) {
        Series10 = new QLineSeries;
        Series10->setName(QStringLiteral("Mittel"));
        QPen stift(farbe::Grau);
        stift.setWidthF(2.5);
        Series10->setPen(stift);
        for (int i = 0; i < mittellinie_.size() && i < kategorien.size(); ++i) Series10->append(i, mittellinie_[i].zahl);
        Chart2->addSeries(Series10);
        // Attached to every chart axis, the line shares the bars' category and value scales.
        for (QAbstractAxis* a : Chart2->axes()) Series10->attachAxis(a);
    }
    // The title is kept; regionTitel falls back to it when the home region has no name.
    titel2_ = titel;
    Chart2->setTitle(titel);
    hauptZeigen(Ansicht2);
}

// Each slice is labelled with its share of the total, e.g. 30 and 70 give "30 %" and "70 %".
void TFrameDiagramme::untenPie(const QVector<std::pair<double, QColor>>& werte, int hoehe)
{
    Series6->clear();
    double summe = 0;
    for (const auto& [w, c] : werte) summe += w;
    for (const auto& [w, c] : werte) {
        // Zero or negative values get no slice; when all are zero none is added, so the division
        // is never reached.
        if (w <= 0) continue;
        QPieSlice* s = Series6->append(prozentText(w / summe), w);
        s->setColor(c);
        s->setBorderColor(Qt::white);
        // The small pie has no room for the labels of slivers next to each other.
        s->setLabelVisible(w / summe >= 0.04);
    }
    unten_->setFixedHeight(hoehe);
    unten_->show();
}

// Shows the chart for a topic code, starting from an empty state each time.
void TFrameDiagramme::pcdThemaZeigen(int code, const QString& beschriftung, const QString& elternBeschriftung)
{
    // A code of zero or below only asks for the area to be shown.
    if (code <= 0) {
        Q_EMIT anzeigen();
        return;
    }
    // Start from an empty year chart.
    chart1(QString(), {}, nullptr, nullptr, nullptr, false);
    Chart1->setTitle(QString());
    Series4 = Series5 = nullptr;
    Series10 = nullptr;
    Series6->clear();
    // Only codes 500 to 510 keep the loaded average line; any other topic drops it.
    if (code < 500 || code > 510) {
        mittellinie_.clear();
        mittellinieGeladen_ = false;
    }
    // Info text 0 first; topics that have their own text choose it further down.
    Q_EMIT infoTextGewaehlt(0);
    unten_->hide();
    Q_EMIT anzeigen();

    const int p = person();
    try {
        // Empty when the years can't be prepared, so the charts below then show no bars.
        const auto jahreszahlen = [&]() -> QVector<Jahreszahlen> { return jahreBereit() ? dm_.jahreszahlen(p) : QVector<Jahreszahlen>{}; };
        // The member pointer picks one count per year, e.g. &Jahreszahlen::begehungen.
        const auto jahresreihe = [](const QVector<Jahreszahlen>& j, int Jahreszahlen::*feld) {
            QVector<double> w;
            for (const auto& z : j) w << z.*feld;
            return w;
        };
        const auto jahrestexte = [](const QVector<Jahreszahlen>& j) {
            QStringList t;
            for (const auto& z : j) t << QString::number(z.jahr);
            return t;
        };
        switch (code) {
        case thema::Neues: {
            const auto j = jahreszahlen();
            chart1(QStringLiteral("Neue Wege und Gipfel (Sächsische Schweiz)"), jahrestexte(j),
                   neuerSatz(QStringLiteral("neue Wege"), jahresreihe(j, &Jahreszahlen::neueWegeSS), farbe::Silber, true),
                   neuerSatz(QStringLiteral("erstmals vorgestiegen"), jahresreihe(j, &Jahreszahlen::erstvorstiegeSS), farbe::Rot, true),
                   neuerSatz(QStringLiteral("neue Gipfel"), jahresreihe(j, &Jahreszahlen::neueGipfelSS), farbe::Petrol, true), false);
            // Three sets side by side: the legend stays hidden here.
            Chart1->legend()->hide();
            Q_EMIT infoTextGewaehlt(22);
            break;
        }
        case thema::NeueGipfel: {
            const auto j = jahreszahlen();
            chart1(QStringLiteral("Neue Gipfel (Sächsische Schweiz)"), jahrestexte(j), nullptr, nullptr,
                   neuerSatz(QStringLiteral("neue Gipfel"), jahresreihe(j, &Jahreszahlen::neueGipfelSS), farbe::Petrol, true), true);
            break;
        }
        case thema::Erstvorstiege: {
            const auto j = jahreszahlen();
            chart1(QStringLiteral("Erstmals vorgestiegene Wege (Sächsische Schweiz)"), jahrestexte(j), nullptr,
                   neuerSatz(QStringLiteral("erstmals vorgestiegen"), jahresreihe(j, &Jahreszahlen::erstvorstiegeSS), farbe::Rot, true),
                   nullptr, true);
            break;
        }
        case thema::NeueWege: {
            const auto j = jahreszahlen();
            chart1(QStringLiteral("Neue Wege (Sächsische Schweiz)"), jahrestexte(j),
                   neuerSatz(QStringLiteral("neue Wege"), jahresreihe(j, &Jahreszahlen::neueWegeSS), farbe::Silber, true), nullptr,
                   nullptr, true);
            break;
        }
        case thema::Klettertage: {
            const auto j = jahreszahlen();
            chart1(QStringLiteral("Begehungen und Klettertage"), jahrestexte(j), nullptr,
                   neuerSatz(QStringLiteral("Begehungen"), jahresreihe(j, &Jahreszahlen::begehungen), farbe::Rot, true),
                   neuerSatz(QStringLiteral("Klettertage"), jahresreihe(j, &Jahreszahlen::klettertage), farbe::Petrol, true), false);
            Q_EMIT infoTextGewaehlt(23);
            break;
        }
        case thema::Begehungen: {
            const auto j = jahreszahlen();
            chart1(QStringLiteral("Begehungen"), jahrestexte(j), nullptr,
                   neuerSatz(QStringLiteral("Begehungen"), jahresreihe(j, &Jahreszahlen::begehungen), farbe::Rot, true), nullptr, true);
            break;
        }
        case thema::Tage: {
            const auto j = jahreszahlen();
            chart1(QStringLiteral("Klettertage"), jahrestexte(j), nullptr, nullptr,
                   neuerSatz(QStringLiteral("Klettertage"), jahresreihe(j, &Jahreszahlen::klettertage), farbe::Petrol, true), true);
            break;
        }
        case thema::Wochentage: {
            const Reihe r = dm_.wochentage(p);
            chart1(QStringLiteral("Wochentage (Klettertage)"), texte(r), nullptr, nullptr,
                   neuerSatz(QStringLiteral("Klettertage"), zahlen(r), farbe::Petrol, true), true);
            break;
        }
        case thema::Monate: {
            QStringList k;
            QVector<double> beg, tage;
            for (const MonatsZahl& m : dm_.monate(p)) {
                k << QString::number(m.monat);
                beg << m.begehungen;
                tage << m.tage;
            }
            QBarSet* s3 = neuerSatz(QStringLiteral("Klettertage"), tage, farbe::Petrol, true);
            // Day values would crowd the ascent values, so their labels are made invisible.
            s3->setLabelColor(Qt::transparent);   // values only on the ascents
            chart1(QStringLiteral("Monate (Begehungen und Tage)"), k, nullptr,
                   neuerSatz(QStringLiteral("Begehungen"), beg, farbe::Rot, true), s3, true);
            break;
        }
        case thema::Gebiete:
            // The region chart is only redrawn when another region topic was shown last; the date
            // span covers every year.
            if (gebieteSchluessel_ != thema::Gebiete)
                pcdGebieteZeichnen(QStringLiteral("tage"), QDate(1900, 1, 1), QDate(2200, 12, 31));
            gebieteSchluessel_ = thema::Gebiete;
            hauptZeigen(FrameGebiete);
            break;
        // Top-10 topics are drawn elsewhere: the outer window hides its forms and info text, and
        // the strip stays hidden.
        case thema::Top10Tage:
        case thema::Top10Begehungen:
            Q_EMIT formulareVerbergen();
            Q_EMIT infoTextVerbergen();
            return;
        case thema::JahreGesamt: {
            const auto j = jahreszahlen();
            double vor = 0, nach = 0;
            // Totals over all years feed the pie below.
            for (const auto& z : j) {
                vor += z.vorstiege;
                nach += z.nachstiege();
            }
            QVector<double> n;
            for (const auto& z : j) n << z.nachstiege();
            chart2(QStringLiteral("Vor- und Nachstiege"), jahrestexte(j),
                   neuerSatz(QStringLiteral("Vorstiege"), jahresreihe(j, &Jahreszahlen::vorstiege), farbe::Rot, true),
                   neuerSatz(QStringLiteral("Nachstiege"), n, farbe::Dunkelblau, true), false, false);
            untenPie({{vor, farbe::Rot}, {nach, farbe::Marine}}, UntenHoehe);
            Q_EMIT infoTextGewaehlt(24);
            break;
        }
        case thema::Vorstiege: {
            const auto j = jahreszahlen();
            chart2(QStringLiteral("Vorstiege"), jahrestexte(j),
                   neuerSatz(QStringLiteral("Vorstiege"), jahresreihe(j, &Jahreszahlen::vorstiege), farbe::Rot, true), nullptr, true,
                   false);
            break;
        }
        case thema::Nachstiege: {
            const auto j = jahreszahlen();
            QVector<double> n;
            for (const auto& z : j) n << z.nachstiege();
            chart2(QStringLiteral("Nachstiege"), jahrestexte(j), nullptr,
                   neuerSatz(QStringLiteral("Nachstiege"), n, farbe::Dunkelblau, true), true, false);
            break;
        }
        case thema::GradeGesamt:
        case thema::Leistungsdichte:
        case thema::VorstiegeHeimat:
        case thema::NachstiegeHeimat:
        case thema::VorstiegeGesamt:
        case thema::NachstiegeGesamt:
        case thema::GradeHeimat:
        case thema::Versuche:
            gradeZeigen(code);
            break;
        case thema::Jahre:
            // Without prepared years only the cleared year chart remains.
            if (!jahreBereit()) break;
            dreiDZeichnen();
            mittellinieLaden();
            Q_EMIT infoTextGewaehlt(26);
            break;
        case thema::Jahr: {
            bool istJahr = false;
            // The label is the year; a label that isn't a number shows the home grades of all
            // years.
            const int jahr = beschriftung.trimmed().toInt(&istJahr);
            if (!istJahr) {
                // "Alle": the home region's grades of all years, without the average.
                mittellinie_.clear();
                mittellinieGeladen_ = false;
                gradeZeigen(thema::GradeHeimat);
                Q_EMIT infoTextGewaehlt(27);
                break;
            }
            // The average is loaded first so chart2 can draw it with mitLinie.
            mittellinieLaden();
            const Gradpaar g = dm_.gradeJahr(p, jahr);
            chart2(QStringLiteral("Grade (%1)").arg(jahr), texte(g.vor),
                   neuerSatz(QStringLiteral("Vorstiege"), zahlen(g.vor), farbe::Rot, true),
                   neuerSatz(QStringLiteral("Nachstiege"), zahlen(g.nach), farbe::Dunkelblau, true), false, true);
            Q_EMIT infoTextGewaehlt(27);
            break;
        }
        case thema::GebieteHeimat:
            if (gebieteSchluessel_ != thema::GebieteHeimat)
                pcdGebieteZeichnen(QStringLiteral("begehungen"), QDate(1800, 1, 1), QDate(2200, 12, 31));
            gebieteSchluessel_ = thema::GebieteHeimat;
            hauptZeigen(FrameGebiete);
            Q_EMIT infoTextGewaehlt(30);
            break;
        case thema::GebieteJahr: {
            bool ok = false;
            const QString jahr = elternBeschriftung.trimmed();
            // The key is the year text followed by 503, e.g. "2019" gives 2019503; the same year
            // again skips the redraw, and an unreadable year leaves the frame as it was.
            const int schluessel = (jahr + QStringLiteral("503")).toInt(&ok);
            if (ok && schluessel != gebieteSchluessel_) {
                const int j = jahr.toInt();
                pcdGebieteZeichnen(QStringLiteral("begehungen"), QDate(j, 1, 1), QDate(j, 12, 31));
                gebieteSchluessel_ = schluessel;
            }
            hauptZeigen(FrameGebiete);
            break;
        }
        case thema::Jahreszeitraum:
            // The period chart is drawn once until new figures come; with fewer than two years it
            // has no series and the year chart stays.
            if (!zeitraumGezeichnet_) jahreszeitraumZeichnen();
            if (!Chart5->series().isEmpty()) hauptZeigen(Ansicht5);
            Q_EMIT infoTextGewaehlt(28);
            break;
        case thema::Gipfel: {
            const int region = dm_.heimatRegionId();
            hauptZeigen(FrameGipfel);
            FrameGipfel->pcdZeichnen(dm_, p, region);
            const GipfelZahlen s = dm_.gipfelSumme(p, region);
            // Slices: led, climbed but not led, and not climbed; the strip grows to at least 160
            // pixels and never shrinks here.
            untenPie({{double(s.vorgestiegen), farbe::Rot}, {double(s.bestiegen - s.vorgestiegen), farbe::Marine},
                      {double(s.gesamt - s.bestiegen), farbe::Silber}},
                     std::max(UntenHoeheGipfel, unten_->height()));
            Q_EMIT infoTextGewaehlt(29);
            break;
        }
        case thema::Pyramide:
        case thema::PyramideJahr: {
            bool ok = false;
            // The whole pyramid uses year 0; a year label that isn't a number falls back to 0.
            const int jahr = code == thema::PyramideJahr ? beschriftung.trimmed().toInt(&ok) : 0;
            FramePyramide->zeichnen(p, ok ? jahr : 0);
            hauptZeigen(FramePyramide);
            Q_EMIT infoTextGewaehlt(31);
            break;
        }
        case thema::MonateHeimat:
            hauptZeigen(FrameGradeMonate);
            // The grades per month are drawn once until new figures arrive.
            if (!gradeMonateGezeichnet_) pcdGradeMonateZeichnen();
            gradeMonateGezeichnet_ = true;
            break;
        default:
            // Codes from ErsterWeg up to 99 above it are shown elsewhere, as with the top-10
            // topics.
            if (code >= thema::ErsterWeg && code < thema::ErsterWeg + 100) {
                Q_EMIT formulareVerbergen();
                Q_EMIT infoTextVerbergen();
                return;
            }
            break;
        }
    } catch (const wk::db::DbFehler& e) {
        wk::fortschritt().schliessen();
        wk::dialoge().fehler(wk::db::TDM1::TextFehlerSQL + e.text());
    }
}

void TFrameDiagramme::gradeZeigen(int code)
{
    const int p = person();
    Reihe vor, nach;
    QString titel;
    bool marken = true;
    switch (code) {
    case thema::GradeGesamt:
    case thema::Leistungsdichte: {
        const Gradpaar g = dm_.gradeGesamt(p);
        vor = g.vor;
        nach = g.nach;
        titel = QStringLiteral("Grade (gesamt)");
        // Overview charts show no values on the bars.
        marken = false;
        if (code == thema::Leistungsdichte) Q_EMIT infoTextGewaehlt(30);
        break;
    }
    case thema::VorstiegeHeimat:
        vor = dm_.gradeHeimat(p).vor;
        titel = regionTitel(QStringLiteral("Vorstiege"), titel2_);
        break;
    case thema::NachstiegeHeimat:
        nach = dm_.gradeHeimat(p).nach;
        titel = regionTitel(QStringLiteral("Nachstiege"), titel2_);
        break;
    case thema::VorstiegeGesamt:
        vor = dm_.gradeGesamt(p).vor;
        titel = QStringLiteral("Vorstiege (Gesamt)");
        break;
    case thema::NachstiegeGesamt:
        nach = dm_.gradeGesamt(p).nach;
        titel = QStringLiteral("Nachstiege (Gesamt)");
        break;
    case thema::GradeHeimat: {
        // The busy display is painted by processing events before the slow query.
        wk::FortschrittSchliesser zu;
        wk::fortschritt().zeigenBeschaeftigt(QStringLiteral("Daten werden analysiert"));
        wk::ereignisseVerarbeiten();
        const Gradpaar g = dm_.gradeHeimat(p);
        vor = g.vor;
        nach = g.nach;
        titel = regionTitel(QStringLiteral("Grade"), titel2_);
        marken = false;
        Q_EMIT infoTextGewaehlt(25);
        break;
    }
    case thema::Versuche: {
        // Attempts get a single flat grey set and no strip.
        vor = dm_.gradVersuche(p);
        chart2(QStringLiteral("Versuche"), texte(vor), neuerSatz(QStringLiteral("Versuche"), zahlen(vor), farbe::Grau, false),
               nullptr, false, false);
        return;
    }
    default:
        return;
    }
    // Categories come from the ascents, or from the followed climbs when there are none.
    const QStringList k = texte(vor.isEmpty() ? nach : vor);
    // GradeGesamt always gets both sets, even an empty one; other codes leave out an empty side,
    // e.g. VorstiegeHeimat shows only the ascents.
    chart2(titel, k, vor.isEmpty() && code != thema::GradeGesamt ? nullptr : neuerSatz(QStringLiteral("Vorstiege"), zahlen(vor), farbe::Rot, true),
           nach.isEmpty() && code != thema::GradeGesamt ? nullptr : neuerSatz(QStringLiteral("Nachstiege"), zahlen(nach), farbe::Dunkelblau, true),
           marken, false);
}

void TFrameDiagramme::mittellinieLaden()
{
    // Read once until a reset; the year count is read at the same time.
    if (mittellinieGeladen_) return;
    // The number of years divides the average line; it is read with it.
    jahre_ = dm_.fctAnzahlJahre(person());
    mittellinie_ = dm_.durchschnittslinie(person());
    mittellinieGeladen_ = true;
}

void TFrameDiagramme::dreiDZeichnen()
{
    const int p = person();
    const QStringList grade = dm_.gradliste(p);
    QStringList jahre;
    QVector<QVector<double>> werte;
    QList<QColor> farben;
    for (const Jahreszahlen& j : dm_.jahreszahlen(p)) {
        jahre << QString::number(j.jahr);
        QVector<double> w;
        // Led and followed climbs are summed per grade; value(i) gives 0 where a year has fewer
        // grade entries.
        for (int i = 0; i < grade.size(); ++i) w << j.vorSS.value(i) + j.nachSS.value(i);
        werte << w;
        // Colours follow the year's position, not its number.
        farben << jahresfarbe(jahre.size() - 1);
    }
    Chart4->setzeTitel(QStringLiteral("Grade Jahre (Sächsische Schweiz)"));
    Chart4->zeichnen(jahre, grade, werte, farben);
    hauptZeigen(Chart4);
}

void TFrameDiagramme::jahreszeitraumZeichnen()
{
    // Marked drawn first, so a chart left empty for lack of years is not retried until new figures
    // come.
    zeitraumGezeichnet_ = true;
    const int p = person();
    const int a = jahreBereit() ? dm_.fctJahreImCache(p) : 0;
    Chart5->removeAllSeries();
    Series11 = Series13 = nullptr;
    Series12 = nullptr;
    if (a <= 1) return;
    auto& f = wk::fortschritt();
    // The progress bar's maximum grows with the year count.
    f.statusBalkenMaximum(a + 3);
    f.statusBalkenPosition(1);
    const QVector<Zeitraumzeile> z = dm_.jahreszeitraum(p, heute());
    QStringList k;
    QVector<double> vorjahr, dieses;
    for (const Zeitraumzeile& r : z) {
        k << r.grad;
        vorjahr << r.vorjahr;
        dieses << r.diesesJahr;
    }
    auto* reihe = new QBarSeries;
    reihe->setBarWidth(0.8);
    Series13 = neuerSatz(QStringLiteral("Vorjahr"), vorjahr, farbe::Silber, false);
    Series11 = neuerSatz(QStringLiteral("dieses Jahr"), dieses, farbe::Gruen, true);
    reihe->append(Series13);
    reihe->append(Series11);
    balkenSetzen(Chart5, reihe, k);
    Series12 = new QLineSeries;
    Series12->setName(QStringLiteral("Mittel"));
    QPen stift(farbe::Rot);
    stift.setWidthF(2.5);
    Series12->setPen(stift);
    double hoechster = 0;
    for (int i = 0; i < z.size(); ++i) {
        Series12->append(i, z[i].mittel);
        hoechster = std::max({hoechster, z[i].mittel, z[i].vorjahr, z[i].diesesJahr});
    }
    Chart5->addSeries(Series12);
    // The line shares the bars' axes, as the average line in chart2 does.
    for (QAbstractAxis* ax : Chart5->axes()) Series12->attachAxis(ax);
    // A failed commit is caught here and the drawn chart stays.
    try {
        wk::db::dm1().commitRetaining();
    } catch (const wk::db::DbFehler&) {
    }
    f.statusBalkenPosition(0);
}

void TFrameDiagramme::pcdGebieteZeichnen(const QString& art, const QDate& von, const QDate& bis)
{
    wk::FortschrittSchliesser zu;
    wk::fortschritt().zeigenBeschaeftigt(QStringLiteral("Daten werden analysiert..."));
    wk::ereignisseVerarbeiten();
    // "tage" in any case means days; any other value is titled as ascents and passed on unchanged.
    const bool tage = art.trimmed().compare(QLatin1String("tage"), Qt::CaseInsensitive) == 0;
    QString titel = tage ? QStringLiteral("Klettertage je Gebiet") : QStringLiteral("Begehungen je Gebiet");
    // A span within one year names the year, e.g. "(2019)"; a wider span names the whole area.
    titel += von.year() == bis.year() ? QStringLiteral(" (%1)").arg(von.year()) : QStringLiteral(" (Sächsische Schweiz)");
    FrameGebiete->zeichnen(dm_.gebiete(person(), art, von, bis), titel);
    try {
        wk::db::dm1().commitRetaining();
    } catch (const wk::db::DbFehler&) {
    }
}

// Draws the summits per area of a region for the current person.
void TFrameDiagramme::pcdGipfelJeGebietZeichnen(int regionId) { FrameGipfel->pcdZeichnen(dm_, person(), regionId); }

void TFrameDiagramme::pcdGradeMonateZeichnen()
{
    wk::FortschrittSchliesser zu;
    wk::fortschritt().zeigenBeschaeftigt(QStringLiteral("Daten werden analysiert..."));
    wk::ereignisseVerarbeiten();
    // Grades per month, counted up to the current date.
    FrameGradeMonate->zeichnen(dm_.gradeMonate(person(), heute()));
}

} // namespace wk::stats

// The diagram frame on the hand-made log of statistik_log.h: which chart each
// topic draws with which figures, and when a chart is drawn again.
#include "statistik_fixture.h"

#include "db/Aenderungen.h"
#include "stats/Blickwinkel.h"
#include "stats/Statistik.h"
#include "stats/ui/Diagramm3D.h"
#include "stats/ui/DiagrammGebiete.h"
#include "stats/ui/Diagrammstil.h"
#include "stats/ui/FrameDiagramme.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QHorizontalPercentBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLineSeries>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QSignalSpy>
#include <map>

using namespace wk::stats;

namespace {

std::vector<double> werte(const QBarSet* s)
{
    std::vector<double> w;
    if (s)
        for (int i = 0; i < s->count(); ++i) w.push_back(s->at(i));
    return w;
}

QStringList kategorien(QChart* c)
{
    for (QAbstractAxis* a : c->axes())
        if (auto* k = qobject_cast<QBarCategoryAxis*>(a)) return k->categories();
    return {};
}

std::vector<double> tortenwerte(const QPieSeries* r)
{
    std::vector<double> w;
    for (QPieSlice* s : r->slices()) w.push_back(s->value());
    return w;
}

class Diagramme : public wk::test::StatistikLog {
protected:
    void SetUp() override
    {
        StatistikLog::SetUp();
        if (HasFatalFailure()) return;
        stat = std::make_unique<TDM_Statistik>();
        frame = std::make_unique<TFrameDiagramme>(*stat);
        frame->setzeHeute(heute);
        frame->resize(800, 600);
        frame->show();
    }
    void TearDown() override
    {
        frame.reset();
        stat.reset();
        StatistikLog::TearDown();
    }
    // Shows the topic and returns the info text it asked for (-1: pane hidden).
    int zeigen(int code, const QString& text = {}, const QString& eltern = {})
    {
        int info = -2;
        auto a = QObject::connect(frame.get(), &TFrameDiagramme::infoTextGewaehlt, [&info](int n) { info = n; });
        auto b = QObject::connect(frame.get(), &TFrameDiagramme::infoTextVerbergen, [&info] { info = -1; });
        frame->pcdThemaZeigen(code, text, eltern);
        QObject::disconnect(a);
        QObject::disconnect(b);
        return info;
    }
    std::unique_ptr<TDM_Statistik> stat;
    std::unique_ptr<TFrameDiagramme> frame;
};

TEST_F(Diagramme, EachTopicDrawsItsChart)
{
    using V = std::vector<double>;
    const QStringList jahre = {"2023", "2024", "2025", "2026"};
    const QStringList grade = {"I", "II", "III", "IV", "V", "VI", "VIIa", "VIIb", "VIIc"};
    struct Fall {
        int code;
        const char* titel;
        int info;
        QStringList kategorien;
        V s1, s2, s3;   // Chart1: Series1..3 (empty: not drawn)
        bool marken;
    };
    // Cached years of the log: new routes 1,2,3,0; first leads 0,2,2,0; new summits 1,1,2,0;
    // ascents 1,4,3,1; days 0,3,1,1.
    const Fall chart1[] = {
        {100, "Neue Wege und Gipfel (Sächsische Schweiz)", 22, jahre, {1, 2, 3, 0}, {0, 2, 2, 0}, {1, 1, 2, 0}, false},
        {101, "Neue Gipfel (Sächsische Schweiz)", 0, jahre, {}, {}, {1, 1, 2, 0}, true},
        {102, "Erstmals vorgestiegene Wege (Sächsische Schweiz)", 0, jahre, {}, {0, 2, 2, 0}, {}, true},
        {103, "Neue Wege (Sächsische Schweiz)", 0, jahre, {1, 2, 3, 0}, {}, {}, true},
        {200, "Begehungen und Klettertage", 23, jahre, {}, {1, 4, 3, 1}, {0, 3, 1, 1}, false},
        {201, "Begehungen", 0, jahre, {}, {1, 4, 3, 1}, {}, true},
        {202, "Klettertage", 0, jahre, {}, {}, {0, 3, 1, 1}, true},
        {203, "Wochentage (Klettertage)", 0, {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"}, {}, {}, {1, 1, 0, 0, 0, 3, 0}, true},
        {204, "Monate (Begehungen und Tage)", 0, {"3", "4", "5", "6", "7"}, {}, {1, 1, 3, 2, 1}, {0, 1, 2, 1, 1}, true},
    };
    for (const Fall& f : chart1) {
        SCOPED_TRACE(f.code);
        EXPECT_EQ(zeigen(f.code), f.info);
        EXPECT_EQ(frame->hauptDiagramm(), frame->Ansicht1);
        EXPECT_EQ(frame->Chart1->title(), QString::fromUtf8(f.titel));
        EXPECT_EQ(kategorien(frame->Chart1), f.kategorien);
        EXPECT_EQ(werte(frame->Series1), f.s1);
        EXPECT_EQ(werte(frame->Series2), f.s2);
        EXPECT_EQ(werte(frame->Series3), f.s3);
        EXPECT_FALSE(frame->untenSichtbar());
    }

    struct Fall2 {
        int code;
        QString text;
        const char* titel;
        int info;
        V vor, nach;
    };
    const Fall2 chart2[] = {
        {300, {}, "Vor- und Nachstiege", 24, {0, 3, 2, 0}, {1, 1, 1, 1}},
        {301, {}, "Vorstiege", 0, {0, 3, 2, 0}, {}},
        {302, {}, "Nachstiege", 0, {}, {1, 1, 1, 1}},
        {400, {}, "Grade (gesamt)", 0, {0, 0, 0, 0, 0, 1, 2, 1, 1}, {0, 0, 0, 0, 3, 0, 1, 0, 0}},
        {407, {}, "Grade (gesamt)", 30, {0, 0, 0, 0, 0, 1, 2, 1, 1}, {0, 0, 0, 0, 3, 0, 1, 0, 0}},
        {403, {}, "Vorstiege (Gesamt)", 0, {0, 0, 0, 0, 0, 1, 2, 1, 1}, {}},
        {404, {}, "Nachstiege (Gesamt)", 0, {}, {0, 0, 0, 0, 3, 0, 1, 0, 0}},
        {405, {}, "Grade (Sächsische Schweiz)", 25, {0, 0, 0, 0, 0, 1, 2, 0, 1}, {0, 0, 0, 0, 3, 0, 1, 0, 0}},
        {401, {}, "Vorstiege (Sächsische Schweiz)", 0, {0, 0, 0, 0, 0, 1, 2, 0, 1}, {}},
        {402, {}, "Nachstiege (Sächsische Schweiz)", 0, {}, {0, 0, 0, 0, 3, 0, 1, 0, 0}},
        {406, {}, "Versuche", 0, {0, 0, 0, 0, 0, 0, 1, 0, 0}, {}},
        {501, QStringLiteral("Alle"), "Grade (Sächsische Schweiz)", 27, {0, 0, 0, 0, 0, 1, 2, 0, 1}, {0, 0, 0, 0, 3, 0, 1, 0, 0}},
        {501, QStringLiteral("2024"), "Grade (2024)", 27, {0, 0, 0, 0, 0, 0, 1, 0, 1}, {0, 0, 0, 0, 1, 0, 0, 0, 0}},
    };
    for (const Fall2& f : chart2) {
        SCOPED_TRACE(std::to_string(f.code) + " " + f.text.toStdString());
        EXPECT_EQ(zeigen(f.code, f.text), f.info);
        EXPECT_EQ(frame->hauptDiagramm(), frame->Ansicht2);
        EXPECT_EQ(frame->Chart2->title(), QString::fromUtf8(f.titel));
        EXPECT_EQ(kategorien(frame->Chart2), f.code < 400 ? jahre : grade);
        EXPECT_EQ(werte(frame->Series4), f.vor);
        EXPECT_EQ(werte(frame->Series5), f.nach);
    }
    // The year entry carries the average line of all years: V 3/4, VI 1/4, VIIa 3/4, VIIc 1/4.
    ASSERT_TRUE(frame->Series10);
    std::vector<double> linie;
    for (const QPointF& p : frame->Series10->points()) linie.push_back(p.y());
    EXPECT_EQ(linie, (V{0, 0, 0, 0, 0.75, 0.25, 0.75, 0, 0.25}));

    // 300 adds the bottom pie: 5 leads (red) and 4 follows over all years.
    zeigen(300);
    EXPECT_TRUE(frame->untenSichtbar());
    EXPECT_EQ(tortenwerte(frame->Series6), (V{5, 4}));
    EXPECT_EQ(frame->Series6->slices().at(0)->label(), QStringLiteral("56 %"));
    EXPECT_EQ(frame->Series6->slices().at(1)->label(), QStringLiteral("44 %"));

    // 700: summits per area and the region's pie (2 led, 1 followed, 1 not climbed).
    EXPECT_EQ(zeigen(700), 29);
    EXPECT_EQ(frame->hauptDiagramm(), frame->FrameGipfel);
    EXPECT_GE(frame->untenHoehe(), 150);
    EXPECT_EQ(tortenwerte(frame->Series6), (V{2, 1, 1}));
    ASSERT_EQ(frame->FrameGipfel->gebiete().size(), 2);

    // Topics with month lines and the first routes in a grade show nothing.
    QSignalSpy verbergen(frame.get(), &TFrameDiagramme::formulareVerbergen);
    for (int code : {206, 207, 800, 807}) EXPECT_EQ(zeigen(code), -1) << code;
    EXPECT_EQ(verbergen.count(), 4);
}

TEST_F(Diagramme, RegionTitleKeptWhenTheNameIsEmpty)
{
    zeigen(405);
    kat.sql(QStringLiteral("update regionen set region = '' where id = :ID"), {{"ID", heimat}});
    zeigen(401);
    EXPECT_EQ(frame->Chart2->title(), QStringLiteral("Grade (Sächsische Schweiz)"));
    EXPECT_EQ(werte(frame->Series4).size(), 9u);
}

TEST_F(Diagramme, CostlyChartsAreDrawnOnlyWhenTheirKeyOrFlagAsks)
{
    // Area pies by key: 2025 shows Bielatal 2, Rathen 1.
    zeigen(503, QStringLiteral("Gebiete"), QStringLiteral("2025"));
    EXPECT_EQ(frame->gebieteSchluessel(), 2025503);
    EXPECT_EQ(frame->hauptDiagramm(), frame->FrameGebiete);
    EXPECT_EQ(tortenwerte(frame->FrameGebiete->reihe()), (std::vector<double>{2, 1}));
    // A new ascent nobody announces, and figures read afresh: the same key
    // shows the pie as drawn.
    kat.begehung(w4, QDate(2025, 8, 1), {{ich, wk::test::Katalog::Nachstieg}});
    stat->pcdZahlenVergessen();
    zeigen(503, QStringLiteral("Gebiete"), QStringLiteral("2025"));
    EXPECT_EQ(tortenwerte(frame->FrameGebiete->reihe()), (std::vector<double>{2, 1}));
    // Another key draws again, and coming back draws anew.
    zeigen(502);
    EXPECT_EQ(frame->gebieteSchluessel(), 502);
    EXPECT_EQ(tortenwerte(frame->FrameGebiete->reihe()), (std::vector<double>{7, 3}));
    zeigen(503, QStringLiteral("Gebiete"), QStringLiteral("2025"));
    EXPECT_EQ(tortenwerte(frame->FrameGebiete->reihe()), (std::vector<double>{2, 2}));
    // A caption that is no year shows the pie as last drawn.
    zeigen(503, QStringLiteral("Gebiete"), QStringLiteral("Alle"));
    EXPECT_EQ(frame->gebieteSchluessel(), 2025503);
    // 205 counts days: Bielatal 4, Rathen 03.06.2024 and 01.08.2025.
    zeigen(205);
    EXPECT_EQ(tortenwerte(frame->FrameGebiete->reihe()), (std::vector<double>{4, 2}));

    // The period chart is drawn once per entry into the view.
    zeigen(600);
    EXPECT_TRUE(frame->zeitraumGezeichnet());
    EXPECT_EQ(frame->hauptDiagramm(), frame->Ansicht5);
    EXPECT_EQ(werte(frame->Series11), (std::vector<double>{0, 0, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(werte(frame->Series13), (std::vector<double>{0, 0, 0, 0, 0, 0, 3, 0, 0}));   // with the new 01.08.2025
    // Another lead this year, unannounced: the chart stays as drawn until the flag is cleared.
    kat.begehung(w1, QDate(2026, 3, 1), {{ich, wk::test::Katalog::Vorstieg}});
    stat->pcdZahlenVergessen();
    zeigen(100);
    zeigen(600);
    EXPECT_EQ(werte(frame->Series11), (std::vector<double>{0, 0, 0, 0, 1, 0, 0, 0, 0}));
    frame->pcdCacheZuruecksetzen();
    zeigen(600);
    EXPECT_EQ(werte(frame->Series11), (std::vector<double>{0, 0, 0, 0, 1, 0, 1, 0, 0}));

    // Grades per month of this year: April, V.
    zeigen(900);
    EXPECT_TRUE(frame->gradeMonateGezeichnet());
    EXPECT_EQ(frame->hauptDiagramm(), frame->FrameGradeMonate);
    const auto w = frame->FrameGradeMonate->diagramm()->werte();
    ASSERT_EQ(w.size(), 12);
    EXPECT_EQ(w[3], (QVector<double>{0, 0, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(frame->FrameGradeMonate->diagramm()->zeilen().value(11), QStringLiteral("Dezember"));

    // An announced change drops every drawn chart.
    wk::db::melden(wk::db::Satzart::Begehung, 1, wk::db::Vorgang::Geaendert);
    EXPECT_FALSE(frame->zeitraumGezeichnet());
    EXPECT_FALSE(frame->gradeMonateGezeichnet());
    EXPECT_EQ(frame->gebieteSchluessel(), 0);
}

TEST_F(Diagramme, AverageLineLivesWhileTheYearTopicsAreShown)
{
    zeigen(500);
    EXPECT_EQ(frame->hauptDiagramm(), frame->Chart4);
    EXPECT_EQ(frame->Chart4->titel(), QStringLiteral("Grade Jahre (Sächsische Schweiz)"));
    // One row per cached year: leads and follows of each grade in the home region.
    EXPECT_EQ(frame->Chart4->zeilen(), (QStringList{"2023", "2024", "2025", "2026"}));
    EXPECT_EQ(frame->Chart4->werte().value(2), (QVector<double>{0, 0, 0, 0, 0, 1, 2, 0, 0}));
    EXPECT_TRUE(frame->mittellinieGeladen());
    zeigen(501, QStringLiteral("2025"));
    EXPECT_TRUE(frame->mittellinieGeladen());
    zeigen(501, QStringLiteral("Alle"));
    EXPECT_FALSE(frame->mittellinieGeladen());
    EXPECT_EQ(frame->Series10, nullptr);
    zeigen(501, QStringLiteral("2025"));
    EXPECT_TRUE(frame->mittellinieGeladen());
    zeigen(205);
    EXPECT_FALSE(frame->mittellinieGeladen());
}

TEST_F(Diagramme, PersonWithoutAscents)
{
    wk::test::Katalog k;
    frame->setzePerson(k.person(QStringLiteral("Neuling")));
    zeigen(500);
    EXPECT_TRUE(frame->Chart4->zeilen().isEmpty());
    zeigen(600);
    EXPECT_TRUE(frame->zeitraumGezeichnet());
    EXPECT_NE(frame->hauptDiagramm(), frame->Ansicht5);
    zeigen(100);
    EXPECT_TRUE(kategorien(frame->Chart1).isEmpty());
}

TEST_F(Diagramme, SummitChartMenuSwitchesStackingAndValues)
{
    TFrameGipfelJeGebiet& g = *frame->FrameGipfel;
    g.pcdZeichnen(*stat, ich, heimat);
    const auto reihe = [&g] { return qobject_cast<QAbstractBarSeries*>(g.diagramm()->series().value(0)); };
    ASSERT_TRUE(qobject_cast<QHorizontalPercentBarSeries*>(reihe()));
    EXPECT_FALSE(reihe()->isLabelsVisible());
    // Areas top down: the first one stands at the top, so it is the last category.
    EXPECT_EQ(kategorien(g.diagramm()), (QStringList{"Rathen", "Bielatal"}));
    std::map<QString, std::vector<double>> saetze;
    for (QBarSet* s : reihe()->barSets()) saetze[s->label()] = werte(s);
    EXPECT_EQ(saetze[QStringLiteral("Nachstieg")], (std::vector<double>{1, 0}));
    EXPECT_EQ(saetze[QStringLiteral("Vorstieg")], (std::vector<double>{0, 2}));
    EXPECT_EQ(saetze[QStringLiteral("Gesamt")], (std::vector<double>{1, 0}));
    QMenu* m = g.kontextmenue();
    QAction* absolut = m->findChild<QAction*>(QStringLiteral("absolut"));
    QAction* werteAn = m->findChild<QAction*>(QStringLiteral("WerteAnzeigen"));
    ASSERT_TRUE(absolut && werteAn);
    werteAn->trigger();
    EXPECT_TRUE(reihe()->isLabelsVisible());
    absolut->trigger();
    ASSERT_TRUE(qobject_cast<QHorizontalStackedBarSeries*>(reihe()));
    EXPECT_TRUE(reihe()->isLabelsVisible());   // the marks follow the check after a switch
    g.pcdZeichnen(*stat, ich, heimat);          // redrawing keeps the menu's state
    EXPECT_FALSE(g.prozentual());
    EXPECT_TRUE(g.werteAnzeigen());
}

TEST(Diagrammteile, AreaPieColoursInRowOrder)
{
    TFrameGebietsanteile pie;
    Reihe r;
    for (int i = 0; i < 13; ++i) r << Wert{QStringLiteral("Gebiet %1").arg(i + 1), 10};
    pie.zeichnen(r, QStringLiteral("Test"));
    ASSERT_EQ(pie.reihe()->count(), 13);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(pie.reihe()->slices().at(i)->color(), TFrameGebietsanteile::farben().at(i)) << i;
    EXPECT_EQ(pie.reihe()->slices().at(12)->color(), TFrameGebietsanteile::farben().at(0));
    EXPECT_EQ(pie.reihe()->slices().at(0)->label(), QStringLiteral("Gebiet 1 7,7 %"));
    // Slivers too thin for a label become one slice "Andere".
    Reihe klein = {{QStringLiteral("Groß"), 1000}, {QStringLiteral("a"), 5}, {QStringLiteral("b"), 6}};
    pie.zeichnen(klein, QStringLiteral("Test"));
    ASSERT_EQ(pie.reihe()->count(), 2);
    EXPECT_TRUE(pie.reihe()->slices().at(1)->label().startsWith(QStringLiteral("Andere ")));
    EXPECT_EQ(pie.reihe()->slices().at(1)->value(), 11);
}

TEST(Diagrammteile, DraggingTurnsTheChartByTheWholeOffset)
{
    Blickwinkel b;
    b.rotation = 330;
    b.elevation = 345;
    b.linksGedrueckt({100, 100});
    b.bewegt({160, 100}, true, false);   // 60 px to the right: +2
    EXPECT_EQ(b.rotation, 332);
    b.bewegt({161, 100}, true, false);   // still at least 60: +2 again
    EXPECT_EQ(b.rotation, 334);
    b.bewegt({129, 100}, true, false);   // 29 px: nothing
    EXPECT_EQ(b.rotation, 334);
    b.bewegt({41, 100}, true, false);    // 59 px to the left: -1 (truncated toward zero)
    EXPECT_EQ(b.rotation, 333);
    b.bewegt({100, 40}, true, false);    // 60 px up: elevation +2
    EXPECT_EQ(b.elevation, 347);
    b.rechtsGedrueckt({0, 200});
    b.bewegt({0, 150}, false, true);     // 50 px up with the right button: zoom -5
    EXPECT_EQ(b.zoom, 95);
    EXPECT_FLOAT_EQ(b.kameraX(), -27);
    b.rotation = 10;
    EXPECT_FLOAT_EQ(b.kameraX(), 10);
    b.elevation = 315;
    EXPECT_FLOAT_EQ(b.kameraY(), 45);
}

} // namespace

// The statistics view of the tree on the hand-made log of statistik_log.h:
// the topic tree, the entries topics add below themselves, and clicks.
#include "statistik_fixture.h"

#include "config/Fortschritt.h"
#include "stats/Statistik.h"
#include "stats/ui/FrameDiagramme.h"
#include "stats/ui/StatistikAnsicht.h"
#include "tree/Baum.h"

#include <QChart>
#include <QSignalSpy>

using namespace wk::stats;
using wk::tree::TBaum;
using wk::tree::TKnoten;
namespace typ = wk::tree::typ;

namespace {

// Stacks the statistics module, the diagram frame and the tree on the StatistikLog data, and
// connects them through a StatistikAnsicht; the helpers read and click tree nodes by their code.
class Ansicht : public wk::test::StatistikLog {
protected:
    void SetUp() override
    {
        StatistikLog::SetUp();
        // A fatal failure in the base SetUp stops here, so nothing is built on a half-filled
        // database.
        if (HasFatalFailure()) return;
        stat = std::make_unique<TDM_Statistik>();
        frame = std::make_unique<TFrameDiagramme>(*stat);
        // The frame's date is set to the fixture's heute instead of being taken from the clock.
        frame->setzeHeute(heute);
        baum = std::make_unique<TBaum>();
        ansicht = new StatistikAnsicht(*baum, *stat, *frame);
    }
    void TearDown() override
    {
        // Resets in reverse order of construction: the frame holds a reference to stat, so it is
        // destroyed before stat.
        baum.reset();
        frame.reset();
        stat.reset();
        StatistikLog::TearDown();
    }
    // "code caption [image]" of the children (nullptr: top level), '+' when expandable.
    QStringList ebene(QTreeWidgetItem* e)
    {
        QStringList l;
        const int n = e ? e->childCount() : baum->topLevelItemCount();
        for (int i = 0; i < n; ++i) {
            TKnoten* k = TBaum::knoten(e ? e->child(i) : baum->topLevelItem(i));
            l << QStringLiteral("%1 %2 [%3]%4").arg(k->id()).arg(k->beschriftung()).arg(k->bild()).arg(k->hatKinder() ? "+" : "");
        }
        return l;
    }
    // Returns the first child with the code, and with the caption too when given; several year
    // entries share code 501, so the caption tells them apart; nullptr when none matches.
    TKnoten* finden(QTreeWidgetItem* e, int code, const QString& text = {})
    {
        const int n = e ? e->childCount() : baum->topLevelItemCount();
        for (int i = 0; i < n; ++i) {
            TKnoten* k = TBaum::knoten(e ? e->child(i) : baum->topLevelItem(i));
            if (k->id() == code && (text.isEmpty() || k->beschriftung() == text)) return k;
        }
        return nullptr;
    }
    void klicken(TKnoten* k)
    {
        // Makes the node current and calls TreeMainClick directly, the same path a mouse click on
        // the tree takes.
        baum->setCurrentItem(k);
        baum->TreeMainClick();
    }

    std::unique_ptr<TDM_Statistik> stat;
    std::unique_ptr<TFrameDiagramme> frame;
    std::unique_ptr<TBaum> baum;
    StatistikAnsicht* ansicht = nullptr;
};

TEST_F(Ansicht, TopicTreeOfThePerson)
{
    // Switching the tree to the statistics view builds the topic tree for the view's person.
    baum->pcdAnsichtWechseln(wk::tree::ansicht::Statistik);
    EXPECT_EQ(ebene(nullptr), (QStringList{"100 Neues (Sächsische Schweiz) [123]+", "200 Klettertage [123]+",
                                           "300 Begehungen Jahre (Gesamt) [123]+", "400 Begehungen Grade (Gesamt) [123]+",
                                           "405 Begehungen Grade (Sächsische Schweiz) [123]+", "500 Jahre (Sächsische Schweiz) [123]+",
                                           "600 Jahreszeitraum (Sächsische Schweiz) [123]", "700 Bestiegene Gipfel (Sächsische Schweiz) [123]",
                                           "502 Gebiete (Sächsische Schweiz) [123]", "900 Monate (Sächsische Schweiz) [123]",
                                           "800 Erster Weg im Grad (Sächsische Schweiz) [145]+", "1000 Pyramide [123]+"}));
    EXPECT_EQ(ebene(finden(nullptr, 100)),
              (QStringList{"101 neue Gipfel [126]", "103 neue Wege [130]", "102 erstmals vorgestiegene Wege [124]"}));
    EXPECT_EQ(ebene(finden(nullptr, 200)),
              (QStringList{"201 Begehungen [124]", "202 Tage [126]", "203 Wochentage [126]", "204 Monate [126]", "205 Gebiete [123]",
                           "206 Top 10 Tage je Monat [145]+", "207 Top 10 Begehungen je Monat [145]+"}));
    EXPECT_EQ(ebene(finden(nullptr, 300)), (QStringList{"301 Vorstiege [124]", "302 Nachstiege [125]"}));
    EXPECT_EQ(ebene(finden(nullptr, 400)), (QStringList{"403 Vorstiege (Gesamt) [124]", "404 Nachstiege (Gesamt) [125]"}));
    EXPECT_EQ(ebene(finden(nullptr, 405)),
              (QStringList{"401 Vorstiege (Sächsische Schweiz) [124]", "402 Nachstiege (Sächsische Schweiz) [125]",
                           "406 Versuche [130]", "407 Top 10 Leistungsdichte je Monat [145]+"}));
    EXPECT_EQ(ebene(finden(nullptr, 500)),
              (QStringList{"501 Alle [121]", "501 2023 [121]", "501 2024 [121]", "501 2025 [121]", "501 2026 [121]"}));
    // The pyramid's years: dated ascents on climbing routes.
    EXPECT_EQ(ebene(finden(nullptr, 1000)), (QStringList{"1001 Alle [121]", "1001 2023 [121]", "1001 2024 [121]",
                                                         "1001 2025 [121]", "1001 2026 [121]"}));
    // Grades of successful rows anywhere: V VI VIIa VIIb VIIc.
    EXPECT_EQ(ebene(finden(nullptr, 800)), (QStringList{"805 V [148]+", "806 VI [148]+", "807 VIIa [148]+", "808 VIIb [148]+",
                                                        "809 VIIc [148]+"}));
    // The cache is filled, the progress closed, the status panel cleared.
    EXPECT_EQ(stat->fctJahreImCache(ich), 4);
    EXPECT_FALSE(wk::fortschritt().sichtbar());
    EXPECT_TRUE(baum->umgebung().statusText(2).isEmpty());

    // Collapsed and expanded again, a topic shows the same children once.
    TKnoten* k = finden(nullptr, 200);
    k->setExpanded(true);
    k->setExpanded(false);
    k->setExpanded(true);
    // Still seven children after collapsing and expanding again, so re-expanding must not add them
    // twice.
    EXPECT_EQ(k->childCount(), 7);
}

TEST_F(Ansicht, PersonWithoutRopeTeamRows)
{
    wk::test::Katalog k;
    // A new person without rope-team rows gets year topics with no children and no expand mark,
    // and the first-route topic lists no grades.
    ansicht->setzePerson(k.person(QStringLiteral("Neuling")));
    baum->pcdAnsichtWechseln(wk::tree::ansicht::Statistik);
    EXPECT_EQ(finden(nullptr, 500)->childCount(), 0);
    EXPECT_FALSE(finden(nullptr, 500)->hatKinder());
    EXPECT_EQ(finden(nullptr, 800)->childCount(), 0);
    EXPECT_FALSE(finden(nullptr, 1000)->hatKinder());
}

TEST_F(Ansicht, TopicsAddTheirLinesWhenSelected)
{
    baum->pcdAnsichtWechseln(wk::tree::ansicht::Statistik);
    TKnoten* tage = finden(finden(nullptr, 200), 202);
    klicken(tage);
    // Averages are ascents per climbing day with one decimal: 2024 has 4 ascents on 3 days, 4/3 =
    // 1,33, shown "1,3"; 2023 has no days and shows no average.
    EXPECT_EQ(ebene(tage), (QStringList{"0 2023: 0 [121]", "0 2024: 3   (\u00D8 1,3 Wege am Tag) [121]",
                                        "0 2025: 1   (\u00D8 3,0 Wege am Tag) [121]", "0 2026: 1   (\u00D8 1,0 Wege am Tag) [121]"}));
    // A second click on the same topic must not add its lines again.
    klicken(tage);   // only once
    EXPECT_EQ(tage->childCount(), 4);
    // Clicking one of the added lines leaves the chart title set by the topic.
    klicken(tage->kind(0));   // a line leaves the chart as it is
    EXPECT_EQ(frame->Chart1->title(), QStringLiteral("Klettertage"));

    TKnoten* jahre = finden(nullptr, 500);
    TKnoten* j2024 = finden(jahre, 501, QStringLiteral("2024"));
    klicken(j2024);
    // The year's lines: 3 days, 4 ascents, 3 leads, 3 different routes, of which 2 are new, 2/3
    // shown as "66,67%", then the year's areas entry with code 503.
    EXPECT_EQ(ebene(j2024), (QStringList{"0 3 Klettertage [121]", "0 4 Begehungen [111]", "0 3 Vorstiege [115]",
                                         "0 3 verschiedene Wege [111]", "0 2 neu (66,67%) [111]", "0 2 [1]", "0 1 neu [1]",
                                         "503 Gebiete [123]"}));
    EXPECT_TRUE(baum->umgebung().statusText(1).isEmpty());
    klicken(j2024->kind(7));
    // The areas entry of a year keys the chart by year times 1000 plus its code: 2024 · 1000 + 503
    // = 2024503.
    EXPECT_EQ(frame->gebieteSchluessel(), 2024503);
    // Expanding the year after a collapse makes its lines afresh.
    j2024->setExpanded(true);
    j2024->setExpanded(false);
    j2024->setExpanded(true);
    // After a collapse the year's eight lines are rebuilt, not appended to the old ones.
    EXPECT_EQ(j2024->childCount(), 8);

    TKnoten* alle = finden(jahre, 501, QStringLiteral("Alle"));
    klicken(alle);
    EXPECT_EQ(ebene(alle).last(), QStringLiteral("502 Gebiete [123]"));
    // The "Alle" entry has six children, not eight, and its areas entry uses code 502 rather than
    // the per-year 503.
    EXPECT_EQ(alle->childCount(), 6);
}

TEST_F(Ansicht, ExpandingListsMonthsAndFirstRoutes)
{
    baum->pcdAnsichtWechseln(wk::tree::ansicht::Statistik);
    TKnoten* top = finden(finden(nullptr, 200), 207);
    top->setExpanded(true);
    ASSERT_EQ(top->childCount(), 5);
    TKnoten* m = top->kind(0);
    // Month entries carry the month number as id and the year in BezugID, so "Mai 2024" has id 5
    // and BezugID 2024, and they have no children.
    EXPECT_EQ(m->beschriftung(), QStringLiteral("Mai 2024:  3 Begehungen"));
    EXPECT_EQ(m->typ(), typ::Monat);
    EXPECT_EQ(m->id(), 5);
    EXPECT_EQ(m->daten.BezugID, 2024);
    EXPECT_EQ(m->bild(), 122);
    EXPECT_FALSE(m->hatKinder());
    top->setExpanded(false);
    top->setExpanded(true);
    // Collapsing and expanding again keeps five months, no duplicates.
    EXPECT_EQ(top->childCount(), 5);

    // VIIa: first followed on the Falkenriss (March 2025), first led on the Alter Weg.
    TKnoten* viia = finden(finden(nullptr, 800), 807);
    viia->setExpanded(true);
    ASSERT_EQ(viia->childCount(), 2);
    // The followed entry (Begangen 1, image 113) comes before the led one (Begangen 2, image 115)
    // even though its date is the later one.
    EXPECT_EQ(viia->kind(0)->typ(), typ::Weg);
    EXPECT_EQ(viia->kind(0)->id(), w4);
    EXPECT_EQ(viia->kind(0)->bild(), 113);
    EXPECT_EQ(viia->kind(0)->daten.Begangen, 1);
    EXPECT_TRUE(viia->kind(0)->beschriftung().startsWith(QStringLiteral("01.03.2025 Falke, Falkenriss")));
    EXPECT_EQ(viia->kind(1)->id(), w1);
    EXPECT_EQ(viia->kind(1)->bild(), 115);
    EXPECT_EQ(viia->kind(1)->daten.Begangen, 2);
    EXPECT_TRUE(viia->kind(1)->beschriftung().startsWith(QStringLiteral("04.05.2024 Kanzel, Alter Weg")));
    // A route there shows its form, as anywhere.
    QSignalSpy form(baum.get(), &TBaum::formularAnzeigen);
    klicken(viia->kind(1));
    ASSERT_EQ(form.count(), 1);
    EXPECT_EQ(form.at(0).at(0).value<wk::tree::Formular>(), wk::tree::Formular::Weg);
    EXPECT_EQ(form.at(0).at(1).toInt(), w1);
    // VIIb was climbed only in the other region.
    TKnoten* viib = finden(finden(nullptr, 800), 808);
    viib->setExpanded(true);
    // Topic 808 still appears because VIIb was climbed in some region, but it lists no route when
    // expanded.
    EXPECT_EQ(viib->childCount(), 0);
}

} // namespace

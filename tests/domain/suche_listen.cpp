// The search dialog's lists on a real database: counts narrowing with region
// and area, summit names in two areas giving two results, routes restricted
// by the chosen summit name, the person's successful ascent dates, typed
// names with umlauts and spelling variants, and the dialog stepping through
// its results one by one.
#include "Katalog.h"
#include "TestDm.h"

#include "domain/suche/Suchlisten.h"
#include "domain/suche/ui/DlgSuche.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>

using wk::test::Katalog;
using namespace wk::suche;

namespace {

class Suche : public wk::test::DmTest {
protected:
    Katalog k;
    int ssz = 0, bsz = 0, biela = 0, rathen = 0, anderes = 0;
    int kanzelB = 0, kanzelR = 0, hund = 0, wegB = 0, wegR = 0, wegHund = 0;
    void SetUp() override
    {
        DmTest::SetUp();
        k.ich();
        k.sql(QStringLiteral("delete from regionen"));   // only this test's places
        ssz = k.region(QStringLiteral("Sächsische Schweiz"), QStringLiteral("SSZ"));
        bsz = k.region(QStringLiteral("Böhmische Schweiz"), QStringLiteral("BSZ"));
        biela = k.gebiet(ssz, QStringLiteral("Bielatal"));
        rathen = k.gebiet(ssz, QStringLiteral("Rathen"));
        anderes = k.gebiet(bsz, QStringLiteral("Tyssa"));
        kanzelB = k.gipfel(biela, QStringLiteral("Kanzel"));
        kanzelR = k.gipfel(rathen, QStringLiteral("Kanzel"));
        hund = k.gipfel(rathen, QStringLiteral("Großer Hund"));
        k.gipfel(anderes, QStringLiteral("Kanzel"));
        wegB = k.weg(kanzelB, QStringLiteral("Alter Weg"), 5);
        wegR = k.weg(kanzelR, QStringLiteral("Alter Weg"), 7);
        wegHund = k.weg(hund, QStringLiteral("Alter Weg"), 6);
        k.weg(hund, QStringLiteral("Südkante"), 8);
    }
};

// The cases below check that each of the three lists shrinks with the chosen region and area.
// Summit and route names are listed once each, however many summits carry them.
TEST_F(Suche, ListenEngenEinander)
{
    EXPECT_EQ(heimatregion(), ssz);
    struct Fall {
        Bereich b;
        int gebiete, gipfel, wege;
    };
    // Worked cases. Everywhere gives three areas (Bielatal, Rathen, Tyssa), two summit names
    // (Kanzel, Großer Hund) and two route names (Alter Weg, Südkante). In ssz the names stay the
    // same. With Bielatal chosen only Kanzel and Alter Weg remain, but the area count stays 2
    // because gebiete is given the region. bsz has one area and one summit name, and no route
    // because the Tyssa Kanzel has none.
    const Fall faelle[] = {
        {{0, 0}, 3, 2, 2},          // everywhere: distinct names
        {{ssz, 0}, 2, 2, 2},
        {{ssz, biela}, 2, 1, 1},
        {{bsz, 0}, 1, 1, 0},
    };
    for (const Fall& f : faelle) {
        // The streamed region/area ids name the failing case in the output.
        EXPECT_EQ(gebiete(f.b.gebietId ? f.b.regionId : f.b.regionId).size(), f.gebiete) << f.b.regionId << "/" << f.b.gebietId;
        EXPECT_EQ(gipfelNamen(f.b).size(), f.gipfel) << f.b.regionId << "/" << f.b.gebietId;
        EXPECT_EQ(wegNamen(f.b).size(), f.wege) << f.b.regionId << "/" << f.b.gebietId;
    }
    // A summit name restricts the route names to routes on summits of that name. Großer Hund has
    // both routes. The two Kanzel summits in ssz each have an "Alter Weg", and it is listed once.
    EXPECT_EQ(wegNamen({ssz, 0}, QStringLiteral("Großer Hund")), (QStringList{QStringLiteral("Alter Weg"), QStringLiteral("Südkante")}));
    EXPECT_EQ(wegNamen({ssz, 0}, QStringLiteral("Kanzel")), QStringList{QStringLiteral("Alter Weg")});
}

// Summit hits carry the area in the text plus the person's successful ascent count and dates.
// Route counts narrow with summit name and area.
TEST_F(Suche, TrefferMitGebietUndBegehungsdaten)
{
    // This ascent is given without a crew, yet the count of 2 expected for the Rathen Kanzel
    // includes it together with the Nachstieg one.
    k.begehung(wegR, QDate(2024, 5, 1));
    k.begehung(wegR, QDate(2023, 4, 2), {{k.ich(), Katalog::Nachstieg}});
    k.begehung(wegB, QDate(2022, 1, 1), {{k.ich(), Katalog::Versuch}});   // an attempt does not count
    // The Tyssa Kanzel lies in bsz and is left out, so two hits remain, Bielatal before Rathen.
    const QList<Treffer> g = gipfelTreffer({ssz, 0}, QStringLiteral("Kanzel"), k.ich());
    ASSERT_EQ(g.size(), 2);
    EXPECT_EQ(g[0].text, QStringLiteral("Kanzel (Bielatal)"));
    // The Bielatal Kanzel has only a Versuch, so it gets a count of 0 and no dates.
    EXPECT_EQ(g[0].begangen, 0);
    EXPECT_TRUE(g[0].daten.isEmpty());
    EXPECT_EQ(g[1].text, QStringLiteral("Kanzel (Rathen)"));
    EXPECT_EQ(g[1].id, kanzelR);
    EXPECT_EQ(g[1].begangen, 2);
    // Dates come out oldest first, although the 2024 ascent was entered first.
    EXPECT_EQ(g[1].daten, (QList<QDate>{QDate(2023, 4, 2), QDate(2024, 5, 1)}));

    // With no summit name, the three "Alter Weg" routes in ssz count (both Kanzel summits and
    // Großer Hund). "Kanzel" leaves 2, and restricting to Rathen leaves 1.
    EXPECT_EQ(wegAnzahl({ssz, 0}, {}, QStringLiteral("Alter Weg")), 3);
    EXPECT_EQ(wegAnzahl({ssz, 0}, QStringLiteral("Kanzel"), QStringLiteral("Alter Weg")), 2);
    EXPECT_EQ(wegAnzahl({ssz, rathen}, QStringLiteral("Kanzel"), QStringLiteral("Alter Weg")), 1);
    const QList<Treffer> w = wegTreffer({ssz, 0}, QStringLiteral("Kanzel"), QStringLiteral("Alter Weg"), k.ich());
    ASSERT_EQ(w.size(), 2);
    EXPECT_TRUE(w[0].text.startsWith(QStringLiteral("Kanzel, Alter Weg"))) << w[0].text.toStdString();
    // The flag selects routes (true) or summits (false). A count of 1 is written as a word, while
    // the noun keeps its plural form.
    EXPECT_EQ(ergebnisText(1, true), QStringLiteral("Ein Wege"));
    EXPECT_EQ(ergebnisText(3, true), QStringLiteral("3 Wege"));
    EXPECT_EQ(ergebnisText(2, false), QStringLiteral("2 Gipfel"));
}

TEST_F(Suche, GetippteNamenMitUmlautenUndSchreibweisen)
{
    // This spelling-table row lets the inverted form "Hund, Großer" resolve to the catalogue name.
    k.sql(QStringLiteral("insert into spell_gipfelnamen (id, alt, neu) values (900, 'Hund, Großer', 'Großer Hund')"));
    const QStringList gipfel = gipfelNamen({ssz, 0});
    const QStringList wege = wegNamen({ssz, 0});
    struct Fall {
        const char* eingabe;
        bool istGipfel;
        const char* erwartet;
    };
    // The inputs cover case folding, "ss" typed for "ß", "ue" for "ü", the summit spelling table,
    // and a name with no match, which yields an empty string.
    const Fall faelle[] = {
        {"Großer Hund", true, "Großer Hund"},
        {"großer hund", true, "Großer Hund"},
        {"GROSSER HUND", true, "Großer Hund"},
        {"Grosser Hund", true, "Großer Hund"},
        {"Hund, Großer", true, "Großer Hund"},
        {"Suedkante", false, "Südkante"},
        {"SÜDKANTE", false, "Südkante"},
        {"Nordkante", false, ""},
    };
    // The flag passed is the one that chose the list, so summit inputs are matched against summit
    // names and route inputs against route names.
    for (const Fall& f : faelle)
        EXPECT_EQ(namePassend(f.istGipfel ? gipfel : wege, QString::fromUtf8(f.eingabe), f.istGipfel), QString::fromUtf8(f.erwartet))
            << f.eingabe;
}

// Route names once each without regard to case (the variant first in code
// order stays), in German dictionary order: an umlaut as its vowel, "ß" as
// "ss", case ignored, ties by the exact text.
TEST_F(Suche, NamenEinmalInWoerterbuchOrdnung)
{
    // The names cover case-only duplicates, vowel/umlaut pairs, "ß" against "ss", accented and
    // other non-ASCII letters, an empty name and a leading digit.
    const char* namen[] = {"Zacke", "alter weg", "Alter Weg", "ALTER WEG", "Öde", "Ode", "Oeder Weg", "Äußere Kante", "Ausstieg",
                           "Straße", "Strasse", "STRASSE", "Südkante", "Sudkante", "südkante", "Ébène", "ebene", "ÿ-Riss", "Y-Riss", "",
                           "1. Weg", "Égout", "µ-Weg"};
    // Each name gets its own summit, "Turm 1" up to "Turm 23", so none of them is merged while
    // being stored.
    int i = 0;   // one summit each: a summit holds a name once whatever its case
    for (const char* n : namen) k.weg(k.gipfel(rathen, QStringLiteral("Turm %1").arg(++i)), QString::fromUtf8(n));
    QStringList erwartet;
    // Traced ties: "Ode" and "Öde" share a key, so the exact text puts "Ode" first. "STRASSE"
    // precedes "Straße" because 'T' sorts before 't'. "Äußere Kante" sorts as "aussere" and so
    // comes before "Ausstieg". "alter weg" and "Alter Weg" disappear into "ALTER WEG", and
    // "südkante" into "Südkante". "ÿ-Riss" and "µ-Weg" come after "Zacke".
    for (const char* n : {"", "1. Weg", "ALTER WEG", "Äußere Kante", "Ausstieg", "ebene", "Ébène", "Égout", "Ode", "Öde", "Oeder Weg",
                          "STRASSE", "Straße", "Sudkante", "Südkante", "Y-Riss", "Zacke", "ÿ-Riss", "µ-Weg"})
        erwartet << QString::fromUtf8(n);
    // Joining with '|' makes a mismatch print the whole order at once.
    EXPECT_EQ(wegNamen({ssz, rathen}).join(u'|').toStdString(), erwartet.join(u'|').toStdString());
}

TEST_F(Suche, DialogSchrittFuerSchrittDurchDieTreffer)
{
    TDLG_Suche dlg;
    // The spies record the summit or route id emitted each time the search button is clicked.
    QSignalSpy gipfel(&dlg, &TDLG_Suche::zumGipfel);
    QSignalSpy wege(&dlg, &TDLG_Suche::zumWeg);
    // Opening preselects ssz, so the area label shows its two areas. Searching stays disabled
    // until a name is entered.
    dlg.oeffnen();
    EXPECT_EQ(dlg.regionId(), ssz);
    EXPECT_EQ(dlg.CmbRegion->currentText(), QStringLiteral("Sächsische Schweiz"));
    EXPECT_EQ(dlg.LabelGebiete->text(), QStringLiteral("2"));
    EXPECT_FALSE(dlg.BtnSuchen->isEnabled());
    // The lowercase input is accepted and yields both Kanzel summits of ssz.
    ASSERT_TRUE(dlg.gipfelEingeben(QStringLiteral("kanzel")));
    EXPECT_EQ(dlg.LabelErgebnis->text(), QStringLiteral("2 Gipfel"));
    EXPECT_EQ(dlg.TreeResultate->topLevelItemCount(), 2);
    // Each click steps to the next hit in tree order and emits its id, first the Bielatal Kanzel,
    // then the Rathen one. For summit hits the dialog stays open.
    dlg.BtnSuchen->click();
    dlg.BtnSuchen->click();
    EXPECT_EQ(gipfel.count(), 2);
    EXPECT_EQ(gipfel[0][0].toInt(), kanzelB);
    EXPECT_EQ(gipfel[1][0].toInt(), kanzelR);
    EXPECT_TRUE(dlg.isVisible());   // results remain

    // A route name restricted to the chosen summit name; one route closes the dialog.
    dlg.zuruecksetzen();
    // Restricting to Rathen leaves two summit names, Kanzel and Großer Hund.
    dlg.regionWaehlen(ssz);
    dlg.gebietWaehlen(rathen);
    EXPECT_EQ(dlg.LabelGipfel->text(), QStringLiteral("2"));
    dlg.gipfelWaehlen(QStringLiteral("Kanzel"));
    // Only one route name exists on the Rathen Kanzel.
    EXPECT_EQ(dlg.LabelWege->text(), QStringLiteral("1"));
    dlg.wegWaehlen(QStringLiteral("Alter Weg"));
    EXPECT_EQ(dlg.LabelErgebnis->text(), QStringLiteral("Ein Wege"));
    // A single route hit emits zumWeg with the Rathen route and hides the dialog.
    dlg.BtnSuchen->click();
    ASSERT_EQ(wege.count(), 1);
    EXPECT_EQ(wege[0][0].toInt(), wegR);
    EXPECT_FALSE(dlg.isVisible());
}

} // namespace

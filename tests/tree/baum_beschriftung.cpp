// Captions of the geographic nodes as the tree builds them from the database:
// one table of node kinds and their data, and the rules that need no database.
#include "Katalog.h"
#include "TestDm.h"

#include "tree/Baum.h"
#include "tree/Beschriftung.h"

#include <functional>

using namespace wk::tree;
using wk::test::Katalog;

namespace {

class Beschriftung : public wk::test::DmTest {
public:
    void SetUp() override
    {
        DmTest::SetUp();
        // Stops when the base fixture's SetUp failed fatally, so no catalog records are written
        // without the base fixture in place.
        if (HasFatalFailure()) return;
        k.ich();
        land = k.land(QStringLiteral("TL"));
        region = k.region(QStringLiteral("Testregion"), QStringLiteral("TRG"), land);
        gebiet = k.gebiet(region, QStringLiteral("Testgebiet"));
        // The tree is created once per test, and the cases look nodes up in it only after all
        // records are written and committed.
        baum = std::make_unique<TBaum>();
        baum->resize(600, 800);
    }
    void TearDown() override
    {
        // Releases the tree before the base teardown runs, the reverse of the order SetUp created
        // them in.
        baum.reset();
        DmTest::TearDown();
    }
    // Splices the raw column text into an update keyed by id and appends ID to a copy of the given
    // parameters; setze("gipfel", g, "qg=2", {}) runs "update gipfel set qg=2 where id=:ID" with
    // ID=g. Because the column text is plain SQL, it may carry its own named parameters whose
    // values come in werte, as :H does for the variant case.
    void setze(const char* tabelle, int id, const QString& spalten, const wk::db::Parameter& werte)
    {
        wk::db::Parameter p = werte;
        p.push_back({"ID", id});
        k.sql(QStringLiteral("update %1 set %2 where id=:ID").arg(QLatin1String(tabelle), spalten), p);
    }
    // Every summit made through this helper lands in the fixture's one area.
    int gipfel(const QString& name) { return k.gipfel(gebiet, name); }

    Katalog k;
    // All three stay 0 until SetUp fills them from the catalog.
    int land = 0, region = 0, gebiet = 0;
    std::unique_ptr<TBaum> baum;
};

// One table row: a label, a builder that writes the records into the fixture's database, and the
// exact caption text expected for the node it points at.
struct Fall {
    const char* was;
    // Builds the records; returns the node to look at: (type, key); for a
    // comment or comment group the route it hangs under.
    std::function<std::pair<int, int>(Beschriftung&)> bauen;
    // Compared as-is, so trailing and doubled blanks in these strings are part of what is checked.
    const char* erwartet;
    quint16 unterWeg = 0;   // typ::Kommentar or typ::KommentarGruppe below the route
};

// Every case builds its records first, then one commit follows, then each node is looked up; a
// case never sees the tree before all records exist.
TEST_F(Beschriftung, CaptionOfEveryNodeKindFromItsData)
{
    const std::vector<Fall> faelle = {
        {"important region keeps its sharp s",
         [](Beschriftung& t) {
             const int r = t.k.region(QStringLiteral("Großer Gießhübel"), QStringLiteral("GGH"), t.land);
             // b='T' marks the region important; the expected text is upper case with ß kept,
             // unlike the area below, where ß becomes SS.
             t.setze("regionen", r, QStringLiteral("b='T'"), {});
             return std::pair{int(typ::Region), r};
         },
         "GROßER GIEßHÜBEL"},
        {"important area in capitals, sharp s doubled",
         [](Beschriftung& t) {
             const int a = t.k.gebiet(t.region, QStringLiteral("Großer Zschand"));
             t.setze("gebiete", a, QStringLiteral("b='T'"), {});
             return std::pair{int(typ::Gebiet), a};
         },
         "GROSSER ZSCHAND"},
        {"plain area", [](Beschriftung& t) { return std::pair{int(typ::Gebiet), t.k.gebiet(t.region, QStringLiteral("Bielatal"))}; },
         "Bielatal"},
        {"important summit",
         [](Beschriftung& t) {
             const int g = t.gipfel(QStringLiteral("Großer Turm"));
             t.setze("gipfel", g, QStringLiteral("b='T'"), {});
             return std::pair{int(typ::Gipfel), g};
         },
         "GROSSER TURM"},
        {"summit of quality 2",
         [](Beschriftung& t) {
             const int g = t.gipfel(QStringLiteral("Falkenturm"));
             // Quality 2 is appended as " **" and -2 as " --" in the next case; the value 5 has no
             // sign, so only the separating blank remains.
             t.setze("gipfel", g, QStringLiteral("qg=2"), {});
             return std::pair{int(typ::Gipfel), g};
         },
         "Falkenturm **"},
        {"summit of quality -2",
         [](Beschriftung& t) {
             const int g = t.gipfel(QStringLiteral("Nonne"));
             t.setze("gipfel", g, QStringLiteral("qg=-2"), {});
             return std::pair{int(typ::Gipfel), g};
         },
         "Nonne --"},
        {"unknown quality keeps the blank",
         [](Beschriftung& t) {
             const int g = t.gipfel(QStringLiteral("Wunderturm"));
             t.setze("gipfel", g, QStringLiteral("qg=5"), {});
             return std::pair{int(typ::Gipfel), g};
         },
         "Wunderturm "},
        {"alpine summit with height and a star",
         [](Beschriftung& t) {
             const int g = t.k.gipfel(t.gebiet, QStringLiteral("Zugspitze"), 0, 0, 2);
             // The fifth argument 2 is the only setup difference from the summit at "height only
             // for alpine summits", whose h=120 is left out of the caption while 2962 here is
             // shown as "(2962 m)".
             t.setze("gipfel", g, QStringLiteral("h=2962, qg=1"), {});
             return std::pair{int(typ::Gipfel), g};
         },
         "Zugspitze (2962 m) *"},
        {"height only for alpine summits",
         [](Beschriftung& t) {
             const int g = t.gipfel(QStringLiteral("Hoher Turm"));
             t.setze("gipfel", g, QStringLiteral("h=120"), {});
             return std::pair{int(typ::Gipfel), g};
         },
         "Hoher Turm"},
        {"route with its grade",
         [](Beschriftung& t) { return std::pair{int(typ::Weg), t.k.weg(t.gipfel(QStringLiteral("G1")), QStringLiteral("Alter Weg"), 7)}; },
         "Alter Weg VIIa"},
        {"route with second name, redpoint, quality, protection and own scale",
         [](Beschriftung& t) {
             const int w = t.k.weg(t.gipfel(QStringLiteral("G2")), QStringLiteral("Westkante"), 10);
             // Traced against the expected text: name2 goes in parentheses, grade 10 shows as
             // VIIIa (grade 7 showed as VIIa above), grdxrp=11 adds "RP VIIIb", qw=2 adds "**",
             // si=1 adds "+" and grdo is shown in brackets.
             t.setze("wege", w, QStringLiteral("name2='Falkenweg', grdxrp=11, qw=2, si=1, grdo='6b'"), {});
             return std::pair{int(typ::Weg), w};
         },
         "Westkante (Falkenweg)  VIIIa RP VIIIb ** +   [6b]"},
        {"variant indented under its route",
         [](Beschriftung& t) {
             const int g = t.gipfel(QStringLiteral("G3"));
             const int haupt = t.k.weg(g, QStringLiteral("Hauptweg"), 7, 1);
             const int v = t.k.weg(g, QStringLiteral("Variante"), 8, 2);
             // Links the variant to the main route through var_zu, with :H supplied in werte and
             // :ID added by setze; the caption gets two leading blanks.
             t.setze("wege", v, QStringLiteral("var_zu=:H"), {{"H", haupt}});
             return std::pair{int(typ::Weg), v};
         },
         "  Variante VIIb"},
        {"jump grade in front",
         [](Beschriftung& t) {
             const int w = t.k.weg(t.gipfel(QStringLiteral("G4")), QStringLiteral("Sprungweg"), 7);
             t.setze("wege", w, QStringLiteral("grdsp=2"), {});
             return std::pair{int(typ::Weg), w};
         },
         "Sprungweg 2/VIIa"},
        {"route without grade", [](Beschriftung& t) { return std::pair{int(typ::Weg), t.k.weg(t.gipfel(QStringLiteral("G5")), QStringLiteral("Ohne"))}; },
         "Ohne "},
        {"alpine route with its pitch grades",
         [](Beschriftung& t) {
             const int w = t.k.weg(t.gipfel(QStringLiteral("G6")), QStringLiteral("Nordwand"), 0, 0, 10);
             // The pitch grades come from a separate msl row keyed by the route, not from the
             // route record itself.
             t.k.sql(QStringLiteral("insert into msl (weg_id, grdxuiaa, grdxauiaa, grdauiaa) values (:W, 10, 1, 2)"), {{"W", w}});
             return std::pair{int(typ::Weg), w};
         },
         "Nordwand  UIAA V (I A2)"},
        {"first ascent with the leaders",
         [](Beschriftung& t) {
             const int w = t.k.weg(t.gipfel(QStringLiteral("G7")), QStringLiteral("Schusterweg"), 3);
             const int a = t.k.person(QStringLiteral("Schuster"), QStringLiteral("Oscar"));
             const int b = t.k.person(QStringLiteral("Meurer"), QStringLiteral("Fritz"));
             const int c = t.k.person(QStringLiteral("Lehmann"), QStringLiteral("Hans"));
             // Of the three people, only the two in Vorstieg appear in the caption, each given
             // name first and joined by "und"; the Nachstieg person is left out.
             const int e = t.k.begehung(w, QDate(1906, 5, 12),
                                        {{a, Katalog::Vorstieg}, {b, Katalog::Nachstieg}, {c, Katalog::Vorstieg}});
             t.setze("begehungen", e, QStringLiteral("gez=1"), {});
             return std::pair{int(typ::Weg), w};
         },
         "Schusterweg III    12.05.1906 Oscar Schuster und Hans Lehmann"},
        {"first ascent known to the year, with a text",
         [](Beschriftung& t) {
             const int w = t.k.weg(t.gipfel(QStringLiteral("G8")), QStringLiteral("Alter Riss"), 2);
             // Month 0 leaves only the year, and du_text is put in front of it.
             const int e = t.k.begehungUnsicher(w, 1905, 0, {{t.k.person(QStringLiteral("Perry")), Katalog::Vorstieg}});
             t.setze("begehungen", e, QStringLiteral("gez=1, du_text='um'"), {});
             return std::pair{int(typ::Weg), w};
         },
         "Alter Riss II    um 1905 Perry"},
        {"first ascent known to the month",
         [](Beschriftung& t) {
             const int w = t.k.weg(t.gipfel(QStringLiteral("G9")), QStringLiteral("Junikante"), 4);
             // Month 6 is written out as a month name before the year.
             const int e = t.k.begehungUnsicher(w, 1910, 6, {{t.k.person(QStringLiteral("Fehrmann"), QStringLiteral("Rudolf")), Katalog::Vorstieg}});
             t.setze("begehungen", e, QStringLiteral("gez=1"), {});
             return std::pair{int(typ::Weg), w};
         },
         "Junikante IV    Juni 1910 Rudolf Fehrmann"},
        {"ascent with kind, style and its count",
         [](Beschriftung& t) {
             const int e = t.k.begehung(t.k.weg(t.gipfel(QStringLiteral("G10")), QStringLiteral("W10"), 5), QDate(2021, 5, 3));
             // gez holds the ascent count: 12 appears as "(12. Beg)", while the gez=1 cases above
             // put their ascent on the route caption.
             t.setze("begehungen", e, QStringLiteral("gez=12"), {});
             // Style 1 becomes "af" and style 3 becomes "RP" in the year-only case; without a
             // style, the blank after the kind still stays.
             t.k.sql(QStringLiteral("update seilschaft set stil=1 where begehung_id=:B"), {{"B", e}});
             return std::pair{int(typ::Begehung), e};
         },
         "03.05.2021 Vorstieg af  (12. Beg)"},
        {"ascent without style keeps the blank",
         [](Beschriftung& t) {
             return std::pair{int(typ::Begehung),
                              t.k.begehung(t.k.weg(t.gipfel(QStringLiteral("G11")), QStringLiteral("W11"), 5), QDate(2021, 5, 4))};
         },
         "04.05.2021 Vorstieg "},
        {"ascent known to the year",
         [](Beschriftung& t) {
             const int e = t.k.begehungUnsicher(t.k.weg(t.gipfel(QStringLiteral("G12")), QStringLiteral("W12"), 5), 2019, 0,
                                                {{t.k.ich(), Katalog::Nachstieg}});
             t.k.sql(QStringLiteral("update seilschaft set stil=3 where begehung_id=:B"), {{"B", e}});
             return std::pair{int(typ::Begehung), e};
         },
         "2019 Nachstieg RP"},
        {"ascent known to the month",
         [](Beschriftung& t) {
             return std::pair{int(typ::Begehung),
                              t.k.begehungUnsicher(t.k.weg(t.gipfel(QStringLiteral("G13")), QStringLiteral("W13"), 5), 2018, 3)};
         },
         "März 2018 Vorstieg "},
        {"taking part shows the date alone",
         [](Beschriftung& t) {
             const int e = t.k.begehung(t.k.weg(t.gipfel(QStringLiteral("G14")), QStringLiteral("W14"), 5), QDate(2020, 6, 4));
             // With art=0 the kind and style are dropped and only the date remains.
             t.k.sql(QStringLiteral("update seilschaft set art=0 where begehung_id=:B"), {{"B", e}});
             return std::pair{int(typ::Begehung), e};
         },
         "04.06.2020"},
        {"one comment: quality, author and time",
         [](Beschriftung& t) {
             const int w = t.k.weg(t.gipfel(QStringLiteral("G15")), QStringLiteral("W15"), 5);
             const int kom = t.k.kommentar(typ::Weg, w, 2);
             // The new author is picked by max(id), so the comment gets the row just inserted; the
             // timestamp is shown as dd.MM.yyyy hh:mm:ss after the quality stars.
             t.k.sql(QStringLiteral("insert into autoren (nic, quelle) values ('Kletterfex', 6)"));
             t.setze("kommentare", kom,
                     QStringLiteral("zeitstempel='2023-02-01 10:11:12', autor=(select max(id) from autoren)"), {});
             return std::pair{int(typ::Weg), w};
         },
         "** Kletterfex 01.02.2023 10:11:12", typ::Kommentar},
        {"comment group: count and average quality",
         [](Beschriftung& t) {
             const int w = t.k.weg(t.gipfel(QStringLiteral("G16")), QStringLiteral("W16"), 5);
             t.k.kommentar(typ::Weg, w, 1);
             // Qualities 1 and 3 average to 2, which the group caption shows as "**" after the
             // count.
             t.k.kommentar(typ::Weg, w, 3);
             return std::pair{int(typ::Weg), w};
         },
         "2 Kommentare  **", typ::KommentarGruppe},
    };

    std::vector<std::pair<int, int>> ziele;
    for (const Fall& f : faelle) ziele.push_back(f.bauen(*this));
    // Stops before any lookup if a builder already failed, so broken setup is not reported as
    // wrong captions.
    ASSERT_FALSE(HasFailure());
    // Commits the written rows before the tree queries for them.
    dm().commitRetaining();

    for (size_t i = 0; i < faelle.size(); ++i) {
        SCOPED_TRACE(faelle[i].was);
        // Called again for every case, so each lookup starts from the same root and not from an
        // earlier case's expansion.
        baum->pcdGeografischeWurzel();
        TKnoten* kn = baum->fctZumDatensatz(ziele[i].first, ziele[i].second);
        // A missing node ends the whole test here, and later cases are not checked.
        ASSERT_TRUE(kn);
        // For comment cases the route node is expanded, and the first child whose type matches
        // unterWeg is taken.
        if (faelle[i].unterWeg) {
            baum->expandieren(kn);
            TKnoten* kind = nullptr;
            for (int c = 0; c < kn->childCount() && !kind; ++c)
                if (kn->kind(c)->typ() == faelle[i].unterWeg) kind = kn->kind(c);
            ASSERT_TRUE(kind);
            kn = kind;
        }
        // Compares column 0 as std::string, so a mismatch prints both texts in full.
        EXPECT_EQ(kn->text(0).toStdString(), std::string(faelle[i].erwartet));
    }
}

// Calls the caption functions directly with hand-built values, with no database involved.
TEST(BeschriftungsRegeln, RouteCaptionWithoutDatabase)
{
    struct R {
        WegZeile w;
        const char* erwartet;
    };
    // Only the name and grade are set; every other field keeps the WegZeile default.
    const auto weg = [](const char* name, const char* grad) {
        WegZeile w;
        w.weg = QString::fromUtf8(name);
        w.grad = QString::fromUtf8(grad);
        return w;
    };
    WegZeile blankName2 = weg("Riss", "V");
    blankName2.name2 = QStringLiteral("   ");
    WegZeile alpinOhneUiaa = weg("Grat", "");
    alpinOhneUiaa.typ = 10;
    alpinOhneUiaa.hilfsgrad = QStringLiteral("I A1");   // no free grade: no pitch text at all
    const std::vector<R> faelle = {
        {weg("Kante", "VIIa-"), "Kante VIIa"},             // the dash goes
        {weg("Kante", "-VIIa-"), "Kante VIIa"},
        {blankName2, "Riss V"},                            // a blank second name adds nothing
        {alpinOhneUiaa, "Grat "},
    };
    // Each row is compared with the exact text, so the trailing blank of the alpine route without
    // a free grade is checked too.
    for (const R& r : faelle) EXPECT_EQ(textWeg(r.w).toStdString(), std::string(r.erwartet));
    // Capitals with ß doubled but the umlaut kept as Ä, followed by " **".
    EXPECT_EQ(textGipfel(QStringLiteral("Große Herkulessäule"), true, 1, 0, 2), QStringLiteral("GROSSE HERKULESSÄULE **"));
}

TEST(BeschriftungsRegeln, SummitAndRouteSlots)
{
    // The reference date is passed in explicitly, so the closure checks do not depend on the day
    // the test runs.
    const QDate sommer(2024, 7, 1);
    // Day of year, counting from 1: in 2024, January 1 to July 1 is 182 days, so tag is 183. The
    // first closure window, 173 to 193, contains it, and the second, 193 to 223, does not.
    const int tag = QDate(2024, 1, 1).daysTo(sommer) + 1;
    struct G {
        int typ, begangen, status, ab, bis, slot;
    };
    // A failure prints type, begangen and status, so it is clear which row broke.
    for (const G& g : std::vector<G>{
             {1, 0, 0, 0, 0, 1}, {1, 1, 0, 0, 0, 3}, {1, 2, 0, 0, 0, 5},
             {1, 2, 1, 0, 0, 17},
             {1, 1, 2, tag - 10, tag + 10, 15},    // closed today
             {1, 1, 2, tag + 10, tag + 40, 22},    // closed at another time
             {1, 2, 3, 0, 0, 11},
             {6, 2, 0, 0, 0, 198},                 // crag, led, open
             {3, 2, 0, 0, 0, 122},                 // no boulder icon for led
             {7, 0, 0, 0, 0, 122},                 // unlisted type
             {1, 0, 9, 0, 0, 122},                 // unlisted status
         })
        EXPECT_EQ(bildGipfel(g.typ, g.begangen, g.status, g.ab, g.bis, sommer), g.slot)
            << g.typ << "/" << g.begangen << "/" << g.status;
    // The cases change one argument at a time: the second and third move 113 to 116, a fourth
    // argument of 3 gives 154, and a first argument of 30 gives 120.
    EXPECT_EQ(bildWeg(0, 1, false, 0), 113);
    EXPECT_EQ(bildWeg(0, 2, true, 0), 116);
    EXPECT_EQ(bildWeg(0, 2, true, 3), 154);
    EXPECT_EQ(bildWeg(30, 2, true, 3), 120);
}

} // namespace

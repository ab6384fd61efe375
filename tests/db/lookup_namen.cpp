// Finding regions, areas, summits and routes by name: the exact search, the
// spelling tables, the variants, case and umlauts, and names that carry
// characters with a meaning in SQL.
#include "lookup_fixture.h"

using namespace wk::db;

namespace {

// One region with one area and six summits, plus a spelling entry that maps Alter Name to Neuer
// Name, which only the loose search may follow.
class NamenTest : public wk::test::LookupTest {
protected:
    void SetUp() override
    {
        LookupTest::SetUp();
        reg = region(QStringLiteral("Prüfland Süd"));
        geb = gebiet(reg, QStringLiteral("Hintere Wände"));
        kleinerTurm = gipfel(geb, QStringLiteral("Kleiner Turm"));
        falken = gipfel(geb, QStringLiteral("Falken-Stein"));
        grosse = gipfel(geb, QStringLiteral("Grosse Zinne"));
        zwerg = gipfel(geb, QStringLiteral("Zwerg Nase"));
        obrien = gipfel(geb, QStringLiteral("Pfeiler d'Angelo"));
        neuName = gipfel(geb, QStringLiteral("Neuer Name"));
        kat.sql(QStringLiteral("insert into spell_gipfelnamen (alt, neu) values ('Alter Name', 'Neuer Name')"));
    }

public:   // the case table points at them
    // Public because the case table forms &NamenTest::member from the derived test class, which
    // protected access would not allow.
    int reg = 0, geb = 0, kleinerTurm = 0, falken = 0, grosse = 0, zwerg = 0, obrien = 0, neuName = 0;
};

// Tries each name in the area and in the region, strictly and loosely. Case differences are found
// strictly; reordering around a comma, hyphen or space swaps, ß against ss and the spelling table
// are found only loosely.
TEST_F(NamenTest, SummitExactAndVariants)
{
    struct Fall {
        const char* name;
        // Pointer to the fixture field holding the expected key, read per case with this->*.
        int NamenTest::*erwartet;
        bool nurUnscharf;   // found only with variants
    };
    const Fall faelle[] = {
        {"Kleiner Turm", &NamenTest::kleinerTurm, false},
        {"kleiner turm", &NamenTest::kleinerTurm, false},
        {"KLEINER TURM", &NamenTest::kleinerTurm, false},
        {"Turm, Kleiner", &NamenTest::kleinerTurm, true},
        {"Kleiner-Turm", &NamenTest::kleinerTurm, true},
        {"Falken Stein", &NamenTest::falken, true},
        {"Große Zinne", &NamenTest::grosse, true},
        {"Nase, Zwerg", &NamenTest::zwerg, true},
        {"alter name", &NamenTest::neuName, true},
        {"pfeiler d'angelo", &NamenTest::obrien, false},
    };
    for (const Fall& f : faelle) {
        const QString name = QString::fromUtf8(f.name);
        SCOPED_TRACE(f.name);
        const int id = this->*f.erwartet;
        EXPECT_EQ(fctGipfelID(geb, name, Unscharf), id);
        // Without a mode the lookup behaves as Unscharf.
        EXPECT_EQ(fctGipfelID(geb, name), id);   // no mode: variants allowed
        EXPECT_EQ(fctGipfelID(geb, name, Scharf), f.nurUnscharf ? 0 : id);
        EXPECT_EQ(fctGipfelIDInRegion(reg, name, Unscharf), id);
        EXPECT_EQ(fctGipfelIDInRegion(reg, name, Scharf), f.nurUnscharf ? 0 : id);
    }
    EXPECT_EQ(fctGipfelID(geb, QStringLiteral("Gibt es nicht"), Unscharf), 0);
    // An area key with no summits yields 0 even for a known name.
    EXPECT_EQ(fctGipfelID(geb + 1000, QStringLiteral("Kleiner Turm"), Unscharf), 0);
}

// Variants come in a fixed order. For Alter Name the spelling-table entry comes first, then the
// hyphenated form. For the comma form the order is the swapped name, then hyphens as spaces,
// spaces as hyphens, and ß as ss.
TEST_F(NamenTest, SummitVariantsInOrder)
{
    EXPECT_EQ(gipfelNamensVarianten(QStringLiteral("Alter Name")), (QStringList{"Neuer Name", "Alter-Name"}));
    EXPECT_EQ(gipfelNamensVarianten(QStringLiteral("Turm, Große-Zinne")),
              (QStringList{QStringLiteral("Große-Zinne Turm"), QStringLiteral("Turm, Große Zinne"), QStringLiteral("Turm,-Große-Zinne"),
                           QStringLiteral("Turm, Grosse-Zinne")}));
}

// Region and area names are resolved case-insensitively and through their spelling tables. Scharf
// refuses the spelling entries and the summit variant alike, so those lookups give 0.
TEST_F(NamenTest, SummitByRegionAndAreaNames)
{
    kat.sql(QStringLiteral("insert into spell_regionnamen (alt, neu) values ('Prüfland S.', 'Prüfland Süd')"));
    kat.sql(QStringLiteral("insert into spell_gebitsnamen (alt, neu) values ('Hint. Wände', 'Hintere Wände')"));
    EXPECT_EQ(fctGipfelIDNachNamen(QStringLiteral("PRÜFLAND SÜD"), QStringLiteral("hintere wände"), QStringLiteral("Kleiner Turm")), kleinerTurm);
    EXPECT_EQ(fctGipfelIDNachNamen(QStringLiteral("prüfland s."), QStringLiteral("Hint. Wände"), QStringLiteral("Turm, Kleiner")), kleinerTurm);
    EXPECT_EQ(fctGipfelIDNachNamen(QStringLiteral("prüfland s."), QStringLiteral("Hint. Wände"), QStringLiteral("Turm, Kleiner"), Scharf), 0);
    // An unknown region gives 0 even though area and summit names exist.
    EXPECT_EQ(fctGipfelIDNachNamen(QStringLiteral("Nirgendwo"), QStringLiteral("Hintere Wände"), QStringLiteral("Kleiner Turm")), 0);
    EXPECT_EQ(fctGebietIDNachNamen(QStringLiteral("prüfland s."), QStringLiteral("Hint. Wände")), geb);
    EXPECT_EQ(fctGebietIDNachNamen(QStringLiteral("prüfland s."), QStringLiteral("Hint. Wände"), false, Scharf), 0);
}

// Region and area lookup by exact name and spelling table, and creation when nothing is found.
TEST_F(NamenTest, RegionAndAreaSpellingAndCreation)
{
    kat.sql(QStringLiteral("insert into spell_regionnamen (alt, neu) values ('PL Süd', 'Prüfland Süd')"));
    EXPECT_EQ(fctRegionID(QStringLiteral("prüfland süd"), Scharf), reg);
    EXPECT_EQ(fctRegionID(QStringLiteral("pl süd"), Unscharf), reg);
    EXPECT_EQ(fctRegionID(QStringLiteral("pl süd"), Scharf), 0);

    // Creating: the name as given, found afterwards, never twice.
    const int neuReg = fctRegionID(QStringLiteral("Côte d'Azur; Ost"), Unscharf, true);
    ASSERT_GT(neuReg, 0);
    EXPECT_EQ(fctRegionName(neuReg), QStringLiteral("Côte d'Azur; Ost"));
    // The new name is found case-insensitively, so the creation flag creates no second row.
    EXPECT_EQ(fctRegionID(QStringLiteral("CÔTE D'AZUR; OST"), Scharf, true), neuReg);
    EXPECT_EQ(dm().fctSQLZahl(QStringLiteral("select count(*) from regionen where region starting with 'Côte'")), 1);
    // A spelling hit is no reason to create anything.
    const qint64 vorher = dm().fctSQLZahl(QStringLiteral("select count(*) from regionen"));
    EXPECT_EQ(fctRegionID(QStringLiteral("PL Süd"), Unscharf, true), reg);
    EXPECT_EQ(dm().fctSQLZahl(QStringLiteral("select count(*) from regionen")), vorher);

    kat.sql(QStringLiteral("insert into spell_gebitsnamen (alt, neu) values ('HW', 'Hintere Wände')"));
    EXPECT_EQ(fctGebietID(reg, QStringLiteral("HINTERE WÄNDE"), false, Scharf), geb);
    EXPECT_EQ(fctGebietID(reg, QStringLiteral("hw")), geb);
    EXPECT_EQ(fctGebietID(reg, QStringLiteral("hw"), false, Scharf), 0);
    // Region 0 gives 0 even with creation on.
    EXPECT_EQ(fctGebietID(0, QStringLiteral("Neues Gebiet"), true), 0);   // no region, nothing created
    const int neuGeb = fctGebietID(neuReg, QStringLiteral("Neues Gebiet"), true);
    ASSERT_GT(neuGeb, 0);
    EXPECT_EQ(fctGebietName(neuGeb), QStringLiteral("Neues Gebiet"));
    EXPECT_EQ(fctGebietIDNachNamen(QStringLiteral("côte d'azur; ost"), QStringLiteral("neues gebiet")), neuGeb);
    // None of these lookups or creations may show a dialogue.
    EXPECT_TRUE(dialoge_->eintraege.isEmpty()) << dialoge_->letzterText().toStdString();
}

// Route lookup by name, by the spelling table and by GUID, plus the reverse lookups from route to
// GUID and summit.
TEST_F(NamenTest, RouteExactSpellingAndGuid)
{
    const QString guidGipfel = TDM1::fctNeueGUID(), guidWeg = TDM1::fctNeueGUID();
    const int g = gipfel(geb, QStringLiteral("Wegeturm"), guidGipfel);
    const int w = weg(g, QStringLiteral("Südwand"), 0, guidWeg);
    const int w2 = weg(g, QStringLiteral("O'Briens Riss"));
    kat.sql(QStringLiteral("insert into spell_wegnamen (alt, neu) values ('Suedwand alt', 'Südwand')"));

    EXPECT_EQ(fctWegID(g, QStringLiteral("südwand")), w);
    EXPECT_EQ(fctWegID(g, QStringLiteral("SÜDWAND")), w);
    EXPECT_EQ(fctWegID(g, QStringLiteral("o'briens riss")), w2);
    // Text shaped like SQL is compared as a name and simply finds no route.
    EXPECT_EQ(fctWegID(g, QStringLiteral("x' or 1=1; --")), 0);
    EXPECT_EQ(fctSchreibweiseWeg(QStringLiteral("SUEDWAND ALT")), QStringLiteral("Südwand"));
    EXPECT_EQ(fctSchreibweiseWeg(QStringLiteral("gibt es nicht")), QString());
    EXPECT_EQ(fctWegIDNachSchreibweise(g, QStringLiteral("suedwand alt")), w);
    // fctWegIDNachSchreibweise only goes through the spelling table, so the catalogue name itself
    // is not found.
    EXPECT_EQ(fctWegIDNachSchreibweise(g, QStringLiteral("südwand")), 0);   // only through the table
    EXPECT_EQ(fctWegIDUnscharf(g, QStringLiteral("suedwand alt")), 0);       // the variants do not read it

    EXPECT_EQ(fctGipfelIDNachGUID(guidGipfel), g);
    // Surrounding spaces are trimmed before the GUID is compared, while a GUID cut to 31
    // characters finds nothing.
    EXPECT_EQ(fctGipfelIDNachGUID(QStringLiteral("  ") + guidGipfel + QStringLiteral(" ")), g);
    EXPECT_EQ(fctGipfelIDNachGUID(guidGipfel.left(31)), 0);
    EXPECT_EQ(fctWegIDNachGUID(guidWeg), w);
    EXPECT_EQ(fctWegIDNachGipfelGUID(guidGipfel, QStringLiteral("Südwand")), w);
    // The loose route name is matched under the summit found by GUID.
    EXPECT_EQ(fctWegIDNachGipfelGUIDUnscharf(guidGipfel, QStringLiteral("Sued-Wand")), w);
    EXPECT_EQ(fctWegIDNachGipfelGUID(guidGipfel.left(20), QStringLiteral("Südwand")), 0);
    EXPECT_EQ(fctWegGUID(w), guidWeg);
    EXPECT_EQ(fctGipfelIDZuWeg(w), g);
    EXPECT_TRUE(dialoge_->eintraege.isEmpty());
}

// Loose route matching; each case names the variant pair or pairs it relies on.
TEST_F(NamenTest, RouteVariants)
{
    const int g = gipfel(geb, QStringLiteral("Variantenturm"));
    struct Fall {
        const char* katalog;
        const char* gesucht;
        const char* warum;
    };
    const Fall faelle[] = {
        {"Nordwestkante", "NW-Kante", "pair 7 alone"},
        {"Weiße Wand", "Weisse Wand", "pair 1 backwards"},
        {"Südostwand", "Südost-Wand", "pair 18 alone"},
        {"Ostweg", "O-Weg", "pair 20 alone"},
        {"Alter Weg", "AW", "pair 15 on the lower-cased name"},
        {"Nordkante", "N-Kante", "pair 16 alone"},
        {"Hänge Kante", "Haenge-Kante", "pairs 2 and 5 together"},
        {"Alter Weg", "aw!", "pairs 15 and 26 together"},
        {"Sternschnuppe", "Stern*schnuppe", "pair 27"},
    };
    QHash<QString, int> ids;
    for (const Fall& f : faelle) {
        const QString k = QString::fromUtf8(f.katalog);
        // Catalogue routes are created once per name, since Alter Weg serves two cases.
        if (!ids.contains(k)) ids.insert(k, weg(g, k));
    }
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.gesucht) + " (" + f.warum + ")");
        EXPECT_EQ(fctWegIDUnscharf(g, QString::fromUtf8(f.gesucht)), ids.value(QString::fromUtf8(f.katalog)));
    }
    // The exact lookup does not try any variant.
    EXPECT_EQ(fctWegID(g, QStringLiteral("NW-Kante")), 0);
    EXPECT_EQ(fctWegIDUnscharf(g, QStringLiteral("Ganz anders")), 0);
    // Summit key 0 gives 0 even for a name that would match a variant.
    EXPECT_EQ(fctWegIDUnscharf(0, QStringLiteral("NW-Kante")), 0);
}

} // namespace

// The template database: keys, lookup data, derived catalogue columns,
// functions and views.
#include "schema_helfer.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

using wk::test::SchemaTest;

namespace {

// Both ways to get a key: drawn from GEN_<table>_ID and inserted, or left
// NULL for the trigger. Keys never collide, also after an explicit key
// above the generator.
TEST_F(SchemaTest, ExplicitAndTriggerKeysNeverCollide)
{
    // An ascent on route 1 is created first so that the SEILSCHAFT rows below can point at an
    // existing ascent.
    const int beg = begehung(1, QDate(2020, 5, 1));
    struct Fall {
        const char* tabelle;
        const char* spalten;   // inserted columns besides ID
        QString werte;         // %1: a distinct number
    };
    const QList<Fall> faelle = {
        {"REGIONEN", "region", "'Region %1'"},
        {"GEBIETE", "region_id, gebiet", "6, 'Gebiet %1'"},
        {"GIPFELGRUPPEN", "gebiet_id, gruppe", "1, 'Gruppe %1'"},
        {"GIPFEL", "gebiet_id, gipfel", "1, 'Gipfel %1'"},
        {"WEGE", "gipfel_id, weg", "1, 'Weg %1'"},
        {"BEGEHUNGEN", "weg_id, du_text", "1, 'T%1'"},
        {"SEILSCHAFT", "begehung_id, posnr", QString::number(beg) + QStringLiteral(", %1")},
        {"PERSONEN", "name", "'Person %1'"},
        {"TAGS", "titel", "'Markierung %1'"},
    };
    // The counter is shared by all tables, so every inserted text is unique: "Region 1" to "Region
    // 5", then "Gebiet 6", and so on.
    int n = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.tabelle);
        const QString t = QString::fromLatin1(f.tabelle);
        // The key is passed as text, either a number or NULL, so the same helper covers both an
        // explicit key and a trigger key.
        auto einfuegen = [&](const QString& id) {
            sql(QStringLiteral("insert into %1 (id, %2) values (%3, %4)")
                    .arg(t, QString::fromLatin1(f.spalten), id, f.werte.arg(++n)));
        };
        const qint64 vorher = zahl(QStringLiteral("select count(*) from %1").arg(t));
        // Five inserts per table: a drawn key, a NULL for the trigger, another drawn key, an
        // explicit 1000000 far above the generator, and a NULL again.
        const int gezogen = neueId(t);
        einfuegen(QString::number(gezogen));
        einfuegen(QStringLiteral("NULL"));
        einfuegen(QString::number(neueId(t)));
        einfuegen(QStringLiteral("1000000"));
        einfuegen(QStringLiteral("NULL"));
        EXPECT_EQ(zahl(QStringLiteral("select count(*) from %1").arg(t)), vorher + 5);
        // Five new rows with five new distinct keys prove that no insert reused a key.
        EXPECT_EQ(zahl(QStringLiteral("select count(distinct id) from %1").arg(t)), vorher + 5);
        // The last trigger key must lie above the explicit 1000000, and the generator must also
        // have moved past it.
        EXPECT_GT(zahl(QStringLiteral("select max(id) from %1").arg(t)), 1000000);
        EXPECT_GT(neueId(t), 1000001);
    }
}

// Tag 68 can be inserted with its fixed key, which the template leaves free.
TEST_F(SchemaTest, Tag68CanBeInsertedWithItsFixedKey)
{
    EXPECT_TRUE(wert(QStringLiteral("select titel from tags where id=68 ")).isNull());
    sql(QStringLiteral("INSERT INTO TAGS (ID, TITEL, INFO, PARENT_TAG_ID, EBENE,  POSNR, GIF, ICON, VORGABE, SHK)  "
                       "VALUES (68, 'Neuer Weg', 'Wege, die noch nicht im Kletterführer enthalten sind'  , "
                       "NULL, 0, NULL, NULL, 128, 'F', 'T') "));
    // After the fixed insert, the generator has moved past 68, so a tag inserted without a key
    // lands above it.
    EXPECT_GT(neueId(QStringLiteral("TAGS")), 68);
    sql(QStringLiteral("insert into tags (titel, ebene, vorgabe, shk) values ('Eigene', 0, 'F', 'T')"));
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from tags where id = 68")), 1);
    EXPECT_GT(zahl(QStringLiteral("select id from tags where titel = 'Eigene'")), 68);
    // "Neuer Weg" is usable on routes
    EXPECT_EQ(wert(QStringLiteral("select verwendbar from v_tagtyp where tag=68 and zieltyp=7")).toString(),
              QStringLiteral("T"));
}

TEST_F(SchemaTest, TemplateHoldsLookupDataAndNoUsers)
{
    // The template holds one internal row with version 6.0.451 and no users, and the SSZ is region
    // 6.
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from db_interna")), 1);
    EXPECT_EQ(zahl(QStringLiteral("select db_version_comp from db_interna")), 451);
    EXPECT_EQ(wert(QStringLiteral("select db_version_main||'.'||db_version_sub||'.'||db_version_comp as version "
                                  "from db_interna")).toString(), QStringLiteral("6.0.451"));
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from nutzer")), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT ID FROM REGIONEN WHERE MID_R='SSZ' ")), 6);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from regionen where mid_r='BSZ'")), 1);

    // These tags are expected to be defaults in the template, and sources 6 and 7 must exist.
    for (int tag : {2, 3, 46, 47, 48, 49, 51, 57})
        EXPECT_EQ(wert(QStringLiteral("select vorgabe from tags where id=%1").arg(tag)).toString(), QStringLiteral("T"))
            << "Markierung " << tag;
    for (int quelle : {6, 7})
        EXPECT_EQ(zahl(QStringLiteral("select count(*) from quellen where id=%1").arg(quelle)), 1);

    // The month names hold keys 1 to 12, with "März" as month 3.
    EXPECT_EQ(ganzzahlen(QStringLiteral("select id from monatsnamen order by id")), einsBis(12));
    EXPECT_EQ(wert(QStringLiteral("select monat from monatsnamen where id=3")).toString(), QStringLiteral("März"));

    // kind 0 exists but is never offered
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from begart where id=0")), 1);
    EXPECT_FALSE(ganzzahlen(QStringLiteral("select id from begart where id > 0")).contains(0));
    EXPECT_EQ(wert(QStringLiteral("select stil from begstil where id=3")).toString(), QStringLiteral("RP"));

    for (const QVariant& url : spalte(QStringLiteral("select url from db_url")))
        EXPECT_TRUE(url.toString().startsWith(QStringLiteral("https://localhost/"))) << url.toString().toStdString();
    EXPECT_FALSE(wert(QStringLiteral("SELECT URL FROM DB_URL WHERE ZIEL='CHECK_VERSION'")).toString().isEmpty());
}

// Summits and routes carry a GUID from the start: the sample catalogue's and
// every one inserted without (NULL or blank); a given GUID is kept.
TEST_F(SchemaTest, SummitsAlwaysHaveAGuidRoutesOnlyTheOnlineOne)
{
    // A generated GUID is 32 uppercase hexadecimal characters.
    const QRegularExpression format(QStringLiteral("^[0-9A-F]{32}$"));
    const qint64 alle = zahl(QStringLiteral("select count(*) from gipfel"));
    EXPECT_GT(alle, 0);
    // The distinct count of well-formed GUIDs equals the number of summits, so every sample summit
    // has its own GUID.
    EXPECT_EQ(zahl(QStringLiteral("select count(distinct gip_guid) from gipfel where gip_guid similar to '[0-9A-F]{32}'")), alle);
    const QString fest = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    int n = 0;
    // Three inserts: a NULL GUID and a blank GUID must both get a generated one, while a given
    // GUID is kept.
    for (const QVariant& guid : {QVariant(), QVariant(QStringLiteral("   ")), QVariant(fest)}) {
        const int g = neueId(QStringLiteral("GIPFEL"));
        sql(QStringLiteral("insert into gipfel (id, gebiet_id, gipfel, gip_guid) values (:ID, 1, :N, :U)"),
            {{"ID", g}, {"N", QStringLiteral("Guidturm %1").arg(++n)}, {"U", guid}});
        const QString gipfel = wertP(QStringLiteral("select gip_guid from gipfel where id = :ID"), {{"ID", g}}).toString();
        if (guid.toString() == fest)
            EXPECT_EQ(gipfel, fest);
        else
            EXPECT_TRUE(format.match(gipfel).hasMatch()) << gipfel.toStdString();
        // A route's GUID is its key at the online service: the database makes none up.
        const int w = neueId(QStringLiteral("WEGE"));
        sql(QStringLiteral("insert into wege (id, gipfel_id, weg, weg_guid) values (:ID, :G, 'Guidweg', :U)"),
            {{"ID", w}, {"G", g}, {"U", guid}});
        // The route keeps exactly what was inserted: NULL reads back as an empty text, and blanks
        // stay blanks.
        EXPECT_EQ(wertP(QStringLiteral("select weg_guid from wege where id = :ID"), {{"ID", w}}).toString(), guid.toString());
    }
}

TEST_F(SchemaTest, GradeTableTextsAreTheRomanGrades)
{
    const QStringList texte = {"I", "II", "III", "IV", "V", "VI", "VIIa", "VIIb", "VIIc", "VIIIa", "VIIIb", "VIIIc",
                               "IXa", "IXb", "IXc", "Xa", "Xb", "Xc", "XIa", "XIb", "XIc", "XIIa", "XIIb", "XIIc"};
    QStringList ausTabelle;
    for (const QVariant& v : spalte(QStringLiteral("select grdr from grade where grdx > 0 order by grdx")))
        ausTabelle << v.toString();
    EXPECT_EQ(ausTabelle, texte);
    // The numeric form drops the Roman numerals. Grade 7 (VIIa) gives "7a", 6 (VI) gives "6" and
    // 24 (XIIc) gives "12c", so together they make "7a612c".
    EXPECT_EQ(wert(QStringLiteral("select grad_numerisch(7) || grad_numerisch(6) || grad_numerisch(24) "
                                  "from rdb$database")).toString(), QStringLiteral("7a612c"));
}

// WEGE.GRAD is the grade set formatted as one text.
TEST_F(SchemaTest, RouteGradeTextFollowsTheGradeColumns)
{
    // typ, then the grade columns GRDX, GRDXOU, GRDXRP and GRDSP, with the expected GRAD text.
    struct Fall { int typ; QVariant af, ou, rp, sp; const char* text; };
    const QVariant n;
    // Trace of row one: 7, 8 and 9 give "VIIa", then "(VIIb)" in brackets, then "RP VIIc". With
    // GRDSP 1 and GRDX 10, the text becomes "1/VIIIa". A grade of 0 counts as none. GRDSP 5 shows
    // as "5" while GRDSP 8 shows nothing, and under type 50 GRDX 3 shows as "3".
    const QList<Fall> faelle = {
        {0, 7, 8, 9, n, "VIIa (VIIb) RP VIIc"},
        {0, 7, n, 9, n, "VIIa RP VIIc"},
        {0, n, n, n, 2, "2"},
        {0, 10, n, n, 1, "1/VIIIa"},
        {0, n, 8, n, n, "(VIIb)"},
        {0, n, n, n, n, ""},
        {0, 0, 0, 0, 5, "5"},
        {0, 0, 0, 0, 8, ""},
        {50, 3, n, n, n, "3"},
    };
    int i = 0;
    for (const Fall& f : faelle) {
        // Each case gets a fresh key and its own route name on summit 3.
        const int id = neueId(QStringLiteral("WEGE"));
        sql(QStringLiteral("insert into wege (id, gipfel_id, weg, typ, grdx, grdxou, grdxrp, grdsp) "
                           "values (:ID, 3, :W, :T, :AF, :OU, :RP, :SP)"),
            {{"ID", id}, {"W", QStringLiteral("Gradweg %1").arg(++i)}, {"T", f.typ},
             {"AF", f.af}, {"OU", f.ou}, {"RP", f.rp}, {"SP", f.sp}});
        EXPECT_EQ(wertP(QStringLiteral("select grad from wege where id=:ID"), {{"ID", id}}).toString(),
                  QString::fromLatin1(f.text)) << "Fall " << i;
    }

    // a change of the grade updates the text and is logged once with the old grade
    const int w = weg(3, QStringLiteral("Geänderter Weg"), 7);
    const QVariant eingefuegt = wertP(QStringLiteral("select indate from wege where id=:ID"), {{"ID", w}});
    // Two updates, and the first also tries to clear INDATE. INDATE must keep its insert value,
    // only one version row must exist and it must hold the old grade 7. The final GRDX 9 and
    // GRDXRP 10 give "VIIc RP VIIIa", both in GRAD and in the formatted view.
    sql(QStringLiteral("update wege set grdx=8, grdxrp=10, indate=null where id=:ID"), {{"ID", w}});
    sql(QStringLiteral("update wege set grdx=9 where id=:ID"), {{"ID", w}});
    EXPECT_EQ(wertP(QStringLiteral("select grad from wege where id=:ID"), {{"ID", w}}).toString(),
              QStringLiteral("VIIc RP VIIIa"));
    EXPECT_EQ(wertP(QStringLiteral("select indate from wege where id=:ID"), {{"ID", w}}), eingefuegt);
    EXPECT_FALSE(eingefuegt.isNull());
    EXPECT_EQ(wertP(QStringLiteral("select count(*) from wege_versionen where weg_id=:ID"), {{"ID", w}}).toInt(), 1);
    EXPECT_EQ(wertP(QStringLiteral("select grdx from wege_versionen where weg_id=:ID"), {{"ID", w}}).toInt(), 7);
    EXPECT_EQ(wertP(QStringLiteral("select grdform from grd_formatiert_msp where id=:ID"), {{"ID", w}}).toString(),
              QStringLiteral("VIIc RP VIIIa"));
}

// MID_R, MID_RG, MID_RGG and MID_RGGW follow the own codes of a record and
// its parents, also when a parent's code changes or a summit moves.
TEST_F(SchemaTest, CatalogueCodesFollowParents)
{
    // Codes are joined with dots from region to route. Summit 4 lies in area "RA" of region "SSZ"
    // and has summit code "001".
    EXPECT_EQ(wert(QStringLiteral("select mid_rg from gebiete where id=2")).toString(), QStringLiteral("SSZ.RA"));
    EXPECT_EQ(wert(QStringLiteral("select mid_rgg from gipfel where id=4")).toString(), QStringLiteral("SSZ.RA.001"));
    const int w = weg(4, QStringLiteral("Kürzelweg"));
    sql(QStringLiteral("update wege set weg_mid='77' where id=:ID"), {{"ID", w}});
    EXPECT_EQ(wertP(QStringLiteral("select mid_rggw from wege where id=:ID"), {{"ID", w}}).toString(),
              QStringLiteral("SSZ.RA.001.77"));

    // Changing the region's own code rewrites the codes of every level below, down to the route.
    sql(QStringLiteral("update regionen set region_mid='SX' where id=6"));
    EXPECT_EQ(wert(QStringLiteral("select mid_r from regionen where id=6")).toString(), QStringLiteral("SX"));
    EXPECT_EQ(wertP(QStringLiteral("select mid_rggw from wege where id=:ID"), {{"ID", w}}).toString(),
              QStringLiteral("SX.RA.001.77"));

    // Moving summit 4 to area 3 takes that area's code, "AF", into the route's code.
    sql(QStringLiteral("update gipfel set gebiet_id=3 where id=4"));
    EXPECT_EQ(wertP(QStringLiteral("select mid_rggw from wege where id=:ID"), {{"ID", w}}).toString(),
              QStringLiteral("SX.AF.001.77"));
    // a record without own code has none
    sql(QStringLiteral("insert into gebiete (region_id, gebiet) values (6, 'Ohne Kürzel')"));
    EXPECT_TRUE(wert(QStringLiteral("select mid_rg from gebiete where gebiet='Ohne Kürzel'")).isNull());
}

TEST_F(SchemaTest, NamesCompareIgnoringCaseAndUmlauts)
{
    struct Fall { const char* ein; const char* aus; };
    // Both upper-case functions map the German umlauts and leave ß unchanged, as "GROßER" shows.
    // Text that is already upper case stays as it is.
    for (const Fall& f : {Fall{"äöü", "ÄÖÜ"}, Fall{"Talwächter", "TALWÄCHTER"}, Fall{"Großer Turm", "GROßER TURM"},
                          Fall{"ÄÖÜ", "ÄÖÜ"}}) {
        EXPECT_EQ(wertP(QStringLiteral("select upperchar(:S) from rdb$database"), {{"S", QString::fromUtf8(f.ein)}})
                      .toString(), QString::fromUtf8(f.aus));
        EXPECT_EQ(wertP(QStringLiteral("select osupper(:S) from rdb$database"), {{"S", QString::fromUtf8(f.ein)}})
                      .toString(), QString::fromUtf8(f.aus));
    }
    EXPECT_EQ(wertP(QStringLiteral("select oslower(:S) from rdb$database"), {{"S", QStringLiteral("MÖNCH Ü")}}).toString(),
              QStringLiteral("mönch ü"));
    // The summit column itself compares without case, so "MÖNCH" and "talwÄchter" find the stored
    // names.
    EXPECT_EQ(wertP(QStringLiteral("select id from gipfel where gipfel = :S"), {{"S", QStringLiteral("MÖNCH")}}).toInt(), 4);
    EXPECT_EQ(wertP(QStringLiteral("select id from gipfel where gipfel = :S"), {{"S", QStringLiteral("talwÄchter")}}).toInt(), 7);
    // The SQL says :Weg while the binding says WEG. The expected match relies on parameter names
    // being bound without regard to case.
    EXPECT_EQ(wertP(QStringLiteral("SELECT ID FROM WEGE  WHERE  UPPERCHAR(WEG)=:Weg AND  GIPFEL_ID=:ID"),
                    {{"WEG", QStringLiteral("BEISPIELWEG 1")}, {"ID", 4}}).toInt(),
              zahl(QStringLiteral("select id from wege where gipfel_id=4 and weg='Beispielweg 1'")));
    // one name per summit, whatever the case
    EXPECT_THROW(sql(QStringLiteral("insert into wege (gipfel_id, weg) values (4, 'BEISPIELWEG 1')")), wk::db::DbFehler);
}

TEST_F(SchemaTest, DayOfYear)
{
    struct Fall { QDate d; int tag; };
    // Covers the first day, the last day of a common year and a leap year, and 1 April 1901: 31 +
    // 28 + 31 + 1 = 91.
    for (const Fall& f : {Fall{QDate(2021, 1, 1), 1}, Fall{QDate(2021, 12, 31), 365}, Fall{QDate(2024, 12, 31), 366},
                          Fall{QDate(1901, 4, 1), 91}})
        EXPECT_EQ(wertP(QStringLiteral("select f_dayofyear(:D) from rdb$database"), {{"D", f.d}}).toInt(), f.tag);
}

// Every tag has a usability row for every kind; new tags start unusable,
// the calendar ascent (105) follows the ascent (8).
TEST_F(SchemaTest, TagUsabilityRowsExistForEveryTagAndKind)
{
    // The new tag must get one usability row per target type, and none of them may start usable.
    const int t = neueId(QStringLiteral("TAGS"));
    sql(QStringLiteral("insert into tags (id, ebene, icon, info, parent_tag_id, titel) values (:ID, 0, 124, NULL, NULL, 'Neu')"),
        {{"ID", t}});
    EXPECT_EQ(wertP(QStringLiteral("select count(*) from v_tagtyp where tag=:T"), {{"T", t}}).toInt(),
              zahl(QStringLiteral("select count(*) from zieltypen")));
    EXPECT_EQ(wertP(QStringLiteral("select count(*) from v_tagtyp where tag=:T and verwendbar='T'"), {{"T", t}}).toInt(), 0);

    // the form updates the rows, the dialog inserts them
    sql(QStringLiteral("update v_tagtyp set verwendbar='T' where tag=%1and zieltyp=8").arg(t));
    sql(QStringLiteral("insert into v_tagtyp (verwendbar,tag, zieltyp) VALUES ('T',%1, 6)").arg(t));
    sql(QStringLiteral("insert into v_tagtyp (verwendbar,tag, zieltyp) VALUES ('F',%1, 6)").arg(t));
    EXPECT_EQ(ganzzahlen(QStringLiteral("select zieltyp from v_tagtyp where tag=:T and verwendbar='T' order by zieltyp"),
                         {{"T", t}}), (QList<int>{8, 105}));
    EXPECT_GT(zahl(QStringLiteral("select count(id) as n from v_tagtyp where verwendbar='T' and zieltyp=105")), 0);

    // a sub-type lies one level below its parent
    sql(QStringLiteral("insert into tags (titel, ebene, parent_tag_id) values ('Unter', 0, :P)"), {{"P", t}});
    EXPECT_EQ(zahl(QStringLiteral("select ebene from tags where titel='Unter'")), 1);
    EXPECT_EQ(wertP(QStringLiteral("select n_subtags from subtags_ebene1 where id=:T"), {{"T", t}}).toInt(), 1);
    EXPECT_EQ(wertP(QStringLiteral("select count(*) from tags_e0 where id=:T"), {{"T", t}}).toInt(), 1);
}

// A tagged day is stored as seconds since 1970, also after 2038.
TEST_F(SchemaTest, DayTagsKeepDatesAfter2038)
{
    // The seconds for 1 January 2040 exceed the largest signed 32-bit value (2147483647), so
    // ZIEL_ID must hold a wider number.
    const qint64 sekunden = QDateTime(QDate(2040, 1, 1), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();
    sql(QStringLiteral("insert into vtag (ziel_typ, ziel_id, tag_id) values (104, :Z, 2)"), {{"Z", sekunden}});
    EXPECT_EQ(zahl(QStringLiteral("select ziel_id from vtag where ziel_typ=104")), sekunden);
}

TEST_F(SchemaTest, ResetPositionCounterRenumbersFromOne)
{
    sql(QStringLiteral("update wege set posnr = posnr * 4 + 1 where gipfel_id=4"));   // 5, 9, 13
    // The order is saved before renumbering, so the test can show that renumbering keeps it.
    const QList<int> reihenfolge = ganzzahlen(QStringLiteral("select id from wege where gipfel_id=4 order by posnr"));
    // Selecting from reset_gen_posnr resets GEN_POSNR. The next value drawn is then 1, which the
    // renumbering below relies on.
    spalte(QStringLiteral("select * from reset_gen_posnr"));
    // Drawing one value per route in position order gives 1, 2, 3 in the old order.
    for (int id : ganzzahlen(QStringLiteral("select id from wege where gipfel_id=4 order by posnr")))
        sql(QStringLiteral("update wege set posnr=GEN_ID(GEN_POSNR,1) where  id=:id"), {{"id", id}});
    EXPECT_EQ(ganzzahlen(QStringLiteral("select posnr from wege where gipfel_id=4 order by posnr")), einsBis(3));
    EXPECT_EQ(ganzzahlen(QStringLiteral("select id from wege where gipfel_id=4 order by posnr")), reihenfolge);
}

// Without a position a new place goes to the end of its siblings.
TEST_F(SchemaTest, NewRecordsWithoutPositionGoLast)
{
    // A summit inserted without a position must take the largest position in its area, and the
    // positions there must stay distinct.
    sql(QStringLiteral("insert into gipfel (gebiet_id, gipfel) values (2, 'Neuling')"));
    EXPECT_EQ(zahl(QStringLiteral("select posnr from gipfel where gipfel='Neuling'")),
              zahl(QStringLiteral("select max(posnr) from gipfel where gebiet_id=2")));
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from gipfel where gebiet_id=2")),
              zahl(QStringLiteral("select count(distinct posnr) from gipfel where gebiet_id=2")));
}

} // namespace

namespace {
// Runs on a plain database connection without the catalogue helpers.
class NamenVergleich : public wk::test::DbTest {};

// Names compare without case but with their blanks, hyphens and umlauts.
TEST_F(NamenVergleich, CaseInsensitiveButExact)
{
    // Case differences compare equal, but a missing hyphen, a missing blank or an umlaut replaced
    // by a plain vowel must not.
    const struct { const char* a; const char* b; bool gleich; } faelle[] = {
        {"Nord-Wand", "NORD-WAND", true},
        {"Müller", "MÜLLER", true},
        {"Nord-Wand", "Nordwand", false},
        {"Kleiner Turm", "KleinerTurm", false},
        {"Müller", "Muller", false},
    };
    for (const auto& f : faelle) {
        wk::db::FbAbfrage q(db());
        // The single row of rdb$database is counted only when the two texts compare equal, so the
        // count is 1 or 0.
        q.setSql(QStringLiteral("select count(*) from rdb$database where cast(:A as varchar(40)) = cast(:B as varchar(40))"));
        q.param("A", QString::fromUtf8(f.a));
        q.param("B", QString::fromUtf8(f.b));
        q.oeffnen();
        EXPECT_EQ(q.zahl(QStringLiteral("COUNT")) == 1, f.gleich) << f.a << " / " << f.b;
    }
}
} // namespace

// The template database: what it keeps right about ascents and rope teams
// (ascent numbers, summit counts, derived columns) and the procedures that
// list and merge them.
#include "schema_helfer.h"

#include <functional>

using wk::test::SchemaTest;

namespace {

// BEGNR numbers a person's successful ascents 1..n by date, then position
// of the day, through inserts, deletes and moves.
TEST_F(SchemaTest, AscentNumbersFollowDateAndPositionOfTheDay)
{
    // Each partner's numbers run independently: partner shares ascent a with p, yet the final
    // check expects partner to hold only number 1.
    const int p = person(QStringLiteral("Nummer"));
    const int partner = person(QStringLiteral("Partner"));
    // Same date as b but position 2 against b's 1, so b must get the lower number of the two; c
    // (2020) and d (2022) bracket them by date.
    const int a = begehung(1, QDate(2021, 6, 1), 2);
    const int b = begehung(2, QDate(2021, 6, 1), 1);
    const int c = begehung(3, QDate(2020, 1, 1));
    const int d = begehung(5, QDate(2022, 3, 3));
    int zeileB = 0;

    // One scenario step: a label for SCOPED_TRACE, an action run against the shared state, and the
    // expected order of p's ascents by number. An empty list skips the order check, but the 1..n
    // check still runs.
    struct Schritt {
        const char* was;
        std::function<void()> tun;
        QList<int> erwartet;
    };
    const QList<Schritt> schritte = {
        {"Einfügen in beliebiger Reihenfolge", [&] {
             for (int beg : {a, d, b, c})
                 teilnehmer(beg, p);
             teilnehmer(a, partner, 10);
             // Keeps the rope-team row id of b, captured by reference, so the next step can delete
             // exactly that row and check that a's and d's numbers close the gap.
             zeileB = int(zahl(QStringLiteral("select id from seilschaft where begehung_id=%1").arg(b)));
         }, {c, b, a, d}},
        {"Löschen schließt die Lücke", [&] {
             sql(QStringLiteral("DELETE FROM SEILSCHAFT WHERE ID=%1").arg(zeileB));
         }, {c, a, d}},
        {"Neues Datum ordnet neu", [&] {
             // Moving d to 2019 puts it in front of c, so the order becomes d, c, a.
             sql(QStringLiteral("update begehungen set datum=:D where id=:ID"), {{"D", QDate(2019, 1, 1)}, {"ID", d}});
         }, {d, c, a}},
        {"Späterer Tag am selben Datum", [&] {
             // e shares a's date. After e is set to position 1 and a to 3, e sorts before a; only
             // the continuous 1..n numbering is checked here, and the final list pins the result.
             const int e = begehung(6, QDate(2021, 6, 1));
             teilnehmer(e, p);
             sql(QStringLiteral("update begehungen set posnr=1 where id=:ID"), {{"ID", e}});
             sql(QStringLiteral("update begehungen set posnr=3 where id=:ID"), {{"ID", a}});
         }, {}},
        {"Begehung ohne Datum steht vorn", [&] {
             // An invalid QDate inserts an ascent with no date, which must take number 1 ahead of
             // every dated ascent.
             teilnehmer(begehung(7, QDate()), p);
         }, {}},
    };
    for (const Schritt& s : schritte) {
        SCOPED_TRACE(s.was);
        s.tun();
        // This order is the basis of the 1..n check below, so every step also proves the numbering
        // has no gaps or duplicates.
        const QList<int> ist = begehungenNachNummer(p);
        if (!s.erwartet.isEmpty()) {
            EXPECT_EQ(ist, s.erwartet);
        }
        EXPECT_EQ(nummern(p), einsBis(ist.size()));
    }
    // Expected final order: the undated ascent, d (2019), c (2020), e and a (2021-06-01, positions
    // 1 and 3), so d and c sit at indices 1..2 and a comes last.
    const QList<int> ende = begehungenNachNummer(p);
    ASSERT_EQ(ende.size(), 5);
    EXPECT_EQ(ende.mid(1, 2), (QList<int>{d, c}));
    EXPECT_EQ(ende.last(), a);
    EXPECT_EQ(nummern(partner), (QList<int>{1}));
}

// An attempt gets no number and does not count as climbed; turning it into
// a success numbers it in its place.
TEST_F(SchemaTest, AttemptGetsNoNumberAndDoesNotCount)
{
    const int p = person(QStringLiteral("Versucher"));
    const int erste = begehung(1, QDate(2020, 1, 1));
    const int versuch = begehung(11, QDate(2020, 2, 1));    // route on summit 9
    const int zweite = begehung(3, QDate(2020, 3, 1));
    teilnehmer(erste, p);
    // The "T" argument marks this rope-team row as an attempt; v keeps its id for flipping the
    // flag below.
    const int v = teilnehmer(versuch, p, 1, QStringLiteral("T"));
    teilnehmer(zweite, p);

    EXPECT_TRUE(wertP(QStringLiteral("select begnr from seilschaft where id=:ID"), {{"ID", v}}).isNull());
    EXPECT_EQ(begehungenNachNummer(p), (QList<int>{erste, zweite}));
    // (-1, -1) is what zaehlung yields for summit 9 while the only ascent there is an attempt.
    EXPECT_EQ(zaehlung(p, 9), std::make_pair(-1, -1));
    // Counts p's non-attempt rope rows on routes of type 0: only erste and zweite qualify, so 2.
    EXPECT_EQ(wertP(QStringLiteral("select count(seilschaft.id) as n from seilschaft inner join begehungen on "
                                   "begehungen.id=seilschaft.begehung_id inner join wege on wege.id=begehungen.weg_id "
                                   "where person_id=:PID  and  wege.typ=0 and seilschaft.versuch='F' "),
                    {{"PID", p}}).toInt(), 2);

    // Turning the attempt into a success slots it between erste (January) and zweite (March) by
    // date. It counts as a lead (kind 1 was passed), so the pair is (0, 1).
    sql(QStringLiteral("update seilschaft set versuch='F' where id=:ID"), {{"ID", v}});
    EXPECT_EQ(begehungenNachNummer(p), (QList<int>{erste, versuch, zweite}));
    EXPECT_EQ(zaehlung(p, 9), std::make_pair(0, 1));

    // Flipping back removes the number again and renumbers zweite to 2, and the summit count
    // disappears.
    sql(QStringLiteral("update seilschaft set versuch='T' where id=:ID"), {{"ID", v}});
    EXPECT_EQ(begehungenNachNummer(p), (QList<int>{erste, zweite}));
    EXPECT_EQ(nummern(p), einsBis(2));
    EXPECT_EQ(zaehlung(p, 9), std::make_pair(-1, -1));
}

// The rope-team dialog inserts an empty row first and fills it on saving;
// numbers written from outside are ignored.
TEST_F(SchemaTest, NumbersComeFromTheDatabaseOnly)
{
    const int p = person(QStringLiteral("Dialog"));
    teilnehmer(begehung(1, QDate(2020, 1, 1)), p);
    const int beg = begehung(2, QDate(2021, 1, 1));
    // The row is inserted by hand, without a person, to mimic the dialog's empty first insert; it
    // must get no ascent number yet.
    const int id = neueId(QStringLiteral("SEILSCHAFT"));
    sql(QStringLiteral("insert into seilschaft (id, begehung_id, v, versuch) values (:ID, :B, 'F', 'F')"),
        {{"ID", id}, {"B", beg}});
    EXPECT_TRUE(wertP(QStringLiteral("select begnr from seilschaft where id=:ID"), {{"ID", id}}).isNull());
    // Setting the person while explicitly writing begnr=null must still yield number 2, because
    // the 2020 ascent holds 1 and this one is dated 2021.
    sql(QStringLiteral("update seilschaft set person_id=:P, art=1, stil=null, begnr=null where id=:ID"),
        {{"P", p}, {"ID", id}});
    EXPECT_EQ(wertP(QStringLiteral("select begnr from seilschaft where id=:ID"), {{"ID", id}}).toInt(), 2);
    // An outside write of 99 must not survive: the numbers stay 1..2.
    sql(QStringLiteral("update seilschaft set begnr=99, notiz='geändert' where id=:ID"), {{"ID", id}});
    EXPECT_EQ(nummern(p), einsBis(2));
}

// With the two delete triggers switched off (as around deleting a region)
// numbers get gaps; GEN_BEGNR and REGEN_ALL_BEGNR close them, and deleting
// a region renumbers the persons concerned by itself.
TEST_F(SchemaTest, RenumberingRepairsGapsAndRegionDeleteKeepsNumbers)
{
    const int p = person(QStringLiteral("Lücke"));
    const int q = person(QStringLiteral("Andere"));
    QList<int> zeilen;
    for (int i = 0; i < 4; ++i)
        zeilen << teilnehmer(begehung(1, QDate(2020, 1, 1 + i)), p);
    teilnehmer(begehung(15, QDate(2019, 5, 5)), p);   // route in region BSZ
    teilnehmer(begehung(15, QDate(2020, 5, 5)), q);
    teilnehmer(begehung(1, QDate(2018, 5, 5)), q);

    // These are SEILSCHAFT's delete triggers. With them inactive, deleting a row leaves the other
    // numbers untouched, so the gap can be seen.
    db().ausfuehren(QStringLiteral("ALTER TRIGGER SEILSCHAFT_AD0 INACTIVE AFTER DELETE POSITION 0"));
    db().ausfuehren(QStringLiteral("ALTER TRIGGER SEILSCHAFT_BD0 INACTIVE BEFORE DELETE POSITION 0 "));
    // Commits the trigger change while keeping the transaction context, so the following deletes
    // run with the triggers off.
    db().commitRetaining();
    // Deletes the row numbered 3, leaving {1, 2, 4, 5}.
    sql(QStringLiteral("delete from seilschaft where id=:ID"), {{"ID", zeilen[1]}});
    EXPECT_EQ(nummern(p), (QList<int>{1, 2, 4, 5}));
    sql(QStringLiteral("execute procedure GEN_BEGNR(%1)").arg(p));
    EXPECT_EQ(nummern(p), einsBis(4));
    sql(QStringLiteral("delete from seilschaft where id=:ID"), {{"ID", zeilen[2]}});
    sql(QStringLiteral("execute procedure REGEN_ALL_BEGNR"));
    EXPECT_EQ(nummern(p), einsBis(3));

    // Deleting the region while the delete triggers are still inactive. Each person ends with one
    // number left: the route 15 ascent. This shows the region delete renumbers on its own, and the
    // checks below confirm its summits and their counts are gone.
    sql(QStringLiteral("DELETE FROM REGIONEN WHERE ID=6"));
    // Reactivates both triggers, so later tests and steps get normal renumbering on delete.
    db().ausfuehren(QStringLiteral("ALTER TRIGGER SEILSCHAFT_AD0 ACTIVE AFTER DELETE POSITION 0 "));
    db().ausfuehren(QStringLiteral("ALTER TRIGGER SEILSCHAFT_BD0 ACTIVE BEFORE DELETE POSITION 0 "));
    db().commitRetaining();
    EXPECT_EQ(nummern(p), einsBis(1));
    EXPECT_EQ(nummern(q), einsBis(1));
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from gipfel where gebiet_id in (1, 2, 3, 4)")), 0);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from count_gipfelbest where gipfel_id < 12")), 0);
}

// COUNT_GIPFELBEST keeps the successful ascents per person and summit, as
// second (C_N) and as leader (C_V), through every change of a rope team.
TEST_F(SchemaTest, SummitCountsFollowRopeTeamChanges)
{
    const int p = person(QStringLiteral("Zähler"));
    // b1 and b2 are both on route 4, so every count in the first steps lands on summit 3.
    const int b1 = begehung(4, QDate(2020, 1, 1));    // route on summit 3
    const int b2 = begehung(4, QDate(2020, 2, 1));
    // The row ids are captured by reference in the lambdas, because later steps change or delete
    // these exact rows.
    int z1 = 0, z2 = 0;
    struct Schritt {
        const char* was;
        std::function<void()> tun;
        int gipfel;
        std::pair<int, int> erwartet;
    };
    // Pairs are (C_N, C_V). Trace: a lead gives (0,1); a second adds (1,1); turning the lead into
    // a second gives (2,0); making that row an attempt drops it to (1,0); moving b2's route onto
    // another summit takes its count along, and summit 3 empties.
    const QList<Schritt> schritte = {
        {"Vorstieg", [&] { z1 = teilnehmer(b1, p, 1); }, 3, {0, 1}},
        {"Nachstieg", [&] { z2 = teilnehmer(b2, p, 10); }, 3, {1, 1}},
        {"Art wird Nachstieg", [&] { sql(QStringLiteral("update seilschaft set art=10 where id=%1").arg(z1)); }, 3, {2, 0}},
        {"Versuch zählt nicht", [&] { sql(QStringLiteral("update seilschaft set versuch='T' where id=%1").arg(z1)); }, 3, {1, 0}},
        {"Begehung auf anderen Gipfel", [&] { sql(QStringLiteral(" update begehungen set weg_id=13 where begehungen.id=%1").arg(b2)); }, 10, {1, 0}},
        {"alter Gipfel leer", [] {}, 3, {-1, -1}},
        {"Weg zieht um", [&] { sql(QStringLiteral("update wege set gipfel_id=11 where id=13")); }, 11, {1, 0}},
        {"Zeile gelöscht", [&] { sql(QStringLiteral("DELETE FROM SEILSCHAFT WHERE ID=%1").arg(z2)); }, 11, {-1, -1}},
    };
    for (const Schritt& s : schritte) {
        SCOPED_TRACE(s.was);
        s.tun();
        EXPECT_EQ(zaehlung(p, s.gipfel), s.erwartet);
    }

    // what the triggers keep equals a full recount
    teilnehmer(begehung(10, QDate(2021, 1, 1)), p, 1);
    teilnehmer(begehung(10, QDate(2021, 1, 2)), person(QStringLiteral("Zweiter")), 10);
    // Flattens every kept count into one string per row, in a fixed order, so two snapshots can be
    // compared as plain lists.
    const QString inhalt = QStringLiteral("select person_id || '/' || gipfel_id || '/' || c_n || '/' || c_v "
                                          "from count_gipfelbest order by person_id, gipfel_id");
    const QList<QVariant> gepflegt = spalte(inhalt);
    sql(QStringLiteral("execute procedure RECOUNT_GIPFELBEST_ALL"));
    EXPECT_EQ(spalte(inhalt), gepflegt);
    // After wiping the table, the per-person recount and the per-summit recount must rebuild p's
    // lead on route 10 as (0, 1) on summit 8.
    sql(QStringLiteral("delete from count_gipfelbest"));
    sql(QStringLiteral(" EXECUTE PROCEDURE RECOUNT_GIPFELBEST_PERSON(%1)").arg(p));
    sql(QStringLiteral("execute procedure RECOUNT_GIPFELBEST(%1, 8)").arg(p));
    EXPECT_EQ(zaehlung(p, 8), std::make_pair(0, 1));
}

// V follows the kind, leaders stand first, GRDXBEG follows route and style.
TEST_F(SchemaTest, RopeTeamDerivedColumns)
{
    const int w = neueId(QStringLiteral("WEGE"));
    // Route with three grades: grdx 7, grdxou 8, grdxrp 10, so each style picks a distinguishable
    // grade.
    sql(QStringLiteral("insert into wege (id, gipfel_id, weg, typ, grdx, grdxou, grdxrp) values (:ID, 3, 'Stilweg', 0, 7, 8, 10)"),
        {{"ID", w}});
    const int beg = begehung(w, QDate(2020, 1, 1));
    // The second is inserted before the leader, so the ordering by posnr proves leaders are moved
    // first rather than kept in insert order.
    const int zweiter = teilnehmer(beg, person(QStringLiteral("Zweiter")), 10);
    const int erster = teilnehmer(beg, person(QStringLiteral("Erster")), 1);
    EXPECT_EQ(ganzzahlen(QStringLiteral("select id from seilschaft where begehung_id=:B order by posnr"), {{"B", beg}}),
              (QList<int>{erster, zweiter}));
    EXPECT_EQ(wertP(QStringLiteral("select v from seilschaft where id=:ID"), {{"ID", erster}}).toString(), QStringLiteral("T"));
    EXPECT_EQ(wertP(QStringLiteral("select v from seilschaft where id=:ID"), {{"ID", zweiter}}).toString(), QStringLiteral("F"));

    struct Fall { QVariant stil; int grad; };
    // Style to GRDXBEG: null and 1 give grdx (7), 2 gives grdxou (8), 3 gives grdxrp (10).
    for (const Fall& f : {Fall{QVariant(), 7}, Fall{1, 7}, Fall{2, 8}, Fall{3, 10}}) {
        sql(QStringLiteral("update seilschaft set stil=:S where id=:ID"), {{"S", f.stil}, {"ID", erster}});
        EXPECT_EQ(wertP(QStringLiteral("select grdxbeg from seilschaft where id=:ID"), {{"ID", erster}}).toInt(), f.grad)
            << "Stil " << f.stil.toString().toStdString();
    }
    // Changing the route's grade propagates to the existing rope-team row without touching that
    // row.
    sql(QStringLiteral("update wege set grdxrp=11 where id=:ID"), {{"ID", w}});
    EXPECT_EQ(wertP(QStringLiteral("select grdxbeg from seilschaft where id=:ID"), {{"ID", erster}}).toInt(), 11);
    // A route of type 30 leaves GRDXBEG null.
    sql(QStringLiteral("update wege set typ=30 where id=:ID"), {{"ID", w}});
    EXPECT_TRUE(wertP(QStringLiteral("select grdxbeg from seilschaft where id=:ID"), {{"ID", erster}}).isNull());
}

// The ascent list joins the style with an outer join and the kind with an
// inner join.
TEST_F(SchemaTest, NullStyleIsListedUnknownKindIsNot)
{
    const int p = person(QStringLiteral("Liste"));
    const int ohneStil = teilnehmer(begehung(1, QDate(2020, 1, 1)), p, 1);
    // Kind 10, not an attempt, style 3; the list must show the style as the text 'RP'.
    const int mitStil = teilnehmer(begehung(1, QDate(2020, 1, 2)), p, 10, QStringLiteral("F"), 3);
    // Kind 99 has no match in the kinds the inner join uses, so this row must be missing from the
    // list.
    const int ohneArt = teilnehmer(begehung(1, QDate(2020, 1, 3)), p, 99);
    const QList<int> gelistet = ganzzahlen(QStringLiteral("select id from begehungsliste where person_id=:P order by id"),
                                           {{"P", p}});
    EXPECT_EQ(gelistet, (QList<int>{ohneStil, mitStil}));
    EXPECT_FALSE(gelistet.contains(ohneArt));
    EXPECT_EQ(wertP(QStringLiteral("select stil from begehungsliste where id=:ID"), {{"ID", mitStil}}).toString(),
              QStringLiteral("RP"));
}

// An uncertain date (DU = 'T') on 31 December stands for the year, on the
// 1st of a month for the month.
TEST_F(SchemaTest, UncertainDateEncodings)
{
    // Per case: date, DU flag, DU_TEXT (nullptr inserts NULL), the expected text from
    // GET_BEGEHUNGSDATUM, and the month STATISTIK reports, with -1 standing for NULL.
    struct Fall { QDate datum; const char* du; const char* duText; const char* text; int monat; };
    // Year-only dates report month 0, and month-only dates report their month. With DU='F' the
    // full date is printed, so 31.12. reports month 12. An empty DU_TEXT prints like NULL, while
    // "vor" is put in front of the year.
    const QList<Fall> faelle = {
        {QDate(2010, 12, 31), "T", nullptr, "2010", 0},
        {QDate(2010, 5, 1), "T", nullptr, "Mai 2010", 5},
        {QDate(1890, 6, 1), "T", "", "Juni 1890", 6},
        {QDate(1890, 12, 31), "T", "vor", "vor 1890", 0},
        {QDate(2010, 5, 1), "F", nullptr, "01.05.2010", 5},
        {QDate(2010, 12, 31), "F", nullptr, "31.12.2010", 12},
        {QDate(), "T", nullptr, "", -1},
    };
    const int p = person(QStringLiteral("Datum"));
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        const int b = neueId(QStringLiteral("BEGEHUNGEN"));
        // A raw insert is used so DU and DU_TEXT can be set, including a NULL date for the last
        // case.
        sql(QStringLiteral("insert into begehungen (id, weg_id, datum, du, du_text) values (:ID, 1, :D, :DU, :T)"),
            {{"ID", b}, {"D", f.datum.isValid() ? QVariant(f.datum) : QVariant()}, {"DU", QString::fromLatin1(f.du)},
             {"T", f.duText ? QVariant(QString::fromLatin1(f.duText)) : QVariant()}});
        teilnehmer(b, p);
        EXPECT_EQ(wertP(QStringLiteral("select datum_text from get_begehungsdatum(:ID)"), {{"ID", b}}).toString(),
                  QString::fromLatin1(f.text));
        const QVariant monat = wertP(QStringLiteral("select monat from statistik where id_begehung=:ID"), {{"ID", b}});
        EXPECT_EQ(monat.isNull() ? -1 : monat.toInt(), f.monat);
    }
}

TEST_F(SchemaTest, StatisticsOverMonthNamesListAllTwelveMonths)
{
    const int p = person(QStringLiteral("Monate"));
    teilnehmer(begehung(1, QDate(2020, 5, 10)), p);
    teilnehmer(begehung(2, QDate(2020, 5, 11)), p, 10);
    // The left outer join from the twelve month names keeps months with no matching ascent as a
    // count of 0. The person, year and attempt filters sit in the join condition so they cannot
    // drop those rows.
    const QList<int> anzahl = ganzzahlen(QStringLiteral(
        "select count(s.id_begehung) from monatsnamen m "
        "left outer join statistik s on s.monat = m.id and s.id_person = :P and s.jahr = 2020 and s.versuch = 'F' "
        "group by m.id order by m.id"), {{"P", p}});
    // Both May ascents count, the second climbed as kind 10, so the fifth entry is 2.
    EXPECT_EQ(anzahl, (QList<int>{0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}));
}

// BESTIEGENE_GIPFEL numbers a person's summits of a region in the order of
// their first ascent; BESTIEGENE_ZIELE counts every kind of objective.
TEST_F(SchemaTest, ClimbedSummitsAreNumberedByFirstAscent)
{
    const int p = person(QStringLiteral("Gipfelsammler"));
    teilnehmer(begehung(12, QDate(2019, 1, 1)), p);            // Falkenstein (SSZ)
    teilnehmer(begehung(5, QDate(2020, 1, 1)), p, 10);         // Mönch (SSZ)
    // A second ascent of the same summit must not add another entry; a summit keeps the rank of
    // its first ascent.
    teilnehmer(begehung(13, QDate(2021, 1, 1)), p);            // Falkenstein again
    // An attempt does not count as climbing the summit, so Bloßstock is missing from the SSZ list
    // even though it is dated earliest.
    teilnehmer(begehung(10, QDate(2016, 1, 1)), p, 1, QStringLiteral("T"));  // attempt on Bloßstock
    teilnehmer(begehung(16, QDate(2018, 1, 1)), p, 0);         // via ferrata on Beispielmassiv (BSZ)
    teilnehmer(begehung(15, QDate(2017, 1, 1)), p);            // Beispielturm (BSZ)
    // An ordinary route of type 0 on summit 13. Even so, summit 13 stays out of BESTIEGENE_GIPFEL
    // for BSZ, while BESTIEGENE_ZIELE lists it after 12.
    sql(QStringLiteral("insert into wege (gipfel_id, weg, typ, grdx) values (13, 'Massivweg', 0, 5)"));
    teilnehmer(begehung(int(zahl(QStringLiteral("select id from wege where weg='Massivweg'"))), QDate(2022, 1, 1)), p);

    // SSZ in first-ascent order: Falkenstein (10, 2019), then Mönch (4, 2020).
    EXPECT_EQ(ganzzahlen(QStringLiteral("select gipfel_id from bestiegene_gipfel('SSZ', :P) order by n_gipfel"), {{"P", p}}),
              (QList<int>{10, 4}));
    EXPECT_EQ(ganzzahlen(QStringLiteral("select n_gipfel from bestiegene_gipfel('SSZ', :P) order by n_gipfel"), {{"P", p}}),
              (QList<int>{1, 2}));
    EXPECT_EQ(wertP(QStringLiteral("select Gipfel_ID from BESTIEGENE_GIPFEL('SSZ',:PID)  where n_gipfel=:N"),
                    {{"PID", p}, {"N", 2}}).toInt(), 4);
    // The first column returned by select * is the summit id, so the query yields 10 again.
    EXPECT_EQ(wertP(QStringLiteral("select * from BESTIEGENE_GIPFEL(:MID_R,:PID)  where gipfel_id=:ID"),
                    {{"MID_R", QStringLiteral("SSZ")}, {"PID", p}, {"ID", 10}}).toInt(), 10);
    EXPECT_EQ(wertP(QStringLiteral("select n_gipfel from BESTIEGENE_GIPFEL(:MID_R,:PID)  where gipfel_id=:ID"),
                    {{"MID_R", QStringLiteral("SSZ")}, {"PID", p}, {"ID", 4}}).toInt(), 2);
    EXPECT_EQ(ganzzahlen(QStringLiteral("select gipfel_id from bestiegene_gipfel('BSZ', :P) order by n_gipfel"), {{"P", p}}),
              (QList<int>{12}));
    EXPECT_EQ(ganzzahlen(QStringLiteral("select gipfel_id from bestiegene_ziele('BSZ', :P) order by n_gipfel"), {{"P", p}}),
              (QList<int>{12, 13}));
    // Across both regions, by first ascent: 12 (2017), 10 (2019), 4 (2020).
    EXPECT_EQ(ganzzahlen(QStringLiteral("select gipfel_id from bestiegene_gipfel('', :P) order by n_gipfel"), {{"P", p}}),
              (QList<int>{12, 10, 4}));
}

TEST_F(SchemaTest, CountsRopeTeamTextAndFirstAscents)
{
    const int leiter = person(QStringLiteral("Leiter"));
    const int zweiter = person(QStringLiteral("Zweiter"));
    // Inserted by hand with only a nickname, so the name views must fall back to it.
    const int dritter = neueId(QStringLiteral("PERSONEN"));
    sql(QStringLiteral("insert into personen (id, spitzname) values (:ID, 'Floh')"), {{"ID", dritter}});
    const int eb = begehung(1, QDate(1900, 6, 1));
    // gez=1 together with an uncertain date text marks this ascent as the first ascent of route 1.
    sql(QStringLiteral("update begehungen set gez=1, du='T', du_text='Sommer' where id=:ID"), {{"ID", eb}});
    teilnehmer(eb, zweiter, 10);
    teilnehmer(eb, dritter, 5);
    teilnehmer(eb, leiter, 1);
    // Expected text: "Floh", then "und", then the two named persons separated by a comma.
    EXPECT_EQ(wertP(QStringLiteral("select seilschaft_text from get_seilschaft(:ID)"), {{"ID", eb}}).toString(),
              QStringLiteral("Floh und Test Leiter, Test Zweiter"));
    // ERSTBEGEHUNGEN lists the three members of the first ascent at positions 1..3, with Floh at
    // position 1.
    EXPECT_EQ(ganzzahlen(QStringLiteral("select pos from erstbegehungen where id=1 order by pos")), einsBis(3));
    EXPECT_EQ(wert(QStringLiteral("select eb from erstbegehungen where id=1 and pos=1")).toString(), QStringLiteral("Floh"));

    const int zweite = begehung(1, QDate(1901, 1, 1));
    sql(QStringLiteral("update begehungen set gez=2 where id=:ID"), {{"ID", zweite}});
    teilnehmer(zweite, leiter);
    // The leader took part in both ascents, flagged gez 1 and 2, so both values come back and
    // NBEGAB is 2.
    EXPECT_EQ(ganzzahlen(QStringLiteral("select gez from gez_begehungen(:P)"), {{"P", leiter}}), (QList<int>{1, 2}));
    EXPECT_EQ(wertP(QStringLiteral("select nbegab from personen_n where id=:P"), {{"P", leiter}}).toInt(), 2);
    EXPECT_EQ(wertP(QStringLiteral("select namen from personen_az where id=:P"), {{"P", leiter}}).toString(),
              QStringLiteral("Leiter, Test"));
    EXPECT_EQ(wertP(QStringLiteral("select namen from personen_n2 where id=:P"), {{"P", dritter}}).toString(),
              QStringLiteral("Floh"));
}

// Merging summits and routes moves everything to the target and removes
// the source; ascent numbers stay, summit counts move along.
TEST_F(SchemaTest, MergingSummitsAndRoutes)
{
    const int p = person(QStringLiteral("Zusammen"));
    // A user row tied to p is needed because VTAG rows reference a user id.
    sql(QStringLiteral("insert into nutzer (person) values (:P)"), {{"P", p}});
    const int nutzer = int(wertP(QStringLiteral("select id from nutzer where person=:P"), {{"P", p}}).toInt());
    // summit 11 (one route "Beispielweg 1") into summit 10 (which has one of that name)
    const int eigener = weg(11, QStringLiteral("Nur hier"));
    const int b1 = begehung(14, QDate(2020, 1, 1));
    const int b2 = begehung(eigener, QDate(2020, 1, 2));
    teilnehmer(b1, p);
    teilnehmer(b2, p, 10);
    // Tag on the source summit 11 (target type 6); after the merge it must point at summit 10.
    sql(QStringLiteral("INSERT INTO VTAG (ZIEL_TYP,ZIEL_ID,NUTZER_ID,TAG_ID) VALUES (6, 11, :N, 2)"), {{"N", nutzer}});
    // Comment on route 14 (target type 7); the merge maps it onto route 12, which has the same
    // name on the target summit.
    sql(QStringLiteral("insert into kommentare (ziel_typ, ziel_id, quelle, kommentar) values (7, 14, 6, 'gut')"));
    // Snapshot of the number order, since merging must not renumber anything.
    const QList<int> vorher = begehungenNachNummer(p);

    // The merge reports 'T': route 14 folds into route 12, the uniquely named route moves over
    // intact, and the counts move to summit 10 as (1, 1), the second plus the lead.
    EXPECT_EQ(wert(QStringLiteral("select ERGEBNIS from pcd_mov_gipfel_id(11,10) ")).toString(), QStringLiteral("T"));
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from gipfel where id=11")), 0);
    EXPECT_EQ(wertP(QStringLiteral("select weg_id from begehungen where id=:ID"), {{"ID", b1}}).toInt(), 12);
    EXPECT_EQ(wertP(QStringLiteral("select gipfel_id from wege where id=:ID"), {{"ID", eigener}}).toInt(), 10);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from kommentare where ziel_typ=7 and ziel_id=12")), 1);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from vtag where ziel_typ=6 and ziel_id=10")), 1);
    EXPECT_EQ(zaehlung(p, 10), std::make_pair(1, 1));
    EXPECT_EQ(zaehlung(p, 11), std::make_pair(-1, -1));
    EXPECT_EQ(begehungenNachNummer(p), vorher);
    // Merging a summit into itself reports 'F' instead of raising.
    EXPECT_EQ(wert(QStringLiteral("select ERGEBNIS from pcd_mov_gipfel_id(10,10) ")).toString(), QStringLiteral("F"));

    // route merge: ascents, links and variants go to the target
    sql(QStringLiteral("INSERT INTO VC (C,WEG_ID) VALUES ( (SELECT ID FROM C WHERE CHARAKTER='Riss'), %1)").arg(eigener));
    sql(QStringLiteral("update wege set var_zu=:Q where id=13"), {{"Q", eigener}});
    sql(QStringLiteral("execute procedure PCD_MOV_WEG(%1, 12)").arg(eigener));
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from wege where id=%1").arg(eigener)), 0);
    EXPECT_EQ(wertP(QStringLiteral("select weg_id from begehungen where id=:ID"), {{"ID", b2}}).toInt(), 12);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from vc where weg_id=12")), 1);
    EXPECT_EQ(zahl(QStringLiteral("select var_zu from wege where id=13")), 12);
    EXPECT_EQ(begehungenNachNummer(p), vorher);
    // Merging a route into itself raises a database error, unlike the summit merge, which returns
    // 'F'.
    EXPECT_THROW(sql(QStringLiteral("execute procedure PCD_MOV_WEG(12, 12)")), wk::db::DbFehler);
}

// Deleting places, ascents and persons takes their dependants along and
// keeps the numbers and counts of everybody else right.
TEST_F(SchemaTest, DeletingKeepsNumbersAndCountsRight)
{
    const int p = person(QStringLiteral("Bleibt"));
    const int q = person(QStringLiteral("Geht"));
    sql(QStringLiteral("insert into nutzer (person) values (:P)"), {{"P", p}});
    const int a = begehung(1, QDate(2020, 1, 1));
    const int b = begehung(3, QDate(2020, 2, 1));
    const int c = begehung(5, QDate(2020, 3, 1));
    for (int beg : {a, b, c})
        teilnehmer(beg, p);
    teilnehmer(b, q, 10);
    // Tag on route 3 (target type 7); deleting the route must delete it too.
    sql(QStringLiteral("INSERT INTO VTAG (ZIEL_TYP,ZIEL_ID,NUTZER_ID,TAG_ID) VALUES (7, 3, (select id from nutzer), 3)"));

    // Deleting route 3 cascades to ascent b and its rope rows, so p's numbers close up to 1..2 and
    // the summit count for b disappears.
    sql(QStringLiteral("DELETE FROM WEGE WHERE ID=3"));
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from begehungen where id=%1").arg(b)), 0);
    EXPECT_EQ(begehungenNachNummer(p), (QList<int>{a, c}));
    EXPECT_EQ(nummern(p), einsBis(2));
    EXPECT_EQ(zaehlung(p, 2), std::make_pair(-1, -1));
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from vtag where ziel_typ=7 and ziel_id=3")), 0);

    // q joins c, so deleting q must leave p's numbers on c unchanged.
    teilnehmer(c, q, 10);
    sql(QStringLiteral(" delete from personen where id=%1").arg(q));
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from seilschaft where person_id=%1").arg(q)), 0);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from count_gipfelbest where person_id=%1").arg(q)), 0);
    EXPECT_EQ(nummern(p), einsBis(2));

    // The rope rows are deleted before the ascent itself; afterwards c is renumbered to 1 and the
    // count for a's summit disappears.
    sql(QStringLiteral("DELETE FROM SEILSCHAFT WHERE BEGEHUNG_ID=%1").arg(a));
    sql(QStringLiteral("DELETE FROM BEGEHUNGEN WHERE ID=%1").arg(a));
    EXPECT_EQ(begehungenNachNummer(p), (QList<int>{c}));
    EXPECT_EQ(nummern(p), einsBis(1));
    EXPECT_EQ(zaehlung(p, 1), std::make_pair(-1, -1));
}

TEST_F(SchemaTest, UserIndependentMarksBecomeTags)
{
    const int p = person(QStringLiteral("Markierer"));
    sql(QStringLiteral("insert into nutzer (person) values (:P)"), {{"P", p}});
    const int nutzer = int(zahl(QStringLiteral("select id from nutzer")));
    sql(QStringLiteral("update wege set x='T' where id in (1, 2)"));
    // Reads the highest N among the rows the procedure returns for tag 51 and this user.
    const QString abfrage = QStringLiteral("SELECT MAX(N) AS N FROM WEGX_ZU_TAG(51, %1)").arg(nutzer);
    EXPECT_EQ(zahl(abfrage), zahl(QStringLiteral("select count(*) from wege where x='T'")));
    EXPECT_EQ(zahl(abfrage), 0);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from vtag where tag_id=51 and ziel_typ=7")),
              zahl(QStringLiteral("select count(*) from wege where x='T'")));
}

TEST_F(SchemaTest, YearStatisticsAndReportTables)
{
    const int p = person(QStringLiteral("Statistiker"));
    const int partner = person(QStringLiteral("Partner"));
    // Lead on route 1 in SSZ, in 2020.
    teilnehmer(begehung(1, QDate(2020, 5, 1)), p, 1);                // VIIa lead, SSZ
    const int b = begehung(5, QDate(2020, 5, 1));                    // V second, SSZ
    teilnehmer(b, p, 10);
    teilnehmer(b, partner, 1);
    // Lead in the other region: it counts toward the year totals but not toward VI_V_SS.
    teilnehmer(begehung(15, QDate(2020, 6, 1)), p, 1);               // VI lead, BSZ
    // The 2021 row is only an attempt: no counted ascent, but one in VERSUCHE.
    teilnehmer(begehung(1, QDate(2021, 6, 1)), p, 1, QStringLiteral("T"));

    // The three procedures fill TMP_STATISTIK_JAHRE for p and run before it is read. The query
    // expects one row per year, in year order.
    for (const char* proc : {"STAT_JAHRE_1", "STAT_JAHRE_BEG_1", "STAT_JAHRE_BEG_2"})
        sql(QStringLiteral("execute procedure %1(%2)").arg(QString::fromLatin1(proc)).arg(p));
    wk::db::FbAbfrage q(db());
    q.setSql(QStringLiteral("select * from tmp_statistik_jahre where pid=:P order by jahr"));
    q.param("P", p);
    q.oeffnen();
    ASSERT_FALSE(q.eof());
    // In 2020: two climbing days (1 May and 1 June), three ascents, two of them leads, and two new
    // SSZ summits.
    EXPECT_EQ(q.ganz(QStringLiteral("JAHR")), 2020);
    EXPECT_EQ(q.ganz(QStringLiteral("KLETTERTAGE")), 2);
    EXPECT_EQ(q.ganz(QStringLiteral("BEGEHUNGEN")), 3);
    EXPECT_EQ(q.ganz(QStringLiteral("VORSTIEGE")), 2);
    EXPECT_EQ(q.ganz(QStringLiteral("NEUEGIPFEL_SS")), 2);
    EXPECT_EQ(q.ganz(QStringLiteral("VIIa_V_SS")), 1);
    EXPECT_EQ(q.ganz(QStringLiteral("V_N_SS")), 1);
    EXPECT_EQ(q.ganz(QStringLiteral("VI_V_SS")), 0);
    ASSERT_TRUE(q.weiter());
    EXPECT_EQ(q.ganz(QStringLiteral("JAHR")), 2021);
    EXPECT_EQ(q.ganz(QStringLiteral("BEGEHUNGEN")), 0);
    EXPECT_EQ(q.ganz(QStringLiteral("VERSUCHE")), 1);

    // Fills the report tables for p and 2020: three ascents in total, seven grade rows with one
    // lead at VIIa, and the one partner by name.
    sql(QStringLiteral("execute procedure PROC_REPORT_STATISTIK(%1, 2020)").arg(p));
    EXPECT_EQ(zahl(QStringLiteral("select sum(begehungen) from tmp_report_statistik")), 3);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from tmp_report_grade")), 7);
    EXPECT_EQ(zahl(QStringLiteral("select vor from tmp_report_grade where grad='VIIa'")), 1);
    EXPECT_EQ(wert(QStringLiteral("select name from tmp_report_seilpartner")).toString(), QStringLiteral("Partner"));
}

} // namespace

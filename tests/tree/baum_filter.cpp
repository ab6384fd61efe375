// Filters of the geographic view: one small catalogue of its own, each filter
// of the menu as a row of a table, the nodes that remain visible below the
// test's country when everything is opened; and "Ohne Filter", "Filter
// aufheben", the filters restricted to the home region.
#include "Katalog.h"
#include "TestDm.h"
#include "domain/grade/Grade.h"
#include "tree/Baum.h"
#include "tree/Filter.h"

#include <QSet>
#include <functional>

using namespace wk::tree;
using wk::test::Katalog;

namespace {

using Merkmal = std::pair<int, int>;   // node type, key

// Fixture with a catalogue of its own and a fresh tree per test; the tree is made after the base
// setup and destroyed before the base teardown.
class Filter : public wk::test::DmTest {
protected:
    void SetUp() override
    {
        DmTest::SetUp();
        // After a fatal failure in the base setup the tree is not made; googletest then skips the
        // test body.
        if (HasFatalFailure()) return;
        ich = k.ich();
        baum = std::make_unique<TBaum>();
    }
    void TearDown() override
    {
        // Resetting here destroys the tree before DmTest::TearDown runs; left to the member's
        // destructor it would go only after it.
        baum.reset();
        DmTest::TearDown();
    }

    // Opens every node below k down to the routes and collects them.
    void sammeln(TKnoten* kn, QSet<Merkmal>& s)
    {
        // Every visited node, the start included, goes in as a (type, id) pair, so the result
        // compares with the expected sets regardless of order or captions.
        s.insert({kn->typ(), kn->id()});
        // Routes end the walk: nothing below a route is opened or recorded, which is why every
        // expected set stops at the routes.
        if (kn->typ() == typ::Weg) return;
        // Expanding loads the children the active filter lets through; only those are then walked.
        baum->expandieren(kn);
        // Null children and tag nodes are skipped, so tag assignments under a route never enter
        // the sets.
        for (int i = 0; i < kn->childCount(); ++i)
            if (TKnoten* c = kn->kind(i); c && c->typ() != typ::Markierung) sammeln(c, s);
    }
    // What shows below the country (nothing when the country does not show).
    QSet<Merkmal> sichtbarUnter(int landId)
    {
        QSet<Merkmal> s;
        // A null parent makes the look-up search the top level; without a country node the set
        // stays empty.
        if (TKnoten* l = baum->fctKindFindenOhneOeffnen(nullptr, typ::Land, landId)) sammeln(l, s);
        return s;
    }
    // Opens country and region by hand and walks only from the area down, so the result holds the
    // area, its summits and routes but neither the country nor the region.
    QSet<Merkmal> sichtbarUnterGebiet(int landId, int regionId, int gebietId)
    {
        QSet<Merkmal> s;
        TKnoten* l = baum->fctKindFindenOhneOeffnen(nullptr, typ::Land, landId);
        // Any missing level yields an empty set rather than a partial one.
        if (!l) return s;
        baum->expandieren(l);
        TKnoten* r = baum->fctKindFindenOhneOeffnen(l, typ::Region, regionId);
        if (!r) return s;
        baum->expandieren(r);
        if (TKnoten* g = baum->fctKindFindenOhneOeffnen(r, typ::Gebiet, gebietId)) sammeln(g, s);
        return s;
    }
    QStringList oben()
    {
        QStringList t;
        // Captions of column 0 of each top-level node, in tree order.
        for (int i = 0; i < baum->topLevelItemCount(); ++i) t << baum->topLevelItem(i)->text(0);
        return t;
    }
    void weg(int id, const QString& spalten)
    {
        // The column list is spliced into the statement as text and only the id is bound, so
        // spalten must be SQL assignments such as "w_haupt=2, ausrichtung=5".
        k.sql(QStringLiteral("update wege set ") + spalten + QStringLiteral(" where id=:ID"), {{"ID", id}});
    }

    Katalog k;
    // The user's person, read from the catalogue once the base setup has run.
    int ich = 0;
    std::unique_ptr<TBaum> baum;
};

// Leerregion and its nodes show only where a filter lets Nebenweg through, which among these cases
// is only the unclimbed-summits filter.
TEST_F(Filter, JederFilterZeigtNurWasZuPassendenWegenFuehrt)
{
    // TL / Testregion: area Eins (Sonnenturm: Alter Weg, Neuer Weg; Schattenturm:
    // Schattenriss), area Zwei (Gipfelbuch: Kante climbed by me, Platte);
    // Leerregion with a route nothing selects.
    const int tl = k.land(QStringLiteral("TL"));
    const int r1 = k.region(QStringLiteral("Testregion"), QStringLiteral("TRG"), tl);
    const int r2 = k.region(QStringLiteral("Leerregion"), QStringLiteral("TRL"), tl);
    const int a1 = k.gebiet(r1, QStringLiteral("Gebiet Eins"), 0, 1);
    const int a2 = k.gebiet(r1, QStringLiteral("Gebiet Zwei"), 0, 2);
    const int a3 = k.gebiet(r2, QStringLiteral("Gebiet Drei"));
    const int s1 = k.gipfel(a1, QStringLiteral("Sonnenturm"), 1);
    const int s2 = k.gipfel(a1, QStringLiteral("Schattenturm"), 2);
    const int s3 = k.gipfel(a2, QStringLiteral("Gipfelbuch"), 1);
    const int s4 = k.gipfel(a3, QStringLiteral("Abseits"), 1);
    const int w1 = k.weg(s1, QStringLiteral("Alter Weg"), 7, 1);
    const int w2 = k.weg(s1, QStringLiteral("Neuer Weg"), 10, 2);
    const int w3 = k.weg(s2, QStringLiteral("Schattenriss"), 0, 1);
    const int w4 = k.weg(s3, QStringLiteral("Kante"), 5, 1);
    const int w5 = k.weg(s3, QStringLiteral("Platte"), 5, 2);
    const int w6 = k.weg(s4, QStringLiteral("Nebenweg"), 3, 1);
    // Only Alter Weg, Neuer Weg and Schattenriss get these columns; the table below states, case
    // by case, which routes each filter passes.
    weg(w1, QStringLiteral("w_haupt=2, ausrichtung=5"));
    weg(w2, QStringLiteral("w_kkf=6, x='T', grdxrp=9"));
    weg(w3, QStringLiteral("grdsp=2, ausrichtung=1"));
    k.sql(QStringLiteral("insert into vl (weg_id, l) values (:W, 1)"), {{"W", w1}});
    k.sql(QStringLiteral("insert into vl (weg_id, l) values (:W, 2)"), {{"W", w3}});
    k.begehung(w4, QDate(2023, 5, 1));
    // An attempt does not count as climbing: Schattenturm stays among the unclimbed summits, and
    // Schattenriss is the route the Säcke case shows.
    k.begehung(w3, QDate(2023, 6, 1), {{ich, Katalog::Versuch}});
    k.sql(QStringLiteral("insert into vtag (ziel_typ, ziel_id, nutzer_id, tag_id) values (7, :W, :N, 3)"),
          {{"W", w3}, {"N", k.ichNutzer()}});
    // Another user's tag and attempt select nothing for me.
    const int anderer = k.nutzerPerson(QStringLiteral("Andere"));
    // Nebenweg gets the same tag id as Schattenriss and an attempt, both by another user; it
    // appears in neither the tag case nor the Säcke case, only under unclimbed summits.
    k.sql(QStringLiteral("insert into vtag (ziel_typ, ziel_id, nutzer_id, tag_id) values (7, :W, :N, 3)"),
          {{"W", w6}, {"N", k.nutzerVon(anderer)}});
    k.begehung(w6, QDate(2023, 6, 2), {{anderer, Katalog::Versuch}});

    // Expected nodes as (type, id) pairs in the same form sammeln records.
    const Merkmal L{typ::Land, tl}, R1{typ::Region, r1}, R2{typ::Region, r2}, A1{typ::Gebiet, a1}, A2{typ::Gebiet, a2},
        A3{typ::Gebiet, a3}, S1{typ::Gipfel, s1}, S2{typ::Gipfel, s2}, S3{typ::Gipfel, s3}, S4{typ::Gipfel, s4},
        W1{typ::Weg, w1}, W2{typ::Weg, w2}, W3{typ::Weg, w3}, W4{typ::Weg, w4}, W5{typ::Weg, w5}, W6{typ::Weg, w6};
    const auto mit = [&](std::initializer_list<Merkmal> m) { return QSet<Merkmal>(m); };
    struct Fall {
        const char* name;
        FilterArt art;
        QString schluessel;
        QSet<Merkmal> sichtbar;
    };
    // Each row lists the whole visible path: a passing route brings its summit, area, region and
    // country. "Grad 7" passes only Alter Weg, made with 7, so L, R1, A1, S1, W1 remain, while the
    // routes made with 5, 3 and 10 drop out. For a climbed summit all its routes show: Platte
    // stays beside Kante.
    const QList<Fall> faelle = {
        {"Bestiegene Gipfel", FilterArt::BestiegeneGipfel, {}, mit({L, R1, A2, S3, W4, W5})},
        {"Unbestiegene Gipfel", FilterArt::UnbestiegeneGipfel, {}, mit({L, R1, R2, A1, A3, S1, S2, S4, W1, W2, W3, W6})},
        {"** Wege (StdF)", FilterArt::WegeStdF, {}, mit({L, R1, A1, S1, W1})},
        {"*** Wege (KKF)", FilterArt::WegeKKF, {}, mit({L, R1, A1, S1, W2})},
        {"Grad 7", FilterArt::Grad, QStringLiteral("MenueGrad_") + wk::GradRoemisch(7), mit({L, R1, A1, S1, W1})},
        {"Grad 9 als RP-Grad", FilterArt::Grad, QStringLiteral("MenueGrad_") + wk::GradRoemisch(9), mit({L, R1, A1, S1, W2})},
        {"Sprung 2", FilterArt::Grad, QStringLiteral("MenueGradSp_2"), mit({L, R1, A1, S2, W3})},
        {"Sonnig", FilterArt::Sonnig, {}, mit({L, R1, A1, S1, W1})},
        {"Schattig", FilterArt::Schattig, {}, mit({L, R1, A1, S2, W3})},
        {"Markierung vorsteigen", FilterArt::MarkierungWege, QStringLiteral("3"), mit({L, R1, A1, S2, W3})},
        {"Wege, nutzerunabhängig", FilterArt::WegeNutzerunabhaengig, {}, mit({L, R1, A1, S1, W2})},
        {"Säcke", FilterArt::Saecke, {}, mit({L, R1, A1, S2, W3})},
    };
    // No case lifts the filter before the next is set, yet each expectation holds only the current
    // filter's routes, so setting a filter replaces the one before.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        pcdFilterSetzen(*baum, f.art, f.schluessel);
        EXPECT_TRUE(baum->filter().aktiv);
        // sichtbarUnter expands afresh each time, so every case reads the tree under its own
        // filter.
        EXPECT_EQ(sichtbarUnter(tl), f.sichtbar);
    }

    // "Ohne Filter" lists all routes of one summit; lifting the filter shows everything.
    pcdFilterSetzen(*baum, FilterArt::WegeStdF);
    EXPECT_EQ(sichtbarUnter(tl), mit({L, R1, A1, S1, W1}));
    // value(0) yields null when no node matches, which the assertion catches.
    TKnoten* sonnenturm = baum->knotenMit([&](const TKnoten* n) { return n->typ() == typ::Gipfel && n->id() == s1; }).value(0);
    ASSERT_TRUE(sonnenturm);
    // Ohne Filter on the summit shows both its routes, Alter Weg and Neuer Weg, though the filter
    // passes only one; einmalOhne is false again afterwards.
    pcdOhneFilter(*baum, sonnenturm);
    EXPECT_EQ(sonnenturm->childCount(), 2);
    EXPECT_FALSE(baum->filter().einmalOhne);
    pcdFilterAufheben(*baum);
    EXPECT_FALSE(baum->filter().aktiv);
    // Without a filter all 16 nodes from TL down show, Leerregion and Gebiet Zwei among them.
    EXPECT_EQ(sichtbarUnter(tl), mit({L, R1, R2, A1, A2, A3, S1, S2, S3, S4, W1, W2, W3, W4, W5, W6}));
}

TEST_F(Filter, KommentarUndGipfellisteNurInDerHeimatregion)
{
    // The sample catalogue's country "D" and region "SSZ", with an area of the
    // test's own; a country "TL" whose commented route is never shown.
    const int d = k.land(QStringLiteral("D"));
    // The sample catalogue must hold region SSZ; the assertion stops the test when the look-up
    // yields no id above zero.
    const int ssz = int(k.zahl(QStringLiteral("select first 1 id from regionen where mid_r='SSZ'")));
    ASSERT_GT(ssz, 0);
    const int a = k.gebiet(ssz, QStringLiteral("Testgebiet"));
    const int s1 = k.gipfel(a, QStringLiteral("Kommentarturm"), 1);
    const int s2 = k.gipfel(a, QStringLiteral("Stiller Turm"), 2);
    const int w3 = k.weg(s1, QStringLiteral("Drei Sterne"));
    const int w2 = k.weg(s1, QStringLiteral("Zwei Sterne"));
    const int w0 = k.weg(s2, QStringLiteral("Ohne Kommentar"));
    // Drei Sterne gets a comment with 3, Zwei Sterne one with 2, Ohne Kommentar none; Kommentare3
    // shows only the first route, KommentareAb2 both.
    k.kommentar(7, w3, 3);
    k.kommentar(7, w2, 2);
    const int tl = k.land(QStringLiteral("TL"));
    const int r = k.region(QStringLiteral("Fremd"), QStringLiteral("FRM"), tl);
    // A route in TL with a comment carrying 3, which would pass Kommentare3 if its country were
    // shown.
    k.kommentar(7, k.weg(k.gipfel(k.gebiet(r, QStringLiteral("Fremdgebiet")), QStringLiteral("Fremdturm")), QStringLiteral("Fremdweg")), 3);

    const Merkmal A{typ::Gebiet, a}, S1{typ::Gipfel, s1}, S2{typ::Gipfel, s2}, W3{typ::Weg, w3}, W2{typ::Weg, w2},
        W0{typ::Weg, w0};
    struct Fall {
        const char* name;
        FilterArt art;
        QSet<Merkmal> sichtbar;
    };
    const QList<Fall> faelle = {{"*** Kommentare", FilterArt::Kommentare3, {A, S1, W3}},
                                {"Ab ** Kommentare", FilterArt::KommentareAb2, {A, S1, W3, W2}},
                                {"Gipfelliste", FilterArt::Gipfelliste, {A, S2, W0}}};
    // The summit list holds Stiller Turm alone, so the Gipfelliste case shows it and Ohne
    // Kommentar but not Kommentarturm; the row stays for every case, but only that filter reads
    // it.
    k.sql(QStringLiteral("insert into tmp_gipfelliste (id, guid) select 1, gip_guid from gipfel where id=:G"), {{"G", s2}});
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        pcdFilterSetzen(*baum, f.art);
        // Only D at the top level under each of these filters; TL is absent though its route
        // carries a comment with 3.
        EXPECT_EQ(oben(), QStringList{QStringLiteral("D")});
        TKnoten* land = baum->fctKindFindenOhneOeffnen(nullptr, typ::Land, d);
        ASSERT_TRUE(land);
        baum->expandieren(land);
        // Only the home region, whatever it holds.
        ASSERT_EQ(land->childCount(), 1);
        // The single region is SSZ itself.
        EXPECT_EQ(land->kind(0)->id(), ssz);
        // The walk starts at the test's own area, so the other areas of the sample catalogue do
        // not enter the comparison.
        EXPECT_EQ(sichtbarUnterGebiet(d, ssz, a), f.sichtbar);
    }
}

TEST_F(Filter, NachDemFilterZurueckZurLetztenAuswahl)
{
    const int tl = k.land(QStringLiteral("TL"));
    const int r = k.region(QStringLiteral("Testregion"), QStringLiteral("TRG"), tl);
    const int s = k.gipfel(k.gebiet(r, QStringLiteral("Gebiet")), QStringLiteral("Turm"));
    const int w = k.weg(s, QStringLiteral("Stdweg"));
    weg(w, QStringLiteral("w_haupt=2"));
    baum->pcdGeografischeWurzel();
    // fctZumDatensatz finds the route node, and TreeMainClick makes it the selection.
    ASSERT_TRUE(baum->fctZumDatensatz(typ::Weg, w));
    baum->TreeMainClick();
    // Stdweg has w_haupt=2 and passes WegeStdF, so the selection survives the filter.
    pcdFilterSetzen(*baum, FilterArt::WegeStdF);
    ASSERT_TRUE(baum->ausgewaehlt());
    EXPECT_EQ(baum->ausgewaehlt()->id(), w);
    // A filter the selection does not pass: nothing selected, the forms hidden.
    const int vorher = baum->umgebung().formulareVerborgen();
    // Stdweg is given no w_kkf value and does not pass WegeKKF, so the selection goes.
    pcdFilterSetzen(*baum, FilterArt::WegeKKF);
    EXPECT_FALSE(baum->ausgewaehlt());
    EXPECT_GT(baum->umgebung().formulareVerborgen(), vorher);
    // With a filter active, the hint is appended to the given text after a carriage return.
    EXPECT_EQ(mitFilterHinweis(*baum, QStringLiteral("X")), QStringLiteral("X\r(Möglicherweise verhindern gesetzte Filter die Anzeige.)"));
    // Switching the view clears the filter.
    baum->pcdAnsichtWechseln(ansicht::Kalendarisch);
    // Coming back to the geographic view after the calendar view finds the filter off.
    baum->pcdAnsichtWechseln(ansicht::Geografisch);
    EXPECT_FALSE(baum->filter().aktiv);
}

} // namespace

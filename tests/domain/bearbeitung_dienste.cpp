// The services behind the tree editing, on a real database: positions of
// areas, summits and routes after moves, variants following their route,
// merging summits and routes without leaving anything behind, and a failed
// move that takes back every statement it ran.
#include "Katalog.h"
#include "TestDm.h"

#include "db/Aenderungen.h"
#include "domain/begehungen/BegehungenVerschieben.h"
#include "domain/orte/OrteBearbeiten.h"
#include "domain/wege/WegeBearbeiten.h"

#include <QSignalSpy>

using wk::test::Katalog;

namespace {

// Each test starts from a fresh area in its own region, made in SetUp, and builds its summits and
// routes there through the Katalog helper.
class BearbeitungDienste : public wk::test::DmTest {
protected:
    Katalog k;
    // Names of a parent's children in position order.
    QStringList reihe(const char* tabelle, const char* name, const char* eltern, int id)
    {
        QStringList r;
        // Table, name column and parent column are pasted in as %1, %2 and %3; ordering by posnr
        // and then id keeps the result stable even if two rows share a position, and the alias N
        // is read back in upper case.
        for (const QVariantMap& z : dm().fctSQLZeilen(QStringLiteral("select %2 as n from %1 where %3=:P order by posnr, id")
                                                         .arg(QLatin1String(tabelle), QLatin1String(name), QLatin1String(eltern)),
                                                     {{"P", id}}))
            r << z.value(QStringLiteral("N")).toString();
        return r;
    }
    QStringList wege(int gipfel) { return reihe("wege", "weg", "gipfel_id", gipfel); }
    QStringList gipfel(int gebiet) { return reihe("gipfel", "gipfel", "gebiet_id", gebiet); }
    // Returns only the position numbers of a summit's routes, so a test can check that after a
    // move they run 1..n with no gap and no duplicate.
    QList<int> positionen(int gipfelId)
    {
        QList<int> p;
        for (const QVariantMap& z : dm().fctSQLZeilen(QStringLiteral("select posnr from wege where gipfel_id=:G order by posnr"), {{"G", gipfelId}}))
            p << z.value(QStringLiteral("POSNR")).toInt();
        return p;
    }
    int gebiet_ = 0;
    // The base SetUp runs before the fixture's own rows are inserted.
    void SetUp() override
    {
        DmTest::SetUp();
        gebiet_ = k.gebiet(k.region(QStringLiteral("Testregion"), QStringLiteral("TR")), QStringLiteral("Testgebiet"));
    }
};

TEST_F(BearbeitungDienste, WegVorZielOrdnetWieBeschrieben)
{
    struct Fall {
        int gezogen, ziel;   // positions 1..5
        const char* erwartet;
    };
    // Traced: dragging W2 onto W5 puts it just before W5 (W1 W3 W4 W2 W5); W5 onto W2 puts it
    // before W2 (W1 W5 W2 W3 W4); W1 onto its own successor changes nothing; W3 onto W1 moves it
    // to the front.
    const Fall faelle[] = {{2, 5, "W1 W3 W4 W2 W5"}, {5, 2, "W1 W5 W2 W3 W4"}, {1, 2, "W1 W2 W3 W4 W5"}, {3, 1, "W3 W1 W2 W4 W5"}};
    int n = 0;
    for (const Fall& f : faelle) {
        // Each case gets its own summit, named with the running counter, so the moves of one case
        // cannot disturb the next.
        const int g = k.gipfel(gebiet_, QStringLiteral("Turm %1").arg(++n));
        // Index 0 stays unused so that w[i] is the route starting at position i.
        int w[6] = {};
        for (int i = 1; i <= 5; ++i) w[i] = k.weg(g, QStringLiteral("W%1").arg(i), 0, i);
        wk::wege::pcdWegVor(w[f.gezogen], w[f.ziel]);
        EXPECT_EQ(wege(g).join(' '), QString::fromLatin1(f.erwartet)) << f.gezogen << " auf " << f.ziel;
        // Whatever the move, the positions afterwards must again be exactly 1..5.
        EXPECT_EQ(positionen(g), (QList<int>{1, 2, 3, 4, 5}));
    }
}

TEST_F(BearbeitungDienste, VariantenFolgenIhremWegAufDenAnderenGipfel)
{
    const int alt = k.gipfel(gebiet_, QStringLiteral("Alter Turm"), 1);
    const int neu = k.gipfel(gebiet_, QStringLiteral("Neuer Turm"), 2);
    const int haupt = k.weg(alt, QStringLiteral("Hauptweg"), 0, 1);
    const int v2 = k.weg(alt, QStringLiteral("Variante B"), 0, 2);
    k.weg(alt, QStringLiteral("Anderer Weg"), 0, 3);
    const int v1 = k.weg(alt, QStringLiteral("Variante A"), 0, 4);
    // Variante B sits at position 2 and Variante A at 4, so the expected order B before A after
    // the move shows the variants keep their old relative order.
    k.sql(QStringLiteral("update wege set var_zu=:H where id in (:A, :B)"), {{"H", haupt}, {"A", v1}, {"B", v2}});
    k.weg(neu, QStringLiteral("N1"), 0, 1);
    const int n2 = k.weg(neu, QStringLiteral("N2"), 0, 2);

    // Only the main route is moved explicitly; its variants must follow it onto the other summit.
    wk::wege::pcdWegVor(haupt, n2);
    // Before the target, the variants behind it in their old order.
    EXPECT_EQ(wege(neu).join(','), QStringLiteral("N1,Hauptweg,Variante B,Variante A,N2"));
    // The unrelated route stays behind and is renumbered from 3 to 1.
    EXPECT_EQ(wege(alt).join(','), QStringLiteral("Anderer Weg"));
    EXPECT_EQ(positionen(alt), (QList<int>{1}));
    EXPECT_EQ(positionen(neu), (QList<int>{1, 2, 3, 4, 5}));
}

TEST_F(BearbeitungDienste, GescheiterteVerschiebungNimmtAllesZurueck)
{
    // The variant's name exists on the target summit: the database refuses
    // the last statement, and the route's own move goes back with it.
    const int alt = k.gipfel(gebiet_, QStringLiteral("Alter Turm"), 1);
    const int neu = k.gipfel(gebiet_, QStringLiteral("Neuer Turm"), 2);
    const int haupt = k.weg(alt, QStringLiteral("Hauptweg"), 0, 1);
    const int variante = k.weg(alt, QStringLiteral("Kante"), 0, 2);
    k.sql(QStringLiteral("update wege set var_zu=:H where id=:V"), {{"H", haupt}, {"V", variante}});
    // This route on the target summit has the same name as the variant, which is what makes the
    // database refuse the variant's move.
    const int ziel = k.weg(neu, QStringLiteral("Kante"), 0, 1);
    // The spy is attached before the move, so a change notice sent for any statement that ran
    // before the failure would be counted.
    QSignalSpy hinweise(&wk::db::Aenderungen::instanz(), &wk::db::Aenderungen::geaendert);
    EXPECT_THROW(wk::wege::pcdWegVor(haupt, ziel), wk::db::DbFehler);
    // Both summits must look exactly as before, including the main route, whose own move ran
    // before the failing statement.
    EXPECT_EQ(wege(alt).join(','), QStringLiteral("Hauptweg,Kante"));
    EXPECT_EQ(wege(neu).join(','), QStringLiteral("Kante"));
    // A rolled-back move must not have told any listener about a change.
    EXPECT_EQ(hinweise.count(), 0) << "kein Hinweis auf eine zurückgenommene Änderung";
}

TEST_F(BearbeitungDienste, GipfelUmziehenOrdnetBeideGebiete)
{
    const int leer = k.gebiet(k.region(QStringLiteral("Zweite"), QStringLiteral("ZW")), QStringLiteral("Leeres Gebiet"));
    const int a = k.gipfel(gebiet_, QStringLiteral("A"), 1);
    const int b = k.gipfel(gebiet_, QStringLiteral("B"), 2);
    k.gipfel(gebiet_, QStringLiteral("C"), 3);
    const int gruppe = k.gruppe(gebiet_, QStringLiteral("Gruppe"));
    // B is put into a group of the first area to show that moving it to another area takes it out
    // of that group.
    k.sql(QStringLiteral("update gipfel set gruppe_id=:G where id=:ID"), {{"G", gruppe}, {"ID", b}});

    // Expected: B becomes position 1 in the empty area with no group, and the old area closes its
    // gap so the remaining two summits hold positions 1 and 2.
    wk::orte::pcdGipfelInGebiet(b, leer);
    EXPECT_EQ(gipfel(leer).join(','), QStringLiteral("B"));
    EXPECT_EQ(k.zahl(QStringLiteral("select posnr from gipfel where id=:ID"), {{"ID", b}}), 1);
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from gipfel where id=:ID and gruppe_id is null"), {{"ID", b}}), 1);
    EXPECT_EQ(reihe("gipfel", "posnr", "gebiet_id", gebiet_).join(','), QStringLiteral("1,2"));

    // Onto a summit in a group: into the group; onto one without: out of it.
    const int d = k.gipfel(gebiet_, QStringLiteral("D"), 3, gruppe);
    // After B left, the first area holds A, C and D; dropping A before D, which is in the group,
    // gives C, A, D and puts A into the group.
    wk::orte::pcdGipfelVor(a, d);
    EXPECT_EQ(k.zahl(QStringLiteral("select gruppe_id from gipfel where id=:ID"), {{"ID", a}}), gruppe);
    EXPECT_EQ(gipfel(gebiet_).join(','), QStringLiteral("C,A,D"));
    // B now sits in the other area without a group, so A moves there in front of B and drops its
    // group.
    wk::orte::pcdGipfelVor(a, b);
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from gipfel where id=:ID and gruppe_id is null"), {{"ID", a}}), 1);
    EXPECT_EQ(gipfel(leer).join(','), QStringLiteral("A,B"));

    // An area dropped on an area of another region stays where it is.
    EXPECT_FALSE(wk::orte::fctGebietVor(leer, gebiet_));
    // The refusal is tied to the two areas belonging to different regions, which stay different
    // after the call.
    EXPECT_NE(k.zahl(QStringLiteral("select region_id from gebiete where id=:A"), {{"A", leer}}),
              k.zahl(QStringLiteral("select region_id from gebiete where id=:A"), {{"A", gebiet_}}));
}

TEST_F(BearbeitungDienste, NeuerGipfelEingefuegtSchiebtDieFolgenden)
{
    int g[6] = {};
    for (int i = 1; i <= 5; ++i) g[i] = k.gipfel(gebiet_, QStringLiteral("G%1").arg(i), i);
    // The new summit takes G3's position 3 and G3 to G5 shift back by one; the test then writes
    // the name into SetGipfel and posts without calling bearbeiten, so the begin call leaves that
    // dataset ready for input.
    const int neu = wk::orte::fctNeuerGipfelBeginnen(gebiet_, 0, g[3]);
    auto& ds = dm().SetGipfel();
    ds.setzeWert(QStringLiteral("GIPFEL"), QStringLiteral("Neu"));
    ds.post();
    EXPECT_EQ(gipfel(gebiet_).join(','), QStringLiteral("G1,G2,Neu,G3,G4,G5"));
    EXPECT_EQ(k.zahl(QStringLiteral("select posnr from gipfel where id=:ID"), {{"ID", neu}}), 3);
    // The fields the new summit gets from the start.
    const auto z = dm().fctSQLZeilen(QStringLiteral("select gebiet_id, gruppe_id, x, privat, b, typ from gipfel where id=:ID"), {{"ID", neu}});
    ASSERT_EQ(z.size(), 1);
    EXPECT_EQ(z[0].value(QStringLiteral("GEBIET_ID")).toInt(), gebiet_);
    EXPECT_TRUE(z[0].value(QStringLiteral("GRUPPE_ID")).isNull());
    // X, PRIVAT and B all start as "F".
    for (const char* f : {"X", "PRIVAT", "B"}) EXPECT_EQ(z[0].value(QString::fromLatin1(f)).toString(), QStringLiteral("F")) << f;

    // Started and thrown away: the gap closes again.
    wk::orte::fctNeuerGipfelBeginnen(gebiet_, 0, g[2]);
    // Cancelling the dataset alone leaves the position reserved by the second begin call;
    // pcdNeuenGipfelVerworfen then closes it, so the six summits (G1 to G5 plus Neu) again hold 1
    // to 6.
    ds.abbrechen();
    wk::orte::pcdNeuenGipfelVerworfen(gebiet_);
    EXPECT_EQ(reihe("gipfel", "posnr", "gebiet_id", gebiet_).join(','), QStringLiteral("1,2,3,4,5,6"));
}

TEST_F(BearbeitungDienste, GipfelZusammenfuehrenLaesstNichtsZurueck)
{
    const int ich = k.ich();
    const int quelle = k.gipfel(gebiet_, QStringLiteral("Doppelt"), 1);
    const int ziel = k.gipfel(gebiet_, QStringLiteral("Ziel"), 2);
    const int gleich = k.weg(quelle, QStringLiteral("Alter Weg"), 12, 1);
    const int eigen = k.weg(quelle, QStringLiteral("Nordkante"), 10, 2);
    // Same name in other case and same grade: the expected result treats it as the same route as
    // "Alter Weg" and merges the two.
    const int zielWeg = k.weg(ziel, QStringLiteral("ALTER WEG"), 12, 1);
    const int b1 = k.begehung(gleich, QDate(2020, 5, 1));
    const int b2 = k.begehung(eigen, QDate(2020, 5, 2));
    // Type 6 addresses a summit and type 7 a route, as the check for leftovers below also uses
    // them.
    k.kommentar(6, quelle, 2, QStringLiteral("zum Gipfel"));
    k.kommentar(7, gleich, 3, QStringLiteral("zum Weg"));
    // Tags and a bookmark on both the summit and the same-named route, so the merge has to carry
    // or remove every kind of reference.
    k.sql(QStringLiteral("insert into vtag (ziel_typ, ziel_id, nutzer_id, tag_id, zeitstempel) values (6, :Q, :N, 3, current_timestamp)"),
          {{"Q", quelle}, {"N", k.ichNutzer()}});
    k.sql(QStringLiteral("insert into vtag (ziel_typ, ziel_id, nutzer_id, tag_id, zeitstempel) values (7, :W, :N, 2, current_timestamp)"),
          {{"W", gleich}, {"N", k.ichNutzer()}});
    k.sql(QStringLiteral("insert into lesezeichen (nid, ziel_typ, ziel_id, ansicht) values (:N, 6, :Q, 10)"), {{"N", k.ichNutzer()}, {"Q", quelle}});

    ASSERT_TRUE(wk::orte::fctGipfelZusammenfuehren(quelle, ziel));
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from gipfel where id=:Q"), {{"Q", quelle}}), 0);
    // The same-named route was merged, the other one moved over.
    EXPECT_EQ(wege(ziel).join(','), QStringLiteral("ALTER WEG,Nordkante"));
    // The ascent of the merged route now belongs to the target's route, while the ascent of the
    // moved route keeps its route, which only changed summit.
    EXPECT_EQ(k.zahl(QStringLiteral("select weg_id from begehungen where id=:B"), {{"B", b1}}), zielWeg);
    EXPECT_EQ(k.zahl(QStringLiteral("select weg_id from begehungen where id=:B"), {{"B", b2}}), eigen);
    // Each comment and tag arrives exactly once at the target summit or route.
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from kommentare where ziel_typ=6 and ziel_id=:Z"), {{"Z", ziel}}), 1);
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from kommentare where ziel_typ=7 and ziel_id=:Z"), {{"Z", zielWeg}}), 1);
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from vtag where ziel_typ=6 and ziel_id=:Z"), {{"Z", ziel}}), 1);
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from vtag where ziel_typ=7 and ziel_id=:Z"), {{"Z", zielWeg}}), 1);
    // Nothing points at the source summit or the merged route any more.
    const QString verwaist = QStringLiteral(
        "select (select count(*) from wege where gipfel_id=:Q) + (select count(*) from begehungen where weg_id=:W)"
        " + (select count(*) from kommentare where (ziel_typ=6 and ziel_id=:Q) or (ziel_typ=7 and ziel_id=:W))"
        " + (select count(*) from vtag where (ziel_typ=6 and ziel_id=:Q) or (ziel_typ=7 and ziel_id=:W))"
        " + (select count(*) from lesezeichen where (ziel_typ=6 and ziel_id=:Q) or (ziel_typ=7 and ziel_id=:W))"
        " + (select count(*) from count_gipfelbest where gipfel_id=:Q) from rdb$database");
    // Every count of rows still pointing at the source summit or the merged route is summed,
    // including the summit statistics, and the total must be zero.
    EXPECT_EQ(k.zahl(verwaist, {{"Q", quelle}, {"W", gleich}}), 0);
    // The climbed summit is counted at the target: two ascents, both led.
    EXPECT_EQ(k.zahl(QStringLiteral("select c_v from count_gipfelbest where gipfel_id=:Z and person_id=:P"), {{"Z", ziel}, {"P", ich}}), 2);
}

TEST_F(BearbeitungDienste, WegeZusammenfuehrenFragtNachDerSchreibweise)
{
    const int g = k.gipfel(gebiet_, QStringLiteral("Turm"));
    const int quelle = k.weg(g, QStringLiteral("Nordwandweg"));
    const int ziel = k.weg(g, QStringLiteral("Nordwand"));
    k.begehung(quelle, QDate(2021, 6, 1));
    // Queues a yes for the question whether to record the spelling correction; with it the pair
    // old name to new name lands in spell_wegnamen.
    dialoge_->antworten.push_back(true);
    ASSERT_TRUE(wk::wege::fctWegeZusammenfuehren(quelle, ziel));
    // The question shown must be exactly the text built for this pair of names.
    EXPECT_EQ(dialoge_->letzterText(), wk::wege::textNamenKorrigieren(QStringLiteral("Nordwandweg"), QStringLiteral("Nordwand")));
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from spell_wegnamen where alt='Nordwandweg' and neu='Nordwand'")), 1);
    // The ascent of the merged route now belongs to the remaining route.
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from begehungen where weg_id=:Z"), {{"Z", ziel}}), 1);
    // Keys of 1 and below, and a route with itself, are not merged.
    EXPECT_FALSE(wk::wege::fctWegeZusammenfuehren(ziel, ziel));
    EXPECT_FALSE(wk::wege::fctWegeZusammenfuehren(1, ziel));
}

TEST_F(BearbeitungDienste, VarianteZuordnen)
{
    const int g = k.gipfel(gebiet_, QStringLiteral("Turm"), 1);
    const int anderer = k.gipfel(gebiet_, QStringLiteral("Anderer"), 2);
    const int a = k.weg(g, QStringLiteral("A"), 0, 1);
    const int b = k.weg(g, QStringLiteral("B"), 0, 2);
    const int c = k.weg(g, QStringLiteral("C"), 0, 3);
    const int x = k.weg(anderer, QStringLiteral("X"), 0, 1);
    using wk::wege::Variante;
    // A route cannot be a variant of itself, nor of a route on another summit.
    EXPECT_EQ(wk::wege::fctVarianteZuordnen(a, a), Variante::NichtMoeglich);
    EXPECT_EQ(wk::wege::fctVarianteZuordnen(a, x), Variante::NichtMoeglich);
    // C becomes a variant of A and moves directly behind it.
    EXPECT_EQ(wk::wege::fctVarianteZuordnen(c, a), Variante::Zugeordnet);
    EXPECT_EQ(wege(g).join(','), QStringLiteral("A,C,B"));
    EXPECT_EQ(k.zahl(QStringLiteral("select var_zu from wege where id=:C"), {{"C", c}}), a);
    // A variant of C refused the other way round.
    EXPECT_EQ(wk::wege::fctVarianteZuordnen(a, c), Variante::Gegenseitig);
    // Clears C's variant link.
    wk::wege::pcdKeineVariante(c);
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from wege where id=:C and var_zu is null"), {{"C", c}}), 1);
    (void)b;
}

TEST_F(BearbeitungDienste, BegehungZuAnderemWegUndImKalender)
{
    const int ich = k.ich();
    const int g1 = k.gipfel(gebiet_, QStringLiteral("Erster"), 1);
    const int g2 = k.gipfel(gebiet_, QStringLiteral("Zweiter"), 2);
    const int w1 = k.weg(g1, QStringLiteral("W1"), 8);
    const int w2 = k.weg(g2, QStringLiteral("W2"), 12);
    // Three ascents on the same day: two on the first route and one on the second, so the summit
    // counts differ after b moves.
    const int b = k.begehung(w1, QDate(2022, 7, 3));
    const int b2 = k.begehung(w1, QDate(2022, 7, 3));
    const int b3 = k.begehung(w2, QDate(2022, 7, 3));
    // Moving b gives the second summit two ascents (b and b3) and leaves one (b2) on the first, as
    // the counts below expect.
    wk::begehungen::pcdBegehungZuWeg(b, w2);
    EXPECT_EQ(k.zahl(QStringLiteral("select weg_id from begehungen where id=:B"), {{"B", b}}), w2);
    // The rope team's grade follows the route; the summits are counted anew.
    EXPECT_EQ(k.zahl(QStringLiteral("select grdxbeg from seilschaft where begehung_id=:B"), {{"B", b}}), 12);
    EXPECT_EQ(k.zahl(QStringLiteral("select c_v from count_gipfelbest where gipfel_id=:G and person_id=:P"), {{"G", g2}, {"P", ich}}), 2);
    EXPECT_EQ(k.zahl(QStringLiteral("select c_v from count_gipfelbest where gipfel_id=:G and person_id=:P"), {{"G", g1}, {"P", ich}}), 1);

    // Within the day: the last before the first.
    ASSERT_TRUE(wk::begehungen::fctKalenderBegehungVor(b3, b));
    QList<int> reihe;
    // The date is compared as a literal in day.month.year form, and posnr gives the order within
    // the day.
    for (const QVariantMap& z : dm().fctSQLZeilen(QStringLiteral("select id from begehungen where datum='03.07.2022' order by posnr")))
        reihe << z.value(QStringLiteral("ID")).toInt();
    // b3 now stands before b, and b2 stays behind b.
    EXPECT_EQ(reihe, (QList<int>{b3, b, b2}));
    // Another day is not a place for it.
    const int anderer = k.begehung(w1, QDate(2022, 7, 4));
    EXPECT_FALSE(wk::begehungen::fctKalenderBegehungVor(anderer, b));
}

} // namespace

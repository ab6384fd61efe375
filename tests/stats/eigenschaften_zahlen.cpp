// The properties window's figures on a small hand-made log: each expected
// line (value, label) worked out by hand, percentages included.
#include "Katalog.h"
#include "TestDm.h"

#include "domain/start/Startschritte.h"
#include "stats/Eigenschaften.h"
#include "stats/ui/FormEigenschaft.h"

#include <QTabWidget>
#include <QTreeWidget>

using wk::test::Katalog;
using namespace wk::stats;

namespace wk::stats {
// Lets gtest print a statistics line as "[value | text]" when a list comparison fails.
void PrintTo(const Eigenschaftszeile& z, std::ostream* os) { *os << '[' << z.wert.toStdString() << " | " << z.text.toStdString() << ']'; }
} // namespace wk::stats

namespace {

using Z = Eigenschaftszeile;

// Builds its own small place tree in place of all regions: one region with two areas, five summits
// in Rathen, four routes and three ascents in 2024, one comment and one tag row, so each expected
// figure can be counted by hand.
class EigenschaftenZahlen : public wk::test::DmTest {
protected:
    Katalog k;
    int region = 0, gebiet = 0, w1 = 0;
    void SetUp() override
    {
        DmTest::SetUp();
        k.ich();
        // pcdTag68Sicherstellen runs before the vtag insert at the end of SetUp, which refers to
        // tag 68.
        wk::start::pcdTag68Sicherstellen();
        // Every region is deleted first, so region and year figures count only the places created
        // here.
        k.sql(QStringLiteral("delete from regionen"));   // only these places
        region = k.region(QStringLiteral("Sächsische Schweiz"), QStringLiteral("SSZ"));
        gebiet = k.gebiet(region, QStringLiteral("Rathen"));
        k.gebiet(region, QStringLiteral("Bielatal"));
        const int s1 = k.gipfel(gebiet, QStringLiteral("Eins"));
        const int s2 = k.gipfel(gebiet, QStringLiteral("Zwei"));
        const int s3 = k.gipfel(gebiet, QStringLiteral("Drei"));
        const int s4 = k.gipfel(gebiet, QStringLiteral("Gesperrt"));
        k.sql(QStringLiteral("update gipfel set status = 3 where id = :ID"), {{"ID", s4}});
        k.gipfel(gebiet, QStringLiteral("Massiv"), 0, 0, 5);
        w1 = k.weg(s1, QStringLiteral("Weg Eins"), 5);
        const int w2 = k.weg(s2, QStringLiteral("Weg Zwei"), 7);
        const int w3 = k.weg(s3, QStringLiteral("Alpinweg"), 6, 0, 10);
        k.weg(s3, QStringLiteral("Steig"), 0, 0, 30);
        // Two ascents on 1 May 2024 (a lead on w1, a second on w2) and an attempt on w3 in June;
        // the expected year and month lines below depend on exactly these three.
        k.begehung(w1, QDate(2024, 5, 1), {{k.ich(), Katalog::Vorstieg}});
        k.begehung(w2, QDate(2024, 5, 1), {{k.ich(), Katalog::Nachstieg}});
        k.begehung(w3, QDate(2024, 6, 2), {{k.ich(), Katalog::Versuch}});
        // This comment on w1 is the one counted under "Kommentare" in the area lines, and it is
        // one of the three counted in KommentarUndWeg.
        k.kommentar(7, w1, 2, QStringLiteral("gut"));
        k.sql(QStringLiteral("insert into vtag (id, ziel_typ, ziel_id, nutzer_id, tag_id) values (gen_id(gen_vtag_id, 1), 7, :W, :N, 68)"),
              {{"W", w1}, {"N", k.ichNutzer()}});
    }
    // Builds a node of the given type and id, with jahr 0 unless given, and the caption "Knoten",
    // which reappears as the first database row's value.
    Eigenschaften von(int typ, int id, int jahr = 0)
    {
        EigenschaftsKnoten n;
        n.typ = typ;
        n.id = id;
        n.jahr = jahr;
        n.text = QStringLiteral("Knoten");
        return fctEigenschaften(n, k.ichNutzer(), k.ich());
    }
};

TEST_F(EigenschaftenZahlen, Prozente)
{
    // One decimal with a comma, or two with true: 2/3 is 66.666…, shown as "66,7" or "66,67"; a
    // zero total gives an empty string instead of a division.
    EXPECT_EQ(prozent(2, 3), QStringLiteral("66,7"));
    EXPECT_EQ(prozent(1, 4), QStringLiteral("25,0"));
    EXPECT_EQ(prozent(2, 3, true), QStringLiteral("66,67"));
    EXPECT_EQ(prozent(5, 0), QString());
}

TEST_F(EigenschaftenZahlen, RegionGebietJahrMonat)
{
    const QList<Z> regionZeilen = {
        {"2", ""}, {"4", ""}, {"2", "bestiegen (66,7%)"}, {"1", "vorgestiegen (33,3%)"}, {"1", ""},   // type 5
        {"2", ""}, {"1", "alpin"}, {"1", ""}, {"2", "Klettertage"},
        {"", "------------"}, {"", "Markierungen"}, {"1", "Neuer Weg"}};
    const Eigenschaften r = von(3, region);
    EXPECT_EQ(r.statistik, regionZeilen);
    EXPECT_TRUE(r.grafik);
    EXPECT_EQ(r.datenbank.first(), (Z{"Gebiet", "Knoten"}));

    const QList<Z> gebietZeilen = {
        {"4", ""}, {"2", "bestiegen (50,0%)"}, {"1", "vorgestiegen (25,0%)"}, {"1", ""},
        {"1", "Alpine Routen"}, {"2", "Kletterwege"},
        {"2", "gestiegen"}, {"1", "vorgestiegen"}, {"1", "nur nachgestiegen"}, {"1", "Klettersteig"},
        {"1", "gesamt"}, {"1", "an Wegen"}, {"1", "Weg nie selbst vorgestiegen"},
        {"1", "Kommentare"}, {"2", "Klettertage"}, {"2", "Begehungen"}, {"1", "Vorstiege"},
        {"", "------------"}, {"", "Markierungen"}, {"1", "Neuer Weg"}};
    EXPECT_EQ(von(4, gebiet).statistik, gebietZeilen);

    // In the year 2024 the June attempt is left out: 2 ascents, 1 lead, 1 climbing day; the led w1
    // is listed under V and the followed w2 under VIIa, and the new share 2/2 is shown with two
    // decimals, "100,00%".
    const QList<Z> jahrZeilen = {
        {"1", "Klettertage"}, {"2", "Begehungen"}, {"1", "Vorstiege"}, {"2", "verschiedene Wege"},
        {"2", "verschiedene Wege (Sächsische Schweiz)"}, {"2", "neu (Sächsische Schweiz) (100,00%)"},
        {"2", "gesamt"}, {"2", "Sächsische Schweiz"}, {"2", "neu (Sächsische Schweiz)"},
        {"", "Wege nach Grad"}, {"V", "1     ||"}, {"VIIa", "1     ||"},
        {"", "Vorstiege nach Grad"}, {"V", "1     ||"},
        {"", "Nachstiege nach Grad"}, {"VIIa", "1     ||"}};
    EXPECT_EQ(von(102, 2024).statistik, jahrZeilen);

    // June: only the attempt - the three counts stay, as 0.
    const QList<Z> juni = {{"0", "Klettertage"}, {"0", "Begehungen"}, {"0", "Vorstiege"}, {"0", "neu (Sächsische Schweiz)"},
                           {"", "Wege nach Grad"}};
    // June 2024 holds only the attempt, so the counts show 0 rather than being dropped.
    EXPECT_EQ(von(103, 6, 2024).statistik, juni);
}

TEST_F(EigenschaftenZahlen, KommentarUndWeg)
{
    k.sql(QStringLiteral("insert into autoren (id, nic, quelle) values (802, 'Kletterfex', 6)"));
    const int c1 = k.kommentar(7, w1, 2, QStringLiteral("eins"));
    k.kommentar(7, w1, 1, QStringLiteral("zwei"));
    // The update also reaches the comment from SetUp, so all three comments on w1 carry author 802
    // and the count reads 3.
    k.sql(QStringLiteral("update kommentare set autor = 802 where ziel_id = :W"), {{"W", w1}});
    EigenschaftsKnoten n{40, c1, QStringLiteral("** Kletterfex"), 0, QStringLiteral("Eins"), QStringLiteral("Weg Eins V")};
    const Eigenschaften e = fctEigenschaften(n, k.ichNutzer(), k.ich());
    EXPECT_EQ(e.statistik, (QList<Z>{{"", "Eins Weg Eins V"}, {"", "Kletterfex"}, {"3", "Kommentare"}}));
    EXPECT_EQ(e.datenbank.value(1), (Z{"Ziel ID", QString::number(w1)}));
    const Eigenschaften w = von(7, w1);
    // A route node yields no statistics lines, only database rows, the fourth of which is the
    // route's ID.
    EXPECT_TRUE(w.statistik.isEmpty());
    EXPECT_EQ(w.datenbank.value(3), (Z{"ID", QString::number(w1)}));
}

TEST_F(EigenschaftenZahlen, RegionOhneGipfelOhneGrafikUndFenster)
{
    const int leer = k.region(QStringLiteral("Leer"), QStringLiteral("LER"));
    const Eigenschaften e = von(3, leer);
    // An empty region has no climbed share to divide, so no line may carry a percent sign, and no
    // chart is offered.
    for (const Z& z : e.statistik) EXPECT_FALSE(z.text.contains(QLatin1Char('%'))) << z.text.toStdString();
    EXPECT_FALSE(e.grafik);

    TForm_Eigenschaft w;
    w.fuellen(QStringLiteral("Leer"), e, nullptr, k.ich());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Leer"));
    EXPECT_EQ(w.Reiter->count(), 2);
    const Eigenschaften r = von(3, region);
    // Filling the same window again must replace the earlier rows: the list's item count equals
    // the new statistik size, and column 2 holds the line's text.
    w.fuellen(QStringLiteral("Sächsische Schweiz"), r, nullptr, k.ich());
    EXPECT_EQ(w.ListeStatistik->topLevelItemCount(), r.statistik.size());
    EXPECT_EQ(w.ListeStatistik->topLevelItem(2)->text(2), QStringLiteral("bestiegen (66,7%)"));
    EXPECT_EQ(w.ListeDatenbank->topLevelItem(0)->text(1), QStringLiteral("Knoten"));
}

} // namespace

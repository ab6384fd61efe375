// Index statistics follow the data: the data care recomputes them when the
// big tables have grown far beyond the size they were computed for.
#include "TestDm.h"

#include "db/Indexstatistik.h"

#include <gtest/gtest.h>

namespace {

class Indexstatistik : public wk::test::DmTest {
protected:
    double selektivitaet(const char* index)
    {
        return dm().fctSQLWert(QStringLiteral("select rdb$statistics from rdb$indices where rdb$index_name=:N"),
                               QStringLiteral("RDB$STATISTICS"), {{"N", QString::fromLatin1(index)}})
            .toDouble();
    }
};

TEST_F(Indexstatistik, GrowthMakesThemStaleAndTheDataCareRecomputesThem)
{
    auto& v = dm().verbindung();
    EXPECT_FALSE(wk::db::fctIndexStatistikVeraltet(v));   // the template's are current

    // A long log of one person on a route of the sample catalogue.
    const int weg = int(dm().fctSQLZahl(QStringLiteral("select min(id) from wege")));
    ASSERT_GT(weg, 0);
    dm().fctSQLAusfuehren(QStringLiteral("insert into personen (name) values ('Statistik')"));
    const int person = int(dm().fctSQLZahl(QStringLiteral("select max(id) from personen")));
    wk::db::FbAbfrage qb(v), qs(v);
    qb.setSql(QStringLiteral("insert into begehungen (id, weg_id, datum, du, x) values (:ID, :W, :D, 'F', 'F')"));
    qs.setSql(QStringLiteral("insert into seilschaft (begehung_id, person_id, v, versuch) values (:B, :P, 'F', 'T')"));
    for (int i = 0; i < 1500; ++i) {
        const qint64 id = v.generator(QStringLiteral("GEN_BEGEHUNGEN_ID"));
        qb.param(QStringLiteral("ID"), id);
        qb.param(QStringLiteral("W"), weg);
        qb.param(QStringLiteral("D"), QDate(2000, 1, 1).addDays(i));
        qb.ausfuehren();
        qs.param(QStringLiteral("B"), id);
        qs.param(QStringLiteral("P"), person);
        qs.ausfuehren();
    }
    dm().commitRetaining();
    EXPECT_TRUE(wk::db::fctIndexStatistikVeraltet(v));
    EXPECT_EQ(selektivitaet("IX_BEGEHUNGEN_DATUM"), 0.0);

    dm().pcdDatenpflege();
    EXPECT_FALSE(wk::db::fctIndexStatistikVeraltet(v));
    EXPECT_GT(selektivitaet("IX_BEGEHUNGEN_DATUM"), 0.0);
    EXPECT_LT(selektivitaet("IX_BEGEHUNGEN_DATUM"), 0.001);
}

// Keys drawn and their rows deleted again: one recompute, not one per start.
TEST_F(Indexstatistik, DeletedRowsDoNotRecomputeAtEveryStart)
{
    auto& v = dm().verbindung();
    v.generator(QStringLiteral("GEN_SEILSCHAFT_ID"), 5000);
    EXPECT_TRUE(wk::db::fctIndexStatistikVeraltet(v));
    EXPECT_GT(wk::db::pcdIndexStatistikNeu(), 10);
    EXPECT_FALSE(wk::db::fctIndexStatistikVeraltet(v));
    v.generator(QStringLiteral("GEN_SEILSCHAFT_ID"), 2000);
    EXPECT_TRUE(wk::db::fctIndexStatistikVeraltet(v));
}

} // namespace

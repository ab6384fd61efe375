/*
 * Tests the Firebird layer directly, below the data module. It covers FbAbfrage with named
 * parameters and typed readers, errors carried by DbFehler, retaining commit and rollback,
 * generators, executable blocks and the script splitter skriptZerlegen. FbTest creates the table
 * T_PROBE with one column per tested type, so each test starts with that table inside a live
 * transaction.
 */
#include "TestDb.h"

#include "db/Fb.h"

using namespace wk::db;

namespace {

class FbTest : public wk::test::DbTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first because it opens the connection that db() returns.
        DbTest::SetUp();
        db().ausfuehren(QStringLiteral(
            "CREATE TABLE T_PROBE (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40), "
            "D DATE, TS TIMESTAMP, F DOUBLE PRECISION, N NUMERIC(9,2), M BLOB SUB_TYPE TEXT, K CHAR(3))"));
        // The table is committed before it is used; the retaining form keeps the transaction open
        // for the test.
        db().commitRetaining();
    }
};

// Writes one row with every column type by name and reads it back. Parameter names ignore case,
// since :name is bound as NAME and ID is read as id. The row includes a leap day, a timestamp to
// the second, a long text blob and a padded CHAR.
TEST_F(FbTest, NamedParametersRoundTripEveryType)
{
    FbAbfrage ins(db());
    ins.setSql(QStringLiteral("insert into t_probe (id, name, d, ts, f, n, m, k) "
                              "values (:ID, :name, :D, :TS, :F, :N, :M, :K)"));
    // 70001 characters, more than a VARCHAR can hold, ending in a non-ASCII character to check the
    // encoding at the very end.
    const QString langerText = QString(70000, QLatin1Char('x')) + QStringLiteral("ß");
    ins.param("ID", 1);
    ins.param("NAME", QStringLiteral("Großer Zschirnstein äöüÄÖÜ"));
    ins.param("D", QDate(2024, 2, 29));
    ins.param("TS", QDateTime(QDate(2024, 3, 1), QTime(13, 14, 15)));
    ins.param("F", 12.5);
    ins.param("N", 3.25);
    ins.param("M", langerText);
    ins.param("K", QStringLiteral("T"));
    EXPECT_EQ(ins.ausfuehren(), 1);

    FbAbfrage q(db());
    q.setSql(QStringLiteral("select * from t_probe where name = :NAME"));
    q.param("name", QStringLiteral("Großer Zschirnstein äöüÄÖÜ"));
    q.oeffnen();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.ganz("id"), 1);
    EXPECT_EQ(q.text("NAME"), QStringLiteral("Großer Zschirnstein äöüÄÖÜ"));
    EXPECT_EQ(q.datum("D"), QDate(2024, 2, 29));
    // text() formats a date column as dd.MM.yyyy.
    EXPECT_EQ(q.text("D"), QStringLiteral("29.02.2024"));
    EXPECT_EQ(q.wert("TS").toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(13, 14, 15)));
    EXPECT_DOUBLE_EQ(q.gleitzahl("F"), 12.5);
    EXPECT_DOUBLE_EQ(q.gleitzahl("N"), 3.25);
    EXPECT_EQ(q.text("M"), langerText);
    EXPECT_EQ(q.text("K"), QStringLiteral("T"));   // CHAR padding removed
    // weiter answers false after the last row and leaves eof true.
    EXPECT_FALSE(q.weiter());
    EXPECT_TRUE(q.eof());
}

// A null QVariant binds as NULL, and quotes, semicolons and comment marks in a bound value are
// stored verbatim. Reading a NULL number with zahl gives 0.
TEST_F(FbTest, NullsAndQuotesInParameters)
{
    FbAbfrage ins(db());
    ins.setSql(QStringLiteral("insert into t_probe (id, name, d) values (:ID, :NAME, :D)"));
    ins.param("ID", 2);
    ins.param("NAME", QStringLiteral("O'Brien; drop table t_probe --"));
    ins.param("D", QVariant());
    ins.ausfuehren();
    FbAbfrage q(db());
    q.setSql(QStringLiteral("select name, d, f from t_probe where id = :ID and name = :NAME"));
    q.param("ID", 2);
    q.param("NAME", QStringLiteral("O'Brien; drop table t_probe --"));
    q.oeffnen();
    ASSERT_FALSE(q.eof());
    EXPECT_TRUE(q.istNull("D"));
    EXPECT_EQ(q.zahl("F"), 0);
    EXPECT_EQ(q.text("NAME"), QStringLiteral("O'Brien; drop table t_probe --"));
}

TEST_F(FbTest, ColonsInsideLiteralsAndCommentsAreNoParameters)
{
    FbAbfrage q(db());
    q.setSql(QStringLiteral("select ':X' as a, \":Y\" from rdb$database -- :Z\n where 1 = :EINS"));
    // Only :EINS is a parameter. Colons inside a string literal, a quoted identifier or a line
    // comment are skipped.
    EXPECT_EQ(q.paramNamen(), QStringList{QStringLiteral("EINS")});
}

// The error text carries the server message naming the table in upper case, and the same
// connection still answers a new query afterwards.
TEST_F(FbTest, ErrorCarriesFirebirdTextAndConnectionStaysUsable)
{
    FbAbfrage q(db());
    q.setSql(QStringLiteral("select * from gibt_es_nicht"));
    try {
        q.oeffnen();
        FAIL() << "no error";
    } catch (const DbFehler& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("GIBT_ES_NICHT"))) << e.text().toStdString();
    }
    EXPECT_EQ(wert(QStringLiteral("select 41 + 1 from rdb$database")).toInt(), 42);
}

// Retaining commit and rollback end work without ending the transaction: row 10 stays, row 11 is
// discarded, and the count is 1.
TEST_F(FbTest, CommitAndRollbackRetainingKeepTransaction)
{
    db().ausfuehren(QStringLiteral("insert into t_probe (id) values (10)"));
    db().commitRetaining();
    db().ausfuehren(QStringLiteral("insert into t_probe (id) values (11)"));
    db().rollbackRetaining();
    EXPECT_TRUE(db().transaktionAktiv());
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from t_probe")), 1);
}

TEST_F(FbTest, GeneratorAndExecutableBlock)
{
    db().ausfuehren(QStringLiteral("create generator gen_probe"));
    db().commitRetaining();
    // Without a step the generator advances by one; a step of 0 only reads the current value.
    EXPECT_EQ(db().generator(QStringLiteral("GEN_PROBE")), 1);
    EXPECT_EQ(db().generator(QStringLiteral("GEN_PROBE")), 2);
    EXPECT_EQ(db().generator(QStringLiteral("GEN_PROBE"), 0), 2);
    // A generator name with extra SQL is rejected with DbFehler.
    EXPECT_THROW(db().generator(QStringLiteral("GEN_PROBE; drop")), DbFehler);

    FbAbfrage q(db());
    // Parameter scanning is off, so :x reaches the server as the block's local variable instead of
    // being taken as a bound parameter.
    q.setParamCheck(false);
    q.setSql(QStringLiteral("execute block returns (r integer) as declare x integer = 5; begin r = :x * 2; suspend; end"));
    q.oeffnen();
    EXPECT_EQ(q.ganz("R"), 10);
}

// The script splits on the current terminator but ignores semicolons inside comments and string
// literals. SET TERM lines switch the terminator and are not returned, and each statement comes
// back without its terminator, giving 4 statements here.
TEST(SkriptZerlegen, SetTermCommentsAndQuotes)
{
    const QString skript = QStringLiteral(
        "-- Kopf; mit Semikolon\n"
        "create table a (x varchar(10) default 'a;b');\n"
        "/* Block; */ insert into a values ('x');\n"
        "SET TERM ^ ;\n"
        "create procedure p as begin insert into a values ('y'); end^\n"
        "SET TERM ; ^\n"
        "commit;\n");
    const QStringList s = wk::db::skriptZerlegen(skript);
    ASSERT_EQ(s.size(), 4);
    EXPECT_EQ(s[0], QStringLiteral("create table a (x varchar(10) default 'a;b')"));
    EXPECT_EQ(s[1], QStringLiteral("insert into a values ('x')"));
    EXPECT_TRUE(s[2].startsWith(QStringLiteral("create procedure p")));
    EXPECT_TRUE(s[2].endsWith(QStringLiteral("end")));
    EXPECT_EQ(s[3], QStringLiteral("commit"));
}

} // namespace

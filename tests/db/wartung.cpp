// Which statements the script window refuses: those that act outside its one
// unit of work. Words inside literals, quoted names and comments do not count.
#include "db/Wartung.h"

#include <gtest/gtest.h>

namespace {

using wk::db::wartung::anweisungVerweigert;
using wk::db::wartung::anweisungenZerlegen;

// Checks both directions: each refused statement must yield a non-empty reason text and each
// allowed one an empty string, and the statement is streamed into the assertion message so a
// failure names it.
TEST(Skriptpruefung, VerweigertWasAusserhalbDerTransaktionWirkt)
{
    // Covers transaction control with and without WORK, RETAIN or a semicolon, savepoints, an
    // autonomous transaction inside an execute block, statements on a whole database or
    // connection, and each way of moving a generator (gen_id in any case and spacing, next value
    // for, set generator, alter sequence).
    const char* const verweigert[] = {
        "commit",
        "COMMIT WORK;",
        "rollback retain",
        "savepoint s1",
        "release savepoint s1",
        "set transaction read committed",
        "execute block as begin in autonomous transaction do delete from wege; end",
        "drop database",
        "create database '/tmp/x.fdb'",
        "select gen_id(gen_wege_id, 1) from rdb$database",
        "select GEN_ID (gen_wege_id,5) from rdb$database",
        "insert into wege (id) values (next value for gen_wege_id)",
        "set generator gen_wege_id to 5",
        "alter sequence gen_wege_id restart with 1",
        "connect 'andere.fdb'",
    };
    for (const char* s : verweigert) EXPECT_FALSE(anweisungVerweigert(QString::fromUtf8(s)).isEmpty()) << s;

    // The refused words appear here only inside a string literal, a double-quoted name, a line
    // comment or a block comment; plain create table and alter table stay allowed.
    const char* const erlaubt[] = {
        "select * from wege where weg = 'commit'",
        "update wege set weg = 'drop database' where id = 1",
        "insert into personen (name) values ('gen_id(x, 1)')",
        "select \"COMMIT\" from rdb$database",
        "-- commit\nselect 1 from rdb$database",
        "/* rollback */ delete from wege where id = 0",
        "create table skript_test (id integer)",
        "alter table wege add neu integer",
    };
    for (const char* s : erlaubt) EXPECT_EQ(anweisungVerweigert(QString::fromUtf8(s)), QString()) << s;
}

// The expected pieces show that a line break inside a statement becomes a space, each piece keeps
// its own semicolon, an empty statement between two semicolons survives as a lone ";", a last
// piece without a semicolon is kept, and input of only whitespace gives an empty list.
TEST(Skriptpruefung, ZerlegtAnSemikolonUndZaehltLeereStueckeMit)
{
    EXPECT_EQ(anweisungenZerlegen(QStringLiteral("select 1\nfrom x; ; update y set a=1")),
              (QStringList{QStringLiteral("select 1 from x;"), QStringLiteral(";"), QStringLiteral("update y set a=1")}));
    EXPECT_EQ(anweisungenZerlegen(QStringLiteral("select 1 from x")), QStringList{QStringLiteral("select 1 from x")});
    EXPECT_TRUE(anweisungenZerlegen(QStringLiteral("  \n\r  ")).isEmpty());
}

} // namespace

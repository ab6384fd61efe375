// Persons: the display-name rules, the lookups by name, text and nickname,
// creating a person, rope-team and first-ascent lines.
#include "lookup_fixture.h"

using namespace wk::db;

namespace {

// One row of the name table: the three raw inputs (first name, family name, nickname) and the text
// each display rule is expected to make from them.
struct NamensFall {
    const char* vorname;
    const char* name;
    const char* spitz;
    const char* regel1;
    const char* regel2;
    const char* seilMit;     // rule 3 with nicknames
    const char* seilOhne;    // rule 3 without
};

// The rows cover trimming (row two), every mix of missing parts and a fully empty row. For
// example, "", "Berg", " Gams " gives rule 1 "Gams (Berg)". Rule 2 keeps the comma and blank after
// "Berg" even with no first name, so appending " (Gams)" leaves two blanks: "Berg,  (Gams)".
const NamensFall NamensFaelle[] = {
    {"Anna", "Berg", "", "Anna Berg", "Berg, Anna", "Anna Berg", "Anna Berg"},
    {" Anna ", " Berg ", " ", "Anna Berg", "Berg, Anna", "Anna Berg", "Anna Berg"},
    {"Anna", "Berg", "Gams", "Gams (Anna Berg)", "Berg, Anna (Gams)", "Gams (Anna Berg)", "Gams"},
    {"", "", "Gams", "Gams", "Gams", "Gams", "Gams"},
    {"", "Berg", "", "Berg", "Berg, ", "Berg", "Berg"},
    {"Anna", "", "", "Anna", "Anna", "Anna", "Anna"},
    {"", "Berg", " Gams ", "Gams (Berg)", "Berg,  (Gams)", "Gams (Berg)", "Gams"},
    {"Anna", "", "Gams", "Gams (Anna)", "Anna (Gams)", "Gams (Anna)", "Gams"},
    {"", "", "", "", "", "", ""},
    {"Jürgen", "Müßig", "", "Jürgen Müßig", "Müßig, Jürgen", "Jürgen Müßig", "Jürgen Müßig"},
};

// Checks the pure text functions, without a database, against every row of NamensFaelle.
TEST(LookupNamensRegeln, DisplayNames)
{
    for (const NamensFall& f : NamensFaelle) {
        const QString v = QString::fromUtf8(f.vorname), n = QString::fromUtf8(f.name), s = QString::fromUtf8(f.spitz);
        // The trace joins the raw inputs with "|" so that a failing row can be told apart, even
        // when its expected texts are empty.
        SCOPED_TRACE(std::string(f.vorname) + "|" + f.name + "|" + f.spitz);
        EXPECT_EQ(personNameText(v, n, s), QString::fromUtf8(f.regel1));
        EXPECT_EQ(personNameNachnameText(v, n, s), QString::fromUtf8(f.regel2));
        EXPECT_EQ(seilschaftMitgliedText(v, n, s, true), QString::fromUtf8(f.seilMit));
        EXPECT_EQ(seilschaftMitgliedText(v, n, s, false), QString::fromUtf8(f.seilOhne));
    }
}

// Each case gives the date, the exactness flag, the free date text and the expected result. "F"
// gives the full date. Under "T", 31 December gives the year alone, the 1st gives month and year,
// and both are prefixed by the trimmed date text. A mid-month day under "T" yields only the date
// text. An invalid date yields an empty text even under "F".
TEST(LookupNamensRegeln, FirstAscentDates)
{
    struct Fall {
        QDate datum;
        const char* du;
        const char* duText;
        const char* text;
    };
    // Trace of row five: 1 March 1906, "T", "Anfang" gives "Anfang" + " " + "März" + " " + "1906".
    const Fall faelle[] = {
        {QDate(1906, 5, 17), "F", "Herbst", "17.05.1906"},
        {QDate(1906, 12, 31), "T", "", "1906"},
        {QDate(1906, 12, 31), "T", " Herbst ", "Herbst 1906"},
        {QDate(1906, 3, 1), "T", "", "März 1906"},
        {QDate(1906, 3, 1), "T", "Anfang", "Anfang März 1906"},
        {QDate(1906, 3, 1), "", "", "März 1906"},   // a missing flag is not "F"
        {QDate(1906, 3, 5), "T", "um", "um"},
        {QDate(), "F", "", ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(erstbegehungDatumText(f.datum, QString::fromUtf8(f.du), QString::fromUtf8(f.duText)), QString::fromUtf8(f.text));
    }
}

// Runs the database lookups on the shared lookup fixture.
class PersonenTest : public wk::test::LookupTest {};

// Creates each name table row through fctPersonAnlegen and reads it back by id, so the database
// names must match the pure rules 1 and 2.
TEST_F(PersonenTest, DisplayNamesFromTheDatabase)
{
    for (const NamensFall& f : NamensFaelle) {
        const int id = fctPersonAnlegen(QString::fromUtf8(f.vorname), QString::fromUtf8(f.name), QString::fromUtf8(f.spitz));
        SCOPED_TRACE(f.regel1);
        // Only the all-empty row has an empty rule 1 text. Creating it must answer 0 rather than
        // store an empty person.
        if (QString::fromUtf8(f.regel1).isEmpty()) {
            EXPECT_EQ(id, 0);   // nothing to make a person of
            continue;
        }
        // ASSERT stops the row here, so the name lookups are never run on id 0.
        ASSERT_GT(id, 0);
        EXPECT_EQ(fctPersonName(id), QString::fromUtf8(f.regel1));
        EXPECT_EQ(fctPersonNameNachname(id), QString::fromUtf8(f.regel2));
    }
}

// Reads the stored row directly: the first name is trimmed, a missing family name is stored as
// NULL, and the nickname keeps its quote and semicolon unchanged. X is expected to default to "F".
TEST_F(PersonenTest, CreatedPersonKeepsEmptyPartsNull)
{
    const int id = fctPersonAnlegen(QStringLiteral("  Anna "), QString(), QStringLiteral("O'Gams; x"));
    ASSERT_GT(id, 0);
    const auto z = dm().fctSQLZeilen(QStringLiteral("select * from personen where id=:ID"), {{"ID", id}});
    ASSERT_EQ(z.size(), 1);
    EXPECT_EQ(z[0].value("VORNAME").toString(), QStringLiteral("Anna"));
    EXPECT_TRUE(z[0].value("NAME").isNull());
    EXPECT_EQ(z[0].value("SPITZNAME").toString(), QStringLiteral("O'Gams; x"));
    EXPECT_EQ(z[0].value("X").toString(), QStringLiteral("F"));
}

// Five persons cover a two-word first name, umlauts and ß, an apostrophe, a nickname only and a
// family name only.
TEST_F(PersonenTest, FindingPersons)
{
    const int hp = person(QStringLiteral("Hans Peter"), QStringLiteral("Meier"));
    const int jm = person(QStringLiteral("Jürgen"), QStringLiteral("Müßig"));
    const int ob = person(QStringLiteral("Seán"), QStringLiteral("O'Brien"));
    const int zw = person(QString(), QString(), QStringLiteral("Zwerg"));
    const int nurName = person(QString(), QStringLiteral("Solo"));

    // fctPersonID takes the family name first, then the first name, and ignores case. ß is not
    // folded to SS: "MÜSSIG" finds nobody, while "MÜßIG" finds Müßig.
    EXPECT_EQ(fctPersonID(QStringLiteral("meier"), QStringLiteral("hans peter")), hp);
    EXPECT_EQ(fctPersonID(QStringLiteral("MÜSSIG"), QStringLiteral("JÜRGEN")), 0);
    EXPECT_EQ(fctPersonID(QStringLiteral("MÜßIG"), QStringLiteral("jürgen")), jm);
    // Called here with the family name first. Blanks around both parts are ignored, and case
    // folding also covers the accented Á.
    EXPECT_EQ(fctPersonIDNachVornameName(QStringLiteral(" o'brien "), QStringLiteral(" SEÁN")), ob);

    struct Fall {
        const char* text;
        int wer;
    };
    // Free text is matched as "first name family name", trimmed and ignoring case. A text with no
    // blank is tried only as a nickname, so neither a family name alone nor a partial name such as
    // "Peter Meier" finds anyone. SQL-looking and empty texts answer 0.
    const Fall faelle[] = {
        {"Hans Peter Meier", hp},
        {"  hans peter meier ", hp},
        {"JÜRGEN MÜßIG", jm},
        {"Seán O'Brien", ob},
        {"zwerg", zw},
        {"Meier", 0},        // no blank: a nickname only
        {"Solo", 0},         // a family name alone is no nickname
        {"Peter Meier", 0},
        {"'; delete from personen; --", 0},
        {"", 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(fctPersonIDNachText(QString::fromUtf8(f.text)), f.wer);
    }
    // Checked after the loop to show that "Solo" exists, so its 0 above comes from the matching
    // rule and not from a missing record.
    EXPECT_GT(nurName, 0);
    // None of the lookups above may have opened a dialog.
    EXPECT_TRUE(dialoge_->eintraege.isEmpty());
}

// kat.nutzer creates a user for the person. The user's name follows rule 1 with the nickname, and
// ids 0, negative or unknown answer 0 or an empty text.
TEST_F(PersonenTest, UserNameAndPerson)
{
    const int p = person(QStringLiteral("Anna"), QStringLiteral("Berg"), QStringLiteral("Gams"));
    const int n = kat.nutzer(p);
    ASSERT_GT(n, 0);
    EXPECT_EQ(fctNutzerPerson(n), p);
    EXPECT_EQ(fctNutzerName(n), QStringLiteral("Gams (Anna Berg)"));
    EXPECT_EQ(fctNutzerPerson(0), 0);
    EXPECT_EQ(fctNutzerPerson(-n), 0);
    EXPECT_EQ(fctNutzerName(n + 1000), QString());
}

TEST_F(PersonenTest, RopeTeamAndFirstAscentLines)
{
    const int r = region(QStringLiteral("Prüfland"));
    const int g = gipfel(gebiet(r, QStringLiteral("Gebiet")), QStringLiteral("Turm"));
    const int w = weg(g, QStringLiteral("Kante"));
    const int anna = person(QStringLiteral("Anna"), QStringLiteral("Berg"), QStringLiteral("Gams"));
    const int bernd = person(QStringLiteral("Bernd"), QStringLiteral("Abele"));
    const int zwerg = person(QString(), QString(), QStringLiteral("Zwerg"));

    const int b = begehung(w, QDate(1906, 3, 1), 1, QStringLiteral("T"), QStringLiteral("Anfang"));
    // Members are added out of position order. Bernd is second and not leading, Anna first and
    // leading, Zwerg third and leading.
    mitglied(b, bernd, 2, false);
    mitglied(b, anna, 1, true);
    mitglied(b, zwerg, 3, true);
    // The database puts the leaders first.
    EXPECT_EQ(fctSeilschaftText(b, true), QStringLiteral("Gams (Anna Berg) und Zwerg, Bernd Abele"));
    // Leaders are joined with "und" and the others follow after a comma. With nicknames, Anna
    // shows as "Gams (Anna Berg)", and without them as "Gams".
    EXPECT_EQ(fctSeilschaftText(b, false), QStringLiteral("Gams und Zwerg, Bernd Abele"));
    // An unknown ascent id gives an empty text.
    EXPECT_EQ(fctSeilschaftText(b + 1000, false), QString());

    // The date text "Anfang März 1906" comes first, then the leaders by full name without
    // nickname, then the others with their first name shortened to "B.". With true, the members
    // who are not leading are left out.
    EXPECT_EQ(fctErstbegehungText(w, false), QStringLiteral("Anfang März 1906 Anna Berg und Zwerg, B. Abele"));
    EXPECT_EQ(fctErstbegehungText(w, true), QStringLiteral("Anfang März 1906 Anna Berg und Zwerg"));
    // Switching the flag to 'F' turns the same date into the full "01.03.1906".
    kat.sql(QStringLiteral("update begehungen set du='F' where id=:B"), {{"B", b}});
    EXPECT_EQ(fctErstbegehungText(w, true), QStringLiteral("01.03.1906 Anna Berg und Zwerg"));
    // A route without any ascent gives an empty first-ascent line.
    EXPECT_EQ(fctErstbegehungText(weg(g, QStringLiteral("Ohne Erstbegehung")), false), QString());
}

} // namespace

// The tables behind the import of other sites' logbooks: grades between the
// scales, the sites' words for how an ascent went, their dates and countries.
#include "import/fremd/Begehungsweise.h"
#include "import/fremd/Einstufungen.h"
#include "import/fremd/Logbuecher.h"

#include <gtest/gtest.h>

using namespace wk::import::fremd;

namespace {
// Converts UTF-8 literals such as "2nd β" to QString.
QString u(const char* s) { return QString::fromUtf8(s); }
}

TEST(LogbuchTabellen, GradeWerdenErkanntUndUmgerechnet)
{
    // One grade case: the text and whether the site calls it a boulder, then the scale to
    // recognize and the Saxon value (0 when there is none), then a target scale and the converted
    // text (empty when there is no conversion).
    struct Fall {
        const char* grad;
        bool boulder;
        Skala skala;
        int saechsisch;        // GRDX
        Skala nach;
        const char* umgerechnet;
    };
    // Among the cases: the "f" prefix in "f6a+" still reads as French; the "PG13" suffix is
    // ignored; "7A" in capitals is Font while "6a" needs the boulder flag to be Font; an aid grade
    // is Unbekannt and converts to nothing.
    const Fall faelle[] = {
        {"6a", false, Skala::Franzoesisch, 9, Skala::YDS, "5.10a"},
        {"f6a+", false, Skala::Franzoesisch, 9, Skala::UIAA, "VII-"},
        {"7a+", false, Skala::Franzoesisch, 15, Skala::Saechsisch, "IXc"},
        {"5+", false, Skala::Franzoesisch, 8, Skala::YDS, "5.9"},
        {"9b", false, Skala::Franzoesisch, 0, Skala::UIAA, "XI+"},          // harder than the Saxon column
        {"5.10a", false, Skala::YDS, 9, Skala::Franzoesisch, "6a"},
        {"5.10", false, Skala::YDS, 9, Skala::Franzoesisch, "6a+"},          // the middle of 5.10: b
        {"5.11c PG13", false, Skala::YDS, 13, Skala::Britisch, "E4 6a"},
        {"5.7", false, Skala::YDS, 6, Skala::Saechsisch, "VI"},
        {"VII+", false, Skala::UIAA, 11, Skala::Franzoesisch, "6b+"},
        {"VI-", false, Skala::UIAA, 7, Skala::YDS, "5.8"},
        {"VIIb", false, Skala::Saechsisch, 8, Skala::Franzoesisch, "5c"},
        {"HVS 5a", false, Skala::Britisch, 8, Skala::Franzoesisch, "5c"},   // adjective and technical grade
        {"E1 5b", false, Skala::Britisch, 9, Skala::YDS, "5.10b"},
        {"E5", false, Skala::Britisch, 15, Skala::UIAA, "VIII+"},
        {"S 4a", false, Skala::Britisch, 5, Skala::Franzoesisch, "4b"},     // adjective not in the table: the technical grade
        {"7A", false, Skala::Font, 0, Skala::V, "V6"},
        {"6b", true, Skala::Font, 0, Skala::V, "V4"},                       // the site says boulder
        {"V4", false, Skala::V, 0, Skala::Font, "6B"},
        {"V10", true, Skala::V, 0, Skala::Font, "7C+"},
        {"7A", false, Skala::Font, 0, Skala::Franzoesisch, ""},              // boulder grades stay boulder grades
        {"6a", false, Skala::Franzoesisch, 9, Skala::Font, ""},
        {"A2", false, Skala::Unbekannt, 0, Skala::YDS, ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.grad);
        const QString g = u(f.grad);
        // Each case checks three steps in turn: the scale from the text and the boulder flag, the
        // Saxon value from the text with that scale, and the text in the target scale.
        EXPECT_EQ(skalaErkennen(g, f.boulder), f.skala);
        EXPECT_EQ(saechsischAus(g, f.skala), f.saechsisch);
        EXPECT_EQ(umrechnen(g, f.skala, f.nach), u(f.umgerechnet));
    }
    // The names the area's scale is stored under, back and forth.
    for (Skala s : {Skala::Saechsisch, Skala::Franzoesisch, Skala::YDS, Skala::UIAA, Skala::Britisch, Skala::Font, Skala::V})
        EXPECT_EQ(skalaAusName(skalaName(s)), s);
    EXPECT_EQ(skalaAusName(QStringLiteral("franz.")), Skala::Franzoesisch);
}

TEST(LogbuchTabellen, WorteDerSeitenWerdenArtUndStil)
{
    // One case of the sites' words: the words, one per column the site uses; the tries count; then
    // the expected kind, style, attempt flag and leftover unknown words.
    struct Fall {
        std::initializer_list<const char*> woerter;
        const char* versuche;
        const char* art;
        const char* stil;
        bool versuch;
        const char* unbekannt;
    };
    // "Send" gives neither kind nor style. "Attempt", "Hang dog", "Fell/Hung" and "dnf" mark an
    // attempt. With no type, 8a.nu's tries decide: 1 gives af, 4 gives RP. The word "wobbly" is
    // kept as unknown.
    const Fall faelle[] = {
        {{"Red point"}, "", "Vorstieg", "RP", false, ""},
        {{"rp"}, "", "Vorstieg", "RP", false, ""},
        {{"Onsight"}, "", "Vorstieg", "af", false, ""},
        {{"os"}, "", "Vorstieg", "af", false, ""},
        {{"Flash"}, "", "Vorstieg", "af", false, ""},
        {{"fl"}, "", "Vorstieg", "af", false, ""},
        {{"Lead"}, "", "Vorstieg", "", false, ""},
        {{"Second"}, "", "Nachstieg", "", false, ""},
        {{"Top rope"}, "", "TR", "", false, ""},
        {{"Solo"}, "", "solo", "", false, ""},
        {{"Send"}, "", "", "", false, ""},
        {{"Attempt"}, "", "", "", true, ""},
        {{"Hang dog"}, "", "", "", true, ""},
        {{"Lead", "Redpoint"}, "", "Vorstieg", "RP", false, ""},            // Mountain Project: Style, Lead Style
        {{"Follow", ""}, "", "Nachstieg", "", false, ""},
        {{"TR", ""}, "", "TR", "", false, ""},
        {{"Lead", "Fell/Hung"}, "", "Vorstieg", "", true, ""},
        {{"Lead O/S"}, "", "Vorstieg", "af", false, ""},                     // UKClimbing
        {{"2nd \u03B2"}, "", "Nachstieg", "af", false, ""},
        {{"Lead dnf"}, "", "Vorstieg", "", true, ""},
        {{"Redpoint"}, "3", "Vorstieg", "RP", false, ""},                    // 8a.nu: type and tries
        {{""}, "1", "Vorstieg", "af", false, ""},
        {{""}, "4", "Vorstieg", "RP", false, ""},
        {{"Lead wobbly"}, "", "Vorstieg", "", false, "wobbly"},
    };
    for (const Fall& f : faelle) {
        QStringList woerter;
        for (const char* w : f.woerter) woerter << u(w);
        SCOPED_TRACE(woerter.join(QLatin1Char('|')).toStdString());
        const Begehungsweise b = begehungsweiseLesen(woerter, u(f.versuche));
        EXPECT_EQ(b.art, u(f.art));
        EXPECT_EQ(b.stil, u(f.stil));
        EXPECT_EQ(b.versuch, f.versuch);
        EXPECT_EQ(b.unbekannt.join(QLatin1Char(' ')), u(f.unbekannt));
    }
}

TEST(LogbuchTabellen, DatenUndLaenderDerSeiten)
{
    // ISO dates, with or without time, and day/Month/year dates give day.month.year. An unknown
    // day leaves month.year, and an unknown day and month leave the year. A word or an impossible
    // day gives empty, and a bare day number gives its date.
    const std::pair<const char*, const char*> daten[] = {
        {"2023-05-31", "31.05.2023"}, {"2023-05-31T10:00:00Z", "31.05.2023"}, {"31/May/23", "31.05.2023"},
        {"7/Jun/2019", "07.06.2019"}, {"?\?/Apr/23", "04.2023"},              {"?\?/?\?\?/23", "2023"},
        {"gestern", ""},              {"31/Feb/23", ""},                      {"45077", "31.05.2023"},
    };
    for (const auto& [text, erwartet] : daten) EXPECT_EQ(datumLesen(u(text)), u(erwartet)) << text;

    // Names, three-letter and lowercase two-letter codes map to the program's codes, and Wales is
    // GB. A name not in the table comes back unchanged, as Narnia does.
    const std::pair<const char*, const char*> laender[] = {
        {"Germany", "D"}, {"DEU", "D"}, {"de", "D"}, {"United Kingdom", "GB"}, {"Wales", "GB"}, {"USA", "USA"},
        {"United States", "USA"}, {"Czechia", "CZ"}, {"ESP", "E"}, {"Narnia", "Narnia"},
    };
    for (const auto& [text, erwartet] : laender) EXPECT_EQ(landKuerzel(u(text)), u(erwartet)) << text;
}

TEST(LogbuchTabellen, KommaListeMitAnfuehrungszeichen)
{
    QList<int> nummern;
    // The blank second line makes no record, and a quoted line break stays inside its field. So
    // nummern gives each record's first line: 1 and 3.
    const auto saetze = kommaListe(u("a,\"b, c\",\"sagt \"\"hallo\"\"\"\r\n\r\n\"zwei\nZeilen\",x\n"), nummern);
    ASSERT_EQ(saetze.size(), 2);
    EXPECT_EQ(saetze[0], (QStringList{u("a"), u("b, c"), u("sagt \"hallo\"")}));
    EXPECT_EQ(saetze[1], (QStringList{u("zwei\nZeilen"), u("x")}));
    EXPECT_EQ(nummern, (QList<int>{1, 3}));
}

// Grade numbers, their two text forms, the guidebook parser and formatter.
#include "domain/grade/Grade.h"

#include <gtest/gtest.h>
#include <random>

using namespace wk;

namespace {

// One grade number with its Roman and numeric text.
struct GradZeile {
    int n;
    const char* roemisch;
    const char* numerisch;
};

// All 24 grades in order with no gaps, so grade n sits at index n-1.
const GradZeile alleGrade[] = {
    {1, "I", "1"}, {2, "II", "2"}, {3, "III", "3"}, {4, "IV", "4"}, {5, "V", "5"}, {6, "VI", "6"},
    {7, "VIIa", "7a"}, {8, "VIIb", "7b"}, {9, "VIIc", "7c"},
    {10, "VIIIa", "8a"}, {11, "VIIIb", "8b"}, {12, "VIIIc", "8c"},
    {13, "IXa", "9a"}, {14, "IXb", "9b"}, {15, "IXc", "9c"},
    {16, "Xa", "10a"}, {17, "Xb", "10b"}, {18, "Xc", "10c"},
    {19, "XIa", "11a"}, {20, "XIb", "11b"}, {21, "XIc", "11c"},
    {22, "XIIa", "12a"}, {23, "XIIb", "12b"}, {24, "XIIc", "12c"},
};

// Checks any parser result: every number in range, and each text field equal to GradRoemisch of
// its number. Because GradRoemisch(0) is empty, an unread grade must come with empty text.
void erwarteGueltig(const TGRD& g)
{
    EXPECT_GE(g.GrdX, 0);
    EXPECT_LE(g.GrdX, 24);
    EXPECT_GE(g.GrdXOU, 0);
    EXPECT_LE(g.GrdXOU, 24);
    EXPECT_GE(g.GrdXRP, 0);
    EXPECT_LE(g.GrdXRP, 24);
    EXPECT_GE(g.GrdSP, 0);
    EXPECT_LE(g.GrdSP, SprungMax);
    EXPECT_EQ(g.TextX, GradRoemisch(g.GrdX));
    EXPECT_EQ(g.TextOU, GradRoemisch(g.GrdXOU));
    EXPECT_EQ(g.TextRP, GradRoemisch(g.GrdXRP));
}

} // namespace

TEST(GradUmrechnung, JederGradInBeidenTextformen)
{
    for (const auto& z : alleGrade) {
        SCOPED_TRACE(z.roemisch);
        const QString r = QString::fromLatin1(z.roemisch);
        const QString n = QString::fromLatin1(z.numerisch);
        EXPECT_EQ(GradRoemisch(z.n), r);
        EXPECT_EQ(GradNumerisch(z.n), n);
        EXPECT_EQ(GradAusRoemisch(r), z.n);
        EXPECT_EQ(GradAusNumerisch(n), z.n);
        // The Roman parser ignores leading and trailing spaces.
        EXPECT_EQ(GradAusRoemisch(QLatin1String("  ") + r + QLatin1String(" ")), z.n);
        // The two lists do not answer for each other.
        EXPECT_EQ(GradAusRoemisch(n), 0);
        EXPECT_EQ(GradAusNumerisch(r), 0);
        EXPECT_EQ(GradTexteRoemisch().at(z.n - 1), r);

        // Both forms are accepted by the parser in every position.
        for (const QString& t : {r, n}) {
            // Builds "VIIa (VIIa) RP VIIa" and "7a (7a) RP 7a"; TextX is Roman even when the input
            // was numeric.
            const TGRD g = GradZerlegen(t + QLatin1String(" (") + t + QLatin1String(") RP ") + t);
            EXPECT_EQ(g.GrdX, z.n);
            EXPECT_EQ(g.GrdXOU, z.n);
            EXPECT_EQ(g.GrdXRP, z.n);
            EXPECT_EQ(g.TextX, r);
        }
    }
    EXPECT_EQ(GradTexteRoemisch().size(), 24);
}

TEST(GradUmrechnung, AusserhalbDesBereichsLeer)
{
    for (int n : {0, 25, -1, 100, INT_MIN, INT_MAX}) {
        EXPECT_EQ(GradRoemisch(n), QString()) << n;
        EXPECT_EQ(GradNumerisch(n), QString()) << n;
    }
    // Lower case, "VIId", "XIII" and "I I" fail. "7" fails the numeric parser as well, since grade
    // 7 is written "7a".
    for (const char* t : {"", " ", "viia", "VIIA", "vii", "VIId", "XIII", "7", "0", "12d", "7A", "I I"}) {
        EXPECT_EQ(GradAusRoemisch(QString::fromLatin1(t)), 0) << t;
        EXPECT_EQ(GradAusNumerisch(QString::fromLatin1(t)), 0) << t;
    }
}

TEST(GradZerlegen, FuehrerSchreibweisen)
{
    struct Fall {
        const char* text;
        int sp, x, ou, rp;
    };
    // A jump the parser will not take is dropped but the grade is still read ("8/VIIa" gives 0 and
    // 7). After several jump numbers the one nearest the grade counts ("1/2/VIIa" gives 2), and of
    // "VIIa/VIIb" the grade after the slash counts.
    const Fall faelle[] = {
        {"VIIb (VIIc) RP VIIIa!", 0, 8, 9, 10},
        {"2/8a", 2, 10, 0, 0},
        {"2/VIIa", 2, 7, 0, 0},
        {"VIIa/VIIb", 0, 8, 0, 0},
        {"5/VIIa", 5, 7, 0, 0},                // guidebooks print jumps up to 7
        {"8/VIIa", 0, 7, 0, 0},
        {"0/VIIa", 0, 7, 0, 0},
        {"x/VIIa", 0, 7, 0, 0},
        {"3 / VIIa", 3, 7, 0, 0},
        {"1/2/VIIa", 2, 7, 0, 0},
        {"VIIa!", 0, 7, 0, 0},
        {"VIIa*, Rissweg", 0, 7, 0, 0},
        {"VIIa RP VIIIb", 0, 7, 0, 11},
        {"VIIa rp VIIIb", 0, 7, 0, 11},
        {"VIIa RP 7c", 0, 7, 0, 9},            // compact guidebook: numeric redpoint
        {"VIIIa (VIIIb) RP 8c", 0, 10, 11, 12},
        {"(VIIb)", 0, 0, 8, 0},
        {"(VIIb) RP VIIc", 0, 0, 8, 9},
        {"RP IXa", 0, 0, 0, 13},
        {"1/VIIIa", 1, 10, 0, 0},
        {"4/ IXb (IXc) RP Xa!!", 4, 14, 15, 16},
        {"III", 0, 3, 0, 0},
        {"7a", 0, 7, 0, 0},
        {"12c", 0, 24, 0, 0},
        {"XIIc", 0, 24, 0, 0},
        {"  VI  ", 0, 6, 0, 0},
        {"VIIa (VIIb", 0, 7, 0, 0},             // unclosed: no o.U. grade
        {"VIIa (VIIb) (VIIc)", 0, 7, 9, 0},    // the last parenthesis counts
        {"VIIa ( VIIb )", 0, 7, 8, 0},
        {"VIIa Harpune", 0, 7, 0, 0},          // "RP" inside a word: cuts there, grade stays
        {"VIIaRPVIIIa", 0, 7, 0, 10},          // no separator between RP and its grade
        {"VIIa RP  VIIIa", 0, 7, 0, 10},
        {"VIIa RP VIIIa Rissweg", 0, 7, 0, 10}, // a remark after the redpoint grade
        {"2", 2, 0, 0, 0},                     // a bare number is a jump, as the formatter writes it
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        const TGRD g = GradZerlegen(QString::fromUtf8(f.text));
        EXPECT_EQ(g.GrdSP, f.sp);
        EXPECT_EQ(g.GrdX, f.x);
        EXPECT_EQ(g.GrdXOU, f.ou);
        EXPECT_EQ(g.GrdXRP, f.rp);
        erwarteGueltig(g);
    }
}

// Jump, o.U. and RP must come out 0 for every text; the AF grade is checked only for the three
// texts below.
TEST(GradZerlegen, UnlesbaresGibtLeerenGrad)
{
    const char* texte[] = {"", "   ", "(", ")", ")(", "()", "RP", "rp", "R", "/", "//", "/ /", "viia",
                           "VIIa)", "(VIIa", ") VIIa (", "RPRP", "VIId", "-1/", "99999999999999999999/VIIa",
                           "!!!", "***", ",,,", "ÄÖÜß", "\t\n", "VII a", "(((((((", "))))))", "/VIIa/"};
    for (const char* t : texte) {
        SCOPED_TRACE(t);
        const TGRD g = GradZerlegen(QString::fromUtf8(t));
        erwarteGueltig(g);
        EXPECT_EQ(g.GrdXOU, 0);
        EXPECT_EQ(g.GrdXRP, 0);
        EXPECT_EQ(g.GrdSP, 0);
    }
    // The oversized jump number is dropped while VIIa is still read.
    EXPECT_EQ(GradZerlegen(QStringLiteral("99999999999999999999/VIIa")).GrdX, 7);
    EXPECT_EQ(GradZerlegen(QStringLiteral("/VIIa/")).GrdX, 0);
    EXPECT_EQ(GradZerlegen(QStringLiteral("VIIa)")).GrdX, 0);
}

TEST(GradFormatieren, Beispiele)
{
    struct Fall {
        int af, ou, rp;
        const char* skala;
        int sprung;
        const char* text;
    };
    // The scale "KKF" is matched regardless of case but not trimmed, so "Kkf " keeps a Roman RP.
    // Only the RP grade turns numeric, jump 8 is dropped, and 25 or -1 give empty text.
    const Fall faelle[] = {
        {7, 8, 9, "", 0, "VIIa (VIIb) RP VIIc"},
        {7, 0, 9, "KKF", 0, "VIIa RP 7c"},
        {7, 0, 9, "kkf", 0, "VIIa RP 7c"},
        {7, 0, 9, "Kkf ", 0, "VIIa RP VIIc"},
        {7, 8, 9, "KKF", 0, "VIIa (VIIb) RP 7c"},
        {0, 0, 0, "", 2, "2"},
        {10, 0, 0, "", 1, "1/VIIIa"},
        {0, 8, 0, "", 0, "(VIIb)"},
        {0, 0, 9, "", 0, "RP VIIc"},
        {0, 0, 0, "", 0, ""},
        {0, 0, 0, "", 3, "3"},
        {7, 0, 0, "", 5, "5/VIIa"},
        {7, 0, 0, "", 8, "VIIa"},
        {25, -1, 0, "", 0, ""},
        {6, 0, 0, "KKF", 0, "VI"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(GradFormatieren(f.af, f.ou, f.rp, QString::fromLatin1(f.skala), f.sprung), QString::fromLatin1(f.text))
            << f.af << " " << f.ou << " " << f.rp << " " << f.skala << " " << f.sprung;
}

// Whatever the formatter writes, the parser reads back, a bare jump grade too.
TEST(GradFormatieren, RundreiseUeberAlleKombinationen)
{
    // 25³ grade triples × 2 scales × every jump; the all-zero case is skipped because it formats
    // to empty text, which is checked elsewhere.
    for (int af = 0; af <= 24; ++af)
        for (int ou = 0; ou <= 24; ++ou)
            for (int rp = 0; rp <= 24; ++rp)
                for (const char* skala : {"", "KKF"})
                    for (int sp = 0; sp <= SprungMax; ++sp) {
                        if (af == 0 && ou == 0 && rp == 0 && sp == 0)
                            continue;
                        const QString t = GradFormatieren(af, ou, rp, QString::fromLatin1(skala), sp);
                        const TGRD g = GradZerlegen(t);
                        // FAIL ends the test at the first mismatch, instead of reporting many
                        // thousands of them.
                        if (g.GrdX != af || g.GrdXOU != ou || g.GrdXRP != rp || g.GrdSP != sp)
                            FAIL() << qPrintable(t) << " -> " << g.GrdX << "," << g.GrdXOU << "," << g.GrdXRP << "," << g.GrdSP;
                    }
    // A bare number is read back as a jump, not as an AF grade.
    EXPECT_EQ(GradZerlegen(GradFormatieren(0, 0, 0, {}, 2)).GrdSP, 2);
    EXPECT_EQ(GradZerlegen(GradFormatieren(0, 0, 0, {}, 2)).GrdX, 0);
}

// Random texts and every prefix and suffix of real notations: the parser never
// crashes and never leaves the range.
TEST(GradZerlegen, ZufallUndAbgeschnitteneTexte)
{
    // A fixed seed gives the same texts on each run, so any failure can be repeated.
    std::mt19937 zufall(20240611u);
    const QString zeichen = QStringLiteral("IVXabcd0123456789()/RPrp !*,.-\t?ÄöüßX");
    std::uniform_int_distribution<int> laenge(0, 40);
    std::uniform_int_distribution<int> wahl(0, zeichen.size() - 1);
    // Every fifth text uses raw code units from 1 to 0xFFFD, lone surrogates included.
    std::uniform_int_distribution<int> roh(1, 0xFFFD);

    // A failed ASSERT only leaves the lambda, so the next text is still checked.
    auto pruefe = [](const QString& t) {
        const TGRD g = GradZerlegen(t);
        ASSERT_TRUE(g.GrdX >= 0 && g.GrdX <= 24) << qPrintable(t);
        ASSERT_TRUE(g.GrdXOU >= 0 && g.GrdXOU <= 24) << qPrintable(t);
        ASSERT_TRUE(g.GrdXRP >= 0 && g.GrdXRP <= 24) << qPrintable(t);
        ASSERT_TRUE(g.GrdSP >= 0 && g.GrdSP <= SprungMax) << qPrintable(t);
        ASSERT_EQ(g.TextX, GradRoemisch(g.GrdX));
        ASSERT_EQ(g.TextOU, GradRoemisch(g.GrdXOU));
        ASSERT_EQ(g.TextRP, GradRoemisch(g.GrdXRP));
    };

    for (int i = 0; i < 20000; ++i) {
        QString t;
        const int n = laenge(zufall);
        for (int k = 0; k < n; ++k)
            t += (i % 5 == 0) ? QChar(char16_t(roh(zufall))) : zeichen.at(wahl(zufall));
        pruefe(t);
    }

    const char* echte[] = {"2/VIIb (VIIc) RP VIIIa!", "VIIa RP 7c", "4/ IXb (IXc) RP Xa!!", "(VIIb) RP VIIc",
                           "VIIa*, Rissweg", "1/XIIa (XIIb) RP 12c"};
    for (const char* e : echte) {
        const QString t = QString::fromUtf8(e);
        // k runs from 0 to size inclusive, so both the empty text and the whole text are checked.
        for (int k = 0; k <= t.size(); ++k) {
            pruefe(t.left(k));
            pruefe(t.mid(k));
        }
    }
    // Very long input stays fast enough and in range.
    pruefe(QString(100000, u'/') + QStringLiteral("VIIa"));
    // A long run of unclosed parentheses; the call must return in range.
    pruefe(QString(100000, u'('));
}

TEST(GradTasten, TippenInEineGeschlosseneListe)
{
    struct Fall {
        int aktuell;
        char taste;
        int ergebnis;
    };
    // -1 means the key changes nothing. Digits set a grade directly (7 gives VIIa, 8 gives VIIIa,
    // 9 gives IXa), and 'b' or 'c' steps within the current Roman number (VIIIa+'b' gives VIIIb).
    // XIIc+'b' and XIIb+'c' stay unchanged.
    const Fall faelle[] = {
        {0, '1', 1}, {0, '6', 6}, {0, '7', 7}, {12, '8', 10}, {0, '9', 13},
        {0, 'c', 9},      // empty af list: VIIc
        {0, 'b', 8}, {3, 'b', 8},
        {10, 'b', 11},    // "8" then "b": VIIIb
        {7, 'c', 9},      // "7" then "c": VIIc
        {14, 'b', 15},    // IXb -> IXc
        {24, 'b', -1},    // XIIc stays
        {23, 'c', -1}, {22, 'c', 24},
        {5, ':', -1}, {5, ';', -1}, {5, '0', -1}, {5, 'a', -1}, {5, 'B', -1},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(GradNachTaste(f.aktuell, QChar(f.taste)), f.ergebnis) << f.aktuell << " " << f.taste;
    // ':' counts as a grade key although GradNachTaste(5, ':') changes nothing.
    EXPECT_TRUE(istGradTaste(u':'));
    EXPECT_TRUE(istGradTaste(u'c'));
    EXPECT_FALSE(istGradTaste(u'0'));
    EXPECT_FALSE(istGradTaste(u'a'));
}

TEST(GradTasten, VorschlagUndRpFrage)
{
    // The suggestion is the next grade; at 0 or at 24 it is 0.
    EXPECT_EQ(GradVorschlag(7), 8);
    EXPECT_EQ(GradVorschlag(0), 0);
    EXPECT_EQ(GradVorschlag(24), 0);
    // Fixes the cases the tests cover: (5,3) and (1,3) are doubtful, while (6,3), (5,2) and (0,3)
    // are not.
    EXPECT_TRUE(rpStilFragwuerdig(5, 3));
    EXPECT_TRUE(rpStilFragwuerdig(1, 3));
    EXPECT_FALSE(rpStilFragwuerdig(6, 3));
    EXPECT_FALSE(rpStilFragwuerdig(5, 2));
    EXPECT_FALSE(rpStilFragwuerdig(0, 3));
}

// Grade texts as they come from guidebooks, the summit registers and the web:
// what the parser reads, and whether something of the text was left unread.
TEST(GradLesen, FuehrerdatenAusDerPraxis)
{
    struct Fall {
        const char* text;
        int sp, x, ou, rp;
        const char* hinweis;   // part of the first hint, nullptr: fully read
    };
    // A bare 7 is read as a jump here. A jump inside parentheses counts ("VI (3/II)" gives jump 3
    // and o.U. II), but two different jumps drop the o.U. grade with a hint, and a range like
    // "VIIIa-VIIIc" keeps its lower end.
    const Fall faelle[] = {
        {"2", 2, 0, 0, 0, nullptr},
        {"3", 3, 0, 0, 0, nullptr},
        {"7", 7, 0, 0, 0, nullptr},
        {"5/XIIa", 5, 22, 0, 0, nullptr},
        {"7/IV", 7, 4, 0, 0, nullptr},
        {"VI (3/II)", 3, 6, 2, 0, nullptr},
        {"VIIa (4/V)", 4, 7, 5, 0, nullptr},
        {"2/VIIa (3/VIIb)", 2, 7, 0, 0, "nicht gelesen"},   // two different jumps
        {"IXb RPIXc", 0, 14, 0, 15, nullptr},
        {"VIIIa RP VIIIb 1", 0, 10, 0, 11, "\u201E1\u201C nicht gelesen"},
        {"RP VIIb, VIIa", 0, 7, 0, 8, nullptr},
        {"VIIIa-VIIIc", 0, 10, 0, 0, "Bereich \u201EVIIIa-VIIIc\u201C gelesen als VIIIa"},
        {"VIIIa - VIIIc RP IXa", 0, 10, 0, 13, "Bereich"},
        {"Xb/c", 0, 17, 0, 0, "Bereich \u201EXb/c\u201C gelesen als Xb"},
        {"Vlllb", 0, 11, 0, 0, "Schreibfehler \u201EVlllb\u201C gelesen als VIIIb"},
        {"VIIa (Vlllb)", 0, 7, 11, 0, "Schreibfehler"},
        {"VIIa/VIIb", 0, 8, 0, 0, "\u201EVIIa\u201C vor \u201E/\u201C nicht gelesen"},
        {"x/VIIa", 0, 7, 0, 0, "nicht gelesen"},
        {"VIIb (VIIc) RP VIIIa!", 0, 8, 9, 10, nullptr},
        {"2/8a", 2, 10, 0, 0, nullptr},
        {"VIIa*, Rissweg", 0, 7, 0, 0, nullptr},
        {"VIIa Harpune", 0, 7, 0, 0, nullptr},
        {"VIIa (?)", 0, 7, 0, 0, "(\u201E?\u201C) nicht gelesen"},
        {"?", 0, 0, 0, 0, "\u201E?\u201C nicht gelesen"},
        {"RP", 0, 0, 0, 0, "keine Einstufung erkannt"},
        {"Vllld", 0, 0, 0, 0, "nicht gelesen"},
        {"", 0, 0, 0, 0, nullptr},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        const GradLesung l = GradLesen(QString::fromUtf8(f.text));
        EXPECT_EQ(l.grd.GrdSP, f.sp);
        EXPECT_EQ(l.grd.GrdX, f.x);
        EXPECT_EQ(l.grd.GrdXOU, f.ou);
        EXPECT_EQ(l.grd.GrdXRP, f.rp);
        erwarteGueltig(l.grd);
        // GradLesen and GradZerlegen must agree on the grade for each text.
        EXPECT_EQ(l.grd, GradZerlegen(QString::fromUtf8(f.text)));
        if (f.hinweis) {
            // Fatal, so a case whose text is reported as fully read stops the test before
            // hinweise.first() is used.
            ASSERT_FALSE(l.vollstaendig());
            EXPECT_TRUE(l.hinweise.first().contains(QString::fromUtf8(f.hinweis))) << qPrintable(l.hinweise.join(" | "));
        } else {
            EXPECT_TRUE(l.vollstaendig()) << qPrintable(l.hinweise.join(" | "));
        }
    }
}

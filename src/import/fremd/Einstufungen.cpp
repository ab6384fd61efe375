/*
 * Reads grade texts of foreign scales and converts them by row index through two fixed comparison
 * tables, one for routes and one for boulders. skalaErkennen guesses the scale of a text by trying
 * the patterns in a fixed order: YDS, V, British, Roman, then numeric. reiheVon or boulderVon then
 * finds the first table row whose cell matches, and umrechnen or saechsischAus read the wanted
 * column of that row. Every lookup takes the first matching row, so a grade that covers several
 * rows maps to the easiest of them.
 */
#include "import/fremd/Einstufungen.h"

#include "domain/grade/Grade.h"

#include <QRegularExpression>
#include <array>

namespace wk::import::fremd {

namespace {

// Route grades side by side, after the free-climbing comparison table of the
// Wikipedia article "Grade (climbing)" (as republished, with its Saxon
// column, at hongkongclimbing.com/routes/grade-tables). A cell the table
// leaves merged with the row above takes that row's value; the Saxon column
// ends at XIc, harder grades have no Saxon number here.
struct Reihe {
    // Lookups compare these cells as exact texts, so a normalised input must come out spelled as
    // the table spells it ("5.10b", "6a+", "VIII-").
    const char* yds;
    const char* franz;
    const char* uiaa;
    int saechs;          // GRADE.GRDX, 0: none
    const char* tech;    // British technical grade
    // Rows with an empty adjectival grade have no British grade, and umrechnen returns an empty
    // text for them.
    const char* adj;     // British adjectival grade
};
// Rows run from easiest to hardest, and the row index is the common key across scales. Repeated
// cells (VII+ at both 5.10d and 5.11a) mean that any lookup finds the first of those rows.
constexpr std::array<Reihe, 31> Routen = {{
    {"5.1", "1", "I", 1, "", ""},
    {"5.2", "2", "II", 2, "", ""},
    {"5.3", "3", "III", 3, "", ""},
    {"5.4", "4a", "IV", 4, "", ""},
    {"5.5", "4b", "IV+", 5, "4a", "VD"},
    {"5.6", "4c", "V", 6, "4b", "HS"},
    {"5.7", "5a", "V+", 6, "4c", "VS"},
    {"5.8", "5b", "VI-", 7, "4c", "HVS"},
    {"5.9", "5c", "VI", 8, "5a", "HVS"},
    {"5.10a", "6a", "VI+", 9, "5a", "E1"},
    {"5.10b", "6a+", "VII-", 9, "5b", "E1"},
    {"5.10c", "6b", "VII", 10, "5b", "E2"},
    {"5.10d", "6b+", "VII+", 11, "5c", "E2"},
    {"5.11a", "6c", "VII+", 12, "5c", "E3"},
    {"5.11b", "6c+", "VIII-", 12, "5c", "E3"},
    {"5.11c", "6c+", "VIII-", 13, "6a", "E4"},
    {"5.11d", "7a", "VIII", 14, "6a", "E4"},
    {"5.12a", "7a+", "VIII+", 15, "6a", "E5"},
    {"5.12b", "7b", "VIII+", 15, "6a", "E5"},
    {"5.12c", "7b+", "IX-", 16, "6b", "E6"},
    {"5.12d", "7c", "IX", 17, "6b", "E6"},
    {"5.13a", "7c+", "IX+", 18, "6b", "E7"},
    {"5.13b", "8a", "IX+", 18, "6c", "E7"},
    {"5.13c", "8a+", "X-", 19, "6c", "E8"},
    {"5.13d", "8b", "X", 20, "6c", "E9"},
    {"5.14a", "8b+", "X+", 21, "7a", "E10"},
    {"5.14b", "8c", "X+", 0, "7a", "E10"},
    {"5.14c", "8c+", "XI-", 0, "7b", "E11"},
    {"5.14d", "9a", "XI", 0, "7b", "E11"},
    {"5.15a", "9a+", "XI+", 0, "", ""},
    {"5.15b", "9b", "XI+", 0, "", ""},
}};

// Boulder grades, after the bouldering comparison of the same article.
struct Boulder {
    const char* font;
    const char* v;
};
// Several Font grades share one V grade, so converting from V gives the first, easiest Font grade
// of that V, e.g. V4 -> 6B.
constexpr std::array<Boulder, 24> Boulderreihen = {{
    {"3", "VB"},   {"4", "V0"},   {"4+", "V0"},   {"5", "V1"},   {"5+", "V2"},   {"6A", "V3"},
    {"6A+", "V3"}, {"6B", "V4"},  {"6B+", "V4"},  {"6C", "V5"},  {"6C+", "V5"},  {"7A", "V6"},
    {"7A+", "V7"}, {"7B", "V8"},  {"7B+", "V8"},  {"7C", "V9"},  {"7C+", "V10"}, {"8A", "V11"},
    {"8A+", "V12"}, {"8B", "V13"}, {"8B+", "V14"}, {"8C", "V15"}, {"8C+", "V16"}, {"9A", "V17"},
}};

// Table cells are plain ASCII, so Latin-1 decoding gives them back unchanged.
QString q(const char* s) { return QString::fromLatin1(s); }

// The first part of "6a/6a+", "V4-5", "HVS 5a R" without the danger marks.
QString kern(const QString& grad)
{
    QString t = grad.simplified();
    // A slash at position 0 does not count, so "/6a" stays whole. Otherwise only the part before
    // the first slash is kept ("6a/6a+" -> "6a"), and trailing words such as "R" remain for the
    // patterns to allow.
    const qsizetype schraeg = t.indexOf(u'/');
    if (schraeg > 0) t = t.left(schraeg).trimmed();
    return t;
}

const QRegularExpression& ydsMuster()
{
    // Accepts 5.N with an optional letter and sign, and any words after a space ("5.11c R");
    // ydsNorm uses the sign only from 5.10 up.
    static const QRegularExpression m(QStringLiteral("^5\\.(\\d{1,2})([abcd])?([+-])?(?:\\s.*)?$"), QRegularExpression::CaseInsensitiveOption);
    return m;
}
const QRegularExpression& vMuster()
{
    // "V4-5" matches because the regex backtracks and takes "-5" as the range part, so only "V4"
    // is read.
    static const QRegularExpression m(QStringLiteral("^V(B|\\d{1,2})([+-])?(?:-\\d+)?$"), QRegularExpression::CaseInsensitiveOption);
    return m;
}
const QRegularExpression& britMuster()
{
    // Case-sensitive: the adjectival grade must be upper case, optionally followed by a technical
    // grade such as "5a" and further words.
    static const QRegularExpression m(QStringLiteral("^(M|D|HD|VD|HVD|MS|S|HS|MVS|VS|HVS|XS|E\\d{1,2})(?:\\s+(\\d[abc]))?(?:\\s.*)?$"));
    return m;
}
const QRegularExpression& roemMuster()
{
    // The letter group tells the scales apart: "VIIa" is Saxon, while "VII+" or "VII" is UIAA.
    static const QRegularExpression m(QStringLiteral("^(XII|XI|X|IX|VIII|VII|VI|V|IV|III|II|I)([abc])?([+-])?$"));
    return m;
}
const QRegularExpression& zahlMuster()
{
    // Shared by French route grades and Font boulder grades. It allows an optional "Font" or "f"
    // prefix, one digit, a letter of either case and a plus.
    static const QRegularExpression m(QStringLiteral("^(?:Font\\s*|[fF])?([1-9])([abcABC])?(\\+)?$"));
    return m;
}

// "5.10" alone is the middle of 5.10; "5.10-" its start, "5.10+" its end.
QString ydsNorm(const QString& grad)
{
    const auto m = ydsMuster().match(kern(grad));
    if (!m.hasMatch()) return {};
    const int zahl = m.captured(1).toInt();
    QString buchstabe = m.captured(2).toLower();
    // From 5.10 up, a grade without a letter is placed by its sign: "5.10-" -> 5.10a, "5.10+" ->
    // 5.10d, plain "5.10" -> 5.10b. Below 5.10, letter and sign are dropped, so "5.9+" becomes
    // "5.9".
    if (zahl >= 10 && buchstabe.isEmpty()) {
        const QString zeichen = m.captured(3);
        buchstabe = zeichen == QLatin1String("-") ? QStringLiteral("a") : zeichen == QLatin1String("+") ? QStringLiteral("d") : QStringLiteral("b");
    }
    return QStringLiteral("5.%1%2").arg(zahl).arg(zahl >= 10 ? buchstabe : QString());
}

// Returns the index of the first Routen row whose cell in scale s equals the normalised grade. It
// returns -1 when the text is not read or no row holds it.
int reiheVon(const QString& grad, Skala s)
{
    const QString t = kern(grad);
    auto suche = [](auto passt) {
        for (size_t i = 0; i < Routen.size(); ++i)
            if (passt(Routen[i])) return int(i);
        return -1;
    };
    switch (s) {
    case Skala::YDS: {
        const QString n = ydsNorm(t);
        return suche([&](const Reihe& r) { return q(r.yds) == n; });
    }
    case Skala::Franzoesisch: {
        const auto m = zahlMuster().match(t);
        if (!m.hasMatch()) return -1;
        QString n = m.captured(1) + m.captured(2).toLower();
        // "5" and "5+" without a letter: the first row of that number.
        const QString plus = m.captured(3);
        // A number without a letter takes its a-row, or its c-row when a plus follows: "5" -> 5a
        // (5.7), "5+" -> 5c (5.9). A number with no lettered rows, such as "3", falls back to the
        // bare cell.
        if (m.captured(2).isEmpty()) {
            const QString erste = n + (plus.isEmpty() ? QStringLiteral("a") : QStringLiteral("c"));
            const int i = suche([&](const Reihe& r) { return q(r.franz) == erste; });
            return i >= 0 ? i : suche([&](const Reihe& r) { return q(r.franz) == n; });
        }
        n += plus;
        return suche([&](const Reihe& r) { return q(r.franz) == n; });
    }
    case Skala::UIAA: {
        const auto m = roemMuster().match(t);
        // A letter after the numeral makes the grade Saxon, so "VIIa" is refused as UIAA.
        if (!m.hasMatch() || !m.captured(2).isEmpty()) return -1;
        const QString n = m.captured(1) + m.captured(3);
        return suche([&](const Reihe& r) { return q(r.uiaa) == n; });
    }
    case Skala::Britisch: {
        const auto m = britMuster().match(t);
        const QString adj = m.hasMatch() ? m.captured(1) : QString();
        const QString tech = m.hasMatch() ? m.captured(2) : QString();
        // Tries the adjective and technical grade together, then the adjective alone, then the
        // technical grade alone. "HVS 5a" -> 5.9, and "HVS" -> 5.8, the first HVS row. "XS 5b" ->
        // 5.10b, the first 5b row, because XS has no row.
        int i = suche([&](const Reihe& r) { return q(r.adj) == adj && !tech.isEmpty() && q(r.tech) == tech; });
        if (i < 0 && !adj.isEmpty()) i = suche([&](const Reihe& r) { return q(r.adj) == adj; });
        if (i < 0 && !tech.isEmpty()) i = suche([&](const Reihe& r) { return q(r.tech) == tech; });
        return i;
    }
    case Skala::Saechsisch: {
        // Any positive number is looked up in the saechs column; 22 and above appear in no row and
        // give -1.
        const int n = GradAusRoemisch(t);
        return n > 0 ? suche([&](const Reihe& r) { return r.saechs == n; }) : -1;
    }
    default:
        return -1;
    }
}

int boulderVon(const QString& grad, Skala s)
{
    const QString t = kern(grad);
    if (s == Skala::V) {
        const auto m = vMuster().match(t);
        if (!m.hasMatch()) return -1;
        // Upper-casing lets "v4" and "vb" match the table's "V4" and "VB".
        const QString n = QLatin1Char('V') + m.captured(1).toUpper();
        for (size_t i = 0; i < Boulderreihen.size(); ++i)
            if (q(Boulderreihen[i].v) == n) return int(i);
        return -1;
    }
    if (s == Skala::Font) {
        const auto m = zahlMuster().match(t);
        if (!m.hasMatch()) return -1;
        // The letter is upper-cased, so "f6b+" and "6b+" both look up "6B+".
        const QString n = m.captured(1) + m.captured(2).toUpper() + m.captured(3);
        for (size_t i = 0; i < Boulderreihen.size(); ++i)
            if (q(Boulderreihen[i].font) == n) return int(i);
    }
    return -1;
}

} // namespace

QString skalaName(Skala s)
{
    switch (s) {
    case Skala::Saechsisch: return QStringLiteral("sächsisch");
    case Skala::Franzoesisch: return QStringLiteral("französisch");
    case Skala::YDS: return QStringLiteral("amerikanisch (YDS)");
    case Skala::UIAA: return QStringLiteral("UIAA");
    case Skala::Britisch: return QStringLiteral("britisch");
    case Skala::Font: return QStringLiteral("Fontainebleau (Bouldern)");
    case Skala::V: return QStringLiteral("V-Skala (Bouldern)");
    case Skala::Unbekannt: break;
    }
    return {};
}

Skala skalaAusName(const QString& name)
{
    const QString n = name.trimmed().toLower();
    if (n.isEmpty()) return Skala::Unbekannt;
    struct Kurz {
        Skala s;
        const char* akz;
    };
    // Compared with the lower-cased full name from skalaName or with the short form, so "YDS",
    // "yds" and "amerikanisch (YDS)" all give Skala::YDS.
    static const Kurz kurz[] = {{Skala::Saechsisch, "sächs."}, {Skala::Franzoesisch, "franz."}, {Skala::YDS, "yds"},
                                {Skala::UIAA, "uiaa"},         {Skala::Britisch, "brit."},      {Skala::Font, "font"},
                                {Skala::V, "v"}};
    for (const Kurz& k : kurz)
        if (n == skalaName(k.s).toLower() || n == QString::fromUtf8(k.akz)) return k.s;
    return Skala::Unbekannt;
}

bool istBoulderSkala(Skala s)
{
    return s == Skala::Font || s == Skala::V;
}

Skala skalaErkennen(const QString& grad, bool boulder)
{
    const QString t = kern(grad);
    if (t.isEmpty()) return Skala::Unbekannt;
    // The order of the tests decides overlaps. "VB" is read as V before any Roman reading, "S" or
    // "E1" as British, bare "VI" as UIAA and "VIIa" as Saxon. A digit grade is French unless the
    // line is a boulder, the letter is upper case ("7A") or a Font/f prefix stands before it.
    if (ydsMuster().match(t).hasMatch()) return Skala::YDS;
    if (vMuster().match(t).hasMatch()) return Skala::V;
    if (britMuster().match(t).hasMatch()) return Skala::Britisch;
    if (const auto m = roemMuster().match(t); m.hasMatch()) return m.captured(2).isEmpty() ? Skala::UIAA : Skala::Saechsisch;
    if (const auto m = zahlMuster().match(t); m.hasMatch()) {
        const bool gross = !m.captured(2).isEmpty() && m.captured(2).at(0).isUpper();
        const bool fontVorsatz = t.startsWith(QLatin1String("Font")) || t.startsWith(u'F');
        return boulder || gross || fontVorsatz ? Skala::Font : Skala::Franzoesisch;
    }
    // Saxon texts the grade parser reads ("RP VIIIa", "VIIb (VIIc)").
    if (GradAusRoemisch(t) > 0) return Skala::Saechsisch;
    return Skala::Unbekannt;
}

int saechsischAus(const QString& grad, Skala s)
{
    // Boulder grades give 0. Saxon text is parsed directly, other scales go through their row, and
    // rows past XIc carry 0.
    if (istBoulderSkala(s)) return 0;
    if (s == Skala::Saechsisch) return GradAusRoemisch(kern(grad));
    const int i = reiheVon(grad, s);
    return i >= 0 ? Routen[size_t(i)].saechs : 0;
}

QString umrechnen(const QString& grad, Skala von, Skala nach)
{
    // Conversion works only among route scales or only among boulder scales; mixing them, or an
    // unknown scale, gives an empty text.
    if (istBoulderSkala(von) != istBoulderSkala(nach) || von == Skala::Unbekannt || nach == Skala::Unbekannt) return {};
    if (istBoulderSkala(von)) {
        const int i = boulderVon(grad, von);
        if (i < 0) return {};
        return q(nach == Skala::V ? Boulderreihen[size_t(i)].v : Boulderreihen[size_t(i)].font);
    }
    const int i = reiheVon(grad, von);
    if (i < 0) return {};
    const Reihe& r = Routen[size_t(i)];
    switch (nach) {
    case Skala::YDS: return q(r.yds);
    case Skala::Franzoesisch: return q(r.franz);
    case Skala::UIAA: return q(r.uiaa);
    // Rows whose saechs is 0 give an empty Saxon grade.
    case Skala::Saechsisch: return r.saechs > 0 ? GradRoemisch(r.saechs) : QString();
    // British output joins the adjective and the technical grade, e.g. French "6a" -> "E1 5a".
    case Skala::Britisch: return *r.adj ? (q(r.adj) + QLatin1Char(' ') + q(r.tech)) : QString();
    default: return {};
    }
}

} // namespace wk::import::fremd

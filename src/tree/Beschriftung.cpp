/*
 * Builds the captions of the geographic tree nodes from column values and maps summit and route
 * states to image slot numbers. The caption functions add fixed decorations to the name: upper
 * case for notable names, height and quality marks for summits, grades and markers for routes, and
 * dates for ascents. Summit images come from a table with one row per summit type and twelve
 * slots, picked by status group and climbed state; gipfelBildBedeutung reads the same table
 * backwards.
 */
#include "tree/Beschriftung.h"

#include <QLocale>

namespace wk::tree {

QString inGrossbuchstaben(const QString& s, bool ssErsetzen)
{
    // QString::toUpper would turn "ß" into "SS" by itself; the program's rule
    // is to keep it except in summit and area names.
    QString r;
    r.reserve(s.size() + 4);
    for (QChar c : s) {
        // With ssErsetzen "Straße" becomes "STRASSE", without it "STRAßE"; reserving four extra
        // characters leaves room for a few such growths.
        if (c == QChar(0x00DF))
            r += ssErsetzen ? QStringLiteral("SS") : QString(c);
        else
            r += c.toUpper();
    }
    return r;
}

QString monatsname(int monat)
{
    static const char* const namen[] = {"Januar", "Februar", "M\xc3\xa4rz", "April", "Mai", "Juni",
                                        "Juli", "August", "September", "Oktober", "November", "Dezember"};
    // Months outside 1..12 give an empty string; month 3 reads index 2.
    if (monat < 1 || monat > 12) return {};
    return QString::fromUtf8(namen[monat - 1]);
}

QString textRegion(const QString& region, bool bedeutend)
{
    // Region names keep "ß", while area and summit names turn it into "SS".
    return bedeutend ? inGrossbuchstaben(region, false) : region;
}

QString textGebiet(const QString& gebiet, bool bedeutend)
{
    return bedeutend ? inGrossbuchstaben(gebiet, true) : gebiet;
}

QString textGipfel(const QString& gipfel, bool bedeutend, int typ, int hoehe, int qualitaet)
{
    QString t = bedeutend ? inGrossbuchstaben(gipfel, true) : gipfel;
    // Height only for summit type 2 with a positive height, e.g. "NAME (381 m)".
    if (typ == 2 && hoehe > 0) t += QStringLiteral(" (%1 m)").arg(hoehe);
    // Quality 1..3 adds that many stars, -1 and -2 that many dashes; any other nonzero value
    // leaves only a trailing space.
    if (qualitaet != 0) {
        t += QLatin1Char(' ');
        switch (qualitaet) {
        case 1: t += QStringLiteral("*"); break;
        case 2: t += QStringLiteral("**"); break;
        case 3: t += QStringLiteral("***"); break;
        case -1: t += QStringLiteral("-"); break;
        case -2: t += QStringLiteral("--"); break;
        default: break;
        }
    }
    return t;
}

QString textWeg(const WegZeile& w)
{
    QString t = w.weg;
    // Routes with varZu above 0 are indented by two spaces.
    if (w.varZu > 0) t = QStringLiteral("  ") + t;
    if (!w.name2.trimmed().isEmpty()) t += QStringLiteral(" (") + w.name2 + QStringLiteral(") ");
    // The grade follows with every "-" removed; the flags qw and si decide whether the q and akz
    // texts follow.
    t += QLatin1Char(' ') + QString(w.grad).remove(QLatin1Char('-'));
    if (w.qw != 0) t += QLatin1Char(' ') + w.q;
    if (w.si != 0) t += QLatin1Char(' ') + w.akz;
    // Only type 10 routes with a UIAA grade show it, plus the auxiliary grade in parentheses when
    // there is one.
    if (w.typ == 10 && !w.uiaa.trimmed().isEmpty()) {
        t += QStringLiteral(" UIAA ") + w.uiaa.trimmed();
        if (!w.hilfsgrad.trimmed().isEmpty()) t += QStringLiteral(" (") + w.hilfsgrad.trimmed() + QLatin1Char(')');
    }
    if (!w.grdo.isEmpty()) t += QStringLiteral("   [") + w.grdo + QLatin1Char(']');
    if (!w.erstbegehung.isEmpty()) t += QStringLiteral("    ") + w.erstbegehung;
    return t;
}

QString textKommentar(const QString& q, const QString& nic, const QDateTime& zeit)
{
    return q + QLatin1Char(' ') + nic + QLatin1Char(' ') + zeit.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

QString textKommentarGruppe(int anzahl, const QString& qualitaet)
{
    return QStringLiteral("%1 Kommentare  ").arg(anzahl) + qualitaet;
}

QString textBegehung(const QDate& datum, bool datumUnsicher, const QString& art, const QString& stil, int gez)
{
    QString t;
    // An invalid date leaves the date part empty. An uncertain 31 December shows only the year, an
    // uncertain 1st shows month and year (1.5.1998 gives "Mai 1998"), any other uncertain day
    // shows no date.
    if (datum.isValid()) {
        if (!datumUnsicher)
            t = datum.toString(QStringLiteral("dd.MM.yyyy"));
        else if (datum.month() == 12 && datum.day() == 31)
            t = QString::number(datum.year());
        else if (datum.day() == 1)
            t = monatsname(datum.month()) + QLatin1Char(' ') + QString::number(datum.year());
    }
    // Kind and style follow unless the kind is "Teilnahme"; with no date part the text then starts
    // with a space.
    if (art != QStringLiteral("Teilnahme")) t += QLatin1Char(' ') + art + QLatin1Char(' ') + stil;
    if (gez > 0) t += QStringLiteral("  (%1. Beg)").arg(gez);
    return t;
}

namespace {
// Columns: open 0..2, closed 3..5, seasonal not in force 6..8, status 3 9..11;
// within each: not climbed, climbed, led. 0 stands for slot 122.
struct GipfelBilder {
    int typ;
    int slot[12];
};
const GipfelBilder gipfelBilder[] = {
    {1, {1, 3, 5, 13, 15, 17, 19, 22, 20, 7, 9, 11}},
    {2, {72, 78, 80, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {3, {74, 76, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {4, {48, 50, 52, 68, 64, 66, 60, 62, 70, 56, 54, 58}},
    {5, {24, 26, 28, 36, 38, 40, 42, 44, 46, 30, 32, 34}},
    {6, {82, 84, 198, 90, 92, 199, 96, 94, 0, 86, 88, 200}},
    {101, {98, 100, 0, 0, 0, 0, 0, 0, 0, 104, 102, 0}},
};

// The closure days are days of the year 1901 (no leap year): taken as day and
// month of this year, and a period that ends before it starts spans the new year.
bool sperreInKraft(int ab, int bis, const QDate& heute)
{
    // A missing start or end day means no closure.
    if (ab <= 0 || bis <= 0) return false;
    // Day numbers become dates in 1901, e.g. day 32 is 1 February, and then get this year's year.
    const QDate a = QDate(1901, 1, 1).addDays(ab - 1);
    const QDate b = QDate(1901, 1, 1).addDays(bis - 1);
    const QDate start(heute.year(), a.month(), a.day());
    const QDate ende(heute.year(), b.month(), b.day());
    // Example: from 335 (1 December) to 59 (28 February); start lies after end, so the closure
    // holds from 1 December on or up to 28 February.
    if (start <= ende) return heute >= start && heute <= ende;
    return heute >= start || heute <= ende;
}
} // namespace

int bildGipfel(int typ, int begangen, int status, int sperrAb, int sperrBis, const QDate& heute)
{
    int spalte;
    // Status picks the column group: 0 open, 1 closed, 2 closed only while the seasonal closure is
    // in force today and group 6 otherwise, 3 group 9; any other status gives slot 122.
    switch (status) {
    case 0: spalte = 0; break;
    case 1: spalte = 3; break;
    case 2: spalte = sperreInKraft(sperrAb, sperrBis, heute) ? 3 : 6; break;
    case 3: spalte = 9; break;
    default: return 122;
    }
    // A climbed state outside 0..2 counts as 0.
    const int b = begangen < 0 || begangen > 2 ? 0 : begangen;
    for (const auto& g : gipfelBilder)
        if (g.typ == typ) {
            // Example: type 4, status 1, begangen 2 gives index 5, slot 66; a 0 in the table or an
            // unknown type gives 122.
            const int s = g.slot[spalte + b];
            return s == 0 ? 122 : s;
        }
    return 122;
}

bool gipfelBildBedeutung(int slot, int& typ, int& begangen, int& sperre)
{
    // 122 is the fallback of many cases, so it has no single meaning.
    if (slot == 0 || slot == 122) return false;
    for (const auto& g : gipfelBilder)
        for (int i = 0; i < 12; ++i)
            if (g.slot[i] == slot) {
                typ = g.typ;
                // Within a row i % 3 is the climbed state and i / 3 the column group: slot 62 sits
                // at index 7 of type 4, so begangen 1 and sperre 2.
                begangen = i % 3;
                sperre = i / 3;
                return true;
            }
    return false;
}

int bildWeg(int typ, int begangen, bool globalMarkiert, int status)
{
    // Type 30 and status 3 have fixed slots; otherwise 111, or 112 when globally marked, plus
    // twice the climbed state, e.g. marked with begangen 2 gives 116.
    if (typ == 30) return 120;
    if (status == 3) return 154;
    const int b = begangen < 0 || begangen > 2 ? 0 : begangen;
    return (globalMarkiert ? 112 : 111) + 2 * b;
}

} // namespace wk::tree

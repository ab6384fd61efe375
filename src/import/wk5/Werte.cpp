/*
 * Turns the old program's short marker texts into the codes the logbook stores, and pulls counts,
 * partner names and count words out of free text. Each function maps only its argument and keeps
 * no state. Where the result is a QVariant, empty input gives a null one.
 */
#include "import/wk5/Werte.h"

#include <QStringList>

namespace wk::import::wk5 {

// Only exact texts count: "**" gives 2, "- -" with its blank gives -2, and any other non-empty
// text, such as "****", gives 0 rather than null.
QVariant qualitaet(const QString& t)
{
    if (t.isEmpty()) return {};
    if (t == QLatin1String("*")) return 1;
    if (t == QLatin1String("**")) return 2;
    if (t == QLatin1String("***")) return 3;
    if (t == QLatin1String("-")) return -1;
    if (t == QLatin1String("--") || t == QLatin1String("- -")) return -2;
    return 0;
}

QVariant kinderfreundlich(const QString& t)
{
    if (t.isEmpty()) return {};
    if (t == QLatin1String("+")) return 1;
    if (t == QLatin1String("++")) return 2;
    if (t == QLatin1String("+++")) return 3;
    if (t == QLatin1String("-")) return -1;
    if (t == QLatin1String("--") || t == QLatin1String("- -")) return -2;
    return 0;
}

QVariant sicherheit(const QString& t)
{
    if (t.isEmpty()) return {};
    if (t == QLatin1String("+")) return 1;
    if (t == QLatin1String("++")) return 2;
    if (t == QLatin1String("+++")) return 3;
    if (t == QLatin1String("!")) return -1;
    if (t == QLatin1String("!!")) return -2;
    return 0;
}

QVariant gipfelTyp(const QString& t)
{
    // Only the first character decides, so "Gipfel" and "G" both give 1; an unknown or missing
    // letter gives null.
    switch (t.isEmpty() ? u'\0' : t.at(0).unicode()) {
    case u'A': return 2;
    case u'B': return 3;
    case u'G': return 1;
    case u'M': return 4;
    case u'N': return 5;
    case u'S': return 6;
    default: return {};
    }
}

int status(const QString& t)
{
    switch (t.isEmpty() ? u'\0' : t.at(0).unicode()) {
    case u'T': return 1;
    case u'Z': return 2;
    case u'X': return 3;
    default: return 0;
    }
}

QString flagge(const QString& t)
{
    return t == QLatin1String("T") ? QStringLiteral("T") : QStringLiteral("F");
}

// Example: in "x 12. Beg" the three characters before the match are " 12", which gives 12. In "a5.
// Beg" only two exist, so "a5" becomes " 5", which gives 5. No match, no digit, or digits split by
// a non-digit as in "1a2" all give 0.
int anzahlAusNotiz(const QString& notiz)
{
    const int pos = notiz.indexOf(QLatin1String(". Beg"));
    if (pos < 0) return 0;
    QString drei = notiz.mid(qMax(0, pos - 3), qMin(3, pos));
    for (QChar& c : drei)
        if (!c.isDigit()) c = u' ';
    bool ok = false;
    const int n = drei.trimmed().toInt(&ok);
    return ok ? n : 0;
}

QStringList partnerListe(const QString& text)
{
    QString t = text;
    // "A und B, C" becomes "A, B, C" before the split; pieces that are blank after trimming, as in
    // "A,,B", are dropped.
    t.replace(QLatin1String(" und "), QLatin1String(", "));
    QStringList r;
    for (const QString& s : t.split(u','))
        if (!s.trimmed().isEmpty()) r << s.trimmed();
    return r;
}

QString zahlwort(int n)
{
    static const char* const woerter[] = {"Keinen", "Einen", "Zwei", "Drei", "Vier", "Fünf", "Sechs", "Sieben", "Acht", "Neun"};
    if (n >= 0 && n <= 9) return QString::fromUtf8(woerter[n]);
    return QString::number(n);
}

} // namespace wk::import::wk5

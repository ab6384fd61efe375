// Case mapping as the database does it, and the display-name rules that work
// on the name parts alone.
#include "db/lookup/Suche.h"

namespace wk::db {

namespace {
// Each UTF-16 unit is mapped on its own, so the length never changes. A mapped form above 0xFF is
// dropped and the character stays as it was: 'ÿ' (0xFF) has the upper case U+0178 and so stays
// 'ÿ'.
QString fallAbbilden(const QString& s, bool gross)
{
    QString r = s;
    for (QChar& c : r) {
        const QChar n = gross ? c.toUpper() : c.toLower();
        if (n.unicode() <= 0xFF) c = n;
    }
    return r;
}
} // namespace

QString grossLatin1(const QString& s) { return fallAbbilden(s, true); }
QString kleinLatin1(const QString& s) { return fallAbbilden(s, false); }

QString personNameText(const QString& vorname, const QString& name, const QString& spitzname)
{
    // The outer trimmed() removes the joining blank when one part is empty. For example, vorname
    // "" and name " Meier" give "Meier".
    const QString voll = (vorname.trimmed() + QLatin1Char(' ') + name.trimmed()).trimmed();
    const QString spitz = spitzname.trimmed();
    if (spitz.isEmpty()) return voll;
    if (voll.isEmpty()) return spitz;
    // With both parts present, the nickname leads and the full name follows in brackets: "Spitz
    // (Anna Meier)".
    return spitz + QStringLiteral(" (") + voll + QLatin1Char(')');
}

QString personNameNachnameText(const QString& vorname, const QString& name, const QString& spitzname)
{
    QString t = name.trimmed();
    if (!t.isEmpty()) t += QStringLiteral(", ");
    t += vorname.trimmed();
    const QString spitz = spitzname.trimmed();
    // With neither name nor first name, the nickname comes back bare, without brackets. For
    // example, "", "", "Spitz" give "Spitz".
    if (t.isEmpty()) return spitz;
    // Name "Meier", first name "Anna" and nickname "Spitz" give "Meier, Anna (Spitz)".
    if (!spitz.isEmpty()) t += QStringLiteral(" (") + spitz + QLatin1Char(')');
    return t;
}

QString seilschaftMitgliedText(const QString& vorname, const QString& name, const QString& spitzname, bool mitSpitzname)
{
    const QString voll = (vorname.trimmed() + QLatin1Char(' ') + name.trimmed()).trimmed();
    const QString spitz = spitzname.trimmed();
    if (spitz.isEmpty()) return voll;
    // When mitSpitzname is false, or there is no full name, only the nickname is returned.
    if (mitSpitzname && !voll.isEmpty()) return spitz + QStringLiteral(" (") + voll + QLatin1Char(')');
    return spitz;
}

QString monatsname(int monat)
{
    static const char* const namen[] = {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli",
                                        "August", "September", "Oktober", "November", "Dezember"};
    // Any month outside 1..12 gives an empty string instead of indexing past the table.
    if (monat < 1 || monat > 12) return {};
    return QString::fromUtf8(namen[monat - 1]);
}

QString erstbegehungDatumText(const QDate& datum, const QString& du, const QString& duText)
{
    if (!datum.isValid()) return {};
    // The code "F" means the exact date is known, so the full date text is used and duText is
    // ignored.
    if (du == QLatin1String("F")) return datumText(datum);
    QString t = duText.trimmed();
    if (!t.isEmpty()) t += QLatin1Char(' ');
    // The date carries the precision. 31 December stands for a known year only, and day 1 for a
    // month and year. For example, 1.3.1920 with duText "vor" gives "vor März 1920". Any other day
    // leaves only the prefix.
    if (datum.month() == 12 && datum.day() == 31)
        t += QString::number(datum.year());
    else if (datum.day() == 1)
        t += monatsname(datum.month()) + QLatin1Char(' ') + QString::number(datum.year());
    // This removes the blank after the prefix when neither date case added anything.
    return t.trimmed();
}

} // namespace wk::db

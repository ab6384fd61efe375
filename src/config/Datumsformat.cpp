/*
 * Fixed German date texts: the locale default is set once, and month and day names come from the
 * tables here rather than from the locale. Every lookup returns an empty text for an index outside
 * its range, and both date formats return an empty text for an invalid date.
 */
#include "config/Datumsformat.h"

#include <QLocale>

namespace wk {

namespace {
const char* const Monate[] = {"Januar", "Februar", "März", "April", "Mai", "Juni",
                              "Juli", "August", "September", "Oktober", "November", "Dezember"};
const char* const MonateKurz[] = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sept", "Okt", "Nov", "Dez"};
const char* const Tage[] = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
const char* const TageKurz[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
} // namespace

void datumsformatFestlegen()
{
    // Only QLocale objects built without arguments after this call use German.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

QString monatsname(int monat)
{
    // Month 0 or 13 gives an empty text; 1 maps to index 0.
    return (monat >= 1 && monat <= 12) ? QString::fromUtf8(Monate[monat - 1]) : QString();
}

QString monatsnameKurz(int monat)
{
    return (monat >= 1 && monat <= 12) ? QString::fromUtf8(MonateKurz[monat - 1]) : QString();
}

QString tagesname(int wochentag)
{
    // The numbering matches QDate::dayOfWeek(): 1 is Monday, 7 is Sunday.
    return (wochentag >= 1 && wochentag <= 7) ? QString::fromUtf8(Tage[wochentag - 1]) : QString();
}

QString tagesnameKurz(int wochentag)
{
    return (wochentag >= 1 && wochentag <= 7) ? QString::fromUtf8(TageKurz[wochentag - 1]) : QString();
}

QString datumKurz(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString datumLang(const QDate& d)
{
    if (!d.isValid()) return {};
    // 13 December 2024 gives "Freitag," tab "13. Dezember 2024"; the day has no leading zero,
    // unlike datumKurz.
    return tagesname(d.dayOfWeek()) + QStringLiteral(",\t") + QString::number(d.day()) + QStringLiteral(". ")
        + monatsname(d.month()) + QLatin1Char(' ') + QString::number(d.year());
}

} // namespace wk

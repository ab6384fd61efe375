#pragma once
// The program's date conventions, fixed at start for the whole run: dates as
// "dd.mm.yyyy" and the German month and day names below (the locale's short
// names carry dots and differ, so these tables are the ones to use).
#include <QDate>
#include <QString>

namespace wk {

// Sets the German locale as the default; called once at start.
void datumsformatFestlegen();

QString monatsname(int monat);        // 1..12: "Januar" .. "Dezember"; else empty
QString monatsnameKurz(int monat);    // "Jan", "Feb", "Mär", ..., "Sept", "Okt", "Nov", "Dez"
QString tagesname(int wochentag);     // 1 = Montag .. 7 = Sonntag (QDate::dayOfWeek)
QString tagesnameKurz(int wochentag); // "Mo" .. "So"

QString datumKurz(const QDate& d);    // "dd.mm.yyyy"
QString datumLang(const QDate& d);    // "Montag," tab "13. Dezember 2024"

} // namespace wk

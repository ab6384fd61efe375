#pragma once
// Grades of other scales: which scale a grade text is written in, and its
// place on the Saxon scale (the grade number 1..24 every route carries).
// Boulder grades (Font, V) convert only among themselves.
#include <QString>

namespace wk::import::fremd {

enum class Skala { Unbekannt, Saechsisch, Franzoesisch, YDS, UIAA, Britisch, Font, V };

// The name of the scale as the table SKALEN writes it ("französisch", ...).
QString skalaName(Skala s);
bool istBoulderSkala(Skala s);
// The scale a SKALEN name or short name stands for ("französisch", "franz.", "YDS").
Skala skalaAusName(const QString& name);

// The scale a grade text is written in; boulder: the site says the line is a
// boulder, so "7A" and "6b" are Font grades and not French ones.
Skala skalaErkennen(const QString& grad, bool boulder = false);

// The Saxon grade number (1..24) of a route grade; 0 for boulder grades, for
// grades beyond the comparison table and for texts not read.
int saechsischAus(const QString& grad, Skala s);

// The grade in another scale (route scales among themselves, boulder scales
// among themselves); empty when the table has no such row.
QString umrechnen(const QString& grad, Skala von, Skala nach);

} // namespace wk::import::fremd

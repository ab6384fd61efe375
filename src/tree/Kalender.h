#pragma once
// The calendar view (the user's log by year, month and day) and the person
// view (the user's climbing partners and their ascents).
#include <QDate>
#include <QMenu>
#include <QString>

namespace wk::tree {

class TBaum;
class TKnoten;

namespace sql {
// Years of the person's ascents (PERSON_ID); NULL for ascents without date.
extern const char* const KalenderJahre;
// The person's ascents in a date range (PERSON_ID, START, STOP), with the
// calendar ascent columns; the year and the month levels sort them themselves.
extern const char* const KalenderBereich;
// The months of a year (START, STOP: its first and last day) with ascents of
// the person (PERSON_ID).
extern const char* const KalenderMonate;
// The person's ascents without date (PERSON_ID).
extern const char* const KalenderOhneDatum;
extern const char* const GradeJahr;
extern const char* const GradeMonat;
extern const char* const ExpandGradeJahr;
extern const char* const ExpandGradeMonat;
} // namespace sql

// Registers the builders of both views and their node types on the tree.
void kalenderEinrichten(TBaum& baum);
void personenEinrichten(TBaum& baum);   // in Personen.cpp
// How the calendar follows changed ascents (KalenderNachfuehrung.cpp).
void kalenderNachfuehrungEinrichten(TBaum& baum);

// "Gipfel anzeigen" (and "Weg anzeigen") for an ascent node of the calendar
// or person view: shows the form of the ascent's summit or route.
void zielAnzeigenEintraege(TBaum& b, QMenu& menue, TKnoten* k, bool mitWeg);

// Re-reads a calendar ascent node (by its date) and rebuilds it in place;
// false when the ascent is no longer there.
bool kalenderBegehungAktualisieren(TBaum& b, TKnoten* k);

// Adds a "Grade" node as the last child of a year or month (nullptr: top
// level) and returns it.
TKnoten* fctKnotenZeichnenGrade(TBaum& b, TKnoten* eltern);

// Caption of a calendar ascent: summit, route, grade text and kind with style.
struct KalenderZeile {
    QString gipfel, weg, grdr, ou, rp, grdo, art, stil;
    bool gipfelB = false, wegB = false;
    int wegTyp = 0, grdx = 0, grdsp = 0;
};
QString textKalenderBegehung(const KalenderZeile& z);

// Caption of a day node: "14." and the note's title and " ..." for a text.
QString textTag(int tag, const QString& titel, const QString& notiz);

} // namespace wk::tree

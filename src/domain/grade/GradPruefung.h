#pragma once
// Database checks and scripts around the catalogue grades: the implausible-
// grade check (tag 57) and the script of the grades of changed routes.
#include <QString>

namespace wk::db {
class FbVerbindung;
}

namespace wk {

inline constexpr int TagUnplausibleEinstufung = 57;

// SQL condition over WEGE: the af grade is above the o.U. or the RP grade of a
// Saxon-graded climbing route.
QString unplausibleEinstufungBedingung();

// "Unplausible Einstufung": reports the implausible routes, offers to mark the
// new ones with tag 57 for the user and to remove marks that no longer apply,
// then asks whether to keep the changes. Talks to the user through
// wk::dialoge(). Returns true when changes were committed.
bool pcdUnplausibleEinstufung(db::FbVerbindung& db, int nutzerId);

// "Scripte generieren" > "Grade": for every route logged in WEGE_VERSIONEN
// that has a GUID, a comment line and an update setting its four catalogue
// grade columns to their current values. Empty when there is none.
QString fctGradSkript(db::FbVerbindung& db);

// Before a rope-team row with style 3 (RP) is confirmed on a route easier than
// VI: asks whether to keep RP. False: the caller clears the style.
bool rpStilBehalten(int grdx, int stil);

} // namespace wk

#pragma once
// The manual order of areas, summits and routes among their siblings (POSNR).
// Every function runs on the one transaction and throws DbFehler; callers wrap
// them in an Arbeitsschritt and send the change notices.
#include <QString>

namespace wk::orte::position {

// A level of the catalogue: the table and the column naming the parent.
struct Ebene {
    const char* tabelle;
    const char* elternSpalte;
};
inline constexpr Ebene Gebiete{"GEBIETE", "REGION_ID"};
inline constexpr Ebene Gipfel{"GIPFEL", "GEBIET_ID"};
inline constexpr Ebene Wege{"WEGE", "GIPFEL_ID"};

// Numbers the children of a parent 1..n in their current order (position,
// then key), so that shifting by one moves exactly one place.
void ordnen(const Ebene& e, int elternId);
int position(const Ebene& e, int id);
int eltern(const Ebene& e, int id);
int maximum(const Ebene& e, int elternId);   // 0 for none
// Opens a gap at t: every child at t or later moves one down.
void luecke(const Ebene& e, int elternId, int t);
// The record ends directly before position t of its siblings (beyond the last:
// at the end). The parent may be another one: the gap it leaves is closed and
// one opened where it goes. Both levels must be ordered (ordnen) first.
void vor(const Ebene& e, int id, int neuesEltern, int t);

} // namespace wk::orte::position

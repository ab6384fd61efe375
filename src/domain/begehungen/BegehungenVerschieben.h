#pragma once
// Ascents moved in the tree: to another route, and within one day of the
// calendar. One Arbeitsschritt each, committed, with the change notices;
// errors leave as DbFehler.
#include <QString>

namespace wk::begehungen {

// The ascent belongs to another route from now on; the rope team's derived
// values and the current user's summit counts follow.
void pcdBegehungZuWeg(int begehungId, int wegId);
// The ascent goes directly before another ascent of the same date (ordering
// that day for every user). False when the dates differ: nothing changed.
bool fctKalenderBegehungVor(int begehungId, int zielId);

} // namespace wk::begehungen

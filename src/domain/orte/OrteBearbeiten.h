#pragma once
// Structural editing of the places: starting new regions, areas and summits
// in their forms' datasets, moving and reordering areas, groups and summits,
// and merging two summits. Each change runs in one Arbeitsschritt (rolled back
// as a whole when a statement fails), commits and sends its change notices;
// errors leave as DbFehler.
#include <QString>

namespace wk::orte {

// --- new records: the form's dataset (SetRegion, SetGebiet, SetGipfel) is
// put into insert mode with the key and the fixed fields set; nothing is
// stored until the form posts. Pending edits of the dataset are posted first.
// Each returns the new key.
int fctNeueRegionBeginnen(int landId);           // landId 0: no country
int fctNeuesGebietBeginnen(int regionId);
// vorGipfelId > 0: the new summit takes that summit's place, which (with all
// later ones) moves one down at once.
int fctNeuerGipfelBeginnen(int gebietId, int gruppeId, int vorGipfelId = 0);
// A new summit was not saved: the area's positions are closed up again.
void pcdNeuenGipfelVerworfen(int gebietId);

// --- moving (drag and drop in the tree)
// An area goes to the end of another region; the old region is closed up.
void pcdGebietInRegion(int gebietId, int regionId);
// An area goes before another area of the same region; false (nothing
// changed) when the target lies in another region.
bool fctGebietVor(int gebietId, int zielGebietId);
// A group with its summits goes to another area (the summits at its end).
void pcdGruppeInGebiet(int gruppeId, int gebietId);
// A summit goes to the end of an area and leaves its group.
void pcdGipfelInGebiet(int gipfelId, int gebietId);
// A summit joins a group (and the group's area, when it lies elsewhere).
void pcdGipfelZurGruppe(int gipfelId, int gruppeId);
// A summit goes before another summit, also in another area; it joins the
// target's group or leaves any group when the target has none.
void pcdGipfelVor(int gipfelId, int zielGipfelId);

// --- merging: the source summit goes into the target (routes of the same
// name are merged, the others move over; ascents, comments, tags, bookmarks,
// pictures and outside keys follow) and is deleted. False: nothing changed.
bool fctGipfelZusammenfuehren(int quelleId, int zielId);

} // namespace wk::orte

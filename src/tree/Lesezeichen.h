#pragma once
// Going back to a record the tree remembered: a bookmark, the last selection
// after a filter rebuilt the view, a hit of the quick search.
#include "tree/Baum.h"

namespace wk::tree {

// Switches to the bookmark's view when needed and selects its node: places,
// routes and ascents in the geographic view, an ascent under its day in the
// calendar view. Success: the tree gets the focus and shows the node; else the
// record forms are hidden. Errors count as failure.
bool fctZumLesezeichen(TBaum& b, const TLesezeichenDaten& l);

// Calendar view: opens the ascent's day (or the month or year an uncertain
// date hangs under) and selects the ascent; nullptr when it is not there.
TKnoten* kalenderBegehungWaehlen(TBaum& b, int begehungId);

} // namespace wk::tree

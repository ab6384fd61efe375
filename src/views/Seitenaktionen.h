#pragma once
// What the links of the information pages and the list window change or look
// up. Each change commits and sends its notice; the windows only call these.
#include "db/Aenderungen.h"

namespace wk::views {

// The first map of an area, 0 without one.
int fctKarteZuGebiet(int gebietId);
// Whether the place, route or ascent still exists (a page may be older than a delete).
bool fctDatensatzVorhanden(wk::db::Satzart art, int id);
// The route's mark "X" on or off.
bool pcdWegMarkieren(int wegId, bool an);
// Deletes every comment of the author after asking; false when nothing was deleted.
bool pcdKommentareVonAutorLoeschen(int autorId);
// One of the user's bookmarks.
bool pcdLesezeichenLoeschen(int id);
// An entry of the route or summit name dictionary.
bool pcdWoerterbuchEintragLoeschen(bool wege, int id);

} // namespace wk::views

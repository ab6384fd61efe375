#pragma once
// The tree's context-menu entries of tags, bookmarks and filters, and the
// bookmark commands on nodes.
#include "tags/Lesezeichen.h"
#include "tree/Knoten.h"

namespace wk::tree {
class TBaum;
class TKnoten;
} // namespace wk::tree

namespace wk::tags {

class TForm_PopUpTAGS;

// Geographic view: "Lesezeichen zufügen"/"Lesezeichen löschen", "Markieren ...",
// "Markierungen bearbeiten", on summits "Ohne Filter"; calendar view:
// "Lesezeichen zufügen", "Markieren...". Once per tree.
void baumMenueEinrichten(wk::tree::TBaum& baum, TForm_PopUpTAGS& auswahl);

// The bookmark of a node (its caption with its parent's as title, the path
// above it as info, the view in force).
LesezeichenSatz lesezeichenVonKnoten(const wk::tree::TBaum& baum, wk::tree::TKnoten* k);
wk::tree::TLesezeichenDaten alsBaumLesezeichen(const LesezeichenSatz& l);

// "Lesezeichen zufügen": a new bookmark, or the time stamp of the one there is
// renewed; the node is drawn again with the bookmark colour. True when new.
bool pcdLesezeichenZufuegen(wk::tree::TBaum& baum, wk::tree::TKnoten* k);
// "Lesezeichen löschen".
bool pcdLesezeichenLoeschen(wk::tree::TBaum& baum, wk::tree::TKnoten* k);

} // namespace wk::tags

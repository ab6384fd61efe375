#pragma once
// Puts the area map into the program: the tree's context entries "Karte",
// "Filter visualisieren", "Karte zuordnen ..." and "Übersicht aus GPS-Daten",
// the area page's link, the map following the tree's selection, and a click
// on the map selecting the summit in the tree.
namespace wk::tree {
class TBaum;
}

namespace wk::app {

class TFormMain;

// The window can be found by its object name "Form_Karte".
void karteEinbinden(TFormMain& f, wk::tree::TBaum& baum);

} // namespace wk::app

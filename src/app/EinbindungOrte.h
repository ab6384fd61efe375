#pragma once
// Puts the place forms (region, area, summit group, summit) into the right
// half of the main window and lets the tree show them.
namespace wk::tree {
class TBaum;
}

namespace wk::app {

class TFormMain;

// Registers the forms with the window, shows them for the tree's place
// nodes, follows their deletions in the tree and connects "Gipfel Nr.".
// The forms can be found later by their object names ("FrameRegion",
// "FrameGebiet", "FrameGipfelgruppe", "FrameGipfel").
void orteEinbinden(TFormMain& f, wk::tree::TBaum& baum);

} // namespace wk::app

#pragma once
// Puts the information pages into the main window: the page frame into the
// right half (shown for the tree's nodes in the "HTML" display mode) and the
// list window with the menu commands that fill it.
namespace wk::tree {
class TBaum;
}

namespace wk::app {

class TFormMain;

// The frame can be found by its object name "Frame_HTML", the list window
// by "FormPopUpHTML".
void htmlEinbinden(TFormMain& f, wk::tree::TBaum& baum);

} // namespace wk::app

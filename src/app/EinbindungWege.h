#pragma once
// Puts the route forms into the main window and lets the tree show them.
namespace wk::tree {
class TBaum;
}

namespace wk::app {
class TFormMain;

void wegeEinbinden(TFormMain& f, wk::tree::TBaum& baum);

} // namespace wk::app

#pragma once
// Puts the ascent form into the main window: the tree's ascent nodes and the
// route form's "Begehung" button show it.
namespace wk::tree {
class TBaum;
}

namespace wk::app {
class TFormMain;

void begehungenEinbinden(TFormMain& f, wk::tree::TBaum& baum);

} // namespace wk::app

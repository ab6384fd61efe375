#pragma once
// "Eigenschaften" in the tree's context menus: the properties window for
// regions, areas, summits, routes, comments and calendar years and months.
namespace wk::tree {
class TBaum;
}

namespace wk::app {

class TFormMain;

// Call after the statistics are in the window (the diagram uses their module).
void eigenschaftenEinbinden(TFormMain& f, wk::tree::TBaum& baum);

} // namespace wk::app

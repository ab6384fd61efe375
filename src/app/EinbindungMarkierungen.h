#pragma once
// Tags, bookmarks, filters and the quick search in the main window: the tag
// view, the chooser and the assignment form, the filter menu of "Ansicht",
// the bookmarks of "Extras", the tag maintenance commands, the search field
// above the tree.
namespace wk::tree {
class TBaum;
}

namespace wk::app {
class TFormMain;

void markierungenEinbinden(TFormMain& f, wk::tree::TBaum& baum);

} // namespace wk::app

#pragma once
// "Suchen" > "Suchen" (Ctrl+F): the search dialog, its results reached in the
// navigation tree. The tree enables the entry outside the calendar view.
namespace wk::tree {
class TBaum;
}

namespace wk::app {

class TFormMain;

void sucheEinbinden(TFormMain& f, wk::tree::TBaum& baum);

} // namespace wk::app

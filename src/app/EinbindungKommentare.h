#pragma once
// Comments and day notes in the main window: the comment form for comment
// nodes, the day-note form for the days of the calendar view.
namespace wk::tree {
class TBaum;
}

namespace wk::app {

class TFormMain;

void kommentareEinbinden(TFormMain& f, wk::tree::TBaum& baum);

} // namespace wk::app

#pragma once
// The statistics view with its diagram frame, the information pane texts of
// the topics, and the program tips.
namespace wk::tree {
class TBaum;
}

namespace wk::app {

class TFormMain;

void statistikEinbinden(TFormMain& f, wk::tree::TBaum& baum);

} // namespace wk::app

#pragma once
// Puts the online services and the Teufelsturm import into the main window:
// the database updates at start, the update check and the web pages of the
// help menu, the data updates and the import window.
namespace wk::tree {
class TBaum;
}

namespace wk::app {
class TFormMain;

void onlineEinbinden(TFormMain& f, wk::tree::TBaum& baum);

} // namespace wk::app

#pragma once
// The tree editing in the main window: the new-record commands of the
// context menu, of the forms' buttons and of "Datei" > "Neu" > "Region" show
// the forms in their new-record state; the forms' saves and discards end it.
namespace wk::tree {
class TBaum;
}

namespace wk::app {

class TFormMain;

// Call after the place, route and ascent forms are in the window.
void bearbeitungEinbinden(TFormMain& f, wk::tree::TBaum& baum);

} // namespace wk::app

#pragma once
// Persons in the main window: the person form for person nodes, "Neu" >
// "Person", the name list ("Fenster" > "Namen" and the ascent form's button)
// with dragging into rope teams, and "Nicht zugeordnete Personen löschen...".
namespace wk::tree {
class TBaum;
}

namespace wk::app {

class TFormMain;

// Call after the ascent form is in the window.
void personenEinbinden(TFormMain& f, wk::tree::TBaum& baum);

} // namespace wk::app

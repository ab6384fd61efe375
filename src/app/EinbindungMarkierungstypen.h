#pragma once
// Tag types and the name dictionary in the main window: the tag-type form
// for tag-type nodes, "Neuer Markierungstyp" / "Neuer Untertyp" in the tag
// view, "Datei" > "Neu" > "Markierungstyp", the window "Markierungstags"
// ("Fenster" > "Markierungen"), and the dictionary's editing links, "Spelling"
// and the tip of the summit dictionary.
namespace wk::tree {
class TBaum;
}

namespace wk::app {
class TFormMain;

void markierungstypenEinbinden(TFormMain& f, wk::tree::TBaum& baum);

} // namespace wk::app

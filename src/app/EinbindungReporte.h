#pragma once
// Puts reports and exports into the main window: "Extras" > "Reporte", the
// report entries of the tree's context menus, "Datei" > "Export", the summit
// list filter and the message pane's copy and save.
namespace wk::tree {
class TBaum;
}

namespace wk::app {
class TFormMain;

void reporteEinbinden(TFormMain& f, wk::tree::TBaum& baum);

} // namespace wk::app

#pragma once
// Backup and restore in the main window: the menu entries of "Datensicherung"
// and "Versionssicherung leeren...", the automatic backup at close, the restore
// offered at start and the report of a failed automatic backup.
namespace wk::tree {
class TBaum;
}

namespace wk::app {
class TFormMain;

// Before FormCreate: the restore the start may offer when there is no database.
void sicherungBeimStartEinbinden(TFormMain& f);
// With the modules: menu entries, automatic backup at close.
void sicherungEinbinden(TFormMain& f, wk::tree::TBaum& baum);

} // namespace wk::app

#pragma once
// Puts the import of special formats into the main window: "Datei" >
// "Import" > "CSV Format" and the help entry "CSV (Excel) Import".
namespace wk::app {
class TFormMain;

void importEinbinden(TFormMain& f);

} // namespace wk::app

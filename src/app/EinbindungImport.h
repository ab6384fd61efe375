#pragma once
// Puts the import of special formats into the main window: "Datei" >
// "Import" > "CSV Format" and the help entry "CSV (Excel) Import"; the import
// of other sites' logbooks: "Datei" > "Import" > "Logbuch anderer Seiten ...".
namespace wk::app {
class TFormMain;

void importEinbinden(TFormMain& f);

} // namespace wk::app

#pragma once
class QWidget;

namespace wk::app {

// Blocks the stop signals (SIGTERM, SIGINT, SIGHUP) in the calling thread;
// call first in main(), before any thread exists, so every thread inherits the
// block. The database engine's threads then never take them: one interrupted
// there can hang the engine at the next detach.
void stopSignaleSperren();
// Set on the main window when a stop signal closes it: the close is not refused.
inline constexpr char SignalBeendet[] = "wkSignalBeendet";

// Reads the blocked stop signals on the event loop and ends the program
// through the main window's normal close (settings saved, database
// disconnected); dialogs open at that moment are closed first.
void beiSignalBeenden(QWidget* hauptfenster);

} // namespace wk::app

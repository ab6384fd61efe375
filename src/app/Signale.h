#pragma once
class QWidget;

namespace wk::app {

// Ends the program through the main window's normal close (settings saved,
// database disconnected) when the system asks it to stop (SIGTERM, SIGINT,
// SIGHUP). Call after connecting: the database engine installs handlers of
// its own on its first attachment that would otherwise swallow the request.
void beiSignalBeenden(QWidget* hauptfenster);

} // namespace wk::app

#pragma once
// What the start adds around the database: the version check, and the
// configuration file saved along the way (after the start, after a login,
// after changes) rather than only at close.
#include <QString>

namespace wk::app {
class TFormMain;

// With the modules, after the one that sets the version step of the updates:
// the check for a logbook too new, the saving of settings.
void startEinbinden(TFormMain& f);

// Saves the configuration atomically to its file. A failure is told once per
// run (with the reason); false then. Options and other modules call it after
// a change that should survive a crash.
bool konfigurationSpeichern();

} // namespace wk::app

#pragma once
// Options and maintenance in the main window: "Verwaltung" > "Optionen",
// "Datenbestand prüfen", the support functions (disconnect, connect, the
// script window) and "Hilfe" > "Über Wandkladde VI ...".
#include <QString>

namespace wk::tree {
class TBaum;
}

namespace wk::app {
class TFormMain;

void wartungEinbinden(TFormMain& f, wk::tree::TBaum& baum);

// The menu entries that stay usable while the logbook is disconnected.
bool ohneVerbindungNutzbar(const QString& name);

} // namespace wk::app

#pragma once
// Files handed to the program (the command line, a file manager, a later
// start on the same logbook): a backup is restored after asking, a summit
// list becomes the tree's filter.
#include <QStringList>

class QWidget;

namespace wk::app {
class TFormMain;

// The window to the front: shown, not minimized, raised and active; an open
// dialog of it comes first.
void fensterNachVorn(QWidget& fenster);

// Opens each file by its kind; unknown kinds and a busy window are told.
void dateienOeffnen(TFormMain& f, const QStringList& dateien);

// The files among the program's arguments (after Qt took its own).
QStringList dateiArgumente(const QStringList& argumente);

// Names, icon and desktop entry of the program.
void anwendungEinrichten();

} // namespace wk::app

#pragma once
// The backup taken before a downloaded database update runs. This is the one
// place the online services reach the backup of the logbook.
#include <QString>

namespace wk::online {

// Backs up the logbook; false (with the German reason) when no backup could be
// made - then the update does not run. datei: the backup written.
bool fctSicherungVorUpdate(QString* datei, QString* fehler);

} // namespace wk::online

#pragma once
// The newest database version this installation knows, so that a logbook
// written by a newer program is left alone.
#include <QString>

namespace wk::db {

// DB_VERSION_COMP of the connected database (0 when it cannot be read).
int fctDBVersion();

// The highest version this installation knows: the program's own
// (programmVersion), or the highest the update scripts file
// (DBUpdates/SQLUpdates.xml) leads to.
int fctBekannteDBVersion(const QString& programmordner, int programmVersion);

// True (after telling the user) when the connected database is newer than
// every version known here: it must not be changed, the start ends.
bool fctDBZuNeu(int bekannt);

} // namespace wk::db

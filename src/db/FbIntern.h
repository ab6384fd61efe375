#pragma once
// For the database layer's own files that talk to the client library directly
// (the services of backup and restore): the master interface and the one way
// a Firebird status becomes a DbFehler.
#include "db/Fb.h"

#include <firebird/Interface.h>

namespace wk::db {

Firebird::IMaster* fbMaster();
[[noreturn]] void fbFehlerWerfen(const Firebird::FbException& e);

} // namespace wk::db

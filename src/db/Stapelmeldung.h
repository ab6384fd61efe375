#pragma once
// The batch notice that names every kind of record.
#include "db/Aenderungen.h"

namespace wk::db {

// After a restore or free SQL anything may have changed: every view reads afresh.
Aenderung allesGeaendert();

} // namespace wk::db

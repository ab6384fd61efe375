#pragma once
// Every row of every table of the logbook as text, table by table, so a test
// can say "the logbook equals the state before" and name the first difference.
// Work and journal tables (TMP_*, IMPORT_*, WK_JOURNAL) are left out.
#include "db/DM1.h"

#include <QMap>
#include <QStringList>

namespace wk::test {

using Logbuchabzug = QMap<QString, QStringList>;   // table → its rows, sorted

Logbuchabzug logbuchAbziehen(wk::db::TDM1& dm);
// Empty when equal, otherwise the tables and rows that differ.
QString unterschied(const Logbuchabzug& vorher, const Logbuchabzug& nachher);

} // namespace wk::test

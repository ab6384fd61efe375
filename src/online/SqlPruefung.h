#pragma once
// Checks of the SQL a data-update document carries, by reading its tokens
// (never by looking for words in the text).
#include <QString>

namespace wk::online {

// The counting statement of a data update may only read: exactly
//   select count(* | [distinct|all] column) [[as] name] from table [alias] [where condition] [;]
// where the condition holds columns, literals, operators and the keywords of
// comparisons, and nothing that calls (no name followed by "(": no gen_id, no
// functions, no procedures), no "next value for", no subquery, no comment.
struct ZaehlPruefung {
    bool ok = false;
    QString tabelle;   // upper case (quoted names as written)
    QString grund;     // why it was refused (German)
};
ZaehlPruefung zaehlanweisungPruefen(const QString& sql);

// True when a statement moves a sequence itself ("gen_id(...)" or
// "next value for ..." outside literals and quoted names). Sequences stay
// moved when the unit of work is undone. Unreadable text counts as true.
bool bewegtSequenz(const QString& sql);

} // namespace wk::online

#pragma once
// Small readers shared by the lookups: every one answers null, 0 or "" when
// the statement fails, so a bad name from outside never ends in an exception.
#include "db/DM1.h"

namespace wk::db::intern {

QVariant ersterWert(const QString& sql, const Parameter& p = {});
int schluessel(const QString& sql, const Parameter& p = {});
QString text(const QString& sql, const Parameter& p = {});
bool vorhanden(const QString& sql, const Parameter& p = {});
// "ausdruck = :parameter" compared character for character. The database's
// default collation ignores case, blanks and punctuation ("Nord-Wand" equals
// "Nordwand"); a name lookup must see them, so that "scharf" stays exact and
// the variants are tried only where they are meant to be.
QString gleich(const QString& ausdruck, const QString& parameter);

// All rows; empty on error.
QVector<QVariantMap> zeilen(const QString& sql, const Parameter& p = {});

} // namespace wk::db::intern

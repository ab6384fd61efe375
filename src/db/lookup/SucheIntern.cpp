/*
 * Wraps dm1()'s statement runners so that a lookup can read one value, one key, one text, a yes/no
 * or all rows. A DbFehler is logged as a warning and turned into an empty answer. gleich builds
 * the comparison fragment that lookups paste into their statements.
 */
#include "db/lookup/SucheIntern.h"

namespace wk::db::intern {

QVariant ersterWert(const QString& sql, const Parameter& p)
{
    try {
        return dm1().fctSQLErsterWert(sql, p);
    } catch (const DbFehler& e) {
        qWarning("Suche: %s", qPrintable(e.text()));
        return {};
    }
}

// A null or non-numeric first value gives 0, so 0 doubles as "not found" for every key.
int schluessel(const QString& sql, const Parameter& p)
{
    const QVariant w = ersterWert(sql, p);
    if (w.isNull()) return 0;
    bool ok = false;
    const qint64 n = w.toLongLong(&ok);
    return ok ? int(n) : 0;
}

QString text(const QString& sql, const Parameter& p)
{
    const QVariant w = ersterWert(sql, p);
    return w.isNull() ? QString() : w.toString();
}

bool vorhanden(const QString& sql, const Parameter& p)
{
    try {
        return !dm1().fctSQLZeilen(sql, p).isEmpty();
    } catch (const DbFehler& e) {
        qWarning("Suche: %s", qPrintable(e.text()));
        return false;
    }
}

// Both sides are put into ISO8859_1 with its own collation, the parameter after a cast to
// VARCHAR(8000). For example, gleich("g.NAME", "n") yields "(g.NAME) COLLATE ISO8859_1 = CAST(:n
// AS VARCHAR(8000) CHARACTER SET ISO8859_1) COLLATE ISO8859_1".
QString gleich(const QString& ausdruck, const QString& parameter)
{
    return QStringLiteral("(%1) COLLATE ISO8859_1 = CAST(:%2 AS VARCHAR(8000) CHARACTER SET ISO8859_1) COLLATE ISO8859_1")
        .arg(ausdruck, parameter);
}

QVector<QVariantMap> zeilen(const QString& sql, const Parameter& p)
{
    try {
        return dm1().fctSQLZeilen(sql, p);
    } catch (const DbFehler& e) {
        qWarning("Suche: %s", qPrintable(e.text()));
        return {};
    }
}

} // namespace wk::db::intern

/*
 * Snapshots every row of every user table as sorted text lines and diffs two snapshots.
 * logbuchAbziehen lists the tables from the system catalogue, skipping system tables, views,
 * relations whose type is not 0, and the TMP_, IMPORT_ and WK_JOURNAL prefixes. It reads each
 * table with select * and turns each row into NAME=value pairs. unterschied compares the two
 * snapshots table by table by line membership.
 */
#include "Logbuchabzug.h"

#include <QDate>
#include <QDateTime>
#include <QSet>

namespace wk::test {

namespace {
QString text(const QVariant& v)
{
    // Null gets its own marker so it never equals an empty string, which prints as "".
    if (v.isNull() || !v.isValid()) return QStringLiteral("<null>");
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(Qt::ISODateWithMs);
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
    // Seventeen significant digits print doubles that differ only in the last bits differently.
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 17);
    return QLatin1Char('"') + v.toString() + QLatin1Char('"');
}
} // namespace

Logbuchabzug logbuchAbziehen(wk::db::TDM1& dm)
{
    Logbuchabzug a;
    // Sorted by name, so tables are read in a fixed order.
    const auto tabellen = dm.fctSQLZeilen(QStringLiteral(
        "select trim(rdb$relation_name) as t from rdb$relations where coalesce(rdb$system_flag, 0) = 0 "
        "and rdb$view_blr is null and coalesce(rdb$relation_type, 0) = 0 "
        "and rdb$relation_name not starting with 'TMP_' and rdb$relation_name not starting with 'IMPORT_' "
        "and rdb$relation_name not starting with 'WK_JOURNAL' order by 1"));
    for (const auto& t : tabellen) {
        const QString name = t.value(QStringLiteral("T")).toString();
        QStringList zeilen;
        wk::db::FbAbfrage q(dm.verbindung());
        q.setSql(QStringLiteral("select * from ") + name);
        q.oeffnen();
        while (!q.eof()) {
            QStringList felder;
            for (int i = 0; i < q.feldAnzahl(); ++i) felder << q.feldName(i) + QLatin1Char('=') + text(q.wert(i));
            zeilen << felder.join(QLatin1Char(' '));
            q.weiter();
        }
        q.schliessen();
        // select * has no order by, so the rows are sorted to keep the snapshot independent of the
        // order the server returns them in.
        zeilen.sort();
        a.insert(name, zeilen);
    }
    return a;
}

QString unterschied(const Logbuchabzug& vorher, const Logbuchabzug& nachher)
{
    QStringList t;
    QSet<QString> namen;
    for (auto it = vorher.cbegin(); it != vorher.cend(); ++it) namen.insert(it.key());
    for (auto it = nachher.cbegin(); it != nachher.cend(); ++it) namen.insert(it.key());
    QStringList sortiert(namen.begin(), namen.end());
    sortiert.sort();
    for (const QString& n : sortiert) {
        // A table missing on one side yields an empty list, so all its rows show as removed or
        // added.
        const QStringList a = vorher.value(n), b = nachher.value(n);
        if (a == b) continue;
        // For each differing table, lines missing after are listed first as "TABLE - row" and new
        // lines then as "TABLE + row", in their sorted order.
        const QSet<QString> sa(a.begin(), a.end()), sb(b.begin(), b.end());
        for (const QString& z : a)
            if (!sb.contains(z)) t << n + QStringLiteral(" - ") + z;
        for (const QString& z : b)
            if (!sa.contains(z)) t << n + QStringLiteral(" + ") + z;
    }
    return t.join(QLatin1Char('\n'));
}

} // namespace wk::test

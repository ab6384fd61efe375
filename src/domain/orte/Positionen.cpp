/*
 * Implements the POSNR helpers for any Ebene by putting the level's table and parent column into
 * SQL text and running it on dm1. ordnen normalises one parent's children to 1..n. luecke and vor
 * shift ranges by exactly one and depend on that numbering. position, eltern and maximum are
 * one-value lookups.
 */
#include "domain/orte/Positionen.h"

#include "db/DM1.h"

namespace wk::orte::position {

using wk::db::dm1;

namespace {
// Table and column names are the constants above, never outside text.
QString s(const char* text, const Ebene& e)
{
    // replace, not arg(): a statement may name the table alone.
    return QString::fromLatin1(text)
        .replace(QLatin1String("%1"), QLatin1String(e.tabelle))
        .replace(QLatin1String("%2"), QLatin1String(e.elternSpalte));
}
} // namespace

void ordnen(const Ebene& e, int elternId)
{
    auto& dm = dm1();
    // Rows without a position sort last, and ties are broken by key, so the order is stable across
    // calls.
    const auto zeilen = dm.fctSQLZeilen(s("select id, posnr from %1 where %2=:P order by posnr nulls last, id", e),
                                        {{QStringLiteral("P"), elternId}});
    int n = 0;
    for (const QVariantMap& z : zeilen) {
        ++n;
        const QVariant p = z.value(QStringLiteral("POSNR"));
        // Rows already at their number are skipped, so an ordered parent causes no writes.
        // Example: 1, 2, 4, NULL updates only 4 to 3 and NULL to 4.
        if (!p.isNull() && p.toInt() == n) continue;
        dm.ausfuehren(s("update %1 set posnr=:N where id=:ID", e),
                      {{QStringLiteral("N"), n}, {QStringLiteral("ID"), z.value(QStringLiteral("ID"))}});
    }
}

int position(const Ebene& e, int id)
{
    return int(dm1().fctSQLZahl(s("select posnr from %1 where id=:ID", e), {{QStringLiteral("ID"), id}}));
}

int eltern(const Ebene& e, int id)
{
    return int(dm1().fctSQLZahl(s("select %2 from %1 where id=:ID", e), {{QStringLiteral("ID"), id}}));
}

int maximum(const Ebene& e, int elternId)
{
    // coalesce gives 0 for a parent without children, so a caller's max + 1 becomes 1.
    return int(dm1().fctSQLZahl(s("select coalesce(max(posnr), 0) from %1 where %2=:P", e), {{QStringLiteral("P"), elternId}}));
}

void luecke(const Ebene& e, int elternId, int t)
{
    dm1().ausfuehren(s("update %1 set posnr=posnr+1 where %2=:P and posnr>=:T", e),
                     {{QStringLiteral("P"), elternId}, {QStringLiteral("T"), t}});
}

void vor(const Ebene& e, int id, int neuesEltern, int t)
{
    auto& dm = dm1();
    const int alt = eltern(e, id);
    const int n = position(e, id);
    const auto P = [](const char* name, const QVariant& v) { return std::make_pair(QString::fromLatin1(name), v); };
    if (alt == neuesEltern) {
        if (n < t) {
            // Moving down (n < t): the rows between n and t move up one, and the record takes t -
            // 1, directly before the target. Example: n = 2, t = 5 turns 3 and 4 into 2 and 3, and
            // the record gets 4.
            dm.ausfuehren(s("update %1 set posnr=posnr-1 where %2=:P and posnr>:N and posnr<:T", e),
                          {P("P", alt), P("N", n), P("T", t)});
            dm.ausfuehren(s("update %1 set posnr=:T where id=:ID", e), {P("T", t - 1), P("ID", id)});
        } else if (t < n) {
            // Moving up (t < n): rows t..n-1 move down one, and the record takes t. When n equals
            // t nothing is written.
            dm.ausfuehren(s("update %1 set posnr=posnr+1 where %2=:P and posnr<:N and posnr>=:T", e),
                          {P("P", alt), P("N", n), P("T", t)});
            dm.ausfuehren(s("update %1 set posnr=:T where id=:ID", e), {P("T", t), P("ID", id)});
        }
        return;
    }
    // Another parent: the hole in the old parent is closed, a gap is opened at t in the new one,
    // and then position and parent are written in one update.
    dm.ausfuehren(s("update %1 set posnr=posnr-1 where %2=:P and posnr>:N", e), {P("P", alt), P("N", n)});
    luecke(e, neuesEltern, t);
    dm.ausfuehren(s("update %1 set posnr=:T, %2=:E where id=:ID", e), {P("T", t), P("E", neuesEltern), P("ID", id)});
}

} // namespace wk::orte::position

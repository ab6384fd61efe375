/*
 * Moves an ascent to another route, and moves an ascent among the ascents of its day. Both
 * functions read the keys they need through small single-value queries and do all their writes
 * inside one Arbeitsschritt. Each finishes the step with abschliessen only after the change
 * notices have gone out through melden. fctKalenderBegehungVor first renumbers the whole day
 * without gaps from 1, and only then shifts the neighbours, so the position arithmetic works on
 * consecutive numbers.
 */
#include "domain/begehungen/BegehungenVerschieben.h"

#include "config/Fortschritt.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"

namespace wk::begehungen {

using wk::db::Arbeitsschritt;
using wk::db::dm1;
using wk::db::Satzart;
using wk::db::Vorgang;

namespace {

// Runs a query with one :ID parameter and returns its number as an int; every lookup in this file
// goes through it.
int zahl(const char* sql, int id)
{
    return int(dm1().fctSQLZahl(QString::fromLatin1(sql), {{QStringLiteral("ID"), id}}));
}

} // namespace

void pcdBegehungZuWeg(int begehungId, int wegId)
{
    auto& dm = dm1();
    Arbeitsschritt schritt;
    // The current route is read inside the step, before anything is written. The early return for
    // the same route, or for a key of 0 or below, leaves without abschliessen and changes nothing.
    const int alterWeg = zahl("select weg_id from begehungen where id=:ID", begehungId);
    if (alterWeg == wegId || wegId <= 0) return;
    // Both summits are read before the update, because afterwards the old route can no longer be
    // reached from the ascent.
    const int alterGipfel = zahl("select gipfel_id from wege where id=:ID", alterWeg);
    const int neuerGipfel = zahl("select gipfel_id from wege where id=:ID", wegId);
    const wk::db::Parameter b{{QStringLiteral("B"), begehungId}};
    dm.ausfuehren(QStringLiteral("update begehungen set weg_id=:W where begehungen.id=:B"),
                  {{QStringLiteral("W"), wegId}, {QStringLiteral("B"), begehungId}});
    // Touched, so the database derives grade and lead again for the new route.
    dm.ausfuehren(QStringLiteral("update seilschaft set V='T' where v='T' and begehung_id=:B"), b);
    dm.ausfuehren(QStringLiteral("update seilschaft set V='F' where v='F' and begehung_id=:B"), b);
    // Summit counts are recounted only for the logged-in person. A summit key of 0 or below is
    // skipped, and a summit shared by both routes is recounted once.
    if (wk::db::Sitzung::personId > 0) {
        const auto zaehlen = [&dm](int gipfel) {
            if (gipfel > 0)
                dm.ausfuehren(QStringLiteral("execute procedure RECOUNT_GIPFELBEST(:P, :G)"),
                              {{QStringLiteral("P"), wk::db::Sitzung::personId}, {QStringLiteral("G"), gipfel}});
        };
        zaehlen(alterGipfel);
        if (neuerGipfel != alterGipfel) zaehlen(neuerGipfel);
    }
    // The notice carries both the new route and the old one.
    wk::db::melden(Satzart::Begehung, begehungId, Vorgang::Verschoben, wegId, alterWeg);
    // Climbed state and counts of both routes and their summits.
    wk::db::melden(Satzart::Weg, alterWeg, Vorgang::Geaendert, alterGipfel);
    wk::db::melden(Satzart::Weg, wegId, Vorgang::Geaendert, neuerGipfel);
    schritt.abschliessen();
}

bool fctKalenderBegehungVor(int begehungId, int zielId)
{
    // Dropping an ascent onto itself is refused before any query runs.
    if (begehungId == zielId) return false;
    auto& dm = dm1();
    const auto datum = [&dm](int id) {
        return dm.fctSQLErsterWert(QStringLiteral("select datum from begehungen where id=:ID"), {{QStringLiteral("ID"), id}});
    };
    const QVariant d = datum(begehungId);
    // Dates also count as equal when both are null. Undated ascents therefore form one day of
    // their own, matching the "is not distinct from" comparisons below.
    if (d.isNull() != datum(zielId).isNull() || d.toDate() != datum(zielId).toDate()) return false;
    wk::FortschrittSchliesser zu;
    wk::fortschritt().zeigenBeschaeftigt(QStringLiteral("Begehung wird verschoben"));
    Arbeitsschritt schritt;
    dm.ausfuehren(QStringLiteral("delete from TMP_STATISTIK_JAHRE"));
    dm.ausfuehren(QStringLiteral("delete from TMP_REPORT_BEGEHUNGEN"));
    // The day's ascents numbered 1..n first, so one step moves one place.
    const wk::db::Parameter tag{{QStringLiteral("D"), d}};
    int n = 0;
    // Rows come in their current order, with null positions last and the key breaking ties. A row
    // that already holds its rank is not written. Example: positions 3, 3, null become 1, 2, 3.
    for (const QVariantMap& z : dm.fctSQLZeilen(
             QStringLiteral("select id, posnr from begehungen where datum is not distinct from :D order by posnr nulls last, id"), tag)) {
        ++n;
        if (!z.value(QStringLiteral("POSNR")).isNull() && z.value(QStringLiteral("POSNR")).toInt() == n) continue;
        dm.ausfuehren(QStringLiteral("update begehungen set posnr=:N where id=:ID"),
                      {{QStringLiteral("N"), n}, {QStringLiteral("ID"), z.value(QStringLiteral("ID"))}});
    }
    const int alt = zahl("select posnr from begehungen where id=:ID", begehungId);
    const int t = zahl("select posnr from begehungen where id=:ID", zielId);
    // Moving down, for example day 1..5 with ascent 2 placed before 5: positions 3 and 4 become 2
    // and 3, the ascent gets 4, and the target keeps 5, directly after it.
    if (alt < t) {
        dm.ausfuehren(QStringLiteral("update begehungen set posnr=posnr-1 where datum is not distinct from :D and posnr>:N and posnr<:T"),
                      {{QStringLiteral("D"), d}, {QStringLiteral("N"), alt}, {QStringLiteral("T"), t}});
        dm.ausfuehren(QStringLiteral("update begehungen set posnr=:T where id=:ID"), {{QStringLiteral("T"), t - 1}, {QStringLiteral("ID"), begehungId}});
    } else if (t < alt) {
        dm.ausfuehren(QStringLiteral("update begehungen set posnr=posnr+1 where datum is not distinct from :D and posnr<:N and posnr>=:T"),
                      {{QStringLiteral("D"), d}, {QStringLiteral("N"), alt}, {QStringLiteral("T"), t}});
        dm.ausfuehren(QStringLiteral("update begehungen set posnr=:T where id=:ID"), {{QStringLiteral("T"), t}, {QStringLiteral("ID"), begehungId}});
    }
    // The ascent's route key is sent along with the notice.
    wk::db::melden(Satzart::Begehung, begehungId, Vorgang::Umnummeriert, zahl("select weg_id from begehungen where id=:ID", begehungId));
    schritt.abschliessen();
    return true;
}

} // namespace wk::begehungen

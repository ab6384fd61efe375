/*
 * Carries out structural edits of the place hierarchy on the shared module dm1. It starts new
 * region, area and summit rows in their form datasets, moves areas, groups and summits to another
 * parent or before a sibling, and merges one summit into another. Ordering is left to the position
 * helpers, which keep POSNR numbered 1..n per parent. A typical move reads the old parent first,
 * writes the new parent and position, renumbers the old parent with ordnen and then sends a notice
 * through melden. Every move and merge calls abschliessen on its Arbeitsschritt only as its last
 * step, so an early return or an exception leaves the step unfinished.
 */
#include "domain/orte/OrteBearbeiten.h"

#include "db/Aenderungen.h"
#include "db/DM1.h"
#include "domain/orte/Positionen.h"

namespace wk::orte {

using wk::db::Arbeitsschritt;
using wk::db::dm1;
using wk::db::Satzart;
using wk::db::Vorgang;
namespace pos = position;

namespace {

// Runs a one-value query with :ID bound to id and truncates the result to int. Callers read a
// result of 0 or less as "no area" or "no group".
int zahl(const char* sql, int id)
{
    return int(dm1().fctSQLZahl(QString::fromLatin1(sql), {{QStringLiteral("ID"), id}}));
}

// Posts what the form still holds, then a fresh key for the table.
int neuerSchluessel(wk::db::Datensatz& ds, const char* tabelle, const char* was)
{
    auto& dm = dm1();
    if (ds.bearbeitet()) ds.post();
    // Commits the posted edits while keeping the transaction open, so they are stored before the
    // key is drawn.
    dm.commitRetaining();
    const int id = dm.fctNeueID(QString::fromLatin1(tabelle));
    // A key of 0 or less means none could be drawn. Throwing here leaves the dataset as it was
    // after the post, with no insert begun.
    if (id <= 0) throw wk::db::DbFehler(QStringLiteral("Für %1 konnte kein Schlüssel vergeben werden.").arg(QString::fromUtf8(was)));
    // The dataset is reopened on the new key and put into insert mode. ID is then set explicitly,
    // so the inserted row carries the key that was just drawn.
    ds.schliessen();
    ds.oeffnen(id);
    ds.einfuegen();
    ds.setzeWert(QStringLiteral("ID"), id);
    return id;
}

// Value written to the B, X and PRIVAT flag columns of new rows.
const QString F = QStringLiteral("F");

} // namespace

// ------------------------------------------------------------ new records

int fctNeueRegionBeginnen(int landId)
{
    auto& ds = dm1().SetRegion();
    const int id = neuerSchluessel(ds, "REGIONEN", "die neue Region");
    ds.setzeWert(QStringLiteral("B"), F);
    // A landId of 0 or less stores NULL, not a key that points to no country.
    ds.setzeWert(QStringLiteral("LAND_ID"), landId > 0 ? QVariant(landId) : QVariant());
    return id;
}

int fctNeuesGebietBeginnen(int regionId)
{
    auto& ds = dm1().SetGebiet();
    const int id = neuerSchluessel(ds, "GEBIETE", "das neue Gebiet");
    // regionId is written exactly as given; the > 0 check used for LAND_ID and GRUPPE_ID is not
    // applied here.
    ds.setzeWert(QStringLiteral("REGION_ID"), regionId);
    ds.setzeWert(QStringLiteral("B"), F);
    ds.setzeWert(QStringLiteral("X"), F);
    return id;
}

int fctNeuerGipfelBeginnen(int gebietId, int gruppeId, int vorGipfelId)
{
    auto& dm = dm1();
    auto& ds = dm.SetGipfel();
    // Pending edits are posted before any positions shift, so a changed row in this dataset is
    // written first; neuerSchluessel posts again only if the dataset is still edited.
    if (ds.bearbeitet()) ds.post();
    int posnr = 0;
    if (vorGipfelId > 0) {
        Arbeitsschritt schritt;
        // The area is numbered 1..n first, so the predecessor's position is exact. Example: with
        // positions 1..5 and vorGipfelId at 3, the summits at 3, 4 and 5 move to 4, 5 and 6, and
        // the new summit later gets 3.
        pos::ordnen(pos::Gipfel, gebietId);
        posnr = pos::position(pos::Gipfel, vorGipfelId);
        if (posnr > 0) pos::luecke(pos::Gipfel, gebietId, posnr);
        // The renumbering is finished as its own step before neuerSchluessel commits. If the new
        // summit is never posted, pcdNeuenGipfelVerworfen closes the gap.
        schritt.abschliessen();
    }
    const int id = neuerSchluessel(ds, "GIPFEL", "den neuen Gipfel");
    ds.setzeWert(QStringLiteral("GEBIET_ID"), gebietId);
    ds.setzeWert(QStringLiteral("GRUPPE_ID"), gruppeId > 0 ? QVariant(gruppeId) : QVariant());
    ds.setzeWert(QStringLiteral("X"), F);
    ds.setzeWert(QStringLiteral("PRIVAT"), F);
    ds.setzeWert(QStringLiteral("B"), F);
    // The column's own default; the dataset writes every column.
    ds.setzeWert(QStringLiteral("TYP"), 1);
    // With no predecessor, or when its position read as 0, POSNR stays unset; ordnen later sorts
    // such rows last.
    if (posnr > 0) ds.setzeWert(QStringLiteral("POSNR"), posnr);
    return id;
}

void pcdNeuenGipfelVerworfen(int gebietId)
{
    // Renumbers the area 1..n, which closes a gap left open for a summit that was never posted. A
    // gebietId of 0 or less does nothing.
    if (gebietId <= 0) return;
    Arbeitsschritt schritt;
    pos::ordnen(pos::Gipfel, gebietId);
    schritt.abschliessen();
}

// ------------------------------------------------------------ moving

void pcdGebietInRegion(int gebietId, int regionId)
{
    Arbeitsschritt schritt;
    const int alt = pos::eltern(pos::Gebiete, gebietId);
    // A drop into the same region returns before abschliessen, with nothing written.
    if (alt == regionId) return;
    // The area is appended after the last position. Example: max 4 gives POSNR 5, and an empty
    // region (max 0) gives 1.
    const int max = pos::maximum(pos::Gebiete, regionId);
    dm1().ausfuehren(QStringLiteral("update gebiete set region_id=:R, posnr=:N where id=:ID"),
                     {{QStringLiteral("R"), regionId}, {QStringLiteral("N"), max + 1}, {QStringLiteral("ID"), gebietId}});
    // The old region is renumbered only after the area has left it, which closes the hole. An old
    // parent of 0 is skipped.
    if (alt > 0) pos::ordnen(pos::Gebiete, alt);
    wk::db::melden(Satzart::Gebiet, gebietId, Vorgang::Verschoben, regionId, alt);
    schritt.abschliessen();
}

bool fctGebietVor(int gebietId, int zielGebietId)
{
    // Dropping an area onto itself changes nothing.
    if (gebietId == zielGebietId) return false;
    Arbeitsschritt schritt;
    const int region = pos::eltern(pos::Gebiete, gebietId);
    // Both areas must lie in the same region; otherwise the result is false and nothing is
    // written.
    if (region != pos::eltern(pos::Gebiete, zielGebietId)) return false;
    // vor needs siblings numbered 1..n, so the target's position read next is exact.
    pos::ordnen(pos::Gebiete, region);
    pos::vor(pos::Gebiete, gebietId, region, pos::position(pos::Gebiete, zielGebietId));
    wk::db::melden(Satzart::Gebiet, gebietId, Vorgang::Umnummeriert, region);
    schritt.abschliessen();
    return true;
}

void pcdGruppeInGebiet(int gruppeId, int gebietId)
{
    auto& dm = dm1();
    Arbeitsschritt schritt;
    // alt is the group's current area; a drop into that same area returns with nothing changed.
    const int alt = zahl("select gebiet_id from gipfelgruppen where id=:ID", gruppeId);
    if (alt == gebietId) return;
    dm.ausfuehren(QStringLiteral("update gipfelgruppen set gebiet_id=:G where id=:ID"),
                  {{QStringLiteral("G"), gebietId}, {QStringLiteral("ID"), gruppeId}});
    // The group's summits go to the end of the new area, in their order.
    int n = pos::maximum(pos::Gipfel, gebietId);
    // Example: with target max 7 and three summits in the group, they get POSNR 8, 9 and 10 and
    // the new area key.
    for (const QVariantMap& z : dm.fctSQLZeilen(QStringLiteral("select id from gipfel where gruppe_id=:ID order by posnr nulls last, id"),
                                               {{QStringLiteral("ID"), gruppeId}}))
        dm.ausfuehren(QStringLiteral("update gipfel set gebiet_id=:G, posnr=:N where id=:ID"),
                      {{QStringLiteral("G"), gebietId}, {QStringLiteral("N"), ++n}, {QStringLiteral("ID"), z.value(QStringLiteral("ID"))}});
    // The old area is closed up only after all of the group's summits have left it.
    if (alt > 0) pos::ordnen(pos::Gipfel, alt);
    wk::db::melden(Satzart::Gruppe, gruppeId, Vorgang::Verschoben, gebietId, alt);
    schritt.abschliessen();
}

// Moves one summit to an area, or takes it out of its group when it is already in that area.
void pcdGipfelInGebiet(int gipfelId, int gebietId)
{
    auto& dm = dm1();
    Arbeitsschritt schritt;
    const int alt = pos::eltern(pos::Gipfel, gipfelId);
    const int gruppe = zahl("select gruppe_id from gipfel where id=:ID", gipfelId);
    // The call does nothing only when the summit is already in this area and belongs to no group.
    if (alt == gebietId && gruppe <= 0) return;
    if (alt != gebietId) {
        const int max = pos::maximum(pos::Gipfel, gebietId);
        // Moving to another area appends the summit after max and clears gruppe_id in the same
        // update.
        dm.ausfuehren(QStringLiteral("update gipfel set gebiet_id=:G, gruppe_id=null, posnr=:N where id=:ID"),
                      {{QStringLiteral("G"), gebietId}, {QStringLiteral("N"), max + 1}, {QStringLiteral("ID"), gipfelId}});
        if (alt > 0) pos::ordnen(pos::Gipfel, alt);
    } else {
        // Same area but still in a group: only the group link is removed, and the position stays.
        dm.ausfuehren(QStringLiteral("update gipfel set gruppe_id=null where id=:ID"), {{QStringLiteral("ID"), gipfelId}});
    }
    wk::db::melden(Satzart::Gipfel, gipfelId, Vorgang::Verschoben, gebietId, alt);
    schritt.abschliessen();
}

void pcdGipfelZurGruppe(int gipfelId, int gruppeId)
{
    auto& dm = dm1();
    Arbeitsschritt schritt;
    const int alt = pos::eltern(pos::Gipfel, gipfelId);
    const int gebiet = zahl("select gebiet_id from gipfelgruppen where id=:ID", gruppeId);
    // A group whose area reads as 0 counts as gone. DbFehler is raised before anything is written.
    if (gebiet <= 0) throw wk::db::DbFehler(QStringLiteral("Die Gipfelgruppe gibt es nicht mehr."));
    if (gebiet != alt) {
        // A group lies in one area: the summit goes there too, at its end.
        const int max = pos::maximum(pos::Gipfel, gebiet);
        dm.ausfuehren(QStringLiteral("update gipfel set gebiet_id=:G, posnr=:N where id=:ID"),
                      {{QStringLiteral("G"), gebiet}, {QStringLiteral("N"), max + 1}, {QStringLiteral("ID"), gipfelId}});
        if (alt > 0) pos::ordnen(pos::Gipfel, alt);
    }
    // The group is written in a separate update, and this also runs when the area did not change.
    dm.ausfuehren(QStringLiteral("update gipfel set gruppe_id=:GR where id=:ID"),
                  {{QStringLiteral("GR"), gruppeId}, {QStringLiteral("ID"), gipfelId}});
    // The notice names the group's area as the new parent even when the summit was already there.
    wk::db::melden(Satzart::Gipfel, gipfelId, Vorgang::Verschoben, gebiet, alt);
    schritt.abschliessen();
}

void pcdGipfelVor(int gipfelId, int zielGipfelId)
{
    if (gipfelId == zielGipfelId) return;
    auto& dm = dm1();
    Arbeitsschritt schritt;
    const int alt = pos::eltern(pos::Gipfel, gipfelId);
    const int neu = pos::eltern(pos::Gipfel, zielGipfelId);
    // Both group keys are read before the move, so the later comparison sees the state before the
    // drop.
    const int gruppeAlt = zahl("select gruppe_id from gipfel where id=:ID", gipfelId);
    const int gruppeNeu = zahl("select gruppe_id from gipfel where id=:ID", zielGipfelId);
    // Both areas are ordered before vor, as it requires; the target's area is ordered only when it
    // differs.
    pos::ordnen(pos::Gipfel, alt);
    if (neu != alt) pos::ordnen(pos::Gipfel, neu);
    // The old position is kept to tell later whether the summit actually moved.
    const int vorher = pos::position(pos::Gipfel, gipfelId);
    // Example in one area: a summit at 2 dropped before a target at 5. The summits at 3 and 4 move
    // to 2 and 3, the summit gets 4, and the target stays at 5.
    pos::vor(pos::Gipfel, gipfelId, neu, pos::position(pos::Gipfel, zielGipfelId));
    // The summit takes the target's group, or NULL when the target has none.
    if (gruppeNeu != gruppeAlt)
        dm.ausfuehren(QStringLiteral("update gipfel set gruppe_id=:GR where id=:ID"),
                      {{QStringLiteral("GR"), gruppeNeu > 0 ? QVariant(gruppeNeu) : QVariant()}, {QStringLiteral("ID"), gipfelId}});
    // A change of area reports Verschoben. Within one area, Umnummeriert is sent only if the
    // position or group changed; a summit at 2 dropped before the one at 3 ends at 2 again and
    // sends no notice.
    if (neu != alt)
        wk::db::melden(Satzart::Gipfel, gipfelId, Vorgang::Verschoben, neu, alt);
    else if (vorher != pos::position(pos::Gipfel, gipfelId) || gruppeNeu != gruppeAlt)
        wk::db::melden(Satzart::Gipfel, gipfelId, Vorgang::Umnummeriert, neu);
    schritt.abschliessen();
}

// ------------------------------------------------------------ merging

bool fctGipfelZusammenfuehren(int quelleId, int zielId)
{
    // Invalid or equal keys return false without touching the database.
    if (quelleId <= 0 || zielId <= 0 || quelleId == zielId) return false;
    auto& dm = dm1();
    // Pending work is committed before the merge's step begins.
    dm.commitRetaining();
    Arbeitsschritt schritt;
    schritt.benennen(QStringLiteral("Gipfel zusammenführen"));
    // Both areas are read before the procedure runs; afterwards the source is reported as deleted.
    const int gebietQuelle = pos::eltern(pos::Gipfel, quelleId);
    const int gebietZiel = pos::eltern(pos::Gipfel, zielId);
    // The stored procedure reports its outcome in ERGEBNIS. Only a last row whose trimmed value is
    // T counts as success; no rows or any other value gives false.
    const auto zeilen = dm.fctSQLZeilen(QStringLiteral("select ERGEBNIS from pcd_mov_gipfel_id(:Q_ID,:Z_ID)"),
                                        {{QStringLiteral("Q_ID"), quelleId}, {QStringLiteral("Z_ID"), zielId}});
    if (zeilen.isEmpty() || zeilen.last().value(QStringLiteral("ERGEBNIS")).toString().trimmed() != QLatin1String("T"))
        return false;   // rolled back by the step
    wk::db::melden(Satzart::Gipfel, quelleId, Vorgang::Geloescht, gebietQuelle);
    // A Weg notice with key 0 and the target summit as parent covers all of the target's routes at
    // once.
    wk::db::melden(Satzart::Weg, 0, Vorgang::Umnummeriert, zielId);
    wk::db::melden(Satzart::Gipfel, zielId, Vorgang::Geaendert, gebietZiel);
    schritt.abschliessen();
    return true;
}

} // namespace wk::orte

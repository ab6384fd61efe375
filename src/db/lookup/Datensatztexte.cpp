// Names and texts of single records, read by key.
#include "db/lookup/Suche.h"
#include "db/lookup/SucheIntern.h"

namespace wk::db {

using intern::schluessel;
using intern::text;

namespace {
Parameter idParam(int id) { return {{QStringLiteral("ID"), id}}; }

// Keys of zero or below never reach the database and give an empty string.
QString textNachId(const QString& sql, int id) { return id > 0 ? text(sql, idParam(id)) : QString(); }

// Joins the parts that are not empty with one blank.
QString verbunden(const QStringList& teile)
{
    QStringList l;
    for (const QString& t : teile)
        if (!t.trimmed().isEmpty()) l << t.trimmed();
    return l.join(QLatin1Char(' '));
}

// The join runs from a route aliased w through g and ge up to the region r. The statement it is
// appended to must already name wege as w, and the caller supplies the where clause after it.
const QString VonWegZurRegion = QStringLiteral(
    "inner join gipfel g on g.id=w.gipfel_id inner join gebiete ge on ge.id=g.gebiet_id "
    "inner join regionen r on r.id=ge.region_id ");
} // namespace

// These four functions each read one name column by primary key, and give empty for keys of zero
// or below.
QString fctRegionName(int id) { return textNachId(QStringLiteral("select region from regionen where id=:ID"), id); }
QString fctGebietName(int id) { return textNachId(QStringLiteral("select gebiet from gebiete where id=:ID"), id); }
QString fctGruppenName(int id) { return textNachId(QStringLiteral("select gruppe from gipfelgruppen where id=:ID"), id); }
QString fctGipfelName(int id) { return textNachId(QStringLiteral("select gipfel from gipfel where id=:ID"), id); }

int fctGipfelIDZuWeg(int wegId)
{
    // The route key is mapped to its summit key, and 0 comes back without a query when wegId is
    // zero or below.
    return wegId > 0 ? schluessel(QStringLiteral("select gipfel_id from wege where id=:ID"), idParam(wegId)) : 0;
}

QString fctWegText(int wegId)
{
    if (wegId <= 0) return {};
    const auto rows = intern::zeilen(
        QStringLiteral("select g.gipfel, w.weg, w.grad from wege w inner join gipfel g on g.id=w.gipfel_id where w.id=:ID"),
        idParam(wegId));
    if (rows.isEmpty()) return {};
    const QVariantMap& r = rows.first();
    // Result columns are read with upper-case keys. For example, summit "Turm", route "Nordweg"
    // and grade "VIIa" give "Turm, Nordweg VIIa". The grade and its blank are added only when the
    // grade is not empty.
    QString t = r.value(QStringLiteral("GIPFEL")).toString() + QStringLiteral(", ") + r.value(QStringLiteral("WEG")).toString();
    const QString grad = r.value(QStringLiteral("GRAD")).toString().trimmed();
    if (!grad.isEmpty()) t += QLatin1Char(' ') + grad;
    return t;
}

QString fctBegehungText(int begehungId)
{
    if (begehungId <= 0) return {};
    // Rope rows are left-joined only for the session's person, so art and style are that person's.
    // Without such a row they are null, and verbunden drops them. If the person has several rope
    // rows, the one with the lowest s.id wins, because only the first row is used.
    const auto rows = intern::zeilen(
        QStringLiteral("select b.datum, g.gipfel, w.weg, w.grad, a.art, st.stil from begehungen b "
                       "inner join wege w on w.id=b.weg_id inner join gipfel g on g.id=w.gipfel_id "
                       "left join seilschaft s on s.begehung_id=b.id and s.person_id=:PID "
                       "left join begart a on a.id=s.art left join begstil st on st.id=s.stil "
                       "where b.id=:BID order by s.id"),
        {{QStringLiteral("PID"), Sitzung::personId}, {QStringLiteral("BID"), begehungId}});
    if (rows.isEmpty()) return {};
    const QVariantMap& r = rows.first();
    // A null or invalid date is left out rather than printed.
    const QDate d = r.value(QStringLiteral("DATUM")).toDate();
    return verbunden({d.isValid() ? datumText(d) : QString(), r.value(QStringLiteral("GIPFEL")).toString(),
                      r.value(QStringLiteral("WEG")).toString(), r.value(QStringLiteral("GRAD")).toString(),
                      r.value(QStringLiteral("ART")).toString(), r.value(QStringLiteral("STIL")).toString()});
}

QDate fctBegehungDatum(int begehungId)
{
    if (begehungId <= 0) return {};
    // An ascent that is not found gives a null value, which converts to an invalid QDate.
    return intern::ersterWert(QStringLiteral("select datum from begehungen where id=:ID"), idParam(begehungId)).toDate();
}

QString fctWegGUID(int wegId) { return textNachId(QStringLiteral("select weg_guid from wege where id=:ID"), wegId); }

QString fctUIAAGrad(int wegId)
{
    if (wegId <= 0) return {};
    // Only the first msl row by id is used. Column A joins the second grade with " A" and the aid
    // grade. Under SQL rules it becomes null when either part is null, so verbunden then drops it.
    const auto rows = intern::zeilen(
        QStringLiteral("select grd.grduiaa, grd2.grduiaa || ' A' || msl.grdauiaa as a, msl.einstufung from msl "
                       "left join gradeuiaa grd on grd.grdxuiaa=msl.grdxuiaa "
                       "left join gradeuiaa grd2 on grd2.grdxuiaa=msl.grdxauiaa where msl.weg_id=:ID order by msl.id"),
        idParam(wegId));
    if (rows.isEmpty()) return {};
    const QVariantMap& r = rows.first();
    QString t = verbunden({r.value(QStringLiteral("GRDUIAA")).toString(), r.value(QStringLiteral("A")).toString()});
    const QString einstufung = r.value(QStringLiteral("EINSTUFUNG")).toString().trimmed();
    // The classification is appended in brackets after the grades, and only when it is not empty.
    if (!einstufung.isEmpty()) t += QStringLiteral(" (") + einstufung + QLatin1Char(')');
    return t.trimmed();
}

QString fctMidRZuBegehung(int begehungId)
{
    // This gives the mid_r of the region that holds the route climbed in the given ascent.
    return textNachId(QStringLiteral("select r.mid_r from begehungen b inner join wege w on w.id=b.weg_id ") + VonWegZurRegion +
                          QStringLiteral("where b.id=:ID"),
                      begehungId);
}

QString fctMidRZuGipfel(int gipfelId)
{
    return textNachId(QStringLiteral("select r.mid_r from gipfel g inner join gebiete ge on ge.id=g.gebiet_id "
                                     "inner join regionen r on r.id=ge.region_id where g.id=:ID"),
                      gipfelId);
}

int fctSkalaZuWeg(int wegId)
{
    if (wegId <= 0) return 0;
    // The scale belongs to the area of the route's summit. A key of zero or below gives 0 without
    // a query.
    return schluessel(QStringLiteral("select ge.skala from wege w inner join gipfel g on g.id=w.gipfel_id "
                                     "inner join gebiete ge on ge.id=g.gebiet_id where w.id=:ID"),
                      idParam(wegId));
}

int fctSkalaZuGipfel(int gipfelId)
{
    if (gipfelId <= 0) return 0;
    return schluessel(QStringLiteral("select ge.skala from gipfel g inner join gebiete ge on ge.id=g.gebiet_id where g.id=:ID"),
                      idParam(gipfelId));
}

bool fctWegInSSZ(int wegId)
{
    // The result is true only when the region name equals RegionSSZName exactly. QString
    // comparison is case-sensitive.
    return textNachId(QStringLiteral("select r.region from wege w ") + VonWegZurRegion + QStringLiteral("where w.id=:ID"), wegId) ==
           RegionSSZName;
}

bool fctGipfelInSSZ(int gipfelId)
{
    return textNachId(QStringLiteral("select r.region from gipfel g inner join gebiete ge on ge.id=g.gebiet_id "
                                     "inner join regionen r on r.id=ge.region_id where g.id=:ID"),
                      gipfelId) == RegionSSZName;
}

} // namespace wk::db

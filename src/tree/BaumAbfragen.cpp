/*
 * Holds the SQL texts of the tree's queries and a cache that prepares each text once as an
 * FbAbfrage on the data module's current connection. Both abfrage overloads first call
 * verbindungPruefen, which empties the caches whenever the connection object or its attachment
 * differs from the one recorded. They then look the text up, creating and preparing the statement
 * on a miss. The caller gets a reference to the cached object, so it stays valid only until the
 * next freigeben or connection change.
 */
#include "tree/BaumAbfragen.h"

#include "db/DM1.h"

namespace wk::tree {

namespace sql {

// The inner join leaves out countries without a region, and the grouping folds the many region
// rows of one country into a single row.
const char* const Laender =
    "select l.land, l.nkz, l.id from regionen r inner join land l on r.land_id=l.id "
    "group by l.land, l.nkz, l.id";

// The quoted alias keeps the lower-case column name "n", which is the name callers must read.
const char* const AnzahlOhneLand = "select count(id) as \"n\" from regionen where land_id is null";

// KINDER is 1 as soon as one area points at the region; it only tests existence and never counts
// the areas.
const char* const Regionen =
    "SELECT R.REGION, R.MID_R, R.ID, L.NKZ, R.B, R.POSNR, "
    "CASE WHEN EXISTS(SELECT 1 FROM GEBIETE G WHERE G.REGION_ID=R.ID) THEN 1 ELSE 0 END AS KINDER "
    "FROM REGIONEN R INNER JOIN LAND L ON L.ID=R.LAND_ID WHERE L.ID=:LAND_ID ORDER BY R.POSNR";

// Same columns as Regionen but without NKZ, since no country row is joined here.
const char* const RegionenOhneLand =
    "SELECT R.REGION, R.MID_R, R.ID, R.B, R.POSNR, "
    "CASE WHEN EXISTS(SELECT 1 FROM GEBIETE G WHERE G.REGION_ID=R.ID) THEN 1 ELSE 0 END AS KINDER "
    "FROM REGIONEN R WHERE R.LAND_ID IS NULL ORDER BY R.POSNR";

// KINDER is decided by whether any summit references the area, which is the same existence test as
// for regions.
const char* const ExpandRegion =
    "SELECT GEB.GEBIET, GEB.ID, GEB.MID_RG, GEB.B, GEB.POSNR, "
    "CASE WHEN EXISTS(SELECT 1 FROM GIPFEL GIP WHERE GIP.GEBIET_ID=GEB.ID) THEN 1 ELSE 0 END AS KINDER "
    "FROM GEBIETE GEB WHERE GEB.REGION_ID=:REGION_ID ORDER BY GEB.POSNR";

// Index statistics of a user's database are rarely current, so the statements
// are written to leave the optimizer no bad choice: no grouping over the big
// tables, and the person's key (thousands of rope-team rows) never used as an
// index where the ascent's key narrows better ("+0").
#define WK_GIPFEL_SPALTEN                                                                                \
    "SELECT G.GIPFEL, G.ID, G.GIP_GUID, G.NAME2, G.TYP, G.STATUS, G.B, G.QG, G.H, G.POSNR, G.GRUPPE_ID, " \
    "GG.GRUPPE, G.SPERRDATAB, G.SPERRDATBIS, CG.C_N AS NN, CG.C_V AS NV, "                               \
    "CASE WHEN EXISTS(SELECT 1 FROM WEGE W WHERE W.GIPFEL_ID=G.ID) THEN 1 "                              \
    "WHEN EXISTS(SELECT 1 FROM KOMMENTARE K WHERE K.ZIEL_TYP=6 AND K.ZIEL_ID=G.ID) THEN 1 "              \
    "WHEN EXISTS(SELECT 1 FROM BILDER BI WHERE BI.ZIEL_TYP=6 AND BI.ZIEL_ID=G.ID) THEN 1 "               \
    "WHEN EXISTS(SELECT 1 FROM VTAG V WHERE V.ZIEL_TYP=6 AND V.ZIEL_ID=G.ID AND V.NUTZER_ID=:NUTZER_ID) " \
    "THEN 1 ELSE 0 END AS KINDER "                                                                       \
    "FROM GIPFEL G LEFT OUTER JOIN GIPFELGRUPPEN GG ON GG.ID=G.GRUPPE_ID "                               \
    "LEFT OUTER JOIN COUNT_GIPFELBEST CG ON (CG.GIPFEL_ID=G.ID) AND (CG.PERSON_ID=:PERSON_ID) "

// The shared column block already binds PERSON_ID and NUTZER_ID, so GEBIET_ID is a third parameter
// the caller must set.
const char* const ExpandGebiet = WK_GIPFEL_SPALTEN "WHERE G.GEBIET_ID=:GEBIET_ID ORDER BY G.POSNR";
// Requires both keys, so a group id from another area yields no rows.
const char* const ExpandGruppe =
    WK_GIPFEL_SPALTEN "WHERE (G.GRUPPE_ID=:GRUPPE_ID) AND G.GEBIET_ID=:GEBIET_ID ORDER BY G.POSNR";

#undef WK_GIPFEL_SPALTEN

// NBEG counts the person's ascents that were not attempts; BEGANGEN says
// whether one of them was led; KINDER is the expand button: ascents, else a
// comment, an attempt, a picture, a tag with a note or a tag not drawn as icon.
const char* const ExpandGipfel =
    "select x.*, "
    "case when x.nbeg = 0 then 0 "
    "when exists(select 1 from begehungen b2 inner join seilschaft s2 on s2.begehung_id=b2.id "
    "where b2.weg_id=x.id and s2.person_id+0=:PERSON_ID and s2.v='T' and s2.versuch='F') then 2 "
    "else 1 end as begangen, "
    "case when x.nbeg > 0 then 1 "
    "when exists(select 1 from kommentare k where k.ziel_typ=7 and k.ziel_id=x.id) then 1 "
    "when exists(select 1 from begehungen b3 inner join seilschaft s3 on s3.begehung_id=b3.id "
    "where b3.weg_id=x.id and s3.person_id+0=:PERSON_ID and s3.versuch='T') then 1 "
    "when exists(select 1 from bilder bi where bi.ziel_typ=7 and bi.ziel_id=x.id) then 1 "
    "when exists(select 1 from vtag v where v.ziel_typ=7 and v.ziel_id=x.id and v.nutzer_id=:NUTZER_ID "
    "and v.notiz is not null) then 1 "
    "when exists(select 1 from vtag v2 inner join tags t on t.id=v2.tag_id where v2.ziel_typ=7 "
    "and v2.ziel_id=x.id and v2.nutzer_id=:NUTZER_ID and t.shk='F') then 1 "
    "else 0 end as kinder "
    "from (select w.id, w.weg, w.var_zu, w.name2, q.q, w.qw, si.akz, w.si, w.x, w.grad, w.grdo, w.grdx, w.b, "
    "w.posnr, w.typ, w.status, "
    "(select count(*) from begehungen beg where beg.weg_id=w.id and exists(select 1 from seilschaft s "
    "where s.begehung_id=beg.id and s.person_id+0=:PERSON_ID and s.versuch='F')) as nbeg "
    "from wege w left outer join q on q.id=w.qw left outer join si on si.id=w.si "
    "where w.gipfel_id=:GIPFEL_ID) x order by x.posnr";

// The rows of the view ERSTBEGEHUNGEN, written out: through the view the
// optimizer reads every ascent. "+0" makes the summit's routes lead.
const char* const ErstbegehungenGipfel =
    "select b.weg_id as id, s.posnr as pos, b.datum, b.du, b.du_text, "
    "person_name_kurz(p.name, p.vorname, p.spitzname) as eb, s.v from wege w "
    "inner join begehungen b on b.weg_id=w.id+0 and b.gez=1 left outer join seilschaft s on s.begehung_id=b.id "
    "left outer join personen p on p.id=s.person_id where w.gipfel_id=:GIPFEL_ID order by b.weg_id, s.posnr";

// The column a joins grd2's grade, " A" and GRDAUIAA with ||, so if either part is null the whole
// value is null. Rows come per route in MSL key order.
const char* const UIAAGipfel =
    "select m.weg_id, grd.grduiaa, grd2.grduiaa || ' A' || m.grdauiaa as a from wege w "
    "inner join msl m on m.weg_id=w.id+0 left outer join gradeuiaa grd on grd.grdxuiaa=m.grdxuiaa "
    "left outer join gradeuiaa grd2 on grd2.grdxuiaa=m.grdxauiaa "
    "where w.gipfel_id=:GIPFEL_ID and w.typ=10 order by m.weg_id, m.id";

// Outer joins fix the order: the route's ascents first, then their rows of
// the person; the kind is required, as with an inner join.
const char* const ExpandWeg =
    "select b.id, b.datum, ba.art, bs.stil, b.posnr, b.gez, b.du, b.du_text, s.versuch, s.v "
    "from begehungen b left outer join seilschaft s on s.begehung_id=b.id and s.person_id+0=:PERSON_ID "
    "left outer join begart ba on ba.id=s.art left outer join begstil bs on bs.id=s.stil "
    "where b.weg_id=:WEG_ID and s.id is not null and ba.id is not null order by b.datum, b.posnr";

// Left joins keep comments that have no quality or no author; those columns are then null.
const char* const ExpandKommentare =
    "select k.id, k.quelle, k.zeitstempel, k.qk, q.q, a.nic from kommentare k "
    "left outer join q on q.id=k.qk left outer join autoren a on a.id=k.autor "
    "where k.ziel_typ=:ZTYP and k.ziel_id=:ZID order by k.quelle, k.zeitstempel";

// The average QK of the record's comments is used as a Q key. With no comments the average is null
// and the statement returns no row.
const char* const KommentarQualitaet =
    "select Q.Q from Q where ID=(SELECT AVG(KOMMENTARE.QK) FROM KOMMENTARE "
    "WHERE (KOMMENTARE.ZIEL_TYP=:ZTYP) AND (KOMMENTARE.ZIEL_ID=:ZID))";

// Its columns match ExpandKommentare, so one reader can fill a node from either statement.
const char* const KommentarEinzeln =
    "select k.id, k.quelle, k.zeitstempel, k.qk, q.q, a.nic from kommentare k "
    "left outer join q on q.id=k.qk left outer join autoren a on a.id=k.autor where k.id=:ID";

const char* const MarkierungEinzeln =
    "select t.titel, t.icon from vtag v inner join tags t on t.id=v.tag_id where v.id=:ID";

// There is no ORDER BY, so the order of the assignments is whatever the engine returns.
const char* const Markierungen =
    "select TAGS.TITEL, TAGS.ICON, TAGS.ID as TAG_ID, vtag.Zeitstempel, vtag.id as vtag_id from TAGS "
    "join vtag on vtag.tag_id=TAGS.id where vtag.ziel_typ=:ZTYP and vtag.ziel_id=:ZID "
    "and vtag.nutzer_id=:NID";

// All six IDSuche statements return the same columns and use 0 for levels below the record's own.
// For a region, for example, the row is land, region, 0, 0, 0, 0.
const char* const RegionIDSuche =
    "select r.land_id, r.id as region_id, 0 as gebiet_id, 0 as gruppe_id, 0 as gipfel_id, 0 as weg_id "
    "from regionen r where r.id=:ID";

const char* const GebietIDSuche =
    "select r.land_id, r.id as region_id, g.id as gebiet_id, 0 as gruppe_id, 0 as gipfel_id, 0 as weg_id "
    "from gebiete g inner join regionen r on r.id=g.region_id where g.id=:ID";

const char* const GruppeIDSuche =
    "select r.land_id, r.id as region_id, g.id as gebiet_id, gg.id as gruppe_id, 0 as gipfel_id, "
    "0 as weg_id from gipfelgruppen gg inner join gebiete g on g.id=gg.gebiet_id "
    "inner join regionen r on r.id=g.region_id where gg.id=:ID";

// gruppe_id comes straight from the summit row, so it is null for a summit outside any group.
const char* const GipfelIDSuche =
    "select r.land_id, r.id as region_id, g.id as gebiet_id, gi.gruppe_id, gi.id as gipfel_id, "
    "0 as weg_id from gipfel gi inner join gebiete g on g.id=gi.gebiet_id "
    "inner join regionen r on r.id=g.region_id where gi.id=:ID";

const char* const WegSuchen =
    "select r.land_id, r.id as region_id, g.id as gebiet_id, gi.gruppe_id, gi.id as gipfel_id, "
    "w.id as weg_id from wege w inner join gipfel gi on gi.id=w.gipfel_id "
    "inner join gebiete g on g.id=gi.gebiet_id inner join regionen r on r.id=g.region_id where w.id=:ID";

// Starts at the ascent, yet its deepest column is the ascent's route; no ascent key is returned.
const char* const BaumBegehungSuchen =
    "select r.land_id, r.id as region_id, g.id as gebiet_id, gi.gruppe_id, gi.id as gipfel_id, "
    "w.id as weg_id from begehungen b inner join wege w on w.id=b.weg_id "
    "inner join gipfel gi on gi.id=w.gipfel_id inner join gebiete g on g.id=gi.gebiet_id "
    "inner join regionen r on r.id=g.region_id where b.id=:ID";

} // namespace sql

BaumAbfragen::BaumAbfragen() = default;

// References returned by abfrage must not be used after destruction.
BaumAbfragen::~BaumAbfragen()
{
    freigeben();
}

// Also used on its own to force every statement to be prepared again on the next call.
void BaumAbfragen::freigeben()
{
    abfragen_.clear();
    gebaut_.clear();
    // With verbindung_ null, the next verbindungPruefen always sees a mismatch and records the
    // current connection again.
    verbindung_ = nullptr;
    attachment_ = nullptr;
}

// A change of either the connection object or its attachment counts as a new connection.
void BaumAbfragen::verbindungPruefen()
{
    auto& v = wk::db::dm1().verbindung();
    if (&v != verbindung_ || static_cast<void*>(v.attachment()) != attachment_) {
        // freigeben must run before the assignments, because it nulls both recorded values.
        freigeben();
        verbindung_ = &v;
        attachment_ = v.attachment();
    }
}

// Keys by the text's content, so equal run-time texts share one prepared statement.
wk::db::FbAbfrage& BaumAbfragen::abfrage(const QString& text)
{
    verbindungPruefen();
    auto it = gebaut_.find(text);
    if (it == gebaut_.end()) {
        auto q = std::make_shared<wk::db::FbAbfrage>(*verbindung_);
        // The SQL is set only on creation; later calls reuse the statement and only new parameters
        // are bound.
        q->setSql(text);
        it = gebaut_.insert(text, q);
    }
    // Every caller of the same text gets the same object, so nesting runs of one statement would
    // make them interfere.
    return **it;
}

// The hash compares the const char* keys as pointers, so only the same sql:: constant hits the
// cache; an equal text at another address gets its own statement.
wk::db::FbAbfrage& BaumAbfragen::abfrage(const char* text)
{
    verbindungPruefen();
    // Read after verbindungPruefen, which may have replaced verbindung_.
    auto& v = *verbindung_;
    auto it = abfragen_.find(text);
    if (it == abfragen_.end()) {
        auto q = std::make_shared<wk::db::FbAbfrage>(v);
        // fromLatin1 suffices because the texts above contain only ASCII.
        q->setSql(QString::fromLatin1(text));
        it = abfragen_.insert(text, q);
    }
    return **it;
}

} // namespace wk::tree

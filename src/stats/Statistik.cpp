/*
 * Supplies the statistics figures for a person from the database. abfrage keeps one prepared
 * statement per SQL text and drops them all when the connection or attachment changes. lesen reads
 * a statement's whole result into a Tabelle, keyed by text and parameters, and hands out Ergebnis
 * cursors over it, so asking for the same topic again costs nothing. A data change (aenderung,
 * then pcdCacheLeeren) or pcdZahlenVergessen clears these results. pcdJahreVorbereiten fills the
 * yearly table tmp_statistik_jahre in one pass and keeps the home-region rows it saw; gradeHeimat
 * and jahreszeitraum use those rows instead of querying while the home region id still matches.
 */
#include "stats/Statistik.h"

#include "config/Fortschritt.h"
#include "db/Aenderungen.h"
#include "domain/begehungen/Begehungen.h"
#include "domain/grade/Grade.h"

#include <QLocale>
#include <QMap>
#include <QSet>
#include <algorithm>

namespace wk::stats {

using wk::db::DbFehler;
using wk::db::FbAbfrage;
using wk::db::Parameter;

namespace sql {

// The person's rope-team rows with ascent and route.
#define WK_ZEILEN "from seilschaft s join begehungen b on b.id = s.begehung_id join wege w on w.id = b.weg_id "
#define WK_GEBIET "join gipfel gi on gi.id = w.gipfel_id join gebiete a on a.id = gi.gebiet_id "
// Includes WK_GEBIET, so a statement that uses WK_REGION must not add WK_GEBIET again, or the same
// aliases would be joined twice.
#define WK_REGION WK_GEBIET "join regionen r on r.id = a.region_id "
// Stored on 31 December with DU = 'T': only the year is known.
#define WK_NUR_JAHR \
    "(coalesce(b.du, 'F') = 'T' and extract(month from b.datum) = 12 and extract(day from b.datum) = 31)"

// Counts the person's graded rows on type-0 routes per ascent grade and lead flag, giving the
// columns GRDX, V and N that gradpaar reads. bedingung is pasted into the where clause, so any
// parameter it names must be passed too. mitRegion adds the area join and needs :RID.
QString gradzaehlung(const QString& bedingung, bool mitRegion)
{
    return QStringLiteral("select s.grdxbeg as grdx, s.v, count(*) as n " WK_ZEILEN) +
           (mitRegion ? QStringLiteral(WK_GEBIET) : QString()) +
           QStringLiteral("where s.person_id = :PID and w.typ = 0 and s.grdxbeg > 0 and ") + bedingung +
           (mitRegion ? QStringLiteral(" and a.region_id = :RID") : QString()) + QStringLiteral(" group by 1, 2");
}

// Gives grade names from 1 up to the person's highest ascent grade. With no graded row the maximum
// is null, the range matches nothing, and the list is empty.
const char* const Gradliste =
    "select grdr from grade where grdx between 1 and "
    "(select max(grdxbeg) from seilschaft where person_id = :PID) order by grdx";

// Per grade, up to the day of the year TAG: all years before JAHR, the year
// VORJAHR, and the whole year JAHR.
const char* const Jahreszeitraum =
    "select s.grdxbeg as grdx, "
    "sum(iif(extract(year from b.datum) < :JAHR and extract(yearday from b.datum) <= :TAG, 1, 0)) as alle, "
    "sum(iif(extract(year from b.datum) = :VORJAHR and extract(yearday from b.datum) <= :TAG, 1, 0)) as vorjahr, "
    "sum(iif(extract(year from b.datum) = :JAHR, 1, 0)) as dieses " WK_ZEILEN WK_GEBIET
    "where s.person_id = :PID and w.typ = 0 and s.grdxbeg > 0 and s.versuch = 'F' and a.region_id = :RID "
    "and b.datum is not null group by 1";

// The lines of a year entry (or of all years) in one pass: days, ascents,
// leads, different routes and summits of the home region (PID, RID, VON, BIS).
QString jahreszeilen(bool mitJahr)
{
    // K counts distinct dates on routes below type 30, leaving out DU dates. B counts successful
    // rows below type 10, and V those of them led. W and G count distinct routes and distinct
    // type-1 summits in the home region. VON and BIS appear only with mitJahr, so the caller
    // passes them only then.
    return QStringLiteral(
               "select count(distinct iif(w.typ < 30 and coalesce(b.du, 'F') <> 'T', b.datum, null)) as k, "
               "sum(iif(s.versuch = 'F' and w.typ < 10, 1, 0)) as b, "
               "sum(iif(s.versuch = 'F' and w.typ < 10 and s.v = 'T', 1, 0)) as v, "
               "count(distinct iif(s.versuch = 'F' and w.typ < 30 and a.region_id = :RID, w.id, null)) as w, "
               "count(distinct iif(s.versuch = 'F' and gi.typ = 1 and a.region_id = :RID, gi.id, null)) as g " WK_ZEILEN WK_GEBIET
               "where s.person_id = :PID") +
           (mitJahr ? QStringLiteral(" and b.datum between :VON and :BIS") : QString());
}

// Counts distinct dates, so several routes on one day make one day. DU rows stay out.
const char* const Wochentage =
    "select extract(weekday from b.datum) as wt, count(distinct b.datum) as n " WK_ZEILEN
    "where s.person_id = :PID and w.typ = 0 and b.datum is not null and coalesce(b.du, 'F') <> 'T' group by 1";

// Year-only rows stay out, because they would otherwise all fall on December.
const char* const Monate =
    "select extract(month from b.datum) as monat, count(*) as beg, "
    "count(distinct iif(coalesce(b.du, 'F') = 'T', null, b.datum)) as dat " WK_ZEILEN
    "where s.person_id = :PID and w.typ = 0 and b.datum is not null and not " WK_NUR_JAHR " group by 1 order by 1";

#define WK_GEBIETE(DATUM)                                                                                        \
    "select a.gebiet, count(*) as nbeg, count(distinct iif(coalesce(b.du, 'F') = 'T', null, b.datum)) as nday " WK_ZEILEN \
    WK_GEBIET "where s.person_id = :PID and w.typ = 0 and a.region_id = :RID and " DATUM " between :VON and :BIS "      \
    "group by a.gebiet order by a.gebiet"
// gebiete chooses between this statement and GebieteLang by the length of the range.
const char* const Gebiete = WK_GEBIETE("b.datum");
// Over many years the person's rows are fewer than the dates in the range:
// the date index stays out ("+ 0").
const char* const GebieteLang = WK_GEBIETE("b.datum + 0");
#undef WK_GEBIETE

// The ten months with the most climbing days. Equal counts are ordered by year, then by month.
const char* const Top10Tage =
    "select first 10 extract(year from b.datum) as jahr, extract(month from b.datum) as mon, m.monat, "
    "count(distinct b.datum) as n from seilschaft s join begehungen b on b.id = s.begehung_id "
    "join monatsnamen m on m.id = extract(month from b.datum) "
    "where s.person_id = :PID and b.datum is not null and coalesce(b.du, 'F') <> 'T' "
    "group by 1, 2, 3 order by 4 desc, 1, 2";

// Like Top10Tage, but counts rows instead of days and leaves attempts out.
const char* const Top10Begehungen =
    "select first 10 extract(year from b.datum) as jahr, extract(month from b.datum) as mon, m.monat, "
    "count(*) as n from seilschaft s join begehungen b on b.id = s.begehung_id "
    "join monatsnamen m on m.id = extract(month from b.datum) "
    "where s.person_id = :PID and b.datum is not null and coalesce(b.du, 'F') <> 'T' "
    "and coalesce(s.versuch, 'F') <> 'T' group by 1, 2, 3 order by 4 desc, 1, 2";

// Takes months with more than five successful home-region leads in the six grades up to the
// person's highest; with a highest grade of 20, grades 15 to 20 count. The highest is taken over
// all the person's rows. Months are ordered by exact mean grade, then integer mean, then hardest
// grade, then fewer ascents, then year and month.
const char* const Leistungsdichte =
    "select first 10 extract(year from b.datum) as jahr, extract(month from b.datum) as mon, m.monat, "
    "count(*) as n, sum(s.grdxbeg) as summe, max(s.grdxbeg) as hoechster " WK_ZEILEN WK_GEBIET
    "join monatsnamen m on m.id = extract(month from b.datum) "
    "where s.person_id = :PID and s.versuch = 'F' and s.v = 'T' and a.region_id = :RID "
    "and b.datum is not null and coalesce(b.du, 'F') <> 'T' "
    "and s.grdxbeg > (select max(x.grdxbeg) from seilschaft x where x.person_id = :PID) - 6 "
    "group by 1, 2, 3 having count(*) > 5 "
    "order by cast(sum(s.grdxbeg) as double precision) / count(*) desc, sum(s.grdxbeg) / count(*) desc, "
    "max(s.grdxbeg) desc, count(*), 1, 2";

// Gives up to ten routes in one grade and lead flag in the home region, each with its earliest
// date, earliest first and undated routes last. This is why fctErsterWegImGrad limits n to 10.
const char* const ErsteWegeGrad =
    "select first 10 w.id, min(b.datum) as dat " WK_ZEILEN WK_REGION
    "where s.person_id = :PID and s.versuch = 'F' and s.v = :ART and s.grdxbeg = :GRDX and r.mid_r = :MID_R "
    "group by w.id order by 2 nulls last, 1";

// Lists every type-1 summit of the region's areas whose status is not 3. The left join keeps
// unclimbed summits in NGIPFEL; BESTIEGEN counts summits with any lead or follow, VOR those with a
// lead.
const char* const GipfelJeGebiet =
    "select a.gebiet, a.id as gebietid, count(gi.id) as ngipfel, "
    "sum(iif(c.c_v > 0 or c.c_n > 0, 1, 0)) as bestiegen, sum(iif(c.c_v > 0, 1, 0)) as vor "
    "from gebiete a join gipfel gi on gi.gebiet_id = a.id "
    "left join count_gipfelbest c on c.gipfel_id = gi.id and c.person_id = :PID "
    "where a.region_id = :RID and gi.typ = 1 and (gi.status <> 3 or gi.status is null) "
    "group by a.gebiet, a.id order by a.gebiet, a.id";

// Leaves out year-only rows, so December is not inflated by them.
const char* const GradeMonate =
    "select extract(month from b.datum) as monat, s.grdxbeg as grdx, count(*) as n " WK_ZEILEN WK_REGION
    "where s.person_id = :PID and s.versuch = 'F' and w.typ = 0 and r.mid_r = :MID_R "
    "and b.datum between :VON and :BIS and not " WK_NUR_JAHR " group by 1, 2";

// Reads all columns, because the grade columns are found by name in jahreszahlen.
const char* const Jahreszahlen = "select * from tmp_statistik_jahre where pid = :PID order by jahr";

} // namespace sql

namespace {

const char* const AnzahlImCache = "select count(jahr) as n from tmp_statistik_jahre where pid = :PID";
// count(distinct) skips null years, so undated rows add no year.
const char* const AnzahlJahre =
    "select count(distinct extract(year from b.datum)) from begehungen b "
    "join seilschaft s on b.id = s.begehung_id where s.person_id = :PID";
// When several regions share the key, the one with the lowest id is used.
const char* const HeimatId = "select first 1 id from regionen where mid_r = :MID_R order by id";
const char* const HeimatName = "select first 1 region from regionen where mid_r = :MID_R order by id";

// Takes the list by value and returns the extended copy, so calls can be nested: mit(mit(p, "VON",
// a), "BIS", b).
Parameter mit(Parameter p, const char* name, const QVariant& wert)
{
    p.emplace_back(QString::fromLatin1(name), wert);
    return p;
}

QDate jahresanfang(int j) { return QDate(j, 1, 1); }
// With jahresanfang, bounds a whole year for a "between" condition.
QDate jahresende(int j) { return QDate(j, 12, 31); }

// Changes after which cached figures may be wrong.
bool betrifftZahlen(const wk::db::Aenderung& a)
{
    using wk::db::Satzart;
    using wk::db::Vorgang;
    // A batch change counts as soon as it touches any of these record kinds, whatever it did.
    if (a.vorgang == Vorgang::Stapel)
        return a.betrifft(Satzart::Begehung) || a.betrifft(Satzart::Seilschaft) || a.betrifft(Satzart::Weg) ||
               a.betrifft(Satzart::Gipfel) || a.betrifft(Satzart::Gebiet) || a.betrifft(Satzart::Region) ||
               a.betrifft(Satzart::Person);
    switch (a.art) {
    case Satzart::Begehung:
    case Satzart::Seilschaft:
        return true;
    // A route's grade, a summit's region or an area's region decide what counts where.
    case Satzart::Weg:
    case Satzart::Gipfel:
    case Satzart::Gebiet:
    case Satzart::Region:
    case Satzart::Person:
        // A single change to these kinds counts unless it is a creation or a renumbering;
        // rope-team and ascent changes always count.
        return a.vorgang != Vorgang::Angelegt && a.vorgang != Vorgang::Umnummeriert;
    default:
        return false;
    }
}

} // namespace

// The rows of a statement as read once.
struct Tabelle {
    QStringList felder;
    // Field names are stored upper-cased, and Ergebnis upper-cases the names it looks up to match.
    QVector<QVector<QVariant>> zeilen;
};

// A cursor over kept rows, read like a query.
class Ergebnis {
public:
    // The table is shared, so every cursor and the read cache use the same rows.
    explicit Ergebnis(std::shared_ptr<const Tabelle> t) : t_(std::move(t)) {}
    bool eof() const { return z_ >= t_->zeilen.size(); }
    void weiter() { ++z_; }
    bool hatFeld(const QString& name) const { return t_->felder.contains(name.toUpper()); }
    // An index out of range, including -1 for an unknown field, yields a null QVariant, which
    // reads as 0 or an empty text.
    QVariant wert(int i) const { return t_->zeilen.value(z_).value(i); }
    QVariant wert(const QString& name) const { return wert(int(t_->felder.indexOf(name.toUpper()))); }
    qint64 zahl(const QString& name) const
    {
        const QVariant v = wert(name);
        // Double values are rounded rather than cut off, so 2.6 reads as 3.
        return v.typeId() == QMetaType::Double ? qRound64(v.toDouble()) : v.toLongLong();
    }
    int ganz(const QString& name) const { return int(zahl(name)); }
    QString text(const QString& name) const { return wert(name).toString(); }
    QDate datum(const QString& name) const { return wert(name).toDate(); }

private:
    std::shared_ptr<const Tabelle> t_;
    int z_ = 0;
};

// Per-connection state of TDM_Statistik: the prepared statements, the results read and the results
// of the last yearly pass. abfrage clears all three together when the connection or attachment
// changes.
struct TDM_Statistik::Abfragen {
    wk::db::FbVerbindung* verbindung = nullptr;
    // Kept next to the connection pointer, because a new attachment on the same connection also
    // makes the prepared statements invalid.
    void* attachment = nullptr;
    // One prepared statement per SQL text, reused on every call with that text.
    QHash<QString, std::shared_ptr<FbAbfrage>> liste;
    // Figures read since the last change: the same topic again costs nothing.
    QHash<QString, std::shared_ptr<const Tabelle>> gelesen;
    // What the pass that made a person's yearly cache saw besides: the years
    // of all the person's ascents and the successful rows on climbing routes
    // of the home region. Forgotten with the figures.
    struct Heimatzeile {
        QDate datum;   // invalid: no date
        int grdx = 0;
        bool vor = false;
    };
    struct Durchgang {
        int rid = 0;
        int jahre = 0;
        QVector<Heimatzeile> zeilen;
    };
    // Keyed by person id. pcdJahreVorbereiten sets it, and pcdZahlenVergessen or a connection
    // change clears it.
    QHash<int, Durchgang> durchgang;
};

// Closes a prepared statement in every way out.
struct Schliesser {
    // The destructor swallows every exception, because a throw while another exception unwinds
    // would terminate the program.
    FbAbfrage& q;
    ~Schliesser()
    {
        try {
            q.schliessen();
        } catch (...) {
        }
    }
};

TDM_Statistik::TDM_Statistik(QObject* eltern) : QObject(eltern), abfragen_(std::make_unique<Abfragen>())
{
    setObjectName(QStringLiteral("DM_Statistik"));
    // Every data change goes through aenderung, which clears the caches only when the figures can
    // be affected.
    connect(&wk::db::Aenderungen::instanz(), &wk::db::Aenderungen::geaendert, this,
            [this](const wk::db::Aenderung& a) { aenderung(a); });
}

TDM_Statistik::~TDM_Statistik() = default;

FbAbfrage& TDM_Statistik::abfrage(const QString& text)
{
    auto& v = wk::db::dm1().verbindung();
    Abfragen& a = *abfragen_;
    // A new connection or attachment drops all prepared statements and results, because they
    // belong to the old one.
    if (&v != a.verbindung || static_cast<void*>(v.attachment()) != a.attachment) {
        a.liste.clear();
        a.gelesen.clear();
        a.durchgang.clear();
        a.verbindung = &v;
        a.attachment = v.attachment();
    }
    auto it = a.liste.find(text);
    if (it == a.liste.end()) {
        auto q = std::make_shared<FbAbfrage>(v);
        q->setSql(text);
        it = a.liste.insert(text, q);
    }
    // The reference stays valid until the next change of connection clears the list.
    return **it;
}

Ergebnis TDM_Statistik::lesen(const QString& text, const Parameter& p)
{
    FbAbfrage& q = abfrage(text);
    QString schluessel = text;
    // The key is the text plus each name=value, separated by 0x1F; dates are written in ISO form
    // so equal dates give equal keys. The order of the parameters is part of the key.
    for (const auto& [name, wert] : p)
        schluessel += QChar(0x1F) + name + QLatin1Char('=') +
                      (wert.typeId() == QMetaType::QDate ? wert.toDate().toString(Qt::ISODate) : wert.toString());
    auto it = abfragen_->gelesen.constFind(schluessel);
    // A hit returns without touching the database.
    if (it != abfragen_->gelesen.constEnd()) return Ergebnis(*it);
    auto t = std::make_shared<Tabelle>();
    {
        // The statement is closed even if reading throws. The table is then never stored, so a
        // failed read is not cached.
        Schliesser s{q};
        for (const auto& [name, wert] : p) q.param(name, wert);
        q.oeffnen();
        for (int i = 0; i < q.feldAnzahl(); ++i) t->felder << q.feldName(i).toUpper();
        for (; !q.eof(); q.weiter()) t->zeilen << q.zeile();
    }
    abfragen_->gelesen.insert(schluessel, t);
    return Ergebnis(t);
}

void TDM_Statistik::pcdZahlenVergessen()
{
    abfragen_->gelesen.clear();
    abfragen_->durchgang.clear();
}

// Not cached: each call runs the statement. The first column of the first row is returned, or 0
// when there is no row.
qint64 TDM_Statistik::zahl(const QString& text, const Parameter& p)
{
    FbAbfrage& q = abfrage(text);
    Schliesser s{q};
    for (const auto& [name, wert] : p) q.param(name, wert);
    q.oeffnen();
    return q.eof() ? 0 : q.wert(0).toLongLong();
}

void TDM_Statistik::aenderung(const wk::db::Aenderung& a)
{
    if (!betrifftZahlen(a)) return;
    pcdCacheLeeren();
}

void TDM_Statistik::pcdCacheLeeren()
{
    // In the one transaction: a change that is rolled back takes this with it.
    try {
        // The delete runs on the shared connection. If it fails, the error is only logged; the
        // in-memory results are still dropped and the signal is still sent.
        FbAbfrage q(wk::db::dm1().verbindung());
        q.setSql(QStringLiteral("delete from tmp_statistik_jahre"));
        q.ausfuehren();
    } catch (const std::exception& e) {
        qWarning("Statistik: Zwischenspeicher nicht geleert: %s", e.what());
    }
    pcdZahlenVergessen();
    Q_EMIT datenGeaendert();
}

// ---------------------------------------------------------------- yearly cache

int TDM_Statistik::fctJahreImCache(int pid)
{
    try {
        // A database error reads as an empty cache, so pcdJahreVorbereiten builds it again.
        return int(zahl(QString::fromLatin1(AnzahlImCache), {{QStringLiteral("PID"), pid}}));
    } catch (const DbFehler&) {
        return 0;
    }
}

int TDM_Statistik::fctAnzahlJahre(int pid)
{
    // The number of years from the last pass is used when it exists, and the query only otherwise.
    if (const auto it = abfragen_->durchgang.constFind(pid); it != abfragen_->durchgang.constEnd()) return it->jahre;
    try {
        Ergebnis e = lesen(QString::fromLatin1(AnzahlJahre), {{QStringLiteral("PID"), pid}});
        return e.eof() ? 0 : int(e.wert(0).toLongLong());
    } catch (const DbFehler&) {
        return 0;
    }
}

namespace {

// Every rope-team row of the person with what the yearly figures ask of it,
// each condition worked out by the database (NULLs as the counts take them).
const char* const JahresZeilen =
    "select extract(year from b.datum) as jahr, b.datum, w.id as wid, gi.id as gid, s.grdxbeg, "
    "iif(coalesce(w.typ, 0) < 30 and b.du is distinct from 'T', 1, 0) as tag, "
    "iif(s.versuch = 'F' and coalesce(w.typ, 0) < 10, 1, 0) as beg, "
    "iif(s.v = 'T', 1, 0) as vor, "
    "iif(s.versuch = 'T', 1, 0) as versuch, "
    "iif(s.versuch = 'F' and r.mid_r = 'SSZ' and w.typ < 30, 1, 0) as neu, "
    "iif(gi.typ < 100, 1, 0) as gipfel, "
    "iif(s.versuch = 'F' and r.mid_r = 'SSZ' and coalesce(w.typ, 0) = 0 and s.grdxbeg between 1 and 24, 1, 0) as grad, "
    "iif(s.versuch = 'F' and w.typ = 0 and s.grdxbeg > 0, a.region_id, null) as heimat "
    "from seilschaft s join begehungen b on b.id = s.begehung_id left join wege w on w.id = b.weg_id "
    "left join gipfel gi on gi.id = w.gipfel_id left join gebiete a on a.id = gi.gebiet_id "
    "left join regionen r on r.id = a.region_id "
    "where s.person_id = :PID";

struct Jahressumme {
    QSet<QDate> tage;
    QSet<int> wege;
    int begehungen = 0, vorstiege = 0, versuche = 0;
    int neueWege = 0, erstvorstiege = 0, neueGipfel = 0;
    QHash<int, int> vor, nach;   // per grade number
};

// The earliest year per key.
void frueher(QHash<int, int>& erstes, int schluessel, int jahr)
{
    auto it = erstes.find(schluessel);
    if (it == erstes.end()) erstes.insert(schluessel, jahr);
    else if (jahr < *it) *it = jahr;
}

} // namespace

bool TDM_Statistik::pcdJahreVorbereiten(int pid)
{
    auto& f = wk::fortschritt();
    const bool sichtbar = f.sichtbar();
    // The original progress text is kept, so each step appends dots to it instead of to the
    // previous step's text.
    const QString text = sichtbar ? f.text() : QString();
    // Two or more cached years count as a complete cache, and nothing is read.
    if (fctJahreImCache(pid) >= 2) return true;

    // One read of the person's rows makes every year; the counts follow the
    // rules of the procedures STAT_JAHRE_1, STAT_JAHRE_BEG_1 and _2.
    const auto schritt = [&](int i) {
        // Shows progress, lets the interface process events and returns false once a cancel has
        // been requested. The callers then return false before abschliessen is reached.
        if (f.sichtbar()) f.setzeText(text + QString(i, QLatin1Char('.')));
        f.statusBalkenPosition(i);
        wk::ereignisseVerarbeiten();
        return !wk::abbruchAngefordert();
    };
    auto& dm = wk::db::dm1();
    // Half-done work must not stay: with two rows the cache would be trusted.
    wk::db::Arbeitsschritt arbeit(dm);
    if (!schritt(1)) return false;
    QMap<int, Jahressumme> jahre;
    QHash<int, int> ersterWeg, ersterVorstieg, ersterGipfel;
    Abfragen::Durchgang durchgang;
    // Read before the pass, so the stored home rows belong to this region id and gradeHeimat can
    // check it later.
    durchgang.rid = heimatRegionId();
    QSet<int> alleJahre;
    {
        FbAbfrage& q = abfrage(QString::fromLatin1(JahresZeilen));
        Schliesser sq{q};
        q.param(QStringLiteral("PID"), pid);
        q.oeffnen();
        // The names follow the column order of JahresZeilen; a new column must be added in both
        // places at the same position.
        enum { Jahr, Datum, Weg, Gipfel, Grad, Tag, Beg, Vor, Versuch, Neu, IstGipfel, Gradzeile, Heimat };
        for (; !q.eof(); q.weiter()) {
            const bool vor = q.wert(Vor).toInt() == 1;
            const QVariant heimat = q.wert(Heimat);
            // Home rows are taken before the year and route checks, so undated rows are kept too,
            // with an invalid date.
            if (!heimat.isNull() && heimat.toInt() == durchgang.rid)
                durchgang.zeilen.push_back({q.wert(Datum).toDate(), q.wert(Grad).toInt(), vor});
            // Undated rows count in no year and add nothing to the number of years.
            if (q.wert(Jahr).isNull()) continue;
            const int jahr = q.wert(Jahr).toInt();
            alleJahre.insert(jahr);
            // The cache counts rows on a route only.
            if (q.wert(Weg).isNull()) continue;
            // A year gets its entry from its first row on a route, so only years with route rows
            // are written to the table.
            Jahressumme& j = jahre[jahr];
            if (q.wert(Tag).toInt() == 1) j.tage.insert(q.wert(Datum).toDate());
            if (q.wert(Beg).toInt() == 1) {
                ++j.begehungen;
                if (vor) ++j.vorstiege;
                j.wege.insert(q.wert(Weg).toInt());
            }
            if (q.wert(Versuch).toInt() == 1) ++j.versuche;
            if (q.wert(Neu).toInt() == 1) {
                const int weg = q.wert(Weg).toInt();
                frueher(ersterWeg, weg, jahr);
                if (vor) frueher(ersterVorstieg, weg, jahr);
                if (q.wert(IstGipfel).toInt() == 1) frueher(ersterGipfel, q.wert(Gipfel).toInt(), jahr);
            }
            // Each graded home row adds 1 to its grade's lead count or follow count, as the vor
            // flag decides.
            if (q.wert(Gradzeile).toInt() == 1) ++(vor ? j.vor : j.nach)[q.wert(Grad).toInt()];
        }
    }
    // A route, or summit, counts as new only in the year of its earliest row. A route first
    // climbed in one year and again later counts in the first year only.
    for (int jahr : std::as_const(ersterWeg)) ++jahre[jahr].neueWege;
    for (int jahr : std::as_const(ersterVorstieg)) ++jahre[jahr].erstvorstiege;
    for (int jahr : std::as_const(ersterGipfel)) ++jahre[jahr].neueGipfel;
    if (!schritt(2)) return false;

    // The cache's grade columns are named after the grade texts; a grade
    // without its column is left out. Names come from the table itself.
    QSet<QString> spalten;
    {
        // "first 0" returns no rows, only the table's column names.
        FbAbfrage& q = abfrage(QStringLiteral("select first 0 * from tmp_statistik_jahre"));
        Schliesser sq{q};
        q.oeffnen();
        for (int i = 0; i < q.feldAnzahl(); ++i) spalten.insert(q.feldName(i).toUpper());
    }
    // The order of these names must match the order of the values passed for each row below.
    QStringList namen = {QStringLiteral("PID"), QStringLiteral("JAHR"), QStringLiteral("KLETTERTAGE"),
                         QStringLiteral("BEGEHUNGEN"), QStringLiteral("VORSTIEGE"), QStringLiteral("WEGE"),
                         QStringLiteral("VERSUCHE"), QStringLiteral("NEUEWEGE_SS"), QStringLiteral("ERSTVORSTIEGE_SS"),
                         QStringLiteral("NEUEGIPFEL_SS")};
    QVector<std::pair<int, bool>> gradSpalten;   // grade number, lead
    {
        // Each grade gets a lead column and a follow column, named after its upper-cased, trimmed
        // text, and only when the table has that column.
        FbAbfrage& q = abfrage(QStringLiteral("select grdx, upper(trim(grdr)) from grade where grdx between 1 and 24 order by grdx"));
        Schliesser sq{q};
        for (q.oeffnen(); !q.eof(); q.weiter()) {
            const int g = q.wert(0).toInt();
            const QString t = q.wert(1).toString();
            for (bool v : {true, false}) {
                const QString name = t + (v ? QStringLiteral("_V_SS") : QStringLiteral("_N_SS"));
                if (!spalten.contains(name)) continue;
                namen << name;
                gradSpalten.push_back({g, v});
            }
        }
    }
    {
        FbAbfrage d(dm.verbindung());
        // The person's old rows go first, so years that no longer have rows do not stay in the
        // table.
        d.setSql(QStringLiteral("delete from tmp_statistik_jahre where pid = :PID"));
        d.param(QStringLiteral("PID"), pid);
        d.ausfuehren();
    }
    FbAbfrage ein(dm.verbindung());
    // One positional placeholder per column name.
    ein.setSql(QStringLiteral("insert into tmp_statistik_jahre (") + namen.join(QStringLiteral(", ")) + QStringLiteral(") values (") +
               QStringList(namen.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')'));
    for (auto it = jahre.cbegin(); it != jahre.cend(); ++it) {
        const Jahressumme& j = *it;
        int i = 0;
        for (int wert : {pid, it.key(), int(j.tage.size()), j.begehungen, j.vorstiege, int(j.wege.size()), j.versuche,
                         j.neueWege, j.erstvorstiege, j.neueGipfel})
            ein.param(i++, wert);
        // value(g) is 0 for a grade not climbed that year.
        for (const auto& [g, v] : gradSpalten) ein.param(i++, (v ? j.vor : j.nach).value(g));
        ein.ausfuehren();
    }
    if (!schritt(3)) return false;
    // Committed before the in-memory results are dropped, so jahreszahlen reads the new rows.
    arbeit.abschliessen();
    pcdZahlenVergessen();
    durchgang.jahre = int(alleJahre.size());
    // Stored after pcdZahlenVergessen, which clears durchgang; the other order would lose this
    // pass at once.
    abfragen_->durchgang.insert(pid, std::move(durchgang));
    f.statusBalkenPosition(4);
    return true;
}

QStringList TDM_Statistik::gradliste(int pid)
{
    QStringList l;
    // Index i of the list stands for grade i+1.
    for (Ergebnis q = lesen(QString::fromLatin1(sql::Gradliste), {{QStringLiteral("PID"), pid}}); !q.eof(); q.weiter())
        l << q.text(QStringLiteral("GRDR")).trimmed();
    return l;
}

QVector<Jahreszahlen> TDM_Statistik::jahreszahlen(int pid)
{
    // The grade columns are looked up by the names from gradliste. A column the table lacks gives
    // 0, so vorSS and nachSS always match the grade list in length.
    const QStringList grade = gradliste(pid);
    QVector<Jahreszahlen> l;
    for (Ergebnis q = lesen(QString::fromLatin1(sql::Jahreszahlen), {{QStringLiteral("PID"), pid}}); !q.eof(); q.weiter()) {
        Jahreszahlen j;
        j.jahr = q.ganz(QStringLiteral("JAHR"));
        j.begehungen = q.ganz(QStringLiteral("BEGEHUNGEN"));
        j.vorstiege = q.ganz(QStringLiteral("VORSTIEGE"));
        j.klettertage = q.ganz(QStringLiteral("KLETTERTAGE"));
        j.neueWegeSS = q.ganz(QStringLiteral("NEUEWEGE_SS"));
        j.erstvorstiegeSS = q.ganz(QStringLiteral("ERSTVORSTIEGE_SS"));
        j.neueGipfelSS = q.ganz(QStringLiteral("NEUEGIPFEL_SS"));
        for (const QString& g : grade) {
            const QString v = g.toUpper() + QStringLiteral("_V_SS"), n = g.toUpper() + QStringLiteral("_N_SS");
            j.vorSS << (q.hatFeld(v) ? q.ganz(v) : 0);
            j.nachSS << (q.hatFeld(n) ? q.ganz(n) : 0);
        }
        l << j;
    }
    return l;
}

QString TDM_Statistik::fctEinzelwert(const QString& text, const Parameter& p)
{
    try {
        // A database error and a null value both give an empty string.
        const QVariant v = wk::db::dm1().fctSQLErsterWert(text, p);
        return v.isNull() ? QString() : v.toString();
    } catch (const std::exception&) {
        return {};
    }
}

int TDM_Statistik::heimatRegionId()
{
    Ergebnis e = lesen(QString::fromLatin1(HeimatId), {{QStringLiteral("MID_R"), Heimat}});
    return e.eof() ? 0 : int(e.wert(0).toLongLong());
}

bool TDM_Statistik::heimatRegionName(QString& name)
{
    try {
        FbAbfrage& q = abfrage(QString::fromLatin1(HeimatName));
        Schliesser s{q};
        q.param(QStringLiteral("MID_R"), Heimat);
        q.oeffnen();
        // Finding no region still returns true with an empty name; false means only that the
        // database raised an error.
        name = q.eof() ? QString() : q.text(QStringLiteral("REGION")).trimmed();
        return true;
    } catch (const DbFehler&) {
        name.clear();
        return false;
    }
}

// ---------------------------------------------------------------- figures

Gradpaar TDM_Statistik::gradpaar(int pid, const QString& text, const Parameter& p)
{
    // Every grade up to the person's highest starts at zero, so the series have the same length as
    // the grade list.
    const QStringList grade = gradliste(pid);
    Gradpaar g;
    for (const QString& t : grade) {
        g.vor << Wert{t, 0};
        g.nach << Wert{t, 0};
    }
    for (Ergebnis q = lesen(text, p); !q.eof(); q.weiter()) {
        // GRDX 1 becomes index 0. Grades outside the list are skipped.
        const int i = q.ganz(QStringLiteral("GRDX")) - 1;
        if (i < 0 || i >= grade.size()) continue;
        // Only "T" counts as a lead; any other value goes to the follow series.
        Reihe& r = q.text(QStringLiteral("V")).trimmed() == QLatin1String("T") ? g.vor : g.nach;
        r[i].zahl += double(q.zahl(QStringLiteral("N")));
    }
    return g;
}

Reihe TDM_Statistik::wochentage(int pid)
{
    int tage[7] = {};
    {
        for (Ergebnis q = lesen(QString::fromLatin1(sql::Wochentage), {{QStringLiteral("PID"), pid}}); !q.eof(); q.weiter()) {
            const int wt = q.ganz(QStringLiteral("WT"));
            // Weekdays outside 0..6 are ignored.
            if (wt >= 0 && wt < 7) tage[wt] = q.ganz(QStringLiteral("N"));
        }
    }
    // Monday first; the database counts Sunday as 0.
    static const char* const namen[] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    Reihe r;
    // The series starts on Monday and ends with Sunday (weekday 0).
    for (int wt : {1, 2, 3, 4, 5, 6, 0}) r << Wert{QString::fromLatin1(namen[wt]), double(tage[wt])};
    return r;
}

QVector<MonatsZahl> TDM_Statistik::monate(int pid)
{
    QVector<MonatsZahl> l;
    for (Ergebnis q = lesen(QString::fromLatin1(sql::Monate), {{QStringLiteral("PID"), pid}}); !q.eof(); q.weiter())
        l << MonatsZahl{q.ganz(QStringLiteral("MONAT")), q.ganz(QStringLiteral("BEG")), q.ganz(QStringLiteral("DAT"))};
    return l;
}

Reihe TDM_Statistik::gebiete(int pid, const QString& art, const QDate& von, const QDate& bis)
{
    // "tage" in any letter case counts days; any other word counts ascents.
    const bool tage = art.trimmed().compare(QLatin1String("tage"), Qt::CaseInsensitive) == 0;
    const int rid = heimatRegionId();
    Reihe r;
    // A range longer than LangerZeitraum days uses the statement that keeps the date index out.
    const char* text = von.daysTo(bis) > sql::LangerZeitraum ? sql::GebieteLang : sql::Gebiete;
    for (Ergebnis q = lesen(QString::fromLatin1(text), {{QStringLiteral("PID"), pid}, {QStringLiteral("RID"), rid},
                                                               {QStringLiteral("VON"), von}, {QStringLiteral("BIS"), bis}});
         !q.eof(); q.weiter())
        r << Wert{q.text(QStringLiteral("GEBIET")).trimmed(), double(q.zahl(tage ? QStringLiteral("NDAY") : QStringLiteral("NBEG")))};
    return r;
}

Gradpaar TDM_Statistik::gradeGesamt(int pid)
{
    return gradpaar(pid, sql::gradzaehlung(QStringLiteral("s.versuch = 'F'"), false), {{QStringLiteral("PID"), pid}});
}

Gradpaar TDM_Statistik::gradeHeimat(int pid)
{
    const auto it = abfragen_->durchgang.constFind(pid);
    // The stored rows are used only while the home region is the one they were collected for.
    if (it != abfragen_->durchgang.constEnd() && it->rid == heimatRegionId()) {
        Gradpaar g;
        for (const QString& t : gradliste(pid)) {
            g.vor << Wert{t, 0};
            g.nach << Wert{t, 0};
        }
        // The stored home rows meet the same conditions as the region's gradzaehlung: successful
        // rows on type-0 routes, graded and in that region. So each row adds 1 where the statement
        // would count it.
        for (const Abfragen::Heimatzeile& z : it->zeilen) {
            Reihe& r = z.vor ? g.vor : g.nach;
            if (z.grdx >= 1 && z.grdx <= r.size()) r[z.grdx - 1].zahl += 1;
        }
        return g;
    }
    return gradpaar(pid, sql::gradzaehlung(QStringLiteral("s.versuch = 'F'"), true),
                    {{QStringLiteral("PID"), pid}, {QStringLiteral("RID"), heimatRegionId()}});
}

namespace {
// Leads and follows together.
Reihe summe(const Gradpaar& g)
{
    Reihe r = g.vor;
    // Adds the follow series to the lead series element by element, up to the shorter of the two.
    for (int i = 0; i < r.size() && i < g.nach.size(); ++i) r[i].zahl += g.nach[i].zahl;
    return r;
}
} // namespace

Reihe TDM_Statistik::gradVersuche(int pid)
{
    // Attempts in the home region, lead and follow together.
    return summe(gradpaar(pid, sql::gradzaehlung(QStringLiteral("s.versuch = 'T'"), true),
                          {{QStringLiteral("PID"), pid}, {QStringLiteral("RID"), heimatRegionId()}}));
}

Gradpaar TDM_Statistik::gradeJahr(int pid, int jahr)
{
    return gradpaar(pid, sql::gradzaehlung(QStringLiteral("s.versuch = 'F' and b.datum between :VON and :BIS"), true),
                    {{QStringLiteral("PID"), pid}, {QStringLiteral("RID"), heimatRegionId()},
                     {QStringLiteral("VON"), jahresanfang(jahr)}, {QStringLiteral("BIS"), jahresende(jahr)}});
}

Reihe TDM_Statistik::durchschnittslinie(int pid)
{
    const int jahre = fctAnzahlJahre(pid);
    Reihe r = summe(gradeHeimat(pid));
    // Ascents per grade divided by the number of years: 12 ascents over 4 years give 3. No years
    // gives 0.
    for (Wert& w : r) w.zahl = jahre > 0 ? w.zahl / jahre : 0;
    return r;
}

QVector<Zeitraumzeile> TDM_Statistik::jahreszeitraum(int pid, const QDate& heute)
{
    QVector<Zeitraumzeile> l;
    // Fewer than two cached years give an empty list.
    if (fctJahreImCache(pid) <= 1) return l;
    // The mean is taken over the cached years before this one.
    int frueher = 0;
    for (const Jahreszahlen& j : jahreszahlen(pid))
        if (j.jahr < heute.year()) ++frueher;
    auto& f = wk::fortschritt();
    f.statusBalkenPosition(2);
    const QStringList grade = gradliste(pid);
    for (const QString& g : grade) l << Zeitraumzeile{g, 0, 0, 0};
    // The database counts the days of the year from 0.
    const int tag = heute.dayOfYear() - 1;
    const auto it = abfragen_->durchgang.constFind(pid);
    // Uses the rows of the last pass when the home region has not changed, and the query below
    // otherwise; both compare days the same way.
    if (it != abfragen_->durchgang.constEnd() && it->rid == heimatRegionId()) {
        QVector<double> alle(l.size()), vorjahr(l.size()), dieses(l.size());
        for (const Abfragen::Heimatzeile& z : it->zeilen) {
            const int i = z.grdx - 1;
            if (!z.datum.isValid() || i < 0 || i >= l.size()) continue;
            const int j = z.datum.year(), t = z.datum.dayOfYear() - 1;
            // alle counts rows of earlier years up to today's day of the year, vorjahr counts the
            // last year up to the same day, and dieses counts the whole current year. Dividing
            // alle by frueher gives the mean per earlier year.
            if (j < heute.year() && t <= tag) alle[i] += 1;
            if (j == heute.year() - 1 && t <= tag) vorjahr[i] += 1;
            if (j == heute.year()) dieses[i] += 1;
        }
        for (int i = 0; i < l.size(); ++i) {
            l[i].mittel = frueher > 0 ? alle[i] / frueher : 0;
            l[i].vorjahr = vorjahr[i];
            l[i].diesesJahr = dieses[i];
        }
        f.statusBalkenPosition(5);
        return l;
    }
    for (Ergebnis q = lesen(QString::fromLatin1(sql::Jahreszeitraum),
                            {{QStringLiteral("PID"), pid}, {QStringLiteral("RID"), heimatRegionId()},
                             {QStringLiteral("JAHR"), heute.year()}, {QStringLiteral("VORJAHR"), heute.year() - 1},
                             {QStringLiteral("TAG"), heute.dayOfYear() - 1}});
         !q.eof(); q.weiter()) {
        const int i = q.ganz(QStringLiteral("GRDX")) - 1;
        if (i < 0 || i >= l.size()) continue;
        l[i].mittel = frueher > 0 ? double(q.zahl(QStringLiteral("ALLE"))) / frueher : 0;
        l[i].vorjahr = double(q.zahl(QStringLiteral("VORJAHR")));
        l[i].diesesJahr = double(q.zahl(QStringLiteral("DIESES")));
    }
    f.statusBalkenPosition(5);
    return l;
}

QVector<Reihe> TDM_Statistik::gradeMonate(int pid, const QDate& heute)
{
    const QStringList grade = gradliste(pid);
    // Twelve months by grade, zero-filled, so months without rows still get a full series.
    QVector<QVector<int>> n(12, QVector<int>(grade.size(), 0));
    {
        for (Ergebnis q = lesen(QString::fromLatin1(sql::GradeMonate),
                                {{QStringLiteral("PID"), pid}, {QStringLiteral("MID_R"), Heimat},
                                 {QStringLiteral("VON"), jahresanfang(heute.year())}, {QStringLiteral("BIS"), jahresende(heute.year())}});
             !q.eof(); q.weiter()) {
            const int m = q.ganz(QStringLiteral("MONAT")), g = q.ganz(QStringLiteral("GRDX"));
            // Months outside 1..12 and grades outside the list are skipped.
            if (m >= 1 && m <= 12 && g >= 1 && g <= grade.size()) n[m - 1][g - 1] = q.ganz(QStringLiteral("N"));
        }
    }
    QVector<Reihe> l(12);
    for (int m = 0; m < 12; ++m)
        for (int g = 0; g < grade.size(); ++g) l[m] << Wert{grade[g], double(n[m][g])};
    return l;
}

QVector<GipfelZahlen> TDM_Statistik::gipfelJeGebiet(int pid, int regionId)
{
    QVector<GipfelZahlen> l;
    for (Ergebnis q = lesen(QString::fromLatin1(sql::GipfelJeGebiet), {{QStringLiteral("PID"), pid}, {QStringLiteral("RID"), regionId}});
         !q.eof(); q.weiter()) {
        GipfelZahlen z;
        z.gebiet = q.text(QStringLiteral("GEBIET")).trimmed();
        z.gebietId = q.ganz(QStringLiteral("GEBIETID"));
        z.gesamt = q.ganz(QStringLiteral("NGIPFEL"));
        z.bestiegen = q.ganz(QStringLiteral("BESTIEGEN"));
        z.vorgestiegen = q.ganz(QStringLiteral("VOR"));
        l << z;
    }
    return l;
}

GipfelZahlen TDM_Statistik::gipfelSumme(int pid, int regionId)
{
    GipfelZahlen s;
    for (const GipfelZahlen& z : gipfelJeGebiet(pid, regionId)) {
        s.gesamt += z.gesamt;
        s.bestiegen += z.bestiegen;
        s.vorgestiegen += z.vorgestiegen;
    }
    return s;
}

// ---------------------------------------------------------------- pyramid

QVector<PyramidenRohzeile> TDM_Statistik::pyramidenZeilen(int pid)
{
    QVector<PyramidenRohzeile> l;
    // Goes through lesen, so pyramide and pyramidenJahre share one read until the next data
    // change.
    for (Ergebnis q = lesen(QString::fromLatin1(sql::Pyramide), {{QStringLiteral("PID"), pid}}); !q.eof(); q.weiter())
        l << pyramidenRohzeile([&q](const char* f) { return q.wert(QString::fromLatin1(f)); });
    return l;
}

wk::stats::Pyramide TDM_Statistik::pyramide(int pid, const PyramidenOptionen& o)
{
    const QVector<PyramidenRohzeile> zeilen = pyramidenZeilen(pid);
    QVector<int> stile;
    // Collects each of the user's style keys once, so the settings are read only for styles that
    // occur.
    for (const PyramidenRohzeile& z : zeilen)
        if (z.weise.eigenerStil && !stile.contains(z.weise.stil)) stile << z.weise.stil;
    return pyramideAus(zeilen, o, stilzuordnungLesen(stile));
}

QVector<int> TDM_Statistik::pyramidenJahre(int pid)
{
    QVector<int> jahre;
    for (const PyramidenRohzeile& z : pyramidenZeilen(pid))
        if (z.jahr > 0 && !jahre.contains(z.jahr)) jahre << z.jahr;
    std::sort(jahre.begin(), jahre.end());
    return jahre;
}

QVector<EigenerStil> TDM_Statistik::eigeneStile()
{
    QVector<EigenerStil> l;
    // Styles whose ORIGINAL is not "T", null included, are the user's. A null rating becomes 1, as
    // in pyramidenRohzeile.
    FbAbfrage& q = abfrage(QStringLiteral("select id, stil, text, bewertung from begstil "
                                          "where original is distinct from 'T' order by stil, id"));
    Schliesser s{q};
    for (q.oeffnen(); !q.eof(); q.weiter())
        l << EigenerStil{q.ganz(QStringLiteral("ID")), q.text(QStringLiteral("STIL")).trimmed(), q.text(QStringLiteral("TEXT")).trimmed(),
                         q.wert(QStringLiteral("BEWERTUNG")).isNull() ? 1 : q.ganz(QStringLiteral("BEWERTUNG"))};
    return l;
}

// ---------------------------------------------------------------- text entries

QString TDM_Statistik::gradText(int grdx) { return wk::GradRoemisch(grdx); }

QString TDM_Statistik::zahlText(double z)
{
    QLocale de(QLocale::German, QLocale::Germany);
    de.setNumberOptions(QLocale::OmitGroupSeparator);
    // Two decimals, decimal comma and no grouping: 1234.5 gives "1234,50".
    return de.toString(z, 'f', 2);
}

// Keeps the grouping: 12345 gives "12.345".
QString TDM_Statistik::ganzText(qint64 n) { return QLocale(QLocale::German, QLocale::Germany).toString(n); }

QString TDM_Statistik::textTageszeile(int jahr, int tage, int begehungen)
{
    QString t = QString::number(jahr) + QStringLiteral(": ") + ganzText(tage);
    if (tage > 0) {
        // Integer part and first decimal digit, truncated: 23 ascents on 7 days give 3 and
        // (2*10)/7 = 2, so "3,2". With fewer ascents than days, r is 0 and no average is shown.
        const int r = begehungen / tage;
        const int d = (begehungen % tage) * 10 / tage;
        if (r > 0)
            t += QStringLiteral("   (\u00D8 ") + QString::number(r) + QLatin1Char(',') + QString::number(d) +
                 QStringLiteral(" Wege am Tag)");
    }
    return t;
}

QString TDM_Statistik::textLeistungsdichte(const QString& monat, int jahr, int summe, int anzahl, int hoechster)
{
    if (anzahl <= 0) return {};
    // With summe 95 and anzahl 6, mittel is 15 and genau is 15.83, so the fraction text "0,83"
    // becomes ",83".
    const int mittel = summe / anzahl;
    const double genau = double(summe) / anzahl;
    // Only the fraction, as ",45".
    QString bruch = QLocale(QLocale::German, QLocale::Germany).toString(genau - mittel, 'f', 2);
    if (bruch.startsWith(QLatin1Char('0'))) bruch.remove(0, 1);
    return monat + QLatin1Char(' ') + QString::number(jahr) + QStringLiteral("  \u00D8:  ") + gradText(mittel) +
           QStringLiteral("  ( ") + bruch + QStringLiteral(")  ") + QStringLiteral(" (Begehungen: ") +
           QString::number(anzahl) + QStringLiteral(", schwerster Weg: ") + gradText(hoechster) + QStringLiteral(" )");
}

QVector<Textzeile> TDM_Statistik::tageszeilen(int pid)
{
    QVector<Textzeile> l;
    for (const Jahreszahlen& j : jahreszahlen(pid)) l << Textzeile{textTageszeile(j.jahr, j.klettertage, j.begehungen), 121};
    return l;
}

QVector<Textzeile> TDM_Statistik::jahreszeilen(int pid, int jahr, const std::function<void(const QString&)>& status)
{
    const auto melden = [&status](const char* text) {
        // Without a status callback the steps report nothing.
        if (status) status(QString::fromUtf8(text));
    };
    const bool alle = jahr == 0;
    Parameter p = {{QStringLiteral("PID"), pid}, {QStringLiteral("RID"), heimatRegionId()}};
    // A single year adds its bounds; jahr 0 means all years and leaves them out, as
    // jahreszeilen(false) expects.
    if (!alle) p = mit(mit(p, "VON", jahresanfang(jahr)), "BIS", jahresende(jahr));
    const Parameter pj = {{QStringLiteral("PID"), pid}, {QStringLiteral("JAHR"), jahr}};

    // A failing step ends the list: what was found so far is kept.
    QVector<Textzeile> l;
    try {
        melden("analysiere Klettertage ...");
        qint64 w = 0, g = 0;
        {
            // One aggregated row carries all five counts.
            Ergebnis q = lesen(sql::jahreszeilen(!alle), p);
            l << Textzeile{ganzText(q.zahl(QStringLiteral("K"))) + QStringLiteral(" Klettertage"), 121};
            melden("analysiere Begehungen ...");
            l << Textzeile{ganzText(q.zahl(QStringLiteral("B"))) + QStringLiteral(" Begehungen"), 111};
            melden("analysiere Vorstiege ...");
            l << Textzeile{ganzText(q.zahl(QStringLiteral("V"))) + QStringLiteral(" Vorstiege"), 115};
            melden("analysiere Wege ...");
            w = q.zahl(QStringLiteral("W"));
            g = q.zahl(QStringLiteral("G"));
        }
        if (w != 0) l << Textzeile{ganzText(w) + QStringLiteral(" verschiedene Wege"), 111};
        if (!alle) {
            melden("analysiere neue Wege ...");
            // Counts only for a single year, because the year is a parameter of the view.
            const qint64 m = lesen(QStringLiteral("select count(*) as n from minjahr_weg_ss where id_person = :PID and jahr = :JAHR"), pj)
                                 .zahl(QStringLiteral("N"));
            if (m != 0)
                l << Textzeile{ganzText(m) + QStringLiteral(" neu (") + (w != 0 ? zahlText(100.0 / w * m) : QString()) +
                                   QStringLiteral("%)"), 111};
        }
        melden("analysiere bestiegene Gipfel ...");
        if (g != 0) l << Textzeile{ganzText(g), 1};
        if (!alle) {
            melden("analysiere neue Gipfel ...");
            const qint64 n = lesen(QStringLiteral("select count(*) as n from minjahr_gipfel_ss where id_person = :PID and jahr = :JAHR"), pj)
                                 .zahl(QStringLiteral("N"));
            if (n != 0) l << Textzeile{ganzText(n) + QStringLiteral(" neu"), 1};
        }
    } catch (const DbFehler&) {
    }
    return l;
}

namespace {
// Takes the cursor by value; the copy shares the cached rows and moves on by itself.
QVector<Monatszeile> monatszeilen(Ergebnis q, const char* einheit)
{
    QVector<Monatszeile> l;
    for (; !q.eof(); q.weiter()) {
        Monatszeile z;
        z.jahr = q.ganz(QStringLiteral("JAHR"));
        z.monat = q.ganz(QStringLiteral("MON"));
        z.text = q.text(QStringLiteral("MONAT")).trimmed() + QLatin1Char(' ') + QString::number(z.jahr) + QStringLiteral(":  ") +
                 TDM_Statistik::ganzText(q.zahl(QStringLiteral("N"))) + QLatin1Char(' ') + QString::fromLatin1(einheit);
        l << z;
    }
    return l;
}
} // namespace

QVector<Monatszeile> TDM_Statistik::top10Tage(int pid)
{
    return monatszeilen(lesen(QString::fromLatin1(sql::Top10Tage), {{QStringLiteral("PID"), pid}}), "Klettertage");
}

QVector<Monatszeile> TDM_Statistik::top10Begehungen(int pid)
{
    return monatszeilen(lesen(QString::fromLatin1(sql::Top10Begehungen), {{QStringLiteral("PID"), pid}}), "Begehungen");
}

QVector<Monatszeile> TDM_Statistik::leistungsdichte(int pid)
{
    const int rid = heimatRegionId();
    QVector<Monatszeile> l;
    for (Ergebnis q = lesen(QString::fromLatin1(sql::Leistungsdichte), {{QStringLiteral("PID"), pid}, {QStringLiteral("RID"), rid}});
         !q.eof(); q.weiter()) {
        Monatszeile z;
        z.jahr = q.ganz(QStringLiteral("JAHR"));
        z.monat = q.ganz(QStringLiteral("MON"));
        z.text = textLeistungsdichte(q.text(QStringLiteral("MONAT")).trimmed(), z.jahr, q.ganz(QStringLiteral("SUMME")),
                                     q.ganz(QStringLiteral("N")), q.ganz(QStringLiteral("HOECHSTER")));
        l << z;
    }
    return l;
}

QVector<int> TDM_Statistik::gekletterteGrade(int pid)
{
    QVector<int> l;
    FbAbfrage& q = abfrage(QStringLiteral("select distinct grdxbeg from seilschaft where person_id = :PID "
                                          "and grdxbeg > 0 and versuch = 'F' order by 1"));
    Schliesser s{q};
    q.param(QStringLiteral("PID"), pid);
    for (q.oeffnen(); !q.eof(); q.weiter()) l << q.ganz(QStringLiteral("GRDXBEG"));
    return l;
}

ErsterWeg TDM_Statistik::fctErsterWegImGrad(int pid, int grdx, bool vorstieg, int n)
{
    // n counts from 1, and the statement gives at most ten rows.
    n = std::clamp(n, 1, 10);
    FbAbfrage& q = abfrage(QString::fromLatin1(sql::ErsteWegeGrad));
    Schliesser s{q};
    q.param(QStringLiteral("PID"), pid);
    q.param(QStringLiteral("ART"), vorstieg ? QStringLiteral("T") : QStringLiteral("F"));
    q.param(QStringLiteral("GRDX"), grdx);
    q.param(QStringLiteral("MID_R"), Heimat);
    q.oeffnen();
    // Skips n-1 rows. Fewer rows than n give an empty ErsterWeg.
    for (int i = 1; i < n && !q.eof(); ++i) q.weiter();
    if (q.eof()) return {};
    return ErsterWeg{q.ganz(QStringLiteral("ID")), q.datum(QStringLiteral("DAT"))};
}

int TDM_Statistik::fctBegangen(int pid, int wegId)
{
    // Gives 2 when any successful lead exists, 1 when there are only follows, and 0 when there is
    // no successful row, since the max over no rows is null.
    return int(zahl(QStringLiteral("select max(iif(s.v = 'T', 2, 1)) from seilschaft s join begehungen b on b.id = s.begehung_id "
                                   "where b.weg_id = :W and s.person_id = :PID and s.versuch = 'F'"),
                    {{QStringLiteral("W"), wegId}, {QStringLiteral("PID"), pid}}));
}

// Both delegate to the ascents module.
int TDM_Statistik::fctBegehungNr(int n) { return wk::begehungen::fctBegehungMitNummer(n); }
int TDM_Statistik::fctVorstiegNr(int n) { return wk::begehungen::fctVorstiegMitNummer(n); }

#undef WK_ZEILEN
#undef WK_GEBIET
#undef WK_REGION
#undef WK_NUR_JAHR

} // namespace wk::stats

/*
 * Builds the calendar view of the tree: years with ascents of the session's person at the top,
 * then months, days and ascents, plus "Grade" nodes that count and list ascents per grade for a
 * year or month. kalenderEinrichten registers one builder for the top level and one expander per
 * node type, so each level reads the database only when its node is opened. Years and months come
 * from DISTINCT queries, and days and ascents from one range query whose rows each level's
 * callback sorts. Ascents with an uncertain date (DU 'T') hang under their month or year, never
 * under a day.
 */
#include "tree/Kalender.h"

#include "db/DM1.h"
#include "tree/Baum.h"
#include "tree/Beschriftung.h"
#include "tree/Symbole.h"


namespace wk::tree {

using wk::db::FbAbfrage;
using wk::db::Sitzung;

namespace sql {

// The columns every calendar ascent row carries, as kalenderBegehung reads them; MARKIERT is 1
// when the user (NID) has a tag on the ascent, so every query using these columns must bind NID.
#define WK_KALENDER_SPALTEN                                                                              \
    "select b.id as bid, b.datum, b.du, b.posnr, s.v, s.versuch, w.typ as wtyp, w.weg, w.b as wb, "      \
    "g.gipfel, g.b as gb, w.grdx, gr.grdr, gou.grdr as ou, grp.grdr as rp, w.grdo, w.grdsp, "            \
    "ba.art, bs.stil, "                                                                                  \
    "case when exists(select 1 from vtag t where t.ziel_typ=8 and t.ziel_id=b.id and t.nutzer_id=:NID) " \
    "then 1 else 0 end as markiert "
// Every calendar level reads its date range through the date index and finds
// the person's rows by the ascent's key; outer joins fix that order, so plans
// stay the same whatever the index statistics say, and the person's key
// ("+0") never drives: it would read the whole log for one day.
#define WK_KALENDER_VON                                                                                  \
    "from begehungen b left outer join seilschaft s on s.begehung_id=b.id and s.person_id+0=:PERSON_ID " \
    "left outer join wege w on w.id=b.weg_id left outer join gipfel g on g.id=w.gipfel_id "              \
    "left outer join grade gr on gr.grdx=w.grdx left outer join grade gou on gou.grdx=w.grdxou "         \
    "left outer join grade grp on grp.grdx=w.grdxrp left outer join begart ba on ba.id=s.art "           \
    "left outer join begstil bs on bs.id=s.stil "
// Rows without a rope-team row of the person or without a summit are dropped here, after the outer
// joins above have fixed the reading order.
#define WK_KALENDER_MUSS "s.id is not null and g.id is not null "

// From the rope-team rows of the person: a year has no range to start from.
const char* const KalenderJahre =
    "select distinct extract(year from b.datum) as jahr from seilschaft s "
    "left outer join begehungen b on b.id=s.begehung_id where s.person_id=:PERSON_ID and b.id is not null order by 1";

// The day note comes along with the ascents, so a month costs one trip. The
// ascents come by their date index ("b.id+0": never all rope-team rows first).
const char* const KalenderBereich =
    WK_KALENDER_SPALTEN
    ", n.titel, case when n.notiz is not null and char_length(n.notiz)>0 then 1 else 0 end as hatnotiz "
    WK_KALENDER_VON "left outer join tagesnotiz n on n.nutzer=:NID and n.datum=b.datum "
    "where b.datum between :START and :STOP and " WK_KALENDER_MUSS "order by b.datum, b.posnr";

// The months of a year with at least one ascent of the person: a year opens
// without reading its ascents. Dates known only by their year (31 December,
// uncertain) make no month.
const char* const KalenderMonate =
    "select distinct extract(month from b.datum) as monat from begehungen b "
    "left outer join seilschaft s on s.begehung_id=b.id and s.person_id+0=:PERSON_ID "
    "left outer join wege w on w.id=b.weg_id left outer join gipfel g on g.id=w.gipfel_id "
    "where b.datum between :START and :STOP and (b.datum<:STOP or b.du is distinct from 'T') and "
    WK_KALENDER_MUSS "order by 1";

// Ascents with no date, by position number: the children of the "ohne Datum" year node (id 0),
// also read again when such an ascent is refreshed.
const char* const KalenderOhneDatum =
    WK_KALENDER_SPALTEN WK_KALENDER_VON "where b.datum is null and " WK_KALENDER_MUSS "order by b.posnr";

// Counts and ascents by grade come from the STATISTIK view, as the statistics
// do; the year's or month's date range (START, STOP) lets the date index lead
// there too, and the view is reached from the ascent.
#define WK_GRADE_VON                                                                                     \
    "from begehungen b left outer join statistik st on st.id_begehung=b.id and st.id_person+0=:PERSON_ID " \
    "left outer join grade gr on gr.grdx=st.grdxbeg "                                                    \
    "where b.datum between :START and :STOP and st.id_seilschaft is not null and gr.grdx is not null "     \
    "and st.jahr=:JAHR and st.versuch<>'T' and st.grdxbeg>0 "
// One row per grade index of the year, ascending, with count and grade text; attempts and grade
// index 0 are left out by WK_GRADE_VON.
const char* const GradeJahr =
    "select count(st.id_begehung) as n, gr.grdr, st.grdxbeg " WK_GRADE_VON
    "group by st.grdxbeg, gr.grdr order by st.grdxbeg";
// As GradeJahr, narrowed to one month through MONAT.
const char* const GradeMonat =
    "select count(st.id_begehung) as n, gr.grdr, st.grdxbeg " WK_GRADE_VON "and st.monat=:MONAT "
    "group by st.grdxbeg, gr.grdr order by st.grdxbeg";
#undef WK_GRADE_VON

// Selects by the ascent's grade in STATISTIK (st.grdxbeg = GRDX), while the grade columns of the
// caption (gr, gou, grp) still come from the route.
#define WK_GRAD_VON                                                                                      \
    "from begehungen b left outer join statistik st on st.id_begehung=b.id and st.id_person+0=:PERSON_ID " \
    "left outer join seilschaft s on s.id=st.id_seilschaft "                                             \
    "left outer join wege w on w.id=b.weg_id left outer join gipfel g on g.id=w.gipfel_id "              \
    "left outer join grade gr on gr.grdx=w.grdx left outer join grade gou on gou.grdx=w.grdxou "         \
    "left outer join grade grp on grp.grdx=w.grdxrp left outer join begart ba on ba.id=s.art "           \
    "left outer join begstil bs on bs.id=s.stil "                                                        \
    "where b.datum between :START and :STOP and st.id_seilschaft is not null and " WK_KALENDER_MUSS       \
    "and st.jahr=:JAHR and st.grdxbeg=:GRDX and st.versuch<>'T' "
// The ascents of one grade in a year, in calendar order.
const char* const ExpandGradeJahr = WK_KALENDER_SPALTEN WK_GRAD_VON "order by b.datum, b.posnr";
// As ExpandGradeJahr, narrowed to one month through MONAT.
const char* const ExpandGradeMonat = WK_KALENDER_SPALTEN WK_GRAD_VON "and st.monat=:MONAT order by b.datum, b.posnr";
#undef WK_GRAD_VON
#undef WK_KALENDER_MUSS

#undef WK_KALENDER_SPALTEN
#undef WK_KALENDER_VON

} // namespace sql

// Only whether notiz is empty counts, never its text. Example: tag 14, titel "Hütte", non-empty
// notiz gives "14. Hütte ..."; empty titel and notiz give "14.".
QString textTag(int tag, const QString& titel, const QString& notiz)
{
    QString t = QString::number(tag) + QLatin1Char('.');
    if (!titel.isEmpty()) t += QLatin1Char(' ') + titel;
    if (!notiz.isEmpty()) t += QStringLiteral(" ...");
    return t;
}

// Summit, route and grade are joined with blanks; the gipfelB and wegB flags pass the name through
// inGrossbuchstaben. Example: summit "Turm", route "Kante", wegTyp 0, grdr "VIIa", ou "VIIb", rp
// "-", empty grdo, grdsp 0, empty art gives "Turm, Kante  VIIa (VIIb)", with two blanks because
// grad starts with one.
QString textKalenderBegehung(const KalenderZeile& z)
{
    QString t = z.gipfelB ? inGrossbuchstaben(z.gipfel.trimmed(), true) : z.gipfel.trimmed();
    t += QStringLiteral(", ") + (z.wegB ? inGrossbuchstaben(z.weg.trimmed(), false) : z.weg.trimmed());
    QString grad;
    // Route types below 10 get the full grade text, type 50 only the numeric grdx; any other type
    // gets no grade, but the blank before grad is still appended.
    if (z.wegTyp < 10) {
        grad += QLatin1Char(' ') + z.grdr.trimmed();
        const QString ou = z.ou.trimmed(), rp = z.rp.trimmed(), o = z.grdo.trimmed();
        // For ou and rp a "-" counts as no value, just like an empty text.
        if (!ou.isEmpty() && ou != QLatin1String("-")) grad += QStringLiteral(" (") + ou + QLatin1Char(')');
        if (!rp.isEmpty() && rp != QLatin1String("-")) grad += QStringLiteral(" RP ") + rp;
        if (!o.isEmpty()) grad += QStringLiteral(" [") + o + QLatin1Char(']');
        // A grdsp above 0 goes in front: grdsp 3 with grad " VIIa" gives "3 /  VIIa" (grad keeps
        // its leading blank); with a blank grad only "3" remains.
        if (z.grdsp > 0)
            grad = grad.trimmed().isEmpty() ? QString::number(z.grdsp) : QString::number(z.grdsp) + QStringLiteral(" / ") + grad;
    } else if (z.wegTyp == 50) {
        grad += QLatin1Char(' ') + QString::number(z.grdx);
    }
    t += QLatin1Char(' ') + grad;
    // The kind "Teilnahme" gets no suffix; otherwise trailing blanks are chopped, so an empty
    // style leaves "(art)" and an empty kind and style add nothing.
    if (z.art.trimmed() != QLatin1String("Teilnahme")) {
        QString a = z.art.trimmed() + QLatin1Char(' ') + z.stil.trimmed();
        while (a.endsWith(QLatin1Char(' '))) a.chop(1);
        if (!a.isEmpty()) t += QStringLiteral("  (") + a + QLatin1Char(')');
    }
    return t;
}

namespace {

// Flag columns count as true only for "T", trimmed and in either case; any other text is false.
bool istT(const FbAbfrage& q, const char* feld)
{
    return q.text(QString::fromLatin1(feld)).trimmed().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
}

// A calendar ascent from the current row.
TKnoten* kalenderBegehung(TBaum& b, const FbAbfrage& q)
{
    // ID is the ascent key, which kalenderRegel and kalenderBegehungAktualisieren match on;
    // Objekttyp takes the route type, and Begangen is 0 for an attempt, 2 when V is set, otherwise
    // 1.
    TKnotenDaten d;
    d.ID = q.ganz(QStringLiteral("BID"));
    d.Knotentyp = typ::KalenderBegehung;
    d.PosNr = q.ganz(QStringLiteral("POSNR"));
    d.setzeDatum(q.datum(QStringLiteral("DATUM")));
    d.Objekttyp = qint16(q.ganz(QStringLiteral("WTYP")));
    const bool versuch = istT(q, "VERSUCH");
    d.Begangen = versuch ? 0 : (istT(q, "V") ? 2 : 1);
    KalenderZeile z;
    z.gipfel = q.text(QStringLiteral("GIPFEL"));
    z.gipfelB = istT(q, "GB");
    z.weg = q.text(QStringLiteral("WEG"));
    z.wegB = istT(q, "WB");
    z.wegTyp = d.Objekttyp;
    z.grdx = q.ganz(QStringLiteral("GRDX"));
    z.grdr = q.text(QStringLiteral("GRDR"));
    z.ou = q.text(QStringLiteral("OU"));
    z.rp = q.text(QStringLiteral("RP"));
    z.grdo = q.text(QStringLiteral("GRDO"));
    z.grdsp = q.ganz(QStringLiteral("GRDSP"));
    z.art = q.text(QStringLiteral("ART"));
    z.stil = q.text(QStringLiteral("STIL"));
    // The image slot is chosen in this order: attempt first, then route type 50, then V; the first
    // match wins.
    const int bild = versuch ? 117 : d.Objekttyp == 50 ? 98 : d.Begangen == 2 ? 115 : 113;
    // Tags of the ascent are read when it is opened.
    return b.knotenErzeugen(d, textKalenderBegehung(z), bild, q.ganz(QStringLiteral("MARKIERT")) > 0);
}

// Every year becomes a top-level node; a NULL year (ascents without date) becomes id 0 with the
// caption "ohne Datum", the id jahrErweitern and gradeZeitraum test for.
void jahreAnhaengen(TBaum& b)
{
    auto& q = b.abfragen().abfrage(sql::KalenderJahre);
    QList<QTreeWidgetItem*> neu;
    {
        // The block bounds the AbfrageSchliesser on q, so it ends before the nodes go into the
        // tree.
        AbfrageSchliesser s{q};
        q.param(QStringLiteral("PERSON_ID"), Sitzung::personId);
        q.oeffnen();
        for (; !q.eof(); q.weiter()) {
            TKnotenDaten d;
            d.Knotentyp = typ::Jahr;
            const bool ohne = q.istNull(QStringLiteral("JAHR"));
            d.ID = ohne ? 0 : q.ganz(QStringLiteral("JAHR"));
            neu << b.knotenErzeugen(d, ohne ? QStringLiteral("ohne Datum") : QString::number(d.ID), 122, true);
        }
    }
    // The nodes are collected first and added in one call.
    b.addTopLevelItems(neu);
}

// The ascents of a range in one trip; the callback sorts each row into its level.
template <typename F>
void bereichLesen(TBaum& b, const QDate& start, const QDate& stop, F zeile)
{
    // START and STOP are both inclusive (between); rows arrive by date and position number, and
    // the callback runs once per row while the query is open.
    auto& q = b.abfragen().abfrage(sql::KalenderBereich);
    AbfrageSchliesser s{q};
    q.param(QStringLiteral("PERSON_ID"), Sitzung::personId);
    q.param(QStringLiteral("NID"), Sitzung::nutzerId);
    q.param(QStringLiteral("START"), start);
    q.param(QStringLiteral("STOP"), stop);
    q.oeffnen();
    for (; !q.eof(); q.weiter()) zeile(q);
}

// Year 0 takes all undated ascents as its children; any other year gets its months and then its
// year-only ascents. Months come first, uncertain ascents after them, and the "Grade" node last,
// for year 0 too, where gradeZeitraum then refuses and the node stays empty.
void jahrErweitern(TBaum& b, TKnoten* k)
{
    QList<QTreeWidgetItem*> monate, unsicher;
    if (k->id() == 0) {
        auto& q = b.abfragen().abfrage(sql::KalenderOhneDatum);
        AbfrageSchliesser s{q};
        q.param(QStringLiteral("PERSON_ID"), Sitzung::personId);
        q.param(QStringLiteral("NID"), Sitzung::nutzerId);
        q.oeffnen();
        for (; !q.eof(); q.weiter()) unsicher << kalenderBegehung(b, q);
    } else {
        const int jahr = k->id();
        {
            auto& q = b.abfragen().abfrage(sql::KalenderMonate);
            AbfrageSchliesser s{q};
            q.param(QStringLiteral("PERSON_ID"), Sitzung::personId);
            q.param(QStringLiteral("START"), QDate(jahr, 1, 1));
            q.param(QStringLiteral("STOP"), QDate(jahr, 12, 31));
            q.oeffnen();
            for (; !q.eof(); q.weiter()) {
                const int monat = q.ganz(QStringLiteral("MONAT"));
                TKnotenDaten d;
                d.Knotentyp = typ::Monat;
                d.ID = monat;
                d.BezugID = jahr;
                // A month node's record carries its year as BezugID and the month's first day as
                // its date.
                d.setzeDatum(QDate(jahr, monat, 1));
                monate << b.knotenErzeugen(d, monatsname(monat), 122, true);
            }
        }
        // Only the year known: stored as 31 December, shown under the year.
        std::vector<std::pair<int, TKnoten*>> nurJahr;   // POSNR, node
        // Year-only ascents are stored on 31 December with DU 'T'; certain ascents of that day are
        // skipped here and appear under the December day.
        bereichLesen(b, QDate(jahr, 12, 31), QDate(jahr, 12, 31), [&](const FbAbfrage& q) {
            if (istT(q, "DU")) nurJahr.emplace_back(q.ganz(QStringLiteral("POSNR")), kalenderBegehung(b, q));
        });
        // The stable sort keeps rows with equal POSNR in the order the query gave them.
        std::stable_sort(nurJahr.begin(), nurJahr.end(),
                         [](const auto& a, const auto& c) { return a.first < c.first; });
        for (const auto& [pos, n] : nurJahr) unsicher << n;
    }
    k->addChildren(monate);
    k->addChildren(unsicher);
    fctKnotenZeichnenGrade(b, k);
}

// The month's BezugID is its year. One trip reads the whole month; each certain day becomes one
// day node, while the ascents themselves are read again only when that day opens.
void monatErweitern(TBaum& b, TKnoten* k)
{
    const int jahr = k->daten.BezugID, monat = k->id();
    const QDate erster(jahr, monat, 1);
    QList<QTreeWidgetItem*> tage;
    std::vector<std::pair<int, TKnoten*>> nurMonat;
    int letzterTag = 0;
    bereichLesen(b, erster, QDate(jahr, monat, erster.daysInMonth()), [&](const FbAbfrage& q) {
        const QDate d = q.datum(QStringLiteral("DATUM"));
        // Uncertain dates never make a day: month and year known stand under
        // the month (stored as the first), only the year under the year.
        if (istT(q, "DU")) {
            // An uncertain ascent on any other day is dropped: on 31 December it is a year-only
            // ascent, which the year lists.
            if (d.day() == 1) nurMonat.emplace_back(q.ganz(QStringLiteral("POSNR")), kalenderBegehung(b, q));
            return;
        }
        // Rows come sorted by date, so repeats of a day follow each other; rows of the 3rd, 3rd
        // and 7th give day nodes 3 and 7, with title and note from the first row of each day.
        if (d.day() == letzterTag) return;
        letzterTag = d.day();
        TKnotenDaten t;
        t.Knotentyp = typ::Tag;
        t.ID = d.day();
        t.BezugID = monat;
        t.setzeDatum(d);
        const QString titel = q.text(QStringLiteral("TITEL")).trimmed();
        // The note's body is never fetched; HATNOTIZ alone makes textTag append " ...".
        const QString notiz = q.ganz(QStringLiteral("HATNOTIZ")) > 0 ? QStringLiteral("x") : QString();
        tage << b.knotenErzeugen(t, textTag(d.day(), titel, notiz), 121, true);
    });
    std::stable_sort(nurMonat.begin(), nurMonat.end(), [](const auto& a, const auto& c) { return a.first < c.first; });
    // Children in order: days, then month-only ascents by POSNR, then the "Grade" node.
    k->addChildren(tage);
    for (const auto& [pos, n] : nurMonat) k->addChild(n);
    fctKnotenZeichnenGrade(b, k);
}

// Year and month (0: the whole year) above a "Grade" or grade node.
bool gradeZeitraum(TKnoten* k, int& jahr, int& monat)
{
    // Climbs past "Grade" and grade nodes to the first other ancestor; with none, or one that is
    // neither year nor month, the result is false and both grade expanders add nothing.
    TKnoten* e = k;
    while (e && (e->typ() == typ::Grade || e->typ() == typ::Grad)) e = e->eltern();
    if (!e) return false;
    if (e->typ() == typ::Jahr) {
        // Ascents without date count under no grade.
        jahr = e->id();
        monat = 0;
        // Year 0 (no date) gives false.
        return jahr > 0;
    }
    if (e->typ() == typ::Monat) {
        jahr = e->daten.BezugID;
        monat = e->id();
        return true;
    }
    return false;
}

// START and STOP: the days of the year or of the month (0: the whole year).
void zeitraumParameter(FbAbfrage& q, int jahr, int monat)
{
    // Example: year 2020, month 2 gives 1.2.2020 to 29.2.2020; month 0 gives 1.1.2020 to
    // 31.12.2020.
    const QDate start(jahr, monat > 0 ? monat : 1, 1);
    q.param(QStringLiteral("START"), start);
    q.param(QStringLiteral("STOP"), monat > 0 ? QDate(jahr, monat, start.daysInMonth()) : QDate(jahr, 12, 31));
}

// Each result row becomes a grade node whose id is the grade index, later the GRDX of
// gradErweitern, and whose caption is grade text and count, e.g. "VIIa (12)".
void gradeErweitern(TBaum& b, TKnoten* k)
{
    int jahr = 0, monat = 0;
    if (!gradeZeitraum(k, jahr, monat)) return;
    auto& q = b.abfragen().abfrage(monat > 0 ? sql::GradeMonat : sql::GradeJahr);
    QList<QTreeWidgetItem*> neu;
    {
        AbfrageSchliesser s{q};
        q.param(QStringLiteral("JAHR"), jahr);
        // Only GradeMonat has a MONAT parameter, so it is bound only for months.
        if (monat > 0) q.param(QStringLiteral("MONAT"), monat);
        zeitraumParameter(q, jahr, monat);
        q.param(QStringLiteral("PERSON_ID"), Sitzung::personId);
        q.oeffnen();
        for (; !q.eof(); q.weiter()) {
            TKnotenDaten d;
            d.Knotentyp = typ::Grad;
            d.ID = q.ganz(QStringLiteral("GRDXBEG"));
            const QString text = q.text(QStringLiteral("GRDR")).trimmed() + QStringLiteral(" (") +
                                 QString::number(q.ganz(QStringLiteral("N"))) + QLatin1Char(')');
            neu << b.knotenErzeugen(d, text, 130, true);
        }
    }
    k->addChildren(neu);
}

// Lists the ascents of one grade; k->id() is the grade index that gradeErweitern gave the node.
void gradErweitern(TBaum& b, TKnoten* k)
{
    int jahr = 0, monat = 0;
    if (!gradeZeitraum(k, jahr, monat)) return;
    auto& q = b.abfragen().abfrage(monat > 0 ? sql::ExpandGradeMonat : sql::ExpandGradeJahr);
    QList<QTreeWidgetItem*> neu;
    {
        AbfrageSchliesser s{q};
        q.param(QStringLiteral("PERSON_ID"), Sitzung::personId);
        q.param(QStringLiteral("NID"), Sitzung::nutzerId);
        q.param(QStringLiteral("JAHR"), jahr);
        if (monat > 0) q.param(QStringLiteral("MONAT"), monat);
        zeitraumParameter(q, jahr, monat);
        q.param(QStringLiteral("GRDX"), k->id());
        q.oeffnen();
        for (; !q.eof(); q.weiter()) neu << kalenderBegehung(b, q);
    }
    k->addChildren(neu);
}

// Reads the ascents of the node's own day, then appends the day's tags, found by target type Tag
// and the day in seconds as VTAG stores it.
void tagErweitern(TBaum& b, TKnoten* k)
{
    const QDate tag = k->daten.datum();
    QList<QTreeWidgetItem*> neu;
    bereichLesen(b, tag, tag, [&](const FbAbfrage& q) {
        // Uncertain dates stand under their month or year, never under a day.
        if (istT(q, "DU")) return;
        neu << kalenderBegehung(b, q);
    });
    k->addChildren(neu);
    b.pcdMarkierungenAnhaengen(k, typ::Tag, tagAlsSekunden(tag));
}

} // namespace

// Only the row whose BID equals the node's id becomes a node; when none matches, ebene stays empty
// and ausEbeneUebernehmen receives nothing. A node whose record has no date (Datum 0) reads the
// undated list instead.
bool kalenderBegehungAktualisieren(TBaum& b, TKnoten* k)
{
    // The ascent's day (or the ascents without date) read again; the row of
    // this ascent gives the node its caption, symbol and record.
    QList<QTreeWidgetItem*> ebene;
    const QDate tag = k->daten.datum();
    if (tag.isValid()) {
        bereichLesen(b, tag, tag, [&](const FbAbfrage& q) {
            if (q.ganz(QStringLiteral("BID")) == k->id()) ebene << kalenderBegehung(b, q);
        });
    } else {
        auto& q = b.abfragen().abfrage(sql::KalenderOhneDatum);
        AbfrageSchliesser s{q};
        q.param(QStringLiteral("PERSON_ID"), Sitzung::personId);
        q.param(QStringLiteral("NID"), Sitzung::nutzerId);
        q.oeffnen();
        for (; !q.eof(); q.weiter())
            if (q.ganz(QStringLiteral("BID")) == k->id()) ebene << kalenderBegehung(b, q);
    }
    return b.ausEbeneUebernehmen(k, ebene);
}

// knotenNeu places the "Grade" node under eltern; the expanders call it after their other
// children, which makes it the last child.
TKnoten* fctKnotenZeichnenGrade(TBaum& b, TKnoten* eltern)
{
    TKnotenDaten d;
    d.Knotentyp = typ::Grade;
    return b.knotenNeu(eltern, d, QStringLiteral("Grade"), 130, true);
}

// The actions capture the ascent key by value and query the database only when triggered; the
// captured tree reference must outlive the menu's actions.
void zielAnzeigenEintraege(TBaum& b, QMenu& menue, TKnoten* k, bool mitWeg)
{
    const int begehung = k->id();
    QAction* a = menue.addAction(QStringLiteral("Gipfel anzeigen"), &b, [&b, begehung] {
        const int gipfel = int(wk::db::dm1().fctSQLZahl(
            QStringLiteral("select wege.gipfel_id from wege join begehungen on begehungen.weg_id=wege.id "
                           "where begehungen.id=:ID"),
            {{"ID", begehung}}));
        // A missing summit key (0 or less) shows nothing.
        if (gipfel > 0) Q_EMIT b.formularAnzeigen(Formular::Gipfel, gipfel, nullptr);
    });
    a->setObjectName(QStringLiteral("GipfelAnzeigen"));
    if (!mitWeg) return;
    a = menue.addAction(QStringLiteral("Weg anzeigen"), &b, [&b, begehung] {
        // The route's own type decides between route and via ferrata form.
        const auto zeile = wk::db::dm1().fctSQLZeile(
            QStringLiteral("select w.id, w.typ from wege w join begehungen b on b.weg_id=w.id where b.id=:ID"),
            {{"ID", begehung}});
        // No route key above 0 means nothing is shown; only route type 30 opens the via ferrata
        // form.
        const int weg = zeile.value(0).toInt();
        if (weg <= 0) return;
        const bool steig = zeile.value(1).toInt() == 30;
        Q_EMIT b.formularAnzeigen(steig ? Formular::Klettersteig : Formular::Weg, weg, nullptr);
    });
    a->setObjectName(QStringLiteral("WegAnzeigen"));
}

// Registers the top-level builder of the calendar view, one expander per level and grade type, the
// follow-up rules for changed ascents, and the context menu.
void kalenderEinrichten(TBaum& baum)
{
    baum.setzeAnsichtAufbau(ansicht::Kalendarisch, [](TBaum& b) { jahreAnhaengen(b); });
    baum.setzeErweiterung(typ::Jahr, jahrErweitern);
    baum.setzeErweiterung(typ::Monat, monatErweitern);
    baum.setzeErweiterung(typ::Tag, tagErweitern);
    baum.setzeErweiterung(typ::Grade, gradeErweitern);
    baum.setzeErweiterung(typ::Grad, gradErweitern);
    kalenderNachfuehrungEinrichten(baum);
    baum.beimKontextmenue([&baum](QMenu& menue, TKnoten* k, int ansichtCode) {
        // The menu handler runs for every view; it adds entries only in the calendar view and only
        // on a node.
        if (!k || ansichtCode != ansicht::Kalendarisch) return;
        const bool begehung = k->typ() == typ::KalenderBegehung;
        if (begehung) zielAnzeigenEintraege(baum, menue, k, true);
        QAction* a = menue.addAction(QStringLiteral("Expandieren"), &baum, [&baum, k] { baum.pcdAllesExpandieren(k, true); });
        a->setObjectName(QStringLiteral("Expandieren"));
        // Every node gets "Expandieren", but on an ascent it is disabled and has no icon.
        a->setEnabled(!begehung);
        if (!begehung) a->setIcon(symbol(slot::Expandieren));
    });
}

} // namespace wk::tree

// The yearly ascent reports: ascents of a year, ascents shared with a
// partner, a climbing day. One row of TMP_REPORT_BEGEHUNGEN per ascent line,
// shaped by the options of the panel.
#include "output/Reporte.h"

#include "config/Dialoge.h"
#include "config/Einstellungen.h"
#include "config/Fortschritt.h"
#include "db/DM1.h"
#include "db/lookup/Suche.h"
#include "output/ExportBegehungen.h"
#include "stats/Pyramide.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QSet>

namespace wk::output {

using wk::db::DbFehler;
using wk::db::FbAbfrage;
using wk::db::Parameter;
using wk::db::dm1;

namespace {

// One rope-team row as read by the team query in fctReportBegehungen. vorstieg comes from t.v =
// 'T', artName is compared with "solo", and stilKlasse is the name of the style's rating style,
// compared with "af".
struct Mitglied {
    int person;
    bool vorstieg;
    QString artName, stil, stilKlasse, notiz;
    QString vorname, name, spitzname;
};

// Appends the trimmed second name in parentheses only when zeigen is set and it is not blank. For
// example, ("Turm", " Nord ", true) gives "Turm (Nord)", while ("Turm", "  ", true) gives "Turm".
QString mitZweitname(const QString& name, const QString& zweit, bool zeigen)
{
    return zeigen && !zweit.trimmed().isEmpty() ? name + QStringLiteral(" (") + zweit.trimmed() + QLatin1Char(')') : name;
}

// Blank or whitespace-only text becomes a null QVariant, so the insert writes NULL; other text is
// passed untrimmed.
QVariant oderNull(const QString& s)
{
    return s.trimmed().isEmpty() ? QVariant() : QVariant(s);
}

// The year's grade pyramid as a small picture, with the choices of the
// statistics topic. It travels inside the page as a data address, so the
// HTML file carries it too. Empty when the year has no ascent to show.
void pyramideEinsetzen(ReportDaten& d, int personId, int jahr)
{
    // Every row read becomes a raw pyramid row. stile collects each distinct style id marked as
    // the person's own, so that only those styles' mapping is read.
    QVector<wk::stats::PyramidenRohzeile> zeilen;
    QVector<int> stile;
    // Only the routes of the year, each with all of the person's rows on it.
    const bool einJahr = jahr > 0;
    wk::db::Parameter par = {{QStringLiteral("PID"), personId}};
    if (einJahr) par.insert(par.end(), {{QStringLiteral("VON"), QDate(jahr, 1, 1)}, {QStringLiteral("BIS"), QDate(jahr, 12, 31)}});
    for (const QVariantMap& m :
         dm1().fctSQLZeilen(QString::fromLatin1(einJahr ? wk::stats::sql::PyramideZeitraum : wk::stats::sql::Pyramide), par)) {
        zeilen << wk::stats::pyramidenRohzeile([&m](const char* f) { return m.value(QString::fromLatin1(f)); });
        if (zeilen.last().weise.eigenerStil && !stile.contains(zeilen.last().weise.stil)) stile << zeilen.last().weise.stil;
    }
    wk::stats::PyramidenOptionen o;
    o.jahr = jahr;
    o.grad = wk::einstellung::PyramideGrad.lesen().trimmed().compare(QLatin1String("Begehung"), Qt::CaseInsensitive) == 0
                 ? wk::stats::Gradart::Begehung
                 : wk::stats::Gradart::Weg;
    o.versuche = wk::einstellung::PyramideVersuche.lesen();
    const wk::stats::Pyramide p = wk::stats::pyramideAus(zeilen, o, wk::stats::stilzuordnungLesen(stile));
    // An empty pyramid sets none of the three PYRAMIDE_* parameters.
    if (p.leer()) return;
    constexpr int Breite = 430;   // pixels at 96 dpi, about 11 cm
    const QImage bild = wk::stats::pyramidenBild(p, Breite, {}, 3);
    QByteArray png;
    QBuffer puffer(&png);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "PNG");
    // The PNG is embedded as a base64 data URL, so no separate image file is needed.
    d.setzeParameter(QStringLiteral("PYRAMIDE_BILD"), QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()));
    d.setzeParameter(QStringLiteral("PYRAMIDE_BREITE"), QString::number(Breite));
    // The height is divided by the device pixel ratio so it is in the same logical pixels as
    // Breite.
    d.setzeParameter(QStringLiteral("PYRAMIDE_HOEHE"), QString::number(qRound(bild.height() / bild.devicePixelRatio())));
}

// The summary of one year: from the statistics' yearly cache when it holds
// the person, else counted for that year alone. The cache stays as it is:
// filling it means counting every year of the person.
QVector<QVariantMap> jahresuebersicht(int personId, int jahr)
{
    // p holds P and J. The cached path uses both, while the counting path uses only P plus its own
    // date range.
    auto& dm = dm1();
    const Parameter p{{QStringLiteral("P"), personId}, {QStringLiteral("J"), jahr}};
    // Two rows make the cache trusted (as the statistics see it).
    if (dm.fctSQLZahl(QStringLiteral("select count(jahr) from TMP_STATISTIK_JAHRE where PID = :P"), {p[0]}) >= 2)
        return dm.fctSQLZeilen(QStringLiteral("select KLETTERTAGE, BEGEHUNGEN, VORSTIEGE, BEGEHUNGEN - VORSTIEGE as NACHSTIEGE, "
                                              "NEUEGIPFEL_SS, NEUEWEGE_SS, ERSTVORSTIEGE_SS, WEGE, VERSUCHE "
                                              "from TMP_STATISTIK_JAHRE where PID = :P and JAHR = :J"),
                               p);
    // The cache's own counting, narrowed to the year. A route or summit is
    // new in the year when it has a success there and none in an earlier
    // year (the first year of MINJAHR_*, without grouping the whole log).
    // "+ 0" keeps the person's index out: joined to the date's or the
    // route's, Firebird would read it for every row.
#define WK_NEU_IM_JAHR "x.ID_PERSON + 0 = :P and x.DATUM >= :VON and x.DATUM < :BIS and x.MID_R = 'SSZ' and x.VERSUCH = 'F' and x.WEG_TYP < 30"
// A successful rope-team row of the person dated before the year's first day. Its absence makes a
// route or summit new in the year.
#define WK_FRUEHER "s2.person_id + 0 = :P and s2.versuch = 'F' and b2.datum < :VON"
    // The range is half-open: for jahr 2023, VON is 2023-01-01 and BIS is 2024-01-01, and the
    // query keeps VON <= datum < BIS.
    Parameter q{p[0]};
    q.emplace_back(QStringLiteral("VON"), QDate(jahr, 1, 1));
    q.emplace_back(QStringLiteral("BIS"), QDate(jahr + 1, 1, 1));
    // The inner select groups by year over one year's rows, so it yields one row, or none when the
    // person has no rope-team row in that year. KLETTERTAGE counts distinct dates of rows with
    // w.typ < 30 whose du is not 'T'. BEGEHUNGEN, VORSTIEGE and WEGE use the typ < 10 bound and
    // successes only. VERSUCHE counts rows with versuch 'T'.
    return dm.fctSQLZeilen(
        QStringLiteral(
            "select KLETTERTAGE, BEGEHUNGEN, VORSTIEGE, BEGEHUNGEN - VORSTIEGE as NACHSTIEGE, "
            "NEUEGIPFEL_SS, NEUEWEGE_SS, ERSTVORSTIEGE_SS, WEGE, VERSUCHE from ("
            "select cast(count(distinct iif(coalesce(w.typ, 0) < 30 and b.du is distinct from 'T', b.datum, null)) as integer) as KLETTERTAGE, "
            "cast(sum(iif(s.versuch = 'F' and coalesce(w.typ, 0) < 10, 1, 0)) as integer) as BEGEHUNGEN, "
            "cast(sum(iif(s.versuch = 'F' and coalesce(w.typ, 0) < 10 and s.v = 'T', 1, 0)) as integer) as VORSTIEGE, "
            "cast((select count(distinct x.ID_GIPFEL) from STATISTIK x where " WK_NEU_IM_JAHR " and x.GIPFEL_TYP < 100 "
            "and not exists (select 1 from WEGE w2 join BEGEHUNGEN b2 on b2.weg_id = w2.id join SEILSCHAFT s2 on s2.begehung_id = b2.id "
            "where w2.gipfel_id = x.ID_GIPFEL and w2.typ < 30 and " WK_FRUEHER ")) as integer) as NEUEGIPFEL_SS, "
            "cast((select count(distinct x.ID_WEG) from STATISTIK x where " WK_NEU_IM_JAHR " "
            "and not exists (select 1 from BEGEHUNGEN b2 join SEILSCHAFT s2 on s2.begehung_id = b2.id "
            "where b2.weg_id = x.ID_WEG and " WK_FRUEHER ")) as integer) as NEUEWEGE_SS, "
            "cast((select count(distinct x.ID_WEG) from STATISTIK x where " WK_NEU_IM_JAHR " and x.V = 'T' "
            "and not exists (select 1 from BEGEHUNGEN b2 join SEILSCHAFT s2 on s2.begehung_id = b2.id "
            "where b2.weg_id = x.ID_WEG and s2.v = 'T' and " WK_FRUEHER ")) as integer) as ERSTVORSTIEGE_SS, "
            "cast(count(distinct iif(s.versuch = 'F' and coalesce(w.typ, 0) < 10, w.id, null)) as integer) as WEGE, "
            "cast(sum(iif(s.versuch = 'T', 1, 0)) as integer) as VERSUCHE "
            "from SEILSCHAFT s join BEGEHUNGEN b on b.id = s.begehung_id join WEGE w on w.id = b.weg_id "
            "where s.person_id + 0 = :P and b.datum >= :VON and b.datum < :BIS "
            "group by extract(year from b.datum)) j"),
        q);
#undef WK_NEU_IM_JAHR
#undef WK_FRUEHER
}

// The ascents of the report; kind 3 takes every ascent of the day, with the
// person's own row where there is one.
QString begehungenSql(ReportArt art)
{
    // Columns shared by all three kinds. They include the route's three grade texts through grade
    // joins on grdx, grdxou and grdxrp, and the day note.
    const QString spalten = QStringLiteral(
        "select b.id, b.datum, b.du, b.du_text, b.gez, b.notiz as begnotiz, "
        "l.nkz as landkurz, l.land as landlang, r.region, r.b as b_region, a.gebiet, a.b as b_gebiet, sk.skala, "
        "g.b as b_gipfel, qg.q as qg, g.qg as qg_wert, g.gipfel, g.name2 as gname2, "
        "qw.q as qw, w.qw as qw_wert, w.weg, w.name2 as wname2, "
        "gaf.grdr as gradaf, gou.grdr as gradou, grp.grdr as gradrp, w.grdsp as gradsp, w.grdo as orig, w.grad, w.b as b_weg, "
        "tn.titel as tagtitel, tn.notiz as tagtext, ");
    // For a climbing day the person may not be on the ascent, so kind and style come as constants.
    // versuch is 'F', so every ascent of the day is treated as a success and gets a running
    // number.
    const QString eigen = art == ReportArt::Klettertag
                              ? QStringLiteral("0 as art_id, cast('' as varchar(40)) as art, cast(null as integer) as stil_id, "
                                               "cast('' as varchar(40)) as stil, cast('' as varchar(40)) as stiltb, 'F' as versuch, "
                                               "s.begnr, s.person_id as eigene_person ")
                              : QStringLiteral("s.art as art_id, art.art, s.stil as stil_id, st.stil, stb.stil as stiltb, s.versuch, "
                                               "s.begnr, s.person_id as eigene_person ");
    QString von = QStringLiteral(
        "from begehungen b ");
    // The climbing day left-joins the person's row, so ascents without them stay. The year forces
    // the date's index with "+ 0". Shared ascents join the person plainly.
    von += art == ReportArt::Klettertag ? QStringLiteral("left join seilschaft s on s.begehung_id = b.id and s.person_id = :PID1 ")
           : art == ReportArt::Jahr     ? QStringLiteral("join seilschaft s on s.begehung_id = b.id and s.person_id + 0 = :PID1 ")
                                        : QStringLiteral("join seilschaft s on s.begehung_id = b.id and s.person_id = :PID1 ");
    von += QStringLiteral(
        "join wege w on w.id = b.weg_id join gipfel g on g.id = w.gipfel_id "
        "join gebiete a on a.id = g.gebiet_id join regionen r on r.id = a.region_id "
        "left join land l on l.id = r.land_id left join skalen sk on sk.id = a.skala "
        "left join q qg on qg.id = g.qg left join q qw on qw.id = w.qw "
        "left join grade gaf on gaf.grdx = w.grdx left join grade gou on gou.grdx = w.grdxou left join grade grp on grp.grdx = w.grdxrp "
        "left join begart art on art.id = s.art left join begstil st on st.id = s.stil left join begstil stb on stb.id = st.bewertung "
        "left join tagesnotiz tn on tn.datum = b.datum and tn.nutzer = :NID and tn.drucken = 'T' ");
    switch (art) {
    // Same half-open year range as the count in begehungenVon, so the progress count and the rows
    // read agree.
    case ReportArt::Jahr: von += QStringLiteral("where b.datum >= :VON and b.datum < :BIS order by b.datum, b.posnr, b.id"); break;
    case ReportArt::GemeinsameBegehungen:
        // The partner must also be on the ascent; the person's own row comes from the join above.
        von += QStringLiteral("where exists (select 1 from seilschaft s2 where s2.begehung_id = b.id and s2.person_id = :PID2) "
                              "order by b.datum, b.posnr, b.id");
        break;
    // The default case is the climbing day: all ascents dated :DATUM, ordered by person, then
    // position.
    default: von += QStringLiteral("where b.datum = :DATUM order by s.person_id, b.posnr, b.id"); break;
    }
    return spalten + eigen + von;
}

// The ascents of the report as the rows s (the person's own) and b; the
// rope team t is joined to them. A join, not "in (select ...)": Firebird would
// ask the subquery once for every rope-team row of the logbook.
QString begehungenVon(ReportArt art)
{
    // The count, the team query and the ascent query are built on the same set of ascents. Every
    // variant contains " where ", which the team query relies on to insert its joins.
    switch (art) {
    case ReportArt::Jahr:
        // The year through the date's index ("+ 0": see jahresuebersicht).
        return QStringLiteral("from seilschaft s join begehungen b on b.id = s.begehung_id "
                              "where s.person_id + 0 = :PID1 and b.datum >= :VON and b.datum < :BIS");
    case ReportArt::GemeinsameBegehungen:
        return QStringLiteral("from seilschaft s join seilschaft s2 on s2.begehung_id = s.begehung_id and s2.person_id = :PID2 "
                              "join begehungen b on b.id = s.begehung_id where s.person_id = :PID1");
    default: return QStringLiteral("from begehungen b where b.datum = :DATUM");
    }
}

} // namespace

// The report is built in stages. It clears TMP_REPORT_BEGEHUNGEN, counts the rows for the progress
// bar, reads all rope teams into memory, then writes one work-table row per ascent row, shaped by
// o. The yearly full report adds statistics, and finally the rows are read back with display
// columns added.
TReport fctReportBegehungen(ReportArt art, int personId, const JahresOptionen& o, int jahr, int partnerId, const QDate& datum)
{
    TReport r;
    r.art = art;
    auto& dm = dm1();
    const int nutzerId = wk::db::Sitzung::nutzerId;
    const auto ichZeilen = dm.fctSQLZeilen(QStringLiteral("select vorname, name, spitzname from personen where id=:ID"),
                                           {{QStringLiteral("ID"), personId}});
    // value(0) gives an empty map when the person is missing, so the name is built from empty
    // strings.
    const QVariantMap ich = ichZeilen.value(0);
    const QString eigenerName = personNameFormat(ich.value(QStringLiteral("VORNAME")).toString(), ich.value(QStringLiteral("NAME")).toString(),
                                                 ich.value(QStringLiteral("SPITZNAME")).toString(), 5);

    switch (art) {
    case ReportArt::Jahr:
        // modus 1 picks the compact template; the statistics further down run only for modus 0.
        r.vorlage = o.modus == 1 ? QStringLiteral("ReportBegehungenJahrKompakt.htm") : QStringLiteral("ReportBegehungenJahr_1.htm");
        r.titel = QStringLiteral("Report Begehungen %1").arg(jahr);
        break;
    case ReportArt::GemeinsameBegehungen: {
        r.vorlage = QStringLiteral("ReportGemeinsameBegehungen_1.htm");
        const auto p = dm.fctSQLZeilen(QStringLiteral("select vorname, name, spitzname from personen where id=:ID"),
                                       {{QStringLiteral("ID"), partnerId}});
        // A partner id without a person row prints "<unbekannt>" in the title and the PARTNER
        // parameter.
        const QString partner = p.isEmpty() ? QStringLiteral("<unbekannt>")
                                            : personNameFormat(p[0].value(QStringLiteral("VORNAME")).toString(),
                                                               p[0].value(QStringLiteral("NAME")).toString(),
                                                               p[0].value(QStringLiteral("SPITZNAME")).toString(), 5);
        r.titel = QStringLiteral("Report Begehungen %1 und %2").arg(eigenerName, partner);
        r.daten.setzeParameter(QStringLiteral("PARTNER"), partner);
        r.daten.setzeParameter(QStringLiteral("UEBERSCHRIFT"),
                               QStringLiteral("Begehungen zusammen mit ") + wk::db::fctPersonName(partnerId));
        break;
    }
    default:
        r.vorlage = QStringLiteral("ReportKlettertag_1.htm");
        r.titel = QStringLiteral("Report Klettertag ") + datum.toString(QStringLiteral("dd.MM.yyyy"));
        r.daten.setzeParameter(QStringLiteral("DATUM"), datum.toString(QStringLiteral("dd.MM.yyyy")));
        break;
    }
    // JAHR is set only for the yearly report.
    if (art == ReportArt::Jahr) r.daten.setzeParameter(QStringLiteral("JAHR"), QString::number(jahr));

    Parameter p{{QStringLiteral("PID1"), personId}};
    if (art == ReportArt::Jahr) {
        p.push_back({QStringLiteral("VON"), QDate(jahr, 1, 1)});
        p.push_back({QStringLiteral("BIS"), QDate(jahr + 1, 1, 1)});
    }
    if (art == ReportArt::GemeinsameBegehungen) p.push_back({QStringLiteral("PID2"), partnerId});
    // The climbing day replaces the list, so it holds DATUM first and PID1 second; VON, BIS and
    // PID2 never apply to it.
    if (art == ReportArt::Klettertag) {
        p = {{QStringLiteral("DATUM"), datum}};
        p.push_back({QStringLiteral("PID1"), personId});
    }

    // Footer choices are indexes 0 to 3; any other value falls back to "leer".
    const QStringList fussTexte{QStringLiteral("leer"), QStringLiteral("Name"), QStringLiteral("Jahr"), QStringLiteral("Seite")};
    r.fussLinks = fussTexte.value(o.fussLinks, QStringLiteral("leer"));
    r.fussMitte = fussTexte.value(o.fussMitte, QStringLiteral("leer"));
    r.fussRechts = fussTexte.value(o.fussRechts, QStringLiteral("leer"));

    try {
        auto& v = dm.verbindung();
        // The work table is emptied and committed before filling, so rows of an earlier report do
        // not mix in.
        v.ausfuehren(QStringLiteral("delete from TMP_REPORT_BEGEHUNGEN"));
        dm.commitRetaining();

        // The climbing day's begehungenVon has no :PID1, so that parameter is left out of the
        // count and the team query. The other kinds use all of p.
        Parameter zaehlP;
        for (const auto& e : p)
            if (e.first != QLatin1String("PID1") || art != ReportArt::Klettertag) zaehlP.push_back(e);
        // n is only the progress maximum. For the climbing day it counts the day's ascents.
        const int n = int(dm.fctSQLZahl(QStringLiteral("select count(*) ") + begehungenVon(art), zaehlP));
        // Resetting the cancel flag first keeps a cancel from an earlier run from stopping this
        // one.
        wk::setzeAbbruch(false);
        wk::FortschrittSchliesser zu;
        wk::fortschritt().zeigenBalken(QStringLiteral("Reportdaten werden aufbereitet..."));
        wk::fortschritt().abbruchKnopf(true);
        wk::fortschritt().setzeMaximum(n);

        // Every rope team of the ascents in one read.
        QHash<int, QList<Mitglied>> teams;
        {
            FbAbfrage q(v);
            QString von = begehungenVon(art);
            // For example, for the year the joins land between "b.id = s.begehung_id" and " where
            // s.person_id + 0 = :PID1".
            von.insert(von.indexOf(QLatin1String(" where ")),
                       QStringLiteral(" join seilschaft t on t.begehung_id = b.id join personen p on p.id = t.person_id "
                                      "left join begart art on art.id = t.art left join begstil st on st.id = t.stil "
                                      "left join begstil stb on stb.id = st.bewertung"));
            q.setSql(QStringLiteral("select t.id as tid, t.begehung_id, t.person_id, t.v, art.art as artname, st.stil, stb.stil as klasse, t.notiz, "
                                    "p.vorname, p.name, p.spitzname ") + von + QStringLiteral(" order by t.begehung_id, t.posnr, t.id"));
            for (const auto& [k, w] : zaehlP) q.param(k, w);
            // A person named twice in a rope team would repeat the rows of the join.
            QSet<int> gelesen;
            for (q.oeffnen(); !q.eof(); q.weiter()) {
                const int tid = q.ganz(QStringLiteral("TID"));
                // The same rope-team row arrives once per matching row of the person, so only its
                // first copy is kept.
                if (gelesen.contains(tid)) continue;
                gelesen.insert(tid);
                // Teams are keyed by ascent id, with members in posnr order as the query sorts
                // them.
                teams[q.ganz(QStringLiteral("BEGEHUNG_ID"))].append(
                    {q.ganz(QStringLiteral("PERSON_ID")), q.text(QStringLiteral("V")) == QLatin1String("T"), q.text(QStringLiteral("ARTNAME")),
                     q.text(QStringLiteral("STIL")).trimmed(), q.text(QStringLiteral("KLASSE")).trimmed(), q.text(QStringLiteral("NOTIZ")).trimmed(),
                     q.text(QStringLiteral("VORNAME")), q.text(QStringLiteral("NAME")), q.text(QStringLiteral("SPITZNAME"))});
            }
        }

        FbAbfrage q(v);
        q.setSql(begehungenSql(art));
        // The ascent query takes every parameter of p plus NID for the day notes.
        for (const auto& [k, w] : p) q.param(k, w);
        q.param(QStringLiteral("NID"), nutzerId);

        FbAbfrage ins(v);
        ins.setSql(QStringLiteral(
            "insert into TMP_REPORT_BEGEHUNGEN (BEG_ID, JAHR, MONAT, MONATSNAME, TAG, GEBIET, QG, GIPFEL, WEG, QW, GRAD, ART, STIL, "
            "VERSUCH, TAGESNOTIZ, BEGNOTIZ, SEILSCHAFT, BEGNR, LNR, LNR2) values (:BEG_ID, :JAHR, :MONAT, :MONATSNAME, :TAG, :GEBIET, "
            ":QG, :GIPFEL, :WEG, :QW, :GRAD, :ART, :STIL, :VERSUCH, :TAGESNOTIZ, :BEGNOTIZ, :SEILSCHAFT, :BEGNR, :LNR, :LNR2)"));

        // The default kind and style are read once. Options 1 and 2 below hide a kind or style
        // equal to them.
        const int vorgabeArt = int(wk::einstellung::VorgabeArt.lesen());
        const int vorgabeStil = int(wk::einstellung::VorgabeStil.lesen());
        const auto [fVor, fNach] = namensformate(o.formatNamen);
        // lnr numbers successes only, lnr2 numbers every row and orders the read-back, and pos
        // drives the progress bar.
        int lnr = 1, lnr2 = 1, pos = 0;

        for (q.oeffnen(); !q.eof(); q.weiter()) {
            auto t = [&q](const char* f) { return q.text(QString::fromLatin1(f)).trimmed(); };
            auto flag = [&q](const char* f) { return q.text(QString::fromLatin1(f)) == QLatin1String("T"); };
            const bool saechsisch = t("SKALA") == QStringLiteral("sächsisch");

            // Region, area, country.
            QString region = t("REGION");
            // Region option 1 hides the region named RegionSSZName, 2 hides any region on the
            // "sächsisch" scale, and 3 hides every region. Any other value shows it.
            if ((o.region == 1 && region == wk::db::RegionSSZName) || (o.region == 2 && saechsisch) || o.region == 3) region.clear();
            if (!region.isEmpty() && flag("B_REGION") && o.grossRegionen) region = grossSS(region);
            QString gebiet = t("GEBIET");
            if (flag("B_GEBIET") && o.grossGebiete) gebiet = grossSS(gebiet);
            QString land;
            // Country option 2 shows none, and 1 hides short code "D". landAnzeige 1 takes the
            // long name, otherwise the short one. Code "CZ" gives " (CZ)".
            if (o.land != 2 && !(o.land == 1 && t("LANDKURZ") == QLatin1String("D"))) {
                const QString l = o.landAnzeige == 1 ? t("LANDLANG") : t("LANDKURZ");
                if (!l.isEmpty()) land = QStringLiteral(" (") + l + QLatin1Char(')');
            }
            // Region "R", area "G" and country " (CZ)" give "R / G (CZ)"; without a region it is
            // "G (CZ)".
            const QString gebietText = region.isEmpty() ? gebiet + land : region + QStringLiteral(" / ") + gebiet + land;

            // Quality option 0 always prints the quality text. Option 1 prints it only when its
            // numeric value is at least 1. Other values print nothing.
            auto qualitaet = [&](const char* text, const char* wert, int option) {
                const QString q2 = t(text);
                if (q2.isEmpty()) return QString();
                if (option == 0 || (option == 1 && q.zahl(QString::fromLatin1(wert)) >= 1)) return q2;
                return QString();
            };
            QString gipfel = t("GIPFEL");
            if (flag("B_GIPFEL") && o.grossGipfel) gipfel = grossSS(gipfel);
            gipfel = mitZweitname(gipfel, t("GNAME2"), o.zweitnameGipfel == 0);
            QString weg = t("WEG");
            if (flag("B_WEG") && o.grossWege) weg = grossSS(weg);
            weg = mitZweitname(weg, t("WNAME2"), o.zweitnameWeg == 0);

            // Grade: the Saxon text X and the original O as the option "Skala" wants.
            const QString orig = t("ORIG");
            QString x;
            // x, the grade on the Saxon column, is needed by scale options 0, 1, 2 and 4. Option 3
            // needs it only when there is no original grade, and option 5 only on the "sächsisch"
            // scale.
            if (o.skala == 0 || o.skala == 1 || o.skala == 2 || o.skala == 4 || (o.skala == 3 && orig.isEmpty()) ||
                (o.skala == 5 && saechsisch)) {
                if (o.anzeige == 0) {
                    x = t("GRAD");
                } else {
                    // A rating class "RP" takes the GRADRP grade and "af (o.U.)" takes GRADOU;
                    // anything else takes GRADAF. A positive jump grade is put in front, so GRADSP
                    // 3 and "VIIa" give "3/VIIa".
                    const QString klasse = t("STILTB");
                    x = klasse == QLatin1String("RP") ? t("GRADRP") : klasse == QLatin1String("af (o.U.)") ? t("GRADOU") : t("GRADAF");
                    if (q.zahl(QStringLiteral("GRADSP")) > 0)
                        x = QString::number(q.zahl(QStringLiteral("GRADSP"))) + (x.isEmpty() ? QString() : QLatin1Char('/') + x);
                }
            }
            QString grad;
            // x "VIIa" and orig "6a" give "VIIa" for option 0, "VIIa [6a]" for 1, "VIIa" for 2,
            // "6a" for 3, "6a [VIIa]" for 4, and for 5 "VIIa" on the Saxon scale, else "6a".
            // Options 3 and 4 bracket x off the Saxon scale when there is no original.
            switch (o.skala) {
            case 0: grad = x; break;
            case 1: grad = !x.isEmpty() && !orig.isEmpty() ? x + QStringLiteral(" [") + orig + QLatin1Char(']')
                           : !x.isEmpty() ? x : !orig.isEmpty() ? QLatin1Char('[') + orig + QLatin1Char(']') : QString(); break;
            case 2: grad = !x.isEmpty() ? x : !orig.isEmpty() ? QLatin1Char('[') + orig + QLatin1Char(']') : QString(); break;
            case 3: grad = !orig.isEmpty() ? orig : x.isEmpty() ? QString() : saechsisch ? x : QLatin1Char('[') + x + QLatin1Char(']'); break;
            case 4: grad = !orig.isEmpty() && !x.isEmpty() ? orig + QStringLiteral(" [") + x + QLatin1Char(']')
                           : !orig.isEmpty() ? orig : x.isEmpty() ? QString() : saechsisch ? x : QLatin1Char('[') + x + QLatin1Char(']'); break;
            default: grad = saechsisch ? x : orig; break;
            }

            // Date parts.
            const QDate d = q.datum(QStringLiteral("DATUM"));
            QVariant monat, tag, monatsname, tagesnotiz;
            // With DU 'T', 31 December yields month 0, and a first of the month yields that month
            // with day 0. Any other date leaves month and day null. No day note is taken in this
            // branch.
            if (flag("DU")) {
                if (d.isValid() && d.month() == 12 && d.day() == 31) {
                    monat = 0;
                } else if (d.isValid() && d.day() == 1) {
                    monat = d.month();
                    monatsname = wk::db::monatsname(d.month());
                    tag = 0;
                }
            } else if (d.isValid()) {
                monat = d.month();
                monatsname = wk::db::monatsname(d.month());
                tag = d.day();
                const QString titel = t("TAGTITEL"), text = t("TAGTEXT");
                QString tn;
                switch (o.notizTag) {
                case 1: tn = titel; break;
                case 2: tn = text; break;
                // Option 3 joins title and text with '\r' only when both are present; otherwise
                // the one present is used.
                case 3: tn = !titel.isEmpty() && !text.isEmpty() ? titel + QLatin1Char('\r') + text : titel + text; break;
                default: break;
                }
                tagesnotiz = oderNull(tn);
            }

            // Own style and kind.
            const int stilId = int(q.zahl(QStringLiteral("STIL_ID")));
            const QString stilText = t("STIL"), klasse = t("STILTB");
            QString stil;
            // With rope-team option 1 the style is shown unless it is null or the default.
            // Otherwise eigenerStil decides: 0 always, 1 unless the class is "af", 2 unless it is
            // the default style.
            if (o.seilschaft == 1) {
                if (!q.istNull(QStringLiteral("STIL_ID")) && stilId != vorgabeStil) stil = stilText;
            } else {
                switch (o.eigenerStil) {
                case 0: stil = stilText; break;
                case 1: stil = klasse == QLatin1String("af") ? QString() : stilText; break;
                case 2: stil = stilId == vorgabeStil ? QString() : stilText; break;
                default: break;
                }
            }
            const bool versuch = flag("VERSUCH");
            const int artId = int(q.zahl(QStringLiteral("ART_ID")));
            const QString artName = t("ART");
            QString artText;
            QVariant lnrWert;
            const bool eigenerNameGelistet = o.eigenerName == 0 || (o.eigenerName == 1 && artName != QLatin1String("solo"));
            // Attempts get no running number, and their kind appears in parentheses unless kind
            // option 3 hides kinds.
            if (versuch) {
                if (o.art != 3 && !artName.isEmpty()) artText = QLatin1Char('(') + artName + QLatin1Char(')');
            } else {
                lnrWert = lnr++;
                switch (o.art) {
                case 0: artText = artName; break;
                case 1: artText = artId == vorgabeArt ? QString() : artName; break;
                // Option 2 drops the kind when the printed team already tells it. That requires
                // the team to be shown, the own name to be listed, and the kind to be one of these
                // four.
                case 2: {
                    static const QStringList ersichtlich{QStringLiteral("Vorstieg"), QStringLiteral("Nachstieg"), QStringLiteral("g.F."),
                                                         QStringLiteral("solo")};
                    artText = o.seilschaft == 0 && eigenerNameGelistet && ersichtlich.contains(artName) ? QString() : artName;
                    break;
                }
                default: break;
                }
            }

            // Notes and rope team.
            QString z;
            // Each note is trimmed, blank ones are skipped, and parts are joined with '\r'.
            auto anhaengen = [&z](const QString& s) {
                if (s.trimmed().isEmpty()) return;
                z += (z.isEmpty() ? QString() : QStringLiteral("\r")) + s.trimmed();
            };
            QVariant seilschaftText, begnotiz;
            // Only rope-team option 0 fills the note and team columns; with any other value both
            // stay NULL.
            if (o.seilschaft == 0) {
                // GEZ 3 adds the line "3. Begehung" when counting option 0 is on.
                if (o.zaehlung == 0 && q.zahl(QStringLiteral("GEZ")) >= 1) anhaengen(QStringLiteral("%1. Begehung").arg(q.zahl(QStringLiteral("GEZ"))));
                if (o.notizBegehung == 0) anhaengen(t("BEGNOTIZ"));
                QString solo, vor, nach;
                const QList<Mitglied> team = teams.value(q.ganz(QStringLiteral("ID")));
                // Round 0 takes the leaders and round 1 the seconds, each in the team's posnr
                // order.
                for (int runde = 0; runde < 2; ++runde) {
                    for (const Mitglied& m : team) {
                        if (m.vorstieg != (runde == 0)) continue;
                        const bool ichSelbst = m.person == personId;
                        bool unbenannt = false;
                        // The own name is dropped for eigenerName 2. For eigenerName 1 it is
                        // dropped only when leading an ascent of kind "solo".
                        if (ichSelbst)
                            unbenannt = m.vorstieg ? (o.eigenerName == 2 || (o.eigenerName == 1 && artName == QLatin1String("solo")))
                                                   : o.eigenerName == 2;
                        // Notes are added before the name check, so an unnamed own row still
                        // contributes its note.
                        if (o.notizTeilnehmer == 0 || (o.notizTeilnehmer == 1 && ichSelbst)) anhaengen(m.notiz);
                        if (unbenannt) continue;
                        QString wer = personNameFormat(m.vorname, m.name, m.spitzname, m.vorstieg ? fVor : fNach);
                        // Another member's style is added when stilTeilnehmer is 0. For 1 it is
                        // added when its class is not "af", and for 2 when it differs from the own
                        // style.
                        if (!ichSelbst && !m.stil.isEmpty() &&
                            (o.stilTeilnehmer == 0 || (o.stilTeilnehmer == 1 && m.stilKlasse != QLatin1String("af")) ||
                             (o.stilTeilnehmer == 2 && m.stil != stilText)))
                            wer += QStringLiteral(" (") + m.stil + QLatin1Char(')');
                        // Solo leaders end in "; ", other leaders are joined with " und ", and
                        // seconds with ", ".
                        if (m.vorstieg && m.artName == QLatin1String("solo")) solo += wer + QStringLiteral("; ");
                        else if (m.vorstieg) vor += (vor.isEmpty() ? QString() : QStringLiteral(" und ")) + wer;
                        else nach += (nach.isEmpty() ? QString() : QStringLiteral(", ")) + wer;
                    }
                }
                QString text;
                // The size check drops the trailing "; ". For example, solo "A; B; " with leaders
                // "C und D" and seconds "E" gives "A; B", '\r', then "C und D, E".
                if (solo.size() >= 3) text = solo.chopped(2);
                if (!text.isEmpty() && (!vor.isEmpty() || !nach.isEmpty())) text += QLatin1Char('\r');
                text += !vor.isEmpty() && !nach.isEmpty() ? vor + QStringLiteral(", ") + nach : vor + nach;
                seilschaftText = oderNull(text);
                begnotiz = oderNull(z);
            }

            ins.param(QStringLiteral("BEG_ID"), q.ganz(QStringLiteral("ID")));
            ins.param(QStringLiteral("JAHR"), d.isValid() ? QVariant(d.year()) : QVariant());
            ins.param(QStringLiteral("MONAT"), monat);
            ins.param(QStringLiteral("MONATSNAME"), monatsname);
            ins.param(QStringLiteral("TAG"), tag);
            ins.param(QStringLiteral("GEBIET"), oderNull(gebietText));
            ins.param(QStringLiteral("QG"), oderNull(qualitaet("QG", "QG_WERT", o.qualitaetGipfel)));
            ins.param(QStringLiteral("GIPFEL"), oderNull(gipfel));
            ins.param(QStringLiteral("WEG"), oderNull(weg));
            ins.param(QStringLiteral("QW"), oderNull(qualitaet("QW", "QW_WERT", o.qualitaetWege)));
            ins.param(QStringLiteral("GRAD"), oderNull(grad));
            ins.param(QStringLiteral("ART"), oderNull(artText));
            ins.param(QStringLiteral("STIL"), oderNull(stil));
            ins.param(QStringLiteral("VERSUCH"), versuch ? QStringLiteral("T") : QStringLiteral("F"));
            ins.param(QStringLiteral("TAGESNOTIZ"), tagesnotiz);
            ins.param(QStringLiteral("BEGNOTIZ"), begnotiz);
            ins.param(QStringLiteral("SEILSCHAFT"), seilschaftText);
            // A null BEGNR stays NULL instead of becoming 0.
            ins.param(QStringLiteral("BEGNR"), q.istNull(QStringLiteral("BEGNR")) ? QVariant() : QVariant(q.ganz(QStringLiteral("BEGNR"))));
            ins.param(QStringLiteral("LNR"), lnrWert);
            // lnr2 counts every written row and is the sort key when the rows are read back below.
            ins.param(QStringLiteral("LNR2"), lnr2++);
            ins.ausfuehren();

            // qMin keeps the position within the counted maximum if more rows arrive than were
            // counted.
            wk::fortschritt().setzePosition(qMin(++pos, n));
            // Events are handled every 50 rows, which is when a cancel can be noticed.
            if (pos % 50 == 0) {
                wk::ereignisseVerarbeiten();
                if (wk::abbruchAngefordert()) {
                    // A cancel returns at once with abgebrochen set, without the statistics or the
                    // read-back.
                    r.abgebrochen = true;
                    return r;
                }
            }
        }
        q.schliessen();
        // A cancel pressed since the last check still counts.
        wk::ereignisseVerarbeiten();
        if (wk::abbruchAngefordert()) {
            r.abgebrochen = true;
            return r;
        }
        dm.commitRetaining();

        // No rows means an empty report, which is announced but still gets its parameters.
        r.leer = pos == 0;
        if (r.leer) wk::dialoge().info(QStringLiteral("Keine Datensätze"));
        r.daten.setzeParameter(QStringLiteral("WKVERSION"), QStringLiteral("VI"));
        r.daten.setzeParameter(QStringLiteral("NUTZERNAME"), eigenerName);
        r.daten.setzeParameter(QStringLiteral("FUSSZEILE_LINKS"), r.fussLinks);
        r.daten.setzeParameter(QStringLiteral("FUSSZEILE_MITTE"), r.fussMitte);
        r.daten.setzeParameter(QStringLiteral("FUSSZEILE_RECHTS"), r.fussRechts);

        // Only the full yearly report runs the statistics; the compact one and the other kinds
        // skip them.
        if (art == ReportArt::Jahr && o.modus == 0) {
            wk::fortschritt().zeigenBeschaeftigt(QStringLiteral("Statistische Aufbereitung der Reportdaten..."));
            // The procedure runs and is committed before the three TMP_REPORT_* reads below, which
            // take what it left there.
            dm.verbindung().ausfuehren(QStringLiteral("execute procedure PROC_REPORT_STATISTIK(%1, %2)").arg(personId).arg(jahr));
            dm.commitRetaining();
            r.daten.setzeVerbindung(QStringLiteral("Rv_StatistikJahre"), jahresuebersicht(personId, jahr));
            // SORTIERUNG is the area's rank, the busiest first.
            r.daten.setzeVerbindung(QStringLiteral("Rv_ReportStatistik"),
                                    dm.fctSQLZeilen(QStringLiteral("select NKZ, LAND, REGION, GEBIET, KLETTERTAGE, BEGEHUNGEN from TMP_REPORT_STATISTIK "
                                                                   "order by SORTIERUNG, LAND, REGION, GEBIET")));
            // Rows in the order the procedure wrote them: the grades upwards, then jump grades only, then "ohne Grad".
            r.daten.setzeVerbindung(QStringLiteral("Rv_ReportGrade"),
                                    dm.fctSQLZeilen(QStringLiteral("select t.GRAD as GRDR, t.VOR, t.NACH, t.VOR + t.NACH as BEGEHUNGEN "
                                                                   "from TMP_REPORT_GRADE t where t.VOR + t.NACH > 0 order by t.ID")));
            // Partners are sorted by shared ascents, most first; ANZEIGENAME adds a display name
            // built by personNameText.
            Zeilen partner = dm.fctSQLZeilen(QStringLiteral("select VORNAME, NAME, SPITZNAME, BEGEHUNGEN from TMP_REPORT_SEILPARTNER order by BEGEHUNGEN desc, NAME, VORNAME"));
            for (QVariantMap& z2 : partner)
                z2.insert(QStringLiteral("ANZEIGENAME"), wk::db::personNameText(z2.value(QStringLiteral("VORNAME")).toString(),
                                                                               z2.value(QStringLiteral("NAME")).toString(),
                                                                               z2.value(QStringLiteral("SPITZNAME")).toString()));
            r.daten.setzeVerbindung(QStringLiteral("Rv_ReportSeilpartner"), partner);
            // The pyramid comes last and adds its parameters only when it has something to show.
            pyramideEinsetzen(r.daten, personId, jahr);
        }
    } catch (const DbFehler& f) {
        // A database error while filling returns with only fehler set to the German text.
        r.fehler = QStringLiteral("Die Reportdaten konnten nicht aufbereitet werden: ") + f.text();
        return r;
    }

    // What the templates print beside the work table's columns.
    Zeilen zeilen = dm.fctSQLZeilen(QStringLiteral("select * from TMP_REPORT_BEGEHUNGEN order by lnr2"));
    for (QVariantMap& z : zeilen) {
        auto t = [&z](const char* f) { return z.value(QString::fromLatin1(f)).toString().trimmed(); };
        auto paar = [](const QString& a, const QString& b) { return (a + QLatin1Char(' ') + b).trimmed(); };
        const int tag = z.value(QStringLiteral("TAG")).toInt();
        // Day 5 of month 3 gives TAGTEXT "5." and DATUMTEXT "05.03."; day 0 or null gives both
        // empty.
        z.insert(QStringLiteral("TAGTEXT"), tag > 0 ? QString::number(tag) + QLatin1Char('.') : QString());
        z.insert(QStringLiteral("DATUMTEXT"), tag > 0 ? QStringLiteral("%1.%2.").arg(tag, 2, 10, QLatin1Char('0'))
                                                              .arg(z.value(QStringLiteral("MONAT")).toInt(), 2, 10, QLatin1Char('0'))
                                                        : QString());
        const int monat = z.value(QStringLiteral("MONAT")).toInt();
        // Month 0 gives the title "im Jahr ohne genaues Datum" and a null month gives "ohne
        // Datum"; any other month uses its name.
        z.insert(QStringLiteral("MONATTITEL"), monat > 0 ? t("MONATSNAME")
                                                         : z.value(QStringLiteral("MONAT")).isNull() ? QStringLiteral("ohne Datum")
                                                                                                     : QStringLiteral("im Jahr ohne genaues Datum"));
        // paar trims, so a missing quality leaves just the name, and both missing leave an empty
        // text.
        z.insert(QStringLiteral("GIPFELTEXT"), paar(t("QG"), t("GIPFEL")));
        z.insert(QStringLiteral("WEGTEXT"), paar(t("QW"), t("WEG")));
        z.insert(QStringLiteral("ARTSTIL"), paar(t("ART"), t("STIL")));
    }
    r.daten.setzeVerbindung(QStringLiteral("Rv_Begehungen"), zeilen);
    // The notes are bound again on their own, in the same LNR2 order as the rows.
    r.daten.setzeVerbindung(QStringLiteral("Rv_BegehungenNotizen"),
                            dm.fctSQLZeilen(QStringLiteral("select LNR2, BEGNOTIZ from TMP_REPORT_BEGEHUNGEN order by LNR2")));
    return r;
}

} // namespace wk::output

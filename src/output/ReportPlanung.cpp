// Day planning (the summits around one summit) and starred routes (an
// area's routes of a minimum guidebook rating): one row per route with what
// the user needs on the rock, and the route's comments.
#include "output/Reporte.h"

#include "config/Dialoge.h"
#include "config/Einstellungen.h"
#include "db/DM1.h"
#include "db/lookup/Suche.h"
#include "output/ExportBegehungen.h"

#include <QHash>
#include <QSet>

namespace wk::output {

using wk::db::DbFehler;
using wk::db::FbAbfrage;
using wk::db::Parameter;
using wk::db::dm1;

namespace {

// Callers pass true when the row's B column is "T", so grossSS is applied only to those summits
// and routes.
QString grossSchreiben(const QString& name, bool bedeutend)
{
    return bedeutend ? grossSS(name) : name;
}

// A count of exactly 1 gives the singular phrase with its own article; any other count, 0
// included, is written as number plus plural, e.g. 3 gives "3 Begehungen".
QString zahlwort(int n, const char* eins, const char* viele)
{
    return n == 1 ? QString::fromUtf8(eins) : QStringLiteral("%1 ").arg(n) + QString::fromUtf8(viele);
}

// "ein Vorstieg, 3 Begehungen, ein Versuch, letzte Begehung: 01.05.2020"
QString eigeneBegehungen(int wegId, int personId)
{
    // One aggregate row for this person on this route: leads (not an attempt and v = 'T'), ascents
    // (every non-attempt, leads included), attempts, and the latest date of each. With no matching
    // rows the sums are null, so toInt gives 0 and the dates are invalid.
    const auto z = dm1().fctSQLZeilen(QStringLiteral(
        "select sum(iif(s.versuch = 'F' and s.v = 'T', 1, 0)) as vor, sum(iif(s.versuch = 'F', 1, 0)) as beg, "
        "sum(iif(s.versuch = 'T', 1, 0)) as ver, max(iif(s.versuch = 'F' and s.v = 'T', b.datum, null)) as lvor, "
        "max(iif(s.versuch = 'F', b.datum, null)) as lbeg, max(iif(s.versuch = 'T', b.datum, null)) as lver "
        "from begehungen b join seilschaft s on s.begehung_id = b.id and s.person_id = :P where b.weg_id = :W"),
        {{QStringLiteral("P"), personId}, {QStringLiteral("W"), wegId}});
    if (z.isEmpty()) return {};
    const QVariantMap& r = z.first();
    const int vor = r.value(QStringLiteral("VOR")).toInt(), beg = r.value(QStringLiteral("BEG")).toInt(),
              ver = r.value(QStringLiteral("VER")).toInt();
    const QDate lvor = r.value(QStringLiteral("LVOR")).toDate(), lbeg = r.value(QStringLiteral("LBEG")).toDate(),
                lver = r.value(QStringLiteral("LVER")).toDate();
    QStringList teile;
    // Because beg also counts leads, ascents are listed only when there are more of them than
    // leads, e.g. vor 1 and beg 3 give "ein Vorstieg, 3 Begehungen".
    if (vor > 0) teile << zahlwort(vor, "ein Vorstieg", "Vorstiege");
    if (beg > vor) teile << zahlwort(beg, "eine Begehung", "Begehungen");
    if (ver > 0) teile << zahlwort(ver, "ein Versuch", "Versuche");
    auto datum = [](const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); };
    // Since lbeg includes lead dates, a date shared by both is reported as the last lead, and the
    // last ascent appears only when it is strictly later. The last attempt appears only when it is
    // later than the last ascent.
    if (lvor.isValid() && (!lbeg.isValid() || lvor >= lbeg)) teile << QStringLiteral("letzter Vorstieg: ") + datum(lvor);
    if (lbeg.isValid() && (!lvor.isValid() || lbeg > lvor)) teile << QStringLiteral("letzte Begehung: ") + datum(lbeg);
    if (lver.isValid() && (!lbeg.isValid() || lver > lbeg)) teile << QStringLiteral("letzter Versuch: ") + datum(lver);
    return teile.join(QStringLiteral(", "));
}

// Binds :W to the route id, appends any extra parameters, and joins the trimmed, non-empty values
// of one field with ", "; no rows with text gives an empty string.
QString liste(const QString& sql, int wegId, const QString& feld, const Parameter& mehr = {})
{
    Parameter p{{QStringLiteral("W"), wegId}};
    p.insert(p.end(), mehr.begin(), mehr.end());
    QStringList l;
    for (const QVariantMap& z : dm1().fctSQLZeilen(sql, p)) {
        const QString t = z.value(feld).toString().trimmed();
        if (!t.isEmpty()) l << t;
    }
    return l.join(QStringLiteral(", "));
}

// Comments of the routes as one text per route (author, quality, date, text).
QHash<int, QString> kommentare(const QList<int>& wege)
{
    QHash<int, QString> k;
    // Returning early avoids building "in ()", which is not valid SQL.
    if (wege.isEmpty()) return k;
    QStringList ids;
    for (int w : wege) ids << QString::number(w);
    const auto zeilen = dm1().fctSQLZeilen(QStringLiteral(
        "select k.ziel_id as weg_id, k.kommentar, k.zeitstempel, a.nic, q.q from kommentare k "
        "left join autoren a on a.id = k.autor left join q on q.id = k.qk "
        "where k.ziel_typ = 7 and k.ziel_id in (%1) order by k.ziel_id, k.zeitstempel").arg(ids.join(u',')));
    for (const QVariantMap& z : zeilen) {
        const int w = z.value(QStringLiteral("WEG_ID")).toInt();
        QString kopf = z.value(QStringLiteral("NIC")).toString().trimmed();
        const QString q = z.value(QStringLiteral("Q")).toString().trimmed();
        if (!q.isEmpty()) kopf += (kopf.isEmpty() ? QString() : QStringLiteral(" ")) + q;
        const QDateTime zeit = z.value(QStringLiteral("ZEITSTEMPEL")).toDateTime();
        if (zeit.isValid()) kopf += (kopf.isEmpty() ? QString() : QStringLiteral(", ")) + zeit.toString(QStringLiteral("dd.MM.yyyy"));
        QString text = z.value(QStringLiteral("KOMMENTAR")).toString().trimmed();
        // Comments without text are skipped, so a route whose comments are all empty gets no
        // entry.
        if (text.isEmpty()) continue;
        // operator[] creates the route's entry on first use; later comments are appended after a
        // newline.
        QString& alle = k[w];
        if (!alle.isEmpty()) alle += QStringLiteral("\n");
        alle += (kopf.isEmpty() ? QString() : kopf + QStringLiteral(": ")) + text;
    }
    return k;
}

// Bounds of 0 or less are taken from the stored settings, or 1 and 23 when those are empty. Both
// bounds are then written back, and since o is a reference the caller also sees the effective
// range.
void grenzen(PlanungsOptionen& o)
{
    if (o.grdxMin <= 0) o.grdxMin = int(wk::einstellung::TagesplanungGrdxMin.leer() ? 1 : wk::einstellung::TagesplanungGrdxMin.lesen());
    if (o.grdxMax <= 0) o.grdxMax = int(wk::einstellung::TagesplanungGrdxMax.leer() ? 23 : wk::einstellung::TagesplanungGrdxMax.lesen());
    wk::einstellung::TagesplanungGrdxMin.setzen(o.grdxMin);
    wk::einstellung::TagesplanungGrdxMax.setzen(o.grdxMax);
}

// Both reports follow the same steps: build the query for the kind, empty TMP_REPORT_TAGESPLANUNG,
// insert one row per route (in day planning also one per summit without a matching route), read
// the table back, attach comments, and hand everything to the template as connections and
// parameters.
TReport planung(ReportArt art, int bezugId, int personId, PlanungsOptionen& o)
{
    TReport r;
    r.art = art;
    auto& dm = dm1();
    const int nutzerId = wk::db::Sitzung::nutzerId;
    grenzen(o);

    QString sql = QStringLiteral(
        "select g.id as gipfel_id, g.gipfel, g.name2 as gname2, g.b as b_gipfel, a.gebiet, qg.q as qg, "
        "w.id as weg_id, w.weg, w.name2 as wname2, w.b as b_weg, w.grad, w.crux, w.tipp, qw.q as qw, "
        "wh.whaupt, wk.wkkf, au.ausrichtung "
        "from gipfel g join gebiete a on a.id = g.gebiet_id ");
    Parameter p{{QStringLiteral("MIN"), o.grdxMin}, {QStringLiteral("MAX"), o.grdxMax}};
    if (art == ReportArt::Tagesplanung) {
        r.vorlage = QStringLiteral("ReportTagesplanung_1.htm");
        r.titel = QStringLiteral("Report Tagesplanung");
        // A width of 1 or less falls back to the stored setting and then to 5.
        if (o.breite <= 1) o.breite = int(wk::einstellung::TagesplanungBreite.lesen());
        if (o.breite <= 1) o.breite = 5;
        wk::einstellung::TagesplanungBreite.setzen(5);
        const auto g = dm.fctSQLZeilen(QStringLiteral("select gebiet_id, posnr, gruppe_id from gipfel where id = :ID"),
                                       {{QStringLiteral("ID"), bezugId}});
        // An unknown summit returns at once with only the error text set, without the parameters
        // and footers set at the end.
        if (g.isEmpty()) {
            r.fehler = QStringLiteral("Der Gipfel wurde nicht gefunden.");
            return r;
        }
        // The left join keeps summits with no route in the grade range as rows with null route
        // fields (wegId 0). The window is strict on both sides, e.g. POS 20 and BREITE 5 give
        // posnr 16 to 24, plus every summit of the same group.
        sql += QStringLiteral("left join wege w on w.gipfel_id = g.id and w.grdx between :MIN and :MAX "
                              "left join q qw on qw.id = w.qw left join q qg on qg.id = g.qg "
                              "left join wertunghaupt wh on wh.id = w.w_haupt left join wertungkkf wk on wk.id = w.w_kkf "
                              "left join ausrichtung au on au.id = w.ausrichtung "
                              "where g.gebiet_id = :GEBIET and ((g.posnr > :POS - :BREITE and g.posnr < :POS + :BREITE) "
                              "or (g.gruppe_id = :GRUPPE)) order by g.posnr, w.posnr, w.id");
        p.push_back({QStringLiteral("GEBIET"), g[0].value(QStringLiteral("GEBIET_ID"))});
        p.push_back({QStringLiteral("POS"), g[0].value(QStringLiteral("POSNR")).toInt()});
        p.push_back({QStringLiteral("BREITE"), o.breite});
        // A group id of 0 or less is replaced by -1, so a summit with no group is not matched with
        // other ungrouped summits through the group condition.
        p.push_back({QStringLiteral("GRUPPE"), g[0].value(QStringLiteral("GRUPPE_ID")).toInt() > 0 ? g[0].value(QStringLiteral("GRUPPE_ID")) : QVariant(-1)});
    } else {
        r.vorlage = QStringLiteral("ReportSternchenwege_1.htm");
        r.titel = QStringLiteral("Report Sternchenwege");
        // The inner join keeps only summits that have qualifying routes. The KKF condition and its
        // parameter are both added only when minKkf > 0, and they must stay in step.
        sql += QStringLiteral("join wege w on w.gipfel_id = g.id and w.grdx between :MIN and :MAX and w.w_haupt >= :MINHAUPT ");
        if (o.minKkf > 0) sql += QStringLiteral("and w.w_kkf >= :MINKKF ");
        sql += QStringLiteral("left join q qw on qw.id = w.qw left join q qg on qg.id = g.qg "
                              "left join wertunghaupt wh on wh.id = w.w_haupt left join wertungkkf wk on wk.id = w.w_kkf "
                              "left join ausrichtung au on au.id = w.ausrichtung "
                              "where g.gebiet_id = :GEBIET order by g.posnr, w.posnr, w.id");
        p.push_back({QStringLiteral("GEBIET"), bezugId});
        p.push_back({QStringLiteral("MINHAUPT"), o.minHaupt});
        if (o.minKkf > 0) p.push_back({QStringLiteral("MINKKF"), o.minKkf});
    }

    try {
        // The temporary table is emptied and committed before filling; commitRetaining commits
        // while keeping the transaction context open for the queries that follow.
        dm.verbindung().ausfuehren(QStringLiteral("delete from TMP_REPORT_TAGESPLANUNG"));
        dm.commitRetaining();
        const Zeilen zeilen = dm.fctSQLZeilen(sql, p);
        // Only the starred-routes report stops on no data, after telling the user; an empty day
        // planning continues and ends with leer set below.
        if (zeilen.isEmpty() && art == ReportArt::Sternchenwege) {
            wk::dialoge().info(QStringLiteral("Keine Daten gefunden!"));
            r.leer = true;
            r.fehler = QStringLiteral("Keine Daten gefunden!");
            return r;
        }
        FbAbfrage ins(dm.verbindung());
        ins.setSql(QStringLiteral("insert into TMP_REPORT_TAGESPLANUNG (GEBIET, GIPFEL, WEG, GRAD, WEG_ID, INFOS) "
                                  "values (:GEBIET, :GIPFEL, :WEG, :GRAD, :WEG_ID, :INFOS)"));
        // Names of the first and last summit in posnr order, used for the BEREICH text " von X bis
        // Y".
        QString erster, letzter;
        QSet<int> gipfel;
        for (const QVariantMap& z : zeilen) {
            auto t = [&z](const char* f) { return z.value(QString::fromLatin1(f)).toString().trimmed(); };
            const int wegId = z.value(QStringLiteral("WEG_ID")).toInt();
            QString gipfelText = grossSchreiben(t("GIPFEL"), t("B_GIPFEL") == QLatin1String("T"));
            if (!t("GNAME2").isEmpty()) gipfelText += QLatin1Char('(') + t("GNAME2") + QLatin1Char(')');
            if (erster.isEmpty()) erster = t("GIPFEL");
            letzter = t("GIPFEL");
            gipfel.insert(z.value(QStringLiteral("GIPFEL_ID")).toInt());

            QString wegText, infos;
            if (wegId > 0) {
                wegText = grossSchreiben(t("WEG"), t("B_WEG") == QLatin1String("T"));
                if (!t("WNAME2").isEmpty()) wegText += QLatin1Char('(') + t("WNAME2") + QLatin1Char(')');
                if (!t("QW").isEmpty()) wegText = t("QW") + QLatin1Char(' ') + wegText;
                // With nurUnbekannte, routes the person already has an ascent on produce no row.
                // Their summit still counts for erster and letzter, because those are set before
                // this check.
                if (o.nurUnbekannte && wk::db::fctWegBegehungVorhanden(wegId, personId)) continue;

                QStringList zeilenInfo;
                QString fuehrer;
                if (!t("WHAUPT").isEmpty()) fuehrer = QStringLiteral("StdFührer: ") + t("WHAUPT");
                if (!t("WKKF").isEmpty()) fuehrer += (fuehrer.isEmpty() ? QString() : QStringLiteral("  ")) + QStringLiteral("KKF:") + t("WKKF");
                // fuehrer may be empty here; removeAll at the end drops every empty part,
                // including an empty result from eigeneBegehungen.
                zeilenInfo << fuehrer;
                const QString marken = liste(QStringLiteral("select t.titel from vtag v join tags t on t.id = v.tag_id "
                                                            "where v.ziel_typ = 7 and v.ziel_id = :W and v.nutzer_id = :N order by t.titel"),
                                             wegId, QStringLiteral("TITEL"), {{QStringLiteral("N"), nutzerId}});
                if (!marken.isEmpty()) zeilenInfo << QStringLiteral("Markierungen: ") + marken;
                if (!t("AUSRICHTUNG").isEmpty()) zeilenInfo << QStringLiteral("Ausrichtung: ") + t("AUSRICHTUNG");
                const QString charakter = liste(QStringLiteral("select c.charakter from vc join c on c.id = vc.c where vc.weg_id = :W order by vc.posnr, c.posnr"),
                                                wegId, QStringLiteral("CHARAKTER"));
                if (!charakter.isEmpty()) zeilenInfo << QStringLiteral("Charakter: ") + charakter;
                const QString anforderung = liste(QStringLiteral("select a.anforderung from va join a on a.id = va.a where va.weg_id = :W order by va.posnr"),
                                                  wegId, QStringLiteral("ANFORDERUNG"));
                if (!anforderung.isEmpty()) zeilenInfo << QStringLiteral("Anforderung: ") + anforderung;
                if (!t("CRUX").isEmpty()) zeilenInfo << QStringLiteral("Crux: ") + t("CRUX");
                if (!t("TIPP").isEmpty()) zeilenInfo << QStringLiteral("Tipp: ") + t("TIPP");
                zeilenInfo << eigeneBegehungen(wegId, personId);
                zeilenInfo.removeAll(QString());
                // Parts are separated by \r, which htmlText later turns into <br>. The text is cut
                // to 1000 characters; a row that still fails to insert is dropped by the catch
                // below.
                infos = zeilenInfo.join(QLatin1Char('\r')).left(1000);
            }
            ins.param(QStringLiteral("GEBIET"), t("GEBIET"));
            ins.param(QStringLiteral("GIPFEL"), gipfelText.left(120));
            ins.param(QStringLiteral("WEG"), wegText.isEmpty() ? QVariant() : QVariant(wegText.left(120)));
            ins.param(QStringLiteral("GRAD"), t("GRAD").isEmpty() ? QVariant() : QVariant(t("GRAD")));
            // A summit without a route is stored with WEG, WEG_ID and INFOS null.
            ins.param(QStringLiteral("WEG_ID"), wegId > 0 ? QVariant(wegId) : QVariant());
            ins.param(QStringLiteral("INFOS"), infos.isEmpty() ? QVariant() : QVariant(infos));
            try {
                ins.ausfuehren();
            } catch (const DbFehler&) {
                // as the program always did: a row that does not fit is left out
            }
        }
        dm.commitRetaining();
        r.daten.setzeParameter(QStringLiteral("BEREICH"), erster.isEmpty() ? QString() : QStringLiteral(" von ") + erster + QStringLiteral(" bis ") + letzter);
        // Every row shares the area because of the where clause, so the first row's GEBIET names
        // it; no rows give an empty value.
        r.daten.setzeParameter(QStringLiteral("GEBIET"), zeilen.isEmpty() ? QString() : zeilen.first().value(QStringLiteral("GEBIET")).toString());

        // Rows are read back ordered by ID, a column the insert does not set. Rows rejected on
        // insert are missing here, and the comments are looked up only for routes that made it in.
        Zeilen plan = dm.fctSQLZeilen(QStringLiteral("select * from TMP_REPORT_TAGESPLANUNG order by ID"));
        QList<int> wege;
        for (const QVariantMap& z : plan)
            if (z.value(QStringLiteral("WEG_ID")).toInt() > 0) wege << z.value(QStringLiteral("WEG_ID")).toInt();
        // Without mitKommentaren the map is empty, so every row's KOMMENTARE is an empty text.
        // Rv_Kommentare2 gets one row per commented route, in QHash order, which is arbitrary.
        const QHash<int, QString> k = o.mitKommentaren ? kommentare(wege) : QHash<int, QString>{};
        for (QVariantMap& z : plan) z.insert(QStringLiteral("KOMMENTARE"), k.value(z.value(QStringLiteral("WEG_ID")).toInt()));
        r.daten.setzeVerbindung(QStringLiteral("Rv_Tagesplanung"), plan);
        Zeilen kz;
        for (auto it = k.cbegin(); it != k.cend(); ++it) kz.append({{QStringLiteral("WEG_ID"), it.key()}, {QStringLiteral("KOMMENTAR"), it.value()}});
        r.daten.setzeVerbindung(QStringLiteral("Rv_Kommentare2"), kz);
        r.leer = plan.isEmpty();
    } catch (const DbFehler& f) {
        r.fehler = QStringLiteral("Die Reportdaten konnten nicht aufbereitet werden: ") + f.text();
    }
    r.daten.setzeParameter(QStringLiteral("NUTZERNAME"), wk::db::fctPersonName(personId));
    // GRENZEN is the grdr of the lower bound and the upper bound joined by " bis "; an unknown
    // grdx gives an empty side.
    r.daten.setzeParameter(QStringLiteral("GRENZEN"), wk::db::dm1().fctSQLWert(QStringLiteral("select grdr from grade where grdx=:G"),
                                                                                QStringLiteral("GRDR"), {{QStringLiteral("G"), o.grdxMin}}).toString()
                                                          + QStringLiteral(" bis ")
                                                          + wk::db::dm1().fctSQLWert(QStringLiteral("select grdr from grade where grdx=:G"),
                                                                                     QStringLiteral("GRDR"), {{QStringLiteral("G"), o.grdxMax}}).toString());
    // These slot names are the ones TReportDokument::fusszeile understands.
    r.fussLinks = QStringLiteral("Name");
    r.fussMitte = QStringLiteral("leer");
    r.fussRechts = QStringLiteral("Seite");
    return r;
}

} // namespace

TReport fctReportTagesplanung(int gipfelId, int personId, PlanungsOptionen& o)
{
    return planung(ReportArt::Tagesplanung, gipfelId, personId, o);
}

TReport fctReportSternchenwege(int gebietId, int personId, PlanungsOptionen& o)
{
    return planung(ReportArt::Sternchenwege, gebietId, personId, o);
}

QString planungsBereich(const TReport& r)
{
    // The key is stored upper-cased by setzeParameter; a report with no rows, or one that failed
    // before filling, gives an empty text.
    return r.daten.parameter.value(QStringLiteral("BEREICH"));
}

} // namespace wk::output

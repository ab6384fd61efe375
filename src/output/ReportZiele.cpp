// Tag reports (the user's routes carrying a tag, with their first ascent),
// the new routes (tag 68) also as plain RTF, and the unclimbed summits of a
// region.
#include "output/Reporte.h"

#include "config/Dialoge.h"
#include "db/DM1.h"
#include "db/lookup/Suche.h"

#include <QHash>

namespace wk::output {

using wk::db::DbFehler;
using wk::db::dm1;

namespace {

// Tag id of the new routes; neueWegeRtf always reads this tag and takes no tag id from its caller.
constexpr int TagNeueWege = 68;

// Returns one row per route the user has tagged with tagId. The join climbs from the route to its
// summit, area and region. The first ascent is the ascent with gez = 1 and the lowest id. The left
// join keeps routes that have none; for those, EB_DATUM and EB come back null. Rows are sorted by
// region, area, summit and route id, and neueWegeRtf relies on that order to print each heading
// only once.
Zeilen zieleLesen(int tagId, int nutzerId)
{
    return dm1().fctSQLZeilen(QStringLiteral(
        "select t.titel as tagtitel, v.notiz as tagnotiz, r.region, a.gebiet, g.gipfel, w.*, "
        "eb.datum as eb_datum_wert, "
        "(select first 1 d.datum_text from get_begehungsdatum(eb.id) d) as eb_datum, "
        "(select first 1 s.seilschaft_text from get_seilschaft(eb.id) s) as eb "
        "from vtag v join tags t on t.id = v.tag_id join wege w on w.id = v.ziel_id "
        "join gipfel g on g.id = w.gipfel_id join gebiete a on a.id = g.gebiet_id join regionen r on r.id = a.region_id "
        "left join begehungen eb on eb.id = (select first 1 b.id from begehungen b where b.weg_id = w.id and b.gez = 1 order by b.id) "
        "where v.ziel_typ = 7 and v.tag_id = :T and v.nutzer_id = :N "
        "order by r.region, a.gebiet, g.gipfel, w.id"),
        {{QStringLiteral("T"), tagId}, {QStringLiteral("N"), nutzerId}});
}

// RTF text: control characters escaped, everything beyond ASCII as \'xx
// (Latin-1) or \u (beyond).
QString rtfText(const QString& s)
{
    // Builds the escaped text one UTF-16 unit at a time. A character outside the BMP arrives as
    // two surrogate units, and each unit is escaped on its own.
    QString r;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        // Backslash and braces are RTF syntax, so each one gets a backslash in front. Carriage
        // returns are dropped, so a CRLF becomes a single \line.
        if (u == u'\\' || u == u'{' || u == u'}') r += u'\\' + QString(c);
        else if (u == u'\n') r += QStringLiteral("\\line ");
        else if (u == u'\r') continue;
        else if (u < 0x80) r += c;
        else if (u < 0x100) r += QStringLiteral("\\'%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else r += QStringLiteral("\\u%1?").arg(int(qint16(u)));
    }
    return r;
}

} // namespace

// A tag's title must be found before any query runs. The template name is built from the report
// kind and the comment flag. For example, NeueWege with comments gives
// "ReportNeueWegeMitKommentaren_1.htm", and Ziele without comments gives "ReportZiele_1.htm".
TReport fctReportZiele(int tagId, int nutzerId, bool mitKommentaren, ReportArt art)
{
    TReport r;
    r.art = art;
    const QString titel = dm1().fctSQLWert(QStringLiteral("select titel from tags where id = :T"), QStringLiteral("TITEL"),
                                           {{QStringLiteral("T"), tagId}}).toString().trimmed();
    // A tag id with no row, or with a blank title, stops here. The report then has fehler set,
    // leer false, and no data or parameters.
    if (titel.isEmpty()) {
        r.fehler = QStringLiteral("Report kann nicht ausgeführt werden. (TAG-ID inkorrekt)");
        return r;
    }
    const QString basis = art == ReportArt::NeueWege ? QStringLiteral("ReportNeueWege") : QStringLiteral("ReportZiele");
    r.vorlage = basis + (mitKommentaren ? QStringLiteral("MitKommentaren_1.htm") : QStringLiteral("_1.htm"));
    r.titel = QStringLiteral("Report ") + titel + (mitKommentaren ? QStringLiteral(" (mit Kommentaren)") : QString());
    // A DbFehler from any of these queries returns the report with fehler set. The parameters and
    // footer below are then never filled.
    try {
        Zeilen ziele = zieleLesen(tagId, nutzerId);
        QHash<int, QString> kommentare;
        // Comments are read only when they were requested and at least one route was found.
        if (mitKommentaren && !ziele.isEmpty()) {
            // The comments come ordered by target and then by timestamp, so each route's comments
            // are joined oldest first, separated by newlines. The header is the author's NIC plus
            // Q, for example NIC "ab" and Q "3" gives "ab 3: text". Rows with empty text are
            // skipped, and a blank header leaves just the text.
            for (const QVariantMap& k : dm1().fctSQLZeilen(QStringLiteral(
                     "select k.ziel_id, k.kommentar, k.zeitstempel, au.nic, q.q from kommentare k "
                     "left join autoren au on au.id = k.autor left join q on q.id = k.qk "
                     "where k.ziel_typ = 7 and k.ziel_id in (select v.ziel_id from vtag v where v.ziel_typ = 7 and v.tag_id = :T "
                     "and v.nutzer_id = :N) order by k.ziel_id, k.zeitstempel"),
                     {{QStringLiteral("T"), tagId}, {QStringLiteral("N"), nutzerId}})) {
                QString kopf = k.value(QStringLiteral("NIC")).toString().trimmed();
                if (!k.value(QStringLiteral("Q")).toString().trimmed().isEmpty()) kopf += QLatin1Char(' ') + k.value(QStringLiteral("Q")).toString().trimmed();
                const QString text = k.value(QStringLiteral("KOMMENTAR")).toString().trimmed();
                if (text.isEmpty()) continue;
                // operator[] creates an empty string on a route's first comment, so the newline
                // goes only between comments.
                QString& alle = kommentare[k.value(QStringLiteral("ZIEL_ID")).toInt()];
                if (!alle.isEmpty()) alle += QLatin1Char('\n');
                alle += (kopf.trimmed().isEmpty() ? QString() : kopf.trimmed() + QStringLiteral(": ")) + text;
            }
        }
        // Every row gets KOMMENTARE, which is an empty string when QHash::value finds no entry. It
        // also gets ERSTBEGEHUNG, the date and the team joined by a blank and then trimmed. So a
        // date with no team gives just the date, with no trailing space.
        for (QVariantMap& z : ziele) {
            z.insert(QStringLiteral("KOMMENTARE"), kommentare.value(z.value(QStringLiteral("ID")).toInt()));
            z.insert(QStringLiteral("ERSTBEGEHUNG"),
                     (z.value(QStringLiteral("EB_DATUM")).toString().trimmed() + QLatin1Char(' ') + z.value(QStringLiteral("EB")).toString().trimmed())
                         .trimmed());
        }
        // The connection names are the names the templates bind their data bands to.
        r.daten.setzeVerbindung(QStringLiteral("Rv_Ziele"), ziele);
        r.daten.setzeVerbindung(QStringLiteral("Rv_TAGS"), dm1().fctSQLZeilen(QStringLiteral("select * from tags where ID = :TAGID"),
                                                                               {{QStringLiteral("TAGID"), tagId}}));
        // leer only marks that no route was found. Unlike the unclimbed-summits report, this
        // function shows no message for it.
        r.leer = ziele.isEmpty();
    } catch (const DbFehler& f) {
        r.fehler = QStringLiteral("Die Reportdaten konnten nicht aufbereitet werden: ") + f.text();
        return r;
    }
    r.daten.setzeParameter(QStringLiteral("TAGTITEL"), titel);
    r.daten.setzeParameter(QStringLiteral("NUTZERNAME"), wk::db::fctNutzerName(nutzerId));
    // Name on the left, the middle slot empty, the page number on the right. This replaces
    // TReport's default middle slot "Jahr".
    r.fussLinks = QStringLiteral("Name");
    r.fussMitte = QStringLiteral("leer");
    r.fussRechts = QStringLiteral("Seite");
    return r;
}

// Collects the RTF as a list of pieces and joins them with CRLF at the end. The first pieces are
// the fixed header: the font table, the info block, the A4 page with 800-twip margins, and the
// report heading.
QString neueWegeRtf(int nutzerId, int* anzahl)
{
    QStringList z{QStringLiteral("{\\rtf1\\ansi "),
                  QStringLiteral("{\\deff0\\deflang1031{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}{\\f2\\fwing Wingdings;}}}"),
                  QStringLiteral("{\\info{\\title Neue Wege}{\\author Wandkladde}}"),
                  QStringLiteral("\\paperw11907\\paperh16834\\margl800\\margr800\\margt800\\margb1034\\viewkind1\\secd \\pard \\qc \\plain \\f0"),
                  QStringLiteral("\\sect \\sbknone\\ql \\cols1"), QStringLiteral("{\\fs50{\\b Report Neue Wege }}")};
    QString region, gebiet, gipfel;
    bool erste = true;
    const Zeilen wege = zieleLesen(TagNeueWege, nutzerId);
    // The count is written before any text is built, so a caller that passes anzahl also learns
    // about zero.
    if (anzahl) *anzahl = int(wege.size());
    // Said in the file as the report form says it.
    if (wege.isEmpty()) z << QStringLiteral("\\par ") << QStringLiteral("\\par {\\fs20 Keine markierten Wege.}") << QStringLiteral("\\par");
    // Each level is compared with the previous row's trimmed value, and its heading is printed
    // only on a change. erste forces all three headings for the first row. This works only because
    // zieleLesen sorts by region, area and summit.
    for (const QVariantMap& w : wege) {
        auto t = [&w](const char* f) { return w.value(QString::fromLatin1(f)).toString().trimmed(); };
        if (erste || t("REGION") != region) z << QStringLiteral("\\par ") << QStringLiteral("\\par {\\b ") + rtfText(t("REGION")) + u'}' << QStringLiteral("\\par ");
        if (erste || t("GEBIET") != gebiet) z << QStringLiteral("\\par ") << QStringLiteral("{\\b ") + rtfText(t("GEBIET")) + u'}' << QStringLiteral("\\par");
        if (erste || t("GIPFEL") != gipfel)
            z << QStringLiteral("{\\fs20 ") << QStringLiteral("\\par") << QStringLiteral("{\\b ") + rtfText(t("GIPFEL")) + u'}'
              << QStringLiteral("\\par") << QStringLiteral("}");
        // The remembered values are updated only after the heading checks, so the checks compare
        // against the previous row.
        erste = false;
        region = t("REGION");
        gebiet = t("GEBIET");
        gipfel = t("GIPFEL");
        // Route line: the name in bold, then the grade, "; ", the first-ascent date, the team and
        // the description, each separated by a blank. All of it is in a 10-point group (\fs20).
        z << QStringLiteral("{\\fs20 ")
          << QStringLiteral("{\\b ") + rtfText(t("WEG")) + QStringLiteral(" }") + rtfText(t("GRAD")) + QStringLiteral("; ") +
                 rtfText(t("EB_DATUM")) + QLatin1Char(' ') + rtfText(t("EB")) + QLatin1Char(' ') + rtfText(t("BESCHREIBUNG"))
          << QStringLiteral("\\par") << QStringLiteral("}");
    }
    // Closes the outermost group opened by "{\rtf1".
    z << QStringLiteral("} ");
    return z.join(QStringLiteral("\r\n"));
}

// Finds the region's summits that do not appear among the summits of routes the person climbed in
// a team with versuch = 'F'. For each summit it also returns the lowest positive grdx, the grade
// text for that grdx, and the lowest positive grdsp. A summit without graded routes gets nulls in
// these columns.
TReport fctReportUnbestiegeneGipfel(int regionId, int personId)
{
    TReport r;
    r.art = ReportArt::UnbestiegeneGipfel;
    r.vorlage = QStringLiteral("ReportUnbestiegeneGipfel_1.htm");
    try {
        // The subquery excludes null gipfel_id. A single null in a NOT IN list would make the
        // condition unknown for every summit, and the report would come back empty.
        const Zeilen z = dm1().fctSQLZeilen(QStringLiteral(
            "select r.region, a.gebiet, g.gipfel, g.id, g.gip_guid, g.posnr, gt.typ, "
            "(select min(w.grdx) from wege w where w.gipfel_id = g.id and w.grdx > 0) as grdx, "
            "(select gr.grdr from grade gr where gr.grdx = (select min(w.grdx) from wege w where w.gipfel_id = g.id and w.grdx > 0)) as grad, "
            "(select min(w.grdsp) from wege w where w.gipfel_id = g.id and w.grdsp > 0) as grdsp "
            "from gipfel g join gebiete a on a.id = g.gebiet_id join regionen r on r.id = a.region_id "
            "left join gipfeltypen gt on gt.id = g.typ "
            "where a.region_id = :R and g.id not in (select w.gipfel_id from wege w join begehungen b on b.weg_id = w.id "
            "join seilschaft s on s.begehung_id = b.id where s.person_id = :P and s.versuch = 'F' and w.gipfel_id is not null) "
            "order by r.region, a.posnr, a.gebiet, g.posnr, g.gipfel"),
            {{QStringLiteral("R"), regionId}, {QStringLiteral("P"), personId}});
        r.daten.setzeVerbindung(QStringLiteral("Rv_UnbestiegeneGipfel"), z);
        r.leer = z.isEmpty();
        // This report shows "Keine Datensätze" itself, which is what TReport's leer field
        // describes.
        if (r.leer) wk::dialoge().info(QStringLiteral("Keine Datensätze"));
        r.daten.setzeParameter(QStringLiteral("REGION"), wk::db::fctRegionName(regionId));
        r.daten.setzeParameter(QStringLiteral("ANZAHL"), QString::number(z.size()));
    } catch (const DbFehler& f) {
        r.fehler = QStringLiteral("Die Reportdaten konnten nicht aufbereitet werden: ") + f.text();
    }
    // The name comes from the person id through fctPersonName, whereas fctReportZiele names the
    // user through fctNutzerName.
    r.daten.setzeParameter(QStringLiteral("NUTZERNAME"), wk::db::fctPersonName(personId));
    r.fussLinks = QStringLiteral("Name");
    r.fussMitte = QStringLiteral("leer");
    r.fussRechts = QStringLiteral("Seite");
    return r;
}

} // namespace wk::output

/*
 * Builds the HTML pages of tree nodes: areas, summit groups, summits, routes, tag types, calendar
 * months and days. Seitenerzeuger::lesen picks the node type's Seitenart, runs its reader member
 * and so fills Seite::werte, a map from template placeholder to HTML. The reader also records in
 * Seite::bezug which records, and which kinds of record, the page shows, so changes to them
 * concern it. A reader that finds no record clears gefunden; lesen then switches to the Fehlt
 * template with no values. erzeugen fills the chosen template file from the html folder with
 * werte.
 */
#include "views/Seiten.h"

#include "config/Datumsformat.h"
#include "db/DM1.h"
#include "db/lookup/Suche.h"
#include "domain/wege/Wege.h"
#include "views/HtmlText.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace wk::views {

using wk::db::dm1;
using wk::db::Satzart;
using wk::db::Sitzung;

namespace {

// Node types of the tree that have pages or links: a record kind's node
// carries the kind's code; comment groups and months are the tree's own.
namespace knoten {
constexpr int Region = int(Satzart::Region), Gebiet = int(Satzart::Gebiet), Gruppe = int(Satzart::Gruppe),
              Gipfel = int(Satzart::Gipfel), Weg = int(Satzart::Weg), Begehung = int(Satzart::Begehung),
              KommentarGruppe = 41, Markierung = int(Satzart::Markierung), Markierungstyp = int(Satzart::Markierungstyp),
              Monat = 103, Tag = int(Satzart::Tag);
}

// Untrimmed column text, for values that the helpers below trim themselves.
QString txt(const QVariantMap& r, const char* feld) { return r.value(QLatin1String(feld)).toString(); }
QString txtT(const QVariantMap& r, const char* feld) { return txt(r, feld).trimmed(); }
int zahl(const QVariantMap& r, const char* feld) { return r.value(QLatin1String(feld)).toInt(); }
// A flag column is true only for "T" after trimming; null, empty and any other text are false.
bool ja(const QVariantMap& r, const char* feld) { return txtT(r, feld) == QLatin1String("T"); }

// Runs a query through dm1 with named parameters and returns all rows.
QVector<QVariantMap> zeilen(const QString& sql, const wk::db::Parameter& p) { return dm1().fctSQLZeilen(sql, p); }

// "VIIa" behind a name, or nothing.
QString mitGrad(const QString& name, const QString& grad)
{
    // Example: name "Alter Weg " with grade " III" gives "Alter Weg III"; a blank grade gives only
    // the trimmed name.
    const QString g = grad.trimmed();
    return g.isEmpty() ? name.trimmed() : name.trimmed() + QLatin1Char(' ') + g;
}

QString zeitstempelText(const QVariant& v)
{
    // An invalid or null value gives empty text, not a formatted zero date.
    const QDateTime t = v.toDateTime();
    return t.isValid() ? t.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) : QString();
}

// "<img src=... alt=...> </img>" for an entry with a picture.
QString bild(const QString& gif, const QString& name)
{
    // Both the file name and the alt text are trimmed and passed through htmlText.
    return QStringLiteral("<img src=\"") + htmlText(gif.trimmed()) + QStringLiteral("\" alt=\"") + htmlText(name.trimmed()) +
           QStringLiteral("\"> </img>");
}

// "x.gif" -> "x_3.gif"
QString mitRingzahl(const QString& gif, int ringe)
{
    const QString g = gif.trimmed();
    // The last dot separates the extension, so only the extension stays behind the suffix; a name
    // without a dot gets the suffix at its end, e.g. "ring" with 2 gives "ring_2".
    const qsizetype punkt = g.lastIndexOf(QLatin1Char('.'));
    const QString zusatz = QLatin1Char('_') + QString::number(ringe);
    return punkt < 0 ? g + zusatz : g.left(punkt) + zusatz + g.mid(punkt);
}

QString anzahlText(int n, const char* eins, const char* mehr)
{
    // Only exactly 1 takes the singular, so 0 reads "0 Begehungen". The words are UTF-8 literals,
    // hence fromUtf8.
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? eins : mehr);
}

// The user's ascent counts of a route as a short text, e.g. "2× (1× Vorstieg)".
QString begehungsZahlen(int n, int nv)
{
    // Example: n 3, nv 0 gives "3×"; n 0 gives empty text whatever nv is.
    if (n <= 0) return {};
    QString t = QString::number(n) + QStringLiteral("×");
    if (nv > 0) t += QStringLiteral(" (") + QString::number(nv) + QStringLiteral("× Vorstieg)");
    return t;
}

// Rows "label | value" of the values that are not empty (values are HTML).
QString faktenTabelle(const QList<QPair<QString, QString>>& zeilen)
{
    // Labels are inserted as they are, and values are expected to be HTML already. Values that are
    // blank after trimming drop their row.
    QString t;
    for (const auto& [feld, wert] : zeilen)
        if (!wert.trimmed().isEmpty())
            t += QStringLiteral("<tr><td class=\"feld\" valign=\"top\">") + feld + QStringLiteral("</td><td>") + wert +
                 QStringLiteral("</td></tr>");
    // With no row left there is no table at all, so the placeholder stays empty instead of showing
    // an empty frame.
    return t.isEmpty() ? t : QStringLiteral("<table class=\"fakten\" cellspacing=\"0\" cellpadding=\"3\">") + t + QStringLiteral("</table>");
}

// Headed paragraphs of the texts that are not empty (texts are HTML).
QString textBloecke(const QList<QPair<QString, QString>>& bloecke)
{
    // Like faktenTabelle: a block appears only when its text is not blank, and heading and text
    // are taken as HTML.
    QString t;
    for (const auto& [titel, text] : bloecke)
        if (!text.trimmed().isEmpty()) t += QStringLiteral("<h3>") + titel + QStringLiteral("</h3><p class=\"text\">") + text + QStringLiteral("</p>");
    return t;
}


// A record's key and the current user's person.
wk::db::Parameter mitPerson(int id) { return {{QStringLiteral("ID"), id}, {QStringLiteral("PID"), Sitzung::personId}}; }

// A row's link to a record: its key column and its name column.
QString link(const QVariantMap& r, int knotentyp, const char* idFeld, const char* textFeld)
{
    // The record's key comes from idFeld and its shown name from textFeld, trimmed.
    return satzLink(zahl(r, idFeld), knotentyp, txtT(r, textFeld));
}

// The one row a page is about, the record of kind art and key :ID (p: more
// parameters); none: the record is gone and the page says so.
std::optional<QVariantMap> kopfzeile(Seite& s, Satzart art, int id, const QString& sql, wk::db::Parameter p = {})
{
    // Adds ID to the caller's parameters, which may already hold PID.
    p.emplace_back(QStringLiteral("ID"), id);
    const auto rows = zeilen(sql, p);
    // A missing record marks the page as not found; lesen then replaces the template and drops all
    // values, so readers just return.
    if (rows.isEmpty()) {
        s.gefunden = false;
        return std::nullopt;
    }
    // The record itself is noted only once it exists; extra rows beyond the first are ignored.
    s.bezug.satz(art, id);
    return rows.first();
}

// The records a page prints (kind, key column of its row) and the kinds of
// record any change of which concerns it.
void bezuegeSetzen(Seite& s, const QVariantMap& r, std::initializer_list<std::pair<Satzart, const char*>> saetze,
                   std::initializer_list<Satzart> arten)
{
    // Keys are read with zahl, so a null column records key 0.
    for (const auto& [art, feld] : saetze) s.bezug.satz(art, zahl(r, feld));
    for (const Satzart a : arten) s.bezug.art(a);
}

// Placeholders that show a column's text: one line, or lines kept.
struct Textfeld {
    // Placeholder name in the template.
    const char* platzhalter;
    // Upper-case column name in the row.
    const char* spalte;
    // True: the text keeps its line breaks through htmlZeilen; false: htmlText on one line.
    bool zeilen = false;
};
void texteSetzen(QHash<QString, QString>& w, const QVariantMap& r, std::initializer_list<Textfeld> felder)
{
    // Every listed placeholder is written, even with empty text, so it never shows its raw name.
    for (const Textfeld& f : felder)
        w[QLatin1String(f.platzhalter)] = f.zeilen ? htmlZeilen(txtT(r, f.spalte)) : htmlText(txtT(r, f.spalte));
}

// "- Gruppe" behind the summit's name, when it has a group.
void gruppeSetzen(QHash<QString, QString>& w, const QVariantMap& r)
{
    // Without a group the placeholder is left unset, so no lone dash appears.
    if (!txtT(r, "GRUPPE").isEmpty()) w[QStringLiteral("Gruppe")] = QStringLiteral("- ") + htmlText(txtT(r, "GRUPPE"));
}

// A list table: the header cells, then the rows.
QString listenTabelle(const QString& kopf, const QString& zeilen)
{
    // kopf holds th cells only; the caller's rows must be complete tr elements.
    return QStringLiteral("<table class=\"liste\" width=\"100%\" cellspacing=\"0\" cellpadding=\"3\"><tr>") + kopf +
           QStringLiteral("</tr>") + zeilen + QStringLiteral("</table>");
}

// The opening of a list row, striped.
QString zeileAnfang(int& zeile)
{
    // Advances the caller's counter; the first row is "z1". The row's first cell is left open for
    // the caller to close.
    return QStringLiteral("<tr class=\"%1\"><td>").arg(zeile++ % 2 ? QStringLiteral("z2") : QStringLiteral("z1"));
}

// Stars and a closure behind a name in a list.
QString sterneUndSperre(const QVariantMap& r)
{
    const QString qsym = txtT(r, "QSYM");
    // QSYM is shown when present. Any STATUS above 0 adds the same "gesperrt" mark, whatever the
    // status text says.
    return (qsym.isEmpty() ? QString() : QStringLiteral(" <span class=\"sterne\">") + htmlText(qsym) + QStringLiteral("</span>")) +
           (zahl(r, "STATUS") > 0 ? QStringLiteral(" <span class=\"warnung\">gesperrt</span>") : QString());
}

// A closure's text in the facts table.
QString sperrungHtml(const QString& status)
{
    // The status comes in as HTML already, e.g. GipfelStatus from gipfel(), so it is not escaped
    // again.
    return status.isEmpty() ? QString() : QStringLiteral("<span class=\"warnung\">") + status + QStringLiteral("</span>");
}

// The user's ascents (no attempts) of the routes where `bedingung` = :ID,
// in date order; the page follows each of them.
QVector<QVariantMap> eigeneBegehungen(Seite& s, const QString& bedingung, const wk::db::Parameter& p)
{
    // bedingung is concatenated into the SQL as a column name; the callers pass the literals
    // "w.gipfel_id" and "b.weg_id". p must carry both ID and PID, as mitPerson gives them. versuch
    // 'F' leaves out attempts.
    const auto rows = zeilen(QStringLiteral("select b.id, b.datum, b.du, b.du_text, ba.art, bs.stil, s.v, "
                                            "w.id as weg_id, w.weg, w.grad "
                                            "from begehungen b "
                                            "join wege w on w.id = b.weg_id "
                                            "join seilschaft s on s.begehung_id = b.id "
                                            "left outer join begart ba on ba.id = s.art "
                                            "left outer join begstil bs on bs.id = s.stil "
                                            "where ") +
                                 bedingung +
                                 QStringLiteral(" = :ID and s.person_id = :PID and s.versuch = 'F' "
                                                "order by b.datum, b.posnr"),
                             p);
    // Each ascent is noted so that an edited ascent concerns the page that lists it.
    for (const QVariantMap& b : rows) s.bezug.satz(Satzart::Begehung, zahl(b, "ID"));
    return rows;
}

// The rope team of an ascent as a text.
QString seilschaftHtml(const QVariantMap& b) { return htmlText(wk::db::fctSeilschaftText(zahl(b, "ID"), false)); }

} // namespace

// ------------------------------------------------------------------ pieces

QString satzLink(int id, int knotentyp, const QString& text)
{
    // Links have the form "key@nodetype", which the page window reads back. Only the text goes
    // through htmlText.
    return QStringLiteral("<a href=\"%1@%2\">").arg(id).arg(knotentyp) + htmlText(text) + QStringLiteral("</a>");
}

// The link text is the plain date text, the same text the href uses.
QString tagLink(const QDate& datum) { return tagLink(datum, wk::db::datumText(datum)); }

QString tagLink(const QDate& datum, const QString& text)
{
    // A day is addressed by its date text plus "@104" instead of a key; the date text is not
    // escaped in the href.
    return QStringLiteral("<a href=\"") + wk::db::datumText(datum) + QStringLiteral("@104\">") + htmlText(text) +
           QStringLiteral("</a>");
}

QString datumLangText(const QDate& d, bool mitJahr)
{
    // An invalid date gives empty text instead of a weekday of day 0.
    if (!d.isValid()) return {};
    // Builds "weekday, day. month name", with names from wk::tagesname and wk::monatsname, plus
    // the year when asked for.
    QString t = wk::tagesname(d.dayOfWeek()) + QStringLiteral(", ") + QString::number(d.day()) + QStringLiteral(". ") +
                wk::monatsname(d.month());
    if (mitJahr) t += QLatin1Char(' ') + QString::number(d.year());
    return t;
}

QString begehungDatumHtml(const QVariant& datum, const QString& du, const QString& duText)
{
    const QDate d = datum.toDate();
    // A missing date gives "ohne Datum" and no link.
    if (!d.isValid()) return QStringLiteral("ohne Datum");
    // An uncertain date (DU "T") is shown as text only, since it names no day to link to.
    if (du.trimmed() == QLatin1String("T")) return htmlText(wk::db::erstbegehungDatumText(d, QStringLiteral("T"), duText));
    return tagLink(d);
}

// ------------------------------------------------------------------ producer

// Every node type with a page: its template and how its data is read. A type
// without a reader shows its template with every placeholder empty.
const Seitenerzeuger::Seitenart* Seitenerzeuger::seitenart(int knotentyp)
{
    // Looked up linearly by node type. The comment group uses the route reader, so its id is taken
    // as a route key. Begehung uses its template unfilled, and Markierung always shows the Fehlt
    // template.
    static const Seitenart arten[] = {
        {knoten::Gebiet, vorlage::Gebiet, &Seitenerzeuger::gebiet},
        {knoten::Gruppe, vorlage::Gruppe, &Seitenerzeuger::gruppe},
        {knoten::Gipfel, vorlage::Gipfel, &Seitenerzeuger::gipfel},
        {knoten::Weg, vorlage::Weg, &Seitenerzeuger::weg},
        {knoten::KommentarGruppe, vorlage::Kommentare, &Seitenerzeuger::weg},
        {knoten::Begehung, vorlage::Begehung, nullptr},
        {knoten::Markierung, vorlage::Fehlt, nullptr},
        {knoten::Markierungstyp, vorlage::Markierung, &Seitenerzeuger::markierung},
        {knoten::Monat, vorlage::Monat, &Seitenerzeuger::monat},
        {knoten::Tag, vorlage::Tag, &Seitenerzeuger::tag},
    };
    for (const Seitenart& a : arten)
        if (a.knotentyp == knotentyp) return &a;
    // Unknown node types have no page; vorlageFuer then gives vorlage::Nix.
    return nullptr;
}

Seitenerzeuger::Seitenerzeuger(const QString& htmlOrdner) : ordner_(htmlOrdner) {}

QString Seitenerzeuger::vorlageFuer(int knotentyp)
{
    const Seitenart* a = seitenart(knotentyp);
    // A node type not in the table gets vorlage::Nix.
    return a ? a->vorlage : vorlage::Nix;
}

// The file name is taken relative to the html folder.
QString Seitenerzeuger::vorlageText(const QString& datei) const { return vorlageLesen(QDir(ordner_).filePath(datei)); }

Seite Seitenerzeuger::lesen(int knotentyp, int id, const QDate& datum)
{
    Seite s;
    // The template is set before the reader runs, so a type without a reader still gets its own
    // template.
    s.vorlage = vorlageFuer(knotentyp);
    // Calls the reader through its member pointer; a null pointer is skipped and leaves werte
    // empty.
    if (const Seitenart* a = seitenart(knotentyp); a && a->lesen) (this->*(a->lesen))(s, id, datum);
    // Values a reader wrote before it found its record missing are dropped here with the template
    // change.
    if (!s.gefunden) {
        s.vorlage = vorlage::Fehlt;
        s.werte.clear();
    }
    return s;
}

// Reads the template file anew for each page and fills it with the page's values.
QString Seitenerzeuger::erzeugen(const Seite& seite) const { return vorlageFuellen(vorlageText(seite.vorlage), seite.werte); }

// --- summits of an area or a group, with what the user did there

QString Seitenerzeuger::gipfelTabelle(Seite& s, const QString& bedingung, int id, bool mitGruppe)
{
    // bedingung is a column literal from the callers ("g.gebiet_id", "g.gruppe_id"). C_N and C_V
    // are the user's counts from count_gipfelbest, 0 when that view has no row. NWEGE counts all
    // routes of the summit.
    const auto rows = zeilen(
        QStringLiteral("select g.id, g.gipfel, g.b, g.typ, g.status, q.q as qsym, gg.gruppe, "
                       "coalesce(c.c_n, 0) as c_n, coalesce(c.c_v, 0) as c_v, "
                       "(select count(*) from wege w where w.gipfel_id = g.id) as nwege "
                       "from gipfel g "
                       "left outer join gipfelgruppen gg on gg.id = g.gruppe_id "
                       "left outer join q on q.id = g.qg "
                       "left outer join count_gipfelbest c on c.gipfel_id = g.id and c.person_id = :PID "
                       "where ") +
            bedingung + QStringLiteral(" = :ID order by g.posnr, g.gipfel"),
        mitPerson(id));
    // No summits give empty text, so the placeholder gets neither a table nor a header.
    if (rows.isEmpty()) return {};
    QString t;
    int zeile = 0;
    for (const QVariantMap& r : rows) {
        const int gid = zahl(r, "ID");
        // Every listed summit is noted, so a change to any of them concerns the page.
        s.bezug.satz(Satzart::Gipfel, gid);
        const int nv = zahl(r, "C_V"), nn = zahl(r, "C_N");
        QString name = txtT(r, "GIPFEL");
        // A "T" in B shows the name in capitals here and on the summit page.
        if (ja(r, "B")) name = name.toUpper();
        QString stand;
        // A lead wins over seconding. The total appears only above one: nv 1 and nn 2 give
        // "Vorstieg 3×".
        if (nv > 0) stand = QStringLiteral("<span class=\"vorstieg\">Vorstieg</span>");
        else if (nn > 0) stand = QStringLiteral("<span class=\"nachstieg\">Nachstieg</span>");
        if (nv + nn > 1) stand += QStringLiteral(" <span class=\"klein\">") + QString::number(nv + nn) + QStringLiteral("×</span>");
        // The group column appears only with mitGruppe, matching the header built below.
        t += zeileAnfang(zeile) + satzLink(gid, knoten::Gipfel, name) + sterneUndSperre(r) +
             (mitGruppe ? QStringLiteral("</td><td class=\"klein\">") + htmlText(txtT(r, "GRUPPE")) : QString()) +
             QStringLiteral("</td><td align=\"right\">") + QString::number(zahl(r, "NWEGE")) + QStringLiteral("</td><td>") + stand +
             QStringLiteral("</td></tr>");
    }
    return listenTabelle(QStringLiteral("<th align=\"left\">Gipfel</th>") +
                             (mitGruppe ? QStringLiteral("<th align=\"left\">Gruppe</th>") : QString()) +
                             QStringLiteral("<th align=\"right\">Wege</th><th align=\"left\">Bestiegen</th>"),
                         t);
}

// --- area

void Seitenerzeuger::gebiet(Seite& s, int id, const QDate&)
{
    // The map is found through the area code; an area without a KARTEN row has an empty DATEI.
    const auto r = kopfzeile(s, Satzart::Gebiet, id,
                             QStringLiteral("select regionen.region, regionen.id as region_id, gebiete.gebiet, gebiete.name2, "
                                            "gebiete.notiz, gebiete.mid_rg, karten.datei "
                                            "from gebiete "
                                            "join regionen on regionen.id = gebiete.region_id "
                                            "left outer join karten on karten.mid = gebiete.mid_rg "
                                            "where gebiete.id = :ID"));
    if (!r) return;
    auto& w = s.werte;
    // Changes to rope teams and the catalogue concern the area page as a whole, not single
    // records.
    bezuegeSetzen(s, *r, {{Satzart::Region, "REGION_ID"}}, {Satzart::Seilschaft, Satzart::Katalog});
    const QString karte = txtT(*r, "DATEI");
    // The map placeholders are set only with a map file; the picture is taken from the Karten
    // folder beside the html folder.
    if (!karte.isEmpty()) {
        w[QStringLiteral("Img_Karte")] = QStringLiteral("<br><a href=\"Karte\"><img border=\"0\" src=\"../Karten/") +
                                         htmlText(karte) + QStringLiteral("\" width=\"200\" ></a>");
        w[QStringLiteral("Link_Karte")] = QStringLiteral("<a href=\"Karte\">Karte</a>");
    }
    // Beyond the classic placeholders: what a climber wants to see of an area.
    texteSetzen(w, *r, {{"Gebiet", "GEBIET"}, {"Region", "REGION"}, {"Name2", "NAME2"}, {"Notiz", "NOTIZ", true}});
    w[QStringLiteral("RegionLink")] = link(*r, knoten::Region, "REGION_ID", "REGION");
    // The statistics count only summits with typ 1 whose status is not 3. A summit counts as
    // climbed when either of its counts is above 0.
    const auto z = zeilen(QStringLiteral("select count(g.id) as n, "
                                         "sum(iif(coalesce(c.c_v, 0) + coalesce(c.c_n, 0) > 0, 1, 0)) as bestiegen, "
                                         "sum(iif(coalesce(c.c_v, 0) > 0, 1, 0)) as vorstiege "
                                         "from gipfel g left outer join count_gipfelbest c "
                                         "on c.gipfel_id = g.id and c.person_id = :PID "
                                         "where g.gebiet_id = :ID and g.typ = 1 and coalesce(g.status, 0) <> 3"),
                          mitPerson(id));
    // Shown only when at least one summit counts. Example: N 12, BESTIEGEN 5, VORSTIEGE 2 gives "5
    // von 12 Gipfeln bestiegen, 2 davon im Vorstieg".
    if (!z.isEmpty() && zahl(z.first(), "N") > 0) {
        const QVariantMap& a = z.first();
        w[QStringLiteral("Statistik")] = QStringLiteral("%1 von %2 bestiegen, %3 davon im Vorstieg")
                                             .arg(zahl(a, "BESTIEGEN"))
                                             .arg(anzahlText(zahl(a, "N"), "Gipfel", "Gipfeln"))
                                             .arg(zahl(a, "VORSTIEGE"));
    }
    // The area table shows each summit's group, since an area spans several groups.
    w[QStringLiteral("GipfelTabelle")] = gipfelTabelle(s, QStringLiteral("g.gebiet_id"), id, true);
}

// --- summit group

void Seitenerzeuger::gruppe(Seite& s, int id, const QDate&)
{
    // The joins to area and region are inner joins, so a group whose area or region row is missing
    // reads as not found.
    const auto k = kopfzeile(s, Satzart::Gruppe, id,
                             QStringLiteral("select gg.gruppe, gg.notiz, gg.gebiet_id, a.gebiet, r.region, r.id as region_id "
                                            "from gipfelgruppen gg "
                                            "join gebiete a on a.id = gg.gebiet_id "
                                            "join regionen r on r.id = a.region_id where gg.id = :ID"));
    if (!k) return;
    auto& w = s.werte;
    // Changes to rope teams and ascents concern the page, through its list of climbing days.
    bezuegeSetzen(s, *k, {{Satzart::Gebiet, "GEBIET_ID"}, {Satzart::Region, "REGION_ID"}}, {Satzart::Seilschaft, Satzart::Begehung});
    texteSetzen(w, *k, {{"Region", "REGION"}, {"Gebiet", "GEBIET"}, {"Gruppe", "GRUPPE"}, {"Notiz", "NOTIZ", true}});
    w[QStringLiteral("GebietLink")] = link(*k, knoten::Gebiet, "GEBIET_ID", "GEBIET");

    QString gipfel;
    // The plain summit list fills "Gipfel" besides the richer GipfelTabelle; the group's key is
    // the only parameter.
    for (const QVariantMap& r :
         zeilen(QStringLiteral("select id, gipfel from gipfel where gruppe_id = :ID order by posnr, gipfel"), {{QStringLiteral("ID"), id}})) {
        gipfel += link(r, knoten::Gipfel, "ID", "GIPFEL") + QStringLiteral(" <br>");
        s.bezug.satz(Satzart::Gipfel, zahl(r, "ID"));
    }
    w[QStringLiteral("Gipfel")] = gipfel;
    w[QStringLiteral("GipfelTabelle")] = gipfelTabelle(s, QStringLiteral("g.gruppe_id"), id, false);

    QString daten;
    // Lists each day on which the user climbed any route of the group, once per day. Uncertain and
    // missing dates are left out, since they have no day page.
    for (const QVariantMap& r :
         zeilen(QStringLiteral("select distinct b.datum from begehungen b "
                               "join seilschaft s on s.begehung_id = b.id "
                               "join wege w on w.id = b.weg_id "
                               "join gipfel g on g.id = w.gipfel_id "
                               "where g.gruppe_id = :ID and s.person_id = :PID and s.versuch = 'F' "
                               "and coalesce(b.du, 'F') <> 'T' and b.datum is not null order by b.datum"),
                mitPerson(id)))
        daten += tagLink(r.value(QStringLiteral("DATUM")).toDate()) + QStringLiteral(" <br>");
    w[QStringLiteral("Datum")] = daten;
}

// --- summit

void Seitenerzeuger::gipfel(Seite& s, int id, const QDate&)
{
    // p holds the summit key and the person for the ascent and route queries; kopfzeile adds ID to
    // its own PID parameter.
    const wk::db::Parameter p = mitPerson(id);
    // ALTER_WEG is the first route named "Alter Weg", if any, and gives the first-ascent text
    // below.
    const auto r = kopfzeile(s, Satzart::Gipfel, id,
                             QStringLiteral("select g.id, g.gipfel, g.name2, g.b, g.typ, g.h, g.status, g.notiz, "
                                            "g.gebiet_id, g.gruppe_id, gt.typ as typname, gt.gif, "
                                            "r.region, r.id as region_id, a.gebiet, gg.gruppe, "
                                            "q.q as qsym, q.g_text, st.status as statustext, "
                                            "coalesce(c.c_n, 0) as c_n, coalesce(c.c_v, 0) as c_v, "
                                            "(select first 1 w.id from wege w where w.gipfel_id = g.id "
                                            "and w.weg = 'Alter Weg') as alter_weg "
                                            "from gipfel g "
                                            "join gebiete a on a.id = g.gebiet_id "
                                            "join regionen r on r.id = a.region_id "
                                            "left outer join gipfeltypen gt on gt.id = g.typ "
                                            "left outer join gipfelgruppen gg on gg.id = g.gruppe_id "
                                            "left outer join q on q.id = g.qg "
                                            "left outer join status st on st.id = g.status "
                                            "left outer join count_gipfelbest c on c.gipfel_id = g.id and c.person_id = :PID "
                                            "where g.id = :ID"),
                             {{QStringLiteral("PID"), Sitzung::personId}});
    if (!r) return;
    auto& w = s.werte;
    bezuegeSetzen(s, *r, {{Satzart::Gebiet, "GEBIET_ID"}, {Satzart::Region, "REGION_ID"}, {Satzart::Gruppe, "GRUPPE_ID"}},
                  {Satzart::Seilschaft, Satzart::Person});

    const QString gif = txtT(*r, "GIF");
    // The type's picture is used only when the type has a GIF.
    if (!gif.isEmpty()) w[QStringLiteral("SYMBOL")] = bild(gif, txt(*r, "TYPNAME"));
    // The height is shown only for typ 2 with a positive H.
    if (zahl(*r, "TYP") == 2 && zahl(*r, "H") > 0) w[QStringLiteral("H")] = QString::number(zahl(*r, "H")) + QStringLiteral(" m");
    // Beyond the classic placeholders: Typ, Name2, QGText and the links.
    texteSetzen(w, *r,
                {{"Gebiet", "GEBIET"}, {"Region", "REGION"}, {"QG", "QSYM"}, {"GipfelNotiz", "NOTIZ", true}, {"Typ", "TYPNAME"},
                 {"Name2", "NAME2"}, {"QGText", "G_TEXT"}});
    gruppeSetzen(w, *r);
    QString name = txtT(*r, "GIPFEL");
    if (ja(*r, "B")) name = name.toUpper();
    w[QStringLiteral("Gipfel")] = htmlText(name);
    const int alterWeg = zahl(*r, "ALTER_WEG");
    // The first-ascent text comes from the summit's "Alter Weg" route.
    if (alterWeg > 0) w[QStringLiteral("GipfelEB")] = htmlText(wk::db::fctErstbegehungText(alterWeg, true));
    // The status texts of this database are whole phrases ("gesperrt",
    // "zeitweise gesperrt"); they are shown as they are.
    if (zahl(*r, "STATUS") > 0) w[QStringLiteral("GipfelStatus")] = htmlText(txtT(*r, "STATUSTEXT"));
    const int nv = zahl(*r, "C_V"), nn = zahl(*r, "C_N");
    // nV stays unset when the user never led, so the placeholder is empty rather than "0".
    if (nv > 0) w[QStringLiteral("nV")] = QString::number(nv);

    QString besteigungen;
    // Each ascent line shows date, kind, style in brackets when present, a link to the route with
    // its grade, and the rope team.
    for (const QVariantMap& b : eigeneBegehungen(s, QStringLiteral("w.gipfel_id"), p)) {
        const QString stil = txtT(b, "STIL");
        besteigungen += begehungDatumHtml(b.value(QStringLiteral("DATUM")), txt(b, "DU"), txt(b, "DU_TEXT")) +
                        QLatin1Char(' ') + htmlText(txtT(b, "ART")) + QLatin1Char(' ') +
                        (stil.isEmpty() ? QString() : QLatin1Char('(') + htmlText(stil) + QStringLiteral(") ")) +
                        satzLink(zahl(b, "WEG_ID"), knoten::Weg, mitGrad(txt(b, "WEG"), txt(b, "GRAD"))) +
                        QStringLiteral("<font size=\"1\"><br>") + seilschaftHtml(b) + QStringLiteral("<br></font>");
    }
    w[QStringLiteral("Besteigungen")] = besteigungen;

    w[QStringLiteral("GebietLink")] = link(*r, knoten::Gebiet, "GEBIET_ID", "GEBIET");
    w[QStringLiteral("RegionLink")] = link(*r, knoten::Region, "REGION_ID", "REGION");
    // Reads values set above, so it must come after them. Facts with empty values drop out of the
    // table.
    w[QStringLiteral("Fakten")] = faktenTabelle({
        {QStringLiteral("Art"), w.value(QStringLiteral("Typ"))},
        {QStringLiteral("Höhe"), w.value(QStringLiteral("H"))},
        {QStringLiteral("Auch genannt"), w.value(QStringLiteral("Name2"))},
        {QStringLiteral("Bewertung"), w.value(QStringLiteral("QGText"))},
        {QStringLiteral("Erstbesteigung"), w.value(QStringLiteral("GipfelEB"))},
        {QStringLiteral("Sperrung"), sperrungHtml(w.value(QStringLiteral("GipfelStatus")))},
        {QStringLiteral("Notiz"), w.value(QStringLiteral("GipfelNotiz"))},
    });
    // Example: nv + nn of 1 gives "Einmal oben, 0 davon im Vorstieg"; 3 with nv 2 gives "3-mal
    // oben, 2 davon im Vorstieg".
    if (nv + nn > 0)
        w[QStringLiteral("Stand")] = QStringLiteral("%1 oben, %2 davon im Vorstieg")
                                         .arg(nv + nn == 1 ? QStringLiteral("Einmal") : QString::number(nv + nn) + QStringLiteral("-mal"))
                                         .arg(nv);
    else
        w[QStringLiteral("Stand")] = QStringLiteral("Noch nicht bestiegen");

    QString wege;
    int zeile = 0;
    // N and NV count the user's non-attempt ascents of each route, and NV only the leads.
    for (const QVariantMap& x :
         zeilen(QStringLiteral("select w.id, w.weg, w.grad, w.var_zu, w.status, q.q as qsym, "
                               "(select count(*) from begehungen b join seilschaft s on s.begehung_id = b.id "
                               " where b.weg_id = w.id and s.person_id = :PID and s.versuch = 'F') as n, "
                               "(select count(*) from begehungen b join seilschaft s on s.begehung_id = b.id "
                               " where b.weg_id = w.id and s.person_id = :PID and s.versuch = 'F' and s.v = 'T') as nv "
                               "from wege w left outer join q on q.id = w.qw "
                               "where w.gipfel_id = :ID order by w.posnr, w.weg"),
                p)) {
        const int wid = zahl(x, "ID");
        s.bezug.satz(Satzart::Weg, wid);
        const int n = zahl(x, "N"), v = zahl(x, "NV");
        // A lead wins for the colour; a route never climbed gets no span at all.
        const QString klasse = v > 0 ? QStringLiteral("vorstieg") : n > 0 ? QStringLiteral("nachstieg") : QString();
        // Variants (VAR_ZU above 0) are indented under the route list.
        wege += zeileAnfang(zeile) + (zahl(x, "VAR_ZU") > 0 ? QStringLiteral("&nbsp;&nbsp;&nbsp;") : QString()) +
                satzLink(wid, knoten::Weg, txtT(x, "WEG")) + sterneUndSperre(x) + QStringLiteral("</td><td class=\"grad\">") +
                htmlText(txtT(x, "GRAD")) + QStringLiteral("</td><td>") +
                (klasse.isEmpty() ? QString()
                                  : QStringLiteral("<span class=\"%1\">").arg(klasse) + begehungsZahlen(n, v) + QStringLiteral("</span>")) +
                QStringLiteral("</td></tr>");
    }
    // Without routes the placeholder stays unset and no table header appears.
    if (!wege.isEmpty())
        w[QStringLiteral("WegeTabelle")] = listenTabelle(QStringLiteral("<th align=\"left\">Weg</th><th align=\"left\">Grad</th>"
                                                                        "<th align=\"left\">Meine Begehungen</th>"),
                                                         wege);
}

// --- route

QString Seitenerzeuger::kommentare(Seite& s, int wegId)
{
    // Comments of the route are in time order, oldest first.
    const auto rows = zeilen(QStringLiteral("select k.id, k.kommentar, k.zeitstempel, qu.akz, q.tt_text, q.q as qsym, au.nic "
                                            "from kommentare k "
                                            "left outer join quellen qu on qu.id = k.quelle "
                                            "left outer join q on q.id = k.qk "
                                            "left outer join autoren au on au.id = k.autor "
                                            "where k.ziel_typ = 7 and k.ziel_id = :ID order by k.zeitstempel, k.id"),
                             {{QStringLiteral("ID"), wegId}});
    // No comments give empty text and no separator line.
    if (rows.isEmpty()) return {};
    // The block template is read once and filled once per comment.
    const QString block = vorlageText(vorlage::KommentarBlock);
    QString t = QStringLiteral("<hr>");
    for (const QVariantMap& r : rows) {
        // Each comment is noted, so editing it concerns the route page.
        s.bezug.satz(Satzart::Kommentar, zahl(r, "ID"));
        QHash<QString, QString> werte;
        texteSetzen(werte, r, {{"QText", "TT_TEXT"}, {"Nic", "NIC"}, {"Text", "KOMMENTAR", true}, {"Quelle", "AKZ"}, {"Q", "QSYM"}});
        werte[QStringLiteral("Zeitstempel")] = zeitstempelText(r.value(QStringLiteral("ZEITSTEMPEL")));
        t += vorlageFuellen(block, werte);
    }
    return t;
}

void Seitenerzeuger::weg(Seite& s, int id, const QDate&)
{
    const wk::db::Parameter p = mitPerson(id);
    // Variants are joined with their parent route so that the variant link can show its name.
    const auto r = kopfzeile(s, Satzart::Weg, id,
                             QStringLiteral("select w.id, w.weg, w.name2, w.grad, w.x, w.tipp, w.crux, w.notiz, w.beschreibung, "
                                            "w.nr, w.status, w.var_zu, w.eb_text, wt.wegtyp, st.status as statustext, "
                                            "q.q as qsym, q.w_hint, si.akz as si_akz, si.text as si_text, "
                                            "g.id as gipfel_id, g.gipfel, gg.gruppe, "
                                            "a.id as gebiet_id, a.gebiet, r.id as region_id, r.region, "
                                            "v.weg as var_weg "
                                            "from wege w "
                                            "join gipfel g on g.id = w.gipfel_id "
                                            "join gebiete a on a.id = g.gebiet_id "
                                            "join regionen r on r.id = a.region_id "
                                            "left outer join gipfelgruppen gg on gg.id = g.gruppe_id "
                                            "left outer join wegetypen wt on wt.id = w.typ "
                                            "left outer join status st on st.id = w.status "
                                            "left outer join q on q.id = w.qw "
                                            "left outer join si on si.id = w.si "
                                            "left outer join wege v on v.id = w.var_zu "
                                            "where w.id = :ID"));
    if (!r) return;
    auto& w = s.werte;
    // VAR_ZU is noted as a route, so a change to the parent route concerns a variant's page.
    bezuegeSetzen(s, *r,
                  {{Satzart::Gipfel, "GIPFEL_ID"}, {Satzart::Gebiet, "GEBIET_ID"}, {Satzart::Region, "REGION_ID"}, {Satzart::Weg, "VAR_ZU"}},
                  {Satzart::Seilschaft, Satzart::Person, Satzart::Kommentar, Satzart::Eigenschaft});

    // Beyond the classic placeholders: Name2, Typ, QW and the texts kept as lines.
    texteSetzen(w, *r,
                {{"Bewertung", "GRAD"}, {"Weg", "WEG"}, {"Tipp", "TIPP", true}, {"Name2", "NAME2"}, {"Typ", "WEGTYP"},
                 {"QW", "QSYM"}, {"Beschreibung", "BESCHREIBUNG", true}, {"Notiz", "NOTIZ", true}, {"CruxText", "CRUX", true}});
    // These three placeholders get links, overwriting none of the texts set above.
    w[QStringLiteral("Gebiet")] = link(*r, knoten::Gebiet, "GEBIET_ID", "GEBIET");
    w[QStringLiteral("Region")] = link(*r, knoten::Region, "REGION_ID", "REGION");
    w[QStringLiteral("Gipfel")] = link(*r, knoten::Gipfel, "GIPFEL_ID", "GIPFEL");
    gruppeSetzen(w, *r);
    // The X flag chooses between the unmark and mark links.
    if (ja(*r, "X"))
        w[QStringLiteral("Link_Markieren")] = QStringLiteral("<a href=\"unmarkieren\">Markierung aufheben</a>");
    else
        w[QStringLiteral("Link_Markieren")] = QStringLiteral("<a href=\"markieren\">markieren</a>");
    // Crux gets a short line with a prefix, while CruxText feeds the Hinweise block further down.
    if (!txtT(*r, "CRUX").isEmpty()) w[QStringLiteral("Crux")] = QStringLiteral("<br>Schlüsselstelle: ") + htmlZeilen(txtT(*r, "CRUX"));

    // Pictures of the properties: character, inclination, requirement, protection.
    const auto symbole = [&](const QString& sql, int ringe) {
        QString t;
        for (const QVariantMap& e : zeilen(sql, {{QStringLiteral("ID"), id}})) {
            QString gif = txtT(e, "GIF");
            if (gif.isEmpty()) continue;
            if (ringe > 1 && txtT(e, "NAME") == QLatin1String("Ring")) gif = mitRingzahl(gif, ringe);
            t += bild(gif, txt(e, "NAME"));
        }
        return t;
    };
    w[QStringLiteral("SymboleC")] = symbole(QStringLiteral("select c.charakter as name, c.gif from vc join c on c.id = vc.c "
                                                           "where vc.weg_id = :ID order by vc.posnr, c.posnr, c.id"),
                                            0);
    w[QStringLiteral("SymboleN")] =
        symbole(QStringLiteral("select n.neigung as name, n.gif from vn join n on n.id = vn.n where vn.weg_id = :ID order by n.id"), 0);
    w[QStringLiteral("SymboleA")] = symbole(QStringLiteral("select a.anforderung as name, a.gif from va join a on a.id = va.a "
                                                           "where va.weg_id = :ID order by va.posnr, a.id"),
                                            0);
    // Only the protection pictures pass the route's NR as ring count; the other three pass 0 and
    // keep their files.
    w[QStringLiteral("SymboleS")] = symbole(QStringLiteral("select s.siart as name, s.gif from vs join s on s.id = vs.s "
                                                           "where vs.weg_id = :ID order by vs.posnr, s.id"),
                                            zahl(*r, "NR"));
    w[QStringLiteral("Kommentare")] = kommentare(s, id);

    QString begehungen;
    int nBeg = 0, nVor = 0;
    // Counts ascents and leads while it builds the lines, for Stand below.
    for (const QVariantMap& b : eigeneBegehungen(s, QStringLiteral("b.weg_id"), p)) {
        ++nBeg;
        if (ja(b, "V")) ++nVor;
        const QString stil = txtT(b, "STIL");
        begehungen += begehungDatumHtml(b.value(QStringLiteral("DATUM")), txt(b, "DU"), txt(b, "DU_TEXT")) + QLatin1Char(' ') +
                      htmlText(txtT(b, "ART")) + QLatin1Char(' ') + (stil.isEmpty() ? QString() : htmlText(stil) + QLatin1Char(' ')) +
                      QStringLiteral(" <font size=\"1\"> ") + seilschaftHtml(b) + QStringLiteral("<br></font>");
    }
    // The separator appears only when there are ascents.
    if (nBeg > 0) begehungen.prepend(QStringLiteral("<hr>"));
    w[QStringLiteral("Begehungen")] = begehungen;

    // The quality hint is shown only when the route has a quality symbol.
    w[QStringLiteral("QWText")] = txtT(*r, "QSYM").isEmpty() ? QString() : htmlText(txtT(*r, "W_HINT"));
    // Stored only with a protection code; it is merged into the Sicherung fact below.
    if (!txtT(*r, "SI_AKZ").isEmpty()) w[QStringLiteral("Sicherungsqualitaet")] = htmlText(txtT(*r, "SI_TEXT"));
    if (zahl(*r, "STATUS") > 0) w[QStringLiteral("Status")] = htmlText(txtT(*r, "STATUSTEXT"));
    QString eb = wk::db::fctErstbegehungText(id, false);
    // When the first-ascent text is blank, the route's own EB_TEXT is used instead.
    if (eb.trimmed().isEmpty()) eb = txtT(*r, "EB_TEXT");
    w[QStringLiteral("Erstbegehung")] = htmlText(eb.trimmed());
    if (zahl(*r, "VAR_ZU") > 0) w[QStringLiteral("Variante")] = QStringLiteral("Variante zu ") + link(*r, knoten::Weg, "VAR_ZU", "VAR_WEG");
    // Example: nBeg 2, nVor 0 gives "2 Begehungen, kein Vorstieg".
    w[QStringLiteral("Stand")] = nBeg == 0 ? QStringLiteral("Noch nicht geklettert")
                                           : anzahlText(nBeg, "Begehung", "Begehungen") + QStringLiteral(", ") +
                                                 (nVor == 0 ? QStringLiteral("kein Vorstieg")
                                                            : anzahlText(nVor, "Vorstieg", "Vorstiege"));
    QList<QPair<QString, QString>> fakten{
        {QStringLiteral("Art"), w.value(QStringLiteral("Typ"))},
        {QStringLiteral("Auch genannt"), w.value(QStringLiteral("Name2"))},
        {QStringLiteral("Bewertung"), w.value(QStringLiteral("QWText"))},
        {QStringLiteral("Erstbegehung"), w.value(QStringLiteral("Erstbegehung"))},
        {QStringLiteral("Variante"), w.value(QStringLiteral("Variante"))},
        {QStringLiteral("Sperrung"), sperrungHtml(w.value(QStringLiteral("Status")))},
    };
    using wk::wege::Eigenschaft;
    // The facts rows follow in this order, after the fixed ones above.
    const std::pair<Eigenschaft, const char*> arten[] = {
        {Eigenschaft::Charakter, "Charakter"}, {Eigenschaft::Neigung, "Neigung"}, {Eigenschaft::Anforderung, "Anforderung"},
        {Eigenschaft::Sicherung, "Sicherung"}, {Eigenschaft::Lage, "Lage"},        {Eigenschaft::Eignung, "Eignung"},
        {Eigenschaft::Info, "Info"}};
    for (const auto& [art, titel] : arten) {
        QString text = wk::wege::fctEigenschaftText(art, id).trimmed();
        // A lone "-" counts as no value, so the row drops out of the table.
        if (text == QLatin1String("-")) text.clear();
        // The protection quality, already HTML, joins the Sicherung row. Alone when there is no
        // protection text; else the text followed by the quality in small brackets, e.g. "gut"
        // becomes "gut (quality)".
        if (art == Eigenschaft::Sicherung && w.contains(QStringLiteral("Sicherungsqualitaet")))
            text = text.isEmpty() ? w.value(QStringLiteral("Sicherungsqualitaet"))
                                  : htmlText(text) + QStringLiteral(" <span class=\"klein\">(") + w.value(QStringLiteral("Sicherungsqualitaet")) +
                                        QStringLiteral(")</span>");
        else
            text = htmlText(text);
        fakten.append({QString::fromUtf8(titel), text});
    }
    w[QStringLiteral("Fakten")] = faktenTabelle(fakten);
    // Only texts that are not blank get a heading; the texts were made HTML by texteSetzen.
    w[QStringLiteral("Hinweise")] = textBloecke({{QStringLiteral("Beschreibung"), w.value(QStringLiteral("Beschreibung"))},
                                                 {QStringLiteral("Schlüsselstelle"), w.value(QStringLiteral("CruxText"))},
                                                 {QStringLiteral("Tipp"), w.value(QStringLiteral("Tipp"))},
                                                 {QStringLiteral("Notiz"), w.value(QStringLiteral("Notiz"))}});
}

// --- tag type

void Seitenerzeuger::markierung(Seite& s, int id, const QDate&)
{
    const auto r = kopfzeile(s, Satzart::Markierungstyp, id, QStringLiteral("select * from tags where id = :ID"));
    if (!r) return;
    // Any change to tags concerns the page, since its count covers them all.
    s.bezug.art(Satzart::Markierung);
    auto& w = s.werte;
    texteSetzen(w, *r, {{"Titel", "TITEL"}, {"Info", "INFO", true}, {"Notiz", "NOTIZ", true}});
    // Counts the tags of this type set by the current user, keyed by user id, not by person.
    const qint64 n = dm1().fctSQLZahl(QStringLiteral("select count(id) as n from vtag where tag_id = :ID and nutzer_id = :NID"),
                                      {{QStringLiteral("ID"), id}, {QStringLiteral("NID"), Sitzung::nutzerId}});
    w[QStringLiteral("Count")] = QStringLiteral("Anzahl der gesetzten Markierungen: ") + QString::number(n);
}

// --- calendar month and day

void Seitenerzeuger::monat(Seite& s, int, const QDate& datum)
{
    // Month pages are addressed by a date; without a valid one the page reads as not found.
    if (!datum.isValid()) {
        s.gefunden = false;
        return;
    }
    const QDate von(datum.year(), datum.month(), 1);
    // The last day of the month: for a date in a 30-day month, von is the 1st and bis the 30th.
    const QDate bis = von.addMonths(1).addDays(-1);
    s.bezug.art(Satzart::Begehung);
    s.bezug.art(Satzart::Seilschaft);
    auto& w = s.werte;
    // Only ascents with a known day: an uncertain date names no day.
    const auto rows = zeilen(QStringLiteral("select b.datum, a.id as gebiet_id, a.gebiet, count(distinct b.id) as n, "
                                            "sum(iif(s.v = 'T', 1, 0)) as nv "
                                            "from begehungen b "
                                            "join seilschaft s on s.begehung_id = b.id "
                                            "join wege w on w.id = b.weg_id "
                                            "join gipfel g on g.id = w.gipfel_id "
                                            "join gebiete a on a.id = g.gebiet_id "
                                            "where s.person_id = :PID and s.versuch = 'F' and coalesce(b.du, 'F') <> 'T' "
                                            "and b.datum between :VON and :BIS "
                                            "group by b.datum, a.id, a.gebiet order by b.datum, a.gebiet"),
                             {{QStringLiteral("PID"), Sitzung::personId}, {QStringLiteral("VON"), von}, {QStringLiteral("BIS"), bis}});
    // The year comes from the first row, or from the date when the month has no rows.
    w[QStringLiteral("Jahr")] = QString::number(rows.isEmpty() ? datum.year() : rows.first().value(QStringLiteral("DATUM")).toDate().year());
    w[QStringLiteral("Monat")] = wk::monatsname(datum.month());
    QString tage, tabelle;
    QSet<QDate> tageGezaehlt;
    int nBeg = 0, nVor = 0, zeile = 0;
    for (const QVariantMap& r : rows) {
        const QDate d = r.value(QStringLiteral("DATUM")).toDate();
        s.bezug.satz(Satzart::Gebiet, zahl(r, "GEBIET_ID"));
        tage += QStringLiteral("<br>") + tagLink(d, datumLangText(d, false)) + QLatin1Char(' ') + htmlText(txtT(r, "GEBIET")) +
                QStringLiteral("<br>");
        // The day link and day count are given only on the first row of a day. Example: two areas
        // on one day give two rows, and the second has an empty day cell.
        const bool neuerTag = !tageGezaehlt.contains(d);
        tageGezaehlt.insert(d);
        nBeg += zahl(r, "N");
        nVor += zahl(r, "NV");
        tabelle += zeileAnfang(zeile) +
                   (neuerTag ? tagLink(d, datumLangText(d, false)) : QString()) + QStringLiteral("</td><td>") +
                   htmlText(txtT(r, "GEBIET")) + QStringLiteral("</td><td align=\"right\">") + QString::number(zahl(r, "N")) +
                   QStringLiteral("</td><td align=\"right\">") + (zahl(r, "NV") > 0 ? QString::number(zahl(r, "NV")) : QString()) +
                   QStringLiteral("</td></tr>");
    }
    w[QStringLiteral("Tage")] = tage;
    // Without rows there is no table, and the summary says so instead.
    if (!tabelle.isEmpty()) {
        w[QStringLiteral("TageTabelle")] = listenTabelle(QStringLiteral("<th align=\"left\">Tag</th><th align=\"left\">Gebiet</th>"
                                                                        "<th align=\"right\">Wege</th><th align=\"right\">Vorstiege</th>"),
                                                         tabelle);
        // The number of days comes from the set of distinct dates, not from the number of rows.
        w[QStringLiteral("Zusammenfassung")] = anzahlText(tageGezaehlt.size(), "Klettertag", "Klettertage") + QStringLiteral(", ") +
                                               anzahlText(nBeg, "Begehung", "Begehungen") + QStringLiteral(", ") +
                                               anzahlText(nVor, "Vorstieg", "Vorstiege");
    } else {
        w[QStringLiteral("Zusammenfassung")] = QStringLiteral("Kein Klettertag mit bekanntem Datum");
    }
}

void Seitenerzeuger::tag(Seite& s, int, const QDate& datum)
{
    // Day pages likewise need a valid date, or they read as not found.
    if (!datum.isValid()) {
        s.gefunden = false;
        return;
    }
    s.bezug.art(Satzart::Begehung);
    s.bezug.art(Satzart::Seilschaft);
    s.bezug.art(Satzart::Tagesnotiz);
    s.bezug.art(Satzart::Person);
    auto& w = s.werte;
    // The day note belongs to the user (NUTZER.ID), the ascents to his person.
    const auto notiz = zeilen(QStringLiteral("select titel, notiz from tagesnotiz where nutzer = :NID and datum = :DATUM"),
                              {{QStringLiteral("NID"), Sitzung::nutzerId}, {QStringLiteral("DATUM"), datum}});
    // Both values stay unset when the user has no note for the day.
    if (!notiz.isEmpty()) {
        w[QStringLiteral("Tagestitel")] = htmlText(txtT(notiz.first(), "TITEL"));
        w[QStringLiteral("Tagesnotiz")] = htmlZeilen(txtT(notiz.first(), "NOTIZ"));
    }
    // Written out with the year, through the default of datumLangText.
    w[QStringLiteral("Datum")] = htmlText(datumLangText(datum));
    QString begehungen;
    int n = 0, nv = 0;
    QStringList gebiete;
    // Only the user's non-attempt ascents of the day with a definite date, in the order they were
    // entered.
    for (const QVariantMap& b : zeilen(QStringLiteral("select b.id, ba.art, bs.stil, s.v, w.id as weg_id, w.weg, w.grad, "
                                                      "g.id as gipfel_id, g.gipfel, a.gebiet "
                                                      "from begehungen b "
                                                      "join seilschaft s on s.begehung_id = b.id "
                                                      "join wege w on w.id = b.weg_id "
                                                      "join gipfel g on g.id = w.gipfel_id "
                                                      "join gebiete a on a.id = g.gebiet_id "
                                                      "left outer join begart ba on ba.id = s.art "
                                                      "left outer join begstil bs on bs.id = s.stil "
                                                      "where s.person_id = :PID and s.versuch = 'F' and b.datum = :DATUM "
                                                      "and coalesce(b.du, 'F') <> 'T' order by b.posnr, b.id"),
                                       {{QStringLiteral("PID"), Sitzung::personId}, {QStringLiteral("DATUM"), datum}})) {
        // Each ascent, route and summit is noted, so an edit to any of them concerns the day page.
        s.bezug.satz(Satzart::Begehung, zahl(b, "ID"));
        s.bezug.satz(Satzart::Weg, zahl(b, "WEG_ID"));
        s.bezug.satz(Satzart::Gipfel, zahl(b, "GIPFEL_ID"));
        ++n;
        if (ja(b, "V")) ++nv;
        // Areas are listed once each, in order of first appearance.
        if (!gebiete.contains(txtT(b, "GEBIET"))) gebiete << txtT(b, "GEBIET");
        begehungen += htmlText(txtT(b, "ART")) + QLatin1Char(' ') + htmlText(txtT(b, "STIL")) + QStringLiteral(" <b>") +
                      link(b, knoten::Gipfel, "GIPFEL_ID", "GIPFEL") + QStringLiteral("</b> ") +
                      satzLink(zahl(b, "WEG_ID"), knoten::Weg, mitGrad(txt(b, "WEG"), txt(b, "GRAD"))) +
                      QStringLiteral("<br><font size=\"1\">") + seilschaftHtml(b) +
                      QStringLiteral("<br></font><br>");
    }
    w[QStringLiteral("Begehungen")] = begehungen;
    // Beyond the classic placeholders.
    w[QStringLiteral("Gebiete")] = htmlText(gebiete.join(QStringLiteral(", ")));
    w[QStringLiteral("Zusammenfassung")] = n == 0 ? QStringLiteral("Keine Begehung an diesem Tag")
                                                  : anzahlText(n, "Begehung", "Begehungen") + QStringLiteral(", ") +
                                                        (nv == 0 ? QStringLiteral("kein Vorstieg") : anzahlText(nv, "Vorstieg", "Vorstiege"));
    // The note block reuses the escaped values from above; the title line appears only when the
    // title is not empty.
    if (!notiz.isEmpty())
        w[QStringLiteral("TagesnotizBlock")] =
            QStringLiteral("<table class=\"notiz\" width=\"100%\" cellspacing=\"0\" cellpadding=\"8\"><tr><td>") +
            (w.value(QStringLiteral("Tagestitel")).isEmpty() ? QString()
                                                             : QStringLiteral("<b>") + w.value(QStringLiteral("Tagestitel")) + QStringLiteral("</b><br>")) +
            w.value(QStringLiteral("Tagesnotiz")) + QStringLiteral("</td></tr></table>");
    // Month name and year as text.
    w[QStringLiteral("MonatLink")] = htmlText(wk::monatsname(datum.month()) + QLatin1Char(' ') + QString::number(datum.year()));
}

} // namespace wk::views

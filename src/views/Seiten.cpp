#include "views/Seiten.h"

#include "config/Datumsformat.h"
#include "db/DM1.h"
#include "db/lookup/Suche.h"
#include "domain/wege/Wege.h"
#include "views/HtmlText.h"

#include <QDir>
#include <QFileInfo>

namespace wk::views {

using wk::db::dm1;
using wk::db::Satzart;
using wk::db::Sitzung;

namespace {

// Node types of the tree that have pages (the tree's codes).
namespace knoten {
constexpr int Gebiet = 4, Gruppe = 5, Gipfel = 6, Weg = 7, Begehung = 8, KommentarGruppe = 41, Markierung = 45,
              Markierungstyp = 46, Monat = 103, Tag = 104;
}

QString txt(const QVariantMap& r, const char* feld) { return r.value(QLatin1String(feld)).toString(); }
QString txtT(const QVariantMap& r, const char* feld) { return txt(r, feld).trimmed(); }
int zahl(const QVariantMap& r, const char* feld) { return r.value(QLatin1String(feld)).toInt(); }
bool ja(const QVariantMap& r, const char* feld) { return txtT(r, feld) == QLatin1String("T"); }

QVector<QVariantMap> zeilen(const QString& sql, const wk::db::Parameter& p) { return dm1().fctSQLZeilen(sql, p); }

// "VIIa" behind a name, or nothing.
QString mitGrad(const QString& name, const QString& grad)
{
    const QString g = grad.trimmed();
    return g.isEmpty() ? name.trimmed() : name.trimmed() + QLatin1Char(' ') + g;
}

QString zeitstempelText(const QVariant& v)
{
    const QDateTime t = v.toDateTime();
    return t.isValid() ? t.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) : QString();
}

// "<img src=... alt=...> </img>" for an entry with a picture.
QString bild(const QString& gif, const QString& name)
{
    return QStringLiteral("<img src=\"") + htmlText(gif.trimmed()) + QStringLiteral("\" alt=\"") + htmlText(name.trimmed()) +
           QStringLiteral("\"> </img>");
}

// "x.gif" -> "x_3.gif"
QString mitRingzahl(const QString& gif, int ringe)
{
    const QString g = gif.trimmed();
    const qsizetype punkt = g.lastIndexOf(QLatin1Char('.'));
    const QString zusatz = QLatin1Char('_') + QString::number(ringe);
    return punkt < 0 ? g + zusatz : g.left(punkt) + zusatz + g.mid(punkt);
}

QString anzahlText(int n, const char* eins, const char* mehr)
{
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? eins : mehr);
}

// The user's ascent counts of a route as a short text, e.g. "2× (1× Vorstieg)".
QString begehungsZahlen(int n, int nv)
{
    if (n <= 0) return {};
    QString t = QString::number(n) + QStringLiteral("×");
    if (nv > 0) t += QStringLiteral(" (") + QString::number(nv) + QStringLiteral("× Vorstieg)");
    return t;
}

// Rows "label | value" of the values that are not empty (values are HTML).
QString faktenTabelle(const QList<QPair<QString, QString>>& zeilen)
{
    QString t;
    for (const auto& [feld, wert] : zeilen)
        if (!wert.trimmed().isEmpty())
            t += QStringLiteral("<tr><td class=\"feld\" valign=\"top\">") + feld + QStringLiteral("</td><td>") + wert +
                 QStringLiteral("</td></tr>");
    return t.isEmpty() ? t : QStringLiteral("<table class=\"fakten\" cellspacing=\"0\" cellpadding=\"3\">") + t + QStringLiteral("</table>");
}

// Headed paragraphs of the texts that are not empty (texts are HTML).
QString textBloecke(const QList<QPair<QString, QString>>& bloecke)
{
    QString t;
    for (const auto& [titel, text] : bloecke)
        if (!text.trimmed().isEmpty()) t += QStringLiteral("<h3>") + titel + QStringLiteral("</h3><p class=\"text\">") + text + QStringLiteral("</p>");
    return t;
}

} // namespace

// ------------------------------------------------------------------ pieces

QString satzLink(int id, int knotentyp, const QString& text)
{
    return QStringLiteral("<a href=\"%1@%2\">").arg(id).arg(knotentyp) + htmlText(text) + QStringLiteral("</a>");
}

QString tagLink(const QDate& datum) { return tagLink(datum, wk::db::datumText(datum)); }

QString tagLink(const QDate& datum, const QString& text)
{
    return QStringLiteral("<a href=\"") + wk::db::datumText(datum) + QStringLiteral("@104\">") + htmlText(text) +
           QStringLiteral("</a>");
}

QString datumLangText(const QDate& d, bool mitJahr)
{
    if (!d.isValid()) return {};
    QString t = wk::tagesname(d.dayOfWeek()) + QStringLiteral(", ") + QString::number(d.day()) + QStringLiteral(". ") +
                wk::monatsname(d.month());
    if (mitJahr) t += QLatin1Char(' ') + QString::number(d.year());
    return t;
}

QString begehungDatumHtml(const QVariant& datum, const QString& du, const QString& duText)
{
    const QDate d = datum.toDate();
    if (!d.isValid()) return QStringLiteral("ohne Datum");
    if (du.trimmed() == QLatin1String("T")) return htmlText(wk::db::erstbegehungDatumText(d, QStringLiteral("T"), duText));
    return tagLink(d);
}

// ------------------------------------------------------------------ producer

Seitenerzeuger::Seitenerzeuger(const QString& htmlOrdner) : ordner_(htmlOrdner) {}

QString Seitenerzeuger::vorlageFuer(int knotentyp)
{
    switch (knotentyp) {
    case knoten::Gebiet: return vorlage::Gebiet;
    case knoten::Gruppe: return vorlage::Gruppe;
    case knoten::Gipfel: return vorlage::Gipfel;
    case knoten::Weg: return vorlage::Weg;
    case knoten::KommentarGruppe: return vorlage::Kommentare;
    case knoten::Begehung: return vorlage::Begehung;
    case knoten::Markierung: return vorlage::Fehlt;
    case knoten::Markierungstyp: return vorlage::Markierung;
    case knoten::Monat: return vorlage::Monat;
    case knoten::Tag: return vorlage::Tag;
    default: return vorlage::Nix;
    }
}

QString Seitenerzeuger::vorlageText(const QString& datei) const { return vorlageLesen(QDir(ordner_).filePath(datei)); }

Seite Seitenerzeuger::lesen(int knotentyp, int id, const QDate& datum)
{
    Seite s;
    s.vorlage = vorlageFuer(knotentyp);
    switch (knotentyp) {
    case knoten::Gebiet: gebiet(s, id); break;
    case knoten::Gruppe: gruppe(s, id); break;
    case knoten::Gipfel: gipfel(s, id); break;
    case knoten::Weg:
    case knoten::KommentarGruppe: weg(s, id); break;
    case knoten::Markierungstyp: markierung(s, id); break;
    case knoten::Monat: monat(s, datum); break;
    case knoten::Tag: tag(s, datum); break;
    default: break;   // pages without data
    }
    if (!s.gefunden) {
        s.vorlage = vorlage::Fehlt;
        s.werte.clear();
    }
    return s;
}

QString Seitenerzeuger::erzeugen(const Seite& seite) const { return vorlageFuellen(vorlageText(seite.vorlage), seite.werte); }

// --- summits of an area or a group, with what the user did there

QString Seitenerzeuger::gipfelTabelle(Seite& s, const QString& bedingung, int id, bool mitGruppe)
{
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
        {{QStringLiteral("ID"), id}, {QStringLiteral("PID"), Sitzung::personId}});
    if (rows.isEmpty()) return {};
    QString t = QStringLiteral("<table class=\"liste\" width=\"100%\" cellspacing=\"0\" cellpadding=\"3\">"
                               "<tr><th align=\"left\">Gipfel</th>") +
                (mitGruppe ? QStringLiteral("<th align=\"left\">Gruppe</th>") : QString()) +
                QStringLiteral("<th align=\"right\">Wege</th><th align=\"left\">Bestiegen</th></tr>");
    int zeile = 0;
    for (const QVariantMap& r : rows) {
        const int gid = zahl(r, "ID");
        s.bezug.satz(Satzart::Gipfel, gid);
        const int nv = zahl(r, "C_V"), nn = zahl(r, "C_N");
        QString name = txtT(r, "GIPFEL");
        if (ja(r, "B")) name = name.toUpper();
        QString stand;
        if (nv > 0) stand = QStringLiteral("<span class=\"vorstieg\">Vorstieg</span>");
        else if (nn > 0) stand = QStringLiteral("<span class=\"nachstieg\">Nachstieg</span>");
        if (nv + nn > 1) stand += QStringLiteral(" <span class=\"klein\">") + QString::number(nv + nn) + QStringLiteral("×</span>");
        const QString qsym = txtT(r, "QSYM");
        t += QStringLiteral("<tr class=\"%1\"><td>").arg(zeile++ % 2 ? QStringLiteral("z2") : QStringLiteral("z1")) +
             satzLink(gid, knoten::Gipfel, name) +
             (qsym.isEmpty() ? QString() : QStringLiteral(" <span class=\"sterne\">") + htmlText(qsym) + QStringLiteral("</span>")) +
             (zahl(r, "STATUS") > 0 ? QStringLiteral(" <span class=\"warnung\">gesperrt</span>") : QString()) +
             (mitGruppe ? QStringLiteral("</td><td class=\"klein\">") + htmlText(txtT(r, "GRUPPE")) : QString()) +
             QStringLiteral("</td><td align=\"right\">") +
             QString::number(zahl(r, "NWEGE")) + QStringLiteral("</td><td>") + stand + QStringLiteral("</td></tr>");
    }
    return t + QStringLiteral("</table>");
}

// --- area

void Seitenerzeuger::gebiet(Seite& s, int id)
{
    const auto rows = zeilen(QStringLiteral("select regionen.region, regionen.id as region_id, gebiete.gebiet, gebiete.name2, "
                                            "gebiete.notiz, gebiete.mid_rg, karten.datei "
                                            "from gebiete "
                                            "join regionen on regionen.id = gebiete.region_id "
                                            "left outer join karten on karten.mid = gebiete.mid_rg "
                                            "where gebiete.id = :ID"),
                             {{QStringLiteral("ID"), id}});
    if (rows.isEmpty()) {
        s.gefunden = false;
        return;
    }
    const QVariantMap& r = rows.first();
    auto& w = s.werte;
    s.bezug.satz(Satzart::Gebiet, id);
    s.bezug.satz(Satzart::Region, zahl(r, "REGION_ID"));
    s.bezug.art(Satzart::Seilschaft);
    s.bezug.art(Satzart::Katalog);
    w[QStringLiteral("Gebiet")] = htmlText(txtT(r, "GEBIET"));
    const QString karte = txtT(r, "DATEI");
    if (!karte.isEmpty()) {
        w[QStringLiteral("Img_Karte")] = QStringLiteral("<br><a href=\"Karte\"><img border=\"0\" src=\"../Karten/") +
                                         htmlText(karte) + QStringLiteral("\" width=\"200\" ></a>");
        w[QStringLiteral("Link_Karte")] = QStringLiteral("<a href=\"Karte\">Karte</a>");
    }
    // Beyond the classic placeholders: what a climber wants to see of an area.
    w[QStringLiteral("Region")] = htmlText(txtT(r, "REGION"));
    w[QStringLiteral("RegionLink")] = satzLink(zahl(r, "REGION_ID"), 3, txtT(r, "REGION"));
    w[QStringLiteral("Name2")] = htmlText(txtT(r, "NAME2"));
    w[QStringLiteral("Notiz")] = htmlZeilen(txtT(r, "NOTIZ"));
    const auto z = zeilen(QStringLiteral("select count(g.id) as n, "
                                         "sum(iif(coalesce(c.c_v, 0) + coalesce(c.c_n, 0) > 0, 1, 0)) as bestiegen, "
                                         "sum(iif(coalesce(c.c_v, 0) > 0, 1, 0)) as vorstiege "
                                         "from gipfel g left outer join count_gipfelbest c "
                                         "on c.gipfel_id = g.id and c.person_id = :PID "
                                         "where g.gebiet_id = :ID and g.typ = 1 and coalesce(g.status, 0) <> 3"),
                          {{QStringLiteral("ID"), id}, {QStringLiteral("PID"), Sitzung::personId}});
    if (!z.isEmpty() && zahl(z.first(), "N") > 0) {
        const QVariantMap& a = z.first();
        w[QStringLiteral("Statistik")] = QStringLiteral("%1 von %2 bestiegen, %3 davon im Vorstieg")
                                             .arg(zahl(a, "BESTIEGEN"))
                                             .arg(anzahlText(zahl(a, "N"), "Gipfel", "Gipfeln"))
                                             .arg(zahl(a, "VORSTIEGE"));
    }
    w[QStringLiteral("GipfelTabelle")] = gipfelTabelle(s, QStringLiteral("g.gebiet_id"), id, true);
}

// --- summit group

void Seitenerzeuger::gruppe(Seite& s, int id)
{
    const auto kopf = zeilen(QStringLiteral("select gg.gruppe, gg.notiz, gg.gebiet_id, a.gebiet, r.region, r.id as region_id "
                                            "from gipfelgruppen gg "
                                            "join gebiete a on a.id = gg.gebiet_id "
                                            "join regionen r on r.id = a.region_id where gg.id = :ID"),
                             {{QStringLiteral("ID"), id}});
    if (kopf.isEmpty()) {
        s.gefunden = false;
        return;
    }
    const QVariantMap& k = kopf.first();
    auto& w = s.werte;
    s.bezug.satz(Satzart::Gruppe, id);
    s.bezug.satz(Satzart::Gebiet, zahl(k, "GEBIET_ID"));
    s.bezug.satz(Satzart::Region, zahl(k, "REGION_ID"));
    s.bezug.art(Satzart::Seilschaft);
    s.bezug.art(Satzart::Begehung);
    w[QStringLiteral("Region")] = htmlText(txtT(k, "REGION"));
    w[QStringLiteral("Gebiet")] = htmlText(txtT(k, "GEBIET"));
    w[QStringLiteral("Gruppe")] = htmlText(txtT(k, "GRUPPE"));
    w[QStringLiteral("GebietLink")] = satzLink(zahl(k, "GEBIET_ID"), knoten::Gebiet, txtT(k, "GEBIET"));
    w[QStringLiteral("Notiz")] = htmlZeilen(txtT(k, "NOTIZ"));

    QString gipfel;
    for (const QVariantMap& r :
         zeilen(QStringLiteral("select id, gipfel from gipfel where gruppe_id = :ID order by posnr, gipfel"), {{QStringLiteral("ID"), id}})) {
        gipfel += satzLink(zahl(r, "ID"), knoten::Gipfel, txtT(r, "GIPFEL")) + QStringLiteral(" <br>");
        s.bezug.satz(Satzart::Gipfel, zahl(r, "ID"));
    }
    w[QStringLiteral("Gipfel")] = gipfel;
    w[QStringLiteral("GipfelTabelle")] = gipfelTabelle(s, QStringLiteral("g.gruppe_id"), id, false);

    QString daten;
    for (const QVariantMap& r :
         zeilen(QStringLiteral("select distinct b.datum from begehungen b "
                               "join seilschaft s on s.begehung_id = b.id "
                               "join wege w on w.id = b.weg_id "
                               "join gipfel g on g.id = w.gipfel_id "
                               "where g.gruppe_id = :ID and s.person_id = :PID and s.versuch = 'F' "
                               "and coalesce(b.du, 'F') <> 'T' and b.datum is not null order by b.datum"),
                {{QStringLiteral("ID"), id}, {QStringLiteral("PID"), Sitzung::personId}}))
        daten += tagLink(r.value(QStringLiteral("DATUM")).toDate()) + QStringLiteral(" <br>");
    w[QStringLiteral("Datum")] = daten;
}

// --- summit

void Seitenerzeuger::gipfel(Seite& s, int id)
{
    const wk::db::Parameter p{{QStringLiteral("ID"), id}, {QStringLiteral("PID"), Sitzung::personId}};
    const auto rows = zeilen(QStringLiteral("select g.id, g.gipfel, g.name2, g.b, g.typ, g.h, g.status, g.notiz, "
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
                             p);
    if (rows.isEmpty()) {
        s.gefunden = false;
        return;
    }
    const QVariantMap& r = rows.first();
    auto& w = s.werte;
    s.bezug.satz(Satzart::Gipfel, id);
    s.bezug.satz(Satzart::Gebiet, zahl(r, "GEBIET_ID"));
    s.bezug.satz(Satzart::Region, zahl(r, "REGION_ID"));
    s.bezug.satz(Satzart::Gruppe, zahl(r, "GRUPPE_ID"));
    s.bezug.art(Satzart::Seilschaft);
    s.bezug.art(Satzart::Person);

    const QString gif = txtT(r, "GIF");
    if (!gif.isEmpty()) w[QStringLiteral("SYMBOL")] = bild(gif, txt(r, "TYPNAME"));
    if (zahl(r, "TYP") == 2 && zahl(r, "H") > 0) w[QStringLiteral("H")] = QString::number(zahl(r, "H")) + QStringLiteral(" m");
    w[QStringLiteral("Gebiet")] = htmlText(txtT(r, "GEBIET"));
    w[QStringLiteral("Region")] = htmlText(txtT(r, "REGION"));
    if (!txtT(r, "GRUPPE").isEmpty()) w[QStringLiteral("Gruppe")] = QStringLiteral("- ") + htmlText(txtT(r, "GRUPPE"));
    QString name = txtT(r, "GIPFEL");
    if (ja(r, "B")) name = name.toUpper();
    w[QStringLiteral("Gipfel")] = htmlText(name);
    w[QStringLiteral("QG")] = htmlText(txtT(r, "QSYM"));
    const int alterWeg = zahl(r, "ALTER_WEG");
    if (alterWeg > 0) w[QStringLiteral("GipfelEB")] = htmlText(wk::db::fctErstbegehungText(alterWeg, true));
    // The status texts of this database are whole phrases ("gesperrt",
    // "zeitweise gesperrt"); they are shown as they are.
    if (zahl(r, "STATUS") > 0) w[QStringLiteral("GipfelStatus")] = htmlText(txtT(r, "STATUSTEXT"));
    w[QStringLiteral("GipfelNotiz")] = htmlZeilen(txtT(r, "NOTIZ"));
    const int nv = zahl(r, "C_V"), nn = zahl(r, "C_N");
    if (nv > 0) w[QStringLiteral("nV")] = QString::number(nv);

    QString besteigungen;
    for (const QVariantMap& b : zeilen(QStringLiteral("select b.id, b.datum, b.du, b.du_text, ba.art, bs.stil, "
                                                      "w.id as weg_id, w.weg, w.grad "
                                                      "from begehungen b "
                                                      "join wege w on w.id = b.weg_id "
                                                      "join seilschaft s on s.begehung_id = b.id "
                                                      "left outer join begart ba on ba.id = s.art "
                                                      "left outer join begstil bs on bs.id = s.stil "
                                                      "where w.gipfel_id = :ID and s.person_id = :PID and s.versuch = 'F' "
                                                      "order by b.datum, b.posnr"),
                                       p)) {
        s.bezug.satz(Satzart::Begehung, zahl(b, "ID"));
        const QString stil = txtT(b, "STIL");
        besteigungen += begehungDatumHtml(b.value(QStringLiteral("DATUM")), txt(b, "DU"), txt(b, "DU_TEXT")) +
                        QLatin1Char(' ') + htmlText(txtT(b, "ART")) + QLatin1Char(' ') +
                        (stil.isEmpty() ? QString() : QLatin1Char('(') + htmlText(stil) + QStringLiteral(") ")) +
                        satzLink(zahl(b, "WEG_ID"), knoten::Weg, mitGrad(txt(b, "WEG"), txt(b, "GRAD"))) +
                        QStringLiteral("<font size=\"1\"><br>") + htmlText(wk::db::fctSeilschaftText(zahl(b, "ID"), false)) +
                        QStringLiteral("<br></font>");
    }
    w[QStringLiteral("Besteigungen")] = besteigungen;

    // Beyond the classic placeholders.
    w[QStringLiteral("Typ")] = htmlText(txtT(r, "TYPNAME"));
    w[QStringLiteral("Name2")] = htmlText(txtT(r, "NAME2"));
    w[QStringLiteral("QGText")] = htmlText(txtT(r, "G_TEXT"));
    w[QStringLiteral("GebietLink")] = satzLink(zahl(r, "GEBIET_ID"), knoten::Gebiet, txtT(r, "GEBIET"));
    w[QStringLiteral("RegionLink")] = satzLink(zahl(r, "REGION_ID"), 3, txtT(r, "REGION"));
    w[QStringLiteral("Fakten")] = faktenTabelle({
        {QStringLiteral("Art"), w.value(QStringLiteral("Typ"))},
        {QStringLiteral("Höhe"), w.value(QStringLiteral("H"))},
        {QStringLiteral("Auch genannt"), w.value(QStringLiteral("Name2"))},
        {QStringLiteral("Bewertung"), w.value(QStringLiteral("QGText"))},
        {QStringLiteral("Erstbesteigung"), w.value(QStringLiteral("GipfelEB"))},
        {QStringLiteral("Sperrung"), w.value(QStringLiteral("GipfelStatus")).isEmpty()
                                         ? QString()
                                         : QStringLiteral("<span class=\"warnung\">") + w.value(QStringLiteral("GipfelStatus")) +
                                               QStringLiteral("</span>")},
        {QStringLiteral("Notiz"), w.value(QStringLiteral("GipfelNotiz"))},
    });
    if (nv + nn > 0)
        w[QStringLiteral("Stand")] = QStringLiteral("%1 oben, %2 davon im Vorstieg")
                                         .arg(nv + nn == 1 ? QStringLiteral("Einmal") : QString::number(nv + nn) + QStringLiteral("-mal"))
                                         .arg(nv);
    else
        w[QStringLiteral("Stand")] = QStringLiteral("Noch nicht bestiegen");

    QString wege;
    int zeile = 0;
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
        const QString qsym = txtT(x, "QSYM");
        const QString klasse = v > 0 ? QStringLiteral("vorstieg") : n > 0 ? QStringLiteral("nachstieg") : QString();
        wege += QStringLiteral("<tr class=\"%1\"><td>").arg(zeile++ % 2 ? QStringLiteral("z2") : QStringLiteral("z1")) +
                (zahl(x, "VAR_ZU") > 0 ? QStringLiteral("&nbsp;&nbsp;&nbsp;") : QString()) +
                satzLink(wid, knoten::Weg, txtT(x, "WEG")) +
                (qsym.isEmpty() ? QString() : QStringLiteral(" <span class=\"sterne\">") + htmlText(qsym) + QStringLiteral("</span>")) +
                (zahl(x, "STATUS") > 0 ? QStringLiteral(" <span class=\"warnung\">gesperrt</span>") : QString()) +
                QStringLiteral("</td><td class=\"grad\">") + htmlText(txtT(x, "GRAD")) + QStringLiteral("</td><td>") +
                (klasse.isEmpty() ? QString()
                                  : QStringLiteral("<span class=\"%1\">").arg(klasse) + begehungsZahlen(n, v) + QStringLiteral("</span>")) +
                QStringLiteral("</td></tr>");
    }
    if (!wege.isEmpty())
        w[QStringLiteral("WegeTabelle")] = QStringLiteral("<table class=\"liste\" width=\"100%\" cellspacing=\"0\" cellpadding=\"3\">"
                                                          "<tr><th align=\"left\">Weg</th><th align=\"left\">Grad</th>"
                                                          "<th align=\"left\">Meine Begehungen</th></tr>") +
                                           wege + QStringLiteral("</table>");
}

// --- route

QString Seitenerzeuger::kommentare(Seite& s, int wegId)
{
    const auto rows = zeilen(QStringLiteral("select k.id, k.kommentar, k.zeitstempel, qu.akz, q.tt_text, q.q as qsym, au.nic "
                                            "from kommentare k "
                                            "left outer join quellen qu on qu.id = k.quelle "
                                            "left outer join q on q.id = k.qk "
                                            "left outer join autoren au on au.id = k.autor "
                                            "where k.ziel_typ = 7 and k.ziel_id = :ID order by k.zeitstempel, k.id"),
                             {{QStringLiteral("ID"), wegId}});
    if (rows.isEmpty()) return {};
    const QString block = vorlageText(vorlage::KommentarBlock);
    QString t = QStringLiteral("<hr>");
    for (const QVariantMap& r : rows) {
        s.bezug.satz(Satzart::Kommentar, zahl(r, "ID"));
        t += vorlageFuellen(block, QHash<QString, QString>{
                                       {QStringLiteral("QText"), htmlText(txtT(r, "TT_TEXT"))},
                                       {QStringLiteral("Nic"), htmlText(txtT(r, "NIC"))},
                                       {QStringLiteral("Zeitstempel"), zeitstempelText(r.value(QStringLiteral("ZEITSTEMPEL")))},
                                       {QStringLiteral("Text"), htmlZeilen(txtT(r, "KOMMENTAR"))},
                                       {QStringLiteral("Quelle"), htmlText(txtT(r, "AKZ"))},
                                       {QStringLiteral("Q"), htmlText(txtT(r, "QSYM"))},
                                   });
    }
    return t;
}

void Seitenerzeuger::weg(Seite& s, int id)
{
    const wk::db::Parameter p{{QStringLiteral("ID"), id}, {QStringLiteral("PID"), Sitzung::personId}};
    const auto rows = zeilen(QStringLiteral("select w.id, w.weg, w.name2, w.grad, w.x, w.tipp, w.crux, w.notiz, w.beschreibung, "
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
                                            "where w.id = :ID"),
                             {{QStringLiteral("ID"), id}});
    if (rows.isEmpty()) {
        s.gefunden = false;
        return;
    }
    const QVariantMap& r = rows.first();
    auto& w = s.werte;
    s.bezug.satz(Satzart::Weg, id);
    s.bezug.satz(Satzart::Gipfel, zahl(r, "GIPFEL_ID"));
    s.bezug.satz(Satzart::Gebiet, zahl(r, "GEBIET_ID"));
    s.bezug.satz(Satzart::Region, zahl(r, "REGION_ID"));
    s.bezug.satz(Satzart::Weg, zahl(r, "VAR_ZU"));
    s.bezug.art(Satzart::Seilschaft);
    s.bezug.art(Satzart::Person);
    s.bezug.art(Satzart::Kommentar);
    s.bezug.art(Satzart::Eigenschaft);

    w[QStringLiteral("Bewertung")] = htmlText(txtT(r, "GRAD"));
    w[QStringLiteral("Weg")] = htmlText(txtT(r, "WEG"));
    w[QStringLiteral("Gebiet")] = satzLink(zahl(r, "GEBIET_ID"), knoten::Gebiet, txtT(r, "GEBIET"));
    w[QStringLiteral("Region")] = satzLink(zahl(r, "REGION_ID"), 3, txtT(r, "REGION"));
    w[QStringLiteral("Gipfel")] = satzLink(zahl(r, "GIPFEL_ID"), knoten::Gipfel, txtT(r, "GIPFEL"));
    if (!txtT(r, "GRUPPE").isEmpty()) w[QStringLiteral("Gruppe")] = QStringLiteral("- ") + htmlText(txtT(r, "GRUPPE"));
    if (ja(r, "X"))
        w[QStringLiteral("Link_Markieren")] = QStringLiteral("<a href=\"unmarkieren\">Markierung aufheben</a>");
    else
        w[QStringLiteral("Link_Markieren")] = QStringLiteral("<a href=\"markieren\">markieren</a>");
    w[QStringLiteral("Tipp")] = htmlZeilen(txtT(r, "TIPP"));
    if (!txtT(r, "CRUX").isEmpty()) w[QStringLiteral("Crux")] = QStringLiteral("<br>Schlüsselstelle: ") + htmlZeilen(txtT(r, "CRUX"));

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
    w[QStringLiteral("SymboleS")] = symbole(QStringLiteral("select s.siart as name, s.gif from vs join s on s.id = vs.s "
                                                           "where vs.weg_id = :ID order by vs.posnr, s.id"),
                                            zahl(r, "NR"));
    w[QStringLiteral("Kommentare")] = kommentare(s, id);

    QString begehungen;
    int nBeg = 0, nVor = 0;
    for (const QVariantMap& b : zeilen(QStringLiteral("select b.id, b.datum, b.du, b.du_text, ba.art, bs.stil, s.v "
                                                      "from begehungen b "
                                                      "join seilschaft s on s.begehung_id = b.id "
                                                      "left outer join begart ba on ba.id = s.art "
                                                      "left outer join begstil bs on bs.id = s.stil "
                                                      "where b.weg_id = :ID and s.person_id = :PID and s.versuch = 'F' "
                                                      "order by b.datum, b.posnr"),
                                       p)) {
        s.bezug.satz(Satzart::Begehung, zahl(b, "ID"));
        ++nBeg;
        if (ja(b, "V")) ++nVor;
        const QString stil = txtT(b, "STIL");
        begehungen += begehungDatumHtml(b.value(QStringLiteral("DATUM")), txt(b, "DU"), txt(b, "DU_TEXT")) + QLatin1Char(' ') +
                      htmlText(txtT(b, "ART")) + QLatin1Char(' ') + (stil.isEmpty() ? QString() : htmlText(stil) + QLatin1Char(' ')) +
                      QStringLiteral(" <font size=\"1\"> ") + htmlText(wk::db::fctSeilschaftText(zahl(b, "ID"), false)) +
                      QStringLiteral("<br></font>");
    }
    if (nBeg > 0) begehungen.prepend(QStringLiteral("<hr>"));
    w[QStringLiteral("Begehungen")] = begehungen;

    // Beyond the classic placeholders.
    w[QStringLiteral("Name2")] = htmlText(txtT(r, "NAME2"));
    w[QStringLiteral("Typ")] = htmlText(txtT(r, "WEGTYP"));
    w[QStringLiteral("QW")] = htmlText(txtT(r, "QSYM"));
    w[QStringLiteral("QWText")] = txtT(r, "QSYM").isEmpty() ? QString() : htmlText(txtT(r, "W_HINT"));
    if (!txtT(r, "SI_AKZ").isEmpty()) w[QStringLiteral("Sicherungsqualitaet")] = htmlText(txtT(r, "SI_TEXT"));
    if (zahl(r, "STATUS") > 0) w[QStringLiteral("Status")] = htmlText(txtT(r, "STATUSTEXT"));
    QString eb = wk::db::fctErstbegehungText(id, false);
    if (eb.trimmed().isEmpty()) eb = txtT(r, "EB_TEXT");
    w[QStringLiteral("Erstbegehung")] = htmlText(eb.trimmed());
    w[QStringLiteral("Beschreibung")] = htmlZeilen(txtT(r, "BESCHREIBUNG"));
    w[QStringLiteral("Notiz")] = htmlZeilen(txtT(r, "NOTIZ"));
    w[QStringLiteral("CruxText")] = htmlZeilen(txtT(r, "CRUX"));
    if (zahl(r, "VAR_ZU") > 0) w[QStringLiteral("Variante")] = QStringLiteral("Variante zu ") + satzLink(zahl(r, "VAR_ZU"), knoten::Weg, txtT(r, "VAR_WEG"));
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
        {QStringLiteral("Sperrung"), w.value(QStringLiteral("Status")).isEmpty()
                                         ? QString()
                                         : QStringLiteral("<span class=\"warnung\">") + w.value(QStringLiteral("Status")) +
                                               QStringLiteral("</span>")},
    };
    using wk::wege::Eigenschaft;
    const std::pair<Eigenschaft, const char*> arten[] = {
        {Eigenschaft::Charakter, "Charakter"}, {Eigenschaft::Neigung, "Neigung"}, {Eigenschaft::Anforderung, "Anforderung"},
        {Eigenschaft::Sicherung, "Sicherung"}, {Eigenschaft::Lage, "Lage"},        {Eigenschaft::Eignung, "Eignung"},
        {Eigenschaft::Info, "Info"}};
    for (const auto& [art, titel] : arten) {
        QString text = wk::wege::fctEigenschaftText(art, id).trimmed();
        if (text == QLatin1String("-")) text.clear();
        if (art == Eigenschaft::Sicherung && w.contains(QStringLiteral("Sicherungsqualitaet")))
            text = text.isEmpty() ? w.value(QStringLiteral("Sicherungsqualitaet"))
                                  : htmlText(text) + QStringLiteral(" <span class=\"klein\">(") + w.value(QStringLiteral("Sicherungsqualitaet")) +
                                        QStringLiteral(")</span>");
        else
            text = htmlText(text);
        fakten.append({QString::fromUtf8(titel), text});
    }
    w[QStringLiteral("Fakten")] = faktenTabelle(fakten);
    w[QStringLiteral("Hinweise")] = textBloecke({{QStringLiteral("Beschreibung"), w.value(QStringLiteral("Beschreibung"))},
                                                 {QStringLiteral("Schlüsselstelle"), w.value(QStringLiteral("CruxText"))},
                                                 {QStringLiteral("Tipp"), w.value(QStringLiteral("Tipp"))},
                                                 {QStringLiteral("Notiz"), w.value(QStringLiteral("Notiz"))}});
}

// --- tag type

void Seitenerzeuger::markierung(Seite& s, int id)
{
    const auto rows = zeilen(QStringLiteral("select * from tags where id = :ID"), {{QStringLiteral("ID"), id}});
    if (rows.isEmpty()) {
        s.gefunden = false;
        return;
    }
    const QVariantMap& r = rows.first();
    s.bezug.satz(Satzart::Tagtyp, id);
    s.bezug.art(Satzart::Markierung);
    auto& w = s.werte;
    w[QStringLiteral("Titel")] = htmlText(txtT(r, "TITEL"));
    w[QStringLiteral("Info")] = htmlZeilen(txtT(r, "INFO"));
    w[QStringLiteral("Notiz")] = htmlZeilen(txtT(r, "NOTIZ"));
    const qint64 n = dm1().fctSQLZahl(QStringLiteral("select count(id) as n from vtag where tag_id = :ID and nutzer_id = :NID"),
                                      {{QStringLiteral("ID"), id}, {QStringLiteral("NID"), Sitzung::nutzerId}});
    w[QStringLiteral("Count")] = QStringLiteral("Anzahl der gesetzten Markierungen: ") + QString::number(n);
}

// --- calendar month and day

void Seitenerzeuger::monat(Seite& s, const QDate& datum)
{
    if (!datum.isValid()) {
        s.gefunden = false;
        return;
    }
    const QDate von(datum.year(), datum.month(), 1);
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
        const bool neuerTag = !tageGezaehlt.contains(d);
        tageGezaehlt.insert(d);
        nBeg += zahl(r, "N");
        nVor += zahl(r, "NV");
        tabelle += QStringLiteral("<tr class=\"%1\"><td>").arg(zeile++ % 2 ? QStringLiteral("z2") : QStringLiteral("z1")) +
                   (neuerTag ? tagLink(d, datumLangText(d, false)) : QString()) + QStringLiteral("</td><td>") +
                   htmlText(txtT(r, "GEBIET")) + QStringLiteral("</td><td align=\"right\">") + QString::number(zahl(r, "N")) +
                   QStringLiteral("</td><td align=\"right\">") + (zahl(r, "NV") > 0 ? QString::number(zahl(r, "NV")) : QString()) +
                   QStringLiteral("</td></tr>");
    }
    w[QStringLiteral("Tage")] = tage;
    if (!tabelle.isEmpty()) {
        w[QStringLiteral("TageTabelle")] = QStringLiteral("<table class=\"liste\" width=\"100%\" cellspacing=\"0\" cellpadding=\"3\">"
                                                          "<tr><th align=\"left\">Tag</th><th align=\"left\">Gebiet</th>"
                                                          "<th align=\"right\">Wege</th><th align=\"right\">Vorstiege</th></tr>") +
                                           tabelle + QStringLiteral("</table>");
        w[QStringLiteral("Zusammenfassung")] = anzahlText(tageGezaehlt.size(), "Klettertag", "Klettertage") + QStringLiteral(", ") +
                                               anzahlText(nBeg, "Begehung", "Begehungen") + QStringLiteral(", ") +
                                               anzahlText(nVor, "Vorstieg", "Vorstiege");
    } else {
        w[QStringLiteral("Zusammenfassung")] = QStringLiteral("Kein Klettertag mit bekanntem Datum");
    }
}

void Seitenerzeuger::tag(Seite& s, const QDate& datum)
{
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
    if (!notiz.isEmpty()) {
        w[QStringLiteral("Tagestitel")] = htmlText(txtT(notiz.first(), "TITEL"));
        w[QStringLiteral("Tagesnotiz")] = htmlZeilen(txtT(notiz.first(), "NOTIZ"));
    }
    w[QStringLiteral("Datum")] = htmlText(datumLangText(datum));
    QString begehungen;
    int n = 0, nv = 0;
    QStringList gebiete;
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
        s.bezug.satz(Satzart::Begehung, zahl(b, "ID"));
        s.bezug.satz(Satzart::Weg, zahl(b, "WEG_ID"));
        s.bezug.satz(Satzart::Gipfel, zahl(b, "GIPFEL_ID"));
        ++n;
        if (ja(b, "V")) ++nv;
        if (!gebiete.contains(txtT(b, "GEBIET"))) gebiete << txtT(b, "GEBIET");
        begehungen += htmlText(txtT(b, "ART")) + QLatin1Char(' ') + htmlText(txtT(b, "STIL")) + QStringLiteral(" <b>") +
                      satzLink(zahl(b, "GIPFEL_ID"), knoten::Gipfel, txtT(b, "GIPFEL")) + QStringLiteral("</b> ") +
                      satzLink(zahl(b, "WEG_ID"), knoten::Weg, mitGrad(txt(b, "WEG"), txt(b, "GRAD"))) +
                      QStringLiteral("<br><font size=\"1\">") + htmlText(wk::db::fctSeilschaftText(zahl(b, "ID"), false)) +
                      QStringLiteral("<br></font><br>");
    }
    w[QStringLiteral("Begehungen")] = begehungen;
    // Beyond the classic placeholders.
    w[QStringLiteral("Gebiete")] = htmlText(gebiete.join(QStringLiteral(", ")));
    w[QStringLiteral("Zusammenfassung")] = n == 0 ? QStringLiteral("Keine Begehung an diesem Tag")
                                                  : anzahlText(n, "Begehung", "Begehungen") + QStringLiteral(", ") +
                                                        (nv == 0 ? QStringLiteral("kein Vorstieg") : anzahlText(nv, "Vorstieg", "Vorstiege"));
    if (!notiz.isEmpty())
        w[QStringLiteral("TagesnotizBlock")] =
            QStringLiteral("<table class=\"notiz\" width=\"100%\" cellspacing=\"0\" cellpadding=\"8\"><tr><td>") +
            (w.value(QStringLiteral("Tagestitel")).isEmpty() ? QString()
                                                             : QStringLiteral("<b>") + w.value(QStringLiteral("Tagestitel")) + QStringLiteral("</b><br>")) +
            w.value(QStringLiteral("Tagesnotiz")) + QStringLiteral("</td></tr></table>");
    w[QStringLiteral("MonatLink")] = htmlText(wk::monatsname(datum.month()) + QLatin1Char(' ') + QString::number(datum.year()));
}

} // namespace wk::views

/*
 * Builds the tables for the page window's lists: latest route comments and new routes, counted
 * ascents, comment authors, bookmarks, the two spelling dictionaries and the data-update log. Each
 * Listenerzeuger method runs its queries through dm1(), appends striped rows to an HTML table and
 * returns a Liste with title, mode, template file, placeholder and row count. The caller then
 * passes that Liste to erzeugen, which reads the template from the html folder given to the
 * constructor and fills it. Row counts come from Liste::zeilen, which each data row increments
 * while its stripe is chosen.
 */
#include "views/Listen.h"

#include "config/Einstellungen.h"
#include "config/Fortschritt.h"
#include "db/DM1.h"
#include "db/lookup/Suche.h"
#include "views/HtmlText.h"
#include "views/Seiten.h"
#include "views/Vorlage.h"

#include <QDir>
#include <QFile>

namespace wk::views {

using wk::db::dm1;
using wk::db::Sitzung;

namespace {

// Trimmed text of a column; the row keys are the upper-case column names, as every call below uses
// them.
QString txtT(const QVariantMap& r, const char* feld) { return r.value(QLatin1String(feld)).toString().trimmed(); }
// A missing or null column gives 0, because QVariant::toInt returns 0 for it.
int zahl(const QVariantMap& r, const char* feld) { return r.value(QLatin1String(feld)).toInt(); }

const QString TabelleAnfang = QStringLiteral("<table class=\"xxs\" border=\"0\" >");
const QString TabelleEnde = QStringLiteral("</table>");

// The attribute text goes into the tag as it is; callers pass fixed literals such as
// "align=\"right\"".
QString zelle(const QString& html, const char* attribute = nullptr)
{
    return (attribute ? QStringLiteral("<td %1>").arg(QLatin1String(attribute)) : QStringLiteral("<td>")) + html +
           QStringLiteral("</td>");
}

// Builds one header row with a left-aligned th per caption; an empty caption gives an empty header
// cell above a command column.
QString kopf(const QStringList& spalten)
{
    QString t = QStringLiteral("<tr>");
    for (const QString& s : spalten) t += QStringLiteral("<th align=\"left\">") + s + QStringLiteral("</th>");
    return t + QStringLiteral("</tr>");
}

// Stripes by the running row index: even gives "z1", odd gives "z2", so the first data row (index
// 0) is "z1".
QString zeileAuf(int i) { return QStringLiteral("<tr class=\"%1\">").arg(i % 2 ? QStringLiteral("z2") : QStringLiteral("z1")); }

// Date and time on one line.
QString zeitstempel(const QVariant& v)
{
    // A null or unparsable value gives an invalid QDateTime and so an empty cell instead of a
    // bogus date.
    const QDateTime t = v.toDateTime();
    return t.isValid() ? t.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) : QString();
}

// Latest route comments: source, author, time, summit, route and grade, quality.
Liste kommentarListe(int anzahl, const QString& titel, const QString& vorlage, const QString& platzhalter, const QString& modus)
{
    // The list starts with no content and zero rows; zeilen counts only the data rows below.
    Liste l{titel, modus, vorlage, platzhalter, {}, 0};
    // "first %1" limits the rows in the database. qMax keeps the limit at 1 or more, so 0 or a
    // negative count still yields one comment. Comments without a time sort last, and the key
    // breaks ties, newest first.
    const auto rows = dm1().fctSQLZeilen(
        QStringLiteral("select first %1 k.id, k.zeitstempel, k.kommentar, qu.akz, au.nic, q.tt_text, "
                       "w.id as weg_id, w.weg, w.grad, g.gipfel "
                       "from kommentare k "
                       "join wege w on w.id = k.ziel_id "
                       "join gipfel g on g.id = w.gipfel_id "
                       "left outer join quellen qu on qu.id = k.quelle "
                       "left outer join autoren au on au.id = k.autor "
                       "left outer join q on q.id = k.qk "
                       "where k.ziel_typ = 7 order by k.zeitstempel desc nulls last, k.id desc")
            .arg(qMax(1, anzahl)));
    QString t = TabelleAnfang + kopf({QStringLiteral("Quelle"), QStringLiteral("Autor"), QStringLiteral("Zeit"),
                                      QStringLiteral("Gipfel"), QStringLiteral("Weg"), QStringLiteral("Bewertung")});
    for (const QVariantMap& r : rows) {
        // zeileAuf takes the index before the increment. The route cell links as "id@7", the same
        // "key@type" form the page window uses for records.
        t += zeileAuf(l.zeilen++) + zelle(htmlText(txtT(r, "AKZ"))) + zelle(htmlText(txtT(r, "NIC"))) +
             zelle(zeitstempel(r.value(QStringLiteral("ZEITSTEMPEL"))), "class=\"zeit\"") + zelle(htmlText(txtT(r, "GIPFEL"))) +
             zelle(QStringLiteral("<a href=\"%1@7\">").arg(zahl(r, "WEG_ID")) + htmlText(txtT(r, "WEG")) + QStringLiteral("</a> ") +
                   htmlText(txtT(r, "GRAD"))) +
             zelle(htmlText(txtT(r, "TT_TEXT"))) + QStringLiteral("</tr>");
        // A comment's text gets a row of its own below its data row, and only when it is not
        // blank.
        const QString text = txtT(r, "KOMMENTAR");
        // After the increment, zeilen is odd exactly when the data row used "z1", so the test is
        // inverted to give the text row the same stripe. Example: the first comment uses index 0
        // ("z1"), zeilen becomes 1 (odd), and the text row is "z1" too. Text rows do not count in
        // zeilen.
        if (!text.isEmpty())
            t += QStringLiteral("<tr class=\"%1\"><td></td><td colspan=\"5\" class=\"ktext\">")
                     .arg(l.zeilen % 2 ? QStringLiteral("z1") : QStringLiteral("z2")) +
                 htmlZeilen(text) + QStringLiteral("</td></tr>");
    }
    l.inhalt = t + TabelleEnde;
    return l;
}

} // namespace

// Returns the number of comments the latest-comments list shows, read from the setting, which is
// written as 25 when empty.
int letzteKommentareAnzahl()
{
    using wk::einstellung::LetzteKommentareAnzahl;
    if (LetzteKommentareAnzahl.leer()) LetzteKommentareAnzahl.setzen(25);
    const qint64 n = LetzteKommentareAnzahl.lesen();
    // Zero or negative stored values fall back to 25, and large ones are capped. Example: 50000
    // gives 10000.
    return n > 0 ? int(qMin<qint64>(n, 10000)) : 25;
}

Liste Listenerzeuger::letzteKommentare(int anzahl)
{
    // An explicit count above 0 wins; otherwise the setting decides.
    return kommentarListe(anzahl > 0 ? anzahl : letzteKommentareAnzahl(), QStringLiteral("Neue Kommentare"),
                          QStringLiteral("liste_neuekommentare.htm"), QStringLiteral("Liste"), modus::Liste);
}

Liste Listenerzeuger::letzteWege()
{
    // Reuses the comment list with a fixed 20 rows but its own template and placeholder. The empty
    // mode leaves the window in the mode it has.
    return kommentarListe(20, QStringLiteral("Neue Wege"), QStringLiteral("liste_neuewege.htm"), QStringLiteral("ListeWege"), {});
}

Liste Listenerzeuger::gezaehlteBegehungen()
{
    // Each ascent count becomes a group header row, followed by the user's ascents with that
    // count.
    Liste l{QStringLiteral("Gezählte Begehungen"), modus::Liste, QStringLiteral("liste_gezbeg.htm"), QStringLiteral("ListeGezBeg"),
            {}, 0};
    // Held until the function returns, on the normal path as well as after a cancel.
    wk::FortschrittSchliesser zu;
    wk::fortschritt().zeigenBalken(QStringLiteral("Auswertung gezählter Begehungen ..."));
    wk::fortschritt().abbruchKnopf(true);
    const wk::db::Parameter pid{{QStringLiteral("PID"), Sitzung::personId}};
    // Runs once per user; each row gives a count value GEZ and N, which is shown as "n-mal" in the
    // header.
    const auto zaehlungen = dm1().fctSQLZeilen(QStringLiteral("select gez, n from gez_begehungen(:PID)"), pid);
    // The bar advances once per count group, not once per ascent row.
    wk::fortschritt().setzeMaximum(int(zaehlungen.size()));
    QString t = TabelleAnfang;
    int i = 0;
    for (const QVariantMap& z : zaehlungen) {
        const int gez = zahl(z, "GEZ");
        const int n = zahl(z, "N");
        // Header rows do not count in l.zeilen. GEZ 1 is marked as the first ascent, and "n-mal"
        // appears only when N is above 1.
        t += QStringLiteral("<tr><th colspan=\"5\" align=\"left\" class=\"gruppe\">") + QString::number(gez) +
             QStringLiteral(". Begehung") + (gez == 1 ? QStringLiteral(" (Erstbegehung)") : QString()) +
             (n > 1 ? QStringLiteral(" &ndash; %1-mal").arg(n) : QString()) + QStringLiteral("</th></tr>");
        // Runs one query per count group: the user's non-attempt ascents with that GEZ, in date
        // order.
        for (const QVariantMap& r : dm1().fctSQLZeilen(QStringLiteral("select b.datum, b.du, b.du_text, g.gipfel, w.id as weg_id, "
                                                                      "w.weg, w.grad, ba.art "
                                                                      "from seilschaft s "
                                                                      "join begehungen b on b.id = s.begehung_id "
                                                                      "join wege w on w.id = b.weg_id "
                                                                      "join gipfel g on g.id = w.gipfel_id "
                                                                      "left outer join begart ba on ba.id = s.art "
                                                                      "where s.person_id = :PID and s.versuch = 'F' and b.gez = :GEZ "
                                                                      "order by b.datum, b.posnr"),
                                                       {{QStringLiteral("PID"), Sitzung::personId}, {QStringLiteral("GEZ"), gez}})) {
            const QDate d = r.value(QStringLiteral("DATUM")).toDate();
            // When DU is "T", the date is uncertain and is shown through erstbegehungDatumText
            // rather than as a plain date.
            const QString datum = txtT(r, "DU") == QLatin1String("T")
                                      ? wk::db::erstbegehungDatumText(d, QStringLiteral("T"), txtT(r, "DU_TEXT"))
                                      : wk::db::datumText(d);
            t += zeileAuf(l.zeilen++) + zelle(QString::number(gez), "align=\"right\"") + zelle(htmlText(datum), "class=\"zeit\"") +
                 zelle(htmlText(txtT(r, "GIPFEL"))) +
                 zelle(QStringLiteral("<a href=\"%1@7\">").arg(zahl(r, "WEG_ID")) + htmlText(txtT(r, "WEG")) +
                       QStringLiteral("</a> ") + htmlText(txtT(r, "GRAD"))) +
                 zelle(htmlText(txtT(r, "ART"))) + QStringLiteral("</tr>");
        }
        // Processing events lets the cancel button be pressed. A cancel leaves the list with the
        // groups read so far, still closed with TabelleEnde.
        wk::fortschritt().setzePosition(++i);
        wk::ereignisseVerarbeiten();
        if (wk::abbruchAngefordert()) break;
    }
    l.inhalt = t + TabelleEnde;
    return l;
}

Liste Listenerzeuger::autoren()
{
    Liste l{QStringLiteral("Autoren von Kommentaren"), modus::Autoren, QStringLiteral("autoren.htm"), QStringLiteral("ListeAutoren"),
            {}, 0};
    // The outer join keeps authors without comments; count(k.id) gives them 0. Authors are ordered
    // by comment count, descending, then by nickname.
    const auto rows = dm1().fctSQLZeilen(QStringLiteral("select au.id, au.nic, qu.akz, count(k.id) as n "
                                                        "from autoren au "
                                                        "left outer join quellen qu on qu.id = au.quelle "
                                                        "left outer join kommentare k on k.autor = au.id "
                                                        "group by au.id, au.nic, qu.akz "
                                                        "order by 4 desc, 2"));
    QString t = TabelleAnfang + kopf({QStringLiteral("Autor"), QStringLiteral("Quelle"), QStringLiteral("Kommentare"), QString()});
    for (const QVariantMap& r : rows) {
        const int n = zahl(r, "N");
        // The delete link with the author's key appears only for authors that have comments.
        t += zeileAuf(l.zeilen++) + zelle(htmlText(txtT(r, "NIC"))) + zelle(htmlText(txtT(r, "AKZ"))) +
             zelle(QString::number(n), "align=\"right\"") +
             zelle(n > 0 ? QStringLiteral("<a href=\"DELETE@%1\"><img src=\"images/kreuz_rot.gif\" alt=\"löschen\" border=\"0\"></a>")
                               .arg(zahl(r, "ID"))
                         : QString()) +
             QStringLiteral("</tr>");
    }
    l.inhalt = t + TabelleEnde;
    return l;
}

Liste Listenerzeuger::lesezeichen(LesezeichenOrdnung ordnung)
{
    Liste l{QStringLiteral("Lesezeichen"), modus::Lesezeichen, QStringLiteral("lesezeichen.htm"), QStringLiteral("Lesezeichen"), {}, 0};
    // The ORDER BY text is one of these two literals, chosen by the enum value.
    const QString ordnen = ordnung == LesezeichenOrdnung::Titel ? QStringLiteral("Titel") : QStringLiteral("Zeitstempel DESC");
    const auto rows = dm1().fctSQLZeilen(QStringLiteral("select * from lesezeichen where nid=:NID  ORDER BY ") + ordnen,
                                         {{QStringLiteral("NID"), Sitzung::nutzerId}});
    QString t = TabelleAnfang;
    const QDir html(ordner_);
    for (const QVariantMap& r : rows) {
        // The tree's picture of the record when the folder has it, else a plain mark.
        QString bild = QStringLiteral("images/imagelist2/%1.gif").arg(zahl(r, "ICON"));
        // The file is looked up relative to the html folder, the same folder the page's relative
        // src resolves against.
        if (r.value(QStringLiteral("ICON")).isNull() || !QFile::exists(html.filePath(bild))) bild = QStringLiteral("images/lesezeichen.gif");
        QString titel = txtT(r, "TITEL");
        if (titel.isEmpty()) titel = QStringLiteral("(ohne Titel)");
        // The bookmark links to its target as "ZIEL_ID@ZIEL_TYP"; the delete link carries the
        // bookmark's own key with "DO_DELETE@".
        t += zeileAuf(l.zeilen++) + QStringLiteral("<td> <img src=\"") + bild + QStringLiteral("\" border = \"0\" >") +
             QStringLiteral(" <a href=\"%1@%2\">").arg(zahl(r, "ZIEL_ID")).arg(zahl(r, "ZIEL_TYP")) + htmlText(titel) +
             QStringLiteral("</a></td><td>") +
             QStringLiteral("<a href=\"DO_DELETE@%1\"><img src=\"images/kreuz_rot.gif\" alt=\"löschen\" border=\"0\"></a> ")
                 .arg(zahl(r, "ID")) +
             QStringLiteral("</td></tr>");
    }
    l.inhalt = t + TabelleEnde;
    return l;
}

Liste Listenerzeuger::woerterbuch(bool wege, bool bearbeiten, bool ausfuehren)
{
    // Both dictionaries use the same template and placeholder; only the title and mode depend on
    // wege.
    Liste l{wege ? QStringLiteral("Wörterbuch Wege") : QStringLiteral("Wörterbuch Gipfel"), wege ? modus::SpellWege : modus::SpellGipfel,
            QStringLiteral("spellwege.htm"), QStringLiteral("SpellWege"), {}, 0};
    // Counted with case, as "Spelling" matches the names it renames.
    const QString sql =
        wege ? QStringLiteral("select upper(spell_wegnamen.alt) as sortierung, spell_wegnamen.alt, spell_wegnamen.neu, "
                              "spell_wegnamen.id, count(wege.id) as n from spell_wegnamen "
                              "left outer join wege on wege.weg collate iso8859_1 = spell_wegnamen.alt collate iso8859_1 "
                              "group by upper(spell_wegnamen.alt), spell_wegnamen.alt, spell_wegnamen.neu, spell_wegnamen.id "
                              "order by 5 desc,1")
             : QStringLiteral("select upper(spell_gipfelnamen.alt) as sortierung, spell_gipfelnamen.alt, spell_gipfelnamen.neu, "
                              "spell_gipfelnamen.id, count(gipfel.id) as n from spell_gipfelnamen "
                              "left outer join gipfel on gipfel.gipfel collate iso8859_1 = spell_gipfelnamen.alt collate iso8859_1 "
                              "group by upper(spell_gipfelnamen.alt), spell_gipfelnamen.alt, spell_gipfelnamen.neu, spell_gipfelnamen.id "
                              "order by 5 desc,1");
    // The five columns are: old spelling, arrow, new spelling, count of matches, and commands.
    QString t = TabelleAnfang + kopf({QStringLiteral("Schreibweise"), QString(), QStringLiteral("wird zu"),
                                      wege ? QStringLiteral("Wege") : QStringLiteral("Gipfel"), QString()});
    for (const QVariantMap& r : dm1().fctSQLZeilen(sql)) {
        const int id = zahl(r, "ID");
        QString befehle;
        // Edit and execute links appear only when asked for; the delete link is always there.
        // Execute is offered for the route dictionary only.
        if (bearbeiten) befehle += QStringLiteral("<a href=\"EDIT@%1\">bearbeiten</a> ").arg(id);
        befehle += QStringLiteral("<a href=\"DELETE@%1\"><img src=\"images/kreuz_rot.gif\" alt=\"löschen\" border=\"0\"></a> ").arg(id);
        if (ausfuehren && wege)
            befehle += QStringLiteral("<a href=\"DO@%1\"><img src=\"images/prozess_starten.gif\" alt=\"ausführen\" border=\"0\"></a>").arg(id);
        t += zeileAuf(l.zeilen++) + zelle(htmlText(txtT(r, "ALT"))) + zelle(QStringLiteral("&rarr;")) + zelle(htmlText(txtT(r, "NEU"))) +
             zelle(QString::number(zahl(r, "N")), "align=\"right\"") + zelle(befehle, "class=\"zeit\"") + QStringLiteral("</tr>");
    }
    l.inhalt = t + TabelleEnde;
    // The "new entry" link is part of inhalt, so it replaces the placeholder together with the
    // table.
    if (bearbeiten) l.inhalt += QStringLiteral("<p><a href=\"NEU@0\">Neuer Eintrag</a></p>");
    return l;
}

Liste Listenerzeuger::datenupdates()
{
    Liste l{QStringLiteral("Online Datenupdates"), modus::Datenupdate, QStringLiteral("datenupdates.htm"),
            QStringLiteral("ListeDatenupdates"), {}, 0};
    QString t = TabelleAnfang + kopf({QStringLiteral("Eingespielt"), QStringLiteral("Update")});
    // The newest imports come first; the key breaks ties within one import time.
    for (const QVariantMap& r :
         dm1().fctSQLZeilen(QStringLiteral("select update_guid, eingespielt from db_datenupdatelog order by eingespielt desc, id desc")))
        t += zeileAuf(l.zeilen++) + zelle(zeitstempel(r.value(QStringLiteral("EINGESPIELT"))), "class=\"zeit\"") +
             zelle(QStringLiteral("<code>") + htmlText(txtT(r, "UPDATE_GUID")) + QStringLiteral("</code>")) + QStringLiteral("</tr>");
    l.inhalt = t + TabelleEnde;
    return l;
}

QString Listenerzeuger::erzeugen(const Liste& liste) const
{
    // The template is read from the html folder on every call.
    const QString vorlage = vorlageLesen(QDir(ordner_).filePath(liste.vorlage));
    // Fills three placeholders: the list's own with the table, Titel with the title and Anzahl
    // with the row count. Anzahl stays empty for a list without rows, so no "0" is printed.
    return vorlageFuellen(vorlage, QHash<QString, QString>{{liste.platzhalter, liste.inhalt},
                                                           {QStringLiteral("Titel"), htmlText(liste.titel)},
                                                           {QStringLiteral("Anzahl"), liste.zeilen > 0 ? QString::number(liste.zeilen) : QString()}});
}

} // namespace wk::views

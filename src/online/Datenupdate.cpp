/*
 * Runs a signed data update against the logbook, and finds, addresses and downloads such updates.
 * pcdDatenUpdate checks the signature first and only then reads the document. It asks the user,
 * checks earlier runs in DB_DATENUPDATELOG, refuses unsafe statements and backs up the database.
 * All statements then run in one unit of work. The change is measured from the connection's
 * per-table row counters. It is kept, together with a log row, only on the user's second yes, and
 * the hook from setzeNachDatenupdate follows. datenupdateLaden fetches a document and its
 * signature and passes both on.
 */
#include "online/Datenupdate.h"
#include "db/Rueckgaengig.h"

#include "config/Dialoge.h"
#include "config/Einstellungen.h"
#include "config/Fortschritt.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"
#include "db/sicherung/Sicherung.h"
#include "online/Online.h"
#include "online/Signatur.h"
#include "online/SqlPruefung.h"

#include <QDate>
#include <QDir>
#include <QDomDocument>
#include <QMap>
#include <QRegularExpression>

namespace wk::online {

namespace {

// Hook run only after an update is kept; an empty function means nothing runs.
std::function<void()> g_nachDatenupdate;

const QString Kopf = QStringLiteral("D a t e n   U p d a t e\r\r");

// Text of the first child with that tag; a missing child yields an empty string.
QString kindText(const QDomElement& w, const char* name)
{
    return w.firstChildElement(QLatin1String(name)).text();
}

// The statements a data update may carry: changes of rows and procedure calls.
bool istDatenanweisung(const QString& sql)
{
    // The keyword must open the trimmed statement and end at a word boundary. "  update X set ..."
    // and "execute   procedure P" pass, while "SELECT ..." and "UPDATEX" do not.
    static const QRegularExpression re(
        QStringLiteral("^(INSERT|UPDATE|DELETE|MERGE|EXECUTE\\s+PROCEDURE)\\b"), QRegularExpression::CaseInsensitiveOption);
    return re.match(sql.trimmed()).hasMatch();
}

bool istGueltigeId(const QString& id)
{
    // One to forty letters, digits, braces or hyphens; a braced GUID of 38 characters passes, an
    // empty ID fails.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9{}\\-]{1,40}$"));
    return re.match(id).hasMatch();
}

// The counting statement runs as written, with parameter checking off. Its value is column N when
// present, otherwise the first column, and 0 when no row comes back.
qint64 zaehlen(wk::db::FbVerbindung& v, const QString& sql)
{
    wk::db::FbAbfrage q(v);
    q.setParamCheck(false);
    q.setSql(sql);
    q.oeffnen();
    if (q.eof()) return 0;
    return q.hatFeld(QStringLiteral("N")) ? q.zahl(QStringLiteral("N")) : q.wert(0).toLongLong();
}

const QString TextUnsicher = QStringLiteral("Das Update erscheint nicht sicher.\rDie Ausführung wird verweigert!");

// Rows changed between two counts of the engine, by table name.
QMap<QString, qint64> unterschied(wk::db::FbVerbindung& v, const QHash<int, qint64>& vorher, const QHash<int, qint64>& nachher)
{
    QMap<QString, qint64> je;
    // Only tables whose counter rose are listed, and a table missing before counts from 0. For
    // example, before {128: 10} and after {128: 13, 130: 2} gives 3 for the table with id 128 and
    // 2 for 130. An id not found in rdb$relations is listed by its number.
    for (auto it = nachher.begin(); it != nachher.end(); ++it) {
        const qint64 n = it.value() - vorher.value(it.key());
        if (n <= 0) continue;
        wk::db::FbAbfrage q(v);
        q.setSql(QStringLiteral("select trim(rdb$relation_name) as name from rdb$relations where rdb$relation_id = :ID"));
        q.param(QStringLiteral("ID"), it.key());
        q.oeffnen();
        je[q.eof() ? QString::number(it.key()) : q.text(QStringLiteral("NAME"))] += n;
    }
    return je;
}

} // namespace

void setzeNachDatenupdate(std::function<void()> f) { g_nachDatenupdate = std::move(f); }

DatenupdateErgebnis pcdDatenUpdate(const QByteArray& xml, const QByteArray& signatur)
{
    auto& d = wk::dialoge();
    // Blank input, even whitespace only, stops before the signature check.
    if (xml.trimmed().isEmpty()) {
        d.fehler(QStringLiteral("Keine Daten für ein Update übergeben."));
        return DatenupdateErgebnis::KeineDaten;
    }
    // Nothing of an unsigned document is read, not even its description.
    const SignaturPruefung echt = signaturPruefen(xml, signatur);
    if (echt != SignaturPruefung::Gueltig) {
        d.fehler(signaturFehlerText(echt, QStringLiteral("Das Datenupdate")));
        return DatenupdateErgebnis::NichtSigniert;
    }
    QDomDocument doc;
    // A document that does not parse and one whose ID fails istGueltigeId both give Defekt with
    // the same message.
    if (!doc.setContent(xml.trimmed())) {
        d.fehler(QStringLiteral("Fehler beim Laden des Scripts."));
        return DatenupdateErgebnis::Defekt;
    }
    const QDomElement w = doc.documentElement();
    const QString id = kindText(w, "ID").trimmed();
    if (!istGueltigeId(id)) {
        d.fehler(QStringLiteral("Fehler beim Laden des Scripts."));
        return DatenupdateErgebnis::Defekt;
    }
    const QString zaehlSql = kindText(w, "CountSQL").trimmed();
    // Only the text NEIN, in any case, turns stopping off; a missing element means stopping at the
    // first error.
    const bool stopBeiFehler = kindText(w, "StopOnErrors").trimmed().compare(QLatin1String("NEIN"), Qt::CaseInsensitive) != 0;
    QStringList anweisungen;
    // Statements keep document order; blank SQL elements are skipped.
    for (QDomElement e = w.firstChildElement(QStringLiteral("SQL")); !e.isNull(); e = e.nextSiblingElement(QStringLiteral("SQL")))
        if (!e.text().trimmed().isEmpty()) anweisungen << e.text().trimmed();

    // This first question comes before any database access; No returns NichtGewollt.
    if (!d.frageJaNein(Kopf + kindText(w, "Beschreibung") + QStringLiteral("\r vom ") + kindText(w, "Datum")
                       + QStringLiteral("\r Quelle: ") + kindText(w, "Quelle")
                       + QStringLiteral("\r\rMöchtest du dieses Update jetzt ausführen?")))
        return DatenupdateErgebnis::NichtGewollt;

    auto& dm = wk::db::dm1();
    // Earlier runs of this ID: a single run is named with its time, several with the latest one;
    // declining returns NichtGewollt.
    const auto frueher = dm.fctSQLZeilen(
        QStringLiteral("select Max(eingespielt) as m, Count(id) as n from DB_DATENUPDATELOG where update_guid=:GUID"),
        {{QStringLiteral("GUID"), id}});
    const qint64 n = frueher.isEmpty() ? 0 : frueher.first().value(QStringLiteral("N")).toLongLong();
    if (n > 0) {
        const QString wann = frueher.first().value(QStringLiteral("M")).toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
        if (!d.frageJaNein(Kopf + QStringLiteral("Dieses Update wurde bereits ")
                           + (n == 1 ? QStringLiteral("einmal, am ") : QStringLiteral("mehrfach, zuletzt am ")) + wann
                           + QStringLiteral(" eingespielt.\rMöchtest du dieses Update jetzt erneut ausführen?")))
            return DatenupdateErgebnis::NichtGewollt;
    }

    // The safety test, before anything runs: the counting statement only
    // counts the rows of one table, the statements only change rows and move
    // no sequence (sequences stay moved when the unit of work is undone).
    if (!zaehlSql.isEmpty()) {
        const ZaehlPruefung z = zaehlanweisungPruefen(zaehlSql);
        QString grund = z.grund;
        // The table named by the checker must exist in rdb$relations. Any reason from the checker
        // or from this lookup refuses the update before anything runs.
        if (z.ok && dm.fctSQLZahl(QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = :T"),
                                  {{QStringLiteral("T"), z.tabelle}}) == 0)
            grund = QStringLiteral("Die Zählanweisung nennt keine Tabelle der Datenbank: ") + z.tabelle;
        if (!grund.isEmpty()) {
            d.warnung(TextUnsicher + QStringLiteral("\r\r") + grund);
            return DatenupdateErgebnis::Verweigert;
        }
    }
    // Every statement is checked before the first one runs; the first refused one is shown by the
    // first 120 characters of its simplified text.
    for (const QString& a : anweisungen) {
        QString grund;
        if (!istDatenanweisung(a)) grund = QStringLiteral("Diese Anweisung ändert keine Daten: ");
        else if (bewegtSequenz(a)) grund = QStringLiteral("Diese Anweisung verstellt einen Zähler der Datenbank: ");
        if (!grund.isEmpty()) {
            d.warnung(TextUnsicher + QStringLiteral("\r\r") + grund + a.simplified().left(120));
            return DatenupdateErgebnis::Verweigert;
        }
    }

    // The logbook is backed up before the first statement runs.
    dm.commitRetaining();
    QString sicherung, sicherungsFehler;
    {
        wk::FortschrittSchliesser zu;
        wk::fortschritt().zeigenBeschaeftigt(QStringLiteral("Datenbank wird gesichert ..."));
        // Without a backup nothing runs: KeineSicherung, with the backup's own error text.
        if (!wk::db::sicherung::fctDatenbankSichern({}, false, &sicherungsFehler, &sicherung)) {
            wk::fortschritt().schliessen();
            d.fehler(QStringLiteral("Die Datenbank konnte nicht gesichert werden; das Update wird nicht ausgeführt.\r")
                     + sicherungsFehler);
            return DatenupdateErgebnis::KeineSicherung;
        }
    }
    // The backup path is shown with native separators before the update starts.
    d.info(QStringLiteral("Vor dem Update wurde die Datenbank gesichert:\r") + QDir::toNativeSeparators(sicherung));

    // Clears any earlier cancel request so it cannot stop this run.
    wk::setzeAbbruch(false);
    wk::FortschrittSchliesser zu;
    wk::fortschritt().zeigenBalken(QStringLiteral("Daten Update ..."));
    // Two steps more than there are statements: the position starts at 1 and rises before each
    // statement, so with 3 statements the bar shows 2, 3 and 4 of 5.
    wk::fortschritt().setzeMaximum(int(anweisungen.size()) + 2);
    wk::fortschritt().abbruchKnopf(true);
    auto& v = dm.verbindung();
    wk::db::OhneRueckgaengig ohne(QStringLiteral("Datenupdate"));
    // One batch unit of work holds all statements and the log row; each exit before the final step
    // takes it back with zuruecknehmen.
    wk::db::Arbeitsschritt schritt(dm, wk::db::Arbeitsschritt::Art::Stapel);
    const QString textFehler = QStringLiteral(
        "Bei der Ausführung des Updates ist ein Fehler aufgetreten.\rEventuelle Datenänderungen werden rückgängig gemacht.\r\r");
    // The program measures the change itself: the engine's count of the rows
    // this connection inserted, updated and deleted, before and after. The
    // document's counting statement only goes to the message pane.
    QHash<int, qint64> zaehlerVorher, zaehlerNachher;
    qint64 vorher = 0, nachher = 0;
    try {
        // The document's count and the engine counters are read before the first statement; a
        // failure here takes everything back.
        if (!zaehlSql.isEmpty()) vorher = zaehlen(v, zaehlSql);
        zaehlerVorher = v.satzAenderungen();
    } catch (const wk::db::DbFehler& f) {
        schritt.zuruecknehmen();
        wk::fortschritt().schliessen();
        d.fehler(textFehler + f.text());
        return DatenupdateErgebnis::Fehler;
    }
    int position = 1;
    for (const QString& a : anweisungen) {
        wk::fortschritt().setzePosition(++position);
        // Events are processed before the cancel check so a click on the cancel button arrives; a
        // cancel takes back every statement run so far.
        wk::ereignisseVerarbeiten();
        if (wk::abbruchAngefordert()) {
            schritt.zuruecknehmen();
            d.info(Kopf + QStringLiteral("Update abgebrochen."));
            return DatenupdateErgebnis::Abgebrochen;
        }
        try {
            wk::db::FbAbfrage q(v);
            q.setParamCheck(false);
            q.setSql(a);
            q.ausfuehren();
        } catch (const wk::db::DbFehler& f) {
            // With StopOnErrors set to NEIN, the failing statement is skipped and the rest still
            // run.
            if (!stopBeiFehler) continue;
            schritt.zuruecknehmen();
            wk::fortschritt().schliessen();
            d.fehler(textFehler + f.text());
            return DatenupdateErgebnis::Fehler;
        }
    }
    QMap<QString, qint64> jeTabelle;
    try {
        zaehlerNachher = v.satzAenderungen();
        // Counters after the last statement, turned into changed rows per table by unterschied.
        jeTabelle = unterschied(v, zaehlerVorher, zaehlerNachher);
        if (!zaehlSql.isEmpty()) nachher = zaehlen(v, zaehlSql);
    } catch (const wk::db::DbFehler& f) {
        schritt.zuruecknehmen();
        wk::fortschritt().schliessen();
        d.fehler(textFehler + f.text());
        return DatenupdateErgebnis::Fehler;
    }
    wk::fortschritt().schliessen();

    qint64 geaendert = 0;
    QStringList zeilen;
    // The total sums all tables, and QMap order lists them by name, e.g. "A: 2, B: 5".
    for (auto it = jeTabelle.begin(); it != jeTabelle.end(); ++it) {
        geaendert += it.value();
        zeilen << QStringLiteral("%1: %2").arg(it.key()).arg(it.value());
    }
    wk::meldungsbereich().zeile(QStringLiteral("Datenupdate %1: geänderte Zeilen %2").arg(id, zeilen.isEmpty() ? QStringLiteral("keine") : zeilen.join(QStringLiteral(", "))));
    if (!zaehlSql.isEmpty())
        wk::meldungsbereich().zeile(QStringLiteral("Zählung des Updates: vorher %1, nachher %2").arg(vorher).arg(nachher));
    QString ergebnis;
    if (geaendert == 0) ergebnis = QStringLiteral("Es wurden keine Datensätze verändert.");
    else if (geaendert == 1) ergebnis = QStringLiteral("Es wurde ein Datensatz verändert.");
    else ergebnis = QStringLiteral("Es wurden %1 Datensätze verändert.").arg(geaendert);

    if (geaendert == 0) {
        // Nothing to keep: the unit of work is closed without a change.
        schritt.zuruecknehmen();
        d.info(Kopf + ergebnis);
        return DatenupdateErgebnis::OhneAenderung;
    }
    // Second question: No takes back every change and returns Verworfen.
    if (!d.frageJaNein(Kopf + ergebnis + QStringLiteral("\rMöchtest du dieses Änderungen endgültig übernehmen?"))) {
        schritt.zuruecknehmen();
        d.info(QStringLiteral("Update abgebrochen."));
        return DatenupdateErgebnis::Verworfen;
    }
    try {
        wk::db::FbAbfrage log(v);
        // The log row joins the same unit of work, so it is kept only with the changes; the
        // earlier-runs check reads it next time.
        log.setSql(QStringLiteral("insert into DB_DATENUPDATELOG (UPDATE_GUID) values (:GUID)"));
        log.param(QStringLiteral("GUID"), id);
        log.ausfuehren();
        // The update may have touched any part of the catalogue: everything reads afresh.
        for (auto art : {wk::db::Satzart::Land, wk::db::Satzart::Region, wk::db::Satzart::Gebiet, wk::db::Satzart::Gruppe,
                         wk::db::Satzart::Gipfel, wk::db::Satzart::Weg, wk::db::Satzart::Kommentar, wk::db::Satzart::Katalog})
            wk::db::melden(art, 0, wk::db::Vorgang::Geaendert);
        // Every listed catalogue record kind has just been reported as changed with id 0, before
        // the unit of work is finished.
        schritt.abschliessen();
    } catch (const wk::db::DbFehler& f) {
        d.fehler(QStringLiteral("Das Update konnte nicht übernommen werden und wurde zurückgenommen.\r") + f.text());
        return DatenupdateErgebnis::Fehler;
    }
    d.info(QStringLiteral("Update abgeschlossen."));
    // The hook runs only on this path, after the success message.
    if (g_nachDatenupdate) g_nachDatenupdate();
    return DatenupdateErgebnis::Uebernommen;
}

DatenupdateLink datenupdateLink(const QString& adresse)
{
    DatenupdateLink l;
    // BACKUP is tested before CLOSE, and both before LOAD. LOAD needs exactly 32 hex digits in
    // brackets, which are returned upper case. Anything else leaves the default art.
    if (adresse.contains(QLatin1String("COMMAND(BACKUP)"))) {
        l.art = DatenupdateLink::Art::Sicherung;
    } else if (adresse.contains(QLatin1String("COMMAND(CLOSE)"))) {
        l.art = DatenupdateLink::Art::Schliessen;
    } else {
        static const QRegularExpression re(QStringLiteral("LOAD\\(([0-9A-Fa-f]{32})\\)"));
        const auto m = re.match(adresse);
        if (m.hasMatch()) {
            l.art = DatenupdateLink::Art::Laden;
            l.guid = m.captured(1).toUpper();
        }
    }
    return l;
}

QUrl datenupdateAdresse(const QString& guid)
{
    // Only a 32-digit hex GUID yields an address. Scheme, host and port come from the configured
    // update list, the path is fixed and the GUID is upper case. An unset port stays unset.
    static const QRegularExpression re(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    if (!re.match(guid).hasMatch()) return {};
    const QUrl liste(urlOhneMeldung(QLatin1String(zweck::Datenupdates)));
    if (!liste.isValid() || liste.host().isEmpty()) return {};
    QUrl u;
    u.setScheme(liste.scheme());
    u.setHost(liste.host());
    u.setPort(liste.port());
    u.setPath(QStringLiteral("/wandkladde/datenupdates/") + guid.toUpper() + QStringLiteral(".xml"));
    return u;
}

HttpAntwort datenupdateSeiteHolen(bool erlaubnisPruefen)
{
    // With erlaubnisPruefen set, any result other than 2 from the permission check returns an
    // empty answer.
    if (erlaubnisPruefen && fctOnlineErlaubt(true) != 2) return {};
    const QString adresse = fctURL(QLatin1String(zweck::Datenupdates));
    if (adresse.isEmpty() || !adresseFreigeben(QUrl(adresse))) return {};
    // The date is stored as dd.MM.yyyy before the fetch, whatever its outcome.
    wk::einstellung::OnlineLetztesDatenupdate.setzen(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    return fctHTTPHolenMitFortschritt(QUrl(adresse), QStringLiteral("Liste der Datenupdates wird geladen ..."));
}

DatenupdateErgebnis datenupdateLaden(const QString& guid)
{
    const QUrl adresse = datenupdateAdresse(guid);
    if (!adresse.isValid()) {
        wk::dialoge().fehler(QStringLiteral("Die passende URL (") + QLatin1String(zweck::Datenupdates)
                             + QStringLiteral(") wurde nicht gefunden."));
        return DatenupdateErgebnis::KeineDaten;
    }
    // A refused address returns NichtGewollt without a message.
    if (!adresseFreigeben(adresse)) return DatenupdateErgebnis::NichtGewollt;
    const HttpAntwort a = fctHTTPHolenMitFortschritt(adresse, QStringLiteral("Datenupdate wird geladen ..."));
    if (!a.ok) {
        wk::dialoge().fehler(QStringLiteral("Das Datenupdate konnte nicht geladen werden:\r") + a.fehler);
        return DatenupdateErgebnis::KeineDaten;
    }
    // A missing signature reads as none; the check then refuses the document.
    const HttpAntwort signatur = fctHTTPHolenMitFortschritt(signaturAdresse(adresse), QStringLiteral("Datenupdate wird geladen ..."));
    return pcdDatenUpdate(a.daten, signatur.ok ? signatur.daten : QByteArray());
}

} // namespace wk::online

#include "online/Datenupdate.h"

#include "config/Dialoge.h"
#include "config/Einstellungen.h"
#include "config/Fortschritt.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"
#include "online/Online.h"

#include <QDate>
#include <QDomDocument>
#include <QRegularExpression>

namespace wk::online {

namespace {

std::function<void()> g_nachDatenupdate;

const QString Kopf = QStringLiteral("D a t e n   U p d a t e\r\r");

QString kindText(const QDomElement& w, const char* name)
{
    return w.firstChildElement(QLatin1String(name)).text();
}

// The statements a data update may carry: changes of rows and procedure calls.
bool istDatenanweisung(const QString& sql)
{
    static const QRegularExpression re(
        QStringLiteral("^(INSERT|UPDATE|DELETE|MERGE|EXECUTE\\s+PROCEDURE)\\b"), QRegularExpression::CaseInsensitiveOption);
    return re.match(sql.trimmed()).hasMatch();
}

bool istGueltigeId(const QString& id)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9{}\\-]{1,40}$"));
    return re.match(id).hasMatch();
}

qint64 zaehlen(wk::db::FbVerbindung& v, const QString& sql)
{
    wk::db::FbAbfrage q(v);
    q.setParamCheck(false);
    q.setSql(sql);
    q.oeffnen();
    if (q.eof()) return 0;
    return q.hatFeld(QStringLiteral("N")) ? q.zahl(QStringLiteral("N")) : q.wert(0).toLongLong();
}

} // namespace

void setzeNachDatenupdate(std::function<void()> f) { g_nachDatenupdate = std::move(f); }

DatenupdateErgebnis pcdDatenUpdate(const QByteArray& xml)
{
    auto& d = wk::dialoge();
    if (xml.trimmed().isEmpty()) {
        d.fehler(QStringLiteral("Keine Daten für ein Update übergeben."));
        return DatenupdateErgebnis::KeineDaten;
    }
    QDomDocument doc;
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
    const bool stopBeiFehler = kindText(w, "StopOnErrors").trimmed().compare(QLatin1String("NEIN"), Qt::CaseInsensitive) != 0;
    const bool zaehlen_ = kindText(w, "UseCountStatement").trimmed().compare(QLatin1String("NEIN"), Qt::CaseInsensitive) != 0;
    QStringList anweisungen;
    for (QDomElement e = w.firstChildElement(QStringLiteral("SQL")); !e.isNull(); e = e.nextSiblingElement(QStringLiteral("SQL")))
        if (!e.text().trimmed().isEmpty()) anweisungen << e.text().trimmed();

    if (!d.frageJaNein(Kopf + kindText(w, "Beschreibung") + QStringLiteral("\r vom ") + kindText(w, "Datum")
                       + QStringLiteral("\r Quelle: ") + kindText(w, "Quelle")
                       + QStringLiteral("\r\rMöchtest du dieses Update jetzt ausführen?")))
        return DatenupdateErgebnis::NichtGewollt;

    auto& dm = wk::db::dm1();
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

    // The safety test: the counting statement only reads, the statements only
    // change rows. Checked before anything runs.
    const QString klein = zaehlSql.toLower();
    for (const char* wort : {"update", "delete", "set", "drop", "insert"}) {
        if (klein.contains(QLatin1String(wort))) {
            d.warnung(QStringLiteral("Das Update erscheint nicht sicher.\rDie Ausführung wird verweigert!"));
            return DatenupdateErgebnis::Verweigert;
        }
    }
    if (zaehlSql.isEmpty()) return DatenupdateErgebnis::Verweigert;
    if (!klein.startsWith(QLatin1String("select"))) {
        d.warnung(QStringLiteral("Das Update erscheint nicht sicher.\rDie Ausführung wird verweigert!"));
        return DatenupdateErgebnis::Verweigert;
    }
    for (const QString& a : anweisungen) {
        if (!istDatenanweisung(a)) {
            d.warnung(QStringLiteral("Das Update erscheint nicht sicher.\rDie Ausführung wird verweigert!\r\r")
                      + QStringLiteral("Diese Anweisung ändert keine Daten: ") + a.simplified().left(120));
            return DatenupdateErgebnis::Verweigert;
        }
    }

    dm.commitRetaining();
    wk::setzeAbbruch(false);
    wk::FortschrittSchliesser zu;
    wk::fortschritt().zeigenBalken(QStringLiteral("Daten Update ..."));
    wk::fortschritt().setzeMaximum(int(anweisungen.size()) + 2);
    wk::fortschritt().abbruchKnopf(true);
    auto& v = dm.verbindung();
    wk::db::Arbeitsschritt schritt(dm, wk::db::Arbeitsschritt::Art::Stapel);
    qint64 vorher = 0, nachher = 0;
    try {
        vorher = zaehlen(v, zaehlSql);
    } catch (const wk::db::DbFehler& f) {
        d.fehler(QStringLiteral("Bei der Ausführung des Updates ist ein Fehler aufgetreten.\rEventuelle Datenänderungen werden rückgängig gemacht.\r\r")
                 + f.text());
        return DatenupdateErgebnis::Fehler;
    }
    int position = 1;
    for (const QString& a : anweisungen) {
        wk::fortschritt().setzePosition(++position);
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
            if (!stopBeiFehler) continue;
            schritt.zuruecknehmen();
            wk::fortschritt().schliessen();
            d.fehler(QStringLiteral("Bei der Ausführung des Updates ist ein Fehler aufgetreten.\rEventuelle Datenänderungen werden rückgängig gemacht.\r\r")
                     + f.text());
            return DatenupdateErgebnis::Fehler;
        }
    }
    try {
        nachher = zaehlen(v, zaehlSql);
    } catch (const wk::db::DbFehler& f) {
        schritt.zuruecknehmen();
        wk::fortschritt().schliessen();
        d.fehler(QStringLiteral("Bei der Ausführung des Updates ist ein Fehler aufgetreten.\rEventuelle Datenänderungen werden rückgängig gemacht.\r\r")
                 + f.text());
        return DatenupdateErgebnis::Fehler;
    }
    wk::fortschritt().schliessen();

    const qint64 geaendert = qAbs(nachher - vorher);
    QString ergebnis;
    if (!zaehlen_) ergebnis = QStringLiteral("Das Update wurde ausgeführt");
    else if (geaendert == 0) ergebnis = QStringLiteral("Es wurden keine Datensätze verändert.");
    else if (geaendert == 1) ergebnis = QStringLiteral("Es wurde ein Datensatz verändert.");
    else ergebnis = QStringLiteral("Es wurden %1 Datensätze verändert.").arg(geaendert);

    if (zaehlen_ && geaendert == 0) {
        // Nothing to keep: the unit of work is closed without a change.
        schritt.zuruecknehmen();
        d.info(Kopf + ergebnis);
        return DatenupdateErgebnis::OhneAenderung;
    }
    if (!d.frageJaNein(Kopf + ergebnis + QStringLiteral("\rMöchtest du dieses Änderungen endgültig übernehmen?"))) {
        schritt.zuruecknehmen();
        d.info(QStringLiteral("Update abgebrochen."));
        return DatenupdateErgebnis::Verworfen;
    }
    try {
        wk::db::FbAbfrage log(v);
        log.setSql(QStringLiteral("insert into DB_DATENUPDATELOG (UPDATE_GUID) values (:GUID)"));
        log.param(QStringLiteral("GUID"), id);
        log.ausfuehren();
        // The update may have touched any part of the catalogue: everything reads afresh.
        for (auto art : {wk::db::Satzart::Land, wk::db::Satzart::Region, wk::db::Satzart::Gebiet, wk::db::Satzart::Gruppe,
                         wk::db::Satzart::Gipfel, wk::db::Satzart::Weg, wk::db::Satzart::Kommentar, wk::db::Satzart::Katalog})
            wk::db::melden(art, 0, wk::db::Vorgang::Geaendert);
        schritt.abschliessen();
    } catch (const wk::db::DbFehler& f) {
        d.fehler(QStringLiteral("Das Update konnte nicht übernommen werden und wurde zurückgenommen.\r") + f.text());
        return DatenupdateErgebnis::Fehler;
    }
    d.info(QStringLiteral("Update abgeschlossen."));
    if (g_nachDatenupdate) g_nachDatenupdate();
    return DatenupdateErgebnis::Uebernommen;
}

DatenupdateLink datenupdateLink(const QString& adresse)
{
    DatenupdateLink l;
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
    static const QRegularExpression re(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    if (!re.match(guid).hasMatch()) return {};
    const QUrl liste(urlOhneMeldung(QLatin1String(ziel::Datenupdates)));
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
    if (erlaubnisPruefen && fctOnlineErlaubt(true) != 2) return {};
    const QString adresse = fctURL(QLatin1String(ziel::Datenupdates));
    if (adresse.isEmpty()) return {};
    wk::einstellung::OnlineLetztesDatenupdate.setzen(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    return fctHTTPHolenMitFortschritt(QUrl(adresse), QStringLiteral("Liste der Datenupdates wird geladen ..."));
}

DatenupdateErgebnis datenupdateLaden(const QString& guid)
{
    const QUrl adresse = datenupdateAdresse(guid);
    if (!adresse.isValid()) {
        wk::dialoge().fehler(QStringLiteral("Die passende URL (") + QLatin1String(ziel::Datenupdates)
                             + QStringLiteral(") wurde nicht gefunden."));
        return DatenupdateErgebnis::KeineDaten;
    }
    const HttpAntwort a = fctHTTPHolenMitFortschritt(adresse, QStringLiteral("Datenupdate wird geladen ..."));
    if (!a.ok) {
        wk::dialoge().fehler(QStringLiteral("Das Datenupdate konnte nicht geladen werden:\r") + a.fehler);
        return DatenupdateErgebnis::KeineDaten;
    }
    return pcdDatenUpdate(a.daten);
}

} // namespace wk::online

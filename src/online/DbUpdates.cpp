/*
 * Keeps the logbook's database at the version the program needs by running numbered SQL scripts
 * from a local XML file, and can replace that file with a signed one from the update server.
 * pcdUpdatesOnlinePruefen asks the server for its versions, downloads and checks a newer scripts
 * file, and hands it to geladeneDateiUebernehmen for the user's consent, a backup and the
 * replacement; it then always calls pcdDatenbankUpdatesEinspielen. That function reads the file
 * with updateDateiLesen, reconnects, and runs each newer script through fctSkriptAusfuehren, which
 * sorts each statement with umgangMit and commits only when the version afterwards matches.
 * g_umgebung carries the app's hooks, and protokoll writes every step to SQLUpdates.log.
 */
#include "online/DbUpdates.h"
#include "db/Rueckgaengig.h"

#include "config/Dialoge.h"
#include "config/Einstellungen.h"
#include "config/Fortschritt.h"
#include "config/Konfiguration.h"
#include "db/DM1.h"
#include "db/sicherung/Sicherung.h"
#include "online/Http.h"
#include "online/Online.h"
#include "online/Signatur.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

#ifndef WK_VERSION
#error "WK_VERSION comes from the build"
#endif

namespace wk::online {

namespace {

// Set only through setzeUpdateUmgebung or updateUmgebung. Each hook is tested before it is called,
// so an empty member simply skips that step.
UpdateUmgebung g_umgebung;

const char TextDateiFehlt[] = "Die Datei SQLUpdate.xml konnte nicht gefunden werden!";
const char TextDateiDefekt[] = "Die Datei SQLUpdate.xml konnte nicht gelesen werden!";

void splash(const QString& t)
{
    if (g_umgebung.splashStatus) g_umgebung.splashStatus(t);
}

// Every step goes to the update log in the program folder and the message pane.
void protokoll(const QString& zeile)
{
    // The folder is created first so that the very first log line can be written even when
    // DBUpdates does not exist yet. If the file cannot be opened, the line still reaches the
    // message pane.
    QDir().mkpath(updateOrdner());
    QFile f(QDir(updateOrdner()).filePath(QStringLiteral("SQLUpdates.log")));
    if (f.open(QIODevice::Append | QIODevice::Text))
        f.write((QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss  ")) + zeile + QLatin1Char('\n')).toUtf8());
    wk::meldungsbereich().zeile(zeile);
}

// Collapses all whitespace and cuts at 200 characters. A 500-character statement becomes its first
// 200 characters plus " ..." in an error text.
QString kurz(QString s)
{
    s = s.simplified();
    return s.size() > 200 ? s.left(200) + QStringLiteral(" ...") : s;
}

// What the runner does with one statement of a script.
enum class Umgang { Ausfuehren, Auslassen, Ende, Verweigern };

// Compares the simplified upper-case text against fixed prefixes. A word matches only as the whole
// statement or when a space follows it, so "COMMIT WORK" is skipped but "COMMITTED" is not. "set
// names UTF8" becomes "SET NAMES UTF8" and is skipped. Skipped words are checked before the
// refused ones, and "SET TRANSACTION" is not in the skip list, so it is refused. Any statement
// that matches none of the lists runs.
Umgang umgangMit(const QString& anweisung)
{
    const QString s = anweisung.simplified().toUpper();
    const auto beginnt = [&](const char* wort) {
        const QString w = QLatin1String(wort);
        return s == w || s.startsWith(w + QLatin1Char(' '));
    };
    // The script is one transaction: its own commits are part of it.
    if (beginnt("COMMIT")) return Umgang::Auslassen;
    // Settings of the command-line tool, without meaning here.
    for (const char* w : {"SET AUTODDL", "SET SQL DIALECT", "SET NAMES", "SET ECHO", "SET BAIL", "SET LIST", "SET STATS",
                          "SET PLAN", "SET PLANONLY", "SET COUNT", "SET HEADING", "SET WARNINGS", "SET WNG", "SET BLOB",
                          "SET BLOBDISPLAY", "SET TIME", "SET ROWCOUNT", "SET WIDTH", "SET TERM"})
        if (beginnt(w)) return Umgang::Auslassen;
    // Ende stops reading the script, but the caller still checks the version and commits what ran
    // so far.
    if (beginnt("EXIT") || beginnt("QUIT")) return Umgang::Ende;
    // Anything that reaches outside the logbook or ends the transaction early.
    for (const char* w : {"ROLLBACK", "CONNECT", "CREATE DATABASE", "DROP DATABASE", "ALTER DATABASE", "SHELL", "INPUT",
                          "OUTPUT", "EDIT", "SET TRANSACTION", "CREATE SHADOW", "DROP SHADOW"})
        if (beginnt(w)) return Umgang::Verweigern;
    return Umgang::Ausfuehren;
}

void konfigurationSpeichern()
{
    wk::Konfiguration& k = wk::konfiguration();
    // Saves only a configuration that was loaded from a file with a path; otherwise nothing is
    // written.
    if (k.geladen() && !k.pfad().isEmpty()) k.speichern();
}

// A fresh connection for the scripts: nothing prepared on the old one can
// stand in the way of a change of structure.
bool neuVerbinden()
{
    // The path is read before the connection is torn down, because the reconnect needs it
    // afterwards. The vorDemTrennen hook runs first so that views can free their prepared
    // statements while the old connection still exists.
    auto& dm = wk::db::dm1();
    const QString pfad = dm.verbindung().pfad();
    if (g_umgebung.vorDemTrennen) g_umgebung.vorDemTrennen();
    dm.pcdDBVerbindungAbbauen();
    return dm.fctDBVerbindungAufbauen(pfad);
}

// Returns the first matching child. When none matches it returns a null element, whose text() is
// empty, so a missing tag reads as "" and toInt fails on it.
QDomElement kind(const QDomElement& e, const char* name)
{
    // Element names compared without case: files written by hand vary.
    for (QDomElement k = e.firstChildElement(); !k.isNull(); k = k.nextSiblingElement())
        if (k.tagName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return k;
    return {};
}

} // namespace

// Replaces every hook at once. updateUmgebung hands out the reference so that a single hook can be
// changed.
void setzeUpdateUmgebung(const UpdateUmgebung& u) { g_umgebung = u; }
UpdateUmgebung& updateUmgebung() { return g_umgebung; }

QString programmVersion()
{
    const QString v = QCoreApplication::applicationVersion();
    // The build's WK_VERSION is used when the application object carries no version.
    return v.isEmpty() ? QStringLiteral(WK_VERSION) : v;
}

QString updateOrdner() { return wk::konfiguration().programmordner() + QStringLiteral("DBUpdates"); }
QString updateDateiPfad() { return updateOrdner() + QStringLiteral("/SQLUpdates.xml"); }

bool updateDateiLesen(const QByteArray& xml, UpdateDatei& datei, QString* fehler)
{
    // Reset first, so a file that is no XML leaves an empty result rather than the caller's
    // earlier content.
    datei = UpdateDatei();
    QDomDocument doc;
    QString meldung;
    int zeile = 0;
    if (!doc.setContent(xml, &meldung, &zeile)) {
        if (fehler) *fehler = QStringLiteral("%1 (Zeile %2)").arg(meldung).arg(zeile);
        return false;
    }
    const QDomElement wurzel = doc.documentElement();
    // Every child of the root except "loaded" is a patch candidate. Its tag name itself is not
    // checked.
    for (QDomElement e = wurzel.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName().compare(QLatin1String("loaded"), Qt::CaseInsensitive) == 0) {
            datei.geladen = e.text().trimmed();
            continue;
        }
        bool okV = false, okP = false;
        Patch p;
        p.versionC = kind(e, "version_c").text().trimmed().toInt(&okV);
        p.patchId = kind(e, "patch_id").text().trimmed().toInt(&okP);
        // The candidate is dropped when version_c or patch_id is not an integer, or when patch_id
        // is below 1. For example, " 451 " is trimmed and read as 451, while "451a" is dropped.
        if (!okV || !okP || p.patchId < 1) continue;
        p.titel = kind(e, "titel").text().trimmed();
        if (p.titel.isEmpty()) p.titel = QStringLiteral("Update %1").arg(p.versionC);
        // The SQL text is kept untrimmed; skriptZerlegen splits it later.
        p.sql = kind(e, "sql").text();
        datei.patches << p;
    }
    // A stable sort keeps the file order among equal patch_ids, and this decides which duplicate
    // runs. Ids 3, 1, 3 (A, B, C) become B, A, C, and only A runs for number 3.
    std::stable_sort(datei.patches.begin(), datei.patches.end(),
                     [](const Patch& a, const Patch& b) { return a.patchId < b.patchId; });
    return true;
}

int fctDbVersion()
{
    auto& dm = wk::db::dm1();
    // No connection, an empty table and a database error all read as 0. Callers then treat every
    // script with a version above 0 as new.
    if (!dm.verbunden()) return 0;
    try {
        wk::db::FbAbfrage q(dm.verbindung());
        q.setSql(QStringLiteral("select db_version_comp from db_interna"));
        q.oeffnen();
        // Only the first row is read.
        return q.eof() ? 0 : q.ganz(QStringLiteral("DB_VERSION_COMP"));
    } catch (const wk::db::DbFehler&) {
        return 0;
    }
}

QString dbVersionText()
{
    auto& dm = wk::db::dm1();
    if (!dm.verbunden()) return {};
    try {
        wk::db::FbAbfrage q(dm.verbindung());
        q.setSql(QStringLiteral("select db_version_main, db_version_sub, db_version_comp from db_interna"));
        q.oeffnen();
        if (q.eof()) return {};
        // All three parts are read as numbers. The text is empty when the version cannot be read.
        return QStringLiteral("%1.%2.%3").arg(q.zahl(QStringLiteral("DB_VERSION_MAIN"))).arg(q.zahl(QStringLiteral("DB_VERSION_SUB")))
            .arg(q.zahl(QStringLiteral("DB_VERSION_COMP")));
    } catch (const wk::db::DbFehler&) {
        return {};
    }
}

SkriptErgebnis fctSkriptAusfuehren(const QString& skript, int version)
{
    SkriptErgebnis e;
    auto& dm = wk::db::dm1();
    if (!dm.verbunden()) {
        e.fehler = QStringLiteral("Keine Datenbankverbindung.");
        return e;
    }
    // Refused while other work has open steps, because the rollback below would take that work
    // with it.
    if (dm.offeneSchritte() > 0) {
        e.fehler = QStringLiteral("Ein Update kann nicht mitten in einer anderen Arbeit laufen.");
        return e;
    }
    auto& v = dm.verbindung();
    try {
        // Earlier work is committed first, so that a failing script rolls back only its own
        // statements.
        dm.commitRetaining();
    } catch (const wk::db::DbFehler& f) {
        e.fehler = f.text();
        return e;
    }
    // Every failure path after this point goes through here. It rolls back, and when the rollback
    // fails as well, both reasons end up in the text.
    const auto zurueck = [&](const QString& grund) {
        e.fehler = grund;
        try {
            v.rollbackRetaining();
        } catch (const wk::db::DbFehler& f) {
            e.fehler += QStringLiteral("\rDie Rücknahme ist fehlgeschlagen: ") + f.text();
        }
        return e;
    };
    for (const QString& anweisung : wk::db::skriptZerlegen(skript)) {
        const Umgang u = umgangMit(anweisung);
        // Skipped statements do not count in anweisungen; only statements that were executed
        // count.
        if (u == Umgang::Auslassen) continue;
        if (u == Umgang::Ende) break;
        if (u == Umgang::Verweigern)
            return zurueck(QStringLiteral("Die Anweisung ist in einem Datenbank-Update nicht erlaubt: ") + kurz(anweisung));
        try {
            wk::db::FbAbfrage q(v);
            // The parameter check is turned off, so the statement text is passed as written.
            q.setParamCheck(false);
            q.setSql(anweisung);
            q.ausfuehren();
            ++e.anweisungen;
        } catch (const wk::db::DbFehler& f) {
            return zurueck(f.text() + QStringLiteral("\rBei: ") + kurz(anweisung));
        }
    }
    // The version is read through the same connection, before the commit. For example, a script
    // for 451 that leaves DB_VERSION_COMP at 450 is rolled back with "… danach 450 statt 451".
    const int danach = fctDbVersion();
    if (danach != version)
        return zurueck(QStringLiteral("Die Datenbankversion ist danach %1 statt %2.").arg(danach).arg(version));
    try {
        // Changes of structure take effect at the commit; it can still fail.
        v.commitRetaining();
    } catch (const wk::db::DbFehler& f) {
        return zurueck(f.text());
    }
    e.ok = true;
    return e;
}

EinspielErgebnis pcdDatenbankUpdatesEinspielen(bool anzeigen)
{
    EinspielErgebnis e;
    // The current version is read once here and is moved forward after each script that succeeds.
    int aktuell = fctDbVersion();
    splash(QStringLiteral("Datenbank Updates prüfen..."));
    QFile f(updateDateiPfad());
    if (!f.exists()) {
        e.dateiFehlt = true;
        wk::dialoge().warnung(QString::fromUtf8(TextDateiFehlt));
        return e;
    }
    UpdateDatei datei;
    QString lesefehler;
    if (!f.open(QIODevice::ReadOnly) || !updateDateiLesen(f.readAll(), datei, &lesefehler)) {
        e.dateiDefekt = true;
        // Either the parser's message with its line, or the file's own error when the open failed.
        protokoll(QStringLiteral("SQLUpdates.xml nicht lesbar: ") + (lesefehler.isEmpty() ? f.errorString() : lesefehler));
        wk::dialoge().warnung(QString::fromUtf8(TextDateiDefekt));
        return e;
    }
    f.close();

    // The largest patch number among the newer scripts is both the progress maximum and the last
    // number processed. When it is 0, the reconnect and the run are skipped, but the check date is
    // still stored.
    int groessteId = 0;
    for (const Patch& p : datei.patches)
        if (p.versionC > aktuell) groessteId = qMax(groessteId, p.patchId);
    if (groessteId > 0) {
        wk::db::OhneRueckgaengig ohne(QStringLiteral("Datenbank-Update"));
        wk::FortschrittSchliesser zu;
        wk::fortschritt().zeigenBalken(QStringLiteral("Datenbankupdates werden eingespielt."));
        wk::fortschritt().setzeMaximum(groessteId);
        protokoll(QStringLiteral("Datenbank-Updates: Version %1, Datei %2").arg(aktuell).arg(updateDateiPfad()));
        const bool verbunden = neuVerbinden();
        // A failed reconnect marks the run as stopped from the start, so every newer script is
        // listed as not run.
        bool gestoppt = !verbunden;
        if (!verbunden) e.fehler << QStringLiteral("Die Datenbank konnte für die Updates nicht neu verbunden werden.");
        int letzteId = 0;
        for (const Patch& p : datei.patches) {
            // letzteId is set before the version test. A duplicate number is therefore skipped
            // even when the first script with that number was already applied.
            if (p.patchId > groessteId || p.patchId == letzteId) continue;   // one script per number
            letzteId = p.patchId;
            wk::fortschritt().setzePosition(p.patchId);
            // aktuell has already moved past earlier successes. With version 449 and scripts (id
            // 1, v450), (id 2, v451), (id 3, v450), the first two run and id 3 is skipped, because
            // 450 ≤ 451.
            if (p.versionC <= aktuell) continue;
            // Each script expects the version left by the one before it, so after a failure
            // nothing newer runs.
            if (gestoppt) {
                e.liste << p.titel + QStringLiteral(" nicht ausgeführt");
                protokoll(p.titel + QStringLiteral(": nicht ausgeführt, ein früheres Update ist fehlgeschlagen"));
                continue;
            }
            // The script as it ran, for the record.
            QFile kopie(QDir(updateOrdner()).filePath(QStringLiteral("SQLUpdate_%1.sql").arg(p.versionC)));
            if (kopie.open(QIODevice::WriteOnly | QIODevice::Truncate)) kopie.write(p.sql.toUtf8());
            protokoll(QStringLiteral("%1 (Version %2) wird eingespielt ...").arg(p.titel).arg(p.versionC));
            const SkriptErgebnis r = fctSkriptAusfuehren(p.sql, p.versionC);
            if (r.ok) {
                aktuell = p.versionC;
                ++e.ausgefuehrt;
                e.liste << p.titel + QStringLiteral(" OK");
                protokoll(QStringLiteral("%1: OK (%2 Anweisungen)").arg(p.titel).arg(r.anweisungen));
            } else {
                gestoppt = true;
                e.liste << p.titel + QStringLiteral(" Fehlgeschlagen!");
                e.fehler << p.titel + QStringLiteral(": ") + r.fehler;
                protokoll(p.titel + QStringLiteral(": Fehlgeschlagen, zurückgenommen. ") + r.fehler);
            }
        }
        wk::fortschritt().schliessen();
        if (anzeigen && !e.liste.isEmpty()) {
            QString text = e.liste.join(QLatin1Char('\r'));
            if (!e.fehler.isEmpty()) text += QStringLiteral("\r\r") + e.fehler.join(QLatin1Char('\r'));
            wk::dialoge().info(text);
        }
        // Reconnects when the logbook ended up without a connection, using the path of the last
        // connection.
        if (!wk::db::dm1().verbunden()) wk::db::dm1().fctDBVerbindungAufbauen(wk::db::dm1().verbindung().pfad());
        if (g_umgebung.nachDemEinspielen) g_umgebung.nachDemEinspielen();
    }
    // Not reached when the file is missing or unreadable; those cases return earlier without
    // storing the date.
    wk::einstellung::OnlineLetzteUpdatePruefung.setzen(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    konfigurationSpeichern();
    return e;
}

VersionPruefung fctVersionPruefen(int erforderlich)
{
    // Returns at once without touching the scripts file when the database is already new enough.
    if (fctDbVersion() >= erforderlich) return VersionPruefung::Passt;
    // Runs silently; any errors are shown together in one box below, and the version is then read
    // again. For example, with 451 required and the script for 450 failing, the version stays at
    // 449 and the user is asked.
    const EinspielErgebnis e = pcdDatenbankUpdatesEinspielen(false);
    const int version = fctDbVersion();
    if (!e.fehler.isEmpty())
        wk::dialoge().fehler(QStringLiteral("Ein Datenbank-Update ist fehlgeschlagen und wurde zurückgenommen:\r")
                             + e.fehler.join(QLatin1Char('\r')));
    if (version >= erforderlich) return VersionPruefung::Passt;
    const bool weiter = wk::dialoge().frageJaNein(
        QStringLiteral("Die Version der Datenbank (%1) passt nicht zur Version des Programmes.\r").arg(version)
        + QStringLiteral("Das Update der Datenbankversion konnte nicht durchgeführt werden.\r")
        + QStringLiteral("Es wird zu Fehlern im Programm kommen, es wird dringend empfohlen keine Daten zu bearbeiten!\r\r")
        + QStringLiteral("Möchtest du den Start des Programms jetzt trotzdem fortsetzen?"));
    return weiter ? VersionPruefung::Weiter : VersionPruefung::Beenden;
}

int versionVergleichen(const QString& a, const QString& b)
{
    const QStringList ta = a.trimmed().split(QLatin1Char('.'));
    const QStringList tb = b.trimmed().split(QLatin1Char('.'));
    for (int i = 0; i < qMax(ta.size(), tb.size()); ++i) {
        const int x = i < ta.size() ? ta[i].trimmed().toInt() : 0;
        const int y = i < tb.size() ? tb[i].trimmed().toInt() : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

namespace {

// Asks before a downloaded scripts file runs, backs the logbook up and puts
// the file in place. False: the local file stays as it was.
bool geladeneDateiUebernehmen(const QByteArray& xml, const UpdateDatei& datei, QStringList& liste)
{
    // Only scripts newer than the current logbook are listed and counted; older ones in the file
    // do not make it worth keeping.
    const int aktuell = fctDbVersion();
    QStringList neu;
    for (const Patch& p : datei.patches)
        if (p.versionC > aktuell) neu << QStringLiteral("  ") + p.titel + QStringLiteral(" (Version %1)").arg(p.versionC);
    // A file with nothing new for this logbook is not kept: it would run
    // unasked at a later start, against an older logbook.
    if (neu.isEmpty()) {
        protokoll(QStringLiteral("Geladene SQLUpdates.xml enthält nichts Neueres als Version %1; nicht übernommen.").arg(aktuell));
        return false;
    }
    {
        const bool ja = wk::dialoge().frageJaNein(
            QStringLiteral("Vom Update-Server wurden diese Datenbank-Updates geladen:\r") + neu.join(QLatin1Char('\r'))
            + QStringLiteral("\r\rVor dem Einspielen wird die Datenbank gesichert.\rMöchtest du die Updates jetzt einspielen?"));
        if (!ja) {
            liste << QStringLiteral("Die geladenen Datenbank-Updates wurden nicht eingespielt.");
            protokoll(QStringLiteral("Geladene Updates vom Nutzer abgelehnt."));
            return false;
        }
        QString sicherung, fehler;
        wk::fortschritt().zeigenBeschaeftigt(QStringLiteral("Datenbank wird gesichert ..."));
        // The backup runs before the file is replaced. If it fails, the old local file stays, so
        // the downloaded scripts never run.
        const bool gesichert = wk::db::sicherung::fctDatenbankSichern({}, false, &fehler, &sicherung);
        wk::fortschritt().schliessen();
        if (!gesichert) {
            wk::dialoge().fehler(QStringLiteral("Die Datenbank konnte nicht gesichert werden; die Updates werden nicht eingespielt.\r")
                                 + fehler);
            liste << QStringLiteral("Die geladenen Datenbank-Updates wurden nicht eingespielt (keine Sicherung).");
            protokoll(QStringLiteral("Geladene Updates nicht eingespielt, Sicherung fehlgeschlagen: ") + fehler);
            return false;
        }
        protokoll(QStringLiteral("Sicherung vor dem Update: ") + sicherung);
        liste << QStringLiteral("Die Datenbank wurde vor dem Update gesichert: ") + QDir::toNativeSeparators(sicherung);
    }
    QDir().mkpath(updateOrdner());
    // QSaveFile writes to a temporary file and replaces the target only on commit. A short write
    // or a failed commit therefore leaves the old file intact.
    QSaveFile ziel(updateDateiPfad());
    if (!ziel.open(QIODevice::WriteOnly) || ziel.write(xml) != xml.size() || !ziel.commit()) {
        wk::dialoge().fehler(QStringLiteral("Die Datei SQLUpdates.xml konnte nicht geschrieben werden: ") + ziel.errorString());
        return false;
    }
    protokoll(QStringLiteral("SQLUpdates.xml vom Update-Server übernommen (geladen %1).").arg(datei.geladen));
    return true;
}

} // namespace

OnlinePruefung pcdUpdatesOnlinePruefen(bool anzeigen)
{
    OnlinePruefung o;
    // The local versions are read before any request, so the comparisons below use the state
    // before this check.
    const int aktuell = fctDbVersion();
    const QString eigene = programmVersion();
    splash(QStringLiteral("Updates prüfen..."));
    QByteArray geladenXml;
    UpdateDatei geladen;
    bool herunterGeladen = false;

    // The online part runs only when fctOnlineErlaubt returns 2. On any other value it goes
    // straight to the local file below.
    if (fctOnlineErlaubt(true) == 2) {
        const QString adresse = fctURL(QLatin1String(zweck::CheckVersion));
        if (!adresse.isEmpty() && adresseFreigeben(QUrl(adresse))) {
            o.online = true;
            const HttpAntwort a = fctHTTPHolenMitFortschritt(mitSitzung(adresse), QStringLiteral("Updates prüfen..."));
            QDomDocument antwort;
            QString xmlFehler;
            // An answer that arrived but is no XML gives an information box and leaves erreicht
            // false. Only a readable answer reaches the next branch.
            if (a.ok && !antwort.setContent(a.daten, &xmlFehler)) {
                wk::dialoge().info(QStringLiteral("Überprüfung auf Updates war nicht möglich:\r")
                                   + QStringLiteral("Die Antwort des Servers ist kein gültiges XML (%1).").arg(xmlFehler));
            } else if (a.ok) {
                o.erreicht = true;
                const QDomElement w = antwort.documentElement();
                bool zahl = false;
                o.serverDbVersion = kind(w, "dbversion").text().trimmed().toInt(&zahl);
                o.serverProgrammVersion = kind(w, "programmversion").text().trimmed();
                // The server's version counts only when it is an integer, and only when it is
                // above the logbook's.
                if (zahl && o.serverDbVersion > aktuell) {
                    o.neueDbUpdates = true;
                    if (anzeigen) wk::dialoge().info(QStringLiteral("Es sind online neue Updates für die Datenbank vorhanden."));
                    splash(QStringLiteral("Download von Updates..."));
                    const QString quelle = fctURL(QLatin1String(zweck::DownloadDbUpdate));
                    const bool frei = !quelle.isEmpty() && adresseFreigeben(QUrl(quelle));
                    // Without a usable address nothing is fetched. The empty answer then falls
                    // into the failure branch below, which reports "keine Adresse" when no error
                    // text is set.
                    const HttpAntwort d = !frei ? HttpAntwort{}
                                                : fctHTTPHolenMitFortschritt(QUrl(quelle), QStringLiteral("Download von Updates..."));
                    // The file counts only with the maker's signature beside it.
                    SignaturPruefung echt = SignaturPruefung::Fehlt;
                    if (d.ok) {
                        const HttpAntwort sig =
                            fctHTTPHolenMitFortschritt(signaturAdresse(QUrl(quelle)), QStringLiteral("Download von Updates..."));
                        // The signature lies beside the file. When it cannot be fetched, empty
                        // bytes are checked, and the check then fails.
                        echt = signaturPruefen(d.daten, sig.ok ? sig.daten : QByteArray());
                    }
                    QString lesefehler;
                    QDomDocument doc;
                    // An unsigned or wrongly signed file is dropped before it is parsed, and it is
                    // never stored.
                    if (d.ok && echt != SignaturPruefung::Gueltig) {
                        const QString text = signaturFehlerText(echt, QStringLiteral("Die geladene Datei SQLUpdates.xml"));
                        wk::dialoge().fehler(text);
                        o.liste << text;
                        protokoll(QStringLiteral("Geladene SQLUpdates.xml ohne gültige Signatur verworfen."));
                    } else if (d.ok && updateDateiLesen(d.daten, geladen, &lesefehler) && doc.setContent(d.daten)) {
                        // The time of the download travels with the file.
                        QDomElement l = doc.createElement(QStringLiteral("loaded"));
                        l.appendChild(doc.createTextNode(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))));
                        doc.documentElement().appendChild(l);
                        // What gets stored is the re-serialized document with the added element,
                        // not the downloaded bytes.
                        geladenXml = doc.toByteArray(1);
                        geladen.geladen = l.text();
                        herunterGeladen = true;
                    } else {
                        const QString grund = !d.ok ? (d.fehler.isEmpty() ? QStringLiteral("keine Adresse") : d.fehler) : lesefehler;
                        wk::dialoge().fehler(QStringLiteral("Das Update konnte nicht geladen werden!"));
                        o.liste << QStringLiteral("Das Update konnte nicht geladen werden!");
                        protokoll(QStringLiteral("Download der Datenbank-Updates fehlgeschlagen: ") + grund);
                    }
                } else {
                    o.liste << QStringLiteral("Es sind keine Updates für die Datenbank vorhanden.");
                }
                if (!o.serverProgrammVersion.isEmpty()) {
                    if (versionVergleichen(eigene, o.serverProgrammVersion) >= 0) {
                        o.liste << QStringLiteral("Es sind keine neuen Updates für das Programm verfügbar.");
                    } else {
                        o.neuesProgramm = true;
                        if (anzeigen) {
                            o.liste << QStringLiteral("Es sind online neue Updates für das Programm verfügbar.");
                            if (g_umgebung.formulareVerbergen) g_umgebung.formulareVerbergen();
                            const QString seite = urlOhneMeldung(QLatin1String(zweck::Downloads));
                            // The browser opens only when the result is shown. The maker's page is
                            // the fallback when no download address is configured.
                            browserOeffnen(seite.isEmpty() ? QUrl(Herstellerseite) : mitSitzung(seite));
                        }
                    }
                }
                if (anzeigen) {
                    if (g_umgebung.ergebnisZeigen)
                        g_umgebung.ergebnisZeigen(o.liste, dbVersionText(), eigene);
                    else
                        wk::dialoge().info(o.liste.join(QLatin1Char('\r')), QStringLiteral("Wandkladde Update"));
                }
            } else {
                QString text = a.fehler;
                // A 404 is recognised either by the status or by the error text, and then reported
                // as a missing page together with its address.
                if (a.status == 404 || text.contains(QLatin1String("404")))
                    text = QStringLiteral("Webseite nicht gefunden. (") + urlOhneMeldung(QLatin1String(zweck::CheckDbVersion))
                           + QLatin1Char(')');
                wk::dialoge().info(QStringLiteral("Überprüfung auf Updates war nicht möglich:\r") + text);
            }
        }
    }
    // Runs after the online part. The local scripts are applied in every case, whether offline,
    // refused, declined or replaced.
    if (herunterGeladen) o.dateiErsetzt = geladeneDateiUebernehmen(geladenXml, geladen, o.liste);
    o.eingespielt = pcdDatenbankUpdatesEinspielen(anzeigen);
    return o;
}

} // namespace wk::online

/*
 * Restores a backup over a local or server logbook, and removes what an interrupted local restore
 * left. pcdDatenbankWiederherstellen first checks the target and the backup file while still
 * connected and asks the user. It may then write a rescue backup, unpacks a ZIP into a temporary
 * folder and hands over to lokalWiederherstellen or serverWiederherstellen. Both use one Ablauf,
 * which holds the target path and whether a connection existed; trennen and verbinden each act
 * only once per disconnection. Every path that disconnected reconnects, failures inside the two
 * halves and success in the caller, which also announces the change and resets settings that steer
 * the next start.
 */
#include "db/sicherung/Sicherung.h"
#include "db/Rueckgaengig.h"

#include "config/Dialoge.h"
#include "config/Einstellungen.h"
#include "config/Fortschritt.h"
#include "config/Konfiguration.h"
#include "config/Registry.h"
#include "db/Stapelmeldung.h"
#include "db/DM1.h"
#include "db/FbIntern.h"
#include "db/Verbindungsfehler.h"
#include "db/sicherung/Dienst.h"
#include "db/sicherung/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <memory>
#include "db/sicherung/Gemeinsam.h"

namespace wk::db::sicherung {

namespace e = wk::einstellung;
using namespace intern;

// ---------------------------------------------------------------- restore

namespace {

// State of one restore run. warVerbunden is fixed at the start; getrennt is set by trennen and
// cleared by verbinden, so repeated calls do nothing and verbinden never connects what was not
// connected before.
struct Ablauf {
    const Wiederherstellung& w;
    TDM1& dm;
    QString db;
    bool warVerbunden;
    bool getrennt = false;

    void meldung(const QString& t) const
    {
        // Protocol lines appear only in interactive runs; dialogs are shown either way.
        if (w.interaktiv) zeile(t);
    }
    void trennen()
    {
        // Returns at once when there was no connection or it is already cut, so vorDemTrennen runs
        // at most once per disconnection.
        if (!warVerbunden || getrennt) return;
        if (w.vorDemTrennen) w.vorDemTrennen();
        try {
            // Open work is committed before closing; a failing commit does not stop the
            // disconnection.
            dm.commitRetaining();
        } catch (const DbFehler&) {
        }
        dm.pcdDBVerbindungAbbauen();
        getrennt = true;
        meldung(QStringLiteral("Datenbankverbindung getrennt..."));
    }
    bool verbinden()
    {
        if (!getrennt) return true;
        QString text;
        // Connects to db, which is w.datenbank when that was given, so the run ends connected to
        // the restored target.
        const bool ok = dm.fctVerbinden(db, &text);
        if (!ok) {
            // After a failed reconnection getrennt stays true, so a later call tries again;
            // nachDemVerbinden runs only after success.
            wk::dialoge().fehler(text);
            return false;
        }
        getrennt = false;
        if (w.nachDemVerbinden) w.nachDemVerbinden();
        return true;
    }
    void schwererFehler(const QString& warum) const
    {
        wk::dialoge().fehler(QStringLiteral("Während der Wiederherstellung ist ein schwerwiegender Fehler aufgetreten.\r")
                             + warum);
        meldung(QStringLiteral("Schwerer Fehler!"));
        meldung(warum);
        meldung(QString());
    }
};

// A local file: the safety copy beside it, the backup into a new file, a check,
// one rename.
Ausgang lokalWiederherstellen(Ablauf& a, const QString& quelle, const QString& datei)
{
    const QString db = a.db;
    // The safety copy has one fixed name per folder; each restore replaces it, and a successful
    // one leaves it in place.
    const QString sicherheitskopie = ordnerVon(db) + QStringLiteral("/Sicherheitskopie.fdb");
    // This is the scratch name pcdWiederherstellungsResteEntfernen looks for at start.
    const QString neu = nebenDatei(db, QStringLiteral(".wiederherstellung.fdb"));
    // The connection is cut before the check, so our own connection's lock is not mistaken for
    // another program's.
    a.trennen();

    // When there is no file yet, as on a first start, there is nothing to check or copy.
    if (QFileInfo(db).isFile()) {
        // Another program that holds the file would go on writing into the
        // replaced one and lose its work: then nothing is replaced.
        if (vonAnderemGehalten(db)) {
            wk::dialoge().fehler(QStringLiteral("Die Datenbank\r%1\rwird von einem anderen Programm benutzt und "
                                                "kann jetzt nicht ersetzt werden. Die Wiederherstellung wurde nicht "
                                                "begonnen.").arg(db));
            a.verbinden();
            return Ausgang::Fehlgeschlagen;
        }
        QString warum;
        // An old safety copy that cannot be removed stops the restore just like a failed copy. A
        // half copy is then removed and the connection rebuilt.
        if (!entfernen(sicherheitskopie)) warum = QStringLiteral("%1 lässt sich nicht ersetzen.").arg(sicherheitskopie);
        if (!warum.isEmpty() || !dateiKopieren(db, sicherheitskopie, &warum)) {
            if (QFileInfo(sicherheitskopie).isFile()) entfernen(sicherheitskopie);
            wk::dialoge().fehler(QStringLiteral("Von der Datenbank konnte keine Sicherungskopie angelegt werden!\r") + warum);
            a.meldung(QStringLiteral("Die Wiederherstellung wurde nicht begonnen; die Datenbank ist unverändert."));
            a.verbinden();
            return Ausgang::Fehlgeschlagen;
        }
    }
    a.meldung(QStringLiteral("Datenbankwiederherstellung startet ..."));
    a.meldung(QStringLiteral("Datenbank: ") + db);
    a.meldung(QStringLiteral("Sicherungsdatei: ") + datei);
    // A scratch file left from before is removed before the service writes it.
    entfernen(neu);
    QString fehler;
    try {
        std::unique_ptr<FbDienst> d;
        try {
            // The local engine's service manager is used; a failure to attach is logged and
            // rethrown to the outer catch.
            d = std::make_unique<FbDienst>(QStringLiteral("service_mgr"), TDM1::benutzerName(), TDM1::passwort());
        } catch (const DbFehler&) {
            a.meldung(QStringLiteral("RestoreService konnte nicht aktiviert werden."));
            throw;
        }
        d->wiederherstellen(quelle, neu, false, zeilenZiel(a.w.interaktiv));
        // The service is released before the new file is opened for the check and renamed.
        d.reset();
        logbuchPruefen(neu);
        // The replacing file takes the old logbook's permissions.
        if (QFileInfo(db).isFile()) QFile::setPermissions(neu, QFile::permissions(db));
        if (!ersetzen(neu, db))
            throw DbFehler(QStringLiteral("Die wiederhergestellte Datenbank kann nicht an die Stelle von %1 treten.").arg(db));
    } catch (const DbFehler& f) {
        // The not-a-logbook text is shown as it is; any other error is worded with the backup
        // file's name.
        fehler = f.text() == TextKeinLogbuch ? f.text() : wiederherstellungsFehlerText(datei, f);
    }
    // This runs in every case: after a successful rename the scratch file no longer exists, and
    // after a failure it is only scratch.
    entfernen(neu);
    if (!fehler.isEmpty()) {
        a.schwererFehler(fehler + QStringLiteral("\r\rDie bisherige Datenbank ist unverändert."));
        // The safety copy is written back only when db is gone; a db that still exists was not
        // replaced.
        if (!QFileInfo(db).isFile() && QFileInfo(sicherheitskopie).isFile()) {
            a.meldung(QStringLiteral("Sicherungskopie zurückschreiben..."));
            a.meldung(sicherheitskopie);
            QString warum;
            if (!dateiKopieren(sicherheitskopie, db, &warum))
                wk::dialoge().fehler(QStringLiteral("Die Sicherungskopie konnte nicht reaktiviert werden!"));
        }
        a.verbinden();
        return Ausgang::Fehlgeschlagen;
    }
    // The connection stays down; the caller rebuilds it after success.
    return Ausgang::Wiederhergestellt;
}

// A server database: its files cannot be renamed from here. A safety backup
// comes here first, then the backup is restored into a scratch database on
// the server and checked; only then does it replace the logbook. A failed
// replace puts the safety backup back.
Ausgang serverWiederherstellen(Ablauf& a, const QString& quelle, const QString& datei)
{
    // sp splits the path into server and server-side file; probe is named beside the server's own
    // file, so the scratch database lies next to the logbook on the server.
    const ServerPfad sp = serverPfadZerlegen(a.db);
    const QString dienst = dienstName(a.db);
    const QString serverDatei = serverDateiname(a.dm, a.db);
    const QString probe = nebenDatei(serverDatei, QStringLiteral(".wiederherstellung.fdb"));
    // The safety backup is a local file in the backup folder, named after the server file with
    // ".fbk", so restores of the same database replace it.
    const QString sicherheitskopie = e::DatenSicherungPfad.lesen() + QStringLiteral("/Sicherheitskopie ")
                                     + QFileInfo(nebenDatei(serverDatei, QStringLiteral(".fbk"))).fileName();

    a.meldung(QStringLiteral("Sicherheitskopie vom Datenbankserver: ") + sicherheitskopie);
    // It is taken while still connected, since fctSichern backs up the connected database; if it
    // fails, nothing starts.
    const Ergebnis sicherung = fctSichern(sicherheitskopie, false);
    if (!sicherung.ok) {
        wk::dialoge().fehler(QStringLiteral("Von der Datenbank konnte keine Sicherungskopie angelegt werden!\r") + sicherung.fehler);
        return Ausgang::Fehlgeschlagen;
    }

    a.meldung(QStringLiteral("Datenbankwiederherstellung startet ..."));
    a.meldung(QStringLiteral("Datenbank: ") + a.db);
    a.meldung(QStringLiteral("Sicherungsdatei: ") + datei);
    // The test restore: the logbook is not touched yet.
    try {
        FbDienst d(dienst, TDM1::benutzerName(), TDM1::passwort());
        // The test restore goes into probe, not into the logbook; the local file is fed to the
        // server through the connection.
        stromWiederherstellen(d, quelle, probe, false, zeilenZiel(a.w.interaktiv));
    } catch (const DbFehler& f) {
        // A partly created scratch database is dropped; errors while dropping it are ignored.
        datenbankLoeschen(sp.server + QLatin1Char(':') + probe);
        a.schwererFehler(wiederherstellungsFehlerText(datei, f) + QStringLiteral("\r\rDie bisherige Datenbank ist unverändert."));
        return Ausgang::Fehlgeschlagen;
    }
    try {
        // The scratch database is opened through the server as server:path for the check.
        logbuchPruefen(sp.server + QLatin1Char(':') + probe);
    } catch (const DbFehler& f) {
        datenbankLoeschen(sp.server + QLatin1Char(':') + probe);
        a.schwererFehler(f.text() + QStringLiteral("\r\rDie bisherige Datenbank ist unverändert."));
        return Ausgang::Fehlgeschlagen;
    }
    // The scratch database is dropped before the real restore; it only showed that the backup
    // restores and is a logbook.
    datenbankLoeschen(sp.server + QLatin1Char(':') + probe);
    // The connection is cut only now, just before the restore that may replace the logbook.
    a.trennen();
    try {
        FbDienst d(dienst, TDM1::benutzerName(), TDM1::passwort());
        stromWiederherstellen(d, quelle, sp.datei, true, zeilenZiel(a.w.interaktiv));
        // On success the connection stays down for the caller to rebuild.
        return Ausgang::Wiederhergestellt;
    } catch (const DbFehler& f) {
        QString warum = f.text();
        // Still there and whole (another computer kept it open, say): leave it.
        bool heil = false;
        try {
            // A logbook that still opens was left untouched by the failed replace, so the safety
            // backup is not written over it.
            logbuchPruefen(a.db);
            heil = true;
        } catch (const DbFehler&) {
        }
        if (heil) {
            a.schwererFehler(QStringLiteral("Die Datenbank auf dem Server konnte nicht ersetzt werden; sie ist unverändert.\r"
                                            "Wird sie noch von anderen Rechnern benutzt?\r\r(")
                             + warum + QLatin1Char(')'));
        } else {
            a.schwererFehler(warum);
            a.meldung(QStringLiteral("Sicherungskopie zurückschreiben..."));
            a.meldung(sicherheitskopie);
            try {
                FbDienst d(dienst, TDM1::benutzerName(), TDM1::passwort());
                // The safety backup replaces whatever the failed restore left.
                stromWiederherstellen(d, sicherheitskopie, sp.datei, true, zeilenZiel(a.w.interaktiv));
            } catch (const DbFehler&) {
                wk::dialoge().fehler(QStringLiteral("Die Sicherungskopie konnte nicht reaktiviert werden!\r") + sicherheitskopie);
            }
        }
        a.verbinden();
        return Ausgang::Fehlgeschlagen;
    }
}

} // namespace

Ausgang pcdDatenbankWiederherstellen(const Wiederherstellung& w)
{
    OhneRueckgaengig ohne(QStringLiteral("Wiederherstellung"));
    auto& dm = dm1();
    // The target is w.datenbank or, when that is empty, the connected database's path; whether a
    // connection existed is fixed here for the whole run.
    Ablauf a{w, dm, w.datenbank.isEmpty() ? dm.verbindung().pfad() : w.datenbank, dm.verbunden()};
    if (a.db.isEmpty()) {
        wk::dialoge().info(QStringLiteral("Datenbankpfad nicht korrekt"));
        return Ausgang::Abgebrochen;
    }
    const bool server = istServerPfad(a.db);
    // A local target must exist, except on a first start.
    if (!w.ersterStart && !server && !QFileInfo(a.db).isFile()) {
        wk::dialoge().info(QStringLiteral("Datenbankpfad nicht korrekt"));
        return Ausgang::Abgebrochen;
    }
    // A server restore needs the live connection: the safety backup, the server's file name and
    // the reconnection all go through it.
    if (server && !a.warVerbunden) {
        wk::dialoge().fehler(QStringLiteral("Eine Datenbank auf einem Server wird nur bei bestehender Verbindung wiederhergestellt."));
        return Ausgang::Abgebrochen;
    }
    if (w.interaktiv) {
        if (!wk::dialoge().frageJaNein(QStringLiteral(
                "Bei der Einspielung eines BackUps gehen deine derzeitigen Daten verloren!\r(Nach der Wiederherstellung "
                "wird das Programm neu gestartet. \rDabei wird online auf Updates für die wiederhergestellte Version "
                "geprüft.)\r\rBackUp jetz einspielen?")))
            return Ausgang::Abgebrochen;
        wk::meldungsbereich().formulareVerbergen();
        wk::meldungsbereich().leeren();
        wk::meldungsbereich().zeigen();
    }
    // The file is chosen while still connected: cancelling changes nothing.
    QString datei = w.datei;
    if (datei.isEmpty()) {
        datei = wk::dialoge().dateiOeffnen(QStringLiteral("WK Datensicherung Wiederherstellen"),
                                           e::DatenSicherungPfad.lesen(), fctDateifilter(true));
        if (datei.isEmpty()) {
            wk::dialoge().info(QStringLiteral("Wiederherstellung wurde vom Nutzer abgebrochen!"));
            return Ausgang::Abgebrochen;
        }
    }
    // A given or chosen file that does not exist ends the run before anything changes.
    if (!QFileInfo(datei).isFile()) {
        wk::dialoge().fehler(QStringLiteral("Die Datensicherung\r%1\rwurde nicht gefunden.").arg(datei));
        return Ausgang::Abgebrochen;
    }
    a.meldung(QStringLiteral("Wandkladde Datenbankwiederherstellung ") + jetztText());
    a.meldung(QString());
    a.meldung(QStringLiteral("Datei: ") + datei);

    // From here on the progress display closes on every return.
    wk::FortschrittSchliesser zu;
    wk::fortschritt().zeigenBalken(QStringLiteral("Datensicherung wird eingespielt"));
    wk::fortschritt().setzeMaximum(3000);

    if (a.warVerbunden) {
        // Open work is committed so the rescue and safety backups include it; a failing commit is
        // ignored.
        try {
            dm.commitRetaining();
        } catch (const DbFehler&) {
        }
    }
    if (w.rettung && a.warVerbunden) {
        // The rescue backup lies beside a local database, or in the backup folder for a server;
        // its fixed name is replaced each time, and a failure stops the run with the data
        // unchanged.
        const QString rettung = (server ? e::DatenSicherungPfad.lesen() : ordnerVon(a.db))
                                + QStringLiteral("/last_rescue.dbbackup.fbk");
        const Ergebnis r = fctSichern(rettung, false);
        if (!r.ok) {
            wk::dialoge().fehler(QStringLiteral("Vor der Wiederherstellung konnte keine Sicherung der derzeitigen Daten "
                                                "angelegt werden:\r")
                                 + r.fehler + QStringLiteral("\r\rDie Wiederherstellung wird nicht begonnen."));
            return Ausgang::Fehlgeschlagen;
        }
    }

    // An archive is unpacked into the temporary folder, never beside itself.
    QString tmp = w.tmpOrdner.isEmpty() ? QDir::tempPath() : w.tmpOrdner;
    QDir().mkpath(tmp);
    // The folder and everything unpacked into it are removed when the function returns, after the
    // restore has used them.
    QTemporaryDir entpackt(tmp + QStringLiteral("/wk_wiederherstellung_XXXXXX"));
    QString quelle = datei;
    // Only a ".zip" name is unpacked; any other file goes to the service as it is.
    if (datei.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)) {
        a.meldung(QStringLiteral("Datensicherung entpacken ..."));
        QString fehler;
        if (!entpackt.isValid())
            fehler = QStringLiteral("Im Ordner %1 kann nichts entpackt werden.").arg(tmp);
        else
            quelle = fctEntpacken(datei, entpackt.path(), &fehler);
        // Either an error text or an empty result means nothing usable was unpacked.
        if (!fehler.isEmpty() || quelle.isEmpty()) {
            wk::dialoge().fehler(fehler + QStringLiteral("\r\rDie Datenbank ist unverändert."));
            return Ausgang::Fehlgeschlagen;
        }
    }

    // quelle is the file the service reads; datei, the user's choice, appears in the messages.
    const Ausgang aus = server ? serverWiederherstellen(a, quelle, datei) : lokalWiederherstellen(a, quelle, datei);
    if (aus != Ausgang::Wiederhergestellt) return aus;

    // A failed reconnection is shown by verbinden, but the outcome stays Wiederhergestellt.
    a.verbinden();
    // One batch notice that everything changed, rather than one per table.
    Aenderungen::instanz().melden(allesGeaendert());
    a.meldung(QStringLiteral(" "));
    a.meldung(QStringLiteral("Datenbankwiederherstellung abgeschlossen "));
    a.meldung(TextNeustart + QLatin1Char(' '));
    e::LetzteWiederherstellung.setzen(jetztText());
    // The display mode is reset and both online dates are set to 01.01.2000, so the next start
    // checks for updates, as the question announced.
    e::Anzeigemodus.setzen(QStringLiteral("Formular"));
    e::OnlineLetzte.setzen(QStringLiteral("01.01.2000"));
    e::OnlineLetzteUpdatePruefung.setzen(QStringLiteral("01.01.2000"));
    return aus;
}

bool pcdWiederherstellungsResteEntfernen(const QString& db)
{
    // Only a local logbook has a scratch file beside it; empty names and server paths are ignored.
    if (db.isEmpty() || istServerPfad(db)) return false;
    const QString rest = nebenDatei(db, QStringLiteral(".wiederherstellung.fdb"));
    // A scratch file that an engine still holds belongs to a restore in progress and is left
    // alone.
    if (!QFileInfo(rest).isFile() || vonAnderemGehalten(rest)) return false;
    return QFile::remove(rest);
}

} // namespace wk::db::sicherung

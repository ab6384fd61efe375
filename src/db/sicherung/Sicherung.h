#pragma once
// Backup, restore and automatic backup of the logbook with Firebird's own
// services, optionally in ZIP archives. Everything the user is told goes
// through wk::dialoge(), the step-by-step output into the message pane
// (wk::meldungsbereich()) and the progress display (wk::fortschritt()).
//
// Other parts that need a backup before they change much (a downloaded
// script, say) call fctDatenbankSichern():
//   QString fehler;
//   if (!wk::db::sicherung::fctDatenbankSichern({}, false, &fehler)) { ... stop, show fehler ... }
#include <QDateTime>
#include <QString>
#include <functional>

namespace wk::db::sicherung {

// --- names
QString fctSicherungsName(const QDateTime& zeit);      // "WK Sicherung yyyymmdd_hhmm.fbk"
QString fctAutoSicherungsName(const QDateTime& zeit);  // "WKAutoSave yyyymmdd_hhmm.fbk"
// True for the program's own automatic backups, plain or zipped.
bool istAutoSicherung(const QString& dateiname);
// The backup file for a chosen name: ".zip" off, ".fbk" on when missing.
QString fctSicherungsDatei(const QString& gewaehlt);
// The filter of the file dialogs; the compressed kind first when asked.
QString fctDateifilter(bool komprimiertZuerst);
// Whether a backup saved as `datei` with the dialog's filter `filter` is
// compressed: a name ending in ".zip" or a ZIP filter says yes, the plain
// backup filter no; otherwise ("Alle") `vorgabe` decides.
bool fctKomprimiertNachWahl(const QString& datei, const QString& filter, bool vorgabe);

// --- backup
struct Ergebnis {
    bool ok = false;
    QString datei;    // written: the ".fbk" or its ".fbk.zip"
    QString fehler;   // German, when !ok
};

// Backs up the connected logbook into `datei` (empty: the backup folder with
// the proposed name), compressed into datei + ".zip" when asked. Writes the
// protocol into the message pane and the results into the settings; asks
// nothing and shows no message box. A failed backup leaves no file behind and
// never replaces an older file of the same name.
Ergebnis fctSichern(const QString& datei, bool komprimieren);

// The same for callers that only need yes or no.
bool fctDatenbankSichern(const QString& datei, bool komprimieren, QString* fehler, QString* geschrieben = nullptr);

// The menu's backup: progress, message pane (shown when logZeigen), the save
// dialog when datei is empty, an error box on failure.
bool pcdDatensicherung(bool logZeigen, bool komprimieren, const QString& datei = {});

// --- automatic backup at close
// The folder of automatic backups, with a trailing separator; created.
QString fctAutoSicherungsOrdner();
// Makes the automatic backup; a failure is kept for the next start (see
// fctAutoSicherungsFehlerMelden) and returned, never shown now.
Ergebnis pcdAutoSicherung();
// Deletes the oldest of the program's own automatic backups in `ordner`
// while together they take more than grenzeBytes; the newest is always kept,
// other files are never touched, and the first file that cannot be deleted
// ends the thinning. Returns the number deleted.
int pcdAutoSicherungenBegrenzen(const QString& ordner, qint64 grenzeBytes);
// The limit in bytes: AutoSaveLimit@DatenSicherung, else the registry value
// AutoSaveLimit, in MB (50 when neither is set).
qint64 fctAutoSicherungsGrenze();
// At start: shows a kept failure of the last automatic backup once.
void fctAutoSicherungsFehlerMelden();

// --- restore
struct Wiederherstellung {
    QString datei;          // the backup (".fbk" or ".zip"); empty: ask
    QString datenbank;      // the database to replace; empty: the connected one
    bool interaktiv = true; // questions and protocol lines
    bool rettung = false;   // a backup of the current data first
    QString tmpOrdner;      // where an archive is unpacked (the program's "tmp")
    bool ersterStart = false;   // no database yet: nothing to check or keep
    // Around the disconnection: free what holds statements, clear and
    // rebuild the views, switch the edit lock.
    std::function<void()> vorDemTrennen;
    std::function<void()> nachDemVerbinden;
};

enum class Ausgang { Wiederhergestellt, Abgebrochen, Fehlgeschlagen };

// Restores a backup. The backup goes into a new database first; only when
// that worked and the new database opens as a logbook does it take the old
// one's place (a local file is swapped in one rename; on a server the
// replacing restore runs only after a test restore and a safety backup).
// Without a safety copy nothing starts. The connection, when there was one,
// is rebuilt in every way out and one batch notice goes out after a restore.
Ausgang pcdDatenbankWiederherstellen(const Wiederherstellung& w);

// At start, before connecting: removes the scratch database an interrupted
// restore of the local logbook `db` left beside it, unless another program is
// restoring into it right now. True when something was removed.
bool pcdWiederherstellungsResteEntfernen(const QString& db);

// "Versionssicherung leeren...": empties the route version log after asking.
void pcdVersionssicherungLeeren();

} // namespace wk::db::sicherung

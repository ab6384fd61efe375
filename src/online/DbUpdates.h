#pragma once
// Database updates: numbered SQL scripts in "DBUpdates/SQLUpdates.xml" below
// the program folder bring an older logbook up to the version this program
// needs. Each script runs in-process through our own script runner as one
// transaction: it is kept only when every statement ran and the database
// reports the script's version afterwards; otherwise it is rolled back.
//
// The online check can fetch a newer scripts file from the update server. A
// downloaded file never runs unchecked: it needs the maker's signature
// ("<address>.sig", see Signatur.h) and a script newer than the logbook, the
// user sees what it would do and confirms, the logbook is backed up, and only
// then the file replaces the local one and its scripts run. The local file of
// the program folder is trusted as an installed file.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace wk::online {

// The database version (DB_INTERNA.DB_VERSION_COMP) this program needs. The
// template database and the shipped scripts file end at this version.
inline constexpr int ErforderlicheDbVersion = 451;

struct Patch {
    int versionC = 0;    // DB_VERSION_COMP after the script
    int patchId = 0;     // place in the order of execution
    QString titel;
    QString sql;
};

struct UpdateDatei {
    QList<Patch> patches;   // the readable ones, by patch_id
    QString geladen;        // time of the download ("loaded"), empty for the shipped file
};

// Reads a scripts file. Patches with an empty or unreadable version or number
// are left out. False (with the reason) when the text is no XML document.
bool updateDateiLesen(const QByteArray& xml, UpdateDatei& datei, QString* fehler = nullptr);

// programmordner + "DBUpdates/SQLUpdates.xml"
QString updateDateiPfad();
QString updateOrdner();

// DB_VERSION_COMP; 0 when it cannot be read. The text: main.sub.comp.
int fctDbVersion();
QString dbVersionText();

struct SkriptErgebnis {
    bool ok = false;
    QString fehler;         // why it failed (German), with the statement
    int anweisungen = 0;    // statements run
};
// Runs one script as one transaction and checks that the database is at
// version afterwards. COMMIT inside the script does not end the transaction;
// what needs a committed structure belongs in the next script. Statements of
// the command-line tool that would reach outside the database (SHELL, INPUT,
// OUTPUT, CONNECT, CREATE DATABASE ...) fail the script.
SkriptErgebnis fctSkriptAusfuehren(const QString& skript, int version);

struct EinspielErgebnis {
    QStringList liste;        // "<titel> OK", "<titel> Fehlgeschlagen!", ...
    QStringList fehler;       // "<titel>: <reason>" of each failure
    int ausgefuehrt = 0;
    bool dateiFehlt = false;
    bool dateiDefekt = false;
};
// Applies every script of the local scripts file that is newer than the
// database, in patch order. The first failing script is rolled back and the
// later ones are not run (each script expects the version before it).
// anzeigen: the result list as an information box.
EinspielErgebnis pcdDatenbankUpdatesEinspielen(bool anzeigen);

// The start's check. Passt: the database is (now) at least at erforderlich.
// Weiter: it is not, and the user chose to go on. Beenden: the user chose to stop.
enum class VersionPruefung { Passt, Weiter, Beenden };
VersionPruefung fctVersionPruefen(int erforderlich = ErforderlicheDbVersion);

// "Online auf Updates prüfen": version answer, database scripts, program version.
struct OnlinePruefung {
    bool online = false;        // a request was made
    bool erreicht = false;      // the version answer came and was readable
    int serverDbVersion = 0;
    QString serverProgrammVersion;
    bool neueDbUpdates = false;
    bool neuesProgramm = false;
    bool dateiErsetzt = false;  // the downloaded scripts file replaced the local one
    QStringList liste;          // the result lines of the update window
    EinspielErgebnis eingespielt;
};
OnlinePruefung pcdUpdatesOnlinePruefen(bool anzeigen);

// Four numbers a.b.c.d compared number by number: <0, 0, >0. Missing parts count 0.
int versionVergleichen(const QString& a, const QString& b);

// What the program around the online services does at certain points; the app
// fills these, tests leave them empty.
struct UpdateUmgebung {
    std::function<void(const QString&)> splashStatus;       // only while the splash is shown
    std::function<void()> vorDemTrennen;                     // free prepared statements of views
    std::function<void()> nachDemEinspielen;                 // views read afresh
    std::function<void()> formulareVerbergen;
    // The result window "Wandkladde Update"; without it the list is an information box.
    std::function<void(const QStringList& liste, const QString& dbVersion, const QString& programmVersion)> ergebnisZeigen;
};
void setzeUpdateUmgebung(const UpdateUmgebung& u);
UpdateUmgebung& updateUmgebung();

// The program's version text (four numbers); the application's version by default.
QString programmVersion();

} // namespace wk::online

#pragma once
// Where the program keeps its folder (configuration, logbook, protocols,
// pages). Run from a program folder of its own (the build's, or the one
// `./wk run` installs), that folder is it. Installed by the package, the
// executable lies in <prefix>/bin and the shipped folder in
// <prefix>/share/wandkladde; the program folder is then the user's data folder
// "Wandkladde VI" (XDG), filled from the shipped one.
#include <QString>

namespace wk {

struct Programmordner {
    QString pfad;      // with trailing separator
    QString vorlage;   // the shipped folder to copy from; empty: none
};

// The shipped folder relative to the executable's folder.
inline const QString VorlageRelativ = QStringLiteral("../share/wandkladde");
// Name of the program folder in the user's data folder.
inline const QString DatenordnerName = QStringLiteral("Wandkladde VI");
// The file in the program folder naming the shipped state last copied.
inline const QString VorlageStandDatei = QStringLiteral(".vorlage-stand");

// The program folder for an executable in `programmVerzeichnis`.
Programmordner fctProgrammordner(const QString& programmVerzeichnis);

// Copies the shipped folder into the program folder when it is new or the
// shipped files changed since the last copy (a package update). The logbook
// (Daten/WK6DATENBANK.FDB) and WKKonfiguration.xml are copied only when
// missing, never replaced. Each file is written aside and renamed, the state
// last: an interrupted copy is repeated at the next start, and never leaves a
// half logbook. False with a German text in *fehler.
bool pcdProgrammordnerFuellen(const Programmordner& ordner, QString* fehler);

} // namespace wk

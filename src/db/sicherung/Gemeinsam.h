#pragma once
// What backup and restore share: file steps that say why they failed, the
// texts of failures, the service's output lines, the check of a restored
// logbook. Only the two halves of db/sicherung use it.
#include "db/Fb.h"
#include "db/sicherung/Dienst.h"

#include <QString>

namespace wk::db {
class TDM1;
}

namespace wk::db::sicherung::intern {

inline const QString TextNeustart = QStringLiteral("Starte das Programm bitte neu!");
inline const QString TextKeinLogbuch = QStringLiteral("Die Datensicherung enthält kein Wandkladde-Logbuch.");
QString jetztText();
void zeile(const QString& t);
QString ordnerVon(const QString& datei);
// Removes a file of ours, read-only or not; true when it is gone.
bool entfernen(const QString& datei);
// German words for a system error number of a file operation.
QString systemFehlerText(int fehler);
// A copy that says why it failed; a half copy is removed.
bool dateiKopieren(const QString& von, const QString& nach, QString* warum);
// Whether an engine elsewhere has the database file open: it holds a lock on
// the file for as long. Asked without opening the database, which would
// change its header.
bool vonAnderemGehalten(const QString& datei);
// Puts `von` in the place of `nach` in one step: whoever looks sees the old
// file or the new one, never none and never half of one.
bool ersetzen(const QString& von, const QString& nach);
// German words for what went wrong with a file the services wrote or read.
QString dateiFehlerText(const DbFehler& f);
QString sicherungsFehlerText(const QString& datei, const DbFehler& f);
QString wiederherstellungsFehlerText(const QString& datei, const DbFehler& f);
// Size on the drive: whole clusters, in KB with two decimals or, above 1024 KB, in MB.
QString groessenText(const QString& datei);
bool gleichesLaufwerk(const QString& a, const QString& b);
// Each output line of a service: into the message pane when wanted, one step of the bar.
FbDienst::Zeile zeilenZiel(bool inDenBereich);
// A backup streamed from a server into a local file.
void stromSichern(FbDienst& d, const QString& datenbank, const QString& datei);
// A restore fed from a local file (a server reads it through the connection).
void stromWiederherstellen(FbDienst& d, const QString& quelle, const QString& datenbank, bool ersetzenErlaubt,
                           const FbDienst::Zeile& zeilen);
// Opens a restored database and checks it is a logbook.
void logbuchPruefen(const QString& pfad);
// Drops a scratch database on a server; errors do not matter.
void datenbankLoeschen(const QString& pfad);
// The name a server gives its own file, for a scratch database beside it.
QString serverDateiname(TDM1& dm, const QString& pfad);
QString nebenDatei(const QString& datei, const QString& anhang);
} // namespace wk::db::sicherung::intern

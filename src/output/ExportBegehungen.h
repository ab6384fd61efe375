#pragma once
// The ascent list of a person as a semicolon-separated file, through the
// staging table IMPORT_SONDERFORMATE: the format the import of special
// formats reads back (quoted fields, Windows code page, CR LF, uncertain
// dates and attempts written so they come back as they were).
#include <QString>
#include <QStringList>

namespace wk::output {

struct ExportErgebnis {
    int begehungen = 0;        // rows written
    QStringList ausgelassen;   // ascents that could not be staged (with the reason)
    bool abgebrochen = false;
    QString fehler;            // the file could not be written: the German text
    bool ok() const { return !abgebrochen && fehler.isEmpty(); }
};

// Fills IMPORT_SONDERFORMATE with the person's ascents (jahr 0: all years),
// showing the progress window; cancel leaves e.abgebrochen set.
void fctExportVorbereiten(int personId, int jahr, ExportErgebnis& e);
// Writes the staged rows to the file: a temporary file renamed at the end,
// so a failed or cancelled export leaves no half-written file.
bool fctExportSchreiben(const QString& datei, ExportErgebnis& e);
// The whole list without dialogs (the menu command asks for the file and
// tells the result): rows go to the file as they are read, through a
// temporary file renamed at the end. A row with a field longer than its
// column in the staging table (which the import reads the file back
// through) stays out, its reason in e.ausgelassen.
ExportErgebnis fctBegehungslisteExportieren(int personId, const QString& datei);

// "Begehungsliste " + user name + " " + yyyymmdd_hhnn
QString begehungslisteVorschlag(const QString& nutzerName);

// The name a list uses for a person: "Vorname Nachname", the nickname when
// neither is known.
QString listenName(const QString& vorname, const QString& name, const QString& spitzname);

// Capitals with "ß" written "SS", as lists print the important places.
QString grossSS(const QString& s);

} // namespace wk::output

#pragma once
// Maintenance of the logbook as a whole, without widgets: the data check
// report, the statements of the script window, the figures of the about
// window, and the few database actions of the options window.
#include <QString>
#include <QStringList>
#include <functional>

namespace wk::db::wartung {

// "Datenbestand prüfen": the report, line by line into zeile. The two
// diagnosis counts of missing grades report a failure in words; any other
// failing count ends the check with the DbFehler (the lines so far stay).
// Changes no data.
void datenpruefung(int personId, const std::function<void(const QString&)>& zeile);

// --- the script window
// "Ausführen" of typed statements: line breaks become blanks, then the text
// is cut after every ";" (the semicolon stays with its piece); pieces are trimmed,
// empty ones are kept so the numbering follows the text.
QStringList anweisungenZerlegen(const QString& text);
// A script (SET TERM, comments, quoted ";"): its statements.
QStringList skriptAnweisungen(const QString& text);

// Why a statement may not run in the window, empty when it may: statements
// that end or split the transaction, or change the logbook beyond the
// reach of "Rollback" (another transaction, a moved sequence, the file itself).
QString anweisungVerweigert(const QString& anweisung);

struct Ergebnis {
    bool ok = false;
    bool abfrage = false;      // a select: zeilen is the number of rows read
    qint64 zeilen = 0;         // rows read or changed
    QStringList spalten;       // a select: field names
    QList<QStringList> werte;  // a select: the first rows as text
    QString fehler;            // German, when !ok
};
// Runs one statement on the program's transaction (commits nothing).
// A select keeps up to zeigen rows for display.
Ergebnis anweisungAusfuehren(const QString& anweisung, int zeigen = 20);

// --- the about window
struct Kennzahlen {
    qint64 laender = 0, regionen = 0, gebiete = 0, gipfel = 0, wege = 0;
    qint64 begehungen = 0, seilschaft = 0, personen = 0, nutzer = 0, kommentare = 0;
    qint64 eigeneBegehungen = 0, eigeneGipfel = 0;   // the person's successful ascents, summits climbed
    QString dbVersion;
    QString datei;
    qint64 dateigroesse = -1;   // bytes, -1 unknown (a server logbook)
};
Kennzahlen kennzahlen(int personId);

// --- the options window
// RP marks of the person on routes easier than VI: how many, and removing
// them in one unit of work (returns the rows changed).
qint64 rpLeichteWegeAnzahl(int personId);
qint64 rpLeichteWegeLoeschen(int personId);

// The user-defined ascent styles (ORIGINAL = 'F'), by name.
QStringList eigeneStile();
int stilId(const QString& stil);
QString stilName(int stilId);
qint64 stilVerwendungen(int stilId);
// Removes the style from every rope-team row, then the style; one unit of work.
void stilLoeschen(int stilId);

// NUTZER.AVATAR and the online account of a user.
bool avatarAn(int nutzerId);
void setzeAvatar(int nutzerId, bool an);
QString onlineName(int nutzerId);
void onlineKontoZuruecksetzen(int nutzerId);

} // namespace wk::db::wartung

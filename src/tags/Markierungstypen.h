#pragma once
// Tag types ("Markierungstypen", table TAGS) shared by all users: reading one
// with the record kinds it may be put on, creating top-level types and
// sub-types, saving, deleting a type, and deleting the current user's
// assignments of a type. Each change is one unit of work and ends in a
// notice (Satzart::Markierungstyp; eltern = the parent type, 0 on the top level).
#include <QString>
#include <QVector>

namespace wk::tags {

// One record kind a type may be put on (ZIELTYPEN with TAGABLE = 'T').
struct Verwendung {
    int zieltyp = 0;
    QString name;          // ZIELTYPEN.TYP
    bool verwendbar = false;
};

struct MarkierungstypDaten {
    int id = 0;
    QString titel;
    QString info;
    QString notiz;
    int icon = 0;           // as stored; 0 = the default symbol
    bool hinterKnoten = true;   // SHK
    int parent = 0;         // 0 on the top level
    int ebene = 0;
    bool vorgabe = false;   // part of the program's basic data
    bool gefunden = false;
};

// Tag keys the program itself relies on (literals in imports, ascents, checks
// and the start); they are never deleted, whatever VORGABE says.
bool istProgrammMarkierungstyp(int tagId);

MarkierungstypDaten markierungstypLesen(int tagId);
// Every tagable kind; for tagId 0 all unchecked.
QVector<Verwendung> verwendbarkeit(int tagId);
// Top-level types (for the parent list of the dialog), by position and title.
QVector<MarkierungstypDaten> obersteMarkierungstypen();

// Creates a type with its usability (zieltypen: the kinds it may be put on)
// and returns its key; 0 with the German reason in fehler for an empty title
// ("Es wurde kein Titel angegeben.") or a parent that is gone or not on the
// top level ("Falsche Zuordnung! Übergeordneter Typ nicht korrekt!"). A type
// without symbol gets the default symbol 124. Database errors are thrown
// (wk::db::DbFehler) and leave nothing behind.
int markierungstypAnlegen(MarkierungstypDaten t, const QVector<int>& zieltypen, QString* fehler = nullptr);
// Saves title, information and symbol of a type with its usability (the
// tags window); false when the title is empty (nothing written).
bool markierungstypSpeichern(const MarkierungstypDaten& t, const QVector<int>& zieltypen);
// Writes the usability of every tagable kind (one unit of work with its notice).
void verwendbarkeitSpeichern(int tagId, const QVector<int>& zieltypen);

// Assignments of the type, of every user (mitUnter: its sub-types' too).
qint64 anzahlZuordnungenAlle(int tagId, bool mitUnter);

// "Typ löschen": refuses built-in types ("Grunddaten"), asks with the number of
// assignments of all users that go with it (and the sub-types), deletes the
// type, its sub-types and their assignments in one unit of work. True when
// it was deleted.
bool markierungstypLoeschen(int tagId);

// "Markierungen": removes the current user's assignments of the type (and of
// its sub-types when mitUnter) after asking; reports what went. Returns the
// number removed (0: nothing, or the user said No).
qint64 pcdZuordnungenLoeschen(int tagId, bool mitUnter);

// The report line of pcdZuordnungenLoeschen.
QString textZuordnungenGeloescht(qint64 n, bool mitUnter, qint64 unter);

} // namespace wk::tags

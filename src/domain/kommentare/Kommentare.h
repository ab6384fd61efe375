#pragma once
// Comments from outside sources (imports, online) and the users' day notes,
// without widgets. Every change is one unit of work with its notice after it.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace wk::kommentare {

// One comment with its author, source and quality.
struct Kommentar {
    int id = 0;                 // 0: not found
    int zielTyp = 0;            // 7 route, 6 summit ...
    int zielId = 0;
    int autorId = 0;
    QString nic;                // author's nickname
    QDateTime zeitstempel;
    QString q;                  // quality symbol
    QString qText;              // its text (TT_TEXT)
    QString quelle;             // source name
    QString akz;                // source abbreviation
    QString text;
};

// Throws DbFehler; id 0 in the answer when there is no such comment.
Kommentar fctKommentarLesen(int id);

// Deletes the comment (its node goes with the notice).
void pcdKommentarLoeschen(int id);

// Appends the text to the route's description unless it already occurs in
// it (a line break before it when the description is not empty); with
// markieren the route also gets tag 68 of the current user, exactly once.
// True when the description changed.
bool fctAlsWegbeschreibung(int wegId, const QString& text, bool markieren);

// The comments of an author and his nickname.
int fctKommentareVonAutor(int autorId);
QString fctAutorNic(int autorId);
// Asks "Alle Kommentare (n) von nic jetzt löschen?" when the author exists
// and has comments; on Yes deletes them all. The number deleted, 0 when
// nothing was asked or the answer was No.
int fctKommentareVonAutorLoeschen(int autorId);

// ---- day notes (TAGESNOTIZ, one per user and date)
// The note's key, 0 when the user has none for that day.
int fctTagesnotiz(int nutzerId, const QDate& datum);
// "Samstag, 3. Mai 2025"
QString tagesnotizDatumText(const QDate& datum);
// An empty note (title and text blank after trimming) is not stored.
bool tagesnotizLeer(const QString& titel, const QString& notiz);
// Asks "Soll diese Notiz zum <date> gelöscht werden?" and deletes. True when deleted.
bool fctTagesnotizLoeschen(int id, const QDate& datum);

} // namespace wk::kommentare

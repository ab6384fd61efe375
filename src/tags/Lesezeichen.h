#pragma once
// Bookmarks ("Lesezeichen"): records remembered per user in LESEZEICHEN, with
// the view they were set in, a title, a path text and the node's symbol. Only
// the current user's bookmarks are read, changed or removed.
#include <QDateTime>
#include <QString>
#include <QVector>

namespace wk::tags {

// A bookmark row (the columns of LESEZEICHEN).
struct LesezeichenSatz {
    int id = 0;
    QString guid;
    int zielId = 0;
    int zielTyp = 0;
    QDateTime zeitstempel;
    int ansicht = 0;
    QString titel;
    QString info;
    int icon = -1;
};

// Saves the bookmark for the current user. When he already has one on the
// record only its time stamp is renewed and false is returned; true when a
// new row was written. A refused insert is false too (nothing is shown).
bool fctLesezeichenSpeichern(const LesezeichenSatz& l);
bool fctHatLesezeichen(int zielTyp, int zielId);
// Removes the user's bookmarks on the record; false when there was none.
bool fctLesezeichenLoeschen(int zielTyp, int zielId);
// The user's latest bookmarks, newest first (the "Extras" menu shows ten).
QVector<LesezeichenSatz> letzteLesezeichen(int anzahl = 10);
// The user's bookmark by its GUID (id 0 when there is none).
LesezeichenSatz lesezeichenNachGuid(const QString& guid);

} // namespace wk::tags

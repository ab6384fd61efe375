#pragma once
// Captions and image slots of the geographic nodes, built from the columns the
// expansion queries return.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace wk::tree {

// Upper case of the locale; with ssErsetzen every "ß" then becomes "SS".
QString inGrossbuchstaben(const QString& s, bool ssErsetzen);
// "Januar" .. "Dezember".
QString monatsname(int monat);

QString textRegion(const QString& region, bool bedeutend);
QString textGebiet(const QString& gebiet, bool bedeutend);
QString textGipfel(const QString& gipfel, bool bedeutend, int typ, int hoehe, int qualitaet);

// A route's columns as its caption needs them. uiaa and hilfsgrad come from the
// pitch record of an alpine route (TYP 10), erstbegehung is the short
// first-ascent text (empty: no first-ascent data).
struct WegZeile {
    QString weg, name2, grad, q, akz, grdo;
    int varZu = 0, qw = 0, si = 0, typ = 0;
    QString uiaa, hilfsgrad, erstbegehung;
};
QString textWeg(const WegZeile& w);

// Comment: quality text, author's nick and time stamp.
QString textKommentar(const QString& q, const QString& nic, const QDateTime& zeit);
// Comment group: the count, " Kommentare  " and the average quality text.
QString textKommentarGruppe(int anzahl, const QString& qualitaet);

// Ascent under a route: date (or the uncertain date's year / month and year),
// kind and style unless "Teilnahme", and the ascent's number in the route's history.
QString textBegehung(const QDate& datum, bool datumUnsicher, const QString& art, const QString& stil, int gez);

// Image slots.
int bildGipfel(int typ, int begangen, int status, int sperrAb, int sperrBis, const QDate& heute);
int bildWeg(int typ, int begangen, bool globalMarkiert, int status);
// What a summit slot shows: summit type, climbed state (0..2) and closure
// (0 open, 1 closed, 2 seasonal closure not in force, 3 status 3). False for
// a slot that is no summit's.
bool gipfelBildBedeutung(int slot, int& typ, int& begangen, int& sperre);

} // namespace wk::tree

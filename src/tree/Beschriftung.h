#pragma once
// Captions and image slots of the geographic nodes, built from the columns the
// expansion queries return.
#include <QDate>
#include <QString>

namespace wk::tree {

// Upper case of the locale; with ssErsetzen every "ß" then becomes "SS".
QString inGrossbuchstaben(const QString& s, bool ssErsetzen);
// "Januar" .. "Dezember".
QString monatsname(int monat);

QString textRegion(const QString& region, bool bedeutend);
QString textGebiet(const QString& gebiet, bool bedeutend);
QString textGipfel(const QString& gipfel, bool bedeutend, int typ, int hoehe, int qualitaet);

struct WegZeile {
    QString weg, name2, grad, q, akz, grdo;
    int varZu = 0, qw = 0, si = 0;
};
QString textWeg(const WegZeile& w);

// Ascent under a route: date (or the uncertain date's year / month and year),
// kind and style unless "Teilnahme", and the ascent's number in the route's history.
QString textBegehung(const QDate& datum, bool datumUnsicher, const QString& art, const QString& stil, int gez);

// Image slots.
int bildGipfel(int typ, int begangen, int status, int sperrAb, int sperrBis, const QDate& heute);
int bildWeg(int typ, int begangen, bool globalMarkiert, int status);

} // namespace wk::tree

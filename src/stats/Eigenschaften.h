#pragma once
// The figures of the properties window, without widgets: for a region, area,
// summit, route, comment, calendar year or month what the current user has
// done there ("Statistik") and the record's technical values ("Datenbank").
#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace wk::stats {

// A line of either list. Statistik: value first, label after it; a heading
// has an empty value. Datenbank: name (text) and value, with a hint.
struct Eigenschaftszeile {
    QString wert;
    QString text;
    QString hinweis;
    int gipfelTyp = 0;   // a summit-type line: its type (for the icon)
    bool operator==(const Eigenschaftszeile& o) const { return wert == o.wert && text == o.text && hinweis == o.hinweis; }
};

struct Eigenschaften {
    QList<Eigenschaftszeile> statistik;
    QList<Eigenschaftszeile> datenbank;
    bool grafik = false;   // a region with open summits: the area diagram
    int regionId = 0;
};

// The node as the tree knows it: type, key, caption, and for comments the
// captions of the commented route and its summit, for months the year.
struct EigenschaftsKnoten {
    int typ = 0;
    int id = 0;
    QString text;
    int jahr = 0;            // month: the year of its parent
    QString gipfelText, wegText;
};

// "50,0" - one decimal (two with zweiStellen); empty when the base is 0.
QString prozent(qint64 anzahl, qint64 basis, bool zweiStellen = false);

// Throws DbFehler (a year keeps the lines read so far in teil, when given).
// schritt names each step for the progress display.
Eigenschaften fctEigenschaften(const EigenschaftsKnoten& k, int nutzerId, int personId,
                               const std::function<void(const QString&)>& schritt = {});

} // namespace wk::stats

#pragma once
// The quick search above the tree: summits or routes by name in the
// geographic view, the user's ascents by summit or route name in the calendar
// view. The first search keeps all hits; the same text again steps to the
// next one, after the last back to the first.
//
// Search text: any case; "*" is a wildcard; "G:" searches summits only, "W:"
// routes only (else summits first, routes when no summit was found);
// "route@summit" names both. Each search tries the whole name first, then
// names beginning with the text. An apostrophe finds the acute accent the
// catalogue writes for it in names ("Lehnert's" finds "Lehnert´s"), and the
// other way round.
#include "db/DM1.h"

#include <QString>
#include <QVector>

namespace wk::tree {

class TBaum;
class BaumAbfragen;

struct Suchbegriff {
    QString text;              // upper-cased, "*" as "%", markers removed
    bool nurWege = false;
    bool nurGipfel = false;
    bool platzhalter = false;  // holds "%": only the LIKE form is tried
    bool mitGipfel = false;    // route "@" summit
    QString weg, gipfel;       // the two parts (each at most 255 characters)
};
Suchbegriff suchbegriff(const QString& eingabe);

// The hits of a first search: keys in the order found and their kind
// (6 summit, 7 route, 8 ascent; 0 none). view: 10 or 20.
struct Suchergebnis {
    QVector<int> treffer;
    int art = 0;
};
// abfragen: statements prepared once (the tree's); without, each search prepares its own.
Suchergebnis schnellsucheTreffer(int ansicht, const Suchbegriff& s, int personId, BaumAbfragen* abfragen = nullptr);

// The statement of one search: kind 6 (summit) or 7 (route), the whole name
// or its beginning; the searches try the whole name first, summits first.
struct Suchanweisung {
    QString sql;
    wk::db::Parameter parameter;
};
Suchanweisung schnellsucheAnweisung(int ansicht, int art, const Suchbegriff& s, bool anfang, int personId);

class TSchnellsuche {
public:
    // Any change of the search text forgets the hits.
    void zuruecksetzen();
    // Enter or the button. Returns the result label ("2/5"); empty when there
    // was nothing to show. Messages go through wk::dialoge().
    QString suchen(TBaum& b, const QString& eingabe);

    const QVector<int>& treffer() const { return ergebnis_.treffer; }
    int art() const { return ergebnis_.art; }
    int index() const { return index_; }

private:
    bool zeigen(TBaum& b);
    Suchergebnis ergebnis_;
    QString text_;
    int index_ = -1;
};

} // namespace wk::tree

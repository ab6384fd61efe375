#pragma once
// The name dictionary ("Wörterbuch", "Spell"): entries of an old or foreign
// spelling and the spelling to use instead, for routes (SPELL_WEGNAMEN) and
// summits (SPELL_GIPFELNAMEN); and the run "Spelling" that renames existing
// routes to the dictionary's spelling. A rename that would give a summit two
// routes of one name is never done: the route stays as it is and is named.
#include <QString>
#include <QStringList>
#include <QVector>

namespace wk::woerterbuch {

struct Eintrag {
    int id = 0;
    QString alt;
    QString neu;
    bool gefunden = false;
};

Eintrag eintragLesen(bool wege, int id);
// Trims both texts; equal texts store nothing. id 0 inserts. Returns the
// entry's key when a row was written, 0 when nothing was stored.
int eintragSpeichern(bool wege, int id, const QString& alt, const QString& neu);
// True when exactly that row went.
bool eintragLoeschen(bool wege, int id);

// One rename of the run.
struct Umbenennung {
    int wegId = 0;
    int gipfelId = 0;
    QString gipfel;
    QString alt;          // the route's name now
    QString neu;          // trimmed
    // Why it is left alone (empty: it can be done): another route of the
    // summit bears (or would bear) the new name, or two entries disagree.
    QString hindernis;
    QString info() const { return gipfel + QStringLiteral(", ") + alt + QStringLiteral(" -> ") + neu; }
};

// What the run would do, over the whole dictionary (eintragId 0) or one
// entry. The old spelling is matched exactly (with case) against route names.
QVector<Umbenennung> spellingVorschau(int eintragId = 0);

struct Ergebnis {
    int geaendert = 0;
    int gelassen = 0;
    bool behalten = false;   // the user kept the changes
};

// Renames the routes of the list (the ones without hindernis, checked again
// against the database) in one unit of work, writes every rename and every
// route left alone into the message pane, and asks at the end whether to keep
// them ("Jetzt speichern?"); No rolls the run back.
Ergebnis pcdSpelling(const QVector<Umbenennung>& liste);

} // namespace wk::woerterbuch

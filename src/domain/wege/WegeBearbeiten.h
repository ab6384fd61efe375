#pragma once
// Structural editing of routes: starting a new route or via ferrata in the
// route dataset, moving and reordering routes (their variants follow),
// variants and merging two routes. Each change runs in one Arbeitsschritt,
// commits and sends its notices; errors leave as DbFehler.
#include <QString>

namespace wk::wege {

// SetWege in insert mode for a new route of the summit: key, summit, the
// flags "F" and the type (via ferrata 30; else 10 on an alpine summit, 50 in
// a cave, 0). Pending edits are posted first. Returns the new key.
int fctNeuerWegBeginnen(int gipfelId, bool klettersteig);
// The route type a new route of the summit gets.
int fctNeuerWegTyp(int gipfelId, bool klettersteig);

// A route dropped on a summit: to its end, or merged into the route of the
// same name there (the name question of merging may come). Returns the key
// the route has now (the other one after a merge), 0 when nothing changed.
int fctWegAnGipfel(int wegId, int gipfelId);
// A route dropped on a route (also of another summit): directly before it,
// its variants directly after it in their order.
void pcdWegVor(int wegId, int zielWegId);

enum class Variante { Zugeordnet, NichtMoeglich, Gegenseitig };
// wegId becomes a variant of zuWegId and moves, with its own variants,
// directly after it. Throws DbFehler when the database refuses.
Variante fctVarianteZuordnen(int wegId, int zuWegId);
void pcdKeineVariante(int wegId);

// The source route goes into the target and is deleted; when the names differ
// the user may have the source name corrected to the target name for good.
// False: nothing changed.
bool fctWegeZusammenfuehren(int quelleId, int zielId);

inline const QString TextZuordnungNichtMoeglich = QStringLiteral("Zuordnung nicht möglich!");
inline const QString TextVariantenGegenseitig =
    QStringLiteral("Varianten können sich nicht gegenseitig zugeordnet werden!");
inline const QString TextVarianteFehler = QStringLiteral("Fehler bei der Variantenzuordnung!");
inline const QString TextVerschiebenFehler = QStringLiteral("pcdVerschiebenWegGipfel nicht erfolgreich!");
QString textNamenKorrigieren(const QString& alt, const QString& neu);

} // namespace wk::wege

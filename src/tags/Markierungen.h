#pragma once
// Tags ("Markierungen"): the current user's assignments of the shared tag types
// to records, counted, set, removed and listed for the tree's tag view, the
// pop-up chooser and the route tag filter; and the maintenance commands that
// set or remove many of them at once. Another user's assignments are never
// touched. Every change runs in one unit of work and ends in a change notice
// (Satzart::Markierung, eltern = the tagged record's key).
#include "db/Aenderungen.h"

#include <QDateTime>
#include <QString>
#include <QVector>

namespace wk::tags {

// Keys of tag types (TAGS.ID) the program uses as literals.
namespace markierungstyp {
inline constexpr int Nachsteigen = 2;
inline constexpr int Vorsteigen = 3;
inline constexpr int GradFehlt = 46;
inline constexpr int Nutzerunabhaengig = 51;
inline constexpr int NeuerWeg = 68;
} // namespace markierungstyp

// The default tag symbol (a tag without ICON, or ICON <= 0).
inline constexpr int StandardSymbol = 124;
inline int symbolVon(int icon) { return icon > 0 ? icon : StandardSymbol; }

// Target types (VTAG.ZIEL_TYP) are record kinds (db::Satzart: places, routes,
// ascents, and Satzart::Tag for a calendar day). The tree's calendar ascent
// node (tree::typ::KalenderBegehung, 105) is no record kind: its assignments
// are stored on the ascent.
inline constexpr int KnotentypKalenderBegehung = 105;
inline int gespeicherterTyp(int knotentyp)
{
    return knotentyp == KnotentypKalenderBegehung ? int(db::Satzart::Begehung) : knotentyp;
}

// --- counts of the current user's assignments on a record (tagId 0: any tag)
qint64 fctAnzahlMarkierungen(int zielTyp, qint64 zielId, int tagId = 0);
qint64 fctAnzahlMarkierungenMitNotiz(int zielTyp, qint64 zielId, int tagId = 0);
qint64 fctAnzahlMarkierungenOhneSymbol(int zielTyp, qint64 zielId, int tagId = 0);

// --- usability of tag types for a node type (105 reads as 8 in the database)
// "Markieren ..." is offered: some tag is usable for the node type.
bool fctMarkierenMoeglich(int knotentyp);
// A dragged tag may be dropped on a node of that type.
bool fctVerwendbar(int tagId, int knotentyp);

struct Markierungstyp {
    int id = 0;
    QString titel;
    QString info;
    int icon = 0;                     // as stored; symbolVon() for drawing
    int ebene = 0;
    int parent = 0;                   // 0 on the top level
    bool hatKinder = false;           // sub-types, or the user's assignments (tag view)
    QVector<Markierungstyp> unter;    // chooser only: the usable sub-types
};

// The chooser: top-level types usable for the node type, each with its usable
// sub-types (one level).
QVector<Markierungstyp> markierungstypenFuerZiel(int knotentyp);

// --- setting and removing
// Puts the tag on the record for the current user and returns the new
// assignment's key; throws wk::db::DbFehler when the database refuses.
int fctMarkierungSetzen(int tagId, int knotentyp, qint64 zielId);
// Removes one assignment of the current user (another user's key does
// nothing); false when there was none.
bool fctMarkierungLoeschen(int vtagId);

// One assignment (tag frame, captions).
struct Zuordnung {
    int id = 0;
    int tagId = 0;
    int zielTyp = 0;
    qint64 zielId = 0;
    QString titel;     // the tag's
    QString info;      // the tag's
    int icon = 0;
    QDateTime zeitstempel;
    QString notiz;
    QString link;
    bool gefunden = false;
};
// The current user's assignment by key (gefunden false when it is not his).
Zuordnung fctZuordnung(int vtagId);

// --- the tag view
// Top-level types in their order; hatKinder: sub-types or assignments of the user.
QVector<Markierungstyp> markierungstypenOben();
// Sub-types of a type; hatKinder: assignments of the user or sub-types.
QVector<Markierungstyp> markierungstypenUnter(int tagId);
// One type as the tag view draws it (hatKinder as for markierungstypenUnter); id 0 when gone.
Markierungstyp markierungstypVon(int tagId);
qint64 fctAnzahlEintraege(int tagId);   // the user's assignments of the type
int tagVonZuordnung(int vtagId);         // 0 when the assignment is gone
int gebietVonGruppe(int gruppeId);       // a group's summits open by its area
struct Eintrag {
    int zielTyp = 0;
    qint64 zielId = 0;
};
// The user's assignments of the type, by target type and key.
QVector<Eintrag> eintraege(int tagId);

// --- route tag filter menu: the tags the user has put on routes
QVector<Markierungstyp> routenMarkierungstypen();

// --- maintenance commands (they talk to the user through wk::dialoge())
// "Alle Markierungen entfernen": Nichts when the user stopped at the first
// question or had no assignments; else whether the deletes were kept.
enum class Ausgang { Nichts, Verworfen, Behalten };
Ausgang pcdAlleMarkierungenEntfernen();
// "Fehlenden Grad af markieren" (tag 46): true when changes were kept.
bool pcdFehlendenGradMarkieren();
// "Nutzerunabhängige Markierung von Wegen übertragen" (tag 51): true when
// assignments were added and kept.
bool pcdNutzerunabhaengigUebertragen();

// The texts of the maintenance commands (shared with the tests).
QString textFehlerMarkiert(qint64 alle, qint64 neue);
QString textVeraltet(qint64 n);
QString textUebertragen(qint64 n);

} // namespace wk::tags

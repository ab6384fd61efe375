#pragma once
// Tags ("Markierungen"): the current user's assignments of the shared tag types
// to records, counted, set, removed and listed for the tree's tag view, the
// pop-up chooser and the route tag filter; and the maintenance commands that
// set or remove many of them at once. Another user's assignments are never
// touched. Every change runs in one unit of work and ends in a change notice
// (Satzart::Markierung, eltern = the tagged record's key).
#include <QDateTime>
#include <QString>
#include <QVector>

namespace wk::tags {

// Target types of VTAG (the tree's node types 3..8, and 104 for a day).
namespace ziel {
inline constexpr int Region = 3;
inline constexpr int Gebiet = 4;
inline constexpr int Gruppe = 5;
inline constexpr int Gipfel = 6;
inline constexpr int Weg = 7;
inline constexpr int Begehung = 8;
inline constexpr int Tag = 104;
inline constexpr int KalenderBegehung = 105;   // stored as Begehung
} // namespace ziel

// Tag keys the program uses as literals.
namespace tag {
inline constexpr int Nachsteigen = 2;
inline constexpr int Vorsteigen = 3;
inline constexpr int GradFehlt = 46;
inline constexpr int Nutzerunabhaengig = 51;
inline constexpr int NeuerWeg = 68;
} // namespace tag

// The default tag symbol (a tag without ICON, or ICON <= 0).
inline constexpr int StandardSymbol = 124;
inline int symbolVon(int icon) { return icon > 0 ? icon : StandardSymbol; }

// The type an assignment is stored with: a calendar ascent counts as an ascent.
inline int gespeicherterTyp(int knotentyp) { return knotentyp == ziel::KalenderBegehung ? ziel::Begehung : knotentyp; }

// --- counts of the current user's assignments on a record (tagId 0: any tag)
qint64 fctAnzahlMarkierungen(int zielTyp, qint64 zielId, int tagId = 0);
qint64 fctAnzahlMarkierungenMitNotiz(int zielTyp, qint64 zielId, int tagId = 0);
qint64 fctAnzahlMarkierungenOhneSymbol(int zielTyp, qint64 zielId, int tagId = 0);

// --- usability of tag types for a node type (105 reads as 8 in the database)
// "Markieren ..." is offered: some tag is usable for the node type.
bool fctMarkierenMoeglich(int knotentyp);
// A dragged tag may be dropped on a node of that type.
bool fctVerwendbar(int tagId, int knotentyp);

struct TagTyp {
    int id = 0;
    QString titel;
    QString info;
    int icon = 0;              // as stored; symbolVon() for drawing
    int ebene = 0;
    int parent = 0;            // 0 on the top level
    bool hatKinder = false;    // sub-types, or the user's assignments (tag view)
    QVector<TagTyp> unter;     // chooser only: the usable sub-types
};

// The chooser: top-level types usable for the node type, each with its usable
// sub-types (one level).
QVector<TagTyp> tagsFuerZiel(int knotentyp);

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
QVector<TagTyp> tagTypenOben();
// Sub-types of a type; hatKinder: assignments of the user or sub-types.
QVector<TagTyp> tagTypenUnter(int tagId);
// One type as the tag view draws it (hatKinder as for tagTypenUnter); id 0 when gone.
TagTyp tagTyp(int tagId);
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
QVector<TagTyp> routenTags();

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

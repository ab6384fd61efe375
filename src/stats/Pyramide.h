#pragma once
// The grade pyramid: the person's ascents per grade, split into style groups
// (how a route was climbed). The figures come from one statement per person
// (sql::Pyramide: every rope-team row of the person on a climbing route,
// grouped by grade, kind, style, year and whether attempts came first); what
// a row counts as is decided by fctStilgruppe, so the statement stays the same
// for every choice of grade, year and attempts.
//
// Grades: the Saxon grades 1..24 (routes of other scales carry their converted
// grade there), then routes with a jump grade only ("Sprung n"), then routes
// without any grade ("ohne Grad"). The grade of an ascent is the one its style
// names (af, o.U., RP: SEILSCHAFT.GRDXBEG); where none is stored, the route's.
#include <QColor>
#include <QHash>
#include <QImage>
#include <QString>
#include <QVariant>
#include <QVector>
#include <array>
#include <functional>

namespace wk::stats {

// Order of the stack, from the axis outwards; Versuch is drawn apart.
enum class Stilgruppe {
    OnsightFlash = 0,   // led free at the first go (no attempt before)
    Rotpunkt,           // led in the redpoint style
    NachVersuchen,      // led free after attempts
    Solo,               // solo and self-belayed
    Nachstieg,          // followed (second, top rope)
    Versuch,            // attempts that failed
    Keine,              // counts nowhere (participation in a via ferrata)
};
inline constexpr int AnzahlStilgruppen = 6;   // Keine is no group of the chart

// Caption of the group ("Vorstieg Rotpunkt").
QString stilgruppeText(Stilgruppe g);
// The word stored in the settings, and back (an unknown word: Keine, i.e. automatic).
QString stilgruppeCode(Stilgruppe g);
Stilgruppe stilgruppeAusCode(const QString& code);

// Kinds of BEGART the mapping knows by key.
namespace begart {
inline constexpr int Teilnahme = 0;
inline constexpr int Solo = 2;
inline constexpr int Selbstsicherung = 4;
} // namespace begart
// The program's redpoint style (BEGSTIL.ID 3) and its rating.
inline constexpr int StilRotpunkt = 3;
inline constexpr int BewertungRotpunkt = 3;

// One rope-team row as the mapping sees it.
struct Begehungsweise {
    int art = 1;                  // BEGART.ID
    bool vorstieg = true;         // SEILSCHAFT.V
    bool versuch = false;         // SEILSCHAFT.VERSUCH
    int stil = 0;                 // BEGSTIL.ID, 0: no style
    int bewertung = 1;            // BEGSTIL.BEWERTUNG (1 af, 2 o.U., 3 RP)
    bool eigenerStil = false;     // a style the user defined (ORIGINAL = 'F')
    bool vorherVersucht = false;  // the person tried the route before (or that day)
};

// The user's groups for his own styles: style key -> group. A style without an
// entry (or with Keine) goes by its rating, like the program's styles.
using Stilzuordnung = QHash<int, Stilgruppe>;

// The group of a row. Attempts are attempts; participation counts nowhere;
// solo kinds are solo; seconds follow; a lead takes its style's group (a
// user's style as he mapped it, redpoint for a redpoint rating) and otherwise
// counts as on-sight/flash, or "after attempts" when the person had tried it.
Stilgruppe fctStilgruppe(const Begehungsweise& b, const Stilzuordnung& z = {});

// The groups a user may give his own styles, in the order of the choice
// (Keine first: "automatisch").
QVector<Stilgruppe> waehlbareStilgruppen();

// The mapping as stored in the settings, for the given style keys.
Stilzuordnung stilzuordnungLesen(const QVector<int>& stile);
// Stores one style's group (Keine: automatic, the entry is emptied).
void stilzuordnungSetzen(int stil, Stilgruppe g);

enum class Gradart { Weg, Begehung };

struct PyramidenOptionen {
    Gradart grad = Gradart::Weg;
    int jahr = 0;            // 0: all years
    bool versuche = true;    // attempts drawn apart; false: hidden
};

// One row of the statement: a group of equal rope-team rows.
struct PyramidenRohzeile {
    int gradWeg = 0, gradBegehung = 0, sprung = 0;   // 0: none
    Begehungsweise weise;
    int jahr = 0;                                     // 0: no date
    int anzahl = 0;
};

struct Pyramidenbalken {
    QString text;      // "VIIa", "Sprung 2", "ohne Grad"
    int grad = 0;      // 1..24; -n for jump grade n; 0 for none
    std::array<int, AnzahlStilgruppen> n{};
    int erfolge() const;   // every group but Versuch
    bool operator==(const Pyramidenbalken&) const = default;
};

// The bars from the bottom of the chart upwards: "ohne Grad", the jump grades,
// then every Saxon grade from the lowest to the highest that has an ascent.
struct Pyramide {
    QVector<Pyramidenbalken> balken;
    int summe(Stilgruppe g) const;
    bool leer() const { return balken.isEmpty(); }
};

Pyramide pyramideAus(const QVector<PyramidenRohzeile>& zeilen, const PyramidenOptionen& o, const Stilzuordnung& z);

// A row of the statement from its fields (names as the statement gives them).
PyramidenRohzeile pyramidenRohzeile(const std::function<QVariant(const char*)>& feld);

namespace sql {
// Every rope-team row of the person (PID) on a climbing route, grouped.
extern const char* const Pyramide;
// The same for the routes the person climbed between VON and BIS: every row of
// theirs, so the attempts before each of the period's rows are all there.
extern const char* const PyramideZeitraum;
} // namespace sql

// Colour of a group in every picture of the pyramid.
QColor stilgruppeFarbe(Stilgruppe g);

// The pyramid as a small picture (for the year report): bars, grade labels,
// figures and a legend, breite pixels wide and as high as its bars need;
// skalierung > 1 draws it that much finer (device pixel ratio) for print.
QImage pyramidenBild(const Pyramide& p, int breite, const QString& titel = {}, qreal skalierung = 1);

} // namespace wk::stats

#pragma once
// Saxon grades: numbers 1..24 ("I" .. "XIIc"), 0 for none; jump grades 1..7.
// Pure conversions without state or database, used everywhere grades are shown,
// typed, filtered or imported.
#include <QString>
#include <QStringList>

namespace wk {

constexpr int GradMin = 1;
constexpr int GradMax = 24;
constexpr int SprungMin = 1;
// Guidebooks print jumps up to 7 ("7/IV").
constexpr int SprungMax = 7;

inline bool istGrad(int n) { return n >= GradMin && n <= GradMax; }
inline bool istSprung(int n) { return n >= SprungMin && n <= SprungMax; }

// Result of the guidebook grade parser. Numbers are 0 when absent; callers
// store a number <= 0 as NULL.
struct TGRD {
    QString TextX;
    QString TextOU;
    QString TextRP;
    int GrdSP = 0;
    int GrdX = 0;
    int GrdXOU = 0;
    int GrdXRP = 0;

    bool operator==(const TGRD&) const = default;
};

// Roman text ("VIIa") of grade n; empty outside 1..24.
QString GradRoemisch(int n);
// Numeric text ("7a", "6") of grade n; empty outside 1..24.
QString GradNumerisch(int n);
// Grade number of a roman text (trimmed, case-sensitive); 0 when unknown.
int GradAusRoemisch(const QString& text);
// Grade number of a numeric text (trimmed, case-sensitive); 0 when unknown.
int GradAusNumerisch(const QString& text);
// Either form; 0 when unknown.
int GradAusText(const QString& text);

// All 24 roman texts in order of difficulty.
const QStringList& GradTexteRoemisch();

// Parses a guidebook grade text such as "2/VIIb (VIIc) RP VIIIa!".
// Never fails: whatever cannot be read stays 0.
TGRD GradZerlegen(const QString& text);

// The same, and what of the text was not understood: ranges ("VIIIa-VIIIc",
// "Xb/c", read as the lower grade), typos ("Vlllb"), grade-like words left
// over, no grade at all. Remarks such as a route name are no hint.
struct GradLesung {
    TGRD grd;
    QStringList hinweise;   // German, one per finding; empty: fully read
    bool vollstaendig() const { return hinweise.isEmpty(); }
};
GradLesung GradLesen(const QString& text);

// One display text for a grade set, e.g. "1/VIIa (VIIb) RP VIIc".
// Only skala "KKF" (any case) changes the output: its RP grade is numeric.
QString GradFormatieren(int af, int ou, int rp, const QString& skala, int sprung);

// Typing into a closed grade list: the grade the key chooses, given the list's
// current grade (0 for none). Returns -1 when the key changes nothing; the
// caller keeps the stored grade then.
int GradNachTaste(int aktuell, QChar taste);
// Whether the key belongs to the grade keys (handled, even if it changes nothing).
bool istGradTaste(QChar taste);

// Proposal when the o.U. or RP list is opened: af + 1, or 0 for none.
int GradVorschlag(int af);

// Asked before a redpoint style is kept on an easy route (af 1..5).
bool rpStilFragwuerdig(int grdx, int stil);
extern const char* const RpStilFrage;

} // namespace wk

#pragma once
// The places of the catalogue without widgets: the name rule, the closure
// period of a summit, coordinates, the summit number of climbed summits and
// the deletion of regions, areas, groups and summits.
#include "db/Aenderungen.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

namespace wk::db {
class Datensatz;
}

namespace wk::orte {

// Place kinds as the tree and the tags count them.
namespace art {
inline constexpr int Region = int(db::Satzart::Region);
inline constexpr int Gebiet = int(db::Satzart::Gebiet);
inline constexpr int Gruppe = int(db::Satzart::Gruppe);
inline constexpr int Gipfel = int(db::Satzart::Gipfel);
} // namespace art

inline constexpr int GipfeltypHoehle = 101;
inline constexpr int StatusSperrung = 2;

// ' becomes ´ and " becomes ¨: both would break texts built into statements
// and pages elsewhere.
QString fctNameBereinigen(const QString& name);
// The summit's own fixed colour for a missing name.
inline QColor farbeGipfelPflicht() { return QColor(253, 227, 223); }

// --- closure period: SPERRDATAB is the first day as day of the year 1901,
// SPERRDATBIS the last day's day of the year minus the first one's.
namespace sperrung {
// "dd.mm." (with 1901 appended read as a date) as day of the year; 0 when
// incomplete or no date.
int tagDesJahres(const QString& ddmm);
// A day of the year 1901 as "dd.mm.".
QString text(int tag);
// The two texts the inputs show; empty when no period is stored.
QString vonText(const QVariant& ab, const QVariant& bis);
QString bisText(const QVariant& ab, const QVariant& bis);
// Whether heute lies in the period counted from 1 January of heute's year.
bool heuteGesperrt(const QVariant& ab, const QVariant& bis, const QDate& heute);

// Edits of the two inputs on the summit dataset. While typing, a complete
// date is written at once; leaving an input settles the period and posts.
void vonGeaendert(wk::db::Datensatz& ds, const QString& von);
void bisGeaendert(wk::db::Datensatz& ds, const QString& bis);
// Returns the start text the input shows afterwards ("01.01." when an end
// came without a start).
QString verlassen(wk::db::Datensatz& ds, const QString& von, const QString& bis, bool vonFeld);
} // namespace sperrung

// --- coordinates in decimal degrees
namespace gps {
// What the user typed, with "." turned into the locale's decimal comma.
QString eingabe(const QString& text, QChar dezimal);
// "östlicher Länge" / "westlicher Länge", "nördlicher Breite" /
// "südlicher Breite"; empty for 0, empty or unreadable input.
QString laengeText(const QString& text);
QString breiteText(const QString& text);
// A stored value as the inputs show it (locale decimal separator).
QString anzeige(const QVariant& wert, QChar dezimal);
} // namespace gps

// --- summit number of climbed summits
// The running number among the current user's summits (Typen@Gipfelzählung);
// 0 when not counted or on any error.
int fctGipfelNummer(int gipfelId);
// The summit counted n in the home region, 0 when there is none.
int fctGipfelMitNummer(int n);
// The current user's ascents of the summit that were no attempts (0 on any error).
int fctGipfelBesteigungen(int gipfelId);
// The second status panel of a shown summit.
QString fctGipfelStatus(int nummer, bool geografisch, int anzahlBegehungen);

// --- choice lists of the place forms: text and key, in display order
using Auswahl = QList<QPair<QString, QVariant>>;
Auswahl laenderAuswahl(bool alle);          // alle false: typical climbing countries only
Auswahl gesteinAuswahl();
Auswahl skalenAuswahl();
Auswahl gipfeltypAuswahl();
Auswahl statusAuswahl();
Auswahl gruppenAuswahl(int gebietId);
Auswahl ortstypAuswahl();   // kinds of alpine start points
// Quality lists: Q with one hint column ("G_HINT", "K_HINT", "W_HINT").
Auswahl qAuswahl(const QString& hinweisSpalte);

// --- alpine start points
// The start point named text (any case), 0 when there is none.
int fctAusgangspunktSuchen(const QString& text);
// Every name for the search list.
QStringList fctAusgangspunkte();

// --- summit groups made from the summit form
// A new unnamed group in the area; its key (throws DbFehler).
int fctNeueGruppe(int gebietId);
// The summit joins the group (and says so).
void pcdGipfelInGruppe(int gipfelId, int gruppeId);
// A new group left without a name is not kept.
void pcdUnbenannteGruppeVerwerfen(int gruppeId);

// --- deletion
// Ascents of other users of the program below the place (art::...).
bool fctBegehungenAndererNutzer(int art, int id);
// Refuses with the message when other users' ascents are there, asks, and
// deletes with everything below in one unit of work. True when the row is
// gone, false when refused; throws DbFehler when the delete failed (then
// nothing is deleted and no notice goes out).
bool fctOrtLoeschen(int art, int id, const QString& name);

enum class GruppeLoeschen { Nein, Zurueckgenommen, Geloescht };
// Asks, deletes the group (its summits stay), and asks again to confirm;
// cancel rolls back. vorDemLoeschen runs after the first Yes and may refuse.
// Throws DbFehler when the delete failed.
GruppeLoeschen fctGruppeLoeschen(int gruppeId, const std::function<bool()>& vorDemLoeschen = {});

// Texts of the messages.
QString textFremdeBegehungen(int art);
QString textLoeschFrage(int art, const QString& name);
inline const QString TextGruppeLoeschen = QStringLiteral(
    "Soll diese Gipfelgruppe wirklich gelöscht werden?\rDabei wird nur die Gruppe gelöscht, nicht die dazu gehörenden Gipfel!");
inline const QString TextGruppeBestaetigen = QStringLiteral(
    "Die Gruppe wurde gelöscht!\r(mit Abbrechen kannst du das Löschen zurücknehmen)\r\rLöschen bestätigen?");
inline const QString TextLoeschFehler = QStringLiteral("Es ist ein Fehler aufgetreten!\r Änderungen wurden nicht gespeichert.");
inline const QString TextSperrungBeachten = QStringLiteral("Zeitweilige Sperrung beachten!");

} // namespace wk::orte

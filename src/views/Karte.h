#pragma once
// Area maps: the map of an area, the summits' positions on it, placing and
// moving them, and the arithmetic that turns GPS positions into pixels. No
// widgets; the map window only calls these.
#include <QColor>
#include <QPointF>
#include <QString>
#include <QTransform>
#include <QVector>

#include <optional>

namespace wk::views::karte {

// Target type of a summit in KOORDINATEN.
inline constexpr int ZielGipfel = 6;
// Folder of the map pictures below the program folder.
inline const QString Ordnername = QStringLiteral("Karten");
// Caption of a map without title.
inline const QString StandardTitel = QStringLiteral("Gebietskarte");
// Size of a summit's square in pixels of the picture.
inline constexpr int Markergroesse = 4;

// What the user has done on a summit, from COUNT_GIPFELBEST.
enum class Stand { Offen, Nachstieg, Vorstieg };
Stand fctStand(int anzahlNachstieg, int anzahlVorstieg);
// Black: not climbed, blue: seconded, red: led (a lead wins).
QColor fctMarkerFarbe(Stand s);
inline const QColor Hervorhebung = QColor(Qt::yellow);

struct Karte {
    int id = 0;
    QString mid;      // area code (GEBIETE.MID_RG)
    QString datei;    // file name inside the Karten folder
    QString titel;
    QString fensterTitel() const { return titel.trimmed().isEmpty() ? StandardTitel : titel.trimmed(); }
};

// One summit of the area with what the map needs.
struct Gipfelpunkt {
    int gipfelId = 0;
    QString name;
    int gruppeId = 0;
    int x = 0, y = 0;                  // 0: not placed
    Stand stand = Stand::Offen;
    std::optional<QPointF> gps;       // (longitude, latitude)
    bool platziert() const { return x != 0 && y != 0; }
};

// The map of the area with that code (0: none).
int fctKarteZuKuerzel(const QString& mid);
// The map with that key; id 0 when there is none.
Karte fctKarte(int karteId);
// The area code of an area (GEBIETE.MID_RG).
QString fctGebietKuerzel(int gebietId);
// The area of a map's code, 0 when none.
int fctGebietZuKuerzel(const QString& mid);
// How many summits of the area have a GPS position.
int fctAnzahlGipfelMitGps(int gebietId);
// Every summit of the area (with its position on the map when karteId > 0)
// and the current user's climbed state.
QVector<Gipfelpunkt> fctGipfelpunkte(int gebietId, int karteId);

// Places or moves a summit (one row per map and summit); sends a notice.
void pcdPositionSetzen(int karteId, int gipfelId, int x, int y);
struct Platzierung {
    int gipfelId = 0;
    int x = 0, y = 0;
};
// Many positions as one unit of work: all or none.
void pcdPositionenSetzen(int karteId, const QVector<Platzierung>& liste);

// Gives the area a map: copies the picture (PNG, JPEG or GIF, judged by its
// content) into kartenOrdner under a name of its own and writes the KARTEN
// row; an area with a map gets the new picture in its row. Returns the map's
// key, 0 with a German text in *fehler.
int fctKarteZuordnen(const QString& mid, const QString& titel, const QString& quelle, const QString& kartenOrdner,
                     QString* fehler);
// The file name a picture of the area gets: letters, digits, "_" and "-" only.
QString fctSichererDateiname(const QString& mid, const QString& format);

// ------------------------------------------------------------ GPS arithmetic

// A plane for GPS positions around a reference latitude: x east, y south
// (like picture pixels), in degrees of latitude.
QPointF fctEbene(const QPointF& gps, double bezugsBreite);

// The similarity transformation (scale, rotation, shift; with spiegeln also
// a reflection) that takes q1 to z1 and q2 to z2. None when q1 and q2 coincide.
std::optional<QTransform> fctZweiPunktTransformation(const QPointF& q1, const QPointF& z1, const QPointF& q2,
                                                     const QPointF& z2, bool spiegeln);

// Pixel positions for the unplaced summits with GPS from two placed ones that
// have GPS. Of the two transformations (plain and mirrored) the one that
// needs no reflection is taken unless a third placed summit says otherwise.
// Empty when fewer than two placed summits have GPS.
QVector<Platzierung> fctGpsVorschlag(const QVector<Gipfelpunkt>& punkte, const QSize& bildgroesse);

// Positions of a schematic map from GPS alone: every summit with GPS, scaled
// into breite × hoehe with rand pixels free around.
QVector<Platzierung> fctGpsUebersicht(const QVector<Gipfelpunkt>& punkte, int breite, int hoehe, int rand);

} // namespace wk::views::karte

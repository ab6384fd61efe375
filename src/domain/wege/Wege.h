#pragma once
#include <QVariantMap>
#include <QVector>
// Route logic without widgets: property lists and texts, multi-pitch row,
// first ascent, deletion, guidebook boxes and the route-name autocorrection.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace wk::wege {

// The seven kinds of route properties, each a master list and a link table.
enum class Eigenschaft { Charakter, Anforderung, Sicherung, Neigung, Lage, Info, Eignung };

struct EigenschaftDef {
    QString master;       // "C"
    QString textSpalte;   // "CHARAKTER"
    QString link;         // "VC"
    QString linkSpalte;   // "C"
    QString titel;        // dialog title
};
const EigenschaftDef& eigenschaftDef(Eigenschaft e);

struct EigenschaftEintrag {
    QString text;         // as shown (character entries indented)
    bool an = false;      // linked now
    bool anAnfangs = false;
};

// The check list of one kind for a route (region decides the protection list).
QList<EigenschaftEintrag> eigenschaftListe(Eigenschaft e, int wegId);
// Writes the entries whose state changed; true when all statements ran.
bool eigenschaftenSpeichern(Eigenschaft e, int wegId, const QList<EigenschaftEintrag>& liste);
// The route's linked entries joined with ", " (protection with the ring rule).
QString fctEigenschaftText(Eigenschaft e, int wegId);
// The ring rule on a finished protection text.
QString ringeAnfuegen(const QStringList& eintraege, int ringe);

// Multi-pitch details.
int mslAnzahl(int wegId);
// Inserts the route's MSL row unless it has one; returns its key.
int mslAnlegen(int wegId);
void mslLoeschen(int wegId);
// The summary: "n Seillängen" (only n > 1) and the UIAA text, joined with ", ".
QString mslZusammenfassung(int wegId);
QString startpunktText(int apunkt);

// Which guidebook inputs the route shows; unchanged on a read error.
struct FuehrerBoxen {
    bool kletterfuehrer = false;
    bool original = true;
    QString skalaAkz;
};
bool fuehrerBoxen(int wegId, FuehrerBoxen& b);
// The same for a new route of the summit.
bool fuehrerBoxenGipfel(int gipfelId, FuehrerBoxen& b);

// The first ascent of the route (GEZ = 1), made when missing. 0 on failure.
int erstbegehungOeffnen(int wegId, bool* neu = nullptr);

// Deletes a route or via ferrata after the checks and questions; true when
// deleted. One unit of work: throws DbFehler, then nothing is changed.
bool wegLoeschen(int wegId, bool klettersteig);

// Lookup lists of the route forms (rows with the key column and its texts).
enum class Nachschlag { Q, SI, WertungHaupt, WertungKKF, Ausrichtung, Status, GradeUIAA };
QVector<QVariantMap> fctNachschlag(Nachschlag n);

// Route-name autocorrection from "sftext.txt".
class Autokorrektur {
public:
    // Reads the pairs; a missing or unreadable file leaves the list empty.
    void laden(const QString& datei);
    void setzePaare(QList<QPair<QString, QString>> p) { paare_ = std::move(p); }
    const QList<QPair<QString, QString>>& paare() const { return paare_; }
    bool an() const { return an_; }
    void einschalten() { an_ = true; }
    // One change of the name: applies every pair in order; moves the caret.
    QString anwenden(const QString& name, int& cursor) const;

private:
    QList<QPair<QString, QString>> paare_;
    bool an_ = false;
};
Autokorrektur& autokorrektur();

} // namespace wk::wege

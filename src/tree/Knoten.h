#pragma once
// The record every tree node carries, the node type codes (also the target
// types with which tags, comments, pictures, bookmarks and outside keys point
// at a record) and the view codes of the tree.
#include "db/Aenderungen.h"

#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QTreeWidgetItem>
#include <memory>

namespace wk::tree {

// Node type codes (TKnotenDaten::Knotentyp). A node of a record kind carries
// that kind's code (db::Satzart), the code stored as ZIEL_TYP; the other codes
// are levels and groupings of the tree only.
namespace typ {
inline constexpr quint16 Land = quint16(db::Satzart::Land);
inline constexpr quint16 Region = quint16(db::Satzart::Region);
inline constexpr quint16 Gebiet = quint16(db::Satzart::Gebiet);
inline constexpr quint16 Gruppe = quint16(db::Satzart::Gruppe);
inline constexpr quint16 Gipfel = quint16(db::Satzart::Gipfel);
inline constexpr quint16 Weg = quint16(db::Satzart::Weg);
inline constexpr quint16 Begehung = quint16(db::Satzart::Begehung);
inline constexpr quint16 Kommentar = quint16(db::Satzart::Kommentar);
inline constexpr quint16 KommentarGruppe = 41;
inline constexpr quint16 Markierung = quint16(db::Satzart::Markierung);
inline constexpr quint16 Markierungstyp = quint16(db::Satzart::Markierungstyp);
inline constexpr quint16 Person = quint16(db::Satzart::Person);
inline constexpr quint16 Erstbegehung = 51;
inline constexpr quint16 GemeinsameBegehung = 53;
inline constexpr quint16 Buchstabe = 59;
inline constexpr quint16 Statistik = 60;
inline constexpr quint16 Jahr = 102;
inline constexpr quint16 Monat = 103;
inline constexpr quint16 Tag = quint16(db::Satzart::Tag);
inline constexpr quint16 KalenderBegehung = 105;
inline constexpr quint16 Grade = 500;
inline constexpr quint16 Grad = 501;
inline constexpr quint16 StatistikVon = 800;    // statistics entries 800..899
inline constexpr quint16 StatistikBis = 899;
} // namespace typ
// A kind only notices know never looks like a node.
static_assert(int(db::Satzart::Seilschaft) > typ::StatistikBis);

// View codes of the tree (also LESEZEICHEN.ANSICHT).
namespace ansicht {
inline constexpr int Geografisch = 10;
inline constexpr int Kalendarisch = 20;
inline constexpr int Statistik = 30;
inline constexpr int Personen = 50;
inline constexpr int Markierungen = 60;
} // namespace ansicht

// Dates of the node record: days on the scale whose day 0 is 30.12.1899.
double datumAlsZahl(const QDate& d);
QDate zahlAlsDatum(double tage);
// A calendar day as VTAG stores it for target type 104: seconds since 1.1.1970.
qint64 tagAlsSekunden(const QDate& d);

struct TKnotenDaten {
    qint32 ID = 0;
    qint32 BezugID = 0;
    quint16 Knotentyp = 0;
    qint32 PosNr = 0;
    bool Bedeutend = false;
    qint16 Objekttyp = 0;
    qint16 Begangen = 0;      // 0 not climbed, 1 climbed, 2 led (calendar ascents: 0 attempt)
    quint16 AnzahlBeg = 0;
    double Datum = 0;         // see datumAlsZahl
    QString Kuerzel;          // MID_R of a region, MID_RG of an area
    bool AlphaSortiert = false;

    QDate datum() const { return zahlAlsDatum(Datum); }
    void setzeDatum(const QDate& d) { Datum = datumAlsZahl(d); }
};

class TBaum;

// A tree node with its record. The record lives and dies with the node.
class TKnoten : public QTreeWidgetItem {
public:
    static constexpr int Art = QTreeWidgetItem::UserType + 17;

    TKnoten(TBaum* baum, const TKnotenDaten& daten);
    ~TKnoten() override;

    TKnotenDaten daten;

    quint16 typ() const { return daten.Knotentyp; }
    int id() const { return daten.ID; }
    TKnoten* eltern() const;
    TKnoten* kind(int i) const;

    // The expand button: whether the node may have children not read yet.
    void setzeHatKinder(bool ja);
    bool hatKinder() const;

    // Image slot of the tree's image list (meaning fixed, artwork free).
    int bild() const { return bild_; }
    void setzeBild(int slot);

    QString beschriftung() const { return text(0); }

    // Removes and frees every child (their records go with them) and drops
    // what was still to be read.
    void kinderLoeschen();

    // A long list reads its children in pages: the rest is read on demand
    // (scrolling near its end, finding a child, the End key).
    struct Fortsetzung {
        virtual ~Fortsetzung() = default;
        // Appends the next children; false when nothing is left to read.
        virtual bool weiterLesen(TBaum& baum, TKnoten* k) = 0;
    };
    // Takes the rest of the list (nullptr: the children are complete).
    void setzeFortsetzung(std::unique_ptr<Fortsetzung> f);
    Fortsetzung* fortsetzung() const { return fortsetzung_.get(); }

    // Set when the tree goes first, so the node does not call back into it.
    void baumVergessen() { baum_ = nullptr; }

private:
    TBaum* baum_;
    int bild_ = -1;
    std::unique_ptr<Fortsetzung> fortsetzung_;
};

// The bookmark record (columns of LESEZEICHEN); the tree keeps one as the
// last selection and fills it on every click.
struct TLesezeichenDaten {
    QString GUID;
    qint32 ZIEL_ID = 0;
    QString ZIEL_GUID;
    qint32 ZIEL_TYP = 0;
    QDateTime ZEITSTEMPEL;
    int ANSICHT = 0;
    QString INFO;
    QString TITEL;
    int ICON = -1;
};

// The record form that a node type shows in form mode.
enum class Formular {
    Keins,
    Region,
    Gebiet,
    Gruppe,
    Gipfel,
    Weg,
    Klettersteig,
    Begehung,
    Kommentar,
    MarkierungZuordnung,
    Markierungstyp,
    Tagesnotiz,
    Person,
};

enum class Anzeigemodus { Formular, HTML };

} // namespace wk::tree

Q_DECLARE_METATYPE(wk::tree::Formular)
Q_DECLARE_METATYPE(wk::tree::TKnoten*)

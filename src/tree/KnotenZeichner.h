#pragma once
// How a tree node is painted: font size, weight and colour by node type and
// climbed state, the background of the selected and of bookmarked nodes, the
// node's symbol, and the symbols of the user's tags behind the caption. The
// bookmarks and tags are read for the whole user at once and kept until a
// change notice says they changed, so painting never waits for the database.
#include "tree/Knoten.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QSet>
#include <QStyledItemDelegate>
#include <QVector>

namespace wk::tree {

class TBaum;

// The settings the painting follows.
struct Zeichenoptionen {
    bool farbigeTexte = true;             // "FarbigeText@Ansicht"
    bool lesezeichenHintergrund = true;   // "Anzeigen@LesezeichenBrush@Ansicht"
    QColor lesezeichenFarbe = QColor(0xff, 0xfb, 0xf0);
    bool mehrfachAnzeigen = false;        // "Anzeigen@Mehrfachbesteigung@Ansicht"
    int mehrfachSchwelle = 0;             // "Schwelle@Mehrfachbesteigung@Ansicht"
    bool markierungen = false;            // "TAGsHinterKnotenAnzeigen@Ansicht"
};

// Font, colour and background of one node. groesse is in the program's
// old points: 8 is the tree's normal font, 10 the larger one.
struct Zeichenstil {
    int groesse = 8;
    bool fett = false;
    QColor farbe = Qt::black;
    QColor hintergrund;        // invalid: the tree's own
    bool umgekehrt = false;    // white on black (initial letters)

    bool operator==(const Zeichenstil& o) const
    {
        return groesse == o.groesse && fett == o.fett && farbe == o.farbe && hintergrund == o.hintergrund &&
               umgekehrt == o.umgekehrt;
    }
};

// Colours of the climbed states (0 not climbed, 1 climbed, 2 led).
QColor zustandsFarbe(int begangen);
inline const QColor AuswahlFarbe = QColor(0xe8, 0xe8, 0xe8);

Zeichenstil zeichenstil(const TKnotenDaten& d, bool ausgewaehlt, bool lesezeichen, const Zeichenoptionen& o);

// The record a node's bookmark and tags point at: bookmarks by the node's type
// and key; tags as stored (a calendar ascent as an ascent, a day by its seconds).
struct Ziel {
    int typ = 0;
    qint64 id = 0;
    bool operator==(const Ziel& o) const { return typ == o.typ && id == o.id; }
};
inline size_t qHash(const Ziel& z, size_t saat = 0)
{
    return ::qHash(qint64(z.typ) * 1000003 ^ z.id, saat);
}
Ziel lesezeichenZiel(const TKnotenDaten& d);
// Nodes without tag symbols behind them give typ 0.
Ziel markierungsZiel(const TKnotenDaten& d);

// The current user's bookmarks and the symbols of the tags shown behind nodes.
class TKnotenSchmuck {
public:
    // Reads both for the user; throws what the database throws.
    void laden(int nutzerId);
    void verwerfen() { geladenFuer_ = -1; }
    bool geladen(int nutzerId) const { return geladenFuer_ == nutzerId; }

    bool lesezeichen(const Ziel& z) const { return lesezeichen_.contains(z); }
    // Tag symbols in the order the tags were set; empty when none.
    QVector<int> symbole(const Ziel& z) const { return symbole_.value(z); }

private:
    int geladenFuer_ = -1;
    QSet<Ziel> lesezeichen_;
    QHash<Ziel, QVector<int>> symbole_;
};

// The item delegate of the tree.
class TKnotenDelegate : public QStyledItemDelegate {
public:
    explicit TKnotenDelegate(TBaum* baum);

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Fonts follow the tree's font; call after it changed.
    void schriftenNeu(const QFont& grund);
    // Height of every row: a symbol and a caption.
    int zeilenHoehe() const { return zeilenHoehe_; }

private:
    struct Teile;
    Teile teile(const QModelIndex& index) const;
    const QFont& schrift(const Zeichenstil& s) const;

    TBaum* baum_;
    QFont normal_, fett_, gross_;
    int zeilenHoehe_ = 18;
};

// Spacing of the node's symbol, its caption and the tag symbols behind it.
namespace abstand {
inline constexpr int Links = 2;
inline constexpr int Symbol = 16;
inline constexpr int VorText = 4;
inline constexpr int NachText = 4;
inline constexpr int MarkierungSchritt = 18;
} // namespace abstand

} // namespace wk::tree

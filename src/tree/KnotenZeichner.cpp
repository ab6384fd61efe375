/*
 * Turns a tree node's data and the user's display settings into a paint style and paints each tree
 * row with it. zeichenstil picks font size, weight, colour and background, and lesezeichenZiel and
 * markierungsZiel map a node to the keys under which TKnotenSchmuck keeps one user's bookmarks and
 * tag symbols, filled by laden. The delegate's teile combines both for a model index, and paint
 * and sizeHint use the same offsets, so the reported width covers what is drawn.
 */
#include "tree/KnotenZeichner.h"

#include "db/DM1.h"
#include "tree/Baum.h"
#include "tree/Symbole.h"

#include <QPainter>

namespace wk::tree {

QColor zustandsFarbe(int begangen)
{
    switch (begangen) {
    case 1: return QColor(0x00, 0x32, 0xd2);   // climbed: blue
    case 2: return QColor(0xcc, 0x10, 0x10);   // led: red
    default: return Qt::black;
    }
}

// The selection background is set first and replaced by the bookmark colour when both apply;
// unlisted types keep the default 8, regular, black style. teile passes ausgewaehlt as false, and
// paint adds the selection itself.
Zeichenstil zeichenstil(const TKnotenDaten& d, bool ausgewaehlt, bool lesezeichen, const Zeichenoptionen& o)
{
    Zeichenstil s;
    if (ausgewaehlt) s.hintergrund = AuswahlFarbe;
    // The bookmark colour wins over the selection.
    if (lesezeichen && o.lesezeichenHintergrund) s.hintergrund = o.lesezeichenFarbe;
    switch (d.Knotentyp) {
    case typ::Land:
    case typ::Jahr:
        s.groesse = 10;
        s.fett = true;
        break;
    // Summits are coloured like routes and may also turn bold: with mehrfachSchwelle 3, AnzahlBeg
    // 3 is bold and 2 is not; with threshold 0 every summit climbed at least once is bold.
    case typ::Gipfel:
        if (o.farbigeTexte) s.farbe = zustandsFarbe(d.Begangen);
        // A summit never climbed is not climbed often, whatever the threshold.
        if (o.mehrfachAnzeigen && d.AnzahlBeg > 0 && int(d.AnzahlBeg) >= o.mehrfachSchwelle) s.fett = true;
        break;
    case typ::Weg:
    case typ::Person:
    case typ::Erstbegehung:
        if (o.farbigeTexte) s.farbe = zustandsFarbe(d.Begangen);
        break;
    case typ::Buchstabe:
        s.groesse = 10;
        s.fett = true;
        s.umgekehrt = true;
        break;
    default:
        break;
    }
    return s;
}

Ziel lesezeichenZiel(const TKnotenDaten& d)
{
    return {d.Knotentyp, d.ID};
}

// A calendar ascent shares the tags of its ascent by mapping to typ::Begehung, and a day is keyed
// by its date through tagAlsSekunden. Any other type gives typ 0, which teile reads as no tags.
Ziel markierungsZiel(const TKnotenDaten& d)
{
    switch (d.Knotentyp) {
    case typ::Gruppe:
    case typ::Gipfel:
    case typ::Weg:
    case typ::Begehung: return {d.Knotentyp, d.ID};
    case typ::KalenderBegehung: return {typ::Begehung, d.ID};
    case typ::Tag: return {typ::Tag, tagAlsSekunden(d.datum())};
    default: return {};
    }
}

// ---------------------------------------------------------------- bookmarks and tags

void TKnotenSchmuck::laden(int nutzerId)
{
    // Both containers are emptied before the early return, so a missing connection or a user ID of
    // 0 or less leaves nothing of a previous user behind.
    lesezeichen_.clear();
    symbole_.clear();
    // Set first: a failing read is not tried again at every paint.
    geladenFuer_ = nutzerId;
    auto& dm = wk::db::dm1();
    if (!dm.verbunden() || nutzerId <= 0) return;
    const wk::db::Parameter p{{"NID", nutzerId}};
    for (const auto& z : dm.fctSQLZeilen(QStringLiteral("select ziel_typ, ziel_id from lesezeichen where nid=:NID"), p))
        lesezeichen_.insert({z.value(QStringLiteral("ZIEL_TYP")).toInt(), z.value(QStringLiteral("ZIEL_ID")).toLongLong()});
    // Only tags that are drawn behind the node: a symbol and SHK set.
    for (const auto& z : dm.fctSQLZeilen(QStringLiteral("select v.ziel_typ, v.ziel_id, t.icon from vtag v "
                                                        "inner join tags t on t.id=v.tag_id where v.nutzer_id=:NID "
                                                        "and t.shk='T' and t.icon>0 order by v.id"),
                                         p))
        symbole_[{z.value(QStringLiteral("ZIEL_TYP")).toInt(), z.value(QStringLiteral("ZIEL_ID")).toLongLong()}].append(
            z.value(QStringLiteral("ICON")).toInt());
}

// ---------------------------------------------------------------- delegate

struct TKnotenDelegate::Teile {
    TKnoten* knoten = nullptr;
    Zeichenstil stil;
    QVector<int> symbole;
};

TKnotenDelegate::TKnotenDelegate(TBaum* baum) : QStyledItemDelegate(baum), baum_(baum)
{
    schriftenNeu(baum->font());
}

void TKnotenDelegate::schriftenNeu(const QFont& grund)
{
    normal_ = grund;
    normal_.setBold(false);
    fett_ = normal_;
    fett_.setBold(true);
    gross_ = fett_;
    // The large font is 10/8 of the base, so 9 points give 11.25. A pixel-sized font reports a
    // point size of -1, so its pixel size is scaled with integer division: 13 px gives 16.
    if (grund.pointSizeF() > 0)
        gross_.setPointSizeF(grund.pointSizeF() * 10.0 / 8.0);
    else
        gross_.setPixelSize(grund.pixelSize() * 10 / 8);
    // With the 16 px symbol the row is at least 18 px high, or the large font's height plus 2 if
    // that is more.
    zeilenHoehe_ = qMax(abstand::Symbol + 2, QFontMetrics(gross_).height() + 2);
}

const QFont& TKnotenDelegate::schrift(const Zeichenstil& s) const
{
    if (s.groesse >= 10) return gross_;
    return s.fett ? fett_ : normal_;
}

TKnotenDelegate::Teile TKnotenDelegate::teile(const QModelIndex& index) const
{
    Teile t;
    t.knoten = TBaum::knoten(baum_->itemFromIndex(index));
    if (!t.knoten) return t;
    const Zeichenoptionen& o = baum_->zeichenoptionen();
    const TKnotenSchmuck& s = baum_->schmuck();
    // An exception from the bookmark or tag lookup leaves the node in the default style without
    // tag symbols instead of leaving a paint or size call.
    try {
        const bool lz = o.lesezeichenHintergrund && s.lesezeichen(lesezeichenZiel(t.knoten->daten));
        t.stil = zeichenstil(t.knoten->daten, false, lz, o);
        if (o.markierungen) {
            const Ziel z = markierungsZiel(t.knoten->daten);
            if (z.typ != 0) t.symbole = s.symbole(z);
            // The tag view shows the tag itself as the parent: its symbol once is enough.
            if (!t.symbole.isEmpty() && baum_->ansicht() == ansicht::Markierungen)
                if (const TKnoten* e = t.knoten->eltern()) t.symbole.removeAll(e->bild());
        }
    } catch (...) {
        t.stil = Zeichenstil{};
        t.symbole.clear();
    }
    return t;
}

void TKnotenDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Teile t = teile(index);
    if (!t.knoten) {
        QStyledItemDelegate::paint(p, option, index);
        return;
    }
    Zeichenstil stil = t.stil;
    const bool ausgewaehlt = option.state & QStyle::State_Selected;
    // The grey is applied only when no bookmark colour is set, so a selected bookmark keeps its
    // colour and is marked by the frame below.
    if (ausgewaehlt && !stil.hintergrund.isValid()) stil.hintergrund = AuswahlFarbe;

    const QRect r = option.rect;
    const QFont& f = schrift(stil);
    const QString text = t.knoten->text(0);
    const int breite = QFontMetrics(f).horizontalAdvance(text);
    // From the row's left come a 2 px margin, the 16 px symbol, a 4 px gap, the caption, a 4 px
    // gap, then 18 px per tag symbol. With r.left() 0, a 50 px caption and two tags, the caption
    // starts at 22, the tags at 76, and ende is 112.
    const int textLinks = r.left() + abstand::Links + abstand::Symbol + abstand::VorText;
    const QRect textRechteck(textLinks, r.top(), breite, r.height());
    const int symboleLinks = textRechteck.right() + 1 + abstand::NachText;
    const int ende = symboleLinks + int(t.symbole.size()) * abstand::MarkierungSchritt;

    p->save();
    // Background and selection frame span symbol, caption and tag symbols.
    const QRect flaeche(r.left(), r.top(), ende - r.left(), r.height());
    if (stil.hintergrund.isValid()) p->fillRect(flaeche, stil.hintergrund);

    const qreal dpr = p->device() ? p->device()->devicePixelRatioF() : 1.0;
    // Symbols are centred vertically, so in a 20 px row they start 2 px below the top. A negative
    // slot draws no node symbol but keeps the caption in place.
    const int oben = r.top() + (r.height() - abstand::Symbol) / 2;
    const int slot = t.knoten->bild();
    if (slot >= 0) p->drawPixmap(r.left() + abstand::Links, oben, symbolBild(slot, abstand::Symbol, dpr));

    p->setFont(f);
    if (stil.umgekehrt) {
        // An initial letter heads its persons: white on a black tab where the
        // symbols of the persons stand.
        const QRect reiter(r.left() + abstand::Links, r.top() + 1, qMax(abstand::Symbol, breite + 10), r.height() - 2);
        p->fillRect(reiter, Qt::black);
        p->setPen(Qt::white);
        p->drawText(reiter, Qt::AlignCenter | Qt::TextSingleLine, text);
    } else {
        p->setPen(stil.farbe);
        p->drawText(textRechteck, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }

    // Tag symbols behind the caption, as long as the caption can be seen.
    if (textRechteck.right() > 0)
        for (int i = 0; i < t.symbole.size(); ++i)
            p->drawPixmap(symboleLinks + i * abstand::MarkierungSchritt, oben, symbolBild(t.symbole[i], abstand::Symbol, dpr));

    if (ausgewaehlt) {
        // A thin frame keeps the selection visible on a bookmark's background.
        p->setPen(QColor(0xa8, 0xa8, 0xa8));
        p->setBrush(Qt::NoBrush);
        p->drawRect(flaeche.adjusted(0, 0, -1, -1));
    }
    p->restore();
}

// The width is built from the same offsets as paint, so the tag symbols fit; the height is the
// fixed zeilenHoehe_ of every row.
QSize TKnotenDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Teile t = teile(index);
    if (!t.knoten) return QStyledItemDelegate::sizeHint(option, index);
    int b = abstand::Links + abstand::Symbol + abstand::VorText +
            QFontMetrics(schrift(t.stil)).horizontalAdvance(t.knoten->text(0)) + abstand::NachText;
    b += int(t.symbole.size()) * abstand::MarkierungSchritt;
    return QSize(b, zeilenHoehe_);
}

} // namespace wk::tree

/*
 * Draws the tree's symbols as vector shapes on a 16-by-16 unit grid and hands them out as painted
 * areas, cached pixmaps or QIcons. A slot number picks the drawing. malenAufRaster first asks
 * gipfelBildBedeutung for a summit, then checks a switch of fixed slots, and any other slot in the
 * tag range takes the next entry of zusaetze through zusatzIndex. aufRaster maps the grid onto the
 * target rectangle, and bild keeps each pixmap in one static cache keyed by kind, slot and pixel
 * edge. SymbolMaschine lets QIcon call back into these for every size and mode, and the small
 * symbols share the grid and cache under a kind of their own.
 */
#include "tree/Symbole.h"

#include "tree/Beschriftung.h"

#include <QFont>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <vector>

namespace wk::tree {

namespace {

// ---------------------------------------------------------------- colours

struct Paar {
    // Fill and outline of one state. In each pair the outline is the darker colour.
    QColor fuellung, rand;
};

// The climbed state in the icons follows the caption colours: blue climbed, red led.
Paar zustand(int begangen)
{
    // State 1 gives the blue pair and 2 the red pair. Every other value, 0 included, gives the
    // sandstone pair, so an unknown state draws like state 0.
    switch (begangen) {
    case 1: return {QColor(0x6f, 0x9d, 0xea), QColor(0x1d, 0x4c, 0xa3)};
    case 2: return {QColor(0xe8, 0x67, 0x5a), QColor(0xa3, 0x28, 0x1d)};
    default: return {QColor(0xe7, 0xd4, 0xa6), QColor(0x8c, 0x69, 0x33)};
    }
}

// Line colour of a route for the same state codes as zustand: 1 blue, 2 red, and any other value
// dark grey.
QColor linienFarbe(int begangen)
{
    switch (begangen) {
    case 1: return QColor(0x1f, 0x5b, 0xd6);
    case 2: return QColor(0xd2, 0x2f, 0x22);
    default: return QColor(0x4a, 0x4a, 0x4a);
    }
}

// The same pair that zustand returns for other states. The towers of places and the first-ascent
// mountain use it, so they match an unclimbed summit.
const QColor sandstein(0xe7, 0xd4, 0xa6), sandsteinRand(0x8c, 0x69, 0x33);

// Named colours of the extra tag symbols.
const QColor palette[] = {QColor(0xe0, 0x46, 0x3f), QColor(0xf0, 0x8c, 0x2e), QColor(0xf2, 0xc2, 0x30),
                          QColor(0x3f, 0xa5, 0x5b), QColor(0x2b, 0xa3, 0xa3), QColor(0x3f, 0x7f, 0xe0),
                          QColor(0x8e, 0x5b, 0xd6), QColor(0xe0, 0x5b, 0xa8), QColor(0x9a, 0x6b, 0x3f),
                          QColor(0x8a, 0x8f, 0x96), QColor(0x3a, 0x3a, 0x3a)};
// Counts the palette entries, 11. The loops in zusaetze run over it, and a palette index passed as
// wert has to stay below it.
constexpr int paletteGroesse = int(sizeof(palette) / sizeof(palette[0]));

// QColor::darker(160) divides the brightness by 1.6. Every single-colour tag shape uses it for its
// outline, so no second colour has to be chosen.
QColor dunkler(const QColor& c)
{
    return c.darker(160);
}

// ---------------------------------------------------------------- painting helpers (16-unit grid)

QPen stift(const QColor& c, qreal breite = 1.0)
{
    // Round joins and caps keep corners of the thin lines from showing sharp miter points when the
    // grid is scaled up.
    QPen p(c, breite);
    p.setJoinStyle(Qt::RoundJoin);
    p.setCapStyle(Qt::RoundCap);
    return p;
}

// Sets pen and brush, then draws the path. Both stay set afterwards, so a following drawLine or
// drawPath without its own setPen uses this outline colour.
void form(QPainter& p, const QPainterPath& pfad, const QColor& fuellung, const QColor& rand, qreal breite = 1.0)
{
    p.setPen(stift(rand, breite));
    p.setBrush(fuellung);
    p.drawPath(pfad);
}

// The first point starts the path and each further point adds a straight edge. closeSubpath adds
// the edge back to the start, so callers list each corner only once. An empty list gives an empty
// path.
QPainterPath polygon(std::initializer_list<QPointF> punkte)
{
    QPainterPath pf;
    bool erster = true;
    for (const QPointF& pt : punkte) {
        if (erster) pf.moveTo(pt);
        else pf.lineTo(pt);
        erster = false;
    }
    pf.closeSubpath();
    return pf;
}

// The pixel size counts grid units. For example, size 11 on a grid scaled to 32 pixels draws text
// 22 pixels high. The text is centred in r.
void text(QPainter& p, const QRectF& r, const QString& t, const QColor& farbe, int groesse = 11)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(groesse);   // grid units; the painter scales
    f.setBold(true);
    p.setFont(f);
    p.setPen(farbe);
    p.drawText(r, Qt::AlignCenter, t);
}

// ---- summits

QPainterPath gipfelForm(int typ)
{
    // Outline of each summit type in grid units. Types 1 to 6 have their own shapes, and every
    // other type, 101 included, falls through to the cave mound.
    QPainterPath pf;
    switch (typ) {
    case 1:   // sandstone tower with its cap
        pf.moveTo(4.3, 15.5);
        pf.lineTo(5.4, 9.5);
        pf.lineTo(5.3, 6.6);
        pf.cubicTo(4.3, 6.0, 4.1, 4.4, 5.2, 3.4);
        pf.cubicTo(6.6, 2.0, 9.6, 1.9, 11.0, 3.2);
        pf.cubicTo(12.0, 4.2, 11.8, 5.9, 10.8, 6.6);
        pf.lineTo(10.6, 9.5);
        pf.lineTo(11.8, 15.5);
        pf.closeSubpath();
        return pf;
    case 2:   // alpine summit
        return polygon({{0.5, 14.5}, {5.8, 5.0}, {8.0, 2.0}, {10.3, 5.2}, {15.5, 14.5}});
    case 3:   // boulder
        pf.moveTo(1.5, 14.5);
        pf.cubicTo(1.3, 10.0, 3.8, 6.5, 8.0, 6.5);
        pf.cubicTo(12.4, 6.5, 14.7, 9.6, 14.5, 14.5);
        pf.closeSubpath();
        return pf;
    case 4:   // massif
        return polygon({{0.5, 15.5}, {1.4, 9.0}, {3.5, 6.0}, {5.5, 7.5}, {8.0, 3.0}, {10.5, 6.5}, {12.5, 5.0},
                        {15.2, 9.0}, {15.5, 15.5}});
    case 5:   // wall
        return polygon({{2.5, 2.5}, {13.5, 2.5}, {13.5, 15.5}, {2.5, 15.5}});
    case 6:   // crag
        return polygon({{0.5, 15.5}, {0.5, 10.0}, {3.0, 8.0}, {6.0, 9.0}, {9.0, 5.5}, {12.0, 7.0}, {15.5, 5.5},
                        {15.5, 15.5}});
    default:   // cave: a mound
        pf.moveTo(0.5, 15.5);
        pf.cubicTo(1.0, 7.5, 4.0, 3.5, 8.0, 3.5);
        pf.cubicTo(12.0, 3.5, 15.0, 7.5, 15.5, 15.5);
        pf.closeSubpath();
        return pf;
    }
}

void gipfelDetails(QPainter& p, int typ, const QColor& rand)
{
    // Details draw over the filled outline with no fill unless a case sets its own brush. Types 3
    // and 4 and any unknown type get no details.
    p.setBrush(Qt::NoBrush);
    switch (typ) {
    case 1:
        p.setPen(stift(rand, 0.8));
        p.drawLine(QPointF(5.4, 6.6), QPointF(10.7, 6.6));
        p.drawLine(QPointF(5.6, 11.3), QPointF(8.2, 11.0));
        break;
    case 2:
        // The snow cap repeats the three top corners of the alpine outline (5.8,5.0 / 8.0,2.0 /
        // 10.3,5.2) and closes with a jagged lower edge, so it lies exactly on the peak.
        p.setPen(stift(QColor(0x9a, 0xa4, 0xb0), 0.6));
        p.setBrush(Qt::white);
        p.drawPath(polygon({{5.8, 5.0}, {8.0, 2.0}, {10.3, 5.2}, {9.1, 6.0}, {8.0, 5.0}, {7.0, 6.2}}));
        break;
    case 5:
        p.setPen(stift(rand, 0.8));
        p.drawLine(QPointF(2.5, 6.8), QPointF(13.5, 6.8));
        p.drawLine(QPointF(2.5, 11.2), QPointF(13.5, 11.2));
        p.drawLine(QPointF(7.0, 2.5), QPointF(7.0, 6.8));
        p.drawLine(QPointF(10.0, 6.8), QPointF(10.0, 11.2));
        p.drawLine(QPointF(6.0, 11.2), QPointF(6.0, 15.5));
        break;
    case 6:   // a bolt hanger
        p.setPen(stift(QColor(0x44, 0x44, 0x44), 1.0));
        p.drawEllipse(QPointF(8.5, 11.0), 1.4, 1.4);
        break;
    // Type 101 takes the default mound from gipfelForm and gets a dark arch at its foot here,
    // spanning 4.8 to 11.2 along the base at 15.5.
    case 101: {
        QPainterPath loch;
        loch.moveTo(4.8, 15.5);
        loch.cubicTo(4.8, 9.8, 11.2, 9.8, 11.2, 15.5);
        loch.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2b, 0x2b, 0x2b));
        p.drawPath(loch);
        break;
    }
    default:
        break;
    }
}

void plakette(QPainter& p, const QColor& farbe)
{
    // Badge in the lower right corner, centre 12.2 and radius 3.6, reaching out to 15.8 and so
    // staying inside the grid. The white rim separates it from the shape below.
    p.setPen(stift(Qt::white, 1.0));
    p.setBrush(farbe);
    p.drawEllipse(QPointF(12.2, 12.2), 3.6, 3.6);
}

void gipfelMalen(QPainter& p, int typ, int begangen, int sperre)
{
    const Paar f = zustand(begangen);
    // Sperre 3 draws only a dashed outline over a fill with alpha 90, then returns early, so no
    // details and no badge appear.
    if (sperre == 3) {
        // No longer there: a ghost of the shape.
        QColor fuellung = f.fuellung;
        fuellung.setAlpha(90);
        QPen pen = stift(f.rand, 1.0);
        pen.setDashPattern({1.5, 1.5});
        p.setPen(pen);
        p.setBrush(fuellung);
        p.drawPath(gipfelForm(typ));
        return;
    }
    form(p, gipfelForm(typ), f.fuellung, f.rand);
    gipfelDetails(p, typ, f.rand);
    // Sperre 1 gives a red badge with a white horizontal bar. Sperre 2 gives a yellow badge with
    // two clock hands. Any other value adds no badge.
    if (sperre == 1) {
        plakette(p, QColor(0xd7, 0x26, 0x1e));
        p.setPen(stift(Qt::white, 1.5));
        p.drawLine(QPointF(10.4, 12.2), QPointF(14.0, 12.2));
    } else if (sperre == 2) {
        // Closed at times, not today: a clock.
        plakette(p, QColor(0xf2, 0xb0, 0x1e));
        p.setPen(stift(QColor(0x3a, 0x2a, 0x00), 0.9));
        p.drawLine(QPointF(12.2, 12.2), QPointF(12.2, 10.0));
        p.drawLine(QPointF(12.2, 12.2), QPointF(13.8, 12.2));
    }
}

// ---- places

void turm(QPainter& p, qreal x0, qreal x1, qreal oben, qreal unten, const QColor& fuellung, const QColor& rand)
{
    // m is the middle and b half the width. The shoulders sit 2.2 half-widths below the top, so a
    // wider tower gets a deeper rounded head. Example: the middle tower of gebiet, x0 5.4 and x1
    // 10.8, gives m 8.1, b 2.7 and shoulders at 2.0 + 5.94 = 7.94.
    const qreal m = (x0 + x1) / 2, b = (x1 - x0) / 2;
    QPainterPath pf;
    pf.moveTo(x0, unten);
    pf.lineTo(x0 + 0.15 * b, oben + 2.2 * b);
    pf.cubicTo(x0 - 0.05 * b, oben + 1.0 * b, m - 0.6 * b, oben, m, oben);
    pf.cubicTo(m + 0.6 * b, oben, x1 + 0.05 * b, oben + 1.0 * b, x1 - 0.15 * b, oben + 2.2 * b);
    pf.lineTo(x1, unten);
    pf.closeSubpath();
    form(p, pf, fuellung, rand);
}

void land(QPainter& p)
{
    p.setPen(stift(QColor(0x2a, 0x6d, 0xb0)));
    p.setBrush(QColor(0x6c, 0xb0, 0xea));
    p.drawEllipse(QPointF(8, 8), 6.9, 6.9);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x64, 0xb5, 0x4f));
    // save and restore limit the clip to the two land shapes. The clip circle of radius 6.4 lies
    // inside the outline of radius 6.9, so the land never covers the blue rim.
    p.save();
    p.setClipPath([] { QPainterPath c; c.addEllipse(QPointF(8, 8), 6.4, 6.4); return c; }());
    p.drawPath(polygon({{3.0, 4.0}, {6.5, 3.0}, {8.0, 5.0}, {6.5, 7.5}, {7.5, 10.0}, {5.5, 12.5}, {3.5, 9.0}, {2.0, 7.0}}));
    p.drawPath(polygon({{10.0, 6.5}, {13.5, 6.0}, {15.0, 9.0}, {12.5, 13.0}, {10.5, 11.0}}));
    p.restore();
    // Semi-transparent white meridian and equator, drawn last over both sea and land.
    p.setPen(stift(QColor(255, 255, 255, 140), 0.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(8, 8), 3.0, 6.9);
    p.drawLine(QPointF(1.1, 8), QPointF(14.9, 8));
}

void region(QPainter& p)
{
    form(p, polygon({{1.5, 3.5}, {5.5, 2.0}, {10.5, 3.5}, {14.5, 2.0}, {14.5, 13.0}, {10.5, 14.5}, {5.5, 13.0}, {1.5, 14.5}}),
         QColor(0xf4, 0xe8, 0xc1), QColor(0x8c, 0x7a, 0x4a));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8c, 0xc4, 0x6a));
    p.drawPath(polygon({{5.5, 7.5}, {8.0, 6.0}, {10.5, 7.5}, {10.5, 11.0}, {7.0, 11.5}, {5.5, 10.5}}));
    p.setPen(stift(QColor(0x8c, 0x7a, 0x4a), 0.7));
    p.drawLine(QPointF(5.5, 2.0), QPointF(5.5, 13.0));
    p.drawLine(QPointF(10.5, 3.5), QPointF(10.5, 14.5));
    p.setPen(stift(Qt::white, 0.8));
    p.setBrush(QColor(0xd7, 0x26, 0x1e));
    p.drawEllipse(QPointF(8.6, 7.8), 1.7, 1.7);
}

void gebiet(QPainter& p)
{
    // The middle and tallest tower comes last, so its edges overlap the two outer towers.
    turm(p, 1.0, 5.4, 7.0, 14.8, sandstein, sandsteinRand);
    turm(p, 10.8, 15.0, 5.5, 14.8, sandstein, sandsteinRand);
    turm(p, 5.4, 10.8, 2.0, 14.8, sandstein, sandsteinRand);
    p.setPen(stift(QColor(0x4f, 0x93, 0x3d), 1.3));
    p.drawLine(QPointF(0.6, 15.3), QPointF(15.4, 15.3));
}

void gruppe(QPainter& p)
{
    turm(p, 2.0, 7.4, 3.5, 13.0, sandstein, sandsteinRand);
    turm(p, 8.6, 14.0, 5.5, 13.0, sandstein, sandsteinRand);
    // One base holds them together.
    form(p, polygon({{1.0, 12.5}, {15.0, 12.5}, {15.0, 15.5}, {1.0, 15.5}}), QColor(0xd4, 0xbd, 0x86), sandsteinRand);
}

// ---- routes

void platte(QPainter& p, int alpha = 255)
{
    // alpha fades both the fill and the edge of the plate. weg passes 110 for a vanished route;
    // every other caller keeps the default 255.
    QColor f(0xe9, 0xe6, 0xdf, alpha), r(0xa3, 0x9d, 0x93, alpha);
    p.setPen(stift(r, 0.8));
    p.setBrush(f);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13.5), 2.5, 2.5);
}

void stern(QPainter& p, const QPointF& m, qreal aussen, const QColor& fuellung, const QColor& rand, qreal breite = 0.7)
{
    QPainterPath pf;
    // Ten corners alternate between the outer radius and 45 percent of it, 36 degrees apart. They
    // start straight up at -90 degrees, which gives a five-pointed star with one point on top.
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 == 0 ? aussen : aussen * 0.45;
        const qreal w = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt(m.x() + r * std::cos(w), m.y() + r * std::sin(w));
        if (i == 0) pf.moveTo(pt);
        else pf.lineTo(pt);
    }
    pf.closeSubpath();
    form(p, pf, fuellung, rand, breite);
}

void weg(QPainter& p, int begangen, bool global, bool verschwunden)
{
    // verschwunden fades the plate, greys and dashes the line, and leaves out the ring at the
    // line's upper end. global adds a gold star in the upper left corner on top of everything.
    platte(p, verschwunden ? 110 : 255);
    QPainterPath linie;
    linie.moveTo(5.0, 14.0);
    linie.lineTo(7.2, 10.2);
    linie.lineTo(5.6, 7.2);
    linie.lineTo(9.2, 4.4);
    linie.lineTo(10.6, 2.8);
    QColor c = verschwunden ? QColor(0x9a, 0x9a, 0x9a) : linienFarbe(begangen);
    QPen pen = stift(c, 1.9);
    if (verschwunden) pen.setDashPattern({1.2, 1.2});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(linie);
    if (!verschwunden) {
        p.setPen(stift(Qt::white, 0.8));
        p.setBrush(c);
        p.drawEllipse(QPointF(10.8, 3.0), 1.7, 1.7);
    }
    if (global) stern(p, QPointF(4.2, 4.2), 3.4, QColor(0xf7, 0xc6, 0x2f), QColor(0x9c, 0x6b, 0x00));
}

// A route still to do: dashed line up to a flag.
void wegVorhaben(QPainter& p, const QColor& farbe)
{
    // The dashed line stops at 8.6,5.0, just short of the pole at x 8.8. The flag's outline is its
    // own colour made darker.
    platte(p);
    QPainterPath linie;
    linie.moveTo(5.0, 14.0);
    linie.lineTo(7.2, 10.2);
    linie.lineTo(5.6, 7.2);
    linie.lineTo(8.6, 5.0);
    QPen pen = stift(farbe, 1.7);
    pen.setDashPattern({1.1, 1.1});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(linie);
    p.setPen(stift(QColor(0x44, 0x44, 0x44), 1.0));
    p.drawLine(QPointF(8.8, 5.4), QPointF(8.8, 0.9));
    form(p, polygon({{9.0, 1.0}, {14.6, 2.5}, {9.0, 4.2}}), farbe, dunkler(farbe), 0.7);
}

void klettersteig(QPainter& p)
{
    platte(p);
    p.setPen(stift(QColor(0x4f, 0x5a, 0x66), 1.2));
    p.drawLine(QPointF(5.5, 2.5), QPointF(5.5, 14.5));
    p.drawLine(QPointF(10.5, 2.5), QPointF(10.5, 14.5));
    // Four rungs between the rails at x 5.5 and 10.5. The orange cable is drawn last, diagonally
    // across them.
    for (qreal y : {4.5, 7.5, 10.5, 13.5}) p.drawLine(QPointF(5.5, y), QPointF(10.5, y));
    QPen kabel = stift(QColor(0xe0, 0x7b, 0x1a), 0.9);
    p.setPen(kabel);
    p.drawLine(QPointF(2.8, 14.0), QPointF(13.2, 3.0));
}

// ---- persons and ascents

void person(QPainter& p, const QColor& fuellung, const QColor& rand, bool gestrichelt = false)
{
    // gestrichelt dashes the outline of both head and body. versuch asks for it; the person slots
    // in malenAufRaster draw a solid outline.
    QPen pen = stift(rand);
    if (gestrichelt) pen.setDashPattern({1.4, 1.2});
    p.setPen(pen);
    p.setBrush(fuellung);
    p.drawEllipse(QPointF(8.0, 4.6), 2.9, 2.9);
    QPainterPath koerper;
    koerper.moveTo(2.5, 15.5);
    koerper.cubicTo(2.5, 10.5, 4.8, 8.9, 8.0, 8.9);
    koerper.cubicTo(11.2, 8.9, 13.5, 10.5, 13.5, 15.5);
    koerper.closeSubpath();
    p.drawPath(koerper);
}

void versuch(QPainter& p)
{
    // A grey dashed person with an orange badge. The badge carries a white downward arrow: a shaft
    // from 10.3 to 13.6 and two strokes meeting at 12.2,13.8.
    person(p, QColor(0xd3, 0xd6, 0xda), QColor(0x8a, 0x90, 0x98), true);
    plakette(p, QColor(0xf0, 0x8c, 0x2e));
    p.setPen(stift(Qt::white, 1.2));
    p.drawLine(QPointF(12.2, 10.3), QPointF(12.2, 13.6));
    p.drawLine(QPointF(10.8, 12.4), QPointF(12.2, 13.8));
    p.drawLine(QPointF(13.6, 12.4), QPointF(12.2, 13.8));
}

void erstbegehung(QPainter& p)
{
    form(p, polygon({{1.0, 15.5}, {8.0, 6.0}, {15.0, 15.5}}), sandstein, sandsteinRand);
    p.setPen(stift(QColor(0x44, 0x44, 0x44), 1.0));
    p.drawLine(QPointF(8.0, 6.0), QPointF(8.0, 0.8));
    form(p, polygon({{8.0, 1.0}, {13.6, 2.6}, {8.0, 4.4}}), QColor(0xe0, 0x3a, 0x31), QColor(0xa0, 0x20, 0x18), 0.7);
}

void grade(QPainter& p)
{
    // Three rising bars. Only the tallest is red; the two lower ones share the blue pair.
    const QColor f(0x7b, 0x9c, 0xc8), r(0x35, 0x5a, 0x8c);
    form(p, polygon({{1.5, 10.5}, {5.0, 10.5}, {5.0, 15.0}, {1.5, 15.0}}), f, r);
    form(p, polygon({{6.3, 6.5}, {9.8, 6.5}, {9.8, 15.0}, {6.3, 15.0}}), f, r);
    form(p, polygon({{11.0, 2.0}, {14.5, 2.0}, {14.5, 15.0}, {11.0, 15.0}}), QColor(0xe8, 0x67, 0x5a), QColor(0xa3, 0x28, 0x1d));
}

// ---- comments, calendar

void sprechblase(QPainter& p, const QColor& fuellung, const QColor& rand, const QColor& linien)
{
    QPainterPath pf;
    pf.addRoundedRect(QRectF(1.5, 2.0, 13.0, 9.5), 2.5, 2.5);
    pf.moveTo(4.0, 11.0);
    pf.lineTo(3.5, 15.0);
    pf.lineTo(8.0, 11.0);
    // simplified merges the tail triangle into the rounded rectangle, so the outline runs around
    // both without a seam where they overlap.
    pf = pf.simplified();
    form(p, pf, fuellung, rand);
    p.setPen(stift(linien, 1.0));
    p.drawLine(QPointF(4.0, 5.2), QPointF(12.0, 5.2));
    p.drawLine(QPointF(4.0, 8.2), QPointF(10.0, 8.2));
}

void kalenderblatt(QPainter& p, const QColor& kopf, bool tag)
{
    form(p, polygon({{1.5, 2.5}, {14.5, 2.5}, {14.5, 15.5}, {1.5, 15.5}}), Qt::white, QColor(0x7a, 0x7a, 0x7a));
    p.setPen(Qt::NoPen);
    p.setBrush(kopf);
    p.drawRect(QRectF(2.0, 3.0, 12.0, 3.3));
    p.setPen(stift(QColor(0x55, 0x55, 0x55), 1.1));
    p.drawLine(QPointF(5.0, 1.0), QPointF(5.0, 3.8));
    p.drawLine(QPointF(11.0, 1.0), QPointF(11.0, 3.8));
    // With tag set, one dot in the header colour fills the page. Otherwise a 2-by-3 grid of grey
    // squares appears, 2.4 wide on a 3.4 pitch, spanning x 3.3 to 12.5.
    if (tag) {
        p.setPen(Qt::NoPen);
        p.setBrush(kopf);
        p.drawEllipse(QPointF(8.0, 10.9), 2.4, 2.4);
        return;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xa8, 0xa8, 0xa8));
    for (int zeile = 0; zeile < 2; ++zeile)
        for (int spalte = 0; spalte < 3; ++spalte)
            p.drawRect(QRectF(3.3 + spalte * 3.4, 8.2 + zeile * 3.4, 2.4, 2.4));
}

// ---- tags and others

void markierung(QPainter& p, const QColor& fuellung, const QColor& rand)
{
    form(p, polygon({{1.0, 8.0}, {5.3, 3.0}, {15.0, 3.0}, {15.0, 13.0}, {5.3, 13.0}}), fuellung, rand);
    p.setPen(stift(rand, 0.8));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(5.4, 8.0), 1.3, 1.3);
}

void fahne(QPainter& p, const QColor& farbe)
{
    p.setPen(stift(QColor(0x4a, 0x4a, 0x4a), 1.2));
    p.drawLine(QPointF(3.2, 1.5), QPointF(3.2, 15.2));
    // The notch at 11.2,5.7 cuts a swallowtail into the flag. The pole stays grey whatever the
    // flag colour is.
    form(p, polygon({{3.6, 2.0}, {14.0, 2.0}, {11.2, 5.7}, {14.0, 9.4}, {3.6, 9.4}}), farbe, dunkler(farbe));
}

void punkt(QPainter& p, const QColor& farbe)
{
    p.setPen(stift(dunkler(farbe)));
    p.setBrush(farbe);
    p.drawEllipse(QPointF(8, 8), 5.6, 5.6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 110));
    p.drawEllipse(QPointF(6.4, 6.2), 1.8, 1.5);
}

void raute(QPainter& p, const QColor& farbe)
{
    form(p, polygon({{8.0, 1.2}, {14.8, 8.0}, {8.0, 14.8}, {1.2, 8.0}}), farbe, dunkler(farbe));
}

void nadel(QPainter& p, const QColor& farbe)
{
    QPainterPath pf;
    pf.moveTo(8.0, 15.5);
    pf.cubicTo(6.0, 11.5, 3.0, 9.0, 3.0, 6.0);
    // arcTo starts at 180 degrees and sweeps -180 on the rectangle 3..13 by 1..11, so it runs over
    // the top of the circle from 3,6 to 13,6. The two cubics meet the arc at its ends and close
    // the pin at its point, 8,15.5.
    pf.arcTo(QRectF(3.0, 1.0, 10.0, 10.0), 180, -180);
    pf.cubicTo(13.0, 9.0, 10.0, 11.5, 8.0, 15.5);
    pf.closeSubpath();
    form(p, pf, farbe, dunkler(farbe));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8.0, 6.0), 1.9, 1.9);
}

void kreisZeichen(QPainter& p, const QColor& farbe, const QString& zeichen)
{
    p.setPen(stift(dunkler(farbe)));
    p.setBrush(farbe);
    p.drawEllipse(QPointF(8, 8), 6.8, 6.8);
    // White text centred in the 14-unit square that the circle of radius 6.8 nearly fills.
    text(p, QRectF(1, 1, 14, 14), zeichen, Qt::white);
}

void herz(QPainter& p)
{
    QPainterPath pf;
    pf.moveTo(8.0, 14.5);
    pf.cubicTo(2.0, 10.0, 0.8, 7.0, 1.8, 4.5);
    pf.cubicTo(3.0, 1.8, 6.8, 1.8, 8.0, 4.8);
    pf.cubicTo(9.2, 1.8, 13.0, 1.8, 14.2, 4.5);
    pf.cubicTo(15.2, 7.0, 14.0, 10.0, 8.0, 14.5);
    pf.closeSubpath();
    form(p, pf, QColor(0xe0, 0x3a, 0x4f), QColor(0x9c, 0x1c, 0x2e));
}

void haken(QPainter& p)
{
    p.setPen(stift(QColor(0x2e, 0x8b, 0x45), 2.6));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.3, 12.5), QPointF(13.5, 3.5)}));
}

void kreuz(QPainter& p)
{
    p.setPen(stift(QColor(0xd2, 0x2f, 0x22), 2.6));
    p.drawLine(QPointF(3.2, 3.2), QPointF(12.8, 12.8));
    p.drawLine(QPointF(12.8, 3.2), QPointF(3.2, 12.8));
}

void warnung(QPainter& p)
{
    form(p, polygon({{8.0, 1.2}, {15.2, 14.6}, {0.8, 14.6}}), QColor(0xf6, 0xc3, 0x43), QColor(0xa8, 0x7b, 0x00));
    p.setPen(stift(QColor(0x33, 0x33, 0x33), 1.6));
    p.drawLine(QPointF(8.0, 5.6), QPointF(8.0, 9.6));
    // drawPoint uses the 1.6-wide pen of the bar above; with the round cap from stift it shows as
    // a round dot.
    p.drawPoint(QPointF(8.0, 12.3));
}

void sonne(QPainter& p)
{
    const QColor f(0xf6, 0xb9, 0x26), r(0xb0, 0x7a, 0x00);
    p.setPen(stift(r, 1.1));
    for (int i = 0; i < 8; ++i) {
        const qreal w = i * M_PI / 4;
        // Eight rays, 45 degrees apart, run from radius 4.6 to 7.0. The disc of radius 3.4 is
        // drawn after them, leaving a gap of 1.2 between disc and rays.
        p.drawLine(QPointF(8 + 4.6 * std::cos(w), 8 + 4.6 * std::sin(w)), QPointF(8 + 7.0 * std::cos(w), 8 + 7.0 * std::sin(w)));
    }
    p.setBrush(f);
    p.drawEllipse(QPointF(8, 8), 3.4, 3.4);
}

QPainterPath wolkenForm()
{
    QPainterPath pf;
    pf.addEllipse(QRectF(1.5, 5.5, 6.0, 6.0));
    pf.addEllipse(QRectF(4.5, 2.5, 7.5, 7.5));
    pf.addEllipse(QRectF(8.5, 5.0, 6.5, 6.5));
    pf.addRect(QRectF(4.5, 8.0, 7.5, 3.5));
    // Three circles plus a rectangle that fills the gap beneath them. simplified unites them into
    // one outline, so form draws no inner edges.
    return pf.simplified();
}

void wolke(QPainter& p, bool regen)
{
    form(p, wolkenForm(), QColor(0xc8, 0xdc, 0xf4), QColor(0x4a, 0x78, 0xb5));
    if (!regen) return;
    p.setPen(stift(QColor(0x2f, 0x6f, 0xd0), 1.1));
    // Three rain strokes, each slanting one unit to the left, below the cloud's lower edge at
    // 11.5.
    for (qreal x : {5.0, 8.0, 11.0}) p.drawLine(QPointF(x, 12.8), QPointF(x - 1.0, 15.0));
}

void schneeflocke(QPainter& p)
{
    p.setPen(stift(QColor(0x3a, 0x8d, 0xd0), 1.3));
    for (int i = 0; i < 3; ++i) {
        const qreal w = i * M_PI / 3;
        // Three lines through the centre, 60 degrees apart, make six arms of length 6.5. The white
        // dot then covers their crossing.
        const QPointF a(8 + 6.5 * std::cos(w), 8 + 6.5 * std::sin(w)), b(8 - 6.5 * std::cos(w), 8 - 6.5 * std::sin(w));
        p.drawLine(a, b);
    }
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 8), 1.4, 1.4);
}

void uhr(QPainter& p)
{
    p.setPen(stift(QColor(0x4a, 0x55, 0x66), 1.1));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 8), 6.6, 6.6);
    p.setPen(stift(QColor(0x22, 0x22, 0x22), 1.3));
    p.drawLine(QPointF(8, 8), QPointF(8, 3.8));
    p.drawLine(QPointF(8, 8), QPointF(11.2, 9.6));
}

void kamera(QPainter& p)
{
    form(p, polygon({{1.5, 5.0}, {5.0, 5.0}, {6.2, 3.0}, {9.8, 3.0}, {11.0, 5.0}, {14.5, 5.0}, {14.5, 13.5}, {1.5, 13.5}}),
         QColor(0x5c, 0x67, 0x75), QColor(0x33, 0x3a, 0x44));
    p.setPen(stift(Qt::white, 1.0));
    p.setBrush(QColor(0x9f, 0xc6, 0xef));
    p.drawEllipse(QPointF(8.0, 9.0), 3.0, 3.0);
}

void buch(QPainter& p)
{
    form(p, polygon({{2.0, 2.0}, {12.5, 2.0}, {12.5, 15.0}, {2.0, 15.0}}), QColor(0x2f, 0x7d, 0x5a), QColor(0x1c, 0x4e, 0x38));
    form(p, polygon({{12.5, 3.0}, {14.0, 3.5}, {14.0, 15.5}, {3.0, 15.5}, {2.0, 15.0}, {12.5, 15.0}}), Qt::white,
         QColor(0x88, 0x88, 0x88), 0.6);
    p.setPen(stift(QColor(255, 255, 255, 200), 0.9));
    p.drawLine(QPointF(4.5, 5.5), QPointF(10.0, 5.5));
}

void dokument(QPainter& p)
{
    form(p, polygon({{3.5, 1.5}, {10.5, 1.5}, {13.5, 4.5}, {13.5, 15.5}, {3.5, 15.5}}), Qt::white, QColor(0x77, 0x77, 0x77));
    p.setPen(stift(QColor(0xa0, 0xa0, 0xa0), 0.8));
    for (qreal y : {6.5, 9.0, 11.5}) p.drawLine(QPointF(6.0, y), QPointF(11.5, y));
}

void pfeil(QPainter& p, const QPointF& von, const QPointF& nach, const QColor& farbe)
{
    p.setPen(stift(farbe, 1.8));
    p.drawLine(von, nach);
    // e is the unit direction and n its normal. The head's tip lies 1.2 past nach, and its base
    // lies 2.6 back and 2.4 to each side. Example: von 0.8,12 to nach 8,12 gives e 1,0, n 0,1 and
    // corners 9.2,12 / 5.4,14.4 / 5.4,9.6.
    const QPointF d = nach - von;
    const qreal l = std::hypot(d.x(), d.y());
    const QPointF e(d.x() / l, d.y() / l), n(-e.y(), e.x());
    p.setPen(stift(farbe, 1.2));
    p.setBrush(farbe);
    p.drawPolygon(QPolygonF({nach + e * 1.2, nach - e * 2.6 + n * 2.4, nach - e * 2.6 - n * 2.4}));
}

void trichter(QPainter& p)
{
    form(p, polygon({{1.5, 2.5}, {14.5, 2.5}, {9.5, 8.5}, {9.5, 13.5}, {6.5, 15.5}, {6.5, 8.5}}), QColor(0x7a, 0xa6, 0xe0),
         QColor(0x2f, 0x5f, 0x9e));
}

void expandieren(QPainter& p)
{
    form(p, polygon({{1.5, 1.5}, {14.5, 1.5}, {14.5, 14.5}, {1.5, 14.5}}), Qt::white, QColor(0x80, 0x80, 0x80));
    p.setPen(stift(QColor(0x2f, 0x6f, 0xd0), 1.8));
    p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
    p.drawLine(QPointF(8, 4.5), QPointF(8, 11.5));
}

// ---------------------------------------------------------------- the extra tag symbols

using Maler = void (*)(QPainter&, int);

// One extra design: a painter without captures, plus the value it receives. That value is a
// palette index for the coloured families, the digit for the numbered circles, and 0 where it is
// unused.
struct Zusatz {
    Maler maler;
    int wert;
};

const std::vector<Zusatz>& zusaetze()
{
    // Built once, on first use. The order of entries fixes which free slot gets which design, so
    // inserting an entry shifts every later design to another slot. The families hold 11 flags, 11
    // dots, 6 stars, 6 diamonds, 9 numbered circles, 11 single symbols and 11 pins: 65 in all.
    static const std::vector<Zusatz> liste = [] {
        std::vector<Zusatz> l;
        // The lambdas capture nothing, so they convert to the function pointer Maler. The colour
        // arrives as wert and indexes palette.
        for (int i = 0; i < paletteGroesse; ++i) l.push_back({[](QPainter& p, int f) { fahne(p, palette[f]); }, i});
        for (int i = 0; i < paletteGroesse; ++i) l.push_back({[](QPainter& p, int f) { punkt(p, palette[f]); }, i});
        // Stars and diamonds use a chosen subset of palette indices, in this order, rather than
        // the whole palette.
        for (int i : {2, 0, 3, 5, 6, 1})
            l.push_back({[](QPainter& p, int f) { stern(p, QPointF(8, 8.6), 7.4, palette[f], dunkler(palette[f]), 0.9); }, i});
        for (int i : {5, 3, 0, 6, 1, 10}) l.push_back({[](QPainter& p, int f) { raute(p, palette[f]); }, i});
        // The digits 1 to 9 in blue circles; wert is the digit itself.
        for (int n = 1; n <= 9; ++n)
            l.push_back({[](QPainter& p, int z) { kreisZeichen(p, QColor(0x3f, 0x7f, 0xe0), QString::number(z)); }, n});
        l.push_back({[](QPainter& p, int) { herz(p); }, 0});
        l.push_back({[](QPainter& p, int) { haken(p); }, 0});
        l.push_back({[](QPainter& p, int) { kreuz(p); }, 0});
        l.push_back({[](QPainter& p, int) { kreisZeichen(p, QColor(0xf0, 0x8c, 0x2e), QStringLiteral("!")); }, 0});
        l.push_back({[](QPainter& p, int) { kreisZeichen(p, QColor(0x3f, 0x7f, 0xe0), QStringLiteral("?")); }, 0});
        l.push_back({[](QPainter& p, int) { sonne(p); }, 0});
        l.push_back({[](QPainter& p, int) { wolke(p, true); }, 0});
        l.push_back({[](QPainter& p, int) { schneeflocke(p); }, 0});
        l.push_back({[](QPainter& p, int) { uhr(p); }, 0});
        l.push_back({[](QPainter& p, int) { kamera(p); }, 0});
        l.push_back({[](QPainter& p, int) { buch(p); }, 0});
        for (int i = 0; i < paletteGroesse; ++i) l.push_back({[](QPainter& p, int f) { nadel(p, palette[f]); }, i});
        return l;
    }();
    return liste;
}

// Slots of the tag range without a meaning of their own, in order.
bool festerSlot(int slot)
{
    // Summit slots, the range 107 to 122 and the listed slots count as fixed, and zusatzIndex
    // skips them. Unlisted numbers such as 123, 125, 126 and 129 stay free for extra designs
    // wherever they lie in the tag range.
    int t, b, s;
    if (gipfelBildBedeutung(slot, t, b, s)) return true;
    if (slot >= 107 && slot <= 122) return true;
    switch (slot) {
    case 124: case 127: case 128: case 130:
    case 131: case 132: case 133: case 134: case 135: case 136: case 137: case 138: case 139:
    case 154: case 164: case 168:
        return true;
    default:
        return false;
    }
}

// The extra design of a free tag slot, -1 for none.
int zusatzIndex(int slot)
{
    // Built once. Walking the tag range upwards, each slot that festerSlot rejects takes the next
    // design number until zusaetze runs out. Free slots after that stay out of the hash and get
    // -1. Example: if the first two free slots were 123 and 125, they would get designs 0 and 1,
    // the flags in palette colours 0 and 1.
    static const QHash<int, int> index = [] {
        QHash<int, int> h;
        int n = 0;
        for (int s = SymbolMarkierungVon; s <= SymbolLetzter && n < int(zusaetze().size()); ++s)
            if (!festerSlot(s)) h.insert(s, n++);
        return h;
    }();
    return index.value(slot, -1);
}

bool malenAufRaster(QPainter& p, int slot)
{
    int typ, begangen, sperre;
    // gipfelBildBedeutung decides first. Any slot it claims draws as a summit with the type, state
    // and sperre it returns, and the switch below is never reached.
    if (gipfelBildBedeutung(slot, typ, begangen, sperre)) {
        gipfelMalen(p, typ, begangen, sperre);
        return true;
    }
    switch (slot) {
    case 107: land(p); return true;
    case 108: region(p); return true;
    case 109: gebiet(p); return true;
    case 110: gruppe(p); return true;
    // (slot - 111) / 2 turns 111, 113 and 115 into states 0, 1 and 2. (slot - 112) / 2 does the
    // same for 112, 114 and 116, the variants with the star.
    case 111: case 113: case 115: weg(p, (slot - 111) / 2, false, false); return true;
    case 112: case 114: case 116: weg(p, (slot - 112) / 2, true, false); return true;
    case 154: weg(p, 0, false, true); return true;
    case 117: versuch(p); return true;
    case 118: sprechblase(p, Qt::white, QColor(0x7a, 0x7a, 0x7a), QColor(0xa8, 0xa8, 0xa8)); return true;
    case 137: sprechblase(p, QColor(0xdc, 0xeb, 0xff), QColor(0x3a, 0x6f, 0xc4), QColor(0x7d, 0xa4, 0xe0)); return true;
    case 119: person(p, QColor(0x3c, 0xad, 0x6a), QColor(0x1b, 0x6b, 0x3b)); return true;
    case 127: person(p, QColor(0x95, 0xa3, 0xb6), QColor(0x56, 0x65, 0x7a)); return true;
    case 120: klettersteig(p); return true;
    case 121: kalenderblatt(p, QColor(0xd9, 0x45, 0x3b), true); return true;
    case 122: kalenderblatt(p, QColor(0x3c, 0x6f, 0xbf), false); return true;
    case 124: markierung(p, QColor(0xf5, 0xc5, 0x42), QColor(0xa6, 0x7c, 0x00)); return true;
    case 128: erstbegehung(p); return true;
    case 130: grade(p); return true;
    case 131: wegVorhaben(p, QColor(0x1f, 0x5b, 0xd6)); return true;   // to follow
    case 132: wegVorhaben(p, QColor(0xd2, 0x2f, 0x22)); return true;   // to lead
    case 133: kreisZeichen(p, QColor(0x8f, 0x98, 0xa3), QStringLiteral("?")); return true;
    case 134:
        dokument(p);
        pfeil(p, QPointF(0.8, 12.0), QPointF(8.0, 12.0), QColor(0x2e, 0x9e, 0x4f));
        return true;
    case 135:
        turm(p, 5.0, 11.5, 1.5, 15.2, sandstein, sandsteinRand);
        pfeil(p, QPointF(0.8, 12.5), QPointF(7.5, 12.5), QColor(0x2e, 0x9e, 0x4f));
        return true;
    case 136:
        wolke(p, false);
        pfeil(p, QPointF(8.0, 6.0), QPointF(8.0, 14.5), QColor(0x1f, 0x5b, 0xd6));
        return true;
    case 138: stern(p, QPointF(8, 8.6), 7.4, QColor(0xf7, 0xc6, 0x2f), QColor(0x9c, 0x6b, 0x00), 0.9); return true;
    case 139: warnung(p); return true;
    case 164: trichter(p); return true;
    case 168: expandieren(p); return true;
    default: break;
    }
    // A free slot falls through to its extra design. A slot with neither a fixed drawing nor a
    // design returns false and leaves the area empty.
    const int z = zusatzIndex(slot);
    if (z < 0) return false;
    zusaetze()[size_t(z)].maler(p, zusaetze()[size_t(z)].wert);
    return true;
}

void schloss(QPainter& p)
{
    p.setPen(stift(QColor(0x6b, 0x55, 0x1e), 1.6));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, so 0 to 180*16 is the upper half of the
    // ellipse. This forms the shackle, whose legs continue straight down into the body.
    p.drawArc(QRectF(4.6, 1.5, 6.8, 8.0), 0, 180 * 16);
    p.drawLine(QPointF(4.6, 5.5), QPointF(4.6, 7.5));
    p.drawLine(QPointF(11.4, 5.5), QPointF(11.4, 7.5));
    form(p, polygon({{2.5, 7.0}, {13.5, 7.0}, {13.5, 15.0}, {2.5, 15.0}}), QColor(0xe8, 0xb9, 0x3a), QColor(0x8c, 0x66, 0x0c));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5a, 0x42, 0x08));
    p.drawEllipse(QPointF(8, 10.3), 1.3, 1.3);
    p.drawRect(QRectF(7.4, 10.5, 1.2, 2.8));
}

void uebertragung(QPainter& p)
{
    pfeil(p, QPointF(5.0, 14.5), QPointF(5.0, 3.0), QColor(0x2e, 0x9e, 0x4f));
    pfeil(p, QPointF(11.0, 1.5), QPointF(11.0, 13.0), QColor(0x1f, 0x5b, 0xd6));
}

template <typename F>
void aufRaster(QPainter& p, const QRectF& r, F malen)
{
    // save and restore keep the caller's transform and hints. translate and scale map 16 grid
    // units onto the rectangle's edge, so a 24-pixel square scales each unit by 1.5. A rectangle
    // that is not square would stretch the drawing; SymbolMaschine avoids this by centring a
    // square.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.translate(r.topLeft());
    p.scale(r.width() / 16.0, r.height() / 16.0);
    malen(p);
    p.restore();
}

// Made once per slot, size and scale.
QHash<quint64, QPixmap>& ablage()
{
    // Function-local static, created on the first call. Entries are never removed, so each
    // combination of kind, slot and pixel edge is drawn only once per run.
    static QHash<quint64, QPixmap> a;
    return a;
}

template <typename F>
QPixmap bild(quint64 art, int slot, int kante, qreal dpr, F malen)
{
    // The key packs the kind from bit 48, the slot from bit 16, and the pixel edge into the low 16
    // bits. Example: kante 16 at dpr 1.5 gives px 24, and slot 120 of kind 0 then gives key 120 <<
    // 16 | 24 = 7864344.
    const int px = qMax(1, qRound(kante * dpr));
    const quint64 schluessel = (art << 48) | (quint64(quint32(slot)) << 16) | quint64(px);
    auto& a = ablage();
    auto it = a.constFind(schluessel);
    if (it != a.constEnd()) return *it;
    // The pixmap is drawn in device pixels on a transparent square, then marked with dpr so it
    // shows at kante logical pixels. The inner block ends the QPainter before the pixmap is marked
    // and stored.
    QPixmap pm(px, px);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        malen(p, QRectF(0, 0, px, px));
    }
    pm.setDevicePixelRatio(dpr);
    a.insert(schluessel, pm);
    return pm;
}

class SymbolMaschine : public QIconEngine {
public:
    SymbolMaschine(int slot, bool klein) : slot_(slot), klein_(klein) {}
    // Draws into the largest square centred in r, so symbols keep their proportions. Disabled mode
    // paints at 40 percent opacity.
    void paint(QPainter* p, const QRect& r, QIcon::Mode modus, QIcon::State) override
    {
        p->save();
        if (modus == QIcon::Disabled) p->setOpacity(0.4);
        const int k = qMin(r.width(), r.height());
        const QRectF q(r.x() + (r.width() - k) / 2.0, r.y() + (r.height() - k) / 2.0, k, k);
        if (klein_) kleinesSymbolMalen(*p, q, slot_);
        else symbolMalen(*p, q, slot_);
        p->restore();
    }
    QPixmap pixmap(const QSize& s, QIcon::Mode modus, QIcon::State zustand) override
    {
        return scaledPixmap(s, modus, zustand, 1.0);
    }
    QPixmap scaledPixmap(const QSize& s, QIcon::Mode modus, QIcon::State zustand, qreal scale) override
    {
        // QIcon asks with the size in device pixels.
        if (scale <= 0) scale = 1.0;
        // s arrives in device pixels, so dividing by scale gives the logical edge k. Example: 48
        // by 48 at scale 2 gives k 24 and a 48-pixel cached pixmap. Enabled modes use the cache;
        // Disabled paints a fresh pixmap through paint to get the reduced opacity.
        const int k = qMax(1, qRound(qMin(s.width(), s.height()) / scale));
        if (modus != QIcon::Disabled)
            return klein_ ? kleinesSymbolBild(slot_, k, scale) : symbolBild(slot_, k, scale);
        QPixmap pm(qRound(k * scale), qRound(k * scale));
        pm.fill(Qt::transparent);
        {
            QPainter p(&pm);
            paint(&p, QRect(QPoint(0, 0), pm.size()), modus, zustand);
        }
        pm.setDevicePixelRatio(scale);
        return pm;
    }
    QSize actualSize(const QSize& s, QIcon::Mode, QIcon::State) override
    {
        // Always a square with the smaller edge of the request, matching the square that paint and
        // scaledPixmap draw.
        const int k = qMin(s.width(), s.height());
        return QSize(k, k);
    }
    QIconEngine* clone() const override { return new SymbolMaschine(slot_, klein_); }
    QString key() const override { return QStringLiteral("wk-symbol"); }

private:
    // slot_ is the symbol slot. klein_ picks the small symbol set and its cache kind instead of
    // the main one.
    int slot_;
    bool klein_;
};

} // namespace

bool symbolBelegt(int slot)
{
    // A slot counts as used only inside SymbolErster..SymbolLetzter, and only when it is a summit,
    // a fixed slot, or has an extra design.
    if (slot < SymbolErster || slot > SymbolLetzter) return false;
    int t, b, s;
    return gipfelBildBedeutung(slot, t, b, s) || festerSlot(slot) || zusatzIndex(slot) >= 0;
}

void symbolMalen(QPainter& p, const QRectF& r, int slot)
{
    // Unused slots paint nothing, so callers may pass any slot number.
    if (!symbolBelegt(slot)) return;
    aufRaster(p, r, [slot](QPainter& q) { malenAufRaster(q, slot); });
}

QPixmap symbolBild(int slot, int kante, qreal dpr)
{
    // Kind 0 in the cache key keeps these pixmaps apart from the small symbols of kind 1, which
    // may use the same slot numbers.
    return bild(0, slot, kante, dpr, [slot](QPainter& p, const QRectF& r) { symbolMalen(p, r, slot); });
}

QIcon symbol(int slot)
{
    return QIcon(new SymbolMaschine(slot, false));
}

void kleinesSymbolMalen(QPainter& p, const QRectF& r, int slot)
{
    aufRaster(p, r, [slot](QPainter& q) {
        // Only Sperre and Online have a drawing. Any other slot sets up the grid but leaves the
        // area empty.
        if (slot == kleinsymbol::Sperre) schloss(q);
        else if (slot == kleinsymbol::Online) uebertragung(q);
    });
}

QPixmap kleinesSymbolBild(int slot, int kante, qreal dpr)
{
    return bild(1, slot, kante, dpr, [slot](QPainter& p, const QRectF& r) { kleinesSymbolMalen(p, r, slot); });
}

} // namespace wk::tree

/*
 * Draws the program's icons and pictures in code with QPainter, and converts colours between
 * QColor and an integer with red in the low byte. Each symbol drawing paints into a 32 by 32
 * design space; symbol() has zeichne render it at 16, 24, 32 and 48 pixels, each at device pixel
 * ratio 1 and 2, and gathers the eight pixmaps into one QIcon. ansichtSymbol picks the drawing by
 * view code and returns an empty icon for any other code. The control-panel, form-area and busy
 * pictures each paint straight onto their own pixmap with their own scale.
 */
#include "app/Bilder.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <functional>

namespace wk::app {

// Red comes from the low byte, green from the next and blue from the third, so 0x0000FF gives pure
// red and 0xFF0000 pure blue; the masks drop any bits above the third byte.
QColor farbeAusBGR(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Inverse of farbeAusBGR; alpha is dropped. Example: QColor(255, 128, 0) gives 255 | 128 << 8 =
// 0x0080FF.
int bgrAusFarbe(const QColor& c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

namespace {

using Zeichner = std::function<void(QPainter&)>;

// Draws on a 32 x 32 canvas scaled to the pixmap size.
QPixmap zeichne(int groesse, qreal dpr, const Zeichner& z)
{
    // The pixel size is the logical size times dpr, rounded, while setDevicePixelRatio makes the
    // pixmap count as groesse logical pixels; 24 at dpr 2.0 is 48 by 48 pixels shown at 24.
    QPixmap pm(qRound(groesse * dpr), qRound(groesse * dpr));
    pm.setDevicePixelRatio(dpr);
    // A new QPixmap's contents are undefined, so it is cleared to transparent before anything is
    // drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The painter already works in logical pixels because of the device pixel ratio, so this scale
    // only maps the 32-unit design onto groesse; at 16 the point (32, 32) lands at (16, 16)
    // logical, which is 32 device pixels at dpr 2.
    p.scale(groesse / 32.0, groesse / 32.0);
    z(p);
    return pm;
}

QIcon symbol(const Zeichner& z)
{
    QIcon icon;
    // Four sizes times two ratios give eight pixmaps; QIcon chooses among them by requested size
    // and screen ratio.
    for (int g : {16, 24, 32, 48})
        for (qreal dpr : {1.0, 2.0})
            icon.addPixmap(zeichne(g, dpr, z));
    return icon;
}

// Outline colour shared by several drawings.
const QColor kontur(70, 60, 50);

void geographisch(QPainter& p)
{
    // Sandstone towers on a wooded base, with a summit flag.
    QPainterPath fels;
    fels.moveTo(2, 27);
    fels.lineTo(7, 14);
    fels.lineTo(10, 15);
    fels.lineTo(14, 6);
    fels.lineTo(18, 7);
    fels.lineTo(21, 15);
    fels.lineTo(24, 12);
    fels.lineTo(30, 27);
    fels.closeSubpath();
    // The gradient runs vertically from the tip at y 6 to the foot at y 27, light at the top and
    // dark at the bottom.
    QLinearGradient g(0, 6, 0, 27);
    g.setColorAt(0, QColor(226, 190, 140));
    g.setColorAt(1, QColor(160, 112, 70));
    p.setPen(QPen(kontur, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(fels);
    p.setPen(QPen(QColor(120, 84, 52), 0.8));
    p.drawLine(QPointF(13, 12), QPointF(12, 22));
    p.drawLine(QPointF(18, 12), QPointF(19, 21));
    // Flag
    p.setPen(QPen(kontur, 1.0));
    p.drawLine(QPointF(16, 7), QPointF(16, 1.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 40, 40));
    p.drawPolygon(QPolygonF({QPointF(16, 1.5), QPointF(22, 3.2), QPointF(16, 5)}));
    // Forest
    p.setBrush(QColor(70, 140, 60));
    p.setPen(QPen(QColor(40, 90, 35), 1.0));
    // Drawn last so that the wooded band, starting at y 25, covers the rock's foot at y 27.
    p.drawRoundedRect(QRectF(1, 25, 30, 5.5), 2, 2);
}

void kalendarisch(QPainter& p)
{
    p.setPen(QPen(kontur, 1.2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(3, 5, 26, 24), 2.5, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 45, 45));
    QPainterPath kopf;
    kopf.addRoundedRect(QRectF(3.6, 5.6, 24.8, 7), 2, 2);
    p.drawPath(kopf);
    p.setBrush(QColor(90, 90, 90));
    p.drawRoundedRect(QRectF(9, 2.5, 2.4, 6), 1, 1);
    p.drawRoundedRect(QRectF(20.6, 2.5, 2.4, 6), 1, 1);
    // Three rows by four columns of day boxes; column x is 6 + s * 5.5, so the last box starts at
    // 22.5 and ends at 26.1, inside the page edge at 29. The box in row 1, column 2 is blue.
    for (int z = 0; z < 3; ++z)
        for (int s = 0; s < 4; ++s) {
            p.setBrush((z == 1 && s == 2) ? QColor(40, 110, 200) : QColor(175, 175, 175));
            p.drawRect(QRectF(6 + s * 5.5, 15 + z * 4.5, 3.6, 3));
        }
}

// Head is a circle of diameter 8 * s whose top lies 12 * s above mitte; the body is one closed
// cubic arch from 8 * s left to 8 * s right, its base 9 * s below mitte.
void person(QPainter& p, QPointF mitte, qreal s, const QColor& farbe)
{
    p.setBrush(farbe);
    p.setPen(QPen(farbe.darker(150), 1.0));
    p.drawEllipse(QRectF(mitte.x() - 4 * s, mitte.y() - 12 * s, 8 * s, 8 * s));
    QPainterPath koerper;
    koerper.moveTo(mitte.x() - 8 * s, mitte.y() + 9 * s);
    koerper.cubicTo(mitte.x() - 8 * s, mitte.y() - 4 * s, mitte.x() + 8 * s, mitte.y() - 4 * s,
                    mitte.x() + 8 * s, mitte.y() + 9 * s);
    koerper.closeSubpath();
    p.drawPath(koerper);
}

void personen(QPainter& p)
{
    // The rear, smaller and lighter figure is drawn first so the front one overlaps it.
    person(p, QPointF(20.5, 17.5), 0.9, QColor(110, 150, 190));
    person(p, QPointF(12, 20), 1.0, QColor(40, 100, 180));
}

void markierungen(QPainter& p)
{
    // Drawing is centred on the canvas middle; with y pointing down, rotate(-35) tilts the tag 35
    // degrees counter-clockwise on screen.
    p.translate(16, 16);
    p.rotate(-35);
    QPainterPath etikett;
    etikett.moveTo(-13, 0);
    etikett.lineTo(-6, -7);
    etikett.lineTo(12, -7);
    etikett.quadTo(14, -7, 14, -5);
    etikett.lineTo(14, 5);
    etikett.quadTo(14, 7, 12, 7);
    etikett.lineTo(-6, 7);
    etikett.closeSubpath();
    QPainterPath loch;
    loch.addEllipse(QPointF(-6, 0), 2.2, 2.2);
    QLinearGradient g(0, -7, 0, 7);
    g.setColorAt(0, QColor(255, 196, 80));
    g.setColorAt(1, QColor(232, 140, 30));
    p.setBrush(g);
    p.setPen(QPen(QColor(150, 85, 20), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Subtracting the hole from the path leaves it see-through instead of painting over the fill.
    p.drawPath(etikett.subtracted(loch));
    p.setPen(QPen(QColor(150, 85, 20), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, -2.5), QPointF(10, -2.5));
    p.drawLine(QPointF(0, 2.5), QPointF(7, 2.5));
}

void statistik(QPainter& p)
{
    struct Balken { qreal x, h; QColor c; };
    // Each bar stands on y 27 with the given height, so the middle bar of height 19 spans y 8 to
    // 27.
    const Balken balken[] = {{6, 10, QColor(70, 150, 70)}, {13, 19, QColor(40, 110, 200)}, {20, 14, QColor(210, 60, 50)}};
    for (const auto& b : balken) {
        p.setBrush(b.c);
        p.setPen(QPen(b.c.darker(150), 1.0));
        p.drawRect(QRectF(b.x, 27 - b.h, 5.5, b.h));
    }
    // Axes are drawn after the bars so they lie on top of them.
    p.setPen(QPen(kontur, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 3), QPointF(3.5, 27.5));
    p.drawLine(QPointF(3.5, 27.5), QPointF(29, 27.5));
}

void lupe(QPainter& p)
{
    // The handle is drawn first so the filled lens covers its inner end.
    p.setPen(QPen(QColor(80, 80, 80), 3.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(19, 19), QPointF(28, 28));
    p.setPen(QPen(QColor(60, 60, 60), 2.4));
    p.setBrush(QColor(200, 225, 250));
    p.drawEllipse(QPointF(13, 13), 9, 9);
}

void buch(QPainter& p)
{
    p.setPen(QPen(QColor(30, 70, 30), 1.2));
    p.setBrush(QColor(60, 120, 55));
    p.drawRoundedRect(QRectF(5, 2, 22, 28), 2, 2);
    p.setBrush(QColor(245, 235, 210));
    p.setPen(Qt::NoPen);
    // A page-coloured strip on the right edge and a darker spine on the left are laid over the
    // cover.
    p.drawRect(QRectF(24, 4, 3, 24));
    p.setBrush(QColor(40, 90, 38));
    p.drawRect(QRectF(5, 2, 3, 28));
    QPainterPath berg;
    berg.moveTo(10, 21);
    berg.lineTo(14.5, 10);
    berg.lineTo(17, 14);
    berg.lineTo(19, 11);
    berg.lineTo(23, 21);
    berg.closeSubpath();
    p.setBrush(QColor(240, 225, 190));
    p.drawPath(berg);
}

} // namespace

// Codes without a drawing, including 40, fall to the empty icon.
QIcon ansichtSymbol(int ansicht)
{
    switch (ansicht) {
    case 10: return symbol(geographisch);
    case 20: return symbol(kalendarisch);
    case 30: return symbol(statistik);
    case 50: return symbol(personen);
    case 60: return symbol(markierungen);
    default: return {};
    }
}

QIcon suchSymbol() { return symbol(lupe); }
QIcon programmSymbol() { return symbol(buch); }

// Height is twice the width and the design space is 40 by 80, so both scale factors are equal;
// breite 60 gives a 60 by 120 picture scaled by 1.5.
QPixmap steuerPanelBild(int breite, qreal dpr)
{
    // A lone sandstone needle with a rope down its face.
    const int hoehe = breite * 2;
    QPixmap pm(qRound(breite * dpr), qRound(hoehe * dpr));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(breite / 40.0, hoehe / 80.0);
    QPainterPath nadel;
    nadel.moveTo(8, 76);
    nadel.lineTo(12, 40);
    nadel.lineTo(14, 22);
    nadel.quadTo(16, 10, 21, 8);
    nadel.quadTo(27, 9, 28, 20);
    nadel.lineTo(29, 42);
    nadel.lineTo(33, 76);
    nadel.closeSubpath();
    QLinearGradient g(10, 0, 32, 0);
    g.setColorAt(0, QColor(232, 200, 150));
    g.setColorAt(1, QColor(168, 120, 78));
    p.setBrush(g);
    p.setPen(QPen(QColor(110, 80, 55), 1.0));
    p.drawPath(nadel);
    p.setPen(QPen(QColor(140, 100, 65), 0.8));
    // Three joints across the needle, each dropping 1.5 units from left to right.
    for (qreal y : {30.0, 46.0, 60.0})
        p.drawLine(QPointF(13, y), QPointF(29, y + 1.5));
    p.setPen(QPen(QColor(200, 40, 40), 1.2));
    QPainterPath seil;
    seil.moveTo(21, 8);
    seil.cubicTo(18, 30, 25, 50, 20, 76);
    // The rope is an open path; without NoBrush the gradient brush would fill the area it bounds.
    p.setBrush(Qt::NoBrush);
    p.drawPath(seil);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 130, 60));
    p.drawRoundedRect(QRectF(2, 72, 36, 8), 3, 3);
    return pm;
}

// Width is 150 units for the towers, plus the program name measured in the 26-pixel font, plus a
// 12-unit margin; height is fixed at 170.
QPixmap formularflaechenBild(qreal dpr)
{
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(26);
    f.setItalic(true);
    f.setBold(true);
    QFont gross = f;
    gross.setPixelSize(36);
    const QString name = QStringLiteral("Wandkladde");
    const int textBreite = QFontMetrics(f).horizontalAdvance(name);
    const QSize groesse(150 + textBreite + 12, 170);
    QPixmap pm(qRound(groesse.width() * dpr), qRound(groesse.height() * dpr));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Three towers, faint, beside the program name.
    const QColor fels(200, 170, 130, 110);
    p.setPen(QPen(QColor(150, 115, 80, 120), 1.2));
    p.setBrush(fels);
    // A tower stands on y 160 with base width b and height h: its sides rise to 70 percent of h,
    // then curve to a flat top at 160 - h. turm(100, 60, 140) spans x 100 to 160 with its top at y
    // 20.
    auto turm = [&](qreal x, qreal b, qreal h) {
        QPainterPath t;
        t.moveTo(x, 160);
        t.lineTo(x + b * 0.15, 160 - h * 0.7);
        t.quadTo(x + b * 0.2, 160 - h, x + b * 0.5, 160 - h);
        t.quadTo(x + b * 0.8, 160 - h, x + b * 0.85, 160 - h * 0.7);
        t.lineTo(x + b, 160);
        t.closeSubpath();
        p.drawPath(t);
    };
    turm(20, 50, 120);
    turm(65, 40, 90);
    turm(100, 60, 140);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 150, 80, 110));
    // A ground band from y 152 to 164 covers the towers' feet.
    p.drawRoundedRect(QRectF(10, 152, 160, 12), 5, 5);
    p.setPen(QColor(120, 95, 70, 150));
    p.setFont(f);
    p.drawText(QRectF(150, 40, textBreite + 10, 40), Qt::AlignLeft | Qt::AlignVCenter, name);
    p.setFont(gross);
    p.drawText(QRectF(175, 78, 120, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VI"));
    return pm;
}

QPixmap wartebild(int bild, int groesse, qreal dpr)
{
    QPixmap pm(qRound(groesse * dpr), qRound(groesse * dpr));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(groesse / 2.0, groesse / 2.0);
    const qreal r = groesse / 2.0;
    // Twelve spokes 30 degrees apart.
    for (int i = 0; i < 12; ++i) {
        // The leading spoke is darkest, the trail fades.
        const int abstand = (bild - i + 12) % 12;
        QColor c(60, 110, 60);
        c.setAlpha(255 - abstand * 18);
        // Line width is r / 5.5 but at least 2; a size of 44 gives r 22 and width 4.
        p.setPen(QPen(c, qMax(2.0, r / 5.5), Qt::SolidLine, Qt::RoundCap));
        // save and restore stop the rotations from adding up across spokes; each spoke runs from
        // 45 to 85 percent of the radius.
        p.save();
        p.rotate(i * 30.0);
        p.drawLine(QPointF(0, -r * 0.45), QPointF(0, -r * 0.85));
        p.restore();
    }
    return pm;
}

} // namespace wk::app

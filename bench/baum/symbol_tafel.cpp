// A sheet of the tree's image list: every slot at 16 and 32 pixels with its
// number, to look the artwork over.
//
//   symbol_tafel AUSGABE.png
#include "tree/Symbole.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <functional>

int main(int argc, char** argv)
{
    // The offscreen platform lets the sheet render without a display, while a platform set by the
    // caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "Aufruf: symbol_tafel AUSGABE.png\n");
        return 2;
    }
    const int spalten = 12, zelleB = 70, zelleH = 48;
    // This is an upper bound on the cells, because unassigned slots are skipped below and the
    // image is trimmed afterwards.
    const int anzahl = wk::tree::SymbolLetzter + 3;   // and the two of the small list
    // Rounds up: with 25 cells over 12 columns, (25 + 11) / 12 gives 3 rows.
    const int zeilen = (anzahl + spalten - 1) / spalten;
    QImage bild(spalten * zelleB, zeilen * zelleH, QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::white);
    QPainter p(&bild);
    QFont f = p.font();
    f.setPixelSize(10);
    p.setFont(f);
    int i = 0;
    const auto zelle = [&](const QString& name, const std::function<void(const QRectF&)>& malen) {
        // Cell i sits at column i % 12 and row i / 12, so with 70×48 cells the 13th cell (i = 12)
        // starts at x 0, y 48.
        const int x = (i % spalten) * zelleB, y = (i / spalten) * zelleH;
        p.setPen(QColor(0xdd, 0xdd, 0xdd));
        p.drawRect(x, y, zelleB - 1, zelleH - 1);
        malen(QRectF(x + 4, y + 4, 16, 16));
        malen(QRectF(x + 28, y + 4, 32, 32));
        p.setPen(Qt::black);
        p.drawText(QRect(x + 2, y + 22, 26, 14), Qt::AlignLeft, name);
        ++i;
    };
    for (int s = 0; s <= wk::tree::SymbolLetzter; ++s) {
        // Unassigned slots leave no gap, so a cell's position does not follow its slot number.
        if (!wk::tree::symbolBelegt(s)) continue;
        zelle(QString::number(s), [&](const QRectF& r) { wk::tree::symbolMalen(p, r, s); });
    }
    for (int s : {wk::tree::kleinsymbol::Sperre, wk::tree::kleinsymbol::Online})
        zelle(QStringLiteral("k%1").arg(s), [&](const QRectF& r) { wk::tree::kleinesSymbolMalen(p, r, s); });
    // The painter has to end before the image is copied and saved.
    p.end();
    // Keeps only the rows actually filled, since skipped slots make anzahl too large.
    bild = bild.copy(0, 0, bild.width(), ((i + spalten - 1) / spalten) * zelleH);
    // Exit code 0 on success and 1 when saving fails; 2 is reserved for a missing argument.
    return bild.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}

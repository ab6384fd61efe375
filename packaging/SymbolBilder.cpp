// Renders the program's SVG symbol to the PNG sizes of the icon theme:
//   wk_symbol_bilder <symbol.svg> <ordner> <name> <kante>...
// writes <ordner>/<kante>x<kante>/apps/<name>.png for each edge length.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv)
{
    // No application object: shapes only, painted on an image, need no screen.
    QStringList a;
    for (int i = 0; i < argc; ++i) a << QString::fromLocal8Bit(argv[i]);
    if (a.size() < 5) {
        std::fprintf(stderr, "Aufruf: wk_symbol_bilder symbol.svg ordner name kante...\n");
        return 2;
    }
    QSvgRenderer svg(a.at(1));
    if (!svg.isValid()) {
        std::fprintf(stderr, "%s ist kein lesbares SVG\n", qPrintable(a.at(1)));
        return 1;
    }
    for (int i = 4; i < a.size(); ++i) {
        const int kante = a.at(i).toInt();
        if (kante <= 0) return 2;
        QImage bild(kante, kante, QImage::Format_ARGB32_Premultiplied);
        bild.fill(Qt::transparent);
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p, QRectF(0, 0, kante, kante));
        p.end();
        const QString ordner = QStringLiteral("%1/%2x%2/apps").arg(a.at(2)).arg(kante);
        QDir().mkpath(ordner);
        const QString datei = ordner + QLatin1Char('/') + a.at(3) + QStringLiteral(".png");
        if (!bild.save(datei, "PNG")) {
            std::fprintf(stderr, "%s konnte nicht geschrieben werden\n", qPrintable(datei));
            return 1;
        }
    }
    return 0;
}

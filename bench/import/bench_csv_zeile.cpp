// Reads ascent lists whose one line is very long (10 MB and 20 MB: a note
// pasted many times over) and reports the reading time per megabyte. Goal:
// reading stays linear in the file size, so the two sizes take about the
// same time per megabyte.
//
//   bench_csv_zeile [--mb N]   (N and 2N megabytes; default 10)
#include "import/Sonderformat.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

double lesenMs(int mb, qsizetype* laenge)
{
    QByteArray b = ";Region;Gebiet;;01.05.2020;Turm;;Weg;;;;Vorstieg;;;";
    b += QByteArray(qsizetype(mb) * 1024 * 1024, 'x');
    b += "\n;Region;Gebiet;;02.05.2020;Turm;;Weg;;;;Vorstieg\n";
    QBuffer puffer(&b);
    puffer.open(QIODevice::ReadOnly);
    QElapsedTimer uhr;
    uhr.start();
    wk::import::CsvLeser leser(puffer);
    wk::import::CsvLeser::Datensatz d;
    *laenge = 0;
    while (leser.naechster(d)) *laenge += d.text.size();
    return double(uhr.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int mb = 10;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--mb") && i + 1 < args.size()) mb = qMax(1, args[++i].toInt());
        else {
            std::fprintf(stderr, "Aufruf: bench_csv_zeile [--mb N]\n");
            return 2;
        }
    }
    for (int n : {mb, 2 * mb}) {
        qsizetype laenge = 0;
        const double ms = lesenMs(n, &laenge);
        std::printf("%3d MB in einer Zeile: %8.1f ms, %6.1f ms/MB (%lld Zeichen gelesen)\n", n, ms, ms / n, qint64(laenge));
    }
    return 0;
}

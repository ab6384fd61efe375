/*
 * Takes a chart view out of the program in three ways: as a clipboard image, as a PNG file or as
 * an SVG file. The raster paths share a helper that renders the view at double resolution onto
 * white. Both file writers go through QSaveFile, so the target only appears on commit, and a
 * failure reports a German message through the optional fehler pointer. exportMenueEinrichten ties
 * everything to a context menu; the save entries first ask for a path through the program's dialog
 * service.
 */
#include "stats/ui/DiagrammExport.h"

#include "config/Dialoge.h"

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSvgGenerator>

namespace wk::stats {

namespace {

// The chart as it stands, at twice the screen's resolution for print.
QImage bild(QChartView* v)
{
    const qreal faktor = 2;
    // The device pixel ratio of 2 lets render() paint at the view's logical size while filling
    // twice as many pixels; the white fill stands behind any transparent chart background.
    QImage b(v->size() * faktor, QImage::Format_ARGB32_Premultiplied);
    b.setDevicePixelRatio(faktor);
    b.fill(Qt::white);
    QPainter m(&b);
    m.setRenderHint(QPainter::Antialiasing);
    v->render(&m);
    m.end();
    return b;
}

QString fehlerText(const QString& datei, const QString& grund)
{
    return QStringLiteral("Das Diagramm konnte nicht als %1 gespeichert werden: %2").arg(datei, grund);
}

// A file name proposal without characters a file system refuses.
QString dateiname(QString name)
{
    // Each of these characters, and every control character below 32, becomes '_'; e.g. "A/B: C"
    // turns into "A_B_ C", and a name that is empty after trimming becomes "Diagramm".
    static const QString verboten = QStringLiteral("\\/:*?\"<>|");
    for (QChar& c : name)
        if (verboten.contains(c) || c.unicode() < 32) c = QLatin1Char('_');
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("Diagramm") : name;
}

void speichernFragen(QChartView* v, const QString& name, bool svg)
{
    const QString endung = svg ? QStringLiteral(".svg") : QStringLiteral(".png");
    const QString ordner = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString datei = wk::dialoge().dateiSpeichern(
        QStringLiteral("Diagramm speichern"), QDir(ordner).filePath(dateiname(name) + endung),
        svg ? QStringLiteral("SVG-Grafik (*.svg)") : QStringLiteral("PNG-Bild (*.png)"));
    // An empty path means the dialog was cancelled, and nothing is written.
    if (datei.isEmpty()) return;
    // The extension is appended only when it is missing, compared without case: "Plan" becomes
    // "Plan.png", while "Plan.PNG" stays as it is.
    const QString ziel = datei.endsWith(endung, Qt::CaseInsensitive) ? datei : datei + endung;
    QString fehler;
    const bool ok = svg ? diagrammSvgSpeichern(v, ziel, &fehler) : diagrammPngSpeichern(v, ziel, &fehler);
    if (!ok) wk::dialoge().fehler(fehler);
}

} // namespace

void diagrammKopieren(QChartView* v)
{
    QApplication::clipboard()->setImage(bild(v));
}

bool diagrammPngSpeichern(QChartView* v, const QString& datei, QString* fehler)
{
    QSaveFile f(datei);
    // Short-circuit order: the image is rendered only once the file is open, and commit, which
    // puts the finished file in place, runs only after a successful save.
    if (!f.open(QIODevice::WriteOnly) || !bild(v).save(&f, "PNG") || !f.commit()) {
        if (fehler) *fehler = fehlerText(datei, f.errorString());
        return false;
    }
    return true;
}

bool diagrammSvgSpeichern(QChartView* v, const QString& datei, QString* fehler)
{
    QSaveFile f(datei);
    if (!f.open(QIODevice::WriteOnly)) {
        if (fehler) *fehler = fehlerText(datei, f.errorString());
        return false;
    }
    QSvgGenerator svg;
    svg.setOutputDevice(&f);
    svg.setSize(v->size());
    // Size and view box both use the view's pixel size, so one SVG unit maps to one screen pixel.
    svg.setViewBox(QRect(QPoint(0, 0), v->size()));
    svg.setTitle(v->chart() ? v->chart()->title() : QString());
    QPainter m;
    if (!m.begin(&svg)) {
        // Discards the temporary file so that no partial SVG replaces the target.
        f.cancelWriting();
        if (fehler) *fehler = fehlerText(datei, QStringLiteral("SVG konnte nicht erzeugt werden"));
        return false;
    }
    m.setRenderHint(QPainter::Antialiasing);
    v->render(&m);
    m.end();
    if (!f.commit()) {
        if (fehler) *fehler = fehlerText(datei, f.errorString());
        return false;
    }
    return true;
}

QMenu* exportMenueEinrichten(QChartView* v, std::function<QString()> name)
{
    auto* menue = new QMenu(v);
    menue->setObjectName(QStringLiteral("DiagrammMenue"));
    // With the view as the context object, the connection ends when the view is destroyed.
    QAction* kopieren = menue->addAction(QStringLiteral("Diagramm kopieren"), v, [v] { diagrammKopieren(v); });
    kopieren->setObjectName(QStringLiteral("DiagrammKopieren"));
    // name() is called when the entry is triggered, so the proposal reflects the chart's state at
    // that moment.
    QAction* png = menue->addAction(QStringLiteral("Als PNG speichern ..."), v, [v, name] { speichernFragen(v, name(), false); });
    png->setObjectName(QStringLiteral("DiagrammPng"));
    QAction* svg = menue->addAction(QStringLiteral("Als SVG speichern ..."), v, [v, name] { speichernFragen(v, name(), true); });
    svg->setObjectName(QStringLiteral("DiagrammSvg"));
    v->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in view coordinates and must be mapped to global coordinates before the
    // popup.
    QObject::connect(v, &QWidget::customContextMenuRequested, menue, [v, menue](const QPoint& p) { menue->popup(v->mapToGlobal(p)); });
    return menue;
}

} // namespace wk::stats

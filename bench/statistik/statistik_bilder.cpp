// Pictures of every statistics topic on the synthetic logbook: the topic tree
// and the diagram frame of the first user, one PNG per topic, taken from the
// screen (run under Xvfb so the 3D charts are drawn).
//
//   statistik_bilder [--db DATEI] [--neu] [--groesse BxH] AUSGABEORDNER
#include "StatistikLogbuch.h"

#include "app/InfoTexte.h"
#include "config/Konfiguration.h"
#include "stats/Statistik.h"
#include "stats/ui/FrameDiagramme.h"
#include "stats/ui/StatistikAnsicht.h"
#include "tree/Baum.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QLocale>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>
#include <QVBoxLayout>

using namespace wk::stats;
using wk::tree::TKnoten;

namespace {
// Waits at least ms milliseconds while keeping the event loop running, handling events for up to
// 20 ms per round with 10 ms sleeps, so timers, layouts and paints take place before a screenshot.
void warten(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

// Builds the file name from the node's id, then the labels of its parent, grandparent and so on up
// the tree, then its own label: id 7, label B under A gives 7_A_B.png. Each run of characters
// outside the allowed set becomes one hyphen.
QString dateiname(TKnoten* k)
{
    QString n = QString::number(k->id()) + QLatin1Char('_');
    for (TKnoten* e = k->eltern(); e; e = e->eltern()) n += e->beschriftung() + QLatin1Char('_');
    n += k->beschriftung();
    n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9äöüÄÖÜß_-]+")), QStringLiteral("-"));
    return n + QStringLiteral(".png");
}
} // namespace

int main(int argc, char** argv)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QApplication app(argc, argv);
    QString pfad = QDir::temp().filePath(QStringLiteral("wk-bench-statistik.fdb"));
    QString ausgabe;
    bool neu = false;
    // Window size used when --groesse is missing.
    QSize groesse(1280, 860);
    QList<int> nur;   // --themen 300,405: these topics of the frame only, one after the other
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--db") && i + 1 < args.size()) pfad = args[++i];
        else if (args[i] == QStringLiteral("--neu")) neu = true;
        else if (args[i] == QStringLiteral("--groesse") && i + 1 < args.size()) {
            // "1024x768" gives 1024 by 768; a missing or non-numeric part becomes 0.
            const QStringList t = args[++i].split(QLatin1Char('x'));
            groesse = QSize(t.value(0).toInt(), t.value(1).toInt());
        } else if (args[i] == QStringLiteral("--themen") && i + 1 < args.size()) {
            // Codes that are not numbers become 0.
            for (const QString& t : args[++i].split(QLatin1Char(','))) nur << t.toInt();
        } else ausgabe = args[i];
    }
    if (ausgabe.isEmpty()) {
        std::fprintf(stderr, "Aufruf: statistik_bilder [--db DATEI] [--neu] [--groesse BxH] AUSGABEORDNER\n");
        return 2;
    }
    QDir().mkpath(ausgabe);
    wk::db::FbVerbindung::umgebungVorbereiten();
    if (!wk::bench::statistikLogbuch(pfad, neu)) return 1;

    // A fresh, empty configuration in a temporary folder, which is removed when the program ends.
    QTemporaryDir ordner;
    wk::Konfiguration konfig(ordner.path());
    konfig.neuLeer(ordner.filePath(wk::Konfiguration::Dateiname));
    // Global pointers to local objects; they are reset to nullptr at the end, before those objects
    // are destroyed.
    wk::setzeKonfiguration(&konfig);
    wk::db::TDM1 dm;
    wk::db::setzeDM1(&dm);
    if (!dm.fctDBVerbindungAufbauen(pfad)) return 1;
    const auto lb = wk::bench::logbuchLesen(dm.verbindung());
    // The first user of the logbook is set as the session user, so the views show that user's
    // figures.
    wk::db::Sitzung::nutzerId = lb.nutzer.value(0);
    wk::db::Sitzung::personId = lb.nutzerPersonen.value(0);

    // When the file cannot be opened, the texts simply stay empty and the program goes on without
    // an error.
    QDomDocument texte;
    {
        QFile f(QStringLiteral(WK_SOURCE_DIR "/resources/WKOInfoTexte.XML"));
        if (f.open(QIODevice::ReadOnly)) texte.setContent(&f);
    }

    QWidget fenster;
    fenster.setWindowTitle(QStringLiteral("Wandkladde VI - Statistik"));
    auto* l = new QHBoxLayout(&fenster);
    auto* links = new QSplitter(Qt::Vertical, &fenster);
    auto* baum = new wk::tree::TBaum(links);
    auto* info = new QTextEdit(links);
    info->setReadOnly(true);
    links->addWidget(baum);
    links->addWidget(info);
    links->setSizes({600, 160});
    links->setFixedWidth(330);
    l->addWidget(links);
    TDM_Statistik stat;
    auto* frame = new TFrameDiagramme(stat, &fenster);
    l->addWidget(frame, 1);
    // The info pane is shown only while it holds text, as in the main window.
    QObject::connect(frame, &TFrameDiagramme::infoTextGewaehlt, info, [&](int n) {
        info->clear();
        if (n > 0) wk::app::infoTextFuellen(*info->document(), texte, n);
        info->setVisible(!info->document()->isEmpty());   // as the main window's pane
    });
    QObject::connect(frame, &TFrameDiagramme::infoTextVerbergen, info, [info] { info->hide(); });
    QObject::connect(frame, &TFrameDiagramme::formulareVerbergen, frame, [frame] { frame->hide(); });
    QObject::connect(frame, &TFrameDiagramme::anzeigen, frame, [frame] { frame->show(); });
    StatistikAnsicht ansicht(*baum, stat, *frame);
    fenster.resize(groesse);
    fenster.move(0, 0);
    fenster.show();
    // Gives the window time to appear and be painted before anything is grabbed from the screen.
    warten(300);

    // --themen mode: each code is shown straight in the frame with "2024" as text and parent,
    // without building the tree; the files are named nur_1_300.png and so on, in the order given.
    if (!nur.isEmpty()) {
        int i = 0;
        for (int code : nur) {
            frame->pcdThemaZeigen(code, QStringLiteral("2024"), QStringLiteral("2024"));
            warten(800);
            const QRect r = fenster.frameGeometry();
            // Grabs the whole screen cut to the window's frame geometry, so the picture shows what
            // is on screen, decorations included.
            QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height())
                .save(QDir(ausgabe).filePath(QStringLiteral("nur_%1_%2.png").arg(++i).arg(code)));
        }
        return 0;
    }

    QElapsedTimer t;
    t.start();
    // Switches the tree to the statistics view; the time taken is printed.
    baum->pcdAnsichtWechseln(wk::tree::ansicht::Statistik);
    std::fprintf(stderr, "Themenbaum in %lld ms\n", t.elapsed());

    // Every topic, opened as a user would: the topics with entries below are expanded.
    QList<TKnoten*> offen;
    // The top-level nodes seed a work list that is taken from the front, giving a depth-first
    // walk.
    for (int i = 0; i < baum->topLevelItemCount(); ++i) offen << wk::tree::TBaum::knoten(baum->topLevelItem(i));
    int n = 0;
    while (!offen.isEmpty()) {
        TKnoten* k = offen.takeFirst();
        // Null entries and nodes that are not statistics topics are skipped and get no picture.
        if (!k || k->typ() != wk::tree::typ::Statistik) continue;
        baum->setCurrentItem(k);
        baum->scrollToItem(k);
        // Triggers the same handling as a user's click on the current node.
        baum->TreeMainClick();
        // Opened before its children are taken: opening makes them anew.
        if (k->hatKinder()) k->setExpanded(true);
        // These two topics get 1500 ms to draw before the grab, all others 400 ms.
        warten(k->id() == thema::Jahre || k->id() == thema::MonateHeimat ? 1500 : 400);
        const QRect r = fenster.frameGeometry();
        const QPixmap bild = QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height());
        // A running number, zero-padded to two digits, keeps the files in the order they were
        // taken, e.g. the 7th picture starts with 07_.
        bild.save(QDir(ausgabe).filePath(QStringLiteral("%1_").arg(++n, 2, 10, QLatin1Char('0')) + dateiname(k)));
        // Children after their parent, the years but the first and last left out.
        QList<TKnoten*> kinder;
        for (int i = 0; i < k->childCount(); ++i) {
            TKnoten* c = k->kind(i);
            if (!c || c->typ() != wk::tree::typ::Statistik || c->id() == thema::Zeile) continue;
            // With ten children, the years at positions 0, 1 and 9 are kept and those at 2 to 8
            // are skipped.
            if ((c->id() == thema::Jahr || c->id() == thema::PyramideJahr) && i > 1 && i < k->childCount() - 1) continue;
            kinder << c;
        }
        // Prepended in reverse so the children come next in their tree order, before the parent's
        // siblings.
        for (int i = kinder.size() - 1; i >= 0; --i) offen.prepend(kinder[i]);
    }
    std::fprintf(stderr, "%d Bilder in %s\n", n, qPrintable(ausgabe));
    // Resets the global pointers before dm and konfig go out of scope.
    wk::db::setzeDM1(nullptr);
    wk::setzeKonfiguration(nullptr);
    return 0;
}

// Times the grade pyramid on the synthetic logbook with a 250,000-route
// catalogue (3 users x 5,000 ascents): its one statement per person bare, the
// same read by the statistics module, and the pyramid made and drawn from the
// rows kept (all years, one year, the ascent's grade, attempts hidden).
// Goal: every pyramid from the statistics caches in at most 100 ms; the read
// at most twice its bare SQL.
//
//   bench_pyramide [--db DATEI] [--neu] [--wege N] [--wiederholungen N]
#include "generator/Bereitstellung.h"
#include "generator/NackteAbfragen.h"
#include "generator/Messen.h"

#include "config/Konfiguration.h"
#include "stats/Pyramide.h"
#include "stats/Statistik.h"
#include "stats/ui/FramePyramide.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace wk::stats;

namespace {

using wk::bench::median;

double messen(int n, const std::function<void()>& vorher, const std::function<void()>& f)
{
    std::vector<double> z;
    for (int i = 0; i < n; ++i) {
        if (vorher) vorher();
        QElapsedTimer t;
        t.start();
        f();
        z.push_back(t.nsecsElapsed() / 1e6);
    }
    return median(z);
}

// As the start benchmark's catalogue: ten times the tree benchmark's places.
wk::bench::LogbuchGroesse groesse(int wege)
{
    wk::bench::LogbuchGroesse g;
    g.gebiete = 300;
    g.gipfel = std::max(1500, wege / 17);
    g.wege = wege;
    g.kommentierteWege = wege / 10;
    return g;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QApplication app(argc, argv);
    QString pfad = QDir::temp().filePath(QStringLiteral("wk-bench-pyramide.fdb"));
    bool neu = false;
    int wege = 250000, wiederholungen = 9;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--db") && i + 1 < args.size()) pfad = args[++i];
        else if (args[i] == QStringLiteral("--neu")) neu = true;
        else if (args[i] == QStringLiteral("--wege") && i + 1 < args.size()) wege = std::max(1000, args[++i].toInt());
        else if (args[i] == QStringLiteral("--wiederholungen") && i + 1 < args.size()) wiederholungen = std::max(1, args[++i].toInt());
        else {
            std::fprintf(stderr, "Aufruf: bench_pyramide [--db DATEI] [--neu] [--wege N] [--wiederholungen N]\n");
            return 2;
        }
    }
    wk::db::FbVerbindung::umgebungVorbereiten();
    if (!wk::bench::logbuchBereitstellen(QStringLiteral(WK_TEMPLATE_DB), pfad, neu, groesse(wege))) return 1;

    wk::bench::BenchSitzung sitzung;
    if (!sitzung.oeffnen(pfad)) return 1;
    auto& dm = sitzung.dm();
    const auto& lb = sitzung.logbuch();
    const int p = lb.nutzerPersonen[0];
    TDM_Statistik st;
    std::printf("Logbuch: %s (%lld Wege, Person %d mit %lld Seilschaftszeilen)\n", qPrintable(pfad),
                dm.fctSQLZahl(QStringLiteral("select count(*) from wege")), p,
                dm.fctSQLZahl(QStringLiteral("select count(*) from seilschaft where person_id=%1").arg(p)));
    std::printf("Zeiten in ms, Median aus %d\n\n", wiederholungen);

    bool gut = true;
    const auto zeile = [&gut](const char* name, double ms, bool ok, const QString& zusatz = {}) {
        gut = gut && ok;
        std::printf("%-46s %9.2f  %s%s\n", name, ms, ok ? "ok" : "ZU LANGSAM", qPrintable(zusatz));
    };

    // The one statement, bare and through the statistics module.
    wk::bench::NackteAbfragen<> nackt;
    const std::vector<wk::bench::Anweisung> anweisung = {{QString::fromLatin1(sql::Pyramide), {{QStringLiteral("PID"), p}}}};
    nackt.ms(anweisung);
    st.pyramidenZeilen(p);   // prepared once, as in the program
    std::vector<double> a, b;
    int zeilen = 0;
    for (int i = 0; i < wiederholungen; ++i) {
        st.pcdZahlenVergessen();
        QElapsedTimer t;
        t.start();
        zeilen = int(st.pyramidenZeilen(p).size());
        a.push_back(t.nsecsElapsed() / 1e6);
        b.push_back(nackt.ms(anweisung));
    }
    const double ma = median(a), mb = median(b);
    std::printf("%-46s %9.2f\n", "Anweisung allein (SQL)", mb);
    zeile("Anweisung durch die Statistik (erstmals)", ma, ma <= 2.0 * mb + 0.5,
          QStringLiteral("   Faktor %1, %2 Gruppenzeilen").arg(mb > 0 ? ma / mb : 0, 0, 'f', 2).arg(zeilen));

    // Every pyramid from the rows kept.
    const int jahr = st.pyramidenJahre(p).isEmpty() ? 0 : st.pyramidenJahre(p).last();
    struct Fall {
        const char* name;
        PyramidenOptionen o;
    };
    const Fall faelle[] = {{"Pyramide alle Jahre (Speicher)", {Gradart::Weg, 0, true}},
                           {"Pyramide eines Jahres (Speicher)", {Gradart::Weg, jahr, true}},
                           {"Pyramide Grad der Begehung (Speicher)", {Gradart::Begehung, 0, true}},
                           {"Pyramide ohne Versuche (Speicher)", {Gradart::Weg, jahr, false}}};
    for (const Fall& f : faelle) {
        const double m = messen(wiederholungen, {}, [&] { st.pyramide(p, f.o); });
        zeile(f.name, m, m <= 100);
    }

    // Drawn in the statistics pane, from the rows kept.
    TFramePyramide frame(st);
    frame.resize(900, 700);
    frame.show();
    QCoreApplication::processEvents();
    const double gezeichnet = messen(wiederholungen, {}, [&] {
        frame.zeichnen(p, 0);
        QCoreApplication::processEvents();
        frame.repaint();
    });
    zeile("Diagramm alle Jahre gezeichnet (Speicher)", gezeichnet, gezeichnet <= 100);
    const double erstmals = messen(wiederholungen, [&] { st.pcdZahlenVergessen(); }, [&] {
        frame.zeichnen(p, jahr);
        QCoreApplication::processEvents();
        frame.repaint();
    });
    std::printf("%-46s %9.2f\n", "Diagramm eines Jahres, Zahlen erstmals gelesen", erstmals);
    std::printf("\n%s\n", gut ? "Im Ziel." : "Nicht im Ziel.");
    return gut ? 0 : 3;
}

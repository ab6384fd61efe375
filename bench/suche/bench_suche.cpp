// Times the search dialog on the synthetic logbook: opening it (all four
// lists filled for no region, then the home region chosen) and narrowing to
// a region and to an area - the dialog's own calls, lists and counts filled.
// Goal: opening and narrowing a region each at most 100 ms.
//
//   bench_suche [--db DATEI] [--neu] [--wege N] [--wiederholungen N]
#include "generator/Bereitstellung.h"
#include "generator/Messen.h"

#include "config/Konfiguration.h"
#include "db/DM1.h"
#include "domain/suche/Suchlisten.h"
#include "domain/suche/ui/DlgSuche.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

using wk::bench::Uhr;

using wk::bench::median;

// Cleared by any timed step whose median misses its target; main returns 1 when it ends false, so
// one slow step fails the whole run.
bool allesGut = true;

// Calls f wiederholungen times, timing each call and keeping only the last call's text for the
// report line. The median of the times is checked against ziel in milliseconds; a ziel of 0 or
// less only reports. A median of 120 against ziel 100 prints "ZU LANGSAM" and clears allesGut.
void messen(const char* schritt, int wiederholungen, double ziel, const std::function<QString()>& f)
{
    std::vector<double> ms;
    QString info;
    for (int i = 0; i < wiederholungen; ++i) {
        Uhr t;
        t.start();
        info = f();
        // Nanoseconds divided by 1e6 give milliseconds: 2 500 000 ns is 2.5 ms.
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    const double m = median(ms);
    const bool gut = ziel <= 0 || m <= ziel;
    if (!gut) allesGut = false;
    // ms is never empty here because main clamps wiederholungen to at least 1, so min_element can
    // be dereferenced.
    std::printf("%-36s %8.1f ms (Median, min %.1f, Prozessorzeit)  %s  %s\n", schritt, m, *std::min_element(ms.begin(), ms.end()),
                ziel > 0 ? (gut ? "ok" : "ZU LANGSAM") : "", qPrintable(info));
}

} // namespace

int main(int argc, char** argv)
{
    // Offscreen lets the dialogs be built without a display; a platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // A fixed default locale makes locale-dependent formatting the same on every machine.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QApplication app(argc, argv);

    QString pfad = QDir::temp().filePath(QStringLiteral("wk-bench-suche.fdb"));
    bool neu = false;
    int wiederholungen = 7;
    wk::bench::LogbuchGroesse groesse;
    const QStringList args = app.arguments();
    // A value option takes the next argument; one at the end with no value, or any unknown
    // argument, prints the usage and exits with 2. Counts are clamped to at least 1, so "--wege 0"
    // or a non-number gives 1.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--db") && i + 1 < args.size()) pfad = args[++i];
        else if (args[i] == QStringLiteral("--neu")) neu = true;
        else if (args[i] == QStringLiteral("--wege") && i + 1 < args.size()) groesse.wege = std::max(1, args[++i].toInt());
        else if (args[i] == QStringLiteral("--wiederholungen") && i + 1 < args.size()) wiederholungen = std::max(1, args[++i].toInt());
        else {
            std::fprintf(stderr, "Aufruf: bench_suche [--db DATEI] [--neu] [--wege N] [--wiederholungen N]\n");
            return 2;
        }
    }

    wk::db::FbVerbindung::umgebungVorbereiten();
    // Exit code 1 means the logbook could not be provided or opened; 2 is kept for bad arguments.
    if (!wk::bench::logbuchBereitstellen(QStringLiteral(WK_TEMPLATE_DB), pfad, neu, groesse)) return 1;
    wk::bench::BenchSitzung sitzung;
    if (!sitzung.oeffnen(pfad)) return 1;
    auto& dm = sitzung.dm();
    const auto& lb = sitzung.logbuch();
    std::printf("Wege im Logbuch: %lld, Gipfel: %lld\n", dm.fctSQLZahl(QStringLiteral("select count(*) from wege")),
                dm.fctSQLZahl(QStringLiteral("select count(*) from gipfel")));

    // The lists' statements alone (rows read into the lists, no widgets).
    const int r0 = lb.regionen[0];
    messen("nur SQL: Namen einer Region", wiederholungen, 0, [&] {
        // The value built from r0 and 0 limits the lists to that region; the empty value in the
        // next step covers all regions.
        const auto g = wk::suche::gipfelNamen({r0, 0});
        const auto w = wk::suche::wegNamen({r0, 0});
        return QStringLiteral("Gipfel %1, Wege %2").arg(g.size()).arg(w.size());
    });
    messen("nur SQL: Namen aller Regionen", wiederholungen, 0, [&] {
        const auto g = wk::suche::gipfelNamen({});
        const auto w = wk::suche::wegNamen({});
        return QStringLiteral("Gipfel %1, Wege %2").arg(g.size()).arg(w.size());
    });

    // Cold: a new dialog each time (its lists are kept per dialog until the
    // catalogue changes); warm: the same dialog opened again.
    messen("Öffnen, kalt (Heimatregion)", wiederholungen, 100, [&] {
        // A fresh dialog per repetition, so its per-dialog lists are built from scratch each time.
        wk::suche::TDLG_Suche d;
        d.oeffnen();
        return QStringLiteral("Gipfel %1, Wege %2").arg(d.LabelGipfel->text(), d.LabelWege->text());
    });
    int rk = 0;
    messen("Region wählen, kalt", wiederholungen, 100, [&] {
        wk::suche::TDLG_Suche d;
        d.oeffnen();
        // This inner timer reports regionWaehlen alone; the outer timing, which carries the 100 ms
        // target, also includes building and opening the dialog.
        Uhr t;
        t.start();
        // rk cycles through the regions: with 3 regions, 7 repetitions pick indices 0, 1, 2, 0, 1,
        // 2, 0.
        d.regionWaehlen(lb.regionen[rk++ % lb.regionen.size()]);
        return QStringLiteral("%1 ms allein, Gipfel %2, Wege %3").arg(t.nsecsElapsed() / 1e6, 0, 'f', 1).arg(d.LabelGipfel->text(), d.LabelWege->text());
    });

    // One dialog serves all warm steps and keeps its state between them, so their order matters:
    // opened, regions chosen, region cleared, then area and summit chosen.
    wk::suche::TDLG_Suche dlg;
    const auto zahlen = [&dlg] {
        return QStringLiteral("Gebiete %1, Gipfel %2, Wege %3").arg(dlg.LabelGebiete->text(), dlg.LabelGipfel->text(), dlg.LabelWege->text());
    };
    messen("Öffnen, warm", wiederholungen, 100, [&] {
        dlg.oeffnen();
        return zahlen();
    });
    int r = 0;
    messen("Region wählen, warm", wiederholungen, 100, [&] {
        dlg.regionWaehlen(lb.regionen[r++ % lb.regionen.size()]);
        return zahlen();
    });
    messen("Region leeren (alle Regionen)", wiederholungen, 0, [&] {
        // Region 0 clears the choice, so all regions' lists are filled again.
        dlg.regionWaehlen(0);
        return zahlen();
    });
    // The first region is chosen again so the area box is filled from it; its first entry's item
    // data is the area to choose.
    dlg.regionWaehlen(lb.regionen[0]);
    const int gebiet = dlg.CmbGebiet->itemData(0).toInt();
    messen("Gebiet wählen", wiederholungen, 100, [&] {
        dlg.gebietWaehlen(gebiet);
        return zahlen();
    });
    // Area 0 clears the area, so the summit box holds the whole region before its first name is
    // taken.
    dlg.gebietWaehlen(0);
    const QString gipfel = dlg.CmbGipfel->itemText(0);
    messen("Gipfelname wählen (Treffer, Daten)", wiederholungen, 0, [&] {
        dlg.gipfelWaehlen(gipfel);
        return dlg.LabelErgebnis->text();
    });
    dlg.close();
    dm.pcdDBVerbindungAbbauen();
    // The database connection is closed before returning; the exit code reports whether every
    // target was met.
    return allesGut ? 0 : 1;
}

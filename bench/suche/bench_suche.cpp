// Times the search dialog on the synthetic logbook: opening it (all four
// lists filled for no region, then the home region chosen) and narrowing to
// a region and to an area - the dialog's own calls, lists and counts filled.
// Goal: opening and narrowing a region each at most 100 ms.
//
//   bench_suche [--db DATEI] [--neu] [--wege N] [--wiederholungen N]
#include "generator/Logbuch.h"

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
#include <functional>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

bool allesGut = true;

void messen(const char* schritt, int wiederholungen, double ziel, const std::function<QString()>& f)
{
    std::vector<double> ms;
    QString info;
    for (int i = 0; i < wiederholungen; ++i) {
        QElapsedTimer t;
        t.start();
        info = f();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    const double m = median(ms);
    const bool gut = ziel <= 0 || m <= ziel;
    if (!gut) allesGut = false;
    std::printf("%-36s %8.1f ms (Median, min %.1f)  %s  %s\n", schritt, m, *std::min_element(ms.begin(), ms.end()),
                ziel > 0 ? (gut ? "ok" : "ZU LANGSAM") : "", qPrintable(info));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QApplication app(argc, argv);

    QString pfad = QDir::temp().filePath(QStringLiteral("wk-bench-suche.fdb"));
    bool neu = false;
    int wiederholungen = 7;
    wk::bench::LogbuchGroesse groesse;
    const QStringList args = app.arguments();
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
    if (neu || !QFileInfo::exists(pfad)) {
        QString fehler;
        if (!wk::bench::vorlageKopieren(QStringLiteral(WK_TEMPLATE_DB), pfad, &fehler)) {
            std::fprintf(stderr, "%s\n", qPrintable(fehler));
            return 1;
        }
        std::fprintf(stderr, "Erzeuge das Logbuch in %s ...\n", qPrintable(pfad));
        try {
            wk::db::FbVerbindung db;
            db.oeffnen(pfad, wk::db::TDM1::benutzerName(), wk::db::TDM1::passwort());
            wk::bench::logbuchErzeugen(db, groesse);
            db.commit();
            db.schliessen();
        } catch (const wk::db::DbFehler& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.text()));
            return 1;
        }
    }

    QTemporaryDir ordner;
    wk::Konfiguration konfig(ordner.path());
    konfig.neuLeer(ordner.filePath(wk::Konfiguration::Dateiname));
    wk::setzeKonfiguration(&konfig);
    wk::db::TDM1 dm;
    wk::db::setzeDM1(&dm);
    if (!dm.fctDBVerbindungAufbauen(pfad)) return 1;
    const auto lb = wk::bench::logbuchLesen(dm.verbindung());
    if (lb.nutzer.isEmpty() || lb.regionen.isEmpty()) {
        std::fprintf(stderr, "Die Datenbank %s enthält kein Benchmark-Logbuch (--neu erzeugt eines).\n", qPrintable(pfad));
        return 1;
    }
    wk::db::Sitzung::nutzerId = lb.nutzer[0];
    wk::db::Sitzung::personId = lb.nutzerPersonen[0];
    std::printf("Wege im Logbuch: %lld, Gipfel: %lld\n", dm.fctSQLZahl(QStringLiteral("select count(*) from wege")),
                dm.fctSQLZahl(QStringLiteral("select count(*) from gipfel")));

    wk::suche::TDLG_Suche dlg;
    const auto zahlen = [&dlg] {
        return QStringLiteral("Gebiete %1, Gipfel %2, Wege %3").arg(dlg.LabelGebiete->text(), dlg.LabelGipfel->text(), dlg.LabelWege->text());
    };
    messen("Öffnen (alle Listen, Heimatregion)", wiederholungen, 100, [&] {
        dlg.oeffnen();
        return zahlen();
    });
    int r = 0;
    messen("Region wählen", wiederholungen, 100, [&] {
        dlg.regionWaehlen(lb.regionen[r++ % lb.regionen.size()]);
        return zahlen();
    });
    messen("Region leeren (alle Regionen)", wiederholungen, 0, [&] {
        dlg.regionWaehlen(0);
        return zahlen();
    });
    dlg.regionWaehlen(lb.regionen[0]);
    const int gebiet = dlg.CmbGebiet->itemData(0).toInt();
    messen("Gebiet wählen", wiederholungen, 100, [&] {
        dlg.gebietWaehlen(gebiet);
        return zahlen();
    });
    dlg.gebietWaehlen(0);
    const QString gipfel = dlg.CmbGipfel->itemText(0);
    messen("Gipfelname wählen (Treffer, Daten)", wiederholungen, 0, [&] {
        dlg.gipfelWaehlen(gipfel);
        return dlg.LabelErgebnis->text();
    });
    dlg.close();
    dm.pcdDBVerbindungAbbauen();
    return allesGut ? 0 : 1;
}

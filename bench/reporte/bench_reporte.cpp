// Reports and the ascent-list export on the synthetic logbook, for its first
// user (5,000 ascents): the year report of his busiest year to PDF (goal 2 s),
// the report of all ascents shared with his most frequent partner to PDF, and
// the export of his whole ascent list (goal 1 s). Wall clock and CPU time.
//
//   bench_reporte [--db DATEI] [--neu] [--faktor F] [--begehungen N] [--ausgabe ORDNER] [--nur export]
//
// --faktor and --begehungen size a new logbook (with --neu or a missing file);
// the big one: --faktor 10 --begehungen 30000 (250,000 routes, 72 years).
// With --ausgabe the PDFs (and the CSV) are kept there to be looked at, e.g.
// with pdftoppm. --nur export measures the export alone.
#include "generator/Bereitstellung.h"

#include "config/Konfiguration.h"
#include "db/DM1.h"
#include "output/ExportBegehungen.h"
#include "output/ReportDokument.h"
#include "output/Reporte.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

// Seconds and nanoseconds of process CPU time, as milliseconds.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Starts both clocks when constructed. stopp() freezes the two readings; until then each reader
// gives the time running at the moment it is called.
struct Messung {
    QElapsedTimer uhr;
    // The member initializer reads the CPU clock before the constructor body starts the wall
    // clock.
    double cpu0 = cpuMs();
    // -1 marks a clock that has not been stopped.
    double uhrStopp = -1, cpuStopp = -1;
    Messung() { uhr.start(); }
    void stopp()
    {
        uhrStopp = uhr.nsecsElapsed() / 1e6;
        cpuStopp = cpuMs() - cpu0;
    }
    double uhrMs() const { return uhrStopp >= 0 ? uhrStopp : uhr.nsecsElapsed() / 1e6; }
    double cpuMsSeit() const { return cpuStopp >= 0 ? cpuStopp : cpuMs() - cpu0; }
};

// Set false by any row that misses its goal; main then returns 3.
bool allesGut = true;

// A goal of 0 or less means "none" and always counts as met. Otherwise the total CPU time decides,
// not the wall clock: e.g. 1,800 ms CPU against a goal of 2,000 is ok, whatever the wall clock
// says.
void zeile(const char* was, const Messung& aufbereiten, const Messung& gesamt, double ziel, const QString& info)
{
    const bool gut = ziel <= 0 || gesamt.cpuMsSeit() <= ziel;
    allesGut = allesGut && gut;
    std::printf("%-36s %8.0f %8.0f %8.0f %8.0f  %s %s\n", was, aufbereiten.uhrMs(), aufbereiten.cpuMsSeit(), gesamt.uhrMs(), gesamt.cpuMsSeit(),
                ziel > 0 ? (gut ? "ok" : "ZU LANGSAM") : "", qPrintable(info));
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is used unless one is set, so the reports render without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString pfad = QDir::temp().filePath(QStringLiteral("wk-bench-reporte-logbuch.fdb"));
    QString ausgabe;
    bool neu = false, nurExport = false;
    wk::bench::LogbuchGroesse groesse;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--db") && i + 1 < args.size()) pfad = args[++i];
        else if (args[i] == QStringLiteral("--neu")) neu = true;
        else if (args[i] == QStringLiteral("--ausgabe") && i + 1 < args.size()) ausgabe = args[++i];
        else if (args[i] == QStringLiteral("--nur") && i + 1 < args.size() && args[i + 1] == QStringLiteral("export")) {
            nurExport = true;
            ++i;
        }
        else if (wk::bench::groesseArgument(args, i, groesse)) continue;
        else {
            std::fprintf(stderr, "Aufruf: bench_reporte [--db DATEI] [--neu] [--faktor F] [--begehungen N] [--ausgabe ORDNER] [--nur export]\n");
            return 2;
        }
    }
    wk::db::FbVerbindung::umgebungVorbereiten();
    if (!wk::bench::logbuchBereitstellen(QStringLiteral(WK_TEMPLATE_DB), pfad, neu, groesse)) return 1;
    wk::bench::BenchSitzung sitzung;
    // Without --ausgabe the files go into the session folder.
    const QString ziel = ausgabe.isEmpty() ? sitzung.ordner() : ausgabe;
    QDir().mkpath(ziel);
    if (!sitzung.oeffnen(pfad)) return 1;
    auto& dm = sitzung.dm();
    const auto& lb = sitzung.logbuch();
    const int ich = lb.nutzerPersonen[0];
    // Years are grouped and ordered by count, then by year descending, so a tie picks the later
    // year. Ascents without a date are left out.
    const int jahr = int(dm.fctSQLZahl(QStringLiteral(
        "select first 1 extract(year from b.datum) from begehungen b join seilschaft s on s.begehung_id=b.id "
        "where s.person_id=%1 and b.datum is not null group by 1 order by count(*) desc, 1 desc").arg(ich)));
    // The self-join pairs each of the user's crew rows with the other persons on the same ascent.
    // A tie picks the lowest person id.
    const int partner = int(dm.fctSQLZahl(QStringLiteral(
        "select first 1 s2.person_id from seilschaft s join seilschaft s2 on s2.begehung_id=s.begehung_id and s2.person_id<>s.person_id "
        "where s.person_id=%1 group by 1 order by count(*) desc, 1").arg(ich)));
    const QString vorlagen = QStringLiteral(WK_PROGRAM_DIR "/Reportvorlagen");

    std::printf("Logbuch: %s, Person %d, Jahr %d, Partner %d\n", qPrintable(pfad), ich, jahr, partner);
    std::printf("%-36s %8s %8s %8s %8s   (ms; Ziel gilt der CPU-Zeit gesamt)\n", "", "Daten", "CPU", "gesamt", "CPU");

    if (!nurExport) {
        // gesamt is built before daten, so it starts first. daten is stopped once the data is
        // fetched, while gesamt goes on through layout and the PDF write until zeile reads it.
        Messung gesamt, daten;
        const wk::output::TReport r = wk::output::fctReportBegehungen(wk::output::ReportArt::Jahr, ich, {}, jahr);
        daten.stopp();
        const wk::output::TReportDokument dok(r, vorlagen);
        QString fehler;
        const QString datei = QDir(ziel).filePath(QStringLiteral("jahresreport.pdf"));
        const bool ok = dok.pdfSchreiben(datei, 300, &fehler);
        zeile("Jahresreport ausführlich -> PDF", daten, gesamt, 2000,
              ok ? QStringLiteral("%1 Zeilen, %2 KB").arg(r.daten.verbindungen.value("RV_BEGEHUNGEN").size()).arg(QFileInfo(datei).size() / 1024)
                 : fehler);
    }
    if (!nurExport) {
        Messung gesamt, daten;
        wk::output::JahresOptionen o;
        // This is the same year report with o.modus set to 1; the row is labelled "kompakt".
        o.modus = 1;
        const wk::output::TReport r = wk::output::fctReportBegehungen(wk::output::ReportArt::Jahr, ich, o, jahr);
        daten.stopp();
        const wk::output::TReportDokument dok(r, vorlagen);
        QString fehler;
        const QString datei = QDir(ziel).filePath(QStringLiteral("jahresreport_kompakt.pdf"));
        const bool ok = dok.pdfSchreiben(datei, 300, &fehler);
        zeile("Jahresreport kompakt -> PDF", daten, gesamt, 2000, ok ? QStringLiteral("%1 KB").arg(QFileInfo(datei).size() / 1024) : fehler);
    }
    if (!nurExport) {
        Messung gesamt, daten;
        // This report takes year 0 and the partner's id. It is given no goal, so it is only
        // reported.
        const wk::output::TReport r = wk::output::fctReportBegehungen(wk::output::ReportArt::GemeinsameBegehungen, ich, {}, 0, partner);
        daten.stopp();
        const wk::output::TReportDokument dok(r, vorlagen);
        QString fehler;
        const QString datei = QDir(ziel).filePath(QStringLiteral("gemeinsame_begehungen.pdf"));
        const bool ok = dok.pdfSchreiben(datei, 300, &fehler);
        zeile("Gemeinsame Begehungen (alle) -> PDF", daten, gesamt, 0,
              ok ? QStringLiteral("%1 Zeilen, %2 KB").arg(r.daten.verbindungen.value("RV_BEGEHUNGEN").size()).arg(QFileInfo(datei).size() / 1024)
                 : fehler);
    }
    {
        // The export has no separate data stage, so the same measurement fills both column pairs.
        Messung gesamt;
        const QString datei = QDir(ziel).filePath(QStringLiteral("begehungsliste.csv"));
        const auto e = wk::output::fctBegehungslisteExportieren(ich, datei);
        zeile("Begehungsliste exportieren (alle)", gesamt, gesamt, 1000,
              e.ok() ? QStringLiteral("%1 Zeilen, %2 KB").arg(e.begehungen).arg(QFileInfo(datei).size() / 1024) : e.fehler);
    }
    // Returns 3 when any goal was missed. Setup failures return 1 and a bad argument returns 2.
    return allesGut ? 0 : 3;
}

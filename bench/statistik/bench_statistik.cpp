// Times the statistics on the synthetic logbook (3 users x 5,000 ascents):
// filling the yearly cache of one person, every topic shown the first time
// (yearly cache empty, no figure read, nothing drawn) and again from the
// caches, and each figure read from the database beside its bare SQL.
// Goals: the cache of a person in at most 2 s; every topic from the cache in
// at most 100 ms; each figure at most twice its bare SQL.
//
//   bench_statistik [--db DATEI] [--neu] [--faktor F] [--begehungen N] [--wiederholungen N]
//                   [--nur cache|zahlen|themen]
//
// --db also takes a logbook another benchmark made (it is made the
// statistics' logbook first); the big one: --faktor 10 --begehungen 30000.
#include "StatistikLogbuch.h"
#include "generator/Bereitstellung.h"
#include "generator/NackteAbfragen.h"
#include "generator/Messen.h"

#include "config/Konfiguration.h"
#include "stats/Statistik.h"
#include "stats/ui/FrameDiagramme.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>

using namespace wk::stats;
using wk::db::FbAbfrage;
using wk::db::Parameter;

namespace {

using wk::bench::Anweisung;

using NackteAbfragen = wk::bench::NackteAbfragen<>;

using wk::bench::median;

// Reads the CPU time this process has used so far, in milliseconds: seconds times 1000 plus
// nanoseconds divided by a million, so 2 s and 500,000,000 ns give 2500 ms. Only differences
// between two readings are used.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Starts true and is only ever turned false, so one missed goal in any part decides the exit code
// of 3 at the end.
bool allesGut = true;

// ANDs each check into allesGut, so a later passing check cannot undo an earlier failure.
void pruefen(bool gut) { allesGut = allesGut && gut; }

} // namespace

// Exit codes: 2 for an unknown argument, 1 when the logbook or the session cannot be opened, 3
// when a goal is missed, and 0 otherwise.
int main(int argc, char** argv)
{
    // Without a display the diagram frame in the topics part is drawn offscreen; a platform set by
    // the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QApplication app(argc, argv);
    // The default file in the temp directory is the same one statistik_bilder uses, so both tools
    // can share one made logbook.
    QString pfad = QDir::temp().filePath(QStringLiteral("wk-bench-statistik.fdb"));
    bool neu = false;
    // Seven runs by default; the std::max below turns a zero, negative or non-numeric count (toInt
    // gives 0) into 1, so median never gets an empty list.
    int wiederholungen = 7;
    wk::bench::LogbuchGroesse groesse;
    // Empty runs all three parts; a name other than cache, zahlen or themen runs none and still
    // ends with all goals met.
    QString nur;   // one part alone
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        // An option that needs a value but comes last fails its test here and falls through to the
        // later branches.
        if (args[i] == QStringLiteral("--db") && i + 1 < args.size()) pfad = args[++i];
        else if (args[i] == QStringLiteral("--neu")) neu = true;
        else if (args[i] == QStringLiteral("--wiederholungen") && i + 1 < args.size()) wiederholungen = std::max(1, args[++i].toInt());
        else if (args[i] == QStringLiteral("--nur") && i + 1 < args.size()) nur = args[++i];
        else if (wk::bench::groesseArgument(args, i, groesse)) continue;
        else {
            std::fprintf(stderr, "Aufruf: bench_statistik [--db DATEI] [--neu] [--faktor F] [--begehungen N] [--wiederholungen N] "
                                 "[--nur cache|zahlen|themen]\n");
            return 2;
        }
    }
    // Done before any connection is opened, since statistikLogbuch below opens the first one.
    wk::db::FbVerbindung::umgebungVorbereiten();
    // Makes or adapts the logbook and closes its own connection again; it has already printed the
    // reason when it fails.
    if (!wk::bench::statistikLogbuch(pfad, neu, groesse)) return 1;

    // The session opens the file a second time, after statistikLogbuch has closed its connection.
    wk::bench::BenchSitzung sitzung;
    if (!sitzung.oeffnen(pfad)) return 1;
    auto& dm = sitzung.dm();
    const auto& lb = sitzung.logbuch();
    // The first user's person; every figure and topic below is measured for this one person only.
    const int p = lb.nutzerPersonen[0];

    // One statistics object serves all three parts; its caches are emptied explicitly wherever a
    // first, uncached run is timed.
    TDM_Statistik st;
    const int rid = st.heimatRegionId();
    const int jahre = st.fctAnzahlJahre(p);
    const QDate heute = QDate::currentDate();
    std::printf("Logbuch: %s (Person %d, %d Jahre, %lld Seilschaftszeilen)\n", qPrintable(pfad), p, jahre,
                dm.fctSQLZahl(QStringLiteral("select count(*) from seilschaft where person_id=%1").arg(p)));
    std::printf("Zeiten in ms, Median aus %d\n\n", wiederholungen);

    // True for every part when --nur is missing, otherwise only for the part whose name matches
    // exactly.
    const auto teil = [&nur](const char* name) { return nur.isEmpty() || nur == QLatin1String(name); };

    // --- the yearly cache
    if (teil("cache")) {
        NackteAbfragen nackt;
        std::vector<double> mit, ohne, mitCpu, ohneCpu;
        for (int i = 0; i < wiederholungen; ++i) {
            // Each run starts from an empty cache; commitRetaining commits the emptying while
            // keeping the transaction open for the timed steps.
            st.pcdCacheLeeren();
            dm.commitRetaining();
            QElapsedTimer t;
            t.start();
            double c = cpuMs();
            // Times the whole preparation of the yearly cache, wall and CPU time read around the
            // same call.
            st.pcdJahreVorbereiten(p);
            mit.push_back(t.nsecsElapsed() / 1e6);
            mitCpu.push_back(cpuMs() - c);
            // Emptied again so that the three procedures below rebuild from nothing, giving the
            // bare cost of the same work.
            st.pcdCacheLeeren();
            t.start();
            c = cpuMs();
            for (const char* proc : {"STAT_JAHRE_1", "STAT_JAHRE_BEG_1", "STAT_JAHRE_BEG_2"}) {
                FbAbfrage q(dm.verbindung());
                q.setSql(QStringLiteral("execute procedure %1(%2)").arg(QString::fromLatin1(proc)).arg(p));
                q.ausfuehren();
            }
            ohne.push_back(t.nsecsElapsed() / 1e6);
            ohneCpu.push_back(cpuMs() - c);
        }
        const double m = median(mit), o = median(ohne);
        // The 2 s goal is checked on the median wall time only; the CPU line is printed but not
        // checked.
        const bool gut = m <= 2000;
        pruefen(gut);
        std::printf("%-44s %9.1f   (Prozeduren allein %.1f)  %s\n", "Jahres-Zwischenspeicher einer Person", m, o,
                    gut ? "ok" : "ZU LANGSAM");
        // The factor is printed as 0 when the procedures' median CPU time is 0, to avoid a
        // division by zero.
        std::printf("%-44s %9.1f   (Prozeduren allein %.1f, Faktor %.2f)\n\n", "  CPU", median(mitCpu), median(ohneCpu),
                    median(ohneCpu) > 0 ? median(mitCpu) / median(ohneCpu) : 0);
    }

    // --- every figure beside its bare SQL
    if (teil("zahlen")) {
        NackteAbfragen nackt;
        // pp carries only the person; mitR takes its list by value and appends MID_R for the home
        // region, so the list passed in stays unchanged.
        const Parameter pp = {{QStringLiteral("PID"), p}};
        const auto mitR = [&](Parameter x) { x.emplace_back(QStringLiteral("MID_R"), Heimat); return x; };
        const Parameter pr = {{QStringLiteral("PID"), p}, {QStringLiteral("RID"), rid}};
        // The variants built with true are always paired with a parameter list that also carries
        // RID (pr or one with RID).
        const QString grad = sql::gradzaehlung(QStringLiteral("s.versuch = 'F'"), false);
        const QString gradR = sql::gradzaehlung(QStringLiteral("s.versuch = 'F'"), true);
        const QString jahrR = sql::gradzaehlung(QStringLiteral("s.versuch = 'F' and b.datum between :VON and :BIS"), true);
        // The previous year, so the single-year figures cover twelve complete months.
        const int jahr = heute.year() - 1;
        const QString einJahr = QStringLiteral("select count(*) from minjahr_weg_ss where id_person = :PID and jahr = :JAHR");
        const QString heimatId = QStringLiteral("select first 1 id from regionen where mid_r = :MID_R order by id");
        // The home-region lookup is listed among the bare statements of the figures that work on
        // the home region.
        const Anweisung heimat{heimatId, {{QStringLiteral("MID_R"), Heimat}}};
        const Anweisung gradliste{QString::fromLatin1(sql::Gradliste), pp};
        // One figure: a label to print, the statistics call, and the bare statements that
        // NackteAbfragen::ms times together for comparison.
        struct Zahl {
            const char* name;
            std::function<void()> aufruf;
            std::vector<Anweisung> sql;
        };
        // The range 1900 to 2200 takes in every ascent; for the period figure TAG is the day of
        // the year minus one, so on 1 February it is 31.
        const std::vector<Zahl> zahlen = {
            {"Jahreszahlen (100-302)", [&] { st.jahreszahlen(p); }, {gradliste, {QString::fromLatin1(sql::Jahreszahlen), pp}}},
            {"Wochentage (203)", [&] { st.wochentage(p); }, {{QString::fromLatin1(sql::Wochentage), pp}}},
            {"Monate (204)", [&] { st.monate(p); }, {{QString::fromLatin1(sql::Monate), pp}}},
            {"Gebiete (205, 502)", [&] { st.gebiete(p, QStringLiteral("tage"), QDate(1900, 1, 1), QDate(2200, 12, 31)); },
             {heimat, {QString::fromLatin1(sql::GebieteLang), {{QStringLiteral("PID"), p}, {QStringLiteral("RID"), rid},
                                                            {QStringLiteral("VON"), QDate(1900, 1, 1)}, {QStringLiteral("BIS"), QDate(2200, 12, 31)}}}}},
            {"Grade gesamt (400, 403, 404, 407)", [&] { st.gradeGesamt(p); }, {gradliste, {grad, pp}}},
            {"Grade SSZ (405, 401, 402, Alle)", [&] { st.gradeHeimat(p); }, {heimat, gradliste, {gradR, pr}}},
            {"Versuche (406)", [&] { st.gradVersuche(p); },
             {heimat, gradliste, {sql::gradzaehlung(QStringLiteral("s.versuch = 'T'"), true), pr}}},
            {"Grade eines Jahres (501)", [&] { st.gradeJahr(p, jahr); },
             {heimat, gradliste, {jahrR, {{QStringLiteral("PID"), p}, {QStringLiteral("RID"), rid},
                                         {QStringLiteral("VON"), QDate(jahr, 1, 1)}, {QStringLiteral("BIS"), QDate(jahr, 12, 31)}}}}},
            {"Mittellinie (500, 501)", [&] { st.durchschnittslinie(p); },
             {{QStringLiteral("select count(distinct extract(year from b.datum)) from begehungen b "
                              "join seilschaft s on b.id = s.begehung_id where s.person_id = :PID"), pp},
              heimat, gradliste, {gradR, pr}}},
            {"Jahreszeitraum (600)", [&] { st.jahreszeitraum(p, heute); },
             {{QStringLiteral("select count(jahr) as n from tmp_statistik_jahre where pid = :PID"), pp}, gradliste,
              {QString::fromLatin1(sql::Jahreszahlen), pp}, gradliste, heimat,
              {QString::fromLatin1(sql::Jahreszeitraum), {{QStringLiteral("PID"), p}, {QStringLiteral("RID"), rid},
                                                          {QStringLiteral("JAHR"), heute.year()}, {QStringLiteral("VORJAHR"), heute.year() - 1},
                                                          {QStringLiteral("TAG"), heute.dayOfYear() - 1}}}}},
            {"Grade je Monat (900)", [&] { st.gradeMonate(p, heute); },
             {gradliste,
              {QString::fromLatin1(sql::GradeMonate), mitR({{QStringLiteral("PID"), p}, {QStringLiteral("VON"), QDate(heute.year(), 1, 1)},
                                                            {QStringLiteral("BIS"), QDate(heute.year(), 12, 31)}})}}},
            {"Gipfel je Gebiet (700)", [&] { st.gipfelJeGebiet(p, rid); }, {{QString::fromLatin1(sql::GipfelJeGebiet), pr}}},
            {"Zeilen eines Jahres (501)", [&] { st.jahreszeilen(p, jahr); },
             {heimat,
              {sql::jahreszeilen(true), {{QStringLiteral("PID"), p}, {QStringLiteral("RID"), rid},
                                         {QStringLiteral("VON"), QDate(jahr, 1, 1)}, {QStringLiteral("BIS"), QDate(jahr, 12, 31)}}},
              {einJahr, {{QStringLiteral("PID"), p}, {QStringLiteral("JAHR"), jahr}}},
              {QStringLiteral("select count(*) from minjahr_gipfel_ss where id_person = :PID and jahr = :JAHR"),
               {{QStringLiteral("PID"), p}, {QStringLiteral("JAHR"), jahr}}}}},
            {"Top 10 Tage (206)", [&] { st.top10Tage(p); }, {{QString::fromLatin1(sql::Top10Tage), pp}}},
            {"Top 10 Begehungen (207)", [&] { st.top10Begehungen(p); }, {{QString::fromLatin1(sql::Top10Begehungen), pp}}},
            {"Leistungsdichte (407)", [&] { st.leistungsdichte(p); }, {heimat, {QString::fromLatin1(sql::Leistungsdichte), pr}}},
            {"Erster Weg im Grad (801..)", [&] { st.fctErsterWegImGrad(p, 12, true); },
             {{QString::fromLatin1(sql::ErsteWegeGrad), mitR({{QStringLiteral("PID"), p}, {QStringLiteral("ART"), QStringLiteral("T")},
                                                              {QStringLiteral("GRDX"), 12}})}}},
        };
        std::printf("%-44s %9s %9s %7s\n", "Kennzahl", "Statistik", "SQL", "Faktor");
        for (const Zahl& z : zahlen) {
            std::vector<double> a, b;
            // One untimed call on each side before measuring, so the timed runs find everything
            // already prepared and measure only reading the figure.
            z.aufruf();   // prepared once, as in the program
            nackt.ms(z.sql);
            for (int i = 0; i < wiederholungen; ++i) {
                // Drops the kept figure but not the yearly cache, so each timed call reads the
                // figure from the database again.
                st.pcdZahlenVergessen();   // the figure read from the database, not kept
                QElapsedTimer t;
                t.start();
                z.aufruf();
                a.push_back(t.nsecsElapsed() / 1e6);
                // The bare SQL is timed right after each statistics call, so both sides of a run
                // see about the same machine load.
                b.push_back(nackt.ms(z.sql));
            }
            const double ma = median(a), mb = median(b);
            // With bare SQL at 1.2 ms the limit is 2 × 1.2 + 0.5 = 2.9 ms; at 0.1 ms it is 0.7 ms,
            // so very short queries are not failed by timer noise.
            const bool gut = ma <= 2.0 * mb + 0.5;   // half a millisecond for timer noise
            pruefen(gut);
            // The factor is printed as 0 when the bare median is 0, to avoid a division by zero.
            std::printf("%-44s %9.2f %9.2f %7.2f  %s\n", z.name, ma, mb, mb > 0 ? ma / mb : 0, gut ? "ok" : "ZU LANGSAM");
        }
        std::printf("\n");
    }

    // --- every topic, first and from the caches
    if (teil("themen")) {
        // The frame uses the same statistics object, so pcdCacheLeeren below also empties what it
        // would read; it is shown and laid out before the first timing.
        TFrameDiagramme frame(st);
        frame.resize(900, 700);
        frame.show();
        QCoreApplication::processEvents();
        struct Thema {
            int code;
            QString text, eltern;
        };
        // The previous year as text, used for a single-year topic and as the parent label of the
        // yearly areas topic.
        const QString j = QString::number(heute.year() - 1);
        const std::vector<Thema> themen = {
            {thema::Neues, {}, {}},       {thema::NeueGipfel, {}, {}},    {thema::Erstvorstiege, {}, {}},
            {thema::NeueWege, {}, {}},    {thema::Klettertage, {}, {}},   {thema::Begehungen, {}, {}},
            {thema::Tage, {}, {}},        {thema::Wochentage, {}, {}},    {thema::Monate, {}, {}},
            {thema::Gebiete, {}, {}},     {thema::JahreGesamt, {}, {}},   {thema::Vorstiege, {}, {}},
            {thema::Nachstiege, {}, {}},  {thema::GradeGesamt, {}, {}},   {thema::VorstiegeGesamt, {}, {}},
            {thema::NachstiegeGesamt, {}, {}}, {thema::GradeHeimat, {}, {}}, {thema::VorstiegeHeimat, {}, {}},
            {thema::NachstiegeHeimat, {}, {}}, {thema::Versuche, {}, {}}, {thema::Leistungsdichte, {}, {}},
            {thema::Jahre, {}, {}},       {thema::Jahr, QStringLiteral("Alle"), {}}, {thema::Jahr, j, {}},
            {thema::GebieteHeimat, {}, {}}, {thema::GebieteJahr, QStringLiteral("Gebiete"), j},
            {thema::Jahreszeitraum, {}, {}}, {thema::Gipfel, {}, {}},     {thema::MonateHeimat, {}, {}},
        };
        // Times showing the topic, handling the pending events and a synchronous repaint, so
        // drawing the chart is part of the measured time.
        const auto zeigen = [&](const Thema& t) {
            QElapsedTimer u;
            u.start();
            frame.pcdThemaZeigen(t.code, t.text, t.eltern);
            QCoreApplication::processEvents();
            frame.repaint();
            return u.nsecsElapsed() / 1e6;
        };
        // The first showing's goal: 1 s of CPU time (the wall clock follows the machine's load).
        std::printf("erstmals: vergangene Zeit und CPU-Zeit der ersten Anzeige (Ziel 1 s CPU); erneut: vergangene Zeit "
                    "aus dem Zwischenspeicher (Ziel 100 ms)\n\n");
        std::printf("%-44s %9s %9s %9s\n", "Thema", "erstmals", "CPU", "erneut");
        double schlimmste = 0;
        for (const Thema& t : themen) {
            std::vector<double> erst, erstCpu, wieder;
            for (int i = 0; i < wiederholungen; ++i) {
                // First time: nothing cached, neither years nor drawn charts.
                st.pcdCacheLeeren();
                // Commits the emptied cache while keeping the transaction, as in the cache part.
                dm.commitRetaining();
                const double c = cpuMs();
                erst.push_back(zeigen(t));
                erstCpu.push_back(cpuMs() - c);
                // Shown again at once without emptying anything, so this run is served from the
                // caches filled by the first showing.
                wieder.push_back(zeigen(t));
            }
            // The goal mixes two clocks: the repeat is checked by wall time (100 ms), the first
            // showing by CPU time (1000 ms); the first showing's wall time is only printed.
            const double w = median(wieder), c = median(erstCpu);
            // Keeps the largest median first-showing CPU time over all topics for the summary
            // line.
            schlimmste = std::max(schlimmste, c);
            const bool gut = w <= 100 && c <= 1000;
            pruefen(gut);
            std::printf("%3d %-40s %9.1f %9.1f %9.1f  %s\n", t.code, qPrintable(t.text.isEmpty() ? QStringLiteral("-") : t.text),
                        median(erst), c, w, gut ? "ok" : "ZU LANGSAM");
        }
        std::printf("Schlimmste erste Anzeige: %.1f ms CPU\n", schlimmste);
    }

    std::printf("\n%s\n", allesGut ? "Alle Ziele erreicht." : "Nicht alle Ziele erreicht.");
    // Exit code 3 marks a missed goal, apart from 1 and 2 used for setup and arguments.
    return allesGut ? 0 : 3;
}

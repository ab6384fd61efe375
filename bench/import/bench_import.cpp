// Imports a 10,000-line ascent list into the synthetic logbook (5,000 ascents
// of the first user already there) as that user, and reports the time of
// both stages and the memory the process grew by. Goal: at most 10 s in all,
// the file streamed (the growth far below what holding the file twice needs).
//
//   bench_import [--db DATEI] [--neu] [--zeilen N]
//
// The logbook is made once (or with --neu) and copied for every run, so each
// run imports into the same state.
#include "generator/Bereitstellung.h"

#include "config/Konfiguration.h"
#include "db/DM1.h"
#include "import/ImportSonderformate.h"
#include "import/Sonderformat.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <random>
#include <ctime>
#include <sys/resource.h>

namespace {

// The second field of /proc/self/statm counts resident pages; times 4 gives kilobytes for 4 KB
// pages, e.g. 25,000 pages give 100,000 KB.
long rssKb()
{
    // Current resident size from /proc (the peak would hide what is freed).
    QFile f(QStringLiteral("/proc/self/statm"));
    // Without /proc every reading is 0, so the printed growth then shows 0 for both stages.
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> t = f.readAll().split(' ');
    return t.size() > 1 ? t[1].toLong() * 4 : 0;
}

// CPU time of the process: on a busy machine the wall clock says little.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // Seconds and nanoseconds become milliseconds, e.g. 2 s and 500,000,000 ns give 2,500 ms.
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// On Linux ru_maxrss is the peak resident size in kilobytes over the whole process life, so it
// also covers opening the logbook and writing the file.
long spitzeKb()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

// The file: three in four lines name routes of the logbook, the others new
// routes, summits and areas; partners known and new; some uncertain dates,
// attempts, notes with semicolons and line breaks.
QByteArray listeErzeugen(wk::db::TDM1& dm, int zeilen)
{
    // The five texts of a logbook route, held as the CSV columns need them.
    struct Weg {
        QString region, gebiet, gipfel, weg, grad;
    };
    QVector<Weg> wege;
    {
        // The query lives in its own scope, so it is closed before the file is built. Ordering by
        // id makes the same logbook always give the same list of at most 20,000 routes.
        wk::db::FbAbfrage q(dm.verbindung());
        q.setSql(QStringLiteral("select first 20000 r.region, a.gebiet, g.gipfel, w.weg, w.grad from wege w "
                                "join gipfel g on g.id=w.gipfel_id join gebiete a on a.id=g.gebiet_id "
                                "join regionen r on r.id=a.region_id order by w.id"));
        for (q.oeffnen(); !q.eof(); q.weiter())
            wege.push_back({q.text(QStringLiteral("REGION")), q.text(QStringLiteral("GEBIET")), q.text(QStringLiteral("GIPFEL")),
                            q.text(QStringLiteral("WEG")), q.text(QStringLiteral("GRAD"))});
    }
    // Up to 40 known persons become "first name surname"; trimming drops the leading space left by
    // a missing first name.
    QStringList partner;
    for (const auto& z : dm.fctSQLZeilen(QStringLiteral("select first 40 vorname, name from personen where name is not null order by id")))
        partner << (z.value(QStringLiteral("VORNAME")).toString() + QLatin1Char(' ') + z.value(QStringLiteral("NAME")).toString()).trimmed();
    // Twenty partners the logbook does not know, lettered A to T.
    for (int i = 0; i < 20; ++i) partner << QStringLiteral("Neuer Partner %1").arg(QChar(u'A' + i));

    // The fixed seed makes the file the same on every run against the same logbook. wahl(n) gives
    // 0 to n-1 by remainder, so n must be positive.
    std::mt19937 z(815);
    auto wahl = [&z](int n) { return int(z() % unsigned(n)); };
    // Entries that repeat weigh the draw: "Vorstieg" comes up in 2 of 7 draws, and so does
    // "Nachstieg".
    const char* arten[] = {"Vorstieg", "Vorstieg", "Nachstieg", "Nachstieg", "solo", "TR", "(Vorstieg)"};
    const char* stile[] = {"af", "af", "", "RP", "o.U.", "af (o.U.)"};
    const char* grade[] = {"VIIa", "VIIb (VIIc) RP VIIIa", "2/VI", "IV", "VIIIa-VIIIc", "Xb/c", "3", "IXb RPIXc"};

    QString text = QStringLiteral("Land;Region;Gebiet;Skala;Datum;Gipfel;Gipfeltyp;Weg;Grad;Sprung;Stil;Art;Zählung;Teilnehmer;Notiz\r\n");
    QDate d(1990, 1, 1);
    for (int i = 0; i < zeilen; ++i) {
        Weg w = wege[wahl(wege.size())];
        // art is drawn from 0 to 9. From 0 to 7 (8 in 10 lines) the route is kept as it is. At 8
        // the line gets a new route name and grade. At 9 it also gets a new summit and area, e.g.
        // "Neuer Gipfel 12" in "Neues Gebiet 3".
        const int art = wahl(10);
        if (art >= 8) w.weg = QStringLiteral("Neuer Weg %1").arg(wahl(800));
        if (art == 9) {
            w.gipfel = QStringLiteral("Neuer Gipfel %1").arg(wahl(300));
            w.gebiet = QStringLiteral("Neues Gebiet %1").arg(wahl(20));
        }
        if (art >= 8) w.grad = QString::fromLatin1(grade[wahl(8)]);
        // The date moves on 1 to 9 days on every third line, so about three lines share one date.
        if (i % 3 == 0) d = d.addDays(1 + wahl(9));
        QString datum = d.toString(QStringLiteral("dd.MM.yyyy"));
        // About one line in 50 gives only the year and about one in 50 of the rest gives month and
        // year.
        if (wahl(50) == 0) datum = QString::number(d.year());
        else if (wahl(50) == 0) datum = d.toString(QStringLiteral("MM.yyyy"));
        QStringList team;
        // Each line gets 0 to 2 partners, joined with " und ".
        for (int k = wahl(3); k > 0; --k) team << partner[wahl(partner.size())];
        // One line in ten gets a note with a semicolon, quotes and a line break, so the field must
        // be quoted across lines.
        QString notiz = wahl(10) == 0 ? QStringLiteral("Notiz; mit \"Zitat\"\nund zweiter Zeile") : QString();
        // There are fifteen fields, in the order of the header. The empty ones are Skala,
        // Gipfeltyp, Sprung and Zählung.
        text += wk::import::csvZeile({QStringLiteral("D"), w.region, w.gebiet, QString(), datum, w.gipfel, QString(), w.weg, w.grad,
                                      QString(), QString::fromLatin1(stile[wahl(6)]), QString::fromLatin1(arten[wahl(7)]), QString(),
                                      team.join(QStringLiteral(" und ")), notiz})
                + QStringLiteral("\r\n");
    }
    // The whole list is turned into Windows-1252 bytes in one step.
    return wk::import::alsWindows1252(text);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString vorlage = QDir::temp().filePath(QStringLiteral("wk-bench-import-logbuch.fdb"));
    bool neu = false;
    int zeilen = 10000;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--db") && i + 1 < args.size()) vorlage = args[++i];
        else if (args[i] == QStringLiteral("--neu")) neu = true;
        else if (args[i] == QStringLiteral("--zeilen") && i + 1 < args.size()) zeilen = qMax(1, args[++i].toInt());
        else {
            std::fprintf(stderr, "Aufruf: bench_import [--db DATEI] [--neu] [--zeilen N]\n");
            return 2;
        }
    }
    wk::db::FbVerbindung::umgebungVorbereiten();
    if (!wk::bench::logbuchBereitstellen(QStringLiteral(WK_TEMPLATE_DB), vorlage, neu, {})) return 1;
    // The import writes into a copy.
    wk::bench::BenchSitzung sitzung;
    const QDir ordner(sitzung.ordner());
    const QString pfad = ordner.filePath(QStringLiteral("import.fdb"));
    QString fehler;
    if (!wk::bench::vorlageKopieren(vorlage, pfad, &fehler)) {
        std::fprintf(stderr, "%s\n", qPrintable(fehler));
        return 1;
    }
    if (!sitzung.oeffnen(pfad)) return 1;
    auto& dm = sitzung.dm();
    const auto& lb = sitzung.logbuch();
    // This is the first user's crew rows before the import; it is compared with the count taken
    // afterwards.
    const qint64 vorher = dm.fctSQLZahl(QStringLiteral("select count(*) from seilschaft where person_id=%1").arg(lb.nutzerPersonen[0]));

    const QString liste = ordner.filePath(QStringLiteral("liste.csv"));
    {
        QFile f(liste);
        f.open(QIODevice::WriteOnly);
        f.write(listeErzeugen(dm, zeilen));
    }
    const qint64 groesse = QFileInfo(liste).size();

    int protokollZeilen = 0, fehlerZeilen = 0, hinweisZeilen = 0;
    wk::import::ImportAnzeige a;
    // Log lines are counted by their prefix; only the totals are kept.
    a.protokoll = [&](const QString& z) {
        ++protokollZeilen;
        if (z.startsWith(QStringLiteral("[Fehler]"))) ++fehlerZeilen;
        if (z.startsWith(QStringLiteral("[Hinweis]"))) ++hinweisZeilen;
    };
    int positionen = 0;
    a.position = [&](int) { ++positionen; };
    wk::import::TImportSonderformate imp(a);

    // The baseline is taken after the file is built and written, so the growth covers only the two
    // stages.
    const long rss0 = rssKb();
    QElapsedTimer t;
    t.start();
    double cpu = cpuMs();
    // Each stage is timed on its own, by wall clock and by CPU time; the timer is restarted
    // between them.
    const auto l = imp.laden(liste);
    const double msLaden = t.nsecsElapsed() / 1e6;
    const double cpuLaden = cpuMs() - cpu;
    const long rss1 = rssKb();
    t.restart();
    cpu = cpuMs();
    const auto e = imp.importieren();
    const double msImport = t.nsecsElapsed() / 1e6;
    const double cpuImport = cpuMs() - cpu;
    const long rss2 = rssKb();
    const qint64 nachher = dm.fctSQLZahl(QStringLiteral("select count(*) from seilschaft where person_id=%1").arg(lb.nutzerPersonen[0]));

    std::printf("Datei: %d Zeilen, %.1f KB; Logbuch vorher %lld Begehungen der Person\n", zeilen, groesse / 1024.0, vorher);
    std::printf("                              Uhr      CPU\n");
    std::printf("Öffnen (Zwischentabelle):  %8.0f %8.0f ms  %d Datensätze, %d Fehler\n", msLaden, cpuLaden, l.uebertragen, l.fehler);
    std::printf("Importieren:               %8.0f %8.0f ms  %d Begehungen neu, %d vorhanden, %d Fehler, %d Hinweise\n", msImport,
                cpuImport, e.begehungen, e.vorhanden, e.fehler, e.hinweise);
    std::printf("  neu: %d Regionen, %d Gebiete, %d Gipfel, %d Wege, %d Personen; %d Fortschrittsmeldungen\n", e.regionenNeu,
                e.gebieteNeu, e.gipfelNeu, e.wegeNeu, e.personenNeu, positionen);
    // Only the wall-clock total decides "ok"; the CPU total is printed beside it.
    std::printf("Gesamt:                    %8.0f %8.0f ms  (Ziel 10000 ms) %s\n", msLaden + msImport, cpuLaden + cpuImport,
                msLaden + msImport <= 10000 ? "ok" : "ZU LANGSAM");
    // The growth is measured against the baseline and can be negative when memory is freed, even
    // though the format prints a plus sign.
    std::printf("Speicher: %ld KB zu Beginn, +%ld KB nach Öffnen, +%ld KB nach Import (Spitze %ld KB)\n", rss0, rss1 - rss0, rss2 - rss0,
                spitzeKb());
    std::printf("Begehungen der Person danach: %lld\n", nachher);
    return 0;
}

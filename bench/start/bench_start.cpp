// Times the start of the program to a usable main window with a logged-in
// user (configuration, connection, data care, user, tree, remembered node) on
// three databases, side by side in one run: the template, the 25,000-route
// logbook of the tree benchmark and a catalogue of 250,000 routes. Goal: the
// large catalogue starts in at most 1.3 times the template's time.
//
//   bench_start [--ordner DIR] [--neu] [--runden N] [--wanduhr] [--logbuch DATEI]
//
// --logbuch adds a logbook of another benchmark (a copy of it, as a start
// changes the database), e.g. the big one of --faktor 10 --begehungen 30000.
#include "generator/Logbuch.h"
#include "generator/Messen.h"

#include "app/FormMain.h"
#include "app/Module.h"
#include "app/Start.h"
#include "config/Dialoge.h"
#include "config/Fortschritt.h"
#include "config/Konfiguration.h"
#include "config/Registry.h"
#include "db/DM1.h"
#include "db/Fb.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <time.h>
#include <cstdio>
#include <vector>

namespace {

// The engine runs inside the process: its CPU time covers the whole start and
// does not count other programs on a busy machine (--wanduhr: elapsed time).
bool wanduhr = false;

qint64 uhr()
{
    timespec ts{};
    clock_gettime(wanduhr ? CLOCK_MONOTONIC : CLOCK_PROCESS_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

struct Datenbank {
    const char* name;
    QString pfad;
    int nutzer = 0;
    double erster = 0;   // the first start on the file (one-time work of a new file shows here)
    std::vector<double> zeiten;
};

using wk::bench::median;

// A user of the database: the first benchmark user, else a new one.
int nutzerSicherstellen(const QString& pfad)
{
    wk::db::FbVerbindung db;
    db.oeffnen(pfad, wk::db::TDM1::benutzerName(), wk::db::TDM1::passwort());
    int nutzer = 0;
    {
        wk::db::FbAbfrage q(db);
        q.setSql(QStringLiteral("select first 1 n.id from nutzer n join personen p on p.id=n.person order by n.id"));
        q.oeffnen();
        if (!q.eof()) nutzer = q.ganz(QStringLiteral("ID"));
    }
    if (nutzer == 0) {
        db.ausfuehren(QStringLiteral("insert into personen (name, vorname, x) values ('Start', 'Messung', 'F')"));
        db.ausfuehren(QStringLiteral("insert into nutzer (person) select max(id) from personen where name='Start'"));
        wk::db::FbAbfrage q(db);
        q.setSql(QStringLiteral("select max(id) from nutzer"));
        q.oeffnen();
        nutzer = int(q.wert(0).toLongLong());
    }
    db.commit();
    db.schliessen();
    return nutzer;
}

bool erzeugen(const QString& pfad, const wk::bench::LogbuchGroesse* g)
{
    QString fehler;
    if (!wk::bench::vorlageKopieren(QStringLiteral(WK_TEMPLATE_DB), pfad, &fehler)) {
        std::fprintf(stderr, "%s\n", qPrintable(fehler));
        return false;
    }
    if (!g) return true;
    std::fprintf(stderr, "Erzeuge %s ...\n", qPrintable(pfad));
    QElapsedTimer t;
    t.start();
    wk::db::FbVerbindung db;
    db.oeffnen(pfad, wk::db::TDM1::benutzerName(), wk::db::TDM1::passwort());
    const auto lb = wk::bench::logbuchErzeugen(db, *g);
    db.commit();
    db.schliessen();
    std::fprintf(stderr, "%d Zeilen in %.1f s\n", lb.zeilen, t.elapsed() / 1000.0);
    return true;
}

// One start in a fresh program folder; ms until the window is usable.
double starten(const Datenbank& d)
{
    QTemporaryDir ordner;
    QDir(ordner.path()).mkpath(QStringLiteral("registry"));
    QDir(ordner.path()).mkpath(QStringLiteral("dokumente"));
    wk::setzeRegistryOrdner(ordner.filePath(QStringLiteral("registry")));
    wk::app::setzeDokumentenordner(ordner.filePath(QStringLiteral("dokumente")));
    QFile::copy(QStringLiteral(WK_PROGRAMM_DIR "/WKOInfoTexte.XML"), ordner.filePath(QStringLiteral("WKOInfoTexte.XML")));
    // An older logbook (--logbuch) is brought up to date by the start, as in the installed program.
    QDir(ordner.path()).mkpath(QStringLiteral("DBUpdates"));
    QFile::copy(QStringLiteral(WK_PROGRAMM_DIR "/DBUpdates/SQLUpdates.xml"), ordner.filePath(QStringLiteral("DBUpdates/SQLUpdates.xml")));
    {
        QFile f(ordner.filePath(QStringLiteral("WKKonfiguration.xml")));
        f.open(QIODevice::WriteOnly);
        f.write("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Konfiguration><Pfade><DatenbankPfad>" +
                d.pfad.toLatin1() + "</DatenbankPfad></Pfade><AktuellerNutzer>" + QByteArray::number(d.nutzer) +
                "</AktuellerNutzer></Konfiguration>\n");
    }
    wk::SkriptDialoge dialoge;
    wk::Konfiguration konfig;
    wk::setzeKonfiguration(&konfig);
    wk::setzeAbbruch(false);

    const qint64 t0 = uhr();
    double ms = -1;
    {
        wk::app::TFormMain fenster(ordner.path());
        if (fenster.FormCreate()) {
            wk::db::TDM1 dm;
            wk::db::setzeDM1(&dm);
            dm.setzeVorgabeDatum(QDate::currentDate());
            new wk::app::TModule(fenster);
            fenster.show();
            const bool ok = fenster.FormShow();
            QCoreApplication::processEvents();
            ms = (uhr() - t0) / 1e6;
            if (!ok || wk::db::Sitzung::nutzerId != d.nutzer) {
                std::fprintf(stderr, "Start auf %s nicht vollständig (Nutzer %d)\n", qPrintable(d.pfad),
                             wk::db::Sitzung::nutzerId);
                for (const QString& s : dialoge.texte()) std::fprintf(stderr, "  %s\n", qPrintable(s));
                ms = -1;
            }
            fenster.close();
            QCoreApplication::processEvents();
            if (dm.verbunden()) dm.pcdDBVerbindungAbbauen();
            wk::db::setzeDM1(nullptr);
        }
    }
    wk::setzeKonfiguration(nullptr);
    wk::app::setzeDokumentenordner({});
    wk::setzeRegistryOrdner({});
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QApplication app(argc, argv);

    QString ordnerPfad = QDir::tempPath();
    bool neu = false;
    int runden = 5;
    QString logbuchPfad;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--ordner") && i + 1 < args.size()) ordnerPfad = args[++i];
        else if (args[i] == QStringLiteral("--neu")) neu = true;
        else if (args[i] == QStringLiteral("--wanduhr")) wanduhr = true;
        else if (args[i] == QStringLiteral("--runden") && i + 1 < args.size()) runden = std::max(1, args[++i].toInt());
        else if (args[i] == QStringLiteral("--logbuch") && i + 1 < args.size()) logbuchPfad = args[++i];
        else {
            std::fprintf(stderr, "Aufruf: bench_start [--ordner DIR] [--neu] [--runden N] [--wanduhr] [--logbuch DATEI]\n");
            return 2;
        }
    }
    wk::db::FbVerbindung::umgebungVorbereiten();

    const QDir ordner(ordnerPfad);
    std::vector<Datenbank> dbs = {{"Vorlage", ordner.filePath(QStringLiteral("wk-bench-start-vorlage.fdb"))},
                                  {"Logbuch 25.000 Wege", ordner.filePath(QStringLiteral("wk-bench-logbuch.fdb"))},
                                  {"Katalog 250.000 Wege", ordner.filePath(QStringLiteral("wk-bench-start-katalog.fdb"))}};
    wk::bench::LogbuchGroesse logbuch;   // as the tree benchmark's
    wk::bench::LogbuchGroesse katalog;
    katalog.gebiete = 300;
    katalog.gipfel = 15000;
    katalog.wege = 250000;
    katalog.kommentierteWege = 25000;
    const wk::bench::LogbuchGroesse* groessen[] = {nullptr, &logbuch, &katalog};
    for (size_t i = 0; i < dbs.size(); ++i) {
        // Always a fresh template copy: a start changes the database.
        if ((i == 0 || neu || !QFileInfo::exists(dbs[i].pfad)) && !erzeugen(dbs[i].pfad, groessen[i])) return 1;
        dbs[i].nutzer = nutzerSicherstellen(dbs[i].pfad);
    }
    if (!logbuchPfad.isEmpty()) {
        Datenbank d{"Logbuch (--logbuch)", ordner.filePath(QStringLiteral("wk-bench-start-logbuch-kopie.fdb"))};
        QFile::remove(d.pfad);
        if (!QFile::copy(logbuchPfad, d.pfad)) {
            std::fprintf(stderr, "%s lässt sich nicht kopieren.\n", qPrintable(logbuchPfad));
            return 1;
        }
        QFile(d.pfad).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        d.nutzer = nutzerSicherstellen(d.pfad);
        // Patching an older file is not part of what is measured.
        if (starten(d) < 0) return 1;
        dbs.push_back(d);
    }

    // One start of each first: the engine loads, the files come into the cache.
    for (auto& d : dbs) d.erster = starten(d);
    for (int r = 0; r < runden; ++r)
        for (auto& d : dbs) d.zeiten.push_back(starten(d));

    std::printf("Start bis zum bedienbaren Hauptfenster mit angemeldetem Nutzer, ms (Median aus %d Runden, %s)\n\n", runden,
                wanduhr ? "vergangene Zeit" : "Rechenzeit des Prozesses");
    std::printf("%-24s %9s %9s %9s %8s %9s %8s\n", "Datenbank", "Median", "min", "max", "Faktor", "erster", "Faktor");
    const double basis = median(dbs[0].zeiten);
    bool gut = true;
    for (const auto& d : dbs) {
        const double m = median(d.zeiten);
        const double f = basis > 0 ? m / basis : 0;
        const bool fehler = std::any_of(d.zeiten.begin(), d.zeiten.end(), [](double z) { return z < 0; });
        gut = gut && !fehler && f <= 1.3;
        std::printf("%-24s %9.1f %9.1f %9.1f %8.2f %9.1f %8.2f  %s\n", d.name, m, *std::min_element(d.zeiten.begin(), d.zeiten.end()),
                    *std::max_element(d.zeiten.begin(), d.zeiten.end()), f, d.erster, dbs[0].erster > 0 ? d.erster / dbs[0].erster : 0,
                    fehler ? "FEHLER" : f <= 1.3 ? "ok" : "ZU LANGSAM");
    }
    std::printf("\n%s\n", gut ? "Im Ziel." : "Nicht im Ziel.");
    return gut ? 0 : 3;
}

// Backup and restore of the synthetic logbook (1,500 summits, 25,000 routes,
// 3 users x 5,000 ascents) through the program, beside Firebird's own gbak
// doing the same job on the same file. Goal: at most 1.2 x gbak's time.
//
// The program's backup runs while the program holds its connection, as it
// does from the menu; gbak runs on the closed file. The program's restore is
// the whole of it: safety copy, restore into a new file, the check that it
// opens as a logbook, the swap and the reconnection; gbak restores into a new
// file with the same buffers.
//
//   bench_sicherung [--db DATEI] [--neu] [--faktor F] [--begehungen N] [--wiederholungen N]
#include "generator/Bereitstellung.h"
#include "generator/Messen.h"

#include "config/Konfiguration.h"
#include "db/DM1.h"
#include "db/sicherung/Sicherung.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using wk::bench::median;

double messen(int n, const std::function<bool()>& lauf)
{
    std::vector<double> zeiten;
    for (int i = 0; i < n; ++i) {
        QElapsedTimer t;
        t.start();
        if (!lauf()) return -1;
        zeiten.push_back(t.nsecsElapsed() / 1e6);
    }
    return median(zeiten);
}

bool gbak(const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStandardPaths::findExecutable(QStringLiteral("gbak")), args);
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "gbak: %s\n", p.readAll().constData());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCoreApplication app(argc, argv);
    QString pfad = QDir::temp().filePath(QStringLiteral("wk-bench-logbuch.fdb"));
    bool neu = false;
    int n = 5;
    wk::bench::LogbuchGroesse groesse;   // of a new logbook
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--db") && i + 1 < args.size()) pfad = args[++i];
        else if (args[i] == QStringLiteral("--neu")) neu = true;
        else if (args[i] == QStringLiteral("--wiederholungen") && i + 1 < args.size()) n = std::max(1, args[++i].toInt());
        else if (wk::bench::groesseArgument(args, i, groesse)) continue;
        else {
            std::fprintf(stderr, "Aufruf: bench_sicherung [--db DATEI] [--neu] [--faktor F] [--begehungen N] [--wiederholungen N]\n");
            return 2;
        }
    }
    wk::db::FbVerbindung::umgebungVorbereiten();
    if (QStandardPaths::findExecutable(QStringLiteral("gbak")).isEmpty()) {
        std::fprintf(stderr, "gbak fehlt (Paket firebird3.0-utils).\n");
        return 1;
    }
    if (!wk::bench::logbuchBereitstellen(QStringLiteral(WK_TEMPLATE_DB), pfad, neu, groesse)) return 1;

    // Everything works on a copy in a folder of its own.
    QTemporaryDir ordner;
    const QString db = ordner.filePath(QStringLiteral("Daten/WK6DATENBANK.FDB"));
    QDir().mkpath(ordner.filePath(QStringLiteral("Daten")));
    QFile::copy(pfad, db);
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    wk::Konfiguration konfig(ordner.path());
    konfig.neuLeer(ordner.filePath(wk::Konfiguration::Dateiname));
    wk::setzeKonfiguration(&konfig);
    wk::db::TDM1 dm;
    wk::db::setzeDM1(&dm);
    if (!dm.fctDBVerbindungAufbauen(db)) return 1;

    const QString unsere = ordner.filePath(QStringLiteral("unsere.fbk"));
    const QString ihre = ordner.filePath(QStringLiteral("gbak.fbk"));
    const QString benutzer = wk::db::TDM1::benutzerName(), passwort = wk::db::TDM1::passwort();

    const double sichern = messen(n, [&] { return wk::db::sicherung::fctSichern(unsere, false).ok; });
    const double sichernZip = messen(std::max(1, n / 2), [&] {
        const auto e = wk::db::sicherung::fctSichern(ordner.filePath(QStringLiteral("gezippt.fbk")), true);
        return e.ok;
    });
    dm.pcdDBVerbindungAbbauen();
    const double gbakSichern = messen(n, [&] {
        return gbak({QStringLiteral("-b"), QStringLiteral("-user"), benutzer, QStringLiteral("-password"), passwort, db, ihre});
    });
    const double gbakSichernV = messen(n, [&] {
        return gbak({QStringLiteral("-b"), QStringLiteral("-v"), QStringLiteral("-user"), benutzer, QStringLiteral("-password"),
                     passwort, db, ihre});
    });
    const QString gbakZiel = ordner.filePath(QStringLiteral("gbak_neu.fdb"));
    const double gbakWieder = messen(n, [&] {
        QFile::remove(gbakZiel);
        return gbak({QStringLiteral("-c"), QStringLiteral("-v"), QStringLiteral("-bu"), QStringLiteral("3000"), QStringLiteral("-user"),
                     benutzer, QStringLiteral("-password"), passwort, unsere, gbakZiel});
    });
    if (!dm.fctDBVerbindungAufbauen(db)) return 1;
    wk::db::sicherung::Wiederherstellung w;
    w.datei = unsere;
    w.interaktiv = false;
    w.tmpOrdner = ordner.filePath(QStringLiteral("tmp"));
    const double wieder = messen(n, [&] {
        return wk::db::sicherung::pcdDatenbankWiederherstellen(w) == wk::db::sicherung::Ausgang::Wiederhergestellt;
    });

    const auto mb = [](const QString& f) { return QFileInfo(f).size() / 1048576.0; };
    std::printf("Logbuch %.1f MB, Sicherung %.1f MB (gezippt %.1f MB); Median aus %d Läufen\n", mb(db), mb(unsere),
                mb(ordner.filePath(QStringLiteral("gezippt.fbk.zip"))), n);
    std::printf("%-44s %9s %9s %7s\n", "", "Programm", "gbak", "Faktor");
    std::printf("%-44s %7.0f ms %6.0f ms %7.2f\n", "Sichern (Programm mit Protokoll, gbak ohne)", sichern, gbakSichern,
                sichern / gbakSichern);
    std::printf("%-44s %7.0f ms %6.0f ms %7.2f\n", "Sichern, beide mit Protokoll (-v)", sichern, gbakSichernV,
                sichern / gbakSichernV);
    std::printf("%-44s %7.0f ms %9s %7s\n", "Sichern und zippen", sichernZip, "", "");
    std::printf("%-44s %7.0f ms %6.0f ms %7.2f\n", "Wiederherstellen (ganz, gbak -c -v)", wieder, gbakWieder,
                wieder / gbakWieder);
    dm.pcdDBVerbindungAbbauen();
    wk::db::setzeDM1(nullptr);
    wk::setzeKonfiguration(nullptr);
    return 0;
}

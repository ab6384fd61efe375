/*
 * Makes and opens the synthetic logbooks the benchmarks measure on. logbuchBereitstellen reuses an
 * existing file unless a new one is asked for; otherwise it copies the template, fills it through
 * logbuchErzeugen, lets the caller's callback add rows on the same connection, and commits once.
 * BenchSitzung sets the global configuration and data module in its constructor and clears both in
 * its destructor. oeffnen then connects and logs in the logbook's first user.
 */
#include "generator/Bereitstellung.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

namespace wk::bench {

bool logbuchBereitstellen(const QString& vorlage, const QString& pfad, bool neu, const LogbuchGroesse& g,
                          const std::function<void(wk::db::FbVerbindung&, const Logbuch&)>& nachher)
{
    // An existing file is taken as it stands, without any check of its contents.
    if (!neu && QFileInfo::exists(pfad)) return true;
    QString fehler;
    if (!vorlageKopieren(vorlage, pfad, &fehler)) {
        std::fprintf(stderr, "%s\n", qPrintable(fehler));
        return false;
    }
    std::fprintf(stderr, "Erzeuge das Logbuch in %s ...\n", qPrintable(pfad));
    QElapsedTimer t;
    t.start();
    try {
        wk::db::FbVerbindung db;
        db.oeffnen(pfad, wk::db::TDM1::benutzerName(), wk::db::TDM1::passwort());
        const Logbuch lb = logbuchErzeugen(db, g);
        // The callback runs before the commit, so its rows land in the same transaction as the
        // generated ones.
        if (nachher) nachher(db, lb);
        db.commit();
        db.schliessen();
        std::fprintf(stderr, "%d Zeilen in %.1f s\n", lb.zeilen, t.elapsed() / 1000.0);
    } catch (const wk::db::DbFehler& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return false;
    }
    return true;
}

// konfig_ takes the path of ordner_, so ordner_ must stay declared before konfig_ in the class.
BenchSitzung::BenchSitzung() : konfig_(ordner_.path())
{
    konfig_.neuLeer(ordner_.filePath(wk::Konfiguration::Dateiname));
    wk::setzeKonfiguration(&konfig_);
    wk::db::setzeDM1(&dm_);
}

BenchSitzung::~BenchSitzung()
{
    // Both globals are cleared before the members die, so neither points at a destroyed object.
    wk::db::setzeDM1(nullptr);
    wk::setzeKonfiguration(nullptr);
}

bool BenchSitzung::oeffnen(const QString& pfad, bool mitBegehung)
{
    if (!dm_.fctDBVerbindungAufbauen(pfad)) return false;
    lb_ = logbuchLesen(dm_.verbindung());
    // A user is always required, but an ascent only when mitBegehung is set.
    if (lb_.nutzer.isEmpty() || (mitBegehung && lb_.begehung == 0)) {
        std::fprintf(stderr, "Die Datenbank %s enthält kein Benchmark-Logbuch (--neu erzeugt eines).\n", qPrintable(pfad));
        return false;
    }
    wk::db::Sitzung::nutzerId = lb_.nutzer[0];
    wk::db::Sitzung::personId = lb_.nutzerPersonen[0];
    return true;
}

} // namespace wk::bench

#pragma once
// The synthetic logbook for the statistics: the benchmarks' logbook with its
// first region as the home region ("SSZ"; the sample catalogue's region gives
// the code up) and every date moved so that the first user's last ascent
// falls on today, so this year's figures are not empty.
#include "generator/Logbuch.h"

#include "db/Fb.h"
#include "db/DM1.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

namespace wk::bench {

// Makes a generator logbook (of any size, also one made by another
// benchmark) the statistics' logbook; a logbook made so already stays as it is.
inline void statistikAnpassen(wk::db::FbVerbindung& db, const Logbuch& lb)
{
    wk::db::FbAbfrage r(db);
    r.setSql(QStringLiteral("select count(*) from regionen where id = :R and region_mid = 'SSZ'"));
    r.param(QStringLiteral("R"), lb.regionen.value(0));
    r.oeffnen();
    const bool schon = !r.eof() && r.wert(0).toLongLong() > 0;
    r.schliessen();
    if (schon) return;
    db.ausfuehren(QStringLiteral("update regionen set region_mid = 'XSZ' where mid_r = 'SSZ'"));
    db.ausfuehren(QStringLiteral("update regionen set region_mid = 'SSZ' where id = %1").arg(lb.regionen.value(0)));
    wk::db::FbAbfrage q(db);
    q.setSql(QStringLiteral("select max(b.datum) from begehungen b join seilschaft s on s.begehung_id = b.id "
                            "where s.person_id = :P"));
    q.param(QStringLiteral("P"), lb.nutzerPersonen.value(0));
    q.oeffnen();
    const QDate letzter = q.eof() ? QDate() : q.datum(q.feldName(0));
    q.schliessen();
    const qint64 tage = letzter.isValid() ? letzter.daysTo(QDate::currentDate()) : 0;
    // Every date moves alike, so positions and running numbers stay; the
    // update triggers (which renumber per row) are off meanwhile.
    const QStringList aus = {QStringLiteral("BEGEHUNGEN_BU1"), QStringLiteral("BEGEHUNGEN_AU1")};
    for (const QString& t : aus) db.ausfuehren(QStringLiteral("ALTER TRIGGER %1 INACTIVE").arg(t));
    db.commitRetaining();
    db.ausfuehren(QStringLiteral("update begehungen set datum = dateadd(%1 day to datum) where datum is not null").arg(tage));
    for (const QString& t : aus) db.ausfuehren(QStringLiteral("ALTER TRIGGER %1 ACTIVE").arg(t));
    db.commit();
}

// The logbook at pfad, made (with --neu or when missing) in the size g.
inline bool statistikLogbuch(const QString& pfad, bool neu, const LogbuchGroesse& g = {})
{
    QElapsedTimer t;
    t.start();
    const bool machen = neu || !QFileInfo::exists(pfad);
    if (machen) {
        QString fehler;
        if (!vorlageKopieren(QStringLiteral(WK_TEMPLATE_DB), pfad, &fehler)) {
            std::fprintf(stderr, "%s\n", qPrintable(fehler));
            return false;
        }
        std::fprintf(stderr, "Erzeuge das Logbuch in %s ...\n", qPrintable(pfad));
    }
    try {
        wk::db::FbVerbindung db;
        db.oeffnen(pfad, wk::db::TDM1::benutzerName(), wk::db::TDM1::passwort());
        const Logbuch lb = machen ? logbuchErzeugen(db, g) : logbuchLesen(db);
        if (!lb.nutzer.isEmpty()) statistikAnpassen(db, lb);
        db.schliessen();
    } catch (const wk::db::DbFehler& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return false;
    }
    if (machen) std::fprintf(stderr, "fertig in %.1f s\n", t.elapsed() / 1000.0);
    return true;
}

} // namespace wk::bench

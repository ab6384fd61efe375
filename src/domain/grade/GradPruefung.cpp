/*
 * Database routines around catalogue grades. One counts routes that match the implausible-grade
 * condition, offers to tag the unmarked ones for the user and to drop tags that no longer apply,
 * then commits or rolls back inside one retained transaction. Another writes an SQL script that
 * sets the grade columns of each logged route with a GUID back to its current values. A third asks
 * whether to keep the RP style on a questionable route.
 */
#include "domain/grade/GradPruefung.h"

#include "config/Dialoge.h"
#include "db/DM1.h"
#include "db/Fb.h"
#include "domain/grade/Grade.h"

#include <QSet>
#include <QStringList>

namespace wk {

using db::DbFehler;
using db::FbAbfrage;
using db::FbVerbindung;

namespace {

// '\r' serves as the line break in dialog texts throughout this file.
const QString TextFehlerSQL = QStringLiteral("Fehler beim Ausführen des folgenden SQL Befehls:\r");

// Yields the first column of the first row, or 0 for no rows; a DbFehler is not caught here but in
// the caller.
qint64 zaehlen(FbVerbindung& db, const QString& sql)
{
    FbAbfrage q(db);
    q.setSql(sql);
    q.oeffnen();
    const qint64 n = q.eof() ? 0 : q.wert(0).toLongLong();
    q.schliessen();
    return n;
}

// Runs a change; a failure is shown with its statement and changes nothing.
bool ausfuehren(FbVerbindung& db, const QString& sql)
{
    try {
        FbAbfrage q(db);
        q.setSql(sql);
        q.ausfuehren();
        return true;
    } catch (const DbFehler& e) {
        dialoge().info(TextFehlerSQL + sql + QLatin1Char('\r') + e.text());
        return false;
    }
}

// Writes the literal NULL so that the script restores an empty column as empty.
QString wertOderNull(const FbAbfrage& q, const QString& feld)
{
    return q.istNull(feld) ? QStringLiteral("NULL") : QString::number(q.zahl(feld));
}

// A name must not end the comment early and turn the rest into SQL.
QString kommentarText(QString s)
{
    return s.replace(QLatin1String("*/"), QLatin1String("* /"));
}

} // namespace

QString unplausibleEinstufungBedingung()
{
    // A route matches when its af grade exceeds an RP or o.U. grade that is set (above 0), and its
    // typ is below 10.
    return QStringLiteral(" ((grdx > grdxrp and grdxrp > 0) or (grdx > grdxou and grdxou > 0)) and typ < 10 ");
}

bool pcdUnplausibleEinstufung(FbVerbindung& db, int nutzerId)
{
    const QString u = QString::number(nutzerId);
    const QString t = QString::number(TagUnplausibleEinstufung);
    const QString bed = unplausibleEinstufungBedingung();
    // Ids of routes this user has already tagged with the tag, for target type 7.
    const QString markiert =
        QStringLiteral(" (select ziel_id from vtag where ziel_typ=7 and nutzer_id=") + u + QStringLiteral(" and tag_id=") + t +
        QStringLiteral(")");
    const QString alle = QStringLiteral(" SELECT COUNT(ID) as n FROM WEGE where") + bed;
    // The routes that match but carry no tag yet; these are the ones the insert below would add.
    const QString neue = alle + QStringLiteral(" and id not in") + markiert;
    const QString einfuegen = QStringLiteral("insert into vtag (ziel_typ, nutzer_id, tag_id, ziel_id, zeitstempel) "
                                             " SELECT 7, ") + u + QStringLiteral(", ") + t +
                              QStringLiteral(", id, current_timestamp FROM WEGE where") + bed + QStringLiteral(" and id not in") +
                              markiert;
    // Shared where clause for tags whose route no longer matches; the same text drives both the
    // count and the delete, so they cover the same rows.
    const QString veraltet = QStringLiteral(" where ziel_typ=7 and nutzer_id=") + u + QStringLiteral(" and tag_id=") + t +
                             QStringLiteral(" and ziel_id not in (SELECT id FROM WEGE where") + bed + QStringLiteral(") ");

    bool geaendert = false;
    try {
        // Committing first means a later rollback undoes only what this procedure changed.
        if (db.transaktionAktiv())
            db.commitRetaining();

        // a counts every matching route, b only those not yet tagged.
        const qint64 a = zaehlen(db, alle);
        const qint64 b = zaehlen(db, neue);

        QString text;
        if (a == 0)
            text = QStringLiteral("Derzeit sind keine Fehler markiert.");
        else if (a == 1)
            text = QStringLiteral("Derzeit ist eine Fehler markiert.");
        else
            text = QStringLiteral("Derzeit sind ") + QString::number(a) + QStringLiteral(" Fehler markiert.");
        text += QLatin1Char('\r');
        if (b == 0)
            text += QStringLiteral("Es sind keine weiteren Fehler vorhanden.");
        else if (b == 1)
            text += QStringLiteral("Es ist ein weiterer Fehler vorhanden.");
        else
            text += QStringLiteral("Es sind ") + QString::number(b) + QStringLiteral(" weitere Fehler vorhanden.");

        if (b > 0) {
            if (dialoge().frageJaNein(text + QStringLiteral("\rMöchtest du diese Fehler jetzt markieren?")))
                geaendert = ausfuehren(db, einfuegen) || geaendert;
        } else {
            dialoge().info(text);
        }

        const qint64 c = zaehlen(db, QStringLiteral(" SELECT COUNT(ID) as n FROM vtag") + veraltet);
        if (c > 0) {
            const QString t2 = c == 1 ? QStringLiteral("Eine der bisherigen Markierungen kann wieder entfernt werden.")
                                      : QString::number(c) + QStringLiteral(" der bisherigen Markierungen können wieder entfernt werden.");
            if (dialoge().frageJaNein(t2 + QStringLiteral("\rMöchtest du diese nicht mehr zutreffenden Markierungen jetzt entfernen?")))
                geaendert = ausfuehren(db, QStringLiteral(" DELETE FROM vtag") + veraltet) || geaendert;
        }
    } catch (const DbFehler& e) {
        // A count failed: leave nothing half done.
        dialoge().fehler(e.text());
        // ausfuehren handles its own failures, so this catch sees count errors; a rollback is
        // needed only when a change already went through.
        if (geaendert && db.transaktionAktiv()) {
            db.rollbackRetaining();
            dialoge().info(QStringLiteral("Alle Änderungen zurückgenommen!"));
        }
        return false;
    }

    // Without an active transaction nothing is committed and the result is false.
    if (!db.transaktionAktiv())
        return false;
    if (geaendert
        && !dialoge().frageJaNein(QStringLiteral("Alle Datenoperationen abgeschlossen.\rMöchtest du die Änderungen jetzt speichern?"))) {
        db.rollbackRetaining();
        dialoge().info(QStringLiteral("Alle Änderungen zurückgenommen!"));
        return false;
    }
    // Also reached when nothing changed; the commit then only ends the reads, and false is
    // returned.
    db.commitRetaining();
    return geaendert;
}

QString fctGradSkript(FbVerbindung& db)
{
    FbAbfrage q(db);
    // Ordering by version id puts routes in the order of their first logged change.
    q.setSql(QStringLiteral(
        "select gipfel.gipfel, wege.weg, wege.weg_guid, wege.id, wege.grdx, wege.grdxou, wege.grdxrp, wege.grdsp "
        "from wege "
        " inner join wege_versionen on wege_versionen.weg_id = wege.id "
        " inner join gipfel on gipfel.id = wege.gipfel_id "
        "order by wege_versionen.id"));
    q.oeffnen();

    QStringList zeilen;
    QSet<qint64> schon;   // a route changed several times is listed once
    for (; !q.eof(); q.weiter()) {
        const QString guid = q.text(QStringLiteral("WEG_GUID")).trimmed();
        // Routes without a GUID are skipped because the update finds its row by weg_guid.
        if (guid.isEmpty() || schon.contains(q.zahl(QStringLiteral("ID"))))
            continue;
        schon.insert(q.zahl(QStringLiteral("ID")));
        zeilen << QStringLiteral("/* ") + kommentarText(q.text(QStringLiteral("GIPFEL")) + QStringLiteral(", ") +
                                                        q.text(QStringLiteral("WEG"))) +
                      QStringLiteral(" */");
        zeilen << QStringLiteral("update wege set grdx=") + wertOderNull(q, QStringLiteral("GRDX")) +
                      QStringLiteral(", grdxou=") + wertOderNull(q, QStringLiteral("GRDXOU")) +
                      QStringLiteral(", grdxrp=") + wertOderNull(q, QStringLiteral("GRDXRP")) +
                      QStringLiteral(", grdsp=") + wertOderNull(q, QStringLiteral("GRDSP")) +
                      QStringLiteral(" where weg_guid=") + db::sqlText(guid) + QLatin1Char(';');
    }
    q.schliessen();
    // Every line, including the last, ends with a newline; with no routes the result is empty.
    return zeilen.isEmpty() ? QString() : zeilen.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool rpStilBehalten(int grdx, int stil)
{
    // Styles that are not questionable are kept without asking.
    if (!rpStilFragwuerdig(grdx, stil))
        return true;
    return dialoge().frageJaNein(QString::fromUtf8(RpStilFrage));
}

} // namespace wk

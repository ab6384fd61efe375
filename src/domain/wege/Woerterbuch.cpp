/*
 * Keeps a dictionary of old and new spellings in one of two tables, for routes or for summits, and
 * renames routes to the route table's new spellings. Each write runs inside an Arbeitsschritt that
 * is finished only after the change has been reported through melden. spellingVorschau joins the
 * routes with the route dictionary and gives every candidate rename; a rename that would clash
 * gets a reason in hindernis. pcdSpelling takes a list of that shape and runs it as one batch
 * step. At the end the user either keeps the batch or has it taken back.
 */
#include "domain/wege/Woerterbuch.h"

#include "config/Dialoge.h"
#include "config/Fortschritt.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"

#include <QHash>
#include <QSet>

namespace wk::woerterbuch {

using wk::db::Arbeitsschritt;
using wk::db::dm1;
using wk::db::Satzart;
using wk::db::Vorgang;

namespace {

// Fixed names only; nothing from outside reaches them.
QString tabelle(bool wege) { return wege ? QStringLiteral("spell_wegnamen") : QStringLiteral("spell_gipfelnamen"); }

// Another route of the summit that bears the name as the database compares
// it (the unique key of WEGE ignores case).
int gleichnamig(int gipfelId, int wegId, const QString& name)
{
    // Callers only test for a result above 0. Leaving out the route's own id means a route whose
    // name is already the new spelling does not count against itself.
    return int(dm1().fctSQLZahl(QStringLiteral("select first 1 id from wege where gipfel_id=:G and weg=:W and id<>:ID"),
                                {{"G", gipfelId}, {"W", name}, {"ID", wegId}}));
}

QString textGleichnamig(const QString& neu)
{
    return QStringLiteral("am Gipfel gibt es schon einen Weg \"") + neu + QStringLiteral("\"");
}

} // namespace

Eintrag eintragLesen(bool wege, int id)
{
    Eintrag e;
    // A missing id gives an empty result list, and value(0) on it gives an empty map.
    const QVariantMap z =
        dm1().fctSQLZeilen(QStringLiteral("select alt, neu from ") + tabelle(wege) + QStringLiteral(" where id=:ID"), {{"ID", id}}).value(0);
    // An unknown id returns an Eintrag with id 0 and gefunden false, so callers must check
    // gefunden rather than the texts.
    if (z.isEmpty()) return e;
    e.id = id;
    e.alt = z.value(QStringLiteral("ALT")).toString();
    e.neu = z.value(QStringLiteral("NEU")).toString();
    e.gefunden = true;
    return e;
}

int eintragSpeichern(bool wege, int id, const QString& altRoh, const QString& neuRoh)
{
    const QString alt = altRoh.trimmed(), neu = neuRoh.trimmed();
    // For example, alt "  Nordweg" and neu "Nordweg " are equal once trimmed, so the call returns
    // 0 and the database is never touched.
    if (alt == neu || alt.isEmpty() || neu.isEmpty()) return 0;
    auto& dm = dm1();
    // The step opens before any write, so each return before abschliessen leaves it unfinished.
    Arbeitsschritt schritt;
    int schluessel = id;
    if (id > 0) {
        // If the row no longer exists, zero rows are updated and the call returns 0.
        if (dm.ausfuehrenAnzahl(QStringLiteral("update ") + tabelle(wege) + QStringLiteral(" set neu=:NEU, alt=:ALT where id=:ID"),
                                {{"NEU", neu}, {"ALT", alt}, {"ID", id}}) <= 0)
            return 0;
    } else {
        // The key for a new row comes from a generator named after the table, in upper case.
        schluessel = dm.fctNeueID(wege ? QStringLiteral("SPELL_WEGNAMEN") : QStringLiteral("SPELL_GIPFELNAMEN"));
        dm.ausfuehren(QStringLiteral("insert into ") + tabelle(wege) + QStringLiteral(" (id, neu, alt) values (:ID, :NEU, :ALT)"),
                      {{"ID", schluessel}, {"NEU", neu}, {"ALT", alt}});
    }
    // The original id decides the kind of report: an id above 0 was an update, and 0 was an
    // insert.
    wk::db::melden(Satzart::Katalog, schluessel, id > 0 ? Vorgang::Geaendert : Vorgang::Angelegt);
    schritt.abschliessen();
    return schluessel;
}

bool eintragLoeschen(bool wege, int id)
{
    Arbeitsschritt schritt;
    // A count other than 1 covers both an id that is already gone and more than one matching row.
    if (dm1().ausfuehrenAnzahl(QStringLiteral("delete from ") + tabelle(wege) + QStringLiteral(" where id=:ID"), {{"ID", id}}) != 1)
        return false;   // leaving the step takes back whatever went
    wk::db::melden(Satzart::Katalog, id, Vorgang::Geloescht);
    schritt.abschliessen();
    return true;
}

// With eintragId 0 every route entry is checked. Otherwise only that entry is checked, through the
// SID filter added below.
QVector<Umbenennung> spellingVorschau(int eintragId)
{
    // Exact (case-sensitive) match of the old spelling, as the list counts.
    QString sql = QStringLiteral(
        "select distinct wege.gipfel_id, wege.id, gipfel.gipfel, wege.weg, spell_wegnamen.neu from wege "
        "inner join spell_wegnamen on spell_wegnamen.alt collate iso8859_1 = wege.weg collate iso8859_1 "
        "inner join gipfel on gipfel.id=wege.gipfel_id");
    wk::db::Parameter p;
    if (eintragId > 0) {
        sql += QStringLiteral(" where spell_wegnamen.id=:SID");
        p.push_back({"SID", eintragId});
    }
    // Sorts by summit name, route name and new spelling, which is the order of the preview and of
    // the run.
    sql += QStringLiteral(" order by 3, 4, 5");
    QVector<Umbenennung> r;
    // This index lets a later row for the same route mark the earlier row as well.
    QHash<int, int> wegZeile;            // route -> its first row
    QHash<QString, int> vergeben;        // summit + upper-cased new name -> route renamed to it
    for (const QVariantMap& z : dm1().fctSQLZeilen(sql, p)) {
        Umbenennung u;
        u.gipfelId = z.value(QStringLiteral("GIPFEL_ID")).toInt();
        u.wegId = z.value(QStringLiteral("ID")).toInt();
        u.gipfel = z.value(QStringLiteral("GIPFEL")).toString();
        u.alt = z.value(QStringLiteral("WEG")).toString();
        u.neu = z.value(QStringLiteral("NEU")).toString().trimmed();
        // An entry that would leave the name empty, or unchanged, is not a rename and is dropped
        // silently.
        if (u.neu.isEmpty() || u.neu == u.alt) continue;
        // For example, if "Nordweg"→"Nordkante" and "Nordweg"→"Nordriss" both match one route,
        // both rows are kept with the same reason and neither is run.
        if (wegZeile.contains(u.wegId)) {
            // Two entries for one spelling: neither is guessed.
            const QString grund = QStringLiteral("das Wörterbuch nennt mehrere neue Schreibweisen");
            r[wegZeile.value(u.wegId)].hindernis = grund;
            u.hindernis = grund;
            r << u;
            continue;
        }
        wegZeile.insert(u.wegId, int(r.size()));
        // For example, summit 12 and new name "Nordkante" give the key "12|NORDKANTE". Because the
        // key is in upper case, two routes turning into "Nordkante" and "NORDKANTE" clash here,
        // just as they would under the table's case-insensitive unique key.
        const QString schluessel = QString::number(u.gipfelId) + QLatin1Char('|') + u.neu.toUpper();
        // A clash is checked first against the database and then against renames already planned
        // in this list. The first route in sort order keeps the name.
        if (gleichnamig(u.gipfelId, u.wegId, u.neu) > 0 || vergeben.contains(schluessel))
            u.hindernis = textGleichnamig(u.neu);
        else
            vergeben.insert(schluessel, u.wegId);
        r << u;
    }
    return r;
}

// Renames route by route, writes one message line for each entry and counts the results in the
// returned Ergebnis. behalten is true only when the user answers Yes at the end.
Ergebnis pcdSpelling(const QVector<Umbenennung>& liste)
{
    auto& dm = dm1();
    auto& m = wk::meldungsbereich();
    auto& f = wk::fortschritt();
    m.formulareVerbergen();
    m.zeigen();
    m.leeren();
    m.zeile(QString::number(liste.size()) + QStringLiteral(" Einträge zu bearbeiten"));
    m.zeile(QString());
    Ergebnis e;
    // Pending work is committed before the batch step opens, so the step covers only this run's
    // updates.
    dm.commitRetaining();
    Arbeitsschritt schritt(Arbeitsschritt::Art::Stapel);
    schritt.benennen(QStringLiteral("Spelling"));
    f.zeigenBalken(QStringLiteral("Spelling"));
    f.setzeMaximum(int(liste.size()));
    int i = 0;
    for (const Umbenennung& u : liste) {
        f.setzePosition(++i);
        QString grund = u.hindernis;
        // Checked again: an earlier rename of this run may have taken the name.
        if (grund.isEmpty() && gleichnamig(u.gipfelId, u.wegId, u.neu) > 0) grund = textGleichnamig(u.neu);
        if (!grund.isEmpty()) {
            m.zeile(u.info() + QStringLiteral(" nicht geändert (") + grund + QStringLiteral(")."));
            ++e.gelassen;
            continue;
        }
        qint64 n = 0;
        try {
            // The condition weg=:ALT makes the update do nothing if the route was renamed after
            // the preview was built. That case ends up as "nicht geändert" with no reason.
            n = dm.ausfuehrenAnzahl(QStringLiteral("update wege set weg=:NEU where id=:WID and weg=:ALT"),
                                    {{"NEU", u.neu}, {"WID", u.wegId}, {"ALT", u.alt}});
        } catch (const wk::db::DbFehler& x) {
            m.zeile(u.info() + QStringLiteral(" nicht geändert (") + x.meldung() + QStringLiteral(")."));
            ++e.gelassen;
            continue;
        }
        if (n == 1) {
            m.zeile(u.info() + QStringLiteral(" geändert."));
            wk::db::melden(Satzart::Weg, u.wegId, Vorgang::Geaendert, u.gipfelId);
            ++e.geaendert;
        } else {
            m.zeile(u.info() + QStringLiteral(" nicht geändert."));
            ++e.gelassen;
        }
    }
    f.schliessen();
    auto& dlg = wk::dialoge();
    // When nothing was renamed there is nothing to keep or take back, so the step is closed and
    // behalten stays false.
    if (e.geaendert == 0) {
        schritt.abschliessen();
        dlg.info(QStringLiteral("Es wurden keine Wege geändert."));
        return e;
    }
    const QString text = e.geaendert == 1 ? QStringLiteral("Ein Weg geändert.") : QString::number(e.geaendert) + QStringLiteral(" Wege geändert");
    // On No every rename of the run is undone and geaendert is reset to 0, while gelassen keeps
    // its count.
    if (!dlg.frageJaNein(text + QStringLiteral("\rJetzt speichern?"))) {
        schritt.zuruecknehmen();
        m.zeile(QString());
        m.zeile(QStringLiteral("Alle Änderungen zurückgenommen."));
        e.geaendert = 0;
        return e;
    }
    schritt.abschliessen();
    e.behalten = true;
    return e;
}

} // namespace wk::woerterbuch

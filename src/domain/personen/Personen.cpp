/*
 * Keeps the persons of the log: finds or creates a person, deletes one or all unattached ones,
 * merges two, counts ascents and builds name lists for choosers. Each writing function runs its
 * SQL inside a wk::db::Arbeitsschritt, reports what changed through wk::db::melden, and only then
 * calls abschliessen. Deleting and merging first call commitRetaining and refuse a person that a
 * nutzer row points at. Name lists come either from the views personen_az and personen_n or, for
 * rope partners, from the seilschaft rows the person shares with Sitzung::personId.
 */
#include "domain/personen/Personen.h"

#include "config/Dialoge.h"
#include "config/Fortschritt.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"

#include <algorithm>

namespace wk::personen {

using wk::db::dm1;
using wk::db::Satzart;
using wk::db::Sitzung;
using wk::db::Vorgang;

namespace {
// Empty text becomes a null QVariant, so the column gets NULL instead of an empty string; the
// lookup's coalesce treats both alike.
QVariant oderNull(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }
wk::db::Parameter id(int personId) { return {{QStringLiteral("ID"), personId}}; }
} // namespace

// The result is the lowest matching ID, and fctPersonNeu treats any nonzero result as a match; the
// parts are trimmed before they are compared.
int fctVorhandenePerson(const QString& vorname, const QString& name, const QString& spitzname)
{
    const QString n = name.trimmed(), v = vorname.trimmed(), s = spitzname.trimmed();
    // Compared as typed apart from case; an empty part stands for a missing one.
    const QString sql = QStringLiteral(
        "SELECT FIRST 1 ID FROM PERSONEN WHERE coalesce(name, '') = :N and coalesce(vorname, '') = :V "
        "and coalesce(spitzname, '') = :S ORDER BY ID");
    return int(dm1().fctSQLZahl(sql, {{QStringLiteral("N"), n}, {QStringLiteral("V"), v}, {QStringLiteral("S"), s}}));
}

int fctPersonNeu(const QString& vorname, const QString& name, const QString& spitzname)
{
    const QString n = name.trimmed(), v = vorname.trimmed(), s = spitzname.trimmed();
    // With all three parts blank, the function returns 0 and writes nothing.
    if (n.isEmpty() && v.isEmpty() && s.isEmpty()) return 0;
    // Each part is checked before anything is written; the first one with characters outside
    // Latin-1 aborts with TextFehler.
    for (const QString& t : {n, v, s}) {
        const QString fremd = wk::db::nichtLatin1(t);
        if (!fremd.isEmpty()) throw wk::db::TextFehler(fremd);
    }
    // An existing person comes back negated: a match with ID 42 returns -42, so the caller can
    // tell a found person from a new one by the sign.
    if (const int da = fctVorhandenePerson(v, n, s)) return -da;
    auto& dm = dm1();
    wk::db::Arbeitsschritt schritt;
    // A key of zero or less throws DbFehler before the insert, and abschliessen is never reached.
    const int id = dm.fctNeueID(QStringLiteral("PERSONEN"));
    if (id <= 0) throw wk::db::DbFehler(QStringLiteral("Es konnte kein Schlüssel für die neue Person vergeben werden."));
    dm.ausfuehren(QStringLiteral("insert into personen (id, name, vorname, spitzname, x) values (:ID, :N, :V, :S, 'F')"),
                  {{QStringLiteral("ID"), id}, {QStringLiteral("N"), oderNull(n)}, {QStringLiteral("V"), oderNull(v)},
                   {QStringLiteral("S"), oderNull(s)}});
    // Listeners hear of the new person before the step is finished.
    wk::db::melden(Satzart::Person, id, Vorgang::Angelegt);
    schritt.abschliessen();
    return id;
}

// True as soon as any nutzer row refers to the person.
bool fctIstNutzer(int personId)
{
    return dm1().fctSQLZahl(QStringLiteral("select first 1 id from nutzer where person=:ID"), id(personId)) > 0;
}

// The lines are separated by \r. With 3 ascents, the middle line reads "Es gibt 3 gespeicherte
// Begehungen zu dieser Person."
QString textLoeschFrage(const QString& vorname, const QString& name, int begehungen)
{
    return QStringLiteral("Soll ") + vorname + QLatin1Char(' ') + name + QStringLiteral(" gelöscht werden?\r") +
           QStringLiteral("Es gibt ") + QString::number(begehungen) + QStringLiteral(" gespeicherte Begehungen zu dieser Person.\r") +
           QStringLiteral("Damit gehen alle zu dieser Person gespeicherten Daten verloren!\r\rPerson löschen?");
}

// Zero or a negative count gives the no-data text; 5 gives "Es wurden 5 Daten gelöscht."
QString textGeloescht(int anzahl)
{
    if (anzahl <= 0) return QStringLiteral("Es wurden keine Daten gelöscht.");
    if (anzahl == 1) return QStringLiteral("Es wurden ein Datensatz gelöscht.");
    return QStringLiteral("Es wurden ") + QString::number(anzahl) + QStringLiteral(" Daten gelöscht.");
}

// Returns true only when the row was deleted. A key of zero or less, a user's person, a missing
// row or a No answer all give false.
bool fctPersonLoeschen(int personId)
{
    auto& dm = dm1();
    if (personId <= 0) return false;
    dm.commitRetaining();
    if (fctIstNutzer(personId)) {
        wk::dialoge().warnung(TextNutzerNichtLoeschen);
        return false;
    }
    const auto zeilen = dm.fctSQLZeilen(QStringLiteral("select vorname, name, spitzname from personen where id=:ID"), id(personId));
    if (zeilen.isEmpty()) return false;
    QString vorname = zeilen.first().value(QStringLiteral("VORNAME")).toString().trimmed();
    const QString name = zeilen.first().value(QStringLiteral("NAME")).toString().trimmed();
    // A person known by the nickname alone is named by it.
    if (vorname.isEmpty() && name.isEmpty()) vorname = zeilen.first().value(QStringLiteral("SPITZNAME")).toString().trimmed();
    // The count of rope-team rows goes only into the question text.
    const int n = int(dm.fctSQLZahl(QStringLiteral("SELECT COUNT(id) AS nbeg FROM seilschaft WHERE person_id=:ID"), id(personId)));
    wk::dialoge().signalton();
    if (!wk::dialoge().frageJaNein(textLoeschFrage(vorname, name, n))) return false;
    wk::db::Arbeitsschritt schritt;
    dm.ausfuehren(QStringLiteral("DELETE FROM PERSONEN WHERE ID=:ID"), id(personId));
    wk::db::melden(Satzart::Person, personId, Vorgang::Geloescht);
    schritt.abschliessen();
    return true;
}

int fctNichtZugeordnetePersonenLoeschen()
{
    // A No answer gives -1, so the caller can tell a refusal from 0 deleted rows.
    if (!wk::dialoge().frageJaNein(TextNichtZugeordneteFrage)) return -1;
    auto& dm = dm1();
    int n = 0;
    {
        wk::db::Arbeitsschritt schritt(wk::db::Arbeitsschritt::Art::Stapel);
        // NOT EXISTS stays right when a rope-team row has no person; users keep
        // their person (it carries their tags, bookmarks and settings).
        n = int(dm.ausfuehrenAnzahl(QStringLiteral(
            "delete from personen p where not exists (select 1 from seilschaft s where s.person_id = p.id) "
            "and not exists (select 1 from nutzer u where u.person = p.id)")));
        // A delete of many rows is reported once, with ID 0, and only if something was deleted.
        if (n > 0) wk::db::melden(Satzart::Person, 0, Vorgang::Geloescht);
        schritt.abschliessen();
    }
    // The message is shown even when nothing was deleted.
    wk::dialoge().info(textGeloescht(n));
    return n;
}

bool fctPersonenZusammenfuehren(int quelleId, int zielId)
{
    // Rejects equal keys and any key of 1 or less. Only the source is checked against the users,
    // so a user's person can still be the target.
    if (quelleId == zielId || quelleId <= 1 || zielId <= 1) return false;
    auto& dm = dm1();
    dm.commitRetaining();
    if (fctIstNutzer(quelleId)) {
        wk::dialoge().warnung(TextNutzerNichtZusammenfuehren);
        return false;
    }
    // When the target is the current user, his whole log changes: every view reads afresh.
    const bool eigenesLog = zielId == Sitzung::personId;
    wk::db::Arbeitsschritt schritt(eigenesLog ? wk::db::Arbeitsschritt::Art::Stapel : wk::db::Arbeitsschritt::Art::Einzeln);
    schritt.benennen(QStringLiteral("Personen zusammenführen"));
    const wk::db::Parameter qz{{QStringLiteral("Q"), quelleId}, {QStringLiteral("Z"), zielId}};
    // Both in one rope team: the target's row stays, so nobody is in it twice.
    dm.ausfuehren(QStringLiteral("delete from seilschaft s where s.person_id=:Q and exists "
                                 "(select 1 from seilschaft t where t.begehung_id=s.begehung_id and t.person_id=:Z)"),
                  qz);
    // This update must run after the duplicate delete above; otherwise a shared rope team would
    // hold the target twice. Afterwards, every remaining row of the source belongs to the target.
    dm.ausfuehren(QStringLiteral("update seilschaft set person_id=:Z where person_id=:Q"), qz);
    // The source row goes only after its rope-team rows have moved to the target.
    dm.ausfuehren(QStringLiteral("delete from personen where id=:Q"), {{QStringLiteral("Q"), quelleId}});
    {
        wk::FortschrittSchliesser zu;
        wk::fortschritt().zeigenBeschaeftigt(QStringLiteral("Personen werden zusammengeführt"));
        // Both procedures run for the target alone, while the busy notice is shown.
        dm.ausfuehren(QStringLiteral("EXECUTE PROCEDURE RECOUNT_GIPFELBEST_PERSON(:Z)"), {{QStringLiteral("Z"), zielId}});
        dm.ausfuehren(QStringLiteral("EXECUTE PROCEDURE GEN_BEGNR(:Z)"), {{QStringLiteral("Z"), zielId}});
    }
    wk::db::melden(Satzart::Person, quelleId, Vorgang::Geloescht);
    wk::db::melden(Satzart::Person, zielId, Vorgang::Geaendert);
    // An extra report with ID 0 covers the rope teams when the current user's own log changed.
    if (eigenesLog) wk::db::melden(Satzart::Seilschaft, 0, Vorgang::Geaendert);
    schritt.abschliessen();
    return true;
}

int fctBegehungenAnzahl(int personId, bool nurGemeinsame)
{
    // This branch counts only rows with versuch 'F' in ascents the current user shares, limited by
    // the gipfel and wege type bounds. The other branch counts every such row of the person whose
    // route has typ 0.
    if (nurGemeinsame)
        return int(dm1().fctSQLZahl(
            QStringLiteral("select count(s.id) from seilschaft s join begehungen b on b.id=s.begehung_id "
                           "join wege w on w.id=b.weg_id join gipfel g on g.id=w.gipfel_id "
                           "where s.person_id=:P and s.versuch='F' and g.typ<100 and w.typ<30 and exists "
                           "(select 1 from seilschaft ich where ich.begehung_id=s.begehung_id and ich.person_id=:ICH)"),
            {{QStringLiteral("P"), personId}, {QStringLiteral("ICH"), Sitzung::personId}}));
    return int(dm1().fctSQLZahl(QStringLiteral("select count(s.id) from seilschaft s join begehungen b on b.id=s.begehung_id "
                                               "join wege w on w.id=b.weg_id where s.person_id=:P and s.versuch='F' and w.typ=0"),
                                {{QStringLiteral("P"), personId}}));
}

QList<Namenseintrag> fctNamensliste(bool nurSeilpartner, bool alphabetisch)
{
    QList<Namenseintrag> liste;
    auto& dm = dm1();
    if (!nurSeilpartner) {
        // The alphabetical view has no count, so every entry gets 0.
        const QString sql = alphabetisch ? QStringLiteral("select id, namen, 0 as nbegab from personen_az order by namen")
                                         : QStringLiteral("select id, namen, nbegab from personen_n order by nbegab desc, namen");
        for (const QVariantMap& z : dm.fctSQLZeilen(sql)) {
            const QString name = z.value(QStringLiteral("NAMEN")).toString().trimmed();
            // Rows whose name is blank after trimming are skipped.
            if (!name.isEmpty())
                liste.append({z.value(QStringLiteral("ID")).toInt(), name, z.value(QStringLiteral("NBEGAB")).toInt()});
        }
        return liste;
    }
    const auto zeilen = dm.fctSQLZeilen(
        QStringLiteral("select p.id, p.name, p.vorname, p.spitzname, count(s.id) as n from seilschaft s "
                       "join personen p on p.id=s.person_id where exists "
                       "(select 1 from seilschaft ich where ich.begehung_id=s.begehung_id and ich.person_id=:ICH) "
                       "group by p.id, p.name, p.vorname, p.spitzname"),
        {{QStringLiteral("ICH"), Sitzung::personId}});
    for (const QVariantMap& z : zeilen) {
        const QString n = z.value(QStringLiteral("NAME")).toString().trimmed();
        const QString v = z.value(QStringLiteral("VORNAME")).toString().trimmed();
        const QString s = z.value(QStringLiteral("SPITZNAME")).toString().trimmed();
        QString voll;
        // For Anna Meier with nickname Ali, the alphabetical list shows "Ali (Meier, Anna)" and
        // the other order shows "Ali (Anna Meier)". Without a surname, only the nickname "Ali" is
        // shown.
        if (!n.isEmpty() && !v.isEmpty())
            voll = alphabetisch ? n + QStringLiteral(", ") + v : v + QLatin1Char(' ') + n;
        else
            voll = n + v;
        QString name;
        if (!s.isEmpty() && n.isEmpty())
            name = s;
        else if (s.isEmpty())
            name = voll;
        else
            name = s + QStringLiteral(" (") + voll + QLatin1Char(')');
        name = name.trimmed();
        if (name.isEmpty()) continue;
        liste.append({z.value(QStringLiteral("ID")).toInt(), name, z.value(QStringLiteral("N")).toInt()});
    }
    // The alphabetical order ignores the counts. Otherwise higher counts come first, and equal
    // counts are sorted by name.
    std::stable_sort(liste.begin(), liste.end(), [alphabetisch](const Namenseintrag& a, const Namenseintrag& b) {
        if (alphabetisch) return QString::localeAwareCompare(a.name, b.name) < 0;
        if (a.anzahl != b.anzahl) return a.anzahl > b.anzahl;
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    return liste;
}

// Returns the index of the first hit, or -1 for empty text or no hit. In alphabetical mode the
// text must start the name, so "mei" finds "Meier, Anna". Otherwise any part of the name matches,
// so "mei" also finds "Anna Meier".
int fctNamenSuchen(const QList<Namenseintrag>& liste, const QString& text, bool alphabetisch)
{
    if (text.isEmpty()) return -1;
    for (int i = 0; i < liste.size(); ++i) {
        const QString& n = liste.at(i).name;
        if (alphabetisch ? n.startsWith(text, Qt::CaseInsensitive) : n.contains(text, Qt::CaseInsensitive)) return i;
    }
    return -1;
}

} // namespace wk::personen

/*
 * Maps old partner names or old users to persons of the logbook. laden fills the in-memory entry
 * list from the unmapped staging rows, and vorschlagen looks for a matching person. zuordnen or
 * anlegen then records the choice in the staging table and drops the entry from the list. The mode
 * given at construction picks the staging table for each step. Entries are addressed by their
 * index in eintraege_, so an index taken before a removal points to another entry afterwards.
 */
#include "import/wk5/Zuordnung.h"

#include "db/Aenderungen.h"
#include "db/DM1.h"

namespace wk::import::wk5 {

using wk::db::dm1;

QString nutzerText(const QString& vorname, const QString& name, const QString& spitzname)
{
    // Blank parts leave no stray spaces: vorname "", name "Berg" and spitzname "Bergi" give "Berg
    // (Bergi)".
    QString t = (vorname.trimmed() + QLatin1Char(' ') + name.trimmed()).trimmed();
    if (!spitzname.trimmed().isEmpty()) t += QStringLiteral(" (") + spitzname.trimmed() + u')';
    return t.trimmed();
}

NameVorname amErstenLeerzeichen(const QString& text)
{
    const QString t = text.trimmed();
    const int blank = t.indexOf(u' ');
    // Without a blank the whole text is the name; "Anna Maria Berg" gives vorname "Anna" and name
    // "Maria Berg".
    if (blank < 0) return {QString(), t};
    return {t.left(blank).trimmed(), t.mid(blank + 1).trimmed()};
}

int Zuordnung::laden()
{
    eintraege_.clear();
    if (modus_ == Modus::Namen) {
        // Distinct names only: several staging rows with the same name form one entry, and
        // zuordnen updates them together.
        for (const auto& z : dm1().fctSQLZeilen(QStringLiteral(
                 "select distinct name from import_wk5_namensliste where wk6_id is null and trim(coalesce(name, '')) <> '' order by name")))
            eintraege_.push_back({z.value(QStringLiteral("NAME")).toString(), 0});
    } else {
        for (const auto& z : dm1().fctSQLZeilen(QStringLiteral(
                 "select usernr, vorname, name, spitzname from import_wk5_nutzer where wk6_id is null order by usernr")))
            eintraege_.push_back({nutzerText(z.value(QStringLiteral("VORNAME")).toString(), z.value(QStringLiteral("NAME")).toString(),
                                             z.value(QStringLiteral("SPITZNAME")).toString()),
                                  z.value(QStringLiteral("USERNR")).toInt()});
    }
    return eintraege_.size();
}

QVector<Zuordnung::Person> Zuordnung::personen() const
{
    QVector<Person> p;
    for (const auto& z : dm1().fctSQLZeilen(QStringLiteral("select id, namen from personen_az order by namen")))
        p.push_back({z.value(QStringLiteral("ID")).toInt(), z.value(QStringLiteral("NAMEN")).toString()});
    return p;
}

namespace {

int suchen(const QString& muster)
{
    // A blank pattern or "%%" would match every person, so both give 0 without a query; otherwise
    // the lowest id whose NAMEN matches wins.
    if (muster.trimmed().isEmpty() || muster == QLatin1String("%%")) return 0;
    return dm1().fctSQLErsterWert(QStringLiteral("select first 1 id from personen_az where namen like :M order by id"),
                                  {{QStringLiteral("M"), muster}})
        .toInt();
}

// LIKE without the entry's own wildcards acting as such.
QString ohneJoker(QString t)
{
    // Each wildcard character becomes a blank, so "A_B" matches only names containing "A B".
    t.replace(u'%', u' ');
    t.replace(u'_', u' ');
    return t;
}

} // namespace

Zuordnung::Vorschlag Zuordnung::vorschlagen(const QString& eintrag, bool automatisch) const
{
    Vorschlag v;
    const QString e = eintrag.trimmed();
    if (e.isEmpty()) return v;
    // First try: the whole entry anywhere in NAMEN. Without automatisch this is the only try, and
    // the edits stay empty.
    v.person = suchen(QStringLiteral("%") + ohneJoker(e) + QStringLiteral("%"));
    if (v.person > 0 || !automatisch) return v;
    // Searches name, then first name, each anywhere, e.g. "%Berg%Anna%"; the nickname is tried
    // only when both are empty.
    auto mitNamen = [&] {
        if (!v.name.isEmpty() || !v.vorname.isEmpty())
            return suchen(QStringLiteral("%") + ohneJoker(v.name) + QStringLiteral("%") + ohneJoker(v.vorname) + QStringLiteral("%"));
        if (!v.spitzname.isEmpty()) return suchen(QStringLiteral("%") + ohneJoker(v.spitzname) + QStringLiteral("%"));
        return 0;
    };
    // A one-word entry counts as a nickname; otherwise "Anna Berg (Bergi)" gives vorname "Anna"
    // and name "Berg (Bergi)".
    if (!e.contains(u' ')) v.spitzname = e;
    else {
        const NameVorname t = amErstenLeerzeichen(e);
        v.vorname = t.vorname;
        v.name = t.name;
    }
    if ((v.person = mitNamen()) > 0) return v;
    // Continuing that example: the bracketed part moves into the nickname, leaving name "Berg" and
    // spitzname "Bergi", and the search repeats.
    if (v.name.contains(u'(') && v.name.contains(u')')) {
        const int auf = v.name.indexOf(u'(');
        v.spitzname = v.name.mid(auf + 1).remove(u')').trimmed();
        v.name = v.name.left(auf).trimmed();
        if ((v.person = mitNamen()) > 0) return v;
    }
    // "Berg, Anna" splits into name "Berg" and vorname "Anna", replacing the blank split's "Berg,"
    // and "Anna"; these edits are returned even when no person is found.
    if (e.contains(QLatin1String(", "))) {
        const int k = e.indexOf(QLatin1String(", "));
        v.vorname = e.mid(k + 2).trimmed();
        v.name = e.left(k).trimmed();
        v.spitzname.clear();
        v.person = mitNamen();
    }
    return v;
}

void Zuordnung::zuordnen(int i, int person)
{
    if (i < 0 || i >= eintraege_.size()) return;
    // Copied, because the entry is removed only after the unit of work is finished; a failing
    // statement leaves it in the list.
    const Eintrag e = eintraege_[i];
    auto& dm = dm1();
    wk::db::Arbeitsschritt schritt(dm);
    if (modus_ == Modus::Namen) {
        // Names mode records even person 0, which marks every row of that name as handled; only a
        // real person also gets the name, at most 120 characters, in WK_NAMENSLISTE.
        dm.ausfuehren(QStringLiteral("UPDATE IMPORT_WK5_NAMENSLISTE SET WK6_ID=:P WHERE NAME=:N"),
                      {{QStringLiteral("P"), person}, {QStringLiteral("N"), e.text}});
        if (person > 0)
            dm.ausfuehren(QStringLiteral("UPDATE PERSONEN SET WK_NAMENSLISTE=:N WHERE ID=:P"),
                          {{QStringLiteral("P"), person}, {QStringLiteral("N"), e.text.left(120)}});
    } else if (person > 0) {
        dm.ausfuehren(QStringLiteral("UPDATE IMPORT_WK5_NUTZER SET WK6_ID=:P WHERE USERNR=:U"),
                      {{QStringLiteral("P"), person}, {QStringLiteral("U"), e.nutzerNr}});
    }
    // Only a real person is reported as changed; in users mode person 0 writes nothing, though the
    // entry still leaves the list.
    if (person > 0) wk::db::melden(wk::db::Satzart::Person, person, wk::db::Vorgang::Geaendert);
    schritt.abschliessen();
    eintraege_.remove(i);
}

int Zuordnung::personMitNamen(const QString& vorname, const QString& name, const QString& spitzname)
{
    QString sql = QStringLiteral("SELECT first 1 ID FROM PERSONEN WHERE ");
    wk::db::Parameter p;
    // Each blank value becomes IS NULL and each other value a parameter named after its column.
    // For example, vorname "Anna" alone gives "NAME IS NULL AND VORNAME=:VORNAME AND SPITZNAME IS
    // NULL".
    auto teil = [&](const QString& spalte, const QString& wert, bool erstes) {
        if (!erstes) sql += QStringLiteral(" AND ");
        if (wert.trimmed().isEmpty()) sql += spalte + QStringLiteral(" IS NULL");
        else {
            sql += spalte + QStringLiteral("=:") + spalte;
            p.push_back({spalte, wert.trimmed()});
        }
    };
    teil(QStringLiteral("NAME"), name, true);
    teil(QStringLiteral("VORNAME"), vorname, false);
    teil(QStringLiteral("SPITZNAME"), spitzname, false);
    // The lowest matching id is returned, so duplicates resolve the same way each time.
    return dm1().fctSQLErsterWert(sql + QStringLiteral(" ORDER BY ID"), p).toInt();
}

Zuordnung::Anlegen Zuordnung::anlegen(int i, const QString& vorname, const QString& name, const QString& spitzname, int* id,
                                      QString* fehler)
{
    if (i < 0 || i >= eintraege_.size()) return Anlegen::Leer;
    const QString v = vorname.trimmed(), n = name.trimmed(), s = spitzname.trimmed();
    if (v.isEmpty() && n.isEmpty() && s.isEmpty()) return Anlegen::Leer;
    // A person with the same three names is returned as Vorhanden without recording a mapping; the
    // entry stays in the list.
    if (const int vorhanden = personMitNamen(v, n, s); vorhanden > 0) {
        if (id) *id = vorhanden;
        return Anlegen::Vorhanden;
    }
    auto& dm = dm1();
    const Eintrag e = eintraege_[i];
    try {
        wk::db::Arbeitsschritt schritt(dm);
        // The new id, the person and the mapping are written in one unit of work, which is
        // finished only after all of them succeed.
        const int neu = dm.fctNeueID(QStringLiteral("PERSONEN"));
        auto oderNull = [](const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); };
        // X is always 'F'; WK_NAMENSLISTE gets the entry text only in names mode, cut to 120
        // characters.
        dm.ausfuehren(QStringLiteral("INSERT INTO PERSONEN (ID, NAME, SPITZNAME, VORNAME, X, WK_NAMENSLISTE) "
                                     "VALUES (:ID, :NAME, :SPITZNAME, :VORNAME, 'F', :WK)"),
                      {{QStringLiteral("ID"), neu}, {QStringLiteral("NAME"), oderNull(n)}, {QStringLiteral("SPITZNAME"), oderNull(s)},
                       {QStringLiteral("VORNAME"), oderNull(v)},
                       {QStringLiteral("WK"), modus_ == Modus::Namen ? oderNull(e.text.left(120)) : QVariant()}});
        if (modus_ == Modus::Namen)
            dm.ausfuehren(QStringLiteral("UPDATE IMPORT_WK5_NAMENSLISTE SET WK6_ID=:P WHERE NAME=:N"),
                          {{QStringLiteral("P"), neu}, {QStringLiteral("N"), e.text}});
        else
            dm.ausfuehren(QStringLiteral("UPDATE IMPORT_WK5_NUTZER SET WK6_ID=:P WHERE USERNR=:U"),
                          {{QStringLiteral("P"), neu}, {QStringLiteral("U"), e.nutzerNr}});
        wk::db::melden(wk::db::Satzart::Person, neu, wk::db::Vorgang::Angelegt);
        schritt.abschliessen();
        if (id) *id = neu;
    } catch (const wk::db::DbFehler& f) {
        // On a database error the message goes to *fehler, the entry stays in the list and Fehler
        // is returned.
        if (fehler) *fehler = f.meldung();
        return Anlegen::Fehler;
    }
    eintraege_.remove(i);
    return Anlegen::Angelegt;
}

void Zuordnung::allesZuruecksetzen()
{
    // Only the names list is reset, whatever the mode; laden then reloads the list of the current
    // mode.
    dm1().ausfuehren(QStringLiteral("UPDATE IMPORT_WK5_NAMENSLISTE SET WK6_ID = NULL"));
    dm1().commitRetaining();
    laden();
}

} // namespace wk::import::wk5

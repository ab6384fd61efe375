#include "domain/personen/Personen.h"

#include "db/Aenderungen.h"
#include "db/DM1.h"

namespace wk::personen {

using wk::db::dm1;

namespace {
QVariant oderNull(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }
} // namespace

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
    if (n.isEmpty() && v.isEmpty() && s.isEmpty()) return 0;
    for (const QString& t : {n, v, s}) {
        const QString fremd = wk::db::nichtLatin1(t);
        if (!fremd.isEmpty()) throw wk::db::TextFehler(fremd);
    }
    if (const int da = fctVorhandenePerson(v, n, s)) return -da;
    auto& dm = dm1();
    wk::db::Arbeitsschritt schritt;
    const int id = dm.fctNeueID(QStringLiteral("PERSONEN"));
    if (id <= 0) throw wk::db::DbFehler(QStringLiteral("Es konnte kein Schlüssel für die neue Person vergeben werden."));
    dm.ausfuehren(QStringLiteral("insert into personen (id, name, vorname, spitzname, x) values (:ID, :N, :V, :S, 'F')"),
                  {{QStringLiteral("ID"), id}, {QStringLiteral("N"), oderNull(n)}, {QStringLiteral("V"), oderNull(v)},
                   {QStringLiteral("S"), oderNull(s)}});
    wk::db::melden(wk::db::Satzart::Person, id, wk::db::Vorgang::Angelegt);
    schritt.abschliessen();
    return id;
}

} // namespace wk::personen

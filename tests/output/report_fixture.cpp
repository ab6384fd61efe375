/*
 * Builds the shared report fixture on top of the DmTest database. SetUp adds persons and a route
 * in a new Czech area, then logs five ascents and one day note. begehung writes one ascent with
 * its rope-team rows and returns the new ascent id. zeilen flattens report rows to text so tests
 * can compare whole lines. herkules1, herkules2 and moench are looked up by summit id and route
 * name, so those routes must already exist in the base data when SetUp runs.
 */
#include "report_fixture.h"

#include "db/DM1.h"

namespace wk::test {

using wk::db::dm1;

void ReportTest::SetUp()
{
    DmTest::SetUp();
    ich = k.ich();
    anna = k.person(QStringLiteral("Berg"), QStringLiteral("Anna"));
    // Gemse gets a fresh id from fctNeueID and is inserted by raw SQL with only a nickname,
    // bypassing the Katalog helpers used for Anna.
    gemse = dm1().fctNeueID(QStringLiteral("PERSONEN"));
    k.sql(QStringLiteral("insert into personen (id, spitzname, x) values (:ID, 'Gemse', 'F')"), {{"ID", gemse}});
    herkules1 = int(k.zahl(QStringLiteral("select id from wege where gipfel_id=1 and weg='Beispielweg 1'")));
    herkules2 = int(k.zahl(QStringLiteral("select id from wege where gipfel_id=1 and weg='Beispielweg 2'")));
    moench = int(k.zahl(QStringLiteral("select id from wege where gipfel_id=4 and weg='Beispielweg 1'")));
    const int elbtal = k.region(QStringLiteral("Elbtal"), QStringLiteral("ET"), k.land(QStringLiteral("CZ")));
    const int wiesent = k.gebiet(elbtal, QStringLiteral("Wiesent"), 3);   // UIAA
    kante = k.weg(k.gipfel(wiesent, QStringLiteral("Turm")), QStringLiteral("Kante"), 8);
    // The route is created with grade value 8, then its grdo column is overwritten with "7-" so
    // the original-scale grade differs from the one the helper wrote.
    k.sql(QStringLiteral("update wege set grdo='7-' where id=:ID"), {{"ID", kante}});

    // Each team tuple is (person, art, stil, versuch); a default QVariant for stil is bound as-is,
    // so that row stores NULL in seilschaft.stil.
    begehung(herkules1, QDate(2023, 5, 5), false, {{ich, 1, 1, false}, {anna, 10, QVariant(), false}}, 3, QStringLiteral("schön"));
    begehung(herkules2, QDate(2023, 5, 5), false, {{anna, 1, 3, false}, {ich, 10, 1, false}});
    begehung(herkules1, QDate(2023, 6, 1), true, {{ich, 1, QVariant(), false}});
    begehung(kante, QDate(2023, 7, 10), false, {{ich, 1, QVariant(), true}});
    begehung(moench, QDate(2023, 12, 31), true, {{ich, 2, QVariant(), false}});
    k.sql(QStringLiteral("insert into tagesnotiz (nutzer, datum, titel, drucken) values (:N, '2023-05-05', 'Sonnig', 'T')"),
          {{"N", k.ichNutzer()}});
}

int ReportTest::begehung(int weg, const QVariant& datum, bool du, const QList<std::tuple<int, int, QVariant, bool>>& team, int gez,
                         const QString& notiz)
{
    // A gez of 0 or less and an empty note are bound as null QVariants, and the du and versuch
    // flags become 'T' or 'F'; the GUID comes fresh from fctNeueGUID on each call.
    const int id = dm1().fctNeueID(QStringLiteral("BEGEHUNGEN"));
    k.sql(QStringLiteral("insert into begehungen (id, beg_guid, weg_id, datum, du, gez, notiz, x) values (:ID, :G, :W, :D, :U, :Z, :N, 'F')"),
          {{"ID", id}, {"G", wk::db::TDM1::fctNeueGUID()}, {"W", weg}, {"D", datum}, {"U", du ? "T" : "F"},
           {"Z", gez > 0 ? QVariant(gez) : QVariant()}, {"N", notiz.isEmpty() ? QVariant() : QVariant(notiz)}});
    for (const auto& [person, art, stil, versuch] : team)
        k.sql(QStringLiteral("insert into seilschaft (begehung_id, person_id, art, stil, versuch) values (:B, :P, :A, :S, :V)"),
              {{"B", id}, {"P", person}, {"A", art}, {"S", stil}, {"V", versuch ? "T" : "F"}});
    return id;
}

QStringList ReportTest::zeilen(const wk::output::Zeilen& z, const QStringList& felder) const
{
    QStringList l;
    for (const QVariantMap& m : z) {
        QStringList teile;
        for (const QString& f : felder) {
            // Field names are upper-cased for the lookup, so callers may pass them in any case; a
            // null value prints as "<null>" and carriage returns are escaped, e.g. {WEG: "Kante",
            // DATUM: null} with felder {"weg","datum"} gives "weg=Kante | datum=<null>".
            const QVariant v = m.value(f.toUpper());
            teile << f + QLatin1Char('=') + (v.isNull() ? QStringLiteral("<null>") : v.toString().replace(QLatin1Char('\r'), QLatin1String("\\r")));
        }
        l << teile.join(QStringLiteral(" | "));
    }
    return l;
}

} // namespace wk::test

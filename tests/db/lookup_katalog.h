/*
 * Builds a small catalogue inside the fresh database for the lookup tests. Each helper draws a key
 * with fctNeueID, inserts one row with bound parameters and returns the key, so tests can chain
 * region, area, summit, route, ascent and rope-team member. Optional values are stored as SQL NULL
 * when they are empty or not positive. Every insert goes through sql(), which fails the test and
 * prints the statement together with the last dialogue text.
 */
#pragma once
// A small catalogue and log made inside the fresh database, for the lookup tests.
#include "TestDm.h"
#include "db/lookup/Suche.h"

namespace wk::test {

class LookupTest : public DmTest {
protected:
    int neu(const QString& tabelle) { return dm().fctNeueID(tabelle); }

    void sql(const QString& s, const wk::db::Parameter& p = {})
    {
        // An ASSERT inside a void helper returns only from the helper, but the fatal failure is
        // still recorded for the test.
        ASSERT_TRUE(dm().fctSQLAusfuehren(s, p)) << s.toStdString() << "\n" << dialoge_->letzterText().toStdString();
    }

    int region(const QString& name)
    {
        const int id = neu(QStringLiteral("REGIONEN"));
        sql(QStringLiteral("insert into regionen (id, region, b) values (:ID, :N, 'F')"), {{"ID", id}, {"N", name}});
        return id;
    }
    int gebiet(int regionId, const QString& name, int skala = 0)
    {
        const int id = neu(QStringLiteral("GEBIETE"));
        sql(QStringLiteral("insert into gebiete (id, region_id, gebiet, skala) values (:ID, :R, :N, :S)"),
            {{"ID", id}, {"R", regionId}, {"N", name}, {"S", skala > 0 ? QVariant(skala) : QVariant()}});
        return id;
    }
    int gipfel(int gebietId, const QString& name, const QString& guid = {})
    {
        const int id = neu(QStringLiteral("GIPFEL"));
        sql(QStringLiteral("insert into gipfel (id, gebiet_id, gipfel, gip_guid, typ) values (:ID, :G, :N, :GUID, 1)"),
            {{"ID", id}, {"G", gebietId}, {"N", name}, {"GUID", guid.isEmpty() ? QVariant() : QVariant(guid)}});
        return id;
    }
    int weg(int gipfelId, const QString& name, int grdx = 0, const QString& guid = {})
    {
        const int id = neu(QStringLiteral("WEGE"));
        sql(QStringLiteral("insert into wege (id, gipfel_id, weg, typ, grdx, weg_guid) values (:ID, :G, :N, 0, :X, :GUID)"),
            {{"ID", id}, {"G", gipfelId}, {"N", name}, {"X", grdx > 0 ? QVariant(grdx) : QVariant()},
             {"GUID", guid.isEmpty() ? QVariant() : QVariant(guid)}});
        return id;
    }
    int person(const QString& vorname, const QString& name, const QString& spitzname = {})
    {
        const int id = wk::db::fctPersonAnlegen(vorname, name, spitzname);
        EXPECT_GT(id, 0);
        return id;
    }
    // No key is drawn here, so the key the database gave the new row is read back by person.
    int nutzer(int personId)
    {
        sql(QStringLiteral("insert into nutzer (person, avatar) values (:P, 'F')"), {{"P", personId}});
        return int(dm().fctSQLZahl(QStringLiteral("select id from nutzer where person=:P"), {{"P", personId}}));
    }
    // A kind of ascent; the database takes the lead flag V from it.
    int art(bool vorstieg)
    {
        // Picks the lowest positive kind whose vorstieg flag matches, so lead and non-lead members
        // get kinds with the right flag.
        return int(dm().fctSQLZahl(QStringLiteral("select min(id) from begart where id > 0 and vorstieg=:V"),
                                   {{"V", vorstieg ? "T" : "F"}}));
    }
    int begehung(int wegId, const QDate& datum, int gez = 0, const QString& du = QStringLiteral("F"), const QString& duText = {})
    {
        const int id = neu(QStringLiteral("BEGEHUNGEN"));
        sql(QStringLiteral("insert into begehungen (id, beg_guid, weg_id, datum, gez, du, du_text, posnr) "
                           "values (:ID, :GUID, :W, :D, :GEZ, :DU, :DUT, 1)"),
            {{"ID", id}, {"GUID", wk::db::TDM1::fctNeueGUID()}, {"W", wegId}, {"D", datum.isValid() ? QVariant(datum) : QVariant()},
             {"GEZ", gez > 0 ? QVariant(gez) : QVariant()}, {"DU", du}, {"DUT", duText.isEmpty() ? QVariant() : QVariant(duText)}});
        return id;
    }
    void mitglied(int begehungId, int personId, int posnr, bool vorstieg, bool versuch = false)
    {
        // V is written from the same flag that chose the kind, so it agrees with the kind's
        // vorstieg.
        sql(QStringLiteral("insert into seilschaft (begehung_id, person_id, posnr, art, v, versuch) values (:B, :P, :POS, :A, :V, :VS)"),
            {{"B", begehungId}, {"P", personId}, {"POS", posnr}, {"A", art(vorstieg)}, {"V", vorstieg ? "T" : "F"},
             {"VS", versuch ? "T" : "F"}});
    }
};

} // namespace wk::test

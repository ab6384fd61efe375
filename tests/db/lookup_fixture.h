#pragma once
// A small catalogue and log for the lookup tests, built through the shared
// Katalog; summits and routes may carry a given GUID, ascents the fields the
// lookups read (count, uncertain date) and their rope team added one by one.
#include "Katalog.h"
#include "TestDm.h"
#include "db/lookup/Suche.h"

namespace wk::test {

class LookupTest : public DmTest {
protected:
    int region(const QString& name) { return kat.region(name); }
    int gebiet(int regionId, const QString& name, int skala = 0) { return kat.gebiet(regionId, name, skala); }
    int gipfel(int gebietId, const QString& name, const QString& guid = {})
    {
        const int id = kat.gipfel(gebietId, name);
        if (!guid.isEmpty()) kat.sql(QStringLiteral("update gipfel set gip_guid=:U where id=:ID"), {{"U", guid}, {"ID", id}});
        return id;
    }
    int weg(int gipfelId, const QString& name, int grdx = 0, const QString& guid = {})
    {
        const int id = kat.weg(gipfelId, name, grdx);
        if (!guid.isEmpty()) kat.sql(QStringLiteral("update wege set weg_guid=:U where id=:ID"), {{"U", guid}, {"ID", id}});
        return id;
    }
    // Through the program's own service, which also fills the search columns.
    int person(const QString& vorname, const QString& name, const QString& spitzname = {})
    {
        const int id = wk::db::fctPersonAnlegen(vorname, name, spitzname);
        EXPECT_GT(id, 0);
        return id;
    }
    // An ascent without rope team (mitglied adds it); an invalid date stays empty.
    int begehung(int wegId, const QDate& datum, int gez = 0, const QString& du = QStringLiteral("F"), const QString& duText = {})
    {
        const int id = kat.neu(QStringLiteral("BEGEHUNGEN"));
        kat.sql(QStringLiteral("insert into begehungen (id, beg_guid, weg_id, datum, gez, du, du_text, posnr) "
                               "values (:ID, :GUID, :W, :D, :GEZ, :DU, :DUT, 1)"),
                {{"ID", id}, {"GUID", wk::db::TDM1::fctNeueGUID()}, {"W", wegId}, {"D", datum.isValid() ? QVariant(datum) : QVariant()},
                 {"GEZ", gez > 0 ? QVariant(gez) : QVariant()}, {"DU", du}, {"DUT", duText.isEmpty() ? QVariant() : QVariant(duText)}});
        return id;
    }
    void mitglied(int begehungId, int personId, int posnr, bool vorstieg, bool versuch = false)
    {
        kat.sql(QStringLiteral("insert into seilschaft (begehung_id, person_id, posnr, art, v, versuch) values (:B, :P, :POS, :A, :V, :VS)"),
                {{"B", begehungId}, {"P", personId}, {"POS", posnr}, {"A", kat.art(vorstieg)}, {"V", vorstieg ? "T" : "F"},
                 {"VS", versuch ? "T" : "F"}});
    }

    Katalog kat;
};

} // namespace wk::test

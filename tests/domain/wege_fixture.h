#pragma once
// A small catalogue for the route tests: region, area with a scale, summit,
// routes; users and ascents on demand.
#include "TestDm.h"
#include "db/DM1.h"

#include <gtest/gtest.h>

namespace wk::test {

class WegeTest : public DmTest {
protected:
    int id(const char* tabelle) { return dm().fctNeueID(QString::fromLatin1(tabelle)); }
    void sql(const QString& s, const wk::db::Parameter& p = {}) { ASSERT_TRUE(dm().fctSQLAusfuehren(s, p)) << s.toStdString(); }
    qint64 zahl(const QString& s, const wk::db::Parameter& p = {}) { return dm().fctSQLZahl(s, p); }

    // Summit in a region of that name whose area uses the scale.
    int gipfel(const QString& region, int skala)
    {
        const int r = id("REGIONEN"), g = id("GEBIETE"), s = id("GIPFEL");
        sql(QStringLiteral("insert into regionen (id, region) values (:I, :N)"), {{"I", r}, {"N", region}});
        sql(QStringLiteral("insert into gebiete (id, region_id, gebiet, skala) values (:I, :R, 'Testgebiet', :S)"),
            {{"I", g}, {"R", r}, {"S", skala}});
        sql(QStringLiteral("insert into gipfel (id, gebiet_id, gipfel) values (:I, :G, 'Testturm')"), {{"I", s}, {"G", g}});
        return s;
    }
    int weg(int gipfelId, const QString& name, int typ = 0, const QString& guid = {})
    {
        const int w = id("WEGE");
        sql(QStringLiteral("insert into wege (id, gipfel_id, weg, typ, weg_guid) values (:I, :G, :W, :T, :U)"),
            {{"I", w}, {"G", gipfelId}, {"W", name}, {"T", typ}, {"U", guid.isEmpty() ? QVariant() : QVariant(guid)}});
        return w;
    }
    // A user with his person; returns the person key.
    int nutzerPerson(const QString& name)
    {
        const int p = id("PERSONEN"), n = id("NUTZER");
        sql(QStringLiteral("insert into personen (id, name, vorname) values (:I, :N, 'Test')"), {{"I", p}, {"N", name}});
        sql(QStringLiteral("insert into nutzer (id, person) values (:I, :P)"), {{"I", n}, {"P", p}});
        return p;
    }
    void begehung(int wegId, int personId)
    {
        const int b = id("BEGEHUNGEN");
        sql(QStringLiteral("insert into begehungen (id, weg_id, datum, gez, x, du) values (:I, :W, '01.05.2020', 0, 'F', 'F')"),
            {{"I", b}, {"W", wegId}});
        sql(QStringLiteral("insert into seilschaft (begehung_id, person_id, posnr) values (:B, :P, 1)"), {{"B", b}, {"P", personId}});
    }
};

} // namespace wk::test

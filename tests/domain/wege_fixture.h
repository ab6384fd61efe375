#pragma once
// A small catalogue for the route tests, built through the shared Katalog:
// a summit in a region whose area uses a scale, routes; users and ascents on
// demand.
#include "Katalog.h"
#include "TestDm.h"

#include <QDate>

namespace wk::test {

class WegeTest : public DmTest {
protected:
    // Summit in a region of that name whose area uses the scale.
    int gipfel(const QString& region, int skala)
    {
        return kat.gipfel(kat.gebiet(kat.region(region), QStringLiteral("Testgebiet"), skala), QStringLiteral("Testturm"));
    }
    int weg(int gipfelId, const QString& name, int typ = 0, const QString& guid = {})
    {
        const int w = kat.weg(gipfelId, name, 0, 0, typ);
        if (!guid.isEmpty()) kat.sql(QStringLiteral("update wege set weg_guid=:U where id=:W"), {{"U", guid}, {"W", w}});
        return w;
    }
    // A user with his person; returns the person key.
    int nutzerPerson(const QString& name) { return kat.nutzerPerson(name, QStringLiteral("Test")); }
    void begehung(int wegId, int personId) { kat.begehung(wegId, QDate(2020, 5, 1), {{personId, Katalog::Nachstieg}}); }

    Katalog kat;
};

} // namespace wk::test

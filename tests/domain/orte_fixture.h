#pragma once
// Places on the sample catalogue (regions 6 "SSZ", 7, 8; areas 1..5; groups
// 1, 2; summits 1..13) with users, routes and ascents made through the shared
// Katalog as needed.
#include "Katalog.h"
#include "TestDm.h"

#include <QDate>

namespace wk::test {

class OrteTest : public DmTest {
protected:
    void TearDown() override
    {
        wk::db::Sitzung::nutzerId = 0;
        wk::db::Sitzung::personId = 0;
        DmTest::TearDown();
    }
    int person(const QString& name) { return kat.person(name, QStringLiteral("Test")); }
    // A person who is a user of the program.
    int nutzer(const QString& name) { return kat.nutzerPerson(name, QStringLiteral("Test")); }
    void anmelden(int personId)
    {
        wk::db::Sitzung::personId = personId;
        wk::db::Sitzung::nutzerId = kat.nutzerVon(personId);
    }
    // One ascent of a new route on the summit, by the given person.
    int besteigung(int gipfel, int personId, const QDate& datum = QDate(2020, 5, 1))
    {
        const int w = kat.weg(gipfel, QStringLiteral("Testweg %1").arg(++wege_), 7);
        return kat.begehung(w, datum, {{personId, Katalog::Nachstieg}});
    }
    bool gibt(const char* tabelle, int id)
    {
        return kat.zahl(QStringLiteral("select count(*) from %1 where id=:ID").arg(QString::fromLatin1(tabelle)), {{"ID", id}}) > 0;
    }

    Katalog kat;
    int wege_ = 0;
};

} // namespace wk::test

#pragma once
// Users in a fresh database, with the registry kept inside the test folder.
#include "TestDm.h"
#include "config/Registry.h"
#include "db/lookup/Suche.h"

namespace wk::test {

class NutzerTest : public DmTest {
protected:
    void SetUp() override
    {
        DmTest::SetUp();
        wk::setzeRegistryOrdner(ordner().datei(QStringLiteral("Registry")));
    }
    void TearDown() override
    {
        wk::setzeRegistryOrdner(QString());
        wk::db::Sitzung::nutzerId = 0;
        wk::db::Sitzung::personId = 0;
        DmTest::TearDown();
    }
    int person(const QString& vorname, const QString& name, const QString& spitzname = {})
    {
        const int id = wk::db::fctPersonAnlegen(vorname, name, spitzname);
        EXPECT_GT(id, 0);
        return id;
    }
    int nutzer(int personId)
    {
        EXPECT_TRUE(dm().fctSQLAusfuehren(QStringLiteral("insert into nutzer (person, avatar) values (:P, 'F')"), {{"P", personId}}));
        return nutzerVon(personId);
    }
    int nutzerVon(int personId)
    {
        return int(dm().fctSQLZahl(QStringLiteral("select coalesce(max(id), 0) from nutzer where person=:P"), {{"P", personId}}));
    }
    qint64 anzahlNutzer() { return dm().fctSQLZahl(QStringLiteral("select count(*) from nutzer")); }
};

} // namespace wk::test

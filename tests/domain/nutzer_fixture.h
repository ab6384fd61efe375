#pragma once
// Users in a fresh database, with the registry kept inside the test folder.
#include "Katalog.h"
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
    // Through the program's own service, which also fills the search columns.
    int person(const QString& vorname, const QString& name, const QString& spitzname = {})
    {
        const int id = wk::db::fctPersonAnlegen(vorname, name, spitzname);
        EXPECT_GT(id, 0);
        return id;
    }
    qint64 anzahlNutzer() { return kat.zahl(QStringLiteral("select count(*) from nutzer")); }

    Katalog kat;
};

} // namespace wk::test

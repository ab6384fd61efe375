// The start brings a logbook of an earlier build up to date with the scripts
// shipped in DBUpdates, and stops on a failed update when the user says so.
#include "programm_fixture.h"

#include "TestDb.h"
#include "app/Module.h"
#include "db/DM1.h"
#include "online/DbUpdates.h"

#include <QDir>
#include <QFile>

namespace {

class UpdateStartTest : public wk::test::ProgrammTest {
protected:
    void SetUp() override
    {
        ProgrammTest::SetUp();
        QDir().mkpath(ordner_->datei(QStringLiteral("DBUpdates")));
    }
    // The logbook as an earlier build left it, before the program starts.
    void frueherStand(const QStringList& sql)
    {
        wk::db::FbVerbindung v;
        v.oeffnen(ordner_->datenbankPfad(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        for (const QString& s : sql) v.ausfuehren(s);
        v.commit();
        v.schliessen();
    }
    bool starten() { return ProgrammTest::starten([] {}); }
};

TEST_F(UpdateStartTest, LogbuchEinesFrueherenStandesWirdBeimStartAktuell)
{
    QFile::copy(QStringLiteral(WK_SOURCE_DIR "/resources/DBUpdates/SQLUpdates.xml"), ordner_->datei(QStringLiteral("DBUpdates/SQLUpdates.xml")));
    frueherStand({QStringLiteral("delete from ttkataloggipfel"), QStringLiteral("update db_interna set db_version_comp = 444")});
    ASSERT_TRUE(starten());
    EXPECT_EQ(zahl(QStringLiteral("select db_version_comp from db_interna")), wk::online::ErforderlicheDbVersion);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from ttkataloggipfel")), 10);
    EXPECT_FALSE(fenster().dbVersionFehler());
    EXPECT_FALSE(dialoge_->enthaelt(QStringLiteral("Version der Datenbank")));
    EXPECT_FALSE(dialoge_->enthaelt(QStringLiteral("SQLUpdate.xml")));
}

TEST_F(UpdateStartTest, FehlgeschlagenesUpdateWirdGemeldetUndDerNutzerEntscheidet)
{
    QFile f(ordner_->datei(QStringLiteral("DBUpdates/SQLUpdates.xml")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<SQLUpdates><update><version_c>445</version_c><patch_id>1</patch_id><titel>Kaputt</titel>"
            "<sql>CREATE TABLE T_HALB (X INTEGER); INSERT INTO GIBT_ES_NICHT VALUES (1); "
            "UPDATE DB_INTERNA SET DB_VERSION_COMP = 445;</sql></update></SQLUpdates>");
    f.close();
    frueherStand({QStringLiteral("update db_interna set db_version_comp = 444")});

    // "Nein": the start ends.
    EXPECT_FALSE(starten());
    EXPECT_TRUE(dialoge_->enthaelt(QStringLiteral("Ein Datenbank-Update ist fehlgeschlagen und wurde zurückgenommen:\rKaputt: ")));
    EXPECT_TRUE(dialoge_->enthaelt(QStringLiteral("Möchtest du den Start des Programms jetzt trotzdem fortsetzen?")));
    EXPECT_FALSE(fenster().isVisible());

    // "Ja": the program runs with the warning colour; nothing of the failed script is there.
    dialoge_->leeren();
    dialoge_->antworten = {true};
    ASSERT_TRUE(starten());
    EXPECT_TRUE(fenster().dbVersionFehler());
    EXPECT_EQ(zahl(QStringLiteral("select db_version_comp from db_interna")), 444);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from rdb$relations where trim(rdb$relation_name)='T_HALB'")), 0);
}

} // namespace

#include "config/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every test works in its own folder instead of the user's real settings.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        wk::setzeRegistryOrdner(dir.path());
    }
    void TearDown() override { wk::setzeRegistryOrdner({}); }

    QString datei(const QString& wurzel, const QString& schluessel) const
    {
        // Backslashes in the key become subfolders, so "Software\Gratwerk WK" lies in
        // Software/Gratwerk WK.ini under the root's folder.
        return dir.path() + "/" + wurzel + "/" + QString(schluessel).replace('\\', '/') + ".ini";
    }

    QTemporaryDir dir;
};

TEST_F(RegistryTest, StringsRoundTripPerRootWithUmlauts)
{
    const QString pfad = QString::fromUtf8("/home/jörg/Sicherung");
    EXPECT_TRUE(wk::pcdRegistrySchreibenBenutzer("AutoSicherungsPfad", pfad));
    EXPECT_EQ(wk::fctRegistryLesenBenutzer("AutoSicherungsPfad"), pfad);
    EXPECT_EQ(wk::fctRegistryLesen(wk::RegistryBenutzer, "AutoSicherungsPfad"), pfad);

    EXPECT_TRUE(wk::pcdRegistrySchreiben(wk::RegistryMaschine, "ID", "ABCDEF"));
    EXPECT_EQ(wk::fctRegistryLesen(wk::RegistryMaschine, "ID"), "ABCDEF");
    // The roots are separate stores.
    EXPECT_EQ(wk::fctRegistryLesenBenutzer("ID"), "");
    EXPECT_EQ(wk::fctRegistryLesen(wk::RegistryMaschine, "AutoSicherungsPfad"), "");
    EXPECT_EQ(wk::fctRegistryLesen("HKEY_UNBEKANNT", "ID"), "");
}

TEST_F(RegistryTest, YesNoValuesFallBackToTheDefaultWhenUnreadable)
{
    EXPECT_TRUE(wk::fctRegistryJaNein("AutoSave", true));
    EXPECT_FALSE(wk::fctRegistryJaNein("AutoSave", false));
    ASSERT_TRUE(wk::pcdRegistryJaNeinSchreiben("AutoSave", true));
    EXPECT_TRUE(wk::fctRegistryJaNein("AutoSave", false));
    ASSERT_TRUE(wk::pcdRegistryJaNeinSchreiben("AutoSave", false));
    EXPECT_FALSE(wk::fctRegistryJaNein("AutoSave", true));

    // "1" and "TRUE" read as yes and "0" as no; text that parses as neither gives back the
    // default.
    const struct { const char* text; bool vorgabe; bool erwartet; } faelle[] = {
        {"1", false, true}, {"0", true, false}, {"TRUE", false, true}, {"Quatsch", true, true}, {"Quatsch", false, false},
    };
    for (const auto& f : faelle) {
        ASSERT_TRUE(wk::pcdRegistrySchreibenBenutzer("AutoSave", f.text));
        EXPECT_EQ(wk::fctRegistryJaNein("AutoSave", f.vorgabe), f.erwartet) << f.text;
    }
}

TEST_F(RegistryTest, ReadingAnyKeyCreatesNothing)
{
    const QString alt = "Software\\Gratwerk WK";
    EXPECT_EQ(wk::fctRegistryLesenSchluessel(alt, "DatenPfad"), "");
    EXPECT_FALSE(QFileInfo::exists(datei(wk::RegistryBenutzer, alt)));

    QDir().mkpath(QFileInfo(datei(wk::RegistryBenutzer, alt)).path());
    QFile f(datei(wk::RegistryBenutzer, alt));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // In the .ini text each backslash is doubled, and the reader turns the pair back into one.
    f.write("[General]\nDatenPfad=C:\\\\WK5\\\\Daten\n");
    f.close();
    EXPECT_EQ(wk::fctRegistryLesenSchluessel(alt, "DatenPfad"), "C:\\WK5\\Daten");
}

TEST_F(RegistryTest, FailingWriteIsReportedNotThrown)
{
    // A folder where the file should be: the store cannot be written.
    ASSERT_TRUE(QDir().mkpath(datei(wk::RegistryMaschine, wk::RegistrySchluessel)));
    EXPECT_FALSE(wk::pcdRegistrySchreiben(wk::RegistryMaschine, "ID", "ABC"));
    EXPECT_EQ(wk::fctRegistryLesen(wk::RegistryMaschine, "ID"), "");
    EXPECT_TRUE(wk::pcdRegistrySchreibenBenutzer("Anzeigemodus", "HTML"));
}

} // namespace

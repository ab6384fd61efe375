// The typed settings table: defaults for empty values, typed writes, keys with a part.
#include "config/Einstellungen.h"
#include "config/Konfiguration.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace einst = wk::einstellung;

namespace {

// Each test gets an empty configuration in its own temporary folder, installed as the global
// store; TearDown removes it before k is destroyed with the fixture.
class EinstellungenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        k.setzeProgrammordner(dir.path());
        k.neuLeer(dir.filePath(QStringLiteral("k.xml")));
        wk::setzeKonfiguration(&k);
    }
    void TearDown() override { wk::setzeKonfiguration(nullptr); }
    QTemporaryDir dir;
    wk::Konfiguration k;
};

TEST_F(EinstellungenTest, LeerGibtVorgabeGeschriebenGiltDerWert)
{
    // With no value stored, the default applies; writing false stores "NEIN" under
    // AutoBackUp@DatenSicherung.
    EXPECT_TRUE(einst::AutoBackUp.lesen());
    einst::AutoBackUp.setzen(false);
    EXPECT_EQ(k.fctOption(QStringLiteral("AutoBackUp@DatenSicherung")), QStringLiteral("NEIN"));
    EXPECT_FALSE(einst::AutoBackUp.lesen());

    EXPECT_EQ(einst::FarbePflichtfeld.lesen(), 14672893);
    // A value that does not parse as a number reads as the default.
    k.pcdOptionSetzen(QStringLiteral("FarbePflichtfeld@Farben@Ansicht"), QStringLiteral("kaputt"));
    EXPECT_EQ(einst::FarbePflichtfeld.lesen(), 14672893);
    einst::AutoOffTimer.setzen(3);
    EXPECT_EQ(einst::AutoOffTimer.lesen(), 3);
    EXPECT_EQ(einst::Anzeigemodus.lesen(), QStringLiteral("Formular"));
}

TEST_F(EinstellungenTest, SchluesselMitTeilUndPfadeMitProgrammordner)
{
    // The part "4" fills Nutzer_4 in the key; reading with part "5" finds nothing.
    einst::Favorit1.setzen(QStringLiteral("12"), QStringLiteral("4"));
    EXPECT_EQ(k.fctOption(QStringLiteral("Person1@Nutzer_4@Favoriten")), QStringLiteral("12"));
    EXPECT_TRUE(einst::Favorit1.lesen(QStringLiteral("5")).isEmpty());
    EXPECT_EQ(einst::ProtokollDatei.lesen(), k.programmordner() + QStringLiteral("Protokolle/protokoll.txt"));
    // "~\" stands for the program folder, and backslashes read back as slashes.
    einst::ProtokollDatei.setzen(QStringLiteral("~\\anders\\p.txt"));
    EXPECT_EQ(einst::ProtokollDatei.lesen(), k.programmordner() + QStringLiteral("anders/p.txt"));
}

TEST_F(EinstellungenTest, TabelleOhneDoppelteSchluessel)
{
    QSet<QString> gesehen;
    for (const auto& b : einst::alle()) {
        const QString s = QString::fromUtf8(b.schluessel);
        EXPECT_FALSE(gesehen.contains(s)) << s.toStdString();
        gesehen.insert(s);
        // At most three '@' means at most four names, the deepest key the configuration store
        // accepts.
        EXPECT_LE(s.count(QLatin1Char('@')), 3) << s.toStdString();
    }
}

} // namespace

// The window "TT Import" as a user works it: connect, the download starts by
// itself, the closing message, the window ends; the mode needs a new connection.
#include "TTFixture.h"
#include "import/teufelsturm/ui/FormTTImport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

using wk::import::tt::TForm_TTImport;
using wk::import::tt::TTImport;

namespace {

class TTFensterTest : public wk::test::TTImportTest {};

TEST_F(TTFensterTest, VerbindenStartetDenDownloadUndDasFensterEndetDanach)
{
    TForm_TTImport f;
    wk::einstellung::TtNurVorhandeneWege.setzen(true);
    f.show();
    EXPECT_EQ(f.LabelStatus->text(), QStringLiteral("Noch nicht verbunden."));
    EXPECT_TRUE(f.ButtonVerbinden->isEnabled());
    EXPECT_FALSE(f.ButtonDownload->isEnabled());
    EXPECT_FALSE(f.ButtonAbbrechen->isEnabled());
    EXPECT_TRUE(f.CheckNurVorhandene->isChecked()) << "the last choice is kept";
    f.CheckNurVorhandene->setChecked(false);
    f.EditEnde->setValue(8);

    QStringList gesehen;
    QObject::connect(&f.import(), &TTImport::positionGeaendert, &f, [&](const QString&, int position, int, int) {
        if (position == 2) gesehen << f.LabelStatus->text() << QString::number(f.ButtonAbbrechen->isEnabled())
                                   << QString::number(f.ButtonBeenden->isEnabled());
    });
    QTest::mouseClick(f.ButtonVerbinden, Qt::LeftButton);
    ASSERT_EQ(gesehen.size(), 3);
    EXPECT_TRUE(gesehen[0].startsWith(QStringLiteral("Download läuft ...")));
    EXPECT_EQ(gesehen[1], QStringLiteral("1")) << "Abbrechen while the pages are read";
    EXPECT_EQ(gesehen[2], QStringLiteral("0")) << "Beenden waits for the end";
    EXPECT_TRUE(dialoge_->letzterText().startsWith(QStringLiteral("Import abgeschlossen.\r6 Kommentare gelesen.")));
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from import_tt_wege")), 0);
    EXPECT_EQ(kommentare(), 6);
    EXPECT_FALSE(wk::einstellung::TtNurVorhandeneWege.lesen());
}

TEST_F(TTFensterTest, AbbrechenHaeltAnUndEinAndererModusVerlangtNeueVerbindung)
{
    TForm_TTImport f;
    f.show();
    f.CheckAutomatisch->setChecked(false);
    f.EditEnde->setValue(8);
    QTest::mouseClick(f.ButtonVerbinden, Qt::LeftButton);
    EXPECT_EQ(f.LabelStatus->text(), QStringLiteral("Das Programm ist arbeitsbereit."));
    EXPECT_TRUE(f.ButtonDownload->isEnabled());

    f.RadioUpdate->setChecked(true);
    EXPECT_EQ(f.LabelStatus->text(), QStringLiteral("Neuverbindung erforderlich."));
    EXPECT_FALSE(f.ButtonDownload->isEnabled());
    f.RadioVollstaendig->setChecked(true);
    QTest::mouseClick(f.ButtonVerbinden, Qt::LeftButton);

    QObject::connect(&f.import(), &TTImport::positionGeaendert, &f, [&f](const QString&, int position, int, int) {
        if (position == 2) QTest::mouseClick(f.ButtonAbbrechen, Qt::LeftButton);
    });
    QTest::mouseClick(f.ButtonDownload, Qt::LeftButton);
    EXPECT_TRUE(dialoge_->letzterText().endsWith(QStringLiteral("Der Download wurde bei Position 2 angehalten und kann dort fortgesetzt werden.")));
    EXPECT_EQ(kommentare(), 2);
    EXPECT_FALSE(f.isVisible());
}

} // namespace

// The route form driven offscreen: grades written as codes, the derived grade
// text re-read, guidebook and cave inputs, property dialog.
#include "wege_fixture.h"

#include "domain/grade/GradBox.h"
#include "domain/wege/FrameWege.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

using namespace wk;
using namespace wk::wege;

namespace {
class WegeFormular : public test::WegeTest {};
} // namespace

TEST_F(WegeFormular, GradEingebenSpeichernUndAbgeleitetenGradLesen)
{
    const int w = weg(gipfel(QStringLiteral("Sächsische Schweiz"), 1), QStringLiteral("Talweg"));
    TFrameWege form;
    form.show();
    form.wegZeigen(w);
    EXPECT_EQ(form.EditName->text(), QStringLiteral("Talweg"));
    EXPECT_FALSE(form.BtnPost->isEnabled());

    QTest::keyClicks(form.BoxAF, QStringLiteral("7c"));     // VIIc
    QTest::keyClicks(form.BoxRP, QStringLiteral("8b"));     // VIIIb
    form.CheckB->click();
    EXPECT_TRUE(form.BtnPost->isEnabled());
    QTest::mouseClick(form.BtnPost, Qt::LeftButton);

    EXPECT_FALSE(dm().SetWege().bearbeitet());
    const auto z = dm().fctSQLZeilen(QStringLiteral("select grdx, grdxrp, b, grad from wege where id=:W"), {{"W", w}});
    ASSERT_EQ(z.size(), 1);
    EXPECT_EQ(z[0].value("GRDX").toInt(), 9);
    EXPECT_EQ(z[0].value("GRDXRP").toInt(), 11);
    EXPECT_EQ(z[0].value("B").toString(), QStringLiteral("T"));
    EXPECT_EQ(z[0].value("GRAD").toString(), QStringLiteral("VIIc RP VIIIb"));
    EXPECT_TRUE(dialoge_->eintraege.isEmpty()) << dialoge_->letzterText().toStdString();

    // Showing it again reads the stored codes back into the lists.
    form.wegZeigen(w);
    EXPECT_EQ(form.BoxAF->grad(), 9);
    EXPECT_EQ(form.BoxRP->grad(), 11);
}

TEST_F(WegeFormular, FuehrerboxenNachRegionUndSkala)
{
    const int heim = weg(gipfel(QStringLiteral("Sächsische Schweiz"), 1), QStringLiteral("Alter Weg"));
    const int fremd = weg(gipfel(QStringLiteral("Frankenjura"), 3), QStringLiteral("Plattenweg"));
    const int hoehle = weg(gipfel(QStringLiteral("Frankenjura"), 3), QStringLiteral("Schluf"), 50);
    TFrameWege form;
    form.show();

    form.wegZeigen(heim);
    EXPECT_TRUE(form.GruppeFuehrer->isVisibleTo(&form));
    EXPECT_FALSE(form.GruppeOriginal->isVisibleTo(&form));

    form.wegZeigen(fremd);
    EXPECT_FALSE(form.GruppeFuehrer->isVisibleTo(&form));
    EXPECT_TRUE(form.GruppeOriginal->isVisibleTo(&form));
    EXPECT_TRUE(form.GruppeOriginal->title().contains(QStringLiteral("UIAA")));
    EXPECT_TRUE(form.GruppeSachsen->isVisibleTo(&form));

    form.wegZeigen(hoehle);
    EXPECT_FALSE(form.GruppeSachsen->isVisibleTo(&form));
    EXPECT_TRUE(form.BoxHoehle->isVisibleTo(&form));
    EXPECT_FALSE(form.BoxAusrichtung->isVisibleTo(&form));
    EXPECT_FALSE(form.GruppeMSL->isVisibleTo(&form));
    EXPECT_FALSE(form.GruppeFuehrer->isVisibleTo(&form));
    EXPECT_EQ(form.BoxHoehle->count(), 6);   // "", "1" .. "5"
}

TEST_F(WegeFormular, EigenschaftsdialogUndMehrseillaengen)
{
    const int w = weg(gipfel(QStringLiteral("Dolomiten"), 3), QStringLiteral("Nordwand"), 10);
    TFrameWege form;
    form.show();
    form.wegZeigen(w);
    EXPECT_FALSE(form.Tabs->isTabVisible(form.TabAlpin));

    TDLG_C dlg;
    dlg.laden(Eigenschaft::Sicherung, w);
    EXPECT_TRUE(dlg.Ringe->isVisibleTo(&dlg));
    for (int i = 0; i < dlg.Liste->count(); ++i) {
        if (dlg.Liste->item(i)->text() == QStringLiteral("Ring")) dlg.Liste->item(i)->setCheckState(Qt::Checked);
    }
    dlg.Ringe->setValue(2);
    ASSERT_TRUE(dlg.speichern());
    EXPECT_EQ(fctEigenschaftText(Eigenschaft::Sicherung, w), QStringLiteral("Ringe (2)"));
    EXPECT_EQ(zahl(QStringLiteral("select nr from wege where id=:W"), {{"W", w}}), 2);

    form.mslBearbeiten();
    form.mslBearbeiten();
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from msl where weg_id=:W"), {{"W", w}}), 1);
    EXPECT_TRUE(form.Tabs->isTabVisible(form.TabAlpin));
    QTest::keyClicks(form.MSL->EditNSL, QStringLiteral("5"));
    form.MSL->posten();
    EXPECT_EQ(zahl(QStringLiteral("select nsl from msl where weg_id=:W"), {{"W", w}}), 5);

    form.mslLoeschenKnopf();
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from msl where weg_id=:W"), {{"W", w}}), 0);
    EXPECT_FALSE(form.Tabs->isTabVisible(form.TabAlpin));
}

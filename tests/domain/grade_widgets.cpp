// The grade lists with their typing aids and proposal, and the filter menu.
#include "config/Dialoge.h"
#include "domain/grade/ui/GradBox.h"
#include "domain/grade/GradPruefung.h"
#include "domain/grade/ui/GradFilterMenue.h"
#include "domain/grade/Grade.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace wk;

// Each step starts from a set grade, types keys into the closed box and checks the new grade, its
// Roman text, and how many gradGewaehlt signals were sent. The last signal must carry the new
// grade.
TEST(GradBox, TastenWaehlenUndSchreiben)
{
    GradBox box;
    box.show();
    QSignalSpy gewaehlt(&box, &GradBox::gradGewaehlt);

    // vorher is the grade set before typing, tasten are the keys typed, nachher is the grade
    // expected afterwards, and signale is how many times gradGewaehlt is expected.
    struct Schritt {
        int vorher;
        const char* tasten;
        int nachher;
        int signale;
    };
    // Trace: from 0, "8" gives VIIIa (10) and "b" moves it to 11, one signal per key. From 24
    // (XIIc), "b" changes nothing and sends nothing. ":;0" leaves grade 5 alone. From 3, "9" jumps
    // to 13 with one signal.
    const Schritt schritte[] = {
        {0, "c", 9, 1},      // empty af list: VIIc
        {0, "8b", 11, 2},    // VIIIa, then VIIIb
        {0, "7c", 9, 2},
        {14, "b", 15, 1},    // IXb -> IXc
        {24, "b", 24, 0},    // XIIc stays, and stays shown
        {5, ":;0", 5, 0},
        {3, "9", 13, 1},
    };
    for (const auto& s : schritte) {
        SCOPED_TRACE(s.tasten);
        // The grade is set before the spy is cleared, so only the signals caused by the keys are
        // counted.
        box.setGrad(s.vorher);
        gewaehlt.clear();
        QTest::keyClicks(&box, QString::fromLatin1(s.tasten));
        EXPECT_EQ(box.grad(), s.nachher);
        EXPECT_EQ(box.currentText(), GradRoemisch(s.nachher));
        // This is an assert because the lines below read last(), which needs at least one recorded
        // signal.
        ASSERT_EQ(gewaehlt.size(), s.signale);
        if (s.signale) {
            EXPECT_EQ(gewaehlt.last().at(0).toInt(), s.nachher);
        }
    }
}

// The proposal callable is asked only when the popup opens by mouse. With af 7 it highlights 8 but
// writes nothing until that row is accepted.
TEST(GradBox, VorschlagBeimOeffnenMitDerMaus)
{
    int af = 7;
    GradBox ou;
    // The lambda captures af by reference, so the later af = 0 reaches the box without another
    // setVorschlag call.
    ou.setVorschlag([&af] { return af; });
    ou.setGrad(0);
    ou.show();
    // The mouse click only opens the popup once the window is actually exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ou));
    QSignalSpy gewaehlt(&ou, &GradBox::gradGewaehlt);

    QTest::mouseClick(&ou, Qt::LeftButton);
    ASSERT_TRUE(ou.view()->isVisible());
    // The view's current index is the highlighted row, and its UserRole data is the grade number.
    EXPECT_EQ(ou.view()->currentIndex().data(Qt::UserRole).toInt(), 8);   // VIIb proposed
    EXPECT_EQ(ou.grad(), 0);                                                 // nothing written yet
    ou.hidePopup();
    EXPECT_EQ(ou.grad(), 0);
    EXPECT_EQ(gewaehlt.size(), 0);

    // Accepting the proposal writes it.
    QTest::mouseClick(&ou, Qt::LeftButton);
    ASSERT_TRUE(ou.view()->isVisible());
    // Return in the open view accepts the highlighted proposal. That sends exactly one signal and
    // writes 8.
    QTest::keyClick(ou.view(), Qt::Key_Return);
    ASSERT_EQ(gewaehlt.size(), 1);
    EXPECT_EQ(gewaehlt.last().at(0).toInt(), 8);
    EXPECT_EQ(ou.grad(), 8);

    // Opened from the keyboard there is no proposal; nor without an af grade.
    ou.setGrad(3);
    // Calling showPopup directly is the keyboard path, so the current grade 3 stays highlighted.
    ou.showPopup();
    EXPECT_EQ(ou.view()->currentIndex().data(Qt::UserRole).toInt(), 3);
    ou.hidePopup();
    af = 0;
    QTest::mouseClick(&ou, Qt::LeftButton);
    EXPECT_EQ(ou.view()->currentIndex().data(Qt::UserRole).toInt(), 3);
    ou.hidePopup();
}

// The box has an empty entry at index 0 followed by "1" to "7". A value outside that range reads
// back as 0.
TEST(SprungBox, LeerUndEinsBisSieben)
{
    SprungBox sp;
    ASSERT_EQ(sp.count(), 8);
    EXPECT_EQ(sp.itemText(0), QString());
    EXPECT_EQ(sp.itemText(7), QStringLiteral("7"));
    sp.setSprung(8);
    EXPECT_EQ(sp.sprung(), 0);
    sp.setSprung(5);
    EXPECT_EQ(sp.sprung(), 5);
    sp.setSprung(3);
    EXPECT_EQ(sp.sprung(), 3);
}

// Building the menu replaces any existing actions with 24 grade entries followed by 7 jump
// entries. Only the entry named by the second argument is checked, and each entry's object name
// maps to an SQL filter condition.
TEST(GradFilterMenue, EintraegeUndBedingungen)
{
    QMenu menue;
    menue.addAction(QStringLiteral("alt"));
    gradFilterMenueAufbauen(&menue, QStringLiteral("MenueGrad_IXb"));
    const QList<QAction*> a = menue.actions();
    // 31 = 24 + 7, so the "alt" action added above is gone.
    ASSERT_EQ(a.size(), 31);
    for (int n = 1; n <= 24; ++n) {
        EXPECT_EQ(a[n - 1]->objectName(), QStringLiteral("MenueGrad_") + GradRoemisch(n));
        EXPECT_EQ(a[n - 1]->text(), GradRoemisch(n));
        EXPECT_EQ(gradFilterBedingung(a[n - 1]->objectName()),
                  QStringLiteral(" (wege.grdx=%1 or wege.grdxou=%1 or wege.grdxrp=%1) ").arg(n));
        // "MenueGrad_IXb" names grade 14, so only that entry is checked.
        EXPECT_EQ(a[n - 1]->isChecked(), n == 14);
    }
    for (int n = 1; n <= 7; ++n) {
        EXPECT_EQ(a[23 + n]->objectName(), QStringLiteral("MenueGradSp_%1").arg(n));
        EXPECT_EQ(a[23 + n]->text(), QString::number(n));
        EXPECT_EQ(gradFilterBedingung(a[23 + n]->objectName()), QStringLiteral(" (wege.grdsp=%1) ").arg(n));
    }

    // A chosen item is checked, also when chosen again.
    a[6]->trigger();
    EXPECT_TRUE(a[6]->isChecked());
    a[6]->trigger();
    EXPECT_TRUE(a[6]->isChecked());

    // These names have no suffix, a lower-case grade, an out-of-range or non-numeric jump value,
    // another prefix, or are empty. Each yields an empty condition.
    for (const char* name : {"MenueGrad_", "MenueGrad_viia", "MenueGradSp_8", "MenueGradSp_x", "MenueTAG_3", ""})
        EXPECT_EQ(gradFilterBedingung(QString::fromLatin1(name)), QString()) << name;
}

// Only the first and last calls ask a question, and they use the two scripted answers in order.
// The other calls return true without asking, which is why eintraege holds exactly 2.
TEST(RpStil, FrageNurBeiLeichtenWegen)
{
    SkriptDialoge d;
    d.antworten = {false, true};
    EXPECT_FALSE(rpStilBehalten(5, 3));
    EXPECT_EQ(d.letzterText(), QString::fromUtf8(RpStilFrage));
    EXPECT_TRUE(rpStilBehalten(2, 3));
    EXPECT_TRUE(rpStilBehalten(6, 3));
    EXPECT_TRUE(rpStilBehalten(0, 3));
    EXPECT_TRUE(rpStilBehalten(4, 1));
    EXPECT_EQ(d.eintraege.size(), 2);
}

// The question before the program goes online and the access dialog of the
// online account, as a user meets them.
#include "online_fixture.h"

#include "online/Datenupdate.h"
#include "online/ui/DlgOnline.h"
#include "online/ui/DlgWKOZugang.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace wk::online;

namespace {

// Uses the shared online fixture unchanged.
class OnlineFensterTest : public wk::test::OnlineTest {};

// Setting "1" makes the program ask before going online. Ticking "don't ask again" and pressing
// yes returns 2 and stores "2", so the second call returns 2 without a dialog.
TEST_F(OnlineFensterTest, OnlineFrageMitNichtMehrFragen)
{
    wk::einstellung::OnlineVerbinden.setzen(QStringLiteral("1"));
    setzeOnlineFrage([] { return TDLG_Online::fragen(nullptr); });
    // A zero timer fires once the modal dialog's event loop is running, so the lambda finds the
    // dialog as the active modal widget.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<TDLG_Online*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->LabelTitel->text(), QStringLiteral("Online Verbindung aufbauen?"));
        d->CheckNichtMehrFragen->setChecked(true);
        QTest::mouseClick(d->ButtonJa, Qt::LeftButton);
    });
    EXPECT_EQ(fctOnlineErlaubt(true), 2);
    // The question hook is removed before the second call.
    setzeOnlineFrage({});
    EXPECT_EQ(wk::einstellung::OnlineVerbinden.lesen(), QStringLiteral("2"));
    EXPECT_EQ(fctOnlineErlaubt(true), 2) << "not asked again";
}

} // namespace

namespace {

// The access dialog: masked password, "... Passwort speichern" ticked at
// first; OK gives what was typed, "Abbrechen" nothing.
TEST_F(OnlineFensterTest, ZugangsdialogGibtDasGetippteZurueck)
{
    // A name with a space and '&' and a password with '+' check that the text comes back exactly
    // as typed, and that unticking the save box is reported.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<TDLG_WKOZugang*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->EditPasswort->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(d->CheckSpeichern->isChecked());
        d->EditName->setText(QStringLiteral("Jörg & Co"));
        QTest::keyClicks(d->EditPasswort, QStringLiteral("ge+heim"));
        d->CheckSpeichern->setChecked(false);
        QTest::mouseClick(d->ButtonOK, Qt::LeftButton);
    });
    const auto z = TDLG_WKOZugang::fragen(nullptr);
    ASSERT_TRUE(z.has_value());
    EXPECT_EQ(z->name, QStringLiteral("Jörg & Co"));
    EXPECT_EQ(z->passwort, QStringLiteral("ge+heim"));
    EXPECT_FALSE(z->passwortSpeichern);

    // Pressing Abbrechen makes fragen return an empty optional.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<TDLG_WKOZugang*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        QTest::mouseClick(d->ButtonAbbrechen, Qt::LeftButton);
    });
    EXPECT_FALSE(TDLG_WKOZugang::fragen(nullptr).has_value());
}

} // namespace

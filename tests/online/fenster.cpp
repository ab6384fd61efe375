// The question before the program goes online, as a user meets it.
#include "online_fixture.h"

#include "online/Datenupdate.h"
#include "online/ui/DlgOnline.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace wk::online;

namespace {

class OnlineFensterTest : public wk::test::OnlineTest {};

TEST_F(OnlineFensterTest, OnlineFrageMitNichtMehrFragen)
{
    wk::einstellung::OnlineVerbinden.setzen(QStringLiteral("1"));
    setzeOnlineFrage([] { return TDLG_Online::fragen(nullptr); });
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<TDLG_Online*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->LabelTitel->text(), QStringLiteral("Online Verbindung aufbauen?"));
        d->CheckNichtMehrFragen->setChecked(true);
        QTest::mouseClick(d->ButtonJa, Qt::LeftButton);
    });
    EXPECT_EQ(fctOnlineErlaubt(true), 2);
    setzeOnlineFrage({});
    EXPECT_EQ(wk::einstellung::OnlineVerbinden.lesen(), QStringLiteral("2"));
    EXPECT_EQ(fctOnlineErlaubt(true), 2) << "not asked again";
}

} // namespace

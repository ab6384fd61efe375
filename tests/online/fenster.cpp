// The online windows as a user meets them: the question before going online,
// and the data-update list with its links.
#include "OnlineFixture.h"

#include "online/Datenupdate.h"
#include "online/ui/DlgOnline.h"
#include "online/ui/FormDatenupdates.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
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

TEST_F(OnlineFensterTest, ListeDerDatenupdatesUndIhreLinks)
{
    const QString guid = QStringLiteral("00112233445566778899AABBCCDDEEFF");
    server_->setze(QStringLiteral("/wandkladde/datenupdates"),
                   QStringLiteral("<html><body><h2>Datenupdates</h2><p><a href=\"LOAD(%1)\">Namen am Mönch</a></p>"
                                  "<p><a href=\"COMMAND(CLOSE)\">Schließen</a></p></body></html>")
                       .arg(guid)
                       .toUtf8(),
                   "text/html; charset=utf-8");
    server_->setze(QStringLiteral("/wandkladde/datenupdates/") + guid + QStringLiteral(".xml"),
                   QStringLiteral("<Datenupdate><ID>%1</ID><Beschreibung>Namen</Beschreibung><Datum>1.5.2024</Datum><Quelle>T</Quelle>"
                                  "<CountSQL>select count(*) as n from wege where weg = 'Umbenannt'</CountSQL>"
                                  "<SQL>update wege set weg = 'Umbenannt' where gipfel_id = 1 and weg = 'Beispielweg 1'</SQL></Datenupdate>")
                       .arg(guid)
                       .toUtf8(),
                   "text/xml");
    wk::einstellung::OnlineVerbinden.setzen(QStringLiteral("2"));
    TForm_Datenupdates f;
    ASSERT_TRUE(f.oeffnen());
    EXPECT_TRUE(f.Browser->toPlainText().contains(QStringLiteral("Namen am Mönch")));
    EXPECT_EQ(wk::einstellung::OnlineLetztesDatenupdate.lesen(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));

    dialoge().antworten = {true, true};
    emit f.Browser->anchorClicked(QUrl(QStringLiteral("LOAD(%1)").arg(guid)));
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from wege where weg = 'Umbenannt'")), 1);
    EXPECT_EQ(dialoge().letzterText(), QStringLiteral("Update abgeschlossen."));
    emit f.Browser->anchorClicked(QUrl(QStringLiteral("COMMAND(CLOSE)")));
    EXPECT_FALSE(f.isVisible());

    // The server gone: the window says so instead of a page.
    adresseSetzen(QStringLiteral("DATENUPDATES"), wk::test::TestServer::ohneServer(QStringLiteral("/liste")));
    f.neuLaden();
    EXPECT_TRUE(f.Browser->toPlainText().startsWith(QStringLiteral("Die Liste der Datenupdates konnte nicht geladen werden.")));
}

} // namespace

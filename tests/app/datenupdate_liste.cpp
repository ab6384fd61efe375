// "Datenupdates" of the online menu: the update server's list in the list
// window, its links run an update or close the window.
#include "programm_fixture.h"

#include "TestDb.h"
#include "TestServer.h"
#include "TestSignatur.h"
#include "app/Menue.h"
#include "app/Module.h"
#include "config/Einstellungen.h"
#include "db/DM1.h"
#include "views/ui/FormPopUpHTML.h"
#include "views/ui/HtmlBrowser.h"

#include <QAction>
#include <QFile>
#include <QTextBrowser>

namespace {

// The single update ID used in three places: the LOAD link on the list page, the ID inside the
// update document, and the server paths of the document and its signature.
const QString Guid = QStringLiteral("00112233445566778899AABBCCDDEEFF");

// Runs the whole program against a local test server that answers each path with the bytes set
// through setze.
class DatenupdateListeTest : public wk::test::ProgrammTest {
protected:
    void SetUp() override
    {
        ProgrammTest::SetUp();
        // The list window needs the program's page templates.
        htmlKopieren();
        server_ = std::make_unique<wk::test::TestServer>();
    }
    // Tears down in reverse order of setup: the list window is closed and released first, then the
    // test server, then the base fixture.
    void TearDown() override
    {
        if (fenster_) fenster_->close();
        fenster_.reset();
        server_.reset();
        ProgrammTest::TearDown();
    }

    std::unique_ptr<wk::test::TestServer> server_;
};

TEST_F(DatenupdateListeTest, ListeVomServerUndIhreLinks)
{
    ASSERT_TRUE(starten([] {}));
    wk::app::TFormMain& f = fenster();
    // Points the DATENUPDATES target in the database at the test server's list page, so the menu
    // entry loads that page.
    dm_->fctSQLAusfuehren(QStringLiteral("update db_url set url=:U where ziel='DATENUPDATES'"),
                          {{QStringLiteral("U"), server_->url(QStringLiteral("/wandkladde/datenupdates.htm"))}});
    wk::einstellung::OnlineVerbinden.setzen(QStringLiteral("2"));
    // The test key is trusted, plain http to the test server was allowed once, backups go to the test folder.
    wk::einstellung::VertrauteSchluessel.setzen(QString::fromLatin1(wk::test::TestSchluesselOeffentlich));
    wk::einstellung::UnverschluesseltErlaubt.setzen(QStringLiteral("127.0.0.1:%1").arg(server_->port()));
    wk::einstellung::DatenSicherungPfad.setzen(ordner_->datei(QStringLiteral("Sicherung")));
    // The list page has two links: LOAD with the update ID, which runs the update, and
    // COMMAND(CLOSE), which closes the window.
    server_->setze(QStringLiteral("/wandkladde/datenupdates.htm"),
                   QStringLiteral("<html><body><h2>Datenupdates</h2><p><a href=\"LOAD(%1)\">Namen am Mönch</a></p>"
                                  "<p><a href=\"COMMAND(CLOSE)\">Schließen</a></p></body></html>")
                       .arg(Guid)
                       .toUtf8(),
                   "text/html; charset=utf-8");
    // CountSQL and SQL work on the same row. The update renames route "Beispielweg 1" of summit 1
    // to "Umbenannt", so the count check afterwards expects exactly 1 such route.
    const QByteArray dokument =
        QStringLiteral("<Datenupdate><ID>%1</ID><Beschreibung>Namen</Beschreibung><Datum>1.5.2024</Datum><Quelle>T</Quelle>"
                       "<CountSQL>select count(*) as n from wege where weg = 'Umbenannt'</CountSQL>"
                       "<SQL>update wege set weg = 'Umbenannt' where gipfel_id = 1 and weg = 'Beispielweg 1'</SQL></Datenupdate>")
            .arg(Guid)
            .toUtf8();
    // The document path follows from the ID: "/wandkladde/datenupdates/" + Guid + ".xml". The
    // signature is served at the same path with ".sig" appended.
    const QString pfad = QStringLiteral("/wandkladde/datenupdates/") + Guid + QStringLiteral(".xml");
    server_->setze(pfad, dokument, "text/xml");
    // The signature is made with the test key over exactly the bytes served as the document.
    server_->setze(pfad + QStringLiteral(".sig"), wk::test::signieren(dokument), "text/plain");

    f.aktion(QLatin1String(wk::app::menue::OnlineDatenupdates))->trigger();
    // The list window is a named child of the main window, so the same object is found again and
    // reused later in the test.
    auto* liste = f.findChild<wk::views::TFormPopUpHTML*>(QStringLiteral("FormPopUpHTML"));
    ASSERT_NE(liste, nullptr);
    EXPECT_TRUE(liste->isVisible());
    EXPECT_EQ(liste->windowTitle(), QStringLiteral("Online Datenupdates"));
    EXPECT_TRUE(liste->browser()->toPlainText().contains(QStringLiteral("Namen am Mönch")));

    dialoge_->leeren();
    // Answers the next two scripted questions with yes; leeren clears the texts from the list step
    // first, so letzterText and enthaelt only see this update.
    dialoge_->antworten = {true, true};
    // Following the LOAD link runs the update. The test expects the SQL applied once, one row
    // written to db_datenupdatelog, a backup notice and the final message.
    liste->linkFolgen(QUrl(QStringLiteral("LOAD(%1)").arg(Guid)));
    EXPECT_EQ(dm_->fctSQLZahl(QStringLiteral("select count(*) from wege where weg = 'Umbenannt'")), 1);
    EXPECT_EQ(dm_->fctSQLZahl(QStringLiteral("select count(*) from db_datenupdatelog")), 1);
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Update abgeschlossen."));
    // The dialog text uses "\r" as its line separator, so the backup path follows that character.
    EXPECT_TRUE(dialoge_->enthaelt(QStringLiteral("Vor dem Update wurde die Datenbank gesichert:\r")));

    // COMMAND(CLOSE) only hides the window; the same liste pointer is still checked after the
    // second menu trigger.
    liste->linkFolgen(QUrl(QStringLiteral("COMMAND(CLOSE)")));
    EXPECT_FALSE(liste->isVisible());

    // The server gone: said in German, the window shows what the logbook holds.
    dialoge_->leeren();
    // Switches the target to an address where no server listens, so loading the list fails.
    dm_->fctSQLAusfuehren(QStringLiteral("update db_url set url=:U where ziel='DATENUPDATES'"),
                          {{QStringLiteral("U"), wk::test::TestServer::ohneServer(QStringLiteral("/liste"))}});
    dialoge_->antworten = {true};   // plain http to that address: allowed
    f.aktion(QLatin1String(wk::app::menue::OnlineDatenupdates))->trigger();
    // The German failure message starts with this line, followed by the connection error naming
    // the host.
    EXPECT_TRUE(dialoge_->letzterText().startsWith(
        QStringLiteral("Die Liste der Datenupdates konnte nicht geladen werden:\rKeine Verbindung zum Server 127.0.0.1")));
    EXPECT_TRUE(liste->browser()->toPlainText().contains(Guid));
}

} // namespace

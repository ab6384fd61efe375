/*
 * A shared fixture for the Teufelsturm import tests: it starts a local TestServer for each test,
 * points the TtServer setting at it, and serves the overview, a search list and six route pages
 * read from the source tree. SetUp first prepares the database through DmTest, then the server and
 * the network settings, commits, and subscribes to database change notifications. TearDown undoes
 * these steps in reverse order and resets the timeout and the global abort flag, so no test leaks
 * them. The helpers run counting queries through dm().
 */
#pragma once
// The Teufelsturm site as the test's own web server serves it: the overview,
// a search list and route pages written for the tests (page 1 in
// Windows-1252 with CRLF), and a logged-in user.
#include "Katalog.h"
#include "TestDm.h"
#include "TestServer.h"
#include "config/Einstellungen.h"
#include "config/Fortschritt.h"
#include "db/Aenderungen.h"
#include "import/teufelsturm/TTImport.h"
#include "online/Http.h"

#include <QFile>

namespace wk::test {

// Gives an empty array when the file cannot be opened, so a missing page is served with an empty
// body instead of failing here.
inline QByteArray seite(const QString& name)
{
    QFile f(QStringLiteral(WK_SOURCE_DIR "/tests/import/teufelsturm/seiten/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TTImportTest : public DmTest {
protected:
    void SetUp() override
    {
        DmTest::SetUp();
        server_ = std::make_unique<wk::test::TestServer>();
        wk::einstellung::TtServer.setzen(server_->url(QStringLiteral("/")));
        // A 1.5 second limit keeps requests that get no answer short; TearDown sets it back to 0.
        wk::online::setzeZeitlimitMs(1500);
        // Clears the global abort flag that a test may set during a run; TearDown clears it again.
        wk::setzeAbbruch(false);
        // The overview in Windows-1252 with CRLF, page 1 likewise, the others as written (UTF-8).
        server_->setze(QStringLiteral("/wege/"), QString::fromUtf8(seite(QStringLiteral("wege.htm"))).toLatin1(),
                       "text/html; charset=ISO-8859-1");
        QByteArray eins = QString::fromUtf8(seite(QStringLiteral("1.htm"))).toLatin1();
        // Turns line ends into CRLF, so page 1 arrives with Windows-style line ends.
        eins.replace("\n", "\r\n");
        server_->setze(seitenPfad(1), eins, "text/html; charset=ISO-8859-1");
        for (int nr : {2, 3, 4, 5, 6}) server_->setze(seitenPfad(nr), seite(QStringLiteral("%1.htm").arg(nr)), "text/html");
        server_->setze(QStringLiteral("/wege/suche.php?anzahl=50"), seite(QStringLiteral("suche.htm")), "text/html");
        // Id of the current user, which the import tests compare with the nutzer_id of the tag on
        // created routes.
        ich_ = wk::test::Katalog().ichNutzer();
        // Commits the setup so the import starts from stored data.
        dm().commitRetaining();
        // Collects every change notification for the whole test; the import tests expect exactly
        // one per stored run and none after an aborted save.
        verbindung_ = QObject::connect(&wk::db::Aenderungen::instanz(), &wk::db::Aenderungen::geaendert,
                                       [this](const wk::db::Aenderung& a) { meldungen_ << a; });
    }
    void TearDown() override
    {
        QObject::disconnect(verbindung_);
        wk::online::setzeZeitlimitMs(0);
        wk::setzeAbbruch(false);
        server_.reset();
        DmTest::TearDown();
    }
    static QString seitenPfad(int nr) { return QStringLiteral("/wege/bewertungen/anzeige.php?wegnr=%1").arg(nr); }
    // Connects, sets the end position, then downloads; a failed connect marks the test failed, but
    // the download still runs and its result is returned.
    wk::import::tt::TTImport::Ergebnis lauf(wk::import::tt::TTImport& tt, int ende = 8)
    {
        EXPECT_TRUE(tt.verbinden());
        tt.optionen().ende = ende;
        return tt.download();
    }
    qint64 zahl(const QString& sql, const wk::db::Parameter& p = {}) { return dm().fctSQLZahl(sql, p); }
    // The tests treat 0 as "no such route" when nothing matches the summit and route name.
    int weg(const QString& gipfel, const QString& weg)
    {
        return int(zahl(QStringLiteral("select w.id from wege w join gipfel g on g.id=w.gipfel_id where g.gipfel=:G and w.weg=:W"),
                        {{QStringLiteral("G"), gipfel}, {QStringLiteral("W"), weg}}));
    }
    // With wegId 0 it counts all comments of the source; otherwise only those on that route.
    qint64 kommentare(int wegId = 0)
    {
        return wegId ? zahl(QStringLiteral("select count(*) from kommentare where quelle=6 and ziel_typ=7 and ziel_id=:W"),
                            {{QStringLiteral("W"), wegId}})
                     : zahl(QStringLiteral("select count(*) from kommentare where quelle=6"));
    }

    std::unique_ptr<wk::test::TestServer> server_;
    int ich_ = 0;
    QList<wk::db::Aenderung> meldungen_;
    QMetaObject::Connection verbindung_;
};

} // namespace wk::test

#pragma once
// A logbook in its own program folder, a web server on a loopback port that
// stands in for the update server, and the addresses of DB_URL pointing at it.
#include "TestDm.h"
#include "TestServer.h"
#include "TestSignatur.h"
#include "config/Einstellungen.h"
#include "config/Fortschritt.h"
#include "db/Aenderungen.h"
#include "online/Http.h"
#include "online/Online.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <QUrl>
#include <memory>

namespace wk::test {

class OnlineTest : public DmTest {
protected:
    void SetUp() override
    {
        DmTest::SetUp();
        server_ = std::make_unique<TestServer>();
        for (const char* ziel : {"CHECK_VERSION", "CHECK_DBVERSION", "DOWNLOAD_DBUPDATE", "DATENUPDATES", "DOWNLOADS"})
            adresseSetzen(QLatin1String(ziel), server_->url(QStringLiteral("/wandkladde/") + QString::fromLatin1(ziel).toLower()));
        dm().commitRetaining();
        wk::online::setzeInstallationsId(QStringLiteral("TESTINSTALLATION"));
        wk::online::setzeBrowserOeffner([this](const QUrl& u) { geoeffnet_ << u; });
        wk::online::setzeZeitlimitMs(2000);
        QDir().mkpath(ordner().datei(QStringLiteral("DBUpdates")));
        // This build trusts the test key, and the user once allowed plain http to the test server.
        wk::einstellung::VertrauteSchluessel.setzen(QString::fromLatin1(TestSchluesselOeffentlich));
        wk::einstellung::UnverschluesseltErlaubt.setzen(QStringLiteral("127.0.0.1:%1").arg(server_->port()));
        wk::einstellung::DatenSicherungPfad.setzen(ordner().datei(QStringLiteral("Sicherung")));
        wk::setzeAbbruch(false);
        verbindung_ = QObject::connect(&wk::db::Aenderungen::instanz(), &wk::db::Aenderungen::geaendert,
                                       [this](const wk::db::Aenderung& a) { meldungen_ << a; });
    }
    void TearDown() override
    {
        QObject::disconnect(verbindung_);
        wk::online::setzeBrowserOeffner({});
        wk::online::setzeZeitlimitMs(0);
        wk::setzeAbbruch(false);
        server_.reset();
        DmTest::TearDown();
    }
    void adresseSetzen(const QString& ziel, const QString& url)
    {
        dm().fctSQLAusfuehren(QStringLiteral("update db_url set url=:URL where ziel=:ZIEL"),
                              {{QStringLiteral("URL"), url}, {QStringLiteral("ZIEL"), ziel}});
    }
    // The local scripts file of the program folder.
    void updateDateiSchreiben(const QByteArray& xml)
    {
        QFile f(ordner().datei(QStringLiteral("DBUpdates/SQLUpdates.xml")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(xml);
    }
    QByteArray updateDatei()
    {
        QFile f(ordner().datei(QStringLiteral("DBUpdates/SQLUpdates.xml")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void versionSetzen(int v)
    {
        dm().fctSQLAusfuehren(QStringLiteral("update db_interna set db_version_comp=:V"), {{QStringLiteral("V"), v}});
        dm().commitRetaining();
    }
    qint64 zahl(const QString& sql) { return dm().fctSQLZahl(sql); }
    bool tabelleDa(const QString& name)
    {
        return zahl(QStringLiteral("select count(*) from rdb$relations where trim(rdb$relation_name)='%1'").arg(name)) > 0;
    }
    SkriptDialoge& dialoge() { return *dialoge_; }
    // A document and its signature beside it, as the update server offers them.
    void signiertAnbieten(const QString& pfad, const QByteArray& daten)
    {
        server_->setze(pfad, daten, "text/xml");
        server_->setze(pfad + QStringLiteral(".sig"), signieren(daten), "text/plain");
    }
    // Current value of every sequence of the logbook.
    QMap<QString, qint64> sequenzen()
    {
        QMap<QString, qint64> m;
        for (const auto& z : dm().fctSQLZeilen(QStringLiteral(
                 "select trim(rdb$generator_name) as name from rdb$generators where coalesce(rdb$system_flag, 0) = 0")))
            m.insert(z.value(QStringLiteral("NAME")).toString(), dm().verbindung().generator(z.value(QStringLiteral("NAME")).toString(), 0));
        return m;
    }
    int sicherungen() { return int(QDir(ordner().datei(QStringLiteral("Sicherung"))).entryList(QDir::Files).size()); }

    std::unique_ptr<TestServer> server_;
    QList<QUrl> geoeffnet_;
    QList<wk::db::Aenderung> meldungen_;
    QMetaObject::Connection verbindung_;
};

// One patch element of a scripts file.
inline QByteArray patchXml(int version, int id, const QString& titel, const QString& sql)
{
    return QStringLiteral("<update><version_c>%1</version_c><patch_id>%2</patch_id><titel>%3</titel><sql><![CDATA[%4]]></sql></update>")
        .arg(version)
        .arg(id)
        .arg(titel, sql)
        .toUtf8();
}
inline QByteArray updateXml(const QList<QByteArray>& patches)
{
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SQLUpdates>";
    for (const QByteArray& p : patches) x += p;
    return x + "</SQLUpdates>";
}

} // namespace wk::test

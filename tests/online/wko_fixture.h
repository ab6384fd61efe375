/*
 * Routes the five service request names to paths on the loopback server, builds one region with an
 * area and a summit, and swaps the credential dialog and keyring for test-owned members. TearDown
 * undoes both swaps and drops the session entry for the account GUID before the base class runs.
 * formularLesen, feldWert and feldNamen turn a recorded request body back into ordered name/value
 * pairs, so tests can check both field order and decoded values. Tests set zugang and the dialog
 * answers before each call.
 */
#pragma once
// The online service double: the account, upload and download addresses of
// DB_URL on the test's loopback server, a user with a Saxon route, consent
// given, and an access dialog that answers from the test.
#include "Katalog.h"
#include "online_fixture.h"
#include "config/Fortschritt.h"
#include "db/lookup/Suche.h"
#include "online/Passwortablage.h"
#include "online/Wko.h"

#include <QUrl>
#include <optional>

namespace wk::test {

// The fields of a form body as a PHP service reads them ("+" is a blank there).
inline QList<QPair<QString, QString>> formularLesen(const QByteArray& koerper)
{
    QList<QPair<QString, QString>> f;
    for (const QByteArray& teil : koerper.split('&')) {
        if (teil.isEmpty()) continue;
        // indexOf gives -1 for a part without '=': left(-1) then yields the whole part as the
        // name, and the value stays a null string.
        const int gleich = teil.indexOf('=');
        // '+' becomes a blank before percent-decoding, so an encoded plus such as %2B survives as
        // '+'. Swapping the two steps would turn it into a blank.
        auto dekodieren = [](QByteArray b) { return QString::fromUtf8(QByteArray::fromPercentEncoding(b.replace('+', ' '))); };
        f.append({dekodieren(teil.left(gleich)), gleich < 0 ? QString() : dekodieren(teil.mid(gleich + 1))});
    }
    return f;
}
// Returns the first pair with that name, so for a name sent twice only the first value is seen. An
// absent name gives an empty string.
inline QString feldWert(const QList<QPair<QString, QString>>& f, const QString& name)
{
    for (const auto& [n, w] : f)
        if (n == name) return w;
    return {};
}
inline QStringList feldNamen(const QList<QPair<QString, QString>>& f)
{
    QStringList n;
    for (const auto& p : f) n << p.first;
    return n;
}

inline const QString KontoGuid = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");

class WkoTest : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        const std::pair<const char*, const char*> ziele[] = {{"REQUEST_NUTZERGUID", "/wko/nutzerguid.php"},
                                                             {"POST_BEGEHUNG", "/wko/begehung.php"},
                                                             {"REQUEST_SYNCWEG", "/wko/syncweg.php"},
                                                             {"REQUEST_NEUE_WEGE", "/wko/neue_wege.php"},
                                                             {"REQUEST_NEUE_INFOS", "/wko/neue_infos.php"}};
        // Every request name used by the tests now points at the loopback server.
        for (const auto& [ziel, pfad] : ziele) adresseSetzen(QLatin1String(ziel), server_->url(QLatin1String(pfad)));
        wk::einstellung::OnlineVerbinden.setzen(QStringLiteral("2"));
        k.ich();
        ssz = k.region(QStringLiteral("Sächsische Schweiz"), QStringLiteral("SSZ"));
        gebiet = k.gebiet(ssz, QStringLiteral("Bielatal"));
        gipfel = k.gipfel(gebiet, QStringLiteral("Kanzel"));
        // Read back after the inserts so tests can compare the summit GUID that an upload sends.
        gipfelGuid = text(QStringLiteral("select gip_guid from gipfel where id=:I"), {{QStringLiteral("I"), gipfel}});
        // Commits the catalogue rows while keeping the transaction open for later statements.
        dm().commitRetaining();
        // The callback reads zugang at call time, so a test may set it after SetUp. Left empty, it
        // answers with no credentials.
        wk::online::setzeZugangsdialog([this] { return zugang; });
        wk::online::setzeSchluesselbund(&bund);
        wk::meldungsbereich().leeren();
    }
    void TearDown() override
    {
        wk::online::setzeZugangsdialog({});
        wk::online::setzeSchluesselbund(nullptr);
        // Clears the account's session entry so a password from one test is not found by the next.
        wk::online::sitzungsablage().loeschen(QStringLiteral("WKO ") + KontoGuid);
        OnlineTest::TearDown();
    }
    // The account as if checked before.
    void kontoSetzen()
    {
        dm().fctSQLAusfuehren(QStringLiteral("update nutzer set wko_name='kletterer', wko_guid=:G where id=:N"),
                              {{QStringLiteral("G"), KontoGuid}, {QStringLiteral("N"), wk::db::Sitzung::nutzerId}});
        dm().commitRetaining();
    }
    // Trims the first value of the first row, so surrounding blanks never affect a comparison.
    QString text(const QString& sql, const wk::db::Parameter& p = {}) { return dm().fctSQLErsterWert(sql, p).toString().trimmed(); }
    QStringList pane() { return wk::meldungsbereich().zeilen(); }

    Katalog k;
    int ssz = 0, gebiet = 0, gipfel = 0;
    QString gipfelGuid;
    std::optional<wk::online::Zugangsdaten> zugang;
    // Stands in for the desktop's keyring.
    wk::online::SpeicherAblage bund;
};

} // namespace wk::test

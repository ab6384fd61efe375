#pragma once
// Firebird's backup and restore services, reached through the services
// manager of the client library: in this process for a local file (the
// embedded engine), on the server for a server database. Output lines and
// streamed backup data are handed to the caller as they come.
#include <QByteArray>
#include <QStringList>
#include <QString>
#include <functional>
#include <memory>

namespace Firebird {
class IService;
}

namespace wk::db::sicherung {

// One attachment to a services manager.
class FbDienst {
public:
    // dienst: "service_mgr" or "host/port:service_mgr" (see dienstName()).
    FbDienst(const QString& dienst, const QString& benutzer, const QString& passwort);
    ~FbDienst();
    FbDienst(const FbDienst&) = delete;
    FbDienst& operator=(const FbDienst&) = delete;

    using Zeile = std::function<void(const QString&)>;
    // Backup of `datenbank` (as the service sees it) into `datei`. With datei
    // empty the backup comes back as a stream through `daten` (no verbose
    // output then: the service allows only one of the two).
    void sichern(const QString& datenbank, const QString& datei, const Zeile& zeile,
                 const std::function<void(const char*, int)>& daten = {});
    // Restore of `datei` into a new database `datenbank`; with `lesen` set the
    // backup is streamed from here (datei is ignored). ersetzen: an existing
    // database is replaced (only ever used on a server, after a test restore).
    void wiederherstellen(const QString& datei, const QString& datenbank, bool ersetzen, const Zeile& zeile,
                          const std::function<qint64(char*, qint64)>& lesen = {});

private:
    void starten(const QByteArray& spb);
    void zeilenLesen(const Zeile& zeile);
    Zeile beobachtet(const Zeile& zeile);
    void ausgangPruefen(bool wiederherstellung) const;
    Firebird::IService* svc_ = nullptr;
    // What the output told: the closing line of a whole restore, error lines.
    bool fertig_ = false;
    QStringList fehlerZeilen_;
};

} // namespace wk::db::sicherung

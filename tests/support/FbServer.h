#pragma once
// A Firebird server of the test's own: Debian's server program started as a
// child process with its own configuration, its own security database (user
// SYSDBA with a fresh random password) and a free loopback port. The
// machine's Firebird service is never used. Stopped when destroyed.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace wk::test {

class FbServer {
public:
    FbServer();    // starts it; throws std::runtime_error saying why it could not
    ~FbServer();
    FbServer(const FbServer&) = delete;
    FbServer& operator=(const FbServer&) = delete;

    int port() const { return port_; }
    QString adresse() const;                         // "127.0.0.1/<port>"
    QString pfad(const QString& datei) const;        // "127.0.0.1/<port>:<datei>"
    QString ordner() const;                          // a folder for the server's databases
    QString benutzer() const { return QStringLiteral("SYSDBA"); }
    QString passwort() const { return passwort_; }
    // A copy of the template database in ordner(), as a server path.
    QString vorlageKopieren(const QString& name);
    void anhalten();
    bool laeuft() const { return prozess_.state() != QProcess::NotRunning; }

private:
    QTemporaryDir dir_;
    QProcess prozess_;
    QString passwort_;
    int port_ = 0;
};

} // namespace wk::test

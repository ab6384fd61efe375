/*
 * Starts a private Firebird server for a test. The constructor finds the server program, isql-fb
 * and the installed Firebird 3.0 folder. It builds a root folder inside a temporary directory from
 * copied message and character-set files plus freshly written firebird.conf, databases.conf and an
 * empty plugins.conf. It then creates the security database with SYSDBA through isql, and only
 * after that launches the server. Both child runs get FIREBIRD and FIREBIRD_LOCK pointing at that
 * root and its lock folder, so the order is fixed: configuration, security database, server. The
 * constructor returns only once a TCP connection to the chosen loopback port succeeds, and
 * anhalten or the destructor stops the child.
 */
#include "FbServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUuid>
#include <csignal>
#include <stdexcept>
#include <sys/prctl.h>

namespace wk::test {

namespace {

[[noreturn]] void scheitern(const QString& warum)
{
    // Every failed step of the constructor ends here, so an FbServer either exists with its server
    // answering or was never constructed.
    throw std::runtime_error(("Firebird-Testserver: " + warum).toStdString());
}

QString programm(const QString& name)
{
    // A user's PATH may lack /usr/sbin, so that folder and /usr/bin are searched as well; an empty
    // result means the program was not found.
    QString p = QStandardPaths::findExecutable(name);
    if (p.isEmpty()) p = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    return p;
}

// The folder of Debian's Firebird 3 files (intl, messages).
QString firebirdOrdner()
{
    // Checks each subfolder of /usr/lib for firebird/3.0 and takes the first one that holds
    // firebird.msg; returns an empty string when none does.
    for (const QString& kandidat : QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString o = QStringLiteral("/usr/lib/") + kandidat + QStringLiteral("/firebird/3.0");
        if (QFile::exists(o + QStringLiteral("/firebird.msg"))) return o;
    }
    return {};
}

int freierPort()
{
    // Listening on port 0 lets the system pick a free loopback port; s closes on return, leaving
    // that number for the Firebird server to bind.
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0)) scheitern(QStringLiteral("kein freier Port"));
    return s.serverPort();
}

void schreiben(const QString& datei, const QByteArray& inhalt)
{
    QFile f(datei);
    // A short write fails the same way as a failed open.
    if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size()) scheitern(QStringLiteral("kann %1 nicht schreiben").arg(datei));
}

} // namespace

FbServer::FbServer()
{
    // dir_ is built before the body runs and, as a QTemporaryDir, removes everything placed below
    // it when the FbServer is destroyed.
    if (!dir_.isValid()) scheitern(QStringLiteral("kein temporärer Ordner"));
    const QString server = programm(QStringLiteral("firebird"));
    const QString isql = programm(QStringLiteral("isql-fb"));
    const QString fb = firebirdOrdner();
    if (server.isEmpty() || isql.isEmpty() || fb.isEmpty())
        scheitern(QStringLiteral("das Paket firebird3.0-server (mit firebird3.0-utils) ist nicht installiert"));

    // The server reads its configuration and messages from FIREBIRD; the
    // character sets must lie below it as files of their own.
    const QString wurzel = dir_.filePath(QStringLiteral("wurzel"));
    // intl takes the character-set files, sperren the lock files, and ordner() (daten) the test
    // databases.
    QDir().mkpath(wurzel + QStringLiteral("/intl"));
    QDir().mkpath(dir_.filePath(QStringLiteral("sperren")));
    QDir().mkpath(ordner());
    QFile::copy(fb + QStringLiteral("/firebird.msg"), wurzel + QStringLiteral("/firebird.msg"));
    QFile::copy(fb + QStringLiteral("/intl/libfbintl.so"), wurzel + QStringLiteral("/intl/libfbintl.so"));
    QFile::copy(fb + QStringLiteral("/intl/fbintl.conf"), wurzel + QStringLiteral("/intl/fbintl.conf"));
    const QString sicherheit = wurzel + QStringLiteral("/security3.fdb");
    // The port is chosen before firebird.conf is written because the file names it.
    port_ = freierPort();
    // Id128 gives 32 hex digits without braces or dashes; the first 20 become this server's SYSDBA
    // password.
    passwort_ = QUuid::createUuid().toString(QUuid::Id128).left(20);
    // Binds the server to loopback on the chosen port, points it at the private security database
    // and uses Srp for both login and user management.
    schreiben(wurzel + QStringLiteral("/firebird.conf"),
              QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = %2\n"
                             "AuthServer = Srp\nUserManager = Srp\nUdfAccess = None\nServerMode = Super\n")
                  .arg(port_)
                  .arg(sicherheit)
                  .toUtf8());
    // The alias security.db resolves to the same private file, with remote access turned off.
    schreiben(wurzel + QStringLiteral("/databases.conf"),
              QStringLiteral("security.db = %1\n{\n  RemoteAccess = false\n}\n").arg(sicherheit).toUtf8());
    schreiben(wurzel + QStringLiteral("/plugins.conf"), QByteArray());

    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("FIREBIRD"), wurzel);
    umgebung.insert(QStringLiteral("FIREBIRD_LOCK"), dir_.filePath(QStringLiteral("sperren")));

    // The security database with SYSDBA, made through the embedded engine.
    QProcess isqlLauf;
    isqlLauf.setProcessEnvironment(umgebung);
    isqlLauf.setProcessChannelMode(QProcess::MergedChannels);
    isqlLauf.start(isql, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA")});
    // With no server running yet, isql works on the files directly under the FIREBIRD root; the
    // script creates the database, adds SYSDBA with the random password and commits.
    isqlLauf.write(QStringLiteral("create database '%1';\ncreate user SYSDBA password '%2' using plugin Srp;\ncommit;\nexit;\n")
                       .arg(sicherheit, passwort_)
                       .toUtf8());
    // Closing stdin gives isql end of input, so it cannot wait for more commands.
    isqlLauf.closeWriteChannel();
    // Success is judged by the file existing, not by isql's exit code; the merged output goes into
    // the exception to show why it failed.
    if (!isqlLauf.waitForFinished(30000) || !QFile::exists(sicherheit))
        scheitern(QStringLiteral("Sicherheitsdatenbank nicht angelegt: ") + QString::fromLocal8Bit(isqlLauf.readAll()));

    prozess_.setProcessEnvironment(umgebung);
    prozess_.setProcessChannelMode(QProcess::MergedChannels);
    // A restore of a backup that ends early asks on the console: no one answers here.
    prozess_.setStandardInputFile(QProcess::nullDevice());
    // Should the test die, the server goes with it.
    prozess_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // Started without arguments: the server reads everything from the FIREBIRD root set in its
    // environment.
    prozess_.start(server, {});
    if (!prozess_.waitForStarted(10000)) scheitern(QStringLiteral("Serverprogramm startet nicht: ") + prozess_.errorString());
    QElapsedTimer uhr;
    uhr.start();
    // Polls the port with connect attempts of up to 200 ms and a 50 ms pause, until the server
    // accepts; it fails when the process has exited or 15 s have passed, reporting the server's
    // output.
    for (;;) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(port_));
        if (probe.waitForConnected(200)) break;
        if (!laeuft() || uhr.elapsed() > 15000)
            scheitern(QStringLiteral("Server antwortet nicht auf Port %1: ").arg(port_) + QString::fromLocal8Bit(prozess_.readAll()));
        QThread::msleep(50);
    }
}

FbServer::~FbServer() { anhalten(); }

void FbServer::anhalten()
{
    // Returns at once when no process runs, so the destructor after an explicit anhalten() does
    // nothing.
    if (!laeuft()) return;
    // Its databases go with the test folder: no need to wait for a slow shutdown.
    prozess_.terminate();
    // terminate sends SIGTERM and gets 1.5 s; after that kill sends SIGKILL, and the process gets
    // up to 5 s to be reaped.
    if (!prozess_.waitForFinished(1500)) {
        prozess_.kill();
        prozess_.waitForFinished(5000);
    }
}

QString FbServer::adresse() const { return QStringLiteral("127.0.0.1/%1").arg(port_); }
QString FbServer::pfad(const QString& datei) const { return adresse() + QLatin1Char(':') + datei; }
QString FbServer::ordner() const { return dir_.filePath(QStringLiteral("daten")); }

QString FbServer::vorlageKopieren(const QString& name)
{
    const QString ziel = ordner() + QLatin1Char('/') + name;
    // QFile::copy does not overwrite, so an earlier copy of the same name is removed first.
    QFile::remove(ziel);
    // WK_TEMPLATE_DB is a compile-time macro holding the template database's path.
    if (!QFile::copy(QStringLiteral(WK_TEMPLATE_DB), ziel)) scheitern(QStringLiteral("Vorlage nicht kopiert"));
    // The copy gets owner read and write whatever permissions the template file had, so the server
    // can open it for writing.
    QFile::setPermissions(ziel, QFile::ReadOwner | QFile::WriteOwner);
    return pfad(ziel);
}

} // namespace wk::test

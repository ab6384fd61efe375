#include "app/Einzelstart.h"

#include "db/Verbindungsfehler.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace wk::app {

namespace {
// Long enough for a busy machine; a program that does not answer in this time
// counts as gone, and the start goes on (the logbook's lock then speaks).
constexpr int Wartezeit = 10000;
// The first start holds the lock while it makes its window: on a busy machine
// that takes a while.
constexpr int Sperrzeit = 60000;
constexpr qint64 GroessteNachricht = 1 << 20;
} // namespace

Einzelstart::Einzelstart(const QString& logbuch, QObject* parent) : QObject(parent)
{
    QString schluessel = logbuch;
    if (!wk::db::istServerPfad(logbuch)) {
        const QFileInfo fi(logbuch);
        schluessel = fi.exists() ? fi.canonicalFilePath() : fi.absoluteFilePath();
    }
    // The runtime folder is the user's own; else the temporary one, with the user in the name.
    QString ordner = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (ordner.isEmpty() || !QFileInfo(ordner).isDir()) ordner = QDir::tempPath();
    const QByteArray hash = QCryptographicHash::hash(schluessel.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    name_ = ordner + QStringLiteral("/wandkladde-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash));
}

Einzelstart::~Einzelstart() = default;

bool Einzelstart::anLaufendesUebergeben(const QStringList& dateien)
{
    // Between the look and listening no second start may decide: the lock
    // is held until lauschen().
    sperre_ = std::make_unique<QLockFile>(name_ + QStringLiteral(".lock"));
    if (!sperre_->tryLock(Sperrzeit)) sperre_.reset();

    QLocalSocket s;
    s.connectToServer(name_);
    if (!s.waitForConnected(Wartezeit)) return false;
    QJsonObject o;
    o.insert(QStringLiteral("dateien"), QJsonArray::fromStringList(dateien));
    s.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
    if (!s.waitForBytesWritten(Wartezeit)) return false;
    while (!s.canReadLine())
        if (!s.waitForReadyRead(Wartezeit)) return false;
    return s.readLine().trimmed() == "ok";
}

bool Einzelstart::lauschen()
{
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answered: a socket left by a program that died is removed.
    QLocalServer::removeServer(name_);
    const bool ok = server_->listen(name_);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                if (s->bytesAvailable() > GroessteNachricht) {
                    s->abort();
                    return;
                }
                if (!s->canReadLine()) return;
                const QJsonDocument d = QJsonDocument::fromJson(s->readLine());
                QStringList dateien;
                for (const QJsonValue& v : d.object().value(QStringLiteral("dateien")).toArray())
                    if (v.isString()) dateien << v.toString();
                s->write("ok\n");
                s->flush();
                emit aufgerufen(dateien);
            });
        }
    });
    if (sperre_) sperre_->unlock();
    sperre_.reset();
    return ok;
}

} // namespace wk::app

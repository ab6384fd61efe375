/*
 * Runs the scripted loopback HTTP server. Every request's path (with its encoded query) and its
 * body are recorded first. The server then sends a computed answer from a Rechner, else a fixed
 * Antwort, else a 404 page. Antwort::art picks the misbehaviour: either the socket is kept open
 * and never answered, or headers announcing the full Content-Length are followed by half the body
 * and a disconnect. The destructor aborts any held sockets.
 */
#include "TestServer.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpServer>
#include <QTcpSocket>
#include <stdexcept>

namespace wk::test {

TestServer::TestServer()
{
    // Port 0 lets the system choose a free port; listen returning 0 means binding failed, so the
    // constructor throws.
    port_ = listen(QHostAddress::LocalHost, 0);
    if (port_ == 0) throw std::runtime_error("Testserver: kein freier Port auf 127.0.0.1");
}

TestServer::~TestServer()
{
    for (const auto& s : gehalten_)
        if (s) s->abort();
}

QString TestServer::url(const QString& pfad) const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port_) + pfad;
}

void TestServer::setze(const QString& pfad, const QByteArray& koerper, const QByteArray& typ, int status)
{
    Antwort a;
    a.koerper = koerper;
    a.typ = typ;
    a.status = status;
    antworten_.insert(pfad, a);
}

QString TestServer::ohneServer(const QString& pfad)
{
    // Binds a free loopback port and closes it again at once. The returned URL then points at a
    // port nobody listens on, unless another process takes it in between.
    QTcpServer frei;
    frei.listen(QHostAddress::LocalHost, 0);
    const quint16 port = frei.serverPort();
    frei.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port) + pfad;
}

bool TestServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    QString pfad = request.url().path();
    if (request.url().hasQuery()) pfad += QLatin1Char('?') + request.url().query(QUrl::FullyEncoded);
    anfragen << pfad;
    koerper << request.body();
    // berechnet is declared outside the branches so that gefunden can still point to it
    // afterwards. A Rechner for the path wins over a fixed answer for the same path.
    Antwort berechnet;
    const Antwort* gefunden = nullptr;
    if (const auto r = rechner_.constFind(pfad); r != rechner_.constEnd()) {
        berechnet = (*r)(request.body());
        gefunden = &berechnet;
    } else if (const auto it = antworten_.constFind(pfad); it != antworten_.constEnd()) {
        gefunden = &*it;
    }
    if (!gefunden) {
        makeResponder(request, socket).write(QByteArray("<html><body>Nicht gefunden</body></html>"), QByteArray("text/html"),
                                             QHttpServerResponder::StatusCode::NotFound);
        return true;
    }
    const Antwort& a = *gefunden;
    switch (a.art) {
    case Art::KeineAntwort:
        // QPointer becomes null if the socket is deleted in the meantime, and the destructor
        // checks for that before calling abort.
        gehalten_ << QPointer<QTcpSocket>(socket);
        return true;
    case Art::Abgerissen: {
        QByteArray kopf = "HTTP/1.1 200 OK\r\nContent-Type: " + a.typ + "\r\nContent-Length: "
                          + QByteArray::number(a.koerper.size()) + "\r\nConnection: close\r\n\r\n";
        socket->write(kopf + a.koerper.left(a.koerper.size() / 2));
        socket->flush();
        socket->disconnectFromHost();
        return true;
    }
    case Art::Normal:
        break;
    }
    makeResponder(request, socket).write(a.koerper, a.typ, QHttpServerResponder::StatusCode(a.status));
    return true;
}

void TestServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

} // namespace wk::test

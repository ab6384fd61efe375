#pragma once
// A small web server on a loopback port, started by the test itself. It
// answers the paths a test gives it (path and query, e.g.
// "/wege/bewertungen/anzeige.php?wegnr=7") and 404 to everything else, and
// can misbehave on purpose: never answer, or close the connection half-way.
#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QTcpSocket;

namespace wk::test {

class TestServer : public QAbstractHttpServer {
public:
    enum class Art {
        Normal,
        KeineAntwort,   // the request is taken and never answered
        Abgerissen,     // headers promise the whole body, half of it comes, then the line drops
    };
    struct Antwort {
        QByteArray koerper;
        QByteArray typ = "text/html; charset=ISO-8859-1";
        int status = 200;
        Art art = Art::Normal;
    };

    TestServer();
    ~TestServer() override;

    quint16 port() const { return port_; }
    // "http://127.0.0.1:<port>" + pfad
    QString url(const QString& pfad = {}) const;

    void setze(const QString& pfad, const Antwort& a) { antworten_.insert(pfad, a); }
    void setze(const QString& pfad, const QByteArray& koerper, const QByteArray& typ = "text/html; charset=ISO-8859-1",
               int status = 200);
    // An answer made from the request's body (form posts), asked before the fixed answers.
    using Rechner = std::function<Antwort(const QByteArray& koerper)>;
    void setzeRechner(const QString& pfad, Rechner r) { rechner_.insert(pfad, std::move(r)); }
    void entfernen(const QString& pfad) { antworten_.remove(pfad); }
    void leeren() { antworten_.clear(); }

    // Every path asked for, in order.
    QStringList anfragen;
    // The body of every request, in the same order.
    QList<QByteArray> koerper;
    int anzahl(const QString& pfad) const { return int(anfragen.count(pfad)); }

    // A loopback address where nobody listens.
    static QString ohneServer(const QString& pfad = {});

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    QHash<QString, Antwort> antworten_;
    QHash<QString, Rechner> rechner_;
    QList<QPointer<QTcpSocket>> gehalten_;
    quint16 port_ = 0;
};

} // namespace wk::test

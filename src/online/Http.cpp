/*
 * Performs blocking HTTP GET and form POST requests for the online features. It runs a local event
 * loop until the reply finishes or until a silence timeout, the user's cancel or a size limit
 * aborts it, then turns the outcome into an HttpAntwort with one error kind and a German text.
 * fctHTTPHolen and fctHTTPSenden both go through anfragen, and fctHTTPHolenMitFortschritt wraps a
 * fetch in a cancellable busy window. textDekodieren decodes bodies from the header's charset, a
 * meta or XML declaration, UTF-8, or Windows-1252, in that order. The lazily created network
 * manager, the display hook, the timeout override and the g_still flag are shared by every
 * request.
 */
#include "online/Http.h"

#include "config/Einstellungen.h"
#include "config/Fortschritt.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QSslError>
#include <QStringDecoder>
#include <QTime>
#include <QTimer>

namespace wk::online {

namespace {

// Receives "Online: <host>" when a request starts and an empty text when it ends.
std::function<void(const QString&)> g_onlineAnzeige;
// 0 means the timeout is read from the setting.
int g_zeitlimitMs = 0;

QNetworkAccessManager& netz()
{
    // The QPointer becomes null if the manager is destroyed with the application object, and a new
    // one is then created instead of using a dangling one.
    static QPointer<QNetworkAccessManager> n;
    if (!n) n = new QNetworkAccessManager(QCoreApplication::instance());
    return *n;
}

void anzeige(const QString& t)
{
    if (g_onlineAnzeige) g_onlineAnzeige(t);
}

// Status texts of a transfer: in the progress window while it is shown, and
// with the time in front in the message pane while that is shown.
bool g_still = false;

// Progress lines in kB pass protokollieren false: they update the progress window but do not flood
// the message pane.
void status(const QString& t, bool protokollieren = true)
{
    if (g_still) return;
    if (wk::fortschritt().sichtbar()) wk::fortschritt().setzeText(t);
    if (protokollieren && wk::meldungsbereich().sichtbar())
        wk::meldungsbereich().zeile(QTime::currentTime().toString(QStringLiteral("hh:mm:ss ")) + t);
}

// For "text/html; charset=\"UTF-8\"" the result is "UTF-8". Without a charset it is empty.
QByteArray charsetAus(const QByteArray& inhaltstyp)
{
    static const QRegularExpression re(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_\\-:.]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(QString::fromLatin1(inhaltstyp));
    return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
}

QString mitZeichensatz(const QByteArray& daten, QByteArray name)
{
    // For example, "ISO-8859-1" is decoded as windows-1252.
    name = name.trimmed().toLower();
    // Pages that say Latin-1 are written by Windows programs: 0x80-0x9F are
    // the typographic characters of Windows-1252 there, never control codes.
    if (name == "iso-8859-1" || name == "latin1" || name == "latin-1" || name == "us-ascii" || name == "ascii")
        name = "windows-1252";
    QStringDecoder d(name.constData());
    // An unknown name gives a null string, so textDekodieren goes on to its UTF-8 fallback. Only
    // windows-1252 falls back to Latin-1 here.
    if (!d.isValid()) {
        if (name == "windows-1252") return QString::fromLatin1(daten);
        return {};
    }
    return d.decode(daten);
}

QString zertifikatGrund(const QSslError& e)
{
    switch (e.error()) {
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain: return QStringLiteral("selbst ausgestellt");
    case QSslError::CertificateExpired: return QStringLiteral("abgelaufen");
    case QSslError::CertificateNotYetValid: return QStringLiteral("noch nicht gültig");
    case QSslError::HostNameMismatch: return QStringLiteral("für einen anderen Namen ausgestellt");
    case QSslError::CertificateRevoked: return QStringLiteral("zurückgezogen");
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::CertificateUntrusted: return QStringLiteral("von keiner bekannten Stelle ausgestellt");
    default: return QStringLiteral("ungültig");
    }
}

} // namespace

void setzeOnlineAnzeige(std::function<void(const QString&)> a) { g_onlineAnzeige = std::move(a); }
void setzeZeitlimitMs(int ms) { g_zeitlimitMs = ms; }

int zeitlimitMs()
{
    if (g_zeitlimitMs > 0) return g_zeitlimitMs;
    const qint64 s = wk::einstellung::OnlineZeitlimit.lesen();
    // The setting is in seconds. Zero or negative means 30, and the value is bounded to 1–3600. So
    // 0 gives 30000 ms and 7200 gives 3600000 ms.
    return int(qBound(qint64(1), s > 0 ? s : qint64(30), qint64(3600)) * 1000);
}

QString textDekodieren(const QByteArray& daten, const QByteArray& inhaltstyp)
{
    QByteArray name = charsetAus(inhaltstyp);
    if (name.isEmpty()) {
        // <meta charset="..."> or <meta http-equiv=... content="...; charset=...">, or <?xml encoding="..."?>
        const QByteArray kopf = daten.left(4096);
        static const QRegularExpression meta(QStringLiteral("<meta[^>]*charset\\s*=\\s*[\"']?([A-Za-z0-9_\\-:.]+)"),
                                             QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression xml(QStringLiteral("<\\?xml[^>]*encoding\\s*=\\s*[\"']([A-Za-z0-9_\\-:.]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
        auto m = meta.match(QString::fromLatin1(kopf));
        if (!m.hasMatch()) m = xml.match(QString::fromLatin1(kopf));
        if (m.hasMatch()) name = m.captured(1).toLatin1();
    }
    if (!name.isEmpty()) {
        const QString t = mitZeichensatz(daten, name);
        // A null result means the named charset is unknown, so the UTF-8 attempt follows. Empty
        // data returns right away.
        if (!t.isNull() || daten.isEmpty()) return t;
    }
    // Stateless decoding of the whole body sets hasError on any invalid sequence. Such text is
    // then read as Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString t = utf8.decode(daten);
    if (!utf8.hasError()) return t;
    return mitZeichensatz(daten, "windows-1252");
}

QString HttpAntwort::text() const { return textDekodieren(daten, inhaltstyp); }

namespace {

HttpAntwort anfragen(const QUrl& adresse, bool still, const QByteArray* formular, qint64 maxBytes)
{
    HttpAntwort a;
    // Only http and https addresses with a host are sent. Anything else fails without contacting a
    // network.
    if (!adresse.isValid() || adresse.host().isEmpty()
        || (adresse.scheme() != QLatin1String("http") && adresse.scheme() != QLatin1String("https"))) {
        a.fehlerart = HttpFehler::UngueltigeAdresse;
        a.fehler = QStringLiteral("Die Adresse \"%1\" ist keine gültige Webadresse.").arg(adresse.toString());
        return a;
    }
    const QString host = adresse.host();
    struct Still {
        bool vorher = g_still;
        explicit Still(bool an) { g_still = an; }
        ~Still() { g_still = vorher; }
    } leise(still);
    QNetworkRequest anfrage(adresse);
    anfrage.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Wandkladde VI"));
    anfrage.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Redirects are followed, except from https to http.
    anfrage.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);

    anzeige(QStringLiteral("Online: ") + host);
    status(QStringLiteral("Verbindung zu %1 wird aufgebaut ...").arg(host));
    QNetworkReply* r = nullptr;
    if (formular) {
        anfrage.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded; charset=UTF-8"));
        r = netz().post(anfrage, *formular);
    } else {
        r = netz().get(anfrage);
    }
    QEventLoop schleife;
    // The timer is restarted when the request is sent and on every progress signal. The limit
    // therefore applies to silence, not to the total time: a long download that keeps arriving is
    // not cut off.
    QTimer stille;   // restarted whenever something arrives
    stille.setSingleShot(true);
    stille.setInterval(zeitlimitMs());
    // Checks the cancel flag of the progress window every 100 ms and aborts the reply when it is
    // set.
    QTimer wache;    // the cancel flag of the progress window
    wache.setInterval(100);
    bool zeitAus = false, abgebrochen = false, zuGross = false;

    QObject::connect(r, &QNetworkReply::finished, &schleife, &QEventLoop::quit);
    QObject::connect(&stille, &QTimer::timeout, &schleife, [&] {
        zeitAus = true;
        r->abort();
    });
    QObject::connect(&wache, &QTimer::timeout, &schleife, [&] {
        if (!wk::abbruchAngefordert()) return;
        abgebrochen = true;
        r->abort();
    });
    QObject::connect(r, &QNetworkReply::requestSent, &schleife, [&] {
        status(QStringLiteral("Warten auf Antwort ..."));
        stille.start();
    });
    // Certificate errors are never ignored: the request fails and says why.
    QStringList zertifikatFehler;
    QObject::connect(r, &QNetworkReply::sslErrors, &schleife, [&](const QList<QSslError>& liste) {
        for (const QSslError& e : liste) {
            const QString t = zertifikatGrund(e);
            if (!zertifikatFehler.contains(t)) zertifikatFehler << t;
        }
    });
    QObject::connect(r, &QNetworkReply::downloadProgress, &schleife, [&](qint64 empfangen, qint64 gesamt) {
        stille.start();
        // A maxBytes of 0 means no limit, and fctHTTPHolen passes 0. An announced total above the
        // limit aborts before the body arrives. An unknown total is -1 and never exceeds it.
        if (maxBytes > 0 && (empfangen > maxBytes || gesamt > maxBytes)) {
            zuGross = true;
            r->abort();
            return;
        }
        status(QStringLiteral("%1 kB").arg(empfangen / 1024), false);
    });
    stille.start();
    wache.start();
    // A reply that has already finished would never emit finished again, so the loop is not
    // entered.
    if (!r->isFinished()) schleife.exec();
    stille.stop();
    wache.stop();

    a.status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.inhaltstyp = r->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    // A body that was too large is not read at all.
    if (r->isOpen() && !zuGross) a.daten = r->readAll();
    const QNetworkReply::NetworkError fehler = r->error();
    const bool laengeBekannt = r->header(QNetworkRequest::ContentLengthHeader).isValid();
    const qint64 laenge = r->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    const QString fehlerText = r->errorString();
    const QString grund = r->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    r->deleteLater();
    anzeige({});
    status(QStringLiteral("Verbindung getrennt"));

    // An abort leaves an error on the reply, so the reasons for the abort are tested first and
    // name the real cause. A 404 that carries a body is reported as HttpStatus, not as incomplete.
    if (zuGross) {
        a.fehlerart = HttpFehler::ZuGross;
        a.fehler = QStringLiteral("Die Antwort von %1 ist zu groß (mehr als %2 kB); sie wurde nicht gelesen.").arg(host).arg(maxBytes / 1024);
    } else if (abgebrochen) {
        a.fehlerart = HttpFehler::Abgebrochen;
        a.fehler = QStringLiteral("Die Übertragung von %1 wurde abgebrochen.").arg(host);
    } else if (!zertifikatFehler.isEmpty() || fehler == QNetworkReply::SslHandshakeFailedError) {
        a.fehlerart = HttpFehler::Zertifikat;
        a.fehler = QStringLiteral("Die sichere Verbindung zu %1 wurde abgelehnt: Das Zertifikat des Servers ist nicht vertrauenswürdig")
                       .arg(host);
        if (!zertifikatFehler.isEmpty()) a.fehler += QStringLiteral(" (") + zertifikatFehler.join(QStringLiteral("; ")) + QLatin1Char(')');
        a.fehler += QLatin1Char('.');
        // Nothing of the refused connection is kept for a later request.
        netz().clearConnectionCache();
    } else if (zeitAus) {
        a.fehlerart = HttpFehler::Zeitueberschreitung;
        a.fehler = QStringLiteral("Der Server %1 hat nicht innerhalb von %2 Sekunden geantwortet.")
                       .arg(host, QLocale(QLocale::German).toString(zeitlimitMs() / 1000.0, 'g', 3));
    } else if (a.status >= 400) {
        a.fehlerart = HttpFehler::HttpStatus;
        a.fehler = QStringLiteral("Der Server %1 meldet den Fehler %2%3.")
                       .arg(host)
                       .arg(a.status)
                       .arg(grund.isEmpty() ? QString() : QStringLiteral(" (") + grund + QLatin1Char(')'));
    } else if ((laengeBekannt && a.daten.size() < laenge)
               || (fehler != QNetworkReply::NoError && a.status >= 200 && !a.daten.isEmpty())) {
        a.fehlerart = HttpFehler::Unvollstaendig;
        a.fehler = laengeBekannt ? QStringLiteral("Die Antwort von %1 ist unvollständig (%2 von %3 Bytes).")
                                       .arg(host)
                                       .arg(a.daten.size())
                                       .arg(laenge)
                                 : QStringLiteral("Die Antwort von %1 ist unvollständig.").arg(host);
    } else if (fehler != QNetworkReply::NoError || a.status == 0) {
        a.fehlerart = HttpFehler::KeineVerbindung;
        a.fehler = QStringLiteral("Keine Verbindung zum Server %1 (%2).").arg(host, fehlerText);
    } else {
        a.ok = true;
    }
    if (!a.ok) status(a.fehler);
    return a;
}

} // namespace

HttpAntwort fctHTTPHolen(const QUrl& adresse, bool still) { return anfragen(adresse, still, nullptr, 0); }

HttpAntwort fctHTTPSenden(const QUrl& adresse, const Formular& formular, qint64 maxBytes)
{
    const QByteArray koerper = formular.kodiert();
    return anfragen(adresse, false, &koerper, maxBytes);
}

Formular& Formular::feld(const QString& name, const QString& wert)
{
    // Fields keep their order, and duplicate names are kept as well. wert returns the first one.
    felder_.append({name, wert});
    return *this;
}

QByteArray Formular::kodiert() const
{
    QByteArray b;
    for (const auto& [name, wert] : felder_) {
        if (!b.isEmpty()) b += '&';
        // Name and value are percent-encoded from UTF-8. "a b" = "x&y" becomes "a%20b=x%26y".
        b += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(wert);
    }
    return b;
}

QString Formular::wert(const QString& name) const
{
    for (const auto& [n, w] : felder_)
        if (n == name) return w;
    return {};
}

HttpAntwort fctHTTPHolenMitFortschritt(const QUrl& adresse, const QString& text)
{
    // While a progress window is already shown, the fetch uses it and leaves its cancel flag
    // alone.
    if (wk::fortschritt().sichtbar()) return fctHTTPHolen(adresse);
    wk::FortschrittSchliesser zu;
    wk::fortschritt().zeigenBeschaeftigt(text);
    wk::fortschritt().abbruchKnopf(true);
    // The cancel flag is cleared before the fetch, so a leftover cancel does not abort it. It is
    // cleared again afterwards, so this fetch's cancel does not reach the work that follows.
    wk::setzeAbbruch(false);
    HttpAntwort a = fctHTTPHolen(adresse);
    wk::setzeAbbruch(false);
    return a;
}

} // namespace wk::online

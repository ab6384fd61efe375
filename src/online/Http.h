#pragma once
// Plain HTTP GET for the online services and the web imports. The request is
// waited for on a local event loop, so the progress window stays alive: its
// cancel button ends the request, and a request that stays silent longer than
// the time limit ("Zeitlimit@online", seconds) ends with a time-out.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>

namespace wk::online {

enum class HttpFehler {
    Keiner,
    KeineVerbindung,      // host unknown, connection refused or lost before an answer
    Zeitueberschreitung,
    HttpStatus,           // the server answered with an error status (404, 500 ...)
    Abgebrochen,          // the user cancelled
    Unvollstaendig,       // the answer ended before all its bytes came
    UngueltigeAdresse,
    Zertifikat,           // https: the server's certificate is not accepted; never overridden
    ZuGross,              // the answer grew beyond the limit of the request
};

struct HttpAntwort {
    bool ok = false;
    int status = 0;             // HTTP status, 0 when no answer came
    QByteArray daten;           // the body
    QByteArray inhaltstyp;      // the Content-Type header
    HttpFehler fehlerart = HttpFehler::Keiner;
    QString fehler;             // German text of the failure

    // The body as text in its character set (see textDekodieren).
    QString text() const;
};

// GET. Never throws; failures come back with their German text. still: no
// status texts in the progress window and the message pane (bulk readers
// that report in their own window).
HttpAntwort fctHTTPHolen(const QUrl& adresse, bool still = false);
// The same with the progress window (text, received kilobytes, cancel button)
// while it runs, unless a progress display is shown already.
HttpAntwort fctHTTPHolenMitFortschritt(const QUrl& adresse, const QString& text);

// HTML form fields in their order. Names and values are percent-encoded as
// UTF-8 (every byte but letters, digits and "-._~"), so "&", "=", "+" and
// umlauts arrive as typed.
class Formular {
public:
    Formular& feld(const QString& name, const QString& wert);
    QByteArray kodiert() const;
    // The value of the first field of that name (for the diagnostic copies).
    QString wert(const QString& name) const;
    const QList<QPair<QString, QString>>& felder() const { return felder_; }

private:
    QList<QPair<QString, QString>> felder_;
};

// POST of form fields ("application/x-www-form-urlencoded"), otherwise like
// fctHTTPHolen. An answer longer than maxBytes is cut off and refused.
HttpAntwort fctHTTPSenden(const QUrl& adresse, const Formular& formular, qint64 maxBytes = 32 * 1024 * 1024);

// Text of a web answer: the charset of the Content-Type header, else of a
// <meta> element or the XML declaration, else UTF-8 when the bytes are valid
// UTF-8, else Windows-1252 (Latin-1 with the typographic characters).
QString textDekodieren(const QByteArray& daten, const QByteArray& inhaltstyp = {});

// The online indicator of the main window's status bar: set while a request
// runs, cleared after it (empty text). The app installs it.
void setzeOnlineAnzeige(std::function<void(const QString&)> anzeige);

// Time limit of one request in milliseconds (from the setting unless set here;
// tests shorten it). 0: back to the setting.
void setzeZeitlimitMs(int ms);
int zeitlimitMs();

} // namespace wk::online

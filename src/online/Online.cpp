/*
 * Looks up service addresses by purpose in DB_URL, decides whether a request may go online, and
 * opens pages in the browser. The consent question and the browser opener are callbacks kept in
 * file-level globals; when the app has installed none, a plain yes/no dialog or a log line takes
 * their place. Consent and the allowed plain-http hosts are read from settings and written back,
 * and the configuration is saved only once it is loaded and has a path. The installation
 * identifier set at start is appended to page addresses as Session_ID.
 */
#include "online/Online.h"

#include "config/Dialoge.h"
#include "config/Einstellungen.h"
#include "config/Konfiguration.h"
#include "db/DM1.h"

#include <QDebug>
#include <QUrlQuery>

namespace wk::online {

namespace {
std::function<OnlineAntwort()> g_frage;
std::function<void(const QUrl&)> g_browser;
QString g_installationsId;
} // namespace

QString urlOhneMeldung(const QString& zweck)
{
    return wk::db::dm1()
        .fctSQLWert(QStringLiteral("SELECT URL FROM DB_URL WHERE ZIEL=:ZIEL"), QStringLiteral("URL"),
                    {{QStringLiteral("ZIEL"), zweck}})
        .toString()
        .trimmed();
}

QString fctURL(const QString& zweck)
{
    // The address is trimmed, so an entry of only spaces counts as missing and raises the error
    // box.
    const QString url = urlOhneMeldung(zweck);
    if (url.isEmpty())
        wk::dialoge().fehler(QStringLiteral("Die passende URL (") + zweck + QStringLiteral(") wurde nicht gefunden."));
    return url;
}

void setzeOnlineFrage(std::function<OnlineAntwort()> frage) { g_frage = std::move(frage); }

int fctOnlineErlaubt(bool fragen)
{
    bool ok = false;
    const int wert = wk::einstellung::OnlineVerbinden.lesen().trimmed().toInt(&ok);
    if (!ok) return -1;
    // Values other than 1 (0, 2 or any other number) pass unchanged, and so does 1 when fragen is
    // false.
    if (wert != 1 || !fragen) return wert;
    OnlineAntwort a;
    if (g_frage) {
        a = g_frage();
    } else {
        a.ja = wk::dialoge().frageJaNein(TextOnlineFrage + QLatin1Char('\r') + TextOnlineJetzt, TextOnlineTitel);
    }
    // Yes maps to 2 and no to 0, so a kept answer is stored as a code that never asks again.
    const int antwort = a.ja ? 2 : 0;
    if (a.nichtMehrFragen) {
        wk::einstellung::OnlineVerbinden.setzen(QString::number(antwort));
        wk::Konfiguration& k = wk::konfiguration();
        if (k.geladen() && !k.pfad().isEmpty()) k.speichern();
    }
    return antwort;
}

bool adresseFreigeben(const QUrl& adresse)
{
    // Every scheme other than plain http, https included, passes without a question.
    if (adresse.scheme() != QLatin1String("http")) return true;
    const QString ziel = adresse.host() + QLatin1Char(':') + QString::number(adresse.port(80));
    QStringList erlaubt = wk::einstellung::UnverschluesseltErlaubt.lesen().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& e : erlaubt)
        if (e.trimmed().compare(ziel, Qt::CaseInsensitive) == 0) return true;
    const bool ja = wk::dialoge().frageJaNein(
        QStringLiteral("Die Adresse %1 ist nicht verschlüsselt (http statt https).\r").arg(adresse.toString(QUrl::RemoveQuery))
        + QStringLiteral("Was von dort kommt, kann unterwegs gelesen und verändert werden.\r\r")
        + QStringLiteral("Möchtest du Verbindungen zu %1 trotzdem erlauben?").arg(ziel));
    if (!ja) return false;
    erlaubt << ziel;
    wk::einstellung::UnverschluesseltErlaubt.setzen(erlaubt.join(QLatin1Char(';')));
    wk::Konfiguration& k = wk::konfiguration();
    if (k.geladen() && !k.pfad().isEmpty()) k.speichern();
    return true;
}

void setzeBrowserOeffner(std::function<void(const QUrl&)> oeffner) { g_browser = std::move(oeffner); }

void browserOeffnen(const QUrl& adresse)
{
    if (g_browser) g_browser(adresse);
    else qInfo() << "Im Browser öffnen:" << adresse.toString();
}

void setzeInstallationsId(const QString& id) { g_installationsId = id; }
QString installationsId() { return g_installationsId; }

QUrl mitSitzung(const QString& adresse)
{
    QUrl u(adresse);
    QUrlQuery q(u);
    q.addQueryItem(QStringLiteral("Session_ID"), g_installationsId);
    u.setQuery(q);
    return u;
}

void seiteOeffnen(const QString& ziel)
{
    const QString url = urlOhneMeldung(ziel);
    // The fallback page gets no session identifier.
    browserOeffnen(url.isEmpty() ? QUrl(Herstellerseite) : mitSitzung(url));
}

} // namespace wk::online

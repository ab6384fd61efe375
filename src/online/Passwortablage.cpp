/*
 * Implements the password stores and the hash kept when no keyring is available. Keyring calls are
 * QtKeychain jobs under one service name, run synchronously through warten; the in-memory store is
 * a plain hash map. schluesselbund returns the installed store, else a function-local desktop
 * store, and sitzungsablage is a single store per process. The check value is PBKDF2-HMAC-SHA256
 * over the UTF-8 password with a random 12-byte salt, written as "pbkdf2$salt$hash" in base64.
 */
#include "online/Passwortablage.h"

#include <QEventLoop>
#include <QTimer>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <qt6keychain/keychain.h>

namespace wk::online {

namespace {

const QString Dienst = QStringLiteral("Wandkladde VI");
constexpr int Iterationen = 100000;
Passwortablage* g_schluesselbund = nullptr;

// Runs a keyring job to its end; a keyring that does not answer counts as none.
// It may ask the user to unlock or create it first, so the wait is long.
bool warten(QKeychain::Job& job)
{
    // The job lives on the caller's stack, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    // There is no plain-file fallback: without a real keyring the job fails instead.
    job.setInsecureFallback(false);
    QEventLoop schleife;
    QTimer zeit;
    zeit.setSingleShot(true);
    QObject::connect(&job, &QKeychain::Job::finished, &schleife, &QEventLoop::quit);
    QObject::connect(&zeit, &QTimer::timeout, &schleife, &QEventLoop::quit);
    bool fertig = false;
    // The flag tells a finished job from a time-out. It also covers a job that finishes inside
    // start(), before exec, which would otherwise leave the loop waiting for the timer.
    QObject::connect(&job, &QKeychain::Job::finished, &schleife, [&fertig] { fertig = true; });
    job.start();
    // 120000 ms is two minutes, enough for the user to unlock or create the keyring.
    zeit.start(120000);
    if (!fertig) schleife.exec();
    return fertig && job.error() == QKeychain::NoError;
}

QByteArray ableiten(const QString& passwort, const QByteArray& salz)
{
    const QByteArray p = passwort.toUtf8();
    // The output is 24 bytes. If OpenSSL fails, the result is an empty array, which both callers
    // treat as failure.
    QByteArray h(24, '\0');
    if (PKCS5_PBKDF2_HMAC(p.constData(), int(p.size()), reinterpret_cast<const unsigned char*>(salz.constData()), int(salz.size()),
                          Iterationen, EVP_sha256(), int(h.size()), reinterpret_cast<unsigned char*>(h.data()))
        != 1)
        return {};
    return h;
}

} // namespace

bool SchluesselbundAblage::speichern(const QString& schluessel, const QString& passwort)
{
    QKeychain::WritePasswordJob job(Dienst);
    job.setKey(schluessel);
    job.setTextData(passwort);
    return warten(job);
}

std::optional<QString> SchluesselbundAblage::lesen(const QString& schluessel)
{
    QKeychain::ReadPasswordJob job(Dienst);
    job.setKey(schluessel);
    if (!warten(job)) return std::nullopt;
    return job.textData();
}

void SchluesselbundAblage::loeschen(const QString& schluessel)
{
    QKeychain::DeletePasswordJob job(Dienst);
    job.setKey(schluessel);
    warten(job);
}

bool SpeicherAblage::speichern(const QString& schluessel, const QString& passwort)
{
    werte_.insert(schluessel, passwort);
    return true;
}

std::optional<QString> SpeicherAblage::lesen(const QString& schluessel)
{
    const auto it = werte_.constFind(schluessel);
    if (it == werte_.constEnd()) return std::nullopt;
    return *it;
}

void SpeicherAblage::loeschen(const QString& schluessel) { werte_.remove(schluessel); }

Passwortablage& schluesselbund()
{
    static SchluesselbundAblage desktop;
    return g_schluesselbund ? *g_schluesselbund : desktop;
}

void setzeSchluesselbund(Passwortablage* a) { g_schluesselbund = a; }

SpeicherAblage& sitzungsablage()
{
    static SpeicherAblage s;
    return s;
}

QString passwortPruefwert(const QString& passwort)
{
    QByteArray salz(12, '\0');
    // A fresh random salt on each call means the same password gives a different check value every
    // time. If no random bytes can be drawn, the result is an empty string.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salz.data()), int(salz.size())) != 1) return {};
    const QByteArray h = ableiten(passwort, salz);
    if (h.isEmpty()) return {};
    return QStringLiteral("pbkdf2$") + QString::fromLatin1(salz.toBase64()) + QLatin1Char('$') + QString::fromLatin1(h.toBase64());
}

bool passwortPasst(const QString& passwort, const QString& pruefwert)
{
    const QStringList teile = pruefwert.split(QLatin1Char('$'));
    // Anything not in the three-part pbkdf2 form never matches.
    if (teile.size() != 3 || teile[0] != QLatin1String("pbkdf2")) return false;
    const QByteArray h = ableiten(passwort, QByteArray::fromBase64(teile[1].toLatin1()));
    // The stored salt is reused, so only the right password reproduces exactly the stored 24
    // bytes.
    return !h.isEmpty() && h == QByteArray::fromBase64(teile[2].toLatin1());
}

} // namespace wk::online

/*
 * Checks Ed25519 signatures of downloaded data against the trusted public keys in the
 * VertrauteSchluessel setting, a semicolon-separated list of base64 keys. The signature text is
 * trimmed and must decode to exactly 64 bytes. Each key that decodes to 32 bytes is tried in turn,
 * and the first one that verifies makes the data valid.
 */
#include "online/Signatur.h"

#include "config/Einstellungen.h"

#include <QStringList>
#include <memory>
#include <openssl/evp.h>

namespace wk::online {

namespace {

constexpr int SchluesselLaenge = 32;
constexpr int SignaturLaenge = 64;

struct PkeyLoeschen {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdLoeschen {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

bool mitSchluesselGueltig(const QByteArray& schluessel, const QByteArray& daten, const QByteArray& signatur)
{
    std::unique_ptr<EVP_PKEY, PkeyLoeschen> k(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(schluessel.constData()), size_t(schluessel.size())));
    if (!k) return false;
    std::unique_ptr<EVP_MD_CTX, MdLoeschen> c(EVP_MD_CTX_new());
    // Ed25519 takes no separate digest, so the digest argument is null and the check is the
    // one-shot EVP_DigestVerify.
    if (!c || EVP_DigestVerifyInit(c.get(), nullptr, nullptr, nullptr, k.get()) != 1) return false;
    return EVP_DigestVerify(c.get(), reinterpret_cast<const unsigned char*>(signatur.constData()), size_t(signatur.size()),
                            reinterpret_cast<const unsigned char*>(daten.constData()), size_t(daten.size()))
           == 1;
}

} // namespace

SignaturPruefung signaturPruefen(const QByteArray& daten, const QByteArray& signaturText)
{
    const QByteArray text = signaturText.trimmed();
    // Only blank text counts as unsigned; malformed base64 or a wrong length is treated as an
    // invalid signature.
    if (text.isEmpty()) return SignaturPruefung::Fehlt;
    const auto dekodiert = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!dekodiert || dekodiert.decoded.size() != SignaturLaenge) return SignaturPruefung::Ungueltig;
    const QStringList schluessel =
        wk::einstellung::VertrauteSchluessel.lesen().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& s : schluessel) {
        const auto roh = QByteArray::fromBase64Encoding(s.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // A malformed or wrong-length key is skipped rather than failing the whole check.
        if (!roh || roh.decoded.size() != SchluesselLaenge) continue;
        if (mitSchluesselGueltig(roh.decoded, daten, dekodiert.decoded)) return SignaturPruefung::Gueltig;
    }
    // This result is also returned when no trusted key is configured.
    return SignaturPruefung::Ungueltig;
}

QUrl signaturAdresse(const QUrl& dokument)
{
    QUrl u(dokument);
    // Only the path is extended, so a query stays in place: /u/db.zip?x=1 becomes
    // /u/db.zip.sig?x=1.
    u.setPath(u.path() + QStringLiteral(".sig"));
    return u;
}

QString signaturFehlerText(SignaturPruefung p, const QString& was)
{
    if (p == SignaturPruefung::Fehlt)
        return was + QStringLiteral(" ist nicht signiert.\rEs wird weder gespeichert noch ausgeführt.");
    return was + QStringLiteral(" trägt keine gültige Signatur des Herstellers.\rEs wird weder gespeichert noch ausgeführt.");
}

} // namespace wk::online

#pragma once
// Signatures of the test's update server. The private key of the test key
// pair only lives here; the public one is the key the tests trust (setting
// "VertrauteSchluessel@online").
#include <QByteArray>
#include <openssl/evp.h>

namespace wk::test {

inline constexpr char TestSchluesselPrivat[] = "609c2e17af3c159213b62359c8ae6eaaa016d82c93d6d9e23280bec2fa4f4f48";
inline constexpr char TestSchluesselOeffentlich[] = "+8Cwrw9KpJxV3FFIeFu2kRrHC/AAA/28t+2yLDqtRM4=";

// The base64 signature text of a ".sig" file, made with the test key (or another private key).
inline QByteArray signieren(const QByteArray& daten, const QByteArray& privatHex = TestSchluesselPrivat)
{
    const QByteArray roh = QByteArray::fromHex(privatHex);
    EVP_PKEY* k = EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(roh.constData()),
                                               size_t(roh.size()));
    EVP_MD_CTX* c = EVP_MD_CTX_new();
    QByteArray sig(64, '\0');
    size_t laenge = size_t(sig.size());
    const bool ok = k && c && EVP_DigestSignInit(c, nullptr, nullptr, nullptr, k) == 1
                    && EVP_DigestSign(c, reinterpret_cast<unsigned char*>(sig.data()), &laenge,
                                      reinterpret_cast<const unsigned char*>(daten.constData()), size_t(daten.size())) == 1;
    EVP_MD_CTX_free(c);
    EVP_PKEY_free(k);
    return ok ? sig.toBase64() + '\n' : QByteArray();
}

} // namespace wk::test

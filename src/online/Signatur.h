#pragma once
// Trust in what comes from the update server: database update files and
// data-update documents are signed by the maker with Ed25519. The signature
// travels beside the document as "<address>.sig" (base64 text of the 64-byte
// signature of the document's exact bytes), so the documents themselves keep
// their format. The program checks against the public keys of the setting
// "VertrauteSchluessel@online" (base64, several separated by ";"), whose
// default is the maker's key built into the program.
#include <QByteArray>
#include <QString>
#include <QUrl>

namespace wk::online {

enum class SignaturPruefung { Gueltig, Fehlt, Ungueltig };

// Checks the base64 signature text against every trusted key.
SignaturPruefung signaturPruefen(const QByteArray& daten, const QByteArray& signaturText);

// The address of a document's signature: the same address with ".sig" added to its path.
QUrl signaturAdresse(const QUrl& dokument);

// Why a document is refused, in German; `was` names it ("Das Datenupdate").
QString signaturFehlerText(SignaturPruefung p, const QString& was);

} // namespace wk::online

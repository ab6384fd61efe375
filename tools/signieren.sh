#!/usr/bin/env bash
# Maintainer tool: the key pair of the update server and the signatures of
# the files it offers (database update files and data-update documents).
#
#   tools/signieren.sh schluessel <privat.pem>    new key pair; prints the public key
#   tools/signieren.sh signieren <privat.pem> <datei>...   writes <datei>.sig beside each file
#   tools/signieren.sh pruefen <oeffentlich-base64> <datei>  checks <datei>.sig
#
# The public key (base64 of its 32 bytes) goes into the program's default of
# the setting "VertrauteSchluessel@online"; the private key never leaves the
# maintainer's machine. A signature file holds the base64 text of the 64-byte
# Ed25519 signature of the file's exact bytes, on one line.
set -euo pipefail

fehler() { echo "$*" >&2; exit 2; }
command -v openssl >/dev/null || fehler "openssl fehlt (Paket openssl)."

oeffentlich() {
  # The raw key is the last 32 bytes of the DER form of the public key.
  openssl pkey -in "$1" -pubout -outform DER | tail -c 32 | base64 -w0
  echo
}

case "${1:-}" in
  schluessel)
    [ $# -eq 2 ] || fehler "Aufruf: $0 schluessel <privat.pem>"
    [ -e "$2" ] && fehler "$2 gibt es schon; ein Schlüssel wird nie überschrieben."
    (umask 077 && openssl genpkey -algorithm ed25519 -out "$2")
    echo "Öffentlicher Schlüssel:"
    oeffentlich "$2"
    ;;
  signieren)
    [ $# -ge 3 ] || fehler "Aufruf: $0 signieren <privat.pem> <datei>..."
    schluessel=$2
    shift 2
    for datei in "$@"; do
      openssl pkeyutl -sign -inkey "$schluessel" -rawin -in "$datei" | base64 -w0 > "$datei.sig"
      echo >> "$datei.sig"
      echo "$datei.sig"
    done
    ;;
  pruefen)
    [ $# -eq 3 ] || fehler "Aufruf: $0 pruefen <oeffentlich-base64> <datei>"
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    # DER prefix of an Ed25519 public key, then the 32 raw bytes.
    { printf '\x30\x2a\x30\x05\x06\x03\x2b\x65\x70\x03\x21\x00'; echo "$2" | base64 -d; } > "$tmp/pub.der"
    base64 -d < "$3.sig" > "$tmp/sig"
    openssl pkeyutl -verify -pubin -keyform DER -inkey "$tmp/pub.der" -rawin -in "$3" -sigfile "$tmp/sig"
    ;;
  *)
    fehler "Aufruf: $0 schluessel <privat.pem> | signieren <privat.pem> <datei>... | pruefen <oeffentlich-base64> <datei>"
    ;;
esac

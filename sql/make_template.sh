#!/usr/bin/env bash
# Makes the template database from the numbered scripts of this folder.
#   make_template.sh OUTPUT.FDB
# The scripts are UTF-8 in the repository; the database speaks ISO8859_1.
set -euo pipefail
out=$1
here=$(cd "$(dirname "$0")" && pwd)
export FIREBIRD_LOCK=${FIREBIRD_LOCK:-/tmp/firebird-$(id -un)}
mkdir -p "$FIREBIRD_LOCK" "$(dirname "$out")"
tmp="$out.tmp"
rm -f "$tmp" "$tmp.sql"
{
  echo "SET SQL DIALECT 3;"
  echo "CREATE DATABASE '$tmp' USER 'SYSDBA' PAGE_SIZE 16384 DEFAULT CHARACTER SET ISO8859_1 COLLATION DE_DE;"
  for f in "$here"/[0-9]*.sql; do
    echo "-- $(basename "$f")"
    cat "$f"
    echo
  done
  echo "COMMIT;"
} | iconv -f UTF-8 -t ISO-8859-1 > "$tmp.sql"
if ! isql-fb -q -bail -ch ISO8859_1 -user SYSDBA -i "$tmp.sql" > "$tmp.log" 2>&1; then
  cat "$tmp.log" >&2
  rm -f "$tmp"
  exit 1
fi
rm -f "$tmp.sql" "$tmp.log"
mv -f "$tmp" "$out"

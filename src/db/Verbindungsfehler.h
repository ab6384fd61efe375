#pragma once
// Where a database path points (a file here or a Firebird server) and why a
// connection failed, told in German by cause.
#include "db/Fb.h"

#include <QString>

namespace wk::db {

// "host:/path/file.fdb", "host/3051:/path", "host:alias", "inet://host/path":
// a database on a Firebird server. A drive letter ("C:\...") or a path
// starting with a separator is a local file.
bool istServerPfad(const QString& pfad);

struct ServerPfad {
    QString server;   // "host" or "host/port" (for the services: server + ":service_mgr")
    QString datei;    // path or alias on the server
};
// Splits a server path; an empty server for a local path.
ServerPfad serverPfadZerlegen(const QString& pfad);
// The name of the services manager that serves the database: "service_mgr"
// for a local file, "host/port:service_mgr" for a server.
QString dienstName(const QString& pfad);

enum class Verbindungsursache {
    Unbekannt,
    DateiFehlt,
    KeineDatenbank,        // not a database, or damaged
    KeinSchreibrecht,
    Gesperrt,              // another program holds the file
    ServerNichtErreichbar,
    AnmeldungAbgelehnt,
};

Verbindungsursache fctVerbindungsursache(const DbFehler& e);
// One German sentence per cause.
QString fctUrsachenText(Verbindungsursache u);
// "Die Datenbank\r<pfad>\rkann nicht geöffnet werden:\r<cause>" and the engine's own words.
QString fctVerbindungsfehlerText(const QString& pfad, const DbFehler& e);
QString fctVerbindungsfehlerText(const QString& pfad, Verbindungsursache u, const QString& einzelheiten = {});

} // namespace wk::db

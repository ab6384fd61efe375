/*
 * Tells a database path on a Firebird server from a local file, and turns an engine error into one
 * of the causes of Verbindungsursache with a German sentence. serverPfadZerlegen is the only
 * parser of paths: istServerPfad and dienstName only look at the server part it returns.
 * fctVerbindungsursache checks the error's status codes and, for I/O errors, its arguments and
 * system error number; fctVerbindungsfehlerText joins the path, the cause sentence and the
 * engine's own text into one message.
 */
#include "db/Verbindungsfehler.h"

#include <ibase.h>

#include <QRegularExpression>
#include <cerrno>

namespace wk::db {

namespace {
// The part before the first colon names a server when it is a host name,
// optionally with "/port", and is not a single drive letter.
const QRegularExpression& serverMuster()
{
    // Group 1 is a bracketed address or a name of letters, digits, dot, underscore and hyphen;
    // group 2 is the optional "/port"; group 3 is everything after the first colon. It is built
    // once and shared by all calls.
    static const QRegularExpression r(
        QStringLiteral("^(\\[[0-9A-Fa-f:.]+\\]|[A-Za-z0-9][A-Za-z0-9._-]*)(/[A-Za-z0-9_-]+)?:(.+)$"));
    return r;
}
} // namespace

bool istServerPfad(const QString& pfad) { return !serverPfadZerlegen(pfad).server.isEmpty(); }

ServerPfad serverPfadZerlegen(const QString& pfad)
{
    const QString p = pfad.trimmed();
    static const QRegularExpression url(QStringLiteral("^inet[46]?://([^/]+)/(.+)$"), QRegularExpression::CaseInsensitiveOption);
    auto u = url.match(p);
    if (u.hasMatch()) {
        // inet://host:port/path: the port after a colon there.
        QString server = u.captured(1);
        server.replace(QLatin1Char(':'), QLatin1Char('/'));
        QString datei = u.captured(2);
        // An absolute path keeps its slash ("inet://host//srv/x.fdb" or a drive letter).
        return {server, datei};
    }
    // "host/3051:/data/x.fdb" gives server "host/3051" and file "/data/x.fdb". "/data/x.fdb" fails
    // the pattern because its first character is a separator, and it gets an empty ServerPfad.
    auto m = serverMuster().match(p);
    if (!m.hasMatch()) return {};
    const QString host = m.captured(1);
    // "C:\x.fdb" or "C:/x.fdb": a drive, not a server.
    if (host.size() == 1) return {};
    return {host + m.captured(2), m.captured(3)};
}

QString dienstName(const QString& pfad)
{
    const ServerPfad s = serverPfadZerlegen(pfad);
    // "host/3051:/x.fdb" gives "host/3051:service_mgr".
    return s.server.isEmpty() ? QStringLiteral("service_mgr") : s.server + QStringLiteral(":service_mgr");
}

Verbindungsursache fctVerbindungsursache(const DbFehler& e)
{
    using U = Verbindungsursache;
    // The first matching check wins, so a refused login is reported even when the status also
    // carries a network code.
    if (e.hatCode(isc_login)) return U::AnmeldungAbgelehnt;
    if (e.hatCode(isc_network_error) || e.hatCode(isc_net_connect_err) || e.hatCode(isc_conn_lost)) return U::ServerNichtErreichbar;
    if (e.hatCode(isc_no_priv) || e.hatCode(isc_io_access_err)) return U::KeinSchreibrecht;
    if (e.hatCode(isc_lock_timeout) || e.hatCode(isc_lock_conflict) || e.hatCode(isc_lock_dir_access)) return U::Gesperrt;
    if (e.hatCode(isc_bad_db_format) || e.hatCode(isc_db_corrupt) || e.hatCode(isc_wrong_ods)) return U::KeineDatenbank;
    if (e.hatCode(isc_io_error)) {
        // A generic I/O error is narrowed first by the operation named in its first argument, then
        // by the system error number, then by the words of all arguments. If none of these
        // matches, it ends as Unbekannt.
        const QString operation = e.argumente().value(0).toLower();
        const int sys = e.systemFehler();
        if (operation == QLatin1String("lock")) return U::Gesperrt;
        if (sys == ENOENT || sys == ENOTDIR) return U::DateiFehlt;
        if (sys == EACCES || sys == EPERM || sys == EROFS) return U::KeinSchreibrecht;
        if (sys == EAGAIN || sys == EBUSY || sys == ETXTBSY) return U::Gesperrt;
        // From a server the system's error comes as its text only.
        const QString worte = e.argumente().join(QLatin1Char(' '));
        if (worte.contains(QLatin1String("No such file or directory"))) return U::DateiFehlt;
        if (worte.contains(QLatin1String("Permission denied")) || worte.contains(QLatin1String("Read-only file system")))
            return U::KeinSchreibrecht;
        // A short or unreadable file: whatever it is, no usable database.
        if (operation == QLatin1String("read") || e.hatCode(isc_io_read_err)) return U::KeineDatenbank;
    }
    return U::Unbekannt;
}

QString fctUrsachenText(Verbindungsursache u)
{
    using U = Verbindungsursache;
    switch (u) {
    case U::DateiFehlt: return QStringLiteral("Die Datenbankdatei wurde nicht gefunden.");
    case U::KeineDatenbank: return QStringLiteral("Die Datei ist keine Firebird-Datenbank oder sie ist beschädigt.");
    case U::KeinSchreibrecht: return QStringLiteral("Für die Datenbankdatei fehlt das Schreibrecht.");
    case U::Gesperrt:
        return QStringLiteral("Die Datenbank wird von einem anderen Programm benutzt und ist gesperrt "
                              "(zum Beispiel von einem zweiten Wandkladde).");
    case U::ServerNichtErreichbar:
        return QStringLiteral("Der Datenbankserver ist nicht erreichbar (Rechnername, Port oder Netzwerk prüfen).");
    case U::AnmeldungAbgelehnt:
        return QStringLiteral("Der Datenbankserver hat die Anmeldung abgelehnt: Benutzer oder Passwort stimmen nicht.");
    case U::Unbekannt: break;
    }
    // Unbekannt, and any value the switch does not return for, gets the general sentence.
    return QStringLiteral("Der Datenbank Server ist nicht aktiv \roder wird von einem anderen Programm blockiert.");
}

QString fctVerbindungsfehlerText(const QString& pfad, Verbindungsursache u, const QString& einzelheiten)
{
    QString t = QStringLiteral("Die Datenbank\r%1\rkann nicht geöffnet werden:\r%2").arg(pfad, fctUrsachenText(u));
    // The lines are separated by "\r". The engine's details follow after a blank line in
    // parentheses, and only when they are not empty.
    if (!einzelheiten.isEmpty()) t += QStringLiteral("\r\r(") + einzelheiten + QLatin1Char(')');
    return t;
}

QString fctVerbindungsfehlerText(const QString& pfad, const DbFehler& e)
{
    return fctVerbindungsfehlerText(pfad, fctVerbindungsursache(e), e.text());
}

} // namespace wk::db

#include "db/sicherung/Gemeinsam.h"

#include "config/Dialoge.h"
#include "config/Einstellungen.h"
#include "config/Fortschritt.h"
#include "config/Konfiguration.h"
#include "config/Registry.h"
#include "db/DM1.h"
#include "db/FbIntern.h"
#include "db/Verbindungsfehler.h"
#include "db/sicherung/Dienst.h"
#include "db/sicherung/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <memory>

namespace wk::db::sicherung::intern {

namespace e = wk::einstellung;

QString jetztText() { return QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")); }

void zeile(const QString& t) { wk::meldungsbereich().zeile(t); }

QString ordnerVon(const QString& datei) { return QFileInfo(datei).absolutePath(); }

// Removes a file of ours, read-only or not; true when it is gone.
bool entfernen(const QString& datei)
{
    if (!QFileInfo::exists(datei) && !QFileInfo(datei).isSymLink()) return true;
    QFile::setPermissions(datei, QFile::permissions(datei) | QFile::WriteOwner | QFile::ReadOwner);
    return QFile::remove(datei);
}

// German words for a system error number of a file operation.
QString systemFehlerText(int fehler)
{
    switch (fehler) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return QStringLiteral("Auf dem Datenträger ist nicht genug Platz.");
    case EACCES:
    case EPERM:
    case EROFS: return QStringLiteral("Es fehlt das Recht, in diesen Ordner zu schreiben.");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("Der Ordner oder die Datei wurde nicht gefunden.");
    default: break;
    }
    return {};
}

// A copy that says why it failed; a half copy is removed.
bool dateiKopieren(const QString& von, const QString& nach, QString* warum)
{
    QFile ein(von), aus(nach);
    errno = 0;
    if (!ein.open(QIODevice::ReadOnly)) {
        *warum = systemFehlerText(errno) + QLatin1Char(' ') + ein.errorString();
        return false;
    }
    errno = 0;
    if (!aus.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *warum = systemFehlerText(errno) + QLatin1Char(' ') + aus.errorString();
        return false;
    }
    std::vector<char> puffer(1 << 20);
    for (;;) {
        const qint64 n = ein.read(puffer.data(), qint64(puffer.size()));
        if (n < 0) {
            *warum = ein.errorString();
            aus.close();
            QFile::remove(nach);
            return false;
        }
        if (n == 0) break;
        errno = 0;
        if (aus.write(puffer.data(), n) != n || !aus.flush()) {
            *warum = systemFehlerText(errno ? errno : ENOSPC) + QLatin1Char(' ') + aus.errorString();
            aus.close();
            QFile::remove(nach);
            return false;
        }
    }
    aus.close();
    return true;
}

// Whether an engine elsewhere has the database file open: it holds a lock on
// the file for as long. Asked without opening the database, which would
// change its header.
bool vonAnderemGehalten(const QString& datei)
{
    const int fd = ::open(QFile::encodeName(datei).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool gehalten = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return gehalten;
}

// Puts `von` in the place of `nach` in one step: whoever looks sees the old
// file or the new one, never none and never half of one.
bool ersetzen(const QString& von, const QString& nach)
{
    return std::rename(QFile::encodeName(von).constData(), QFile::encodeName(nach).constData()) == 0;
}

// German words for what went wrong with a file the services wrote or read.
QString dateiFehlerText(const DbFehler& f) { return systemFehlerText(f.systemFehler()); }

QString sicherungsFehlerText(const QString& datei, const DbFehler& f)
{
    const QString warum = dateiFehlerText(f);
    QString t = QStringLiteral("Die Datensicherung nach\r%1\rist fehlgeschlagen.").arg(datei);
    if (!warum.isEmpty()) t += QLatin1Char('\r') + warum;
    return t + QStringLiteral("\r\r(") + f.text() + QLatin1Char(')');
}

QString wiederherstellungsFehlerText(const QString& datei, const DbFehler& f)
{
    QString warum = dateiFehlerText(f);
    if (warum.isEmpty() && f.systemFehler() == 0)
        warum = QStringLiteral("Die Datei %1 ist keine gültige Datensicherung oder sie ist unvollständig.").arg(datei);
    return warum + QStringLiteral("\r\r(") + f.text() + QLatin1Char(')');
}

// Size on the drive: whole clusters, in KB with two decimals or, above 1024 KB, in MB.
QString groessenText(const QString& datei)
{
    const qint64 groesse = QFileInfo(datei).size();
    const QStorageInfo platte(ordnerVon(datei));
    const qint64 block = std::max<qint64>(platte.blockSize(), 1);
    const double belegt = double((groesse + block - 1) / block * block);
    const QLocale de(QLocale::German, QLocale::Germany);
    const double kb = belegt / 1024.0;
    if (kb > 1024.0) return de.toString(kb / 1024.0, 'f', 2) + QStringLiteral(" MB");
    return de.toString(kb, 'f', 2) + QStringLiteral(" KB");
}

bool gleichesLaufwerk(const QString& a, const QString& b)
{
    const QStorageInfo x(ordnerVon(a)), y(ordnerVon(b));
    return x.isValid() && y.isValid() && x.device() == y.device() && x.rootPath() == y.rootPath();
}

// Each output line of a service: into the message pane when wanted, one step of the bar.
FbDienst::Zeile zeilenZiel(bool inDenBereich)
{
    return [inDenBereich](const QString& t) {
        if (inDenBereich) zeile(t);
        auto& f = wk::fortschritt();
        if (f.position() + 1 > f.maximum()) f.setzeMaximum(f.position() + 100);
        f.setzePosition(f.position() + 1);
        wk::ereignisseVerarbeiten();
    };
}

// A backup streamed from a server into a local file.
void stromSichern(FbDienst& d, const QString& datenbank, const QString& datei)
{
    QFile aus(datei);
    if (!aus.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        DbFehler f(aus.errorString());
        f.setzeDetails({}, aus.error() == QFileDevice::PermissionsError ? EACCES : EIO);
        throw f;
    }
    qint64 gesamt = 0, gemeldet = 0;
    auto zeilen = zeilenZiel(false);
    d.sichern(datenbank, {}, {}, [&](const char* daten, int n) {
        if (aus.write(daten, n) != n) {
            DbFehler f(QStringLiteral("Schreiben in %1 fehlgeschlagen: %2").arg(datei, aus.errorString()));
            f.setzeDetails({}, aus.error() == QFileDevice::ResourceError ? ENOSPC : EIO);
            throw f;
        }
        gesamt += n;
        if (gesamt - gemeldet >= (1 << 20)) {
            gemeldet = gesamt;
            zeilen({});
        }
    });
    if (!aus.flush()) {
        DbFehler f(aus.errorString());
        f.setzeDetails({}, ENOSPC);
        throw f;
    }
    aus.close();
    zeile(QStringLiteral("%1 Bytes vom Datenbankserver übertragen").arg(gesamt));
}

// A restore fed from a local file (a server reads it through the connection).
void stromWiederherstellen(FbDienst& d, const QString& quelle, const QString& datenbank, bool ersetzenErlaubt,
                           const FbDienst::Zeile& zeilen)
{
    QFile ein(quelle);
    if (!ein.open(QIODevice::ReadOnly)) {
        DbFehler f(ein.errorString());
        f.setzeDetails({}, ENOENT);
        throw f;
    }
    d.wiederherstellen({}, datenbank, ersetzenErlaubt, zeilen, [&](char* ziel, qint64 max) { return ein.read(ziel, max); });
}

// Opens a restored database and checks it is a logbook.
void logbuchPruefen(const QString& pfad)
{
    FbVerbindung v;
    v.oeffnen(pfad, TDM1::benutzerName(), TDM1::passwort());
    FbAbfrage q(v);
    q.setSql(QStringLiteral("select count(*) from rdb$relations where trim(rdb$relation_name) = 'DB_INTERNA'"));
    q.oeffnen();
    const bool logbuch = q.wert(0).toInt() == 1;
    q.schliessen();
    if (logbuch) {
        q.setSql(QStringLiteral("select db_version_comp from db_interna"));
        q.oeffnen();
        if (!q.eof()) return;
    }
    throw DbFehler(TextKeinLogbuch);
}

// Drops a scratch database on a server; errors do not matter.
void datenbankLoeschen(const QString& pfad)
{
    try {
        FbVerbindung v;
        v.oeffnen(pfad, TDM1::benutzerName(), TDM1::passwort());
        v.datenbankLoeschen();
    } catch (const DbFehler&) {
    }
}

// The name a server gives its own file, for a scratch database beside it.
QString serverDateiname(TDM1& dm, const QString& pfad)
{
    QString datei;
    try {
        datei = dm.fctSQLWert(QStringLiteral("select mon$database_name as n from mon$database"), QStringLiteral("N"))
                    .toString()
                    .trimmed();
    } catch (const DbFehler&) {
    }
    return datei.isEmpty() ? serverPfadZerlegen(pfad).datei : datei;
}

QString nebenDatei(const QString& datei, const QString& anhang)
{
    const int schnitt = std::max(datei.lastIndexOf(QLatin1Char('/')), datei.lastIndexOf(QLatin1Char('\\')));
    QString name = datei.mid(schnitt + 1);
    const int punkt = name.lastIndexOf(QLatin1Char('.'));
    if (punkt > 0) name.truncate(punkt);
    return datei.left(schnitt + 1) + name + anhang;
}

} // namespace wk::db::sicherung::intern

#include "online/Sicherung.h"

#include "config/Einstellungen.h"
#include "config/Konfiguration.h"
#include "db/DM1.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace wk::online {

// Until the backup of the logbook has its own entry point, the database file
// is copied while no connection holds it: a closed Firebird file is a
// complete copy of the logbook.
bool fctSicherungVorUpdate(QString* datei, QString* fehler)
{
    auto& dm = wk::db::dm1();
    const QString pfad = dm.verbindung().pfad();
    const auto scheitern = [&](const QString& text) {
        if (fehler) *fehler = text;
        return false;
    };
    if (pfad.isEmpty() || !QFileInfo(pfad).isFile())
        return scheitern(QStringLiteral("Die Datenbank \"%1\" ist keine Datei dieses Rechners; sie kann hier nicht gesichert werden.").arg(pfad));
    QString ordner = wk::einstellung::DatenSicherungPfad.lesen();
    if (ordner.isEmpty()) ordner = QFileInfo(pfad).absolutePath();
    if (!QDir().mkpath(ordner)) return scheitern(QStringLiteral("Der Sicherungsordner \"%1\" kann nicht angelegt werden.").arg(ordner));
    const QString ziel = QDir(ordner).filePath(
        QStringLiteral("WKVorUpdate %1.fdb").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh-mm-ss"))));

    dm.pcdDBVerbindungAbbauen();
    QFile quelle(pfad);
    const bool kopiert = quelle.copy(ziel);
    const QString kopierFehler = quelle.errorString();
    const bool verbunden = dm.fctDBVerbindungAufbauen(pfad);
    if (!kopiert) {
        QFile::remove(ziel);
        return scheitern(QStringLiteral("Die Sicherung nach \"%1\" ist fehlgeschlagen: %2").arg(ziel, kopierFehler));
    }
    if (!verbunden) return scheitern(QStringLiteral("Nach der Sicherung konnte die Datenbank nicht wieder geöffnet werden."));
    if (datei) *datei = ziel;
    return true;
}

} // namespace wk::online

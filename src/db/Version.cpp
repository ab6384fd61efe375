/*
 * Reads the connected logbook's version and the highest version this installation knows, and stops
 * the start when the logbook is newer.
 */
#include "db/Version.h"

#include "config/Dialoge.h"
#include "db/DM1.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <algorithm>

namespace wk::db {

int fctDBVersion()
{
    try {
        return int(dm1().fctSQLZahl(QStringLiteral("select db_version_comp from db_interna")));
    } catch (const DbFehler&) {
        // Any database error while reading the version gives 0.
        return 0;
    }
}

int fctBekannteDBVersion(const QString& programmordner, int programmVersion)
{
    int hoechste = programmVersion;
    QFile f(QDir(programmordner).filePath(QStringLiteral("DBUpdates/SQLUpdates.xml")));
    if (!f.open(QIODevice::ReadOnly)) return hoechste;
    QXmlStreamReader x(&f);
    while (!x.atEnd()) {
        // Every version_c element anywhere in the file counts. Text that is not a number is
        // skipped, and the result never falls below programVersion.
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("version_c")) {
            bool ok = false;
            const int v = x.readElementText().trimmed().toInt(&ok);
            if (ok) hoechste = std::max(hoechste, v);
        }
    }
    return hoechste;
}

bool fctDBZuNeu(int bekannt)
{
    const int version = fctDBVersion();
    // Equal versions pass. An unreadable version (0) passes too, as long as bekannt is not
    // negative.
    if (version <= bekannt) return false;
    wk::dialoge().fehler(
        QStringLiteral("Die Datenbank hat die Version %1, dieses Programm kennt Datenbanken nur bis zur Version %2.\r"
                       "Sie wurde mit einer neueren Programmversion bearbeitet. Bitte installiere die neue "
                       "Programmversion.\r\rDie Datenbank wird nicht verändert; das Programm wird jetzt beendet.")
            .arg(version)
            .arg(bekannt));
    return true;
}

} // namespace wk::db

/*
 * Writes a window's page into one file, chosen on the first write, and deletes that file when the
 * object is destroyed.
 */
#include "views/Seitendatei.h"

#include <QDir>
#include <QFile>

namespace wk::views {

Seitendatei::~Seitendatei() { entfernen(); }

bool Seitendatei::schreiben(const QString& html)
{
    if (pfad_.isEmpty()) {
        QDir d(ordner_);
        if (!d.exists()) return false;
        // Tries wk_temp_1, wk_temp_2, … and takes the first name with no file. If all 99999 exist,
        // the write fails.
        for (int n = 1; n < 100000; ++n) {
            const QString p = d.filePath(SeitendateiPraefix + QString::number(n));
            if (!QFile::exists(p)) {
                pfad_ = p;
                break;
            }
        }
        if (pfad_.isEmpty()) return false;
    }
    QFile f(pfad_);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray daten = html.toUtf8();
    // A short write counts as failure.
    return f.write(daten) == daten.size();
}

void Seitendatei::entfernen()
{
    if (!pfad_.isEmpty()) QFile::remove(pfad_);
}

} // namespace wk::views

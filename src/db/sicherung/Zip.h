#pragma once
// Backups in ZIP archives (libzip): one member, named like the backup file.
#include <QString>
#include <functional>

namespace wk::db::sicherung {

// Packs `datei` into `archiv` as the member named like the file (no folder).
// The archive is written aside and renamed, so a failure leaves no half
// archive; false with a German text.
bool fctZippen(const QString& datei, const QString& archiv, QString* fehler,
               const std::function<void(double)>& fortschritt = {});

// Unpacks the backup of `archiv` into the folder `ziel`: the member named like
// the archive without ".zip" (file name only), else the archive's only
// ".fbk"/".gbk" member. Returns the unpacked file, or empty with a German text.
QString fctEntpacken(const QString& archiv, const QString& ziel, QString* fehler);

} // namespace wk::db::sicherung

#pragma once
// Transfer of the previous program generation's Paradox tables into the
// staging tables IMPORT_WK5_*: table by file name, field by column name (any
// case), texts decoded from the table's code page. One unit of work: the old
// staging rows give way to the new ones, or nothing changes.
#include <QString>
#include <QStringList>

#include <functional>

namespace wk::import::wk5 {

// The tables the transfer knows: file name without ".DB" = staging table without "IMPORT_WK5_".
const QStringList& bekannteTabellen();

struct Uebertragung {
    bool erfolg = false;
    bool abgebrochen = false;
    QString jobId;
    int tabellen = 0;   // tables staged
    int zeilen = 0;     // rows staged
    int fehler = 0;     // rows, tables or fields named in the protocol
};

// protokoll gets each line; abbruch is asked after every row (true: stop, nothing kept).
Uebertragung uebertragen(const QString& ordner, const std::function<void(const QString&)>& protokoll,
                         const std::function<bool()>& abbruch = {});

} // namespace wk::import::wk5

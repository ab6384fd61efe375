#pragma once
// The field mapping of the online route synchronisation in the configuration
// document: root > sync > wko_wege > feld (wk, titel, wko, modus, info), one
// entry per column of WEGE. Changes live in the document and reach the file
// with its next save.
#include <QList>
#include <QString>
#include <QStringList>

namespace wk::sync {

struct Feld {
    QString wk;      // column of the logbook
    QString titel;   // caption; the column name when empty
    QString wko;     // field of the online service, empty: none
    QString modus;   // WennLeer, Anfügen, ImmerErsetzen, Nie
    QString info;
    QString beschriftung() const { return titel.trimmed().isEmpty() ? wk : titel; }
};

// The merge modes, in the order the editor offers them.
QStringList modi();

// Every entry, in document order (empty when there is no mapping).
QList<Feld> felder();
// Sets wko and modus of every entry whose wk is the column; the number changed.
int zuweisen(const QString& wk, const QString& wko, const QString& modus);
// Makes one entry per column (mode "WennLeer", nothing else) when the
// document has no entries yet; the number made.
int skelettAnlegen(const QStringList& spalten);
// Clears wko and sets modus "Nie" for every entry of the column.
int loeschen(const QString& wk);

} // namespace wk::sync

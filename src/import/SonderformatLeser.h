#pragma once
// Reads an ascent list for the staging table, record by record: a title row
// names the columns, a GUID in a quality field is taken as the GUID, and
// values the staging table cannot hold are refused, never changed. Knows no
// database: the column lengths are given.
#include "import/Sonderformat.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace wk::import {

// „text“, as protocol lines quote what the file says.
QString inZeichen(const QString& s);

class SonderformatLeser {
public:
    explicit SonderformatLeser(QIODevice& geraet);
    // Character lengths of the staging table's columns (0, missing: no limit).
    void laengenSetzen(QHash<QString, int> laengen) { laengen_ = std::move(laengen); }

    Kodierung kodierung() const { return csv_.kodierung(); }
    int nichtLeereZeilen() const { return csv_.nichtLeereZeilen(); }

    struct Satz {
        int zeile = 0;              // first line of the record
        QString text;               // the record as read, trimmed
        int position = 0;           // lines not blank read so far
        bool leer = false;          // nothing to do but move on
        bool kopfzeile = false;     // a title row: read, not staged
        QStringList hinweise;       // for the protocol, each behind "[Hinweis][zeile] "
        QString fehler;             // the record is refused: why (with the record's text)
        QVector<QVariant> werte;    // by column, when neither
    };
    // false at the end of the file.
    bool naechster(Satz& s);

private:
    bool kopfzeileLesen(const QStringList& felder, Satz& s);
    QString wertePruefen(const std::array<QString, SpaltenAnzahl>& w, Satz& s) const;

    CsvLeser csv_;
    QHash<QString, int> laengen_;
    QVector<int> zuordnung_;   // field position -> column; a title row may change it
    bool erster_ = true;
    int position_ = 0;
};

} // namespace wk::import

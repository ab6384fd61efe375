#pragma once
// Logbooks exported by climbing web sites (theCrag, 8a.nu, Mountain Project,
// UKClimbing as CSV or .xlsx), told apart by their title row and read into
// the columns of the special-format staging table: places, route, grade with
// its scale, date, kind and style, partners, note, and the site's ascent id.
#include "import/Sonderformat.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace wk::import::fremd {

enum class Logbuchformat { Unbekannt, TheCrag, AchtANu, MountainProject, UKClimbing };

QString formatName(Logbuchformat f);
// The key of the site in QUELLEN; the ascent ids of the site are kept under it.
int quelleVon(Logbuchformat f);

struct FremdeZeile {
    int zeile = 0;                           // line (or sheet row) of the record, from 1
    QString text;                            // the record as read, for the protocol
    std::array<QString, SpaltenAnzahl> w;    // staging columns
    QString fremdId;                         // the site's ascent id, empty: none
    QStringList hinweise;                    // read, but something was left out
    QString fehler;                          // not readable: why
};

struct Logbuch {
    Logbuchformat format = Logbuchformat::Unbekannt;
    QString fehler;             // the file as a whole could not be read
    bool xlsx = false;
    QList<FremdeZeile> zeilen;
};

// Reads the file; a file of none of the formats comes back with fehler set
// to the message naming what was expected.
Logbuch logbuchLesen(const QString& pfad);
// The same for a text already decoded (CSV) or rows of cells (.xlsx).
Logbuch logbuchAusZeilen(const QList<QStringList>& zeilen, const QList<int>& nummern);

// The program's country code (LAND.NKZ) for an English name or an ISO code
// ("Germany", "DE", "DEU" -> "D"); the text itself when the table lacks it.
QString landKuerzel(const QString& land);

// The ascent date of a site: "2023-05-31", "2023-05-31T10:00:00Z",
// "31/May/23", "??/Apr/23", "??/???/23", a workbook's day number; as the
// staging column writes it.
QString datumLesen(const QString& text);

// Rows of cells of the first sheet of an .xlsx workbook; fehler says why not.
QList<QStringList> xlsxLesen(const QString& pfad, QList<int>& nummern, QString& fehler);

// Splits comma-separated text into records of fields (quotes as spreadsheets
// write them, line breaks inside quotes kept); nummern: first line of each.
QList<QStringList> kommaListe(const QString& text, QList<int>& nummern);

} // namespace wk::import::fremd

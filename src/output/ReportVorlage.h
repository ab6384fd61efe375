#pragma once
// Report templates: HTML files of the folder "Reportvorlagen" with the data of
// a report filled in. The data are named connections (rows of fields, the
// names the report connections carry: "Rv_Begehungen", ...) and parameters
// ("NUTZERNAME", "JAHR", ...).
//
//   {{NAME}}                 the current row's field NAME (innermost loop
//                            first), else the parameter NAME; HTML-escaped,
//                            line breaks as <br>
//   {{#NAME}} ... {{/NAME}}  the part for every row of connection NAME; for a
//                            value NAME: the part once when it is not empty
//   {{?NAME}} ... {{/NAME}}  the part once when connection NAME has rows, or
//                            the value NAME is not empty (a table around rows)
//   {{^NAME}} ... {{/NAME}}  the part when connection NAME has no rows, or the
//                            value NAME is empty
//   {{#wechsel FELD}} ... {{/wechsel}}
//                            inside a loop: the part when FELD differs from
//                            the previous row's (group headings)
// Inside a loop also _NR (1, 2, ...), _ERSTE and _LETZTE ("1" on the first or
// last row, else empty) - for a table per group.
// Names are compared without case; unknown names are empty.
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

namespace wk::output {

using Zeilen = QVector<QVariantMap>;

struct ReportDaten {
    QHash<QString, QString> parameter;
    QHash<QString, Zeilen> verbindungen;
    void setzeParameter(const QString& name, const QString& wert) { parameter.insert(name.toUpper(), wert); }
    void setzeVerbindung(const QString& name, const Zeilen& z) { verbindungen.insert(name.toUpper(), z); }
};

// The filled template; fehler gets a German text when the template is broken
// (a section that is never closed, or closed by another name).
QString vorlageFuellen(const QString& vorlage, const ReportDaten& d, QString* fehler = nullptr);

// A value as report text: dates as dd.mm.yyyy, numbers as they are.
QString wertText(const QVariant& v);
// HTML-escaped, line breaks as <br>.
QString htmlText(const QString& s);

} // namespace wk::output

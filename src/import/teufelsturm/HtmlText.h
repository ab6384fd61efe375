#pragma once
// The visible text of a web page, line by line, as a browser would show it:
// block elements end a line, table cells of a row stand side by side, scripts,
// styles and comments are gone, entities are decoded, runs of blanks are one
// blank, and empty lines are left out.
#include <QString>
#include <QStringList>

namespace wk::import::tt {

QStringList htmlZeilen(const QString& html);

// Decodes named (HTML 4) and numeric character references.
QString entitaetenDekodieren(const QString& text);

// The characters of a text that the logbook's character set (Latin-1) cannot
// hold, each once, in order; empty when all fit.
QString nichtLatin1(const QString& text);

} // namespace wk::import::tt

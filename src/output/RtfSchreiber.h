#pragma once
// A small RTF writer over a laid-out QTextDocument: paragraphs with their
// alignment and page breaks, runs with font size, bold, italic, underline and
// colour, tables with column widths, shaded cells and repeated header rows.
// Word processors open the result; nothing of the document's text is lost.
#include <QString>

class QTextDocument;

namespace wk::output {

// textBreiteTwips: the width tables are laid out to (A4 minus margins).
QString rtfAusDokument(const QTextDocument& doc, const QString& titel = {}, int textBreiteTwips = 10206);

// RTF text of a string: \ { } escaped, line breaks as \line, Latin-1 as \'xx,
// beyond as \uN?.
QString rtfZeichen(const QString& s);

} // namespace wk::output

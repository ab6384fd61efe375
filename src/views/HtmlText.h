#pragma once
// The one way text from the database enters a generated page: escaped, so a
// name with "<", "&" or a quote shows as typed and cannot change the page.
#include <QString>

namespace wk::views {

// & < > " ' as entities.
QString htmlText(const QString& text);
// The same, line breaks (CR, LF, CRLF) as <br>: notes, comments, tips.
QString htmlZeilen(const QString& text);

} // namespace wk::views

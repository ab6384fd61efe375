/*
 * Escapes text for HTML character by character; htmlZeilen escapes first and only then inserts
 * <br>, so its own tags are never escaped.
 */
#include "views/HtmlText.h"

namespace wk::views {

QString htmlText(const QString& text)
{
    QString t;
    t.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': t += QLatin1String("&amp;"); break;
        case '<': t += QLatin1String("&lt;"); break;
        case '>': t += QLatin1String("&gt;"); break;
        case '"': t += QLatin1String("&quot;"); break;
        case '\'': t += QLatin1String("&#39;"); break;
        default: t += c;
        }
    }
    return t;
}

QString htmlZeilen(const QString& text)
{
    QString t = htmlText(text);
    // CRLF is replaced first, so a Windows line break gives one <br>, not two.
    t.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    t.replace(QLatin1Char('\r'), QLatin1String("<br>"));
    t.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return t;
}

} // namespace wk::views

/*
 * Turns a web page into lines of visible text and decodes HTML character references. entitaeten
 * builds a name-to-character table once, from the Latin-1 name list plus a few typographic names.
 * htmlZeilen first cuts out comments, scripts, styles, head, title and everything before the body
 * tag. It then walks the remaining tags: block tags break the line, table cells add a blank, and
 * each text piece between tags has its whitespace collapsed and its entities decoded before the
 * result is split and trimmed into lines. nichtLatin1 separately reports characters above code
 * point 255.
 */
#include "import/teufelsturm/HtmlText.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace wk::import::tt {

namespace {

// The entities of Latin-1 in the order of their code points 160..255.
const char* const Latin1Namen[] = {
    "nbsp", "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect", "uml", "copy", "ordf", "laquo", "not", "shy", "reg",
    "macr", "deg", "plusmn", "sup2", "sup3", "acute", "micro", "para", "middot", "cedil", "sup1", "ordm", "raquo", "frac14",
    "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc", "Atilde", "Auml", "Aring", "AElig", "Ccedil", "Egrave",
    "Eacute", "Ecirc", "Euml", "Igrave", "Iacute", "Icirc", "Iuml", "ETH", "Ntilde", "Ograve", "Oacute", "Ocirc", "Otilde",
    "Ouml", "times", "Oslash", "Ugrave", "Uacute", "Ucirc", "Uuml", "Yacute", "THORN", "szlig", "agrave", "aacute", "acirc",
    "atilde", "auml", "aring", "aelig", "ccedil", "egrave", "eacute", "ecirc", "euml", "igrave", "iacute", "icirc", "iuml",
    "eth", "ntilde", "ograve", "oacute", "ocirc", "otilde", "ouml", "divide", "oslash", "ugrave", "uacute", "ucirc", "uuml",
    "yacute", "thorn", "yuml"};

// Built on the first call as a function-local static and returned by reference afterwards; every
// name maps to exactly one UTF-16 character.
const QHash<QString, QChar>& entitaeten()
{
    static const QHash<QString, QChar> t = [] {
        QHash<QString, QChar> h;
        // The list position gives the code point, so the list order must not change: index 0
        // "nbsp" becomes 160, and index 36 "Auml" becomes 196.
        for (int i = 0; i < 96; ++i) h.insert(QLatin1String(Latin1Namen[i]), QChar(160 + i));
        const std::pair<const char*, char16_t> weitere[] = {
            {"amp", u'&'}, {"lt", u'<'}, {"gt", u'>'}, {"quot", u'"'}, {"apos", u'\''}, {"ndash", u'\u2013'},
            {"mdash", u'\u2014'}, {"lsquo", u'\u2018'}, {"rsquo", u'\u2019'}, {"sbquo", u'\u201A'}, {"ldquo", u'\u201C'},
            {"rdquo", u'\u201D'}, {"bdquo", u'\u201E'}, {"hellip", u'\u2026'}, {"euro", u'\u20AC'}, {"bull", u'\u2022'},
            {"trade", u'\u2122'}, {"lsaquo", u'\u2039'}, {"rsaquo", u'\u203A'}, {"thinsp", u'\u2009'}, {"ensp", u'\u2002'},
            {"emsp", u'\u2003'}};
        // All of these names lie in the Basic Multilingual Plane, so a single QChar holds each
        // one.
        for (const auto& [n, c] : weitere) h.insert(QLatin1String(n), QChar(c));
        return h;
    }();
    return t;
}

// Matches exact lower-case names only, so callers must lower-case first; td, th and inline tags
// such as span or a are not in the set.
bool istBlock(const QString& tag)
{
    static const QSet<QString> bloecke = {
        QStringLiteral("address"), QStringLiteral("article"), QStringLiteral("aside"), QStringLiteral("blockquote"),
        QStringLiteral("br"), QStringLiteral("caption"), QStringLiteral("center"), QStringLiteral("dd"), QStringLiteral("div"),
        QStringLiteral("dl"), QStringLiteral("dt"), QStringLiteral("fieldset"), QStringLiteral("figcaption"),
        QStringLiteral("figure"), QStringLiteral("footer"), QStringLiteral("form"), QStringLiteral("h1"), QStringLiteral("h2"),
        QStringLiteral("h3"), QStringLiteral("h4"), QStringLiteral("h5"), QStringLiteral("h6"), QStringLiteral("header"),
        QStringLiteral("hr"), QStringLiteral("li"), QStringLiteral("main"), QStringLiteral("nav"), QStringLiteral("ol"),
        QStringLiteral("option"), QStringLiteral("p"), QStringLiteral("pre"), QStringLiteral("section"), QStringLiteral("table"),
        QStringLiteral("tbody"), QStringLiteral("tfoot"), QStringLiteral("thead"), QStringLiteral("tr"), QStringLiteral("ul")};
    return bloecke.contains(tag);
}

} // namespace

QString entitaetenDekodieren(const QString& text)
{
    // Without any '&' there is nothing to decode, and the input is returned as it is.
    if (!text.contains(QLatin1Char('&'))) return text;
    // Decimal references take up to 7 digits, hex up to 6, and names 2 to 10 characters; the
    // semicolon is optional, so "&amp" with no semicolon is decoded too, while a one-letter "&a"
    // never matches.
    static const QRegularExpression re(QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9A-Fa-f]{1,6}|[A-Za-z][A-Za-z0-9]{1,9});?"));
    QString aus;
    aus.reserve(text.size());
    int pos = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        // Text between two matches is copied unchanged, and pos moves past the reference just
        // consumed.
        aus += text.mid(pos, m.capturedStart() - pos);
        pos = m.capturedEnd();
        const QString n = m.captured(1);
        if (n.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            // An 'x' or 'X' after '#' selects base 16, otherwise base 10; the digit limits in the
            // pattern keep both values inside uint.
            const uint cp = (n.size() > 1 && (n[1] == QLatin1Char('x') || n[1] == QLatin1Char('X'))) ? n.mid(2).toUInt(&ok, 16)
                                                                                                       : n.mid(1).toUInt(&ok, 10);
            // Numbers 128..159 mean the Windows-1252 characters on old pages.
            if (ok && cp >= 0x80 && cp <= 0x9F) {
                static const char16_t win[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                                 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
                // cp - 0x80 lies in 0..31 here, so the index always fits the 32-entry table.
                aus += QChar(win[cp - 0x80]);
            } else if (ok && cp > 0 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
                const char32_t c = cp;
                // fromUcs4 yields a surrogate pair above 0xFFFF, so "&#x1F600;" adds two QChars.
                aus += QString::fromUcs4(&c, 1);
            } else {
                aus += m.captured(0);
            }
            continue;
        }
        // The lookup is case-sensitive: "&auml;" and "&Auml;" give different letters, and "&AMP;"
        // stays as written.
        const auto e = entitaeten().constFind(n);
        if (e != entitaeten().constEnd()) aus += *e;
        else aus += m.captured(0);   // unknown: left as written
    }
    // Appends the text after the last reference, or the whole text when no reference matched.
    aus += text.mid(pos);
    return aus;
}

// Output lines are never empty, are trimmed, and contain no run of more than one blank.
QStringList htmlZeilen(const QString& html)
{
    QString s = html;
    // Order matters: "\r\n" is handled first, so a Windows line end becomes one "\n" rather than
    // two.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    static const QRegularExpression weg(
        QStringLiteral("<!--.*?-->|<script\\b.*?</script\\s*>|<style\\b.*?</style\\s*>|<head\\b.*?</head\\s*>|<title\\b.*?</title\\s*>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // The patterns are non-greedy and need a closing tag, so an unclosed <script> or comment is
    // not removed and is treated as ordinary tags and text.
    s.remove(weg);
    static const QRegularExpression body(QStringLiteral("<body\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    const auto b = body.match(s);
    // Drops everything up to and including the body tag; a page without one is kept whole.
    if (b.hasMatch()) s = s.mid(b.capturedEnd());

    QString text;
    text.reserve(s.size());
    // Group 1 holds a closing slash and group 2 the tag name; "<!...>" declarations match the
    // second alternative with an empty name and so add nothing.
    static const QRegularExpression tag(QStringLiteral("<\\s*(/?)\\s*([A-Za-z][A-Za-z0-9]*)[^>]*>|<![^>]*>"));
    static const QRegularExpression blank(QStringLiteral("\\s+"));
    int pos = 0;
    // Whitespace, including source line breaks, collapses before decoding, so a blank produced by
    // "&nbsp;" survives this step and is only turned into a space at the final line split.
    auto stueck = [&](int bis) {
        QString t = s.mid(pos, bis - pos);
        t.replace(blank, QStringLiteral(" "));
        text += entitaetenDekodieren(t);
    };
    auto it = tag.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        stueck(m.capturedStart());
        pos = m.capturedEnd();
        const QString name = m.captured(2).toLower();
        // Opening and closing tags are treated alike, so "<p>a</p>b" gives "a", "b" on two lines;
        // other tags vanish without a separator, so "a<b>b</b>c" gives "abc".
        if (istBlock(name)) text += QLatin1Char('\n');
        else if (name == QLatin1String("td") || name == QLatin1String("th")) text += QLatin1Char(' ');
    }
    // Flushes the text after the last tag.
    stueck(s.size());

    QStringList zeilen;
    for (QString z : text.split(QLatin1Char('\n'))) {
        // Non-breaking spaces become ordinary blanks first, so simplified() trims and collapses
        // them with the rest.
        z.replace(QChar(0xA0), QLatin1Char(' '));
        z = z.simplified();
        if (!z.isEmpty()) zeilen << z;
    }
    return zeilen;
}

// Works on UCS-4 so a character outside the BMP counts once; duplicates are dropped, and the
// first-occurrence order is kept.
QString nichtLatin1(const QString& text)
{
    QString aus;
    for (const char32_t c : text.toUcs4()) {
        if (c <= 0xFF) continue;
        const QString z = QString::fromUcs4(&c, 1);
        if (!aus.contains(z)) aus += z;
    }
    return aus;
}

} // namespace wk::import::tt

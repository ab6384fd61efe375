/*
 * Builds the XmlElement tree from an answer with QXmlStreamReader: open elements wait on a stack,
 * and each one is attached to its parent when its end tag arrives, so the last element closed is
 * the root. kind and textVon then look up children by name.
 */
#include "online/WkoXml.h"

#include <QXmlStreamReader>

namespace wk::online {

// Linear search: with several children of the same name the first one wins, and the result is
// nullptr when there is none.
const XmlElement* XmlElement::kind(const QString& n) const
{
    for (const XmlElement& k : kinder)
        if (k.name == n) return &k;
    return nullptr;
}

QString XmlElement::textVon(const QString& n) const
{
    const XmlElement* k = kind(n);
    return k ? k->text : QString();
}

std::optional<XmlElement> xmlLesen(const QString& text, QString* fehler, int maxTiefe, int maxElemente)
{
    // Every refusal goes through here, so the reason reaches fehler only when the caller passed
    // one.
    auto nein = [fehler](const QString& grund) -> std::optional<XmlElement> {
        if (fehler) *fehler = grund;
        return std::nullopt;
    };
    QXmlStreamReader r(text);
    QList<XmlElement> stapel;
    std::optional<XmlElement> wurzel;
    int elemente = 0;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::DTD:
            return nein(QStringLiteral("Die Antwort enthält eine Dokumenttyp-Deklaration."));
        case QXmlStreamReader::EntityReference:
            return nein(QStringLiteral("Die Antwort enthält unbekannte Entitäten."));
        case QXmlStreamReader::StartElement:
            // Once the root has closed, any further start element is refused rather than silently
            // dropped.
            if (wurzel) return nein(QStringLiteral("Die Antwort hat mehr als ein Wurzelelement."));
            // stapel holds the elements still open, so its size is the current depth; with
            // maxTiefe 5, a sixth nested level is refused.
            if (stapel.size() >= maxTiefe) return nein(QStringLiteral("Die Antwort ist tiefer verschachtelt als erwartet."));
            if (++elemente > maxElemente) return nein(QStringLiteral("Die Antwort hat zu viele Elemente."));
            stapel.append(XmlElement{r.name().toString(), {}, {}});
            break;
        case QXmlStreamReader::Characters:
            // Text outside any element is ignored; an element's text collects all of its character
            // chunks, including those between its children.
            if (!stapel.isEmpty()) stapel.last().text += r.text();
            break;
        case QXmlStreamReader::EndElement: {
            // QXmlStreamReader only reports an end tag that closes an open element, so stapel is
            // not empty here.
            XmlElement e = stapel.takeLast();
            e.text = e.text.trimmed();
            if (stapel.isEmpty()) wurzel = std::move(e);
            else stapel.last().kinder.append(std::move(e));
            break;
        }
        default:
            break;
        }
    }
    // Checked after the loop because atEnd() also turns true when the reader stops on an error.
    if (r.hasError()) return nein(QStringLiteral("Die Antwort ist kein gültiges XML (Zeile %1: %2).").arg(r.lineNumber()).arg(r.errorString()));
    if (!wurzel) return nein(QStringLiteral("Die Antwort enthält kein XML-Element."));
    return wurzel;
}

} // namespace wk::online

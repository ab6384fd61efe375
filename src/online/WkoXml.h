#pragma once
// The XML answers of the online service, read into a small tree. An answer
// is data: it is refused whole when it is no well-formed XML, carries a
// document type (entities), nests deeper than the service's answers do or
// is unreasonably large.
#include <QList>
#include <QString>
#include <optional>

namespace wk::online {

struct XmlElement {
    QString name;
    QString text;                // the element's own text, trimmed
    QList<XmlElement> kinder;

    const XmlElement* kind(const QString& n) const;
    QString textVon(const QString& n) const;   // trimmed text of the child, empty when missing
};

// The root element; nullopt with the reason in fehler.
std::optional<XmlElement> xmlLesen(const QString& text, QString* fehler = nullptr, int maxTiefe = 5,
                                   int maxElemente = 500000);

} // namespace wk::online

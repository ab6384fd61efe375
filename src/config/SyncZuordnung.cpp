#include "config/SyncZuordnung.h"

#include "config/Konfiguration.h"

#include <QDomDocument>

namespace wk::sync {

namespace {
QDomElement liste()
{
    QDomDocument& d = wk::konfiguration().dokument();
    return d.documentElement().firstChildElement(QStringLiteral("sync")).firstChildElement(QStringLiteral("wko_wege"));
}

QString kind(const QDomElement& e, const char* name)
{
    return e.firstChildElement(QLatin1String(name)).text().trimmed();
}

void setzen(QDomElement e, const char* name, const QString& wert)
{
    QDomElement k = e.firstChildElement(QLatin1String(name));
    if (k.isNull()) {
        k = e.ownerDocument().createElement(QLatin1String(name));
        e.appendChild(k);
    }
    while (k.hasChildNodes()) k.removeChild(k.firstChild());
    if (!wert.isEmpty()) k.appendChild(e.ownerDocument().createTextNode(wert));
}

template <typename F>
int jedes(const QString& wk, F f)
{
    if (!wk::konfiguration().geladen()) return 0;
    int n = 0;
    for (QDomElement e = liste().firstChildElement(QStringLiteral("feld")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("feld"))) {
        if (kind(e, "wk") != wk) continue;
        f(e);
        ++n;
    }
    return n;
}
} // namespace

QStringList modi()
{
    return {QStringLiteral("WennLeer"), QStringLiteral("Anfügen"), QStringLiteral("ImmerErsetzen"), QStringLiteral("Nie")};
}

QList<Feld> felder()
{
    QList<Feld> out;
    if (!wk::konfiguration().geladen()) return out;
    for (QDomElement e = liste().firstChildElement(QStringLiteral("feld")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("feld")))
        out << Feld{kind(e, "wk"), kind(e, "titel"), kind(e, "wko"), kind(e, "modus"), kind(e, "info")};
    return out;
}

int zuweisen(const QString& wk, const QString& wko, const QString& modus)
{
    return jedes(wk, [&](QDomElement e) {
        setzen(e, "wko", wko.trimmed());
        setzen(e, "modus", modus);
    });
}

int loeschen(const QString& wk)
{
    return jedes(wk, [](QDomElement e) {
        setzen(e, "wko", QString());
        setzen(e, "modus", QStringLiteral("Nie"));
    });
}

} // namespace wk::sync

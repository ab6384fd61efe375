/*
 * Keeps a list of field mappings in the active configuration under root > sync > wko_wege. Each
 * entry is a "feld" element with the children wk, titel, wko, modus and info. Every function works
 * directly on the DOM from konfiguration() rather than through key paths, and saving is left to
 * speichern. On an unloaded configuration, reads return nothing and changes return 0.
 */
#include "config/SyncZuordnung.h"

#include "config/Konfiguration.h"

#include <QDomDocument>

namespace wk::sync {

namespace {
QDomElement liste()
{
    QDomDocument& d = wk::konfiguration().dokument();
    // If sync or wko_wege is missing, the result is a null element, whose firstChildElement is
    // also null, so the loops run zero times.
    return d.documentElement().firstChildElement(QStringLiteral("sync")).firstChildElement(QStringLiteral("wko_wege"));
}

QString kind(const QDomElement& e, const char* name)
{
    // text() includes the text of any nested elements; the result is trimmed.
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
        // wko is trimmed before storing; modus is stored as given.
        setzen(e, "wko", wko.trimmed());
        setzen(e, "modus", modus);
    });
}

int skelettAnlegen(const QStringList& spalten)
{
    // Creates entries only while no feld exists at all. Three columns add three entries with modus
    // "WennLeer" and return 3.
    if (!wk::konfiguration().geladen() || !felder().isEmpty()) return 0;
    QDomDocument& d = wk::konfiguration().dokument();
    QDomElement wurzel = d.documentElement();
    if (wurzel.isNull()) return 0;
    QDomElement sync = wurzel.firstChildElement(QStringLiteral("sync"));
    if (sync.isNull()) sync = wurzel.appendChild(d.createElement(QStringLiteral("sync"))).toElement();
    QDomElement wege = sync.firstChildElement(QStringLiteral("wko_wege"));
    if (wege.isNull()) wege = sync.appendChild(d.createElement(QStringLiteral("wko_wege"))).toElement();
    for (const QString& s : spalten) {
        QDomElement f = wege.appendChild(d.createElement(QStringLiteral("feld"))).toElement();
        setzen(f, "wk", s);
        setzen(f, "titel", QString());
        setzen(f, "wko", QString());
        setzen(f, "modus", QStringLiteral("WennLeer"));
        setzen(f, "info", QString());
    }
    return int(spalten.size());
}

int loeschen(const QString& wk)
{
    // The entries stay in place; only their target is blanked and the mode set to "Nie". Returns
    // the number of matches.
    return jedes(wk, [](QDomElement e) {
        setzen(e, "wko", QString());
        setzen(e, "modus", QStringLiteral("Nie"));
    });
}

} // namespace wk::sync

/*
 * Reads and writes the typed settings through the configuration store, filling "%1" in the key
 * path with the part given. Each reader falls back to the row's default when the stored text is
 * empty or blank, and the table for the options window is built from the same row list as the key
 * constants.
 */
#include "config/Einstellungen.h"

#include "config/Konfiguration.h"

namespace wk::einstellung {

QString Schluessel::pfad(const QString& teil) const
{
    const QString s = QString::fromUtf8(s_);
    // Without "%1" the part is ignored; "N%1@ReportVerzeichnisse@Pfade" with part "7" gives
    // "N7@ReportVerzeichnisse@Pfade".
    return s.contains(QLatin1String("%1")) ? s.arg(teil) : s;
}

QString Schluessel::roh(const QString& teil) const { return wk::fctOption(pfad(teil)); }
void Schluessel::setzenRoh(const QString& wert, const QString& teil) const { wk::pcdOptionSetzen(pfad(teil), wert); }

QString Schluessel::vorgabeSichern(const QString& teil) const
{
    // Blank text counts as empty and is overwritten with the default.
    if (leer(teil)) setzenRoh(vorgabe(), teil);
    return roh(teil);
}

QString Text::lesen(const QString& teil) const
{
    const QString w = roh(teil);
    // A blank value reads as the default; any other value is returned untrimmed.
    return w.trimmed().isEmpty() ? vorgabe() : w;
}

bool Ja::lesen(const QString& teil) const
{
    const QString w = roh(teil);
    return wk::istJaWert(w.trimmed().isEmpty() ? vorgabe() : w);
}

void Ja::setzen(bool wert, const QString& teil) const
{
    setzenRoh(wert ? QStringLiteral("JA") : QStringLiteral("NEIN"), teil);
}

qint64 Zahl::lesen(const QString& teil) const
{
    bool ok = false;
    const qint64 n = roh(teil).trimmed().toLongLong(&ok);
    // A stored "abc" reads as the default, e.g. 7 for AutoOffTimer; an empty default reads as 0.
    return ok ? n : vorgabe().toLongLong();
}

void Zahl::setzen(qint64 wert, const QString& teil) const { setzenRoh(QString::number(wert), teil); }

QString Pfad::lesen(const QString& teil) const
{
    if (!leer(teil)) return wk::fctOptionPfad(pfad(teil));
    QString v = vorgabe();
    // "~\Protokolle\protokoll.txt" becomes the program folder followed directly by "Protokolle"
    // and "protokoll.txt", all with "/".
    if (v.startsWith(QLatin1String("~\\"))) v = wk::konfiguration().programmordner() + v.mid(2);
    return v.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

const QVector<Beschreibung>& alle()
{
#define WK_EINSTELLUNG_ZEILE(T, name, schluessel, vorgabe, bereich) {schluessel, Typ::T, vorgabe, bereich},
    // Built once on the first call, with one row per entry of the settings list in its order.
    static const QVector<Beschreibung> tabelle{WK_EINSTELLUNGEN(WK_EINSTELLUNG_ZEILE)};
#undef WK_EINSTELLUNG_ZEILE
    return tabelle;
}

} // namespace wk::einstellung

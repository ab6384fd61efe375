/*
 * Maps registry-style roots and backslash keys onto QSettings. With a redirect folder set, each
 * key is its own ini file; otherwise the Windows registry is used natively, or an
 * organisation/application settings file elsewhere. Reads return an empty text or the caller's
 * default on any problem. Writes go only to RegistrySchluessel, are synced and report the
 * resulting status.
 */
#include "config/Registry.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

namespace wk {

namespace {

// Empty means the real store; setzeRegistryOrdner switches every later access.
QString g_ordner;

// Only the two root names are recognised, in any case; any other root makes reads empty and writes
// false.
std::optional<bool> istMaschine(const QString& wurzel)
{
    if (wurzel.compare(RegistryBenutzer, Qt::CaseInsensitive) == 0)
        return false;
    if (wurzel.compare(RegistryMaschine, Qt::CaseInsensitive) == 0)
        return true;
    return std::nullopt;
}

QString ersatzDatei(bool maschine, const QString& schluessel)
{
    QString relativ = schluessel;
    relativ.replace(u'\\', u'/');
    // With the folder "/tmp/r", the user root and "Software\Gratwerk\WKVI", the path is
    // "/tmp/r/HKEY_CURRENT_USER/Software/Gratwerk/WKVI.ini".
    return g_ordner + u'/' + (maschine ? RegistryMaschine : RegistryBenutzer) + u'/' + relativ + QStringLiteral(".ini");
}

// nullptr when the key is unusable, or when it does not exist and must not be created.
std::unique_ptr<QSettings> oeffnen(bool maschine, const QString& schluessel, bool nurVorhandene)
{
    if (!g_ordner.isEmpty()) {
        const QString datei = ersatzDatei(maschine, schluessel);
        if (nurVorhandene && !QFileInfo::exists(datei))
            return nullptr;
        return std::make_unique<QSettings>(datei, QSettings::IniFormat);
    }
#ifdef Q_OS_WIN
    const QString voll = (maschine ? RegistryMaschine : RegistryBenutzer) + u'\\' + schluessel;
    auto s = std::make_unique<QSettings>(voll, QSettings::NativeFormat);
    // Without fallbacks, only the named key is searched, not broader scopes.
    s->setFallbacksEnabled(false);
    return s;
#else
    // "Software\Organisation\Anwendung" becomes QSettings' organisation and application.
    QStringList teile = schluessel.split(u'\\', Qt::SkipEmptyParts);
    if (!teile.isEmpty() && teile.first().compare(QLatin1String("Software"), Qt::CaseInsensitive) == 0)
        teile.removeFirst();
    if (teile.isEmpty())
        return nullptr;
    auto s = std::make_unique<QSettings>(QSettings::NativeFormat,
                                         maschine ? QSettings::SystemScope : QSettings::UserScope,
                                         teile.first(), teile.mid(1).join(u'/'));
    s->setFallbacksEnabled(false);
    // Tests the file QSettings would use, so an absent key is reported without being created.
    if (nurVorhandene && !QFileInfo::exists(s->fileName()))
        return nullptr;
    return s;
#endif
}

QString lesen(bool maschine, const QString& schluessel, const QString& name, bool nurVorhandene)
{
    auto s = oeffnen(maschine, schluessel, nurVorhandene);
    if (!s || s->status() != QSettings::NoError)
        return {};
    const QVariant v = s->value(name);
    // Values that cannot become text read as empty.
    return v.canConvert<QString>() ? v.toString() : QString();
}

bool schreiben(bool maschine, const QString& name, const QVariant& wert)
{
    auto s = oeffnen(maschine, RegistrySchluessel, false);
    if (!s)
        return false;
    s->setValue(name, wert);
    // sync runs before the status check so that write errors show up in the result.
    s->sync();
    return s->status() == QSettings::NoError;
}

} // namespace

void setzeRegistryOrdner(const QString& ordner) { g_ordner = ordner; }
QString registryOrdner() { return g_ordner; }

QString fctRegistryLesen(const QString& wurzel, const QString& name)
{
    const auto maschine = istMaschine(wurzel);
    if (!maschine)
        return {};
    return lesen(*maschine, RegistrySchluessel, name, false);
}

QString fctRegistryLesenBenutzer(const QString& name)
{
    return lesen(false, RegistrySchluessel, name, false);
}

bool fctRegistryJaNein(const QString& name, bool vorgabe)
{
    auto s = oeffnen(false, RegistrySchluessel, false);
    if (!s || s->status() != QSettings::NoError)
        return vorgabe;
    const QVariant v = s->value(name);
    if (!v.isValid())
        return vorgabe;
    // A bool is used as is. Otherwise "true" or "false" in any case decides, and then an integer:
    // "1" gives true, "0" false, and "ja" the default.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // The registry keeps such values as numbers; settings files as "true"/"false".
    const QString t = v.toString().trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    return ok ? n != 0 : vorgabe;
}

QString fctRegistryLesenSchluessel(const QString& schluessel, const QString& name)
{
    return lesen(false, schluessel, name, true);
}

bool pcdRegistrySchreiben(const QString& wurzel, const QString& name, const QString& text)
{
    const auto maschine = istMaschine(wurzel);
    if (!maschine)
        return false;
    return schreiben(*maschine, name, text);
}

bool pcdRegistrySchreibenBenutzer(const QString& name, const QString& text)
{
    return schreiben(false, name, text);
}

bool pcdRegistryJaNeinSchreiben(const QString& name, bool wert)
{
    return schreiben(false, name, wert);
}

} // namespace wk

#pragma once
// The few installation values kept outside the configuration file, below the
// key "Software\Gratwerk\WKVI" (user scope; the installation identifier also in
// machine scope). Stored through QSettings: the registry on Windows, the
// platform's settings files elsewhere.
#include <QString>

namespace wk {

inline const QString RegistryBenutzer = QStringLiteral("HKEY_CURRENT_USER");
inline const QString RegistryMaschine = QStringLiteral("HKEY_LOCAL_MACHINE");
inline const QString RegistrySchluessel = QStringLiteral("Software\\Gratwerk\\WKVI");

// Redirects every access into ini files below this folder (one subfolder per
// root); empty: the real store. Tests use it to keep off the user's settings.
void setzeRegistryOrdner(const QString& ordner);
QString registryOrdner();

// Reads never fail outwardly: empty text or the default.
QString fctRegistryLesen(const QString& wurzel, const QString& name);
QString fctRegistryLesenBenutzer(const QString& name);
bool fctRegistryJaNein(const QString& name, bool vorgabe);
// Any key below the user root, e.g. "Software\Gratwerk WK"; creates nothing.
QString fctRegistryLesenSchluessel(const QString& schluessel, const QString& name);

// Writes return false when the value could not be stored (machine scope
// usually needs rights the user lacks); callers decide whether that matters.
bool pcdRegistrySchreiben(const QString& wurzel, const QString& name, const QString& text);
bool pcdRegistrySchreibenBenutzer(const QString& name, const QString& text);
bool pcdRegistryJaNeinSchreiben(const QString& name, bool wert);

} // namespace wk

#pragma once
// The current user: logging in, the choice at start, the user's picture and
// the window title. The two process-wide values are wk::db::Sitzung's.
#include <QObject>
#include <QPixmap>
#include <QString>
#include <functional>

namespace wk::nutzer {

inline const QString Programmtitel = QStringLiteral("Wandkladde VI");
inline const QString TitelOhneNutzer = QStringLiteral("Wandkladde VI - [KEIN NUTZER ANGEMELDET!]");
inline const QString TextErsteNutzer = QStringLiteral("Bitte lege zunächst einen oder mehrere Nutzer an.");
inline const QString TextAnmeldungPruefen = QStringLiteral("Bitte prüfe die aktuelle Nutzeranmeldung!");
// Configuration key and registry value that keep the user key between runs.
inline const QString SchluesselAktuellerNutzer = QStringLiteral("AktuellerNutzer");
inline const QString AvatarOrdner = QStringLiteral("Avatare");

// Tells the rest of the program about a login. The main window sets its title,
// rebuilds the tree's top level, shows the picture, enables the online menu,
// rebuilds the tag filter menu and restores the remembered nodes; the calendar
// closes its year lists before.
class Anmeldung : public QObject {
    Q_OBJECT
public:
    static Anmeldung& instanz();
Q_SIGNALS:
    void vorAnmeldung();
    void angemeldet(int nutzerId, int personId, const QString& name);
};

// The person becomes a user of the program, or stops being one (throw DbFehler).
void pcdNutzerAnlegen(int personId);
void pcdNutzerEntfernen(int personId);

// "Wandkladde VI - [name]", or the text for no user.
QString fctFensterTitel();

// Makes the person's user the current user. False (and nothing changed but
// the default ascent date) when the person is no user.
bool pcdNutzerAnmelden(int personId);

// How the start found its user.
enum class StartWahl {
    Gespeichert,     // the stored user is valid and current
    ErsterNutzer,    // fell back to the user with the smallest key; hint and user management shown
    KeinNutzer,      // no user in the database; hint and user management shown
};

// The choice of the current user at start. It reads "AktuellerNutzer",
// falls back as described by StartWahl and opens the user management
// (verwaltungOeffnen, modal) when it must.
// Afterwards wk::db::Sitzung holds the user, or 0 when still none.
StartWahl fctNutzerBeimStartWaehlen(const std::function<void()>& verwaltungOeffnen);

// The user's picture file below "Avatare" in the program folder; empty unless
// AVATAR is "T", a file name is set and the file exists.
QString fctAvatarDatei(int nutzerId);
QPixmap fctAvatarBild(int nutzerId);   // null when none

} // namespace wk::nutzer

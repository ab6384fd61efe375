#pragma once
// The user's account with the maker's online service and the uploads: one
// ascent with its route's data, the ascents of a calendar day or month, and
// one route. Only routes of Saxon Switzerland go up. Every exchange first
// asks for the online consent; the account is identified by the GUID the
// service issued, never by the password.
#include "online/Http.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace wk::online {

// What the access dialog returns.
struct Zugangsdaten {
    QString name;
    QString passwort;
    bool passwortSpeichern = true;
};
// The app installs the dialog TDLG_WKOZugang; without one nothing is asked.
void setzeZugangsdialog(std::function<std::optional<Zugangsdaten>()> dialog);

struct WkoKonto {
    QString name;
    QString guid;   // 32 characters; empty: no account
    bool vorhanden() const { return !guid.isEmpty(); }
};

// The current user's account; without one the user is offered to enter it,
// and it is checked at the service and stored.
WkoKonto fctWKONutzerdaten();
// The stored account, never asking.
WkoKonto gespeichertesKonto(int nutzerId);
// The password kept for the account (keyring, else this run's store).
std::optional<QString> gespeichertesPasswort(int nutzerId);
// Forgets the account of the user: the logbook row and the kept password.
void kontoZuruecksetzen(int nutzerId);

// Rating codes between the logbook and the service.
int fctBewertungNachOnline(int lokal);
int fctBewertungVonOnline(int online);

// A 32-character GUID of hexadecimal digits (upper-cased), else empty.
QString guidPruefen(const QString& text);

// Appends the route fields (route GUID of 32 characters, or the route key as
// text); false when there is no such route.
bool pcdWegdatenAnfuegen(const QString& wegGuidOderId, Formular& felder);

// Uploads one ascent; the route GUID the service answered, empty on failure.
// The message pane shows the answer.
QString pcdBegehungHochladen(const QString& zielSchluessel, int begehungId);

// The ascents of a calendar day (one list) or month (one list per day),
// uploaded one after the other with the progress window; the pane lists
// every answer and the count at the end. The number uploaded.
int begehungenHochladen(const QList<QList<int>>& tage, bool monat);

// "Weg synchronisieren": the route's data, or only its GUID.
bool pcdWegSynchronisieren(int wegId, bool mitWegdaten);

// The summit's page at the service in the web browser.
void gipfelOnlineZeigen(int gipfelId);
inline const QString OnlineGipfelseite = QStringLiteral("https://localhost/wko/anzeige_gipfel2.php");

// Whether uploads are offered for the route (Saxon Switzerland only).
bool hochladenMoeglich(int wegId);

inline const QString TextKeineVerbindung = QStringLiteral("Die Verbindung zum Server war nicht möglich!");
inline const QString TextNurSSZ = QStringLiteral("Gegenwärtig wird der Upload von Daten nur für die Sächsische Schweiz unterstützt.");

} // namespace wk::online

#pragma once
// What every online service shares: the server addresses by purpose (table
// DB_URL), the user's consent to go online, and opening pages in the user's
// web browser.
#include <QString>
#include <QUrl>
#include <functional>

namespace wk::online {

// Purposes of DB_URL.ZIEL.
namespace zweck {
inline constexpr char CheckVersion[] = "CHECK_VERSION";
inline constexpr char CheckDbVersion[] = "CHECK_DBVERSION";
inline constexpr char DownloadDbUpdate[] = "DOWNLOAD_DBUPDATE";
inline constexpr char Datenupdates[] = "DATENUPDATES";
inline constexpr char ProgrammInfo[] = "ProgrammInfo";
inline constexpr char Downloads[] = "DOWNLOADS";
inline constexpr char BugTrack[] = "BugTrack";
inline constexpr char FeedBack[] = "FeedBack";
inline constexpr char NutzerGuid[] = "REQUEST_NUTZERGUID";
inline constexpr char PostBegehung[] = "POST_BEGEHUNG";
inline constexpr char SyncWeg[] = "REQUEST_SYNCWEG";
inline constexpr char NeueWege[] = "REQUEST_NEUE_WEGE";
inline constexpr char NeueInfos[] = "REQUEST_NEUE_INFOS";
} // namespace zweck

// The address of a purpose; empty (after the error box) when the table has none.
QString fctURL(const QString& zweck);
// The same without the error box.
QString urlOhneMeldung(const QString& zweck);

// 2: go online, 0: not now or never, 1: ask (only when fragen is false),
// -1: the setting cannot be read. With "1" and fragen the online question is
// asked; its "... nicht mehr danach fragen" stores the answer for good.
int fctOnlineErlaubt(bool fragen);

// The online question: answers yes/no and whether the answer is to be kept.
// The app installs the dialog TDLG_Online; without one the plain yes/no
// question of wk::dialoge() is asked (never kept).
struct OnlineAntwort {
    bool ja = false;
    bool nichtMehrFragen = false;
};
void setzeOnlineFrage(std::function<OnlineAntwort()> frage);

inline const QString TextOnlineTitel = QStringLiteral("Online Verbindung aufbauen?");
inline const QString TextOnlineFrage =
    QStringLiteral("Für diese Funktion braucht das Programm eine Verbindung zum Internet.");
inline const QString TextOnlineJetzt = QStringLiteral("Jetzt verbinden?");

// Before an address of the update server is used: https passes; a plain
// http address is used only when the user allowed its host and port, which
// is asked once and kept in "UnverschluesseltErlaubt@online".
bool adresseFreigeben(const QUrl& adresse);

// Opens an address in the user's web browser (the app installs the desktop's
// opener; without it the address is only logged).
void browserOeffnen(const QUrl& adresse);
void setzeBrowserOeffner(std::function<void(const QUrl&)> oeffner);

// Installation identifier sent with requests as "Session_ID" (set at start).
void setzeInstallationsId(const QString& id);
QString installationsId();
// address + "?Session_ID=" + identifier (or "&" when the address has a query).
QUrl mitSitzung(const QString& adresse);

// The help menu's pages: the address of the purpose with the session, or the
// maker's fixed page when the table has none.
void seiteOeffnen(const QString& ziel);
inline const QString Herstellerseite = QStringLiteral("https://localhost/wandkladde/");

} // namespace wk::online

#pragma once
// Downloads from the online service: routes new or changed since the last
// download, in batches that can be resumed, merged into the catalogue along
// the field mapping (configuration "sync" > "wko_wege"); and the comments of
// other users on routes. Every batch is one unit of work: an answer that
// cannot be read, a cancel or a broken line leaves the logbook as it was, and
// the stored position names the first batch not yet taken over.
#include "online/WkoXml.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace wk::online {

struct StapelErgebnis {
    bool ok = false;          // the answer was read and taken over
    int anzahl = 0;           // route elements in the answer
    int geaendert = 0, neu = 0, gespeichert = 0, fehler = 0;
};

// One batch from position start (menu "Wege synchronisieren" runs them).
StapelErgebnis fctNeueWegeLaden(int start);
// The whole route download with its questions.
void pcdWegeSynchronisieren();
// The batch size: 100 to 1000, else 1000.
int stapelGroesse();

struct InfosErgebnis {
    bool ok = false;
    int wege = 0, kommentare = 0, neueWege = 0, fehler = 0;
};
// Menu "Infos laden".
InfosErgebnis pcdInfosLaden();

// A downloaded route as a new route of its summit (found by GUID), with tag
// 49 for the current user; its key, 0 when it cannot be stored.
int fctWegAusXML(const XmlElement& weg);
// A downloaded comment on route wegId; false when it was stored before or
// cannot be stored.
bool fctKommentarAusXML(const QString& wegGuid, int wegId, const XmlElement& kommentar);
// The mapping gets one entry per column of WEGE that a download may fill,
// when it has none yet.
void zuordnungSkelett();
// The field names the service gives a route (the children of the answer's
// "weg" for one new route), for the mapping editor. Asks for the consent and
// the account first; nullopt when the user did not go online or cancelled,
// or after the error message when the list cannot be had. Only plain XML
// names of up to 64 characters come back, each once.
std::optional<QStringList> fctOnlineFelder();
inline const QString TextFelderNichtUebertragen = QStringLiteral("Die Liste verfügbarer Felder konnte nicht übertragen werden.");

// "20070315143005" → "15.03.2007 14:30:05"; empty unless 14 digits of a valid time.
QString fctZeitstempelAusOnline(const QString& text);

} // namespace wk::online

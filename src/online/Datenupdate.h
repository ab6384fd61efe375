#pragma once
// Data updates: single XML documents with SQL statements, listed on a page of
// the update server. The user picks one; it is fetched, shown, run inside one
// unit of work, and the user keeps or undoes the result.
#include "online/Http.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

namespace wk::online {

enum class DatenupdateErgebnis {
    KeineDaten,       // empty document
    NichtSigniert,    // no valid signature of a trusted key; nothing of it was read
    Defekt,           // no XML, or without a usable ID
    NichtGewollt,     // the user said no before it ran
    Verweigert,       // failed the safety test
    KeineSicherung,   // the backup before the run failed; nothing ran
    Fehler,           // a statement failed; everything was rolled back
    Abgebrochen,      // cancelled during the run; rolled back
    OhneAenderung,    // ran, the count shows no change; rolled back
    Uebernommen,      // kept and logged
    Verworfen,        // undone by the user
};

// Runs one data-update document (the algorithm of the update's keep-or-undo
// questions). Only a document signed with a trusted key is read (signatur:
// the base64 text of its ".sig"). Only INSERT, UPDATE, DELETE, MERGE and
// EXECUTE PROCEDURE run, none of them moving a sequence, and the counting
// statement must be a plain count of one table; a document with anything else
// is refused before any statement runs. The logbook is backed up first; the
// rows changed are counted by the engine, not by the document.
DatenupdateErgebnis pcdDatenUpdate(const QByteArray& xml, const QByteArray& signatur);

// What a link of the data-update page asks for.
struct DatenupdateLink {
    enum class Art { Keine, Sicherung, Schliessen, Laden } art = Art::Keine;
    QString guid;   // Laden: 32 hexadecimal characters
};
DatenupdateLink datenupdateLink(const QString& adresse);

// Where a data update is fetched: the host of the "DATENUPDATES" address,
// path "/wandkladde/datenupdates/" + GUID + ".xml". Invalid for a bad GUID.
QUrl datenupdateAdresse(const QString& guid);

// The list page; stores the day of the visit. With erlaubnisPruefen the
// online consent is asked first; refused: ok false with an empty error text.
HttpAntwort datenupdateSeiteHolen(bool erlaubnisPruefen = true);

// Fetches the update of the GUID and runs it.
DatenupdateErgebnis datenupdateLaden(const QString& guid);

// After a kept update the tree shows the geographic view (the app installs it).
void setzeNachDatenupdate(std::function<void()> f);

} // namespace wk::online

#pragma once
// The person view: the user's climbing partners (or every person with a log)
// by initial letter, each with first ascents and other ascents.
#include <QString>

namespace wk::tree {

class TBaum;
class TKnoten;

namespace sql {
// Persons with a rope-team row on an ascent the user's person shares (ICH),
// or every person with a rope-team row; columns NID, ID, BUCHSTABE, SCHLUESSEL,
// VORNAME, NAME, SPITZNAME, ordered by letter, key and first name.
extern const char* const Seilpartner;
extern const char* const AllePersonen;
// A person's ascents (PERSON_ID, ICH, NUR): first ascents (ART_KNOTEN 51) by
// date, then other ascents (53) by date and POSNR; NUR=1 keeps only those
// the user's person shares.
extern const char* const ExpandPerson;
} // namespace sql

// Re-reads a first ascent (51) or shared ascent (53) with its person's level
// and rebuilds it in place; false when it is gone.
bool personenKnotenAktualisieren(TBaum& b, TKnoten* k);

// Caption of a person: "Name, Vorname (Spitzname)" and its shorter forms.
QString textPerson(const QString& name, const QString& vorname, const QString& spitzname);

// Builds the person root: art "SEILPARTNER" (also when empty) or "ALLE".
void pcdPersonenWurzel(TBaum& baum, const QString& art);
// "Nur gemeinsame Begehungen": kept for the run, applied at every expansion.
bool nurGemeinsameBegehungen();
void setzeNurGemeinsameBegehungen(bool ja);
// The menu command: toggles the switch and rebuilds the person list; returns the new state.
bool pcdNurGemeinsameBegehungenUmschalten(TBaum& baum);

} // namespace wk::tree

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
// A person's ascents, read in pages of N rows after the ascent number AB
// (PERSON_ID, ICH, N, AB): first ascents (node type 51) up to the number BIS,
// then the other ascents (53; NUR=1 keeps only those the user's person
// shares), each in the order of date and POSNR.
extern const char* const ErstbegehungenPerson;
extern const char* const BegehungenPerson;
// The person's numbered rows (ANZAHL) and the numbers of the first and last
// first ascent (ERSTE, LETZTE; NULL without any) (PERSON_ID).
extern const char* const PersonKopf;
// One row of that list with its node type ART_KNOTEN (ID, PERSON_ID, ICH, NUR).
extern const char* const PersonBegehung;
// Where a page goes on: the row's number now (ID, PERSON_ID), or the count of
// rows ordered up to a date, position and ascent (PERSON_ID, D, PO, ID).
extern const char* const PersonStelle;
extern const char* const PersonRang;
} // namespace sql

// Rows per page of a person's ascents (tests take small pages).
int personenSeite();
void setzePersonenSeite(int zeilen);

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

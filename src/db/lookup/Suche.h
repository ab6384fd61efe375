#pragma once
// Finding records by name, key and GUID, the existence tests, and the texts
// with which persons, routes and ascents are shown everywhere. Everything runs
// through dm1() with parameters; a lookup never raises: "not found" and any
// database error answer 0, false or an empty text.
#include "db/DM1.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace wk::db {

// Modes of the name lookups: "scharf" is the exact name only; anything else
// ("unscharf", empty) also tries the spelling tables and the variants.
inline const QString Scharf = QStringLiteral("scharf");
inline const QString Unscharf = QStringLiteral("unscharf");

// Region name whose routes and summits count as the home region.
inline const QString RegionSSZName = QStringLiteral("Sächsische Schweiz");

// ---- upper and lower case as the database sees Latin-1 text
// Character by character, keeping letters whose other case is not Latin-1
// ("ß", "ÿ", "µ"), so "Weiße" compares like UPPER() in the database.
QString grossLatin1(const QString& s);
QString kleinLatin1(const QString& s);

// ---- outside keys and further lookups
bool fctFremdschluesselSpeichern(const QString& fkey, int zielId, int quelle, int zielTyp);
int fctFremdschluesselSuchen(const QString& fkey, int zielTyp, int quelle);
// Author (source, nickname); with anlegen a missing author is inserted.
int fctAutorID(const QString& nic, int quelle, bool anlegen);
int fctKommentarID(int quelle, const QString& quellId);
int fctTagesnotizID(int nutzerId, const QDate& datum);
// Country by code or name; 0 unless exactly one country matches.
int fctLandID(const QString& land);
bool fctWKOAusschluss(const QString& guid);

// ---- catalogue records by name
int fctRegionID(const QString& region, const QString& modus = {}, bool anlegen = false);
int fctGebietID(int regionId, const QString& gebiet, bool anlegen = false, const QString& modus = {});
int fctGebietIDNachNamen(const QString& region, const QString& gebiet, bool anlegen = false, const QString& modus = {});
int fctGipfelID(int gebietId, const QString& gipfel, const QString& modus = {});
int fctGipfelIDInRegion(int regionId, const QString& gipfel, const QString& modus = {});
int fctGipfelIDNachNamen(const QString& region, const QString& gebiet, const QString& gipfel, const QString& modus = {});
int fctGipfelIDNachGUID(const QString& guid);
int fctWegID(int gipfelId, const QString& weg);
int fctWegIDNachGipfelGUID(const QString& gipfelGuid, const QString& weg);
int fctWegIDNachGUID(const QString& guid);
int fctWegIDNachSchreibweise(int gipfelId, const QString& weg);
int fctWegIDUnscharf(int gipfelId, const QString& weg);
int fctWegIDNachGipfelGUIDUnscharf(const QString& gipfelGuid, const QString& weg);
QString fctSchreibweiseWeg(const QString& alt);
QString fctSchreibweiseGipfel(const QString& alt);

// The spellings a summit name is tried with after the exact one, in order
// (spelling table first, when it has an entry); without repeats.
QStringList gipfelNamensVarianten(const QString& gipfel);

// ---- persons
int fctPersonID(const QString& name, const QString& vorname);
int fctPersonIDNachVornameName(const QString& name, const QString& vorname);
// "Hans Peter Meier": first name "Hans Peter", family name "Meier"; else nickname.
int fctPersonIDNachText(const QString& text);
// Inserts a person (empty parts NULL); 0 when all three are empty or it fails.
int fctPersonAnlegen(const QString& vorname, const QString& name, const QString& spitzname);

// ---- display names from the three name parts
// Rule 1: "Spitz (Vorname Name)", "Vorname Name" or the nickname alone.
QString personNameText(const QString& vorname, const QString& name, const QString& spitzname);
// Rule 2: "Name, Vorname (Spitz)" or the nickname alone.
QString personNameNachnameText(const QString& vorname, const QString& name, const QString& spitzname);
// Rule 3, one member: with mitSpitzname "Spitz (Vorname Name)", otherwise
// the nickname in place of the name.
QString seilschaftMitgliedText(const QString& vorname, const QString& name, const QString& spitzname, bool mitSpitzname);
// Rule 4, the date in front of a first ascent; du is the flag DU as stored.
QString erstbegehungDatumText(const QDate& datum, const QString& du, const QString& duText);
// German month name 1..12, empty otherwise.
QString monatsname(int monat);

// ---- reading and formatting single records
QString fctRegionName(int id);
QString fctGebietName(int id);
QString fctGruppenName(int id);
QString fctGipfelName(int id);
int fctGipfelIDZuWeg(int wegId);
QString fctWegText(int wegId);
QString fctBegehungText(int begehungId);
QDate fctBegehungDatum(int begehungId);   // invalid when none
QString fctWegGUID(int wegId);
QString fctUIAAGrad(int wegId);
QString fctMidRZuBegehung(int begehungId);
QString fctMidRZuGipfel(int gipfelId);
int fctSkalaZuWeg(int wegId);
int fctSkalaZuGipfel(int gipfelId);
bool fctWegInSSZ(int wegId);
bool fctGipfelInSSZ(int gipfelId);
QString fctPersonName(int personId);
QString fctPersonNameNachname(int personId);
QString fctNutzerName(int nutzerId);
int fctNutzerPerson(int nutzerId);
QString fctSeilschaftText(int begehungId, bool mitSpitzname);
QString fctErstbegehungText(int wegId, bool kurz);
// The same text from the rows of ERSTBEGEHUNGEN of one route, ordered by POS.
QString erstbegehungText(const QVector<QVariantMap>& zeilen, bool kurz);

// ---- existence tests and counts
bool fctKommentarVorhanden(int zielTyp, int zielId);
bool fctBildVorhanden(int zielTyp, int zielId);
bool fctGipfelVorstiegVorhanden(int gipfelId, int personId = Sitzung::personId);
bool fctWegVorstiegVorhanden(int wegId, int personId = Sitzung::personId);
bool fctWegBegehungVorhanden(int wegId, int personId = Sitzung::personId);
bool fctVersuchVorhanden(int wegId, int personId = Sitzung::personId);
bool fctMSLVorhanden(int wegId);
// Successful ascents of the person; gemeinsam: only those shared with the
// current person, on summits of TYP < 100 and routes of TYP < 30.
int fctAnzahlBegehungen(int personId, bool gemeinsam);
int fctMaxPosNrGipfel(int gebietId);
// modus "UPDATES", "INSERTS" or "BOTH" (any case); another mode counts all rows.
int fctAenderungenSeit(const QString& tabelle, const QDateTime& seit, const QString& modus);

} // namespace wk::db

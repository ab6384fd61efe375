#pragma once
// Persons without widgets: finding a person by the three name parts, making a
// new one, deleting, merging, removing those without ascents, and the lists
// of the name list window. Changes are reported through the change notices.
#include <QList>
#include <QString>

namespace wk::personen {

// Key of the person with exactly these names (an empty part matches an
// empty or missing one); 0 when there is none.
int fctVorhandenePerson(const QString& vorname, const QString& name, const QString& spitzname);

// A new person unless one with the same names exists: the new key, or the
// existing person's key negated. 0 when all three parts are empty.
// Throws DbFehler (TextFehler for characters the database cannot hold).
int fctPersonNeu(const QString& vorname, const QString& name, const QString& spitzname);

// Whether the person is a user of the program.
bool fctIstNutzer(int personId);

// Asks and deletes the person with everything that hangs on it; users of
// the program are refused. True when deleted.
bool fctPersonLoeschen(int personId);

// "Nicht zugeordnete Personen löschen...": asks, deletes every person
// without a rope-team row (users of the program stay) and reports the
// number. Returns it, -1 when the user said no.
int fctNichtZugeordnetePersonenLoeschen();

// The source person's ascents go to the target and the source is deleted;
// the target's climbed summits and ascent numbers are counted again. Refused
// (false, nothing changed) for the same person, for keys up to 1, and when
// the source is a user of the program.
bool fctPersonenZusammenfuehren(int quelleId, int zielId);

// The person form's count: rope-team rows that are not attempts; in the
// shared-ascents mode only climbing routes on summits shared with the
// current user, otherwise routes of type 0.
int fctBegehungenAnzahl(int personId, bool nurGemeinsame);

// One line of the name list.
struct Namenseintrag {
    int id = 0;
    QString name;
    int anzahl = 0;
};
// All persons (by their ascents or by name), or only the current user's
// partners with the number of shared ascents. Empty names are left out.
QList<Namenseintrag> fctNamensliste(bool nurSeilpartner, bool alphabetisch);
// The line the search input selects: first start (alphabetic) or first
// contained text (by frequency), ignoring case; -1 when none.
int fctNamenSuchen(const QList<Namenseintrag>& liste, const QString& text, bool alphabetisch);

// Texts of the questions and reports.
QString textLoeschFrage(const QString& vorname, const QString& name, int begehungen);
QString textGeloescht(int anzahl);
inline const QString TextNutzerNichtLoeschen = QStringLiteral("Nutzer des Programms können hier nicht gelöscht werden.");
inline const QString TextNutzerNichtZusammenfuehren =
    QStringLiteral("Nutzer des Programms können nicht in eine andere Person aufgehen.\r"
                   "Führe die andere Person mit dem Nutzer zusammen.");
inline const QString TextNichtZugeordneteFrage =
    QStringLiteral("Möchtest du jetzt alle Personen löschen,\rdie keinen Begehungen zugeordnet sind?");
inline const QString TextDoppelt = QStringLiteral(
    "Eine Person mit diesen Daten gibt es bereits.\rWenn tatsächlich zwei Personen den gleichen Namen haben, ergänze \r"
    "bitte den Spitznamen soweit, dass sich die Namen unterscheiden lassen.\rHandelt es sich tatsächlich um eine  a n d e r e  "
    "Person mit\rg l e i c h e m  Namen?");
inline const QString TextAnlegenGescheitert = QStringLiteral("Das Anlegen der Person ist gescheitert!");

} // namespace wk::personen

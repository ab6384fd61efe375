#pragma once
// Persons without widgets: finding a person by the three name parts and
// making a new one. Changes are reported through the change notices.
#include <QString>

namespace wk::personen {

// Key of the person with exactly these names (an empty part matches an
// empty or missing one); 0 when there is none.
int fctVorhandenePerson(const QString& vorname, const QString& name, const QString& spitzname);

// A new person unless one with the same names exists: the new key, or the
// existing person's key negated. 0 when all three parts are empty.
// Throws DbFehler (TextFehler for characters the database cannot hold).
int fctPersonNeu(const QString& vorname, const QString& name, const QString& spitzname);

} // namespace wk::personen

#pragma once
// Mapping the previous version's partner names (names mode) or its users
// without a person (users mode) to persons: the logic of the mapping dialog,
// widget-free. Every statement binds its values.
#include <QString>
#include <QVector>

namespace wk::import::wk5 {

class Zuordnung {
public:
    enum class Modus { Namen, Nutzer };
    struct Eintrag {
        QString text;      // the old name, or the user's display text
        int nutzerNr = 0;  // users mode: the old user number
    };
    struct Person {
        int id = 0;
        QString namen;     // PERSONEN_AZ.NAMEN
    };
    // What the edits would hold for an entry, and the person it points to (0: none).
    struct Vorschlag {
        QString vorname, name, spitzname;
        int person = 0;
    };
    enum class Anlegen { Angelegt, Vorhanden, Fehler, Leer };

    explicit Zuordnung(Modus m) : modus_(m) {}
    Modus modus() const { return modus_; }

    // Fills the left list (names still unmapped, or users without person); returns their number.
    int laden();
    const QVector<Eintrag>& eintraege() const { return eintraege_; }
    QVector<Person> personen() const;

    // The person whose names contain the entry; with automatisch the entry is split into the edits and tried again.
    Vorschlag vorschlagen(const QString& eintrag, bool automatisch) const;

    // Records person (0: "nicht importieren") for entry i and removes it from the list; throws DbFehler.
    void zuordnen(int i, int person);
    // The person with exactly these names (empty = null), 0 when none.
    static int personMitNamen(const QString& vorname, const QString& name, const QString& spitzname);
    // Creates the person for entry i (or finds it: Vorhanden, with *id set, nothing recorded).
    Anlegen anlegen(int i, const QString& vorname, const QString& name, const QString& spitzname, int* id = nullptr,
                    QString* fehler = nullptr);
    // Forgets every mapping of the names list.
    void allesZuruecksetzen();

private:
    Modus modus_;
    QVector<Eintrag> eintraege_;
};

// An entry split at its first blank into first name and name (the text
// trimmed); without a blank it is all name.
struct NameVorname {
    QString vorname, name;
};
NameVorname amErstenLeerzeichen(const QString& text);

// Display text of an old user: "Vorname Name (Spitzname)".
QString nutzerText(const QString& vorname, const QString& name, const QString& spitzname);

} // namespace wk::import::wk5

#pragma once
// One source of change notices. Whatever changes a record - a form, a
// service, an import, a restore, a sync - reports it here once the change is
// in the database; the tree, the open form, the pages, the statistics and the
// status bar follow these notices and nothing else.
//
// Work that changes several rows runs in an Arbeitsschritt: a savepoint in the
// one transaction whose notices are held back until it is finished, so nobody
// hears of a change that is rolled back. Bulk work (imports, restore, sync,
// merges) makes it a batch: one notice of kind Vorgang::Stapel at the end.
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

namespace wk::db {

class TDM1;

// What was changed: the one code set for record kinds. A kind that is stored
// (node types, ZIEL_TYP of tags, comments, bookmarks and links) keeps its stored
// code; kinds only notices use start at 1000.
enum class Satzart : int {
    Land = 2,
    Region = 3,
    Gebiet = 4,
    Gruppe = 5,
    Gipfel = 6,
    Weg = 7,
    Begehung = 8,
    Kommentar = 40,
    Markierung = 45,        // a tag assignment (VTAG)
    Markierungstyp = 46,    // a tag type (TAGS)
    Person = 50,
    Tag = 104,              // a calendar day as the target of a tag
    Seilschaft = 1000,      // a rope-team row; eltern: the ascent
    Nutzer,
    Lesezeichen,
    Tagesnotiz,
    Eigenschaft,
    Stil,
    Startpunkt,             // alpine start points (ALPORTE)
    Statistik,
    Katalog,                // anything else of the catalogue (lookups, dictionaries)
};

enum class Vorgang {
    Angelegt,
    Geaendert,
    Geloescht,
    Verschoben,     // eltern: the new parent, altesEltern: the old one
    Umnummeriert,   // positions or numbers below eltern changed
    Stapel,         // bulk work: arten says what it touched; read everything afresh
};

struct Aenderung {
    Satzart art = Satzart::Katalog;
    int id = 0;
    Vorgang vorgang = Vorgang::Geaendert;
    int eltern = 0;          // summit of a route, route of an ascent, area of a summit ...
    int altesEltern = 0;
    QSet<Satzart> arten;     // Stapel only

    bool betrifft(Satzart a) const { return vorgang == Vorgang::Stapel ? arten.contains(a) : art == a; }
};

QString beschreibung(const Aenderung& a);   // for logs and test failures

class Aenderungen : public QObject {
    Q_OBJECT
public:
    static Aenderungen& instanz();

    // Sends at once, or holds it back while an Arbeitsschritt is open.
    void melden(const Aenderung& a);
    void melden(Satzart art, int id, Vorgang vorgang, int eltern = 0, int altesEltern = 0);

Q_SIGNALS:
    void geaendert(const wk::db::Aenderung& a);

private:
    friend class Arbeitsschritt;
    struct Ebene {
        QList<Aenderung> gesammelt;
        bool stapel = false;
    };
    QList<Ebene> ebenen_;
};

// The one way services report a change (altesEltern: a move's old parent).
inline void melden(Satzart art, int id, Vorgang vorgang, int eltern = 0, int altesEltern = 0)
{
    Aenderungen::instanz().melden(art, id, vorgang, eltern, altesEltern);
}

// A unit of work on the one transaction. Created: a savepoint. abschliessen():
// the savepoint is released, the transaction committed (retaining) when the
// outermost step asks for it, and the held notices go out. Destroyed without
// abschliessen() (an exception, a cancel): rolled back to the savepoint, and
// its notices are dropped. Steps nest.
//
// The outermost step records what it changed for undo (db/Rueckgaengig.h)
// under its name ("Gipfel zusammenführen"); without one the name comes from
// its notices ("Begehung löschen"). Inner steps' names do not count.
class Arbeitsschritt {
public:
    enum class Art { Einzeln, Stapel };
    explicit Arbeitsschritt(Art art = Art::Einzeln);
    Arbeitsschritt(TDM1& dm, Art art = Art::Einzeln);
    explicit Arbeitsschritt(const QString& name, Art art = Art::Einzeln);
    Arbeitsschritt(TDM1& dm, const QString& name, Art art = Art::Einzeln);
    ~Arbeitsschritt();
    Arbeitsschritt(const Arbeitsschritt&) = delete;
    Arbeitsschritt& operator=(const Arbeitsschritt&) = delete;

    // commit: also commit-retaining the transaction (outermost step only).
    void abschliessen(bool commit = true);
    void zuruecknehmen();   // rolls back now; the same as leaving without abschliessen
    bool offen() const { return offen_; }
    void benennen(const QString& name) { titel_ = name; }
    qint64 journalNummer() const { return journal_; }   // 0: not recorded

private:
    TDM1& dm_;
    QString name_;
    QString titel_;
    qint64 journal_ = 0;
    bool offen_ = true;
};

} // namespace wk::db

Q_DECLARE_METATYPE(wk::db::Aenderung)

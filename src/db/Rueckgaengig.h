#pragma once
// Undo and redo of finished units of work.
//
// The outermost Arbeitsschritt switches the database's journal on (context
// variable WK_JOURNAL, triggers of sql/095_journal.sql): every row it inserts,
// updates or deletes, its triggers' rows included, lands there with old and
// new values. At its end the step reads its rows into memory, deletes them and
// hands them here. Undo writes the old values back in reverse order as a new
// step with the derived-value triggers off (WK_RUECKGAENGIG), so the logbook
// is exactly what it was; that step's own journal is what redo writes back.
// A row changed since (another user, a later step not undone) stops it.
#include "db/Aenderungen.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>

namespace wk::db {

class TDM1;

// One column of a changed row; schluessel: part of the primary key (always there).
struct JournalWert {
    QString spalte;
    bool schluessel = false;
    QVariant alt, neu;
};

// One inserted ('I'), updated ('U', changed columns only) or deleted ('D') row.
struct Zeilenaenderung {
    QString tabelle;
    char vorgang = 'U';
    QVector<JournalWert> werte;
};

struct Schritt {
    QString name;                      // "Begehung löschen"
    QVector<Zeilenaenderung> zeilen;   // in the order they happened
};

class Rueckgaengig : public QObject {
    Q_OBJECT
public:
    static Rueckgaengig& instanz();

    bool kannRueckgaengig() const { return !rueck_.isEmpty(); }
    bool kannWiederholen() const { return !vor_.isEmpty(); }
    // "Rückgängig: Begehung löschen", "Rückgängig nicht möglich (Import)" or "Rückgängig".
    QString rueckgaengigText() const;
    QString wiederholenText() const;      // "Wiederholen: Begehung löschen" or "Wiederholen"
    const QList<Schritt>& rueckStapel() const { return rueck_; }

    // Each writes the last step back as one new unit of work and sends the
    // notices. false: nothing to do or refused (the reason went to wk::dialoge()).
    bool rueckgaengig(TDM1& dm);
    bool wiederholen(TDM1& dm);

    // Forgets both stacks; a reason ("Import") shows in the menu until the next step.
    void leeren(const QString& grund = {});

    // The unit of work's side.
    bool aufzeichnen() const { return aus_ == 0; }
    void schrittAufgezeichnet(Schritt s, bool festgeschrieben);
    void festgeschrieben();   // the transaction committed
    void verworfen();         // the transaction rolled back: steps since the commit are gone

    static constexpr int Tiefe = 100;       // steps kept
    static constexpr int GrenzeWerte = 200000;   // journal values per step at most

Q_SIGNALS:
    void geaendert();

private:
    friend class OhneRueckgaengig;
    bool anwenden(TDM1& dm, bool rueck);

    QList<Schritt> rueck_, vor_;
    QString grund_;
    int aus_ = 0;
    int offen_ = 0;   // recorded steps the transaction has not committed yet
    enum class Modus { Normal, Rueck, Vor } modus_ = Modus::Normal;
    QString modusName_;
};

// While one lives, units of work are not recorded; at its end both stacks are
// emptied and the menu names the reason ("Import", "Wiederherstellung" ...).
class OhneRueckgaengig {
public:
    explicit OhneRueckgaengig(QString grund);
    ~OhneRueckgaengig();
    OhneRueckgaengig(const OhneRueckgaengig&) = delete;
    OhneRueckgaengig& operator=(const OhneRueckgaengig&) = delete;

private:
    QString grund_;
};

// The name of a step from its notices when the caller gave none: "Begehung löschen".
QString schrittName(const QList<Aenderung>& meldungen);

// Journal access of the unit of work (Aenderungen.cpp).
namespace journal {
qint64 starten(TDM1& dm);                 // 0: no journal (an older logbook)
Schritt lesenUndLoeschen(TDM1& dm, qint64 nr, bool* zuGross);
void beenden(TDM1& dm);
} // namespace journal

} // namespace wk::db

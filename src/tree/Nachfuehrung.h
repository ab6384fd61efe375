#pragma once
// The tree's structure follows the change notices: a new record appears
// under its parent when that is open, a deleted one goes (its parent is
// selected when it held the selection), a moved or renumbered one is read
// again at its new place. Captions, symbols and colours of nodes that stay,
// and the rebuild after a batch, are TBaum::aenderungVerarbeiten's. Nothing is
// rebuilt whole for a single record.
//
// Views with nodes of their own (calendar, persons, tags) add a rule for
// their view; it runs first and may take the notice.
#include "db/Aenderungen.h"

#include <QObject>
#include <QPair>
#include <QSet>
#include <functional>

namespace wk::tree {

class TBaum;
class TKnoten;

class TBaumNachfuehrung : public QObject {
    Q_OBJECT
public:
    explicit TBaumNachfuehrung(TBaum& baum);

    // rule(baum, notice) returns true when it handled the notice completely.
    using Regel = std::function<bool(TBaum&, const wk::db::Aenderung&)>;
    void setzeRegel(int ansicht, Regel r) { regeln_[ansicht] = std::move(r); }

    void aenderung(const wk::db::Aenderung& a);

    // Helpers the view rules use as well.
    // Reads the children of an open node afresh; open children and the
    // selection below it are opened and selected again.
    void ebeneNeuLesen(TKnoten* eltern);
    // Removes the node; when it held the selection, its parent is selected and shown.
    void entfernen(TKnoten* k);
    // Removes every node the test finds, looking them up afresh after each
    // removal: one removal may free others of them (a calendar month takes the
    // copies under its "Grade" along). entferne defaults to entfernen.
    void alleEntfernen(const std::function<bool(const TKnoten*)>& pruefen,
                       const std::function<void(TKnoten*)>& entferne = {});

private:
    // zeigen: the parent that takes the selection is shown (a click).
    void entfernen(TKnoten* k, bool zeigen);
    void geografisch(const wk::db::Aenderung& a);
    void seilschaft(const wk::db::Aenderung& a);
    void kommentarEntfernt(int id);
    QList<TKnoten*> elternKnoten(wk::db::Satzart art, int elternId) const;
    // The nodes of the list that have no ancestor in it: reading a level
    // again makes its open children anew.
    static QList<TKnoten*> oberste(const QList<TKnoten*>& liste);

    TBaum& baum_;
    QHash<int, Regel> regeln_;
    bool aktiv_ = false;
    QList<wk::db::Aenderung> warteschlange_;
    QList<TKnoten*> knoten(const std::function<bool(const TKnoten*)>& pruefen) const;
};

// The person view's rule: persons deleted, changed and merged.
void nachfuehrungsRegelnSetzen(TBaum& baum);

} // namespace wk::tree

#pragma once
// What a page shows, so it can tell which change notices concern it: the
// records it printed, the kinds of record any change of which matters (rope
// teams, persons ...), and through the parent key of a notice the new or moved
// children of a shown record.
#include "db/Aenderungen.h"

#include <QPair>
#include <QSet>

namespace wk::views {

class Seitenbezug {
public:
    void satz(wk::db::Satzart art, int id);
    void art(wk::db::Satzart art);
    bool betrifft(const wk::db::Aenderung& a) const;
    bool enthaelt(wk::db::Satzart art, int id) const { return saetze_.contains({int(art), id}); }

private:
    QSet<QPair<int, int>> saetze_;
    QSet<int> arten_;
};

} // namespace wk::views

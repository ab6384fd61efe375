/*
 * Collects what a page printed and decides for each change notice whether the page must be
 * rebuilt. satz and art fill two sets while the page is read, and betrifft tests a notice against
 * them, either directly or through its parent key.
 */
#include "views/Seitenbezug.h"

namespace wk::views {

using wk::db::Satzart;

namespace {
// The kind of record a notice's parent key names.
int elternArt(Satzart a)
{
    // Maps a child kind to the kind its parent key names; for example, a Weg notice's parent is a
    // Gipfel id. Kinds without a parent give -1.
    switch (a) {
    case Satzart::Region: return int(Satzart::Land);
    case Satzart::Gebiet: return int(Satzart::Region);
    case Satzart::Gruppe:
    case Satzart::Gipfel: return int(Satzart::Gebiet);
    case Satzart::Weg: return int(Satzart::Gipfel);
    case Satzart::Begehung: return int(Satzart::Weg);
    case Satzart::Seilschaft: return int(Satzart::Begehung);
    case Satzart::Kommentar: return int(Satzart::Weg);
    default: return -1;
    }
}
} // namespace

void Seitenbezug::satz(Satzart art, int id)
{
    // Ids of 0 or below are not stored.
    if (id > 0) saetze_.insert({int(art), id});
}

void Seitenbezug::art(Satzart art) { arten_.insert(int(art)); }

bool Seitenbezug::betrifft(const wk::db::Aenderung& a) const
{
    // Bulk work may have touched anything.
    if (a.vorgang == wk::db::Vorgang::Stapel) return true;
    if (arten_.contains(int(a.art))) return true;
    if (saetze_.contains({int(a.art), a.id})) return true;
    const int e = elternArt(a.art);
    if (e < 0) return false;
    // Both the new and the old parent are checked, so a child moved away from a shown record
    // counts as well.
    return (a.eltern > 0 && saetze_.contains({e, a.eltern})) || (a.altesEltern > 0 && saetze_.contains({e, a.altesEltern}));
}

} // namespace wk::views

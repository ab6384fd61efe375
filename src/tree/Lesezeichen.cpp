/*
 * Finds and selects a bookmarked record in the tree, switching the view first when needed.
 * fctZumLesezeichen hands geographic targets to fctZumDatensatz and calendar ascents to
 * kalenderBegehungWaehlen, which searches day, month and year nodes for the ascent.
 */
#include "tree/Lesezeichen.h"

#include "db/lookup/Suche.h"

namespace wk::tree {

TKnoten* kalenderBegehungWaehlen(TBaum& b, int begehungId)
{
    if (b.ansicht() != ansicht::Kalendarisch || begehungId <= 0) return nullptr;
    const QDate datum = wk::db::fctBegehungDatum(begehungId);
    // Ascents without a date stand under the year "ohne Datum" (0).
    QList<TKnoten*> ebenen;
    if (datum.isValid()) {
        TKnoten* jahr = b.fctKnotenFinden(typ::Jahr, datum.year());
        TKnoten* monat = jahr ? b.fctKindFinden(jahr, typ::Monat, datum.month()) : nullptr;
        TKnoten* tag = monat ? b.fctKindFinden(monat, typ::Tag, datum.day()) : nullptr;
        ebenen = {tag, monat, jahr};
    } else {
        ebenen = {b.fctKnotenFinden(typ::Jahr, 0)};
    }
    // The levels are tried from the narrowest outward, so an ascent is found under its day before
    // its month or year; missing levels are skipped.
    for (TKnoten* e : ebenen) {
        if (!e) continue;
        if (TKnoten* k = b.fctKindFindenOhneOeffnen(e, typ::KalenderBegehung, begehungId)) {
            b.setCurrentItem(k);
            b.scrollToItem(k);
            return k;
        }
    }
    return nullptr;
}

bool fctZumLesezeichen(TBaum& b, const TLesezeichenDaten& l)
{
    TKnoten* k = nullptr;
    try {
        if (l.ANSICHT != b.ansicht()) b.pcdAnsichtWechseln(l.ANSICHT);
        // Only types from Region through Begehung are looked up geographically; other types or
        // views leave k null.
        if (b.ansicht() == ansicht::Geografisch && l.ZIEL_TYP >= typ::Region && l.ZIEL_TYP <= typ::Begehung)
            k = b.fctZumDatensatz(l.ZIEL_TYP, l.ZIEL_ID);
        else if (b.ansicht() == ansicht::Kalendarisch && l.ZIEL_TYP == typ::KalenderBegehung)
            k = kalenderBegehungWaehlen(b, l.ZIEL_ID);
    } catch (...) {
        k = nullptr;
    }
    if (!k) {
        b.umgebung().formulareVerbergen();
        return false;
    }
    b.setFocus();
    b.TreeMainClick();
    return true;
}

} // namespace wk::tree

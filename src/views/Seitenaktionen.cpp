/*
 * Runs the lookups and changes behind the links of the information pages and the list window, all
 * through dm1(). The route mark, bookmark and dictionary changes each run one statement, commit
 * with commitRetaining and then send a notice through wk::db::melden, so open windows can refresh.
 * The lookups only read a count or an id. Database errors of the author delete are caught here;
 * the other functions let them pass to the caller.
 */
#include "views/Seitenaktionen.h"

#include "config/Dialoge.h"
#include "db/DM1.h"
#include "db/lookup/Suche.h"
#include "domain/kommentare/Kommentare.h"

namespace wk::views {

using wk::db::dm1;
using wk::db::Satzart;

int fctKarteZuGebiet(int gebietId)
{
    // The area's mid_rg is matched with the maps' mid. "first 1" takes a single map when several
    // share it, with no order given.
    return int(dm1().fctSQLZahl(QStringLiteral("select first 1 k.id from karten k join gebiete a on a.mid_rg = k.mid where a.id = :ID"),
                                {{QStringLiteral("ID"), gebietId}}));
}

bool fctDatensatzVorhanden(Satzart art, int id)
{
    // The table name comes only from this switch and is spliced into the SQL text; record kinds
    // without a table give false.
    const char* tabelle = nullptr;
    switch (art) {
    case Satzart::Region: tabelle = "regionen"; break;
    case Satzart::Gebiet: tabelle = "gebiete"; break;
    case Satzart::Gruppe: tabelle = "gipfelgruppen"; break;
    case Satzart::Gipfel: tabelle = "gipfel"; break;
    case Satzart::Weg: tabelle = "wege"; break;
    case Satzart::Begehung: tabelle = "begehungen"; break;
    default: return false;
    }
    // Ids of 0 or below are answered false without a query.
    if (id <= 0) return false;
    return dm1().fctSQLZahl(QStringLiteral("select count(*) from %1 where id = :ID").arg(QLatin1String(tabelle)),
                            {{QStringLiteral("ID"), id}}) > 0;
}

bool pcdWegMarkieren(int wegId, bool an)
{
    // The mark is stored as "T" or "F" in the column x.
    dm1().ausfuehren(QStringLiteral("update wege set x = :X where id = :ID"),
                     {{QStringLiteral("X"), an ? QStringLiteral("T") : QStringLiteral("F")}, {QStringLiteral("ID"), wegId}});
    dm1().commitRetaining();
    // The route's summit id goes along with the notice.
    wk::db::melden(Satzart::Weg, wegId, wk::db::Vorgang::Geaendert, wk::db::fctGipfelIDZuWeg(wegId));
    return true;
}

bool pcdKommentareVonAutorLoeschen(int autorId)
{
    try {
        return wk::kommentare::fctKommentareVonAutorLoeschen(autorId) > 0;
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
        return false;
    }
}

bool pcdLesezeichenLoeschen(int id)
{
    // nid limits the delete to the session user's bookmarks. An id of another user deletes
    // nothing, yet the notice is still sent.
    dm1().ausfuehren(QStringLiteral("delete from lesezeichen where id = :ID and nid = :NID"),
                     {{QStringLiteral("ID"), id}, {QStringLiteral("NID"), wk::db::Sitzung::nutzerId}});
    dm1().commitRetaining();
    wk::db::melden(Satzart::Lesezeichen, id, wk::db::Vorgang::Geloescht);
    return true;
}

bool pcdWoerterbuchEintragLoeschen(bool wege, int id)
{
    // Only these two table names can be spliced into the statement.
    const QString tabelle = wege ? QStringLiteral("spell_wegnamen") : QStringLiteral("spell_gipfelnamen");
    dm1().ausfuehren(QStringLiteral("delete from %1 where id = :ID").arg(tabelle), {{QStringLiteral("ID"), id}});
    dm1().commitRetaining();
    wk::db::melden(Satzart::Katalog, id, wk::db::Vorgang::Geloescht);
    return true;
}

} // namespace wk::views

#pragma once
// The tree's queries. Each statement is prepared once on the main data
// module's connection and run again with new parameters, so an expansion costs
// one round trip and no parsing. The texts are public so benchmarks can time
// the bare statements.
#include "db/Fb.h"

#include <QHash>
#include <QString>
#include <memory>

namespace wk::tree {

namespace sql {
// Geographic root: countries that have a region (the database's grouping order).
extern const char* const Laender;
extern const char* const AnzahlOhneLand;
// Children of a country (LAND_ID) and the top-level regions without country.
extern const char* const Regionen;
extern const char* const RegionenOhneLand;
// IBQ_ExpandRegion: areas of a region (REGION_ID).
extern const char* const ExpandRegion;
// IBQ_ExpandGebiet: summits of an area (GEBIET_ID, PERSON_ID, NUTZER_ID);
// ExpandGruppe adds GRUPPE_ID. KINDER folds the test for routes and the
// single-row checks for summits without routes (comment, picture, the user's
// tag) into the statement.
extern const char* const ExpandGebiet;
extern const char* const ExpandGruppe;
// IBQ_ExpandGipfel: routes of a summit (GIPFEL_ID, PERSON_ID, NUTZER_ID) with
// the climbed state and the has-children flag computed in the statement.
extern const char* const ExpandGipfel;
// The first ascents (ERSTBEGEHUNGEN rows) of all routes of a summit
// (GIPFEL_ID), by route and position; and the pitch grades (QMSL) of its
// alpine routes: WEG_ID, GRDUIAA, A.
extern const char* const ErstbegehungenGipfel;
extern const char* const UIAAGipfel;
// IBQ_ExpandWeg: the person's ascents of a route (WEG_ID, PERSON_ID).
extern const char* const ExpandWeg;
// IBQ_ExpandKommentare: comments of a record (ZTYP, ZID).
extern const char* const ExpandKommentare;
extern const char* const KommentarQualitaet;
// One comment by its key (ID), with the columns of ExpandKommentare.
extern const char* const KommentarEinzeln;
// Caption and symbol of a tag assignment (ID = VTAG.ID): TITEL, ICON.
extern const char* const MarkierungEinzeln;
// IBQTAGS: the user's tag assignments on a record (ZTYP, ZID, NID).
extern const char* const Markierungen;
// Ancestors of a record by its key (ID): LAND_ID, REGION_ID, GEBIET_ID,
// GRUPPE_ID, GIPFEL_ID, WEG_ID as far as they apply.
extern const char* const RegionIDSuche;
extern const char* const GebietIDSuche;
extern const char* const GruppeIDSuche;
extern const char* const GipfelIDSuche;
extern const char* const WegSuchen;
extern const char* const BaumBegehungSuchen;
} // namespace sql

// Prepared statements on the current connection, by their text. A new
// connection (another TDM1, a reconnect) drops them.
class BaumAbfragen {
public:
    BaumAbfragen();
    ~BaumAbfragen();
    // The statement for the text, prepared on first use; parameters left over
    // from the last run are overwritten by the caller.
    wk::db::FbAbfrage& abfrage(const char* text);
    // The same for a statement built at run time (the filtered levels).
    wk::db::FbAbfrage& abfrage(const QString& text);
    void freigeben();

private:
    wk::db::FbVerbindung* verbindung_ = nullptr;
    void* attachment_ = nullptr;
    QHash<const char*, std::shared_ptr<wk::db::FbAbfrage>> abfragen_;
    QHash<QString, std::shared_ptr<wk::db::FbAbfrage>> gebaut_;
    void verbindungPruefen();
};

// Runs the statement and closes it when leaving the scope.
struct AbfrageSchliesser {
    wk::db::FbAbfrage& q;
    ~AbfrageSchliesser()
    {
        try {
            q.schliessen();
        } catch (...) {
        }
    }
};

} // namespace wk::tree

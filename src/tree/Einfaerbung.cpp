/*
 * Recounts every summit's ascent counts through a stored procedure and announces a change of all
 * summits, inside one batch step so the tree rereads its summits once.
 */
#include "tree/Einfaerbung.h"

#include "config/Dialoge.h"
#include "config/Fortschritt.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"

namespace wk::tree {

bool pcdEinfaerbungNeuGenerieren()
{
    auto& dm = wk::db::dm1();
    wk::FortschrittSchliesser zu;
    try {
        // The open transaction is committed before the procedure runs.
        dm.commitRetaining();
        wk::fortschritt().zeigenBeschaeftigt(QStringLiteral("Prozedur wird ausgeführt ..."));
        // Lets the progress window appear before the long call blocks.
        wk::ereignisseVerarbeiten();
        // One batch: the tree reads its summits again once the counts are in.
        wk::db::Arbeitsschritt schritt(dm, wk::db::Arbeitsschritt::Art::Stapel);
        dm.verbindung().ausfuehren(QStringLiteral("execute procedure RECOUNT_GIPFELBEST_ALL"));
        wk::db::melden(wk::db::Satzart::Gipfel, 0, wk::db::Vorgang::Geaendert);
        schritt.abschliessen();
        return true;
    } catch (const wk::db::DbFehler& e) {
        wk::fortschritt().schliessen();
        wk::dialoge().fehler(QStringLiteral("Die Einfärbung konnte nicht neu generiert werden.\n") + e.text());
        return false;
    }
}

} // namespace wk::tree

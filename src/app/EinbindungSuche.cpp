/*
 * Creates the search dialog, gives it the functions that draw its result and date symbols, and
 * turns its three "go to" signals into tree navigation. A gipfel or weg result switches the tree
 * to the geographic view, and a date switches it to the calendar view. The chosen node then
 * becomes current and is clicked as if by the user.
 */
#include "app/EinbindungSuche.h"

#include "app/FormMain.h"
#include "app/Menue.h"
#include "domain/suche/ui/DlgSuche.h"
#include "tree/Baum.h"
#include "tree/Beschriftung.h"
#include "tree/Knoten.h"
#include "tree/Symbole.h"

#include <QDate>

namespace wk::app {

void sucheEinbinden(TFormMain& f, wk::tree::TBaum& baum)
{
    namespace ansicht = wk::tree::ansicht;
    namespace typ = wk::tree::typ;
    auto* dlg = new wk::suche::TDLG_Suche(&f);
    // Gipfel results get their symbol from the lock range and today's date; every other result
    // gets a route symbol.
    dlg->trefferSymbol = [](const wk::suche::Treffer& t) {
        if (t.typ == typ::Gipfel)
            return wk::tree::symbol(wk::tree::bildGipfel(t.objekttyp, t.begangen, t.status, t.sperrAb, t.sperrBis, QDate::currentDate()));
        return wk::tree::symbol(wk::tree::bildWeg(t.objekttyp, t.begangen, t.markiert, t.status));
    };
    dlg->datumSymbol = [] { return wk::tree::symbol(121); };
    // While a new record is being entered the tree stays where it is.
    const auto zeigen = [&f, &baum](wk::tree::TKnoten* k) {
        // A record not found in the tree gives a null node, and nothing happens.
        if (!k || f.hauptmenueGesperrt()) return;
        baum.setCurrentItem(k);
        baum.TreeMainClick();
    };
    const auto geografisch = [&f, &baum, zeigen](int t, int id) {
        if (f.hauptmenueGesperrt()) return;
        // The view is switched before the lookup, so `fctZumDatensatz` searches the geographic
        // tree.
        if (baum.ansicht() != ansicht::Geografisch) baum.pcdAnsichtKnopf(ansicht::Geografisch);
        zeigen(baum.fctZumDatensatz(t, id));
    };
    QObject::connect(dlg, &wk::suche::TDLG_Suche::zumGipfel, &baum, [geografisch](int id) { geografisch(typ::Gipfel, id); });
    QObject::connect(dlg, &wk::suche::TDLG_Suche::zumWeg, &baum, [geografisch](int id) { geografisch(typ::Weg, id); });
    QObject::connect(dlg, &wk::suche::TDLG_Suche::zumDatum, &baum, [&f, &baum, zeigen](const QDate& d) {
        if (f.hauptmenueGesperrt()) return;
        if (baum.ansicht() != ansicht::Kalendarisch) baum.pcdAnsichtKnopf(ansicht::Kalendarisch);
        zeigen(baum.fctZumDatum(d));
    });
    f.verbinden(QLatin1String(menue::Suchen), [dlg] { dlg->oeffnen(); });
    // The tree decides per view; the entry starts as the current view wants it.
    f.eintragFreigeben(QLatin1String(menue::Suchen), baum.ansicht() != ansicht::Kalendarisch);
}

} // namespace wk::app

#include "app/EinbindungWege.h"

#include "app/FormMain.h"
#include "domain/orte/ui/DlgOrte.h"
#include "domain/wege/ui/FrameWege.h"
#include "tree/Baum.h"

namespace wk::app {

namespace {
// The route node the form shows: the selected one when it fits. Other views
// show routes from nodes of their own; those are not searched for.
wk::tree::TKnoten* wegKnoten(wk::tree::TBaum& baum, int id)
{
    wk::tree::TKnoten* k = baum.ausgewaehlt();
    return k && k->typ() == wk::tree::typ::Weg && k->id() == id ? k : nullptr;
}
} // namespace

void wegeEinbinden(TFormMain& f, wk::tree::TBaum& baum)
{
    using wk::wege::TFrameKlettersteige;
    using wk::wege::TFrameWege;
    using wk::wege::WegFormBasis;

    wk::wege::autokorrektur().laden(f.programmordner() + QStringLiteral("sftext.txt"));

    auto* wege = new TFrameWege;
    auto* steige = new TFrameKlettersteige;
    wege->setzePflichtfarbe(f.farbePflichtfeld());
    // The start point of a multi-pitch route is one of the alpine places;
    // cancelling the choice keeps the current one.
    if (wege->MSL)
        wege->MSL->startpunktWaehlen = [&f](int aktuell) {
            const std::optional<int> gewaehlt = wk::orte::TDLG_Orte::fctAuswaehlen(aktuell, &f);
            return gewaehlt ? *gewaehlt : aktuell;
        };
    f.formularHinzufuegen(wege);
    f.formularHinzufuegen(steige);

    QObject::connect(&baum, &wk::tree::TBaum::formularAnzeigen, wege,
                     [&f, wege, steige](wk::tree::Formular formular, int id, wk::tree::TKnoten*) {
                         if (formular == wk::tree::Formular::Weg) {
                             wege->wegZeigen(id);
                             f.formularZeigen(wege);
                         } else if (formular == wk::tree::Formular::Klettersteig) {
                             steige->klettersteigZeigen(id);
                             f.formularZeigen(steige);
                         }
                     });

    for (WegFormBasis* form : {static_cast<WegFormBasis*>(wege), static_cast<WegFormBasis*>(steige)}) {
        QObject::connect(form, &WegFormBasis::gespeichert, form, [&baum](int id) {
            if (auto* k = wegKnoten(baum, id)) baum.pcdKnotenAktualisieren(k);
        });
        QObject::connect(form, &WegFormBasis::geloescht, form, [&f, &baum](int id) {
            wk::tree::TKnoten* k = wegKnoten(baum, id);
            f.pcdFormulareVerbergen();
            if (!k) return;
            wk::tree::TKnoten* eltern = k->eltern();
            delete k;   // tells the tree itself
            if (eltern) {
                baum.setCurrentItem(eltern);
                baum.TreeMainClick();
            }
            baum.setFocus();
        });
    }
    // The ascent form opens the first ascent; until then its node is selected.
    QObject::connect(wege, &TFrameWege::erstbegehungZeigen, wege, [&baum](int begehungId, bool) {
        baum.fctZumDatensatz(wk::tree::typ::Begehung, begehungId);
    });
}

} // namespace wk::app

#include "app/EinbindungWege.h"

#include "app/FormMain.h"
#include "domain/orte/ui/DlgOrte.h"
#include "domain/wege/ui/FrameWege.h"
#include "tree/Baum.h"

namespace wk::app {

void wegeEinbinden(TFormMain& f, wk::tree::TBaum& baum)
{
    using wk::wege::TFrameKlettersteige;
    using wk::wege::TFrameWege;
    using wk::wege::WegFormBasis;

    wk::wege::autokorrektur().laden(f.programmordner() + QStringLiteral("sftext.txt"));

    auto* wege = new TFrameWege;
    auto* steige = new TFrameKlettersteige;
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

    // Saved and deleted routes reach the tree through the change notices.
    for (WegFormBasis* form : {static_cast<WegFormBasis*>(wege), static_cast<WegFormBasis*>(steige)})
        QObject::connect(form, &WegFormBasis::geloescht, form, [&baum] { baum.setFocus(); });
    // The ascent form opens the first ascent; until then its node is selected.
    QObject::connect(wege, &TFrameWege::erstbegehungZeigen, wege, [&baum](int begehungId, bool) {
        baum.fctZumDatensatz(wk::tree::typ::Begehung, begehungId);
    });
}

} // namespace wk::app

/*
 * Creates the HTML page frame as a main-window form and shows it whenever the tree emits
 * htmlAnzeigen. It also creates one list window that six menu commands fill, each with a different
 * list.
 */
#include "app/EinbindungHTML.h"

#include "app/FormMain.h"
#include "app/Menue.h"
#include "config/Einstellungen.h"
#include "tree/Baum.h"
#include "views/ui/FormPopUpHTML.h"
#include "views/ui/FrameHTML.h"

namespace wk::app {

void htmlEinbinden(TFormMain& f, wk::tree::TBaum& baum)
{
    auto* seite = new wk::views::TFrame_HTML(baum);
    f.formularHinzufuegen(seite);
    QObject::connect(&baum, &wk::tree::TBaum::htmlAnzeigen, seite, [&f, seite](int knotentyp, int id, const QDate& datum) {
        // Until the user gives the pages a width of his own they get half the window.
        if (wk::einstellung::SplitterHTML.leer() && !seite->isVisible()) {
            // Example: in a 1600-pixel window halb is 800, and a right side narrower than that
            // becomes qMin(800, 720) = 720; the width is only ever widened here, never past 720.
            const int halb = f.width() / 2;
            if (f.breiteRechts() < halb) f.setzeBreiteRechts(qMin(halb, 720));
        }
        f.formularZeigen(seite);
        seite->seiteZeigen(knotentyp, id, datum);
    });

    // One window serves every command below; each command only calls its own fill method on it.
    auto* liste = new wk::views::TFormPopUpHTML(baum, {}, &f);
    f.verbinden(QLatin1String(menue::AbfrageLetzteKommentare), [liste] { liste->pcdLetzteKommentare(); });
    f.verbinden(QLatin1String(menue::AbfrageGezaehlteBegehungen), [liste] { liste->pcdGezaehlteBegehungen(); });
    f.verbinden(QLatin1String(menue::KommentareNachAutorenLoeschen), [liste] { liste->pcdAutoren(); });
    f.verbinden(QLatin1String(menue::LesezeichenBearbeiten), [liste] { liste->pcdLesezeichen(); });
    f.verbinden(QLatin1String(menue::WoerterbuchWege), [liste] { liste->pcdWoerterbuch(true); });
    f.verbinden(QLatin1String(menue::WoerterbuchGipfel), [liste] { liste->pcdWoerterbuch(false); });
}

} // namespace wk::app

/*
 * Wires persons into the main window. The person frame is shown for person nodes, with
 * nurGemeinsameBegehungen passed along, and its deletion hides it only when it is the visible
 * form. The name list window is created once; when an ascent frame is already in the form, a
 * TSeilschaftAblage links the two for dragging names into rope teams, and the frame's button opens
 * the list. Creating a person or deleting unassigned ones refills the list in its current order
 * when it is open.
 */
#include "app/EinbindungPersonen.h"

#include "app/FormMain.h"
#include "app/Menue.h"
#include "config/Dialoge.h"
#include "db/Fb.h"
#include "domain/begehungen/ui/FrameBegehung.h"
#include "domain/personen/Personen.h"
#include "domain/personen/ui/DlgPersonen.h"
#include "domain/personen/ui/FormNamensliste.h"
#include "domain/personen/ui/FramePersonen.h"
#include "domain/personen/ui/SeilschaftAblage.h"
#include "tree/Baum.h"
#include "tree/Personen.h"

namespace wk::app {

void personenEinbinden(TFormMain& f, wk::tree::TBaum& baum)
{
    using wk::personen::TFramePersonen;
    auto* form = new TFramePersonen;
    f.formularHinzufuegen(form);
    QObject::connect(&baum, &wk::tree::TBaum::formularAnzeigen, form, [&f, form](wk::tree::Formular art, int id, wk::tree::TKnoten*) {
        if (art != wk::tree::Formular::Person) return;
        f.formularZeigen(form);
        form->personZeigen(id, wk::tree::nurGemeinsameBegehungen());
    });
    QObject::connect(form, &wk::formular::FormBasis::statusText, &f, [&f](int panel, const QString& t) { f.statusText(panel, t); });
    // The node goes with the notice; the person selected then shows itself.
    QObject::connect(form, &TFramePersonen::geloescht, &baum, [&f, &baum] {
        // Forms are hidden only when the person frame is the visible one.
        if (f.sichtbaresFormular() && f.sichtbaresFormular()->objectName() == QLatin1String("FramePersonen"))
            f.pcdFormulareVerbergen();
        baum.setFocus();
    });

    auto* liste = new wk::personen::TForm_Namensliste(&f);
    liste->setzeAusweichflaeche([&f] {
        QWidget* b = f.Panel4;
        // The area is Panel4's rectangle in screen coordinates; with no panel an empty rectangle
        // is returned.
        return b ? QRect(b->mapToGlobal(QPoint(0, 0)), b->size()) : QRect();
    });
    f.verbinden(QLatin1String(menue::FensterNamen), [liste] { liste->oeffnen(false); });
    // Without an ascent frame the list has no drop target and no button that opens it.
    if (auto* begehung = f.findChild<wk::begehungen::TFrameBegehung*>()) {
        new wk::personen::TSeilschaftAblage(*begehung, *liste);
        QObject::connect(begehung, &wk::begehungen::TFrameBegehung::namenslisteVerlangt, liste, [liste] { liste->oeffnen(false); });
    }

    f.verbinden(QLatin1String(menue::NeuPerson), [&f, liste] {
        // A positive id means a person was created; the list is refilled only if it is open,
        // keeping its current order.
        if (wk::personen::TDLG_PERSONEN::fctPersonAnlegen(&f, false) > 0 && liste->isVisible()) liste->fuellen(liste->alphabetisch());
    });
    f.verbinden(QLatin1String(menue::PersonenOhneZuordnungLoeschen), [liste] {
        try {
            if (wk::personen::fctNichtZugeordnetePersonenLoeschen() > 0 && liste->isVisible()) liste->fuellen(liste->alphabetisch());
        } catch (const wk::db::DbFehler& e) {
            wk::dialoge().fehler(e.meldung());
        }
    });
}

} // namespace wk::app

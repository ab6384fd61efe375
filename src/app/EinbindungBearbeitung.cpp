/*
 * Wires the main window's place and route forms to the tree's editing object. After all five forms
 * are found by findChild, a new-record request shows the matching form empty, a discard on any
 * form is passed back with its record type, the child button of each place form asks for a child
 * record, the menu entry starts a new region, and the tree's context menu gets the research entry.
 * If any of the five forms is missing, nothing is connected.
 */
#include "app/EinbindungBearbeitung.h"

#include "app/FormMain.h"
#include "app/Menue.h"
#include "domain/orte/ui/FrameOrte.h"
#include "domain/wege/ui/FrameWege.h"
#include "import/teufelsturm/TTImport.h"
#include "tree/Baum.h"
#include "tree/Bearbeitung.h"
#include "tree/Kontextmenue.h"

#include <QAction>

namespace wk::app {

namespace {

using wk::tree::Formular;
using wk::tree::TBaum;
using wk::tree::TKnoten;
namespace typ = wk::tree::typ;

// Context for an empty place form. heimatregion is set only when the selected node is a region
// whose trimmed abbreviation is "SSZ".
wk::orte::OrtKontext neuKontext(TBaum& baum)
{
    wk::orte::OrtKontext c;
    c.neuerfassung = true;
    // A new area of the home region keeps its scale and rock.
    if (TKnoten* k = baum.ausgewaehlt(); k && k->typ() == typ::Region)
        c.heimatregion = k->daten.Kuerzel.trimmed() == QStringLiteral("SSZ");
    return c;
}

} // namespace

void bearbeitungEinbinden(TFormMain& f, TBaum& baum)
{
    auto& b = baum.bearbeitung();
    auto* region = f.findChild<wk::orte::TFrameRegion*>();
    auto* gebiet = f.findChild<wk::orte::TFrameGebiet*>();
    auto* gipfel = f.findChild<wk::orte::TFrameGipfel*>();
    auto* wege = f.findChild<wk::wege::TFrameWege*>();
    auto* steige = f.findChild<wk::wege::TFrameKlettersteige*>();
    // With any form missing, the function returns before any connection is made.
    if (!region || !gebiet || !gipfel || !wege || !steige) return;

    // Each form is brought into view first and then put into its new-record state; the request's
    // int argument is unused, and other form kinds are ignored.
    QObject::connect(&b, &wk::tree::TBaumBearbeitung::neuesFormular, &f, [&f, &baum, region, gebiet, gipfel, wege, steige](Formular art, int) {
        switch (art) {
        case Formular::Region:
            f.formularZeigen(region);
            region->neuAnzeigen(neuKontext(baum));
            break;
        case Formular::Gebiet:
            f.formularZeigen(gebiet);
            gebiet->neuAnzeigen(neuKontext(baum));
            break;
        case Formular::Gipfel:
            f.formularZeigen(gipfel);
            gipfel->neuAnzeigen(neuKontext(baum));
            break;
        case Formular::Weg:
            f.formularZeigen(wege);
            wege->neuZeigen();
            break;
        case Formular::Klettersteig:
            f.formularZeigen(steige);
            steige->neuZeigen();
            break;
        default:
            break;
        }
    });

    // A new record thrown away ends the edit lock; a saved one ends it by its notice.
    const auto folgen = [&b](wk::formular::FormBasis* form, quint16 t) {
        QObject::connect(form, &wk::formular::FormBasis::verworfen, &b, [&b, t](int id) { b.pcdVerworfen(t, id); });
    };
    folgen(region, typ::Region);
    folgen(gebiet, typ::Gebiet);
    folgen(gipfel, typ::Gipfel);
    folgen(wege, typ::Weg);
    // The via-ferrata form reports its discard with the route type, like the route form.
    folgen(steige, typ::Weg);

    // The forms' buttons for a child of the shown record.
    QObject::connect(region, &wk::orte::TFrameOrt::neuesKind, &b, [&b](int id) { b.pcdNeuesKind(typ::Region, id); });
    QObject::connect(gebiet, &wk::orte::TFrameOrt::neuesKind, &b, [&b](int id) { b.pcdNeuesKind(typ::Gebiet, id); });
    QObject::connect(gipfel, &wk::orte::TFrameOrt::neuesKind, &b, [&b](int id) { b.pcdNeuesKind(typ::Gipfel, id); });

    f.verbinden(QLatin1String(menue::NeuRegion), [&b] { b.pcdMenueNeueRegion(); });

    // Research on the Teufelsturm site for summits and routes.
    baum.beimKontextmenue([](QMenu& m, TKnoten* k, int) {
        // kontextEintrag can return null; then, as with no node, the entry is left untouched.
        QAction* a = wk::tree::kontextEintrag(m, QString::fromLatin1(wk::tree::eintrag::RechercheTeufelsturm));
        if (!a || !k) return;
        a->setEnabled(true);
        const int t = k->typ(), id = k->id();
        // Type and id are copied into the slot when the menu opens.
        QObject::connect(a, &QAction::triggered, a, [t, id] { wk::import::tt::pcdRecherche(t, id); });
    });
}

} // namespace wk::app

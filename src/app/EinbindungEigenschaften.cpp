/*
 * Adds a handler to the tree's context menu that enables the "Eigenschaften" entry for seven node
 * types and opens the properties window when it is chosen. When the menu opens, knotenDaten copies
 * the node into an EigenschaftsKnoten, and the click uses that copy rather than the tree node. The
 * statistics module is looked up once among the main window's children, so it must be there before
 * this runs.
 */
#include "app/EinbindungEigenschaften.h"

#include "app/FormMain.h"
#include "stats/Statistik.h"
#include "stats/ui/FormEigenschaft.h"
#include "tree/Baum.h"
#include "tree/Beschriftung.h"
#include "tree/Knoten.h"
#include "tree/Kontextmenue.h"
#include "tree/Symbole.h"

#include <QAction>
#include <QDate>
#include <QMenu>

namespace wk::app {

namespace {
namespace typ = wk::tree::typ;

// The node as the properties need it; for a comment the route and summit
// above it (past a comments group).
wk::stats::EigenschaftsKnoten knotenDaten(wk::tree::TKnoten* k)
{
    wk::stats::EigenschaftsKnoten e;
    e.typ = k->typ();
    e.id = k->id();
    e.text = k->text(0);
    // A month node's year is its parent's id.
    if (e.typ == typ::Monat && k->eltern()) e.jahr = k->eltern()->id();
    if (e.typ == typ::Kommentar) {
        wk::tree::TKnoten* weg = k->eltern();
        // A comment may sit in a comments group under its route; the group is skipped so that
        // wegText holds the route's text and gipfelText the text of the node above it.
        if (weg && weg->typ() == typ::KommentarGruppe) weg = weg->eltern();
        if (weg) {
            e.wegText = weg->text(0);
            if (weg->eltern()) e.gipfelText = weg->eltern()->text(0);
        }
    }
    return e;
}
} // namespace

void eigenschaftenEinbinden(TFormMain& f, wk::tree::TBaum& baum)
{
    auto* dm = f.findChild<wk::stats::TDM_Statistik*>();
    baum.beimKontextmenue([&f, dm](QMenu& m, wk::tree::TKnoten* k, int) {
        QAction* a = wk::tree::kontextEintrag(m, QString::fromLatin1(wk::tree::eintrag::Eigenschaften));
        // Nothing happens if the menu has no such entry or no node was clicked; for other node
        // types the entry is not enabled here.
        if (!a || !k) return;
        const int t = k->typ();
        if (t != typ::Region && t != typ::Gebiet && t != typ::Gipfel && t != typ::Weg && t != typ::Kommentar && t != typ::Jahr
            && t != typ::Monat)
            return;
        a->setEnabled(true);
        const wk::stats::EigenschaftsKnoten e = knotenDaten(k);
        QObject::connect(a, &QAction::triggered, &f, [&f, dm, e] {
            wk::stats::pcdEigenschaftenZeigen(&f, e, dm, [](int gipfelTyp) {
                // Summit-type icons are drawn with all four counts zero and today's date.
                return wk::tree::symbol(wk::tree::bildGipfel(gipfelTyp, 0, 0, 0, 0, QDate::currentDate()));
            });
        });
    });
}

} // namespace wk::app

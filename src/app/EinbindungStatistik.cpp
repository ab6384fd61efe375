/*
 * Creates the statistics data module, owned by `f`, and the diagram frame, which goes into the
 * main window as a form. It joins both to the tree through a `StatistikAnsicht`. The frame's
 * signals for showing, hiding forms and information texts are forwarded to the main window. Tips
 * come from the tree and from two side buttons.
 */
#include "app/EinbindungStatistik.h"

#include "app/FormMain.h"
#include "app/FormTipp.h"
#include "app/InfoTexte.h"
#include "stats/Statistik.h"
#include "stats/ui/FrameDiagramme.h"
#include "stats/ui/StatistikAnsicht.h"
#include "tree/Baum.h"

#include <QToolButton>

namespace wk::app {

void statistikEinbinden(TFormMain& f, wk::tree::TBaum& baum)
{
    using namespace wk::stats;
    auto* dm = new TDM_Statistik(&f);
    auto* frame = new TFrameDiagramme(*dm);
    f.formularHinzufuegen(frame);
    new StatistikAnsicht(baum, *dm, *frame);

    // The frame is the context object, so these forwardings end when it is destroyed.
    QObject::connect(frame, &TFrameDiagramme::anzeigen, frame, [&f, frame] { f.formularZeigen(frame); });
    QObject::connect(frame, &TFrameDiagramme::formulareVerbergen, frame, [&f] { f.pcdFormulareVerbergen(); });
    QObject::connect(frame, &TFrameDiagramme::infoTextGewaehlt, frame, [&f](int n) { pcdInfoTextZeigen(f, n); });
    QObject::connect(frame, &TFrameDiagramme::infoTextVerbergen, frame, [&f] { f.infoTextVerbergen(); });

    // Tips: alphabetical order in the tree, and the person and tag views
    // chosen with their side buttons.
    baum.setzeTippAnzeige([&f](int n) { fctTippZeigen(f, n); });
    // Each button shows its own fixed tip number when clicked.
    QObject::connect(f.ButtonAnsicht50, &QToolButton::clicked, &f, [&f] { fctTippZeigen(f, 1009); });
    QObject::connect(f.ButtonAnsicht60, &QToolButton::clicked, &f, [&f] { fctTippZeigen(f, 1008); });
}

} // namespace wk::app

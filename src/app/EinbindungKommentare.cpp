/*
 * Adds the comment form and the day-note form to the main window and shows one of them when the
 * tree emits formularAnzeigen with the matching kind. The comment form loads by id, the day note
 * by the date stored on the node. When either form reports a deletion, it is hidden if it is the
 * visible form, and focus goes back to the tree.
 */
#include "app/EinbindungKommentare.h"

#include "app/FormMain.h"
#include "domain/kommentare/ui/FrameKommentar.h"
#include "domain/kommentare/ui/FrameTagesnotiz.h"
#include "tree/Baum.h"

namespace wk::app {

void kommentareEinbinden(TFormMain& f, wk::tree::TBaum& baum)
{
    using wk::kommentare::TFrameKommentar;
    using wk::kommentare::TFrameTagesnotiz;
    using wk::tree::Formular;
    auto* kommentar = new TFrameKommentar;
    auto* notiz = new TFrameTagesnotiz;
    f.formularHinzufuegen(kommentar);
    f.formularHinzufuegen(notiz);
    // The comment form is the connection's context, so the connection ends when that form is
    // destroyed.
    QObject::connect(&baum, &wk::tree::TBaum::formularAnzeigen, kommentar,
                     [&f, kommentar, notiz](Formular art, int id, wk::tree::TKnoten* k) {
                         if (art == Formular::Kommentar) {
                             f.formularZeigen(kommentar);
                             kommentar->kommentarZeigen(id);
                         } else if (art == Formular::Tagesnotiz && k) {
                             f.formularZeigen(notiz);
                             notiz->notizZeigen(k->daten.datum());
                         }
                     });
    // The day-note form's status texts go to the main window's status panel of the same number.
    QObject::connect(notiz, &wk::formular::FormBasis::statusText, &f, [&f](int panel, const QString& t) { f.statusText(panel, t); });
    // A deleted comment's node goes with the notice; the form goes with it.
    const auto verbergen = [&f, &baum](QWidget* form) {
        if (f.sichtbaresFormular() == form) f.pcdFormulareVerbergen();
        baum.setFocus();
    };
    QObject::connect(kommentar, &TFrameKommentar::geloescht, &f, [verbergen, kommentar] { verbergen(kommentar); });
    QObject::connect(notiz, &TFrameTagesnotiz::geloescht, &f, [verbergen, notiz] { verbergen(notiz); });
}

} // namespace wk::app

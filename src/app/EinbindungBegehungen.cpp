#include "app/EinbindungBegehungen.h"

#include "app/FormMain.h"
#include "app/Menue.h"
#include "domain/begehungen/ui/FrameBegehung.h"
#include "domain/wege/ui/FrameWege.h"
#include "tree/Baum.h"
#include "tree/Bearbeitung.h"

namespace wk::app {

namespace {
// The ascent node the form shows, when it is the selected one.
wk::tree::TKnoten* begehungKnoten(wk::tree::TBaum& baum, int id)
{
    wk::tree::TKnoten* k = baum.ausgewaehlt();
    return k && k->id() == id
                   && (k->typ() == wk::tree::typ::Begehung || k->typ() == wk::tree::typ::KalenderBegehung
                       || k->typ() == wk::tree::typ::GemeinsameBegehung)
               ? k
               : nullptr;
}
// While a new ascent is being made, the tree and the menus stay put.
void sperren(TFormMain&, wk::tree::TBaum& baum, bool an)
{
    if (an)
        baum.bearbeitung().pcdBearbeitungSperren();
    else
        baum.bearbeitung().pcdBearbeitungFreigeben();
}
} // namespace

void begehungenEinbinden(TFormMain& f, wk::tree::TBaum& baum)
{
    using wk::begehungen::TFrameBegehung;
    auto* form = new TFrameBegehung;
    f.formularHinzufuegen(form);

    QObject::connect(&baum, &wk::tree::TBaum::formularAnzeigen, form,
                     [&f, form](wk::tree::Formular formular, int id, wk::tree::TKnoten*) {
                         if (formular != wk::tree::Formular::Begehung) return;
                         form->begehungZeigen(id);
                         f.formularZeigen(form);
                     });

    // A new ascent of the route shown; the tree follows once it is saved.
    if (auto* wege = f.findChild<wk::wege::TFrameWege*>()) {
        QObject::connect(wege, &wk::wege::TFrameWege::neueBegehung, form, [&f, &baum, form](int wegId) {
            if (!form->neueBegehung(wegId)) return;
            sperren(f, baum, true);
            f.formularZeigen(form);
            // The locked tree gave up the focus: the keyboard goes on in the form.
            form->BtnDatum->setFocus();
        });
    }

    // "Neue Begehung" in the tree's context menu.
    QObject::connect(&baum.bearbeitung(), &wk::tree::TBaumBearbeitung::neueBegehungVerlangt, form, [&f, &baum, form](int wegId) {
        if (!form->neueBegehung(wegId)) return;
        sperren(f, baum, true);
        f.formularZeigen(form);
        form->BtnDatum->setFocus();
    });

    // The tree shows the saved ascent through the change notices; a new one is
    // selected. Edits saved because the user clicked elsewhere leave him there.
    QObject::connect(form, &TFrameBegehung::gespeichert, form, [&f, &baum, form](int id) {
        const bool neu = !baum.isEnabled();
        if (neu) sperren(f, baum, false);
        if (!neu && form->wirdVerlassen()) return;
        if (!begehungKnoten(baum, id)) baum.fctZumDatensatz(wk::tree::typ::Begehung, id);
    });
    QObject::connect(form, &TFrameBegehung::statusGeaendert, form, [&f](const QString& text) { f.statusText(1, text); });

    // "Begehung Nr." and "Vorstieg Nr.": the ascent is shown in the calendar view.
    for (const bool vorstieg : {false, true}) {
        f.verbinden(QString::fromLatin1(vorstieg ? menue::SucheVorstiegNr : menue::SucheBegehungNr), [&baum, vorstieg] {
            const int id = wk::begehungen::fctNummerSuchen(vorstieg);
            if (id <= 0) return;
            baum.pcdAnsichtWechseln(wk::tree::ansicht::Kalendarisch);
            if (!baum.fctZumDatensatz(wk::tree::typ::KalenderBegehung, id))
                baum.fctZumDatensatz(wk::tree::typ::Begehung, id);
        });
    }

    QObject::connect(form, &TFrameBegehung::abgebrochen, form, [&f, &baum](int) {
        sperren(f, baum, false);
        f.pcdFormulareVerbergen();
        baum.TreeMainClick();
    });
    QObject::connect(form, &TFrameBegehung::geloescht, form, [&baum] { baum.setFocus(); });
}

} // namespace wk::app

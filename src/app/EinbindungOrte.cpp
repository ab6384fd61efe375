/*
 * Wires the four place frames into the main window: each tree request for a place form picks the
 * frame by kind and passes it a context built by kontextVon. Deleting a summit group shares a
 * Merker between the frame's vorDemLoeschen and its gruppeGeloescht signal, so the node to select
 * afterwards is found before the tree changes. A group created from the summit form keeps the
 * pending group and summit ids in a shared pair until the group is saved, which moves the summit
 * into it, or discarded, which removes the unnamed group. "Gipfel Nr." searches a summit by
 * number.
 */
#include "app/EinbindungOrte.h"

#include "app/FormMain.h"
#include "app/Menue.h"
#include "config/Dialoge.h"
#include "db/DM1.h"
#include "domain/ui/Formular.h"
#include "domain/orte/ui/FrameOrte.h"
#include "domain/orte/Orte.h"
#include "tree/Baum.h"


namespace wk::app {

namespace {

using wk::orte::OrtKontext;
using wk::tree::Formular;
using wk::tree::TBaum;
using wk::tree::TKnoten;
namespace typ = wk::tree::typ;

OrtKontext kontextVon(TFormMain& f, TBaum& baum, TKnoten* k)
{
    // Without a node only neuerfassung and geografisch are set. heimatregion comes from the
    // nearest Region ancestor alone: it is true when that region's trimmed Kuerzel is "SSZ", and
    // false when there is no region above.
    OrtKontext c;
    c.neuerfassung = f.hauptmenueGesperrt();
    c.geografisch = baum.ansicht() == wk::tree::ansicht::Geografisch;
    if (!k) return c;
    for (TKnoten* a = k->eltern(); a; a = a->eltern())
        if (a->typ() == typ::Region) {
            c.heimatregion = a->daten.Kuerzel.trimmed() == QStringLiteral("SSZ");
            break;
        }
    return c;
}

struct Merker {
    // typ 0 means nothing was remembered.
    quint16 typ = 0;
    int id = 0;
};

// The node to select after a group is gone: its first summit, else a sibling.
Merker nachfolgerMerken(TBaum& baum, TKnoten* gruppe)
{
    // Expanded first so the group's children exist. The order is the first child, then the next
    // sibling, then the previous one; for a group without summits at index 2 of 5, the sibling at
    // index 3 is chosen. With none of them, an empty Merker is returned.
    baum.expandieren(gruppe);
    QTreeWidgetItem* n = gruppe->childCount() > 0 ? gruppe->child(0) : nullptr;
    QTreeWidgetItem* e = gruppe->parent();
    const int i = e->indexOfChild(gruppe);
    if (!n && i + 1 < e->childCount()) n = e->child(i + 1);
    if (!n && i > 0) n = e->child(i - 1);
    TKnoten* k = TBaum::knoten(n);
    return k ? Merker{k->typ(), k->id()} : Merker{};
}

void gipfelNummerSuchen(TBaum& baum)
{
    bool ok = false;
    const QString text = wk::dialoge().eingabe(QStringLiteral("Suche"), QStringLiteral("Gipfel Nummer:"), QString(), &ok);
    // A cancelled dialog or input that is not a whole number ends silently; only a number without
    // a summit gets an error.
    if (!ok) return;
    bool zahl = false;
    const int n = text.trimmed().toInt(&zahl);
    if (!zahl) return;
    const int gipfel = wk::orte::fctGipfelMitNummer(n);
    if (gipfel <= 0) {
        wk::dialoge().fehler(QStringLiteral("Wert konnte nicht gefunden werden."));
        return;
    }
    if (baum.ansicht() != wk::tree::ansicht::Geografisch) baum.pcdAnsichtKnopf(wk::tree::ansicht::Geografisch);
    // fctZumDatensatz runs after the switch to the geographic view; when it finds no node the
    // message below is shown instead.
    if (TKnoten* k = baum.fctZumDatensatz(typ::Gipfel, gipfel)) {
        baum.setCurrentItem(k);
        baum.TreeMainClick();
        baum.setFocus();
        return;
    }
    QString meldung = QStringLiteral("Der Gipfel Nr. %1 kann im Baum nicht angezeigt werden.").arg(n);
    // The hint about filters is added only when a filter is active or a tag symbol is set.
    if (baum.filter().aktiv || baum.filter().tagSymbol != 0)
        meldung += QStringLiteral("\r(Möglicherweise verhindern gesetzte Filter die Anzeige.)");
    wk::dialoge().info(meldung);
}

} // namespace

void orteEinbinden(TFormMain& f, TBaum& baum)
{
    auto* region = new wk::orte::TFrameRegion;
    auto* gebiet = new wk::orte::TFrameGebiet;
    auto* gruppe = new wk::orte::TFrameGipfelgruppe;
    auto* gipfel = new wk::orte::TFrameGipfel;
    for (wk::orte::TFrameOrt* o : std::initializer_list<wk::orte::TFrameOrt*>{region, gebiet, gruppe, gipfel}) {
        f.formularHinzufuegen(o);
        // Each frame's status text goes to the form's status bar panel it names.
        QObject::connect(o, &wk::orte::TFrameOrt::statusText, &f, [&f](int panel, const QString& t) { f.statusText(panel, t); });
    }

    QObject::connect(&baum, &TBaum::formularAnzeigen, &f, [&f, &baum, region, gebiet, gruppe, gipfel](Formular art, int id, TKnoten* k) {
        wk::orte::TFrameOrt* o = nullptr;
        switch (art) {
        case Formular::Region: o = region; break;
        case Formular::Gebiet: o = gebiet; break;
        case Formular::Gruppe: o = gruppe; break;
        case Formular::Gipfel: o = gipfel; break;
        // Other form kinds are shown by other parts of the window, so this handler ignores them.
        default: return;
        }
        f.formularZeigen(o);
        // The frame is shown before it loads the record.
        o->anzeigen(id, kontextVon(f, baum, k));
    });

    // Deleted places leave the tree through the change notices; the form goes with them.
    for (wk::orte::TFrameOrt* o : std::initializer_list<wk::orte::TFrameOrt*>{region, gebiet, gipfel})
        QObject::connect(o, &wk::orte::TFrameOrt::geloescht, &baum, [&baum] { baum.setFocus(); });

    // Shared by the deletion hook and the deletion handler, so it lives as long as either of them.
    auto merker = std::make_shared<Merker>();
    gruppe->vorDemLoeschen = [&baum, gruppe, merker] {
        TKnoten* k = baum.ausgewaehlt();
        // Returns false unless the selected node is this group's own node and has a parent; only
        // then is a successor remembered and true returned.
        if (!k || k->typ() != typ::Gruppe || k->id() != gruppe->id() || !k->parent()) return false;
        *merker = nachfolgerMerken(baum, k);
        return true;
    };
    // The notice has already read the area afresh; the first summit of the group is chosen.
    QObject::connect(gruppe, &wk::orte::TFrameGipfelgruppe::gruppeGeloescht, &baum,
                     [&baum, merker](int, wk::orte::GruppeLoeschen ergebnis) {
                         // The remembered node is selected only when the deletion actually
                         // happened and something was remembered; the click and focus run in every
                         // case.
                         if (ergebnis == wk::orte::GruppeLoeschen::Geloescht && merker->typ) {
                             if (TKnoten* ziel = baum.fctKnotenFinden(merker->typ, merker->id)) baum.setCurrentItem(ziel);
                         }
                         baum.TreeMainClick();
                         baum.setFocus();
                     });

    // A group made from the summit form: once it is saved the summit joins it.
    auto neueGruppe = std::make_shared<std::pair<int, int>>(0, 0);
    QObject::connect(gipfel, &wk::orte::TFrameGipfel::gruppeAngelegt, &f,
                     [&f, &baum, gruppe, neueGruppe](int gruppeId, int gipfelId) {
                         *neueGruppe = {gruppeId, gipfelId};
                         f.pcdFormulareVerbergen();
                         f.formularZeigen(gruppe);
                         // The context is built without a node and then forced into new-entry mode
                         // for the new group.
                         OrtKontext c = kontextVon(f, baum, nullptr);
                         c.neuerfassung = true;
                         gruppe->anzeigen(gruppeId, c);
                         gruppe->namensfeldHervorheben();
                     });
    // An unnamed new group is not kept.
    QObject::connect(gruppe, &wk::formular::FormBasis::verworfen, &baum, [&baum, neueGruppe](int id) {
        // Only a discard of the pending group counts; the pair is cleared before the delete, so a
        // failing delete is not tried again.
        if (neueGruppe->first == 0 || id != neueGruppe->first) return;
        *neueGruppe = {0, 0};
        try {
            wk::orte::pcdUnbenannteGruppeVerwerfen(id);
        } catch (const wk::db::DbFehler& e) {
            wk::dialoge().fehler(e.meldung());
        }
        baum.TreeMainClick();
        baum.setFocus();
    });
    // Once the new group is saved, the summit joins it and is shown below it.
    QObject::connect(gruppe, &wk::formular::FormBasis::gespeichert, &baum, [&f, &baum, gipfel, neueGruppe](int id) {
        if (neueGruppe->first == 0 || neueGruppe->first != id) return;
        // The pair is cleared before the database call, so a failed move is reported once and not
        // retried on a later save.
        const int gipfelId = neueGruppe->second;
        *neueGruppe = {0, 0};
        try {
            wk::orte::pcdGipfelInGruppe(gipfelId, id);
        } catch (const wk::db::DbFehler& e) {
            wk::dialoge().fehler(e.meldung());
            return;
        }
        if (TKnoten* neu = baum.fctKnotenFinden(typ::Gipfel, gipfelId)) baum.setCurrentItem(neu);
        f.formularZeigen(gipfel);
        gipfel->anzeigen(gipfelId, kontextVon(f, baum, baum.ausgewaehlt()));
    });

    f.verbinden(QLatin1String(menue::SucheGipfelNr), [&baum] { gipfelNummerSuchen(baum); });
}

} // namespace wk::app

#include "app/EinbindungOrte.h"

#include "app/FormMain.h"
#include "app/Menue.h"
#include "config/Dialoge.h"
#include "db/DM1.h"
#include "domain/orte/ui/FrameOrte.h"
#include "domain/orte/Orte.h"
#include "tree/Baum.h"

#include <QPointer>

namespace wk::app {

namespace {

using wk::orte::OrtKontext;
using wk::tree::Formular;
using wk::tree::TBaum;
using wk::tree::TKnoten;
namespace typ = wk::tree::typ;

OrtKontext kontextVon(TFormMain& f, TBaum& baum, TKnoten* k)
{
    OrtKontext c;
    c.neuerfassung = f.hauptmenueGesperrt();
    c.geografisch = baum.ansicht() == wk::tree::ansicht::Geografisch;
    if (!k) return c;
    c.begangen = k->daten.Begangen;
    c.anzahlBegehungen = k->daten.AnzahlBeg;
    for (TKnoten* a = k->eltern(); a; a = a->eltern())
        if (a->typ() == typ::Region) {
            c.heimatregion = a->daten.Kuerzel.trimmed() == QStringLiteral("SSZ");
            break;
        }
    return c;
}

// The selected node when it is the record, else nullptr.
TKnoten* gewaehlterKnoten(TBaum& baum, quint16 knotentyp, int id)
{
    TKnoten* k = baum.ausgewaehlt();
    return k && k->typ() == knotentyp && k->id() == id ? k : nullptr;
}

// After a place is gone: its node goes, the parent is selected and shown.
void knotenEntfernen(TBaum& baum, quint16 knotentyp, int id)
{
    TKnoten* k = gewaehlterKnoten(baum, knotentyp, id);
    if (!k) k = baum.fctKnotenFinden(knotentyp, id);
    QTreeWidgetItem* eltern = k ? k->parent() : nullptr;
    delete k;
    if (eltern) baum.setCurrentItem(eltern);
    baum.TreeMainClick();
    baum.setFocus();
    wk::db::dm1().commitRetaining();
}

// The node's children read afresh (closing and opening it as the user would).
void neuLesen(TBaum& baum, TKnoten* k)
{
    k->setExpanded(false);
    k->setzeHatKinder(true);
    baum.expandieren(k);
}

struct Merker {
    quint16 typ = 0;
    int id = 0;
};

// The node to select after a group is gone: its first summit, else a sibling.
Merker nachfolgerMerken(TBaum& baum, TKnoten* gruppe)
{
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
    if (TKnoten* k = baum.fctZumDatensatz(typ::Gipfel, gipfel)) {
        baum.setCurrentItem(k);
        baum.TreeMainClick();
        baum.setFocus();
        return;
    }
    QString meldung = QStringLiteral("Der Gipfel Nr. %1 kann im Baum nicht angezeigt werden.").arg(n);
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
        QObject::connect(o, &wk::orte::TFrameOrt::statusText, &f, [&f](int panel, const QString& t) { f.statusText(panel, t); });
    }

    QObject::connect(&baum, &TBaum::formularAnzeigen, &f, [&f, &baum, region, gebiet, gruppe, gipfel](Formular art, int id, TKnoten* k) {
        wk::orte::TFrameOrt* o = nullptr;
        switch (art) {
        case Formular::Region: o = region; break;
        case Formular::Gebiet: o = gebiet; break;
        case Formular::Gruppe: o = gruppe; break;
        case Formular::Gipfel: o = gipfel; break;
        default: return;
        }
        f.formularZeigen(o);
        o->anzeigen(id, kontextVon(f, baum, k));
    });

    // Deleted places leave the tree.
    QObject::connect(region, &wk::orte::TFrameOrt::geloescht, &baum, [&baum](int id) { knotenEntfernen(baum, typ::Region, id); });
    QObject::connect(gebiet, &wk::orte::TFrameOrt::geloescht, &baum, [&baum](int id) { knotenEntfernen(baum, typ::Gebiet, id); });
    QObject::connect(gipfel, &wk::orte::TFrameOrt::geloescht, &baum, [&baum](int id) { knotenEntfernen(baum, typ::Gipfel, id); });

    auto merker = std::make_shared<Merker>();
    gruppe->vorDemLoeschen = [&baum, gruppe, merker] {
        TKnoten* k = baum.ausgewaehlt();
        if (!k || k->typ() != typ::Gruppe || k->id() != gruppe->id() || !k->parent()) return false;
        *merker = nachfolgerMerken(baum, k);
        return true;
    };
    QObject::connect(gruppe, &wk::orte::TFrameGipfelgruppe::gruppeGeloescht, &baum,
                     [&baum, merker](int, wk::orte::GruppeLoeschen ergebnis) {
                         TKnoten* k = baum.ausgewaehlt();
                         if (ergebnis == wk::orte::GruppeLoeschen::Geloescht && k && k->eltern()) {
                             TKnoten* eltern = k->eltern();
                             neuLesen(baum, eltern);
                             QTreeWidgetItem* ziel = eltern;
                             for (int i = eltern->childCount() - 1; i >= 0; --i) {
                                 TKnoten* c = eltern->kind(i);
                                 if (c && c->typ() == merker->typ && c->id() == merker->id) {
                                     ziel = c;
                                     break;
                                 }
                             }
                             baum.setCurrentItem(ziel);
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
                         OrtKontext c = kontextVon(f, baum, nullptr);
                         c.neuerfassung = true;
                         gruppe->anzeigen(gruppeId, c);
                         gruppe->namensfeldHervorheben();
                     });
    auto& dm = wk::db::dm1();
    QPointer<TBaum> b(&baum);
    dm.SetGruppe().nachAbbruch.push_back([b, neueGruppe](wk::db::Datensatz& ds) {
        if (!b || neueGruppe->first == 0 || int(ds.zahl(QStringLiteral("ID"))) != neueGruppe->first) return;
        // An unnamed new group is not kept.
        if (ds.text(QStringLiteral("GRUPPE")).trimmed().isEmpty())
            wk::db::dm1().fctSQLAusfuehren(QStringLiteral("delete from gipfelgruppen where id=:ID"),
                                           {{QStringLiteral("ID"), neueGruppe->first}});
        *neueGruppe = {0, 0};
        wk::db::dm1().commitRetaining();
        b->TreeMainClick();
        b->setFocus();
    });
    QObject::connect(&dm, &wk::db::TDM1::datensatzGespeichert, &baum,
                     [&f, &baum, gipfel, neueGruppe](const QString& satz, int id) {
                         auto& dm = wk::db::dm1();
                         if (satz == QStringLiteral("SetGruppe") && neueGruppe->first == id) {
                             const int gipfelId = neueGruppe->second;
                             *neueGruppe = {0, 0};
                             dm.fctSQLAusfuehren(QStringLiteral("update gipfel set gruppe_id=:G where id=:ID"),
                                                 {{QStringLiteral("G"), id}, {QStringLiteral("ID"), gipfelId}});
                             dm.commitRetaining();
                             TKnoten* k = gewaehlterKnoten(baum, typ::Gipfel, gipfelId);
                             if (k && k->eltern()) {
                                 // The summit now stands under its new group.
                                 TKnoten* oben = k->eltern();
                                 while (oben->typ() == typ::Gruppe && oben->eltern()) oben = oben->eltern();
                                 neuLesen(baum, oben);
                                 TKnoten* g = baum.fctKindFinden(oben, typ::Gruppe, id);
                                 TKnoten* neu = g ? baum.fctKindFindenOhneOeffnen(g, typ::Gipfel, gipfelId) : nullptr;
                                 baum.setCurrentItem(neu ? static_cast<QTreeWidgetItem*>(neu) : oben);
                             }
                             f.formularZeigen(gipfel);
                             gipfel->anzeigen(gipfelId, kontextVon(f, baum, baum.ausgewaehlt()));
                             return;
                         }
                         // Caption and record of the saved place follow.
                         quint16 t = 0;
                         if (satz == QStringLiteral("SetRegion")) t = typ::Region;
                         else if (satz == QStringLiteral("SetGebiet")) t = typ::Gebiet;
                         else if (satz == QStringLiteral("SetGruppe")) t = typ::Gruppe;
                         else if (satz == QStringLiteral("SetGipfel")) t = typ::Gipfel;
                         if (!t) return;
                         // Saved by the click that left it: then it is the previous node.
                         TKnoten* k = gewaehlterKnoten(baum, t, id);
                         TKnoten* vorher = baum.vorherAusgewaehlt();
                         if (!k && vorher && vorher->typ() == t && vorher->id() == id) k = vorher;
                         if (k) baum.pcdKnotenAktualisieren(k);
                     });

    f.verbinden(QLatin1String(menue::SucheGipfelNr), [&baum] { gipfelNummerSuchen(baum); });
}

} // namespace wk::app

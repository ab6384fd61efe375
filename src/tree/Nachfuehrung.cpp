#include "tree/Nachfuehrung.h"

#include "db/DM1.h"
#include "tree/Baum.h"

#include <QSignalBlocker>

namespace wk::tree {

using wk::db::Aenderung;
using wk::db::Satzart;
using wk::db::Vorgang;

namespace {

// The node types that stand for a record kind in the geographic view; a
// deleted ascent also takes its nodes of the person view along.
bool istKnotenVon(const TKnoten* k, Satzart art, bool geloescht = false)
{
    switch (art) {
    case Satzart::Region: return k->typ() == typ::Region;
    case Satzart::Gebiet: return k->typ() == typ::Gebiet;
    case Satzart::Gruppe: return k->typ() == typ::Gruppe;
    case Satzart::Gipfel: return k->typ() == typ::Gipfel;
    case Satzart::Weg: return k->typ() == typ::Weg;
    case Satzart::Begehung:
        return k->typ() == typ::Begehung ||
               (geloescht && (k->typ() == typ::Erstbegehung || k->typ() == typ::GemeinsameBegehung));
    default: return false;
    }
}

quint16 elternTyp(Satzart art)
{
    switch (art) {
    case Satzart::Region: return typ::Land;
    case Satzart::Gebiet: return typ::Region;
    case Satzart::Gruppe: return typ::Gebiet;
    case Satzart::Gipfel: return typ::Gebiet;
    case Satzart::Weg: return typ::Gipfel;
    case Satzart::Begehung: return typ::Weg;
    default: return 0;
    }
}

struct Merkmal {
    quint16 typ;
    int id;
    bool operator==(const Merkmal& o) const { return typ == o.typ && id == o.id; }
};
size_t qHash(const Merkmal& m, size_t seed = 0) { return ::qHash(quint64(m.typ) << 32 | quint32(m.id), seed); }

void offeneMerken(QTreeWidgetItem* i, QSet<Merkmal>& offen)
{
    for (int c = 0; c < i->childCount(); ++c) {
        QTreeWidgetItem* kind = i->child(c);
        if (!kind->isExpanded()) continue;
        if (TKnoten* k = TBaum::knoten(kind)) offen.insert({k->typ(), k->id()});
        offeneMerken(kind, offen);
    }
}

} // namespace

TBaumNachfuehrung::TBaumNachfuehrung(TBaum& baum) : QObject(&baum), baum_(baum)
{
    connect(&wk::db::Aenderungen::instanz(), &wk::db::Aenderungen::geaendert, this, &TBaumNachfuehrung::aenderung);
}

QList<TKnoten*> TBaumNachfuehrung::knoten(const std::function<bool(const TKnoten*)>& pruefen) const
{
    return baum_.knotenMit(pruefen);
}

QList<TKnoten*> TBaumNachfuehrung::elternKnoten(Satzart art, int elternId) const
{
    const quint16 t = elternTyp(art);
    if (!t || elternId <= 0) return {};
    QList<TKnoten*> r = knoten([&](const TKnoten* k) { return k->typ() == t && k->id() == elternId; });
    // A summit may stand below a group of its area.
    if (art == Satzart::Gipfel)
        r += knoten([&](const TKnoten* k) {
            const TKnoten* e = k->eltern();
            return k->typ() == typ::Gruppe && e && e->typ() == typ::Gebiet && e->id() == elternId && k->isExpanded();
        });
    return oberste(r);
}

QList<TKnoten*> TBaumNachfuehrung::oberste(const QList<TKnoten*>& liste)
{
    QList<TKnoten*> r;
    for (TKnoten* k : liste) {
        bool darunter = false;
        for (const TKnoten* a = k->eltern(); a && !darunter; a = a->eltern()) darunter = liste.contains(const_cast<TKnoten*>(a));
        if (!darunter) r << k;
    }
    return r;
}

void TBaumNachfuehrung::ebeneNeuLesen(TKnoten* eltern)
{
    if (!eltern) return;
    if (!eltern->isExpanded()) {
        // Closed: it reads its children when opened; it may have some now.
        if (eltern->childCount() == 0) eltern->setzeHatKinder(true);
        return;
    }
    QSet<Merkmal> offen;
    offeneMerken(eltern, offen);
    TKnoten* gewaehlt = baum_.ausgewaehlt();
    Merkmal auswahl{0, 0};
    bool auswahlDarunter = false;
    const bool auswahlIstKind = gewaehlt && gewaehlt->parent() == eltern;
    for (QTreeWidgetItem* a = gewaehlt; a; a = a->parent())
        if (a == eltern && gewaehlt != eltern) {
            auswahlDarunter = true;
            auswahl = {gewaehlt->typ(), gewaehlt->id()};
        }
    {
        const QSignalBlocker sperre(&baum_);
        if (auswahlDarunter) baum_.setCurrentItem(eltern);
        eltern->setExpanded(false);
        baum_.TreeMainCollapsed(eltern);
        eltern->setzeHatKinder(true);
    }
    baum_.expandieren(eltern);
    // Open again what was open, level by level.
    QList<QTreeWidgetItem*> ebene{eltern};
    TKnoten* wieder = nullptr;
    while (!ebene.isEmpty()) {
        QList<QTreeWidgetItem*> naechste;
        for (QTreeWidgetItem* i : ebene)
            for (int c = 0; c < i->childCount(); ++c) {
                TKnoten* k = TBaum::knoten(i->child(c));
                if (!k) continue;
                if (auswahlDarunter && k->typ() == auswahl.typ && k->id() == auswahl.id) wieder = k;
                if (offen.contains({k->typ(), k->id()})) {
                    baum_.expandieren(k);
                    naechste << k;
                }
            }
        ebene = naechste;
    }
    // A child beyond the part of a long list read so far is read up to.
    if (auswahlDarunter && !wieder && auswahlIstKind) wieder = baum_.fctKindFindenOhneOeffnen(eltern, auswahl.typ, auswahl.id);
    if (auswahlDarunter) {
        const QSignalBlocker sperre(&baum_);
        baum_.setCurrentItem(wieder ? wieder : eltern);
    }
    if (auswahlDarunter && !wieder) baum_.TreeMainClick();
}

void TBaumNachfuehrung::entfernen(TKnoten* k) { entfernen(k, true); }

void TBaumNachfuehrung::entfernen(TKnoten* k, bool zeigen)
{
    if (!k) return;
    TKnoten* gewaehlt = baum_.ausgewaehlt();
    bool warAuswahl = false;
    for (QTreeWidgetItem* a = gewaehlt; a; a = a->parent())
        if (a == k) warAuswahl = true;
    QTreeWidgetItem* eltern = k->parent();
    {
        const QSignalBlocker sperre(&baum_);
        if (warAuswahl) baum_.setCurrentItem(eltern);
        delete k;
        if (eltern && eltern->childCount() == 0)
            if (TKnoten* e = TBaum::knoten(eltern)) e->setzeHatKinder(false);
    }
    if (warAuswahl && zeigen) baum_.TreeMainClick();
}

void TBaumNachfuehrung::alleEntfernen(const std::function<bool(const TKnoten*)>& pruefen,
                                      const std::function<void(TKnoten*)>& entferne)
{
    // Each round removes at least the node it found, so there are never more
    // rounds than nodes at the start.
    for (qsizetype runden = knoten(pruefen).size(); runden > 0; --runden) {
        const QList<TKnoten*> rest = knoten(pruefen);
        if (rest.isEmpty()) return;
        if (entferne)
            entferne(rest.first());
        else
            entfernen(rest.first());
    }
}

void TBaumNachfuehrung::aenderung(const Aenderung& a)
{
    // A notice sent while the tree works on one is taken afterwards.
    if (aktiv_) {
        warteschlange_ << a;
        return;
    }
    aktiv_ = true;
    QList<Aenderung> offen{a};
    while (!offen.isEmpty()) {
        const Aenderung n = offen.takeFirst();
        try {
            const auto r = regeln_.constFind(baum_.ansicht());
            if ((r == regeln_.cend() || !(*r)(baum_, n)) && n.vorgang != Vorgang::Stapel) geografisch(n);
        } catch (const std::exception& e) {
            qWarning("Baum folgt der Änderung nicht: %s", e.what());
        }
        offen += warteschlange_;
        warteschlange_.clear();
    }
    aktiv_ = false;
}

void TBaumNachfuehrung::geografisch(const Aenderung& a)
{
    if (a.art == Satzart::Seilschaft) return seilschaft(a);
    if (a.art == Satzart::Kommentar && a.vorgang == Vorgang::Geloescht && a.id > 0) return kommentarEntfernt(a.id);
    if (!elternTyp(a.art)) return;
    const auto eigene = [&] { return knoten([&](const TKnoten* k) { return istKnotenVon(k, a.art) && k->id() == a.id; }); };
    switch (a.vorgang) {
    case Vorgang::Geaendert:
        // Not shown yet (a new ascent saved with "OK"): its open parent reads it.
        if (eigene().isEmpty())
            for (TKnoten* e : elternKnoten(a.art, a.eltern)) ebeneNeuLesen(e);
        break;
    case Vorgang::Angelegt:
        if (eigene().isEmpty())
            for (TKnoten* e : elternKnoten(a.art, a.eltern)) ebeneNeuLesen(e);
        break;
    case Vorgang::Geloescht: {
        // Parents by key: a removal may free nodes that were collected before it.
        QSet<Merkmal> oben;
        for (TKnoten* k : eigene())
            if (TKnoten* e = k->eltern()) oben.insert({e->typ(), e->id()});
        alleEntfernen([&](const TKnoten* k) { return istKnotenVon(k, a.art, true) && k->id() == a.id; });
        // A deleted group's summits stand in the area now.
        if (a.art == Satzart::Gruppe)
            for (TKnoten* e : oberste(knoten([&](const TKnoten* k) { return oben.contains({k->typ(), k->id()}); })))
                ebeneNeuLesen(e);
        break;
    }
    case Vorgang::Verschoben: {
        // The selected record stays selected at its new place (a form saved a
        // new parent): its node goes without showing the parent in between.
        const TKnoten* g = baum_.ausgewaehlt();
        const bool folgen = g && istKnotenVon(g, a.art) && g->id() == a.id && baum_.ansicht() == ansicht::Geografisch;
        alleEntfernen([&](const TKnoten* k) { return istKnotenVon(k, a.art) && k->id() == a.id; },
                      [&](TKnoten* k) { entfernen(k, !folgen); });
        if (a.art == Satzart::Region) {
            // A country shows only while it has regions: the top level is read again.
            baum_.pcdAnsichtAuffrischen();
        } else {
            for (TKnoten* e : elternKnoten(a.art, a.eltern)) ebeneNeuLesen(e);
        }
        if (folgen) {
            if (TKnoten* k = baum_.fctZumDatensatz(int(a.art), a.id)) baum_.scrollToItem(k);
            baum_.TreeMainClick();
        }
        break;
    }
    case Vorgang::Umnummeriert:
        for (TKnoten* e : elternKnoten(a.art, a.eltern)) ebeneNeuLesen(e);
        break;
    case Vorgang::Stapel: break;
    }
}

// A deleted comment's node goes; a comments group it leaves empty goes too,
// otherwise its count and rating are read again.
void TBaumNachfuehrung::kommentarEntfernt(int id)
{
    const auto istKommentar = [id](const TKnoten* k) { return k->typ() == typ::Kommentar && k->id() == id; };
    QSet<Merkmal> gruppen;
    for (TKnoten* k : knoten(istKommentar))
        if (TKnoten* e = k->eltern(); e && e->typ() == typ::KommentarGruppe) gruppen.insert({e->typ(), e->id()});
    alleEntfernen(istKommentar);
    const auto istGruppe = [&gruppen](const TKnoten* k) { return gruppen.contains({k->typ(), k->id()}); };
    alleEntfernen([&istGruppe](const TKnoten* k) { return istGruppe(k) && k->childCount() == 0; });
    for (TKnoten* g : knoten(istGruppe)) baum_.kommentarGruppeAktualisieren(g);
}

// A new ascent shows once the user is in its rope team: the open route reads
// it. Ascents already shown follow through their captions.
void TBaumNachfuehrung::seilschaft(const Aenderung& a)
{
    if (a.eltern <= 0 || a.vorgang == Vorgang::Umnummeriert || a.vorgang == Vorgang::Stapel) return;
    const int begehung = a.eltern;
    auto& dm = wk::db::dm1();
    const auto istBegehung = [begehung](const TKnoten* k) { return k->typ() == typ::Begehung && k->id() == begehung; };
    if (!knoten(istBegehung).isEmpty()) {
        // The user left its rope team: a route shows only the user's ascents.
        const bool dabei = dm.fctSQLZahl(QStringLiteral("select count(*) from seilschaft where begehung_id=:B and person_id=:P"),
                                         {{"B", begehung}, {"P", wk::db::Sitzung::personId}}) > 0;
        if (!dabei)
            alleEntfernen([&](const TKnoten* k) {
                const TKnoten* e = k->eltern();
                return istBegehung(k) && e && e->typ() == typ::Weg;
            });
        return;
    }
    const int weg = int(dm.fctSQLZahl(QStringLiteral("select weg_id from begehungen where id=:B"), {{"B", begehung}}));
    for (TKnoten* w : knoten([&](const TKnoten* k) { return k->typ() == typ::Weg && k->id() == weg && k->isExpanded(); }))
        ebeneNeuLesen(w);
}

} // namespace wk::tree

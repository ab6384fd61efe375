// The tree follows the change notices: captions, symbols and colours of the
// nodes a change concerns are read again in place; a batch rebuilds the view
// and opens again what was open. Nodes are neither added nor removed here -
// that is the business of whoever creates, moves or deletes records (only a
// removed tag assignment takes its node along).
#include "tree/Baum.h"
#include "tree/Kalender.h"

#include "db/Aenderungen.h"
#include "db/DM1.h"

#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <QSet>

namespace wk::tree {

using wk::db::Aenderung;
using wk::db::Satzart;
using wk::db::Vorgang;

QList<TKnoten*> TBaum::knotenMit(const std::function<bool(const TKnoten*)>& test) const
{
    QList<TKnoten*> gefunden;
    std::vector<QTreeWidgetItem*> stapel;
    for (int i = topLevelItemCount() - 1; i >= 0; --i) stapel.push_back(topLevelItem(i));
    while (!stapel.empty()) {
        QTreeWidgetItem* item = stapel.back();
        stapel.pop_back();
        TKnoten* k = knoten(item);
        if (k && test(k)) gefunden << k;
        for (int i = item->childCount() - 1; i >= 0; --i) stapel.push_back(item->child(i));
    }
    return gefunden;
}

namespace {

int zahl(const QString& sql, int id)
{
    return int(wk::db::dm1().fctSQLZahl(sql, {{"ID", id}}));
}

bool betrifftKatalogOderLog(const Aenderung& a)
{
    for (Satzart s : {Satzart::Land, Satzart::Region, Satzart::Gebiet, Satzart::Gruppe, Satzart::Gipfel, Satzart::Weg,
                      Satzart::Begehung, Satzart::Seilschaft, Satzart::Person, Satzart::Kommentar, Satzart::Tagesnotiz,
                      Satzart::Katalog, Satzart::Statistik})
        if (a.arten.contains(s)) return true;
    return false;
}

} // namespace

void TBaum::aenderungVerarbeiten(const Aenderung& a)
{
    // A notice must never take the tree down; what cannot be read stays as it was.
    try {
        if (a.vorgang == Vorgang::Stapel) {
            if (a.arten.contains(Satzart::Markierung) || a.arten.contains(Satzart::Markierungstyp) ||
                a.arten.contains(Satzart::Lesezeichen))
                schmuckVerwerfen();
            if (betrifftKatalogOderLog(a)) pcdAnsichtAuffrischen();
            return;
        }

        // Refreshing a node may refresh its parents too; each node once per notice.
        QSet<TKnoten*> erledigt;
        const auto auffrischen = [&](const QList<TKnoten*>& liste) {
            for (TKnoten* k : liste) {
                if (erledigt.contains(k)) continue;
                erledigt.insert(k);
                pcdKnotenAktualisieren(k);
                for (TKnoten* e = k->eltern(); e; e = e->eltern()) erledigt.insert(e);
            }
        };
        const auto mit = [this](quint16 t, int id) {
            return knotenMit([t, id](const TKnoten* k) { return k->typ() == t && k->id() == id; });
        };

        switch (a.art) {
        case Satzart::Lesezeichen:
            schmuckVerwerfen();
            break;
        case Satzart::Markierung:
        case Satzart::Markierungstyp:
            schmuckVerwerfen();
            // Assignment nodes show the tag's title and symbol; a removed
            // assignment takes its node along.
            if (a.art == Satzart::Markierung && a.vorgang == Vorgang::Geaendert) auffrischen(mit(typ::Markierung, a.id));
            if (a.art == Satzart::Markierung && a.vorgang == Vorgang::Geloescht)
                for (TKnoten* kn : mit(typ::Markierung, a.id))
                    if (kn->eltern() && kn->eltern()->typ() != typ::Markierungstyp) delete kn;
            if (a.art == Satzart::Markierungstyp && a.vorgang == Vorgang::Geaendert)
                auffrischen(knotenMit([](const TKnoten* k) { return k->typ() == typ::Markierung; }));
            break;

        case Satzart::Gipfel:
            // A form's save that moved the record may have renamed it too.
            if (a.vorgang == Vorgang::Geaendert || a.vorgang == Vorgang::Verschoben) {
                auffrischen(mit(typ::Gipfel, a.id));
                // Calendar and person captions carry the summit's name.
                if (ansicht_ == ansicht::Kalendarisch || ansicht_ == ansicht::Personen) {
                    QSet<int> begehungen;
                    for (const auto& z : wk::db::dm1().fctSQLZeilen(
                             QStringLiteral("select b.id from begehungen b inner join wege w on w.id=b.weg_id "
                                            "where w.gipfel_id=:ID"),
                             {{"ID", a.id}}))
                        begehungen.insert(z.value(QStringLiteral("ID")).toInt());
                    auffrischen(knotenMit([&begehungen](const TKnoten* k) {
                        return (k->typ() == typ::KalenderBegehung || k->typ() == typ::Erstbegehung ||
                                k->typ() == typ::GemeinsameBegehung) &&
                               begehungen.contains(k->id());
                    }));
                }
            }
            break;

        case Satzart::Weg:
            if (a.vorgang == Vorgang::Geaendert || a.vorgang == Vorgang::Verschoben) {
                auffrischen(mit(typ::Weg, a.id));
                auffrischen(knotenMit([&a](const TKnoten* k) {
                    return (k->typ() == typ::Erstbegehung || k->typ() == typ::GemeinsameBegehung) && k->daten.BezugID == a.id;
                }));
                if (ansicht_ == ansicht::Kalendarisch) {
                    QSet<int> begehungen;
                    for (const auto& z : wk::db::dm1().fctSQLZeilen(
                             QStringLiteral("select id from begehungen where weg_id=:ID"), {{"ID", a.id}}))
                        begehungen.insert(z.value(QStringLiteral("ID")).toInt());
                    auffrischen(knotenMit([&begehungen](const TKnoten* k) {
                        return k->typ() == typ::KalenderBegehung && begehungen.contains(k->id());
                    }));
                }
            }
            // A new or deleted route changes its summit's expand button.
            if (a.eltern > 0) auffrischen(mit(typ::Gipfel, a.eltern));
            break;

        case Satzart::Begehung:
        case Satzart::Seilschaft: {
            // The ascent itself (its caption), its route (climbed state) and
            // the route's summit (colour, count, bold).
            const int begehung = a.art == Satzart::Begehung ? a.id : a.eltern;
            int weg = a.art == Satzart::Begehung ? a.eltern : 0;
            if (weg <= 0 && begehung > 0) weg = zahl(QStringLiteral("select weg_id from begehungen where id=:ID"), begehung);
            if (begehung > 0 && !(a.art == Satzart::Begehung && a.vorgang == Vorgang::Geloescht))
                auffrischen(knotenMit([begehung](const TKnoten* k) {
                    return (k->typ() == typ::Begehung || k->typ() == typ::KalenderBegehung ||
                            k->typ() == typ::Erstbegehung || k->typ() == typ::GemeinsameBegehung) &&
                           k->id() == begehung;
                }));
            if (weg > 0) {
                auffrischen(mit(typ::Weg, weg));
                const int gipfel = zahl(QStringLiteral("select gipfel_id from wege where id=:ID"), weg);
                if (gipfel > 0) auffrischen(mit(typ::Gipfel, gipfel));
            }
            break;
        }

        case Satzart::Kommentar: {
            if (a.vorgang == Vorgang::Geaendert) auffrischen(mit(typ::Kommentar, a.id));
            // The group above a comment counts and rates them.
            for (TKnoten* k : mit(typ::Kommentar, a.id))
                if (TKnoten* g = k->eltern(); g && g->typ() == typ::KommentarGruppe) kommentarGruppeAktualisieren(g);
            // A first comment gives a route or summit its expand button.
            if (a.eltern > 0)
                for (TKnoten* k : knotenMit([&a](const TKnoten* n) {
                         return (n->typ() == typ::Weg || n->typ() == typ::Gipfel) && n->id() == a.eltern && n->childCount() == 0;
                     }))
                    auffrischen({k});
            break;
        }

        case Satzart::Tagesnotiz:
            // Day captions carry the note's title and a mark for its text.
            for (TKnoten* k : knotenMit([](const TKnoten* n) { return n->typ() == typ::Tag; })) {
                const auto z = wk::db::dm1().fctSQLZeilen(
                    QStringLiteral("select titel, case when notiz is not null and char_length(notiz)>0 then 1 else 0 end as hatnotiz "
                                   "from tagesnotiz where nutzer=:NID and datum=:DATUM"),
                    {{"NID", wk::db::Sitzung::nutzerId}, {"DATUM", k->daten.datum()}});
                const QString titel = z.isEmpty() ? QString() : z.first().value(QStringLiteral("TITEL")).toString().trimmed();
                const bool notiz = !z.isEmpty() && z.first().value(QStringLiteral("HATNOTIZ")).toInt() > 0;
                k->setText(0, textTag(k->daten.datum().day(), titel, notiz ? QStringLiteral("x") : QString()));
            }
            break;

        default:
            break;
        }
    } catch (...) {
    }
}

TBaum::Zustand TBaum::zustandMerken() const
{
    const auto pfadVon = [](const TKnoten* k) {
        Pfad p;
        for (; k; k = k->eltern()) p.prepend({k->typ(), k->id()});
        return p;
    };
    Zustand z;
    for (TKnoten* k : knotenMit([](const TKnoten* n) { return n->isExpanded(); })) z.offen << pfadVon(k);
    z.auswahl = pfadVon(ausgewaehlt());
    z.scroll = verticalScrollBar()->value();
    return z;
}

bool TBaum::zustandWiederherstellen(const Zustand& z)
{
    const auto finden = [this](const Pfad& p) -> TKnoten* {
        TKnoten* k = nullptr;
        for (const auto& [t, id] : p) {
            k = fctKindFindenOhneOeffnen(k, t, id);
            if (!k) return nullptr;
        }
        return k;
    };
    // Parents first, so every path finds the nodes above it open.
    QVector<Pfad> offen = z.offen;
    std::stable_sort(offen.begin(), offen.end(), [](const Pfad& a, const Pfad& b) { return a.size() < b.size(); });
    for (const Pfad& p : offen)
        if (TKnoten* k = finden(p)) expandieren(k);
    TKnoten* gewaehlt = z.auswahl.isEmpty() ? nullptr : finden(z.auswahl);
    if (gewaehlt) {
        const QSignalBlocker sperre(this);
        setCurrentItem(gewaehlt);
    }
    verticalScrollBar()->setValue(z.scroll);
    return gewaehlt != nullptr;
}

void TBaum::pcdAnsichtAuffrischen()
{
    const Zustand z = zustandMerken();
    setUpdatesEnabled(false);
    struct Zeichnen {
        TBaum* b;
        ~Zeichnen() { b->setUpdatesEnabled(true); }
    } zeichnen{this};
    if (ansicht_ == ansicht::Geografisch) {
        pcdGeografischeWurzel();
    } else {
        clear();
        if (aufbau_.contains(ansicht_)) aufbau_[ansicht_](*this);
    }
    schmuck_.verwerfen();
    zustandWiederherstellen(z);
}

} // namespace wk::tree

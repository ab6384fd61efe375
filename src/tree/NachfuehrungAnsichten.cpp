// How the person view follows the notices of the tree editing: a person
// deleted, renamed or merged into another; places deleted with their ascents. (Reordered calendar ascents are
// read again by the calendar's own rule.)
#include "tree/Nachfuehrung.h"

#include "db/DM1.h"
#include "tree/Baum.h"
#include "tree/Personen.h"

#include <QSignalBlocker>

namespace wk::tree {

using wk::db::Aenderung;
using wk::db::Satzart;
using wk::db::Vorgang;

namespace {

// A person node goes; the selection moves to the next person (else the one
// before), and an initial letter left without persons goes with it.
void personEntfernen(TBaum& b, TKnoten* k)
{
    const int i = b.indexOfTopLevelItem(k);
    if (i < 0) {
        b.nachfuehrung().entfernen(k);
        return;
    }
    const bool warAuswahl = b.ausgewaehlt() == k;
    const auto person = [&b](int j) {
        TKnoten* n = TBaum::knoten(b.topLevelItem(j));
        return n && n->typ() == typ::Person ? n : nullptr;
    };
    TKnoten* danach = nullptr;
    for (int j = i + 1; j < b.topLevelItemCount() && !danach; ++j) danach = person(j);
    for (int j = i - 1; j >= 0 && !danach; --j) danach = person(j);
    {
        const QSignalBlocker sperre(&b);
        if (warAuswahl) b.setCurrentItem(danach);
        delete k;
        // The letter above stands alone now when the next node is none or another letter.
        if (i > 0) {
            TKnoten* vorher = TBaum::knoten(b.topLevelItem(i - 1));
            TKnoten* naechster = i < b.topLevelItemCount() ? TBaum::knoten(b.topLevelItem(i)) : nullptr;
            if (vorher && vorher->typ() == typ::Buchstabe && (!naechster || naechster->typ() == typ::Buchstabe)) delete vorher;
        }
    }
    if (warAuswahl) b.TreeMainClick();
}

void personAuffrischen(TBaum& b, TKnoten* k)
{
    const auto z = wk::db::dm1().fctSQLZeilen(QStringLiteral("select name, vorname, spitzname from personen where id=:ID"),
                                              {{QStringLiteral("ID"), k->id()}});
    if (z.isEmpty()) return;
    k->setText(0, textPerson(z.first().value(QStringLiteral("NAME")).toString(), z.first().value(QStringLiteral("VORNAME")).toString(),
                             z.first().value(QStringLiteral("SPITZNAME")).toString()));
    // A merged person holds more ascents now.
    b.nachfuehrung().ebeneNeuLesen(k);
}

// A deleted place takes its ascents along: a route's nodes go by their
// route, below a summit, area or region the open persons read their lists again.
void ortGeloescht(TBaum& b, const Aenderung& a)
{
    if (a.art == Satzart::Weg) {
        b.nachfuehrung().alleEntfernen([&a](const TKnoten* k) {
            return (k->typ() == typ::Erstbegehung || k->typ() == typ::GemeinsameBegehung) && k->daten.BezugID == a.id;
        });
    } else if (a.art == Satzart::Gipfel || a.art == Satzart::Gebiet || a.art == Satzart::Region || a.art == Satzart::Land) {
        for (TKnoten* k : b.knotenMit([](const TKnoten* n) { return n->typ() == typ::Person && n->isExpanded(); }))
            b.nachfuehrung().ebeneNeuLesen(k);
    }
}

bool personen(TBaum& b, const Aenderung& a)
{
    if (a.vorgang == Vorgang::Geloescht && a.art != Satzart::Person) ortGeloescht(b, a);
    if (a.art != Satzart::Person || a.vorgang == Vorgang::Stapel) return false;
    const auto istPerson = [&a](const TKnoten* k) { return k->typ() == typ::Person && k->id() == a.id; };
    const auto mit = [&b, &istPerson] { return b.knotenMit(istPerson); };
    switch (a.vorgang) {
    case Vorgang::Geloescht:
        b.nachfuehrung().alleEntfernen(istPerson, [&b](TKnoten* k) { personEntfernen(b, k); });
        break;
    case Vorgang::Geaendert:
        for (TKnoten* k : mit()) personAuffrischen(b, k);
        break;
    default:
        break;   // a new person has no ascents yet and is not listed
    }
    return true;
}

} // namespace

void nachfuehrungsRegelnSetzen(TBaum& baum)
{
    baum.nachfuehrung().setzeRegel(ansicht::Personen, personen);
}

} // namespace wk::tree

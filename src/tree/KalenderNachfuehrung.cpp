// The calendar follows changes of the user's ascents: a deleted ascent takes
// its node along and with it every day, month and year left empty; a new or
// re-dated ascent is read again where its date puts it now (an uncertain date
// under its month or year, never under a day).
#include "tree/Kalender.h"

#include "db/DM1.h"
#include "tree/Baum.h"
#include "tree/Nachfuehrung.h"

namespace wk::tree {

using wk::db::Aenderung;
using wk::db::Satzart;
using wk::db::Vorgang;

namespace {

bool leer(const TKnoten* k)
{
    for (int i = 0; i < k->childCount(); ++i)
        if (const TKnoten* c = TBaum::knoten(k->child(i)); c && c->typ() != typ::Grade) return false;
    return true;
}

// The node, and above it every calendar level it leaves empty (a copy under
// a grade leaves its counts to gradeNeuLesen).
void entfernenMitLeeren(TBaum& b, TKnoten* k)
{
    TKnoten* e = k->eltern();
    b.nachfuehrung().entfernen(k);
    while (e && (e->typ() == typ::Tag || e->typ() == typ::Monat || e->typ() == typ::Jahr) && e->isExpanded() && leer(e)) {
        TKnoten* oben = e->eltern();
        b.nachfuehrung().entfernen(e);
        e = oben;
    }
}

// Open "Grade" nodes count again (none holds another, so none frees another).
void gradeNeuLesen(TBaum& b)
{
    for (TKnoten* g : b.knotenMit([](const TKnoten* k) { return k->typ() == typ::Grade && k->isExpanded(); }))
        b.nachfuehrung().ebeneNeuLesen(g);
}

TKnoten* kind(TBaum& b, QTreeWidgetItem* eltern, quint16 t, int id)
{
    return b.fctKindFindenOhneOeffnen(eltern, t, id);
}

// Reads the ascent's place again: the deepest open level on its date's path.
void einordnen(TBaum& b, int begehungId)
{
    const QVariantMap z = wk::db::dm1()
                              .fctSQLZeilen(QStringLiteral("select b.datum, b.du from begehungen b join seilschaft s on s.begehung_id=b.id "
                                                           "where b.id=:B and s.person_id=:P"),
                                            {{"B", begehungId}, {"P", wk::db::Sitzung::personId}})
                              .value(0);
    if (z.isEmpty()) return;   // not (or no longer) in the user's log
    const QDate d = z.value(QStringLiteral("DATUM")).toDate();
    const bool unsicher = z.value(QStringLiteral("DU")).toString() == QLatin1String("T");
    TKnoten* jahr = kind(b, nullptr, typ::Jahr, d.isValid() ? d.year() : 0);
    if (!jahr) {
        // A year the calendar did not have yet.
        b.pcdAnsichtAuffrischen();
        return;
    }
    auto& n = b.nachfuehrung();
    const bool nurJahr = unsicher && d.isValid() && d.month() == 12 && d.day() == 31;
    if (!d.isValid() || nurJahr || !jahr->isExpanded()) return n.ebeneNeuLesen(jahr);
    TKnoten* monat = kind(b, jahr, typ::Monat, d.month());
    if (!monat || !monat->isExpanded() || unsicher) return n.ebeneNeuLesen(monat && monat->isExpanded() ? monat : jahr);
    TKnoten* tag = kind(b, monat, typ::Tag, d.day());
    n.ebeneNeuLesen(tag && tag->isExpanded() ? tag : monat);
}

bool kalenderRegel(TBaum& b, const Aenderung& a)
{
    if (a.vorgang == Vorgang::Stapel) return false;
    if (a.art != Satzart::Begehung && a.art != Satzart::Seilschaft) return false;
    const int begehung = a.art == Satzart::Begehung ? a.id : a.eltern;
    if (begehung <= 0) return false;
    // By key, not by pointer: removing the ascent from its day may empty the
    // month, which frees its copy under the month's "Grade".
    const auto alt = [begehung](const TKnoten* k) { return k->typ() == typ::KalenderBegehung && k->id() == begehung; };
    const auto mitLeeren = [&b](TKnoten* k) { entfernenMitLeeren(b, k); };
    if (a.art == Satzart::Begehung && a.vorgang == Vorgang::Geloescht) {
        b.nachfuehrung().alleEntfernen(alt, mitLeeren);
        gradeNeuLesen(b);
        return true;
    }
    if (a.art == Satzart::Seilschaft && a.vorgang == Vorgang::Umnummeriert) return false;
    // Date or team may have changed: the old place goes, the new one is read.
    b.nachfuehrung().alleEntfernen(alt, mitLeeren);
    einordnen(b, begehung);
    gradeNeuLesen(b);
    return true;
}

} // namespace

void kalenderNachfuehrungEinrichten(TBaum& baum)
{
    baum.nachfuehrung().setzeRegel(ansicht::Kalendarisch, kalenderRegel);
}

} // namespace wk::tree

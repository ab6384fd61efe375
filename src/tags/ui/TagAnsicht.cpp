/*
 * Builds and maintains the tag view of the navigation tree and keeps tag assignments visible in
 * the other views. tagAnsichtEinrichten registers pcdTagAnsichtAufbauen as the view's root
 * builder, pcdTagKnotenExpandieren as the expansion of tag-type nodes and tagAnsichtFolgen as the
 * view's follow-up rule. It also attaches a ZuordnungFolgen object, which reacts to every change
 * notice in any view. A tag-type node lists its sub-types first and then one node per tagged
 * record, each built like the node of its kind. zielVon maps a node to the key that assignments
 * store, and pcdMarkierungSetzen uses that key to tag a node.
 */
#include "tags/ui/TagAnsicht.h"

#include "config/Fortschritt.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"
#include "db/lookup/Suche.h"
#include "tags/Markierungen.h"
#include "tree/Baum.h"
#include "tree/Nachfuehrung.h"

#include <QApplication>
#include <QObject>
#include <QSet>
#include <cmath>

namespace wk::tags {

using wk::db::Aenderung;
using wk::db::Satzart;
using wk::db::Vorgang;
using wk::tree::TBaum;
using wk::tree::TKnoten;
using wk::tree::TKnotenDaten;
namespace typ = wk::tree::typ;

// Seconds divided by 86400 give days; 25569 is added and the floored sum goes to zahlAlsDatum. For
// example 172800 seconds give 2.0 + 25569 = 25571. The added 1e-9 keeps a quotient that should be
// whole, but comes out a hair below it, from being floored one day too low.
QDate tagAusSekunden(qint64 sekunden)
{
    return wk::tree::zahlAlsDatum(std::floor(double(sekunden) / 86400.0 + 25569.0 + 1e-9));
}

// A calendar walk maps to the plain walk type and a day node to its date in seconds, so an
// assignment made in either view matches the same key. Any other node type, and a null node,
// yields typ 0, which pcdMarkierungSetzen refuses.
ZielDesKnotens zielVon(const TKnoten* k)
{
    if (!k) return {};
    switch (k->typ()) {
    case typ::Region:
    case typ::Gebiet:
    case typ::Gruppe:
    case typ::Gipfel:
    case typ::Weg:
    case typ::Begehung: return {k->typ(), k->id()};
    case typ::KalenderBegehung: return {typ::Begehung, k->id()};
    case typ::Tag: return {typ::Tag, wk::tree::tagAlsSekunden(k->daten.datum())};
    default: return {};
    }
}

namespace {

// Builds a tag-type node without placing it; its BezugID is the parent's id, or 0 on the top
// level.
TKnoten* typKnoten(TBaum& b, TKnoten* eltern, const Markierungstyp& t)
{
    TKnotenDaten d;
    d.ID = t.id;
    d.BezugID = eltern ? eltern->id() : 0;
    d.Knotentyp = typ::Markierungstyp;
    return b.knotenErzeugen(d, t.titel, symbolVon(t.icon), t.hatKinder);
}

// A tagged record under its tag type, built as the node of its kind would be.
TKnoten* eintragKnoten(TBaum& b, int tagId, const Eintrag& e)
{
    TKnotenDaten d;
    d.ID = int(e.zielId);
    d.BezugID = tagId;
    d.Knotentyp = quint16(e.zielTyp);
    // A target type not handled below keeps the caption "..." and the picture -1.
    QString text = QStringLiteral("...");
    int bild = -1;
    const int id = int(e.zielId);
    switch (e.zielTyp) {
    case typ::Region: text = wk::db::fctRegionName(id); bild = 108; break;
    case typ::Gebiet: text = wk::db::fctGebietName(id); bild = 109; break;
    case typ::Gruppe:
        text = wk::db::fctGruppenName(id);
        bild = 110;
        // A group opens its summits by its area.
        d.BezugID = gebietVonGruppe(id);
        break;
    case typ::Gipfel: text = wk::db::fctGipfelName(id); bild = 1; break;
    case typ::Weg:
        text = wk::db::fctWegText(id);
        bild = 111;
        // Begangen is 2 when a lead climb exists, otherwise 1 when any ascent exists, otherwise 0.
        d.Begangen = wk::db::fctWegVorstiegVorhanden(id) ? 2 : wk::db::fctWegBegehungVorhanden(id) ? 1 : 0;
        break;
    case typ::Begehung:
    case typ::KalenderBegehung:
        text = wk::db::fctBegehungText(id);
        bild = 119;
        // A calendar walk is stored as a plain Begehung node.
        d.Knotentyp = typ::Begehung;
        d.setzeDatum(wk::db::fctBegehungDatum(id));
        break;
    case typ::Tag: {
        // zielId holds the day as seconds; the node's ID becomes the day of the month, which is
        // how fctZumDatum finds day nodes too.
        const QDate tag = tagAusSekunden(e.zielId);
        text = tag.toString(QStringLiteral("dd. MM. yyyy"));
        bild = 121;
        d.setzeDatum(tag);
        d.ID = tag.day();
        break;
    }
    default: break;
    }
    // Every entry node is created with an expand button, whatever its kind.
    return b.knotenErzeugen(d, text, bild, true);
}

bool nurMarkierungen(const Aenderung& a)
{
    // True only when each record kind in the notice is a tag, a tag type or a bookmark; an empty
    // kind list also passes.
    for (Satzart s : a.arten)
        if (s != Satzart::Markierung && s != Satzart::Markierungstyp && s != Satzart::Lesezeichen) return false;
    return true;
}

// The tag view follows assignments and types: open type nodes read their
// entries again, closed ones get their expand button.
bool tagAnsichtFolgen(TBaum& b, const Aenderung& a)
{
    // A batch notice refreshes the whole view only when it touches tags or tag types and no other
    // kind; the rule returns false either way.
    if (a.vorgang == Vorgang::Stapel) {
        if ((a.arten.contains(Satzart::Markierung) || a.arten.contains(Satzart::Markierungstyp)) && nurMarkierungen(a))
            b.pcdAnsichtAuffrischen();
        return false;
    }
    if (a.art == Satzart::Markierungstyp) {
        // A new or deleted type changes the order and the children of its level.
        if (a.vorgang == Vorgang::Angelegt || a.vorgang == Vorgang::Geloescht) {
            b.pcdAnsichtAuffrischen();
            return true;
        }
        // A changed type only redraws the caption, symbol and expand button of each node of that
        // type, wherever it stands.
        for (TKnoten* k : b.knotenMit([&a](const TKnoten* n) { return n->typ() == typ::Markierungstyp && n->id() == a.id; }))
            pcdMarkierungstypZeichnen(b, k, nullptr, a.id);
        return true;
    }
    if (a.art != Satzart::Markierung) return false;
    int tagId = 0;
    // After a deletion the assignment can no longer be looked up; tagId 0 then makes every
    // tag-type node count as affected.
    if (a.vorgang != Vorgang::Geloescht && a.id > 0)
        tagId = tagVonZuordnung(a.id);
    const auto betroffen = [tagId](const TKnoten* n) {
        return n->typ() == typ::Markierungstyp && (tagId == 0 || n->id() == tagId);
    };
    for (TKnoten* k : b.knotenMit(betroffen)) {
        // Open nodes read their level again. A closed node gets an expand button only when the tag
        // is known, because after a deletion there may be nothing left to show.
        if (k->isExpanded())
            b.nachfuehrung().ebeneNeuLesen(k);
        else if (tagId > 0)
            k->setzeHatKinder(true);
    }
    return false;
}

// Every view: a new assignment of the user shows under the open nodes of its
// record; a closed one gets its expand button.
class ZuordnungFolgen : public QObject {
public:
    // The tree is the parent, so this object is destroyed with it and its connection ends with it.
    explicit ZuordnungFolgen(TBaum& b) : QObject(&b), b_(b)
    {
        connect(&wk::db::Aenderungen::instanz(), &wk::db::Aenderungen::geaendert, this,
                [this](const Aenderung& a) { aenderung(a); });
    }

private:
    void aenderung(const Aenderung& a)
    {
        // Batches, and deletions without a key, may remove many assignments at once, so the nodes
        // of vanished ones are swept from the tree.
        if (a.betrifft(Satzart::Markierung) && (a.vorgang == Vorgang::Stapel || (a.vorgang == Vorgang::Geloescht && a.id <= 0)))
            verwaisteEntfernen();
        // Only a single new assignment with a positive key is added below its record.
        if (a.vorgang != Vorgang::Angelegt || a.art != Satzart::Markierung || a.id <= 0) return;
        try {
            const Zuordnung z = fctZuordnung(a.id);
            if (!z.gefunden) return;
            for (TKnoten* k : b_.knotenMit([&z](const TKnoten* n) {
                     const ZielDesKnotens ziel = zielVon(n);
                     return ziel.typ == z.zielTyp && ziel.id == z.zielId;
                 })) {
                // A closed node only gets its button; the assignment shows on the next expansion.
                if (!k->isExpanded()) {
                    k->setzeHatKinder(true);
                    continue;
                }
                TKnotenDaten d;
                d.ID = z.id;
                d.BezugID = int(z.zielId);
                d.Knotentyp = typ::Markierung;
                // The assignment node is appended to the open node without children, and the rest
                // of that open level is left as it is.
                b_.knotenNeu(k, d, z.titel, symbolVon(z.icon), false);
            }
        } catch (const std::exception&) {
            // The node shows on its next expansion.
        }
    }
    // Many assignments went at once (a type, all of a type): their nodes go
    // in every view.
    void verwaisteEntfernen()
    {
        try {
            // Collects every assignment id the current user still has; each Markierung node whose
            // id is missing from that set is deleted.
            QSet<int> da;
            for (const QVariantMap& z : wk::db::dm1().fctSQLZeilen(QStringLiteral("select id from vtag where nutzer_id=:N"),
                                                                   {{"N", wk::db::Sitzung::nutzerId}}))
                da.insert(z.value(QStringLiteral("ID")).toInt());
            for (TKnoten* k : b_.knotenMit([&da](const TKnoten* n) { return n->typ() == typ::Markierung && !da.contains(n->id()); }))
                delete k;
        } catch (const std::exception&) {
            // They go with the next expansion.
        }
    }
    TBaum& b_;
};

} // namespace

// An unknown type (t.id 0) returns nullptr and leaves knoten untouched. On an existing node the
// expand button is reset only while it has no children, so an open level keeps its state.
TKnoten* pcdMarkierungstypZeichnen(TBaum& b, TKnoten* knoten, TKnoten* eltern, int tagId)
{
    const Markierungstyp t = markierungstypVon(tagId);
    if (t.id == 0) return nullptr;
    if (knoten) {
        knoten->setText(0, t.titel);
        knoten->setzeBild(symbolVon(t.icon));
        if (knoten->childCount() == 0) knoten->setzeHatKinder(t.hatKinder);
        return knoten;
    }
    TKnoten* k = typKnoten(b, eltern, t);
    if (eltern)
        eltern->addChild(k);
    else
        b.addTopLevelItem(k);
    return k;
}

// Clears the tree and adds all top-level types in one call.
void pcdTagAnsichtAufbauen(TBaum& b)
{
    b.clear();
    QList<QTreeWidgetItem*> neu;
    for (const Markierungstyp& t : markierungstypenOben()) neu << typKnoten(b, nullptr, t);
    b.addTopLevelItems(neu);
}

// Sub-type nodes take the parent tag as BezugID, and entries follow them; all children are added
// in one call at the end. The status bar counts the entries, for example 0, 1, 2 for three
// entries, and the guard sets it back to 0 on any exit, also when eintraege throws.
void pcdTagKnotenExpandieren(TBaum& b, TKnoten* k)
{
    if (!k) return;
    const int tagId = k->id();
    QList<QTreeWidgetItem*> neu;
    for (const Markierungstyp& t : markierungstypenUnter(tagId)) {
        TKnoten* u = typKnoten(b, k, t);
        u->daten.BezugID = tagId;
        neu << u;
    }
    auto& f = wk::fortschritt();
    struct Zuruecksetzen {
        wk::Fortschritt& f;
        ~Zuruecksetzen() { f.statusBalkenPosition(0); }
    } zurueck{f};
    const QVector<Eintrag> liste = eintraege(tagId);
    f.statusBalkenMaximum(int(liste.size()));
    int i = 0;
    for (const Eintrag& e : liste) {
        neu << eintragKnoten(b, tagId, e);
        f.statusBalkenPosition(i++);
    }
    k->addChildren(neu);
}

// A second call on the same tree would attach another ZuordnungFolgen, and each new assignment
// would then be added twice under an open node.
void tagAnsichtEinrichten(TBaum& baum)
{
    baum.setzeAnsichtAufbau(wk::tree::ansicht::Markierungen, pcdTagAnsichtAufbauen);
    baum.setzeErweiterung(typ::Markierungstyp, pcdTagKnotenExpandieren);
    baum.nachfuehrung().setzeRegel(wk::tree::ansicht::Markierungen, tagAnsichtFolgen);
    new ZuordnungFolgen(baum);
}

// Refused when the node has no target, tagId is not positive, or fctMarkierungSetzen throws. A
// refusal beeps twice and blanks panel 1; success sets the panel text and beeps once.
bool pcdMarkierungSetzen(TBaum& b, int tagId, TKnoten* k)
{
    const ZielDesKnotens z = zielVon(k);
    bool ok = z.typ != 0 && tagId > 0;
    if (ok) {
        try {
            fctMarkierungSetzen(tagId, z.typ, z.id);
        } catch (const std::exception&) {
            ok = false;
        }
    }
    if (!ok) {
        QApplication::beep();
        QApplication::beep();
        b.umgebung().statusText(1, QString());
        return false;
    }
    b.umgebung().statusText(1, QStringLiteral("Tag gesetzt"));
    QApplication::beep();
    return true;
}

void pcdMarkierungenBearbeiten(TBaum& b, TKnoten* k)
{
    if (!k) return;
    // expandieren returns at once for a node that is already open, so an open node is not read
    // again here.
    k->setzeHatKinder(true);
    b.expandieren(k);
}

} // namespace wk::tags

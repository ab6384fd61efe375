// The geographic view: countries, regions, areas, summit groups, summits,
// routes, ascents and comments, each level read when its parent opens.
#include "tree/Baum.h"
#include "config/Einstellungen.h"
#include "tree/Beschriftung.h"
#include "tree/Filter.h"
#include "tree/Kalender.h"
#include "tree/Personen.h"

#include "config/Konfiguration.h"
#include "db/DM1.h"
#include "db/lookup/Suche.h"

#include <QApplication>
#include <QSet>
#include <algorithm>

namespace wk::tree {

using wk::db::FbAbfrage;
using wk::db::Sitzung;

namespace {

// True only when the field's text, with spaces trimmed, is exactly "T"; an empty field or any
// other value counts as false.
bool istT(const FbAbfrage& q, const char* feld)
{
    return q.text(QString::fromLatin1(feld)).trimmed() == QStringLiteral("T");
}

// The hourglass while a level is read.
struct Sanduhr {
    // The wait cursor is set for the lifetime of the object, and the destructor restores it, so an
    // early return or exception while reading a level still brings the normal cursor back.
    Sanduhr() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sanduhr() { QApplication::restoreOverrideCursor(); }
};

// The abbreviation of the region to mark as standard comes from the setting, trimmed; a blank
// setting falls back to "SSZ".
QString standardRegionKuerzel()
{
    const QString k = wk::einstellung::StandardRegion.lesen().trimmed();
    return k.isEmpty() ? QStringLiteral("SSZ") : k;
}

} // namespace

// Registers, for each node type, what opening such a node appends. A group reads the summits of
// its area (kept in BezugID) restricted to its own id, then its tags. A calendar ascent gets its
// tags under the ascent type, like an ordinary ascent.
void TBaum::geografischeErweiterungenSetzen()
{
    setzeErweiterung(typ::Land, [](TBaum& b, TKnoten* k) { b.regionenAnhaengen(k, k->id()); });
    setzeErweiterung(typ::Region, [](TBaum& b, TKnoten* k) { b.gebieteAnhaengen(k); });
    setzeErweiterung(typ::Gebiet, [](TBaum& b, TKnoten* k) { b.gipfelAnhaengen(k, k->id(), 0); });
    setzeErweiterung(typ::Gruppe, [](TBaum& b, TKnoten* k) {
        b.gipfelAnhaengen(k, k->daten.BezugID, k->id());
        b.pcdMarkierungenAnhaengen(k, typ::Gruppe, k->id());
    });
    setzeErweiterung(typ::Gipfel, [](TBaum& b, TKnoten* k) { b.wegeAnhaengen(k); });
    setzeErweiterung(typ::Weg, [](TBaum& b, TKnoten* k) { b.begehungenAnhaengen(k); });
    setzeErweiterung(typ::Begehung, [](TBaum& b, TKnoten* k) { b.pcdMarkierungenAnhaengen(k, typ::Begehung, k->id()); });
    setzeErweiterung(typ::KalenderBegehung,
                     [](TBaum& b, TKnoten* k) { b.pcdMarkierungenAnhaengen(k, typ::Begehung, k->id()); });
}

void TBaum::pcdGeografischeWurzel()
{
    // clear() removes every node, so the two standard pointers are reset here; otherwise they
    // would keep pointing at removed nodes.
    clear();
    standardLand_ = nullptr;
    standardRegion_ = nullptr;

    struct Land {
        int id;
        QString nkz;
    };
    std::vector<Land> laender;
    {
        // The countries come from the statement of the filter in force. The rows are collected
        // first and the query is closed at the end of this block, before any node is made.
        auto& q = filterAbfrage(*this, sql::Laender);
        AbfrageSchliesser s{q};
        q.oeffnen();
        for (; !q.eof(); q.weiter())
            laender.push_back({q.ganz(QStringLiteral("ID")), q.text(QStringLiteral("NKZ")).trimmed()});
    }
    QList<QTreeWidgetItem*> neu;
    for (const Land& l : laender) {
        TKnotenDaten d;
        d.ID = l.id;
        d.Knotentyp = typ::Land;
        TKnoten* k = knotenErzeugen(d, l.nkz, 107, true);
        // Only the first country with abbreviation "D" becomes the standard country. Every country
        // node is created as expandable.
        if (l.nkz == QStringLiteral("D") && !standardLand_) standardLand_ = k;
        neu << k;
    }
    addTopLevelItems(neu);

    // Regions without a country are counted. Only if there are any are they appended at top level,
    // after the countries, through regionenAnhaengen with no parent and land id 0.
    qint64 ohneLand = 0;
    {
        auto& q = abfragen_.abfrage(sql::AnzahlOhneLand);
        AbfrageSchliesser s{q};
        q.oeffnen();
        if (!q.eof()) ohneLand = q.zahl(QStringLiteral("n"));
    }
    if (ohneLand > 0) regionenAnhaengen(nullptr, 0);
}

void TBaum::regionenAnhaengen(QTreeWidgetItem* eltern, int landId)
{
    TKnoten* standardNeu = nullptr;
    const QList<QTreeWidgetItem*> neu = regionenLesen(landId, &standardNeu);
    if (eltern)
        eltern->addChildren(neu);
    else
        addTopLevelItems(neu);
    // standardRegion_ is only replaced when this level holds the standard region, so opening
    // another country keeps the earlier one.
    if (standardNeu) standardRegion_ = standardNeu;
}

QList<QTreeWidgetItem*> TBaum::regionenLesen(int landId, TKnoten** standardNeu)
{
    // A positive landId selects the regions of that country and binds LAND_ID. Zero selects the
    // regions without a country, which take no parameter.
    auto& q = filterAbfrage(*this, landId > 0 ? sql::Regionen : sql::RegionenOhneLand);
    QList<QTreeWidgetItem*> neu;
    const QString standard = standardRegionKuerzel();
    {
        AbfrageSchliesser s{q};
        if (landId > 0) q.param(QStringLiteral("LAND_ID"), landId);
        q.oeffnen();
        for (; !q.eof(); q.weiter()) {
            TKnotenDaten d;
            d.ID = q.ganz(QStringLiteral("ID"));
            d.Knotentyp = typ::Region;
            d.BezugID = landId;
            d.PosNr = q.ganz(QStringLiteral("POSNR"));
            d.Kuerzel = q.text(QStringLiteral("MID_R")).trimmed();
            d.Bedeutend = istT(q, "B");
            // The KINDER count decides whether the node shows an expand marker before its children
            // are read.
            TKnoten* k = knotenErzeugen(d, textRegion(q.text(QStringLiteral("REGION")), d.Bedeutend), 108,
                                        q.zahl(QStringLiteral("KINDER")) > 0);
            // standardNeu may be null, as it is when a single node is refreshed. Otherwise it
            // receives the first region whose abbreviation equals the standard one and is never
            // overwritten after that.
            if (standardNeu && d.Kuerzel == standard && !*standardNeu) *standardNeu = k;
            neu << k;
        }
    }
    return neu;
}

void TBaum::gebieteAnhaengen(TKnoten* region)
{
    region->addChildren(gebieteLesen(region->id()));
}

QList<QTreeWidgetItem*> TBaum::gebieteLesen(int regionId)
{
    // The areas of one region come from the filtered ExpandRegion statement. BezugID keeps the
    // region so that the level can be read again when a single area is refreshed.
    auto& q = filterAbfrage(*this, sql::ExpandRegion);
    QList<QTreeWidgetItem*> neu;
    {
        AbfrageSchliesser s{q};
        q.param(QStringLiteral("REGION_ID"), regionId);
        q.oeffnen();
        for (; !q.eof(); q.weiter()) {
            TKnotenDaten d;
            d.ID = q.ganz(QStringLiteral("ID"));
            d.Knotentyp = typ::Gebiet;
            d.BezugID = regionId;
            d.PosNr = q.ganz(QStringLiteral("POSNR"));
            d.Kuerzel = q.text(QStringLiteral("MID_RG")).trimmed();
            d.Bedeutend = istT(q, "B");
            neu << knotenErzeugen(d, textGebiet(q.text(QStringLiteral("GEBIET")), d.Bedeutend), 109,
                                  q.zahl(QStringLiteral("KINDER")) > 0);
        }
    }
    return neu;
}

void TBaum::gipfelAnhaengen(TKnoten* eltern, int gebietId, int gruppeId)
{
    QList<TKnoten*> gruppen;
    eltern->addChildren(gipfelLesen(eltern->typ() == typ::Gruppe, gebietId, gruppeId, gruppen));
    if (gruppen.isEmpty()) return;
    // The groups met on this level are opened at once when the setting asks for it or a filter is
    // active. Under a filter, the summits that passed it are then visible without further clicks.
    if (wk::einstellung::GruppenExpandieren.lesen() || filter_.aktiv)
        for (TKnoten* g : gruppen) expandieren(g);
}

QList<QTreeWidgetItem*> TBaum::gipfelLesen(bool unterGruppe, int gebietId, int gruppeId, QList<TKnoten*>& gruppen)
{
    // With a group id the statement lists that group's summits. Without one it lists the whole
    // area, including summits that belong to groups; the loop below folds those into one node per
    // group.
    auto& q = filterAbfrage(*this, gruppeId > 0 ? sql::ExpandGruppe : sql::ExpandGebiet);
    QList<QTreeWidgetItem*> neu;
    QSet<int> gruppenIds;
    const QDate heute = QDate::currentDate();
    {
        AbfrageSchliesser s{q};
        q.param(QStringLiteral("GEBIET_ID"), gebietId);
        if (gruppeId > 0) q.param(QStringLiteral("GRUPPE_ID"), gruppeId);
        q.param(QStringLiteral("PERSON_ID"), Sitzung::personId);
        q.param(QStringLiteral("NUTZER_ID"), Sitzung::nutzerId);
        q.oeffnen();
        for (; !q.eof(); q.weiter()) {
            const int gruppe = q.ganz(QStringLiteral("GRUPPE_ID"));
            // Example: rows A (group 5), B (group 5) and C (no group), read at area level, give a
            // group 5 node at A's position followed by summit C. B is skipped because the group's
            // id is already in gruppenIds.
            if (gruppe > 0 && !unterGruppe) {
                // The group stands where its first summit would stand.
                if (gruppenIds.contains(gruppe)) continue;
                gruppenIds.insert(gruppe);
                TKnotenDaten d;
                d.ID = gruppe;
                d.Knotentyp = typ::Gruppe;
                d.BezugID = gebietId;
                d.PosNr = q.ganz(QStringLiteral("POSNR"));
                d.Objekttyp = qint16(q.ganz(QStringLiteral("TYP")));
                TKnoten* g = knotenErzeugen(d, q.text(QStringLiteral("GRUPPE")), 110, true);
                gruppen << g;
                neu << g;
                continue;
            }
            TKnotenDaten d;
            d.ID = q.ganz(QStringLiteral("ID"));
            d.Knotentyp = typ::Gipfel;
            d.BezugID = gebietId;
            d.PosNr = q.ganz(QStringLiteral("POSNR"));
            d.Objekttyp = qint16(q.ganz(QStringLiteral("TYP")));
            d.Bedeutend = istT(q, "B");
            const qint64 nV = q.zahl(QStringLiteral("NV"));
            const qint64 nN = q.zahl(QStringLiteral("NN"));
            // The own (NV) and other (NN) ascents are added and clamped to the 16-bit field. For
            // example, 3 and 2 give 5, and a sum below 0 gives 0.
            d.AnzahlBeg = quint16(std::clamp<qint64>(nV + nN, 0, 65535));
            // Begangen is 2 if any NV ascent exists, 1 if only NN ascents exist, and 0 for none.
            d.Begangen = nV > 0 ? 2 : (nN > 0 ? 1 : 0);
            const QString text = textGipfel(q.text(QStringLiteral("GIPFEL")), d.Bedeutend, d.Objekttyp,
                                            q.ganz(QStringLiteral("H")), q.ganz(QStringLiteral("QG")));
            // The image also depends on the status and the closure dates compared with today. The
            // date is taken once, so every summit of the level is judged against the same day.
            const int bild = bildGipfel(d.Objekttyp, d.Begangen, q.ganz(QStringLiteral("STATUS")),
                                        q.ganz(QStringLiteral("SPERRDATAB")), q.ganz(QStringLiteral("SPERRDATBIS")), heute);
            neu << knotenErzeugen(d, text, bild, q.zahl(QStringLiteral("KINDER")) > 0);
        }
    }
    return neu;
}

void TBaum::wegeAnhaengen(TKnoten* gipfel)
{
    // The wait cursor stays for the routes, their summit-wide first ascents and pitch records, and
    // the summit's tags.
    Sanduhr sanduhr;
    gipfel->addChildren(wegeLesen(gipfel->id()));
    pcdMarkierungenAnhaengen(gipfel, typ::Gipfel, gipfel->id());
}

// Routes are read into Zeile records first. The first ascents and, only if some route has type 10,
// the pitch records are then fetched once for the whole summit and joined in by route id before
// the nodes are built.
QList<QTreeWidgetItem*> TBaum::wegeLesen(int gipfelId)
{
    struct Zeile {
        TKnotenDaten d;
        WegZeile w;
        bool x = false, kinder = false;
        int status = 0;
    };
    std::vector<Zeile> zeilen;
    bool alpin = false;
    {
        auto& q = filterAbfrage(*this, sql::ExpandGipfel);
        AbfrageSchliesser s{q};
        q.param(QStringLiteral("GIPFEL_ID"), gipfelId);
        q.param(QStringLiteral("PERSON_ID"), Sitzung::personId);
        q.param(QStringLiteral("NUTZER_ID"), Sitzung::nutzerId);
        q.oeffnen();
        for (; !q.eof(); q.weiter()) {
            Zeile z;
            TKnotenDaten& d = z.d;
            d.ID = q.ganz(QStringLiteral("ID"));
            d.Knotentyp = typ::Weg;
            d.BezugID = gipfelId;
            d.PosNr = q.ganz(QStringLiteral("POSNR"));
            d.Objekttyp = qint16(q.ganz(QStringLiteral("TYP")));
            d.Bedeutend = istT(q, "B");
            d.Begangen = qint16(q.ganz(QStringLiteral("BEGANGEN")));
            WegZeile& w = z.w;
            w.weg = q.text(QStringLiteral("WEG"));
            w.name2 = q.text(QStringLiteral("NAME2"));
            w.grad = q.text(QStringLiteral("GRAD"));
            w.q = q.text(QStringLiteral("Q"));
            w.akz = q.text(QStringLiteral("AKZ"));
            w.grdo = q.text(QStringLiteral("GRDO"));
            w.varZu = q.ganz(QStringLiteral("VAR_ZU"));
            w.qw = q.ganz(QStringLiteral("QW"));
            w.si = q.ganz(QStringLiteral("SI"));
            w.typ = d.Objekttyp;
            alpin = alpin || w.typ == 10;
            z.x = istT(q, "X");
            z.status = q.ganz(QStringLiteral("STATUS"));
            z.kinder = q.zahl(QStringLiteral("KINDER")) > 0;
            zeilen.push_back(std::move(z));
        }
    }
    // A summit without routes returns before the two summit-wide queries run.
    if (zeilen.empty()) return {};

    // First ascents of the whole summit in one trip, formatted as the route form does.
    QHash<int, QString> erstbegehung;
    {
        auto& q = abfragen_.abfrage(sql::ErstbegehungenGipfel);
        AbfrageSchliesser s{q};
        q.param(QStringLiteral("GIPFEL_ID"), gipfelId);
        q.oeffnen();
        // Rows are grouped by route id as they come, so the rows of one route must be consecutive.
        // fertig stores the collected team when the id changes and once more after the loop, and
        // weg 0 means no route yet. Example: ids 7, 7, 9 give route 7 a team of two and route 9 a
        // team of one.
        int weg = 0;
        QVector<QVariantMap> team;
        const auto fertig = [&] {
            if (weg > 0) erstbegehung.insert(weg, wk::db::erstbegehungText(team, true));
            team.clear();
        };
        for (; !q.eof(); q.weiter()) {
            const int w = q.ganz(QStringLiteral("ID"));
            if (w != weg) {
                fertig();
                weg = w;
            }
            team.append({{QStringLiteral("DATUM"), q.wert(QStringLiteral("DATUM"))},
                         {QStringLiteral("DU"), q.text(QStringLiteral("DU"))},
                         {QStringLiteral("DU_TEXT"), q.text(QStringLiteral("DU_TEXT"))},
                         {QStringLiteral("EB"), q.text(QStringLiteral("EB"))},
                         {QStringLiteral("V"), q.text(QStringLiteral("V"))}});
        }
        fertig();
    }
    // The pitch record of each alpine route (the first, as the route form reads it).
    QHash<int, std::pair<QString, QString>> uiaa;
    if (alpin) {
        auto& q = abfragen_.abfrage(sql::UIAAGipfel);
        AbfrageSchliesser s{q};
        q.param(QStringLiteral("GIPFEL_ID"), gipfelId);
        q.oeffnen();
        for (; !q.eof(); q.weiter()) {
            const int w = q.ganz(QStringLiteral("WEG_ID"));
            // Only the first pitch row of each route is kept.
            if (!uiaa.contains(w)) uiaa.insert(w, {q.text(QStringLiteral("GRDUIAA")), q.text(QStringLiteral("A"))});
        }
    }

    QList<QTreeWidgetItem*> neu;
    neu.reserve(int(zeilen.size()));
    for (Zeile& z : zeilen) {
        // Routes without a first-ascent row get an empty text, because value() returns a
        // default-constructed string for a missing key.
        z.w.erstbegehung = erstbegehung.value(z.d.ID);
        // Pitch data is taken only for type 10 routes; the other routes leave uiaa and hilfsgrad
        // empty.
        if (z.w.typ == 10) {
            const auto u = uiaa.value(z.d.ID);
            z.w.uiaa = u.first;
            z.w.hilfsgrad = u.second;
        }
        const int bild = bildWeg(z.d.Objekttyp, z.d.Begangen, z.x, z.status);
        neu << knotenErzeugen(z.d, textWeg(z.w), bild, z.kinder);
    }
    return neu;
}

void TBaum::begehungenAnhaengen(TKnoten* weg)
{
    // Children are appended in a fixed order: the ascents first, then the route's comments (target
    // type Weg), then the route's tags.
    weg->addChildren(begehungenLesen(weg->id()));
    kommentareAnhaengen(weg, typ::Weg);
    pcdMarkierungenAnhaengen(weg, typ::Weg, weg->id());
}

QList<QTreeWidgetItem*> TBaum::begehungenLesen(int wegId)
{
    // Ascents use the unfiltered prepared statement. The filter only decides which routes appear,
    // not which of their ascents are shown.
    auto& q = abfragen_.abfrage(sql::ExpandWeg);
    QList<QTreeWidgetItem*> neu;
    {
        AbfrageSchliesser s{q};
        q.param(QStringLiteral("WEG_ID"), wegId);
        q.param(QStringLiteral("PERSON_ID"), Sitzung::personId);
        q.oeffnen();
        for (; !q.eof(); q.weiter()) {
            TKnotenDaten d;
            d.ID = q.ganz(QStringLiteral("ID"));
            d.Knotentyp = typ::Begehung;
            d.BezugID = wegId;
            d.PosNr = q.ganz(QStringLiteral("POSNR"));
            const QDate datum = q.datum(QStringLiteral("DATUM"));
            d.setzeDatum(datum);
            const bool versuch = istT(q, "VERSUCH");
            // An attempt gets Begangen 0 and image 117. Any other ascent gets 2 when V is "T" and
            // 1 otherwise, with image 119.
            d.Begangen = versuch ? 0 : (istT(q, "V") ? 2 : 1);
            const QString text = textBegehung(datum, istT(q, "DU"), q.text(QStringLiteral("ART")),
                                              q.text(QStringLiteral("STIL")), q.ganz(QStringLiteral("GEZ")));
            neu << knotenErzeugen(d, text, versuch ? 117 : 119, false);
        }
    }
    return neu;
}

// No comment adds nothing, and a single comment hangs directly under the parent. Two or more go
// under a group node whose text gives the count and quality. The group's id is the parent's id,
// which kommentarGruppeAktualisieren later uses as the target id.
void TBaum::kommentareAnhaengen(TKnoten* eltern, int zielTyp)
{
    QList<QTreeWidgetItem*> kommentare;
    {
        auto& q = abfragen_.abfrage(sql::ExpandKommentare);
        AbfrageSchliesser s{q};
        q.param(QStringLiteral("ZTYP"), zielTyp);
        q.param(QStringLiteral("ZID"), eltern->id());
        q.oeffnen();
        for (; !q.eof(); q.weiter()) {
            TKnotenDaten d;
            d.ID = q.ganz(QStringLiteral("ID"));
            d.Knotentyp = typ::Kommentar;
            d.BezugID = eltern->id();
            const QDateTime zeit = q.wert(QStringLiteral("ZEITSTEMPEL")).toDateTime();
            const QString text = textKommentar(q.text(QStringLiteral("Q")), q.text(QStringLiteral("NIC")), zeit);
            kommentare << knotenErzeugen(d, text, q.ganz(QStringLiteral("QUELLE")) == 7 ? 137 : 118, false);
        }
    }
    if (kommentare.isEmpty()) return;
    if (kommentare.size() == 1) {
        eltern->addChildren(kommentare);
        return;
    }
    QString qualitaet;
    {
        auto& q = abfragen_.abfrage(sql::KommentarQualitaet);
        AbfrageSchliesser s{q};
        q.param(QStringLiteral("ZTYP"), zielTyp);
        q.param(QStringLiteral("ZID"), eltern->id());
        q.oeffnen();
        if (!q.eof()) qualitaet = q.text(QStringLiteral("Q"));
    }
    TKnotenDaten d;
    d.ID = eltern->id();
    d.Knotentyp = typ::KommentarGruppe;
    TKnoten* gruppe = knotenErzeugen(d, textKommentarGruppe(int(kommentare.size()), qualitaet), 118, true);
    gruppe->addChildren(kommentare);
    eltern->addChild(gruppe);
}

// A node is refreshed by reading its whole level again through the same reader that built it and
// copying the matching entry into it. Comments, tags, calendar ascents and person nodes use their
// own refresh paths. It returns false for other types or when the node no longer appears on its
// level.
bool TBaum::pcdKnotenAktualisieren(TKnoten* k)
{
    if (!k) return false;
    QList<QTreeWidgetItem*> ebene;
    QList<TKnoten*> gruppen;
    const TKnoten* e = k->eltern();
    switch (k->typ()) {
    case typ::Region: ebene = regionenLesen(k->daten.BezugID, nullptr); break;
    case typ::Gebiet: ebene = gebieteLesen(k->daten.BezugID); break;
    // A group is refreshed from its area's level read without a group id, because only there does
    // the group node itself appear.
    case typ::Gruppe: ebene = gipfelLesen(false, k->daten.BezugID, 0, gruppen); break;
    case typ::Gipfel: {
        const bool unterGruppe = e && e->typ() == typ::Gruppe;
        ebene = gipfelLesen(unterGruppe, k->daten.BezugID, unterGruppe ? e->id() : 0, gruppen);
        break;
    }
    case typ::Weg: ebene = wegeLesen(k->daten.BezugID); break;
    case typ::Begehung: ebene = begehungenLesen(k->daten.BezugID); break;
    case typ::Kommentar: kommentarAktualisieren(k); return true;
    case typ::Markierung: markierungAktualisieren(k); return true;
    case typ::KalenderBegehung: return kalenderBegehungAktualisieren(*this, k);
    case typ::Erstbegehung:
    case typ::GemeinsameBegehung: return personenKnotenAktualisieren(*this, k);
    default: return false;
    }
    const bool gefunden = ausEbeneUebernehmen(k, ebene);
    // The counts of the levels above change with a route or an ascent.
    if (gefunden && (k->typ() == typ::Weg || k->typ() == typ::Begehung)) {
        TKnoten* oben = k->eltern();
        if (oben && (oben->typ() == typ::Gipfel || oben->typ() == typ::Weg)) pcdKnotenAktualisieren(oben);
    }
    return gefunden;
}

// Takes ownership of every item in ebene and deletes them all, found or not. Only the first node
// with the same type and id is copied. The node keeps its own AlphaSortiert flag, and its expand
// marker changes only while no children are loaded, so an opened level stays as it is.
bool TBaum::ausEbeneUebernehmen(TKnoten* k, QList<QTreeWidgetItem*> ebene)
{
    const TKnoten* e = k->eltern();
    bool gefunden = false;
    for (QTreeWidgetItem* i : ebene) {
        TKnoten* n = knoten(i);
        if (gefunden || !n || n->typ() != k->typ() || n->id() != k->id()) continue;
        gefunden = true;
        const bool alpha = k->daten.AlphaSortiert;
        k->daten = n->daten;
        k->daten.AlphaSortiert = alpha;
        // A variant keeps its indent only while its summit is not sorted by name.
        k->setText(0, e && e->daten.AlphaSortiert ? n->text(0).trimmed() : n->text(0));
        k->setzeBild(n->bild());
        if (k->childCount() == 0) k->setzeHatKinder(n->hatKinder());
    }
    for (QTreeWidgetItem* i : ebene)
        if (TKnoten* n = knoten(i)) n->baumVergessen();   // never were in the tree
    qDeleteAll(ebene);
    return gefunden;
}

void TBaum::kommentarAktualisieren(TKnoten* k)
{
    auto& q = abfragen_.abfrage(sql::KommentarEinzeln);
    AbfrageSchliesser s{q};
    q.param(QStringLiteral("ID"), k->id());
    q.oeffnen();
    // A comment that no longer exists leaves the node unchanged.
    if (q.eof()) return;
    k->setText(0, textKommentar(q.text(QStringLiteral("Q")), q.text(QStringLiteral("NIC")),
                                q.wert(QStringLiteral("ZEITSTEMPEL")).toDateTime()));
    k->setzeBild(q.ganz(QStringLiteral("QUELLE")) == 7 ? 137 : 118);
}

// The group's count comes from its current children. Its quality is read with target type Weg and
// the group's id, which equals its route's id.
void TBaum::kommentarGruppeAktualisieren(TKnoten* gruppe)
{
    QString qualitaet;
    {
        auto& q = abfragen_.abfrage(sql::KommentarQualitaet);
        AbfrageSchliesser s{q};
        q.param(QStringLiteral("ZTYP"), typ::Weg);
        q.param(QStringLiteral("ZID"), gruppe->id());
        q.oeffnen();
        if (!q.eof()) qualitaet = q.text(QStringLiteral("Q"));
    }
    gruppe->setText(0, textKommentarGruppe(gruppe->childCount(), qualitaet));
}

void TBaum::markierungAktualisieren(TKnoten* k)
{
    auto& q = abfragen_.abfrage(sql::MarkierungEinzeln);
    AbfrageSchliesser s{q};
    q.param(QStringLiteral("ID"), k->id());
    q.oeffnen();
    if (q.eof()) return;
    k->setText(0, q.text(QStringLiteral("TITEL")));
    const int icon = q.ganz(QStringLiteral("ICON"));
    // A tag without a positive icon falls back to image 124, as when tags are appended.
    k->setzeBild(icon > 0 ? icon : 124);
}

// A null parent adds nothing. A positive tagId keeps only rows of that tag; the rows are filtered
// here rather than in the statement. Each node's id is the tag link (VTAG_ID), and BezugID keeps
// the target id.
void TBaum::pcdMarkierungenAnhaengen(TKnoten* eltern, int zielTyp, qint64 zielId, int tagId)
{
    if (!eltern) return;
    auto& q = abfragen_.abfrage(sql::Markierungen);
    QList<QTreeWidgetItem*> neu;
    {
        AbfrageSchliesser s{q};
        q.param(QStringLiteral("ZTYP"), zielTyp);
        q.param(QStringLiteral("ZID"), zielId);
        q.param(QStringLiteral("NID"), Sitzung::nutzerId);
        q.oeffnen();
        for (; !q.eof(); q.weiter()) {
            if (tagId > 0 && q.ganz(QStringLiteral("TAG_ID")) != tagId) continue;
            TKnotenDaten d;
            d.ID = q.ganz(QStringLiteral("VTAG_ID"));
            d.Knotentyp = typ::Markierung;
            d.BezugID = qint32(zielId);
            const int icon = q.ganz(QStringLiteral("ICON"));
            neu << knotenErzeugen(d, q.text(QStringLiteral("TITEL")), icon > 0 ? icon : 124, false);
        }
    }
    eltern->addChildren(neu);
}

} // namespace wk::tree

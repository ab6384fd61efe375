/*
 * Turns a filter choice into SQL conditions, splices them into the tree's expansion queries, and
 * sets or lifts the filter on a tree. filterFuer builds a TFilter: route condition, optional join
 * clause and region condition, and which root countries to show. For a given base query filterText
 * returns either an empty string, meaning the base query unchanged, or the base query with an
 * EXISTS test inserted before its final ordering clause; filterAbfrage picks between the two.
 * Setting or lifting a filter rebuilds the tree from its geographic root and then returns to the
 * last selection if it belongs to the current view.
 */
#include "tree/Filter.h"

#include "config/Fortschritt.h"
#include "db/DM1.h"
#include "domain/grade/ui/GradFilterMenue.h"
#include "tree/BaumAbfragen.h"
#include "tree/Lesezeichen.h"

namespace wk::tree {

using wk::db::Sitzung;

namespace {

QString zahl(int n) { return QString::number(n); }

// Inserts zusatz in front of the last anker of text (case does not matter).
QString einfuegen(const QString& text, const QString& anker, const QString& zusatz)
{
    // The search runs from the end, so an earlier ORDER BY inside a subquery is not used; a
    // missing anchor throws DbFehler with the query's first 60 characters.
    const int pos = text.lastIndexOf(anker, -1, Qt::CaseInsensitive);
    if (pos < 0) throw wk::db::DbFehler(QStringLiteral("Filter: unbekannte Abfrage ") + text.left(60));
    return text.left(pos) + zusatz + text.mid(pos);
}

// Has a route that passes: the routes below the anchor, joined with their
// summit, area and region, the join clause and the route condition.
QString wegTest(const TFilter& f, const QString& anker, bool mitRegion, bool mitBedingung = true)
{
    QString s = QStringLiteral("EXISTS(SELECT 1 FROM WEGE INNER JOIN GIPFEL ON GIPFEL.ID=WEGE.GIPFEL_ID "
                               "INNER JOIN GEBIETE ON GEBIETE.ID=GIPFEL.GEBIET_ID ");
    if (mitRegion) s += QStringLiteral("INNER JOIN REGIONEN R ON R.ID=GEBIETE.REGION_ID ");
    // Without the condition, join clause and route condition are both left out, leaving a test for
    // any route under the anchor.
    if (mitBedingung) s += f.joinKlausel + QLatin1Char(' ');
    s += QStringLiteral("WHERE ") + anker;
    if (mitBedingung && !f.wegBedingung.trimmed().isEmpty()) s += QStringLiteral(" AND (") + f.wegBedingung + QLatin1Char(')');
    return s + QLatin1Char(')');
}

// A region condition is joined with " and " unless it brings its own.
QString regionZusatz(const QString& bedingung)
{
    const QString b = bedingung.trimmed();
    // Example: "and r.x=1" is appended as " and r.x=1", while "r.mid_r='SSZ'" becomes " AND
    // r.mid_r='SSZ'".
    return b.toLower().startsWith(QLatin1String("and")) ? QLatin1Char(' ') + b : QStringLiteral(" AND ") + b;
}

} // namespace

TFilter filterFuer(FilterArt art, const QString& schluessel)
{
    TFilter f;
    f.aktiv = true;
    // Person and user ids of the session go into the SQL text as numbers.
    const QString person = zahl(Sitzung::personId);
    const QString nutzer = zahl(Sitzung::nutzerId);
    const QString ssz = QStringLiteral("r.mid_r='SSZ' ");
    switch (art) {
    case FilterArt::BestiegeneGipfel:
    case FilterArt::UnbestiegeneGipfel:
        // Climbed means a count row of the person with C_N or C_V above 0; unclimbed is its
        // negation, and root countries stay unfiltered.
        f.wegBedingung = (art == FilterArt::BestiegeneGipfel ? QStringLiteral(" gipfel.id in") : QStringLiteral(" gipfel.id not in")) +
                         QStringLiteral(" (select gipfel_id from COUNT_GIPFELBEST where ((C_N > 0) or (C_V > 0)) and (person_id=") +
                         person + QStringLiteral("))");
        f.wurzel = TFilter::Wurzel::Ungefiltert;
        break;
    case FilterArt::Gipfelliste:
        f.wegBedingung = QStringLiteral(" GIPFEL.GIP_GUID IN (select guid from tmp_gipfelliste) ");
        f.regionBedingung = ssz;
        f.wurzel = TFilter::Wurzel::NurD;
        break;
    case FilterArt::WegeStdF: f.wegBedingung = QStringLiteral(" wege.w_haupt=2 "); f.wurzel = TFilter::Wurzel::Wege; break;
    case FilterArt::WegeKKF: f.wegBedingung = QStringLiteral(" wege.w_kkf=6 "); f.wurzel = TFilter::Wurzel::Wege; break;
    case FilterArt::Kommentare3:
    case FilterArt::KommentareAb2:
        f.wegBedingung = QStringLiteral("  wege.id in (select ziel_id from kommentare where ziel_typ=7 and ") +
                         (art == FilterArt::Kommentare3 ? QStringLiteral("QK = 3) ") : QStringLiteral("QK >= 2) "));
        f.regionBedingung = ssz;
        f.wurzel = TFilter::Wurzel::NurD;
        break;
    case FilterArt::Grad:
        f.wegBedingung = wk::gradFilterBedingung(schluessel);
        f.wurzel = TFilter::Wurzel::Wege;
        // An empty grade condition makes the filter inactive, so pcdFilterSetzen ignores it.
        if (f.wegBedingung.isEmpty()) f.aktiv = false;
        break;
    case FilterArt::Sonnig:
        f.wegBedingung = QStringLiteral(" wege.id IN (select weg_id from vl where L=1 )  and (wege.ausrichtung=4 or "
                                        "wege.ausrichtung=5 or wege.ausrichtung=6 ) ");
        f.wurzel = TFilter::Wurzel::Wege;
        break;
    case FilterArt::Schattig:
        f.wegBedingung = QStringLiteral(" wege.id IN (select weg_id from vl where L=2 )  and (wege.ausrichtung=1 or "
                                        "wege.ausrichtung=2 or wege.ausrichtung=8 ) ");
        f.wurzel = TFilter::Wurzel::Wege;
        break;
    case FilterArt::MarkierungWege: {
        bool ok = false;
        const int tag = schluessel.toInt(&ok);
        // The key must be a positive tag id; otherwise the filter is inactive.
        if (!ok || tag <= 0) {
            f.aktiv = false;
            break;
        }
        f.wegBedingung = QStringLiteral(" wege.id in (select ziel_id from vtag where ziel_typ=7 and tag_id=") + zahl(tag) +
                         QStringLiteral(" and nutzer_id=") + nutzer + QStringLiteral(" ) ");
        f.wurzel = TFilter::Wurzel::Wege;
        break;
    }
    case FilterArt::WegeNutzerunabhaengig: f.wegBedingung = QStringLiteral(" wege.x='T' "); f.wurzel = TFilter::Wurzel::Wege; break;
    case FilterArt::Saecke:
        f.wegBedingung = QStringLiteral("  seilschaft.person_id=") + person + QStringLiteral(" and seilschaft.versuch='T' ");
        // The join brings in ascents and rope teams so the condition can test the person's
        // attempts.
        f.joinKlausel = QStringLiteral("  inner join begehungen on begehungen.weg_id=wege.id  inner join seilschaft on "
                                       "seilschaft.begehung_id=begehungen.id ");
        f.wurzel = TFilter::Wurzel::Wege;
        break;
    }
    return f;
}

QString filterText(const TFilter& f, const char* basis)
{
    if (!f.aktiv) return {};
    const QString text = QString::fromLatin1(basis);
    const bool wege = f.wegeGefiltert();
    // Base queries are compared by pointer to the sql constants, so only those constants match,
    // not another string with the same text.
    if (basis == sql::Laender) {
        if (f.wurzel == TFilter::Wurzel::Ungefiltert) return {};
        // Countries that have a route (that passes): the first one found is enough.
        QString s = QStringLiteral("select l.land, l.nkz, l.id from land l where ");
        // NurD limits the countries further to nkz 'D'.
        if (f.wurzel == TFilter::Wurzel::NurD) s += QStringLiteral("l.nkz='D' and ");
        s += QStringLiteral("exists(select 1 from regionen r inner join gebiete on gebiete.region_id=r.id "
                            "inner join gipfel on gipfel.gebiet_id=gebiete.id inner join wege on wege.gipfel_id=gipfel.id ");
        // Only Wege applies the route condition to countries; NurD just needs any route.
        if (f.wurzel == TFilter::Wurzel::Wege) {
            s += f.joinKlausel + QStringLiteral(" where r.land_id=l.id");
            if (!f.wegBedingung.trimmed().isEmpty()) s += QStringLiteral(" and (") + f.wegBedingung + QLatin1Char(')');
        } else {
            s += QStringLiteral(" where r.land_id=l.id");
        }
        return s + QStringLiteral(") order by l.land, l.nkz, l.id");
    }
    // A region condition keeps regions that have any route and meet it; the route condition itself
    // applies from the areas down.
    if (basis == sql::Regionen || basis == sql::RegionenOhneLand) {
        // A region condition: regions with any route, restricted by it; the
        // route condition starts below.
        if (!f.regionBedingung.trimmed().isEmpty())
            return einfuegen(text, QStringLiteral(" ORDER BY"),
                             QStringLiteral(" AND ") + wegTest(f, QStringLiteral("GEBIETE.REGION_ID=R.ID"), false, false) +
                                 regionZusatz(f.regionBedingung));
        if (!wege) return {};
        return einfuegen(text, QStringLiteral(" ORDER BY"),
                         QStringLiteral(" AND ") + wegTest(f, QStringLiteral("GEBIETE.REGION_ID=R.ID"), false));
    }
    if (!wege) return {};
    if (basis == sql::ExpandRegion)
        return einfuegen(text, QStringLiteral(" ORDER BY"), QStringLiteral(" AND ") + wegTest(f, QStringLiteral("GIPFEL.GEBIET_ID=GEB.ID"), true));
    if (basis == sql::ExpandGebiet || basis == sql::ExpandGruppe)
        return einfuegen(text, QStringLiteral(" ORDER BY"), QStringLiteral(" AND ") + wegTest(f, QStringLiteral("WEGE.GIPFEL_ID=G.ID"), true));
    // The summit's route query ends in ") x order by", so the test is inserted before that anchor.
    if (basis == sql::ExpandGipfel)
        return einfuegen(text, QStringLiteral(") x order by"), QStringLiteral(" and ") + wegTest(f, QStringLiteral("WEGE.ID=w.id"), true));
    // Any other base query is never filtered.
    return {};
}

wk::db::FbAbfrage& filterAbfrage(TBaum& b, const char* basis)
{
    const QString text = filterText(b.filter(), basis);
    // An empty text means the base query is used unchanged.
    return text.isEmpty() ? b.abfragen().abfrage(basis) : b.abfragen().abfrage(text);
}

FilterFreigaben filterFreigaben(int personId)
{
    auto& dm = wk::db::dm1();
    FilterFreigaben f;
    // The attempts filter is offered only when the person has any attempt, the comment filters
    // only when any comment exists.
    f.saecke = dm.fctSQLZahl(QStringLiteral("select count(id) from seilschaft where versuch='T' and person_id=:P"), {{"P", personId}}) > 0;
    f.kommentare = dm.fctSQLZahl(QStringLiteral("select count(id) from kommentare")) > 0;
    return f;
}

QString mitFilterHinweis(const TBaum& b, const QString& text)
{
    if (!b.filter().aktiv) return text;
    return text + QStringLiteral("\r(Möglicherweise verhindern gesetzte Filter die Anzeige.)");
}

namespace {

void zurLetztenAuswahl(TBaum& b)
{
    const TLesezeichenDaten& l = b.letzteAuswahl();
    // Goes back only if there is a last selection (ZIEL_ID not 0) made in the current view.
    if (l.ZIEL_ID != 0 && l.ANSICHT == b.ansicht()) fctZumLesezeichen(b, l);
}

void wurzelBauen(TBaum& b)
{
    try {
        b.pcdGeografischeWurzel();
    } catch (const wk::db::DbFehler&) {
        // The level stays empty; the filter can still be lifted.
        b.clear();
    }
}

} // namespace

void pcdFilterSetzen(TBaum& b, const TFilter& f, bool mitFortschritt)
{
    // An inactive filter, e.g. a grade filter with an empty condition, changes nothing.
    if (!f.aktiv) return;
    std::unique_ptr<wk::FortschrittSchliesser> zu;
    if (mitFortschritt) {
        zu = std::make_unique<wk::FortschrittSchliesser>();
        wk::fortschritt().zeigenBeschaeftigt(QStringLiteral("Filter wird aktiviert"));
        wk::ereignisseVerarbeiten();
    }
    // The filter is stored before the tree is cleared and rebuilt, so the root's queries already
    // use it.
    b.filter() = f;
    b.clear();
    wurzelBauen(b);
    b.umgebung().aktionAktivieren(QString::fromLatin1(aktion::FilterAufheben), true);
    b.filterMelden();
    // The progress window closes before the return to the last selection.
    zu.reset();
    zurLetztenAuswahl(b);
}

void pcdFilterSetzen(TBaum& b, FilterArt art, const QString& schluessel, int tagSymbol)
{
    TFilter f = filterFuer(art, schluessel);
    f.tagSymbol = art == FilterArt::MarkierungWege ? tagSymbol : 0;
    // Only the comment and summit-list filters show the progress window.
    const bool fortschritt = art == FilterArt::Kommentare3 || art == FilterArt::KommentareAb2 || art == FilterArt::Gipfelliste;
    pcdFilterSetzen(b, f, fortschritt);
}

void pcdFilterAufheben(TBaum& b, bool zurAuswahl)
{
    b.filter().leeren();
    b.filterMelden();
    b.umgebung().aktionAktivieren(QString::fromLatin1(aktion::FilterAufheben), false);
    // Lifting clears the filter first, so the rebuilt root uses the unfiltered queries.
    wurzelBauen(b);
    if (zurAuswahl) zurLetztenAuswahl(b);
}

void pcdOhneFilter(TBaum& b, TKnoten* gipfel)
{
    if (!gipfel || gipfel->typ() != typ::Gipfel) return;
    gipfel->setExpanded(false);   // the children and what was open below them go
    // einmalOhne makes this expansion skip the filter; the guard resets it when the function
    // leaves, also on an exception.
    b.filter().einmalOhne = true;
    struct Zurueck {
        TBaum& b;
        ~Zurueck() { b.filter().einmalOhne = false; }
    } zurueck{b};
    // The summit is marked as having children again before it is expanded.
    gipfel->setzeHatKinder(true);
    b.expandieren(gipfel);
}

} // namespace wk::tree

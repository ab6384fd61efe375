/*
 * Builds the figures of the properties window for one tree node by running count queries through
 * the shared database module dm1. fctEigenschaften picks a builder by node type, and each builder
 * writes into one Eigenschaften through a Sammler. The Sammler sends count and heading lines to
 * the statistik list and name/value lines to the datenbank list, and passes step texts to the
 * optional progress callback. Lines appear in the order the builders add them, so reordering calls
 * reorders the window. Percent labels come from prozent, which returns an empty string for a zero
 * base so that the label stays bare.
 */
#include "stats/Eigenschaften.h"

#include "db/DM1.h"

#include <QLocale>

namespace wk::stats {

using wk::db::dm1;
using wk::db::Parameter;

namespace {

// Returns the single number a query yields, with the named parameters bound; every count in this
// file goes through here.
qint64 zahl(const QString& sql, const Parameter& p)
{
    return dm1().fctSQLZahl(sql, p);
}


// Holds a reference to the Eigenschaften being filled, which must outlive it, and the optional
// progress callback.
class Sammler {
public:
    Sammler(Eigenschaften& e, const std::function<void(const QString&)>& s) : e_(e), schritt_(s) {}
    void schritt(const QString& text)
    {
        // The callback is optional; an empty std::function is skipped, so progress texts go
        // nowhere.
        if (schritt_) schritt_(text);
    }
    // A count line, only when the count is not 0 (unless immer).
    void anzahl(qint64 n, const QString& text = {}, bool immer = false, int gipfelTyp = 0)
    {
        // Zero counts are dropped unless immer is set, so lines such as "0 Klettersteig" never
        // appear but forced lines like "0 Kommentare" do.
        if (n == 0 && !immer) return;
        e_.statistik << Eigenschaftszeile{QString::number(n), text, {}, gipfelTyp};
    }
    // A heading is a statistik line with an empty value, which is how the window tells it from a
    // count.
    void ueberschrift(const QString& text) { e_.statistik << Eigenschaftszeile{{}, text, {}, 0}; }
    void db(const QString& name, const QVariant& wert, const QString& hinweis = {})
    {
        // The value is stored as text via QVariant::toString, so a null database value becomes an
        // empty string.
        e_.datenbank << Eigenschaftszeile{name, wert.toString(), hinweis, 0};
    }

private:
    Eigenschaften& e_;
    std::function<void(const QString&)> schritt_;
};

// Appends the percentage in brackets: text "bestiegen", n 3, basis 8 gives "bestiegen (37,5%)";
// with basis 0 the text stays unchanged.
QString mitProzent(const QString& text, qint64 n, qint64 basis, bool zweiStellen = false)
{
    const QString p = prozent(n, basis, zweiStellen);
    return p.isEmpty() ? text : QStringLiteral("%1 (%2%)").arg(text, p);
}

// Tags of the user on routes of the region or area, with their counts.
void markierungen(Sammler& s, const QString& bedingung, int id, int nutzerId)
{
    // The route, summit and area joins let bedingung filter on the area alias a, either by region
    // or by single area; only tags set by the given user on routes (ziel_typ 7) are counted.
    const auto zeilen = dm1().fctSQLZeilen(
        QStringLiteral("select t.titel, count(v.id) as nn from vtag v join tags t on t.id=v.tag_id "
                       "join wege w on w.id=v.ziel_id and v.ziel_typ=7 join gipfel g on g.id=w.gipfel_id "
                       "join gebiete a on a.id=g.gebiet_id where v.nutzer_id=:NID and ")
            + bedingung + QStringLiteral(" group by t.titel, t.posnr order by t.posnr, t.titel"),
        {{QStringLiteral("NID"), nutzerId}, {QStringLiteral("ID"), id}});
    // The separator and heading are written even when the user has no tags there, while tag lines
    // with a zero count are dropped.
    s.ueberschrift(QStringLiteral("------------"));
    s.ueberschrift(QStringLiteral("Markierungen"));
    for (const QVariantMap& z : zeilen)
        s.anzahl(z.value(QStringLiteral("NN")).toLongLong(), z.value(QStringLiteral("TITEL")).toString());
}

// Region node: counts of areas, summits, routes, climbing days and tags, then the region's record
// values; this is the only builder that sets grafik and regionId.
void region(Sammler& s, Eigenschaften& e, const EigenschaftsKnoten& k, int nutzerId, int personId)
{
    const Parameter p{{QStringLiteral("ID"), k.id}};
    const Parameter pp{{QStringLiteral("ID"), k.id}, {QStringLiteral("P"), personId}};
    s.schritt(QStringLiteral("analysiere Gebiete ..."));
    s.anzahl(zahl(QStringLiteral("select count(*) from gebiete where region_id=:ID"), p));
    s.schritt(QStringLiteral("analysiere Gipfel ..."));
    const QString gipfelVon = QStringLiteral(" from gipfel g join gebiete a on a.id=g.gebiet_id where a.region_id=:ID ");
    s.anzahl(zahl(QStringLiteral("select count(*)") + gipfelVon + QStringLiteral("and g.typ=1"), p));
    // Summits of type 1 that are not status 3 form the base of both percentages below and decide
    // whether the area diagram is offered.
    const qint64 offen = zahl(QStringLiteral("select count(*)") + gipfelVon + QStringLiteral("and g.typ=1 and (g.status is null or g.status<>3)"), p);
    const QString best = QStringLiteral("select count(*) from count_gipfelbest c join gipfel g on g.id=c.gipfel_id "
                                        "join gebiete a on a.id=g.gebiet_id where a.region_id=:ID and c.person_id=:P "
                                        "and g.typ=1 and (g.status is null or g.status<>3) and ");
    // Climbed means any lead or follow count above zero; lead counts only c_v, so the lead figure
    // can never exceed the climbed one.
    const qint64 bestiegen = zahl(best + QStringLiteral("(c.c_v>0 or c.c_n>0)"), pp);
    const qint64 vor = zahl(best + QStringLiteral("c.c_v>0"), pp);
    s.anzahl(bestiegen, mitProzent(QStringLiteral("bestiegen"), bestiegen, offen));
    s.anzahl(vor, mitProzent(QStringLiteral("vorgestiegen"), vor, offen));
    // Each other summit type gets a line without a label, carrying its type so the window can draw
    // its icon; types with no summits are dropped.
    for (int t : {5, 2, 3, 4, 6, 101})
        s.anzahl(zahl(QStringLiteral("select count(*)") + gipfelVon + QStringLiteral("and g.typ=%1").arg(t), p), {}, false, t);
    s.schritt(QStringLiteral("analysiere Wege ..."));
    const QString wege = QStringLiteral("select count(*) from wege w join gipfel g on g.id=w.gipfel_id "
                                        "join gebiete a on a.id=g.gebiet_id where a.region_id=:ID and w.typ=");
    // Routes of type 0 and type 30 get no label here, while type 10 is labelled "alpin".
    s.anzahl(zahl(wege + QStringLiteral("0"), p));
    s.anzahl(zahl(wege + QStringLiteral("10"), p), QStringLiteral("alpin"));
    s.anzahl(zahl(wege + QStringLiteral("30"), p));
    s.schritt(QStringLiteral("analysiere Klettertage ..."));
    s.anzahl(zahl(QStringLiteral("select count(distinct datum) as N from statistik where ID_PERSON=:P and ID_REGION=:ID"), pp),
             QStringLiteral("Klettertage"));
    s.schritt(QStringLiteral("analysiere Markierungen ..."));
    markierungen(s, QStringLiteral("a.region_id=:ID"), k.id, nutzerId);
    e.grafik = offen > 0;
    e.regionId = k.id;
    // Read before the first db line but used after the node's own values; if the region row is
    // missing only caption and IDs are listed.
    const auto z = dm1().fctSQLZeilen(QStringLiteral("select id, mid_r, posnr, land_id from regionen where id=:ID"), p);
    s.db(QStringLiteral("Gebiet"), k.text);
    s.db(QStringLiteral("Nutzer ID"), nutzerId);
    s.db(QStringLiteral("Person ID"), personId);
    if (!z.isEmpty()) {
        s.db(QStringLiteral("ID"), z.first().value(QStringLiteral("ID")));
        s.db(QStringLiteral("MID_R"), z.first().value(QStringLiteral("MID_R")));
        s.db(QStringLiteral("POSNr"), z.first().value(QStringLiteral("POSNR")));
        s.db(QStringLiteral("Land"), z.first().value(QStringLiteral("LAND_ID")));
    }
}

// Area node: summit, route, attempt, comment and day counts, then the area's record values; it
// leaves grafik false.
void gebiet(Sammler& s, const EigenschaftsKnoten& k, int nutzerId, int personId)
{
    const Parameter p{{QStringLiteral("ID"), k.id}};
    const Parameter pp{{QStringLiteral("ID"), k.id}, {QStringLiteral("P"), personId}};
    s.schritt(QStringLiteral("analysiere Gipfel ..."));
    const QString gipfelVon = QStringLiteral(" from gipfel g where g.gebiet_id=:ID ");
    // Here the percentage base is all type-1 summits of the area, with no status filter.
    const qint64 gipfel = zahl(QStringLiteral("select count(*)") + gipfelVon + QStringLiteral("and g.typ=1"), p);
    s.anzahl(gipfel);
    const QString best = QStringLiteral("select count(*) from count_gipfelbest c join gipfel g on g.id=c.gipfel_id "
                                        "where g.gebiet_id=:ID and c.person_id=:P and g.typ=1 and (g.status is null or g.status<>3) and ");
    const qint64 bestiegen = zahl(best + QStringLiteral("(c.c_v>0 or c.c_n>0)"), pp);
    const qint64 vor = zahl(best + QStringLiteral("c.c_v>0"), pp);
    s.anzahl(bestiegen, mitProzent(QStringLiteral("bestiegen"), bestiegen, gipfel));
    s.anzahl(vor, mitProzent(QStringLiteral("vorgestiegen"), vor, gipfel));
    // Same unlabeled per-type lines as for a region, in a different type order.
    for (int t : {5, 4, 3, 6, 2, 101})
        s.anzahl(zahl(QStringLiteral("select count(*)") + gipfelVon + QStringLiteral("and g.typ=%1").arg(t), p), {}, false, t);
    s.schritt(QStringLiteral("analysiere Wege ..."));
    const QString wegeVon = QStringLiteral(" from wege w join gipfel g on g.id=w.gipfel_id where g.gebiet_id=:ID ");
    s.anzahl(zahl(QStringLiteral("select count(*)") + wegeVon + QStringLiteral("and w.typ=10"), p), QStringLiteral("Alpine Routen"));
    s.anzahl(zahl(QStringLiteral("select count(*)") + wegeVon + QStringLiteral("and w.typ=0"), p), QStringLiteral("Kletterwege"));
    // Rows of the person on routes below type 30 of the area.
    const QString reihe = QStringLiteral("exists (select 1 from seilschaft s join begehungen b on b.id=s.begehung_id "
                                         "where b.weg_id=w.id and s.person_id=:P and s.versuch<>'T'%1)");
    // The %1 in reihe takes an extra filter: none for any non-attempt row, s.v='T' for lead rows,
    // s.v<>'T' for following rows.
    const QString ohneVersuch = reihe.arg(QString());
    const QString vorstieg = reihe.arg(QStringLiteral(" and s.v='T'"));
    const QString nachstieg = reihe.arg(QStringLiteral(" and s.v<>'T'"));
    const QString wegeUnter30 = QStringLiteral("select count(*)") + wegeVon + QStringLiteral("and w.typ<30 and ");
    s.anzahl(zahl(wegeUnter30 + ohneVersuch, pp), QStringLiteral("gestiegen"));
    s.anzahl(zahl(wegeUnter30 + vorstieg, pp), QStringLiteral("vorgestiegen"));
    // Routes the person only followed: a following row exists and no lead row does.
    s.anzahl(zahl(wegeUnter30 + nachstieg + QStringLiteral(" and not ") + vorstieg, pp), QStringLiteral("nur nachgestiegen"));
    s.anzahl(zahl(QStringLiteral("select count(*)") + wegeVon + QStringLiteral("and w.typ=30"), p), QStringLiteral("Klettersteig"));
    s.schritt(QStringLiteral("analysiere Versuche ..."));
    const qint64 versuche = zahl(QStringLiteral("select count(*) from seilschaft s join begehungen b on b.id=s.begehung_id "
                                                "join wege w on w.id=b.weg_id join gipfel g on g.id=w.gipfel_id "
                                                "where g.gebiet_id=:ID and g.typ<100 and s.person_id=:P and s.versuch='T'"),
                                 pp);
    // Attempt rows of the person on summits below type 100 in the area.
    s.anzahl(versuche, QStringLiteral("gesamt"));
    // The two breakdown lines are only built when there is at least one attempt; the second is
    // forced, so it shows even when every attempted route was later led.
    if (versuche != 0) {
        const QString versuchWege = QStringLiteral("select count(*)") + wegeVon
                                    + QStringLiteral("and g.typ<100 and exists (select 1 from seilschaft s join begehungen b on "
                                                     "b.id=s.begehung_id where b.weg_id=w.id and s.person_id=:P and s.versuch='T')");
        s.anzahl(zahl(versuchWege, pp), QStringLiteral("an Wegen"));
        // Routes with an attempt row and no lead row of the person.
        s.anzahl(zahl(versuchWege + QStringLiteral(" and not ") + vorstieg, pp), QStringLiteral("Weg nie selbst vorgestiegen"), true);
    }
    // Type-0 routes with x='T', listed without a label.
    s.anzahl(zahl(QStringLiteral("select count(*)") + wegeVon + QStringLiteral("and w.typ=0 and w.x='T'"), p));
    s.schritt(QStringLiteral("analysiere Kommentare ..."));
    s.anzahl(zahl(QStringLiteral("select count(*) from kommentare k join wege w on w.id=k.ziel_id join gipfel g on g.id=w.gipfel_id "
                                 "where k.ziel_typ=7 and g.gebiet_id=:ID"),
                  p),
             QStringLiteral("Kommentare"));
    s.schritt(QStringLiteral("analysiere Klettertage ..."));
    const QString st = QStringLiteral(" from statistik where id_person=:P and id_gebiet=:ID and weg_typ<30 and versuch<>'T'");
    // Days are counted from every row below route type 30, attempts included, while the two lines
    // after it exclude attempts through st.
    s.anzahl(zahl(QStringLiteral("select count(distinct datum) from statistik where id_person=:P and id_gebiet=:ID and weg_typ<30"), pp),
             QStringLiteral("Klettertage"));
    s.anzahl(zahl(QStringLiteral("select count(distinct id_begehung)") + st, pp), QStringLiteral("Begehungen"));
    s.anzahl(zahl(QStringLiteral("select count(distinct id_begehung)") + st + QStringLiteral(" and v='T'"), pp), QStringLiteral("Vorstiege"));
    s.schritt(QStringLiteral("analysiere Markierungen ..."));
    // Tags are limited to this single area through its own ID rather than the region.
    markierungen(s, QStringLiteral("a.id=:ID"), k.id, nutzerId);
    const auto z = dm1().fctSQLZeilen(QStringLiteral("select id, region_id, mid_rg, posnr, gestein from gebiete where id=:ID"), p);
    s.db(QStringLiteral("Gebiet"), k.text);
    s.db(QStringLiteral("Nutzer ID"), nutzerId);
    if (!z.isEmpty()) {
        s.db(QStringLiteral("ID"), z.first().value(QStringLiteral("ID")));
        s.db(QStringLiteral("Region"), z.first().value(QStringLiteral("REGION_ID")));
        s.db(QStringLiteral("MID_RG"), z.first().value(QStringLiteral("MID_RG")));
        s.db(QStringLiteral("POSNr"), z.first().value(QStringLiteral("POSNR")));
        s.db(QStringLiteral("Gestein"), z.first().value(QStringLiteral("GESTEIN")));
    }
}

// Summit node: only record values, no statistik lines; a missing summit leaves both lists empty.
void gipfel(Sammler& s, const EigenschaftsKnoten& k, int nutzerId, int personId)
{
    const auto z = dm1().fctSQLZeilen(QStringLiteral("select g.*, t.typ as typname from gipfel g left join gipfeltypen t on t.id=g.typ "
                                                     "where g.id=:ID"),
                                      {{QStringLiteral("ID"), k.id}});
    if (z.isEmpty()) return;
    const QVariantMap& r = z.first();
    // The first line is named by the summit type's name and shows the node caption; with no
    // matching type row the name is empty.
    s.db(r.value(QStringLiteral("TYPNAME")).toString(), k.text);
    s.db(QStringLiteral("Nutzer ID"), nutzerId);
    s.db(QStringLiteral("Person ID"), personId);
    s.db(QStringLiteral("ID"), r.value(QStringLiteral("ID")));
    s.db(QStringLiteral("MID_RGG"), r.value(QStringLiteral("MID_RGG")));
    s.db(QStringLiteral("GUID"), r.value(QStringLiteral("GIP_GUID")));
    s.db(QStringLiteral("POSNr"), r.value(QStringLiteral("POSNR")));
    s.db(QStringLiteral("GebietID"), r.value(QStringLiteral("GEBIET_ID")));
    // The raw type number is shown with the type name as its hint.
    s.db(QStringLiteral("Typ"), r.value(QStringLiteral("TYP")), r.value(QStringLiteral("TYPNAME")).toString());
}

// Route node: record values only, with the route type's name naming the first line.
void weg(Sammler& s, const EigenschaftsKnoten& k, int nutzerId, int personId)
{
    const auto z = dm1().fctSQLZeilen(QStringLiteral("select w.*, t.wegtyp from wege w left join wegetypen t on t.id=w.typ where w.id=:ID"),
                                      {{QStringLiteral("ID"), k.id}});
    if (z.isEmpty()) return;
    const QVariantMap& r = z.first();
    // Formats a timestamp column as day.month.year with time; a null or unreadable value yields an
    // empty string instead of an invalid date text.
    const auto zeit = [&r](const char* spalte) {
        const QDateTime t = r.value(QString::fromLatin1(spalte)).toDateTime();
        return t.isValid() ? t.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) : QString();
    };
    s.db(r.value(QStringLiteral("WEGTYP")).toString(), k.text);
    s.db(QStringLiteral("Nutzer ID"), nutzerId);
    s.db(QStringLiteral("Person ID"), personId);
    s.db(QStringLiteral("ID"), r.value(QStringLiteral("ID")));
    s.db(QStringLiteral("GUID"), r.value(QStringLiteral("WEG_GUID")));
    s.db(QStringLiteral("POSNr"), r.value(QStringLiteral("POSNR")));
    s.db(QStringLiteral("GipfelID"), r.value(QStringLiteral("GIPFEL_ID")));
    s.db(QStringLiteral("Variante zu ID"), r.value(QStringLiteral("VAR_ZU")));
    s.db(QStringLiteral("TT"), r.value(QStringLiteral("KEY_TT")));
    s.db(QStringLiteral("InDate"), zeit("INDATE"));
    s.db(QStringLiteral("LastUpdate"), zeit("LASTUPDATE"));
    s.db(QStringLiteral("LastUpload"), zeit("LASTUPLOAD"));
}

// Comment node: source abbreviation, target and source, then the commented summit and route
// captions and the author's nickname as headings, and the author's comment count.
void kommentar(Sammler& s, const EigenschaftsKnoten& k)
{
    const auto z = dm1().fctSQLZeilen(QStringLiteral("select a.nic, k.autor, k.ziel_id, q.akz, q.quelle from kommentare k "
                                                     "left join autoren a on a.id=k.autor left join quellen q on q.id=k.quelle "
                                                     "where k.id=:ID"),
                                      {{QStringLiteral("ID"), k.id}});
    if (z.isEmpty()) return;
    const QVariantMap& r = z.first();
    s.db(r.value(QStringLiteral("AKZ")).toString(), k.text);
    s.db(QStringLiteral("Ziel ID"), r.value(QStringLiteral("ZIEL_ID")));
    s.db(QStringLiteral("Quelle"), r.value(QStringLiteral("QUELLE")));
    s.ueberschrift(k.gipfelText + QLatin1Char(' ') + k.wegText);
    s.ueberschrift(r.value(QStringLiteral("NIC")).toString());
    // Forced so that an author with no counted comments still shows "0 Kommentare"; the author ID
    // read from the comment row is bound as A.
    s.anzahl(zahl(QStringLiteral("select count(*) from kommentare where autor=:A"), {{QStringLiteral("A"), r.value(QStringLiteral("AUTOR"))}}),
             QStringLiteral("Kommentare"), true);
}

// Grade lines of a year or month: roman grade, then the count and a bar.
void gradZeilen(Sammler& s, Eigenschaften& e, const QString& titel, const QString& bedingung, const Parameter& p, int breite)
{
    s.ueberschrift(titel);
    for (const QVariantMap& z : dm1().fctSQLZeilen(
             QStringLiteral("select gr.grdr, st.grdxbeg, count(*) as n from statistik st join grade gr on gr.grdx=st.grdxbeg "
                            "where st.id_person=:P and st.jahr=:J and st.versuch<>'T' and st.grdxbeg>0 ")
                 + bedingung + QStringLiteral(" group by st.grdxbeg, gr.grdr order by st.grdxbeg"),
             p)) {
        // The bar has breite*n+1 strokes: n 5 with breite 1 gives "5" then the padding and 6
        // strokes, and with breite 2 (months) 11 strokes.
        const int n = z.value(QStringLiteral("N")).toInt();
        const QString abstand = n <= 9 ? QStringLiteral("    ") : n <= 99 ? QStringLiteral("  ") : QString();
        e.statistik << Eigenschaftszeile{z.value(QStringLiteral("GRDR")).toString(),
                                         QStringLiteral("%1 ").arg(n) + abstand + QString(breite * n + 1, QLatin1Char('|')), {}, 0};
    }
}

// Calendar node: type 103 is a month whose ID is the month number and whose year comes from the
// parent, type 102 is a year whose ID is the year itself.
void zeitraum(Sammler& s, Eigenschaften& e, const EigenschaftsKnoten& k, int nutzerId, int personId)
{
    const bool monat = k.typ == 103;
    const int jahr = monat ? k.jahr : k.id;
    // P and J are always bound; M is added only for a month, together with the matching filter
    // that st then carries.
    Parameter p{{QStringLiteral("P"), personId}, {QStringLiteral("J"), jahr}};
    QString m;
    if (monat) {
        p.push_back({QStringLiteral("M"), k.id});
        m = QStringLiteral(" and monat=:M");
    }
    // Every count built on st excludes attempts and routes of type 30 and above.
    const QString st = QStringLiteral(" from statistik where id_person=:P and jahr=:J and versuch<>'T' and weg_typ<30") + m;
    s.schritt(QStringLiteral("analysiere Klettertage ..."));
    // The first three lines are forced, so an empty period still shows zeros.
    s.anzahl(zahl(QStringLiteral("select count(distinct datum)") + st, p), QStringLiteral("Klettertage"), true);
    s.anzahl(zahl(QStringLiteral("select count(distinct id_begehung)") + st, p), QStringLiteral("Begehungen"), true);
    s.anzahl(zahl(QStringLiteral("select count(distinct id_begehung)") + st + QStringLiteral(" and v='T'"), p), QStringLiteral("Vorstiege"), true);
    s.schritt(QStringLiteral("analysiere Wege ..."));
    s.anzahl(zahl(QStringLiteral("select count(distinct id_weg)") + st, p), QStringLiteral("verschiedene Wege"));
    const QString ssz = QStringLiteral(" and mid_r='SSZ'");
    const qint64 wegeSS = zahl(QStringLiteral("select count(distinct id_weg)") + st + ssz, p);
    // For a month, "new" counts routes of the year's list of new routes that have a non-attempt
    // row in this month and none in an earlier month of the same year.
    if (monat) {
        const qint64 neu = zahl(QStringLiteral("select count(*) from minjahr_weg_ss mj where mj.id_person=:P and mj.jahr=:J and exists "
                                               "(select 1 from statistik s2 where s2.id_person=:P and s2.id_weg=mj.id_weg and s2.jahr=:J "
                                               "and s2.monat=:M and s2.versuch<>'T' and s2.mid_r='SSZ' and not exists (select 1 from "
                                               "statistik s3 where s3.id_person=:P and s3.id_weg=mj.id_weg and s3.jahr=:J and s3.monat<:M "
                                               "and s3.versuch<>'T'))"),
                                p);
        s.anzahl(neu, QStringLiteral("neu (Sächsische Schweiz)"), true);
    } else {
        s.anzahl(wegeSS, QStringLiteral("verschiedene Wege (Sächsische Schweiz)"));
        const qint64 neu = zahl(QStringLiteral("select count(*) from minjahr_weg_ss where id_person=:P and jahr=:J"), p);
        // For a year the share of new routes is taken against the distinct routes climbed that
        // year, with two decimals: 12 of 40 gives "30,00".
        s.anzahl(neu, mitProzent(QStringLiteral("neu (Sächsische Schweiz)"), neu, wegeSS, true));
    }
    s.schritt(QStringLiteral("analysiere Gipfel ..."));
    const QString gipfel = QStringLiteral("select count(distinct id_gipfel)") + st + QStringLiteral(" and gipfel_typ=1");
    s.anzahl(zahl(gipfel, p), QStringLiteral("gesamt"));
    s.anzahl(zahl(gipfel + ssz, p), QStringLiteral("Sächsische Schweiz"));
    s.anzahl(zahl(gipfel + QStringLiteral(" and mid_r='BSZ'"), p), QStringLiteral("Böhmische Schweiz"));
    // New summits are only counted for a whole year.
    if (!monat) s.anzahl(zahl(QStringLiteral("select count(*) from minjahr_gipfel_ss where id_person=:P and jahr=:J"), p),
                         QStringLiteral("neu (Sächsische Schweiz)"));
    s.schritt(QStringLiteral("analysiere Grade ..."));
    // The month filter uses the alias st because gradZeilen queries statistik under that name.
    const QString gm = monat ? QStringLiteral(" and st.monat=:M") : QString();
    // Months draw double-width bars since their counts are smaller; a year adds separate lead and
    // follow lists, where follow means v='F' exactly.
    gradZeilen(s, e, QStringLiteral("Wege nach Grad"), gm, p, monat ? 2 : 1);
    if (!monat) {
        gradZeilen(s, e, QStringLiteral("Vorstiege nach Grad"), QStringLiteral(" and st.v='T'"), p, 1);
        gradZeilen(s, e, QStringLiteral("Nachstiege nach Grad"), QStringLiteral(" and st.v='F'"), p, 1);
    }
    s.db(QStringLiteral("Nutzer ID"), nutzerId);
    s.db(QStringLiteral("Person ID"), personId);
}

} // namespace

// Divides before multiplying and formats with a German decimal comma and no thousands separator: 1
// of 3 gives "33,3", 2500 of 2000 gives "125,0".
QString prozent(qint64 anzahl, qint64 basis, bool zweiStellen)
{
    if (basis == 0) return {};
    QLocale de(QLocale::German, QLocale::Germany);
    de.setNumberOptions(QLocale::OmitGroupSeparator);
    return de.toString(100.0 / double(basis) * double(anzahl), 'f', zweiStellen ? 2 : 1);
}

// Dispatches on the node type; any type not listed returns empty lists with grafik false and
// regionId 0.
Eigenschaften fctEigenschaften(const EigenschaftsKnoten& k, int nutzerId, int personId, const std::function<void(const QString&)>& schritt)
{
    Eigenschaften e;
    Sammler s(e, schritt);
    switch (k.typ) {
    case 3: region(s, e, k, nutzerId, personId); break;
    case 4: gebiet(s, k, nutzerId, personId); break;
    case 6: gipfel(s, k, nutzerId, personId); break;
    case 7: weg(s, k, nutzerId, personId); break;
    case 40: kommentar(s, k); break;
    case 102:
    case 103: zeitraum(s, e, k, nutzerId, personId); break;
    default: break;
    }
    return e;
}

} // namespace wk::stats

#include "import/ImportSonderformate.h"
#include "db/Rueckgaengig.h"

#include "config/Dialoge.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"
#include "db/lookup/Suche.h"
#include "domain/grade/Grade.h"
#include "import/Sonderformat.h"
#include "import/fremd/Einstufungen.h"
#include "import/fremd/Logbuecher.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <array>
#include <memory>
#include <optional>

namespace wk::import {

using wk::db::Aenderungen;
using wk::db::Arbeitsschritt;
using wk::db::DbFehler;
using wk::db::FbAbfrage;
using wk::db::Satzart;
using wk::db::Sitzung;
using wk::db::Vorgang;
using wk::db::dm1;
using wk::db::grossLatin1;

namespace {

constexpr int RegionHeimat = 6;    // the home region, matched across its areas
constexpr int TagImport = 47;      // places and routes created by this import

QString inZeichen(const QString& s)
{
    return QStringLiteral("\u201E") + s + QStringLiteral("\u201C");
}

QVariant oderNull(const QString& s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// Names compared as a user types them: case, "ß"/"ss" and runs of blanks do not count.
QString namensSchluessel(const QString& s)
{
    return grossLatin1(s.simplified()).replace(QChar(0xDF), QStringLiteral("SS"));
}

// Character lengths of a table's text columns (0: no limit, e.g. a blob).
QHash<QString, int> spaltenLaengen(const QString& tabelle)
{
    QHash<QString, int> l;
    FbAbfrage q(dm1().verbindung());
    q.setSql(QStringLiteral("select trim(rf.rdb$field_name) as name, f.rdb$character_length as laenge "
                            "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                            "where rf.rdb$relation_name = :T"));
    q.param(QStringLiteral("T"), tabelle);
    for (q.oeffnen(); !q.eof(); q.weiter())
        l.insert(q.text(QStringLiteral("NAME")).trimmed().toUpper(), int(q.zahl(QStringLiteral("LAENGE"))));
    return l;
}

// "Turm (Nordgipfel)": the name and its second name, as the export writes them.
bool zweitnameTrennen(const QString& text, QString& name, QString& zweit)
{
    static const QRegularExpression muster(QStringLiteral("^(.*\\S)\\s*\\(([^()]+)\\)$"));
    const auto m = muster.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    name = m.captured(1).trimmed();
    zweit = m.captured(2).trimmed();
    return !name.isEmpty() && !zweit.isEmpty();
}

// " und " (any case) and "," both separate names.
QStringList namenListe(const QString& text)
{
    static const QRegularExpression und(QStringLiteral("\\s+und\\s+"), QRegularExpression::CaseInsensitiveOption);
    QStringList l;
    for (const QString& n : QString(text).replace(und, QStringLiteral(",")).split(u','))
        if (!n.trimmed().isEmpty())
            l << n.simplified();
    return l;
}

// The groups of a rope-team text: split at ",", each group's names at " und ".
QList<QStringList> namenGruppen(const QString& text)
{
    static const QRegularExpression und(QStringLiteral("\\s+und\\s+"), QRegularExpression::CaseInsensitiveOption);
    QList<QStringList> gruppen;
    for (const QString& g : text.split(u',')) {
        QStringList namen;
        for (const QString& n : g.split(und))
            if (!n.trimmed().isEmpty())
                namen << n.simplified();
        if (!namen.isEmpty())
            gruppen << namen;
    }
    return gruppen;
}

// One staged row.
struct Zeile {
    int r = 0;   // line of the file
    std::array<QString, SpaltenAnzahl> w;
    int gipfelId = 0;
    int quelle = 0;      // QUELLEN key of the site the row comes from
    QString fremdId;     // the site's key of the ascent
    const QString& operator[](int s) const { return w[size_t(s)]; }
};

// Thrown inside a row: the row ends, its changes are taken back.
struct ZeileFehler {
    QString text;
};

// The state of one "Importieren": prepared statements, what was found or
// made so far, and the numbers for the protocol.
class Lauf {
public:
    Lauf(TImportSonderformate::Ergebnis& e, std::function<void(const QString&)> protokoll, bool kurz, bool nachfragen,
         QSet<QString>& abgelehnt)
        : e_(e), protokoll_(std::move(protokoll)), kurz_(kurz), nachfragen_(nachfragen), abgelehnt_(abgelehnt)
    {
        auto& v = dm1().verbindung();
        auto neu = [&v](const QString& sql) {
            auto q = std::make_unique<FbAbfrage>(v);
            q->setSql(sql);
            return q;
        };
        qGipfelGebiet_ = neu(QStringLiteral("SELECT ID, GIPFEL AS NAME FROM GIPFEL WHERE GEBIET_ID=:ID ORDER BY ID"));
        qGipfelRegion_ = neu(QStringLiteral("SELECT G.ID, G.GIPFEL AS NAME FROM GIPFEL G JOIN GEBIETE A ON A.ID=G.GEBIET_ID "
                                            "WHERE A.REGION_ID=:ID ORDER BY G.ID"));
        qWege_ = neu(QStringLiteral("SELECT ID, WEG AS NAME FROM WEGE WHERE GIPFEL_ID=:ID ORDER BY ID"));
        qSicherung_ = neu(QStringLiteral("SAVEPOINT WK_IMPORT_ZEILE"));
        qFreigeben_ = neu(QStringLiteral("RELEASE SAVEPOINT WK_IMPORT_ZEILE ONLY"));
        qZurueck_ = neu(QStringLiteral("ROLLBACK TO SAVEPOINT WK_IMPORT_ZEILE"));
        qRegionNeu_ = neu(QStringLiteral("INSERT INTO REGIONEN (REGION, B) VALUES (:REGION, 'F') RETURNING ID"));
        qGebietNeu_ = neu(QStringLiteral("INSERT INTO GEBIETE (REGION_ID, GEBIET, SKALA, B, X) VALUES (:REGION_ID, :GEBIET, :SKALA, 'F', 'F') RETURNING ID"));
        qLandNeu_ = neu(QStringLiteral("INSERT INTO LAND (LAND, TYPISCH) VALUES (:LAND, 'F') RETURNING ID"));
        // The site's ascent of this person: another user may have imported the same file.
        qFremdSuchen_ = neu(QStringLiteral("SELECT B.ID FROM FKEY F JOIN BEGEHUNGEN B ON B.ID=F.ZIEL_ID "
                                           "WHERE F.ZIEL_TYP=8 AND F.QUELLE_ID=:Q AND F.FKEY=:K AND EXISTS "
                                           "(SELECT 1 FROM SEILSCHAFT S WHERE S.BEGEHUNG_ID=B.ID AND S.PERSON_ID=:P)"));
        qFremdNeu_ = neu(QStringLiteral("INSERT INTO FKEY (ZIEL_TYP, ZIEL_ID, QUELLE_ID, FKEY) VALUES (8, :ID, :Q, :K)"));
        qLand_ = neu(QStringLiteral("UPDATE REGIONEN SET LAND_ID=:LAND WHERE ID=:ID AND (LAND_ID IS NULL OR LAND_ID=0)"));
        // Keys from the tables' generators (the key triggers draw them).
        qGipfelNeu_ = neu(QStringLiteral(
            "INSERT INTO GIPFEL (GEBIET_ID, GIPFEL, NAME2, TYP, QG, GIP_GUID, B, X) "
            "VALUES (:GEBIET_ID, :GIPFEL, :NAME2, :TYP, :QG, :GUID, 'F', 'F') RETURNING ID"));
        qWegNeu_ = neu(QStringLiteral(
            "INSERT INTO WEGE (GIPFEL_ID, WEG, NAME2, TYP, GRDO, GRDX, GRDXOU, GRDXRP, GRDSP, QW, SI, WEG_GUID, B, X) "
            "VALUES (:GIPFEL_ID, :WEG, :NAME2, 0, :GRDO, :GRDX, :GRDXOU, :GRDXRP, :GRDSP, :QW, :SI, :GUID, 'F', 'F') RETURNING ID"));
        qTag_ = neu(QStringLiteral("INSERT INTO VTAG (ZIEL_TYP, ZIEL_ID, TAG_ID, NUTZER_ID, ZEITSTEMPEL) "
                                   "VALUES (:ZIEL_TYP, :ZIEL_ID, :TAG_ID, :NUTZER_ID, CURRENT_TIMESTAMP)"));
        // From the route, never from the person: a person has thousands of rows.
        const QString seine = QStringLiteral(" AND EXISTS (SELECT 1 FROM SEILSCHAFT S WHERE S.BEGEHUNG_ID=B.ID AND S.PERSON_ID=:P "
                                             "PLAN (S INDEX (FK_SEILSCHAFT_BEGEHUNG))) PLAN (B INDEX (FK_BEGEHUNGEN_WEG)) ORDER BY B.ID");
        qVorhandenDatum_ = neu(QStringLiteral("SELECT B.ID FROM BEGEHUNGEN B WHERE B.WEG_ID=:W AND B.DATUM=:D AND B.DU=:DU") + seine);
        qVorhandenOhne_ = neu(QStringLiteral("SELECT B.ID FROM BEGEHUNGEN B WHERE B.WEG_ID=:W AND B.DATUM IS NULL "
                                             "AND COALESCE(B.DU_TEXT, '')=:T") + seine);
        qBegehung_ = neu(QStringLiteral(
            "INSERT INTO BEGEHUNGEN (BEG_GUID, WEG_ID, DATUM, NOTIZ, X, DU, DU_TEXT, GEZ, WK_SEILSCHAFT, WK_VORSTEIGER, INNUTZER) "
            "VALUES (:BEG_GUID, :WEG_ID, :DATUM, :NOTIZ, 'F', :DU, :DU_TEXT, :GEZ, :WK_SEILSCHAFT, :WK_VORSTEIGER, :INNUTZER) RETURNING ID"));
        qSeilschaft_ = neu(QStringLiteral(
            "INSERT INTO SEILSCHAFT (BEGEHUNG_ID, PERSON_ID, ART, STIL, VERSUCH) VALUES (:BEGEHUNG_ID, :PID, :ART, :STIL, :VERSUCH)"));

        // Lookup lists, read once.
        for (const auto& z : dm1().fctSQLZeilen(QStringLiteral("select id, art, vorstieg from begart"))) {
            const int id = z.value(QStringLiteral("ID")).toInt();
            arten_.insert(namensSchluessel(z.value(QStringLiteral("ART")).toString()), id);
            if (z.value(QStringLiteral("VORSTIEG")).toString() == QLatin1String("T")) vorstiegsArten_.insert(id);
        }
        const std::pair<const char*, int> festeArten[] = {{"Vorstieg", 1}, {"solo", 2}, {"v.u.g.", 3}, {"Selbstsicherung", 4},
                                                          {"g.F.", 5}, {"Nachstieg", 10}, {"v.o.g.", 11}, {"v.o.g. / TR", 11}, {"TR", 12}};
        for (const auto& [t, id] : festeArten) arten_.insert(namensSchluessel(QString::fromUtf8(t)), id);
        for (const auto& z : dm1().fctSQLZeilen(QStringLiteral("select id, stil from begstil")))
            stile_.insert(namensSchluessel(z.value(QStringLiteral("STIL")).toString()), z.value(QStringLiteral("ID")).toInt());
        stile_.insert(QStringLiteral("AF"), 1);
        stile_.insert(QStringLiteral("AF (O.U.)"), 2);
        stile_.insert(QStringLiteral("RP"), 3);
        for (const auto& z : dm1().fctSQLZeilen(QStringLiteral("select id, skala, akz from skalen"))) {
            skalen_.insert(namensSchluessel(z.value(QStringLiteral("SKALA")).toString()), z.value(QStringLiteral("ID")).toInt());
            skalen_.insert(namensSchluessel(z.value(QStringLiteral("AKZ")).toString()), z.value(QStringLiteral("ID")).toInt());
        }
        for (const auto& z : dm1().fctSQLZeilen(QStringLiteral("select id, typ from gipfeltypen")))
            gipfeltypen_.insert(namensSchluessel(z.value(QStringLiteral("TYP")).toString()), z.value(QStringLiteral("ID")).toInt());
        laengenPersonen_ = spaltenLaengen(QStringLiteral("PERSONEN"));
        laengenBegehungen_ = spaltenLaengen(QStringLiteral("BEGEHUNGEN"));

        // The importing person, and the names by which a list names him.
        person_ = Sitzung::personId;
        nutzer_ = Sitzung::nutzerId;
        const auto ich = dm1().fctSQLZeilen(QStringLiteral("select vorname, name, spitzname from personen where id=:ID"),
                                            {{QStringLiteral("ID"), person_}});
        if (!ich.isEmpty()) {
            const QString v = ich.first().value(QStringLiteral("VORNAME")).toString().trimmed();
            const QString n = ich.first().value(QStringLiteral("NAME")).toString().trimmed();
            const QString s = ich.first().value(QStringLiteral("SPITZNAME")).toString().trimmed();
            for (const QString& t : {(v + QLatin1Char(' ') + n).trimmed(), s, wk::db::personNameText(v, n, s)})
                if (!t.isEmpty()) eigeneNamen_.insert(namensSchluessel(t));
        }
    }

    void zeileImportieren(const Zeile& z);
    bool laenderAnlegen = false;
    // A row that failed is taken back in the database; what the run
    // remembered from it goes too.
    void zeileAnfangen()
    {
        journal_.clear();
        mengenJournal_.clear();
        meldungen_.clear();
        vorher_ = e_;
        qSicherung_->ausfuehren();
    }
    void zeileAbschliessen()
    {
        qFreigeben_->ausfuehren();
        for (const wk::db::Aenderung& a : meldungen_) Aenderungen::instanz().melden(a);
    }
    void zeileVerwerfen()
    {
        qZurueck_->ausfuehren();
        qFreigeben_->ausfuehren();
        for (const auto& [h, k] : journal_) h->remove(k);
        for (const auto& [m, id] : mengenJournal_) m->remove(id);
        const int fehler = e_.fehler, hinweise = e_.hinweise;
        e_ = vorher_;
        e_.fehler = fehler;
        e_.hinweise = hinweise;
    }

private:
    // Notices of a row go out only when the row is kept.
    void melden(Satzart art, int id, Vorgang vorgang, int eltern = 0)
    {
        wk::db::Aenderung a;
        a.art = art;
        a.id = id;
        a.vorgang = vorgang;
        a.eltern = eltern;
        meldungen_.append(a);
    }
    void merken(QHash<QString, int>& h, const QString& k, int id)
    {
        if (!h.contains(k)) journal_.append({&h, k});
        h.insert(k, id);
    }
    void merken(QSet<int>& m, int id)
    {
        if (!m.contains(id)) mengenJournal_.append({&m, id});
        m.insert(id);
    }

    void hinweis(const Zeile& z, const QString& text)
    {
        ++e_.hinweise;
        protokoll_(QStringLiteral("[Hinweis][%1] ").arg(z.r) + text);
    }
    void voll(const QString& text)
    {
        if (!kurz_) protokoll_(text);
    }
    static void werfen(const QString& text) { throw ZeileFehler{text}; }

    int regionFinden(const Zeile& z);
    int gebietFinden(const Zeile& z, int regionId);
    void bestandLaden(const QString& bereich);
    void bekannt(const QString& bereich, const QString& name, int id);
    int imBestand(const QString& bereich, const QString& name);
    int gipfelSuchen(bool inRegion, int bereich, const QString& name);
    int gipfelAnlegen(const Zeile& z, int gebietId);
    int wegSuchen(int gipfelId, const QString& name);
    int wegAnlegen(const Zeile& z, int gipfelId);
    int vorhandeneBegehung(int wegId, const Datierung& d);
    void markieren(int zielTyp, int zielId, const Zeile& z);
    int personFinden(const Zeile& z, const QString& name);
    void seilschaft(const Zeile& z, int begehungId, int art, const QVariant& stil, bool versuch);

    TImportSonderformate::Ergebnis& e_;
    std::function<void(const QString&)> protokoll_;
    bool kurz_, nachfragen_;
    QSet<QString>& abgelehnt_;
    int person_ = 0, nutzer_ = 0;
    QSet<QString> eigeneNamen_;

    std::unique_ptr<FbAbfrage> qGipfelGebiet_, qGipfelRegion_, qWege_, qRegionNeu_, qGebietNeu_, qLand_, qGipfelNeu_, qWegNeu_,
        qTag_, qLandNeu_, qFremdSuchen_, qFremdNeu_, qVorhandenDatum_, qVorhandenOhne_, qBegehung_, qSeilschaft_;
    QHash<QString, int> arten_, stile_, gipfeltypen_, skalen_, laender_;
    QSet<int> vorstiegsArten_;
    QHash<QString, int> laengenPersonen_, laengenBegehungen_;

    // Found or made during this run (the run is one unit: nothing outlives it).
    QHash<QString, int> regionen_, gebiete_, personen_;
    QHash<QString, int> exakt_, normal_;   // summits and routes by scope and name
    QSet<QString> geladen_;
    QSet<int> landGesetzt_;
    QSet<int> neueBegehungen_, zugeordnet_;   // made in this run; existing ones matched to a row
    QList<std::pair<QHash<QString, int>*, QString>> journal_;
    QList<std::pair<QSet<int>*, int>> mengenJournal_;
    QList<wk::db::Aenderung> meldungen_;
    // Each row in a savepoint of its own, prepared once.
    std::unique_ptr<FbAbfrage> qSicherung_, qFreigeben_, qZurueck_;
    TImportSonderformate::Ergebnis vorher_;
};

int Lauf::regionFinden(const Zeile& z)
{
    const QString name = z[Region];
    if (name.isEmpty()) return RegionHeimat;
    const QString k = namensSchluessel(name);
    if (int id = regionen_.value(k)) return id;
    int id = wk::db::fctRegionID(name, wk::db::Unscharf, false);
    if (!id) {
        qRegionNeu_->param(QStringLiteral("REGION"), name);
        qRegionNeu_->ausfuehren();
        id = qRegionNeu_->ganz(QStringLiteral("ID"));
        if (id <= 0) werfen(QStringLiteral("Region nicht gespeichert (%1)").arg(name));
        ++e_.regionenNeu;
        melden(Satzart::Region, id, Vorgang::Angelegt);
        voll(QStringLiteral("%1 - Region %2 neu gespeichert").arg(id).arg(name));
    }
    merken(regionen_, k, id);

    if (!landGesetzt_.contains(id) && !z[Land].isEmpty()) {
        merken(landGesetzt_, id);
        int land = laender_.value(namensSchluessel(z[Land]));
        if (!land) land = wk::db::fctLandID(z[Land]);
        if (!land && laenderAnlegen) {
            qLandNeu_->param(QStringLiteral("LAND"), z[Land]);
            qLandNeu_->ausfuehren();
            land = qLandNeu_->ganz(QStringLiteral("ID"));
            if (land <= 0) werfen(QStringLiteral("Land nicht gespeichert (%1)").arg(z[Land]));
            ++e_.laenderNeu;
            voll(QStringLiteral("%1 - Land %2 neu gespeichert").arg(land).arg(z[Land]));
        }
        if (land) merken(laender_, namensSchluessel(z[Land]), land);
        if (land) {
            qLand_->param(QStringLiteral("LAND"), land);
            qLand_->param(QStringLiteral("ID"), id);
            if (qLand_->ausfuehren() > 0) melden(Satzart::Region, id, Vorgang::Geaendert);
        }
    }
    return id;
}

int Lauf::gebietFinden(const Zeile& z, int regionId)
{
    const QString name = z[Gebiet].isEmpty() ? QStringLiteral("unbekannt") : z[Gebiet];
    const QString k = QString::number(regionId) + u'|' + namensSchluessel(name);
    if (int id = gebiete_.value(k)) return id;
    int id = wk::db::fctGebietID(regionId, name, false, wk::db::Unscharf);
    if (!id) {
        qGebietNeu_->param(QStringLiteral("REGION_ID"), regionId);
        qGebietNeu_->param(QStringLiteral("GEBIET"), name);
        const int skala = skalen_.value(namensSchluessel(z[Skala]));
        qGebietNeu_->param(QStringLiteral("SKALA"), skala > 0 ? QVariant(skala) : QVariant());
        qGebietNeu_->ausfuehren();
        id = qGebietNeu_->ganz(QStringLiteral("ID"));
        if (id <= 0) werfen(QStringLiteral("Gebiet nicht gespeichert (%1)").arg(name));
        ++e_.gebieteNeu;
        melden(Satzart::Gebiet, id, Vorgang::Angelegt, regionId);
        voll(QStringLiteral("%1 - Gebiet %2 neu gespeichert").arg(id).arg(name));
    }
    merken(gebiete_, k, id);
    return id;
}

// The lookup the import always used, then the name with "ß" and "ss" alike,
// then the name without a second name in parentheses.
// The names of an area's (or the home region's) summits or of a summit's
// routes, read once: exactly as the lookups compare them (upper case), and
// as a user types them ("ß" and "ss" alike).
void Lauf::bestandLaden(const QString& bereich)
{
    if (geladen_.contains(bereich)) return;
    geladen_.insert(bereich);
    const QChar art = bereich.at(0);
    const int id = bereich.mid(1).toInt();
    FbAbfrage& q = art == u'R' ? *qGipfelRegion_ : art == u'G' ? *qGipfelGebiet_ : *qWege_;
    q.param(QStringLiteral("ID"), id);
    for (q.oeffnen(); !q.eof(); q.weiter()) bekannt(bereich, q.text(QStringLiteral("NAME")), q.ganz(QStringLiteral("ID")));
    q.schliessen();
}

void Lauf::bekannt(const QString& bereich, const QString& name, int id)
{
    const QString e = bereich + u'|' + grossLatin1(name.trimmed());
    const QString n = bereich + u'|' + namensSchluessel(name);
    if (!exakt_.contains(e)) merken(exakt_, e, id);
    if (!normal_.contains(n)) merken(normal_, n, id);
}

int Lauf::imBestand(const QString& bereich, const QString& name)
{
    bestandLaden(bereich);
    auto finden = [&](const QString& n) {
        if (int id = exakt_.value(bereich + u'|' + grossLatin1(n.trimmed()))) return id;
        return normal_.value(bereich + u'|' + namensSchluessel(n));
    };
    int id = finden(name);
    QString ohne, zweit;
    if (!id && zweitnameTrennen(name, ohne, zweit)) id = finden(ohne);
    return id;
}

// The exact name, the name with "ß" and "ss" alike, without a second name in
// parentheses; then the spelling table and the variants of the lookup.
int Lauf::gipfelSuchen(bool inRegion, int bereich, const QString& name)
{
    const QString b = (inRegion ? QStringLiteral("R") : QStringLiteral("G")) + QString::number(bereich);
    if (int id = imBestand(b, name)) return id;
    const int id = inRegion ? wk::db::fctGipfelIDInRegion(bereich, name, wk::db::Unscharf)
                            : wk::db::fctGipfelID(bereich, name, wk::db::Unscharf);
    if (id) bekannt(b, name, id);
    return id;
}

int Lauf::gipfelAnlegen(const Zeile& z, int gebietId)
{
    QString name = z[Gipfel], zweit;
    QString ohne;
    if (zweitnameTrennen(name, ohne, zweit)) name = ohne;
    else zweit.clear();

    QVariant typ = 1;
    if (!z[GTyp].isEmpty() && namensSchluessel(z[GTyp]) != QLatin1String("GIPFEL")) {
        if (const int t = gipfeltypen_.value(namensSchluessel(z[GTyp]))) {
            typ = t;
        } else {
            hinweis(z, QStringLiteral("Gipfeltyp %1 unbekannt, %2 als Gipfel gespeichert").arg(inZeichen(z[GTyp]), name));
        }
    }
    int id = 0;
    QString guid = guidLesen(z[GipfelGuid]);
    if (guid.isEmpty()) guid = wk::db::TDM1::fctNeueGUID();
    try {
        FbAbfrage& q = *qGipfelNeu_;
        q.param(QStringLiteral("GEBIET_ID"), gebietId);
        q.param(QStringLiteral("GIPFEL"), name);
        q.param(QStringLiteral("NAME2"), oderNull(zweit));
        q.param(QStringLiteral("TYP"), typ);
        q.param(QStringLiteral("QG"), z[QGipfel].isEmpty() ? QVariant() : QVariant(z[QGipfel].toInt()));
        q.param(QStringLiteral("GUID"), guid);
        q.ausfuehren();
        id = q.ganz(QStringLiteral("ID"));
    } catch (const DbFehler& f) {
        werfen(QStringLiteral("Gipfel nicht gespeichert (%1): %2").arg(z[Gipfel], f.text()));
    }
    ++e_.gipfelNeu;
    melden(Satzart::Gipfel, id, Vorgang::Angelegt, gebietId);
    voll(QStringLiteral("%1-%2 neu gespeichert").arg(id).arg(z[Gipfel]));
    markieren(6, id, z);
    return id;
}

int Lauf::wegSuchen(int gipfelId, const QString& name)
{
    return imBestand(QStringLiteral("W") + QString::number(gipfelId), name);
}

int Lauf::wegAnlegen(const Zeile& z, int gipfelId)
{
    QString name = z[Weg], zweit, ohne;
    if (zweitnameTrennen(name, ohne, zweit)) name = ohne;
    else zweit.clear();

    // The grade text: a Saxon (or Bohemian) one is read into every grade
    // field; what the parser cannot read is kept as the original grade.
    TGRD g;
    QString grdo = z[Grdo];
    const QString skala = z[Skala].trimmed().toLower();
    const bool saechsisch = skala.isEmpty() || skala == QStringLiteral("sächsisch") || skala == QStringLiteral("böhmisch");
    if (!z[Grad].isEmpty()) {
        if (saechsisch) {
            const GradLesung l = GradLesen(z[Grad]);
            g = l.grd;
            if (!l.vollstaendig()) {
                hinweis(z, QStringLiteral("Einstufung %1: %2; der Text bleibt als Original-Einstufung erhalten")
                               .arg(inZeichen(z[Grad]), l.hinweise.join(QStringLiteral(", "))));
                if (grdo.isEmpty()) grdo = z[Grad];
            }
        } else {
            // Another scale: the text stays as written, the grade number
            // comes from the comparison table (none for boulder grades).
            if (grdo.isEmpty()) grdo = z[Grad];
            g.GrdX = fremd::saechsischAus(z[Grad], fremd::skalaAusName(z[Skala]));
        }
    }
    if (!g.GrdSP && !z[Sprung].isEmpty()) {
        bool ok = false;
        const int sp = z[Sprung].toInt(&ok);
        if (ok && istSprung(sp)) g.GrdSP = sp;
        else if (!ok || sp != 0) hinweis(z, QStringLiteral("Sprung %1 nicht gelesen").arg(inZeichen(z[Sprung])));
    }
    auto grad = [](int n) { return n > 0 ? QVariant(n) : QVariant(); };

    int id = 0;
    QString guid = guidLesen(z[WegGuid]);
    if (guid.isEmpty()) guid = wk::db::TDM1::fctNeueGUID();
    try {
        FbAbfrage& q = *qWegNeu_;
        q.param(QStringLiteral("GIPFEL_ID"), gipfelId);
        q.param(QStringLiteral("WEG"), name);
        q.param(QStringLiteral("NAME2"), oderNull(zweit));
        q.param(QStringLiteral("GRDO"), oderNull(grdo.left(60)));
        q.param(QStringLiteral("GRDX"), grad(g.GrdX));
        q.param(QStringLiteral("GRDXOU"), grad(g.GrdXOU));
        q.param(QStringLiteral("GRDXRP"), grad(g.GrdXRP));
        q.param(QStringLiteral("GRDSP"), grad(g.GrdSP));
        q.param(QStringLiteral("QW"), z[QWeg].isEmpty() ? QVariant() : QVariant(z[QWeg].toInt()));
        q.param(QStringLiteral("SI"), z[Si].isEmpty() ? QVariant() : QVariant(z[Si].toInt()));
        q.param(QStringLiteral("GUID"), guid);
        q.ausfuehren();
        id = q.ganz(QStringLiteral("ID"));
    } catch (const DbFehler& f) {
        werfen(QStringLiteral("Weg nicht gespeichert (%1, %2): %3").arg(z[Gipfel], z[Weg], f.text()));
    }
    ++e_.wegeNeu;
    melden(Satzart::Weg, id, Vorgang::Angelegt, gipfelId);
    voll(QStringLiteral("%1 - %2 neu gespeichert").arg(id).arg(z[Weg]));
    markieren(7, id, z);
    return id;
}

void Lauf::markieren(int zielTyp, int zielId, const Zeile& z)
{
    try {
        qTag_->param(QStringLiteral("ZIEL_TYP"), zielTyp);
        qTag_->param(QStringLiteral("ZIEL_ID"), zielId);
        qTag_->param(QStringLiteral("TAG_ID"), TagImport);
        qTag_->param(QStringLiteral("NUTZER_ID"), nutzer_ > 0 ? QVariant(nutzer_) : QVariant());
        qTag_->ausfuehren();
        melden(Satzart::Markierung, zielId, Vorgang::Angelegt);
    } catch (const DbFehler&) {
        ++e_.fehler;
        protokoll_(QStringLiteral("[Fehler][%1]Markierung dazu konnte nicht gespeichert werden.").arg(z.r));
    }
}

// An ascent of the person on the route and date that the log held before this
// run and that no earlier row of the file stood for.
int Lauf::vorhandeneBegehung(int wegId, const Datierung& d)
{
    FbAbfrage& q = d.datum.isValid() ? *qVorhandenDatum_ : *qVorhandenOhne_;
    q.param(QStringLiteral("P"), person_);
    q.param(QStringLiteral("W"), wegId);
    if (d.datum.isValid()) {
        q.param(QStringLiteral("D"), d.datum);
        q.param(QStringLiteral("DU"), d.unsicher);
    } else {
        q.param(QStringLiteral("T"), d.duText);
    }
    int gefunden = 0;
    for (q.oeffnen(); !q.eof(); q.weiter()) {
        const int id = q.ganz(QStringLiteral("ID"));
        if (!neueBegehungen_.contains(id) && !zugeordnet_.contains(id)) {
            gefunden = id;
            break;
        }
    }
    q.schliessen();
    if (gefunden) merken(zugeordnet_, gefunden);
    return gefunden;
}

int Lauf::personFinden(const Zeile& z, const QString& roh)
{
    const QString name = roh.simplified();
    const QString k = namensSchluessel(name);
    if (personen_.contains(k)) return personen_.value(k);
    int id = wk::db::fctPersonIDNachText(name);
    if (!id && !abgelehnt_.contains(k)) {
        if (nachfragen_ && !wk::dialoge().frageJaNein(QStringLiteral("Möchtest du %1 als neue Person anlegen?").arg(name))) {
            abgelehnt_.insert(k);
        } else {
            const int blank = name.lastIndexOf(u' ');
            const QString vorname = blank > 0 ? name.left(blank) : QString();
            const QString nachname = blank > 0 ? name.mid(blank + 1) : QString();
            const QString spitz = blank > 0 ? QString() : name;
            const int max = laengenPersonen_.value(QStringLiteral("VORNAME"), 80);
            if (vorname.size() > max || nachname.size() > laengenPersonen_.value(QStringLiteral("NAME"), 80)
                || spitz.size() > laengenPersonen_.value(QStringLiteral("SPITZNAME"), 80)) {
                ++e_.fehler;
                protokoll_(QStringLiteral("[Fehler][%1] Name %2 ist zu lang für die Datenbank (höchstens %3 Zeichen je Namensteil)")
                               .arg(z.r).arg(inZeichen(name)).arg(max));
                merken(personen_, k, 0);
                return 0;
            }
            id = wk::db::fctPersonAnlegen(vorname, nachname, spitz);
            if (id > 0) {
                ++e_.personenNeu;
                melden(Satzart::Person, id, Vorgang::Angelegt);
                voll(QStringLiteral("%1 - Person %2 neu gespeichert").arg(id).arg(name));
            }
        }
    }
    merken(personen_, k, id);
    return id;
}

// The own row and the partners. Two forms: the export's, which names the
// person himself ("Leader und Leader, Second, Second"), and the hand-written
// list of partners, where only the own kind "Nachstieg" makes the first
// name the leader. Names in VORSTEIGER lead in both.
void Lauf::seilschaft(const Zeile& z, int begehungId, int art, const QVariant& stil, bool versuch)
{
    struct Mitglied {
        QString name;   // empty: the person himself
        int art;
    };
    QList<Mitglied> liste;
    auto istIch = [this](const QString& n) { return eigeneNamen_.contains(namensSchluessel(n)); };
    const bool ichVorstieg = vorstiegsArten_.contains(art);

    for (const QString& n : namenListe(z[Vorsteiger]))
        if (!istIch(n)) liste << Mitglied{n, 1};

    const QList<QStringList> gruppen = namenGruppen(z[Teilnehmer]);
    bool exportForm = false;
    for (const QStringList& g : gruppen)
        for (const QString& n : g)
            exportForm = exportForm || istIch(n);

    bool ichDrin = false;
    if (exportForm) {
        const QStringList& g0 = gruppen.first();
        bool ichInG0 = false;
        for (const QString& n : g0) ichInG0 = ichInG0 || istIch(n);
        const bool g0Fuehrt = ichInG0 ? ichVorstieg : (g0.size() >= 2 || !ichVorstieg);
        for (int gi = 0; gi < gruppen.size(); ++gi)
            for (const QString& n : gruppen[gi]) {
                if (istIch(n)) {
                    if (!ichDrin) liste << Mitglied{QString(), art};
                    ichDrin = true;
                } else {
                    liste << Mitglied{n, gi == 0 && g0Fuehrt ? 1 : 10};
                }
            }
    } else {
        QStringList namen;
        for (const QStringList& g : gruppen) namen += g;
        if (z[Vorsteiger].isEmpty() && art == 10 && !namen.isEmpty()) liste << Mitglied{namen.takeFirst(), 1};
        liste << Mitglied{QString(), art};
        ichDrin = true;
        for (const QString& n : namen) liste << Mitglied{n, 10};
    }
    if (!ichDrin) liste.prepend(Mitglied{QString(), art});

    QSet<int> drin;
    for (const Mitglied& m : liste) {
        int pid = person_;
        if (!m.name.isEmpty()) {
            pid = personFinden(z, m.name);
            if (pid <= 0 || pid == person_) {
                ++e_.fehler;
                protokoll_(QStringLiteral("[Fehler][%1] Eintrag \"%2\" konnte nicht zugeordnet werden").arg(z.r).arg(m.name));
                continue;
            }
            if (drin.contains(pid)) continue;
        }
        FbAbfrage& q = *qSeilschaft_;
        q.param(QStringLiteral("BEGEHUNG_ID"), begehungId);
        q.param(QStringLiteral("PID"), pid);
        q.param(QStringLiteral("ART"), m.art);
        q.param(QStringLiteral("STIL"), m.name.isEmpty() ? stil : QVariant());
        q.param(QStringLiteral("VERSUCH"), m.name.isEmpty() && versuch);
        try {
            q.ausfuehren();
        } catch (const DbFehler& f) {
            if (m.name.isEmpty())
                werfen(QStringLiteral("Seilschaftseintrag nicht gespeichert (%1, %2, %3): %4").arg(z[Datum], z[Gipfel], z[Weg], f.text()));
            ++e_.fehler;
            protokoll_(QStringLiteral("[Fehler][%1] Eintrag \"%2\" konnte nicht zugeordnet werden").arg(z.r).arg(m.name));
            continue;
        }
        drin.insert(pid);
        if (!m.name.isEmpty() && m.art == 1) voll(QStringLiteral("Vorstieg gespeichert für %1.").arg(m.name));
    }
    melden(Satzart::Seilschaft, 0, Vorgang::Angelegt, begehungId);
}

void Lauf::zeileImportieren(const Zeile& z)
{
    // What can be checked before anything is written.
    if (z[Gipfel].isEmpty() && guidLesen(z[GipfelGuid]).isEmpty() && z.gipfelId < 1) werfen(QStringLiteral("Kein Gipfel angegeben"));
    if (z[Weg].isEmpty() && guidLesen(z[WegGuid]).isEmpty()) werfen(QStringLiteral("Kein Weg angegeben"));
    const ArtText at = artLesen(z[Art]);
    int art = 0;
    if (!at.art.isEmpty()) {
        if (!arten_.contains(namensSchluessel(at.art))) werfen(QStringLiteral("Begehungsart %1 unbekannt").arg(inZeichen(z[Art])));
        art = arten_.value(namensSchluessel(at.art));
    }
    QVariant stil;
    if (!z[Stil].isEmpty()) {
        if (!stile_.contains(namensSchluessel(z[Stil]))) werfen(QStringLiteral("Begehungsstil %1 unbekannt").arg(inZeichen(z[Stil])));
        stil = stile_.value(namensSchluessel(z[Stil]));
    }
    const Datierung d = datierungLesen(z[Datum]);
    if (d.duText.size() > laengenBegehungen_.value(QStringLiteral("DU_TEXT"), 60))
        werfen(QStringLiteral("Datum %1 ist weder ein Datum noch passt es als Text (höchstens %2 Zeichen)")
                   .arg(inZeichen(z[Datum]))
                   .arg(laengenBegehungen_.value(QStringLiteral("DU_TEXT"), 60)));

    // Region, country, summit, route.
    const int regionId = regionFinden(z);
    int gipfelId = 0;
    if (const QString g = guidLesen(z[GipfelGuid]); !g.isEmpty()) gipfelId = wk::db::fctGipfelIDNachGUID(g);
    int wegId = 0;
    if (const QString g = guidLesen(z[WegGuid]); !g.isEmpty()) {
        wegId = wk::db::fctWegIDNachGUID(g);
        if (wegId && !gipfelId) gipfelId = wk::db::fctGipfelIDZuWeg(wegId);
    }
    if (!gipfelId && regionId == RegionHeimat)
        gipfelId = z.gipfelId >= 1 ? z.gipfelId : gipfelSuchen(true, regionId, z[Gipfel]);
    if (!gipfelId) {
        const int gebietId = gebietFinden(z, regionId);
        gipfelId = gipfelSuchen(false, gebietId, z[Gipfel]);
        if (!gipfelId) {
            if (z[Gipfel].isEmpty()) werfen(QStringLiteral("Gipfel zur GUID %1 nicht gefunden").arg(z[GipfelGuid]));
            gipfelId = gipfelAnlegen(z, gebietId);
            bekannt(QStringLiteral("G") + QString::number(gebietId), z[Gipfel], gipfelId);
            if (geladen_.contains(QStringLiteral("R") + QString::number(regionId)))
                bekannt(QStringLiteral("R") + QString::number(regionId), z[Gipfel], gipfelId);
            geladen_.insert(QStringLiteral("W") + QString::number(gipfelId));
        }
    }
    if (!wegId) wegId = wegSuchen(gipfelId, z[Weg]);
    if (!wegId) {
        if (z[Weg].isEmpty()) werfen(QStringLiteral("Weg zur GUID %1 nicht gefunden").arg(z[WegGuid]));
        wegId = wegAnlegen(z, gipfelId);
        bekannt(QStringLiteral("W") + QString::number(gipfelId), z[Weg], wegId);
    }

    // The same ascent imported before: nothing to do. An ascent with the
    // site's key is that ascent; without one, route, date and person tell.
    bool vorhanden = false;
    if (!z.fremdId.isEmpty()) {
        qFremdSuchen_->param(QStringLiteral("Q"), z.quelle);
        qFremdSuchen_->param(QStringLiteral("K"), z.fremdId);
        qFremdSuchen_->param(QStringLiteral("P"), person_);
        qFremdSuchen_->oeffnen();
        vorhanden = !qFremdSuchen_->eof();
        qFremdSuchen_->schliessen();
    } else {
        vorhanden = vorhandeneBegehung(wegId, d) != 0;
    }
    if (vorhanden) {
        ++e_.vorhanden;
        if (!kurz_)
            protokoll_(QStringLiteral("[Hinweis][%1] Begehung schon vorhanden (%2, %3, %4)").arg(z.r).arg(z[Datum], z[Gipfel], z[Weg]));
        return;
    }

    // The ascent.
    QVariant gez;
    QString notiz = z[Notiz];
    if (!z[GezBeg].isEmpty() && !z[GezBeg].contains(u'?')) {
        bool ok = false;
        const int n = QString(z[GezBeg]).remove(u'.').trimmed().toInt(&ok);
        if (ok) gez = n;
        else notiz += QStringLiteral(" GEZ:") + z[GezBeg];
    }
    int id = 0;
    try {
        FbAbfrage& q = *qBegehung_;
        q.param(QStringLiteral("BEG_GUID"), wk::db::TDM1::fctNeueGUID());
        q.param(QStringLiteral("WEG_ID"), wegId);
        q.param(QStringLiteral("DATUM"), d.datum.isValid() ? QVariant(d.datum) : QVariant());
        q.param(QStringLiteral("NOTIZ"), oderNull(notiz.trimmed()));
        q.param(QStringLiteral("DU"), d.unsicher);
        q.param(QStringLiteral("DU_TEXT"), oderNull(d.duText));
        q.param(QStringLiteral("GEZ"), gez);
        q.param(QStringLiteral("WK_SEILSCHAFT"), oderNull(z[Teilnehmer]));
        q.param(QStringLiteral("WK_VORSTEIGER"), oderNull(z[Vorsteiger]));
        q.param(QStringLiteral("INNUTZER"), nutzer_ > 0 ? QVariant(nutzer_) : QVariant());
        q.ausfuehren();
        id = q.ganz(QStringLiteral("ID"));
    } catch (const DbFehler& f) {
        werfen(QStringLiteral("Begehung nicht gespeichert (%1, %2, %3): %4").arg(z[Datum], z[Gipfel], z[Weg], f.text()));
    }
    merken(neueBegehungen_, id);
    if (!z.fremdId.isEmpty()) {
        qFremdNeu_->param(QStringLiteral("ID"), id);
        qFremdNeu_->param(QStringLiteral("Q"), z.quelle);
        qFremdNeu_->param(QStringLiteral("K"), z.fremdId);
        qFremdNeu_->ausfuehren();
    }
    melden(Satzart::Begehung, id, Vorgang::Angelegt, wegId);
    seilschaft(z, id, art, stil, at.versuch);
    ++e_.begehungen;
}

Zeile zeileLesen(const FbAbfrage& q)
{
    Zeile z;
    z.r = q.ganz(QStringLiteral("ID"));
    for (int s = 0; s < SpaltenAnzahl; ++s) z.w[size_t(s)] = q.text(spaltenName(s)).trimmed();
    if (q.hatFeld(QStringLiteral("GIPFEL_ID"))) z.gipfelId = q.ganz(QStringLiteral("GIPFEL_ID"));
    if (q.hatFeld(QStringLiteral("QUELLE_ID"))) z.quelle = q.ganz(QStringLiteral("QUELLE_ID"));
    if (q.hatFeld(QStringLiteral("FKEY"))) z.fremdId = q.text(QStringLiteral("FKEY")).trimmed();
    return z;
}

// A first record whose fields are mostly column titles and holds no date.
bool istKopfzeile(const QStringList& felder)
{
    int titel = 0, werte = 0;
    for (const QString& f : felder) {
        if (f.isEmpty()) continue;
        ++werte;
        if (spalteZuTitel(f) >= 0) ++titel;
        const Datierung d = datierungLesen(f);
        if (d.datum.isValid()) return false;
    }
    return titel >= 2 && titel * 2 >= werte;
}

} // namespace

TImportSonderformate::TImportSonderformate(ImportAnzeige anzeige) : a_(std::move(anzeige)) {}

void TImportSonderformate::protokoll(const QString& zeile) const
{
    if (a_.protokoll) a_.protokoll(zeile);
}

TImportSonderformate::Laden TImportSonderformate::laden(const QString& datei)
{
    Laden e;
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly)) {
        wk::dialoge().fehler(QStringLiteral("Datei konnte nicht geöffnet werden."));
        return e;
    }
    e.geoeffnet = true;
    // Another program's file is named once, not refused line by line.
    const QString fremd = fremdeDatei(f);
    std::optional<CsvLeser> leser;
    if (fremd.isEmpty()) leser.emplace(f);
    e.zeilen = leser ? leser->nichtLeereZeilen() : 0;
    if (a_.anzahl) a_.anzahl(QStringLiteral("%1 Zeilen zu verarbeiten").arg(e.zeilen));
    if (a_.maximum) a_.maximum(e.zeilen);
    protokoll(QStringLiteral("Übertragung aus Datei"));
    protokoll(QStringLiteral("(") + QFileInfo(datei).fileName() + QLatin1Char(')'));
    if (leser) {
        protokoll(QStringLiteral("Zeichensatz: ") + kodierungName(leser->kodierung()));
    } else {
        ++e.fehler;
        protokoll(QStringLiteral("[Fehler] Die Datei ist ") + fremd + QLatin1Char('.'));
        protokoll(QStringLiteral("[Hinweis] ") + erwartetesFormat());
        // Another site's logbook has an import of its own.
        const fremd::Logbuchformat logbuch = fremd::logbuchLesen(datei).format;
        if (logbuch != fremd::Logbuchformat::Unbekannt)
            protokoll(QStringLiteral("[Hinweis] Die Datei ist ein Logbuch von %1: \u201EDatei\u201C > \u201EImport\u201C > "
                                     "\u201ELogbuch anderer Seiten ...\u201C liest es.")
                          .arg(fremd::formatName(logbuch)));
    }

    auto fehler = [&](int zeile, const QString& text) {
        ++e.fehler;
        protokoll(QStringLiteral("[Fehler][%1] ").arg(zeile) + text);
    };

    auto& dm = dm1();
    try {
        wk::db::OhneRueckgaengig ohne(QStringLiteral("Import"));
        Arbeitsschritt schritt(dm);
        dm.verbindung().ausfuehren(QStringLiteral("DELETE FROM IMPORT_SONDERFORMATE"));
        const QHash<QString, int> laengen = spaltenLaengen(QStringLiteral("IMPORT_SONDERFORMATE"));

        QStringList namen{QStringLiteral("ID")}, marken{QStringLiteral(":ID")};
        for (int s = 0; s < SpaltenAnzahl; ++s) {
            namen << spaltenName(s);
            marken << QLatin1Char(':') + spaltenName(s);
        }
        FbAbfrage ins(dm.verbindung());
        ins.setSql(QStringLiteral("INSERT INTO IMPORT_SONDERFORMATE (%1) VALUES (%2)").arg(namen.join(u','), marken.join(u',')));

        // Field position -> column; a title row may change it.
        QVector<int> zuordnung(DateiFelder);
        for (int i = 0; i < DateiFelder; ++i) zuordnung[i] = i;
        bool erster = true;
        bool uebertragungsFehler = false;
        int position = 0;

        CsvLeser::Datensatz d;
        while (leser && leser->naechster(d)) {
            for (const QString& z : d.text.split(u'\n'))
                if (!z.trimmed().isEmpty()) ++position;
            if (a_.position) a_.position(position);
            if (d.leer) continue;
            if (!d.fehler.isEmpty()) {
                fehler(d.zeile, d.fehler + QStringLiteral(", Zeile nicht auswertbar: ") + d.text.trimmed());
                continue;
            }
            if (!d.hinweis.isEmpty())
                protokoll(QStringLiteral("[Hinweis][%1] ").arg(d.zeile) + d.hinweis + QStringLiteral(": ") + d.text.trimmed());
            if (erster) {
                erster = false;
                if (istKopfzeile(d.felder)) {
                    QVector<int> neu(d.felder.size(), -1);
                    QSet<int> belegt;
                    for (int i = 0; i < d.felder.size(); ++i)
                        if (const int s = spalteZuTitel(d.felder[i]); s >= 0 && !belegt.contains(s)) {
                            neu[i] = s;
                            belegt.insert(s);
                        }
                    QStringList ohne;
                    for (int i = 0; i < d.felder.size(); ++i) {
                        if (neu[i] >= 0) continue;
                        if (i < DateiFelder && !belegt.contains(i)) {
                            neu[i] = i;
                            belegt.insert(i);
                        } else if (!d.felder[i].isEmpty()) {
                            ohne << inZeichen(d.felder[i]);
                        }
                    }
                    zuordnung = neu;
                    protokoll(QStringLiteral("[Hinweis][%1] Kopfzeile erkannt und übersprungen").arg(d.zeile));
                    if (!ohne.isEmpty())
                        protokoll(QStringLiteral("[Hinweis][%1] Spalten nicht übernommen: ").arg(d.zeile) + ohne.join(QStringLiteral(", ")));
                    continue;
                }
            }

            std::array<QString, SpaltenAnzahl> w;
            bool etwas = false;
            for (int i = 0; i < d.felder.size() && i < zuordnung.size(); ++i) {
                int s = zuordnung[i];
                if (s < 0 || d.felder[i].isEmpty()) continue;
                if (s == QGipfel && !guidLesen(d.felder[i]).isEmpty()) s = GipfelGuid;
                else if (s == QWeg && !guidLesen(d.felder[i]).isEmpty()) s = WegGuid;
                w[size_t(s)] = d.felder[i];
                etwas = true;
            }
            if (!etwas) {
                fehler(d.zeile, QStringLiteral("Zeile nicht auswertbar: ") + d.text.trimmed());
                continue;
            }

            // Values the database cannot hold are refused, never changed.
            QString grund;
            QVector<QVariant> werte(SpaltenAnzahl);
            for (int s = 0; s < SpaltenAnzahl && grund.isEmpty(); ++s) {
                const QString& v = w[size_t(s)];
                if (v.isEmpty()) continue;
                if (const QString fremd = nichtLatin1(v); !fremd.isEmpty()) {
                    grund = QStringLiteral("%1 enthält Zeichen, die die Datenbank nicht speichern kann: %2")
                                .arg(spaltenTitel(s), fremd);
                    break;
                }
                if (s == QGipfel || s == QWeg || s == Si) {
                    const auto q = s == Si ? std::optional<int>() : qualitaetLesen(v);
                    bool ok = false;
                    const int n = q ? *q : v.toInt(&ok);
                    if (q || ok) {
                        werte[s] = n;
                    } else {
                        protokoll(QStringLiteral("[Hinweis][%1] %2 %3 nicht gelesen, bleibt leer").arg(d.zeile).arg(spaltenTitel(s), inZeichen(v)));
                    }
                    continue;
                }
                const int max = laengen.value(spaltenName(s), 0);
                if (max > 0 && v.size() > max) {
                    grund = QStringLiteral("%1 ist länger als die Datenbank speichern kann (%2 statt höchstens %3 Zeichen)")
                                .arg(spaltenTitel(s))
                                .arg(v.size())
                                .arg(max);
                    break;
                }
                werte[s] = v;
            }
            if (!grund.isEmpty()) {
                fehler(d.zeile, grund + QStringLiteral(", Zeile nicht übertragen"));
                continue;
            }

            try {
                ins.param(QStringLiteral("ID"), d.zeile);
                for (int s = 0; s < SpaltenAnzahl; ++s) ins.param(spaltenName(s), werte[s]);
                ins.ausfuehren();
            } catch (const DbFehler& f) {
                if (!uebertragungsFehler) protokoll(QStringLiteral("[Hinweis] Fehler bei der Übertragung"));
                uebertragungsFehler = true;
                ++e.fehler;
                protokoll(QStringLiteral("%1: %2 (%3)").arg(d.zeile).arg(d.text.trimmed(), f.text()));
            }
        }
        schritt.abschliessen();
        e.uebertragen = int(dm.fctSQLZahl(QStringLiteral("select count(*) from IMPORT_SONDERFORMATE")));
    } catch (const DbFehler& f) {
        ++e.fehler;
        protokoll(QStringLiteral("[Fehler] Die Datei konnte nicht übertragen werden: ") + f.text());
        e.uebertragen = 0;
    }

    protokoll(QStringLiteral("%1 Datensätze übertragen").arg(e.uebertragen));
    protokoll(QStringLiteral("[Hinweis] %1 Fehler aufgetreten").arg(e.fehler));
    protokoll(QString());
    if (e.uebertragen > 0) {
        protokoll(QStringLiteral("Daten wurden übertragen,"));
        protokoll(QStringLiteral("der Import kann jetzt gestartet werden."));
        protokoll(QString());
    }
    return e;
}

TImportSonderformate::Ergebnis TImportSonderformate::importieren()
{
    Ergebnis e;
    abgelehnt_.clear();
    if (Sitzung::personId <= 0) {
        wk::dialoge().fehler(QStringLiteral("Kein Nutzer angemeldet: die Begehungen brauchen eine Person, der sie gehören."));
        e.fehlgeschlagen = true;
        return e;
    }
    auto& dm = dm1();
    try {
        wk::db::OhneRueckgaengig ohne(QStringLiteral("Import"));
        dm.commitRetaining();
        Arbeitsschritt stapel(dm, Arbeitsschritt::Art::Stapel);
        auto& v = dm.verbindung();

        auto ersetzen = [&](const QString& titel, const QString& sql) {
            protokoll(titel);
            FbAbfrage q(v);
            q.setSql(sql);
            protokoll(QStringLiteral("%1 Ersetzungen").arg(q.ausfuehren()));
        };
        ersetzen(QStringLiteral("Gipfelnamen prüfen (Wörterbuchabgleich)..."),
                 QStringLiteral("update import_sonderformate i set i.gipfel=(select first 1 neu from spell_gipfelnamen "
                                "where spell_gipfelnamen.alt=i.gipfel) where i.gipfel in (select alt from spell_gipfelnamen)"));
        ersetzen(QStringLiteral("Wegenamen prüfen (Wörterbuchabgleich)..."),
                 QStringLiteral("update import_sonderformate i set i.weg=(select first 1 neu from spell_wegnamen "
                                "where spell_wegnamen.alt=i.weg) where i.weg in (select alt from spell_wegnamen)"));
        protokoll(QStringLiteral("Begehungsstil anpassen..."));
        v.ausfuehren(QStringLiteral("update import_sonderformate set stil='af (o.U.)' where stil='o.U.' "));

        // Ascent numbers and summit counts are kept once at the end rather
        // than shifted row by row (which grows with the log, for each row).
        struct Sammeln {
            wk::db::FbVerbindung& v;
            explicit Sammeln(wk::db::FbVerbindung& v) : v(v) { setzen(true); }
            ~Sammeln()
            {
                try {
                    setzen(false);
                } catch (const DbFehler&) {
                }
            }
            void setzen(bool an)
            {
                v.ausfuehren(QStringLiteral("EXECUTE BLOCK AS BEGIN RDB$SET_CONTEXT('USER_TRANSACTION', 'WK_SAMMELN', %1); END")
                                 .arg(an ? QStringLiteral("'1'") : QStringLiteral("NULL")));
            }
        } sammeln(v);

        protokoll(QStringLiteral("(Das Erstellen der Importabfrage kann etwas dauern.)"));
        protokoll(QStringLiteral("Abfrage wird generiert... bitte warten ..."));
        Lauf lauf(e, [this](const QString& t) { protokoll(t); }, kurzesProtokoll, nachfragen && !probelauf, abgelehnt_);
        lauf.laenderAnlegen = laenderAnlegen;
        const int n = int(dm.fctSQLZahl(QStringLiteral("select count(*) from import_sonderformate")));
        if (a_.anzahl) a_.anzahl(QStringLiteral("%1 Datensätze").arg(n));
        if (a_.maximum) a_.maximum(n);
        protokoll(QStringLiteral("Datenimport gestartet ..."));
        const QDateTime start = QDateTime::currentDateTime();
        QElapsedTimer uhr;
        uhr.start();

        FbAbfrage zeilen(v);
        zeilen.setSql(QStringLiteral("select * from import_sonderformate order by id"));
        int pos = 0;
        for (zeilen.oeffnen(); !zeilen.eof(); zeilen.weiter()) {
            const Zeile z = zeileLesen(zeilen);
            ++pos;
            ++e.zeilen;
            lauf.zeileAnfangen();
            try {
                lauf.zeileImportieren(z);
                lauf.zeileAbschliessen();
            } catch (const ZeileFehler& f) {
                lauf.zeileVerwerfen();
                ++e.fehler;
                protokoll(QStringLiteral("[Fehler][%1] %2, Zeile nicht importiert").arg(z.r).arg(f.text));
            } catch (const DbFehler& f) {
                lauf.zeileVerwerfen();
                ++e.fehler;
                protokoll(QStringLiteral("[Fehler][%1] Zeile nicht importiert: %2").arg(z.r).arg(f.text()));
            }
            if (a_.abbruch && a_.abbruch()) {
                protokoll(QStringLiteral("[Abbruch][%1] Beendigung des Prozesses durch den Nutzer").arg(z.r));
                if (a_.zeit) a_.zeit(QStringLiteral("Prozess abgebrochen"));
                e.abgebrochen = true;
                break;
            }
            if (a_.position) a_.position(pos);
            if (a_.zeile) a_.zeile(QString::number(z.r));
            if (pos % 10 == 0 && a_.zeit) {
                const qint64 gesamt = uhr.elapsed() * n / pos;
                const QDateTime ende = start.addMSecs(gesamt);
                a_.zeit(QStringLiteral("geschätzte Prozesslaufzeit %1 Minuten bis %2 Uhr")
                            .arg(gesamt / 60000)
                            .arg(ende.toString(QStringLiteral("hh:mm"))));
            }
        }
        zeilen.schliessen();
        if (e.abgebrochen) {
            stapel.zuruecknehmen();
            protokoll(QStringLiteral("Alle Änderungen dieses Imports wurden zurückgenommen."));
        } else if (probelauf) {
            stapel.zuruecknehmen();
        } else {
            protokoll(QStringLiteral("Begehungsnummern und Gipfelzählung werden aktualisiert..."));
            sammeln.setzen(false);
            v.ausfuehren(QStringLiteral("EXECUTE PROCEDURE SAMMELN_BEENDEN"));
            stapel.abschliessen();
        }
    } catch (const DbFehler& f) {
        e.fehlgeschlagen = true;
        protokoll(QStringLiteral("[Fehler] Der Import ist gescheitert, alle seine Änderungen wurden zurückgenommen: ") + f.text());
    } catch (const std::exception& f) {
        e.fehlgeschlagen = true;
        protokoll(QStringLiteral("[Fehler] Der Import ist gescheitert, alle seine Änderungen wurden zurückgenommen: ")
                  + QString::fromLocal8Bit(f.what()));
    }
    if (!e.abgebrochen && !e.fehlgeschlagen && !probelauf)
        protokoll(QStringLiteral("%1 Begehungen importiert, %2 schon vorhanden, %3 Fehler")
                      .arg(e.begehungen)
                      .arg(e.vorhanden)
                      .arg(e.fehler));
    protokoll(QStringLiteral("--"));
    protokoll(QStringLiteral("Prozess abgeschlossen"));
    if (a_.position) a_.position(0);
    return e;
}

} // namespace wk::import

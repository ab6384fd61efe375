/*
 * Reads and writes a route's property lists, texts, multi-pitch row, guidebook flags and first
 * ascent, deletes routes, serves the lookup lists and keeps the route-name autocorrection. Each
 * property kind is a master table M and a link table L that ties master IDs to WEG_ID, described
 * by eigenschaftDef. eigenschaftListe builds a check list with the starting state.
 * eigenschaftenSpeichern writes back only the entries whose tick changed. fctEigenschaftText joins
 * the linked texts for display. Most reads go through dm1(), and several of them swallow
 * exceptions and return an empty or partial result.
 */
#include "domain/wege/Wege.h"

#include "config/Dialoge.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"
#include "db/lookup/Suche.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace wk::wege {

using db::dm1;

namespace {
// Binds the route key to the :W placeholder that most queries here share.
db::Parameter wegParam(int wegId) { return {{QStringLiteral("W"), wegId}}; }

// Order and left-out entries of each kind's list.
struct Abfrageteile {
    QString ordnung;
    bool ohneLeere;
};
// The ordering is pasted into both the check-list and the text query, so a kind's entries show in
// the same order in both.
Abfrageteile teile(Eigenschaft e)
{
    switch (e) {
    case Eigenschaft::Charakter: return {QStringLiteral("M.POSNR, M.CGRUPPE, M.CHARAKTER"), true};
    case Eigenschaft::Anforderung: return {QStringLiteral("M.ID"), true};
    case Eigenschaft::Sicherung: return {QStringLiteral("M.ID"), true};
    case Eigenschaft::Neigung: return {QStringLiteral("M.ID"), false};
    case Eigenschaft::Lage: return {QStringLiteral("M.LAGE"), false};
    case Eigenschaft::Info: return {QStringLiteral("M.ID"), false};
    case Eigenschaft::Eignung: return {QStringLiteral("M.ID"), false};
    }
    return {QStringLiteral("M.ID"), false};
}

// True only when the route's summit lies in an area of the region named db::RegionSSZName; any
// database error counts as false.
bool inHeimatregion(int wegId)
{
    try {
        return dm1().fctSQLErsterWert(QStringLiteral("select r.region from wege w inner join gipfel g on g.id=w.gipfel_id "
                                                     "inner join gebiete ge on ge.id=g.gebiet_id "
                                                     "inner join regionen r on r.id=ge.region_id where w.id=:W"),
                                      wegParam(wegId))
                   .toString() == db::RegionSSZName;
    } catch (...) {
        return false;
    }
}

// Builds the WHERE tail of the check-list query. Kinds marked ohneLeere leave out entries whose
// text is blank or a single dash. For protection in the home region, only entries flagged INSS='T'
// remain. With no conditions it returns an empty string, so the query has no WHERE at all.
QString bedingung(Eigenschaft e, int wegId)
{
    const auto& d = eigenschaftDef(e);
    QStringList b;
    if (teile(e).ohneLeere) {
        b << QStringLiteral("NOT M.%1=''").arg(d.textSpalte) << QStringLiteral("NOT M.%1='-'").arg(d.textSpalte);
    }
    if (e == Eigenschaft::Sicherung && inHeimatregion(wegId)) b << QStringLiteral("M.INSS='T'");
    return b.isEmpty() ? QString() : QStringLiteral(" WHERE ") + b.join(QStringLiteral(" AND "));
}
} // namespace

const EigenschaftDef& eigenschaftDef(Eigenschaft e)
{
    // Rows must stay in the order of the enum Eigenschaft, because the enum value is used as the
    // index.
    static const EigenschaftDef defs[] = {
        {"C", "CHARAKTER", "VC", "C", "Charakter des Weges"},
        {"A", "ANFORDERUNG", "VA", "A", "Anforderung des Weges"},
        {"S", "SIART", "VS", "S", "Sicherung des Weges"},
        {"N", "NEIGUNG", "VN", "N", "Neigung des Weges"},
        {"LAGE", "LAGE", "VL", "L", "Lage des Weges"},
        {"INFO", "INFO", "VI", "I", "Informationen zum Weg"},
        {"E", "EIGNUNG", "VE", "E", "Besondere Eignung des Weges"},
    };
    return defs[int(e)];
}

QList<EigenschaftEintrag> eigenschaftListe(Eigenschaft e, int wegId)
{
    const auto& d = eigenschaftDef(e);
    const bool einruecken = e == Eigenschaft::Charakter;
    // The left join gives every master entry, and LNK is filled only where a link row for this
    // route exists. Only the character kind also reads POSNR, CGRUPPE and EINRUECKEN for its
    // ordering and indentation.
    const QString sql = QStringLiteral("SELECT DISTINCT L.%1 AS LNK, M.%2 AS TXT, M.ID%3 FROM %4 M LEFT OUTER JOIN %5 L "
                                       "ON L.%1=M.ID AND L.WEG_ID=:W")
                            .arg(d.linkSpalte, d.textSpalte,
                                 einruecken ? QStringLiteral(", M.POSNR, M.CGRUPPE, M.EINRUECKEN") : QString(), d.master,
                                 d.link) +
                        bedingung(e, wegId) + QStringLiteral(" ORDER BY ") + teile(e).ordnung;
    QList<EigenschaftEintrag> liste;
    for (const QVariantMap& r : dm1().fctSQLZeilen(sql, wegParam(wegId))) {
        EigenschaftEintrag eintrag;
        eintrag.text = r.value(QStringLiteral("TXT")).toString();
        const int ein = r.value(QStringLiteral("EINRUECKEN")).toInt();
        // The indent level becomes level+1 leading spaces, e.g. EINRUECKEN 2 gives three spaces
        // before the text.
        if (einruecken && ein > 0) eintrag.text = QString(ein + 1, QLatin1Char(' ')) + eintrag.text;
        // Both flags start equal, so an untouched entry is later skipped on saving.
        eintrag.an = eintrag.anAnfangs = r.value(QStringLiteral("LNK")).toInt() > 0;
        liste << eintrag;
    }
    return liste;
}

bool eigenschaftenSpeichern(Eigenschaft e, int wegId, const QList<EigenschaftEintrag>& liste)
{
    const auto& d = eigenschaftDef(e);
    // All ticks of the list or none.
    db::Arbeitsschritt schritt;
    for (const auto& eintrag : liste) {
        if (eintrag.an == eintrag.anAnfangs) continue;
        // The text is trimmed so that the spaces added for indentation don't stop it from matching
        // the master text.
        const db::Parameter p{{QStringLiteral("T"), eintrag.text.trimmed()}, {QStringLiteral("W"), wegId}};
        if (eintrag.an) {
            // Links the lowest master ID carrying this text, so duplicate texts in the master
            // table still give a single link.
            dm1().ausfuehren(QStringLiteral("INSERT INTO %1 (%2,WEG_ID) VALUES ((SELECT FIRST 1 ID FROM %3 "
                                            "WHERE %4=:T ORDER BY ID), :W)")
                                 .arg(d.link, d.linkSpalte, d.master, d.textSpalte),
                             p);
        } else {
            // Removes links to every master ID with this text, not just one.
            dm1().ausfuehren(QStringLiteral("DELETE FROM %1 WHERE %2 IN (SELECT ID FROM %3 WHERE %4=:T) "
                                            "AND WEG_ID=:W")
                                 .arg(d.link, d.linkSpalte, d.master, d.textSpalte),
                             p);
        }
    }
    schritt.abschliessen(false);
    return true;
}

// Joins the entries with ", " and puts the ring count after the entry "Ring" when it is positive.
// For a count above one, the whole word "Ring" in the text built so far becomes "Ringe". Example:
// ["Ring", "Haken"] with 2 gives "Ringe (2), Haken", with 1 it gives "Ring (1), Haken", and with 0
// it gives "Ring, Haken".
QString ringeAnfuegen(const QStringList& eintraege, int ringe)
{
    QString t;
    for (const QString& s : eintraege) {
        if (!t.isEmpty()) t += QStringLiteral(", ");
        t += s;
        if (s == QLatin1String("Ring") && ringe > 0) {
            t += QStringLiteral(" (%1)").arg(ringe);
            if (ringe > 1) t.replace(QRegularExpression(QStringLiteral("\\bRing\\b")), QStringLiteral("Ringe"));
        }
    }
    return t;
}

QString fctEigenschaftText(Eigenschaft e, int wegId)
{
    // A route without a positive key has no links, so no query is run.
    if (wegId <= 0) return {};
    const auto& d = eigenschaftDef(e);
    QStringList eintraege;
    try {
        for (const QVariantMap& r :
             dm1().fctSQLZeilen(QStringLiteral("SELECT M.%1 AS TXT FROM %2 M WHERE M.ID IN (SELECT %3 FROM %4 WHERE WEG_ID=:W) "
                                               "ORDER BY ")
                                        .arg(d.textSpalte, d.master, d.linkSpalte, d.link) +
                                    teile(e).ordnung,
                                wegParam(wegId))) {
            eintraege << r.value(QStringLiteral("TXT")).toString();
        }
        if (e != Eigenschaft::Sicherung) return eintraege.join(QStringLiteral(", "));
        // The ring count comes from the route's NR column, and a null there counts as 0.
        const int ringe = int(dm1().fctSQLZahl(QStringLiteral("select coalesce(nr,0) from wege where id=:W"), wegParam(wegId)));
        return ringeAnfuegen(eintraege, ringe);
    } catch (...) {
        // After an error, whatever entries were read before it are still returned, without the
        // ring rule.
        return eintraege.join(QStringLiteral(", "));
    }
}

int mslAnzahl(int wegId)
{
    return int(dm1().fctSQLZahl(QStringLiteral("select count(id) as n from msl where weg_id=:W"), wegParam(wegId)));
}

int mslAnlegen(int wegId)
{
    // Inserts a row only when none exists, so calling this again keeps a single row.
    if (mslAnzahl(wegId) == 0) {
        dm1().ausfuehren(QStringLiteral("insert into msl (id, weg_id) values (null, :W)"), wegParam(wegId));
    }
    // With several rows, the lowest key is the one returned.
    return int(dm1().fctSQLZahl(QStringLiteral("select min(id) from msl where weg_id=:W"), wegParam(wegId)));
}

void mslLoeschen(int wegId)
{
    dm1().ausfuehren(QStringLiteral("delete from msl where weg_id=:W"), wegParam(wegId));
}

QString mslZusammenfassung(int wegId)
{
    const QVector<QVariantMap> z =
        dm1().fctSQLZeilen(QStringLiteral("select first 1 nsl from msl where weg_id=:W order by id"), wegParam(wegId));
    // With no multi-pitch row the summary is empty, even when a UIAA grade exists.
    if (z.isEmpty()) return {};
    const int n = z.first().value(QStringLiteral("NSL")).toInt();
    QStringList teile;
    // One pitch or none adds no pitch text, so only the UIAA text, if any, remains.
    if (n > 1) teile << QStringLiteral("%1 Seillängen").arg(n);
    const QString uiaa = db::fctUIAAGrad(wegId);
    if (!uiaa.isEmpty()) teile << uiaa;
    return teile.join(QStringLiteral(", "));
}

QString startpunktText(int apunkt)
{
    // Gives "place (type)" from the start-point tables, or an empty text for no key or on any
    // error.
    if (apunkt <= 0) return {};
    try {
        return dm1().fctSQLErsterWert(QStringLiteral("select ort || ' (' || ot.typ || ')' as xxx from alporte "
                                                     "inner join ortstypen ot on ot.id=alporte.typ where alporte.id=:A"),
                                      {{QStringLiteral("A"), apunkt}})
            .toString();
    } catch (...) {
        return {};
    }
}

namespace {
// Reads region, scale and scale abbreviation for one summit row, given the FROM part and a WHERE
// part bound to p. Only on success are the three fields of b set, so with no row or an error the
// caller's defaults stay.
bool fuehrerBoxenAus(const QString& von, const QString& bedingung, const wk::db::Parameter& p, FuehrerBoxen& b)
{
    try {
        const QVector<QVariantMap> z = dm1().fctSQLZeilen(
            QStringLiteral("select r.region, ge.skala, s.akz from ") + von +
                QStringLiteral(" inner join gebiete ge on ge.id=g.gebiet_id inner join regionen r on r.id=ge.region_id "
                               "left join skalen s on s.id=ge.skala where ") + bedingung,
            p);
        if (z.isEmpty()) return false;
        const QVariantMap& r = z.first();
        b.kletterfuehrer = r.value(QStringLiteral("REGION")).toString() == db::RegionSSZName;
        // The scale decides alone, so an area of Saxon Switzerland on another scale shows it too.
        b.original = r.value(QStringLiteral("SKALA")).toInt() != 1;
        b.skalaAkz = r.value(QStringLiteral("AKZ")).toString();
        return true;
    } catch (...) {
        return false;
    }
}
} // namespace

bool fuehrerBoxen(int wegId, FuehrerBoxen& b)
{
    return fuehrerBoxenAus(QStringLiteral("wege w inner join gipfel g on g.id=w.gipfel_id"), QStringLiteral("w.id=:W"),
                           wegParam(wegId), b);
}

bool fuehrerBoxenGipfel(int gipfelId, FuehrerBoxen& b)
{
    return fuehrerBoxenAus(QStringLiteral("gipfel g"), QStringLiteral("g.id=:G"), {{QStringLiteral("G"), gipfelId}}, b);
}

int erstbegehungOeffnen(int wegId, bool* neu)
{
    // *neu is reset first, so every early return reports that nothing was created.
    if (neu) *neu = false;
    if (wegId <= 0) return 0;
    // The existing first ascent is the one with the lowest key among the route's ascents with GEZ
    // = 1.
    const int id = int(dm1().fctSQLZahl(QStringLiteral("select first 1 id from begehungen where weg_id=:W and gez=1 order by id"),
                                        wegParam(wegId)));
    if (id > 0) return id;
    const int neueId = dm1().fctNeueID(QStringLiteral("BEGEHUNGEN"));
    if (neueId <= 0) return 0;
    // The new ascent gets a fresh GUID, today's date and 'F' for X and DU. It is committed at
    // once, so later work sees it.
    dm1().ausfuehren(
        QStringLiteral("insert into begehungen (id, beg_guid, weg_id, gez, x, du, datum) values (:ID, :G, :W, 1, 'F', 'F', :D)"),
        {{QStringLiteral("ID"), neueId},
         {QStringLiteral("G"), db::TDM1::fctNeueGUID()},
         {QStringLiteral("W"), wegId},
         {QStringLiteral("D"), QDate::currentDate()}});
    dm1().commitRetaining();
    if (neu) *neu = true;
    return neueId;
}

bool wegLoeschen(int wegId, bool klettersteig)
{
    if (wegId <= 0) return false;
    // Commits pending work first, so the count below sees the current state.
    dm1().commitRetaining();
    // Counts rope-team rows on this route's ascents whose person belongs to another user. The
    // current session person is left out.
    const qint64 fremde = dm1().fctSQLZahl(
        QStringLiteral("select count(*) from seilschaft s inner join begehungen b on b.id=s.begehung_id "
                       "where b.weg_id=:W and s.person_id in (select person from nutzer where person<>:P)"),
        {{QStringLiteral("W"), wegId}, {QStringLiteral("P"), db::Sitzung::personId}});
    if (fremde > 0) {
        dialoge().info(klettersteig ? QStringLiteral("Es gibt noch Begehungen anderer Nutzer zu diesem Klettersteig!")
                                    : QStringLiteral("Es gibt noch Begehungen anderer Nutzer zu diesem Weg!"));
        return false;
    }
    const QVector<QVariantMap> z =
        dm1().fctSQLZeilen(QStringLiteral("select weg, weg_guid, gipfel_id from wege where id=:W"), wegParam(wegId));
    if (z.isEmpty()) return false;
    const QString name = z.first().value(QStringLiteral("WEG")).toString();
    const QString guid = z.first().value(QStringLiteral("WEG_GUID")).toString().trimmed();
    if (!dialoge().frageJaNein((klettersteig ? QStringLiteral("Soll dieser Klettersteig (") : QStringLiteral("Soll dieser Weg (")) +
                               name + QStringLiteral(") gelöscht werden?"))) {
        return false;
    }
    // The exclusion question is asked only for a climbing route that carries a GUID. Answering no
    // still deletes the route.
    const bool ausschliessen =
        !klettersteig && !guid.isEmpty() &&
        dialoge().frageJaNein(QStringLiteral("Der Weg (") + name + QStringLiteral(") wurde mit WK online\n") +
                              QStringLiteral("synchronisiert oder von dort importiert.\n") +
                              QStringLiteral("Möchtest du den Weg von künftigen erneuten Importen ausschließen?"));
    const int gipfel = z.first().value(QStringLiteral("GIPFEL_ID")).toInt();
    // The exclusion and the delete go together or not at all.
    db::Arbeitsschritt schritt;
    if (ausschliessen)
        dm1().ausfuehren(QStringLiteral("insert into WKO_IMPORTAUSSCHLUSS (guid,n_id) values (:G, :N)"),
                         {{QStringLiteral("G"), guid}, {QStringLiteral("N"), db::Sitzung::nutzerId}});
    dm1().ausfuehren(QStringLiteral("DELETE FROM WEGE WHERE ID=:W"), wegParam(wegId));
    // The tree, pages and forms let go of the route (and its ascents) once the step is done.
    db::melden(db::Satzart::Weg, wegId, db::Vorgang::Geloescht, gipfel);
    schritt.abschliessen();
    return true;
}

// Each usable line is "abbreviation<TAB>replacement". Lines starting with '#' and lines with no
// tab or a tab in first place are skipped. Everything after the first tab, further tabs included,
// is the replacement. A new load first empties the list.
void Autokorrektur::laden(const QString& datei)
{
    paare_.clear();
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString zeile = in.readLine();
        if (zeile.startsWith(QLatin1Char('#'))) continue;
        const int tab = zeile.indexOf(QLatin1Char('\t'));
        if (tab <= 0) continue;
        paare_.append({zeile.left(tab), zeile.mid(tab + 1)});
    }
}

// Pairs run in list order on the text already changed by earlier pairs. Each pair replaces only
// its first match.
QString Autokorrektur::anwenden(const QString& name, int& cursor) const
{
    QString n = name;
    for (const auto& [abk, ersatz] : paare_) {
        const int pos = n.indexOf(abk);
        if (pos < 0) continue;
        // Skips a match whose start sits three characters into the word part "irekte", i.e. at its
        // "kte".
        if (n.mid(qMax(0, pos - 3), 6) == QLatin1String("irekte")) continue;
        // The text after the abbreviation stays, wherever the caret is.
        n = n.left(pos) + ersatz + n.mid(pos + abk.size());
        // Only a caret behind the match start shifts. Example: abbreviation of 2 characters at 3
        // replaced by 7 characters moves caret 6 to 11. One of 3 at 3 replaced by 1 moves caret 4
        // to max(3, 2) = 3.
        if (cursor > pos) cursor = qMax(pos, cursor + int(ersatz.size() - abk.size()));
    }
    cursor = qBound(0, cursor, int(n.size()));
    return n;
}

Autokorrektur& autokorrektur()
{
    // One shared instance for the whole program. Its pairs and switch live until exit.
    static Autokorrektur a;
    return a;
}

QVector<QVariantMap> fctNachschlag(Nachschlag n)
{
    // Entries must stay in the order of the enum Nachschlag, because the enum value is the index.
    static const char* const sql[] = {
        "select id, q, w_hint from q order by id",
        "select id, akz, text from si order by id",
        "select id, whaupt from wertunghaupt order by id",
        "select id, wkkf from wertungkkf order by id",
        "select id, ausrichtung from ausrichtung order by id",
        "select id, status from status order by id",
        "select grdxuiaa, grduiaa from gradeuiaa order by grdxuiaa",
    };
    try {
        return dm1().fctSQLZeilen(QString::fromLatin1(sql[int(n)]));
    } catch (const db::DbFehler& e) {
        qWarning("Nachschlageliste: %s", qPrintable(e.text()));
        return {};
    }
}

} // namespace wk::wege

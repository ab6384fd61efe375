/*
 * Works on VTAG (the user's assignments of tag types to records) and TAGS through dm1(). The count
 * helpers all build one COUNT over VTAG from a join, an extra condition and an optional tag
 * filter. The tag-view listings share one column list that adds a has-children flag. A single set
 * or delete runs inside an Arbeitsschritt and calls melden before abschliessen. The maintenance
 * commands first call commitRetaining, then open a batch step, run bulk SQL, and ask through
 * wk::dialoge() whether to keep the result; they roll back through zuruecknehmen or by returning
 * without abschliessen.
 */
#include "tags/Markierungen.h"

#include "config/Dialoge.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"

namespace wk::tags {

using wk::db::Arbeitsschritt;
using wk::db::dm1;
using wk::db::Parameter;
using wk::db::Satzart;
using wk::db::Sitzung;
using wk::db::Vorgang;

namespace {

// Turns the UTF-8 SQL fragments passed as C strings into QString.
QString s(const char* t) { return QString::fromUtf8(t); }

qint64 zaehlen(const QString& sql, const Parameter& p) { return dm1().fctSQLZahl(sql, p); }

// Counts of the user's assignments on one record, with an optional extra condition.
qint64 anzahl(const char* zusatz, const char* verbindung, int zielTyp, qint64 zielId, int tagId)
{
    // Example: for fctAnzahlMarkierungenOhneSymbol this gives "SELECT COUNT(vtag.id) as X FROM
    // vtag inner join tags on tags.id=vtag.tag_id WHERE ... and vtag.nutzer_id=:NID and
    // tags.shk='F'". The extra condition must start with its own space and "and".
    QString sql = QStringLiteral("SELECT COUNT(vtag.id) as X FROM vtag ") + s(verbindung) +
                  QStringLiteral(" WHERE vtag.ziel_typ=:ZTYP AND vtag.ziel_id=:ZID and vtag.nutzer_id=:NID") + s(zusatz);
    Parameter p{{"ZTYP", zielTyp}, {"ZID", zielId}, {"NID", Sitzung::nutzerId}};
    // A tagId of 0 or less counts assignments of any tag.
    if (tagId > 0) {
        sql += QStringLiteral(" and vtag.tag_id=:TID");
        p.push_back({"TID", tagId});
    }
    return zaehlen(sql, p);
}

Markierungstyp typAus(const QVariantMap& z)
{
    Markierungstyp t;
    t.id = z.value(QStringLiteral("ID")).toInt();
    t.titel = z.value(QStringLiteral("TITEL")).toString();
    t.info = z.value(QStringLiteral("INFO")).toString();
    // A NULL ICON reads as 0 here, and symbolVon maps 0 to the default symbol.
    t.icon = z.value(QStringLiteral("ICON")).toInt();
    t.ebene = z.value(QStringLiteral("EBENE")).toInt();
    // A NULL parent reads as 0, which marks a top-level type.
    t.parent = z.value(QStringLiteral("PARENT_TAG_ID")).toInt();
    return t;
}

// Columns of a tag type with its has-children flag for the tag view: it has
// sub-types or the user has assignments of it.
const char* const TypSpalten =
    "select t.id, t.titel, t.info, t.icon, t.ebene, t.parent_tag_id, t.posnr, "
    "case when exists(select 1 from tags u where u.parent_tag_id=t.id) then 1 "
    "when exists(select 1 from vtag v where v.tag_id=t.id and v.nutzer_id=:NID) then 1 else 0 end as kinder "
    "from tags t ";

// NID is always bound because the subqueries in TypSpalten use it; extra appends the parameters of
// the caller's condition.
QVector<Markierungstyp> typen(const QString& bedingung, const Parameter& extra)
{
    Parameter p{{"NID", Sitzung::nutzerId}};
    p.insert(p.end(), extra.begin(), extra.end());
    QVector<Markierungstyp> r;
    for (const QVariantMap& z : dm1().fctSQLZeilen(s(TypSpalten) + bedingung, p)) {
        Markierungstyp t = typAus(z);
        // KINDER is 1 when a sub-type exists or the user has assignments of the type, per the case
        // expression in TypSpalten.
        t.hatKinder = z.value(QStringLiteral("KINDER")).toInt() > 0;
        r << t;
    }
    return r;
}

} // namespace

qint64 fctAnzahlMarkierungen(int zielTyp, qint64 zielId, int tagId)
{
    return anzahl("", "", zielTyp, zielId, tagId);
}

qint64 fctAnzahlMarkierungenMitNotiz(int zielTyp, qint64 zielId, int tagId)
{
    return anzahl(" and vtag.notiz is not null", "", zielTyp, zielId, tagId);
}

qint64 fctAnzahlMarkierungenOhneSymbol(int zielTyp, qint64 zielId, int tagId)
{
    return anzahl(" and tags.shk='F'", "inner join tags on tags.id=vtag.tag_id", zielTyp, zielId, tagId);
}

// True when at least one row of v_tagtyp marks some tag as usable ('T') for the node type passed.
bool fctMarkierenMoeglich(int knotentyp)
{
    return zaehlen(QStringLiteral("select count(id) as n from v_tagtyp where verwendbar='T' and zieltyp=:T"),
                   {{"T", knotentyp}}) > 0;
}

// With no matching row the value is null, reads as an empty string and therefore gives false.
bool fctVerwendbar(int tagId, int knotentyp)
{
    return dm1()
               .fctSQLErsterWert(QStringLiteral("select verwendbar from v_tagtyp where tag=:TAG and zieltyp=:T"),
                                 {{"TAG", tagId}, {"T", knotentyp}})
               .toString() == QLatin1String("T");
}

// Two levels only: the usable top-level types, then one query per top-level type for its usable
// direct sub-types, both ordered by posnr and then titel. Here hatKinder means usable sub-types
// exist, unlike the tag view's flag.
QVector<Markierungstyp> markierungstypenFuerZiel(int knotentyp)
{
    // The calendar ascent node type (105) is mapped to the ascent record kind before querying.
    const int t = gespeicherterTyp(knotentyp);
    auto& dm = dm1();
    QVector<Markierungstyp> oben;
    for (const QVariantMap& z : dm.fctSQLZeilen(
             QStringLiteral("select tags.* from tags inner join v_tagtyp on v_tagtyp.tag=tags.id "
                            "where tags.parent_tag_id is null and v_tagtyp.zieltyp=:TYP and v_tagtyp.verwendbar='T' "
                            "order by tags.posnr, tags.titel"),
             {{"TYP", t}}))
        oben << typAus(z);
    // Iterates by reference so that unter and hatKinder are set on the elements that are returned.
    for (Markierungstyp& o : oben) {
        for (const QVariantMap& z : dm.fctSQLZeilen(
                 QStringLiteral("select tags.* from tags inner join v_tagtyp on v_tagtyp.tag=tags.id "
                                "where tags.parent_tag_id=:P and v_tagtyp.zieltyp=:TYP and v_tagtyp.verwendbar='T' "
                                "order by tags.posnr, tags.titel"),
                 {{"P", o.id}, {"TYP", t}}))
            o.unter << typAus(z);
        o.hatKinder = !o.unter.isEmpty();
    }
    return oben;
}

int fctMarkierungSetzen(int tagId, int knotentyp, qint64 zielId)
{
    // The stored target type, so 105 is written as the ascent record kind.
    const int t = gespeicherterTyp(knotentyp);
    auto& dm = dm1();
    Arbeitsschritt schritt;
    const int id = dm.fctNeueID(QStringLiteral("VTAG"));
    // A missing key throws, the same error type the insert raises when it is refused; the step is
    // left unfinished.
    if (id <= 0) throw wk::db::DbFehler(QStringLiteral("Kein neuer Schlüssel für VTAG."));
    // The time stamp comes from the client clock, while the bulk insert in
    // pcdFehlendenGradMarkieren uses current_timestamp.
    dm.ausfuehren(QStringLiteral("insert into VTAG (ID, NUTZER_ID, TAG_ID, ZEITSTEMPEL, ZIEL_ID, ZIEL_TYP) "
                                 "VALUES (:ID, :NUTZER_ID, :TAG_ID, :ZEITSTEMPEL, :ZIEL_ID, :ZIEL_TYP)"),
                  {{"ID", id},
                   {"NUTZER_ID", Sitzung::nutzerId},
                   {"TAG_ID", tagId},
                   {"ZEITSTEMPEL", QDateTime::currentDateTime()},
                   {"ZIEL_ID", zielId},
                   {"ZIEL_TYP", t}});
    wk::db::melden(Satzart::Markierung, id, Vorgang::Angelegt, int(zielId));
    schritt.abschliessen();
    return id;
}

bool fctMarkierungLoeschen(int vtagId)
{
    auto& dm = dm1();
    // Looked up first so the notice can carry the target's key. Because fctZuordnung filters by
    // user, another user's key returns false before any step is opened.
    const Zuordnung z = fctZuordnung(vtagId);
    if (!z.gefunden) return false;
    Arbeitsschritt schritt;
    // The user filter is repeated in the delete itself.
    const qint64 n = dm.ausfuehrenAnzahl(QStringLiteral("DELETE FROM VTAG WHERE ID=:ID and NUTZER_ID=:NID"),
                                         {{"ID", vtagId}, {"NID", Sitzung::nutzerId}});
    if (n <= 0) return false;
    wk::db::melden(Satzart::Markierung, vtagId, Vorgang::Geloescht, int(z.zielId));
    schritt.abschliessen();
    return true;
}

Zuordnung fctZuordnung(int vtagId)
{
    Zuordnung r;
    const QVariantMap z = dm1()
                              .fctSQLZeilen(QStringLiteral("select vtag.*, tags.titel, tags.info, tags.icon from vtag "
                                                           "join tags on tags.id=vtag.tag_id "
                                                           "where vtag.id=:ID and vtag.nutzer_id=:NID"),
                                            {{"ID", vtagId}, {"NID", Sitzung::nutzerId}})
                              .value(0);
    // No row leaves gefunden false and every other field at its default.
    if (z.isEmpty()) return r;
    r.gefunden = true;
    r.id = vtagId;
    r.tagId = z.value(QStringLiteral("TAG_ID")).toInt();
    r.zielTyp = z.value(QStringLiteral("ZIEL_TYP")).toInt();
    r.zielId = z.value(QStringLiteral("ZIEL_ID")).toLongLong();
    r.titel = z.value(QStringLiteral("TITEL")).toString();
    r.info = z.value(QStringLiteral("INFO")).toString();
    r.icon = z.value(QStringLiteral("ICON")).toInt();
    r.zeitstempel = z.value(QStringLiteral("ZEITSTEMPEL")).toDateTime();
    r.notiz = z.value(QStringLiteral("NOTIZ")).toString();
    r.link = z.value(QStringLiteral("LINK")).toString();
    return r;
}

QVector<Markierungstyp> markierungstypenOben()
{
    // The top level is every type with ebene 0 or no parent; either condition is enough.
    return typen(QStringLiteral("where t.ebene=0 or t.parent_tag_id is null order by t.posnr, t.titel"), {});
}

QVector<Markierungstyp> markierungstypenUnter(int tagId)
{
    return typen(QStringLiteral("where t.parent_tag_id=:P order by t.posnr, t.titel"), {{"P", tagId}});
}

Markierungstyp markierungstypVon(int tagId)
{
    // value(0) gives a default Markierungstyp (id 0) when the type no longer exists.
    return typen(QStringLiteral("where t.id=:ID"), {{"ID", tagId}}).value(0);
}

int tagVonZuordnung(int vtagId)
{
    // Reads the tag key of one assignment by its VTAG key.
    return int(wk::db::dm1().fctSQLZahl(QStringLiteral("select tag_id from vtag where id=:ID"), {{"ID", vtagId}}));
}

int gebietVonGruppe(int gruppeId)
{
    return int(wk::db::dm1().fctSQLZahl(QStringLiteral("select gebiet_id from gipfelgruppen where id=:ID"), {{"ID", gruppeId}}));
}

qint64 fctAnzahlEintraege(int tagId)
{
    return zaehlen(QStringLiteral("select count(id) as n from vtag where vtag.tag_id=:TAGID and vtag.nutzer_id=:NID"),
                   {{"TAGID", tagId}, {"NID", Sitzung::nutzerId}});
}

// One pair per assignment, sorted by target type and then target key.
QVector<Eintrag> eintraege(int tagId)
{
    QVector<Eintrag> r;
    for (const QVariantMap& z : dm1().fctSQLZeilen(
             QStringLiteral("select ziel_typ, ziel_id from vtag where vtag.tag_id=:TAGID and vtag.nutzer_id=:NID "
                            "order by vtag.ziel_typ, vtag.ziel_id"),
             {{"TAGID", tagId}, {"NID", Sitzung::nutzerId}}))
        r.push_back({z.value(QStringLiteral("ZIEL_TYP")).toInt(), z.value(QStringLiteral("ZIEL_ID")).toLongLong()});
    return r;
}

QVector<Markierungstyp> routenMarkierungstypen()
{
    QVector<Markierungstyp> r;
    // Target type 7 is the same literal the grade maintenance uses for WEGE ids. Grouping lists
    // each tag once however many routes carry it, sorted by title; only id, titel and icon are
    // filled.
    for (const QVariantMap& z : dm1().fctSQLZeilen(
             QStringLiteral("select tags.id, titel, icon from tags inner join vtag on vtag.tag_id=tags.id "
                            "where vtag.ziel_typ=7 and vtag.nutzer_id=:NID group by tags.id, titel, icon "
                            "order by titel"),
             {{"NID", Sitzung::nutzerId}}))
        r << typAus(z);
    return r;
}

// ------------------------------------------------------------------ maintenance

Ausgang pcdAlleMarkierungenEntfernen()
{
    auto& dlg = wk::dialoge();
    // "No" at the first question returns Nichts before anything is touched.
    if (!dlg.frageJaNein(QStringLiteral("Möchtest du jetzt alle Zuordnungen von Markierungstags entfernen?\r"
                                        "Dieser Vorgang kann nicht rückgängig gemacht werden!\r"
                                        "Alle Markierungen entfernen!")))
        return Ausgang::Nichts;
    auto& dm = dm1();
    dm.commitRetaining();
    // The question comes while the unit of work is open: "No" takes back
    // exactly these deletes, nothing else of the transaction.
    Arbeitsschritt schritt(Arbeitsschritt::Art::Stapel);
    // Removes every assignment of the user in one statement; n is the number of rows deleted.
    const qint64 n = dm.ausfuehrenAnzahl(QStringLiteral("delete from vtag where nutzer_id=:NID"), {{"NID", Sitzung::nutzerId}});
    // With nothing deleted the step is left without abschliessen and Nichts is returned.
    if (n <= 0) return Ausgang::Nichts;
    // One notice without a record key stands for the whole bulk delete.
    wk::db::melden(Satzart::Markierung, 0, Vorgang::Geloescht);
    // Example: n = 3 gives "3 Datensätze wurden gelöscht." followed by the confirmation line.
    const QString text = n == 1 ? QStringLiteral("Ein Datensatz wurden gelöscht.\rLöschvorgang endgültig bestätigen!")
                                : QString::number(n) + QStringLiteral(" Datensätze wurden gelöscht.\rLöschvorgang endgültig bestätigen!");
    if (!dlg.frageJaNein(text)) return Ausgang::Verworfen;   // leaving the step rolls back
    schritt.abschliessen();
    return Ausgang::Behalten;
}

QString textFehlerMarkiert(qint64 a, qint64 b)
{
    // '\r' separates the two sentences in the dialog text. Example: a = 5, b = 2 gives "Derzeit
    // sind 5 Fehler markiert." and "Es sind 2 weitere Fehler vorhanden."
    QString t = a == 0   ? QStringLiteral("Derzeit sind keine Fehler markiert.")
                : a == 1 ? QStringLiteral("Derzeit ist eine Fehler markiert.")
                         : QStringLiteral("Derzeit sind ") + QString::number(a) + QStringLiteral(" Fehler markiert.");
    t += QLatin1Char('\r');
    t += b == 0   ? QStringLiteral("Es sind keine weiteren Fehler vorhanden.")
         : b == 1 ? QStringLiteral("Es ist ein weiterer Fehler vorhanden.")
                  : QStringLiteral("Es sind ") + QString::number(b) + QStringLiteral(" weitere Fehler vorhanden.");
    return t;
}

QString textVeraltet(qint64 c)
{
    // Any count other than 1, zero included, gets the plural form; the only caller passes c > 0.
    return c == 1 ? QStringLiteral("Eine der bisherigen Markierungen kann wieder entfernt werden.")
                  : QString::number(c) + QStringLiteral(" der bisherigen Markierungen können wieder entfernt werden.");
}

QString textUebertragen(qint64 n)
{
    // Example: n = 0 gives "Keine Markierungen zuzufügen.", n = 4 gives "4 Markierungen
    // zugefügt.".
    return n == 0   ? QStringLiteral("Keine Markierungen zuzufügen.")
           : n == 1 ? QStringLiteral("Eine Markierung zugefügt.")
                    : QString::number(n) + QStringLiteral(" Markierungen zugefügt.");
}

// Tags routes without a grade with GradFehlt and removes that tag from routes that have a grade
// again. All of it runs in one batch step, and the user confirms each part and then the whole.
bool pcdFehlendenGradMarkieren()
{
    auto& dm = dm1();
    auto& dlg = wk::dialoge();
    const Parameter p{{"NID", Sitzung::nutzerId}, {"TAG", markierungstyp::GradFehlt}};
    // A route counts as missing a grade when grdx and grdsp are both NULL or 0 and typ is below
    // 10.
    const QString ohneGrad =
        QStringLiteral(" ((grdx is null) or (grdx = 0)) and ((grdsp is null) or (grdsp = 0)) and typ < 10 ");
    // The routes this user has already tagged with GradFehlt.
    const QString markiert =
        QStringLiteral(" (select ziel_id from vtag where ziel_typ=7 and nutzer_id=:NID and tag_id=:TAG) ");
    dm.commitRetaining();
    Arbeitsschritt schritt(Arbeitsschritt::Art::Stapel);
    // a counts every route without a grade, whether or not it is tagged; the fragment needs no
    // parameters, so none are bound.
    const qint64 a = zaehlen(QStringLiteral("SELECT COUNT(ID) as n FROM WEGE where") + ohneGrad, {});
    // b counts only the routes without a grade that are not yet tagged, i.e. the ones the insert
    // below would add.
    const qint64 b = zaehlen(QStringLiteral("SELECT COUNT(ID) as n FROM WEGE where") + ohneGrad +
                                 QStringLiteral(" and id not in") + markiert,
                             p);
    const QString t1 = textFehlerMarkiert(a, b);
    bool geaendert = false;
    // With nothing new to tag the text is only shown, and the check for stale tags still follows.
    if (b > 0) {
        if (dlg.frageJaNein(t1 + QStringLiteral("\rMöchtest du diese Fehler jetzt markieren?"))) {
            // One insert-select tags all of them at once. No ID is supplied here, unlike in
            // fctMarkierungSetzen.
            dm.ausfuehren(QStringLiteral("insert into vtag (ziel_typ, nutzer_id, tag_id, ziel_id, zeitstempel) "
                                         "SELECT 7, :NID, :TAG, id, current_timestamp FROM WEGE where") +
                              ohneGrad + QStringLiteral(" and id not in") + markiert,
                          p);
            geaendert = true;
        }
    } else {
        dlg.info(t1);
    }
    // Shared by the count and the delete so both hit the same rows: GradFehlt tags of this user
    // whose route is no longer without a grade.
    const QString veraltet = QStringLiteral(" where ziel_typ=7 and nutzer_id=:NID and tag_id=:TAG and ziel_id not in "
                                            "(SELECT id FROM WEGE where") + ohneGrad + QStringLiteral(") ");
    const qint64 c = zaehlen(QStringLiteral("SELECT COUNT(ID) as n FROM vtag") + veraltet, p);
    if (c > 0 &&
        dlg.frageJaNein(textVeraltet(c) + QStringLiteral("\rMöchtest du diese nicht mehr zutreffenden Markierungen jetzt entfernen?"))) {
        dm.ausfuehren(QStringLiteral("DELETE FROM vtag") + veraltet, p);
        geaendert = true;
    }
    // Nothing was changed, so the step is finished and false is returned without the final
    // question.
    if (!geaendert) {
        schritt.abschliessen();
        return false;
    }
    // One notice without a record key covers both the inserts and the deletes.
    wk::db::melden(Satzart::Markierung, 0, Vorgang::Geaendert);
    if (!dlg.frageJaNein(QStringLiteral("Alle Datenoperationen abgeschlossen.\rMöchtest du die Änderungen jetzt speichern?"))) {
        // Takes back the inserts and deletes of this step together.
        schritt.zuruecknehmen();
        dlg.info(QStringLiteral("Alle Änderungen zurückgenommen!"));
        return false;
    }
    schritt.abschliessen();
    return true;
}

bool pcdNutzerunabhaengigUebertragen()
{
    auto& dm = dm1();
    auto& dlg = wk::dialoge();
    dm.commitRetaining();
    Arbeitsschritt schritt(Arbeitsschritt::Art::Stapel);
    // Calls the WEGX_ZU_TAG procedure with tag 51 and the user, and takes the largest N among its
    // rows as the number of added assignments.
    const qint64 n = dm.fctSQLZahl(QStringLiteral("SELECT MAX(N) AS N FROM WEGX_ZU_TAG(:TAG, :NID)"),
                                   {{"TAG", markierungstyp::Nutzerunabhaengig}, {"NID", Sitzung::nutzerId}});
    const QString text = textUebertragen(n);
    // With nothing added the step is finished and only the text is shown.
    if (n <= 0) {
        schritt.abschliessen();
        dlg.info(text);
        return false;
    }
    wk::db::melden(Satzart::Markierung, 0, Vorgang::Angelegt);
    // "No" rolls back whatever the procedure did within this step.
    if (!dlg.frageJaNein(text + QStringLiteral("\rMöchtest du diese Änderungen jetzt speichern?"))) {
        schritt.zuruecknehmen();
        dlg.info(QStringLiteral("Änderungen wieder verworfen!"));
        return false;
    }
    schritt.abschliessen();
    return true;
}

} // namespace wk::tags

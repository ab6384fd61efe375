/*
 * Reads and writes the tag types of table TAGS and their usability per record kind in
 * TAGTYP_ZIELTYP through the shared database object dm1(). Every function that writes opens an
 * Arbeitsschritt, sends a notice through wk::db::melden and only then calls abschliessen.
 * verwendbarkeitSchreiben opens no unit of its own and depends on its callers for one. The two
 * delete commands ask the user first through wk::dialoge() and write nothing when the answer is
 * No.
 */
#include "tags/Markierungstypen.h"

#include "config/Dialoge.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"
#include "tags/Markierungen.h"

namespace wk::tags {

using wk::db::Arbeitsschritt;
using wk::db::dm1;
using wk::db::Satzart;
using wk::db::Sitzung;
using wk::db::Vorgang;

namespace {

// Reads one column of a result row as text, with the column name given in upper case as the rows
// carry it. A column that is missing or NULL gives an empty string, which the callers compare
// against "T" or "F".
QString v(const QVariantMap& z, const char* spalte) { return z.value(QLatin1String(spalte)).toString(); }

// Types that only exist because the program uses their keys: ascents remove 2
// and 3, the checks set 46 and 57, the imports 47 to 49, the route mark 51, new
// routes 68 (made again at every start, so deleting it would only take the
// users' assignments).
constexpr int ProgrammTags[] = {markierungstyp::Nachsteigen, markierungstyp::Vorsteigen, markierungstyp::GradFehlt,
                                47, 48, 49, markierungstyp::Nutzerunabhaengig, 57, markierungstyp::NeuerWeg};

// Joins the keys with commas for an SQL "in (...)" list, e.g. keys 47 and 48 alone would give
// "47,48". The keys are integer constants, so the list is put into the query text rather than
// bound as a parameter.
QString programmTagListe()
{
    QStringList l;
    for (int t : ProgrammTags) l << QString::number(t);
    return l.join(QLatin1Char(','));
}

} // namespace

// Scans the fixed key list in a loop.
bool istProgrammMarkierungstyp(int tagId)
{
    for (int t : ProgrammTags)
        if (t == tagId) return true;
    return false;
}

// Returns a default record with gefunden false when no row has this key, so callers must check
// gefunden before using the other fields.
MarkierungstypDaten markierungstypLesen(int tagId)
{
    MarkierungstypDaten t;
    // value(0) on an empty result gives an empty map, which is the "not found" case.
    const QVariantMap z = dm1().fctSQLZeilen(QStringLiteral("select * from tags where id=:ID"), {{"ID", tagId}}).value(0);
    if (z.isEmpty()) return t;
    t.gefunden = true;
    t.id = tagId;
    t.titel = v(z, "TITEL");
    t.info = v(z, "INFO");
    t.notiz = v(z, "NOTIZ");
    t.icon = z.value(QStringLiteral("ICON")).toInt();
    // SHK counts as true unless it is exactly "F", so a NULL SHK reads as true.
    t.hinterKnoten = v(z, "SHK") != QLatin1String("F");
    t.parent = z.value(QStringLiteral("PARENT_TAG_ID")).toInt();
    t.ebene = z.value(QStringLiteral("EBENE")).toInt();
    // A type whose key the program relies on is reported as built in even when its VORGABE column
    // is not "T".
    t.vorgabe = v(z, "VORGABE") == QLatin1String("T") || istProgrammMarkierungstyp(tagId);
    return t;
}

// Returns one entry per tagable kind in key order. The subquery gives NULL where no pair row
// exists for this tag, and NULL reads as not usable.
QVector<Verwendung> verwendbarkeit(int tagId)
{
    QVector<Verwendung> r;
    for (const QVariantMap& z : dm1().fctSQLZeilen(
             QStringLiteral("select zt.id, zt.typ, (select vt.verwendbar from v_tagtyp vt where vt.tag=:TAG and vt.zieltyp=zt.id) as verwendbar "
                            "from zieltypen zt where zt.tagable='T' order by zt.id"),
             {{"TAG", tagId}})) {
        Verwendung u;
        u.zieltyp = z.value(QStringLiteral("ID")).toInt();
        u.name = v(z, "TYP");
        u.verwendbar = v(z, "VERWENDBAR") == QLatin1String("T");
        r << u;
    }
    return r;
}

// Fills only id, titel and icon, so parent and ebene stay 0 as they should for top-level types.
// gefunden is set so the entries look like read records.
QVector<MarkierungstypDaten> obersteMarkierungstypen()
{
    QVector<MarkierungstypDaten> r;
    for (const QVariantMap& z : dm1().fctSQLZeilen(
             QStringLiteral("select id, titel, icon from tags where parent_tag_id is null order by posnr, titel"))) {
        MarkierungstypDaten t;
        t.id = z.value(QStringLiteral("ID")).toInt();
        t.titel = v(z, "TITEL");
        t.icon = z.value(QStringLiteral("ICON")).toInt();
        t.gefunden = true;
        r << t;
    }
    return r;
}

namespace {

// Writes only the kinds whose wanted state differs from the stored one. "update or insert ...
// matching" creates a missing pair row. Example: stored {1: T, 2: F} with zieltypen {2} writes 1 →
// F and 2 → T, and nothing else.
void verwendbarkeitSchreiben(int tagId, const QVector<int>& zieltypen)
{
    auto& dm = dm1();
    for (const Verwendung& u : verwendbarkeit(tagId)) {
        const bool an = zieltypen.contains(u.zieltyp);
        if (an == u.verwendbar) continue;
        dm.ausfuehren(QStringLiteral("update or insert into tagtyp_zieltyp (tag, zieltyp, verwendbar) values (:T, :Z, :V) "
                                     "matching (tag, zieltyp)"),
                      {{"T", tagId}, {"Z", u.zieltyp}, {"V", an ? QStringLiteral("T") : QStringLiteral("F")}});
    }
}

} // namespace

// t is taken by value, so trimming it here does not change the caller's copy. Both validation
// failures return before the unit of work opens, so nothing is started for a type that is
// rejected.
int markierungstypAnlegen(MarkierungstypDaten t, const QVector<int>& zieltypen, QString* fehler)
{
    auto& dm = dm1();
    t.titel = t.titel.trimmed();
    t.info = t.info.trimmed();
    if (t.titel.isEmpty()) {
        if (fehler) *fehler = QStringLiteral("Es wurde kein Titel angegeben.");
        return 0;
    }
    // The parent must exist and sit on level 0. A NULL result means the parent row is gone. The
    // new type then gets level 1, which keeps the hierarchy at two levels.
    int ebene = 0;
    if (t.parent > 0) {
        // Sub-types exist on one level only.
        const QVariant e = dm.fctSQLErsterWert(QStringLiteral("select ebene from tags where id=:ID"), {{"ID", t.parent}});
        if (e.isNull() || e.toInt() != 0) {
            if (fehler) *fehler = QStringLiteral("Falsche Zuordnung! Übergeordneter Typ nicht korrekt!");
            return 0;
        }
        ebene = 1;
    }
    Arbeitsschritt schritt;
    // A key of 0 or less from the key generator is turned into a DbFehler, like any other database
    // error.
    const int id = dm.fctNeueID(QStringLiteral("TAGS"));
    if (id <= 0) throw wk::db::DbFehler(QStringLiteral("Kein neuer Schlüssel für TAGS."));
    // An empty information text and an absent parent are stored as NULL. The note is checked after
    // trimming but stored as given. An icon of 0 or less is stored as StandardSymbol.
    dm.ausfuehren(QStringLiteral("insert into tags (ID, EBENE, ICON, INFO, NOTIZ, PARENT_TAG_ID, TITEL, SHK) "
                                 "values (:ID, :EBENE, :ICON, :INFO, :NOTIZ, :PARENT_TAG_ID, :TITEL, :SHK)"),
                  {{"ID", id},
                   {"EBENE", ebene},
                   {"ICON", t.icon > 0 ? t.icon : StandardSymbol},
                   {"INFO", t.info.isEmpty() ? QVariant() : QVariant(t.info)},
                   {"NOTIZ", t.notiz.trimmed().isEmpty() ? QVariant() : QVariant(t.notiz)},
                   {"PARENT_TAG_ID", t.parent > 0 ? QVariant(t.parent) : QVariant()},
                   {"TITEL", t.titel},
                   {"SHK", t.hinterKnoten ? QStringLiteral("T") : QStringLiteral("F")}});
    verwendbarkeitSchreiben(id, zieltypen);
    // The notice carries the parent key, which is 0 for a top-level type.
    wk::db::melden(Satzart::Markierungstyp, id, Vorgang::Angelegt, t.parent);
    schritt.abschliessen();
    return id;
}

// The parent for the notice is read back from TAGS, because only the key is passed in.
void verwendbarkeitSpeichern(int tagId, const QVector<int>& zieltypen)
{
    Arbeitsschritt schritt;
    verwendbarkeitSchreiben(tagId, zieltypen);
    const int parent = int(dm1().fctSQLZahl(QStringLiteral("select parent_tag_id from tags where id=:ID"), {{"ID", tagId}}));
    wk::db::melden(Satzart::Markierungstyp, tagId, Vorgang::Geaendert, parent);
    schritt.abschliessen();
}

// Writes only title, information and symbol. Note, SHK and parent stay as they are. An empty title
// returns false before any unit of work opens.
bool markierungstypSpeichern(const MarkierungstypDaten& t, const QVector<int>& zieltypen)
{
    const QString titel = t.titel.trimmed(), info = t.info.trimmed();
    if (titel.isEmpty()) return false;
    Arbeitsschritt schritt;
    dm1().ausfuehren(QStringLiteral("update tags set titel=:TITEL, info=:INFO, icon=:ICON where id=:ID"),
                     {{"TITEL", titel},
                      {"INFO", info.isEmpty() ? QVariant() : QVariant(info)},
                      {"ICON", t.icon > 0 ? t.icon : StandardSymbol},
                      {"ID", t.id}});
    verwendbarkeitSchreiben(t.id, zieltypen);
    // The parent is read from the row, not taken from t, so the notice has the stored parent even
    // when t.parent was not filled in.
    const int parent = int(dm1().fctSQLZahl(QStringLiteral("select parent_tag_id from tags where id=:ID"), {{"ID", t.id}}));
    wk::db::melden(Satzart::Markierungstyp, t.id, Vorgang::Geaendert, parent);
    schritt.abschliessen();
    return true;
}

// With mitUnter the count adds the assignments of the direct sub-types. That covers the whole
// hierarchy, because sub-types exist on one level only.
qint64 anzahlZuordnungenAlle(int tagId, bool mitUnter)
{
    return dm1().fctSQLZahl(mitUnter ? QStringLiteral("select count(id) from vtag where tag_id=:T or tag_id in "
                                                      "(select id from tags where parent_tag_id=:T)")
                                     : QStringLiteral("select count(id) from vtag where tag_id=:T"),
                            {{"T", tagId}});
}

// Steps: read the type, refuse built-in types, count the sub-types and the assignments (all users,
// and other users only), ask the user, then delete in one batch unit.
bool markierungstypLoeschen(int tagId)
{
    auto& dm = dm1();
    auto& dlg = wk::dialoge();
    const MarkierungstypDaten t = markierungstypLesen(tagId);
    if (!t.gefunden) return false;
    // A built-in type, also one hanging below the type, stays.
    const qint64 vorgegeben = dm.fctSQLZahl(QStringLiteral("select count(id) from tags where (id=:T or parent_tag_id=:T) "
                                                           "and (vorgabe='T' or id in (") +
                                                programmTagListe() + QStringLiteral("))"),
                                            {{"T", tagId}});
    if (vorgegeben > 0) {
        dlg.info(QStringLiteral("Dieser Typ gehört zu den Grunddaten des Programms.\rDer Markierungstyp kann nicht gelöscht werden."));
        return false;
    }
    // The three counts only shape the question text. Example: alle 5 and andere 2 add "Dabei
    // werden 5 gesetzte Markierungen gelöscht, davon 2 von anderen Nutzern."
    const qint64 unter = dm.fctSQLZahl(QStringLiteral("select count(id) from tags where parent_tag_id=:T"), {{"T", tagId}});
    const qint64 alle = anzahlZuordnungenAlle(tagId, true);
    const qint64 andere = dm.fctSQLZahl(QStringLiteral("select count(id) from vtag where nutzer_id<>:N and (tag_id=:T or tag_id in "
                                                       "(select id from tags where parent_tag_id=:T))"),
                                        {{"T", tagId}, {"N", Sitzung::nutzerId}});
    QString frage = QStringLiteral("Möchtest du den Markierungstyp \"") + t.titel + QStringLiteral("\" jetzt löschen?");
    if (unter == 1) frage += QStringLiteral("\r(Einschließlich eines Untertyps!)");
    else if (unter > 1) frage += QStringLiteral("\r(Einschließlich ") + QString::number(unter) + QStringLiteral(" Untertypen!)");
    if (alle > 0) {
        frage += alle == 1 ? QStringLiteral("\rDabei wird eine gesetzte Markierung gelöscht")
                           : QStringLiteral("\rDabei werden ") + QString::number(alle) + QStringLiteral(" gesetzte Markierungen gelöscht");
        if (andere == alle) frage += alle == 1 ? QStringLiteral(", sie gehört einem anderen Nutzer.") : QStringLiteral(", alle von anderen Nutzern.");
        else if (andere > 0) frage += QStringLiteral(", davon ") + QString::number(andere) + QStringLiteral(" von anderen Nutzern.");
        else frage += QLatin1Char('.');
    }
    if (!dlg.frageJaNein(frage)) return false;
    // Commits what is pending on the connection while keeping its context, so the batch unit that
    // follows holds only the delete.
    dm.commitRetaining();
    // One unit: the type, its sub-types and every assignment go together (the
    // references cascade), or nothing does.
    Arbeitsschritt schritt(Arbeitsschritt::Art::Stapel);
    // Only the row of the type itself is deleted here. When no row was deleted, the function
    // returns false without any notice.
    if (dm.ausfuehrenAnzahl(QStringLiteral("delete from tags where id=:T"), {{"T", tagId}}) <= 0) return false;
    wk::db::melden(Satzart::Markierungstyp, tagId, Vorgang::Geloescht, t.parent);
    // A general notice with key 0 tells listeners that assignments went, without naming each one.
    if (alle > 0) wk::db::melden(Satzart::Markierung, 0, Vorgang::Geloescht);
    schritt.abschliessen();
    return true;
}

// The count picks the wording: "Einen Eintrag" for 1, otherwise the number followed by "Einträge".
// The part about sub-entries is added only when mitUnter is set and s is 1 or more.
QString textZuordnungenGeloescht(qint64 n, bool mitUnter, qint64 s)
{
    QString text = QStringLiteral(" gelöscht.");
    if (mitUnter && s == 1) text += QStringLiteral("und einen untergeordneten Eintrag gelöscht.");
    else if (mitUnter && s > 1) text += QStringLiteral("und ") + QString::number(s) + QStringLiteral(" untergeordnete Einträge gelöscht.");
    return n == 1 ? QStringLiteral("Einen Eintrag ") + text : QString::number(n) + QStringLiteral(" Einträge ") + text;
}

// Removes only the rows of the current user (Sitzung::nutzerId). Rows of other users stay, unlike
// in markierungstypLoeschen.
qint64 pcdZuordnungenLoeschen(int tagId, bool mitUnter)
{
    auto& dm = dm1();
    auto& dlg = wk::dialoge();
    const MarkierungstypDaten t = markierungstypLesen(tagId);
    if (!t.gefunden) return 0;
    QString frage = QStringLiteral("Möchtest du alle gesetzten Markierungen \"") + t.titel + QStringLiteral("\" jetzt löschen?");
    if (mitUnter) frage += QStringLiteral("\r(Einschließlich Untereinträge!)");
    if (!dlg.frageJaNein(frage)) return 0;
    Arbeitsschritt schritt(Arbeitsschritt::Art::Stapel);
    // The same parameters serve both deletes. The second delete reaches only the direct sub-types.
    const wk::db::Parameter p{{"T", tagId}, {"N", Sitzung::nutzerId}};
    const qint64 n = dm.ausfuehrenAnzahl(QStringLiteral("delete from vtag where nutzer_id=:N and tag_id=:T"), p);
    qint64 s = 0;
    if (mitUnter)
        s = dm.ausfuehrenAnzahl(
            QStringLiteral("delete from vtag where nutzer_id=:N and tag_id in (select id from tags where parent_tag_id=:T)"), p);
    // The notice is sent only when at least one row went. The report is shown after every Yes,
    // also when nothing was removed.
    if (n + s > 0) wk::db::melden(Satzart::Markierung, 0, Vorgang::Geloescht);
    schritt.abschliessen();
    dlg.info(textZuordnungenGeloescht(n, mitUnter, s));
    return n + s;
}

} // namespace wk::tags

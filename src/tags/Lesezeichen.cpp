/*
 * Reads and writes the session user's rows in LESEZEICHEN through the dm1() data module, binding
 * Sitzung::nutzerId as NID in every query. Each write opens an Arbeitsschritt, sends a change
 * notice through melden and only then calls abschliessen; an early return skips abschliessen.
 * Saving first checks for an existing bookmark, then either renews its time stamp or inserts a new
 * row with a key from fctNeueID. Rows read back are turned into LesezeichenSatz by satzAus.
 */
#include "tags/Lesezeichen.h"

#include "db/Aenderungen.h"
#include "db/DM1.h"

namespace wk::tags {

using wk::db::Arbeitsschritt;
using wk::db::dm1;
using wk::db::Satzart;
using wk::db::Sitzung;
using wk::db::Vorgang;

namespace {

// Empty texts are stored as NULL.
QVariant textOderNull(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }

// The GUID is trimmed. A NULL ICON becomes -1, so a missing symbol stays distinct from a stored 0;
// the insert writes a negative icon as NULL, so this round-trips.
LesezeichenSatz satzAus(const QVariantMap& z)
{
    LesezeichenSatz l;
    l.id = z.value(QStringLiteral("ID")).toInt();
    l.guid = z.value(QStringLiteral("GUID")).toString().trimmed();
    l.zielId = z.value(QStringLiteral("ZIEL_ID")).toInt();
    l.zielTyp = z.value(QStringLiteral("ZIEL_TYP")).toInt();
    l.zeitstempel = z.value(QStringLiteral("ZEITSTEMPEL")).toDateTime();
    l.ansicht = z.value(QStringLiteral("ANSICHT")).toInt();
    l.titel = z.value(QStringLiteral("TITEL")).toString();
    l.info = z.value(QStringLiteral("INFO")).toString();
    const QVariant icon = z.value(QStringLiteral("ICON"));
    l.icon = icon.isNull() ? -1 : icon.toInt();
    return l;
}

} // namespace

bool fctHatLesezeichen(int zielTyp, int zielId)
{
    return dm1().fctSQLZahl(QStringLiteral("select count(id) as n from lesezeichen where ziel_typ=:ZIEL_TYP "
                                           "and ziel_id=:ZIEL_ID and nid=:NID"),
                            {{"ZIEL_TYP", zielTyp}, {"ZIEL_ID", zielId}, {"NID", Sitzung::nutzerId}}) > 0;
}

bool fctLesezeichenSpeichern(const LesezeichenSatz& l)
{
    auto& dm = dm1();
    const wk::db::Parameter ziel{{"ZIEL_ID", l.zielId}, {"ZIEL_TYP", l.zielTyp}, {"NID", Sitzung::nutzerId}};
    try {
        Arbeitsschritt schritt;
        // Only the existing row's time stamp changes; titel, info, ansicht and icon of l are not
        // written. The notice carries record key 0 plus the target's key, and false is returned
        // even though the step is finished.
        if (fctHatLesezeichen(l.zielTyp, l.zielId)) {
            dm.ausfuehren(QStringLiteral("update lesezeichen set zeitstempel=current_timestamp "
                                         "where ziel_id=:ZIEL_ID and ziel_typ=:ZIEL_TYP and nid=:NID"),
                          ziel);
            wk::db::melden(Satzart::Lesezeichen, 0, Vorgang::Geaendert, l.zielId);
            schritt.abschliessen();
            return false;
        }
        const int id = dm.fctNeueID(QStringLiteral("LESEZEICHEN"));
        // Without a new key nothing is inserted and the step is left unfinished.
        if (id <= 0) return false;
        // Empty guid, titel and info go in as NULL, and ZIEL_GUID is always NULL.
        const qint64 n = dm.ausfuehrenAnzahl(
            QStringLiteral("insert into lesezeichen (id, guid, ziel_typ, ziel_id, ziel_guid, nid, titel, info, ansicht, icon, "
                           "zeitstempel) values (:ID, :GUID, :ZIEL_TYP, :ZIEL_ID, :ZIEL_GUID, :NID, :TITEL, :INFO, :ANSICHT, "
                           ":ICON, current_timestamp)"),
            {{"ID", id},
             {"GUID", textOderNull(l.guid)},
             {"ZIEL_TYP", l.zielTyp},
             {"ZIEL_ID", l.zielId},
             {"ZIEL_GUID", QVariant()},
             {"NID", Sitzung::nutzerId},
             {"TITEL", textOderNull(l.titel)},
             {"INFO", textOderNull(l.info)},
             {"ANSICHT", l.ansicht},
             {"ICON", l.icon >= 0 ? QVariant(l.icon) : QVariant()}});
        // Any count other than exactly one inserted row is treated as failure.
        if (n != 1) return false;
        wk::db::melden(Satzart::Lesezeichen, id, Vorgang::Angelegt, l.zielId);
        schritt.abschliessen();
        return true;
    } catch (const wk::db::DbFehler&) {
        // A refused bookmark behaves like one that was there already.
        return false;
    }
}

bool fctLesezeichenLoeschen(int zielTyp, int zielId)
{
    Arbeitsschritt schritt;
    const qint64 n = dm1().ausfuehrenAnzahl(
        QStringLiteral("delete from lesezeichen where ziel_id=:ZIEL_ID and ziel_typ=:ZIEL_TYP and nid=:NID"),
        {{"ZIEL_ID", zielId}, {"ZIEL_TYP", zielTyp}, {"NID", Sitzung::nutzerId}});
    // The delete can remove several of this user's rows on the target. Zero rows returns false
    // before any notice is sent; otherwise one notice with key 0 covers all of them.
    if (n <= 0) return false;
    wk::db::melden(Satzart::Lesezeichen, 0, Vorgang::Geloescht, zielId);
    schritt.abschliessen();
    return true;
}

QVector<LesezeichenSatz> letzteLesezeichen(int anzahl)
{
    QVector<LesezeichenSatz> r;
    // The row limit goes into the SQL text as a number. qMax clamps a negative anzahl to 0, which
    // yields no rows. Rows with equal time stamps come out with the higher id first.
    for (const QVariantMap& z : dm1().fctSQLZeilen(
             QStringLiteral("select first %1 * from lesezeichen where nid=:NID order by zeitstempel desc, id desc")
                 .arg(qMax(0, anzahl)),
             {{"NID", Sitzung::nutzerId}}))
        r << satzAus(z);
    return r;
}

LesezeichenSatz lesezeichenNachGuid(const QString& guid)
{
    // A blank GUID returns a default record (id 0) without querying. When no row matches, value(0)
    // gives an empty map, which also returns the default.
    if (guid.trimmed().isEmpty()) return {};
    const QVariantMap z = dm1()
                              .fctSQLZeilen(QStringLiteral("select * from lesezeichen where guid=:GUID and nid=:NID"),
                                            {{"GUID", guid.trimmed()}, {"NID", Sitzung::nutzerId}})
                              .value(0);
    if (z.isEmpty()) return {};
    return satzAus(z);
}

} // namespace wk::tags

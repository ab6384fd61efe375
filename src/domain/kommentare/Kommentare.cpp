/*
 * Database operations for comments, for route descriptions with their VTAG mark and for day notes,
 * all through the shared dm1() access. Each writing operation runs between creating an
 * Arbeitsschritt and calling abschliessen. Each one reports its change with melden, giving kind,
 * key, action and, where it is passed, the owning record. Deleting an author's comments or a day
 * note first asks the user through dialoge(), and a no leaves the data unchanged.
 */
#include "domain/kommentare/Kommentare.h"

#include "config/Datumsformat.h"
#include "config/Dialoge.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"
#include "db/lookup/Suche.h"

namespace wk::kommentare {

using wk::db::Arbeitsschritt;
using wk::db::dm1;
using wk::db::Satzart;
using wk::db::Vorgang;

namespace {
constexpr int TagNeu = 68;
}

Kommentar fctKommentarLesen(int id)
{
    Kommentar k;
    const auto zeilen = dm1().fctSQLZeilen(
        QStringLiteral("SELECT KOMMENTARE.*, AUTOREN.NIC, Q.Q, Q.TT_TEXT, Q.WKO_TEXT, QUELLEN.akz, QUELLEN.quelle AS QUELLNAME "
                       "FROM KOMMENTARE LEFT JOIN AUTOREN ON AUTOREN.ID = KOMMENTARE.AUTOR "
                       "LEFT JOIN QUELLEN ON QUELLEN.ID = KOMMENTARE.QUELLE LEFT JOIN Q ON Q.ID = KOMMENTARE.QK "
                       "WHERE KOMMENTARE.ID = :ID"),
        {{QStringLiteral("ID"), id}});
    // Without a matching row, the default-constructed Kommentar comes back unchanged.
    if (zeilen.isEmpty()) return k;
    const QVariantMap& z = zeilen.first();
    k.id = z.value(QStringLiteral("ID")).toInt();
    k.zielTyp = z.value(QStringLiteral("ZIEL_TYP")).toInt();
    k.zielId = z.value(QStringLiteral("ZIEL_ID")).toInt();
    k.autorId = z.value(QStringLiteral("AUTOR")).toInt();
    k.nic = z.value(QStringLiteral("NIC")).toString();
    k.zeitstempel = z.value(QStringLiteral("ZEITSTEMPEL")).toDateTime();
    k.q = z.value(QStringLiteral("Q")).toString();
    k.qText = z.value(QStringLiteral("TT_TEXT")).toString();
    k.quelle = z.value(QStringLiteral("QUELLNAME")).toString();
    k.akz = z.value(QStringLiteral("AKZ")).toString();
    k.text = z.value(QStringLiteral("KOMMENTAR")).toString();
    return k;
}

void pcdKommentarLoeschen(int id)
{
    auto& dm = dm1();
    // The target id is read before the delete because the row is gone afterwards and melden needs
    // it.
    const int ziel = int(dm.fctSQLZahl(QStringLiteral("select ziel_id from kommentare where id = :ID"), {{QStringLiteral("ID"), id}}));
    Arbeitsschritt schritt;
    dm.ausfuehren(QStringLiteral("DELETE FROM KOMMENTARE WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
    wk::db::melden(Satzart::Kommentar, id, Vorgang::Geloescht, ziel);
    schritt.abschliessen();
}

bool fctAlsWegbeschreibung(int wegId, const QString& text, bool markieren)
{
    auto& dm = dm1();
    const wk::db::Parameter p{{QStringLiteral("ID"), wegId}};
    const QString alt = dm.fctSQLWert(QStringLiteral("select BESCHREIBUNG from wege where id = :ID"), QStringLiteral("BESCHREIBUNG"), p)
                            .toString();
    // Text already contained anywhere in the old description is not appended again. E.g. old "Riss
    // links" and text "links" give no update and false, while "Ausstieg rechts" gives "Riss
    // links\r\nAusstieg rechts".
    const bool neu = !text.isEmpty() && !alt.contains(text);
    Arbeitsschritt schritt;
    if (neu) {
        const QString beschreibung = alt.isEmpty() ? text : alt + QStringLiteral("\r\n") + text;
        dm.ausfuehren(QStringLiteral("update wege set beschreibung = :BESCHREIBUNG where id = :ID"),
                      {{QStringLiteral("BESCHREIBUNG"), beschreibung}, {QStringLiteral("ID"), wegId}});
        // The owner passed to melden is looked up with fctGipfelIDZuWeg.
        wk::db::melden(Satzart::Weg, wegId, Vorgang::Geaendert, wk::db::fctGipfelIDZuWeg(wegId));
    }
    // Marking does not depend on whether text was appended. This user's old mark on this route is
    // deleted first, so one such VTAG row remains after the insert.
    if (markieren) {
        const wk::db::Parameter t{{QStringLiteral("ID"), wegId}, {QStringLiteral("NID"), wk::db::Sitzung::nutzerId}};
        dm.ausfuehren(QStringLiteral("delete from vtag where ziel_typ = 7 and ziel_id = :ID and nutzer_id = :NID and tag_id = 68"), t);
        const int vtag = dm.fctNeueID(QStringLiteral("VTAG"));
        // A key of 0 or less ends the step with DbFehler before the insert.
        if (vtag <= 0) throw wk::db::DbFehler(QStringLiteral("Kein neuer Schlüssel für VTAG."));
        dm.ausfuehren(QStringLiteral("INSERT INTO VTAG (ID, ZIEL_TYP, ZIEL_ID, NUTZER_ID, TAG_ID, ZEITSTEMPEL) "
                                     "VALUES (:VID, 7, :ID, :NID, :TAG, current_timestamp)"),
                      {{QStringLiteral("VID"), vtag}, {QStringLiteral("ID"), wegId},
                       {QStringLiteral("NID"), wk::db::Sitzung::nutzerId}, {QStringLiteral("TAG"), TagNeu}});
        wk::db::melden(Satzart::Markierung, vtag, Vorgang::Angelegt, wegId);
    }
    schritt.abschliessen();
    return neu;
}

int fctKommentareVonAutor(int autorId)
{
    return int(dm1().fctSQLZahl(QStringLiteral("select count(kommentare.id) as n from kommentare where autor = :ID"),
                                {{QStringLiteral("ID"), autorId}}));
}

QString fctAutorNic(int autorId)
{
    return dm1().fctSQLWert(QStringLiteral("select nic from autoren where id = :ID"), QStringLiteral("NIC"), {{QStringLiteral("ID"), autorId}})
        .toString();
}

int fctKommentareVonAutorLoeschen(int autorId)
{
    const int n = fctKommentareVonAutor(autorId);
    const QString nic = fctAutorNic(autorId);
    // When the author has no comments or no nic, the function returns 0 before asking.
    if (n <= 0 || nic.isEmpty()) return 0;
    if (!wk::dialoge().frageJaNein(QStringLiteral("Alle Kommentare (%1) von %2 jetzt löschen?").arg(n).arg(nic))) return 0;
    // Many comment nodes go at once: one batch notice.
    Arbeitsschritt schritt(Arbeitsschritt::Art::Stapel);
    const qint64 weg = dm1().ausfuehrenAnzahl(QStringLiteral("delete from kommentare where autor = :ID"), {{QStringLiteral("ID"), autorId}});
    // The key is 0 because this one notice covers all the deleted comments.
    wk::db::melden(Satzart::Kommentar, 0, Vorgang::Geloescht);
    schritt.abschliessen();
    // Returns the row count reported by the delete, which may differ from the count shown in the
    // question.
    return int(weg);
}

int fctTagesnotiz(int nutzerId, const QDate& datum)
{
    return wk::db::fctTagesnotizID(nutzerId, datum);
}

QString tagesnotizDatumText(const QDate& datum)
{
    if (!datum.isValid()) return {};
    // Gives weekday name, day with a period, month name and year, with the names from tagesname
    // and monatsname; an invalid date gives an empty text.
    return QStringLiteral("%1, %2. %3 %4")
        .arg(wk::tagesname(datum.dayOfWeek()))
        .arg(datum.day())
        .arg(wk::monatsname(datum.month()))
        .arg(datum.year());
}

bool tagesnotizLeer(const QString& titel, const QString& notiz)
{
    // Text made only of blanks counts as empty; both must be empty.
    return titel.trimmed().isEmpty() && notiz.trimmed().isEmpty();
}

bool fctTagesnotizLoeschen(int id, const QDate& datum)
{
    // An id of 0 or less returns false without sound or question.
    if (id <= 0) return false;
    wk::dialoge().signalton();
    if (!wk::dialoge().frageJaNein(QStringLiteral("Soll diese Notiz zum %1 gelöscht werden?").arg(tagesnotizDatumText(datum))))
        return false;
    Arbeitsschritt schritt;
    dm1().ausfuehren(QStringLiteral("DELETE FROM TAGESNOTIZ WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
    wk::db::melden(Satzart::Tagesnotiz, id, Vorgang::Geloescht);
    schritt.abschliessen();
    // Returns true only after the row was deleted and reported.
    return true;
}

} // namespace wk::kommentare

// Outside keys, authors, comments, day notes, countries, the existence tests
// and the counts.
#include "db/lookup/Suche.h"
#include "db/lookup/SucheIntern.h"

namespace wk::db {

using intern::schluessel;
using intern::vorhanden;

namespace {
// This binds the target type and target key used by the comment and picture tests.
Parameter ziel(int zielTyp, int zielId) { return {{QStringLiteral("ZTYP"), zielTyp}, {QStringLiteral("ZID"), zielId}}; }
Parameter wegUndPerson(int wegId, int personId) { return {{QStringLiteral("WID"), wegId}, {QStringLiteral("PID"), personId}}; }

// The fragment ends with "and ", so each caller appends exactly one condition. first(1) limits the
// query to one row.
const QString SeilschaftAmWeg = QStringLiteral(
    "select first(1) s.id from seilschaft s inner join begehungen b on b.id=s.begehung_id "
    "where b.weg_id=:WID and s.person_id=:PID and ");

// Only ASCII letters, digits, '_' and '$' are accepted, and the text must not be empty.
// isLetterOrNumber also accepts non-ASCII letters, which is why the 0x7F test follows. "GIPFEL"
// passes, while "GIPFEL x" and "Gipfel;" fail.
bool istBezeichner(const QString& s)
{
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$')) || c.unicode() > 0x7F) return false;
    return true;
}
} // namespace

bool fctFremdschluesselSpeichern(const QString& fkey, int zielId, int quelle, int zielTyp)
{
    // This stores one row linking an outside key of a source to a local record of the given target
    // type.
    dm1().ausfuehren(
        QStringLiteral("INSERT INTO FKEY (ZIEL_TYP, ZiEL_ID, QUELLE_ID,FKEY) VALUES (:ZTYP,:ZID,:QUELLE,:FKEY)"),
        {{QStringLiteral("ZTYP"), zielTyp}, {QStringLiteral("ZID"), zielId}, {QStringLiteral("QUELLE"), quelle},
         {QStringLiteral("FKEY"), fkey}});
    return true;
}

int fctFremdschluesselSuchen(const QString& fkey, int zielTyp, int quelle)
{
    // This is the reverse lookup: the local key for an outside key, source and target type.
    return schluessel(QStringLiteral("select ziel_id from fkey where ziel_typ=:ZTYP and quelle_id=:QUELLE and ") +
                          intern::gleich(QStringLiteral("fkey"), QStringLiteral("FKEY")),
                      {{QStringLiteral("ZTYP"), zielTyp}, {QStringLiteral("QUELLE"), quelle}, {QStringLiteral("FKEY"), fkey}});
}

int fctAutorID(const QString& nic, int quelle, bool anlegen)
{
    const QString sql = QStringLiteral("select id from autoren where (quelle=:quelle) and (nic=:nic)");
    const Parameter p{{QStringLiteral("QUELLE"), quelle}, {QStringLiteral("NIC"), nic}};
    // Lookup and read-back share one statement and one parameter set. A missing author is inserted
    // only when anlegen is set, then read again.
    int id = schluessel(sql, p);
    if (id || !anlegen) return id;
    dm1().ausfuehren(QStringLiteral("insert into autoren (nic, quelle) values (:nic, :quelle)"), p);
    return schluessel(sql, p);
}

int fctKommentarID(int quelle, const QString& quellId)
{
    return schluessel(QStringLiteral("SELECT ID FROM KOMMENTARE WHERE QUELLE=:QUELLE AND QUELL_ID=:QUELL_ID"),
                      {{QStringLiteral("QUELLE"), quelle}, {QStringLiteral("QUELL_ID"), quellId}});
}

int fctTagesnotizID(int nutzerId, const QDate& datum)
{
    // An invalid date gives 0 without a query.
    if (!datum.isValid()) return 0;
    return schluessel(QStringLiteral("SELECT ID FROM TAGESNOTIZ WHERE  NUTZER=:NID AND DATUM=:DATUM"),
                      {{QStringLiteral("NID"), nutzerId}, {QStringLiteral("DATUM"), datum}});
}

int fctLandID(const QString& land)
{
    // Cast, so a full country name longer than any code is no truncation error.
    const auto rows = intern::zeilen(QStringLiteral("select id from land where (nkz=CAST(:land AS VARCHAR(8000))) or "
                                                    "(land=CAST(:land AS VARCHAR(8000)))"),
                                     {{QStringLiteral("LAND"), land}});
    // The text may match either the code or the name. Only a single hit counts, so no match or
    // several matches give 0.
    return rows.size() == 1 ? rows.first().value(QStringLiteral("ID")).toInt() : 0;
}

bool fctWKOAusschluss(const QString& guid)
{
    return vorhanden(QStringLiteral("select first(1) id from wko_importausschluss where guid=:GUID"),
                     {{QStringLiteral("GUID"), guid}});
}

bool fctKommentarVorhanden(int zielTyp, int zielId)
{
    return vorhanden(QStringLiteral("select first(1) id from kommentare where ziel_typ=:ztyp and ziel_id=:zid"), ziel(zielTyp, zielId));
}

bool fctBildVorhanden(int zielTyp, int zielId)
{
    return vorhanden(QStringLiteral("select first(1) id from bilder where ziel_typ=:ztyp and ziel_id=:zid"), ziel(zielTyp, zielId));
}

bool fctGipfelVorstiegVorhanden(int gipfelId, int personId)
{
    // This counts only rope rows on any route of the summit that are leads (V "T") and not
    // attempts.
    return vorhanden(QStringLiteral("select first(1) s.id from seilschaft s inner join begehungen b on b.id=s.begehung_id "
                                    "inner join wege w on w.id=b.weg_id "
                                    "where w.gipfel_id=:GID and s.person_id=:PID and s.v='T' and s.versuch='F'"),
                     {{QStringLiteral("GID"), gipfelId}, {QStringLiteral("PID"), personId}});
}

bool fctWegVorstiegVorhanden(int wegId, int personId)
{
    return vorhanden(SeilschaftAmWeg + QStringLiteral("s.v='T' and s.versuch='F'"), wegUndPerson(wegId, personId));
}

bool fctWegBegehungVorhanden(int wegId, int personId)
{
    // Any ascent that is not an attempt counts, led or not. fctVersuchVorhanden counts only
    // attempts.
    return vorhanden(SeilschaftAmWeg + QStringLiteral("s.versuch='F'"), wegUndPerson(wegId, personId));
}

bool fctVersuchVorhanden(int wegId, int personId)
{
    return vorhanden(SeilschaftAmWeg + QStringLiteral("s.versuch='T'"), wegUndPerson(wegId, personId));
}

bool fctMSLVorhanden(int wegId)
{
    // The count comes back through schluessel and is tested for being above zero.
    return schluessel(QStringLiteral("select count(id) as n from msl where weg_id=:ID"), {{QStringLiteral("ID"), wegId}}) > 0;
}

int fctAnzahlBegehungen(int personId, bool gemeinsam)
{
    // The plain count takes the person's non-attempt rope rows on routes of typ 0.
    if (!gemeinsam)
        return schluessel(QStringLiteral(
                              "select count(seilschaft.id) as n from seilschaft inner join begehungen on "
                              "begehungen.id=seilschaft.begehung_id inner join wege on wege.id=begehungen.weg_id "
                              "where person_id=:PID  and  wege.typ=0 and seilschaft.versuch='F' "),
                          {{QStringLiteral("PID"), personId}});
    // The joint count keeps only ascents where the session's person is also in the rope, with
    // summit typ below 100 and route typ below 30.
    return schluessel(QStringLiteral(
                          "select count(seilschaft.id) as n from seilschaft inner join begehungen on "
                          "begehungen.id=seilschaft.begehung_id inner join wege on wege.id=begehungen.weg_id "
                          "inner join gipfel on gipfel.id=wege.gipfel_id where (seilschaft.person_id=:pid)  and "
                          "(seilschaft.versuch='F')  and (gipfel.typ < 100)  and (wege.typ < 30)  and "
                          "begehungen.id in (select begehung_id from seilschaft where person_id=:ICH) "),
                      {{QStringLiteral("PID"), personId}, {QStringLiteral("ICH"), Sitzung::personId}});
}

int fctMaxPosNrGipfel(int gebietId)
{
    return schluessel(QStringLiteral("SELECT MAX(posnr) AS MaxPosNr FROM gipfel WHERE gebiet_id=:ID"),
                      {{QStringLiteral("ID"), gebietId}});
}

int fctAenderungenSeit(const QString& tabelle, const QDateTime& seit, const QString& modus)
{
    // The table name stands in the statement, so only a plain name will do.
    if (!istBezeichner(tabelle) || !seit.isValid()) return 0;
    // The mode is matched regardless of case. Any other mode adds no condition and counts every
    // row of the table.
    QString sql = QStringLiteral("SELECT COUNT(ID) AS N FROM ") + tabelle;
    const QString m = modus.toUpper();
    Parameter p;
    if (m == QLatin1String("UPDATES"))
        sql += QStringLiteral(" WHERE LASTUPDATE >= :SEIT");
    else if (m == QLatin1String("INSERTS"))
        sql += QStringLiteral(" WHERE INDATE >= :SEIT");
    else if (m == QLatin1String("BOTH"))
        sql += QStringLiteral(" WHERE INDATE >= :SEIT OR LASTUPDATE >= :SEIT");
    // SEIT is bound only when the chosen mode put it into the statement.
    if (sql.contains(QLatin1String(":SEIT"))) {
        // Whole seconds, as the time is written as dd.mm.yyyy hh:nn:ss.
        QDateTime t = seit;
        // Milliseconds are dropped, so 10:15:30.750 is bound as 10:15:30.
        t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
        p.push_back({QStringLiteral("SEIT"), t});
    }
    return schluessel(sql, p);
}

} // namespace wk::db

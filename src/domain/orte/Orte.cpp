/*
 * Implements the widget-free place logic: name cleanup, the closure period kept as day-of-year
 * numbers in SPERRDATAB and SPERRDATBIS, coordinate texts, summit counting through database
 * procedures, choice lists, summit groups and deletion. All database work goes through dm1(). Read
 * helpers catch DbFehler and answer 0 or an empty list. Writes run inside a wk::db::Arbeitsschritt
 * that is finished with abschliessen() only after melden() has announced the change, so an early
 * return or an exception leaves the step unfinished. The deletion functions commit pending work,
 * then check and ask through dialoge() before any row is touched.
 */
#include "domain/orte/Orte.h"

#include "config/Dialoge.h"
#include "config/Einstellungen.h"
#include "config/Konfiguration.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"

#include <QLocale>

namespace wk::orte {

using wk::db::dm1;
using wk::db::Sitzung;

QString fctNameBereinigen(const QString& name)
{
    QString s = name;
    // Both replacements work on a copy, so the caller's string is unchanged; for example O'Brien
    // becomes O´Brien.
    s.replace(QLatin1Char('\''), QChar(0x00B4));
    s.replace(QLatin1Char('"'), QChar(0x00A8));
    return s;
}

// ------------------------------------------------------------ closure period

namespace sperrung {

namespace {
// Every day-of-year number is read against 1901, a non-leap year, so day 60 is always 1 March and
// no stored number means 29 February.
const QDate Neujahr1901(1901, 1, 1);

// A missing value can arrive as an invalid or as a null QVariant; both count as absent.
bool zahlDa(const QVariant& v) { return v.isValid() && !v.isNull(); }
} // namespace

int tagDesJahres(const QString& ddmm)
{
    const QString t = ddmm.trimmed();
    // Only the full "dd.mm." form of six characters is read: "1.3." gives 0, and so does "29.02.",
    // which is no date in 1901.
    if (t.size() != 6) return 0;
    const QDate d = QDate::fromString(t + QStringLiteral("1901"), QStringLiteral("dd.MM.yyyy"));
    return d.isValid() ? d.dayOfYear() : 0;
}

// Example: tag 1 gives "01.01." and tag 74 gives "15.03.". A tag past 365 runs into 1902 but still
// shows only day and month.
QString text(int tag) { return Neujahr1901.addDays(tag - 1).toString(QStringLiteral("dd.MM.")); }

QString vonText(const QVariant& ab, const QVariant& bis)
{
    // A period exists only when both numbers are present and the start is positive; a length
    // without a start shows nothing.
    if (!zahlDa(ab) || !zahlDa(bis) || ab.toInt() <= 0) return {};
    return text(ab.toInt());
}

QString bisText(const QVariant& ab, const QVariant& bis)
{
    if (!zahlDa(ab) || !zahlDa(bis) || ab.toInt() <= 0) return {};
    // The end is the start plus the stored length: ab 60 and bis 14 give text(74), "15.03.".
    return text(ab.toInt() + bis.toInt());
}

bool heuteGesperrt(const QVariant& ab, const QVariant& bis, const QDate& heute)
{
    if (!zahlDa(ab) || !zahlDa(bis) || ab.toInt() <= 0) return false;
    // The start is counted from 1 January of heute's own year, so in a leap year day 60 falls on
    // 29 February. Both ends are inclusive. Example: ab 60, bis 14 and heute 10 March 2023 give 1
    // to 15 March, so the answer is true.
    const QDate von = QDate(heute.year(), 1, 1).addDays(ab.toInt() - 1);
    const QDate bisTag = von.addDays(bis.toInt());
    return heute >= von && heute <= bisTag;
}

void vonGeaendert(wk::db::Datensatz& ds, const QString& von)
{
    const int tag = tagDesJahres(von);
    if (tag <= 0) return;
    // The field is written only when it is null or differs from the typed day, so retyping the
    // same date leaves the dataset untouched.
    if (ds.wert(QStringLiteral("SPERRDATAB")).toInt() != tag || ds.wert(QStringLiteral("SPERRDATAB")).isNull())
        ds.setzeWert(QStringLiteral("SPERRDATAB"), tag);
}

void bisGeaendert(wk::db::Datensatz& ds, const QString& bis)
{
    const int tag = tagDesJahres(bis);
    const QVariant ab = ds.wert(QStringLiteral("SPERRDATAB"));
    // A length needs a stored start. Example: start 60 and end "15.03." (74) store 14. An end
    // before the start is stored as a negative length.
    if (tag <= 0 || !zahlDa(ab)) return;
    const int laenge = tag - ab.toInt();
    if (ds.wert(QStringLiteral("SPERRDATBIS")).isNull() || ds.wert(QStringLiteral("SPERRDATBIS")).toInt() != laenge)
        ds.setzeWert(QStringLiteral("SPERRDATBIS"), laenge);
}

QString verlassen(wk::db::Datensatz& ds, const QString& von, const QString& bis, bool vonFeld)
{
    QString start = von;
    // Blank text and ".." both count as an empty input.
    const bool vonLeer = von.trimmed().isEmpty() || von.trimmed() == QStringLiteral("..");
    const bool bisLeer = bis.trimmed().isEmpty() || bis.trimmed() == QStringLiteral("..");
    // Emptying an input clears its own field and posts at once, whatever the summit's status.
    if (vonFeld && vonLeer) {
        ds.setzeWert(QStringLiteral("SPERRDATAB"), QVariant());
        ds.post();
        return start;
    }
    if (!vonFeld && bisLeer) {
        ds.setzeWert(QStringLiteral("SPERRDATBIS"), QVariant());
        ds.post();
        return start;
    }
    // Only a summit with status StatusSperrung has its period settled. For any other status the
    // text comes back unchanged and nothing is written.
    if (ds.wert(QStringLiteral("STATUS")).toInt() != StatusSperrung) return start;
    // An end typed without a start gets the start "01.01." (day 1). Example: end "15.03." then
    // stores SPERRDATAB 1 and SPERRDATBIS 73.
    if (!vonFeld && vonLeer) start = QStringLiteral("01.01.");
    const int a = tagDesJahres(start);
    if (a <= 0) return start;   // unreadable: the stored values stay
    ds.setzeWert(QStringLiteral("SPERRDATAB"), a);
    const int b = tagDesJahres(bis);
    // An unreadable end leaves the stored length as it was.
    if (b > 0) ds.setzeWert(QStringLiteral("SPERRDATBIS"), b - a);
    return start;
}

} // namespace sperrung

// ------------------------------------------------------------ coordinates

namespace gps {

namespace {
// A decimal comma and a point are both accepted. Empty or non-numeric text fails and leaves x at
// 0.
bool lesen(const QString& text, double& x)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    x = t.toDouble(&ok);
    return ok && !t.isEmpty();
}
} // namespace

QString eingabe(const QString& text, QChar dezimal)
{
    // Only a comma locale changes the text; any other separator gets the input back as typed.
    if (dezimal != QLatin1Char(',')) return text;
    QString t = text;
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString laengeText(const QString& text)
{
    double x = 0;
    // Exactly 0 names no hemisphere. Example: "-13,7" gives "westlicher Länge".
    if (!lesen(text, x) || x == 0) return {};
    return x > 0 ? QStringLiteral("östlicher Länge") : QStringLiteral("westlicher Länge");
}

QString breiteText(const QString& text)
{
    double x = 0;
    if (!lesen(text, x) || x == 0) return {};
    return x > 0 ? QStringLiteral("nördlicher Breite") : QStringLiteral("südlicher Breite");
}

QString anzeige(const QVariant& wert, QChar dezimal)
{
    if (!wert.isValid() || wert.isNull()) return {};
    // A stored string is shown as it is. A number is printed with up to 12 significant digits, so
    // 13.7375 shows as "13,7375" in a comma locale.
    QString t = wert.typeId() == QMetaType::QString ? wert.toString() : QString::number(wert.toDouble(), 'g', 12);
    return eingabe(t, dezimal);
}

} // namespace gps

// ------------------------------------------------------------ summit number

int fctGipfelNummer(int gipfelId)
{
    // The setting picks the procedure: "Gipfel" counts summits only, "Alles" or "Alle" count every
    // target. Any other value answers 0 without a query.
    QString typen = wk::einstellung::GipfelzaehlungTypen.vorgabeSichern();
    QString prozedur;
    if (typen == QStringLiteral("Gipfel"))
        prozedur = QStringLiteral("BESTIEGENE_GIPFEL");
    else if (typen == QStringLiteral("Alles") || typen == QStringLiteral("Alle"))
        prozedur = QStringLiteral("BESTIEGENE_ZIELE");
    else
        return 0;
    try {
        auto& dm = dm1();
        // The summit's region is found through its area, and its MID_R is passed to the procedure
        // with the current person.
        const QString midR = dm.fctSQLWert(QStringLiteral("SELECT MID_R FROM Regionen  inner join gebiete on gebiete.region_id=regionen.id "
                                                          " inner join gipfel on gipfel.gebiet_id=gebiete.id  where GIPFEL.ID=:ID"),
                                           QStringLiteral("MID_R"), {{QStringLiteral("ID"), gipfelId}})
                                 .toString();
        // Only one of the two fixed procedure names is put into the statement through arg().
        const QVariant n = dm.fctSQLWert(QStringLiteral("select * from %1(:MID_R,:PID)  where gipfel_id=:ID").arg(prozedur),
                                         QStringLiteral("N_GIPFEL"),
                                         {{QStringLiteral("MID_R"), midR},
                                          {QStringLiteral("PID"), Sitzung::personId},
                                          {QStringLiteral("ID"), gipfelId}});
        return n.toInt();
    } catch (const wk::db::DbFehler&) {
        return 0;
    }
}

int fctGipfelMitNummer(int n)
{
    try {
        // The region is fixed in the statement, so n is always counted within that one region.
        return dm1()
            .fctSQLWert(QStringLiteral("select Gipfel_ID from BESTIEGENE_GIPFEL('SSZ',:PID)  where n_gipfel=:N"),
                        QStringLiteral("GIPFEL_ID"), {{QStringLiteral("PID"), Sitzung::personId}, {QStringLiteral("N"), n}})
            .toInt();
    } catch (const wk::db::DbFehler&) {
        return 0;
    }
}

int fctGipfelBesteigungen(int gipfelId)
{
    try {
        // coalesce turns "no rows" into 0; each row contributes c_n plus c_v.
        return int(dm1().fctSQLZahl(QStringLiteral("select coalesce(sum(c_n + c_v), 0) from count_gipfelbest "
                                                   "where gipfel_id=:ID and person_id=:PID"),
                                    {{QStringLiteral("ID"), gipfelId}, {QStringLiteral("PID"), Sitzung::personId}}));
    } catch (const wk::db::DbFehler&) {
        return 0;
    }
}

QString fctGipfelStatus(int nummer, bool geografisch, int anzahlBegehungen)
{
    // Example: nummer 12, geografisch, 3 ascents give "12. Gipfel | 3 Besteigungen". Nummer 0 with
    // no ascents gives " Unbestiegen" with a leading space. When geografisch is false, only the
    // number part remains, which may be empty.
    QString t = nummer > 0 ? QString::number(nummer) + QStringLiteral(". Gipfel") : QString();
    if (geografisch) {
        if (anzahlBegehungen <= 0)
            t += QStringLiteral(" Unbestiegen");
        else if (anzahlBegehungen == 1)
            t += QStringLiteral(" | Eine Besteigung");
        else
            t += QStringLiteral(" | %1 Besteigungen").arg(anzahlBegehungen);
    }
    return t;
}

// ------------------------------------------------------------ choice lists

namespace {
// The text column is read under the upper-case name the callers pass, and the key always comes
// from ID. On an error the message is only logged and the list comes back as collected.
Auswahl tabelle(const QString& sql, const QString& textSpalte, const wk::db::Parameter& p = {})
{
    Auswahl r;
    try {
        for (const QVariantMap& z : dm1().fctSQLZeilen(sql, p))
            r.append({z.value(textSpalte).toString().trimmed(), z.value(QStringLiteral("ID")).toInt()});
    } catch (const wk::db::DbFehler& e) {
        qWarning("Auswahlliste: %s", qPrintable(e.text()));
    }
    return r;
}
} // namespace

Auswahl laenderAuswahl(bool alle)
{
    // With alle false only countries marked typisch='T' are listed.
    return tabelle(alle ? QStringLiteral("select id, land from land order by land")
                        : QStringLiteral("select id, land from land where typisch='T' order by land"),
                   QStringLiteral("LAND"));
}
Auswahl gesteinAuswahl() { return tabelle(QStringLiteral("select id, gestein from gesteine order by gestein"), QStringLiteral("GESTEIN")); }
Auswahl skalenAuswahl() { return tabelle(QStringLiteral("select id, skala from skalen order by skala"), QStringLiteral("SKALA")); }
Auswahl gipfeltypAuswahl() { return tabelle(QStringLiteral("select id, typ from gipfeltypen order by id"), QStringLiteral("TYP")); }
Auswahl statusAuswahl() { return tabelle(QStringLiteral("select id, status from status order by id"), QStringLiteral("STATUS")); }

Auswahl ortstypAuswahl() { return tabelle(QStringLiteral("select id, typ from ortstypen order by id"), QStringLiteral("TYP")); }

int fctAusgangspunktSuchen(const QString& text)
{
    if (text.trimmed().isEmpty()) return 0;
    try {
        // Both sides are upper-cased by osupper, so the match ignores case. "first 1" picks a
        // single key when names repeat.
        return int(dm1().fctSQLZahl(QStringLiteral("select first 1 id from alporte where osupper(ort) = osupper(:N)"),
                                    {{QStringLiteral("N"), text.trimmed()}}));
    } catch (const wk::db::DbFehler&) {
        return 0;
    }
}

QStringList fctAusgangspunkte()
{
    QStringList r;
    try {
        // Errors are swallowed here without a log, so the search list may simply be empty.
        for (const QVariantMap& z : dm1().fctSQLZeilen(QStringLiteral("select distinct ort from alporte")))
            r << z.value(QStringLiteral("ORT")).toString();
    } catch (const wk::db::DbFehler&) {
    }
    return r;
}

Auswahl gruppenAuswahl(int gebietId)
{
    return tabelle(QStringLiteral("select id, gruppe from gipfelgruppen where gebiet_id=:G order by gruppe"), QStringLiteral("GRUPPE"),
                   {{QStringLiteral("G"), gebietId}});
}

// The hint column is upper-cased to match the row keys. A hint follows after two spaces: Q "3"
// with hint "gut" gives "3  gut".
Auswahl qAuswahl(const QString& hinweisSpalte)
{
    Auswahl r;
    try {
        for (const QVariantMap& z : dm1().QQ()) {
            const QString hinweis = z.value(hinweisSpalte.toUpper()).toString().trimmed();
            QString t = z.value(QStringLiteral("Q")).toString().trimmed();
            if (!hinweis.isEmpty()) t += QStringLiteral("  ") + hinweis;
            r.append({t, z.value(QStringLiteral("ID")).toInt()});
        }
    } catch (const wk::db::DbFehler& e) {
        qWarning("Auswahlliste: %s", qPrintable(e.text()));
    }
    return r;
}

// ------------------------------------------------------------ summit groups

int fctNeueGruppe(int gebietId)
{
    auto& dm = dm1();
    // The step starts before the key is taken, so the key, the insert and the notice belong to one
    // unit.
    wk::db::Arbeitsschritt schritt;
    const int neu = dm.fctNeueID(QStringLiteral("GIPFELGRUPPEN"));
    // Throwing here leaves the step unfinished and inserts nothing.
    if (neu <= 0) throw wk::db::DbFehler(QStringLiteral("Es konnte kein Schlüssel für die neue Gruppe vergeben werden."));
    // No name is written, which makes this the unnamed group that pcdUnbenannteGruppeVerwerfen
    // removes if it stays so.
    dm.ausfuehren(QStringLiteral("insert into gipfelgruppen (id, gebiet_id, b) values (:ID, :G, 'F')"),
                  {{QStringLiteral("ID"), neu}, {QStringLiteral("G"), gebietId}});
    wk::db::melden(wk::db::Satzart::Gruppe, neu, wk::db::Vorgang::Angelegt, gebietId);
    schritt.abschliessen();
    return neu;
}

void pcdGipfelInGruppe(int gipfelId, int gruppeId)
{
    auto& dm = dm1();
    wk::db::Arbeitsschritt schritt;
    // The area is read first so the notice can name the summit's parent.
    const int gebiet = int(dm.fctSQLZahl(QStringLiteral("select gebiet_id from gipfel where id=:ID"), {{QStringLiteral("ID"), gipfelId}}));
    dm.ausfuehren(QStringLiteral("update gipfel set gruppe_id=:G where id=:ID"),
                  {{QStringLiteral("G"), gruppeId}, {QStringLiteral("ID"), gipfelId}});
    wk::db::melden(wk::db::Satzart::Gipfel, gipfelId, wk::db::Vorgang::Verschoben, gebiet);
    schritt.abschliessen();
}

void pcdUnbenannteGruppeVerwerfen(int gruppeId)
{
    auto& dm = dm1();
    wk::db::Arbeitsschritt schritt;
    const QVariant name = dm.fctSQLErsterWert(QStringLiteral("select gruppe from gipfelgruppen where id=:ID"), {{QStringLiteral("ID"), gruppeId}});
    // A named group is kept; the return skips abschliessen, but nothing was changed.
    if (!name.toString().trimmed().isEmpty()) return;
    const int gebiet = int(dm.fctSQLZahl(QStringLiteral("select gebiet_id from gipfelgruppen where id=:ID"), {{QStringLiteral("ID"), gruppeId}}));
    // The notice goes out only when a row was really deleted, and the step is finished either way.
    if (dm.ausfuehrenAnzahl(QStringLiteral("delete from gipfelgruppen where id=:ID"), {{QStringLiteral("ID"), gruppeId}}) > 0)
        wk::db::melden(wk::db::Satzart::Gruppe, gruppeId, wk::db::Vorgang::Geloescht, gebiet);
    schritt.abschliessen();
}

// ------------------------------------------------------------ deletion

QString textFremdeBegehungen(int art)
{
    // Every kind other than Region and Gebiet, groups included, gets the summit text.
    switch (art) {
    case art::Region: return QStringLiteral("Es gibt noch Begehungen anderer Nutzer zu dieser Region!");
    case art::Gebiet: return QStringLiteral("Es gibt noch Begehungen anderer Nutzer zu diesem Gebiet!");
    default: return QStringLiteral("Es gibt noch Begehungen anderer Nutzer zu diesem Gipfel!");
    }
}

QString textLoeschFrage(int art, const QString& name)
{
    switch (art) {
    case art::Region: return QStringLiteral("Soll diese Region (") + name + QStringLiteral(") gelöscht werden?");
    case art::Gebiet: return QStringLiteral("Soll dieses Gebiet (") + name + QStringLiteral(") gelöscht werden?");
    default: return QStringLiteral("Soll dieser Gipfel (") + name + QStringLiteral(") gelöscht werden?");
    }
}

bool fctBegehungenAndererNutzer(int art, int id)
{
    QString bedingung;
    switch (art) {
    // The conditions use the table aliases of the statement below. Any other kind, groups
    // included, answers false without a query.
    case art::Region: bedingung = QStringLiteral("a.region_id=:ID"); break;
    case art::Gebiet: bedingung = QStringLiteral("g.gebiet_id=:ID"); break;
    case art::Gipfel: bedingung = QStringLiteral("g.id=:ID"); break;
    default: return false;
    }
    const QString sql = QStringLiteral(
        "select first 1 s.id from seilschaft s join begehungen b on b.id=s.begehung_id "
        "join wege w on w.id=b.weg_id join gipfel g on g.id=w.gipfel_id join gebiete a on a.id=g.gebiet_id "
        "where %1 and s.person_id<>:PID and s.person_id in (select person from nutzer where person is not null)")
                            .arg(bedingung);
    // A non-null ID means at least one such ascent exists.
    return dm1().fctSQLWert(sql, QStringLiteral("ID"), {{QStringLiteral("ID"), id}, {QStringLiteral("PID"), Sitzung::personId}})
        .isNull() == false;
}

bool fctOrtLoeschen(int art, int id, const QString& name)
{
    auto& dm = dm1();
    // Pending work is committed before the check and the questions, so the step below holds only
    // the deletion.
    dm.commitRetaining();
    if (fctBegehungenAndererNutzer(art, id)) {
        wk::dialoge().fehler(textFremdeBegehungen(art));
        return false;
    }
    wk::dialoge().signalton();
    if (!wk::dialoge().frageJaNein(textLoeschFrage(art, name))) return false;
    const wk::db::Parameter p{{QStringLiteral("ID"), id}};
    // The delete triggers take everything below along (the rope-team rows
    // collected, numbers and counts once at the end); the summits left are
    // numbered afresh in the same step.
    wk::db::Arbeitsschritt schritt;
    // The parent key must be read before the delete, while the row still exists. It goes into the
    // notice and, for a summit, into the renumbering.
    int eltern = 0;
    switch (art) {
    case art::Region:
        eltern = int(dm.fctSQLZahl(QStringLiteral("select land_id from regionen where id=:ID"), p));
        dm.ausfuehren(QStringLiteral("delete from regionen where id=:ID"), p);
        break;
    case art::Gebiet:
        eltern = int(dm.fctSQLZahl(QStringLiteral("select region_id from gebiete where id=:ID"), p));
        dm.ausfuehren(QStringLiteral("delete from gebiete where id=:ID"), p);
        break;
    case art::Gipfel:
        eltern = int(dm.fctSQLZahl(QStringLiteral("select gebiet_id from gipfel where id=:ID"), p));
        dm.ausfuehren(QStringLiteral("delete from gipfel where id=:ID"), p);
        // Only deleting a summit renumbers the remaining summits of its area.
        dm.pcdPosNrNeuGipfel(eltern);
        break;
    default: return false;
    }
    // The cast is valid because the art constants are the Satzart values.
    wk::db::melden(wk::db::Satzart(art), id, wk::db::Vorgang::Geloescht, eltern);
    schritt.abschliessen();
    return true;
}

GruppeLoeschen fctGruppeLoeschen(int gruppeId, const std::function<bool()>& vorDemLoeschen)
{
    auto& dm = dm1();
    dm.commitRetaining();
    if (!wk::dialoge().frageJaNein(TextGruppeLoeschen)) return GruppeLoeschen::Nein;
    // The callback runs after the first Yes. A refusal returns Nein before anything is deleted.
    if (vorDemLoeschen && !vorDemLoeschen()) return GruppeLoeschen::Nein;
    const wk::db::Parameter p{{QStringLiteral("ID"), gruppeId}};
    wk::db::Arbeitsschritt schritt;
    // The area is read before the row disappears, for the notice.
    const int gebiet = int(dm.fctSQLZahl(QStringLiteral("select gebiet_id from gipfelgruppen where id=:ID"), p));
    dm.ausfuehren(QStringLiteral("delete from gipfelgruppen where id=:ID"), p);
    // The user may still take it back: the step is undone whole.
    if (wk::dialoge().frageJaNeinAbbrechen(TextGruppeBestaetigen) != Antwort::Ja) return GruppeLoeschen::Zurueckgenommen;
    // Its summits stay and now stand directly in the area.
    wk::db::melden(wk::db::Satzart::Gruppe, gruppeId, wk::db::Vorgang::Geloescht, gebiet);
    schritt.abschliessen();
    return GruppeLoeschen::Geloescht;
}

} // namespace wk::orte

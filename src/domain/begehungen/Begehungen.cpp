/*
 * Domain operations for ascents (BEGEHUNGEN) and their rope teams (SEILSCHAFT rows), all through
 * the shared data module dm1(). They cover creating and deleting ascents, adding, removing and
 * reordering participants, finding ascents by the session person's running numbers, and the
 * prompts after a save. An uncertain date is stored as a real date plus the DU flag: year-only as
 * 31 December, month-only as the 1st, and the text helpers decode that convention. Multi-row
 * changes run inside an Arbeitsschritt and call wk::db::melden before abschliessen, while single
 * inserts use commitRetaining. Sitzung::personId and Sitzung::nutzerId select the current user's
 * rows.
 */
#include "domain/begehungen/Begehungen.h"

#include "db/Aenderungen.h"

#include "config/Dialoge.h"
#include "config/Einstellungen.h"
#include "config/Konfiguration.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"
#include "db/Datensatz.h"
#include "domain/orte/Orte.h"

namespace wk::begehungen {

using wk::db::dm1;
using wk::db::Sitzung;

namespace {
const char* const Monate[] = {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli",
                              "August", "September", "Oktober", "November", "Dezember"};
} // namespace

// Months 1..12 index the German names. Any other value gives an empty string, which the callers
// below embed as is.
QString monatsname(int monat)
{
    return monat >= 1 && monat <= 12 ? QString::fromUtf8(Monate[monat - 1]) : QString();
}

// Encodes an uncertain date: (2010, 5) gives 1.5.2010, (2010, 0) or month 13 gives 31.12.2010, and
// a year ≤ 0 gives no date.
std::optional<QDate> unsicheresDatum(int jahr, int monat)
{
    if (jahr <= 0) return std::nullopt;
    if (monat >= 1 && monat <= 12) return QDate(jahr, monat, 1);
    return QDate(jahr, 12, 31);
}

// A certain date prints as dd.MM.yyyy. An uncertain 31.12.2010 prints as "2010", and an uncertain
// 1.5.2010 as "Mai 2010", prefixed by duText when that is not blank. An uncertain date on any
// other day matches neither convention and yields an empty string.
QString datumText(const QVariant& datum, bool unsicher, const QString& duText)
{
    const QDate d = datum.toDate();
    if (!unsicher) return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    if (!d.isValid()) return {};
    if (d.month() == 12 && d.day() == 31) return QString::number(d.year());
    if (d.day() == 1) {
        const QString t = duText.trimmed();
        return (t.isEmpty() ? QString() : t + QLatin1Char(' ')) + monatsname(d.month()) + QLatin1Char(' ')
               + QString::number(d.year());
    }
    return {};
}

// Tooltip form of the same convention, e.g. a certain 5.5.2010 gives "Datum der Begehung: 05. Mai
// 2010". An uncertain date outside the convention falls back to the plain numeric date.
QString datumTitel(const QVariant& datum, bool unsicher)
{
    const QDate d = datum.toDate();
    if (!d.isValid()) return QStringLiteral("Kein Datum gespeichert");
    if (!unsicher)
        return QStringLiteral("Datum der Begehung: ") + QString::number(d.day()).rightJustified(2, QLatin1Char('0'))
               + QStringLiteral(". ") + monatsname(d.month()) + QLatin1Char(' ') + QString::number(d.year());
    if (d.month() == 12 && d.day() == 31)
        return QStringLiteral("Begehung dem Jahr %1 zugeordnet").arg(d.year());
    if (d.day() == 1)
        return QStringLiteral("Begehung dem Monat %1 %2 zugeordnet").arg(monatsname(d.month())).arg(d.year());
    return QStringLiteral("Datum der Begehung: ") + d.toString(QStringLiteral("dd.MM.yyyy"));
}

// A null, non-numeric or below-1 count gives an empty string; 3 gives "3. Begehung".
QString zaehlungText(const QVariant& gez)
{
    bool ok = false;
    const int n = gez.toInt(&ok);
    if (gez.isNull() || !ok || n < 1) return {};
    return QString::number(n) + QStringLiteral(". Begehung");
}

// Returns 0 when no ID can be drawn. The default date keeps its DU flag only if it is valid;
// otherwise today is used as a certain date. INNUTZER stays NULL when no user is logged in.
int fctNeueBegehung(int wegId)
{
    auto& dm = dm1();
    dm.commitRetaining();
    const int id = dm.fctNeueID(QStringLiteral("BEGEHUNGEN"));
    if (id <= 0) return 0;
    QDate datum = dm.vorgabeDatum();
    // The last date keeps its uncertainty: "2010" must not become 31.12.2010 exactly.
    const bool unsicher = datum.isValid() && dm.vorgabeUnsicher();
    if (!datum.isValid()) datum = QDate::currentDate();
    // A step of its own: undone, the new ascent goes again (a cancel takes both back).
    wk::db::Arbeitsschritt schritt(dm, QStringLiteral("Begehung anlegen"));
    dm.ausfuehren(
        QStringLiteral("INSERT INTO BEGEHUNGEN (ID, BEG_GUID, WEG_ID, X, DU, DATUM, INNUTZER) "
                       "VALUES (:ID, :GUID, :WEG, 'F', :DU, :DATUM, :NUTZER)"),
        {{"ID", id}, {"GUID", wk::db::TDM1::fctNeueGUID()}, {"WEG", wegId}, {"DATUM", datum},
         {"DU", unsicher ? QStringLiteral("T") : QStringLiteral("F")},
         {"NUTZER", Sitzung::nutzerId > 0 ? QVariant(Sitzung::nutzerId) : QVariant()}});
    schritt.abschliessen();
    return id;
}

namespace {
// The ascent and its rope team go together or not at all.
void begehungEntfernen(wk::db::TDM1& dm, int begehungId)
{
    // Rope-team rows are deleted before the ascent row, so no SEILSCHAFT row is left pointing at a
    // deleted ascent.
    dm.ausfuehren(QStringLiteral("DELETE FROM SEILSCHAFT WHERE BEGEHUNG_ID=:ID"), {{"ID", begehungId}});
    dm.ausfuehren(QStringLiteral("DELETE FROM BEGEHUNGEN WHERE ID=:ID"), {{"ID", begehungId}});
}
} // namespace

// Pending edits in both datasets are cancelled first, then both tables are cleared in one step.
// Unlike fctBegehungLoeschen, there is no question and no melden.
void pcdNeueBegehungVerwerfen(int begehungId)
{
    auto& dm = dm1();
    if (dm.SetBegehung().bearbeitet()) dm.SetBegehung().abbrechen();
    if (dm.SetSeilschaft().bearbeitet()) dm.SetSeilschaft().abbrechen();
    wk::db::Arbeitsschritt schritt(dm);
    begehungEntfernen(dm, begehungId);
    schritt.abschliessen();
}

bool fctBegehungLoeschen(int begehungId)
{
    auto& dm = dm1();
    // The date is read only for the question. A missing row gives an empty map and so an empty
    // date text.
    const QVariantMap z = dm.fctSQLZeilen(QStringLiteral("SELECT DATUM, DU, DU_TEXT FROM BEGEHUNGEN WHERE ID=:ID"),
                                          {{"ID", begehungId}}).value(0);
    const QString d = datumText(z.value(QStringLiteral("DATUM")), z.value(QStringLiteral("DU")).toString() == QLatin1String("T"),
                                z.value(QStringLiteral("DU_TEXT")).toString());
    if (!wk::dialoge().frageJaNein(QStringLiteral("Soll diese Begehung vom %1 mit allen Teilnehmern gelöscht werden?").arg(d)))
        return false;
    dm.commitRetaining();
    // The route is read before the delete, because melden needs it as the parent once the row is
    // gone.
    const int weg = int(dm.fctSQLZahl(QStringLiteral("SELECT WEG_ID FROM BEGEHUNGEN WHERE ID=:ID"), {{"ID", begehungId}}));
    wk::db::Arbeitsschritt schritt(dm);
    if (dm.SetBegehung().bearbeitet()) dm.SetBegehung().abbrechen();
    if (dm.SetSeilschaft().bearbeitet()) dm.SetSeilschaft().abbrechen();
    begehungEntfernen(dm, begehungId);
    // Held by the step: the tree drops the node only once both rows are gone.
    wk::db::melden(wk::db::Satzart::Begehung, begehungId, wk::db::Vorgang::Geloescht, weg);
    schritt.abschliessen();
    return true;
}

bool fctIstTeilnehmer(int begehungId, int personId)
{
    // A person id ≤ 0 answers false without a query. "+0" on PERSON_ID has the same purpose as
    // explained in fctStatusText.
    return personId > 0
           && dm1().fctSQLZahl(QStringLiteral("SELECT COUNT(*) FROM SEILSCHAFT WHERE BEGEHUNG_ID=:B AND PERSON_ID+0=:P"),
                               {{"B", begehungId}, {"P", personId}}) > 0;
}

int fctAnzahlTeilnehmer(int begehungId)
{
    return int(dm1().fctSQLZahl(QStringLiteral("SELECT COUNT(*) FROM SEILSCHAFT WHERE BEGEHUNG_ID=:B"), {{"B", begehungId}}));
}

// Writes through the SetSeilschaft dataset rather than plain SQL. STIL ≤ 0 is stored as NULL, V
// always starts as 'F', and a note is cut to 300 characters, with an empty one stored as NULL. On
// a DbFehler the open insert is cancelled, the message is shown and 0 is returned. Only a
// successful post is committed.
int fctTeilnehmerZufuegen(int begehungId, int personId, int art, const QVariant& stil, bool versuch, const QString& notiz)
{
    auto& ds = dm1().SetSeilschaft();
    const int id = dm1().fctNeueID(QStringLiteral("SEILSCHAFT"));
    if (id <= 0) return 0;
    try {
        ds.oeffnen(id);
        ds.einfuegen();
        ds.setzeWert(QStringLiteral("ID"), id);
        ds.setzeWert(QStringLiteral("BEGEHUNG_ID"), begehungId);
        ds.setzeWert(QStringLiteral("PERSON_ID"), personId);
        ds.setzeWert(QStringLiteral("ART"), art);
        ds.setzeWert(QStringLiteral("STIL"), stil.toInt() > 0 ? stil : QVariant());
        ds.setzeWert(QStringLiteral("VERSUCH"), versuch ? QStringLiteral("T") : QStringLiteral("F"));
        ds.setzeWert(QStringLiteral("V"), QStringLiteral("F"));
        ds.setzeWert(QStringLiteral("NOTIZ"), notiz.isEmpty() ? QVariant() : QVariant(notiz.left(300)));
        ds.post();
    } catch (const wk::db::DbFehler& e) {
        if (ds.bearbeitet()) ds.abbrechen();
        wk::dialoge().fehler(e.meldung());
        return 0;
    }
    dm1().commitRetaining();
    return id;
}

int fctSchnellZufuegen(int begehungId, int personId)
{
    // Returns 0 for an invalid person or one already in the team.
    if (personId <= 0 || fctIstTeilnehmer(begehungId, personId)) return 0;
    int stil = int(wk::einstellung::VorgabeStil.lesen());
    int art = int(wk::einstellung::VorgabeArt.lesen());
    // The settings' default kind applies only to the first participant; later ones get 10, and a
    // kind ≤ 0 becomes 1.
    if (fctAnzahlTeilnehmer(begehungId) > 0) art = 10;
    if (art <= 0) art = 1;
    const qint64 typ = dm1().fctSQLZahl(
        QStringLiteral("SELECT W.TYP FROM WEGE W JOIN BEGEHUNGEN B ON B.WEG_ID=W.ID WHERE B.ID=:B"), {{"B", begehungId}});
    // For route types above 29 both kind and style are cleared, and the style then goes in as
    // NULL.
    if (typ > 29) {
        art = 0;
        stil = 0;
    }
    return fctTeilnehmerZufuegen(begehungId, personId, art, stil > 0 ? QVariant(stil) : QVariant());
}

bool fctTeilnehmerLoeschen(int seilschaftId)
{
    if (!wk::dialoge().frageJaNein(QStringLiteral("Soll dieser Teilnehmer aus der Begehung gelöscht werden?"))) return false;
    // The ascent is read before the delete so melden can name the parent.
    const int begehung = int(dm1().fctSQLZahl(QStringLiteral("SELECT BEGEHUNG_ID FROM SEILSCHAFT WHERE ID=:I"), {{"I", seilschaftId}}));
    wk::db::Arbeitsschritt schritt;
    dm1().ausfuehren(QStringLiteral("DELETE FROM SEILSCHAFT WHERE ID=:ID"), {{"ID", seilschaftId}});
    wk::db::melden(wk::db::Satzart::Seilschaft, seilschaftId, wk::db::Vorgang::Geloescht, begehung);
    schritt.abschliessen();
    return true;
}

bool fctTeilnehmerVerschieben(int seilschaftId, bool hoch)
{
    auto& dm = dm1();
    const int begehung = int(dm.fctSQLZahl(QStringLiteral("SELECT BEGEHUNG_ID FROM SEILSCHAFT WHERE ID=:I"), {{"I", seilschaftId}}));
    // Sorting by POSNR and then ID gives a stable order even where POSNR values repeat.
    const auto zeilen = dm.fctSQLZeilen(
        QStringLiteral("SELECT ID, V, POSNR FROM SEILSCHAFT WHERE BEGEHUNG_ID=:B ORDER BY POSNR, ID"), {{"B", begehung}});
    int i = -1;
    for (int k = 0; k < zeilen.size(); ++k)
        if (zeilen[k].value(QStringLiteral("ID")).toInt() == seilschaftId) i = k;
    // j is the neighbour in the move direction. An unknown id or a move past either end returns
    // false.
    const int j = hoch ? i - 1 : i + 1;
    if (i < 0 || j < 0 || j >= zeilen.size()) return false;
    const auto fuehrt = [&](int k) { return zeilen[k].value(QStringLiteral("V")).toString() == QLatin1String("T"); };
    // A non-leader may not pass above a leader, and a leader may not drop below a non-leader.
    if (hoch && !fuehrt(i) && fuehrt(j)) return false;
    if (!hoch && fuehrt(i) && !fuehrt(j)) return false;
    // Positions are swapped outright, so gaps in the numbering do no harm.
    const QVariant pi = zeilen[i].value(QStringLiteral("POSNR")), pj = zeilen[j].value(QStringLiteral("POSNR"));
    // Equal numbers would make a swap a no-op, so the moved row steps one past. For example, both
    // at 3 moving up: the moved row gets 2 and the neighbour keeps 3.
    const QVariant neuI = pi == pj ? QVariant(pj.toInt() + (hoch ? -1 : 1)) : pj;
    wk::db::Arbeitsschritt schritt;
    dm.ausfuehren(QStringLiteral("UPDATE SEILSCHAFT SET POSNR=:P WHERE ID=:I"), {{"P", neuI}, {"I", seilschaftId}});
    dm.ausfuehren(QStringLiteral("UPDATE SEILSCHAFT SET POSNR=:P WHERE ID=:I"), {{"P", pi}, {"I", zeilen[j].value(QStringLiteral("ID"))}});
    wk::db::melden(wk::db::Satzart::Seilschaft, seilschaftId, wk::db::Vorgang::Umnummeriert, begehung);
    schritt.abschliessen();
    return true;
}

bool fctTeilnehmerZiehen(int seilschaftId, int zielId)
{
    // Moves a row onto another row's position, shifting the rows in between. Both rows must exist
    // and belong to the same ascent.
    if (seilschaftId == zielId || seilschaftId <= 0 || zielId <= 0) return false;
    auto& dm = dm1();
    const auto zeile = [&](int id) {
        return dm.fctSQLZeilen(QStringLiteral("SELECT BEGEHUNG_ID, V, POSNR FROM SEILSCHAFT WHERE ID=:I"), {{"I", id}}).value(0);
    };
    const QVariantMap a = zeile(seilschaftId), b = zeile(zielId);
    if (a.isEmpty() || b.isEmpty()) return false;
    const int begehung = a.value(QStringLiteral("BEGEHUNG_ID")).toInt();
    if (b.value(QStringLiteral("BEGEHUNG_ID")).toInt() != begehung) return false;
    const int p = a.value(QStringLiteral("POSNR")).toInt(), q = b.value(QStringLiteral("POSNR")).toInt();
    const bool fuehrtA = a.value(QStringLiteral("V")).toString() == QLatin1String("T");
    const bool fuehrtB = b.value(QStringLiteral("V")).toString() == QLatin1String("T");
    // Leaders stay above the others.
    if (q < p && !fuehrtA && fuehrtB) return false;
    if (q > p && fuehrtA && !fuehrtB) return false;
    wk::db::Arbeitsschritt schritt;
    // Upwards, e.g. p=5 and q=2: rows 2..4 go up by one, then the moved row takes 2. Downwards,
    // e.g. p=2 and q=5: rows 3..5 go down by one, then the moved row takes 5. If q equals p, no
    // other row matches.
    if (q < p)
        dm.ausfuehren(QStringLiteral("UPDATE SEILSCHAFT SET POSNR=POSNR + 1 WHERE BEGEHUNG_ID=:B AND POSNR >= :Q AND POSNR < :P AND ID <> :A"),
                      {{"B", begehung}, {"Q", q}, {"P", p}, {"A", seilschaftId}});
    else
        dm.ausfuehren(QStringLiteral("UPDATE SEILSCHAFT SET POSNR=POSNR - 1 WHERE BEGEHUNG_ID=:B AND POSNR <= :Q AND POSNR > :P AND ID <> :A"),
                      {{"B", begehung}, {"Q", q}, {"P", p}, {"A", seilschaftId}});
    dm.ausfuehren(QStringLiteral("UPDATE SEILSCHAFT SET POSNR=:Q WHERE ID=:A"), {{"Q", q}, {"A", seilschaftId}});
    wk::db::melden(wk::db::Satzart::Seilschaft, seilschaftId, wk::db::Vorgang::Umnummeriert, begehung);
    schritt.abschliessen();
    return true;
}

int fctBegehungMitNummer(int n)
{
    // BEGNR is the session person's running ascent number. FIRST 1 takes the first matching row.
    return int(dm1().fctSQLZahl(QStringLiteral("SELECT FIRST 1 BEGEHUNG_ID FROM SEILSCHAFT WHERE BEGNR=:N AND PERSON_ID=:P"),
                                {{"N", n}, {"P", Sitzung::personId}}));
}

int fctVorstiegMitNummer(int n)
{
    // Fetches the first n completed leads in BEGNR order and returns the last of them, i.e. the
    // n-th lead. Fewer than n rows gives 0.
    if (n <= 0) return 0;
    const auto zeilen = dm1().fctSQLZeilen(
        QStringLiteral("SELECT FIRST (:N) BEGEHUNG_ID FROM SEILSCHAFT WHERE PERSON_ID=:P AND V='T' AND VERSUCH='F' "
                       "AND BEGNR IS NOT NULL ORDER BY BEGNR"),
        {{"N", n}, {"P", Sitzung::personId}});
    return zeilen.size() == n ? zeilen.last().value(QStringLiteral("BEGEHUNG_ID")).toInt() : 0;
}

int fctNummerSuchen(bool vorstieg)
{
    bool ok = false;
    const QString eingabe = wk::dialoge().eingabe(QStringLiteral("Suche"),
                                                  vorstieg ? QStringLiteral("Vorstieg Nummer:") : QStringLiteral("Begehung Nummer:"),
                                                  QString(), &ok).trimmed();
    // A cancelled dialog or non-numeric input returns 0 without a message. Only a number with no
    // match shows an error.
    if (!ok) return 0;
    bool zahl = false;
    const int n = eingabe.toInt(&zahl);
    if (!zahl) return 0;
    const int id = vorstieg ? fctVorstiegMitNummer(n) : fctBegehungMitNummer(n);
    if (id <= 0) wk::dialoge().fehler(QStringLiteral("Wert konnte nicht gefunden werden."));
    return id;
}

QString fctStatusText(int begehungId)
{
    try {
        // The ascent's key finds its few rows; the person's ("+0": not used)
        // would read the whole log.
        const QVariantMap z = dm1().fctSQLZeilen(
            QStringLiteral("SELECT BEGNR, V FROM SEILSCHAFT WHERE BEGEHUNG_ID=:B AND PERSON_ID+0=:P"),
            {{"B", begehungId}, {"P", Sitzung::personId}}).value(0);
        // No row, or no running number, gives an empty text. Otherwise the result looks like
        // "Begehung: 12 | Vorstieg: 4", where 4 counts the completed leads up to number 12.
        const int begnr = z.value(QStringLiteral("BEGNR")).toInt();
        if (begnr <= 0) return {};
        QString text = QStringLiteral("Begehung: %1").arg(begnr);
        if (z.value(QStringLiteral("V")).toString() == QLatin1String("T"))
            text += QStringLiteral(" | Vorstieg: %1").arg(dm1().fctSQLZahl(
                QStringLiteral("SELECT COUNT(*) FROM SEILSCHAFT WHERE PERSON_ID=:P AND V='T' AND VERSUCH='F' AND BEGNR<=:N"),
                {{"P", Sitzung::personId}, {"N", begnr}}));
        return text;
    } catch (const std::exception&) {
        return {};
    }
}

int fctNeuerStil(const QString& stil, const QString& text, int bewertung)
{
    const QString s = stil.trimmed();
    if (s.isEmpty()) return 0;
    auto& dm = dm1();
    // An existing style with the same trimmed name is reused instead of inserted again.
    const int vorhanden = int(dm.fctSQLZahl(QStringLiteral("SELECT ID FROM BEGSTIL WHERE STIL=:STIL"), {{"STIL", s}}));
    if (vorhanden > 0) return vorhanden;
    dm.ausfuehren(QStringLiteral("INSERT INTO BEGSTIL (STIL, TEXT, BEWERTUNG, ORIGINAL) VALUES (:STIL, :TEXT, :BEWERTUNG, 'F')"),
                  {{"STIL", s}, {"TEXT", text.trimmed()}, {"BEWERTUNG", bewertung}});
    // The insert gives no ID, so the row is read back by its name, and only a found row is
    // committed.
    const int neu = int(dm.fctSQLZahl(QStringLiteral("SELECT ID FROM BEGSTIL WHERE STIL=:STIL"), {{"STIL", s}}));
    if (neu <= 0) {
        wk::dialoge().fehler(QStringLiteral("Der neue Stil konnte nicht gespeichert werden."));
        return 0;
    }
    dm.commitRetaining();
    return neu;
}

bool fctSpeichernErlaubt(int begehungId, const QVariant& gez)
{
    // A null count is treated as 0. With no participants, a count of at least 1 still allows
    // saving.
    const int zaehlung = gez.isNull() ? 0 : gez.toInt();
    if (fctAnzahlTeilnehmer(begehungId) == 0 && zaehlung < 1) {
        wk::dialoge().fehler(QStringLiteral("Du hast noch keine Personen zu dieser Begehung gewählt!"));
        return false;
    }
    // If the user is not in the team, saving asks for confirmation unless the count is exactly 1.
    // The "\r" characters in the text are line breaks for the dialog.
    if (!fctIstTeilnehmer(begehungId, Sitzung::personId) && zaehlung != 1)
        return wk::dialoge().frageJaNein(
            QStringLiteral("Du selbst bist bisher nicht an der Begehung beteiligt.\rSoll diese Begehung tatsächlich ohne dich "
                           "gespeichert werden?"));
    return true;
}

QString glueckwunschText(int n)
{
    return QStringLiteral("Glückwunsch!\rMit diesem Gipfel hast du deinen\r%1. Gipfel bestiegen.").arg(n);
}

// Counts the session person's completed rows on any route of this ascent's summit. Exactly 1 means
// this save is the first, and only then is the summit's number from fctGipfelNummer returned.
int fctNeuerGipfel(int begehungId)
{
    const int person = Sitzung::personId;
    if (person <= 0) return 0;
    const int gipfel = int(dm1().fctSQLZahl(
        QStringLiteral("SELECT W.GIPFEL_ID FROM WEGE W JOIN BEGEHUNGEN B ON B.WEG_ID=W.ID WHERE B.ID=:B"), {{"B", begehungId}}));
    if (gipfel <= 0) return 0;
    // Only the first time the user stands on this summit.
    const qint64 anzahl = dm1().fctSQLZahl(
        QStringLiteral("SELECT COUNT(*) FROM SEILSCHAFT S JOIN BEGEHUNGEN B ON B.ID=S.BEGEHUNG_ID "
                       "JOIN WEGE W ON W.ID=B.WEG_ID WHERE W.GIPFEL_ID=:G AND S.PERSON_ID=:P AND S.VERSUCH='F'"),
        {{"G", gipfel}, {"P", person}});
    if (anzahl != 1) return 0;
    return wk::orte::fctGipfelNummer(gipfel);
}

namespace {
// Offers to remove one of the user's route tags after a save.
void tagAnbieten(int tag, int wegId, const wk::einstellung::Ja& immerSchluessel, const QString& meldung,
                 const QString& text, const NachSpeichernAnzeige& anzeige)
{
    auto& dm = dm1();
    const auto zeilen = dm.fctSQLZeilen(
        QStringLiteral("SELECT ID FROM VTAG WHERE NUTZER_ID=:N AND TAG_ID=:T AND ZIEL_TYP=7 AND ZIEL_ID=:W"),
        {{"N", Sitzung::nutzerId}, {"T", tag}, {"W", wegId}});
    if (zeilen.size() != 1) return;
    const int vtag = zeilen.first().value(QStringLiteral("ID")).toInt();
    bool loeschen = immerSchluessel.lesen();
    if (!loeschen) {
        if (wk::einstellung::NichtMehrAnzeigen.lesen(meldung) || !anzeige.frage) return;
        const int antwort = anzeige.frage(text, wk::einstellung::NichtMehrAnzeigen.pfad(meldung));
        loeschen = antwort == 1 || antwort == 2;
        if (antwort == 2) immerSchluessel.setzen(true);
    }
    if (loeschen) {
        dm.ausfuehren(QStringLiteral("DELETE FROM VTAG WHERE ID=:ID"), {{"ID", vtag}});
        dm.commitRetaining();
        wk::db::melden(wk::db::Satzart::Markierung, vtag, wk::db::Vorgang::Geloescht, wegId);
    }
}
} // namespace

void pcdNachSpeichern(int begehungId, const NachSpeichernAnzeige& anzeige)
{
    auto& dm = dm1();
    const int person = Sitzung::personId;
    const QVariantMap zeile = dm.fctSQLZeilen(
        QStringLiteral("SELECT S.ID, S.V, S.VERSUCH, B.WEG_ID FROM SEILSCHAFT S JOIN BEGEHUNGEN B ON B.ID=S.BEGEHUNG_ID "
                       "WHERE S.BEGEHUNG_ID=:B AND S.PERSON_ID=:P"),
        {{"B", begehungId}, {"P", person}}).value(0);
    // Does nothing if the session person is not in this ascent's team.
    if (zeile.isEmpty()) return;
    const bool versuch = zeile.value(QStringLiteral("VERSUCH")).toString() == QLatin1String("T");
    const bool vorstieg = zeile.value(QStringLiteral("V")).toString() == QLatin1String("T");
    const int weg = zeile.value(QStringLiteral("WEG_ID")).toInt();
    const QString nutzer = QString::number(Sitzung::nutzerId);
    try {
        // The lead tag is offered only for a completed lead, and the follow tag for any completed
        // ascent. The message keys are per user id.
        if (vorstieg && !versuch)
            tagAnbieten(3, weg, wk::einstellung::ImmerLoeschenVorstieg, QStringLiteral("Meldung_1@Nutzer%1").arg(nutzer),
                        QStringLiteral("Glückwunsch!\rDieser Weg war zum VORSTEIGEN markiert,\rsoll diese Markierung jetzt "
                                       "entfernt werden?"),
                        anzeige);
        if (!versuch)
            tagAnbieten(2, weg, wk::einstellung::ImmerLoeschenNachstieg, QStringLiteral("Meldung_3@Nutzer%1").arg(nutzer),
                        QStringLiteral("Glückwunsch!\rDieser Weg war zum NACHSTEIGEN markiert,\rsoll diese Markierung jetzt "
                                       "entfernt werden?"),
                        anzeige);
    } catch (const std::exception&) {
    }
    try {
        const int n = fctNeuerGipfel(begehungId);
        const QString meldung = QStringLiteral("Meldung_2@Nutzer%1").arg(nutzer);
        if (n <= 0 || wk::einstellung::NichtMehrAnzeigen.lesen(meldung)) return;
        const QString abschalten = wk::einstellung::NichtMehrAnzeigen.pfad(meldung);
        const QString name = dm.fctSQLErsterWert(
            QStringLiteral("SELECT G.GIPFEL FROM GIPFEL G JOIN WEGE W ON W.GIPFEL_ID=G.ID JOIN BEGEHUNGEN B ON B.WEG_ID=W.ID "
                           "WHERE B.ID=:B"), {{"B", begehungId}}).toString().trimmed();
        // AutoOffTimer sets how many seconds the congratulation callback is told to show.
        int sekunden = int(wk::einstellung::AutoOffTimer.lesen());
        if (anzeige.glueckwunsch) anzeige.glueckwunsch(name, glueckwunschText(n), sekunden, abschalten);
    } catch (const std::exception&) {
    }
}

QList<Teilnehmer> fctSeilschaft(int begehungId)
{
    QList<Teilnehmer> l;
    // The inner join drops rows without a person. The left joins leave missing kind or style texts
    // empty, and the order follows POSNR.
    const auto zeilen = dm1().fctSQLZeilen(
        QStringLiteral("SELECT S.ID, S.PERSON_ID, S.V, S.NOTIZ, P.SPITZNAME, "
                       "P.VORNAME || '  ' || P.NAME AS NAMEN, A.ART AS ARTTEXT, ST.STIL AS STILTEXT "
                       "FROM SEILSCHAFT S JOIN PERSONEN P ON P.ID=S.PERSON_ID "
                       "LEFT JOIN BEGART A ON A.ID=S.ART LEFT JOIN BEGSTIL ST ON ST.ID=S.STIL "
                       "WHERE S.BEGEHUNG_ID=:B ORDER BY S.POSNR"),
        {{QStringLiteral("B"), begehungId}});
    for (const QVariantMap& z : zeilen) {
        Teilnehmer t;
        t.id = z.value(QStringLiteral("ID")).toInt();
        t.personId = z.value(QStringLiteral("PERSON_ID")).toInt();
        t.name = z.value(QStringLiteral("SPITZNAME")).toString().trimmed();
        // The nickname is preferred; otherwise first and last name are used, joined by two spaces.
        if (t.name.isEmpty()) t.name = z.value(QStringLiteral("NAMEN")).toString().trimmed();
        t.art = z.value(QStringLiteral("ARTTEXT")).toString().trimmed();
        t.stil = z.value(QStringLiteral("STILTEXT")).toString().trimmed();
        t.notiz = z.value(QStringLiteral("NOTIZ")).toString().trimmed();
        t.vorstieg = z.value(QStringLiteral("V")).toString() == QLatin1String("T");
        l << t;
    }
    return l;
}

QDate fctLetztesDatum(int personId)
{
    // The latest ascent date among the person's ascents.
    return dm1()
        .fctSQLErsterWert(QStringLiteral("SELECT MAX(B.DATUM) FROM BEGEHUNGEN B JOIN SEILSCHAFT S ON S.BEGEHUNG_ID=B.ID "
                                         "WHERE S.PERSON_ID=:P"),
                          {{QStringLiteral("P"), personId}})
        .toDate();
}

QDate fctDatumLetzteEintragung(int personId)
{
    // The date of the most recently entered ascent (highest ID), which can differ from the latest
    // date.
    return dm1()
        .fctSQLErsterWert(QStringLiteral("SELECT FIRST 1 B.DATUM FROM BEGEHUNGEN B JOIN SEILSCHAFT S ON S.BEGEHUNG_ID=B.ID "
                                         "WHERE S.PERSON_ID=:P ORDER BY B.ID DESC"),
                          {{QStringLiteral("P"), personId}})
        .toDate();
}

QString fctPersonNamen(int personId)
{
    return dm1()
        .fctSQLErsterWert(QStringLiteral("SELECT NAMEN FROM PERSONEN_AZ WHERE ID=:I"), {{QStringLiteral("I"), personId}})
        .toString()
        .trimmed();
}

int fctWegGrad(int begehungId)
{
    // Reads the route's GRDX column for this ascent.
    return int(dm1().fctSQLZahl(QStringLiteral("SELECT W.GRDX FROM WEGE W JOIN BEGEHUNGEN B ON B.WEG_ID=W.ID WHERE B.ID=:B"),
                                {{QStringLiteral("B"), begehungId}}));
}

} // namespace wk::begehungen

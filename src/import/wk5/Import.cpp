/*
 * Copies the old program's data from the IMPORT_WK5_ staging tables into the live tables. The
 * order is fixed: regions, areas, summits, routes, users, the name list, ascents per mapped user,
 * then day notes. Each level writes the live id it found or created back into its staging row, and
 * the next level joins on those ids, so rows whose parent was not mapped are skipped. importieren
 * runs each level as a schritt inside a batch Arbeitsschritt. Inside it, a nested Arbeitsschritt
 * per row limits a database error to that row. Messages go to the message pane and into two static
 * protocol lists that are written to files at the end.
 */
#include "import/wk5/Import.h"

#include "config/Dialoge.h"
#include "config/Einstellungen.h"
#include "config/Fortschritt.h"
#include "config/Konfiguration.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"
#include "db/Rueckgaengig.h"
#include "db/Indexstatistik.h"
#include "db/lookup/Suche.h"
#include "domain/grade/Grade.h"
#include "import/wk5/Werte.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace wk::import::wk5 {

using wk::db::Arbeitsschritt;
using wk::db::DbFehler;
using wk::db::Parameter;
using wk::db::Satzart;
using wk::db::Vorgang;
using wk::db::dm1;

// The function-local static list is shared by every call in the process; importieren writes its
// header only while the list is still empty.
QStringList& importProtokoll()
{
    static QStringList p;
    return p;
}

// In this file only sqlFehler and importieren add to this list.
QStringList& sqlProtokoll()
{
    static QStringList p;
    return p;
}

namespace {

// Thrown by weiter when a cancel was requested; it passes through schritt before abschliessen and
// is caught only in importieren.
struct Abbruch {};

QString jetzt(const char* format)
{
    return QDateTime::currentDateTime().toString(QString::fromLatin1(format));
}

// A missing column or a NULL gives an empty string, which is what the empty-name checks rely on.
QString t(const QVariantMap& z, const char* spalte)
{
    return z.value(QString::fromLatin1(spalte)).toString().trimmed();
}

// Blank text becomes NULL; otherwise the trimmed text is stored.
QVariant oderNull(const QString& s)
{
    return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed());
}

// A value of NULL, 0 or below becomes NULL, so a LAND_ID of 0 or -3 is stored as NULL and 7 stays
// 7.
QVariant positivOderNull(const QVariant& v)
{
    return v.isNull() || v.toLongLong() <= 0 ? QVariant() : v;
}

// Compared after trimming and upper-casing, so " t", "1" and "true" are true, while "F", "2" and
// NULL are false.
bool wahr(const QVariant& v)
{
    const QString s = v.toString().trimmed().toUpper();
    return s == QLatin1String("T") || s == QLatin1String("1") || s == QLatin1String("TRUE");
}

// The statement and its values for the SQL protocol.
void sqlFehler(const QString& sql, const Parameter& p)
{
    // The failed statement and each of its parameters go in as "NAME: value" lines, framed by
    // blank lines, so the SQL protocol file shows what was sent.
    auto& s = sqlProtokoll();
    s << QString() << QStringLiteral("Fehler im SQL Statement:") << sql;
    for (const auto& [name, wert] : p)
        s << name + (wert.isNull() ? QStringLiteral(": NULL") : QStringLiteral(": ") + wert.toString());
    s << QString();
}

// Kinds and styles of the special-format import when the text is no row of BEGART/BEGSTIL.
int artAusText(const QString& text)
{
    // The match is exact after trimming and Latin-1 upper-casing, so "v.o.g. / tr" gives 11, as
    // "V.O.G." does; unknown text gives 0, which the caller turns into NULL.
    static const std::pair<const char*, int> feste[] = {{"VORSTIEG", 1}, {"SOLO", 2}, {"V.U.G.", 3}, {"SELBSTSICHERUNG", 4},
                                                         {"G.F.", 5}, {"NACHSTIEG", 10}, {"V.O.G.", 11}, {"V.O.G. / TR", 11},
                                                         {"TR", 12}};
    const QString k = wk::db::grossLatin1(text.trimmed());
    for (const auto& [w, id] : feste)
        if (k == QLatin1String(w)) return id;
    return 0;
}

int stilAusText(const QString& text)
{
    const QString k = wk::db::grossLatin1(text.trimmed());
    // The text is upper-cased first, so "af (o.u.)" matches the second case and gives 2.
    if (k == QLatin1String("AF")) return 1;
    if (k == QLatin1String("AF (O.U.)")) return 2;
    if (k == QLatin1String("RP")) return 3;
    return 0;
}

// Rope-team rows in bulk: the triggers only note the persons, numbering runs once at the end.
struct Sammeln {
    // Switched on when constructed and off in the destructor, so the flag does not stay set when
    // begehungen is left by a cancel or a database error.
    explicit Sammeln() { setzen(true); }
    ~Sammeln()
    {
        // Errors while switching off are swallowed, because the destructor may run while an
        // exception is already in flight.
        try {
            setzen(false);
        } catch (const DbFehler&) {
        }
    }
    void setzen(bool an)
    {
        // Sets or clears a context variable scoped to the current transaction; the value is '1' or
        // NULL, built from fixed text only.
        dm1().ausfuehren(QStringLiteral("EXECUTE BLOCK AS BEGIN RDB$SET_CONTEXT('USER_TRANSACTION', 'WK_SAMMELN', %1); END")
                             .arg(an ? QStringLiteral("'1'") : QStringLiteral("NULL")));
    }
};

} // namespace

// Processing events after each line lets the pane repaint and a cancel click arrive during long
// loops.
void Import::zeile(const QString& text)
{
    wk::meldungsbereich().zeile(text);
    wk::meldungsbereich().zeigen();
    wk::ereignisseVerarbeiten();
}

void Import::fehlerZeile(const QString& text)
{
    // Counts into e_.fehler, which reports how many rows were skipped or failed.
    ++e_.fehler;
    zeile(text);
}

void Import::weiter()
{
    // Called once per row, including skipped and failed rows, so the bar moves for every row the
    // loop sees.
    wk::fortschritt().setzePosition(++balken_);
    wk::ereignisseVerarbeiten();
    if (wk::abbruchAngefordert()) throw Abbruch{};
}

void Import::schritt(const QString& name, const std::function<void()>& arbeit)
{
    // Each step starts its bar at 0; the step sets its own maximum once it has counted its rows.
    balken_ = 0;
    wk::fortschritt().setzePosition(0);
    // The batch step wraps the whole level, while the rows inside open their own nested
    // Arbeitsschritt.
    Arbeitsschritt s(dm1(), Arbeitsschritt::Art::Stapel);
    arbeit();   // a cancel or a database error leaves through here: the step is taken back
    // Reached only when the work returned normally; a row error that was caught inside does not
    // stop it.
    s.abschliessen();
    // The names of finished steps are listed in the message when a later step is cancelled.
    e_.fertig << name;
}

// ---------------------------------------------------------------- regions
void Import::regionen()
{
    auto& dm = dm1();
    wk::fortschritt().setzeText(QStringLiteral("Wandkladde 5 Import - Regionen ..."));
    // Selects staging regions whose exact name has no live region yet; the country join finds the
    // live country by its NKZ code.
    const QString von = QStringLiteral(
        " FROM IMPORT_WK5_REGIONEN W LEFT OUTER JOIN REGIONEN R ON R.REGION=W.REGION"
        " LEFT OUTER JOIN LAND L ON L.NKZ=W.LAND WHERE R.REGION IS NULL");
    const int n = int(dm.fctSQLZahl(QStringLiteral("SELECT COUNT(W.REGION) AS N") + von));
    wk::fortschritt().setzeMaximum(n);
    zeile(n == 0 ? QStringLiteral("Keine neuen Regionen zu importieren.")
          : n == 1 ? QStringLiteral("Eine neuen Regionen zu importieren.")
                   : QStringLiteral("%1 neuen Regionen zu importieren.").arg(n));
    for (const auto& z : dm.fctSQLZeilen(QStringLiteral("SELECT W.REG_R, W.REGION, L.ID AS LAND_ID") + von +
                                         QStringLiteral(" ORDER BY W.POSNR, W.REG_R"))) {
        const QString region = t(z, "REGION");
        // A nameless region is counted as an error, and the bar still advances.
        if (region.isEmpty()) {
            fehlerZeile(QStringLiteral("Region ohne Namen (REG_R %1) übersprungen.").arg(t(z, "REG_R")));
            weiter();
            continue;
        }
        try {
            // A database error leaves this block before abschliessen, so only this row's step is
            // given up and the loop goes on with the next region.
            Arbeitsschritt zs(dm);
            // A fuzzy match counts as present: the staging row is mapped to that region and no new
            // one is made.
            int k = wk::db::fctRegionID(region, wk::db::Unscharf, false);
            if (k == 0) {
                k = dm.fctNeueID(QStringLiteral("REGIONEN"));
                dm.ausfuehren(QStringLiteral("INSERT INTO REGIONEN (ID, REGION, B, LAND_ID) VALUES (:ID, :REGION, 'F', :LAND_ID)"),
                              {{QStringLiteral("ID"), k}, {QStringLiteral("REGION"), region},
                               {QStringLiteral("LAND_ID"), positivOderNull(z.value(QStringLiteral("LAND_ID")))}});
                wk::db::melden(Satzart::Region, k, Vorgang::Angelegt);
                // Only regions actually created are counted; mapped ones are not.
                ++e_.regionen;
            }
            // Every staging row with this name gets the id, so duplicate names map to one region.
            dm.ausfuehren(QStringLiteral("UPDATE IMPORT_WK5_REGIONEN SET WK6_REGION_ID=:K WHERE REGION=:R"),
                          {{QStringLiteral("K"), k}, {QStringLiteral("R"), region}});
            zs.abschliessen();
        } catch (const DbFehler& f) {
            fehlerZeile(QStringLiteral("Fehler beim Speichern der Region ") + region +
                        QStringLiteral(" (REG_R %1): ").arg(t(z, "REG_R")) + f.meldung());
        }
        weiter();
    }
    // Regions whose exact name already existed were left out by the query above; this maps them,
    // and any row still without an id, to the lowest-id live region of that name.
    dm.ausfuehren(QStringLiteral("UPDATE IMPORT_WK5_REGIONEN WK5 SET WK5.WK6_REGION_ID="
                                 "(SELECT FIRST 1 R.ID FROM REGIONEN R WHERE R.REGION=WK5.REGION ORDER BY R.ID) "
                                 "WHERE WK5.WK6_REGION_ID IS NULL"));
}

// ---------------------------------------------------------------- areas
void Import::gebiete()
{
    auto& dm = dm1();
    wk::fortschritt().setzeText(QStringLiteral("Wandkladde 5 Import - Gebiete ..."));
    // An area qualifies only when its region is mapped and the area itself is not mapped yet.
    const QString von = QStringLiteral(
        " FROM IMPORT_WK5_GEBIETE W INNER JOIN IMPORT_WK5_REGIONEN WR ON WR.REG_R=W.REG_R"
        " WHERE W.WK6_GEBIET_ID IS NULL AND WR.WK6_REGION_ID IS NOT NULL");
    // The count leaves out areas already present by exact name, but the loop below does not; those
    // rows are only mapped.
    const int n = int(dm.fctSQLZahl(QStringLiteral("SELECT COUNT(*) AS N") + von +
                                    QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM GEBIETE G WHERE G.REGION_ID=WR.WK6_REGION_ID AND G.GEBIET=W.GEBIET)")));
    wk::fortschritt().setzeMaximum(n);
    zeile(n == 0 ? QStringLiteral("Keine neuen Gebiete zu importieren.")
          : n == 1 ? QStringLiteral("Eine neues Gebiet zu importieren.")
                   : QStringLiteral("%1 neuen Gebiete zu importieren.").arg(n));
    // Rock and scale ids are found by exact name; a missing rock becomes NULL below.
    const auto zeilen = dm.fctSQLZeilen(
        QStringLiteral("SELECT WR.WK6_REGION_ID AS REGION_ID, W.REG_RG, W.GEBIET, W.NAME2, W.SKALA, W.GESTEIN, W.NOTIZ,"
                       " (SELECT FIRST 1 GS.ID FROM GESTEINE GS WHERE GS.GESTEIN=W.GESTEIN) AS GESTEIN_ID,"
                       " (SELECT FIRST 1 SK.ID FROM SKALEN SK WHERE SK.SKALA=W.SKALA) AS SKALA_ID") +
        von + QStringLiteral(" ORDER BY W.REG_R, W.REG_RG"));
    for (const auto& z : zeilen) {
        const QString gebiet = t(z, "GEBIET");
        const QString alt = t(z, "REG_RG");
        if (gebiet.isEmpty()) {
            fehlerZeile(QStringLiteral("Gebiet ohne Namen (REG_RG %1) übersprungen.").arg(alt));
            weiter();
            continue;
        }
        try {
            Arbeitsschritt zs(dm);
            const int region = z.value(QStringLiteral("REGION_ID")).toInt();
            // Found here by region and name with the fuzzy search; a hit only maps the row.
            int k = wk::db::fctGebietID(region, gebiet, false, wk::db::Unscharf);
            if (k == 0) {
                QVariant skala = positivOderNull(z.value(QStringLiteral("SKALA_ID")));
                const QString skalaName = t(z, "SKALA");
                // A scale named in the old data but unknown here is inserted and then read back by
                // name to get its id.
                if (skala.isNull() && !skalaName.isEmpty()) {
                    dm.ausfuehren(QStringLiteral("INSERT INTO SKALEN (ID, SKALA) VALUES (NULL, :SKALA)"),
                                  {{QStringLiteral("SKALA"), skalaName}});
                    skala = positivOderNull(dm.fctSQLErsterWert(QStringLiteral("SELECT FIRST 1 ID FROM SKALEN WHERE SKALA=:SKALA"),
                                                                {{QStringLiteral("SKALA"), skalaName}}));
                }
                // The new id is taken before the insert, so the mapping and the change notice
                // below can use it.
                k = dm.fctNeueID(QStringLiteral("GEBIETE"));
                const Parameter p{{QStringLiteral("ID"), k}, {QStringLiteral("REGION_ID"), region},
                                  {QStringLiteral("GEBIET"), gebiet}, {QStringLiteral("NAME2"), oderNull(t(z, "NAME2"))},
                                  {QStringLiteral("SKALA"), skala},
                                  {QStringLiteral("GESTEIN"), positivOderNull(z.value(QStringLiteral("GESTEIN_ID")))},
                                  {QStringLiteral("NOTIZ"), oderNull(t(z, "NOTIZ"))}};
                const QString sql = QStringLiteral("INSERT INTO GEBIETE (ID, REGION_ID, GEBIET, NAME2, SKALA, GESTEIN, NOTIZ) "
                                                   "VALUES (:ID, :REGION_ID, :GEBIET, :NAME2, :SKALA, :GESTEIN, :NOTIZ)");
                // On failure the statement and its values go to the SQL protocol, and the rethrow
                // sends the error to the outer catch, which counts it and drops the row.
                try {
                    dm.ausfuehren(sql, p);
                } catch (const DbFehler&) {
                    sqlFehler(sql, p);
                    throw;
                }
                wk::db::melden(Satzart::Gebiet, k, Vorgang::Angelegt, region);
                ++e_.gebiete;
            }
            // Maps by REG_RG, the old key that summits join on.
            dm.ausfuehren(QStringLiteral("UPDATE IMPORT_WK5_GEBIETE SET WK6_GEBIET_ID=:K WHERE REG_RG=:R"),
                          {{QStringLiteral("K"), k}, {QStringLiteral("R"), alt}});
            zs.abschliessen();
        } catch (const DbFehler& f) {
            fehlerZeile(QStringLiteral("Fehler beim Speichern des Gebietes ") + gebiet +
                        QStringLiteral(" (REG_RG %1): ").arg(alt) + f.meldung());
        }
        weiter();
    }
}

// ---------------------------------------------------------------- summits
void Import::gipfel()
{
    auto& dm = dm1();
    wk::fortschritt().setzeText(QStringLiteral("Wandkladde 5 Import - Gipfel ..."));
    // A summit qualifies only when its area is mapped and the summit itself is not mapped yet.
    const QString von = QStringLiteral(
        " FROM IMPORT_WK5_GIPFEL W INNER JOIN IMPORT_WK5_GEBIETE G ON G.REG_RG=W.REG_RG"
        " WHERE W.WK6_GIPFEL_ID IS NULL AND G.WK6_GEBIET_ID IS NOT NULL");
    const int n = int(dm.fctSQLZahl(QStringLiteral("SELECT COUNT(*) AS N") + von +
                                    QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM GIPFEL X WHERE X.GEBIET_ID=G.WK6_GEBIET_ID AND X.GIPFEL=W.GIPFEL)")));
    wk::fortschritt().setzeMaximum(n);
    zeile(n == 0 ? QStringLiteral("Keine neuen Gipfel zu importieren.")
          : n == 1 ? QStringLiteral("Ein neuer Gipfel zu importieren.")
                   : QStringLiteral("%1 neue Gipfel zu importieren.").arg(n));
    for (const auto& z : dm.fctSQLZeilen(QStringLiteral("SELECT W.*, G.WK6_GEBIET_ID AS GEBIET_ID") + von +
                                         QStringLiteral(" ORDER BY W.REG_RG, W.POSNR, W.REG_RGGNR"))) {
        const QString name = t(z, "GIPFEL");
        const QString alt = t(z, "REG_RGGNR");
        const int gebiet = z.value(QStringLiteral("GEBIET_ID")).toInt();
        if (name.isEmpty()) {
            fehlerZeile(QStringLiteral("Gipfel ohne Namen (REG_RGGNR %1) übersprungen.").arg(alt));
            weiter();
            continue;
        }
        try {
            Arbeitsschritt zs(dm);
            // Found here by exact name in the mapped area; a hit only maps the row, and the
            // message shows the stored spelling.
            int k = wk::db::fctGipfelID(gebiet, name);
            if (k > 0) {
                zeile(QStringLiteral("Gipfel ") + name + QStringLiteral(" zugeordnet...") + wk::db::fctSchreibweiseGipfel(name));
            } else {
                k = dm.fctNeueID(QStringLiteral("GIPFEL"));
                // A status of 0 or below is stored as NULL.
                const int st = status(t(z, "STATUS"));
                const Parameter p{{QStringLiteral("ID"), k},
                                  {QStringLiteral("GEBIET_ID"), gebiet},
                                  {QStringLiteral("GIPFEL"), name},
                                  {QStringLiteral("NAME2"), oderNull(t(z, "NAME2"))},
                                  {QStringLiteral("NOTIZ"), oderNull(t(z, "NOTIZ"))},
                                  {QStringLiteral("B"), flagge(t(z, "B"))},
                                  {QStringLiteral("QG"), qualitaet(t(z, "QG"))},
                                  {QStringLiteral("TYP"), gipfelTyp(t(z, "TYP"))},
                                  {QStringLiteral("KINDF"), kinderfreundlich(t(z, "KINDF"))},
                                  {QStringLiteral("STATUS"), st > 0 ? QVariant(st) : QVariant()},
                                  {QStringLiteral("H"), positivOderNull(z.value(QStringLiteral("H")))},
                                  {QStringLiteral("SPERRDATAB"), z.value(QStringLiteral("SPERRDATAB"))},
                                  {QStringLiteral("SPERRDATBIS"), z.value(QStringLiteral("SPERRDATBIS"))}};
                const QString sql = QStringLiteral(
                    "INSERT INTO GIPFEL (ID, GEBIET_ID, GIPFEL, NAME2, NOTIZ, X, B, QG, TYP, KINDF, STATUS, H, SPERRDATAB, SPERRDATBIS) "
                    "VALUES (:ID, :GEBIET_ID, :GIPFEL, :NAME2, :NOTIZ, 'F', :B, :QG, :TYP, :KINDF, :STATUS, :H, :SPERRDATAB, :SPERRDATBIS)");
                try {
                    dm.ausfuehren(sql, p);
                } catch (const DbFehler&) {
                    sqlFehler(sql, p);
                    throw;
                }
                wk::db::melden(Satzart::Gipfel, k, Vorgang::Angelegt, gebiet);
                ++e_.gipfel;
            }
            // Maps by REG_RGGNR, the old key that routes join on.
            dm.ausfuehren(QStringLiteral("UPDATE IMPORT_WK5_GIPFEL SET WK6_GIPFEL_ID=:K WHERE REG_RGGNR=:R"),
                          {{QStringLiteral("K"), k}, {QStringLiteral("R"), alt}});
            zs.abschliessen();
        } catch (const DbFehler& f) {
            fehlerZeile(QStringLiteral("Fehler beim Speichern des Gipfels ") + name +
                        QStringLiteral(" (REG_RGGNR %1): ").arg(alt) + f.meldung());
        }
        weiter();
    }
}

// ---------------------------------------------------------------- routes
void Import::wege()
{
    auto& dm = dm1();
    wk::fortschritt().setzeText(QStringLiteral("Wandkladde 5 Import - Wege ..."));
    // Counts every unmapped route, including those the loop will skip for a missing summit or
    // name.
    const int n = int(dm.fctSQLZahl(QStringLiteral("SELECT COUNT(REG) AS N FROM IMPORT_WK5_WEGE WHERE WK6_WEG_ID IS NULL")));
    wk::fortschritt().setzeMaximum(n);
    zeile(n == 0 ? QStringLiteral("Keine neuen Wege zu importieren.")
          : n == 1 ? QStringLiteral("Einen neuen Weg zu importieren.")
                   : QStringLiteral("%1 neue Wege zu importieren.").arg(n));
    // The inner joins drop routes whose summit or area row is missing from staging; a summit row
    // without a live id comes through with GIPFEL_ID 0 and is skipped below.
    const auto zeilen = dm.fctSQLZeilen(QStringLiteral(
        "SELECT G.WK6_GIPFEL_ID AS GIPFEL_ID, G.GIPFEL AS GIPFELNAME, W.* FROM IMPORT_WK5_WEGE W"
        " INNER JOIN IMPORT_WK5_GIPFEL G ON G.REG_RGGNR=W.REG_RGGNR"
        " INNER JOIN IMPORT_WK5_GEBIETE GB ON GB.REG_RG=G.REG_RG"
        " WHERE W.WK6_WEG_ID IS NULL ORDER BY G.REG_RGGNR, W.POSNR, W.REG"));
    for (const auto& z : zeilen) {
        const QString weg = t(z, "WEG");
        const QString alt = t(z, "REG");
        const int s = z.value(QStringLiteral("GIPFEL_ID")).toInt();
        if (s <= 0 || weg.isEmpty()) {
            fehlerZeile(QStringLiteral("Weg %1 (REG %2) übersprungen: %3")
                            .arg(weg, alt, weg.isEmpty() ? QStringLiteral("kein Name") : QStringLiteral("sein Gipfel wurde nicht importiert")));
            weiter();
            continue;
        }
        try {
            Arbeitsschritt zs(dm);
            int k = 0;
            // Only when the data come from the same source as last time is the stored foreign key
            // of the old REG tried first.
            if (gleicheQuelle_ && !alt.isEmpty()) k = wk::db::fctFremdschluesselSuchen(alt, 7, 0);
            if (k == 0) k = wk::db::fctWegID(s, weg);
            // Lookups go from strict to loose: stored key, exact name on the summit, then fuzzy
            // name.
            if (k == 0) k = wk::db::fctWegIDUnscharf(s, weg);
            if (k == 0) {
                k = dm.fctNeueID(QStringLiteral("WEGE"));
                // All three grades depend on GRD; when GRD is empty, GRDXOU and GRDXRP stay NULL
                // even if their own columns hold text.
                const QString grd = t(z, "GRD");
                auto grad = [&](const char* spalte) -> QVariant {
                    if (grd.isEmpty()) return {};
                    const int g = GradAusText(t(z, spalte));
                    // A grade text that GradAusText cannot read gives 0 and is stored as NULL.
                    return g > 0 ? QVariant(g) : QVariant();
                };
                // Only 1 to 4 is kept; any other value becomes NULL.
                const int sprung = z.value(QStringLiteral("GRDSPRUNG")).toInt();
                QVariant wHaupt, wKkf;
                // Both A flags start as 'F' and both W values as NULL; codes not listed in the
                // switches below leave them so.
                QString aHaupt = QStringLiteral("F"), aKkf = QStringLiteral("F");
                if (!z.value(QStringLiteral("WERTUNGHAUPT")).isNull()) {
                    // Traced: 2 gives W_HAUPT 1, 3 gives 2, 5 sets only A_HAUPT 'T', and 6 gives 1
                    // with A_HAUPT 'T'.
                    switch (z.value(QStringLiteral("WERTUNGHAUPT")).toInt()) {
                    case 2: wHaupt = 1; break;
                    case 3: wHaupt = 2; break;
                    case 5: aHaupt = QStringLiteral("T"); break;
                    case 6: wHaupt = 1; aHaupt = QStringLiteral("T"); break;
                    default: break;
                    }
                }
                if (!z.value(QStringLiteral("WERTUNGKKF")).isNull()) {
                    // Traced: 2, 3 and 4 give W_KKF 2, 4 and 6, while 5 to 8 also set A_KKF 'T',
                    // with 5 leaving W_KKF NULL.
                    switch (z.value(QStringLiteral("WERTUNGKKF")).toInt()) {
                    case 2: wKkf = 2; break;
                    case 3: wKkf = 4; break;
                    case 4: wKkf = 6; break;
                    case 5: aKkf = QStringLiteral("T"); break;
                    case 6: wKkf = 2; aKkf = QStringLiteral("T"); break;
                    case 7: wKkf = 4; aKkf = QStringLiteral("T"); break;
                    case 8: wKkf = 6; aKkf = QStringLiteral("T"); break;
                    default: break;
                    }
                }
                const Parameter p{{QStringLiteral("ID"), k},
                                  {QStringLiteral("GIPFEL_ID"), s},
                                  {QStringLiteral("WEG"), weg},
                                  {QStringLiteral("NAME2"), oderNull(t(z, "NAME2"))},
                                  {QStringLiteral("SI"), sicherheit(t(z, "SI"))},
                                  {QStringLiteral("B"), flagge(t(z, "BWEG"))},
                                  {QStringLiteral("X"), flagge(t(z, "ZIEL"))},
                                  {QStringLiteral("QW"), qualitaet(t(z, "QW"))},
                                  {QStringLiteral("STATUS"), status(t(z, "STATUS"))},
                                  {QStringLiteral("GRDX"), grad("GRD")},
                                  {QStringLiteral("GRDXOU"), grad("GRDOU")},
                                  {QStringLiteral("GRDXRP"), grad("GRDRP")},
                                  {QStringLiteral("GRDSP"), sprung >= 1 && sprung <= 4 ? QVariant(sprung) : QVariant()},
                                  {QStringLiteral("NOTIZ"), oderNull(t(z, "NOTIZ"))},
                                  {QStringLiteral("CRUX"), oderNull(t(z, "CRUX"))},
                                  {QStringLiteral("TIPP"), oderNull(t(z, "TIPP"))},
                                  {QStringLiteral("GRDO"), oderNull(t(z, "GRDO"))},
                                  {QStringLiteral("BESCHREIBUNG"), oderNull(t(z, "WEGBESCHREIBUNG"))},
                                  {QStringLiteral("A_HAUPT"), aHaupt},
                                  {QStringLiteral("A_KKF"), aKkf},
                                  {QStringLiteral("W_HAUPT"), wHaupt},
                                  {QStringLiteral("W_KKF"), wKkf}};
                const QString sql = QStringLiteral(
                    "INSERT INTO WEGE (ID, GIPFEL_ID, WEG, NAME2, SI, B, X, PRIVAT, QW, TYP, STATUS, GRDX, GRDXOU, GRDXRP, GRDSP,"
                    " NOTIZ, CRUX, TIPP, GRDO, BESCHREIBUNG, A_HAUPT, A_KKF, W_HAUPT, W_KKF) VALUES (:ID, :GIPFEL_ID, :WEG, :NAME2,"
                    " :SI, :B, :X, 'F', :QW, 0, :STATUS, :GRDX, :GRDXOU, :GRDXRP, :GRDSP, :NOTIZ, :CRUX, :TIPP, :GRDO, :BESCHREIBUNG,"
                    " :A_HAUPT, :A_KKF, :W_HAUPT, :W_KKF)");
                try {
                    dm.ausfuehren(sql, p);
                } catch (const DbFehler&) {
                    sqlFehler(sql, p);
                    throw;
                }
                wk::db::melden(Satzart::Weg, k, Vorgang::Angelegt, s);
                ++e_.wege;
                // Extra data are added only to routes made in this run; a matched route keeps its
                // own.
                wegZusatz(z, k);
            }
            // The IS NULL condition leaves rows mapped in an earlier run alone.
            dm.ausfuehren(QStringLiteral("UPDATE IMPORT_WK5_WEGE SET WK6_WEG_ID=:K WHERE REG=:R AND WK6_WEG_ID IS NULL"),
                          {{QStringLiteral("K"), k}, {QStringLiteral("R"), alt}});
            // The foreign key is written when it is missing or points elsewhere, so that a later
            // run from the same source finds the route in the first lookup.
            if (!alt.isEmpty() && wk::db::fctFremdschluesselSuchen(alt, 7, 0) != k)
                wk::db::fctFremdschluesselSpeichern(alt, k, 0, 7);
            zs.abschliessen();
        } catch (const DbFehler& f) {
            fehlerZeile(QStringLiteral("Fehler beim Speichern des Weges ") + weg + QStringLiteral(" (REG %1): ").arg(alt) + f.meldung());
        }
        weiter();
    }
}

void Import::wegZusatz(const QVariantMap& z, int k)
{
    auto& dm = dm1();
    // Each group on its own: a failing one leaves the route and the others.
    auto gruppe = [&](const std::function<void()>& arbeit) {
        try {
            // Each group gets its own nested step; a failing group's writes are dropped and the
            // error is swallowed.
            Arbeitsschritt g(dm);
            arbeit();
            g.abschliessen();
        } catch (const DbFehler&) {
        }
    };
    const QVariantMap& w = z;
    // Exact match on "T" after trimming, unlike wahr, which accepts more spellings.
    if (t(w, "MSL") == QLatin1String("T"))
        gruppe([&] {
            dm.ausfuehren(QStringLiteral("INSERT INTO MSL (ID, WEG_ID, NSL, L, TZ, TA, TK) VALUES (NULL, :W, :NSL, :L, :TZ, :TA, :TK)"),
                          {{QStringLiteral("W"), k},
                           {QStringLiteral("NSL"), positivOderNull(w.value(QStringLiteral("NSL")))},
                           {QStringLiteral("L"), positivOderNull(w.value(QStringLiteral("L")))},
                           {QStringLiteral("TZ"), oderNull(t(w, "TZUSTIEG"))},
                           {QStringLiteral("TA"), oderNull(t(w, "TABSTIEG"))},
                           {QStringLiteral("TK"), oderNull(t(w, "TKLETTEREI"))}});
        });
    // Each call writes one row, linking the route to a value in a table and column given by fixed
    // literals.
    auto eigenschaft = [&](const char* tabelle, const char* spalte, const QVariant& wert) {
        gruppe([&] {
            dm.ausfuehren(QStringLiteral("INSERT INTO %1 (WEG_ID, %2) VALUES (:W, :V)").arg(QLatin1String(tabelle), QLatin1String(spalte)),
                          {{QStringLiteral("W"), k}, {QStringLiteral("V"), wert}});
        });
    };
    // Both slots are read, and the value 6 is skipped.
    for (const char* s : {"A1", "A2"})
        if (!w.value(QLatin1String(s)).isNull() && w.value(QLatin1String(s)).toInt() != 6) eigenschaft("VA", "A", w.value(QLatin1String(s)));
    for (const char* s : {"C1", "C2"}) {
        if (w.value(QLatin1String(s)).isNull()) continue;
        const int c = w.value(QLatin1String(s)).toInt();
        // Values above 14 are resolved by their text in charakter, 10 is skipped, and any other
        // value is stored directly in VC.
        if (c > 14) gruppe([&] { charakter(k, c); });
        else if (c != 10) eigenschaft("VC", "C", c);
    }
    for (const char* s : {"N1", "N2"})
        if (!w.value(QLatin1String(s)).isNull() && w.value(QLatin1String(s)).toInt() != 5) eigenschaft("VN", "N", w.value(QLatin1String(s)));
    for (const char* s : {"S1", "S2"})
        if (!w.value(QLatin1String(s)).isNull() && w.value(QLatin1String(s)).toInt() != 8) eigenschaft("VS", "S", w.value(QLatin1String(s)));
    int l = 0;
    // The position in the list is the stored value: SONNE 1, SCHATTEN 2, TL 3, TS 4, each written
    // only when true.
    for (const char* s : {"SONNE", "SCHATTEN", "TL", "TS"}) {
        ++l;
        if (wahr(w.value(QLatin1String(s)))) eigenschaft("VL", "L", l);
    }
    int e = 0;
    // In the same way EIGNUNGA gives 1, EIGNUNGK 2 and EIGNUNGV 3.
    for (const char* s : {"EIGNUNGA", "EIGNUNGK", "EIGNUNGV"}) {
        ++e;
        if (wahr(w.value(QLatin1String(s)))) eigenschaft("VE", "E", e);
    }
    // A first-ascent date creates an ascent with GEZ 1 on the route.
    if (!w.value(QStringLiteral("EBDATUM")).isNull())
        gruppe([&] {
            const int b = dm.fctNeueID(QStringLiteral("BEGEHUNGEN"));
            dm.ausfuehren(QStringLiteral("INSERT INTO BEGEHUNGEN (ID, BEG_GUID, DATUM, GEZ, WEG_ID, X, DU) VALUES (:ID, :G, :D, 1, :W, 'F', 'F')"),
                          {{QStringLiteral("ID"), b}, {QStringLiteral("G"), dm.fctNeueGUID()},
                           {QStringLiteral("D"), w.value(QStringLiteral("EBDATUM"))}, {QStringLiteral("W"), k}});
            if (!w.value(QStringLiteral("EBNAMENR")).isNull()) {
                const auto eb = dm.fctSQLZeilen(QStringLiteral("SELECT FIRST 1 VORNAME, NAME FROM IMPORT_WK5_EB WHERE EBNR=:N"),
                                                {{QStringLiteral("N"), w.value(QStringLiteral("EBNAMENR"))}});
                if (!eb.isEmpty()) {
                    // The person is matched by exact upper-cased name and first name, taking the
                    // lowest id; no match leaves the ascent without a party.
                    const int p = dm.fctSQLErsterWert(
                                        QStringLiteral("SELECT FIRST 1 ID FROM PERSONEN WHERE UPPER(NAME)=:N AND UPPER(VORNAME)=:V ORDER BY ID"),
                                        {{QStringLiteral("N"), wk::db::grossLatin1(t(eb.first(), "NAME"))},
                                         {QStringLiteral("V"), wk::db::grossLatin1(t(eb.first(), "VORNAME"))}})
                                      .toInt();
                    if (p > 0)
                        dm.ausfuehren(QStringLiteral("INSERT INTO SEILSCHAFT (BEGEHUNG_ID, PERSON_ID, ART) VALUES (:B, :P, 1)"),
                                      {{QStringLiteral("B"), b}, {QStringLiteral("P"), p}});
                }
            }
        });
}

void Import::charakter(int k, int c)
{
    auto& dm = dm1();
    // The text comes from the staging code table; with no text nothing is linked.
    const QString text = dm.fctSQLErsterWert(QStringLiteral("SELECT FIRST 1 CHARAKTER FROM IMPORT_WK5_C WHERE C=:C"),
                                             {{QStringLiteral("C"), c}})
                             .toString()
                             .trimmed();
    if (text.isEmpty()) return;
    const QString klein = wk::db::kleinLatin1(text);
    // Compared in lower case, so a character stored as "Reibung" matches "reibung".
    const int cid = dm.fctSQLErsterWert(QStringLiteral("SELECT FIRST 1 ID FROM C WHERE LOWER(CHARAKTER)=:T ORDER BY ID"),
                                        {{QStringLiteral("T"), klein}})
                        .toInt();
    if (cid > 0) {
        // When a character exists, the tag path below is not taken.
        dm.ausfuehren(QStringLiteral("INSERT INTO VC (WEG_ID, C) VALUES (:W, :C)"), {{QStringLiteral("W"), k}, {QStringLiteral("C"), cid}});
        return;
    }
    const QString suche = QStringLiteral("SELECT FIRST 1 ID FROM TAGS WHERE LOWER(TITEL)=:T ORDER BY ID");
    // Otherwise a tag with the same title, again compared in lower case, is used or created.
    int g = dm.fctSQLErsterWert(suche, {{QStringLiteral("T"), klein}}).toInt();
    if (g <= 0) {
        // The title is cut to 80 characters, and the tag is read back by the same search to get
        // its id.
        dm.ausfuehren(QStringLiteral("INSERT INTO TAGS (TITEL, EBENE, VORGABE, SHK) VALUES (:TITEL, 0, 'F', 'T')"),
                      {{QStringLiteral("TITEL"), text.left(80)}});
        g = dm.fctSQLErsterWert(suche, {{QStringLiteral("T"), klein}}).toInt();
        if (g > 0)
            dm.ausfuehren(QStringLiteral("UPDATE V_TAGTYP SET VERWENDBAR='T' WHERE ZIELTYP=7 AND TAG=:G"), {{QStringLiteral("G"), g}});
    }
    if (g > 0)
        dm.ausfuehren(QStringLiteral("INSERT INTO VTAG (ZIEL_TYP, ZIEL_ID, NUTZER_ID, TAG_ID) VALUES (7, :W, :N, :G)"),
                      {{QStringLiteral("W"), k}, {QStringLiteral("N"), wk::db::Sitzung::nutzerId}, {QStringLiteral("G"), g}});
}

void Import::zusammenfassung(const QString& tabelle, const char* eins, const char* mehr, const char* neuEins, const char* neuMehr)
{
    // Counts changes since t0_, which is set one second before the run starts.
    const int u = wk::db::fctAenderungenSeit(tabelle, t0_, QStringLiteral("UPDATES"));
    const int i = wk::db::fctAenderungenSeit(tabelle, t0_, QStringLiteral("INSERTS"));
    // eins and mehr choose singular or plural; a count of 0 prints nothing.
    if (u > 0) zeile(zahlwort(u) + QString::fromUtf8(u == 1 ? eins : mehr));
    if (i > 0) zeile(zahlwort(i) + QString::fromUtf8(i == 1 ? neuEins : neuMehr));
}

// ---------------------------------------------------------------- users and names
void Import::nutzer()
{
    auto& dm = dm1();
    wk::fortschritt().setzeText(QStringLiteral("Wandkladde 5 Import - Nutzer ..."));
    // Only users not mapped in an earlier run are checked.
    const int n = int(dm.fctSQLZahl(QStringLiteral("SELECT COUNT(USERNR) AS N FROM IMPORT_WK5_NUTZER WHERE WK6_ID IS NULL")));
    zeile(n == 0 ? QStringLiteral("Keine Nutzer zu prüfen.")
          : n == 1 ? QStringLiteral("Eine Nutzer zu prüfen.")
                   : QStringLiteral("%1 Nutzer zu prüfen.").arg(n));
    for (const auto& z : dm.fctSQLZeilen(QStringLiteral(
             "SELECT USERNR, NAME, VORNAME, SPITZNAME FROM IMPORT_WK5_NUTZER WHERE WK6_ID IS NULL ORDER BY USERNR"))) {
        const QString text = nutzerText(t(z, "VORNAME"), t(z, "NAME"), t(z, "SPITZNAME"));
        zeile(QStringLiteral("WK5 Nutzer: ") + text + QStringLiteral(" wird geprüft..."));
        // A result of 0 or below means no person matched these names.
        const int p = Zuordnung::personMitNamen(t(z, "VORNAME"), t(z, "NAME"), t(z, "SPITZNAME"));
        if (p <= 0) {
            zeile(QStringLiteral("... und wurde nicht gefunden."));
            continue;
        }
        zeile(wk::db::fctPersonName(p) + QStringLiteral(" gefunden."));
        dm.ausfuehren(QStringLiteral("UPDATE IMPORT_WK5_NUTZER SET WK6_ID=:P WHERE USERNR=:U"),
                      {{QStringLiteral("P"), p}, {QStringLiteral("U"), z.value(QStringLiteral("USERNR"))}});
    }
    // Users still unmapped go to the mapping dialog when a callback is set; without one they stay
    // unmapped and get no ascents.
    if (dm.fctSQLZahl(QStringLiteral("SELECT COUNT(*) FROM IMPORT_WK5_NUTZER WHERE WK6_ID IS NULL")) > 0 && zuordnungsDialog)
        zuordnungsDialog(Zuordnung::Modus::Nutzer);
}

void Import::namen()
{
    Zuordnung z(Zuordnung::Modus::Namen);
    // The dialog opens only when the name list has entries to map.
    if (z.laden() > 0 && zuordnungsDialog) zuordnungsDialog(Zuordnung::Modus::Namen);
    // Shows the pane again after the dialog.
    wk::meldungsbereich().zeigen();
}

int Import::namenslisteSuchen(const QString& text)
{
    // With several mapped rows of one name, ORDER BY ... DESC makes the highest person id win; no
    // row gives 0.
    return dm1()
        .fctSQLErsterWert(QStringLiteral("SELECT FIRST 1 WK6_ID FROM IMPORT_WK5_NAMENSLISTE WHERE NOT WK6_ID IS NULL "
                                         "AND UPPER(NAME)=:NAME ORDER BY WK6_ID DESC"),
                          {{QStringLiteral("NAME"), wk::db::grossLatin1(text.trimmed())}})
        .toInt();
}

int Import::partnerEintragen(int art, int b, int p, const QString& text)
{
    int n = 0;
    // Each entry that partnerListe gives is looked up on its own in the name list.
    for (const QString& eintrag : partnerListe(text)) {
        const int q = namenslisteSuchen(eintrag);
        // An entry that is not mapped, or that maps to the user himself, is only protocolled.
        if (q <= 0 || q == p) {
            importProtokoll() << QStringLiteral("Eintrag \"%1\" konnte nicht zugeordnet werden").arg(eintrag);
            continue;
        }
        // One row per person and ascent, even when the old texts name him twice.
        if (dm1().fctSQLZahl(QStringLiteral("SELECT COUNT(*) FROM SEILSCHAFT WHERE BEGEHUNG_ID=:B AND PERSON_ID=:P"),
                             {{QStringLiteral("B"), b}, {QStringLiteral("P"), q}}) > 0)
            continue;
        dm1().ausfuehren(QStringLiteral("INSERT INTO SEILSCHAFT (BEGEHUNG_ID, PERSON_ID, ART, VERSUCH) VALUES (:B, :P, :A, 'F')"),
                         {{QStringLiteral("B"), b}, {QStringLiteral("P"), q}, {QStringLiteral("A"), art}});
        importProtokoll() << QStringLiteral("Begehung gespeichert für ") + eintrag + u'.';
        ++n;
    }
    // Returns the number of rows inserted, which leaves out skipped entries and duplicates.
    return n;
}

QString Import::begehungsZeile(int nr, const QString& guid)
{
    const auto z = dm1().fctSQLZeilen(QStringLiteral(
        "SELECT B.DATUM, B.ART, G.GIPFEL, W.WEG, B.STIL, B.VORSTEIGER, B.SEILSCHAFT FROM IMPORT_WK5_BEGEHUNGEN B"
        " LEFT JOIN IMPORT_WK5_WEGE W ON W.REG=B.REG LEFT JOIN IMPORT_WK5_GIPFEL G ON G.REG_RGGNR=W.REG_RGGNR WHERE B.NR=:N"),
        {{QStringLiteral("N"), nr}});
    QStringList teile;
    if (!z.isEmpty()) {
        const QVariantMap& m = z.first();
        // The date comes first, then the six text columns, all joined with ", ".
        teile << m.value(QStringLiteral("DATUM")).toDate().toString(QStringLiteral("dd.MM.yyyy"));
        for (const char* s : {"ART", "GIPFEL", "WEG", "STIL", "VORSTEIGER", "SEILSCHAFT"}) teile << t(m, s);
    }
    QString r = teile.join(QStringLiteral(", "));
    // When the number has no staging row, the result is just " {guid}".
    if (!guid.isEmpty()) r += QStringLiteral(" {") + guid + u'}';
    return r;
}

// ---------------------------------------------------------------- ascents
void Import::begehungen(int u)
{
    auto& dm = dm1();
    // The old program's own styles, once.
    for (const auto& s : dm.fctSQLZeilen(QStringLiteral(
             "SELECT STIL, BEWERTUNG FROM IMPORT_WK5_STILE WHERE COALESCE(ORIGINAL, 'F') <> 'T'"))) {
        const QString stil = t(s, "STIL");
        if (stil.isEmpty() || dm.fctSQLZahl(QStringLiteral("SELECT COUNT(*) FROM BEGSTIL WHERE STIL=:S"), {{QStringLiteral("S"), stil}}) > 0)
            continue;
        const QString bw = t(s, "BEWERTUNG");
        // Matched case-sensitively here: "af" gives 1, "af (o.U.)" 2, "RP" 3, and anything else 0.
        const int bewertung = bw == QLatin1String("af") ? 1 : bw == QLatin1String("af (o.U.)") ? 2 : bw == QLatin1String("RP") ? 3 : 0;
        try {
            Arbeitsschritt g(dm);
            dm.ausfuehren(QStringLiteral("INSERT INTO BEGSTIL (STIL, BEWERTUNG, ORIGINAL) VALUES (:S, :B, 'F')"),
                          {{QStringLiteral("S"), stil}, {QStringLiteral("B"), bewertung}});
            g.abschliessen();
        } catch (const DbFehler&) {
        }
    }
    const auto nutzerZeile = dm.fctSQLZeilen(QStringLiteral("SELECT * FROM IMPORT_WK5_NUTZER WHERE USERNR=:U"), {{QStringLiteral("U"), u}});
    // An unknown user number does nothing.
    if (nutzerZeile.isEmpty()) return;
    const QVariantMap& nz = nutzerZeile.first();
    const QString text = nutzerText(t(nz, "VORNAME"), t(nz, "NAME"), t(nz, "SPITZNAME"));
    importProtokoll() << QString() << QStringLiteral("Begehungen von ") << text << QString();
    const int p = nz.value(QStringLiteral("WK6_ID")).toInt();
    if (p <= 0) {
        zeile(QStringLiteral("Der Nutzer konnte nicht zugeordnet werden!"));
        return;
    }
    // The user's ascents whose route exists in staging and whose number no stored ascent carries
    // in WK_BEGNR yet.
    const QString von = QStringLiteral(
        " FROM IMPORT_WK5_BEGEHUNGEN B WHERE B.ID=:U AND EXISTS (SELECT 1 FROM IMPORT_WK5_WEGE W WHERE W.REG=B.REG)"
        " AND NOT EXISTS (SELECT 1 FROM BEGEHUNGEN X WHERE X.WK_BEGNR=B.NR)");
    const int n = int(dm.fctSQLZahl(QStringLiteral("SELECT COUNT(*)") + von, {{QStringLiteral("U"), u}}));
    const QString label = QStringLiteral("WK 5 Import - Begehungen von ") + text;
    wk::fortschritt().setzeText(label);
    wk::fortschritt().setzeMaximum(n);
    zeile(QStringLiteral("Importiere Begehungen von ") + text + QStringLiteral(" ..."));
    zeile(n == 0 ? QStringLiteral("Keine Begehungen zu importieren.")
          : n == 1 ? QStringLiteral("Einen Begehung zu importieren.")
                   : QStringLiteral("%1 Begehungen zu importieren.").arg(n));
    // The user's first NUTZER id is recorded as INNUTZER; without one it stays NULL.
    const int nutzerId = dm.fctSQLErsterWert(QStringLiteral("SELECT FIRST 1 ID FROM NUTZER WHERE PERSON=:P ORDER BY ID"),
                                             {{QStringLiteral("P"), p}})
                             .toInt();
    const auto zeilen = dm.fctSQLZeilen(
        QStringLiteral("SELECT B.NR, B.REG, B.DATUM, B.ART, B.STIL, B.S, B.VORSTEIGER, B.SEILSCHAFT, B.NOTIZ,"
                       " (SELECT FIRST 1 W.WK6_WEG_ID FROM IMPORT_WK5_WEGE W WHERE W.REG=B.REG AND W.WK6_WEG_ID IS NOT NULL) AS WEG_ID,"
                       " (SELECT FIRST 1 N.WK6_ID FROM IMPORT_WK5_NAMENSLISTE N WHERE N.NAME=B.VORSTEIGER AND N.WK6_ID IS NOT NULL) AS VORSTEIGER_ID,"
                       " (SELECT FIRST 1 A.ID FROM BEGART A WHERE A.ART=B.ART) AS ART_ID,"
                       " (SELECT FIRST 1 S.ID FROM BEGSTIL S WHERE S.STIL=B.STIL) AS STIL_ID") +
            von + QStringLiteral(" ORDER BY B.BEGNR, B.BEGNRTAG, B.NR"),
        {{QStringLiteral("U"), u}});
    // Switched on for the whole loop, so the inserts below only collect persons.
    Sammeln sammeln;
    int r = 0, fremde = 0, gespeichert = 0;
    for (const auto& z : zeilen) {
        ++r;
        const int nr = z.value(QStringLiteral("NR")).toInt();
        const QDate datum = z.value(QStringLiteral("DATUM")).toDate();
        wk::fortschritt().setzeText(label + QStringLiteral(" (%1 | %2)").arg(r).arg(datum.toString(QStringLiteral("dd.MM.yyyy"))));
        const int weg = z.value(QStringLiteral("WEG_ID")).toInt();
        // A route whose live id is missing means the route was skipped or failed earlier.
        if (weg <= 0) {
            fehlerZeile(QStringLiteral("Begehung Nr %1 nicht importiert: ihr Weg (REG %2) wurde nicht importiert.").arg(nr).arg(t(z, "REG")));
            weiter();
            continue;
        }
        if (!datum.isValid()) {
            fehlerZeile(QStringLiteral("Begehung Nr %1 nicht importiert: kein Datum.").arg(nr));
            weiter();
            continue;
        }
        const QString notiz = t(z, "NOTIZ");
        // The count comes from the note text and is stored in GEZ.
        const int gez = anzahlAusNotiz(notiz);
        int a = z.value(QStringLiteral("ART_ID")).toInt();
        // An exact BEGART match wins; otherwise the fixed text table is used, and 0 means NULL.
        if (a <= 0) a = artAusText(t(z, "ART"));
        int st = 0;
        // A style is sought only when the row has one; the BEGSTIL id wins over the fixed text
        // table.
        if (!z.value(QStringLiteral("STIL")).isNull()) {
            st = z.value(QStringLiteral("STIL_ID")).toInt();
            if (st <= 0) st = stilAusText(t(z, "STIL"));
        }
        const QString versuch = t(z, "S") == QLatin1String("T") ? QStringLiteral("T") : QStringLiteral("F");
        const QVariant art = a > 0 ? QVariant(a) : QVariant();
        try {
            Arbeitsschritt zs(dm);
            // An ascent counts as a duplicate when it has the same route, date, person, kind (NULL
            // matching NULL) and try flag.
            const auto doppelt = dm.fctSQLZeilen(
                QStringLiteral("SELECT S.ID, S.STIL, B.BEG_GUID FROM SEILSCHAFT S JOIN BEGEHUNGEN B ON B.ID=S.BEGEHUNG_ID"
                               " WHERE B.WEG_ID=:W AND B.DATUM=:D AND S.PERSON_ID=:P AND S.ART IS NOT DISTINCT FROM :A AND S.VERSUCH=:V"),
                {{QStringLiteral("W"), weg}, {QStringLiteral("D"), datum}, {QStringLiteral("P"), p}, {QStringLiteral("A"), art},
                 {QStringLiteral("V"), versuch}});
            if (!doppelt.isEmpty()) {
                bool stilGesetzt = false;
                // With exactly one match that has no style while the row has one, the style is
                // filled in; with two or more matches nothing is changed.
                if (doppelt.size() == 1 && doppelt.first().value(QStringLiteral("STIL")).isNull() && st > 0) {
                    dm.ausfuehren(QStringLiteral("UPDATE SEILSCHAFT SET STIL=:S WHERE ID=:ID"),
                                  {{QStringLiteral("S"), st}, {QStringLiteral("ID"), doppelt.first().value(QStringLiteral("ID"))}});
                    stilGesetzt = true;
                }
                importProtokoll() << QStringLiteral("Doppelerfassung gestoppt (Nr: %1): ").arg(nr) +
                                         begehungsZeile(nr, t(doppelt.first(), "BEG_GUID"));
                if (stilGesetzt) importProtokoll() << QStringLiteral("Update Stil erfolgt.");
            } else {
                const int b = dm.fctNeueID(QStringLiteral("BEGEHUNGEN"));
                const QString guid = dm.fctNeueGUID();
                const QString vorsteiger = t(z, "VORSTEIGER");
                const QString seilschaft = t(z, "SEILSCHAFT");
                dm.ausfuehren(QStringLiteral(
                                  "INSERT INTO BEGEHUNGEN (ID, BEG_GUID, WEG_ID, DATUM, NOTIZ, GEZ, X, DU, DU_TEXT, WK_BEGNR,"
                                  " WK_VORSTEIGER, WK_SEILSCHAFT, INNUTZER) VALUES (:ID, :G, :W, :D, :NOTIZ, :GEZ, 'F', 'F', NULL, :NR,"
                                  " :VS, :SS, :INNUTZER)"),
                              {{QStringLiteral("ID"), b}, {QStringLiteral("G"), guid}, {QStringLiteral("W"), weg},
                               {QStringLiteral("D"), datum}, {QStringLiteral("NOTIZ"), oderNull(notiz)},
                               {QStringLiteral("GEZ"), gez}, {QStringLiteral("NR"), nr},
                               {QStringLiteral("VS"), oderNull(vorsteiger.left(255))},
                               {QStringLiteral("SS"), oderNull(seilschaft.left(500))},
                               {QStringLiteral("INNUTZER"), nutzerId >= 1 ? QVariant(nutzerId) : QVariant()}});
                importProtokoll() << begehungsZeile(nr, guid);
                if (!vorsteiger.isEmpty()) {
                    // Kind 5 reads the lead text as a partner list; otherwise one lead person gets
                    // ART 1, unless that person is the user himself.
                    if (a == 5) partnerEintragen(5, b, p, vorsteiger);
                    else {
                        int v = z.value(QStringLiteral("VORSTEIGER_ID")).toInt();
                        if (v < 1) v = namenslisteSuchen(vorsteiger);
                        if (v > 0 && v != p) {
                            dm.ausfuehren(QStringLiteral("INSERT INTO SEILSCHAFT (BEGEHUNG_ID, PERSON_ID, ART, VERSUCH) VALUES (:B, :P, 1, 'F')"),
                                          {{QStringLiteral("B"), b}, {QStringLiteral("P"), v}});
                            ++fremde;
                        }
                    }
                }
                // The user's own row, with NULL standing for an unknown kind or style.
                dm.ausfuehren(QStringLiteral("INSERT INTO SEILSCHAFT (ID, BEGEHUNG_ID, PERSON_ID, ART, STIL, VERSUCH, NOTIZ) "
                                             "VALUES (NULL, :B, :P, :A, :S, :V, NULL)"),
                              {{QStringLiteral("B"), b}, {QStringLiteral("P"), p}, {QStringLiteral("A"), art},
                               {QStringLiteral("S"), st > 0 ? QVariant(st) : QVariant()}, {QStringLiteral("V"), versuch}});
                ++gespeichert;
                // Partners go in with ART 10; partnerEintragen avoids a second row for a person
                // already on this ascent.
                if (!seilschaft.isEmpty()) partnerEintragen(10, b, p, seilschaft);
                wk::db::melden(Satzart::Begehung, b, Vorgang::Angelegt, weg);
            }
            zs.abschliessen();
        } catch (const DbFehler& f) {
            fehlerZeile(QStringLiteral("Fehler beim Speichern der Begehung Nr %1 (%2): ").arg(nr).arg(datum.toString(QStringLiteral("dd.MM.yyyy"))) +
                        f.meldung());
        }
        weiter();
    }
    // Switched off before SAMMELN_BEENDEN runs; the destructor switching it off again matters only
    // when the loop was left by an exception.
    sammeln.setzen(false);
    dm.ausfuehren(QStringLiteral("EXECUTE PROCEDURE SAMMELN_BEENDEN"));
    // Only new ascents are counted, not duplicates that were stopped or given a style.
    e_.begehungen += gespeichert;
    zeile(QStringLiteral("%1 fremde Vorstiege zugeordnet.").arg(fremde));
    zeile(QStringLiteral("%1 Begehungen gespeichert.").arg(gespeichert));
}

// ---------------------------------------------------------------- day notes
void Import::tagesnotizen()
{
    auto& dm = dm1();
    // Every note is attached to the current session user.
    const int nutzer = wk::db::Sitzung::nutzerId;
    int neu = 0;
    for (const auto& z : dm.fctSQLZeilen(QStringLiteral(
             "SELECT NR, DATUM, TAGESTITEL, NOTIZ, NICHTDRUCKEN FROM IMPORT_WK5_TAGESNOTIZ ORDER BY DATUM, NR"))) {
        const QDate datum = z.value(QStringLiteral("DATUM")).toDate();
        const QString datumText = datum.toString(QStringLiteral("dd.MM.yyyy"));
        // A note without a date is skipped without moving the bar.
        if (!datum.isValid()) {
            fehlerZeile(QStringLiteral("Tagesnotiz Nr %1 ohne Datum übersprungen.").arg(t(z, "NR")));
            continue;
        }
        const QString titel = t(z, "TAGESTITEL");
        const QString notiz = t(z, "NOTIZ");
        // The mark goes at the end of an extended note, so that a later run can recognise it.
        const QString marke = QStringLiteral("(WK5 IDNR:%1)").arg(t(z, "NR"));
        try {
            Arbeitsschritt zs(dm);
            // Only the user's first note of that day, by lowest id, is compared or extended.
            const auto vorhanden = dm.fctSQLZeilen(
                QStringLiteral("SELECT FIRST 1 ID, TITEL, NOTIZ FROM TAGESNOTIZ WHERE NUTZER=:N AND DATUM=:D ORDER BY ID"),
                {{QStringLiteral("N"), nutzer}, {QStringLiteral("D"), datum}});
            if (!vorhanden.isEmpty()) {
                const QString alt = vorhanden.first().value(QStringLiteral("NOTIZ")).toString();
                // The note this import made on an earlier run, or one extended already, stays as it is.
                const bool schonDa = alt.contains(marke) ||
                                     (alt.trimmed() == notiz && t(vorhanden.first(), "TITEL") == titel);
                if (!schonDa) {
                    // Appended after a blank line, as date, title, note and mark, e.g.
                    // "12.05.1998", "Regen", "nur Boulder", "(WK5 IDNR:17)".
                    const QString text = alt + QStringLiteral("\n  \n") + datumText + u'\n' + titel + u'\n' + notiz + u'\n' + marke;
                    dm.ausfuehren(QStringLiteral("UPDATE TAGESNOTIZ SET NOTIZ=:NOTIZ WHERE ID=:ID"),
                                  {{QStringLiteral("NOTIZ"), text}, {QStringLiteral("ID"), vorhanden.first().value(QStringLiteral("ID"))}});
                    wk::db::melden(Satzart::Tagesnotiz, vorhanden.first().value(QStringLiteral("ID")).toInt(), Vorgang::Geaendert);
                }
            } else {
                // A new note carries no mark; a later run recognises it by equal text and title.
                dm.ausfuehren(QStringLiteral("INSERT INTO TAGESNOTIZ (DATUM, DRUCKEN, NOTIZ, NUTZER, PRIVAT, TITEL) "
                                             "VALUES (:DATUM, :DRUCKEN, :NOTIZ, :NUTZER, 'F', :TITEL)"),
                              {{QStringLiteral("DATUM"), datum},
                               {QStringLiteral("DRUCKEN"), t(z, "NICHTDRUCKEN") == QLatin1String("T") ? QStringLiteral("F") : QStringLiteral("T")},
                               {QStringLiteral("NOTIZ"), oderNull(notiz)},
                               {QStringLiteral("NUTZER"), nutzer},
                               {QStringLiteral("TITEL"), oderNull(titel.left(120))}});
                wk::db::melden(Satzart::Tagesnotiz, 0, Vorgang::Angelegt);
                ++neu;
                ++e_.tagesnotizen;
                // Messages are written only for the first two new notes.
                if (neu == 1) zeile(QStringLiteral("Eine Tagesnotizen gespeichert"));
                else if (neu == 2) zeile(QStringLiteral("2 Tagesnotizen gespeichert"));
            }
            zs.abschliessen();
        } catch (const DbFehler& f) {
            fehlerZeile(QStringLiteral("Fehler beim Speichern der Tagesnotiz zum ") + datumText + QStringLiteral(": ") + f.meldung());
        }
        weiter();
    }
}

// ---------------------------------------------------------------- the run
Import::Ergebnis Import::importieren()
{
    // An import has its own way back (the backup before it), not the undo stack.
    wk::db::OhneRueckgaengig ohne(QStringLiteral("Import"));
    // The result is reset for this run; the protocol lists are not.
    e_ = {};
    auto& dm = dm1();
    if (importProtokoll().isEmpty())
        importProtokoll() << QStringLiteral("Wandkladde VI Protokoll vom ") + jetzt("dd.MM.yyyy hh:mm:ss")
                          << QStringLiteral("Import von Wandkladde 5 Daten");
    if (sqlProtokoll().isEmpty())
        sqlProtokoll() << QStringLiteral("Wandkladde VI SQLProtokoll vom ") + jetzt("dd.MM.yyyy hh:mm:ss") << QString();

    QString letzter;
    try {
        // A failing read leaves letzter empty, which counts as no earlier import.
        letzter = dm.fctSQLErsterWert(QStringLiteral("SELECT LAST_WK5_IMPORT FROM DB_INTERNA")).toString().trimmed();
    } catch (const DbFehler&) {
    }
    gleicheQuelle_ = false;
    try {
        bool vergessen = letzter.isEmpty();
        // The question comes only when an earlier import is recorded and stored route keys exist.
        if (!letzter.isEmpty() && dm.fctSQLZahl(QStringLiteral("SELECT COUNT(ID) AS N FROM FKEY WHERE ZIEL_TYP=7 AND QUELLE_ID=0")) > 0) {
            const auto a = wk::dialoge().frageJaNeinAbbrechen(
                QStringLiteral("Es wurden bereits einmal Wandkladde 5 Daten importiert.\r Letzter Import: ") + letzter +
                QStringLiteral("\r Stammen diese Importdaten aus der gleichen Quelle?"));
            if (a == wk::Antwort::Abbrechen) {
                wk::dialoge().info(QStringLiteral("Import wurde abgebrochen."));
                e_.abgebrochen = true;
                return e_;
            }
            // Yes keeps the stored keys; No and the first import forget them.
            gleicheQuelle_ = a == wk::Antwort::Ja;
            vergessen = !gleicheQuelle_;
        }
        if (vergessen) {
            Arbeitsschritt s(dm);
            // Forgetting drops the stored keys and clears WK_BEGNR, so old ascents become eligible
            // again and only the duplicate check stops repeats.
            dm.ausfuehren(QStringLiteral("DELETE FROM FKEY WHERE QUELLE_ID=0"));
            dm.ausfuehren(QStringLiteral("UPDATE BEGEHUNGEN SET WK_BEGNR=NULL WHERE WK_BEGNR IS NOT NULL"));
            s.abschliessen();
        }
    } catch (const DbFehler& f) {
        // An error while preparing stops the run before any step starts.
        wk::dialoge().fehler(f.meldung());
        e_.abgebrochen = true;
        return e_;
    }

    auto& pane = wk::meldungsbereich();
    pane.formulareVerbergen();
    pane.zeigen();
    zeile(QStringLiteral("Wandkladde 5 Daten Import"));
    zeile(jetzt("hh:mm:ss") + QStringLiteral(" Prozess gestartet ..."));
    // Clears a cancel left over from earlier work, so weiter does not throw on the first row.
    wk::setzeAbbruch(false);
    {
        wk::FortschrittSchliesser zu;
        wk::fortschritt().zeigenBalken(QStringLiteral("Wandkladde 5 Import"));
        wk::fortschritt().abbruchKnopf(true);
        // One second earlier, so changes made in the same second as the start still count in
        // zusammenfassung.
        t0_ = QDateTime::currentDateTime().addSecs(-1);

        try {
            // Parents come before children, since each level joins on the ids the one before it
            // wrote.
            schritt(QStringLiteral("Regionen"), [this] { regionen(); });
            schritt(QStringLiteral("Gebiete"), [this] { gebiete(); });
            schritt(QStringLiteral("Gipfel"), [this] { gipfel(); });
            try {
                // A failing summary only costs its line.
                zusammenfassung(QStringLiteral("GIPFEL"), " Gipfel  aktualisiert.", " Gipfel  aktualisiert.", " Gipfel neu hinzugefügt.",
                                " Gipfel neu hinzugefügt.");
            } catch (const DbFehler&) {
            }
            schritt(QStringLiteral("Wege"), [this] { wege(); });
            try {
                zusammenfassung(QStringLiteral("WEGE"), " Weg  aktualisiert.", " Wege  aktualisiert.", " Weg  neu hinzugefügt.",
                                " Wege  neu hinzugefügt.");
            } catch (const DbFehler&) {
            }
            schritt(QStringLiteral("Nutzer"), [this] { nutzer(); });
            schritt(QStringLiteral("Namensliste"), [this] { namen(); });
            // Ascents are imported once for each mapped user, in order of the old user number.
            schritt(QStringLiteral("Begehungen"), [this] {
                for (const auto& n : dm1().fctSQLZeilen(QStringLiteral(
                         "SELECT USERNR FROM IMPORT_WK5_NUTZER WHERE NOT WK6_ID IS NULL AND WK6_ID > 0 ORDER BY USERNR")))
                    begehungen(n.value(QStringLiteral("USERNR")).toInt());
            });
            schritt(QStringLiteral("Tagesnotizen"), [this] { tagesnotizen(); });
            // Stored only after every step has finished; a cancel or an error escaping a step
            // jumps past it.
            dm.ausfuehren(QStringLiteral("UPDATE DB_INTERNA SET LAST_WK5_IMPORT=:D"),
                          {{QStringLiteral("D"), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))}});
            dm.commitRetaining();
            try {
                // A failed statistics refresh does not count as a failed import.
                wk::db::pcdIndexStatistikNeu();
            } catch (const DbFehler&) {
            }
        } catch (const Abbruch&) {
            e_.abgebrochen = true;
            zeile(QStringLiteral("Import abgebrochen. Der laufende Schritt wurde zurückgenommen."));
        } catch (const DbFehler& f) {
            e_.abgebrochen = true;
            ++e_.fehler;
            zeile(QStringLiteral("Import abgebrochen: ") + f.meldung());
        }
        // Names the finished steps, or says that none finished.
        if (e_.abgebrochen)
            zeile(e_.fertig.isEmpty() ? QStringLiteral("Kein Schritt wurde abgeschlossen.")
                                      : QStringLiteral("Abgeschlossen: ") + e_.fertig.join(QStringLiteral(", ")));
    }
    zeile(jetzt("hh:mm:ss") + QStringLiteral(" ... Prozess abgeschlossen!"));

    // The protocol files.
    auto& ip = importProtokoll();
    // The pane's lines, including this run's messages, are appended to the import protocol.
    ip << QString() << QStringLiteral("Meldungen des Programms während des Prozesses:") << pane.zeilen();
    zeile(QStringLiteral("Protokoll schreiben..."));
    ip << QString() << QStringLiteral("- Importprotokoll geschlossen - ") + jetzt("hh:mm:ss") + QStringLiteral(" - ");
    // An empty protokollOrdner means the Protokolle folder in the program folder.
    const QString ordner = protokollOrdner.isEmpty() ? wk::konfiguration().programmordner() + QStringLiteral("Protokolle")
                                                     : protokollOrdner;
    QDir().mkpath(ordner);
    const QString stempel = jetzt("yyyy-MM-dd_hh-mm-ss");
    auto schreiben = [](const QString& pfad, const QStringList& zeilen) {
        QFile f(pfad);
        // A file that cannot be opened is left unwritten; the check below decides whether it is
        // offered.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return false;
        QTextStream s(&f);
        // Written as UTF-8 whatever the system's locale encoding.
        s.setEncoding(QStringConverter::Utf8);
        for (const QString& z : zeilen) s << z << '\n';
        return true;
    };
    const QString datei = QDir(ordner).filePath(QStringLiteral("WK5 Importprotokoll ") + stempel + QStringLiteral(".txt"));
    schreiben(datei, ip);
    schreiben(QDir(ordner).filePath(QStringLiteral("SQLProtokoll ") + stempel + QStringLiteral(".txt")), sqlProtokoll());
    zeile(QStringLiteral("Protokoll: ") + QDir::toNativeSeparators(datei));
    // The protocol is recorded and offered for reading only when the file really exists.
    if (QFileInfo::exists(datei)) {
        e_.protokollDatei = datei;
        if (wk::dialoge().frageJaNein(QStringLiteral("Möchtest du das Importprotokoll jetzt lesen?")) && protokollOeffnen)
            protokollOeffnen(datei);
    }
    wk::fortschritt().setzeText(QStringLiteral("Wandkladde 5 Import"));
    wk::fortschritt().setzePosition(0);
    return e_;
}

bool Import::uebertragungsdatenLoeschen()
{
    auto& dm = dm1();
    QStringList fehler;
    // Commits first, so that pending work does not end up in the same transaction as the deletes.
    dm.commitRetaining();
    // The underscores are escaped because an underscore in LIKE matches any one character.
    const auto tabellen = dm.fctSQLZeilen(QStringLiteral(
        "SELECT TRIM(RDB$RELATION_NAME) AS TABELLE FROM RDB$RELATIONS WHERE RDB$RELATION_NAME LIKE 'IMPORT\\_WK5\\_%' ESCAPE '\\'"));
    for (const auto& z : tabellen) {
        const QString name = z.value(QStringLiteral("TABELLE")).toString().trimmed();
        // System-table names are identifiers; anything else is not touched.
        static const QRegularExpression bezeichner(QStringLiteral("^IMPORT_WK5_[A-Z0-9_]+$"));
        if (!bezeichner.match(name).hasMatch()) continue;
        try {
            dm.ausfuehren(QStringLiteral("DELETE FROM ") + name);
        } catch (const DbFehler&) {
            // mid(11) drops the 11 characters of "IMPORT_WK5_", so the message lists only the rest
            // of each name.
            fehler << name.mid(11) + u' ';
        }
    }
    dm.commitRetaining();
    // Any table that failed makes the result false, after the error dialog.
    if (!fehler.isEmpty()) {
        wk::dialoge().fehler(QStringLiteral("Beim Löschen der Importdaten sind Fehler aufgetreten.\r(") + fehler.join(u'\n') + u')');
        return false;
    }
    wk::dialoge().info(QStringLiteral("Alte Importdaten wurden gelöscht."));
    return true;
}

} // namespace wk::import::wk5

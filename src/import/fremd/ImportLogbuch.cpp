/*
 * Drives a logbook import in three calls. laden reads the file with logbuchLesen and writes each
 * accepted row into the staging table IMPORT_SONDERFORMATE within one database step. vorschau and
 * importieren then run the wrapped TImportSonderformate on those rows, once as a trial run and
 * once for real. Rows refused while loading are kept in ladeFehler_ and added to the error count
 * of each later run, so laden must come first. Log and progress lines go to the optional callbacks
 * of the ImportAnzeige given to the constructor.
 */
#include "import/fremd/ImportLogbuch.h"
#include "db/Rueckgaengig.h"

#include "config/Dialoge.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"

#include <QFileInfo>
#include <QHash>

namespace wk::import::fremd {

using wk::db::Arbeitsschritt;
using wk::db::DbFehler;
using wk::db::FbAbfrage;
using wk::db::dm1;

// a_ is declared before import_, so a_ is copied from anzeige before anzeige is moved into
// import_. Swapping the two members would copy a_ from an object already moved from.
TImportLogbuch::TImportLogbuch(ImportAnzeige anzeige) : a_(anzeige), import_(std::move(anzeige))
{
    import_.laenderAnlegen = true;
}

// Each display callback may be unset; an unset one is skipped.
void TImportLogbuch::protokoll(const QString& t) const
{
    if (a_.protokoll) a_.protokoll(t);
}

TImportLogbuch::Laden TImportLogbuch::laden(const QString& datei)
{
    Laden e;
    protokoll(QStringLiteral("Übertragung aus Datei"));
    protokoll(QStringLiteral("(") + QFileInfo(datei).fileName() + QLatin1Char(')'));
    // Reset first, so errors of an earlier load never reach the next run.
    ladeFehler_ = 0;
    const Logbuch b = logbuchLesen(datei);
    e.format = b.format;
    // A file-level error, such as an unreadable file or an unknown site, counts as one error. It
    // is logged and shown in a dialog, and nothing is staged.
    if (!b.fehler.isEmpty()) {
        ++e.fehler;
        protokoll(QStringLiteral("[Fehler] ") + b.fehler);
        wk::dialoge().fehler(b.fehler);
        return e;
    }
    e.zeilen = int(b.zeilen.size());
    protokoll(QStringLiteral("Logbuch von %1 erkannt (%2), %3 Zeilen")
                  .arg(formatName(b.format), b.xlsx ? QStringLiteral(".xlsx") : QStringLiteral("CSV"))
                  .arg(e.zeilen));
    if (a_.anzahl) a_.anzahl(QStringLiteral("%1 Zeilen zu verarbeiten").arg(e.zeilen));
    if (a_.maximum) a_.maximum(e.zeilen);

    auto& dm = dm1();
    try {
        wk::db::OhneRueckgaengig ohne(QStringLiteral("Import"));
        Arbeitsschritt schritt(dm);
        // The staging table is emptied first, so it holds only the rows of this file.
        dm.verbindung().ausfuehren(QStringLiteral("DELETE FROM IMPORT_SONDERFORMATE"));
        QHash<QString, int> laengen;
        // Reads the character length of each IMPORT_SONDERFORMATE column from the database's
        // system tables, keyed by upper-case column name, so that over-long values are caught
        // before the insert.
        for (const auto& z : dm.fctSQLZeilen(QStringLiteral(
                 "select trim(rf.rdb$field_name) as name, f.rdb$character_length as laenge from rdb$relation_fields rf "
                 "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source where rf.rdb$relation_name = 'IMPORT_SONDERFORMATE'")))
            laengen.insert(z.value(QStringLiteral("NAME")).toString().trimmed().toUpper(), z.value(QStringLiteral("LAENGE")).toInt());

        // Each parameter is named like its column, so the statement gets one :NAME placeholder per
        // column.
        QStringList namen{QStringLiteral("ID"), QStringLiteral("QUELLE_ID"), QStringLiteral("FKEY")};
        QStringList marken{QStringLiteral(":ID"), QStringLiteral(":QUELLE_ID"), QStringLiteral(":FKEY")};
        for (int s = 0; s < SpaltenAnzahl; ++s) {
            namen << spaltenName(s);
            marken << QLatin1Char(':') + spaltenName(s);
        }
        FbAbfrage ins(dm.verbindung());
        ins.setSql(QStringLiteral("INSERT INTO IMPORT_SONDERFORMATE (%1) VALUES (%2)").arg(namen.join(u','), marken.join(u',')));

        int pos = 0;
        for (const FremdeZeile& z : b.zeilen) {
            if (a_.position) a_.position(++pos);
            auto fehler = [&](const QString& text) {
                ++e.fehler;
                protokoll(QStringLiteral("[Fehler][%1] %2, Zeile nicht übertragen: %3").arg(z.zeile).arg(text, z.text.left(200)));
            };
            // Rows the reader already marked, such as those with too few columns, are logged with
            // their file line and the first 200 characters of the row.
            if (!z.fehler.isEmpty()) {
                fehler(z.fehler);
                continue;
            }
            // Values the database cannot hold are refused, never changed.
            QString grund;
            // The first offending column stops the check: a value with characters outside Latin-1,
            // or one longer than its column. A column missing from the length list has max 0 and
            // is not length-checked.
            for (int s = 0; s < SpaltenAnzahl && grund.isEmpty(); ++s) {
                const QString& v = z.w[size_t(s)];
                if (v.isEmpty()) continue;
                if (const QString fremd = nichtLatin1(v); !fremd.isEmpty())
                    grund = QStringLiteral("%1 enthält Zeichen, die die Datenbank nicht speichern kann: %2").arg(spaltenTitel(s), fremd);
                else if (const int max = laengen.value(spaltenName(s)); max > 0 && v.size() > max)
                    grund = QStringLiteral("%1 ist länger als die Datenbank speichern kann (%2 statt höchstens %3 Zeichen)")
                                .arg(spaltenTitel(s)).arg(v.size()).arg(max);
            }
            // The site's ascent key is checked the same way, with 60 characters as its limit.
            if (grund.isEmpty() && (!nichtLatin1(z.fremdId).isEmpty() || z.fremdId.size() > 60))
                grund = QStringLiteral("Die Kennung der Begehung \u201E%1\u201C ist nicht lesbar").arg(z.fremdId);
            if (z.w[Weg].isEmpty() && grund.isEmpty()) grund = QStringLiteral("Kein Weg angegeben");
            if (!grund.isEmpty()) {
                fehler(grund);
                continue;
            }
            for (const QString& h : z.hinweise) protokoll(QStringLiteral("[Hinweis][%1] ").arg(z.zeile) + h);
            // The file line number becomes the row ID, and QUELLE_ID takes the site's number from
            // quelleVon. Empty values are bound as NULL.
            ins.param(QStringLiteral("ID"), z.zeile);
            ins.param(QStringLiteral("QUELLE_ID"), quelleVon(b.format));
            ins.param(QStringLiteral("FKEY"), z.fremdId.isEmpty() ? QVariant() : QVariant(z.fremdId));
            for (int s = 0; s < SpaltenAnzahl; ++s) {
                const QString& v = z.w[size_t(s)];
                ins.param(spaltenName(s), v.isEmpty() ? QVariant() : QVariant(v));
            }
            ins.ausfuehren();
            ++e.uebertragen;
        }
        schritt.abschliessen();
    } catch (const DbFehler& f) {
        ++e.fehler;
        e.uebertragen = 0;
        protokoll(QStringLiteral("[Fehler] Die Datei konnte nicht übertragen werden: ") + f.text());
    }
    // Kept for vorschau and importieren, which each add it to their own error count.
    ladeFehler_ = e.fehler;
    protokoll(QStringLiteral("%1 Datensätze übertragen").arg(e.uebertragen));
    protokoll(QStringLiteral("[Hinweis] %1 Fehler aufgetreten").arg(e.fehler));
    protokoll(QString());
    return e;
}

TImportSonderformate::Ergebnis TImportLogbuch::vorschau()
{
    // A trial run without questions and with the short log; its counts are summarised by
    // vorschauText unless the run was cancelled or failed.
    import_.probelauf = true;
    import_.nachfragen = false;
    import_.kurzesProtokoll = true;
    protokoll(QStringLiteral("Vorschau: was der Import anlegen würde ..."));
    auto e = import_.importieren();
    e.fehler += ladeFehler_;
    if (!e.abgebrochen && !e.fehlgeschlagen) protokoll(QStringLiteral("Vorschau (nichts gespeichert). ") + vorschauText(e));
    protokoll(QString());
    return e;
}

TImportSonderformate::Ergebnis TImportLogbuch::importieren()
{
    import_.probelauf = false;
    // Unlike the preview, the real run takes the caller's choices for asking and for the length of
    // the log.
    import_.nachfragen = nachfragen;
    import_.kurzesProtokoll = kurzesProtokoll;
    protokoll(QStringLiteral("Import: die Begehungen der Vorschau werden gespeichert ..."));
    auto e = import_.importieren();
    e.fehler += ladeFehler_;
    return e;
}

QString TImportLogbuch::vorschauText(const TImportSonderformate::Ergebnis& e)
{
    // Picks the singular only for exactly one: n(1, "Region", "Regionen") -> "1 Region", n(3, ...)
    // -> "3 Regionen"; zero takes the plural.
    auto n = [](int zahl, const char* eins, const char* mehr) {
        return QStringLiteral("%1 %2").arg(zahl).arg(QString::fromUtf8(zahl == 1 ? eins : mehr));
    };
    // The error count, which includes lines refused while loading, is shown as skipped lines.
    return QStringLiteral("Neu: %1, %2, %3, %4, %5, %6, %7.\nSchon vorhanden: %8. Übersprungen: %9.")
        .arg(n(e.laenderNeu, "Land", "Länder"), n(e.regionenNeu, "Region", "Regionen"), n(e.gebieteNeu, "Gebiet", "Gebiete"),
             n(e.gipfelNeu, "Gipfel", "Gipfel"), n(e.wegeNeu, "Weg", "Wege"), n(e.begehungen, "Begehung", "Begehungen"),
             n(e.personenNeu, "Person", "Personen"), n(e.vorhanden, "Begehung", "Begehungen"),
             n(e.fehler, "Zeile mit Fehler (siehe Protokoll)", "Zeilen mit Fehlern (siehe Protokoll)"));
}

} // namespace wk::import::fremd

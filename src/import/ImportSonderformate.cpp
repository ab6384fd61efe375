/*
 * Stages a semicolon-separated ascent file in the IMPORT_SONDERFORMATE table and then imports the
 * staged rows as ascents. laden empties the staging table, reads the file record by record through
 * SonderformatLeser and inserts each readable record under its line number as ID. A file
 * recognised as another program's format is only reported, and the table is left empty.
 * importieren works on what laden staged: it corrects summit and route names from the spelling
 * tables, walks the rows in ID order through one Abgleich run, and then either finishes the whole
 * batch step or takes it back. Progress, protocol lines and cancelling reach the window only
 * through the ImportAnzeige callbacks, and each callback is checked for being set before it is
 * called.
 */
#include "import/ImportSonderformate.h"
#include "db/Rueckgaengig.h"

#include "config/Dialoge.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"
#include "import/Sonderformat.h"
#include "import/SonderformatAbgleich.h"
#include "import/SonderformatLeser.h"
#include "import/fremd/Logbuecher.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace wk::import {

using wk::db::Arbeitsschritt;
using wk::db::DbFehler;
using wk::db::FbAbfrage;
using wk::db::Sitzung;
using wk::db::dm1;

TImportSonderformate::TImportSonderformate(ImportAnzeige anzeige) : a_(std::move(anzeige)) {}

// Every protocol line passes through here, so a window that sets no protocol callback simply gets
// no protocol.
void TImportSonderformate::protokoll(const QString& zeile) const
{
    if (a_.protokoll) a_.protokoll(zeile);
}

TImportSonderformate::Laden TImportSonderformate::laden(const QString& datei)
{
    // geoeffnet only becomes true after the file opens; if it cannot be opened, the result comes
    // back with all counts at zero after the error dialog.
    Laden e;
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly)) {
        wk::dialoge().fehler(QStringLiteral("Datei konnte nicht geöffnet werden."));
        return e;
    }
    e.geoeffnet = true;
    // Another program's file is named once, not refused line by line.
    const QString fremd = fremdeDatei(f);
    auto& dm = dm1();
    std::optional<SonderformatLeser> leser;
    // The reader is made only for a file that fremdeDatei did not recognise; otherwise leser stays
    // empty, no record is read, and the staging table is still cleared below.
    if (fremd.isEmpty()) leser.emplace(f);
    // A foreign file reports 0 lines, so the progress maximum is 0 too.
    e.zeilen = leser ? leser->nichtLeereZeilen() : 0;
    if (a_.anzahl) a_.anzahl(QStringLiteral("%1 Zeilen zu verarbeiten").arg(e.zeilen));
    if (a_.maximum) a_.maximum(e.zeilen);
    protokoll(QStringLiteral("Übertragung aus Datei"));
    protokoll(QStringLiteral("(") + QFileInfo(datei).fileName() + QLatin1Char(')'));
    if (leser) {
        protokoll(QStringLiteral("Zeichensatz: ") + kodierungName(leser->kodierung()));
    } else {
        // A recognised foreign file counts as one error in the summary.
        ++e.fehler;
        protokoll(QStringLiteral("[Fehler] Die Datei ist ") + fremd + QLatin1Char('.'));
        protokoll(QStringLiteral("[Hinweis] ") + erwartetesFormat());
        // Another site's logbook has an import of its own.
        const fremd::Logbuchformat logbuch = fremd::logbuchLesen(datei).format;
        // The logbook hint is only added when logbuchLesen recognises one of its formats.
        if (logbuch != fremd::Logbuchformat::Unbekannt)
            protokoll(QStringLiteral("[Hinweis] Die Datei ist ein Logbuch von %1: \u201EDatei\u201C > \u201EImport\u201C > "
                                     "\u201ELogbuch anderer Seiten ...\u201C liest es.")
                          .arg(fremd::formatName(logbuch)));
    }

    try {
        // The staging writes run inside an OhneRueckgaengig scope and an Arbeitsschritt.
        // abschliessen is reached only after the last record, and a DbFehler thrown before that
        // point is reported below as a failed transfer.
        wk::db::OhneRueckgaengig ohne(QStringLiteral("Import"));
        Arbeitsschritt schritt(dm);
        // The table is emptied first, so each laden replaces the staged rows instead of adding to
        // them.
        dm.verbindung().ausfuehren(QStringLiteral("DELETE FROM IMPORT_SONDERFORMATE"));
        // The reader gets the staging table's column lengths before it reads any record.
        if (leser) leser->laengenSetzen(spaltenLaengen(QStringLiteral("IMPORT_SONDERFORMATE")));

        // The statement names ID and then every column in Spalten order, e.g. "INSERT INTO
        // IMPORT_SONDERFORMATE (ID,LAND,REGION,...) VALUES (:ID,:LAND,:REGION,...)". ins.param
        // then binds each value by that name.
        QStringList namen{QStringLiteral("ID")}, marken{QStringLiteral(":ID")};
        for (int s = 0; s < SpaltenAnzahl; ++s) {
            namen << spaltenName(s);
            marken << QLatin1Char(':') + spaltenName(s);
        }
        FbAbfrage ins(dm.verbindung());
        ins.setSql(QStringLiteral("INSERT INTO IMPORT_SONDERFORMATE (%1) VALUES (%2)").arg(namen.join(u','), marken.join(u',')));

        bool uebertragungsFehler = false;
        SonderformatLeser::Satz satz;
        // Hints are logged even for records that are skipped afterwards. Records with an error are
        // counted and skipped, while blank lines and header rows are skipped without being
        // counted.
        while (leser && leser->naechster(satz)) {
            if (a_.position) a_.position(satz.position);
            for (const QString& h : satz.hinweise) protokoll(QStringLiteral("[Hinweis][%1] ").arg(satz.zeile) + h);
            if (!satz.fehler.isEmpty()) {
                ++e.fehler;
                protokoll(QStringLiteral("[Fehler][%1] ").arg(satz.zeile) + satz.fehler);
                continue;
            }
            if (satz.leer || satz.kopfzeile) continue;
            try {
                // The ID is the record's first line number, so importieren's "order by id" follows
                // the file's order, and messages point back to the file's line.
                ins.param(QStringLiteral("ID"), satz.zeile);
                for (int s = 0; s < SpaltenAnzahl; ++s) ins.param(spaltenName(s), satz.werte[s]);
                ins.ausfuehren();
            } catch (const DbFehler& f) {
                if (!uebertragungsFehler) protokoll(QStringLiteral("[Hinweis] Fehler bei der Übertragung"));
                uebertragungsFehler = true;
                ++e.fehler;
                protokoll(QStringLiteral("%1: %2 (%3)").arg(satz.zeile).arg(satz.text, f.text()));
            }
        }
        schritt.abschliessen();
        // The transferred count comes from the table itself, not from the number of inserts that
        // did not throw.
        e.uebertragen = int(dm.fctSQLZahl(QStringLiteral("select count(*) from IMPORT_SONDERFORMATE")));
    } catch (const DbFehler& f) {
        ++e.fehler;
        protokoll(QStringLiteral("[Fehler] Die Datei konnte nicht übertragen werden: ") + f.text());
        e.uebertragen = 0;
    }

    protokoll(QStringLiteral("%1 Datensätze übertragen").arg(e.uebertragen));
    protokoll(QStringLiteral("[Hinweis] %1 Fehler aufgetreten").arg(e.fehler));
    protokoll(QString());
    if (e.uebertragen > 0) {
        protokoll(QStringLiteral("Daten wurden übertragen,"));
        protokoll(QStringLiteral("der Import kann jetzt gestartet werden."));
        protokoll(QString());
    }
    return e;
}

TImportSonderformate::Ergebnis TImportSonderformate::importieren()
{
    Ergebnis e;
    abgelehnt_.clear();
    // Ascents need an owning person, so without a logged-in person the run stops here as failed,
    // before anything in the database is touched.
    if (Sitzung::personId <= 0) {
        wk::dialoge().fehler(QStringLiteral("Kein Nutzer angemeldet: die Begehungen brauchen eine Person, der sie gehören."));
        e.fehlgeschlagen = true;
        return e;
    }
    auto& dm = dm1();
    try {
        wk::db::OhneRueckgaengig ohne(QStringLiteral("Import"));
        dm.commitRetaining();
        Arbeitsschritt stapel(dm, Arbeitsschritt::Art::Stapel);
        auto& v = dm.verbindung();

        // Runs one update and logs the number that ausfuehren returns as the count of
        // replacements.
        auto ersetzen = [&](const QString& titel, const QString& sql) {
            protokoll(titel);
            FbAbfrage q(v);
            q.setSql(sql);
            protokoll(QStringLiteral("%1 Ersetzungen").arg(q.ausfuehren()));
        };
        // A staged summit name that appears as alt in spell_gipfelnamen is replaced by its neu;
        // "first 1" picks a single neu when alt appears more than once, and names not in the table
        // are left as they are.
        ersetzen(QStringLiteral("Gipfelnamen prüfen (Wörterbuchabgleich)..."),
                 QStringLiteral("update import_sonderformate i set i.gipfel=(select first 1 neu from spell_gipfelnamen "
                                "where spell_gipfelnamen.alt=i.gipfel) where i.gipfel in (select alt from spell_gipfelnamen)"));
        ersetzen(QStringLiteral("Wegenamen prüfen (Wörterbuchabgleich)..."),
                 QStringLiteral("update import_sonderformate i set i.weg=(select first 1 neu from spell_wegnamen "
                                "where spell_wegnamen.alt=i.weg) where i.weg in (select alt from spell_wegnamen)"));
        protokoll(QStringLiteral("Begehungsstil anpassen..."));
        // The bare style "o.U." is rewritten to "af (o.U.)" before any row is matched.
        v.ausfuehren(QStringLiteral("update import_sonderformate set stil='af (o.U.)' where stil='o.U.' "));

        // Ascent numbers and summit counts are kept once at the end rather
        // than shifted row by row (which grows with the log, for each row).
        struct Sammeln {
            wk::db::FbVerbindung& v;
            // Collecting is switched on as soon as the object is built, so every row imported
            // below runs with it on.
            explicit Sammeln(wk::db::FbVerbindung& v) : v(v) { setzen(true); }
            // The destructor switches collecting off again on every way out of the try block. It
            // swallows DbFehler because an exception leaving a destructor while another one is
            // already unwinding would end the program.
            ~Sammeln()
            {
                try {
                    setzen(false);
                } catch (const DbFehler&) {
                }
            }
            void setzen(bool an)
            {
                // Sets the Firebird context variable WK_SAMMELN in the USER_TRANSACTION namespace
                // to '1', or clears it with NULL.
                v.ausfuehren(QStringLiteral("EXECUTE BLOCK AS BEGIN RDB$SET_CONTEXT('USER_TRANSACTION', 'WK_SAMMELN', %1); END")
                                 .arg(an ? QStringLiteral("'1'") : QStringLiteral("NULL")));
            }
        } sammeln(v);

        protokoll(QStringLiteral("(Das Erstellen der Importabfrage kann etwas dauern.)"));
        protokoll(QStringLiteral("Abfrage wird generiert... bitte warten ..."));
        // The run writes its counts into e and adds declined names to abgelehnt_; it only asks
        // about unknown partners when nachfragen is set and this is not a preview.
        Abgleich lauf(e, [this](const QString& t) { protokoll(t); }, kurzesProtokoll, nachfragen && !probelauf, abgelehnt_);
        lauf.laenderAnlegen = laenderAnlegen;
        // n is used only for the progress maximum and the time estimate.
        const int n = int(dm.fctSQLZahl(QStringLiteral("select count(*) from import_sonderformate")));
        if (a_.anzahl) a_.anzahl(QStringLiteral("%1 Datensätze").arg(n));
        if (a_.maximum) a_.maximum(n);
        protokoll(QStringLiteral("Datenimport gestartet ..."));
        const QDateTime start = QDateTime::currentDateTime();
        QElapsedTimer uhr;
        uhr.start();

        FbAbfrage zeilen(v);
        zeilen.setSql(QStringLiteral("select * from import_sonderformate order by id"));
        int pos = 0;
        for (zeilen.oeffnen(); !zeilen.eof(); zeilen.weiter()) {
            const Importzeile z = zeileLesen(zeilen);
            ++pos;
            ++e.zeilen;
            // Each row is either finished with zeileAbschliessen or discarded with zeileVerwerfen,
            // so a row error drops only that row and the loop goes on with the next one.
            lauf.zeileAnfangen();
            try {
                lauf.zeileImportieren(z);
                lauf.zeileAbschliessen();
            } catch (const ZeileFehler& f) {
                lauf.zeileVerwerfen();
                ++e.fehler;
                protokoll(QStringLiteral("[Fehler][%1] %2, Zeile nicht importiert").arg(z.r).arg(f.text));
            } catch (const DbFehler& f) {
                lauf.zeileVerwerfen();
                ++e.fehler;
                protokoll(QStringLiteral("[Fehler][%1] Zeile nicht importiert: %2").arg(z.r).arg(f.text()));
            }
            // Cancelling is checked after each row, once that row has already been kept or
            // discarded.
            if (a_.abbruch && a_.abbruch()) {
                protokoll(QStringLiteral("[Abbruch][%1] Beendigung des Prozesses durch den Nutzer").arg(z.r));
                if (a_.zeit) a_.zeit(QStringLiteral("Prozess abgebrochen"));
                e.abgebrochen = true;
                break;
            }
            if (a_.position) a_.position(pos);
            if (a_.zeile) a_.zeile(QString::number(z.r));
            if (pos % 10 == 0 && a_.zeit) {
                // The estimate is the expected total time, not the time left: 30000 ms after 10 of
                // 200 rows gives 600000 ms, shown as 10 minutes, ending 10 minutes after start.
                const qint64 gesamt = uhr.elapsed() * n / pos;
                const QDateTime ende = start.addMSecs(gesamt);
                a_.zeit(QStringLiteral("geschätzte Prozesslaufzeit %1 Minuten bis %2 Uhr")
                            .arg(gesamt / 60000)
                            .arg(ende.toString(QStringLiteral("hh:mm"))));
            }
        }
        zeilen.schliessen();
        // A cancel and a preview both take back the whole batch. A real run switches collecting
        // off and runs SAMMELN_BEENDEN before abschliessen, so the final numbering belongs to the
        // same finished step.
        if (e.abgebrochen) {
            stapel.zuruecknehmen();
            protokoll(QStringLiteral("Alle Änderungen dieses Imports wurden zurückgenommen."));
        } else if (probelauf) {
            stapel.zuruecknehmen();
        } else {
            protokoll(QStringLiteral("Begehungsnummern und Gipfelzählung werden aktualisiert..."));
            sammeln.setzen(false);
            v.ausfuehren(QStringLiteral("EXECUTE PROCEDURE SAMMELN_BEENDEN"));
            stapel.abschliessen();
        }
    } catch (const DbFehler& f) {
        e.fehlgeschlagen = true;
        protokoll(QStringLiteral("[Fehler] Der Import ist gescheitert, alle seine Änderungen wurden zurückgenommen: ") + f.text());
    } catch (const std::exception& f) {
        e.fehlgeschlagen = true;
        protokoll(QStringLiteral("[Fehler] Der Import ist gescheitert, alle seine Änderungen wurden zurückgenommen: ")
                  + QString::fromLocal8Bit(f.what()));
    }
    // The summary is written only for a real run that was neither cancelled nor failed.
    if (!e.abgebrochen && !e.fehlgeschlagen && !probelauf)
        protokoll(QStringLiteral("%1 Begehungen importiert, %2 schon vorhanden, %3 Fehler")
                      .arg(e.begehungen)
                      .arg(e.vorhanden)
                      .arg(e.fehler));
    protokoll(QStringLiteral("--"));
    protokoll(QStringLiteral("Prozess abgeschlossen"));
    // Setting the position back to 0 clears the progress bar in every outcome.
    if (a_.position) a_.position(0);
    return e;
}

} // namespace wk::import

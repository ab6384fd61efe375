/*
 * Connects the import menu commands: the CSV and logbook windows, which are created once and reset
 * on every opening, and the three commands for the previous program's data. The transfer reads a
 * folder into staging tables and reports in the message pane while a busy progress window with a
 * cancel button is up. The import then moves the staging data in, with a mapping dialog and a log
 * file. After a transfer, an import or a deletion, wk5MenuesSetzen counts the staging rows again,
 * so the import and delete entries are enabled only while staging rows exist.
 */
#include "app/EinbindungImport.h"

#include "app/FormMain.h"
#include "app/HilfeFenster.h"
#include "app/Menue.h"
#include "import/ui/FormImportLogbuch.h"
#include "import/ui/FormImportSonderformate.h"
#include "import/ui/DlgWk5Zuordnung.h"
#include "import/wk5/Import.h"
#include "import/wk5/Uebertragung.h"
#include "config/Dialoge.h"
#include "config/Einstellungen.h"
#include "config/Fortschritt.h"
#include "config/Registry.h"
#include "db/DM1.h"

#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTime>
#include <QUrl>

#include <QPointer>

namespace wk::app {

namespace {
const QString HilfeCsv = QStringLiteral("hilfe_csvimport.htm");
const QString HilfeCsvTitel = QStringLiteral("Hilfe zum CSV (Excel) Import");
// The previous version's import menus follow the staging data.
void wk5MenuesSetzen(TFormMain& f)
{
    bool daten = false;
    try {
        // A database error counts as no data, so both entries are disabled instead of the error
        // reaching the user.
        daten = wk::db::dm1().fctSQLZahl(QStringLiteral("select count(reg_r) as n from IMPORT_WK5_REGIONEN")) > 0;
    } catch (const wk::db::DbFehler&) {
    }
    f.eintragFreigeben(QLatin1String(menue::WK5Importieren), daten);
    f.eintragFreigeben(QLatin1String(menue::WK5DatenLoeschen), daten);
    // The transfer entry is enabled on every update, whatever the staging tables hold.
    f.eintragFreigeben(QLatin1String(menue::WK5Datenuebertragung), true);
}

void wk5Importieren(TFormMain& f)
{
    wk::import::wk5::Import imp;
    imp.zuordnungsDialog = [&f](wk::import::wk5::Zuordnung::Modus modus) {
        wk::import::DlgWk5Zuordnung d(modus, &f);
        // The mapping dialog is shown only when laden reports at least one entry.
        if (d.laden() > 0) d.exec();
    };
    // The import's log file is opened with the desktop's default program for it.
    imp.protokollOeffnen = [](const QString& datei) { QDesktopServices::openUrl(QUrl::fromLocalFile(datei)); };
    imp.importieren();
    wk5MenuesSetzen(f);
}

// Reads the old Paradox tables of a folder into the staging tables, then offers the import.
void wk5Uebertragen(TFormMain& f, QString ordner)
{
    auto& pane = wk::meldungsbereich();
    // The forms are hidden and the pane is cleared, so it shows only this run's lines.
    pane.formulareVerbergen();
    pane.zeigen();
    pane.leeren();
    pane.zeile(QStringLiteral("Wandkladde 5 Datenübertragung"));
    if (ordner.isEmpty()) {
        // An empty folder, which both the menu and the start offer pass, means asking the user;
        // the chooser starts in the data folder stored in the registry, or in the home folder if
        // none is stored.
        const QString vorgabe = wk::fctRegistryLesenSchluessel(QStringLiteral("Software\\Gratwerk WK"), QStringLiteral("DatenPfad"));
        ordner = wk::dialoge().ordnerWaehlen(QStringLiteral("Ordner mit den Daten von Wandkladde 5 wählen"),
                                             vorgabe.isEmpty() ? QDir::homePath() : vorgabe);
        if (ordner.isEmpty()) {
            pane.zeile(QStringLiteral("Übertragung abgebrochen: kein Ordner gewählt."));
            return;
        }
    }
    pane.zeile(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" Prozess gestartet ..."));
    pane.zeile(QStringLiteral("Ordner: ") + QDir::toNativeSeparators(ordner));
    wk::import::wk5::Uebertragung e;
    {
        // The cancel flag is reset first, so that a cancel from an earlier run does not stop this
        // one.
        wk::setzeAbbruch(false);
        // The block limits zu to the transfer, ending before the outcome is reported and the
        // import is offered.
        wk::FortschrittSchliesser zu;
        wk::fortschritt().zeigenBeschaeftigt(QStringLiteral("Wandkladde 5 Datenübertragung"));
        wk::fortschritt().abbruchKnopf(true);
        e = wk::import::wk5::uebertragen(
            ordner,
            [&pane](const QString& z) {
                pane.zeile(z);
                // Events are processed after each line so the pane keeps updating; the second
                // callback does the same and returns whether a cancel was requested.
                wk::ereignisseVerarbeiten();
            },
            [] {
                wk::ereignisseVerarbeiten();
                return wk::abbruchAngefordert();
            });
    }
    // Runs before the success check, so the menus also follow a failed run.
    wk5MenuesSetzen(f);
    if (!e.erfolg) {
        pane.zeile(QStringLiteral("Übertragung fehlgeschlagen!"));
        return;
    }
    // Only a successful transfer stores today's date, in the locale's short format.
    wk::einstellung::LetzterImportWk5.setzen(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    pane.zeile(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" Prozess abgeschlossen."));
    pane.zeile(QString());
    pane.zeile(QStringLiteral("Die übertragenen Daten können jetzt importiert werden."));
    pane.zeile(QStringLiteral("Den Import der Daten kannst du aber auch jederzeit später über das Menü Datei => Import => Wandkladde 5 starten."));
    if (wk::dialoge().frageJaNein(QStringLiteral("Möchtest du die übertragenen Daten jetzt importieren?"))) wk5Importieren(f);
}

} // namespace

void importEinbinden(TFormMain& f)
{
    using wk::import::TForm_ImportSonderformate;
    // The window lives as long as the main window: the names declined in it
    // are remembered while it lives.
    auto* fenster = new TForm_ImportSonderformate(&f);
    // Modal, so the main window is blocked while it is open.
    fenster->setModal(true);
    QObject::connect(fenster, &TForm_ImportSonderformate::hilfeAngefordert, fenster,
                     [fenster] { hilfeZeigen(fenster, HilfeCsv, HilfeCsvTitel); });

    f.verbinden(QLatin1String(menue::ImportCSV), [fenster] {
        // Reset before each showing so an earlier run's state does not carry over; raise and
        // activate bring the window forward if it is already open.
        fenster->zuruecksetzen();
        fenster->show();
        fenster->raise();
        fenster->activateWindow();
    });
    // Logbooks of other sites: a window of its own, living as long as the main window.
    auto* logbuch = new wk::import::TForm_ImportLogbuch(&f);
    logbuch->setModal(true);
    f.verbinden(QLatin1String(menue::ImportLogbuch), [logbuch] {
        logbuch->zuruecksetzen();
        logbuch->show();
        logbuch->raise();
        logbuch->activateWindow();
    });
    // The previous program generation: its Paradox tables are read in process.
    f.verbinden(QLatin1String(menue::WK5Datenuebertragung), [&f] { wk5Uebertragen(f, {}); });
    f.verbinden(QLatin1String(menue::WK5Importieren), [&f] { wk5Importieren(f); });
    f.verbinden(QLatin1String(menue::WK5DatenLoeschen), [&f] {
        // Once the staging data is deleted, the menu update disables import and delete.
        wk::import::wk5::Import::uebertragungsdatenLoeschen();
        wk5MenuesSetzen(f);
    });
    // Offered at start when an old installation is found: the folder chooser opens on its data folder.
    f.schritte().wk5ImportAnbieten = [&f] { wk5Uebertragen(f, {}); };
    f.verbinden(QLatin1String(menue::HilfeCSVImport), [&f] { hilfeZeigen(&f, HilfeCsv, HilfeCsvTitel); });
}

} // namespace wk::app

/*
 * Binds backup and restore into the main window through menu entries and through the callbacks
 * stored in `f.schritte()`. `sicher` runs each command and turns a thrown exception into an error
 * dialog. The start-up restore runs without asking. The menu restore first locks editing and
 * releases the tree's queries before the disconnect, rebuilds the tree after the reconnect, then
 * unlocks editing whatever the outcome. A polling timer reports a failed automatic backup only
 * once the window has been shown.
 */
#include "app/EinbindungSicherung.h"

#include "app/FormMain.h"
#include "config/Dialoge.h"
#include "config/Einstellungen.h"
#include "db/DM1.h"
#include "db/sicherung/Sicherung.h"
#include "tree/Baum.h"
#include "tree/Bearbeitung.h"

#include <QTimer>

namespace wk::app {

namespace s = wk::db::sicherung;
namespace e = wk::einstellung;

namespace {
// No exception may leave a menu command.
void sicher(const std::function<void()>& f)
{
    // A database error shows its own message, and any other `std::exception` shows its `what()`
    // text; exceptions of other types are not caught here.
    try {
        f();
    } catch (const wk::db::DbFehler& x) {
        wk::dialoge().fehler(x.meldung());
    } catch (const std::exception& x) {
        wk::dialoge().fehler(QString::fromLocal8Bit(x.what()));
    }
}
} // namespace

void sicherungBeimStartEinbinden(TFormMain& f)
{
    // Used when the start finds no database: the restore runs without asking and as a first start.
    // The result is true only for `Ausgang::Wiederhergestellt`; a thrown error shows a dialog and
    // leaves `ok` false.
    f.schritte().sicherungWiederherstellen = [&f](const QString& datei, const QString& ziel) {
        s::Wiederherstellung w;
        w.datei = datei;
        w.datenbank = ziel;
        w.interaktiv = false;
        w.ersterStart = true;
        w.tmpOrdner = f.tmpOrdner();
        bool ok = false;
        sicher([&] { ok = s::pcdDatenbankWiederherstellen(w) == s::Ausgang::Wiederhergestellt; });
        return ok;
    };
}

void sicherungEinbinden(TFormMain& f, wk::tree::TBaum& baum)
{
    f.verbinden(QLatin1String(menue::DatenbankSichern), [&f] {
        if (f.hauptmenueGesperrt()) return;
        // Does nothing while the main menu is locked; whether to zip comes from the stored
        // setting.
        sicher([] { s::pcdDatensicherung(true, e::ZipBackUp.lesen()); });
    });

    // datei empty: the file dialog chooses.
    const auto wiederherstellen = [&f, &baum](const QString& datei) {
        if (f.hauptmenueGesperrt()) return;
        const auto freigeben = [&baum] { baum.bearbeitung().pcdBearbeitungFreigeben(); };
        s::Wiederherstellung w;
        w.datei = datei;
        w.interaktiv = true;
        w.rettung = e::SichernBeiWiederherstellung.lesen();
        w.tmpOrdner = f.tmpOrdner();
        // While disconnected nothing may reach for the database.
        w.vorDemTrennen = [&baum] {
            baum.bearbeitung().pcdBearbeitungSperren();
            baum.pcdAbfragenFreigeben();
        };
        w.nachDemVerbinden = [&baum] { baum.pcdBaumAufbauen(); };
        s::Ausgang aus = s::Ausgang::Fehlgeschlagen;
        sicher([&] { aus = s::pcdDatenbankWiederherstellen(w); });
        // Runs even after a failure, because `sicher` swallows the exception, so editing never
        // stays locked.
        freigeben();
        if (aus != s::Ausgang::Wiederhergestellt) return;
        // Only a successful restore goes on to reselect the node, ask for a restart and close the
        // window on the next event loop turn.
        baum.pcdKnotenWiederherstellen();
        wk::dialoge().info(QStringLiteral("Bitte starte das Wandkladde neu!"));
        f.meldungZeile(QStringLiteral("Starte das Programm bitte neu!"));
        // The restored logbook is checked (version, updates) at the next start.
        QTimer::singleShot(0, &f, [&f] { f.close(); });
    };
    // The menu passes an empty name so the dialog asks; the same lambda is stored as
    // `sicherungOeffnen` for callers that already have a file.
    f.verbinden(QLatin1String(menue::DatenbankWiederherstellen), [wiederherstellen] { wiederherstellen({}); });
    f.schritte().sicherungOeffnen = wiederherstellen;

    f.verbinden(QLatin1String(menue::VersionssicherungLeeren), [] { sicher([] { s::pcdVersionssicherungLeeren(); }); });

    // At close: the automatic backup, then the thinning of the old ones.
    f.schritte().autoSicherung = [&f] {
        if (f.hauptmenueGesperrt()) return;
        // The window is hidden first, so it is gone while the backup runs.
        f.hide();
        sicher([] {
            // Old backups are thinned only when this backup reports `ok`.
            if (s::pcdAutoSicherung().ok)
                s::pcdAutoSicherungenBegrenzen(s::fctAutoSicherungsOrdner(), s::fctAutoSicherungsGrenze());
        });
    };

    // A failed automatic backup of the last run is told once the start is through.
    auto* warten = new QTimer(&f);
    // Checks every 100 ms until the start was either aborted or completed. Only a completed start
    // gets the report, and the timer removes itself either way.
    warten->setInterval(100);
    QObject::connect(warten, &QTimer::timeout, &f, [&f, warten] {
        if (!f.startAbgebrochen() && !f.formShowFertig()) return;
        warten->stop();
        warten->deleteLater();
        if (f.formShowFertig()) sicher([] { s::fctAutoSicherungsFehlerMelden(); });
    });
    warten->start();
}

} // namespace wk::app

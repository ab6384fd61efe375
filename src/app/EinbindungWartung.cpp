/*
 * Binds options, the data check, disconnect and connect, the script window and the about box into
 * the menus. Disconnecting records the enabled state of every menu action and several widgets in a
 * shared `Getrennt`, then disables them except the few in `OhneVerbindung`. Connecting gives all
 * of them back and rebuilds the tree. `Getrennt` and the options pointer live on the heap and are
 * freed when `f` is destroyed.
 */
#include "app/EinbindungWartung.h"

#include "app/FormInfo.h"
#include "app/FormMain.h"
#include "app/FormOptionen.h"
#include "app/ScriptFrontend.h"
#include "config/Dialoge.h"
#include "db/DM1.h"
#include "db/Wartung.h"
#include "domain/ui/Formular.h"
#include "tree/Baum.h"

#include <QAction>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace wk::app {

namespace {

using wk::db::Sitzung;

// Turns a database error or any `std::exception` into an error dialog; other types pass through.
void sicher(const std::function<void()>& f)
{
    try {
        f();
    } catch (const wk::db::DbFehler& x) {
        wk::dialoge().fehler(x.meldung());
    } catch (const std::exception& x) {
        wk::dialoge().fehler(QString::fromLocal8Bit(x.what()));
    }
}

// What was enabled before the disconnection, given back at connect.
struct Getrennt {
    // True from a successful `trennen` until `verbinden` restores; a second `trennen` in that time
    // does nothing.
    bool aktiv = false;
    QHash<QAction*, bool> aktionen;
    // Held by `QPointer`, so a widget deleted while disconnected is skipped at restore.
    QList<QPair<QPointer<QWidget>, bool>> widgets;
};

// Object names that `ohneVerbindungNutzbar` accepts while the logbook is disconnected.
const char* const OhneVerbindung[] = {menue::MenueDatei, menue::Beenden, menue::MenueVerwaltung, menue::MenueDatenbank,
                                      menue::MenueSupportfunktionen, menue::DBVerbindungAufbauen, menue::MenueHilfe,
                                      menue::MenueHilfethemen, menue::HilfeSchnellsuche, menue::HilfeCSVImport,
                                      menue::HilfeJahresreport};

void trennen(TFormMain& f, wk::tree::TBaum& baum, Getrennt& g)
{
    // Does nothing while the main menu is locked or when already disconnected.
    if (f.hauptmenueGesperrt() || g.aktiv) return;
    // Pending edits of the shown form are kept first; a refused save keeps the connection.
    auto* form = qobject_cast<wk::formular::FormBasis*>(f.sichtbaresFormular());
    // If the shown form refuses to save, the connection is kept and nothing changes.
    if (form && !form->ausstehendeSpeichern()) return;
    // The tree's queries are released before the connection drops, then the tree is cleared, forms
    // are hidden and status fields 0 to 2 are emptied.
    baum.pcdAbfragenFreigeben();
    wk::db::dm1().pcdDBVerbindungAbbauen();
    baum.clear();
    f.pcdFormulareVerbergen();
    for (int p = 0; p < 3; ++p) f.statusText(p, QString());

    g = Getrennt{};
    g.aktiv = true;
    for (QAction* a : f.menuBar()->findChildren<QAction*>()) {
        // An action found twice keeps the state recorded the first time.
        if (g.aktionen.contains(a)) continue;
        const bool vorher = a->isEnabled();
        g.aktionen.insert(a, vorher);
        // What had no command before gets none now; only "Aufbauen" is new.
        a->setEnabled(a->objectName() == QLatin1String(menue::DBVerbindungAufbauen) ||
                      (vorher && ohneVerbindungNutzbar(a->objectName())));
    }
    // Null widgets are skipped; each of the others is saved with its state and then disabled.
    for (QWidget* w : {static_cast<QWidget*>(&baum), static_cast<QWidget*>(f.ButtonAnsicht10), static_cast<QWidget*>(f.ButtonAnsicht20),
                       static_cast<QWidget*>(f.ButtonAnsicht30), static_cast<QWidget*>(f.ButtonAnsicht50),
                       static_cast<QWidget*>(f.ButtonAnsicht60), static_cast<QWidget*>(f.Schnellsuche),
                       static_cast<QWidget*>(f.ButtonSchnellsuche), static_cast<QWidget*>(f.ButtonHTML),
                       static_cast<QWidget*>(f.ButtonFormular)}) {
        if (!w) continue;
        g.widgets.append({QPointer<QWidget>(w), w->isEnabled()});
        w->setEnabled(false);
    }
    f.statusText(1, QStringLiteral("keine Datenbankverbindung"));
    wk::dialoge().info(QStringLiteral("Datenbankverbindung wurde abgebaut!"));
}

void verbinden(TFormMain& f, wk::tree::TBaum& baum, Getrennt& g)
{
    auto& dm = wk::db::dm1();
    // An existing connection is reused; if connecting fails, the function returns without a
    // message.
    if (!dm.verbunden() && !dm.fctDBVerbindungAufbauen(f.datenbankPfad())) return;
    // States are restored only after a disconnect made by `trennen`; otherwise only the message
    // follows.
    if (g.aktiv) {
        for (auto it = g.aktionen.cbegin(); it != g.aktionen.cend(); ++it) it.key()->setEnabled(it.value());
        for (const auto& [w, an] : std::as_const(g.widgets))
            if (w) w->setEnabled(an);
        g = Getrennt{};
        f.aktion(QLatin1String(menue::DBVerbindungAufbauen))->setEnabled(false);
        f.statusText(1, QString());
        // Rebuilding the tree and reselecting the node may throw; `sicher` shows the error.
        sicher([&baum] {
            baum.pcdBaumAufbauen();
            baum.pcdKnotenWiederherstellen();
        });
    }
    wk::dialoge().info(QStringLiteral("Datenbankverbindung wurde aufgebaut!"));
}

} // namespace

// For example, an action named `menue::Beenden` gives true; a name not in the list gives false.
bool ohneVerbindungNutzbar(const QString& name)
{
    for (const char* n : OhneVerbindung)
        if (name == QLatin1String(n)) return true;
    return false;
}

void wartungEinbinden(TFormMain& f, wk::tree::TBaum& baum)
{
    // Options: made on first use and kept; each showing fills it afresh.
    auto* optionen = new QPointer<TFormOptionen>;
    // The `QPointer` is on the heap so every copy of the menu lambda shares it. It turns null if
    // the form is deleted, and the next use then creates a new one.
    QObject::connect(&f, &QObject::destroyed, [optionen] { delete optionen; });
    f.verbinden(QLatin1String(menue::Optionen), [&f, &baum, optionen] {
        if (f.hauptmenueGesperrt()) return;
        if (!*optionen) {
            *optionen = new TFormOptionen(f);
            QObject::connect(*optionen, &TFormOptionen::gespeichert, &f, [&f, &baum] {
                // What can change at once does: colours, tree flags, the user's picture.
                f.einstellungenUebernehmen();
                baum.pcdZeichenEinstellungenLesen();
                // The picture step runs only if it was set, and under `sicher`.
                if (f.schritte().avatarAnzeigen) sicher(f.schritte().avatarAnzeigen);
            });
        }
        TFormOptionen* o = *optionen;
        o->setWindowModality(Qt::ApplicationModal);
        o->fuellen();
        o->show();
    });

    f.verbinden(QLatin1String(menue::DatenbestandPruefen), [&f] {
        if (f.hauptmenueGesperrt()) return;
        f.pcdFormulareVerbergen();
        // The message pane is shown and emptied, and the check appends its lines one by one
        // through `meldungZeile`.
        f.meldungZeigen(true);
        f.meldungLeeren();
        sicher([&f] { wk::db::wartung::datenpruefung(Sitzung::personId, [&f](const QString& z) { f.meldungZeile(z); }); });
    });

    auto* getrennt = new Getrennt;
    QObject::connect(&f, &QObject::destroyed, [getrennt] { delete getrennt; });
    f.verbinden(QLatin1String(menue::DBVerbindungAbbauen), [&f, &baum, getrennt] { trennen(f, baum, *getrennt); });
    f.verbinden(QLatin1String(menue::DBVerbindungAufbauen), [&f, &baum, getrennt] { verbinden(f, baum, *getrennt); });
    // Connected: nothing to connect.
    f.aktion(QLatin1String(menue::DBVerbindungAufbauen))->setEnabled(false);

    f.verbinden(QLatin1String(menue::DDLScriptAusfuehren), [&f] {
        if (f.hauptmenueGesperrt()) return;
        // "No" ends the command before any window opens.
        if (!wk::dialoge().frageJaNein(QStringLiteral("Diese Funktion solltest du nur verwenden, wenn du GENAU weißt, was du tust!\r"
                                                      "Unbedarfte Nutzung von Scripten gefährdet Daten und Programm!\r"
                                                      "Bist du sicher, dass du die DDL Scripte ausführen willst?")))
            return;
        auto* s = new TScriptFrontend(&f);
        // A new script window each time, freed when it is closed.
        s->setAttribute(Qt::WA_DeleteOnClose);
        s->setWindowModality(Qt::ApplicationModal);
        s->show();
    });

    f.verbinden(QLatin1String(menue::HilfeUeber), [&f] {
        auto* info = new TForm_Info(&f);
        info->setAttribute(Qt::WA_DeleteOnClose);
        info->setWindowModality(Qt::ApplicationModal);
        info->fuellen(Sitzung::personId);
        info->show();
    });
}

} // namespace wk::app

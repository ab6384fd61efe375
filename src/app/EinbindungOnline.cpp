/*
 * Connects the online module to the main window by handing it callbacks: where to show the online
 * state, how to open a web page, how to ask whether to go online, and an UpdateUmgebung with the
 * steps to run around a database update. It puts the start-up version check into the form's steps
 * and binds the help, online and import menu commands, each wrapped in sicher so that errors end
 * in a dialog. The tree's context menu gets upload and online-research entries. Most commands
 * first hand the form's installation id to the online module; the lambdas hold the form and tree
 * by reference and rely on both living as long as the callbacks.
 */
#include "app/EinbindungOnline.h"

#include "app/FormMain.h"
#include "app/Splash.h"
#include "config/Dialoge.h"
#include "config/Fortschritt.h"
#include "db/lookup/Suche.h"
#include "db/sicherung/Sicherung.h"
#include "import/teufelsturm/ui/FormTTImport.h"
#include "online/Datenupdate.h"
#include "online/DbUpdates.h"
#include "online/Http.h"
#include "online/Online.h"
#include "online/Wko.h"
#include "online/WkoDownload.h"
#include "online/ui/DlgOnline.h"
#include "online/ui/DlgWKOZugang.h"
#include "online/ui/FormMSGUpdate.h"
#include "tree/Baum.h"
#include "tree/Knoten.h"
#include "tree/Kontextmenue.h"
#include "views/ui/FormPopUpHTML.h"
#include "views/ui/HtmlBrowser.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QDesktopServices>
#include <QPointer>
#include <exception>

namespace wk::app {

namespace {

// A menu command: whatever goes wrong is said, never thrown into Qt.
std::function<void()> sicher(std::function<void()> befehl)
{
    // The command is moved into the lambda once; a DbFehler is caught before std::exception so its
    // own text is shown, and the progress display is closed before each error dialog so it does
    // not stay up after the failure.
    return [befehl = std::move(befehl)] {
        try {
            befehl();
        } catch (const wk::db::DbFehler& e) {
            wk::fortschritt().schliessen();
            wk::dialoge().fehler(e.text());
        } catch (const std::exception& e) {
            wk::fortschritt().schliessen();
            wk::dialoge().fehler(QString::fromLocal8Bit(e.what()));
        }
    };
}

void splashStatus(const QString& text)
{
    // Sets the text on each visible splash window among the top-level widgets; with none visible
    // nothing happens.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<TFormSplash*>(w); s && s->isVisible()) s->setzeStatus(text);
}

} // namespace

void onlineEinbinden(TFormMain& f, wk::tree::TBaum& baum)
{
    using namespace wk::online;

    setzeOnlineAnzeige([&f](const QString& t) { f.setzeOnlineAnzeige(t); });
    setzeBrowserOeffner([](const QUrl& u) {
        if (!QDesktopServices::openUrl(u))
            wk::dialoge().fehler(QStringLiteral("Die Seite konnte nicht im Browser geöffnet werden:\r") + u.toString());
    });
    setzeOnlineFrage([&f] { return TDLG_Online::fragen(&f); });

    UpdateUmgebung u;
    u.splashStatus = splashStatus;
    u.vorDemTrennen = [&f] {
        f.pcdFormulareVerbergen();
        // The form's own step is optional and runs only when one has been set.
        if (f.schritte().vorDemTrennen) f.schritte().vorDemTrennen();
    };
    u.nachDemEinspielen = [&f, &baum] {
        if (!f.formShowFertig()) return;   // the start builds the tree itself
        baum.pcdBaumAufbauen();
        baum.pcdKnotenWiederherstellen();
    };
    u.formulareVerbergen = [&f] { f.pcdFormulareVerbergen(); };
    u.ergebnisZeigen = [&f](const QStringList& liste, const QString& db, const QString& programm) {
        TForm_MSGUpdate::zeigen(liste, db, programm, &f);
    };
    setzeUpdateUmgebung(u);
    setzeNachDatenupdate([&baum] { baum.pcdAnsichtKnopf(10); });

    // The start: the database must have this program's version; the local
    // scripts bring it there.
    f.schritte().dbVersionPruefen = [&f] {
        setzeInstallationsId(f.installationsId());
        // Three outcomes: Beenden closes the window and returns false, Passt returns true, and any
        // other result returns false with the window left open.
        const VersionPruefung p = fctVersionPruefen();
        if (p == VersionPruefung::Beenden) f.close();
        return p == VersionPruefung::Passt;
    };

    f.verbinden(QLatin1String(menue::HilfeUpdatesPruefen), sicher([&f] {
        setzeInstallationsId(f.installationsId());
        // The abort flag is cleared first so that a cancel from an earlier operation does not stop
        // this check.
        wk::setzeAbbruch(false);
        pcdUpdatesOnlinePruefen(true);
    }));
    // Each pair maps a help menu entry to the page target passed to seiteOeffnen; every entry gets
    // its own command.
    const std::pair<const char*, const char*> seiten[] = {{menue::HilfeInternet, zweck::ProgrammInfo},
                                                          {menue::HilfeDownloadseite, zweck::Downloads},
                                                          {menue::HilfeFeedback, zweck::FeedBack},
                                                          {menue::HilfeBugtracking, zweck::BugTrack}};
    for (const auto& [eintrag, ziel] : seiten) {
        // Copied into a QString held by value, since the table's pointers are only read here and
        // the command runs later.
        const QString z = QLatin1String(ziel);
        f.verbinden(QLatin1String(eintrag), sicher([&f, z] {
            setzeInstallationsId(f.installationsId());
            seiteOeffnen(z);
        }));
    }

    // Data updates: the server's list page in the list window, whose links
    // of this mode are taken here.
    f.verbinden(QLatin1String(menue::OnlineDatenupdates), sicher([&f] {
        auto* liste = f.findChild<wk::views::TFormPopUpHTML*>(QStringLiteral("FormPopUpHTML"));
        if (!liste) return;
        // The dynamic property marks that the link handler is installed, so opening the command
        // again does not install it a second time.
        if (!liste->property("wkDatenupdates").toBool()) {
            liste->setProperty("wkDatenupdates", true);
            // The handler returns true for the three link kinds it handles and false for Keine,
            // leaving other links to the list window.
            liste->setzeLinkBehandlung(wk::views::modus::Datenupdate, [liste](const QString& ziel) {
                const DatenupdateLink l = datenupdateLink(ziel);
                switch (l.art) {
                case DatenupdateLink::Art::Sicherung: {
                    QString datei, fehler;
                    // On success the message names the backup file written; on failure it shows
                    // the error text returned.
                    if (wk::db::sicherung::fctDatenbankSichern({}, false, &fehler, &datei))
                        wk::dialoge().info(QStringLiteral("Die Datenbank wurde gesichert:\r") + datei);
                    else
                        wk::dialoge().fehler(QStringLiteral("Die Datenbank konnte nicht gesichert werden.\r") + fehler);
                    return true;
                }
                case DatenupdateLink::Art::Schliessen:
                    liste->close();
                    return true;
                case DatenupdateLink::Art::Laden: {
                    // The page goes back to the list, then the update runs.
                    const HttpAntwort seite = datenupdateSeiteHolen(false);
                    // If the page cannot be fetched the old page stays, and the update still runs.
                    if (seite.ok) liste->browser()->seiteZeigen(seite.text());
                    datenupdateLaden(l.guid);
                    return true;
                }
                case DatenupdateLink::Art::Keine:
                    break;
                }
                return false;
            });
        }
        const HttpAntwort seite = datenupdateSeiteHolen(true);
        if (!seite.ok && seite.fehler.isEmpty()) return;   // not allowed online
        // The window in its data-update mode (it shows the updates run so far),
        // then the server's page in it.
        liste->pcdDatenupdates();
        if (seite.ok)
            liste->browser()->seiteZeigen(seite.text());
        else
            wk::dialoge().fehler(QStringLiteral("Die Liste der Datenupdates konnte nicht geladen werden:\r") + seite.fehler);
    }));

    // The online account, uploads and downloads.
    setzeZugangsdialog([&f] { return TDLG_WKOZugang::fragen(&f); });
    f.verbinden(QLatin1String(menue::OnlineWegeSynchronisieren), sicher([&f] {
        setzeInstallationsId(f.installationsId());
        pcdWegeSynchronisieren();
    }));
    f.verbinden(QLatin1String(menue::OnlineInfosLaden), sicher([&f] {
        setzeInstallationsId(f.installationsId());
        pcdInfosLaden();
    }));
    // Only the entries that kontextEintrag returns are wired, so a menu without them is left as it
    // is; the node's id and type are read now, when the menu opens.
    baum.beimKontextmenue([&f, &baum](QMenu& m, wk::tree::TKnoten* k, int) {
        namespace typ = wk::tree::typ;
        namespace eintrag = wk::tree::eintrag;
        if (!k) return;
        const int id = k->id();
        const quint16 t = k->typ();
        if (QAction* a = wk::tree::kontextEintrag(m, QString::fromLatin1(eintrag::WegSynchronisieren))) {
            // Uploads are for routes of Saxon Switzerland only.
            a->setEnabled(hochladenMoeglich(id));
            QObject::connect(a, &QAction::triggered, &f, sicher([&f, id] {
                setzeInstallationsId(f.installationsId());
                pcdWegSynchronisieren(id, true);
            }));
        }
        if (QAction* a = wk::tree::kontextEintrag(m, QString::fromLatin1(eintrag::RechercheOnline))) {
            a->setEnabled(true);
            QObject::connect(a, &QAction::triggered, &f, sicher([id] { gipfelOnlineZeigen(id); }));
        }
        QAction* hoch = wk::tree::kontextEintrag(m, QString::fromLatin1(eintrag::Hochladen));
        if (!hoch) return;
        if (t == typ::KalenderBegehung) {
            // The upload is offered only for ascents whose code from fctMidRZuBegehung is exactly
            // "SSZ".
            hoch->setEnabled(wk::db::fctMidRZuBegehung(id) == QLatin1String("SSZ"));
            QObject::connect(hoch, &QAction::triggered, &f, sicher([&f, id] {
                setzeInstallationsId(f.installationsId());
                pcdBegehungHochladen(QLatin1String(zweck::PostBegehung), id);
            }));
            return;
        }
        // Any other node type leaves the upload entry as the menu built it.
        if (t != typ::Tag && t != typ::Monat) return;
        hoch->setEnabled(true);
        // Nodes are expanded before reading so their children exist. A day gives one list of
        // ascent ids; a month gives one list per day child, in tree order, so a month with two
        // days gives two inner lists, empty if a day has no ascents, and the flag true marks the
        // month case.
        QObject::connect(hoch, &QAction::triggered, &f, sicher([&f, &baum, k, t] {
            setzeInstallationsId(f.installationsId());
            // The ascents as the calendar lists them, day by day.
            auto begehungen = [&baum](wk::tree::TKnoten* tag) {
                QList<int> ids;
                baum.expandieren(tag);
                for (int i = 0; i < tag->childCount(); ++i)
                    if (wk::tree::TKnoten* b = tag->kind(i); b && b->typ() == typ::KalenderBegehung) ids << b->id();
                return ids;
            };
            QList<QList<int>> tage;
            if (t == typ::Tag) {
                tage << begehungen(k);
            } else {
                baum.expandieren(k);
                for (int i = 0; i < k->childCount(); ++i)
                    if (wk::tree::TKnoten* d = k->kind(i); d && d->typ() == typ::Tag) tage << begehungen(d);
            }
            begehungenHochladen(tage, t == typ::Monat);
        }));
    });

    // The Teufelsturm import window.
    auto* tt = new wk::import::tt::TForm_TTImport(&f);
    f.verbinden(QLatin1String(menue::ImportTeufelsturm), sicher([tt] {
        tt->show();
        tt->raise();
        tt->activateWindow();
    }));
}

} // namespace wk::app

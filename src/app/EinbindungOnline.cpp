#include "app/EinbindungOnline.h"

#include "app/FormMain.h"
#include "app/Splash.h"
#include "config/Dialoge.h"
#include "config/Fortschritt.h"
#include "import/teufelsturm/ui/FormTTImport.h"
#include "online/Datenupdate.h"
#include "online/DbUpdates.h"
#include "online/Http.h"
#include "online/Online.h"
#include "online/Sicherung.h"
#include "online/ui/DlgOnline.h"
#include "online/ui/FormDatenupdates.h"
#include "online/ui/FormMSGUpdate.h"
#include "tree/Baum.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPointer>
#include <exception>

namespace wk::app {

namespace {

// A menu command: whatever goes wrong is said, never thrown into Qt.
std::function<void()> sicher(std::function<void()> befehl)
{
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
        const VersionPruefung p = fctVersionPruefen();
        if (p == VersionPruefung::Beenden) f.close();
        return p == VersionPruefung::Passt;
    };

    f.verbinden(QLatin1String(menue::HilfeUpdatesPruefen), sicher([&f] {
        setzeInstallationsId(f.installationsId());
        wk::setzeAbbruch(false);
        pcdUpdatesOnlinePruefen(true);
    }));
    const std::pair<const char*, const char*> seiten[] = {{menue::HilfeInternet, ziel::ProgrammInfo},
                                                          {menue::HilfeDownloadseite, ziel::Downloads},
                                                          {menue::HilfeFeedback, ziel::FeedBack},
                                                          {menue::HilfeBugtracking, ziel::BugTrack}};
    for (const auto& [eintrag, ziel] : seiten) {
        const QString z = QLatin1String(ziel);
        f.verbinden(QLatin1String(eintrag), sicher([&f, z] {
            setzeInstallationsId(f.installationsId());
            seiteOeffnen(z);
        }));
    }

    // Data updates: the list window, made when first asked for.
    auto* datenupdates = new QPointer<TForm_Datenupdates>;
    QObject::connect(&f, &QObject::destroyed, [datenupdates] { delete datenupdates; });
    f.verbinden(QLatin1String(menue::OnlineDatenupdates), sicher([&f, datenupdates] {
        if (!*datenupdates) {
            *datenupdates = new TForm_Datenupdates(&f);
            (*datenupdates)->sicherung = sicher([] {
                QString datei, fehler;
                if (fctSicherungVorUpdate(&datei, &fehler))
                    wk::dialoge().info(QStringLiteral("Die Datenbank wurde gesichert:\r") + datei);
                else
                    wk::dialoge().fehler(QStringLiteral("Die Datenbank konnte nicht gesichert werden.\r") + fehler);
            });
        }
        (*datenupdates)->oeffnen();
    }));

    // The Teufelsturm import window.
    auto* tt = new wk::import::tt::TForm_TTImport(&f);
    f.verbinden(QLatin1String(menue::ImportTeufelsturm), sicher([tt] {
        tt->show();
        tt->raise();
        tt->activateWindow();
    }));
}

} // namespace wk::app

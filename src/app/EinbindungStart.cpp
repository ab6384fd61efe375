#include "app/EinbindungStart.h"

#include "app/FormMain.h"
#include "config/Dialoge.h"
#include "config/Konfiguration.h"
#include "db/DM1.h"
#include "db/Version.h"
#include "domain/nutzer/Nutzer.h"
#include "online/DbUpdates.h"

#include <QTimer>

namespace wk::app {

namespace {
bool g_gemeldet = false;
// What the file holds, as far as we wrote it.
QString g_datei;
QByteArray g_gespeichert;
} // namespace

bool konfigurationSpeichern()
{
    wk::Konfiguration& k = wk::konfiguration();
    if (!k.geladen()) return false;
    const QByteArray jetzt = k.alsBytes();
    const QString datei = k.pfad().isEmpty() ? k.standardDatei() : k.pfad();
    if (datei == g_datei && jetzt == g_gespeichert) return true;
    if (k.speichern(datei)) {
        g_datei = datei;
        g_gespeichert = jetzt;
        return true;
    }
    if (!g_gemeldet) {
        g_gemeldet = true;
        wk::dialoge().fehler(QStringLiteral("Die Einstellungen können nicht gespeichert werden:\r%1\r\r"
                                            "Änderungen an den Einstellungen gehen beim Beenden verloren.")
                                 .arg(k.letzterFehler()));
    }
    return false;
}

void startEinbinden(TFormMain& f)
{
    // A logbook newer than anything known here is left alone before the
    // version step of the updates may touch it.
    auto updates = f.schritte().dbVersionPruefen;
    f.schritte().dbVersionPruefen = [&f, updates] {
        if (wk::db::fctDBZuNeu(wk::db::fctBekannteDBVersion(f.programmordner(), wk::online::ErforderlicheDbVersion))) {
            // Nothing of the start may change it: no data care, no backup, no settings.
            wk::db::dm1().pcdDBVerbindungAbbauen();
            f.close();
            return false;
        }
        return updates ? updates() : true;
    };

    // A crash keeps what was set until shortly before: saved after the start,
    // after each login and whenever the settings changed.
    QObject::connect(&wk::nutzer::Anmeldung::instanz(), &wk::nutzer::Anmeldung::angemeldet, &f, [&f] {
        if (f.formShowFertig()) konfigurationSpeichern();
    });
    auto* uhr = new QTimer(&f);
    uhr->setObjectName(QStringLiteral("KonfigurationSpeichern"));
    uhr->setInterval(1000);
    QObject::connect(uhr, &QTimer::timeout, &f, [&f, takt = 0]() mutable {
        if (f.startAbgebrochen() || !f.formShowFertig()) return;
        if (takt++ % 30 == 0) konfigurationSpeichern();
    });
    uhr->start();
}

} // namespace wk::app

// Start and shutdown of the main window: FormCreate, FormShow, FormClose and
// the program's main routine.
#include "app/Signale.h"
#include "db/Rueckgaengig.h"
#include "app/FormMain.h"
#include "app/QtDialoge.h"

#include "app/Dateiaufruf.h"
#include "app/Einzelstart.h"
#include "app/FormProgress.h"
#include "app/Splash.h"
#include "app/Start.h"
#include "config/Datumsformat.h"
#include "config/Dialoge.h"
#include "config/Konfiguration.h"
#include "config/Programmordner.h"
#include "config/Registry.h"
#include "config/Einstellungen.h"
#include "domain/start/Startschritte.h"
#include "app/EinbindungSicherung.h"
#include "app/EinbindungStart.h"
#include "app/Module.h"
#include "db/DM1.h"
#include "db/Verbindungsfehler.h"
#include "db/sicherung/Sicherung.h"
#include "db/lookup/Suche.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <stdexcept>

namespace wk::app {

namespace {

QString g_dokumentenordner;

const char TextKonfigFehler[] = "Es sind Fehler beim Lesen oder Schreiben der Konfigurationsdatei aufgetreten!\r";
const char TextOhneDatenbank[] = "Ohne Datenbankanbindung kann das Programm nicht gestartet werden.";

// Paths in the settings may have been written on Windows.
QString pfadAusKonfig(QString s)
{
#ifndef Q_OS_WIN
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
#endif
    return s.trimmed();
}

} // namespace

QString dokumentenordner()
{
    if (!g_dokumentenordner.isEmpty()) return g_dokumentenordner;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void setzeDokumentenordner(const QString& ordner) { g_dokumentenordner = ordner; }

QString wkDokumentenordner() { return dokumentenordner() + QStringLiteral("/Wandkladde VI"); }

bool TFormMain::verbunden() const { return wk::db::dm1().verbunden(); }

void TFormMain::splashStatus(const QString& text, int deckkraft)
{
    if (splash_) splash_->schritt(text, deckkraft);
}

// ---------------------------------------------------------------- FormCreate

bool TFormMain::FormCreate()
{
    // 1. Date conventions (the default date of new ascents, today, is set
    // when the data module is made: nothing here touches the database).
    wk::datumsformatFestlegen();

    // 2. Message pane and result label empty.
    meldungLeeren();
    LabelErgebnis->clear();

    // 3. The Windows client library under its other name; finds nothing elsewhere.
    if (!QFileInfo::exists(programmordner_ + QStringLiteral("fbclient.dll"))
        && QFileInfo::exists(programmordner_ + QStringLiteral("gds32.dll")))
        QFile::copy(programmordner_ + QStringLiteral("gds32.dll"), programmordner_ + QStringLiteral("fbclient.dll"));

    // 4. Folders of the program folder.
    QDir().mkpath(tmpOrdner());
    QDir().mkpath(programmordner_ + QStringLiteral("DBUpdates"));

    // 5. Configuration file: the skeleton at a first start, then loaded.
    konfigurationVorbereiten();

    // 7. Database path.
    if (!datenbankPfadWaehlen()) {
        wk::dialoge().fehler(QString::fromUtf8(TextOhneDatenbank));
        startAbgebrochen_ = true;
        close();
        return false;
    }

    // 8. Editors reset: every form hidden.
    for (const auto& f : formulare_)
        if (f) f->setVisible(false);

    // 9. Protocol file.
    QString protokoll = pfadAusKonfig(wk::einstellung::ProtokollDatei.roh());
    if (protokoll.isEmpty()) {
        protokoll = programmordner_ + QStringLiteral("Protokolle/protokoll.txt");
        wk::einstellung::ProtokollDatei.setzen(protokoll);
    }
    protokollDatei_ = protokoll;
    if (!QFileInfo::exists(protokoll)) {
        QDir().mkpath(QFileInfo(protokoll).absolutePath());
        QFile f(protokoll);
        if (f.open(QIODevice::WriteOnly)) f.close();
    }

    // 10. Colours.
    farbenVorgabenSichern();

    // 11. The status-bar progress bar stands in the status bar already.
    statusAnordnen();

    // 12. True/false settings, "JA" when empty.
    wk::einstellung::FarbigeTexte.vorgabeSichern();
    wk::einstellung::GruppenExpandieren.vorgabeSichern();

    // 14. Info texts.
    const QString infoDatei = programmordner_ + QStringLiteral("WKOInfoTexte.XML");
    if (QFileInfo::exists(infoDatei)) {
        QFile f(infoDatei);
        QDomDocument d;
        if (f.open(QIODevice::ReadOnly) && d.setContent(&f))
            infoTexte_ = d;
        else
            wk::dialoge().fehler(QStringLiteral("Die Datei WKOInfoTexte.XML konnte nicht gelesen werden!"));
    } else {
        wk::dialoge().fehler(QStringLiteral("Die Datei WKOInfoTexte.XML konnte nicht gefunden werden!"));
    }
    return true;
}

void TFormMain::konfigurationVorbereiten()
{
    wk::Konfiguration& k = wk::konfiguration();
    k.setzeProgrammordner(programmordner_);
    const QString datei = programmordner_ + wk::Konfiguration::Dateiname;
    QString fehler;
    bool ok = true;
    if (!QFileInfo::exists(datei) && !wk::Konfiguration::geruestSchreiben(datei, &fehler)) ok = false;
    if (ok && !k.laden(datei)) {
        ok = false;
        fehler = k.letzterFehler();
    }
    // Reported once; the start goes on with defaults (an unloaded document
    // reads empty and is not written back, so a damaged file is kept).
    if (!ok) wk::dialoge().fehler(QString::fromUtf8(TextKonfigFehler) + fehler);

    try {
        // 6.1 Debug messages.
        debugMeldungen_ = wk::einstellung::Fehlersuche.roh().trimmed() == QLatin1String("ON");
        debugModusAnzeigen(debugMeldungen_);

        // 6.2 Folder of automatic backups.
        if (wk::einstellung::AutoSicherungsPfad.leer())
            wk::einstellung::AutoSicherungsPfad.setzen(wk::fctRegistryLesenBenutzer(QStringLiteral("AutoSicherungsPfad")));

        // 6.3 The program's folder among the user's documents, with the backups.
        QDir().mkpath(wkDokumentenordner());
        QString sicherung = pfadAusKonfig(wk::einstellung::DatenSicherungPfad.roh());
        if (sicherung.isEmpty()) {
            sicherung = wkDokumentenordner() + QStringLiteral("/Datensicherung");
            wk::einstellung::DatenSicherungPfad.setzen(sicherung);
        }
        QDir().mkpath(sicherung);

        // 6.4 Report folder (the key stays empty).
        if (wk::einstellung::Reports.leer())
            QDir().mkpath(wkDokumentenordner() + QStringLiteral("/Reporte"));

        // 6.5 Defaults.
        namespace e = wk::einstellung;
        for (const e::Schluessel* s : std::initializer_list<const e::Schluessel*>{
                 &e::UnbestiegeneSSZ, &e::UnbestiegeneBSZ, &e::OnlineVerbinden, &e::VorgabeStil, &e::VorgabeArt,
                 &e::LesezeichenFarbeAnzeigen, &e::AutoOffTimer})
            s->vorgabeSichern();

        // 6.6 Window position; with Top 0 or missing the design geometry stays.
        const QString fenster = QStringLiteral("FormMain");
        const int top = int(wk::einstellung::FensterOben.lesen(fenster));
        if (top > 0) {
            const int left = int(wk::einstellung::FensterLinks.lesen(fenster));
            const int breite = int(wk::einstellung::FensterBreite.lesen(fenster));
            const int hoehe = int(wk::einstellung::FensterHoehe.lesen(fenster));
            QRect r(left, top, qMax(breite, minimumSizeHint().width()), qMax(hoehe, minimumSizeHint().height()));
            // A window stored on a screen that is gone comes back where it can be seen.
            bool sichtbar = false;
            for (QScreen* s : QGuiApplication::screens())
                if (s->availableGeometry().intersects(r)) sichtbar = true;
            if (!sichtbar) r.moveTopLeft(QPoint(10, 10));
            move(r.topLeft());
            resize(r.size());
        }
    } catch (const std::exception& e) {
        if (ok) wk::dialoge().fehler(QString::fromUtf8(TextKonfigFehler) + QString::fromLocal8Bit(e.what()));
    }
}

namespace {

// The restore the start offers: a backup goes to Daten below the program folder.
QString sicherungEinspielen(const QString& programmordner,
                            const std::function<bool(const QString&, const QString&)>& wiederherstellen)
{
    const QString vorlage = programmordner + QStringLiteral("Daten/WK6DATENBANK.FDB");
    const QString datei = wk::dialoge().dateiOeffnen(
        QStringLiteral("WK Datensicherung Wiederherstellen"), pfadAusKonfig(wk::einstellung::DatenSicherungPfad.roh()),
        QStringLiteral("Datensicherung (*.fbk);;Zip DB Sicherung (komprimiert) (*.fbk.zip *.gbk.zip)"));
    QString ordner;
    if (!datei.isEmpty()) {
        QDir().mkpath(programmordner + QStringLiteral("Daten"));
        ordner = wk::dialoge().dateiSpeichern(QStringLiteral("Datenbankordner wählen"), vorlage,
                                              QStringLiteral("Datenbanken (*fdb *FDB)"));
    }
    // The chosen folder only decides whether to go on: the database always
    // goes to Daten below the program folder.
    if (!datei.isEmpty() && !ordner.isEmpty() && wiederherstellen && wiederherstellen(datei, vorlage)
        && QFileInfo(vorlage).isFile()) {
        wk::einstellung::DatenbankPfad.setzen(vorlage);
        return vorlage;
    }
    return {};
}

// The stored database cannot be used: say which and why, and let the user
// choose another file, restore a backup or use the program's own database
// for this run. The stored path changes only by the user's choice.
QString datenbankAusweichen(const QString& pfad, const QString& warum, const QString& programmordner,
                            const std::function<bool(const QString&, const QString&)>& wiederherstellen)
{
    wk::dialoge().fehler(warum);
    if (wk::dialoge().frageJaNein(QStringLiteral("Möchtest du eine andere Datenbank auswählen?"))) {
        const QString datei = wk::dialoge().dateiOeffnen(QStringLiteral("Datenbank auswählen"), programmordner,
                                                         QStringLiteral("Datenbanken (*fdb *FDB)"));
        if (!datei.isEmpty()) {
            wk::einstellung::DatenbankPfad.setzen(datei);
            return datei;
        }
    }
    if (wk::dialoge().frageJaNein(QStringLiteral("Möchtest du eine Datensicherung wiederherstellen?"))) {
        const QString neu = sicherungEinspielen(programmordner, wiederherstellen);
        if (!neu.isEmpty()) return neu;
    }
    const QString vorlage = programmordner + QStringLiteral("Daten/WK6DATENBANK.FDB");
    if (QFileInfo(vorlage).isFile() && QFileInfo(vorlage) != QFileInfo(pfad)
        && wk::dialoge().frageJaNein(QStringLiteral("Soll für dieses Mal die Datenbank im Programmordner geöffnet werden?\r%1\r\r"
                                                    "(Der gespeicherte Pfad %2 bleibt erhalten.)")
                                         .arg(vorlage, pfad)))
        return vorlage;
    return {};
}

} // namespace

bool TFormMain::datenbankPfadWaehlen()
{
    const QString vorlage = programmordner_ + QStringLiteral("Daten/WK6DATENBANK.FDB");
    QString pfad = pfadAusKonfig(wk::einstellung::DatenbankPfad.roh());
    if (!pfad.isEmpty() && (wk::db::istServerPfad(pfad) || QFileInfo(pfad).isFile())) {
        // A server path is used as given; whether it answers shows at connecting.
        datenbankPfad_ = pfad;
        return true;
    }
    if (!pfad.isEmpty()) {
        pfad = datenbankAusweichen(pfad, wk::db::fctVerbindungsfehlerText(pfad, wk::db::Verbindungsursache::DateiFehlt),
                                   programmordner_, schritte_.sicherungWiederherstellen);
        datenbankPfad_ = pfad;
        return !pfad.isEmpty();
    }
    // Nothing stored yet: the program's own database, else the user's choice.
    if (QFileInfo(vorlage).isFile()) {
        pfad = vorlage;
    } else {
        pfad = wk::dialoge().dateiOeffnen(QStringLiteral("Datenbank auswählen"), programmordner_,
                                          QStringLiteral("Datenbanken (*fdb *FDB)"));
    }
    if (!pfad.isEmpty()) wk::einstellung::DatenbankPfad.setzen(pfad);
    if (pfad.isEmpty() && wk::dialoge().frageJaNein(QStringLiteral("Möchtest du eine Datensicherung wiederherstellen?")))
        pfad = sicherungEinspielen(programmordner_, schritte_.sicherungWiederherstellen);
    datenbankPfad_ = pfad;
    return !pfad.isEmpty();
}

// An empty colour key gets its default, which is stored.
void TFormMain::farbenVorgabenSichern()
{
    for (const auto* f : {&wk::einstellung::Grundfarbe, &wk::einstellung::EditFeldFarbe, &wk::einstellung::FarbePflichtfeld,
                          &wk::einstellung::LesezeichenFarbe})
        f->vorgabeSichern();
}

void TFormMain::einstellungenUebernehmen()
{
    farbenAnwenden();
}

// ---------------------------------------------------------------- FormShow

bool TFormMain::FormShow()
{
    // The start's data care is nothing the user could take back.
    wk::db::OhneRueckgaengig ohneRueckgaengig({});
    if (formShowGelaufen_ || startAbgebrochen_) return !startAbgebrochen_;
    formShowGelaufen_ = true;
    auto& dm = wk::db::dm1();
    // Each step on its own: a failing statement is reported and the start goes on.
    const auto schritt = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const wk::db::DbFehler& e) {
            wk::dialoge().fehler(e.text());
        } catch (const std::exception& e) {
            wk::dialoge().fehler(QString::fromLocal8Bit(e.what()));
        }
    };
    const auto beendet = [this] { return startAbgebrochen_ || geschlossen_; };

    // 1. Connect; when that fails, the user is told why and may choose another way.
    splashStatus(QStringLiteral("Datenbankverbindung ...."));
    wk::db::sicherung::pcdWiederherstellungsResteEntfernen(datenbankPfad_);
    QString warum;
    while (!dm.fctVerbinden(datenbankPfad_, &warum)) {
        datenbankPfad_ = datenbankAusweichen(datenbankPfad_, warum, programmordner_, schritte_.sicherungWiederherstellen);
        if (datenbankPfad_.isEmpty()) {
            wk::dialoge().fehler(QString::fromUtf8(TextOhneDatenbank));
            startAbgebrochen_ = true;
            close();
            return false;
        }
    }

    // 2. Installation identifier, 3. date of the online check.
    installationsIdBestimmen();
    if (wk::einstellung::OnlineLetzte.roh().trimmed() == QLatin1String("0"))
        wk::einstellung::OnlineLetzte.setzen(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));

    // 4. Database version and local patches.
    splashStatus(QStringLiteral("Updateprüfung ...."));
    if (schritte_.dbVersionPruefen) {
        bool ok = true;
        schritt([&] { ok = schritte_.dbVersionPruefen(); });
        if (beendet()) return false;
        if (!ok) {
            dbVersionFehler_ = true;
            steuerPanelRotFaerben();
        }
    }

    // 5. Data care.
    splashStatus(QStringLiteral("Datenpflege ...."));
    schritt([&] { dm.pcdDatenpflege(); });

    // 6. The predefined tag "Neuer Weg".
    schritt([&] { wk::start::pcdTag68Sicherstellen(); });

    // 7. Standard region.
    wk::einstellung::StandardRegion.vorgabeSichern();

    // 8. Current user.
    schritt([&] {
        if (schritte_.nutzerWaehlen) {
            schritte_.nutzerWaehlen();
        } else {
            // Only the stored user; choosing one belongs to the user management.
            wk::db::Sitzung::nutzerId = 0;
            wk::db::Sitzung::personId = 0;
            bool ok = false;
            const int id = wk::einstellung::AktuellerNutzer.lesen().trimmed().toInt(&ok);
            if (ok && id > 0) {
                const int person = wk::db::fctNutzerPerson(id);
                if (person > 0) {
                    wk::db::Sitzung::nutzerId = id;
                    wk::db::Sitzung::personId = person;
                }
            }
        }
    });
    if (beendet()) return false;

    // 9. Title and online menu, 10. the user's report folder.
    schritt([&] { nutzerAnzeigen(); });

    // 11. Ascents without GUID.
    splashStatus(QStringLiteral("Daten prüfen ..."));
    schritt([&] { guidReparatur(); });

    // 12. Display mode.
    if (wk::einstellung::Anzeigemodus.vorgabeSichern() == QLatin1String("HTML")) {
        setzeAnzeigemodus(Anzeigemodus::HTML);
        if (schritte_.htmlAnsicht) schritt(schritte_.htmlAnsicht);
    } else {
        setzeAnzeigemodus(Anzeigemodus::Formular);
    }

    // 13. Tree.
    splashStatus(QStringLiteral("Daten lesen ..."));
    if (schritte_.baumAufbauen) schritt(schritte_.baumAufbauen);

    // 14. Default region.
    if (standardRegionId_ == 0)
        schritt([&] { standardRegionId_ = wk::start::fctHeimatregionId(); });

    // 15. Expansion queries, route editor, colours.
    if (schritte_.baumVorbereiten) schritt(schritte_.baumVorbereiten);
    farbenAnwenden();

    // 16. Summit kinds counted.
    wk::einstellung::GipfelzaehlungTypen.vorgabeSichern();

    // 17. Menus of the previous version's import.
    bool wk5Daten = false;
    schritt([&] { wk5Daten = wk::start::fctWk5DatenVorhanden(); });
    eintragFreigeben(QLatin1String(menue::WK5Importieren), wk5Daten);
    eintragFreigeben(QLatin1String(menue::WK5DatenLoeschen), wk5Daten);
    // The old tables are read in process: no outside converter needed.
    eintragFreigeben(QLatin1String(menue::WK5Datenuebertragung), true);

    // 18. The remembered node, 19. splash away.
    if (schritte_.knotenWiederherstellen) schritt(schritte_.knotenWiederherstellen);
    else if (baum_) baum_->setFocus();
    if (splash_) {
        splash_->hide();
        splash_->close();
    }
    if (beendet()) return false;

    // 20. Offer to import the previous version's data.
    schritt([&] {
        // The cheap tests first: counting reads every ascent.
        if (!wk::einstellung::LetzterImportWk5.leer()) return;
        const QString ordner = pfadAusKonfig(
            wk::fctRegistryLesenSchluessel(QStringLiteral("Software\\Gratwerk WK"), QStringLiteral("DatenPfad")));
        if (ordner.isEmpty() || !QFileInfo::exists(ordner + QStringLiteral("/begehungen.db"))) return;
        if (wk::start::fctWk5BegehungenVorhanden()) return;
        if (wk::dialoge().frageJaNein(QStringLiteral(
                "Auf diesem Computer scheint es eine frühere Version des Wandkladdees zu geben.\r"
                "Daten aus dem Wandkladde 5 können importiert werden.\r"
                "Möchtest du diese Daten jetzt importieren?"))
            && schritte_.wk5ImportAnbieten)
            schritte_.wk5ImportAnbieten();
    });

    // 21. Only ascents shared with the current person.
    if (schritte_.nurGemeinsameBegehungen) schritt(schritte_.nurGemeinsameBegehungen);
    else aktion(menue::MenueNurgemeinsameBegehungen)->setChecked(true);
    formShowFertig_ = !beendet();
    return formShowFertig_;
}

void TFormMain::installationsIdBestimmen()
{
    QString id = wk::fctRegistryLesen(wk::RegistryMaschine, QStringLiteral("ID")).trimmed();
    const QString ausKonfig = wk::einstellung::InstallationsId.roh().trimmed();
    if (id.isEmpty()) {
        id = ausKonfig;
        if (id.isEmpty()) id = wk::db::TDM1::fctNeueGUID();
        // Machine scope often cannot be written; the setting carries it then.
        wk::pcdRegistrySchreiben(wk::RegistryMaschine, QStringLiteral("ID"), id);
    }
    if (ausKonfig.isEmpty() && !id.isEmpty()) wk::einstellung::InstallationsId.setzen(id);
    installationsId_ = id;
}

void TFormMain::nutzerAnzeigen()
{
    const int nutzer = wk::db::Sitzung::nutzerId;
    QAction* online = menue(menue::MenueOnline)->menuAction();
    if (nutzer < 1) {
        setWindowTitle(QStringLiteral("Wandkladde VI - [KEIN NUTZER ANGEMELDET!]"));
        ButtonAnsicht30->setEnabled(false);
        online->setEnabled(false);
        return;
    }
    wk::einstellung::AktuellerNutzer.setzen(QString::number(nutzer));
    const QString name = wk::db::fctNutzerName(nutzer);
    setWindowTitle(QStringLiteral("Wandkladde VI - [") + name + QLatin1Char(']'));
    if (schritte_.avatarAnzeigen) schritte_.avatarAnzeigen();
    online->setEnabled(true);
    ButtonAnsicht30->setEnabled(true);

    const QString teil = QString::number(nutzer);
    if (wk::einstellung::ReportOrdnerNutzer.leer(teil)) {
        QString ordnerName = name.isEmpty() ? QStringLiteral("Nutzer %1").arg(nutzer) : name;
        // A name is one folder, never a path.
        ordnerName.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
        if (ordnerName == QLatin1String(".") || ordnerName == QLatin1String("..")) ordnerName = QStringLiteral("Nutzer %1").arg(nutzer);
        const QString ordner = wkDokumentenordner() + QStringLiteral("/Reporte/") + ordnerName;
        wk::einstellung::ReportOrdnerNutzer.setzen(ordner, teil);
        QDir().mkpath(ordner);
    }
}

void TFormMain::guidReparatur()
{
    splashStatus(QStringLiteral("Daten prüfen ..."));
    wk::start::fctFehlendeGuidsErgaenzen();
}

// ---------------------------------------------------------------- FormClose

void TFormMain::closeEvent(QCloseEvent* e)
{
    if (!geschlossen_) {
        // Edits the form cannot keep keep the window open, with the form's message.
        if (formShowFertig_ && !property(SignalBeendet).toBool() && !offenesFormularSpeichern()) {
            e->ignore();
            return;
        }
        geschlossen_ = true;
        FormClose();
    }
    e->accept();
}

void TFormMain::FormClose()
{
    // Nothing here may keep the program from ending.
    const auto still = [](const std::function<void()>& f) {
        try {
            f();
        } catch (...) {
        }
    };
    Form_Progress->schliessen();
    const bool verbindung = verbunden();

    // 1. and 2. Automatic backup.
    still([&] {
        if (wk::einstellung::AutoBackUp.leer())
            wk::einstellung::AutoBackUp.setzen(wk::fctRegistryJaNein(QStringLiteral("AutoSave"), false));
        // Only after a start that went through: a refused one leaves all as it found it.
        if (formShowFertig_ && verbindung && wk::einstellung::AutoBackUp.lesen() && schritte_.autoSicherung)
            schritte_.autoSicherung();
    });

    // 3. Disconnect.
    still([&] {
        if (schritte_.vorDemTrennen) schritte_.vorDemTrennen();
        wk::db::dm1().pcdDBVerbindungAbbauen();
    });

    // 4. Window position and the configuration file.
    still([&] {
        wk::Konfiguration& k = wk::konfiguration();
        if (!k.geladen() || !formShowFertig_) return;
        const QRect r = isMaximized() || isMinimized() ? normalGeometry() : geometry();
        const QPoint oben = isMaximized() || isMinimized() ? r.topLeft() : pos();
        const QString fenster = QStringLiteral("FormMain");
        wk::einstellung::FensterOben.setzen(oben.y(), fenster);
        wk::einstellung::FensterLinks.setzen(oben.x(), fenster);
        wk::einstellung::FensterBreite.setzen(r.width(), fenster);
        wk::einstellung::FensterHoehe.setzen(r.height(), fenster);
        konfigurationSpeichern();
        k.schliessen();
    });

    // 5. The info texts.
    infoTexte_ = QDomDocument();

    // 6. The last message.
    still([&] { pcdLetzteMeldungBehalten(); });

    // 7. Temporary pages of the HTML view.
    still([&] {
        QDir html(programmordner_ + QStringLiteral("html"));
        for (const QString& f : html.entryList({QStringLiteral("wk_temp_*")}, QDir::Files)) html.remove(f);
    });
}

// ---------------------------------------------------------------- main routine

int programmStarten(QApplication& app, const QString& programmordner)
{
    anwendungEinrichten();
    wk::db::FbVerbindung::umgebungVorbereiten();
    static QtDialoge boxen;
    wk::setzeDialoge(&boxen);
    Programmordner ordner{programmordner, {}};
    if (ordner.pfad.isEmpty()) {
        ordner = wk::fctProgrammordner(QCoreApplication::applicationDirPath());
        QString fehler;
        if (!wk::pcdProgrammordnerFuellen(ordner, &fehler)) {
            wk::dialoge().fehler(fehler);
            return 1;
        }
    }
    const QStringList dateien = dateiArgumente(QCoreApplication::arguments());

    TFormSplash splash;
    splash.setzeStatus(QStringLiteral("Programm wird geladen ."));
    splash.setzeDeckkraft(160);
    splash.show();
    wk::ereignisseVerarbeiten();

    TFormMain fenster(ordner.pfad);
    beiSignalBeenden(&fenster);
    sicherungBeimStartEinbinden(fenster);
    fenster.setzeSplash(&splash);
    splash.schritt(QStringLiteral("Programm wird geladen ."), 170);
    if (!fenster.FormCreate()) return 1;

    // A program already open on this logbook takes the files and comes to the front.
    Einzelstart einzeln(fenster.datenbankPfad());
    if (einzeln.anLaufendesUebergeben(dateien)) {
        fenster.setzeSplash(nullptr);
        return 0;
    }
    splash.schritt(QStringLiteral("Programm wird geladen .."), 180);

    // The data modules and windows of the run, main data module first.
    wk::db::TDM1 dm1;
    wk::db::setzeDM1(&dm1);
    dm1.setzeVorgabeDatum(QDate::currentDate());
    new TModule(fenster);
    splash.schritt(QStringLiteral("Programm wird geladen .."), 200);
    splash.schritt(QStringLiteral("Programm wird geladen ...."), 210);
    splash.schritt(QStringLiteral("Programm wird geladen ...."), 220);
    splash.schritt(QStringLiteral("Programm wird geladen ....."), 230);
    splash.schritt(QStringLiteral("Programm wird geladen ....."), 240);
    splash.schritt(QStringLiteral("Programm wird geladen ....."), 255);

    fenster.show();
    QObject::connect(&einzeln, &Einzelstart::aufgerufen, &fenster, [&fenster](const QStringList& weitere) {
        fensterNachVorn(fenster);
        // After the answer to the other start: the files may ask questions.
        QTimer::singleShot(0, &fenster, [&fenster, weitere] { dateienOeffnen(fenster, weitere); });
    });
    einzeln.lauschen();
    if (!fenster.FormShow()) {
        wk::db::setzeDM1(nullptr);
        // Closed during the start (by the user or a stop signal) is a normal end.
        return fenster.startAbgebrochen() ? 1 : 0;
    }
    if (!dateien.isEmpty()) QTimer::singleShot(0, &fenster, [&fenster, dateien] { dateienOeffnen(fenster, dateien); });
    const int ergebnis = app.exec();
    wk::db::setzeDM1(nullptr);
    return ergebnis;
}

} // namespace wk::app

/*
 * Backs up the connected logbook with the database services and keeps the folder of automatic
 * backups within a size limit. Every backup goes through fctSichern. It checks the connection,
 * commits, writes into a ".teil" file beside the target, swaps that file into place, optionally
 * zips it, logs each step through zeile and stores the line count, the time and the file in the
 * settings. sichernMitAnzeige wraps fctSichern with the progress bar, the message pane and the
 * save dialog, for both the menu and the automatic backup. The line count stored by one backup
 * sets the size of the next backup's progress bar.
 */
#include "db/sicherung/Sicherung.h"

#include "config/Dialoge.h"
#include "config/Einstellungen.h"
#include "config/Fortschritt.h"
#include "config/Konfiguration.h"
#include "config/Registry.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"
#include "db/FbIntern.h"
#include "db/Verbindungsfehler.h"
#include "db/sicherung/Dienst.h"
#include "db/sicherung/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <memory>
#include "db/sicherung/Gemeinsam.h"

namespace wk::db::sicherung {

namespace e = wk::einstellung;
using namespace intern;

// ---------------------------------------------------------------- names

QString fctSicherungsName(const QDateTime& zeit)
{
    // yyyyMMdd_hhmm gives eight digits, an underscore and four digits, the shape istAutoSicherung
    // looks for; two backups in the same minute get the same name, and the newer one replaces the
    // older.
    return QStringLiteral("WK Sicherung ") + zeit.toString(QStringLiteral("yyyyMMdd_hhmm")) + QStringLiteral(".fbk");
}

QString fctAutoSicherungsName(const QDateTime& zeit)
{
    return QStringLiteral("WKAutoSave ") + zeit.toString(QStringLiteral("yyyyMMdd_hhmm")) + QStringLiteral(".fbk");
}

bool istAutoSicherung(const QString& dateiname)
{
    // Only the file name is matched, case-insensitively: "WKAutoSave ", eight digits, an
    // underscore, four digits, ".fbk" and an optional ".zip". Renamed files and "WK Sicherung"
    // backups never match, so pcdAutoSicherungenBegrenzen leaves them alone.
    static const QRegularExpression muster(QStringLiteral("^WKAutoSave \\d{8}_\\d{4}\\.fbk(\\.zip)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return muster.match(QFileInfo(dateiname).fileName()).hasMatch();
}

QString fctSicherungsDatei(const QString& gewaehlt)
{
    QString d = gewaehlt.trimmed();
    // Only one ".zip" is cut. "x.fbk.zip" becomes "x.fbk", and "x.zip" becomes "x" and then
    // "x.fbk". fctSichern adds the archive name back as datei + ".zip".
    if (d.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)) d.chop(4);
    if (!d.endsWith(QLatin1String(".fbk"), Qt::CaseInsensitive)) d += QStringLiteral(".fbk");
    return d;
}

QString fctDateifilter(bool komprimiertZuerst)
{
    const QString zip = QStringLiteral("DB Sicherung (komprimiert) (*.fbk.zip *.gbk.zip)");
    const QString fbk = QStringLiteral("DB Sicherungen (*.fbk *.gbk)");
    const QString rest = QStringLiteral(";;ZIP Archive (*.zip);;Alle (*)");
    // The order matters: fctKomprimiertNachWahl splits fctDateifilter(true) and goes by position,
    // with the compressed entry at 0.
    return (komprimiertZuerst ? zip + QStringLiteral(";;") + fbk : fbk + QStringLiteral(";;") + zip) + rest;
}

bool fctKomprimiertNachWahl(const QString& datei, const QString& filter, bool vorgabe)
{
    // A name ending in ".zip" decides before any filter is looked at.
    if (datei.trimmed().endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)) return true;
    // The dialog may have shown either order, but the entry texts are the same, so looking them up
    // in the compressed-first list still finds them. An unknown text gives -1 and falls through to
    // vorgabe.
    const QStringList liste = fctDateifilter(true).split(QStringLiteral(";;"));
    // 0 compressed, 1 plain, 2 ZIP archives, 3 all
    switch (liste.indexOf(filter)) {
    case 0:
    case 2: return true;
    case 1: return false;
    default: return vorgabe;
    }
}

// ---------------------------------------------------------------- backup

Ergebnis fctSichern(const QString& gewaehlt, bool komprimieren)
{
    Ergebnis erg;
    auto& dm = dm1();
    // Without a connection nothing is written and no protocol line appears.
    if (!dm.verbunden()) {
        erg.fehler = QStringLiteral("Es besteht keine Datenbankverbindung, die gesichert werden könnte.");
        return erg;
    }
    try {
        // Pending work is committed so the backup sees it; a failing commit is ignored and the
        // backup goes on with what is already committed.
        dm.commitRetaining();
    } catch (const DbFehler&) {
    }
    const QString db = dm.verbindung().pfad();
    // An empty choice uses the backup folder from the settings and a name with the current time;
    // in both cases the name is made to end in ".fbk".
    const QString datei = fctSicherungsDatei(
        gewaehlt.isEmpty() ? e::DatenSicherungPfad.lesen() + QLatin1Char('/') + fctSicherungsName(QDateTime::currentDateTime())
                           : gewaehlt);
    zeile(QStringLiteral("Wandkladde Datenbanksicherung ") + jetztText());
    zeile(QString());
    zeile(datei);

    if (!QDir().mkpath(ordnerVon(datei))) {
        erg.fehler = QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(ordnerVon(datei));
        return erg;
    }
    // Written aside and renamed: a failure leaves an older file of this name whole.
    const QString teil = datei + QStringLiteral(".teil");
    // A ".teil" left by an earlier run is removed, so the probe below starts from no file.
    entfernen(teil);
    {
        // Whether the folder takes a file is asked here: the service would only say "cannot open".
        QFile probe(teil);
        // errno is cleared so a value from an earlier call is not reported; when open fails
        // without setting errno, EACCES is passed to the error text.
        errno = 0;
        if (!probe.open(QIODevice::WriteOnly)) {
            DbFehler f(probe.errorString());
            f.setzeDetails({}, errno ? errno : EACCES);
            erg.fehler = sicherungsFehlerText(datei, f);
            zeile(erg.fehler);
            return erg;
        }
    }
    // A server database is streamed into the local ".teil" file. For a local database the service
    // writes the file itself, and its output lines go to the pane and the bar.
    const bool server = istServerPfad(db);
    try {
        FbDienst d(dienstName(db), TDM1::benutzerName(), TDM1::passwort());
        if (server)
            stromSichern(d, serverPfadZerlegen(db).datei, teil);
        else
            d.sichern(db, teil, zeilenZiel(true));
    } catch (const DbFehler& f) {
        // Any service failure removes the half-written file; the older backup under the final name
        // has not been touched.
        entfernen(teil);
        erg.fehler = sicherungsFehlerText(datei, f);
        zeile(erg.fehler);
        return erg;
    }
    // A service that returned without error but left no file also counts as a failure. ersetzen
    // swaps the file in one step, so an older backup of this name stays until the new one is
    // complete.
    if (!QFileInfo(teil).isFile() || !ersetzen(teil, datei)) {
        entfernen(teil);
        erg.fehler = QStringLiteral("Die Datensicherung konnte nicht unter\r%1\rabgelegt werden.").arg(datei);
        zeile(erg.fehler);
        return erg;
    }
    erg.datei = datei;

    // A compression failure does not fail the backup: erg.ok still becomes true, and erg.datei
    // names the plain file.
    if (komprimieren) {
        zeile(QStringLiteral("Komprimieren ... "));
        wk::fortschritt().setzeText(QStringLiteral("Sicherung wird komprimiert ..."));
        QString fehler;
        const QString archiv = datei + QStringLiteral(".zip");
        // The callback keeps window events processed while zipping runs.
        if (fctZippen(datei, archiv, &fehler, [](double) { wk::ereignisseVerarbeiten(); })
            && QFileInfo(archiv).isFile()) {
            // The plain file is removed only after the archive exists.
            entfernen(datei);
            erg.datei = archiv;
        } else {
            // The plain backup stays; it is as good, only bigger.
            zeile(fehler);
        }
    }

    zeile(QStringLiteral("Dateigröße: ") + groessenText(erg.datei));
    zeile(QString());
    zeile(QStringLiteral("Datenbanksicherung abgeschlossen "));
    // This hint is given only for local databases, since only they have a drive on this machine to
    // compare.
    if (!server && gleichesLaufwerk(erg.datei, db)) {
        zeile(QString());
        zeile(QStringLiteral("Hinweis:"));
        zeile(QStringLiteral("Datenbank  u n d  Sicherung auf dem gleichen Laufwerk!"));
        zeile(QStringLiteral("Du solltest die angelegte Sicherung (zusätzlich) auf einem anderen Datenträger als auf dem,"));
        zeile(QStringLiteral("auf dem bereits deine regulären Daten sind,"));
        zeile(QStringLiteral("speichern (kopieren)!"));
    }
    // The number of pane lines is stored so the next sichernMitAnzeige can give its bar about as
    // many steps as this backup wrote lines.
    e::SicherungZeilen.setzen(wk::meldungsbereich().zeilen().size());
    e::SicherungLetzte.setzen(jetztText());
    e::SicherungLetzteDatei.setzen(erg.datei);
    erg.ok = true;
    return erg;
}

// Either pointer may be null; an empty datei takes the default name, as in fctSichern.
bool fctDatenbankSichern(const QString& datei, bool komprimieren, QString* fehler, QString* geschrieben)
{
    const Ergebnis e = fctSichern(datei, komprimieren);
    if (fehler) *fehler = e.fehler;
    if (geschrieben) *geschrieben = e.datei;
    return e.ok;
}

namespace {
Ergebnis sichernMitAnzeige(bool logZeigen, bool komprimieren, const QString& vorgabe, bool fragen)
{
    Ergebnis erg;
    // zu closes the progress display on every return, cancellation included.
    wk::FortschrittSchliesser zu;
    wk::fortschritt().zeigenBalken(QStringLiteral("Daten werden gesichert"));
    const qint64 zeilen = e::SicherungZeilen.lesen();
    // A stored count outside 1 to 999999, as before the first backup, gives 3000 steps. Example: a
    // previous backup wrote 1250 lines, so the bar gets 1250 steps.
    wk::fortschritt().setzeMaximum(zeilen > 0 && zeilen < 1000000 ? int(zeilen) : 3000);
    wk::meldungsbereich().formulareVerbergen();
    wk::meldungsbereich().leeren();
    if (logZeigen) wk::meldungsbereich().zeigen();

    QString datei = vorgabe;
    bool zip = komprimieren;
    // Only with fragen is the dialog shown. The proposed name gets ".zip" when compression is
    // preselected, and the chosen filter or name can switch compression either way.
    if (fragen) {
        QString vorschlag = e::DatenSicherungPfad.lesen() + QLatin1Char('/') + fctSicherungsName(QDateTime::currentDateTime());
        if (komprimieren) vorschlag += QStringLiteral(".zip");
        QString filter;
        datei = wk::dialoge().dateiSpeichern(QStringLiteral("Datensicherung"), vorschlag, fctDateifilter(komprimieren), &filter);
        if (datei.isEmpty()) {
            // The text "abgebrochen" marks a cancellation; pcdDatensicherung compares against it
            // and shows no error box then.
            erg.fehler = QStringLiteral("abgebrochen");
            return erg;
        }
        zip = fctKomprimiertNachWahl(datei, filter, komprimieren);
    }
    return fctSichern(datei, zip);
}
} // namespace

bool pcdDatensicherung(bool logZeigen, bool komprimieren, const QString& datei)
{
    // An empty datei means the save dialog asks for one.
    const Ergebnis e = sichernMitAnzeige(logZeigen, komprimieren, datei, datei.isEmpty());
    if (!e.ok && e.fehler != QLatin1String("abgebrochen")) wk::dialoge().fehler(e.fehler);
    return e.ok;
}

// ---------------------------------------------------------------- automatic backup

QString fctAutoSicherungsOrdner()
{
    // The setting comes first. When it is empty, the user's registry value is read and copied into
    // the setting so later calls find it there; failing both, "AutoSave" in the program folder is
    // used.
    QString ordner = e::AutoSicherungsPfad.leer() ? QString() : e::AutoSicherungsPfad.lesen().trimmed();
    if (ordner.isEmpty()) {
        const QString reg = wk::fctRegistryLesenBenutzer(QStringLiteral("AutoSicherungsPfad")).trimmed();
        if (!reg.isEmpty()) {
            e::AutoSicherungsPfad.setzen(reg);
            ordner = e::AutoSicherungsPfad.lesen().trimmed();
        }
    }
    if (ordner.isEmpty()) ordner = wk::konfiguration().programmordner() + QStringLiteral("AutoSave");
    if (!ordner.endsWith(QLatin1Char('/'))) ordner += QLatin1Char('/');
    // The result is not checked here; a folder that cannot be made shows up as fctSichern's own
    // folder error.
    QDir().mkpath(ordner);
    return ordner;
}

Ergebnis pcdAutoSicherung()
{
    const QString ordner = fctAutoSicherungsOrdner();
    const bool zip = e::ZipAutoBackUp.lesen();
    // fragen is false and the name is fixed, so no dialog appears and the pane stays hidden.
    Ergebnis erg = sichernMitAnzeige(false, zip, ordner + fctAutoSicherungsName(QDateTime::currentDateTime()), false);
    // The failure is stored with its time rather than shown; fctAutoSicherungsFehlerMelden shows
    // it at the next start.
    if (!erg.ok) e::AutoSicherungFehler.setzen(jetztText() + QStringLiteral("\r") + erg.fehler);
    return erg;
}

qint64 fctAutoSicherungsGrenze()
{
    // A setting of 0 or less with no usable registry number gives 50 MB, that is 52428800 bytes.
    qint64 mb = e::AutoSaveLimit.lesen();
    if (mb <= 0) {
        bool ok = false;
        mb = wk::fctRegistryLesenBenutzer(QStringLiteral("AutoSaveLimit")).trimmed().toLongLong(&ok);
        if (!ok || mb <= 0) mb = 50;
    }
    return mb * 1048576;
}

int pcdAutoSicherungenBegrenzen(const QString& ordner, qint64 grenzeBytes)
{
    QFileInfoList eigene;
    // Hidden and system files are listed too, so they count toward the limit; istAutoSicherung
    // keeps only the program's own names.
    for (const QFileInfo& f : QDir(ordner).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (istAutoSicherung(f.fileName())) eigene << f;
    // Oldest first; the name (with its time) decides between equal times.
    std::sort(eigene.begin(), eigene.end(), [](const QFileInfo& a, const QFileInfo& b) {
        if (a.lastModified() != b.lastModified()) return a.lastModified() < b.lastModified();
        return a.fileName() < b.fileName();
    });
    qint64 summe = 0;
    for (const QFileInfo& f : eigene) summe += f.size();
    int geloescht = 0;
    // At least one backup always remains, even when it alone is over the limit. Example: a limit
    // of 100 MB and 40, 40 and 40 MB files, oldest first: one is deleted, 80 MB remain and the
    // loop stops.
    while (summe > grenzeBytes && eigene.size() > 1) {
        const QFileInfo f = eigene.takeFirst();
        // A file that cannot be deleted ends the loop instead of skipping it, so no newer file is
        // deleted while an older one remains.
        if (!entfernen(f.absoluteFilePath())) break;
        summe -= f.size();
        ++geloescht;
    }
    return geloescht;
}

void fctAutoSicherungsFehlerMelden()
{
    const QString fehler = e::AutoSicherungFehler.roh().trimmed();
    if (fehler.isEmpty()) return;
    // The text is cleared before the warning, so each stored failure is shown once.
    e::AutoSicherungFehler.setzen(QString());
    wk::dialoge().warnung(QStringLiteral("Die automatische Datensicherung beim letzten Beenden ist fehlgeschlagen:\r")
                          + fehler);
}

// ---------------------------------------------------------------- route versions

void pcdVersionssicherungLeeren()
{
    auto& dm = dm1();
    const qint64 n = dm.fctSQLZahl(QStringLiteral("select count(id) as n from wege_versionen"));
    // With no rows the user is only told so and asked nothing.
    if (n == 0) {
        wk::dialoge().info(QStringLiteral("Keine Einträge vorhanden."));
        return;
    }
    const QString text = n == 1 ? QStringLiteral("Ein Protokolleintrag") : QStringLiteral("%1 Protokolleinträge").arg(n);
    if (!wk::dialoge().frageJaNein(QStringLiteral("Versionssicherung der Tabelle WEGE löschen?\r") + text)) return;
    try {
        // A failing delete shows the database's message and commits nothing.
        dm.ausfuehren(QStringLiteral("delete from wege_versionen"));
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
        return;
    }
    // This commit is outside the try, so an error here goes to the caller.
    dm.commitRetaining();
    wk::dialoge().info(QStringLiteral("Die Einträge wurden gelöscht."));
}

} // namespace wk::db::sicherung

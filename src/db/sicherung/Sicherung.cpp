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

namespace wk::db::sicherung {

namespace e = wk::einstellung;

namespace {

const QString TextNeustart = QStringLiteral("Starte das Programm bitte neu!");
const QString TextKeinLogbuch = QStringLiteral("Die Datensicherung enthält kein Wandkladde-Logbuch.");

QString jetztText() { return QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")); }

void zeile(const QString& t) { wk::meldungsbereich().zeile(t); }

QString ordnerVon(const QString& datei) { return QFileInfo(datei).absolutePath(); }

// Removes a file of ours, read-only or not; true when it is gone.
bool entfernen(const QString& datei)
{
    if (!QFileInfo::exists(datei) && !QFileInfo(datei).isSymLink()) return true;
    QFile::setPermissions(datei, QFile::permissions(datei) | QFile::WriteOwner | QFile::ReadOwner);
    return QFile::remove(datei);
}

// German words for a system error number of a file operation.
QString systemFehlerText(int fehler)
{
    switch (fehler) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return QStringLiteral("Auf dem Datenträger ist nicht genug Platz.");
    case EACCES:
    case EPERM:
    case EROFS: return QStringLiteral("Es fehlt das Recht, in diesen Ordner zu schreiben.");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("Der Ordner oder die Datei wurde nicht gefunden.");
    default: break;
    }
    return {};
}

// A copy that says why it failed; a half copy is removed.
bool dateiKopieren(const QString& von, const QString& nach, QString* warum)
{
    QFile ein(von), aus(nach);
    errno = 0;
    if (!ein.open(QIODevice::ReadOnly)) {
        *warum = systemFehlerText(errno) + QLatin1Char(' ') + ein.errorString();
        return false;
    }
    errno = 0;
    if (!aus.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *warum = systemFehlerText(errno) + QLatin1Char(' ') + aus.errorString();
        return false;
    }
    std::vector<char> puffer(1 << 20);
    for (;;) {
        const qint64 n = ein.read(puffer.data(), qint64(puffer.size()));
        if (n < 0) {
            *warum = ein.errorString();
            aus.close();
            QFile::remove(nach);
            return false;
        }
        if (n == 0) break;
        errno = 0;
        if (aus.write(puffer.data(), n) != n || !aus.flush()) {
            *warum = systemFehlerText(errno ? errno : ENOSPC) + QLatin1Char(' ') + aus.errorString();
            aus.close();
            QFile::remove(nach);
            return false;
        }
    }
    aus.close();
    return true;
}

// Whether an engine elsewhere has the database file open: it holds a lock on
// the file for as long. Asked without opening the database, which would
// change its header.
bool vonAnderemGehalten(const QString& datei)
{
    const int fd = ::open(QFile::encodeName(datei).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool gehalten = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return gehalten;
}

// Puts `von` in the place of `nach` in one step: whoever looks sees the old
// file or the new one, never none and never half of one.
bool ersetzen(const QString& von, const QString& nach)
{
    return std::rename(QFile::encodeName(von).constData(), QFile::encodeName(nach).constData()) == 0;
}

// German words for what went wrong with a file the services wrote or read.
QString dateiFehlerText(const DbFehler& f) { return systemFehlerText(f.systemFehler()); }

QString sicherungsFehlerText(const QString& datei, const DbFehler& f)
{
    const QString warum = dateiFehlerText(f);
    QString t = QStringLiteral("Die Datensicherung nach\r%1\rist fehlgeschlagen.").arg(datei);
    if (!warum.isEmpty()) t += QLatin1Char('\r') + warum;
    return t + QStringLiteral("\r\r(") + f.text() + QLatin1Char(')');
}

QString wiederherstellungsFehlerText(const QString& datei, const DbFehler& f)
{
    QString warum = dateiFehlerText(f);
    if (warum.isEmpty() && f.systemFehler() == 0)
        warum = QStringLiteral("Die Datei %1 ist keine gültige Datensicherung oder sie ist unvollständig.").arg(datei);
    return warum + QStringLiteral("\r\r(") + f.text() + QLatin1Char(')');
}

// Size on the drive: whole clusters, in KB with two decimals or, above 1024 KB, in MB.
QString groessenText(const QString& datei)
{
    const qint64 groesse = QFileInfo(datei).size();
    const QStorageInfo platte(ordnerVon(datei));
    const qint64 block = std::max<qint64>(platte.blockSize(), 1);
    const double belegt = double((groesse + block - 1) / block * block);
    const QLocale de(QLocale::German, QLocale::Germany);
    const double kb = belegt / 1024.0;
    if (kb > 1024.0) return de.toString(kb / 1024.0, 'f', 2) + QStringLiteral(" MB");
    return de.toString(kb, 'f', 2) + QStringLiteral(" KB");
}

bool gleichesLaufwerk(const QString& a, const QString& b)
{
    const QStorageInfo x(ordnerVon(a)), y(ordnerVon(b));
    return x.isValid() && y.isValid() && x.device() == y.device() && x.rootPath() == y.rootPath();
}

// Each output line of a service: into the message pane when wanted, one step of the bar.
FbDienst::Zeile zeilenZiel(bool inDenBereich)
{
    return [inDenBereich](const QString& t) {
        if (inDenBereich) zeile(t);
        auto& f = wk::fortschritt();
        if (f.position() + 1 > f.maximum()) f.setzeMaximum(f.position() + 100);
        f.setzePosition(f.position() + 1);
        wk::ereignisseVerarbeiten();
    };
}

// A backup streamed from a server into a local file.
void stromSichern(FbDienst& d, const QString& datenbank, const QString& datei)
{
    QFile aus(datei);
    if (!aus.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        DbFehler f(aus.errorString());
        f.setzeDetails({}, aus.error() == QFileDevice::PermissionsError ? EACCES : EIO);
        throw f;
    }
    qint64 gesamt = 0, gemeldet = 0;
    auto zeilen = zeilenZiel(false);
    d.sichern(datenbank, {}, {}, [&](const char* daten, int n) {
        if (aus.write(daten, n) != n) {
            DbFehler f(QStringLiteral("Schreiben in %1 fehlgeschlagen: %2").arg(datei, aus.errorString()));
            f.setzeDetails({}, aus.error() == QFileDevice::ResourceError ? ENOSPC : EIO);
            throw f;
        }
        gesamt += n;
        if (gesamt - gemeldet >= (1 << 20)) {
            gemeldet = gesamt;
            zeilen({});
        }
    });
    if (!aus.flush()) {
        DbFehler f(aus.errorString());
        f.setzeDetails({}, ENOSPC);
        throw f;
    }
    aus.close();
    zeile(QStringLiteral("%1 Bytes vom Datenbankserver übertragen").arg(gesamt));
}

// A restore fed from a local file (a server reads it through the connection).
void stromWiederherstellen(FbDienst& d, const QString& quelle, const QString& datenbank, bool ersetzenErlaubt,
                           const FbDienst::Zeile& zeilen)
{
    QFile ein(quelle);
    if (!ein.open(QIODevice::ReadOnly)) {
        DbFehler f(ein.errorString());
        f.setzeDetails({}, ENOENT);
        throw f;
    }
    d.wiederherstellen({}, datenbank, ersetzenErlaubt, zeilen, [&](char* ziel, qint64 max) { return ein.read(ziel, max); });
}

// Opens a restored database and checks it is a logbook.
void logbuchPruefen(const QString& pfad)
{
    FbVerbindung v;
    v.oeffnen(pfad, TDM1::benutzerName(), TDM1::passwort());
    FbAbfrage q(v);
    q.setSql(QStringLiteral("select count(*) from rdb$relations where trim(rdb$relation_name) = 'DB_INTERNA'"));
    q.oeffnen();
    const bool logbuch = q.wert(0).toInt() == 1;
    q.schliessen();
    if (logbuch) {
        q.setSql(QStringLiteral("select db_version_comp from db_interna"));
        q.oeffnen();
        if (!q.eof()) return;
    }
    throw DbFehler(TextKeinLogbuch);
}

// Drops a scratch database on a server; errors do not matter.
void datenbankLoeschen(const QString& pfad)
{
    try {
        FbVerbindung v;
        v.oeffnen(pfad, TDM1::benutzerName(), TDM1::passwort());
        v.datenbankLoeschen();
    } catch (const DbFehler&) {
    }
}

void stapelMelden()
{
    Aenderung a;
    a.vorgang = Vorgang::Stapel;
    for (Satzart s : {Satzart::Land, Satzart::Region, Satzart::Gebiet, Satzart::Gruppe, Satzart::Gipfel, Satzart::Weg,
                      Satzart::Begehung, Satzart::Seilschaft, Satzart::Person, Satzart::Nutzer, Satzart::Kommentar,
                      Satzart::Markierung, Satzart::Tagtyp, Satzart::Lesezeichen, Satzart::Tagesnotiz,
                      Satzart::Eigenschaft, Satzart::Stil, Satzart::Ort, Satzart::Statistik, Satzart::Katalog})
        a.arten.insert(s);
    Aenderungen::instanz().melden(a);
}

// The name a server gives its own file, for a scratch database beside it.
QString serverDateiname(TDM1& dm, const QString& pfad)
{
    QString datei;
    try {
        datei = dm.fctSQLWert(QStringLiteral("select mon$database_name as n from mon$database"), QStringLiteral("N"))
                    .toString()
                    .trimmed();
    } catch (const DbFehler&) {
    }
    return datei.isEmpty() ? serverPfadZerlegen(pfad).datei : datei;
}

QString nebenDatei(const QString& datei, const QString& anhang)
{
    const int schnitt = std::max(datei.lastIndexOf(QLatin1Char('/')), datei.lastIndexOf(QLatin1Char('\\')));
    QString name = datei.mid(schnitt + 1);
    const int punkt = name.lastIndexOf(QLatin1Char('.'));
    if (punkt > 0) name.truncate(punkt);
    return datei.left(schnitt + 1) + name + anhang;
}

} // namespace

// ---------------------------------------------------------------- names

QString fctSicherungsName(const QDateTime& zeit)
{
    return QStringLiteral("WK Sicherung ") + zeit.toString(QStringLiteral("yyyyMMdd_hhmm")) + QStringLiteral(".fbk");
}

QString fctAutoSicherungsName(const QDateTime& zeit)
{
    return QStringLiteral("WKAutoSave ") + zeit.toString(QStringLiteral("yyyyMMdd_hhmm")) + QStringLiteral(".fbk");
}

bool istAutoSicherung(const QString& dateiname)
{
    static const QRegularExpression muster(QStringLiteral("^WKAutoSave \\d{8}_\\d{4}\\.fbk(\\.zip)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return muster.match(QFileInfo(dateiname).fileName()).hasMatch();
}

QString fctSicherungsDatei(const QString& gewaehlt)
{
    QString d = gewaehlt.trimmed();
    if (d.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)) d.chop(4);
    if (!d.endsWith(QLatin1String(".fbk"), Qt::CaseInsensitive)) d += QStringLiteral(".fbk");
    return d;
}

QString fctDateifilter(bool komprimiertZuerst)
{
    const QString zip = QStringLiteral("DB Sicherung (komprimiert) (*.fbk.zip *.gbk.zip)");
    const QString fbk = QStringLiteral("DB Sicherungen (*.fbk *.gbk)");
    const QString rest = QStringLiteral(";;ZIP Archive (*.zip);;Alle (*)");
    return (komprimiertZuerst ? zip + QStringLiteral(";;") + fbk : fbk + QStringLiteral(";;") + zip) + rest;
}

bool fctKomprimiertNachWahl(const QString& datei, const QString& filter, bool vorgabe)
{
    if (datei.trimmed().endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)) return true;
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
    if (!dm.verbunden()) {
        erg.fehler = QStringLiteral("Es besteht keine Datenbankverbindung, die gesichert werden könnte.");
        return erg;
    }
    try {
        dm.commitRetaining();
    } catch (const DbFehler&) {
    }
    const QString db = dm.verbindung().pfad();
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
    entfernen(teil);
    {
        // Whether the folder takes a file is asked here: the service would only say "cannot open".
        QFile probe(teil);
        errno = 0;
        if (!probe.open(QIODevice::WriteOnly)) {
            DbFehler f(probe.errorString());
            f.setzeDetails({}, errno ? errno : EACCES);
            erg.fehler = sicherungsFehlerText(datei, f);
            zeile(erg.fehler);
            return erg;
        }
    }
    const bool server = istServerPfad(db);
    try {
        FbDienst d(dienstName(db), TDM1::benutzerName(), TDM1::passwort());
        if (server)
            stromSichern(d, serverPfadZerlegen(db).datei, teil);
        else
            d.sichern(db, teil, zeilenZiel(true));
    } catch (const DbFehler& f) {
        entfernen(teil);
        erg.fehler = sicherungsFehlerText(datei, f);
        zeile(erg.fehler);
        return erg;
    }
    if (!QFileInfo(teil).isFile() || !ersetzen(teil, datei)) {
        entfernen(teil);
        erg.fehler = QStringLiteral("Die Datensicherung konnte nicht unter\r%1\rabgelegt werden.").arg(datei);
        zeile(erg.fehler);
        return erg;
    }
    erg.datei = datei;

    if (komprimieren) {
        zeile(QStringLiteral("Komprimieren ... "));
        wk::fortschritt().setzeText(QStringLiteral("Sicherung wird komprimiert ..."));
        QString fehler;
        const QString archiv = datei + QStringLiteral(".zip");
        if (fctZippen(datei, archiv, &fehler, [](double) { wk::ereignisseVerarbeiten(); })
            && QFileInfo(archiv).isFile()) {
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
    if (!server && gleichesLaufwerk(erg.datei, db)) {
        zeile(QString());
        zeile(QStringLiteral("Hinweis:"));
        zeile(QStringLiteral("Datenbank  u n d  Sicherung auf dem gleichen Laufwerk!"));
        zeile(QStringLiteral("Du solltest die angelegte Sicherung (zusätzlich) auf einem anderen Datenträger als auf dem,"));
        zeile(QStringLiteral("auf dem bereits deine regulären Daten sind,"));
        zeile(QStringLiteral("speichern (kopieren)!"));
    }
    e::SicherungZeilen.setzen(wk::meldungsbereich().zeilen().size());
    e::SicherungLetzte.setzen(jetztText());
    e::SicherungLetzteDatei.setzen(erg.datei);
    erg.ok = true;
    return erg;
}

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
    wk::FortschrittSchliesser zu;
    wk::fortschritt().zeigenBalken(QStringLiteral("Daten werden gesichert"));
    const qint64 zeilen = e::SicherungZeilen.lesen();
    wk::fortschritt().setzeMaximum(zeilen > 0 && zeilen < 1000000 ? int(zeilen) : 3000);
    wk::meldungsbereich().formulareVerbergen();
    wk::meldungsbereich().leeren();
    if (logZeigen) wk::meldungsbereich().zeigen();

    QString datei = vorgabe;
    bool zip = komprimieren;
    if (fragen) {
        QString vorschlag = e::DatenSicherungPfad.lesen() + QLatin1Char('/') + fctSicherungsName(QDateTime::currentDateTime());
        if (komprimieren) vorschlag += QStringLiteral(".zip");
        QString filter;
        datei = wk::dialoge().dateiSpeichern(QStringLiteral("Datensicherung"), vorschlag, fctDateifilter(komprimieren), &filter);
        if (datei.isEmpty()) {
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
    const Ergebnis e = sichernMitAnzeige(logZeigen, komprimieren, datei, datei.isEmpty());
    if (!e.ok && e.fehler != QLatin1String("abgebrochen")) wk::dialoge().fehler(e.fehler);
    return e.ok;
}

// ---------------------------------------------------------------- automatic backup

QString fctAutoSicherungsOrdner()
{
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
    QDir().mkpath(ordner);
    return ordner;
}

Ergebnis pcdAutoSicherung()
{
    const QString ordner = fctAutoSicherungsOrdner();
    const bool zip = e::ZipAutoBackUp.lesen();
    Ergebnis erg = sichernMitAnzeige(false, zip, ordner + fctAutoSicherungsName(QDateTime::currentDateTime()), false);
    if (!erg.ok) e::AutoSicherungFehler.setzen(jetztText() + QStringLiteral("\r") + erg.fehler);
    return erg;
}

qint64 fctAutoSicherungsGrenze()
{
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
    while (summe > grenzeBytes && eigene.size() > 1) {
        const QFileInfo f = eigene.takeFirst();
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
    e::AutoSicherungFehler.setzen(QString());
    wk::dialoge().warnung(QStringLiteral("Die automatische Datensicherung beim letzten Beenden ist fehlgeschlagen:\r")
                          + fehler);
}

// ---------------------------------------------------------------- restore

namespace {

struct Ablauf {
    const Wiederherstellung& w;
    TDM1& dm;
    QString db;
    bool warVerbunden;
    bool getrennt = false;

    void meldung(const QString& t) const
    {
        if (w.interaktiv) zeile(t);
    }
    void trennen()
    {
        if (!warVerbunden || getrennt) return;
        if (w.vorDemTrennen) w.vorDemTrennen();
        try {
            dm.commitRetaining();
        } catch (const DbFehler&) {
        }
        dm.pcdDBVerbindungAbbauen();
        getrennt = true;
        meldung(QStringLiteral("Datenbankverbindung getrennt..."));
    }
    bool verbinden()
    {
        if (!getrennt) return true;
        QString text;
        const bool ok = dm.fctVerbinden(db, &text);
        if (!ok) {
            wk::dialoge().fehler(text);
            return false;
        }
        getrennt = false;
        if (w.nachDemVerbinden) w.nachDemVerbinden();
        return true;
    }
    void schwererFehler(const QString& warum) const
    {
        wk::dialoge().fehler(QStringLiteral("Während der Wiederherstellung ist ein schwerwiegender Fehler aufgetreten.\r")
                             + warum);
        meldung(QStringLiteral("Schwerer Fehler!"));
        meldung(warum);
        meldung(QString());
    }
};

// A local file: the safety copy beside it, the backup into a new file, a check,
// one rename.
Ausgang lokalWiederherstellen(Ablauf& a, const QString& quelle, const QString& datei)
{
    const QString db = a.db;
    const QString sicherheitskopie = ordnerVon(db) + QStringLiteral("/Sicherheitskopie.fdb");
    const QString neu = nebenDatei(db, QStringLiteral(".wiederherstellung.fdb"));
    a.trennen();

    if (QFileInfo(db).isFile()) {
        // Another program that holds the file would go on writing into the
        // replaced one and lose its work: then nothing is replaced.
        if (vonAnderemGehalten(db)) {
            wk::dialoge().fehler(QStringLiteral("Die Datenbank\r%1\rwird von einem anderen Programm benutzt und "
                                                "kann jetzt nicht ersetzt werden. Die Wiederherstellung wurde nicht "
                                                "begonnen.").arg(db));
            a.verbinden();
            return Ausgang::Fehlgeschlagen;
        }
        QString warum;
        if (!entfernen(sicherheitskopie)) warum = QStringLiteral("%1 lässt sich nicht ersetzen.").arg(sicherheitskopie);
        if (!warum.isEmpty() || !dateiKopieren(db, sicherheitskopie, &warum)) {
            if (QFileInfo(sicherheitskopie).isFile()) entfernen(sicherheitskopie);
            wk::dialoge().fehler(QStringLiteral("Von der Datenbank konnte keine Sicherungskopie angelegt werden!\r") + warum);
            a.meldung(QStringLiteral("Die Wiederherstellung wurde nicht begonnen; die Datenbank ist unverändert."));
            a.verbinden();
            return Ausgang::Fehlgeschlagen;
        }
    }
    a.meldung(QStringLiteral("Datenbankwiederherstellung startet ..."));
    a.meldung(QStringLiteral("Datenbank: ") + db);
    a.meldung(QStringLiteral("Sicherungsdatei: ") + datei);
    entfernen(neu);
    QString fehler;
    try {
        std::unique_ptr<FbDienst> d;
        try {
            d = std::make_unique<FbDienst>(QStringLiteral("service_mgr"), TDM1::benutzerName(), TDM1::passwort());
        } catch (const DbFehler&) {
            a.meldung(QStringLiteral("RestoreService konnte nicht aktiviert werden."));
            throw;
        }
        d->wiederherstellen(quelle, neu, false, zeilenZiel(a.w.interaktiv));
        d.reset();
        logbuchPruefen(neu);
        if (QFileInfo(db).isFile()) QFile::setPermissions(neu, QFile::permissions(db));
        if (!ersetzen(neu, db))
            throw DbFehler(QStringLiteral("Die wiederhergestellte Datenbank kann nicht an die Stelle von %1 treten.").arg(db));
    } catch (const DbFehler& f) {
        fehler = f.text() == TextKeinLogbuch ? f.text() : wiederherstellungsFehlerText(datei, f);
    }
    entfernen(neu);
    if (!fehler.isEmpty()) {
        a.schwererFehler(fehler + QStringLiteral("\r\rDie bisherige Datenbank ist unverändert."));
        if (!QFileInfo(db).isFile() && QFileInfo(sicherheitskopie).isFile()) {
            a.meldung(QStringLiteral("Sicherungskopie zurückschreiben..."));
            a.meldung(sicherheitskopie);
            QString warum;
            if (!dateiKopieren(sicherheitskopie, db, &warum))
                wk::dialoge().fehler(QStringLiteral("Die Sicherungskopie konnte nicht reaktiviert werden!"));
        }
        a.verbinden();
        return Ausgang::Fehlgeschlagen;
    }
    return Ausgang::Wiederhergestellt;
}

// A server database: its files cannot be renamed from here. A safety backup
// comes here first, then the backup is restored into a scratch database on
// the server and checked; only then does it replace the logbook. A failed
// replace puts the safety backup back.
Ausgang serverWiederherstellen(Ablauf& a, const QString& quelle, const QString& datei)
{
    const ServerPfad sp = serverPfadZerlegen(a.db);
    const QString dienst = dienstName(a.db);
    const QString serverDatei = serverDateiname(a.dm, a.db);
    const QString probe = nebenDatei(serverDatei, QStringLiteral(".wiederherstellung.fdb"));
    const QString sicherheitskopie = e::DatenSicherungPfad.lesen() + QStringLiteral("/Sicherheitskopie ")
                                     + QFileInfo(nebenDatei(serverDatei, QStringLiteral(".fbk"))).fileName();

    a.meldung(QStringLiteral("Sicherheitskopie vom Datenbankserver: ") + sicherheitskopie);
    const Ergebnis sicherung = fctSichern(sicherheitskopie, false);
    if (!sicherung.ok) {
        wk::dialoge().fehler(QStringLiteral("Von der Datenbank konnte keine Sicherungskopie angelegt werden!\r") + sicherung.fehler);
        return Ausgang::Fehlgeschlagen;
    }

    a.meldung(QStringLiteral("Datenbankwiederherstellung startet ..."));
    a.meldung(QStringLiteral("Datenbank: ") + a.db);
    a.meldung(QStringLiteral("Sicherungsdatei: ") + datei);
    // The test restore: the logbook is not touched yet.
    try {
        FbDienst d(dienst, TDM1::benutzerName(), TDM1::passwort());
        stromWiederherstellen(d, quelle, probe, false, zeilenZiel(a.w.interaktiv));
    } catch (const DbFehler& f) {
        datenbankLoeschen(sp.server + QLatin1Char(':') + probe);
        a.schwererFehler(wiederherstellungsFehlerText(datei, f) + QStringLiteral("\r\rDie bisherige Datenbank ist unverändert."));
        return Ausgang::Fehlgeschlagen;
    }
    try {
        logbuchPruefen(sp.server + QLatin1Char(':') + probe);
    } catch (const DbFehler& f) {
        datenbankLoeschen(sp.server + QLatin1Char(':') + probe);
        a.schwererFehler(f.text() + QStringLiteral("\r\rDie bisherige Datenbank ist unverändert."));
        return Ausgang::Fehlgeschlagen;
    }
    datenbankLoeschen(sp.server + QLatin1Char(':') + probe);
    a.trennen();
    try {
        FbDienst d(dienst, TDM1::benutzerName(), TDM1::passwort());
        stromWiederherstellen(d, quelle, sp.datei, true, zeilenZiel(a.w.interaktiv));
        return Ausgang::Wiederhergestellt;
    } catch (const DbFehler& f) {
        QString warum = f.text();
        // Still there and whole (another computer kept it open, say): leave it.
        bool heil = false;
        try {
            logbuchPruefen(a.db);
            heil = true;
        } catch (const DbFehler&) {
        }
        if (heil) {
            a.schwererFehler(QStringLiteral("Die Datenbank auf dem Server konnte nicht ersetzt werden; sie ist unverändert.\r"
                                            "Wird sie noch von anderen Rechnern benutzt?\r\r(")
                             + warum + QLatin1Char(')'));
        } else {
            a.schwererFehler(warum);
            a.meldung(QStringLiteral("Sicherungskopie zurückschreiben..."));
            a.meldung(sicherheitskopie);
            try {
                FbDienst d(dienst, TDM1::benutzerName(), TDM1::passwort());
                stromWiederherstellen(d, sicherheitskopie, sp.datei, true, zeilenZiel(a.w.interaktiv));
            } catch (const DbFehler&) {
                wk::dialoge().fehler(QStringLiteral("Die Sicherungskopie konnte nicht reaktiviert werden!\r") + sicherheitskopie);
            }
        }
        a.verbinden();
        return Ausgang::Fehlgeschlagen;
    }
}

} // namespace

Ausgang pcdDatenbankWiederherstellen(const Wiederherstellung& w)
{
    auto& dm = dm1();
    Ablauf a{w, dm, w.datenbank.isEmpty() ? dm.verbindung().pfad() : w.datenbank, dm.verbunden()};
    if (a.db.isEmpty()) {
        wk::dialoge().info(QStringLiteral("Datenbankpfad nicht korrekt"));
        return Ausgang::Abgebrochen;
    }
    const bool server = istServerPfad(a.db);
    if (!w.ersterStart && !server && !QFileInfo(a.db).isFile()) {
        wk::dialoge().info(QStringLiteral("Datenbankpfad nicht korrekt"));
        return Ausgang::Abgebrochen;
    }
    if (server && !a.warVerbunden) {
        wk::dialoge().fehler(QStringLiteral("Eine Datenbank auf einem Server wird nur bei bestehender Verbindung wiederhergestellt."));
        return Ausgang::Abgebrochen;
    }
    if (w.interaktiv) {
        if (!wk::dialoge().frageJaNein(QStringLiteral(
                "Bei der Einspielung eines BackUps gehen deine derzeitigen Daten verloren!\r(Nach der Wiederherstellung "
                "wird das Programm neu gestartet. \rDabei wird online auf Updates für die wiederhergestellte Version "
                "geprüft.)\r\rBackUp jetz einspielen?")))
            return Ausgang::Abgebrochen;
        wk::meldungsbereich().formulareVerbergen();
        wk::meldungsbereich().leeren();
        wk::meldungsbereich().zeigen();
    }
    // The file is chosen while still connected: cancelling changes nothing.
    QString datei = w.datei;
    if (datei.isEmpty()) {
        datei = wk::dialoge().dateiOeffnen(QStringLiteral("WK Datensicherung Wiederherstellen"),
                                           e::DatenSicherungPfad.lesen(), fctDateifilter(true));
        if (datei.isEmpty()) {
            wk::dialoge().info(QStringLiteral("Wiederherstellung wurde vom Nutzer abgebrochen!"));
            return Ausgang::Abgebrochen;
        }
    }
    if (!QFileInfo(datei).isFile()) {
        wk::dialoge().fehler(QStringLiteral("Die Datensicherung\r%1\rwurde nicht gefunden.").arg(datei));
        return Ausgang::Abgebrochen;
    }
    a.meldung(QStringLiteral("Wandkladde Datenbankwiederherstellung ") + jetztText());
    a.meldung(QString());
    a.meldung(QStringLiteral("Datei: ") + datei);

    wk::FortschrittSchliesser zu;
    wk::fortschritt().zeigenBalken(QStringLiteral("Datensicherung wird eingespielt"));
    wk::fortschritt().setzeMaximum(3000);

    if (a.warVerbunden) {
        try {
            dm.commitRetaining();
        } catch (const DbFehler&) {
        }
    }
    if (w.rettung && a.warVerbunden) {
        const QString rettung = (server ? e::DatenSicherungPfad.lesen() : ordnerVon(a.db))
                                + QStringLiteral("/last_rescue.dbbackup.fbk");
        const Ergebnis r = fctSichern(rettung, false);
        if (!r.ok) {
            wk::dialoge().fehler(QStringLiteral("Vor der Wiederherstellung konnte keine Sicherung der derzeitigen Daten "
                                                "angelegt werden:\r")
                                 + r.fehler + QStringLiteral("\r\rDie Wiederherstellung wird nicht begonnen."));
            return Ausgang::Fehlgeschlagen;
        }
    }

    // An archive is unpacked into the temporary folder, never beside itself.
    QString tmp = w.tmpOrdner.isEmpty() ? QDir::tempPath() : w.tmpOrdner;
    QDir().mkpath(tmp);
    QTemporaryDir entpackt(tmp + QStringLiteral("/wk_wiederherstellung_XXXXXX"));
    QString quelle = datei;
    if (datei.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)) {
        a.meldung(QStringLiteral("Datensicherung entpacken ..."));
        QString fehler;
        if (!entpackt.isValid())
            fehler = QStringLiteral("Im Ordner %1 kann nichts entpackt werden.").arg(tmp);
        else
            quelle = fctEntpacken(datei, entpackt.path(), &fehler);
        if (!fehler.isEmpty() || quelle.isEmpty()) {
            wk::dialoge().fehler(fehler + QStringLiteral("\r\rDie Datenbank ist unverändert."));
            return Ausgang::Fehlgeschlagen;
        }
    }

    const Ausgang aus = server ? serverWiederherstellen(a, quelle, datei) : lokalWiederherstellen(a, quelle, datei);
    if (aus != Ausgang::Wiederhergestellt) return aus;

    a.verbinden();
    stapelMelden();
    a.meldung(QStringLiteral(" "));
    a.meldung(QStringLiteral("Datenbankwiederherstellung abgeschlossen "));
    a.meldung(TextNeustart + QLatin1Char(' '));
    e::LetzteWiederherstellung.setzen(jetztText());
    e::Anzeigemodus.setzen(QStringLiteral("Formular"));
    e::OnlineLetzte.setzen(QStringLiteral("01.01.2000"));
    e::OnlineLetzteUpdatePruefung.setzen(QStringLiteral("01.01.2000"));
    return aus;
}

// ---------------------------------------------------------------- route versions

void pcdVersionssicherungLeeren()
{
    auto& dm = dm1();
    const qint64 n = dm.fctSQLZahl(QStringLiteral("select count(id) as n from wege_versionen"));
    if (n == 0) {
        wk::dialoge().info(QStringLiteral("Keine Einträge vorhanden."));
        return;
    }
    const QString text = n == 1 ? QStringLiteral("Ein Protokolleintrag") : QStringLiteral("%1 Protokolleinträge").arg(n);
    if (!wk::dialoge().frageJaNein(QStringLiteral("Versionssicherung der Tabelle WEGE löschen?\r") + text)) return;
    try {
        dm.ausfuehren(QStringLiteral("delete from wege_versionen"));
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
        return;
    }
    dm.commitRetaining();
    wk::dialoge().info(QStringLiteral("Die Einträge wurden gelöscht."));
}

bool pcdWiederherstellungsResteEntfernen(const QString& db)
{
    if (db.isEmpty() || istServerPfad(db)) return false;
    const QString rest = nebenDatei(db, QStringLiteral(".wiederherstellung.fdb"));
    if (!QFileInfo(rest).isFile() || vonAnderemGehalten(rest)) return false;
    return QFile::remove(rest);
}

} // namespace wk::db::sicherung

/*
 * Holds the program's one database connection and the helpers around it. dm1() returns the TDM1
 * set by setzeDM1, or a default instance made once. That object owns the connection, five reusable
 * queries and one dataset per edited table. fctVerbinden opens the file, checks it and starts an
 * idle timer that commits after inactivity; pcdDBVerbindungAbbauen closes everything. While
 * Arbeitsschritt steps are open, commitRetaining only leaves a request for the outermost step, and
 * rollbackRetaining goes back to the outermost savepoint and marks the steps as discarded. The
 * value helpers share qsql2_, fctSQLAusfuehren uses qexec_, and pcdSQLOeffnen uses qsql_;
 * fctSQLZeilen and ausfuehren build their own query each time.
 */
#include "db/DM1.h"
#include "db/Indexstatistik.h"
#include "db/Rueckgaengig.h"

#include "config/Dialoge.h"
#include "config/Einstellungen.h"
#include "config/Konfiguration.h"
#include "db/Verbindungsfehler.h"

#include <ibase.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>
#include <QRegularExpression>
#include <QUuid>
#include <cstdlib>

namespace wk::db {

namespace {
// The current instance; null until dm1() or setzeDM1 sets it, and cleared by the destructor of the
// instance it points to.
TDM1* g_dm1 = nullptr;

// Accepts only letters, digits, "_" and "$", and rejects the empty string; it guards names that
// are pasted into SQL text.
bool istBezeichner(const QString& s)
{
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'))) return false;
    return true;
}

// The value helpers clear their query in every way out, errors included.
struct Leeren {
    FbAbfrage& q;
    // Errors from clearing are swallowed, so they neither escape a destructor nor replace the
    // error that is already leaving the helper.
    ~Leeren()
    {
        try {
            q.leeren();
        } catch (...) {
        }
    }
};

// The debug switch is on only when the trimmed setting is exactly "ON".
bool fehlersuche() { return wk::einstellung::Fehlersuche.roh().trimmed() == QLatin1String("ON"); }
} // namespace

// Doubles each single quote and wraps the result in quotes. Example: O'Brien becomes 'O''Brien'.
QString sqlText(const QString& s)
{
    QString t = s;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// Day and month with two digits and the year with four, separated by dots; sqlDatum adds the
// quotes for SQL.
QString datumText(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }
QString sqlDatum(const QDate& d) { return QLatin1Char('\'') + datumText(d) + QLatin1Char('\''); }

// When no instance is set, a default is created on first use and installed.
TDM1& dm1()
{
    if (!g_dm1) {
        static TDM1* standard = new TDM1();
        g_dm1 = standard;
    }
    return *g_dm1;
}

void setzeDM1(TDM1* dm) { g_dm1 = dm; }

TDM1* dm1WennDa() { return g_dm1; }

// The queries all share db_, so they must be made after it; the idle timer polls every 5 s but is
// started only after a connection succeeds.
TDM1::TDM1(QObject* parent) : QObject(parent), db_(std::make_unique<FbVerbindung>())
{
    qsql_ = std::make_unique<FbAbfrage>(*db_);
    qsql2_ = std::make_unique<FbAbfrage>(*db_);
    qexec_ = std::make_unique<FbAbfrage>(*db_);
    q1_ = std::make_unique<FbAbfrage>(*db_);
    q2_ = std::make_unique<FbAbfrage>(*db_);
    datensaetzeAnlegen();
    leerlauf_.setInterval(5000);
    connect(&leerlauf_, &QTimer::timeout, this, &TDM1::leerlaufPruefen);
}

TDM1::~TDM1()
{
    // Unregisters itself only if it is the current instance; errors while closing are dropped.
    if (g_dm1 == this) g_dm1 = nullptr;
    try {
        pcdDBVerbindungAbbauen();
    } catch (...) {
    }
}

QString TDM1::benutzerName()
{
    const QString b = wk::einstellung::DatenbankBenutzer.roh().trimmed();
    // An empty setting falls back to StandardBenutzer; passwort() does the same with
    // StandardPasswort.
    return b.isEmpty() ? StandardBenutzer : b;
}

QString TDM1::passwort()
{
    const QString p = wk::einstellung::DatenbankPasswort.roh();
    return p.isEmpty() ? StandardPasswort : p;
}

bool TDM1::fctDBVerbindungAufbauen(const QString& pfad)
{
    // On failure the text built by fctVerbinden is shown as an error dialog.
    QString text;
    if (fctVerbinden(pfad, &text)) return true;
    dialoge().fehler(text);
    return false;
}

bool TDM1::fctVerbinden(const QString& pfad, QString* fehlertext)
{
    // When the process ends through exit() (the display went away, say), the
    // connection is still open and the engine's own exit handler would wait on
    // it forever, keeping the file locked. Ours runs first and detaches.
    static bool notausgang = [] {
        // The static initializer runs once, so the exit handler is registered only once per
        // process, however often a connection is made.
        std::atexit([] {
            if (g_dm1 && g_dm1->db_->istOffen()) {
                try {
                    g_dm1->db_->commit();
                    g_dm1->db_->schliessen();
                } catch (...) {
                }
            }
        });
        return true;
    }();
    (void)notausgang;
    try {
        db_->oeffnen(pfad, benutzerName(), passwort());
        // The file check runs inside the try block, so a truncated file is reported like a failed
        // open.
        dateiPruefen(pfad);
    } catch (const DbFehler& e) {
        qWarning("Verbindung fehlgeschlagen: %s", qPrintable(e.text()));
        if (fehlertext) *fehlertext = fctVerbindungsfehlerText(pfad, e);
        return false;
    }
    leerlauf_.start();
    // A new connection starts with an empty undo history.
    Rueckgaengig::instanz().leeren();
    // Success means a transaction is active after opening; otherwise the caller gets a generic
    // error text.
    if (!db_->transaktionAktiv() && fehlertext) *fehlertext = fctVerbindungsfehlerText(pfad, Verbindungsursache::Unbekannt);
    return db_->transaktionAktiv();
}

void TDM1::dateiPruefen(const QString& pfad)
{
    // A file cut short still opens; the pages it lacks would fail later, one
    // query at a time. The engine's own page list tells at once.
    if (istServerPfad(pfad)) return;
    // Server paths are skipped. The check passes only when the highest listed page is below the
    // page count: 999 with 1000 pages passes, 1000 with 1000 fails.
    FbAbfrage q(*db_);
    q.setSql(QStringLiteral("select (select max(rdb$page_number) from rdb$pages) as m, mon$pages as n from mon$database"));
    q.oeffnen();
    const qint64 hoechste = q.zahl(QStringLiteral("M")), seiten = q.zahl(QStringLiteral("N"));
    q.schliessen();
    if (hoechste < seiten) return;
    // The connection is closed before throwing, so the failed file is not left open.
    db_->rollback();
    db_->schliessen();
    throw DbFehler(QStringLiteral("Die Datei ist kürzer, als die Datenbank angibt (Seite %1 von %2 vorhandenen).")
                       .arg(hoechste)
                       .arg(seiten),
                   isc_bad_db_format);
}

void TDM1::pcdDBVerbindungAbbauen()
{
    leerlauf_.stop();
    if (!db_->istOffen()) return;
    // Queries and datasets are released first, so the final commit is not held up by open cursors.
    for (auto* q : {qsql_.get(), qsql2_.get(), qexec_.get(), q1_.get(), q2_.get()}) q->leeren();
    for (auto* d : {setRegion_.get(), setGebiet_.get(), setGruppe_.get(), setGipfel_.get(), setWege_.get(),
                    setUpdateWege_.get(), setMSL_.get(), setBegehung_.get(), setSeilschaft_.get(),
                    setPersonen_.get(), setNutzer_.get(), setOrte_.get(), setTagesnotiz_.get()})
        d->schliessen();
    // A running transaction is committed retaining first and then committed for good before the
    // file is closed.
    if (db_->transaktionAktiv()) db_->commitRetaining();
    db_->commit();
    db_->schliessen();
    // Steps of this logbook mean nothing to the next one.
    Rueckgaengig::instanz().leeren();
}

void TDM1::commitRetaining()
{
    // Inside a step this only sets a flag; the outermost Arbeitsschritt::abschliessen commits and
    // reports to Rueckgaengig.
    if (schritte_ > 0) {
        commitVerlangt_ = true;
        return;
    }
    if (db_->transaktionAktiv()) db_->commitRetaining();
    Rueckgaengig::instanz().festgeschrieben();
}

void TDM1::rollbackRetaining()
{
    // Only the first discard inside a step rolls back. verworfen_ then makes abschliessen and
    // zuruecknehmen skip their own savepoint work until the last step closes.
    if (schritte_ > 0) {
        // Back to where the outermost step began; the steps end with it.
        if (!verworfen_) db_->ausfuehren(QStringLiteral("ROLLBACK TO SAVEPOINT WK_SCHRITT_0"));
        verworfen_ = true;
        return;
    }
    if (db_->transaktionAktiv()) db_->rollbackRetaining();
    Rueckgaengig::instanz().verworfen();
}

void TDM1::leerlaufPruefen()
{
    // Runs on the timer. Nothing happens without an open transaction or while steps are open; a
    // commit happens once the idle time reaches leerlaufMs_, and errors are only logged.
    if (!db_->istOffen() || !db_->transaktionAktiv() || schritte_ > 0) return;
    if (db_->leerlaufMs() < leerlaufMs_) return;
    try {
        db_->commitRetaining();
        Rueckgaengig::instanz().festgeschrieben();
    } catch (const DbFehler& e) {
        qWarning("Leerlauf-Commit: %s", qPrintable(e.text()));
    }
}

void TDM1::offeneAbfragePruefen(FbAbfrage& q, const QString& name)
{
    // A query still open from an earlier caller is closed before reuse; in debug mode its SQL is
    // shown first.
    if (!q.istOffen()) return;
    if (fehlersuche())
        dialoge().info(QStringLiteral("Hinweis: Abfrage (%1) war noch geöffnet!.\r").arg(name) + q.sql());
    q.schliessen();
}

void TDM1::parameterSetzen(FbAbfrage& q, const Parameter& p)
{
    for (const auto& [name, wert] : p) q.param(name, wert);
}

// Returns an invalid QVariant when there is no row; Leeren clears qsql2_ on every way out.
QVariant TDM1::fctSQLWert(const QString& sql, const QString& feld, const Parameter& p)
{
    offeneAbfragePruefen(*qsql2_, QStringLiteral("QSQL2"));
    Leeren a{*qsql2_};
    qsql2_->setSql(sql);
    parameterSetzen(*qsql2_, p);
    qsql2_->oeffnen();
    if (qsql2_->eof()) {
        (void)qsql2_->feldIndex(feld);
        return {};
    }
    return qsql2_->wert(feld);
}

QVariant TDM1::fctSQLErsterWert(const QString& sql, const Parameter& p)
{
    offeneAbfragePruefen(*qsql2_, QStringLiteral("QSQL2"));
    Leeren a{*qsql2_};
    qsql2_->setSql(sql);
    parameterSetzen(*qsql2_, p);
    qsql2_->oeffnen();
    if (qsql2_->eof()) return {};
    return qsql2_->wert(0);
}

qint64 TDM1::fctSQLZahl(const QString& sql, const Parameter& p)
{
    QVariant w = fctSQLErsterWert(sql, p);
    // Doubles are rounded, so 2.5 gives 3; a null value gives 0.
    if (w.typeId() == QMetaType::Double) return qRound64(w.toDouble());
    return w.toLongLong();
}

// Returns the first row's fields as text, with dates as dd.MM.yyyy; the list is empty when there
// is no row.
QStringList TDM1::fctSQLZeile(const QString& sql, const Parameter& p)
{
    offeneAbfragePruefen(*qsql2_, QStringLiteral("QSQL2"));
    Leeren a{*qsql2_};
    qsql2_->setSql(sql);
    parameterSetzen(*qsql2_, p);
    qsql2_->oeffnen();
    QStringList l;
    if (qsql2_->eof()) return l;
    for (int i = 0; i < qsql2_->feldAnzahl(); ++i) {
        QVariant w = qsql2_->wert(i);
        l << (w.typeId() == QMetaType::QDate ? datumText(w.toDate()) : w.toString());
    }
    return l;
}

// The result stays open on qsql_ for the caller to read; the next call closes and reuses it.
FbAbfrage& TDM1::pcdSQLOeffnen(const QString& sql, const Parameter& p)
{
    offeneAbfragePruefen(*qsql_, QStringLiteral("QSQL"));
    qsql_->leeren();
    qsql_->setSql(sql);
    parameterSetzen(*qsql_, p);
    qsql_->oeffnen();
    return *qsql_;
}

// Uses its own query, so it can run while the shared queries are busy; each row is keyed by field
// name.
QVector<QVariantMap> TDM1::fctSQLZeilen(const QString& sql, const Parameter& p)
{
    FbAbfrage q(*db_);
    q.setSql(sql);
    parameterSetzen(q, p);
    q.oeffnen();
    QVector<QVariantMap> rows;
    while (!q.eof()) {
        QVariantMap m;
        for (int i = 0; i < q.feldAnzahl(); ++i) m.insert(q.feldName(i), q.wert(i));
        rows.append(m);
        q.weiter();
    }
    return rows;
}

void TDM1::ausfuehren(const QString& sql, const Parameter& p) { (void)ausfuehrenAnzahl(sql, p); }

qint64 TDM1::ausfuehrenAnzahl(const QString& sql, const Parameter& p)
{
    FbAbfrage q(*db_);
    q.setSql(sql);
    parameterSetzen(q, p);
    return q.ausfuehren();
}

// Only -1 means failure; a statement that touched 0 rows still counts as success.
bool TDM1::fctSQLAusfuehren(const QString& sql, const Parameter& p)
{
    return fctSQLAusfuehrenAnzahl(sql, p) >= 0;
}

// Errors are logged and shown together with the SQL rather than thrown, and qexec_ is cleared in
// every case.
qint64 TDM1::fctSQLAusfuehrenAnzahl(const QString& sql, const Parameter& p)
{
    offeneAbfragePruefen(*qexec_, QStringLiteral("QExec"));
    qint64 n = -1;
    try {
        qexec_->setSql(sql);
        parameterSetzen(*qexec_, p);
        n = qexec_->ausfuehren();
    } catch (const DbFehler& e) {
        qWarning("SQL-Fehler: %s", qPrintable(e.text()));
        n = -1;
    }
    try { qexec_->leeren(); } catch (...) {}
    if (n < 0) dialoge().info(TextFehlerSQL + sql);
    return n;
}

// Returns the next value of the generator GEN_<table>_ID; an invalid name or any database error
// gives 0.
int TDM1::fctNeueID(const QString& tabelle)
{
    if (!istBezeichner(tabelle)) return 0;
    try {
        FbAbfrage q(*db_);
        q.setSql(QStringLiteral("SELECT GEN_ID(GEN_%1_ID,1) from rdb$database").arg(tabelle));
        q.oeffnen();
        return int(q.zahl(QStringLiteral("GEN_ID")));
    } catch (const DbFehler&) {
        return 0;
    }
}

// 32 uppercase hex digits without braces or hyphens; a null UUID gives an empty string.
QString TDM1::fctNeueGUID()
{
    QUuid u = QUuid::createUuid();
    if (u.isNull()) return {};
    QString t = u.toString(QUuid::WithBraces).toUpper();
    t.remove(QLatin1Char('{')).remove(QLatin1Char('}')).remove(QLatin1Char('-'));
    return t;
}

// Resets GEN_POSNR through the procedure, then gives each child of the parent a new posnr from the
// generator in its current posnr order. The commits before and after only set a flag while a step
// is open.
void TDM1::pcdPosNrNeu(const QString& tabelle, const QString& elternSpalte, int elternId)
{
    commitRetaining();
    {
        FbAbfrage r(*db_);
        r.setSql(QStringLiteral("select * from reset_gen_posnr"));
        r.oeffnen();
    }
    FbAbfrage lesen(*db_);
    lesen.setSql(QStringLiteral("select id, posnr from %1 where %2=%3order by posnr").arg(tabelle, elternSpalte).arg(elternId));
    lesen.oeffnen();
    FbAbfrage schreiben(*db_);
    schreiben.setSql(QStringLiteral("update %1 set posnr=GEN_ID(GEN_POSNR,1) where  id=:id").arg(tabelle));
    while (!lesen.eof()) {
        schreiben.param(QStringLiteral("ID"), lesen.wert(QStringLiteral("ID")));
        schreiben.ausfuehren();
        lesen.weiter();
    }
    commitRetaining();
}

void TDM1::pcdPosNrNeuWege(int gipfelId) { pcdPosNrNeu(QStringLiteral("wege"), QStringLiteral("gipfel_id"), gipfelId); }
void TDM1::pcdPosNrNeuGebiete(int regionId) { pcdPosNrNeu(QStringLiteral("gebiete"), QStringLiteral("region_id"), regionId); }
void TDM1::pcdPosNrNeuGipfel(int gebietId) { pcdPosNrNeu(QStringLiteral("gipfel"), QStringLiteral("gebiet_id"), gebietId); }

// Each group that shares source, author, target and time stamp loses its highest id. A group of
// three copies keeps two after one call; the result is the number of rows deleted.
int TDM1::fctDoppelteKommentareLoeschen()
{
    FbAbfrage q(*db_);
    q.setSql(QStringLiteral("select max(id) as kid from kommentare\n"
                            "group by quelle, autor, ziel_id, zeitstempel\n"
                            "having count(id)> 1"));
    q.oeffnen();
    QVector<qint64> ids;
    while (!q.eof()) {
        ids << q.zahl(QStringLiteral("KID"));
        q.weiter();
    }
    q.schliessen();
    for (qint64 id : ids) ausfuehren(QStringLiteral("delete from kommentare where id=:ID"), {{QStringLiteral("ID"), id}});
    return ids.size();
}

void TDM1::pcdProtokollBegehung(int seilschaftId)
{
    protokollSchreiben(QStringLiteral("s.id=:SID"), {{QStringLiteral("SID"), seilschaftId}});
}

void TDM1::pcdProtokollBegehung(int begehungId, int personId)
{
    protokollSchreiben(QStringLiteral("(s.person_id=:PID) AND (s.begehung_id=:BID)"),
                       {{QStringLiteral("PID"), personId}, {QStringLiteral("BID"), begehungId}});
}

// Writes nothing unless the setting is "JA". Only the first matching row is appended, as a Latin-1
// line, to the configured file or to Protokolle/protokoll.txt in the program folder, whose
// directory is created if missing.
void TDM1::protokollSchreiben(const QString& bedingung, const Parameter& p)
{
    if (wk::einstellung::ProtokollBegehungen.roh() != QLatin1String("JA")) return;
    const QString sql = QStringLiteral(
        "select coalesce(cast(b.datum as varchar(12)), '') || ' ' || g.gipfel || ', ' || w.weg || ' ' || coalesce(w.grad, '') as text, "
        "coalesce(p.vorname, '') || ' ' || coalesce(p.name, '') as name, a.art as art, coalesce(st.stil, '') as stil "
        "from seilschaft s join begehungen b on b.id = s.begehung_id join wege w on w.id = b.weg_id "
        "join gipfel g on g.id = w.gipfel_id join personen p on p.id = s.person_id "
        "join begart a on a.id = s.art left join begstil st on st.id = s.stil where ") + bedingung;
    QVector<QVariantMap> rows;
    try {
        rows = fctSQLZeilen(sql, p);
    } catch (const DbFehler& e) {
        qWarning("Protokoll: %s", qPrintable(e.text()));
        return;
    }
    if (rows.isEmpty()) return;
    QString pfad = wk::einstellung::ProtokollDatei.roh().isEmpty() ? QString() : wk::einstellung::ProtokollDatei.lesen();
    if (pfad.isEmpty()) pfad = wk::konfiguration().programmordner() + QStringLiteral("Protokolle/protokoll.txt");
    QFileInfo fi(pfad);
    QDir().mkpath(fi.absolutePath());
    QFile f(pfad);
    // If the file cannot be opened, the entry is skipped without an error.
    if (!f.open(QIODevice::Append | QIODevice::Text)) return;
    QTextStream out(&f);
    out.setEncoding(QStringConverter::Latin1);
    const QVariantMap& r = rows.first();
    QString datum = r.value(QStringLiteral("TEXT")).toString();
    // Firebird writes dates as yyyy-mm-dd; the protocol shows them as dd.mm.yyyy.
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})"));
    datum.replace(iso, QStringLiteral("\\3.\\2.\\1"));
    out << datum << " - " << r.value(QStringLiteral("NAME")).toString() << ' ' << r.value(QStringLiteral("ART")).toString()
        << ' ' << r.value(QStringLiteral("STIL")).toString() << " ("
        << QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) << ")\n";
}

void TDM1::pcdDatenpflege()
{
    // Removes tag assignments whose route (type 7) or summit (type 6) no longer exists; these
    // codes match Satzart::Weg and Satzart::Gipfel.
    fctSQLAusfuehren(QStringLiteral("delete from vtag where vtag.ziel_typ=7 and vtag.ziel_id not in (select id from wege)"));
    fctSQLAusfuehren(QStringLiteral("delete from vtag where vtag.ziel_typ=6 and vtag.ziel_id not in (select id from gipfel)"));
    fctSQLAusfuehren(QStringLiteral("update tags set titel='vorsteigen' where titel='vorstiegen' "));
    fctSQLAusfuehren(QStringLiteral("update GIPFELGRUPPEN set gruppe='Gruppe an den Feldköpfen' where gruppe='Gruppe an den Felköpfen' "));
    qint64 ohneTyp = 0;
    try {
        ohneTyp = fctSQLZahl(QStringLiteral("select count(id) as n from wege where typ is null"));
    } catch (const DbFehler&) {
    }
    // Only when some routes had no type: those get type 0 and the ascent numbers are regenerated.
    if (ohneTyp > 0) {
        fctSQLAusfuehren(QStringLiteral("update wege set typ=0 where typ is null"));
        fctSQLAusfuehren(QStringLiteral("execute procedure REGEN_ALL_BEGNR"));
    }
    commitRetaining();
    // Statistics computed on a much smaller logbook (the template's) give the
    // optimizer wrong sizes. A user who may not recompute them keeps them.
    try {
        // Statistics errors are ignored, so a user without the right to recompute keeps the old
        // values.
        if (fctIndexStatistikVeraltet(*db_)) {
            pcdIndexStatistikNeu(*db_);
            commitRetaining();
        }
    } catch (const DbFehler&) {
    }
}

// Every dataset shares the one connection and has this object as its parent.
std::unique_ptr<Datensatz> TDM1::neuerDatensatz(Datensatz::Definition d)
{
    return std::make_unique<Datensatz>(*db_, std::move(d), this);
}

void TDM1::datensaetzeAnlegen()
{
    const auto L = [](std::initializer_list<const char*> l) {
        QStringList r;
        for (const char* s : l) r << QString::fromLatin1(s);
        return r;
    };
    setRegion_ = neuerDatensatz({"SetRegion", "REGIONEN", "ID", L({"ID", "REGION", "NAME2", "LAND_ID", "NOTIZ", "POSNR", "B"}), false, false, {}, Satzart::Region, "LAND_ID"});
    setGebiet_ = neuerDatensatz({"SetGebiet", "GEBIETE", "ID",
                                 L({"ID", "REGION_ID", "GEBIET", "NAME2", "SKALA", "GESTEIN", "NOTIZ", "X", "B", "POSNR", "Q"}), false, false, {}, Satzart::Gebiet, "REGION_ID"});
    setGruppe_ = neuerDatensatz({"SetGruppe", "GIPFELGRUPPEN", "ID", L({"ID", "GEBIET_ID", "GRUPPE", "NOTIZ", "B", "QGR", "KINDFGR"}), false, false, {}, Satzart::Gruppe, "GEBIET_ID"});
    setGipfel_ = neuerDatensatz({"SetGipfel", "GIPFEL", "ID",
                                 L({"ID", "GEBIET_ID", "GIPFEL", "NAME2", "QG", "SPERRDATAB", "SPERRDATBIS", "KINDF", "B", "X",
                                    "NOTIZ", "POSNR", "TYP", "STATUS", "GRUPPE_ID", "H", "PRIVAT", "GPS_B", "GPS_L"}), false, false, {}, Satzart::Gipfel, "GEBIET_ID",
                                 true, {}, L({"GRUPPE_ID"})});
    const QStringList wege = L({"ID", "WEG_GUID", "GIPFEL_ID", "WEG", "NAME2", "QW", "SI", "B", "GRDX", "GRDXOU", "GRDXRP",
                                "GRDSP", "GRDO", "GRDX_HAUPT", "GRDXOU_HAUPT", "GRDXRP_HAUPT", "GRDSP_HAUPT", "GRDX_KKF",
                                "GRDXOU_KKF", "GRDXRP_KKF", "GRDSP_KKF", "NOTIZ", "CRUX", "TIPP", "BESCHREIBUNG", "TYP",
                                "STATUS", "W_KKF", "W_HAUPT", "X", "EB_TEXT", "EBEG", "POSNR", "NR", "AUSRICHTUNG", "A_HAUPT",
                                "A_KKF", "PRIVAT", "LASTUPDATE", "LASTUPLOAD", "VAR_ZU"});
    setWege_ = neuerDatensatz({"SetWege", "WEGE", "ID", wege, false, false, {}, Satzart::Weg, "GIPFEL_ID"});
    // The update dataset has the same columns except LASTUPLOAD, so saving through it leaves that
    // column untouched.
    QStringList update = wege;
    update.removeAll(QStringLiteral("LASTUPLOAD"));
    setUpdateWege_ = neuerDatensatz({"SetUpdateWege", "WEGE", "ID", update, false, true, {}, Satzart::Weg, "GIPFEL_ID"});
    setMSL_ = neuerDatensatz({"SetMSL", "MSL", "WEG_ID",
                              L({"ID", "WEG_ID", "NSL", "L", "TZ", "TK", "TA", "EINSTUFUNG", "GRDXUIAA", "GRDXAUIAA",
                                 "GRDAUIAA", "SICHERUNG", "ABSTIEG", "ZUSTIEG", "EINSTIEG", "APUNKT"}), false, false, {}, Satzart::Weg, {}, true, "WEG_ID"});
    setBegehung_ = neuerDatensatz({"SetBegehung", "BEGEHUNGEN", "ID",
                                   L({"ID", "BEG_GUID", "WEG_ID", "DATUM", "NOTIZ", "GEZ", "X", "POSNR", "WK_BEGNR",
                                      "WK_VORSTEIGER", "WK_SEILSCHAFT", "DU", "DU_TEXT", "INNUTZER"}), false, false, {}, Satzart::Begehung, "WEG_ID"});
    setSeilschaft_ = neuerDatensatz({"SetSeilschaft", "SEILSCHAFT", "ID",
                                     L({"ID", "BEGEHUNG_ID", "PERSON_ID", "ART", "STIL", "VERSUCH", "V", "BEGNR", "POSNR",
                                        "NOTIZ", "GRDXBEG"}), false, false, {}, Satzart::Seilschaft, "BEGEHUNG_ID"});
    setPersonen_ = neuerDatensatz({"SetPersonen", "PERSONEN", "ID",
                                   L({"NAME", "VORNAME", "SPITZNAME", "GEB", "GEST", "NOTIZ", "SYMBOL", "PRIOR", "X",
                                      "WK_NAMENSLISTE"}),
                                   true, false, {}, Satzart::Person});
    setNutzer_ = neuerDatensatz({"SetNutzer", "NUTZER", "", L({"PERSON", "SYMBOLNR", "BILDDATEI", "SYMBOL", "INFO", "DBNAME", "AVATAR"}),
                                 true, false, "ID", Satzart::Nutzer});
    setOrte_ = neuerDatensatz({"SetOrte", "ALPORTE", "ID", L({"ID", "TYP", "ORT", "H", "ZUGANG", "NOTIZ", "TZ"}), false, false, {}, Satzart::Startpunkt});
    setTagesnotiz_ = neuerDatensatz({"SetTagesnotiz", "TAGESNOTIZ", "ID",
                                     L({"DATUM", "NUTZER", "NOTIZ", "TITEL", "DRUCKEN", "PRIVAT"}), true, false, {}, Satzart::Tagesnotiz});

    // The dataset's own after-post duties (every post also sends its change notice).
    setBegehung_->nachPost.push_back([this](Datensatz& ds) {
        const QDate d = ds.wert(QStringLiteral("DATUM")).toDate();
        wk::einstellung::LetztesDatum.setzen(datumText(d), QString::number(Sitzung::personId));
        if (d.isValid()) setzeVorgabeDatum(d, ds.text(QStringLiteral("DU")) == QLatin1String("T"));
    });
    // Every saved rope-team row is written to the ascent log when logging is on.
    setSeilschaft_->nachPost.push_back([this](Datensatz& ds) { pcdProtokollBegehung(int(ds.zahl(QStringLiteral("ID")))); });
    // Coordinates are typed with "." or ","; they are stored as numbers.
    setGipfel_->vorPost.push_back([](Datensatz& ds) {
        for (const char* s : {"GPS_B", "GPS_L"}) {
            QVariant w = ds.wert(QString::fromLatin1(s));
            if (w.typeId() != QMetaType::QString) continue;
            // Example: " 50,9 " becomes 50.9; empty or unreadable text is stored as null.
            QString t = w.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
            bool ok = false;
            double x = t.toDouble(&ok);
            ds.setzeWert(QString::fromLatin1(s), t.isEmpty() || !ok ? QVariant() : QVariant(x));
        }
    });
}

// Lookup lists, each read in full through fctSQLZeilen into one map per row.
QVector<QVariantMap> TDM1::QArt() { return fctSQLZeilen(QStringLiteral("select * from begart where id > 0 order by id")); }
QVector<QVariantMap> TDM1::QStil() { return fctSQLZeilen(QStringLiteral("select * from begstil order by id")); }
QVector<QVariantMap> TDM1::QQ() { return fctSQLZeilen(QStringLiteral("select * from Q order by ID")); }
QVector<QVariantMap> TDM1::QGipfelgruppen(int gebietId)
{
    return fctSQLZeilen(QStringLiteral("select * from gipfelgruppen where gebiet_id = :GID order by gruppe"),
                        {{QStringLiteral("GID"), gebietId}});
}
QVector<QVariantMap> TDM1::QNutzer()
{
    return fctSQLZeilen(QStringLiteral("select p.id, p.namen from personen_az p where p.id in (select person from nutzer) order by p.namen"));
}
QVector<QVariantMap> TDM1::QPersonenAZ()
{
    return fctSQLZeilen(QStringLiteral(
        "select p.id, p.namen from personen_az p where p.id not in (select person from nutzer where person is not null) order by p.namen"));
}
QVector<QVariantMap> TDM1::Q_AllePersonenAZ() { return fctSQLZeilen(QStringLiteral("select id, namen from personen_az order by namen")); }
QVector<QVariantMap> TDM1::Q_WeitereBegeher(int begehungId)
{
    return fctSQLZeilen(QStringLiteral("select id, namen from personen_az where id not in "
                                       "(select person_id from seilschaft where begehung_id = :BID) order by namen"),
                        {{QStringLiteral("BID"), begehungId}});
}

} // namespace wk::db

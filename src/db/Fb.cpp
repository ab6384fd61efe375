/*
 * Wraps the Firebird client API in a connection holding one attachment and one transaction, and a
 * statement class that binds named parameters and reads results. FbVerbindung attaches with the
 * ISO8859_1 character set and dialect 3, and starts a read-committed transaction right after
 * attaching. That transaction lasts until commit, rollback or schliessen. FbAbfrage turns :NAME
 * markers into positional ? marks in setSql and prepares lazily against the connection's current
 * transaction. It builds the input message from the QVariant values on each run and decodes output
 * fields only when they are read. Client errors pass through fbFehlerWerfen into DbFehler, and
 * skriptZerlegen splits a script into single statements for the caller to run.
 */
#include "db/Fb.h"
#include "db/FbIntern.h"

#include <firebird/Interface.h>
#include <ibase.h>
#include <iberror.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <cmath>
#include <cstring>

using namespace Firebird;

namespace wk::db {

namespace {

IMaster* master()
{
    // The master interface is fetched once per process; every status, builder, provider and
    // utility object below comes from it.
    static IMaster* m = fb_get_master_interface();
    return m;
}

constexpr unsigned kLatin1 = 21;   // Firebird's id of ISO8859_1

qint64 jetztMs()
{
    // Milliseconds on a monotonic clock counted from the first call. Only differences are used,
    // for the idle time of the connection.
    static QElapsedTimer t = [] { QElapsedTimer x; x.start(); return x; }();
    return t.elapsed();
}

} // namespace

IMaster* fbMaster() { return master(); }

// Turns a Firebird status into our exception, with the engine's own text.
[[noreturn]] void fbFehlerWerfen(const FbException& e)
{
    char buf[2048];
    // The engine formats its own message into buf. The loop below then walks the raw status vector
    // to collect every code, text argument and OS error number for DbFehler.
    master()->getUtilInterface()->formatStatus(buf, sizeof buf, e.getStatus());
    const intptr_t* err = e.getStatus()->getErrors();
    // gds is the first error code, and only when the vector starts with one; otherwise it is 0.
    long gds = (err && err[0] == isc_arg_gds) ? long(err[1]) : 0;
    QVector<long> codes;
    QStringList argumente;
    int system = 0;
    // The vector is a run of kind tags, each followed by its value, and ends at isc_arg_end.
    // Stepping past each value exactly keeps the walk aligned with the next tag.
    for (const intptr_t* p = err; p && *p != isc_arg_end;) {
        const intptr_t art = *p++;
        switch (art) {
        case isc_arg_gds: codes << long(*p++); break;
        case isc_arg_string:
        case isc_arg_interpreted:
        case isc_arg_sql_state: {
            const char* t = reinterpret_cast<const char*>(*p++);
            // An SQLSTATE entry is consumed but not kept as an argument text.
            if (art != isc_arg_sql_state && t) argumente << QString::fromLocal8Bit(t);
            break;
        }
        case isc_arg_cstring: {
            // Every argument kind but one carries one value; cstring carries two.
            const auto n = int(*p++);
            const char* t = reinterpret_cast<const char*>(*p++);
            if (t) argumente << QString::fromLocal8Bit(t, n);
            break;
        }
        case isc_arg_unix: system = int(*p++); break;
        default: ++p; break;   // numbers and other arguments: one word
        }
    }
    // The formatted text is read as Latin-1, matching the connection's character set.
    DbFehler f(QString::fromLatin1(buf).trimmed(), gds, codes);
    f.setzeDetails(argumente, system);
    throw f;
}

namespace {
[[noreturn]] void werfen(const FbException& e) { fbFehlerWerfen(e); }

// RAII status wrapper used by every call into the client library.
struct Status {
    // Each Status owns a fresh status object that is disposed when it leaves scope. Because
    // operator& yields the throwing wrapper, any call written as f(&s) raises FbException on
    // error, which the callers turn into DbFehler.
    IStatus* st = master()->getStatus();
    ThrowStatusWrapper w{st};
    ~Status() { st->dispose(); }
    ThrowStatusWrapper* operator&() { return &w; }
};

// Index of the quote that closes the quoted text starting at i (doubled
// quotes stand for one); the last index when it is never closed.
int zitatEnde(const QString& t, int i)
{
    // Example: for 'O''Brien' x starting at index 0, the doubled quote at 2 and 3 is skipped and 9
    // is returned, the index of the closing quote.
    const QChar q = t[i];
    const int n = t.size();
    int j = i + 1;
    while (j < n) {
        if (t[j] == q) {
            if (j + 1 < n && t[j + 1] == q) { j += 2; continue; }
            return j;
        }
        ++j;
    }
    // For an unclosed quote the last index is returned, so callers copy the rest of the text
    // unchanged.
    return n - 1;
}

// ":NAME" → "?" outside quotes and comments; returns the names in order.
QString parameterErsetzen(const QString& sql, QStringList& namen)
{
    // Quoted text and comments are copied verbatim, so a colon inside them is not taken as a
    // parameter. Example: "where A = :a and B = ':x'" becomes "where A = ? and B = ':x'" with
    // namen ["A"]. A name used twice yields two entries.
    QString out;
    out.reserve(sql.size());
    const int n = sql.size();
    for (int i = 0; i < n; ++i) {
        QChar c = sql[i];
        if (c == '\'' || c == '"') {
            const int j = zitatEnde(sql, i);
            out += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            int j = sql.indexOf('\n', i);
            if (j < 0) j = n - 1;
            out += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            // j points at the closing slash, so the whole comment is copied; an unclosed comment
            // runs to the end.
            int j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n - 1 : j + 1;
            out += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == ':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == '_')) {
            int j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == '_' || sql[j] == '$')) ++j;
            // Names are stored upper-case, so param matches them without regard to case.
            namen << sql.mid(i + 1, j - i - 1).toUpper();
            out += '?';
            // j - 1, because the loop's ++i moves on to the first character after the name.
            i = j - 1;
        } else {
            out += c;
        }
    }
    return out;
}

// Reads the whole blob in 32 KB pieces. RESULT_SEGMENT means the buffer took only part of a longer
// segment, so those bytes are kept and reading goes on. Text blobs come back as a Latin-1 string;
// for other blobs the bytes go to roh and the result is empty.
QString blobLesen(IAttachment* att, ITransaction* tra, ISC_QUAD id, bool alsText, QByteArray* roh)
{
    Status s;
    IBlob* blob = att->openBlob(&s, tra, &id, 0, nullptr);
    QByteArray daten;
    char buf[32768];
    for (;;) {
        unsigned len = 0;
        int r = blob->getSegment(&s, sizeof buf, buf, &len);
        if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT)
            daten.append(buf, int(len));
        else
            break;
    }
    blob->close(&s);
    if (!alsText) {
        if (roh) *roh = daten;
        return {};
    }
    return ausLatin1(daten);
}

// Writes the bytes in segments of at most 32000 within the given transaction. An empty array makes
// an empty blob, and the returned id is what the message carries.
ISC_QUAD blobSchreiben(IAttachment* att, ITransaction* tra, const QByteArray& daten)
{
    Status s;
    ISC_QUAD id{};
    IBlob* blob = att->createBlob(&s, tra, &id, 0, nullptr);
    int pos = 0;
    while (pos < daten.size()) {
        int len = std::min<int>(daten.size() - pos, 32000);
        blob->putSegment(&s, unsigned(len), daten.constData() + pos);
        pos += len;
    }
    blob->close(&s);
    return id;
}

} // namespace

DbFehler::DbFehler(const QString& text, long gdsCode, QVector<long> codes)
    : std::runtime_error(text.toStdString()), text_(text), gds_(gdsCode), codes_(std::move(codes)) {}

void DbFehler::setzeDetails(const QStringList& argumente, int systemFehler)
{
    argumente_ = argumente;
    system_ = systemFehler;
}

QString DbFehler::meldung() const
{
    // The checks run in order, so when an error carries several codes the conflict text wins.
    if (hatCode(isc_lock_conflict) || hatCode(isc_deadlock) || hatCode(isc_update_conflict))
        return QStringLiteral("Der Datensatz wird gerade an einem anderen Rechner bearbeitet. "
                              "Bitte versuche es in einem Moment noch einmal; deine Eingaben bleiben erhalten.");
    if (hatCode(isc_string_truncation))
        return QStringLiteral("Ein Text ist zu lang für sein Feld. Bitte kürze ihn; deine Eingaben bleiben erhalten.");
    if (hatCode(isc_unique_key_violation) || hatCode(isc_no_dup))
        return QStringLiteral("Diesen Eintrag gibt es schon.");
    if (hatCode(isc_foreign_key))
        return QStringLiteral("Der Datensatz wird noch verwendet oder verweist auf einen fehlenden Datensatz.");
    // Errors raised by this code carry no engine codes, so their text is shown as it is; engine
    // texts get a German prefix.
    if (gds_ == 0 && codes_.isEmpty()) return text_;   // our own texts are German already
    return QStringLiteral("Fehler der Datenbank:\r") + text_;
}

TextFehler::TextFehler(const QString& zeichen) : DbFehler(textNichtSpeicherbar(zeichen)), zeichen_(zeichen) {}

// Collects every character above U+00FF once, in order of first appearance, keeping a surrogate
// pair together as one character. Example: "Dvořák" gives "ř", because "á" is below 256.
QString nichtLatin1(const QString& s)
{
    QString r;
    for (int i = 0; i < s.size(); ++i) {
        QString c = s.at(i);
        if (s.at(i).isHighSurrogate() && i + 1 < s.size()) c += s.at(++i);
        if (c.size() == 1 && c.at(0).unicode() < 256) continue;
        if (!r.contains(c)) r += c;
    }
    return r;
}

// Quotes each character of zeichen separately, keeping surrogate pairs whole, and joins them into
// the message.
QString textNichtSpeicherbar(const QString& zeichen)
{
    QStringList l;
    for (int i = 0; i < zeichen.size(); ++i) {
        QString c = zeichen.at(i);
        if (zeichen.at(i).isHighSurrogate() && i + 1 < zeichen.size()) c += zeichen.at(++i);
        l << QStringLiteral("\u201E%1\u201C").arg(c);
    }
    return QStringLiteral("Diese Zeichen kann das Fahrtenbuch nicht speichern: %1\r"
                          "Bitte ersetze sie (zum Beispiel \u201Er\u201C statt \u201E\u0159\u201C).").arg(l.join(QStringLiteral(", ")));
}

QByteArray zuLatin1(const QString& s)
{
    // Checking before converting rejects the text instead of letting toLatin1 put replacement
    // characters into the database. Surrogate halves are above 255, so characters outside the
    // basic plane are caught too.
    for (QChar c : s)
        if (c.unicode() > 255) throw TextFehler(nichtLatin1(s));
    return s.toLatin1();
}
QString ausLatin1(const char* data, int len) { return QString::fromLatin1(data, len); }
QString ausLatin1(const QByteArray& b) { return QString::fromLatin1(b); }

// ---------------------------------------------------------------- connection

FbVerbindung::FbVerbindung() = default;

FbVerbindung::~FbVerbindung()
{
    // A destructor must not throw, so errors from closing are dropped here.
    try {
        schliessen();
    } catch (...) {
    }
}

void FbVerbindung::umgebungVorbereiten()
{
    // Runs once per process, before the first attach. When FIREBIRD_LOCK is unset it points to a
    // per-user temporary directory, "firebird-" plus USER, then LOGNAME, then "wk"; the directory
    // is created in either case.
    static bool erledigt = false;
    if (erledigt) return;
    erledigt = true;
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) {
        QString user = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME", QStringLiteral("wk")));
        QString lock = QDir::tempPath() + QStringLiteral("/firebird-") + user;
        QDir().mkpath(lock);
        qputenv("FIREBIRD_LOCK", QFile::encodeName(lock));
    } else {
        QDir().mkpath(qEnvironmentVariable("FIREBIRD_LOCK"));
    }
}

void FbVerbindung::oeffnen(const QString& pfad, const QString& benutzer, const QString& passwort)
{
    umgebungVorbereiten();
    // Any previous attachment is closed first, which commits its open transaction.
    schliessen();
    Status s;
    IXpbBuilder* dpb = nullptr;
    try {
        IUtil* util = master()->getUtilInterface();
        dpb = util->getXpbBuilder(&s, IXpbBuilder::DPB, nullptr, 0);
        // Name and password go through zuLatin1, so characters outside Latin-1 throw TextFehler
        // before anything is sent.
        dpb->insertString(&s, isc_dpb_user_name, zuLatin1(benutzer).constData());
        dpb->insertString(&s, isc_dpb_password, zuLatin1(passwort).constData());
        dpb->insertString(&s, isc_dpb_lc_ctype, "ISO8859_1");
        dpb->insertInt(&s, isc_dpb_sql_dialect, 3);
        IProvider* prov = master()->getDispatcher();
        QByteArray name = QFile::encodeName(pfad);
        att_ = prov->attachDatabase(&s, name.constData(), dpb->getBufferLength(&s), dpb->getBuffer(&s));
        prov->release();
        dpb->dispose();
        dpb = nullptr;
    } catch (const FbException& e) {
        if (dpb) dpb->dispose();
        werfen(e);
    }
    // pfad_ is set only after a successful attach, and the transaction starts at once, so
    // statements can be prepared right away.
    pfad_ = pfad;
    transaktionStarten();
}

void FbVerbindung::schliessen()
{
    if (!att_) return;
    Status s;
    try {
        // A pending transaction is committed when closing. If the commit fails, a rollback is
        // tried and its errors are ignored.
        if (tra_) {
            tra_->commit(&s);
            tra_ = nullptr;
        }
    } catch (const FbException&) {
        if (tra_) {
            try { tra_->rollback(&s); } catch (const FbException&) {}
            tra_ = nullptr;
        }
    }
    try {
        att_->detach(&s);
    } catch (const FbException&) {
        // When detach fails, the handle is only released, so schliessen itself does not throw for
        // these calls.
        att_->release();
    }
    att_ = nullptr;
    // The cached column lengths belong to this database and are dropped with it.
    laengen_.clear();
}

void FbVerbindung::datenbankLoeschen()
{
    if (!att_) return;
    Status s;
    // Rolls back the open transaction, then drops the attached database; on success no attachment
    // remains.
    try {
        if (tra_) {
            tra_->rollback(&s);
            tra_ = nullptr;
        }
        att_->dropDatabase(&s);
        att_ = nullptr;
        laengen_.clear();
    } catch (const FbException& e) {
        werfen(e);
    }
}

bool FbVerbindung::istOffen() const { return att_ != nullptr; }

int FbVerbindung::spaltenLaenge(const QString& tabelle, const QString& spalte)
{
    // Each table's text column lengths are read once per attachment and cached under the
    // upper-case table name. Columns not found return 0, which pruefen takes as no limit.
    const QString t = tabelle.toUpper();
    auto it = laengen_.find(t);
    if (it == laengen_.end()) {
        QHash<QString, int> l;
        FbAbfrage q(*this);
        q.setSql(QStringLiteral("select trim(rf.rdb$field_name) as SPALTE, f.rdb$character_length as LAENGE "
                                "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                                "where rf.rdb$relation_name = :T and f.rdb$field_type in (14, 37)"));
        q.param(QStringLiteral("T"), t);
        q.oeffnen();
        for (; !q.eof(); q.weiter()) l.insert(q.text(QStringLiteral("SPALTE")), q.ganz(QStringLiteral("LAENGE")));
        it = laengen_.insert(t, l);
    }
    return it->value(spalte.toUpper(), 0);
}
bool FbVerbindung::transaktionAktiv() const { return tra_ != nullptr; }

void FbVerbindung::transaktionStarten()
{
    if (!att_) throw DbFehler(QStringLiteral("Keine Datenbankverbindung."));
    // A running transaction is kept; this only starts one when none is open.
    if (tra_) return;
    Status s;
    try {
        // Read committed so that the idle commit makes others' changes visible;
        // a lock conflict waits a while instead of failing at once.
        IXpbBuilder* tpb = master()->getUtilInterface()->getXpbBuilder(&s, IXpbBuilder::TPB, nullptr, 0);
        tpb->insertTag(&s, isc_tpb_write);
        tpb->insertTag(&s, isc_tpb_read_committed);
        tpb->insertTag(&s, isc_tpb_rec_version);
        tpb->insertTag(&s, isc_tpb_wait);
        // The lock timeout is given in seconds, so a waiting update gives up after 10 seconds with
        // an error.
        tpb->insertInt(&s, isc_tpb_lock_timeout, 10);
        tra_ = att_->startTransaction(&s, tpb->getBufferLength(&s), tpb->getBuffer(&s));
        tpb->dispose();
    } catch (const FbException& e) {
        werfen(e);
    }
    aktivitaet();
}

void FbVerbindung::commitRetaining()
{
    // The retaining forms end the work but keep the same transaction handle, so prepared
    // statements and open queries stay usable. Marking activity restarts the idle count.
    if (!tra_) return;
    Status s;
    try { tra_->commitRetaining(&s); } catch (const FbException& e) { werfen(e); }
    aktivitaet();
}

void FbVerbindung::rollbackRetaining()
{
    if (!tra_) return;
    Status s;
    try { tra_->rollbackRetaining(&s); } catch (const FbException& e) { werfen(e); }
    aktivitaet();
}

void FbVerbindung::commit()
{
    if (!tra_) return;
    Status s;
    try { tra_->commit(&s); } catch (const FbException& e) { werfen(e); }
    // After commit or rollback no transaction remains; statements then fail with "Keine
    // Datenbankverbindung." until transaktionStarten runs again. If the call throws, tra_ is kept.
    tra_ = nullptr;
}

void FbVerbindung::rollback()
{
    if (!tra_) return;
    Status s;
    try { tra_->rollback(&s); } catch (const FbException& e) { werfen(e); }
    tra_ = nullptr;
}

void FbVerbindung::aktivitaet() { letzteAktivitaet_ = jetztMs(); }
// Example: last activity at 5000 ms and now 65000 ms gives 60000, the default idle limit in TDM1.
qint64 FbVerbindung::leerlaufMs() const { return jetztMs() - letzteAktivitaet_; }

qint64 FbVerbindung::generator(const QString& name, qint64 schritt)
{
    // The generator name is an identifier, not data: allow only identifier characters.
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == '_' || c == '$'))
            throw DbFehler(QStringLiteral("Ungültiger Generatorname: %1").arg(name));
    FbAbfrage q(*this);
    // Example: "GEN_WEGE_ID" with step 1 runs "SELECT GEN_ID(GEN_WEGE_ID, 1) FROM RDB$DATABASE"
    // and returns the new value; step 0 returns the current value without advancing it.
    q.setSql(QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(name).arg(schritt));
    q.oeffnen();
    return q.wert(0).toLongLong();
}

QHash<int, qint64> FbVerbindung::satzAenderungen()
{
    QHash<int, qint64> zaehler;
    if (!att_) return zaehler;
    // Asks the attachment for its insert, update and delete counters and sums all three per
    // relation id. The result is the number of changed records per table id; without an attachment
    // it is empty.
    const unsigned char fragen[] = {isc_info_insert_count, isc_info_update_count, isc_info_delete_count, isc_info_end};
    QByteArray antwort(64 * 1024, '\0');
    auto* puffer = reinterpret_cast<unsigned char*>(antwort.data());
    try {
        Status s;
        att_->getInfo(&s, sizeof fragen, fragen, unsigned(antwort.size()), puffer);
    } catch (const FbException& e) {
        werfen(e);
    }
    const unsigned char* p = puffer;
    const unsigned char* ende = puffer + antwort.size();
    // Each reply item is a one-byte tag, a two-byte little-endian length and that many data bytes.
    // A truncated reply or an item that runs past the buffer throws instead of giving partial
    // counts.
    while (p < ende && *p != isc_info_end) {
        if (*p == isc_info_truncated || p + 3 > ende) throw DbFehler(QStringLiteral("Die Zählung der Datenbank ist unvollständig."));
        const unsigned char art = *p;
        const int laenge = int(isc_portable_integer(p + 1, 2));
        p += 3;
        if (p + laenge > ende) throw DbFehler(QStringLiteral("Die Zählung der Datenbank ist unvollständig."));
        if (art == isc_info_insert_count || art == isc_info_update_count || art == isc_info_delete_count) {
            // Pairs of a two-byte relation id and a four-byte count.
            for (int i = 0; i + 6 <= laenge; i += 6)
                zaehler[int(isc_portable_integer(p + i, 2))] += isc_portable_integer(p + i + 2, 4);
        }
        p += laenge;
    }
    return zaehler;
}

void FbVerbindung::ausfuehren(const QString& sql)
{
    FbAbfrage q(*this);
    // Parameter checking is off, so ":NAME" in the text, as in procedure bodies, reaches the
    // server unchanged instead of becoming a ? mark.
    q.setParamCheck(false);
    q.setSql(sql);
    q.ausfuehren();
}

// ---------------------------------------------------------------- statement

FbAbfrage::FbAbfrage(FbVerbindung& v) : v_(v) {}

FbAbfrage::~FbAbfrage()
{
    try {
        // A destructor must not throw; freeing errors are dropped.
        leeren();
    } catch (...) {
    }
}

void FbAbfrage::setSql(const QString& sql)
{
    // A new text drops the old statement, cursor and values. Each marker gets one value slot,
    // starting invalid, which binds as NULL.
    leeren();
    sql_ = sql;
    if (paramCheck_)
        sqlFb_ = parameterErsetzen(sql, paramNamen_);
    else
        sqlFb_ = sql;
    paramWerte_ = QVector<QVariant>(paramNamen_.size());
}

void FbAbfrage::leeren()
{
    // Closes the cursor and frees the prepared statement and its output metadata, so the next run
    // prepares again.
    schliessen();
    if (stmt_) {
        Status s;
        try { stmt_->free(&s); } catch (const FbException&) { stmt_->release(); }
        stmt_ = nullptr;
    }
    if (ausMeta_) { ausMeta_->release(); ausMeta_ = nullptr; }
    sql_.clear();
    sqlFb_.clear();
    paramNamen_.clear();
    paramWerte_.clear();
    felder_.clear();
    feldIndex_.clear();
    namenCache_.clear();
    zeile_.clear();
    zeileDa_ = false;
    betroffen_ = 0;
}

void FbAbfrage::param(const QString& name, const QVariant& wert)
{
    const QString n = name.toUpper();
    bool gefunden = false;
    // Every occurrence of the name is set, so a name used twice binds both markers. An unknown
    // name throws; with parameter checking off no names exist, so only the positional form works.
    for (int i = 0; i < paramNamen_.size(); ++i)
        if (paramNamen_[i] == n) { paramWerte_[i] = wert; gefunden = true; }
    if (!gefunden)
        throw DbFehler(QStringLiteral("Unbekannter Parameter: %1").arg(name));
}

void FbAbfrage::param(int index, const QVariant& wert)
{
    // Grows the value list as needed; this is the form for statements whose markers were not
    // named.
    if (index >= paramWerte_.size()) paramWerte_.resize(index + 1);
    paramWerte_[index] = wert;
}

void FbAbfrage::vorbereiten()
{
    // Preparing happens once per setSql, against the transaction current at that moment.
    if (stmt_) return;
    if (!v_.attachment() || !v_.transaktion())
        throw DbFehler(QStringLiteral("Keine Datenbankverbindung."));
    Status s;
    try {
        QByteArray text = zuLatin1(sqlFb_);
        stmt_ = v_.attachment()->prepare(&s, v_.transaktion(), text.size(), text.constData(), 3,
                                         IStatement::PREPARE_PREFETCH_METADATA);
        ausMeta_ = stmt_->getOutputMetadata(&s);
        unsigned n = ausMeta_->getCount(&s);
        felder_.clear();
        feldIndex_.clear();
        namenCache_.clear();
        feldInfo_.clear();
        for (unsigned i = 0; i < n; ++i) {
            // The low bit of a Firebird type code marks a nullable type; clearing it leaves the
            // base type that the decoding switches test.
            feldInfo_.push_back({ausMeta_->getOffset(&s, i), ausMeta_->getNullOffset(&s, i), ausMeta_->getType(&s, i) & ~1u,
                                 ausMeta_->getLength(&s, i), ausMeta_->getScale(&s, i), ausMeta_->getSubType(&s, i)});
            // The alias is preferred over the column name. With duplicate names, the first column
            // keeps the name in feldIndex_.
            QString name = QString::fromLatin1(ausMeta_->getAlias(&s, i)).toUpper();
            if (name.isEmpty()) name = QString::fromLatin1(ausMeta_->getField(&s, i)).toUpper();
            felder_ << name;
            if (!feldIndex_.contains(name)) feldIndex_.insert(name, int(i));
        }
        // The output buffer is sized once per prepare and reused for every fetched row.
        ausPuffer_.assign(ausMeta_->getMessageLength(&s), 0);
    } catch (const FbException& e) {
        if (stmt_) { stmt_->release(); stmt_ = nullptr; }
        werfen(e);
    }
}

QString FbAbfrage::plan()
{
    vorbereiten();
    Status s;
    try {
        const char* p = stmt_->getPlan(&s, false);
        return p ? QString::fromLatin1(p).trimmed() : QString();
    } catch (const FbException& e) {
        werfen(e);
    }
    return {};
}

// Re-types each non-null parameter by its QVariant type and lets the server convert to the
// column's type. Integers become INT64, floating values DOUBLE, dates and timestamps their own
// types, and byte arrays OCTETS text. Everything else becomes Latin-1 text, with a bool sent as
// "T" or "F". Example: the string "abc" is declared as varying text of length 3 in the Latin-1
// set.
void FbAbfrage::eingabeBauen(std::vector<unsigned char>& puffer, IMessageMetadata*& meta)
{
    Status s;
    IMessageMetadata* roh = stmt_->getInputMetadata(&s);
    unsigned n = roh->getCount(&s);
    if (n == 0) {
        meta = roh;
        puffer.clear();
        return;
    }
    // Markers without a value count as NULL.
    if (int(n) > paramWerte_.size()) paramWerte_.resize(int(n));
    IMetadataBuilder* b = roh->getBuilder(&s);
    // Byte images of the text values, so the builder knows their lengths.
    std::vector<QByteArray> texte(n);
    std::vector<bool> alsBlob(n, false);
    for (unsigned i = 0; i < n; ++i) {
        const QVariant& w = paramWerte_[int(i)];
        unsigned typ = roh->getType(&s, i) & ~1u;
        // A NULL keeps the statement's own type and is only flagged in the message below.
        if (w.isNull() || !w.isValid()) continue;   // keep the native type, flag NULL
        switch (w.typeId()) {
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
        case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
            // A number bound to a blob column is stored as its text in a new blob.
            if (typ == SQL_BLOB) { texte[i] = zuLatin1(w.toString()); alsBlob[i] = true; break; }
            b->setType(&s, i, SQL_INT64 + 1);
            b->setLength(&s, i, sizeof(ISC_INT64));
            b->setScale(&s, i, 0);
            break;
        case QMetaType::Double: case QMetaType::Float:
            if (typ == SQL_BLOB) { texte[i] = zuLatin1(w.toString()); alsBlob[i] = true; break; }
            b->setType(&s, i, SQL_DOUBLE + 1);
            b->setLength(&s, i, sizeof(double));
            b->setScale(&s, i, 0);
            break;
        case QMetaType::QDate:
            b->setType(&s, i, SQL_TYPE_DATE + 1);
            b->setLength(&s, i, sizeof(ISC_DATE));
            break;
        case QMetaType::QDateTime:
            b->setType(&s, i, SQL_TIMESTAMP + 1);
            b->setLength(&s, i, sizeof(ISC_TIMESTAMP));
            break;
        case QMetaType::QByteArray:
            texte[i] = w.toByteArray();
            if (typ == SQL_BLOB) { alsBlob[i] = true; break; }
            b->setType(&s, i, SQL_VARYING + 1);
            // The declared length is at least 1; an empty text still sends its real length 0 in
            // the two-byte prefix.
            b->setLength(&s, i, std::max<unsigned>(1, unsigned(texte[i].size())));
            b->setCharSet(&s, i, 1);   // OCTETS
            break;
        default: {
            QString t = w.typeId() == QMetaType::Bool ? (w.toBool() ? QStringLiteral("T") : QStringLiteral("F"))
                                                      : w.toString();
            texte[i] = zuLatin1(t);
            if (typ == SQL_BLOB) { alsBlob[i] = true; break; }
            b->setType(&s, i, SQL_VARYING + 1);
            b->setLength(&s, i, std::max<unsigned>(1, unsigned(texte[i].size())));
            b->setCharSet(&s, i, kLatin1);
            break;
        }
        }
    }
    meta = b->getMetadata(&s);
    b->release();
    roh->release();

    // The second pass fills the message at the offsets of the rebuilt metadata, which differ from
    // the statement's own layout.
    puffer.assign(meta->getMessageLength(&s), 0);
    IUtil* util = master()->getUtilInterface();
    for (unsigned i = 0; i < n; ++i) {
        const QVariant& w = paramWerte_[int(i)];
        unsigned char* p = puffer.data() + meta->getOffset(&s, i);
        auto* nullFlag = reinterpret_cast<short*>(puffer.data() + meta->getNullOffset(&s, i));
        if (w.isNull() || !w.isValid()) { *nullFlag = -1; continue; }
        *nullFlag = 0;
        unsigned typ = meta->getType(&s, i) & ~1u;
        if (alsBlob[i] || typ == SQL_BLOB) {
            // Blob parameters are first written as blobs in the current transaction; the message
            // carries only their ids.
            ISC_QUAD id = blobSchreiben(v_.attachment(), v_.transaktion(),
                                        alsBlob[i] ? texte[i] : zuLatin1(w.toString()));
            std::memcpy(p, &id, sizeof id);
            continue;
        }
        switch (typ) {
        case SQL_INT64: { ISC_INT64 x = w.toLongLong(); std::memcpy(p, &x, sizeof x); break; }
        case SQL_DOUBLE: { double x = w.toDouble(); std::memcpy(p, &x, sizeof x); break; }
        case SQL_TYPE_DATE: {
            QDate d = w.toDate();
            ISC_DATE x = util->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case SQL_TIMESTAMP: {
            QDateTime dt = w.toDateTime();
            ISC_TIMESTAMP x;
            x.timestamp_date = util->encodeDate(unsigned(dt.date().year()), unsigned(dt.date().month()),
                                                unsigned(dt.date().day()));
            x.timestamp_time = util->encodeTime(unsigned(dt.time().hour()), unsigned(dt.time().minute()),
                                                unsigned(dt.time().second()), unsigned(dt.time().msec()) * 10);
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case SQL_VARYING: {
            const QByteArray& t = texte[i];
            unsigned short len = static_cast<unsigned short>(t.size());
            std::memcpy(p, &len, 2);
            std::memcpy(p + 2, t.constData(), size_t(t.size()));
            break;
        }
        default:
            throw DbFehler(QStringLiteral("Parametertyp nicht unterstützt"));
        }
    }
}

// Selects open a cursor and fetch the first row at once, so wert works right after opening. Other
// statements, such as executable procedures or RETURNING, execute, and their single output row
// becomes current. Without output columns the query is at its end at once.
void FbAbfrage::oeffnen()
{
    schliessen();
    vorbereiten();
    Status s;
    std::vector<unsigned char> ein;
    IMessageMetadata* einMeta = nullptr;
    try {
        eingabeBauen(ein, einMeta);
        unsigned typ = stmt_->getType(&s);
        if (typ == isc_info_sql_stmt_select || typ == isc_info_sql_stmt_select_for_upd) {
            rs_ = stmt_->openCursor(&s, v_.transaktion(), einMeta, ein.empty() ? nullptr : ein.data(), ausMeta_, 0);
            offen_ = true;
            eof_ = false;
            einMeta->release();
            einMeta = nullptr;
            weiter();
        } else {
            // An executable procedure or RETURNING: its output is the one row.
            stmt_->execute(&s, v_.transaktion(), einMeta, ein.empty() ? nullptr : ein.data(), ausMeta_,
                           ausPuffer_.empty() ? nullptr : ausPuffer_.data());
            einMeta->release();
            einMeta = nullptr;
            offen_ = true;
            eof_ = felder_.isEmpty();
            if (!eof_) zeileLesen();
        }
    } catch (const FbException& e) {
        if (einMeta) einMeta->release();
        offen_ = false;
        eof_ = true;
        werfen(e);
    }
    v_.aktivitaet();
}

bool FbAbfrage::weiter()
{
    // Once at the end, or when not open, further calls return false without touching the server.
    if (!offen_ || eof_) return false;
    if (!rs_) { eof_ = true; return false; }
    Status s;
    try {
        if (rs_->fetchNext(&s, ausPuffer_.data()) == IStatus::RESULT_OK) {
            zeileLesen();
            return true;
        }
    } catch (const FbException& e) {
        // A failed fetch ends the result before the error is raised.
        eof_ = true;
        werfen(e);
    }
    eof_ = true;
    // At the end no row is current, so wert returns empty values.
    zeileDa_ = false;
    return false;
}

void FbAbfrage::zeileLesen()
{
    // Fields are decoded when read: most callers read a few fields of many rows.
    const int n = felder_.size();
    // zeile_ holds the decoded values of the current row; resetting the flags makes each field
    // decode again on its first read.
    if (zeile_.size() != n) zeile_.resize(n);
    dekodiert_.assign(size_t(n), 0);
    zeileDa_ = true;
}

QVariant FbAbfrage::feldDekodieren(int i) const
{
    IUtil* util = master()->getUtilInterface();
    {
        const FeldInfo& fi = feldInfo_[size_t(i)];
        const unsigned char* p = ausPuffer_.data() + fi.offset;
        short isNull = *reinterpret_cast<const short*>(ausPuffer_.data() + fi.nullOffset);
        // The null flag in the message decides NULL before the type is looked at.
        if (isNull) return QVariant();
        const unsigned typ = fi.typ;
        const int scale = fi.scale;
        // Scaled numbers become doubles. Example: stored 12345 with scale -2 gives 123.45. Short
        // and long values with scale 0 give int, and INT64 with scale 0 gives qint64.
        auto skaliert = [scale](qint64 x) -> QVariant {
            if (scale >= 0) return QVariant(x);
            return QVariant(double(x) / std::pow(10.0, -scale));
        };
        QVariant ergebnis;
        switch (typ) {
        case SQL_TEXT: {
            int l = int(fi.laenge);
            // CHAR columns come padded with blanks.
            while (l > 0 && p[l - 1] == ' ') --l;
            ergebnis = ausLatin1(reinterpret_cast<const char*>(p), l);
            break;
        }
        case SQL_VARYING: {
            unsigned short len;
            std::memcpy(&len, p, 2);
            ergebnis = ausLatin1(reinterpret_cast<const char*>(p + 2), len);
            break;
        }
        case SQL_SHORT: { short x; std::memcpy(&x, p, 2); ergebnis = scale < 0 ? skaliert(x) : QVariant(int(x)); break; }
        case SQL_LONG: { ISC_LONG x; std::memcpy(&x, p, 4); ergebnis = scale < 0 ? skaliert(x) : QVariant(int(x)); break; }
        case SQL_INT64: { ISC_INT64 x; std::memcpy(&x, p, 8); ergebnis = skaliert(x); break; }
        case SQL_FLOAT: { float x; std::memcpy(&x, p, 4); ergebnis = double(x); break; }
        case SQL_DOUBLE: case SQL_D_FLOAT: { double x; std::memcpy(&x, p, 8); ergebnis = x; break; }
        case SQL_BOOLEAN: ergebnis = bool(*p); break;
        case SQL_TYPE_DATE: {
            ISC_DATE x; std::memcpy(&x, p, sizeof x);
            unsigned y, m, d;
            util->decodeDate(x, &y, &m, &d);
            ergebnis = QDate(int(y), int(m), int(d));
            break;
        }
        case SQL_TYPE_TIME: {
            ISC_TIME x; std::memcpy(&x, p, sizeof x);
            unsigned h, mi, se, fr;
            util->decodeTime(x, &h, &mi, &se, &fr);
            // The engine counts time in ten-thousandths of a second, so dividing by 10 gives
            // milliseconds; 1234 becomes 123 ms. Encoding multiplies by 10 the other way.
            ergebnis = QTime(int(h), int(mi), int(se), int(fr / 10));
            break;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP x; std::memcpy(&x, p, sizeof x);
            unsigned y, m, d, h, mi, se, fr;
            util->decodeDate(x.timestamp_date, &y, &m, &d);
            util->decodeTime(x.timestamp_time, &h, &mi, &se, &fr);
            ergebnis = QDateTime(QDate(int(y), int(m), int(d)), QTime(int(h), int(mi), int(se), int(fr / 10)));
            break;
        }
        case SQL_BLOB: {
            ISC_QUAD id; std::memcpy(&id, p, sizeof id);
            // Blob subtype 1 is text and is read as a Latin-1 string; other subtypes come back as
            // QByteArray.
            if (fi.subTyp == 1) {
                ergebnis = blobLesen(v_.attachment(), v_.transaktion(), id, true, nullptr);
            } else {
                QByteArray roh;
                blobLesen(v_.attachment(), v_.transaktion(), id, false, &roh);
                ergebnis = roh;
            }
            break;
        }
        default:
            // Types not handled here read as an empty QVariant.
            ergebnis = QVariant();
        }
        return ergebnis;
    }
}

void FbAbfrage::schliessen()
{
    // Only the cursor is closed; the statement stays prepared, so the same text can run again with
    // new parameter values.
    if (rs_) {
        Status s;
        try { rs_->close(&s); } catch (const FbException&) { rs_->release(); }
        rs_ = nullptr;
    }
    offen_ = false;
    eof_ = true;
}

// Runs the statement without a cursor and returns the number of records it touched. When the
// statement has output columns, as with RETURNING, their values become the current row.
qint64 FbAbfrage::ausfuehren()
{
    schliessen();
    vorbereiten();
    Status s;
    std::vector<unsigned char> ein;
    IMessageMetadata* einMeta = nullptr;
    try {
        eingabeBauen(ein, einMeta);
        stmt_->execute(&s, v_.transaktion(), einMeta, ein.empty() ? nullptr : ein.data(),
                       felder_.isEmpty() ? nullptr : ausMeta_, felder_.isEmpty() ? nullptr : ausPuffer_.data());
        einMeta->release();
        einMeta = nullptr;
        if (!felder_.isEmpty()) zeileLesen();
        betroffen_ = qint64(stmt_->getAffectedRecords(&s));
    } catch (const FbException& e) {
        if (einMeta) einMeta->release();
        werfen(e);
    }
    v_.aktivitaet();
    return betroffen_;
}

int FbAbfrage::feldIndex(const QString& name) const
{
    // Callers read the same literal names row after row: remember literals by
    // address. Only static literal data (no allocated block) lives long enough.
    const bool literal = !name.data_ptr().isMutable() && !name.isNull();
    if (!literal) return feldIndexSuchen(name);
    const QChar* adr = name.constData();
    for (const auto& e : namenCache_)
        if (e.adresse == adr && e.laenge == name.size()) return e.index;
    int idx = feldIndexSuchen(name);
    if (idx >= 0 && namenCache_.size() < 32) namenCache_.push_back({adr, int(name.size()), idx});
    return idx;
}

// Tries the exact name first, then its upper-case form, and returns -1 when neither is a field.
int FbAbfrage::feldIndexSuchen(const QString& name) const
{
    auto it = feldIndex_.constFind(name);
    if (it != feldIndex_.constEnd()) return it.value();
    it = feldIndex_.constFind(name.toUpper());
    return it == feldIndex_.constEnd() ? -1 : it.value();
}

QVariant FbAbfrage::wert(int i) const
{
    // A bad index throws even when no row is current.
    if (i < 0 || i >= felder_.size()) throw DbFehler(QStringLiteral("Feldnummer %1 gibt es nicht").arg(i));
    if (!zeileDa_) return {};   // no current row
    // A field is decoded on its first read in a row; later reads return the cached value until the
    // next fetch.
    if (!dekodiert_[size_t(i)]) {
        zeile_[i] = feldDekodieren(i);
        dekodiert_[size_t(i)] = 1;
    }
    return zeile_[i];
}

QVariant FbAbfrage::wert(const QString& name) const
{
    int i = feldIndex(name);
    if (i < 0) throw DbFehler(QStringLiteral("Feld '%1' nicht gefunden").arg(name));
    return wert(i);
}

QVector<QVariant> FbAbfrage::zeile() const
{
    QVector<QVariant> z;
    for (int i = 0; i < felder_.size(); ++i) z << wert(i);
    return z;
}

bool FbAbfrage::istNull(const QString& name) const { return wert(name).isNull(); }
int FbAbfrage::feldPruefen(const QString& name) const
{
    int i = feldIndex(name);
    if (i < 0) throw DbFehler(QStringLiteral("Feld '%1' nicht gefunden (Felder: %2)").arg(name, felder_.join(QStringLiteral(", "))));
    return i;
}

// An unknown field throws with the list of fields. Text fields are read straight from the buffer,
// with CHAR padding removed and NULL giving an empty string. Dates come as dd.MM.yyyy, timestamps
// with hh:mm:ss, and other types through toString.
QString FbAbfrage::text(const QString& name) const
{
    const int i = feldPruefen(name);
    if (!zeileDa_) return {};
    // Plain text and integers straight from the message buffer.
    const FeldInfo& fi = feldInfo_[size_t(i)];
    if (fi.typ == SQL_VARYING || fi.typ == SQL_TEXT) {
        if (*reinterpret_cast<const short*>(ausPuffer_.data() + fi.nullOffset)) return {};
        const unsigned char* p = ausPuffer_.data() + fi.offset;
        if (fi.typ == SQL_VARYING) {
            unsigned short len;
            std::memcpy(&len, p, 2);
            return ausLatin1(reinterpret_cast<const char*>(p + 2), len);
        }
        int l = int(fi.laenge);
        while (l > 0 && p[l - 1] == ' ') --l;
        return ausLatin1(reinterpret_cast<const char*>(p), l);
    }
    QVariant w = wert(i);
    if (w.typeId() == QMetaType::QDate) return w.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (w.typeId() == QMetaType::QDateTime) return w.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    return w.toString();
}
// Unscaled integers come straight from the buffer, NULL giving 0. Scaled values are rounded:
// 123.45 gives 123. Text goes through toLongLong, so text that is not a number gives 0.
qint64 FbAbfrage::zahl(const QString& name) const
{
    const int i = feldPruefen(name);
    if (!zeileDa_) return 0;
    const FeldInfo& fi = feldInfo_[size_t(i)];
    if (fi.scale == 0 && (fi.typ == SQL_LONG || fi.typ == SQL_SHORT || fi.typ == SQL_INT64)) {
        if (*reinterpret_cast<const short*>(ausPuffer_.data() + fi.nullOffset)) return 0;
        const unsigned char* p = ausPuffer_.data() + fi.offset;
        if (fi.typ == SQL_LONG) { ISC_LONG x; std::memcpy(&x, p, 4); return x; }
        if (fi.typ == SQL_SHORT) { short x; std::memcpy(&x, p, 2); return x; }
        ISC_INT64 x; std::memcpy(&x, p, 8); return x;
    }
    QVariant w = wert(i);
    if (w.typeId() == QMetaType::Double) return qRound64(w.toDouble());
    return w.toLongLong();
}
double FbAbfrage::gleitzahl(const QString& name) const { return wert(name).toDouble(); }
// A text field is parsed as dd.MM.yyyy, and a timestamp keeps only its date. Anything that does
// not convert gives an invalid QDate.
QDate FbAbfrage::datum(const QString& name) const
{
    QVariant w = wert(name);
    if (w.typeId() == QMetaType::QDateTime) return w.toDateTime().date();
    if (w.typeId() == QMetaType::QString) return QDate::fromString(w.toString(), QStringLiteral("dd.MM.yyyy"));
    return w.toDate();
}

// ---------------------------------------------------------------- scripts

QStringList skriptZerlegen(const QString& skript)
{
    // Splits a script at its current terminator, dropping comments and keeping quoted text whole;
    // trailing text without a terminator becomes the last statement. Example: "SET TERM ^ ;" ends
    // at ";" and leaves "SET TERM ^", which the pattern turns into the new terminator. Later
    // statements then end at "^" until "SET TERM ; ^".
    QStringList out;
    QString term = QStringLiteral(";");
    QString cur;
    const int n = skript.size();
    int i = 0;
    auto abschliessen = [&]() {
        QString t = cur.trimmed();
        cur.clear();
        if (t.isEmpty()) return;
        // SET TERM changes the terminator and is no statement.
        static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                                QRegularExpression::CaseInsensitiveOption);
        auto m = setTerm.match(t);
        if (m.hasMatch()) { term = m.captured(1); return; }
        out << t;
    };
    while (i < n) {
        QChar c = skript[i];
        if (c == '\'' || c == '"') {
            const int j = zitatEnde(skript, i);
            cur += skript.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        if (c == '-' && i + 1 < n && skript[i + 1] == '-') {
            int j = skript.indexOf('\n', i);
            // A line comment is skipped up to its newline; the newline itself is kept as part of
            // the statement.
            if (j < 0) j = n;
            i = j;
            continue;
        }
        if (c == '/' && i + 1 < n && skript[i + 1] == '*') {
            int j = skript.indexOf(QLatin1String("*/"), i + 2);
            i = j < 0 ? n : j + 2;
            continue;
        }
        // The terminator is matched as plain text, case as written, anywhere outside quotes and
        // comments, and can be longer than one character.
        if (skript.mid(i, term.size()) == term) {
            // "SET TERM ^ ;" ends with the old terminator.
            abschliessen();
            i += term.size();
            continue;
        }
        cur += c;
        ++i;
    }
    abschliessen();
    return out;
}

} // namespace wk::db

/*
 * Wraps one pxlib document per ParadoxTabelle: oeffnen resets all state, opens the .DB file with
 * an error handler that sends pxlib's messages into meldungen_, reads the field list and looks for
 * the memo file beside the table. zeile then decodes one record field by field into QVariants, and
 * memo texts are taken from the .MB file by memoLesen rather than by pxlib. Each failure leaves a
 * German text in fehler_, with the collected pxlib messages appended in parentheses when there are
 * any. meldungen_ is emptied at the start of each open and each record, so a message only ever
 * names the complaints of the current call.
 */
#include "import/wk5/Paradox.h"

#include <QFileInfo>
#include <QDir>
#include <QStringDecoder>

// pxlib's header has no C++ linkage block of its own.
extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

namespace wk::import::wk5 {

namespace {

// C callback handed to PX_new3; daten is the object passed there as the last argument, so messages
// reach the table that opened the document, and with no object they are dropped.
void fehlerBehandlung(pxdoc_t*, int art, const char* text, void* daten)
{
    if (daten) static_cast<ParadoxTabelle*>(daten)->meldung(art, text);
}

// Julian day number of 1 January of year 1 minus one: Paradox counts days from there.
constexpr long TagNull = 1721425;

// PX_boot has to run before pxlib is used; the function-local static in the constructor runs it
// with the first ParadoxTabelle and never again.
struct Boot {
    Boot() { PX_boot(); }
};

} // namespace

// Turns the header's DOS code page into a QStringDecoder name; 0, as set when the header is
// missing, and every unlisted number fall back to windows-1252.
QByteArray codepageName(int codepage)
{
    switch (codepage) {
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 852: return "IBM852";
    case 1250: return "windows-1250";
    case 1252: return "windows-1252";
    default: return "windows-1252";
    }
}

ParadoxTabelle::ParadoxTabelle()
{
    static Boot boot;
}

ParadoxTabelle::~ParadoxTabelle()
{
    schliessen();
}

// doc_ is reset to null after PX_delete, so the destructor and a later oeffnen can both call this
// after an earlier close without freeing twice.
void ParadoxTabelle::schliessen()
{
    if (memoDatei_.isOpen()) memoDatei_.close();
    if (doc_) {
        PX_close(doc_);
        PX_delete(doc_);
        doc_ = nullptr;
    }
}

// A null text from pxlib becomes an empty message; art separates warnings from everything else,
// which is reported as an error.
void ParadoxTabelle::meldung(int art, const char* text)
{
    // pxlib speaks English; the protocol keeps its words behind a German lead.
    const QString t = QString::fromLocal8Bit(text ? text : "").trimmed();
    if (art == PX_Warning) meldungen_ << QStringLiteral("Hinweis der Paradox-Bibliothek: ") + t;
    else meldungen_ << QStringLiteral("Fehler der Paradox-Bibliothek: ") + t;
}

bool ParadoxTabelle::oeffnen(const QString& pfad)
{
    // Everything from a previous table is dropped first, so a failed open leaves an object with no
    // fields and anzahl() of 0.
    schliessen();
    felder_.clear();
    meldungen_.clear();
    fehler_.clear();
    pfad_ = pfad;
    anzahl_ = 0;
    memo_ = false;
    const QString name = QFileInfo(pfad).fileName();
    if (!QFileInfo(pfad).isFile()) {
        fehler_ = QStringLiteral("Die Tabelle %1 wurde nicht gefunden.").arg(name);
        return false;
    }
    doc_ = PX_new3(fehlerBehandlung, nullptr, nullptr, nullptr, this);
    if (!doc_) {
        fehler_ = QStringLiteral("Die Tabelle %1 konnte nicht gelesen werden (kein Speicher).").arg(name);
        return false;
    }
    // The handler may already have collected pxlib's reasons during the failed open; they are
    // appended before schliessen frees the half-opened document.
    if (PX_open_file(doc_, QFile::encodeName(pfad).constData()) < 0) {
        fehler_ = QStringLiteral("Die Datei %1 ist keine lesbare Paradox-Tabelle.").arg(name);
        if (!meldungen_.isEmpty()) fehler_ += QStringLiteral(" (") + meldungen_.join(QStringLiteral("; ")) + u')';
        schliessen();
        return false;
    }
    const pxhead_t* kopf = doc_->px_head;
    anzahl_ = PX_get_num_records(doc_);
    codepage_ = kopf ? kopf->px_doscodepage : 0;
    satzlaenge_ = PX_get_recordsize(doc_);
    const int n = PX_get_num_fields(doc_);
    pxfield_t* f = PX_get_fields(doc_);
    // Field names are decoded from the header's code page and trimmed; the lengths kept here later
    // give each field's offset within the raw record.
    for (int i = 0; i < n && f; ++i) {
        QStringDecoder dec(codepageName(codepage_).constData());
        felder_.push_back({QString(dec(QByteArray(f[i].px_fname ? f[i].px_fname : ""))).trimmed(), int(f[i].px_ftype), f[i].px_flen});
    }
    // The memo file sits beside the table with the same name, in either case. It is read here
    // rather than by pxlib, whose reader of memo files overruns its stack on some files.
    const QFileInfo fi(pfad);
    // Only the first spelling that exists is used; if it cannot be opened, memo_ stays false and
    // memo fields longer than their inline part report the missing .MB file.
    for (const QString& endung : {QStringLiteral(".MB"), QStringLiteral(".mb"), QStringLiteral(".Mb")}) {
        const QString mb = fi.dir().filePath(fi.completeBaseName() + endung);
        if (QFileInfo(mb).isFile()) {
            memoDatei_.setFileName(mb);
            memo_ = memoDatei_.open(QIODevice::ReadOnly);
            break;
        }
    }
    return true;
}

int ParadoxTabelle::memoLesen(const char* d, int laenge, QVariant& v, QString& fehler)
{
    // The record holds the memo's start and, in its last ten bytes, where the whole text lies in the
    // memo file: offset (block and slot), length and a change counter, little-endian.
    if (laenge < 10) return 0;
    // Reads n bytes little-endian by shifting in the last byte first, so the bytes 10 02 00 00
    // give 0x0210.
    const auto u = [](const char* p, int n) {
        quint32 x = 0;
        for (int i = n - 1; i >= 0; --i) x = (x << 8) | quint8(p[i]);
        return x;
    };
    const int vorn = laenge - 10;
    const quint32 ort = u(d + vorn, 4);
    const quint32 groesse = u(d + vorn + 4, 4);
    if (groesse == 0) return 0;
    if (groesse <= quint32(vorn)) {
        v = text(d, int(groesse));
        return 1;
    }
    if (!memo_) {
        fehler = QStringLiteral("die Memodatei (.MB) fehlt");
        return -1;
    }
    // Lengths above 64 MiB are refused before anything is read, so a damaged field cannot demand a
    // huge buffer.
    if (groesse > 64u * 1024u * 1024u) {
        fehler = QStringLiteral("unplausible Länge %1").arg(groesse);
        return -1;
    }
    // The low byte of the location is the slot and the rest the block offset: 0x00003405 gives
    // block 0x3400 and slot 5, while slot 0xFF marks a memo with blocks of its own.
    const qint64 block = qint64(ort & 0xFFFFFF00u);
    const int platz = int(ort & 0xFFu);
    qint64 start = 0;
    if (platz == 0xFF) {
        start = block + 9;   // a memo of its own blocks: 9 bytes of head
    } else {
        // Several small memos share a block: a table of 5-byte slots behind a 12-byte head.
        if (!memoDatei_.seek(block + 12 + qint64(platz) * 5)) {
            fehler = QStringLiteral("Verweis außerhalb der Memodatei");
            return -1;
        }
        const QByteArray eintrag = memoDatei_.read(5);
        if (eintrag.size() != 5) {
            fehler = QStringLiteral("Verweis außerhalb der Memodatei");
            return -1;
        }
        // The first byte of the slot entry counts 16-byte units from the block start, so 3 means
        // the text begins 48 bytes into the block.
        start = block + qint64(quint8(eintrag[0])) * 16;
    }
    // Checked against the file size before seeking, so a location past the end is reported instead
    // of producing a short read.
    if (start + qint64(groesse) > memoDatei_.size() || !memoDatei_.seek(start)) {
        fehler = QStringLiteral("Verweis außerhalb der Memodatei");
        return -1;
    }
    const QByteArray daten = memoDatei_.read(qint64(groesse));
    if (daten.size() != qint64(groesse)) {
        fehler = QStringLiteral("die Memodatei ist zu kurz");
        return -1;
    }
    v = text(daten.constData(), int(daten.size()));
    return 1;
}

// Cuts at the first NUL because fixed-width fields are padded with zero bytes; the rest is decoded
// from the table's code page.
QString ParadoxTabelle::text(const char* daten, int laenge) const
{
    QByteArray roh(daten, laenge);
    const int ende = roh.indexOf('\0');
    if (ende >= 0) roh.truncate(ende);
    QStringDecoder dec(codepageName(codepage_).constData());
    return QString(dec(roh));
}

bool ParadoxTabelle::zeile(int nr, QVector<QVariant>& werte)
{
    werte.clear();
    fehler_.clear();
    meldungen_.clear();
    if (!doc_ || nr < 0 || nr >= anzahl_) {
        // Records are counted from 0 but messages count from 1, so record 0 is reported as
        // Datensatz 1.
        fehler_ = QStringLiteral("Datensatz %1 gibt es nicht.").arg(nr + 1);
        return false;
    }
    std::vector<char> satz(size_t(satzlaenge_) + 1, 0);
    if (!PX_get_record(doc_, nr, satz.data())) {
        fehler_ = QStringLiteral("Datensatz %1 ist nicht lesbar.").arg(nr + 1);
        if (!meldungen_.isEmpty()) fehler_ += QStringLiteral(" (") + meldungen_.join(QStringLiteral("; ")) + u')';
        return false;
    }
    // Fields follow each other in felder_ order without gaps, so each offset is the sum of the
    // lengths before it.
    int pos = 0;
    for (const ParadoxFeld& f : felder_) {
        char* d = satz.data() + pos;
        pos += f.laenge;
        QVariant v;
        int r = 0;
        // A field of nothing but zero bytes is empty in every type.
        if (std::all_of(d, d + f.laenge, [](char c) { return c == 0; })) {
            werte.push_back(v);
            continue;
        }
        switch (f.typ) {
        case pxfAlpha: {
            char* s = nullptr;
            // pxlib allocates the converted string; it is released through the document's own free
            // function once it has been copied into a QString.
            r = PX_get_data_alpha(doc_, d, f.laenge, &s);
            if (r > 0 && s) {
                v = text(s, int(std::strlen(s)));
                doc_->free(doc_, s);
            }
            break;
        }
        case pxfShort: {
            short int s = 0;
            r = PX_get_data_short(doc_, d, f.laenge, &s);
            if (r > 0) v = qlonglong(s);
            break;
        }
        case pxfLong:
        case pxfAutoInc: {
            long l = 0;
            r = PX_get_data_long(doc_, d, f.laenge, &l);
            if (r > 0) v = qlonglong(l);
            break;
        }
        // Dates are day counts; adding TagNull gives the serial day number PX_SdnToGregorian
        // expects, and a count of 0 or less, or a date QDate rejects, stays null.
        case pxfDate: {
            long l = 0;
            r = PX_get_data_long(doc_, d, f.laenge, &l);
            if (r > 0) {
                int j = 0, m = 0, t = 0;
                PX_SdnToGregorian(l + TagNull, &j, &m, &t);
                if (l > 0 && QDate(j, m, t).isValid()) v = QDate(j, m, t);
            }
            break;
        }
        case pxfLogical: {
            char c = 0;
            r = PX_get_data_byte(doc_, d, f.laenge, &c);
            if (r > 0) v = QString(c ? QStringLiteral("T") : QStringLiteral("F"));
            break;
        }
        case pxfNumber:
        case pxfCurrency: {
            double x = 0;
            r = PX_get_data_double(doc_, d, f.laenge, &x);
            if (r > 0) v = x;
            break;
        }
        case pxfTimestamp: {
            double x = 0;
            r = PX_get_data_double(doc_, d, f.laenge, &x);
            if (r > 0) {
                // Timestamps are milliseconds; dividing by 86400000 keeps only whole days, so the
                // time of day is lost and the value is a QDate.
                const long tage = long(x / 86400000.0);
                int j = 0, m = 0, t = 0;
                PX_SdnToGregorian(tage + TagNull, &j, &m, &t);
                v = QDate(j, m, t);
            }
            break;
        }
        case pxfMemoBLOb:
        case pxfFmtMemoBLOb: {
            QString fehlerText;
            // A memo problem ends the record here with its own message, so the generic field
            // message below is never used for memos.
            r = memoLesen(d, f.laenge, v, fehlerText);
            if (r < 0) {
                fehler_ = QStringLiteral("Das Memofeld %1 von Datensatz %2 ist nicht lesbar: %3").arg(f.name).arg(nr + 1).arg(fehlerText);
                return false;
            }
            break;
        }
        default:
            // Pictures, OLE and binary fields hold nothing the logbook keeps.
            r = 0;
            break;
        }
        // A negative result from a pxlib getter fails the whole record; werte then holds only the
        // fields before the bad one.
        if (r < 0) {
            fehler_ = QStringLiteral("Feld %1 von Datensatz %2 ist nicht lesbar.").arg(f.name).arg(nr + 1);
            if (!meldungen_.isEmpty()) fehler_ += QStringLiteral(" (") + meldungen_.join(QStringLiteral("; ")) + u')';
            return false;
        }
        werte.push_back(v);
    }
    return true;
}

} // namespace wk::import::wk5

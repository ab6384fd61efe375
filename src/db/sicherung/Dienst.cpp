/*
 * Drives Firebird backup and restore through one services-manager attachment. The constructor
 * attaches and starten sends a start block built by Startblock. After that the object polls query
 * in a loop, and auswerten parses each answer into an Antwort. Output bytes are cut into lines by
 * zeilenAusgeben. beobachtet wraps the caller's line callback to note error lines and the
 * restore's closing line in fertig_ and fehlerZeilen_. ausgangPruefen then turns those findings
 * into a DbFehler, so beobachtet must run before the output is read and ausgangPruefen after it.
 */
#include "db/sicherung/Dienst.h"

#include "db/FbIntern.h"

#include <ibase.h>

#include <QFile>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

using namespace Firebird;

namespace wk::db::sicherung {

namespace {

// Borrows a status object from the master interface for one scope and disposes of it at the end.
// Taking its address yields the throwing wrapper, so passing &s to a Firebird call makes failures
// arrive as FbException.
struct Status {
    IStatus* st = fbMaster()->getStatus();
    ThrowStatusWrapper w{st};
    ~Status() { st->dispose(); }
    ThrowStatusWrapper* operator&() { return &w; }
};

// Little-endian readers for the lengths in service answers: the bytes 0x10 0x01 give 272.
unsigned zahl2(const unsigned char* p) { return unsigned(p[0]) | (unsigned(p[1]) << 8); }
unsigned zahl4(const unsigned char* p)
{
    return unsigned(p[0]) | (unsigned(p[1]) << 8) | (unsigned(p[2]) << 16) | (unsigned(p[3]) << 24);
}

// Text of the services: file names and messages travel as bytes of this system.
QByteArray dateiname(const QString& s) { return QFile::encodeName(s); }

// What one answer of the services manager said.
struct Antwort {
    QByteArray text;           // isc_info_svc_line / isc_info_svc_to_eof data
    bool textDa = false;
    unsigned stdinBedarf = 0;  // bytes the service wants to read
    bool nichtBereit = false;  // isc_info_data_not_ready
    // Set by isc_info_truncated; the backup stream loop asks again when it is set.
    bool abgeschnitten = false;
};

// Walks the tagged items up to isc_info_end or the buffer end, joining the texts of several items.
// When fewer than the two or four length bytes remain, the answer gathered so far is returned.
Antwort auswerten(const unsigned char* p, const unsigned char* ende)
{
    Antwort a;
    while (p < ende && *p != isc_info_end) {
        const unsigned char art = *p++;
        switch (art) {
        case isc_info_svc_line:
        case isc_info_svc_to_eof: {
            if (ende - p < 2) return a;
            const unsigned n = zahl2(p);
            p += 2;
            a.text.append(reinterpret_cast<const char*>(p), int(n));
            a.textDa = true;
            p += n;
            break;
        }
        case isc_info_svc_stdin:
            if (ende - p < 4) return a;
            a.stdinBedarf = zahl4(p);
            p += 4;
            break;
        case isc_info_data_not_ready: a.nichtBereit = true; break;
        case isc_info_truncated: a.abgeschnitten = true; break;
        case isc_info_svc_timeout: break;
        default: return a;   // unknown item: stop reading this answer
        }
    }
    return a;
}

// Appends neu to the carried-over rest and hands each complete line to zeile, dropping a trailing
// CR. An unfinished tail stays in rest for the next call unless alles flushes it. For example,
// rest "ab" and neu "c\nd" give the line "abc" and leave "d".
void zeilenAusgeben(QByteArray& rest, const QByteArray& neu, const FbDienst::Zeile& zeile, bool alles)
{
    rest += neu;
    int pos;
    while ((pos = int(rest.indexOf('\n'))) >= 0) {
        QByteArray z = rest.left(pos);
        rest.remove(0, pos + 1);
        if (z.endsWith('\r')) z.chop(1);
        if (zeile) zeile(QString::fromLocal8Bit(z));
    }
    if (alles && !rest.isEmpty()) {
        if (zeile) zeile(QString::fromLocal8Bit(rest));
        rest.clear();
    }
}

} // namespace

FbDienst::FbDienst(const QString& dienst, const QString& benutzer, const QString& passwort)
{
    FbVerbindung::umgebungVorbereiten();
    // The embedded restore asks on the console for the next volume of a
    // backup that ends early and waits for an answer: it gets none here.
    static const bool stillgelegt = [] {
        // Runs once per process through the static initialiser. Standard input is pointed at
        // /dev/null, so such a prompt reads end of file; if /dev/null cannot be opened, stdin
        // stays as it is.
        const int leer = ::open("/dev/null", O_RDONLY);
        if (leer >= 0) {
            ::dup2(leer, STDIN_FILENO);
            ::close(leer);
        }
        return true;
    }();
    (void)stillgelegt;
    Status s;
    IXpbBuilder* spb = nullptr;
    IProvider* prov = nullptr;
    try {
        // User and password go into the attach block as Latin-1. The dispatcher and the block are
        // released right after attaching, so svc_ is the only object kept. On failure whatever was
        // obtained is released before fbFehlerWerfen throws.
        spb = fbMaster()->getUtilInterface()->getXpbBuilder(&s, IXpbBuilder::SPB_ATTACH, nullptr, 0);
        spb->insertString(&s, isc_spb_user_name, benutzer.toLatin1().constData());
        spb->insertString(&s, isc_spb_password, passwort.toLatin1().constData());
        prov = fbMaster()->getDispatcher();
        svc_ = prov->attachServiceManager(&s, dateiname(dienst).constData(), spb->getBufferLength(&s),
                                          spb->getBuffer(&s));
        prov->release();
        spb->dispose();
    } catch (const FbException& e) {
        if (prov) prov->release();
        if (spb) spb->dispose();
        fbFehlerWerfen(e);
    }
}

FbDienst::~FbDienst()
{
    // If detach fails, the interface is only released and the error goes no further, since a
    // destructor must not throw.
    if (!svc_) return;
    Status s;
    try {
        svc_->detach(&s);
    } catch (const FbException&) {
        svc_->release();
    }
}

void FbDienst::starten(const QByteArray& spb)
{
    Status s;
    try {
        svc_->start(&s, unsigned(spb.size()), reinterpret_cast<const unsigned char*>(spb.constData()));
    } catch (const FbException& e) {
        fbFehlerWerfen(e);
    }
}

namespace {
// A start block of the services: action, then tagged values.
class Startblock {
public:
    // Strings carry a two-byte little-endian length, numbers take four bytes little-endian, and
    // flags are the bare tag. For example, text(tag, "stdin") appends tag, 5, 0 and then the five
    // bytes.
    explicit Startblock(unsigned char aktion) { b_.append(char(aktion)); }
    void text(unsigned char tag, const QByteArray& wert)
    {
        b_.append(char(tag));
        b_.append(char(wert.size() & 0xff));
        b_.append(char((wert.size() >> 8) & 0xff));
        b_.append(wert);
    }
    void zahl(unsigned char tag, unsigned wert)
    {
        b_.append(char(tag));
        for (int i = 0; i < 4; ++i) b_.append(char((wert >> (8 * i)) & 0xff));
    }
    void marke(unsigned char tag) { b_.append(char(tag)); }
    const QByteArray& bytes() const { return b_; }
private:
    QByteArray b_;
};
} // namespace

// Asks for one output line per query until the service sends an empty line; a not-ready answer is
// simply asked again. On a query error the pending text is flushed to zeile before the error is
// thrown, so the lines that explain it still arrive.
void FbDienst::zeilenLesen(const Zeile& zeile)
{
    const unsigned char wunsch[] = {isc_info_svc_line};
    std::vector<unsigned char> puffer(16384);
    QByteArray rest;
    Status s;
    for (;;) {
        try {
            svc_->query(&s, 0, nullptr, sizeof wunsch, wunsch, unsigned(puffer.size()), puffer.data());
        } catch (const FbException& e) {
            zeilenAusgeben(rest, {}, zeile, true);
            fbFehlerWerfen(e);
        }
        const Antwort a = auswerten(puffer.data(), puffer.data() + puffer.size());
        if (a.nichtBereit) continue;
        // An empty or absent line item marks the end of the service's output.
        if (!a.textDa || a.text.isEmpty()) break;
        // One line per answer, without its line end.
        zeilenAusgeben(rest, a.text + '\n', zeile, false);
    }
    zeilenAusgeben(rest, {}, zeile, true);
}

// Resets the findings before each run. The returned lambda writes into this object's fields, so it
// must not outlive the object.
FbDienst::Zeile FbDienst::beobachtet(const Zeile& zeile)
{
    fertig_ = false;
    fehlerZeilen_.clear();
    return [this, zeile](const QString& t) {
        // A restore that meets an error or a backup that ends early may end
        // without an error status: its own lines are what tells.
        if (t.contains(QLatin1String("ERROR:"))) fehlerZeilen_ << t.trimmed();
        if (t.contains(QLatin1String("finishing, closing, and going home"))) fertig_ = true;
        if (t.contains(QLatin1String("Database is not online"))) fehlerZeilen_ << t.trimmed();
        if (zeile) zeile(t);
    };
}

// A backup passes when there are no error lines; a restore also needs the closing line. Otherwise
// the German message, followed by the error lines joined with blanks, is thrown as a DbFehler.
void FbDienst::ausgangPruefen(bool wiederherstellung) const
{
    if (fehlerZeilen_.isEmpty() && (fertig_ || !wiederherstellung)) return;
    QString text = wiederherstellung ? QStringLiteral("Die Wiederherstellung wurde nicht vollständig abgeschlossen.")
                                     : QStringLiteral("Die Sicherung wurde nicht vollständig abgeschlossen.");
    if (!fehlerZeilen_.isEmpty()) text += QLatin1Char(' ') + fehlerZeilen_.join(QLatin1Char(' '));
    throw DbFehler(text);
}

// With a file the service writes it itself and reports verbose lines. Without one, the backup
// bytes come back as isc_info_svc_to_eof data and go to daten, and no output is checked for error
// lines.
void FbDienst::sichern(const QString& datenbank, const QString& datei, const Zeile& zeile,
                       const std::function<void(const char*, int)>& daten)
{
    Startblock b(isc_action_svc_backup);
    b.text(isc_spb_dbname, dateiname(datenbank));
    const bool strom = datei.isEmpty();
    b.text(isc_spb_bkp_file, strom ? QByteArray("stdout") : dateiname(datei));
    if (!strom) b.marke(isc_spb_verbose);
    starten(b.bytes());
    if (!strom) {
        zeilenLesen(beobachtet(zeile));
        ausgangPruefen(false);
        return;
    }
    const unsigned char wunsch[] = {isc_info_svc_to_eof};
    // The answer's length travels in 16 bits: a bigger buffer would be cut to its low bits.
    std::vector<unsigned char> puffer(60000);
    Status s;
    for (;;) {
        try {
            svc_->query(&s, 0, nullptr, sizeof wunsch, wunsch, unsigned(puffer.size()), puffer.data());
        } catch (const FbException& e) {
            fbFehlerWerfen(e);
        }
        const Antwort a = auswerten(puffer.data(), puffer.data() + puffer.size());
        if (!a.text.isEmpty() && daten) daten(a.text.constData(), int(a.text.size()));
        // Keeps asking while data came, the service is not ready or the answer was cut; the first
        // complete, empty answer ends the stream.
        if (a.nichtBereit || a.abgeschnitten || !a.text.isEmpty()) continue;
        break;
    }
}

void FbDienst::wiederherstellen(const QString& datei, const QString& datenbank, bool ersetzen, const Zeile& zeile,
                                const std::function<qint64(char*, qint64)>& lesen)
{
    Startblock b(isc_action_svc_restore);
    b.text(isc_spb_bkp_file, lesen ? QByteArray("stdin") : dateiname(datei));
    b.text(isc_spb_dbname, dateiname(datenbank));
    // The new database gets 3000 page buffers; ersetzen picks replace over create.
    b.zahl(isc_spb_res_buffers, 3000);
    b.zahl(isc_spb_options, ersetzen ? isc_spb_res_replace : isc_spb_res_create);
    b.marke(isc_spb_verbose);
    starten(b.bytes());
    const Zeile z = beobachtet(zeile);
    if (!lesen) {
        zeilenLesen(z);
        ausgangPruefen(true);
        return;
    }
    // The service asks for the backup piece by piece and talks in between.
    const unsigned char wunsch[] = {isc_info_svc_stdin, isc_info_svc_line};
    std::vector<unsigned char> puffer(16384);
    std::vector<char> senden;
    QByteArray rest;
    // How many bytes the service asked for in its last answer; 0 means nothing is sent with the
    // next query.
    unsigned bedarf = 0;
    bool dateiEnde = false;
    Status s;
    for (;;) {
        senden.clear();
        if (bedarf > 0) {
            // At most 32768 bytes go per send. The block is the tag, two length bytes, the data
            // and isc_info_end, so 1000 bytes read give a 1004-byte block.
            const unsigned max = std::min<unsigned>(bedarf, 32768);
            senden.resize(3 + max + 1);
            qint64 gelesen = dateiEnde ? 0 : lesen(senden.data() + 3, max);
            // Once lesen returns 0 or less, it is not called again, and empty blocks answer
            // further requests to tell the service that the backup has ended.
            if (gelesen <= 0) {
                gelesen = 0;
                dateiEnde = true;
            }
            senden[0] = char(isc_info_svc_line);
            senden[1] = char(gelesen & 0xff);
            senden[2] = char((gelesen >> 8) & 0xff);
            senden[size_t(3 + gelesen)] = char(isc_info_end);
            senden.resize(size_t(4 + gelesen));
        }
        try {
            svc_->query(&s, unsigned(senden.size()),
                        senden.empty() ? nullptr : reinterpret_cast<const unsigned char*>(senden.data()), sizeof wunsch,
                        wunsch, unsigned(puffer.size()), puffer.data());
        } catch (const FbException& e) {
            zeilenAusgeben(rest, {}, z, true);
            fbFehlerWerfen(e);
        }
        const Antwort a = auswerten(puffer.data(), puffer.data() + puffer.size());
        bedarf = a.stdinBedarf;
        if (!a.text.isEmpty()) zeilenAusgeben(rest, a.text + '\n', z, false);
        // Goes on while the service wants input, is not ready or still talks; only an answer with
        // none of these ends the loop.
        if (bedarf > 0 || a.nichtBereit || !a.text.isEmpty()) continue;
        break;
    }
    zeilenAusgeben(rest, {}, z, true);
    ausgangPruefen(true);
}

} // namespace wk::db::sicherung

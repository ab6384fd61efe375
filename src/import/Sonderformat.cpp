/*
 * Defines the columns of the special import format and the text helpers around them: matching
 * header titles, reading quality marks, GUIDs, vague dates and ascent types, converting
 * Windows-1252, and splitting semicolon-separated lines into fields. CsvLeser reads a device in
 * blocks. Its constructor detects the encoding in a first pass and counts the non-blank lines in a
 * second, and naechster then hands out records, joining lines while a quoted field is still open
 * and handing lines back when a quote never closes. fremdeDatei runs a CsvLeser over the file's
 * first block to tell other file types and other separators apart, and erwartetesFormat writes the
 * expected layout into the protocol.
 */
#include "import/Sonderformat.h"

#include <QBuffer>
#include <QHash>
#include <QRegularExpression>
#include <array>

namespace wk::import {

namespace {

// name is the staging table's column; titel and weitere are header titles, and spalteZuTitel
// matches a header against all three.
struct SpaltenInfo {
    const char* name;
    const char* titel;
    std::initializer_list<const char*> weitere;   // further titles spreadsheets use
};

// The position in this array is the column index that spaltenName, spaltenTitel and spalteZuTitel
// use, so the order here is the file's default column order.
const std::array<SpaltenInfo, SpaltenAnzahl> Spalten = {{
    {"LAND", "Land", {"Länderkürzel", "NKZ"}},
    {"REGION", "Region", {}},
    {"GEBIET", "Gebiet", {"Klettergebiet"}},
    {"SKALA", "Skala", {"Bewertungsskala"}},
    {"DATUM", "Datum", {"Begehungsdatum"}},
    {"GIPFEL", "Gipfel", {"Gipfelname"}},
    {"GTYP", "Gipfeltyp", {"Typ"}},
    {"WEG", "Weg", {"Wegname", "Route"}},
    {"GRAD", "Grad", {"Einstufung", "Schwierigkeit"}},
    {"SPRUNG", "Sprung", {"Sprunggrad"}},
    {"STIL", "Stil", {"Begehungsstil"}},
    {"ART", "Art", {"Begehungsart"}},
    {"GEZBEG", "Zählung", {"GEZ", "gezählte Begehung"}},
    {"TEILNEHMER", "Teilnehmer", {"Seilschaft", "Partner", "Seilpartner"}},
    {"NOTIZ", "Notiz", {"Notizen", "Bemerkung", "Bemerkungen"}},
    {"Q_GIPFEL", "Qualität Gipfel", {"QG"}},
    {"Q_WEG", "Qualität Weg", {"QW"}},
    {"SI", "Sicherung", {}},
    {"VORSTEIGER", "Vorsteiger", {}},
    {"GRDO", "Original-Einstufung", {"Originalgrad", "Einstufung original"}},
    {"GIPFEL_GUID", "Gipfel-GUID", {}},
    {"WEG_GUID", "Weg-GUID", {}},
}};

// Keeps only lower-cased letters and digits, e.g. " Qualität-Weg " gives "qualitätweg", which
// matches the title "Qualität Weg"; the name "Q_WEG" gives "qweg".
QString titelSchluessel(const QString& t)
{
    QString s;
    for (QChar c : t.trimmed().toLower())
        if (c.isLetterOrNumber())
            s += c;
    return s;
}

// Windows-1252 in 0x80..0x9F; 0 where the code page leaves the byte unused.
constexpr std::array<char16_t, 32> Cp1252 = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// A record over more lines than this is taken for a quote that was never closed.
constexpr int ZeilenJeDatensatzMax = 100;
// Read size for CsvLeser's blocks, and also the size of fremdeDatei's sample.
constexpr qint64 Block = 64 * 1024;

// A German month name or its abbreviation ("Mai", "Okt", "Jänner"), 0: none.
int monatAusWort(const QString& wort)
{
    // Built once, on the first call, as a function-local static.
    static const QHash<QString, int> monate = [] {
        QHash<QString, int> h;
        const std::pair<const char*, int> namen[] = {
            {"januar", 1}, {"jan", 1}, {"jänner", 1}, {"jän", 1}, {"februar", 2}, {"feb", 2}, {"febr", 2}, {"feber", 2},
            {"märz", 3}, {"mär", 3}, {"mrz", 3}, {"maerz", 3}, {"april", 4}, {"apr", 4}, {"mai", 5}, {"juni", 6}, {"jun", 6},
            {"juli", 7}, {"jul", 7}, {"august", 8}, {"aug", 8}, {"september", 9}, {"sep", 9}, {"sept", 9}, {"oktober", 10},
            {"okt", 10}, {"november", 11}, {"nov", 11}, {"dezember", 12}, {"dez", 12}};
        for (const auto& [n, m] : namen) h.insert(QString::fromUtf8(n), m);
        return h;
    }();
    // The lookup is exact after lower-casing, so a trailing dot ("Okt.") has to be removed before
    // the call; the monatsWort pattern does that.
    return monate.value(wort.toLower(), 0);
}

} // namespace

QString spaltenName(int spalte)
{
    // An index out of range gives an empty string instead of failing.
    return spalte >= 0 && spalte < SpaltenAnzahl ? QString::fromLatin1(Spalten[spalte].name) : QString();
}

QString spaltenTitel(int spalte)
{
    return spalte >= 0 && spalte < SpaltenAnzahl ? QString::fromUtf8(Spalten[spalte].titel) : QString();
}

// Returns the first column whose name, title or further title has the same key, e.g. "Wegname"
// matches WEG's further title and gives 7. An empty key or no match gives -1.
int spalteZuTitel(const QString& titel)
{
    const QString k = titelSchluessel(titel);
    if (k.isEmpty())
        return -1;
    for (int i = 0; i < SpaltenAnzahl; ++i) {
        if (k == titelSchluessel(QString::fromLatin1(Spalten[i].name)) || k == titelSchluessel(QString::fromUtf8(Spalten[i].titel)))
            return i;
        for (const char* w : Spalten[i].weitere)
            if (k == titelSchluessel(QString::fromUtf8(w)))
                return i;
    }
    return -1;
}

// One to three stars or pluses give 1 to 3, "-" or "!" give -1, and "--", "- -" or "!!" give -2.
// Any other text must read as an integer, otherwise there is no value.
std::optional<int> qualitaetLesen(const QString& text)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("*") || t == QLatin1String("+")) return 1;
    if (t == QLatin1String("**") || t == QLatin1String("++")) return 2;
    if (t == QLatin1String("***") || t == QLatin1String("+++")) return 3;
    if (t == QLatin1String("-") || t == QLatin1String("!")) return -1;
    if (t == QLatin1String("- -") || t == QLatin1String("--") || t == QLatin1String("!!")) return -2;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok) return n;
    return std::nullopt;
}

// Strips one pair of braces, removes every hyphen, and accepts only exactly 32 hex digits,
// returned in upper case; anything else gives an empty string.
QString guidLesen(const QString& text)
{
    QString t = text.trimmed();
    if (t.startsWith(u'{') && t.endsWith(u'}'))
        t = t.mid(1, t.size() - 2);
    t.remove(u'-');
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    return hex.match(t).hasMatch() ? t.toUpper() : QString();
}

// unsicher starts true, and only the two exact forms clear it. The vague forms set the first of
// the month, or 31 December for a year alone, and keep any words in front in duText.
Datierung datierungLesen(const QString& text)
{
    const QString t = text.simplified();
    Datierung d;
    d.unsicher = true;
    if (t.isEmpty())
        return d;

    static const QRegularExpression genau(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})(?: \\d{1,2}:\\d{2}(?::\\d{2})?)?$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T]\\d{2}:\\d{2}(?::\\d{2})?)?$"));
    static const QRegularExpression monat(QStringLiteral("^(?:(.*\\S) )?(\\d{1,2})\\.(\\d{4})$"));
    static const QRegularExpression jahr(QStringLiteral("^(?:(.*\\S) )?(\\d{4})$"));
    // "Mai 2016", "Okt. 2019", "Anfang Juni 1998"
    static const QRegularExpression monatsWort(QStringLiteral("^(?:(.*\\S) )?(\\p{L}+)\\.? ?(\\d{4})$"));

    // The patterns form one else-if chain. A text that matches genau but is no real date, such as
    // "31.02.2019", tries no later pattern and ends with no date and the whole text in duText.
    if (auto m = genau.match(t); m.hasMatch()) {
        int j = m.captured(3).toInt();
        if (m.captured(3).size() == 2) {
            // Two digits: the years up to this one are this century's.
            const int jetzt = QDate::currentDate().year();
            // The cut-off is this year's last two digits: in 2024, "05" gives 2005 and "30" gives
            // 1930.
            j += (j <= jetzt % 100) ? jetzt / 100 * 100 : (jetzt / 100 - 1) * 100;
        }
        const QDate q(j, m.captured(2).toInt(), m.captured(1).toInt());
        if (q.isValid()) {
            d.datum = q;
            d.unsicher = false;
            return d;
        }
    } else if (auto m = iso.match(t); m.hasMatch()) {
        const QDate q(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (q.isValid()) {
            d.datum = q;
            d.unsicher = false;
            return d;
        }
    } else if (auto m = monat.match(t); m.hasMatch()) {
        const int mo = m.captured(2).toInt();
        const int j = m.captured(3).toInt();
        // Month 1 to 12 and a four-digit year of at least 1000 are required, otherwise the text is
        // kept as unrecognised.
        if (mo >= 1 && mo <= 12 && j >= 1000) {
            d.datum = QDate(j, mo, 1);
            d.duText = m.captured(1);
            return d;
        }
    } else if (auto m = monatsWort.match(t); m.hasMatch() && monatAusWort(m.captured(2)) > 0 && m.captured(3).toInt() >= 1000) {
        d.datum = QDate(m.captured(3).toInt(), monatAusWort(m.captured(2)), 1);
        d.duText = m.captured(1);
        return d;
    } else if (auto m = jahr.match(t); m.hasMatch()) {
        const int j = m.captured(2).toInt();
        if (j >= 1000) {
            d.datum = QDate(j, 12, 31);
            d.duText = m.captured(1);
            return d;
        }
    }
    // Nothing recognised: no date, the whole simplified text in duText, still unsicher.
    d.duText = t;
    return d;
}

// The reverse of datierungLesen. Exact dates, and vague dates on neither the 1st nor 31 December,
// print as dd.MM.yyyy; a vague first of the month prints as "[words ]MM.yyyy" and 31 December as
// "[words ]yyyy". So "Mai 2016" comes back as "05.2016".
QString datierungText(const Datierung& d)
{
    if (!d.datum.isValid())
        return d.unsicher ? d.duText.simplified() : QString();
    if (!d.unsicher || (d.datum.day() != 1 && !(d.datum.month() == 12 && d.datum.day() == 31)))
        return d.datum.toString(QStringLiteral("dd.MM.yyyy"));
    const QString vor = d.duText.simplified().isEmpty() ? QString() : d.duText.simplified() + QLatin1Char(' ');
    if (d.datum.month() == 12 && d.datum.day() == 31)
        return vor + QString::number(d.datum.year());
    return vor + d.datum.toString(QStringLiteral("MM.yyyy"));
}

// An attempt is written in parentheses, e.g. "af" becomes "(af)"; an empty type stays empty even
// for an attempt.
QString artText(const QString& art, bool versuch)
{
    const QString a = art.trimmed();
    return versuch && !a.isEmpty() ? QLatin1Char('(') + a + QLatin1Char(')') : a;
}

// The reverse of artText: "(af)" gives "af" as an attempt. A text containing " / " is kept as it
// is, so "(a) / (b)" is not taken as one attempt.
ArtText artLesen(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() >= 2 && t.startsWith(u'(') && t.endsWith(u')') && !t.contains(QLatin1String(" / ")))
        return {t.mid(1, t.size() - 2).trimmed(), true};
    return {t, false};
}

// Collects each distinct character above U+00FF once, with a surrogate pair kept together; an
// empty result means the text fits Latin-1.
QString nichtLatin1(const QString& text)
{
    QString fremd;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() <= 0xFF)
            continue;
        QString z(c);
        if (c.isHighSurrogate() && i + 1 < text.size())
            z += text.at(++i);
        if (!fremd.contains(z))
            fremd += z;
    }
    return fremd;
}

QString kodierungName(Kodierung k)
{
    // Windows1252 leaves the switch and gets the shared name below.
    switch (k) {
    case Kodierung::Utf8: return QStringLiteral("UTF-8");
    case Kodierung::Utf16LE: return QStringLiteral("UTF-16 (LE)");
    case Kodierung::Utf16BE: return QStringLiteral("UTF-16 (BE)");
    case Kodierung::Windows1252: break;
    }
    return QStringLiteral("Windows-1252 / Latin-1");
}

// ASCII and 0xA0 to 0xFF map to the byte of the same value; other characters are looked up in
// Cp1252, and a slot marked 0 maps the control character 0x80 plus its index back to that byte.
// Anything else becomes '?'.
QByteArray alsWindows1252(const QString& text)
{
    QByteArray b;
    b.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            b.append(char(u));
            continue;
        }
        char raus = '?';
        for (int i = 0; i < 32; ++i)
            if (Cp1252[i] == u || (Cp1252[i] == 0 && u == 0x80 + i)) {
                raus = char(0x80 + i);
                break;
            }
        b.append(raus);
    }
    return b;
}

// A slot marked 0 passes its byte through as U+0080 to U+009F, the same case alsWindows1252 maps
// back, so these bytes round-trip.
QString ausWindows1252(const QByteArray& bytes)
{
    QString s;
    s.reserve(bytes.size());
    for (char ch : bytes) {
        const auto u = static_cast<unsigned char>(ch);
        if (u >= 0x80 && u < 0xA0 && Cp1252[u - 0x80])
            s += QChar(Cp1252[u - 0x80]);
        else
            s += QChar(char16_t(u));
    }
    return s;
}

// Splits one record's text at semicolons outside quotes. A field that starts with a quote, after
// blanks other than a newline, takes doubled quotes as one quote, and its closing quote counts
// only before a semicolon or the end. An unclosed quote returns Offen, unless fuerSich reads the
// rest as plain fields. Example: a;"b;c";d gives a, b;c, d and Fertig, and "a;" ends with an empty
// field.
Zerlegung felderLesen(const QString& text, QStringList& felder, bool fuerSich)
{
    felder.clear();
    bool woertlich = false;
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (;;) {
        qsizetype j = i;
        while (j < n && text.at(j).isSpace() && text.at(j) != u'\n') ++j;
        if (j < n && text.at(j) == u'"') {
            QString feld;
            qsizetype k = j + 1;
            bool zu = false;
            while (k < n) {
                const QChar c = text.at(k);
                if (c == u'"') {
                    if (k + 1 < n && text.at(k + 1) == u'"') {
                        feld += u'"';
                        k += 2;
                        continue;
                    }
                    zu = true;
                    break;
                }
                feld += c;
                ++k;
            }
            if (zu) {
                // Only a quote followed by the separator or the end closes the field.
                qsizetype m = k + 1;
                while (m < n && text.at(m).isSpace()) ++m;
                if (m >= n) {
                    felder << feld.trimmed();
                    return woertlich ? Zerlegung::Woertlich : Zerlegung::Fertig;
                }
                if (text.at(m) == u';') {
                    felder << feld.trimmed();
                    i = m + 1;
                    continue;
                }
            } else if (!fuerSich) {
                return Zerlegung::Offen;
            }
            // Not a quoted field: its text as written, quotes and all.
            woertlich = true;
        }
        // A quote that did not close the field properly leaves i where the field started, so the
        // field is taken up to the next semicolon with its quotes: a;"b"x;c gives a, "b"x, c and
        // Woertlich.
        const qsizetype e = text.indexOf(u';', i);
        if (e < 0) {
            felder << text.mid(i).trimmed();
            return woertlich ? Zerlegung::Woertlich : Zerlegung::Fertig;
        }
        felder << text.mid(i, e - i).trimmed();
        i = e + 1;
    }
}

// True unless a quote is still open at the end of the text.
bool felderZerlegen(const QString& text, QStringList& felder)
{
    return felderLesen(text, felder, false) != Zerlegung::Offen;
}

// Quotes only fields that contain a semicolon, a quote, CR or LF, and doubles their quotes: a and
// b"c give a;"b""c".
QString csvZeile(const QStringList& felder)
{
    QString z;
    for (qsizetype i = 0; i < felder.size(); ++i) {
        if (i) z += u';';
        const QString& f = felder.at(i);
        if (f.contains(u';') || f.contains(u'"') || f.contains(u'\n') || f.contains(u'\r')) {
            QString q = f;
            q.replace(QLatin1String("\""), QLatin1String("\"\""));
            z += u'"' + q + u'"';
        } else {
            z += f;
        }
    }
    return z;
}

// ---- CsvLeser

CsvLeser::CsvLeser(QIODevice& geraet) : geraet_(geraet)
{
    // First pass over the bytes: a byte-order mark, else UTF-8 only when every
    // byte sequence is valid UTF-8 and some byte is not ASCII.
    geraet_.seek(0);
    const QByteArray anfang = geraet_.peek(3);
    bool bom = false;
    if (anfang.startsWith("\xEF\xBB\xBF")) {
        kodierung_ = Kodierung::Utf8;
        bom = true;
    } else if (anfang.startsWith("\xFF\xFE")) {
        kodierung_ = Kodierung::Utf16LE;
        bom = true;
    } else if (anfang.startsWith("\xFE\xFF")) {
        kodierung_ = Kodierung::Utf16BE;
        bom = true;
    }
    if (!bom) {
        // Continuation bytes still expected, carried over the block borders.
        int offen = 0;
        bool ascii = true, gueltig = true;
        while (gueltig && !geraet_.atEnd()) {
            const QByteArray b = geraet_.read(Block);
            if (b.isEmpty()) break;
            // Lead bytes 0xC2 to 0xDF expect one continuation byte, 0xE0 to 0xEF two and 0xF4 at
            // most three; any other byte above 0x7F, or a missing continuation, ends the check as
            // not UTF-8. A file that ends in the middle of a sequence also fails through offen !=
            // 0. A file of pure ASCII becomes Windows-1252, which reads ASCII the same way.
            for (char ch : b) {
                const auto c = static_cast<unsigned char>(ch);
                if (offen > 0) {
                    if ((c & 0xC0) != 0x80) { gueltig = false; break; }
                    --offen;
                    continue;
                }
                if (c < 0x80) continue;
                ascii = false;
                if (c >= 0xC2 && c <= 0xDF) offen = 1;
                else if (c >= 0xE0 && c <= 0xEF) offen = 2;
                else if (c >= 0xF0 && c <= 0xF4) offen = 3;
                else { gueltig = false; break; }
            }
        }
        kodierung_ = (!ascii && gueltig && offen == 0) ? Kodierung::Utf8 : Kodierung::Windows1252;
    }

    // Second pass: count the lines that are not blank.
    auto anfangen = [this] {
        geraet_.seek(0);
        puffer_.clear();
        pos_ = such_ = 0;
        ende_ = false;
        crOffen_ = false;
        zeileNr_ = 0;
        zurueck_.clear();
        switch (kodierung_) {
        case Kodierung::Utf8: dekoder_.emplace(QStringDecoder::Utf8, QStringDecoder::Flag::Default); break;
        case Kodierung::Utf16LE: dekoder_.emplace(QStringDecoder::Utf16LE, QStringDecoder::Flag::Default); break;
        case Kodierung::Utf16BE: dekoder_.emplace(QStringDecoder::Utf16BE, QStringDecoder::Flag::Default); break;
        case Kodierung::Windows1252: dekoder_.reset(); break;
        }
    };
    anfangen();
    QString z;
    while (physischeZeile(z))
        if (!z.trimmed().isEmpty()) ++nichtLeer_;
    anfangen();
}

QString CsvLeser::dekodieren(const QByteArray& b)
{
    // The decoder object is kept across blocks, so a multi-byte sequence split over a block border
    // still decodes correctly.
    if (!dekoder_) return ausWindows1252(b);
    return dekoder_->decode(b);
}

bool CsvLeser::mehrLesen()
{
    if (ende_) return false;
    const QByteArray b = geraet_.read(Block);
    if (b.isEmpty()) {
        ende_ = true;
        return false;
    }
    // Text already handed out is dropped before appending, so puffer_ holds only unread text;
    // such_ moves by the same amount to stay on the same character.
    if (pos_ > 0) {
        puffer_.remove(0, pos_);
        such_ -= pos_;
        pos_ = 0;
    }
    puffer_ += dekodieren(b);
    return true;
}

// Each of LF, CR and CRLF ends a line. A line without an ending at end of file is still returned,
// and false comes only when no text is left: "a\n\n" gives "a", then "", then false.
bool CsvLeser::physischeZeile(QString& zeile)
{
    for (;;) {
        // A CR at the end of the last chunk: its LF may start this one.
        if (crOffen_) {
            if (pos_ >= puffer_.size() && !mehrLesen()) {
                crOffen_ = false;
                // End of file right after a CR: crOffen_ is cleared and the search starts again on
                // what is left.
                return physischeZeile(zeile);
            }
            if (pos_ < puffer_.size() && puffer_.at(pos_) == u'\n') ++pos_;
            crOffen_ = false;
        }
        // A long line spans blocks: go on where the last block's scan ended.
        for (qsizetype i = qMax(pos_, such_); i < puffer_.size(); ++i) {
            const QChar c = puffer_.at(i);
            if (c != u'\n' && c != u'\r') continue;
            zeile = puffer_.mid(pos_, i - pos_);
            pos_ = such_ = i + 1;
            if (c == u'\r') {
                if (pos_ < puffer_.size()) {
                    if (puffer_.at(pos_) == u'\n') ++pos_;
                } else {
                    // The CR was the last character of the buffer; crOffen_ makes the next call
                    // drop an LF at the start of the next block instead of taking it as an empty
                    // line.
                    crOffen_ = true;
                }
            }
            ++zeileNr_;
            return true;
        }
        // The next block's scan starts here, so a long line is not searched again from its start.
        such_ = puffer_.size();
        if (!mehrLesen()) {
            if (pos_ < puffer_.size()) {
                zeile = puffer_.mid(pos_);
                pos_ = such_ = puffer_.size();
                ++zeileNr_;
                return true;
            }
            return false;
        }
    }
}

bool CsvLeser::naechster(Datensatz& d)
{
    // Lines handed back are read first and numbered on from zurueckAb_; zeileNr_ has already
    // counted them, so the numbers stay in line with the file.
    auto holen = [this](QString& z, int& nr) {
        if (!zurueck_.empty()) {
            z = zurueck_.front();
            zurueck_.pop_front();
            nr = zurueckAb_++;
            return true;
        }
        if (!physischeZeile(z)) return false;
        nr = zeileNr_;
        return true;
    };

    QString zeile;
    int nr = 0;
    if (!holen(zeile, nr)) return false;
    d = Datensatz{};
    d.zeile = d.letzteZeile = nr;
    d.text = zeile;
    d.leer = zeile.trimmed().isEmpty();
    // A blank line comes back as a record marked leer, with no fields.
    if (d.leer) return true;

    QStringList weitere;
    Zerlegung z = felderLesen(d.text, d.felder, false);
    while (z == Zerlegung::Offen) {
        QString mehr;
        int n2 = 0;
        // The check comes before each added line, so a record spans at most 100 lines: the first
        // one and 99 more.
        if (weitere.size() + 1 >= ZeilenJeDatensatzMax || !holen(mehr, n2)) {
            // The quote opened in this line is never closed: this line alone is
            // unreadable, the lines after it are read again on their own.
            zurueckgeben(weitere, d.zeile);
            d.text = zeile;
            d.letzteZeile = d.zeile;
            d.felder.clear();
            d.fehler = QStringLiteral("Anführungszeichen ohne Gegenstück");
            return true;
        }
        weitere << mehr;
        d.letzteZeile = n2;
        d.text += u'\n' + mehr;
        z = felderLesen(d.text, d.felder, false);
    }
    // A quote that closes no field was only detected after lines were joined, so those lines go
    // back and this line is split again on its own with fuerSich.
    if (z == Zerlegung::Woertlich) {
        // A quote that closes no field must not take the next lines with it.
        zurueckgeben(weitere, d.zeile);
        d.text = zeile;
        d.letzteZeile = d.zeile;
        felderLesen(d.text, d.felder, true);
        d.hinweis = QStringLiteral("Anführungszeichen schließt kein Feld ab, Zeile einzeln und wörtlich gelesen");
    }
    return true;
}

void CsvLeser::zurueckgeben(const QStringList& zeilen, int nach)
{
    // Lines go to the front in their original order, ahead of any still waiting, and are numbered
    // from the line after nach.
    if (zeilen.isEmpty()) return;
    for (auto it = zeilen.crbegin(); it != zeilen.crend(); ++it) zurueck_.push_front(*it);
    zurueckAb_ = nach + 1;
}

// ---- files of other programs

namespace {

// Separators outside quotes in one record's text.
int trennerZaehlen(const QString& text, QChar trenner)
{
    // Each quote switches between inside and outside, so separators inside quotes are not counted:
    // a,"b,c",d has 2.
    int n = 0;
    bool drin = false;
    for (QChar c : text) {
        if (c == u'"') drin = !drin;
        else if (c == trenner && !drin) ++n;
    }
    return n;
}

// The same quote rule as trennerZaehlen; the quotes themselves are dropped from the titles.
QStringList titelZerlegen(const QString& text, QChar trenner)
{
    QStringList t;
    QString feld;
    bool drin = false;
    for (QChar c : text) {
        if (c == u'"') {
            drin = !drin;
        } else if (c == trenner && !drin) {
            t << feld.trimmed();
            feld.clear();
        } else {
            feld += c;
        }
    }
    t << feld.trimmed();
    return t;
}

QString titelListe(const QStringList& titel)
{
    // At most 8 titles are shown, with "..." when there are more.
    QStringList l = titel.mid(0, 8);
    if (titel.size() > 8) l << QStringLiteral("...");
    return QStringLiteral("\u201E") + l.join(QStringLiteral(", ")) + QStringLiteral("\u201C");
}

bool hatZiffer(const QString& t)
{
    for (QChar c : t)
        if (c.isDigit()) return true;
    return false;
}

} // namespace

// Returns a description of a file that is not in the import format, or an empty string when it may
// be one. The device is set back to 0 before and after, so the caller reads from the start.
QString fremdeDatei(QIODevice& geraet)
{
    geraet.seek(0);
    const QByteArray b = geraet.read(Block);
    geraet.seek(0);
    // Container formats are recognised by their leading bytes, and an archive is told apart
    // further by names found in the sample.
    if (b.startsWith("PK\x03\x04") || b.startsWith("PK\x05\x06")) {
        if (b.contains("xl/"))
            return QStringLiteral("eine Excel-Arbeitsmappe (.xlsx): ein gepacktes Archiv, keine Textdatei");
        if (b.contains("opendocument.spreadsheet"))
            return QStringLiteral("eine OpenDocument-Tabelle (.ods): ein gepacktes Archiv, keine Textdatei");
        return QStringLiteral("ein gepacktes Archiv (ZIP), keine Textdatei");
    }
    if (b.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return QStringLiteral("eine Excel-Arbeitsmappe im alten Format (.xls) oder ein anderes Office-Dokument, keine Textdatei");
    if (b.startsWith("%PDF"))
        return QStringLiteral("ein PDF-Dokument, keine Textdatei");
    // UTF-16 text is full of zero bytes, so the binary check is skipped for it.
    const bool utf16 = b.startsWith("\xFF\xFE") || b.startsWith("\xFE\xFF");
    if (!utf16) {
        int steuer = 0;
        for (char ch : b) {
            const auto c = static_cast<unsigned char>(ch);
            if (c == 0) return QStringLiteral("eine Datei mit Binärdaten, keine Textdatei");
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1A) ++steuer;
        }
        // More than one control byte in a hundred counts as binary: for a full 65536-byte sample,
        // 656 or more.
        if (steuer * 100 > b.size())
            return QStringLiteral("eine Datei mit Binärdaten, keine Textdatei");
    }

    // The first records of the text: which separator, and what the first one names.
    QBuffer probe;
    probe.setData(b);
    probe.open(QIODevice::ReadOnly);
    // A CsvLeser over the sample joins quoted lines the same way real reading does; up to 20
    // non-blank records are taken.
    CsvLeser leser(probe);
    QStringList saetze;
    CsvLeser::Datensatz d;
    while (saetze.size() < 20 && leser.naechster(d))
        if (!d.leer) saetze << d.text;
    // A sample that filled the whole block may end in the middle of a record, so the last record
    // is dropped when there is more than one.
    if (b.size() >= Block && saetze.size() > 1) saetze.removeLast();   // cut off by the sample
    if (saetze.isEmpty()) return {};
    int semikolon = 0, komma = 0, tab = 0;
    for (const QString& t : saetze) {
        if (trennerZaehlen(t, u';') > 0) ++semikolon;
        if (trennerZaehlen(t, u',') > 0) ++komma;
        if (trennerZaehlen(t, u'\t') > 0) ++tab;
    }
    const int n = int(saetze.size());
    // Example: with 20 records, 3 of them with semicolons (12 < 20) and 15 with commas (30 > 20,
    // and no fewer than tabs), the file is named a comma list.
    if (semikolon * 4 < n) {
        if (komma * 2 > n && komma >= tab) {
            QString s = QStringLiteral("eine durch Kommas getrennte Liste, wie andere Programme und Tourenbuch-Seiten sie ausgeben");
            const QStringList titel = titelZerlegen(saetze.first(), u',');
            // The first record is shown as a header only when it contains no digit.
            if (titel.size() > 1 && !hatZiffer(saetze.first()))
                s += QStringLiteral(", mit der Kopfzeile ") + titelListe(titel);
            return s;
        }
        if (tab * 2 > n) {
            QString s = QStringLiteral("eine durch Tabulatoren getrennte Liste");
            const QStringList titel = titelZerlegen(saetze.first(), u'\t');
            if (!hatZiffer(saetze.first())) s += QStringLiteral(" mit der Kopfzeile ") + titelListe(titel);
            return s;
        }
        if (semikolon == 0) return QStringLiteral("eine Textdatei ohne Semikolons, also ohne die Spalten des Imports");
    }
    // Semicolons, but a title row that names none of the import's columns.
    QStringList titel;
    // The file counts as another program's list only when there are at least 2 records, the first
    // splits cleanly into at least 4 titles, every title is non-empty, digit-free, at most 40
    // characters and names no import column, and some later record holds a digit.
    if (n > 1 && felderLesen(saetze.first(), titel, true) == Zerlegung::Fertig && titel.size() >= 4) {
        bool fremd = true;
        for (const QString& t : titel)
            if (t.isEmpty() || hatZiffer(t) || t.size() > 40 || spalteZuTitel(t) >= 0) fremd = false;
        bool werte = false;
        for (int i = 1; i < n && !werte; ++i) werte = hatZiffer(saetze[i]);
        if (fremd && werte)
            return QStringLiteral("eine Liste eines anderen Programms: ihre Kopfzeile ") + titelListe(titel)
                   + QStringLiteral(" nennt keine Spalte des Imports");
    }
    // No reason found: the caller treats the file as the import's own format.
    return {};
}

QString erwartetesFormat()
{
    QStringList spalten;
    // The column titles are listed in index order, from the first column up to Notiz.
    for (int s = 0; s <= Notiz; ++s) spalten << spaltenTitel(s);
    return QStringLiteral("Der Import erwartet eine Textdatei mit einer Begehung je Zeile, die Felder durch Semikolon (;) getrennt, "
                          "in der Reihenfolge: ")
           + spalten.join(QStringLiteral("; "))
           + QStringLiteral(". Eine Kopfzeile mit diesen Namen darf die Reihenfolge ändern. "
                            "Aus einer Tabellenkalkulation: \u201ESpeichern unter\u201C als \u201ECSV (Trennzeichen-getrennt)\u201C.");
}

} // namespace wk::import

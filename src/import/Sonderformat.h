#pragma once
// The semicolon-separated ascent list: one format for the import of special
// formats and the ascent-list export. Columns, reading files as spreadsheets
// write them (encodings, quoting, cells over several lines, a title row),
// writing them so that spreadsheets and the import read them back, and the
// texts both sides share (uncertain dates, attempts, quality symbols).
#include <QDate>
#include <QIODevice>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <optional>

namespace wk::import {

// The columns of IMPORT_SONDERFORMATE in the order of the file's fields; the
// export writes the first 15 and the two GUIDs in place of the quality fields.
enum Spalte : int {
    Land, Region, Gebiet, Skala, Datum, Gipfel, GTyp, Weg, Grad, Sprung, Stil, Art, GezBeg, Teilnehmer, Notiz,
    QGipfel, QWeg, Si, Vorsteiger, Grdo, GipfelGuid, WegGuid,
    SpaltenAnzahl
};
constexpr int DateiFelder = 20;   // fields read by position; more are ignored

// Column name in the staging table ("LAND", "Q_GIPFEL", ...).
QString spaltenName(int spalte);
// German caption used in protocol lines ("Gipfel", "Notiz", ...).
QString spaltenTitel(int spalte);
// The column a title row names by this text (case and blanks do not count), -1 none.
int spalteZuTitel(const QString& titel);

// ---- values

// "*", "+" -> 1 ... "- -", "--", "!!" -> -2; a plain integer as it is.
std::optional<int> qualitaetLesen(const QString& text);
// 32 hexadecimal digits (braces and hyphens allowed): the GUID as stored, else empty.
QString guidLesen(const QString& text);

// An ascent date as DATUM, DU and DU_TEXT store it.
struct Datierung {
    QDate datum;         // invalid: none
    bool unsicher = false;
    QString duText;      // qualifier, empty: none
    bool operator==(const Datierung&) const = default;
};
// "dd.mm.yyyy" (also d.m.yyyy and yyyy-mm-dd) is exact; "yyyy" and "mm.yyyy",
// each with a word before it ("ca. 2015"), are uncertain dates of that year or
// month; anything else is an ascent without date that keeps the text.
Datierung datierungLesen(const QString& text);
// The text the export writes: the inverse of datierungLesen.
QString datierungText(const Datierung& d);

// Kind of ascent in the file; an attempt is the kind in parentheses, as the
// reports print it: "(Vorstieg)".
QString artText(const QString& art, bool versuch);
struct ArtText {
    QString art;
    bool versuch = false;
};
ArtText artLesen(const QString& text);

// Characters of the text that Latin-1 (the database's character set) cannot
// hold, each once, in order; empty when it can hold all.
QString nichtLatin1(const QString& text);

// ---- reading

enum class Kodierung { Utf8, Windows1252, Utf16LE, Utf16BE };
QString kodierungName(Kodierung k);

// Streams a file record by record: a record is one line, or several when a
// quoted cell holds line breaks. The device is read twice: once to learn the
// encoding and count the lines, once to read; nothing is held but the record
// being read.
class CsvLeser {
public:
    explicit CsvLeser(QIODevice& geraet);

    Kodierung kodierung() const { return kodierung_; }
    int nichtLeereZeilen() const { return nichtLeer_; }   // lines not blank after trimming
    int gelesenePhysischeZeilen() const { return zeileNr_; }

    struct Datensatz {
        QStringList felder;      // trimmed
        int zeile = 0;           // first line of the record, counted from 1
        int letzteZeile = 0;
        QString text;            // the record's lines as read (for the protocol)
        bool leer = true;        // blank after trimming
        QString fehler;          // what made the record unreadable, empty: none
        QString hinweis;         // read, but not as written (a quote that closes no field)
    };
    // false at the end of the file.
    bool naechster(Datensatz& d);

private:
    bool physischeZeile(QString& zeile);
    bool mehrLesen();
    QString dekodieren(const QByteArray& b);
    void zurueckgeben(const QStringList& zeilen, int nach);

    QIODevice& geraet_;
    Kodierung kodierung_ = Kodierung::Windows1252;
    std::optional<QStringDecoder> dekoder_;
    QString puffer_;
    qsizetype pos_ = 0;
    qsizetype such_ = 0;          // where the search for the line's end goes on
    bool ende_ = false;
    bool crOffen_ = false;        // the last chunk ended in CR: a following LF belongs to it
    int zeileNr_ = 0;
    int nichtLeer_ = 0;
    std::deque<QString> zurueck_;   // lines given back after an unclosed quote
    int zurueckAb_ = 0;             // number of the first line given back
};

// Splits one record's text into trimmed fields. A field is quoted only when
// its closing quote stands before the separator or the end; a field that
// begins with a quote and is not closed so is taken as written (Woertlich).
// Offen: the text ends inside a quoted field (the record may go on in the
// next line); with fuerSich the text is one line on its own, and such a
// field is taken as written too.
enum class Zerlegung { Fertig, Woertlich, Offen };
Zerlegung felderLesen(const QString& text, QStringList& felder, bool fuerSich);
// false when the text ends inside a quoted cell.
bool felderZerlegen(const QString& text, QStringList& felder);

// A file another program wrote, told by its first block: a ZIP (.xlsx, .ods),
// an old Office file, binary data, a list separated by commas or tabs, or a
// title row that names none of the columns. Says what it is ("eine
// Excel-Arbeitsmappe (.xlsx): ..."); empty when it may be an ascent list.
QString fremdeDatei(QIODevice& geraet);
// What the import reads, for the user who gave it something else.
QString erwartetesFormat();

// ---- writing

// One record: fields joined by ";"; a field holding ";", a quote or a line
// break is quoted, its quotes doubled.
QString csvZeile(const QStringList& felder);
// Text in the Windows ANSI code page (Windows-1252); Latin-1 text always fits.
QByteArray alsWindows1252(const QString& text);
QString ausWindows1252(const QByteArray& bytes);

} // namespace wk::import

// The ascent-list format without a database: files as spreadsheets write
// them, the values both the import and the export read and write.
#include "import/Sonderformat.h"
#include "import/SonderformatLeser.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace wk::import;

namespace {

// One record as the tests compare it: its line number, its fields and whether the reader reported
// an error for it.
struct Satz {
    int zeile;
    QStringList felder;
    bool fehler = false;
};

// Reads all records from the bytes. The encoding and the count of non-empty lines are asked for
// before the first naechster, so the reader must know both right after construction.
QList<Satz> lesen(const QByteArray& bytes, Kodierung* kodierung = nullptr, int* nichtLeer = nullptr)
{
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    CsvLeser l(b);
    if (kodierung) *kodierung = l.kodierung();
    if (nichtLeer) *nichtLeer = l.nichtLeereZeilen();
    QList<Satz> s;
    CsvLeser::Datensatz d;
    while (l.naechster(d))
        if (!d.leer) s << Satz{d.zeile, d.felder, !d.fehler.isEmpty()};
    return s;
}

QStringList f(std::initializer_list<const char*> l)
{
    QStringList r;
    for (const char* t : l) r << QString::fromUtf8(t);
    return r;
}

} // namespace

TEST(CsvLeser, DateienWieTabellenkalkulationenSieSchreiben)
{
    struct Fall {
        const char* name;
        QByteArray bytes;
        Kodierung kodierung;
        QList<Satz> saetze;
    };
    // Pure ASCII reports Windows1252. Blank and space-only lines are skipped, while ";y;" gives
    // three fields. Spaces around a quoted field are dropped. A quote inside an unquoted field
    // stays. An unclosed quote marks only its own line as an error and the lines after it are read
    // normally. The UTF-16 bytes need an explicit length because of their zero bytes.
    const QList<Fall> faelle = {
        {"Latin-1, CRLF", QByteArray("D;S\xE4" "chsische Schweiz;Bielatal\r\nD;;Gro\xDF" "er Zschirnstein\r\n"), Kodierung::Windows1252,
         {{1, f({"D", "Sächsische Schweiz", "Bielatal"})}, {2, f({"D", "", "Großer Zschirnstein"})}}},
        {"Windows-1252 typografische Zeichen", QByteArray("\x84" "Turm\x93;\x80\n"), Kodierung::Windows1252,
         {{1, f({"„Turm“", "€"})}}},
        {"UTF-8 ohne BOM, LF", QByteArray("Gro\xC3\x9F" "e Hunskirche;Weg\n"), Kodierung::Utf8, {{1, f({"Große Hunskirche", "Weg"})}}},
        {"UTF-8 mit BOM", QByteArray("\xEF\xBB\xBF" "M\xC3\xB6nch;Alter Weg\r\n"), Kodierung::Utf8, {{1, f({"Mönch", "Alter Weg"})}}},
        {"nur ASCII", QByteArray("a;b\n"), Kodierung::Windows1252, {{1, f({"a", "b"})}}},
        {"Mac-Zeilenende CR", QByteArray("a;b\rc;d\r"), Kodierung::Windows1252, {{1, f({"a", "b"})}, {2, f({"c", "d"})}}},
        {"leere und kurze Zeilen", QByteArray("\n  \r\nx\n\n;y;\n"), Kodierung::Windows1252,
         {{3, f({"x"})}, {5, f({"", "y", ""})}}},
        {"Anführungszeichen, Semikolon, verdoppelte Anführungszeichen",
         QByteArray("\"a;b\";\"Er sagte \"\"hallo\"\"\"; \"c\" ;d\"e\n"), Kodierung::Windows1252,
         {{1, f({"a;b", "Er sagte \"hallo\"", "c", "d\"e"})}}},
        {"Zeilenumbruch in der Zelle (Alt+Eingabe)", QByteArray("x;\"erste\r\nzweite\";y\r\nnaechste;z\r\n"), Kodierung::Windows1252,
         {{1, f({"x", "erste\nzweite", "y"})}, {3, f({"naechste", "z"})}}},
        {"Anführungszeichen ohne Ende: nur diese Zeile fehlt", QByteArray("a;\"offen\nb;c\nd;e\n"), Kodierung::Windows1252,
         {{1, {}, true}, {2, f({"b", "c"})}, {3, f({"d", "e"})}}},
        {"letztes Feld ein Zeichen, ohne Zeilenende", QByteArray("a;b;c"), Kodierung::Windows1252, {{1, f({"a", "b", "c"})}}},
        {"UTF-16 mit BOM", QByteArray("\xFF\xFE" "a\0;\0b\0\n\0", 10), Kodierung::Utf16LE, {{1, f({"a", "b"})}}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Starts from a value-initialized encoding, so the check below compares only what the
        // reader reported.
        Kodierung k{};
        const QList<Satz> s = lesen(fall.bytes, &k);
        EXPECT_EQ(k, fall.kodierung);
        // Stops the case before indexing past the shorter list.
        ASSERT_EQ(s.size(), fall.saetze.size());
        for (int i = 0; i < s.size(); ++i) {
            EXPECT_EQ(s[i].zeile, fall.saetze[i].zeile);
            EXPECT_EQ(s[i].fehler, fall.saetze[i].fehler);
            EXPECT_EQ(s[i].felder, fall.saetze[i].felder);
        }
    }
}

TEST(CsvLeser, AnfuehrungszeichenDasKeinFeldSchliesstNimmtKeineZeilenMit)
{
    // Only a quote before ";" or the line's end closes a quoted field; else the
    // line is read on its own, its fields as written, and says so.
    struct Zeile {
        int zeile;
        QStringList felder;
        bool hinweis = false;
    };
    struct Fall {
        const char* name;
        QByteArray bytes;
        QList<Zeile> zeilen;
    };
    const QList<Fall> faelle = {
        {"Notiz beginnt mit Zitat", "a;\"Riss\" nass;b\nc;d\n", {{1, f({"a", "\"Riss\" nass", "b"}), true}, {2, f({"c", "d"})}}},
        {"Zitat am Zeilenende", "a;\"Riss\" nass\nb;c\n", {{1, f({"a", "\"Riss\" nass"}), true}, {2, f({"b", "c"})}}},
        {"verdoppeltes Zeichen hielt das Feld offen bis zum nächsten Anführungszeichen",
         "x;\"Riss\"\" nass;y\nz1;z2\nz3;\"z4\"\n",
         {{1, f({"x", "\"Riss\"\" nass", "y"}), true}, {2, f({"z1", "z2"})}, {3, f({"z3", "z4"})}}},
        {"offenes Zeichen, ein späteres schließt kein Feld",
         "x;\"Riss nass;y\nz1;\"Kante\" gut;z2\nz3;z4\n",
         {{1, f({"x", "\"Riss nass", "y"}), true}, {2, f({"z1", "\"Kante\" gut", "z2"}), true}, {3, f({"z3", "z4"})}}},
        {"gültiges und ungültiges Feld in einer Zeile", "\"a;b\";\"Riss\" nass;c\n",
         {{1, f({"a;b", "\"Riss\" nass", "c"}), true}}},
        {"gültig: Leerzeichen vor dem Semikolon, Zelle über zwei Zeilen", " \"a\" ;\"b\r\nc\"\r\nd;e\r\n",
         {{1, f({"a", "b\nc"})}, {3, f({"d", "e"})}}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        QBuffer b;
        b.setData(fall.bytes);
        b.open(QIODevice::ReadOnly);
        CsvLeser l(b);
        QList<Zeile> ist;
        CsvLeser::Datensatz d;
        while (l.naechster(d)) {
            // Unlike an unclosed quote, a quote that closes no field is only a hint and never an
            // error.
            EXPECT_TRUE(d.fehler.isEmpty()) << qPrintable(d.fehler);
            if (!d.leer) ist << Zeile{d.zeile, d.felder, !d.hinweis.isEmpty()};
        }
        ASSERT_EQ(ist.size(), fall.zeilen.size());
        for (int i = 0; i < ist.size(); ++i) {
            EXPECT_EQ(ist[i].zeile, fall.zeilen[i].zeile);
            EXPECT_EQ(ist[i].felder, fall.zeilen[i].felder);
            EXPECT_EQ(ist[i].hinweis, fall.zeilen[i].hinweis);
        }
    }
}

TEST(Sonderformat, DateienAndererProgrammeWerdenErkannt)
{
    struct Fall {
        const char* name;
        QByteArray bytes;
        const char* enthaelt;   // empty: taken for an ascent list
    };
    // The first three cases are recognized by their leading bytes, given with explicit lengths
    // because they contain zero bytes. A comma list names its title line in the message. Semicolon
    // lists, with or without known titles and even with a non-date, count as the program's own
    // list, and so does an empty file.
    const QList<Fall> faelle = {
        {"xlsx", QByteArray("PK\x03\x04\x14\0\x06\0\x08\0\0\0!\0[Content_Types].xml xl/workbook.xml", 49), "Excel-Arbeitsmappe (.xlsx)"},
        {"ods", QByteArray("PK\x03\x04\x14\0\0\0mimetypeapplication/vnd.oasis.opendocument.spreadsheet", 62), "OpenDocument-Tabelle"},
        {"xls", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0\0", 12), "(.xls)"},
        {"Binärdaten", QByteArray("abc\0\x01\x02" "def", 9), "Binärdaten"},
        {"Komma mit Kopfzeile", "Date,Route,Grade,Style,Partner\n2020-05-01,Alter Weg,VIIa,Lead,\"Max, Erika\"\n2020-05-02,Kante,VI,TR,\n",
         "durch Kommas getrennte Liste, wie andere Programme und Tourenbuch-Seiten sie ausgeben, mit der Kopfzeile \u201EDate, Route, Grade, Style, Partner\u201C"},
        {"Tabulator", "Datum\tGipfel\tWeg\n01.05.2020\tM\xF6nch\tAlter Weg\n", "durch Tabulatoren getrennte Liste"},
        {"Semikolon, fremde Kopfzeile", "Date;Climb;Rating;Comment\n2020-05-01;Alter Weg;VIIa;nice\n",
         "Kopfzeile \u201EDate, Climb, Rating, Comment\u201C nennt keine Spalte des Imports"},
        {"eigene Liste", ";Testregion;Testgebiet;;01.05.2020;Turm;;Weg;;;;Vorstieg;;Max, Erika\n", ""},
        {"eigene Liste mit Kopfzeile", "Gipfel;Weg;Datum\nTurm;Weg;01.05.2020\n", ""},
        {"eigene Liste, keine Zahl", "D;Region;Gebiet;x;irgendwann;Turm\nD;Region;Gebiet;x;irgendwann;Turm\n", ""},
        {"leer", "", ""},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        QBuffer b;
        b.setData(fall.bytes);
        b.open(QIODevice::ReadOnly);
        const QString was = fremdeDatei(b);
        if (*fall.enthaelt) EXPECT_TRUE(was.contains(QString::fromUtf8(fall.enthaelt))) << qPrintable(was);
        else EXPECT_TRUE(was.isEmpty()) << qPrintable(was);
        // The device must be back at its start so that the same file can be read after the check.
        EXPECT_EQ(b.pos(), 0);
    }
    EXPECT_TRUE(erwartetesFormat().contains(QStringLiteral("Semikolon")));
}

TEST(CsvLeser, GrosseDateiInBloeckenUndZaehlung)
{
    // Lines cut across the reading blocks, a CR LF split between two blocks.
    QByteArray b;
    // Each record holds a quoted cell with CR LF inside and a non-UTF-8 byte, so it spans two
    // lines and the whole file reads as Windows1252.
    for (int i = 1; i <= 30000; ++i) b += "Zeile " + QByteArray::number(i) + ";\"a;\r\nb\";\xE4\r\n";
    int nichtLeer = 0;
    Kodierung k{};
    const QList<Satz> s = lesen(b, &k, &nichtLeer);
    EXPECT_EQ(k, Kodierung::Windows1252);
    // 30000 records of two lines each give 60000 non-empty lines.
    EXPECT_EQ(nichtLeer, 60000);
    ASSERT_EQ(s.size(), 30000);
    EXPECT_EQ(s.last().zeile, 59999);
    EXPECT_EQ(s.last().felder, f({"Zeile 30000", "a;\nb", "ä"}));
}

TEST(Sonderformat, SchreibenUndWiederLesen)
{
    const QList<QStringList> zeilen = {
        f({"D", "Sächsische Schweiz", "", "", "01.05.2020", "Mönch", "Gipfel", "Alter Weg", "VIIa", "", "af", "Vorstieg"}),
        f({"a;b", "Er sagte \"hallo\"", "zwei\nZeilen", "\"", ";", ""}),
    };
    for (const QStringList& z : zeilen) {
        QStringList zurueck;
        // Every row, including a lone quote, a lone semicolon and a trailing empty field, must
        // come back field for field after writing and splitting.
        ASSERT_TRUE(felderZerlegen(csvZeile(z), zurueck));
        EXPECT_EQ(zurueck, z);
    }
    // Only fields with a semicolon or a quote are quoted, and inner quotes are doubled.
    EXPECT_EQ(csvZeile(f({"a", "b;c", "d\"e"})), QStringLiteral("a;\"b;c\";\"d\"\"e\""));
    EXPECT_EQ(ausWindows1252(alsWindows1252(QStringLiteral("Größe € „x“"))), QStringLiteral("Größe € „x“"));
    // Each of € and „ “ fits one Windows-1252 byte, so the text survives the round trip; "ä€" is
    // two bytes.
    EXPECT_EQ(alsWindows1252(QStringLiteral("ä€")), QByteArray("\xE4\x80"));
}

TEST(Sonderformat, DatierungenHinUndZurueck)
{
    // One dating case: the text, the date read, whether it is uncertain, the free text kept, and
    // the text the export writes.
    struct Fall {
        const char* text;
        QDate datum;
        bool unsicher;
        const char* duText;
        const char* geschrieben;   // what the export writes back
    };
    // A year alone gives 31 December, and a month gives its 1st, both marked uncertain. Month
    // names, Jänner and abbreviations are read, and a qualifier such as "ca." or "Anfang" is kept
    // in duText. An impossible date such as 31.02.2015 or 13.2015 gives no date and keeps the
    // whole text.
    const Fall faelle[] = {
        {"01.05.2020", QDate(2020, 5, 1), false, "", "01.05.2020"},
        {"1.5.2020", QDate(2020, 5, 1), false, "", "01.05.2020"},
        {"2020-05-01", QDate(2020, 5, 1), false, "", "01.05.2020"},
        {"01.05.2020 00:00:00", QDate(2020, 5, 1), false, "", "01.05.2020"},
        {"24.12.99", QDate(1999, 12, 24), false, "", "24.12.1999"},
        {"2015", QDate(2015, 12, 31), true, "", "2015"},
        {"05.2015", QDate(2015, 5, 1), true, "", "05.2015"},
        {"5.2015", QDate(2015, 5, 1), true, "", "05.2015"},
        {"ca. 2015", QDate(2015, 12, 31), true, "ca.", "ca. 2015"},
        {"Anfang 06.1998", QDate(1998, 6, 1), true, "Anfang", "Anfang 06.1998"},
        {"irgendwann im Sommer", QDate(), true, "irgendwann im Sommer", "irgendwann im Sommer"},
        {"31.02.2015", QDate(), true, "31.02.2015", "31.02.2015"},
        {"13.2015", QDate(), true, "13.2015", "13.2015"},
        {"Mai 2016", QDate(2016, 5, 1), true, "", "05.2016"},
        {"Okt. 2019", QDate(2019, 10, 1), true, "", "10.2019"},
        {"okt.2019", QDate(2019, 10, 1), true, "", "10.2019"},
        {"Anfang März 2018", QDate(2018, 3, 1), true, "Anfang", "Anfang 03.2018"},
        {"ca. Dezember 1999", QDate(1999, 12, 1), true, "ca.", "ca. 12.1999"},
        {"Jänner 2001", QDate(2001, 1, 1), true, "", "01.2001"},
        {"Sept. 2003", QDate(2003, 9, 1), true, "", "09.2003"},
        {"Sommer 1990", QDate(1990, 12, 31), true, "Sommer", "Sommer 1990"},
        {"Maiglöckchen 2016", QDate(2016, 12, 31), true, "Maiglöckchen", "Maiglöckchen 2016"},
        {"", QDate(), true, "", ""},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.text);
        const Datierung d = datierungLesen(QString::fromUtf8(fall.text));
        EXPECT_EQ(d.datum, fall.datum);
        EXPECT_EQ(d.unsicher, fall.unsicher);
        EXPECT_EQ(d.duText, QString::fromUtf8(fall.duText));
        EXPECT_EQ(datierungText(d), QString::fromUtf8(fall.geschrieben));
        // Reading the written text again must give an equal value, so the export loses nothing the
        // import read.
        EXPECT_EQ(datierungLesen(datierungText(d)), d);
    }
}

TEST(Sonderformat, QualitaetArtGuidUndZeichensatz)
{
    // Stars and plus signs count upwards; minus and exclamation marks count downwards, with spaces
    // ignored. A number is read after trimming. Any other text, including empty, gives no value.
    const std::pair<const char*, std::optional<int>> q[] = {{"*", 1}, {"+", 1}, {"**", 2}, {"++", 2}, {"***", 3}, {"+++", 3},
                                                            {"-", -1}, {"!", -1}, {"- -", -2}, {"--", -2}, {"!!", -2},
                                                            {"2", 2}, {" -1 ", -1}, {"gut", std::nullopt}, {"", std::nullopt}};
    for (const auto& [t, n] : q) EXPECT_EQ(qualitaetLesen(QString::fromUtf8(t)), n) << t;

    // Parentheses mark an attempt. Writing wraps the kind in them, and an empty kind stays empty
    // even as an attempt.
    EXPECT_EQ(artLesen(QStringLiteral("(Vorstieg)")).art, QStringLiteral("Vorstieg"));
    EXPECT_TRUE(artLesen(QStringLiteral("(Vorstieg)")).versuch);
    EXPECT_FALSE(artLesen(QStringLiteral("Nachstieg")).versuch);
    EXPECT_EQ(artText(QStringLiteral("Vorstieg"), true), QStringLiteral("(Vorstieg)"));
    EXPECT_EQ(artText(QString(), true), QString());

    // 32 hex digits come back in upper case, with braces and dashes removed; 31 digits or non-hex
    // characters give an empty result.
    EXPECT_EQ(guidLesen(QStringLiteral("0123456789abcdef0123456789ABCDEF")), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    EXPECT_EQ(guidLesen(QStringLiteral("{01234567-89AB-CDEF-0123-456789ABCDEF}")), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    EXPECT_EQ(guidLesen(QStringLiteral("**")), QString());
    EXPECT_EQ(guidLesen(QStringLiteral("0123456789ABCDEF0123456789ABCDE")), QString());

    // Each character outside Latin-1 is listed once, in order of first appearance.
    EXPECT_EQ(nichtLatin1(QStringLiteral("Größe")), QString());
    EXPECT_EQ(nichtLatin1(QStringLiteral("€ und „x“ und €")), QStringLiteral("€„“"));

    // Titles are trimmed and matched without case. Q_WEG and the synonym Seilschaft are known; an
    // unknown title gives -1.
    EXPECT_EQ(spalteZuTitel(QStringLiteral(" gipfel ")), int(Gipfel));
    EXPECT_EQ(spalteZuTitel(QStringLiteral("Q_WEG")), int(QWeg));
    EXPECT_EQ(spalteZuTitel(QStringLiteral("Seilschaft")), int(Teilnehmer));
    EXPECT_EQ(spalteZuTitel(QStringLiteral("Zählung")), int(GezBeg));
    EXPECT_EQ(spalteZuTitel(QStringLiteral("Schwierigkeitsgrad XYZ")), -1);
}

namespace {

TEST(SonderformatLeser, KopfzeileGuidUndZuLangeWerteOhneDatenbank)
{
    QBuffer b;
    b.setData(QByteArrayLiteral("Weg;Gipfel;Datum;Unsinn\n"
                                "Alter Weg;Turm;01.05.2020;x\n"
                                "\n"
                                "Kante;Turmspitze;02.05.2020\n"
                                ";;\n"));
    b.open(QIODevice::ReadOnly);
    SonderformatLeser l(b);
    // Limits the peak column to 5 characters, so "Turmspitze" with 10 characters must fail.
    l.laengenSetzen({{QStringLiteral("GIPFEL"), 5}});
    QList<SonderformatLeser::Satz> s;
    SonderformatLeser::Satz satz;
    while (l.naechster(satz)) s << satz;
    // Five records: the title line, one data row, the empty line, the row that is too long, and
    // ";;".
    ASSERT_EQ(s.size(), 5);
    EXPECT_TRUE(s[0].kopfzeile);
    EXPECT_EQ(s[0].hinweise, QStringList({"Kopfzeile erkannt und übersprungen"}));
    // The title row's order, not the file's positions; a title it does not
    // know keeps its field's position while that column is free.
    EXPECT_EQ(s[1].werte.value(Weg).toString(), QStringLiteral("Alter Weg"));
    EXPECT_EQ(s[1].werte.value(Gipfel).toString(), QStringLiteral("Turm"));
    EXPECT_EQ(s[1].werte.value(Datum).toString(), QStringLiteral("01.05.2020"));
    // "Unsinn" is not a known title, so its field keeps position 3 and "x" lands in Skala.
    EXPECT_EQ(s[1].werte.value(Skala).toString(), QStringLiteral("x"));
    EXPECT_TRUE(s[2].leer);
    // The empty third line of the file still yields a record, marked leer, at position 2.
    EXPECT_EQ(s[2].position, 2);
    // Too long for the staging table: refused, not cut.
    EXPECT_TRUE(s[3].werte.isEmpty());
    EXPECT_EQ(s[3].fehler,
              QStringLiteral("Gipfel ist länger als die Datenbank speichern kann (10 statt höchstens 5 Zeichen), Zeile nicht übertragen"));
    // A row of only empty fields is refused, and the raw line is quoted in the message.
    EXPECT_EQ(s[4].fehler, QStringLiteral("Zeile nicht auswertbar: ;;"));
}

} // namespace

// Logbooks of other sites, written here in each site's format, through the
// preview and the import into a real logbook.
#include "import_fixture.h"

#include "db/DM1.h"
#include "import/fremd/ImportLogbuch.h"
#include "import/ui/FormImportLogbuch.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <zip.h>

using namespace wk::test;
using wk::db::dm1;
using wk::import::fremd::TImportLogbuch;

namespace {

// Converts a UTF-8 literal to a QString, so names such as "Nováková" or "Смерека" in the source
// reach the import unchanged.
QString u(const char* s) { return QString::fromUtf8(s); }

// With WK_FENSTERBILDER naming a folder, the window's states are saved there to be looked at.
void bild(QWidget* w, const QString& name)
{
    // With the variable unset or empty, nothing is saved. Otherwise grab() renders the window as
    // it stands at the call, so where bild is called decides which state the picture shows.
    const QString ordner = qEnvironmentVariable("WK_FENSTERBILDER");
    if (!ordner.isEmpty()) w->grab().save(QDir(ordner).filePath(name + QStringLiteral(".png")));
}

// Every field quoted, quotes doubled, as the sites write their CSV.
QByteArray csv(const QList<QStringList>& zeilen, bool allesQuoten = true)
{
    QStringList l;
    for (const QStringList& z : zeilen) {
        QStringList f;
        for (const QString& t : z) {
            // With allesQuoten false, only fields holding a comma or a quote are quoted. For
            // example, "Sector, Sur" gets quotes and "La Rambla" stays bare.
            const bool quoten = allesQuoten || t.contains(u',') || t.contains(u'"');
            // Quotes are doubled before wrapping. For example, schön, "sehr" schön is written as
            // "schön, ""sehr"" schön". QString(t) makes a copy, because replace changes the string
            // in place and t is const.
            f << (quoten ? u'"' + QString(t).replace(u("\""), u("\"\"")) + u'"' : t);
        }
        l << f.join(u',');
    }
    // Rows are joined by CR LF and the last row also ends with CR LF, so the file ends with a line
    // break. The text is then encoded as UTF-8.
    return (l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// theCrag's 26 column titles. theCragZeile must fill the same number of fields in the same order.
const QStringList TheCragKopf = QString::fromLatin1(
    "Route Name,Ascent Label,Ascent ID,Ascent Link,Ascent Type,Route Grade,Ascent Grade,Route Gear Style,Ascent Gear Style,"
    "Route Height,Ascent Height,# Ascents,Route Stars,Route ID,Route Link,Country,Country Link,Crag Name,Crag Link,Crag Path,"
    "With,Comment,Quality,Ascent Date,Log Date,Shot").split(u',');

// Puts each argument in its column: weg in Route Name, id in Ascent ID, art in Ascent Type, grad
// in Route Grade, stil in both gear style columns, fels in Crag Name, pfad in Crag Path, mit in
// With, notiz in Comment and datum in Ascent Date. Country is always Germany, and every other
// column is empty.
QStringList theCragZeile(const char* weg, const char* id, const char* art, const char* grad, const char* stil, const char* fels,
                         const char* pfad, const char* mit, const char* notiz, const char* datum)
{
    // Index 15 is Country, 17 Crag Name, 19 Crag Path and 23 Ascent Date, which makes 26 fields in
    // all, matching TheCragKopf.
    return {u(weg), QString(), u(id), QString(), u(art), u(grad), QString(), u(stil), u(stil), QString(), QString(), QString(),
            QString(), QString(), QString(), u("Germany"), QString(), u(fels), QString(), u(pfad), u(mit), u(notiz), QString(),
            u(datum), QString(), QString()};
}

QByteArray theCragDatei()
{
    return csv({TheCragKopf,
                theCragZeile("Weg, der krumme", "1001", "Red point", "6a", "Sport", "Der \"Sonnen\" Fels",
                             "World > Europe > Germany > Frankenjura > Nördlicher Frankenjura > Der \"Sonnen\" Fels",
                             "Max Mustermann, Jana Nováková", "schön, \"sehr\" schön", "2023-05-31T00:00:00Z"),
                theCragZeile("Ostkante", "1002", "Second", "5.9", "Trad", "Der \"Sonnen\" Fels",
                             "World > Europe > Germany > Frankenjura > Nördlicher Frankenjura > Der \"Sonnen\" Fels", "Max Mustermann",
                             "", "2023-06-01"),
                theCragZeile("Смерека", "1003", "Onsight", "6b", "Sport", "Der \"Sonnen\" Fels",
                             "World > Europe > Germany > Frankenjura > Nördlicher Frankenjura", "", "", "2023-06-01"),
                theCragZeile("Dach", "1004", "Flash", "7A", "Boulder", "Blockfeld", "World > Europe > Germany > Frankenjura > Blockfeld",
                             "", "", "2023-06-02")});
}

// Builds on ImportTest's helpers. It adds one logbook import per test and queries of the routes
// and countries the import wrote.
class LogbuchTest : public ImportTest {
protected:
    TImportLogbuch& logbuch()
    {
        // Created on first use and then reused, so laden, vorschau and importieren inside durch
        // all act on the same object and on the state that laden leaves in it.
        if (!logbuch_) logbuch_ = std::make_unique<TImportLogbuch>(anzeige);
        return *logbuch_;
    }
    // Reads, previews and imports; the preview must keep nothing.
    wk::import::TImportSonderformate::Ergebnis durch(const QByteArray& inhalt, const QString& name,
                                                     wk::import::TImportSonderformate::Ergebnis* vorschau = nullptr)
    {
        // The order laden, vorschau, importieren is kept. The file must yield at least one
        // transferred row, or the test fails here.
        const auto l = logbuch().laden(datei(inhalt, name));
        EXPECT_GT(l.uebertragen, 0);
        // The stock is taken before the preview and compared right after it, which shows that the
        // preview writes nothing into the logbook.
        const QList<qint64> vorher = bestand();
        const auto v = logbuch().vorschau();
        EXPECT_EQ(bestand(), vorher) << "die Vorschau behält nichts";
        if (vorschau) *vorschau = v;
        const auto e = logbuch().importieren();
        EXPECT_FALSE(e.fehlgeschlagen);
        // The import must bring exactly the counts the preview announced, both the new ascents and
        // the ones already present.
        EXPECT_EQ(e.begehungen, v.begehungen);
        EXPECT_EQ(e.vorhanden, v.vorhanden);
        return e;
    }
    // Looks up a route by name through its peak, area and region. Unless exactly one row matches,
    // an empty map comes back, so every value read from it is invalid (toInt gives 0).
    QVariantMap weg(const QString& name)
    {
        const auto z = dm1().fctSQLZeilen(QStringLiteral("select w.grdo, w.grdx, g.typ, a.skala, r.land_id from wege w "
                                                         "join gipfel g on g.id=w.gipfel_id join gebiete a on a.id=g.gebiet_id "
                                                         "join regionen r on r.id=a.region_id where w.weg=:W"),
                                          {{QStringLiteral("W"), name}});
        return z.size() == 1 ? z.first() : QVariantMap();
    }
    // The code is pasted into the query text, so only plain codes such as "D", "E" or "USA" from
    // the tests are passed.
    int land(const char* nkz) { return int(dm1().fctSQLZahl(QStringLiteral("select id from land where nkz='%1'").arg(u(nkz)))); }
    std::unique_ptr<TImportLogbuch> logbuch_;
};

} // namespace

TEST_F(LogbuchTest, TheCragMitVorschauUndZweimalIstEinmal)
{
    wk::import::TImportSonderformate::Ergebnis v;
    const auto e = durch(theCragDatei(), QStringLiteral("thecrag.csv"), &v);
    EXPECT_EQ(v.laenderNeu, 0);   // Germany is the program's "Deutschland"
    // Of four rows, the refused Cyrillic row adds nothing, so three routes on two peaks in two
    // areas are counted.
    EXPECT_EQ(v.regionenNeu, 1);
    EXPECT_EQ(v.gebieteNeu, 2);
    EXPECT_EQ(v.gipfelNeu, 2);
    EXPECT_EQ(v.wegeNeu, 3);
    EXPECT_EQ(v.begehungen, 3);
    EXPECT_EQ(v.personenNeu, 1);   // Max Mustermann is in the logbook already
    EXPECT_EQ(e.begehungen, 3);
    // Each entry is peak|route|date|kind|style|persons. The timestamp 2023-05-31T00:00:00Z becomes
    // 31.05.2023. Red point gives Vorstieg RP, Second gives Nachstieg with no style, and Flash
    // gives Vorstieg af, as the word table in logbuch_tabellen expects.
    EXPECT_EQ(log(), (QStringList{u("Der \"Sonnen\" Fels|Weg, der krumme|31.05.2023|Vorstieg|RP|Max Mustermann:10, Jana Nováková:10"),
                                  u("Der \"Sonnen\" Fels|Ostkante|01.06.2023|Nachstieg||Max Mustermann:1"),
                                  u("Blockfeld|Dach|02.06.2023|Vorstieg|af|")}));
    // The original grade stays, the Saxon number comes from the table; the boulder keeps its grade only.
    const QVariantMap krumm = weg(u("Weg, der krumme"));
    EXPECT_EQ(krumm.value(QStringLiteral("GRDO")).toString(), QStringLiteral("6a"));
    // 6a maps to Saxon 9, the same value the grade table test gives for "6a".
    EXPECT_EQ(krumm.value(QStringLiteral("GRDX")).toInt(), 9);
    EXPECT_EQ(krumm.value(QStringLiteral("SKALA")).toInt(), 4);   // französisch
    EXPECT_EQ(krumm.value(QStringLiteral("LAND_ID")).toInt(), land("D"));
    EXPECT_EQ(weg(u("Ostkante")).value(QStringLiteral("GRDX")).toInt(), 8);
    const QVariantMap dach = weg(u("Dach"));
    EXPECT_EQ(dach.value(QStringLiteral("GRDO")).toString(), QStringLiteral("7A"));
    // A boulder grade has no Saxon value, so GRDX stays NULL rather than 0.
    EXPECT_TRUE(dach.value(QStringLiteral("GRDX")).isNull());
    EXPECT_EQ(dach.value(QStringLiteral("TYP")).toInt(), 3);      // Boulder
    // An empty Comment field leaves the ascent's note empty.
    EXPECT_EQ(dm1().fctSQLWert(QStringLiteral("select b.notiz from begehungen b join wege w on w.id=b.weg_id where w.weg='Ostkante'"),
                               QStringLiteral("NOTIZ")).toString(), QString());
    // The line the database cannot hold is named with its line number, nothing of it is kept.
    EXPECT_TRUE(protokollEnthaelt(u("[Fehler][4] Weg enthält Zeichen, die die Datenbank nicht speichern kann")));

    // The same file again, by the site's ascent keys: nothing new.
    const QList<qint64> vorher = bestand();
    wk::import::TImportSonderformate::Ergebnis v2;
    const auto e2 = durch(theCragDatei(), QStringLiteral("thecrag.csv"), &v2);
    // All three ascents of the first run are found again and none is added. The refused row counts
    // in neither number.
    EXPECT_EQ(v2.begehungen, 0);
    EXPECT_EQ(v2.vorhanden, 3);
    EXPECT_EQ(e2.begehungen, 0);
    EXPECT_EQ(bestand(), vorher);

    // Another person of the logbook importing the same file gets ascents of his own.
    const int anderer = k.person(QStringLiteral("Anderer"), QStringLiteral("Ein"));
    // The import reads the session's person. It is switched to the new person for one run and set
    // back straight after, before the checks.
    wk::db::Sitzung::personId = anderer;
    const auto e3 = durch(theCragDatei(), QStringLiteral("thecrag.csv"));
    wk::db::Sitzung::personId = k.ich();
    // The same ascent keys under another person count as new: three new ascents, none found
    // present.
    EXPECT_EQ(e3.begehungen, 3);
    EXPECT_EQ(e3.vorhanden, 0);
    EXPECT_EQ(log(anderer).size(), 3);
}

TEST_F(LogbuchTest, AchtANuOhneKennungErkenntBegehungenAnWegDatumUndPerson)
{
    // 8a.nu's titles have no ascent ID column, so a second import can only find its rows by route,
    // date and person.
    const QStringList kopf = QString::fromLatin1(
        "Route/Boulder Name,difficulty,Sector Name,Crag Name,Town,Country,type,Route or Boulder,tries,date,first_ascent,rating,"
        "soft,hard,second_go,chipped,recommended,repeat,with_kneepad,comment").split(u',');
    // Row 1 is Redpoint with 12 tries; row 2 has no type and 1 try. Per the word table, these give
    // Vorstieg RP and Vorstieg af. Only "Sector, Sur" is quoted, since allesQuoten is false.
    const QByteArray datei = csv({kopf,
                                  {u("La Rambla"), u("7a+"), u("Sector, Sur"), u("Siurana"), u("Cornudella"), u("ESP"), u("Redpoint"),
                                   u("Route"), u("12"), u("2023-04-01"), QString(), u("3"), QString(), QString(), QString(), QString(),
                                   QString(), QString(), QString(), u("endlich")},
                                  {u("Boulder X"), u("7B+"), u("Sector, Sur"), u("Siurana"), QString(), u("ESP"), QString(), u("Boulder"),
                                   u("1"), u("2023-04-02"), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                                   QString(), QString(), QString()}},
                                 false);
    const auto e = durch(datei, QStringLiteral("8a.csv"));
    EXPECT_EQ(e.begehungen, 2);
    // 8a.nu's sector name, not the crag, becomes the peak in the log.
    EXPECT_EQ(log(), (QStringList{u("Sector, Sur|La Rambla|01.04.2023|Vorstieg|RP|"), u("Sector, Sur|Boulder X|02.04.2023|Vorstieg|af|")}));
    EXPECT_EQ(weg(u("La Rambla")).value(QStringLiteral("LAND_ID")).toInt(), land("E"));
    // ESP maps to code E, and 7a+ to Saxon 15, as in the table tests.
    EXPECT_EQ(weg(u("La Rambla")).value(QStringLiteral("GRDX")).toInt(), 15);

    // The same file again: both rows are matched by route, date and person, so nothing new is
    // written.
    const auto e2 = durch(datei, QStringLiteral("8a.csv"));
    EXPECT_EQ(e2.begehungen, 0);
    EXPECT_EQ(e2.vorhanden, 2);
    EXPECT_EQ(log().size(), 2);
}

TEST_F(LogbuchTest, MountainProjectMitOrtspfadUndNeuemLand)
{
    // A ticks export in which only some titles are quoted and lines end with LF. Location is a
    // path. US routes start at the state, other countries at "International > continent >
    // country".
    const QByteArray datei =
        "Date,Route,Rating,Notes,URL,Pitches,Location,\"Avg Stars\",\"Your Stars\",Style,\"Lead Style\",\"Route Type\",\"Your Rating\","
        "Length,\"Rating Code\"\n"
        "2023-07-04,\"The Bastille Crack\",5.7,\"with Anna, fun\",https://example.org/route/1,4,"
        "\"Colorado > Boulder > Eldorado Canyon SP > Bastille\",3.5,4,Lead,Onsight,Trad,,350,1800\n"
        "2023-07-05,\"Sa Gubia Normal\",5.10a,,https://example.org/route/2,1,"
        "\"International > Europe > Spain > Mallorca > Sa Gubia\",3,,TR,,Sport,,30,2500\n"
        "2023-07-06,\"Far Away\",5.9,,https://example.org/route/3,1,\"International > Asia > Laos > Thakhek > Tham Niay\",3,,Follow,,Sport,,30,2500\n";
    wk::import::TImportSonderformate::Ergebnis v;
    const auto e = durch(datei, QStringLiteral("ticks.csv"), &v);
    EXPECT_EQ(v.laenderNeu, 1);   // Laos is not in the program's list
    EXPECT_EQ(e.begehungen, 3);
    // Lead with Onsight gives Vorstieg af, TR gives TR, and Follow gives Nachstieg. The note "with
    // Anna, fun" adds no person: every entry's person field is empty.
    EXPECT_EQ(log(), (QStringList{u("Bastille|The Bastille Crack|04.07.2023|Vorstieg|af|"), u("Sa Gubia|Sa Gubia Normal|05.07.2023|TR||"),
                                  u("Tham Niay|Far Away|06.07.2023|Nachstieg||")}));
    EXPECT_EQ(weg(u("The Bastille Crack")).value(QStringLiteral("LAND_ID")).toInt(), land("USA"));
    // A path starting with Colorado gives land USA, and 5.7 gives Saxon 6.
    EXPECT_EQ(weg(u("The Bastille Crack")).value(QStringLiteral("GRDX")).toInt(), 6);
    EXPECT_EQ(weg(u("Sa Gubia Normal")).value(QStringLiteral("LAND_ID")).toInt(), land("E"));
    // Laos was not a known country, so exactly one row for it is added.
    EXPECT_EQ(dm1().fctSQLZahl(QStringLiteral("select count(*) from land where land='Laos'")), 1);
    EXPECT_EQ(dm1().fctSQLZahl(QStringLiteral("select count(*) from regionen where region='Colorado'")), 1);
    EXPECT_EQ(dm1().fctSQLZahl(QStringLiteral("select count(*) from gebiete where gebiet='Eldorado Canyon SP'")), 1);
}

namespace {

// UKClimbing's titles. "Partner(empty)" is a column title taken as it stands.
const QStringList UkcKopf = QString::fromLatin1("Name,Grade,Style,Partner(empty),Notes,Date,Crag,County,Region,Country,Pitches,Type").split(u',');
const QList<QStringList> UkcZeilen = {
    {u("Left Unconquerable"), u("E1 5b"), u("Lead O/S"), u("Erika Musterfrau"), u("Riss, \"klassisch\""), u("31/May/23"), u("Stanage Edge"),
     u("Derbyshire"), u("Peak District"), u("England"), u("1"), u("Trad")},
    {u("Flying Buttress"), u("HVD 4a"), u("2nd \u03B2"), QString(), QString(), u("?\?/Apr/23"), u("Stanage Edge"), u("Derbyshire"),
     u("Peak District"), u("England"), u("1"), u("Trad")},
};
// The expected log for both the CSV and the workbook run. The unknown day leaves only 04.2023.
const QStringList UkcLog = {u("Stanage Edge|Left Unconquerable|31.05.2023|Vorstieg|af|Erika Musterfrau:10"),
                            u("Stanage Edge|Flying Buttress|04.2023|Nachstieg|af|")};

QString xmlText(const QString& t)
{
    // Escapes &, <, > and quotes, so shared strings such as "Riss, \"klassisch\"" stay valid XML
    // text.
    return t.toHtmlEscaped();
}

// A workbook as spreadsheets save it: shared strings, one sheet, cells by reference.
QByteArray xlsx(const QString& pfad, const QList<QStringList>& zeilen, const QString& zusatz = {})
{
    // The shared strings in first-use order. A cell stores its string's index in this list.
    QStringList geteilt;
    QString blatt = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                                   "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>");
    for (int r = 0; r < zeilen.size(); ++r) {
        blatt += QStringLiteral("<row r=\"%1\">").arg(r + 1);
        for (int c = 0; c < zeilen[r].size(); ++c) {
            const QString& t = zeilen[r][c];
            if (t.isEmpty()) continue;   // empty cells are left out, as spreadsheets do
            // The column letter is 'A' plus the index, which covers columns A to Z. The UKC rows
            // have 12 columns.
            const QString ref = QChar(u'A' + c) + QString::number(r + 1);
            bool zahl = false;
            // Text that parses as an integer, such as "1" or "45077", is written as a numeric
            // cell; anything else becomes a shared string.
            t.toInt(&zahl);
            if (zahl) {
                blatt += QStringLiteral("<c r=\"%1\"><v>%2</v></c>").arg(ref, t);
            } else {
                // A repeated text such as "Stanage Edge" is stored once and referenced by the same
                // index.
                qsizetype i = geteilt.indexOf(t);
                if (i < 0) {
                    i = geteilt.size();
                    geteilt << t;
                }
                blatt += QStringLiteral("<c r=\"%1\" t=\"s\"><v>%2</v></c>").arg(ref).arg(i);
            }
        }
        // Extra raw cells go after row 1's own cells, so a test can add references far beyond the
        // real columns.
        if (r == 0) blatt += zusatz;   // raw cells a test adds to the title row
        blatt += QStringLiteral("</row>");
    }
    blatt += QStringLiteral("</sheetData></worksheet>");
    QString strings = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst "
                                     "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">");
    for (const QString& t : geteilt) strings += QStringLiteral("<si><t>%1</t></si>").arg(xmlText(t));
    strings += QStringLiteral("</sst>");

    int err = 0;
    // ZIP_TRUNCATE replaces any file left at the path by an earlier run.
    zip_t* z = zip_open(QFile::encodeName(pfad).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_NE(z, nullptr);
    // The archive gets three entries: the content types, the shared strings and the one sheet.
    const QByteArray teile[] = {
        QByteArray("<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"),
        strings.toUtf8(), blatt.toUtf8()};
    const char* namen[] = {"[Content_Types].xml", "xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"};
    for (int i = 0; i < 3; ++i) {
        // With freep 0, libzip does not free the buffer, and the bytes are read when the archive
        // is closed. So teile must live until zip_close, which it does.
        zip_source_t* q = zip_source_buffer(z, teile[i].constData(), zip_uint64_t(teile[i].size()), 0);
        zip_file_add(z, namen[i], q, ZIP_FL_OVERWRITE);
    }
    zip_close(z);
    QFile f(pfad);
    f.open(QIODevice::ReadOnly);
    // The written file is read back, because durch takes the file's bytes, not its path.
    return f.readAll();
}

} // namespace

TEST_F(LogbuchTest, UkClimbingAlsCsvUndAlsArbeitsmappe)
{
    QList<QStringList> zeilen{UkcKopf};
    zeilen += UkcZeilen;
    // The rows are written with quotes only where needed; only the note with a comma and quotes is
    // quoted.
    const auto e = durch(csv(zeilen, false), QStringLiteral("ukc.csv"));
    EXPECT_EQ(e.begehungen, 2);
    EXPECT_EQ(log(), UkcLog);
    // England maps to GB, and the grade text "E1 5b" is kept as written.
    EXPECT_EQ(weg(u("Left Unconquerable")).value(QStringLiteral("LAND_ID")).toInt(), land("GB"));
    EXPECT_EQ(weg(u("Left Unconquerable")).value(QStringLiteral("GRDO")).toString(), u("E1 5b"));
    EXPECT_EQ(weg(u("Left Unconquerable")).value(QStringLiteral("SKALA")).toInt(), 5);   // britisch
    EXPECT_EQ(dm1().fctSQLZahl(QStringLiteral("select count(*) from regionen where region='Peak District'")), 1);

    // The same log as a workbook (an overlapping export): nothing new.
    const QString pfad = ordner().datei(QStringLiteral("ukc.xlsx"));
    QList<QStringList> mappenZeilen = zeilen;
    // Column 5 of the first data row is Date; the second row keeps its text date with the unknown
    // day.
    mappenZeilen[1][5] = QStringLiteral("45077");   // a date cell holds the day number: 31.05.2023
    const QByteArray mappe = xlsx(pfad, mappenZeilen);
    const auto e2 = durch(mappe, QStringLiteral("ukc.xlsx"));
    EXPECT_EQ(e2.begehungen, 0);
    EXPECT_EQ(e2.vorhanden, 2);
    // The protocol names the site and the file type and counts two rows, without the title row.
    EXPECT_TRUE(protokollEnthaelt(u("Logbuch von UKClimbing erkannt (.xlsx), 2 Zeilen")));
    EXPECT_EQ(log(), UkcLog);

    // Read on its own, the workbook gives the same rows as the CSV.
    QList<int> nummern;
    QString fehler;
    // Reads the workbook directly. The rows include the title row, and nummern receives each row's
    // number in the sheet.
    const auto gelesen = wk::import::fremd::xlsxLesen(pfad, nummern, fehler);
    EXPECT_TRUE(fehler.isEmpty());
    ASSERT_EQ(gelesen.size(), 3);
    // Only the first five columns are compared, because column 5, the date, holds a day number in
    // the workbook.
    EXPECT_EQ(gelesen[1].mid(0, 5), UkcZeilen[0].mid(0, 5));
    // Row 2's partner cell was left out of the sheet, yet the later cells keep their columns.
    EXPECT_EQ(gelesen[2][3], QString());   // an empty cell left out keeps its column
    EXPECT_EQ(nummern, (QList<int>{1, 2, 3}));

    // A cell far beyond the last column a spreadsheet has is no column: no
    // row padded to it (a reference like this made the reader fill memory).
    const QString boese = ordner().datei(QStringLiteral("boese.xlsx"));
    // Two numeric cells are added to the title row at references past the real columns.
    xlsx(boese, mappenZeilen, QStringLiteral("<c r=\"ZZZZZZZZZZ1\"><v>1</v></c><c r=\"XFE1\"><v>2</v></c>"));
    const auto boeseGelesen = wk::import::fremd::xlsxLesen(boese, nummern, fehler);
    ASSERT_EQ(boeseGelesen.size(), 3);
    // The title row keeps the width it has without the extra cells.
    EXPECT_EQ(boeseGelesen[0].size(), gelesen[0].size());

    // A sheet that unpacks to more than any logbook (a packed bomb) is refused
    // by name, not read into memory.
    const QString bombe = ordner().datei(QStringLiteral("bombe.xlsx"));
    {
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(bombe).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_NE(z, nullptr);
        // 65 MiB of spaces packs to less than 1 MiB, as the check below demands, yet unpacks past
        // the 64 MB limit.
        const QByteArray leer(65 * 1024 * 1024, ' ');
        zip_file_add(z, "xl/worksheets/sheet1.xml", zip_source_buffer(z, leer.constData(), zip_uint64_t(leer.size()), 0), 0);
        ASSERT_EQ(zip_close(z), 0);
        ASSERT_LT(QFileInfo(bombe).size(), 1024 * 1024);
    }
    fehler.clear();
    // Refused with an empty result and the size named in fehler.
    EXPECT_TRUE(wk::import::fremd::xlsxLesen(bombe, nummern, fehler).isEmpty());
    EXPECT_EQ(fehler, u("Die Arbeitsmappe ist zu groß: ein Teil entpackt sich zu mehr als 64 MB."));
}

TEST_F(LogbuchTest, FremdeDateiNenntWasErwartetWird)
{
    // Given to the import of the program's own list, a site's logbook is named with the way to read it.
    import().laden(datei(theCragDatei(), QStringLiteral("thecrag.csv")));
    EXPECT_TRUE(protokollEnthaelt(u("[Hinweis] Die Datei ist ein Logbuch von theCrag: \u201EDatei\u201C > \u201EImport\u201C > "
                                    "\u201ELogbuch anderer Seiten ...\u201C liest es.")));

    const QList<qint64> vorher = bestand();
    // Three files the logbook import must refuse: the program's own semicolon list, a comma list
    // with unknown titles, and ten bytes named .xlsx that hold no readable workbook. The explicit
    // length 10 keeps the QByteArray to exactly those bytes.
    for (const auto& [inhalt, name] :
         {std::pair<QByteArray, QString>{";Testregion;Testgebiet;;01.05.2020;Weißer Turm;;Alter Weg;VIIa\n", QStringLiteral("liste.csv")},
          {"Name,Datum\nx,y\n", QStringLiteral("andere.csv")},
          {QByteArray("PK\x03\x04kaputt", 10), QStringLiteral("kaputt.xlsx")}}) {
        // The dialog entries are cleared for each file, so the checks below see only that file's
        // message and exactly one of it.
        dialoge_->eintraege.clear();
        const auto l = logbuch().laden(datei(inhalt, name));
        EXPECT_EQ(l.uebertragen, 0) << name.toStdString();
        EXPECT_TRUE(dialoge_->enthaelt(u("Erwartet wird ein Logbuch-Export von theCrag (CSV), 8a.nu (CSV), Mountain Project "
                                        "(Ticks als CSV) oder UKClimbing (CSV oder .xlsx)")))
            << name.toStdString();
        EXPECT_EQ(dialoge_->eintraege.size(), 1);
    }
    // None of the refused files changed the logbook.
    EXPECT_EQ(bestand(), vorher);
}

TEST_F(LogbuchTest, FensterZeigtVorschauUndImportiertErstAufWunsch)
{
    wk::import::TForm_ImportLogbuch f;
    f.show();
    EXPECT_EQ(f.windowTitle(), u("Logbuch anderer Seiten importieren"));
    EXPECT_FALSE(f.ButtonImportieren->isEnabled());
    // The window must fit within 1024 by 698 pixels.
    EXPECT_LE(f.minimumSizeHint().width(), 1024);
    EXPECT_LE(f.minimumSizeHint().height(), 768 - 70);
    EXPECT_LE(f.width(), 1024);
    // Every visible button and plain-text field needs an accessible name; the failure message
    // names the widget by its object name.
    for (QWidget* w : f.findChildren<QWidget*>()) {
        if (w->isVisible() && (qobject_cast<QPushButton*>(w) || qobject_cast<QPlainTextEdit*>(w))) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        }
    }

    const QList<qint64> vorher = bestand();
    // Loading shows the preview only; the stock must stay the same.
    f.dateiLaden(datei(theCragDatei(), QStringLiteral("thecrag.csv")));
    EXPECT_EQ(bestand(), vorher);
    EXPECT_TRUE(f.LabelDatei->text().contains(u("Logbuch von theCrag, 4 Zeilen")));
    // The same counts as the preview in the first test. The refused Cyrillic row appears as one
    // skipped row with an error.
    EXPECT_TRUE(f.LabelVorschau->text().contains(u("2 Gipfel, 3 Wege, 3 Begehungen, 1 Person.\nSchon vorhanden: 0 Begehungen. Übersprungen: 1 Zeile mit Fehler")))
        << f.LabelVorschau->text().toStdString();
    EXPECT_TRUE(f.Protokoll->toPlainText().contains(u("[Fehler][4]")));
    ASSERT_TRUE(f.ButtonImportieren->isEnabled());
    bild(&f, QStringLiteral("logbuch_vorschau"));

    // The spy is set up before the click so that it records the signal the click sends.
    QSignalSpy importiert(&f, &wk::import::TForm_ImportLogbuch::importiert);
    QTest::mouseClick(f.ButtonImportieren, Qt::LeftButton);
    ASSERT_EQ(importiert.size(), 1);
    // The signal carries the number of imported ascents: 3.
    EXPECT_EQ(importiert.first().first().toInt(), 3);
    EXPECT_EQ(log().size(), 3);
    EXPECT_TRUE(f.LabelVorschau->text().startsWith(u("Importiert:\nNeu: 0 Länder, 1 Region")));
    bild(&f, QStringLiteral("logbuch_protokoll"));
    EXPECT_FALSE(f.ButtonImportieren->isEnabled());

    // Opened again: everything is there already, nothing to import.
    f.dateiLaden(datei(theCragDatei(), QStringLiteral("thecrag.csv")));
    // Everything from the file is present already, so nothing is offered and the button stays
    // disabled.
    EXPECT_TRUE(f.LabelVorschau->text().contains(u("0 Begehungen, 0 Personen.\nSchon vorhanden: 3 Begehungen.")));
    EXPECT_FALSE(f.ButtonImportieren->isEnabled());

    // Resetting empties both the protocol and the preview text.
    f.zuruecksetzen();
    EXPECT_TRUE(f.Protokoll->toPlainText().isEmpty());
    EXPECT_TRUE(f.LabelVorschau->text().isEmpty());
}

// Small files through both stages of the import: what lands in the log, and
// what the protocol says about the lines it could not take.
#include "import_fixture.h"

#include "db/DM1.h"

#include <gtest/gtest.h>

using namespace wk::test;
using wk::db::dm1;

namespace {

// Feeds small text files through the importer, first staging with laden and then importing, and
// checks what comes out. The checks cover the user's log as text, fragments of the protocol, the
// counters of the Ergebnis and table row counts. The parameterized test runs once per entry of
// faelle(): each Fall carries the file bytes, the expected log lines in full, protocol fragments
// and the expected error count. The single tests cover other ground: places created with their
// grade fields, re-imports, rollback after a cancel or failure, a row rejected by the database, a
// declined person, ascent numbering, stray quotes and files from other programs.
struct Fall {
    const char* name;
    QByteArray datei;                  // UTF-8 unless the case says otherwise
    // Compared as a whole list with log(), so order and count matter; its size must also equal
    // e.begehungen, because the fixture's person starts with no ascents.
    QStringList log;                   // the person's ascents afterwards
    // Each entry only has to appear inside some protocol line, so further lines are allowed; an
    // empty list checks nothing.
    QStringList protokoll;             // lines (parts) the protocol must hold
    // Compared with e.fehler; cases that leave it out expect zero.
    int fehler = 0;                    // rows the second stage could not import
};

// Turns each literal into a QString decoded as UTF-8, so ß and umlauts in the expectations match
// the stored text.
QStringList s(std::initializer_list<const char*> l)
{
    QStringList r;
    for (const char* t : l) r << QString::fromUtf8(t);
    return r;
}

// A function-local static, so the list is built once, on the first call from
// INSTANTIATE_TEST_SUITE_P. The position of each case is its test index, and the GUID case must
// stay at index 9 because the test skips a check by that number.
const QList<Fall>& faelle()
{
    // The fields are positional in the order of the header used in KopfzeileLegtNichtsAn. In the
    // Latin-1 case the literal is split after \xDF so the hex escape does not swallow the
    // following 'e'. In the case with failing rows the empty first line counts as row 1, so ";;;;"
    // is reported as row 2. The 130-character summit is appended as a QByteArray, which also makes
    // the + concatenation legal.
    static const QList<Fall> f = {
        {"eine Zeile, Partner gefunden",
         "D;Testregion;Testgebiet;;01.05.2020;Weißer Turm;;Alter Weg;VIIa;;af;Vorstieg;;Max Mustermann;schön\r\n",
         s({"Weißer Turm|Alter Weg|01.05.2020|Vorstieg|af|Max Mustermann:10"}), s({"1 Datensätze übertragen", "Prozess abgeschlossen"})},
        {"Kopfzeile, Spalten in eigener Reihenfolge",
         "Gipfel;Weg;Datum;Art;Region;Gebiet;Teilnehmer\n Weißer Turm;Alter Weg;02.05.2020;Nachstieg;Testregion;Testgebiet;Erika Musterfrau\n",
         s({"Weißer Turm|Alter Weg|02.05.2020|Nachstieg||Erika Musterfrau:1"}),
         s({"[Hinweis][1] Kopfzeile erkannt und übersprungen", "1 Datensätze übertragen"})},
        {"Schreibweisen: Groß/klein, ß/ss, Zweitname, Art und Stil klein",
         ";testregion;TESTGEBIET;;03.05.2020;WEISSER TURM;;alter weg;;;AF;vorstieg\n"
         ";Testregion;Testgebiet;;04.05.2020;Weisser Turm (Westgipfel);;Alter Weg (AW);;;rp;NACHSTIEG\n",
         s({"Weißer Turm|Alter Weg|03.05.2020|Vorstieg|af|", "Weißer Turm|Alter Weg|04.05.2020|Nachstieg|RP|"}), {}},
        {"Heimatregion ohne Region: über alle Gebiete, auch in Großbuchstaben des Exports",
         ";;;;05.05.2020;Große Herkulessäule;;Beispielweg 2;;;;Vorstieg\n;;;;06.05.2020;GROSSE HERKULESSÄULE;;BEISPIELWEG 2;;;;Vorstieg\n",
         s({"Große Herkulessäule|Beispielweg 2|05.05.2020|Vorstieg||", "Große Herkulessäule|Beispielweg 2|06.05.2020|Vorstieg||"}), {}},
        {"Seilschaften: Nachstieg, Mitvorsteiger, Vorsteigerspalte, eigener Name",
         ";Testregion;Testgebiet;;07.05.2020;Weißer Turm;;Alter Weg;;;;Nachstieg;;Max Mustermann und Erika Musterfrau\n"
         ";Testregion;Testgebiet;;08.05.2020;Weißer Turm;;Alter Weg;;;;Vorstieg;;Ich Tester und Max Mustermann, Erika Musterfrau\n"
         ";Testregion;Testgebiet;;09.05.2020;Weißer Turm;;Alter Weg;;;;Nachstieg;;Max Mustermann und Erika Musterfrau, Ich Tester, Kletterfloh\n"
         ";Testregion;Testgebiet;;10.05.2020;Weißer Turm;;Alter Weg;;;;Nachstieg;;Kletterfloh;;;;;Max Mustermann und Erika Musterfrau\n"
         ";Testregion;Testgebiet;;11.05.2020;Weißer Turm;;Alter Weg;;;;solo\n",
         s({"Weißer Turm|Alter Weg|07.05.2020|Nachstieg||Max Mustermann:1, Erika Musterfrau:10",
            "Weißer Turm|Alter Weg|08.05.2020|Vorstieg||Max Mustermann:1, Erika Musterfrau:10",
            "Weißer Turm|Alter Weg|09.05.2020|Nachstieg||Max Mustermann:1, Erika Musterfrau:1, Kletterfloh:10",
            "Weißer Turm|Alter Weg|10.05.2020|Nachstieg||Max Mustermann:1, Erika Musterfrau:1, Kletterfloh:10",
            "Weißer Turm|Alter Weg|11.05.2020|solo||"}),
         {}},
        {"unsichere Daten und Versuche",
         ";Testregion;Testgebiet;;2015;Weißer Turm;;Alter Weg;;;;Vorstieg\n"
         ";Testregion;Testgebiet;;05.2016;Weißer Turm;;Alter Weg;;;;(Vorstieg)\n"
         ";Testregion;Testgebiet;;Sommer 1990;Weißer Turm;;Alter Weg;;;;Vorstieg\n"
         ";Testregion;Testgebiet;;irgendwann;Weißer Turm;;Alter Weg;;;;Vorstieg\n"
         ";Testregion;Testgebiet;;;Weißer Turm;;Alter Weg;;;;Vorstieg\n",
         s({"Weißer Turm|Alter Weg|2015|Vorstieg||", "Weißer Turm|Alter Weg|05.2016|(Vorstieg)||",
            "Weißer Turm|Alter Weg|Sommer 1990|Vorstieg||", "Weißer Turm|Alter Weg|irgendwann|Vorstieg||",
            "Weißer Turm|Alter Weg||Vorstieg||"}),
         {}},
        {"unbekannte Art und unbekannter Stil werden genannt, nicht geraten",
         ";Testregion;Testgebiet;;01.06.2020;Weißer Turm;;Alter Weg;;;;Vorsteig\n"
         ";Testregion;Testgebiet;;02.06.2020;Weißer Turm;;Alter Weg;;;rotpunkt;Vorstieg\n"
         ";Testregion;Testgebiet;;03.06.2020;Weißer Turm;;Alter Weg;;;o.U.;Vorstieg\n",
         s({"Weißer Turm|Alter Weg|03.06.2020|Vorstieg|af (o.U.)|"}),
         s({"[Fehler][1] Begehungsart \u201EVorsteig\u201C unbekannt, Zeile nicht importiert",
            "[Fehler][2] Begehungsstil \u201Erotpunkt\u201C unbekannt, Zeile nicht importiert"}),
         2},
        {"Zeilen, die nicht gehen, werden mit Nummer und Grund genannt; die anderen kommen an",
         "\n;;;;\n;Testregion;Testgebiet;;01.07.2020;Weißer Turm;;;;;;Vorstieg\n"
         ";Testregion;Testgebiet;;02.07.2020;Weißer Turm;;Alter Weg;;;;Vorstieg;;;Preis 5 €\n"
         ";Testregion;Testgebiet;;03.07.2020;" + QByteArray(130, 'X') + ";;Alter Weg;;;;Vorstieg\n"
         "\"offen;Testregion\n"
         ";Testregion;Testgebiet;;04.07.2020;Weißer Turm;;Alter Weg;;;;Vorstieg\n",
         s({"Weißer Turm|Alter Weg|04.07.2020|Vorstieg||"}),
         s({"[Fehler][2] Zeile nicht auswertbar: ;;;;", "[Fehler][3] Kein Weg angegeben, Zeile nicht importiert",
            "[Fehler][4] Notiz enthält Zeichen, die die Datenbank nicht speichern kann: €",
            "[Fehler][5] Gipfel ist länger als die Datenbank speichern kann (130 statt höchstens 120 Zeichen)",
            "[Fehler][6] Anführungszeichen ohne Gegenstück", "2 Datensätze übertragen", "[Hinweis] 4 Fehler aufgetreten"}),
         1},
        {"Latin-1 aus der Tabellenkalkulation, Notiz über zwei Zeilen mit Semikolon",
         QByteArray(";Testregion;Testgebiet;;01.08.2020;Wei\xDF" "er Turm;;Alter Weg;;;;Vorstieg;;;\"erste; Zeile\r\nzweite\"\r\n"),
         s({"Weißer Turm|Alter Weg|01.08.2020|Vorstieg||"}), s({"Zeichensatz: Windows-1252 / Latin-1"})},
        {"GUIDs des Exports in den Qualitätsspalten finden Gipfel und Weg",
         ";Andere Region;Anderes Gebiet;;01.09.2020;Anderer Name;;Anderer Weg;;;;Vorstieg;;;;"
         "0123456789ABCDEF0123456789ABCDEF;FEDCBA9876543210FEDCBA9876543210\n",
         s({"Weißer Turm|Alter Weg|01.09.2020|Vorstieg||"}), {}},
        {"Monat als Wort: der Monat, unsicher",
         ";Testregion;Testgebiet;;Mai 2016;Weißer Turm;;Alter Weg;;;;Vorstieg\n"
         ";Testregion;Testgebiet;;Okt. 2019;Weißer Turm;;Alter Weg;;;;Vorstieg\n"
         ";Testregion;Testgebiet;;Anfang März 2018;Weißer Turm;;Alter Weg;;;;Vorstieg\n",
         s({"Weißer Turm|Alter Weg|05.2016|Vorstieg||", "Weißer Turm|Alter Weg|10.2019|Vorstieg||",
            "Weißer Turm|Alter Weg|Anfang 03.2018|Vorstieg||"}),
         {}},
    };
    // Returns a reference to the static, valid for the whole run.
    return f;
}

// The int parameter is an index into faelle().
class ImportDateien : public ImportTest, public ::testing::WithParamInterface<int> {};

} // namespace

TEST_P(ImportDateien, ErgebnisUndProtokoll)
{
    // at() asserts that the index is in range.
    const Fall& f = faelle().at(GetParam());
    // Prefixes every failure below with the case name.
    SCOPED_TRACE(f.name);
    // Every case runs with these GUIDs on the test summit and route. The GUID case's row names
    // another region and summit, so only these values can lead to them.
    k.sql(QStringLiteral("update gipfel set gip_guid='0123456789ABCDEF0123456789ABCDEF' where id=:ID"), {{"ID", turm}});
    k.sql(QStringLiteral("update wege set weg_guid='FEDCBA9876543210FEDCBA9876543210' where id=:ID"), {{"ID", alterWeg}});
    // Taken before the import and compared afterwards to show that no summit was added.
    const int gipfelVorher = int(k.zahl(QStringLiteral("select count(*) from gipfel")));

    // Writes the bytes to liste.csv and runs both stages on the fixture's importer.
    const auto e = importieren(f.datei);
    // Prints the whole protocol on failure, since the log alone rarely shows why a row went
    // missing.
    EXPECT_EQ(log(), f.log) << qPrintable(protokoll.join(u'\n'));
    for (const QString& p : f.protokoll) EXPECT_TRUE(protokollEnthaelt(p)) << qPrintable(p) << "\n" << qPrintable(protokoll.join(u'\n'));
    EXPECT_EQ(e.fehler, f.fehler) << qPrintable(protokoll.join(u'\n'));
    EXPECT_EQ(e.begehungen, f.log.size());
    EXPECT_FALSE(e.abgebrochen);
    EXPECT_FALSE(e.fehlgeschlagen);
    // Every case names places that exist; none creates a summit.
    if (GetParam() != 9) {
        // Index 9 is the GUID case, which is left out of this check.
        EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from gipfel")), gipfelVorher);
    }
}

// Range is half-open, so the instances run from 0 to size-1, one per case.
INSTANTIATE_TEST_SUITE_P(Faelle, ImportDateien, ::testing::Range(0, int(faelle().size())));

// Checks that the header row is skipped and that none of its words becomes a region, summit or
// person. Only the data row produces an ascent.
TEST_F(ImportTest, KopfzeileLegtNichtsAn)
{
    // This header names the column order that the positional rows in the other tests follow, from
    // Land at position 1 to Notiz at position 15.
    importieren("Land;Region;Gebiet;Skala;Datum;Gipfel;Gipfeltyp;Weg;Grad;Sprung;Stil;Art;Zählung;Teilnehmer;Notiz\n"
                "D;Testregion;Testgebiet;;01.05.2020;Weißer Turm;;Alter Weg;VIIa;;af;Vorstieg;;Max Mustermann;\n");
    EXPECT_EQ(log().size(), 1);
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from regionen where region='Region'")), 0);
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from gipfel where gipfel='Gipfel'")), 0);
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from personen where spitzname='Teilnehmer'")), 0);
}

// Five rows in an unknown region must create one region, one area, one summit, one person and five
// routes. Each grade string is split into the route's grade columns as the Wegfall table lists
// them.
TEST_F(ImportTest, NeueOrteMitAllenGradfeldernUndMarkierung)
{
    const auto e = importieren(
        "CZ;Neue Region;Neues Gebiet;;01.05.2020;Neuer Turm;Massiv;Neuer Weg;VIIb (VIIc) RP VIIIa;;;Vorstieg;;Hans Peter Neumann;;**;+;3\n"
        ";Neue Region;Neues Gebiet;;02.05.2020;Neuer Turm;;Sprungweg;2;;;Vorstieg\n"
        ";Neue Region;Neues Gebiet;;03.05.2020;Neuer Turm;;Unklarer Weg;VIIIa-VIIIc;;;Vorstieg\n"
        ";Neue Region;Neues Gebiet;UIAA;04.05.2020;Neuer Turm;;UIAA-Weg;6+;;;Vorstieg\n"
        ";Neue Region;Neues Gebiet;;05.05.2020;Neuer Turm;;Klammersprung;VI (3/II);;;Vorstieg\n");
    // The protocol is printed because a row that fails here would otherwise show only as a count.
    EXPECT_EQ(e.begehungen, 5) << qPrintable(protokoll.join(u'\n'));
    EXPECT_EQ(e.regionenNeu, 1);
    EXPECT_EQ(e.gebieteNeu, 1);
    EXPECT_EQ(e.gipfelNeu, 1);
    EXPECT_EQ(e.wegeNeu, 5);
    EXPECT_EQ(e.personenNeu, 1);

    // Joins through the area to the region to read the land that the first row's "CZ" set.
    const auto gipfel = dm1().fctSQLZeilen(QStringLiteral("select g.*, r.land_id from gipfel g join gebiete a on a.id=g.gebiet_id "
                                                          "join regionen r on r.id=a.region_id where g.gipfel='Neuer Turm'"));
    ASSERT_EQ(gipfel.size(), 1);
    EXPECT_EQ(gipfel[0].value("TYP").toInt(), 4);   // Massiv
    // Expected from the trailing fields of the first row, after the note column.
    EXPECT_EQ(gipfel[0].value("QG").toInt(), 2);
    // No GUID is given in the file, so a new 32-character one is expected.
    EXPECT_EQ(gipfel[0].value("GIP_GUID").toString().size(), 32);
    EXPECT_EQ(gipfel[0].value("LAND_ID").toInt(), 2);   // CZ

    // An invalid QVariant marks a column that must stay NULL.
    struct Wegfall {
        const char* weg;
        QVariant af, ou, rp, sp, grdo;
    };
    // For example, "VIIb (VIIc) RP VIIIa" must give 8, 9 and 10 for the plain, the o.U. and the RP
    // grade. "VIIIa-VIIIc" keeps its text in GRDO beside 10, and the UIAA "6+" keeps only its
    // text.
    const Wegfall wege[] = {
        {"Neuer Weg", 8, 9, 10, QVariant(), QVariant()},
        {"Sprungweg", QVariant(), QVariant(), QVariant(), 2, QVariant()},
        {"Unklarer Weg", 10, QVariant(), QVariant(), QVariant(), QStringLiteral("VIIIa-VIIIc")},
        {"UIAA-Weg", QVariant(), QVariant(), QVariant(), QVariant(), QStringLiteral("6+")},
        {"Klammersprung", 6, 2, QVariant(), 3, QVariant()},
    };
    for (const Wegfall& w : wege) {
        SCOPED_TRACE(w.weg);
        const auto z = dm1().fctSQLZeilen(QStringLiteral("select * from wege where weg=:W"), {{"W", QString::fromUtf8(w.weg)}});
        ASSERT_EQ(z.size(), 1);
        // NULL is mapped to an invalid QVariant and anything else to int, so the comparison
        // ignores the column's numeric type.
        EXPECT_EQ(z[0].value("GRDX").isNull() ? QVariant() : z[0].value("GRDX").toInt(), w.af);
        EXPECT_EQ(z[0].value("GRDXOU").isNull() ? QVariant() : z[0].value("GRDXOU").toInt(), w.ou);
        EXPECT_EQ(z[0].value("GRDXRP").isNull() ? QVariant() : z[0].value("GRDXRP").toInt(), w.rp);
        EXPECT_EQ(z[0].value("GRDSP").isNull() ? QVariant() : z[0].value("GRDSP").toInt(), w.sp);
        EXPECT_EQ(z[0].value("GRDO").isNull() ? QVariant() : z[0].value("GRDO").toString(), w.grdo);
        EXPECT_EQ(z[0].value("WEG_GUID").toString().size(), 32);
    }
    // Row 3 is the range grade, which is stored but reported as a notice.
    EXPECT_TRUE(protokollEnthaelt(QStringLiteral("[Hinweis][3] Einstufung \u201EVIIIa-VIIIc\u201C: Bereich")));
    // Both values come from the trailing fields of the first row, like the summit's QG.
    EXPECT_EQ(k.zahl(QStringLiteral("select qw from wege where weg='Neuer Weg'")), 1);
    EXPECT_EQ(k.zahl(QStringLiteral("select si from wege where weg='Neuer Weg'")), 3);
    // Summit and routes carry the import mark of the user.
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from vtag where tag_id=47 and nutzer_id=:N"), {{"N", k.ichNutzer()}}), 6);
    // "Hans Peter Neumann": first name before the last blank.
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from personen where vorname='Hans Peter' and name='Neumann'")), 1);
}

// Imports the same list twice, then once more with one extra row. The second run must find all
// four ascents as already present and change nothing.
TEST_F(ImportTest, NochmalImportierenVerdoppeltNichts)
{
    // The first two rows are identical, the third brings new places and a new person, and the
    // fourth has no date.
    const QByteArray liste = ";Testregion;Testgebiet;;01.05.2020;Weißer Turm;;Alter Weg;;;;Vorstieg;;Max Mustermann\n"
                             ";Testregion;Testgebiet;;01.05.2020;Weißer Turm;;Alter Weg;;;;Vorstieg;;Max Mustermann\n"
                             ";Neue Region;Neues Gebiet;;2015;Neuer Turm;;Neuer Weg;;;;Nachstieg;;Neue Person\n"
                             ";Testregion;Testgebiet;;;Weißer Turm;;Alter Weg;;;;Vorstieg\n";
    const auto e1 = importieren(liste);
    EXPECT_EQ(e1.begehungen, 4);   // the same ascent twice on one day stays twice
    const QStringList erst = log();
    // Row counts of every table the import writes, compared after the second run.
    const QList<qint64> vorher = bestand();

    // Cleared so the protocol shows only the next run.
    protokoll.clear();
    const auto e2 = importieren(liste);
    EXPECT_EQ(e2.begehungen, 0);
    // Both identical rows are matched to the two stored ascents, not counted once.
    EXPECT_EQ(e2.vorhanden, 4);
    EXPECT_EQ(log(), erst);
    EXPECT_EQ(bestand(), vorher);

    // A file with one more line adds that one.
    protokoll.clear();
    // The added row differs from row 1 only by lacking the partner, and must count as a new
    // ascent.
    const auto e3 = importieren(liste + ";Testregion;Testgebiet;;01.05.2020;Weißer Turm;;Alter Weg;;;;Vorstieg\n");
    EXPECT_EQ(e3.begehungen, 1);
    EXPECT_EQ(e3.vorhanden, 4);
}

// Runs one six-row file three times: cancelled at the third call of the callback, then broken by
// an exception at the fourth call, then complete. The first two runs must leave every table as
// before and send no change notice; the complete run sends exactly one.
TEST_F(ImportTest, AbbruchUndFehlerLassenDieDatenbankWieVorher)
{
    QByteArray liste;
    // Row i gets "Region i", "Turm i", "Person i" and day "0i", so i=3 gives 03.05.2020. The
    // leading zero keeps dates valid only for i up to 9.
    for (int i = 1; i <= 6; ++i)
        liste += ";Region " + QByteArray::number(i) + ";Gebiet;;0" + QByteArray::number(i) + ".05.2020;Turm " +
                 QByteArray::number(i) + ";;Weg;VIIa;;;Vorstieg;;Person " + QByteArray::number(i) + "\n";
    const QList<qint64> vorher = bestand();
    // Collects every change notice sent during the test.
    QList<wk::db::Aenderung> gehoert;
    QObject hoerer;   // the connection ends with the test
    // Uses hoerer as the context object, so the connection ends when hoerer goes out of scope.
    QObject::connect(&wk::db::Aenderungen::instanz(), &wk::db::Aenderungen::geaendert, &hoerer,
                     [&](const wk::db::Aenderung& a) { gehoert << a; });

    // Cancel after the third row.
    int zeilen = 0;
    // Counts the calls and asks to cancel on the third; the expected protocol line ties that third
    // call to row 3.
    anzeige.abbruch = [&] { return ++zeilen == 3; };
    // Each phase builds a fresh importer from anzeige after setting its callback.
    import_ = std::make_unique<wk::import::TImportSonderformate>(anzeige);
    auto e = importieren(liste);
    EXPECT_TRUE(e.abgebrochen);
    EXPECT_TRUE(protokollEnthaelt(QStringLiteral("[Abbruch][3] Beendigung des Prozesses durch den Nutzer")));
    EXPECT_EQ(bestand(), vorher);
    EXPECT_TRUE(log().isEmpty());

    // A failure of the run itself (here: the window's callback throws) after some rows.
    zeilen = 0;
    anzeige.abbruch = [&]() -> bool {
        // The exception must be caught inside the run and reported as fehlgeschlagen; if it
        // escaped importieren, the test would fail here.
        if (++zeilen == 4) throw std::runtime_error("Fenster weg");
        return false;
    };
    import_ = std::make_unique<wk::import::TImportSonderformate>(anzeige);
    e = importieren(liste);
    EXPECT_TRUE(e.fehlgeschlagen);
    EXPECT_EQ(bestand(), vorher);
    // Still empty after both failed runs: neither sent a notice.
    EXPECT_TRUE(gehoert.isEmpty());

    // The same file then imports whole, with one batch notice.
    anzeige.abbruch = {};
    // The callback is cleared, so nothing cancels this run.
    import_ = std::make_unique<wk::import::TImportSonderformate>(anzeige);
    e = importieren(liste);
    EXPECT_EQ(e.begehungen, 6);
    // Six rows yield one batch notice that covers both ascents and summits, not one notice per
    // row.
    ASSERT_EQ(gehoert.size(), 1);
    EXPECT_EQ(gehoert[0].vorgang, wk::db::Vorgang::Stapel);
    EXPECT_TRUE(gehoert[0].betrifft(wk::db::Satzart::Begehung));
    EXPECT_TRUE(gehoert[0].betrifft(wk::db::Satzart::Gipfel));
}

// A trigger rejects the second row's ascent by its note. The region, area, summit, route and
// person created for that row must be gone as well, while row 1 stays.
TEST_F(ImportTest, FehlerInEinerZeileHinterlaesstKeineOrte)
{
    // The ascent of the second row fails in the database (a test trigger);
    // the summit and route made for it must not stay behind.
    k.sql(QStringLiteral("create exception test_fehler 'abgelehnt'"));
    // Commits the new exception before the trigger that raises it is created.
    dm1().commitRetaining();
    k.sql(QStringLiteral("create trigger test_begehung for begehungen before insert as begin "
                         "if (new.notiz = 'kaputt') then exception test_fehler; end"));
    // Commits the trigger so that it applies to the import's inserts.
    dm1().commitRetaining();
    // The indices follow the table order in bestand(): 4 is BEGEHUNGEN and 5 is SEILSCHAFT.
    const QList<qint64> vorher = bestand();
    const auto e = importieren(";Testregion;Testgebiet;;01.05.2020;Weißer Turm;;Alter Weg;;;;Vorstieg\n"
                               ";Neue Region;Neues Gebiet;;02.05.2020;Neuer Turm;;Neuer Weg;;;;Vorstieg;;Neue Person;kaputt\n");
    EXPECT_EQ(e.begehungen, 1);
    EXPECT_EQ(e.fehler, 1);
    EXPECT_TRUE(protokollEnthaelt(QStringLiteral("[Fehler][2] Begehung nicht gespeichert (02.05.2020, Neuer Turm, Neuer Weg)")));
    QList<qint64> erwartet = vorher;
    erwartet[4] += 1;   // one ascent
    erwartet[5] += 1;   // its own rope-team row
    EXPECT_EQ(bestand(), erwartet);
}

TEST_F(ImportTest, AblehnenEinerPersonGiltFuerDenGanzenLauf)
{
    // Asks before creating unknown persons; the scripted dialogs answer the single question with
    // "no".
    import_->nachfragen = true;
    dialoge_->antworten = {false};
    const auto e = importieren(";Testregion;Testgebiet;;01.05.2020;Weißer Turm;;Alter Weg;;;;Vorstieg;;Unbekannter Kletterer\n"
                               ";Testregion;Testgebiet;;02.05.2020;Weißer Turm;;Alter Weg;;;;Vorstieg;;Unbekannter Kletterer\n");
    // Both ascents are still imported, just without the declined partner.
    EXPECT_EQ(e.begehungen, 2);
    int fragen = 0;
    for (const auto& d : dialoge_->eintraege)
        if (d.art == QLatin1String("frage")) ++fragen;
    // The second row with the same name must not ask again, because the refusal holds for the
    // whole run.
    EXPECT_EQ(fragen, 1);
    // The declined name is kept in upper case.
    EXPECT_TRUE(import_->abgelehnteNamen().contains(QStringLiteral("UNBEKANNTER KLETTERER")));
    EXPECT_TRUE(protokollEnthaelt(QStringLiteral("[Fehler][2] Eintrag \"Unbekannter Kletterer\" konnte nicht zugeordnet werden")));
    // Neither row may create the person.
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from personen where name='Kletterer'")), 0);
}

// Two ascents already exist, dated 10.05 and 01.05. Four imported rows, among them a year-only
// date and an attempt, must be numbered in with them. The stored summit counts must match a full
// recount, and later single inserts must keep numbering.
TEST_F(ImportTest, BegehungsnummernUndGipfelzaehlungStimmenDanach)
{
    k.begehung(alterWeg, QDate(2020, 5, 10));
    k.begehung(alterWeg, QDate(2020, 5, 1));
    const auto e = importieren(";Testregion;Testgebiet;;05.05.2020;Weißer Turm;;Alter Weg;;;;Vorstieg;;Max Mustermann\n"
                               ";Testregion;Testgebiet;;2019;Weißer Turm;;Alter Weg;;;;Nachstieg\n"
                               ";Neue Region;Neues Gebiet;;20.05.2020;Neuer Turm;;Neuer Weg;;;;Vorstieg;;Max Mustermann\n"
                               ";Testregion;Testgebiet;;06.05.2020;Weißer Turm;;Alter Weg;;;;(Vorstieg)\n");
    ASSERT_EQ(e.begehungen, 4);
    // The person's successful ascents numbered 1..n in date order; the attempt has none.
    const auto nummern = dm1().fctSQLZeilen(QStringLiteral(
        "select s.begnr, s.versuch from seilschaft s join begehungen b on b.id=s.begehung_id where s.person_id=:P "
        "order by b.datum, b.posnr, b.id"), {{"P", k.ich()}});
    QList<int> ist;
    for (const auto& z : nummern) ist << z.value("BEGNR").toInt();
    // 2019 (31.12.), 01.05., 05.05., 06.05. attempt, 10.05., 20.05.
    EXPECT_EQ(ist, (QList<int>{1, 2, 3, 0, 4, 5}));
    // Max Mustermann appears in rows 1 and 3 only, so his highest number is 2.
    EXPECT_EQ(k.zahl(QStringLiteral("select max(begnr) from seilschaft where person_id=:P"),
                     {{"P", int(k.zahl(QStringLiteral("select id from personen where vorname='Max' and name='Mustermann'")))}}),
              2);
    // The summit counts are those a full recount gives.
    const auto vorher = dm1().fctSQLZeilen(QStringLiteral("select person_id, gipfel_id, c_n, c_v from count_gipfelbest order by 1, 2"));
    // The recount rebuilds count_gipfelbest from scratch; an unchanged result shows that the
    // import kept the counts current.
    k.sql(QStringLiteral("execute procedure RECOUNT_GIPFELBEST_ALL"));
    EXPECT_EQ(dm1().fctSQLZeilen(QStringLiteral("select person_id, gipfel_id, c_n, c_v from count_gipfelbest order by 1, 2")), vorher);
    EXPECT_EQ(k.zahl(QStringLiteral("select c_v from count_gipfelbest where person_id=:P and gipfel_id=:G"), {{"P", k.ich()}, {"G", turm}}), 3);
    // Numbering works row by row again after the import.
    k.begehung(alterWeg, QDate(2020, 5, 7));
    // The 07.05 ascent is the sixth successful one, so the highest number rises from 5 to 6.
    EXPECT_EQ(k.zahl(QStringLiteral("select max(begnr) from seilschaft where person_id=:P"), {{"P", k.ich()}}), 6);
}

// A note that begins with a quote but is not closed by one must not pull the following rows into a
// multi-line field. Each such row is read by itself, literally, with a notice.
TEST_F(ImportTest, AnfuehrungszeichenInDerNotizVerschlucktKeineBegehung)
{
    const auto e = importieren(";Testregion;Testgebiet;;01.10.2020;Weißer Turm;;Alter Weg;;;;Vorstieg;;;\"Riss\"\" nass\n"
                               ";Testregion;Testgebiet;;02.10.2020;Weißer Turm;;Alter Weg;;;;Vorstieg;;;trocken\n"
                               ";Testregion;Testgebiet;;03.10.2020;Weißer Turm;;Alter Weg;;;;Vorstieg;;;\"Kante\" gut\n");
    EXPECT_EQ(e.begehungen, 3) << qPrintable(protokoll.join(u'\n'));
    // In C++ \" is a plain quote, so the note must be stored with both quote characters exactly as
    // in the file.
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from begehungen where notiz='\"Riss\"\" nass'")), 1);
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from begehungen where notiz='trocken'")), 1);
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from begehungen where notiz='\"Kante\" gut'")), 1);
    EXPECT_TRUE(protokollEnthaelt(QStringLiteral("[Hinweis][1] Anführungszeichen schließt kein Feld ab, Zeile einzeln und wörtlich gelesen: ")));
    EXPECT_TRUE(protokollEnthaelt(QStringLiteral("[Hinweis][3] Anführungszeichen schließt kein Feld ab")));
    // The middle row has no quote and gets no notice.
    EXPECT_FALSE(protokollEnthaelt(QStringLiteral("[Hinweis][2]")));
}

// A comma-separated export and an .xlsx workbook must each be named once by laden, with one hint
// and nothing staged.
TEST_F(ImportTest, DateiEinesAnderenProgrammsWirdEinmalBenannt)
{
    struct Fall {
        const char* name;
        QByteArray datei;
        const char* was;
    };
    const Fall faelle[] = {
        {"Komma-Export", "Date,Route,Grade,Style,Partner\n2020-05-01,Alter Weg,VIIa,Lead,Max\n2020-05-02,Kante,VI,TR,\n"
                         "2020-05-03,Riss,V,Lead,Erika\n",
         "[Fehler] Die Datei ist eine durch Kommas getrennte Liste"},
        {"xlsx", QByteArray("PK\x03\x04\x14\0\x06\0\x08\0\0\0!\0[Content_Types].xml xl/workbook.xml", 49),
         "[Fehler] Die Datei ist eine Excel-Arbeitsmappe (.xlsx)"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        protokoll.clear();
        // Only the staging stage runs here; importieren is never called.
        const auto l = import().laden(datei(f.datei));
        EXPECT_TRUE(l.geoeffnet);
        EXPECT_EQ(l.uebertragen, 0);
        EXPECT_EQ(l.fehler, 1);
        EXPECT_TRUE(protokollEnthaelt(QString::fromUtf8(f.was))) << qPrintable(protokoll.join(u'\n'));
        EXPECT_TRUE(protokollEnthaelt(QStringLiteral("[Hinweis] Der Import erwartet eine Textdatei")));
        int fehlerZeilen = 0;
        for (const QString& z : protokoll)
            if (z.startsWith(QLatin1String("[Fehler]"))) ++fehlerZeilen;
        // Exactly one [Fehler] line per file, however many rows the file has.
        EXPECT_EQ(fehlerZeilen, 1) << qPrintable(protokoll.join(u'\n'));
        // No staged rows may be left behind by either file.
        EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from import_sonderformate")), 0);
    }
}

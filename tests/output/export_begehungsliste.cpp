// The ascent-list export: its lines, and the way back through the import of
// special formats into a fresh logbook.
#include "Katalog.h"
#include "LogText.h"
#include "TestDm.h"
#include "db/DM1.h"
#include "import/ImportSonderformate.h"
#include "import/Sonderformat.h"
#include "output/ExportBegehungen.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace wk::test;
using wk::db::dm1;

namespace {

// Builds ascents directly in the tables and reads exported files back as raw bytes.
class ExportTest : public DmTest {
protected:
    // One rope-team member: person id, kind, an optional style (null when not given), an attempt
    // flag and an optional note.
    struct M {
        int person;
        int art;
        QVariant stil = {};
        bool versuch = false;
        QString notiz = {};
    };
    // An ascent as the forms store it: the rope team in the order given.
    int begehung(int weg, const QVariant& datum, bool du, const QString& duText, const QList<M>& team, const QString& notiz = {})
    {
        // Inserts the ascent with a fresh id and GUID, then one seilschaft row per member in list
        // order, which the export keeps in its team column. Empty texts are stored as null and
        // flags as 'T' or 'F'.
        const int id = dm1().fctNeueID(QStringLiteral("BEGEHUNGEN"));
        k.sql(QStringLiteral("insert into begehungen (id, beg_guid, weg_id, datum, du, du_text, notiz, x) "
                             "values (:ID, :G, :W, :D, :U, :T, :N, 'F')"),
              {{"ID", id}, {"G", wk::db::TDM1::fctNeueGUID()}, {"W", weg}, {"D", datum}, {"U", du ? "T" : "F"},
               {"T", duText.isEmpty() ? QVariant() : QVariant(duText)}, {"N", notiz.isEmpty() ? QVariant() : QVariant(notiz)}});
        for (const M& m : team)
            k.sql(QStringLiteral("insert into seilschaft (begehung_id, person_id, art, stil, versuch, notiz) values (:B, :P, :A, :S, :V, :N)"),
                  {{"B", id}, {"P", m.person}, {"A", m.art}, {"S", m.stil}, {"V", m.versuch ? "T" : "F"},
                   {"N", m.notiz.isEmpty() ? QVariant() : QVariant(m.notiz)}});
        return id;
    }
    // A file that cannot be opened fails the EXPECT and yields an empty array.
    QByteArray lesen(const QString& pfad)
    {
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    Katalog k;
};

} // namespace

TEST_F(ExportTest, ZeilenDerBegehungsliste)
{
    const int ich = k.ich();
    const int anna = k.person(QStringLiteral("Berg"), QStringLiteral("Anna"));
    const int gebiet = k.gebiet(k.region(QStringLiteral("Testregion")), QStringLiteral("Großes Gebiet"));
    // b='T' on the area and the summit brings their names out in capitals, with ß as SS: GROSSES
    // GEBIET, WEISSER TURM.
    k.sql(QStringLiteral("update gebiete set b='T' where id=:ID"), {{"ID", gebiet}});
    const int turm = k.gipfel(gebiet, QStringLiteral("Weißer Turm"));
    // The second name follows in parentheses: WEISSER TURM (Westgipfel).
    k.sql(QStringLiteral("update gipfel set b='T', name2='Westgipfel' where id=:ID"), {{"ID", turm}});
    const int weg = k.weg(turm, QStringLiteral("Alter Weg"), 7);
    // Traced to the third row: kind 1 with style 1 gives af;Vorstieg, and the team keeps the given
    // order. The member note and the ascent note are joined by a blank, CRLF becomes a blank, and
    // the field is quoted with its quotes doubled.
    begehung(weg, QDate(2020, 5, 1), false, {}, {{ich, 1, 1, false, QStringLiteral("eigene; \"Notiz\"")}, {anna, 10}},
             QStringLiteral("Zeile 1\r\nZeile 2"));
    // du with the text ca. keeps only the year, giving ca. 2015, and kind 2 gives solo.
    begehung(weg, QDate(2015, 12, 31), true, QStringLiteral("ca."), {{ich, 2}});
    // du without text gives month and year, 05.2016. Kind 10 with style 3 and an attempt gives
    // RP;(Nachstieg).
    begehung(weg, QDate(2016, 5, 1), true, {}, {{anna, 1}, {ich, 10, 3, true}});

    const QString pfad = ordner().datei(QStringLiteral("liste.csv"));
    const auto e = wk::output::fctBegehungslisteExportieren(ich, pfad);
    ASSERT_TRUE(e.ok()) << qPrintable(e.fehler);
    EXPECT_EQ(e.begehungen, 3);
    const QString guid =
        dm1().fctSQLWert(QStringLiteral("select gip_guid from gipfel where id=:ID"), QStringLiteral("GIP_GUID"), {{"ID", turm}}).toString();
    const QString wguid = dm1().fctSQLWert(QStringLiteral("select weg_guid from wege where id=:ID"), QStringLiteral("WEG_GUID"), {{"ID", weg}}).toString();
    // Rows come out by date with 2015 first, though the 2020 ascent was inserted first. Each row
    // ends in the summit and route GUIDs and CRLF.
    const QString erwartet =
        QStringLiteral(";Testregion;GROSSES GEBIET;;ca. 2015;WEISSER TURM (Westgipfel);Gipfel;Alter Weg;VIIa;;;solo;;;;%1;%2\r\n"
                       ";Testregion;GROSSES GEBIET;;05.2016;WEISSER TURM (Westgipfel);Gipfel;Alter Weg;VIIa;;RP;(Nachstieg);;"
                       "Anna Berg, Ich Tester;;%1;%2\r\n"
                       ";Testregion;GROSSES GEBIET;;01.05.2020;WEISSER TURM (Westgipfel);Gipfel;Alter Weg;VIIa;;af;Vorstieg;;"
                       "Ich Tester, Anna Berg;\"eigene; \"\"Notiz\"\" Zeile 1 Zeile 2\";%1;%2\r\n")
            .arg(guid, wguid);
    // The file is decoded as Windows-1252 before the comparison.
    EXPECT_EQ(wk::import::ausWindows1252(lesen(pfad)).toStdString(), erwartet.toStdString());
}

TEST_F(ExportTest, OhneBegehungenLeereDateiUndAbbruchOhneDatei)
{
    const int ich = k.ich();
    const QString pfad = ordner().datei(QStringLiteral("leer.csv"));
    // With no ascents the export succeeds, counts zero and leaves an existing empty file.
    auto e = wk::output::fctBegehungslisteExportieren(ich, pfad);
    EXPECT_TRUE(e.ok());
    EXPECT_EQ(e.begehungen, 0);
    EXPECT_TRUE(QFile::exists(pfad));
    EXPECT_EQ(lesen(pfad), QByteArray());

    // A folder that does not exist: a German message, no file.
    e = wk::output::fctBegehungslisteExportieren(ich, ordner().datei(QStringLiteral("fehlt/liste.csv")));
    EXPECT_FALSE(e.ok());
    EXPECT_TRUE(e.fehler.startsWith(QStringLiteral("Die Datei"))) << qPrintable(e.fehler);
}

// Export, then import into a fresh logbook: the same ascents, dates, kinds,
// styles and rope teams - and exported again, the same file.
TEST_F(ExportTest, RundreiseInEinFrischesFahrtenbuch)
{
    const int ich = k.ich();
    const int anna = k.person(QStringLiteral("Berg"), QStringLiteral("Anna"));
    const int hans = k.person(QStringLiteral("Meier"), QStringLiteral("Hans Peter"));
    // A person with only a nickname, inserted without the catalogue helper.
    const int gemse = int(dm1().fctNeueID(QStringLiteral("PERSONEN")));
    k.sql(QStringLiteral("insert into personen (id, spitzname, x) values (:ID, 'Gemse', 'F')"), {{"ID", gemse}});
    const int gebiet = k.gebiet(k.region(QStringLiteral("Testregion")), QStringLiteral("Testgebiet"));
    const int turm = k.gipfel(gebiet, QStringLiteral("Weißer Turm"));
    const int weg = k.weg(turm, QStringLiteral("Alter Weg"), 7);
    k.sql(QStringLiteral("update wege set name2='AW', grdxrp=9, grdsp=2 where id=:ID"), {{"ID", weg}});
    const int kante = k.weg(turm, QStringLiteral("Kante"), 10);
    // A route that is not created here but looked up under summit id 1.
    const int herkules = int(k.zahl(QStringLiteral("select id from wege where gipfel_id=1 and weg='Beispielweg 2'")));

    begehung(weg, QDate(2020, 5, 1), false, {}, {{ich, 1, 1}, {anna, 10}}, QStringLiteral("a; \"b\""));
    begehung(weg, QDate(2015, 12, 31), true, QStringLiteral("ca."), {{anna, 1}, {ich, 10, 3}, {gemse, 10}});
    begehung(kante, QDate(2016, 5, 1), true, {}, {{ich, 1}, {hans, 1}, {anna, 10}});
    // An ascent without a date, carrying only the du text.
    begehung(kante, QVariant(), true, QStringLiteral("irgendwann"), {{ich, 2}});
    begehung(kante, QDate(2020, 5, 2), false, {}, {{ich, 1, 1, true}});
    begehung(weg, QDate(2020, 5, 2), false, {}, {{anna, 1}, {ich, 12, 2}});
    // Two identical ascents on one day; both must come back, making eight.
    begehung(herkules, QDate(2020, 5, 3), false, {}, {{ich, 1}, {gemse, 10}});
    begehung(herkules, QDate(2020, 5, 3), false, {}, {{ich, 1}, {gemse, 10}});
    QStringList logA = logText(ich);
    ASSERT_EQ(logA.size(), 8);
    // Sorted, so the comparison does not depend on the order in which the ascents are stored.
    logA.sort();

    const QString dateiA = ordner().datei(QStringLiteral("a.csv"));
    ASSERT_TRUE(wk::output::fctBegehungslisteExportieren(ich, dateiA).ok());

    // A fresh logbook with a user of the same name.
    TestProgrammordner ordnerB;
    wk::db::TDM1 dmB;
    // Points the global data module at the fresh logbook; every call until the restore at the end
    // goes there.
    wk::db::setzeDM1(&dmB);
    ASSERT_TRUE(dmB.fctDBVerbindungAufbauen(ordnerB.datenbankPfad()));
    Katalog kb;
    const int ichB = kb.ich();
    QStringList protokoll;
    wk::import::ImportAnzeige a;
    a.protokoll = [&](const QString& z) { protokoll << z; };
    wk::import::TImportSonderformate imp(a);
    // laden reports all eight rows taken over before importieren writes them; the protocol lines
    // are printed when a check fails.
    ASSERT_EQ(imp.laden(dateiA).uebertragen, 8);
    const auto e = imp.importieren();
    EXPECT_EQ(e.begehungen, 8) << qPrintable(protokoll.join(u'\n'));
    EXPECT_EQ(e.fehler, 0) << qPrintable(protokoll.join(u'\n'));
    QStringList logB = logText(ichB);
    logB.sort();
    EXPECT_EQ(logB.join(u'\n').toStdString(), logA.join(u'\n').toStdString()) << qPrintable(protokoll.join(u'\n'));

    const QString dateiB = ordner().datei(QStringLiteral("b.csv"));
    ASSERT_TRUE(wk::output::fctBegehungslisteExportieren(ichB, dateiB).ok());
    // The export of the imported logbook must equal the first file byte for byte.
    EXPECT_EQ(lesen(dateiB).toStdString(), lesen(dateiA).toStdString());

    // And once more into the same logbook: nothing new.
    imp.laden(dateiA);
    // Loading the same file again adds nothing, the identical pair included.
    EXPECT_EQ(imp.importieren().begehungen, 0);

    // Restores the global data module and the session ids of the fixture's logbook.
    wk::db::setzeDM1(dm_.get());
    wk::db::Sitzung::nutzerId = k.ichNutzer();
    wk::db::Sitzung::personId = ich;
}

// The file byte for byte as the export has always written it, for values that
// are easy to get wrong: quotes, semicolons and line breaks in texts, Latin-1
// letters, blanks around names, dates without day or without any date, rope
// teams with several leaders and seconds, a nickname, a member without a
// person or with an unknown kind, attempts, the user twice in one team, two
// ascents on one day in their list order, and a summit name with its second
// name longer than the list's column. The user twice in a team names each
// member once.
TEST_F(ExportTest, DateiMitSchwierigenWertenBytegenau)
{
    const int ich = k.ich();
    const int anna = k.person(QStringLiteral("Berg"), QStringLiteral("Anna"));
    // The blanks around the surname are trimmed in the output: Jörg Müller-Lüdenscheidt.
    const int joerg = k.person(QStringLiteral(" Müller-Lüdenscheidt "), QStringLiteral("Jörg"));
    // Only a nickname, with quotes, so any team field holding it is quoted with its quotes
    // doubled.
    const int gemse = k.person(QString(), QString(), QStringLiteral("Gemse \"die Flinke\""));
    // A semicolon in a name forces the team field to be quoted.
    const int semi = k.person(QStringLiteral("Doe; Jr."), QStringLiteral("John"));
    // With a country, the first column reads D; the region without one leaves it empty.
    const int region = k.region(QStringLiteral("Sächsische Schweiz"), QStringLiteral("SSZ"), k.land(QStringLiteral("D")));
    const int gebiet = k.gebiet(region, QStringLiteral("Großes Gebiet"));
    k.sql(QStringLiteral("update gebiete set b='T' where id=:ID"), {{"ID", gebiet}});
    const int klein = k.gebiet(k.region(QStringLiteral("Ohne Land")), QStringLiteral("Kleines Gebiet; \"Süd\""));
    const int turm = k.gipfel(gebiet, QStringLiteral("Weißer Turm"), 0, 0, 101);
    k.sql(QStringLiteral("update gipfel set b='T', name2='Westgipfel', gip_guid='00112233445566778899AABBCCDDEEFF' where id=:ID"),
          {{"ID", turm}});
    const int nadel = k.gipfel(klein, QStringLiteral("Nadel"));
    k.sql(QStringLiteral("update gipfel set gip_guid='FFEEDDCCBBAA99887766554433221100' where id=:ID"), {{"ID", nadel}});
    // 110 characters plus the second name exceed the staging field, so this summit's ascent lands
    // in ausgelassen and not in the file.
    const int lang = k.gipfel(klein, QString(110, u'x'));
    k.sql(QStringLiteral("update gipfel set name2='zweiter Name', gip_guid=null where id=:ID"), {{"ID", lang}});
    const int weg = k.weg(turm, QStringLiteral("Alter Weg"), 7);
    // b='T' brings the route out in capitals with its second name, quoted for its semicolon. grdsp
    // 2 yields 2/VIIa and a column holding 2.
    k.sql(QStringLiteral("update wege set b='T', name2='AW; \"alt\"', grdsp=2, weg_guid='0123456789ABCDEF0123456789ABCDEF' where id=:ID"),
          {{"ID", weg}});
    const int riss = k.weg(nadel, QStringLiteral("Ostriss"), 12);
    // Without a route GUID, the last column stays empty.
    k.sql(QStringLiteral("update wege set weg_guid=null where id=:ID"), {{"ID", riss}});
    const int langerWeg = k.weg(lang, QStringLiteral("Weg"), 3);
    k.sql(QStringLiteral("update wege set weg_guid='AAAABBBBCCCCDDDDEEEEFFFF00001111' where id=:ID"), {{"ID", langerWeg}});

    // Traced to the last row: two leaders are joined by und, then the seconds follow with commas,
    // the unknown kind 12 included. The note is trimmed, and CRLF and a lone CR each become a
    // blank.
    const int a1 = begehung(weg, QDate(2020, 5, 1), false, {},
                            {{ich, 1, 1, false, QStringLiteral("  eigene; \"Notiz\"\n")}, {anna, 1}, {gemse, 10}, {joerg, 10, 3}, {semi, 12}},
                            QStringLiteral("Zeile 1\r\nZeile 2\rZeile 3"));
    const int a2 = begehung(riss, QDate(2020, 5, 1), false, {}, {{anna, 1}, {ich, 10, 3, true}});
    // a2 gets posnr 1 and a1 posnr 2, so on the shared day a2's row comes first. a1's gez of 3
    // shows in the column after Vorstieg.
    k.sql(QStringLiteral("update begehungen set posnr = case id when :A then 2 else 1 end, gez = case id when :A then 3 else 0 end "
                         "where id in (:A, :B)"),
          {{"A", a1}, {"B", a2}});
    begehung(riss, QDate(2015, 12, 31), true, QStringLiteral("ca."), {{ich, 2}});
    // An attempt without a style gives (Vorstieg); the member with kind 99 is still named.
    begehung(riss, QDate(2016, 5, 1), true, {}, {{ich, 1, QVariant(), true}, {joerg, 99}});
    // The text Anfang with a date gives Anfang 01.2017, while etwa on the next ascent leaves the
    // full date 14.03.2017.
    begehung(riss, QDate(2017, 1, 1), true, QStringLiteral("Anfang"), {{ich, 1}});
    begehung(riss, QDate(2017, 3, 14), true, QStringLiteral("etwa"), {{ich, 1}, {gemse, 1}});
    // With no date, the du text itself fills the date column, quoted for its semicolon and quotes;
    // the dateless rows come first.
    begehung(weg, QVariant(), true, QStringLiteral("irgendwann; \"früh\""), {{ich, 2}}, QStringLiteral("nur Begehung"));
    // No date with du false leaves the date column empty and drops verloren.
    begehung(weg, QVariant(), false, QStringLiteral("verloren"), {{ich, 10}, {anna, 1}});
    // The user twice plus a member without a person gives one row per user entry, af
    // (o.U.);Vorstieg and Nachstieg. Each row names Ich Tester twice, and the null member is left
    // out.
    const int zweimal = begehung(riss, QDate(2018, 7, 9), false, {}, {{ich, 1, 2, false, QStringLiteral("als Erster")}, {ich, 10}});
    k.sql(QStringLiteral("insert into seilschaft (begehung_id, person_id, art) values (:B, null, 10)"), {{"B", zweimal}});
    begehung(langerWeg, QDate(2019, 1, 2), false, {}, {{ich, 1}});

    const QString pfad = ordner().datei(QStringLiteral("liste.csv"));
    const auto e = wk::output::fctBegehungslisteExportieren(ich, pfad);
    ASSERT_TRUE(e.ok()) << qPrintable(e.fehler);
    // Ten rows: nine ascents written, the one with the user twice counted twice, and the long-name
    // one left out.
    EXPECT_EQ(e.begehungen, 10);
    // Bytes in Windows-1252. The literal is split after \xe4 and \xfc wherever the next letter is
    // a hex digit, since C++ would otherwise read that letter into the escape.
    const QByteArray erwartet =
        "D;S\xe4" "chsische Schweiz;GROSSES GEBIET;;\"irgendwann; \"\"fr\xfch\"\"\";WEISSER TURM (Westgipfel);H\xf6hle;\"ALTER WEG (AW; \"\"alt\"\")\";2/VIIa;2;;solo;;;nur Begehung;00112233445566778899AABBCCDDEEFF;0123456789ABCDEF0123456789ABCDEF\r\n"
        "D;S\xe4" "chsische Schweiz;GROSSES GEBIET;;;WEISSER TURM (Westgipfel);H\xf6hle;\"ALTER WEG (AW; \"\"alt\"\")\";2/VIIa;2;;Nachstieg;;Anna Berg, Ich Tester;;00112233445566778899AABBCCDDEEFF;0123456789ABCDEF0123456789ABCDEF\r\n"
        ";Ohne Land;\"Kleines Gebiet; \"\"S\xfc" "d\"\"\";;ca. 2015;Nadel;Gipfel;Ostriss;VIIIc;;;solo;;;;FFEEDDCCBBAA99887766554433221100;\r\n"
        ";Ohne Land;\"Kleines Gebiet; \"\"S\xfc" "d\"\"\";;05.2016;Nadel;Gipfel;Ostriss;VIIIc;;;(Vorstieg);;Ich Tester, J\xf6rg M\xfcller-L\xfc" "denscheidt;;FFEEDDCCBBAA99887766554433221100;\r\n"
        ";Ohne Land;\"Kleines Gebiet; \"\"S\xfc" "d\"\"\";;Anfang 01.2017;Nadel;Gipfel;Ostriss;VIIIc;;;Vorstieg;;;;FFEEDDCCBBAA99887766554433221100;\r\n"
        ";Ohne Land;\"Kleines Gebiet; \"\"S\xfc" "d\"\"\";;14.03.2017;Nadel;Gipfel;Ostriss;VIIIc;;;Vorstieg;;\"Ich Tester und Gemse \"\"die Flinke\"\"\";;FFEEDDCCBBAA99887766554433221100;\r\n"
        ";Ohne Land;\"Kleines Gebiet; \"\"S\xfc" "d\"\"\";;09.07.2018;Nadel;Gipfel;Ostriss;VIIIc;;af (o.U.);Vorstieg;;Ich Tester, Ich Tester;als Erster;FFEEDDCCBBAA99887766554433221100;\r\n"
        ";Ohne Land;\"Kleines Gebiet; \"\"S\xfc" "d\"\"\";;09.07.2018;Nadel;Gipfel;Ostriss;VIIIc;;;Nachstieg;;Ich Tester, Ich Tester;;FFEEDDCCBBAA99887766554433221100;\r\n"
        ";Ohne Land;\"Kleines Gebiet; \"\"S\xfc" "d\"\"\";;01.05.2020;Nadel;Gipfel;Ostriss;VIIIc;;RP;(Nachstieg);;Anna Berg, Ich Tester;;FFEEDDCCBBAA99887766554433221100;\r\n"
        "D;S\xe4" "chsische Schweiz;GROSSES GEBIET;;01.05.2020;WEISSER TURM (Westgipfel);H\xf6hle;\"ALTER WEG (AW; \"\"alt\"\")\";2/VIIa;2;af;Vorstieg;3;\"Ich Tester und Anna Berg, Gemse \"\"die Flinke\"\", J\xf6rg M\xfcller-L\xfc" "denscheidt, John Doe; Jr.\";\"eigene; \"\"Notiz\"\" Zeile 1 Zeile 2 Zeile 3\";00112233445566778899AABBCCDDEEFF;0123456789ABCDEF0123456789ABCDEF\r\n";
    EXPECT_EQ(lesen(pfad).toStdString(), erwartet.toStdString());
    // The import reads the list back through its staging table: a longer
    // field would not fit, so the row stays out with a German reason.
    EXPECT_EQ(e.ausgelassen.join(u'\n').toStdString(),
              (QStringLiteral("02.01.2019, ") + QString(110, u'x') + QStringLiteral(" (zweiter Name), Weg: Gipfel ist länger als 120 Zeichen"))
                  .toStdString());
}

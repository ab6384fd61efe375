// Data updates: signed, shown, backed up, run in one unit of work, measured
// by the program, kept or undone, refused when unsafe; fetched through a link
// of the list page.
#include "online_fixture.h"

#include "online/Datenupdate.h"
#include "online/Signatur.h"
#include "online/SqlPruefung.h"

using namespace wk::online;

namespace {

const QString Guid = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");

QByteArray dokument(const QString& zaehlen, const QStringList& anweisungen, const QString& stop = {})
{
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Datenupdate><ID>%1</ID>"
                               "<Beschreibung>Wegnamen am Mönch</Beschreibung><Datum>01.05.2024</Datum><Quelle>Test</Quelle>"
                               "<CountSQL>%2</CountSQL><StopOnErrors>%3</StopOnErrors>")
                    .arg(Guid, zaehlen.toHtmlEscaped(), stop);
    for (const QString& a : anweisungen) x += QStringLiteral("<SQL>") + a.toHtmlEscaped() + QStringLiteral("</SQL>");
    return (x + QStringLiteral("</Datenupdate>")).toUtf8();
}

class DatenupdateTest : public wk::test::OnlineTest {
protected:
    // Runs a document as the maker signed it.
    DatenupdateErgebnis signiertAusfuehren(const QByteArray& xml) { return pcdDatenUpdate(xml, wk::test::signieren(xml)); }
    const QString zaehlen = QStringLiteral("select count(id) as n from wege where weg starting with 'Neu '");
    const QStringList umbenennen = {QStringLiteral("update wege set weg = 'Neu ' || weg where gipfel_id = 4 and weg_mid <> '03'")};
    qint64 neue() { return zahl(QStringLiteral("select count(*) from wege where weg starting with 'Neu '")); }
    qint64 protokolliert() { return zahl(QStringLiteral("select count(*) from db_datenupdatelog")); }
};

// Both answers are yes, to running and to keeping, so four dialog entries are expected: the
// question that shows description, date and source, the backup note, the count of changed rows
// with the keep question, and the closing message.
TEST_F(DatenupdateTest, BehaltenProtokolliertUndMeldetEinmal)
{
    // The queued answers are used in order by the question dialogs, so the first answer accepts
    // running and the second accepts keeping the changes.
    dialoge().antworten = {true, true};
    EXPECT_EQ(signiertAusfuehren(dokument(zaehlen, umbenennen)), DatenupdateErgebnis::Uebernommen);
    EXPECT_EQ(neue(), 2);
    EXPECT_EQ(protokolliert(), 1);
    ASSERT_EQ(dialoge().eintraege.size(), 4);
    EXPECT_EQ(dialoge().eintraege[0].text, QStringLiteral("D a t e n   U p d a t e\r\rWegnamen am Mönch\r vom 01.05.2024\r Quelle: Test\r\r"
                                                          "Möchtest du dieses Update jetzt ausführen?"));
    // The backup comes before the first statement, and the user learns where it is.
    ASSERT_EQ(sicherungen(), 1);
    // The assertion above guarantees exactly one backup file, so the first file in the backup
    // folder is the one the note must name.
    const QString sicherung = QDir(ordner().datei(QStringLiteral("Sicherung"))).entryInfoList(QDir::Files).first().absoluteFilePath();
    EXPECT_EQ(dialoge().eintraege[1].text, QStringLiteral("Vor dem Update wurde die Datenbank gesichert:\r") + sicherung);
    // The figure 2 equals what neue() reports afterwards, because umbenennen changes two routes in
    // the test data.
    EXPECT_EQ(dialoge().eintraege[2].text, QStringLiteral("D a t e n   U p d a t e\r\rEs wurden 2 Datensätze verändert.\r"
                                                          "Möchtest du dieses Änderungen endgültig übernehmen?"));
    EXPECT_EQ(dialoge().eintraege[3].text, QStringLiteral("Update abgeschlossen."));
    // Keeping the update sends a single batch notice covering routes, not one notice for each
    // changed row.
    ASSERT_EQ(meldungen_.size(), 1);
    EXPECT_EQ(meldungen_.first().vorgang, wk::db::Vorgang::Stapel);
    EXPECT_TRUE(meldungen_.first().betrifft(wk::db::Satzart::Weg));

    // Run again: the earlier run is named, and undoing takes everything back.
    dialoge().leeren();
    // Three answers this time: the third, false, refuses to keep the changes, which is why the
    // result is Verworfen.
    dialoge().antworten = {true, true, false};
    // Strips the four-character prefix 'Neu ' again (substring from 5 is 1-based), so neue() is 0
    // and the rerun can rename the same two routes.
    dm().fctSQLAusfuehren(QStringLiteral("update wege set weg = substring(weg from 5) where weg starting with 'Neu '"));
    EXPECT_EQ(signiertAusfuehren(dokument(zaehlen, umbenennen)), DatenupdateErgebnis::Verworfen);
    // A document whose ID is already in the log is announced as run once before, with its date.
    EXPECT_TRUE(dialoge().eintraege[1].text.startsWith(
        QStringLiteral("D a t e n   U p d a t e\r\rDieses Update wurde bereits einmal, am ")));
    EXPECT_EQ(dialoge().letzterText(), QStringLiteral("Update abgebrochen."));
    // Refusing to keep rolls back the whole unit of work, so no renamed route, no new log row and
    // no second notice remain.
    EXPECT_EQ(neue(), 0);
    EXPECT_EQ(protokolliert(), 1);
    EXPECT_EQ(meldungen_.size(), 1);
}

// Checks zaehlanweisungPruefen case by case: only a single count over one table with plain
// conditions passes. The table comes back upper-case even when written quoted, and every refusal
// carries a reason. In the fifth case the doubled quote keeps "; delete ... --" inside the string
// literal, so it stays allowed. Refused are sequence steps, next value, function calls (even with
// a space before the parenthesis), selectable procedures, subqueries, several statements,
// comments, parameters, a second table, unbalanced parentheses, a missing operator, an aggregate
// other than count, non-select statements and the empty string.
TEST(Zaehlanweisung, NurEinReinesZaehlenEinerTabelleIstErlaubt)
{
    struct Fall {
        const char* sql;
        bool erlaubt;
        const char* tabelle;
    };
    const Fall faelle[] = {
        {"select count(id) as n from wege where weg starting with 'Neu '", true, "WEGE"},
        {"SELECT COUNT(*) AS N FROM WEGE;", true, "WEGE"},
        {"select count(*) n from wege w where w.weg = 'reset' and (w.gipfel_id in (1, 2) or w.typ is null)", true, "WEGE"},
        {"select count(distinct gipfel_id) from \"WEGE\" where not (gipfel_id between 1 and 5)", true, "WEGE"},
        {"select count(id) as n from wege where weg = 'x''; delete from wege; --'", true, "WEGE"},
        {"select count(*) from gipfel where name like 'A%' escape '\\' and hoehe >= 100 or hoehe <> -1", true, "GIPFEL"},
        {"select gen_id(gen_gipfel_id, 1) as n from rdb$database", false, ""},
        {"select count(*) as n from wege where id = gen_id(gen_wege_id, -5)", false, ""},
        {"select count(*) from wege where id > next value for gen_wege_id", false, ""},
        {"select count(*) from wege where id = f_irgendwas(1)", false, ""},
        {"select count(*) from wege where upper (weg) = 'X'", false, ""},
        {"select count(*) from p_selektierbar(1)", false, ""},
        {"select count(*) from wege where id in (select gen_id(gen_wege_id, 1) from rdb$database)", false, ""},
        {"select count(*) from wege where exists (select 1 from gipfel)", false, ""},
        {"select count(*) from wege; delete from wege", false, ""},
        {"select count(*) from wege -- kommentar", false, ""},
        {"select count(*) from wege /* x */ where id = 1", false, ""},
        {"select count(*) from wege where id = :id", false, ""},
        {"select count(*) from wege, gipfel", false, ""},
        {"select count(*) from wege where (id = 1", false, ""},
        {"select count(*) from wege where id 1", false, ""},
        {"select max(id) from wege", false, ""},
        {"execute procedure irgendwas", false, ""},
        {"delete from begehungen", false, ""},
        {"", false, ""},
    };
    for (const Fall& f : faelle) {
        const wk::online::ZaehlPruefung p = zaehlanweisungPruefen(QString::fromUtf8(f.sql));
        // Streaming the SQL text into each expectation names the failing case in the test output.
        EXPECT_EQ(p.ok, f.erlaubt) << f.sql;
        if (f.erlaubt) {
            EXPECT_EQ(p.tabelle, QString::fromLatin1(f.tabelle)) << f.sql;
        } else {
            EXPECT_FALSE(p.grund.isEmpty()) << f.sql;
        }
    }
}

// Every case is a correctly signed document that is refused before anything runs. No route gets
// the suffix, no sequence moves, no backup is made and no log row is written. Refusal depends on
// the text of the count or of a statement, not on how many rows it would touch; the statement with
// "where 1 = 0" changes nothing and is still refused.
TEST_F(DatenupdateTest, UnsichereUpdatesLaufenNichtUndVerstellenKeinenZaehler)
{
    const QString verweigert = QStringLiteral("Das Update erscheint nicht sicher.\rDie Ausführung wird verweigert!");
    const QString alleWege = QStringLiteral("update wege set weg = weg || ' GEHACKT'");
    struct Fall {
        const char* name;
        QString zaehlen;
        QStringList anweisungen;
    };
    // One case counts a table that does not exist, and one appends a drop table statement after an
    // allowed one, so a single bad statement is enough to refuse the whole document.
    const Fall faelle[] = {
        {"Zähler im Zählen", QStringLiteral("select gen_id(gen_gipfel_id, 1) as n from rdb$database"), {alleWege}},
        {"Zähler zurück", QStringLiteral("select gen_id(gen_wege_id, -5) as n from rdb$database"), umbenennen},
        {"groß geschrieben", QStringLiteral("SELECT COUNT(*) AS N FROM WEGE; DELETE FROM WEGE"), umbenennen},
        {"kein select", QStringLiteral("execute procedure irgendwas"), umbenennen},
        {"Prozedur statt Tabelle", QStringLiteral("select count(*) as n from gibt_es_nicht"), umbenennen},
        {"Struktur", zaehlen, {umbenennen.first(), QStringLiteral("drop table kommentare")}},
        {"Block", zaehlen, {QStringLiteral("execute block as begin delete from wege; end")}},
        {"Zähler in der Anweisung", zaehlen, {QStringLiteral("update wege set id = gen_id(gen_wege_id, -5) where 1 = 0")}},
        {"nächster Wert", zaehlen, {QStringLiteral("insert into wege (id) values (next value for gen_wege_id)")}},
    };
    // Taken once before all cases, so a sequence stepped by any case shows up in the comparison
    // after the loop.
    const auto sequenzenVorher = sequenzen();
    // A baseline rather than zero, so rows that already end in GEHACKT do not make the final check
    // fail.
    const qint64 gehackt = zahl(QStringLiteral("select count(*) from wege where weg like '%GEHACKT'"));
    for (const Fall& f : faelle) {
        dialoge().leeren();
        // Both questions would be answered yes, so a refusal here cannot come from the user
        // declining.
        dialoge().antworten = {true, true};
        EXPECT_EQ(signiertAusfuehren(dokument(f.zaehlen, f.anweisungen)), DatenupdateErgebnis::Verweigert) << f.name;
        EXPECT_TRUE(dialoge().letzterText().startsWith(verweigert)) << f.name;
        EXPECT_EQ(neue(), 0) << f.name;
    }
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from wege where weg like '%GEHACKT'")), gehackt);
    EXPECT_EQ(sequenzen(), sequenzenVorher);
    EXPECT_EQ(sicherungen(), 0) << "refused before the backup";
    EXPECT_EQ(protokolliert(), 0);
}

// Four ways of presenting a document without a valid maker signature: none at all, a key that is
// not trusted, a signature of another document, and text that is not base64. Each returns
// NichtSigniert with exactly one error dialog. Only the missing signature gets its own wording.
TEST_F(DatenupdateTest, OhneGueltigeSignaturWirdNichtsGelesen)
{
    // The attacks of a network path: whatever the document claims, it is never shown nor run.
    const QByteArray angriff = dokument(QStringLiteral("select gen_id(gen_wege_id, -5) as n from rdb$database"),
                                        {QStringLiteral("update wege set weg = weg || ' GEHACKT'")});
    const QByteArray harmlos = dokument(zaehlen, umbenennen);
    struct Fall {
        const char* name;
        QByteArray xml;
        QByteArray signatur;
        QString text;
    };
    // The document with the sequence-resetting count and the suffixing update serves as the
    // payload, so any case that got past the signature check would leave visible traces.
    const Fall faelle[] = {
        {"ohne", angriff, {}, QStringLiteral("Das Datenupdate ist nicht signiert.\rEs wird weder gespeichert noch ausgeführt.")},
        {"fremder Schlüssel", angriff, wk::test::signieren(angriff, QByteArray(64, '1')),
         QStringLiteral("Das Datenupdate trägt keine gültige Signatur des Herstellers.\rEs wird weder gespeichert noch ausgeführt.")},
        {"eines anderen Dokuments", angriff, wk::test::signieren(harmlos),
         QStringLiteral("Das Datenupdate trägt keine gültige Signatur des Herstellers.\rEs wird weder gespeichert noch ausgeführt.")},
        {"kein base64", harmlos, "nicht*base64",
         QStringLiteral("Das Datenupdate trägt keine gültige Signatur des Herstellers.\rEs wird weder gespeichert noch ausgeführt.")},
    };
    const auto sequenzenVorher = sequenzen();
    for (const Fall& f : faelle) {
        dialoge().leeren();
        // Yes is queued for every question, so only the signature check can stop the document, and
        // the single error entry proves nothing was shown.
        dialoge().antworten = {true, true, true};
        EXPECT_EQ(pcdDatenUpdate(f.xml, f.signatur), DatenupdateErgebnis::NichtSigniert) << f.name;
        ASSERT_EQ(dialoge().eintraege.size(), 1) << f.name;
        EXPECT_EQ(dialoge().eintraege[0].art, QStringLiteral("fehler"));
        EXPECT_EQ(dialoge().eintraege[0].text, f.text) << f.name;
    }
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from wege where weg like '%GEHACKT'")), 0);
    EXPECT_EQ(sequenzen(), sequenzenVorher);
    EXPECT_EQ(sicherungen(), 0);

    // A second trusted key (a key change of the maker) is accepted beside the first.
    wk::einstellung::VertrauteSchluessel.setzen(QStringLiteral("QzOYELCXHrhoBOWXvi7phUzpO3blJc0aJwMjiRgWi64=;")
                                                + QLatin1String(wk::test::TestSchluesselOeffentlich));
    // The trusted-key setting now lists two keys separated by ';', with the test key second, so a
    // match on any listed key is accepted, not only on the first.
    dialoge().leeren();
    dialoge().antworten = {false};
    // Declining the first question gives NichtGewollt, which proves the signature passed and the
    // document was shown.
    EXPECT_EQ(signiertAusfuehren(harmlos), DatenupdateErgebnis::NichtGewollt);
}

TEST_F(DatenupdateTest, SignaturDesWartungswerkzeugsGilt)
{
    // "hallo\n" signed by tools/signieren.sh with the test key as PEM: the tool's
    // format is what the program reads, and Ed25519 gives the same bytes as the tests' signing.
    const QByteArray vomWerkzeug = "HyUe5iRk3U1nrC8ZrxxQoTLW2EP+Ft6N3auR/bf5mqd8tv3E0lmFw9Ih2dzhlXW8yZlzJ8gbLyooVh8EY5SbAA==\n";
    // The tool's output line, with its trailing newline, is accepted as it stands, and signieren
    // produces the identical line because Ed25519 signatures are deterministic.
    EXPECT_EQ(wk::online::signaturPruefen("hallo\n", vomWerkzeug), wk::online::SignaturPruefung::Gueltig);
    EXPECT_EQ(wk::test::signieren("hallo\n"), vomWerkzeug);
    // One changed byte in the signed text makes the same signature invalid.
    EXPECT_EQ(wk::online::signaturPruefen("hallo!\n", vomWerkzeug), wk::online::SignaturPruefung::Ungueltig);
}

TEST_F(DatenupdateTest, DasProgrammZaehltSelbstWasSichGeaendertHat)
{
    // The document counts a table it leaves alone; the program counts the rows it changed.
    const qint64 wege = zahl(QStringLiteral("select count(*) from wege"));
    ASSERT_GT(wege, 2);
    // Yes to running, no to keeping, so the rows are restored and nothing is logged.
    dialoge().antworten = {true, false};
    EXPECT_EQ(signiertAusfuehren(dokument(QStringLiteral("select count(*) as n from land"),
                                          {QStringLiteral("update wege set weg = weg || ' GEHACKT'")})),
              DatenupdateErgebnis::Verworfen);
    // Entry 2 is the keep question, after the run question and the backup note.
    ASSERT_GE(dialoge().eintraege.size(), 3);
    EXPECT_EQ(dialoge().eintraege[2].text, QStringLiteral("D a t e n   U p d a t e\r\rEs wurden %1 Datensätze verändert.\r"
                                                          "Möchtest du dieses Änderungen endgültig übernehmen?").arg(wege));
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from wege where weg like '%GEHACKT'")), 0);
    EXPECT_EQ(protokolliert(), 0);
}

// With StopOnErrors left empty, a failing second statement rolls back the successful first one as
// well and ends with Fehler. With "NEIN" the failing statement is skipped and the renaming of two
// routes is kept.
TEST_F(DatenupdateTest, FehlerNimmtAllesZurueck_OhneHaltWirdEsUebersprungen)
{
    const QStringList mitFehler = {umbenennen.first(), QStringLiteral("update gibt_es_nicht set x = 1")};
    // Only one answer is needed, because after the error no keep question is asked.
    dialoge().antworten = {true};
    EXPECT_EQ(signiertAusfuehren(dokument(zaehlen, mitFehler)), DatenupdateErgebnis::Fehler);
    EXPECT_TRUE(dialoge().letzterText().startsWith(
        QStringLiteral("Bei der Ausführung des Updates ist ein Fehler aufgetreten.\rEventuelle Datenänderungen werden rückgängig gemacht.")));
    EXPECT_EQ(neue(), 0);

    dialoge().leeren();
    dialoge().antworten = {true, true};
    EXPECT_EQ(signiertAusfuehren(dokument(zaehlen, mitFehler, QStringLiteral("NEIN"))), DatenupdateErgebnis::Uebernommen);
    EXPECT_EQ(neue(), 2);
}

TEST_F(DatenupdateTest, KaputteDokumente)
{
    // Whitespace alone counts as no data and is reported as such, not as a broken script.
    EXPECT_EQ(signiertAusfuehren("   "), DatenupdateErgebnis::KeineDaten);
    EXPECT_EQ(dialoge().letzterText(), QStringLiteral("Keine Daten für ein Update übergeben."));
    // Cut after 120 bytes but signed as cut, so the failure comes from loading the XML, not from
    // the signature.
    EXPECT_EQ(signiertAusfuehren(dokument(zaehlen, umbenennen).left(120)), DatenupdateErgebnis::Defekt);
    EXPECT_EQ(dialoge().letzterText(), QStringLiteral("Fehler beim Laden des Scripts."));
    // An ID carrying quotes and SQL text makes the document Defekt even though it is correctly
    // signed.
    EXPECT_EQ(signiertAusfuehren(QByteArray(dokument(zaehlen, umbenennen)).replace(Guid.toUtf8(), "x' or '1'='1")),
              DatenupdateErgebnis::Defekt);
}

TEST_F(DatenupdateTest, LinkDerListeLaedtVomServerUndFuehrtAus)
{
    // COMMAND links are recognised with or without the about: prefix; a LOAD link whose argument
    // is a path yields Keine.
    EXPECT_EQ(datenupdateLink(QStringLiteral("about:COMMAND(BACKUP)")).art, DatenupdateLink::Art::Sicherung);
    EXPECT_EQ(datenupdateLink(QStringLiteral("COMMAND(CLOSE)")).art, DatenupdateLink::Art::Schliessen);
    EXPECT_EQ(datenupdateLink(QStringLiteral("LOAD(../../etc/passwd)")).art, DatenupdateLink::Art::Keine);
    // Any prefix before LOAD is accepted, and the lower-case ID comes back upper-case, which is
    // why l.guid equals Guid.
    const DatenupdateLink l = datenupdateLink(QStringLiteral("http://x/LOAD(") + Guid.toLower() + QLatin1Char(')'));
    ASSERT_EQ(l.art, DatenupdateLink::Art::Laden);
    EXPECT_EQ(l.guid, Guid);

    // The document is looked up by its ID under this path on the server, and its signature under
    // the same path plus ".sig".
    const QString pfad = QStringLiteral("/wandkladde/datenupdates/") + Guid + QStringLiteral(".xml");
    // Without its signature beside it the document is refused.
    server_->setze(pfad, dokument(zaehlen, umbenennen), "text/xml");
    dialoge().antworten = {true, true};
    // Only the XML is served, so the refusal follows a single request for the missing signature.
    EXPECT_EQ(datenupdateLaden(l.guid), DatenupdateErgebnis::NichtSigniert);
    EXPECT_EQ(neue(), 0);
    EXPECT_EQ(server_->anzahl(pfad + QStringLiteral(".sig")), 1);

    // From here the server provides the document together with a signature that matches it.
    signiertAnbieten(pfad, dokument(zaehlen, umbenennen));
    dialoge().leeren();
    dialoge().antworten = {true, true};
    // Loading from the server goes through the same steps as a local run: questions, backup, keep,
    // and therefore one backup file.
    EXPECT_EQ(datenupdateLaden(l.guid), DatenupdateErgebnis::Uebernommen);
    EXPECT_EQ(neue(), 2);
    EXPECT_EQ(sicherungen(), 1);

    // A page of the list that is not there.
    dialoge().leeren();
    // An ID the server does not have ends with KeineDaten and a message that begins with the load
    // failure.
    EXPECT_EQ(datenupdateLaden(QStringLiteral("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF")), DatenupdateErgebnis::KeineDaten);
    EXPECT_TRUE(dialoge().letzterText().startsWith(QStringLiteral("Das Datenupdate konnte nicht geladen werden:\r")));
}

} // namespace

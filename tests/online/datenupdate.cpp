// Data updates: shown, run in one unit of work, kept or undone, refused when
// unsafe; fetched through a link of the list page.
#include "OnlineFixture.h"

#include "online/Datenupdate.h"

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
    const QString zaehlen = QStringLiteral("select count(id) as n from wege where weg starting with 'Neu '");
    const QStringList umbenennen = {QStringLiteral("update wege set weg = 'Neu ' || weg where gipfel_id = 4 and weg_mid <> '03'")};
    qint64 neue() { return zahl(QStringLiteral("select count(*) from wege where weg starting with 'Neu '")); }
    qint64 protokolliert() { return zahl(QStringLiteral("select count(*) from db_datenupdatelog")); }
};

TEST_F(DatenupdateTest, BehaltenProtokolliertUndMeldetEinmal)
{
    dialoge().antworten = {true, true};
    EXPECT_EQ(pcdDatenUpdate(dokument(zaehlen, umbenennen)), DatenupdateErgebnis::Uebernommen);
    EXPECT_EQ(neue(), 2);
    EXPECT_EQ(protokolliert(), 1);
    ASSERT_EQ(dialoge().eintraege.size(), 3);
    EXPECT_EQ(dialoge().eintraege[0].text, QStringLiteral("D a t e n   U p d a t e\r\rWegnamen am Mönch\r vom 01.05.2024\r Quelle: Test\r\r"
                                                          "Möchtest du dieses Update jetzt ausführen?"));
    EXPECT_EQ(dialoge().eintraege[1].text, QStringLiteral("D a t e n   U p d a t e\r\rEs wurden 2 Datensätze verändert.\r"
                                                          "Möchtest du dieses Änderungen endgültig übernehmen?"));
    EXPECT_EQ(dialoge().eintraege[2].text, QStringLiteral("Update abgeschlossen."));
    ASSERT_EQ(meldungen_.size(), 1);
    EXPECT_EQ(meldungen_.first().vorgang, wk::db::Vorgang::Stapel);
    EXPECT_TRUE(meldungen_.first().betrifft(wk::db::Satzart::Weg));

    // Run again: the earlier run is named, and undoing takes everything back.
    dialoge().leeren();
    dialoge().antworten = {true, true, false};
    dm().fctSQLAusfuehren(QStringLiteral("update wege set weg = substring(weg from 5) where weg starting with 'Neu '"));
    EXPECT_EQ(pcdDatenUpdate(dokument(zaehlen, umbenennen)), DatenupdateErgebnis::Verworfen);
    EXPECT_TRUE(dialoge().eintraege[1].text.startsWith(
        QStringLiteral("D a t e n   U p d a t e\r\rDieses Update wurde bereits einmal, am ")));
    EXPECT_EQ(dialoge().letzterText(), QStringLiteral("Update abgebrochen."));
    EXPECT_EQ(neue(), 0);
    EXPECT_EQ(protokolliert(), 1);
    EXPECT_EQ(meldungen_.size(), 1);
}

TEST_F(DatenupdateTest, UnsichereUpdatesLaufenNicht)
{
    const QString verweigert = QStringLiteral("Das Update erscheint nicht sicher.\rDie Ausführung wird verweigert!");
    struct Fall {
        const char* name;
        QString zaehlen;
        QStringList anweisungen;
    };
    const Fall faelle[] = {
        {"set im Zählen", QStringLiteral("select count(*) as n from wege where weg = 'reset'"), umbenennen},
        {"groß geschrieben", QStringLiteral("SELECT COUNT(*) AS N FROM WEGE; DELETE FROM WEGE"), umbenennen},
        {"kein select", QStringLiteral("execute procedure irgendwas"), umbenennen},
        {"Struktur", zaehlen, {umbenennen.first(), QStringLiteral("drop table kommentare")}},
        {"Block", zaehlen, {QStringLiteral("execute block as begin delete from wege; end")}},
    };
    for (const Fall& f : faelle) {
        dialoge().leeren();
        dialoge().antworten = {true, true};
        EXPECT_EQ(pcdDatenUpdate(dokument(f.zaehlen, f.anweisungen)), DatenupdateErgebnis::Verweigert) << f.name;
        EXPECT_TRUE(dialoge().letzterText().startsWith(verweigert)) << f.name;
        EXPECT_EQ(neue(), 0) << f.name;
    }
    EXPECT_EQ(protokolliert(), 0);
}

TEST_F(DatenupdateTest, FehlerNimmtAllesZurueck_OhneHaltWirdEsUebersprungen)
{
    const QStringList mitFehler = {umbenennen.first(), QStringLiteral("update gibt_es_nicht set x = 1")};
    dialoge().antworten = {true};
    EXPECT_EQ(pcdDatenUpdate(dokument(zaehlen, mitFehler)), DatenupdateErgebnis::Fehler);
    EXPECT_TRUE(dialoge().letzterText().startsWith(
        QStringLiteral("Bei der Ausführung des Updates ist ein Fehler aufgetreten.\rEventuelle Datenänderungen werden rückgängig gemacht.")));
    EXPECT_EQ(neue(), 0);

    dialoge().leeren();
    dialoge().antworten = {true, true};
    EXPECT_EQ(pcdDatenUpdate(dokument(zaehlen, mitFehler, QStringLiteral("NEIN"))), DatenupdateErgebnis::Uebernommen);
    EXPECT_EQ(neue(), 2);
}

TEST_F(DatenupdateTest, KaputteDokumente)
{
    EXPECT_EQ(pcdDatenUpdate("   "), DatenupdateErgebnis::KeineDaten);
    EXPECT_EQ(dialoge().letzterText(), QStringLiteral("Keine Daten für ein Update übergeben."));
    EXPECT_EQ(pcdDatenUpdate(dokument(zaehlen, umbenennen).left(120)), DatenupdateErgebnis::Defekt);
    EXPECT_EQ(dialoge().letzterText(), QStringLiteral("Fehler beim Laden des Scripts."));
    EXPECT_EQ(pcdDatenUpdate(QByteArray(dokument(zaehlen, umbenennen)).replace(Guid.toUtf8(), "x' or '1'='1")),
              DatenupdateErgebnis::Defekt);
}

TEST_F(DatenupdateTest, LinkDerListeLaedtVomServerUndFuehrtAus)
{
    EXPECT_EQ(datenupdateLink(QStringLiteral("about:COMMAND(BACKUP)")).art, DatenupdateLink::Art::Sicherung);
    EXPECT_EQ(datenupdateLink(QStringLiteral("COMMAND(CLOSE)")).art, DatenupdateLink::Art::Schliessen);
    EXPECT_EQ(datenupdateLink(QStringLiteral("LOAD(../../etc/passwd)")).art, DatenupdateLink::Art::Keine);
    const DatenupdateLink l = datenupdateLink(QStringLiteral("http://x/LOAD(") + Guid.toLower() + QLatin1Char(')'));
    ASSERT_EQ(l.art, DatenupdateLink::Art::Laden);
    EXPECT_EQ(l.guid, Guid);

    server_->setze(QStringLiteral("/wandkladde/datenupdates/") + Guid + QStringLiteral(".xml"), dokument(zaehlen, umbenennen), "text/xml");
    dialoge().antworten = {true, true};
    EXPECT_EQ(datenupdateLaden(l.guid), DatenupdateErgebnis::Uebernommen);
    EXPECT_EQ(neue(), 2);

    // A page of the list that is not there.
    dialoge().leeren();
    EXPECT_EQ(datenupdateLaden(QStringLiteral("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF")), DatenupdateErgebnis::KeineDaten);
    EXPECT_TRUE(dialoge().letzterText().startsWith(QStringLiteral("Das Datenupdate konnte nicht geladen werden:\r")));
}

} // namespace

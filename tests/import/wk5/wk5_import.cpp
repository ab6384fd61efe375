// The previous program generation's data: Paradox tables written here with
// pxlib, transferred into the staging tables and imported with the mapping
// dialog run for real.
#include "Katalog.h"
#include "ParadoxSchreiber.h"
#include "TestDm.h"
#include "config/Fortschritt.h"
#include "db/Rueckgaengig.h"
#include "db/DM1.h"
#include "import/ui/DlgWk5Zuordnung.h"
#include "import/wk5/Import.h"
#include "import/wk5/Paradox.h"
#include "import/wk5/Uebertragung.h"
#include "import/wk5/Werte.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <memory>

namespace wk::test {
namespace {

using namespace wk::import::wk5;
using wk::db::dm1;

// 30 characters repeated ten times, 300 in all, ending in a blank. That is longer than any memo
// field's declared size below, so it must come from the memo file. The import stores it trimmed.
const QString Notiz300 = QStringLiteral("Über die Südkante zum Gipfel. ").repeated(10);

// Fixture that puts a region, area, summit and route into the current database. The old data's
// "Testregion" with its "Testgebiet", "Weißer Turm" and "Alter Weg" can then be mapped onto them
// instead of being created. Each test starts with empty import and SQL logs, messages collected in
// pane, and no progress display.
class Wk5Test : public DmTest {
protected:
    void SetUp() override
    {
        DmTest::SetUp();
        k.ich();
        testregion = k.region(QStringLiteral("Testregion"), QStringLiteral("TR"));
        testgebiet = k.gebiet(testregion, QStringLiteral("Testgebiet"));
        turm = k.gipfel(testgebiet, QStringLiteral("Weißer Turm"));
        alterWeg = k.weg(turm, QStringLiteral("Alter Weg"), 7);
        // Every old table is written into this folder, and the transfer reads it from there.
        altdaten = ordner().datei(QStringLiteral("wk5"));
        QDir().mkpath(altdaten);
        importProtokoll().clear();
        sqlProtokoll().clear();
        // Routes messages to the silent pane, so tests can inspect pane.zeilen(); TearDown unhooks
        // it before the database fixture goes.
        wk::setzeMeldungsbereich(&pane);
        wk::setzeFortschritt(nullptr);
    }
    void TearDown() override
    {
        wk::setzeMeldungsbereich(nullptr);
        wk::setzeFortschritt(nullptr);
        DmTest::TearDown();
    }
    // Full path of an old table file inside the old-data folder.
    QString tabelle(const char* name) const { return QDir(altdaten).filePath(QString::fromLatin1(name)); }

    // The old installation: two regions (one known), areas, summits, routes, two users,
    // a names list with a duplicate, ascents, styles, a day note; an unknown table and field.
    void altdatenSchreiben()
    {
        // Rows are linked by hierarchical keys. Region "2" owns area "2-1", which owns summit
        // "2-1-1", which owns route "2-1-1-1". Region "1" and its chain repeat the fixture's
        // names. The data also holds an unknown FARBE field, an unknown FOTOS.DB table,
        // apostrophes in names and a duplicate name-list entry.
        const QDate d1(2020, 6, 1), d2(2020, 6, 2);
        ASSERT_TRUE(paradoxSchreiben(tabelle("REGIONEN.DB"),
                                     {{"Reg_R", pxfAlpha, 10}, {"Region", pxfAlpha, 40}, {"Land", pxfAlpha, 10}, {"PosNr", pxfShort, 2}},
                                     {{"1", "Testregion", "D", 1}, {"2", "Elbtal's Höhen", "D", 2}}));
        ASSERT_TRUE(paradoxSchreiben(tabelle("GEBIETE.DB"),
                                     {{"REG_R", pxfAlpha, 10}, {"REG_RG", pxfAlpha, 10}, {"GEBIET", pxfAlpha, 40},
                                      {"SKALA", pxfAlpha, 20}, {"GESTEIN", pxfAlpha, 20}, {"NOTIZ", pxfMemoBLOb, 20},
                                      {"FARBE", pxfShort, 2}},
                                     {{"1", "1-1", "Testgebiet", QVariant(), QVariant(), QVariant(), 3},
                                      {"2", "2-1", "Grund Ö", "Altskala", "Sandstein", Notiz300, 4}}));
        ASSERT_TRUE(paradoxSchreiben(tabelle("GIPFEL.DB"),
                                     {{"REG_RG", pxfAlpha, 10}, {"REG_RGGNR", pxfAlpha, 10}, {"POSNR", pxfShort, 2},
                                      {"GIPFEL", pxfAlpha, 40}, {"QG", pxfAlpha, 5}, {"TYP", pxfAlpha, 10}, {"KINDF", pxfAlpha, 5},
                                      {"STATUS", pxfAlpha, 5}, {"B", pxfAlpha, 2}, {"H", pxfShort, 2}},
                                     {{"1-1", "1-1-1", 1, "Weißer Turm"},
                                      {"2-1", "2-1-1", 1, "Peter's Nadel", "**", "Gipfel", "+", "T", "T", 45}}));
        ASSERT_TRUE(paradoxSchreiben(tabelle("WEGE.DB"),
                                     {{"REG", pxfAlpha, 12}, {"REG_RGGNR", pxfAlpha, 10}, {"POSNR", pxfShort, 2},
                                      {"WEG", pxfAlpha, 40}, {"SI", pxfAlpha, 5}, {"QW", pxfAlpha, 5}, {"GRD", pxfAlpha, 10},
                                      {"GRDSPRUNG", pxfShort, 2}, {"STATUS", pxfAlpha, 5}, {"NOTIZ", pxfMemoBLOb, 20},
                                      {"EBDatum", pxfDate, 4}, {"EBNameNr", pxfShort, 2}, {"Sonne", pxfLogical, 1}},
                                     {{"1-1-1-1", "1-1-1", 1, "Alter Weg", QVariant(), QVariant(), "VIIa"},
                                      {"2-1-1-1", "2-1-1", 1, "Südkante", "++", "*", "VIIa", 2, "Z", Notiz300, QDate(1920, 5, 1), 1, true}}));
        ASSERT_TRUE(paradoxSchreiben(tabelle("EB.DB"), {{"EBNR", pxfShort, 2}, {"Vorname", pxfAlpha, 20}, {"Name", pxfAlpha, 20}},
                                     {{1, "Max", "Altvorder"}}));
        ASSERT_TRUE(paradoxSchreiben(tabelle("NUTZER.DB"),
                                     {{"USERNR", pxfShort, 2}, {"Name", pxfAlpha, 20}, {"Vorname", pxfAlpha, 20}, {"Spitzname", pxfAlpha, 20}},
                                     {{1, "Tester", "Ich"}, {2, "Berg", "Anna"}}));
        ASSERT_TRUE(paradoxSchreiben(tabelle("NAMENSLISTE.DB"), {{"NR", pxfShort, 2}, {"NAME", pxfAlpha, 40}},
                                     {{1, "Jörg O'Brien"}, {2, "Karl Müller"}, {3, "Jörg O'Brien"}}));
        ASSERT_TRUE(paradoxSchreiben(tabelle("STILE.DB"), {{"STIL", pxfAlpha, 20}, {"BEWERTUNG", pxfAlpha, 20}, {"ORIGINAL", pxfAlpha, 2}},
                                     {{"RP", "RP", "T"}, {"Rotpunkt alt", "RP", "F"}}));
        // Ascents 101 and 102 belong to user 1, and 103 to user 2, Anna Berg. 102's note "zum 12.
        // Beg" supplies a count, and 103 names user 1 as leader.
        ASSERT_TRUE(paradoxSchreiben(tabelle("BEGEHUNGEN.DB"),
                                     {{"NR", pxfLong, 4}, {"ID", pxfShort, 2}, {"REG", pxfAlpha, 12}, {"DATUM", pxfDate, 4},
                                      {"ART", pxfAlpha, 20}, {"STIL", pxfAlpha, 20}, {"S", pxfAlpha, 2}, {"VORSTEIGER", pxfAlpha, 40},
                                      {"SEILSCHAFT", pxfAlpha, 80}, {"NOTIZ", pxfMemoBLOb, 30}, {"BEGNR", pxfShort, 2}},
                                     {{101, 1, "2-1-1-1", d1, "Vorstieg", "Rotpunkt alt", "F", QVariant(), "Jörg O'Brien und Karl Müller", "Schön", 1},
                                      {102, 1, "1-1-1-1", d2, "Nachstieg", QVariant(), "F", "Jörg O'Brien", QVariant(), "zum 12. Beg", 2},
                                      {103, 2, "2-1-1-1", d1, "Nachstieg", QVariant(), "F", "Ich Tester", QVariant(), QVariant(), 1}}));
        ASSERT_TRUE(paradoxSchreiben(tabelle("TAGESNOTIZ.DB"),
                                     {{"NR", pxfShort, 2}, {"DATUM", pxfDate, 4}, {"TAGESTITEL", pxfAlpha, 40},
                                      {"NOTIZ", pxfMemoBLOb, 20}, {"NICHTDRUCKEN", pxfAlpha, 2}},
                                     {{7, d1, "Schöner Tag", Notiz300, "T"}}));
        ASSERT_TRUE(paradoxSchreiben(tabelle("FOTOS.DB"), {{"NR", pxfShort, 2}}, {{1}}));
    }

    // The import with the mapping dialog: its "Automatische Übernahme" maps or creates every entry.
    Import::Ergebnis importieren()
    {
        // Runs the import with a protocol folder inside the test folder.
        Import imp;
        imp.protokollOrdner = ordner().datei(QStringLiteral("Protokolle"));
        // The dialog loads its entries first. If there are none it is never shown or counted.
        // Otherwise the click on "Automatische Übernahme" is queued before exec(), because exec()
        // blocks and the zero timer only fires once the modal loop runs.
        imp.zuordnungsDialog = [this](Zuordnung::Modus m) {
            wk::import::DlgWk5Zuordnung d(m);
            if (d.laden() == 0) return;
            ++dialoge_gezeigt;
            QTimer::singleShot(0, &d, [&d] { d.KnopfAutomatisch->click(); });
            d.exec();
        };
        return imp.importieren();
    }

    // First value of a query as a number; most checks below are counts or ids.
    qint64 zahl(const QString& sql, const wk::db::Parameter& p = {}) { return dm1().fctSQLZahl(sql, p); }
    // Row counts of ten target tables in fixed order. Two equal snapshots show that a rerun added
    // and removed nothing.
    QList<qint64> bestand()
    {
        QList<qint64> n;
        for (const char* t : {"REGIONEN", "GEBIETE", "GIPFEL", "WEGE", "BEGEHUNGEN", "SEILSCHAFT", "PERSONEN", "TAGESNOTIZ", "VL", "FKEY"})
            n << zahl(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(t)));
        return n;
    }

    Katalog k;
    int testregion = 0, testgebiet = 0, turm = 0, alterWeg = 0;
    int dialoge_gezeigt = 0;
    QString altdaten;
    // Collects the lines the transfer reports through its callback.
    QStringList protokoll;
    wk::StillerMeldungsbereich pane;
};

// The written GEBIETE table reports codepage 850 and has a memo file. "Grund Ö" survives the
// codepage round trip, the long note is read from the memo file, and row 0's empty NOTIZ is null.
TEST_F(Wk5Test, TabellenWerdenGelesenMitCodepageUndMemo)
{
    altdatenSchreiben();
    ParadoxTabelle t;
    ASSERT_TRUE(t.oeffnen(tabelle("GEBIETE.DB"))) << t.fehler().toStdString();
    EXPECT_EQ(t.codepage(), 850);
    EXPECT_TRUE(t.hatMemodatei());
    ASSERT_EQ(t.anzahl(), 2);
    QVector<QVariant> w;
    ASSERT_TRUE(t.zeile(1, w)) << t.fehler().toStdString();
    EXPECT_EQ(w[2].toString(), QStringLiteral("Grund Ö"));
    EXPECT_EQ(w[5].toString(), Notiz300);   // beyond the record: from the .MB file
    EXPECT_TRUE(t.zeile(0, w));
    EXPECT_TRUE(w[5].isNull());

    // Not a Paradox table: a German message, the program goes on.
    QFile kaputt(tabelle("KAPUTT.DB"));
    // 3000 bytes of 'x' have no Paradox header. Opening fails with a German message that begins
    // with the file's name instead of aborting.
    ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly));
    kaputt.write(QByteArray(3000, 'x'));
    kaputt.close();
    ParadoxTabelle k2;
    EXPECT_FALSE(k2.oeffnen(tabelle("KAPUTT.DB")));
    EXPECT_TRUE(k2.fehler().startsWith(QStringLiteral("Die Datei KAPUTT.DB ist keine lesbare Paradox-Tabelle."))) << k2.fehler().toStdString();
}

TEST_F(Wk5Test, UebertragungNenntUnbekanntesUndBrichtGanzAb)
{
    altdatenSchreiben();
    // Cancelled after the first row: nothing staged.
    const auto ab = uebertragen(altdaten, [this](const QString& z) { protokoll << z; }, [] { return true; });
    // A cancel callback answering true stops the transfer, and no staged row remains, not even
    // from the rows already read.
    EXPECT_TRUE(ab.abgebrochen);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from import_wk5_regionen")), 0);

    protokoll.clear();
    // Without a cancel callback the transfer runs to the end. Unknown tables and fields are
    // reported by name and skipped.
    const auto e = uebertragen(altdaten, [this](const QString& z) { protokoll << z; });
    ASSERT_TRUE(e.erfolg) << protokoll.join(u'\n').toStdString();
    EXPECT_TRUE(protokoll.contains(QStringLiteral("Tabelle FOTOS.DB ist unbekannt und wird nicht übertragen.")));
    EXPECT_TRUE(protokoll.contains(QStringLiteral("GEBIETE.DB: unbekannte Felder, nicht übertragen: FARBE")));
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from import_wk5_info where job_id=:J"), {{QStringLiteral("J"), e.jobId}}), 1);
    // Each transfer gets a 32-character job id and one info row for it. The staged rows keep the
    // apostrophe, and the logical Sonne field is staged as "T".
    EXPECT_EQ(e.jobId.size(), 32);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from import_wk5_begehungen")), 3);
    EXPECT_EQ(dm1().fctSQLErsterWert(QStringLiteral("select name from import_wk5_namensliste where nr=1")).toString(),
              QStringLiteral("Jörg O'Brien"));
    EXPECT_EQ(dm1().fctSQLErsterWert(QStringLiteral("select sonne from import_wk5_wege where reg='2-1-1-1'")).toString(),
              QStringLiteral("T"));

    // A row the database cannot hold is named by its old key; the others go in.
    ASSERT_TRUE(paradoxSchreiben(tabelle("REGIONEN.DB"), {{"REG_R", pxfAlpha, 10}, {"REGION", pxfAlpha, 250}},
                                 {{"1", "Testregion"}, {"9", QString(200, u'x')}}));
    // REGIONEN is rewritten with a 250-wide REGION field. Row 9's 200 characters do not fit the
    // staging column, so that row is named by its old key and left out while row 1 goes in.
    protokoll.clear();
    const auto e2 = uebertragen(altdaten, [this](const QString& z) { protokoll << z; });
    EXPECT_TRUE(e2.erfolg);
    EXPECT_TRUE(std::any_of(protokoll.begin(), protokoll.end(), [](const QString& z) {
        return z.startsWith(QStringLiteral("REGIONEN.DB, REG_R 9 nicht übertragen: REGION ist länger"));
    })) << protokoll.join(u'\n').toStdString();
    // Only one region is staged now, not the two from before, so a new transfer of the folder
    // replaces the earlier staged regions.
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from import_wk5_regionen")), 1);
}

TEST_F(Wk5Test, ImportBringtOrteBegehungenPartnerUndNotizenZweimalOhneDoppelte)
{
    altdatenSchreiben();
    ASSERT_TRUE(uebertragen(altdaten, {}).erfolg);
    // Taken before the import, so the single new region, "Elbtal's Höhen", can be counted;
    // "Testregion" is mapped, not created.
    const int vorherRegionen = int(zahl(QStringLiteral("select count(*) from regionen")));

    const auto e = importieren();
    ASSERT_FALSE(e.abgebrochen) << pane.zeilen().join(u'\n').toStdString();
    // The finished steps in the order the import runs them.
    EXPECT_EQ(e.fertig, (QStringList{"Regionen", "Gebiete", "Gipfel", "Wege", "Nutzer", "Namensliste", "Begehungen", "Tagesnotizen"}));
    // Both the users dialog (for Anna Berg, unknown to the database) and the names dialog had
    // entries. A dialog without entries is not counted.
    EXPECT_EQ(dialoge_gezeigt, 2);   // users mode (Anna Berg), names mode
    EXPECT_EQ(wk::db::Rueckgaengig::instanz().rueckgaengigText(), QStringLiteral("Rückgängig nicht möglich (Import)"));
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from regionen")), vorherRegionen + 1);

    // The known places are mapped, the new ones carry the old values.
    EXPECT_EQ(zahl(QStringLiteral("select wk6_weg_id from import_wk5_wege where reg='1-1-1-1'")), alterWeg);
    // The old route 1-1-1-1 is mapped onto the existing route; its new id is stored in the staging
    // row.
    const auto gipfel = dm1().fctSQLZeilen(QStringLiteral("select g.qg, g.typ, g.kindf, g.status, g.b, g.h, ge.gebiet, ge.notiz, s.skala "
                                                          "from gipfel g join gebiete ge on ge.id=g.gebiet_id left join skalen s on s.id=ge.skala "
                                                          "where g.gipfel='Peter''s Nadel'"));
    ASSERT_EQ(gipfel.size(), 1);
    // The new summit's old marks are converted: "**" to 2, "Gipfel" to 1, "+" to 1. Its area's
    // memo note is trimmed, and the area's old scale is linked by name.
    EXPECT_EQ(gipfel[0].value("QG").toInt(), 2);
    EXPECT_EQ(gipfel[0].value("TYP").toInt(), 1);
    EXPECT_EQ(gipfel[0].value("KINDF").toInt(), 1);
    EXPECT_EQ(gipfel[0].value("STATUS").toInt(), 1);
    EXPECT_EQ(gipfel[0].value("B").toString(), QStringLiteral("T"));
    EXPECT_EQ(gipfel[0].value("H").toInt(), 45);
    EXPECT_EQ(gipfel[0].value("GEBIET").toString(), QStringLiteral("Grund Ö"));
    EXPECT_EQ(gipfel[0].value("NOTIZ").toString(), Notiz300.trimmed());
    EXPECT_EQ(gipfel[0].value("SKALA").toString(), QStringLiteral("Altskala"));
    const auto weg = dm1().fctSQLZeilen(QStringLiteral("select id, si, qw, grdx, grdsp, status, notiz from wege where weg='Südkante'"));
    ASSERT_EQ(weg.size(), 1);
    const int suedkante = weg[0].value("ID").toInt();
    // The route's "++" and "*" become 2 and 1 through the same conversions as in Wk5Werte.
    // GRDSPRUNG goes over unchanged as 2.
    EXPECT_EQ(weg[0].value("SI").toInt(), 2);
    EXPECT_EQ(weg[0].value("QW").toInt(), 1);
    EXPECT_EQ(weg[0].value("GRDX").toInt(), 7);
    EXPECT_EQ(weg[0].value("GRDSP").toInt(), 2);
    EXPECT_EQ(weg[0].value("STATUS").toInt(), 2);
    // The true Sonne flag becomes one vl row with l=1 for the route. The first-ascent date EBDatum
    // becomes an ascent row dated 1920-05-01.
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from vl where weg_id=:W and l=1"), {{QStringLiteral("W"), suedkante}}), 1);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from begehungen where weg_id=:W and datum='1920-05-01'"), {{QStringLiteral("W"), suedkante}}), 1);

    // Partners: the duplicate name is one person; the names with a quote went in.
    const int joerg = int(zahl(QStringLiteral("select id from personen where wk_namensliste='Jörg O''Brien'")));
    // Name-list entries 1 and 3 are the same text, so only one person holds that name. The doubled
    // quote is the SQL literal's escape for the apostrophe.
    const int karl = int(zahl(QStringLiteral("select id from personen where wk_namensliste='Karl Müller'")));
    ASSERT_GT(joerg, 0);
    ASSERT_GT(karl, 0);
    // The list name "Jörg O'Brien" was split into first name and surname.
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from personen where vorname='Jörg' and name='O''Brien'")), 1);
    // Ascent 101: me with both partners; 102: Jörg led, I followed, count 12 from the note.
    const int b101 = int(zahl(QStringLiteral("select id from begehungen where wk_begnr=101")));
    // Ascent 101's party: the user plus the two partners that "Jörg O'Brien und Karl Müller"
    // splits into. Only one of the three rows carries the old style "Rotpunkt alt".
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from seilschaft where begehung_id=:B"), {{QStringLiteral("B"), b101}}), 3);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from seilschaft s join begstil st on st.id=s.stil where s.begehung_id=:B and st.stil='Rotpunkt alt'"),
                   {{QStringLiteral("B"), b101}}), 1);
    const int b102 = int(zahl(QStringLiteral("select id from begehungen where wk_begnr=102")));
    // The ascent count comes from 102's note "zum 12. Beg", read as in anzahlAusNotiz.
    EXPECT_EQ(zahl(QStringLiteral("select gez from begehungen where id=:B"), {{QStringLiteral("B"), b102}}), 12);
    // Jörg, named as VORSTEIGER on 102, gets art 1 in that party.
    EXPECT_EQ(zahl(QStringLiteral("select art from seilschaft where begehung_id=:B and person_id=:P"),
                   {{QStringLiteral("B"), b102}, {QStringLiteral("P"), joerg}}), 1);
    // Anna Berg was created in users mode and got her ascent; her leader text names me: no second row of hers.
    const int anna = int(zahl(QStringLiteral("select wk6_id from import_wk5_nutzer where usernr=2")));
    // Anna's new person id, stored on her staged user row when the users dialog created her.
    ASSERT_GT(anna, 0);
    const int b103 = int(zahl(QStringLiteral("select id from begehungen where wk_begnr=103")));
    // Exactly one row of Anna's in ascent 103. Its VORSTEIGER text "Ich Tester" names user 1, and
    // that adds no second row for her.
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from seilschaft where begehung_id=:B and person_id=:P"),
                   {{QStringLiteral("B"), b103}, {QStringLiteral("P"), anna}}), 1);
    // The day note, not to be printed.
    const auto notiz = dm1().fctSQLZeilen(QStringLiteral("select titel, drucken, notiz from tagesnotiz where datum='2020-06-01'"));
    // NICHTDRUCKEN "T" turns into drucken "F".
    ASSERT_EQ(notiz.size(), 1);
    EXPECT_EQ(notiz[0].value("TITEL").toString(), QStringLiteral("Schöner Tag"));
    EXPECT_EQ(notiz[0].value("DRUCKEN").toString(), QStringLiteral("F"));
    // The protocol file named in the result exists, and the import log reports the ascent stored
    // for Karl.
    EXPECT_FALSE(e.protokollDatei.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(e.protokollDatei));
    EXPECT_TRUE(importProtokoll().contains(QStringLiteral("Begehung gespeichert für Karl Müller.")));

    // Again, same source; and once more after a fresh transfer of the same folder, not the same source.
    const auto stand = bestand();
    // Queues the answer to the question the rerun asks. Ja on the same staged source and Nein
    // after a fresh transfer must both leave every counted table as it was.
    dialoge_->antworten.push_back(int(wk::Antwort::Ja));
    EXPECT_FALSE(importieren().abgebrochen);
    EXPECT_EQ(bestand(), stand);
    ASSERT_TRUE(uebertragen(altdaten, {}).erfolg);
    dialoge_->antworten.push_back(int(wk::Antwort::Nein));
    EXPECT_FALSE(importieren().abgebrochen) << pane.zeilen().join(u'\n').toStdString();
    EXPECT_EQ(bestand(), stand);
}

// Cancels when the progress reaches the summits.
class AbbruchBeiGipfeln : public wk::StillerFortschritt {
public:
    // Lets the base class show the text, then sets the global cancel flag as soon as the summits
    // step announces itself. Regions and areas are then already finished.
    void setzeText(const QString& text) override
    {
        wk::StillerFortschritt::setzeText(text);
        if (text.startsWith(QStringLiteral("Wandkladde 5 Import - Gipfel"))) wk::setzeAbbruch(true);
    }
};

TEST_F(Wk5Test, AbbruchNimmtDenLaufendenSchrittZurueck)
{
    altdatenSchreiben();
    ASSERT_TRUE(uebertragen(altdaten, {}).erfolg);
    AbbruchBeiGipfeln f;
    wk::setzeFortschritt(&f);
    const int gipfelVorher = int(zahl(QStringLiteral("select count(*) from gipfel")));
    const auto e = importieren();
    wk::setzeFortschritt(nullptr);
    EXPECT_TRUE(e.abgebrochen);
    // The two steps done before the cancel are reported and kept. The summits step is taken back
    // whole: no new summit, and no staged summit mapped.
    EXPECT_EQ(e.fertig, (QStringList{"Regionen", "Gebiete"}));
    EXPECT_TRUE(pane.zeilen().contains(QStringLiteral("Abgeschlossen: Regionen, Gebiete")));
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from gipfel")), gipfelVorher);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from gebiete where gebiet='Grund Ö'")), 1);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from import_wk5_gipfel where wk6_gipfel_id is not null")), 0);
    // Going on later finishes the rest.
    wk::setzeAbbruch(false);
    // The cancel flag is global, so it must be cleared before the second run, which then does the
    // remaining steps.
    EXPECT_FALSE(importieren().abgebrochen);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from gipfel where gipfel='Peter''s Nadel'")), 1);
}

TEST_F(Wk5Test, FehlerhafteZeileWirdMitAltemSchluesselGenanntUndHinterlaesstNichts)
{
    // A minimal chain of one region, area and summit with two routes, both with sun set, is enough
    // to reach the routes step.
    ASSERT_TRUE(paradoxSchreiben(tabelle("REGIONEN.DB"), {{"REG_R", pxfAlpha, 10}, {"REGION", pxfAlpha, 40}}, {{"1", "Testregion"}}));
    ASSERT_TRUE(paradoxSchreiben(tabelle("GEBIETE.DB"), {{"REG_R", pxfAlpha, 10}, {"REG_RG", pxfAlpha, 10}, {"GEBIET", pxfAlpha, 40}},
                                 {{"1", "1-1", "Testgebiet"}}));
    ASSERT_TRUE(paradoxSchreiben(tabelle("GIPFEL.DB"), {{"REG_RG", pxfAlpha, 10}, {"REG_RGGNR", pxfAlpha, 10}, {"GIPFEL", pxfAlpha, 40}},
                                 {{"1-1", "1-1-1", "Weißer Turm"}}));
    ASSERT_TRUE(paradoxSchreiben(tabelle("WEGE.DB"),
                                 {{"REG", pxfAlpha, 10}, {"REG_RGGNR", pxfAlpha, 10}, {"WEG", pxfAlpha, 40}, {"SONNE", pxfLogical, 1}},
                                 {{"7-1", "1-1-1", "Verbotener Weg", true}, {"7-2", "1-1-1", "Neuer Weg", true}}));
    ASSERT_TRUE(uebertragen(altdaten, {}).erfolg);
    // The database refuses one route.
    dm1().ausfuehren(QStringLiteral("ALTER TABLE WEGE ADD CONSTRAINT CK_TEST_VERBOTEN CHECK (WEG <> 'Verbotener Weg')"));
    // Commits while keeping the transaction, so the import already meets the new CHECK constraint.
    dm1().commitRetaining();
    const int wege = int(zahl(QStringLiteral("select count(*) from wege")));
    const auto e = importieren();
    EXPECT_FALSE(e.abgebrochen);
    // Only the route the constraint allows is counted. The refused one is named with its old REG
    // key, and the run still ends normally.
    EXPECT_EQ(e.wege, 1);
    const QStringList zeilen = pane.zeilen();
    EXPECT_TRUE(std::any_of(zeilen.begin(), zeilen.end(), [](const QString& z) {
        return z.startsWith(QStringLiteral("Fehler beim Speichern des Weges Verbotener Weg (REG 7-1): "));
    })) << zeilen.join(u'\n').toStdString();
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from wege")), wege + 1);
    // The refused route stays unmapped, gets no fkey row, and adds no vl row. Its failed SQL is
    // logged.
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from import_wk5_wege where reg='7-1' and wk6_weg_id is null")), 1);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from fkey where fkey='7-1'")), 0);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from vl")), 1);   // only the new route's sun
    EXPECT_TRUE(sqlProtokoll().contains(QStringLiteral("Fehler im SQL Statement:")));
}

// An entry dragged from the left list: an edit takes it whole, the box "Name
// Vorname" splits it at its first blank; ticking "automatisches Ausfüllen"
// again clears the edits.
TEST_F(Wk5Test, GezogenerEintragFuelltFelderUndAusfuellenLeertSie)
{
    // Numbers the two names 1 and 2 in insertion order.
    int nr = 0;
    for (const QString& name : {QStringLiteral("Karl Heinz Müller"), QStringLiteral("Ede")})
        dm1().ausfuehren(QStringLiteral("insert into import_wk5_namensliste (nr, name) values (:NR, :NAME)"),
                         {{QStringLiteral("NR"), ++nr}, {QStringLiteral("NAME"), name}});
    wk::import::DlgWk5Zuordnung d(Zuordnung::Modus::Namen);
    // The dialog loads both names. "Ede" comes first in the list although it was inserted second.
    ASSERT_EQ(d.laden(), 2);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    ASSERT_EQ(d.ListeEintraege->item(0)->text(), QStringLiteral("Ede"));
    ASSERT_TRUE(d.ListeEintraege->dragEnabled());

    struct Fall {
        QWidget* ziel;
        int zeile;
        QString vorname, name, spitzname;
    };
    const QString khm = QStringLiteral("Karl Heinz Müller");
    const Fall faelle[] = {
        {d.EditVorname, 1, khm, QStringLiteral("n"), QStringLiteral("s")},
        {d.EditName, 1, QStringLiteral("v"), khm, QStringLiteral("s")},
        {d.EditSpitzname, 0, QStringLiteral("v"), QStringLiteral("n"), QStringLiteral("Ede")},
        {d.BoxNameVorname, 1, QStringLiteral("Karl"), QStringLiteral("Heinz Müller"), QStringLiteral("s")},
        {d.BoxNameVorname, 0, QString(), QStringLiteral("Ede"), QStringLiteral("s")},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.ziel->accessibleName().toStdString() + " <- " + d.ListeEintraege->item(f.zeile)->text().toStdString());
        // Every case starts from "v", "n" and "s", so the expectations show which fields a drop
        // changed.
        d.EditVorname->setText(QStringLiteral("v"));
        d.EditName->setText(QStringLiteral("n"));
        d.EditSpitzname->setText(QStringLiteral("s"));
        // What the list hands to a drag of the entry.
        const std::unique_ptr<QMimeData> daten(d.ListeEintraege->model()->mimeData({d.ListeEintraege->model()->index(f.zeile, 0)}));
        // The model's mime data is what a real drag of that row would carry.
        ASSERT_TRUE(daten);
        const QPoint mitte = f.ziel->rect().center();
        // The enter event must be accepted, or the widget would never receive the drop.
        QDragEnterEvent rein(mitte, Qt::CopyAction, daten.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.ziel, &rein);
        EXPECT_TRUE(rein.isAccepted());
        QDropEvent fallen(mitte, Qt::CopyAction, daten.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.ziel, &fallen);
        EXPECT_TRUE(fallen.isAccepted());
        EXPECT_EQ(d.EditVorname->text(), f.vorname);
        EXPECT_EQ(d.EditName->text(), f.name);
        EXPECT_EQ(d.EditSpitzname->text(), f.spitzname);
    }

    // Unticking leaves the last drop's fields as they are. Ticking again empties all three edits.
    d.CheckAusfuellen->setChecked(false);
    EXPECT_EQ(d.EditName->text(), QStringLiteral("Ede")) << "unticking keeps the edits";
    d.CheckAusfuellen->setChecked(true);
    EXPECT_TRUE(d.EditVorname->text().isEmpty() && d.EditName->text().isEmpty() && d.EditSpitzname->text().isEmpty());
    // Closes the dialog, which was shown without exec().
    d.reject();
}

// Each case names a conversion, an old text and the expected value. Empty text gives a null
// QVariant, while unrecognised text such as "x" or "?" gives 0. A blank inside "- -" counts like
// "--". gipfelTyp has no value for "Wand".
TEST(Wk5Werte, AlteTexteWerdenZuWerten)
{
    struct Fall {
        QVariant (*f)(const QString&);
        const char* text;
        QVariant soll;
    };
    const Fall faelle[] = {
        {qualitaet, "*", 1}, {qualitaet, "**", 2}, {qualitaet, "***", 3}, {qualitaet, "-", -1}, {qualitaet, "--", -2},
        {qualitaet, "- -", -2}, {qualitaet, "x", 0}, {qualitaet, "", QVariant()},
        {kinderfreundlich, "+", 1}, {kinderfreundlich, "+++", 3}, {kinderfreundlich, "- -", -2}, {kinderfreundlich, "", QVariant()},
        {sicherheit, "++", 2}, {sicherheit, "!", -1}, {sicherheit, "!!", -2}, {sicherheit, "?", 0}, {sicherheit, "", QVariant()},
        {gipfelTyp, "Aussicht", 2}, {gipfelTyp, "Block", 3}, {gipfelTyp, "Gipfel", 1}, {gipfelTyp, "Massiv", 4},
        {gipfelTyp, "Nadel", 5}, {gipfelTyp, "Stein", 6}, {gipfelTyp, "Wand", QVariant()},
    };
    for (const Fall& f : faelle) EXPECT_EQ(f.f(QString::fromUtf8(f.text)), f.soll) << f.text;
    // status returns 0 for an empty text and 3 for the unknown "X".
    EXPECT_EQ(status(QStringLiteral("Teilweise")), 1);
    EXPECT_EQ(status(QStringLiteral("Zeitweise")), 2);
    EXPECT_EQ(status(QStringLiteral("X")), 3);
    EXPECT_EQ(status(QString()), 0);
    // Only "T" stays "T"; "ja" turns into "F".
    EXPECT_EQ(flagge(QStringLiteral("T")), QStringLiteral("T"));
    EXPECT_EQ(flagge(QStringLiteral("ja")), QStringLiteral("F"));
    // A count needs digits right before ". Beg"; "x. Beg" and a text without it give 0.
    EXPECT_EQ(anzahlAusNotiz(QStringLiteral("zum 12. Beg")), 12);
    EXPECT_EQ(anzahlAusNotiz(QStringLiteral("x. Beg")), 0);
    EXPECT_EQ(anzahlAusNotiz(QStringLiteral("ohne")), 0);
    // Partners are split at " und " and at commas, with blanks trimmed.
    EXPECT_EQ(partnerListe(QStringLiteral("A und B, C")), (QStringList{"A", "B", "C"}));
    // 0, 1 and 5 are spelled out as words, while 12 stays in digits.
    EXPECT_EQ(zahlwort(0), QStringLiteral("Keinen"));
    EXPECT_EQ(zahlwort(1), QStringLiteral("Einen"));
    EXPECT_EQ(zahlwort(5), QStringLiteral("Fünf"));
    EXPECT_EQ(zahlwort(12), QStringLiteral("12"));
}

} // namespace
} // namespace wk::test

/*
 * Exercises the data module reached through dm(). It covers the SQL helpers for statements, single
 * values and rows; key and GUID generation; position renumbering; and the idle commit that makes
 * changes visible to a second connection. It also covers the Datensatz cycle of insert, edit,
 * post, cancel and delete. DM1Test adds one helper that creates a summit and attaches routes at
 * given positions, so each test builds only the rows it needs. Error paths are checked through the
 * recorder dialoge_, whose last text is what the user would have been shown.
 */
#include "TestDm.h"
#include "Warnungen.h"
#include "db/Aenderungen.h"

#include <QFile>
#include <QRegularExpression>

using namespace wk::db;

namespace {

// Fixture whose only addition is gipfelMitWegen; every database it sees comes from DmTest.
class DM1Test : public wk::test::DmTest {
protected:
    // A summit with routes at the given positions; returns the summit key.
    int gipfelMitWegen(const QList<int>& positionen)
    {
        // Any existing area will do, so the lowest key is taken and the test creates no area of
        // its own.
        const int gebiet = int(dm().fctSQLZahl(QStringLiteral("select first 1 id from gebiete order by id")));
        // The key is drawn before the insert because the statement names the id explicitly; the
        // same key is returned to the caller.
        const int gipfel = dm().fctNeueID(QStringLiteral("GIPFEL"));
        EXPECT_TRUE(dm().fctSQLAusfuehren(QStringLiteral("insert into gipfel (id, gebiet_id, gipfel, typ) values (:ID, :G, 'Prüfturm', 0)"),
                                          {{"ID", gipfel}, {"G", gebiet}}));
        // Route names count up in list order, not by position. For {9, 5, 12} the routes are Weg
        // 1, Weg 2 and Weg 3 with posnr 9, 5 and 12, so a later sort by posnr shows which name
        // moved where.
        int n = 0;
        for (int pos : positionen)
            EXPECT_TRUE(dm().fctSQLAusfuehren(
                QStringLiteral("insert into wege (gipfel_id, weg, posnr, typ) values (:G, :W, :P, 0)"),
                {{"G", gipfel}, {"W", QStringLiteral("Weg %1").arg(++n)}, {"P", pos}}));
        return gipfel;
    }
};

// A failing statement must return false, show its text behind a fixed first line, and leave the
// module usable for the next statement.
TEST_F(DM1Test, FaultyStatementIsShownAndNextCallWorks)
{
    // Declares the SQL warning that the bad statement provokes, so that the warning counts as
    // expected rather than as a failure.
    wk::test::WarnungErwartet erwartet(QStringLiteral("SQL-Fehler:"));   // provoked on purpose
    const QString falsch = QStringLiteral("update gibtesnicht set x=1");
    EXPECT_FALSE(dm().fctSQLAusfuehren(falsch));
    // The message is a fixed line, a carriage return, and then the statement exactly as passed.
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Fehler beim Ausführen des folgenden SQL Befehls:\r") + falsch);
    // The counting variant signals failure as -1, which cannot be confused with a valid count of 0
    // changed rows.
    EXPECT_EQ(dm().fctSQLAusfuehrenAnzahl(falsch), -1);
    // A self-assignment touches every row, so the reported count must equal the row count; this
    // also shows the connection survived the failure above.
    EXPECT_EQ(dm().fctSQLAusfuehrenAnzahl(QStringLiteral("update land set land = land")),
              dm().fctSQLZahl(QStringLiteral("select count(*) from land")));
}

// Unlike fctSQLAusfuehren, the value helpers pass a failure on as DbFehler. The calls that follow
// succeed, so the failed query did not remain open.
TEST_F(DM1Test, ValueHelpersPassErrorsOnAndClearTheirQuery)
{
    EXPECT_THROW(dm().fctSQLWert(QStringLiteral("select x from gibtesnicht"), QStringLiteral("X")), DbFehler);
    EXPECT_EQ(dm().fctSQLZahl(QStringLiteral("select 7 from rdb$database")), 7);
    // An empty result gives a null QVariant, not an exception.
    EXPECT_TRUE(dm().fctSQLWert(QStringLiteral("select id from land where 1=0"), QStringLiteral("ID")).isNull());
    // fctSQLZeile returns each column as text, with dates as dd.MM.yyyy, so 1 February 2024 reads
    // 01.02.2024.
    const QStringList z = dm().fctSQLZeile(QStringLiteral("select 'a', 2, cast('01.02.2024' as date) from rdb$database"));
    EXPECT_EQ(z, (QStringList{"a", "2", "01.02.2024"}));
}

// Opening a second query without closing the first is silent by default. With
// Meldungen@Fehlersuche set to ON, a notice appears.
TEST_F(DM1Test, OpenQueryNoticeOnlyWithDebugFlag)
{
    dm().pcdSQLOeffnen(QStringLiteral("select id from land"));
    dm().pcdSQLOeffnen(QStringLiteral("select id from regionen"));
    EXPECT_TRUE(dialoge_->eintraege.isEmpty());
    wk::pcdOptionSetzen(QStringLiteral("Meldungen@Fehlersuche"), QStringLiteral("ON"));
    dm().pcdSQLOeffnen(QStringLiteral("select id from gebiete"));
    // The notice quotes the SQL that was still open, here the regionen query, not the one being
    // opened.
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Hinweis: Abfrage (QSQL) war noch geöffnet!.\rselect id from regionen"));
}

// fctNeueID answers 0 both for an unknown table and for a table name followed by extra SQL.
TEST_F(DM1Test, NewIdAndGuid)
{
    EXPECT_EQ(dm().fctNeueID(QStringLiteral("GIBTESNICHT")), 0);
    EXPECT_EQ(dm().fctNeueID(QStringLiteral("WEGE; drop table wege")), 0);
    const int a = dm().fctNeueID(QStringLiteral("WEGE"));
    EXPECT_GT(a, 0);
    // Consecutive calls for one table draw consecutive keys, a and then a + 1.
    EXPECT_EQ(dm().fctNeueID(QStringLiteral("WEGE")), a + 1);
    const QString g = TDM1::fctNeueGUID();
    // A GUID is exactly 32 upper-case hex digits, without braces or dashes.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(g).hasMatch()) << g.toStdString();
    EXPECT_NE(g, TDM1::fctNeueGUID());
}

// pcdPosNrNeuWege renumbers from 1 in the order of the old positions. 9, 5 and 12 sort to 5, 9 and
// 12, so Weg 2 gets 1, Weg 1 gets 2 and Weg 3 gets 3.
TEST_F(DM1Test, RenumberingKeepsOrder)
{
    const int gipfel = gipfelMitWegen({9, 5, 12});
    dm().pcdPosNrNeuWege(gipfel);
    QStringList folge;
    FbAbfrage& q = dm().pcdSQLOeffnen(QStringLiteral("select weg, posnr from wege where gipfel_id = :G order by posnr"), {{"G", gipfel}});
    for (; !q.eof(); q.weiter()) folge << q.text("WEG") + "=" + q.text("POSNR");
    // Closed explicitly so that a later pcdSQLOeffnen does not find this query still open.
    q.schliessen();
    EXPECT_EQ(folge, (QStringList{"Weg 2=1", "Weg 1=2", "Weg 3=3"}));
}

// An update stays invisible to a second connection until the idle check commits it, and after the
// commit the module still holds a running transaction.
TEST_F(DM1Test, IdleCommitMakesChangesVisibleToOthers)
{
    dm().fctSQLAusfuehren(QStringLiteral("update land set land = 'Testland' where id = (select min(id) from land)"));
    // A separate connection to the same database file sees only committed data.
    FbVerbindung andere;
    andere.oeffnen(ordner().datenbankPfad(), QStringLiteral("SYSDBA"), QStringLiteral("x"));
    auto sicht = [&] {
        FbAbfrage q(andere);
        q.setSql(QStringLiteral("select count(*) from land where land = 'Testland'"));
        q.oeffnen();
        return q.zahl(QStringLiteral("COUNT"));
    };
    EXPECT_EQ(sicht(), 0);
    // A limit of 0 lets the very next idle check commit.
    dm().setzeLeerlaufCommit(0);
    dm().leerlaufPruefen();
    // The commit is a retaining one, so the module keeps working in an active transaction without
    // opening a new one.
    EXPECT_TRUE(dm().verbindung().transaktionAktiv());
    EXPECT_EQ(sicht(), 1);
    EXPECT_EQ(dm().fctSQLZahl(QStringLiteral("select count(*) from land where land = 'Testland'")), 1);
}

// Runs one Datensatz cycle on routes. Post assigns the key, announces the change and re-reads the
// values the database filled in. A later update writes only the dataset's own columns, and delete
// removes the row.
TEST_F(DM1Test, DatasetWritesItsColumnsAndRereadsDerivedValues)
{
    const int gipfel = gipfelMitWegen({});
    Datensatz& ds = dm().SetWege();
    ds.oeffnen(-1);
    ds.einfuegen();
    ds.setzeWert("GIPFEL_ID", gipfel);
    ds.setzeWert("WEG", QStringLiteral("Südkante"));
    ds.setzeWert("GRDX", 7);
    ds.setzeWert("TYP", 0);
    int gespeichert = 0;
    // Listens to the global change notifier and keeps the key announced for a route.
    const auto v = QObject::connect(&wk::db::Aenderungen::instanz(), &wk::db::Aenderungen::geaendert, [&](const wk::db::Aenderung& a) {
        if (a.art == wk::db::Satzart::Weg) gespeichert = a.id;
    });
    ds.post();
    // Disconnected right after post because the lambda captures the local gespeichert by
    // reference.
    QObject::disconnect(v);
    const int id = int(ds.zahl("ID"));
    EXPECT_GT(id, 0);
    // The key announced during post must be the key the dataset holds afterwards.
    EXPECT_EQ(gespeichert, id);
    EXPECT_EQ(ds.text("WEG"), QStringLiteral("Südkante"));
    EXPECT_FALSE(ds.text("GRAD").isEmpty());       // filled by the database, re-read after post
    EXPECT_FALSE(ds.wert("INDATE").isNull());

    // Columns outside the dataset's list are never written through it.
    dm().fctSQLAusfuehren(QStringLiteral("update wege set key_tt = 4711 where id = :ID"), {{"ID", id}});
    ds.aktualisieren();
    ds.setzeWert("WEG", QStringLiteral("Südkante direkt"));
    ds.setzeWert("KEY_TT", 1);
    ds.post();
    // key_tt keeps 4711 from the plain SQL update even though KEY_TT was set on the dataset, while
    // the WEG change from the same post was stored.
    EXPECT_EQ(dm().fctSQLZahl(QStringLiteral("select key_tt from wege where id = :ID"), {{"ID", id}}), 4711);
    EXPECT_EQ(dm().fctSQLWert(QStringLiteral("select weg from wege where id = :ID"), "WEG", {{"ID", id}}).toString(),
              QStringLiteral("Südkante direkt"));

    ds.loeschen();
    EXPECT_EQ(dm().fctSQLZahl(QStringLiteral("select count(*) from wege where id = :ID"), {{"ID", id}}), 0);
}

// The caller sets no key for a person. After post the dataset holds the key the database assigned
// and still shows the values entered.
TEST_F(DM1Test, DatasetWithoutKeyGetsKeyFromDatabase)
{
    Datensatz& p = dm().SetPersonen();
    p.oeffnen(-1);
    p.einfuegen();
    p.setzeWert("NAME", QStringLiteral("Weiß"));
    p.setzeWert("VORNAME", QStringLiteral("Jörg"));
    p.setzeWert("X", QStringLiteral("F"));
    p.post();
    EXPECT_GT(p.zahl("ID"), 0);
    EXPECT_EQ(p.text("VORNAME"), QStringLiteral("Jörg"));
}

// abbrechen must restore the value as read, leave the edit state and call every hook in
// nachAbbruch with the dataset.
TEST_F(DM1Test, CancelRestoresRowAndRunsHook)
{
    Datensatz& r = dm().SetRegion();
    const int id = int(dm().fctSQLZahl(QStringLiteral("select first 1 id from regionen")));
    r.oeffnen(id);
    const QString alt = r.text("REGION");
    bool abgebrochen = false;
    r.nachAbbruch.push_back([&](Datensatz&) { abgebrochen = true; });
    r.setzeWert("REGION", QStringLiteral("anders"));
    // Setting a value on an opened row is enough to enter the Bearbeiten state.
    EXPECT_EQ(r.zustand(), Datensatz::Zustand::Bearbeiten);
    r.abbrechen();
    EXPECT_TRUE(abgebrochen);
    EXPECT_EQ(r.text("REGION"), alt);
}

// GPS text is accepted with a decimal comma or a point: 50,9123 and 14.2034 both come back as
// doubles within 1e-6.
TEST_F(DM1Test, GpsTextWithCommaOrPointIsStoredAsNumber)
{
    const int gipfel = gipfelMitWegen({});
    Datensatz& g = dm().SetGipfel();
    g.oeffnen(gipfel);
    g.setzeWert("GPS_B", QStringLiteral("50,9123"));
    g.setzeWert("GPS_L", QStringLiteral("14.2034"));
    g.post();
    EXPECT_NEAR(dm().fctSQLWert(QStringLiteral("select gps_b from gipfel where id=:ID"), "GPS_B", {{"ID", gipfel}}).toDouble(), 50.9123, 1e-6);
    EXPECT_NEAR(dm().fctSQLWert(QStringLiteral("select gps_l from gipfel where id=:ID"), "GPS_L", {{"ID", gipfel}}).toDouble(), 14.2034, 1e-6);
}

// Three identical comments form one group. The function reports 1 deletion and leaves 2 rows, so
// only one copy per group is removed per call.
TEST_F(DM1Test, DuplicateCommentsOneRemovedPerGroup)
{
    for (int i = 0; i < 3; ++i)
        dm().fctSQLAusfuehren(QStringLiteral("insert into kommentare (ziel_typ, ziel_id, quelle, autor, zeitstempel, kommentar) "
                                             "values (7, 1, 6, null, '01.01.2020 10:00:00', 'gleich')"));
    EXPECT_EQ(dm().fctDoppelteKommentareLoeschen(), 1);
    EXPECT_EQ(dm().fctSQLZahl(QStringLiteral("select count(*) from kommentare where kommentar = 'gleich'")), 2);
}

// sqlText doubles each apostrophe and wraps the text in quotes, so O'Brien becomes 'O''Brien'.
// sqlDatum writes a quoted dd.MM.yyyy, so 5 March 2024 becomes '05.03.2024'.
TEST(SqlText, QuotesApostrophes)
{
    EXPECT_EQ(sqlText(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
    EXPECT_EQ(sqlDatum(QDate(2024, 3, 5)), QStringLiteral("'05.03.2024'"));
}

} // namespace

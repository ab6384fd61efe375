// Database updates from the scripts file: in order, one transaction each,
// the version checked, a failure rolled back and reported.
#include "online_fixture.h"

#include "online/DbUpdates.h"

#include <QFile>
#include <QRegularExpression>

using namespace wk::online;

namespace {

// Uses the shared online fixture unchanged.
class DbUpdateTest : public wk::test::OnlineTest {};

// Builds the statement that sets the database version, which every script must end with for its
// own number; the cases "andere Version" and "ohne Version" fail without it.
QString v(int n) { return QStringLiteral("UPDATE DB_INTERNA SET DB_VERSION_COMP = %1;").arg(n); }

// Rebuilds the state of an older logbook, at version 444 with objects, rows and catalogue names
// removed, then runs the shipped scripts file. It checks that each removed part is back, that no
// dialog appeared, and that the log records success.
TEST_F(DbUpdateTest, LogbuchEinesFrueherenStandesWirdMitDerMitgeliefertenDateiAktuell)
{
    // A logbook as the build before this one made it: version 444, no summit names of the web site.
    const qint64 vorlage = zahl(QStringLiteral("select count(*) from ttkataloggipfel"));
    // The template must have catalogue rows, otherwise refilling them after the delete proves
    // nothing.
    ASSERT_GT(vorlage, 0);
    dm().fctSQLAusfuehren(QStringLiteral("delete from ttkataloggipfel"));
    {
        // Objects the connection has used cannot be dropped under it.
        const QString pfad = dm().verbindung().pfad();
        // The path is saved and the work committed before the program's connection is closed, so
        // the dropped objects are not in use.
        dm().commitRetaining();
        dm().pcdDBVerbindungAbbauen();
        // A connection of its own, as SYSDBA, makes the structure changes of the older state.
        wk::db::FbVerbindung db;
        db.oeffnen(pfad, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        db.ausfuehren(QStringLiteral("drop index ix_wege_typ"));
        db.ausfuehren(QStringLiteral("drop sequence gen_indexstatistik_stand"));
        db.ausfuehren(QStringLiteral("drop trigger gipfel_bi2"));
        db.ausfuehren(QStringLiteral("drop function neue_guid"));
        db.ausfuehren(QStringLiteral("create or alter procedure proc_report_statistik (pid integer, jahr integer) as begin end"));
        db.ausfuehren(QStringLiteral("alter table import_sonderformate drop quelle_id, drop fkey"));
        // These rows, and the scale row below, are removed so the checks after the update can show
        // that the scripts add them again.
        db.ausfuehren(QStringLiteral("delete from quellen where id between 21 and 24"));
        db.ausfuehren(QStringLiteral("delete from skalen where id=9"));
        // Before the journal of the units of work.
        db.ausfuehren(QStringLiteral("drop trigger wkj_vtag"));
        db.ausfuehren(QStringLiteral("create or alter trigger begehungen_bd1 for begehungen active before delete position 1 as begin end"));
        db.commit();
        db.schliessen();
        // Reconnecting is asserted, because the rest of the test runs every query through the
        // program's connection.
        ASSERT_TRUE(dm().fctDBVerbindungAufbauen(pfad));
    }
    // The version decides which scripts run, and the shipped file is copied to the place the
    // version check reads it from.
    versionSetzen(444);
    QFile::copy(QStringLiteral(WK_SOURCE_DIR "/resources/DBUpdates/SQLUpdates.xml"),
                ordner().datei(QStringLiteral("DBUpdates/SQLUpdates.xml")));

    // Passt means the scripts brought the database up to the required version without stopping.
    EXPECT_EQ(fctVersionPruefen(), VersionPruefung::Passt);
    EXPECT_EQ(fctDbVersion(), ErforderlicheDbVersion);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from ttkataloggipfel")), vorlage);
    EXPECT_EQ(dm().fctSQLWert(QStringLiteral("select wkgipfel from ttkataloggipfel where ttgipfel='Lokomotive - Dom'"),
                              QStringLiteral("WKGIPFEL")).toString(), QStringLiteral("Lokomotive-Dom"));
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from rdb$indices where trim(rdb$index_name)='IX_WEGE_TYP'")), 1);
    // Logbooks of other sites: the site's ascent key in the staging table, the sites, the V scale.
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from rdb$relation_fields where trim(rdb$relation_name)='IMPORT_SONDERFORMATE' "
                                  "and trim(rdb$field_name) in ('QUELLE_ID', 'FKEY')")), 2);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from quellen where id between 21 and 24")), 4);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from skalen where id=9")), 1);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from rdb$generators where trim(rdb$generator_name)='GEN_INDEXSTATISTIK_STAND'")), 1);
    // New summits get their GUID there too (routes keep the online service's); the
    // year report's grade table counts jump grades.
    dm().fctSQLAusfuehren(QStringLiteral("insert into gipfel (id, gebiet_id, gipfel, typ) values (990001, "
                                         "(select min(id) from gebiete), 'Neuer Turm', 0)"));
    dm().fctSQLAusfuehren(QStringLiteral("insert into wege (id, gipfel_id, weg, typ) values (990001, 990001, 'Neuer Weg', 0)"));
    // A new summit gets a 32-character upper-case hex GUID from the restored trigger, while a new
    // route keeps a null GUID.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$"))
                    .match(dm().fctSQLWert(QStringLiteral("select gip_guid as g from gipfel where id=990001"), QStringLiteral("G")).toString())
                    .hasMatch());
    EXPECT_TRUE(dm().fctSQLWert(QStringLiteral("select weg_guid as g from wege where id=990001"), QStringLiteral("G")).isNull());
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from rdb$procedures where trim(rdb$procedure_name)='PROC_REPORT_STATISTIK' "
                                  "and rdb$procedure_source containing 'ohne Grad'")),
              1);
    // It reads the year's dates only and counts the grades in one pass.
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from rdb$procedures where trim(rdb$procedure_name)='PROC_REPORT_STATISTIK' "
                                  "and rdb$procedure_source containing 'S.DATUM < :BIS' and rdb$procedure_source containing 'GROUP BY G.GRDX'")),
              1);
    // Every table keeps its journal, and the derived-value triggers keep still while a step is written back.
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from rdb$triggers where trim(rdb$trigger_name)='WKJ_VTAG'")), 1);
    // The restored delete trigger of begehungen must mention both WK_RUECKGAENGIG and SEILSCHAFT
    // in its source.
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from rdb$triggers where trim(rdb$trigger_name)='BEGEHUNGEN_BD1' "
                                  "and rdb$trigger_source containing 'WK_RUECKGAENGIG' and rdb$trigger_source containing 'SEILSCHAFT'")),
              1);
    // Any dialog texts, joined with '|', become the failure message, so an unexpected warning is
    // visible.
    EXPECT_TRUE(dialoge().eintraege.isEmpty()) << dialoge().texte().join(QLatin1Char('|')).toStdString();
    // Every step is in the update log.
    QFile log(ordner().datei(QStringLiteral("DBUpdates/SQLUpdates.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral(": OK (")));
}

// The last patch of the shipped file and the template database must both stand at the program's
// required version, or a fresh logbook would be updated or refused at start.
TEST_F(DbUpdateTest, MitgelieferteDateiEndetBeiDerVersionDesProgramms)
{
    QFile f(QStringLiteral(WK_SOURCE_DIR "/resources/DBUpdates/SQLUpdates.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    UpdateDatei d;
    ASSERT_TRUE(updateDateiLesen(f.readAll(), d));
    ASSERT_FALSE(d.patches.isEmpty());
    EXPECT_EQ(d.patches.last().versionC, ErforderlicheDbVersion);
    EXPECT_EQ(fctDbVersion(), ErforderlicheDbVersion) << "die Vorlage-Datenbank hat die Version des Programms";
}

TEST_F(DbUpdateTest, NurNeuereSkripteLaufenInDerReihenfolgeDerNummern)
{
    // At version 443, patches 442 and 443 are skipped, and 444 runs before 445 although it is
    // listed after it.
    versionSetzen(443);
    // Listed out of order on purpose; 442 and 443 are older than the database.
    updateDateiSchreiben(wk::test::updateXml({
        wk::test::patchXml(445, 4, QStringLiteral("Vier"), QStringLiteral("INSERT INTO T_DREI (X) VALUES (2);") + v(445)),
        wk::test::patchXml(442, 1, QStringLiteral("Eins"), QStringLiteral("CREATE TABLE T_EINS (X INTEGER);") + v(442)),
        wk::test::patchXml(443, 2, QStringLiteral("Zwei"), QStringLiteral("CREATE TABLE T_ZWEI (X INTEGER);") + v(443)),
        wk::test::patchXml(444, 3, QStringLiteral("Drei"), QStringLiteral("CREATE TABLE T_DREI (X INTEGER);\nCOMMIT;\n") + v(444)),
    }));
    const EinspielErgebnis e = pcdDatenbankUpdatesEinspielen(true);
    // Each executed script adds "<title> OK" to the list, in the order run.
    EXPECT_EQ(e.liste, (QStringList{QStringLiteral("Drei OK"), QStringLiteral("Vier OK")}));
    EXPECT_EQ(fctDbVersion(), 445);
    EXPECT_FALSE(tabelleDa(QStringLiteral("T_EINS")));
    EXPECT_FALSE(tabelleDa(QStringLiteral("T_ZWEI")));
    // The table of script 3 is usable by script 4: each script is committed.
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from t_drei")), 1);
    // The same lines are shown to the user, separated by '\r'.
    EXPECT_EQ(dialoge().letzterText(), QStringLiteral("Drei OK\rVier OK"));
    // A run also stores today's date, as dd.MM.yyyy, as the last update check.
    EXPECT_EQ(wk::einstellung::OnlineLetzteUpdatePruefung.lesen(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
}

TEST_F(DbUpdateTest, FehlschlagNimmtDasSkriptGanzZurueckUndHaeltDieFolgendenAn)
{
    // Three scripts: the first succeeds, the second fails on its third statement, and the third
    // must then not run at all.
    versionSetzen(443);
    updateDateiSchreiben(wk::test::updateXml({
        wk::test::patchXml(444, 1, QStringLiteral("Tabelle A"), QStringLiteral("CREATE TABLE T_A (X INTEGER);") + v(444)),
        wk::test::patchXml(445, 2, QStringLiteral("Tabelle B"),
                           QStringLiteral("CREATE TABLE T_B (X INTEGER);\nINSERT INTO T_A (X) VALUES (1);\n"
                                          "INSERT INTO GIBT_ES_NICHT (X) VALUES (1);\n") + v(445)),
        wk::test::patchXml(446, 3, QStringLiteral("Tabelle C"), QStringLiteral("CREATE TABLE T_C (X INTEGER);") + v(446)),
    }));
    // The single answer declines the question that follows the failure, which is why the check
    // ends with Beenden.
    dialoge().antworten = {false};   // do not go on with the start

    // 445 is passed as the required version, so after the failure the database stays at 444 and
    // does not match.
    EXPECT_EQ(fctVersionPruefen(445), VersionPruefung::Beenden);
    EXPECT_EQ(fctDbVersion(), 444);
    EXPECT_TRUE(tabelleDa(QStringLiteral("T_A")));
    // The rollback covers the insert into T_A made by the failed script, while T_A itself, created
    // by the committed first script, remains.
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from t_a")), 0) << "the failed script's rows are gone too";
    EXPECT_FALSE(tabelleDa(QStringLiteral("T_B")));
    EXPECT_FALSE(tabelleDa(QStringLiteral("T_C"))) << "a script after a failed one would skip its changes";
    // Two entries: the error naming the script title and the missing table, then the version
    // mismatch question.
    ASSERT_EQ(dialoge().eintraege.size(), 2);
    EXPECT_EQ(dialoge().eintraege[0].art, QStringLiteral("fehler"));
    EXPECT_TRUE(dialoge().eintraege[0].text.contains(QStringLiteral("Tabelle B: ")));
    EXPECT_TRUE(dialoge().eintraege[0].text.contains(QStringLiteral("GIBT_ES_NICHT")));
    EXPECT_TRUE(dialoge().eintraege[1].text.startsWith(
        QStringLiteral("Die Version der Datenbank (444) passt nicht zur Version des Programmes.\r")));
}

TEST_F(DbUpdateTest, SkriptMitFalscherVersionOderVerbotenerAnweisungScheitertOhneSpuren)
{
    // Each case targets version 447 and must fail with a reason, leaving no T_X and an unchanged
    // version. The cases are a wrong or missing version statement, a SHELL command, a CONNECT to
    // another database, and a ROLLBACK.
    struct Fall {
        const char* name;
        QString sql;
    };
    const Fall faelle[] = {
        {"andere Version", QStringLiteral("CREATE TABLE T_X (X INTEGER);") + v(500)},
        {"ohne Version", QStringLiteral("CREATE TABLE T_X (X INTEGER);")},
        {"Shell", QStringLiteral("CREATE TABLE T_X (X INTEGER);\nSHELL rm -rf /tmp/x;\n") + v(447)},
        {"andere Datenbank", QStringLiteral("CONNECT '/tmp/andere.fdb';\nCREATE TABLE T_X (X INTEGER);") + v(447)},
        {"Rücknahme", QStringLiteral("CREATE TABLE T_X (X INTEGER);\nROLLBACK;\n") + v(447)},
    };
    for (const Fall& f : faelle) {
        const SkriptErgebnis r = fctSkriptAusfuehren(f.sql, 447);
        EXPECT_FALSE(r.ok) << f.name;
        EXPECT_FALSE(r.fehler.isEmpty()) << f.name;
        EXPECT_FALSE(tabelleDa(QStringLiteral("T_X"))) << f.name;
        EXPECT_EQ(fctDbVersion(), ErforderlicheDbVersion) << f.name;
    }
    // isql's own settings and terminators are understood.
    const SkriptErgebnis gut = fctSkriptAusfuehren(
        QStringLiteral("SET SQL DIALECT 3;\nSET AUTODDL ON;\nSET TERM ^ ;\n"
                       "CREATE PROCEDURE P_X RETURNS (R INTEGER) AS BEGIN R = 1; SUSPEND; END^\nSET TERM ; ^\n")
            + v(447) + QStringLiteral("\nCOMMIT WORK;\nEXIT;\nDROP TABLE WEGE;"),
        447);
    // isql settings, a switch of terminator to '^' and back, COMMIT WORK and EXIT are accepted,
    // and the script reaches version 447.
    EXPECT_TRUE(gut.ok) << gut.fehler.toStdString();
    EXPECT_EQ(fctDbVersion(), 447);
}

TEST_F(DbUpdateTest, FehlendeOderKaputteDateiWarntUndDerStartFragt)
{
    // With no scripts file present, the user is warned and then asked whether to go on; the yes
    // answer gives Weiter.
    versionSetzen(440);
    dialoge().antworten = {true};
    EXPECT_EQ(fctVersionPruefen(), VersionPruefung::Weiter);
    EXPECT_EQ(dialoge().eintraege[0].text, QStringLiteral("Die Datei SQLUpdate.xml konnte nicht gefunden werden!"));

    dialoge().leeren();
    // A truncated file is reported as unreadable rather than missing, and the version stays at
    // 440.
    updateDateiSchreiben("<SQLUpdates><update><version_c>445</version_c>");   // cut off
    dialoge().antworten = {true};
    EXPECT_EQ(fctVersionPruefen(), VersionPruefung::Weiter);
    EXPECT_EQ(dialoge().eintraege[0].text, QStringLiteral("Die Datei SQLUpdate.xml konnte nicht gelesen werden!"));
    EXPECT_EQ(fctDbVersion(), 440);
}

} // namespace

// The Teufelsturm import over pages served by the test's own web server:
// routes linked and created, comments stored once, pages that cannot be read
// reported, pause and resume, and the network going away.
#include "tt_fixture.h"
#include "domain/grade/Grade.h"

#include <QUrlQuery>

using wk::import::tt::TTImport;
using wk::test::TTImportTest;
using wk::test::seite;

namespace {

// A full run over positions 1 to 8, then a second importer over the same pages to show that
// nothing is stored twice.
TEST_F(TTImportTest, VollstaendigerDownloadVerknuepftLegtAnUndSpeichertKommentare)
{
    TTImport tt;
    ASSERT_TRUE(tt.verbinden());
    // After connecting, the end is the site's route count plus 50: six routes give 56.
    EXPECT_EQ(tt.optionen().ende, 56) << "six routes on the site, and 50 more numbers";
    tt.optionen().ende = 8;
    const TTImport::Ergebnis e = tt.download();
    EXPECT_TRUE(e.gespeichert);
    EXPECT_FALSE(e.angehalten);
    // All eight positions count as pages, although the fixture serves route pages only for 1 to 6.
    EXPECT_EQ(e.seiten, 8);

    // Linked by name: the site's number on the existing route.
    const int moench = weg(QStringLiteral("Mönch"), QStringLiteral("Beispielweg 1"));
    EXPECT_EQ(zahl(QStringLiteral("select key_tt from wege where id=:I"), {{QStringLiteral("I"), moench}}), 1);
    EXPECT_EQ(zahl(QStringLiteral("select key_tt from wege where id=:I"),
                   {{QStringLiteral("I"), weg(QStringLiteral("Falkenstein"), QStringLiteral("Beispielweg 2"))}}), 6);
    // Created: through the site's summit name, with its grade, the site's number and the import's mark.
    const int riss = weg(QStringLiteral("Lokomotive-Dom"), QStringLiteral("Neuer Riss"));
    ASSERT_GT(riss, 0);
    const auto r = dm().fctSQLZeilen(QStringLiteral("select key_tt, grdx, weg_guid, b from wege where id=:I"), {{QStringLiteral("I"), riss}});
    EXPECT_EQ(r[0].value(QStringLiteral("KEY_TT")).toInt(), 2);
    EXPECT_EQ(r[0].value(QStringLiteral("GRDX")).toInt(), wk::GradAusRoemisch(QStringLiteral("VIIa")));
    EXPECT_EQ(r[0].value(QStringLiteral("WEG_GUID")).toString().size(), 32);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from vtag where ziel_typ=7 and ziel_id=:I and tag_id=48 and nutzer_id=:N"),
                   {{QStringLiteral("I"), riss}, {QStringLiteral("N"), ich_}}), 1);
    EXPECT_GT(weg(QStringLiteral("Talwächter"), QStringLiteral("Alter Weg")), 0) << "\"AW\" is stored as \"Alter Weg\"";
    // Two created (Neuer Riss, Alter Weg) and two linked (Mönch, Falkenstein).
    EXPECT_EQ(e.wegeAngelegt, 2);
    EXPECT_EQ(e.wegeVerknuepft, 2);

    // Comments with their ratings; the one with a character Latin-1 lacks is reported.
    EXPECT_EQ(kommentare(moench), 2);
    EXPECT_EQ(kommentare(riss), 2);
    EXPECT_EQ(dm().fctSQLWert(QStringLiteral("select kommentar from kommentare where ziel_id=:I and qk=1"), QStringLiteral("KOMMENTAR"),
                              {{QStringLiteral("I"), riss}}).toString(), QStringLiteral("\"Riss\" - gut zu sichern..."));
    EXPECT_EQ(zahl(QStringLiteral("select qk from kommentare where ziel_id=:I and kommentar starting with 'Br'"),
                   {{QStringLiteral("I"), riss}}), -2);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from autoren where quelle=6 and nic='Kletterfloh'")), 1);
    EXPECT_EQ(e.kommentareNeu, 6);
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Import abgeschlossen.\r6 Kommentare gelesen.\r6 neue Kommentare gespeichert."));

    // The protocol opens with the "Teufelsturm Import " heading and reports the unknown summit,
    // the unreadable page 5 and the comment holding a character Latin-1 lacks; the message area
    // shows the same lines.
    const QString p = tt.protokoll().join(QLatin1Char('\n'));
    EXPECT_TRUE(tt.protokoll().first().startsWith(QStringLiteral("Teufelsturm Import ")));
    EXPECT_TRUE(p.contains(QStringLiteral("Unbekannter Turm... Gipfel nicht gefunden."))) << p.toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("Weg 5: Seite nicht lesbar"))) << p.toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("kann: 😀"))) << p.toStdString();
    EXPECT_EQ(wk::meldungsbereich().zeilen(), tt.protokoll());
    // A stored run sends exactly one change notification, of kind Stapel.
    ASSERT_EQ(meldungen_.size(), 1);
    EXPECT_EQ(meldungen_.first().vorgang, wk::db::Vorgang::Stapel);

    // Ending empties the staging tables.
    tt.beenden();
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from import_tt_wege")) + zahl(QStringLiteral("select count(*) from import_tt_kommentare")), 0);

    // The same pages again: nothing is stored twice.
    TTImport nochmal;
    // Considering all comments again, not just newer ones, still stores none and creates no
    // routes.
    nochmal.optionen().nurNeueKommentare = false;
    const TTImport::Ergebnis z = lauf(nochmal);
    EXPECT_EQ(z.kommentareNeu, 0);
    EXPECT_EQ(z.wegeAngelegt, 0);
    EXPECT_EQ(kommentare(), 6);
    EXPECT_TRUE(dialoge_->letzterText().endsWith(QStringLiteral("Keine neuen Kommentare gespeichert.")));
}

// With only existing routes, two are linked and none created, so only their three comments count
// (two from Mönch, one from Falkenstein); the option is kept as a setting.
TEST_F(TTImportTest, NurVorhandeneWegeUndNurNeueKommentare)
{
    TTImport tt;
    tt.optionen().nurVorhandeneWege = true;
    const TTImport::Ergebnis e = lauf(tt);
    EXPECT_EQ(e.wegeAngelegt, 0);
    EXPECT_EQ(e.wegeVerknuepft, 2);
    EXPECT_EQ(weg(QStringLiteral("Lokomotive-Dom"), QStringLiteral("Neuer Riss")), 0);
    EXPECT_EQ(kommentare(), 3) << "only the comments of linked routes";
    tt.beenden();
    EXPECT_TRUE(wk::einstellung::TtNurVorhandeneWege.lesen());

    // With the option, only comments newer than the newest stored one.
    server_->setze(seitenPfad(1), seite(QStringLiteral("1.htm")).replace("03.07.2015 09:05", "03.07.2021 09:05")
                                      .replace("Nur f\xC3\xBCr", "Jetzt nur f\xC3\xBCr"), "text/html; charset=utf-8");
    TTImport neu;
    neu.optionen().nurVorhandeneWege = true;
    const TTImport::Ergebnis n = lauf(neu);
    EXPECT_EQ(n.kommentareNeu, 1);
    EXPECT_EQ(kommentare(), 4);
}

// Pausing at position 3 keeps what was read from pages 1 and 2 and stores 3 as the place to
// resume.
TEST_F(TTImportTest, AnhaltenSpeichertDasGeleseneUndDerNaechsteLaufSetztFort)
{
    TTImport tt;
    QObject::connect(&tt, &TTImport::positionGeaendert, &tt, [&tt](const QString&, int position, int, int) {
        if (position == 3) tt.anhalten();   // while page 3 is fetched: it is not kept
    });
    const TTImport::Ergebnis e = lauf(tt);
    EXPECT_TRUE(e.angehalten);
    EXPECT_TRUE(e.gespeichert);
    EXPECT_EQ(e.weiterAb, 3);
    EXPECT_EQ(wk::einstellung::TtFortsetzenAb.lesen(), 3);
    EXPECT_TRUE(dialoge_->letzterText().endsWith(QStringLiteral("Der Download wurde bei Position 3 angehalten und kann dort fortgesetzt werden.")));
    // The four comments from pages 1 and 2; Alter Weg, which a later page creates, does not exist
    // yet.
    EXPECT_EQ(kommentare(), 4);
    EXPECT_EQ(weg(QStringLiteral("Talwächter"), QStringLiteral("Alter Weg")), 0);
    tt.beenden();

    // Going on: pages 3 to 8 only, and their comments count although they are
    // older than the newest stored one.
    server_->anfragen.clear();
    dialoge_->antworten = {true};
    TTImport weiter;
    const TTImport::Ergebnis w = lauf(weiter);
    EXPECT_TRUE(dialoge_->enthaelt(QStringLiteral("Der letzte Download wurde bei Position 3 angehalten.\rSoll er dort fortgesetzt werden?")));
    EXPECT_FALSE(server_->anfragen.contains(seitenPfad(2)));
    EXPECT_TRUE(server_->anfragen.contains(seitenPfad(3)));
    EXPECT_FALSE(w.angehalten);
    EXPECT_GT(weg(QStringLiteral("Talwächter"), QStringLiteral("Alter Weg")), 0);
    EXPECT_EQ(kommentare(), 6);
    // Once a run reaches its end, the resume position is set back to 0.
    EXPECT_EQ(wk::einstellung::TtFortsetzenAb.lesen(), 0) << "a run to the end leaves nothing to go on with";
}

// Setting the abort flag when the status reports what is about to be imported cancels the save,
// and nothing from the run remains: no comments, no linked routes, no authors and no change
// notification.
TEST_F(TTImportTest, AbbruchBeimSpeichernUebernimmtNichts)
{
    TTImport tt;
    QObject::connect(&tt, &TTImport::statusGeaendert, &tt, [](const QString& t) {
        if (t.endsWith(QStringLiteral("zu importieren."))) wk::setzeAbbruch(true);
    });
    const TTImport::Ergebnis e = lauf(tt);
    EXPECT_FALSE(e.gespeichert);
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Die Speicherung wurde abgebrochen; nichts wurde übernommen."));
    EXPECT_EQ(kommentare(), 0);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from wege where key_tt is not null")), 0);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from autoren where quelle=6")), 0);
    EXPECT_TRUE(meldungen_.isEmpty());
}

// Page 2 gets no answer, page 3 breaks off halfway and page 4 returns error 500; three failures in
// a row pause the run at 2, and only page 1's two comments are stored.
TEST_F(TTImportTest, NetzfehlerWerdenGemeldetUndDerLaufIstFortsetzbar)
{
    using Art = wk::test::TestServer::Art;
    wk::test::TestServer::Antwort still, halb;
    still.art = Art::KeineAntwort;
    halb.art = Art::Abgerissen;
    halb.koerper = seite(QStringLiteral("6.htm"));
    // A 300 ms limit, shown in the protocol as "0,3 Sekunden".
    wk::online::setzeZeitlimitMs(300);
    server_->setze(seitenPfad(2), still);
    server_->setze(seitenPfad(3), halb);
    server_->setze(seitenPfad(4), "Fehler", "text/plain", 500);
    // 2, 3 and 4 fail in a row: the run stops at 2 and stores page 1.
    TTImport tt;
    const TTImport::Ergebnis e = lauf(tt);
    EXPECT_TRUE(e.angehalten);
    EXPECT_EQ(e.weiterAb, 2);
    EXPECT_EQ(kommentare(), 2);
    const QString p = tt.protokoll().join(QLatin1Char('\n'));
    EXPECT_TRUE(p.contains(QStringLiteral("Weg 2: Der Server 127.0.0.1 hat nicht innerhalb von 0,3 Sekunden geantwortet."))) << p.toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("Weg 3: Die Antwort von 127.0.0.1 ist unvollständig"))) << p.toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("Weg 4: Der Server 127.0.0.1 meldet den Fehler 500"))) << p.toStdString();
    EXPECT_TRUE(dialoge_->letzterText().contains(QStringLiteral("Die Verbindung zum Teufelsturm ist gestört:")));
    tt.beenden();

    // The site gone altogether: connecting says so, nothing changes.
    wk::einstellung::TtServer.setzen(wk::test::TestServer::ohneServer());
    TTImport weg;
    QString status;
    QObject::connect(&weg, &TTImport::statusGeaendert, &weg, [&status](const QString& t) { status = t; });
    EXPECT_FALSE(weg.verbinden());
    EXPECT_TRUE(status.startsWith(QStringLiteral("Keine Verbindung: Keine Verbindung zum Server 127.0.0.1"))) << status.toStdString();
    EXPECT_EQ(weg.zustand(), TTImport::Zustand::NichtVerbunden);
    EXPECT_EQ(kommentare(), 2);
}

// When the overview has no route count, connecting takes it from the search list: "Weg 1 bis 3 von
// 6" gives 6 plus 50, i.e. 56.
TEST_F(TTImportTest, OhneZahlAufDerUebersichtNenntDieWegelisteDasEnde)
{
    server_->setze(QStringLiteral("/wege/"), "<html><body><p>Willkommen</p></body></html>", "text/html");
    server_->setze(QStringLiteral("/wege/suche.php"), seite(QStringLiteral("suche.htm")), "text/html");
    TTImport tt;
    ASSERT_TRUE(tt.verbinden());
    EXPECT_EQ(tt.optionen().ende, 56) << "\"Weg 1 bis 3 von 6\", and 50 more numbers";
}

// Update mode fetches only the route numbers in the search list, 6 then 2: two pages, the route of
// page 2 created, and 1 + 2 = 3 comments.
TEST_F(TTImportTest, UpdateDerLetztenWege)
{
    TTImport tt;
    tt.optionen().modus = TTImport::Modus::Update;
    ASSERT_TRUE(tt.verbinden());
    EXPECT_EQ(tt.updateNummern(), (QList<int>{6, 2}));
    const TTImport::Ergebnis e = tt.download();
    EXPECT_EQ(e.seiten, 2);
    EXPECT_EQ(e.wegeAngelegt, 1);
    EXPECT_EQ(kommentare(), 3);

    // A search list without results leaves no numbers for the update, so connecting fails with
    // that status.
    server_->setze(QStringLiteral("/wege/suche.php?anzahl=50"), "<html><body>Keine Treffer</body></html>", "text/html");
    TTImport leer;
    leer.optionen().modus = TTImport::Modus::Update;
    QString status;
    QObject::connect(&leer, &TTImport::statusGeaendert, &leer, [&status](const QString& t) { status = t; });
    EXPECT_FALSE(leer.verbinden());
    EXPECT_EQ(status, QStringLiteral("Daten für das Update konnten nicht ermittelt werden."));
}

// With 6 and a summit id the address is the site's search with the summit name; with 7 and a route
// id it is that route's page, and it is invalid until the route has a key_tt.
TEST_F(TTImportTest, RechercheAufDerSeiteDesGipfelsOderWegs)
{
    const QString basis = server_->url(QString());
    const QUrl gipfel = wk::import::tt::rechercheAdresse(6, 5);
    EXPECT_EQ(gipfel.path(), QStringLiteral("/wege/suche.php"));
    EXPECT_EQ(QUrlQuery(gipfel).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), QStringLiteral("Lokomotive - Dom"));
    const int moench = weg(QStringLiteral("Mönch"), QStringLiteral("Beispielweg 1"));
    EXPECT_FALSE(wk::import::tt::rechercheAdresse(7, moench).isValid());
    dm().fctSQLAusfuehren(QStringLiteral("update wege set key_tt=17 where id=:I"), {{QStringLiteral("I"), moench}});
    EXPECT_EQ(wk::import::tt::rechercheAdresse(7, moench).toString(), basis + QStringLiteral("/wege/bewertungen/anzeige.php?wegnr=17"));
    // A summit the site does not know yields no address, and the user sees the message below.
    wk::import::tt::pcdRecherche(6, 3);   // a summit the site does not know
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Keine Recherche möglich!"));
}

} // namespace

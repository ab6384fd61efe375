// The quick search: search texts as users type them (case, umlauts, "ß",
// apostrophe for the catalogue's acute accent, wildcards, "G:", "W:",
// route@summit) as a table of cases, and stepping through the hits in the
// geographic and the calendar view.
#include "Katalog.h"
#include "TestDm.h"
#include "tree/Baum.h"
#include "tree/Filter.h"
#include "tree/Schnellsuche.h"

using namespace wk::tree;
using wk::test::Katalog;

namespace {

// Tests the quick search: how typed texts become search terms and which summits, routes or ascents
// match them, and how TSchnellsuche steps through the hits in a tree. SetUp builds one area with
// three summits, the same route name on two summits, and a route whose name holds "ß". Each test
// gets a fresh TBaum, which TearDown destroys before the base teardown. schnellsucheTreffer is
// called directly to check hit lists; TSchnellsuche is called repeatedly with the same text to
// check the "index/count" labels and the selected node.
class Schnellsuche : public wk::test::DmTest {
protected:
    void SetUp() override
    {
        DmTest::SetUp();
        // Stops when the base setup failed, so no catalogue is built.
        if (HasFatalFailure()) return;
        ich = k.ich();
        const int r = k.region(QStringLiteral("Suchregion"), QStringLiteral("SRG"), k.land(QStringLiteral("TL")));
        const int a = k.gebiet(r, QStringLiteral("Suchgebiet"));
        turm = k.gipfel(a, QStringLiteral("Zwölfertürmchen"), 1);
        wand = k.gipfel(a, QStringLiteral("Zwölferwand"), 2);
        // The name holds the acute accent the catalogue uses; typed searches may write an
        // apostrophe instead.
        lehnert = k.gipfel(a, QString::fromUtf8("Lehnert\u00B4s Turm"), 3);
        kanteTurm = k.weg(turm, QStringLiteral("Quirlige Kante"), 5, 1);
        kanteWand = k.weg(wand, QStringLiteral("Quirlige Kante"), 6, 1);
        riss = k.weg(wand, QStringLiteral("Weißer Quirlriss"), 7, 2);
        baum = std::make_unique<TBaum>();
    }
    void TearDown() override
    {
        // The tree goes before the base teardown runs.
        baum.reset();
        DmTest::TearDown();
    }

    Katalog k;
    int ich = 0, turm = 0, wand = 0, lehnert = 0, kanteTurm = 0, kanteWand = 0, riss = 0;
    std::unique_ptr<TBaum> baum;
};

TEST_F(Schnellsuche, SuchtexteWieSieGetipptWerden)
{
    struct Fall {
        QString eingabe;
        // The rows give 6 with summit hits, 7 with route hits and 0 with no hits.
        int art;
        QVector<int> treffer;
    };
    const QList<Fall> faelle = {
        {QStringLiteral("zwölfertürmchen"), 6, {turm}},                 // whole name, any case, umlauts
        {QStringLiteral("ZWÖLFER"), 6, {turm, wand}},                    // beginning of the name, by name
        {QStringLiteral("lehnert's turm"), 6, {lehnert}},                // apostrophe for the acute accent
        {QString::fromUtf8("LEHNERT\u00B4S"), 6, {lehnert}},
        {QStringLiteral("G:zw*wand"), 6, {wand}},                        // wildcard, summits only
        {QStringLiteral("zwölfer*"), 6, {turm, wand}},                   // wildcard at the end: the beginning
        {QStringLiteral("lehnert's*"), 6, {lehnert}},
        {QStringLiteral("quirlige kante"), 7, {kanteTurm, kanteWand}},   // no summit of that name: routes
        {QStringLiteral("W:Quirl"), 7, {kanteTurm, kanteWand}},          // routes only, beginning
        {QStringLiteral("weißer quirlriss"), 7, {riss}},                 // "ß" stays "ß"
        {QStringLiteral("*quirlriss"), 7, {riss}},
        {QStringLiteral("quirlige kante@zwölferwand"), 7, {kanteWand}},  // route on summit
        {QStringLiteral("W:quirl@zwölfert"), 7, {kanteTurm}},            // both as beginnings
        {QStringLiteral("G:quirlige kante"), 0, {}},
        {QStringLiteral("Gibt es nicht"), 0, {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.eingabe.toStdString());
        // Each text goes through suchbegriff first; the user's id is passed, though geographic
        // hits do not depend on ascents.
        const Suchergebnis e = schnellsucheTreffer(ansicht::Geografisch, suchbegriff(f.eingabe), ich);
        EXPECT_EQ(e.art, f.art);
        EXPECT_EQ(e.treffer, f.treffer);
    }
}

TEST_F(Schnellsuche, SchrittFuerSchrittDurchDieTrefferGeografisch)
{
    baum->pcdGeografischeWurzel();
    TSchnellsuche s;
    // Surrounding spaces are trimmed; the same text again steps to the next hit, and after 2/2 it
    // wraps to 1/2.
    EXPECT_EQ(s.suchen(*baum, QStringLiteral("  quirlige kante ")), QStringLiteral("1/2"));
    ASSERT_TRUE(baum->ausgewaehlt());
    EXPECT_EQ(baum->ausgewaehlt()->id(), kanteTurm);
    EXPECT_EQ(s.suchen(*baum, QStringLiteral("quirlige kante")), QStringLiteral("2/2"));
    EXPECT_EQ(baum->ausgewaehlt()->id(), kanteWand);
    EXPECT_EQ(s.suchen(*baum, QStringLiteral("quirlige kante")), QStringLiteral("1/2"));
    EXPECT_EQ(baum->ausgewaehlt()->id(), kanteTurm);

    // A changed text searches anew; nothing found is said.
    s.zuruecksetzen();
    dialoge_->leeren();
    EXPECT_TRUE(s.suchen(*baum, QStringLiteral("Gibt es nicht")).isEmpty());
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Es konnte kein Ergebnis gefunden werden."));

    // A hit the filter hides cannot be shown; the selection stays.
    pcdFilterSetzen(*baum, FilterArt::WegeStdF);
    s.zuruecksetzen();
    dialoge_->leeren();
    EXPECT_EQ(s.suchen(*baum, QStringLiteral("weißer quirlriss")), QStringLiteral("1/1"));
    EXPECT_EQ(dialoge_->letzterText(),
              QStringLiteral("Das Ergebnis konnte nicht angezeigt werden.\r(Möglicherweise verhindern gesetzte Filter die Anzeige.)"));

    // In the persons view, quick search is refused with a message and returns an empty label.
    baum->pcdAnsichtWechseln(ansicht::Personen);
    s.zuruecksetzen();
    EXPECT_TRUE(s.suchen(*baum, QStringLiteral("quirl")).isEmpty());
    EXPECT_TRUE(dialoge_->letzterText().startsWith(QStringLiteral("Die Schnellsuche ist nur in der geografischen")));
}

TEST_F(Schnellsuche, SchrittFuerSchrittDurchDieBegehungenImKalender)
{
    const int andere = k.person(QStringLiteral("Fremd"));
    const int b1 = k.begehung(kanteTurm, QDate(2022, 4, 3));
    // The user only seconded here; the ascent still counts as the user's.
    const int b2 = k.begehung(kanteWand, QDate(2023, 7, 9), {{andere, Katalog::Vorstieg}, {ich, Katalog::Nachstieg}});
    // An ascent dated only by year 2021; it sorts before the dated ones.
    const int b3 = k.begehungUnsicher(kanteWand, 2021, 0);
    k.begehung(kanteWand, QDate(2023, 8, 1), {{andere, Katalog::Vorstieg}});   // not mine
    baum->pcdAnsichtWechseln(ansicht::Kalendarisch);

    // Calendar hits are the user's ascents in date order: 2021, 2022, 2023.
    EXPECT_EQ(schnellsucheTreffer(ansicht::Kalendarisch, suchbegriff(QStringLiteral("quirlige kante")), ich).treffer,
              (QVector<int>{b3, b1, b2}));
    EXPECT_EQ(schnellsucheTreffer(ansicht::Kalendarisch, suchbegriff(QStringLiteral("quirlige kante@zwölferwand")), ich).treffer,
              (QVector<int>{b3, b2}));
    EXPECT_EQ(schnellsucheTreffer(ansicht::Kalendarisch, suchbegriff(QStringLiteral("zwölfertürmchen")), ich).treffer,
              (QVector<int>{b1}));

    TSchnellsuche s;
    // Repeating the same text steps through the ascent nodes of the calendar in that order.
    for (const auto& [label, id] : {std::pair{QStringLiteral("1/3"), b3}, {QStringLiteral("2/3"), b1}, {QStringLiteral("3/3"), b2}}) {
        SCOPED_TRACE(label.toStdString());
        EXPECT_EQ(s.suchen(*baum, QStringLiteral("Quirlige Kante")), label);
        ASSERT_TRUE(baum->ausgewaehlt());
        EXPECT_EQ(baum->ausgewaehlt()->typ(), typ::KalenderBegehung);
        EXPECT_EQ(baum->ausgewaehlt()->id(), id);
    }
}

} // namespace

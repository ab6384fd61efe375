// The name dictionary: entries saved only when the spellings differ; the run
// "Spelling" shows what it will rename, renames in one step with a line per
// route, leaves a route alone (and names it) when its summit already has or
// would get a route of the new name, and takes everything back on "No".
#include "Katalog.h"
#include "TestDm.h"
#include "config/Fortschritt.h"
#include "db/Aenderungen.h"
#include "domain/wege/Woerterbuch.h"

#include <QSignalSpy>

using namespace wk::woerterbuch;
using wk::test::Katalog;

namespace {

// SetUp installs the silent message pane and removes it in TearDown, so no later case writes into
// this destroyed pane. SetUp also builds one area with the summits Turm and Nadel.
class Woerterbuch : public wk::test::DmTest {
protected:
    void SetUp() override
    {
        DmTest::SetUp();
        // If the database setup failed fatally, no catalogue rows are built.
        if (HasFatalFailure()) return;
        wk::setzeMeldungsbereich(&pane);
        const int gebiet = k.gebiet(k.region(QStringLiteral("Spellregion"), QStringLiteral("SRG"), k.land(QStringLiteral("TL"))),
                                    QStringLiteral("Spellgebiet"));
        turm = k.gipfel(gebiet, QStringLiteral("Turm"));
        nadel = k.gipfel(gebiet, QStringLiteral("Nadel"));
    }
    void TearDown() override
    {
        wk::setzeMeldungsbereich(nullptr);
        DmTest::TearDown();
    }
    // Reads a route's current name straight from the table.
    QString name(int weg) { return dm().fctSQLErsterWert(QStringLiteral("select weg from wege where id=:ID"), {{"ID", weg}}).toString(); }

    Katalog k;
    wk::StillerMeldungsbereich pane;
    int turm = 0, nadel = 0;
};

TEST_F(Woerterbuch, EintragNurMitVerschiedenenSchreibweisen)
{
    // Spellings equal after trimming yield 0 and store nothing.
    EXPECT_EQ(eintragSpeichern(true, 0, QStringLiteral(" Alter Weg "), QStringLiteral("Alter Weg")), 0);
    // Different spellings store a new entry whose two texts come back trimmed.
    const int id = eintragSpeichern(true, 0, QStringLiteral(" AW "), QStringLiteral(" Alter Weg "));
    ASSERT_GT(id, 0);
    Eintrag e = eintragLesen(true, id);
    EXPECT_EQ(e.alt, QStringLiteral("AW"));
    EXPECT_EQ(e.neu, QStringLiteral("Alter Weg"));
    // Saving under an existing key updates that entry and returns its key.
    EXPECT_EQ(eintragSpeichern(true, id, QStringLiteral("A.W."), QStringLiteral("Alter Weg")), id);
    EXPECT_EQ(eintragLesen(true, id).alt, QStringLiteral("A.W."));
    // Reading the same key with false does not return this entry's updated spelling.
    EXPECT_FALSE(eintragLesen(false, id).gefunden && eintragLesen(false, id).alt == QStringLiteral("A.W."));
    // The first delete succeeds; the second finds nothing.
    EXPECT_TRUE(eintragLoeschen(true, id));
    EXPECT_FALSE(eintragLoeschen(true, id));
}

TEST_F(Woerterbuch, SpellingMitVorschauProtokollUndGleichnamigenWegen)
{
    // AW exists on both summits, but Nadel already has "Alter Weg". "kante" differs from the entry
    // only in case. Two Turm routes both map to "Nordweg".
    const int aw = k.weg(turm, QStringLiteral("AW"), 3);
    const int awNadel = k.weg(nadel, QStringLiteral("AW"), 3);
    k.weg(nadel, QStringLiteral("Alter Weg"), 4);   // the new name is taken on this summit
    const int kante = k.weg(turm, QStringLiteral("Kante"), 5);
    const int klein = k.weg(nadel, QStringLiteral("kante"), 5);   // differs in case only: the exact match misses it
    const int nw = k.weg(turm, QStringLiteral("Nordweg alt"), 2);
    const int nordweg = k.weg(turm, QStringLiteral("Nordwg"), 2);   // both would become "Nordweg"
    eintragSpeichern(true, 0, QStringLiteral("AW"), QStringLiteral("Alter Weg"));
    const int eintragKante = eintragSpeichern(true, 0, QStringLiteral("Kante"), QStringLiteral("Talkante"));
    eintragSpeichern(true, 0, QStringLiteral("Nordweg alt"), QStringLiteral("Nordweg"));
    eintragSpeichern(true, 0, QStringLiteral("Nordwg"), QStringLiteral("Nordweg"));

    // The preview has one item per matching route. A non-empty hindernis marks a route left alone.
    // "Nordwg" is left because "Nordweg alt" on the same summit would get "Nordweg" first.
    const QVector<Umbenennung> v = spellingVorschau();
    QStringList frei, gelassen;
    for (const Umbenennung& u : v) (u.hindernis.isEmpty() ? frei : gelassen) << u.info();
    EXPECT_EQ(frei, (QStringList{QStringLiteral("Turm, AW -> Alter Weg"), QStringLiteral("Turm, Kante -> Talkante"),
                                 QStringLiteral("Turm, Nordweg alt -> Nordweg")}));
    EXPECT_EQ(gelassen, (QStringList{QStringLiteral("Nadel, AW -> Alter Weg"), QStringLiteral("Turm, Nordwg -> Nordweg")}));
    // Limited to the Kante entry, only Turm's "Kante" matches.
    ASSERT_EQ(spellingVorschau(eintragKante).size(), 1);

    // "No" at the end: every name as it was.
    dialoge_->antworten = {false};
    // Answering no renames nothing. The question counts only the three unhindered routes.
    Ergebnis e = pcdSpelling(v);
    EXPECT_EQ(e.geaendert, 0);
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("3 Wege geändert\rJetzt speichern?"));
    EXPECT_EQ(name(aw), QStringLiteral("AW"));
    EXPECT_EQ(name(kante), QStringLiteral("Kante"));

    // "Yes": renamed in one notice, every route named in the protocol, none merged.
    QSignalSpy spy(&wk::db::Aenderungen::instanz(), &wk::db::Aenderungen::geaendert);
    // The route count taken here shows afterwards that no route was merged away.
    const qint64 wegeVorher = k.zahl(QStringLiteral("select count(*) from wege"));
    pane.leeren();
    dialoge_->antworten = {true};
    // Answering yes keeps the changes: three routes are renamed and two are left.
    e = pcdSpelling(v);
    EXPECT_TRUE(e.behalten);
    EXPECT_EQ(e.geaendert, 3);
    EXPECT_EQ(e.gelassen, 2);
    EXPECT_EQ(name(aw), QStringLiteral("Alter Weg"));
    EXPECT_EQ(name(kante), QStringLiteral("Talkante"));
    EXPECT_EQ(name(nw), QStringLiteral("Nordweg"));
    EXPECT_EQ(name(awNadel), QStringLiteral("AW"));
    EXPECT_EQ(name(nordweg), QStringLiteral("Nordwg"));
    EXPECT_EQ(name(klein), QStringLiteral("kante"));
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from wege")), wegeVorher);
    const QStringList zeilen = pane.zeilen();
    // The protocol opens with all five previewed items, then gives a line per route, stating the
    // reason for each one left.
    EXPECT_EQ(zeilen.value(0), QStringLiteral("5 Einträge zu bearbeiten"));
    EXPECT_TRUE(zeilen.contains(QStringLiteral("Turm, AW -> Alter Weg geändert.")));
    EXPECT_TRUE(zeilen.contains(QStringLiteral("Nadel, AW -> Alter Weg nicht geändert (am Gipfel gibt es schon einen Weg \"Alter Weg\").")));
    EXPECT_TRUE(zeilen.contains(QStringLiteral("Turm, Nordwg -> Nordweg nicht geändert (am Gipfel gibt es schon einen Weg \"Nordweg\").")));
    // The whole run raises one change notice, a batch covering routes.
    ASSERT_EQ(spy.size(), 1);
    const auto a = spy[0][0].value<wk::db::Aenderung>();
    EXPECT_EQ(a.vorgang, wk::db::Vorgang::Stapel);
    EXPECT_TRUE(a.arten.contains(wk::db::Satzart::Weg));

    // Nothing left to do.
    dialoge_->leeren();
    // Turm's Kante is already Talkante, so the entry finds nothing, and the run reports that no
    // route changed.
    EXPECT_EQ(pcdSpelling(spellingVorschau(eintragKante)).geaendert, 0);
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Es wurden keine Wege geändert."));
}

} // namespace

// The tree follows the change notices of services and datasets with no form
// open: new records appear under their open parents, changed ones are read
// again, deleted ones go with the selection moving to the parent, and a batch
// rebuilds the view.
#include "BaumTestKatalog.h"

#include "db/Aenderungen.h"
#include "domain/begehungen/Begehungen.h"
#include "domain/orte/Orte.h"

using namespace wk::tree;
using wk::db::Satzart;
using wk::db::Vorgang;

namespace {

class Nachfuehrung : public wk::test::BaumTest {
protected:
    // An open summit below land, region and area, and its node.
    TKnoten* offenerGipfel(int& gipfelId, int& gebietId)
    {
        const int tl = land(QStringLiteral("TL"));
        const int r = region(tl, QStringLiteral("Region"), QStringLiteral("TRG"));
        gebietId = gebiet(r, QStringLiteral("Gebiet"));
        gipfelId = gipfel(gebietId, QStringLiteral("Turm"), 1);
        weg(gipfelId, QStringLiteral("Alter Weg"), 1);
        baum_->pcdGeografischeWurzel();
        return baum_->fctZumDatensatz(typ::Gipfel, gipfelId);
    }
};

TEST_F(Nachfuehrung, NeuerWegOhneFormularErscheintUnterDemOffenenGipfel)
{
    int gipfelId = 0, gebietId = 0;
    TKnoten* g = offenerGipfel(gipfelId, gebietId);
    ASSERT_TRUE(g);
    baum_->expandieren(g);
    ASSERT_EQ(g->childCount(), 1);

    auto& ds = dm().SetWege();
    ds.oeffnen(-1);
    ds.einfuegen();
    ds.setzeWert(QStringLiteral("GIPFEL_ID"), gipfelId);
    ds.setzeWert(QStringLiteral("WEG"), QStringLiteral("Neuer Weg"));
    ds.setzeWert(QStringLiteral("TYP"), 0);
    ds.post();
    const int neu = int(ds.zahl(QStringLiteral("ID")));

    g = baum_->fctKnotenFinden(typ::Gipfel, gipfelId);
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->isExpanded());
    EXPECT_TRUE(kind(g, typ::Weg, neu)) << "der neue Weg fehlt im Baum";

    // Renamed elsewhere: the caption follows.
    dm().fctSQLAusfuehren(QStringLiteral("update wege set weg='Umbenannt' where id=:I"), {{"I", neu}});
    wk::db::melden(Satzart::Weg, neu, Vorgang::Geaendert, gipfelId);
    EXPECT_TRUE(kind(g, typ::Weg, neu)->text(0).contains(QStringLiteral("Umbenannt")));
}

TEST_F(Nachfuehrung, GeloeschterKnotenGehtUndDieAuswahlSpringtZumEltern)
{
    int gipfelId = 0, gebietId = 0;
    TKnoten* g = offenerGipfel(gipfelId, gebietId);
    ASSERT_TRUE(g);
    baum_->setCurrentItem(g);
    dialoge_->antworten.push_back(true);   // "Soll dieser Gipfel ... gelöscht werden?"
    ASSERT_TRUE(wk::orte::fctOrtLoeschen(wk::orte::art::Gipfel, gipfelId, QStringLiteral("Turm")));
    EXPECT_FALSE(baum_->fctKnotenFinden(typ::Gipfel, gipfelId));
    ASSERT_TRUE(baum_->ausgewaehlt());
    EXPECT_EQ(baum_->ausgewaehlt()->typ(), typ::Gebiet);
    EXPECT_EQ(baum_->ausgewaehlt()->id(), gebietId);
}

TEST_F(Nachfuehrung, StapelBautDieAnsichtNeuUndBehaeltDieAuswahl)
{
    int gipfelId = 0, gebietId = 0;
    TKnoten* g = offenerGipfel(gipfelId, gebietId);
    ASSERT_TRUE(g);
    baum_->setCurrentItem(g);
    const int zweiter = gipfel(gebietId, QStringLiteral("Zweiter Turm"), 2);
    {
        wk::db::Arbeitsschritt s(wk::db::Arbeitsschritt::Art::Stapel);
        wk::db::melden(Satzart::Gipfel, zweiter, Vorgang::Angelegt, gebietId);
        s.abschliessen();
    }
    ASSERT_TRUE(baum_->ausgewaehlt());
    EXPECT_EQ(baum_->ausgewaehlt()->id(), gipfelId);
    EXPECT_TRUE(baum_->fctKnotenFinden(typ::Gipfel, zweiter));
}

TEST_F(Nachfuehrung, NeueBegehungErscheintUnterDemOffenenWeg)
{
    int gipfelId = 0, gebietId = 0;
    TKnoten* g = offenerGipfel(gipfelId, gebietId);
    ASSERT_TRUE(g);
    const int wegId = int(zahl(QStringLiteral("select id from wege where gipfel_id=:G"), {{"G", gipfelId}}));
    begehung(wegId, QDate(2024, 5, 1), true);
    TKnoten* w = baum_->fctZumDatensatz(typ::Weg, wegId);
    ASSERT_TRUE(w);
    baum_->expandieren(w);
    ASSERT_EQ(w->childCount(), 1);

    // As the ascent form makes it: the ascent, then the user's rope-team row.
    const int neu = wk::begehungen::fctNeueBegehung(wegId);
    ASSERT_GT(neu, 0);
    ASSERT_GT(wk::begehungen::fctTeilnehmerZufuegen(neu, ich_, artId(true), QVariant()), 0);
    w = baum_->fctKnotenFinden(typ::Weg, wegId);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->childCount(), 2);
    EXPECT_TRUE(kind(w, typ::Begehung, neu)) << "die neue Begehung fehlt unter dem Weg";
}

} // namespace

// The geographic view: what each level shows, its expand buttons and climbed
// states, and that collapsing drops the children so the next expansion reads
// the database again.
#include "baum_fixture.h"

using namespace wk::tree;
using wk::test::Katalog;

namespace {

class Geografisch : public wk::test::BaumTest {};

TEST_F(Geografisch, RegionsWithoutCountryFollowTheCountries)
{
    const int tl = kat.land(QStringLiteral("TL"));
    const int mitLand = kat.region(QStringLiteral("Testregion"), QStringLiteral("TRG"), tl);
    const int ohne = kat.region(QStringLiteral("Niemandsland"), QStringLiteral("NML"));
    baum_->pcdGeografischeWurzel();

    TKnoten* land = kind(nullptr, typ::Land, tl);
    ASSERT_TRUE(land);
    EXPECT_EQ(land->text(0), QStringLiteral("TL"));
    EXPECT_TRUE(land->hatKinder());
    TKnoten* r = kind(nullptr, typ::Region, ohne);
    ASSERT_TRUE(r);
    // A region without country stands at the top level with BezugID 0 and keeps its short name.
    EXPECT_EQ(r->daten.BezugID, 0);
    EXPECT_EQ(r->daten.Kuerzel, QStringLiteral("NML"));
    // Every country comes before the first region.
    int ersteRegion = -1, letztesLand = -1;
    for (int i = 0; i < baum_->topLevelItemCount(); ++i) {
        const TKnoten* k = TBaum::knoten(baum_->topLevelItem(i));
        if (k->typ() == typ::Land) letztesLand = i;
        if (k->typ() == typ::Region && ersteRegion < 0) ersteRegion = i;
    }
    EXPECT_LT(letztesLand, ersteRegion);

    // The region with a country shows only once its country is opened, and its BezugID points to
    // that country.
    baum_->expandieren(land);
    TKnoten* rk = kind(land, typ::Region, mitLand);
    ASSERT_TRUE(rk);
    EXPECT_EQ(rk->daten.BezugID, tl);
    EXPECT_EQ(rk->daten.Kuerzel, QStringLiteral("TRG"));
}

TEST_F(Geografisch, EmptyPlacesHaveNoExpandButton)
{
    const int tl = kat.land(QStringLiteral("TL"));
    const int leer = kat.region(QStringLiteral("Leere Region"), QStringLiteral("LR"), tl);
    const int voll = kat.region(QStringLiteral("Volle Region"), QStringLiteral("VR"), tl);
    const int gebietLeer = kat.gebiet(voll, QStringLiteral("Leeres Gebiet"));
    const int gebietVoll = kat.gebiet(voll, QStringLiteral("Gebiet"));
    const int gipfelLeer = kat.gipfel(gebietVoll, QStringLiteral("Kahler Turm"), 1);
    const int mitKommentar = kat.gipfel(gebietVoll, QStringLiteral("Besprochener Turm"), 2);
    // Besprochener Turm has nothing below it but a comment and must still get an expand button.
    kat.kommentar(6, mitKommentar, 1);
    const int mitWeg = kat.gipfel(gebietVoll, QStringLiteral("Turm"), 3);
    kat.weg(mitWeg, QStringLiteral("Alter Weg"), 7);

    baum_->pcdGeografischeWurzel();
    TKnoten* l = kind(nullptr, typ::Land, tl);
    baum_->expandieren(l);
    EXPECT_FALSE(kind(l, typ::Region, leer)->hatKinder());
    TKnoten* r = kind(l, typ::Region, voll);
    ASSERT_TRUE(r->hatKinder());
    baum_->expandieren(r);
    EXPECT_FALSE(kind(r, typ::Gebiet, gebietLeer)->hatKinder());
    TKnoten* g = kind(r, typ::Gebiet, gebietVoll);
    ASSERT_TRUE(g->hatKinder());
    baum_->expandieren(g);
    EXPECT_FALSE(kind(g, typ::Gipfel, gipfelLeer)->hatKinder());
    EXPECT_TRUE(kind(g, typ::Gipfel, mitKommentar)->hatKinder());
    EXPECT_TRUE(kind(g, typ::Gipfel, mitWeg)->hatKinder());
    // The summits follow the number passed on creation, 1, 2, 3, not their names: sorted by name,
    // Besprochener Turm would come first.
    EXPECT_EQ(texte(g), (QStringList{"Kahler Turm", "Besprochener Turm", "Turm"}));
}

TEST_F(Geografisch, GroupStandsAtItsFirstSummit)
{
    const int r = kat.region(QStringLiteral("Region"), QStringLiteral("RG"), kat.land(QStringLiteral("TL")));
    const int a = kat.gebiet(r, QStringLiteral("Gebiet"));
    const int g = kat.gruppe(a, QStringLiteral("Gruppe G"));
    // Eins, Zwei and Fünf belong to group G with numbers 1, 2 and 5; Drei and Vier belong to none.
    const int s1 = kat.gipfel(a, QStringLiteral("Eins"), 1, g);
    const int s2 = kat.gipfel(a, QStringLiteral("Zwei"), 2, g);
    kat.gipfel(a, QStringLiteral("Drei"), 3);
    kat.gipfel(a, QStringLiteral("Vier"), 4);
    const int s5 = kat.gipfel(a, QStringLiteral("Fünf"), 5, g);

    baum_->pcdGeografischeWurzel();
    // fctKnotenFinden and fctKindFinden leave the area open, so its children can be listed without
    // calling expandieren.
    TKnoten* gebietKnoten = baum_->fctKnotenFinden(typ::Land, kat.land(QStringLiteral("TL")));
    gebietKnoten = baum_->fctKindFinden(gebietKnoten, typ::Region, r);
    gebietKnoten = baum_->fctKindFinden(gebietKnoten, typ::Gebiet, a);
    ASSERT_TRUE(gebietKnoten);
    // The group takes the place of its first member, number 1, before Drei and Vier; Fünf sits
    // inside it despite its number 5.
    EXPECT_EQ(texte(gebietKnoten), (QStringList{"Gruppe G", "Drei", "Vier"}));
    TKnoten* gk = kind(gebietKnoten, typ::Gruppe, g);
    ASSERT_TRUE(gk);
    EXPECT_EQ(gk->daten.BezugID, a);
    EXPECT_EQ(gk->daten.PosNr, 1);
    // Groups open with their area unless the setting says no.
    EXPECT_TRUE(gk->isExpanded());
    EXPECT_EQ(texte(gk), (QStringList{"Eins", "Zwei", "Fünf"}));
    // The members keep the area as BezugID, not the group.
    for (int id : {s1, s2, s5}) EXPECT_EQ(kind(gk, typ::Gipfel, id)->daten.BezugID, a);

    gebietKnoten->setExpanded(false);
    // The option is read when the area is expanded again: with NEIN the group stays closed.
    wk::pcdOptionSetzen(QStringLiteral("GruppenExpandieren@Ansicht"), QStringLiteral("NEIN"));
    baum_->expandieren(gebietKnoten);
    EXPECT_FALSE(kind(gebietKnoten, typ::Gruppe, g)->isExpanded());
}

TEST_F(Geografisch, ClimbedStatesOfSummitsAndRoutes)
{
    const int r = kat.region(QStringLiteral("Region"), QStringLiteral("RG"), kat.land(QStringLiteral("TL")));
    const int a = kat.gebiet(r, QStringLiteral("Gebiet"));
    const int s = kat.gipfel(a, QStringLiteral("Turm"));
    const int gefuehrt = kat.weg(s, QStringLiteral("Vorstiegsweg"), 7, 1);
    const int nachgestiegen = kat.weg(s, QStringLiteral("Nachstiegsweg"), 7, 2);
    const int versucht = kat.weg(s, QStringLiteral("Sack"), 7, 3);
    const int fremd = kat.weg(s, QStringLiteral("Fremder Weg"), 7, 4);
    // Vorstiegsweg is led once, Nachstiegsweg followed twice, Sack only attempted, Fremder Weg led
    // by another person only.
    kat.begehung(gefuehrt, QDate(2020, 5, 1), {{ich_, Katalog::Vorstieg}});
    kat.begehung(nachgestiegen, QDate(2020, 5, 2), {{ich_, Katalog::Nachstieg}});
    kat.begehung(nachgestiegen, QDate(2021, 6, 3), {{ich_, Katalog::Nachstieg}});
    kat.begehung(versucht, QDate(2021, 6, 4), {{ich_, Katalog::Versuch}});
    kat.begehung(fremd, QDate(2021, 6, 5), {{kat.person(QStringLiteral("Andere")), Katalog::Vorstieg}});
    // The summit counts come from the database procedure, so it runs after the ascents are in and
    // before the tree is built.
    gipfelZaehlen(s);

    baum_->pcdGeografischeWurzel();
    TKnoten* k = baum_->fctZumDatensatz(typ::Gipfel, s);
    ASSERT_TRUE(k);
    // The summit's Begangen equals the led route's 2, and AnzahlBeg 3 counts the one lead and two
    // seconds; the attempt and the other person's ascent add nothing.
    EXPECT_EQ(k->daten.Begangen, 2);
    EXPECT_EQ(k->daten.AnzahlBeg, 3);
    baum_->expandieren(k);
    EXPECT_EQ(kind(k, typ::Weg, gefuehrt)->daten.Begangen, 2);
    EXPECT_EQ(kind(k, typ::Weg, nachgestiegen)->daten.Begangen, 1);
    TKnoten* sack = kind(k, typ::Weg, versucht);
    EXPECT_EQ(sack->daten.Begangen, 0);
    // A route with only this user's attempt still has a child, the attempt; Fremder Weg has none.
    EXPECT_TRUE(sack->hatKinder());
    EXPECT_FALSE(kind(k, typ::Weg, fremd)->hatKinder());

    baum_->expandieren(sack);
    ASSERT_EQ(sack->childCount(), 1);
    EXPECT_EQ(sack->kind(0)->typ(), typ::Begehung);
    EXPECT_EQ(sack->kind(0)->bild(), 117);
    EXPECT_EQ(sack->kind(0)->daten.datum(), QDate(2021, 6, 4));
}

TEST_F(Geografisch, CollapseDropsChildrenAndReExpansionReadsAgain)
{
    const int r = kat.region(QStringLiteral("Region"), QStringLiteral("RG"), kat.land(QStringLiteral("TL")));
    const int s = kat.gipfel(kat.gebiet(r, QStringLiteral("Gebiet")), QStringLiteral("Turm"));
    const int w = kat.weg(s, QStringLiteral("Weg"), 7);
    kat.begehung(w, QDate(2022, 7, 1), {{ich_, Katalog::Vorstieg}});
    kat.kommentar(7, w, 2);
    kat.kommentar(7, w, 3);

    baum_->pcdGeografischeWurzel();
    TKnoten* wk_ = baum_->fctZumDatensatz(typ::Weg, w);
    ASSERT_TRUE(wk_);
    QList<TKnoten*> geloescht;
    QObject::connect(baum_.get(), &TBaum::knotenGeloescht, [&](TKnoten* k) { geloescht << k; });
    baum_->expandieren(wk_);
    ASSERT_EQ(wk_->childCount(), 2);
    EXPECT_EQ(wk_->kind(0)->typ(), typ::Begehung);
    TKnoten* gruppe = wk_->kind(1);
    EXPECT_EQ(gruppe->typ(), typ::KommentarGruppe);
    EXPECT_TRUE(gruppe->text(0).startsWith(QStringLiteral("2 Kommentare  ")));
    EXPECT_EQ(gruppe->childCount(), 2);

    // A comment group keeps what it was made with.
    kat.sql(QStringLiteral("delete from kommentare where ziel_typ=7 and ziel_id=:W"), {{"W", w}});
    baum_->expandieren(gruppe);
    gruppe->setExpanded(false);
    baum_->expandieren(gruppe);
    EXPECT_EQ(gruppe->childCount(), 2);

    kat.begehung(w, QDate(2023, 8, 2), {{ich_, Katalog::Nachstieg}});
    // Collapsing drops the children but keeps the expand button.
    wk_->setExpanded(false);
    EXPECT_EQ(wk_->childCount(), 0);
    EXPECT_TRUE(wk_->hatKinder());
    EXPECT_EQ(geloescht.size(), 4);   // ascent, group and its two comments
    // Re-expansion reads the database: two ascents, the 2022 one and then the new 2023 one, and no
    // comment group, since its comments were deleted.
    baum_->expandieren(wk_);
    ASSERT_EQ(wk_->childCount(), 2);
    EXPECT_EQ(wk_->kind(1)->daten.datum(), QDate(2023, 8, 2));
}

TEST_F(Geografisch, SingleCommentHangsDirectlyUnderTheRoute)
{
    const int r = kat.region(QStringLiteral("Region"), QStringLiteral("RG"), kat.land(QStringLiteral("TL")));
    const int w = kat.weg(kat.gipfel(kat.gebiet(r, QStringLiteral("Gebiet")), QStringLiteral("Turm")), QStringLiteral("Weg"), 7);
    const int k = kat.kommentar(7, w, 1);
    baum_->pcdGeografischeWurzel();
    TKnoten* wk_ = baum_->fctZumDatensatz(typ::Weg, w);
    ASSERT_TRUE(wk_);
    EXPECT_TRUE(wk_->hatKinder());
    baum_->expandieren(wk_);
    // A lone comment hangs directly under the route as a Kommentar node with the route as BezugID,
    // with no group around it.
    ASSERT_EQ(wk_->childCount(), 1);
    EXPECT_EQ(wk_->kind(0)->typ(), typ::Kommentar);
    EXPECT_EQ(wk_->kind(0)->id(), k);
    EXPECT_EQ(wk_->kind(0)->daten.BezugID, w);
}

} // namespace

namespace {

TEST_F(Geografisch, RefreshRebuildsARouteAndItsSummitInPlace)
{
    const int r = kat.region(QStringLiteral("Region"), QStringLiteral("RG"), kat.land(QStringLiteral("TL")));
    const int s = kat.gipfel(kat.gebiet(r, QStringLiteral("Gebiet")), QStringLiteral("Turm"));
    const int w = kat.weg(s, QStringLiteral("Alter Name"), 7);
    baum_->pcdGeografischeWurzel();
    TKnoten* wk_ = baum_->fctZumDatensatz(typ::Weg, w);
    ASSERT_TRUE(wk_);
    TKnoten* sk = wk_->eltern();
    // Before the change the route has no children and its summit has state 0.
    EXPECT_FALSE(wk_->hatKinder());
    EXPECT_EQ(sk->daten.Begangen, 0);

    kat.sql(QStringLiteral("update wege set weg='Neuer Name' where id=:W"), {{"W", w}});
    kat.begehung(w, QDate(2024, 4, 1), {{ich_, Katalog::Vorstieg}});
    gipfelZaehlen(s);
    QList<TKnoten*> geloescht;
    QObject::connect(baum_.get(), &TBaum::knotenGeloescht, [&](TKnoten* k) { geloescht << k; });
    // pcdKnotenAktualisieren rereads the route in place: new caption, Begangen 2, an expand button
    // for the ascent, and the summit's state and count, with no node deleted and the current item
    // unchanged.
    EXPECT_TRUE(baum_->pcdKnotenAktualisieren(wk_));
    EXPECT_TRUE(wk_->text(0).startsWith(QStringLiteral("Neuer Name")));
    EXPECT_EQ(wk_->daten.Begangen, 2);
    EXPECT_TRUE(wk_->hatKinder());
    EXPECT_EQ(sk->daten.Begangen, 2);
    EXPECT_EQ(sk->daten.AnzahlBeg, 1);
    EXPECT_TRUE(geloescht.isEmpty());
    EXPECT_EQ(baum_->currentItem(), wk_);

    kat.sql(QStringLiteral("delete from wege where id=:W"), {{"W", w}});
    // Once the row is gone the refresh reports false.
    EXPECT_FALSE(baum_->pcdKnotenAktualisieren(wk_));
}

} // namespace

// Locating records from a cold tree, the view switch, the start's standard
// places and what a click shows.
#include "baum_fixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace wk::tree;
using wk::test::Katalog;

namespace {

// Tests TBaum's navigation: finding nodes for catalogue records, switching views, the start's
// standard country and region, what a click or arrow key shows, expanding and reducing subtrees,
// temporary alphabetical order, the context menu and locating calendar dates. SetUp builds a small
// catalogue for every test: country TL with region Elbtal, area Schrammsteine holding a group with
// one summit and two loose summits, three routes, two ascents on Südriss (the user's and another
// person's), and a region without a country. It then builds only the top level of the geographic
// view. Deeper nodes appear only when their parent is expanded, either directly or through a
// locate call.
class Navigation : public wk::test::BaumTest {
protected:
    void SetUp() override
    {
        BaumTest::SetUp();
        // Stops here when the base setup has already failed, so no catalogue is built on top of a
        // broken setup.
        if (HasFatalFailure()) return;
        tl_ = kat.land(QStringLiteral("TL"));
        r_ = kat.region(QStringLiteral("Elbtal"), QStringLiteral("ELB"), tl_);
        a_ = kat.gebiet(r_, QStringLiteral("Schrammsteine"));
        g_ = kat.gruppe(a_, QStringLiteral("Falkensteingruppe"));
        kat.gipfel(a_, QStringLiteral("Vorgipfel"), 1);
        gs_ = kat.gipfel(a_, QStringLiteral("Falkenstein"), 2, g_);
        s_ = kat.gipfel(a_, QStringLiteral("Hoher Turm"), 3);
        kat.weg(s_, QStringLiteral("Nordweg"), 7, 1);
        w_ = kat.weg(s_, QStringLiteral("Südriss"), 7, 2);
        gw_ = kat.weg(gs_, QStringLiteral("Turnerweg"), 7, 1);
        // b_ is led by the user, whose id is ich_, so the tree can show it; fremd_ is led by
        // another person, and MissingRecordsGiveNone expects the tree never to contain it.
        b_ = kat.begehung(w_, QDate(2019, 9, 14), {{ich_, Katalog::Vorstieg}});
        fremd_ = kat.begehung(w_, QDate(2019, 9, 15), {{kat.person(QStringLiteral("Andere")), Katalog::Vorstieg}});
        // A region created without a country; the tree is expected to place it at the top level,
        // beside the countries.
        ohneLand_ = kat.region(QStringLiteral("Insel"), QStringLiteral("INS"));
        // Builds only the top level, so each test starts from a cold tree in which no area, summit
        // or route node exists yet.
        baum_->pcdGeografischeWurzel();
    }

    int tl_ = 0, r_ = 0, a_ = 0, g_ = 0, gs_ = 0, s_ = 0, w_ = 0, gw_ = 0, b_ = 0, fremd_ = 0, ohneLand_ = 0;
};

TEST_F(Navigation, LocatesEachKindOfRecordFromAColdTree)
{
    // One expected location: the record's type and id, and the captions of its ancestors down to
    // the node itself.
    struct Fall {
        int typ;
        int id;
        QStringList pfad;   // captions from the top down
    };
    const QList<Fall> faelle = {
        {typ::Region, ohneLand_, {"Insel"}},
        {typ::Region, r_, {"TL", "Elbtal"}},
        {typ::Gebiet, a_, {"TL", "Elbtal", "Schrammsteine"}},
        {typ::Gruppe, g_, {"TL", "Elbtal", "Schrammsteine", "Falkensteingruppe"}},
        {typ::Gipfel, s_, {"TL", "Elbtal", "Schrammsteine", "Hoher Turm"}},
        {typ::Gipfel, gs_, {"TL", "Elbtal", "Schrammsteine", "Falkensteingruppe", "Falkenstein"}},
        {typ::Weg, gw_, {"TL", "Elbtal", "Schrammsteine", "Falkensteingruppe", "Falkenstein", "Turnerweg"}},
        {typ::Weg, w_, {"TL", "Elbtal", "Schrammsteine", "Hoher Turm", "Südriss"}},
        {typ::Begehung, b_, {"TL", "Elbtal", "Schrammsteine", "Hoher Turm", "Südriss", "14.09.2019"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.pfad.join(QStringLiteral(" > ")).toStdString());
        // Rebuilding the root before each case makes every lookup start cold, without nodes opened
        // by the previous case.
        baum_->pcdGeografischeWurzel();
        TKnoten* k = baum_->fctZumDatensatz(f.typ, f.id);
        ASSERT_TRUE(k);
        EXPECT_EQ(k->typ(), f.typ);
        EXPECT_EQ(k->id(), f.id);
        EXPECT_EQ(baum_->currentItem(), k);
        QStringList pfad;
        // Walks from the found node up to the root, prepending each caption. Only the first word
        // is kept because captions may carry more text after a space.
        for (QTreeWidgetItem* i = k; i; i = i->parent()) pfad.prepend(i->text(0).section(QLatin1Char(' '), 0, 0));
        QStringList erwartet;
        // Applies the same cut to the expected names, so "Hoher Turm" compares as "Hoher" and
        // dates stay whole.
        for (const QString& p : f.pfad) erwartet << p.section(QLatin1Char(' '), 0, 0);
        EXPECT_EQ(pfad, erwartet);
        // Every ancestor must be open, so the located node is visible, not just present.
        for (QTreeWidgetItem* i = k->parent(); i; i = i->parent()) EXPECT_TRUE(i->isExpanded());
    }
}

TEST_F(Navigation, MissingRecordsGiveNone)
{
    // An id with no record behind it gives null and does not throw.
    EXPECT_EQ(baum_->fctZumDatensatz(typ::Weg, 999999), nullptr);
    // Another person's ascent is not in the user's tree.
    EXPECT_EQ(baum_->fctZumDatensatz(typ::Begehung, fremd_), nullptr);
    // Comments are not located at all; the result is null even for id 1.
    EXPECT_EQ(baum_->fctZumDatensatz(typ::Kommentar, 1), nullptr);
    baum_->pcdAnsichtWechseln(ansicht::Kalendarisch);
    // The calendar view does not locate routes, even when the route exists.
    EXPECT_EQ(baum_->fctZumDatensatz(typ::Weg, w_), nullptr);
}

TEST_F(Navigation, FindsTheFirstNodeDepthFirstAndOpensIt)
{
    // fctKnotenFinden searches only nodes already in the tree and expands the node it finds.
    TKnoten* l = baum_->fctKnotenFinden(typ::Land, tl_);
    ASSERT_TRUE(l);
    EXPECT_TRUE(l->isExpanded());
    EXPECT_EQ(baum_->fctKnotenFinden(typ::Gebiet, a_), nullptr);   // not read yet
    // Finding the region below the now open country makes the region's areas available, so the
    // same search that failed above now succeeds.
    TKnoten* r = baum_->fctKindFinden(l, typ::Region, r_);
    ASSERT_TRUE(r);
    EXPECT_EQ(baum_->fctKnotenFinden(typ::Gebiet, a_)->id(), a_);
    // The country-less region is a top-level node, so it is not a child of TL.
    EXPECT_EQ(baum_->fctKindFinden(l, typ::Region, ohneLand_), nullptr);
}

TEST_F(Navigation, ViewSwitchClearsTheFilterAndRebuildsTheCountries)
{
    // A test environment that records pane widths, action states, footer, display mode and status
    // texts for the asserts below.
    BaumUmgebung u;
    baum_->setzeUmgebung(&u);
    // This width is saved into the option when the view is left, as checked after the switch.
    u.setzeBreiteRechts(420);
    baum_->filter().aktiv = true;
    baum_->filter().wegBedingung = QStringLiteral(" wege.x='T' ");
    int kalender = 0;
    // The calendar builder only counts its calls and adds no nodes, which is why the tree is empty
    // after the switch.
    baum_->setzeAnsichtAufbau(ansicht::Kalendarisch, [&kalender](TBaum&) { ++kalender; });

    baum_->pcdAnsichtWechseln(ansicht::Kalendarisch);
    EXPECT_EQ(baum_->ansicht(), ansicht::Kalendarisch);
    EXPECT_EQ(kalender, 1);
    EXPECT_FALSE(baum_->filter().aktiv);
    EXPECT_TRUE(baum_->filter().wegBedingung.isEmpty());
    EXPECT_EQ(baum_->topLevelItemCount(), 0);
    EXPECT_EQ(wk::fctOption(QStringLiteral("A10@Splitter1@Ansicht")), QStringLiteral("420"));
    // The calendar view disables quick search and filter reset.
    EXPECT_FALSE(u.aktiv(QStringLiteral("Suchen")));
    EXPECT_FALSE(u.aktiv(QStringLiteral("FilterAufheben")));

    baum_->filter().aktiv = true;
    // The stored width, not the one saved before, is what the environment gets back on the return
    // to the geographic view.
    wk::pcdOptionSetzen(QStringLiteral("A10@Splitter1@Ansicht"), QStringLiteral("380"));
    // Switching again clears the filter once more and rebuilds the top level of the geographic
    // view.
    baum_->pcdAnsichtWechseln(ansicht::Geografisch);
    EXPECT_FALSE(baum_->filter().aktiv);
    EXPECT_TRUE(u.aktiv(QStringLiteral("Suchen")));
    EXPECT_TRUE(u.fusszeile());
    EXPECT_EQ(u.breiteRechts(), 380);
    // The rebuilt top level holds both the country and the region without a country.
    EXPECT_TRUE(kind(nullptr, typ::Land, tl_));
    EXPECT_TRUE(kind(nullptr, typ::Region, ohneLand_));
    EXPECT_EQ(u.angezeigteAnsicht(), ansicht::Geografisch);
    // Detaches the environment before u goes out of scope, so the tree keeps no pointer to it.
    baum_->setzeUmgebung(nullptr);
}

TEST_F(Navigation, StartOpensAndSelectsTheStandardRegion)
{
    // The sample catalogue may bring its own home region.
    int ssz = int(kat.zahl(QStringLiteral("select first 1 r.id from regionen r join land l on l.id=r.land_id "
                                      "where r.mid_r='SSZ' and l.nkz='D' order by r.posnr")));
    // Zero means the catalogue has no such region, so one is created with an area.
    if (ssz == 0) {
        ssz = kat.region(QStringLiteral("Sächsische Schweiz"), QStringLiteral("SSZ"), kat.land(QStringLiteral("D")));
        kat.gebiet(ssz, QStringLiteral("Bielatal"));
    }
    QSignalSpy formular(baum_.get(), &TBaum::formularAnzeigen);
    // Building the tree writes the default options checked next: standard region "SSZ" and display
    // mode "Formular".
    baum_->pcdBaumAufbauen();
    EXPECT_EQ(wk::fctOption(QStringLiteral("StandardRegion@Favoriten")), QStringLiteral("SSZ"));
    EXPECT_EQ(wk::fctOption(QStringLiteral("Anzeigemodus@Ansicht")), QStringLiteral("Formular"));
    ASSERT_TRUE(baum_->standardLand());
    ASSERT_TRUE(baum_->standardRegion());
    EXPECT_EQ(baum_->standardRegion()->id(), ssz);
    EXPECT_TRUE(baum_->standardLand()->isExpanded());
    EXPECT_TRUE(baum_->standardRegion()->isExpanded());
    // Restoring selects the standard region and emits exactly one form request with the Region
    // form and the region's id.
    baum_->pcdKnotenWiederherstellen();
    EXPECT_EQ(baum_->ausgewaehlt(), baum_->standardRegion());
    ASSERT_EQ(formular.size(), 1);
    EXPECT_EQ(formular[0][0].value<Formular>(), Formular::Region);
    EXPECT_EQ(formular[0][1].toInt(), ssz);
    // Collapsing the country forgets the remembered region with its node.
    baum_->standardLand()->setExpanded(false);
    EXPECT_EQ(baum_->standardRegion(), nullptr);
}

TEST_F(Navigation, ClickShowsFormOrPageByTheRememberedMode)
{
    BaumUmgebung u;
    baum_->setzeUmgebung(&u);
    QSignalSpy formular(baum_.get(), &TBaum::formularAnzeigen);
    QSignalSpy seite(baum_.get(), &TBaum::htmlAnzeigen);
    // An extra route on Hoher Turm, numbered after Nordweg and Südriss; a click on it must request
    // the Klettersteig form.
    const int steig = kat.weg(s_, QStringLiteral("Klettersteig"), 7, 3, 30);

    TKnoten* w = baum_->fctZumDatensatz(typ::Weg, steig);
    ASSERT_TRUE(w);
    // A click on the current node emits the form, puts the id in status field 0 and records the
    // title as parent caption, a comma and the node's caption.
    baum_->TreeMainClick();
    ASSERT_EQ(formular.size(), 1);
    EXPECT_EQ(formular[0][0].value<Formular>(), Formular::Klettersteig);
    EXPECT_EQ(u.statusText(0), QString::number(steig));
    EXPECT_EQ(baum_->letzteAuswahl().ZIEL_TYP, typ::Weg);
    EXPECT_EQ(baum_->letzteAuswahl().TITEL, w->parent()->text(0) + QStringLiteral(", ") + w->text(0));
    EXPECT_EQ(baum_->vorherAusgewaehlt(), w);

    // Switching to HTML stores the mode in the option for the route's type and emits one page
    // request with type and id.
    baum_->pcdAnzeigemodus(Anzeigemodus::HTML);
    EXPECT_EQ(wk::fctOption(QStringLiteral("T7@Typen@Ansicht")), QStringLiteral("HTML"));
    ASSERT_EQ(seite.size(), 1);
    EXPECT_EQ(seite[0][0].toInt(), typ::Weg);
    EXPECT_EQ(seite[0][1].toInt(), steig);

    // Moving to a summit takes its type's mode (none stored: unchanged), to
    // a route the stored HTML mode; the arrow keys act as a click.
    wk::pcdOptionSetzen(QStringLiteral("T6@Typen@Ansicht"), QStringLiteral("Formular"));
    // The widget must be shown and focused for the key event to reach it.
    baum_->show();
    baum_->setFocus();
    formular.clear();
    seite.clear();
    // The route above is again a route, so the stored HTML mode applies and one page is requested.
    QTest::keyClick(baum_.get(), Qt::Key_Up);   // the route above
    EXPECT_EQ(baum_->ausgewaehlt()->typ(), typ::Weg);
    EXPECT_EQ(u.anzeigemodus(), Anzeigemodus::HTML);
    ASSERT_EQ(seite.size(), 1);
    // Moving to the summit takes the Formular mode stored for summits just before this.
    baum_->setCurrentItem(w->parent());
    EXPECT_EQ(u.anzeigemodus(), Anzeigemodus::Formular);
    baum_->TreeMainClick();
    ASSERT_EQ(formular.size(), 1);
    EXPECT_EQ(formular[0][0].value<Formular>(), Formular::Gipfel);

    // A node without a form hides the forms.
    const int vorher = u.formulareVerborgen();
    // A country has no form, so a click hides the forms and the environment counts one more hide.
    baum_->setCurrentItem(kind(nullptr, typ::Land, tl_));
    baum_->TreeMainClick();
    EXPECT_EQ(u.formulareVerborgen(), vorher + 1);
    baum_->setzeUmgebung(nullptr);
}

TEST_F(Navigation, ExpandAllAndReduceDepth)
{
    TKnoten* a = baum_->fctZumDatensatz(typ::Gebiet, a_);
    ASSERT_TRUE(a);
    // Opens the whole subtree below the area: loose summits with their two routes, and the group
    // with its summit.
    baum_->pcdAllesExpandieren(a);
    TKnoten* s = kind(a, typ::Gipfel, s_);
    TKnoten* g = kind(a, typ::Gruppe, g_);
    ASSERT_TRUE(s && g);
    EXPECT_TRUE(s->isExpanded());
    EXPECT_EQ(s->childCount(), 2);
    TKnoten* gs = kind(g, typ::Gipfel, gs_);
    EXPECT_TRUE(gs->isExpanded());

    // Reducing closes summits and drops their children, but leaves groups open.
    baum_->pcdTiefeReduzieren(a);
    EXPECT_FALSE(s->isExpanded());
    EXPECT_EQ(s->childCount(), 0);
    EXPECT_TRUE(g->isExpanded());   // a group stays open, its summits close
    EXPECT_FALSE(gs->isExpanded());
}

TEST_F(Navigation, AlphabeticalOrderLastsUntilCollapse)
{
    // Numbered last, but first by name, so the order shows which sort is active.
    kat.weg(s_, QStringLiteral("Alte Kante"), 7, 3);
    TKnoten* s = baum_->fctZumDatensatz(typ::Gipfel, s_);
    ASSERT_TRUE(s);
    baum_->expandieren(s);
    // Without sorting, routes come by number, so Nordweg is first.
    EXPECT_EQ(texte(s).first().section(QLatin1Char(' '), 0, 0), QStringLiteral("Nordweg"));
    int tipp = 0;
    // Records which tip is shown; sorting is expected to show tip 1010.
    baum_->setzeTippAnzeige([&tipp](int n) { tipp = n; });
    baum_->pcdAlphabetischSortieren(s);
    EXPECT_TRUE(s->daten.AlphaSortiert);
    EXPECT_EQ(tipp, 1010);
    EXPECT_EQ(texte(s).first().section(QLatin1Char(' '), 0, 0), QStringLiteral("Alte"));
    // Collapsing forgets the alphabetical order; reopening reads the children again in number
    // order.
    s->setExpanded(false);
    baum_->expandieren(s);
    EXPECT_EQ(texte(s).first().section(QLatin1Char(' '), 0, 0), QStringLiteral("Nordweg"));
}

} // namespace

namespace {

TEST_F(Navigation, ContextMenuOfTheGeographicView)
{
    TKnoten* s = baum_->fctZumDatensatz(typ::Gipfel, s_);
    ASSERT_TRUE(s);
    QMenu menue;
    // Finds a menu action by its object name, or null when the menu lacks it.
    const auto eintrag = [&menue](const char* name) { return menue.findChild<QAction*>(QString::fromLatin1(name)); };
    baum_->kontextmenueFuellen(menue, s);
    ASSERT_TRUE(eintrag("NachOben"));
    EXPECT_EQ(eintrag("NachOben")->text(), QStringLiteral("Nach Oben zu: Schrammsteine"));
    EXPECT_TRUE(eintrag("Expandieren")->isEnabled());
    // The sort entry is offered only on an expanded summit.
    EXPECT_FALSE(eintrag("AlphabetischeSortierung"));   // only on an open summit
    baum_->expandieren(s);
    baum_->kontextmenueFuellen(menue, s);
    ASSERT_TRUE(eintrag("AlphabetischeSortierung"));

    // "Nach Oben" selects the parent and shows it.
    QSignalSpy formular(baum_.get(), &TBaum::formularAnzeigen);
    // Triggering selects the parent area and requests its form.
    eintrag("NachOben")->trigger();
    EXPECT_EQ(baum_->ausgewaehlt(), s->parent());
    ASSERT_EQ(formular.size(), 1);
    EXPECT_EQ(formular[0][0].value<Formular>(), Formular::Gebiet);

    TKnoten* land = kind(nullptr, typ::Land, tl_);
    baum_->kontextmenueFuellen(menue, land);
    // A country has no parent, so the entry is present but disabled.
    EXPECT_FALSE(eintrag("NachOben")->isEnabled());

    // Other modules add their entries; the edit lock hides everything.
    baum_->beimKontextmenue([](QMenu& m, TKnoten* k, int) {
        if (k && k->typ() == typ::Weg) m.addAction(QStringLiteral("Neue Begehung"));
    });
    TKnoten* w = baum_->fctZumDatensatz(typ::Weg, w_);
    baum_->kontextmenueFuellen(menue, w);
    EXPECT_EQ(menue.actions().last()->text(), QStringLiteral("Neue Begehung"));
    EXPECT_TRUE(eintrag("Expandieren")->isEnabled());   // the user's ascent lies below

    // An environment that reports an edit lock; with it, the menu stays empty.
    struct Gesperrt : BaumUmgebung {
        bool bearbeitungGesperrt() const override { return true; }
    } gesperrt;
    baum_->setzeUmgebung(&gesperrt);
    baum_->kontextmenueFuellen(menue, w);
    EXPECT_TRUE(menue.isEmpty());
    baum_->setzeUmgebung(nullptr);
}

} // namespace

namespace {

// A calendar of the user's ascent dates, as the calendar view registers one.
TEST_F(Navigation, DateLocateOpensYearMonthAndDay)
{
    // Adds one date node of type t with its id and parent reference; its caption is the id.
    const auto datumKnoten = [](TBaum& b, QTreeWidgetItem* eltern, quint16 t, int id, int bezug) {
        TKnotenDaten d;
        d.Knotentyp = t;
        d.ID = id;
        d.BezugID = bezug;
        b.knotenNeu(eltern, d, QString::number(id), 122, true);
    };
    // The calendar builder adds the years 2018 and 2019; the two expansions add months 5 and 9
    // under each year and days 3 and 14 under each month.
    baum_->setzeAnsichtAufbau(ansicht::Kalendarisch, [&](TBaum& b) {
        for (int jahr : {2018, 2019}) datumKnoten(b, nullptr, typ::Jahr, jahr, 0);
    });
    baum_->setzeErweiterung(typ::Jahr, [&](TBaum& b, TKnoten* k) {
        for (int m : {5, 9}) datumKnoten(b, k, typ::Monat, m, k->id());
    });
    baum_->setzeErweiterung(typ::Monat, [&](TBaum& b, TKnoten* k) {
        for (int t : {3, 14}) datumKnoten(b, k, typ::Tag, t, k->id());
    });
    EXPECT_EQ(baum_->fctZumDatum(QDate(2019, 9, 14)), nullptr);   // not in the calendar view
    baum_->pcdAnsichtWechseln(ansicht::Kalendarisch);
    // Locating opens year 2019, then month 9, selects day 14 and makes it current.
    TKnoten* tag = baum_->fctZumDatum(QDate(2019, 9, 14));
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->typ(), typ::Tag);
    EXPECT_EQ(tag->eltern()->id(), 9);
    EXPECT_EQ(tag->eltern()->eltern()->id(), 2019);
    EXPECT_EQ(baum_->currentItem(), tag);
    // Day 15 and year 2020 have no node, so both give null.
    EXPECT_EQ(baum_->fctZumDatum(QDate(2019, 9, 15)), nullptr);
    EXPECT_EQ(baum_->fctZumDatum(QDate(2020, 9, 14)), nullptr);
}

} // namespace

// A person's ascents read in pages: the first rows at once, the rest as the
// list's end comes into sight, when a child is sought or on End; notices on
// a list read in part leave every row once and nothing that has gone.
#include "baum_fixture.h"

#include "db/Aenderungen.h"
#include "domain/begehungen/Begehungen.h"
#include "domain/wege/Wege.h"
#include "tree/Personen.h"

#include <QScrollBar>
#include <QTest>

using namespace wk::tree;
using wk::test::Katalog;

namespace {

class PersonenSeiten : public wk::test::BaumTest {
protected:
    void SetUp() override
    {
        BaumTest::SetUp();
        if (HasFatalFailure()) return;
        setzePersonenSeite(2);
        const int l = kat.land(QStringLiteral("TL"));
        const int r = kat.region(QStringLiteral("Elbtal"), QStringLiteral("ELB"), l);
        const int a = kat.gebiet(r, QStringLiteral("Schrammsteine"));
        const int g = kat.gipfel(a, QStringLiteral("Falkenstein"));
        w_ = kat.weg(g, QStringLiteral("Turnerweg"), 7);
        w2_ = kat.weg(g, QStringLiteral("Südriss"), 7);
        zahn_ = kat.person(QStringLiteral("Zahn"));

        // In the order the list shows them: first ascents by date, then the
        // others by date (none first) and position of the day.
        for (int jahr : {1925, 1920}) erst_.prepend(zahns(w2_, QDate(jahr, 5, 1), true));
        const int ohne = zahns(w_, QDate(2000, 1, 1));
        kat.sql(QStringLiteral("update begehungen set datum=null where id=:ID"), {{"ID", ohne}});
        andere_ << ohne;
        for (int tag = 1; tag <= 6; ++tag) andere_ << zahns(tag % 2 ? w_ : w2_, QDate(2010, 3, tag));
        // Two on one day, the later entry placed first.
        const int frueh = zahns(w_, QDate(2011, 7, 9)), spaet = zahns(w2_, QDate(2011, 7, 9));
        kat.sql(QStringLiteral("update begehungen set posnr=0 where id=:ID"), {{"ID", spaet}});
        andere_ << spaet << frueh;
        for (int tag = 1; tag <= 4; ++tag) andere_ << zahns(w_, QDate(2015, 8, tag));
        dm().commitRetaining();

        baum_->resize(300, 110);   // a few rows in sight
        baum_->show();
        baum_->pcdAnsichtWechseln(ansicht::Personen);
    }
    void TearDown() override
    {
        setzePersonenSeite(200);
        BaumTest::TearDown();
    }
    // An ascent of Zahn with the user seconding.
    int zahns(int weg, const QDate& d, bool erst = false)
    {
        const int id = kat.begehung(weg, d, {{zahn_, Katalog::Vorstieg}, {ich_, Katalog::Nachstieg}});
        if (erst) kat.sql(QStringLiteral("update begehungen set gez=1 where id=:ID"), {{"ID", id}});
        return id;
    }
    TKnoten* zahn() { return kind(nullptr, typ::Person, zahn_); }
    QList<int> ids(QTreeWidgetItem* k)
    {
        QList<int> l;
        for (int i = 0; i < k->childCount(); ++i) l << baum_->knoten(k->child(i))->id();
        return l;
    }
    // Scrolls to the end until the list is read whole.
    void bisZumEndeRollen(TKnoten* k)
    {
        while (k->fortsetzung()) {
            const int vorher = k->childCount();
            baum_->verticalScrollBar()->setValue(baum_->verticalScrollBar()->maximum());
            ASSERT_TRUE(QTest::qWaitFor([&] { return k->childCount() > vorher || !k->fortsetzung(); }));
        }
    }
    QList<int> alle() const { return erst_ + andere_; }

    int w_ = 0, w2_ = 0, zahn_ = 0;
    QList<int> erst_, andere_;
};

TEST_F(PersonenSeiten, ScrollingShowsEveryRowOnceInOrder)
{
    TKnoten* z = zahn();
    ASSERT_TRUE(z);
    z->setExpanded(true);
    // The first page at once, the rest not read.
    EXPECT_EQ(ids(z), erst_);
    EXPECT_EQ(z->kind(0)->typ(), typ::Erstbegehung);
    EXPECT_TRUE(z->fortsetzung());
    // Only what comes into sight follows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return z->childCount() > 2; }));
    QCoreApplication::processEvents();
    EXPECT_LT(z->childCount(), alle().size());

    bisZumEndeRollen(z);
    EXPECT_EQ(ids(z), alle());
    EXPECT_EQ(z->kind(2)->typ(), typ::GemeinsameBegehung);
    EXPECT_TRUE(z->kind(2)->text(0).startsWith(QStringLiteral(" Falkenstein, Turnerweg")));

    // "Nur gemeinsame Begehungen" pages the same way.
    setzeNurGemeinsameBegehungen(true);
    z->setExpanded(false);
    z->setExpanded(true);
    bisZumEndeRollen(z);
    EXPECT_EQ(ids(z), alle());
    setzeNurGemeinsameBegehungen(false);
}

// Jumping past a list read in part (End, the scroll bar's bottom) leaves the
// rows in sight where they are: the list reads on only when its end comes back.
TEST_F(PersonenSeiten, JumpPastTheEndKeepsTheViewStill)
{
    for (const char* name : {"Zeh", "Zink", "Zorn", "Zuse", "Zwick", "Zyste"}) {
        const int p = kat.person(QString::fromUtf8(name));
        kat.begehung(w_, QDate(2020, 1, 1), {{p, Katalog::Vorstieg}, {ich_, Katalog::Nachstieg}});
    }
    dm().commitRetaining();
    baum_->pcdAnsichtWechseln(ansicht::Personen);
    TKnoten* z = zahn();
    ASSERT_TRUE(z);
    z->setExpanded(true);
    QCoreApplication::processEvents();
    ASSERT_TRUE(z->fortsetzung());
    const int gelesen = z->childCount();
    QTreeWidgetItem* letzte = baum_->topLevelItem(baum_->topLevelItemCount() - 1);
    const auto imBlick = [&](QTreeWidgetItem* i) { return baum_->viewport()->rect().intersects(baum_->visualItemRect(i)); };

    baum_->verticalScrollBar()->setValue(baum_->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    EXPECT_TRUE(imBlick(letzte));
    EXPECT_EQ(z->childCount(), gelesen);

    baum_->setFocus();
    QTest::keyClick(baum_.get(), Qt::Key_End);
    QCoreApplication::processEvents();
    EXPECT_EQ(baum_->currentItem(), letzte);
    EXPECT_TRUE(imBlick(letzte));
    EXPECT_EQ(z->childCount(), gelesen);

    baum_->scrollToItem(z->child(gelesen - 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return z->childCount() > gelesen; }));
}

// Whoever looks for a child not read yet reads up to it: the way back into
// the view finds the ascent selected there, End goes to the real last row.
TEST_F(PersonenSeiten, ChildrenSoughtAreReadUpTo)
{
    TKnoten* z = zahn();
    ASSERT_TRUE(z);
    z->setExpanded(true);
    TKnoten* tief = baum_->fctKindFindenOhneOeffnen(z, typ::GemeinsameBegehung, andere_[10]);
    ASSERT_TRUE(tief);
    EXPECT_EQ(ids(z).mid(0, 13), alle().mid(0, 13));
    baum_->setCurrentItem(tief);

    baum_->pcdAnsichtWechseln(ansicht::Kalendarisch);
    baum_->pcdAnsichtWechseln(ansicht::Personen);
    z = zahn();
    ASSERT_TRUE(z && baum_->ausgewaehlt());
    EXPECT_EQ(baum_->ausgewaehlt()->id(), andere_[10]);
    EXPECT_EQ(ids(z).mid(0, 13), alle().mid(0, 13));

    baum_->setFocus();
    QTest::keyClick(baum_.get(), Qt::Key_End);
    EXPECT_FALSE(z->fortsetzung());
    EXPECT_EQ(ids(z), alle());
    ASSERT_TRUE(baum_->ausgewaehlt());
    EXPECT_EQ(baum_->ausgewaehlt()->id(), andere_.last());
}

// Ascents created, deleted and moved while the list is read in part shift
// the ascent numbers the pages go by: each row stays once, a deleted one goes,
// and so do the ascents of a deleted route.
TEST_F(PersonenSeiten, NoticesOnAListReadInPart)
{
    TKnoten* z = zahn();
    ASSERT_TRUE(z);
    z->setExpanded(true);
    ASSERT_TRUE(baum_->fctKindFindenOhneOeffnen(z, typ::GemeinsameBegehung, andere_[3]));
    const int gelesen = z->childCount();
    ASSERT_LT(gelesen, alle().size());
    QList<int> erwartet = alle();

    // Deleted before the end read, and not read yet.
    for (int id : {andere_[1], andere_[9]}) {
        dialoge_->antworten.push_back(true);
        ASSERT_TRUE(wk::begehungen::fctBegehungLoeschen(id));
        erwartet.removeOne(id);
    }
    EXPECT_FALSE(ids(z).contains(andere_[1]));
    // A new ascent before the part read (not shown, as in a list read whole)
    // and one after it (shown in its place).
    zahns(w_, QDate(2005, 1, 1));
    const int neu = zahns(w_, QDate(2015, 8, 2));
    erwartet.insert(erwartet.indexOf(andere_[andere_.size() - 2]), neu);
    // The last row read moves to the end of the list: it stays where it is,
    // the rows between are not skipped.
    const int letzte = ids(z).last();
    kat.sql(QStringLiteral("update begehungen set datum='2020-01-01' where id=:ID"), {{"ID", letzte}});
    wk::db::melden(wk::db::Satzart::Begehung, letzte, wk::db::Vorgang::Geaendert, 0);
    dm().commitRetaining();

    bisZumEndeRollen(z);
    EXPECT_EQ(ids(z), erwartet);
    EXPECT_TRUE(z->kind(gelesen - 2)->text(0).startsWith(QStringLiteral("01.01.2020 ")));

    // The route Südriss goes with its ascents.
    dialoge_->antworten.push_back(true);
    ASSERT_TRUE(wk::wege::wegLoeschen(w2_, false));
    EXPECT_TRUE(baum_->knotenMit([this](const TKnoten* k) { return k->daten.BezugID == w2_; }).isEmpty());
    EXPECT_FALSE(ids(z).isEmpty());
}

} // namespace

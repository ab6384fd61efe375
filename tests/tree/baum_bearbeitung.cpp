// Editing from the tree on a real database and a real tree widget: each new
// record makes exactly its row and ends selected, the edit lock, the context
// menu of every node kind, drops that reorder (and stay after a restart),
// drops that are refused or fail, and merging by two clicks.
#include "baum_fixture.h"

#include "db/Aenderungen.h"
#include "tree/Bearbeitung.h"
#include "tree/Kontextmenue.h"
#include "tree/Verschieben.h"

#include <QAction>
#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace wk::tree;
using wk::test::Katalog;

namespace {

// Fixture with a country, two regions each with an area, a group, three summits (the third one in
// the group) and routes W1 to W5 on the first summit, shown in a real window with the geographic
// root loaded.
class Bearbeitung : public wk::test::BaumTest {
protected:
    int tl_ = 0, r_ = 0, g_ = 0, andereRegion_ = 0, fremdesGebiet_ = 0, gruppe_ = 0, s1_ = 0, s2_ = 0, sg_ = 0;
    // Indexed 1 to 5 like the route names; element 0 stays 0.
    int w_[6] = {};
    void SetUp() override
    {
        BaumTest::SetUp();
        tl_ = kat.land(QStringLiteral("TL"));
        r_ = kat.region(QStringLiteral("Testregion"), QStringLiteral("TRG"), tl_);
        andereRegion_ = kat.region(QStringLiteral("Andere Region"), QStringLiteral("ARG"), tl_);
        g_ = kat.gebiet(r_, QStringLiteral("Testgebiet"), 0, 1);
        fremdesGebiet_ = kat.gebiet(andereRegion_, QStringLiteral("Fremdes Gebiet"), 0, 1);
        gruppe_ = kat.gruppe(g_, QStringLiteral("Gruppe"));
        s1_ = kat.gipfel(g_, QStringLiteral("Turm"), 1);
        s2_ = kat.gipfel(g_, QStringLiteral("Nadel"), 2);
        sg_ = kat.gipfel(g_, QStringLiteral("Gruppengipfel"), 3, gruppe_);
        // Created in the order W1 to W5, which wegReihe reads back by posnr as "W1 W2 W3 W4 W5".
        for (int i = 1; i <= 5; ++i) w_[i] = kat.weg(s1_, QStringLiteral("W%1").arg(i), 7, i);
        baum_->show();
        // The window must be exposed, or the item rectangles and the drag events below have no
        // real place on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(baum_.get()));
        baum_->pcdGeografischeWurzel();
    }
    TBaumBearbeitung& b() { return baum_->bearbeitung(); }
    // The route keys under a summit node, in the tree's order, as "W1 W3 ...".
    QString wegeImBaum(TKnoten* s)
    {
        QStringList r;
        for (int i = 0; i < s->childCount(); ++i)
            if (TKnoten* k = s->kind(i); k && k->typ() == typ::Weg)
                r << zahlText(QStringLiteral("select weg from wege where id=:W"), k->id());
        return r.join(' ');
    }
    // The statement must use :W, the only name bound.
    QString zahlText(const QString& sql, int id) { return dm().fctSQLErsterWert(sql, {{"W", id}}).toString(); }
    TKnoten* zu(int t, int id) { return baum_->fctZumDatensatz(t, id); }
    // The stored order by posnr, whatever the tree shows.
    QStringList wegReihe(int gipfelId)
    {
        QStringList r;
        for (const QVariantMap& z : dm().fctSQLZeilen(QStringLiteral("select weg from wege where gipfel_id=:G order by posnr"), {{"G", gipfelId}}))
            r << z.value(QStringLiteral("WEG")).toString();
        return r;
    }
    // A drag of the selected node onto ziel, as the window system delivers it:
    // whether the tree accepted it while moving, then the drop.
    bool ziehen(TKnoten* gezogen, TKnoten* ziel)
    {
        baum_->setCurrentItem(gezogen);
        baum_->scrollToItem(ziel);
        const QPoint p = baum_->visualItemRect(ziel).center();
        // The events only point at the mime data, so it is held here until the drop is done.
        std::unique_ptr<QMimeData> mime(knotenMime(gezogen));
        QDragEnterEvent rein(p, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(baum_->viewport(), &rein);
        QDragMoveEvent ueber(p, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(baum_->viewport(), &ueber);
        const bool angenommen = ueber.isAccepted();
        QDropEvent ab(QPointF(p), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(baum_->viewport(), &ab);
        QCoreApplication::processEvents();   // the work runs once the drag has ended
        return angenommen;
    }
};

TEST_F(Bearbeitung, JederNeueDatensatzEntstehtEinmalUndWirdGewaehlt)
{
    // One case per kind of new record: the table it writes, the name column the form fills, the
    // call that starts it and the form it should ask for.
    struct Fall {
        const char* name;
        quint16 typ;
        const char* tabelle;
        const char* namensSpalte;
        std::function<void()> starten;
        Formular formular;
    };
    const std::vector<Fall> faelle = {
        {"Region", typ::Region, "REGIONEN", "REGION", [&] { b().pcdNeueRegion(zu(typ::Region, r_)); }, Formular::Region},
        {"Gebiet", typ::Gebiet, "GEBIETE", "GEBIET", [&] { b().pcdNeuesGebiet(zu(typ::Region, r_)); }, Formular::Gebiet},
        {"Gipfel", typ::Gipfel, "GIPFEL", "GIPFEL", [&] { b().pcdNeuerGipfel(zu(typ::Gebiet, g_)); }, Formular::Gipfel},
        {"Gipfel in der Gruppe", typ::Gipfel, "GIPFEL", "GIPFEL", [&] { b().pcdNeuerGipfel(zu(typ::Gruppe, gruppe_)); }, Formular::Gipfel},
        {"Weg", typ::Weg, "WEGE", "WEG", [&] { b().pcdNeuerWeg(zu(typ::Gipfel, s2_), false); }, Formular::Weg},
        {"Klettersteig", typ::Weg, "WEGE", "WEG", [&] { b().pcdNeuerWeg(zu(typ::Gipfel, s2_), true); }, Formular::Klettersteig},
    };
    auto& dm1 = dm();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString tabelle = QString::fromLatin1(f.tabelle);
        const qint64 vorher = kat.zahl(QStringLiteral("select count(*) from ") + tabelle);
        // A fresh spy per case, so its size counts only this case's signals.
        QSignalSpy formular(&b(), &TBaumBearbeitung::neuesFormular);
        f.starten();
        ASSERT_EQ(formular.size(), 1);
        EXPECT_EQ(formular[0][0].value<Formular>(), f.formular);
        // The new record's key comes with the signal, before any row exists.
        const int id = formular[0][1].toInt();
        EXPECT_EQ(b().neuanlage().typ, f.typ);
        // While the form is open, editing is locked and the tree disabled.
        EXPECT_TRUE(b().gesperrt());
        EXPECT_FALSE(baum_->isEnabled());
        // Nothing is stored before the form saves.
        EXPECT_EQ(kat.zahl(QStringLiteral("select count(*) from ") + tabelle), vorher);

        // The form saves what the user typed.
        wk::db::Datensatz* ds = f.typ == typ::Region ? &dm1.SetRegion()
                                : f.typ == typ::Gebiet ? &dm1.SetGebiet()
                                : f.typ == typ::Gipfel ? &dm1.SetGipfel()
                                                       : &dm1.SetWege();
        // For example "Neu Gipfel in der Gruppe" in the fourth case, the names the checks at the
        // end look for.
        ds->setzeWert(QString::fromLatin1(f.namensSpalte), QStringLiteral("Neu %1").arg(QString::fromUtf8(f.name)));
        // Its notice alone ends the lock and selects the new node.
        ds->post();

        // Exactly one row more, so the tree wrote no second row.
        EXPECT_EQ(kat.zahl(QStringLiteral("select count(*) from ") + tabelle), vorher + 1);
        EXPECT_FALSE(b().gesperrt());
        EXPECT_TRUE(baum_->isEnabled());
        ASSERT_TRUE(baum_->ausgewaehlt());
        EXPECT_EQ(baum_->ausgewaehlt()->typ(), f.typ);
        // The selected node carries the key from the signal.
        EXPECT_EQ(baum_->ausgewaehlt()->id(), id);
    }
    // The fixed fields of the new rows.
    EXPECT_EQ(kat.zahl(QStringLiteral("select count(*) from gipfel where gipfel='Neu Gipfel in der Gruppe' and gruppe_id=:G"), {{"G", gruppe_}}), 1);
    // The route started with true is stored with typ 30; the plain one has typ 0, all flags 'F'
    // and s2_ as its summit.
    EXPECT_EQ(kat.zahl(QStringLiteral("select typ from wege where weg='Neu Klettersteig'")), 30);
    EXPECT_EQ(kat.zahl(QStringLiteral("select count(*) from wege where weg='Neu Weg' and typ=0 and x='F' and b='F' and a_haupt='F' "
                                  "and a_kkf='F' and privat='F' and gipfel_id=:G"),
                   {{"G", s2_}}),
              1);
    // The region started from r_'s node gets r_'s country, and the new area gets r_ as its region.
    EXPECT_EQ(kat.zahl(QStringLiteral("select land_id from regionen where region='Neu Region'")), tl_);
    EXPECT_EQ(kat.zahl(QStringLiteral("select region_id from gebiete where gebiet='Neu Gebiet'")), r_);
}

TEST_F(Bearbeitung, VerworfenerNeuerGipfelLaesstNichtsZurueck)
{
    QSignalSpy formular(&b(), &TBaumBearbeitung::neuesFormular);
    // Inserting before s2_ moves s2_ from position 2 to 3 to make room.
    b().pcdNeuenGipfelEinfuegen(zu(typ::Gipfel, s2_));
    ASSERT_EQ(formular.size(), 1);
    const int id = formular[0][1].toInt();
    EXPECT_EQ(kat.zahl(QStringLiteral("select posnr from gipfel where id=:S"), {{"S", s2_}}), 3);   // the gap
    // Cancelling the dataset alone is not enough; pcdVerworfen then removes the row and closes the
    // gap, putting s2_ back at 2.
    dm().SetGipfel().abbrechen();
    b().pcdVerworfen(typ::Gipfel, id);
    EXPECT_FALSE(b().gesperrt());
    EXPECT_EQ(kat.zahl(QStringLiteral("select count(*) from gipfel where id=:S"), {{"S", id}}), 0);
    EXPECT_EQ(kat.zahl(QStringLiteral("select posnr from gipfel where id=:S"), {{"S", s2_}}), 2);
}

TEST_F(Bearbeitung, KontextmenueJeKnotenart)
{
    struct Fall {
        quint16 typ;
        int id;
        QStringList aktiv;
        QStringList gesperrt;   // shown for modules not built yet
    };
    // Menu entry names are C strings; e turns one into a QString.
    const auto e = [](const char* n) { return QString::fromLatin1(n); };
    namespace k = eintrag;
    const std::vector<Fall> faelle = {
        {typ::Land, tl_, {e(k::NeueRegion)}, {e(k::Eigenschaften)}},
        {typ::Region, r_, {e(k::NeuesGebiet)}, {e(k::Eigenschaften)}},
        {typ::Gebiet, g_, {e(k::NeuerGipfel), e(k::GruppenEinklappen)}, {e(k::Eigenschaften)}},
        {typ::Gruppe, gruppe_, {e(k::NeuerGipfel)}, {}},
        // Research on a site: a submenu of entries not wired here is disabled as a whole.
        {typ::Gipfel, s1_, {e(k::NeuerWeg), e(k::NeuenGipfelEinfuegen), e(k::Zusammenfuehren)},
         {e(k::InternetRecherche), e(k::RechercheTeufelsturm), e(k::Eigenschaften)}},
        {typ::Weg, w_[1], {e(k::NeueBegehung), e(k::VarianteZu), e(k::Zusammenfuehren)}, {e(k::Eigenschaften)}},
    };
    // Adds a ttkataloggipfel row named Turm, the name of s1_, before the summit case is checked;
    // its key is one above the highest.
    kat.sql(QStringLiteral("insert into ttkataloggipfel (id, ttgipfel, wkgipfel) values ((select coalesce(max(id), 0) + 1 from ttkataloggipfel), 'Turm', 'Turm')"));
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.typ);
        // Countries are found among the top-level nodes, the other kinds through their record.
        TKnoten* n = f.typ == typ::Land ? kind(nullptr, typ::Land, f.id) : zu(f.typ, f.id);
        ASSERT_TRUE(n);
        // The group entries follow the groups in sight.
        if (f.typ == typ::Gebiet) baum_->expandieren(n);
        QMenu menue;
        baum_->kontextmenueFuellen(menue, n);
        // Each entry in aktiv must exist and be enabled; each in gesperrt must exist but be
        // disabled.
        for (const QString& name : f.aktiv) {
            QAction* a = kontextEintrag(menue, name);
            ASSERT_TRUE(a) << name.toStdString();
            EXPECT_TRUE(a->isEnabled()) << name.toStdString();
        }
        for (const QString& name : f.gesperrt) {
            QAction* a = kontextEintrag(menue, name);
            ASSERT_TRUE(a) << name.toStdString();
            EXPECT_FALSE(a->isEnabled()) << name.toStdString();
        }
    }
    // "Neuer Klettersteig" only for summits of type 2, 4 and 6; "Keine
    // Variante!" only for a variant; nothing at all under the edit lock.
    QMenu menue;
    baum_->kontextmenueFuellen(menue, zu(typ::Gipfel, s1_));
    // s1_ keeps typ 1, so there is no Klettersteig entry.
    EXPECT_FALSE(kontextEintrag(menue, e(k::NeuerKlettersteig)));
    // s2_ becomes typ 2 and w_[2] a variant of w_[1].
    kat.sql(QStringLiteral("update gipfel set typ=2 where id=:S"), {{"S", s2_}});
    kat.sql(QStringLiteral("update wege set var_zu=:A where id=:B"), {{"A", w_[1]}, {"B", w_[2]}});
    // Changed with plain SQL and no notice, so the tree is reloaded to see it.
    baum_->pcdGeografischeWurzel();
    QMenu m2;
    baum_->kontextmenueFuellen(m2, zu(typ::Gipfel, s2_));
    EXPECT_TRUE(kontextEintrag(m2, e(k::NeuerKlettersteig)));
    QMenu m3;
    baum_->kontextmenueFuellen(m3, zu(typ::Weg, w_[2]));
    EXPECT_TRUE(kontextEintrag(m3, e(k::KeineVariante)));
    // Under the lock the menu stays empty; freigeben lifts the lock again for the steps after it.
    b().pcdBearbeitungSperren();
    QMenu m4;
    baum_->kontextmenueFuellen(m4, zu(typ::Weg, w_[2]));
    EXPECT_TRUE(m4.isEmpty());
    b().pcdBearbeitungFreigeben();
    // The empty place offers a new region.
    QMenu m5;
    // A null node stands for the empty place.
    baum_->kontextmenueFuellen(m5, nullptr);
    ASSERT_TRUE(kontextEintrag(m5, e(k::NeueRegion)));
}

TEST_F(Bearbeitung, ZiehenOrdnetUmUndBleibtNachNeustart)
{
    TKnoten* s = zu(typ::Gipfel, s1_);
    baum_->expandieren(s);
    // Dropped on W5, W2 lands just before it: W1 W3 W4 W2 W5.
    ASSERT_TRUE(ziehen(kind(s, typ::Weg, w_[2]), kind(s, typ::Weg, w_[5])));
    EXPECT_EQ(wegReihe(s1_).join(' '), QStringLiteral("W1 W3 W4 W2 W5"));
    // The open summit shows the new order and the dragged route stays selected.
    s = baum_->fctKnotenFinden(typ::Gipfel, s1_);
    EXPECT_EQ(wegeImBaum(s), QStringLiteral("W1 W3 W4 W2 W5"));
    ASSERT_TRUE(baum_->ausgewaehlt());
    EXPECT_EQ(baum_->ausgewaehlt()->id(), w_[2]);

    // W5 dropped on W3 lands before it: W1 W5 W3 W4 W2.
    ASSERT_TRUE(ziehen(kind(s, typ::Weg, w_[5]), kind(s, typ::Weg, w_[3])));
    EXPECT_EQ(wegReihe(s1_).join(' '), QStringLiteral("W1 W5 W3 W4 W2"));

    // Committed: a rollback keeps it, and a new tree reads it so.
    dm().rollbackRetaining();
    EXPECT_EQ(wegReihe(s1_).join(' '), QStringLiteral("W1 W5 W3 W4 W2"));
    // A new tree reads everything from the database, so it shows what was stored.
    baum_ = std::make_unique<TBaum>();
    baum_->pcdGeografischeWurzel();
    TKnoten* neu = baum_->fctZumDatensatz(typ::Gipfel, s1_);
    ASSERT_TRUE(neu);
    baum_->expandieren(neu);
    EXPECT_EQ(wegeImBaum(neu), QStringLiteral("W1 W5 W3 W4 W2"));
}

TEST_F(Bearbeitung, AbgelehnteAblageAendertNichts)
{
    const int b1 = kat.begehung(w_[1], QDate(2023, 4, 1), {{ich_, Katalog::Vorstieg}});
    TKnoten* s = zu(typ::Gipfel, s1_);
    baum_->expandieren(s);
    baum_->expandieren(kind(s, typ::Weg, w_[1]));
    // The stored state as four strings: the route order of both summits, the area's summit count
    // and the area's region.
    const auto stand = [this] {
        return QStringList{wegReihe(s1_).join(','), wegReihe(s2_).join(','),
                           QString::number(kat.zahl(QStringLiteral("select count(*) from gipfel where gebiet_id=:G"), {{"G", g_}})),
                           QString::number(kat.zahl(QStringLiteral("select region_id from gebiete where id=:G"), {{"G", g_}}))};
    };
    const QStringList vorher = stand();
    struct Fall {
        const char* was;
        quint16 gt;
        int gid;
        quint16 zt;
        int zid;
        bool angenommen;   // accepted while moving, but changes nothing
    };
    // Only the area dropped on an area of another region is accepted while moving; none of the
    // drops changes the stored state.
    const std::vector<Fall> faelle = {
        {"Gipfel auf Weg", typ::Gipfel, s2_, typ::Weg, w_[3], false},
        {"Weg auf Gebiet", typ::Weg, w_[4], typ::Gebiet, g_, false},
        {"Begehung auf Gipfel", typ::Begehung, b1, typ::Gipfel, s2_, false},
        {"Gebiet auf Gebiet einer anderen Region", typ::Gebiet, g_, typ::Gebiet, fremdesGebiet_, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        TKnoten* g = zu(f.gt, f.gid);
        TKnoten* z = zu(f.zt, f.zid);
        ASSERT_TRUE(g && z);
        EXPECT_EQ(ziehen(g, z), f.angenommen);
        EXPECT_EQ(stand(), vorher);
    }
    // Under a summit sorted by name, routes are not reordered.
    s = baum_->fctKnotenFinden(typ::Gipfel, s1_);
    // After sorting by name, a route drop is refused with the TextAlphabetisch message and nothing
    // changes.
    baum_->pcdAlphabetischSortieren(s);
    dialoge_->leeren();
    ziehen(kind(s, typ::Weg, w_[5]), kind(s, typ::Weg, w_[1]));
    EXPECT_EQ(dialoge_->letzterText(), TextAlphabetisch);
    EXPECT_EQ(stand(), vorher);
}

TEST_F(Bearbeitung, GescheiterteAblageZeigtDenWahrenStand)
{
    // The dragged route's variant has a namesake on the target summit: the
    // database refuses, all is taken back, the nodes stay where they were.
    const int kante = kat.weg(s2_, QStringLiteral("W2"), 7, 1);
    kat.sql(QStringLiteral("update wege set var_zu=:A where id=:B"), {{"A", w_[1]}, {"B", w_[2]}});
    TKnoten* s = zu(typ::Gipfel, s1_);
    baum_->expandieren(s);
    TKnoten* n = zu(typ::Gipfel, s2_);
    baum_->expandieren(n);
    dialoge_->leeren();
    // Accepted while moving; the failure only comes in the work the drop starts.
    ASSERT_TRUE(ziehen(kind(s, typ::Weg, w_[1]), kind(n, typ::Weg, kante)));
    // Exactly one message, of kind "fehler".
    EXPECT_EQ(dialoge_->eintraege.size(), 1);
    EXPECT_EQ(dialoge_->eintraege[0].art, QStringLiteral("fehler"));
    EXPECT_EQ(wegReihe(s1_).join(' '), QStringLiteral("W1 W2 W3 W4 W5"));
    EXPECT_EQ(wegReihe(s2_).join(' '), QStringLiteral("W2"));
    // Looked up again: the nodes must show the stored order, not the one the drop would have made.
    s = baum_->fctKnotenFinden(typ::Gipfel, s1_);
    n = baum_->fctKnotenFinden(typ::Gipfel, s2_);
    EXPECT_EQ(wegeImBaum(s), QStringLiteral("W1 W2 W3 W4 W5"));
    EXPECT_EQ(wegeImBaum(n), QStringLiteral("W2"));
}

TEST_F(Bearbeitung, GipfelInGruppeUndBegehungZuWeg)
{
    const int b1 = kat.begehung(w_[1], QDate(2023, 4, 1), {{ich_, Katalog::Vorstieg}});
    TKnoten* ziel0 = zu(typ::Gipfel, sg_);
    // A summit dropped on a summit of a group joins that group.
    ASSERT_TRUE(ziehen(zu(typ::Gipfel, s2_), ziel0));
    EXPECT_EQ(kat.zahl(QStringLiteral("select gruppe_id from gipfel where id=:S"), {{"S", s2_}}), gruppe_);
    TKnoten* neu = baum_->ausgewaehlt();
    ASSERT_TRUE(neu);
    EXPECT_EQ(neu->id(), s2_);
    ASSERT_TRUE(neu->eltern());
    // The selected node is the moved summit, now under the group node.
    EXPECT_EQ(neu->eltern()->typ(), typ::Gruppe);

    const int ziel = kat.weg(s2_, QStringLiteral("Zielweg"), 7, 1);
    TKnoten* s = zu(typ::Gipfel, s1_);
    baum_->expandieren(s);
    TKnoten* w = kind(s, typ::Weg, w_[1]);
    baum_->expandieren(w);
    TKnoten* zielGipfel = zu(typ::Gipfel, s2_);
    baum_->expandieren(zielGipfel);
    // The ascent dropped on a route of another summit moves to that route.
    ASSERT_TRUE(ziehen(kind(w, typ::Begehung, b1), kind(zielGipfel, typ::Weg, ziel)));
    EXPECT_EQ(kat.zahl(QStringLiteral("select weg_id from begehungen where id=:B"), {{"B", b1}}), ziel);
    ASSERT_TRUE(baum_->ausgewaehlt());
    EXPECT_EQ(baum_->ausgewaehlt()->typ(), typ::Begehung);
    // BezugID of the selected ascent node is the new route.
    EXPECT_EQ(baum_->ausgewaehlt()->daten.BezugID, ziel);
    // Exactly one node for that ascent is left in the whole tree.
    EXPECT_EQ(baum_->knotenMit([b1](const TKnoten* k) { return k->typ() == typ::Begehung && k->id() == b1; }).size(), 1);
}

TEST_F(Bearbeitung, ZusammenfuehrenMitZweiKlicks)
{
    const int doppelt = kat.gipfel(g_, QStringLiteral("Turm (doppelt)"), 4);
    const int dw = kat.weg(doppelt, QStringLiteral("W1"), 7, 1);
    const int b1 = kat.begehung(dw, QDate(2022, 1, 2), {{ich_, Katalog::Vorstieg}});
    TKnoten* quelle = zu(typ::Gipfel, doppelt);
    // The first click names the source; the mode stays active until the second.
    b().pcdZusammenfuehrenBeginnen(quelle);
    EXPECT_TRUE(b().zweiKlickAktiv());
    // Yes to the merge question.
    dialoge_->antworten.push_back(true);
    baum_->setCurrentItem(zu(typ::Gipfel, s1_));
    // With s1_ current, this is the second click: it asks, merges and ends the mode.
    baum_->TreeMainClick();
    EXPECT_FALSE(b().zweiKlickAktiv());
    EXPECT_EQ(dialoge_->texte().first(), QStringLiteral("Turm (doppelt)\rzusammenführen mit\rTurm?"));
    EXPECT_EQ(kat.zahl(QStringLiteral("select count(*) from gipfel where id=:D"), {{"D", doppelt}}), 0);
    // The ascent on doppelt's route W1 ends up on s1_'s W1.
    EXPECT_EQ(kat.zahl(QStringLiteral("select weg_id from begehungen where id=:B"), {{"B", b1}}), w_[1]);
    // The merged summit's node is gone and s1_ is selected.
    EXPECT_FALSE(baum_->fctKnotenFinden(typ::Gipfel, doppelt));
    ASSERT_TRUE(baum_->ausgewaehlt());
    EXPECT_EQ(baum_->ausgewaehlt()->id(), s1_);

    // Variant mode: a route of another summit cannot be chosen.
    const int anderer = kat.weg(s2_, QStringLiteral("Fremd"), 7, 1);
    b().pcdVarianteBeginnen(zu(typ::Weg, w_[3]));
    dialoge_->leeren();
    baum_->setCurrentItem(zu(typ::Weg, anderer));
    baum_->TreeMainClick();
    // A route of another summit gets only this message.
    EXPECT_EQ(dialoge_->texte(), QStringList{QStringLiteral("Zuordnung nicht möglich!")});
    b().pcdVarianteBeginnen(zu(typ::Weg, w_[5]));
    baum_->setCurrentItem(zu(typ::Weg, w_[1]));
    baum_->TreeMainClick();
    // W5 as a variant of W1 moves right after it: W1 W5 W2 W3 W4.
    EXPECT_EQ(wegReihe(s1_).join(' '), QStringLiteral("W1 W5 W2 W3 W4"));
    TKnoten* variante = baum_->fctKnotenFinden(typ::Weg, w_[5]);
    ASSERT_TRUE(variante);
    // The variant's text begins with two spaces.
    EXPECT_TRUE(variante->text(0).startsWith(QStringLiteral("  "))) << variante->text(0).toStdString();

    // While a variant's route is chosen, the pointer at an edge scrolls one line.
    b().pcdVarianteBeginnen(zu(typ::Weg, w_[2]));
    // A height of 90 leaves the rows taller than the view, so the scroll bar has a range.
    baum_->resize(baum_->width(), 90);
    QCoreApplication::processEvents();
    baum_->scrollToTop();
    QScrollBar* leiste = baum_->verticalScrollBar();
    ASSERT_GT(leiste->maximum(), 0);
    const auto bewegen = [this](int y) {
        const QPointF p(20, y);
        QMouseEvent e(QEvent::MouseMove, p, baum_->viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(baum_->viewport(), &e);
    };
    // 5 pixels above the lower edge scrolls down one single step.
    bewegen(baum_->viewport()->height() - 5);
    EXPECT_EQ(leiste->value(), leiste->singleStep());
    // In the middle nothing moves.
    bewegen(baum_->viewport()->height() / 2);
    EXPECT_EQ(leiste->value(), leiste->singleStep());
    // 3 pixels below the top scrolls back to 0.
    bewegen(3);
    EXPECT_EQ(leiste->value(), 0);
    // Ends the variant mode left open by the last start.
    b().zweiKlickAbbrechen();
}

TEST_F(Bearbeitung, PersonenAnsichtFolgtLoeschenUndZusammenfuehren)
{
    const int anna = kat.person(QStringLiteral("Anna"));
    const int anna2 = kat.person(QStringLiteral("Anne"));
    const int zora = kat.person(QStringLiteral("Zora"));
    kat.begehung(w_[1], QDate(2022, 1, 1), {{ich_, Katalog::Vorstieg}});
    const int gemeinsam = kat.begehung(w_[2], QDate(2022, 1, 2), {{ich_, Katalog::Vorstieg}});
    // Anna also joins the second ascent as a non-lead participant, so she starts with one
    // rope-team row.
    kat.sql(QStringLiteral("insert into seilschaft (begehung_id, person_id, art, v, versuch) values (:B, :P, :A, 'F', 'F')"),
        {{"B", gemeinsam}, {"P", anna}, {"A", kat.art(false)}});
    for (int p : {anna2, zora}) {
        // p % 20 + 1 keeps the day between 1 and 20 for any key.
        const int bg = kat.begehung(w_[3], QDate(2022, 2, p % 20 + 1), {{ich_, Katalog::Vorstieg}});
        kat.sql(QStringLiteral("insert into seilschaft (begehung_id, person_id, art, v, versuch) values (:B, :P, :A, 'F', 'F')"),
            {{"B", bg}, {"P", p}, {"A", kat.art(false)}});
    }
    // In the person view, letter rows and person rows stand side by side at the top level, as the
    // expected list shows.
    baum_->pcdAnsichtWechseln(ansicht::Personen);
    const auto personen = [this] {
        QStringList r;
        for (int i = 0; i < baum_->topLevelItemCount(); ++i) r << baum_->topLevelItem(i)->text(0);
        return r.join(',');
    };
    EXPECT_EQ(personen(), QStringLiteral("A,Anna,Anne,T,Tester, Ich,Z,Zora"));

    // Anne is merged into Anna: Anne's row goes, and A stays for Anna.
    b().pcdZusammenfuehrenBeginnen(kind(nullptr, typ::Person, anna2));
    dialoge_->antworten.push_back(true);
    baum_->setCurrentItem(kind(nullptr, typ::Person, anna));
    baum_->TreeMainClick();
    EXPECT_EQ(personen(), QStringLiteral("A,Anna,T,Tester, Ich,Z,Zora"));
    // Anna then has 2 rope-team rows, her own and Anne's.
    EXPECT_EQ(kat.zahl(QStringLiteral("select count(*) from seilschaft where person_id=:A"), {{"A", anna}}), 2);

    // The last person under a letter takes the letter along; the next one is selected.
    baum_->setCurrentItem(kind(nullptr, typ::Person, zora));
    // The delete and its notice run in one work step; the view changes once abschliessen ends it.
    wk::db::Arbeitsschritt s;
    kat.sql(QStringLiteral("delete from personen where id=:Z"), {{"Z", zora}});
    wk::db::melden(wk::db::Satzart::Person, zora, wk::db::Vorgang::Geloescht);
    s.abschliessen();
    // Zora was the only person under Z, so the letter Z goes too.
    EXPECT_EQ(personen(), QStringLiteral("A,Anna,T,Tester, Ich"));
    ASSERT_TRUE(baum_->ausgewaehlt());
    // Another person is selected afterwards.
    EXPECT_EQ(baum_->ausgewaehlt()->typ(), typ::Person);
}

} // namespace

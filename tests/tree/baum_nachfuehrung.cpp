// The tree follows the change notices of services and datasets with no form
// open: new records appear under their open parents, changed ones are read
// again, deleted ones go with the selection moving to the parent, and a batch
// rebuilds the view.
#include "baum_fixture.h"

#include "db/Aenderungen.h"
#include "db/Fb.h"
#include "config/Dialoge.h"
#include "domain/begehungen/Begehungen.h"
#include "domain/orte/Orte.h"
#include "domain/wege/Wege.h"
#include "tree/Bearbeitung.h"
#include "tree/Kalender.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QSignalSpy>

using namespace wk::tree;
using wk::test::Katalog;
using wk::db::Satzart;
using wk::db::Vorgang;

namespace {

class Nachfuehrung : public wk::test::BaumTest {
protected:
    // An open summit below land, region and area, and its node.
    TKnoten* offenerGipfel(int& gipfelId, int& gebietId)
    {
        const int tl = kat.land(QStringLiteral("TL"));
        const int r = kat.region(QStringLiteral("Region"), QStringLiteral("TRG"), tl);
        gebietId = kat.gebiet(r, QStringLiteral("Gebiet"));
        gipfelId = kat.gipfel(gebietId, QStringLiteral("Turm"), 1);
        // The one route gives the summit a child; tests that open the summit expect exactly one.
        kat.weg(gipfelId, QStringLiteral("Alter Weg"), 7, 1);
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

    // The route is made through the dataset alone, with no form open.
    auto& ds = dm().SetWege();
    ds.oeffnen(-1);
    ds.einfuegen();
    ds.setzeWert(QStringLiteral("GIPFEL_ID"), gipfelId);
    ds.setzeWert(QStringLiteral("WEG"), QStringLiteral("Neuer Weg"));
    ds.setzeWert(QStringLiteral("TYP"), 0);
    // Posting sends the notice the tree follows; the new id is read afterwards.
    ds.post();
    const int neu = int(ds.zahl(QStringLiteral("ID")));

    // The summit node is looked up anew after the post rather than reusing the earlier pointer.
    g = baum_->fctKnotenFinden(typ::Gipfel, gipfelId);
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->isExpanded());
    EXPECT_TRUE(kind(g, typ::Weg, neu)) << "der neue Weg fehlt im Baum";

    // Renamed elsewhere: the caption follows.
    dm().fctSQLAusfuehren(QStringLiteral("update wege set weg='Umbenannt' where id=:I"), {{"I", neu}});
    // The raw update is followed by an explicit notice with the summit as parent; the caption
    // check rests on that notice.
    wk::db::melden(Satzart::Weg, neu, Vorgang::Geaendert, gipfelId);
    EXPECT_TRUE(kind(g, typ::Weg, neu)->text(0).contains(QStringLiteral("Umbenannt")));
}

TEST_F(Nachfuehrung, GeloeschterKnotenGehtUndDieAuswahlSpringtZumEltern)
{
    int gipfelId = 0, gebietId = 0;
    TKnoten* g = offenerGipfel(gipfelId, gebietId);
    ASSERT_TRUE(g);
    baum_->setCurrentItem(g);
    // Queues the answer to the delete confirmation, so the delete goes ahead without a dialog.
    dialoge_->antworten.push_back(true);   // "Soll dieser Gipfel ... gelöscht werden?"
    ASSERT_TRUE(wk::orte::fctOrtLoeschen(wk::orte::art::Gipfel, gipfelId, QStringLiteral("Turm")));
    EXPECT_FALSE(baum_->fctKnotenFinden(typ::Gipfel, gipfelId));
    ASSERT_TRUE(baum_->ausgewaehlt());
    // With the summit's node gone, the selection has moved to its area.
    EXPECT_EQ(baum_->ausgewaehlt()->typ(), typ::Gebiet);
    EXPECT_EQ(baum_->ausgewaehlt()->id(), gebietId);
}

TEST_F(Nachfuehrung, StapelBautDieAnsichtNeuUndBehaeltDieAuswahl)
{
    int gipfelId = 0, gebietId = 0;
    TKnoten* g = offenerGipfel(gipfelId, gebietId);
    ASSERT_TRUE(g);
    baum_->setCurrentItem(g);
    // The second summit is inserted directly, so only the notice inside the batch tells the tree
    // about it.
    const int zweiter = kat.gipfel(gebietId, QStringLiteral("Zweiter Turm"), 2);
    {
        // Notices sent inside a batch step; closing it with abschliessen rebuilds the view.
        wk::db::Arbeitsschritt s(wk::db::Arbeitsschritt::Art::Stapel);
        wk::db::melden(Satzart::Gipfel, zweiter, Vorgang::Angelegt, gebietId);
        s.abschliessen();
    }
    ASSERT_TRUE(baum_->ausgewaehlt());
    // After the rebuild the selection is the same summit, found again by its id.
    EXPECT_EQ(baum_->ausgewaehlt()->id(), gipfelId);
    EXPECT_TRUE(baum_->fctKnotenFinden(typ::Gipfel, zweiter));
}

TEST_F(Nachfuehrung, NeueBegehungErscheintUnterDemOffenenWeg)
{
    int gipfelId = 0, gebietId = 0;
    TKnoten* g = offenerGipfel(gipfelId, gebietId);
    ASSERT_TRUE(g);
    const int wegId = int(kat.zahl(QStringLiteral("select id from wege where gipfel_id=:G"), {{"G", gipfelId}}));
    kat.begehung(wegId, QDate(2024, 5, 1), {{ich_, Katalog::Vorstieg}});
    TKnoten* w = baum_->fctZumDatensatz(typ::Weg, wegId);
    ASSERT_TRUE(w);
    baum_->expandieren(w);
    ASSERT_EQ(w->childCount(), 1);

    // As the ascent form makes it: the ascent, then the user's rope-team row.
    const int neu = wk::begehungen::fctNeueBegehung(wegId);
    ASSERT_GT(neu, 0);
    // After both steps the route holds the old and the new ascent, two children where there was
    // one.
    ASSERT_GT(wk::begehungen::fctTeilnehmerZufuegen(neu, ich_, kat.art(true), QVariant()), 0);
    w = baum_->fctKnotenFinden(typ::Weg, wegId);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->childCount(), 2);
    EXPECT_TRUE(kind(w, typ::Begehung, neu)) << "die neue Begehung fehlt unter dem Weg";
}

// Every kind of place and route: its node goes with the notice of its
// deletion, the selection moves up, and nothing can be made under it.
TEST_F(Nachfuehrung, GeloeschterOrtOderWegVerschwindetSofort)
{
    const int tl = kat.land(QStringLiteral("TL"));
    struct Fall {
        const char* name;
        quint16 typ;
    } faelle[] = {{"Region", typ::Region}, {"Gebiet", typ::Gebiet}, {"Gruppe", typ::Gruppe},
                  {"Gipfel", typ::Gipfel}, {"Weg", typ::Weg},       {"Klettersteig", typ::Weg}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Each case builds its own chain from region down; the short names "RReg", "RGeb", "RGru",
        // "RGip", "RWeg" and "RKle" take the first three letters of the case name and so differ.
        const int r = kat.region(QStringLiteral("Region ") + QLatin1String(f.name), QStringLiteral("R") + QLatin1String(f.name).left(3), tl);
        const int ge = kat.gebiet(r, QStringLiteral("Gebiet"));
        const int gr = kat.gruppe(ge, QStringLiteral("Gruppe"));
        const int gi = kat.gipfel(ge, QStringLiteral("Turm"), 1, gr);
        // Klettersteig differs from Weg only in the last argument to kat.weg and in the flag
        // passed to wegLoeschen.
        const bool steig = QLatin1String(f.name) == QLatin1String("Klettersteig");
        const int w = kat.weg(gi, QStringLiteral("Weg"), 7, 1, steig ? 30 : 0);
        // Weg and Klettersteig both delete the route w.
        const int id = f.typ == typ::Region ? r : f.typ == typ::Gebiet ? ge : f.typ == typ::Gruppe ? gr : f.typ == typ::Gipfel ? gi : w;
        baum_->pcdGeografischeWurzel();
        TKnoten* k = baum_->fctZumDatensatz(f.typ, id);
        ASSERT_TRUE(k);
        // The parent's type and id are kept before the delete; a node without parent gives 0 for
        // both.
        const int elternId = k->eltern() ? k->eltern()->id() : 0;
        const quint16 elternTyp = k->eltern() ? k->eltern()->typ() : 0;
        baum_->setCurrentItem(k);
        // Makes the node the selection, so the test can watch it move to the parent.
        baum_->TreeMainClick();

        // Two yes answers for the questions a delete may ask; leftovers are cleared at the end of
        // the case.
        dialoge_->antworten = {true, true};
        bool ok = false;
        if (f.typ == typ::Weg)
            ok = wk::wege::wegLoeschen(id, steig);
        else if (f.typ == typ::Gruppe)
            ok = wk::orte::fctGruppeLoeschen(id) == wk::orte::GruppeLoeschen::Geloescht;
        else
            ok = wk::orte::fctOrtLoeschen(f.typ, id, QString::fromLatin1(f.name));
        ASSERT_TRUE(ok);
        EXPECT_TRUE(baum_->knotenMit([&](const TKnoten* n) { return n->typ() == f.typ && n->id() == id; }).isEmpty());
        ASSERT_TRUE(baum_->ausgewaehlt());
        EXPECT_EQ(baum_->ausgewaehlt()->typ(), elternTyp);
        EXPECT_EQ(baum_->ausgewaehlt()->id(), elternId);
        // Deleting a group leaves its summit in place, now under the area.
        if (f.typ == typ::Gruppe) {
            EXPECT_TRUE(baum_->fctKnotenFinden(typ::Gipfel, gi)) << "der Gipfel steht nun im Gebiet";
        }

        // A form's child button naming the deleted record makes nothing.
        if (f.typ != typ::Gruppe) {
            // Spies on both signals that would start a new child record.
            QSignalSpy formular(&baum_->bearbeitung(), &TBaumBearbeitung::neuesFormular);
            QSignalSpy begehung(&baum_->bearbeitung(), &TBaumBearbeitung::neueBegehungVerlangt);
            baum_->bearbeitung().pcdNeuesKind(f.typ, id);
            EXPECT_EQ(formular.size() + begehung.size(), 0);
            EXPECT_FALSE(baum_->umgebung().bearbeitungGesperrt());
        }
        // Clears unused answers so the next case starts with none queued.
        dialoge_->antworten.clear();
    }
}

// The ascent alone on its route and with its partner: deleting it leaves no
// node behind in the geographic and the person view.
TEST_F(Nachfuehrung, GeloeschteBegehungVerschwindetInJederAnsicht)
{
    int gipfelId = 0, gebietId = 0;
    ASSERT_TRUE(offenerGipfel(gipfelId, gebietId));
    const int wegId = int(kat.zahl(QStringLiteral("select id from wege where gipfel_id=:G"), {{"G", gipfelId}}));
    const int partner = kat.person(QStringLiteral("Partner"));
    for (const int ansicht : {ansicht::Geografisch, ansicht::Personen}) {
        SCOPED_TRACE(ansicht);
        // Each view gets a fresh ascent, this user leading and Partner along.
        const int id = kat.begehung(wegId, QDate(2016, 7, 3), {{ich_, Katalog::Vorstieg}});
        // Partner's rope-team row makes the ascent show under Partner in the person view.
        kat.sql(QStringLiteral("insert into seilschaft (begehung_id, person_id, art, v, versuch) values (:B, :P, :A, 'F', 'F')"),
            {{"B", id}, {"P", partner}, {"A", kat.art(false)}});
        baum_->pcdAnsichtWechseln(ansicht);
        TKnoten* k = nullptr;
        if (ansicht == ansicht::Geografisch) {
            TKnoten* w = baum_->fctZumDatensatz(typ::Weg, wegId);
            ASSERT_TRUE(w);
            baum_->expandieren(w);
            k = kind(w, typ::Begehung, id);
        } else {
            TKnoten* p = baum_->fctKnotenFinden(typ::Person, partner);
            ASSERT_TRUE(p);
            // In the person view the ascent hangs under the partner as a GemeinsameBegehung node.
            k = kind(p, typ::GemeinsameBegehung, id);
        }
        ASSERT_TRUE(k);
        baum_->setCurrentItem(k);
        dialoge_->antworten.push_back(true);
        ASSERT_TRUE(wk::begehungen::fctBegehungLoeschen(id));
        // Neither node type with this id is left anywhere in the tree.
        EXPECT_TRUE(baum_->knotenMit([id](const TKnoten* n) {
                             return n->id() == id && (n->typ() == typ::Begehung || n->typ() == typ::GemeinsameBegehung);
                         }).isEmpty());
    }
}

// A delete that fails at its second statement (the ascent row) takes nothing
// away: the rope team, the ascent and its node stay, no notice goes out.
TEST_F(Nachfuehrung, BegehungLoeschenScheitertGanz)
{
    int gipfelId = 0, gebietId = 0;
    ASSERT_TRUE(offenerGipfel(gipfelId, gebietId));
    const int wegId = int(kat.zahl(QStringLiteral("select id from wege where gipfel_id=:G"), {{"G", gipfelId}}));
    const int id = kat.begehung(wegId, QDate(2016, 7, 3), {{ich_, Katalog::Vorstieg}});
    kat.sql(QStringLiteral("insert into seilschaft (begehung_id, person_id, art, v, versuch) values (:B, :P, :A, 'F', 'F')"),
        {{"B", id}, {"P", kat.person(QStringLiteral("Partner"))}, {"A", kat.art(false)}});
    // The exception and trigger make every delete on begehungen fail.
    kat.sql(QStringLiteral("create exception test_loeschsperre 'Test: gesperrt'"));
    kat.sql(QStringLiteral("create trigger test_loeschsperre for begehungen before delete position 99 as "
                       "begin exception test_loeschsperre; end"));
    // Commits the new exception and trigger so they are in force when the delete runs.
    dm().commitRetaining();
    TKnoten* w = baum_->fctZumDatensatz(typ::Weg, wegId);
    ASSERT_TRUE(w);
    baum_->expandieren(w);
    ASSERT_TRUE(kind(w, typ::Begehung, id));
    // The rope team's row count, compared after the failed delete.
    const qint64 team = kat.zahl(QStringLiteral("select count(*) from seilschaft where begehung_id=:B"), {{"B", id}});
    ASSERT_GT(team, 0);

    // Counts change notices from here on.
    QSignalSpy notizen(&wk::db::Aenderungen::instanz(), &wk::db::Aenderungen::geaendert);
    dialoge_->antworten.push_back(true);
    // The database error reaches the caller as DbFehler; the checks after it show that nothing of
    // the delete remains.
    EXPECT_THROW(wk::begehungen::fctBegehungLoeschen(id), wk::db::DbFehler);
    EXPECT_EQ(kat.zahl(QStringLiteral("select count(*) from begehungen where id=:B"), {{"B", id}}), 1);
    EXPECT_EQ(kat.zahl(QStringLiteral("select count(*) from seilschaft where begehung_id=:B"), {{"B", id}}), team);
    EXPECT_EQ(notizen.count(), 0);
    w = baum_->fctKnotenFinden(typ::Weg, wegId);
    ASSERT_TRUE(w);
    EXPECT_TRUE(kind(w, typ::Begehung, id)) << "der Knoten ging, die Begehung blieb";
}

// A place whose delete fails on the way - a summit when its siblings are
// numbered afresh, a region in the middle of what goes with it - stays
// whole: its rows, its node, and no notice goes out.
TEST_F(Nachfuehrung, OrtLoeschenScheitertGanz)
{
    int gipfelId = 0, gebietId = 0;
    ASSERT_TRUE(offenerGipfel(gipfelId, gebietId));
    kat.gipfel(gebietId, QStringLiteral("Zweiter Turm"), 2);   // numbered afresh once the first goes
    const int wegId = int(kat.zahl(QStringLiteral("select id from wege where gipfel_id=:G"), {{"G", gipfelId}}));
    kat.begehung(wegId, QDate(2016, 7, 3), {{ich_, Katalog::Vorstieg}});
    const int regionId = int(kat.zahl(QStringLiteral("select region_id from gebiete where id=:G"), {{"G", gebietId}}));
    kat.sql(QStringLiteral("create exception test_loeschsperre 'Test: gesperrt'"));
    struct Fall {
        const char* name;
        int art;
        int id;
        const char* trigger;
    };
    // The Gipfel case fails when Zweiter Turm's posnr would change; the Region case fails once an
    // ascent row below the region is deleted.
    const Fall faelle[] = {
        {"Gipfel", wk::orte::art::Gipfel, gipfelId,
         "create trigger test_loeschsperre for gipfel before update position 99 as "
         "begin if (new.posnr is distinct from old.posnr) then exception test_loeschsperre; end"},
        {"Region", wk::orte::art::Region, regionId,
         "create trigger test_loeschsperre for begehungen after delete position 99 as begin exception test_loeschsperre; end"},
    };
    // One string of counts and lists for regions, areas, summits, routes, ascents, rope teams, the
    // area's posnr values and the begnr values, compared before and after each delete.
    const QString stand = QStringLiteral(
        "select (select count(*) from regionen) || '/' || (select count(*) from gebiete) || '/' || (select count(*) from gipfel) "
        "|| '/' || (select count(*) from wege) || '/' || (select count(*) from begehungen) || '/' || (select count(*) from seilschaft) "
        "|| '/' || (select list(posnr) from gipfel where gebiet_id=:G) || '/' || (select list(coalesce(begnr, 0)) from seilschaft) "
        "from rdb$database");
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The case's trigger is created and committed before the node is looked up.
        kat.sql(QString::fromLatin1(f.trigger));
        dm().commitRetaining();
        ASSERT_TRUE(baum_->fctZumDatensatz(f.art, f.id));
        const QString vorher = dm().fctSQLErsterWert(stand, {{"G", gebietId}}).toString();

        QSignalSpy notizen(&wk::db::Aenderungen::instanz(), &wk::db::Aenderungen::geaendert);
        dialoge_->antworten.push_back(true);
        EXPECT_THROW(wk::orte::fctOrtLoeschen(f.art, f.id, QString::fromLatin1(f.name)), wk::db::DbFehler);
        EXPECT_EQ(dm().fctSQLErsterWert(stand, {{"G", gebietId}}).toString(), vorher);
        EXPECT_EQ(notizen.count(), 0);
        EXPECT_TRUE(baum_->fctKnotenFinden(f.art, f.id)) << "der Knoten ging, die Zeile blieb";
        // Dropped and committed so the next case can create a trigger of the same name.
        kat.sql(QStringLiteral("drop trigger test_loeschsperre"));
        dm().commitRetaining();
    }
}

// A removed tag assignment takes its node under the route along.
TEST_F(Nachfuehrung, GeloeschteMarkierungVerschwindet)
{
    int gipfelId = 0, gebietId = 0;
    ASSERT_TRUE(offenerGipfel(gipfelId, gebietId));
    const int wegId = int(kat.zahl(QStringLiteral("select id from wege where gipfel_id=:G"), {{"G", gipfelId}}));
    // The lowest tag id in the catalogue; the assertion needs at least one tag.
    const int tag = int(kat.zahl(QStringLiteral("select first 1 id from tags order by id")));
    ASSERT_GT(tag, 0);
    // The assignment's id comes from kat.neu and is given explicitly, so its node can be found by
    // it.
    const int vtag = kat.neu(QStringLiteral("VTAG"));
    kat.sql(QStringLiteral("insert into vtag (id, ziel_typ, ziel_id, nutzer_id, tag_id, zeitstempel) "
                       "values (:ID, 7, :W, :N, :T, current_timestamp)"),
        {{"ID", vtag}, {"W", wegId}, {"N", nutzer_}, {"T", tag}});
    TKnoten* w = baum_->fctZumDatensatz(typ::Weg, wegId);
    ASSERT_TRUE(w);
    baum_->expandieren(w);
    ASSERT_TRUE(kind(w, typ::Markierung, vtag));
    kat.sql(QStringLiteral("delete from vtag where id=:ID"), {{"ID", vtag}});
    // The row is deleted by SQL, then the notice names the route as parent; the tag node goes with
    // it.
    wk::db::melden(Satzart::Markierung, vtag, Vorgang::Geloescht, wegId);
    EXPECT_FALSE(kind(w, typ::Markierung, vtag));
}

// A "&" in a name is no shortcut mark in the context menu.
TEST_F(Nachfuehrung, UndZeichenBleibtImKontextmenue)
{
    const int tl = kat.land(QStringLiteral("TL"));
    const int r = kat.region(QStringLiteral("Region"), QStringLiteral("TRG"), tl);
    const int ge = kat.gebiet(r, QStringLiteral("Gebiet"));
    const int gi = kat.gipfel(ge, QStringLiteral("Mönch & Nonne"), 1);
    const int w = kat.weg(gi, QStringLiteral("Alter Weg"), 7, 1);
    baum_->pcdGeografischeWurzel();
    TKnoten* k = baum_->fctZumDatensatz(typ::Weg, w);
    ASSERT_TRUE(k);
    QMenu m;
    // Fills the menu for the route node; its NachOben action names the summit.
    baum_->kontextmenueFuellen(m, k);
    QAction* a = m.findChild<QAction*>(QStringLiteral("NachOben"));
    ASSERT_TRUE(a);
    // No mnemonic: the "&" in the summit's name is doubled in the action text, as in "Mönch &&
    // Nonne".
    EXPECT_TRUE(QKeySequence::mnemonic(a->text()).isEmpty());
    // What the menu shows: "&&" is drawn as one "&".
    EXPECT_EQ(a->text().replace(QStringLiteral("&&"), QStringLiteral("&")), QStringLiteral("Nach Oben zu: Mönch & Nonne"));
}

// Leaving the geographic view and coming back finds it as it was.
TEST_F(Nachfuehrung, JedeAnsichtBehaeltOffeneKnotenUndAuswahl)
{
    int gipfelId = 0, gebietId = 0;
    TKnoten* g = offenerGipfel(gipfelId, gebietId);
    ASSERT_TRUE(g);
    const int wegId = int(kat.zahl(QStringLiteral("select id from wege where gipfel_id=:G"), {{"G", gipfelId}}));
    kat.begehung(wegId, QDate(2019, 9, 14), {{ich_, Katalog::Vorstieg}});
    baum_->expandieren(g);
    TKnoten* w = kind(g, typ::Weg, wegId);
    ASSERT_TRUE(w);
    baum_->setCurrentItem(w);

    // Switching by the view button keeps each view's open nodes and selection.
    baum_->pcdAnsichtKnopf(ansicht::Kalendarisch);
    // The year node 2019 comes from the ascent's date.
    TKnoten* jahr = kind(nullptr, typ::Jahr, 2019);
    ASSERT_TRUE(jahr);
    baum_->expandieren(jahr);
    baum_->setCurrentItem(jahr);

    baum_->pcdAnsichtKnopf(ansicht::Geografisch);
    // The summit node is searched afresh, found open again, with the route still selected.
    g = baum_->knotenMit([&](const TKnoten* k) { return k->typ() == typ::Gipfel && k->id() == gipfelId; }).value(0);
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->isExpanded());
    ASSERT_TRUE(baum_->ausgewaehlt());
    EXPECT_EQ(baum_->ausgewaehlt()->typ(), typ::Weg);
    EXPECT_EQ(baum_->ausgewaehlt()->id(), wegId);

    baum_->pcdAnsichtKnopf(ansicht::Kalendarisch);
    jahr = kind(nullptr, typ::Jahr, 2019);
    ASSERT_TRUE(jahr);
    EXPECT_TRUE(jahr->isExpanded());
    // The calendar view comes back with its year open and selected.
    EXPECT_EQ(baum_->ausgewaehlt(), jahr);

    // A new login starts afresh.
    baum_->pcdBaumAufbauen();
    // After the rebuild no summit node exists, so nothing of the earlier open state was restored.
    EXPECT_TRUE(baum_->knotenMit([&](const TKnoten* k) { return k->typ() == typ::Gipfel && k->id() == gipfelId; }).isEmpty());
}

} // namespace

// A record saved with another parent (a form's country, group, region or
// summit) moves by its notice alone: it leaves its old place and, selected,
// stays selected at the new one.
TEST_F(Nachfuehrung, GespeicherterNeuerElternteilVerschiebtDenKnoten)
{
    const int tl = kat.land(QStringLiteral("TL"));
    const int tx = kat.land(QStringLiteral("TX"));
    const int r1 = kat.region(QStringLiteral("Erste Region"), QStringLiteral("ER1"), tl);
    const int r2 = kat.region(QStringLiteral("Zweite Region"), QStringLiteral("ZR2"), tl);
    const int g1 = kat.gebiet(r1, QStringLiteral("Erstes Gebiet"));
    kat.gebiet(r2, QStringLiteral("Zweites Gebiet"));
    const int gr = kat.gruppe(g1, QStringLiteral("Gruppe"));
    const int s1 = kat.gipfel(g1, QStringLiteral("Turm"), 1);
    const int s2 = kat.gipfel(g1, QStringLiteral("Nadel"), 2);
    const int w = kat.weg(s1, QStringLiteral("Kante"), 7, 1);
    baum_->pcdGeografischeWurzel();
    struct Fall {
        const char* name;
        quint16 typ;
        int id;
        wk::db::Datensatz* ds;
        const char* spalte;
        quint16 elternTyp;
        int eltern;
    };
    const Fall faelle[] = {
        {"Weg zum anderen Gipfel", typ::Weg, w, &dm().SetWege(), "GIPFEL_ID", typ::Gipfel, s2},
        {"Gipfel in die Gruppe", typ::Gipfel, s1, &dm().SetGipfel(), "GRUPPE_ID", typ::Gruppe, gr},
        {"Gebiet in die andere Region", typ::Gebiet, g1, &dm().SetGebiet(), "REGION_ID", typ::Region, r2},
        {"Region in ein Land ohne Regionen", typ::Region, r1, &dm().SetRegion(), "LAND_ID", typ::Land, tx},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Cases run in order on shared data: Kante moves to Nadel, then Turm, now without routes,
        // into the group, then Erstes Gebiet with the group into Zweite Region, and last Erste
        // Region, emptied of its area, into TX.
        TKnoten* k = baum_->fctZumDatensatz(f.typ, f.id);
        ASSERT_TRUE(k);
        TKnoten* alt = k->eltern();
        ASSERT_TRUE(alt);
        const quint16 altTyp = alt->typ();
        const int altId = alt->id();
        // The dataset is opened on the record, its parent column set and the row posted; the
        // notice from the post is all the tree gets.
        f.ds->oeffnen(f.id);
        f.ds->setzeWert(QString::fromLatin1(f.spalte), f.eltern);
        f.ds->post();

        // The test never selects the node by hand; it expects the moved node to be the selection
        // afterwards.
        TKnoten* k2 = baum_->ausgewaehlt();
        ASSERT_TRUE(k2);
        EXPECT_EQ(k2->typ(), f.typ);
        EXPECT_EQ(k2->id(), f.id);
        ASSERT_TRUE(k2->eltern());
        EXPECT_EQ(k2->eltern()->typ(), f.elternTyp);
        EXPECT_EQ(k2->eltern()->id(), f.eltern);
        // Exactly one node for the record, so the move left no copy behind.
        EXPECT_EQ(baum_->knotenMit([&](const TKnoten* n) { return n->typ() == f.typ && n->id() == f.id; }).size(), 1);
        // The old parent is checked only if it still has a node.
        if (TKnoten* a = baum_->fctKnotenFinden(altTyp, altId)) {
            EXPECT_FALSE(kind(a, f.typ, f.id)) << "der Knoten steht noch am alten Platz";
        }
    }
}

// Tags per user: set and removed on every kind of record a tag may be put on,
// another user's assignments never touched; the tag view; the chooser; the
// maintenance commands with their questions; bookmarks.
#include "Katalog.h"
#include "TestDm.h"
#include "db/Aenderungen.h"
#include "db/lookup/Suche.h"
#include "tags/Lesezeichen.h"
#include "tags/Markierungen.h"
#include "tags/ui/Baummenue.h"
#include "tags/ui/FormPopUpTags.h"
#include "tags/ui/FrameTags.h"
#include "tags/ui/TagAnsicht.h"
#include "tree/Baum.h"
#include "tree/Lesezeichen.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

using namespace wk::tags;
using namespace wk::tree;
using wk::test::Katalog;

namespace {

// Extends DmTest with the ids the tests use: the current user and person, a second user and
// person, and land, region, gebiet, gipfel, weg and begehung. It also holds a tree prepared with
// tagAnsichtEinrichten.
class Markierungen : public wk::test::DmTest {
protected:
    void SetUp() override
    {
        DmTest::SetUp();
        // DmTest::SetUp uses ASSERT_TRUE, which only leaves SetUp itself. Without this check the
        // fixture would carry on with no connected data module.
        if (HasFatalFailure()) return;
        ich = k.ich();
        nutzer = k.ichNutzer();
        andere = k.nutzerPerson(QStringLiteral("Andere"), QStringLiteral("Anna"));
        andererNutzer = k.nutzerVon(andere);
        land = k.land(QStringLiteral("TL"));
        region = k.region(QStringLiteral("Markierregion"), QStringLiteral("MRG"), land);
        gebiet = k.gebiet(region, QStringLiteral("Markiergebiet"));
        gipfel = k.gipfel(gebiet, QStringLiteral("Markierturm"));
        weg = k.weg(gipfel, QStringLiteral("Markierweg"), 7);
        begehung = k.begehung(weg, QDate(2024, 5, 17));
        baum = std::make_unique<TBaum>();
        tagAnsichtEinrichten(*baum);
    }
    void TearDown() override
    {
        // The tree is destroyed first, while the data module and configuration it was built with
        // are still installed.
        baum.reset();
        DmTest::TearDown();
    }
    // Runs f as the other user.
    template <typename F> auto alsAndere(F f)
    {
        // Switches both session ids to the other user for the call, then back to this fixture's
        // ids. f must return a value, so the lambdas below return even where the result is
        // ignored. If f throws, the session stays on the other user.
        wk::db::Sitzung::nutzerId = andererNutzer;
        wk::db::Sitzung::personId = andere;
        auto r = f();
        wk::db::Sitzung::nutzerId = nutzer;
        wk::db::Sitzung::personId = ich;
        return r;
    }
    // Counts the rows in vtag belonging to one user, whatever their target.
    qint64 vtag(int nid) { return k.zahl(QStringLiteral("select count(*) from vtag where nutzer_id=:N"), {{"N", nid}}); }
    // A tag type usable for the kinds given.
    int neuerTag(const QString& titel, std::initializer_list<int> arten, int parent = 0, int icon = 0)
    {
        // Takes the next TAGS id from the data module and inserts the tag, with a null parent when
        // parent is 0 or less. It then marks the tag usable ('T') for each kind in arten; an empty
        // list gives a tag usable for nothing.
        const int id = dm().fctNeueID(QStringLiteral("TAGS"));
        k.sql(QStringLiteral("insert into tags (id, titel, parent_tag_id, icon) values (:ID, :T, :P, :I)"),
              {{"ID", id}, {"T", titel}, {"P", parent > 0 ? QVariant(parent) : QVariant()}, {"I", icon}});
        for (int a : arten) k.sql(QStringLiteral("insert into v_tagtyp (tag, zieltyp, verwendbar) values (:T, :Z, 'T')"), {{"T", id}, {"Z", a}});
        return id;
    }
    TKnoten* knoten(int t, int id)
    {
        // Searches the whole tree for a node of that kind and id. value(0) yields null when
        // nothing matches, which is why callers assert on the result.
        return baum->knotenMit([&](const TKnoten* n) { return n->typ() == t && n->id() == id; }).value(0);
    }

    Katalog k;
    int ich = 0, nutzer = 0, andere = 0, andererNutzer = 0, land = 0, region = 0, gebiet = 0, gipfel = 0, weg = 0, begehung = 0;
    std::unique_ptr<TBaum> baum;
};

TEST_F(Markierungen, ProNutzerGesetztUndEntfernt)
{
    // knotentyp is the node kind passed in, and gespeichert is the kind expected in vtag.ziel_typ.
    // For the calendar ascent these differ: it is stored as a plain Begehung.
    struct Fall {
        const char* was;
        int knotentyp;
        qint64 id;
        int gespeichert;
    };
    // A day is addressed by its seconds value, which serves as the target id in the Tag case.
    const qint64 tag = tagAlsSekunden(QDate(2024, 5, 17));
    const QList<Fall> faelle = {{"Region", typ::Region, region, typ::Region},
                                {"Gebiet", typ::Gebiet, gebiet, typ::Gebiet},
                                {"Gipfel", typ::Gipfel, gipfel, typ::Gipfel},
                                {"Weg", typ::Weg, weg, typ::Weg},
                                {"Begehung", typ::Begehung, begehung, typ::Begehung},
                                {"Begehung im Kalender", typ::KalenderBegehung, begehung, typ::Begehung},
                                {"Tag", typ::Tag, tag, typ::Tag}};
    const int t = neuerTag(QStringLiteral("Projekt"), {3, 4, 5, 6, 7, 8, 104});
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // Read before setting anything, so the last check of the round can expect exactly one more
        // of the other user's assignments.
        const qint64 fremdVorher = alsAndere([&] { return fctAnzahlMarkierungen(f.gespeichert, f.id); });
        // The spy starts after the other user's count, so it sees only the two sets below, mine
        // first.
        QSignalSpy spy(&wk::db::Aenderungen::instanz(), &wk::db::Aenderungen::geaendert);
        const int meins = fctMarkierungSetzen(t, f.knotentyp, f.id);
        const int fremd = alsAndere([&] { return fctMarkierungSetzen(t, f.knotentyp, f.id); });
        EXPECT_EQ(k.zahl(QStringLiteral("select ziel_typ from vtag where id=:ID"), {{"ID", meins}}), f.gespeichert);
        EXPECT_EQ(k.zahl(QStringLiteral("select ziel_id from vtag where id=:ID"), {{"ID", meins}}), f.id);
        EXPECT_EQ(fctAnzahlMarkierungen(f.gespeichert, f.id), 1);
        // Asserted rather than expected, because spy.first() would be invalid on an empty spy.
        ASSERT_EQ(spy.count(), 2);
        const auto a = spy.first().first().value<wk::db::Aenderung>();
        EXPECT_EQ(a.art, wk::db::Satzart::Markierung);
        EXPECT_EQ(a.id, meins);
        EXPECT_EQ(a.eltern, int(f.id));
        // My key does not remove the other user's assignment, nor his mine.
        EXPECT_FALSE(fctMarkierungLoeschen(fremd));
        EXPECT_FALSE(alsAndere([&] { return fctMarkierungLoeschen(meins); }));
        EXPECT_TRUE(fctMarkierungLoeschen(meins));
        EXPECT_EQ(fctAnzahlMarkierungen(f.gespeichert, f.id), 0);
        // Deleting mine left the other user's assignment in place, so his count is one higher than
        // at the start of this round.
        EXPECT_EQ(alsAndere([&] { return fctAnzahlMarkierungen(f.gespeichert, f.id); }), fremdVorher + 1);
    }

    // "Alle Markierungen entfernen": mine go, the other user's stay; "No" at
    // the last question takes the deletes back.
    fctMarkierungSetzen(t, typ::Weg, weg);
    // Two own assignments on the route, which is why the expected message below reports 2 deleted
    // records.
    fctMarkierungSetzen(markierungstyp::Vorsteigen, typ::Weg, weg);
    const qint64 fremde = vtag(andererNutzer);
    // Scripted answers in order: yes to the first question, no to the final confirmation. The
    // deletes are rolled back, so vtag(nutzer) is still 2.
    dialoge_->antworten = {true, false};
    EXPECT_EQ(pcdAlleMarkierungenEntfernen(), Ausgang::Verworfen);
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("2 Datensätze wurden gelöscht.\rLöschvorgang endgültig bestätigen!"));
    EXPECT_EQ(vtag(nutzer), 2);
    dialoge_->antworten = {true, true};
    EXPECT_EQ(pcdAlleMarkierungenEntfernen(), Ausgang::Behalten);
    EXPECT_EQ(vtag(nutzer), 0);
    EXPECT_EQ(vtag(andererNutzer), fremde);
    // Nothing left: it ends after the first question.
    dialoge_->leeren();
    dialoge_->antworten = {true};
    EXPECT_EQ(pcdAlleMarkierungenEntfernen(), Ausgang::Nichts);
    // A single recorded entry shows that, with no own assignments left, the command stops after
    // its first question and returns Nichts.
    EXPECT_EQ(dialoge_->eintraege.size(), 1);
}

TEST_F(Markierungen, ZaehlungenMitNotizUndOhneSymbol)
{
    const int versteckt = neuerTag(QStringLiteral("Versteckt"), {7});
    k.sql(QStringLiteral("update tags set shk='F' where id=:ID"), {{"ID", versteckt}});
    fctMarkierungSetzen(markierungstyp::Vorsteigen, typ::Weg, weg);
    const int mitNotiz = fctMarkierungSetzen(markierungstyp::Nachsteigen, typ::Weg, weg);
    k.sql(QStringLiteral("update vtag set notiz='Bald!' where id=:ID"), {{"ID", mitNotiz}});
    fctMarkierungSetzen(versteckt, typ::Weg, weg);
    // The other user's assignment of the same tag must not raise any of the counts below; only the
    // three own ones count.
    alsAndere([&] { return fctMarkierungSetzen(versteckt, typ::Weg, weg); });
    EXPECT_EQ(fctAnzahlMarkierungen(typ::Weg, weg), 3);
    EXPECT_EQ(fctAnzahlMarkierungen(typ::Weg, weg, markierungstyp::Vorsteigen), 1);
    EXPECT_EQ(fctAnzahlMarkierungenMitNotiz(typ::Weg, weg), 1);
    // Exactly one own assignment counts as without symbol, and it is not the Vorsteigen one, since
    // filtering by that type gives 0.
    EXPECT_EQ(fctAnzahlMarkierungenOhneSymbol(typ::Weg, weg), 1);
    EXPECT_EQ(fctAnzahlMarkierungenOhneSymbol(typ::Weg, weg, markierungstyp::Vorsteigen), 0);
}

TEST_F(Markierungen, TagAnsichtZeigtTypenUndMarkierteEintraege)
{
    // oben gets symbol 150 and a sub-tag; leer is only assigned by the other user.
    const int oben = neuerTag(QStringLiteral("AAA Touren"), {6, 7, 8, 104}, 0, 150);
    const int unter = neuerTag(QStringLiteral("Sommer"), {7}, oben);
    const int leer = neuerTag(QStringLiteral("AAB Leer"), {7});
    fctMarkierungSetzen(oben, typ::Weg, weg);
    fctMarkierungSetzen(oben, typ::Gipfel, gipfel);
    fctMarkierungSetzen(oben, typ::KalenderBegehung, begehung);
    fctMarkierungSetzen(oben, typ::Tag, tagAlsSekunden(QDate(2024, 5, 17)));
    alsAndere([&] { return fctMarkierungSetzen(leer, typ::Weg, weg); });

    baum->pcdAnsichtWechseln(ansicht::Markierungen);
    // In the tag view, type nodes are found by kind typ::Markierungstyp and the tag id.
    TKnoten* t = knoten(typ::Markierungstyp, oben);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->bild(), 150);
    EXPECT_TRUE(t->hatKinder());
    // Another user's assignments give no expand button; no symbol is the default one.
    TKnoten* l = knoten(typ::Markierungstyp, leer);
    ASSERT_TRUE(l);
    EXPECT_FALSE(l->hatKinder());
    EXPECT_EQ(l->bild(), StandardSymbol);

    // Expanding the type lists its sub-tag first and then its tagged records, each entry rendered
    // here as its kind number and label.
    baum->expandieren(t);
    QStringList texte;
    for (int i = 0; i < t->childCount(); ++i) texte << QString::number(t->kind(i)->typ()) + QLatin1Char(' ') + t->child(i)->text(0);
    EXPECT_EQ(texte, (QStringList{QStringLiteral("46 Sommer"), QStringLiteral("6 Markierturm"),
                                  QStringLiteral("7 ") + wk::db::fctWegText(weg),
                                  QStringLiteral("8 ") + wk::db::fctBegehungText(begehung),
                                  QStringLiteral("104 17. 05. 2024")}));
    EXPECT_TRUE(wk::db::fctWegText(weg).startsWith(QStringLiteral("Markierturm, Markierweg")));
    // Index 2 is the route entry; its BezugID points back to the type it was listed under.
    TKnoten* wegEintrag = t->kind(2);
    EXPECT_EQ(wegEintrag->daten.BezugID, oben);
    EXPECT_EQ(wegEintrag->daten.Begangen, 2);   // I led it
    // The entries open like their kind: the route shows its ascent and its tag.
    baum->expandieren(wegEintrag);
    EXPECT_TRUE(knoten(typ::Begehung, begehung));
    // After the route entry was expanded, the sub-tag node is still a child of the type node.
    EXPECT_EQ(knoten(typ::Markierungstyp, unter)->eltern(), t);

    // A new assignment of the type shows in the open type node.
    fctMarkierungSetzen(oben, typ::Region, region);
    // No reload is called here: setting the tag by itself must put the region entry into the open
    // type node.
    EXPECT_TRUE(knoten(typ::Region, region));
}

TEST_F(Markierungen, GesetztImBaumErscheintUnterDemKnoten)
{
    // Geographic view: the route's tag node appears under the open route; the
    // closed summit gets its expand button.
    const int kahl = k.gipfel(gebiet, QStringLiteral("Kahler Kopf"));
    baum->pcdGeografischeWurzel();
    TKnoten* w = baum->fctZumDatensatz(typ::Weg, weg);
    ASSERT_TRUE(w);
    baum->expandieren(w);
    TKnoten* g = w->eltern();
    g->setExpanded(false);
    const int gipfelTag = neuerTag(QStringLiteral("Aussicht"), {6});
    TKnoten* leer = knoten(typ::Gipfel, kahl);
    ASSERT_TRUE(leer);
    ASSERT_FALSE(leer->hatKinder());
    // Setting a tag on a closed, childless node only gives it the expand button; the node is not
    // opened.
    ASSERT_TRUE(pcdMarkierungSetzen(*baum, gipfelTag, leer));
    EXPECT_TRUE(leer->hatKinder());
    EXPECT_FALSE(leer->isExpanded());
    // A record kind the tree cannot tag: refused.
    baum->umgebung().statusText(1, QStringLiteral("alt"));
    EXPECT_FALSE(pcdMarkierungSetzen(*baum, gipfelTag, knoten(typ::Land, land)));
    EXPECT_EQ(baum->umgebung().statusText(1), QString());
    baum->expandieren(g);
    w = knoten(typ::Weg, weg);
    baum->expandieren(w);
    const int vorher = w->childCount();
    EXPECT_TRUE(pcdMarkierungSetzen(*baum, markierungstyp::Vorsteigen, w));
    EXPECT_EQ(baum->umgebung().statusText(1), QStringLiteral("Tag gesetzt"));
    // The new assignment is appended as the last child, as a Markierung node without an expand
    // button.
    EXPECT_EQ(w->childCount(), vorher + 1);
    TKnoten* neu = w->kind(w->childCount() - 1);
    EXPECT_EQ(neu->typ(), typ::Markierung);
    EXPECT_EQ(neu->text(0), QStringLiteral("vorsteigen"));
    EXPECT_FALSE(neu->hatKinder());

    // Calendar view: a day is stored with its seconds, the node shows at once.
    baum->pcdAnsichtWechseln(ansicht::Kalendarisch);
    // The day node is expanded before the tag is set, so the new assignment node appears at once.
    TKnoten* tagKnoten = baum->fctZumDatum(QDate(2024, 5, 17));
    ASSERT_TRUE(tagKnoten);
    baum->expandieren(tagKnoten);
    const int tagTyp = neuerTag(QStringLiteral("Klettertag"), {104});
    ASSERT_TRUE(pcdMarkierungSetzen(*baum, tagTyp, tagKnoten));
    // The stored ziel_id is the day's seconds value, and tagAusSekunden turns it back into the
    // same date.
    EXPECT_EQ(k.zahl(QStringLiteral("select ziel_id from vtag where tag_id=:T and ziel_typ=104"), {{"T", tagTyp}}),
              tagAlsSekunden(QDate(2024, 5, 17)));
    EXPECT_EQ(tagAusSekunden(tagAlsSekunden(QDate(2024, 5, 17))), QDate(2024, 5, 17));
    // The assignment node is looked up by its vtag id, which is read back from the table.
    EXPECT_TRUE(knoten(typ::Markierung, int(k.zahl(QStringLiteral("select id from vtag where tag_id=:T"), {{"T", tagTyp}}))));
}

TEST_F(Markierungen, AuswahlZeigtVerwendbareTagsInPassenderHoehe)
{
    baum->pcdAnsichtWechseln(ansicht::Kalendarisch);
    TKnoten* tagKnoten = baum->fctZumDatum(QDate(2024, 5, 17));
    ASSERT_TRUE(tagKnoten);
    TForm_PopUpTAGS auswahl(*baum);
    // Nothing usable for days in the template: the chooser does not show.
    EXPECT_FALSE(auswahl.zeigen(tagKnoten, QPoint(200, 200)));
    EXPECT_FALSE(auswahl.isVisible());
    struct Fall {
        int neue;
        int hoehe;
    };
    int alle = 0;
    // Tags accumulate across the cases, so the heights are checked at 1, 3 and 30 usable tags: 50,
    // 60 and 400 pixels.
    for (const Fall& f : {Fall{1, 50}, Fall{2, 60}, Fall{27, 400}}) {
        for (int i = 0; i < f.neue; ++i) neuerTag(QStringLiteral("Tag %1").arg(++alle), {104});
        SCOPED_TRACE(alle);
        // The chooser is shown afresh each round, and its node count must equal all tags made so
        // far, since the template has none usable for days.
        ASSERT_TRUE(auswahl.zeigen(tagKnoten, QPoint(200, 200)));
        EXPECT_EQ(auswahl.anzahlKnoten(), alle);
        EXPECT_EQ(auswahl.height(), f.hoehe);
    }
    // A sub-type shows under its type; one not usable for the kind does not.
    const int oben = neuerTag(QStringLiteral("AAA Oben"), {104});
    neuerTag(QStringLiteral("Darunter"), {104}, oben);
    // "Nur Wege" is a child of oben but is not usable for the day node's kind, so oben shows
    // exactly one child.
    neuerTag(QStringLiteral("Nur Wege"), {7}, oben);
    ASSERT_TRUE(auswahl.zeigen(tagKnoten, QPoint(200, 200)));
    QTreeWidgetItem* o = auswahl.TreeTags->topLevelItem(0);
    ASSERT_EQ(o->text(0), QStringLiteral("AAA Oben"));
    ASSERT_EQ(o->childCount(), 1);
    EXPECT_EQ(o->child(0)->text(0), QStringLiteral("Darunter"));
    // A click sets the tag on the day and puts the chooser away.
    auswahl.waehlen(o->child(0));
    EXPECT_FALSE(auswahl.isVisible());
    EXPECT_EQ(fctAnzahlMarkierungen(typ::Tag, tagAlsSekunden(QDate(2024, 5, 17))), 1);
    // Darunter was created after oben, so its id, kept as letzterTag, is greater.
    EXPECT_GT(auswahl.letzterTag(), oben);
    // Countries take no tags: no "Markieren ..." for them.
    EXPECT_FALSE(fctMarkierenMoeglich(typ::Land));
    EXPECT_TRUE(fctMarkierenMoeglich(typ::Weg));
    // oben was made usable for only one kind, the one given for days, so it is not usable for
    // routes.
    EXPECT_FALSE(fctVerwendbar(oben, typ::Weg));
    EXPECT_TRUE(fctVerwendbar(markierungstyp::Vorsteigen, typ::Weg));
}

TEST_F(Markierungen, FehlendenGradMarkieren)
{
    // Five routes without grade, two of them already tagged; one tag on a
    // route that has a grade now.
    const auto ohneGrad = [&] {
        // Counts routes whose two grade columns are both null or 0, restricted to typ below 10.
        return k.zahl(QStringLiteral("select count(*) from wege where coalesce(grdx,0)=0 and coalesce(grdsp,0)=0 and typ<10"));
    };
    const qint64 basis = ohneGrad();
    QList<int> wege;
    for (int i = 0; i < 5; ++i) wege << k.weg(gipfel, QStringLiteral("Ohne Grad %1").arg(i));
    ASSERT_EQ(ohneGrad(), basis + 5);
    fctMarkierungSetzen(markierungstyp::GradFehlt, typ::Weg, wege[0]);
    fctMarkierungSetzen(markierungstyp::GradFehlt, typ::Weg, wege[1]);
    // This own assignment on weg no longer applies and should be offered for removal; the other
    // user's one on the same route must survive the cleanup.
    fctMarkierungSetzen(markierungstyp::GradFehlt, typ::Weg, weg);   // has grade 7
    alsAndere([&] { return fctMarkierungSetzen(markierungstyp::GradFehlt, typ::Weg, weg); });
    // neue is the ungraded routes not yet tagged: basis + 5 minus the two already tagged. With
    // basis 0 the first question is built from textFehlerMarkiert(5, 3), the text checked just
    // below.
    const qint64 neue = basis + 3;
    EXPECT_EQ(textFehlerMarkiert(5, 3), QStringLiteral("Derzeit sind 5 Fehler markiert.\rEs sind 3 weitere Fehler vorhanden."));
    // The count of one and the count of zero each get their own wording.
    EXPECT_EQ(textFehlerMarkiert(1, 0), QStringLiteral("Derzeit ist eine Fehler markiert.\rEs sind keine weiteren Fehler vorhanden."));

    // "No" at the end takes everything back.
    dialoge_->antworten = {true, true, false};
    // Answers: mark the missing ones, remove the stale one, then no to the final confirmation,
    // which takes everything back. The count of 3 is the current user's own assignments from
    // before the run.
    EXPECT_FALSE(pcdFehlendenGradMarkieren());
    ASSERT_GE(dialoge_->eintraege.size(), 4);
    EXPECT_EQ(dialoge_->eintraege[0].text,
              textFehlerMarkiert(basis + 5, neue) + QStringLiteral("\rMöchtest du diese Fehler jetzt markieren?"));
    EXPECT_EQ(dialoge_->eintraege[1].text, textVeraltet(1) + QStringLiteral("\rMöchtest du diese nicht mehr zutreffenden "
                                                                             "Markierungen jetzt entfernen?"));
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Alle Änderungen zurückgenommen!"));
    EXPECT_EQ(fctAnzahlEintraege(markierungstyp::GradFehlt), 3);

    dialoge_->antworten = {true, true, true};
    EXPECT_TRUE(pcdFehlendenGradMarkieren());
    // Once confirmed, every ungraded route is tagged and the current user's stale assignment on
    // weg is gone, while the other user's stays.
    EXPECT_EQ(fctAnzahlEintraege(markierungstyp::GradFehlt), basis + 5);
    EXPECT_EQ(fctAnzahlMarkierungen(typ::Weg, weg, markierungstyp::GradFehlt), 0);
    EXPECT_EQ(alsAndere([&] { return fctAnzahlMarkierungen(typ::Weg, weg, markierungstyp::GradFehlt); }), 1);
}

TEST_F(Markierungen, NutzerunabhaengigeMarkierungUebertragen)
{
    // basis is the number of routes already flagged x='T'; flagging weg raises the number to be
    // transferred by one.
    const qint64 basis = k.zahl(QStringLiteral("select count(*) from wege where x='T'"));
    k.sql(QStringLiteral("update wege set x='T' where id=:ID"), {{"ID", weg}});
    // A single no keeps nothing: the command reports the discarded changes and returns false.
    dialoge_->antworten = {false};
    EXPECT_FALSE(pcdNutzerunabhaengigUebertragen());
    EXPECT_EQ(dialoge_->eintraege[0].text, textUebertragen(basis + 1) + QStringLiteral("\rMöchtest du diese Änderungen jetzt speichern?"));
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Änderungen wieder verworfen!"));
    EXPECT_EQ(fctAnzahlEintraege(markierungstyp::Nutzerunabhaengig), 0);
    dialoge_->antworten = {true};
    EXPECT_TRUE(pcdNutzerunabhaengigUebertragen());
    EXPECT_EQ(fctAnzahlEintraege(markierungstyp::Nutzerunabhaengig), basis + 1);
    // Run again after everything was transferred, nothing is left, so the command ends with a
    // message and asks no question.
    dialoge_->leeren();
    EXPECT_FALSE(pcdNutzerunabhaengigUebertragen());
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Keine Markierungen zuzufügen."));
    EXPECT_EQ(textUebertragen(1), QStringLiteral("Eine Markierung zugefügt."));
}

TEST_F(Markierungen, FormularDerZuordnung)
{
    const int id = fctMarkierungSetzen(markierungstyp::Vorsteigen, typ::Weg, weg);
    const int fremd = alsAndere([&] { return fctMarkierungSetzen(markierungstyp::Vorsteigen, typ::Weg, weg); });
    // Registered with the tree, the record set takes part in the tree click further down, which
    // stores the typed note.
    auto ds = setTagsAnlegen();
    baum->weitererDatensatz(ds.get());
    TFrameTAGS frame(*ds);
    // The other user's assignment is refused, and the delete button stays disabled.
    EXPECT_FALSE(frame.pcdMarkierungZeigen(fremd));
    EXPECT_FALSE(frame.BtnLoeschen->isEnabled());
    ASSERT_TRUE(frame.pcdMarkierungZeigen(id));
    EXPECT_EQ(frame.LblSchluessel->text(), QString::number(id));
    EXPECT_EQ(frame.EdtInfo->text(), QStringLiteral("Wege, die ich vorsteigen möchte"));
    // No document is linked yet, so the show button is disabled.
    EXPECT_FALSE(frame.BtnAnzeigen->isEnabled());

    // A note typed is kept when the tree is clicked.
    frame.EdtNotiz->setPlainText(QStringLiteral("Mit Jörg im Herbst"));
    baum->pcdGeografischeWurzel();
    baum->TreeMainClick();
    EXPECT_EQ(dm().fctSQLErsterWert(QStringLiteral("select notiz from vtag where id=:ID"), {{"ID", id}}).toString(),
              QStringLiteral("Mit Jörg im Herbst"));

    // A linked document: chosen, shown; gone, reported.
    const QString datei = ordner().datei(QStringLiteral("topo.txt"));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Topo");
    f.close();
    // The next scripted answer is the file path that dokumentWaehlen receives.
    dialoge_->antworten = {datei};
    frame.dokumentWaehlen();
    EXPECT_TRUE(frame.BtnAnzeigen->isEnabled());
    // Showing is observed through the dokumentZeigen signal and its path argument.
    QSignalSpy zeigen(&frame, &TFrameTAGS::dokumentZeigen);
    frame.anzeigen();
    ASSERT_EQ(zeigen.count(), 1);
    // Both paths are normalised so that differing separators or redundant parts cannot make equal
    // paths compare unequal.
    EXPECT_EQ(QDir::cleanPath(zeigen.first().first().toString()), QDir::cleanPath(datei));
    // Saved before the file is deleted, so the link is stored and the next anzeigen reports the
    // missing file.
    ASSERT_TRUE(frame.speichern());
    QFile::remove(datei);
    frame.anzeigen();
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Die verknüpfte Datei konnte nicht gefunden werden!"));

    // With a note it asks before deleting; "No" keeps it.
    dialoge_->antworten = {false};
    // The note typed earlier is still on the assignment, so loeschen asks first, and no keeps the
    // assignment.
    EXPECT_FALSE(frame.loeschen());
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Möchtest du diese Markierung und die Notiz dazu jetzt löschen?"));
    dialoge_->antworten = {true};
    EXPECT_TRUE(frame.loeschen());
    EXPECT_EQ(fctAnzahlMarkierungen(typ::Weg, weg), 0);
    // Without a note, at once.
    const int ohne = fctMarkierungSetzen(markierungstyp::Nachsteigen, typ::Weg, weg);
    // With the frame showing an assignment that has no note, loeschen records no dialog at all.
    ASSERT_TRUE(frame.pcdMarkierungZeigen(ohne));
    dialoge_->leeren();
    EXPECT_TRUE(frame.loeschen());
    EXPECT_TRUE(dialoge_->eintraege.isEmpty());
    // The other user's Vorsteigen assignment on the route is still there.
    EXPECT_EQ(alsAndere([&] { return fctAnzahlMarkierungen(typ::Weg, weg); }), 1);
}

TEST_F(Markierungen, Lesezeichen)
{
    QList<int> ziele;
    for (int i = 0; i < 12; ++i) ziele << k.gipfel(gebiet, QStringLiteral("Ziel %1").arg(i));
    baum->pcdGeografischeWurzel();
    TKnoten* w = baum->fctZumDatensatz(typ::Weg, weg);
    ASSERT_TRUE(w);
    EXPECT_TRUE(pcdLesezeichenZufuegen(*baum, w));
    EXPECT_TRUE(fctHatLesezeichen(typ::Weg, weg));
    EXPECT_FALSE(alsAndere([&] { return fctHatLesezeichen(typ::Weg, weg); }));
    const LesezeichenSatz l = letzteLesezeichen(1).value(0);
    EXPECT_EQ(l.zielId, weg);
    EXPECT_EQ(l.ansicht, ansicht::Geografisch);
    // The title joins the parent node's text and the trimmed route text with a comma and a space.
    EXPECT_EQ(l.titel, w->eltern()->text(0) + QStringLiteral(", ") + w->text(0).trimmed());
    EXPECT_TRUE(l.info.startsWith(QStringLiteral("TL Markierregion")));
    // The guid is 32 characters long and finds the same bookmark again.
    EXPECT_EQ(l.guid.size(), 32);
    EXPECT_EQ(lesezeichenNachGuid(l.guid).id, l.id);

    // Twelve more: the menu takes the ten latest; adding one again moves it first.
    for (int z : ziele) {
        TKnoten* g = baum->fctZumDatensatz(typ::Gipfel, z);
        ASSERT_TRUE(g);
        pcdLesezeichenZufuegen(*baum, g);
        // The waits keep the additions apart in time, which the order returned by
        // letzteLesezeichen relies on.
        QTest::qWait(5);
    }
    EXPECT_EQ(letzteLesezeichen(10).size(), 10);
    QTest::qWait(20);
    // Adding an existing bookmark returns false yet moves it to the front, and the count shows no
    // second row was made for it.
    EXPECT_FALSE(pcdLesezeichenZufuegen(*baum, knoten(typ::Weg, weg)));
    EXPECT_EQ(letzteLesezeichen(1).value(0).zielId, weg);
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from lesezeichen where nid=:N and ziel_typ=7"), {{"N", nutzer}}), 1);

    // Going to it from another view; a bookmark of a record that is gone fails.
    baum->pcdAnsichtWechseln(ansicht::Kalendarisch);
    // Jumping to the bookmark switches back to its geographic view and selects the route.
    EXPECT_TRUE(fctZumLesezeichen(*baum, alsBaumLesezeichen(lesezeichenNachGuid(l.guid))));
    EXPECT_EQ(baum->ansicht(), ansicht::Geografisch);
    EXPECT_EQ(baum->ausgewaehlt()->id(), weg);
    LesezeichenSatz weg2 = l;
    // A target id with no record behind it makes the jump fail.
    weg2.zielId = 999999;
    EXPECT_FALSE(fctZumLesezeichen(*baum, alsBaumLesezeichen(weg2)));

    // A calendar ascent opens under its day; a person node selects nothing.
    baum->pcdAnsichtWechseln(ansicht::Kalendarisch);
    TKnoten* tagKnoten = baum->fctZumDatum(QDate(2024, 5, 17));
    ASSERT_TRUE(tagKnoten);
    baum->expandieren(tagKnoten);
    TKnoten* kb = knoten(typ::KalenderBegehung, begehung);
    ASSERT_TRUE(kb);
    pcdLesezeichenZufuegen(*baum, kb);
    baum->pcdAnsichtWechseln(ansicht::Geografisch);
    EXPECT_TRUE(fctZumLesezeichen(*baum, alsBaumLesezeichen(letzteLesezeichen(1).value(0))));
    EXPECT_EQ(baum->ansicht(), ansicht::Kalendarisch);
    EXPECT_EQ(baum->ausgewaehlt()->typ(), typ::KalenderBegehung);
    EXPECT_EQ(baum->ausgewaehlt()->id(), begehung);
    // A hand-built person bookmark: the call fails, but the view still switches to Personen.
    TLesezeichenDaten person;
    person.ANSICHT = ansicht::Personen;
    person.ZIEL_TYP = typ::Person;
    person.ZIEL_ID = ich;
    EXPECT_FALSE(fctZumLesezeichen(*baum, person));
    EXPECT_EQ(baum->ansicht(), ansicht::Personen);

    // Removed again: only mine.
    alsAndere([&] {
        // The other user saves a copy of the route bookmark under a new guid, so deleting mine
        // must leave his.
        LesezeichenSatz s = l;
        s.guid = wk::db::TDM1::fctNeueGUID();
        return fctLesezeichenSpeichern(s);
    });
    EXPECT_TRUE(fctLesezeichenLoeschen(typ::Weg, weg));
    EXPECT_FALSE(fctHatLesezeichen(typ::Weg, weg));
    EXPECT_TRUE(alsAndere([&] { return fctHatLesezeichen(typ::Weg, weg); }));
}

} // namespace

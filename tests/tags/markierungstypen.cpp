// Tag types: created with their usability on two levels only, built-in types
// never deleted, deleting a type asks with every user's assignments and takes
// them along in one step, and removing the user's own assignments of a type.
#include "Katalog.h"
#include "TestDm.h"
#include "db/Aenderungen.h"
#include "tags/Markierungen.h"
#include "tags/Markierungstypen.h"

#include <QSignalSpy>

using namespace wk::tags;
using wk::test::Katalog;

namespace {

// Fixture for the tag type tests: SetUp adds the user, a second user and one summit with three
// routes, which setzen and neu then build on.
class Markierungstypen : public wk::test::DmTest {
protected:
    void SetUp() override
    {
        DmTest::SetUp();
        // If the base setup failed fatally there is no usable database, so nothing is built on it.
        if (HasFatalFailure()) return;
        ich = k.ich();
        nutzer = k.ichNutzer();
        // A second user, whose assignments the deletion tests expect to be counted and removed
        // along with the type.
        andere = k.nutzerVon(k.nutzerPerson(QStringLiteral("Andere"), QStringLiteral("Anna")));
        const int gebiet = k.gebiet(k.region(QStringLiteral("Typregion"), QStringLiteral("TRG"), k.land(QStringLiteral("TL"))),
                                    QStringLiteral("Typgebiet"));
        gipfel = k.gipfel(gebiet, QStringLiteral("Typturm"));
        for (int i = 0; i < 3; ++i) wege << k.weg(gipfel, QStringLiteral("Typweg %1").arg(i), 5);
    }
    // An assignment of the user nid, written as the other user would have it.
    void setzen(int tagId, int wegId, int nid)
    {
        // Writes straight into vtag with SQL, so any user key can be given; the target kind 7 is
        // the same value neu passes as its default usability.
        k.sql(QStringLiteral("insert into vtag (ziel_typ, ziel_id, nutzer_id, tag_id) values (7, :Z, :N, :T)"),
              {{"Z", wegId}, {"N", nid}, {"T", tagId}});
    }
    // Creates a type through the program's own function and returns its key, which is 0 when
    // creation is refused (see the checks with fehler below); by default a top-level type usable
    // for 7.
    int neu(const QString& titel, int parent = 0, QVector<int> arten = {7})
    {
        MarkierungstypDaten t;
        t.titel = titel;
        t.parent = parent;
        return markierungstypAnlegen(t, arten);
    }
    qint64 zahl(const QString& sql, const wk::db::Parameter& p = {}) { return k.zahl(sql, p); }

    Katalog k;
    int ich = 0, nutzer = 0, andere = 0, gipfel = 0;
    QVector<int> wege;
};

TEST_F(Markierungstypen, AnlegenMitVerwendbarkeitAufZweiEbenen)
{
    // The spy starts before the first creation, so its single entry shows that creating a type
    // sends exactly one change notice.
    QSignalSpy spy(&wk::db::Aenderungen::instanz(), &wk::db::Aenderungen::geaendert);
    // The title comes back trimmed: "  Projekte  " is read as "Projekte".
    const int oben = neu(QStringLiteral("  Projekte  "), 0, {6, 7});
    // The key must come out above 68, the key written by hand for the NeuerWeg row in
    // VorgegebeneTypenBleiben.
    ASSERT_GT(oben, 68);
    MarkierungstypDaten t = markierungstypLesen(oben);
    EXPECT_EQ(t.titel, QStringLiteral("Projekte"));
    EXPECT_EQ(t.ebene, 0);
    EXPECT_EQ(t.icon, StandardSymbol);   // no symbol chosen
    EXPECT_TRUE(t.hinterKnoten);
    EXPECT_FALSE(t.vorgabe);
    EXPECT_TRUE(fctVerwendbar(oben, 6));
    EXPECT_TRUE(fctVerwendbar(oben, 7));
    EXPECT_FALSE(fctVerwendbar(oben, 8));
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy[0][0].value<wk::db::Aenderung>().art, wk::db::Satzart::Markierungstyp);

    // A child of a top-level type gets level 1.
    const int unter = neu(QStringLiteral("Sommer"), oben);
    ASSERT_GT(unter, 0);
    EXPECT_EQ(markierungstypLesen(unter).ebene, 1);
    EXPECT_EQ(markierungstypLesen(unter).parent, oben);

    // No third level, no type without a title: nothing is written.
    const qint64 vorher = zahl(QStringLiteral("select count(*) from tags"));
    QString fehler;
    MarkierungstypDaten tief;
    tief.titel = QStringLiteral("zu tief");
    tief.parent = unter;
    // The parent is already on level 1, so the new type would sit on a third level: refused with 0
    // and the message.
    EXPECT_EQ(markierungstypAnlegen(tief, {}, &fehler), 0);
    EXPECT_EQ(fehler, QStringLiteral("Falsche Zuordnung! Übergeordneter Typ nicht korrekt!"));
    MarkierungstypDaten leer;
    leer.titel = QStringLiteral("   ");
    // A title of spaces only counts as no title.
    EXPECT_EQ(markierungstypAnlegen(leer, {}, &fehler), 0);
    EXPECT_EQ(fehler, QStringLiteral("Es wurde kein Titel angegeben."));
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from tags")), vorher);

    // The usability is written back line by line.
    verwendbarkeitSpeichern(oben, {8});
    EXPECT_FALSE(fctVerwendbar(oben, 7));
    EXPECT_TRUE(fctVerwendbar(oben, 8));
}

TEST_F(Markierungstypen, VorgegebeneTypenBleiben)
{
    // Built-in by their flag, and the keys the program uses even without it (68).
    for (int id : {markierungstyp::Vorsteigen, markierungstyp::GradFehlt, markierungstyp::NeuerWeg}) {
        SCOPED_TRACE(id);
        // For NeuerWeg, row 68 is written or overwritten with vorgabe 'F', so only its key can
        // keep it from being deleted.
        if (id == markierungstyp::NeuerWeg)
            k.sql(QStringLiteral("update or insert into tags (id, titel, vorgabe) values (68, 'Neuer Weg', 'F') matching (id)"));
        // An assignment is set first, so the count below shows that a refused delete also leaves
        // the assignments in place.
        setzen(id, wege[0], nutzer);
        dialoge_->leeren();
        // A yes is queued, so the refusal cannot come from the user answering no.
        dialoge_->antworten = {true};
        EXPECT_FALSE(markierungstypLoeschen(id));
        EXPECT_EQ(dialoge_->letzterText(),
                  QStringLiteral("Dieser Typ gehört zu den Grunddaten des Programms.\rDer Markierungstyp kann nicht gelöscht werden."));
        EXPECT_EQ(zahl(QStringLiteral("select count(*) from tags where id=:T"), {{"T", id}}), 1);
        EXPECT_EQ(zahl(QStringLiteral("select count(*) from vtag where tag_id=:T"), {{"T", id}}), 1);
    }
    // A type the user made below a built-in one can go.
    const int unter = neu(QStringLiteral("bald"), markierungstyp::Vorsteigen);
    // Yes to the delete question: a built-in parent does not block deleting its user-made child.
    dialoge_->antworten = {true};
    EXPECT_TRUE(markierungstypLoeschen(unter));
    // The row with key 3 is still there after the child goes.
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from tags where id=3")), 1);
}

TEST_F(Markierungstypen, LoeschenFragtMitAllenZuordnungenUndNimmtSieMit)
{
    const int oben = neu(QStringLiteral("Projekte"));
    const int unter = neu(QStringLiteral("Sommer"), oben);
    // Two assignments on the top type (one per user) and one of the other user on the sub-type: 3
    // in all, 2 of them by the other user; the one on fremd stays outside the count.
    setzen(oben, wege[0], nutzer);
    setzen(oben, wege[1], andere);
    setzen(unter, wege[2], andere);
    const int fremd = neu(QStringLiteral("Fremd"));
    setzen(fremd, wege[0], nutzer);

    // No: everything stays.
    dialoge_->antworten = {false};
    // Answering no returns false and deletes nothing; the question still states the counts.
    EXPECT_FALSE(markierungstypLoeschen(oben));
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Möchtest du den Markierungstyp \"Projekte\" jetzt löschen?"
                                                      "\r(Einschließlich eines Untertyps!)"
                                                      "\rDabei werden 3 gesetzte Markierungen gelöscht, davon 2 von anderen Nutzern."));
    // Counting with sub-types included still gives 2 + 1 = 3 after the refusal.
    EXPECT_EQ(anzahlZuordnungenAlle(oben, true), 3);

    // Yes: the type, its sub-type and every user's assignments go in one notice.
    QSignalSpy spy(&wk::db::Aenderungen::instanz(), &wk::db::Aenderungen::geaendert);
    dialoge_->antworten = {true};
    EXPECT_TRUE(markierungstypLoeschen(oben));
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from tags where id in (:A, :B)"), {{"A", oben}, {"B", unter}}), 0);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from vtag where tag_id in (:A, :B)"), {{"A", oben}, {"B", unter}}), 0);
    // The unrelated type's assignment on the same route stays.
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from vtag where tag_id=:T"), {{"T", fremd}}), 1);
    ASSERT_EQ(spy.size(), 1);
    const auto a = spy[0][0].value<wk::db::Aenderung>();
    // One notice of kind Stapel carries both record kinds instead of one notice per row.
    EXPECT_EQ(a.vorgang, wk::db::Vorgang::Stapel);
    EXPECT_TRUE(a.arten.contains(wk::db::Satzart::Markierungstyp));
    EXPECT_TRUE(a.arten.contains(wk::db::Satzart::Markierung));

    // A type nobody uses asks the plain question.
    dialoge_->antworten = {true};
    // A type with no sub-type and no assignments gets the question without the extra lines.
    EXPECT_TRUE(markierungstypLoeschen(neu(QStringLiteral("leer"))));
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Möchtest du den Markierungstyp \"leer\" jetzt löschen?"));
}

TEST_F(Markierungstypen, EigeneZuordnungenEntfernen)
{
    const int oben = neu(QStringLiteral("Projekte"));
    const int unter = neu(QStringLiteral("Sommer"), oben);
    // The user's own assignments are 3 on the top type plus 2 on the sub-type; the other user's
    // one on the top type has to survive.
    for (int w : wege) setzen(oben, w, nutzer);
    setzen(unter, wege[0], nutzer);
    setzen(unter, wege[1], nutzer);
    setzen(oben, wege[0], andere);

    dialoge_->antworten = {true};
    // Returns 5, the user's own 3 + 2.
    EXPECT_EQ(pcdZuordnungenLoeschen(oben, true), 5);
    // Two dialog entries: the question, then the result naming 3 direct and 2 subordinate entries.
    ASSERT_EQ(dialoge_->eintraege.size(), 2);
    EXPECT_EQ(dialoge_->eintraege[0].text, QStringLiteral("Möchtest du alle gesetzten Markierungen \"Projekte\" jetzt löschen?"
                                                          "\r(Einschließlich Untereinträge!)"));
    EXPECT_EQ(dialoge_->eintraege[1].text, QStringLiteral("3 Einträge  gelöscht.und 2 untergeordnete Einträge gelöscht."));
    // The other user's assignment stays.
    EXPECT_EQ(anzahlZuordnungenAlle(oben, true), 1);
    // One entry without subordinate entries gives the singular wording.
    EXPECT_EQ(textZuordnungenGeloescht(1, false, 0), QStringLiteral("Einen Eintrag  gelöscht."));
}

} // namespace

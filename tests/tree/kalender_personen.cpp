// The person view: partners by initial letter, their first ascents and
// other ascents, "Nur gemeinsame Begehungen".
#include "baum_fixture.h"

#include "tree/Personen.h"

using namespace wk::tree;
using wk::test::Katalog;

namespace {

class Personen : public wk::test::BaumTest {
protected:
    void SetUp() override
    {
        BaumTest::SetUp();
        if (HasFatalFailure()) return;
        // The country id feeds the region, the region feeds the area and the area feeds the
        // summit, so these inserts must run in this order.
        const int l = kat.land(QStringLiteral("TL"));
        const int r = kat.region(QStringLiteral("Elbtal"), QStringLiteral("ELB"), l);
        const int a = kat.gebiet(r, QStringLiteral("Schrammsteine"));
        const int g = kat.gipfel(a, QStringLiteral("Falkenstein"));
        w_ = kat.weg(g, QStringLiteral("Turnerweg"), 7);
        w2_ = kat.weg(g, QStringLiteral("Südriss"), 7);
    }
    // Overwrites surname, first name and nickname of an existing person row; a null pointer writes
    // SQL NULL, while "" writes an empty string, and the tests use both.
    void wesen(int id, const char* name, const char* vorname, const char* spitz)
    {
        const auto v = [](const char* t) { return t ? QVariant(QString::fromUtf8(t)) : QVariant(); };
        kat.sql(QStringLiteral("update personen set name=:N, vorname=:V, spitzname=:S where id=:ID"),
            {{"N", v(name)}, {"V", v(vorname)}, {"S", v(spitz)}, {"ID", id}});
    }
    // Adds a partner to an ascent.
    void dabei(int begehungId, int personId, bool vorstieg = false)
    {
        // The row is always stored as no attempt ('F'); both art and v follow vorstieg, so a
        // leading partner gets v='T'.
        kat.sql(QStringLiteral("insert into seilschaft (begehung_id, person_id, art, v, versuch) values (:B, :P, :A, :V, 'F')"),
            {{"B", begehungId}, {"P", personId}, {"A", kat.art(vorstieg)}, {"V", vorstieg ? "T" : "F"}});
    }
    // Ids of Turnerweg and Südriss on the same summit, set in SetUp before any test body runs.
    int w_ = 0, w2_ = 0;
};

TEST(PersonenText, CaptionRules)
{
    struct Fall {
        // As the cases show, surname and first name join with ", ", the nickname goes in
        // parentheses, an empty part drops its separator, and surrounding spaces are trimmed, as
        // with " Zahn " and " Zwerg ".
        const char *name, *vorname, *spitz, *text;
    } faelle[] = {{"Zahn", "Otto", "", "Zahn, Otto"},      {" Zahn ", "", "Zacke", "Zahn (Zacke)"},
                  {"", "Otto", "Zacke", "Otto (Zacke)"}, {"", "", " Zwerg ", "Zwerg"},
                  {"Zahn", "Otto", "Zacke", "Zahn, Otto (Zacke)"}};
    // Every case builds all three inputs from UTF-8, so empty strings reach textPerson as empty,
    // not null, QStrings.
    for (const Fall& f : faelle)
        EXPECT_EQ(textPerson(QString::fromUtf8(f.name), QString::fromUtf8(f.vorname), QString::fromUtf8(f.spitz)),
                  QString::fromUtf8(f.text));
}

TEST_F(Personen, PartnersByLetterWithTheirAscents)
{
    const int zahn = kat.person(QStringLiteral("P1"));
    wesen(zahn, "Zahn", "Otto", nullptr);
    const int zwerg = kat.person(QStringLiteral("P2"));
    wesen(zwerg, nullptr, nullptr, "Zwerg");
    const int fremd = kat.person(QStringLiteral("P3"));
    wesen(fremd, "Adler", "Ida", nullptr);
    wesen(ich_, "Ich", "Selbst", nullptr);

    // The user leads; Zahn and Zwerg are added as seconds, so all three count as sharing this
    // ascent.
    const int gemeinsam = kat.begehung(w_, QDate(2019, 9, 14), {{ich_, Katalog::Vorstieg}});
    dabei(gemeinsam, zahn);
    dabei(gemeinsam, zwerg);
    const int erst = kat.begehung(w2_, QDate(1920, 5, 1), {{zahn, Katalog::Vorstieg}});   // first ascent without the user
    // gez=1 is what makes this ascent appear as typ::Erstbegehung under Zahn below.
    kat.sql(QStringLiteral("update begehungen set gez=1 where id=:ID"), {{"ID", erst}});
    kat.begehung(w_, QDate(2020, 6, 1), {{zahn, Katalog::Nachstieg}});                      // Zahn without the user
    kat.begehung(w_, QDate(2020, 6, 2), {{fremd, Katalog::Nachstieg}});                     // never with the user

    baum_->pcdAnsichtWechseln(ansicht::Personen);
    // Letter rows come before the persons they head; Zwerg, who has only a nickname, sorts under
    // Z, and Adler is absent because she never climbed with the user.
    EXPECT_EQ(texte(nullptr), (QStringList{"I", "Ich, Selbst", "Z", "Zahn, Otto", "Zwerg"}));
    TKnoten* z = kind(nullptr, typ::Person, zahn);
    ASSERT_TRUE(z);
    EXPECT_EQ(z->bild(), 127);
    EXPECT_EQ(kind(nullptr, typ::Person, ich_)->bild(), 119);

    z->setExpanded(true);
    // The order is the first ascent, then the other ascents by date: the shared one of 2019 before
    // Zahn's own of 2020.
    ASSERT_EQ(z->childCount(), 3);
    EXPECT_EQ(z->kind(0)->typ(), typ::Erstbegehung);
    EXPECT_EQ(z->kind(0)->id(), erst);
    EXPECT_EQ(z->kind(0)->daten.BezugID, w2_);
    EXPECT_TRUE(z->kind(0)->text(0).startsWith(QStringLiteral("01.05.1920 Falkenstein, Südriss")));
    EXPECT_FALSE(z->kind(0)->hatKinder());   // the user has not climbed the route
    EXPECT_EQ(z->kind(1)->typ(), typ::GemeinsameBegehung);
    EXPECT_EQ(z->kind(1)->id(), gemeinsam);
    EXPECT_EQ(z->kind(2)->daten.datum(), QDate(2020, 6, 1));

    EXPECT_EQ(baum_->umgebung().statusText(1), QStringLiteral("5 Personen"));

    // The switch rebuilds the list; partners then show only shared ascents.
    ASSERT_TRUE(pcdNurGemeinsameBegehungenUmschalten(*baum_));
    // The node is looked up again because the rebuild replaced the root's children.
    z = kind(nullptr, typ::Person, zahn);
    ASSERT_TRUE(z);
    z->setExpanded(true);
    // The first ascent and the shared ascent remain; only Zahn's 2020 ascent without the user
    // drops out.
    EXPECT_EQ(z->childCount(), 2);
    EXPECT_EQ(z->kind(1)->id(), gemeinsam);
    // A second call switches the setting back off and reports false.
    EXPECT_FALSE(pcdNurGemeinsameBegehungenUmschalten(*baum_));

    // Every person with a log.
    pcdPersonenWurzel(*baum_, QStringLiteral("alle"));
    // With "alle", Adler appears too, together with her letter A.
    EXPECT_EQ(texte(nullptr), (QStringList{"A", "Adler, Ida", "I", "Ich, Selbst", "Z", "Zahn, Otto", "Zwerg"}));
}

// Partners come from every ascent the user shares, attempts and ascents
// without date included; a person with an empty surname is sorted by the
// nickname, and the shared-only switch keeps the user's own list whole.
TEST_F(Personen, PartnersOfEverySharedAscent)
{
    const int auge = kat.person(QStringLiteral("P1"));
    wesen(auge, "", "Ida", "Adlerauge");
    const int ohne = kat.person(QStringLiteral("P2"));
    wesen(ohne, "Berg", "Bert", nullptr);
    const int nie = kat.person(QStringLiteral("P3"));
    wesen(nie, "Alt", "Anna", nullptr);
    wesen(ich_, "Ich", "Selbst", nullptr);

    const int versuch = kat.begehung(w_, QDate(2019, 9, 14), {{ich_, Katalog::VersuchterVorstieg}});
    dabei(versuch, auge);
    // Marking the partner's row as an attempt as well leaves the shared ascent an attempt only.
    kat.sql(QStringLiteral("update seilschaft set versuch='T' where begehung_id=:ID"), {{"ID", versuch}});
    const int undatiert = kat.begehung(w2_, QDate(2000, 1, 1), {{ich_, Katalog::Nachstieg}});
    kat.sql(QStringLiteral("update begehungen set datum=null where id=:ID"), {{"ID", undatiert}});
    dabei(undatiert, ohne);
    const int allein = kat.begehung(w_, QDate(2020, 6, 1), {{ich_, Katalog::Vorstieg}});
    kat.begehung(w_, QDate(2020, 6, 2), {{nie, Katalog::Nachstieg}});
    const int bertAllein = kat.begehung(w2_, QDate(2020, 7, 1), {{ohne, Katalog::Nachstieg}});

    baum_->pcdAnsichtWechseln(ansicht::Personen);
    // Ida has an empty surname and sorts under A through her nickname; Alt never climbed with the
    // user and is absent.
    EXPECT_EQ(texte(nullptr), (QStringList{"A", "Ida (Adlerauge)", "B", "Berg, Bert", "I", "Ich, Selbst"}));
    // Only an attempt: the button, but nothing to show.
    TKnoten* a = kind(nullptr, typ::Person, auge);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->hatKinder());
    a->setExpanded(true);
    EXPECT_EQ(a->childCount(), 0);

    setzeNurGemeinsameBegehungen(true);
    TKnoten* b = kind(nullptr, typ::Person, ohne);
    ASSERT_TRUE(b);
    b->setExpanded(true);
    // With the switch on, Bert shows only the undated ascent he shared; bertAllein is hidden.
    ASSERT_EQ(b->childCount(), 1);
    EXPECT_EQ(b->kind(0)->id(), undatiert);
    // Collapsing before the switch lets the next expansion read the children again under the new
    // setting.
    b->setExpanded(false);
    setzeNurGemeinsameBegehungen(false);
    b->setExpanded(true);
    // The undated shared ascent still comes first and the solo ascent follows it.
    ASSERT_EQ(b->childCount(), 2);
    EXPECT_EQ(b->kind(1)->id(), bertAllein);

    setzeNurGemeinsameBegehungen(true);
    TKnoten* i = kind(nullptr, typ::Person, ich_);
    ASSERT_TRUE(i);
    i->setExpanded(true);
    QList<int> ids;
    for (int n = 0; n < i->childCount(); ++n) ids << i->kind(n)->id();
    // The user's own list keeps the solo ascent allein under the switch, while the attempt versuch
    // is not listed.
    EXPECT_EQ(ids, (QList<int>{undatiert, allein}));
    setzeNurGemeinsameBegehungen(false);
}

TEST_F(Personen, FirstAscentOpensTheUsersOwnAscents)
{
    const int zahn = kat.person(QStringLiteral("P1"));
    wesen(zahn, "Zahn", nullptr, nullptr);
    const int erst = kat.begehung(w2_, QDate(1920, 5, 1), {{zahn, Katalog::Vorstieg}});
    kat.sql(QStringLiteral("update begehungen set gez=1 where id=:ID"), {{"ID", erst}});
    const int meine = kat.begehung(w2_, QDate(2019, 9, 14), {{ich_, Katalog::Vorstieg}});
    dabei(meine, zahn);

    baum_->pcdAnsichtWechseln(ansicht::Personen);
    TKnoten* z = kind(nullptr, typ::Person, zahn);
    ASSERT_TRUE(z);
    z->setExpanded(true);
    TKnoten* e = kind(z, typ::Erstbegehung, erst);
    ASSERT_TRUE(e);
    // The first ascent can be opened because the user also climbed Südriss, in the ascent meine.
    EXPECT_TRUE(e->hatKinder());
    e->setExpanded(true);
    ASSERT_EQ(e->childCount(), 1);
    EXPECT_EQ(e->kind(0)->typ(), typ::Begehung);
    EXPECT_EQ(e->kind(0)->id(), meine);

    // A first ascent offers its summit, an ascent summit and route.
    QMenu menue;
    // Actions are found by their object name among the menu's children.
    const auto eintrag = [&menue](const char* name) { return menue.findChild<QAction*>(QString::fromLatin1(name)); };
    baum_->kontextmenueFuellen(menue, e);
    EXPECT_TRUE(eintrag("GipfelAnzeigen"));
    EXPECT_FALSE(eintrag("WegAnzeigen"));
    // The check for WegAnzeigen on the person node below relies on each fill replacing the entries
    // of the previous one.
    baum_->kontextmenueFuellen(menue, e->kind(0));
    EXPECT_TRUE(eintrag("WegAnzeigen"));
    // A person offers merging, nothing of summits and routes.
    baum_->kontextmenueFuellen(menue, z);
    EXPECT_TRUE(eintrag("Zusammenfuehren"));
    EXPECT_FALSE(eintrag("GipfelAnzeigen"));
    EXPECT_FALSE(eintrag("WegAnzeigen"));
}

} // namespace

// The calendar view: years, months and days of the user's log, uncertain
// dates one level higher, day notes in the captions, locating a date.
#include "baum_fixture.h"

#include "domain/begehungen/Begehungen.h"
#include "tree/Kalender.h"

#include <QSignalSpy>

using namespace wk::tree;
using wk::test::Katalog;

namespace {

// Fixture with one summit and two grade-7 routes. Tests add the user's ascents and switch to the
// calendar view themselves.
class Kalender : public wk::test::BaumTest {
protected:
    void SetUp() override
    {
        BaumTest::SetUp();
        if (HasFatalFailure()) return;
        const int l = kat.land(QStringLiteral("TL"));
        const int r = kat.region(QStringLiteral("Elbtal"), QStringLiteral("ELB"), l);
        const int a = kat.gebiet(r, QStringLiteral("Schrammsteine"));
        g_ = kat.gipfel(a, QStringLiteral("Falkenstein"));
        w_ = kat.weg(g_, QStringLiteral("Turnerweg"), 7);
        w2_ = kat.weg(g_, QStringLiteral("Südriss"), 7);
    }

    // An ascent with an uncertain date (stored as 31.12. or as the first of the month).
    int unsicher(const QDate& d)
    {
        // The ascent is seconded by the user and then marked with du='T'. The returned id lets
        // tests find its node.
        const int id = kat.begehung(w_, d, {{ich_, Katalog::Nachstieg}});
        kat.sql(QStringLiteral("update begehungen set du='T' where id=:ID"), {{"ID", id}});
        return id;
    }

    // Expands the node and returns its children's captions. For null it reads the top level
    // without expanding anything.
    QStringList ebene(QTreeWidgetItem* k)
    {
        if (k) k->setExpanded(true);
        return texte(k);
    }

    int g_ = 0, w_ = 0, w2_ = 0;
};

// Traced cases. The pitch count 2 comes before " / ". An ou of "-" is left out, and rp prints as
// "RP VIIIa". A second ou goes into parentheses and grdo into brackets. The art, with stil added,
// closes in parentheses, except that "Teilnahme" drops it. Route type 50 prints grdx as 7, and
// type 30 prints no grade.
TEST(KalenderText, AscentCaptions)
{
    const auto zeile = [](int typ, const char* grdr, const char* ou, const char* rp, const char* o, int sp,
                          const char* art, const char* stil) {
        KalenderZeile z;
        z.gipfel = QStringLiteral("Falkenstein");
        z.weg = QStringLiteral("Turnerweg");
        z.wegTyp = typ;
        z.grdx = 7;
        z.grdr = QString::fromUtf8(grdr);
        z.ou = QString::fromUtf8(ou);
        z.rp = QString::fromUtf8(rp);
        z.grdo = QString::fromUtf8(o);
        z.grdsp = sp;
        z.art = QString::fromUtf8(art);
        z.stil = QString::fromUtf8(stil);
        return z;
    };
    struct Fall {
        KalenderZeile z;
        const char* text;
    } faelle[] = {
        {zeile(0, "VIIa", "-", "VIIIa", "", 2, "Vorstieg", ""), "Falkenstein, Turnerweg 2 /  VIIa RP VIIIa  (Vorstieg)"},
        {zeile(0, "VIIa", "VIIb", "-", "6a", 0, "Nachstieg", "af"),
         "Falkenstein, Turnerweg  VIIa (VIIb) [6a]  (Nachstieg af)"},
        {zeile(0, "VIIa", "", "", "", 0, "Teilnahme", "af"), "Falkenstein, Turnerweg  VIIa"},
        {zeile(50, "VIIa", "", "", "", 0, "Vorstieg", ""), "Falkenstein, Turnerweg  7  (Vorstieg)"},
        {zeile(30, "VIIa", "", "", "", 0, "Vorstieg", ""), "Falkenstein, Turnerweg   (Vorstieg)"},
    };
    // Each row's whole caption must match exactly, including the double spaces.
    for (const Fall& f : faelle) EXPECT_EQ(textKalenderBegehung(f.z), QString::fromUtf8(f.text));
    KalenderZeile b = zeile(30, "", "", "", "", 0, "Teilnahme", "");
    b.gipfelB = true;
    b.gipfel = QStringLiteral("Großer Turm");
    // With gipfelB the summit name is upper-cased, and "Großer Turm" becomes "GROSSER TURM". Type
    // 30 together with Teilnahme leaves only the trailing space after the route.
    EXPECT_EQ(textKalenderBegehung(b), QStringLiteral("GROSSER TURM, Turnerweg "));
    // Route names in capitals keep their sharp s.
    b.wegB = true;
    b.weg = QStringLiteral("Weißer Riss");
    EXPECT_EQ(textKalenderBegehung(b), QStringLiteral("GROSSER TURM, WEIßER RISS "));
}

// The top level lists "ohne Datum" first, then the years that have the user's ascents. 2000 is
// missing because its date was nulled, and 2018 because that ascent belongs to another person.
TEST_F(Kalender, YearsMonthsAndDaysOfTheLog)
{
    kat.begehung(w_, QDate(2019, 9, 14), {{ich_, Katalog::Vorstieg}});
    kat.begehung(w2_, QDate(2019, 9, 14), {{ich_, Katalog::Nachstieg}});
    kat.begehung(w_, QDate(2019, 9, 20), {{ich_, Katalog::Versuch}});   // an attempt still makes its day
    kat.begehung(w_, QDate(2020, 2, 29), {{ich_, Katalog::Nachstieg}});
    const int ohne = kat.begehung(w_, QDate(2000, 1, 1), {{ich_, Katalog::Nachstieg}});
    kat.sql(QStringLiteral("update begehungen set datum=null where id=:ID"), {{"ID", ohne}});
    kat.begehung(w_, QDate(2018, 5, 1), {{kat.person(QStringLiteral("Andere")), Katalog::Nachstieg}});   // not the user's

    baum_->pcdAnsichtWechseln(ansicht::Kalendarisch);
    EXPECT_EQ(texte(nullptr), (QStringList{"ohne Datum", "2019", "2020"}));

    // The undated group is a Jahr node with id 0.
    TKnoten* nichts = kind(nullptr, typ::Jahr, 0);
    ASSERT_TRUE(nichts);
    const QStringList ohneTexte = ebene(nichts);
    ASSERT_EQ(ohneTexte.size(), 2);
    EXPECT_TRUE(ohneTexte[0].startsWith(QStringLiteral("Falkenstein, Turnerweg ")));
    // Each expanded year, month or undated group ends with a "Grade" node.
    EXPECT_EQ(ohneTexte[1], QStringLiteral("Grade"));
    EXPECT_EQ(nichts->kind(0)->typ(), typ::KalenderBegehung);
    EXPECT_EQ(nichts->kind(0)->id(), ohne);

    TKnoten* j2019 = kind(nullptr, typ::Jahr, 2019);
    EXPECT_EQ(ebene(j2019), (QStringList{"September", "Grade"}));
    TKnoten* sep = kind(j2019, typ::Monat, 9);
    // A month node has the month as its id, the year in BezugID and the first of the month as its
    // date.
    EXPECT_EQ(sep->daten.BezugID, 2019);
    EXPECT_EQ(sep->daten.datum(), QDate(2019, 9, 1));
    EXPECT_EQ(ebene(sep), (QStringList{"14.", "20.", "Grade"}));
    TKnoten* tag = kind(sep, typ::Tag, 14);
    EXPECT_EQ(tag->daten.datum(), QDate(2019, 9, 14));
    EXPECT_EQ(ebene(tag).size(), 2);
    // Of the two ascents on the 14th, the first child is the led one with Begangen 2. The attempt
    // on the 20th has Begangen 0.
    EXPECT_EQ(tag->kind(0)->daten.Begangen, 2);   // led
    TKnoten* versuch = kind(sep, typ::Tag, 20);
    ebene(versuch);
    ASSERT_EQ(versuch->childCount(), 1);
    EXPECT_EQ(versuch->kind(0)->daten.Begangen, 0);

    // A leap day is inside its February.
    kind(nullptr, typ::Jahr, 2020)->setExpanded(true);
    TKnoten* feb = kind(kind(nullptr, typ::Jahr, 2020), typ::Monat, 2);
    EXPECT_EQ(ebene(feb), (QStringList{"29.", "Grade"}));
}

// An ascent known only by its year sits under the year after the months. One known only by its
// month sits under the month after the days.
TEST_F(Kalender, UncertainDatesSitOneLevelHigher)
{
    const int nurJahr = unsicher(QDate(2010, 12, 31));
    const int nurMonat = unsicher(QDate(2010, 5, 1));
    kat.begehung(w2_, QDate(2010, 5, 1), {{ich_, Katalog::Vorstieg}});   // a certain ascent on the same first
    kat.begehung(w2_, QDate(2010, 5, 7), {{ich_, Katalog::Vorstieg}});

    baum_->pcdAnsichtWechseln(ansicht::Kalendarisch);
    TKnoten* jahr = kind(nullptr, typ::Jahr, 2010);
    ASSERT_TRUE(jahr);
    jahr->setExpanded(true);
    // No December of its own; the year-only ascent follows the months.
    ASSERT_EQ(jahr->childCount(), 3);
    // The year has three children: May, the year-only ascent, and Grade.
    EXPECT_EQ(jahr->kind(0)->typ(), typ::Monat);
    EXPECT_EQ(jahr->kind(0)->id(), 5);
    EXPECT_EQ(jahr->kind(1)->typ(), typ::KalenderBegehung);
    EXPECT_EQ(jahr->kind(1)->id(), nurJahr);

    TKnoten* mai = jahr->kind(0);
    mai->setExpanded(true);
    // May has day 1, day 7, the month-only ascent and Grade.
    ASSERT_EQ(mai->childCount(), 4);
    EXPECT_EQ(mai->kind(0)->typ(), typ::Tag);
    EXPECT_EQ(mai->kind(1)->typ(), typ::Tag);
    EXPECT_EQ(mai->kind(2)->id(), nurMonat);
    TKnoten* erster = kind(mai, typ::Tag, 1);
    erster->setExpanded(true);
    ASSERT_EQ(erster->childCount(), 1);   // the uncertain one is not repeated
    EXPECT_NE(erster->kind(0)->id(), nurMonat);
}

// A year lists the months with the user's ascents and nothing else: a
// certain 31 December makes its December beside a year-only ascent, an
// uncertain first of December makes one too, others' ascents none.
TEST_F(Kalender, MonateDesJahresAusDenEigenenBegehungen)
{
    // The other person's ascents in 2011 and 2012 create no months.
    const int andere = kat.person(QStringLiteral("Andere"));
    const int nurJahr = unsicher(QDate(2011, 12, 31));
    kat.begehung(w2_, QDate(2011, 12, 31), {{ich_, Katalog::Vorstieg}});
    kat.begehung(w_, QDate(2011, 3, 5), {{andere, Katalog::Nachstieg}});
    kat.begehung(w_, QDate(2011, 7, 2), {{ich_, Katalog::Nachstieg}});
    unsicher(QDate(2012, 12, 1));
    kat.begehung(w_, QDate(2012, 4, 9), {{andere, Katalog::Nachstieg}});

    baum_->pcdAnsichtWechseln(ansicht::Kalendarisch);
    TKnoten* j2011 = kind(nullptr, typ::Jahr, 2011);
    ASSERT_TRUE(j2011);
    const QStringList monate2011 = ebene(j2011);
    // The four entries are Juli, Dezember, the year-only ascent and Grade. The certain 31 December
    // makes its month even though the year-only ascent shares that date.
    ASSERT_EQ(monate2011.size(), 4);
    EXPECT_EQ(monate2011.mid(0, 2), (QStringList{"Juli", "Dezember"}));
    EXPECT_EQ(j2011->kind(2)->id(), nurJahr);
    EXPECT_EQ(monate2011[3], QStringLiteral("Grade"));
    EXPECT_EQ(ebene(kind(j2011, typ::Monat, 12)), (QStringList{"31.", "Grade"}));
    EXPECT_EQ(ebene(kind(nullptr, typ::Jahr, 2012)), (QStringList{"Dezember", "Grade"}));
}

TEST_F(Kalender, DayNotesInTheDayCaption)
{
    // Day captions: the title is appended when it is non-empty, and " ..." is appended when a note
    // exists. So 14 gives "14. Sturm ...", 16 with only a note gives "16. ...", and empty strings
    // on day 15 add nothing.
    struct Fall {
        int tag;
        const char* titel;
        const char* notiz;
        const char* text;
    } faelle[] = {{14, "Sturm", "Regen am Nachmittag", "14. Sturm ..."},
                  {15, "", "", "15."},
                  {16, nullptr, "nur Text", "16. ..."},
                  {17, "Nur Titel", nullptr, "17. Nur Titel"},
                  {18, nullptr, nullptr, "18."}};
    for (const Fall& f : faelle) {
        const QDate d(2021, 6, f.tag);
        kat.begehung(w_, d, {{ich_, Katalog::Vorstieg}});
        // Day 18 gets no tagesnotiz row.
        if (f.tag == 18) continue;   // no note at all
        kat.sql(QStringLiteral("insert into tagesnotiz (nutzer, datum, titel, notiz) values (:N, :D, :T, :X)"),
            {{"N", nutzer_},
             {"D", d},
             {"T", f.titel ? QVariant(QString::fromUtf8(f.titel)) : QVariant()},
             {"X", f.notiz ? QVariant(QString::fromUtf8(f.notiz)) : QVariant()}});
    }
    baum_->pcdAnsichtWechseln(ansicht::Kalendarisch);
    TKnoten* jahr = kind(nullptr, typ::Jahr, 2021);
    jahr->setExpanded(true);
    TKnoten* juni = kind(jahr, typ::Monat, 6);
    QStringList erwartet;
    for (const Fall& f : faelle) erwartet << QString::fromUtf8(f.text);
    erwartet << QStringLiteral("Grade");
    EXPECT_EQ(ebene(juni), erwartet);
}

TEST_F(Kalender, LocatesADateFromAColdTree)
{
    kat.begehung(w_, QDate(2019, 9, 14), {{ich_, Katalog::Vorstieg}});
    kat.begehung(w_, QDate(2020, 3, 2), {{ich_, Katalog::Vorstieg}});
    // Outside the calendar view, fctZumDatum finds nothing.
    EXPECT_EQ(baum_->fctZumDatum(QDate(2019, 9, 14)), nullptr);   // not in the calendar view

    baum_->pcdAnsichtWechseln(ansicht::Kalendarisch);
    // From a freshly switched tree, fctZumDatum opens the way down to the day and selects it.
    // Dates without an ascent, and years that are not present, give null.
    TKnoten* tag = baum_->fctZumDatum(QDate(2019, 9, 14));
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->typ(), typ::Tag);
    EXPECT_EQ(tag->daten.datum(), QDate(2019, 9, 14));
    EXPECT_EQ(baum_->ausgewaehlt(), tag);
    EXPECT_EQ(baum_->fctZumDatum(QDate(2019, 9, 15)), nullptr);
    EXPECT_EQ(baum_->fctZumDatum(QDate(2005, 1, 1)), nullptr);
}

} // namespace

namespace {

// The Grade node is the last child of the year and of each month. Every grade carries a count
// "(n)" of the ascents that count; attempts are left out.
TEST_F(Kalender, GradeCountsUnderYearAndMonth)
{
    // The rope-team row takes its grade from the route.
    const int w9 = kat.weg(g_, QStringLiteral("Kante"), 7);
    kat.sql(QStringLiteral("update wege set grdx=9 where id=:ID"), {{"ID", w9}});
    const int a = kat.begehung(w_, QDate(2019, 9, 14), {{ich_, Katalog::Vorstieg}});
    const int b = kat.begehung(w2_, QDate(2019, 10, 3), {{ich_, Katalog::Vorstieg}});
    const int c = kat.begehung(w9, QDate(2019, 10, 4), {{ich_, Katalog::Nachstieg}});
    kat.begehung(w9, QDate(2019, 10, 5), {{ich_, Katalog::Versuch}});   // an attempt does not count
    // Traced for the year: grade 7 has a, b and this ascent, 3 in all; grade 9 has only c, 1. The
    // attempt on 5 October adds nothing.
    unsicher(QDate(2019, 12, 31));                   // grade 7, counts in the year only
    kat.begehung(w_, QDate(2020, 1, 1), {{ich_, Katalog::Vorstieg}});
    // The grade labels are read from the grade table, so the expectations use the same text that
    // the tree uses.
    const QString g7 = dm().fctSQLWert(QStringLiteral("select grdr from grade where grdx=7"), QStringLiteral("GRDR")).toString().trimmed();
    const QString g9 = dm().fctSQLWert(QStringLiteral("select grdr from grade where grdx=9"), QStringLiteral("GRDR")).toString().trimmed();
    ASSERT_FALSE(g7.isEmpty());

    baum_->pcdAnsichtWechseln(ansicht::Kalendarisch);
    TKnoten* jahr = kind(nullptr, typ::Jahr, 2019);
    jahr->setExpanded(true);
    TKnoten* grade = kind(jahr, typ::Grade, 0);
    ASSERT_TRUE(grade);
    EXPECT_EQ(jahr->kind(jahr->childCount() - 1), grade);
    EXPECT_EQ(ebene(grade), (QStringList{g7 + " (3)", g9 + " (1)"}));
    TKnoten* sieben = kind(grade, typ::Grad, 7);
    sieben->setExpanded(true);
    // Grade 7 lists a, then b, then the year-only ascent.
    ASSERT_EQ(sieben->childCount(), 3);
    EXPECT_EQ(sieben->kind(0)->id(), a);
    EXPECT_EQ(sieben->kind(1)->id(), b);
    EXPECT_EQ(sieben->kind(0)->typ(), typ::KalenderBegehung);

    TKnoten* oktober = kind(jahr, typ::Monat, 10);
    oktober->setExpanded(true);
    TKnoten* mg = kind(oktober, typ::Grade, 0);
    // October holds b (grade 7) and c (grade 9), one each.
    EXPECT_EQ(ebene(mg), (QStringList{g7 + " (1)", g9 + " (1)"}));
    TKnoten* neun = kind(mg, typ::Grad, 9);
    neun->setExpanded(true);
    ASSERT_EQ(neun->childCount(), 1);
    EXPECT_EQ(neun->kind(0)->id(), c);
}

// The month's grades and ascents are read through the month's days: an ascent
// known only by its year (stored as 31.12.) stays out of December.
TEST_F(Kalender, DecemberGradesLeaveOutYearOnlyAscents)
{
    const int dezember = kat.begehung(w_, QDate(2019, 12, 20), {{ich_, Katalog::Vorstieg}});
    unsicher(QDate(2019, 12, 31));
    kat.begehung(w_, QDate(2018, 12, 31), {{ich_, Katalog::Vorstieg}});   // the day before the range
    kat.begehung(w_, QDate(2020, 1, 1), {{ich_, Katalog::Vorstieg}});     // the day after it
    const QString g7 = dm().fctSQLWert(QStringLiteral("select grdr from grade where grdx=7"), QStringLiteral("GRDR")).toString().trimmed();

    baum_->pcdAnsichtWechseln(ansicht::Kalendarisch);
    TKnoten* jahr = kind(nullptr, typ::Jahr, 2019);
    jahr->setExpanded(true);
    // For the year, grade 7 counts the 20 December ascent and the year-only ascent, which makes 2.
    // The ascents on 31.12.2018 and 1.1.2020 fall outside.
    EXPECT_EQ(ebene(kind(jahr, typ::Grade, 0)), QStringList{g7 + " (2)"});
    TKnoten* monat = kind(jahr, typ::Monat, 12);
    ASSERT_TRUE(monat);
    monat->setExpanded(true);
    TKnoten* grade = kind(monat, typ::Grade, 0);
    // December counts only the ascent of the 20th.
    EXPECT_EQ(ebene(grade), QStringList{g7 + " (1)"});
    TKnoten* sieben = kind(grade, typ::Grad, 7);
    sieben->setExpanded(true);
    ASSERT_EQ(sieben->childCount(), 1);
    EXPECT_EQ(sieben->kind(0)->id(), dezember);
}

// A day's menu offers Expandieren enabled and has no summit action. A calendar ascent's menu
// disables Expandieren and offers actions that emit formularAnzeigen.
TEST_F(Kalender, ContextMenuShowsSummitAndRoute)
{
    const int b = kat.begehung(w2_, QDate(2019, 9, 14), {{ich_, Katalog::Vorstieg}});
    // The route type is changed, and the spy below then expects Formular::Klettersteig for the
    // route action.
    kat.sql(QStringLiteral("update wege set typ=30 where id=:ID"), {{"ID", w2_}});
    baum_->pcdAnsichtWechseln(ansicht::Kalendarisch);
    TKnoten* tag = baum_->fctZumDatum(QDate(2019, 9, 14));
    ASSERT_TRUE(tag);
    tag->setExpanded(true);
    TKnoten* k = kind(tag, typ::KalenderBegehung, b);
    ASSERT_TRUE(k);

    QMenu menue;
    // Actions are found by their objectName among the menu's children.
    const auto eintrag = [&menue](const char* name) { return menue.findChild<QAction*>(QString::fromLatin1(name)); };
    baum_->kontextmenueFuellen(menue, tag);
    EXPECT_FALSE(eintrag("GipfelAnzeigen"));
    ASSERT_TRUE(eintrag("Expandieren"));
    EXPECT_TRUE(eintrag("Expandieren")->isEnabled());

    baum_->kontextmenueFuellen(menue, k);
    EXPECT_FALSE(eintrag("Expandieren")->isEnabled());
    QSignalSpy formular(baum_.get(), &TBaum::formularAnzeigen);
    eintrag("GipfelAnzeigen")->trigger();
    eintrag("WegAnzeigen")->trigger();
    ASSERT_EQ(formular.size(), 2);
    EXPECT_EQ(formular[0][0].value<Formular>(), Formular::Gipfel);
    // The expected summit id is read from the route row itself.
    EXPECT_EQ(formular[0][1].toInt(), int(kat.zahl(QStringLiteral("select gipfel_id from wege where id=:ID"), {{"ID", w2_}})));
    EXPECT_EQ(formular[1][0].value<Formular>(), Formular::Klettersteig);
    EXPECT_EQ(formular[1][1].toInt(), w2_);
}

// Deleting an ascent, or taking away its date, moves or removes its nodes in the calendar.
TEST_F(Kalender, FolgtGeloeschtenUndUmdatiertenBegehungen)
{
    const int sep = kat.begehung(w_, QDate(2019, 9, 14), {{ich_, Katalog::Vorstieg}});
    const int okt = kat.begehung(w2_, QDate(2019, 10, 2), {{ich_, Katalog::Vorstieg}});
    kat.begehung(w_, QDate(2021, 3, 1), {{ich_, Katalog::Vorstieg}});

    baum_->pcdAnsichtWechseln(ansicht::Kalendarisch);
    TKnoten* j2019 = kind(nullptr, typ::Jahr, 2019);
    ASSERT_TRUE(j2019);
    ebene(j2019);
    ebene(kind(j2019, typ::Monat, 9));
    ebene(kind(kind(j2019, typ::Monat, 9), typ::Tag, 14));

    // Deleted: its day and month go, the year stays for October.
    dialoge_->antworten.push_back(true);
    ASSERT_TRUE(wk::begehungen::fctBegehungLoeschen(sep));
    // The year is looked up again, and October remains as its only month.
    j2019 = kind(nullptr, typ::Jahr, 2019);
    ASSERT_TRUE(j2019);
    EXPECT_EQ(texte(j2019), (QStringList{"Oktober", "Grade"}));

    // "kein Datum": the node leaves its day, month and year for "ohne Datum".
    ebene(kind(kind(j2019, typ::Monat, 10), typ::Tag, 2));
    // Writing a null DATUM through SetBegehung and post removes 2019, because October was its last
    // month, and places the ascent under "ohne Datum".
    auto& ds = dm().SetBegehung();
    ds.oeffnen(okt);
    ds.bearbeiten();
    ds.setzeWert(QStringLiteral("DATUM"), QVariant());
    ds.post();
    EXPECT_FALSE(kind(nullptr, typ::Jahr, 2019));
    TKnoten* ohne = kind(nullptr, typ::Jahr, 0);
    ASSERT_TRUE(ohne);
    ebene(ohne);
    EXPECT_TRUE(kind(ohne, typ::KalenderBegehung, okt));
    EXPECT_TRUE(kind(nullptr, typ::Jahr, 2021));
}

TEST_F(Kalender, UnsicheresDatumMachtKeinenTag)
{
    // December has a certain ascent; the year-only one must not show as "31." too.
    kat.begehung(w2_, QDate(2010, 12, 5), {{ich_, Katalog::Vorstieg}});
    // December has day 5, and the year-only ascent is a sibling of the months.
    const int nurJahr = unsicher(QDate(2010, 12, 31));
    baum_->pcdAnsichtWechseln(ansicht::Kalendarisch);
    TKnoten* jahr = kind(nullptr, typ::Jahr, 2010);
    ASSERT_TRUE(jahr);
    ebene(jahr);
    EXPECT_TRUE(kind(jahr, typ::KalenderBegehung, nurJahr));
    TKnoten* dez = kind(jahr, typ::Monat, 12);
    ASSERT_TRUE(dez);
    EXPECT_EQ(ebene(dez), (QStringList{"5.", "Grade"}));
}

} // namespace

namespace {

// An ascent alone in its day, month and year, with the "Grade" of year and
// month opened down to its copies: deleting it, moving it to another year or
// taking the user out of its rope team empties the month, which frees the
// copies; the calendar must not touch them afterwards.
TEST_F(Kalender, AlleinigeBegehungVerlaesstTagMonatUndJahr)
{
    // The 2021 ascent keeps the calendar from going empty and is the target for the date change.
    kat.begehung(w2_, QDate(2021, 3, 1), {{ich_, Katalog::Vorstieg}});   // another year stays
    enum class Art { Loeschen, Umdatieren, AusDerSeilschaft };
    // Each variant creates a fresh 2015 ascent and switches to the calendar view again, which
    // rebuilds the tree.
    for (const Art art : {Art::Loeschen, Art::Umdatieren, Art::AusDerSeilschaft}) {
        SCOPED_TRACE(int(art));
        const int id = kat.begehung(w_, QDate(2015, 5, 14), {{ich_, Katalog::Vorstieg}});
        baum_->pcdAnsichtWechseln(ansicht::Kalendarisch);
        TKnoten* jahr = kind(nullptr, typ::Jahr, 2015);
        ASSERT_TRUE(jahr);
        ebene(jahr);
        TKnoten* monat = kind(jahr, typ::Monat, 5);
        ASSERT_TRUE(monat);
        ebene(monat);
        ebene(kind(monat, typ::Tag, 14));
        // Opens the Grade node of both year and month down to their single grade, so that copies
        // of the ascent exist under both.
        for (TKnoten* oben : {jahr, monat}) {
            TKnoten* grade = kind(oben, typ::Grade, 0);
            ASSERT_TRUE(grade);
            ebene(grade);
            ASSERT_EQ(grade->childCount(), 1);
            ebene(grade->child(0));
        }
        const auto knoten = [&] {
            return baum_->knotenMit([id](const TKnoten* k) { return k->typ() == typ::KalenderBegehung && k->id() == id; });
        };
        // The three copies are the one under the day and the one under each Grade.
        ASSERT_EQ(knoten().size(), 3);   // under the day and under both grades
        // Selecting a copy makes its removal affect the current item as well.
        baum_->setCurrentItem(knoten().first());

        switch (art) {
        case Art::Loeschen:
            dialoge_->antworten.push_back(true);
            ASSERT_TRUE(wk::begehungen::fctBegehungLoeschen(id));
            break;
        case Art::Umdatieren: {
            auto& ds = dm().SetBegehung();
            ds.oeffnen(id);
            ds.bearbeiten();
            ds.setzeWert(QStringLiteral("DATUM"), QDate(2021, 3, 1));
            ds.post();
            break;
        }
        case Art::AusDerSeilschaft: {
            // Finds the user's rope-team row for this ascent. Deleting it takes the ascent out of
            // the user's log.
            const int zeile = int(kat.zahl(QStringLiteral("select id from seilschaft where begehung_id=:B and person_id=:P"),
                                       {{"B", id}, {"P", ich_}}));
            dialoge_->antworten.push_back(true);
            ASSERT_TRUE(wk::begehungen::fctTeilnehmerLoeschen(zeile));
            break;
        }
        }
        EXPECT_FALSE(kind(nullptr, typ::Jahr, 2015)) << "der geleerte Jahrgang bleibt";
        ASSERT_TRUE(kind(nullptr, typ::Jahr, 2021));
        // After the date change, the ascent must be found under 1 March 2021.
        if (art == Art::Umdatieren) {
            TKnoten* j2021 = kind(nullptr, typ::Jahr, 2021);
            ebene(j2021);
            TKnoten* maerz = kind(j2021, typ::Monat, 3);
            ASSERT_TRUE(maerz);
            ebene(maerz);
            TKnoten* tag = kind(maerz, typ::Tag, 1);
            ASSERT_TRUE(tag);
            ebene(tag);
            EXPECT_TRUE(kind(tag, typ::KalenderBegehung, id));
        } else {
            // After deletion or leaving the rope team, no node with this id remains anywhere in
            // the tree.
            EXPECT_TRUE(knoten().isEmpty());
        }
    }
}

} // namespace

// Ascents: date encoding, rope team and numbering, the form posting an
// ascent, and what follows a save.
#include "domain/ui/DatumEingabe.h"
#include "Katalog.h"
#include "TestDm.h"
#include "db/DM1.h"
#include "db/Datensatz.h"
#include "domain/begehungen/Begehungen.h"
#include "domain/begehungen/ui/DlgSeilschaft.h"
#include "domain/begehungen/ui/FrameBegehung.h"
#include "domain/orte/Orte.h"

#include <QTest>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace wk::begehungen;
using wk::db::Sitzung;

namespace {

// Exercises the ascent domain against the test database of wk::test::DmTest. The two plain tests
// check the helpers that encode uncertain dates and build texts from them. The BegehungTest
// fixture sets up a user person, a partner without a user and a route, and the remaining tests
// drive numbering, order, search and the forms through it. Tests share the static Sitzung user
// ids, the konfig() options and the dialoge_ queue, whose answers are consumed in order by each
// prompt; an answer must be pushed before the call that asks.
TEST(BegehungDatum, UnsichereDatierung)
{
    struct Fall {
        int jahr, monat;
        // A null QVariant means unsicheresDatum must return no value at all, so the date column is
        // left as it is.
        QVariant erwartet;   // null: date stays
    };
    // Month 0 stands for the whole year and gives 31 Dec (1998/0 → 1998-12-31), a month gives its
    // first day (1998/3 → 1998-03-01), and year 0 gives nothing whatever the month.
    for (const Fall& f : {Fall{1998, 0, QDate(1998, 12, 31)}, Fall{1998, 3, QDate(1998, 3, 1)}, Fall{0, 5, QVariant()},
                          Fall{2001, 12, QDate(2001, 12, 1)}}) {
        const auto d = unsicheresDatum(f.jahr, f.monat);
        // Streaming year and month names the failing case, since all cases share one EXPECT.
        EXPECT_EQ(d.has_value(), !f.erwartet.isNull()) << f.jahr << "/" << f.monat;
        if (d) {
            EXPECT_EQ(*d, f.erwartet.toDate());
        }
    }
}

TEST(BegehungDatum, TexteDerFormUndDesDialogs)
{
    struct Fall {
        QVariant datum;
        bool unsicher;
        const char* duText;
        const char* form;
        const char* titel;
    };
    // An uncertain 31 Dec reads as a year and an uncertain first of month as a month; the
    // qualifier text is trimmed and put in front (" Anfang " → "Anfang März 1998"), while a
    // certain date prints as dd.MM.yyyy.
    const Fall faelle[] = {
        {QDate(2020, 5, 1), false, "", "01.05.2020", "Datum der Begehung: 01. Mai 2020"},
        {QDate(1998, 12, 31), true, "", "1998", "Begehung dem Jahr 1998 zugeordnet"},
        {QDate(1998, 3, 1), true, " Anfang ", "Anfang März 1998", "Begehung dem Monat März 1998 zugeordnet"},
        {QDate(1998, 3, 1), true, "", "März 1998", "Begehung dem Monat März 1998 zugeordnet"},
        {QVariant(), true, "", "", "Kein Datum gespeichert"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(datumText(f.datum, f.unsicher, QString::fromUtf8(f.duText)), QString::fromUtf8(f.form));
        EXPECT_EQ(datumTitel(f.datum, f.unsicher), QString::fromUtf8(f.titel));
    }
    // zaehlungText gives an empty string both for null and for 0, so a count of 0 shows no label.
    EXPECT_EQ(zaehlungText(QVariant()), QString());
    EXPECT_EQ(zaehlungText(0), QString());
    EXPECT_EQ(zaehlungText(3), QStringLiteral("3. Begehung"));
}

class BegehungTest : public wk::test::DmTest {
protected:
    void SetUp() override
    {
        // The base SetUp must run first, because kat and dm() work on the database it provides.
        DmTest::SetUp();
        person_ = kat.nutzerPerson(QStringLiteral("Kletterer"), QStringLiteral("Karl"));
        nutzer_ = kat.nutzerVon(person_);
        // Domain calls read the current user from these statics, for example to stamp innutzer and
        // to find the user's own participation.
        Sitzung::nutzerId = nutzer_;
        Sitzung::personId = person_;
        // The partner gets no user account, so only person_ counts as the user in checks about
        // being part of an ascent.
        partner_ = kat.person(QStringLiteral("Seil"), QStringLiteral("Sepp"));
        // A route of the home region's sample catalogue.
        weg_ = int(dm().fctSQLZahl(QStringLiteral(
            "select first 1 w.id from wege w join gipfel g on g.id=w.gipfel_id join gebiete gb on gb.id=g.gebiet_id "
            "where gb.region_id=6 and w.typ < 30 order by w.id")));
        // A fatal failure here aborts each test of the fixture when the catalogue holds no route
        // matching the query; typ < 30 leaves out type 30, which SchnellZufuegenWaehltArtUndStil
        // shows is handled as a via ferrata.
        ASSERT_GT(weg_, 0);
    }
    void TearDown() override
    {
        // Resetting before the base TearDown keeps the session user of one test from reaching the
        // next.
        Sitzung::nutzerId = 0;
        Sitzung::personId = 0;
        DmTest::TearDown();
    }
    // ASSERT_TRUE inside a void helper ends only the helper; the test goes on after the failure is
    // recorded.
    void sql(const QString& s, const wk::db::Parameter& p = {}) { ASSERT_TRUE(dm().fctSQLAusfuehren(s, p)) << s.toStdString(); }
    qint64 zahl(const QString& s, const wk::db::Parameter& p = {}) { return dm().fctSQLZahl(s, p); }
    int begehungAm(const QDate& d)
    {
        // The row is created with the default date and then dated by a direct update, which lets
        // the tests fix the chronological order that numbering follows.
        const int b = fctNeueBegehung(weg_);
        dm().fctSQLAusfuehren(QStringLiteral("update begehungen set datum=:D where id=:I"), {{"D", d}, {"I", b}});
        return b;
    }
    int weiterePerson() { return kat.person(QStringLiteral("Dritt"), QStringLiteral("Doris")); }
    // Reads the ascent number of one rope team row; an attempt keeps this column null.
    qint64 begnr(int seilschaftId) { return zahl(QStringLiteral("select begnr from seilschaft where id=:I"), {{"I", seilschaftId}}); }

    wk::test::Katalog kat;
    // All ids stay 0 until SetUp fills them.
    int nutzer_ = 0, person_ = 0, partner_ = 0, weg_ = 0;
};

TEST_F(BegehungTest, NeueBegehungHatGuidUndVorgabedatum)
{
    // The default date is taken by each ascent created afterwards.
    dm().setzeVorgabeDatum(QDate(2019, 7, 4));
    const int b = fctNeueBegehung(weg_);
    ASSERT_GT(b, 0);
    const QVariantMap z = dm().fctSQLZeilen(QStringLiteral("select * from begehungen where id=:I"), {{"I", b}}).value(0);
    EXPECT_EQ(z.value(QStringLiteral("BEG_GUID")).toString().size(), 32);
    EXPECT_EQ(z.value(QStringLiteral("DATUM")).toDate(), QDate(2019, 7, 4));
    // "F" marks a certain date; an uncertain one is stored as "T", as the date dialog test shows.
    EXPECT_EQ(z.value(QStringLiteral("DU")).toString(), QStringLiteral("F"));
    EXPECT_EQ(z.value(QStringLiteral("WEG_ID")).toInt(), weg_);
}

TEST_F(BegehungTest, SeilschaftZufuegenUndEntfernenHaeltBegehungsnummern)
{
    // The fourth argument is the art value and the fifth marks an attempt; 1 and 10 are the arts
    // the fixture gives to the first and to further participants.
    const int a = fctTeilnehmerZufuegen(begehungAm(QDate(2020, 1, 10)), person_, 1, {});
    const int c = fctTeilnehmerZufuegen(begehungAm(QDate(2020, 3, 10)), person_, 1, {});
    EXPECT_EQ(begnr(a), 1);
    EXPECT_EQ(begnr(c), 2);
    // An ascent in between takes number 2 and moves the later one on.
    const int mitte = begehungAm(QDate(2020, 2, 10));
    const int b = fctTeilnehmerZufuegen(mitte, person_, 10, 1);
    EXPECT_EQ(begnr(b), 2);
    EXPECT_EQ(begnr(c), 3);
    // An attempt gets no number.
    const int v = fctTeilnehmerZufuegen(begehungAm(QDate(2020, 2, 20)), person_, 1, {}, true);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from seilschaft where id=:I and begnr is null"), {{"I", v}}), 1);
    EXPECT_EQ(begnr(c), 3);

    // The delete asks first; this true answers it, and the later rows close the gap, March going
    // back from 3 to 2.
    dialoge_->antworten.push_back(true);
    ASSERT_TRUE(fctTeilnehmerLoeschen(b));
    EXPECT_EQ(begnr(a), 1);
    EXPECT_EQ(begnr(c), 2);
}

TEST_F(BegehungTest, SchnellZufuegenWaehltArtUndStil)
{
    // The options must be set before the calls below, which read them when they add a participant.
    konfig().pcdOptionSetzen(QStringLiteral("VorgabeArt@Begehungen"), QStringLiteral("1"));
    konfig().pcdOptionSetzen(QStringLiteral("VorgabeStil@Begehungen"), QStringLiteral("2"));
    const int b = fctNeueBegehung(weg_);
    const int erster = fctSchnellZufuegen(b, person_);
    const int zweiter = fctSchnellZufuegen(b, partner_);
    // Adding a person who is already in the rope team adds nothing and returns 0.
    EXPECT_EQ(fctSchnellZufuegen(b, partner_), 0);   // already in
    EXPECT_EQ(zahl(QStringLiteral("select art from seilschaft where id=:I"), {{"I", erster}}), 1);
    // Only the first participant takes VorgabeArt; the second gets art 10 together with the
    // default style 2.
    EXPECT_EQ(zahl(QStringLiteral("select art from seilschaft where id=:I"), {{"I", zweiter}}), 10);
    EXPECT_EQ(zahl(QStringLiteral("select stil from seilschaft where id=:I"), {{"I", zweiter}}), 2);

    // Via ferrata: participation without style.
    sql(QStringLiteral("update wege set typ=30 where id=:I"), {{"I", weg_}});
    // After the route type becomes 30, the participant gets art 0 and a null style instead of the
    // defaults.
    const int steig = fctSchnellZufuegen(fctNeueBegehung(weg_), person_);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from seilschaft where id=:I and art=0 and stil is null"), {{"I", steig}}), 1);
}

TEST_F(BegehungTest, FormularSpeichertNeueBegehungMitSeilschaft)
{
    TFrameBegehung form;
    form.show();
    std::vector<QString> glueckwunsch;
    // Returning 0 answers any question the form asks; each congratulation text is collected for
    // the checks at the end.
    form.anzeige.frage = [](const QString&, const QString&) { return 0; };
    form.anzeige.glueckwunsch = [&](const QString&, const QString& text, int, const QString&) { glueckwunsch.push_back(text); };
    int gespeichert = 0;
    QObject::connect(&form, &TFrameBegehung::gespeichert, [&](int id) { gespeichert = id; });

    // The ascent row exists as soon as the form opens it, so begehungId is valid before anything
    // is saved.
    ASSERT_TRUE(form.neueBegehung(weg_));
    const int b = form.begehungId();
    EXPECT_TRUE(form.BtnOK->isVisible());

    // Without participants an ordinary ascent is refused.
    EXPECT_FALSE(form.speichern());
    EXPECT_TRUE(dialoge_->enthaelt(QStringLiteral("Du hast noch keine Personen zu dieser Begehung gewählt!")));

    // The dialog keeps missing inputs from being stored.
    TDLG_Seilschaft& dlg = *form.dlgSeilschaft;
    // The dialog checks the art before the person, so each of the two refusals below shows its own
    // message.
    dlg.neu(b);
    EXPECT_FALSE(dlg.uebernehmen());
    EXPECT_TRUE(dialoge_->enthaelt(QStringLiteral("Die Begehungsart muß angegeben werden!")));
    dlg.CmbArt->setCurrentIndex(dlg.CmbArt->findData(1));
    EXPECT_FALSE(dlg.uebernehmen());
    EXPECT_TRUE(dialoge_->enthaelt(QStringLiteral("Keine Person angegeben!")));
    dlg.CmbPerson->setCurrentIndex(dlg.CmbPerson->findData(person_));
    ASSERT_TRUE(dlg.uebernehmen());
    // The list is refreshed explicitly; the count of 1 shows the participant stored by the dialog.
    form.pcdSeilschaftAnzeigen(b);
    EXPECT_EQ(form.LstSeilschaft->topLevelItemCount(), 1);
    // Once the user's own person is in the rope team, the button that adds the user is disabled.
    EXPECT_FALSE(form.BtnMich->isEnabled());

    // A save with the user present emits gespeichert with the id, hides OK, stamps innutzer with
    // the session user, gives ascent number 1 and congratulates once.
    ASSERT_TRUE(form.speichern());
    EXPECT_EQ(gespeichert, b);
    EXPECT_FALSE(form.BtnOK->isVisible());
    EXPECT_EQ(zahl(QStringLiteral("select innutzer from begehungen where id=:I"), {{"I", b}}), nutzer_);
    EXPECT_EQ(zahl(QStringLiteral("select begnr from seilschaft where begehung_id=:I and person_id=:P"),
                   {{"I", b}, {"P", person_}}), 1);
    // The first summit of the user: congratulated with its number.
    ASSERT_EQ(glueckwunsch.size(), 1u);
    EXPECT_EQ(glueckwunsch.front(), QStringLiteral("Glückwunsch!\rMit diesem Gipfel hast du deinen\r1. Gipfel bestiegen."));
}

TEST_F(BegehungTest, AbbrechenEntferntBegehungMitTeilnehmern)
{
    TFrameBegehung form;
    ASSERT_TRUE(form.neueBegehung(weg_));
    const int b = form.begehungId();
    fctSchnellZufuegen(b, person_);
    fctSchnellZufuegen(b, partner_);
    // Cancelling a new ascent removes its participants as well as the row itself.
    form.neuAbbrechen();
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from seilschaft where begehung_id=:I"), {{"I", b}}), 0);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from begehungen where id=:I"), {{"I", b}}), 0);
}

TEST_F(BegehungTest, NachSpeichernTagsUndGipfelnummer)
{
    // Marked to lead and to follow; a lead removes both when the user agrees.
    for (int tag : {2, 3})
        sql(QStringLiteral("insert into vtag (id, ziel_typ, ziel_id, nutzer_id, tag_id) values (:I, 7, :W, :N, :T)"),
            {{"I", dm().fctNeueID(QStringLiteral("VTAG"))}, {"W", weg_}, {"N", nutzer_}, {"T", tag}});
    // Counts the marks of the route for any user; two inserted marks mean 2 before anything is
    // removed.
    const auto tags = [&] { return zahl(QStringLiteral("select count(*) from vtag where ziel_id=:W and ziel_typ=7"), {{"W", weg_}}); };

    // An attempted lead keeps the lead mark.
    const int versuch = begehungAm(QDate(2021, 1, 1));
    fctTeilnehmerZufuegen(versuch, person_, 1, {}, true);
    QStringList fragen, glueckwunsch;
    QString abschalten;
    NachSpeichernAnzeige a;
    // Returning 1 is taken as agreement, so each mark that is asked about is removed.
    a.frage = [&](const QString& t, const QString&) { fragen << t; return 1; };
    a.glueckwunsch = [&](const QString&, const QString& t, int, const QString& aus) {
        glueckwunsch << t;
        abschalten = aus;
    };
    // For an attempted lead nothing is asked and both marks stay.
    pcdNachSpeichern(versuch, a);
    EXPECT_TRUE(fragen.isEmpty());
    EXPECT_EQ(tags(), 2);

    const int b = begehungAm(QDate(2021, 2, 1));
    fctTeilnehmerZufuegen(b, person_, 1, {});
    pcdNachSpeichern(b, a);
    // A successful lead asks twice, about the lead mark and then the follow mark, and both are
    // removed, taking the count from 2 to 0.
    ASSERT_EQ(fragen.size(), 2);
    EXPECT_TRUE(fragen[0].contains(QStringLiteral("VORSTEIGEN")));
    EXPECT_TRUE(fragen[1].contains(QStringLiteral("NACHSTEIGEN")));
    EXPECT_EQ(tags(), 0);
    const int gipfel = int(zahl(QStringLiteral("select gipfel_id from wege where id=:W"), {{"W", weg_}}));
    ASSERT_EQ(glueckwunsch.size(), 1);
    // The message is built from fctGipfelNummer of the route's summit, which is 1 for the first
    // summit of the user.
    EXPECT_EQ(glueckwunsch[0], glueckwunschText(wk::orte::fctGipfelNummer(gipfel)));
    EXPECT_EQ(glueckwunsch[0], QStringLiteral("Glückwunsch!\rMit diesem Gipfel hast du deinen\r1. Gipfel bestiegen."));

    // The key that switches the message off belongs to the current user and is handed to the
    // display with the text.
    EXPECT_EQ(abschalten, QStringLiteral("Meldung_2@Nutzer%1@NichtMehrAnzeigen@Meldungen").arg(nutzer_));

    // Switched off, the congratulation is not shown again.
    konfig().pcdOptionSetzen(abschalten, QStringLiteral("JA"));
    // With the option set to JA the same save shows no message again.
    pcdNachSpeichern(b, a);
    EXPECT_EQ(glueckwunsch.size(), 1);
    // A second ascent of the same summit is no news.
    konfig().pcdOptionSetzen(abschalten, QStringLiteral("NEIN"));
    fctTeilnehmerZufuegen(begehungAm(QDate(2021, 3, 1)), person_, 1, {});
    // After a further ascent of the summit, running the hook again for b shows no message either,
    // so the list stays at one text.
    pcdNachSpeichern(b, a);
    EXPECT_EQ(glueckwunsch.size(), 1);
}

} // namespace

namespace {

TEST_F(BegehungTest, ReihenfolgeHaeltVorsteigerOben)
{
    const int b = fctNeueBegehung(weg_);
    const int fuehrer = fctTeilnehmerZufuegen(b, person_, 1, {});
    const int zweiter = fctTeilnehmerZufuegen(b, partner_, 10, {});
    const int dritter = fctTeilnehmerZufuegen(b, weiterePerson(), 10, {});
    const auto reihe = [&] {
        QList<int> r;
        // posnr gives the order of the rope team as stored.
        for (const QVariantMap& z : dm().fctSQLZeilen(QStringLiteral("select id from seilschaft where begehung_id=:B order by posnr"),
                                                     {{"B", b}}))
            r << z.value(QStringLiteral("ID")).toInt();
        return r;
    };
    ASSERT_EQ(reihe(), (QList<int>{fuehrer, zweiter, dritter}));
    // The leader stays at the top: a second cannot move above it and the leader cannot move down.
    EXPECT_FALSE(fctTeilnehmerVerschieben(zweiter, true));    // a second above the leader
    EXPECT_FALSE(fctTeilnehmerVerschieben(fuehrer, false));
    // Moving the third up swaps it with the second below the leader.
    EXPECT_TRUE(fctTeilnehmerVerschieben(dritter, true));
    EXPECT_EQ(reihe(), (QList<int>{fuehrer, dritter, zweiter}));
    EXPECT_FALSE(fctTeilnehmerVerschieben(zweiter, false));   // already last
}

TEST_F(BegehungTest, SucheNachBegehungsUndVorstiegsnummer)
{
    const int b1 = begehungAm(QDate(2020, 1, 1));
    // Art 10 counts as an ascent but not as a lead: b1 is ascent 1, b2 is ascent 2 and lead 1, and
    // the attempt b3 has neither, so searching for ascent 3 or lead 2 gives 0.
    fctTeilnehmerZufuegen(b1, person_, 10, {});
    const int b2 = begehungAm(QDate(2020, 2, 1));
    fctTeilnehmerZufuegen(b2, person_, 1, {});
    const int b3 = begehungAm(QDate(2020, 3, 1));
    fctTeilnehmerZufuegen(b3, person_, 1, {}, true);   // attempted lead: no number
    EXPECT_EQ(fctBegehungMitNummer(2), b2);
    EXPECT_EQ(fctBegehungMitNummer(3), 0);
    EXPECT_EQ(fctVorstiegMitNummer(1), b2);
    EXPECT_EQ(fctVorstiegMitNummer(2), 0);
}

TEST_F(BegehungTest, NeuerStilWirdAngelegtOderWiederverwendet)
{
    // A known style gives back its id, here 3, while a blank name creates nothing and returns 0.
    EXPECT_EQ(fctNeuerStil(QStringLiteral("RP"), QString(), 3), 3);
    EXPECT_EQ(fctNeuerStil(QStringLiteral("  "), QString(), 1), 0);
    // The name is stored trimmed with the given rating and original 'F'; the new id is above the
    // existing ones.
    const int neu = fctNeuerStil(QStringLiteral(" Flash "), QStringLiteral("im ersten Versuch"), 2);
    ASSERT_GT(neu, 3);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from begstil where id=:I and stil='Flash' and bewertung=2 and original='F'"),
                   {{"I", neu}}), 1);
}

} // namespace

namespace {

TEST_F(BegehungTest, MenuesucheUndStatuszeile)
{
    const int b1 = begehungAm(QDate(2020, 1, 1));
    fctTeilnehmerZufuegen(b1, person_, 1, {});
    const int b2 = begehungAm(QDate(2020, 2, 1));
    fctTeilnehmerZufuegen(b2, person_, 1, {});
    // Both ascents are leads, so b2 carries 2 in both counts.
    EXPECT_EQ(fctStatusText(b2), QStringLiteral("Begehung: 2 | Vorstieg: 2"));

    struct Fall {
        bool vorstieg;
        const char* eingabe;
        int erwartet;
        bool meldung;
    };
    for (const Fall& f : {Fall{false, "2", b2, false}, Fall{true, "1", b1, false}, Fall{false, "7", 0, true},
                          Fall{false, "zwei", 0, false}}) {
        // Clearing the record first makes enthaelt see only the messages of the current case.
        dialoge_->leeren();
        dialoge_->antworten.push_back(QString::fromLatin1(f.eingabe));
        // A found number returns its ascent; an unknown number gives 0 with a message, and text
        // that is no number gives 0 without one.
        EXPECT_EQ(fctNummerSuchen(f.vorstieg), f.erwartet) << f.eingabe;
        EXPECT_EQ(dialoge_->enthaelt(QStringLiteral("Wert konnte nicht gefunden werden.")), f.meldung) << f.eingabe;
    }
}

} // namespace

namespace {

TEST_F(BegehungTest, DatumsdialogSpeichertDieDreiFormen)
{
    TFrameBegehung form;
    ASSERT_TRUE(form.neueBegehung(weg_));
    const int b = form.begehungId();
    const auto gespeichert = [&] {
        return dm().fctSQLZeilen(QStringLiteral("select datum, du, du_text from begehungen where id=:I"), {{"I", b}}).value(0);
    };
    TDLG_DU dlg;
    // laden fills the controls from the ascent the form just created.
    dlg.laden();
    dlg.SpnJahr->setValue(1998);
    // Index 0 of the month box stands for month 0, so a year alone is stored as 31 Dec of that
    // year with DU "T".
    dlg.CmbMonat->setCurrentIndex(0);
    dlg.unsicherSpeichern();
    EXPECT_EQ(gespeichert().value(QStringLiteral("DATUM")).toDate(), QDate(1998, 12, 31));
    EXPECT_EQ(gespeichert().value(QStringLiteral("DU")).toString(), QStringLiteral("T"));
    dlg.laden();
    EXPECT_EQ(dlg.LblTitel->text(), QStringLiteral("Begehung dem Jahr 1998 zugeordnet"));

    // A month without a year keeps the date; the text qualifies it.
    dlg.SpnJahr->setValue(0);
    // Year 0 with a month yields no date, so the stored date stays 31 Dec 1998 and only the
    // trimmed text is written.
    dlg.CmbMonat->setCurrentIndex(4);
    dlg.EdtText->setText(QStringLiteral(" etwa "));
    dlg.unsicherSpeichern();
    EXPECT_EQ(gespeichert().value(QStringLiteral("DATUM")).toDate(), QDate(1998, 12, 31));
    EXPECT_EQ(gespeichert().value(QStringLiteral("DU_TEXT")).toString(), QStringLiteral("etwa"));

    // Saving without a date sets both the date and the qualifying text to null.
    dlg.ohneDatumSpeichern();
    EXPECT_TRUE(gespeichert().value(QStringLiteral("DATUM")).isNull());
    EXPECT_TRUE(gespeichert().value(QStringLiteral("DU_TEXT")).isNull());

    // A whole date typed from left to right is that date.
    dlg.laden();
    // The widget must be shown and focused for the simulated keys to reach the field; Home puts
    // the cursor at the start so the digits fill day, month and year in turn.
    dlg.show();
    dlg.EdtDatum->feld()->setFocus();
    dlg.EdtDatum->feld()->selectAll();
    QTest::keyClick(dlg.EdtDatum->feld(), Qt::Key_Home);
    QTest::keyClicks(dlg.EdtDatum->feld(), QStringLiteral("14062025"));
    EXPECT_EQ(dlg.EdtDatum->datum(), QDate(2025, 6, 14));
    EXPECT_TRUE(dlg.vollstaendigSpeichern());
    EXPECT_EQ(gespeichert().value(QStringLiteral("DATUM")).toDate(), QDate(2025, 6, 14));
    EXPECT_EQ(gespeichert().value(QStringLiteral("DU")).toString(), QStringLiteral("F"));

    // Dots typed as well; an impossible date is refused and changes nothing.
    dlg.EdtDatum->feld()->clear();
    QTest::keyClicks(dlg.EdtDatum->feld(), QStringLiteral("01.05.2023"));
    EXPECT_EQ(dlg.EdtDatum->datum(), QDate(2023, 5, 1));
    dlg.EdtDatum->feld()->clear();
    QTest::keyClicks(dlg.EdtDatum->feld(), QStringLiteral("31022023"));
    // 31 Feb is no valid date, so nothing is saved and the earlier 14 Jun 2025 stays in the row.
    EXPECT_FALSE(dlg.vollstaendigSpeichern());
    EXPECT_EQ(gespeichert().value(QStringLiteral("DATUM")).toDate(), QDate(2025, 6, 14));
}

} // namespace

namespace {

TEST_F(BegehungTest, FavoritenUndZaehlung)
{
    // The favorite slot of the user holds a person id; only the slot that is set enables its
    // button.
    konfig().pcdOptionSetzen(QStringLiteral("Person1@Nutzer_%1@Favoriten").arg(nutzer_), QString::number(partner_));
    TFrameBegehung form;
    ASSERT_TRUE(form.neueBegehung(weg_));
    EXPECT_TRUE(form.BtnFavorit1->isEnabled());
    EXPECT_FALSE(form.BtnFavorit2->isEnabled());
    EXPECT_EQ(form.BtnFavorit2->toolTip(), QStringLiteral("Noch keine Person zugeordnet"));
    form.BtnFavorit1->click();
    EXPECT_TRUE(fctIstTeilnehmer(form.begehungId(), partner_));
    // After the favorite is in the rope team its button is disabled, like the one for the user.
    EXPECT_FALSE(form.BtnFavorit1->isEnabled());

    // A first ascent needs no participant of the user; the count is typed in.
    dialoge_->antworten.push_back(QStringLiteral("1"));
    // The count is read from the queued answer; stepping down to 0 clears the label because
    // zaehlungText(0) is empty.
    form.zaehlungEingeben();
    EXPECT_EQ(form.LblZaehlung->text(), QStringLiteral("1. Begehung"));
    form.SpnZaehlung->stepDown();
    EXPECT_EQ(form.LblZaehlung->text(), QString());
    form.SpnZaehlung->stepUp();
    // The save succeeds with no answer queued, so no question about the user being absent is asked
    // here, and the count of 1 is stored as gez.
    ASSERT_TRUE(form.speichern());
    EXPECT_EQ(zahl(QStringLiteral("select gez from begehungen where id=:I"), {{"I", form.begehungId()}}), 1);
    // Input that is no number leaves the stored count at 1.
    dialoge_->antworten.push_back(QStringLiteral("x"));   // invalid: nothing changes
    form.zaehlungEingeben();
    EXPECT_EQ(zahl(QStringLiteral("select gez from begehungen where id=:I"), {{"I", form.begehungId()}}), 1);
}

} // namespace

namespace {

TEST_F(BegehungTest, OhneSichSelbstNurNachRueckfrageUndLoeschen)
{
    TFrameBegehung form;
    ASSERT_TRUE(form.neueBegehung(weg_));
    const int b = form.begehungId();
    fctSchnellZufuegen(b, partner_);
    // With only the partner in, saving asks first; false refuses the save and true lets it
    // through.
    dialoge_->antworten.push_back(false);
    EXPECT_FALSE(form.speichern());
    EXPECT_TRUE(dialoge_->enthaelt(QStringLiteral("Du selbst bist bisher nicht an der Begehung beteiligt.")));
    dialoge_->antworten.push_back(true);
    ASSERT_TRUE(form.speichern());

    int geloescht = 0;
    QObject::connect(&form, &TFrameBegehung::geloescht, [&](int id) { geloescht = id; });
    // A declined delete leaves the row and emits no geloescht.
    dialoge_->antworten.push_back(false);
    form.loeschen();
    EXPECT_EQ(geloescht, 0);
    dialoge_->antworten.push_back(true);
    // An agreed delete removes participants and row and emits the id.
    form.loeschen();
    EXPECT_EQ(geloescht, b);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from seilschaft where begehung_id=:I"), {{"I", b}}), 0);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from begehungen where id=:I"), {{"I", b}}), 0);
}

} // namespace

namespace {

// The form shows why a delete failed and keeps the ascent; nothing half-deleted.
TEST_F(BegehungTest, GescheitertesLoeschenZeigtDenFehlerUndBehaeltAlles)
{
    TFrameBegehung form;
    ASSERT_TRUE(form.neueBegehung(weg_));
    const int b = form.begehungId();
    fctSchnellZufuegen(b, person_);
    fctSchnellZufuegen(b, partner_);
    ASSERT_TRUE(form.speichern());
    // The exception and the trigger make each delete from begehungen fail.
    sql(QStringLiteral("create exception test_loeschsperre 'Test: gesperrt'"));
    sql(QStringLiteral("create trigger test_loeschsperre for begehungen before delete position 99 as "
                       "begin exception test_loeschsperre; end"));
    // Committing makes the new trigger take effect for the delete below.
    dm().commitRetaining();

    int geloescht = 0;
    QObject::connect(&form, &TFrameBegehung::geloescht, [&](int id) { geloescht = id; });
    dialoge_->leeren();
    dialoge_->antworten.push_back(true);
    form.loeschen();
    EXPECT_EQ(geloescht, 0);
    // The record holds the delete question and then the error, shown as a fehler entry.
    ASSERT_EQ(dialoge_->eintraege.size(), 2);
    EXPECT_EQ(dialoge_->eintraege.last().art, QStringLiteral("fehler"));
    EXPECT_EQ(form.begehungId(), b);
    // Both participants and the row remain and the form still holds the id, so the failed delete
    // removes nothing.
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from seilschaft where begehung_id=:I"), {{"I", b}}), 2);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from begehungen where id=:I"), {{"I", b}}), 1);
}

} // namespace

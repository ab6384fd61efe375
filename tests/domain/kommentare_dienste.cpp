// Comments and day notes on a real database: taking comment text into the
// route description (once, with the tag exactly once), deleting a comment and
// all comments of an author with the count asked, and the day-note form's
// rules (an empty note is never stored, a title alone is).
#include "Katalog.h"
#include "TestDm.h"

#include "db/Aenderungen.h"
#include "domain/kommentare/Kommentare.h"
#include "domain/start/Startschritte.h"
#include "domain/kommentare/ui/FrameKommentar.h"
#include "domain/kommentare/ui/FrameTagesnotiz.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextCursor>

using wk::test::Katalog;
using namespace wk::kommentare;
using wk::db::Aenderung;
using wk::db::Satzart;
using wk::db::Vorgang;

namespace {

// The fixture builds a region, area, summit and route in a fresh database and registers the
// current user. It then ensures tag 68 exists, as a real start would. The helpers create authors
// and their comments, and read back the route's description and its tag-68 links.
class Kommentare : public wk::test::DmTest {
protected:
    Katalog k;
    int weg_ = 0, gipfel_ = 0;
    void SetUp() override
    {
        DmTest::SetUp();
        k.ich();
        // This sets up tag 68 the way a program start does, so that the tag68 links counted by
        // tags68() can be made.
        wk::start::pcdTag68Sicherstellen();   // as at every program start
        gipfel_ = k.gipfel(k.gebiet(k.region(QStringLiteral("Sächsische Schweiz"), QStringLiteral("SSZ")), QStringLiteral("Bielatal")),
                           QStringLiteral("Kanzel"));
        weg_ = k.weg(gipfel_, QStringLiteral("Alter Weg"), 7);
    }
    // The next id is max + 1, and coalesce makes it 1 on an empty table. For example, after ids 1
    // and 2 the next is 3.
    int autor(const QString& nic)
    {
        const int id = int(k.zahl(QStringLiteral("select coalesce(max(id), 0) + 1 from autoren")));
        k.sql(QStringLiteral("insert into autoren (id, nic, quelle) values (:ID, :N, 6)"), {{"ID", id}, {"N", nic}});
        return id;
    }
    // Katalog::kommentar is given no author here, so the author is written by a separate update on
    // the new row.
    int kommentarVon(int autorId, int zielTyp, int zielId, const QString& text)
    {
        const int id = k.kommentar(zielTyp, zielId, 3, text);
        k.sql(QStringLiteral("update kommentare set autor = :A where id = :ID"), {{"A", autorId}, {"ID", id}});
        return id;
    }
    QString beschreibung() { return dm().fctSQLWert(QStringLiteral("select beschreibung from wege where id = :ID"), QStringLiteral("BESCHREIBUNG"), {{"ID", weg_}}).toString(); }
    // Target type 7 is the one these tests use for routes; the summit comment below uses 6.
    qint64 tags68() { return k.zahl(QStringLiteral("select count(*) from vtag where ziel_typ = 7 and ziel_id = :ID and tag_id = 68"), {{"ID", weg_}}); }
};

TEST_F(Kommentare, LesenMitAutorQuelleUndQualitaet)
{
    const int id = kommentarVon(autor(QStringLiteral("Kletterfex")), 7, weg_, QStringLiteral("Schöner Riss."));
    const Kommentar c = fctKommentarLesen(id);
    EXPECT_EQ(c.id, id);
    EXPECT_EQ(c.zielTyp, 7);
    EXPECT_EQ(c.zielId, weg_);
    EXPECT_EQ(c.nic, QStringLiteral("Kletterfex"));
    EXPECT_EQ(c.text, QStringLiteral("Schöner Riss."));
    EXPECT_FALSE(c.akz.isEmpty());
    EXPECT_FALSE(c.q.isEmpty());
    EXPECT_TRUE(c.zeitstempel.isValid());
    // An unknown id yields an empty Kommentar with id 0 instead of an error.
    EXPECT_EQ(fctKommentarLesen(id + 1000).id, 0);
}

// The text is appended only if it does not already occur in the description, and the return value
// tells whether the description changed. Marking adds the tag-68 link at most once.
TEST_F(Kommentare, WegbeschreibungNurEinmalUndMarkeGenauEinmal)
{
    struct Fall {
        const char* text;
        bool markieren;
        bool geaendert;
        const char* beschreibung;
    };
    // Trace: the first text sets the description. Repeating it changes nothing but marks the
    // route. A new text is appended after "\r\n". "Satz" already occurs inside, so nothing
    // changes.
    const Fall faelle[] = {
        {"Erster Satz.", false, true, "Erster Satz."},
        {"Erster Satz.", true, false, "Erster Satz."},             // already there: unchanged, but marked
        {"Zweiter Satz.", true, true, "Erster Satz.\r\nZweiter Satz."},
        {"Satz", false, false, "Erster Satz.\r\nZweiter Satz."},  // occurs inside
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(fctAlsWegbeschreibung(weg_, QString::fromUtf8(f.text), f.markieren), f.geaendert) << f.text;
        EXPECT_EQ(beschreibung(), QString::fromUtf8(f.beschreibung)) << f.text;
    }
    // Two of the calls asked for marking, yet only one link exists.
    EXPECT_EQ(tags68(), 1);
}

TEST_F(Kommentare, KommentarLoeschenMeldetUndEntfernt)
{
    const int id = kommentarVon(autor(QStringLiteral("A")), 7, weg_, QStringLiteral("x"));
    QSignalSpy hinweise(&wk::db::Aenderungen::instanz(), &wk::db::Aenderungen::geaendert);
    pcdKommentarLoeschen(id);
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from kommentare where id = :ID"), {{"ID", id}}), 0);
    ASSERT_EQ(hinweise.count(), 1);
    // The signal's first argument carries the Aenderung inside a QVariant.
    const auto a = hinweise.first().first().value<Aenderung>();
    EXPECT_EQ(a.art, Satzart::Kommentar);
    EXPECT_EQ(a.id, id);
    EXPECT_EQ(a.vorgang, Vorgang::Geloescht);
    // eltern is the route the comment belonged to.
    EXPECT_EQ(a.eltern, weg_);
}

// The question names the author and how many comments would be deleted. "No" keeps them all. "Yes"
// deletes only that author's comments, and the deleted count is returned.
TEST_F(Kommentare, AlleKommentareEinesAutorsMitZahlInDerFrage)
{
    const int fex = autor(QStringLiteral("Kletterfex")), andere = autor(QStringLiteral("Andere"));
    for (int i = 0; i < 3; ++i) kommentarVon(fex, 7, weg_, QStringLiteral("k%1").arg(i));
    kommentarVon(andere, 7, weg_, QStringLiteral("bleibt"));
    // "No" keeps them all.
    dialoge_->antworten.push_back(false);
    EXPECT_EQ(fctKommentareVonAutorLoeschen(fex), 0);
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Alle Kommentare (3) von Kletterfex jetzt löschen?"));
    EXPECT_EQ(fctKommentareVonAutor(fex), 3);
    dialoge_->antworten.push_back(true);
    EXPECT_EQ(fctKommentareVonAutorLoeschen(fex), 3);
    EXPECT_EQ(fctKommentareVonAutor(fex), 0);
    EXPECT_EQ(fctKommentareVonAutor(andere), 1);
    // Without comments (or without the author) nothing is asked.
    dialoge_->leeren();
    EXPECT_EQ(fctKommentareVonAutorLoeschen(fex), 0);
    EXPECT_EQ(fctKommentareVonAutorLoeschen(9999), 0);
    // Since leeren emptied the record, an empty texte() proves that neither call asked.
    EXPECT_TRUE(dialoge_->texte().isEmpty());
}

// Selecting text enables taking it over and copying it. Taking it over with marking writes the
// selection into the description and adds the tag. Deleting asks with the author's name and sends
// geloescht.
TEST_F(Kommentare, KommentarFormularUebernimmtAuswahlUndLoescht)
{
    const int id = kommentarVon(autor(QStringLiteral("Kletterfex")), 7, weg_, QStringLiteral("Vorsicht: Ring fehlt. Sonst gut."));
    TFrameKommentar form;
    form.kommentarZeigen(id);
    EXPECT_EQ(form.LabelAutor->text(), QStringLiteral("Kletterfex"));
    EXPECT_FALSE(form.AktUebernehmen->isEnabled());   // nothing selected
    EXPECT_FALSE(form.AktKopieren->isEnabled());
    QTextCursor c = form.MemoKommentar->textCursor();
    // "Vorsicht: " is 10 characters long, so positions 10 to 20 select exactly "Ring fehlt".
    c.setPosition(10);
    c.setPosition(20, QTextCursor::KeepAnchor);
    form.MemoKommentar->setTextCursor(c);
    EXPECT_TRUE(form.AktUebernehmen->isEnabled());
    EXPECT_TRUE(form.AktKopieren->isEnabled());
    form.AktUebernehmenMarkieren->trigger();
    // The route's description was empty, so it becomes exactly the selection.
    EXPECT_EQ(beschreibung(), QStringLiteral("Ring fehlt"));
    EXPECT_EQ(tags68(), 1);

    QSignalSpy weg(&form, &TFrameKommentar::geloescht);
    dialoge_->antworten.push_back(true);
    form.BtnLoeschen->click();
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Soll dieser Kommentar von Kletterfex gelöscht werden?"));
    EXPECT_EQ(weg.count(), 1);
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from kommentare")), 0);

    // A comment on a summit offers no route description.
    const int amGipfel = kommentarVon(autor(QStringLiteral("B")), 6, gipfel_, QStringLiteral("Gipfelbuch nass"));
    form.kommentarZeigen(amGipfel);
    form.MemoKommentar->selectAll();
    EXPECT_FALSE(form.AktUebernehmen->isEnabled());
    EXPECT_TRUE(form.AktKopieren->isEnabled());
}

// This fixture reuses the route setup and works on one fixed day. notizen() counts all stored day
// notes.
class Tagesnotizen : public Kommentare {
protected:
    const QDate tag{2025, 5, 3};
    qint64 notizen() { return k.zahl(QStringLiteral("select count(*) from tagesnotiz")); }
};

TEST_F(Tagesnotizen, LeereNotizWirdNieGespeichertNurTitelSchon)
{
    TFrameTagesnotiz form;
    form.notizZeigen(tag);
    // The date label is the long German form with the weekday.
    EXPECT_EQ(form.LabelDatum->text(), QStringLiteral("Samstag, 3. Mai 2025"));
    // For a day without a note, the save button reads "OK" and deleting is disabled.
    EXPECT_EQ(form.knopfSpeichern()->text(), QStringLiteral("OK"));
    EXPECT_FALSE(form.BtnLoeschen->isEnabled());
    // Blanks only: "OK" stores nothing, and the day offers a new note again.
    form.EdtTitel->setText(QStringLiteral("   "));
    form.knopfSpeichern()->click();
    EXPECT_EQ(notizen(), 0);
    EXPECT_TRUE(form.EdtTitel->isEnabled());
    // Moving on (the tree asks the form to keep its edits) stores nothing either.
    EXPECT_TRUE(form.ausstehendeSpeichern());
    EXPECT_EQ(notizen(), 0);

    form.notizZeigen(tag);
    // The title is trimmed before it is stored, so " Sturm " becomes "Sturm".
    form.EdtTitel->setText(QStringLiteral(" Sturm "));
    form.ChkDrucken->setChecked(true);
    form.knopfSpeichern()->click();
    ASSERT_EQ(notizen(), 1);
    const auto z = dm().fctSQLZeilen(QStringLiteral("select * from tagesnotiz"));
    EXPECT_EQ(z.first().value(QStringLiteral("TITEL")).toString(), QStringLiteral("Sturm"));
    // The note is owned by the session's user, and the flags are stored as "T" and "F".
    EXPECT_EQ(z.first().value(QStringLiteral("NUTZER")).toInt(), wk::db::Sitzung::nutzerId);
    EXPECT_EQ(z.first().value(QStringLiteral("DATUM")).toDate(), tag);
    EXPECT_EQ(z.first().value(QStringLiteral("DRUCKEN")).toString(), QStringLiteral("T"));
    EXPECT_EQ(z.first().value(QStringLiteral("PRIVAT")).toString(), QStringLiteral("F"));
    // Once a note is stored, the button reads "Speichern" and deleting is enabled.
    EXPECT_EQ(form.knopfSpeichern()->text(), QStringLiteral("Speichern"));
    EXPECT_TRUE(form.BtnLoeschen->isEnabled());

    // Shown again: the stored note, edited in place.
    form.notizZeigen(tag.addDays(1));
    form.notizZeigen(tag);
    EXPECT_EQ(form.EdtTitel->text(), QStringLiteral("Sturm"));
    form.MemoNotiz->setPlainText(QStringLiteral("Regen ab Mittag"));
    // Pending edits go into the existing row; no second note is added.
    EXPECT_TRUE(form.ausstehendeSpeichern());
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from tagesnotiz where notiz = 'Regen ab Mittag'")), 1);
    EXPECT_EQ(notizen(), 1);
}

// Deleting asks with the formatted date. "No" keeps the note, while "yes" deletes it and sends
// geloescht once.
TEST_F(Tagesnotizen, LoeschenFragtMitDatum)
{
    TFrameTagesnotiz form;
    form.notizZeigen(tag);
    form.EdtTitel->setText(QStringLiteral("Sturm"));
    form.knopfSpeichern()->click();
    ASSERT_EQ(notizen(), 1);
    QSignalSpy weg(&form, &TFrameTagesnotiz::geloescht);
    dialoge_->antworten.push_back(false);
    form.BtnLoeschen->click();
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Soll diese Notiz zum Samstag, 3. Mai 2025 gelöscht werden?"));
    EXPECT_EQ(notizen(), 1);
    dialoge_->antworten.push_back(true);
    form.BtnLoeschen->click();
    EXPECT_EQ(notizen(), 0);
    EXPECT_EQ(weg.count(), 1);
}

// Showing an empty day and then hiding the form must leave the dataset unedited. Otherwise,
// posting it directly would store an empty note.
TEST_F(Tagesnotizen, VerborgenesFormularHinterlaesstKeineLeereNotiz)
{
    TFrameTagesnotiz form;
    form.show();
    form.notizZeigen(tag);
    form.hide();
    // The tree posts datasets of hidden forms directly.
    EXPECT_FALSE(dm().SetTagesnotiz().bearbeitet());
}

} // namespace

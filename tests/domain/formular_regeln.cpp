// What every record form shares: text the database cannot hold is refused
// and kept for correction, over-long input cannot be typed, a field with no
// record behind it takes no input, and an exception that escapes a slot is
// reported while the program lives on; a shown form's status bar text
// follows the notices.
#include "orte_fixture.h"
#include "Warnungen.h"

#include "db/Rueckgaengig.h"
#include "domain/begehungen/Begehungen.h"
#include "domain/begehungen/ui/DlgSeilschaft.h"
#include "domain/orte/ui/DlgOrte.h"
#include "domain/orte/ui/FrameOrte.h"
#include "domain/personen/ui/FramePersonen.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace wk::orte;

namespace {

class FormularRegeln : public wk::test::OrteTest {};

// Types text as key presses, beyond ASCII too.
void tippen(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent druck(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent los(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &druck);
        QApplication::sendEvent(w, &los);
    }
}

TEST_F(FormularRegeln, ZeichenAusserhalbLatin1WerdenAbgelehntUndBleibenStehen)
{
    const QString vorher = dm().fctSQLWert(QStringLiteral("select gipfel from gipfel where id=7"), QStringLiteral("GIPFEL")).toString();
    TFrameGipfel f;
    f.show();
    f.anzeigen(7);
    QLineEdit* name = f.namensfeld();
    name->setFocus();
    name->selectAll();
    tippen(name, QStringLiteral("Přední Turm – €"));
    EXPECT_EQ(name->text(), QStringLiteral("Přední Turm – €"));

    EXPECT_FALSE(f.speichern());
    ASSERT_FALSE(dialoge_->eintraege.isEmpty());
    const QString meldung = dialoge_->letzterText();
    for (const QString& z : {QStringLiteral("ř"), QStringLiteral("–"), QStringLiteral("€")})
        EXPECT_TRUE(meldung.contains(z)) << meldung.toStdString();
    EXPECT_EQ(name->text(), QStringLiteral("Přední Turm – €"));   // kept for correction
    EXPECT_EQ(dm().fctSQLWert(QStringLiteral("select gipfel from gipfel where id=7"), QStringLiteral("GIPFEL")).toString(), vorher);

    // Corrected, it is stored.
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Predni Turm"));
    EXPECT_TRUE(f.speichern());
    EXPECT_EQ(dm().fctSQLWert(QStringLiteral("select gipfel from gipfel where id=7"), QStringLiteral("GIPFEL")).toString(),
              QStringLiteral("Predni Turm"));
}

TEST_F(FormularRegeln, DerDatenbanktreiberSpeichertKeinFragezeichen)
{
    wk::test::WarnungErwartet erwartet(QStringLiteral("SQL-Fehler:"));   // provoked on purpose
    // Whatever way text takes, nothing is turned into "?".
    EXPECT_THROW(wk::db::zuLatin1(QStringLiteral("Łomnica")), wk::db::TextFehler);
    EXPECT_FALSE(dm().fctSQLAusfuehren(QStringLiteral("update gipfel set gipfel=:N where id=7"), {{"N", QStringLiteral("Łomnica")}}));
    EXPECT_NE(dm().fctSQLWert(QStringLiteral("select gipfel from gipfel where id=7"), QStringLiteral("GIPFEL")).toString(),
              QStringLiteral("?omnica"));
}

TEST_F(FormularRegeln, UeberlangerNameKannNichtGetipptWerden)
{
    TFrameGipfel f;
    f.show();
    f.anzeigen(7);
    QLineEdit* name = f.namensfeld();
    const int max = dm().verbindung().spaltenLaenge(QStringLiteral("GIPFEL"), QStringLiteral("GIPFEL"));
    ASSERT_GT(max, 0);
    EXPECT_EQ(name->maxLength(), max);
    name->selectAll();
    QTest::keyClicks(name, QString(max + 20, QLatin1Char('x')));
    EXPECT_EQ(name->text().size(), max);
    EXPECT_TRUE(f.speichern());
}

TEST_F(FormularRegeln, AusgangspunktOhneOrtNimmtKeineEingabeAnUndTabLegtNeuAn)
{
    TDLG_Orte dlg(0);
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    // Nothing chosen yet: the inputs take nothing, and nothing ends the program.
    EXPECT_TRUE(dlg.hoehe->isReadOnly());
    dlg.hoehe->setFocus();
    QTest::keyClicks(dlg.hoehe, QStringLiteral("2100"));
    EXPECT_TRUE(dlg.hoehe->text().isEmpty());

    // A new name left with Tab begins a new place; its inputs are open then.
    dlg.suche->setFocus();
    tippen(dlg.suche, QStringLiteral("Neue Hütte"));
    QTest::keyClick(dlg.suche, Qt::Key_Tab);
    EXPECT_FALSE(dlg.hoehe->isReadOnly());
    dlg.hoehe->setFocus();
    QTest::keyClicks(dlg.hoehe, QStringLiteral("2100"));
    dlg.accept();
    ASSERT_GT(dlg.gewaehlt(), 0);
    EXPECT_EQ(kat.zahl(QStringLiteral("select h from alporte where id=:I"), {{"I", dlg.gewaehlt()}}), 2100);
}

TEST_F(FormularRegeln, AusnahmeInEinemSlotWirdGemeldetUndDasProgrammLebtWeiter)
{
    wk::test::WarnungErwartet erwartet(QStringLiteral("Unerwarteter Fehler:"));   // provoked on purpose
    bool danach = false;
    QTimer::singleShot(0, [] { throw wk::db::DbFehler(QStringLiteral("SetOrte: kein Datensatz zum Bearbeiten")); });
    QTimer::singleShot(5, [&] { danach = true; });
    QTest::qWait(50);
    EXPECT_TRUE(danach);
    EXPECT_TRUE(dialoge_->enthaelt(QStringLiteral("unerwarteter Fehler"))) << dialoge_->letzterText().toStdString();
    EXPECT_TRUE(dialoge_->enthaelt(QStringLiteral("kein Datensatz zum Bearbeiten")));
}

TEST_F(FormularRegeln, EscapeImSeilschaftsdialogLaesstKeineLeereZeileZurueck)
{
    const int ich = nutzer(QStringLiteral("Ich"));
    anmelden(ich);
    const int weg = int(kat.zahl(QStringLiteral("select min(id) from wege")));
    const int beg = kat.neu(QStringLiteral("BEGEHUNGEN"));
    kat.sql(QStringLiteral("insert into begehungen (id, weg_id, datum, du, x) values (:I, :W, '01.05.2024', 'F', 'F')"), {{"I", beg}, {"W", weg}});
    wk::begehungen::TDLG_Seilschaft dlg;
    dlg.neu(beg);
    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dm().SetSeilschaft().bearbeitet());
    // The next post of pending edits (a tree click) stores nothing.
    if (dm().SetSeilschaft().bearbeitet()) dm().SetSeilschaft().post();
    EXPECT_EQ(kat.zahl(QStringLiteral("select count(*) from seilschaft where begehung_id=:B"), {{"B", beg}}), 0);
}

// A deleted ascent and its undo reach the summit's and the person's status
// text while the form is shown; a hidden form says nothing.
TEST_F(FormularRegeln, StatustextFolgtDenMeldungen)
{
    const int ich = nutzer(QStringLiteral("Ich"));
    anmelden(ich);
    const int begehung = besteigung(2, ich);
    TFrameGipfel gipfel;
    wk::personen::TFramePersonen person;
    QString gipfelText, personText;
    QObject::connect(&gipfel, &wk::formular::FormBasis::statusText, [&](int, const QString& t) { gipfelText = t; });
    QObject::connect(&person, &wk::formular::FormBasis::statusText, [&](int, const QString& t) { personText = t; });
    gipfel.show();
    gipfel.anzeigen(2);
    person.show();
    person.personZeigen(ich, false);
    ASSERT_TRUE(gipfelText.endsWith(QStringLiteral("Eine Besteigung"))) << gipfelText.toStdString();
    ASSERT_EQ(personText, QStringLiteral("Begehungen: 1"));

    dialoge_->antworten.push_back(true);
    ASSERT_TRUE(wk::begehungen::fctBegehungLoeschen(begehung));
    EXPECT_EQ(gipfelText, QStringLiteral("Unbestiegen"));
    EXPECT_EQ(personText, QStringLiteral("Begehungen: 0"));

    person.hide();
    ASSERT_TRUE(wk::db::Rueckgaengig::instanz().rueckgaengig(dm()));
    EXPECT_TRUE(gipfelText.endsWith(QStringLiteral("Eine Besteigung"))) << gipfelText.toStdString();
    EXPECT_EQ(personText, QStringLiteral("Begehungen: 0"));
}

} // namespace

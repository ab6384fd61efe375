// Undo and redo at the level of the unit of work: what a step changed comes
// back exactly (case, memo text, derived columns), redo puts it again, a row
// changed meanwhile stops it without a trace, and steps that cannot be undone
// empty the stacks with their reason.
#include "Katalog.h"
#include "Logbuchabzug.h"
#include "TestDm.h"
#include "db/Aenderungen.h"
#include "db/Rueckgaengig.h"

#include <QSignalSpy>

using wk::db::Aenderung;
using wk::db::Aenderungen;
using wk::db::Arbeitsschritt;
using wk::db::Rueckgaengig;
using wk::db::Satzart;
using wk::db::Vorgang;

namespace {

class UndoJournalTest : public wk::test::DmTest {
protected:
    void SetUp() override
    {
        DmTest::SetUp();
        gipfel = k.gipfel(k.gebiet(k.region(QStringLiteral("Region")), QStringLiteral("Gebiet")), QStringLiteral("Turm"));
        weg = k.weg(gipfel, QStringLiteral("Alter Weg"), 7);
        dm().commitRetaining();
    }
    Rueckgaengig& r() { return Rueckgaengig::instanz(); }
    QString wegName() { return dm().fctSQLErsterWert(QStringLiteral("select weg from wege where id=:I"), {{"I", weg}}).toString(); }
    // The route's name and memo changed through the form's dataset.
    void wegAendern(const QString& name, const QString& notiz)
    {
        auto& ds = dm().SetWege();
        ds.oeffnen(weg);
        ds.bearbeiten();
        ds.setzeWert(QStringLiteral("WEG"), name);
        ds.setzeWert(QStringLiteral("NOTIZ"), notiz);
        ds.post();
        dm().commitRetaining();
    }
    wk::test::Katalog k;
    int gipfel = 0, weg = 0;
};

TEST_F(UndoJournalTest, FormularSpeichernZurueckUndWiederholenGleichtDemLogbuchVorherUndNachher)
{
    const auto vorher = wk::test::logbuchAbziehen(dm());
    // Only the case changes; the memo is long and has line breaks.
    const QString notiz = QStringLiteral("Erste Zeile\nzweite Zeile: ") + QString(5000, QLatin1Char('x'));
    wegAendern(QStringLiteral("ALTER WEG"), notiz);
    const auto nachher = wk::test::logbuchAbziehen(dm());
    ASSERT_FALSE(wk::test::unterschied(vorher, nachher).isEmpty());
    EXPECT_EQ(r().rueckgaengigText(), QStringLiteral("Rückgängig: Weg ändern"));

    QList<Aenderung> gehoert;
    auto c = QObject::connect(&Aenderungen::instanz(), &Aenderungen::geaendert, [&](const Aenderung& a) { gehoert << a; });
    ASSERT_TRUE(r().rueckgaengig(dm())) << dialoge_->letzterText().toStdString();
    EXPECT_EQ(wk::test::unterschied(vorher, wk::test::logbuchAbziehen(dm())), QString());
    EXPECT_EQ(r().wiederholenText(), QStringLiteral("Wiederholen: Weg ändern"));
    EXPECT_FALSE(r().kannRueckgaengig());
    ASSERT_EQ(gehoert.size(), 1);
    EXPECT_EQ(gehoert[0].art, Satzart::Weg);
    EXPECT_EQ(gehoert[0].id, weg);
    EXPECT_EQ(gehoert[0].vorgang, Vorgang::Geaendert);
    EXPECT_EQ(gehoert[0].eltern, gipfel);

    ASSERT_TRUE(r().wiederholen(dm())) << dialoge_->letzterText().toStdString();
    EXPECT_EQ(wk::test::unterschied(nachher, wk::test::logbuchAbziehen(dm())), QString());
    EXPECT_EQ(r().rueckgaengigText(), QStringLiteral("Rückgängig: Weg ändern"));
    QObject::disconnect(c);
    // Undone, redone: nothing of it stays in the journal.
    EXPECT_EQ(dm().fctSQLZahl(QStringLiteral("select count(*) from wk_journal")), 0);
}

TEST_F(UndoJournalTest, InzwischenGeaenderteZeileVerhindertRueckgaengigOhneSpur)
{
    wegAendern(QStringLiteral("Neuer Weg"), QStringLiteral("Notiz"));
    // Another user (outside any step of this program) renames it again.
    dm().ausfuehren(QStringLiteral("update wege set weg='Dritter Name' where id=:I"), {{"I", weg}});
    dm().commitRetaining();
    const auto vorher = wk::test::logbuchAbziehen(dm());

    EXPECT_FALSE(r().rueckgaengig(dm()));
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Rückgängig nicht möglich: Weg \u201EDritter Name\u201C wurde inzwischen geändert."));
    EXPECT_EQ(wk::test::unterschied(vorher, wk::test::logbuchAbziehen(dm())), QString());
    EXPECT_TRUE(r().kannRueckgaengig());   // still offered: the user may put the name back
}

TEST_F(UndoJournalTest, KaskadeAufZeileAusserhalbDesSchrittsVerhindertRueckgaengig)
{
    // A new summit; then another user puts a route on it. Undoing the summit
    // would take that route along: refused, both stay.
    int neu = 0;
    {
        Arbeitsschritt s(dm(), QStringLiteral("Gipfel anlegen"));
        neu = k.gipfel(k.gebiet(k.region(QStringLiteral("R2")), QStringLiteral("G2")), QStringLiteral("Neuer Turm"));
        s.abschliessen();
    }
    k.weg(neu, QStringLiteral("Später"));
    dm().commitRetaining();
    const auto vorher = wk::test::logbuchAbziehen(dm());

    EXPECT_FALSE(r().rueckgaengig(dm()));
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Rückgängig nicht möglich: Weg \u201ESpäter\u201C wurde inzwischen geändert."));
    EXPECT_EQ(wk::test::unterschied(vorher, wk::test::logbuchAbziehen(dm())), QString());
}

TEST_F(UndoJournalTest, NichtRueckgaengigBareArbeitLeertDieStapelUndNenntDenGrund)
{
    wegAendern(QStringLiteral("Neuer Weg"), QString());
    ASSERT_TRUE(r().kannRueckgaengig());
    {
        wk::db::OhneRueckgaengig aus(QStringLiteral("Import"));
        Arbeitsschritt s(dm(), Arbeitsschritt::Art::Stapel);
        k.weg(gipfel, QStringLiteral("Importiert"));
        s.abschliessen();
    }
    EXPECT_FALSE(r().kannRueckgaengig());
    EXPECT_EQ(r().rueckgaengigText(), QStringLiteral("Rückgängig nicht möglich (Import)"));
    // The next recorded step is undoable again.
    wegAendern(QStringLiteral("Noch ein Name"), QString());
    EXPECT_EQ(r().rueckgaengigText(), QStringLiteral("Rückgängig: Weg ändern"));
}

TEST_F(UndoJournalTest, VerworfeneTransaktionNimmtIhreSchritteMit)
{
    auto& ds = dm().SetWege();
    ds.oeffnen(weg);
    ds.bearbeiten();
    ds.setzeWert(QStringLiteral("WEG"), QStringLiteral("Nie gespeichert"));
    ds.post();
    ASSERT_TRUE(r().kannRueckgaengig());
    dm().rollbackRetaining();
    EXPECT_FALSE(r().kannRueckgaengig());
    EXPECT_EQ(wegName(), QStringLiteral("Alter Weg"));
}

} // namespace

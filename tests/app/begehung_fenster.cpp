// The ascent form inside the main window: what is typed stays when the user
// moves on in the tree.
#include "programm_fixture.h"

#include "Katalog.h"
#include "domain/begehungen/ui/FrameBegehung.h"
#include "tree/Baum.h"

#include <QPlainTextEdit>
#include <QTest>

namespace {

class BegehungFensterTest : public wk::test::ProgrammTest {
protected:
    // A user logged in at the start.
    bool mitNutzerStarten()
    {
        anna_ = angemeldetVorDemStart(QStringLiteral("Kühn"), QStringLiteral("Anna")).person;
        return starten();
    }
    int anna_ = 0;
};

TEST_F(BegehungFensterTest, NotizBleibtBeimKlickAufEinenAnderenKnoten)
{
    ASSERT_TRUE(mitNutzerStarten()) << dialoge_->texte().join(QLatin1Char('|')).toStdString();
    auto& dm = wk::db::dm1();
    const int gipfel = int(dm.fctSQLZahl(QStringLiteral("select id from gipfel where gipfel = 'Mönch'")));
    const int weg = int(dm.fctSQLZahl(QStringLiteral("select first 1 id from wege where gipfel_id=:G order by id"), {{"G", gipfel}}));
    ASSERT_GT(weg, 0);
    wk::test::Katalog k;
    const int begehung = k.begehung(weg, QDate(2024, 6, 14), {{anna_, wk::test::Katalog::Vorstieg}});

    auto& baum = fenster().findChild<wk::app::TModule*>()->baum();
    ASSERT_TRUE(baum.fctZumDatensatz(wk::tree::typ::Begehung, begehung));
    baum.TreeMainClick();
    auto* form = fenster().findChild<wk::begehungen::TFrameBegehung*>();
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->isVisible());
    form->EdtNotiz->setFocus();
    QTest::keyClicks(form->EdtNotiz, QStringLiteral("Schoener Tag am Fels"));

    ASSERT_TRUE(baum.fctZumDatensatz(wk::tree::typ::Gipfel, gipfel));
    baum.TreeMainClick();
    EXPECT_EQ(dm.fctSQLWert(QStringLiteral("select notiz from begehungen where id=:B"), QStringLiteral("NOTIZ"), {{"B", begehung}})
                  .toString(),
              QStringLiteral("Schoener Tag am Fels"));
}

// A real click on another node with a typed note: the note is saved and the
// click goes where the user clicked (the save's notice must not pull the
// selection back to the ascent).
TEST_F(BegehungFensterTest, KlickMitGetippterNotizGehtZumAngeklicktenKnoten)
{
    ASSERT_TRUE(mitNutzerStarten()) << dialoge_->texte().join(QLatin1Char('|')).toStdString();
    auto& dm = wk::db::dm1();
    const int gipfel = int(dm.fctSQLZahl(QStringLiteral("select id from gipfel where gipfel = 'Mönch'")));
    const int weg = int(dm.fctSQLZahl(QStringLiteral("select first 1 id from wege where gipfel_id=:G order by id"), {{"G", gipfel}}));
    ASSERT_GT(weg, 0);
    wk::test::Katalog k;
    const int begehung = k.begehung(weg, QDate(2024, 6, 14), {{anna_, wk::test::Katalog::Vorstieg}});

    auto& baum = fenster().findChild<wk::app::TModule*>()->baum();
    ASSERT_TRUE(baum.fctZumDatensatz(wk::tree::typ::Begehung, begehung));
    baum.TreeMainClick();
    auto* form = fenster().findChild<wk::begehungen::TFrameBegehung*>();
    ASSERT_TRUE(form && form->isVisible());
    form->EdtNotiz->setFocus();
    QTest::keyClicks(form->EdtNotiz, QStringLiteral("Nasser Fels"));

    wk::tree::TKnoten* ziel = baum.fctKnotenFinden(wk::tree::typ::Gipfel, gipfel);
    ASSERT_TRUE(ziel);
    baum.scrollToItem(ziel);
    const QPoint punkt = baum.visualItemRect(ziel).center();
    QTest::mousePress(baum.viewport(), Qt::LeftButton, {}, punkt);
    QTest::mouseRelease(baum.viewport(), Qt::LeftButton, {}, punkt);

    EXPECT_EQ(dm.fctSQLWert(QStringLiteral("select notiz from begehungen where id=:B"), QStringLiteral("NOTIZ"), {{"B", begehung}})
                  .toString(),
              QStringLiteral("Nasser Fels"));
    ASSERT_TRUE(baum.ausgewaehlt());
    EXPECT_EQ(baum.ausgewaehlt()->typ(), wk::tree::typ::Gipfel);
    EXPECT_EQ(baum.ausgewaehlt()->id(), gipfel);
    EXPECT_FALSE(form->isVisible());
}

} // namespace

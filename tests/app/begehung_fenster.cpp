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
    // An ascent of Anna's on Mönch, shown in its form with a note typed but not saved.
    void notizGetippt(const QString& notiz)
    {
        auto& dm = wk::db::dm1();
        gipfel_ = int(dm.fctSQLZahl(QStringLiteral("select id from gipfel where gipfel = 'Mönch'")));
        const int weg = int(dm.fctSQLZahl(QStringLiteral("select first 1 id from wege where gipfel_id=:G order by id"), {{"G", gipfel_}}));
        ASSERT_GT(weg, 0);
        wk::test::Katalog k;
        begehung_ = k.begehung(weg, QDate(2024, 6, 14), {{anna_, wk::test::Katalog::Vorstieg}});
        baum_ = &fenster().findChild<wk::app::TModule*>()->baum();
        ASSERT_TRUE(baum_->fctZumDatensatz(wk::tree::typ::Begehung, begehung_));
        baum_->TreeMainClick();
        form_ = fenster().findChild<wk::begehungen::TFrameBegehung*>();
        ASSERT_TRUE(form_ && form_->isVisible());
        form_->EdtNotiz->setFocus();
        QTest::keyClicks(form_->EdtNotiz, notiz);
    }
    QString gespeicherteNotiz()
    {
        return wk::db::dm1()
            .fctSQLWert(QStringLiteral("select notiz from begehungen where id=:B"), QStringLiteral("NOTIZ"), {{"B", begehung_}})
            .toString();
    }
    int anna_ = 0, gipfel_ = 0, begehung_ = 0;
    wk::tree::TBaum* baum_ = nullptr;
    wk::begehungen::TFrameBegehung* form_ = nullptr;
};

TEST_F(BegehungFensterTest, NotizBleibtBeimKlickAufEinenAnderenKnoten)
{
    ASSERT_TRUE(mitNutzerStarten()) << dialoge_->texte().join(QLatin1Char('|')).toStdString();
    ASSERT_NO_FATAL_FAILURE(notizGetippt(QStringLiteral("Schoener Tag am Fels")));

    ASSERT_TRUE(baum_->fctZumDatensatz(wk::tree::typ::Gipfel, gipfel_));
    baum_->TreeMainClick();
    EXPECT_EQ(gespeicherteNotiz(), QStringLiteral("Schoener Tag am Fels"));
}

// A real click on another node with a typed note: the note is saved and the
// click goes where the user clicked (the save's notice must not pull the
// selection back to the ascent).
TEST_F(BegehungFensterTest, KlickMitGetippterNotizGehtZumAngeklicktenKnoten)
{
    ASSERT_TRUE(mitNutzerStarten()) << dialoge_->texte().join(QLatin1Char('|')).toStdString();
    ASSERT_NO_FATAL_FAILURE(notizGetippt(QStringLiteral("Nasser Fels")));

    wk::tree::TKnoten* ziel = baum_->fctKnotenFinden(wk::tree::typ::Gipfel, gipfel_);
    ASSERT_TRUE(ziel);
    baum_->scrollToItem(ziel);
    const QPoint punkt = baum_->visualItemRect(ziel).center();
    QTest::mousePress(baum_->viewport(), Qt::LeftButton, {}, punkt);
    QTest::mouseRelease(baum_->viewport(), Qt::LeftButton, {}, punkt);

    EXPECT_EQ(gespeicherteNotiz(), QStringLiteral("Nasser Fels"));
    ASSERT_TRUE(baum_->ausgewaehlt());
    EXPECT_EQ(baum_->ausgewaehlt()->typ(), wk::tree::typ::Gipfel);
    EXPECT_EQ(baum_->ausgewaehlt()->id(), gipfel_);
    EXPECT_FALSE(form_->isVisible());
}

} // namespace

// The progress window: its modes, the dot animation and cancelling a long operation.
#include "fenster_fixture.h"

#include "app/FormProgress.h"
#include "config/Fortschritt.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>

using wk::app::TForm_Progress;

// Uses the main-window fixture unchanged; the tests differ only in what they build.
class FortschrittTest : public wk::test::FensterTest {};

namespace {
// A click as the window system delivers it: queued, seen only when events run.
void klickEinreihen(QWidget* w)
{
    // The centre in the widget's own coordinates, mapped to screen coordinates because QMouseEvent
    // takes both.
    const QPointF mitte = QRectF(w->rect()).center();
    const QPointF global = w->mapToGlobal(mitte);
    // Press reports the left button as held. The release event reports no button held, which is
    // how a completed click looks.
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, mitte, global, Qt::LeftButton,
                                                   Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, mitte, global, Qt::LeftButton,
                                                   Qt::NoButton, Qt::NoModifier));
}
} // namespace

TEST_F(FortschrittTest, AbbrechenKnopfBeendetDieLangeOperation)
{
    neuesFenster(tmp()).show();
    TForm_Progress& p = *fenster().Form_Progress;
    // The global progress object must be this window's progress form; otherwise the calls below
    // would drive a different widget.
    ASSERT_EQ(&wk::fortschritt(), static_cast<wk::Fortschritt*>(&p));

    // The pattern every long operation follows.
    const int anzahl = 1000;
    int bearbeitet = 0;
    {
        wk::setzeAbbruch(false);
        // Lives until the end of this block. After the block the test expects the window hidden
        // and the position reset to 0.
        wk::FortschrittSchliesser zu;
        wk::fortschritt().zeigenBalken(QStringLiteral("Expandiere: Sächsische Schweiz"));
        wk::fortschritt().abbruchKnopf(true);
        wk::fortschritt().setzeMaximum(anzahl);
        ASSERT_TRUE(p.isVisible());
        ASSERT_TRUE(p.ButtonAbbruch->isVisible());
        for (int i = 0; i < anzahl; ++i) {
            ++bearbeitet;
            // The click is posted while item 10 runs and is handled by ereignisseVerarbeiten in
            // that same pass. With i = 10 the position is already set to 11, and bearbeitet is 11
            // when the loop breaks.
            if (i == 10) klickEinreihen(p.ButtonAbbruch);   // the user clicks while item 10 runs
            wk::fortschritt().setzePosition(i + 1);
            wk::ereignisseVerarbeiten();
            if (wk::abbruchAngefordert()) break;
        }
        EXPECT_EQ(p.position(), 11);
    }
    EXPECT_EQ(bearbeitet, 11);
    // The cancel request is also visible through the main window, not only through
    // abbruchAngefordert.
    EXPECT_TRUE(fenster().abbruch());
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(p.position(), 0);
}

TEST_F(FortschrittTest, ModiTextUndSchliessen)
{
    // A standalone form that is never shown, so the text set while it is hidden must not reach
    // Label1.
    TForm_Progress p;
    p.setzeText(QStringLiteral("versteckt"));
    EXPECT_TRUE(p.Label1->text().isEmpty());   // hidden: nothing changes

    p.zeigenBeschaeftigt(QStringLiteral("Daten werden gesichert"));
    EXPECT_FALSE(p.ProgressBar1->isVisible());
    EXPECT_TRUE(p.Label2->isVisible());
    EXPECT_TRUE(p.bildAnimiert());
    p.setzeText(QStringLiteral("Sicherung wird komprimiert ..."));
    EXPECT_EQ(p.text(), QStringLiteral("Sicherung wird komprimiert ..."));

    p.zeigenBalken();
    EXPECT_TRUE(p.ProgressBar1->isVisible());
    EXPECT_FALSE(p.Label2->isVisible());
    EXPECT_FALSE(p.bildAnimiert());
    EXPECT_TRUE(p.text().isEmpty());

    for (int i = 0; i < 2; ++i) {   // twice is harmless
        p.schliessen();
        EXPECT_FALSE(p.isVisible());
        EXPECT_TRUE(p.Label1->text().isEmpty());
        EXPECT_TRUE(p.Label2->text().isEmpty());
        EXPECT_FALSE(p.tickerLaeuft());
    }
}

TEST_F(FortschrittTest, PunkteAnimation)
{
    TForm_Progress p;
    p.zeigenBalken(QStringLiteral("Bitte warten"));
    p.punkteStarten(0);
    EXPECT_EQ(p.tickerIntervall(), 50);   // below 1 means 50
    EXPECT_TRUE(p.tickerLaeuft());
    QStringList texte;
    // Seven steps show the dot count rising from one to five and then wrapping: step 6 gives one
    // dot again and step 7 gives two.
    for (int i = 0; i < 7; ++i) {
        p.tickerSchritt();
        texte << p.text();
    }
    EXPECT_EQ(texte, QStringList({"Bitte warten .", "Bitte warten ..", "Bitte warten ...", "Bitte warten ....",
                                  "Bitte warten .....", "Bitte warten .", "Bitte warten .."}));
    // A positive interval is kept as given.
    p.punkteStarten(120);
    EXPECT_EQ(p.tickerIntervall(), 120);
    p.hide();   // hiding by any way stops the ticker
    EXPECT_FALSE(p.tickerLaeuft());
}

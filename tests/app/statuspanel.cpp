// The drawn status panel: edit lock, active filter (with a tag filter's
// symbol) and online transfer, each at its place.
#include "fenster_fixture.h"

#include "app/EinbindungZeichnen.h"
#include "app/Menue.h"
#include "tree/Baum.h"
#include "tree/Symbole.h"

#include <QAction>
#include <QTest>

using wk::app::StatusSymbol;
using wk::app::TFormMain;
namespace menue = wk::app::menue;
namespace slot = wk::tree::slot;
namespace klein = wk::tree::kleinsymbol;

namespace {

// statusSymbole gives each active symbol the next slot from x=150, 18 apart, so lock, filter and
// online together sit at 150, 168 and 186. A tag filter adds its tag symbol 20 to the right of the
// filter (168 + 20 = 188), and the online symbol then moves on to 188 + 18 = 206.
TEST(Statuspanel, SymbolsFollowEachOtherFrom150)
{
    struct F {
        bool sperre, filter;
        int tag;
        bool online;
        QVector<StatusSymbol> erwartet;
    };
    const std::vector<F> faelle = {
        {false, false, 0, false, {}},
        {true, false, 0, false, {{150, klein::Sperre, true}}},
        {false, true, 0, false, {{150, slot::Filter, false}}},
        {false, false, 0, true, {{150, klein::Online, true}}},
        {true, true, 0, true, {{150, klein::Sperre, true}, {168, slot::Filter, false}, {186, klein::Online, true}}},
        // A tag filter shows the tag 20 to the right; the next symbol does not cover it.
        {true, true, 131, true,
         {{150, klein::Sperre, true}, {168, slot::Filter, false}, {188, 131, false}, {206, klein::Online, true}}},
    };
    for (const F& f : faelle)
        EXPECT_EQ(wk::app::statusSymbole(f.sperre, f.filter, f.tag, f.online), f.erwartet)
            << f.sperre << f.filter << f.tag << f.online;
}

class StatuspanelFenster : public wk::test::FensterTest {};

// Whether the panel shows the symbol at x (from the panel's left edge).
bool zeigt(QWidget* panel, int x, const QPixmap& symbol)
{
    const QImage bild = panel->grab().toImage();
    const QImage soll = symbol.toImage().convertToFormat(QImage::Format_ARGB32);
    // The 16x16 symbol is compared at the panel's vertical centre; for a panel 24 high that gives
    // oben = (24 - 16) / 2 = 4.
    const int oben = (panel->height() - 16) / 2;
    int gleich = 0, deckend = 0;
    for (int y = 0; y < 16; ++y)
        for (int i = 0; i < 16; ++i) {
            // Only fully opaque pixels of the symbol are compared, since translucent ones mix with
            // the panel's background in the grab.
            if (qAlpha(soll.pixel(i, y)) < 255) continue;
            ++deckend;
            gleich += bild.pixel(x + i, oben + y) == soll.pixel(i, y);
        }
    // At least 90% of the opaque pixels must match exactly: with 200 opaque and 180 equal, 1800 >=
    // 1800 passes. A symbol without opaque pixels never counts as shown.
    return deckend > 0 && gleich * 10 >= deckend * 9;
}

TEST_F(StatuspanelFenster, LockAndFilterAppearInTheDrawnPanel)
{
    TFormMain& f = neuesFenster(tmp());
    wk::tree::TBaum baum;
    // Connects the window to this local tree, so that the filter announced on it below reaches the
    // status panel.
    wk::app::zeichnenEinbinden(f, baum);
    f.show();
    // The panel is grabbed as pixels, so the window must be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_TRUE(f.aktion(QLatin1String(menue::EinfaerbungNeuGenerieren))->isEnabled());

    QWidget* panel = f.findChild<QWidget*>(QStringLiteral("StatusPanel2"));
    ASSERT_TRUE(panel);
    const QPixmap sperre = wk::tree::kleinesSymbolBild(klein::Sperre);
    EXPECT_FALSE(zeigt(panel, 150, sperre));
    f.hauptmenueSperren(true);
    EXPECT_TRUE(zeigt(panel, 150, sperre));

    baum.filter().aktiv = true;
    baum.filter().tagSymbol = 132;
    // The filter's fields are set first and then announced; with the lock still on, the filter is
    // expected in the second slot (168) and tag 132 at 188.
    baum.filterMelden();
    EXPECT_TRUE(zeigt(panel, 168, wk::tree::symbolBild(slot::Filter)));
    EXPECT_TRUE(zeigt(panel, 188, wk::tree::symbolBild(132)));

    f.hauptmenueSperren(false);
    // Without the lock the filter moves up into the first slot at 150.
    EXPECT_TRUE(zeigt(panel, 150, wk::tree::symbolBild(slot::Filter)));
    EXPECT_FALSE(zeigt(panel, 150, sperre));
}

} // namespace

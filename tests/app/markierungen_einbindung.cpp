// Tags, bookmarks, filters and the quick search in the running main window:
// a bookmark set with "Lesezeichen zufügen" is offered in "Extras" after a
// restart and leads back to its route; the menus set and lift filters; the
// search field steps through its hits; the tag view and the context menu.
#include "programm_fixture.h"

#include "Katalog.h"
#include "TestDb.h"
#include "app/Module.h"
#include "db/DM1.h"
#include "tags/Markierungen.h"
#include "tree/Baum.h"
#include "views/ui/FormPopUpHTML.h"
#include "views/ui/HtmlBrowser.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

using wk::app::TFormMain;
using namespace wk::tree;
namespace menue = wk::app::menue;

namespace {

class MarkierungenFenster : public wk::test::ProgrammTest {
protected:
    void SetUp() override
    {
        ProgrammTest::SetUp();
        htmlKopieren();
    }
    // Starts the window; the first start makes the user (and his catalogue).
    bool starten()
    {
        TFormMain& f = fensterMitModulen([this] {
            wk::test::Katalog k;
            k.ich();
            const int r = k.region(QStringLiteral("Fensterregion"), QStringLiteral("FRG"), k.land(QStringLiteral("TL")));
            gipfel_ = k.gipfel(k.gebiet(r, QStringLiteral("Fenstergebiet")), QStringLiteral("Fensterturm"));
            weg_ = k.weg(gipfel_, QStringLiteral("Fensterweg"), 6);
            k.sql(QStringLiteral("update wege set w_haupt=2 where id=:ID"), {{"ID", weg_}});
            k.weg(gipfel_, QStringLiteral("Nebenweg"), 3);
        });
        if (!f.FormCreate()) return false;
        f.show();
        return f.FormShow();
    }
    QAction* aktion(const char* name) { return fenster().aktion(QLatin1String(name)); }

    int gipfel_ = 0, weg_ = 0;
};

TEST_F(MarkierungenFenster, LesezeichenUeberstehenDenNeustart)
{
    ASSERT_TRUE(starten());
    ASSERT_GT(weg_, 0);
    const int weg = weg_;
    TBaum& baum = module_->baum();
    ASSERT_TRUE(baum.fctZumDatensatz(typ::Weg, weg));
    baum.TreeMainClick();
    ASSERT_TRUE(aktion(menue::LesezeichenZufuegen)->isEnabled());
    aktion(menue::LesezeichenZufuegen)->trigger();
    fenster().close();

    // Second run on the same folder.
    ASSERT_TRUE(starten());
    TFormMain& f = fenster();
    TBaum& neu = module_->baum();
    QMenu* lz = f.menue(QLatin1String(menue::MenueLesezeichen));
    Q_EMIT f.menue(QLatin1String(menue::MenueExtras))->aboutToShow();
    QAction* eintrag = nullptr;
    for (QAction* a : lz->actions())
        if (a->objectName().startsWith(QLatin1String("LZ_"))) eintrag = a;
    ASSERT_TRUE(eintrag);
    EXPECT_TRUE(eintrag->text().contains(QStringLiteral(", Fensterweg"))) << eintrag->text().toStdString();
    neu.setCurrentItem(nullptr);
    eintrag->trigger();
    ASSERT_TRUE(neu.ausgewaehlt());
    EXPECT_EQ(neu.ausgewaehlt()->typ(), typ::Weg);
    EXPECT_EQ(neu.ausgewaehlt()->id(), weg);

    // The list page names it too.
    aktion(menue::LesezeichenBearbeiten)->trigger();
    auto* liste = f.findChild<wk::views::TFormPopUpHTML*>();
    ASSERT_TRUE(liste);
    EXPECT_TRUE(liste->browser()->toPlainText().contains(QStringLiteral("Fensterweg")));
}

TEST_F(MarkierungenFenster, FilterSchnellsucheUndTagAnsichtImFenster)
{
    ASSERT_TRUE(starten());
    TFormMain& f = fenster();
    TBaum& baum = module_->baum();

    // A filter from the menu; "Filter aufheben" is offered while it is set.
    Q_EMIT f.menue(QLatin1String(menue::MenueAnsicht))->aboutToShow();
    EXPECT_FALSE(aktion(menue::FilterAufheben)->isEnabled());
    aktion(menue::FilterWegeStdF)->trigger();
    EXPECT_TRUE(baum.filter().aktiv);
    EXPECT_TRUE(aktion(menue::FilterAufheben)->isEnabled());
    ASSERT_TRUE(baum.fctZumDatensatz(typ::Gipfel, gipfel_));
    TKnoten* g = baum.ausgewaehlt();
    baum.expandieren(g);
    EXPECT_EQ(g->childCount(), 1);
    QMenu kontext;
    baum.kontextmenueFuellen(kontext, g);
    QAction* ohne = kontext.findChild<QAction*>(QStringLiteral("OhneFilter"));
    ASSERT_TRUE(ohne);
    ohne->trigger();
    EXPECT_EQ(g->childCount(), 2);
    aktion(menue::FilterAufheben)->trigger();
    EXPECT_FALSE(baum.filter().aktiv);
    EXPECT_FALSE(aktion(menue::FilterAufheben)->isEnabled());

    // The search field: typed text, Enter, the result beside it.
    f.Schnellsuche->setText(QStringLiteral("fensterweg"));
    QTest::keyClick(f.Schnellsuche, Qt::Key_Return);
    EXPECT_EQ(f.LabelErgebnis->text(), QStringLiteral("1/1"));
    ASSERT_TRUE(baum.ausgewaehlt());
    EXPECT_EQ(baum.ausgewaehlt()->id(), weg_);
    f.Schnellsuche->setText(QStringLiteral("fensterwe"));
    EXPECT_TRUE(f.LabelErgebnis->text().isEmpty());

    // The route's context menu offers its tags; the tag view lists the types.
    QMenu m;
    baum.kontextmenueFuellen(m, baum.ausgewaehlt());
    EXPECT_TRUE(m.findChild<QAction*>(QStringLiteral("Markieren")));
    EXPECT_TRUE(m.findChild<QAction*>(QStringLiteral("LesezeichenZufuegenKontext")));
    wk::tags::fctMarkierungSetzen(wk::tags::markierungstyp::Vorsteigen, typ::Weg, weg_);
    f.ButtonAnsicht60->click();
    EXPECT_EQ(baum.ansicht(), ansicht::Markierungen);
    TKnoten* vorsteigen =
        baum.fctKindFindenOhneOeffnen(nullptr, typ::Markierungstyp, wk::tags::markierungstyp::Vorsteigen);
    ASSERT_TRUE(vorsteigen);
    EXPECT_TRUE(vorsteigen->hatKinder());
    EXPECT_FALSE(f.Schnellsuche->isVisible());
}

} // namespace

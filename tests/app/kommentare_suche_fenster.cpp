// Comments, day notes, the search dialog and the properties window in the
// running main window: a comment node shows its form and goes with "Kommentar";
// a day of the calendar takes a note that reaches the day's caption; "Suchen"
// (Ctrl+F) lands on the summit in the tree and is off in the calendar view;
// "Eigenschaften" of a region opens its window.
#include "programm_fixture.h"

#include "Katalog.h"
#include "app/Module.h"
#include "db/DM1.h"
#include "domain/kommentare/ui/FrameKommentar.h"
#include "domain/kommentare/ui/FrameTagesnotiz.h"
#include "domain/suche/ui/DlgSuche.h"
#include "stats/ui/FormEigenschaft.h"
#include "tree/Baum.h"
#include "tree/Kontextmenue.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using wk::app::TFormMain;
using namespace wk::tree;
namespace menue = wk::app::menue;

namespace {

// With WK_FENSTERBILDER naming a folder, the surfaces are saved there to be looked at.
void bild(QWidget* w, const QString& name)
{
    const QString ordner = qEnvironmentVariable("WK_FENSTERBILDER");
    if (!ordner.isEmpty()) w->grab().save(QDir(ordner).filePath(name + QStringLiteral(".png")));
}

class KommentareSucheFenster : public wk::test::ProgrammTest {
protected:
    bool starten()
    {
        TFormMain& f = fensterMitModulen([this] {
            wk::test::Katalog k;
            k.ich();
            region_ = k.region(QStringLiteral("Fensterregion"), QStringLiteral("FRG"), k.land(QStringLiteral("TL")));
            gipfel_ = k.gipfel(k.gebiet(region_, QStringLiteral("Fenstergebiet")), QStringLiteral("Großer Fensterturm"));
            weg_ = k.weg(gipfel_, QStringLiteral("Fensterweg"), 6);
            k.begehung(weg_, tag_);
            k.sql(QStringLiteral("insert into autoren (id, nic, quelle) values (801, 'Kletterfex', 6)"));
            kommentar_ = k.kommentar(7, weg_, 2, QStringLiteral("Feiner Riss"));
            k.sql(QStringLiteral("update kommentare set autor = 801 where id = :ID"), {{"ID", kommentar_}});
        });
        if (!f.FormCreate()) return false;
        f.show();
        return f.FormShow();
    }
    TBaum& baum() { return module_->baum(); }
    void klick(TKnoten* k)
    {
        ASSERT_TRUE(k);
        baum().setCurrentItem(k);
        baum().TreeMainClick();
    }
    int region_ = 0, gipfel_ = 0, weg_ = 0, kommentar_ = 0;
    const QDate tag_{2024, 7, 14};
};

TEST_F(KommentareSucheFenster, KommentarUndTagesnotiz)
{
    ASSERT_TRUE(starten());
    TFormMain& f = fenster();
    TKnoten* weg = baum().fctZumDatensatz(typ::Weg, weg_);
    ASSERT_TRUE(weg);
    baum().expandieren(weg);
    TKnoten* kommentar = baum().fctKindFindenOhneOeffnen(weg, typ::Kommentar, kommentar_);
    klick(kommentar);
    auto* kf = f.findChild<wk::kommentare::TFrameKommentar*>();
    ASSERT_TRUE(kf);
    EXPECT_EQ(f.sichtbaresFormular(), kf);
    EXPECT_EQ(kf->LabelAutor->text(), QStringLiteral("Kletterfex"));
    f.resize(1024, 698);
    QApplication::processEvents();
    bild(&f, QStringLiteral("kommentar"));
    dialoge_->antworten.push_back(true);
    kf->BtnLoeschen->click();
    EXPECT_FALSE(baum().fctKindFindenOhneOeffnen(weg, typ::Kommentar, kommentar_));
    EXPECT_NE(f.sichtbaresFormular(), kf);

    f.ButtonAnsicht20->click();
    ASSERT_EQ(baum().ansicht(), ansicht::Kalendarisch);
    EXPECT_FALSE(f.aktion(QLatin1String(menue::Suchen))->isEnabled());
    TKnoten* tag = baum().fctZumDatum(tag_);
    klick(tag);
    auto* nf = f.findChild<wk::kommentare::TFrameTagesnotiz*>();
    ASSERT_TRUE(nf);
    EXPECT_EQ(f.sichtbaresFormular(), nf);
    nf->EdtTitel->setText(QStringLiteral("Sturm"));
    QApplication::processEvents();
    bild(&f, QStringLiteral("tagesnotiz"));
    // Moving on keeps the note, and the day shows its title.
    klick(static_cast<TKnoten*>(tag->child(0)));
    EXPECT_EQ(wk::db::dm1().fctSQLZahl(QStringLiteral("select count(*) from tagesnotiz where titel = 'Sturm'")), 1);
    EXPECT_EQ(baum().fctZumDatum(tag_)->text(0), QStringLiteral("14. Sturm"));
}

TEST_F(KommentareSucheFenster, SuchenLandetImBaum)
{
    ASSERT_TRUE(starten());
    TFormMain& f = fenster();
    QAction* suchen = f.aktion(QLatin1String(menue::Suchen));
    ASSERT_TRUE(suchen->isEnabled());
    EXPECT_EQ(suchen->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    suchen->trigger();
    auto* dlg = f.findChild<wk::suche::TDLG_Suche*>();
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->isModal());
    dlg->regionWaehlen(region_);
    ASSERT_TRUE(dlg->gipfelEingeben(QStringLiteral("grosser fensterturm")));
    EXPECT_EQ(dlg->TreeResultate->topLevelItemCount(), 1);
    EXPECT_EQ(dlg->TreeResultate->topLevelItem(0)->childCount(), 1);   // the ascent's date
    QApplication::processEvents();
    bild(dlg, QStringLiteral("suche"));
    dlg->BtnSuchen->click();
    ASSERT_TRUE(baum().ausgewaehlt());
    EXPECT_EQ(baum().ausgewaehlt()->typ(), typ::Gipfel);
    EXPECT_EQ(baum().ausgewaehlt()->id(), gipfel_);
    // The date below it opens the calendar on that day.
    dlg->ergebnisOeffnen(dlg->TreeResultate->topLevelItem(0)->child(0));
    EXPECT_EQ(baum().ansicht(), ansicht::Kalendarisch);
    ASSERT_TRUE(baum().ausgewaehlt());
    EXPECT_EQ(baum().ausgewaehlt()->typ(), typ::Tag);
    EXPECT_FALSE(suchen->isEnabled());

    // A route: back in the geographic view, on the route.
    f.ButtonAnsicht10->click();
    suchen->trigger();
    dlg->regionWaehlen(region_);
    ASSERT_TRUE(dlg->wegEingeben(QStringLiteral("FENSTERWEG")));
    EXPECT_EQ(dlg->LabelErgebnis->text(), QStringLiteral("Ein Wege"));
    dlg->BtnSuchen->click();
    ASSERT_TRUE(baum().ausgewaehlt());
    EXPECT_EQ(baum().ausgewaehlt()->typ(), typ::Weg);
    EXPECT_EQ(baum().ausgewaehlt()->id(), weg_);
}

TEST_F(KommentareSucheFenster, EigenschaftenEinerRegion)
{
    ASSERT_TRUE(starten());
    TKnoten* region = baum().fctZumDatensatz(typ::Region, region_);
    klick(region);
    QMenu m;
    baum().kontextmenueFuellen(m, region);
    QAction* a = kontextEintrag(m, QString::fromLatin1(eintrag::Eigenschaften));
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->isEnabled());
    QString titel;
    int zeilen = 0;
    // The window is modal: looked at and closed once it is there.
    QTimer warten;
    warten.setInterval(10);
    QObject::connect(&warten, &QTimer::timeout, [&] {
        auto* w = qobject_cast<wk::stats::TForm_Eigenschaft*>(QApplication::activeModalWidget());
        if (!w) return;
        warten.stop();
        titel = w->windowTitle();
        zeilen = w->ListeStatistik->topLevelItemCount();
        bild(w, QStringLiteral("eigenschaften"));
        w->reject();
    });
    warten.start();
    a->trigger();
    EXPECT_EQ(titel, region->text(0));
    EXPECT_GT(zeilen, 0);
}

} // namespace

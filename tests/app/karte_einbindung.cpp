// The area map in the running main window: an area gets a map through its
// context menu, "Karte" on a summit opens it with the summit highlighted, a
// click on the map selects the summit in the tree, and an area without map
// gets the overview from GPS.
#include "programm_fixture.h"

#include "Katalog.h"
#include "tree/Baum.h"
#include "tree/Filter.h"
#include "tree/Knoten.h"
#include "views/Karte.h"
#include "views/ui/FormKarte.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QTest>

using namespace wk::tree;

namespace {

// Fixture for the map tests: one region with two areas, gebiet_ holding two summits and ohneKarte_
// holding two summits with GPS coordinates, whose ids stay in the fields for the tests.
class KartenEinbindung : public wk::test::ProgrammTest {
protected:
    // Fills the database through the callback, then runs FormCreate, show and FormShow in that
    // order, returning false as soon as creation or showing fails, so every test asserts on it
    // before using the window.
    bool starten()
    {
        wk::app::TFormMain& f = fensterMitModulen([this] {
            wk::test::Katalog k;
            k.ich();
            const int r = k.region(QStringLiteral("Kartenregion"), QStringLiteral("KR"), k.land(QStringLiteral("TL")));
            gebiet_ = k.gebiet(r, QStringLiteral("Kartengebiet"));
            // Only the mapped area gets a gebiet_mid value; the area without a map keeps whatever
            // Katalog gives it.
            k.sql(QStringLiteral("update gebiete set gebiet_mid = 'KG' where id = :ID"), {{"ID", gebiet_}});
            gipfel_ = k.gipfel(gebiet_, QStringLiteral("Kartenturm"));
            zweiter_ = k.gipfel(gebiet_, QStringLiteral("Zweiter Turm"));
            // Only the first summit gets an ascent, so in the filter test BestiegeneGipfel lets
            // gipfel_ through and not zweiter_.
            k.begehung(k.weg(gipfel_, QStringLiteral("Kartenweg"), 5), QDate(2021, 6, 1));
            k.weg(zweiter_, QStringLiteral("Offener Weg"), 5);
            ohneKarte_ = k.gebiet(r, QStringLiteral("Ohne Karte"));
            const int a = k.gipfel(ohneKarte_, QStringLiteral("Nordturm"));
            const int b = k.gipfel(ohneKarte_, QStringLiteral("Südturm"));
            // The two summits lie 0.01 degrees of latitude apart at the same longitude, which
            // gives the overview something to span; gebiet_'s summits get no coordinates, and the
            // third test expects its menu to lack UebersichtGps.
            k.sql(QStringLiteral("update gipfel set gps_b = 50.91, gps_l = 14.1 where id = :ID"), {{"ID", a}});
            k.sql(QStringLiteral("update gipfel set gps_b = 50.90, gps_l = 14.1 where id = :ID"), {{"ID", b}});
        });
        if (!f.FormCreate()) return false;
        f.show();
        return f.FormShow();
    }
    // Makes the node of record (t, id) current, fills m with its context menu and looks the action
    // up by objectName; it returns nullptr when the node is not in the tree or the menu has no
    // such entry, so tests can also assert that an entry is absent.
    QAction* eintrag(QMenu& m, int t, int id, const char* name)
    {
        TBaum& baum = module_->baum();
        TKnoten* k = baum.fctZumDatensatz(t, id);
        if (!k) return nullptr;
        baum.setCurrentItem(k);
        baum.kontextmenueFuellen(m, k);
        return m.findChild<QAction*>(QLatin1String(name));
    }
    int gebiet_ = 0, gipfel_ = 0, zweiter_ = 0, ohneKarte_ = 0;
};

TEST_F(KartenEinbindung, ZuordnenOeffnenUndZurueckZumBaum)
{
    ASSERT_TRUE(starten());
    auto* karte = fenster().findChild<wk::views::TForm_Karte*>(QStringLiteral("Form_Karte"));
    ASSERT_TRUE(karte);
    // A plain white image saved as JPEG serves as the chosen map file; the blank in its name lets
    // the test check the renamed copy below.
    QImage bild(400, 300, QImage::Format_RGB32);
    bild.fill(Qt::white);
    const QString datei = ordner_->datei(QStringLiteral("meine karte.jpg"));
    ASSERT_TRUE(bild.save(datei, "JPEG"));

    {
        QMenu m;
        QAction* zuordnen = eintrag(m, typ::Gebiet, gebiet_, "KarteZuordnen");
        ASSERT_TRUE(zuordnen);
        EXPECT_FALSE(m.findChild<QAction*>(QStringLiteral("Karte")));
        // The scripted dialog answers are used in order; here the only one is the file the chooser
        // returns.
        dialoge_->antworten = {datei};
        zuordnen->trigger();
    }
    ASSERT_TRUE(karte->isVisible());
    const int karteId = karte->karteId();
    ASSERT_GT(karteId, 0);
    // Copied under a name of its own, the blank of the chosen file gone.
    const QString kopie = wk::views::karte::fctKarte(karteId).datei;
    EXPECT_TRUE(kopie.startsWith(QLatin1String("karte_")) && kopie.endsWith(QLatin1String(".jpg"))) << kopie.toStdString();
    // The Karten folder under the test folder must hold exactly one file, the copy, and not the
    // original.
    EXPECT_EQ(QDir(ordner_->datei(QStringLiteral("Karten"))).entryList(QDir::Files), QStringList{kopie});
    // Puts both summits at pixel positions on the map, so the later steps can highlight them and
    // emit clicks for them.
    wk::views::karte::pcdPositionSetzen(karteId, gipfel_, 120, 80);
    wk::views::karte::pcdPositionSetzen(karteId, zweiter_, 200, 150);
    // Closed so the next step can check that declining the replacement leaves the window shut.
    karte->close();

    // A second assignment asks first; "Nein" keeps the map.
    {
        QMenu m;
        QAction* zuordnen = eintrag(m, typ::Gebiet, gebiet_, "KarteZuordnen");
        ASSERT_TRUE(zuordnen);
        // The file is chosen again, then false answers the question about an existing map.
        dialoge_->antworten = {datei, false};
        zuordnen->trigger();
        EXPECT_TRUE(dialoge_->letzterText().contains(QStringLiteral("schon eine Karte")));
        EXPECT_FALSE(karte->isVisible());
    }

    // "Karte" on the summit: the map with the summit highlighted.
    {
        QMenu m;
        QAction* a = eintrag(m, typ::Gipfel, gipfel_, "Karte");
        ASSERT_TRUE(a);
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
    }
    ASSERT_TRUE(karte->isVisible());
    EXPECT_EQ(karte->hervorgehoben(), gipfel_);

    // The map follows the tree's selection within its area.
    TBaum& baum = module_->baum();
    baum.setCurrentItem(baum.fctZumDatensatz(typ::Gipfel, zweiter_));
    // Making the second summit current and running the tree's click handler must move the map's
    // highlight to it.
    baum.TreeMainClick();
    EXPECT_EQ(karte->hervorgehoben(), zweiter_);

    // A click on the map's summit selects it in the tree.
    baum.setCurrentItem(baum.fctZumDatensatz(typ::Gebiet, gebiet_));
    // The area was made current just before, so a summit selected after the signal can only come
    // from the map's handler.
    Q_EMIT karte->gipfelGewaehlt(gipfel_);
    ASSERT_TRUE(baum.ausgewaehlt());
    EXPECT_EQ(baum.ausgewaehlt()->typ(), typ::Gipfel);
    EXPECT_EQ(baum.ausgewaehlt()->id(), gipfel_);
}

TEST_F(KartenEinbindung, FilterVisualisierenMarkiertDieGefiltertenGipfel)
{
    ASSERT_TRUE(starten());
    auto* karte = fenster().findChild<wk::views::TForm_Karte*>(QStringLiteral("Form_Karte"));
    ASSERT_TRUE(karte);
    QImage bild(300, 200, QImage::Format_RGB32);
    bild.fill(Qt::white);
    const QString datei = ordner_->datei(QStringLiteral("k.png"));
    ASSERT_TRUE(bild.save(datei, "PNG"));
    QString fehler;
    // The map is assigned directly by the area's short code, with no menu and no dialog; the copy
    // goes to the Karten folder and any error text comes back in fehler for the failure message.
    const int karteId = wk::views::karte::fctKarteZuordnen(wk::views::karte::fctGebietKuerzel(gebiet_), {}, datei,
                                                           ordner_->datei(QStringLiteral("Karten")), &fehler);
    ASSERT_GT(karteId, 0) << fehler.toStdString();
    wk::views::karte::pcdPositionSetzen(karteId, gipfel_, 120, 80);
    wk::views::karte::pcdPositionSetzen(karteId, zweiter_, 200, 150);

    // Only the climbed summit passes the filter.
    TBaum& baum = module_->baum();
    wk::tree::pcdFilterSetzen(baum, wk::tree::FilterArt::BestiegeneGipfel);
    QMenu m;
    QAction* a = eintrag(m, typ::Gebiet, gebiet_, "FilterVisualisieren");
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
    ASSERT_TRUE(karte->isVisible());
    // zweiter_ also has a position on the map, but only gipfel_ passes the filter, so the marked
    // set must hold exactly that one id.
    EXPECT_EQ(karte->markiert(), QSet<int>{gipfel_});
}

TEST_F(KartenEinbindung, UebersichtAusGpsFuerGebietOhneKarte)
{
    ASSERT_TRUE(starten());
    auto* karte = fenster().findChild<wk::views::TForm_Karte*>(QStringLiteral("Form_Karte"));
    ASSERT_TRUE(karte);
    QMenu ohneGps;
    // gebiet_ has neither a map nor coordinates in this test, and its menu must not offer the GPS
    // overview.
    EXPECT_FALSE(eintrag(ohneGps, typ::Gebiet, gebiet_, "UebersichtGps"));
    QMenu m;
    QAction* a = eintrag(m, typ::Gebiet, ohneKarte_, "UebersichtGps");
    ASSERT_TRUE(a);
    a->trigger();
    ASSERT_TRUE(karte->isVisible());
    EXPECT_TRUE(karte->istUebersicht());
    EXPECT_EQ(karte->windowTitle(), QStringLiteral("Übersicht aus GPS-Daten"));
}

} // namespace

// "Datei" > "Import" > "Wandkladde 5" in the running program: the transfer of
// an old data folder, the import with both mapping dialogs, and deleting the
// staging data afterwards.
#include "programm_fixture.h"
#include "ParadoxSchreiber.h"

#include "app/Menue.h"
#include "config/Fortschritt.h"
#include "import/ui/DlgWk5Zuordnung.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace menue = wk::app::menue;

namespace {

// Adds nothing to ProgrammTest; the test uses its starten(), tmp(), fenster() and the scripted
// dialoge_.
class Wk5Einbindung : public wk::test::ProgrammTest {};

TEST_F(Wk5Einbindung, UebertragungImportUndLoeschenUeberDasMenue)
{
    ASSERT_TRUE(starten());
    auto& dm = wk::db::dm1();
    const QString alt = tmp() + QStringLiteral("/wk5");
    ASSERT_TRUE(QDir().mkpath(alt));
    using wk::test::paradoxSchreiben;
    // The tables chain by key: region "1", area "1-1", peak "1-1-1", route "1-1-1-1"; the names
    // hold apostrophes and umlauts.
    ASSERT_TRUE(paradoxSchreiben(alt + QStringLiteral("/REGIONEN.DB"), {{"REG_R", pxfAlpha, 10}, {"REGION", pxfAlpha, 40}},
                                 {{"1", "Elbtal's Höhen"}}));
    ASSERT_TRUE(paradoxSchreiben(alt + QStringLiteral("/GEBIETE.DB"), {{"REG_R", pxfAlpha, 10}, {"REG_RG", pxfAlpha, 10}, {"GEBIET", pxfAlpha, 40}},
                                 {{"1", "1-1", "Grund"}}));
    ASSERT_TRUE(paradoxSchreiben(alt + QStringLiteral("/GIPFEL.DB"), {{"REG_RG", pxfAlpha, 10}, {"REG_RGGNR", pxfAlpha, 10}, {"GIPFEL", pxfAlpha, 40}},
                                 {{"1-1", "1-1-1", "Peter's Nadel"}}));
    ASSERT_TRUE(paradoxSchreiben(alt + QStringLiteral("/WEGE.DB"), {{"REG", pxfAlpha, 10}, {"REG_RGGNR", pxfAlpha, 10}, {"WEG", pxfAlpha, 40}},
                                 {{"1-1-1-1", "1-1-1", "Südkante"}}));
    ASSERT_TRUE(paradoxSchreiben(alt + QStringLiteral("/NUTZER.DB"), {{"USERNR", pxfShort, 2}, {"NAME", pxfAlpha, 20}, {"VORNAME", pxfAlpha, 20}},
                                 {{1, "Altnutzer", "Otto"}}));
    ASSERT_TRUE(paradoxSchreiben(alt + QStringLiteral("/NAMENSLISTE.DB"), {{"NR", pxfShort, 2}, {"NAME", pxfAlpha, 40}}, {{1, "Jörg O'Brien"}}));
    // The ascent has NR 5, which the queries below look up as wk_begnr, and its rope team names
    // the person listed in NAMENSLISTE.
    ASSERT_TRUE(paradoxSchreiben(alt + QStringLiteral("/BEGEHUNGEN.DB"),
                                 {{"NR", pxfShort, 2}, {"ID", pxfShort, 2}, {"REG", pxfAlpha, 10}, {"DATUM", pxfDate, 4},
                                  {"ART", pxfAlpha, 20}, {"SEILSCHAFT", pxfAlpha, 40}},
                                 {{5, 1, "1-1-1-1", QDate(2021, 7, 3), "Vorstieg", "Jörg O'Brien"}}));

    // Each mapping dialog, when it shows, is left to its automatic mode.
    int dialoge = 0;
    // The timer is stopped right after trigger(), so it only clicks dialogs that show while the
    // transfer and import run; a dialog counts only while it is visible and its automatic button
    // is enabled.
    QTimer druecker;
    QObject::connect(&druecker, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<wk::import::DlgWk5Zuordnung*>(w); d && d->isVisible() && d->KnopfAutomatisch->isEnabled()) {
                ++dialoge;
                d->KnopfAutomatisch->click();
            }
    });
    druecker.start(20);

    QAction* uebertragen = fenster().aktion(QLatin1String(menue::WK5Datenuebertragung));
    ASSERT_TRUE(uebertragen && uebertragen->isEnabled());
    // Before any transfer, importing is disabled.
    EXPECT_FALSE(fenster().aktion(QLatin1String(menue::WK5Importieren))->isEnabled());
    dialoge_->antworten = {alt, true};   // the folder, "jetzt importieren?" yes; the protocol stays closed
    uebertragen->trigger();
    druecker.stop();

    // On failure, the message area and the scripted dialog texts are printed to show which dialog
    // was missed.
    EXPECT_EQ(dialoge, 2) << wk::meldungsbereich().zeilen().join(u'\n').toStdString() << "\n"
                          << dialoge_->texte().join(u'\n').toStdString();   // users mode, names mode
    EXPECT_EQ(dm.fctSQLZahl(QStringLiteral("select count(*) from begehungen where wk_begnr=5")), 1);
    // The doubled quote is SQL escaping; the person found must have "O'Brien" alone as name, taken
    // from the crew entry "Jörg O'Brien".
    EXPECT_EQ(dm.fctSQLZahl(QStringLiteral("select count(*) from seilschaft s join begehungen b on b.id=s.begehung_id "
                                           "join personen p on p.id=s.person_id where b.wk_begnr=5 and p.name='O''Brien'")), 1);
    EXPECT_TRUE(fenster().aktion(QLatin1String(menue::WK5Importieren))->isEnabled());
    EXPECT_TRUE(fenster().aktion(QLatin1String(menue::WK5DatenLoeschen))->isEnabled());

    // Deleting empties the staging tables and disables importing again, while a new transfer stays
    // possible.
    fenster().aktion(QLatin1String(menue::WK5DatenLoeschen))->trigger();
    EXPECT_TRUE(dialoge_->enthaelt(QStringLiteral("Alte Importdaten wurden gelöscht.")));
    EXPECT_EQ(dm.fctSQLZahl(QStringLiteral("select count(*) from import_wk5_regionen")), 0);
    EXPECT_FALSE(fenster().aktion(QLatin1String(menue::WK5Importieren))->isEnabled());
    EXPECT_TRUE(uebertragen->isEnabled());
}

} // namespace

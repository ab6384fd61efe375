// The information pages in the running main window: the "HTML"/"Formular"
// switch shows the page frame or the forms and is remembered per node type,
// the list commands open the list window, and the pages' files go at close.
#include "programm_fixture.h"

#include "TestDb.h"
#include "app/Module.h"
#include "db/DM1.h"
#include "tree/Baum.h"
#include "views/ui/FormPopUpHTML.h"
#include "views/ui/FrameHTML.h"
#include "views/ui/HtmlBrowser.h"

#include <QSplitter>
#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>

using wk::app::TFormMain;

namespace {

class HtmlEinbindung : public wk::test::ProgrammTest {
protected:
    void SetUp() override
    {
        ProgrammTest::SetUp();
        htmlKopieren();
    }
    bool starten() { return ProgrammTest::starten([] {}); }
    QStringList seitendateien() const
    {
        return QDir(ordner_->datei(QStringLiteral("html"))).entryList({QStringLiteral("wk_temp_*")}, QDir::Files);
    }
};

TEST_F(HtmlEinbindung, SchalterZeigtSeiteOderFormularJeKnotentyp)
{
    ASSERT_TRUE(starten());
    TFormMain& f = fenster();
    auto* seite = f.findChild<wk::views::TFrame_HTML*>(QStringLiteral("Frame_HTML"));
    ASSERT_TRUE(seite);
    auto& baum = module_->baum();
    // The sample catalogue's summit "Mönch".
    const int moench = int(dm_->fctSQLZahl(QStringLiteral("select id from gipfel where gipfel = 'Mönch'")));
    ASSERT_TRUE(baum.fctZumDatensatz(wk::tree::typ::Gipfel, moench));
    baum.TreeMainClick();
    EXPECT_FALSE(seite->isVisible());

    f.ButtonHTML->click();
    EXPECT_TRUE(seite->isVisible());
    EXPECT_EQ(f.sichtbaresFormular(), seite);
    EXPECT_TRUE(seite->browser()->toPlainText().contains(QStringLiteral("MÖNCH")));
    EXPECT_EQ(wk::fctOption(QStringLiteral("T6@Typen@Ansicht")), QStringLiteral("HTML"));
    // Pages get half the window until the user sets a width of his own.
    EXPECT_GE(f.breiteRechts(), qMin(f.width() / 2, 720) - f.Splitter1->handleWidth() - 10);

    // Another summit is shown as a page too; a route keeps its own choice.
    f.ButtonFormular->click();
    EXPECT_FALSE(seite->isVisible());
    EXPECT_EQ(f.sichtbaresFormular()->objectName(), QStringLiteral("FrameGipfel"));
    EXPECT_EQ(wk::fctOption(QStringLiteral("T6@Typen@Ansicht")), QStringLiteral("Formular"));

    // A link on the page moves the tree.
    f.ButtonHTML->click();
    const int weg = int(dm_->fctSQLZahl(QStringLiteral("select first 1 id from wege where gipfel_id = :G order by posnr"), {{"G", moench}}));
    seite->linkFolgen(QUrl(QStringLiteral("%1@7").arg(weg)));
    ASSERT_TRUE(baum.ausgewaehlt());
    EXPECT_EQ(baum.ausgewaehlt()->id(), weg);
    EXPECT_EQ(seite->knotentyp(), int(wk::tree::typ::Weg));

    f.close();
    EXPECT_TRUE(seitendateien().isEmpty()) << seitendateien().join(' ').toStdString();
}

TEST_F(HtmlEinbindung, ListenbefehleOeffnenDasListenfenster)
{
    ASSERT_TRUE(starten());
    TFormMain& f = fenster();
    auto* liste = f.findChild<wk::views::TFormPopUpHTML*>(QStringLiteral("FormPopUpHTML"));
    ASSERT_TRUE(liste);
    namespace menue = wk::app::menue;
    const std::pair<const char*, const char*> befehle[] = {
        {menue::AbfrageLetzteKommentare, "Neue Kommentare"},
        {menue::AbfrageGezaehlteBegehungen, "Gezählte Begehungen"},
        {menue::KommentareNachAutorenLoeschen, "Autoren von Kommentaren"},
        {menue::LesezeichenBearbeiten, "Lesezeichen"},
        {menue::WoerterbuchWege, "Wörterbuch Wege"},
        {menue::WoerterbuchGipfel, "Wörterbuch Gipfel"},
    };
    for (const auto& [name, titel] : befehle) {
        QAction* a = f.aktion(QLatin1String(name));
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
        EXPECT_TRUE(liste->isVisible()) << name;
        EXPECT_EQ(liste->windowTitle(), QString::fromUtf8(titel));
    }
    EXPECT_EQ(seitendateien().size(), 1);
    f.close();
    EXPECT_TRUE(seitendateien().isEmpty());
}

} // namespace

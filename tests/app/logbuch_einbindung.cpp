// "Datei" > "Import" > "Logbuch anderer Seiten ..." in the running program
// opens the logbook import window afresh, and "Beenden" closes it.
#include "programm_fixture.h"

#include "app/Menue.h"
#include "import/ui/FormImportLogbuch.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>

namespace menue = wk::app::menue;

namespace {

class LogbuchEinbindung : public wk::test::ProgrammTest {};

TEST_F(LogbuchEinbindung, MenueOeffnetDasFensterFrisch)
{
    ASSERT_TRUE(starten());
    QAction* a = fenster().aktion(QLatin1String(menue::ImportLogbuch));
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->isEnabled());
    auto* w = fenster().findChild<wk::import::TForm_ImportLogbuch*>();
    ASSERT_TRUE(w);
    w->Protokoll->appendPlainText(QStringLiteral("von früher"));

    a->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Protokoll->toPlainText().isEmpty());
    EXPECT_TRUE(w->ButtonOeffnen->isEnabled());
    EXPECT_FALSE(w->ButtonImportieren->isEnabled());

    w->ButtonBeenden->click();
    EXPECT_FALSE(w->isVisible());
}

} // namespace

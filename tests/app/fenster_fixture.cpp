/*
 * Sets up and tears down the main-window fixture. SetUp creates "registry" and "dokumente" under
 * the temporary directory, points the registry and document folder there, installs fresh scripted
 * dialogs and a configuration, and clears the cancel flag. TearDown undoes these steps in reverse
 * order: the window goes first, then the configuration pointer is cleared before the object it
 * points to is destroyed.
 */
#include "fenster_fixture.h"

#include "app/Start.h"
#include "config/Fortschritt.h"
#include "config/Registry.h"

#include <QDir>

namespace wk::test {

void FensterTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    QDir(dir_.path()).mkpath(QStringLiteral("registry"));
    QDir(dir_.path()).mkpath(QStringLiteral("dokumente"));
    wk::setzeRegistryOrdner(dir_.filePath(QStringLiteral("registry")));
    wk::app::setzeDokumentenordner(dir_.filePath(QStringLiteral("dokumente")));
    dialoge_ = std::make_unique<wk::SkriptDialoge>();
    konfig_ = std::make_unique<wk::Konfiguration>();
    wk::setzeKonfiguration(konfig_.get());
    wk::setzeAbbruch(false);
}

void FensterTest::TearDown()
{
    fenster_.reset();
    wk::setzeKonfiguration(nullptr);
    konfig_.reset();
    dialoge_.reset();
    wk::app::setzeDokumentenordner({});
    wk::setzeRegistryOrdner({});
    wk::setzeAbbruch(false);
}

wk::app::TFormMain& FensterTest::neuesFenster(const QString& programmordner)
{
    // The old window is deleted before the new one is built, so two main windows never exist at
    // once.
    fenster_.reset();
    fenster_ = std::make_unique<wk::app::TFormMain>(programmordner);
    return *fenster_;
}

} // namespace wk::test

// Shared main of every test program: a real QApplication (offscreen unless a
// display is asked for) so windows and dialogs run for real.
#include "Warnungen.h"
#include "domain/ui/Anwendung.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    wk::Anwendung app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Gratwerk-Test"));
    QApplication::setApplicationName(QStringLiteral("WKVI-Test"));
    ::testing::InitGoogleTest(&argc, argv);
    wk::test::warnungenPruefen();
    return RUN_ALL_TESTS();
}

#include "app/Signale.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <gtest/gtest.h>

// A stop request from the system closes open dialogs, then the main window,
// and ends the main loop normally.
TEST(Signale, StopRequestClosesDialogsAndMainWindow)
{
    QWidget haupt;
    haupt.show();
    wk::app::beiSignalBeenden(&haupt);
    bool dialogZu = false;
    QTimer::singleShot(0, [&] {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Test"), QStringLiteral("offen"), QMessageBox::Ok, &haupt);
        QTimer::singleShot(50, [] { std::raise(SIGTERM); });
        box.exec();
        dialogZu = true;
    });
    // Never hang the suite; the guard goes with the test, so it cannot end
    // the event loop of a later one.
    QTimer wache;
    wache.setSingleShot(true);
    QObject::connect(&wache, &QTimer::timeout, [] { QApplication::exit(2); });
    wache.start(10000);
    const int rc = QApplication::exec();
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(dialogZu);
    EXPECT_FALSE(haupt.isVisible());
}

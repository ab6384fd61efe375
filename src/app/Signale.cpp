#include "app/Signale.h"

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace wk::app {

namespace {
sigset_t stopMenge()
{
    sigset_t m;
    sigemptyset(&m);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&m, s);
    return m;
}
} // namespace

void stopSignaleSperren()
{
    const sigset_t m = stopMenge();
    pthread_sigmask(SIG_BLOCK, &m, nullptr);
}

void beiSignalBeenden(QWidget* hauptfenster)
{
    static QPointer<QWidget> fenster;
    static int fd = -1;
    fenster = hauptfenster;
    if (fd >= 0) return;
    stopSignaleSperren();
    const sigset_t m = stopMenge();
    fd = signalfd(-1, &m, SFD_CLOEXEC | SFD_NONBLOCK);
    if (fd < 0) return;
    auto* melder = new QSocketNotifier(fd, QSocketNotifier::Read, qApp);
    QObject::connect(melder, &QSocketNotifier::activated, qApp, [] {
        static int anzahl = 0;
        signalfd_siginfo info;
        while (::read(fd, &info, sizeof info) == ssize_t(sizeof info)) ++anzahl;
        // A second request while the first is still being handled ends at once.
        if (anzahl > 1) _exit(1);
        // Dialogs open at that moment run loops of their own: close them one
        // after the other, queued, so the timer keeps firing inside whatever
        // loop the close opens next, until the main loop is reached.
        auto* t = new QTimer(qApp);
        QObject::connect(t, &QTimer::timeout, qApp, [] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                QMetaObject::invokeMethod(w, "close", Qt::QueuedConnection);
                return;
            }
            if (fenster && fenster->isVisible()) {
                // The window must not stay open for edits its form cannot keep.
                fenster->setProperty(SignalBeendet, true);
                QMetaObject::invokeMethod(fenster, "close", Qt::QueuedConnection);
                return;
            }
            QApplication::quit();
        });
        // The main loop may end before the timer gets here (the last window
        // closed): a timer left running would close every later dialog and
        // window of the process.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, t, [t] {
            t->stop();
            t->deleteLater();
        });
        t->start(50);
    });
}

} // namespace wk::app

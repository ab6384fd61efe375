#include "app/Signale.h"

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace wk::app {

namespace {
int g_paar[2] = {-1, -1};
volatile sig_atomic_t g_anzahl = 0;

void behandeln(int)
{
    // A second request while the first is still being handled ends at once.
    if (++g_anzahl > 1) _exit(1);
    char c = 1;
    ssize_t n = ::write(g_paar[0], &c, 1);
    (void)n;
}
} // namespace

void beiSignalBeenden(QWidget* hauptfenster)
{
    static QPointer<QWidget> fenster;
    fenster = hauptfenster;
    if (g_paar[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_paar) != 0) return;
        auto* melder = new QSocketNotifier(g_paar[1], QSocketNotifier::Read, qApp);
        QObject::connect(melder, &QSocketNotifier::activated, qApp, [] {
            char c;
            ssize_t n = ::read(g_paar[1], &c, 1);
            (void)n;
            // Dialogs open at that moment run loops of their own: close them
            // one after the other until the main loop is reached.
            auto* t = new QTimer(qApp);
            QObject::connect(t, &QTimer::timeout, qApp, [] {
                // Queued, so this tick returns and the timer keeps firing
                // inside whatever loop the close opens next.
                if (QWidget* m = QApplication::activeModalWidget()) {
                    QMetaObject::invokeMethod(m, "close", Qt::QueuedConnection);
                    return;
                }
                if (fenster && fenster->isVisible()) {
                    QMetaObject::invokeMethod(fenster, "close", Qt::QueuedConnection);
                    return;
                }
                QApplication::quit();
            });
            t->start(50);
        });
    }
    struct sigaction sa {};
    sa.sa_handler = behandeln;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &sa, nullptr);
}

} // namespace wk::app

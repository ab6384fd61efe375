/*
 * Turns Qt warning and critical messages into test failures. The installed handler first passes
 * every message on to the previous handler, then drops other message types and platform chatter.
 * It then offers the text to each live WarnungErwartet and records a failure only if none takes
 * it. Each WarnungErwartet adds itself to a mutex-guarded list when constructed and removes itself
 * when destroyed, so an expectation holds exactly for its scope.
 */
#include "Warnungen.h"

#include <QList>
#include <QMutex>
#include <gtest/gtest.h>

namespace wk::test {

namespace {

QtMessageHandler g_vorher = nullptr;
QMutex g_sperre;
QList<WarnungErwartet*> g_erwartet;

// Chatter of the platform plugins and of the system around the test that says
// nothing about the program.
bool vonDerPlattform(const QString& text)
{
    static const char* const muster[] = {
        "This plugin does not support",
        "QStandardPaths: ",
        "propagateSizeHints",
        "qt.qpa.",
    };
    for (const char* m : muster)
        if (text.contains(QLatin1String(m))) return true;
    return false;
}

void handler(QtMsgType art, const QMessageLogContext& ort, const QString& text)
{
    if (g_vorher) g_vorher(art, ort, text);
    if (art != QtWarningMsg && art != QtCriticalMsg) return;
    if ((ort.category && QLatin1String(ort.category).startsWith(QLatin1String("qt.qpa"))) || vonDerPlattform(text))
        return;
    {
        QMutexLocker l(&g_sperre);
        for (WarnungErwartet* e : g_erwartet) {
            // The first registered expectation whose prefix matches counts the message; a later
            // one with the same prefix does not see it.
            if (e->nimmt(text)) return;
        }
    }
    ADD_FAILURE() << "Warnung: " << text.toStdString();
}

} // namespace

void warnungenPruefen() { g_vorher = qInstallMessageHandler(handler); }

WarnungErwartet::WarnungErwartet(const QString& anfang) : anfang_(anfang)
{
    QMutexLocker l(&g_sperre);
    g_erwartet.append(this);
}

bool WarnungErwartet::nimmt(const QString& text)
{
    if (!text.startsWith(anfang_)) return false;
    ++anzahl_;
    return true;
}

WarnungErwartet::~WarnungErwartet()
{
    QMutexLocker l(&g_sperre);
    g_erwartet.removeAll(this);
}

} // namespace wk::test

/*
 * Handles files handed to the program and sets its application identity. dateiArgumente keeps the
 * arguments after the program path that do not start with a dash; dateienOeffnen sorts each one by
 * its name ending into a backup or a summit list and hands its absolute path to the matching step
 * of the main window, telling the user instead while the window is busy. fensterNachVorn brings
 * the main window, and then any modal dialog, to the front. anwendungEinrichten loads the symbol
 * resource before it sets the window icon from it.
 */
#include "app/Dateiaufruf.h"

#include "app/FormMain.h"
#include "app/Splash.h"
#include "config/Dialoge.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

// The resources of a static library are registered by hand, outside any namespace.
static void symbolRessourceLaden()
{
    Q_INIT_RESOURCE(Symbol);
}

namespace wk::app {

void fensterNachVorn(QWidget& fenster)
{
    // A minimized window is restored with showNormal; otherwise show only makes sure it is
    // visible.
    if (fenster.isMinimized()) fenster.showNormal();
    else fenster.show();
    fenster.raise();
    fenster.activateWindow();
    // The modal dialog is raised after the window so it ends up on top and keeps the focus.
    if (QWidget* dialog = QApplication::activeModalWidget()) {
        dialog->raise();
        dialog->activateWindow();
    }
}

void dateienOeffnen(TFormMain& f, const QStringList& dateien)
{
    for (const QString& datei : dateien) {
        // The name is lower-cased, so "Sicherung.FBK.ZIP" also counts as a backup.
        const QString name = QFileInfo(datei).fileName().toLower();
        const bool sicherung = name.endsWith(QLatin1String(".fbk")) || name.endsWith(QLatin1String(".fbk.zip"))
                               || name.endsWith(QLatin1String(".gbk.zip"));
        const bool gipfelliste = name.endsWith(QLatin1String(".tbl"));
        if (!sicherung && !gipfelliste) {
            wk::dialoge().fehler(QStringLiteral("Die Datei %1 kann das Wandkladde nicht öffnen: es öffnet "
                                                "Datensicherungen (.fbk, .fbk.zip) und Gipfellisten (.tbl).")
                                     .arg(datei));
            continue;
        }
        // Checked for every file, so each file handed over while a dialog is open gets its own
        // notice.
        if (!f.formShowFertig() || f.hauptmenueGesperrt() || QApplication::activeModalWidget()) {
            wk::dialoge().info(QStringLiteral("Die Datei %1 wurde nicht geöffnet: das Wandkladde ist gerade beschäftigt. "
                                              "Bitte schließe zuerst die offene Bearbeitung oder den offenen Dialog "
                                              "und öffne die Datei dann noch einmal.")
                                   .arg(datei));
            continue;
        }
        // The step may be unset; then the file is skipped without a message.
        const auto& tun = sicherung ? f.schritte().sicherungOeffnen : f.schritte().gipfellisteOeffnen;
        if (tun) tun(QFileInfo(datei).absoluteFilePath());
    }
}

QStringList dateiArgumente(const QStringList& argumente)
{
    QStringList dateien;
    // Index 0 is the program itself and is skipped.
    for (int i = 1; i < argumente.size(); ++i)
        if (!argumente.at(i).startsWith(QLatin1Char('-'))) dateien << argumente.at(i);
    return dateien;
}

void anwendungEinrichten()
{
    QApplication::setApplicationName(QStringLiteral("Wandkladde VI"));
    // No display name: the window system would append it to the title, which names the program already.
    QApplication::setOrganizationName(QStringLiteral("Gratwerk"));
    QApplication::setApplicationVersion(QLatin1String(ProgrammVersion));
    // The launcher's name: desktops find the icon and the entry by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("de.gratwerk.Wandkladde"));
    symbolRessourceLaden();
    // The icon is read from the resource, so loading it on the previous line must come first.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/wandkladde/symbol.svg")));
}

} // namespace wk::app

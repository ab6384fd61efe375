/*
 * Opens a help page from the program folder's "html" folder in a non-modal dialog and keeps at
 * most one live dialog per file name. A missing file is reported before anything is built, and an
 * existing dialog is reused and brought to the front.
 */
#include "app/HilfeFenster.h"

#include "config/Dialoge.h"
#include "config/Konfiguration.h"

#include <QDialog>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace wk::app {

bool hilfeZeigen(QWidget* eltern, const QString& datei, const QString& titel)
{
    const QString pfad = wk::konfiguration().programmordner() + QStringLiteral("html/") + datei;
    if (!QFileInfo::exists(pfad)) {
        wk::dialoge().fehler(QStringLiteral("Die Hilfeseite (%1) wurde nicht gefunden.").arg(pfad));
        return false;
    }
    // The QPointer turns null when its dialog is deleted, which closing does here through
    // WA_DeleteOnClose. The next call for that page then builds it afresh.
    static QHash<QString, QPointer<QDialog>> fenster;
    QPointer<QDialog>& f = fenster[datei];
    if (!f) {
        f = new QDialog(eltern);
        f->setObjectName(QStringLiteral("TForm_Hilfe"));
        f->setAttribute(Qt::WA_DeleteOnClose);
        f->resize(620, 640);
        auto* browser = new QTextBrowser(f);
        browser->setObjectName(QStringLiteral("Hilfeseite"));
        browser->setAccessibleName(QStringLiteral("Hilfeseite"));
        browser->setOpenExternalLinks(true);
        browser->setSource(QUrl::fromLocalFile(pfad));
        auto* schliessen = new QPushButton(QStringLiteral("Schließen"), f);
        schliessen->setObjectName(QStringLiteral("ButtonSchliessen"));
        schliessen->setAccessibleName(QStringLiteral("Schließen"));
        QObject::connect(schliessen, &QPushButton::clicked, f, &QDialog::close);
        auto* l = new QVBoxLayout(f);
        l->addWidget(browser, 1);
        l->addWidget(schliessen, 0, Qt::AlignRight);
    }
    // The title is set on every call, so a later call with another title renames a window that is
    // already open.
    f->setWindowTitle(titel);
    f->show();
    f->raise();
    f->activateWindow();
    return true;
}

} // namespace wk::app

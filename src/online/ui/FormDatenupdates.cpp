/*
 * Shows the update server's list page in a QTextBrowser that does not follow links itself. Every
 * click goes to linkGeklickt, which sorts the link with datenupdateLink into backup, close, load
 * an update, or an ordinary web address. oeffnen checks the online consent before the window
 * appears, and neuLaden fetches the page and shows either it or the error text.
 */
#include "online/ui/FormDatenupdates.h"

#include "config/Dialoge.h"
#include "config/Fortschritt.h"
#include "db/Fb.h"
#include "online/Datenupdate.h"
#include "online/Online.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace wk::online {

TForm_Datenupdates::TForm_Datenupdates(QWidget* eltern) : QDialog(eltern)
{
    setObjectName(QStringLiteral("Form_Datenupdates"));
    setWindowTitle(QStringLiteral("Online Datenupdates"));
    setAccessibleName(windowTitle());
    Browser = new QTextBrowser(this);
    Browser->setObjectName(QStringLiteral("Browser"));
    Browser->setAccessibleName(QStringLiteral("Liste der Datenupdates"));
    // With link following off, a click only emits anchorClicked, so every link passes through
    // linkGeklickt.
    Browser->setOpenLinks(false);
    ButtonNeuLaden = new QPushButton(QStringLiteral("Neu laden"), this);
    ButtonNeuLaden->setObjectName(QStringLiteral("ButtonNeuLaden"));
    ButtonNeuLaden->setAccessibleName(ButtonNeuLaden->text());
    ButtonSchliessen = new QPushButton(QStringLiteral("Schließen"), this);
    ButtonSchliessen->setObjectName(QStringLiteral("ButtonSchliessen"));
    ButtonSchliessen->setAccessibleName(ButtonSchliessen->text());
    // A database error raised while handling a click is caught inside the slot: the progress
    // window is closed and the error is shown, instead of the exception leaving the slot.
    connect(Browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& u) {
        try {
            linkGeklickt(u);
        } catch (const wk::db::DbFehler& e) {
            wk::fortschritt().schliessen();
            wk::dialoge().fehler(e.text());
        }
    });
    connect(ButtonNeuLaden, &QPushButton::clicked, this, &TForm_Datenupdates::neuLaden);
    connect(ButtonSchliessen, &QPushButton::clicked, this, &QDialog::close);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(ButtonNeuLaden);
    knoepfe->addWidget(ButtonSchliessen);
    auto* l = new QVBoxLayout(this);
    l->addWidget(Browser, 1);
    l->addLayout(knoepfe);
    resize(720, 520);
}

void TForm_Datenupdates::neuLaden()
{
    // The fetch is synchronous, so the busy cursor stays up until it returns.
    setCursor(Qt::BusyCursor);
    const HttpAntwort a = datenupdateSeiteHolen(false);
    unsetCursor();
    // When the fetch fails without an error text, the browser keeps whatever it showed before.
    if (a.ok)
        Browser->setHtml(a.text());
    else if (!a.fehler.isEmpty())
        Browser->setHtml(QStringLiteral("<h3>Die Liste der Datenupdates konnte nicht geladen werden.</h3><p>") + a.fehler.toHtmlEscaped()
                         + QStringLiteral("</p>"));
}

bool TForm_Datenupdates::oeffnen()
{
    // Only the answer 2 counts as going ahead; any other value leaves the window hidden.
    if (fctOnlineErlaubt(true) != 2) return false;
    show();
    raise();
    neuLaden();
    return true;
}

void TForm_Datenupdates::linkGeklickt(const QUrl& adresse)
{
    const DatenupdateLink l = datenupdateLink(adresse.toString());
    switch (l.art) {
    case DatenupdateLink::Art::Sicherung:
        // When the app has not installed a backup, the link does nothing.
        if (sicherung) sicherung();
        return;
    case DatenupdateLink::Art::Schliessen:
        close();
        return;
    case DatenupdateLink::Art::Laden:
        // The list is reloaded first, and only then is the update with this GUID fetched and run.
        neuLaden();
        datenupdateLaden(l.guid);
        return;
    case DatenupdateLink::Art::Keine:
        break;
    }
    // Of the links the program does not handle itself, only http and https ones are opened; other
    // schemes are ignored.
    if (adresse.scheme() == QLatin1String("http") || adresse.scheme() == QLatin1String("https")) browserOeffnen(adresse);
}

} // namespace wk::online

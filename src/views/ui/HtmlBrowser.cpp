#include "views/ui/HtmlBrowser.h"

#include <QDir>
#include <QMouseEvent>
#include <QScrollBar>

namespace wk::views {

THtmlBrowser::THtmlBrowser(const QString& htmlOrdner, QWidget* eltern)
    : QTextBrowser(eltern), ordner_(htmlOrdner), datei_(htmlOrdner)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // No context menu over the pages: right-button presses never reach the browser.
    setContextMenuPolicy(Qt::NoContextMenu);
    viewport()->installEventFilter(this);
    setFrameShape(QFrame::NoFrame);
    // The band at the top of a page reaches the edges.
    document()->setDocumentMargin(0);
    // The click is finished before anything acts on the link (which may replace this page).
    connect(this, &QTextBrowser::anchorClicked, this, &THtmlBrowser::linkGewaehlt, Qt::QueuedConnection);
}

bool THtmlBrowser::eventFilter(QObject* o, QEvent* e)
{
    if (o == viewport() && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
                            e->type() == QEvent::MouseButtonDblClick)) {
        if (static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) return true;
    }
    return QTextBrowser::eventFilter(o, e);
}

void THtmlBrowser::seiteZeigen(const QString& html, bool positionHalten)
{
    const int position = positionHalten ? verticalScrollBar()->value() : 0;
    if (datei_.schreiben(html)) {
        const QUrl url = QUrl::fromLocalFile(datei_.pfad());
        if (source() == url)
            reload();
        else
            setSource(url, QTextDocument::HtmlResource);
    } else {
        // The folder cannot be written: the page is shown all the same.
        setSearchPaths({ordner_});
        setSource(QUrl());
        document()->setBaseUrl(QUrl::fromLocalFile(QDir(ordner_).absolutePath() + QLatin1Char('/')));
        setHtml(html);
    }
    document()->setDocumentMargin(0);
    verticalScrollBar()->setValue(position);
}

void THtmlBrowser::dateiZeigen(const QString& pfad)
{
    setSource(QUrl::fromLocalFile(pfad));
}

QString linkZiel(const QUrl& url)
{
    const QString name = url.fileName();
    return name.isEmpty() ? url.toString() : name;
}

} // namespace wk::views

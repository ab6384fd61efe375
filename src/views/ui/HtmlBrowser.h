#pragma once
// The embedded browser of the page frame and the list window: shows a
// generated page through its file "wk_temp_" + n in the html folder, hands
// every link to its owner instead of following it, and has no context menu.
#include "views/Seitendatei.h"

#include <QTextBrowser>
#include <QUrl>

namespace wk::views {

class THtmlBrowser : public QTextBrowser {
    Q_OBJECT
public:
    THtmlBrowser(const QString& htmlOrdner, QWidget* eltern = nullptr);

    QString htmlOrdner() const { return ordner_; }
    void setzeOrdner(const QString& ordner)
    {
        ordner_ = ordner;
        datei_.setzeOrdner(ordner);
    }
    // Writes the page to the window's file and shows it. positionHalten: the
    // same page again after a change, so the reader keeps his place.
    void seiteZeigen(const QString& html, bool positionHalten = false);
    // A file of the html folder or a document elsewhere, shown as it is.
    void dateiZeigen(const QString& pfad);
    QString seitendatei() const { return datei_.pfad(); }

Q_SIGNALS:
    // A link was clicked (delivered after the click has been handled).
    void linkGewaehlt(const QUrl& ziel);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString ordner_;
    Seitendatei datei_;
};

// The part of a link target the program examines: its file name ("edit",
// "12@6", "01.05.2024@104"), or the whole text when it has none.
QString linkZiel(const QUrl& url);

} // namespace wk::views

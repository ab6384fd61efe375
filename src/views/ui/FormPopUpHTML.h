#pragma once
// TFormPopUpHTML: the list window. One window beside the main window that
// shows a list as a page: latest comments, counted ascents, comment authors,
// bookmarks, the spelling dictionaries, a linked document, data updates. Its
// mode decides what the links do; other modules may take over the links of a
// mode (editing a dictionary entry, running a data update).
#include "views/Listen.h"

#include <QUrl>
#include <QWidget>
#include <functional>

namespace wk::tree {
class TBaum;
}

namespace wk::views {

class THtmlBrowser;

class TFormPopUpHTML : public QWidget {
    Q_OBJECT
public:
    // htmlOrdner empty: the folder "html" of the program (as it is when a list is made).
    explicit TFormPopUpHTML(wk::tree::TBaum& baum, const QString& htmlOrdner = {}, QWidget* eltern = nullptr);
    ~TFormPopUpHTML() override;

    // The lists; each sets caption and mode, produces the page and shows the window.
    void pcdLetzteKommentare(int anzahl = 0);
    void pcdLetzteWege();
    void pcdGezaehlteBegehungen();
    void pcdAutoren();
    void pcdLesezeichen(LesezeichenOrdnung ordnung = LesezeichenOrdnung::Zeitstempel);
    void pcdWoerterbuch(bool wege);
    // A document linked to a tag; false (with the message) when it is missing.
    bool pcdDokument(const QString& datei);
    void pcdDatenupdates();

    // What a click on a link of the list does (by mode).
    void linkFolgen(const QUrl& ziel);
    // A handler for links of a mode, asked first; returns true when it took
    // the link. A handler for a dictionary mode also makes its list offer the
    // links "EDIT@" id and "DO@" id.
    using LinkBehandlung = std::function<bool(const QString& ziel)>;
    void setzeLinkBehandlung(const QString& modus, LinkBehandlung b);

    QString modus() const { return modus_; }
    THtmlBrowser* browser() const { return browser_; }

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;   // Escape closes the window

private:
    void zeigen(const Liste& l, std::function<Liste()> neu);
    void erneut();
    void geografisch();
    void lageLesen();
    void lageSpeichern();
    bool listenLink(const QString& ziel);
    bool autorenLink(const QString& ziel);
    bool lesezeichenLink(const QString& ziel);
    bool woerterbuchLink(const QString& ziel);

    wk::tree::TBaum& baum_;
    THtmlBrowser* browser_ = nullptr;
    Listenerzeuger& listen();   // on the html folder in force
    QString festerOrdner_;      // empty: the program's
    Listenerzeuger listen_;
    QString modus_;
    std::function<Liste()> neu_;   // produces the shown list again
    QHash<QString, LinkBehandlung> behandlung_;
    bool lageGelesen_ = false;
};

} // namespace wk::views

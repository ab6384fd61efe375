#pragma once
// TFrame_HTML: the information page of the selected tree node in the right
// half of the main window. Its links move the tree's selection, switch to the
// form, set the route's mark or ask for the area map. The shown page follows
// every change notice that concerns what it shows.
#include "db/Aenderungen.h"
#include "views/Seiten.h"

#include <QDate>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace wk::tree {
class TBaum;
}

namespace wk::views {

class THtmlBrowser;

class TFrame_HTML : public QWidget {
    Q_OBJECT
public:
    // htmlOrdner empty: the folder "html" of the program (as it is when a page is made).
    explicit TFrame_HTML(wk::tree::TBaum& baum, const QString& htmlOrdner = {}, QWidget* eltern = nullptr);
    ~TFrame_HTML() override;

    // The page of a tree node (type, record id, node date).
    void seiteZeigen(int knotentyp, int id, const QDate& datum);
    // What a click on a link of the page does.
    void linkFolgen(const QUrl& ziel);

    THtmlBrowser* browser() const { return browser_; }
    int knotentyp() const { return typ_; }
    int id() const { return id_; }
    QDate datum() const { return datum_; }
    QString htmlOrdner() const;
    QString seitendatei() const;
    // The values of the page shown last (tests and tools).
    const Seite& seite() const { return seite_; }

Q_SIGNALS:
    // "Karte": the area map with that key (KARTEN.ID) is wanted.
    void karteZeigen(int kartenId);

private:
    void erzeugen(bool positionHalten);
    void geaendert(const wk::db::Aenderung& a);
    void markieren(bool an);
    void zumDatensatz(int knotentyp, int id);
    void zumTag(const QDate& datum);

    wk::tree::TBaum& baum_;
    THtmlBrowser* browser_ = nullptr;
    QString festerOrdner_;   // empty: the program's
    Seite seite_;
    int typ_ = 0;
    int id_ = 0;
    QDate datum_;
    bool gezeigt_ = false;
    QTimer nachAenderung_;
};

// The html folder of the program ("html" below the program folder).
QString htmlOrdnerDesProgramms();

} // namespace wk::views

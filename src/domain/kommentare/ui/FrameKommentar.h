#pragma once
// TFrameKommentar: a comment from an outside source, read-only, with its
// author, time, quality and source. Its text's context menu takes selected
// text into the route description.
#include "domain/kommentare/Kommentare.h"

#include <QWidget>

class QAction;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace wk::kommentare {

class TFrameKommentar : public QWidget {
    Q_OBJECT
public:
    explicit TFrameKommentar(QWidget* eltern = nullptr);

    void kommentarZeigen(int id);
    const Kommentar& kommentar() const { return k_; }

    // "Diesen Kommentar löschen": asks and deletes.
    void loeschen();
    // "Als Wegbeschreibung übernehmen" (und markieren) with the selected text.
    void uebernehmen(bool markieren);
    // The text's context menu, its entries enabled as the selection allows.
    void menueAnpassen();

    QGroupBox* Gruppe = nullptr;
    QLabel* LabelAutor = nullptr;
    QLabel* LabelZeit = nullptr;
    QLabel* LabelQualitaet = nullptr;
    QLabel* LabelQuelle = nullptr;
    QPlainTextEdit* MemoKommentar = nullptr;
    QPushButton* BtnLoeschen = nullptr;
    QAction* AktUebernehmen = nullptr;
    QAction* AktUebernehmenMarkieren = nullptr;
    QAction* AktAusschneiden = nullptr;
    QAction* AktKopieren = nullptr;
    QAction* AktAllesMarkieren = nullptr;

Q_SIGNALS:
    void geloescht(int id);

private:
    Kommentar k_;
};

} // namespace wk::kommentare

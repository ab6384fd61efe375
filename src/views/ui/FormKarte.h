#pragma once
// The area map window: the map picture (or, for an area without one, a
// schematic overview from the summits' GPS positions) with every placed
// summit as a small square in the colour of what the user has done there.
// Highlights the tree's summit or group, names the summit under the mouse,
// reports a click on a summit, takes summits dragged from the tree, places
// the others from GPS after two are placed, and marks a set of summits
// (those passing the tree's filter).
#include "views/Karte.h"

#include <QGraphicsView>
#include <QSet>
#include <QWidget>

class QAction;
class QGraphicsPixmapItem;
class QGraphicsItem;
class QGraphicsScene;
class QLabel;
class QTimer;
class QToolBar;

namespace wk::views {

class TKartenAnsicht;

class TForm_Karte : public QWidget {
    Q_OBJECT
public:
    explicit TForm_Karte(const QString& kartenOrdner, QWidget* parent = nullptr);

    // Shows the map with that key; false when there is none.
    bool karteLaden(int karteId);
    // The schematic map of the area from its summits' GPS positions; false
    // when none of them has one.
    bool uebersichtLaden(int gebietId);
    // Reads positions and climbed states again, keeping highlight and marks.
    void auffrischen();

    void gipfelHervorheben(int gipfelId, bool mitName = true);
    void gruppeHervorheben(int gruppeId, const QString& name);
    // Yellow squares without names for these summits (the tree's filter).
    void gipfelMarkieren(const QSet<int>& gipfelIds);

    int karteId() const { return karte_.id; }
    int gebietId() const { return gebietId_; }
    QString kuerzel() const { return kuerzel_; }
    bool istUebersicht() const { return uebersicht_; }
    // The summit whose square is under the point of the picture, 0 none.
    int gipfelBei(const QPointF& bildpunkt) const;
    QString gipfelName(int gipfelId) const;
    // Where the summit's square sits in the picture; null when not placed.
    QPoint position(int gipfelId) const;
    int hervorgehoben() const { return hervorgehoben_; }
    QSet<int> markiert() const { return markiert_; }
    double zoom() const;
    TKartenAnsicht* ansicht() const { return ansicht_; }
    QAction* gpsAktion() const { return gpsPlatzieren_; }
    QString statusText() const;

    // Offers to place the unplaced summits with GPS (shown first, then asked).
    void gpsPlatzierenAnbieten();

Q_SIGNALS:
    void gipfelGewaehlt(int gipfelId);

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    friend class TKartenAnsicht;
    void zeichnen();
    void hervorhebungZeichnen();
    QGraphicsItem* beschriftung(const QPoint& p, const QString& text);
    void mausUeber(const QPointF& bildpunkt);
    void klick(const QPointF& bildpunkt);
    bool ablageAnnehmen(int gipfelId, const QPointF& bildpunkt);
    void zoomen(double faktor);
    void aktionenPruefen();
    void lageLesen();
    void lageSpeichern();

    QString ordner_;
    wk::views::karte::Karte karte_;
    int gebietId_ = 0;
    QString kuerzel_;
    bool uebersicht_ = false;
    QSize bildgroesse_;
    QVector<wk::views::karte::Gipfelpunkt> punkte_;
    int hervorgehoben_ = 0;
    bool mitName_ = true;
    int gruppe_ = 0;
    QString gruppenName_;
    QSet<int> markiert_;
    int unterMaus_ = 0;

    QGraphicsScene* szene_ = nullptr;
    TKartenAnsicht* ansicht_ = nullptr;
    QGraphicsPixmapItem* bild_ = nullptr;
    QList<QGraphicsItem*> marker_;
    QList<QGraphicsItem*> hervorhebung_;
    QLabel* status_ = nullptr;
    QToolBar* leiste_ = nullptr;
    QAction* gpsPlatzieren_ = nullptr;
    QAction* trenner_ = nullptr;
    bool lageGelesen_ = false;
    QTimer* nachAenderung_ = nullptr;
};

// The view of the map: wheel and keys zoom, mouse reports the picture point,
// drops of summit nodes from the tree.
class TKartenAnsicht : public QGraphicsView {
    Q_OBJECT
public:
    TKartenAnsicht(QGraphicsScene* s, TForm_Karte& form);

protected:
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    TForm_Karte& form_;
};

} // namespace wk::views

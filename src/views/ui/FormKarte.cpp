/*
 * Shows the summits of an area as coloured squares, either on a map picture or on a schematic
 * overview laid out from GPS data. TForm_Karte owns the scene and a TKartenAnsicht, which passes
 * wheel, key, mouse and drag events back to the form. karteLaden or uebersichtLaden reset the
 * state. auffrischen then reads the points, zeichnen rebuilds the markers, and
 * hervorhebungZeichnen redraws the highlight layer above them. Notices about summits, ascents,
 * rope teams, catalog or groups restart a single-shot timer, so a burst of notices causes one
 * reread. Dropping a summit from the tree onto a map stores its position after a question.
 */
#include "views/ui/FormKarte.h"

#include "config/Dialoge.h"
#include "config/Einstellungen.h"
#include "db/Aenderungen.h"
#include "db/Fb.h"
#include "tree/Knoten.h"
#include "tree/Verschieben.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>

namespace wk::views {

using namespace wk::views::karte;

namespace {
// The object name and the key under which position and size are saved.
const QString FensterName = QStringLiteral("Form_Karte");
// Size of the schematic map.
constexpr int UebersichtBreite = 900;
constexpr int UebersichtHoehe = 620;
constexpr int UebersichtRand = 40;
} // namespace

TForm_Karte::TForm_Karte(const QString& kartenOrdner, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , ordner_(kartenOrdner)
{
    setObjectName(FensterName);
    setWindowTitle(StandardTitel);
    setAccessibleName(StandardTitel);
    szene_ = new QGraphicsScene(this);
    // The view calls back into this form, so it holds the form by reference. As the form's child,
    // it never outlives it.
    ansicht_ = new TKartenAnsicht(szene_, *this);

    leiste_ = new QToolBar(this);
    leiste_->setObjectName(QStringLiteral("Leiste"));
    leiste_->setAccessibleName(QStringLiteral("Kartenbefehle"));
    auto aktion = [this](const QString& text, const QString& name, const QKeySequence& taste, auto f) {
        QAction* a = leiste_->addAction(text);
        a->setObjectName(name);
        a->setShortcut(taste);
        // Keeps the shortcuts active only while the focus is inside this window, so the zoom keys
        // of other windows are not taken.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this, f);
        return a;
    };
    aktion(QStringLiteral("Vergrößern"), QStringLiteral("Vergroessern"), QKeySequence::ZoomIn, [this] { zoomen(1.25); });
    aktion(QStringLiteral("Verkleinern"), QStringLiteral("Verkleinern"), QKeySequence::ZoomOut, [this] { zoomen(0.8); });
    aktion(QStringLiteral("Originalgröße"), QStringLiteral("Originalgroesse"), QKeySequence(Qt::CTRL | Qt::Key_0),
           [this] { ansicht_->resetTransform(); });
    // Kept so the separator can be hidden together with the GPS action on the overview.
    trenner_ = leiste_->addSeparator();
    gpsPlatzieren_ = aktion(QStringLiteral("Gipfel aus GPS-Daten platzieren ..."), QStringLiteral("GpsPlatzieren"), {},
                            [this] { gpsPlatzierenAnbieten(); });

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("Status"));
    status_->setAccessibleName(QStringLiteral("Gipfel unter der Maus"));

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(leiste_);
    l->addWidget(ansicht_, 1);
    l->addWidget(status_);
    resize(800, 600);
    // With no points read yet, this leaves the GPS action disabled.
    aktionenPruefen();

    // Ascents change the colours, places the names and positions: read again, once.
    nachAenderung_ = new QTimer(this);
    nachAenderung_->setSingleShot(true);
    // A zero-interval single-shot timer: every notice in the same pass of the event loop restarts
    // it, so several notices lead to one auffrischen.
    nachAenderung_->setInterval(0);
    connect(nachAenderung_, &QTimer::timeout, this, [this] {
        if (isVisible()) auffrischen();
    });
    connect(&wk::db::Aenderungen::instanz(), &wk::db::Aenderungen::geaendert, this, [this](const wk::db::Aenderung& a) {
        using wk::db::Satzart;
        if (!isVisible()) return;
        if (a.betrifft(Satzart::Gipfel) || a.betrifft(Satzart::Begehung) || a.betrifft(Satzart::Seilschaft)
            || a.betrifft(Satzart::Katalog) || a.betrifft(Satzart::Gruppe))
            nachAenderung_->start();
    });
}

bool TForm_Karte::karteLaden(int karteId)
{
    // An unknown id gives k.id of 0 or below. The window then keeps its current map and returns
    // false.
    const Karte k = fctKarte(karteId);
    if (k.id <= 0) return false;
    karte_ = k;
    uebersicht_ = false;
    kuerzel_ = k.mid;
    // The area is found from the map's abbreviation. Together with karte_.id it limits what
    // auffrischen reads.
    gebietId_ = fctGebietZuKuerzel(k.mid);
    hervorgehoben_ = 0;
    gruppe_ = 0;
    markiert_.clear();
    // clear() deletes every item in the scene. The marker lists and the picture pointer are
    // emptied right after, because they would otherwise point to deleted items.
    szene_->clear();
    marker_.clear();
    hervorhebung_.clear();
    bild_ = nullptr;
    const QString pfad = QDir(ordner_).filePath(k.datei);
    QImage bild;
    if (!k.datei.isEmpty() && QFileInfo(pfad).isFile()) {
        // Decoding a large picture can take a while, so a wait cursor is shown until the read
        // returns.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QImageReader leser(pfad);
        bild = leser.read();
        QApplication::restoreOverrideCursor();
    }
    if (bild.isNull()) {
        // Without its picture the markers still show, on white.
        bildgroesse_ = QSize(UebersichtBreite, UebersichtHoehe);
        // A z value of -1 keeps the background under the markers (1), highlights (2), labels (3)
        // and the GPS preview (4).
        szene_->addRect(QRectF(QPointF(0, 0), bildgroesse_), Qt::NoPen, QBrush(Qt::white))->setZValue(-1);
        status_->setText(QStringLiteral("Das Bild der Karte \"%1\" fehlt.").arg(k.datei));
    } else {
        bildgroesse_ = bild.size();
        bild_ = szene_->addPixmap(QPixmap::fromImage(bild));
        bild_->setZValue(-1);
        status_->clear();
    }
    szene_->setSceneRect(QRectF(QPointF(0, 0), bildgroesse_));
    setWindowTitle(k.fensterTitel());
    setAccessibleName(k.fensterTitel());
    ansicht_->resetTransform();
    auffrischen();
    // The client area follows the picture, within the screen.
    const QSize rahmen = size() - ansicht_->viewport()->size();
    QSize ziel = bildgroesse_ + rahmen + QSize(4, 4);
    // The size stays 40 by 60 pixels below the screen's free area.
    if (const QScreen* s = screen()) ziel = ziel.boundedTo(s->availableGeometry().size() - QSize(40, 60));
    resize(ziel.boundedTo(QSize(1000, 700)));
    return true;
}

bool TForm_Karte::uebersichtLaden(int gebietId)
{
    // Reads the area's points with map id 0. When the GPS layout places none of them, nothing has
    // been changed yet and false is returned.
    const QVector<Gipfelpunkt> punkte = fctGipfelpunkte(gebietId, 0);
    if (fctGpsUebersicht(punkte, UebersichtBreite, UebersichtHoehe, UebersichtRand).isEmpty()) return false;
    karte_ = Karte{};
    uebersicht_ = true;
    gebietId_ = gebietId;
    kuerzel_ = fctGebietKuerzel(gebietId);
    hervorgehoben_ = 0;
    gruppe_ = 0;
    markiert_.clear();
    szene_->clear();
    marker_.clear();
    hervorhebung_.clear();
    bild_ = nullptr;
    bildgroesse_ = QSize(UebersichtBreite, UebersichtHoehe);
    szene_->addRect(QRectF(QPointF(0, 0), bildgroesse_), QPen(Qt::lightGray), QBrush(Qt::white))->setZValue(-1);
    szene_->setSceneRect(QRectF(QPointF(0, 0), bildgroesse_));
    const QString titel = QStringLiteral("Übersicht aus GPS-Daten");
    setWindowTitle(titel);
    setAccessibleName(titel);
    status_->clear();
    ansicht_->resetTransform();
    auffrischen();
    // The window is sized so the viewport holds the overview, plus 4 pixels.
    resize(QSize(UebersichtBreite, UebersichtHoehe) + size() - ansicht_->viewport()->size() + QSize(4, 4));
    return true;
}

void TForm_Karte::auffrischen()
{
    // Nothing is loaded yet, so there is nothing to read.
    if (gebietId_ <= 0 && karte_.id <= 0) return;
    try {
        punkte_ = fctGipfelpunkte(gebietId_, karte_.id);
        // On the overview the positions come from the GPS layout, computed anew on each read. A
        // summit the layout leaves out gets 0,0.
        if (uebersicht_) {
            const auto lage = fctGpsUebersicht(punkte_, UebersichtBreite, UebersichtHoehe, UebersichtRand);
            for (Gipfelpunkt& p : punkte_) {
                p.x = p.y = 0;
                for (const Platzierung& z : lage)
                    if (z.gipfelId == p.gipfelId) {
                        p.x = z.x;
                        p.y = z.y;
                    }
            }
        }
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
        // After a database error the map is drawn without points rather than with old ones.
        punkte_.clear();
    }
    zeichnen();
}

void TForm_Karte::zeichnen()
{
    // Only the items listed in marker_ are deleted. The picture and background stay, and the
    // highlights are redrawn at the end.
    for (QGraphicsItem* i : std::as_const(marker_)) delete i;
    marker_.clear();
    for (const Gipfelpunkt& p : std::as_const(punkte_)) {
        // Summits without a position on this map get no marker.
        if (!p.platziert()) continue;
        auto* r = szene_->addRect(QRectF(p.x, p.y, Markergroesse, Markergroesse), Qt::NoPen, QBrush(fctMarkerFarbe(p.stand)));
        r->setZValue(1);
        r->setData(0, p.gipfelId);
        marker_.append(r);
        if (uebersicht_) {
            // The schematic map names every summit; the names keep their size when zooming.
            auto* t = szene_->addSimpleText(p.name);
            t->setFlag(QGraphicsItem::ItemIgnoresTransformations);
            t->setPos(p.x + Markergroesse + 2, p.y - 4);
            t->setBrush(QColor(60, 60, 60));
            marker_.append(t);
        }
    }
    hervorhebungZeichnen();
    // The points have changed, so whether GPS placement is possible is checked again.
    aktionenPruefen();
}

// The label box ignores the view's scale, so its size in picture pixels is its screen size divided
// by the zoom. For example, text 80 pixels wide at zoom 2 takes 40 picture pixels, and the box
// moves left when p.x + 8 + 40 + 5 exceeds the picture's width.
QGraphicsItem* TForm_Karte::beschriftung(const QPoint& p, const QString& text)
{
    // Right of and below the square, or left / above near the picture's edges.
    const QFontMetrics fm(font());
    const int b = fm.horizontalAdvance(text), h = fm.height();
    // The lower limit of 0.01 keeps the division away from zero.
    const double z = std::max(0.01, zoom());
    const int bb = int(b / z), hh = int(h / z);
    int dx = 8, dy = 8;
    if (p.x() + 8 + bb + 5 > bildgroesse_.width()) dx = -bb - 8;
    if (p.y() + 8 + hh + 5 > bildgroesse_.height()) dy = -hh - 8;
    auto* kasten = new QGraphicsRectItem(0, 0, b + 2, h);
    kasten->setBrush(Hervorhebung);
    kasten->setPen(Qt::NoPen);
    kasten->setFlag(QGraphicsItem::ItemIgnoresTransformations);
    kasten->setPos(p.x() + dx, p.y() + dy);
    kasten->setZValue(3);
    // The text is a child of the box, so deleting the returned box deletes the text too.
    auto* t = new QGraphicsSimpleTextItem(text, kasten);
    t->setFont(font());
    t->setPos(1, 0);
    szene_->addItem(kasten);
    return kasten;
}

void TForm_Karte::hervorhebungZeichnen()
{
    for (QGraphicsItem* i : std::as_const(hervorhebung_)) delete i;
    hervorhebung_.clear();
    auto quadrat = [this](const Gipfelpunkt& p) {
        auto* r = szene_->addRect(QRectF(p.x, p.y, Markergroesse, Markergroesse), Qt::NoPen, QBrush(Hervorhebung));
        r->setZValue(2);
        hervorhebung_.append(r);
    };
    for (const Gipfelpunkt& p : std::as_const(punkte_))
        if (p.platziert() && markiert_.contains(p.gipfelId)) quadrat(p);
    if (gruppe_ > 0) {
        const Gipfelpunkt* letzter = nullptr;
        for (const Gipfelpunkt& p : std::as_const(punkte_))
            if (p.platziert() && p.gruppeId == gruppe_) {
                quadrat(p);
                letzter = &p;
            }
        // The group's name is placed at its last member in the order of punkte_.
        if (letzter && !gruppenName_.isEmpty()) hervorhebung_.append(beschriftung(QPoint(letzter->x, letzter->y), gruppenName_));
    }
    for (const Gipfelpunkt& p : std::as_const(punkte_))
        if (p.gipfelId == hervorgehoben_ && p.platziert()) {
            quadrat(p);
            if (mitName_) hervorhebung_.append(beschriftung(QPoint(p.x, p.y), p.name));
            // Scrolls the view so the highlighted square is visible, with a margin of 60 pixels.
            ansicht_->ensureVisible(QRectF(p.x, p.y, Markergroesse, Markergroesse), 60, 60);
        }
}

void TForm_Karte::gipfelHervorheben(int gipfelId, bool mitName)
{
    hervorgehoben_ = gipfelId;
    mitName_ = mitName;
    gruppe_ = 0;
    hervorhebungZeichnen();
}

void TForm_Karte::gruppeHervorheben(int gruppeId, const QString& name)
{
    gruppe_ = gruppeId;
    gruppenName_ = name;
    hervorgehoben_ = 0;
    hervorhebungZeichnen();
}

void TForm_Karte::gipfelMarkieren(const QSet<int>& gipfelIds)
{
    markiert_ = gipfelIds;
    hervorhebungZeichnen();
}

int TForm_Karte::gipfelBei(const QPointF& q) const
{
    // A point matches when its corner lies strictly within 4 scene units of q on both axes. The
    // first match in punkte_ wins, and 0 means none.
    for (const Gipfelpunkt& p : punkte_)
        if (p.platziert() && p.x > q.x() - 4 && p.x < q.x() + 4 && p.y > q.y() - 4 && p.y < q.y() + 4) return p.gipfelId;
    return 0;
}

QString TForm_Karte::gipfelName(int gipfelId) const
{
    for (const Gipfelpunkt& p : punkte_)
        if (p.gipfelId == gipfelId) return p.name;
    return {};
}

QPoint TForm_Karte::position(int gipfelId) const
{
    for (const Gipfelpunkt& p : punkte_)
        if (p.gipfelId == gipfelId && p.platziert()) return {p.x, p.y};
    // An unknown or unplaced summit gives the point 0,0.
    return {};
}

// m11 is the horizontal scale. Zooming always scales both axes alike, and resetTransform sets it
// back to 1.
double TForm_Karte::zoom() const { return ansicht_->transform().m11(); }

QString TForm_Karte::statusText() const { return status_->text(); }

void TForm_Karte::mausUeber(const QPointF& q)
{
    // The square is drawn from its corner; the point inside it counts too.
    const int id = gipfelBei(q - QPointF(Markergroesse / 2.0, Markergroesse / 2.0));
    // The status line and tooltip change only when the summit under the mouse changes.
    if (id == unterMaus_) return;
    unterMaus_ = id;
    const QString name = gipfelName(id);
    status_->setText(name);
    ansicht_->setToolTip(name);
    if (name.isEmpty()) QToolTip::hideText();
}

void TForm_Karte::klick(const QPointF& q)
{
    const int id = gipfelBei(q - QPointF(Markergroesse / 2.0, Markergroesse / 2.0));
    if (id > 0) Q_EMIT gipfelGewaehlt(id);
}

bool TForm_Karte::ablageAnnehmen(int gipfelId, const QPointF& q)
{
    // Positions are stored only on a loaded map, not on the overview.
    if (uebersicht_ || karte_.id <= 0) return false;
    const QString name = gipfelName(gipfelId);
    if (name.isEmpty()) return false;   // a summit of another area
    // Coordinates are truncated and kept at least 1, so a drop at the picture's edge stores 1, not
    // 0 or below.
    const QPoint p(qMax(1, int(q.x())), qMax(1, int(q.y())));
    if (!wk::dialoge().frageJaNein(QStringLiteral("Möchtest du diese Position für\rden Gipfel: ") + name
                                   + QStringLiteral("\rspeichern?")))
        return false;
    try {
        pcdPositionSetzen(karte_.id, gipfelId, p.x(), p.y());
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
        return false;
    }
    // Rereads so the new position is drawn, then highlights the summit with its name.
    auffrischen();
    gipfelHervorheben(gipfelId, true);
    return true;
}

void TForm_Karte::gpsPlatzierenAnbieten()
{
    if (uebersicht_ || karte_.id <= 0) return;
    // The proposal is computed from the current points and the picture size.
    const QVector<Platzierung> vorschlag = fctGpsVorschlag(punkte_, bildgroesse_);
    if (vorschlag.isEmpty()) {
        wk::dialoge().info(QStringLiteral("Es gibt keine weiteren Gipfel mit GPS-Daten, die auf dieser Karte platziert werden können.\r"
                                          "Dafür müssen zwei Gipfel mit GPS-Daten von Hand platziert sein."));
        return;
    }
    // The proposal is shown first: hollow orange squares.
    QList<QGraphicsItem*> vorschau;
    for (const Platzierung& z : vorschlag) {
        // Each preview square is one pixel larger on every side than a marker and lies above all
        // other items.
        auto* r = szene_->addRect(QRectF(z.x - 1, z.y - 1, Markergroesse + 2, Markergroesse + 2), QPen(QColor(255, 140, 0), 2));
        r->setZValue(4);
        vorschau.append(r);
    }
    const bool ja = wk::dialoge().frageJaNein(
        QStringLiteral("%1 Gipfel können nach ihren GPS-Daten auf der Karte platziert werden (orange markiert).\r"
                       "Sollen diese Positionen gespeichert werden?")
            .arg(vorschlag.size()));
    // The preview is removed whatever the answer.
    for (QGraphicsItem* i : vorschau) delete i;
    if (!ja) return;
    try {
        pcdPositionenSetzen(karte_.id, vorschlag);
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
        return;
    }
    auffrischen();
}

void TForm_Karte::zoomen(double faktor)
{
    const double z = zoom() * faktor;
    // A step that would leave the range 0.05 to 20 is refused and the zoom stays. For example, at
    // zoom 16 a further 1.25 gives 20 and is allowed, but the next step is refused.
    if (z < 0.05 || z > 20) return;
    ansicht_->scale(faktor, faktor);
    // Labels ignore the view's scale, so their placement at the picture's edges has to be computed
    // again for the new zoom.
    hervorhebungZeichnen();
}

void TForm_Karte::aktionenPruefen()
{
    if (!gpsPlatzieren_) return;
    int mitGps = 0;
    bool offen = false;
    for (const Gipfelpunkt& p : std::as_const(punkte_)) {
        if (p.platziert() && p.gps) ++mitGps;
        if (!p.platziert() && p.gps) offen = true;
    }
    // Enabled only on a map with at least two placed summits that have GPS data and at least one
    // unplaced summit that has it.
    gpsPlatzieren_->setEnabled(!uebersicht_ && karte_.id > 0 && mitGps >= 2 && offen);
    gpsPlatzieren_->setVisible(!uebersicht_);
    trenner_->setVisible(!uebersicht_);
}

// ------------------------------------------------------------------ position

void TForm_Karte::lageLesen()
{
    using namespace wk::einstellung;
    // Nothing saved yet: the window keeps the size set when the map was loaded.
    if (FensterOben.leer(FensterName) || FensterLinks.leer(FensterName)) return;
    QRect r(int(FensterLinks.lesen(FensterName)), int(FensterOben.lesen(FensterName)), int(FensterBreite.lesen(FensterName)),
            int(FensterHoehe.lesen(FensterName)));
    if (const QScreen* s = screen()) {
        const QRect frei = s->availableGeometry();
        // A saved position beyond the screen's free width or height is moved to 10.
        if (r.left() > frei.width()) r.moveLeft(10);
        if (r.top() > frei.height()) r.moveTop(10);
    }
    // Sizes under 200×150 are ignored, but the position is still applied.
    if (r.width() >= 200 && r.height() >= 150) resize(r.size());
    move(r.topLeft());
}

void TForm_Karte::lageSpeichern()
{
    using namespace wk::einstellung;
    const QRect r = geometry();
    FensterOben.setzen(r.top(), FensterName);
    FensterLinks.setzen(r.left(), FensterName);
    FensterBreite.setzen(r.width(), FensterName);
    FensterHoehe.setzen(r.height(), FensterName);
}

void TForm_Karte::showEvent(QShowEvent* e)
{
    // The saved geometry is read only on the first show. Later shows keep where the window was.
    if (!lageGelesen_) {
        lageGelesen_ = true;
        lageLesen();
    }
    QWidget::showEvent(e);
}

void TForm_Karte::hideEvent(QHideEvent* e)
{
    // Saves on every hide, but only after the first read, so a window that was never shown does
    // not overwrite the saved values.
    if (lageGelesen_) lageSpeichern();
    QWidget::hideEvent(e);
}

// ------------------------------------------------------------------ the view

TKartenAnsicht::TKartenAnsicht(QGraphicsScene* s, TForm_Karte& form)
    : QGraphicsView(s, &form)
    , form_(form)
{
    setObjectName(QStringLiteral("Karte"));
    setAccessibleName(QStringLiteral("Karte"));
    setMouseTracking(true);
    setAcceptDrops(true);
    setDragMode(QGraphicsView::NoDrag);
    // Zooming keeps the point under the mouse in place.
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setBackgroundBrush(QColor(230, 230, 230));
    setFocusPolicy(Qt::StrongFocus);
}

void TKartenAnsicht::wheelEvent(QWheelEvent* e)
{
    const int d = e->angleDelta().y();
    // A wheel event with no vertical movement is handled by the base class, which scrolls.
    if (d == 0) {
        QGraphicsView::wheelEvent(e);
        return;
    }
    form_.zoomen(d > 0 ? 1.25 : 0.8);
    e->accept();
}

void TKartenAnsicht::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Plus: form_.zoomen(1.25); return;
    case Qt::Key_Minus: form_.zoomen(0.8); return;
    // The 0 key resets the scale to 1 without calling zoomen, so the highlights are not redrawn.
    case Qt::Key_0: resetTransform(); return;
    default: QGraphicsView::keyPressEvent(e);
    }
}

void TKartenAnsicht::mouseMoveEvent(QMouseEvent* e)
{
    form_.mausUeber(mapToScene(e->position().toPoint()));
    QGraphicsView::mouseMoveEvent(e);
}

void TKartenAnsicht::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) form_.klick(mapToScene(e->position().toPoint()));
    QGraphicsView::mousePressEvent(e);
}

namespace {
int gezogenerGipfel(const QMimeData* m)
{
    quint16 t = 0;
    int id = 0;
    // Only a tree node of type Gipfel counts; anything else gives 0.
    if (!wk::tree::knotenAusMime(m, t, id) || t != wk::tree::typ::Gipfel) return 0;
    return id;
}
} // namespace

void TKartenAnsicht::dragEnterEvent(QDragEnterEvent* e)
{
    const int id = gezogenerGipfel(e->mimeData());
    // A drag is accepted only for a summit among this map's points, and not on the overview. The
    // window is raised so the drop target is in front.
    if (id > 0 && !form_.istUebersicht() && !form_.gipfelName(id).isEmpty()) {
        form_.raise();
        e->setDropAction(Qt::MoveAction);
        e->accept();
        return;
    }
    e->ignore();
}

void TKartenAnsicht::dragMoveEvent(QDragMoveEvent* e)
{
    const int id = gezogenerGipfel(e->mimeData());
    if (id > 0 && !form_.istUebersicht() && !form_.gipfelName(id).isEmpty()) {
        e->setDropAction(Qt::MoveAction);
        e->accept();
        return;
    }
    e->ignore();
}

void TKartenAnsicht::dropEvent(QDropEvent* e)
{
    const int id = gezogenerGipfel(e->mimeData());
    // This only checks for a dragged summit. ablageAnnehmen rejects the overview and summits of
    // other areas.
    if (id <= 0) {
        e->ignore();
        return;
    }
    const QPointF punkt = mapToScene(e->position().toPoint());
    e->setDropAction(Qt::MoveAction);
    e->accept();
    // Asked once the drag has ended, not inside it.
    QMetaObject::invokeMethod(
        this, [this, id, punkt] { form_.ablageAnnehmen(id, punkt); }, Qt::QueuedConnection);
}

} // namespace wk::views

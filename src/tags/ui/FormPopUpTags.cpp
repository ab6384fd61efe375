/*
 * Shows the tag types usable on a tree node, with their sub-types, in a frameless tool window near
 * the mouse. A click or Enter sets the chosen tag on the node through pcdMarkierungSetzen. The
 * list is also a drag source: its MIME data carries the tag key as decimal text. The TagAblage
 * filter on the main tree's viewport reads that key back and tags the node under the drop, when
 * the tag is usable there. The remembered node is cleared when the tree reports it deleted, so a
 * later choice does not reach a deleted node.
 */
#include "tags/ui/FormPopUpTags.h"

#include "tags/Markierungen.h"
#include "tags/ui/TagAnsicht.h"
#include "tree/Baum.h"
#include "tree/Symbole.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScreen>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace wk::tags {

using wk::tree::TBaum;
using wk::tree::TKnoten;

namespace {
constexpr int SchluesselRolle = TagSchluesselRolle;

// The tag key goes into SchluesselRolle, where waehlen and mimeData read it back.
QTreeWidgetItem* eintrag(const Markierungstyp& t)
{
    auto* i = new QTreeWidgetItem(QStringList{t.titel});
    i->setIcon(0, wk::tree::symbol(symbolVon(t.icon)));
    i->setData(0, SchluesselRolle, t.id);
    i->setToolTip(0, t.info);
    return i;
}

// Returns 0 when the format is missing or the text is not a number. Callers treat any key of 0 or
// less as "not a tag drag".
int tagVon(const QMimeData* m)
{
    if (!m || !m->hasFormat(QLatin1String(TagMimeTyp))) return 0;
    return QString::fromLatin1(m->data(QLatin1String(TagMimeTyp))).toInt();
}
} // namespace

// DragOnly lets tags be dragged out of the list but never dropped onto it.
TTreeTags::TTreeTags(QWidget* eltern) : QTreeWidget(eltern)
{
    setObjectName(QStringLiteral("TreeTags"));
    setAccessibleName(QStringLiteral("Markierungen"));
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(14);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setIconSize(QSize(16, 16));
}

QStringList TTreeTags::mimeTypes() const
{
    return {QString::fromLatin1(TagMimeTyp)};
}

// Only the first item's key is carried, as decimal text, e.g. key 12 gives the bytes "12".
QMimeData* TTreeTags::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    if (items.isEmpty()) return nullptr;
    auto* m = new QMimeData;
    m->setData(QLatin1String(TagMimeTyp), QByteArray::number(items.first()->data(0, SchluesselRolle).toInt()));
    return m;
}

TForm_PopUpTAGS::TForm_PopUpTAGS(TBaum& baum, QWidget* eltern)
    : QWidget(eltern, Qt::Tool | Qt::FramelessWindowHint), baum_(baum)
{
    setObjectName(QStringLiteral("Form_PopUpTAGS"));
    setAccessibleName(QStringLiteral("Markierung wählen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(1, 1, 1, 1);
    TreeTags = new TTreeTags(this);
    // The window's height is set by the number of tags, down to 50 pixels.
    TreeTags->setMinimumSize(40, 20);
    l->addWidget(TreeTags);
    setStyleSheet(QStringLiteral("TForm_PopUpTAGS{border:1px solid palette(mid);}"));
    connect(TreeTags, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i, int) { waehlen(i); });
    connect(&baum_, &TBaum::knotenGeloescht, this, [this](TKnoten* k) {
        if (k == knoten_) knoten_ = nullptr;
    });
    // Clicking the main tree puts the chooser away.
    baum_.beimKlick([this] { hide(); });
}

// Counts the top-level items and their direct children. Example: two types with 3 and 0 sub-types
// give 5.
int TForm_PopUpTAGS::anzahlKnoten() const
{
    int n = 0;
    for (int i = 0; i < TreeTags->topLevelItemCount(); ++i) n += 1 + TreeTags->topLevelItem(i)->childCount();
    return n;
}

// The node is stored even when it is null. An exception while reading the types leaves the list
// empty, so the window is then hidden and false is returned.
bool TForm_PopUpTAGS::zeigen(TKnoten* knoten, const QPoint& zeiger)
{
    knoten_ = knoten;
    TreeTags->clear();
    if (!knoten) {
        hide();
        return false;
    }
    try {
        for (const Markierungstyp& t : markierungstypenFuerZiel(knoten->typ())) {
            QTreeWidgetItem* o = eintrag(t);
            for (const Markierungstyp& u : t.unter) o->addChild(eintrag(u));
            TreeTags->addTopLevelItem(o);
        }
    } catch (const std::exception&) {
        TreeTags->clear();
    }
    TreeTags->expandAll();
    const int n = anzahlKnoten();
    if (n == 0) {
        hide();
        return false;
    }
    // 20 pixels per row, kept between 50 and 400. Example: 1 row gives 50, 5 rows give 100, 30
    // rows give 400.
    const int hoehe = qBound(50, 20 * n, 400);
    int breite = 0;
    // Child rows add 14 pixels for their indentation. The window is the widest text plus 60, but
    // at least 200 wide.
    for (QTreeWidgetItemIterator it(TreeTags); *it; ++it)
        breite = qMax(breite, TreeTags->fontMetrics().horizontalAdvance((*it)->text(0)) + ((*it)->parent() ? 14 : 0));
    resize(qMax(200, breite + 60), hoehe);
    // The window opens 20 pixels up and to the left of the pointer, on the screen under the
    // pointer or else the primary screen.
    QPoint p = zeiger - QPoint(20, 20);
    // Never below the desktop's bottom: 10 pixels above it.
    if (QScreen* s = QGuiApplication::screenAt(zeiger) ? QGuiApplication::screenAt(zeiger) : QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        // Example: bottom 1040, height 100 and p.y 1000 give a new p.y of 930. The last two lines
        // keep the left and top edges on the screen.
        if (p.y() + hoehe > r.bottom() - 10) p.setY(r.bottom() - 10 - hoehe);
        if (p.x() + width() > r.right()) p.setX(r.right() - width());
        p.setX(qMax(r.left(), p.x()));
        p.setY(qMax(r.top(), p.y()));
    }
    move(p);
    show();
    raise();
    activateWindow();
    TreeTags->setFocus();
    return true;
}

// The key is stored and announced before hiding. The tag is set only when a node is still known,
// i.e. it was not deleted meanwhile.
void TForm_PopUpTAGS::waehlen(QTreeWidgetItem* item)
{
    if (!item) return;
    const int tag = item->data(0, SchluesselRolle).toInt();
    letzterTag_ = tag;
    Q_EMIT tagGewaehlt(tag);
    TKnoten* k = knoten_;
    hide();
    if (k) pcdMarkierungSetzen(baum_, tag, k);
}

// Escape hides the window. Enter or Return chooses the current row. All other keys go to the base
// class.
void TForm_PopUpTAGS::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && TreeTags->currentItem()) {
        waehlen(TreeTags->currentItem());
        return;
    }
    QWidget::keyPressEvent(e);
}

bool TForm_PopUpTAGS::event(QEvent* e)
{
    // Leaving the chooser for another window puts it away, like a menu.
    if (e->type() == QEvent::WindowDeactivate && isVisible() && !TreeTags->underMouse()) hide();
    return QWidget::event(e);
}

namespace {

// Tags dropped on the main tree; everything else passes to the tree.
class TagAblage : public QObject {
public:
    // The tree is the QObject parent, so the filter is deleted together with the tree.
    explicit TagAblage(TBaum& b) : QObject(&b), b_(b) {}

    // Returning false for events that are not tag drags lets the tree handle its own drag and
    // drop.
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* d = static_cast<QDragMoveEvent*>(e);
            const int tag = tagVon(d->mimeData());
            if (tag <= 0) return false;
            TKnoten* k = TBaum::knoten(b_.itemAt(d->position().toPoint()));
            bool ok = false;
            try {
                // A node under the pointer counts only when the tag is usable on the node's type.
                // A lookup that throws counts as not usable.
                ok = k && fctVerwendbar(tag, k->typ());
            } catch (const std::exception&) {
            }
            if (e->type() == QEvent::DragEnter) {
                // Entering is always allowed; each position decides.
                d->acceptProposedAction();
            } else if (ok) {
                d->acceptProposedAction();
            } else {
                d->ignore();
            }
            // The tag drag is consumed here, so the tree never sees it.
            return true;
        }
        case QEvent::Drop: {
            auto* d = static_cast<QDropEvent*>(e);
            const int tag = tagVon(d->mimeData());
            if (tag <= 0) return false;
            TKnoten* k = TBaum::knoten(b_.itemAt(d->position().toPoint()));
            try {
                if (k && fctVerwendbar(tag, k->typ())) {
                    d->acceptProposedAction();
                    pcdMarkierungSetzen(b_, tag, k);
                    return true;
                }
            } catch (const std::exception&) {
            }
            // A drop on an empty or unsuitable spot is refused but still consumed.
            d->ignore();
            return true;
        }
        default: return false;
        }
    }

private:
    TBaum& b_;
};

} // namespace

// Each call installs one more filter on the viewport, so it belongs once per tree.
void tagAblageEinrichten(TBaum& baum)
{
    baum.viewport()->setAcceptDrops(true);
    baum.viewport()->installEventFilter(new TagAblage(baum));
}

} // namespace wk::tags

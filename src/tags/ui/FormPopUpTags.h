#pragma once
// The pop-up tag chooser: a small borderless window beside the mouse pointer
// with the tags usable for the node under the context menu (top-level types
// and their sub-types). A click sets the tag on that node; a tag can also be
// dragged onto any node of the main tree that it may be put on.
#include <QPoint>
#include <QPointer>
#include <QTreeWidget>
#include <QWidget>

namespace wk::tree {
class TBaum;
class TKnoten;
} // namespace wk::tree

namespace wk::tags {

// The drag format of a tag (its key as text).
inline constexpr char TagMimeTyp[] = "application/x-wandkladde-tag";
// Where an item of TTreeTags keeps its tag key.
inline constexpr int TagSchluesselRolle = Qt::UserRole + 1;

// The chooser's tree: drags carry the tag key.
class TTreeTags : public QTreeWidget {
public:
    explicit TTreeTags(QWidget* eltern = nullptr);

protected:
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;
};

class TForm_PopUpTAGS : public QWidget {
    Q_OBJECT
public:
    explicit TForm_PopUpTAGS(wk::tree::TBaum& baum, QWidget* eltern = nullptr);

    // Shows the chooser for the node near the pointer position; closes at once
    // when no tag is usable. False when nothing was shown.
    bool zeigen(wk::tree::TKnoten* knoten, const QPoint& zeiger);
    // Sets the tag of the item on the node and hides the window.
    void waehlen(QTreeWidgetItem* item);

    TTreeTags* TreeTags = nullptr;
    // The key of the tag last chosen (kept for the run).
    int letzterTag() const { return letzterTag_; }
    void setzeLetztenTag(int id) { letzterTag_ = id; }
    // Rows shown (test and layout).
    int anzahlKnoten() const;

Q_SIGNALS:
    void tagGewaehlt(int tagId);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;

private:
    wk::tree::TBaum& baum_;
    wk::tree::TKnoten* knoten_ = nullptr;   // forgotten when it leaves the tree
    int letzterTag_ = 0;
};

// Lets the main tree take tags dragged from TreeTags: accepted on nodes the
// tag is usable for, set on the node it is dropped on.
void tagAblageEinrichten(wk::tree::TBaum& baum);

} // namespace wk::tags

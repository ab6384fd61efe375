/*
 * Two combo boxes for choosing a grade and a jump value, each with an empty first row meaning none
 * and the row index taken as the value. Values set in code block signals, while choices the user
 * makes are reported through gradGewaehlt or sprungGewaehlt. GradBox also lets single keys step
 * the grade and, when a click opens its list, highlights a suggested row.
 */
#include "domain/grade/GradBox.h"

#include "domain/grade/Grade.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace wk {

GradBox::GradBox(QWidget* parent) : QComboBox(parent)
{
    // Row 0, with data 0, is the no-grade entry, and grade() returns 0 for it.
    addItem(QString(), 0);
    for (int n = GradMin; n <= GradMax; ++n)
        addItem(GradRoemisch(n), n);
    setMaxVisibleItems(16);
    connect(this, &QComboBox::activated, this, [this](int i) { Q_EMIT gradGewaehlt(itemData(i).toInt()); });
}

void GradBox::setGrad(int n)
{
    // Blocking signals means a value set in code emits nothing, so only user actions reach
    // gradGewaehlt.
    const QSignalBlocker sperre(this);
    setCurrentIndex(istGrad(n) ? n : 0);
}

int GradBox::grad() const
{
    return currentIndex() > 0 ? itemData(currentIndex()).toInt() : 0;
}

void GradBox::keyPressEvent(QKeyEvent* e)
{
    const QString t = e->text();
    const bool nurText = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Only a single character typed without Ctrl, Alt or Meta counts, and the key is consumed even
    // when it leads to no grade.
    if (nurText && t.size() == 1 && istGradTaste(t.at(0))) {
        // A key that leads beyond XIIc changes nothing; the list keeps showing
        // the stored grade so that display and field agree.
        const int n = GradNachTaste(grad(), t.at(0));
        if (n > 0) {
            setGrad(n);
            Q_EMIT gradGewaehlt(n);
        }
        e->accept();
        return;
    }
    QComboBox::keyPressEvent(e);
}

void GradBox::mousePressEvent(QMouseEvent* e)
{
    // The flag is true only while the base handler runs, which is when a click opens the list;
    // lists opened by keyboard get no suggestion.
    mitMaus_ = true;
    QComboBox::mousePressEvent(e);
    mitMaus_ = false;
}

void GradBox::showPopup()
{
    QComboBox::showPopup();
    if (!mitMaus_ || !vorschlag_)
        return;
    // Only the highlighted row moves; the stored grade changes when the user
    // accepts an entry.
    const int v = GradVorschlag(vorschlag_());
    if (v > 0) {
        const QModelIndex i = model()->index(v, modelColumn(), rootModelIndex());
        view()->setCurrentIndex(i);
        view()->scrollTo(i);
    }
}

SprungBox::SprungBox(QWidget* parent) : QComboBox(parent)
{
    addItem(QString());
    for (int n = SprungMin; n <= SprungMax; ++n)
        addItem(QString::number(n));
    connect(this, &QComboBox::activated, this, [this](int i) { Q_EMIT sprungGewaehlt(i > 0 ? i : 0); });
}

void SprungBox::setSprung(int n)
{
    const QSignalBlocker sperre(this);
    setCurrentIndex(istSprung(n) ? n : 0);
}

} // namespace wk

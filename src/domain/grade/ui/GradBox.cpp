/*
 * Two combo boxes keep a grade or jump number as item data beside its text, with row 0 as an empty
 * entry whose data is 0. A user choice emits the row's number, while setGrad and setSprung only
 * select a row under a signal blocker. GradBox adds key shortcuts for the closed list and, when
 * the list is opened by mouse, highlights af + 1 from the vorschlag_ callback.
 */
#include "domain/grade/ui/GradBox.h"

#include "db/Fb.h"
#include "domain/grade/Grade.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace wk {

GradBox::GradBox(QWidget* parent) : QComboBox(parent)
{
    addItem(QString(), 0);
    for (int n = GradMin; n <= GradMax; ++n)
        addItem(GradRoemisch(n), n);
    setMaxVisibleItems(16);
    // activated fires only on a user choice, so picking the empty row emits 0.
    connect(this, &QComboBox::activated, this, [this](int i) { Q_EMIT gradGewaehlt(itemData(i).toInt()); });
}

void GradBox::listeAusDb(db::FbVerbindung& db)
{
    QList<QPair<int, QString>> zeilen;
    try {
        db::FbAbfrage q(db);
        q.setSql(QStringLiteral("select * from grade order by grdx"));
        for (q.oeffnen(); !q.eof(); q.weiter()) {
            const int n = q.ganz(QStringLiteral("GRDX"));
            // Rows outside 1..24 are skipped; a failing query or no usable row leaves the current
            // list untouched.
            if (istGrad(n))
                zeilen.append({n, q.text(QStringLiteral("GRDR")).trimmed()});
        }
    } catch (const db::DbFehler&) {
        return;
    }
    if (zeilen.isEmpty())
        return;
    const int vorher = grad();
    const QSignalBlocker sperre(this);
    clear();
    addItem(QString(), 0);
    for (const auto& z : zeilen)
        addItem(z.second, z.first);
    // Reselects the previous grade without a signal; if the table lacks it, the empty row shows.
    setGrad(vorher);
}

void GradBox::setGrad(int n)
{
    const QSignalBlocker sperre(this);
    const int i = istGrad(n) ? findData(n) : -1;
    setCurrentIndex(i >= 0 ? i : 0);
}

int GradBox::grad() const
{
    return currentData().toInt();
}

void GradBox::keyPressEvent(QKeyEvent* e)
{
    const QString t = e->text();
    const bool nurText = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Only one character without Ctrl, Alt or Meta counts. Grade keys are consumed even when they
    // change nothing, so ':' and ';' never reach the base handler.
    if (nurText && t.size() == 1 && istGradTaste(t.at(0))) {
        // A key that leads beyond XIIc changes nothing; the list keeps showing
        // the stored grade so that display and field agree.
        const int n = GradNachTaste(grad(), t.at(0));
        // E.g. from VIIIa (10), "b" gives VIIIb (11); from none, "b" starts at VIIa and gives VIIb
        // (8); from XIIb (23), "c" gives -1.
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
    // The base handler opens the list, so showPopup sees the flag only when the list is opened by
    // mouse; opening by keyboard gets no proposal.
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
    // E.g. af VIIa (7) highlights VIIb (8); af XIIc or none yields 0 and leaves the highlight
    // alone; a proposal missing from a database list is skipped.
    if (v > 0) {
        const int zeile = findData(v);
        if (zeile < 0)
            return;
        const QModelIndex i = model()->index(zeile, modelColumn(), rootModelIndex());
        view()->setCurrentIndex(i);
        view()->scrollTo(i);
    }
}

SprungBox::SprungBox(QWidget* parent) : QComboBox(parent)
{
    addItem(QString(), 0);
    for (int n = SprungMin; n <= SprungMax; ++n)
        addItem(QString::number(n), n);
    connect(this, &QComboBox::activated, this, [this](int i) { Q_EMIT sprungGewaehlt(itemData(i).toInt()); });
}

void SprungBox::listeAusDb(db::FbVerbindung& db)
{
    QList<QPair<int, QString>> zeilen;
    try {
        db::FbAbfrage q(db);
        q.setSql(QStringLiteral("select * from GRDSPRUNG order by id"));
        for (q.oeffnen(); !q.eof(); q.weiter()) {
            const int n = q.ganz(QStringLiteral("GRDSP"));
            if (istSprung(n))
                zeilen.append({n, q.text(QStringLiteral("TEXT")).trimmed()});
        }
    } catch (const db::DbFehler&) {
        return;
    }
    if (zeilen.isEmpty())
        return;
    const int vorher = sprung();
    const QSignalBlocker sperre(this);
    clear();
    addItem(QString(), 0);
    for (const auto& z : zeilen)
        addItem(z.second, z.first);
    setSprung(vorher);
}

void SprungBox::setSprung(int n)
{
    const QSignalBlocker sperre(this);
    const int i = istSprung(n) ? findData(n) : -1;
    setCurrentIndex(i >= 0 ? i : 0);
}

} // namespace wk

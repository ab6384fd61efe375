/*
 * Builds the borderless consent question: a title, the question, a line about going online now, a
 * "don't ask again" tick and Yes/No buttons, all inside a boxed frame that stands in for the
 * missing window border. fragen sizes the dialog, places it near the mouse pointer, runs it
 * modally and returns the answer together with the tick.
 */
#include "online/ui/DlgOnline.h"

#include <QCheckBox>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace wk::online {

TDLG_Online::TDLG_Online(QWidget* eltern) : QDialog(eltern, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("DLG_Online"));
    setAccessibleName(TextOnlineTitel);
    setWindowTitle(TextOnlineTitel);
    auto* rahmen = new QFrame(this);
    rahmen->setFrameShape(QFrame::Box);
    LabelTitel = new QLabel(TextOnlineTitel, rahmen);
    QFont f = LabelTitel->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    LabelTitel->setFont(f);
    auto* text = new QLabel(TextOnlineFrage, rahmen);
    text->setWordWrap(true);
    auto* jetzt = new QLabel(TextOnlineJetzt, rahmen);
    CheckNichtMehrFragen = new QCheckBox(QStringLiteral("... nicht mehr danach fragen"), rahmen);
    CheckNichtMehrFragen->setObjectName(QStringLiteral("CheckNichtMehrFragen"));
    CheckNichtMehrFragen->setAccessibleName(CheckNichtMehrFragen->text());
    ButtonJa = new QPushButton(QStringLiteral("Ja"), rahmen);
    ButtonJa->setObjectName(QStringLiteral("ButtonJa"));
    ButtonJa->setAccessibleName(QStringLiteral("Ja"));
    // The Yes button is the default, so Enter accepts the dialog.
    ButtonJa->setDefault(true);
    ButtonNein = new QPushButton(QStringLiteral("Nein"), rahmen);
    ButtonNein->setObjectName(QStringLiteral("ButtonNein"));
    ButtonNein->setAccessibleName(QStringLiteral("Nein"));
    connect(ButtonJa, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonNein, &QPushButton::clicked, this, &QDialog::reject);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(CheckNichtMehrFragen);
    knoepfe->addStretch(1);
    knoepfe->addWidget(ButtonJa);
    knoepfe->addWidget(ButtonNein);
    auto* innen = new QVBoxLayout(rahmen);
    innen->addWidget(LabelTitel);
    innen->addWidget(text);
    innen->addWidget(jetzt);
    innen->addLayout(knoepfe);
    auto* aussen = new QVBoxLayout(this);
    // No outer margins, so the frame's box is the visible edge of the window.
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->addWidget(rahmen);
    setMinimumWidth(380);
}

OnlineAntwort TDLG_Online::fragen(QWidget* eltern)
{
    TDLG_Online d(eltern);
    d.adjustSize();
    // The dialog's top-left corner goes 50 pixels left of and 10 above the pointer.
    QPoint p = QCursor::pos() - QPoint(50, 10);
    // Clamped to the available area of the pointer's screen. For example, with the right edge at
    // 1919 and a 400-wide dialog, x is at most 1519. When no screen is found at the pointer, the
    // position stays unclamped.
    if (QScreen* s = QGuiApplication::screenAt(QCursor::pos())) {
        const QRect r = s->availableGeometry();
        p.setX(qBound(r.left(), p.x(), r.right() - d.width()));
        p.setY(qBound(r.top(), p.y(), r.bottom() - d.height()));
    }
    d.move(p);
    OnlineAntwort a;
    a.ja = d.exec() == QDialog::Accepted;
    // The tick is returned even when the answer is No or the dialog was closed with Escape.
    a.nichtMehrFragen = d.CheckNichtMehrFragen->isChecked();
    return a;
}

} // namespace wk::online

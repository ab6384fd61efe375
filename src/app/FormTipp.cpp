/*
 * Shows one numbered tip in a frameless modal window and lets the user switch that tip off for the
 * current user. The tip texts come from a file loaded once through InfoTexte when the window is
 * built. The free function fctTippZeigen finds the single instance among the main window's
 * children by its object name, or creates it, then asks it to show a number. The member
 * fctTippZeigen checks whether the tip is on, fills the text, centres the window and runs exec. ok
 * stores the "nicht mehr anzeigen" choice through tippAbschalten and closes the window.
 */
#include "app/FormTipp.h"

#include "app/FormMain.h"
#include "config/Dialoge.h"
#include "db/DM1.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace wk::app {

namespace {
// The picture of the side panel: a light in a round frame.
QPixmap tippBild(qreal dpr)
{
    // The picture is 40 × 40 logical pixels; the pixmap is sized by the device pixel ratio, so a
    // ratio of 2 gives 80 × 80 device pixels.
    const int g = 40;
    QPixmap p(QSize(g, g) * dpr);
    p.setDevicePixelRatio(dpr);
    p.fill(Qt::transparent);
    QPainter m(&p);
    m.setRenderHint(QPainter::Antialiasing);
    m.setPen(QPen(QColor(0x80, 0x60, 0x10), 2));
    m.setBrush(QColor(0xFF, 0xE8, 0x7A));
    m.drawEllipse(QRectF(8, 4, 24, 24));
    m.setBrush(QColor(0x90, 0x90, 0x90));
    m.drawRect(QRectF(14, 28, 12, 7));
    m.setPen(QPen(QColor(0x80, 0x60, 0x10), 1.5));
    m.drawLine(QPointF(20, 12), QPointF(20, 22));
    m.drawPoint(QPointF(20, 9));
    return p;
}
} // namespace

// A frameless window has no title bar, so moving it is done by dragging the side panel through
// eventFilter.
TFormTipp::TFormTipp(const QString& datei, QWidget* hauptfenster) : QDialog(hauptfenster, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormTipp"));
    setAccessibleName(QStringLiteral("Tipp"));
    setModal(true);
    // The classic 305 x 213 px; the text box scrolls when a tip is longer.
    resize(305, 213);
    setMinimumSize(305, 213);
    auto* rahmen = new QHBoxLayout(this);
    rahmen->setContentsMargins(1, 1, 1, 1);
    rahmen->setSpacing(0);
    auto* seite = new QLabel(this);
    seite->setObjectName(QStringLiteral("PanelLinks"));
    seite->setFixedWidth(48);
    seite->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    seite->setMargin(6);
    seite->setPixmap(tippBild(devicePixelRatioF()));
    seite->setAutoFillBackground(true);
    QPalette sp = seite->palette();
    sp.setColor(QPalette::Window, QColor(0xF2, 0xD9, 0x8C));
    seite->setPalette(sp);
    // The filter turns presses and moves on the panel into window drags, and the SizeAll cursor
    // signals that the panel can be dragged.
    seite->installEventFilter(this);
    seite->setCursor(Qt::SizeAllCursor);
    rahmen->addWidget(seite);

    auto* rechts = new QVBoxLayout;
    rechts->setContentsMargins(6, 6, 6, 6);
    rechts->setSpacing(4);
    RichEdit = new QTextEdit(this);
    RichEdit->setObjectName(QStringLiteral("RichEdit"));
    RichEdit->setAccessibleName(QStringLiteral("Tipp"));
    RichEdit->setReadOnly(true);
    RichEdit->setFrameShape(QFrame::NoFrame);
    rechts->addWidget(RichEdit, 1);
    CheckNichtMehr = new QCheckBox(QStringLiteral("Diese Meldung nicht mehr anzeigen"), this);
    CheckNichtMehr->setObjectName(QStringLiteral("CheckNichtMehr"));
    QPalette cp = CheckNichtMehr->palette();
    cp.setColor(QPalette::WindowText, Qt::gray);
    CheckNichtMehr->setPalette(cp);
    rechts->addWidget(CheckNichtMehr);
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    rechts->addWidget(ButtonOK, 0, Qt::AlignRight);
    rahmen->addLayout(rechts, 1);
    // Without a frame, the stylesheet draws the 1 px border and the white background.
    setStyleSheet(QStringLiteral("#FormTipp { border: 1px solid #806010; background: white; }"));
    connect(ButtonOK, &QPushButton::clicked, this, [this] { ok(); });

    // A failed load is reported, but the dialog is still built; geladen() then stays false and
    // keeps every tip from showing.
    switch (texte_.laden(datei)) {
    case InfoTexte::Laden::Ok: break;
    case InfoTexte::Laden::Fehlt: wk::dialoge().fehler(TextInfoNichtGefunden); break;
    case InfoTexte::Laden::Kaputt: wk::dialoge().fehler(TextInfoNichtGelesen); break;
    }
}

bool TFormTipp::fctTippZeigen(int nummer)
{
    // nummer_ is kept for ok(); it goes back to 0 whenever nothing is shown.
    nummer_ = nummer;
    RichEdit->clear();
    CheckNichtMehr->setChecked(false);
    bool zeigen = false;
    try {
        // A tip shows only when the texts are loaded and tippAn reports it on for the current
        // user.
        zeigen = texte_.geladen() && texte_.tippAn(nummer, wk::db::Sitzung::nutzerId);
    } catch (...) {
        // If reading the flag throws, the tip still shows as long as the texts are loaded.
        zeigen = texte_.geladen();   // a flag that cannot be read counts as on
    }
    if (!zeigen) {
        nummer_ = 0;
        return false;
    }
    infoTextFuellen(*RichEdit->document(), texte_.dokument(), nummer);
    zentrieren();
    ButtonOK->setFocus();
    // exec blocks until OK or close; the return value true only means the tip was shown.
    exec();
    return true;
}

void TFormTipp::ok()
{
    // The choice is written only when the box is checked and a tip is showing; a write error is
    // reported, but the window still closes.
    if (CheckNichtMehr->isChecked() && nummer_ > 0) {
        QString fehler;
        if (!texte_.tippAbschalten(nummer_, wk::db::Sitzung::nutzerId, &fehler)) wk::dialoge().fehler(fehler);
    }
    nummer_ = 0;
    accept();
}

void TFormTipp::zentrieren()
{
    if (QWidget* h = parentWidget()) {
        const QRect r = h->frameGeometry();
        // The window is centred on the main window's frame, e.g. frame centre (640, 400) with size
        // 305 × 213 puts the top-left at (488, 294).
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
}

bool TFormTipp::eventFilter(QObject* o, QEvent* e)
{
    // The side panel carries the window.
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton) {
            zieht_ = true;
            // The press point's offset from the window corner is stored, so later moves keep that
            // offset and the window does not jump under the pointer.
            ziehenAb_ = m->globalPosition().toPoint() - frameGeometry().topLeft();
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (zieht_) {
            move(static_cast<QMouseEvent*>(e)->globalPosition().toPoint() - ziehenAb_);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        // The release ends the drag and is not consumed, so it passes on to the base filter.
        zieht_ = false;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(o, e);
}

bool fctTippZeigen(TFormMain& f, int nummer)
{
    // The window is parented to the main window, so the lookup by "FormTipp" finds it again next
    // time and the text file is loaded only once.
    auto* t = f.findChild<TFormTipp*>(QStringLiteral("FormTipp"));
    if (!t) t = new TFormTipp(f.programmordner() + QLatin1String(InfoTexteDatei), &f);
    return t->fctTippZeigen(nummer);
}

} // namespace wk::app

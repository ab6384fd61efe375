/*
 * Runs the one progress window that long operations share through wk::Fortschritt, in either of
 * two modes: a bar mode (zeigenBalken) that shows the bar and hides the animation, or a busy mode
 * (zeigenBeschaeftigt) that hides the bar and shows the turning picture and the patience notice.
 * Both modes end in anzeigen, which shows the window and processes pending events so it paints
 * while the caller keeps working. The cancel button, closing the window and Escape all reach
 * abbruch, which sets the shared cancel flag. schliessen resets every part and hides the window,
 * and hideEvent stops both timers.
 */
#include "app/FormProgress.h"

#include "app/Bilder.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace wk::app {

namespace {
const char Geduld[] = "Bitte etwas Geduld, dieser Prozess kann etwas länger dauern.";
}

// The busy animation: a turning wheel of spokes, drawn in code.
class Wartebild : public QWidget {
public:
    // Every 80 ms the timer moves the frame index on modulo 12, so bild_ runs 0..11 and one full
    // turn takes 12 × 80 = 960 ms.
    explicit Wartebild(QWidget* eltern) : QWidget(eltern)
    {
        setFixedSize(40, 40);
        timer_.setInterval(80);
        connect(&timer_, &QTimer::timeout, this, [this] { bild_ = (bild_ + 1) % 12; update(); });
    }
    void starten() { timer_.start(); }
    void anhalten() { timer_.stop(); }
    bool laeuft() const { return timer_.isActive(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The frame is drawn at 40 logical pixels and scaled by the device pixel ratio, so it
        // stays sharp on high-DPI screens.
        p.drawPixmap(0, 0, wartebild(bild_, 40, devicePixelRatioF()));
    }

private:
    QTimer timer_;
    int bild_ = 0;
};

TForm_Progress::TForm_Progress(QWidget* eltern) : QDialog(eltern)
{
    setObjectName(QStringLiteral("Form_Progress"));
    setWindowTitle(QStringLiteral("Wandkladde VI"));
    // The window is non-modal so the caller's loop keeps running, and without a close button the
    // frame offers no way out other than cancelling.
    setModal(false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowCloseButtonHint, false);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setMinimumWidth(360);
    QFont f = Label1->font();
    f.setBold(true);
    Label1->setFont(f);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label2->setVisible(false);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMinimum(0);
    ButtonAbbruch = new QPushButton(QStringLiteral("Abbrechen"), this);
    ButtonAbbruch->setObjectName(QStringLiteral("ButtonAbbruch"));
    ButtonAbbruch->setAutoDefault(false);
    ButtonAbbruch->setVisible(false);
    bild_ = new Wartebild(this);
    bild_->setVisible(false);

    auto* texte = new QVBoxLayout;
    texte->addWidget(Label1);
    texte->addWidget(Label2);
    texte->addWidget(ProgressBar1);
    auto* oben = new QHBoxLayout;
    oben->addWidget(bild_, 0, Qt::AlignTop);
    oben->addLayout(texte, 1);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(ButtonAbbruch);
    auto* haupt = new QVBoxLayout(this);
    // SetFixedSize resizes the dialog to its contents each time Label2, the bar or the cancel
    // button is shown or hidden.
    haupt->setSizeConstraint(QLayout::SetFixedSize);
    haupt->addLayout(oben);
    haupt->addLayout(knoepfe);

    ticker_ = new QTimer(this);
    ticker_->setInterval(50);
    connect(ticker_, &QTimer::timeout, this, &TForm_Progress::tickerSchritt);
    connect(ButtonAbbruch, &QPushButton::clicked, this, &TForm_Progress::abbruch);
}

void TForm_Progress::anzeigen()
{
    show();
    raise();
    // Pending events are processed so the window paints now rather than after the caller's
    // blocking work.
    wk::ereignisseVerarbeiten();
}

void TForm_Progress::zeigenBalken(const QString& text)
{
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    Label2->setVisible(false);
    Label1->setText(text);
    bild_->anhalten();
    bild_->setVisible(false);
    anzeigen();
}

void TForm_Progress::zeigenBeschaeftigt(const QString& text)
{
    ProgressBar1->setVisible(false);
    Label2->setText(QString::fromUtf8(Geduld));
    Label2->setVisible(true);
    Label1->setText(text);
    bild_->setVisible(true);
    bild_->starten();
    anzeigen();
}

void TForm_Progress::setzeText(const QString& text)
{
    // Does nothing while the window is hidden; otherwise the text is repainted and events are
    // processed so it appears at once inside a busy loop.
    if (!isVisible()) return;
    Label1->setText(text);
    Label1->repaint();
    wk::ereignisseVerarbeiten();
}

QString TForm_Progress::text() const { return Label1->text(); }

// A negative maximum is clamped to 0, and with minimum 0 and maximum 0 QProgressBar shows its busy
// indicator.
void TForm_Progress::setzeMaximum(int maximum) { ProgressBar1->setMaximum(qMax(0, maximum)); }

void TForm_Progress::setzePosition(int position)
{
    // The value is kept in range, e.g. with maximum 100 a position of 150 shows 100 and -3 shows
    // 0.
    ProgressBar1->setValue(qBound(ProgressBar1->minimum(), position, ProgressBar1->maximum()));
}

int TForm_Progress::maximum() const { return ProgressBar1->maximum(); }
int TForm_Progress::position() const { return ProgressBar1->value(); }

void TForm_Progress::abbruchKnopf(bool sichtbar) { ButtonAbbruch->setVisible(sichtbar); }

void TForm_Progress::punkteStarten(int intervallMs)
{
    // The base text is kept so the dots can start over, and an interval below 1 ms falls back to
    // 50 ms.
    basisText_ = Label1->text();
    Label1->setText(basisText_ + QLatin1Char(' '));
    punkte_ = 0;
    ticker_->start(intervallMs < 1 ? 50 : intervallMs);
}

void TForm_Progress::tickerSchritt()
{
    // Dot cycle for the base "Lade": "Lade ." up to "Lade ....." after five steps, then the text
    // goes back to "Lade " plus one dot, so at most five dots ever show.
    if (punkte_ >= 5) {
        Label1->setText(basisText_ + QLatin1Char(' '));
        punkte_ = 0;
    }
    Label1->setText(Label1->text() + QLatin1Char('.'));
    ++punkte_;
    Label1->repaint();
}

void TForm_Progress::schliessen()
{
    // Everything is reset so the next zeigenBalken or zeigenBeschaeftigt starts clean, with no old
    // notice, dots or cancel button left over.
    ProgressBar1->setValue(0);
    Label1->clear();
    Label2->clear();
    Label2->setVisible(false);
    ticker_->stop();
    bild_->anhalten();
    bild_->setVisible(false);
    ButtonAbbruch->setVisible(false);
    hide();
}

void TForm_Progress::statusBalkenMaximum(int maximum)
{
    // statusBalken_ is a QPointer, so it becomes null once the bar is destroyed and these calls
    // then do nothing.
    if (statusBalken_) statusBalken_->setMaximum(qMax(0, maximum));
}

void TForm_Progress::statusBalkenPosition(int position)
{
    if (statusBalken_) statusBalken_->setValue(qBound(statusBalken_->minimum(), position, statusBalken_->maximum()));
}

bool TForm_Progress::tickerLaeuft() const { return ticker_->isActive(); }
int TForm_Progress::tickerIntervall() const { return ticker_->interval(); }
bool TForm_Progress::bildAnimiert() const { return bild_->laeuft(); }

void TForm_Progress::abbruch()
{
    // The shared flag is set through wk::setzeAbbruch, then events are processed.
    wk::setzeAbbruch(true);
    wk::ereignisseVerarbeiten();
}

void TForm_Progress::hideEvent(QHideEvent* e)
{
    // However the window gets hidden, both timers stop so nothing keeps ticking for an invisible
    // window.
    ticker_->stop();
    bild_->anhalten();
    QDialog::hideEvent(e);
}

// Closing by the window frame or Escape counts as a cancel request, so the
// running loop stops instead of going on invisibly.
void TForm_Progress::closeEvent(QCloseEvent* e)
{
    if (ButtonAbbruch->isVisible()) abbruch();
    QDialog::closeEvent(e);
}

void TForm_Progress::reject()
{
    // Escape cancels only while the cancel button is visible; otherwise it returns here and the
    // window stays open.
    if (ButtonAbbruch->isVisible()) abbruch();
    else return;   // Escape does not hide a window that cannot be cancelled
    QDialog::reject();
}

} // namespace wk::app

/*
 * Builds and paints the start splash window and turns the application version into the text it
 * shows. The constructor lays out name, version and status labels right of the painted picture and
 * centres the window on the primary screen. During the start, schritt() sets the status text and
 * the opacity, paints at once and lets pending events run, so each step becomes visible before the
 * next one begins.
 */
#include "app/Splash.h"

#include "app/Bilder.h"
#include "config/Fortschritt.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace wk::app {

QString fctDateiVersion(const QString& version)
{
    // Surrounding blanks are dropped first; "1.02.3" becomes "1.2.3" because each part is
    // re-written from its number, while "1.2" or "1.x.3" gives the notice text.
    const QStringList teile = version.trimmed().split(QLatin1Char('.'));
    if (teile.size() != 3 && teile.size() != 4) return QStringLiteral("Dateiversion konnte nicht gelesen werden");
    QStringList zahlen;
    for (const QString& t : teile) {
        bool ok = false;
        const uint n = t.toUInt(&ok);
        if (!ok) return QStringLiteral("Dateiversion konnte nicht gelesen werden");
        zahlen << QString::number(n);
    }
    return zahlen.join(QLatin1Char('.'));
}

TFormSplash::TFormSplash(QWidget* eltern)
    : QWidget(eltern, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormSplash"));
    setAttribute(Qt::WA_TranslucentBackground, false);
    setFixedSize(440, 220);

    auto* name = new QLabel(QStringLiteral("Wandkladde VI"), this);
    name->setObjectName(QStringLiteral("LabelName"));
    QFont f = name->font();
    f.setPointSizeF(f.pointSizeF() * 2.4);
    f.setBold(true);
    name->setFont(f);
    const QString nummer = fctDateiVersion(QCoreApplication::applicationVersion());
    // fctDateiVersion never returns an empty text, so front() has a character; only a real number
    // starts with a digit and gets "Version " in front, while the notice starting with "D" is
    // shown alone.
    auto* version = new QLabel(nummer.front().isDigit() ? QStringLiteral("Version ") + nummer : nummer, this);
    version->setObjectName(QStringLiteral("LabelVersion"));
    version->setWordWrap(true);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("LabelStatus"));

    auto* l = new QVBoxLayout(this);
    // The left margin of 150 keeps the labels clear of the picture that paintEvent draws at x 30.
    l->setContentsMargins(150, 40, 20, 20);
    l->addWidget(name);
    l->addWidget(version);
    l->addStretch(1);
    l->addWidget(status_);

    // Without a primary screen the window keeps its default position.
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

void TFormSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(253, 240, 217));
    g.setColorAt(1, QColor(236, 214, 176));
    p.fillRect(rect(), g);
    p.setPen(QColor(150, 115, 80));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawPixmap(30, 25, steuerPanelBild(85, devicePixelRatioF()));
}

void TFormSplash::setzeStatus(const QString& text) { status_->setText(text); }
QString TFormSplash::status() const { return status_->text(); }

void TFormSplash::setzeDeckkraft(int wert)
{
    // Out-of-range values are clamped, e.g. 300 becomes 255 and -5 becomes 0; 128 gives an opacity
    // of about 0.50.
    deckkraft_ = qBound(0, wert, 255);
    setWindowOpacity(deckkraft_ / 255.0);
}

void TFormSplash::schritt(const QString& text, int deckkraft)
{
    setzeStatus(text);
    // A negative deckkraft leaves the opacity as it is.
    if (deckkraft >= 0) setzeDeckkraft(deckkraft);
    // repaint() paints at once; ereignisseVerarbeiten() then runs the other pending events.
    if (isVisible()) repaint();
    wk::ereignisseVerarbeiten();
}

} // namespace wk::app

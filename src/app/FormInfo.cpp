/*
 * The "about" dialog: a frameless, modal box showing program name, version and the logbook's
 * figures, with an OK button that accepts it. The constructor builds the labels and a 10 ms timer.
 * fuellen() fills the figures label and resizes the dialog, so it should run before the dialog is
 * shown: showEvent() centres the dialog on its parent using its size at that moment. Where the
 * platform supports opacity, showEvent() also starts the fade-in. The three mouse handlers let the
 * user drag the window by its body, and paintEvent() draws the gradient background with a border.
 */
#include "app/FormInfo.h"

#include "app/Splash.h"
#include "db/DM1.h"
#include "db/Wartung.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace wk::app {

namespace {
// Only these window systems show a window's opacity; elsewhere asking for it is an error.
bool deckkraftMoeglich()
{
    // The platform plugin's name decides; any other plugin skips the fade and shows the dialog
    // fully opaque at once.
    const QString p = QGuiApplication::platformName();
    return p == QLatin1String("xcb") || p == QLatin1String("windows") || p == QLatin1String("cocoa");
}
} // namespace

TForm_Info::TForm_Info(QWidget* eltern) : QDialog(eltern, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form_Info"));
    setAccessibleName(QStringLiteral("Über Wandkladde VI"));
    setWindowTitle(QStringLiteral("Über Wandkladde VI"));
    auto* name = new QLabel(QStringLiteral("Wandkladde VI"));
    name->setObjectName(QStringLiteral("LabelName"));
    QFont fn = name->font();
    fn.setPointSizeF(fn.pointSizeF() * 1.8);
    fn.setBold(true);
    name->setFont(fn);
    const QString nummer = fctDateiVersion(QLatin1String(ProgrammVersion));
    // A version beginning with a digit gets the "Version " prefix; any other text, such as a word,
    // stands as it is.
    LabelVersion = new QLabel(nummer.front().isDigit() ? QStringLiteral("Version ") + nummer : nummer);
    LabelVersion->setObjectName(QStringLiteral("LabelVersion"));
    LabelZahlen = new QLabel;
    LabelZahlen->setObjectName(QStringLiteral("LabelZahlen"));
    LabelZahlen->setAccessibleName(QStringLiteral("Zahlen des Fahrtenbuchs"));
    LabelZahlen->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LabelZahlen->setWordWrap(true);
    ButtonOK = new QPushButton(QStringLiteral("OK"));
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setAccessibleName(QStringLiteral("Schließen"));
    ButtonOK->setDefault(true);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* knopf = new QHBoxLayout;
    knopf->addStretch();
    knopf->addWidget(ButtonOK);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(28, 24, 28, 20);
    l->addWidget(name);
    l->addWidget(LabelVersion);
    l->addSpacing(12);
    l->addWidget(LabelZahlen, 1);
    l->addLayout(knopf);
    setMinimumWidth(460);

    // Fade-in timer: started only by showEvent() and stopped by its own slot once fully opaque.
    blende_ = new QTimer(this);
    blende_->setInterval(10);
    connect(blende_, &QTimer::timeout, this, [this] {
        // Opacity rises by 1/255 per 10 ms tick from the starting 200, so it reaches 255 after 55
        // ticks, about 0.55 s, and the timer stops.
        deckkraft_ = qMin(255, deckkraft_ + 1);
        setWindowOpacity(deckkraft_ / 255.0);
        if (deckkraft_ >= 255) blende_->stop();
    });
}

void TForm_Info::fuellen(int personId)
{
    const QLocale de(QLocale::German, QLocale::Germany);
    // Numbers are grouped the German way, e.g. 12345 becomes "12.345".
    const auto z = [&de](qint64 n) { return de.toString(n); };
    QStringList zeilen;
    try {
        const auto k = wk::db::wartung::kennzahlen(personId);
        zeilen << QStringLiteral("Datenbank: ") + QDir::toNativeSeparators(k.datei);
        // A negative size is left out, and so is the size line.
        if (k.dateigroesse >= 0)
            zeilen << QStringLiteral("Größe: ") + de.toString(k.dateigroesse / 1048576.0, 'f', 1) + QStringLiteral(" MB");
        zeilen << QStringLiteral("Datenbankversion: ") + k.dbVersion;
        zeilen << QString();
        zeilen << z(k.laender) + QStringLiteral(" Länder, ") + z(k.regionen) + QStringLiteral(" Regionen, ") + z(k.gebiete) +
                      QStringLiteral(" Gebiete");
        zeilen << z(k.gipfel) + QStringLiteral(" Gipfel/Massive, ") + z(k.wege) + QStringLiteral(" Wege");
        zeilen << z(k.begehungen) + QStringLiteral(" Begehungen (") + z(k.seilschaft) + QStringLiteral(" einzeln)");
        zeilen << z(k.personen) + QStringLiteral(" Personen, davon ") + z(k.nutzer) + QStringLiteral(" Nutzer");
        zeilen << z(k.kommentare) + QStringLiteral(" Kommentare");
        zeilen << QString();
        zeilen << QStringLiteral("Deine Begehungen: ") + z(k.eigeneBegehungen) + QStringLiteral(", bestiegene Gipfel: ") +
                      z(k.eigeneGipfel);
    } catch (const wk::db::DbFehler& e) {
        // On a database error the label holds whatever lines were already added, then the failure
        // notice and the error's own text, instead of throwing to the caller.
        zeilen << QStringLiteral("Die Zahlen des Fahrtenbuchs konnten nicht gelesen werden.") << e.meldung();
    }
    LabelZahlen->setText(zeilen.join(QLatin1Char('\n')));
    // The dialog shrinks or grows to the new text; showEvent() centres it using this size.
    adjustSize();
}

void TForm_Info::showEvent(QShowEvent* e)
{
    // The centre of the parent's geometry minus the dialog's own centre offset puts both centres
    // on the same point.
    if (QWidget* p = parentWidget()) move(p->geometry().center() - rect().center());
    if (deckkraftMoeglich()) {
        deckkraft_ = 200;
        setWindowOpacity(deckkraft_ / 255.0);
        blende_->start();
    }
    QDialog::showEvent(e);
}

void TForm_Info::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        zieht_ = true;
        // griff_ is the cursor's offset from the frame's top left. mouseMoveEvent() subtracts it
        // again, so the window keeps the same grip point under the cursor while dragged.
        griff_ = e->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    QDialog::mousePressEvent(e);
}

void TForm_Info::mouseMoveEvent(QMouseEvent* e)
{
    // Moves only while the left button is still held, so a press that ends outside the window does
    // not drag later moves.
    if (zieht_ && (e->buttons() & Qt::LeftButton)) move(e->globalPosition().toPoint() - griff_);
    QDialog::mouseMoveEvent(e);
}

void TForm_Info::mouseReleaseEvent(QMouseEvent* e)
{
    zieht_ = false;
    QDialog::mouseReleaseEvent(e);
}

void TForm_Info::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(253, 240, 217));
    g.setColorAt(1, QColor(236, 214, 176));
    p.fillRect(rect(), g);
    p.setPen(QColor(150, 115, 80));
    // Shrinking by one pixel on the right and bottom keeps the border inside the widget, where
    // drawRect would otherwise paint one pixel past it.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace wk::app

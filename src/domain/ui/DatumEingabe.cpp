/*
 * Lays out a masked line edit with a calendar button beside it and keeps the two in step. Each
 * text change re-reads the date, tints the field only when all ten characters are filled but form
 * no real date, and emits datumGeaendert only for a valid date. The calendar popup writes its
 * choice back through setDatum, so that change takes the same path as typing.
 */
#include "domain/ui/DatumEingabe.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace wk::formular {

DatumEingabe::DatumEingabe(QWidget* eltern) : QWidget(eltern)
{
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    feld_ = new QLineEdit(this);
    // Each 0 takes one digit that may still be blank; a blank shows as '_', and the dots cannot be
    // overwritten.
    feld_->setInputMask(QStringLiteral("00.00.0000;_"));
    feld_->setAccessibleName(QStringLiteral("Datum"));
    feld_->setToolTip(QStringLiteral("Datum als TT.MM.JJJJ"));
    knopf_ = new QToolButton(this);
    knopf_->setText(QStringLiteral("▾"));
    knopf_->setToolTip(QStringLiteral("Kalender"));
    knopf_->setAccessibleName(QStringLiteral("Kalender"));
    l->addWidget(feld_, 1);
    l->addWidget(knopf_);
    setFocusProxy(feld_);
    connect(feld_, &QLineEdit::textChanged, this, [this] {
        const QDate d = datum();
        QPalette p = feld_->palette();
        // A date still being typed is not marked; only a full text such as 31.02.2020 that QDate
        // rejects turns the field red.
        const bool voll = !feld_->text().contains(QLatin1Char('_')) && feld_->text().size() == 10;
        feld_->setPalette(voll && !d.isValid() ? [&] { p.setColor(QPalette::Base, QColor(255, 200, 200)); return p; }() : QPalette());
        // Incomplete or impossible dates emit nothing, so listeners see only real dates; clearing
        // the field sends no signal either.
        if (d.isValid()) Q_EMIT datumGeaendert(d);
    });
    connect(knopf_, &QToolButton::clicked, this, &DatumEingabe::kalenderZeigen);
}

QDate DatumEingabe::datum() const
{
    return QDate::fromString(feld_->text(), QStringLiteral("dd.MM.yyyy"));
}

void DatumEingabe::setDatum(const QDate& d)
{
    // An invalid date clears the field rather than showing a half-filled mask.
    feld_->setText(d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString());
}

void DatumEingabe::kalenderZeigen()
{
    // A new popup is made on each click; WA_DeleteOnClose frees it when it closes, by a click
    // inside or outside it.
    auto* k = new QCalendarWidget(this);
    k->setWindowFlags(Qt::Popup);
    k->setAttribute(Qt::WA_DeleteOnClose);
    k->setFirstDayOfWeek(Qt::Monday);
    if (datum().isValid()) k->setSelectedDate(datum());
    connect(k, &QCalendarWidget::clicked, this, [this, k](const QDate& d) {
        setDatum(d);
        k->close();
        feld_->setFocus();
    });
    // Opens just below the widget's left edge, in screen coordinates because a popup is a
    // top-level window.
    k->move(mapToGlobal(QPoint(0, height())));
    k->show();
}

} // namespace wk::formular

/*
 * Ties input widgets to columns of a Datensatz. Each binding call connects the widget's user
 * signal so that it writes into the dataset's edit buffer, but only while the dataset is aktiv. It
 * also stores two closures, one that shows the current row's value and one that clears the widget.
 * anzeigen and leeren run those closures with laedt_ set, so the setters' own signals do not write
 * back.
 */
#include "domain/wege/ui/Bindung.h"

#include "domain/grade/ui/GradBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace wk::wege {

namespace {
// Empty text is stored as NULL, not as an empty string.
QVariant leerAlsNull(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }
} // namespace

void Bindung::text(QLineEdit* e, const QString& spalte)
{
    // The guard laedt_ skips signals caused by anzeigen or leeren; only changes made by the user
    // reach the dataset.
    QObject::connect(e, &QLineEdit::textChanged, e, [this, spalte](const QString& t) {
        if (!laedt_ && ds_.aktiv()) ds_.setzeWert(spalte, leerAlsNull(t));
    });
    anzeige_.push_back([this, e, spalte] { e->setText(ds_.text(spalte)); });
    leere_.push_back([e] { e->clear(); });
}

void Bindung::memo(QPlainTextEdit* e, const QString& spalte)
{
    QObject::connect(e, &QPlainTextEdit::textChanged, e, [this, e, spalte] {
        if (!laedt_ && ds_.aktiv()) ds_.setzeWert(spalte, leerAlsNull(e->toPlainText()));
    });
    anzeige_.push_back([this, e, spalte] { e->setPlainText(ds_.text(spalte)); });
    leere_.push_back([e] { e->clear(); });
}

void Bindung::flag(QCheckBox* c, const QString& spalte)
{
    QObject::connect(c, &QCheckBox::toggled, c, [this, spalte](bool an) {
        // The column holds "T" or "F". When shown, anything other than "T" reads as unchecked.
        if (!laedt_ && ds_.aktiv()) ds_.setzeWert(spalte, an ? QStringLiteral("T") : QStringLiteral("F"));
    });
    anzeige_.push_back([this, c, spalte] { c->setChecked(ds_.text(spalte) == QLatin1String("T")); });
    leere_.push_back([c] { c->setChecked(false); });
}

void Bindung::liste(QComboBox* c, const QString& spalte)
{
    // activated fires only when the user picks an item, not when setCurrentIndex is called, so
    // showing a row never writes.
    QObject::connect(c, &QComboBox::activated, c, [this, c, spalte](int i) {
        if (laedt_ || !ds_.aktiv()) return;
        const QVariant v = c->itemData(i);
        // The leading empty item carries an invalid QVariant, so picking it stores NULL.
        ds_.setzeWert(spalte, v.isValid() && !v.isNull() ? v : QVariant());
    });
    anzeige_.push_back([this, c, spalte] {
        const QVariant v = ds_.wert(spalte);
        // NULL selects the empty entry at index 0. A stored number that is not in the list gives
        // findData -1, which qMax turns into 0, so the box shows empty.
        const int i = v.isNull() ? 0 : c->findData(v.toInt());
        c->setCurrentIndex(qMax(0, i));
    });
    // An empty box gets index -1, since index 0 does not exist.
    leere_.push_back([c] { c->setCurrentIndex(c->count() ? 0 : -1); });
}

void Bindung::grad(GradBox* b, const QString& spalte)
{
    QObject::connect(b, &GradBox::gradGewaehlt, b, [this, spalte](int n) {
        // A grade of 0 or less means none and is stored as NULL.
        if (!laedt_ && ds_.aktiv()) ds_.setzeWert(spalte, n > 0 ? QVariant(n) : QVariant());
    });
    anzeige_.push_back([this, b, spalte] { b->setGrad(int(ds_.zahl(spalte))); });
    leere_.push_back([b] { b->setGrad(0); });
}

void Bindung::sprung(SprungBox* b, const QString& spalte)
{
    QObject::connect(b, &SprungBox::sprungGewaehlt, b, [this, spalte](int n) {
        if (!laedt_ && ds_.aktiv()) ds_.setzeWert(spalte, n > 0 ? QVariant(n) : QVariant());
    });
    anzeige_.push_back([this, b, spalte] { b->setSprung(int(ds_.zahl(spalte))); });
    leere_.push_back([b] { b->setSprung(0); });
}

void Bindung::fuellen(QComboBox* c, const QVector<QVariantMap>& zeilen, const QString& schluessel,
                      const std::function<QString(const QVariantMap&)>& text)
{
    // Blocks the box's signals while it is cleared and refilled, so the rebuild reaches no
    // connected slot.
    const QSignalBlocker sperre(c);
    c->clear();
    c->addItem(QString(), QVariant());
    // The item data is the key column as an int, the same form that liste compares against with
    // findData.
    for (const QVariantMap& r : zeilen) c->addItem(text(r), r.value(schluessel).toInt());
}

void Bindung::anzeigen()
{
    laedt_ = true;
    for (auto& f : anzeige_) f();
    laedt_ = false;
}

void Bindung::leeren()
{
    laedt_ = true;
    for (auto& f : leere_) f();
    laedt_ = false;
}

} // namespace wk::wege

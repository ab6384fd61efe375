#pragma once
// Small widget makers the route forms share (read-only texts with a "..."
// button, rows, note boxes).
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QToolButton>
#include <QVariantMap>

namespace wk::wege::felder {

inline QLineEdit* nurLesen(QWidget* eltern, const QString& hinweis)
{
    auto* e = new QLineEdit(eltern);
    e->setReadOnly(true);
    e->setToolTip(hinweis);
    return e;
}

inline QToolButton* punkte(QWidget* eltern, const QString& hinweis = {})
{
    auto* b = new QToolButton(eltern);
    b->setText(QStringLiteral("..."));
    b->setToolTip(hinweis);
    return b;
}

inline QWidget* zeile(QWidget* a, QWidget* b, QWidget* c = nullptr)
{
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(a, 1);
    l->addWidget(b);
    if (c) l->addWidget(c);
    return w;
}

// A text box that may shrink to three lines: the form fits a 1024x768 screen
// and the box grows with the room there is.
inline QPlainTextEdit* notizfeld(QWidget* eltern = nullptr)
{
    auto* m = new QPlainTextEdit(eltern);
    m->setMinimumHeight(m->fontMetrics().lineSpacing() * 3 + 2 * m->frameWidth() + 8);
    return m;
}

inline QString feld(const QVariantMap& r, const char* s) { return r.value(QString::fromLatin1(s)).toString(); }

} // namespace wk::wege::felder

/*
 * Builds the window that shows the update check's result: a read-only text with one line per
 * entry, the database and program versions below it, and an OK button. zeigen creates the window,
 * fills it through setzen and runs it modally in one call.
 */
#include "online/ui/FormMSGUpdate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace wk::online {

TForm_MSGUpdate::TForm_MSGUpdate(QWidget* eltern) : QDialog(eltern)
{
    setObjectName(QStringLiteral("Form_MSGUpdate"));
    setWindowTitle(QStringLiteral("Wandkladde Update"));
    setAccessibleName(windowTitle());
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setAccessibleName(QStringLiteral("Ergebnis der Updateprüfung"));
    // Read-only, but the text can still be selected and copied.
    Memo->setReadOnly(true);
    LabelDB = new QLabel(this);
    LabelDB->setObjectName(QStringLiteral("LabelDB"));
    LabelProgramm = new QLabel(this);
    LabelProgramm->setObjectName(QStringLiteral("LabelProgramm"));
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setAccessibleName(QStringLiteral("OK"));
    ButtonOK->setDefault(true);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* unten = new QHBoxLayout;
    unten->addWidget(LabelDB);
    unten->addWidget(LabelProgramm);
    unten->addStretch(1);
    unten->addWidget(ButtonOK);
    auto* l = new QVBoxLayout(this);
    l->addWidget(Memo, 1);
    l->addLayout(unten);
    resize(520, 240);
}

void TForm_MSGUpdate::setzen(const QStringList& liste, const QString& dbVersion, const QString& programmVersion)
{
    // Each entry of the list becomes one line of the text.
    Memo->setPlainText(liste.join(QLatin1Char('\n')));
    LabelDB->setText(QStringLiteral("Datenbankversion: ") + dbVersion);
    // The leading blank keeps this label apart from the database label beside it.
    LabelProgramm->setText(QStringLiteral(" Programmversion: ") + programmVersion);
}

void TForm_MSGUpdate::zeigen(const QStringList& liste, const QString& dbVersion, const QString& programmVersion, QWidget* eltern)
{
    // The window lives on the stack, so it is destroyed as soon as exec returns.
    TForm_MSGUpdate f(eltern);
    f.setzen(liste, dbVersion, programmVersion);
    f.exec();
}

} // namespace wk::online

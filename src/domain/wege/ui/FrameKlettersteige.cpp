/*
 * Builds the via ferrata form on WegFormBasis. The base helpers create the shared name, rating and
 * text widgets, gemeinsameFelderBinden binds them, and the widgets are then placed in one form
 * group above the base's button row.
 */
#include "domain/wege/ui/FrameKlettersteige.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace wk::wege {

TFrameKlettersteige::TFrameKlettersteige(QWidget* parent) : WegFormBasis(parent)
{
    setObjectName(QStringLiteral("FrameKlettersteige"));
    BtnWeg->setToolTip(QStringLiteral("Diesen Klettersteig löschen"));
    BtnBegehung->setToolTip(QStringLiteral("Neue Begehung dieses Klettersteigs anlegen"));
    auto* haupt = new QVBoxLayout(this);
    auto* gruppe = new QGroupBox(QStringLiteral("Klettersteig"), this);
    auto* l = new QFormLayout(gruppe);
    // The helper calls create the widget members, so they must run before the rows below use them.
    namenAnlegen(gruppe, QStringLiteral("Name des Klettersteigs"));
    bedeutendAnlegen(gruppe);
    bewertungAnlegen(gruppe);
    texteAnlegen(gruppe);
    // Binding happens once every widget exists and before any row is shown.
    gemeinsameFelderBinden();
    l->addRow(QStringLiteral("Name"), EditName);
    l->addRow(QString(), EditName2);
    l->addRow(QString(), CheckB);
    l->addRow(QStringLiteral("Qualität"), BoxQW);
    l->addRow(QStringLiteral("Sicherung"), BoxSI);
    l->addRow(QStringLiteral("Beschreibung"), MemoBeschreibung);
    l->addRow(QStringLiteral("Tipp"), MemoTipp);
    l->addRow(QStringLiteral("Notizen"), MemoNotiz);
    haupt->addWidget(gruppe, 1);
    haupt->addLayout(knopfZeile());
}

} // namespace wk::wege

// Qt's own dialogs speak German like the rest of the program.
#include "domain/ui/Anwendung.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(Sprache, DateidialogSprichtDeutsch)
{
    // The test binary's application must be a wk::Anwendung; dynamic_cast yields null otherwise.
    auto* app = dynamic_cast<wk::Anwendung*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(app->qtDeutsch());

    QFileDialog d(nullptr, QStringLiteral("Sicherung speichern"));
    // Uses Qt's own widget dialog instead of the platform's, so its buttons and labels come from
    // Qt's translations.
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.show();
    auto* knoepfe = d.findChild<QDialogButtonBox*>();
    ASSERT_NE(knoepfe, nullptr);
    EXPECT_EQ(knoepfe->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    QStringList beschriftungen;
    for (QLabel* l : d.findChildren<QLabel*>()) beschriftungen << l->text();
    // A German label is present and its English counterpart is absent, so the translation really
    // took effect.
    EXPECT_TRUE(beschriftungen.contains(QStringLiteral("Suchen in:"))) << beschriftungen.join('|').toStdString();
    EXPECT_FALSE(beschriftungen.contains(QStringLiteral("Look in:")));
}

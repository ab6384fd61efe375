#pragma once
// A main window in a temporary program folder, with scripted dialogs and the
// settings, registry and document folder kept inside the test folder.
#include "app/FormMain.h"
#include "config/Dialoge.h"
#include "config/Konfiguration.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace wk::test {

class FensterTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A new main window on the folder (the old one is deleted first).
    wk::app::TFormMain& neuesFenster(const QString& programmordner);
    wk::app::TFormMain& fenster() { return *fenster_; }
    QString tmp() const { return dir_.path(); }

    QTemporaryDir dir_;
    std::unique_ptr<wk::SkriptDialoge> dialoge_;
    std::unique_ptr<wk::Konfiguration> konfig_;
    std::unique_ptr<wk::app::TFormMain> fenster_;
};

} // namespace wk::test

#pragma once
// Fixture for code that works through the main data module: a temporary
// program folder with a fresh database, its own configuration and a connected
// TDM1 installed as the process-wide one, and scripted dialogs.
#include "TestDb.h"
#include "config/Dialoge.h"
#include "config/Konfiguration.h"
#include "db/DM1.h"

#include <memory>

namespace wk::test {

class DmTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    wk::db::TDM1& dm() { return *dm_; }
    wk::Konfiguration& konfig() { return *konfig_; }
    TestProgrammordner& ordner() { return *ordner_; }

    std::unique_ptr<TestProgrammordner> ordner_;
    std::unique_ptr<wk::Konfiguration> konfig_;
    std::unique_ptr<wk::db::TDM1> dm_;
    std::unique_ptr<wk::SkriptDialoge> dialoge_;
};

} // namespace wk::test

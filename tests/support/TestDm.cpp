/*
 * Sets up the data-module fixture in dependency order: folder, scripted dialogs, then a fresh
 * empty configuration installed process-wide, then a connected TDM1 installed process-wide, with
 * both session ids reset to 0. TearDown uninstalls both globals before freeing the objects they
 * point to.
 */
#include "TestDm.h"

namespace wk::test {

void DmTest::SetUp()
{
    ordner_ = std::make_unique<TestProgrammordner>();
    dialoge_ = std::make_unique<wk::SkriptDialoge>();
    konfig_ = std::make_unique<wk::Konfiguration>(ordner_->pfad());
    konfig_->neuLeer(ordner_->datei(wk::Konfiguration::Dateiname));
    wk::setzeKonfiguration(konfig_.get());
    dm_ = std::make_unique<wk::db::TDM1>();
    wk::db::setzeDM1(dm_.get());
    ASSERT_TRUE(dm_->fctDBVerbindungAufbauen(ordner_->datenbankPfad())) << dialoge_->letzterText().toStdString();
    wk::db::Sitzung::nutzerId = 0;
    wk::db::Sitzung::personId = 0;
}

void DmTest::TearDown()
{
    dm_.reset();
    wk::db::setzeDM1(nullptr);
    wk::setzeKonfiguration(nullptr);
    konfig_.reset();
    dialoge_.reset();
    ordner_.reset();
}

} // namespace wk::test

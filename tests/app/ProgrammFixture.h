#pragma once
// The main window with its modules, as the program makes them, on a fresh
// program folder with the template database.
#include "FensterFixture.h"

#include "TestDb.h"
#include "app/Module.h"
#include "config/Konfiguration.h"
#include "db/DM1.h"

#include <QFile>
#include <memory>

namespace wk::test {

class ProgrammTest : public FensterTest {
protected:
    void SetUp() override
    {
        FensterTest::SetUp();
        ordner_ = std::make_unique<TestProgrammordner>();
        dm_ = std::make_unique<wk::db::TDM1>();
        wk::db::setzeDM1(dm_.get());
    }
    void TearDown() override
    {
        if (fenster_) fenster_->close();
        fenster_.reset();
        dm_.reset();
        wk::db::setzeDM1(nullptr);
        ordner_.reset();
        FensterTest::TearDown();
    }
    QString konfigDatei() const { return ordner_->datei(QStringLiteral("WKKonfiguration.xml")); }
    void konfigSchreiben(const QString& inhalt)
    {
        QFile f(konfigDatei());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Konfiguration>" + inhalt.toLatin1() + "</Konfiguration>\n");
    }
    // The window with the modules as the program makes them; the user
    // management is not opened but counted.
    wk::app::TFormMain& fensterMitModulen()
    {
        wk::app::TFormMain& f = neuesFenster(ordner_->pfad());
        auto* module = new wk::app::TModule(f);
        module->setzeNutzerverwaltung([this] { ++verwaltungGeoeffnet_; });
        return f;
    }
    // FormCreate, shown, FormShow; false when the start ended.
    bool starten()
    {
        wk::app::TFormMain& f = fensterMitModulen();
        if (!f.FormCreate()) return false;
        f.show();
        return f.FormShow();
    }
    QString nachEinemLauf(const QString& schluessel)
    {
        wk::Konfiguration k(ordner_->pfad());
        return k.laden(konfigDatei()) ? k.fctOption(schluessel) : QStringLiteral("<nicht lesbar>");
    }

    std::unique_ptr<TestProgrammordner> ordner_;
    std::unique_ptr<wk::db::TDM1> dm_;
    int verwaltungGeoeffnet_ = 0;
};

} // namespace wk::test

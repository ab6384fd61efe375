#pragma once
// The main window with its modules, as the program makes them, on a fresh
// program folder with the template database.
#include "fenster_fixture.h"

#include "Katalog.h"
#include "TestDb.h"
#include "app/EinbindungSicherung.h"
#include "app/Module.h"
#include "config/Konfiguration.h"
#include "db/DM1.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <functional>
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
    // The window with the modules as the program makes them. Where the start
    // would open the user management, `verwaltung` runs instead (without one
    // the openings are counted).
    wk::app::TFormMain& fensterMitModulen(std::function<void()> verwaltung = {})
    {
        wk::app::TFormMain& f = neuesFenster(ordner_->pfad());
        module_ = new wk::app::TModule(f);
        if (!verwaltung) verwaltung = [this] { ++verwaltungGeoeffnet_; };
        module_->setzeNutzerverwaltung(std::move(verwaltung));
        return f;
    }
    // FormCreate, shown, FormShow; false when the start ended.
    bool starten(std::function<void()> verwaltung = {})
    {
        wk::app::TFormMain& f = fensterMitModulen(std::move(verwaltung));
        if (!f.FormCreate()) return false;
        f.show();
        return f.FormShow();
    }
    // In the program's own order: the start's restore before FormCreate, the
    // modules after it; the user management does nothing.
    bool startenWieDasProgramm()
    {
        wk::app::TFormMain& f = neuesFenster(ordner_->pfad());
        wk::app::sicherungBeimStartEinbinden(f);
        if (!f.FormCreate()) return false;
        module_ = new wk::app::TModule(f);
        module_->setzeNutzerverwaltung([] {});
        f.show();
        return f.FormShow();
    }
    qint64 zahl(const QString& sql, const wk::db::Parameter& p = {}) { return dm_->fctSQLZahl(sql, p); }
    // Rows written into the logbook before the program starts, on a
    // connection of their own.
    void vorDemStart(const std::function<void(Katalog&)>& schreiben)
    {
        wk::db::FbVerbindung db;
        db.oeffnen(ordner_->datenbankPfad(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        Katalog k(db);
        schreiben(k);
        db.commit();
    }
    struct Nutzer {
        int person = 0;
        int nutzer = 0;
    };
    // A user made before the start whom the configuration names, so the start logs him in.
    Nutzer angemeldetVorDemStart(const QString& name, const QString& vorname, const QString& spitzname = {})
    {
        Nutzer n;
        vorDemStart([&](Katalog& k) {
            n.person = k.person(name, vorname, spitzname);
            n.nutzer = k.nutzer(n.person);
        });
        konfigSchreiben(QStringLiteral("<AktuellerNutzer>%1</AktuellerNutzer>").arg(n.nutzer));
        return n;
    }
    // The information pages' files, as the program folder holds them.
    void htmlKopieren()
    {
        const QString von = QStringLiteral(WK_SOURCE_DIR "/resources/html");
        QDirIterator it(von, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString datei = it.next();
            const QString ziel = ordner_->datei(QStringLiteral("html/") + QDir(von).relativeFilePath(datei));
            QDir().mkpath(QFileInfo(ziel).path());
            QFile::copy(datei, ziel);
        }
    }
    QString nachEinemLauf(const QString& schluessel)
    {
        wk::Konfiguration k(ordner_->pfad());
        return k.laden(konfigDatei()) ? k.fctOption(schluessel) : QStringLiteral("<nicht lesbar>");
    }

    std::unique_ptr<TestProgrammordner> ordner_;
    std::unique_ptr<wk::db::TDM1> dm_;
    wk::app::TModule* module_ = nullptr;
    int verwaltungGeoeffnet_ = 0;
};

} // namespace wk::test

// The program folder: its own folder when run from one, else the user's data
// folder filled from the shipped one without ever replacing the user's files.
#include "config/Programmordner.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A missing file reads as "<fehlt>", so it never equals any expected content.
QByteArray lies(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

void schreibe(const QString& pfad, const QByteArray& inhalt)
{
    // Parent folders are created so templates can be written at any depth.
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(pfad);
    f.write(inhalt);
}

class ProgrammordnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        altXdg_ = qgetenv("XDG_DATA_HOME");
        // The user's data folder is redirected into the temporary folder and restored in TearDown.
        qputenv("XDG_DATA_HOME", QFile::encodeName(tmp_.filePath(QStringLiteral("daten"))));
        // As the package installs it: <prefix>/bin and <prefix>/share/wandkladde.
        vorlage_ = tmp_.filePath(QStringLiteral("usr/share/wandkladde"));
        schreibe(vorlage_ + QStringLiteral("/Daten/WK6DATENBANK.FDB"), "vorlage");
        schreibe(vorlage_ + QStringLiteral("/html/wk.css"), "alt");
        schreibe(vorlage_ + QStringLiteral("/WKOInfoTexte.XML"), "<texte/>");
        // The template database is read-only, so the copy is checked for being writable.
        QFile::setPermissions(vorlage_ + QStringLiteral("/Daten/WK6DATENBANK.FDB"), QFileDevice::ReadOwner | QFileDevice::ReadOther);
        QDir().mkpath(tmp_.filePath(QStringLiteral("usr/bin")));
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", altXdg_); }

    QTemporaryDir tmp_;
    QString vorlage_;
    QByteArray altXdg_;
};

TEST_F(ProgrammordnerTest, EigenerOrdnerBleibt_InstalliertIstEsDerDatenordner)
{
    // Run from a folder outside the <prefix>/bin layout, the program folder is that folder itself
    // with a trailing slash and there is no template; filling succeeds and creates nothing.
    const wk::Programmordner eigen = wk::fctProgrammordner(tmp_.filePath(QStringLiteral("programm")));
    EXPECT_EQ(eigen.pfad, tmp_.filePath(QStringLiteral("programm")) + QLatin1Char('/'));
    EXPECT_TRUE(eigen.vorlage.isEmpty());
    QString fehler;
    EXPECT_TRUE(wk::pcdProgrammordnerFuellen(eigen, &fehler));
    EXPECT_FALSE(QFileInfo::exists(eigen.pfad));

    // Run from usr/bin, the data folder is "Wandkladde VI" under XDG_DATA_HOME and the template is
    // share/wandkladde beside bin.
    const wk::Programmordner paket = wk::fctProgrammordner(tmp_.filePath(QStringLiteral("usr/bin")));
    EXPECT_EQ(paket.pfad, tmp_.filePath(QStringLiteral("daten/Wandkladde VI/")));
    EXPECT_EQ(QFileInfo(paket.vorlage), QFileInfo(vorlage_));
}

TEST_F(ProgrammordnerTest, ErsterStartKopiertAlles_UpdateErneuertNurWasDemProgrammGehoert)
{
    const wk::Programmordner o = wk::fctProgrammordner(tmp_.filePath(QStringLiteral("usr/bin")));
    const QString db = o.pfad + QStringLiteral("Daten/WK6DATENBANK.FDB");
    QString fehler;
    ASSERT_TRUE(wk::pcdProgrammordnerFuellen(o, &fehler)) << qPrintable(fehler);
    EXPECT_EQ(lies(db), "vorlage");
    EXPECT_TRUE(QFileInfo(db).isWritable());
    EXPECT_EQ(lies(o.pfad + QStringLiteral("html/wk.css")), "alt");

    // The user's logbook and settings; a shipped file the program changed.
    schreibe(db, "logbuch");
    schreibe(o.pfad + QStringLiteral("WKKonfiguration.xml"), "einstellungen");
    schreibe(o.pfad + QStringLiteral("WKOInfoTexte.XML"), "<texte nein='1'/>");
    // With the package unchanged, a second fill copies nothing, so even the changed shipped file
    // keeps the user's version.
    ASSERT_TRUE(wk::pcdProgrammordnerFuellen(o, &fehler));
    EXPECT_EQ(lies(o.pfad + QStringLiteral("WKOInfoTexte.XML")), "<texte nein='1'/>") << "unchanged package, nothing copied";

    // An update of the package: its files come, the user's stay.
    schreibe(vorlage_ + QStringLiteral("/html/wk.css"), "neu");
    schreibe(vorlage_ + QStringLiteral("/WKKonfiguration.xml"), "vorgabe");
    // After the package changes, the shipped stylesheet is renewed, but the database and the
    // settings file stay, though the package now ships a settings file too.
    ASSERT_TRUE(wk::pcdProgrammordnerFuellen(o, &fehler));
    EXPECT_EQ(lies(o.pfad + QStringLiteral("html/wk.css")), "neu");
    EXPECT_EQ(lies(db), "logbuch");
    EXPECT_EQ(lies(o.pfad + QStringLiteral("WKKonfiguration.xml")), "einstellungen");
    // Only the database is left in Daten, with no extra or hidden files.
    const QStringList reste = QDir(o.pfad + QStringLiteral("Daten")).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(reste, QStringList({QStringLiteral("WK6DATENBANK.FDB")}));
}

TEST_F(ProgrammordnerTest, UnbeschreibbarerDatenordnerWirdGenannt)
{
    // A plain file named daten blocks the data folder, and the error names the folder.
    schreibe(tmp_.filePath(QStringLiteral("daten")), "eine Datei, kein Ordner");
    const wk::Programmordner o = wk::fctProgrammordner(tmp_.filePath(QStringLiteral("usr/bin")));
    QString fehler;
    EXPECT_FALSE(wk::pcdProgrammordnerFuellen(o, &fehler));
    EXPECT_TRUE(fehler.contains(QStringLiteral("Wandkladde VI"))) << qPrintable(fehler);
}

} // namespace

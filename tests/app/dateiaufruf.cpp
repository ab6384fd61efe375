// Files handed to the program and a second start on the same logbook.
#include "programm_fixture.h"

#include "app/Dateiaufruf.h"
#include "app/Einzelstart.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <future>

using wk::app::Einzelstart;

namespace {

class DateiaufrufTest : public wk::test::ProgrammTest {};

TEST_F(DateiaufrufTest, SicherungFragtZuerst_GipfellisteWirdGeladen_AnderesWirdAbgelehnt)
{
    // On failure every dialog text shown during the start is printed, joined by "|".
    ASSERT_TRUE(starten()) << dialoge_->texte().join(QLatin1Char('|')).toStdString();
    struct Fall {
        QString datei;
        QString ersteMeldung;
    };
    // Both backup spellings, .fbk.zip and the upper-case .FBK, lead to the restore question; none
    // of these files is created here.
    const Fall faelle[] = {
        {tmp() + QStringLiteral("/alt.fbk.zip"), QStringLiteral("Bei der Einspielung eines BackUps gehen deine derzeitigen Daten verloren!")},
        {tmp() + QStringLiteral("/alt.FBK"), QStringLiteral("Bei der Einspielung eines BackUps gehen deine derzeitigen Daten verloren!")},
        {tmp() + QStringLiteral("/freunde.tbl"), QStringLiteral("Die Gipfelliste freunde.tbl konnte nicht geöffnet werden.")},
        {tmp() + QStringLiteral("/notiz.txt"), QStringLiteral("Die Datei %1/notiz.txt kann das Wandkladde nicht öffnen").arg(tmp())},
    };
    for (const Fall& f : faelle) {
        // Cleared for each case, so the first text belongs to this file alone.
        dialoge_->leeren();
        // The queued answer to the next question: false declines the restore.
        dialoge_->antworten = {false};   // "Nein" to the restore
        wk::app::dateienOeffnen(fenster(), {f.datei});
        ASSERT_FALSE(dialoge_->texte().isEmpty()) << qPrintable(f.datei);
        EXPECT_TRUE(dialoge_->texte().first().startsWith(f.ersteMeldung)) << qPrintable(dialoge_->texte().first());
        // Exactly one message: after the refusal nothing else may follow.
        EXPECT_EQ(dialoge_->texte().size(), 1) << qPrintable(dialoge_->texte().join(QLatin1Char('|')));
        EXPECT_TRUE(fenster().isVisible());
        // The database stays connected, since no restore was started.
        EXPECT_TRUE(dm_->verbunden());
    }
}

TEST_F(DateiaufrufTest, VorDemEndeDesStartsWirdNichtsGeoeffnet)
{
    wk::app::TFormMain& f = fensterMitModulen();
    // FormCreate runs but the start is not finished, so the window still counts as busy.
    ASSERT_TRUE(f.FormCreate());
    wk::app::dateienOeffnen(f, {tmp() + QStringLiteral("/alt.fbk")});
    ASSERT_EQ(dialoge_->texte().size(), 2);   // the info texts this folder lacks, then ours
    EXPECT_TRUE(dialoge_->letzterText().contains(QStringLiteral("gerade beschäftigt"))) << qPrintable(dialoge_->letzterText());
}

TEST(Einzelstart, ZweiterStartAufDemselbenLogbuchUebergibtSeineDateien)
{
    QTemporaryDir tmp;
    const QString logbuch = tmp.filePath(QStringLiteral("logbuch.fdb"));
    QFile(logbuch).open(QIODevice::WriteOnly);
    Einzelstart erster(logbuch);
    // Before lauschen nothing listens on this logbook's name, so handing over fails.
    ASSERT_FALSE(erster.anLaufendesUebergeben({}));
    ASSERT_TRUE(erster.lauschen());
    QSignalSpy aufgerufen(&erster, &Einzelstart::aufgerufen);

    // The second start blocks while it waits for the answer: its own thread.
    const QString andereSchreibweise = tmp.path() + QStringLiteral("/./logbuch.fdb");
    // The lambda captures the path by value, since the thread outlives nothing it borrows.
    auto zweiter = std::async(std::launch::async, [andereSchreibweise] {
        Einzelstart e(andereSchreibweise);
        return e.anLaufendesUebergeben({QStringLiteral("/x/liste.tbl")});
    });
    // wait runs the event loop, which the first instance needs to receive the connection.
    ASSERT_TRUE(aufgerufen.wait(20000));
    EXPECT_EQ(aufgerufen.first().first().toStringList(), QStringList({QStringLiteral("/x/liste.tbl")}));
    // A plain zweiter.get() here would block the event loop that the first instance needs to
    // answer; qWaitFor keeps processing events while it polls the future.
    ASSERT_TRUE(QTest::qWaitFor([&] { return zweiter.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000));
    // True: the files were handed to the running instance.
    EXPECT_TRUE(zweiter.get());

    // Another logbook is a program of its own.
    Einzelstart anderes(tmp.filePath(QStringLiteral("anderes.fdb")));
    EXPECT_NE(anderes.name(), erster.name());
    // Nothing listens under the other logbook's name, so this start runs as a program of its own.
    EXPECT_FALSE(anderes.anLaufendesUebergeben({}));
}

TEST(Anwendung, SymbolUndStarterSindGesetzt)
{
    // The test program keeps its own names for the tests after this one.
    const QString name = QApplication::applicationName(), firma = QApplication::organizationName();
    const QString starter = QGuiApplication::desktopFileName();
    wk::app::anwendungEinrichten();
    const QString gesetzt = QGuiApplication::desktopFileName();
    const QIcon symbol = QApplication::windowIcon();
    QApplication::setApplicationName(name);
    QApplication::setOrganizationName(firma);
    QGuiApplication::setDesktopFileName(starter);
    QApplication::setWindowIcon(QIcon());
    EXPECT_EQ(gesetzt, QStringLiteral("de.gratwerk.Wandkladde"));
    ASSERT_FALSE(symbol.isNull());
    // A small and a large size, so the icon is checked as drawn at both ends.
    for (int kante : {16, 256}) {
        const QImage bild = symbol.pixmap(kante, kante).toImage();
        EXPECT_EQ(bild.width(), kante);
        // Drawn, not empty: the middle of the cover is opaque.
        EXPECT_EQ(qAlpha(bild.pixel(kante / 2, kante / 2)), 255) << kante;
    }
}

} // namespace

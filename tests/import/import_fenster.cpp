// The import window, driven through its buttons.
#include "import_fixture.h"
#include "import/ui/FormImportSonderformate.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace wk::test;
using wk::import::TForm_ImportSonderformate;

namespace {
// Three rows on the fixture's route, so a complete import adds three ascents to the log.
const QByteArray Liste = ";Testregion;Testgebiet;;01.05.2020;Weißer Turm;;Alter Weg;;;;Vorstieg\n"
                         ";Testregion;Testgebiet;;02.05.2020;Weißer Turm;;Alter Weg;;;;Vorstieg\n"
                         ";Testregion;Testgebiet;;03.05.2020;Weißer Turm;;Alter Weg;;;;Vorstieg\n";
}

TEST_F(ImportTest, FensterOeffnenImportierenUndAbbrechen)
{
    TForm_ImportSonderformate f;
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Import"));
    EXPECT_TRUE(f.ButtonOeffnen->isEnabled());
    EXPECT_FALSE(f.ButtonImportieren->isEnabled());
    EXPECT_FALSE(f.ButtonAbbruch->isEnabled());
    EXPECT_TRUE(f.CheckKurz->isChecked());
    EXPECT_FALSE(f.CheckNachfragen->isChecked());

    f.dateiLaden(datei(Liste));
    EXPECT_TRUE(f.ButtonImportieren->isEnabled());
    EXPECT_EQ(f.LabelZeilen->text(), QStringLiteral("3 Zeilen zu verarbeiten"));
    EXPECT_TRUE(f.Protokoll->toPlainText().contains(QStringLiteral("der Import kann jetzt gestartet werden.")));

    // "Abbruch" pressed while the import runs: nothing stays.
    const QList<qint64> vorher = bestand();
    // The click below returns only when the import is over. A zero-delay timer fires when the
    // running import processes events, so this lambda sees the window mid-run. The button as
    // context object drops the lambda if the button is destroyed.
    QTimer::singleShot(0, f.ButtonAbbruch, [&f] {
        EXPECT_TRUE(f.ButtonAbbruch->isEnabled());
        EXPECT_FALSE(f.ButtonBeenden->isEnabled());
        QTest::mouseClick(f.ButtonAbbruch, Qt::LeftButton);
    });
    // Starts the import and blocks until it is cancelled by the timer's click.
    QTest::mouseClick(f.ButtonImportieren, Qt::LeftButton);
    EXPECT_TRUE(f.Protokoll->toPlainText().contains(QStringLiteral("Beendigung des Prozesses durch den Nutzer")));
    EXPECT_EQ(f.LabelZeit->text(), QStringLiteral("Prozess abgebrochen"));
    // A cancelled run leaves every table as before.
    EXPECT_EQ(bestand(), vorher);
    EXPECT_FALSE(f.ButtonImportieren->isEnabled());
    EXPECT_TRUE(f.ButtonBeenden->isEnabled());

    // Loaded again and imported whole.
    f.dateiLaden(datei(Liste));
    // The spy is created after the cancelled run, so it counts only this one.
    QSignalSpy importiert(&f, &TForm_ImportSonderformate::importiert);
    QTest::mouseClick(f.ButtonImportieren, Qt::LeftButton);
    EXPECT_TRUE(f.Protokoll->toPlainText().endsWith(QStringLiteral("--\nProzess abgeschlossen")));
    ASSERT_EQ(importiert.size(), 1);
    // The signal's first argument is the number of imported ascents.
    EXPECT_EQ(importiert.first().first().toInt(), 3);
    EXPECT_EQ(log().size(), 3);

    // Opening from the menu starts afresh.
    f.zuruecksetzen();
    // Resetting clears the protocol, the row count and the enabled Importieren button.
    EXPECT_TRUE(f.Protokoll->toPlainText().isEmpty());
    EXPECT_TRUE(f.LabelZeilen->text().isEmpty());
    EXPECT_FALSE(f.ButtonImportieren->isEnabled());

    // A file that cannot be opened: the message, nothing to import.
    f.dateiLaden(ordner().datei(QStringLiteral("gibt_es_nicht.csv")));
    // The message goes through the scripted dialogs, not into the protocol box.
    EXPECT_TRUE(dialoge_->enthaelt(QStringLiteral("Datei konnte nicht geöffnet werden.")));
    EXPECT_FALSE(f.ButtonImportieren->isEnabled());

    // A workbook instead of a list: the box says what it is and what is expected, nothing to import.
    f.zuruecksetzen();
    // The explicit length keeps the NULs in the bytes, and the .xlsx name matches what the window
    // is shown.
    f.dateiLaden(datei(QByteArray("PK\x03\x04\x14\0\x06\0\x08\0\0\0!\0[Content_Types].xml xl/workbook.xml", 49),
                       QStringLiteral("liste.xlsx")));
    EXPECT_TRUE(f.Protokoll->toPlainText().contains(QStringLiteral("[Fehler] Die Datei ist eine Excel-Arbeitsmappe (.xlsx)")));
    EXPECT_TRUE(f.Protokoll->toPlainText().contains(QStringLiteral("[Hinweis] Der Import erwartet eine Textdatei")));
    EXPECT_FALSE(f.ButtonImportieren->isEnabled());
}

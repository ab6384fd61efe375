// The report window and the export dialog, driven through their buttons.
#include "report_fixture.h"

#include "config/Einstellungen.h"
#include "db/DM1.h"
#include "output/Gipfelliste.h"
#include "output/ui/FormExport.h"
#include "output/ui/FormReporte.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QGroupBox>
#include <QFile>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace wk::test;
using namespace wk::output;

namespace {
// The template folder below the program directory; every window test points vorlagenOrdner here,
// and the second test swaps in a missing folder to reach the template-not-found message.
const QString Vorlagen = QStringLiteral(WK_PROGRAM_DIR "/Reportvorlagen");
}

// With ReportFormat set to "Vorschau" the yearly report opens as a visible preview; the test pages
// through it, regenerates it with a changed option, then exports PDF and RTF through the buttons,
// answering the save dialog through the fixture's dialog stub.
TEST_F(ReportTest, FensterVorschauBlaetternUndSpeichern)
{
    wk::einstellung::ReportFormat.setzen(QStringLiteral("Vorschau"));
    TForm_Reporte f;
    f.vorlagenOrdner = Vorlagen;
    QStringList geoeffnet;
    // oeffnen is replaced by a lambda that only records the path, so the test sees which exported
    // file the window would open without opening anything.
    f.oeffnen = [&](const QString& d) { geoeffnet << d; };
    f.jahresreport(ich, 2023);
    ASSERT_TRUE(f.isVisible());
    // The fixture's 2023 log gives two pages; on page 1 "back" is disabled while the options
    // button stays enabled.
    EXPECT_EQ(f.seiten(), 2);
    EXPECT_EQ(f.LabelSeite->text(), QStringLiteral("Seite 1 von 2"));
    EXPECT_FALSE(f.ButtonZurueck->isEnabled());
    EXPECT_TRUE(f.ButtonOptionen->isEnabled());
    QTest::mouseClick(f.ButtonWeiter, Qt::LeftButton);
    EXPECT_EQ(f.LabelSeite->text(), QStringLiteral("Seite 2 von 2"));
    EXPECT_FALSE(f.ButtonWeiter->isEnabled());
    EXPECT_TRUE(f.ButtonErste->isEnabled());
    QTest::mouseClick(f.ButtonErste, Qt::LeftButton);
    EXPECT_EQ(f.seite(), 1);

    // An option changed, the report made again: the rope team goes.
    QTest::mouseClick(f.ButtonOptionen, Qt::LeftButton);
    EXPECT_TRUE(f.PanelOptionen->isVisible());
    auto* seilschaft = f.findChild<QComboBox*>(QStringLiteral("Box_seilschaft"));
    ASSERT_NE(seilschaft, nullptr);
    // setCurrentIndex does not emit QComboBox::activated, so the signal is emitted by hand to run
    // the window's handler, which then disables the name-format box.
    seilschaft->setCurrentIndex(1);
    Q_EMIT seilschaft->activated(1);
    EXPECT_FALSE(f.findChild<QComboBox*>(QStringLiteral("Box_formatNamen"))->isEnabled());
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("ButtonNeuGenerieren")), Qt::LeftButton);
    // After regeneration every RV_BEGEHUNGEN row must hold a null SEILSCHAFT; with no rows the
    // loop checks nothing.
    for (const QVariantMap& z : f.report().daten.verbindungen.value("RV_BEGEHUNGEN")) EXPECT_TRUE(z.value("SEILSCHAFT").isNull());
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("ButtonStandardwerte")), Qt::LeftButton);
    EXPECT_EQ(seilschaft->currentIndex(), 0);

    // PDF through the button: the save dialog's answer, then the file is opened.
    const QString pdf = ordner().datei("bericht.pdf");
    // antworten queues the answer the next dialog receives, here the full path returned by the
    // save dialog.
    dialoge_->antworten = {pdf};
    QTest::mouseClick(f.ButtonPDF, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(geoeffnet, QStringList{pdf});
    // After the PDF export the settings read 300 dpi and compression on.
    EXPECT_EQ(wk::einstellung::PdfDpi.lesen(), 300);
    EXPECT_TRUE(wk::einstellung::PdfKomprimieren.lesen());
    // RTF without an ending: it is added.
    dialoge_->antworten = {ordner().datei("bericht")};
    QTest::mouseClick(f.ButtonRTF, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(ordner().datei("bericht.rtf")));

    f.close();
    // Closing the window releases the report document, so dokument() returns nullptr afterwards.
    EXPECT_EQ(f.dokument(), nullptr);
}

TEST_F(ReportTest, FensterOhneVorschauSchreibtDieDatei)
{
    wk::einstellung::ReportFormat.setzen(QString());   // empty: PDF
    TForm_Reporte f;
    f.vorlagenOrdner = Vorlagen;
    QStringList geoeffnet;
    f.oeffnen = [&](const QString& d) { geoeffnet << d; };
    const QString pdf = ordner().datei("unbestiegen.pdf");
    dialoge_->antworten = {pdf};
    f.unbestiegeneGipfel(ich, 6);
    // Without preview the window never shows; the PDF is written to the picked path and handed to
    // oeffnen.
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(geoeffnet, QStringList{pdf});
    ASSERT_FALSE(dialoge_->eintraege.isEmpty());
    EXPECT_EQ(dialoge_->eintraege.last().art, QStringLiteral("datei"));

    // The template missing: the program's message, nothing written.
    f.vorlagenOrdner = ordner().datei("gibtsnicht");
    // leeren drops the recorded dialogs and texts, so enthaelt below sees only this run's message.
    dialoge_->leeren();
    f.unbestiegeneGipfel(ich, 6);
    EXPECT_TRUE(dialoge_->enthaelt(QStringLiteral("Reportvorlage (ReportUnbestiegeneGipfel_1.htm) nicht gefunden.")));

    // A tag report asks about comments.
    f.vorlagenOrdner = Vorlagen;
    wk::einstellung::ReportFormat.setzen(QStringLiteral("Vorschau"));
    dialoge_->leeren();
    // The queued true answers the comments question with yes, which selects the template variant
    // with comments checked next.
    dialoge_->antworten = {true};
    f.zielReport(k.ichNutzer(), 2, false);
    EXPECT_TRUE(dialoge_->enthaelt(QStringLiteral("Möchtest du, dass Kommentare mit ausgegeben werden?"))) << qPrintable(dialoge_->texte().join('\n'));
    EXPECT_EQ(f.report().vorlage, QStringLiteral("ReportZieleMitKommentaren_1.htm"));
    // An unknown tag id such as 9999 yields the "TAG-ID inkorrekt" message instead of a report.
    f.zielReport(k.ichNutzer(), 9999, false);
    EXPECT_TRUE(dialoge_->enthaelt(QStringLiteral("Report kann nicht ausgeführt werden. (TAG-ID inkorrekt)")));
}

TEST_F(ReportTest, ExportDialogBegehungenUndGipfelliste)
{
    TForm_Export e;
    // The dialog opens on the page given to zeigen, and on page 2 the routes button is disabled.
    e.zeigen(2);
    EXPECT_EQ(e.Seiten->currentIndex(), 2);
    EXPECT_FALSE(e.ButtonWege->isEnabled());
    const QString csv = ordner().datei("liste.csv");
    EXPECT_TRUE(e.begehungenExportieren(csv));
    EXPECT_TRUE(dialoge_->enthaelt(QStringLiteral("Export abgeschlossen.")));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Lines end with CRLF; the expected five is tied to the fixture's log, so adding an ascent in
    // SetUp changes it.
    EXPECT_EQ(f.readAll().count("\r\n"), 5);

    // Each summit without a GUID gets its id left-padded with zeros to 32 characters, so every
    // summit has a distinct non-null GUID before the summit list is written; id 7 becomes 31 zeros
    // followed by "7".
    k.sql(QStringLiteral("update gipfel set gip_guid=lpad(id, 32, '0') where gip_guid is null"));
    // The answer has a space and no extension; the file is expected as "meine Liste.tbl".
    dialoge_->antworten = {ordner().datei("meine Liste")};
    QTest::mouseClick(e.ButtonGipfel, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(ordner().datei("meine Liste.tbl")));
    // The expected count is taken from unbestiegeneGipfelGuids for the same person, not a fixed
    // number, so it follows the data.
    EXPECT_TRUE(dialoge_->enthaelt(QStringLiteral("Die Gipfelliste meine Liste.tbl enthält %1 Gipfel.")
                                       .arg(wk::output::unbestiegeneGipfelGuids(ich).size())))
        << qPrintable(dialoge_->texte().join('\n'));
}

TEST_F(ReportTest, TagesplanungZeigtIhrePanelUndPlantNeu)
{
    wk::einstellung::ReportFormat.setzen(QStringLiteral("Vorschau"));
    TForm_Reporte f;
    f.vorlagenOrdner = Vorlagen;
    f.tagesplanung(ich, gipfelHerkules);
    ASSERT_TRUE(f.isVisible());
    // The panel is shown with the bounds used, the yearly options are not offered.
    EXPECT_TRUE(f.PanelPlanung->isVisible());
    EXPECT_FALSE(f.ButtonOptionen->isEnabled());
    EXPECT_EQ(f.SpinBreite->value(), 5);
    EXPECT_EQ(f.BoxGrdMin->currentText(), QStringLiteral("I"));
    EXPECT_EQ(f.BoxGrdMax->currentText(), QStringLiteral("XIIb"));
    EXPECT_TRUE(f.LabelPlanung->text().startsWith(QStringLiteral(" von Große Herkulessäule bis "))) << qPrintable(f.LabelPlanung->text());

    // Only unknown routes: the climbed summit's routes go, the panel stays.
    f.CheckUnbekannt->setChecked(true);
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("ButtonPlanungNeu")), Qt::LeftButton);
    EXPECT_TRUE(f.PanelPlanung->isVisible());
    for (const QVariantMap& z : f.report().daten.verbindungen.value("RV_TAGESPLANUNG"))
        EXPECT_NE(z.value("GIPFEL").toString(), QStringLiteral("GROSSE HERKULESSÄULE"));

    // A yearly report afterwards hides the planning panel again.
    f.jahresreport(ich, 2023);
    EXPECT_FALSE(f.PanelPlanung->isVisible());
    EXPECT_TRUE(f.ButtonOptionen->isEnabled());
}

// The message pane and "LetzteMeldung.txt".
#include "fenster_fixture.h"

#include "app/LetzteMeldung.h"
#include "config/Fortschritt.h"

#include <QDir>
#include <QFile>

using wk::app::TFormMain;

namespace {
// Reads the whole file as UTF-8. A file that cannot be opened gives "<fehlt>" instead of an empty
// string, so a missing file never compares equal to an empty one.
QString dateiText(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<fehlt>");
}
} // namespace

// Blank or whitespace-only text gives no lines at all. Otherwise the header, then an empty line,
// are put in front unless the first line already starts with the header. A header further down
// does not count.
TEST(LetzteMeldung, KopfzeileNurWennDieErsteZeileKeineHat)
{
    // A fixed moment makes the header exact: 7 March 2024 09:05:02 appears as "07.03.2024
    // 09:05:02".
    const QDateTime jetzt(QDate(2024, 3, 7), QTime(9, 5, 2));
    struct Fall { const char* text; QStringList erwartet; };
    const Fall faelle[] = {
        {"", {}},
        {"  \n \t", {}},
        {"Sicherung\nfertig", {"[Letzte Meldung vom 07.03.2024 09:05:02]", "", "Sicherung", "fertig"}},
        {"[Letzte Meldung vom 01.01.2020 10:00:00]\n\nalt", {"[Letzte Meldung vom 01.01.2020 10:00:00]", "", "alt"}},
        // Only the first line counts.
        {"neu\n[Letzte Meldung vom 01.01.2020 10:00:00]", {"[Letzte Meldung vom 07.03.2024 09:05:02]", "", "neu",
                                                            "[Letzte Meldung vom 01.01.2020 10:00:00]"}},
    };
    // The streamed text names the failing case in the gtest output.
    for (const auto& f : faelle)
        EXPECT_EQ(wk::app::letzteMeldungZeilen(QString::fromUtf8(f.text), jetzt), f.erwartet) << f.text;
}

class MeldungTest : public wk::test::FensterTest {
protected:
    // The file name is appended to the window's tmp folder without a separator of its own.
    QString datei() { return fenster().tmpOrdner() + QStringLiteral("LetzteMeldung.txt"); }
};

TEST_F(MeldungTest, VerbergenDerFormulareBehaeltDieMeldungMitEinerKopfzeile)
{
    TFormMain& f = neuesFenster(tmp());
    // The pattern of a step-by-step report, through the shared interface.
    wk::meldungsbereich().formulareVerbergen();
    wk::meldungsbereich().zeigen();
    wk::meldungsbereich().leeren();
    wk::meldungsbereich().zeile(QStringLiteral("Datenbestand wird geprüft"));
    wk::meldungsbereich().zeile(QString());
    wk::meldungsbereich().zeile(QStringLiteral("<b>keine Fehler</b>"));
    EXPECT_EQ(f.meldungZeilen(), QStringList({"Datenbestand wird geprüft", "", "<b>keine Fehler</b>"}));

    // Hiding the forms while the pane is shown and not blank writes the file: header, empty line,
    // then the pane's lines.
    f.pcdFormulareVerbergen();
    const QStringList zeilen = dateiText(datei()).split(QLatin1Char('\n'));
    // Header plus the four lines; any further split elements are not checked.
    ASSERT_GE(zeilen.size(), 5);
    EXPECT_TRUE(zeilen[0].startsWith(QLatin1String("[Letzte Meldung vom "))) << zeilen[0].toStdString();
    EXPECT_EQ(zeilen.mid(1, 4), QStringList({"", "Datenbestand wird geprüft", "", "<b>keine Fehler</b>"}));

    // Shown again and kept again: still one header line.
    f.pcdLetzteMeldungAnzeigen();
    // Showing the stored message makes the pane visible again. Because its first line is already a
    // header, hiding again writes the same text rather than stacking a second header.
    EXPECT_TRUE(f.meldungSichtbar());
    const QString vorher = dateiText(datei());
    f.pcdFormulareVerbergen();
    EXPECT_EQ(dateiText(datei()), vorher);
    EXPECT_EQ(dateiText(datei()).count(QLatin1String("[Letzte Meldung")), 1);
}

TEST_F(MeldungTest, VerborgeneOderLeereMeldungLaesstDieDateiInRuhe)
{
    TFormMain& f = neuesFenster(tmp());
    // The folder is created here because the file is written before the window has made it.
    QDir().mkpath(f.tmpOrdner());
    {
        QFile alt(datei());
        ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
        // A message already on disk serves as the reference that both hides below must leave
        // untouched.
        alt.write("[Letzte Meldung vom 01.01.2020 10:00:00]\n\nalt\n");
    }
    const QString vorher = dateiText(datei());

    // The pane has text but is hidden, so hiding the forms must not overwrite the file.
    f.meldungZeile(QStringLiteral("nicht sichtbar"));   // text, but the pane is hidden
    f.pcdFormulareVerbergen();
    EXPECT_EQ(dateiText(datei()), vorher);

    f.meldungZeigen();
    f.meldungLeeren();
    // Whitespace-only content counts as blank, like the empty cases of the first test.
    f.meldungZeile(QStringLiteral("   "));                // shown, but blank
    f.pcdFormulareVerbergen();
    EXPECT_EQ(dateiText(datei()), vorher);
}

TEST_F(MeldungTest, LetzteInfoOhneDateiSagtEs)
{
    TFormMain& f = neuesFenster(tmp());
    // A fresh tmp folder holds no file, so the menu command answers with a dialog and leaves the
    // pane hidden.
    f.aktion(QLatin1String(wk::app::menue::LetzteInfoAnzeigen))->trigger();
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Keine Meldung verfügbar."));
    EXPECT_FALSE(f.meldungSichtbar());
}

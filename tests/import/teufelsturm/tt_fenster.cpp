// The window "TT Import" as a user works it: connect, the download starts by
// itself, the closing message, the window ends; the mode needs a new connection.
#include "tt_fixture.h"
#include "import/teufelsturm/ui/FormTTImport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

using wk::import::tt::TForm_TTImport;
using wk::import::tt::TTImport;

namespace {

// Empty subclass of the shared fixture, so these window tests get their own suite name while using
// the same web server, database and captured dialogs.
class TTFensterTest : public wk::test::TTImportTest {};

// Clicking Verbinden with automatic start on runs the whole download inside that click, so by the
// time the click returns the closing message has been shown and the window has hidden itself.
TEST_F(TTFensterTest, VerbindenStartetDenDownloadUndDasFensterEndetDanach)
{
    TForm_TTImport f;
    // The setting is written before show() so that the checkbox assertion below can confirm the
    // window takes its starting state from the stored choice.
    wk::einstellung::TtNurVorhandeneWege.setzen(true);
    f.show();
    EXPECT_EQ(f.LabelStatus->text(), QStringLiteral("Noch nicht verbunden."));
    EXPECT_TRUE(f.ButtonVerbinden->isEnabled());
    EXPECT_FALSE(f.ButtonDownload->isEnabled());
    EXPECT_FALSE(f.ButtonAbbrechen->isEnabled());
    EXPECT_TRUE(f.CheckNurVorhandene->isChecked()) << "the last choice is kept";
    // Unchecking the box here is what the final assertion expects to find written back to the
    // setting once the run ends.
    f.CheckNurVorhandene->setChecked(false);
    // Ends the run at position 8, the same end the import tests pass to lauf().
    f.EditEnde->setValue(8);

    QStringList gesehen;
    // The download runs inside the click, so the window can only be seen mid-run from this
    // handler; it records the status text and the enabled states of Abbrechen and Beenden (as
    // "1"/"0") while page 2 is fetched.
    QObject::connect(&f.import(), &TTImport::positionGeaendert, &f, [&](const QString&, int position, int, int) {
        if (position == 2) gesehen << f.LabelStatus->text() << QString::number(f.ButtonAbbrechen->isEnabled())
                                   << QString::number(f.ButtonBeenden->isEnabled());
    });
    QTest::mouseClick(f.ButtonVerbinden, Qt::LeftButton);
    // Exactly three entries means position 2 was reported once, and the indexing below relies on
    // that.
    ASSERT_EQ(gesehen.size(), 3);
    EXPECT_TRUE(gesehen[0].startsWith(QStringLiteral("Download läuft ...")));
    EXPECT_EQ(gesehen[1], QStringLiteral("1")) << "Abbrechen while the pages are read";
    EXPECT_EQ(gesehen[2], QStringLiteral("0")) << "Beenden waits for the end";
    // The message lines are joined with "\r"; six comments are read over the eight positions.
    EXPECT_TRUE(dialoge_->letzterText().startsWith(QStringLiteral("Import abgeschlossen.\r6 Kommentare gelesen.")));
    EXPECT_FALSE(f.isVisible());
    // An empty staging table shows that closing the window also ended the import.
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from import_tt_wege")), 0);
    EXPECT_EQ(kommentare(), 6);
    EXPECT_FALSE(wk::einstellung::TtNurVorhandeneWege.lesen());
}

// With automatic start off, connecting only prepares the run, so mode changes and a separate
// Download click can be tested.
TEST_F(TTFensterTest, AbbrechenHaeltAnUndEinAndererModusVerlangtNeueVerbindung)
{
    TForm_TTImport f;
    f.show();
    f.CheckAutomatisch->setChecked(false);
    f.EditEnde->setValue(8);
    QTest::mouseClick(f.ButtonVerbinden, Qt::LeftButton);
    // Without automatic start the connection stops at the ready state and Download becomes the
    // next step.
    EXPECT_EQ(f.LabelStatus->text(), QStringLiteral("Das Programm ist arbeitsbereit."));
    EXPECT_TRUE(f.ButtonDownload->isEnabled());

    // Changing the mode after connecting drops the connection: Download is disabled again, and
    // switching back to Vollstaendig does not restore it, so Verbinden is clicked again.
    f.RadioUpdate->setChecked(true);
    EXPECT_EQ(f.LabelStatus->text(), QStringLiteral("Neuverbindung erforderlich."));
    EXPECT_FALSE(f.ButtonDownload->isEnabled());
    f.RadioVollstaendig->setChecked(true);
    QTest::mouseClick(f.ButtonVerbinden, Qt::LeftButton);

    // Clicking Abbrechen while page 2 is fetched pauses the run; the two comments kept are those
    // of page 1, and the window still closes afterwards.
    QObject::connect(&f.import(), &TTImport::positionGeaendert, &f, [&f](const QString&, int position, int, int) {
        if (position == 2) QTest::mouseClick(f.ButtonAbbrechen, Qt::LeftButton);
    });
    QTest::mouseClick(f.ButtonDownload, Qt::LeftButton);
    EXPECT_TRUE(dialoge_->letzterText().endsWith(QStringLiteral("Der Download wurde bei Position 2 angehalten und kann dort fortgesetzt werden.")));
    EXPECT_EQ(kommentare(), 2);
    EXPECT_FALSE(f.isVisible());
}

// Runs the window twice over the real site's markup: first with only new comments, then with all
// comments, and checks that routes are only linked and each comment is stored once.
TEST_F(TTFensterTest, SeitenImAufbauDesNetzauftrittsVerknuepfenUndSpeichernJedenKommentarEinmal)
{
    // The site's markup: Latin-1 with CRLF and UTF-8, each declared only in the
    // page's head; two pages whose layout changed.
    server_->leeren();
    // Content types carry no charset, so the importer has to take the encoding from each page's
    // head.
    server_->setze(QStringLiteral("/wege/"), wk::test::seite(QStringLiteral("wege.htm")), "text/html");
    for (int nr = 1; nr <= 6; ++nr) server_->setze(seitenPfad(nr), wk::test::seite(QStringLiteral("echt/%1.htm").arg(nr)), "text/html");
    // The route count before the run; with creation allowed, an unchanged count shows every
    // readable page matched an existing route.
    const qint64 wegeVorher = zahl(QStringLiteral("select count(*) from wege"));

    // A fresh window for each run: unchecked CheckNurVorhandene allows creating routes, nurNeue
    // sets CheckNurNeue, and end 6 covers exactly the six served pages.
    auto laufen = [](bool nurNeue) {
        TForm_TTImport f;
        f.show();
        f.CheckNurVorhandene->setChecked(false);
        f.CheckNurNeue->setChecked(nurNeue);
        f.EditEnde->setValue(6);
        QTest::mouseClick(f.ButtonVerbinden, Qt::LeftButton);
        EXPECT_FALSE(f.isVisible());
    };
    laufen(true);

    // Each readable page's site number ends up as key_tt on the route matched by summit and route
    // name, e.g. page 1 on the Mönch route "Beispielweg 2".
    EXPECT_EQ(zahl(QStringLiteral("select key_tt from wege where id=:I"), {{QStringLiteral("I"), weg(QStringLiteral("Mönch"), QStringLiteral("Beispielweg 2"))}}), 1);
    EXPECT_EQ(zahl(QStringLiteral("select key_tt from wege where id=:I"), {{QStringLiteral("I"), weg(QStringLiteral("Lokomotive-Dom"), QStringLiteral("Beispielweg 1"))}}), 2);
    EXPECT_EQ(zahl(QStringLiteral("select key_tt from wege where id=:I"), {{QStringLiteral("I"), weg(QStringLiteral("Talwächter"), QStringLiteral("Beispielweg 1"))}}), 3);
    EXPECT_EQ(zahl(QStringLiteral("select key_tt from wege where id=:I"), {{QStringLiteral("I"), weg(QStringLiteral("Bloßstock"), QStringLiteral("Beispielweg 1"))}}), 4);
    // Pages 5 and 6 are refused as unreadable, so no route receives their numbers.
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from wege where key_tt in (5, 6)")), 0) << "pages refused, nothing of them kept";
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from wege")), wegeVorher);

    // Lists the stored comments of the same source and target type that kommentare() counts,
    // ordered by timestamp, as "site number|nick|dd.MM.yyyy hh:mm|qk|text"; the key_tt lookup
    // turns each route id back into its site number.
    auto gespeichert = [this] {
        QStringList l;
        for (const auto& z : dm().fctSQLZeilen(QStringLiteral(
                 "select k.ziel_id, a.nic, k.zeitstempel, k.qk, k.kommentar from kommentare k join autoren a on a.id=k.autor "
                 "where k.quelle=6 and k.ziel_typ=7 order by k.zeitstempel")))
            l << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(zahl(QStringLiteral("select key_tt from wege where id=:I"), {{QStringLiteral("I"), z.value(QStringLiteral("ZIEL_ID"))}}))
                     .arg(z.value(QStringLiteral("NIC")).toString(),
                          z.value(QStringLiteral("ZEITSTEMPEL")).toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")))
                     .arg(z.value(QStringLiteral("QK")).toInt())
                     .arg(z.value(QStringLiteral("KOMMENTAR")).toString());
        return l;
    };
    // The second entry keeps its line break as "\n", and qk values run from -2 to 3, so ratings
    // and multi-line texts survive both encodings.
    const QStringList erwartet = {
        QStringLiteral("1|Kletterfloh|01.05.2019 10:00|0|Schöner Riss, fester Fels."),
        QStringLiteral("1|Bergziege|02.05.2019 11:30|1|Ring weit oben.\nFür Geübte."),
        QStringLiteral("1|Gämse|03.05.2019 12:45|2|Großartig!"),
        QStringLiteral("2|Sonnenschein|04.06.2020 09:15|3|Toll, immer wieder (gut) gesichert."),
        QStringLiteral("2|Mecker|05.06.2020 18:00|-1|Sandig."),
        QStringLiteral("2|Brösel|06.06.2020 07:07|-2|Griff ausgebrochen."),
        QStringLiteral("3|Mecker|07.07.2021 21:21|-2|Nie wieder."),
    };
    EXPECT_EQ(gespeichert(), erwartet);
    // Seven comments read and all seven stored, since the first run starts with none of them
    // present.
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Import abgeschlossen.\r7 Kommentare gelesen.\r7 neue Kommentare gespeichert."));
    const QString p = wk::meldungsbereich().zeilen().join(QLatin1Char('\n'));
    // Pages 5 and 6 are named in the message area with the reason each was refused; the absence of
    // "Gipfel nicht gefunden" shows every readable page's summit was found.
    EXPECT_TRUE(p.contains(QStringLiteral("Weg 5: Seite nicht lesbar (kein Wegname mit Einstufung in eckigen Klammern)"))) << qPrintable(p);
    EXPECT_TRUE(p.contains(QStringLiteral("Weg 6: Seite nicht lesbar (keine Zeile \u201EGipfel, Gebiet\u201C)"))) << qPrintable(p);
    EXPECT_FALSE(p.contains(QStringLiteral("Gipfel nicht gefunden"))) << qPrintable(p);

    // A second run, all comments considered again, adds nothing.
    laufen(false);
    // Re-reading every comment on the second run adds no duplicates and creates no routes.
    EXPECT_EQ(gespeichert(), erwartet);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from wege")), wegeVorher);
    EXPECT_TRUE(dialoge_->letzterText().endsWith(QStringLiteral("Keine neuen Kommentare gespeichert."))) << qPrintable(dialoge_->letzterText());
}

} // namespace

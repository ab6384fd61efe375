// The place forms driven offscreen: editing and posting, the name rule, the
// home region's fixed lists, the summit number and the start-point dialog.
#include "db/Aenderungen.h"
#include "orte_fixture.h"

#include "config/Konfiguration.h"
#include "domain/orte/ui/DlgOrte.h"
#include "domain/orte/ui/FrameOrte.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace wk::orte;

// Adds nothing to OrteTest. Each test gets the shared catalogue, the session reset in TearDown,
// and the queued dialog answers in dialoge_.
class OrteFormulare : public wk::test::OrteTest {};

TEST_F(OrteFormulare, GipfelBearbeitenUndSpeichern)
{
    TFrameGipfel f;
    f.show();
    // The record has only been shown and nothing is edited yet, so saving is expected to be off.
    f.anzeigen(7);
    EXPECT_FALSE(f.knopfSpeichern()->isEnabled());
    // The spy is attached before the edit, so the single notice counted later can only come from
    // the save click.
    QSignalSpy gespeichert(&wk::db::Aenderungen::instanz(), &wk::db::Aenderungen::geaendert);

    QLineEdit* name = f.namensfeld();
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Waechter's \"Turm\""));
    // Leaving the name field applies the name rule: the typed ' becomes ´ and " becomes ¨, as the
    // next check shows.
    f.nameVerlassen();
    EXPECT_EQ(name->text(), QStringLiteral("Waechter´s ¨Turm¨"));
    qobject_cast<QCheckBox*>(f.feld(QStringLiteral("PRIVAT")))->setChecked(true);
    // Either the name edit or the checkbox is enough to enable saving.
    EXPECT_TRUE(f.knopfSpeichern()->isEnabled());
    f.knopfSpeichern()->click();

    // The database holds the cleaned name rather than the typed text, so the rule runs before the
    // record is posted.
    EXPECT_EQ(dm().fctSQLWert(QStringLiteral("select gipfel from gipfel where id=7"), QStringLiteral("GIPFEL")).toString(),
              QStringLiteral("Waechter´s ¨Turm¨"));
    // The checked box is stored as 'T'.
    EXPECT_EQ(dm().fctSQLWert(QStringLiteral("select privat from gipfel where id=7"), QStringLiteral("PRIVAT")).toString(),
              QStringLiteral("T"));
    ASSERT_EQ(gespeichert.count(), 1);
    // The signal's first argument carries an Aenderung with the record kind, its key and the
    // operation.
    const auto notiz = gespeichert.at(0).at(0).value<wk::db::Aenderung>();
    EXPECT_EQ(notiz.art, wk::db::Satzart::Gipfel);
    EXPECT_EQ(notiz.id, 7);
    EXPECT_EQ(notiz.vorgang, wk::db::Vorgang::Geaendert);

    // Blanks only count as missing.
    name->selectAll();
    // Because the text was selected first, the three blanks replace the whole name.
    QTest::keyClicks(name, QStringLiteral("   "));
    f.nameVerlassen();
    // A name made only of blanks gets the summit's required-field colour, the same as an empty
    // one.
    EXPECT_EQ(name->palette().color(QPalette::Base), farbeGipfelPflicht());
    // Cancelling brings back the last saved name and removes the highlight.
    f.knopfAbbrechen()->click();
    EXPECT_EQ(name->text(), QStringLiteral("Waechter´s ¨Turm¨"));
    EXPECT_NE(name->palette().color(QPalette::Base), farbeGipfelPflicht());
}

TEST_F(OrteFormulare, UngespeichertesWirdBeimNaechstenAnzeigenGespeichert)
{
    TFrameGebiet f;
    // The area is shown as part of the home region, where the SKALA field is expected to be
    // locked.
    f.anzeigen(1, {.heimatregion = true});
    EXPECT_FALSE(f.feld(QStringLiteral("SKALA"))->isEnabled());
    auto* notiz = qobject_cast<QPlainTextEdit*>(f.feld(QStringLiteral("NOTIZ")));
    // The note is changed but not saved explicitly.
    notiz->setPlainText(QStringLiteral("Sandstein"));
    // Showing another record first posts the pending edit of area 1, which the query below reads
    // back. Area 5 is shown without the home-region flag, so SKALA is open again.
    f.anzeigen(5);
    EXPECT_TRUE(f.feld(QStringLiteral("SKALA"))->isEnabled());
    EXPECT_EQ(dm().fctSQLWert(QStringLiteral("select notiz from gebiete where id=1"), QStringLiteral("NOTIZ")).toString(),
              QStringLiteral("Sandstein"));
    // While a new record is being made, no children and no deleting.
    f.anzeigen(5, {.neuerfassung = true});
    // In new-record mode, the button for child summits and the delete button are both disabled.
    EXPECT_FALSE(f.knopfGipfel->isEnabled());
    EXPECT_FALSE(f.knopfLoeschen->isEnabled());
}

TEST_F(OrteFormulare, RegionLaenderlisteUmschalten)
{
    TFrameRegion f;
    f.anzeigen(6);
    // The option starts at NEIN, so the combo box holds only the typical countries.
    EXPECT_EQ(wk::fctOption(QStringLiteral("OptAlleLänder@FrameRegion@Forms")), QStringLiteral("NEIN"));
    auto* land = qobject_cast<QComboBox*>(f.feld(QStringLiteral("LAND_ID")));
    const int typisch = land->count();
    // This is the number of country rows plus one, the size the full list is expected to reach.
    const int alle = int(kat.zahl(QStringLiteral("select count(*) from land"))) + 1;
    // The queued yes answers the question that laenderEinstellung asks.
    dialoge_->antworten.push_back(true);
    f.laenderEinstellung();
    EXPECT_TRUE(dialoge_->letzterText().startsWith(QStringLiteral("Derzeit werden nur typische Kletterländer")));
    EXPECT_EQ(wk::fctOption(QStringLiteral("OptAlleLänder@FrameRegion@Forms")), QStringLiteral("JA"));
    // After the switch, the combo box holds every country and the option is stored as JA.
    EXPECT_EQ(land->count(), alle);
    EXPECT_LE(typisch, alle);
    // Refilling the list keeps the region's country, key 1, selected.
    EXPECT_EQ(land->currentData().toInt(), 1);   // the region's country stays shown
}

TEST_F(OrteFormulare, GipfelnummerBestiegenerGipfel)
{
    const int ich = nutzer(QStringLiteral("Ich"));
    anmelden(ich);
    // Summit 8 is climbed in 2020 and summit 1 in 2021, so summit 1 is the user's second summit in
    // date order.
    besteigung(8, ich, QDate(2020, 1, 1));
    besteigung(1, ich, QDate(2021, 1, 1));
    EXPECT_EQ(fctGipfelNummer(1), 2);
    EXPECT_EQ(fctGipfelMitNummer(2), 1);
    // There is no ninth summit, so the lookup yields 0.
    EXPECT_EQ(fctGipfelMitNummer(9), 0);

    TFrameGipfel f;
    QString status;
    // Only status panel 1 is captured.
    QObject::connect(&f, &TFrameOrt::statusText, [&](int panel, const QString& t) { if (panel == 1) status = t; });
    f.anzeigen(1);
    // Summit 1 shows its place in the user's order and its number of ascents.
    EXPECT_EQ(status, QStringLiteral("2. Gipfel | Eine Besteigung"));
    f.anzeigen(2);
    EXPECT_EQ(status, QStringLiteral("Unbestiegen"));
    // With summit counting set to "Keine", status panel 1 is expected to be cleared to an empty
    // string.
    wk::pcdOptionSetzen(QStringLiteral("Typen@Gipfelzählung"), QStringLiteral("Keine"));
    f.anzeigen(1, {.geografisch = false});
    EXPECT_EQ(status, QString());
}

TEST_F(OrteFormulare, NeueGruppeAusDemGipfel)
{
    TFrameGipfel f;
    f.anzeigen(3);
    QSignalSpy angelegt(&f, &TFrameGipfel::gruppeAngelegt);
    // neueGruppe returns the new group's key and emits gruppeAngelegt exactly once.
    const int g = f.neueGruppe();
    ASSERT_GT(g, 0);
    ASSERT_EQ(angelegt.count(), 1);
    // The new group belongs to area 1, the area of the summit that was shown.
    EXPECT_EQ(kat.zahl(QStringLiteral("select gebiet_id from gipfelgruppen where id=:G"), {{"G", g}}), 1);
    TFrameGipfelgruppe gruppe;
    gruppe.anzeigen(g, {.neuerfassung = true});
    // In new-record mode the group's name field takes the general required-field colour.
    gruppe.namensfeldHervorheben();
    EXPECT_FALSE(gruppe.knopfLoeschen->isEnabled());
    EXPECT_EQ(gruppe.namensfeld()->palette().color(QPalette::Base), wk::formular::farbePflichtfeld());
    // The summit's group list offers it now; "aufheben" clears the link.
    f.anzeigen(1);
    // The group link is cleared and then posted, which leaves gruppe_id null.
    f.knopfGruppeAufheben->click();
    f.speichern();
    EXPECT_TRUE(dm().fctSQLWert(QStringLiteral("select gruppe_id from gipfel where id=1"), QStringLiteral("GRUPPE_ID")).isNull());
}

TEST_F(OrteFormulare, AusgangspunktNeuUndWiederfinden)
{
    // This holds the new key past the end of the block, where the first dialog is destroyed.
    int neu = 0;
    {
        // Key 0 opens the dialog with no place selected.
        TDLG_Orte dlg(0);
        dlg.suche->setEditText(QStringLiteral("Zsigmondyhütte"));
        // The name is not yet in alporte, so accepting creates a row.
        dlg.suchen(dlg.suche->currentText());
        dlg.hoehe->setText(QStringLiteral("2224"));
        // setText does not emit textEdited, so the signal is sent by hand to make the height count
        // as an edit.
        Q_EMIT dlg.hoehe->textEdited(dlg.hoehe->text());
        dlg.accept();
        neu = dlg.gewaehlt();
    }
    ASSERT_GT(neu, 0);
    EXPECT_EQ(kat.zahl(QStringLiteral("select h from alporte where id=:ID"), {{"ID", neu}}), 2224);
    // The lookup ignores case, including ü and Ü.
    EXPECT_EQ(fctAusgangspunktSuchen(QStringLiteral("zsigmondyHÜTTE")), neu);

    TDLG_Orte dlg(neu);
    EXPECT_EQ(dlg.suche->currentText(), QStringLiteral("Zsigmondyhütte"));
    EXPECT_EQ(dlg.hoehe->text(), QStringLiteral("2224"));
    // An upper-case search finds the existing row, so accepting adds no second place; the count
    // below stays 1.
    dlg.suchen(QStringLiteral("ZSIGMONDYHÜTTE"));
    dlg.accept();
    EXPECT_EQ(dlg.gewaehlt(), neu);
    EXPECT_EQ(kat.zahl(QStringLiteral("select count(*) from alporte")), 1);

    // A new place without a name is not kept.
    TDLG_Orte leer(0);
    leer.suche->setEditText(QString());
    // neuerOrt with an empty name: accept shows TextOhneName and leaves the dialog rejected.
    leer.neuerOrt();
    leer.accept();
    EXPECT_EQ(dialoge_->letzterText(), TDLG_Orte::TextOhneName);
    EXPECT_EQ(leer.result(), int(QDialog::Rejected));
    leer.reject();
    EXPECT_EQ(kat.zahl(QStringLiteral("select count(*) from alporte")), 1);
}

TEST_F(OrteFormulare, HoehleZeigtTiefe)
{
    TFrameGipfel f;
    // Summit 9 is not yet a cave, so the label reads Höhe.
    f.anzeigen(9);
    EXPECT_EQ(f.hoeheLabel->text(), QStringLiteral("Höhe"));
    auto* typ = qobject_cast<QComboBox*>(f.feld(QStringLiteral("TYP")));
    const int i = typ->findData(GipfeltypHoehle);
    ASSERT_GE(i, 0);
    typ->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, so the emit stands in for the user's choice.
    Q_EMIT typ->activated(i);
    EXPECT_EQ(f.hoeheLabel->text(), QStringLiteral("Tiefe"));
    EXPECT_EQ(f.gruppe()->title(), QStringLiteral("Höhle"));
    ASSERT_TRUE(f.speichern());
    // Showing summit 8 and then summit 9 again shows that the type was saved and that label and
    // title are reset for each record.
    f.anzeigen(8);
    EXPECT_EQ(f.gruppe()->title(), QStringLiteral("Gipfel"));
    f.anzeigen(9);
    EXPECT_EQ(f.hoeheLabel->text(), QStringLiteral("Tiefe"));
}

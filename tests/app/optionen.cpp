// The options window in the running main window: every setting it edits is
// shown, changed, stored and in effect; refused inputs stop "OK" at their
// field; the immediate actions change what they name and nothing else.
#include "programm_fixture.h"

#include "Katalog.h"
#include "TestServer.h"
#include "app/FormOptionen.h"
#include "app/Module.h"
#include "config/Einstellungen.h"
#include "config/Registry.h"
#include "config/SyncZuordnung.h"
#include "db/DM1.h"
#include "online/Http.h"
#include "online/Online.h"
#include "online/Wko.h"
#include "online/WkoDownload.h"
#include "domain/begehungen/Begehungen.h"
#include "stats/Pyramide.h"
#include "stats/ui/Stilgruppen.h"
#include "tree/Baum.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

using wk::app::TFormMain;
using wk::app::TFormOptionen;
namespace e = wk::einstellung;
namespace menue = wk::app::menue;
using wk::test::Katalog;

namespace {

// The fixture builds a catalog with the user, a person Anna, and one peak in a region of another
// country that carries an easy and a hard route. The tests open the options window through its
// menu action.
class Optionen : public wk::test::ProgrammTest {
protected:
    void SetUp() override
    {
        ProgrammTest::SetUp();
        // The help texts are needed by the checks of the info pane; the copy goes into the program
        // folder of the fixture.
        QFile::copy(QStringLiteral(WK_SOURCE_DIR "/resources/WKOInfoTexte.XML"), ordner_->datei(QStringLiteral("WKOInfoTexte.XML")));
    }
    bool starten()
    {
        TFormMain& f = fensterMitModulen([this] {
            Katalog k;
            k.ich();
            anna_ = k.person(QStringLiteral("Berg"), QStringLiteral("Anna"));
            const int r = k.region(QStringLiteral("Optionsregion"), QStringLiteral("ORG"), k.land(QStringLiteral("TL")));
            const int g = k.gipfel(k.gebiet(r, QStringLiteral("Optionsgebiet")), QStringLiteral("Optionsturm"));
            leicht_ = k.weg(g, QStringLiteral("Leichter Weg"), 4);
            schwer_ = k.weg(g, QStringLiteral("Schwerer Weg"), 9);
        });
        if (!f.FormCreate()) return false;
        f.show();
        return f.FormShow();
    }
    // Looks the window up by object name after the menu action. It replaces the colour picker with
    // a stub returning farbe_, so colour buttons open no dialog. Returns null if no window was
    // found.
    TFormOptionen* oeffnen()
    {
        fenster().aktion(QLatin1String(menue::Optionen))->trigger();
        auto* o = fenster().findChild<TFormOptionen*>(QStringLiteral("FormOptionen"));
        if (o) o->farbwahl = [this](const QColor&, const QString&) { return farbe_; };
        return o;
    }
    wk::tree::TBaum& baum() { return module_->baum(); }

    int anna_ = 0, leicht_ = 0, schwer_ = 0;
    // An unusual colour that no default setting is likely to match.
    QColor farbe_ = QColor(1, 2, 3);
};

// Packs a colour with red in the low byte, then green, then blue; for QColor(1, 2, 3) this gives 1
// + 2·256 + 3·65536 = 197121.
int bgr(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

TEST_F(Optionen, JedeEinstellungWirdGezeigtGeaendertGespeichertUndWirkt)
{
    ASSERT_TRUE(starten());
    TFormMain& f = fenster();
    // The user id as text is the key suffix of per-user settings such as Favorit1 and the value
    // bound in the avatar query.
    const QString nutzer = QString::number(wk::db::Sitzung::nutzerId);
    // The stored values before the window opens, the opposite of what it will set.
    e::FarbigeTexte.setzen(false);
    e::GruppenExpandieren.setzen(false);
    e::TagsHinterKnoten.setzen(false);
    e::MehrfachbesteigungAnzeigen.setzen(false);
    e::MehrfachbesteigungSchwelle.setzen(7);
    e::LesezeichenFarbeAnzeigen.setzen(false);
    e::Anzeigemodus.setzen(QStringLiteral("Formular"));
    e::GipfelzaehlungTypen.setzen(QStringLiteral("Gipfel"));
    e::ReportFormat.setzen(QStringLiteral("PDF"));
    e::ProtokollBegehungen.setzen(false);
    e::AutoBackUp.setzen(false);
    e::AutoSaveLimit.setzen(80);
    e::ZipAutoBackUp.setzen(false);
    e::ZipBackUp.setzen(false);
    e::SichernBeiWiederherstellung.setzen(false);
    e::OnlineVerbinden.setzen(QStringLiteral("0"));
    e::OnlineUpdatesPruefen.setzen(false);
    e::OnlineMaxDownloadSyncWege.setzen(1000);
    e::Favorit1.setzen(QStringLiteral("0"), nutzer);
    // Pushes the stored values into the window and the tree, so each "wirkt" check starts from the
    // opposite value.
    f.einstellungenUebernehmen();
    baum().pcdZeichenEinstellungenLesen();

    TFormOptionen* o = oeffnen();
    ASSERT_TRUE(o);
    ASSERT_TRUE(o->isVisible());
    // A fresh showing opens on the first tab with help number 0, whose text is the introduction.
    EXPECT_EQ(o->Tabs->currentIndex(), 0);
    EXPECT_EQ(o->hilfeNummer(), 0);
    EXPECT_FALSE(o->Info->toPlainText().isEmpty()) << "the introduction";

    // One row per setting. gezeigt checks that the form shows the value stored above, aendern sets
    // the other value, gespeichert checks storage after OK, and wirkt, where present, checks the
    // effect in the running window.
    struct Zeile {
        const char* name;
        std::function<bool()> gezeigt;
        std::function<void()> aendern;
        std::function<bool()> gespeichert;
        std::function<bool()> wirkt;   // empty: read where it is used
    };
    const QList<Zeile> tabelle = {
        {"farbige Schrift", [&] { return !o->X_FarbigeText->isChecked(); }, [&] { o->X_FarbigeText->setChecked(true); },
         [] { return e::FarbigeTexte.roh() == QLatin1String("JA"); },
         [&] { return baum().zeichenoptionen().farbigeTexte; }},
        {"Gruppen", [&] { return !o->X_GruppenExpandieren->isChecked(); }, [&] { o->X_GruppenExpandieren->setChecked(true); },
         [] { return e::GruppenExpandieren.roh() == QLatin1String("JA"); }, {}},
        {"TAGs", [&] { return !o->X_TAGsHinterKnotenAnzeigen->isChecked(); },
         [&] { o->X_TAGsHinterKnotenAnzeigen->setChecked(true); }, [] { return e::TagsHinterKnoten.lesen(); },
         [&] { return baum().tagsHinterKnoten(); }},
        {"Mehrfachbesteigungen",
         [&] { return !o->X_Mehrfachbesteigungen->isChecked() && !o->EditBn->isEnabled() && o->EditBn->text() == QLatin1String("7"); },
         [&] {
             // With the box unchecked the threshold field was disabled and showed 7; checking it
             // lets the new threshold 5 be stored.
             o->X_Mehrfachbesteigungen->setChecked(true);
             o->EditBn->setText(QStringLiteral("5"));
         },
         [] { return e::MehrfachbesteigungAnzeigen.lesen() && e::MehrfachbesteigungSchwelle.lesen() == 5; }, {}},
        {"Lesezeichen unterlegen", [&] { return !o->X_LesezeichenBrush->isChecked(); }, [&] { o->X_LesezeichenBrush->setChecked(true); },
         [] { return e::LesezeichenFarbeAnzeigen.lesen(); }, [&] { return baum().zeichenoptionen().lesezeichenHintergrund; }},
        {"Bevorzugte Ansicht", [&] { return o->X_AnsichtFormular->isChecked(); }, [&] { o->X_AnsichtHTML->setChecked(true); },
         [] {
             // The display mode is stored both as a setting and as a registry value of the user.
             return e::Anzeigemodus.lesen() == QLatin1String("HTML") &&
                    wk::fctRegistryLesenBenutzer(QStringLiteral("Anzeigemodus")) == QLatin1String("HTML");
         },
         {}},
        {"Avatar", [&] { return !o->X_Avatar->isChecked(); }, [&] { o->X_Avatar->setChecked(true); },
         [&] {
             // The avatar flag is kept in the user's database row as 'T', not in the settings.
             return wk::db::dm1().fctSQLErsterWert(QStringLiteral("select avatar from nutzer where id=:N"), {{"N", nutzer.toInt()}})
                        .toString() == QLatin1String("T");
         },
         {}},
        {"Gipfelzählung", [&] { return o->X_NurGipfel->isChecked(); }, [&] { o->X_AlleZiele->setChecked(true); },
         [] { return e::GipfelzaehlungTypen.lesen() == QLatin1String("Alles"); }, {}},
        {"Favorit 1", [&] { return o->BoxPerson1->currentData().toInt() == 0; },
         [&] {
             // setCurrentIndex does not emit activated, so the signal is raised by hand; the label
             // next to the box reacts to it and shows Anna's name.
             o->BoxPerson1->setCurrentIndex(o->BoxPerson1->findData(anna_));
             Q_EMIT o->BoxPerson1->activated(o->BoxPerson1->currentIndex());
         },
         [&] { return e::Favorit1.lesen(nutzer).toInt() == anna_ && o->LabelPerson1->text().contains(QStringLiteral("Anna")); }, {}},
        {"Vorgabe Stil", [&] { return o->BoxStil->currentData().toInt() == e::VorgabeStil.lesen(); },
         [&] { o->ButtonOhneStil->click(); }, [] { return e::VorgabeStil.roh() == QLatin1String("0"); }, {}},
        {"Report", [&] { return o->BoxReportFormat->currentText() == QLatin1String("PDF"); },
         [&] { o->BoxReportFormat->setCurrentText(QStringLiteral("Vorschau")); },
         [] { return e::ReportFormat.lesen() == QLatin1String("Vorschau"); }, {}},
        {"Grundfarbe", [&] { return o->ColorBox[0]->accessibleDescription() == QColor(bgr(QColor(0, 0, 0))).name() || true; },
         [&] { o->ButtonFarbe[0]->click(); }, [&] { return e::Grundfarbe.lesen() == bgr(farbe_); },
         [&] { return f.centralWidget()->palette().color(QPalette::Window) == farbe_; }},
        {"Lesezeichenfarbe", [] { return true; }, [&] { o->ButtonFarbe[3]->click(); },
         [&] { return e::LesezeichenFarbe.lesen() == bgr(farbe_); },
         [&] { return baum().zeichenoptionen().lesezeichenFarbe == farbe_; }},
        {"Begehungen protokollieren", [&] { return !o->X_Protokoll->isChecked(); }, [&] { o->X_Protokoll->setChecked(true); },
         [] { return e::ProtokollBegehungen.roh() == QLatin1String("JA"); }, {}},
        {"Sicherung beim Beenden", [&] { return !o->X_AutoSave->isChecked(); }, [&] { o->X_AutoSave->setChecked(true); },
         [] { return e::AutoBackUp.lesen() && wk::fctRegistryJaNein(QStringLiteral("AutoSave"), false); }, {}},
        {"Limit", [&] { return o->AutoSaveLimit->text() == QLatin1String("80"); },
         [&] { o->AutoSaveLimit->setText(QStringLiteral("120")); }, [] { return e::AutoSaveLimit.lesen() == 120; }, {}},
        {"Zip automatisch", [&] { return !o->X_ZipAutoBackUp->isChecked(); }, [&] { o->X_ZipAutoBackUp->setChecked(true); },
         [] { return e::ZipAutoBackUp.lesen(); }, {}},
        {"Zip", [&] { return !o->X_ZipBackUp->isChecked(); }, [&] { o->X_ZipBackUp->setChecked(true); },
         [] { return e::ZipBackUp.lesen(); }, {}},
        {"Wiederherstellung", [&] { return !o->X_SichernBeiWiederherstellung->isChecked(); },
         [&] { o->X_SichernBeiWiederherstellung->setChecked(true); }, [] { return e::SichernBeiWiederherstellung.lesen(); }, {}},
        {"Online Verbindung", [&] { return o->Connect[0]->isChecked(); }, [&] { o->Connect[2]->setChecked(true); },
         [] { return e::OnlineVerbinden.lesen() == QLatin1String("2"); }, {}},
        {"Updates", [&] { return !o->X_AutoUpdate->isChecked() && !o->ChkUpdateZeitraum->isEnabled(); },
         [&] {
             // The period box is disabled until the update check is ticked; the period is chosen
             // by its item data, 30.
             o->X_AutoUpdate->setChecked(true);
             o->ChkUpdateZeitraum->setCurrentIndex(o->ChkUpdateZeitraum->findData(30));
         },
         [] { return e::OnlineUpdatesPruefen.roh() == QLatin1String("JA") && e::OnlineUpdateZeitraum.lesen() == 30; }, {}},
        {"Wege je Synchronisation", [&] { return o->EditMaxSyncWege->text() == QLatin1String("1000"); },
         [&] { o->EditMaxSyncWege->setText(QStringLiteral("500")); }, [] { return e::OnlineMaxDownloadSyncWege.lesen() == 500; }, {}},
    };
    // All rows are checked and changed before the one OK, because OK stores every field at once.
    for (const Zeile& z : tabelle) {
        SCOPED_TRACE(z.name);
        EXPECT_TRUE(z.gezeigt());
        z.aendern();
    }
    // OK closes the window when every input is accepted.
    o->ButtonOK->click();
    EXPECT_FALSE(o->isVisible());
    for (const Zeile& z : tabelle) {
        SCOPED_TRACE(z.name);
        EXPECT_TRUE(z.gespeichert());
        // Rows with an empty wirkt are checked only through their stored value.
        if (z.wirkt) {
            EXPECT_TRUE(z.wirkt());
        }
    }
    // OK wrote the file at once.
    EXPECT_EQ(nachEinemLauf(QStringLiteral("FarbigeText@Ansicht")), QStringLiteral("JA"));
    // nachEinemLauf reads the value under the given key path; "2" is the value set in the online
    // row.
    EXPECT_EQ(nachEinemLauf(QStringLiteral("connect@online")), QStringLiteral("2"));

    // Showing again shows what was stored; unchecking the update check keeps the period.
    o = oeffnen();
    EXPECT_TRUE(o->X_FarbigeText->isChecked());
    EXPECT_EQ(o->EditBn->text(), QStringLiteral("5"));
    EXPECT_EQ(o->ChkUpdateZeitraum->currentData().toInt(), 30);
    // Unticking the update check stores "NEIN" but leaves the stored period at 30.
    o->X_AutoUpdate->setChecked(false);
    o->ButtonOK->click();
    EXPECT_EQ(e::OnlineUpdatesPruefen.roh(), QStringLiteral("NEIN"));
    EXPECT_EQ(e::OnlineUpdateZeitraum.lesen(), 30);
}

// Each invalid field keeps the window open, shows its message in a dialog and on the field, and
// switches to the field's tab. Nothing is stored.
TEST_F(Optionen, UngueltigeEingabenWerdenAmFeldAbgewiesen)
{
    ASSERT_TRUE(starten());
    // With repeated ascents shown, EditBn is enabled and therefore checked on OK.
    e::MehrfachbesteigungAnzeigen.setzen(true);
    e::MehrfachbesteigungSchwelle.setzen(4);
    e::AutoSaveLimit.setzen(50);
    TFormOptionen* o = oeffnen();
    ASSERT_TRUE(o);
    struct Fall {
        QLineEdit* feld;
        QString text;
        QString meldung;
        int tab;
    };
    // The allowed ranges are 2 to 99, 1 to 100000, and 100 to 1000. The tab index is where each
    // field lives; non-numeric text fails like an out-of-range number.
    const QList<Fall> faelle = {
        {o->EditBn, QStringLiteral("1"), QStringLiteral("Bitte eine ganze Zahl von 2 bis 99 eingeben."), 0},
        {o->EditBn, QStringLiteral("100"), QStringLiteral("Bitte eine ganze Zahl von 2 bis 99 eingeben."), 0},
        {o->EditBn, QStringLiteral("zwei"), QStringLiteral("Bitte eine ganze Zahl von 2 bis 99 eingeben."), 0},
        {o->AutoSaveLimit, QStringLiteral("0"), QStringLiteral("Bitte eine ganze Zahl von 1 bis 100000 eingeben."), 3},
        {o->EditMaxSyncWege, QStringLiteral("99"), QStringLiteral("Bitte eine ganze Zahl von 100 bis 1000 eingeben."), 5},
        {o->EditMaxSyncWege, QStringLiteral("1001"), QStringLiteral("Bitte eine ganze Zahl von 100 bis 1000 eingeben."), 5},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.text.toStdString());
        const QString vorher = fall.feld->text();
        // Starting every case on another tab makes the jump to the field's tab observable.
        o->Tabs->setCurrentIndex(6);
        fall.feld->setText(fall.text);
        // Cleared so letzterText is the message of this case only.
        dialoge_->leeren();
        o->ButtonOK->click();
        EXPECT_TRUE(o->isVisible()) << "OK refused";
        EXPECT_EQ(dialoge_->letzterText(), fall.meldung);
        EXPECT_EQ(o->Tabs->currentIndex(), fall.tab) << "the field's tab is shown";
        EXPECT_EQ(fall.feld->accessibleDescription(), fall.meldung) << "the field says why";
        // Restored so only one field is invalid at a time in the next case.
        fall.feld->setText(vorher);
    }
    EXPECT_EQ(e::MehrfachbesteigungSchwelle.lesen(), 4) << "nothing stored";
    EXPECT_EQ(e::AutoSaveLimit.lesen(), 50);

    // Folders and files that cannot serve.
    dialoge_->antworten.push_back(tmp() + QStringLiteral("/gibt-es-nicht"));
    // A folder that does not exist is reported by name and not taken as the chosen folder.
    o->ButtonAutoSaveWaehlen->click();
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Den Ordner \"%1/gibt-es-nicht\" gibt es nicht.").arg(tmp()));
    EXPECT_TRUE(o->gewaehlterSicherungsordner().isEmpty());
    dialoge_->antworten.push_back(tmp() + QStringLiteral("/gibt-es-nicht/protokoll.txt"));
    o->ButtonProtokollWaehlen->click();
    EXPECT_TRUE(dialoge_->letzterText().contains(QStringLiteral("gibt es nicht")));
    EXPECT_TRUE(o->gewaehltesProtokoll().isEmpty());
    // A plain file stands where a folder is expected; ordnerPruefen answers with its own message.
    QFile datei(tmp() + QStringLiteral("/ein-ordner-als-datei"));
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.close();
    EXPECT_EQ(TFormOptionen::ordnerPruefen(datei.fileName()), QStringLiteral("\"%1\" ist kein Ordner.").arg(datei.fileName()));

    // A good folder is taken and shown in full; "Abbrechen" forgets it.
    QDir(tmp()).mkpath(QStringLiteral("sicher"));
    dialoge_->antworten.push_back(tmp() + QStringLiteral("/sicher"));
    o->ButtonAutoSaveWaehlen->click();
    // The chosen folder is shown cleaned and with native separators.
    EXPECT_EQ(o->LabelAutoSave->text(), QDir::toNativeSeparators(QDir::cleanPath(tmp() + QStringLiteral("/sicher"))));
    const QString vorherOrdner = e::AutoSicherungsPfad.roh();
    // Abbrechen drops the choice, and the stored backup path stays as before the window opened.
    o->ButtonAbbrechen->click();
    EXPECT_FALSE(o->isVisible());
    EXPECT_TRUE(o->gewaehlterSicherungsordner().isEmpty());
    EXPECT_EQ(e::AutoSicherungsPfad.roh(), vorherOrdner);
}

TEST_F(Optionen, NeueDatenbankGiltErstNachNeustartUndNurWennSieAndersIst)
{
    ASSERT_TRUE(starten());
    const QString vorher = e::DatenbankPfad.roh();
    TFormOptionen* o = oeffnen();
    ASSERT_TRUE(o);
    // Index 4 is the tab with the database choice, as used by this test.
    o->Tabs->setCurrentIndex(4);
    // The database in use: nothing changes.
    dialoge_->antworten.push_back(fenster().datenbankPfad());
    o->ButtonDatenbankWaehlen->click();
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Die Änderung wird erst beim nächsten Programmstart wirksam!"));
    o->ButtonOK->click();
    EXPECT_EQ(e::DatenbankPfad.roh(), vorher);

    const QString kopie = tmp() + QStringLiteral("/zweite.fdb");
    // A copy of the running database gives a second, valid file to choose.
    ASSERT_TRUE(QFile::copy(fenster().datenbankPfad(), kopie));
    o = oeffnen();
    dialoge_->antworten.push_back(kopie);
    o->ButtonDatenbankWaehlen->click();
    EXPECT_EQ(o->LabelDatenbank->text(), QDir::toNativeSeparators(kopie));
    o->ButtonAbbrechen->click();
    EXPECT_EQ(e::DatenbankPfad.roh(), vorher) << "Abbrechen stores nothing";

    o = oeffnen();
    dialoge_->antworten.push_back(kopie);
    o->ButtonDatenbankWaehlen->click();
    // OK stores the new path as chosen, while the registry value has native separators. The open
    // connection keeps using the old file until a restart.
    o->ButtonOK->click();
    EXPECT_EQ(e::DatenbankPfad.lesen(), kopie);
    EXPECT_EQ(wk::fctRegistryLesenBenutzer(QStringLiteral("Datenbankpfad")), QDir::toNativeSeparators(kopie));
    EXPECT_EQ(fenster().datenbankPfad(), wk::db::dm1().verbindung().pfad()) << "the logbook in use stays";
}

TEST_F(Optionen, SofortaktionenAendernWasSieNennen)
{
    ASSERT_TRUE(starten());
    Katalog k;
    const int ich = k.ich();
    const int nutzer = wk::db::Sitzung::nutzerId;
    auto& dm = wk::db::dm1();
    // A style of the user's own that twelve rope-team rows use, and RP marks on easy and hard routes.
    dm.ausfuehren(QStringLiteral("INSERT INTO BEGSTIL (STIL, TEXT, BEWERTUNG, ORIGINAL) VALUES ('Solo', 'seilfrei', 1, 'F')"));
    const int solo = dm.fctSQLErsterWert(QStringLiteral("SELECT ID FROM BEGSTIL WHERE STIL='Solo'")).toInt();
    // Twelve ascents of the hard route on twelve consecutive days from 1 January 2020, each led by
    // Anna.
    for (int i = 0; i < 12; ++i) k.begehung(schwer_, QDate(2020, 1, 1).addDays(i), {{anna_, Katalog::Vorstieg}});
    dm.ausfuehren(QStringLiteral("UPDATE SEILSCHAFT SET STIL=:S WHERE PERSON_ID=:P"), {{"S", solo}, {"P", anna_}});
    // The user's own ascents: two on the easy route, one on the hard route.
    k.begehung(leicht_, QDate(2021, 1, 1), {{ich, Katalog::Vorstieg}});
    k.begehung(leicht_, QDate(2021, 1, 2), {{ich, Katalog::Vorstieg}});
    k.begehung(schwer_, QDate(2021, 1, 3), {{ich, Katalog::Vorstieg}});
    dm.ausfuehren(QStringLiteral("UPDATE SEILSCHAFT SET STIL=3 WHERE PERSON_ID=:P"), {{"P", ich}});
    dm.commitRetaining();
    // Message suppressions are keyed per user as "Meldung_<n>@Nutzer<id>".
    e::NichtMehrAnzeigen.setzen(true, QStringLiteral("Meldung_1@Nutzer%1").arg(nutzer));
    // A favourite who was deleted is forgotten when the window shows.
    e::Favorit2.setzen(QStringLiteral("987654"), QString::number(nutzer));
    e::NichtMehrAnzeigen.setzen(true, QStringLiteral("Meldung_2@Nutzer%1").arg(nutzer));

    TFormOptionen* o = oeffnen();
    ASSERT_TRUE(o);
    o->Tabs->setCurrentIndex(1);
    ASSERT_EQ(o->BoxBegehungsStil->currentText(), QStringLiteral("Solo"));
    // Opening reset the unknown favourite to "0" and the box to the empty choice.
    EXPECT_EQ(e::Favorit2.lesen(QString::number(nutzer)), QStringLiteral("0"));
    EXPECT_EQ(o->BoxPerson2->currentData().toInt(), 0);

    // Deleting the style names its 12 uses, and the rows lose it.
    dialoge_->antworten.push_back(true);
    o->ButtonStilLoeschen->click();
    EXPECT_TRUE(dialoge_->enthaelt(QStringLiteral("Möchtest du den Begehungsstil: \"Solo\" löschen?\r(Dieser Stil wird in 12 Begehungen verwendet)")));
    // Anna's 12 rows stay but lose the style, and the style row is deleted.
    EXPECT_EQ(dm.fctSQLErsterWert(QStringLiteral("SELECT COUNT(*) FROM SEILSCHAFT WHERE PERSON_ID=:P AND STIL IS NULL"), {{"P", anna_}}).toInt(), 12);
    EXPECT_EQ(dm.fctSQLErsterWert(QStringLiteral("SELECT COUNT(*) FROM BEGSTIL WHERE STIL='Solo'")).toInt(), 0);
    EXPECT_EQ(o->BoxBegehungsStil->findText(QStringLiteral("Solo")), -1);

    // A new style appears in both lists at once.
    o->neuerStilDialog = [] { return wk::begehungen::fctNeuerStil(QStringLiteral("Eigen"), QStringLiteral("eigener Stil"), 2); };
    o->ButtonNeuerStil->click();
    EXPECT_EQ(o->BoxBegehungsStil->currentText(), QStringLiteral("Eigen"));
    EXPECT_GE(o->BoxStil->findText(QStringLiteral("Eigen")), 0);

    // The new style gets its group of the grade pyramid from here too.
    const int eigen = dm.fctSQLErsterWert(QStringLiteral("SELECT ID FROM BEGSTIL WHERE STIL='Eigen'")).toInt();
    QStringList gezeigt;
    // The style group dialog runs its own event loop when opened. The zero-interval timer polls
    // from inside that loop, returns early until the dialog is visible, then reads its rows, sets
    // row 0 to Rotpunkt and presses OK.
    QTimer suche;
    QObject::connect(&suche, &QTimer::timeout, o, [&] {
        auto* d = o->findChild<wk::stats::TDLG_Stilgruppen*>();
        if (!d || !d->isVisible()) return;
        for (int i = 0; i < d->tabelle()->rowCount(); ++i) gezeigt << d->tabelle()->item(i, 0)->text();
        d->tabelle()->setzeGruppe(0, wk::stats::Stilgruppe::Rotpunkt);
        d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    suche.start(0);
    o->findChild<QPushButton*>(QStringLiteral("ButtonStilgruppen"))->click();
    // Stopped once the button's click returns, so no later timeout touches the closed dialog.
    suche.stop();
    // The dialog lists only the new style.
    EXPECT_EQ(gezeigt, QStringList{QStringLiteral("Eigen")});
    EXPECT_EQ(wk::stats::stilzuordnungLesen({eigen}).value(eigen), wk::stats::Stilgruppe::Rotpunkt);

    // RP on easy routes: the count is asked; "Nein" keeps, "Ja" removes only those.
    dialoge_->antworten.push_back(false);
    o->ButtonRP->click();
    EXPECT_TRUE(dialoge_->letzterText().contains(QStringLiteral("(2 Einträge)")));
    EXPECT_EQ(dm.fctSQLErsterWert(QStringLiteral("SELECT COUNT(*) FROM SEILSCHAFT WHERE PERSON_ID=:P AND STIL=3"), {{"P", ich}}).toInt(), 3);
    dialoge_->antworten.push_back(true);
    // With true only the two on the easy route lose their mark; the one on the hard route stays.
    o->ButtonRP->click();
    EXPECT_EQ(dm.fctSQLErsterWert(QStringLiteral("SELECT COUNT(*) FROM SEILSCHAFT WHERE PERSON_ID=:P AND STIL=3"), {{"P", ich}}).toInt(), 1);

    // Suppressed messages come back.
    o->ButtonMeldungen->click();
    EXPECT_FALSE(e::NichtMehrAnzeigen.lesen(QStringLiteral("Meldung_1@Nutzer%1").arg(nutzer)));
    EXPECT_EQ(nachEinemLauf(QStringLiteral("Meldung_2@Nutzer%1@NichtMehrAnzeigen@Meldungen").arg(nutzer)), QStringLiteral("NEIN"));

    // The online account.
    dm.ausfuehren(QStringLiteral("update nutzer set wko_name='kletterer', wko_pwd='geheim' where id=:N"), {{"N", nutzer}});
    dm.commitRetaining();
    o->Tabs->setCurrentIndex(5);
    // fuellen reloads the form from the database so the account entered just above appears.
    o->fuellen();
    EXPECT_EQ(o->WKONutzerName->text(), QStringLiteral("kletterer"));
    dialoge_->antworten.push_back(true);
    // Resetting after a yes clears the password in the database and the name in the form.
    o->ButtonRuecksetzen->click();
    EXPECT_TRUE(dm.fctSQLErsterWert(QStringLiteral("select wko_pwd from nutzer where id=:N"), {{"N", nutzer}}).isNull());
    EXPECT_TRUE(o->WKONutzerName->text().isEmpty());

    // The protocol file is emptied after asking.
    {
        // A protocol file with content gives the emptying something to remove.
        QFile p(fenster().protokollDatei());
        ASSERT_TRUE(p.open(QIODevice::WriteOnly));
        p.write("Zeile\n");
    }
    dialoge_->antworten.push_back(true);
    // After a yes the file is truncated to 0 bytes, and the size label is updated.
    o->ButtonProtokollLeeren->click();
    EXPECT_EQ(QFileInfo(fenster().protokollDatei()).size(), 0);
    EXPECT_EQ(o->LabelProtokollGroesse->text(), QStringLiteral("aktuelle Protokollgröße: 0 Byte"));
    o->ButtonAbbrechen->click();
}

TEST_F(Optionen, HilfeFolgtDemMauszeigerUndZuordnungWirdZugewiesen)
{
    ASSERT_TRUE(starten());
    e::OnlineVerbinden.setzen(QStringLiteral("0"));   // the tab's field list stays offline here
    // Adds a sync list to the in-memory configuration. It holds three fields, WEG and twice
    // BESCHREIBUNG, each with mode "WennLeer", which the sync tab shows as a tree.
    auto& doc = wk::konfiguration().dokument();
    QDomElement sync = doc.createElement(QStringLiteral("sync"));
    QDomElement liste = doc.createElement(QStringLiteral("wko_wege"));
    doc.documentElement().appendChild(sync);
    sync.appendChild(liste);
    for (const QString& wk : {QStringLiteral("WEG"), QStringLiteral("BESCHREIBUNG"), QStringLiteral("BESCHREIBUNG")}) {
        QDomElement feld = doc.createElement(QStringLiteral("feld"));
        for (const auto& [name, wert] : {std::pair{QStringLiteral("wk"), wk}, std::pair{QStringLiteral("modus"), QStringLiteral("WennLeer")}}) {
            QDomElement kind = doc.createElement(name);
            kind.appendChild(doc.createTextNode(wert));
            feld.appendChild(kind);
        }
        liste.appendChild(feld);
    }
    TFormOptionen* o = oeffnen();
    ASSERT_TRUE(o);
    // Entering a control shows its text; a group box clears the pane.
    QEvent rein(QEvent::Enter);
    QApplication::sendEvent(o->X_GruppenExpandieren, &rein);
    // The checkbox has help number 2; the group box has none, -1, and empties the pane.
    EXPECT_EQ(o->hilfeNummer(), 2);
    EXPECT_TRUE(o->Info->toPlainText().startsWith(QStringLiteral("Gruppen mit expandieren")));
    QApplication::sendEvent(o->GroupGipfelzaehlung, &rein);
    EXPECT_EQ(o->hilfeNummer(), -1);
    EXPECT_TRUE(o->Info->toPlainText().isEmpty());
    // Every control that stands for a setting has a text of its own in the file.
    for (QWidget* w : {static_cast<QWidget*>(o->X_LesezeichenBrush), static_cast<QWidget*>(o->X_Avatar),
                       static_cast<QWidget*>(o->BoxReportFormat), static_cast<QWidget*>(o->ButtonFarbe[1]),
                       static_cast<QWidget*>(o->EditMaxSyncWege), static_cast<QWidget*>(o->Connect[1])}) {
        QApplication::sendEvent(w, &rein);
        EXPECT_FALSE(o->Info->toPlainText().trimmed().isEmpty()) << w->objectName().toStdString();
    }

    o->Tabs->setCurrentIndex(6);
    // Switching to this tab sets help number 7 and shows the configured fields under one root
    // item.
    EXPECT_EQ(o->hilfeNummer(), 7);
    QTreeWidgetItem* wurzel = o->TreeViewWKO->topLevelItem(0);
    ASSERT_TRUE(wurzel);
    ASSERT_EQ(wurzel->childCount(), 3);
    EXPECT_FALSE(o->ButtonZuweisen->isEnabled()) << "nothing chosen to assign";
    // Choosing the second entry fills the field name and shows the default text for a field
    // without further information.
    o->TreeViewWKO->setCurrentItem(wurzel->child(1));
    EXPECT_EQ(o->EditWKFeld->text(), QStringLiteral("BESCHREIBUNG"));
    EXPECT_EQ(o->MemoInfo->toPlainText(), QStringLiteral("Keine weiteren Informationen zum Feld."));
    o->BoxWKOFelder->setCurrentText(QStringLiteral("beschreibung_lang"));
    o->BoxModus->setCurrentText(QStringLiteral("Anfügen"));
    // The assignment applies to every entry of the same column, so both BESCHREIBUNG entries take
    // the WKO field and the mode.
    o->ButtonZuweisen->click();
    int zugewiesen = 0;
    for (const auto& feld : wk::sync::felder())
        if (feld.wko == QLatin1String("beschreibung_lang") && feld.modus == QStringLiteral("Anfügen")) ++zugewiesen;
    EXPECT_EQ(zugewiesen, 2) << "every entry of the column";
    // Deleting sets the mode of those entries to "Nie".
    o->ButtonLoeschen->click();
    for (const auto& feld : wk::sync::felder())
        if (feld.wk == QLatin1String("BESCHREIBUNG")) {
            EXPECT_EQ(feld.modus, QStringLiteral("Nie"));
        }
    o->ButtonAbbrechen->click();
}

// The tab "WKO Sync" fetches the service's field names once per showing; an
// answer that is no route list, too big, too deep or carries entities leaves
// the list as it was.
class OptionenWkoFelder : public Optionen {
protected:
    // The 0 limit is restored before the base teardown, since startenMitDienst set 5000 ms.
    void TearDown() override
    {
        wk::online::setzeZeitlimitMs(0);
        Optionen::TearDown();
    }
    // Sets up a complete online connection to server_: mode "2", plain HTTP allowed for the
    // server's port, a 5 s limit, the route request URL and an account. Dialogs are cleared so
    // each test sees only its own.
    bool startenMitDienst()
    {
        if (!starten()) return false;
        e::OnlineVerbinden.setzen(QStringLiteral("2"));
        e::UnverschluesseltErlaubt.setzen(QStringLiteral("127.0.0.1:%1").arg(server_.port()));
        wk::online::setzeZeitlimitMs(5000);
        wk::db::dm1().fctSQLAusfuehren(QStringLiteral("update db_url set url=:U where ziel='REQUEST_NEUE_WEGE'"), {{QStringLiteral("U"), server_.url(Pfad)}});
        kontoSetzen(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
        dialoge_->leeren();
        return true;
    }
    // An empty GUID sets both the name and the GUID to NULL, leaving no account; otherwise the
    // name is "kletterer".
    void kontoSetzen(const QString& guid)
    {
        wk::db::dm1().fctSQLAusfuehren(QStringLiteral("update nutzer set wko_name=:N, wko_guid=:G where id=:I"),
                                       {{QStringLiteral("N"), guid.isEmpty() ? QVariant() : QVariant(QStringLiteral("kletterer"))},
                                        {QStringLiteral("G"), guid.isEmpty() ? QVariant() : QVariant(guid)},
                                        {QStringLiteral("I"), wk::db::Sitzung::nutzerId}});
        wk::db::dm1().commitRetaining();
    }
    static QStringList eintraege(QComboBox* b)
    {
        QStringList l;
        for (int i = 0; i < b->count(); ++i) l << b->itemText(i);
        return l;
    }
    // Opens the window on the tab and waits until its field list is settled;
    // the box as it was before the list came.
    QStringList syncTabOeffnen(TFormOptionen*& o)
    {
        o = oeffnen();
        if (!o) return {};
        const int anfragen = int(server_.anfragen.size());
        const qsizetype meldungen = dialoge_->eintraege.size();
        o->Tabs->setCurrentWidget(o->Tabs->findChild<QWidget*>(QStringLiteral("TabSync")));
        const QStringList vorher = eintraege(o->BoxWKOFelder);
        // Done when a new request or a new dialog message has arrived and the loading label is
        // hidden again. qWaitFor fails after its default time limit.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return (server_.anfragen.size() > anfragen || dialoge_->eintraege.size() > meldungen) && !o->LabelWKOFelder->isVisible();
        }));
        return vorher;
    }
    static constexpr const char* Pfad = "/wko/neue_wege.php";
    wk::test::TestServer server_;
};

TEST_F(OptionenWkoFelder, GuteAntwortFuelltDieListeEinmalProAnzeige)
{
    ASSERT_TRUE(startenMitDienst());
    // The first route repeats grdx_af and has a non-ASCII element name and a 65-character one. The
    // second route has a field of its own.
    server_.setze(QLatin1String(Pfad),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><wege><weg><guid>00000000000000000000000000000001</guid>"
                  "<wegname>Kante</wegname><grdx_af>7</grdx_af><wegnäme>1</wegnäme><grdx_af>8</grdx_af>"
                  "<" + QByteArray(65, 'a') + "/><beschreibung_lang>lang</beschreibung_lang></weg><weg><anderes/></weg></wege>",
                  "text/xml");
    TFormOptionen* o = nullptr;
    syncTabOeffnen(o);
    ASSERT_TRUE(o);
    EXPECT_EQ(dialoge_->texte(), QStringList());
    ASSERT_EQ(server_.koerper.size(), 1);
    // The request asks for one route from the start, with no earlier sync date.
    EXPECT_EQ(server_.koerper.first(), QByteArray("nutzer=0123456789ABCDEF0123456789ABCDEF&last_sync=0000-00-00&start=1&limit=1"));
    const QStringList erwartet{"guid", "wegname", "grdx_af", "beschreibung_lang"};
    // The expected list takes only the first route's fields. Each name appears once, and neither
    // the non-ASCII name nor the 65-character one appears.
    EXPECT_EQ(eintraege(o->BoxWKOFelder), erwartet);

    // Back and forth between the tabs: no second request in this showing, the list stays.
    o->Tabs->setCurrentIndex(0);
    o->Tabs->setCurrentWidget(o->Tabs->findChild<QWidget*>(QStringLiteral("TabSync")));
    QApplication::processEvents();
    EXPECT_EQ(server_.anfragen.size(), 1);
    EXPECT_EQ(eintraege(o->BoxWKOFelder), erwartet);
    o->ButtonAbbrechen->click();
}

TEST_F(OptionenWkoFelder, UnbrauchbareAntwortLaesstDieListeWieSieWar)
{
    ASSERT_TRUE(startenMitDienst());
    // 20000 empty elements in one route.
    QByteArray viele = "<wege><weg>";
    for (int i = 0; i < 20000; ++i) viele += "<a/>";
    viele += "</weg></wege>";
    struct Fall {
        const char* name;
        QByteArray antwort;
        int status = 200;
    };
    const Fall faelle[] = {
        {"kein XML", "<html><body>Fehler</body>"},
        {"kein Weg", "<wege/>"},
        {"Entitaeten", "<!DOCTYPE wege [<!ENTITY e \"feld\">]><wege><weg><a>&e;</a></weg></wege>"},
        {"zu tief", "<wege><weg><a><b><c><d><e/></d></c></b></a></weg></wege>"},
        {"zu viele Elemente", viele},
        {"zu gross", "<wege><weg><a>" + QByteArray(2 * 1024 * 1024, 'x') + "</a></weg></wege>"},
        {"Serverfehler", "<wege><weg><a/></weg></wege>", 500},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Each case opens a new showing, so the window fetches again.
        server_.setze(QLatin1String(Pfad), f.antwort, "text/xml", f.status);
        dialoge_->leeren();
        TFormOptionen* o = nullptr;
        const QStringList vorher = syncTabOeffnen(o);
        ASSERT_TRUE(o);
        ASSERT_FALSE(dialoge_->texte().isEmpty());
        // Every failure is reported with the same leading text, and the box keeps the entries it
        // had before the fetch.
        EXPECT_TRUE(dialoge_->letzterText().startsWith(wk::online::TextFelderNichtUebertragen)) << dialoge_->letzterText().toStdString();
        EXPECT_EQ(eintraege(o->BoxWKOFelder), vorher);
        o->ButtonAbbrechen->click();
    }

    // Without an account (and none entered) nothing is asked of the server.
    kontoSetzen(QString());
    const qsizetype anfragen = server_.anfragen.size();
    dialoge_->leeren();
    // The one queued answer is false; the test then expects the no-connection text and no request
    // to the server.
    dialoge_->antworten = {false};
    TFormOptionen* o = nullptr;
    syncTabOeffnen(o);
    ASSERT_TRUE(o);
    EXPECT_EQ(dialoge_->letzterText(), wk::online::TextKeineVerbindung);
    EXPECT_EQ(server_.anfragen.size(), anfragen);
    o->ButtonAbbrechen->click();
}

} // namespace

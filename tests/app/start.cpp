// Start and shutdown of the main window on a real program folder and database.
#include "programm_fixture.h"

#include "TestDb.h"
#include "app/Module.h"
#include "domain/nutzer/Nutzer.h"
#include "config/Registry.h"
#include "db/DM1.h"
#include "tree/Baum.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

using wk::app::TFormMain;

// Fixture that adds nothing to ProgrammTest.
class StartTest : public wk::test::ProgrammTest {};

TEST_F(StartTest, ErsterStartSchreibtGeruestUndVorgaben_ZweiterFindetSie)
{
    // Precondition: no config file exists, so this is a first start.
    ASSERT_FALSE(QFile::exists(konfigDatei()));
    TFormMain& f = fensterMitModulen();
    ASSERT_TRUE(f.FormCreate());
    {
        QFile datei(konfigDatei());
        ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
        // The file is trimmed and split at '\n', so the comparison is line by line without outer
        // whitespace.
        const QList<QByteArray> zeilen = datei.readAll().trimmed().split('\n');
        // The skeleton a first start writes: an ISO-8859-1 declaration and a DatenSicherung
        // section with empty Zeilen, Letzte and LetzteDatei.
        const QList<QByteArray> geruest = {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "<Konfiguration>",
                                           "<DatenSicherung>", "<Zeilen></Zeilen>", "<Letzte></Letzte>",
                                           "<LetzteDatei></LetzteDatei>", "</DatenSicherung>", "</Konfiguration>"};
        EXPECT_EQ(zeilen, geruest);
    }
    // Folders the first start creates inside the program folder.
    for (const char* ordner : {"tmp", "DBUpdates", "Protokolle"})
        EXPECT_TRUE(QDir(ordner_->datei(QLatin1String(ordner))).exists()) << ordner;
    EXPECT_TRUE(QFile::exists(ordner_->datei(QStringLiteral("Protokolle/protokoll.txt"))));
    // Folders for backups and reports are created under the documents folder inside tmp().
    EXPECT_TRUE(QDir(tmp() + QStringLiteral("/dokumente/Wandkladde VI/Datensicherung")).exists());
    EXPECT_TRUE(QDir(tmp() + QStringLiteral("/dokumente/Wandkladde VI/Reporte")).exists());
    f.show();
    // FormShow is the second start phase and runs after show.
    ASSERT_TRUE(f.FormShow());
    // A clean start is quiet but for the info texts this folder lacks and the
    // call for a first user.
    EXPECT_EQ(dialoge_->texte(), QStringList({QStringLiteral("Die Datei WKOInfoTexte.XML konnte nicht gefunden werden!"),
                                              QStringLiteral("Bitte lege zunächst einen oder mehrere Nutzer an.")}));
    // The call for a first user opened user management exactly once.
    EXPECT_EQ(verwaltungGeoeffnet_, 1);
    // An option set while running must survive close along with the defaults.
    wk::pcdOptionSetzen(QStringLiteral("Merker@Test"), QStringLiteral("bleibt"));
    f.close();

    // Defaults the first run writes, checked key by key with nachEinemLauf; Merker@Test shows a
    // custom option is kept.
    const std::pair<const char*, const char*> vorgaben[] = {
        {"SSZ@UnbestiegeneGipfel@Reports", "JA"}, {"BSZ@UnbestiegeneGipfel@Reports", "JA"}, {"connect@online", "1"},
        {"VorgabeStil@Begehungen", "1"}, {"VorgabeArt@Begehungen", "1"}, {"Anzeigen@LesezeichenBrush@Ansicht", "JA"},
        {"AutoOffTimer@Meldungen", "7"}, {"Grundfarbe@Farben@Ansicht", "15793151"},
        {"EditFeldFarbe@Farben@Ansicht", "15793151"}, {"FarbePflichtfeld@Farben@Ansicht", "14672893"},
        {"Lesezeichen_Brush@Farben@Ansicht", "15793151"}, {"FarbigeText@Ansicht", "JA"},
        {"GruppenExpandieren@Ansicht", "JA"}, {"StandardRegion@Favoriten", "SSZ"}, {"Anzeigemodus@Ansicht", "Formular"},
        {"Typen@Gipfelzählung", "Gipfel"}, {"Merker@Test", "bleibt"}};
    for (const auto& [schluessel, wert] : vorgaben)
        EXPECT_EQ(nachEinemLauf(QString::fromUtf8(schluessel)), QString::fromUtf8(wert)) << schluessel;
    EXPECT_EQ(nachEinemLauf(QStringLiteral("DatenbankPfad@Pfade")), ordner_->datenbankPfad());
    // The installation ID is stored as 32 characters.
    EXPECT_EQ(nachEinemLauf(QStringLiteral("ID")).size(), 32);

    // Second start: the file is found, its values kept.
    dialoge_->leeren();
    ASSERT_TRUE(starten());
    EXPECT_FALSE(dialoge_->enthaelt(QStringLiteral("Konfigurationsdatei")));
    EXPECT_EQ(wk::fctOption(QStringLiteral("Merker@Test")), QStringLiteral("bleibt"));
    // The second start reuses the stored installation ID instead of making a new one.
    EXPECT_EQ(fenster().installationsId(), nachEinemLauf(QStringLiteral("ID")));
}

TEST_F(StartTest, VeralteterDatenbankpfadWirdGenanntUndNurAufWunschUmgangen)
{
    // A path in Daten that does not exist.
    const QString geloescht = ordner_->datei(QStringLiteral("Daten/geloescht.fdb"));
    konfigSchreiben(QStringLiteral("<Pfade><DatenbankPfad>%1</DatenbankPfad></Pfade>").arg(geloescht));
    // No other file, no restore; the template for this run.
    dialoge_->antworten = {false, false, true};
    TFormMain& f = neuesFenster(ordner_->pfad());
    ASSERT_TRUE(f.FormCreate());
    // This run uses the program folder's database, not the stale path.
    EXPECT_EQ(f.datenbankPfad(), ordner_->datenbankPfad());
    // The first message names the missing path.
    EXPECT_TRUE(dialoge_->texte().first().contains(geloescht));
    // The stale path stays stored because the fallback was chosen for this run only.
    EXPECT_EQ(wk::fctOption(QStringLiteral("DatenbankPfad@Pfade")), geloescht);
    for (const auto& eintrag : dialoge_->eintraege) EXPECT_NE(eintrag.art, QStringLiteral("datei")) << "kein Dateidialog";
}

TEST_F(StartTest, OhneDatenbankUndOhneAntwortEndetDerStart)
{
    // With no database file at all and no answers queued, the start has nothing to use.
    QFile::remove(ordner_->datenbankPfad());
    // Queue empty: the file dialog is cancelled and the restore question answered "Nein".
    TFormMain& f = neuesFenster(ordner_->pfad());
    // FormCreate fails and startAbgebrochen records the abort.
    EXPECT_FALSE(f.FormCreate());
    EXPECT_TRUE(f.startAbgebrochen());
    EXPECT_TRUE(dialoge_->enthaelt(QStringLiteral("Möchtest du eine Datensicherung wiederherstellen?")));
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Ohne Datenbankanbindung kann das Programm nicht gestartet werden."));
    EXPECT_FALSE(f.isVisible());
    // FormShow also refuses after an aborted FormCreate.
    EXPECT_FALSE(f.FormShow());
    EXPECT_FALSE(dm_->verbunden());
}

TEST_F(StartTest, OhneDatenbankImOrdnerHelfenDateiwahlOderWiederherstellung)
{
    const QString vorlage = ordner_->datenbankPfad();
    const QString anderswo = tmp() + QStringLiteral("/anderswo.fdb");
    // Moves the database out of the program folder so the start must ask where it is.
    ASSERT_TRUE(QFile::rename(vorlage, anderswo));

    // The file dialog names a database.
    dialoge_->antworten = {anderswo};
    TFormMain& f = neuesFenster(ordner_->pfad());
    ASSERT_TRUE(f.FormCreate());
    EXPECT_EQ(f.datenbankPfad(), anderswo);
    // A file chosen in the dialog is stored as the new path.
    EXPECT_EQ(wk::fctOption(QStringLiteral("DatenbankPfad@Pfade")), anderswo);
    EXPECT_EQ(dialoge_->eintraege.first().titel, QStringLiteral("Datenbank auswählen"));
    fenster_.reset();
    // Removing the config lets the second part start with nothing stored.
    QFile::remove(konfigDatei());

    // No file chosen; a backup is restored into Daten below the program folder.
    dialoge_->leeren();
    // An empty string cancels the file dialog, then yes to restoring, the backup file, and a
    // folder answer.
    dialoge_->antworten = {QString(), true, tmp() + QStringLiteral("/sicherung.fbk"), tmp() + QStringLiteral("/ordner")};
    TFormMain& g = neuesFenster(ordner_->pfad());
    QString wiederhergestellt;
    // Replaces the restore step with a copy of the moved database to the target and records which
    // backup was asked for, so no real restore runs.
    g.schritte().sicherungWiederherstellen = [&](const QString& datei, const QString& ziel) {
        wiederhergestellt = datei;
        return QFile::copy(anderswo, ziel);
    };
    ASSERT_TRUE(g.FormCreate()) << dialoge_->texte().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(wiederhergestellt, tmp() + QStringLiteral("/sicherung.fbk"));
    // The restored database lands at the program folder's default path, which is then stored.
    EXPECT_EQ(g.datenbankPfad(), vorlage);
    EXPECT_EQ(wk::fctOption(QStringLiteral("DatenbankPfad@Pfade")), vorlage);
}

TEST_F(StartTest, BegehungenOhneGuidBekommenEineUndSonstAendertSichNichts)
{
    {
        wk::db::FbVerbindung db;
        db.oeffnen(ordner_->datenbankPfad(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        // Three rows: 902 gets a fixed GUID, 901 and 903 get none.
        for (int id : {901, 902, 903}) {
            wk::db::FbAbfrage q(db);
            q.setSql(QStringLiteral("insert into begehungen (id, beg_guid, datum, notiz) values (:ID, :G, :D, :N)"));
            q.param(QStringLiteral("ID"), id);
            q.param(QStringLiteral("G"), id == 902 ? QVariant(QStringLiteral("0123456789ABCDEF0123456789ABCDEF")) : QVariant());
            // Dates follow the id: 901 becomes 2020-05-01, 903 becomes 2020-05-03.
            q.param(QStringLiteral("D"), QDate(2020, 5, id - 900));
            q.param(QStringLiteral("N"), QStringLiteral("Notiz %1").arg(id));
            q.ausfuehren();
        }
        // Whatever the database fills in itself, these start without GUID.
        db.ausfuehren(QStringLiteral("update begehungen set beg_guid=null where id in (901, 903)"));
        db.commit();
    }
    ASSERT_TRUE(starten());
    auto& dm = wk::db::dm1();
    // No row is left without a GUID after the start.
    EXPECT_EQ(dm.fctSQLZahl(QStringLiteral("select count(*) from begehungen where beg_guid is null")), 0);
    const QVector<QVariantMap> zeilen =
        dm.fctSQLZeilen(QStringLiteral("select id, beg_guid, datum, notiz from begehungen where id between 901 and 903 order by id"));
    ASSERT_EQ(zeilen.size(), 3);
    // The GUID that already existed is kept unchanged.
    EXPECT_EQ(zeilen[1].value(QStringLiteral("BEG_GUID")).toString(), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    for (const QVariantMap& z : zeilen) {
        const QString guid = z.value(QStringLiteral("BEG_GUID")).toString();
        // Each GUID is 32 upper-case hexadecimal characters.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(guid).hasMatch()) << guid.toStdString();
        const int id = z.value(QStringLiteral("ID")).toInt();
        EXPECT_EQ(z.value(QStringLiteral("DATUM")).toDate(), QDate(2020, 5, id - 900));
        EXPECT_EQ(z.value(QStringLiteral("NOTIZ")).toString(), QStringLiteral("Notiz %1").arg(id));
    }
    // The two rows that got new GUIDs get different ones.
    EXPECT_NE(zeilen[0].value(QStringLiteral("BEG_GUID")), zeilen[2].value(QStringLiteral("BEG_GUID")));
}

TEST_F(StartTest, FensterlageNurMitTopUeberNull)
{
    // Top 0 means the stored geometry is ignored; Top 40 means it is applied.
    struct Fall { int top; bool angewandt; };
    for (const Fall fall : {Fall{0, false}, Fall{40, true}}) {
        konfigSchreiben(QStringLiteral("<Forms><FormMain><Top>%1</Top><Left>30</Left><Width>640</Width>"
                                       "<Height>500</Height></FormMain></Forms>").arg(fall.top));
        TFormMain& f = neuesFenster(ordner_->pfad());
        // Geometry before FormCreate, used to show that nothing changed when Top is 0.
        const QRect entwurf(f.pos(), f.size());
        ASSERT_TRUE(f.FormCreate());
        if (fall.angewandt) {
            // Left 30 becomes x and Top 40 becomes y.
            EXPECT_EQ(f.pos(), QPoint(30, 40));
            EXPECT_EQ(f.size(), QSize(640, 500));
        } else {
            EXPECT_EQ(QRect(f.pos(), f.size()), entwurf);
        }
        fenster_.reset();
    }
}

TEST_F(StartTest, LetzteOnlinePruefungNullWirdHeute)
{
    // Only exactly "0" is replaced by today's date in dd.MM.yyyy; a real date and "00" stay as
    // written.
    const std::pair<const char*, QString> faelle[] = {
        {"0", QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))},
        {"01.02.2023", QStringLiteral("01.02.2023")},
        {"00", QStringLiteral("00")}};
    for (const auto& [wert, erwartet] : faelle) {
        konfigSchreiben(QStringLiteral("<online><letzte>%1</letzte></online>").arg(QLatin1String(wert)));
        ASSERT_TRUE(starten()) << dialoge_->texte().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(wk::fctOption(QStringLiteral("letzte@online")), erwartet) << wert;
        // The window is closed so the next case's start begins fresh.
        fenster().close();
    }
}

TEST_F(StartTest, OhneNutzerSagtDerTitelEs)
{
    ASSERT_TRUE(starten());
    EXPECT_EQ(fenster().windowTitle(), QStringLiteral("Wandkladde VI - [KEIN NUTZER ANGEMELDET!]"));
    // Without a user, view button 30 and the online menu are disabled.
    EXPECT_FALSE(fenster().ButtonAnsicht30->isEnabled());
    EXPECT_FALSE(fenster().menue(QLatin1String(wk::app::menue::MenueOnline))->menuAction()->isEnabled());
}

TEST_F(StartTest, GespeicherterNutzerImTitelMitSeinemReportordner)
{
    // Stores a user before the start with surname, first name and short name.
    const Nutzer anna = angemeldetVorDemStart(QStringLiteral("Kühn"), QStringLiteral("Anna"), QStringLiteral("Ani"));
    ASSERT_TRUE(starten()) << dialoge_->texte().join(QLatin1Char('|')).toStdString();
    // The title shows the short name with the full name in brackets.
    EXPECT_EQ(fenster().windowTitle(), QStringLiteral("Wandkladde VI - [Ani (Anna Kühn)]"));
    EXPECT_TRUE(fenster().ButtonAnsicht30->isEnabled());
    // A stored user means user management is never opened.
    EXPECT_EQ(verwaltungGeoeffnet_, 0);
    const QString ordner = tmp() + QStringLiteral("/dokumente/Wandkladde VI/Reporte/Ani (Anna Kühn)");
    // Each user gets a report folder option keyed by the user's number, named like the title.
    EXPECT_EQ(wk::fctOption(QStringLiteral("N%1@ReportVerzeichnisse@Pfade").arg(anna.nutzer)), ordner);
    EXPECT_TRUE(QDir(ordner).exists());
}

TEST_F(StartTest, AnsichtsknoepfeSchaltenDenBaumUndNurFertigeBefehleWerdenAngeboten)
{
    ASSERT_TRUE(starten());
    // The TModule child holds the tree whose view the buttons switch.
    auto* module = fenster().findChild<wk::app::TModule*>();
    ASSERT_TRUE(module);
    namespace menue = wk::app::menue;
    // an checks whether an action is enabled; sichtbar checks an action's visibility, or for a
    // menu name the visibility of its menu action.
    const auto an = [&](const char* n) { return fenster().aktion(QLatin1String(n))->isEnabled(); };
    const auto sichtbar = [&](const char* n) {
        QAction* a = fenster().aktion(QLatin1String(n));
        return a ? a->isVisible() : fenster().menue(QLatin1String(n))->menuAction()->isVisible();
    };
    // The start opens view 10.
    EXPECT_EQ(module->baum().ansicht(), 10);
    EXPECT_GT(module->baum().topLevelItemCount(), 0);
    EXPECT_TRUE(an(menue::AnsichtHTML));          // the view offers it and its command exists
    EXPECT_TRUE(an(menue::AllesExpandieren));
    EXPECT_TRUE(an(menue::Suchen));               // offered by the view, and its command exists
    EXPECT_TRUE(sichtbar(menue::MenueFilter));
    EXPECT_FALSE(sichtbar(menue::AllePersonen));

    // Button 50 switches the tree, and the window's own view follows.
    fenster().ButtonAnsicht50->click();
    EXPECT_EQ(module->baum().ansicht(), 50);
    EXPECT_EQ(fenster().ansicht(), 50);
    EXPECT_FALSE(an(menue::AnsichtHTML));
    EXPECT_FALSE(sichtbar(menue::MenueFilter));
    EXPECT_TRUE(sichtbar(menue::AllePersonen));
    // The footer is hidden in view 50.
    EXPECT_FALSE(fenster().PanelFusszeile->isVisibleTo(&fenster()));

    // The menu action returns to view 10 and checks its button, just as the button would.
    fenster().aktion(QLatin1String(menue::AnsichtGeografisch))->trigger();
    EXPECT_EQ(module->baum().ansicht(), 10);
    EXPECT_TRUE(fenster().ButtonAnsicht10->isChecked());
    EXPECT_TRUE(fenster().PanelFusszeile->isVisibleTo(&fenster()));
}

namespace {

// A login switches the view as the view buttons do: from the person view
// back to the geographic one with its menu entries, buttons and footer.
TEST_F(StartTest, AnmeldungAusDerPersonenansichtSchaltetDieAnsichtUm)
{
    angemeldetVorDemStart(QStringLiteral("Kühn"), QStringLiteral("Anna"));
    int tom = 0;
    // A second user, Tom Berg, is added to the catalogue before the start; his id is what the
    // login below uses.
    vorDemStart([&](wk::test::Katalog& k) { tom = k.nutzerPerson(QStringLiteral("Berg"), QStringLiteral("Tom")); });
    ASSERT_TRUE(starten());
    auto* module = fenster().findChild<wk::app::TModule*>();
    namespace menue = wk::app::menue;
    fenster().ButtonAnsicht50->click();
    ASSERT_EQ(module->baum().ansicht(), 50);

    // Logging in as Tom while view 50 is shown.
    ASSERT_TRUE(wk::nutzer::pcdNutzerAnmelden(tom));
    // The login switches back to view 10, and the buttons, menu entries, footer and quick search
    // follow as with the view buttons.
    EXPECT_EQ(module->baum().ansicht(), 10);
    EXPECT_TRUE(fenster().ButtonAnsicht10->isChecked());
    EXPECT_FALSE(fenster().aktion(QLatin1String(menue::AllePersonen))->isVisible());
    EXPECT_TRUE(fenster().aktion(QLatin1String(menue::AnsichtHTML))->isEnabled());
    EXPECT_TRUE(fenster().aktion(QLatin1String(menue::TiefeReduzieren))->isEnabled());
    EXPECT_TRUE(fenster().PanelFusszeile->isVisibleTo(&fenster()));
    EXPECT_TRUE(fenster().Schnellsuche->isVisibleTo(&fenster()));
    // The title names the new user without a short name.
    EXPECT_EQ(fenster().windowTitle(), QStringLiteral("Wandkladde VI - [Tom Berg]"));
}

} // namespace

// The main window's menu, regions and the resize rule of its status bar.
#include "fenster_fixture.h"

#include "app/FormProgress.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QSplitter>
#include <QTest>
#include <QTextEdit>
#include <iterator>
#include <QToolButton>

using wk::app::TFormMain;
namespace menue = wk::app::menue;

namespace {

// Every entry as "Menu > Submenu > Entry", separators left out.
void sammeln(QMenu* m, const QString& pfad, QStringList& aus)
{
    // Walks one menu depth-first. Ampersand mnemonic marks are stripped from each text, a submenu
    // extends the path and recurses, and only leaf entries are appended. For example, "&Neu" under
    // "Datei" becomes the prefix "Datei > Neu".
    for (QAction* a : m->actions()) {
        if (a->isSeparator()) continue;
        const QString p = pfad + QStringLiteral(" > ") + a->text().remove(QLatin1Char('&'));
        if (a->menu()) sammeln(a->menu(), p, aus);
        else aus << p;
    }
}

// Each top-level menu-bar action is taken as a path root and its menu walked. Every top-level
// action must carry a menu, because a->menu() is passed on without a check.
QStringList menuePfade(TFormMain& f)
{
    QStringList aus;
    for (QAction* a : f.menuBar()->actions()) sammeln(a->menu(), a->text().remove(QLatin1Char('&')), aus);
    return aus;
}

} // namespace

class HauptfensterTest : public wk::test::FensterTest {};

TEST_F(HauptfensterTest, HauptmenueHatJedenEintragMitSeinerBeschriftung)
{
    TFormMain& f = neuesFenster(tmp());
    const QStringList pfade = menuePfade(f);
    // Each expected entry is written exactly as sammeln builds it, with " > " between levels and
    // no ampersands.
    const char* const erwartet[] = {
        "Datei > Neu > Region", "Datei > Neu > Person", "Datei > Neu > Markierungstyp",
        "Datei > Datensicherung > Datenbank sichern", "Datei > Datensicherung > Datenbank wiederherstellen",
        "Datei > Import > Wandkladde 5 > Datenübertragung WK5 -> WK VI",
        "Datei > Import > Wandkladde 5 > Übertragene Daten importieren",
        "Datei > Import > Wandkladde 5 > Alte Übertragungsdaten löschen",
        "Datei > Import > www.teufelsturm.de", "Datei > Import > CSV Format",
        "Datei > Import > Logbuch anderer Seiten ...",
        "Datei > Export > Gipfelliste", "Datei > Export > Begehungen", "Datei > WK Beenden",
        "Bearbeiten > Rückgängig", "Bearbeiten > Wiederholen",
        "Suchen > Suchen", "Suchen > Vorstieg Nr.", "Suchen > Begehung Nr.", "Suchen > Gipfel Nr.",
        "Ansicht > Geografisch", "Ansicht > Kalendarisch", "Ansicht > Personen", "Ansicht > Markierungen",
        "Ansicht > Statistik", "Ansicht > HTML", "Ansicht > Formular", "Ansicht > Tiefe reduzieren",
        "Ansicht > Alles Expandieren", "Ansicht > Filter > Bestiegene Gipfel", "Ansicht > Filter > Unbestiegene Gipfel",
        "Ansicht > Filter > Gipfelliste", "Ansicht > Filter > ** Wege (StdF)", "Ansicht > Filter > *** Wege (KKF)",
        "Ansicht > Filter > Kommentare > *** Kommentare", "Ansicht > Filter > Kommentare > Ab ** Kommentare",
        "Ansicht > Filter > Lage > Sonnig", "Ansicht > Filter > Lage > Schattig",
        "Ansicht > Filter > Markierungen > Wege, nutzerunabhängig", "Ansicht > Filter > Säcke",
        "Ansicht > Filter aufheben", "Ansicht > Alle Personen", "Ansicht > Nur gemeinsame Begehungen",
        "Fenster > Markierungen", "Fenster > Namen",
        "DOVideze > Wege synchronisieren", "DOVideze > Infos laden", "DOVideze > Datenupdates",
        "Extras > Letzte Info anzeigen", "Extras > Abfragen > Letzte Kommentare",
        "Extras > Abfragen > Gezählte Begehungen", "Extras > Reporte > Begehungen eines Jahres",
        "Extras > Reporte > Neue Wege", "Extras > Reporte > Neue Wege RTF-Format", "Extras > Scripte generieren > Grade",
        "Extras > Markierungen > Nutzerunabhängige Markierung von Wegen übertragen", "Extras > Lesezeichen zufügen",
        "Extras > Lesezeichen > Lesezeichen bearbeiten ...",
        "Verwaltung > Nutzer", "Verwaltung > Optionen", "Verwaltung > Datenbank > Datenbestand prüfen",
        "Verwaltung > Datenbank > Fehlersuche > Fehlenden Grad af markieren",
        "Verwaltung > Datenbank > Fehlersuche > Unplausible Einstufung",
        "Verwaltung > Datenbank > Alle Markierungen entfernen", "Verwaltung > Datenbank > Einfärbung neu generieren",
        "Verwaltung > Datenbank > Spelling", "Verwaltung > Datenbank > Wörterbuch (Spell) Wege anzeigen",
        "Verwaltung > Datenbank > Wörterbuch (Spell) Gipfel anzeigen",
        "Verwaltung > Datenbank > Versionssicherung leeren...",
        "Verwaltung > Datenbank > Nicht zugeordnete Personen löschen...",
        "Verwaltung > Datenbank > Supportfunktionen > DB Verbindung Abbauen",
        "Verwaltung > Datenbank > Supportfunktionen > DB Verbindung Aufbauen",
        "Verwaltung > Datenbank > Supportfunktionen > DDL Script ausführen",
        "Verwaltung > Kommentare > Löschen nach Autoren ...",
        "Hilfe > Wandkladde im Internet", "Hilfe > Online auf Updates prüfen", "Hilfe > Downloadseite",
        "Hilfe > Online Feedback (Fehler, Hinweise...)", "Hilfe > Wandkladde Online-Bugtracking",
        "Hilfe > Über Wandkladde VI ...", "Hilfe > Hilfethemen > Schnellsuche", "Hilfe > Hilfethemen > CSV (Excel) Import",
        "Hilfe > Hilfethemen > Optionen für Jahresreport", "Hilfe > Entwickler: DebugMode OFF"};
    // Missing entries are gathered first so that a failure names all of them at once, not just the
    // first.
    QStringList fehlend;
    for (const char* e : erwartet)
        if (!pfade.contains(QString::fromUtf8(e))) fehlend << QString::fromUtf8(e);
    EXPECT_TRUE(fehlend.isEmpty()) << fehlend.join(QLatin1Char('\n')).toStdString();
    // Once no expected entry is missing, an equal count leaves no room for extra entries, so the
    // menu matches this list exactly.
    EXPECT_EQ(pfade.size(), int(std::size(erwartet))) << pfade.join(QLatin1Char('\n')).toStdString();

    // The menus built at run time exist, empty.
    for (const char* m : {menue::MenueFilterGrade, menue::MenueFilterMarkierungenWege})
        EXPECT_TRUE(f.menue(QLatin1String(m)) && f.menue(QLatin1String(m))->actions().isEmpty()) << m;
}

TEST_F(HauptfensterTest, TastenkuerzelUndMarken)
{
    TFormMain& f = neuesFenster(tmp());
    // Each case gives the action name, its shortcut in portable text form ("" meaning none), and
    // the value expected in the wkMarke property.
    const std::tuple<const char*, const char*, int> faelle[] = {
        {menue::Suchen, "Ctrl+F", 0},          {menue::AnsichtHTML, "Ctrl+Y", 1},
        {menue::AnsichtFormular, "Ctrl+X", 1}, {menue::FensterMarkierungen, "Ctrl+T", 0},
        {menue::FensterNamen, "Ctrl+N", 0},    {menue::LesezeichenZufuegen, "Ctrl+D", 1},
        {menue::TiefeReduzieren, "", 1},       {menue::FilterAufheben, "", 2},
        {menue::MenueNurgemeinsameBegehungen, "", 2}};
    for (const auto& [name, taste, marke] : faelle) {
        QAction* a = f.aktion(QLatin1String(name));
        ASSERT_TRUE(a) << name;
        EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText), QLatin1String(taste)) << name;
        EXPECT_EQ(a->property("wkMarke").toInt(), marke) << name;
    }
    // A whole submenu can carry a mark too: the Filter menu's own menuAction has mark 2.
    EXPECT_EQ(f.menue(QLatin1String(menue::MenueFilter))->menuAction()->property("wkMarke").toInt(), 2);

    // A view switch disables the marked 1 and hides the marked 2.
    f.aktion(QLatin1String(menue::TiefeReduzieren))->setEnabled(true);
    f.markierteEintraegeZuruecksetzen();
    EXPECT_FALSE(f.aktion(QLatin1String(menue::TiefeReduzieren))->isEnabled());
    EXPECT_FALSE(f.aktion(QLatin1String(menue::FilterAufheben))->isVisible());
    EXPECT_FALSE(f.menue(QLatin1String(menue::MenueFilter))->menuAction()->isVisible());
}

TEST_F(HauptfensterTest, UnfertigeEintraegeGesperrtBisSieVerbundenWerden)
{
    TFormMain& f = neuesFenster(tmp());
    // An entry with no handler yet starts disabled, while one that already has a handler, such as
    // Beenden, is enabled.
    EXPECT_FALSE(f.aktion(QLatin1String(menue::ImportCSV))->isEnabled());
    EXPECT_TRUE(f.aktion(QLatin1String(menue::Beenden))->isEnabled());
    int aufrufe = 0;
    // Connecting a handler enables the entry; one trigger must call the handler exactly once.
    f.verbinden(QLatin1String(menue::ImportCSV), [&] { ++aufrufe; });
    ASSERT_TRUE(f.aktion(QLatin1String(menue::ImportCSV))->isEnabled());
    f.aktion(QLatin1String(menue::ImportCSV))->trigger();
    EXPECT_EQ(aufrufe, 1);
}

TEST_F(HauptfensterTest, BearbeitungssperreLaesstNurHilfeOffen)
{
    TFormMain& f = neuesFenster(tmp());
    // With the lock on, the only top-level menu still enabled is "Hilfe", and the first view
    // button is disabled as well. Releasing the lock enables every top-level menu again.
    f.hauptmenueSperren(true);
    for (QAction* a : f.menuBar()->actions())
        EXPECT_EQ(a->isEnabled(), a->text().remove(QLatin1Char('&')) == QLatin1String("Hilfe")) << a->text().toStdString();
    EXPECT_FALSE(f.ButtonAnsicht10->isEnabled());
    f.hauptmenueSperren(false);
    for (QAction* a : f.menuBar()->actions()) EXPECT_TRUE(a->isEnabled());
}

TEST_F(HauptfensterTest, AnsichtsknoepfeMitHinweisenUndSymbolen)
{
    TFormMain& f = neuesFenster(tmp());
    f.show();
    // Waits until the window is on screen, so button sizes and positions are final before they are
    // compared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const std::pair<QToolButton*, const char*> knoepfe[] = {
        {f.ButtonAnsicht10, "Geographische Ansicht"}, {f.ButtonAnsicht20, "Kalendarische Ansicht"},
        {f.ButtonAnsicht50, "Ansicht Personen"},      {f.ButtonAnsicht60, "Ansicht Markierungen"},
        {f.ButtonAnsicht30, "Statistiken"}};
    // Starts below any real y coordinate, so the first button always passes the ordering check.
    int vorher = -1;
    for (const auto& [knopf, hinweis] : knoepfe) {
        EXPECT_EQ(knopf->toolTip(), QString::fromUtf8(hinweis));
        EXPECT_FALSE(knopf->icon().isNull());
        EXPECT_EQ(knopf->size(), QSize(37, 37));
        EXPECT_GT(knopf->y(), vorher) << hinweis;   // top to bottom in this order
        vorher = knopf->y();
    }
    int gewaehlt = 0;
    // The signal carries the view code. A click on the 20 button must emit 20 and set ansicht();
    // the Statistik menu action must emit 30 and check the matching button.
    QObject::connect(&f, &TFormMain::ansichtGewaehlt, [&](int c) { gewaehlt = c; });
    f.ButtonAnsicht20->click();
    EXPECT_EQ(gewaehlt, 20);
    EXPECT_EQ(f.ansicht(), 20);
    f.aktion(QLatin1String(menue::AnsichtStatistik))->trigger();
    EXPECT_EQ(gewaehlt, 30);
    EXPECT_TRUE(f.ButtonAnsicht30->isChecked());
}

TEST_F(HauptfensterTest, StatusleisteFolgtDerRechtenHaelfte)
{
    TFormMain& f = neuesFenster(tmp());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const auto pruefen = [&](const char* fall) {
        // The right half's left edge in main-window coordinates, which is the value the status
        // panels must line up with.
        const int linksVonRechts = f.Panel1->mapTo(&f, QPoint(0, 0)).x();
        // The first two status panels together reach exactly to the right half. The third starts
        // there, and the progress bar sits 10 pixels further right at y 3 with size 100×13.
        EXPECT_EQ(f.statusPanelBreite(0) + f.statusPanelBreite(1), linksVonRechts) << fall;
        EXPECT_EQ(f.statusPanelLinks(2), linksVonRechts) << fall;
        EXPECT_EQ(f.PanelProgressBar->x(), f.statusPanelLinks(2) + 10) << fall;
        EXPECT_EQ(f.PanelProgressBar->y(), 3) << fall;
        EXPECT_EQ(f.PanelProgressBar->size(), QSize(100, 13)) << fall;
    };
    // The right half's starting width.
    EXPECT_EQ(f.breiteRechts(), 364);
    pruefen("Beginn");
    // Lets the resize event be handled before the layout is checked.
    f.resize(1000, 700);
    QCoreApplication::processEvents();
    pruefen("groesser");
    f.resize(700, 600);
    QCoreApplication::processEvents();
    pruefen("kleiner");
    // Moving the splitter must keep the status panels aligned, not only resizing the window.
    f.setzeBreiteRechts(420);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.breiteRechts(), 420);
    pruefen("Splitter");
}

TEST_F(HauptfensterTest, HoechstensEinFormularSichtbar)
{
    TFormMain& f = neuesFenster(tmp());
    auto* a = new QLabel(QStringLiteral("A"));
    auto* b = new QLabel(QStringLiteral("B"));
    f.formularHinzufuegen(a);
    f.formularHinzufuegen(b);
    // Showing a second form hides the first, and showing the message hides the form; isVisibleTo
    // checks visibility within the window even though it is never shown.
    f.formularZeigen(a);
    f.formularZeigen(b);
    EXPECT_FALSE(a->isVisibleTo(&f));
    EXPECT_EQ(f.sichtbaresFormular(), b);
    f.meldungZeigen();
    EXPECT_FALSE(b->isVisibleTo(&f));
    EXPECT_TRUE(f.meldungSichtbar());
    int schritte = 0;
    // The callback is registered before the hide call, which must run it exactly once and leave no
    // visible form.
    f.beimFormulareVerbergen([&] { ++schritte; });
    f.pcdFormulareVerbergen();
    EXPECT_EQ(f.sichtbaresFormular(), nullptr);
    EXPECT_EQ(schritte, 1);
}

TEST_F(HauptfensterTest, BaumKommtInSeinenPlatz)
{
    TFormMain& f = neuesFenster(tmp());
    auto* baum = new QLabel(QStringLiteral("Baum"));
    // The tree widget must end up inside Panel4. The info text starts hidden and is shown and
    // hidden only by the two calls that follow.
    f.setzeBaum(baum);
    EXPECT_EQ(f.baum(), baum);
    EXPECT_TRUE(f.Panel4->isAncestorOf(baum));
    EXPECT_FALSE(f.InfoText->isVisibleTo(&f));
    f.infoTextZeigen(QStringLiteral("<b>Hinweis</b>"));
    EXPECT_TRUE(f.InfoText->isVisibleTo(&f));
    f.infoTextVerbergen();
    EXPECT_FALSE(f.InfoText->isVisibleTo(&f));
}

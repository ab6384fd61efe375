/*
 * Builds the whole main menu bar in one pass. A local helper gives every menu and action its
 * constant name, records it in the caller's hashes and stamps it with a mark, so later code finds
 * entries by name instead of keeping pointers. Actions start disabled and are enabled elsewhere
 * once connected; the quit entry is enabled right here. Submenus meant to be filled at run time
 * are created empty, and two debug entries are created hidden.
 */
#include "app/Menue.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace wk::app {

namespace {

// Holds references to the caller's two hashes, so it must not outlive them. Every menu and entry
// it creates is registered there under its constant name.
struct Bauer {
    QHash<QString, QAction*>& aktionen;
    QHash<QString, QMenu*>& menues;

    // Adds a top-level menu to the bar. The overload below nests a submenu instead, and both
    // finish in merken.
    QMenu* menue(QMenuBar* leiste, const char* name, const QString& titel, int marke = 0)
    {
        QMenu* m = leiste->addMenu(titel);
        return merken(m, name, marke);
    }
    QMenu* menue(QMenu* oben, const char* name, const QString& titel, int marke = 0)
    {
        QMenu* m = oben->addMenu(titel);
        return merken(m, name, marke);
    }
    // The name goes on both the menu and its menuAction, but the mark goes only on the menuAction,
    // since a submenu's mark is read from there. Inserting a name that is already present replaces
    // the earlier pointer in the hash.
    QMenu* merken(QMenu* m, const char* name, int marke)
    {
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name));
        m->menuAction()->setProperty("wkMarke", marke);
        menues.insert(QLatin1String(name), m);
        return m;
    }
    // Each entry is appended to its menu, so the order of the calls below is the order on screen.
    QAction* eintrag(QMenu* m, const char* name, const QString& titel, const QKeySequence& taste = {}, int marke = 0)
    {
        QAction* a = m->addAction(titel);
        a->setObjectName(QLatin1String(name));
        a->setProperty("wkMarke", marke);
        // An empty sequence sets no shortcut. WindowShortcut limits a key to the window holding
        // this menu bar, so Ctrl+F, for example, does not fire while another top-level window is
        // active.
        if (!taste.isEmpty()) {
            a->setShortcut(taste);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        a->setEnabled(false);   // until the feature behind it connects itself
        aktionen.insert(QLatin1String(name), a);
        return a;
    }
};

// The literals are UTF-8, so captions such as "Übertragene" keep their umlauts. A "&" in a title
// marks the Alt mnemonic letter.
QString t(const char* s) { return QString::fromUtf8(s); }

} // namespace

// Expects an empty bar and empty hashes; calling it again would replace every hash entry and add a
// second set of menus.
void hauptmenueBauen(QMenuBar* leiste, QHash<QString, QAction*>& aktionen, QHash<QString, QMenu*>& menues)
{
    using namespace menue;
    Bauer b{aktionen, menues};

    QMenu* datei = b.menue(leiste, MenueDatei, t("&Datei"));
    QMenu* neu = b.menue(datei, MenueNeu, t("Neu"));
    b.eintrag(neu, NeuRegion, t("Region"));
    b.eintrag(neu, NeuPerson, t("Person"));
    b.eintrag(neu, NeuMarkierungstyp, t("Markierungstyp"));
    datei->addSeparator();
    QMenu* sicherung = b.menue(datei, MenueDatensicherung, t("Datensicherung"));
    b.eintrag(sicherung, DatenbankSichern, t("Datenbank sichern"));
    b.eintrag(sicherung, DatenbankWiederherstellen, t("Datenbank wiederherstellen"));
    QMenu* import = b.menue(datei, MenueImport, t("Import"));
    QMenu* wk5 = b.menue(import, MenueImportWK5, t("Wandkladde 5"));
    b.eintrag(wk5, WK5Datenuebertragung, t("Datenübertragung WK5 -> WK VI"));
    b.eintrag(wk5, WK5Importieren, t("Übertragene Daten importieren"));
    wk5->addSeparator();
    b.eintrag(wk5, WK5DatenLoeschen, t("Alte Übertragungsdaten löschen"));
    b.eintrag(import, ImportTeufelsturm, t(TeufelsturmHost));
    b.eintrag(import, ImportCSV, t("CSV Format"));
    b.eintrag(import, ImportLogbuch, t("Logbuch anderer Seiten ..."));
    QMenu* exp = b.menue(datei, MenueExport, t("Export"));
    b.eintrag(exp, ExportGipfelliste, t("Gipfelliste"));
    b.eintrag(exp, ExportBegehungen, t("Begehungen"));
    datei->addSeparator();
    // eintrag builds this entry disabled like all the rest, and it is enabled at once so the
    // program can be quit before any feature connects itself.
    QAction* beenden = b.eintrag(datei, Beenden, t("WK Beenden"));
    beenden->setEnabled(true);

    QMenu* bearbeiten = b.menue(leiste, MenueBearbeiten, t("&Bearbeiten"));
    b.eintrag(bearbeiten, Rueckgaengig, t("Rückgängig"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    b.eintrag(bearbeiten, Wiederholen, t("Wiederholen"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));

    QMenu* suchen = b.menue(leiste, MenueSuchen, t("&Suchen"));
    b.eintrag(suchen, Suchen, t("Suchen"), QKeySequence(Qt::CTRL | Qt::Key_F));
    suchen->addSeparator();
    b.eintrag(suchen, SucheVorstiegNr, t("Vorstieg Nr."));
    b.eintrag(suchen, SucheBegehungNr, t("Begehung Nr."));
    b.eintrag(suchen, SucheGipfelNr, t("Gipfel Nr."));

    QMenu* ansicht = b.menue(leiste, MenueAnsicht, t("&Ansicht"));
    b.eintrag(ansicht, AnsichtGeografisch, t("Geografisch"));
    b.eintrag(ansicht, AnsichtKalendarisch, t("Kalendarisch"));
    b.eintrag(ansicht, AnsichtPersonen, t("Personen"));
    b.eintrag(ansicht, AnsichtMarkierungen, t("Markierungen"));
    b.eintrag(ansicht, AnsichtStatistik, t("Statistik"));
    ansicht->addSeparator();
    // Mark 1 makes every view switch disable the two mode entries. setCheckable gives them a check
    // state.
    b.eintrag(ansicht, AnsichtHTML, t("HTML"), QKeySequence(Qt::CTRL | Qt::Key_Y), 1)->setCheckable(true);
    b.eintrag(ansicht, AnsichtFormular, t("Formular"), QKeySequence(Qt::CTRL | Qt::Key_X), 1)->setCheckable(true);
    ansicht->addSeparator();
    b.eintrag(ansicht, TiefeReduzieren, t("Tiefe reduzieren"), {}, 1);
    b.eintrag(ansicht, AllesExpandieren, t("Alles Expandieren"), {}, 1);
    ansicht->addSeparator();
    // Mark 2 sits on the Filter submenu's menuAction, so a view switch hides the whole submenu
    // together with everything below it.
    QMenu* filter = b.menue(ansicht, MenueFilter, t("Filter"), 2);
    b.eintrag(filter, FilterBestiegeneGipfel, t("Bestiegene Gipfel"));
    b.eintrag(filter, FilterUnbestiegeneGipfel, t("Unbestiegene Gipfel"));
    b.eintrag(filter, FilterGipfelliste, t("Gipfelliste"));
    filter->addSeparator();
    b.eintrag(filter, FilterWegeStdF, t("** Wege (StdF)"));
    b.eintrag(filter, FilterWegeKKF, t("*** Wege (KKF)"));
    QMenu* komm = b.menue(filter, MenueFilterKommentare, t("Kommentare"));
    b.eintrag(komm, FilterKommentare3, t("*** Kommentare"));
    b.eintrag(komm, FilterKommentareAb2, t("Ab ** Kommentare"));
    // Created empty and its return value is unused; later code reaches it through the menues hash
    // under MenueFilterGrade.
    b.menue(filter, MenueFilterGrade, t("Grade"));
    QMenu* lage = b.menue(filter, MenueFilterLage, t("Lage"));
    b.eintrag(lage, FilterSonnig, t("Sonnig"));
    b.eintrag(lage, FilterSchattig, t("Schattig"));
    QMenu* mark = b.menue(filter, MenueFilterMarkierungen, t("Markierungen"));
    // The per-tag Wege submenu is also left empty, while the user-independent entry after it goes
    // straight into Markierungen.
    b.menue(mark, MenueFilterMarkierungenWege, t("Wege"));
    b.eintrag(mark, FilterWegeNutzerunabhaengig, t("Wege, nutzerunabhängig"), {}, 2);
    b.eintrag(filter, FilterSaecke, t("Säcke"));
    // Sits in Ansicht, outside Filter, so hiding the Filter submenu would not cover it; it carries
    // mark 2 of its own.
    b.eintrag(ansicht, FilterAufheben, t("Filter aufheben"), {}, 2);
    ansicht->addSeparator();
    b.eintrag(ansicht, AllePersonen, t("Alle Personen"), {}, 2);
    // Only an action despite its name; it is registered in aktionen and made checkable here.
    b.eintrag(ansicht, MenueNurgemeinsameBegehungen, t("Nur gemeinsame Begehungen"), {}, 2)->setCheckable(true);

    QMenu* fenster = b.menue(leiste, MenueFenster, t("&Fenster"));
    b.eintrag(fenster, FensterMarkierungen, t("Markierungen"), QKeySequence(Qt::CTRL | Qt::Key_T));
    b.eintrag(fenster, FensterNamen, t("Namen"), QKeySequence(Qt::CTRL | Qt::Key_N));

    // "&O" makes O the mnemonic letter of this menu.
    QMenu* online = b.menue(leiste, MenueOnline, t("D&OVideze"));
    b.eintrag(online, OnlineWegeSynchronisieren, t("Wege synchronisieren"));
    b.eintrag(online, OnlineInfosLaden, t("Infos laden"));
    online->addSeparator();
    b.eintrag(online, OnlineDatenupdates, t("Datenupdates"));

    QMenu* extras = b.menue(leiste, MenueExtras, t("E&xtras"));
    b.eintrag(extras, LetzteInfoAnzeigen, t("Letzte Info anzeigen"));
    extras->addSeparator();
    QMenu* abfragen = b.menue(extras, MenueAbfragen, t("Abfragen"));
    b.eintrag(abfragen, AbfrageLetzteKommentare, t("Letzte Kommentare"));
    b.eintrag(abfragen, AbfrageGezaehlteBegehungen, t("Gezählte Begehungen"));
    QMenu* reporte = b.menue(extras, MenueReporte, t("Reporte"));
    b.eintrag(reporte, ReportBegehungenJahr, t("Begehungen eines Jahres"));
    b.eintrag(reporte, ReportNeueWege, t("Neue Wege"));
    b.eintrag(reporte, ReportNeueWegeRTF, t("Neue Wege RTF-Format"));
    QMenu* scripte = b.menue(extras, MenueScripteGenerieren, t("Scripte generieren"));
    b.eintrag(scripte, ScripteGrade, t("Grade"));
    // Hiding the menuAction takes the whole submenu out of view, but both it and ScripteGrade stay
    // registered in the hashes.
    scripte->menuAction()->setVisible(false);   // debug mode only
    QMenu* xmark = b.menue(extras, MenueExtrasMarkierungen, t("Markierungen"));
    b.eintrag(xmark, MarkierungNutzerunabhaengigUebertragen, t("Nutzerunabhängige Markierung von Wegen übertragen"));
    extras->addSeparator();
    b.eintrag(extras, LesezeichenZufuegen, t("Lesezeichen zufügen"), QKeySequence(Qt::CTRL | Qt::Key_D), 1);
    QMenu* lesezeichen = b.menue(extras, MenueLesezeichen, t("Lesezeichen"));
    // The separator is added first, so bookmark entries inserted before it later appear above
    // "Lesezeichen bearbeiten ...".
    lesezeichen->addSeparator();
    b.eintrag(lesezeichen, LesezeichenBearbeiten, t("Lesezeichen bearbeiten ..."));

    QMenu* verwaltung = b.menue(leiste, MenueVerwaltung, t("&Verwaltung"));
    b.eintrag(verwaltung, Nutzer, t("Nutzer"));
    b.eintrag(verwaltung, Optionen, t("Optionen"));
    verwaltung->addSeparator();
    QMenu* db = b.menue(verwaltung, MenueDatenbank, t("Datenbank"));
    b.eintrag(db, DatenbestandPruefen, t("Datenbestand prüfen"));
    QMenu* fehler = b.menue(db, MenueFehlersuche, t("Fehlersuche"));
    b.eintrag(fehler, FehlendenGradMarkieren, t("Fehlenden Grad af markieren"));
    b.eintrag(fehler, UnplausibleEinstufung, t("Unplausible Einstufung"));
    db->addSeparator();
    b.eintrag(db, AlleMarkierungenEntfernen, t("Alle Markierungen entfernen"));
    b.eintrag(db, EinfaerbungNeuGenerieren, t("Einfärbung neu generieren"));
    db->addSeparator();
    b.eintrag(db, Spelling, t("Spelling"));
    b.eintrag(db, WoerterbuchWege, t("Wörterbuch (Spell) Wege anzeigen"));
    b.eintrag(db, WoerterbuchGipfel, t("Wörterbuch (Spell) Gipfel anzeigen"));
    db->addSeparator();
    b.eintrag(db, VersionssicherungLeeren, t("Versionssicherung leeren..."));
    b.eintrag(db, PersonenOhneZuordnungLoeschen, t("Nicht zugeordnete Personen löschen..."));
    db->addSeparator();
    QMenu* support = b.menue(db, MenueSupportfunktionen, t("Supportfunktionen"));
    b.eintrag(support, DBVerbindungAbbauen, t("DB Verbindung Abbauen"));
    b.eintrag(support, DBVerbindungAufbauen, t("DB Verbindung Aufbauen"));
    support->addSeparator();
    b.eintrag(support, DDLScriptAusfuehren, t("DDL Script ausführen"));
    QMenu* kommentare = b.menue(verwaltung, MenueKommentare, t("Kommentare"));
    b.eintrag(kommentare, KommentareNachAutorenLoeschen, t("Löschen nach Autoren ..."));

    // Mark 10 on this menu's menuAction keeps the Hilfe menu usable under the edit lock. Its
    // entries themselves still start disabled.
    QMenu* hilfe = b.menue(leiste, MenueHilfe, t("&Hilfe"), 10);
    b.eintrag(hilfe, HilfeInternet, t("Wandkladde im Internet"));
    b.eintrag(hilfe, HilfeUpdatesPruefen, t("Online auf Updates prüfen"));
    b.eintrag(hilfe, HilfeDownloadseite, t("Downloadseite"));
    b.eintrag(hilfe, HilfeFeedback, t("Online Feedback (Fehler, Hinweise...)"));
    b.eintrag(hilfe, HilfeBugtracking, t("Wandkladde Online-Bugtracking"));
    hilfe->addSeparator();
    b.eintrag(hilfe, HilfeUeber, t("Über Wandkladde VI ..."));
    QMenu* themen = b.menue(hilfe, MenueHilfethemen, t("Hilfethemen"));
    b.eintrag(themen, HilfeSchnellsuche, t("Schnellsuche"));
    b.eintrag(themen, HilfeCSVImport, t("CSV (Excel) Import"));
    b.eintrag(themen, HilfeJahresreport, t("Optionen für Jahresreport"));
    hilfe->addSeparator();
    // Hidden as well as disabled, so it only appears once other code makes it visible.
    b.eintrag(hilfe, DebugModeAus, t("Entwickler: DebugMode OFF"))->setVisible(false);   // debug mode only
}

} // namespace wk::app

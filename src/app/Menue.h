/*
 * Declares the names of the main menu's actions and submenus as character-array constants, each
 * spelled exactly like the constant itself, plus the function that builds the bar from them.
 * hauptmenueBauen uses each name twice: as the Qt object name and as the key in one of two hashes,
 * one for actions and one for menus. A name must therefore stay unique within its hash. Changing a
 * string's value changes how its entry is found at run time, while renaming only the constant does
 * not.
 */
#pragma once
// Stable names of the main menu's entries. Later code reaches an entry by its
// name: TFormMain::aktion(menue::ImportCSV), or connects and enables it with
// TFormMain::verbinden(menue::ImportCSV, [] { ... }).
//
// Marks (property "wkMarke" of the action, of a submenu its menuAction()):
// 1 disabled and 2 hidden by every view switch; 10 stays enabled under the edit lock.
#include <QHash>
#include <QString>

// Forward declarations are enough, because this header only passes pointers and references to
// these classes.
class QMenuBar;
class QAction;
class QMenu;

namespace wk::app::menue {

// Entries
inline constexpr char NeuRegion[] = "NeuRegion";
inline constexpr char NeuPerson[] = "NeuPerson";
inline constexpr char NeuMarkierungstyp[] = "NeuMarkierungstyp";
// These two form Datei > Datensicherung.
inline constexpr char DatenbankSichern[] = "DatenbankSichern";
inline constexpr char DatenbankWiederherstellen[] = "DatenbankWiederherstellen";
// These three make up Import > Wandkladde 5, with a separator before the deletion entry.
inline constexpr char WK5Datenuebertragung[] = "WK5Datenuebertragung";
inline constexpr char WK5Importieren[] = "WK5Importieren";
inline constexpr char WK5DatenLoeschen[] = "WK5DatenLoeschen";
// Its caption is TeufelsturmHost below rather than a text of its own.
inline constexpr char ImportTeufelsturm[] = "ImportTeufelsturm";
inline constexpr char ImportCSV[] = "ImportCSV";
inline constexpr char ImportLogbuch[] = "ImportLogbuch";
inline constexpr char ExportGipfelliste[] = "ExportGipfelliste";
inline constexpr char ExportBegehungen[] = "ExportBegehungen";
inline constexpr char Beenden[] = "Beenden";
// Rueckgaengig carries Ctrl+Z and Wiederholen carries Ctrl+Shift+Z. Both are window-wide
// shortcuts.
inline constexpr char Rueckgaengig[] = "Rueckgaengig";
inline constexpr char Wiederholen[] = "Wiederholen";
// Ctrl+F, followed by a separator. The three number searches after it have no shortcut.
inline constexpr char Suchen[] = "Suchen";
inline constexpr char SucheVorstiegNr[] = "SucheVorstiegNr";
inline constexpr char SucheBegehungNr[] = "SucheBegehungNr";
inline constexpr char SucheGipfelNr[] = "SucheGipfelNr";
// The five view entries have mark 0, so a view switch neither disables nor hides them.
inline constexpr char AnsichtGeografisch[] = "AnsichtGeografisch";
inline constexpr char AnsichtKalendarisch[] = "AnsichtKalendarisch";
inline constexpr char AnsichtPersonen[] = "AnsichtPersonen";
inline constexpr char AnsichtMarkierungen[] = "AnsichtMarkierungen";
inline constexpr char AnsichtStatistik[] = "AnsichtStatistik";
// AnsichtHTML takes Ctrl+Y and AnsichtFormular takes Ctrl+X. Both are checkable and both carry
// mark 1.
inline constexpr char AnsichtHTML[] = "AnsichtHTML";
inline constexpr char AnsichtFormular[] = "AnsichtFormular";
// Mark 1 with no shortcut, and the same holds for AllesExpandieren.
inline constexpr char TiefeReduzieren[] = "TiefeReduzieren";
inline constexpr char AllesExpandieren[] = "AllesExpandieren";
// These entries live in the Filter submenu with mark 0 of their own. They vanish together with
// that submenu when its mark 2 hides it.
inline constexpr char FilterBestiegeneGipfel[] = "FilterBestiegeneGipfel";
inline constexpr char FilterUnbestiegeneGipfel[] = "FilterUnbestiegeneGipfel";
inline constexpr char FilterGipfelliste[] = "FilterGipfelliste";
inline constexpr char FilterWegeStdF[] = "FilterWegeStdF";
inline constexpr char FilterWegeKKF[] = "FilterWegeKKF";
// Both sit one level deeper, in Filter > Kommentare.
inline constexpr char FilterKommentare3[] = "FilterKommentare3";
inline constexpr char FilterKommentareAb2[] = "FilterKommentareAb2";
// Filter > Lage holds just these two.
inline constexpr char FilterSonnig[] = "FilterSonnig";
inline constexpr char FilterSchattig[] = "FilterSchattig";
// Placed directly in Filter > Markierungen next to the per-tag Wege submenu, with mark 2 of its
// own.
inline constexpr char FilterWegeNutzerunabhaengig[] = "FilterWegeNutzerunabhaengig";
inline constexpr char FilterSaecke[] = "FilterSaecke";
// Lies in Ansicht itself rather than under Filter, so it needs its own mark 2. AllePersonen does
// the same.
inline constexpr char FilterAufheben[] = "FilterAufheben";
inline constexpr char AllePersonen[] = "AllePersonen";
// Despite the "Menue" prefix this is a checkable action, so it is registered among the actions,
// not the menus.
inline constexpr char MenueNurgemeinsameBegehungen[] = "MenueNurgemeinsameBegehungen";
// FensterMarkierungen takes Ctrl+T and FensterNamen takes Ctrl+N.
inline constexpr char FensterMarkierungen[] = "FensterMarkierungen";
inline constexpr char FensterNamen[] = "FensterNamen";
// The Online menu puts a separator before OnlineDatenupdates.
inline constexpr char OnlineWegeSynchronisieren[] = "OnlineWegeSynchronisieren";
inline constexpr char OnlineInfosLaden[] = "OnlineInfosLaden";
inline constexpr char OnlineDatenupdates[] = "OnlineDatenupdates";
inline constexpr char LetzteInfoAnzeigen[] = "LetzteInfoAnzeigen";
// Extras > Abfragen holds these two.
inline constexpr char AbfrageLetzteKommentare[] = "AbfrageLetzteKommentare";
inline constexpr char AbfrageGezaehlteBegehungen[] = "AbfrageGezaehlteBegehungen";
inline constexpr char ReportBegehungenJahr[] = "ReportBegehungenJahr";
inline constexpr char ReportNeueWege[] = "ReportNeueWege";
inline constexpr char ReportNeueWegeRTF[] = "ReportNeueWegeRTF";
// Its submenu is hidden when built, so this entry stays out of sight.
inline constexpr char ScripteGrade[] = "ScripteGrade";
inline constexpr char MarkierungNutzerunabhaengigUebertragen[] = "MarkierungNutzerunabhaengigUebertragen";
// Ctrl+D with mark 1; it sits in Extras above the Lesezeichen submenu.
inline constexpr char LesezeichenZufuegen[] = "LesezeichenZufuegen";
inline constexpr char LesezeichenBearbeiten[] = "LesezeichenBearbeiten";
inline constexpr char Nutzer[] = "Nutzer";
inline constexpr char Optionen[] = "Optionen";
inline constexpr char DatenbestandPruefen[] = "DatenbestandPruefen";
// Both sit in Verwaltung > Datenbank > Fehlersuche.
inline constexpr char FehlendenGradMarkieren[] = "FehlendenGradMarkieren";
inline constexpr char UnplausibleEinstufung[] = "UnplausibleEinstufung";
inline constexpr char AlleMarkierungenEntfernen[] = "AlleMarkierungenEntfernen";
inline constexpr char EinfaerbungNeuGenerieren[] = "EinfaerbungNeuGenerieren";
inline constexpr char Spelling[] = "Spelling";
inline constexpr char WoerterbuchWege[] = "WoerterbuchWege";
inline constexpr char WoerterbuchGipfel[] = "WoerterbuchGipfel";
inline constexpr char VersionssicherungLeeren[] = "VersionssicherungLeeren";
inline constexpr char PersonenOhneZuordnungLoeschen[] = "PersonenOhneZuordnungLoeschen";
// These and DDLScriptAusfuehren make up Datenbank > Supportfunktionen.
inline constexpr char DBVerbindungAbbauen[] = "DBVerbindungAbbauen";
inline constexpr char DBVerbindungAufbauen[] = "DBVerbindungAufbauen";
inline constexpr char DDLScriptAusfuehren[] = "DDLScriptAusfuehren";
inline constexpr char KommentareNachAutorenLoeschen[] = "KommentareNachAutorenLoeschen";
// The Hilfe menu carrying these entries has mark 10, yet each entry still starts disabled.
inline constexpr char HilfeInternet[] = "HilfeInternet";
inline constexpr char HilfeUpdatesPruefen[] = "HilfeUpdatesPruefen";
inline constexpr char HilfeDownloadseite[] = "HilfeDownloadseite";
inline constexpr char HilfeFeedback[] = "HilfeFeedback";
inline constexpr char HilfeBugtracking[] = "HilfeBugtracking";
inline constexpr char HilfeUeber[] = "HilfeUeber";
// These three sit in the Hilfethemen submenu at the end of Hilfe.
inline constexpr char HilfeSchnellsuche[] = "HilfeSchnellsuche";
inline constexpr char HilfeCSVImport[] = "HilfeCSVImport";
inline constexpr char HilfeJahresreport[] = "HilfeJahresreport";
// Built hidden as well as disabled.
inline constexpr char DebugModeAus[] = "DebugModeAus";

// Menus and submenus (TFormMain::menue(name)); those built at run time are empty.
inline constexpr char MenueDatei[] = "MenueDatei";
inline constexpr char MenueNeu[] = "MenueNeu";
inline constexpr char MenueDatensicherung[] = "MenueDatensicherung";
inline constexpr char MenueImport[] = "MenueImport";
inline constexpr char MenueImportWK5[] = "MenueImportWK5";
inline constexpr char MenueExport[] = "MenueExport";
inline constexpr char MenueBearbeiten[] = "MenueBearbeiten";   // aboutToShow: the steps' names
inline constexpr char MenueSuchen[] = "MenueSuchen";
inline constexpr char MenueAnsicht[] = "MenueAnsicht";          // aboutToShow: rebuild the filter entries
inline constexpr char MenueFilter[] = "MenueFilter";
inline constexpr char MenueFilterKommentare[] = "MenueFilterKommentare";
inline constexpr char MenueFilterGrade[] = "MenueFilterGrade";  // the grades, built when "Ansicht" opens
inline constexpr char MenueFilterLage[] = "MenueFilterLage";
inline constexpr char MenueFilterMarkierungen[] = "MenueFilterMarkierungen";
inline constexpr char MenueFilterMarkierungenWege[] = "MenueFilterMarkierungenWege";  // one entry per tag
inline constexpr char MenueFenster[] = "MenueFenster";
inline constexpr char MenueOnline[] = "MenueOnline";
inline constexpr char MenueExtras[] = "MenueExtras";            // aboutToShow: rebuild the bookmarks
inline constexpr char MenueAbfragen[] = "MenueAbfragen";
inline constexpr char MenueReporte[] = "MenueReporte";
// Its menuAction is hidden when the bar is built.
inline constexpr char MenueScripteGenerieren[] = "MenueScripteGenerieren";
inline constexpr char MenueExtrasMarkierungen[] = "MenueExtrasMarkierungen";
inline constexpr char MenueLesezeichen[] = "MenueLesezeichen";  // entries before "Lesezeichen bearbeiten ..."
inline constexpr char MenueVerwaltung[] = "MenueVerwaltung";
inline constexpr char MenueDatenbank[] = "MenueDatenbank";
inline constexpr char MenueFehlersuche[] = "MenueFehlersuche";
inline constexpr char MenueSupportfunktionen[] = "MenueSupportfunktionen";
inline constexpr char MenueKommentare[] = "MenueKommentare";
// The only menu built with mark 10.
inline constexpr char MenueHilfe[] = "MenueHilfe";
inline constexpr char MenueHilfethemen[] = "MenueHilfethemen";

// Caption of the Teufelsturm import entry: the web site's host name.
inline constexpr char TeufelsturmHost[] = "www.teufelsturm.de";

} // namespace wk::app::menue

namespace wk::app {
// Builds the whole menu bar; every entry starts disabled except "WK Beenden".
void hauptmenueBauen(QMenuBar* leiste, QHash<QString, QAction*>& aktionen, QHash<QString, QMenu*>& menues);
}

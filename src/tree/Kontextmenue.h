#pragma once
// The context menus' entries that belong to other parts of the program are
// placed by the tree editing as disabled entries with an object name; the
// module that does the work takes its entry over in its own
// TBaum::beimKontextmenue hook (which runs after the tree's own):
//
//   baum.beimKontextmenue([](QMenu& m, TKnoten* k, int ansicht) {
//       if (QAction* a = wk::tree::kontextEintrag(m, wk::tree::eintrag::Karte)) {
//           a->setEnabled(true);
//           QObject::connect(a, &QAction::triggered, ...);
//       }
//   });
#include <QString>

class QAction;
class QMenu;

namespace wk::tree {

// The entry (or submenu action) of that object name, also inside submenus.
QAction* kontextEintrag(QMenu& menue, const QString& name);
// A disabled entry standing for work of another module.
QAction* kontextPlatzhalter(QMenu& menue, const QString& text, const QString& name);

// Object names of the entries.
namespace eintrag {
// tree editing
inline constexpr char NeueRegion[] = "NeueRegion";
inline constexpr char NeuesGebiet[] = "NeuesGebiet";
inline constexpr char NeuerGipfel[] = "NeuerGipfel";
inline constexpr char NeuenGipfelEinfuegen[] = "NeuenGipfelEinfuegen";
inline constexpr char NeuerWeg[] = "NeuerWeg";
inline constexpr char NeuerKlettersteig[] = "NeuerKlettersteig";
inline constexpr char NeueBegehung[] = "NeueBegehung";
inline constexpr char VarianteZu[] = "VarianteZu";
inline constexpr char KeineVariante[] = "KeineVariante";
inline constexpr char Zusammenfuehren[] = "Zusammenfuehren";
inline constexpr char GruppenEinklappen[] = "GruppenEinklappen";
inline constexpr char GruppenAusklappen[] = "GruppenAusklappen";
// places for other modules
inline constexpr char Karte[] = "Karte";                                  // area map
inline constexpr char FilterVisualisieren[] = "FilterVisualisieren";
inline constexpr char InternetRecherche[] = "InternetRecherche";          // submenu
inline constexpr char RechercheTeufelsturm[] = "RechercheTeufelsturm";
inline constexpr char RechercheOnline[] = "RechercheOnline";
inline constexpr char WegSynchronisieren[] = "WegSynchronisieren";        // online service
inline constexpr char Hochladen[] = "Hochladen";
inline constexpr char Eigenschaften[] = "Eigenschaften";                  // properties window
} // namespace eintrag

} // namespace wk::tree

#pragma once
// The tree filter submenu "Grade": one item per grade and per jump grade. The
// tree rebuilds it whenever "Ansicht" opens and applies the route condition of
// the chosen item.
#include <QString>

class QMenu;
class QAction;

namespace wk {

inline constexpr const char* PraefixGrad = "MenueGrad_";
inline constexpr const char* PraefixSprung = "MenueGradSp_";

// Clears the menu and fills it: 24 items "MenueGrad_" + roman text, then the
// jump items "MenueGradSp_" + 1..7. The item named gewaehlt is shown checked; a
// chosen item checks itself.
void gradFilterMenueAufbauen(QMenu* menue, const QString& gewaehlt = {});

// Route condition of a filter item by its object name, e.g.
// " (wege.grdx=7 or wege.grdxou=7 or wege.grdxrp=7) "; empty for other names.
QString gradFilterBedingung(const QString& objektName);

} // namespace wk

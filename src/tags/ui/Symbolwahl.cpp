/*
 * Offers each occupied symbol slot from SymbolMarkierungVon through SymbolLetzter as one entry
 * holding its slot number, and translates between the selected entry and that slot, with 0 for no
 * choice.
 */
#include "tags/ui/Symbolwahl.h"

#include "tree/Symbole.h"

namespace wk::tags {

TSymbolwahl::TSymbolwahl(QWidget* eltern) : QComboBox(eltern)
{
    setObjectName(QStringLiteral("Symbolwahl"));
    setAccessibleName(QStringLiteral("Symbol"));
    setToolTip(QStringLiteral("Symbol auswählen"));
    setIconSize(QSize(20, 20));
    setMaxVisibleItems(16);
    for (int slot = wk::tree::SymbolMarkierungVon; slot <= wk::tree::SymbolLetzter; ++slot)
        if (wk::tree::symbolBelegt(slot)) addItem(wk::tree::symbol(slot), QString::number(slot), slot);
    setCurrentIndex(-1);
}

int TSymbolwahl::symbol() const
{
    return currentIndex() < 0 ? 0 : currentData().toInt();
}

void TSymbolwahl::setzeSymbol(int slot)
{
    // A slot without an entry makes findData give -1, which clears the choice as well.
    setCurrentIndex(slot > 0 ? findData(slot) : -1);
}

} // namespace wk::tags

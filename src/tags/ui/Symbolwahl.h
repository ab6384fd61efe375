#pragma once
// The choice of a tag symbol: one entry per picture of the tree's image list
// from the first tag slot on, with the picture and its slot number.
#include <QComboBox>

namespace wk::tags {

class TSymbolwahl : public QComboBox {
public:
    explicit TSymbolwahl(QWidget* eltern = nullptr);
    // The chosen slot (0: none chosen).
    int symbol() const;
    // Selects the slot; a slot without picture (or 0) clears the choice.
    void setzeSymbol(int slot);
};

} // namespace wk::tags

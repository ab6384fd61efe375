#pragma once
// The dialog "Neues TAG": a new tag type with title, information, symbol and
// the record kinds it may be put on, on the top level or below a chosen
// top-level type; opened for a parent, that parent is fixed.
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wk::tags {

class TSymbolwahl;
class TVerwendbarkeitListe;

class TDLG_NeuesTAG : public QDialog {
    Q_OBJECT
public:
    // parentId 0: the parent may be chosen ("keine Zuordnung" at first).
    explicit TDLG_NeuesTAG(int parentId = 0, QWidget* eltern = nullptr);

    // "Speichern": creates the type; false (dialog stays open) with the
    // reason shown when it could not be made.
    bool speichern();
    int neueId() const { return neueId_; }

    QLineEdit* EdtTitel = nullptr;
    QLineEdit* EdtInfo = nullptr;
    TSymbolwahl* Symbol = nullptr;
    TVerwendbarkeitListe* Verwendbarkeit = nullptr;
    QGroupBox* GrpParent = nullptr;
    QLabel* LblParent = nullptr;
    QComboBox* CmbParent = nullptr;
    QPushButton* BtnSpeichern = nullptr;
    QPushButton* BtnAbbrechen = nullptr;

private:
    int parentId_ = 0;
    int neueId_ = 0;
};

} // namespace wk::tags

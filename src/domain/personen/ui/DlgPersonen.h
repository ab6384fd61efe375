#pragma once
// TDLG_PERSONEN: "Neue Person anlegen" with the duplicate check.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace wk::personen {

class TDLG_PERSONEN : public QDialog {
    Q_OBJECT
public:
    explicit TDLG_PERSONEN(QWidget* eltern = nullptr);

    // The whole way to a new person: the dialog, the check for an existing
    // person with the same names and its question (Yes: the dialog again to
    // tell them apart). vorhandeneNehmen: "No" takes the existing person (the
    // rope-team dialog); else it creates nothing. Returns the person's key, 0
    // when none was made or taken.
    static int fctPersonAnlegen(QWidget* eltern, bool vorhandeneNehmen);

    // OK is possible with name and first name, or with a nickname.
    void knoepfeAnpassen();

    QLineEdit* EdtName = nullptr;
    QLineEdit* EdtVorname = nullptr;
    QLineEdit* EdtSpitzname = nullptr;
    QComboBox* CmbSymbol = nullptr;
    QListWidget* LstGruppen = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnAbbrechen = nullptr;
};

} // namespace wk::personen

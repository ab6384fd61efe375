#pragma once
// The check list of one kind of route property (character, demands,
// protection ...), with the ring count for protection.
#include "domain/wege/Wege.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace wk::wege {

// TDLG_C: the check list of one kind of route property.
class TDLG_C : public QDialog {
    Q_OBJECT
public:
    explicit TDLG_C(QWidget* parent = nullptr);
    // Fills the list (and for protection the ring count) for the route.
    void laden(Eigenschaft e, int wegId);
    // The entries with the check states as the user left them.
    QList<EigenschaftEintrag> eintraege() const;
    // Writes the changes; for protection also a changed ring count. True when saved.
    bool speichern();
    // Shows, and on "OK" saves. True when saved.
    bool bearbeiten(Eigenschaft e, int wegId);

    QLabel* Titel = nullptr;
    QListWidget* Liste = nullptr;
    QLabel* LabelRinge = nullptr;
    QSpinBox* Ringe = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnAbbrechen = nullptr;

private:
    Eigenschaft art_ = Eigenschaft::Charakter;
    int wegId_ = 0;
    int ringeAnfangs_ = 0;
    QList<EigenschaftEintrag> liste_;
};

} // namespace wk::wege

#pragma once
// The window of the special-format import ("Import"): counters and progress
// at the top, the two options, the protocol box and the buttons "Öffnen",
// "Importieren", "Abbruch" and "Beenden".
#include "import/ImportSonderformate.h"
#include "import/ui/ImportFenster.h"

class QLabel;

namespace wk::import {

class TForm_ImportSonderformate : public ImportFenster {
    Q_OBJECT
public:
    explicit TForm_ImportSonderformate(QWidget* eltern = nullptr);

    // Opening from the menu: protocol and labels cleared, buttons reset.
    void zuruecksetzen();

    QPushButton* ButtonHilfe = nullptr;
    QLabel* LabelZeilen = nullptr;
    QLabel* LabelZeile = nullptr;
    QLabel* LabelZeit = nullptr;

    void dateiLaden(const QString& datei) override;
    void importStarten() override;

Q_SIGNALS:
    void hilfeAngefordert();
    // After an import that changed the log (the tree has had its notice).
    void importiert(int begehungen);

private:
    TImportSonderformate import_;
};

} // namespace wk::import

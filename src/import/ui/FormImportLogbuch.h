#pragma once
// The window of the import of other sites' logbooks ("Logbuch anderer
// Seiten"): a file is opened, read and previewed at once (what would be
// created, what is there already, which lines are skipped); "Importieren"
// then does it for real. Progress, options and protocol as in the
// special-format import.
#include "import/fremd/ImportLogbuch.h"
#include "import/ui/ImportFenster.h"

class QLabel;

namespace wk::import {

class TForm_ImportLogbuch : public ImportFenster {
    Q_OBJECT
public:
    explicit TForm_ImportLogbuch(QWidget* eltern = nullptr);

    // Opening from the menu: protocol and labels cleared, buttons reset.
    void zuruecksetzen();

    QLabel* LabelDatei = nullptr;
    QLabel* LabelVorschau = nullptr;

    void dateiLaden(const QString& datei) override;
    void importStarten() override;

Q_SIGNALS:
    void importiert(int begehungen);

private:
    fremd::TImportLogbuch import_;
};

} // namespace wk::import

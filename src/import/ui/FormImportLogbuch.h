#pragma once
// The window of the import of other sites' logbooks ("Logbuch anderer
// Seiten"): a file is opened, read and previewed at once (what would be
// created, what is there already, which lines are skipped); "Importieren"
// then does it for real. Progress, options and protocol as in the
// special-format import.
#include "import/fremd/ImportLogbuch.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace wk::import {

class TForm_ImportLogbuch : public QDialog {
    Q_OBJECT
public:
    explicit TForm_ImportLogbuch(QWidget* eltern = nullptr);

    // Opening from the menu: protocol and labels cleared, buttons reset.
    void zuruecksetzen();
    bool laeuft() const { return laeuft_; }

    QPushButton* ButtonOeffnen = nullptr;
    QPushButton* ButtonImportieren = nullptr;
    QPushButton* ButtonAbbruch = nullptr;
    QPushButton* ButtonBeenden = nullptr;
    QCheckBox* CheckNachfragen = nullptr;
    QCheckBox* CheckKurz = nullptr;
    QLabel* LabelDatei = nullptr;
    QLabel* LabelVorschau = nullptr;
    QPlainTextEdit* Protokoll = nullptr;
    QProgressBar* Fortschritt = nullptr;

    // The steps behind the buttons (tests call them with a file of their own).
    void dateiLaden(const QString& datei);
    void importStarten();

Q_SIGNALS:
    void importiert(int begehungen);

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void oeffnen();
    void knoepfe(bool oeffnen, bool importieren, bool abbruch, bool beenden);

    fremd::TImportLogbuch import_;
    bool laeuft_ = false;
    bool abbruch_ = false;
};

} // namespace wk::import

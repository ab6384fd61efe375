#pragma once
// The window of the special-format import ("Import"): counters and progress
// at the top, the two options, the protocol box and the buttons "Öffnen",
// "Importieren", "Abbruch" and "Beenden".
#include "import/ImportSonderformate.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace wk::import {

class TForm_ImportSonderformate : public QDialog {
    Q_OBJECT
public:
    explicit TForm_ImportSonderformate(QWidget* eltern = nullptr);

    // Opening from the menu: protocol and labels cleared, buttons reset.
    void zuruecksetzen();
    bool laeuft() const { return laeuft_; }

    QPushButton* ButtonOeffnen = nullptr;
    QPushButton* ButtonImportieren = nullptr;
    QPushButton* ButtonAbbruch = nullptr;
    QPushButton* ButtonBeenden = nullptr;
    QPushButton* ButtonHilfe = nullptr;
    QCheckBox* CheckNachfragen = nullptr;
    QCheckBox* CheckKurz = nullptr;
    QPlainTextEdit* Protokoll = nullptr;
    QLabel* LabelZeilen = nullptr;
    QLabel* LabelZeile = nullptr;
    QLabel* LabelZeit = nullptr;
    QProgressBar* Fortschritt = nullptr;

    // The steps behind the buttons (tests call them with a file of their own).
    void dateiLaden(const QString& datei);
    void importStarten();

Q_SIGNALS:
    void hilfeAngefordert();
    // After an import that changed the log (the tree has had its notice).
    void importiert(int begehungen);

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void oeffnen();
    void knoepfe(bool oeffnen, bool importieren, bool abbruch, bool beenden);

    TImportSonderformate import_;
    bool laeuft_ = false;
    bool abbruch_ = false;
};

} // namespace wk::import

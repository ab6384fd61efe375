/*
 * Declares the TT Import dialog, which holds its TTImport object tt_ by value, so the import lives
 * and ends with the window. The widget pointers are public and filled by the constructor, and the
 * button actions are public methods that can be called like the buttons. laeuft_ marks a running
 * connect or download and is checked by every path that closes the window.
 */
#pragma once
// TForm_TTImport ("TT Import"): connect to the Teufelsturm web site, read its
// route pages and store what they hold. The window only drives TTImport.
#include "import/teufelsturm/TTImport.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace wk::import::tt {

class TForm_TTImport : public QDialog {
    Q_OBJECT
public:
    explicit TForm_TTImport(QWidget* eltern = nullptr);

    // Direct access to the import object, which the dialog owns.
    TTImport& import() { return tt_; }

    // The buttons' actions.
    void verbinden();
    void download();
    void abbrechen();
    void beenden();

    QLabel* LabelStatus = nullptr;
    QLabel* LabelPosition = nullptr;
    QLabel* LabelZeit = nullptr;
    QLabel* LabelWeg = nullptr;
    QLabel* LabelKommentare = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QRadioButton* RadioVollstaendig = nullptr;
    QRadioButton* RadioUpdate = nullptr;
    QComboBox* ComboAnzahl = nullptr;
    QCheckBox* CheckNurVorhandene = nullptr;
    QCheckBox* CheckNurNeue = nullptr;
    QCheckBox* CheckAutomatisch = nullptr;
    QPushButton* ButtonVerbinden = nullptr;
    QPushButton* ButtonDownload = nullptr;
    QPushButton* ButtonAbbrechen = nullptr;
    QPushButton* ButtonBeenden = nullptr;
    QProgressBar* ProgressBar = nullptr;
    // Hidden spin boxes that hold the route range passed to tt_ as start and end.
    QSpinBox* EditStart = nullptr;   // hidden
    QSpinBox* EditEnde = nullptr;    // hidden

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void modusGeaendert();
    void knoepfe();
    void optionenUebernehmen();

    TTImport tt_;
    // True only while tt_.verbinden or tt_.download runs, set and cleared by a Laufend guard.
    bool laeuft_ = false;
};

} // namespace wk::import::tt

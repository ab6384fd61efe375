#pragma once
// The dialogs of the ascent form: one rope-team member, and the date of the
// ascent with its uncertain forms.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace wk::formular {
class DatumEingabe;
}

namespace wk::begehungen {

class TDLG_Seilschaft : public QDialog {
    Q_OBJECT
public:
    explicit TDLG_Seilschaft(QWidget* parent = nullptr);
    // A new member row of the ascent (not stored before "OK").
    void neu(int begehungId);
    // An existing member; person fixed.
    void bearbeiten(int seilschaftId);
    // The checks and the post of "OK"; false keeps the dialog open.
    bool uebernehmen();
    void verwerfen();                  // "Abbrechen"
    void reject() override;
    // "Neue Person": the person dialog; the new (or existing) person is chosen.
    void neuePerson();

    QComboBox* CmbPerson = nullptr;
    QComboBox* CmbArt = nullptr;
    QComboBox* CmbStil = nullptr;
    QCheckBox* ChkVersuch = nullptr;
    QLineEdit* EdtNotiz = nullptr;
    QLabel* LblPerson = nullptr;
    QPushButton* BtnNeuePerson = nullptr;
    QPushButton* BtnOhne = nullptr;
    QPushButton* BtnNeuerStil = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnAbbrechen = nullptr;

private:
    void listenLesen();
    void auswahlSetzen(QComboBox* c, const QVariant& id);
    int begehungId_ = 0;
};

// A style of the user's own ("Begehungsstil").
class TDLG_EditBegStil : public QDialog {
    Q_OBJECT
public:
    explicit TDLG_EditBegStil(QWidget* parent = nullptr);
    // Stores the style on "OK"; its key, 0 when nothing was stored.
    int uebernehmen();

    QLineEdit* EdtStil = nullptr;
    QLineEdit* EdtText = nullptr;
    QComboBox* CmbBewertung = nullptr;
};

class TDLG_DU : public QDialog {
    Q_OBJECT
public:
    explicit TDLG_DU(QWidget* parent = nullptr);
    // Reads the state of SetBegehung (open on the ascent).
    void laden();
    bool vollstaendigSpeichern();   // false: no valid date typed
    void unsicherSpeichern();
    void ohneDatumSpeichern();

    QLabel* LblTitel = nullptr;
    wk::formular::DatumEingabe* EdtDatum = nullptr;
    QLineEdit* EdtText = nullptr;
    QComboBox* CmbMonat = nullptr;
    QSpinBox* SpnJahr = nullptr;

private:
    bool speichern();
};

} // namespace wk::begehungen

#pragma once
// What the route form and the via ferrata form share: the dataset
// dm1().SetWege(), the name check, "Begehung" and "Weg" (delete), the inputs
// both have (name, other names, "bedeutend", quality, protection and the three
// text boxes) made and bound in one place, the button row, and the steps of
// showing a record or a new one. Each form only places the inputs and adds
// its own.
#include "domain/ui/Formular.h"

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace wk::wege {

class WegFormBasis : public wk::formular::FormBasis {
    Q_OBJECT
public:
    explicit WegFormBasis(QWidget* parent = nullptr);
    int wegId() const { return wegId_; }
    // Posts pending edits and commits; shows the error and keeps the edits on failure.
    void setzeNeuAnlage(bool an) { neuAnlage_ = an; }
    // Shows the new record SetWege holds in insert mode (prepared by the tree).
    void neuZeigen();

    QPushButton* BtnPost = nullptr;
    QPushButton* BtnAbbrechen = nullptr;
    QPushButton* BtnBegehung = nullptr;
    QPushButton* BtnWeg = nullptr;

    // The shared inputs.
    QLineEdit* EditName = nullptr;
    QLineEdit* EditName2 = nullptr;
    QCheckBox* CheckB = nullptr;
    QComboBox* BoxQW = nullptr;
    QComboBox* BoxSI = nullptr;
    QPlainTextEdit* MemoBeschreibung = nullptr;
    QPlainTextEdit* MemoTipp = nullptr;
    QPlainTextEdit* MemoNotiz = nullptr;

Q_SIGNALS:
    void neueBegehung(int wegId);             // the ascent form takes over
    void geloescht(int wegId);                // the tree removes the node

protected:
    // The shared inputs, made in the order the form wants them (it is the
    // keyboard's order), then bound once; nameHinweis is the name's tool tip.
    void namenAnlegen(QWidget* eltern, const QString& nameHinweis);   // EditName, EditName2
    void bedeutendAnlegen(QWidget* eltern);                           // CheckB
    void bewertungAnlegen(QWidget* eltern);                           // BoxQW, BoxSI
    void texteAnlegen(QWidget* eltern);                               // the three text boxes
    void gemeinsameFelderBinden();
    // "Speichern", "Verwerfen" | "Begehung", "Weg".
    QHBoxLayout* knopfZeile();
    // Shows the stored record id (pending edits saved first; refused: stays).
    void zeigen(int id);
    // The choice lists; the forms add theirs.
    virtual void listenOeffnen();
    // Before the fields show a stored record (id) or a new one (0).
    virtual void vorAnzeige(int) {}

    bool vorOeffnen();                        // step 1 of showing; false: pending edits kept
    void knoepfeFreigeben(bool an);
    bool vorSpeichern() override;
    void nachSpeichern() override;
    void nachAnzeigen() override { nachAnzeige(); }
    virtual void nachAnzeige() {}
    virtual bool klettersteig() const { return false; }
    void loeschen();

    int wegId_ = 0;
    bool neuAnlage_ = false;

private:
    bool listenOffen_ = false;
};

} // namespace wk::wege

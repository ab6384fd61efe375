#pragma once
// TFramePersonen: the form of a person node of the person view.
#include "domain/ui/Formular.h"

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace wk::personen {

class TFramePersonen : public wk::formular::FormBasis {
    Q_OBJECT
public:
    explicit TFramePersonen(QWidget* eltern = nullptr);

    // Shows the person; the status bar gets "Begehungen: n" (nurGemeinsame:
    // the person view shows only the ascents shared with the current user).
    void personZeigen(int personId, bool nurGemeinsame);
    // "Person": asks and deletes; users of the program are refused.
    void loeschen();

    QGroupBox* Gruppe = nullptr;
    QLineEdit* EdtName = nullptr;
    QLineEdit* EdtVorname = nullptr;
    QLineEdit* EdtSpitzname = nullptr;
    QLineEdit* EdtGeb = nullptr;
    QLineEdit* EdtGest = nullptr;
    QPlainTextEdit* MemoNotiz = nullptr;
    QPushButton* BtnLoeschen = nullptr;

Q_SIGNALS:
    void geloescht(int personId);

protected:
    // "Begehungen: n" follows the ascents while the person is shown.
    void statusMelden() override;
    bool statusBetroffen(const wk::db::Aenderung& a) const override;

private:
    bool nurGemeinsame_ = false;
};

} // namespace wk::personen

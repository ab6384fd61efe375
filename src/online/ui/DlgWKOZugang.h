#pragma once
// TDLG_WKOZugang: name and password of the online account, asked before the
// account is checked at the service. Borderless; dragged by its panel.
#include "online/Wko.h"

#include <QDialog>
#include <QPoint>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace wk::online {

class TDLG_WKOZugang : public QDialog {
    Q_OBJECT
public:
    explicit TDLG_WKOZugang(QWidget* eltern = nullptr);
    // Modal; nullopt unless OK.
    static std::optional<Zugangsdaten> fragen(QWidget* eltern);

    QLineEdit* EditName = nullptr;
    QLineEdit* EditPasswort = nullptr;
    QCheckBox* CheckSpeichern = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonAbbrechen = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QPoint griff_;
    bool ziehen_ = false;
};

} // namespace wk::online

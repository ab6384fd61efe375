#pragma once
// TDLG_Online: the question before the program goes online, shown borderless
// next to the mouse pointer.
#include "online/Online.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace wk::online {

class TDLG_Online : public QDialog {
    Q_OBJECT
public:
    explicit TDLG_Online(QWidget* eltern = nullptr);
    // Shown modal at the mouse pointer; the answer and the tick.
    static OnlineAntwort fragen(QWidget* eltern);

    QLabel* LabelTitel = nullptr;
    QCheckBox* CheckNichtMehrFragen = nullptr;
    QPushButton* ButtonJa = nullptr;
    QPushButton* ButtonNein = nullptr;
};

} // namespace wk::online

#pragma once
// The tips window: a small borderless window centred on the main window that
// shows a help text the first time a view or window is used, until the user
// ticks "Diese Meldung nicht mehr anzeigen". It is dragged by its left panel.
#include "app/InfoTexte.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QTextEdit;

namespace wk::app {

class TFormTipp : public QDialog {
    Q_OBJECT
public:
    // datei: the info-texts file; loaded now (a problem is reported once).
    explicit TFormTipp(const QString& datei, QWidget* hauptfenster);

    // Shows entry nummer modally unless the current user turned it off;
    // true when it was shown.
    bool fctTippZeigen(int nummer);

    QTextEdit* RichEdit = nullptr;
    QCheckBox* CheckNichtMehr = nullptr;
    QPushButton* ButtonOK = nullptr;
    InfoTexte& texte() { return texte_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ok();
    void zentrieren();

    InfoTexte texte_;
    int nummer_ = 0;
    QPoint ziehenAb_;
    bool zieht_ = false;
};

// fctTippZeigen of the main window (its tips window is made on first use).
bool fctTippZeigen(TFormMain& f, int nummer);

} // namespace wk::app

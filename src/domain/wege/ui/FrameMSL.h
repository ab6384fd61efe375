#pragma once
// The multi-pitch details of a route (the route form's tab "Alpin"); they
// edit dm1().SetMSL().
#include "domain/ui/Formular.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;

namespace wk::wege {

// TFrameMSL: the multi-pitch details of a route (tab "Alpin").
class TFrameMSL : public QWidget {
    Q_OBJECT
public:
    explicit TFrameMSL(QWidget* parent = nullptr);
    void listenOeffnen();          // lookup lists, once
    void oeffnen(int wegId);       // posts a pending edit, reopens SetMSL
    bool speichern();   // posts a pending edit; false: the reason was shown
    QString startpunktAnzeige() const;

    QLineEdit* EditNSL = nullptr;
    QLineEdit* EditL = nullptr;
    QLineEdit* EditTK = nullptr;
    QComboBox* BoxUIAA = nullptr;
    QComboBox* BoxAUIAA = nullptr;
    QComboBox* BoxA = nullptr;
    QLineEdit* EditEinstufung = nullptr;
    QTabWidget* Tabs = nullptr;
    QLineEdit* EditStartpunkt = nullptr;
    QToolButton* BtnStartpunkt = nullptr;
    QLineEdit* EditTZ = nullptr;
    QPlainTextEdit* MemoZustieg = nullptr;
    QPlainTextEdit* MemoEinstieg = nullptr;
    QPlainTextEdit* MemoAbstieg = nullptr;
    QLineEdit* EditTA = nullptr;
    QPlainTextEdit* MemoSicherung = nullptr;

    // The start point dialog belongs to the places forms; it returns the chosen key (0: none).
    std::function<int(int aktuell)> startpunktWaehlen;

Q_SIGNALS:
    void geaendert();

private:
    wk::formular::Bindung* bindung_;
    bool listenOffen_ = false;
};

} // namespace wk::wege

#pragma once
// TForm_Progress: the progress window long operations share (non-modal,
// created once). Its cancel button sets the main window's cancel flag.
#include "config/Fortschritt.h"

#include <QDialog>
#include <QPointer>
#include <QProgressBar>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace wk::app {

class Wartebild;

class TForm_Progress : public QDialog, public wk::Fortschritt {
    Q_OBJECT
public:
    explicit TForm_Progress(QWidget* eltern = nullptr);

    // wk::Fortschritt
    void zeigenBalken(const QString& text = {}) override;
    void zeigenBeschaeftigt(const QString& text = {}) override;
    void setzeText(const QString& text) override;
    QString text() const override;
    void setzeMaximum(int maximum) override;
    void setzePosition(int position) override;
    int maximum() const override;
    int position() const override;
    void abbruchKnopf(bool sichtbar) override;
    void punkteStarten(int intervallMs = 50) override;
    void schliessen() override;
    bool sichtbar() const override { return isVisible(); }
    void statusBalkenMaximum(int maximum) override;
    void statusBalkenPosition(int position) override;

    // The small bar in the main window's status bar.
    void setzeStatusBalken(QProgressBar* balken) { statusBalken_ = balken; }

    // One step of the dot animation (what the ticker runs).
    void tickerSchritt();
    bool tickerLaeuft() const;
    int tickerIntervall() const;
    bool bildAnimiert() const;

    QLabel* Label1 = nullptr;          // status text
    QLabel* Label2 = nullptr;          // patience notice
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* ButtonAbbruch = nullptr;

protected:
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void anzeigen();
    void abbruch();

    Wartebild* bild_ = nullptr;
    QTimer* ticker_ = nullptr;
    QString basisText_;
    int punkte_ = 0;
    QPointer<QProgressBar> statusBalken_;
};

} // namespace wk::app

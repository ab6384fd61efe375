#pragma once
// TForm_Info ("Über Wandkladde VI ..."): program and version, and the figures
// of the logbook as a whole. Borderless, centred on the main window, modal;
// dragged by its panel, closed with its button. It fades in where the
// window system can show opacity.
#include <QDialog>
#include <QPoint>

class QLabel;
class QPushButton;
class QTimer;

namespace wk::app {

class TForm_Info : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Info(QWidget* eltern = nullptr);
    // Reads the figures of the connected logbook (errors: the line says so).
    void fuellen(int personId);

    QLabel* LabelVersion = nullptr;
    QLabel* LabelZahlen = nullptr;
    QPushButton* ButtonOK = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QTimer* blende_ = nullptr;
    int deckkraft_ = 200;
    bool zieht_ = false;
    QPoint griff_;
};

} // namespace wk::app

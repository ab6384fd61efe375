#pragma once
// The splash window of the start: program name, file version, status line;
// it grows more opaque as the start goes on.
#include <QWidget>

class QLabel;

namespace wk::app {

// The build passes the project's version (CMake's project version, the one
// place it is defined); every window shows it as it is.
#ifndef WK_VERSION
#error "WK_VERSION comes from the build"
#endif
inline constexpr char ProgrammVersion[] = WK_VERSION;

// Three or four numbers joined by "." from a version text, or
// "Dateiversion konnte nicht gelesen werden" when it holds anything else.
QString fctDateiVersion(const QString& version);

class TFormSplash : public QWidget {
    Q_OBJECT
public:
    explicit TFormSplash(QWidget* eltern = nullptr);
    void setzeStatus(const QString& text);
    QString status() const;
    // 0..255
    void setzeDeckkraft(int wert);
    int deckkraft() const { return deckkraft_; }
    // Status and opacity in one step, painted at once.
    void schritt(const QString& text, int deckkraft);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QLabel* status_ = nullptr;
    int deckkraft_ = 255;
};

} // namespace wk::app

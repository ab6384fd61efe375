#pragma once
// TForm_Export ("Export"): summit lists ("Gipfel"), routes ("Wege", not
// supported), ascent lists ("Begehungen"), each with its "Exportieren".
#include <QDialog>

class QProgressBar;
class QPushButton;
class QTabWidget;

namespace wk::output {

class TForm_Export : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Export(QWidget* eltern = nullptr);

    // 0 "Gipfel", 2 "Begehungen".
    void zeigen(int seite);

    // The buttons' work with a file chosen already (tests); true when written.
    bool gipfellisteExportieren(const QString& datei);
    bool begehungenExportieren(const QString& datei);

    QTabWidget* Seiten = nullptr;
    QPushButton* ButtonGipfel = nullptr;
    QPushButton* ButtonWege = nullptr;
    QPushButton* ButtonBegehungen = nullptr;
    QPushButton* ButtonAbbrechen = nullptr;
    QProgressBar* Fortschritt = nullptr;

private:
    QString dateiWaehlen(const QString& vorschlag, const QString& filter, const QString& endung);
};

} // namespace wk::output

#pragma once
// TDLG_Orte ("Ausgangspunkt"): choose or create the alpine start point of a
// multi-pitch route on the dataset SetOrte.
#include <QDialog>
#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace wk::formular {
class Bindung;
}

namespace wk::orte {

class TDLG_Orte : public QDialog {
    Q_OBJECT
public:
    static inline const QString TextOhneName = QStringLiteral("Bitte gib dem Ausgangspunkt einen Namen.");

    // aktuelleId: the route's start point (0: none).
    explicit TDLG_Orte(int aktuelleId, QWidget* eltern = nullptr);

    // Modal; the chosen ALPORTE.ID after "OK", nothing after "Abbrechen".
    static std::optional<int> fctAuswaehlen(int aktuelleId, QWidget* eltern = nullptr);

    // What leaving the search box or picking from its list does.
    void suchen(const QString& text);
    void neuerOrt();
    void accept() override;
    void reject() override;
    int gewaehlt() const { return gewaehlt_; }

    QComboBox* suche = nullptr;
    QComboBox* typ = nullptr;
    QLineEdit* hoehe = nullptr;
    QLineEdit* zeit = nullptr;
    QPlainTextEdit* zugang = nullptr;
    QPlainTextEdit* notiz = nullptr;
    QPushButton* knopfNeu = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void felderLesen();
    wk::formular::Bindung* bindung_ = nullptr;
    bool listeGefuellt_ = false;
    int gewaehlt_ = 0;
};

} // namespace wk::orte

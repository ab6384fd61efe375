#pragma once
// TDLG_Einstufung: the grade of a route as printed in one guidebook (af, o.U.,
// RP, jump). The inputs write straight into the route's edit buffer; OK and
// Abbrechen only close - the route form posts or cancels the route itself.
#include <QDialog>
#include <QPoint>
#include <QStringList>

class QLabel;
class QPushButton;

namespace wk::db {
class Datensatz;
}

namespace wk {

class GradBox;
class SprungBox;

class TDLG_Einstufung : public QDialog {
    Q_OBJECT
public:
    enum class Fuehrer { Standard, Kompakt };

    explicit TDLG_Einstufung(QWidget* parent = nullptr);

    // The guidebook's columns: af, o.U., RP, jump.
    static QStringList spalten(Fuehrer f);
    static QString titelText(Fuehrer f);
    // The guidebook's display text from the route's current values.
    static QString anzeigeText(const db::Datensatz& wege, Fuehrer f);

    // Binds the inputs to the guidebook's columns of the route dataset.
    void binden(db::Datensatz& wege, Fuehrer f);
    // Binds, shows modally and returns the guidebook's display text afterwards.
    QString bearbeiten(db::Datensatz& wege, Fuehrer f);

    GradBox* BoxAF = nullptr;
    GradBox* BoxOU = nullptr;
    GradBox* BoxRP = nullptr;
    SprungBox* BoxSP = nullptr;
    QLabel* Titel = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnAbbrechen = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void schreiben(int feld, int wert);

    db::Datensatz* wege_ = nullptr;
    QStringList spalten_;
    QPoint ziehStart_;
    bool ziehen_ = false;
};

} // namespace wk

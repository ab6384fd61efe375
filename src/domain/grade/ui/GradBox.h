#pragma once
// Drop-down list of Saxon grades (roman texts, storing the grade number) with
// the typing aids of the route form: digits and "b"/"c" choose a grade while
// the list is closed, and the o.U. and RP lists propose af + 1 when opened
// with the mouse.
#include <QComboBox>
#include <functional>

namespace wk::db {
class FbVerbindung;
}

namespace wk {

class GradBox : public QComboBox {
    Q_OBJECT
public:
    explicit GradBox(QWidget* parent = nullptr);

    // Takes the texts from the lookup table GRADE instead of the built-in ones
    // (they are the same; the table has the last word). Keeps the built-in
    // list when the table cannot be read.
    void listeAusDb(db::FbVerbindung& db);

    // Shows the stored grade (0 or out of range: the empty entry); no signal.
    void setGrad(int n);
    int grad() const;

    // The af grade to propose from (o.U. and RP lists); none by default.
    void setVorschlag(std::function<int()> afGrad) { vorschlag_ = std::move(afGrad); }

    void showPopup() override;

Q_SIGNALS:
    // The user picked or typed a grade (0: none). Write it to the field.
    void gradGewaehlt(int n);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    std::function<int()> vorschlag_;
    bool mitMaus_ = false;
};

// Plain list of the jump grades: "", "1" .. "4".
class SprungBox : public QComboBox {
    Q_OBJECT
public:
    explicit SprungBox(QWidget* parent = nullptr);
    // The route form shows the texts of the lookup table GRDSPRUNG.
    void listeAusDb(db::FbVerbindung& db);
    void setSprung(int n);    // no signal
    int sprung() const { return currentData().toInt(); }
Q_SIGNALS:
    void sprungGewaehlt(int n);   // 0: none
};

} // namespace wk

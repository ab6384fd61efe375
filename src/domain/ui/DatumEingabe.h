#pragma once
// A date typed as "dd.mm.yyyy" (digits only, the dots stand), with a button
// for a calendar. Unlike a spin-box date edit, typing a whole date from left
// to right gives that date.
#include <QDate>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace wk::formular {

class DatumEingabe : public QWidget {
    Q_OBJECT
public:
    explicit DatumEingabe(QWidget* eltern = nullptr);
    // Invalid while the text is incomplete or no real date.
    QDate datum() const;
    void setDatum(const QDate& d);
    QLineEdit* feld() const { return feld_; }
    QToolButton* kalenderKnopf() const { return knopf_; }

Q_SIGNALS:
    void datumGeaendert(const QDate& d);

private:
    void kalenderZeigen();
    QLineEdit* feld_;
    QToolButton* knopf_;
};

} // namespace wk::formular

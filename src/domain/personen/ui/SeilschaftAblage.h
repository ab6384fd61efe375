#pragma once
// Names dragged from the name list into the ascent form: dropped on the
// rope-team list they join the rope team (quick add), dropped on a favourite
// button they become that favourite.
#include <QObject>
#include <QPointer>

class QWidget;

namespace wk::begehungen {
class TFrameBegehung;
}

namespace wk::personen {

class TForm_Namensliste;

class TSeilschaftAblage : public QObject {
    Q_OBJECT
public:
    TSeilschaftAblage(wk::begehungen::TFrameBegehung& form, TForm_Namensliste& liste);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void favoritSetzen(int nummer, int person);
    wk::begehungen::TFrameBegehung& form_;
    // The watched widgets are compared by address only: while the form is torn
    // down they still send events, and by then the form's members are gone.
    QPointer<QWidget> liste_, favorit1_, favorit2_;
};

} // namespace wk::personen

#pragma once
// Names dragged from the name list into the ascent form: dropped on the
// rope-team list they join the rope team (quick add), dropped on a favourite
// button they become that favourite.
#include <QObject>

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
};

} // namespace wk::personen

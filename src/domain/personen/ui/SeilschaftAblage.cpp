/*
 * Lets the rope-team list and both favourite buttons of the ascent form take persons dragged from
 * the name list. One event filter on the list's viewport and on the two buttons handles drag
 * entry, movement and drop. A drop on the list adds the person to the shown ascent, and a drop on
 * a button stores the person as that favourite of the current user. After each drop and at the end
 * of every drag, the rope team is redrawn through pcdSeilschaftAnzeigen.
 */
#include "domain/personen/ui/SeilschaftAblage.h"

#include "config/Dialoge.h"
#include "config/Einstellungen.h"
#include "db/DM1.h"
#include "domain/begehungen/Begehungen.h"
#include "domain/begehungen/ui/FrameBegehung.h"
#include "domain/personen/ui/FormNamensliste.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QPushButton>
#include <QTreeWidget>

namespace wk::personen {

// Parented to the form, so it goes away with it. The watched objects are kept so the filter can
// tell them apart.
TSeilschaftAblage::TSeilschaftAblage(wk::begehungen::TFrameBegehung& form, TForm_Namensliste& liste)
    : QObject(&form), form_(form), liste_(form.LstSeilschaft->viewport()), favorit1_(form.BtnFavorit1),
      favorit2_(form.BtnFavorit2)
{
    form.LstSeilschaft->setAcceptDrops(true);
    form.LstSeilschaft->viewport()->installEventFilter(this);
    for (QPushButton* b : {form.BtnFavorit1, form.BtnFavorit2}) {
        b->setAcceptDrops(true);
        b->installEventFilter(this);
    }
    // A disabled button takes no drop: while a name is dragged both are on.
    connect(&liste, &TForm_Namensliste::ziehenBeginnt, this, [this] {
        form_.BtnFavorit1->setEnabled(true);
        form_.BtnFavorit2->setEnabled(true);
    });
    // Whatever the drag's outcome, the rope team of the current ascent is shown again.
    connect(&liste, &TForm_Namensliste::ziehenEndet, this, [this] { form_.pcdSeilschaftAnzeigen(form_.begehungId()); });
}

bool TSeilschaftAblage::eventFilter(QObject* o, QEvent* e)
{
    const bool liste = o && o == liste_.data();
    // 1 or 2 for the favourite buttons, 0 for anything else.
    const int favorit = !o ? 0 : o == favorit1_.data() ? 1 : (o == favorit2_.data() ? 2 : 0);
    if (!liste && !favorit) return QObject::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        break;
    default:
        return QObject::eventFilter(o, e);
    }
    switch (e->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* d = static_cast<QDragMoveEvent*>(e);
        // Other drags (the team's own reordering) are the list's business.
        if (personAusMime(d->mimeData()) <= 0) return false;
        // Buttons always accept. The list accepts only while an ascent is shown (key > 0);
        // otherwise the drop is refused.
        const bool ja = favorit || form_.begehungId() > 0;
        if (ja) {
            d->setDropAction(Qt::CopyAction);
            d->accept();
        } else {
            d->ignore();
        }
        // The event is consumed, so the list adds no drag handling of its own.
        return true;
    }
    case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(e);
        const int person = personAusMime(d->mimeData());
        if (person <= 0) return false;
        d->setDropAction(Qt::CopyAction);
        d->accept();
        try {
            if (favorit) {
                favoritSetzen(favorit, person);
            } else if (form_.begehungId() > 0) {
                wk::begehungen::fctSchnellZufuegen(form_.begehungId(), person);
            }
        } catch (const wk::db::DbFehler& f) {
            wk::dialoge().fehler(f.meldung());
        }
        // Redrawn even after an error, so the view matches the database.
        form_.pcdSeilschaftAnzeigen(form_.begehungId());
        return true;
    }
    default:
        return QObject::eventFilter(o, e);
    }
}

void TSeilschaftAblage::favoritSetzen(int nummer, int person)
{
    // Any number other than 1 selects the second favourite.
    const auto& schluessel = nummer == 1 ? wk::einstellung::Favorit1 : wk::einstellung::Favorit2;
    // Stored per user: the current user's key selects the entry, and the person's key is the
    // value, as text.
    schluessel.setzen(QString::number(person), QString::number(wk::db::Sitzung::nutzerId));
}

} // namespace wk::personen

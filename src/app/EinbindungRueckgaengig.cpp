#include "app/EinbindungRueckgaengig.h"

#include "app/FormMain.h"
#include "app/Menue.h"
#include "db/DM1.h"
#include "db/Rueckgaengig.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace wk::app {

void rueckgaengigEinbinden(TFormMain& f)
{
    auto& r = wk::db::Rueckgaengig::instanz();
    // A focused text field takes Ctrl+Z for its own typing first (it claims
    // the standard keys); only elsewhere do they reach these entries.
    QAction* zurueck = f.verbinden(QLatin1String(menue::Rueckgaengig), [&f, &r] {
        if (!f.hauptmenueGesperrt()) r.rueckgaengig(wk::db::dm1());
    });
    QAction* vor = f.verbinden(QLatin1String(menue::Wiederholen), [&f, &r] {
        if (!f.hauptmenueGesperrt()) r.wiederholen(wk::db::dm1());
    });
    if (!zurueck || !vor) return;
    vor->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    const auto anpassen = [zurueck, vor, &r] {
        zurueck->setText(r.rueckgaengigText());
        zurueck->setEnabled(r.kannRueckgaengig());
        vor->setText(r.wiederholenText());
        vor->setEnabled(r.kannWiederholen());
    };
    QObject::connect(&r, &wk::db::Rueckgaengig::geaendert, zurueck, anpassen);
    if (QMenu* m = f.menue(QLatin1String(menue::MenueBearbeiten))) QObject::connect(m, &QMenu::aboutToShow, zurueck, anpassen);
    anpassen();
}

} // namespace wk::app

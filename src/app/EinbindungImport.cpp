#include "app/EinbindungImport.h"

#include "app/FormMain.h"
#include "app/HilfeFenster.h"
#include "app/Menue.h"
#include "import/ui/FormImportLogbuch.h"
#include "import/ui/FormImportSonderformate.h"

#include <QPointer>

namespace wk::app {

namespace {
const QString HilfeCsv = QStringLiteral("hilfe_csvimport.htm");
const QString HilfeCsvTitel = QStringLiteral("Hilfe zum CSV (Excel) Import");
} // namespace

void importEinbinden(TFormMain& f)
{
    using wk::import::TForm_ImportSonderformate;
    // The window lives as long as the main window: the names declined in it
    // are remembered while it lives.
    auto* fenster = new TForm_ImportSonderformate(&f);
    fenster->setModal(true);
    QObject::connect(fenster, &TForm_ImportSonderformate::hilfeAngefordert, fenster,
                     [fenster] { hilfeZeigen(fenster, HilfeCsv, HilfeCsvTitel); });

    f.verbinden(QLatin1String(menue::ImportCSV), [fenster] {
        fenster->zuruecksetzen();
        fenster->show();
        fenster->raise();
        fenster->activateWindow();
    });
    // Logbooks of other sites: a window of its own, living as long as the main window.
    auto* logbuch = new wk::import::TForm_ImportLogbuch(&f);
    logbuch->setModal(true);
    f.verbinden(QLatin1String(menue::ImportLogbuch), [logbuch] {
        logbuch->zuruecksetzen();
        logbuch->show();
        logbuch->raise();
        logbuch->activateWindow();
    });
    f.verbinden(QLatin1String(menue::HilfeCSVImport), [&f] { hilfeZeigen(&f, HilfeCsv, HilfeCsvTitel); });
}

} // namespace wk::app

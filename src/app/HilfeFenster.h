#pragma once
// The help window: a page of the program folder's "html" folder in a small
// browser window of its own, e.g. "hilfe_csvimport.htm" titled "Hilfe zum
// CSV (Excel) Import". One window per page; showing it again raises it.
#include <QString>

class QWidget;

namespace wk::app {

// Shows the page; a missing file is reported (and false returned).
bool hilfeZeigen(QWidget* eltern, const QString& datei, const QString& titel);

} // namespace wk::app

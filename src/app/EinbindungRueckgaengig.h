#pragma once
// "Bearbeiten" > "Rückgängig" / "Wiederholen": the last unit of work taken
// back or done again (db/Rueckgaengig.h), the step's name in the entry.

namespace wk::app {
class TFormMain;

void rueckgaengigEinbinden(TFormMain& f);

} // namespace wk::app

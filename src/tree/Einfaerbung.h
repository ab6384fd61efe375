#pragma once
// "Einfärbung neu generieren" (Verwaltung > Datenbank): the per-summit counts
// of every person's ascents, which the summits' colours and symbols show,
// computed afresh.
namespace wk::tree {

// Shows the progress window while the procedure runs; a failure is reported
// and leaves the counts as they were. True when the counts were renewed.
bool pcdEinfaerbungNeuGenerieren();

} // namespace wk::tree

#pragma once
// Index statistics that follow the data. The optimizer chooses its plans by
// the selectivity stored with each index, which the engine computes only when
// the index is made or on request; a logbook grown from the nearly empty
// template would otherwise keep the template's figures for good.
namespace wk::db {

class FbVerbindung;

// Recomputes the selectivity of every index of the logbook's own tables and
// notes the key stand it was done at. Bulk work (imports, restore, merges,
// data updates, the benchmark generator) calls it when its rows are in; the
// new figures take effect with the next commit. Returns the number of
// indexes. Throws DbFehler (e.g. a server user who may not change them).
int pcdIndexStatistikNeu(FbVerbindung& v);
// The same on the main data module's connection, followed by its commit
// (which inside an Arbeitsschritt waits for the outermost step).
int pcdIndexStatistikNeu();

// True when one of the big tables has drawn more than twice as many keys as
// it had rows when its statistics were computed (and at least 1,000 more),
// and keys were drawn since the last recompute. Reads a few generators and
// the primary keys' figures; no table is scanned.
bool fctIndexStatistikVeraltet(FbVerbindung& v);

} // namespace wk::db

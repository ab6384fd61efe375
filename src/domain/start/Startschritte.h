#pragma once
// The database work of the start-up steps, without widgets. Each throws
// DbFehler; the start sequence decides what a failure means.
namespace wk::start {

// The predefined tag "Neuer Weg" (key 68) is there afterwards.
void pcdTag68Sicherstellen();
// Key of the home region (code "SSZ"), 0 when the catalogue has none.
int fctHeimatregionId();
// Staging tables of the previous version's import hold data.
bool fctWk5DatenVorhanden();
// Ascents carry data imported from the previous version.
bool fctWk5BegehungenVorhanden();
// Ascents, summits and routes without a GUID get one; returns how many.
int fctFehlendeGuidsErgaenzen();

} // namespace wk::start

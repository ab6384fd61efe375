#pragma once
// The tree on a catalogue and log of the test's own: a logged-in user, the
// data built through the shared Katalog, and look-ups among the nodes.
#include "Katalog.h"
#include "TestDm.h"
#include "tree/Baum.h"

#include <memory>

namespace wk::test {

class BaumTest : public DmTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Brings the user's summit counts up to date, as the forms do after a save.
    void gipfelZaehlen(int gipfelId);
    // Finds a node among the direct children (or the top level) without opening it.
    wk::tree::TKnoten* kind(QTreeWidgetItem* eltern, int typ, int id);
    QStringList texte(QTreeWidgetItem* eltern);

    Katalog kat;
    std::unique_ptr<wk::tree::TBaum> baum_;
    int nutzer_ = 0;
    int ich_ = 0;   // the user's person
};

} // namespace wk::test

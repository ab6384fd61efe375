/*
 * Sets up the shared tree fixture and its helpers: a sized tree made after the base setup and
 * destroyed before its teardown, a stored procedure call that recounts one summit for the user's
 * person, a child look-up that does not expand, and a caption list.
 */
#include "baum_fixture.h"

using wk::tree::TBaum;
using wk::tree::TKnoten;

namespace wk::test {

void BaumTest::SetUp()
{
    DmTest::SetUp();
    if (HasFatalFailure()) return;
    ich_ = kat.ich();
    nutzer_ = kat.ichNutzer();
    baum_ = std::make_unique<TBaum>();
    baum_->resize(400, 600);
}

void BaumTest::TearDown()
{
    baum_.reset();
    DmTest::TearDown();
}

void BaumTest::gipfelZaehlen(int gipfelId)
{
    kat.sql(QStringLiteral("execute procedure RECOUNT_GIPFELBEST(:P, :G)"), {{"P", ich_}, {"G", gipfelId}});
}

TKnoten* BaumTest::kind(QTreeWidgetItem* eltern, int typ, int id)
{
    return baum_->fctKindFindenOhneOeffnen(eltern, typ, id);
}

QStringList BaumTest::texte(QTreeWidgetItem* eltern)
{
    QStringList l;
    // A null parent lists the top level instead of the children of a node.
    const int n = eltern ? eltern->childCount() : baum_->topLevelItemCount();
    for (int i = 0; i < n; ++i) l << (eltern ? eltern->child(i) : baum_->topLevelItem(i))->text(0);
    return l;
}

} // namespace wk::test

/*
 * Converts dates to and from the node record's day numbers and links a node to its tree: a node
 * reports its destruction and every change of its pending rest to the tree, unless baumVergessen
 * has cleared the pointer.
 */
#include "tree/Knoten.h"

#include "tree/Baum.h"

#include <cmath>

namespace wk::tree {

namespace {
const QDate nullTag(1899, 12, 30);
}

double datumAlsZahl(const QDate& d)
{
    // An invalid date and 30.12.1899 itself both become 0, and zahlAlsDatum turns 0 back into an
    // invalid date.
    return d.isValid() ? double(nullTag.daysTo(d)) : 0.0;
}

QDate zahlAlsDatum(double tage)
{
    if (tage == 0.0) return {};
    // floor drops any time fraction: 45000.75 gives day 45000.
    return nullTag.addDays(qint64(std::floor(tage)));
}

qint64 tagAlsSekunden(const QDate& d)
{
    // 25569 is the day number of 1.1.1970 on this scale, so that date gives 0 seconds.
    return qint64(std::llround((datumAlsZahl(d) - 25569.0) * 86400.0));
}

TKnoten::TKnoten(TBaum* baum, const TKnotenDaten& d) : QTreeWidgetItem(Art), daten(d), baum_(baum) {}

TKnoten::~TKnoten()
{
    if (baum_) baum_->knotenEntfernt(this);
}

TKnoten* TKnoten::eltern() const
{
    return TBaum::knoten(parent());
}

TKnoten* TKnoten::kind(int i) const
{
    return TBaum::knoten(child(i));
}

void TKnoten::setzeHatKinder(bool ja)
{
    setChildIndicatorPolicy(ja ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

bool TKnoten::hatKinder() const
{
    return childCount() > 0 || childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
}

void TKnoten::setzeBild(int slot)
{
    bild_ = slot;
    setData(0, Qt::UserRole, slot);
}

void TKnoten::kinderLoeschen()
{
    // The pending rest is dropped before the children are freed.
    setzeFortsetzung(nullptr);
    const QList<QTreeWidgetItem*> kinder = takeChildren();
    qDeleteAll(kinder);
}

void TKnoten::setzeFortsetzung(std::unique_ptr<Fortsetzung> f)
{
    fortsetzung_ = std::move(f);
    if (baum_) baum_->fortsetzungGeaendert(this);
}

} // namespace wk::tree

/*
 * Builds the grade filter menu as checkable actions whose object names carry a prefix plus the
 * grade text. It also turns such a name back into a route SQL condition, so the object name is the
 * only link between an item and its condition.
 */
#include "domain/grade/ui/GradFilterMenue.h"

#include "domain/grade/Grade.h"

#include <QAction>
#include <QMenu>

namespace wk {

namespace {

QAction* eintrag(QMenu* menue, const QString& name, const QString& text, const QString& gewaehlt)
{
    QAction* a = menue->addAction(text);
    a->setObjectName(name);
    a->setCheckable(true);
    a->setChecked(name == gewaehlt);
    // Choosing an item twice must not uncheck it: it stays the active filter.
    QObject::connect(a, &QAction::triggered, a, [a] { a->setChecked(true); });
    return a;
}

} // namespace

void gradFilterMenueAufbauen(QMenu* menue, const QString& gewaehlt)
{
    if (!menue)
        return;
    menue->clear();
    for (int n = GradMin; n <= GradMax; ++n)
        eintrag(menue, QLatin1String(PraefixGrad) + GradRoemisch(n), GradRoemisch(n), gewaehlt);
    for (int n = SprungMin; n <= SprungMax; ++n)
        eintrag(menue, QLatin1String(PraefixSprung) + QString::number(n), QString::number(n), gewaehlt);
}

QString gradFilterBedingung(const QString& objektName)
{
    const QLatin1String sprung(PraefixSprung);
    const QLatin1String grad(PraefixGrad);
    if (objektName.startsWith(sprung)) {
        bool ok = false;
        // E.g. "MenueGradSp_3" gives " (wege.grdsp=3) "; a non-number or a jump outside 1..7 gives
        // an empty string.
        const int n = objektName.mid(sprung.size()).toInt(&ok);
        if (!ok || !istSprung(n))
            return {};
        return QStringLiteral(" (wege.grdsp=%1) ").arg(n);
    }
    if (objektName.startsWith(grad)) {
        // The roman text maps back to its number, so "MenueGrad_VIIa" matches 7 in any of the
        // three grade columns.
        const int c = GradAusRoemisch(objektName.mid(grad.size()));
        if (!istGrad(c))
            return {};
        return QStringLiteral(" (wege.grdx=%1 or wege.grdxou=%1 or wege.grdxrp=%1) ").arg(c);
    }
    return {};
}

} // namespace wk

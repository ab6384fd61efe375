#pragma once
// Record names (places, routes, persons, tags, bookmarks) shown as the
// caption of a menu entry or a button: Qt takes "&" there as the mark of a
// shortcut letter and drops it, so it is doubled to stay visible.
#include <QString>

namespace wk {

inline QString aktionsText(const QString& name)
{
    return QString(name).replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace wk

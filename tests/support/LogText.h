#pragma once
// A person's log as text lines, to compare logbooks in tests:
// "Gipfel|Weg|Datum|Art|Stil|Partner:Art, ...", one line per ascent in key
// order, the date as the ascent list writes it ("01.05.2020", "2015",
// "05.2015", "ca. 2015", or the text of an ascent without date), an attempt's
// kind in parentheses.
#include <QStringList>

namespace wk::test {

QStringList logText(int personId);

} // namespace wk::test

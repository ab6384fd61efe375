#pragma once
// A small logbook for the page tests: a region with an area, a summit group,
// a summit with two routes, ascents of the user with partners, a first
// ascent, a comment, properties, a day note and a tag; the shipped templates
// in the test's program folder.
#include "Katalog.h"
#include "TestDm.h"

#include <QDate>
#include <ostream>

// Readable strings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace wk::test {

class SeitenTest : public DmTest {
protected:
    void SetUp() override;

    QString htmlOrdner() const { return html_; }
    // Every picture of the page exists in the html folder (the names that do not).
    QStringList fehlendeBilder(const QString& html) const;

    Katalog k;
    QString html_;
    int region = 0, gebiet = 0, gruppe = 0, gipfel = 0, alterWeg = 0, kante = 0;
    int max = 0, erika = 0, floh = 0;
    int beg1 = 0, beg2 = 0, beg3 = 0, erstbeg = 0;
    int markierung = 0;
    const QDate tag1{2019, 9, 14};   // a Saturday: Alter Weg, led
    const QDate tag2{2019, 9, 15};   // Südkante, seconded
};

} // namespace wk::test

#pragma once
// A small hand-made log for the reports. The user "Ich Tester" climbs in 2023:
//   a 05.05. Große Herkulessäule (Bielatal), Beispielweg 1: leads af, Anna Berg seconds; count 3, note "schön"
//   b 05.05. Große Herkulessäule, Beispielweg 2: Anna Berg leads RP, he seconds af
//   d 06.2023 (month only) Große Herkulessäule, Beispielweg 1: leads
//   e 10.07. Elbtal / Wiesent (CZ, UIAA scale), Kante (orig. "7-", VIIb): lead, an attempt
//   c 2023 (year only) Mönch (Rathen), Beispielweg 1: solo
// and a day note "Sonnig" on 05.05. to be printed.
#include "Katalog.h"
#include "TestDm.h"
#include "output/Reporte.h"

#include <QDate>
#include <QStringList>
#include <ostream>

// Readable failure messages for texts and lists of texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << l.join(QStringLiteral("\n")).toStdString(); }

namespace wk::test {

class ReportTest : public DmTest {
protected:
    void SetUp() override;
    int begehung(int weg, const QVariant& datum, bool du, const QList<std::tuple<int, int, QVariant, bool>>& team, int gez = 0,
                 const QString& notiz = {});
    // The work table's rows as "field=value" for the fields asked, one string a row.
    QStringList zeilen(const wk::output::Zeilen& z, const QStringList& felder) const;

    Katalog k;
    int ich = 0, anna = 0, gemse = 0;
    int herkules1 = 0, herkules2 = 0, moench = 0, kante = 0;
    int gipfelHerkules = 1;
};

} // namespace wk::test

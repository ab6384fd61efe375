#pragma once
// A small hand-made log for the statistics tests. Every expected figure in
// the tests is worked out by hand from the rows listed here.
//
// Home region "Sächsische Schweiz" (SSZ; the sample catalogue's region loses
// its code so ours is the only one):
//   Bielatal: Kanzel (summit), Turm (summit), Wand (a wall, type 5),
//             Verschwunden (summit, status 3: no longer there)
//   Rathen:   Falke (summit), Mönch (summit, never climbed)
// Other region "Elbtal" (ELB): Ostrau with summit Stein.
//
// Routes: W1 Kanzel VIIa, W2 Kanzel V, W3 Turm VIIc, W4 Falke VIIa,
//         W5 Wand VI, W6 Stein VIIb (other region), W7 Kanzel VI alpine (type 10),
//         W8 Turm via ferrata (type 30, no grade).
//
// The user's ("ich") rope-team rows:
//   R1  04.05.2024 Sat  W1  lead               (partner P follows)
//   R2  04.05.2024 Sat  W2  follow             (P leads)
//   R3  11.05.2024 Sat  W3  lead
//   R4  03.06.2024 Mon  W6  lead, other region (user B follows: shared)
//   R5  03.06.2024 Mon  W4  attempt
//   R6  March 2025 (only the month known)  W4 follow  (user B leads: shared)
//   R7  2025 (only the year known)         W5 lead
//   R8  15.07.2025 Tue  W7  lead (alpine)
//   R9  15.07.2025 Tue  W1  lead
//   R10 20.08.2026 Thu  W8  lead (via ferrata)
//   R11 18.04.2026 Sat  W2  follow            (user B leads: shared)
//   R12 2023 (only the year known)         W2 follow
// User B alone: 10.02.2026 W4 lead (not in the user's figures).
// "Today" for the period topics: 01.09.2026.
#include "Katalog.h"
#include "TestDm.h"

#include <QDate>

namespace wk::test {

class StatistikLog : public DmTest {
protected:
    void SetUp() override
    {
        DmTest::SetUp();
        if (HasFatalFailure()) return;
        Katalog& k = kat;
        k.sql(QStringLiteral("update regionen set region_mid = 'XSZ' where mid_r = 'SSZ'"));
        ich = k.ich();
        heimat = k.region(QStringLiteral("Sächsische Schweiz"), QStringLiteral("SSZ"));
        const int fremd = k.region(QStringLiteral("Elbtal"), QStringLiteral("ELB"));
        biela = k.gebiet(heimat, QStringLiteral("Bielatal"));
        rathen = k.gebiet(heimat, QStringLiteral("Rathen"));
        const int ostrau = k.gebiet(fremd, QStringLiteral("Ostrau"));
        const int kanzel = k.gipfel(biela, QStringLiteral("Kanzel"));
        const int turm = k.gipfel(biela, QStringLiteral("Turm"));
        const int wand = k.gipfel(biela, QStringLiteral("Wand"), 0, 0, 5);
        const int weg = k.gipfel(biela, QStringLiteral("Verschwunden"));
        k.sql(QStringLiteral("update gipfel set status = 3 where id = :ID"), {{"ID", weg}});
        const int falke = k.gipfel(rathen, QStringLiteral("Falke"));
        k.gipfel(rathen, QStringLiteral("Mönch"));
        const int stein = k.gipfel(ostrau, QStringLiteral("Stein"));

        w1 = k.weg(kanzel, QStringLiteral("Alter Weg"), 7);
        w2 = k.weg(kanzel, QStringLiteral("Kamin"), 5);
        w3 = k.weg(turm, QStringLiteral("Kante"), 9);
        w4 = k.weg(falke, QStringLiteral("Falkenriss"), 7);
        w5 = k.weg(wand, QStringLiteral("Wandweg"), 6);
        w6 = k.weg(stein, QStringLiteral("Steinweg"), 8);
        w7 = k.weg(kanzel, QStringLiteral("Alpinweg"), 6, 0, 10);
        w8 = k.weg(turm, QStringLiteral("Steig"), 0, 0, 30);

        const int p = k.person(QStringLiteral("Partner"));
        b = k.nutzerPerson(QStringLiteral("Zweite"), QStringLiteral("Bea"));
        using K = Katalog;
        k.begehung(w1, QDate(2024, 5, 4), {{ich, K::Vorstieg}, {p, K::Nachstieg}});
        k.begehung(w2, QDate(2024, 5, 4), {{p, K::Vorstieg}, {ich, K::Nachstieg}});
        k.begehung(w3, QDate(2024, 5, 11), {{ich, K::Vorstieg}});
        k.begehung(w6, QDate(2024, 6, 3), {{ich, K::Vorstieg}, {b, K::Nachstieg}});
        k.begehung(w4, QDate(2024, 6, 3), {{ich, K::Versuch}});
        k.begehungUnsicher(w4, 2025, 3, {{b, K::Vorstieg}, {ich, K::Nachstieg}});
        k.begehungUnsicher(w5, 2025, 0, {{ich, K::Vorstieg}});
        k.begehung(w7, QDate(2025, 7, 15), {{ich, K::Vorstieg}});
        k.begehung(w1, QDate(2025, 7, 15), {{ich, K::Vorstieg}});
        k.begehung(w8, QDate(2026, 8, 20), {{ich, K::Vorstieg}});
        k.begehung(w2, QDate(2026, 4, 18), {{b, K::Vorstieg}, {ich, K::Nachstieg}});
        k.begehungUnsicher(w2, 2023, 0, {{ich, K::Nachstieg}});
        k.begehung(w4, QDate(2026, 2, 10), {{b, K::Vorstieg}});
        dm().commitRetaining();
    }

    Katalog kat;
    int ich = 0, b = 0, heimat = 0, biela = 0, rathen = 0;
    int w1 = 0, w2 = 0, w3 = 0, w4 = 0, w5 = 0, w6 = 0, w7 = 0, w8 = 0;
    const QDate heute{2026, 9, 1};
};

} // namespace wk::test

// The grade pyramid: which group a rope-team row falls into (a table of
// kinds, styles and attempts), the figures on a small log counted by hand,
// and the chart that shows them.
#include "Katalog.h"
#include "TestDm.h"

#include "config/Einstellungen.h"
#include "stats/Pyramide.h"
#include "stats/Statistik.h"
#include "stats/ui/Diagrammstil.h"
#include "stats/ui/FrameDiagramme.h"
#include "stats/ui/FramePyramide.h"
#include "stats/ui/Stilgruppen.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QFile>
#include <QAction>
#include <QHorizontalStackedBarSeries>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace wk::stats;

namespace wk::stats {
// Lets gtest print a Stilgruppe in failure messages as its text from stilgruppeText rather than as
// a raw number. It is found by argument-dependent lookup, so it must stay in the namespace of the
// enum.
void PrintTo(Stilgruppe g, std::ostream* os) { *os << stilgruppeText(g).toStdString(); }
} // namespace wk::stats

namespace {

// Each row is a Begehungsweise plus the group fctStilgruppe must return. The table requires
// several rules. A failed ascent is Versuch even with a redpoint style. Redpoint stays Rotpunkt
// after earlier attempts. An own style's mapping counts only on leads, and it beats both rating
// and earlier attempts. An unmapped own style falls back to its rating.
TEST(Stilgruppen, KindStyleAndAttemptDecideTheGroup)
{
    using G = Stilgruppe;
    // Style ids of own styles for the mapping below; 43 is deliberately absent from z, so it
    // stands for an own style with no mapping.
    const int eigen = 40, eigenRp = 41, ungemappt = 42;
    // 42 is mapped to Nachstieg, a group a lead cannot land in, so the lead using it must fall
    // back to OnsightFlash.
    const Stilzuordnung z = {{eigen, G::NachVersuchen}, {eigenRp, G::OnsightFlash}, {ungemappt, G::Nachstieg}};
    // One table row: a label shown on failure, the ascent's fields in the order of the comment
    // below, and the expected group.
    struct Fall {
        const char* was;
        Begehungsweise b;
        G soll;
    };
    // art, vorstieg, versuch, stil, bewertung, eigenerStil, vorherVersucht
    const Fall faelle[] = {
        {"lead without style", {1, true, false, 0, 1, false, false}, G::OnsightFlash},
        {"lead af", {1, true, false, 1, 1, false, false}, G::OnsightFlash},
        {"lead o.U. after attempts", {1, true, false, 2, 2, false, true}, G::NachVersuchen},
        {"lead RP", {1, true, false, StilRotpunkt, 3, false, false}, G::Rotpunkt},
        {"lead RP after attempts stays redpoint", {1, true, false, StilRotpunkt, 3, false, true}, G::Rotpunkt},
        {"v.u.g. leads", {3, true, false, 0, 1, false, true}, G::NachVersuchen},
        {"solo", {begart::Solo, true, false, 1, 1, false, false}, G::Solo},
        {"self-belayed", {begart::Selbstsicherung, true, false, 0, 1, false, false}, G::Solo},
        {"second", {10, false, false, 1, 1, false, false}, G::Nachstieg},
        {"top rope with RP style", {12, false, false, StilRotpunkt, 3, false, false}, G::Nachstieg},
        {"failed lead", {1, true, true, StilRotpunkt, 3, false, false}, G::Versuch},
        {"failed second", {10, false, true, 0, 1, false, false}, G::Versuch},
        {"via ferrata participation", {begart::Teilnahme, false, false, 0, 1, false, false}, G::Keine},
        {"own style mapped", {1, true, false, eigen, 1, true, false}, G::NachVersuchen},
        {"own style mapped against its rating", {1, true, false, eigenRp, 3, true, true}, G::OnsightFlash},
        {"own style unmapped, RP rating", {1, true, false, 43, 3, true, false}, G::Rotpunkt},
        {"own style unmapped, af rating after attempts", {1, true, false, 43, 1, true, true}, G::NachVersuchen},
        {"own style mapped to a group no lead has", {1, true, false, ungemappt, 1, true, false}, G::OnsightFlash},
        {"own style on a second", {10, false, false, eigen, 1, true, false}, G::Nachstieg},
    };
    // The label is streamed so a failing row names itself instead of only its index.
    for (const Fall& f : faelle) EXPECT_EQ(fctStilgruppe(f.b, z), f.soll) << f.was;
}

// Every group's stored code must read back to the same group, and bad input must not throw.
TEST(Stilgruppen, StoredWordsReadBack)
{
    for (int i = 0; i < AnzahlStilgruppen; ++i) EXPECT_EQ(stilgruppeAusCode(stilgruppeCode(Stilgruppe(i))), Stilgruppe(i));
    // Surrounding spaces and lower case are accepted when reading a stored word.
    EXPECT_EQ(stilgruppeAusCode(QStringLiteral(" rotpunkt ")), Stilgruppe::Rotpunkt);
    // Empty and unknown words both read as Keine, the group that counts nowhere.
    EXPECT_EQ(stilgruppeAusCode(QStringLiteral("")), Stilgruppe::Keine);
    EXPECT_EQ(stilgruppeAusCode(QStringLiteral("<Unsinn>")), Stilgruppe::Keine);
}

// The log, counted by hand (the user "ich"; partner P follows on R1):
//   W1 VIIa RP VIIb, W2 V, W3 jump 2 only, W4 no grade, W5 VIIc, W6 via ferrata
//   R1  01.05.2024 W1 lead af                 -> a vue/Flash  (ascent grade VIIa)
//   R2  02.05.2024 W5 lead, attempt           -> Versuch
//   R3  10.05.2024 W5 lead, no style          -> nach Versuchen (R2 before)
//   R4  01.06.2024 W1 lead RP                 -> Rotpunkt     (ascent grade VIIb)
//   R5  01.04.2025 W2 second                  -> Nachstieg
//   R6  02.04.2025 W2 solo                    -> Solo
//   R7  01.05.2025 W3 lead                    -> a vue/Flash, "Sprung 2"
//   R8  01.05.2025 W4 second                  -> Nachstieg, "ohne Grad"
//   R9  01.06.2025 W5 lead, own style "Eigen" -> nach Versuchen (R2 before; mapped: Rotpunkt)
//   R10 01.07.2025 W6 via ferrata             -> nowhere
//   R11 no date    W2 lead o.U.               -> a vue/Flash, only under "Alle"
class Pyramiden : public wk::test::DmTest {
protected:
    // Builds the log from the table above; DmTest::SetUp must run first, and a fatal failure there
    // stops before any catalogue write.
    void SetUp() override
    {
        DmTest::SetUp();
        if (HasFatalFailure()) return;
        wk::test::Katalog& k = kat;
        ich = k.ich();
        const int partner = k.person(QStringLiteral("Partner"));
        const int gebiet = k.gebiet(k.region(QStringLiteral("Testland"), QStringLiteral("TST")), QStringLiteral("Grund"));
        const int gipfel = k.gipfel(gebiet, QStringLiteral("Turm"));
        const int w1 = k.weg(gipfel, QStringLiteral("Alter Weg"), 7);
        // A redpoint grade one step above the route grade, so R4 counts in VIIb when the ascent
        // grade is chosen.
        k.sql(QStringLiteral("update wege set grdxrp = 8 where id = :W"), {{"W", w1}});
        const int w2 = k.weg(gipfel, QStringLiteral("Riss"), 5);
        const int w3 = k.weg(gipfel, QStringLiteral("Sprung"));
        // W3 has no normal grade, only a jump grade of 2, which yields the bar "Sprung 2".
        k.sql(QStringLiteral("update wege set grdsp = 2 where id = :W"), {{"W", w3}});
        const int w4 = k.weg(gipfel, QStringLiteral("Ohne"));
        const int w5 = k.weg(gipfel, QStringLiteral("Kante"), 9);
        // Kind 30 makes W6 a via ferrata with no grade; its row R10 must count in no group.
        const int w6 = k.weg(gipfel, QStringLiteral("Steig"), 0, 0, 30);
        // The own style 'Eigen' with rating 1; its id is assigned by the database, so it is read
        // back by name.
        k.sql(QStringLiteral("insert into begstil (stil, text, bewertung, original) values ('Eigen', 'eigener Stil', 1, 'F')"));
        eigen = int(k.zahl(QStringLiteral("select id from begstil where stil = 'Eigen'")));

        // R1, with the partner following; the partner's row must not reach the user's figures.
        zeile(w1, QDate(2024, 5, 1), 1, 1, false, partner);
        // R2, the attempt on W5 that turns the later leads R3 and R9 into "nach Versuchen".
        zeile(w5, QDate(2024, 5, 2), 1, 0, true);
        zeile(w5, QDate(2024, 5, 10), 1, 0, false);
        // R4 on W1 with the redpoint style of the hand table.
        zeile(w1, QDate(2024, 6, 1), 1, 3, false);
        zeile(w2, QDate(2025, 4, 1), 10, 0, false);
        zeile(w2, QDate(2025, 4, 2), 2, 0, false);
        zeile(w3, QDate(2025, 5, 1), 1, 0, false);
        zeile(w4, QDate(2025, 5, 1), 10, 0, false);
        // R9 uses the own style, so its group depends on the stored mapping.
        zeile(w5, QDate(2025, 6, 1), 1, eigen, false);
        zeile(w6, QDate(2025, 7, 1), 0, 0, false);
        // R11 is first written with a date; the next statement clears it, leaving an undated
        // ascent that appears only under "Alle".
        const int ohne = zeile(w2, QDate(2025, 8, 1), 1, 2, false);
        k.sql(QStringLiteral("update begehungen set datum = null, du = 'T' where id = :B"), {{"B", ohne}});
        // Created after the log is written and committed, so its first read sees every row.
        stat = std::make_unique<TDM_Statistik>();
    }
    void TearDown() override
    {
        stat.reset();
        DmTest::TearDown();
    }
    // An ascent of ich with kind and style (0: none); partner follows when given.
    int zeile(int weg, const QDate& d, int art, int stil, bool versuch, int partner = 0)
    {
        // The user leads, or only attempts when versuch is set; the partner, if any, is added as a
        // follower.
        QList<wk::test::Katalog::Teilnehmer> team = {{ich, versuch ? wk::test::Katalog::Versuch : wk::test::Katalog::Vorstieg}};
        if (partner) team << wk::test::Katalog::Teilnehmer{partner, wk::test::Katalog::Nachstieg};
        const int b = kat.begehung(weg, d, team);
        // Overwrites only the user's rope-team row; a style of 0 is stored as NULL, meaning no
        // style.
        kat.sql(QStringLiteral("update seilschaft set art = :A, stil = :S where begehung_id = :B and person_id = :P"),
                {{"A", art}, {"S", stil > 0 ? QVariant(stil) : QVariant()}, {"B", b}, {"P", ich}});
        return b;
    }

    wk::test::Katalog kat;
    int ich = 0, eigen = 0;
    std::unique_ptr<TDM_Statistik> stat;
};

// Bars as "grade: flash rp after solo second attempts".
std::vector<std::string> zeigen(const Pyramide& p)
{
    // One string per bar, bottom to top, as "text: n0 n1 …" with the counts in the order of b.n.
    std::vector<std::string> l;
    for (const Pyramidenbalken& b : p.balken) {
        QString t = b.text + QLatin1Char(':');
        for (int n : b.n) t += QLatin1Char(' ') + QString::number(n);
        l.push_back(t.toStdString());
    }
    return l;
}

// Each case compares the whole pyramid with the hand table. Example: VIIc over all years is "0 0 2
// 0 0 1", from R3 and R9 after attempts plus the attempt R2.
TEST_F(Pyramiden, FiguresCountedByHand)
{
    using L = std::vector<std::string>;
    struct Fall {
        const char* was;
        PyramidenOptionen o;
        L soll;   // bottom to top; counts: flash, redpoint, after attempts, solo, second, attempts
    };
    // Bars run from the lowest to the highest grade with rows, with empty grades between them
    // filled with zeros (VIIb in 2024). "ohne Grad" and "Sprung 2" stand below the graded bars.
    const Fall faelle[] = {
        {"all years, route grade",
         {Gradart::Weg, 0, true},
         {"ohne Grad: 0 0 0 0 1 0", "Sprung 2: 1 0 0 0 0 0", "V: 1 0 0 1 1 0", "VI: 0 0 0 0 0 0", "VIIa: 1 1 0 0 0 0",
          "VIIb: 0 0 0 0 0 0", "VIIc: 0 0 2 0 0 1"}},
        {"all years, ascent grade: the redpoint counts in VIIb",
         {Gradart::Begehung, 0, true},
         {"ohne Grad: 0 0 0 0 1 0", "Sprung 2: 1 0 0 0 0 0", "V: 1 0 0 1 1 0", "VI: 0 0 0 0 0 0", "VIIa: 1 0 0 0 0 0",
          "VIIb: 0 1 0 0 0 0", "VIIc: 0 0 2 0 0 1"}},
        {"attempts hidden", {Gradart::Weg, 2024, false}, {"VIIa: 1 1 0 0 0 0", "VIIb: 0 0 0 0 0 0", "VIIc: 0 0 1 0 0 0"}},
        {"2024", {Gradart::Weg, 2024, true}, {"VIIa: 1 1 0 0 0 0", "VIIb: 0 0 0 0 0 0", "VIIc: 0 0 1 0 0 1"}},
        {"2025",
         {Gradart::Weg, 2025, true},
         {"ohne Grad: 0 0 0 0 1 0", "Sprung 2: 1 0 0 0 0 0", "V: 0 0 0 1 1 0", "VI: 0 0 0 0 0 0", "VIIa: 0 0 0 0 0 0",
          "VIIb: 0 0 0 0 0 0", "VIIc: 0 0 1 0 0 0"}},
        {"a year without ascents", {Gradart::Weg, 2019, true}, {}},
    };
    // The label names the failing case, since the options alone are hard to read in output.
    for (const Fall& f : faelle) EXPECT_EQ(zeigen(stat->pyramide(ich, f.o)), f.soll) << f.was;
    // Only years with dated rows are offered; the undated R11 adds none.
    EXPECT_EQ(stat->pyramidenJahre(ich), (QVector<int>{2024, 2025}));

    // The user's own style mapped to redpoint: R9 moves.
    stilzuordnungSetzen(eigen, Stilgruppe::Rotpunkt);
    // The top bar is VIIc. With Eigen mapped to redpoint, R9 leaves "after attempts" for the
    // redpoint column.
    EXPECT_EQ(zeigen(stat->pyramide(ich, {Gradart::Weg, 2025, true})).back(), "VIIc: 0 1 0 0 0 0");
    // Setting Keine must remove the stored entry for the style, not store the word.
    stilzuordnungSetzen(eigen, Stilgruppe::Keine);
    EXPECT_TRUE(wk::einstellung::PyramideStilgruppe.leer(QString::number(eigen)));
}

// The year report reads only the routes of its year; their rows of the year
// come out as from the whole log, earlier and undated attempts included.
TEST_F(Pyramiden, RowsOfAYearFromItsRoutesAlone)
{
    // W2 is found by its name because the fixture keeps no route ids.
    const int w2 = int(kat.zahl(QStringLiteral("select id from wege where weg = 'Riss'")));
    // An extra undated attempt on W2, so the year query must still see attempts that carry no
    // date.
    const int ohneDatum = zeile(w2, QDate(2023, 1, 1), 1, 0, true);
    kat.sql(QStringLiteral("update begehungen set datum = null, du = 'T' where id = :B"), {{"B", ohneDatum}});
    // Runs a query for the user, optionally limited to one calendar year. It keeps rows whose JAHR
    // is the asked year and renders each as key=value text. The list is sorted so the two queries
    // compare regardless of row order.
    const auto zeilen = [&](const char* text, int jahr, bool zeitraum) {
        wk::db::Parameter p = {{QStringLiteral("PID"), ich}};
        if (zeitraum) p.insert(p.end(), {{QStringLiteral("VON"), QDate(jahr, 1, 1)}, {QStringLiteral("BIS"), QDate(jahr, 12, 31)}});
        QStringList l;
        for (const QVariantMap& m : dm().fctSQLZeilen(QString::fromLatin1(text), p)) {
            if (m.value(QStringLiteral("JAHR")).toInt() != jahr) continue;
            QStringList z;
            for (auto it = m.cbegin(); it != m.cend(); ++it) z << it.key() + QLatin1Char('=') + it.value().toString();
            l << z.join(QLatin1Char(' '));
        }
        l.sort();
        return l;
    };
    // 2019 has no rows, so both lists must be empty; 2024 and 2025 must match row for row.
    for (int jahr : {2019, 2024, 2025}) {
        const QStringList alle = zeilen(sql::Pyramide, jahr, false);
        EXPECT_EQ(zeilen(sql::PyramideZeitraum, jahr, true), alle) << jahr;
        if (jahr == 2025) {
            // In 2025, R9 follows the 2024 attempt R2, so the period query must also look outside
            // its date range for earlier attempts.
            EXPECT_TRUE(alle.join(QLatin1Char('\n')).contains(QStringLiteral("VORHER=1"))) << "attempts before are counted";
        }
    }
}

// pyramidenZeilen caches the rows per person until pcdZahlenVergessen.
TEST_F(Pyramiden, OneStatementReadOnceUntilAChange)
{
    const auto vorher = stat->pyramidenZeilen(ich);
    // Another choice is made from the rows kept: no new read.
    stat->pyramide(ich, {Gradart::Begehung, 2024, false});
    // Removes every row of the user from the database behind the cache's back.
    kat.sql(QStringLiteral("delete from seilschaft where person_id = :P"), {{"P", ich}});
    // The size is unchanged, which proves no new read took place.
    EXPECT_EQ(stat->pyramidenZeilen(ich).size(), vorher.size());
    stat->pcdZahlenVergessen();
    // After the cache is dropped, the next read sees the deletion.
    EXPECT_TRUE(stat->pyramidenZeilen(ich).isEmpty());
}

// Shows the pyramid log in the full diagram frame for the user.
class PyramidenFenster : public Pyramiden {
protected:
    void SetUp() override
    {
        Pyramiden::SetUp();
        if (HasFatalFailure()) return;
        frame = std::make_unique<TFrameDiagramme>(*stat);
        frame->setzePerson(ich);
        frame->resize(800, 600);
        frame->show();
    }
    void TearDown() override
    {
        frame.reset();
        Pyramiden::TearDown();
    }
    // Values of one group's bar set, or empty when the chart has no set for that group.
    std::vector<double> werte(Stilgruppe g)
    {
        std::vector<double> w;
        if (QBarSet* s = frame->FramePyramide->satz(g))
            for (int i = 0; i < s->count(); ++i) w.push_back(s->at(i));
        return w;
    }
    // Categories of the first bar-category axis, that is, the grades of the bars.
    QStringList kategorien()
    {
        for (QAbstractAxis* a : frame->FramePyramide->chart->axes())
            if (auto* k = qobject_cast<QBarCategoryAxis*>(a)) return k->categories();
        return {};
    }
    // Labels of the bar sets in series order; each label carries its group's total.
    QStringList namen()
    {
        QStringList l;
        for (QBarSet* s : frame->FramePyramide->reihe->barSets()) l << s->label();
        return l;
    }
    std::unique_ptr<TFrameDiagramme> frame;
};

TEST_F(PyramidenFenster, ChartShowsTheGroupsStackedPerGrade)
{
    int info = -1;
    QObject::connect(frame.get(), &TFrameDiagramme::infoTextGewaehlt, [&info](int n) { info = n; });
    // Index 0 selects the route grade, as the title below shows.
    frame->FramePyramide->gradWahl->setCurrentIndex(0);
    frame->FramePyramide->versucheWahl->setChecked(true);
    frame->pcdThemaZeigen(thema::PyramideJahr, QStringLiteral("2024"));
    EXPECT_EQ(info, 31);
    EXPECT_EQ(frame->hauptDiagramm(), frame->FramePyramide);
    auto* p = frame->FramePyramide;
    EXPECT_EQ(p->chart->title(), QStringLiteral("Pyramide 2024 - Grad des Weges"));
    EXPECT_EQ(kategorien(), (QStringList{"VIIa", "VIIb", "VIIc"}));
    // Groups with no row in 2024 (solo, second) get no bar set at all.
    EXPECT_EQ(namen(), (QStringList{"Vorstieg a vue/Flash (1)", "Vorstieg Rotpunkt (1)", "Vorstieg nach Versuchen (1)", "Versuche (1)"}));
    EXPECT_EQ(werte(Stilgruppe::OnsightFlash), (std::vector<double>{1, 0, 0}));
    EXPECT_EQ(werte(Stilgruppe::Rotpunkt), (std::vector<double>{1, 0, 0}));
    EXPECT_EQ(werte(Stilgruppe::NachVersuchen), (std::vector<double>{0, 0, 1}));
    // Attempts stand apart, on the other side of the axis.
    EXPECT_EQ(werte(Stilgruppe::Versuch), (std::vector<double>{0, 0, -1}));

    // The switch hides the attempts, the choice of grade moves the redpoint.
    p->versucheWahl->setChecked(false);
    EXPECT_EQ(p->satz(Stilgruppe::Versuch), nullptr);
    EXPECT_FALSE(wk::einstellung::PyramideVersuche.lesen());
    // Index 1 selects the ascent grade, so R4 moves from VIIa to VIIb.
    p->gradWahl->setCurrentIndex(1);
    EXPECT_EQ(p->chart->title(), QStringLiteral("Pyramide 2024 - Grad der Begehung"));
    EXPECT_EQ(werte(Stilgruppe::Rotpunkt), (std::vector<double>{0, 1, 0}));

    // "Pyramide" itself and "Alle": every year, undated ascents too.
    p->gradWahl->setCurrentIndex(0);
    frame->pcdThemaZeigen(thema::Pyramide, QStringLiteral("Pyramide"));
    EXPECT_EQ(p->chart->title(), QStringLiteral("Pyramide (alle Jahre) - Grad des Weges"));
    EXPECT_EQ(kategorien(), (QStringList{"ohne Grad", "Sprung 2", "V", "VI", "VIIa", "VIIb", "VIIc"}));
    EXPECT_EQ(werte(Stilgruppe::OnsightFlash), (std::vector<double>{0, 1, 1, 0, 1, 0, 0}));
    EXPECT_EQ(werte(Stilgruppe::Solo), (std::vector<double>{0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(werte(Stilgruppe::Nachstieg), (std::vector<double>{1, 0, 1, 0, 0, 0, 0}));
    // "Alle" selects year 0, all years, with the same seven grades as the whole pyramid.
    frame->pcdThemaZeigen(thema::PyramideJahr, QStringLiteral("Alle"));
    EXPECT_EQ(p->jahr(), 0);
    EXPECT_EQ(kategorien().size(), 7);
}

TEST_F(PyramidenFenster, OwnStylesGetTheirGroupInTheDialog)
{
    frame->FramePyramide->versucheWahl->setChecked(true);
    frame->pcdThemaZeigen(thema::PyramideJahr, QStringLiteral("2025"));
    // Index 6 is VIIc, where R9 sits as "after attempts" while Eigen is unmapped.
    EXPECT_EQ(werte(Stilgruppe::NachVersuchen), (std::vector<double>{0, 0, 0, 0, 0, 0, 1}));
    bool gesehen = false;
    // The click below blocks in the modal dialog; a zero-time timer runs inside that dialog's
    // event loop, maps Eigen to Rotpunkt and confirms with OK.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TDLG_Stilgruppen*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        gesehen = true;
        ASSERT_EQ(d->tabelle()->rowCount(), 1);
        EXPECT_EQ(d->tabelle()->item(0, 0)->text(), QStringLiteral("Eigen"));
        d->tabelle()->setzeGruppe(0, Stilgruppe::Rotpunkt);
        d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    frame->FramePyramide->stilgruppenKnopf->click();
    // Proves the timer ran; a failed assertion inside the lambda would otherwise leave no trace
    // here.
    EXPECT_TRUE(gesehen);
    // The mapping is stored under the style id as its group word.
    EXPECT_EQ(wk::einstellung::PyramideStilgruppe.lesen(QString::number(eigen)), QStringLiteral("Rotpunkt"));
    EXPECT_EQ(werte(Stilgruppe::Rotpunkt), (std::vector<double>{0, 0, 0, 0, 0, 0, 1}));
    // R9 was the only 2025 row in that group, so its set disappears.
    EXPECT_EQ(frame->FramePyramide->satz(Stilgruppe::NachVersuchen), nullptr);
}

TEST_F(PyramidenFenster, ChartLeavesByClipboardPngAndSvg)
{
    frame->pcdThemaZeigen(thema::Pyramide, QStringLiteral("Pyramide"));
    auto* menue = frame->FramePyramide->ansicht->findChild<QMenu*>(QStringLiteral("DiagrammMenue"));
    ASSERT_NE(menue, nullptr);
    // Emptied first, so the image checked below can only come from this action.
    QApplication::clipboard()->clear();
    menue->findChild<QAction*>(QStringLiteral("DiagrammKopieren"))->trigger();
    const QImage kopie = QApplication::clipboard()->image();
    EXPECT_GE(kopie.width(), frame->FramePyramide->ansicht->width());
    QTemporaryDir ordner;
    for (const char* name : {"DiagrammPng", "DiagrammSvg"}) {
        const bool svg = QByteArray(name) == "DiagrammSvg";
        const QString datei = ordner.filePath(svg ? QStringLiteral("p.svg") : QStringLiteral("p.png"));
        // The test dialogs answer the save-file question with this path.
        dialoge_->antworten.push_back(datei);
        menue->findChild<QAction*>(QString::fromLatin1(name))->trigger();
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QByteArray inhalt = f.readAll();
        if (svg) {
            EXPECT_TRUE(inhalt.contains("<svg"));
            EXPECT_TRUE(inhalt.contains("Pyramide (alle Jahre)"));
        } else {
            // The file must begin with the PNG signature bytes.
            EXPECT_TRUE(inhalt.startsWith("\x89PNG"));
        }
    }
    // A folder that is not there: a message, no file.
    const QString falsch = ordner.filePath(QStringLiteral("fehlt/p.png"));
    // A path inside a folder that does not exist, so writing has to fail.
    dialoge_->antworten.push_back(falsch);
    menue->findChild<QAction*>(QStringLiteral("DiagrammPng"))->trigger();
    EXPECT_FALSE(QFile::exists(falsch));
    // Failure is reported through the dialogs as an error entry, and no file is created.
    ASSERT_FALSE(dialoge_->eintraege.isEmpty());
    EXPECT_EQ(dialoge_->eintraege.last().art, QStringLiteral("fehler"));
    EXPECT_TRUE(dialoge_->letzterText().startsWith(QStringLiteral("Das Diagramm konnte nicht als ")));
}

} // namespace

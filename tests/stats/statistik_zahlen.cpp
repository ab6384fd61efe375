// The figures of every statistics topic on the hand-made log of
// statistik_log.h; each expected row is worked out by hand from its table.
#include "statistik_fixture.h"

#include "config/Fortschritt.h"
#include "db/Aenderungen.h"
#include "domain/begehungen/Begehungen.h"
#include "stats/Statistik.h"

#include <functional>

using namespace wk::stats;

namespace wk::stats {
// Readable failures.
void PrintTo(const Wert& w, std::ostream* os) { *os << w.text.toStdString() << '=' << w.zahl; }
void PrintTo(const Textzeile& z, std::ostream* os) { *os << '"' << z.text.toStdString() << "\" [" << z.bild << ']'; }
} // namespace wk::stats

namespace {

// Grades I..VIIc: the user's highest ascent grade is VIIc (9).
Reihe grade(std::initializer_list<std::pair<const char*, double>> werte)
{
    static const char* const texte[] = {"I", "II", "III", "IV", "V", "VI", "VIIa", "VIIb", "VIIc"};
    Reihe r;
    for (const char* t : texte) r << Wert{QString::fromLatin1(t), 0};
    for (const auto& [t, n] : werte)
        for (Wert& w : r)
            if (w.text == QLatin1String(t)) w.zahl = n;
    return r;
}

std::string zeigen(const Reihe& r)
{
    QStringList l;
    for (const Wert& w : r) l << w.text + QLatin1Char('=') + QString::number(w.zahl);
    return l.join(QStringLiteral(", ")).toStdString();
}

class Statistik : public wk::test::StatistikLog {
protected:
    void SetUp() override
    {
        StatistikLog::SetUp();
        if (HasFatalFailure()) return;
        dm_stat = std::make_unique<TDM_Statistik>();
        ASSERT_TRUE(st().pcdJahreVorbereiten(ich));
    }
    void TearDown() override
    {
        dm_stat.reset();
        StatistikLog::TearDown();
    }
    TDM_Statistik& st() { return *dm_stat; }
    std::unique_ptr<TDM_Statistik> dm_stat;
};

TEST_F(Statistik, YearlyCacheOfThePerson)
{
    struct Jahr {
        int jahr, begehungen, vorstiege, tage, neueWege, erstvorstiege, neueGipfel;
        std::vector<int> vorSS, nachSS;   // I..VIIc, home region, climbing routes
    };
    // 2023: R12 only the year known: an ascent, but no climbing day.
    // 2024: days 04.05., 11.05., 03.06. (the attempt keeps its day); R4 counts
    //       but lies in the other region; W2 and Kanzel were new in 2023.
    // 2025: the uncertain R6 and R7 count as ascents, not as days; the alpine
    //       R8 is no ascent (type 10) but makes 15.07. a day.
    // 2026: the via ferrata R10 makes no day; R11 follows.
    const std::vector<Jahr> soll = {
        {2023, 1, 0, 0, 1, 0, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 0, 0, 0, 0}},
        {2024, 4, 3, 3, 2, 2, 1, {0, 0, 0, 0, 0, 0, 1, 0, 1}, {0, 0, 0, 0, 1, 0, 0, 0, 0}},
        {2025, 3, 2, 1, 3, 2, 2, {0, 0, 0, 0, 0, 1, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {2026, 1, 0, 1, 0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 0, 0, 0, 0}},
    };
    const QVector<Jahreszahlen> ist = st().jahreszahlen(ich);
    ASSERT_EQ(ist.size(), int(soll.size()));
    for (size_t i = 0; i < soll.size(); ++i) {
        const Jahreszahlen& j = ist[int(i)];
        const Jahr& s = soll[i];
        SCOPED_TRACE(s.jahr);
        EXPECT_EQ(j.jahr, s.jahr);
        EXPECT_EQ(j.begehungen, s.begehungen);
        EXPECT_EQ(j.vorstiege, s.vorstiege);
        EXPECT_EQ(j.klettertage, s.tage);
        EXPECT_EQ(j.neueWegeSS, s.neueWege);
        EXPECT_EQ(j.erstvorstiegeSS, s.erstvorstiege);
        EXPECT_EQ(j.neueGipfelSS, s.neueGipfel);
        EXPECT_EQ(std::vector<int>(j.vorSS.begin(), j.vorSS.end()), s.vorSS);
        EXPECT_EQ(std::vector<int>(j.nachSS.begin(), j.nachSS.end()), s.nachSS);
    }
    EXPECT_EQ(st().fctAnzahlJahre(ich), 4);
    EXPECT_EQ(st().gradliste(ich), (QStringList{"I", "II", "III", "IV", "V", "VI", "VIIa", "VIIb", "VIIc"}));
    // User B's figures are his own: R4, R6, R11 shared, and his lone lead.
    ASSERT_TRUE(st().pcdJahreVorbereiten(b));
    const auto beas = st().jahreszahlen(b);
    ASSERT_EQ(beas.size(), 3);
    EXPECT_EQ(beas[0].jahr, 2024);
    EXPECT_EQ(beas[0].begehungen - beas[0].vorstiege, 1);
    EXPECT_EQ(beas[2].jahr, 2026);
    EXPECT_EQ(beas[2].vorstiege, 2);
}

// The cache is made in one read of the person's rows; every column of every
// row is as the database's procedures count it, also for rows on a route
// without a type, on a non-summit (type 100) and with an unknown attempt flag.
// The figures taken from the same read are those the database counts.
TEST_F(Statistik, YearlyCacheAsTheProceduresCountIt)
{
    const int gruppe = kat.gipfel(biela, QStringLiteral("Nadel"), 0, 0, 100);
    const int ohneTyp = kat.weg(gruppe, QStringLiteral("Ohne Typ"), 8);
    kat.sql(QStringLiteral("update wege set typ = null where id = :W"), {{"W", ohneTyp}});
    using K = wk::test::Katalog;
    kat.begehung(ohneTyp, QDate(2022, 8, 1), {{ich, K::Vorstieg}, {b, K::Nachstieg}});
    kat.begehung(w3, QDate(2022, 8, 2), {{ich, K::Nachstieg}});
    kat.sql(QStringLiteral("update seilschaft set versuch = null where begehung_id = "
                           "(select max(id) from begehungen where weg_id = :W)"), {{"W", w3}});
    const auto tabelle = [&](int pid) {
        wk::db::FbAbfrage q(dm().verbindung());
        q.setSql(QStringLiteral("select * from tmp_statistik_jahre where pid = :P order by jahr"));
        q.param(QStringLiteral("P"), pid);
        QStringList l;
        for (q.oeffnen(); !q.eof(); q.weiter()) {
            QStringList z;
            for (int i = 0; i < q.feldAnzahl(); ++i)
                if (q.feldName(i) != QLatin1String("ID")) z << q.feldName(i) + QLatin1Char('=') + q.wert(i).toString();
            l << z.join(QLatin1Char(' '));
        }
        return l;
    };
    for (int pid : {ich, b}) {
        SCOPED_TRACE(pid);
        st().pcdCacheLeeren();
        ASSERT_TRUE(st().pcdJahreVorbereiten(pid));
        const QStringList ist = tabelle(pid);
        st().pcdCacheLeeren();
        for (const char* proc : {"STAT_JAHRE_1", "STAT_JAHRE_BEG_1", "STAT_JAHRE_BEG_2"})
            kat.sql(QStringLiteral("execute procedure %1(:P)").arg(QString::fromLatin1(proc)), {{"P", pid}});
        const QStringList soll = tabelle(pid);
        EXPECT_GE(soll.size(), 3);
        EXPECT_EQ(ist, soll);
    }
    // The same pass keeps what the home region's grades, the mean line and the
    // period need; read so they are what the database counts.
    kat.begehungUnsicher(w1, 2023, 0, {{ich, K::Vorstieg}});
    const int ohneDatum = kat.begehung(w3, QDate(2024, 1, 1), {{ich, K::Vorstieg}});
    kat.sql(QStringLiteral("update begehungen set datum = null, du = 'T' where id = :B"), {{"B", ohneDatum}});
    const auto figuren = [&] {
        QStringList l;
        const Gradpaar g = st().gradeHeimat(ich);
        for (const Reihe& r : {g.vor, g.nach, st().durchschnittslinie(ich)})
            for (const Wert& w : r) l << w.text + QLatin1Char('=') + QString::number(w.zahl);
        for (const Zeitraumzeile& z : st().jahreszeitraum(ich, heute))
            l << z.grad + QStringLiteral(": %1 %2 %3").arg(z.mittel).arg(z.vorjahr).arg(z.diesesJahr);
        l << QString::number(st().fctAnzahlJahre(ich));
        return l;
    };
    st().pcdCacheLeeren();
    ASSERT_TRUE(st().pcdJahreVorbereiten(ich));
    const QStringList ausDemDurchgang = figuren();
    st().pcdZahlenVergessen();
    EXPECT_EQ(ausDemDurchgang, figuren());
    EXPECT_TRUE(ausDemDurchgang.contains(QStringLiteral("VIIc: 0.5 0 0"))) << ausDemDurchgang.join(QLatin1Char('|')).toStdString();
}

TEST_F(Statistik, FiguresOfEveryTopic)
{
    const int p = ich;
    struct Fall {
        const char* thema;
        std::function<Reihe()> ist;
        Reihe soll;
    };
    const std::vector<Fall> faelle = {
        // Distinct exact days on climbing routes: Sat 04.05., 11.05.2024 and 18.04.2026,
        // Mon 03.06.2024 (the attempt's day), Tue 15.07.2025; March 2025 (a Saturday) is uncertain.
        {"203 Wochentage", [&] { return st().wochentage(p); },
         {{"Mo", 1}, {"Di", 1}, {"Mi", 0}, {"Do", 0}, {"Fr", 0}, {"Sa", 3}, {"So", 0}}},
        // Home-region areas on climbing routes, attempts included: Bielatal R1 R2 R3 R7 R9 R11 R12
        // on four exact days, Rathen R5 R6 on one.
        {"205 Gebiete (Tage)", [&] { return st().gebiete(p, QStringLiteral(" Tage "), QDate(1900, 1, 1), QDate(2200, 12, 31)); },
         {{"Bielatal", 4}, {"Rathen", 1}}},
        {"502 Gebiete (Begehungen)", [&] { return st().gebiete(p, QStringLiteral("begehungen"), QDate(1800, 1, 1), QDate(2200, 12, 31)); },
         {{"Bielatal", 7}, {"Rathen", 2}}},
        {"503 Gebiete 2025", [&] { return st().gebiete(p, QStringLiteral("begehungen"), QDate(2025, 1, 1), QDate(2025, 12, 31)); },
         {{"Bielatal", 2}, {"Rathen", 1}}},
        // Leads on climbing routes anywhere: R1 R3 R4 R7 R9 (the alpine R8 and the via ferrata are no grades).
        {"400/403 Vorstiege gesamt", [&] { return st().gradeGesamt(p).vor; }, grade({{"VI", 1}, {"VIIa", 2}, {"VIIb", 1}, {"VIIc", 1}})},
        {"400/404 Nachstiege gesamt", [&] { return st().gradeGesamt(p).nach; }, grade({{"V", 3}, {"VIIa", 1}})},
        // The same in the home region: R4 leaves.
        {"405/401 Vorstiege SSZ", [&] { return st().gradeHeimat(p).vor; }, grade({{"VI", 1}, {"VIIa", 2}, {"VIIc", 1}})},
        {"405/402 Nachstiege SSZ", [&] { return st().gradeHeimat(p).nach; }, grade({{"V", 3}, {"VIIa", 1}})},
        {"406 Versuche", [&] { return st().gradVersuche(p); }, grade({{"VIIa", 1}})},
        {"501 2024 Vorstiege", [&] { return st().gradeJahr(p, 2024).vor; }, grade({{"VIIa", 1}, {"VIIc", 1}})},
        {"501 2024 Nachstiege", [&] { return st().gradeJahr(p, 2024).nach; }, grade({{"V", 1}})},
        {"501 2025 Vorstiege", [&] { return st().gradeJahr(p, 2025).vor; }, grade({{"VI", 1}, {"VIIa", 1}})},
        {"501 2025 Nachstiege", [&] { return st().gradeJahr(p, 2025).nach; }, grade({{"VIIa", 1}})},
        // Successful home-region rows over four years: V R2 R11 R12, VI R7, VIIa R1 R6 R9, VIIc R3.
        {"500 Mittellinie", [&] { return st().durchschnittslinie(p); }, grade({{"V", 0.75}, {"VI", 0.25}, {"VIIa", 0.75}, {"VIIc", 0.25}})},
    };
    for (const Fall& f : faelle) {
        const Reihe ist = f.ist();
        EXPECT_EQ(ist, f.soll) << f.thema << "\n  ist:  " << zeigen(ist) << "\n  soll: " << zeigen(f.soll);
    }
}

TEST_F(Statistik, MonthsCountUncertainDatesAsAscentsOnly)
{
    // March: the month-only R6 is an ascent without a day; the year-only R7 and R12 have no month.
    const QVector<MonatsZahl> ist = st().monate(ich);
    const std::vector<std::tuple<int, int, int>> soll = {{3, 1, 0}, {4, 1, 1}, {5, 3, 2}, {6, 2, 1}, {7, 1, 1}};
    ASSERT_EQ(ist.size(), int(soll.size()));
    for (size_t i = 0; i < soll.size(); ++i) {
        EXPECT_EQ(ist[int(i)].monat, std::get<0>(soll[i]));
        EXPECT_EQ(ist[int(i)].begehungen, std::get<1>(soll[i]));
        EXPECT_EQ(ist[int(i)].tage, std::get<2>(soll[i]));
    }
    // 900, year 2026 of "today": only R11 (April, V) in the home region.
    const QVector<Reihe> monate = st().gradeMonate(ich, heute);
    ASSERT_EQ(monate.size(), 12);
    for (int m = 0; m < 12; ++m) EXPECT_EQ(monate[m], m == 3 ? grade({{"V", 1}}) : grade({})) << "Monat " << m + 1;
}

TEST_F(Statistik, PeriodComparesWithTheYearsBefore)
{
    // Up to 01.09. (day 243): earlier years R1 R2 R3 (2024), R6 R9 (2025); R7 and R12 fall on
    // 31 December. The mean divides by the three cached years before 2026.
    const QVector<Zeitraumzeile> z = st().jahreszeitraum(ich, heute);
    ASSERT_EQ(z.size(), 9);
    const double mittel[] = {0, 0, 0, 0, 1.0 / 3, 0, 1, 0, 1.0 / 3};
    const double vorjahr[] = {0, 0, 0, 0, 0, 0, 2, 0, 0};
    const double dieses[] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(z[i].grad.toStdString());
        EXPECT_DOUBLE_EQ(z[i].mittel, mittel[i]);
        EXPECT_DOUBLE_EQ(z[i].vorjahr, vorjahr[i]);
        EXPECT_DOUBLE_EQ(z[i].diesesJahr, dieses[i]);
    }
    EXPECT_EQ(z[6].grad, QStringLiteral("VIIa"));
    // A person with one cached year gets nothing to compare.
    wk::test::Katalog k;
    const int einer = k.person(QStringLiteral("Einmal"));
    k.begehung(w1, QDate(2026, 5, 1), {{einer, wk::test::Katalog::Vorstieg}});
    ASSERT_TRUE(st().pcdJahreVorbereiten(einer));
    EXPECT_TRUE(st().jahreszeitraum(einer, heute).isEmpty());
}

TEST_F(Statistik, SummitsOfTheHomeRegion)
{
    // Summits (type 1, not status 3): Kanzel, Turm (both led), Falke (R6 follow only), Mönch.
    // The wall and the vanished summit do not count; Stein lies elsewhere.
    const QVector<GipfelZahlen> l = st().gipfelJeGebiet(ich, heimat);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].gebiet, QStringLiteral("Bielatal"));
    EXPECT_EQ(l[0].gebietId, biela);
    EXPECT_EQ(std::make_tuple(l[0].gesamt, l[0].bestiegen, l[0].vorgestiegen), std::make_tuple(2, 2, 2));
    EXPECT_EQ(l[1].gebiet, QStringLiteral("Rathen"));
    EXPECT_EQ(std::make_tuple(l[1].gesamt, l[1].bestiegen, l[1].vorgestiegen), std::make_tuple(2, 1, 0));
    const GipfelZahlen s = st().gipfelSumme(ich, heimat);
    EXPECT_EQ(std::make_tuple(s.gesamt, s.bestiegen, s.vorgestiegen), std::make_tuple(4, 3, 2));
    EXPECT_EQ(st().heimatRegionId(), heimat);
}

TEST_F(Statistik, LinesBelowYearsAndTopics)
{
    // 202: days and ascents per cached year; 2023 has an ascent but no day.
    EXPECT_EQ(st().tageszeilen(ich), (QVector<Textzeile>{{"2023: 0", 121},
                                                          {"2024: 3   (\u00D8 1,3 Wege am Tag)", 121},
                                                          {"2025: 1   (\u00D8 3,0 Wege am Tag)", 121},
                                                          {"2026: 1   (\u00D8 1,0 Wege am Tag)", 121}}));
    // 2024: routes W1 W2 W3 in the home region, of which W1 and W3 new (W2 was climbed in 2023);
    // summits Kanzel and Turm, Turm new.
    QStringList schritte;
    EXPECT_EQ(st().jahreszeilen(ich, 2024, [&](const QString& s) { schritte << s; }),
              (QVector<Textzeile>{{"3 Klettertage", 121}, {"4 Begehungen", 111}, {"3 Vorstiege", 115},
                                  {"3 verschiedene Wege", 111}, {"2 neu (66,67%)", 111}, {"2", 1}, {"1 neu", 1}}));
    EXPECT_EQ(schritte.size(), 7);
    EXPECT_EQ(schritte.first(), QStringLiteral("analysiere Klettertage ..."));
    EXPECT_EQ(st().jahreszeilen(ich, 2023),
              (QVector<Textzeile>{{"0 Klettertage", 121}, {"1 Begehungen", 111}, {"0 Vorstiege", 115},
                                  {"1 verschiedene Wege", 111}, {"1 neu (100,00%)", 111}, {"1", 1}, {"1 neu", 1}}));
    // "Alle": exact days 04.05., 11.05., 03.06.2024, 15.07.2025, 18.04.2026; no "neu" lines.
    EXPECT_EQ(st().jahreszeilen(ich, 0), (QVector<Textzeile>{{"5 Klettertage", 121}, {"9 Begehungen", 111}, {"5 Vorstiege", 115},
                                                             {"6 verschiedene Wege", 111}, {"3", 1}}));

    const auto texte = [](const QVector<Monatszeile>& l) {
        QStringList t;
        for (const auto& z : l) t << z.text;
        return t;
    };
    // Uncertain dates name no month here; ties keep the calendar order.
    EXPECT_EQ(texte(st().top10Tage(ich)), (QStringList{"Mai 2024:  2 Klettertage", "Juni 2024:  1 Klettertage",
                                                       "Juli 2025:  1 Klettertage", "April 2026:  1 Klettertage",
                                                       "August 2026:  1 Klettertage"}));
    EXPECT_EQ(texte(st().top10Begehungen(ich)), (QStringList{"Mai 2024:  3 Begehungen", "Juli 2025:  2 Begehungen",
                                                             "Juni 2024:  1 Begehungen", "April 2026:  1 Begehungen",
                                                             "August 2026:  1 Begehungen"}));
    const auto tage = st().top10Tage(ich);
    EXPECT_EQ(std::make_pair(tage[0].jahr, tage[0].monat), std::make_pair(2024, 5));
    EXPECT_TRUE(st().leistungsdichte(ich).isEmpty());   // no month with six hard leads
}

TEST_F(Statistik, FirstRouteInEachGrade)
{
    EXPECT_EQ(st().gekletterteGrade(ich), (QVector<int>{5, 6, 7, 8, 9}));
    struct Fall {
        int grad;
        bool vorstieg;
        int weg;
        QDate datum;
    };
    const Fall faelle[] = {
        {7, false, w4, QDate(2025, 3, 1)},   // only as a second on the Falkenriss
        {7, true, w1, QDate(2024, 5, 4)},    // led twice; the first date counts
        {5, false, w2, QDate(2023, 12, 31)},
        {6, true, w7, QDate(2025, 7, 15)},   // before the wall (31.12.2025)
        {8, true, 0, QDate()},               // VIIb only in the other region
        {9, false, 0, QDate()},
    };
    for (const Fall& f : faelle) {
        const ErsterWeg e = st().fctErsterWegImGrad(ich, f.grad, f.vorstieg);
        EXPECT_EQ(e.wegId, f.weg) << f.grad << (f.vorstieg ? " T" : " F");
        EXPECT_EQ(e.datum, f.datum) << f.grad;
    }
    EXPECT_EQ(st().fctErsterWegImGrad(ich, 6, true, 2).wegId, w5);
    EXPECT_EQ(st().fctErsterWegImGrad(ich, 6, true, 0).wegId, w7);    // clamped to the first
    EXPECT_EQ(st().fctErsterWegImGrad(ich, 6, true, 3).wegId, 0);
    EXPECT_EQ(st().fctBegangen(ich, w1), 2);
    EXPECT_EQ(st().fctBegangen(ich, w4), 1);
    EXPECT_EQ(st().fctBegangen(ich, w6 + 1000), 0);
}

TEST_F(Statistik, DensityOfHardLeadsPerMonth)
{
    // The highest grade is VIIc (9): leads above III (9 - 6) in the home region count.
    // June 2022: VIIa x3, VIIb x2, VIIc plus an easy lead and a follow -> six count.
    // July 2022: five hard leads are too few.
    wk::test::Katalog& k = kat;
    using K = wk::test::Katalog;
    const int gipfel = k.gipfel(biela, QStringLiteral("Dichte"));
    const int leicht = k.weg(gipfel, QStringLiteral("Leicht"), 3);
    const int b7 = k.weg(gipfel, QStringLiteral("Sieben"), 7), b8 = k.weg(gipfel, QStringLiteral("Acht"), 8);
    for (int tag : {1, 2, 3}) k.begehung(b7, QDate(2022, 6, tag), {{ich, K::Vorstieg}});
    for (int tag : {4, 5}) k.begehung(b8, QDate(2022, 6, tag), {{ich, K::Vorstieg}});
    k.begehung(w3, QDate(2022, 6, 6), {{ich, K::Vorstieg}});
    k.begehung(leicht, QDate(2022, 6, 7), {{ich, K::Vorstieg}});
    k.begehung(b8, QDate(2022, 6, 8), {{ich, K::Nachstieg}});
    for (int tag : {1, 2, 3, 4, 5}) k.begehung(b8, QDate(2022, 7, tag), {{ich, K::Vorstieg}});
    const QVector<Monatszeile> l = st().leistungsdichte(ich);
    ASSERT_EQ(l.size(), 1);
    // 46 / 6 = 7.67: VIIa and the fraction ,67.
    EXPECT_EQ(l[0].text, QStringLiteral("Juni 2022  \u00D8:  VIIa  ( ,67)   (Begehungen: 6, schwerster Weg: VIIc )"));
    EXPECT_EQ(std::make_pair(l[0].jahr, l[0].monat), std::make_pair(2022, 6));
    EXPECT_EQ(TDM_Statistik::textLeistungsdichte(QStringLiteral("Mai"), 2020, 42, 6, 7),
              QStringLiteral("Mai 2020  \u00D8:  VIIa  ( ,00)   (Begehungen: 6, schwerster Weg: VIIa )"));
}

TEST_F(Statistik, CacheFollowsNewAndDeletedAscents)
{
    int geleert = 0;
    QObject::connect(&st(), &TDM_Statistik::datenGeaendert, [&geleert] { ++geleert; });
    ASSERT_EQ(st().fctJahreImCache(ich), 4);

    // A new ascent in 2027 through the ascent service: its rope-team row is announced.
    dm().setzeVorgabeDatum(QDate(2027, 5, 1));
    const int neu = wk::begehungen::fctNeueBegehung(w3);
    ASSERT_GT(neu, 0);
    ASSERT_GT(wk::begehungen::fctTeilnehmerZufuegen(neu, ich, kat.art(true), {}), 0);
    EXPECT_EQ(geleert, 1);
    EXPECT_EQ(st().fctJahreImCache(ich), 0);
    ASSERT_TRUE(st().pcdJahreVorbereiten(ich));
    auto jahre = st().jahreszahlen(ich);
    ASSERT_EQ(jahre.size(), 5);
    EXPECT_EQ(jahre.last().jahr, 2027);
    EXPECT_EQ(jahre.last().vorstiege, 1);

    // Deleted again; the deletion is announced as every service announces it.
    dm().fctSQLAusfuehren(QStringLiteral("delete from seilschaft where begehung_id = :B"), {{"B", neu}});
    dm().fctSQLAusfuehren(QStringLiteral("delete from begehungen where id = :B"), {{"B", neu}});
    wk::db::melden(wk::db::Satzart::Begehung, neu, wk::db::Vorgang::Geloescht, w3);
    ASSERT_TRUE(st().pcdJahreVorbereiten(ich));
    EXPECT_EQ(st().jahreszahlen(ich).size(), 4);

    // A batch that touched ascents empties it too; one about tags does not.
    {
        wk::db::Arbeitsschritt stapel(dm(), wk::db::Arbeitsschritt::Art::Stapel);
        wk::db::melden(wk::db::Satzart::Markierung, 1, wk::db::Vorgang::Angelegt);
        stapel.abschliessen();
    }
    EXPECT_EQ(st().fctJahreImCache(ich), 4);
    {
        wk::db::Arbeitsschritt stapel(dm(), wk::db::Arbeitsschritt::Art::Stapel);
        wk::db::melden(wk::db::Satzart::Seilschaft, 1, wk::db::Vorgang::Angelegt, neu);
        stapel.abschliessen();
    }
    EXPECT_EQ(st().fctJahreImCache(ich), 0);
    EXPECT_EQ(geleert, 3);
}

TEST_F(Statistik, FiguresAreKeptUntilAChangeIsAnnounced)
{
    const Reihe vorher = st().wochentage(ich);
    kat.begehung(w1, QDate(2024, 5, 8), {{ich, wk::test::Katalog::Vorstieg}});   // a Wednesday
    EXPECT_EQ(st().wochentage(ich), vorher);
    wk::db::melden(wk::db::Satzart::Seilschaft, 1, wk::db::Vorgang::Angelegt);
    EXPECT_EQ(st().wochentage(ich).value(2), (Wert{QStringLiteral("Mi"), 1}));
}

TEST_F(Statistik, CancelledPreparationKeepsNoHalfCache)
{
    st().pcdCacheLeeren();
    // The cancel button is pressed while the first procedure runs.
    struct Abbrechend : wk::StillerFortschritt {
        void setzeText(const QString& t) override
        {
            StillerFortschritt::setzeText(t);
            if (t.endsWith(QLatin1String(".."))) wk::setzeAbbruch(true);
        }
    } fortschritt;
    wk::setzeFortschritt(&fortschritt);
    fortschritt.zeigenBalken(QStringLiteral("Daten werden analysiert"));
    wk::setzeAbbruch(false);
    EXPECT_FALSE(st().pcdJahreVorbereiten(ich));
    wk::setzeFortschritt(nullptr);
    wk::setzeAbbruch(false);
    EXPECT_EQ(st().fctJahreImCache(ich), 0);
    EXPECT_TRUE(st().pcdJahreVorbereiten(ich));
    EXPECT_EQ(st().fctJahreImCache(ich), 4);
}

TEST(StatistikTexte, DaysPerYearAndNumbers)
{
    struct Fall {
        int jahr, tage, begehungen;
        const char* text;
    } faelle[] = {
        {2019, 14, 49, "2019: 14   (\u00D8 3,5 Wege am Tag)"},
        {2020, 0, 3, "2020: 0"},
        {2021, 4, 3, "2021: 4"},   // fewer ascents than days: no average
        {2022, 3, 10, "2022: 3   (\u00D8 3,3 Wege am Tag)"},
    };
    for (const Fall& f : faelle) EXPECT_EQ(TDM_Statistik::textTageszeile(f.jahr, f.tage, f.begehungen), QString::fromUtf8(f.text));
    EXPECT_EQ(TDM_Statistik::zahlText(1234.5), QStringLiteral("1234,50"));
    EXPECT_EQ(TDM_Statistik::ganzText(4740), QStringLiteral("4.740"));
    EXPECT_EQ(TDM_Statistik::gradText(10), QStringLiteral("VIIIa"));
    EXPECT_EQ(TDM_Statistik::gradText(25), QString());
}

} // namespace

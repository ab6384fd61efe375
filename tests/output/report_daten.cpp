// The reports' prepared data on the hand-made log of report_fixture.
#include "report_fixture.h"

#include "db/DM1.h"
#include "config/Einstellungen.h"
#include "output/Gipfelliste.h"
#include "output/Reporte.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace wk::test;
using namespace wk::output;
using wk::db::dm1;

namespace {
const QStringList AlleFelder = {"LNR2", "MONAT", "MONATSNAME", "TAG", "GEBIET", "QG", "GIPFEL", "QW", "WEG", "GRAD",
                                "ART", "STIL", "VERSUCH", "TAGESNOTIZ", "SEILSCHAFT", "BEGNOTIZ", "BEGNR", "LNR"};
}

// The default options give five rows for 2023, and LNR2 numbers all of them from 1 to 5. The
// attempt in row 4 (VERSUCH=T) gets no BEGNR or LNR, so the row after it, an ascent without a day
// (MONAT=0), carries LNR=4. Row 3 has a month but TAG=0.
TEST_F(ReportTest, JahresreportMitVorgabeoptionen)
{
    const TReport r = fctReportBegehungen(ReportArt::Jahr, ich, JahresOptionen{}, 2023);
    ASSERT_TRUE(r.fehler.isEmpty()) << qPrintable(r.fehler);
    EXPECT_EQ(r.titel, QStringLiteral("Report Begehungen 2023"));
    EXPECT_EQ(r.vorlage, QStringLiteral("ReportBegehungenJahr_1.htm"));
    const QStringList erwartet = {
        "LNR2=1 | MONAT=5 | MONATSNAME=Mai | TAG=5 | GEBIET=Bielatal | QG=** | GIPFEL=GROSSE HERKULESSÄULE | QW=* | WEG=Beispielweg 1 | "
        "GRAD=VIIa | ART=<null> | STIL=<null> | VERSUCH=F | TAGESNOTIZ=Sonnig | SEILSCHAFT=Ich Tester, Anna Berg | "
        "BEGNOTIZ=3. Begehung\\rschön | BEGNR=1 | LNR=1",
        "LNR2=2 | MONAT=5 | MONATSNAME=Mai | TAG=5 | GEBIET=Bielatal | QG=** | GIPFEL=GROSSE HERKULESSÄULE | QW=** | WEG=Beispielweg 2 | "
        "GRAD=VIIc (VIIIa) | ART=Nachstieg | STIL=<null> | VERSUCH=F | TAGESNOTIZ=Sonnig | SEILSCHAFT=Anna Berg (RP), Ich Tester | "
        "BEGNOTIZ=<null> | BEGNR=2 | LNR=2",
        "LNR2=3 | MONAT=6 | MONATSNAME=Juni | TAG=0 | GEBIET=Bielatal | QG=** | GIPFEL=GROSSE HERKULESSÄULE | QW=* | WEG=Beispielweg 1 | "
        "GRAD=VIIa | ART=<null> | STIL=<null> | VERSUCH=F | TAGESNOTIZ=<null> | SEILSCHAFT=Ich Tester | BEGNOTIZ=<null> | BEGNR=3 | LNR=3",
        "LNR2=4 | MONAT=7 | MONATSNAME=Juli | TAG=10 | GEBIET=Elbtal / Wiesent (CZ) | QG=<null> | GIPFEL=Turm | QW=<null> | WEG=Kante | "
        "GRAD=7- [VIIb] | ART=(Vorstieg) | STIL=<null> | VERSUCH=T | TAGESNOTIZ=<null> | SEILSCHAFT=Ich Tester | BEGNOTIZ=<null> | "
        "BEGNR=<null> | LNR=<null>",
        "LNR2=5 | MONAT=0 | MONATSNAME=<null> | TAG=<null> | GEBIET=RATHEN | QG=** | GIPFEL=MÖNCH | QW=** | WEG=BEISPIELWEG 1 | "
        "GRAD=V | ART=solo | STIL=<null> | VERSUCH=F | TAGESNOTIZ=<null> | SEILSCHAFT=<null> | BEGNOTIZ=<null> | BEGNR=4 | LNR=4",
    };
    // Both sides are joined into one string with line breaks, so a mismatch prints every row of
    // each side and the faulty field can be found.
    EXPECT_EQ(zeilen(r.daten.verbindungen.value("RV_BEGEHUNGEN"), AlleFelder).join('\n').toStdString(), erwartet.join('\n').toStdString());

    // The year's figures and the statistics of the detailed mode.
    const Zeilen jahr = r.daten.verbindungen.value("RV_STATISTIKJAHRE");
    // The year's statistics have exactly one row, for 2023.
    ASSERT_EQ(jahr.size(), 1);
    // Four ascents although the list has five rows: the attempt of row 4 is left out here and
    // counted under VERSUCHE instead.
    EXPECT_EQ(jahr[0].value("BEGEHUNGEN").toInt(), 4);
    // Three leads plus one follow (row 2, ART=Nachstieg) make up the four ascents.
    EXPECT_EQ(jahr[0].value("VORSTIEGE").toInt(), 3);
    EXPECT_EQ(jahr[0].value("NACHSTIEGE").toInt(), 1);
    EXPECT_EQ(jahr[0].value("VERSUCHE").toInt(), 1);
    // Two new summits, Herkulessäule and Mönch, because this log holds no earlier year. The cache
    // test at the end shows 0 for 2023 once 2021 has climbed both.
    EXPECT_EQ(jahr[0].value("NEUEGIPFEL_SS").toInt(), 2);
    // Anna Berg shares rows 1 and 2, so she counts 2; the user's own name is not listed as a
    // partner.
    EXPECT_EQ(zeilen(r.daten.verbindungen.value("RV_REPORTSEILPARTNER"), {"ANZEIGENAME", "BEGEHUNGEN"}),
              QStringList{"ANZEIGENAME=Anna Berg | BEGEHUNGEN=2"});
    // Only checked for presence here; the grade test below checks the exact rows.
    EXPECT_FALSE(r.daten.verbindungen.value("RV_REPORTGRADE").isEmpty());
    EXPECT_EQ(r.daten.parameter.value("NUTZERNAME"), QStringLiteral("Ich Tester"));
    EXPECT_EQ(r.daten.parameter.value("JAHR"), QStringLiteral("2023"));
}

// Every ascent of the year counts in the grade table: a route with a jump
// grade only ("2") has a row of its own, as have routes without any grade.
TEST_F(ReportTest, GradtabelleDesJahresZaehltJedeBegehung)
{
    // The route keeps only its jump grade 2; grdx is cleared so no other grade shows.
    const int sprung = k.weg(1, QStringLiteral("Sprungweg"));
    k.sql(QStringLiteral("update wege set grdx = null, grdsp = 2 where id = :ID"), {{"ID", sprung}});
    // This route has every grade column cleared, so it must fall into a row of its own.
    const int ohne = k.weg(1, QStringLiteral("Ungrader Weg"));
    k.sql(QStringLiteral("update wege set grdx = null, grdxou = null, grdxrp = null, grdsp = null where id = :ID"), {{"ID", ohne}});
    // All four ascents fall on two days in 2022, a year the fixture's log leaves empty, so only
    // these count.
    begehung(herkules1, QDate(2022, 4, 1), false, {{ich, 1, QVariant(), false}});
    begehung(sprung, QDate(2022, 4, 1), false, {{ich, 1, QVariant(), false}});
    // The user is given 10 behind Anna's 1; the expected "2" row counts this as a follow (NACH=1).
    begehung(sprung, QDate(2022, 4, 2), false, {{anna, 1, QVariant(), false}, {ich, 10, QVariant(), false}});
    begehung(ohne, QDate(2022, 4, 2), false, {{ich, 1, QVariant(), false}});

    const TReport r = fctReportBegehungen(ReportArt::Jahr, ich, JahresOptionen{}, 2022);
    ASSERT_TRUE(r.fehler.isEmpty()) << qPrintable(r.fehler);
    const Zeilen grade = r.daten.verbindungen.value("RV_REPORTGRADE");
    // Rows per grade: VIIa from Herkules route 1, the jump grade "2" with one lead and one follow,
    // and "ohne Grad" for the ungraded route. The counts add up to 4.
    EXPECT_EQ(zeilen(grade, {"GRDR", "VOR", "NACH", "BEGEHUNGEN"}),
              (QStringList{"GRDR=VIIa | VOR=1 | NACH=0 | BEGEHUNGEN=1", "GRDR=2 | VOR=1 | NACH=1 | BEGEHUNGEN=2",
                           "GRDR=ohne Grad | VOR=1 | NACH=0 | BEGEHUNGEN=1"}));
    // The per-grade counts are summed so they can be checked against the year's total and the
    // list.
    int summe = 0;
    for (const QVariantMap& z : grade) summe += z.value("BEGEHUNGEN").toInt();
    const Zeilen jahr = r.daten.verbindungen.value("RV_STATISTIKJAHRE");
    ASSERT_EQ(jahr.size(), 1);
    // 1+2+1 = 4 equals the year's BEGEHUNGEN, so no ascent is lost for lack of a grade.
    EXPECT_EQ(summe, jahr[0].value("BEGEHUNGEN").toInt());
    // It also equals the list's row count, because none of the 2022 ascents is an attempt.
    EXPECT_EQ(summe, r.daten.verbindungen.value("RV_BEGEHUNGEN").size());
    // The list shows the jump grade alone, without a dangling "/".
    bool sprungGezeigt = false;
    // The loop checks every row of the jump-grade route; the flag shows that at least one was
    // seen.
    for (const QVariantMap& z : r.daten.verbindungen.value("RV_BEGEHUNGEN"))
        if (z.value("WEG").toString() == QLatin1String("Sprungweg")) {
            EXPECT_EQ(z.value("GRAD").toString(), QStringLiteral("2"));
            sprungGezeigt = true;
        }
    EXPECT_TRUE(sprungGezeigt);
}

TEST_F(ReportTest, JahresreportOptionenAendernDieZeilen)
{
    struct Fall {
        const char* name;
        std::function<void(JahresOptionen&)> setzen;
        QStringList felder;
        QStringList zeilen;   // rows a, b, d, e, c
    };
    // Each case starts from a default JahresOptionen and changes only what its lambda sets. The
    // expected rows show only the listed fields.
    const QList<Fall> faelle = {
        {"Namen, Art, Stil, Region, Land, Skala",
         [](JahresOptionen& o) {
             // Combined settings: the area gains region and country in words, names are in mixed
             // case, partners are shortened to initials, "7- [VIIb]" becomes "VIIb", QG is gone,
             // and the attempt loses its "T"-marked grade prefix.
             o.eigenerName = 0; o.formatNamen = 3; o.art = 0; o.eigenerStil = 0; o.stilTeilnehmer = 3; o.region = 0;
             o.land = 0; o.landAnzeige = 1; o.grossGipfel = false; o.zaehlung = 1; o.skala = 0; o.qualitaetGipfel = 2;
             o.notizTag = 1;
         },
         {"GEBIET", "GIPFEL", "QG", "GRAD", "ART", "STIL", "SEILSCHAFT", "BEGNOTIZ"},
         {"GEBIET=SÄCHSISCHE SCHWEIZ / Bielatal (Deutschland) | GIPFEL=Große Herkulessäule | QG=<null> | GRAD=VIIa | ART=Vorstieg | "
          "STIL=af | SEILSCHAFT=I. Tester, A. Berg | BEGNOTIZ=schön",
          "GEBIET=SÄCHSISCHE SCHWEIZ / Bielatal (Deutschland) | GIPFEL=Große Herkulessäule | QG=<null> | GRAD=VIIc (VIIIa) | "
          "ART=Nachstieg | STIL=af | SEILSCHAFT=A. Berg, I. Tester | BEGNOTIZ=<null>",
          "GEBIET=SÄCHSISCHE SCHWEIZ / Bielatal (Deutschland) | GIPFEL=Große Herkulessäule | QG=<null> | GRAD=VIIa | ART=Vorstieg | "
          "STIL=<null> | SEILSCHAFT=I. Tester | BEGNOTIZ=<null>",
          "GEBIET=Elbtal / Wiesent (Tschechien) | GIPFEL=Turm | QG=<null> | GRAD=VIIb | ART=(Vorstieg) | STIL=<null> | "
          "SEILSCHAFT=I. Tester | BEGNOTIZ=<null>",
          "GEBIET=SÄCHSISCHE SCHWEIZ / RATHEN (Deutschland) | GIPFEL=Mönch | QG=<null> | GRAD=V | ART=solo | STIL=<null> | "
          "SEILSCHAFT=I. Tester | BEGNOTIZ=<null>"}},
        {"Art nicht wenn ersichtlich: solo bleibt sichtbar",
         [](JahresOptionen& o) { o.art = 2; },
         {"ART"},
         {"ART=<null>", "ART=<null>", "ART=<null>", "ART=(Vorstieg)", "ART=solo"}},
        {"Seilschaft nicht anzeigen: keine Seilschaft, keine Notiz",
         [](JahresOptionen& o) { o.seilschaft = 1; },
         {"STIL", "SEILSCHAFT", "BEGNOTIZ"},
         {"STIL=<null> | SEILSCHAFT=<null> | BEGNOTIZ=<null>", "STIL=<null> | SEILSCHAFT=<null> | BEGNOTIZ=<null>",
          "STIL=<null> | SEILSCHAFT=<null> | BEGNOTIZ=<null>", "STIL=<null> | SEILSCHAFT=<null> | BEGNOTIZ=<null>",
          "STIL=<null> | SEILSCHAFT=<null> | BEGNOTIZ=<null>"}},
        {"nur zum Stil passende Grade, original bevorzugt",
         [](JahresOptionen& o) { o.anzeige = 1; o.skala = 3; },
         {"GRAD"},
         {"GRAD=VIIa", "GRAD=VIIc", "GRAD=VIIa", "GRAD=7-", "GRAD=V"}},
    };
    // SCOPED_TRACE names the case in any failure message, since all cases share one loop.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        JahresOptionen o;
        // The lambda changes the options in place before the report is built with them.
        f.setzen(o);
        const TReport r = fctReportBegehungen(ReportArt::Jahr, ich, o, 2023);
        EXPECT_EQ(zeilen(r.daten.verbindungen.value("RV_BEGEHUNGEN"), f.felder).join('\n').toStdString(), f.zeilen.join('\n').toStdString());
    }
    // The compact mode runs no statistics.
    JahresOptionen kompakt;
    // With mode 1 the report is the compact one.
    kompakt.modus = 1;
    const TReport r = fctReportBegehungen(ReportArt::Jahr, ich, kompakt, 2023);
    // The compact mode uses its own template, not ReportBegehungenJahr_1.htm.
    EXPECT_EQ(r.vorlage, QStringLiteral("ReportBegehungenJahrKompakt.htm"));
    EXPECT_FALSE(r.daten.verbindungen.contains("RV_STATISTIKJAHRE"));
}

TEST_F(ReportTest, GemeinsameBegehungenUndKlettertag)
{
    // With the partner given, only ascents made together with Anna are listed, which are the two
    // rows of 05.05.2023.
    TReport r = fctReportBegehungen(ReportArt::GemeinsameBegehungen, ich, JahresOptionen{}, 0, anna);
    EXPECT_EQ(r.titel, QStringLiteral("Report Begehungen Ich Tester und Anna Berg"));
    EXPECT_EQ(zeilen(r.daten.verbindungen.value("RV_BEGEHUNGEN"), {"WEG", "SEILSCHAFT"}),
              (QStringList{"WEG=Beispielweg 1 | SEILSCHAFT=Ich Tester, Anna Berg", "WEG=Beispielweg 2 | SEILSCHAFT=Anna Berg (RP), Ich Tester"}));

    // A single day: only the day's ascents, each carrying that day's note.
    r = fctReportBegehungen(ReportArt::Klettertag, ich, JahresOptionen{}, 0, 0, QDate(2023, 5, 5));
    EXPECT_EQ(r.titel, QStringLiteral("Report Klettertag 05.05.2023"));
    EXPECT_EQ(zeilen(r.daten.verbindungen.value("RV_BEGEHUNGEN"), {"WEG", "TAGESNOTIZ"}),
              (QStringList{"WEG=Beispielweg 1 | TAGESNOTIZ=Sonnig", "WEG=Beispielweg 2 | TAGESNOTIZ=Sonnig"}));

    // A year without ascents: the message, the empty report still made.
    r = fctReportBegehungen(ReportArt::Jahr, ich, JahresOptionen{}, 1999);
    // An empty year still yields a report: leer is set and the "Keine Datensätze" message goes
    // through the fixture's dialog recorder.
    EXPECT_TRUE(r.leer);
    EXPECT_TRUE(dialoge_->enthaelt(QStringLiteral("Keine Datensätze")));
    EXPECT_TRUE(r.daten.verbindungen.value("RV_BEGEHUNGEN").isEmpty());
}

TEST_F(ReportTest, TagesplanungSternchenwegeUnbestiegeneGipfel)
{
    PlanungsOptionen o;
    // The given width is replaced by the stored setting, and that setting is 5.
    o.breite = 1;   // the setting, then 5
    TReport r = fctReportTagesplanung(gipfelHerkules, ich, o);
    ASSERT_TRUE(r.fehler.isEmpty()) << qPrintable(r.fehler);
    // The width found is written back into the caller's options.
    EXPECT_EQ(o.breite, 5);
    // The settings are stored after the call: width 5 and the grade range 1 to 23.
    EXPECT_EQ(wk::einstellung::TagesplanungBreite.lesen(), 5);
    EXPECT_EQ(wk::einstellung::TagesplanungGrdxMin.lesen(), 1);
    EXPECT_EQ(wk::einstellung::TagesplanungGrdxMax.lesen(), 23);
    const QStringList plan = zeilen(r.daten.verbindungen.value("RV_TAGESPLANUNG"), {"GIPFEL", "WEG", "INFOS"});
    ASSERT_GE(plan.size(), 3);
    // Route 1 has two leads. The later one is the June ascent without a day, which shows as
    // 01.06.2023.
    EXPECT_EQ(plan[0], QStringLiteral("GIPFEL=GROSSE HERKULESSÄULE | WEG=* Beispielweg 1 | INFOS=2 Vorstiege, letzter Vorstieg: 01.06.2023"));
    // Route 2 was only followed, so its info speaks of a "Begehung", not a "Vorstieg".
    EXPECT_EQ(plan[1], QStringLiteral("GIPFEL=GROSSE HERKULESSÄULE | WEG=** Beispielweg 2 | INFOS=eine Begehung, letzte Begehung: 05.05.2023"));
    // The planning range starts at the chosen summit, in mixed case.
    EXPECT_TRUE(planungsBereich(r).startsWith(QStringLiteral(" von Große Herkulessäule bis ")));

    // Width 3 given: used, yet 5 is what is stored.
    o = {};
    // An explicit width 3 is used for this run only; the stored 5 stays.
    o.breite = 3;
    // Only unknown routes: the Herkulessäule has both routes climbed, so it must not appear.
    o.nurUnbekannte = true;
    r = fctReportTagesplanung(gipfelHerkules, ich, o);
    EXPECT_EQ(wk::einstellung::TagesplanungBreite.lesen(), 5);
    for (const QString& z : zeilen(r.daten.verbindungen.value("RV_TAGESPLANUNG"), {"GIPFEL"}))
        EXPECT_NE(z, QStringLiteral("GIPFEL=GROSSE HERKULESSÄULE"));   // both its routes are climbed

    // Starred routes: none rated yet, then one.
    PlanungsOptionen s;
    // No route has a rating yet, so the report comes back with this error text.
    r = fctReportSternchenwege(1, ich, s);
    EXPECT_EQ(r.fehler, QStringLiteral("Keine Daten gefunden!"));
    // Giving route 2 a w_haupt of 2 is enough for it to be listed, shown with two stars.
    k.sql(QStringLiteral("update wege set w_haupt=2 where id=:ID"), {{"ID", herkules2}});
    r = fctReportSternchenwege(1, ich, s);
    EXPECT_EQ(zeilen(r.daten.verbindungen.value("RV_TAGESPLANUNG"), {"WEG"}), QStringList{"WEG=** Beispielweg 2"});

    // Unclimbed summits of the home region: all but the two climbed.
    r = fctReportUnbestiegeneGipfel(6, ich);
    // Every summit of region 6, counted straight from the tables, as the reference.
    const int alle = int(k.zahl(QStringLiteral("select count(*) from gipfel g join gebiete a on a.id=g.gebiet_id where a.region_id=6")));
    // Two of them were climbed in the log (Herkulessäule and Mönch), so exactly two are missing.
    EXPECT_EQ(r.daten.verbindungen.value("RV_UNBESTIEGENEGIPFEL").size(), alle - 2);
    for (const QString& z : zeilen(r.daten.verbindungen.value("RV_UNBESTIEGENEGIPFEL"), {"GIPFEL"}))
        EXPECT_TRUE(z != QStringLiteral("GIPFEL=Große Herkulessäule") && z != QStringLiteral("GIPFEL=Mönch")) << qPrintable(z);
    // The title is taken from the template, so the same text appears where the report has no title
    // of its own.
    EXPECT_EQ(titelAusVorlage(r.vorlage), QStringLiteral("Report Unbestiegene Gipfel"));
}

TEST_F(ReportTest, MarkierteWegeUndNeueWegeRtf)
{
    // Starting at -1 shows that the call really sets the count, here to 0.
    int anzahl = -1;
    const QString ohne = neueWegeRtf(k.ichNutzer(), &anzahl);
    EXPECT_EQ(anzahl, 0);
    EXPECT_TRUE(ohne.contains(QStringLiteral("Keine markierten Wege.")));

    // Tag 9999 does not exist, so the report stops with this message instead of running.
    EXPECT_EQ(fctReportZiele(9999, k.ichNutzer(), false).fehler, QStringLiteral("Report kann nicht ausgeführt werden. (TAG-ID inkorrekt)"));
    // Setup for one marked new route: tag 68 on route 2 with a note, its ascents marked gez=1, and
    // a description with braces. A comment rated 2 is added; it appears as "**".
    k.sql(QStringLiteral("update or insert into tags (id, titel, vorgabe) values (68, 'Neuer Weg', 'T') matching (id)"));
    k.sql(QStringLiteral("insert into vtag (ziel_typ, ziel_id, tag_id, nutzer_id, notiz) values (7, :W, 68, :N, 'bald')"),
          {{"W", herkules2}, {"N", k.ichNutzer()}});
    k.sql(QStringLiteral("update begehungen set gez=1 where weg_id=:W"), {{"W", herkules2}});
    k.sql(QStringLiteral("update wege set beschreibung='Riss {links}' where id=:W"), {{"W", herkules2}});
    k.kommentar(7, herkules2, 2, QStringLiteral("sehr schön"));

    // The comment flag set to true adds "(mit Kommentaren)" to the title and picks the matching
    // template.
    TReport r = fctReportZiele(68, k.ichNutzer(), true, ReportArt::NeueWege);
    EXPECT_EQ(r.titel, QStringLiteral("Report Neuer Weg (mit Kommentaren)"));
    EXPECT_EQ(r.vorlage, QStringLiteral("ReportNeueWegeMitKommentaren_1.htm"));
    // The first ascent shows its date and both climbers; the comment is prefixed by its two-star
    // rating.
    EXPECT_EQ(zeilen(r.daten.verbindungen.value("RV_ZIELE"), {"GIPFEL", "WEG", "TAGNOTIZ", "ERSTBEGEHUNG", "KOMMENTARE"}),
              QStringList{"GIPFEL=Große Herkulessäule | WEG=Beispielweg 2 | TAGNOTIZ=bald | ERSTBEGEHUNG=05.05.2023 Anna Berg, Ich Tester | "
                          "KOMMENTARE=**: sehr schön"});

    // Now one route is marked, so the count becomes 1 and the placeholder text is gone.
    const QString rtf = neueWegeRtf(k.ichNutzer(), &anzahl);
    EXPECT_EQ(anzahl, 1);
    EXPECT_FALSE(rtf.contains(QStringLiteral("Keine markierten Wege.")));
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1\\ansi ")));
    // Non-ASCII letters are written as RTF hex escapes of their Latin-1 codes: ß as \'df, ä as
    // \'e4.
    EXPECT_TRUE(rtf.contains(QStringLiteral("{\\b Gro\\'dfe Herkuless\\'e4ule}")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("{\\b Beispielweg 2 }VIIc (VIIIa); ")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("Riss \\{links\\}")));   // braces from the data cannot break the file
    EXPECT_TRUE(rtf.trimmed().endsWith(QLatin1Char('}')));
}

TEST_F(ReportTest, DateinamenDerReporte)
{
    // A file name is made of the title, " vom ", today's date as dd.MM.yyyy, and the extension.
    TReport r;
    r.titel = QStringLiteral("Report Begehungen 2023");
    EXPECT_EQ(reportDateiname(r, ".pdf"), QStringLiteral("Report Begehungen 2023 vom %1.pdf").arg(QDate::currentDate().toString("dd.MM.yyyy")));
    // Without a title the name comes from the template's title.
    r.titel.clear();
    r.vorlage = QStringLiteral("ReportNeueWegeMitKommentaren_1.htm");
    EXPECT_TRUE(reportDateiname(r, ".rtf").startsWith(QStringLiteral("Report Neue Wege mit Kommentaren vom ")));
    // "/" and ":" are not allowed in file names and are each replaced by "-".
    r.titel = QStringLiteral("Report a/b: c");
    EXPECT_TRUE(reportDateiname(r, ".pdf").startsWith(QStringLiteral("Report a-b- c vom ")));

    // Format 0 gives the nickname when there is one, else the initial and surname.
    EXPECT_EQ(personNameFormat("Anna", "Berg", "Gemse", 0), QStringLiteral("Gemse"));
    EXPECT_EQ(personNameFormat("Anna", "Berg", "", 0), QStringLiteral("A. Berg"));
    // Format 4 appends the nickname in brackets, but gives the nickname alone when both names are
    // empty.
    EXPECT_EQ(personNameFormat("Anna", "Berg", "Gemse", 4), QStringLiteral("A. Berg (Gemse)"));
    EXPECT_EQ(personNameFormat("", "", "Gemse", 4), QStringLiteral("Gemse"));
    EXPECT_EQ(personNameFormat("Anna", "Berg", "Gemse", 6), QStringLiteral("Anna Berg (Gemse)"));
    // Format 5 falls back to "<unbekannt>" only when all three parts are empty.
    EXPECT_EQ(personNameFormat("", "", "", 5), QStringLiteral("<unbekannt>"));
    EXPECT_EQ(personNameFormat("", "", "Gemse", 5), QStringLiteral("Gemse"));   // not "<unbekannt>"
    EXPECT_EQ(personNameFormat("", "", "Gemse", 3), QStringLiteral("Gemse"));
    EXPECT_EQ(personNameFormat("", "Berg", "", 3), QStringLiteral("Berg"));
    // The pairs are compared as given; the test does not explain them.
    EXPECT_EQ(namensformate(2), (std::pair<int, int>{21, 20}));
    EXPECT_EQ(namensformate(7), (std::pair<int, int>{5, 3}));
}

// The year's figures and tables stay the same whether other years exist and
// whether the statistics have filled their yearly cache; the report leaves
// that cache as it found it.
TEST_F(ReportTest, JahreszahlenUnabhaengigVonAnderenJahrenUndZwischenspeicher)
{
    // 2021 climbs Herkules route 1 first; 2024 adds routes and a partner.
    begehung(herkules1, QDate(2021, 8, 1), false, {{ich, 1, QVariant(), false}});
    // The user is second behind Gemse (10 behind 1), which makes the follow counted in 2021.
    begehung(moench, QDate(2021, 8, 2), false, {{gemse, 1, QVariant(), false}, {ich, 10, QVariant(), false}});
    begehung(herkules2, QDate(2024, 3, 3), false, {{ich, 1, QVariant(), false}});
    begehung(moench, QDate(2024, 4, 4), false, {{anna, 1, QVariant(), false}, {ich, 10, QVariant(), false}});
    // The last argument marks an attempt: 2024 has three climbing days but only two ascents, plus
    // VERSUCHE=1.
    begehung(kante, QDate(2024, 4, 5), false, {{ich, 1, QVariant(), true}});

    struct Tabelle {
        const char* name;
        QStringList felder;
    };
    // Each table's fields are compared in this order, so any change in figures or order shows.
    const Tabelle tabellen[] = {
        {"RV_STATISTIKJAHRE",
         {"KLETTERTAGE", "BEGEHUNGEN", "VORSTIEGE", "NACHSTIEGE", "NEUEGIPFEL_SS", "NEUEWEGE_SS", "ERSTVORSTIEGE_SS", "WEGE", "VERSUCHE"}},
        {"RV_REPORTSTATISTIK", {"NKZ", "REGION", "GEBIET", "KLETTERTAGE", "BEGEHUNGEN"}},
        {"RV_REPORTGRADE", {"GRDR", "VOR", "NACH"}},
        {"RV_REPORTSEILPARTNER", {"ANZEIGENAME", "BEGEHUNGEN"}},
    };
    const int jahre[] = {2021, 2023, 2024};
    // For one year, this collects each table's name followed by its formatted rows, as one list
    // that can be compared.
    auto lesen = [&](int jahr) {
        const TReport r = fctReportBegehungen(ReportArt::Jahr, ich, JahresOptionen{}, jahr);
        EXPECT_TRUE(r.fehler.isEmpty()) << qPrintable(r.fehler);
        QStringList l;
        for (const Tabelle& t : tabellen) l << QString::fromLatin1(t.name) << zeilen(r.daten.verbindungen.value(t.name), t.felder);
        return l;
    };
    QMap<int, QStringList> ohneSpeicher;
    // First pass: the cache table is still empty, so each year is computed without it.
    for (int j : jahre) ohneSpeicher[j] = lesen(j);
    // The reports alone never fill the cache table.
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from tmp_statistik_jahre")), 0);
    // The three procedures fill the cache for the user.
    for (const char* proc : {"STAT_JAHRE_1", "STAT_JAHRE_BEG_1", "STAT_JAHRE_BEG_2"})
        k.sql(QStringLiteral("execute procedure %1(:P)").arg(QString::fromLatin1(proc)), {{"P", ich}});
    const qint64 imSpeicher = k.zahl(QStringLiteral("select count(*) from tmp_statistik_jahre"));
    // Three rows, one for each year with ascents: 2021, 2023 and 2024.
    EXPECT_EQ(imSpeicher, 3);
    // With the cache filled, each year's figures must equal the first pass.
    for (int j : jahre) EXPECT_EQ(lesen(j), ohneSpeicher[j]) << j;
    // The count is unchanged, so the reports neither add to nor remove from the cache.
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from tmp_statistik_jahre")), imSpeicher);
    // The figures as the cache's own procedures and the per-grade counting gave them.
    EXPECT_EQ(ohneSpeicher[2021],
              (QStringList{"RV_STATISTIKJAHRE",
                           "KLETTERTAGE=2 | BEGEHUNGEN=2 | VORSTIEGE=1 | NACHSTIEGE=1 | NEUEGIPFEL_SS=2 | NEUEWEGE_SS=2 | "
                           "ERSTVORSTIEGE_SS=1 | WEGE=2 | VERSUCHE=0",
                           "RV_REPORTSTATISTIK", "NKZ=D | REGION=Sächsische Schweiz | GEBIET=Bielatal | KLETTERTAGE=1 | BEGEHUNGEN=1",
                           "NKZ=D | REGION=Sächsische Schweiz | GEBIET=Rathen | KLETTERTAGE=1 | BEGEHUNGEN=1", "RV_REPORTGRADE",
                           "GRDR=V | VOR=0 | NACH=1", "GRDR=VIIa | VOR=1 | NACH=0", "RV_REPORTSEILPARTNER",
                           "ANZEIGENAME=Gemse | BEGEHUNGEN=1"}));
    // 2023 with 2021 before it: no new summits, and only Beispielweg 2 as a new route, since
    // Herkules route 1 and Mönch were first climbed in 2021.
    EXPECT_EQ(ohneSpeicher[2023],
              (QStringList{"RV_STATISTIKJAHRE",
                           "KLETTERTAGE=2 | BEGEHUNGEN=4 | VORSTIEGE=3 | NACHSTIEGE=1 | NEUEGIPFEL_SS=0 | NEUEWEGE_SS=1 | "
                           "ERSTVORSTIEGE_SS=1 | WEGE=3 | VERSUCHE=1",
                           "RV_REPORTSTATISTIK", "NKZ=D | REGION=Sächsische Schweiz | GEBIET=Bielatal | KLETTERTAGE=2 | BEGEHUNGEN=3",
                           "NKZ=D | REGION=Sächsische Schweiz | GEBIET=Rathen | KLETTERTAGE=1 | BEGEHUNGEN=1", "RV_REPORTGRADE",
                           "GRDR=V | VOR=1 | NACH=0", "GRDR=VIIa | VOR=2 | NACH=0", "GRDR=VIIc | VOR=0 | NACH=1",
                           "RV_REPORTSEILPARTNER", "ANZEIGENAME=Anna Berg | BEGEHUNGEN=2"}));
    // 2024 has three climbing days but two ascents, because the Kante day is an attempt; Mönch
    // behind Anna counts as a follow in grade V.
    EXPECT_EQ(ohneSpeicher[2024],
              (QStringList{"RV_STATISTIKJAHRE",
                           "KLETTERTAGE=3 | BEGEHUNGEN=2 | VORSTIEGE=1 | NACHSTIEGE=1 | NEUEGIPFEL_SS=0 | NEUEWEGE_SS=0 | "
                           "ERSTVORSTIEGE_SS=1 | WEGE=2 | VERSUCHE=1",
                           "RV_REPORTSTATISTIK", "NKZ=D | REGION=Sächsische Schweiz | GEBIET=Bielatal | KLETTERTAGE=1 | BEGEHUNGEN=1",
                           "NKZ=D | REGION=Sächsische Schweiz | GEBIET=Rathen | KLETTERTAGE=1 | BEGEHUNGEN=1", "RV_REPORTGRADE",
                           "GRDR=V | VOR=0 | NACH=1", "GRDR=VIIc | VOR=1 | NACH=0", "RV_REPORTSEILPARTNER",
                           "ANZEIGENAME=Anna Berg | BEGEHUNGEN=1"}));
}

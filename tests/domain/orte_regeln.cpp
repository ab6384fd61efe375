// Closure period, coordinates and the name rule.
#include "orte_fixture.h"

#include "db/DM1.h"
#include "domain/orte/ui/FrameOrte.h"
#include "domain/orte/Orte.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QLocale>
#include <QTest>

using namespace wk::orte;

TEST(OrteSperrung, TageDesJahresUndZurueck)
{
    // Counted from 1 January in a non-leap year: 01.04. is 31+28+31+1 = 91.
    EXPECT_EQ(sperrung::tagDesJahres(QStringLiteral("01.04.")), 91);
    // 31+28+31+30+31+30 = 181.
    EXPECT_EQ(sperrung::tagDesJahres(QStringLiteral("30.06.")), 181);
    EXPECT_EQ(sperrung::tagDesJahres(QStringLiteral("01.01.")), 1);
    // 1901 has no 29 February; incomplete input is no date either.
    EXPECT_EQ(sperrung::tagDesJahres(QStringLiteral("29.02.")), 0);
    // An incomplete date gives 0, the same as an impossible one.
    EXPECT_EQ(sperrung::tagDesJahres(QStringLiteral("01.0")), 0);
    // A period is a start day plus a length: the end day is 91+90 = 181, which bisText shows as
    // 30.06.
    EXPECT_EQ(sperrung::vonText(91, 90), QStringLiteral("01.04."));
    EXPECT_EQ(sperrung::bisText(91, 90), QStringLiteral("30.06."));
}

TEST(OrteSperrung, HinweisZaehltVomErstenJanuarDesJahres)
{
    struct Fall {
        QDate heute;
        bool gesperrt;
    };
    // 2024 is a leap year: the stored day numbers cover 31.03. to 29.06.
    const Fall faelle[] = {{{2024, 3, 30}, false}, {{2024, 3, 31}, true}, {{2024, 6, 29}, true},
                           {{2024, 6, 30}, false}, {{2023, 4, 1}, true},  {{2023, 6, 30}, true},
                           {{2023, 7, 1}, false}};
    // The cases sit just inside and just outside each edge. In 2023, day 91 is 01.04. and day 181
    // is 30.06.
    for (const Fall& f : faelle)
        EXPECT_EQ(sperrung::heuteGesperrt(91, 90, f.heute), f.gesperrt) << f.heute.toString().toStdString();
    // Over the new year the length is negative and the notice never shows.
    const int ab = sperrung::tagDesJahres(QStringLiteral("01.11."));
    // 01.11. is day 305 and 31.01. is day 31, so the length is 31 − 305 = −274.
    const int laenge = sperrung::tagDesJahres(QStringLiteral("31.01.")) - ab;
    EXPECT_LT(laenge, 0);
    for (const QDate& d : {QDate(2023, 11, 1), QDate(2023, 12, 24), QDate(2024, 1, 15)})
        EXPECT_FALSE(sperrung::heuteGesperrt(ab, laenge, d));
    // With no start day, nothing is ever blocked.
    EXPECT_FALSE(sperrung::heuteGesperrt(QVariant(), 90, QDate(2023, 5, 1)));
}

TEST(OrteGps, HalbkugelUndKomma)
{
    struct Fall {
        const char* text;
        const char* laenge;
        const char* breite;
    };
    // Comma and point both read as the decimal mark. A negative value means west or south. Zero,
    // empty text, letters and a lone minus give no hemisphere text.
    const Fall faelle[] = {{"13,75", "östlicher Länge", "nördlicher Breite"},
                           {"13.75", "östlicher Länge", "nördlicher Breite"},
                           {"-0,5", "westlicher Länge", "südlicher Breite"},
                           {"0", "", ""},
                           {"", "", ""},
                           {"abc", "", ""},
                           {"-", "", ""}};
    for (const Fall& f : faelle) {
        EXPECT_EQ(gps::laengeText(QString::fromUtf8(f.text)), QString::fromUtf8(f.laenge)) << f.text;
        EXPECT_EQ(gps::breiteText(QString::fromUtf8(f.text)), QString::fromUtf8(f.breite)) << f.text;
    }
    // eingabe replaces the typed point with the separator it is given.
    EXPECT_EQ(gps::eingabe(QStringLiteral("13.75"), QLatin1Char(',')), QStringLiteral("13,75"));
    EXPECT_EQ(gps::eingabe(QStringLiteral("13.75"), QLatin1Char('.')), QStringLiteral("13.75"));
}

TEST(OrteName, ApostropheUndAnfuehrungszeichen)
{
    // The same name rule as in the summit form: ' becomes ´ and " becomes ¨.
    EXPECT_EQ(fctNameBereinigen(QStringLiteral("Kuhstall's \"Nadel\"")), QStringLiteral("Kuhstall´s ¨Nadel¨"));
}

// Adds nothing to OrteTest.
class OrteSperrFormular : public wk::test::OrteTest {};

// Entering the period through the summit form and showing it again.
TEST_F(OrteSperrFormular, EingabeSpeichertTageUndZeigtSieWieder)
{
    TFrameGipfel f;
    f.anzeigen(3);
    auto& ds = dm().SetGipfel();
    // The period fields are off while the summit has no closure status.
    EXPECT_FALSE(f.sperrVon->isEnabled());
    // The status is set directly on the dataset; the fields are only expected to be enabled after
    // the record is shown again.
    ds.setzeWert(QStringLiteral("STATUS"), StatusSperrung);
    f.sperrVon->setText(QStringLiteral("01.04."));
    // setText does not emit textEdited, so the signal is sent by hand to make the text count as an
    // edit.
    Q_EMIT f.sperrVon->textEdited(f.sperrVon->text());
    f.vonVerlassen();
    f.sperrBis->setText(QStringLiteral("30.06."));
    Q_EMIT f.sperrBis->textEdited(f.sperrBis->text());
    f.bisVerlassen();
    ASSERT_TRUE(f.speichern());
    // The start is stored as day 91 and the end as a length of 90 (day 181 − 91), not as an end
    // day.
    EXPECT_EQ(kat.zahl(QStringLiteral("select sperrdatab from gipfel where id=3")), 91);
    EXPECT_EQ(kat.zahl(QStringLiteral("select sperrdatbis from gipfel where id=3")), 90);

    QString status;
    QObject::connect(&f, &TFrameOrt::statusText, [&](int panel, const QString& t) { if (panel == 1) status = t; });
    // A fixed date makes the notice check independent of today; 01.05.2023 is day 121, inside 91
    // to 181.
    f.heute = QDate(2023, 5, 1);
    f.anzeigen(3);
    EXPECT_TRUE(f.sperrVon->isEnabled());
    EXPECT_EQ(f.sperrVon->text(), QStringLiteral("01.04."));
    EXPECT_EQ(f.sperrBis->text(), QStringLiteral("30.06."));
    EXPECT_TRUE(status.contains(TextSperrungBeachten));
}

TEST_F(OrteSperrFormular, NurEndeSetztAnfangAufNeujahr)
{
    TFrameGipfel f;
    f.anzeigen(3);
    dm().SetGipfel().setzeWert(QStringLiteral("STATUS"), StatusSperrung);
    f.sperrBis->setText(QStringLiteral("31.03."));
    // With only the end given, leaving the field fills the start with 01.01.
    f.bisVerlassen();
    EXPECT_EQ(f.sperrVon->text(), QStringLiteral("01.01."));
    ASSERT_TRUE(f.speichern());
    // 31.03. is day 90, so the length is 90 − 1 = 89.
    EXPECT_EQ(kat.zahl(QStringLiteral("select sperrdatab from gipfel where id=3")), 1);
    EXPECT_EQ(kat.zahl(QStringLiteral("select sperrdatbis from gipfel where id=3")), 89);
    // Emptying the start clears it at once; an unreadable end leaves the length.
    f.sperrVon->clear();
    // Emptying the start and leaving the field writes null at once, without speichern.
    f.vonVerlassen();
    EXPECT_TRUE(dm().fctSQLWert(QStringLiteral("select sperrdatab from gipfel where id=3"), QStringLiteral("SPERRDATAB")).isNull());
    // 31.02. is no date, so the stored length stays 89.
    f.sperrBis->setText(QStringLiteral("31.02."));
    Q_EMIT f.sperrBis->textEdited(f.sperrBis->text());
    f.bisVerlassen();
    ASSERT_TRUE(f.speichern());
    EXPECT_EQ(kat.zahl(QStringLiteral("select sperrdatbis from gipfel where id=3")), 89);
}

TEST_F(OrteSperrFormular, KommaLocaleSchreibtKommaUndSpeichertZahl)
{
    // The current default locale is kept and restored at the end, so later tests are not affected.
    const QLocale vorher;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
        // The frame lives in the block so that it is destroyed while the German locale is still
        // set.
        TFrameGipfel f;
        f.anzeigen(3);
        f.gpsL->setFocus();
        // Under the German locale, the typed point is shown as a comma.
        QTest::keyClicks(f.gpsL, QStringLiteral("13.75"));
        EXPECT_EQ(f.gpsL->text(), QStringLiteral("13,75"));
        EXPECT_EQ(f.gpsLText->text(), QStringLiteral("östlicher Länge"));
        QTest::keyClicks(f.gpsB, QStringLiteral("-50.5"));
        EXPECT_EQ(f.gpsBText->text(), QStringLiteral("südlicher Breite"));
        ASSERT_TRUE(f.speichern());
        // The coordinate is stored as a number, whatever separator was typed.
        EXPECT_DOUBLE_EQ(dm().fctSQLWert(QStringLiteral("select gps_l from gipfel where id=3"), QStringLiteral("GPS_L")).toDouble(), 13.75);
        EXPECT_DOUBLE_EQ(dm().fctSQLWert(QStringLiteral("select gps_b from gipfel where id=3"), QStringLiteral("GPS_B")).toDouble(), -50.5);
        f.anzeigen(3);
        EXPECT_EQ(f.gpsL->text(), QStringLiteral("13,75"));
        // After reloading, tab 1 is expected to carry an icon and tab 2 none.
        EXPECT_FALSE(f.tabs->tabIcon(1).isNull());
        EXPECT_TRUE(f.tabs->tabIcon(2).isNull());
    }
    QLocale::setDefault(vorher);
}

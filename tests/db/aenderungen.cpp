// Change notices: sent once the change is in the database, held back inside a
// unit of work, dropped with its rollback, one notice for a batch.
#include "Katalog.h"
#include "TestDm.h"
#include "db/Aenderungen.h"

#include <QSignalSpy>

using wk::db::Aenderung;
using wk::db::Aenderungen;
using wk::db::Arbeitsschritt;
using wk::db::Satzart;
using wk::db::Vorgang;

namespace {

// Every change notice is recorded in gehoert; the connection is dropped in TearDown so the lambda
// holding this does not outlive the test.
class AenderungenTest : public wk::test::DmTest {
protected:
    QList<Aenderung> gehoert;
    QMetaObject::Connection verbindung;
    void SetUp() override
    {
        DmTest::SetUp();
        verbindung = QObject::connect(&Aenderungen::instanz(), &Aenderungen::geaendert,
                                      [this](const Aenderung& a) { gehoert.append(a); });
    }
    void TearDown() override
    {
        QObject::disconnect(verbindung);
        DmTest::TearDown();
    }
    qint64 wege(const QString& name)
    {
        // Counts the routes with that exact name.
        return dm().fctSQLZahl(QStringLiteral("select count(*) from wege where weg=:N"), {{"N", name}});
    }
    wk::test::Katalog k;
};

TEST_F(AenderungenTest, DatensatzMeldetAnlegenAendernLoeschenMitEltern)
{
    // Builds the region > area > peak chain; the peak's id is the parent every route notice must
    // carry.
    const int gipfel = k.gipfel(k.gebiet(k.region(QStringLiteral("R")), QStringLiteral("G")), QStringLiteral("Turm"));
    auto& ds = dm().SetWege();
    ds.oeffnen(-1);
    ds.einfuegen();
    ds.setzeWert(QStringLiteral("GIPFEL_ID"), gipfel);
    ds.setzeWert(QStringLiteral("WEG"), QStringLiteral("Neuer Weg"));
    ds.post();
    const int id = int(ds.zahl(QStringLiteral("ID")));
    ds.bearbeiten();
    ds.setzeWert(QStringLiteral("WEG"), QStringLiteral("Anderer Weg"));
    ds.post();
    ds.loeschen();

    // Exactly one notice for each post and for the delete, in that order, each naming the route
    // and its peak.
    ASSERT_EQ(gehoert.size(), 3);
    const Vorgang erwartet[] = {Vorgang::Angelegt, Vorgang::Geaendert, Vorgang::Geloescht};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(gehoert[i].art, Satzart::Weg);
        EXPECT_EQ(gehoert[i].id, id);
        EXPECT_EQ(gehoert[i].vorgang, erwartet[i]);
        EXPECT_EQ(gehoert[i].eltern, gipfel);
    }
}

TEST_F(AenderungenTest, ArbeitsschrittHaeltZurueckUndMeldetNachAbschluss)
{
    const int gipfel = k.gipfel(k.gebiet(k.region(QStringLiteral("R")), QStringLiteral("G")), QStringLiteral("Turm"));
    {
        Arbeitsschritt s;
        k.weg(gipfel, QStringLiteral("A"));
        wk::db::melden(Satzart::Weg, 1, Vorgang::Angelegt, gipfel);
        // Inside a step the notice is held back and is sent only after abschliessen, when the step
        // ends.
        EXPECT_TRUE(gehoert.isEmpty());
        s.abschliessen();
    }
    ASSERT_EQ(gehoert.size(), 1);
    EXPECT_EQ(wege(QStringLiteral("A")), 1);
}

TEST_F(AenderungenTest, OhneAbschlussZurueckgenommenUndNichtsGemeldet)
{
    const int gipfel = k.gipfel(k.gebiet(k.region(QStringLiteral("R")), QStringLiteral("G")), QStringLiteral("Turm"));
    k.weg(gipfel, QStringLiteral("Vorher"));
    try {
        // Leaving the step by an exception without abschliessen rolls back route B and drops its
        // notice, while the earlier route "Vorher" stays.
        Arbeitsschritt s;
        k.weg(gipfel, QStringLiteral("B"));
        wk::db::melden(Satzart::Weg, 2, Vorgang::Angelegt, gipfel);
        // The commit inside the open step does not make B permanent.
        dm().commitRetaining();   // waits for the step
        throw std::runtime_error("mitten drin");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(gehoert.isEmpty());
    EXPECT_EQ(wege(QStringLiteral("B")), 0);
    EXPECT_EQ(wege(QStringLiteral("Vorher")), 1);
    // The unwound step leaves no open step behind.
    EXPECT_EQ(dm().offeneSchritte(), 0);
}

TEST_F(AenderungenTest, StapelSendetEineMeldungMitAllenArten)
{
    {
        // A batch step merges its 50 ascent notices and the nested step's person notice into one
        // Stapel notice that still names each kind concerned.
        Arbeitsschritt s(Arbeitsschritt::Art::Stapel);
        for (int i = 1; i <= 50; ++i) wk::db::melden(Satzart::Begehung, i, Vorgang::Angelegt);
        {
            Arbeitsschritt innen;
            wk::db::melden(Satzart::Person, 7, Vorgang::Angelegt);
            innen.abschliessen();
        }
        s.abschliessen();
    }
    ASSERT_EQ(gehoert.size(), 1);
    EXPECT_EQ(gehoert[0].vorgang, Vorgang::Stapel);
    EXPECT_TRUE(gehoert[0].betrifft(Satzart::Begehung));
    EXPECT_TRUE(gehoert[0].betrifft(Satzart::Person));
    EXPECT_FALSE(gehoert[0].betrifft(Satzart::Weg));
}

TEST_F(AenderungenTest, InnererSchrittZurueckgenommenAeussererBleibt)
{
    const int gipfel = k.gipfel(k.gebiet(k.region(QStringLiteral("R")), QStringLiteral("G")), QStringLiteral("Turm"));
    {
        Arbeitsschritt aussen;
        k.weg(gipfel, QStringLiteral("Aussen"));
        {
            // The inner step, ended without abschliessen, rolls back only its own route; the outer
            // step still commits "Aussen".
            Arbeitsschritt innen;
            k.weg(gipfel, QStringLiteral("Innen"));
        }
        aussen.abschliessen();
    }
    EXPECT_EQ(wege(QStringLiteral("Aussen")), 1);
    EXPECT_EQ(wege(QStringLiteral("Innen")), 0);
}

} // namespace

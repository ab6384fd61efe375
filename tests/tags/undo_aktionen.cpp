// Every kind of change the user makes, undone and redone: after undo the
// logbook equals the logbook before, table by table (positions, summit counts
// and ascent numbers included); after redo it equals the logbook after.
#include "Katalog.h"
#include "Logbuchabzug.h"
#include "TestDm.h"
#include "db/Aenderungen.h"
#include "db/Rueckgaengig.h"
#include "domain/begehungen/Begehungen.h"
#include "domain/orte/Orte.h"
#include "domain/orte/OrteBearbeiten.h"
#include "domain/personen/Personen.h"
#include "domain/wege/Wege.h"
#include "domain/wege/WegeBearbeiten.h"
#include "domain/wege/Woerterbuch.h"
#include "tags/Markierungen.h"

#include <functional>

using wk::db::Rueckgaengig;

namespace {

// Declared ahead because the function type in Aktion names the fixture before its definition.
class UndoAktionenTest;

// One parameter of the suite: the name used for the test and the step run against the fixture.
struct Aktion {
    const char* name;
    std::function<void(UndoAktionenTest&)> tun;
};
// gtest calls this to print a parameter, so failure messages show the name rather than raw bytes.
void PrintTo(const Aktion& a, std::ostream* os) { *os << a.name; }

// Each instance runs one Aktion on the same catalogue; the keys stay public so the lambdas in
// Aktionen can read them.
class UndoAktionenTest : public wk::test::DmTest, public ::testing::WithParamInterface<Aktion> {
public:
    using DmTest::dm;
    wk::test::Katalog k;
    int region = 0, gebiet1 = 0, gebiet2 = 0, gruppe = 0, gipfel1 = 0, gipfel2 = 0, gipfel3 = 0;
    int weg1 = 0, weg2 = 0, weg3 = 0, person1 = 0, person2 = 0, begehung1 = 0, begehung2 = 0, begehung3 = 0;
    // Key of the non-lead ascent kind that SeilschaftErgaenzen adds a participant with.
    int nachstieg = 0;

    void SetUp() override
    {
        DmTest::SetUp();
        k.ich();
        region = k.region(QStringLiteral("Sächsische Schweiz"), QStringLiteral("SSZ"));
        gebiet1 = k.gebiet(region, QStringLiteral("Bielatal"));
        gebiet2 = k.gebiet(region, QStringLiteral("Schrammsteine"));
        gruppe = k.gruppe(gebiet1, QStringLiteral("Herkulessäulen"));
        gipfel1 = k.gipfel(gebiet1, QStringLiteral("Kanzel"), 1);
        gipfel2 = k.gipfel(gebiet1, QStringLiteral("Säule"), 2, gruppe);
        gipfel3 = k.gipfel(gebiet2, QStringLiteral("Turm"), 1);
        weg1 = k.weg(gipfel1, QStringLiteral("Alter Weg"), 5, 1);
        weg2 = k.weg(gipfel1, QStringLiteral("AW"), 7, 2);
        weg3 = k.weg(gipfel2, QStringLiteral("Kante"), 9, 1);
        person1 = k.person(QStringLiteral("Berg"), QStringLiteral("Anna"));
        person2 = k.person(QStringLiteral("Fels"), QStringLiteral("Bert"));
        begehung1 = k.begehung(weg1, QDate(2024, 5, 1), {{k.ich(), wk::test::Katalog::Vorstieg}, {person1}});
        begehung2 = k.begehung(weg2, QDate(2024, 5, 2));
        begehung3 = k.begehung(weg3, QDate(2024, 5, 3), {{person2, wk::test::Katalog::Vorstieg}, {k.ich()}});
        // A fourth ascent on weg1, its key unused, with the user and person2.
        k.begehung(weg1, QDate(2024, 6, 1), {{k.ich()}, {person2}});
        k.kommentar(7, weg1, 2, QStringLiteral("Schön"));
        nachstieg = k.art(false);
        // The only dictionary entry; its word is also weg2's name "AW", which gives the Spelling
        // action something to apply.
        wk::woerterbuch::eintragSpeichern(true, 0, QStringLiteral("AW"), QStringLiteral("Alter Weg direkt"));
        // The catalogue is committed before the snapshot taken in the test, so undo has nothing of
        // SetUp to take back.
        dm().commitRetaining();
        // The undo stack starts empty, so every step on it belongs to the action.
        Rueckgaengig::instanz().leeren();
        // Eight yes answers are queued for whatever confirmation dialogs an action asks.
        dialoge_->antworten = std::deque<QVariant>(8, QVariant(true));
    }

    // A record changed through its form's dataset, as the form saves it.
    void speichern(wk::db::Datensatz& ds, const QVariant& id, const QList<QPair<QString, QVariant>>& werte)
    {
        wk::db::Arbeitsschritt schritt(dm());
        if (id.isValid()) {
            ds.oeffnen(id);
            ds.bearbeiten();
        }
        for (const auto& w : werte) ds.setzeWert(w.first, w.second);
        ds.post();
        schritt.abschliessen();
    }
    int tagFuerGipfel()
    {
        const auto tags = wk::tags::markierungstypenFuerZiel(int(wk::db::Satzart::Gipfel));
        // 0 when no type is usable for summits, which the ASSERT_GT in MarkierungSetzen then
        // rejects.
        return tags.isEmpty() ? 0 : tags.first().id;
    }
};

TEST_P(UndoAktionenTest, RueckgaengigGibtDasLogbuchVonVorherWiederholenDasVonNachher)
{
    auto& r = Rueckgaengig::instanz();
    // Snapshot of the logbook before the action, table by table.
    const auto vorher = wk::test::logbuchAbziehen(dm());
    GetParam().tun(*this);
    // Committed like the setup, so the after snapshot reads a stored state.
    dm().commitRetaining();
    const auto nachher = wk::test::logbuchAbziehen(dm());
    // Guards against an action that changes nothing and so would pass trivially; the dialog texts
    // show why it did nothing.
    ASSERT_FALSE(wk::test::unterschied(vorher, nachher).isEmpty()) << "die Aktion hat nichts geändert: "
                                                                   << dialoge_->texte().join(QLatin1Char('|')).toStdString();
    // The action must have left a step on the undo stack.
    ASSERT_TRUE(r.kannRueckgaengig());

    // Cleared so that a failing undo prints its own message.
    dialoge_->leeren();
    ASSERT_TRUE(r.rueckgaengig(dm())) << dialoge_->letzterText().toStdString();
    // Steps of one action (a new record made, then saved) go back together.
    while (r.kannRueckgaengig() && !wk::test::unterschied(vorher, wk::test::logbuchAbziehen(dm())).isEmpty())
        ASSERT_TRUE(r.rueckgaengig(dm())) << dialoge_->letzterText().toStdString();
    // Comparing text against an empty string prints the remaining differences when it fails.
    EXPECT_EQ(wk::test::unterschied(vorher, wk::test::logbuchAbziehen(dm())).toStdString(), std::string());

    while (r.kannWiederholen()) ASSERT_TRUE(r.wiederholen(dm())) << dialoge_->letzterText().toStdString();
    EXPECT_EQ(wk::test::unterschied(nachher, wk::test::logbuchAbziehen(dm())).toStdString(), std::string());
    // After redo no row is left in wk_journal.
    EXPECT_EQ(dm().fctSQLZahl(QStringLiteral("select count(*) from wk_journal")), 0);
}

using T = UndoAktionenTest;
namespace orte = wk::orte;
namespace wege = wk::wege;

// Each entry becomes one test instance; the lambdas get the fixture through its alias T.
const Aktion Aktionen[] = {
    {"FormularGipfel", [](T& t) {
         t.speichern(t.dm().SetGipfel(), t.gipfel1,
                     {{QStringLiteral("GIPFEL"), QStringLiteral("KANZEL")}, {QStringLiteral("NOTIZ"), QStringLiteral("Zeile 1\nZeile 2")}});
     }},
    {"FormularWegMitGrad", [](T& t) {
         t.speichern(t.dm().SetWege(), t.weg1, {{QStringLiteral("GRDX"), 9}, {QStringLiteral("WEG"), QStringLiteral("Alter Weg!")}});
     }},
    {"FormularBegehungAnderesDatum", [](T& t) {
         t.speichern(t.dm().SetBegehung(), t.begehung2, {{QStringLiteral("DATUM"), QDate(2023, 1, 1)}});
     }},
    {"NeueRegion", [](T& t) {
         // Beginnen puts the region dataset into insert state; speichern with an empty id then
         // only sets the values and posts.
         orte::fctNeueRegionBeginnen(0);
         t.speichern(t.dm().SetRegion(), {}, {{QStringLiteral("REGION"), QStringLiteral("Elbsandstein")}});
     }},
    {"NeuesGebiet", [](T& t) {
         orte::fctNeuesGebietBeginnen(t.region);
         t.speichern(t.dm().SetGebiet(), {}, {{QStringLiteral("GEBIET"), QStringLiteral("Rathen")}});
     }},
    {"NeuerGipfelVorEinemAnderen", [](T& t) {
         // gipfel1 is passed as the summit the new one is placed before.
         orte::fctNeuerGipfelBeginnen(t.gebiet1, 0, t.gipfel1);
         t.speichern(t.dm().SetGipfel(), {}, {{QStringLiteral("GIPFEL"), QStringLiteral("Nadel")}});
     }},
    {"NeuerWeg", [](T& t) {
         wege::fctNeuerWegBeginnen(t.gipfel1, false);
         t.speichern(t.dm().SetWege(), {}, {{QStringLiteral("WEG"), QStringLiteral("Neuer Weg")}, {QStringLiteral("GRDX"), 6}});
     }},
    {"NeueBegehung", [](T& t) { ASSERT_GT(wk::begehungen::fctNeueBegehung(t.weg3), 0); }},
    {"NeuePerson", [](T& t) { ASSERT_GT(wk::personen::fctPersonNeu(QStringLiteral("Carl"), QStringLiteral("Stein"), {}), 0); }},
    {"GipfelLoeschen", [](T& t) { ASSERT_TRUE(orte::fctOrtLoeschen(6, t.gipfel1, QStringLiteral("Kanzel"))); }},
    {"GebietLoeschen", [](T& t) { ASSERT_TRUE(orte::fctOrtLoeschen(4, t.gebiet1, QStringLiteral("Bielatal"))); }},
    {"WegLoeschen", [](T& t) { ASSERT_TRUE(wege::wegLoeschen(t.weg1, false)); }},
    {"BegehungLoeschen", [](T& t) { ASSERT_TRUE(wk::begehungen::fctBegehungLoeschen(t.begehung1)); }},
    {"PersonLoeschen", [](T& t) { ASSERT_TRUE(wk::personen::fctPersonLoeschen(t.person2)); }},
    {"GipfelInAnderesGebiet", [](T& t) { orte::pcdGipfelInGebiet(t.gipfel1, t.gebiet2); }},
    {"GipfelVorGipfel", [](T& t) { orte::pcdGipfelVor(t.gipfel3, t.gipfel1); }},
    {"GipfelZurGruppe", [](T& t) { orte::pcdGipfelZurGruppe(t.gipfel1, t.gruppe); }},
    {"GebietVorGebiet", [](T& t) { ASSERT_TRUE(orte::fctGebietVor(t.gebiet2, t.gebiet1)); }},
    {"WegVorWeg", [](T& t) { wege::pcdWegVor(t.weg2, t.weg1); }},
    {"WegAnAnderenGipfel", [](T& t) { ASSERT_GT(wege::fctWegAnGipfel(t.weg2, t.gipfel3), 0); }},
    {"Variante", [](T& t) { ASSERT_EQ(wege::fctVarianteZuordnen(t.weg2, t.weg1), wege::Variante::Zugeordnet); }},
    {"GipfelZusammenfuehren", [](T& t) { ASSERT_TRUE(orte::fctGipfelZusammenfuehren(t.gipfel2, t.gipfel1)); }},
    {"WegeZusammenfuehren", [](T& t) { ASSERT_TRUE(wege::fctWegeZusammenfuehren(t.weg2, t.weg1)); }},
    {"PersonenZusammenfuehren", [](T& t) { ASSERT_TRUE(wk::personen::fctPersonenZusammenfuehren(t.person2, t.person1)); }},
    {"MarkierungSetzen", [](T& t) {
         const int tag = t.tagFuerGipfel();
         ASSERT_GT(tag, 0);
         ASSERT_GT(wk::tags::fctMarkierungSetzen(tag, int(wk::db::Satzart::Gipfel), t.gipfel1), 0);
     }},
    {"SeilschaftErgaenzen", [](T& t) { ASSERT_GT(wk::begehungen::fctTeilnehmerZufuegen(t.begehung2, t.person1, t.nachstieg, {}), 0); }},
    {"SeilschaftUmstellen", [](T& t) {
         // Key of the user's rope-team row on begehung3, whose lead is person2; that row is then
         // removed.
         const int zweiter = int(t.k.zahl(QStringLiteral("select id from seilschaft where begehung_id=:B and person_id=:P"),
                                          {{"B", t.begehung3}, {"P", t.k.ich()}}));
         ASSERT_TRUE(wk::begehungen::fctTeilnehmerLoeschen(zweiter));
     }},
    {"Spelling", [](T& t) {
         wk::woerterbuch::pcdSpelling(wk::woerterbuch::spellingVorschau());
     }},
};

// Each instance is named after Aktion::name, so names must stay unique and contain only letters,
// digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Aktionen, UndoAktionenTest, ::testing::ValuesIn(Aktionen),
                         [](const ::testing::TestParamInfo<Aktion>& i) { return std::string(i.param.name); });

} // namespace

// Deleting places: other users' ascents block, the user's own do not; a
// group goes without its summits and can be taken back.
#include "orte_fixture.h"

#include "domain/orte/ui/FrameOrte.h"
#include "domain/orte/Orte.h"

#include <QPushButton>
#include <QSignalSpy>

using namespace wk::orte;

// Adds nothing to OrteTest.
class OrteLoeschen : public wk::test::OrteTest {};

TEST_F(OrteLoeschen, RegionMitEigenenUndFremdenBegehungen)
{
    const int ich = nutzer(QStringLiteral("Ich"));
    const int partner = person(QStringLiteral("Partner"));   // no user: never blocks
    anmelden(ich);
    // Both ascents are on summit 12, which lies in area 5 of region 7, as the checks after the
    // delete show.
    besteigung(12, ich);
    besteigung(12, partner);

    TFrameRegion f;
    f.anzeigen(7);
    QSignalSpy weg(&f, &TFrameOrt::geloescht);
    // The queued yes confirms the delete question.
    dialoge_->antworten.push_back(true);
    f.knopfLoeschen->click();
    EXPECT_TRUE(dialoge_->enthaelt(QStringLiteral("Soll diese Region (Böhmische Schweiz) gelöscht werden?")));
    // One geloescht signal, and the region, its area and its summit are gone. Neither the user's
    // own ascent nor the partner's blocked the delete.
    ASSERT_EQ(weg.count(), 1);
    EXPECT_FALSE(gibt("REGIONEN", 7));
    EXPECT_FALSE(gibt("GEBIETE", 5));
    EXPECT_FALSE(gibt("GIPFEL", 12));
    // The rope-team rows of both persons went with their ascents.
    EXPECT_EQ(kat.zahl(QStringLiteral("select count(*) from seilschaft where person_id in (:A, :B)"), {{"A", ich}, {"B", partner}}), 0);
    // The rope-team triggers work again afterwards.
    EXPECT_EQ(kat.zahl(QStringLiteral("select count(*) from rdb$triggers where rdb$trigger_name in ('SEILSCHAFT_AD0','SEILSCHAFT_BD0') "
                                  "and rdb$trigger_inactive = 1")),
              0);
    // The user's numbering follows the removal of his ascent.
    const int b = besteigung(1, ich);
    // If the deleted ascent still counted, this new ascent would be number 2.
    EXPECT_EQ(kat.zahl(QStringLiteral("select begnr from seilschaft where begehung_id=:B"), {{"B", b}}), 1);
}

TEST_F(OrteLoeschen, BegehungEinesAnderenNutzersVerhindert)
{
    struct Fall {
        int art;
        int id;
    };
    const int ich = nutzer(QStringLiteral("Ich"));
    const int andere = nutzer(QStringLiteral("Andere"));
    anmelden(ich);
    // The other user's ascent is on summit 4. The loop expects region 6, area 2 and summit 4 each
    // to be blocked by it.
    besteigung(4, andere);
    for (const Fall& f : {Fall{art::Region, 6}, Fall{art::Gebiet, 2}, Fall{art::Gipfel, 4}}) {
        // The dialog log is cleared and a fresh yes is queued for each case, so each case sees
        // exactly one dialog.
        dialoge_->leeren();
        dialoge_->antworten.push_back(true);
        EXPECT_FALSE(fctOrtLoeschen(f.art, f.id, QStringLiteral("x")));
        // The refusal is the only dialog, so the check runs before any delete question is asked.
        EXPECT_EQ(dialoge_->eintraege.size(), 1);
        EXPECT_EQ(dialoge_->letzterText(), textFremdeBegehungen(f.art));
    }
    EXPECT_TRUE(gibt("GIPFEL", 4));
    // Elsewhere in the same area the summit goes.
    dialoge_->antworten.clear();
    dialoge_->antworten.push_back(true);
    // Summit 7 has no foreign ascent, so it is deleted; the third argument is the name used in the
    // question.
    EXPECT_TRUE(fctOrtLoeschen(art::Gipfel, 7, QStringLiteral("Talwächter")));
    EXPECT_FALSE(gibt("GIPFEL", 7));
}

TEST_F(OrteLoeschen, GipfelLoeschenNummeriertDieGeschwister)
{
    // The positions are spread out to multiples of 5 so that the renumbering can be seen.
    kat.sql(QStringLiteral("update gipfel set posnr=posnr*5 where gebiet_id=2"));
    dialoge_->antworten.push_back(true);
    TFrameGipfel f;
    f.anzeigen(5);
    // The yes queued above confirms the delete.
    f.knopfLoeschen->click();
    EXPECT_FALSE(gibt("GIPFEL", 5));
    wk::db::FbAbfrage& q = dm().pcdSQLOeffnen(QStringLiteral("select id, posnr from gipfel where gebiet_id=2 order by posnr"));
    QList<QPair<int, int>> ist;
    for (; !q.eof(); q.weiter()) ist.append({q.ganz(QStringLiteral("ID")), q.ganz(QStringLiteral("POSNR"))});
    q.schliessen();
    // The remaining summits are renumbered 1 to 3 in their old order, with no gap where summit 5
    // was.
    EXPECT_EQ(ist, (QList<QPair<int, int>>{{4, 1}, {6, 2}, {7, 3}}));
}

TEST_F(OrteLoeschen, GruppeOhneGipfelUndZuruecknehmbar)
{
    TFrameGipfelgruppe f;
    f.anzeigen(2);
    // The second argument of the signal is the GruppeLoeschen outcome.
    QSignalSpy ergebnis(&f, &TFrameGipfelgruppe::gruppeGeloescht);
    // Second question cancelled: the group is back with its summits.
    dialoge_->antworten.push_back(true);
    dialoge_->antworten.push_back(int(wk::Antwort::Abbrechen));
    f.knopfLoeschen->click();
    EXPECT_TRUE(gibt("GIPFELGRUPPEN", 2));
    // After the undo, both summits are linked to group 2 again.
    EXPECT_EQ(kat.zahl(QStringLiteral("select count(*) from gipfel where gruppe_id=2")), 2);
    ASSERT_EQ(ergebnis.count(), 1);
    EXPECT_EQ(ergebnis.at(0).at(1).value<GruppeLoeschen>(), GruppeLoeschen::Zurueckgenommen);

    f.anzeigen(2);
    dialoge_->antworten.push_back(true);
    // This time the second answer is Ja: the group is removed, and summits 5 and 6 stay with no
    // group.
    dialoge_->antworten.push_back(int(wk::Antwort::Ja));
    f.knopfLoeschen->click();
    EXPECT_FALSE(gibt("GIPFELGRUPPEN", 2));
    EXPECT_TRUE(gibt("GIPFEL", 5));
    EXPECT_TRUE(gibt("GIPFEL", 6));
    EXPECT_EQ(kat.zahl(QStringLiteral("select count(*) from gipfel where id in (5, 6) and gruppe_id is null")), 2);
    // The last dialog shown is the confirmation text.
    EXPECT_EQ(dialoge_->letzterText(), TextGruppeBestaetigen);
}

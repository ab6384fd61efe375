// Grade features that work on the logbook: the implausible-grade check, the
// grade script, the guidebook grade dialog on the route dataset and the grade
// lists read from the lookup tables.
#include "Katalog.h"
#include "TestDb.h"

#include "config/Dialoge.h"
#include "db/Datensatz.h"
#include "domain/grade/ui/DlgEinstufung.h"
#include "domain/grade/ui/GradBox.h"
#include "domain/grade/GradPruefung.h"
#include "domain/grade/Grade.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace wk;
using wk::db::FbAbfrage;

namespace {

// Each test gets its own summit under a fresh region and area, plus helpers that create routes
// with chosen grades, create users, and set and read tag-57 marks per user.
class GradDbTest : public wk::test::DbTest {
protected:
    void SetUp() override
    {
        // The base setup must run first, because every helper below works through db().
        DbTest::SetUp();
        // The sample catalogue must not take part in the counts below.
        ausfuehren(QStringLiteral("update wege set grdxou=null, grdxrp=null where") + unplausibleEinstufungBedingung());
        // Removes tag-57 marks of all users, so markierteWege returns only marks made inside the
        // test.
        ausfuehren(QStringLiteral("delete from vtag where tag_id=57"));
        // Every route that weg() creates hangs under this summit, which is why "Gradturm" opens
        // each comment line in the expected grade script.
        gipfel_ = neuerGipfel();
    }

    // Runs one statement and binds the named pairs in order; nothing is read back, so it suits
    // only update, insert and delete.
    void ausfuehren(const QString& sql, const std::vector<std::pair<QString, QVariant>>& p = {})
    {
        FbAbfrage q(db());
        q.setSql(sql);
        for (const auto& [n, w] : p)
            q.param(n, w);
        q.ausfuehren();
    }

    // Built on first use and kept for the fixture's life, so all helpers share one Katalog on the
    // same connection.
    wk::test::Katalog& kat()
    {
        if (!kat_) kat_ = std::make_unique<wk::test::Katalog>(db());
        return *kat_;
    }

    // Turns 0 or less into a null QVariant, so "no grade" is stored as NULL rather than 0:
    // zahlOderNull(0) gives NULL and zahlOderNull(9) gives 9.
    static QVariant zahlOderNull(int n) { return n > 0 ? QVariant(n) : QVariant(); }

    int neuerGipfel()
    {
        // Nested in the order region, area, summit, each call taking the key that the one before
        // returned.
        return kat().gipfel(kat().gebiet(kat().region(QStringLiteral("Graderegion")), QStringLiteral("Gradegebiet")),
                            QStringLiteral("Gradturm"));
    }

    // The grades beside the Saxon one and the GUID as given (none: without GUID).
    int weg(const QString& name, int x, int ou, int rp, int sp = 0, int typ = 0, const QString& guid = {})
    {
        // The row is created with the Saxon grade x and the given type. The update then sets the
        // o.U., RP and jump grades and the GUID, and an empty guid binds NULL.
        const int id = kat().weg(gipfel_, name, x, 0, typ);
        ausfuehren(QStringLiteral("update wege set grdxou=:OU, grdxrp=:RP, grdsp=:SP, weg_guid=:GUID where id=:ID"),
                   {{"ID", id}, {"OU", zahlOderNull(ou)}, {"RP", zahlOderNull(rp)}, {"SP", zahlOderNull(sp)},
                    {"GUID", guid.isEmpty() ? QVariant() : QVariant(guid)}});
        return id;
    }

    // A user; returns the user key.
    int nutzer() { return kat().nutzer(kat().person(QStringLiteral("Grad"), QStringLiteral("Tester"))); }

    // Writes the same target type 7 and tag 57 that markierteWege filters on. It also writes a
    // timestamp, because rows without one are not counted.
    void markieren(int nutzerId, int wegId)
    {
        ausfuehren(QStringLiteral("insert into vtag (ziel_typ, ziel_id, nutzer_id, tag_id, zeitstempel) "
                                  "values (7, :W, :N, 57, current_timestamp)"),
                   {{"W", wegId}, {"N", nutzerId}});
    }

    // Sorted by ziel_id, so the QList literals the tests compare against must list ids in
    // ascending order, which is creation order here.
    QList<int> markierteWege(int nutzerId)
    {
        QList<int> ids;
        FbAbfrage q(db());
        q.setSql(QStringLiteral("select ziel_id from vtag where ziel_typ=7 and tag_id=57 and nutzer_id=:N "
                                "and zeitstempel is not null order by ziel_id"));
        q.param(QStringLiteral("N"), nutzerId);
        // Reads rows until eof; a user with no marks gets an empty list.
        for (q.oeffnen(); !q.eof(); q.weiter())
            ids << q.ganz(QStringLiteral("ZIEL_ID"));
        return ids;
    }

    // 0 until SetUp assigns it; weg() needs it set.
    int gipfel_ = 0;
    // Kept as a pointer so the Katalog is only built once db() is usable.
    std::unique_ptr<wk::test::Katalog> kat_;
};

} // namespace

TEST_F(GradDbTest, UnplausibleEinstufungMarkierenUndBereinigen)
{
    // Implausible routes are A (AF 8 but RP 7), B (AF 8 but o.U. 7) and F (AF 10 but RP 9). C, at
    // 7 (8) RP 9, is plausible.
    const int rpZuLeicht = weg(QStringLiteral("A"), 8, 0, 7);
    const int ouZuLeicht = weg(QStringLiteral("B"), 8, 7, 0);
    const int richtig = weg(QStringLiteral("C"), 7, 8, 9);
    weg(QStringLiteral("D alpin"), 9, 0, 8, 0, 10);     // not Saxon-graded: left alone
    weg(QStringLiteral("E ohne RP"), 9, 0, 0);
    const int schon = weg(QStringLiteral("F"), 10, 0, 9);
    const int ich = nutzer();
    const int anderer = nutzer();
    markieren(ich, schon);
    markieren(ich, richtig);        // no longer applies
    markieren(anderer, rpZuLeicht); // someone else's mark does not count for me

    // While d lives, dialogs are recorded in eintraege and answered from antworten in order: mark
    // yes, unmark yes, save yes.
    SkriptDialoge d;
    d.antworten = {true, true, true};
    EXPECT_TRUE(pcdUnplausibleEinstufung(db(), ich));

    ASSERT_EQ(d.eintraege.size(), 3);
    EXPECT_EQ(d.eintraege[0].art, QStringLiteral("frage"));
    // "3 marked" matches the three marks set here across both users. "2 more" are A and B, which
    // this user has not yet marked; F is already marked.
    EXPECT_EQ(d.eintraege[0].text, QStringLiteral("Derzeit sind 3 Fehler markiert.\rEs sind 2 weitere Fehler vorhanden.\r"
                                                  "Möchtest du diese Fehler jetzt markieren?"));
    // The one removable mark is the one on C.
    EXPECT_EQ(d.eintraege[1].text, QStringLiteral("Eine der bisherigen Markierungen kann wieder entfernt werden.\r"
                                                  "Möchtest du diese nicht mehr zutreffenden Markierungen jetzt entfernen?"));
    EXPECT_EQ(d.eintraege[2].text, QStringLiteral("Alle Datenoperationen abgeschlossen.\rMöchtest du die Änderungen jetzt speichern?"));

    // Committed: a rollback does not take it back.
    db().rollbackRetaining();
    // C's mark is gone, and A and B are added beside F.
    EXPECT_EQ(markierteWege(ich), (QList<int>{rpZuLeicht, ouZuLeicht, schon}));
    // The other user's mark on A is left untouched.
    EXPECT_EQ(markierteWege(anderer), QList<int>{rpZuLeicht});
}

TEST_F(GradDbTest, UnplausibleEinstufungVerworfen)
{
    weg(QStringLiteral("A"), 8, 0, 7);
    const int richtig = weg(QStringLiteral("C"), 7, 8, 9);
    const int ich = nutzer();
    markieren(ich, richtig);
    // Committed first, so declining to save at the end can only take back what the check itself
    // did.
    db().commitRetaining();

    SkriptDialoge d;
    d.antworten = {true, true, false};
    EXPECT_FALSE(pcdUnplausibleEinstufung(db(), ich));
    // section keeps the first two lines and drops the question: one mark (on C) and one more error
    // (A).
    EXPECT_EQ(d.eintraege[0].text.section(u'\r', 0, 1),
              QStringLiteral("Derzeit ist eine Fehler markiert.\rEs ist ein weiterer Fehler vorhanden."));
    // The third answer, false, makes the check return false and take every change back, so C keeps
    // its mark and A gets none.
    EXPECT_EQ(d.letzterText(), QStringLiteral("Alle Änderungen zurückgenommen!"));
    EXPECT_EQ(markierteWege(ich), QList<int>{richtig});
}

TEST_F(GradDbTest, UnplausibleEinstufungNurHinweis)
{
    struct Fall {
        // Routes created in one case stay for the next, so the case order matters: the 2-route
        // case follows the 0-route case and finds exactly 2.
        int wege;   // implausible routes, all already marked
        const char* text;
    };
    const Fall faelle[] = {
        {0, "Derzeit sind keine Fehler markiert.\rEs sind keine weiteren Fehler vorhanden."},
        {2, "Derzeit sind 2 Fehler markiert.\rEs sind keine weiteren Fehler vorhanden."},
    };
    const int ich = nutzer();
    for (const auto& f : faelle) {
        for (int i = 0; i < f.wege; ++i)
            markieren(ich, weg(QStringLiteral("W%1").arg(i), 9, 8, 0));
        // A fresh recorder per case, so eintraege holds only this case's dialog.
        SkriptDialoge d;
        EXPECT_FALSE(pcdUnplausibleEinstufung(db(), ich));
        // With nothing to mark or unmark, only one info dialog appears and the check returns
        // false.
        ASSERT_EQ(d.eintraege.size(), 1);
        EXPECT_EQ(d.eintraege[0].art, QStringLiteral("info"));
        EXPECT_EQ(d.eintraege[0].text, QString::fromUtf8(f.text));
    }
}

TEST_F(GradDbTest, GradSkript)
{
    const int a = weg(QStringLiteral("Alter Weg"), 7, 0, 9, 2, 0, QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    const int ohneGuid = weg(QStringLiteral("Ohne GUID"), 7, 0, 0);
    // As an older logbook may hold it: new routes get a GUID from the database.
    ausfuehren(QStringLiteral("update wege set weg_guid = null where id = :ID"), {{"ID", ohneGuid}});
    const int b = weg(QStringLiteral("Quer */ drop table wege; /*"), 0, 8, 0, 0, 0, QStringLiteral("AB'CD"));
    // Not entered in wege_versionen, so the route is left out of the script.
    weg(QStringLiteral("Unverändert"), 5, 0, 0, 0, 0, QStringLiteral("FEDCBA9876543210FEDCBA9876543210"));
    ausfuehren(QStringLiteral("delete from wege_versionen"));
    // a is entered twice but appears once in the expected output.
    for (int id : {a, ohneGuid, b, a})
        ausfuehren(QStringLiteral("insert into wege_versionen (weg_id) values (:W)"), {{"W", id}});

    EXPECT_EQ(fctGradSkript(db()),
              QStringLiteral("/* Gradturm, Alter Weg */\n"
                             "update wege set grdx=7, grdxou=NULL, grdxrp=9, grdsp=2 where weg_guid='0123456789ABCDEF0123456789ABCDEF';\n"
                             "/* Gradturm, Quer * / drop table wege; /* */\n"
                             "update wege set grdx=NULL, grdxou=8, grdxrp=NULL, grdsp=NULL where weg_guid='AB''CD';\n"));

    ausfuehren(QStringLiteral("delete from wege_versionen"));
    // With no entries in wege_versionen the result is an empty string, not a header.
    EXPECT_EQ(fctGradSkript(db()), QString());
}

TEST_F(GradDbTest, EinstufungsdialogSchreibtInDenWeg)
{
    const int id = weg(QStringLiteral("Führerweg"), 7, 0, 0);
    // The _haupt columns are what Fuehrer::Standard shows, and the _kkf columns what
    // Fuehrer::Kompakt shows; each set is filled directly here.
    ausfuehren(QStringLiteral("update wege set grdx_haupt=7, grdxrp_haupt=9, grdx_kkf=10, grdxrp_kkf=12, grdsp_kkf=1 "
                              "where id=:ID"),
               {{"ID", id}});

    db::Datensatz::Definition def;
    def.name = QStringLiteral("SetWege");
    def.tabelle = QStringLiteral("WEGE");
    def.auswahlSpalte = QStringLiteral("ID");
    // Both guidebooks' columns go into one record, so the same Datensatz serves both dialog calls
    // below.
    def.spalten = QStringList{QStringLiteral("ID"), QStringLiteral("GIPFEL_ID"), QStringLiteral("WEG")}
                  + TDLG_Einstufung::spalten(TDLG_Einstufung::Fuehrer::Standard)
                  + TDLG_Einstufung::spalten(TDLG_Einstufung::Fuehrer::Kompakt);
    db::Datensatz wege(db(), def);
    wege.oeffnen(id);

    TDLG_Einstufung dlg;
    dlg.binden(wege, TDLG_Einstufung::Fuehrer::Standard);
    EXPECT_EQ(dlg.Titel->text(), QStringLiteral("Einstufung im Standardführer"));
    // Binding reads the _haupt values into the boxes: AF 7, no o.U. (0), RP 9.
    EXPECT_EQ(dlg.BoxAF->grad(), 7);
    EXPECT_EQ(dlg.BoxOU->grad(), 0);
    EXPECT_EQ(dlg.BoxRP->grad(), 9);
    EXPECT_EQ(dlg.BoxAF->maxVisibleItems(), 16);

    dlg.show();
    // 'b' in the empty o.U. box gives VIIb (8), as GradNachTaste(0, 'b') does in the key tests.
    QTest::keyClick(dlg.BoxOU, 'b');                     // VIIb
    // Entry 0 is the empty one, so RP becomes NULL.
    Q_EMIT dlg.BoxRP->activated(0);                      // no RP
    Q_EMIT dlg.BoxSP->activated(2);                      // jump 2
    // Each choice is written straight into the record, which is now edited but not yet posted.
    EXPECT_TRUE(wege.bearbeitet());
    EXPECT_EQ(wege.zahl(QStringLiteral("GRDXOU_HAUPT")), 8);
    EXPECT_TRUE(wege.wert(QStringLiteral("GRDXRP_HAUPT")).isNull());
    // Jump 2, AF 7 and o.U. 8 with no RP read "2/VIIa (VIIb)".
    EXPECT_EQ(TDLG_Einstufung::anzeigeText(wege, TDLG_Einstufung::Fuehrer::Standard), QStringLiteral("2/VIIa (VIIb)"));
    dlg.hide();

    // Modal for the compact guidebook; OK only closes.
    QTimer::singleShot(0, dlg.BtnOK, &QPushButton::click);
    // The compact columns read jump 1, AF 10 (VIIIa) and RP 12. In compact notation the RP grade
    // is numeric, hence "8c".
    EXPECT_EQ(dlg.bearbeiten(wege, TDLG_Einstufung::Fuehrer::Kompakt), QStringLiteral("1/VIIIa RP 8c"));
    EXPECT_EQ(dlg.Titel->text(), QStringLiteral("Einstufung im Kompaktführer"));

    // The route form posts; only then the values reach the table.
    wege.post();
    EXPECT_EQ(zahl(QStringLiteral("select grdxou_haupt from wege where id=%1").arg(id)), 8);
    EXPECT_TRUE(wert(QStringLiteral("select grdxrp_haupt from wege where id=%1").arg(id)).isNull());
    EXPECT_EQ(zahl(QStringLiteral("select grdsp_haupt from wege where id=%1").arg(id)), 2);
    // The compact dialog was only closed with OK, so grdx_kkf keeps its 10.
    EXPECT_EQ(zahl(QStringLiteral("select grdx_kkf from wege where id=%1").arg(id)), 10);
}

TEST_F(GradDbTest, ListenAusDenNachschlagetabellen)
{
    // The template's texts are the program's own.
    FbAbfrage q(db());
    q.setSql(QStringLiteral("select grdx, grdr from grade where grdx between 1 and 24 order by grdx"));
    int n = 0;
    // Each row must equal the running counter, so the rows are 1 to 24 without gaps; the text is
    // trimmed before comparing.
    for (q.oeffnen(); !q.eof(); q.weiter()) {
        ++n;
        EXPECT_EQ(q.ganz(QStringLiteral("GRDX")), n);
        EXPECT_EQ(q.text(QStringLiteral("GRDR")).trimmed(), GradRoemisch(n));
    }
    q.schliessen();
    EXPECT_EQ(n, 24);

    // The list shows what the table says.
    ausfuehren(QStringLiteral("update grade set grdr='VIIc!' where grdx=9"));
    GradBox g;
    // Set before the list is loaded; the check at the end shows the choice survives the reload.
    g.setGrad(9);
    g.listeAusDb(db());
    // 25 items: entry 0 is empty (as used at 395) and the other 24 are grades, so the item index
    // equals the grade number.
    ASSERT_EQ(g.count(), 25);
    EXPECT_EQ(g.itemText(9), QStringLiteral("VIIc!"));
    EXPECT_EQ(g.grad(), 9);

    ausfuehren(QStringLiteral("update grdsprung set text='Sprung 3' where grdsp=3"));
    SprungBox s;
    s.listeAusDb(db());
    // The item index equals the jump number, as itemText(3) shows.
    ASSERT_EQ(s.count(), 8);
    EXPECT_EQ(s.itemText(3), QStringLiteral("Sprung 3"));
    s.setSprung(3);
    EXPECT_EQ(s.sprung(), 3);
}

// WEGE.GRAD is made by the database; it must read like the program's own text.
TEST_F(GradDbTest, DatenbankFormatiertWieDasProgramm)
{
    FbAbfrage q(db());
    // rdb$database has one row, so the two database functions are called once per value.
    q.setSql(QStringLiteral("select grad_roemisch(:N) as r, grad_numerisch(:N) as z from rdb$database"));
    // -1 to 25 takes in both out-of-range neighbours, which must give the same empty text as the
    // program does.
    for (int n = -1; n <= 25; ++n) {
        q.param(QStringLiteral("N"), n);
        q.oeffnen();
        EXPECT_EQ(q.text(QStringLiteral("R")), GradRoemisch(n)) << n;
        EXPECT_EQ(q.text(QStringLiteral("Z")), GradNumerisch(n)) << n;
        q.schliessen();
    }
    const int id = weg(QStringLiteral("Vergleich"), 0, 0, 0);
    // 3×2×2×3 = 36 combinations; the computed column must equal GradFormatieren with the standard
    // scale.
    for (int af : {0, 7, 24})
        for (int ou : {0, 8})
            for (int rp : {0, 9})
                for (int sp : {0, 2, 5}) {
                    ausfuehren(QStringLiteral("update wege set grdx=:X, grdxou=:OU, grdxrp=:RP, grdsp=:SP where id=:ID"),
                               {{"X", af}, {"OU", ou}, {"RP", rp}, {"SP", sp}, {"ID", id}});
                    EXPECT_EQ(wert(QStringLiteral("select grad from wege where id=%1").arg(id)).toString(),
                              GradFormatieren(af, ou, rp, {}, sp));
                }
}

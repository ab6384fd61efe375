// Painting of the nodes: colour, weight and background rules, the symbols,
// bookmarks and tag symbols read from the database, the tree following
// change notices, and "Einfärbung neu generieren".
#include "Katalog.h"
#include "TestDm.h"

#include "config/Einstellungen.h"
#include "config/Fortschritt.h"
#include "db/Aenderungen.h"
#include "tree/Baum.h"
#include "tree/Beschriftung.h"
#include "tree/Einfaerbung.h"
#include "tree/Kalender.h"
#include "tree/KnotenZeichner.h"
#include "tree/Personen.h"
#include "tree/Symbole.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

using namespace wk::tree;
using wk::db::Satzart;
using wk::db::Vorgang;
using wk::test::Katalog;

namespace {

// Builds node data with only type, climbed state and ascent count set. Every other field keeps the
// TKnotenDaten defaults, so the style cases below differ in just these three inputs.
TKnotenDaten knoten(quint16 typ, int begangen = 0, int anzahl = 0)
{
    TKnotenDaten d;
    d.Knotentyp = typ;
    d.Begangen = qint16(begangen);
    d.AnzahlBeg = quint16(anzahl);
    return d;
}

// Runs zeichenstil over a table with selection and bookmark both off, then checks the background
// through a few direct calls.
TEST(Zeichenstil, FontColourAndBackgroundByNodeAndSettings)
{
    // The default options are the baseline. "aus" differs from it only in farbigeTexte and
    // "mehrfach" only in the multiple-ascent bold rule, so each case isolates one setting.
    Zeichenoptionen an;
    Zeichenoptionen aus;
    aus.farbigeTexte = false;
    Zeichenoptionen mehrfach;
    mehrfach.mehrfachAnzeigen = true;
    mehrfach.mehrfachSchwelle = 5;
    // The colours come from zustandsFarbe for climbed states 1 and 2. The assert matters because
    // if both were equal, the cases below could not tell climbed from led.
    const QColor blau = zustandsFarbe(1), rot = zustandsFarbe(2), schwarz = Qt::black;
    ASSERT_NE(blau, rot);

    struct F {
        const char* was;
        TKnotenDaten d;
        Zeichenoptionen o;
        Zeichenstil erwartet;
    };
    // Builds the expected style for a table row. The background keeps its default because every
    // table row is checked with selection and bookmark off.
    const auto stil = [](int groesse, bool fett, QColor farbe, bool umgekehrt = false) {
        Zeichenstil s;
        s.groesse = groesse;
        s.fett = fett;
        s.farbe = farbe;
        s.umgekehrt = umgekehrt;
        return s;
    };
    // How the table reads. Countries, years and initial letters are 10 pt bold; all other nodes
    // are 8 pt. The colour follows Begangen for summits, routes, persons and first ascents, but
    // not for calendar or route ascents. An 8 pt node is bold only when mehrfachAnzeigen is on and
    // AnzahlBeg reaches mehrfachSchwelle: 5 of 5 is bold, 4 of 5 is not, and 9 with the rule off
    // is not.
    const std::vector<F> faelle = {
        {"country", knoten(typ::Land), an, stil(10, true, schwarz)},
        {"year", knoten(typ::Jahr), an, stil(10, true, schwarz)},
        {"summit not climbed", knoten(typ::Gipfel, 0), an, stil(8, false, schwarz)},
        {"summit climbed", knoten(typ::Gipfel, 1), an, stil(8, false, blau)},
        {"summit led", knoten(typ::Gipfel, 2), an, stil(8, false, rot)},
        {"summit led, colours off", knoten(typ::Gipfel, 2), aus, stil(8, false, schwarz)},
        {"summit climbed 5 times, threshold 5", knoten(typ::Gipfel, 2, 5), mehrfach, stil(8, true, rot)},
        {"summit climbed 4 times, threshold 5", knoten(typ::Gipfel, 1, 4), mehrfach, stil(8, false, blau)},
        {"summit climbed 9 times, bold off", knoten(typ::Gipfel, 1, 9), an, stil(8, false, blau)},
        {"route led", knoten(typ::Weg, 2), an, stil(8, false, rot)},
        {"person", knoten(typ::Person, 1), an, stil(8, false, blau)},
        {"first ascent led", knoten(typ::Erstbegehung, 2), an, stil(8, false, rot)},
        {"calendar ascent stays black", knoten(typ::KalenderBegehung, 2), an, stil(8, false, schwarz)},
        {"ascent under a route stays black", knoten(typ::Begehung, 2), an, stil(8, false, schwarz)},
        {"initial letter", knoten(typ::Buchstabe), an, stil(10, true, schwarz, true)},
    };
    // The streamed case name labels a failing row, since every row reports from this same line.
    for (const F& f : faelle) EXPECT_EQ(zeichenstil(f.d, false, false, f.o), f.erwartet) << f.was;

    // Selection is light grey; a bookmark's colour wins, also while selected.
    EXPECT_EQ(zeichenstil(knoten(typ::Weg), true, false, an).hintergrund, AuswahlFarbe);
    // A bookmark's colour is used whether the node is selected or not.
    EXPECT_EQ(zeichenstil(knoten(typ::Weg), true, true, an).hintergrund, an.lesezeichenFarbe);
    EXPECT_EQ(zeichenstil(knoten(typ::Weg), false, true, an).hintergrund, an.lesezeichenFarbe);
    Zeichenoptionen ohneLesezeichen;
    ohneLesezeichen.lesezeichenHintergrund = false;
    // With lesezeichenHintergrund off, the bookmark flag is ignored and selection alone decides
    // the background.
    EXPECT_EQ(zeichenstil(knoten(typ::Weg), true, true, ohneLesezeichen).hintergrund, AuswahlFarbe);
    // A node that is neither selected nor bookmarked gets an invalid QColor, meaning no background
    // of its own.
    EXPECT_FALSE(zeichenstil(knoten(typ::Weg), false, false, an).hintergrund.isValid());
}

// Every slot the drawing code can reach must render a visible 16 px picture, and slots outside the
// range must report as unassigned.
TEST(Symbole, EveryNamedSlotAndTheTagRangeHaveAPicture)
{
    // Slots the node rules name, and every slot a tag may choose.
    std::vector<int> benannt = {107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120,
                                121, 122, 124, 127, 128, 130, 137, 154, 164, 168};
    // Summit pictures 1 to 104 are added only where gipfelBildBedeutung accepts the slot. Its
    // three out-parameters are required by the call and are not used here.
    for (int s = 1; s <= 104; ++s) {
        int t, b, sp;
        if (gipfelBildBedeutung(s, t, b, sp)) benannt.push_back(s);
    }
    for (int s : {198, 199, 200}) benannt.push_back(s);
    // Adds the whole tag range, inclusive at both ends.
    for (int s = SymbolMarkierungVon; s <= SymbolLetzter; ++s) benannt.push_back(s);
    for (int s : benannt) {
        EXPECT_TRUE(symbolBelegt(s)) << s;
        const QImage klein = symbolBild(s, 16, 1.0).toImage();
        EXPECT_EQ(klein.size(), QSize(16, 16));
        // Counts pixels with alpha above 128. More than 12 of the 256 must be opaque, which
        // rejects a blank or nearly blank image.
        int deckend = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) deckend += qAlpha(klein.pixel(x, y)) > 128;
        EXPECT_GT(deckend, 12) << "slot " << s << " is (nearly) empty at 16 px";
    }
    // One past the last slot and a negative slot are both unassigned.
    EXPECT_FALSE(symbolBelegt(SymbolLetzter + 1));
    EXPECT_FALSE(symbolBelegt(-1));

    // Twice the scale is drawn at twice the pixels, not blown up.
    const QPixmap gross = symbolBild(5, 16, 2.0);
    // At scale 2.0 the 16 logical pixels become a 32×32 pixmap with device pixel ratio 2, so the
    // symbol is rendered at full resolution rather than scaled up.
    EXPECT_EQ(gross.size(), QSize(32, 32));
    EXPECT_EQ(gross.devicePixelRatio(), 2.0);
    // The QIcon from symbol() does the same: a 16×16 request at ratio 2 yields 32×32 pixels.
    EXPECT_EQ(symbol(5).pixmap(QSize(16, 16), 2.0).size(), QSize(32, 32));

    // The climbed state and the closure change the picture.
    const auto gleich = [](int a, int b) { return symbolBild(a).toImage() == symbolBild(b).toImage(); };
    // The lambda compares whole rendered images. Unequal images show that the difference between
    // the slot numbers reaches the painting.
    EXPECT_FALSE(gleich(1, 3));
    EXPECT_FALSE(gleich(3, 5));
    EXPECT_FALSE(gleich(1, 13));
    EXPECT_FALSE(gleich(1, 19));
    EXPECT_FALSE(gleich(111, 112));
    for (int s : {kleinsymbol::Sperre, kleinsymbol::Online}) EXPECT_FALSE(kleinesSymbolBild(s).toImage().isNull());
}

// Fixture with a real tree. It builds one country, region and area, two summits and three routes,
// commits them, and then creates a 600×500 TBaum in the geographical view.
class Zeichnen : public wk::test::DmTest {
protected:
    void SetUp() override
    {
        DmTest::SetUp();
        // After a fatal failure in the base set-up, the rest is skipped, and gtest then does not
        // run the test body.
        if (HasFatalFailure()) return;
        k.ich();
        const int r = k.region(QStringLiteral("Testregion"), QStringLiteral("TRG"), k.land(QStringLiteral("TL")));
        gebiet = k.gebiet(r, QStringLiteral("Testgebiet"));
        gipfel = k.gipfel(gebiet, QStringLiteral("Falkenturm"), 1);
        nachbar = k.gipfel(gebiet, QStringLiteral("Nachbar"), 2);
        weg = k.weg(gipfel, QStringLiteral("Alter Weg"), 3, 1);
        weg2 = k.weg(gipfel, QStringLiteral("Neuer Weg"), 7, 2);
        k.weg(nachbar, QStringLiteral("Nachbarweg"), 4, 1);
        // The rows are committed before the tree exists, so that the tree's own queries can see
        // them.
        dm().commitRetaining();
        baum = std::make_unique<TBaum>();
        baum->resize(600, 500);
        // The drawing settings are read into the tree here. Tests that change a setting call this
        // again, because the tree keeps what it read.
        baum->pcdZeichenEinstellungenLesen();
        baum->pcdGeografischeWurzel();
    }
    void TearDown() override
    {
        baum.reset();
        DmTest::TearDown();
    }
    TKnoten* offen(int typ, int id)
    {
        // Looks up the node for a record and expands it so its children are created. The result is
        // null when the record has no node.
        TKnoten* kn = baum->fctZumDatensatz(typ, id);
        if (kn) baum->expandieren(kn);
        return kn;
    }
    QImage bild()
    {
        // Shows the tree and processes pending events so that painting has happened before the
        // viewport is grabbed. The pixel checks and the schmuck() checks rely on this.
        baum->show();
        QApplication::processEvents();
        return baum->viewport()->grab().toImage();
    }
    // Markers of the user on a record.
    void markieren(int zielTyp, qint64 zielId, int tag)
    {
        // Adds a vtag row for the test user. The time stamp is filled in by the database.
        k.sql(QStringLiteral("insert into vtag (ziel_typ, ziel_id, nutzer_id, tag_id, zeitstempel) "
                             "values (:T, :Z, :N, :G, current_timestamp)"),
              {{"T", zielTyp}, {"Z", zielId}, {"N", k.ichNutzer()}, {"G", tag}});
    }

    Katalog k;
    // Record ids filled in by SetUp and used by the tests to look up nodes.
    int gebiet = 0, gipfel = 0, nachbar = 0, weg = 0, weg2 = 0;
    std::unique_ptr<TBaum> baum;
};

// Checks that symbols behind a node come only from the current user's vtag rows, that ascent and
// day tags are found through markierungsZiel, and that a bookmark colours the row background.
TEST_F(Zeichnen, TagSymbolsAndBookmarksComeFromTheUsersRows)
{
    // Switches the setting on and rereads it, since the tree copied the settings in SetUp.
    wk::einstellung::TagsHinterKnoten.setzen(true);
    baum->pcdZeichenEinstellungenLesen();
    markieren(typ::Weg, weg, 2);    // symbol 131, drawn
    markieren(typ::Weg, weg, 3);    // symbol 132, drawn
    k.sql(QStringLiteral("insert into tags (id, titel, icon, shk) values (500, 'ohne Anzeige', 140, 'F')"));
    markieren(typ::Weg, weg, 500);  // not drawn behind the node
    k.sql(QStringLiteral("insert into tags (id, titel, icon, shk) values (501, 'ohne Symbol', 0, 'T')"));
    markieren(typ::Weg, weg, 501);  // no symbol of its own
    const int fremd = k.nutzerVon(k.nutzerPerson(QStringLiteral("Andere")));
    // A tag on weg2 owned by another user. The check below expects no symbol for weg2.
    k.sql(QStringLiteral("insert into vtag (ziel_typ, ziel_id, nutzer_id, tag_id) values (7, :W, :N, 46)"), {{"W", weg2}, {"N", fremd}});
    const int begehung = k.begehung(weg2, QDate(2024, 6, 1));
    markieren(typ::Begehung, begehung, 51);   // symbol 138
    markieren(typ::Tag, tagAlsSekunden(QDate(2024, 6, 1)), 57);   // symbol 139
    k.sql(QStringLiteral("insert into lesezeichen (guid, nid, ziel_typ, ziel_id, ansicht, titel) values (:G, :N, 6, :Z, 10, 'x')"),
          {{"G", wk::db::TDM1::fctNeueGUID()}, {"N", k.ichNutzer()}, {"Z", nachbar}});

    // A separate TKnotenSchmuck loaded for the user checks the lookup without going through the
    // tree.
    TKnotenSchmuck s;
    s.laden(k.ichNutzer());
    // Of the four tags on weg, tags 500 and 501 contribute nothing, so exactly the two symbols of
    // tags 2 and 3 remain.
    EXPECT_EQ(s.symbole({typ::Weg, weg}), (QVector<int>{131, 132}));
    EXPECT_TRUE(s.symbole({typ::Weg, weg2}).isEmpty());   // another user's tag
    TKnotenDaten kalender = knoten(typ::KalenderBegehung);
    kalender.ID = begehung;
    // markierungsZiel maps a calendar ascent node to an ascent target with the same ID, so the tag
    // set on the Begehung is found.
    EXPECT_EQ(s.symbole(markierungsZiel(kalender)), (QVector<int>{138}));   // stored as an ascent
    TKnotenDaten tag = knoten(typ::Tag);
    tag.ID = 1;
    tag.setzeDatum(QDate(2024, 6, 1));
    // A day node maps to tagAlsSekunden of its date, not to its ID 1, which matches how the day
    // tag was stored.
    EXPECT_EQ(s.symbole(markierungsZiel(tag)), (QVector<int>{139}));        // the day's seconds
    EXPECT_TRUE(s.lesezeichen({typ::Gipfel, nachbar}));
    EXPECT_FALSE(s.lesezeichen({typ::Gipfel, gipfel}));

    // In the tree: the tagged route is wider by two symbols, the bookmarked
    // summit's row carries the bookmark colour.
    TKnoten* g = offen(typ::Gipfel, gipfel);
    ASSERT_TRUE(g);
    TKnoten* w = baum->fctKindFindenOhneOeffnen(g, typ::Weg, weg);
    TKnoten* w2 = baum->fctKindFindenOhneOeffnen(g, typ::Weg, weg2);
    ASSERT_TRUE(w && w2) << g->childCount();
    baum->setCurrentItem(w2);
    const QImage b = bild();
    const QModelIndex iw = baum->indexFromItem(w);
    const QStyleOptionViewItem opt;
    // The delegate's width is the left margin, the node symbol, the gaps before and after the
    // caption, the caption itself, and one MarkierungSchritt for each drawn tag symbol. Here that
    // is two steps, since tags 500 and 501 add no width.
    const int ohneSymbole = baum->knotenDelegate()->sizeHint(opt, iw).width();
    const int textBreite = QFontMetrics(baum->font()).horizontalAdvance(w->text(0));
    EXPECT_EQ(ohneSymbole, abstand::Links + abstand::Symbol + abstand::VorText + textBreite + abstand::NachText +
                               2 * abstand::MarkierungSchritt);
    // The second symbol (red flag of "vorsteigen") stands 18 pixels after the first.
    const QRect zeile = baum->visualItemRect(w);
    // The first tag symbol starts after the margin, the node symbol, the gap before the caption,
    // the caption, one pixel and the gap after the text. The 16 px crops are centred vertically in
    // the row.
    const int x0 = zeile.left() + abstand::Links + abstand::Symbol + abstand::VorText + textBreite + 1 + abstand::NachText;
    const QImage s1 = b.copy(x0, zeile.top() + (zeile.height() - 16) / 2, 16, 16);
    const QImage s2 = b.copy(x0 + abstand::MarkierungSchritt, zeile.top() + (zeile.height() - 16) / 2, 16, 16);
    const QImage erwartet1 = symbolBild(131).toImage().convertToFormat(QImage::Format_ARGB32);
    int treffer = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (qAlpha(erwartet1.pixel(x, y)) == 255 && s1.pixel(x, y) == erwartet1.pixel(x, y)) ++treffer;
    // Counts the fully opaque pixels of symbol 131 that appear unchanged in the screenshot. More
    // than 20 matches show the symbol was painted there, while some differing pixels are still
    // tolerated.
    EXPECT_GT(treffer, 20);
    // The slot one MarkierungSchritt further on holds a different picture.
    EXPECT_NE(s1, s2);

    // The neighbour summit is a sibling of the summit, so it is looked up under the route's
    // grandparent.
    TKnoten* n = baum->fctKindFindenOhneOeffnen(w->eltern()->eltern(), typ::Gipfel, nachbar);
    ASSERT_TRUE(n);
    const QRect zn = baum->visualItemRect(n);
    // The gap between symbol and caption shows the background.
    const int luecke = abstand::Links + abstand::Symbol + 1;
    // One pixel past the node symbol lies in the gap before the caption, where only the background
    // is painted.
    EXPECT_EQ(QColor(b.pixel(zn.left() + luecke, zn.center().y())), baum->zeichenoptionen().lesezeichenFarbe);
    const QRect z2 = baum->visualItemRect(w2);
    EXPECT_EQ(QColor(b.pixel(z2.left() + luecke, z2.center().y())), AuswahlFarbe);
    // The selection background ends before the right edge of the row, so only the node's own area
    // is filled.
    EXPECT_EQ(QColor(b.pixel(z2.right() - 1, z2.center().y())), QColor(Qt::white));   // not the whole row

    // Tags off: no symbols behind the caption.
    wk::einstellung::TagsHinterKnoten.setzen(false);
    // Switching away and back rebuilds the tree, so the changed setting takes effect. The old node
    // pointers must not be used after this, which is why the route is looked up again.
    baum->pcdAnsichtWechseln(ansicht::Kalendarisch);
    baum->pcdAnsichtWechseln(ansicht::Geografisch);
    offen(typ::Gipfel, gipfel);
    w = baum->fctKindFindenOhneOeffnen(baum->fctKnotenFinden(typ::Gipfel, gipfel), typ::Weg, weg);
    // Without tags, the width shrinks by exactly the two symbol steps.
    EXPECT_EQ(baum->knotenDelegate()->sizeHint(opt, baum->indexFromItem(w)).width(), ohneSymbole - 2 * abstand::MarkierungSchritt);
}

// Change notices sent through wk::db::melden update the affected nodes in place: the same TKnoten
// pointers carry the new data, and no rebuild takes place.
TEST_F(Zeichnen, NoticesRefreshTheNodesTheyConcernInPlace)
{
    offen(typ::Gipfel, gipfel);
    offen(typ::Gipfel, nachbar);
    TKnoten* g = baum->fctKnotenFinden(typ::Gipfel, gipfel);
    TKnoten* n = baum->fctKnotenFinden(typ::Gipfel, nachbar);
    TKnoten* w = baum->fctKindFindenOhneOeffnen(g, typ::Weg, weg);
    TKnoten* w2 = baum->fctKindFindenOhneOeffnen(g, typ::Weg, weg2);
    ASSERT_TRUE(g && n && w && w2);
    // The route's picture before it has any ascent.
    EXPECT_EQ(w->bild(), 111);
    const QString nachbarText = n->child(0)->text(0);

    // A new led ascent: the route turns red with its symbol, the summit too; same nodes.
    const int b = k.begehung(weg, QDate(2024, 5, 1));
    // The notice carries the ascent id and its route as the parent. It is handled at once, since
    // the checks follow directly without processing events.
    wk::db::melden(Satzart::Begehung, b, Vorgang::Angelegt, weg);
    EXPECT_EQ(w->daten.Begangen, 2);
    EXPECT_EQ(w->bild(), 115);
    EXPECT_EQ(g->daten.Begangen, 2);
    // The summit is now led, with a count of 1 for the single new ascent.
    EXPECT_EQ(g->daten.AnzahlBeg, 1);
    EXPECT_EQ(g->bild(), 5);
    // Looking the route up again yields the same pointer, which shows the node was not rebuilt.
    EXPECT_EQ(baum->fctKindFindenOhneOeffnen(g, typ::Weg, weg), w);
    EXPECT_EQ(w2->daten.Begangen, 0);

    // A rope-team change (now seconded) reaches route and summit through its ascent.
    k.sql(QStringLiteral("update seilschaft set v='F', art=10 where begehung_id=:B"), {{"B", b}});
    // This notice has id 0 and the ascent as its parent. After v='F', the route's state falls from
    // 2 to 1 and the summit's picture changes with it.
    wk::db::melden(Satzart::Seilschaft, 0, Vorgang::Geaendert, b);
    EXPECT_EQ(w->daten.Begangen, 1);
    EXPECT_EQ(g->bild(), 3);

    // A renamed route and summit: captions follow, the neighbour is untouched.
    k.sql(QStringLiteral("update wege set weg='Umbenannt', qw=1 where id=:W"), {{"W", weg2}});
    // Captions are the name, the grade and quality stars: qw=1 gives one star here, and qg=3 gives
    // three for the summit below.
    wk::db::melden(Satzart::Weg, weg2, Vorgang::Geaendert, gipfel);
    EXPECT_EQ(w2->text(0), QStringLiteral("Umbenannt VIIa *"));
    k.sql(QStringLiteral("update gipfel set gipfel='Falkenstein', qg=3 where id=:G"), {{"G", gipfel}});
    wk::db::melden(Satzart::Gipfel, gipfel, Vorgang::Geaendert, gebiet);
    EXPECT_EQ(g->text(0), QStringLiteral("Falkenstein ***"));
    // The neighbour's route caption is still the text saved before the notices.
    EXPECT_EQ(n->child(0)->text(0), nachbarText);
    EXPECT_EQ(baum->fctKnotenFinden(typ::Gipfel, gipfel), g);

    // A notice held back by an unfinished unit of work changes nothing.
    {
        // The unit of work is never finished. The notice sent inside it is not applied, not even
        // when the scope ends, so the caption keeps "Umbenannt".
        wk::db::Arbeitsschritt schritt;
        k.sql(QStringLiteral("update wege set weg='Verworfen' where id=:W"), {{"W", weg2}});
        wk::db::melden(Satzart::Weg, weg2, Vorgang::Geaendert, gipfel);
    }
    EXPECT_EQ(w2->text(0), QStringLiteral("Umbenannt VIIa *"));
}

// In a batch unit of work, the notices are held until abschliessen. The checks then expect the
// tree with its expanded country, expanded summit and selected route restored by type and id.
TEST_F(Zeichnen, BatchRebuildsKeepingWhatWasOpenAndSelected)
{
    offen(typ::Gipfel, gipfel);
    // This pointer is not used after the batch. The selection is checked through ausgewaehlt()
    // instead, with its type, id and caption.
    TKnoten* w = baum->fctKindFindenOhneOeffnen(baum->fctKnotenFinden(typ::Gipfel, gipfel), typ::Weg, weg2);
    baum->setCurrentItem(w);
    {
        wk::db::Arbeitsschritt schritt(wk::db::Arbeitsschritt::Art::Stapel);
        k.sql(QStringLiteral("update wege set weg='Importiert' where id=:W"), {{"W", weg2}});
        wk::db::melden(Satzart::Weg, weg2, Vorgang::Geaendert, gipfel);
        wk::db::melden(Satzart::Gipfel, gipfel, Vorgang::Geaendert, gebiet);
        schritt.abschliessen();
    }
    // The country is looked up again from the top level and must still be expanded.
    TKnoten* g = baum->fctKindFindenOhneOeffnen(nullptr, typ::Land, k.land(QStringLiteral("TL")));
    ASSERT_TRUE(g && g->isExpanded());
    TKnoten* neu = baum->ausgewaehlt();
    ASSERT_TRUE(neu);
    EXPECT_EQ(neu->typ(), typ::Weg);
    EXPECT_EQ(neu->id(), weg2);
    EXPECT_EQ(neu->text(0), QStringLiteral("Importiert VIIa"));
    EXPECT_TRUE(neu->eltern()->isExpanded());
}

// Tag and bookmark notices update the decoration and the Markierung child nodes. The route node
// keeps its pointer throughout.
TEST_F(Zeichnen, TagAndBookmarkNoticesRedrawWithoutRebuilding)
{
    wk::einstellung::TagsHinterKnoten.setzen(true);
    baum->pcdZeichenEinstellungenLesen();
    markieren(typ::Gipfel, gipfel, 47);
    // The id of the new vtag row is taken as max(id), which the Markierung node below is keyed by.
    const int vtag = int(k.zahl(QStringLiteral("select max(id) from vtag")));
    offen(typ::Gipfel, gipfel);
    TKnoten* g = baum->fctKnotenFinden(typ::Gipfel, gipfel);
    TKnoten* w = baum->fctKindFindenOhneOeffnen(g, typ::Weg, weg);
    // A tagged summit also gets a Markierung child whose id is the vtag id.
    ASSERT_TRUE(baum->fctKindFindenOhneOeffnen(g, typ::Markierung, vtag));
    bild();
    EXPECT_EQ(baum->schmuck().symbole({typ::Gipfel, gipfel}), (QVector<int>{134}));

    // A removed assignment: its symbol and its node go.
    k.sql(QStringLiteral("delete from vtag where id=:ID"), {{"ID", vtag}});
    // The deletion notice carries the vtag id and the tagged summit as its parent. Afterwards both
    // the child node and the symbol are gone.
    wk::db::melden(Satzart::Markierung, vtag, Vorgang::Geloescht, gipfel);
    bild();
    EXPECT_FALSE(baum->fctKindFindenOhneOeffnen(g, typ::Markierung, vtag));
    EXPECT_TRUE(baum->schmuck().symbole({typ::Gipfel, gipfel}).isEmpty());
    EXPECT_TRUE(baum->schmuck().symbole({typ::Weg, weg}).isEmpty());
    markieren(typ::Weg, weg, 3);
    // A creation notice with id 0 and the route as its parent is enough to load the route's new
    // symbol.
    wk::db::melden(Satzart::Markierung, 0, Vorgang::Angelegt, weg);
    bild();
    EXPECT_EQ(baum->schmuck().symbole({typ::Weg, weg}), (QVector<int>{132}));
    k.sql(QStringLiteral("insert into lesezeichen (guid, nid, ziel_typ, ziel_id, ansicht) values (:G, :N, 7, :Z, 10)"),
          {{"G", wk::db::TDM1::fctNeueGUID()}, {"N", k.ichNutzer()}, {"Z", weg}});
    // The bookmark notice has neither an id nor a parent, yet the bookmark on the route is read.
    wk::db::melden(Satzart::Lesezeichen, 0, Vorgang::Angelegt);
    bild();
    EXPECT_TRUE(baum->schmuck().lesezeichen({typ::Weg, weg}));
    // After all these notices, the route node under the summit is still the same pointer.
    EXPECT_EQ(baum->fctKindFindenOhneOeffnen(baum->fctKnotenFinden(typ::Gipfel, gipfel), typ::Weg, weg), w);
}

// Calendar and person captions contain the summit and route names, so rename notices must reach
// those nodes too.
TEST_F(Zeichnen, CalendarAndPersonCaptionsFollowTheirRoute)
{
    const int partner = k.person(QStringLiteral("Zahn"), QStringLiteral("Otto"));
    // The user leads and the partner follows. The commit lets the views' own queries see the
    // ascent.
    const int b = k.begehung(weg2, QDate(2023, 8, 14), {{k.ich(), Katalog::Vorstieg}, {partner, Katalog::Nachstieg}});
    dm().commitRetaining();

    baum->pcdAnsichtWechseln(ansicht::Kalendarisch);
    TKnoten* tag = baum->fctZumDatum(QDate(2023, 8, 14));
    ASSERT_TRUE(tag);
    baum->expandieren(tag);
    TKnoten* kb = baum->fctKindFindenOhneOeffnen(tag, typ::KalenderBegehung, b);
    ASSERT_TRUE(kb);
    EXPECT_TRUE(kb->text(0).startsWith(QStringLiteral("Falkenturm, Neuer Weg")));
    k.sql(QStringLiteral("update wege set weg='Neuer Name' where id=:W"), {{"W", weg2}});
    wk::db::melden(Satzart::Weg, weg2, Vorgang::Geaendert, gipfel);
    // The route rename alone changes the calendar caption's second name.
    EXPECT_TRUE(kb->text(0).startsWith(QStringLiteral("Falkenturm, Neuer Name"))) << kb->text(0).toStdString();
    k.sql(QStringLiteral("update gipfel set gipfel='Falkenstein' where id=:G"), {{"G", gipfel}});
    wk::db::melden(Satzart::Gipfel, gipfel, Vorgang::Geaendert, gebiet);
    EXPECT_TRUE(kb->text(0).startsWith(QStringLiteral("Falkenstein, Neuer Name"))) << kb->text(0).toStdString();

    // In the person view, the shared ascent sits under the partner with the ascent's id. The
    // summit rename from before is already part of its caption.
    baum->pcdAnsichtWechseln(ansicht::Personen);
    TKnoten* p = baum->fctKindFindenOhneOeffnen(nullptr, typ::Person, partner);
    ASSERT_TRUE(p);
    baum->expandieren(p);
    TKnoten* gemeinsam = baum->fctKindFindenOhneOeffnen(p, typ::GemeinsameBegehung, b);
    ASSERT_TRUE(gemeinsam);
    k.sql(QStringLiteral("update wege set weg='Dritter Name' where id=:W"), {{"W", weg2}});
    wk::db::melden(Satzart::Weg, weg2, Vorgang::Geaendert, gipfel);
    EXPECT_TRUE(gemeinsam->text(0).contains(QStringLiteral("Falkenstein, Dritter Name"))) << gemeinsam->text(0).toStdString();
}

// pcdEinfaerbungNeuGenerieren rebuilds count_gipfelbest from the ascents, and the tree then shows
// the recounted colour.
TEST_F(Zeichnen, EinfaerbungRecountsTheSummitColours)
{
    k.begehung(weg, QDate(2024, 5, 1));
    k.begehung(weg, QDate(2024, 5, 2), {{k.ich(), Katalog::Nachstieg}});
    // Counts lost (as after an import that bypassed them).
    k.sql(QStringLiteral("delete from count_gipfelbest"));
    dm().commitRetaining();
    offen(typ::Gebiet, gebiet);
    TKnoten* g = baum->fctKindFindenOhneOeffnen(baum->fctKnotenFinden(typ::Gebiet, gebiet), typ::Gipfel, gipfel);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->daten.Begangen, 0);

    ASSERT_TRUE(pcdEinfaerbungNeuGenerieren());
    // The summit is looked up again after regeneration rather than reusing the old pointer.
    g = baum->fctKindFindenOhneOeffnen(baum->fctKnotenFinden(typ::Gebiet, gebiet), typ::Gipfel, gipfel);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->daten.Begangen, 2);
    EXPECT_EQ(g->daten.AnzahlBeg, 2);
    EXPECT_EQ(g->bild(), 5);
    // The rebuilt row for the user counts both ascents: c_v + c_n = 2.
    EXPECT_EQ(k.zahl(QStringLiteral("select c_v + c_n from count_gipfelbest where gipfel_id=:G and person_id=:P"),
                     {{"G", gipfel}, {"P", k.ich()}}),
              2);
    // The progress display is hidden again after the run.
    EXPECT_FALSE(wk::fortschritt().sichtbar());
}

} // namespace

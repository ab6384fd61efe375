// Route properties, multi-pitch row, first ascent, deletion and the name
// autocorrection against a real database.
#include "wege_fixture.h"

#include "domain/wege/Wege.h"

#include <QFile>
#include <QTemporaryDir>

using namespace wk;
using namespace wk::wege;

namespace {
// Route logic cases run on the WegeTest catalogue.
class WegeLogik : public test::WegeTest {};

// Returns the index of the first entry whose text matches exactly, or -1. Leading spaces count, so
// indented entries must be searched with them.
int eintrag(const QList<EigenschaftEintrag>& l, const QString& text)
{
    for (int i = 0; i < l.size(); ++i)
        if (l[i].text == text) return i;
    return -1;
}
} // namespace

TEST_F(WegeLogik, SicherungstextMitRingen)
{
    const int w = weg(gipfel(QStringLiteral("Elbtal"), 1), QStringLiteral("Alter Weg"));
    // Two protection rows are stored for the route.
    kat.sql(QStringLiteral("insert into vs (s, weg_id) values (4, :W)"), {{"W", w}});   // Bohrhaken
    kat.sql(QStringLiteral("insert into vs (s, weg_id) values (1, :W)"), {{"W", w}});   // Ring
    const struct {
        int nr;
        const char* text;
    } faelle[] = {{3, "Ringe (3), Bohrhaken"}, {1, "Ring (1), Bohrhaken"}, {0, "Ring, Bohrhaken"}};
    for (const auto& f : faelle) {
        kat.sql(QStringLiteral("update wege set nr=:N where id=:W"), {{"N", f.nr}, {"W", w}});
        EXPECT_EQ(fctEigenschaftText(Eigenschaft::Sicherung, w), QString::fromUtf8(f.text)) << f.nr;
    }
    // The input order is kept, and the count of 3 is attached to the Ring entry in its plural
    // form.
    EXPECT_EQ(ringeAnfuegen({QStringLiteral("Bohrhaken"), QStringLiteral("Ring")}, 3), QStringLiteral("Bohrhaken, Ringe (3)"));
}

TEST_F(WegeLogik, CheckListeSchreibtNurAenderungen)
{
    const int w = weg(gipfel(QStringLiteral("Elbtal"), 1), QStringLiteral("Risskante"));
    kat.sql(QStringLiteral("insert into vc (c, weg_id) values (1, :W)"), {{"W", w}});   // Wand

    // The list holds every selectable entry with its on flag. Wand is on because of the vc row.
    auto liste = eigenschaftListe(Eigenschaft::Charakter, w);
    const int wand = eintrag(liste, QStringLiteral("Wand"));
    const int finger = eintrag(liste, QStringLiteral("  Fingerriss"));   // indented by EINRUECKEN + 1
    ASSERT_GE(wand, 0);
    ASSERT_GE(finger, 0);
    EXPECT_TRUE(liste[wand].an);
    // No "-" separator appears among the entries.
    EXPECT_EQ(eintrag(liste, QStringLiteral("-")), -1);

    // Checked and unchecked again: nothing written.
    liste[finger].an = true;
    liste[finger].an = false;
    ASSERT_TRUE(eigenschaftenSpeichern(Eigenschaft::Charakter, w, liste));
    EXPECT_EQ(kat.zahl(QStringLiteral("select count(*) from vc where weg_id=:W"), {{"W", w}}), 1);

    // Swapping the ticks leaves only Fingerriss, whose text comes back trimmed.
    liste[finger].an = true;
    liste[wand].an = false;
    ASSERT_TRUE(eigenschaftenSpeichern(Eigenschaft::Charakter, w, liste));
    EXPECT_EQ(fctEigenschaftText(Eigenschaft::Charakter, w), QStringLiteral("Fingerriss"));
}

TEST_F(WegeLogik, SicherungslisteDerHeimatregionNurMitINSS)
{
    const int heim = weg(gipfel(QStringLiteral("Sächsische Schweiz"), 1), QStringLiteral("Talweg"));
    const int fremd = weg(gipfel(QStringLiteral("Frankenjura"), 3), QStringLiteral("Plattenweg"));
    // The home-region list lacks Bohrhaken but offers Ring. A foreign route's list offers
    // Bohrhaken.
    EXPECT_EQ(eintrag(eigenschaftListe(Eigenschaft::Sicherung, heim), QStringLiteral("Bohrhaken")), -1);
    EXPECT_GE(eintrag(eigenschaftListe(Eigenschaft::Sicherung, heim), QStringLiteral("Ring")), 0);
    EXPECT_GE(eintrag(eigenschaftListe(Eigenschaft::Sicherung, fremd), QStringLiteral("Bohrhaken")), 0);
}

TEST_F(WegeLogik, MehrseillaengenZweimalGeoeffnetEineZeile)
{
    const int w = weg(gipfel(QStringLiteral("Dolomiten"), 3), QStringLiteral("Nordwand"), 10);
    // mslAnlegen returns a positive key. A second call for the same route returns that key, and
    // one row remains.
    const int a = mslAnlegen(w);
    EXPECT_GT(a, 0);
    EXPECT_EQ(mslAnlegen(w), a);
    EXPECT_EQ(mslAnzahl(w), 1);
    // Twelve pitches and the UIAA code looked up for "VI" give the summary "12 Seillängen, VI".
    kat.sql(QStringLiteral("update msl set nsl=12, grdxuiaa=(select grdxuiaa from gradeuiaa where grduiaa='VI') where weg_id=:W"), {{"W", w}});
    EXPECT_EQ(mslZusammenfassung(w), QStringLiteral("12 Seillängen, VI"));
    mslLoeschen(w);
    EXPECT_EQ(mslAnzahl(w), 0);
}

TEST_F(WegeLogik, ErstbegehungWirdEinmalAngelegt)
{
    const int w = weg(gipfel(QStringLiteral("Elbtal"), 1), QStringLiteral("Südriss"));
    bool neu = false;
    // The first call creates the first-ascent row and sets neu. A second call returns the same key
    // with neu false, and exactly one such row exists.
    const int b = erstbegehungOeffnen(w, &neu);
    ASSERT_GT(b, 0);
    EXPECT_TRUE(neu);
    EXPECT_EQ(erstbegehungOeffnen(w, &neu), b);
    EXPECT_FALSE(neu);
    EXPECT_EQ(kat.zahl(QStringLiteral("select count(*) from begehungen where weg_id=:W and gez=1 and x='F' and du='F'"), {{"W", w}}), 1);
}

TEST_F(WegeLogik, LoeschenMitBegehungenAndererNutzerVerweigert)
{
    const int ich = nutzerPerson(QStringLiteral("Ich"));
    const int andere = nutzerPerson(QStringLiteral("Andere"));
    // The session person is static. It is set to the first user here and reset to 0 at the end.
    db::Sitzung::personId = ich;
    const int w = weg(gipfel(QStringLiteral("Elbtal"), 1), QStringLiteral("Westkante"));
    begehung(w, ich);
    begehung(w, andere);
    // Even with a yes queued, deletion is refused because another user has an ascent, and the
    // route stays.
    dialoge_->antworten.push_back(true);
    EXPECT_FALSE(wegLoeschen(w, false));
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Es gibt noch Begehungen anderer Nutzer zu diesem Weg!"));
    EXPECT_EQ(kat.zahl(QStringLiteral("select count(*) from wege where id=:W"), {{"W", w}}), 1);
    db::Sitzung::personId = 0;
}

TEST_F(WegeLogik, LoeschenFragtUndSchliesstVomImportAus)
{
    // The static session user 7 becomes the n_id of the import exclusion and is reset at the end.
    db::Sitzung::nutzerId = 7;
    const QString guid = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    const int g = gipfel(QStringLiteral("Elbtal"), 1);
    const int behalten = weg(g, QStringLiteral("Bleibt"));
    const int w = weg(g, QStringLiteral("O'Neill-Weg"), 0, guid);

    // With no answer queued, the confirmation is declined and the route stays.
    EXPECT_FALSE(wegLoeschen(behalten, false));   // answered "Nein"
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Soll dieser Weg (Bleibt) gelöscht werden?"));
    EXPECT_EQ(kat.zahl(QStringLiteral("select count(*) from wege where id=:W"), {{"W", behalten}}), 1);

    // Two yes answers: one confirms the deletion, and the last question is about the route coming
    // from WK online. The route with a guid is deleted and its guid is excluded for user 7. The
    // apostrophe in the name must survive the SQL.
    dialoge_->antworten = {true, true};
    EXPECT_TRUE(wegLoeschen(w, false));
    EXPECT_TRUE(dialoge_->letzterText().startsWith(QStringLiteral("Der Weg (O'Neill-Weg) wurde mit WK online\n")));
    EXPECT_EQ(kat.zahl(QStringLiteral("select count(*) from wege where id=:W"), {{"W", w}}), 0);
    EXPECT_EQ(kat.zahl(QStringLiteral("select count(*) from wko_importausschluss where guid=:G and n_id=7"), {{"G", guid}}), 1);
    db::Sitzung::nutzerId = 0;
}

// A delete that fails takes the import exclusion back with it.
TEST_F(WegeLogik, GescheitertesLoeschenSchliesstNichtAus)
{
    db::Sitzung::nutzerId = 7;
    const QString guid = QStringLiteral("FEDCBA9876543210FEDCBA9876543210");
    const int w = weg(gipfel(QStringLiteral("Elbtal"), 1), QStringLiteral("Sperrweg"), 0, guid);
    // The exception and trigger make every delete on wege fail. commitRetaining puts them into
    // effect before the delete.
    ASSERT_TRUE(dm().fctSQLAusfuehren(QStringLiteral("create exception test_loeschsperre 'Test: gesperrt'")));
    ASSERT_TRUE(dm().fctSQLAusfuehren(QStringLiteral(
        "create trigger test_loeschsperre for wege before delete position 99 as begin exception test_loeschsperre; end")));
    dm().commitRetaining();
    dialoge_->antworten = {true, true};
    // The delete throws DbFehler. The route remains, and no exclusion row is left for its guid.
    EXPECT_THROW(wegLoeschen(w, false), db::DbFehler);
    EXPECT_EQ(kat.zahl(QStringLiteral("select count(*) from wege where id=:W"), {{"W", w}}), 1);
    EXPECT_EQ(kat.zahl(QStringLiteral("select count(*) from wko_importausschluss where guid=:G"), {{"G", guid}}), 0);
    db::Sitzung::nutzerId = 0;
}

TEST(WegeAutokorrektur, DateiUndErsetzung)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("sftext.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The "#" line is a comment, two lines hold tab-separated pairs, and the line without a tab is
    // dropped, so two pairs load.
    f.write("# Abkuerzungen\nDir.\tDirekte\nNW\tNordwest\nohne Tab\n");
    f.close();
    Autokorrektur a;
    a.laden(f.fileName());
    ASSERT_EQ(a.paare().size(), 2);

    const struct {
        const char* vorher;
        int cursor;
        const char* nachher;
        int cursorNachher;
    } faelle[] = {
        {"Dir.", 4, "Direkte", 7},
        {"NW-Kante", 2, "Nordwest-Kante", 8},
        {"Alte Dir. Weg", 13, "Alte Direkte Weg", 16},   // text after the abbreviation stays
        {"Südwand", 7, "Südwand", 7},
    };
    for (const auto& fall : faelle) {
        int c = fall.cursor;
        EXPECT_EQ(a.anwenden(QString::fromUtf8(fall.vorher), c), QString::fromUtf8(fall.nachher)) << fall.vorher;
        EXPECT_EQ(c, fall.cursorNachher) << fall.vorher;
    }
    // "irekte" around the find leaves it alone.
    a.setzePaare({{QStringLiteral("kte"), QStringLiteral("X")}});
    int c = 7;
    EXPECT_EQ(a.anwenden(QStringLiteral("Direkte"), c), QStringLiteral("Direkte"));

    Autokorrektur leer;
    // A missing file loads no pairs and raises no error.
    leer.laden(dir.filePath(QStringLiteral("fehlt.txt")));
    EXPECT_TRUE(leer.paare().isEmpty());
}

TEST_F(WegeLogik, JedeArtLaesstSichSetzenUndLesen)
{
    const int w = weg(gipfel(QStringLiteral("Frankenjura"), 3), QStringLiteral("Dachkante"));
    // Kinds 0 to 6 are each checked by ticking the last entry, saving, and reading both the text
    // and the tick back.
    for (int i = 0; i < 7; ++i) {
        const auto art = Eigenschaft(i);
        SCOPED_TRACE(eigenschaftDef(art).titel.toStdString());
        auto liste = eigenschaftListe(art, w);
        ASSERT_FALSE(liste.isEmpty());
        liste.last().an = true;
        ASSERT_TRUE(eigenschaftenSpeichern(art, w, liste));
        EXPECT_EQ(fctEigenschaftText(art, w), liste.last().text.trimmed());
        EXPECT_TRUE(eigenschaftListe(art, w).last().an);
    }
    EXPECT_TRUE(dialoge_->eintraege.isEmpty()) << dialoge_->letzterText().toStdString();
}

namespace {

// Which guidebook boxes a route shows: the region decides "Kletterführer",
// the area's scale alone decides "Original Einstufung".
TEST_F(WegeLogik, FuehrerboxenNachRegionUndSkala)
{
    struct Fall {
        const char* region;
        int skala;
        bool kletterfuehrer, original;
    };
    // Home region: Kletterführer always. Original grading depends on scale 2 alone, in either
    // region. Frankenjura with scale 1 shows neither.
    const Fall faelle[] = {
        {"Sächsische Schweiz", 1, true, false},
        {"Sächsische Schweiz", 2, true, true},
        {"Frankenjura", 1, false, false},
        {"Frankenjura", 2, false, true},
    };
    for (const Fall& f : faelle) {
        const int w = weg(gipfel(QString::fromUtf8(f.region), f.skala), QStringLiteral("Weg"));
        wk::wege::FuehrerBoxen b;
        // fuehrerBoxen returns true for an existing route and fills b.
        ASSERT_TRUE(wk::wege::fuehrerBoxen(w, b));
        EXPECT_EQ(b.kletterfuehrer, f.kletterfuehrer) << f.region << " " << f.skala;
        EXPECT_EQ(b.original, f.original) << f.region << " " << f.skala;
    }
}

} // namespace

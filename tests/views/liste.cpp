// The list window: each list with the rows the database holds, and what its
// links do in each mode.
#include "seiten_fixture.h"

#include "config/Einstellungen.h"
#include "config/Fortschritt.h"
#include "db/Aenderungen.h"
#include "tree/Baum.h"
#include "views/ui/FormPopUpHTML.h"
#include "views/ui/HtmlBrowser.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace wk::views;
using wk::tree::TBaum;
namespace typ = wk::tree::typ;

namespace {

// The SeitenTest base provides the small logbook (kante, alterWeg, gipfel, beg1 and so on) and the
// scripted dialogs. Here each test gets a tree with a geographic root and a list window built on
// it.
class ListenFenster : public wk::test::SeitenTest {
protected:
    void SetUp() override
    {
        SeitenTest::SetUp();
        if (HasFatalFailure()) return;
        baum = std::make_unique<TBaum>();
        baum->pcdGeografischeWurzel();
        fenster = std::make_unique<TFormPopUpHTML>(*baum, htmlOrdner());
    }
    // The window is reset before the tree it was given, so it never outlives *baum.
    void TearDown() override
    {
        fenster.reset();
        baum.reset();
        SeitenTest::TearDown();
    }
    QString text() const { return fenster->browser()->toPlainText(); }
    // Reads the page file the browser shows. It gives an empty string when the file cannot be
    // opened, so markup checks fail rather than crash.
    QString html() const
    {
        QFile f(fenster->browser()->seitendatei());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    std::unique_ptr<TBaum> baum;
    std::unique_ptr<TFormPopUpHTML> fenster;
};

TEST_F(ListenFenster, LetzteKommentareUndIhrLinkZeigtDenWegAlsSeite)
{
    // The tree starts in the calendar view so the switch to the geographic view can be seen.
    baum->pcdAnsichtWechseln(wk::tree::ansicht::Kalendarisch);
    fenster->pcdLetzteKommentare();
    EXPECT_EQ(baum->ansicht(), wk::tree::ansicht::Geografisch);   // the list works on the geographic view
    EXPECT_TRUE(fenster->isVisible());
    EXPECT_EQ(fenster->windowTitle(), QStringLiteral("Neue Kommentare"));
    EXPECT_EQ(fenster->modus(), QStringLiteral("LISTE"));
    // The list count was stored as 25 because the setting was empty.
    EXPECT_EQ(wk::einstellung::LetzteKommentareAnzahl.roh(), QStringLiteral("25"));   // stored when it was empty
    EXPECT_TRUE(html().contains(QStringLiteral("<table class=\"xxs\" border=\"0\" >")));
    // A route link has the form id@7 and is followed by the route's grade.
    EXPECT_TRUE(html().contains(QStringLiteral("<a href=\"%1@7\">Südkante</a> VIIc").arg(kante)));
    for (const char* t : {"TT", "Kletterfex", "Große Säule", "Herausragend", "guter Fels"})
        EXPECT_TRUE(text().contains(QString::fromUtf8(t))) << t;

    // Following a route link selects that route in the tree, switches the display to HTML, and
    // stores "HTML" as the option for type 7.
    fenster->linkFolgen(QUrl(QStringLiteral("%1@7").arg(kante)));
    ASSERT_TRUE(baum->ausgewaehlt());
    EXPECT_EQ(baum->ausgewaehlt()->typ(), typ::Weg);
    EXPECT_EQ(baum->ausgewaehlt()->id(), kante);
    EXPECT_EQ(baum->umgebung().anzeigemodus(), wk::tree::Anzeigemodus::HTML);
    EXPECT_EQ(wk::fctOption(QStringLiteral("T7@Typen@Ansicht")), QStringLiteral("HTML"));

    // A route the tree cannot show (here: a filter hides everything).
    baum->filter().aktiv = true;
    dialoge_->leeren();
    fenster->linkFolgen(QUrl(QStringLiteral("999999@7")));
    EXPECT_EQ(dialoge_->letzterText(),
              QStringLiteral("Das Ergebnis konnte nicht angezeigt werden.\r(Möglicherweise verhindern gesetzte Filter die Anzeige.)"));

    // The other list of comments keeps the mode.
    fenster->pcdAutoren();
    // The title follows the new list, but the mode set by pcdAutoren stays "AUTOREN".
    fenster->pcdLetzteWege();
    EXPECT_EQ(fenster->windowTitle(), QStringLiteral("Neue Wege"));
    EXPECT_EQ(fenster->modus(), QStringLiteral("AUTOREN"));
    EXPECT_TRUE(html().contains(QStringLiteral("<a href=\"%1@7\">Südkante</a>").arg(kante)));
}

TEST_F(ListenFenster, GezaehlteBegehungenNachZaehlung)
{
    // The counts 2 and 7 go to the user's two ascents; the list must show them in rising order.
    k.sql(QStringLiteral("update begehungen set gez = 2 where id = :ID"), {{"ID", beg1}});
    k.sql(QStringLiteral("update begehungen set gez = 7 where id = :ID"), {{"ID", beg2}});
    fenster->pcdGezaehlteBegehungen();
    EXPECT_EQ(fenster->windowTitle(), QStringLiteral("Gezählte Begehungen"));
    const QString t = text();
    const auto zwei = t.indexOf(QStringLiteral("2. Begehung")), sieben = t.indexOf(QStringLiteral("7. Begehung"));
    EXPECT_GE(zwei, 0) << t.toStdString();
    EXPECT_GT(sieben, zwei);
    EXPECT_TRUE(t.contains(QStringLiteral("14.09.2019")));
    EXPECT_TRUE(html().contains(QStringLiteral("<a href=\"%1@7\">Alter Weg</a> VIIa").arg(alterWeg)));
    // No row reads "1. Begehung", because the first ascent belongs to another team.
    EXPECT_FALSE(t.contains(QStringLiteral("1. Begehung")));   // the first ascent is another team's
    // No progress display is left visible once the list is built.
    EXPECT_FALSE(wk::fortschritt().sichtbar());
}

TEST_F(ListenFenster, AutorenLoeschenNurNachJa)
{
    // The last author row belongs to the logbook's commenter Kletterfex, who has one comment.
    const int autor = int(k.zahl(QStringLiteral("select max(id) from autoren")));
    fenster->pcdAutoren();
    EXPECT_EQ(fenster->windowTitle(), QStringLiteral("Autoren von Kommentaren"));
    EXPECT_TRUE(html().contains(QStringLiteral("<a href=\"DELETE@%1\">").arg(autor)));

    // The no answer leaves the comment in place; the question names the count (1) and the author.
    dialoge_->antworten.push_back(false);
    fenster->linkFolgen(QUrl(QStringLiteral("DELETE@%1").arg(autor)));
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Alle Kommentare (1) von Kletterfex jetzt löschen?"));
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from kommentare where autor = :A"), {{"A", autor}}), 1);

    QSignalSpy notiz(&wk::db::Aenderungen::instanz(), &wk::db::Aenderungen::geaendert);
    dialoge_->antworten.push_back(true);
    fenster->linkFolgen(QUrl(QStringLiteral("DELETE@%1").arg(autor)));
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from kommentare where autor = :A"), {{"A", autor}}), 0);
    // The yes answer deletes the comments and sends exactly one change notification, which
    // concerns comment records.
    ASSERT_EQ(notiz.size(), 1);
    EXPECT_TRUE(notiz.first().first().value<wk::db::Aenderung>().betrifft(wk::db::Satzart::Kommentar));
    // The list was made again: the author stays, without comments and without the link.
    EXPECT_TRUE(text().contains(QStringLiteral("Kletterfex")));
    // After the rebuild, an author with no comments gets no delete link.
    EXPECT_FALSE(html().contains(QStringLiteral("DELETE@%1\"").arg(autor)));
}

TEST_F(ListenFenster, LesezeichenOeffnenUndLoeschen)
{
    const int anderer = k.nutzerVon(k.nutzerPerson(QStringLiteral("Zweiter"), QStringLiteral("Nutzer")));
    // Inserts a bookmark for user nid and returns the new row's id, taken as the highest id.
    const auto lesezeichen = [&](int nid, int zielTyp, int zielId, const QString& titel, int icon) {
        k.sql(QStringLiteral("insert into lesezeichen (nid, ziel_typ, ziel_id, ansicht, titel, icon, zeitstempel) "
                             "values (:N, :T, :Z, 10, :TI, :I, current_timestamp)"),
              {{"N", nid}, {"T", zielTyp}, {"Z", zielId}, {"TI", titel}, {"I", icon}});
        return int(k.zahl(QStringLiteral("select max(id) from lesezeichen")));
    };
    // The title contains angle brackets; it must reach the plain text unchanged.
    const int meins = lesezeichen(k.ichNutzer(), typ::Weg, kante, QStringLiteral("Große Säule, <Südkante>"), 132);
    lesezeichen(k.ichNutzer(), typ::Gipfel, gipfel, QStringLiteral("Bielatal, Große Säule"), 12);
    lesezeichen(anderer, typ::Weg, alterWeg, QStringLiteral("Fremdes Lesezeichen"), 12);
    fenster->pcdLesezeichen();
    EXPECT_EQ(fenster->windowTitle(), QStringLiteral("Lesezeichen"));
    EXPECT_EQ(fenster->modus(), QStringLiteral("LESEZEICHEN"));
    EXPECT_TRUE(text().contains(QStringLiteral("Große Säule, <Südkante>")));
    // Bookmarks of another user are not listed.
    EXPECT_FALSE(text().contains(QStringLiteral("Fremdes")));
    EXPECT_TRUE(html().contains(QStringLiteral("<a href=\"%1@7\">").arg(kante)));
    // Each icon on the page must resolve to an existing picture.
    EXPECT_TRUE(fehlendeBilder(html()).isEmpty()) << fehlendeBilder(html()).join(' ').toStdString();

    // A summit link (@6) selects the summit and sets the HTML display.
    fenster->linkFolgen(QUrl(QStringLiteral("%1@6").arg(gipfel)));
    ASSERT_TRUE(baum->ausgewaehlt());
    EXPECT_EQ(baum->ausgewaehlt()->id(), gipfel);
    EXPECT_EQ(baum->umgebung().anzeigemodus(), wk::tree::Anzeigemodus::HTML);

    // No dialog answer is queued before this call. The row is gone afterwards, and the rebuilt
    // list no longer shows the route.
    fenster->linkFolgen(QUrl(QStringLiteral("DO_DELETE@%1").arg(meins)));
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from lesezeichen where id = :ID"), {{"ID", meins}}), 0);
    EXPECT_FALSE(text().contains(QStringLiteral("Südkante")));
    // Only one's own bookmarks can go.
    const int fremd = int(k.zahl(QStringLiteral("select id from lesezeichen where nid = :N"), {{"N", anderer}}));
    fenster->linkFolgen(QUrl(QStringLiteral("DO_DELETE@%1").arg(fremd)));
    // A DO_DELETE link for another user's bookmark leaves its row in place.
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from lesezeichen where id = :ID"), {{"ID", fremd}}), 1);
}

TEST_F(ListenFenster, WoerterbuchMitBefehlenNurWennJemandSieAusfuehrt)
{
    k.sql(QStringLiteral("insert into spell_wegnamen (alt, neu) values ('Suedkante', 'Südkante')"));
    k.sql(QStringLiteral("insert into spell_wegnamen (alt, neu) values ('Alte Weg', 'Alter Weg')"));
    // One route now carries the old name 'Suedkante', so that entry has more matching routes than
    // 'Alte Weg' and is listed first.
    k.sql(QStringLiteral("update wege set weg = 'Suedkante' where id = :ID"), {{"ID", kante}});
    const int eintrag = int(k.zahl(QStringLiteral("select id from spell_wegnamen where alt = 'Suedkante'")));
    fenster->pcdWoerterbuch(true);
    EXPECT_EQ(fenster->windowTitle(), QStringLiteral("Wörterbuch Wege"));
    EXPECT_EQ(fenster->modus(), QStringLiteral("SPELLWEGE"));
    // Entries with the most routes still bearing the old name come first.
    EXPECT_LT(text().indexOf(QStringLiteral("Suedkante")), text().indexOf(QStringLiteral("Alte Weg")));
    // Without a handler registered for the mode, the page offers no EDIT@ or DO@ links.
    EXPECT_FALSE(html().contains(QStringLiteral("EDIT@")));
    EXPECT_FALSE(html().contains(QStringLiteral("DO@")));

    QStringList gerufen;
    // The handler records every link target it gets. It returns false only for DELETE@ links, and
    // after the DELETE@ call below the entry is gone.
    fenster->setzeLinkBehandlung(QStringLiteral("SPELLWEGE"), [&](const QString& ziel) {
        gerufen << ziel;
        return !ziel.startsWith(QLatin1String("DELETE@"));
    });
    // The list is built again after the handler is set; only then do EDIT@ and DO@ links appear.
    fenster->pcdWoerterbuch(true);
    EXPECT_TRUE(html().contains(QStringLiteral("<a href=\"EDIT@%1\">").arg(eintrag)));
    EXPECT_TRUE(html().contains(QStringLiteral("<a href=\"DO@%1\">").arg(eintrag)));
    fenster->linkFolgen(QUrl(QStringLiteral("EDIT@%1").arg(eintrag)));
    fenster->linkFolgen(QUrl(QStringLiteral("DELETE@%1").arg(eintrag)));
    // Both links reached the handler, in the order they were followed.
    EXPECT_EQ(gerufen, QStringList({QStringLiteral("EDIT@%1").arg(eintrag), QStringLiteral("DELETE@%1").arg(eintrag)}));
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from spell_wegnamen where id = :ID"), {{"ID", eintrag}}), 0);
    EXPECT_FALSE(text().contains(QStringLiteral("Suedkante")));

    // false selects the summit dictionary with its own title and mode.
    fenster->pcdWoerterbuch(false);
    EXPECT_EQ(fenster->windowTitle(), QStringLiteral("Wörterbuch Gipfel"));
    EXPECT_EQ(fenster->modus(), QStringLiteral("SPELLGIPFEL"));
}

TEST_F(ListenFenster, DatenupdatesUndDokumente)
{
    k.sql(QStringLiteral("insert into db_datenupdatelog (update_guid) values ('0123456789ABCDEF0123456789ABCDEF')"));
    fenster->pcdDatenupdates();
    EXPECT_EQ(fenster->modus(), QStringLiteral("DATENUPDATE"));
    EXPECT_TRUE(text().contains(QStringLiteral("0123456789ABCDEF0123456789ABCDEF")));

    dialoge_->leeren();
    // A missing document gives false and a message.
    EXPECT_FALSE(fenster->pcdDokument(ordner().datei(QStringLiteral("fehlt.htm"))));
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Die verknüpfte Datei konnte nicht gefunden werden!"));
    const QString datei = ordner().datei(QStringLiteral("topo.htm"));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><body><h1>Topo der Kante</h1></body></html>");
    f.close();
    // An existing document is shown as is, in mode "--", with its path in the title.
    EXPECT_TRUE(fenster->pcdDokument(datei));
    EXPECT_EQ(fenster->modus(), QStringLiteral("--"));
    EXPECT_EQ(fenster->windowTitle(), QStringLiteral("Verküpfte Dokumente (") + datei + QLatin1Char(')'));
    EXPECT_TRUE(text().contains(QStringLiteral("Topo der Kante")));
}

TEST_F(ListenFenster, LageDesFenstersBleibt)
{
    fenster->pcdAutoren();
    fenster->setGeometry(120, 90, 500, 400);
    fenster->hide();
    // Hiding the window stores its width as an option.
    EXPECT_EQ(wk::fctOption(QStringLiteral("Width@FormPopUpHTML@Forms")), QStringLiteral("500"));
    auto zweites = std::make_unique<TFormPopUpHTML>(*baum, htmlOrdner());
    zweites->pcdAutoren();
    // A second window takes the stored 500 × 400 size.
    EXPECT_EQ(zweites->size(), QSize(500, 400));
    // Escape closes the window.
    zweites->show();
    // Escape hides the window.
    QTest::keyClick(zweites.get(), Qt::Key_Escape);
    EXPECT_FALSE(zweites->isVisible());
    // Two windows, two files.
    EXPECT_NE(zweites->browser()->seitendatei(), fenster->browser()->seitendatei());
}

} // namespace

// The page frame with a real tree: clicks on links select nodes, switch the
// view and the display mode, set the route's mark; shown pages follow changes.
#include "seiten_fixture.h"

#include "db/Aenderungen.h"
#include "tree/Baum.h"
#include "views/ui/FrameHTML.h"
#include "views/ui/HtmlBrowser.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

using namespace wk::views;
using wk::tree::TBaum;
using wk::tree::TKnoten;
namespace typ = wk::tree::typ;

namespace {

class Frame : public wk::test::SeitenTest {
protected:
    void SetUp() override
    {
        SeitenTest::SetUp();
        if (HasFatalFailure()) return;
        baum = std::make_unique<TBaum>();
        baum->resize(300, 600);
        baum->pcdGeografischeWurzel();
        frame = std::make_unique<TFrame_HTML>(*baum, htmlOrdner());
        frame->resize(640, 900);
        frame->show();
        QObject::connect(baum.get(), &TBaum::htmlAnzeigen, frame.get(),
                         [this](int t, int id, const QDate& d) { frame->seiteZeigen(t, id, d); });
        baum->umgebung().setzeAnzeigemodus(wk::tree::Anzeigemodus::HTML);
    }
    void TearDown() override
    {
        frame.reset();
        baum.reset();
        SeitenTest::TearDown();
    }
    QString text() const { return frame->browser()->toPlainText(); }
    // Clicks the link of the shown page whose target is ziel, as a user would.
    bool klicken(const QString& ziel)
    {
        THtmlBrowser* b = frame->browser();
        QTextDocument* d = b->document();
        for (QTextBlock blk = d->begin(); blk.isValid(); blk = blk.next()) {
            for (auto it = blk.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (f.charFormat().anchorHref() != ziel) continue;
                QTextCursor c(d);
                c.setPosition(f.position() + f.length() / 2);
                b->setTextCursor(c);
                b->ensureCursorVisible();
                const QPoint p = b->cursorRect(c).center();
                QTest::mouseClick(b->viewport(), Qt::LeftButton, {}, p);
                QApplication::processEvents();
                return true;
            }
        }
        return false;
    }
    TKnoten* gewaehlt() const { return baum->ausgewaehlt(); }

    std::unique_ptr<TBaum> baum;
    std::unique_ptr<TFrame_HTML> frame;
};

TEST_F(Frame, KlickAufEinenWegWaehltSeinenKnoten)
{
    frame->seiteZeigen(typ::Gipfel, gipfel, {});
    EXPECT_TRUE(text().contains(QStringLiteral("GROSSE SÄULE")));
    // The page is the window's own file in the html folder.
    EXPECT_EQ(QFileInfo(frame->seitendatei()).fileName(), QStringLiteral("wk_temp_1"));
    EXPECT_EQ(frame->browser()->source(), QUrl::fromLocalFile(frame->seitendatei()));

    ASSERT_TRUE(klicken(QStringLiteral("%1@7").arg(kante)));
    ASSERT_TRUE(gewaehlt());
    EXPECT_EQ(gewaehlt()->typ(), typ::Weg);
    EXPECT_EQ(gewaehlt()->id(), kante);
    // The tree showed the route's page in turn.
    EXPECT_EQ(frame->knotentyp(), int(typ::Weg));
    EXPECT_EQ(frame->id(), kante);
    EXPECT_TRUE(text().contains(QStringLiteral("Südkante")));

    ASSERT_TRUE(klicken(QStringLiteral("%1@6").arg(gipfel)));
    EXPECT_EQ(gewaehlt()->typ(), typ::Gipfel);
    EXPECT_EQ(gewaehlt()->id(), gipfel);
}

TEST_F(Frame, JedesLinkzielTutWasEsSagt)
{
    frame->seiteZeigen(typ::Weg, kante, {});
    struct Fall {
        QString ziel;
        int typ;
        int id;
        int ansicht;
    };
    const QList<Fall> faelle{
        {QStringLiteral("%1@3").arg(region), typ::Region, region, wk::tree::ansicht::Geografisch},
        {QStringLiteral("%1@4").arg(gebiet), typ::Gebiet, gebiet, wk::tree::ansicht::Geografisch},
        {QStringLiteral("%1@6").arg(gipfel), typ::Gipfel, gipfel, wk::tree::ansicht::Geografisch},
        {QStringLiteral("14.09.2019@104"), typ::Tag, 14, wk::tree::ansicht::Kalendarisch},
        {QStringLiteral("%1@7").arg(alterWeg), typ::Weg, alterWeg, wk::tree::ansicht::Geografisch},
    };
    for (const Fall& f : faelle) {
        frame->linkFolgen(QUrl(f.ziel));
        SCOPED_TRACE(f.ziel.toStdString());
        ASSERT_TRUE(gewaehlt());
        EXPECT_EQ(gewaehlt()->typ(), f.typ);
        EXPECT_EQ(gewaehlt()->id(), f.id);
        EXPECT_EQ(baum->ansicht(), f.ansicht);
        EXPECT_EQ(frame->knotentyp(), f.typ);
    }
    // The day page of the calendar node.
    frame->linkFolgen(QUrl(QStringLiteral("14.09.2019@104")));
    EXPECT_TRUE(text().contains(QStringLiteral("Samstag, 14. September 2019")));
    EXPECT_TRUE(text().contains(QStringLiteral("Sonne satt")));

    // A record the tree cannot show leaves the selection where it was.
    TKnoten* vorher = gewaehlt();
    frame->linkFolgen(QUrl(QStringLiteral("999999@7")));
    EXPECT_EQ(gewaehlt(), vorher);

    // "edit" switches to the forms.
    frame->linkFolgen(QUrl(QStringLiteral("edit")));
    EXPECT_EQ(baum->umgebung().anzeigemodus(), wk::tree::Anzeigemodus::Formular);

    // A file that is not there.
    dialoge_->leeren();
    frame->linkFolgen(QUrl(QStringLiteral("gibtsnicht.htm")));
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Dieses Ziel konnte nicht gefunden werden."));
}

TEST_F(Frame, MarkierenSetztDieMarkeUndDieSeiteFolgt)
{
    ASSERT_TRUE(baum->fctZumDatensatz(typ::Weg, kante));
    baum->TreeMainClick();
    EXPECT_EQ(frame->id(), kante);
    ASSERT_TRUE(klicken(QStringLiteral("markieren")));
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from wege where id = :ID and x = 'T'"), {{"ID", kante}}), 1);
    QApplication::processEvents();
    EXPECT_TRUE(text().contains(QStringLiteral("Markierung aufheben"))) << text().toStdString();
    EXPECT_FALSE(text().contains(QStringLiteral("markieren\n")));
    ASSERT_TRUE(klicken(QStringLiteral("unmarkieren")));
    QApplication::processEvents();
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from wege where id = :ID and x = 'F'"), {{"ID", kante}}), 1);
    EXPECT_FALSE(text().contains(QStringLiteral("Markierung aufheben")));
    // The mark belongs to routes; on another page the link does nothing.
    frame->seiteZeigen(typ::Gipfel, gipfel, {});
    frame->linkFolgen(QUrl(QStringLiteral("markieren")));
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from wege where gipfel_id = :G and x = 'T'"), {{"G", gipfel}}), 0);
}

TEST_F(Frame, SeiteFolgtAenderungenIhrerDaten)
{
    using wk::db::Satzart;
    using wk::db::Vorgang;
    frame->seiteZeigen(typ::Gipfel, gipfel, {});
    frame->browser()->verticalScrollBar()->setValue(40);
    // A route of the summit renamed.
    k.sql(QStringLiteral("update wege set weg = 'Nordkante' where id = :ID"), {{"ID", kante}});
    wk::db::melden(Satzart::Weg, kante, Vorgang::Geaendert, gipfel);
    QApplication::processEvents();
    EXPECT_TRUE(text().contains(QStringLiteral("Nordkante")));

    // A new ascent with its rope team (ascent first, team after, as the form does it).
    const int neu = k.begehung(alterWeg, QDate(2021, 7, 3));
    wk::db::melden(Satzart::Begehung, neu, Vorgang::Angelegt, alterWeg);
    wk::db::melden(Satzart::Seilschaft, 0, Vorgang::Angelegt, neu);
    QApplication::processEvents();
    EXPECT_TRUE(text().contains(QStringLiteral("03.07.2021")));

    // A change elsewhere leaves the page as it is.
    const int anderes = k.gebiet(region, QStringLiteral("Anderswo"));
    const int fremd = k.gipfel(anderes, QStringLiteral("Fremder Gipfel"));
    k.sql(QStringLiteral("update wege set weg = 'Ostkante' where id = :ID"), {{"ID", kante}});
    wk::db::melden(Satzart::Gipfel, fremd, Vorgang::Geaendert, anderes);
    QApplication::processEvents();
    EXPECT_TRUE(text().contains(QStringLiteral("Nordkante")));
    // The summit itself deleted: the page says it is gone.
    wk::db::melden(Satzart::Gipfel, gipfel, Vorgang::Geaendert, gebiet);
    QApplication::processEvents();
    EXPECT_TRUE(text().contains(QStringLiteral("Ostkante")));
    k.sql(QStringLiteral("delete from gipfel where id = :ID"), {{"ID", gipfel}});
    wk::db::melden(Satzart::Gipfel, gipfel, Vorgang::Geloescht, gebiet);
    QApplication::processEvents();
    EXPECT_TRUE(text().contains(QStringLiteral("nicht mehr vorhanden")));
}

TEST_F(Frame, FehlendeVorlageSagtEsAufDerSeite)
{
    QFile::remove(htmlOrdner() + QStringLiteral("/weg.htm"));
    frame->seiteZeigen(typ::Weg, kante, {});
    EXPECT_TRUE(text().contains(QStringLiteral("Die Seitenvorlage \"weg.htm\" konnte nicht gelesen werden"))) << text().toStdString();
    // The browser of the page has no context menu.
    EXPECT_EQ(frame->browser()->contextMenuPolicy(), Qt::NoContextMenu);
}

} // namespace

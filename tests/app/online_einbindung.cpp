// The online commands in the running main window: the uploads in the context
// menus only for routes of Saxon Switzerland, and a calendar day uploaded
// through its context entry to the service double.
#include "programm_fixture.h"

#include "Katalog.h"
#include "TestServer.h"
#include "config/Einstellungen.h"
#include "config/Fortschritt.h"
#include "online/Online.h"
#include "tree/Baum.h"
#include "tree/Knoten.h"
#include "tree/Kontextmenue.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

using namespace wk::tree;

namespace {

// The fixture builds a catalog with one route in the Saxon Switzerland region and one in a region
// of another country. Each route has one ascent, on consecutive days. The user gets an online name
// and GUID, and the ascent upload URL points at the test server.
class OnlineEinbindung : public wk::test::ProgrammTest {
protected:
    bool starten()
    {
        // The lambda fills the catalog the window is built on; the member ids it records are used
        // by the tests afterwards.
        wk::app::TFormMain& f = fensterMitModulen([this] {
            wk::test::Katalog k;
            k.ich();
            const int ssz = k.region(QStringLiteral("Sächsische Schweiz"), QStringLiteral("SSZ"));
            const int fremd = k.region(QStringLiteral("Frankenjura"), QStringLiteral("FRA"), k.land(QStringLiteral("TL")));
            sszWeg_ = k.weg(k.gipfel(k.gebiet(ssz, QStringLiteral("Bielatal")), QStringLiteral("Kanzel")), QStringLiteral("Alter Weg"), 5);
            fremdWeg_ = k.weg(k.gipfel(k.gebiet(fremd, QStringLiteral("Nord")), QStringLiteral("Turm")), QStringLiteral("Kante"), 5);
            sszBeg_ = k.begehung(sszWeg_, QDate(2023, 5, 6));
            fremdBeg_ = k.begehung(fremdWeg_, QDate(2023, 5, 7));
            k.sql(QStringLiteral("update nutzer set wko_name='kletterer', wko_guid='0123456789ABCDEF0123456789ABCDEF'"));
            // Redirects the ascent upload to server_, so the upload in the test reaches the double
            // instead of the service.
            k.sql(QStringLiteral("update db_url set url=:U where ziel='POST_BEGEHUNG'"), {{"U", server_.url(QStringLiteral("/wko/begehung.php"))}});
        });
        // Each of the three steps must succeed in this order; a false from FormCreate skips
        // showing altogether.
        if (!f.FormCreate()) return false;
        f.show();
        return f.FormShow();
    }
    // Selects the node before filling the menu, so the entries are enabled or disabled for that
    // node. A null node yields nullptr, which the callers' ASSERTs catch.
    QAction* eintrag(QMenu& m, TKnoten* k, const char* name)
    {
        if (!k) return nullptr;
        module_->baum().setCurrentItem(k);
        module_->baum().kontextmenueFuellen(m, k);
        return kontextEintrag(m, QLatin1String(name));
    }
    wk::test::TestServer server_;
    int sszWeg_ = 0, fremdWeg_ = 0, sszBeg_ = 0, fremdBeg_ = 0;
};

TEST_F(OnlineEinbindung, HochladenNurInDerSaechsischenSchweiz)
{
    ASSERT_TRUE(starten());
    TBaum& baum = module_->baum();
    // The same entry is present for both routes but enabled only for the Saxon Switzerland one.
    for (const auto& [weg, erlaubt] : {std::pair{sszWeg_, true}, std::pair{fremdWeg_, false}}) {
        QMenu m;
        QAction* a = eintrag(m, baum.fctZumDatensatz(typ::Weg, weg), eintrag::WegSynchronisieren);
        ASSERT_TRUE(a) << weg;
        EXPECT_EQ(a->isEnabled(), erlaubt) << weg;
    }

    // The view button switches the tree to the calendar view; the assert confirms it before the
    // day nodes are looked up.
    fenster().ButtonAnsicht20->click();
    ASSERT_EQ(baum.ansicht(), ansicht::Kalendarisch);
    // 6 May holds the Saxon Switzerland ascent, 7 May the foreign one.
    for (const auto& [datum, erlaubt] : {std::pair{QDate(2023, 5, 6), true}, std::pair{QDate(2023, 5, 7), false}}) {
        TKnoten* tag = baum.fctZumDatum(datum);
        ASSERT_TRUE(tag);
        // Expanding creates the children; kind(0) is the single ascent of that day, whose entry
        // uses the singular text.
        baum.expandieren(tag);
        ASSERT_GT(tag->childCount(), 0);
        QMenu m;
        QAction* a = eintrag(m, tag->kind(0), eintrag::Hochladen);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->text(), QStringLiteral("Begehung hochladen"));
        EXPECT_EQ(a->isEnabled(), erlaubt) << datum.toString().toStdString();
    }

    // The day's entry sends its ascent and reports in the message pane; the
    // route takes the service's GUID.
    wk::db::dm1().ausfuehren(QStringLiteral("update wege set weg_guid=null where id=:I"), {{QStringLiteral("I"), sszWeg_}});
    // Committed so the upload sees the route without a GUID and can take the one in the answer.
    wk::db::dm1().commitRetaining();
    wk::einstellung::OnlineVerbinden.setzen(QStringLiteral("2"));
    wk::einstellung::UnverschluesseltErlaubt.setzen(QStringLiteral("127.0.0.1:%1").arg(server_.port()));
    // The answer carries a route GUID nested in gipfel/weg and a returntext.
    server_.setze(QStringLiteral("/wko/begehung.php"),
                  "<a><gipfel><weg><guid>ABCDEF0123456789ABCDEF0123456789</guid></weg></gipfel><returntext>Danke.</returntext></a>", "text/xml");
    QMenu m;
    // On the day node itself the entry takes the plural text and uploads that day's ascents.
    QAction* tagHoch = eintrag(m, baum.fctZumDatum(QDate(2023, 5, 6)), eintrag::Hochladen);
    ASSERT_TRUE(tagHoch);
    EXPECT_EQ(tagHoch->text(), QStringLiteral("Begehungen hochladen"));
    tagHoch->trigger();
    // One request body means exactly the one ascent of 6 May was sent. The pane reports the count,
    // and the route now holds the GUID from the answer.
    EXPECT_EQ(server_.koerper.size(), 1);
    EXPECT_EQ(wk::meldungsbereich().zeilen().last(), QStringLiteral("1 Begehungen übermittelt."));
    EXPECT_EQ(wk::db::dm1().fctSQLErsterWert(QStringLiteral("select weg_guid from wege where id=:I"), {{QStringLiteral("I"), sszWeg_}})
                  .toString(),
              QStringLiteral("ABCDEF0123456789ABCDEF0123456789"));
}

} // namespace

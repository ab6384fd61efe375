// Route and comment downloads against the service double: batches resumed
// after a broken line, the field mapping, comments stored once, and answers
// that are refused whole.
#include "wko_fixture.h"

#include "config/SyncZuordnung.h"
#include "online/WkoDownload.h"
#include "db/Rueckgaengig.h"

#include <QUrlQuery>

using namespace wk::online;
using wk::test::KontoGuid;

namespace {

class WkoDownloadTest : public wk::test::WkoTest {
protected:
    void SetUp() override
    {
        WkoTest::SetUp();
        kontoSetzen();
    }
    void ohneGuid(int weg)
    {
        dm().fctSQLAusfuehren(QStringLiteral("update wege set weg_guid=null where id=:I"), {{QStringLiteral("I"), weg}});
        dm().commitRetaining();
    }
    static QString guid(int n) { return QStringLiteral("%1").arg(n, 32, 10, QLatin1Char('0')); }
    QByteArray wegXml(int n, const QString& name, const QString& weiteres = {})
    {
        return QStringLiteral("<weg><guid>%1</guid><guid_gipfel>%2</guid_gipfel><wegname>%3</wegname><grdx_af>7</grdx_af>%4</weg>")
            .arg(guid(n), gipfelGuid, name, weiteres)
            .toUtf8();
    }
    static QByteArray dokument(const QByteArray& inhalt) { return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><wege>" + inhalt + "</wege>"; }
    // A fingerprint of every route, to see that nothing changed.
    QString wegeStand()
    {
        QStringList s;
        for (const auto& z : dm().fctSQLZeilen(QStringLiteral("select id, weg_guid, weg, grdx, notiz, beschreibung, qw from wege order by id")))
            s << QStringList{z.value("ID").toString(), z.value("WEG_GUID").toString(), z.value("WEG").toString(), z.value("GRDX").toString(),
                             z.value("NOTIZ").toString(), z.value("BESCHREIBUNG").toString(), z.value("QW").toString()}
                     .join(QLatin1Char('|'));
        return s.join(QLatin1Char('\n'));
    }
};

TEST_F(WkoDownloadTest, DreiStapelAbgerissenUndFortgesetzt)
{
    wk::einstellung::OnlineMaxDownloadSyncWege.setzen(100);
    QList<int> starts;
    bool abreissen = true;
    server_->setzeRechner(QStringLiteral("/wko/neue_wege.php"), [&](const QByteArray& koerper) {
        const auto f = wk::test::formularLesen(koerper);
        const int start = wk::test::feldWert(f, "start").toInt();
        starts << start;
        wk::test::TestServer::Antwort a;
        a.typ = "text/xml";
        const int anzahl = start < 200 ? 100 : 3;
        QByteArray inhalt;
        for (int i = start; i < start + anzahl; ++i) inhalt += wegXml(i + 1, QStringLiteral("Weg %1").arg(i + 1));
        a.koerper = dokument(inhalt);
        if (start == 200 && abreissen) a.art = wk::test::TestServer::Art::Abgerissen;
        return a;
    });

    // Two batches go in, the third breaks off.
    dialoge().antworten = {true, true};
    pcdWegeSynchronisieren();
    EXPECT_EQ(starts, (QList<int>{0, 100, 200}));
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from wege where gipfel_id=%1").arg(gipfel)), 200);
    EXPECT_EQ(wk::einstellung::OnlineLetzterSyncWegePosition.lesen(), QStringLiteral("200"));
    EXPECT_EQ(wk::einstellung::OnlineLetzterSyncWege.lesen(), QString());
    EXPECT_TRUE(dialoge().enthaelt(QStringLiteral("Pro Durchlauf können nur maximal 100 Wege geladen werden.\rSollen weitere Wege synchronisiert werden?")));

    // The next run continues at the third batch and completes.
    abreissen = false;
    dialoge().leeren();
    dialoge().antworten = {true};
    pcdWegeSynchronisieren();
    EXPECT_EQ(starts, (QList<int>{0, 100, 200, 200}));
    EXPECT_TRUE(dialoge().texte().first().startsWith(QStringLiteral("Es scheint, als wenn der letzte Download unterbrochen wurde.")));
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from wege where gipfel_id=%1").arg(gipfel)), 203);
    EXPECT_EQ(zahl(QStringLiteral("select count(distinct weg_guid) from wege where gipfel_id=%1").arg(gipfel)), 203);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from vtag where tag_id=49 and ziel_typ=7")), 203);
    EXPECT_EQ(wk::einstellung::OnlineLetzterSyncWegePosition.lesen(), QStringLiteral("0"));
    // Downloaded batches are not undone one by one (the position would no longer match).
    EXPECT_FALSE(wk::db::Rueckgaengig::instanz().kannRueckgaengig());
    EXPECT_EQ(wk::db::Rueckgaengig::instanz().rueckgaengigText(), QStringLiteral("Rückgängig nicht möglich (Synchronisation)"));
    EXPECT_EQ(wk::einstellung::OnlineLetzterSyncWege.lesen(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    const auto letzte = wk::test::formularLesen(server_->koerper.last());
    EXPECT_EQ(wk::test::feldNamen(letzte), (QStringList{"nutzer", "last_sync", "start", "limit", "id"}));
    EXPECT_EQ(wk::test::feldWert(letzte, "nutzer"), KontoGuid);
    EXPECT_EQ(wk::test::feldWert(letzte, "last_sync"), QStringLiteral("0000-00-00"));
    EXPECT_EQ(wk::test::feldWert(letzte, "limit"), QStringLiteral("100"));
}

TEST_F(WkoDownloadTest, ZuordnungNachModus)
{
    zuordnungSkelett();
    wk::sync::zuweisen(QStringLiteral("GRDX"), QStringLiteral("grdx_af"), QStringLiteral("WennLeer"));
    wk::sync::zuweisen(QStringLiteral("NOTIZ"), QStringLiteral("notiz"), QStringLiteral("Anfügen"));
    wk::sync::zuweisen(QStringLiteral("BESCHREIBUNG"), QStringLiteral("verlauf"), QStringLiteral("ImmerErsetzen"));
    wk::sync::zuweisen(QStringLiteral("QW"), QStringLiteral("q_std"), QStringLiteral("Nie"));
    struct Fall {
        const char* name;
        QString spalte;       // the column set before
        QVariant vorher;
        QString element;      // what comes
        QString nachher;
    };
    const Fall faelle[] = {
        {"WennLeer füllt leer", QStringLiteral("GRDX"), QVariant(), QStringLiteral("<grdx_af>9</grdx_af>"), QStringLiteral("9")},
        {"WennLeer lässt Wert", QStringLiteral("GRDX"), 5, QStringLiteral("<grdx_af>9</grdx_af>"), QStringLiteral("5")},
        {"0 füllt keinen Grad", QStringLiteral("GRDX"), QVariant(), QStringLiteral("<grdx_af>0</grdx_af>"), QString()},
        {"keine Zahl", QStringLiteral("GRDX"), QVariant(), QStringLiteral("<grdx_af>9; delete from wege</grdx_af>"), QString()},
        {"Anfügen", QStringLiteral("NOTIZ"), QStringLiteral("alt"), QStringLiteral("<notiz>neu</notiz>"), QStringLiteral("alt\nWKO Notiz: neu")},
        {"Anfügen nur einmal", QStringLiteral("NOTIZ"), QStringLiteral("alt\nWKO Notiz: neu"), QStringLiteral("<notiz>neu</notiz>"),
         QStringLiteral("alt\nWKO Notiz: neu")},
        {"ImmerErsetzen nicht", QStringLiteral("BESCHREIBUNG"), QStringLiteral("alt"), QStringLiteral("<verlauf>neu</verlauf>"), QStringLiteral("alt")},
        {"Nie", QStringLiteral("QW"), QVariant(), QStringLiteral("<q_std>2</q_std>"), QString()},
    };
    int nr = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ++nr;
        const int weg = k.weg(gipfel, QStringLiteral("Weg %1").arg(nr));
        dm().fctSQLAusfuehren(QStringLiteral("update wege set weg_guid=:G, %1=:V where id=:I").arg(f.spalte),
                              {{QStringLiteral("G"), guid(nr)}, {QStringLiteral("V"), f.vorher}, {QStringLiteral("I"), weg}});
        dm().commitRetaining();
        const QString inhalt = QStringLiteral("<weg><guid>%1</guid><guid_gipfel>%2</guid_gipfel><wegname>Weg %3</wegname>%4</weg>")
                                   .arg(guid(nr), gipfelGuid)
                                   .arg(nr)
                                   .arg(f.element);
        server_->setze(QStringLiteral("/wko/neue_wege.php"), dokument(inhalt.toUtf8()), "text/xml");
        const StapelErgebnis e = fctNeueWegeLaden(0);
        EXPECT_TRUE(e.ok);
        EXPECT_EQ(e.neu, 0);
        EXPECT_EQ(text(QStringLiteral("select %1 from wege where id=:I").arg(f.spalte), {{QStringLiteral("I"), weg}}), f.nachher);
    }
}

TEST_F(WkoDownloadTest, UnbekannteGuidFindetDenWegUeberGipfelUndNamen)
{
    const int weg = k.weg(gipfel, QStringLiteral("Südkante"), 5);
    ohneGuid(weg);
    server_->setze(QStringLiteral("/wko/neue_wege.php"),
                   dokument(wegXml(42, QStringLiteral("Südkante")) + wegXml(43, QStringLiteral("Nordriss"))), "text/xml");
    const StapelErgebnis e = fctNeueWegeLaden(0);
    EXPECT_TRUE(e.ok);
    EXPECT_EQ(e.neu, 1);
    EXPECT_EQ(e.gespeichert, 1);
    EXPECT_EQ(text(QStringLiteral("select weg_guid from wege where id=:I"), {{QStringLiteral("I"), weg}}), guid(42));
    EXPECT_EQ(text(QStringLiteral("select weg from wege where weg_guid=:G"), {{QStringLiteral("G"), guid(43)}}), QStringLiteral("Nordriss"));
    EXPECT_EQ(text(QStringLiteral("select grdx from wege where weg_guid=:G"), {{QStringLiteral("G"), guid(43)}}), QStringLiteral("7"));
    EXPECT_TRUE(pane().contains(QStringLiteral("Anzahl neuer Wege: 1")));
}

TEST_F(WkoDownloadTest, FeindlicheAntwortenAendernNichts)
{
    k.weg(gipfel, QStringLiteral("Alter Weg"), 5);
    dm().commitRetaining();
    const QString vorher = wegeStand();
    const QByteArray ganzAbgelehnt[] = {
        "kein XML",
        dokument(wegXml(1, QStringLiteral("Neu")) + "<weg><guid>"),
        "<!DOCTYPE wege [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><wege><weg><wegname>&b;</wegname></weg></wege>",
        dokument("<weg><guid>" + guid(5).toLatin1() + "</guid><x><y><z><w>tief</w></z></y></x></weg>"),
    };
    for (const QByteArray& a : ganzAbgelehnt) {
        server_->setze(QStringLiteral("/wko/neue_wege.php"), a, "text/xml");
        dialoge().leeren();
        const StapelErgebnis e = fctNeueWegeLaden(0);
        EXPECT_FALSE(e.ok) << a.constData();
        EXPECT_TRUE(dialoge().enthaelt(QStringLiteral("Die Antwort des Servers konnte nicht gelesen werden!"))) << a.constData();
        EXPECT_EQ(wegeStand(), vorher);
    }
    // Single routes with a wrong GUID or SQL for a name are refused by name; the text stays data.
    server_->setze(QStringLiteral("/wko/neue_wege.php"),
                   dokument("<weg><guid>'; delete from wege; --</guid><guid_gipfel>" + gipfelGuid.toLatin1()
                            + "</guid_gipfel><wegname>Böse</wegname></weg>" + wegXml(7, QStringLiteral("x'); delete from wege; --"))),
                   "text/xml");
    const StapelErgebnis e = fctNeueWegeLaden(0);
    EXPECT_TRUE(e.ok);
    EXPECT_EQ(e.fehler, 1);
    EXPECT_TRUE(pane().join('\n').contains(QStringLiteral("abgelehnt: Böse")));
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from wege where gipfel_id=%1").arg(gipfel)), 2);
    EXPECT_EQ(text(QStringLiteral("select weg from wege where weg_guid=:G"), {{QStringLiteral("G"), guid(7)}}), QStringLiteral("x'); delete from wege; --"));
}

TEST_F(WkoDownloadTest, AbbruchNimmtDenStapelZurueck)
{
    // The cancel comes while the answer is read.
    server_->setzeRechner(QStringLiteral("/wko/neue_wege.php"), [this](const QByteArray&) {
        wk::test::TestServer::Antwort a;
        a.koerper = dokument(wegXml(1, QStringLiteral("A")) + wegXml(2, QStringLiteral("B")));
        a.typ = "text/xml";
        return a;
    });
    wk::online::setzeOnlineAnzeige([](const QString& t) {
        if (t.isEmpty()) wk::setzeAbbruch(true);   // the line is closed: the user presses cancel now
    });
    const StapelErgebnis e = fctNeueWegeLaden(0);
    wk::online::setzeOnlineAnzeige({});
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from wege where gipfel_id=%1").arg(gipfel)), 0);
}

TEST_F(WkoDownloadTest, KommentareZweimalGeladenNurEinmalGespeichert)
{
    const int weg = k.weg(gipfel, QStringLiteral("Talweg"), 3);
    ohneGuid(weg);
    const QByteArray infos =
        "<infos><info><id>501</id><name>Bergfex</name><q>1</q><si>5</si><info>Schöner Riss &amp; gute Sicherung</info><grdx>7</grdx>"
        "<grdx_ou></grdx_ou><grdx_rp>x</grdx_rp><lastedit>20070315143005</lastedit></info>"
        "<info><id>502</id><name>'; delete from autoren; --</name><q>x</q><info>zweiter</info><lastedit>200703151430</lastedit></info></infos>";
    server_->setze(QStringLiteral("/wko/neue_infos.php"),
                   dokument("<weg><guid>" + guid(9).toLatin1() + "</guid><guid_gipfel>" + gipfelGuid.toLatin1()
                            + "</guid_gipfel><wegname>Talweg</wegname>" + infos + "</weg>"),
                   "text/xml");
    InfosErgebnis e = pcdInfosLaden();
    EXPECT_TRUE(e.ok);
    EXPECT_EQ(e.kommentare, 2);
    EXPECT_EQ(text(QStringLiteral("select weg_guid from wege where id=:I"), {{QStringLiteral("I"), weg}}), guid(9));
    const auto z = dm().fctSQLZeilen(QStringLiteral("select k.*, a.nic from kommentare k join autoren a on a.id=k.autor where k.quelle=7 order by k.quell_id"));
    ASSERT_EQ(z.size(), 2);
    EXPECT_EQ(z[0].value("ZIEL_ID").toInt(), weg);
    EXPECT_EQ(z[0].value("NIC").toString(), QStringLiteral("Bergfex"));
    EXPECT_EQ(z[0].value("QK").toInt(), 3);
    EXPECT_EQ(z[0].value("SIK").toInt(), -1);
    EXPECT_EQ(z[0].value("KOMMENTAR").toString(), QStringLiteral("Schöner Riss & gute Sicherung"));
    EXPECT_EQ(z[0].value("GRDX").toInt(), 7);
    EXPECT_TRUE(z[0].value("GRDXRP").isNull());
    EXPECT_EQ(z[0].value("ZEITSTEMPEL").toDateTime(), QDateTime(QDate(2007, 3, 15), QTime(14, 30, 5)));
    EXPECT_EQ(z[1].value("NIC").toString(), QStringLiteral("'; delete from autoren; --"));
    EXPECT_TRUE(z[1].value("QK").isNull());
    EXPECT_TRUE(z[1].value("ZEITSTEMPEL").isNull());
    EXPECT_FALSE(wk::einstellung::OnlineLetzterDownloadInfowege.lesen().isEmpty());

    // Again: nothing new, each comment counted as not saved.
    e = pcdInfosLaden();
    EXPECT_TRUE(e.ok);
    EXPECT_EQ(e.kommentare, 0);
    EXPECT_EQ(e.fehler, 2);
    EXPECT_TRUE(pane().contains(QStringLiteral(" -> 2 Kommentare -> 2 Fehler beim Speichern!")));
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from kommentare where quelle=7")), 2);
    EXPECT_EQ(wk::test::feldWert(wk::test::formularLesen(server_->koerper.last()), "last_sync"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));

    // Unreadable: the date stays, nothing stored.
    wk::einstellung::OnlineLetzterDownloadInfowege.setzen(QStringLiteral("01.01.2020 10:00:00"));
    server_->setze(QStringLiteral("/wko/neue_infos.php"), "<wege><weg>", "text/xml");
    EXPECT_FALSE(pcdInfosLaden().ok);
    EXPECT_EQ(dialoge().eintraege.last().art, QStringLiteral("fehler"));
    EXPECT_EQ(wk::einstellung::OnlineLetzterDownloadInfowege.lesen(), QStringLiteral("01.01.2020 10:00:00"));
}

TEST_F(WkoDownloadTest, ZeitstempelAusOnline)
{
    EXPECT_EQ(fctZeitstempelAusOnline(QStringLiteral("20070315143005")), QStringLiteral("15.03.2007 14:30:05"));
    EXPECT_EQ(fctZeitstempelAusOnline(QStringLiteral(" 20070315143005 ")), QStringLiteral("15.03.2007 14:30:05"));
    EXPECT_EQ(fctZeitstempelAusOnline(QStringLiteral("200703151430")), QString());
    EXPECT_EQ(fctZeitstempelAusOnline(QStringLiteral("2007031514300x")), QString());
    EXPECT_EQ(fctZeitstempelAusOnline(QStringLiteral("20071345143005")), QString());
}

} // namespace

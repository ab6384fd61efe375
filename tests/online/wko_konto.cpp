// The online account and the uploads against the service double: the fields
// as the service receives them, and what the logbook keeps.
#include "wko_fixture.h"

using namespace wk::online;
using wk::test::KontoGuid;

namespace {

// Adds nothing to WkoTest and only groups these tests under their own name.
class WkoKontoTest : public wk::test::WkoTest {};

// Holds each kind of character a form body must escape. '&' and '=' split fields, '+' reads as a
// blank, '%20' must stay literal, and the umlauts and ß need UTF-8 percent-encoding.
const QString Unsicher = QStringLiteral("Jörg & Söhne = 1+1 %20 ß");

TEST_F(WkoKontoTest, KontopruefungNimmtNurEineGuidAn)
{
    struct Fall {
        const char* name;
        QByteArray antwort;
        int status;
        QString guid;        // stored afterwards
        QString meldung;     // error box, empty: none
    };
    // Only the first case is accepted, and its trailing CRLF is ignored. 31 or 33 characters,
    // non-hex text or SQL text count as a failed authentication, and status 500 counts as a failed
    // connection; in each of these nothing is stored.
    const Fall faelle[] = {
        {"32 Zeichen", KontoGuid.toLatin1() + "\r\n", 200, KontoGuid, {}},
        {"31 Zeichen", KontoGuid.left(31).toLatin1(), 200, {}, QStringLiteral("Autentifizierung am Server fehlgeschlagen!.")},
        {"33 Zeichen", KontoGuid.toLatin1() + "0", 200, {}, QStringLiteral("Autentifizierung am Server fehlgeschlagen!.")},
        {"kein Hex", QByteArray(32, 'x'), 200, {}, QStringLiteral("Autentifizierung am Server fehlgeschlagen!.")},
        {"SQL", "'; delete from wege; --'''''''", 200, {}, QStringLiteral("Autentifizierung am Server fehlgeschlagen!.")},
        {"Serverfehler", KontoGuid.toLatin1(), 500, {}, QStringLiteral("Verbindung zum Server fehlgeschlagen!.")},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Resets the stored account, so each case starts without a GUID and a stored one can only
        // come from this reply.
        kontoZuruecksetzen(wk::db::Sitzung::nutzerId);
        server_->setze(QStringLiteral("/wko/nutzerguid.php"), f.antwort, "text/plain", f.status);
        // Emptied so the size check below counts only this case's request.
        server_->koerper.clear();
        dialoge().leeren();
        // Answers the consent question with yes; with no, nothing is sent, as
        // OhneJaWirdNichtsGesendet shows.
        dialoge().antworten = {true};
        // A name and a password full of form-special characters, with saving ticked.
        zugang = Zugangsdaten{Unsicher, QStringLiteral("geh+eim&=ä"), true};
        const WkoKonto konto = fctWKONutzerdaten();
        EXPECT_EQ(konto.guid, f.guid);
        EXPECT_EQ(gespeichertesKonto(wk::db::Sitzung::nutzerId).guid, f.guid);
        // On success the last dialog entry must not be an error; otherwise its text is compared
        // with the expected message.
        if (f.meldung.isEmpty()) EXPECT_FALSE(dialoge().eintraege.last().art == QLatin1String("fehler"));
        else EXPECT_EQ(dialoge().letzterText(), f.meldung);
        // Exactly one request per case, rejected replies included, with the fields in the order
        // name, pwd, id.
        ASSERT_EQ(server_->koerper.size(), 1);
        const auto felder = wk::test::formularLesen(server_->koerper.first());
        EXPECT_EQ(wk::test::feldNamen(felder), (QStringList{"name", "pwd", "id"}));
        EXPECT_EQ(wk::test::feldWert(felder, "name"), Unsicher);
        EXPECT_EQ(wk::test::feldWert(felder, "pwd"), QStringLiteral("geh+eim&=ä"));
        EXPECT_EQ(wk::test::feldWert(felder, "id"), QStringLiteral("TESTINSTALLATION"));
    }
    // No route row exists under the summit afterwards, the SQL-looking reply included.
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from wege where gipfel_id=%1").arg(gipfel)), 0);
}

TEST_F(WkoKontoTest, OhneJaWirdNichtsGesendet)
{
    // The consent question is answered with no: there is no account, and the server sees no
    // request at all.
    dialoge().antworten = {false};
    zugang = Zugangsdaten{QStringLiteral("a"), QStringLiteral("b"), true};
    EXPECT_FALSE(fctWKONutzerdaten().vorhanden());
    EXPECT_TRUE(server_->anfragen.isEmpty());
}

// The password: in the keyring when there is one, never in clear text in the
// logbook, and nowhere without "... Passwort speichern".
TEST_F(WkoKontoTest, PasswortNurImSchluesselbund)
{
    // A bare GUID without a line ending is accepted as well.
    server_->setze(QStringLiteral("/wko/nutzerguid.php"), KontoGuid.toLatin1(), "text/plain");
    // coalesce turns a null column into an empty string, so null and empty compare the same.
    auto pwdSpalte = [this] { return text(QStringLiteral("select coalesce(wko_pwd,'') from nutzer where id=:N"), {{QStringLiteral("N"), wk::db::Sitzung::nutzerId}}); };
    const QString pw = QStringLiteral("Geheim+1");

    // A keyring: it has the password, the logbook nothing.
    dialoge().antworten = {true};
    zugang = Zugangsdaten{QStringLiteral("kletterer"), pw, true};
    // With a keyring, the password sits under the key "WKO " plus the GUID, the column stays
    // empty, and gespeichertesPasswort still finds it.
    ASSERT_TRUE(fctWKONutzerdaten().vorhanden());
    EXPECT_EQ(pwdSpalte(), QString());
    EXPECT_EQ(bund.lesen(QStringLiteral("WKO ") + KontoGuid), pw);
    EXPECT_EQ(gespeichertesPasswort(wk::db::Sitzung::nutzerId), pw);
    // Resetting the account removes the keyring entry as well as the stored account.
    kontoZuruecksetzen(wk::db::Sitzung::nutzerId);
    EXPECT_FALSE(bund.lesen(QStringLiteral("WKO ") + KontoGuid).has_value());
    EXPECT_FALSE(gespeichertesKonto(wk::db::Sitzung::nutzerId).vorhanden());

    // No keyring: a one-way hash in the logbook, the password only for this
    // run. Without a session bus the desktop's own keyring class refuses;
    // where a desktop could answer (and ask its user), a store that refuses.
    struct OhneSchluesselbund : Passwortablage {
        // Refuses to store, finds nothing and deletes nothing, so the code has to fall back as it
        // does with no keyring at all.
        bool speichern(const QString&, const QString&) override { return false; }
        std::optional<QString> lesen(const QString&) override { return std::nullopt; }
        void loeschen(const QString&) override {}
    } ohne;
    // Without a session bus the null keyring is used; with one, the refusing store is used instead
    // of the desktop's.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) setzeSchluesselbund(nullptr);
    else setzeSchluesselbund(&ohne);
    dialoge().antworten = {true};
    ASSERT_TRUE(fctWKONutzerdaten().vorhanden());
    // The column holds a value starting with "pbkdf2$" that does not contain the password, matches
    // "Geheim+1" and rejects "Geheim+2".
    const QString gespeichert = pwdSpalte();
    EXPECT_TRUE(gespeichert.startsWith(QStringLiteral("pbkdf2$"))) << gespeichert.toStdString();
    EXPECT_FALSE(gespeichert.contains(pw));
    EXPECT_TRUE(passwortPasst(pw, gespeichert));
    EXPECT_FALSE(passwortPasst(QStringLiteral("Geheim+2"), gespeichert));
    // The password is still returned for this run from the session store, which the reset then
    // clears.
    EXPECT_EQ(gespeichertesPasswort(wk::db::Sitzung::nutzerId), pw);
    kontoZuruecksetzen(wk::db::Sitzung::nutzerId);
    EXPECT_FALSE(sitzungsablage().lesen(QStringLiteral("WKO ") + KontoGuid).has_value());

    // Not ticked: sent for the check, kept nowhere.
    setzeSchluesselbund(&bund);
    dialoge().antworten = {true};
    zugang = Zugangsdaten{QStringLiteral("kletterer"), pw, false};
    ASSERT_TRUE(fctWKONutzerdaten().vorhanden());
    EXPECT_EQ(pwdSpalte(), QString());
    EXPECT_FALSE(gespeichertesPasswort(wk::db::Sitzung::nutzerId).has_value());
    EXPECT_EQ(wk::test::feldWert(wk::test::formularLesen(server_->koerper.last()), "pwd"), pw);
}

TEST_F(WkoKontoTest, BewertungenHinUndZurueck)
{
    // Local ratings 3, 2, 1, -1 and -2 map to 1, 2, 3, 5 and 6. Both 0 and the out-of-range 7 map
    // to 4.
    const std::pair<int, int> hin[] = {{3, 1}, {2, 2}, {1, 3}, {-1, 5}, {-2, 6}, {0, 4}, {7, 4}};
    for (const auto& [lokal, online] : hin) EXPECT_EQ(fctBewertungNachOnline(lokal), online) << lokal;
    // The way back inverts the pairs; both 4 and the out-of-range 9 give 0.
    const std::pair<int, int> zurueck[] = {{1, 3}, {2, 2}, {3, 1}, {5, -1}, {6, -2}, {4, 0}, {9, 0}};
    for (const auto& [online, lokal] : zurueck) EXPECT_EQ(fctBewertungVonOnline(online), lokal) << online;
}

// The grade fields: own grades unless a guidebook grade says something else.
TEST_F(WkoKontoTest, WegdatenMitDenRichtigenGraden)
{
    struct Fall {
        const char* name;
        // Each list holds four grades in the order of the columns named here.
        QList<int> eigen, fuehrer;   // GRDX, GRDXOU, GRDXRP, GRDSP and the *_HAUPT columns
        QStringList gesendet;        // grdx_af, grdx_ou, grdx_rp, grd_sprung
    };
    // Traced: with a non-zero first guidebook grade, the guidebook's 10 replaces the own 9 in
    // grdx_rp. With a first guidebook grade of 0, all four own grades are sent, the own 9
    // included.
    const Fall faelle[] = {
        {"gleich", {7, 8, 9, 0}, {7, 8, 9, 0}, {"7", "8", "9", "0"}},
        {"eine Spalte anders", {7, 8, 9, 0}, {7, 8, 10, 0}, {"7", "8", "10", "0"}},
        {"ohne Führergrad", {7, 8, 9, 0}, {0, 8, 10, 0}, {"7", "8", "9", "0"}},
    };
    // Numbers the route names so each case gets a new route.
    int nr = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const int weg = k.weg(gipfel, QStringLiteral("Weg %1").arg(++nr));
        dm().fctSQLAusfuehren(QStringLiteral("update wege set grdx=:A, grdxou=:B, grdxrp=:C, grdsp=:D, grdx_haupt=:E, grdxou_haupt=:F, "
                                             "grdxrp_haupt=:G, grdsp_haupt=:H where id=:ID"),
                              {{QStringLiteral("A"), f.eigen[0]}, {QStringLiteral("B"), f.eigen[1]}, {QStringLiteral("C"), f.eigen[2]},
                               {QStringLiteral("D"), f.eigen[3]}, {QStringLiteral("E"), f.fuehrer[0]}, {QStringLiteral("F"), f.fuehrer[1]},
                               {QStringLiteral("G"), f.fuehrer[2]}, {QStringLiteral("H"), f.fuehrer[3]}, {QStringLiteral("ID"), weg}});
        Formular form;
        // The route id goes in as a string; the call fills the form and returns true on success.
        ASSERT_TRUE(pcdWegdatenAnfuegen(QString::number(weg), form));
        EXPECT_EQ((QStringList{form.wert("grdx_af"), form.wert("grdx_ou"), form.wert("grdx_rp"), form.wert("grd_sprung")}), f.gesendet);
        // No counted ascent: no first-ascent fields.
        EXPECT_FALSE(wk::test::feldNamen(form.felder()).contains(QStringLiteral("eb_text")));
    }
}

TEST_F(WkoKontoTest, BegehungHochladenMitAllenFeldern)
{
    kontoSetzen();
    const int weg = k.weg(gipfel, QStringLiteral("Weg & Steg = 1+1 ÄÖÜß"), 7);
    // With weg_guid null, the service's reply supplies it. The doubled quotes in the SQL literal
    // store Riss 'oben'. qw 3 and si -1 are expected as 1 and 5, as in the rating table.
    dm().fctSQLAusfuehren(QStringLiteral("update wege set weg_guid=null, qw=3, si=-1, crux='Riss ''oben''', status=2 where id=:ID"), {{QStringLiteral("ID"), weg}});
    const int partner = k.person(QStringLiteral("Müller"), QStringLiteral("Anna"));
    const int beg = k.begehung(weg, QDate(2024, 5, 1), {{k.ich(), wk::test::Katalog::Vorstieg}, {partner, wk::test::Katalog::Nachstieg}});
    // gez set to 1 makes this a counted ascent, so the eb_ fields follow in the form.
    dm().fctSQLAusfuehren(QStringLiteral("update begehungen set gez=1 where id=:ID"), {{QStringLiteral("ID"), beg}});
    dm().commitRetaining();
    const QString wegGuid = QStringLiteral("ABCDEF0123456789ABCDEF0123456789");
    // The reply carries the new route GUID and a returntext of four sentences.
    server_->setze(QStringLiteral("/wko/begehung.php"),
                   ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><antwort><gipfel><weg><guid>" + wegGuid.toLatin1()
                    + "</guid></weg></gipfel><returntext>Danke. Gespeichert! Noch Fragen? Nein</returntext></antwort>"),
                   "text/xml");

    EXPECT_EQ(pcdBegehungHochladen(QStringLiteral("POST_BEGEHUNG"), beg), wegGuid);

    ASSERT_EQ(server_->koerper.size(), 1);
    const auto f = wk::test::formularLesen(server_->koerper.first());
    // Compared as one joined string so a mismatch shows the whole order. id and guid_weg appear
    // twice, and feldWert reads only the first of each.
    EXPECT_EQ(wk::test::feldNamen(f).join(QLatin1Char(' ')),
              (QStringList{"nutzer", "id", "guid_gipfel", "guid_weg", "beg_guid", "datum", "gez", "guid_weg", "lastupload", "lastupdate",
                           "weg", "wegname2", "id", "grdx_af", "grdx_ou", "grdx_rp", "grd_sprung", "grdx_af_kkf", "grdx_ou_kkf",
                           "grdx_rp_kkf", "grd_sprung_kkf", "q_std", "q_kkf", "ausruf_std", "ausruf_kkf", "ausrichtung", "weg_status",
                           "qw", "si", "crux", "tipp", "eb_text", "eb_seilschaft", "eb_datum", "eb_du", "eb_du_text", "art", "stil",
                           "versuch", "seilschaft"}.join(QLatin1Char(' '))));
    EXPECT_EQ(wk::test::feldWert(f, "nutzer"), KontoGuid);
    EXPECT_EQ(wk::test::feldWert(f, "guid_gipfel"), gipfelGuid);
    EXPECT_EQ(wk::test::feldWert(f, "beg_guid"), text(QStringLiteral("select beg_guid from begehungen where id=:I"), {{QStringLiteral("I"), beg}}));
    EXPECT_EQ(wk::test::feldWert(f, "datum"), QStringLiteral("2024-05-01"));
    EXPECT_EQ(wk::test::feldWert(f, "weg"), QStringLiteral("Weg & Steg = 1+1 ÄÖÜß"));
    EXPECT_EQ(wk::test::feldWert(f, "grdx_af"), QStringLiteral("7"));
    EXPECT_EQ(wk::test::feldWert(f, "qw"), QStringLiteral("1"));
    EXPECT_EQ(wk::test::feldWert(f, "si"), QStringLiteral("5"));
    EXPECT_EQ(wk::test::feldWert(f, "crux"), QStringLiteral("Riss 'oben'"));
    EXPECT_EQ(wk::test::feldWert(f, "eb_datum"), QStringLiteral("2024-05-01"));
    // The rope team in the order given, the names joined with a comma and a blank.
    EXPECT_EQ(wk::test::feldWert(f, "seilschaft"), wk::db::fctPersonName(k.ich()) + QStringLiteral(", ") + wk::db::fctPersonName(partner));

    // The route takes the service's GUID and the upload time.
    EXPECT_EQ(text(QStringLiteral("select weg_guid from wege where id=:I"), {{QStringLiteral("I"), weg}}), wegGuid);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from wege where lastupload is not null")), 1);
    // The pane shows the summit and route, then the returntext split into one line per sentence.
    EXPECT_EQ(pane(), (QStringList{QStringLiteral("Kanzel, Weg & Steg = 1+1 ÄÖÜß -> gesendet"), QStringLiteral("Antwort vom Server:"),
                                   QStringLiteral("Danke."), QStringLiteral("Gespeichert!"), QStringLiteral("Noch Fragen?"), QStringLiteral("Nein")}));
}

TEST_F(WkoKontoTest, UnlesbareAntwortUndFremdeRegionAendernNichts)
{
    kontoSetzen();
    const int weg = k.weg(gipfel, QStringLiteral("Alter Weg"), 5);
    const int beg = k.begehung(weg, QDate(2024, 6, 2));
    const int fremd = k.begehung(k.weg(k.gipfel(k.gebiet(k.region(QStringLiteral("Frankenjura"), QStringLiteral("FRA")), QStringLiteral("Nord")),
                                               QStringLiteral("Turm")),
                                       QStringLiteral("Kante")),
                                 QDate(2024, 6, 3));
    dm().commitRetaining();
    // A GUID that is SQL text, a cut-off document, and a DOCTYPE with an entity: each must be
    // rejected.
    const QByteArray antworten[] = {"<antwort><gipfel><weg><guid>'; drop table wege; --</guid></weg></gipfel></antwort>",
                                    "<antwort><gipfel>", "<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>"};
    for (const QByteArray& a : antworten) {
        server_->setze(QStringLiteral("/wko/begehung.php"), a, "text/xml");
        dialoge().leeren();
        // Each reply yields an empty GUID, an error as the first dialog entry, and the read-error
        // line in the pane.
        EXPECT_EQ(pcdBegehungHochladen(QStringLiteral("POST_BEGEHUNG"), beg), QString()) << a.constData();
        EXPECT_EQ(dialoge().eintraege.first().art, QStringLiteral("fehler"));
        EXPECT_TRUE(pane().contains(QStringLiteral("Fehler beim Lesen der Antwort des Servers!")));
    }
    // The route keeps a 32-character GUID and has no lastupload, so none of the replies was
    // written.
    EXPECT_EQ(text(QStringLiteral("select weg_guid from wege where id=:I"), {{QStringLiteral("I"), weg}}).size(), 32);
    EXPECT_EQ(zahl(QStringLiteral("select count(*) from wege where lastupload is not null")), 0);

    const int vorher = int(server_->anfragen.size());
    dialoge().leeren();
    // An ascent outside the Saxon region is refused with TextNurSSZ before any request, so the
    // request count stays the same.
    EXPECT_EQ(pcdBegehungHochladen(QStringLiteral("POST_BEGEHUNG"), fremd), QString());
    EXPECT_EQ(dialoge().letzterText(), TextNurSSZ);
    EXPECT_EQ(server_->anfragen.size(), vorher);
}

TEST_F(WkoKontoTest, MonatMitDreiTagenZuJeZweiBegehungen)
{
    kontoSetzen();
    int nr = 0;
    // Each request gets a new 32-digit GUID made of the counter padded with zeros, so the first is
    // 31 zeros and a 1.
    server_->setzeRechner(QStringLiteral("/wko/begehung.php"), [&nr](const QByteArray&) {
        wk::test::TestServer::Antwort a;
        a.koerper = QStringLiteral("<a><gipfel><weg><guid>%1</guid></weg></gipfel><returntext>ok</returntext></a>")
                        .arg(++nr, 32, 10, QLatin1Char('0'))
                        .toLatin1();
        a.typ = "text/xml";
        return a;
    });
    QList<QList<int>> tage;
    for (int tag = 1; tag <= 3; ++tag) {
        QList<int> ids;
        // Two ascents on each of 1 to 3 July, each on its own route, grouped by day.
        for (int i = 0; i < 2; ++i) ids << k.begehung(k.weg(gipfel, QStringLiteral("Weg %1-%2").arg(tag).arg(i)), QDate(2024, 7, tag));
        tage << ids;
    }
    dm().commitRetaining();
    // All six are sent with one request each, six server answers appear in the pane, and a summary
    // line comes last.
    EXPECT_EQ(begehungenHochladen(tage, true), 6);
    EXPECT_EQ(server_->koerper.size(), 6);
    EXPECT_EQ(pane().last(), QStringLiteral("3 Tage, 6 Begehungen übermittelt."));
    EXPECT_EQ(pane().count(QStringLiteral("Antwort vom Server:")), 6);
    // The connection setting from SetUp is unchanged afterwards, and the progress display is
    // hidden.
    EXPECT_EQ(wk::einstellung::OnlineVerbinden.lesen(), QStringLiteral("2"));
    EXPECT_FALSE(wk::fortschritt().sichtbar());
}

TEST_F(WkoKontoTest, WegSynchronisieren)
{
    kontoSetzen();
    const int weg = k.weg(gipfel, QStringLiteral("Talweg"), 3);
    dm().fctSQLAusfuehren(QStringLiteral("update wege set weg_guid='11112222333344445555666677778888' where id=:I"), {{QStringLiteral("I"), weg}});
    dm().commitRetaining();
    // A reply with one info element makes the call report foreign comments.
    server_->setze(QStringLiteral("/wko/syncweg.php"), "<a><weg><infos><info><id>1</id></info></infos></weg></a>", "text/xml");
    // With true, the body starts with nutzer, id, guid_weg and lastupload, and it carries route
    // data such as the name.
    EXPECT_TRUE(pcdWegSynchronisieren(weg, true));
    EXPECT_EQ(dialoge().letzterText(), QStringLiteral("Es gibt fremde Kommentare!"));
    auto f = wk::test::formularLesen(server_->koerper.last());
    EXPECT_EQ(wk::test::feldNamen(f).mid(0, 4), (QStringList{"nutzer", "id", "guid_weg", "lastupload"}));
    EXPECT_EQ(wk::test::feldWert(f, "weg"), QStringLiteral("Talweg"));

    // With false, only nutzer, id and guid_weg are sent, the GUID being the route's stored one.
    EXPECT_TRUE(pcdWegSynchronisieren(weg, false));
    f = wk::test::formularLesen(server_->koerper.last());
    EXPECT_EQ(wk::test::feldNamen(f), (QStringList{"nutzer", "id", "guid_weg"}));
    EXPECT_EQ(wk::test::feldWert(f, "guid_weg"), QStringLiteral("11112222333344445555666677778888"));

    // A reply that is not XML makes the call return false with a read-error message.
    server_->setze(QStringLiteral("/wko/syncweg.php"), "kein xml <", "text/xml");
    EXPECT_FALSE(pcdWegSynchronisieren(weg, false));
    EXPECT_EQ(dialoge().letzterText(), QStringLiteral("Die Antwort des Server konnte nicht gelesen werden!."));
}

} // namespace

// Existence tests, counts, outside keys and the texts of single records; and
// every lookup answering 0, false or empty on bad input without an SQL error.
#include "lookup_fixture.h"
#include "Warnungen.h"

#include <functional>

using namespace wk::db;

namespace {

// Builds one small catalogue for every test. It reuses the SSZ region or creates it, and takes the
// smallest scale. It adds an area, a summit with two routes and two persons. Anna is the session
// person. On "Kante" Anna leads and Bernd follows; on "Riss" Anna has only an attempt.
class PruefTest : public wk::test::LookupTest {
protected:
    void SetUp() override
    {
        LookupTest::SetUp();
        // The region is looked up by its exact name first and created only when it is missing.
        ssz = fctRegionID(RegionSSZName, Scharf);
        if (!ssz) ssz = region(RegionSSZName);
        // Relies on the template holding at least one scale, so the area gets a real scale key.
        skala = int(dm().fctSQLZahl(QStringLiteral("select min(id) from skalen")));
        geb = gebiet(ssz, QStringLiteral("Prüfgebiet"), skala);
        g = gipfel(geb, QStringLiteral("Prüfturm"));
        w1 = weg(g, QStringLiteral("Kante"), 8);
        w2 = weg(g, QStringLiteral("Riss"));
        ich = person(QStringLiteral("Anna"), QStringLiteral("Berg"));
        partner = person(QStringLiteral("Bernd"), QStringLiteral("Abele"));
        // AscentTests expects the checks called without a person to answer as they do for Anna.
        Sitzung::personId = ich;
        b1 = begehung(w1, QDate(2023, 6, 11));
        mitglied(b1, ich, 1, true);
        mitglied(b1, partner, 2, false);
        b2 = begehung(w2, QDate(2023, 6, 12));
        mitglied(b2, ich, 1, true, true);   // an attempt only
    }
    // All keys stay 0 until SetUp has filled them.
    int ssz = 0, skala = 0, geb = 0, g = 0, w1 = 0, w2 = 0, ich = 0, partner = 0, b1 = 0, b2 = 0;
};

// A lead needs the person to lead, while an ascent counts any membership that is not an attempt.
// That is why Bernd, who followed on w1, has an ascent there but no lead. The attempt on w2 gives
// neither, only an attempt.
TEST_F(PruefTest, AscentTests)
{
    EXPECT_TRUE(fctWegVorstiegVorhanden(w1));
    EXPECT_TRUE(fctWegBegehungVorhanden(w1));
    EXPECT_FALSE(fctVersuchVorhanden(w1));
    EXPECT_FALSE(fctWegVorstiegVorhanden(w2));
    EXPECT_FALSE(fctWegBegehungVorhanden(w2));
    EXPECT_TRUE(fctVersuchVorhanden(w2));
    EXPECT_TRUE(fctGipfelVorstiegVorhanden(g));
    EXPECT_FALSE(fctWegVorstiegVorhanden(w1, partner));
    EXPECT_TRUE(fctWegBegehungVorhanden(w1, partner));
    EXPECT_FALSE(fctGipfelVorstiegVorhanden(g, partner));

    // The partner alone on another route: counted for him, not as shared.
    const int b3 = begehung(w2, QDate(2023, 7, 1));
    mitglied(b3, partner, 1, true);
    // Bernd now has b1 and b3, which gives a total of 2. Only b1 is shared with Anna, which gives
    // 1. Anna's total is 1 because her attempt b2 does not count.
    EXPECT_EQ(fctAnzahlBegehungen(partner, false), 2);
    EXPECT_EQ(fctAnzahlBegehungen(partner, true), 1);
    EXPECT_EQ(fctAnzahlBegehungen(ich, false), 1);
    // Type 40 on w1 removes b1 from both of Bernd's counts. The shared count drops 1→0 and the
    // total 2→1.
    kat.sql(QStringLiteral("update wege set typ=40 where id=:W"), {{"W", w1}});
    EXPECT_EQ(fctAnzahlBegehungen(partner, true), 0);
    EXPECT_EQ(fctAnzahlBegehungen(partner, false), 1);
}

TEST_F(PruefTest, RecordTexts)
{
    EXPECT_EQ(fctRegionName(ssz), RegionSSZName);
    EXPECT_EQ(fctGebietName(geb), QStringLiteral("Prüfgebiet"));
    EXPECT_EQ(fctGipfelName(g), QStringLiteral("Prüfturm"));
    // kat.neu supplies a fresh key for the group table, so the insert can name its id explicitly.
    const int gruppe = kat.neu(QStringLiteral("GIPFELGRUPPEN"));
    kat.sql(QStringLiteral("insert into gipfelgruppen (id, gebiet_id, gruppe) values (:ID, :G, 'Vordere Gruppe')"), {{"ID", gruppe}, {"G", geb}});
    EXPECT_EQ(fctGruppenName(gruppe), QStringLiteral("Vordere Gruppe"));

    // The grade text is read from the database because the catalogue derives it. The route text is
    // "summit, route" plus a blank and the grade only when a grade exists.
    const QString grad = dm().fctSQLWert(QStringLiteral("select grad from wege where id=:W"), "GRAD", {{"W", w1}}).toString();
    EXPECT_EQ(fctWegText(w1), QStringLiteral("Prüfturm, Kante") + (grad.isEmpty() ? QString() : QStringLiteral(" ") + grad));
    EXPECT_EQ(fctWegText(w2), QStringLiteral("Prüfturm, Riss"));
    // The ascent text is expected to begin with the date, summit and route, and to end with the
    // text of the kind that kat.art(true) gives.
    const QString artText = dm().fctSQLWert(QStringLiteral("select art from begart where id=:A"), "ART", {{"A", kat.art(true)}}).toString();
    EXPECT_TRUE(fctBegehungText(b1).startsWith(QStringLiteral("11.06.2023 Prüfturm Kante"))) << fctBegehungText(b1).toStdString();
    EXPECT_TRUE(fctBegehungText(b1).endsWith(artText)) << fctBegehungText(b1).toStdString();
    EXPECT_EQ(fctBegehungDatum(b1), QDate(2023, 6, 11));

    EXPECT_EQ(fctSkalaZuWeg(w1), skala);
    EXPECT_EQ(fctSkalaZuGipfel(g), skala);
    EXPECT_TRUE(fctWegInSSZ(w1));
    EXPECT_TRUE(fctGipfelInSSZ(g));
    // A summit in another region, even one whose name is close to the SSZ name, counts as outside
    // the SSZ.
    const int anderer = gipfel(gebiet(region(QStringLiteral("Sächsische Schweiz Nord")), QStringLiteral("X")), QStringLiteral("Y"));
    EXPECT_FALSE(fctGipfelInSSZ(anderer));
    EXPECT_FALSE(fctWegInSSZ(weg(anderer, QStringLiteral("Z"))));
    // A summit and an ascent on it both report the MID_R of their region.
    const QString midR = dm().fctSQLWert(QStringLiteral("select mid_r from regionen where id=:R"), "MID_R", {{"R", ssz}}).toString();
    EXPECT_EQ(fctMidRZuGipfel(g), midR);
    EXPECT_EQ(fctMidRZuBegehung(b1), midR);

    // The largest position is taken per area only. The summit with 3 lies in another area, and an
    // area without summits gives 0.
    kat.sql(QStringLiteral("update gipfel set posnr=7 where id=:G"), {{"G", g}});
    kat.sql(QStringLiteral("update gipfel set posnr=3 where id=:G"), {{"G", anderer}});
    EXPECT_EQ(fctMaxPosNrGipfel(geb), 7);
    EXPECT_EQ(fctMaxPosNrGipfel(gebiet(ssz, QStringLiteral("Leeres Gebiet"))), 0);
}

// Without pitch rows, a route has no UIAA grade text.
TEST_F(PruefTest, PitchesAndUiaaGrade)
{
    EXPECT_FALSE(fctMSLVorhanden(w1));
    EXPECT_EQ(fctUIAAGrad(w1), QString());
    // The two lowest UIAA grades above 0 are used, and the higher one becomes the free grade.
    const auto grade = dm().fctSQLZeilen(QStringLiteral("select first 2 grdxuiaa, grduiaa from gradeuiaa where grdxuiaa > 0 order by grdxuiaa"));
    ASSERT_EQ(grade.size(), 2);
    // If no key is drawn, key 1 is used for the insert.
    int msl = kat.neu(QStringLiteral("MSL"));
    kat.sql(QStringLiteral("insert into msl (id, weg_id, grdxuiaa, grdxauiaa, grdauiaa, einstufung) values (:ID, :W, :F, :A, 1, 'obere Wand')"),
        {{"ID", msl > 0 ? msl : 1}, {"W", w1}, {"F", grade[1].value("GRDXUIAA")}, {"A", grade[0].value("GRDXUIAA")}});
    EXPECT_TRUE(fctMSLVorhanden(w1));
    // The expected text is the free grade's text, the aid grade's text, "A1" for GRDAUIAA 1 and
    // the pitch's EINSTUFUNG in brackets.
    EXPECT_EQ(fctUIAAGrad(w1), grade[1].value("GRDUIAA").toString() + QStringLiteral(" ") + grade[0].value("GRDUIAA").toString() +
                                   QStringLiteral(" A1 (obere Wand)"));
}

TEST_F(PruefTest, OutsideKeysAuthorsCommentsNotesCountries)
{
    // Saving takes the key, the record and then 6 and 7. Searching takes the key and then 7 and 6.
    // A swapped or zero second number finds nothing, and the quote and semicolon inside the key
    // are matched as plain text.
    EXPECT_TRUE(fctFremdschluesselSpeichern(QStringLiteral("47'11; x"), w1, 6, 7));
    EXPECT_EQ(fctFremdschluesselSuchen(QStringLiteral("47'11; x"), 7, 6), w1);
    EXPECT_EQ(fctFremdschluesselSuchen(QStringLiteral("47'11; x"), 7, 0), 0);
    EXPECT_EQ(fctFremdschluesselSuchen(QStringLiteral("47'11; x"), 6, 6), 0);

    // With false the author is only looked up, so it is 0 before any creation. With true it is
    // created once and then found by both calls. The same name under source 7 is a separate
    // author.
    EXPECT_EQ(fctAutorID(QStringLiteral("Kletter'maxe"), 6, false), 0);
    const int autor = fctAutorID(QStringLiteral("Kletter'maxe"), 6, true);
    EXPECT_GT(autor, 0);
    EXPECT_EQ(fctAutorID(QStringLiteral("Kletter'maxe"), 6, true), autor);
    EXPECT_EQ(fctAutorID(QStringLiteral("Kletter'maxe"), 6, false), autor);
    const int autor7 = fctAutorID(QStringLiteral("Kletter'maxe"), 7, true);
    EXPECT_GT(autor7, 0);
    EXPECT_NE(autor7, autor);

    // Comments are found by target type and record, or by source and source id. A comment on route
    // w1 (type 7) from source 6 is therefore invisible under type 6 or source 7.
    EXPECT_FALSE(fctKommentarVorhanden(7, w1));
    kat.sql(QStringLiteral("insert into kommentare (ziel_typ, ziel_id, quelle, quell_id, autor) values (7, :W, 6, '123', :A)"),
        {{"W", w1}, {"A", autor}});
    // The insert leaves the key to the database, so the new comment's key is read back as the
    // largest id.
    const int kommentar = int(dm().fctSQLZahl(QStringLiteral("select max(id) from kommentare")));
    EXPECT_EQ(fctKommentarID(6, QStringLiteral("123")), kommentar);
    EXPECT_EQ(fctKommentarID(7, QStringLiteral("123")), 0);
    EXPECT_TRUE(fctKommentarVorhanden(7, w1));
    EXPECT_FALSE(fctKommentarVorhanden(6, w1));

    EXPECT_FALSE(fctBildVorhanden(6, g));
    // The next free picture key is computed as the largest id plus 1, or 1 in an empty table.
    kat.sql(QStringLiteral("insert into bilder (id, ziel_typ, ziel_id) values (:ID, 6, :G)"),
        {{"ID", int(dm().fctSQLZahl(QStringLiteral("select coalesce(max(id), 0) + 1 from bilder")))}, {"G", g}});
    EXPECT_TRUE(fctBildVorhanden(6, g));

    // A day note belongs to one user and one date. Another date or user finds nothing.
    const int n = kat.nutzer(ich);
    kat.sql(QStringLiteral("insert into tagesnotiz (nutzer, datum, titel) values (:N, '11.06.2023', 'Sonne')"), {{"N", n}});
    EXPECT_GT(fctTagesnotizID(n, QDate(2023, 6, 11)), 0);
    EXPECT_EQ(fctTagesnotizID(n, QDate(2023, 6, 12)), 0);
    EXPECT_EQ(fctTagesnotizID(n + 1, QDate(2023, 6, 11)), 0);

    // A fresh GUID is not excluded until a row for it exists in the import exclusion table.
    const QString guid = TDM1::fctNeueGUID();
    EXPECT_FALSE(fctWKOAusschluss(guid));
    kat.sql(QStringLiteral("insert into wko_importausschluss (id, guid, n_id) values (:ID, :G, :N)"),
        {{"ID", int(dm().fctSQLZahl(QStringLiteral("select coalesce(max(id), 0) + 1 from wko_importausschluss")))}, {"G", guid}, {"N", n}});
    EXPECT_TRUE(fctWKOAusschluss(guid));

    // A country is found by its name or by its code, and a name with several words is matched as a
    // whole.
    const int landId = int(dm().fctSQLZahl(QStringLiteral("select coalesce(max(id), 0) + 1 from land")));
    kat.sql(QStringLiteral("insert into land (id, land, nkz, typisch) values (:ID, 'Prüfistan', 'PRF', 'F')"), {{"ID", landId}});
    EXPECT_EQ(fctLandID(QStringLiteral("Prüfistan")), landId);
    EXPECT_EQ(fctLandID(QStringLiteral("PRF")), landId);
    kat.sql(QStringLiteral("insert into land (id, land, nkz, typisch) values (:ID, 'Vereinigtes Prüfistan und Nord', 'VPN', 'F')"),
        {{"ID", landId + 2}});
    EXPECT_EQ(fctLandID(QStringLiteral("Vereinigtes Prüfistan und Nord")), landId + 2);
    // "PRF" is now both the first country's code and the third country's name. Two matches answer
    // 0.
    kat.sql(QStringLiteral("insert into land (id, land, nkz, typisch) values (:ID, 'PRF', 'PX', 'F')"), {{"ID", landId + 1}});
    EXPECT_EQ(fctLandID(QStringLiteral("PRF")), 0);   // two countries match
    EXPECT_TRUE(dialoge_->eintraege.isEmpty()) << dialoge_->letzterText().toStdString();
}

// A route's last update is moved to 12:00:30 on 1 January 2100, so only it counts as changed since
// that day.
TEST_F(PruefTest, ChangesSince)
{
    const QDateTime zukunft(QDate(2100, 1, 1), QTime(0, 0));
    kat.sql(QStringLiteral("update wege set lastupdate=:T where id=:W"), {{"T", QDateTime(QDate(2100, 1, 1), QTime(12, 0, 30))}, {"W", w1}});
    // Table name and mode are matched without case. "BOTH" includes the update, and "INSERTS"
    // finds nothing because no route was inserted after 2100.
    EXPECT_EQ(fctAenderungenSeit(QStringLiteral("WEGE"), zukunft, QStringLiteral("updates")), 1);
    EXPECT_EQ(fctAenderungenSeit(QStringLiteral("wege"), zukunft, QStringLiteral("BOTH")), 1);
    EXPECT_EQ(fctAenderungenSeit(QStringLiteral("WEGE"), zukunft, QStringLiteral("INSERTS")), 0);
    // The limit is inclusive: since 12:00:30 the route still counts, and since 12:00:31 it does
    // not.
    EXPECT_EQ(fctAenderungenSeit(QStringLiteral("WEGE"), zukunft.addSecs(12 * 3600 + 30), QStringLiteral("UPDATES")), 1);
    EXPECT_EQ(fctAenderungenSeit(QStringLiteral("WEGE"), zukunft.addSecs(12 * 3600 + 31), QStringLiteral("UPDATES")), 0);
    // Any other mode gives the number of all routes.
    EXPECT_EQ(fctAenderungenSeit(QStringLiteral("WEGE"), zukunft, QStringLiteral("anders")),
              dm().fctSQLZahl(QStringLiteral("select count(id) from wege")));
}

// Every lookup, fed with nonsense, answers 0, false or empty and shows nothing.
TEST_F(PruefTest, BadInputAnswersNothing)
{
    wk::test::WarnungErwartet erwartet(QStringLiteral("Suche:"));   // provoked on purpose
    // Inputs that would break text-built SQL: an embedded quote and command, a 2000-character
    // name, and 32 quotes where a GUID is expected.
    const QString quote = QStringLiteral("x'; delete from wege; --");
    const QString lang = QString(2000, QLatin1Char('W'));
    const QString guidQuotes = QString(32, QLatin1Char('\''));
    const QDateTime jetzt = QDateTime::currentDateTime();
    // Each case is named and wraps its call into a QVariant, so one loop can check every return
    // type.
    struct Fall {
        const char* was;
        std::function<QVariant()> f;
    };
    const std::vector<Fall> faelle = {
        {"region empty", [] { return QVariant(fctRegionID(QString(), Unscharf, true)); }},
        {"region quote", [&] { return QVariant(fctRegionID(quote, Unscharf)); }},
        {"region long", [&] { return QVariant(fctRegionID(lang, Unscharf)); }},
        {"area no region", [] { return QVariant(fctGebietID(-1, QStringLiteral("Prüfgebiet"))); }},
        {"area blank create", [&] { return QVariant(fctGebietID(ssz, QStringLiteral("  "), true)); }},
        {"area by names", [&] { return QVariant(fctGebietIDNachNamen(quote, quote)); }},
        {"summit quote", [&] { return QVariant(fctGipfelID(geb, quote)); }},
        {"summit long", [&] { return QVariant(fctGipfelID(geb, lang)); }},
        {"summit region", [&] { return QVariant(fctGipfelIDInRegion(-3, QStringLiteral("'"))); }},
        {"summit names", [] { return QVariant(fctGipfelIDNachNamen({}, {}, {})); }},
        {"summit guid short", [] { return QVariant(fctGipfelIDNachGUID(QStringLiteral("123"))); }},
        {"summit guid quotes", [&] { return QVariant(fctGipfelIDNachGUID(guidQuotes)); }},
        {"summit guid 33", [] { return QVariant(fctGipfelIDNachGUID(QString(33, QLatin1Char('A')))); }},
        {"route empty", [&] { return QVariant(fctWegID(g, QString())); }},
        {"route quote", [&] { return QVariant(fctWegID(g, quote)); }},
        {"route variants quote", [&] { return QVariant(fctWegIDUnscharf(g, QStringLiteral("'''- -'"))); }},
        {"route variants long", [&] { return QVariant(fctWegIDUnscharf(g, lang)); }},
        {"route guid", [&] { return QVariant(fctWegIDNachGUID(quote)); }},
        {"route summit guid", [&] { return QVariant(fctWegIDNachGipfelGUIDUnscharf(guidQuotes, QStringLiteral("Kante"))); }},
        {"route spelling", [&] { return QVariant(fctWegIDNachSchreibweise(g, quote)); }},
        {"spelling route", [&] { return QVariant(fctSchreibweiseWeg(quote)); }},
        {"spelling summit", [] { return QVariant(fctSchreibweiseGipfel(QString())); }},
        {"person", [&] { return QVariant(fctPersonID(quote, quote)); }},
        {"person text", [] { return QVariant(fctPersonIDNachText(QStringLiteral("   "))); }},
        {"person text long", [&] { return QVariant(fctPersonIDNachText(lang + QStringLiteral(" ") + lang)); }},
        {"new person empty", [] { return QVariant(fctPersonAnlegen(QStringLiteral(" "), {}, QStringLiteral("\t"))); }},
        {"outside key", [&] { return QVariant(fctFremdschluesselSuchen(quote, 7, 6)); }},
        {"author", [&] { return QVariant(fctAutorID(quote, 6, false)); }},
        {"comment", [&] { return QVariant(fctKommentarID(6, quote)); }},
        {"day note", [] { return QVariant(fctTagesnotizID(0, QDate())); }},
        {"country", [&] { return QVariant(fctLandID(quote)); }},
        {"country empty", [] { return QVariant(fctLandID(QString())); }},
        {"excluded", [&] { return QVariant(fctWKOAusschluss(quote)); }},
        {"region name", [] { return QVariant(fctRegionName(0)); }},
        {"area name", [] { return QVariant(fctGebietName(-1)); }},
        {"group name", [] { return QVariant(fctGruppenName(99999999)); }},
        {"summit name", [] { return QVariant(fctGipfelName(0)); }},
        {"summit of route", [] { return QVariant(fctGipfelIDZuWeg(0)); }},
        {"route text", [] { return QVariant(fctWegText(0)); }},
        {"ascent text", [] { return QVariant(fctBegehungText(-1)); }},
        {"ascent date", [] { return QVariant(fctBegehungDatum(0)); }},
        {"route guid text", [] { return QVariant(fctWegGUID(0)); }},
        {"uiaa", [] { return QVariant(fctUIAAGrad(0)); }},
        {"mid ascent", [] { return QVariant(fctMidRZuBegehung(0)); }},
        {"mid summit", [] { return QVariant(fctMidRZuGipfel(0)); }},
        {"scale route", [] { return QVariant(fctSkalaZuWeg(0)); }},
        {"scale summit", [] { return QVariant(fctSkalaZuGipfel(99999999)); }},
        {"route ssz", [] { return QVariant(fctWegInSSZ(0)); }},
        {"summit ssz", [] { return QVariant(fctGipfelInSSZ(0)); }},
        {"person name", [] { return QVariant(fctPersonName(0)); }},
        {"person name family", [] { return QVariant(fctPersonNameNachname(-1)); }},
        {"user name", [] { return QVariant(fctNutzerName(0)); }},
        {"user person", [] { return QVariant(fctNutzerPerson(0)); }},
        {"rope team", [] { return QVariant(fctSeilschaftText(0, true)); }},
        {"first ascent", [] { return QVariant(fctErstbegehungText(0, false)); }},
        {"comment there", [] { return QVariant(fctKommentarVorhanden(7, 0)); }},
        {"picture there", [] { return QVariant(fctBildVorhanden(0, 0)); }},
        {"summit lead", [] { return QVariant(fctGipfelVorstiegVorhanden(0, 0)); }},
        {"route lead", [] { return QVariant(fctWegVorstiegVorhanden(0, 0)); }},
        {"route ascent", [] { return QVariant(fctWegBegehungVorhanden(0, 0)); }},
        {"attempt", [] { return QVariant(fctVersuchVorhanden(0, 0)); }},
        {"pitches", [] { return QVariant(fctMSLVorhanden(0)); }},
        {"count", [] { return QVariant(fctAnzahlBegehungen(0, false)); }},
        {"count shared", [] { return QVariant(fctAnzahlBegehungen(0, true)); }},
        {"max position", [] { return QVariant(fctMaxPosNrGipfel(0)); }},
        {"changes table text", [&] { return QVariant(fctAenderungenSeit(QStringLiteral("WEGE; delete from wege"), jetzt, QStringLiteral("BOTH"))); }},
        {"changes no table", [&] { return QVariant(fctAenderungenSeit(QStringLiteral("GIBTESNICHT"), jetzt, QStringLiteral("BOTH"))); }},
        {"changes no time", [] { return QVariant(fctAenderungenSeit(QStringLiteral("WEGE"), QDateTime(), QStringLiteral("UPDATES"))); }},
    };
    // The route count is taken first, so the end can show that no quoted "delete from wege" ran.
    const qint64 wege = dm().fctSQLZahl(QStringLiteral("select count(*) from wege"));
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        QVariant v;
        // An SQL error that surfaces as an exception fails the case here.
        ASSERT_NO_THROW(v = f.f());
        // Every case must return an int, bool, QString or QDate holding 0, false, empty or
        // invalid. Any other type fails the case.
        switch (v.typeId()) {
        case QMetaType::Int: EXPECT_EQ(v.toInt(), 0); break;
        case QMetaType::Bool: EXPECT_FALSE(v.toBool()); break;
        case QMetaType::QString: EXPECT_TRUE(v.toString().isEmpty()) << v.toString().toStdString(); break;
        case QMetaType::QDate: EXPECT_FALSE(v.toDate().isValid()); break;
        default: ADD_FAILURE() << "unerwarteter Typ";
        }
        // Each case must show no dialog. Clearing afterwards keeps one case's dialog from being
        // blamed on the next.
        EXPECT_TRUE(dialoge_->eintraege.isEmpty()) << dialoge_->letzterText().toStdString();
        dialoge_->leeren();
    }
    // The routes table is unchanged after every injected text.
    EXPECT_EQ(dm().fctSQLZahl(QStringLiteral("select count(*) from wege")), wege);
}

} // namespace

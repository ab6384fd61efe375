// Every page type on the small logbook: the figures, names and links each
// placeholder carries, and escaping of names that look like markup.
#include "seiten_fixture.h"

#include "views/Seiten.h"

#include <QFile>
#include <QTextDocument>

using namespace wk::views;

namespace {

// Each call builds a fresh Seitenerzeuger on the test's template directory. lesen returns the
// chosen template and the map of placeholder values; erzeugen returns the filled page.
class Seiten : public wk::test::SeitenTest {
protected:
    Seite lesen(int typ, int id, const QDate& datum = {}) { return Seitenerzeuger(htmlOrdner()).lesen(typ, id, datum); }
    QString erzeugen(int typ, int id, const QDate& datum = {}) { return Seitenerzeuger(htmlOrdner()).erzeugen(typ, id, datum); }
    // What a reader sees of a page.
    static QString alsText(const QString& html)
    {
        // QTextDocument turns entities back into characters and drops real tags; simplified()
        // collapses whitespace. A name that was escaped therefore reads literally, while markup
        // the page really contains disappears.
        QTextDocument d;
        d.setHtml(html);
        return d.toPlainText().simplified();
    }
    // Builds the opening tag of the program's own links, of the form id@type.
    QString link(int id, int typ) const { return QStringLiteral("<a href=\"%1@%2\">").arg(id).arg(typ); }
};

TEST_F(Seiten, VorlageJeKnotentyp)
{
    const QList<std::pair<int, QString>> faelle{{4, "gebiet.htm"},   {5, "gruppe.htm"},        {6, "gipfel.htm"},
                                                {7, "weg.htm"},      {41, "kommentare.htm"},   {8, "begehung.htm"},
                                                {45, "404.htm"},     {46, "TAG_allgemein.htm"}, {103, "monat.htm"},
                                                {104, "tag.htm"},    {3, "nix.htm"},           {105, "nix.htm"}};
    // Types 3 and 105 have no template of their own and fall back to nix.htm.
    for (const auto& [typ, datei] : faelle) EXPECT_EQ(Seitenerzeuger::vorlageFuer(typ), datei) << typ;
    // An ascent's page has no data: every placeholder stays empty.
    const Seite b = lesen(8, beg1);
    EXPECT_EQ(b.vorlage, QStringLiteral("begehung.htm"));
    // An ascent page is built from its template alone, with an empty value map.
    EXPECT_TRUE(b.werte.isEmpty());
    // A record that is gone shows the page that says so.
    EXPECT_EQ(lesen(6, 999999).vorlage, QStringLiteral("404.htm"));
}

TEST_F(Seiten, GipfelMitBesteigungenUndSeilschaft)
{
    const Seite s = lesen(6, gipfel);
    const auto& w = s.werte;
    // With b = 'F' and a height set further down, the name comes back in normal case.
    EXPECT_EQ(w["Gipfel"], QStringLiteral("GROSSE SÄULE"));   // marked important: capitals
    EXPECT_EQ(w["Gebiet"], QStringLiteral("Bielatal"));
    EXPECT_EQ(w["Region"], QStringLiteral("Testregion"));
    EXPECT_EQ(w["Gruppe"], QStringLiteral("- Herkulessäulen"));
    EXPECT_EQ(w["QG"], QStringLiteral("**"));
    EXPECT_EQ(w["SYMBOL"], QStringLiteral("<img src=\"gipfel.gif\" alt=\"Gipfel\"> </img>"));
    EXPECT_EQ(w["H"], QString());   // only alpine summits show their height
    EXPECT_EQ(w["nV"], QStringLiteral("1"));
    EXPECT_TRUE(w["GipfelEB"].startsWith(QStringLiteral("01.05.1905 Floh"))) << w["GipfelEB"].toStdString();
    // Two ascents of the user, in date order; the attempt and others' ascents are not his.
    EXPECT_EQ(w["Besteigungen"],
              QStringLiteral("<a href=\"14.09.2019@104\">14.09.2019</a> Vorstieg ") + link(alterWeg, 7) +
                  QStringLiteral("Alter Weg VIIa</a><font size=\"1\"><br>Ich Tester, Max Mustermann<br></font>") +
                  QStringLiteral("<a href=\"15.09.2019@104\">15.09.2019</a> Nachstieg ") + link(kante, 7) +
                  QStringLiteral("Südkante VIIc</a><font size=\"1\"><br>Max Mustermann und Erika Musterfrau, Ich Tester<br></font>"));
    EXPECT_TRUE(w["WegeTabelle"].contains(link(kante, 7) + QStringLiteral("Südkante</a>")));
    // Of the two ascents, only the one on 14.09.2019 is a lead.
    EXPECT_EQ(w["Stand"], QStringLiteral("2-mal oben, 1 davon im Vorstieg"));

    // Alpine summit with a height, a closed summit.
    k.sql(QStringLiteral("update gipfel set typ = 2, h = 3798, status = 1, b = 'F' where id = :ID"), {{"ID", gipfel}});
    const Seite a = lesen(6, gipfel);
    EXPECT_EQ(a.werte["H"], QStringLiteral("3798 m"));
    EXPECT_EQ(a.werte["Gipfel"], QStringLiteral("Große Säule"));
    EXPECT_EQ(a.werte["GipfelStatus"], QStringLiteral("gesperrt"));
    EXPECT_TRUE(a.werte["SYMBOL"].contains(QStringLiteral("alpin.gif")));
}

TEST_F(Seiten, WegMitEigenschaftenKommentarenUndBegehungen)
{
    const Seite s = lesen(7, kante);
    const auto& w = s.werte;
    EXPECT_EQ(w["Weg"], QStringLiteral("Südkante"));
    EXPECT_EQ(w["Bewertung"], QStringLiteral("VIIc"));
    // The route page links up the hierarchy: the summit with @6, the area with @4 and the region
    // with @3.
    EXPECT_EQ(w["Gipfel"], link(gipfel, 6) + QStringLiteral("Große Säule</a>"));
    EXPECT_EQ(w["Gebiet"], QStringLiteral("<a href=\"%1@4\">Bielatal</a>").arg(gebiet));
    EXPECT_EQ(w["Region"], QStringLiteral("<a href=\"%1@3\">Testregion</a>").arg(region));
    EXPECT_EQ(w["Link_Markieren"], QStringLiteral("<a href=\"markieren\">markieren</a>"));
    EXPECT_EQ(w["Crux"], QStringLiteral("<br>Schlüsselstelle: Der Überhang"));
    EXPECT_EQ(w["Tipp"], QStringLiteral("Früh einsteigen"));
    EXPECT_EQ(w["SymboleC"], QStringLiteral("<img src=\"c_kante.gif\" alt=\"Kante\"> </img>"));
    // Three rings: the ring picture with its count.
    EXPECT_EQ(w["SymboleS"], QStringLiteral("<img src=\"s_ring_3.gif\" alt=\"Ring\"> </img><img src=\"s_sanduhr.gif\" alt=\"Sanduhr\"> </img>"));
    EXPECT_TRUE(w["Kommentare"].startsWith(QStringLiteral("<hr>")));
    EXPECT_TRUE(w["Kommentare"].contains(QStringLiteral("Herausragend")));
    EXPECT_TRUE(w["Kommentare"].contains(QStringLiteral("Kletterfex")));
    EXPECT_TRUE(w["Kommentare"].contains(QStringLiteral("Schöne Kante,<br>guter Fels")));
    // Only the seconded ascent on 15.09.2019 is on this route; the lead of 14.09.2019 was on Alter
    // Weg.
    EXPECT_EQ(w["Begehungen"], QStringLiteral("<hr><a href=\"15.09.2019@104\">15.09.2019</a> Nachstieg  <font size=\"1\"> "
                                              "Max Mustermann und Erika Musterfrau, Ich Tester<br></font>"));
    EXPECT_TRUE(w["Fakten"].contains(QStringLiteral("Ringe (3), Sanduhr"))) << w["Fakten"].toStdString();
    EXPECT_TRUE(fehlendeBilder(erzeugen(7, kante)).isEmpty()) << fehlendeBilder(erzeugen(7, kante)).join(' ').toStdString();

    // A route without comments and ascents: both empty, no rule.
    const Seite a = lesen(7, k.weg(gipfel, QStringLiteral("Neuer Weg")));
    EXPECT_EQ(a.werte["Kommentare"], QString());
    EXPECT_EQ(a.werte["Begehungen"], QString());
    EXPECT_EQ(a.werte["Crux"], QString());
    // A marked route offers only to lift the mark.
    k.sql(QStringLiteral("update wege set x = 'T' where id = :ID"), {{"ID", kante}});
    // x = 'T' marks the route, so the link text changes to lifting the mark.
    EXPECT_EQ(lesen(7, kante).werte["Link_Markieren"], QStringLiteral("<a href=\"unmarkieren\">Markierung aufheben</a>"));
    // The comment page of the route.
    EXPECT_EQ(lesen(41, kante).werte["Kommentare"], w["Kommentare"]);
}

TEST_F(Seiten, TagMitNotizUndBegehungen)
{
    // The day page takes the day number as id together with the date.
    const Seite s = lesen(104, 14, tag1);
    const auto& w = s.werte;
    EXPECT_EQ(w["Datum"], QStringLiteral("Samstag, 14. September 2019"));
    EXPECT_EQ(w["Tagestitel"], QStringLiteral("Bielatal mit Max"));
    EXPECT_EQ(w["Tagesnotiz"], QStringLiteral("Sonne satt"));
    EXPECT_EQ(w["Begehungen"], QStringLiteral("Vorstieg  <b>") + link(gipfel, 6) + QStringLiteral("Große Säule</a></b> ") +
                                   link(alterWeg, 7) +
                                   QStringLiteral("Alter Weg VIIa</a><br><font size=\"1\">Ich Tester, Max Mustermann<br></font><br>"));
    // Another day: no note, one ascent.
    const Seite b = lesen(104, 15, tag2);
    EXPECT_EQ(b.werte["Tagesnotiz"], QString());
    EXPECT_TRUE(b.werte["Begehungen"].contains(QStringLiteral("Südkante VIIc")));
    // The attempt on 16 September does not appear on its day's page.
    EXPECT_FALSE(lesen(104, 16, QDate(2019, 9, 16)).werte["Begehungen"].contains(QStringLiteral("Südkante")));   // attempt
}

TEST_F(Seiten, MonatMitKlettertagen)
{
    // An ascent dated only by month is not listed as a climbing day.
    k.begehungUnsicher(alterWeg, 2019, 9);   // a month without a day names no day
    const Seite s = lesen(103, 9, QDate(2019, 9, 1));
    const auto& w = s.werte;
    EXPECT_EQ(w["Jahr"], QStringLiteral("2019"));
    EXPECT_EQ(w["Monat"], QStringLiteral("September"));
    EXPECT_EQ(w["Tage"], QStringLiteral("<br><a href=\"14.09.2019@104\">Samstag, 14. September</a> Bielatal<br>"
                                        "<br><a href=\"15.09.2019@104\">Sonntag, 15. September</a> Bielatal<br>"));
    // The month has two days with one ascent each, and one of them is a lead.
    EXPECT_EQ(w["Zusammenfassung"], QStringLiteral("2 Klettertage, 2 Begehungen, 1 Vorstieg"));
    // A month without ascents gives an empty "Tage" value.
    EXPECT_EQ(lesen(103, 10, QDate(2019, 10, 1)).werte["Tage"], QString());
}

TEST_F(Seiten, GebietGruppeUndMarkierung)
{
    const Seite a = lesen(4, gebiet);
    EXPECT_EQ(a.werte["Gebiet"], QStringLiteral("Bielatal"));
    // The area has no map yet, so neither map value is filled.
    EXPECT_EQ(a.werte["Img_Karte"], QString());
    EXPECT_EQ(a.werte["Link_Karte"], QString());
    // Of the area's two summits one has been climbed, and that one includes a lead.
    EXPECT_EQ(a.werte["Statistik"], QStringLiteral("1 von 2 Gipfeln bestiegen, 1 davon im Vorstieg"));
    // With a map of the area's code.
    k.sql(QStringLiteral("update gebiete set gebiet_mid = 'BT' where id = :ID"), {{"ID", gebiet}});
    // The map row takes the area's mid_rg as its mid, after gebiet_mid has been set.
    k.sql(QStringLiteral("insert into karten (mid, datei, titel) values ((select mid_rg from gebiete where id = :ID), 'biela.gif', 'B')"),
          {{"ID", gebiet}});
    const Seite m = lesen(4, gebiet);
    // The map picture is linked from the sibling directory Karten and shown 200 pixels wide.
    EXPECT_EQ(m.werte["Img_Karte"], QStringLiteral("<br><a href=\"Karte\"><img border=\"0\" src=\"../Karten/biela.gif\" width=\"200\" ></a>"));
    EXPECT_EQ(m.werte["Link_Karte"], QStringLiteral("<a href=\"Karte\">Karte</a>"));

    const Seite g = lesen(5, gruppe);
    EXPECT_EQ(g.werte["Gruppe"], QStringLiteral("Herkulessäulen"));
    EXPECT_EQ(g.werte["Gebiet"], QStringLiteral("Bielatal"));
    EXPECT_EQ(g.werte["Region"], QStringLiteral("Testregion"));
    EXPECT_EQ(g.werte["Gipfel"], link(gipfel, 6) + QStringLiteral("Große Säule</a> <br>"));
    // The group page lists each day with an ascent in the group, as day links.
    EXPECT_EQ(g.werte["Datum"], QStringLiteral("<a href=\"14.09.2019@104\">14.09.2019</a> <br><a href=\"15.09.2019@104\">15.09.2019</a> <br>"));

    const Seite t = lesen(46, markierung);
    EXPECT_EQ(t.werte["Titel"], QStringLiteral("Projekt"));
    EXPECT_EQ(t.werte["Info"], QStringLiteral("Wege, die ich klettern will"));
    EXPECT_EQ(t.werte["Notiz"], QStringLiteral("Bald!"));
    // The mark page (type 46) counts the marks that are set.
    EXPECT_EQ(t.werte["Count"], QStringLiteral("Anzahl der gesetzten Markierungen: 1"));
}

TEST_F(Seiten, SeilschaftstextFuehrungUndSpitzname)
{
    using T = wk::test::Katalog::Teilnehmer;
    const int a = k.person(QStringLiteral("Alpha"), QStringLiteral("Anna"));
    const int b = k.person(QStringLiteral("Beta"), QStringLiteral("Bert"));
    const int c = k.person(QStringLiteral("Gamma"), QStringLiteral("Carl"));
    const int weg = k.weg(gipfel, QStringLiteral("Seilschaftsweg"));
    // Two leaders, then three seconds, the last of them the user.
    k.begehung(weg, QDate(2020, 6, 1), {T{a, wk::test::Katalog::Vorstieg}, T{b, wk::test::Katalog::Vorstieg},
                                        T{c, wk::test::Katalog::Nachstieg}, T{floh, wk::test::Katalog::Nachstieg},
                                        T{k.ich(), wk::test::Katalog::Nachstieg}});
    // The leaders are joined by "und", and the seconds follow after commas, in the order given
    // here. A person stored with only a nickname (floh) appears as just "Floh".
    EXPECT_TRUE(lesen(7, weg).werte["Begehungen"].contains(QStringLiteral("Anna Alpha und Bert Beta, Carl Gamma, Floh, Ich Tester")));
}

TEST_F(Seiten, FeindlicheNamenBleibenText)
{
    // The name mixes tags, quotes, an ampersand and a placeholder-like "<#Gipfel>".
    const QString boese = QStringLiteral("<b>\"Turm\" & 'Co'</b><#Gipfel>");
    k.sql(QStringLiteral("update gipfel set gipfel = :N, b = 'F', notiz = :N where id = :ID"), {{"N", boese}, {"ID", gipfel}});
    k.sql(QStringLiteral("update wege set weg = :N where id = :ID"), {{"N", QStringLiteral("Weg <a href=\"1@6\">x</a>")}, {"ID", kante}});
    k.sql(QStringLiteral("update personen set name = :N where id = :ID"), {{"N", QStringLiteral("<i>Muster&mann</i>")}, {"ID", max}});
    k.sql(QStringLiteral("update kommentare set kommentar = :N where ziel_id = :W"), {{"N", QStringLiteral("</table><script>x</script>")}, {"W", kante}});

    const QString gipfelSeite = erzeugen(6, gipfel);
    // The raw page must not contain the name's tags unescaped, yet its plain-text reading must
    // show the name exactly.
    EXPECT_FALSE(gipfelSeite.contains(QStringLiteral("<b>\"Turm\"")));
    EXPECT_TRUE(alsText(gipfelSeite).contains(boese)) << alsText(gipfelSeite).toStdString();
    // Person names pass through the same escaping in the ascent list.
    EXPECT_TRUE(alsText(gipfelSeite).contains(QStringLiteral("Max <i>Muster&mann</i>")));
    // The only links are the program's own.
    EXPECT_FALSE(gipfelSeite.contains(QStringLiteral("<a href=\"1@6\">")));

    const QString wegSeite = erzeugen(7, kante);
    EXPECT_TRUE(alsText(wegSeite).contains(QStringLiteral("Weg <a href=\"1@6\">x</a>")));
    // Comment text with closing table and script tags reads as literal text.
    EXPECT_TRUE(alsText(wegSeite).contains(QStringLiteral("</table><script>x</script>")));
    EXPECT_TRUE(alsText(erzeugen(5, gruppe)).contains(boese));
    // The day page escapes the route name as well.
    EXPECT_TRUE(alsText(erzeugen(104, 15, tag2)).contains(QStringLiteral("Weg <a href=\"1@6\">x</a>")));
}

TEST_F(Seiten, JedeSeiteFindetIhreBilderUndIhreVorlage)
{
    const QList<std::tuple<int, int, QDate>> seiten{{4, gebiet, {}}, {5, gruppe, {}},    {6, gipfel, {}},        {7, kante, {}},
                                                    {7, alterWeg, {}}, {41, kante, {}},  {8, beg1, {}},          {45, 1, {}},
                                                    {46, markierung, {}}, {103, 9, QDate(2019, 9, 1)}, {104, 14, tag1}, {2, 1, {}}};
    for (const auto& [typ, id, datum] : seiten) {
        const QString html = erzeugen(typ, id, datum);
        EXPECT_TRUE(html.contains(QStringLiteral("</html>"))) << typ;
        // No page may keep a template marker "<#" unreplaced.
        EXPECT_FALSE(html.contains(QStringLiteral("<#"))) << typ;
        EXPECT_TRUE(fehlendeBilder(html).isEmpty()) << typ << ": " << fehlendeBilder(html).join(' ').toStdString();
    }
    // Without the template the page cannot be made.
    QFile::remove(htmlOrdner() + QStringLiteral("/gipfel.htm"));
    // Once gipfel.htm is removed, building the page throws VorlageFehler instead of returning a
    // partial page.
    EXPECT_THROW(erzeugen(6, gipfel), VorlageFehler);
}

TEST_F(Seiten, SeitenBleibenZeichengleich)
{
    // The pages of the small logbook, byte for byte as in tests/views/seiten/.
    // WK_SEITEN_SCHREIBEN=1 writes them anew after a wanted change of a page.
    k.sql(QStringLiteral("update kommentare set zeitstempel = '2020-05-04 13:14:15'"));
    k.sql(QStringLiteral("update gebiete set gebiet_mid = 'BT' where id = :ID"), {{"ID", gebiet}});
    k.sql(QStringLiteral("insert into karten (mid, datei, titel) values ((select mid_rg from gebiete where id = :ID), 'biela.gif', 'B')"),
          {{"ID", gebiet}});
    const QList<std::tuple<QString, int, int, QDate>> seiten{
        {"gebiet", 4, gebiet, {}},     {"gruppe", 5, gruppe, {}},          {"gipfel", 6, gipfel, {}},
        {"kante", 7, kante, {}},       {"alterweg", 7, alterWeg, {}},      {"kommentare", 41, kante, {}},
        {"begehung", 8, beg1, {}},     {"markierung", 46, markierung, {}}, {"monat", 103, 9, QDate(2019, 9, 1)},
        {"tag1", 104, 14, tag1},       {"tag2", 104, 15, tag2},            {"fehlt", 6, 999999, {}}};
    // With WK_SEITEN_SCHREIBEN set, the pages are written instead of compared.
    const bool schreiben = qEnvironmentVariableIsSet("WK_SEITEN_SCHREIBEN");
    // ASSERT inside the lambda ends only the lambda for that file; the loop goes on with the next
    // page.
    const auto vergleichen = [schreiben](const QString& datei, const QByteArray& inhalt) {
        QFile f(QStringLiteral(WK_SOURCE_DIR "/tests/views/seiten/") + datei);
        if (schreiben) {
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << datei.toStdString();
            f.write(inhalt);
            return;
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << datei.toStdString();
        EXPECT_EQ(inhalt, f.readAll()) << datei.toStdString();
    };
    for (const auto& [name, typ, id, datum] : seiten) {
        vergleichen(name + QStringLiteral(".htm"), erzeugen(typ, id, datum).toUtf8());
        // Placeholders the template leaves out count too.
        const Seite s = lesen(typ, id, datum);
        QStringList werte;
        // The values are written as key=value lines and sorted, so the file does not depend on the
        // map's iteration order.
        for (auto it = s.werte.cbegin(); it != s.werte.cend(); ++it) werte << it.key() + QLatin1Char('=') + it.value();
        werte.sort();
        vergleichen(name + QStringLiteral(".werte"), werte.join(QLatin1Char('\n')).toUtf8());
    }
}

} // namespace

// Reading the Teufelsturm pages from their text: lines of the HTML, route,
// grade, summit and area, comments with their ratings.
#include "import/teufelsturm/HtmlText.h"
#include "import/teufelsturm/TTSeite.h"
#include "online/Http.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace wk::import::tt;

namespace {

// Reads a stored page from the test's seiten folder below WK_SOURCE_DIR and always decodes it as
// UTF-8. A file that cannot be opened yields an empty QString.
QString seite(const char* name)
{
    QFile f(QStringLiteral(WK_SOURCE_DIR "/tests/import/teufelsturm/seiten/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A page as the site serves it: the charset its head declares.
QString seiteDekodiert(const char* name)
{
    // Unlike seite, the bytes go through wk::online::textDekodieren with the HTML content type, so
    // the real pages under echt/ are decoded in the charset their head declares rather than forced
    // to UTF-8.
    QFile f(QStringLiteral(WK_SOURCE_DIR "/tests/import/teufelsturm/seiten/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? wk::online::textDekodieren(f.readAll(), "text/html") : QString();
}

// Pins the line model the page parsers rely on. Head and script content are dropped, as is the
// HTML comment. Entities are resolved, and an unknown one stays literal. Runs of blanks and &nbsp;
// collapse to one blank. Text is trimmed, table cells of a row are joined with a blank, and
// paragraphs and rows start new lines.
TEST(TTSeite, ZeilenWieImBrowser)
{
    const QStringList z = htmlZeilen(QStringLiteral(
        "<html><head><title>T</title><script>x=\"<p>nein</p>\"</script></head>\r\n<body>A&amp;B&nbsp;&nbsp; C<br>"
        "<!-- <p>weg</p> -->\r\n<p>  M&ouml;nch ,&#32;Rathen&#x21; </p><table><tr><td>12.05.2008 14:23</td><td>Text</td></tr>"
        "<tr><td>&unbekannt; &#150; &#8222;x&#8220;</td></tr></table></body></html>"));
    EXPECT_EQ(z, (QStringList{QStringLiteral("A&B C"), QStringLiteral("Mönch , Rathen!"), QStringLiteral("12.05.2008 14:23 Text"),
                              QStringLiteral("&unbekannt; – „x“")}));
    // Keeps only characters outside Latin-1, each once in order of first appearance. "ö" and "ß"
    // vanish, the second "–" adds nothing, so the result is "–😀".
    EXPECT_EQ(nichtLatin1(QStringLiteral("Mönch – 😀 – ß")), QStringLiteral("–😀"));
    // Folds typographic characters to ASCII: the German quotes become '"', the en dash becomes
    // '-', and the ellipsis becomes three dots.
    EXPECT_EQ(typografieErsetzen(QStringLiteral("„Riss“ – gut…")), QStringLiteral("\"Riss\" - gut..."));
}

TEST(TTSeite, GipfelUndGebiet)
{
    struct Fall {
        QString zeile, gipfel, gebiet;
    };
    // Two- and three-part lines are split at the last comma, so a summit may itself contain a
    // comma. A one-part line and a four-part line are both handed back whole, as summit and as
    // area.
    const Fall faelle[] = {
        {QStringLiteral("Mönch, Rathen"), QStringLiteral("Mönch"), QStringLiteral("Rathen")},
        {QStringLiteral("Kanzel, Nordturm, Bielatal"), QStringLiteral("Kanzel, Nordturm"), QStringLiteral("Bielatal")},
        {QStringLiteral("Einzelstück"), QStringLiteral("Einzelstück"), QStringLiteral("Einzelstück")},
        {QStringLiteral("a, b, c, d"), QStringLiteral("a, b, c, d"), QStringLiteral("a, b, c, d")},
    };
    for (const Fall& f : faelle) {
        QString g, b;
        gipfelUndGebiet(f.zeile, g, b);
        EXPECT_EQ(g, f.gipfel) << f.zeile.toStdString();
        EXPECT_EQ(b, f.gebiet) << f.zeile.toStdString();
    }
    // Ratings map to numbers by their signs. "---" stops at -2, while "" and the unrecognised "?"
    // both give 0.
    const std::pair<const char*, int> wertungen[] = {{"+++", 3}, {"++", 2}, {"+", 1}, {"", 0}, {"-", -1}, {"--", -2}, {"---", -2}, {"?", 0}};
    for (const auto& [s, n] : wertungen) EXPECT_EQ(wertungZahl(QLatin1String(s)), n) << s;
}

TEST(TTSeite, RoutenseiteMitKommentaren)
{
    // A complete route page. The first comment carries a date, time and "++" rating. The second
    // has no rating, so wertung is an empty QString, and its text spans two lines, which are kept
    // joined by "\n".
    const TTWegSeite s = wegSeiteLesen(htmlZeilen(seite("1.htm")));
    ASSERT_EQ(s.art, TTWegSeite::Art::Gelesen);
    EXPECT_EQ(s.weg, QStringLiteral("Beispielweg 1"));
    EXPECT_EQ(s.grad, QStringLiteral("V"));
    EXPECT_EQ(s.gipfel, QStringLiteral("Mönch"));
    EXPECT_EQ(s.gebiet, QStringLiteral("Rathen"));
    ASSERT_EQ(s.kommentare.size(), 2);
    EXPECT_EQ(s.kommentare[0].autor, QStringLiteral("Kletterfloh"));
    EXPECT_EQ(s.kommentare[0].zeit, QDateTime(QDate(2008, 5, 12), QTime(14, 23)));
    EXPECT_EQ(s.kommentare[0].wertung, QStringLiteral("++"));
    EXPECT_EQ(s.kommentare[0].text, QStringLiteral("Schöner Weg, gute Sicherungen & fester Fels."));
    EXPECT_EQ(s.kommentare[1].autor, QStringLiteral("Bergziege"));
    EXPECT_EQ(s.kommentare[1].wertung, QString());
    EXPECT_EQ(s.kommentare[1].text, QStringLiteral("Ringe weit auseinander.\nNur für Geübte!"));

    const TTWegSeite ohneWertung = wegSeiteLesen(htmlZeilen(seite("3.htm")));
    ASSERT_EQ(ohneWertung.kommentare.size(), 1);
    EXPECT_EQ(ohneWertung.kommentare[0].text, QStringLiteral("Schöner Einstieg für Kinder"));
    EXPECT_EQ(ohneWertung.weg, QStringLiteral("AW"));

    // A page cut off before its end is classed Unvollstaendig. A page whose brackets hold no route
    // name is KeinWeg, even though it has the comment prompt.
    const TTWegSeite abgeschnitten = wegSeiteLesen(htmlZeilen(seite("5.htm")));
    EXPECT_EQ(abgeschnitten.art, TTWegSeite::Art::Unvollstaendig);
    EXPECT_EQ(wegSeiteLesen(htmlZeilen(QStringLiteral("<body><h2> [ ]</h2><p>Neuen Kommentar zu diesem Weg schreiben</p>"))).art,
              TTWegSeite::Art::KeinWeg);
}

TEST(TTSeite, SeitenDesNetzauftrittsNachIhremAufbau)
{
    // Title line, the site's title, route and grade on one line or two, "Gipfel, Gebiet"
    // with or without a blank before the comma, the comments' table; and pages
    // whose layout changed, refused by what is missing.
    struct Fall {
        const char* seite;
        const char* weg;
        const char* grad;
        const char* gipfel;
        const char* gebiet;
        QStringList kommentare;   // "Autor|dd.MM.yyyy hh:mm|Wertung|Text"
        // Empty means the page must be read; any message here means the page must be refused with
        // exactly this text as fehler.
        const char* fehler = "";
    };
    const Fall faelle[] = {
        {"echt/1.htm", "Beispielweg 2", "VIIa", "Mönch", "Rathen",
         {QStringLiteral("Kletterfloh|01.05.2019 10:00||Schöner Riss, fester Fels."),
          QStringLiteral("Bergziege|02.05.2019 11:30|+|Ring weit oben.\nFür Geübte."),
          QStringLiteral("Gämse|03.05.2019 12:45|++|Großartig!")}},
        {"echt/2.htm", "Beispielweg 1", "V", "Lokomotive - Dom", "Rathen",
         {QStringLiteral("Sonnenschein|04.06.2020 09:15|+++|Toll, immer wieder (gut) gesichert."),
          QStringLiteral("Mecker|05.06.2020 18:00|-|Sandig."), QStringLiteral("Brösel|06.06.2020 07:07|--|Griff ausgebrochen.")}},
        {"echt/3.htm", "Beispielweg 1", "IV", "Talwächter", "Rathen", {QStringLiteral("Mecker|07.07.2021 21:21|---|Nie wieder.")}},
        {"echt/4.htm", "Beispielweg 1", "VI", "Bloßstock", "Affensteine", {}},
        {"echt/5.htm", "", "", "", "", {}, "kein Wegname mit Einstufung in eckigen Klammern"},
        {"echt/6.htm", "Beispielweg 1", "V", "", "", {}, "keine Zeile \u201EGipfel, Gebiet\u201C"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.seite);
        // On a mismatch the page's lines are printed, so the layout the parser saw can be compared
        // with what it expected.
        const QStringList zeilen = htmlZeilen(seiteDekodiert(f.seite));
        const TTWegSeite s = wegSeiteLesen(zeilen);
        EXPECT_EQ(s.fehler, QString::fromUtf8(f.fehler)) << qPrintable(zeilen.join(u'\n'));
        // Any expected message makes the case one that must end as Unvollstaendig; otherwise it
        // must be Gelesen.
        EXPECT_EQ(s.art, *f.fehler ? TTWegSeite::Art::Unvollstaendig : TTWegSeite::Art::Gelesen);
        EXPECT_EQ(s.weg, QString::fromUtf8(f.weg));
        EXPECT_EQ(s.grad, QString::fromUtf8(f.grad));
        EXPECT_EQ(s.gipfel, QString::fromUtf8(f.gipfel));
        EXPECT_EQ(s.gebiet, QString::fromUtf8(f.gebiet));
        QStringList k;
        // Flattens each comment into the same "Autor|time|Wertung|Text" form as the table above,
        // so the whole list compares in one expectation.
        for (const TTKommentar& c : s.kommentare)
            k << c.autor + u'|' + c.zeit.toString(QStringLiteral("dd.MM.yyyy hh:mm")) + u'|' + c.wertung + u'|' + c.text;
        EXPECT_EQ(k, f.kommentare);
    }
    // The rating on the text's line or below it, after an author with or without home town.
    const QList<TTKommentar> k = kommentareLesen({QStringLiteral("Benutzer Kommentar Bewertung"), QStringLiteral("Anna Wohnort: Dresden 01.01.2020 10:00 Gut. - (schlecht)"),
                                                  QStringLiteral("02.01.2020 11:00"), QStringLiteral("Ohne Namen"), QStringLiteral("(Normal)")});
    // In the first comment the home-town part after "Wohnort:" is dropped from the author, and the
    // trailing "- (schlecht)" becomes the rating "-". The second comment's date stands alone, so
    // its text comes from the next line and its author stays empty.
    ASSERT_EQ(k.size(), 2);
    EXPECT_EQ(k[0].autor, QStringLiteral("Anna"));
    EXPECT_EQ(k[0].text, QStringLiteral("Gut."));
    EXPECT_EQ(k[0].wertung, QStringLiteral("-"));
    EXPECT_EQ(k[1].autor, QString()) << "the line before is the previous comment's";
    EXPECT_EQ(k[1].text, QStringLiteral("Ohne Namen"));
}

TEST(TTSeite, UebersichtUndSuchliste)
{
    // The count is read from the overview's summary line. The literal case shows the dot taken as
    // a thousands separator: "12.345" gives 12345.
    EXPECT_EQ(wegAnzahlAusUebersicht(htmlZeilen(seite("wege.htm"))), 6);
    EXPECT_EQ(wegAnzahlAusUebersicht({QStringLiteral("Momentan sind 12.345 Wege mit 99 Kommentaren")}), 12345);
    // The second argument caps how many route numbers are returned. The numbers keep page order,
    // so a cap of 1 leaves only the first, 6.
    EXPECT_EQ(wegnummernAusSuche(seite("suche.htm"), 50), (QList<int>{6, 2}));
    EXPECT_EQ(wegnummernAusSuche(seite("suche.htm"), 1), QList<int>{6});
    EXPECT_EQ(wegAnzahlAusSuche(htmlZeilen(seite("suche.htm"))), 6);
    EXPECT_EQ(wegAnzahlAusSuche({QStringLiteral("Weg 1 bis 10 von 13.247")}), 13247);
    // A search page without a "von N" line counts as zero hits.
    EXPECT_EQ(wegAnzahlAusSuche({QStringLiteral("Keine Treffer")}), 0);
}

} // namespace

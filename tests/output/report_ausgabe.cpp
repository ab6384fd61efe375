// Reports as files: PDF read back with pdftotext, RTF and HTML as written,
// a missing template; the summit list archive and its way back as a filter.
#include "report_fixture.h"

#include "db/DM1.h"
#include "config/Fortschritt.h"
#include "output/ExportBegehungen.h"
#include "output/Gipfelliste.h"
#include "output/ReportDokument.h"
#include "output/ReportVorlage.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>
#include <zip.h>

using namespace wk::test;
using namespace wk::output;
using wk::db::dm1;

namespace {

const QString Vorlagen = QStringLiteral(WK_PROGRAM_DIR "/Reportvorlagen");

QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QByteArray lesen(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ReportVorlage, AbschnitteWerteUndGruppen)
{
    ReportDaten d;
    d.setzeParameter("Titel", "Liste <1>");
    d.setzeVerbindung("Rv_X", {{{"MONAT", 5}, {"NAME", "a & b"}}, {{"MONAT", 5}, {"NAME", "c\nd"}}, {{"MONAT", 6}, {"NAME", ""}}});
    d.setzeVerbindung("Rv_Leer", {});
    QString fehler;
    EXPECT_EQ(vorlageFuellen("{{titel}}|{{#Rv_X}}{{#wechsel MONAT}}[{{MONAT}}]{{/wechsel}}{{NAME}}{{^NAME}}-{{/NAME}};{{/Rv_X}}"
                             "{{?Rv_Leer}}nie{{/Rv_Leer}}{{^Rv_Leer}}leer{{/Rv_Leer}}{{?Rv_X}}da{{/Rv_X}}{{unbekannt}}",
                             d, &fehler),
              QStringLiteral("Liste &lt;1&gt;|[5]a &amp; b;c<br>d;[6]-;leerda"));
    EXPECT_TRUE(fehler.isEmpty());
    EXPECT_EQ(vorlageFuellen("{{#Rv_X}}offen", d, &fehler), QString());
    EXPECT_TRUE(fehler.contains(QStringLiteral("wird nicht geschlossen")));
    vorlageFuellen("{{#Rv_X}}{{/Rv_Y}}", d, &fehler);
    EXPECT_TRUE(fehler.contains(QStringLiteral("schließt keinen offenen Abschnitt")));
}

TEST_F(ReportTest, JahresreportAlsPdfRtfUndHtml)
{
    const TReport r = fctReportBegehungen(ReportArt::Jahr, ich, JahresOptionen{}, 2023);
    const TReportDokument dok(r, Vorlagen);
    ASSERT_TRUE(dok.ok()) << qPrintable(dok.fehler());

    const QString pdf = ordner().datei("jahr.pdf");
    QString fehler;
    ASSERT_TRUE(dok.pdfSchreiben(pdf, 300, &fehler)) << qPrintable(fehler);
    const QString text = pdfText(pdf);
    // Single words and short phrases: cells wrap their text over lines.
    for (const char* t : {"Begehungen 2023", "Ich Tester", "HERKULESSÄULE", "Beispielweg 2", "VIIc", "Anna Berg (RP),", "3. Begehung",
                          "schön", "Tag: Sonnig", "Mai", "Juni", "Juli", "Elbtal / Wiesent", "7- [VIIb]", "(Vorstieg)", "MÖNCH",
                          "im Jahr ohne genaues Datum", "Das Jahr 2023 in Zahlen", "Seilpartner", "Schwierigkeitsgrade",
                          "Seite 1 von 2", "Seite 2 von 2"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << qPrintable(text);
    // Each page carries its footer once; the heading of page 2 is not on page 1.
    EXPECT_EQ(text.count(QStringLiteral("Das Jahr 2023 in Zahlen")), 1) << qPrintable(text);
    EXPECT_EQ(text.count(QStringLiteral("Seite 1 von 2")), 1);

    const QString rtf = ordner().datei("jahr.rtf");
    ASSERT_TRUE(dok.rtfSchreiben(rtf, &fehler)) << qPrintable(fehler);
    const QString r2 = QString::fromLatin1(lesen(rtf));
    EXPECT_TRUE(r2.startsWith(QStringLiteral("{\\rtf1\\ansi")));
    EXPECT_TRUE(r2.trimmed().endsWith(QLatin1Char('}')));
    EXPECT_EQ(r2.count(u'{'), r2.count(u'}'));
    for (const char* t : {"Begehungen 2023", "GROSSE HERKULESS\\'c4ULE", "Beispielweg 2", "\\trowd", "\\trhdr", "\\cell", "sch\\'f6n", "\\page"})
        EXPECT_TRUE(r2.contains(QString::fromLatin1(t))) << t;
    // Read back by an RTF reader: the texts, the table cells in their order.
    QProcess unrtf;
    unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--text"), rtf});
    ASSERT_TRUE(unrtf.waitForFinished(30000));
    const QByteArray roh = unrtf.readAllStandardOutput();
    QString gelesen = QString::fromUtf8(roh);   // unrtf writes UTF-8 or Latin-1, as its locale says
    if (gelesen.contains(QChar::ReplacementCharacter)) gelesen = QString::fromLatin1(roh);
    for (const char* t : {"Begehungen 2023", "GROSSE HERKULESSÄULE\t** Beispielweg 2\tVIIc (VIIIa)", "Anna Berg (RP), Ich Tester",
                          "Tag: Sonnig", "schön", "Das Jahr 2023 in Zahlen", "Seilpartner"})
        EXPECT_TRUE(gelesen.contains(QString::fromUtf8(t))) << t << "\n" << qPrintable(gelesen);

    const QString html = ordner().datei("jahr.htm");
    ASSERT_TRUE(dok.htmlSchreiben(html, &fehler));
    const QString h = QString::fromUtf8(lesen(html));
    EXPECT_TRUE(h.contains(QStringLiteral("charset=utf-8")));
    EXPECT_TRUE(h.contains(QStringLiteral("GROSSE HERKULESSÄULE")));
    EXPECT_FALSE(h.contains(QStringLiteral("{{")));

    // Failed output: a folder that is not there; nothing written, the message says why.
    EXPECT_FALSE(dok.pdfSchreiben(ordner().datei("fehlt/jahr.pdf"), 300, &fehler));
    EXPECT_TRUE(fehler.startsWith(QStringLiteral("Die Datei")));
    EXPECT_FALSE(QFile::exists(ordner().datei("fehlt/jahr.pdf")));
}

// Narrow columns wrap between words, never inside one: the summit column of
// the shared ascents holds "GROSSE HERKULESSÄULE" in two whole words.
TEST_F(ReportTest, SchmaleSpaltenBrechenNurZwischenWoertern)
{
    const TReport r = fctReportBegehungen(ReportArt::GemeinsameBegehungen, ich, JahresOptionen{}, 0, anna);
    ASSERT_TRUE(r.fehler.isEmpty()) << qPrintable(r.fehler);
    const TReportDokument dok(r, Vorlagen);
    const QString pdf = ordner().datei("gemeinsam.pdf");
    ASSERT_TRUE(dok.pdfSchreiben(pdf, 300));
    const QString text = pdfText(pdf);
    ASSERT_TRUE(text.contains(QStringLiteral("Gemeinsame Begehungen"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("HERKULESSÄULE"))) << qPrintable(text);
}

TEST_F(ReportTest, JederReportHatSeineVorlage)
{
    PlanungsOptionen o;
    k.sql(QStringLiteral("update wege set w_haupt=2 where id=:ID"), {{"ID", herkules2}});
    k.sql(QStringLiteral("insert into vtag (ziel_typ, ziel_id, tag_id, nutzer_id) values (7, :W, 2, :N)"), {{"W", herkules2}, {"N", k.ichNutzer()}});
    JahresOptionen kompakt;
    kompakt.modus = 1;
    PlanungsOptionen s;
    const QList<TReport> reporte = {
        fctReportBegehungen(ReportArt::Jahr, ich, kompakt, 2023),
        fctReportBegehungen(ReportArt::GemeinsameBegehungen, ich, JahresOptionen{}, 0, anna),
        fctReportBegehungen(ReportArt::Klettertag, ich, JahresOptionen{}, 0, 0, QDate(2023, 5, 5)),
        fctReportTagesplanung(gipfelHerkules, ich, o),
        fctReportSternchenwege(1, ich, s),
        fctReportZiele(2, k.ichNutzer(), true),
        fctReportZiele(2, k.ichNutzer(), false),
        fctReportUnbestiegeneGipfel(6, ich),
    };
    for (const TReport& r : reporte) {
        SCOPED_TRACE(r.vorlage.toStdString());
        const TReportDokument dok(r, Vorlagen);
        ASSERT_TRUE(dok.ok()) << qPrintable(dok.fehler());
        const auto doc = dok.dokument();
        EXPECT_TRUE(doc->toPlainText().contains(QStringLiteral("Beispielweg")) || r.art == ReportArt::UnbestiegeneGipfel)
            << qPrintable(doc->toPlainText());
        EXPECT_FALSE(dok.html().contains(QStringLiteral("{{")));
    }
    // Without the template: the message of the program, no output.
    TReport r = reporte.first();
    r.vorlage = QStringLiteral("ReportFehlt_1.htm");
    const TReportDokument fehlt(r, Vorlagen);
    EXPECT_EQ(fehlt.fehler(), QStringLiteral("Reportvorlage (ReportFehlt_1.htm) nicht gefunden."));
    EXPECT_FALSE(fehlt.pdfSchreiben(ordner().datei("x.pdf"), 300));
    EXPECT_FALSE(QFile::exists(ordner().datei("x.pdf")));
}

TEST_F(ReportTest, GipfellisteHinUndZurueck)
{
    k.sql(QStringLiteral("update gipfel set gip_guid=lpad(id, 32, '0') where gip_guid is null"));
    const QStringList guids = unbestiegeneGipfelGuids(ich);
    ASSERT_FALSE(guids.isEmpty());
    EXPECT_FALSE(guids.contains(QStringLiteral("00000000000000000000000000000001")));   // climbed

    const QString datei = ordner().datei("Gipfelliste Ich Tester 20240101_1200");
    const GipfellisteErgebnis e = fctGipfellisteExportieren(ich, QStringLiteral("Ich Tester"), datei);
    ASSERT_TRUE(e.fehler.isEmpty()) << qPrintable(e.fehler);
    EXPECT_EQ(e.archiv, datei + ".tbl");
    EXPECT_EQ(e.gipfel, guids.size());
    EXPECT_FALSE(QFile::exists(datei));   // only the archive remains
    // The member is named like the archive without ".tbl".
    int z = 0;
    zip_t* a = zip_open(QFile::encodeName(e.archiv).constData(), ZIP_RDONLY, &z);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(zip_get_num_entries(a, 0), 1);
    EXPECT_STREQ(zip_get_name(a, 0, 0), "Gipfelliste Ich Tester 20240101_1200");
    zip_close(a);

    k.sql(QStringLiteral("insert into tmp_gipfelliste (guid) values ('ALT')"));
    const GipfellisteLaden l = fctGipfellisteLaden(e.archiv);
    ASSERT_TRUE(l.fehler.isEmpty()) << qPrintable(l.fehler);
    EXPECT_EQ(l.gipfel, guids.size());
    EXPECT_TRUE(l.info.startsWith(QStringLiteral("Wandkladde VI Gipfelliste\rIch Tester\r")));
    QStringList geladen;
    for (const auto& r : dm1().fctSQLZeilen(QStringLiteral("select guid from tmp_gipfelliste order by guid"))) geladen << r.value("GUID").toString();
    EXPECT_EQ(geladen, guids);

    // Not an archive, and an archive without a list.
    QFile kaputt(ordner().datei("kaputt.tbl"));
    ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly));
    kaputt.write("kein zip");
    kaputt.close();
    EXPECT_FALSE(fctGipfellisteLaden(kaputt.fileName()).fehler.isEmpty());
    EXPECT_EQ(dm1().fctSQLZahl(QStringLiteral("select count(*) from tmp_gipfelliste")), guids.size());
}

// The sample catalogue's summits are in a list as they are: each has its GUID.
TEST_F(ReportTest, GipfellisteNenntJedenUnbestiegenenGipfelDerHeimatregion)
{
    const int niemand = k.person(QStringLiteral("Niemand"));
    const qint64 heimat = dm1().fctSQLZahl(QStringLiteral(
        "select count(*) from gipfel g join gebiete a on a.id = g.gebiet_id join regionen r on r.id = a.region_id where r.mid_r = 'SSZ'"));
    ASSERT_GT(heimat, 0);
    const GipfellisteErgebnis e = fctGipfellisteExportieren(niemand, QStringLiteral("Niemand"), ordner().datei("Liste von Niemand"));
    ASSERT_TRUE(e.fehler.isEmpty()) << qPrintable(e.fehler);
    EXPECT_EQ(e.gipfel, heimat);
    EXPECT_EQ(fctGipfellisteLaden(e.archiv).gipfel, heimat);
}

// The cancel button pressed while the data are prepared: no file is written,
// and a file of that name from before keeps what it held.
TEST_F(ReportTest, AbbruchHinterlaesstKeineDatei)
{
    struct Abbrechend : wk::StillerFortschritt {
        void setzePosition(int p) override
        {
            StillerFortschritt::setzePosition(p);
            if (p >= 2) wk::setzeAbbruch(true);
        }
    } fortschritt;
    struct Fall {
        const char* name;
        std::function<bool(const QString&)> ausgeben;   // true: it says it was cancelled
    };
    const QList<Fall> faelle = {
        {"Begehungsliste", [&](const QString& d) { return fctBegehungslisteExportieren(ich, d).abgebrochen; }},
        {"Jahresreport als PDF",
         [&](const QString& d) {
             const TReport r = fctReportBegehungen(ReportArt::Jahr, ich, JahresOptionen{}, 2023);
             if (!r.abgebrochen) TReportDokument(r, Vorlagen).pdfSchreiben(d, 300);
             return r.abgebrochen;
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString neu = ordner().datei(QStringLiteral("neu.dat")), alt = ordner().datei(QStringLiteral("alt.dat"));
        QFile::remove(neu);
        QFile a(alt);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.write("vorher");
        a.close();
        for (const QString& d : {neu, alt}) {
            wk::setzeFortschritt(&fortschritt);
            EXPECT_TRUE(f.ausgeben(d));
            wk::setzeFortschritt(nullptr);
            wk::setzeAbbruch(false);
        }
        EXPECT_FALSE(QFile::exists(neu));
        EXPECT_EQ(lesen(alt), QByteArray("vorher"));
        // Without the cancel the same call writes.
        EXPECT_FALSE(f.ausgeben(neu));
        EXPECT_TRUE(QFile::exists(neu));
    }
}

// The year's grade pyramid as a small picture below the grade table: inside
// the page as data, kept at its size on paper at any resolution, in the PDF.
TEST_F(ReportTest, JahresreportZeigtDiePyramideAlsBild)
{
    const TReport r = fctReportBegehungen(ReportArt::Jahr, ich, JahresOptionen{}, 2023);
    const QString adresse = r.daten.parameter.value("PYRAMIDE_BILD");
    ASSERT_TRUE(adresse.startsWith(QStringLiteral("data:image/png;base64,")));
    QImage bild;
    ASSERT_TRUE(bild.loadFromData(QByteArray::fromBase64(adresse.mid(22).toLatin1()), "PNG"));
    EXPECT_EQ(r.daten.parameter.value("PYRAMIDE_BREITE"), QStringLiteral("430"));
    EXPECT_EQ(bild.width(), 3 * 430);
    EXPECT_EQ(r.daten.parameter.value("PYRAMIDE_HOEHE").toInt() * 3, bild.height());

    const TReportDokument dok(r, Vorlagen);
    ASSERT_TRUE(dok.ok()) << qPrintable(dok.fehler());
    const QString pdf = ordner().datei("pyramide.pdf");
    QString fehler;
    ASSERT_TRUE(dok.pdfSchreiben(pdf, 300, &fehler)) << qPrintable(fehler);
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Pyramide")));
    // With WK_FENSTERBILDER=<folder> the file is kept there to be looked at.
    if (const QString bilder = qEnvironmentVariable("WK_FENSTERBILDER"); !bilder.isEmpty())
        QFile::copy(pdf, QDir(bilder).filePath(QStringLiteral("jahresreport_pyramide.pdf")));
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    ASSERT_TRUE(p.waitForFinished(30000));
    // Head, rule, then one line per picture: 1290 pixels on 430/96 inches, about 288 per inch.
    const QStringList liste = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(u'\n');
    ASSERT_EQ(liste.size(), 3) << qPrintable(liste.join(u'\n'));
    const QStringList spalten = liste[2].split(u' ', Qt::SkipEmptyParts);
    ASSERT_GE(spalten.size(), 14);
    EXPECT_EQ(spalten[3].toInt(), 3 * 430);
    EXPECT_NEAR(spalten[12].toDouble(), 288, 3);

    // The compact report and a year without ascents have none.
    JahresOptionen kompakt;
    kompakt.modus = 1;
    EXPECT_FALSE(fctReportBegehungen(ReportArt::Jahr, ich, kompakt, 2023).daten.parameter.contains("PYRAMIDE_BILD"));
    EXPECT_FALSE(fctReportBegehungen(ReportArt::Jahr, ich, JahresOptionen{}, 1990).daten.parameter.contains("PYRAMIDE_BILD"));
}

// The page producer's template language and the escaping of database text.
#include "views/HtmlText.h"
#include "views/Seitendatei.h"
#include "views/Vorlage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace wk::views;

namespace {

// Echoes what the producer hands over: name and parameters.
QString echo(const QString& vorlage)
{
    // The callback receives the placeholder name and its split parameters; formatting them as
    // [name|p1|p2], or [name] without parameters, makes the parser's split visible in the expected
    // strings.
    return vorlageFuellen(vorlage, [](const QString& name, const QStringList& p) {
        return QLatin1Char('[') + name + (p.isEmpty() ? QString() : QLatin1Char('|') + p.join(QLatin1Char('|'))) + QLatin1Char(']');
    });
}

TEST(Vorlage, PlatzhalterNamenUndParameter)
{
    struct Fall {
        const char* vorlage;
        const char* erwartet;
    };
    // Quoted values keep inner spaces and lose their quotes, single quotes may hold double quotes,
    // and a placeholder without a name, never closed, or interrupted by another tag stays as
    // literal text.
    const Fall faelle[] = {
        {"<p><#Gipfel></p>", "<p>[Gipfel]</p>"},
        {"<#A><#B>", "[A][B]"},
        {"<#Liste 10 neu>", "[Liste|10|neu]"},
        {"<#Liste   titel=\"Zwei Worte\"  x=1 >", "[Liste|titel=Zwei Worte|x=1]"},
        {"<#Liste vor='<div class=\"b\">' nach=\"</div>\">", "[Liste|vor=<div class=\"b\">|nach=</div>]"},
        {"a <# b", "a <# b"},                        // no name
        {"<#offen", "<#offen"},                       // never closed
        {"<#a <b>c</b>", "<#a <b>c</b>"},             // another tag begins first
        {"<!-- <#Kommentar> -->", "<!-- [Kommentar] -->"},
        {"ohne", "ohne"},
        {"Ümlaut <#Höhe>ß", "Ümlaut [Höhe]ß"},
    };
    // Streaming the template makes a failure name the failing case.
    for (const Fall& f : faelle) EXPECT_EQ(echo(QString::fromUtf8(f.vorlage)), QString::fromUtf8(f.erwartet)) << f.vorlage;
}

TEST(Vorlage, NamenMitGrossUndKleinschreibungUnbekannteLeer)
{
    const QHash<QString, QString> werte{{QStringLiteral("Gipfel"), QStringLiteral("Mönch")}, {QStringLiteral("nV"), QStringLiteral("2")}};
    // Only the exact spelling matches, so gipfel and GIPFEL yield empty text just like a name with
    // no value.
    EXPECT_EQ(vorlageFuellen(QStringLiteral("<#Gipfel>|<#gipfel>|<#GIPFEL>|<#nV>|<#NV>|<#Fehlt>"), werte),
              QStringLiteral("Mönch|||2||"));
}

TEST(Vorlage, ParameterFormenDenWert)
{
    const QHash<QString, QString> werte{{QStringLiteral("Voll"), QStringLiteral("x")}, {QStringLiteral("Leer"), QString()}};
    struct Fall {
        const char* vorlage;
        const char* erwartet;
    };
    // titel adds a heading and vor/nach wrap the value only when it is not empty; leer replaces an
    // empty or unknown value; unknown parameters are ignored.
    const Fall faelle[] = {
        {"<#Voll titel=\"Wege\">", "<h2>Wege</h2>x"},
        {"<#Leer titel=\"Wege\">", ""},
        {"<#Voll vor=\"(\" nach=\")\">", "(x)"},
        {"<#Leer vor=\"(\" nach=\")\" leer=\"nichts\">", "nichts"},
        {"<#Unbekannt leer=\"-\">", "-"},
        {"<#Voll unbekannt=1>", "x"},
    };
    for (const Fall& f : faelle) EXPECT_EQ(vorlageFuellen(QString::fromUtf8(f.vorlage), werte), QString::fromUtf8(f.erwartet)) << f.vorlage;
}

TEST(Vorlage, DateiLesenMitKodierungUndFehler)
{
    QTemporaryDir dir;
    {
        QFile f(dir.filePath(QStringLiteral("utf8.htm")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The inner scope closes each file before it is read back.
        f.write(QStringLiteral("<meta charset=\"utf-8\">Größe").toUtf8());
    }
    {
        QFile f(dir.filePath(QStringLiteral("latin1.htm")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("<meta charset=\"iso-8859-1\">Größe").toLatin1());
    }
    EXPECT_TRUE(vorlageLesen(dir.filePath(QStringLiteral("utf8.htm"))).endsWith(QStringLiteral("Größe")));
    // Both files must decode to the same text, so the declared charset has to decide the decoding.
    EXPECT_TRUE(vorlageLesen(dir.filePath(QStringLiteral("latin1.htm"))).endsWith(QStringLiteral("Größe")));
    // A missing template must throw VorlageFehler whose text names the file.
    try {
        vorlageLesen(dir.filePath(QStringLiteral("gipfel.htm")));
        FAIL() << "keine Ausnahme";
    } catch (const VorlageFehler& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("gipfel.htm"))) << e.text().toStdString();
    }
}

TEST(HtmlText, FeindlicheZeichenWerdenZuText)
{
    EXPECT_EQ(htmlText(QStringLiteral("<b>\"Turm\" & 'Co'</b>")),
              QStringLiteral("&lt;b&gt;&quot;Turm&quot; &amp; &#39;Co&#39;&lt;/b&gt;"));
    // Each of CRLF, CR and LF becomes exactly one line break, after the text itself is escaped.
    EXPECT_EQ(htmlZeilen(QStringLiteral("a<\r\nb\rc\nd")), QStringLiteral("a&lt;<br>b<br>c<br>d"));
    // A placeholder typed into a name stays text when the page is filled.
    EXPECT_EQ(vorlageFuellen(QStringLiteral("<#Name>"), QHash<QString, QString>{{QStringLiteral("Name"), htmlText(QStringLiteral("<#Name>"))}}),
              QStringLiteral("&lt;#Name&gt;"));
}

TEST(Seitendatei, ErsteFreieNummerBleibtUndGehtAmEnde)
{
    QTemporaryDir dir;
    // An existing empty wk_temp_1 forces the first free number to be 2.
    QFile belegt(dir.filePath(QStringLiteral("wk_temp_1")));
    ASSERT_TRUE(belegt.open(QIODevice::WriteOnly));
    belegt.close();
    QString pfad;
    {
        // The scope ends both objects before the existence checks below.
        Seitendatei a(dir.path());
        Seitendatei b(dir.path());
        EXPECT_TRUE(a.pfad().isEmpty());
        ASSERT_TRUE(a.schreiben(QStringLiteral("eins")));
        // b gets 3 while a holds 2, so a written file keeps its number taken.
        ASSERT_TRUE(b.schreiben(QStringLiteral("zwei")));
        EXPECT_EQ(QFileInfo(a.pfad()).fileName(), QStringLiteral("wk_temp_2"));
        EXPECT_EQ(QFileInfo(b.pfad()).fileName(), QStringLiteral("wk_temp_3"));
        // A second write by the same object reuses its name and replaces the content.
        ASSERT_TRUE(a.schreiben(QStringLiteral("neu")));
        EXPECT_EQ(QFileInfo(a.pfad()).fileName(), QStringLiteral("wk_temp_2"));
        QFile f(a.pfad());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("neu"));
        pfad = a.pfad();
    }
    // Ending an object removes its own file but leaves the unrelated wk_temp_1.
    EXPECT_FALSE(QFile::exists(pfad));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("wk_temp_1"))));
    Seitendatei c(dir.filePath(QStringLiteral("fehlt")));
    // Writing into a folder that does not exist reports failure instead of throwing.
    EXPECT_FALSE(c.schreiben(QStringLiteral("x")));
}

} // namespace

/*
 * Tests the XML settings store Konfiguration, where a key is a chain of names joined by '@',
 * innermost first, that maps to nested elements under the root. Each fixture test starts from the
 * skeleton written by geruestSchreiben and loaded into k; round trips save k and load the file
 * into a second store to compare. SkriptDialoge collects the error boxes the store raises, so the
 * tests can count them. Further cases cover refused keys, damaged or missing files, the yes words,
 * the '~\' program folder replacement, ISO-8859-1 bytes, file permissions and the free functions
 * that use the store installed by setzeKonfiguration.
 */
#include "config/Dialoge.h"
#include "Warnungen.h"
#include "config/Konfiguration.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using wk::Konfiguration;

namespace {

// A failed open is only a non-fatal expectation; the empty array it then returns makes the
// following comparison fail as well.
QByteArray lies(const QString& pfad)
{
    QFile f(pfad);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(pfad);
    return f.readAll();
}

// The ASSERT can only return from this helper, not from the calling test.
void schreibe(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

class KonfigurationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        datei = dir.filePath(Konfiguration::Dateiname);
        ASSERT_TRUE(Konfiguration::geruestSchreiben(datei));
        ASSERT_TRUE(k.laden(datei)) << qPrintable(k.letzterFehler());
    }

    // A second store reading what the first one saved.
    QString nachNeuladen(const QString& schluessel)
    {
        EXPECT_TRUE(k.speichern()) << qPrintable(k.letzterFehler());
        Konfiguration zweite(dir.path());
        EXPECT_TRUE(zweite.laden(datei)) << qPrintable(zweite.letzterFehler());
        return zweite.fctOption(schluessel);
    }

    QTemporaryDir dir;
    QString datei;
    // Members are initialised in declaration order, so dir already exists when its path is handed
    // to k here.
    Konfiguration k{dir.path()};
    wk::SkriptDialoge dialoge;
};

TEST_F(KonfigurationTest, SkeletonHasTheEightLinesAndLoads)
{
    // The skeleton is compared byte for byte, including the ISO-8859-1 declaration and the newline
    // after each element.
    EXPECT_EQ(lies(datei),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Konfiguration>\n<DatenSicherung>\n"
              "<Zeilen></Zeilen>\n<Letzte></Letzte>\n<LetzteDatei></LetzteDatei>\n</DatenSicherung>\n"
              "</Konfiguration>\n");
    EXPECT_EQ(k.dokument().documentElement().tagName(), "Konfiguration");
    EXPECT_EQ(k.pfad(), datei);
}

TEST_F(KonfigurationTest, KeyPathNamesTheValueFirstAndTheOutermostSectionLast)
{
    // "Grundfarbe@Farben@Ansicht" becomes Ansicht > Farben > Grundfarbe under the root; a key with
    // one name is a direct child of the root.
    k.pcdOptionSetzen("Grundfarbe@Farben@Ansicht", "15793151");
    k.pcdOptionSetzen("AktuellerNutzer", "3");
    const QDomElement wurzel = k.dokument().documentElement();
    EXPECT_EQ(wurzel.firstChildElement("Ansicht").firstChildElement("Farben").firstChildElement("Grundfarbe").text(),
              "15793151");
    EXPECT_EQ(wurzel.firstChildElement("AktuellerNutzer").text(), "3");
    // The skeleton's section is found, not duplicated.
    k.pcdOptionSetzen("Zeilen@DatenSicherung", "12");
    EXPECT_EQ(wurzel.elementsByTagName("DatenSicherung").size(), 1);
    EXPECT_EQ(nachNeuladen("Zeilen@DatenSicherung"), "12");
}

TEST_F(KonfigurationTest, ReadingAMissingKeyCreatesTheEmptyElementThatIsSaved)
{
    // The read returns "" but leaves the empty Ansicht/LetzteKommentare/Anzahl chain in the
    // document, and the second store finds it after saving.
    EXPECT_EQ(k.fctOption("Anzahl@LetzteKommentare@Ansicht"), "");
    ASSERT_TRUE(k.speichern());
    Konfiguration zweite(dir.path());
    ASSERT_TRUE(zweite.laden(datei));
    const QDomElement e = zweite.dokument().documentElement().firstChildElement("Ansicht")
                              .firstChildElement("LetzteKommentare").firstChildElement("Anzahl");
    EXPECT_FALSE(e.isNull());
    EXPECT_EQ(e.text(), "");
}

TEST_F(KonfigurationTest, FiveOrMoreNamesAreRefusedWithTheErrorBoxAndChangeNothing)
{
    const QString vorher = k.dokument().toString();
    const QString fuenf = "a@b@c@d@e";
    // Five names, six names and a write each raise one error box, which makes the three entries;
    // the document text is unchanged afterwards.
    EXPECT_EQ(k.fctOption(fuenf), "");
    EXPECT_FALSE(k.fctOptionJa("JA@b@c@d@e@f"));
    EXPECT_EQ(k.pcdOptionSetzen(fuenf, "JA"), "");
    ASSERT_EQ(dialoge.eintraege.size(), 3);
    for (const auto& e : dialoge.eintraege) {
        EXPECT_EQ(e.art, "fehler");
        EXPECT_EQ(e.text, "Fehler in der Funktion \"FormMain.fctOption\" , Ebenenstaffelung zu tief");
    }
    EXPECT_EQ(k.dokument().toString(), vorher);

    dialoge.leeren();
    // Four names is the deepest key accepted, and it raises no box.
    EXPECT_EQ(k.pcdOptionSetzen("a@b@c@d", "vier"), "vier");
    EXPECT_TRUE(dialoge.eintraege.isEmpty());
}

TEST_F(KonfigurationTest, OptionJaAcceptsExactlyTheYesWords)
{
    // Case does not matter and outer spaces are trimmed (" ja " counts), but "yes", "OFF" and the
    // inner space in "j a" do not count as yes.
    const struct { const char* wert; bool ja; } faelle[] = {
        {" ja ", true}, {"Wahr", true}, {"1", true}, {"ON", true}, {"x", true}, {"true", true}, {"Richtig", true},
        {"NEIN", false}, {"0", false}, {"", false}, {"yes", false}, {"OFF", false}, {"j a", false},
    };
    for (const auto& f : faelle) {
        k.pcdOptionSetzen("Wert@Test", f.wert);
        EXPECT_EQ(k.fctOptionJa("Wert@Test"), f.ja) << "\"" << f.wert << "\"";
    }
}

TEST_F(KonfigurationTest, TildeBackslashBecomesTheProgramFolderButIsStoredAsWritten)
{
    // The program folder is the absolute path with a trailing slash.
    const QString ordner = QDir(dir.path()).absolutePath() + "/";
    EXPECT_EQ(k.programmordner(), ordner);
    // Both the return value and later reads give the expanded path, while the element keeps "~\"
    // as written; the separators after the prefix stay backslashes.
    EXPECT_EQ(k.pcdOptionSetzen("ProtokollDatei@Pfade", "~\\Protokolle\\protokoll.txt"),
              ordner + "Protokolle\\protokoll.txt");
    EXPECT_EQ(k.fctOption("ProtokollDatei@Pfade"), ordner + "Protokolle\\protokoll.txt");
    EXPECT_EQ(k.dokument().documentElement().firstChildElement("Pfade").firstChildElement("ProtokollDatei").text(),
              "~\\Protokolle\\protokoll.txt");
    // Every occurrence; a tilde alone stays.
    EXPECT_EQ(k.pcdOptionSetzen("Liste@Pfade", "~\\a;~\\b;~c"), ordner + "a;" + ordner + "b;~c");
}

TEST_F(KonfigurationTest, UmlautsAreWrittenAsIso88591BytesAndReadBack)
{
    const QString wert = QString::fromUtf8("Gipfel, Türme & <Massive> ÄÖÜß é");
    k.pcdOptionSetzen(QString::fromUtf8("Typen@Gipfelzählung"), wert);
    k.pcdOptionSetzen(QString::fromUtf8("ImmerLöschen@TAGVorstieg@TAGsNachBegehung@Meldungen"), "JA");
    ASSERT_TRUE(k.speichern());

    const QByteArray bytes = lies(datei);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    // Each letter must be one Latin-1 byte, in element names as well as in text; 0xC3 would be the
    // UTF-8 lead byte of these letters.
    EXPECT_TRUE(bytes.contains("<Gipfelz\xe4hlung>"));
    EXPECT_TRUE(bytes.contains("T\xfcrme"));
    EXPECT_TRUE(bytes.contains("\xc4\xd6\xdc\xdf \xe9"));
    EXPECT_FALSE(bytes.contains("\xc3")) << "UTF-8 im Text";

    Konfiguration zweite(dir.path());
    ASSERT_TRUE(zweite.laden(datei));
    EXPECT_EQ(zweite.fctOption(QString::fromUtf8("Typen@Gipfelzählung")), wert);
    EXPECT_TRUE(zweite.fctOptionJa(QString::fromUtf8("ImmerLöschen@TAGVorstieg@TAGsNachBegehung@Meldungen")));
}

TEST_F(KonfigurationTest, HandWrittenLatin1FileIsDecodedAsLatin1)
{
    // The literal is split after \xe4 because 'd' is a hex digit and would otherwise be taken into
    // the escape.
    schreibe(datei, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Konfiguration><Nutzer>"
                    "<Meldung_1>Gr\xfc\xdf Gott, M\xe4" "dels</Meldung_1></Nutzer></Konfiguration>\n");
    ASSERT_TRUE(k.laden(datei)) << qPrintable(k.letzterFehler());
    EXPECT_EQ(k.fctOption("Meldung_1@Nutzer"), QString::fromUtf8("Grüß Gott, Mädels"));
}

TEST_F(KonfigurationTest, TextBeyondLatin1AndControlCharactersDoNotSpoilTheFile)
{
    // Characters beyond Latin-1 go out as references; control characters would
    // make the file unreadable and are dropped.
    const QString wert = QString::fromUtf8("Łomnica 5€ \U0001F9D7 Zeile1\r\nZeile2");
    // The trailing 0x01 is dropped, while the non-Latin-1 letters, the emoji and the \r\n line
    // break all come back after reloading.
    k.pcdOptionSetzen("Name@Test", wert + QChar(0x01));
    EXPECT_EQ(nachNeuladen("Name@Test"), wert);
}

TEST_F(KonfigurationTest, WritingReplacesOnlyTheTextAndKeepsSubsections)
{
    // Setting the text of Typen@Ansicht, even to "", keeps its child T6.
    k.pcdOptionSetzen("T6@Typen@Ansicht", "HTML");
    EXPECT_EQ(k.pcdOptionSetzen("Typen@Ansicht", "alt"), "alt");
    EXPECT_EQ(k.pcdOptionSetzen("Typen@Ansicht", ""), "");
    EXPECT_EQ(k.fctOption("T6@Typen@Ansicht"), "HTML");
    // Leading, trailing and doubled spaces survive the save.
    EXPECT_EQ(k.pcdOptionSetzen("Wert@Test", "  zwei  Leerzeichen  "), "  zwei  Leerzeichen  ");
    EXPECT_EQ(nachNeuladen("Wert@Test"), "  zwei  Leerzeichen  ");
}

TEST_F(KonfigurationTest, NamesTheFileCannotHoldAreNeitherReadNorCreated)
{
    wk::test::WarnungErwartet erwartet(QStringLiteral("Konfiguration: ungültiger Schlüssel"));   // provoked on purpose
    const QString vorher = k.dokument().toString();
    // Each key here is empty, has an empty name, or has a name that is not a valid XML name
    // (leading digit, space, '<'); all are rejected with only the warning and no error box, unlike
    // keys that are too deep.
    for (const char* schluessel : {"", "@Pfade", "a@@b", "1abc@Test", "mit Leer@Test", "a<b"}) {
        EXPECT_EQ(k.pcdOptionSetzen(schluessel, "x"), "") << schluessel;
        EXPECT_EQ(k.fctOption(schluessel), "") << schluessel;
    }
    EXPECT_EQ(k.dokument().toString(), vorher);
    EXPECT_TRUE(dialoge.eintraege.isEmpty());
}

TEST_F(KonfigurationTest, UnloadedDocumentReadsEmptyIgnoresWritesAndKeepsTheDamagedFile)
{
    // The root and Pfade are left unclosed, so the file does not parse.
    const QByteArray kaputt = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Konfiguration><Pfade>";
    schreibe(datei, kaputt);
    EXPECT_FALSE(k.laden(datei));
    EXPECT_FALSE(k.letzterFehler().isEmpty());
    EXPECT_FALSE(k.geladen());
    // After a failed load, writes return "" and reads return "", and speichern fails without
    // touching the damaged file.
    EXPECT_EQ(k.pcdOptionSetzen("DatenbankPfad@Pfade", "x"), "");
    EXPECT_EQ(k.fctOption("DatenbankPfad@Pfade"), "");
    EXPECT_FALSE(k.speichern());
    EXPECT_EQ(lies(datei), kaputt);

    EXPECT_FALSE(k.laden(dir.filePath("fehlt.xml")));
    // A missing file's error text names the file.
    EXPECT_TRUE(k.letzterFehler().contains("fehlt.xml"));
}

TEST_F(KonfigurationTest, EmptyDocumentGetsTheRootAndIsSavedToItsPath)
{
    const QString neu = dir.filePath("neu.xml");
    // neuLeer with a path creates the root and gives speichern a target to save to.
    k.neuLeer(neu);
    k.pcdOptionSetzen("ID", "ABC");
    ASSERT_TRUE(k.speichern());
    const QByteArray bytes = lies(neu);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Konfiguration>")) << bytes.constData();
    Konfiguration zweite(dir.path());
    ASSERT_TRUE(zweite.laden(neu));
    EXPECT_EQ(zweite.fctOption("ID"), "ABC");
}

TEST_F(KonfigurationTest, RepeatedSaveAndLoadKeepsTheFileStable)
{
    k.pcdOptionSetzen("Grundfarbe@Farben@Ansicht", "15793151");
    k.pcdOptionSetzen("Top@FormMain@Forms", "10");
    ASSERT_TRUE(k.speichern());
    const QByteArray erste = lies(datei);
    Konfiguration zweite(dir.path());
    ASSERT_TRUE(zweite.laden(datei));
    ASSERT_TRUE(zweite.speichern());
    // A file saved by one store, then loaded and saved by another, comes back byte for byte.
    EXPECT_EQ(lies(datei), erste);
}

TEST(KonfigurationGlobal, FreeFunctionsUseTheStoreInForce)
{
    QTemporaryDir dir;
    Konfiguration eigene(dir.path());
    eigene.neuLeer();
    wk::setzeKonfiguration(&eigene);
    EXPECT_EQ(&wk::konfiguration(), &eigene);
    EXPECT_EQ(wk::pcdOptionSetzen("Meldungen@Fehlersuche", "ON"), "ON");
    EXPECT_TRUE(wk::fctOptionJa("Meldungen@Fehlersuche"));
    EXPECT_EQ(wk::fctOption("Meldungen@Fehlersuche"), "ON");
    // After the store is reset to null, konfiguration() no longer hands out the removed store.
    wk::setzeKonfiguration(nullptr);
    EXPECT_NE(&wk::konfiguration(), &eigene);
}

} // namespace

namespace {

TEST_F(KonfigurationTest, NurDerEigentuemerDarfDieDateiLesen)
{
    // The file holds the database password: 0600, whatever the umask says.
    const QFileDevice::Permissions nurEigentuemer = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The User bits are masked out because Qt also reports the current user's rights there, next
    // to the Owner bits.
    const auto rechte = [&] { return QFile(datei).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser); };
    EXPECT_EQ(rechte(), nurEigentuemer) << "the skeleton";
    k.pcdOptionSetzen(QStringLiteral("Passwort@Datenbank"), QStringLiteral("geheim"));
    ASSERT_TRUE(k.speichern());
    EXPECT_EQ(rechte(), nurEigentuemer);

    // A file found readable by others is narrowed when it is loaded.
    ASSERT_TRUE(QFile(datei).setPermissions(nurEigentuemer | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    Konfiguration andere;
    ASSERT_TRUE(andere.laden(datei));
    EXPECT_EQ(rechte(), nurEigentuemer);
    EXPECT_EQ(andere.fctOption(QStringLiteral("Passwort@Datenbank")), QStringLiteral("geheim"));
}

} // namespace

// Info texts: filling and formatting a box, the tips window, the per-user
// marks written back into the file, and the file the program ships.
#include "fenster_fixture.h"

#include "app/FormTipp.h"
#include "app/InfoTexte.h"
#include "db/DM1.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

using namespace wk::app;

namespace {

// Written in Latin-1, as it declares.
const char* const BeispielUtf8 = R"(<?xml version="1.0" encoding="ISO-8859-1"?>
<InfoTexte>
  <eintrag><id>5</id><titel>Überschrift</titel><zeile>Erste Zeile mit Wichtig darin.</zeile><zeile>Zweite Zeile</zeile>
    <kommentar>Nur eine Bemerkung</kommentar><fett>Zeile</fett><achtung>Wichtig</achtung></eintrag>
  <eintrag><id>7</id><titel>Sieben</titel><zeile>Text sieben</zeile></eintrag>
  <anderes><id>7</id><titel>Noch sieben</titel></anderes>
  <eintrag><id>1009</id><titel>Tipp</titel><zeile>Ein Tipp für Seilpartner.</zeile><N3>NEIN</N3></eintrag>
</InfoTexte>
)";

const QByteArray Beispiel = QString::fromUtf8(BeispielUtf8).toLatin1();

QDomDocument dokument(const QByteArray& text)
{
    QDomDocument d;
    d.setContent(text);
    return d;
}

// Format of the character at the first place the text stands.
QTextCharFormat formatBei(QTextDocument& box, const QString& text)
{
    const int stelle = int(box.toPlainText().indexOf(text));
    QTextCursor c(&box);
    c.setPosition(stelle + 1);
    return c.charFormat();
}

class Tipps : public wk::test::FensterTest {
protected:
    void SetUp() override
    {
        FensterTest::SetUp();
        datei = QDir(tmp()).filePath(QStringLiteral("WKOInfoTexte.XML"));
        schreiben(Beispiel);
        wk::db::Sitzung::nutzerId = 4;
    }
    void TearDown() override
    {
        wk::db::Sitzung::nutzerId = 0;
        FensterTest::TearDown();
    }
    void schreiben(const QByteArray& b)
    {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    QByteArray lesen()
    {
        QFile f(datei);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Shows tip n; the user ticks the box or not and presses OK.
    bool zeigen(TFormTipp& t, int n, bool ankreuzen, QString* text = nullptr)
    {
        QTimer::singleShot(0, &t, [&t, ankreuzen, text] {
            if (text) *text = t.RichEdit->toPlainText();
            t.CheckNichtMehr->setChecked(ankreuzen);
            t.ButtonOK->click();
        });
        return t.fctTippZeigen(n);
    }
    QString datei;
};

TEST(InfoTexte, BoxIsFilledAndFormattedByTheEntry)
{
    const QDomDocument d = dokument(Beispiel);
    QTextDocument box;
    infoTextFuellen(box, d, 5);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("Überschrift\nErste Zeile mit Wichtig darin.\nZweite Zeile\n\nNur eine Bemerkung"));
    struct Fall {
        const char* text;
        bool fett;
        QColor farbe;
    } faelle[] = {
        {"Überschrift", true, QColor()},
        {"Zeile mit", true, QColor()},        // "Zeile" bold at its first place only
        {"Zweite", false, QColor()},
        {"Wichtig", true, QColor(255, 0, 0)},
        {"Bemerkung", false, QColor(Qt::gray)},
    };
    for (const Fall& f : faelle) {
        const QTextCharFormat c = formatBei(box, QString::fromUtf8(f.text));
        EXPECT_EQ(c.fontWeight() == QFont::Bold, f.fett) << f.text;
        if (f.farbe.isValid()) {
            EXPECT_EQ(c.foreground().color(), f.farbe) << f.text;
        }
    }
    EXPECT_FALSE(formatBei(box, QStringLiteral("Zeile\n\n")).fontWeight() == QFont::Bold);   // the second "Zeile"
    // Two entries with the same number, one after the other; unknown numbers leave the box empty.
    infoTextFuellen(box, d, 7);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("Sieben\nText sieben\n\nNoch sieben\n"));
    infoTextFuellen(box, d, 8);
    EXPECT_TRUE(box.isEmpty());
}

TEST(InfoTexte, ShippedFileHasEveryNumber)
{
    QFile f(QStringLiteral(WK_PROGRAM_DIR "/WKOInfoTexte.XML"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QDomDocument d;
    ASSERT_TRUE(d.setContent(&f));
    QList<int> nummern;
    for (int n = 0; n <= 31; ++n) nummern << n;
    nummern << 1007 << 1008 << 1009 << 1010 << 1011;
    for (int n : nummern) {
        QTextDocument box;
        infoTextFuellen(box, d, n);
        EXPECT_FALSE(box.isEmpty()) << n;
    }
    QTextDocument box;
    infoTextFuellen(box, d, 23);
    EXPECT_TRUE(box.toPlainText().startsWith(QStringLiteral("Klettertage\n")));
}

TEST_F(Tipps, TipShownUntilTheUserTicksTheBox)
{
    TFormTipp t(datei, nullptr);
    QString text;
    EXPECT_TRUE(zeigen(t, 1009, false, &text));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Tipp\nEin Tipp")));
    EXPECT_EQ(t.size(), QSize(305, 213));
    EXPECT_TRUE(zeigen(t, 1009, true));
    EXPECT_FALSE(t.fctTippZeigen(1009));                 // off for user 4 now
    EXPECT_FALSE(t.fctTippZeigen(4711));                 // no such entry
    // The file keeps its encoding, its other texts and the other user's mark.
    const QByteArray b = lesen();
    EXPECT_TRUE(b.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    EXPECT_TRUE(b.contains("\xDC" "berschrift"));        // Ü in Latin-1
    EXPECT_TRUE(b.contains("<N4>NEIN</N4>"));
    EXPECT_TRUE(b.contains("<N3>NEIN</N3>"));
    // Another user still sees it; a fresh window reads the mark.
    wk::db::Sitzung::nutzerId = 5;
    TFormTipp neu(datei, nullptr);
    EXPECT_TRUE(zeigen(neu, 1009, false));
    wk::db::Sitzung::nutzerId = 4;
    EXPECT_FALSE(neu.fctTippZeigen(1009));
    EXPECT_TRUE(dialoge_->texte().isEmpty());

    // All tips on again for user 4: NEIN becomes JA, user 3 keeps his.
    ASSERT_TRUE(neu.texte().alleTippsAn(4));
    EXPECT_TRUE(lesen().contains("<N4>JA</N4>"));
    EXPECT_TRUE(lesen().contains("<N3>NEIN</N3>"));
}

TEST_F(Tipps, DamagedFileIsReportedAndNeverOverwritten)
{
    TFormTipp t(datei, nullptr);
    // Damaged after it was read: ticking the box must not write the old copy over it.
    const QByteArray kaputt = Beispiel.left(200);
    schreiben(kaputt);
    EXPECT_TRUE(zeigen(t, 1009, true));
    EXPECT_EQ(lesen(), kaputt);
    EXPECT_EQ(dialoge_->letzterText(), TextInfoNichtGelesen);

    // Damaged from the start: reported once, no tip, nothing written.
    dialoge_->leeren();
    TFormTipp zwei(datei, nullptr);
    EXPECT_EQ(dialoge_->texte(), QStringList{TextInfoNichtGelesen});
    EXPECT_FALSE(zwei.fctTippZeigen(1009));
    EXPECT_EQ(lesen(), kaputt);

    dialoge_->leeren();
    QFile::remove(datei);
    TFormTipp drei(datei, nullptr);
    EXPECT_EQ(dialoge_->texte(), QStringList{TextInfoNichtGefunden});
    EXPECT_FALSE(drei.fctTippZeigen(1009));
    EXPECT_FALSE(QFile::exists(datei));
}

TEST_F(Tipps, CharactersBeyondLatin1AreKeptAsReferences)
{
    schreiben(QString::fromUtf8(BeispielUtf8).replace(QStringLiteral("Ein Tipp"), QStringLiteral("Ein \u20AC-Tipp"))
                  .replace(QStringLiteral("ISO-8859-1"), QStringLiteral("UTF-8")).toUtf8());
    InfoTexte t;
    ASSERT_EQ(t.laden(datei), InfoTexte::Laden::Ok);
    ASSERT_TRUE(t.tippAbschalten(1009, 4));
    // Declared UTF-8, so written as UTF-8.
    EXPECT_TRUE(lesen().contains("\xE2\x82\xAC-Tipp"));
    QDomDocument d;
    d.setContent(QStringLiteral("<a>x</a>"));
    d.documentElement().firstChild().setNodeValue(QStringLiteral("€ und ä"));
    EXPECT_TRUE(InfoTexte::alsBytes(d, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>").contains("&#8364; und \xE4"));
}

} // namespace

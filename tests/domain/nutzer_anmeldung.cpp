// Logging in, the choice of the user at start, the window title and the
// user's picture.
#include "nutzer_fixture.h"

#include "domain/nutzer/Nutzer.h"

#include <QDir>
#include <QImage>
#include <QSignalSpy>

using namespace wk::nutzer;
using wk::db::Sitzung;

namespace {

// The base fixture keeps the registry in the test folder and resets the session in TearDown.
class AnmeldungTest : public wk::test::NutzerTest {};

// Logging in stores the user id, not the person id, in the session, the option and the registry,
// and it resets the default date to today. It sends vorAnmeldung and then angemeldet, whose third
// argument is the display name.
TEST_F(AnmeldungTest, LoginSetsSessionSettingsAndTellsTheProgram)
{
    const int anna = person(QStringLiteral("Anna"), QStringLiteral("Berg"), QStringLiteral("Gams"));
    const int n = kat.nutzer(anna);
    QSignalSpy vorher(&Anmeldung::instanz(), &Anmeldung::vorAnmeldung);
    QSignalSpy danach(&Anmeldung::instanz(), &Anmeldung::angemeldet);
    // A past default date makes the reset to today visible.
    dm().setzeVorgabeDatum(QDate(2001, 1, 1));

    ASSERT_TRUE(pcdNutzerAnmelden(anna));
    EXPECT_EQ(Sitzung::nutzerId, n);
    EXPECT_EQ(Sitzung::personId, anna);
    EXPECT_EQ(wk::fctOption(QStringLiteral("AktuellerNutzer")), QString::number(n));
    EXPECT_EQ(wk::fctRegistryLesenBenutzer(QStringLiteral("AktuellerNutzer")), QString::number(n));
    EXPECT_EQ(dm().vorgabeDatum(), QDate::currentDate());
    EXPECT_EQ(vorher.count(), 1);
    ASSERT_EQ(danach.count(), 1);
    // The display name is the nickname followed by the full name in brackets.
    EXPECT_EQ(danach.at(0).at(2).toString(), QStringLiteral("Gams (Anna Berg)"));
    EXPECT_EQ(fctFensterTitel(), QStringLiteral("Wandkladde VI - [Gams (Anna Berg)]"));

    // A person who is no user changes nothing.
    const int bernd = person(QStringLiteral("Bernd"), QStringLiteral("Abele"));
    // Bernd has no user row, so the login fails and leaves the session and signal count unchanged.
    // Person id 0 fails too.
    EXPECT_FALSE(pcdNutzerAnmelden(bernd));
    EXPECT_EQ(Sitzung::nutzerId, n);
    EXPECT_EQ(Sitzung::personId, anna);
    EXPECT_EQ(danach.count(), 1);
    EXPECT_FALSE(pcdNutzerAnmelden(0));

    Sitzung::nutzerId = 0;
    EXPECT_EQ(fctFensterTitel(), QStringLiteral("Wandkladde VI - [KEIN NUTZER ANGEMELDET!]"));
}

// With no users at all, the stored option is ignored. The management callback runs once, the
// first-users text is shown, and the session stays empty.
TEST_F(AnmeldungTest, StartWithoutUsersOpensTheManagement)
{
    int geoeffnet = 0;
    wk::pcdOptionSetzen(QStringLiteral("AktuellerNutzer"), QStringLiteral("3"));
    EXPECT_EQ(fctNutzerBeimStartWaehlen([&] { ++geoeffnet; }), StartWahl::KeinNutzer);
    EXPECT_EQ(geoeffnet, 1);
    EXPECT_EQ(dialoge_->texte(), QStringList{TextErsteNutzer});
    EXPECT_EQ(Sitzung::nutzerId, 0);
    EXPECT_EQ(Sitzung::personId, 0);
}

// A stored value that names an existing user is taken, even with blanks around it. A deleted id,
// text, an empty value or a negative number falls back to the first user. The fallback also opens
// the management once and shows TextAnmeldungPruefen.
TEST_F(AnmeldungTest, StartTakesTheStoredUserOrFallsBackToTheFirst)
{
    const int anna = person(QStringLiteral("Anna"), QStringLiteral("Berg"));
    const int bernd = person(QStringLiteral("Bernd"), QStringLiteral("Abele"));
    const int carla = person(QStringLiteral("Carla"), QStringLiteral("Zett"));
    const int erster = kat.nutzer(anna);
    const int zweiter = kat.nutzer(bernd);
    const int geloescht = kat.nutzer(carla);
    // Carla's user row is removed, so her id becomes a stale stored value.
    ASSERT_TRUE(dm().fctSQLAusfuehren(QStringLiteral("delete from nutzer where id=:N"), {{"N", geloescht}}));

    struct Fall {
        QString gespeichert;
        StartWahl wahl;
        int nutzerId, personId;
    };
    const Fall faelle[] = {
        {QString::number(zweiter), StartWahl::Gespeichert, zweiter, bernd},
        {QStringLiteral(" %1 ").arg(zweiter), StartWahl::Gespeichert, zweiter, bernd},
        {QString::number(geloescht), StartWahl::ErsterNutzer, erster, anna},
        {QStringLiteral("abc"), StartWahl::ErsterNutzer, erster, anna},
        {QString(), StartWahl::ErsterNutzer, erster, anna},
        {QStringLiteral("-1"), StartWahl::ErsterNutzer, erster, anna},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.gespeichert.toStdString());
        // The record is cleared so that each case's texts are checked on their own.
        dialoge_->leeren();
        wk::pcdOptionSetzen(QStringLiteral("AktuellerNutzer"), f.gespeichert);
        int geoeffnet = 0;
        EXPECT_EQ(fctNutzerBeimStartWaehlen([&] { ++geoeffnet; }), f.wahl);
        EXPECT_EQ(Sitzung::nutzerId, f.nutzerId);
        EXPECT_EQ(Sitzung::personId, f.personId);
        const bool rueckfall = f.wahl == StartWahl::ErsterNutzer;
        EXPECT_EQ(geoeffnet, rueckfall ? 1 : 0);
        EXPECT_EQ(dialoge_->texte(), rueckfall ? QStringList{TextAnmeldungPruefen} : QStringList{});
    }
}

// A picture is found only when avatar is "T" and the named file exists inside the Avatare folder.
// The directory part of the stored name is dropped, so "C:\Bilder\ich.png" resolves to
// Avatare/ich.png. "../draussen.png", a missing file, an empty name and avatar "F" all give
// nothing.
TEST_F(AnmeldungTest, PictureOnlyFromTheAvatarFolder)
{
    const int n = kat.nutzer(person(QStringLiteral("Anna"), QStringLiteral("Berg")));
    QDir(ordner().pfad()).mkpath(QStringLiteral("Avatare"));
    QImage bild(8, 8, QImage::Format_RGB32);
    bild.fill(Qt::red);
    ASSERT_TRUE(bild.save(ordner().datei(QStringLiteral("Avatare/ich.png"))));
    ASSERT_TRUE(bild.save(ordner().datei(QStringLiteral("draussen.png"))));

    struct Fall {
        const char* avatar;
        const char* datei;
        const char* erwartet;   // below the program folder, empty: none
    };
    const Fall faelle[] = {
        {"T", "ich.png", "Avatare/ich.png"},
        {"T", "C:\\Bilder\\ich.png", "Avatare/ich.png"},
        {"T", "../draussen.png", ""},
        {"T", "fehlt.png", ""},
        {"T", "", ""},
        {"F", "ich.png", ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.datei);
        ASSERT_TRUE(dm().fctSQLAusfuehren(QStringLiteral("update nutzer set avatar=:A, bilddatei=:B where id=:N"),
                                          {{"A", f.avatar}, {"B", QString::fromUtf8(f.datei)}, {"N", n}}));
        const QString e = QString::fromUtf8(f.erwartet);
        // canonicalFilePath resolves both paths and is empty for a missing file, so the empty
        // cases compare equal.
        EXPECT_EQ(QFileInfo(fctAvatarDatei(n)).canonicalFilePath(),
                  e.isEmpty() ? QString() : QFileInfo(ordner().datei(e)).canonicalFilePath());
        EXPECT_EQ(fctAvatarBild(n).isNull(), e.isEmpty());
    }
    // User id 0 yields an empty path.
    EXPECT_TRUE(fctAvatarDatei(0).isEmpty());
}

} // namespace

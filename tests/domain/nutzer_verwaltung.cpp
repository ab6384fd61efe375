// The user management dialog, driven offscreen: the first user from a new
// person, adding, choosing and removing users, and closing without a user.
#include "nutzer_fixture.h"

#include "domain/nutzer/ui/DlgNutzer.h"
#include "domain/nutzer/Nutzer.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace wk::nutzer;
using wk::db::Sitzung;

namespace {

class VerwaltungTest : public wk::test::NutzerTest {
protected:
    void TearDown() override
    {
        setzeNeuePersonDialog({});
        NutzerTest::TearDown();
    }
    // The new-person dialog answers from this list, one entry per call.
    void neuePersonen(std::vector<std::optional<int>> antworten)
    {
        antworten_ = std::move(antworten);
        aufrufe_ = 0;
        setzeNeuePersonDialog([this](QWidget*) -> std::optional<int> {
            if (aufrufe_ >= antworten_.size()) return std::nullopt;
            return antworten_[aufrufe_++];
        });
    }
    template <typename T> T* teil(TDLGNutzer& d, const char* name) { return d.findChild<T*>(QString::fromLatin1(name)); }
    QPushButton* knopf(TDLGNutzer& d, const char* name) { return teil<QPushButton>(d, name); }
    void zeigen(TDLGNutzer& d)
    {
        d.show();
        QCoreApplication::processEvents();
    }
    int zeileVon(TDLGNutzer& d, int personId)
    {
        auto* l = teil<QListWidget>(d, "listeNutzer");
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->data(Qt::UserRole).toInt() == personId) return i;
        return -1;
    }

    std::vector<std::optional<int>> antworten_;
    size_t aufrufe_ = 0;
};

TEST_F(VerwaltungTest, FirstUserFromANewPersonIsOfferedForLogin)
{
    ASSERT_EQ(anzahlNutzer(), 0);
    const int anna = person(QStringLiteral("Anna"), QStringLiteral("Berg"));
    neuePersonen({anna});
    dialoge_->antworten = {true};   // log in now

    TDLGNutzer dlg;
    zeigen(dlg);   // no user yet: the new-person flow starts at once

    EXPECT_EQ(aufrufe_, 1u);
    ASSERT_GT(kat.nutzerVon(anna), 0);
    EXPECT_EQ(Sitzung::personId, anna);
    EXPECT_EQ(Sitzung::nutzerId, kat.nutzerVon(anna));
    EXPECT_EQ(dialoge_->texte(),
              (QStringList{QStringLiteral("Möchtest du Anna Berg jetzt anmelden?"),
                           QStringLiteral("Anna Berg wurde angemeldet.\rWenn du jetzt keine weiteren Nutzer mehr anlegen möchtest,\r"
                                          "kannst du dieses Formular schliessen.")}));
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dm().fctSQLWert(QStringLiteral("select avatar from nutzer where person=:P"), "AVATAR", {{"P", anna}}).toString(),
              QStringLiteral("F"));
}

TEST_F(VerwaltungTest, AddChooseAndRemoveUsers)
{
    const int anna = person(QStringLiteral("Anna"), QStringLiteral("Berg"));
    const int bernd = person(QStringLiteral("Bernd"), QStringLiteral("Abele"));
    kat.nutzer(anna);
    ASSERT_TRUE(pcdNutzerAnmelden(anna));
    // Bernd has an ascent, which must outlive his user row.
    const int wegId = int(dm().fctSQLZahl(QStringLiteral("select first 1 id from wege order by id")));
    ASSERT_GT(wegId, 0);
    const int beg = kat.begehung(wegId, QDate(2020, 5, 1), {{bernd, wk::test::Katalog::Vorstieg}});
    ASSERT_GT(beg, 0);

    TDLGNutzer dlg;
    zeigen(dlg);
    EXPECT_EQ(teil<QLabel>(dlg, "nameAktuell")->text(), QStringLiteral("Anna Berg"));
    EXPECT_FALSE(teil<QLabel>(dlg, "hinweisAnmelden")->isVisible());
    EXPECT_FALSE(teil<QLabel>(dlg, "hilfeAuswahl")->isVisible());
    EXPECT_FALSE(knopf(dlg, "knopfZufuegen")->isEnabled());

    // Add Bernd from the choice of persons who are no users.
    auto* auswahl = teil<QComboBox>(dlg, "auswahlPerson");
    const int iBernd = auswahl->findData(bernd);
    ASSERT_GE(iBernd, 0);
    EXPECT_LT(auswahl->findData(anna), 0);
    auswahl->setCurrentIndex(iBernd);
    ASSERT_TRUE(knopf(dlg, "knopfZufuegen")->isEnabled());
    knopf(dlg, "knopfZufuegen")->click();
    EXPECT_GT(kat.nutzerVon(bernd), 0);
    EXPECT_EQ(teil<QListWidget>(dlg, "listeNutzer")->count(), 2);
    EXPECT_LT(auswahl->findData(bernd), 0);

    // Choose Bernd: he is logged in and the dialog closes.
    teil<QListWidget>(dlg, "listeNutzer")->setCurrentRow(zeileVon(dlg, bernd));
    ASSERT_TRUE(knopf(dlg, "knopfAnmelden")->isEnabled());
    knopf(dlg, "knopfAnmelden")->click();
    EXPECT_EQ(Sitzung::personId, bernd);
    EXPECT_EQ(Sitzung::nutzerId, kat.nutzerVon(bernd));
    EXPECT_FALSE(dlg.isVisible());

    // The current user cannot be removed.
    zeigen(dlg);
    EXPECT_EQ(teil<QLabel>(dlg, "nameAktuell")->text(), QStringLiteral("Bernd Abele"));
    teil<QListWidget>(dlg, "listeNutzer")->setCurrentRow(zeileVon(dlg, bernd));
    knopf(dlg, "knopfLoeschen")->click();
    EXPECT_EQ(dialoge_->letzterText(), TDLGNutzer::TextAktuellerLoeschen);
    EXPECT_GT(kat.nutzerVon(bernd), 0);

    // Another user can; a "no" keeps him.
    teil<QListWidget>(dlg, "listeNutzer")->setCurrentRow(zeileVon(dlg, anna));
    dialoge_->antworten = {false};
    knopf(dlg, "knopfLoeschen")->click();
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Berg, Anna als Nutzer löschen?"));
    EXPECT_GT(kat.nutzerVon(anna), 0);
    dialoge_->antworten = {true};
    knopf(dlg, "knopfLoeschen")->click();
    EXPECT_EQ(kat.nutzerVon(anna), 0);
    EXPECT_EQ(teil<QListWidget>(dlg, "listeNutzer")->count(), 1);
    EXPECT_GE(auswahl->findData(anna), 0);

    // Removing Bernd as a user later keeps the person and his ascent.
    ASSERT_TRUE(pcdNutzerAnmelden(anna) == false);   // Anna is no user any more
    Sitzung::nutzerId = 0;
    Sitzung::personId = 0;
    dlg.aktualisieren();
    teil<QListWidget>(dlg, "listeNutzer")->setCurrentRow(zeileVon(dlg, bernd));
    dialoge_->antworten = {true};
    knopf(dlg, "knopfLoeschen")->click();
    EXPECT_EQ(kat.nutzerVon(bernd), 0);
    EXPECT_EQ(dm().fctSQLZahl(QStringLiteral("select count(*) from personen where id=:P"), {{"P", bernd}}), 1);
    EXPECT_EQ(dm().fctSQLZahl(QStringLiteral("select count(*) from seilschaft where person_id=:P"), {{"P", bernd}}), 1);
}

TEST_F(VerwaltungTest, NewPersonResults)
{
    const int max = int(dm().fctSQLZahl(QStringLiteral("select first 1 id from personen order by id")));
    const int erika = person(QStringLiteral("Erika"), QStringLiteral("Klein"));
    kat.nutzer(erika);   // one user, so showing starts no flow by itself
    TDLGNutzer dlg;
    zeigen(dlg);

    // Failed: the message, nothing added.
    neuePersonen({0});
    knopf(dlg, "knopfPerson")->click();
    EXPECT_EQ(dialoge_->texte(), QStringList{TDLGNutzer::TextAnlegenGescheitert});
    EXPECT_EQ(anzahlNutzer(), 1);

    // A person with these data exists; "yes, another one" opens the dialog
    // again, the second answer is a new person.
    dialoge_->leeren();
    const int neu = person(QStringLiteral("Max"), QStringLiteral("Zweiter"));
    neuePersonen({-max, neu});
    dialoge_->antworten = {true};
    knopf(dlg, "knopfPerson")->click();
    EXPECT_EQ(aufrufe_, 2u);
    EXPECT_EQ(dialoge_->texte(), QStringList{TDLGNutzer::TextPersonDoppelt});
    EXPECT_GT(kat.nutzerVon(neu), 0);
    EXPECT_EQ(kat.nutzerVon(max), 0);

    // "No, the same person": the existing one is taken.
    dialoge_->leeren();
    neuePersonen({-max});
    dialoge_->antworten = {false};
    knopf(dlg, "knopfPerson")->click();
    EXPECT_GT(kat.nutzerVon(max), 0);
    EXPECT_EQ(anzahlNutzer(), 3);
    EXPECT_TRUE(dlg.isVisible());   // with more than one user nobody is offered for login

    // Cancelled: nothing at all.
    dialoge_->leeren();
    neuePersonen({std::nullopt});
    knopf(dlg, "knopfPerson")->click();
    EXPECT_TRUE(dialoge_->eintraege.isEmpty());
    EXPECT_EQ(anzahlNutzer(), 3);
}

TEST_F(VerwaltungTest, ClosingWithoutUserAsks)
{
    kat.nutzer(person(QStringLiteral("Anna"), QStringLiteral("Berg")));
    TDLGNutzer dlg;
    zeigen(dlg);
    EXPECT_TRUE(teil<QLabel>(dlg, "hinweisAnmelden")->isVisible());

    dialoge_->antworten = {true};   // yes: stay and log in
    knopf(dlg, "knopfSchliessen")->click();
    EXPECT_EQ(dialoge_->texte(), QStringList{TDLGNutzer::TextOhneNutzerSchliessen});
    EXPECT_TRUE(dlg.isVisible());

    dialoge_->antworten = {false};
    dlg.reject();   // Escape or the window's close button
    EXPECT_EQ(dialoge_->texte().size(), 2);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(Sitzung::nutzerId, 0);

    // With a user logged in it closes without a question.
    ASSERT_TRUE(pcdNutzerAnmelden(int(dm().fctSQLZahl(QStringLiteral("select person from nutzer")))));
    zeigen(dlg);
    EXPECT_FALSE(teil<QLabel>(dlg, "hinweisAnmelden")->isVisible());
    dialoge_->leeren();
    knopf(dlg, "knopfSchliessen")->click();
    EXPECT_TRUE(dialoge_->eintraege.isEmpty());
    EXPECT_FALSE(dlg.isVisible());
}

} // namespace

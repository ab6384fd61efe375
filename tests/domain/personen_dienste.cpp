// Persons on a real database: the duplicate check, deleting with the
// question's numbers, removing persons without ascents while a rope-team row
// has no person, merging two persons, and the name list's orders and search.
#include "Katalog.h"
#include "TestDm.h"

#include "domain/personen/Personen.h"

using wk::test::Katalog;
using namespace wk::personen;

namespace {

// Persons are inserted by plain SQL. All ascents in one test share the single route that weg makes
// on first use.
class PersonenDienste : public wk::test::DmTest {
protected:
    Katalog k;
    // The key comes from fctNeueID. Empty strings are stored as SQL null, so a person can have
    // only a nickname.
    int neuePerson(const QString& name, const QString& vorname, const QString& spitzname)
    {
        const int id = int(dm().fctNeueID(QStringLiteral("PERSONEN")));
        k.sql(QStringLiteral("insert into personen (id, name, vorname, spitzname, x) values (:ID, :N, :V, :S, 'F')"),
              {{"ID", id},
               {"N", name.isEmpty() ? QVariant() : QVariant(name)},
               {"V", vorname.isEmpty() ? QVariant() : QVariant(vorname)},
               {"S", spitzname.isEmpty() ? QVariant() : QVariant(spitzname)}});
        return id;
    }
    int weg()
    {
        // On the first call this builds region R, area G, summit Turm and route Weg; weg_ caches
        // the key.
        if (weg_ == 0) weg_ = k.weg(k.gipfel(k.gebiet(k.region(QStringLiteral("R"), QStringLiteral("R")), QStringLiteral("G")), QStringLiteral("Turm")), QStringLiteral("Weg"), 8);
        return weg_;
    }
    int weg_ = 0;
};

TEST_F(PersonenDienste, DoppelteWerdenGefunden)
{
    const int berg = neuePerson(QStringLiteral("Berg"), QStringLiteral("Anna"), {});
    const int zwerg = neuePerson({}, {}, QStringLiteral("Zwerg"));
    struct Fall {
        const char *name, *vorname, *spitzname;
        int erwartet;   // negated key of the existing person, or > 0 for a new one
    };
    // Each case gives name, first name and nickname, and expects either the negated key of a match
    // or a positive new key.
    const Fall faelle[] = {
        {"Berg", "Anna", "", -berg},
        {"berg", "ANNA", "", -berg},        // case does not matter
        {"Berg", "Anna", "Bergi", 1},       // with a nickname: another person
        {"", "", "Zwerg", -zwerg},
        {"Zwerg", "", "Zwerg", 1},
        {"  Berg ", " Anna", " ", -berg},   // trimmed
    };
    for (const Fall& f : faelle) {
        // fctPersonNeu takes the first name first, unlike the Fall fields and the table columns.
        const int r = fctPersonNeu(QString::fromUtf8(f.vorname), QString::fromUtf8(f.name), QString::fromUtf8(f.spitzname));
        // A negative result means an existing person matched, and its key is the result negated.
        if (f.erwartet < 0)
            EXPECT_EQ(r, f.erwartet) << f.name << "/" << f.vorname << "/" << f.spitzname;
        else
            EXPECT_GT(r, 0) << f.name << "/" << f.vorname << "/" << f.spitzname;
    }
    // With all three parts empty, the result is 0 and no person is made.
    EXPECT_EQ(fctPersonNeu({}, {}, {}), 0);
    // This name is expected to throw wk::db::TextFehler rather than return a key.
    EXPECT_THROW(fctPersonNeu(QStringLiteral("Ji\u0159\u00ed"), QStringLiteral("Novák"), {}), wk::db::TextFehler);
}

TEST_F(PersonenDienste, LoeschenNenntDieBegehungenUndVerschontNutzer)
{
    const int p = neuePerson(QStringLiteral("Berg"), QStringLiteral("Anna"), {});
    // Twelve ascents on consecutive days, so the question names 12 ascents.
    for (int i = 0; i < 12; ++i) k.begehung(weg(), QDate(2020, 1, 1).addDays(i), {{p, Katalog::Nachstieg}});
    // Answering no deletes nothing, but the question with the count is still shown.
    dialoge_->antworten.push_back(false);
    EXPECT_FALSE(fctPersonLoeschen(p));
    EXPECT_EQ(dialoge_->letzterText(), textLoeschFrage(QStringLiteral("Anna"), QStringLiteral("Berg"), 12));
    EXPECT_TRUE(dialoge_->letzterText().contains(QStringLiteral("Es gibt 12 gespeicherte Begehungen")));
    dialoge_->antworten.push_back(true);
    // Answering yes removes the person and all of the person's rope-team rows.
    EXPECT_TRUE(fctPersonLoeschen(p));
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from personen where id=:P"), {{"P", p}}), 0);
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from seilschaft where person_id=:P"), {{"P", p}}), 0);

    const int nutzer = k.nutzerPerson(QStringLiteral("Nutzer"));
    dialoge_->leeren();
    // A person who is a user is refused with one message and no question.
    EXPECT_FALSE(fctPersonLoeschen(nutzer));
    EXPECT_EQ(dialoge_->texte(), QStringList{TextNutzerNichtLoeschen});
}

TEST_F(PersonenDienste, NichtZugeordneteTrotzSeilschaftOhnePerson)
{
    // The template brings persons of its own.
    const int vorher = int(k.zahl(QStringLiteral("select count(*) from personen p where not exists "
                                                 "(select 1 from seilschaft s where s.person_id=p.id) and not exists "
                                                 "(select 1 from nutzer n where n.person=p.id)")));
    const int mit = neuePerson(QStringLiteral("Mit"), QStringLiteral("Begehung"), {});
    const int ohne1 = neuePerson(QStringLiteral("Ohne"), QStringLiteral("Eins"), {});
    const int ohne2 = neuePerson({}, {}, QStringLiteral("Ohne2"));
    const int nutzer = k.nutzerPerson(QStringLiteral("Nutzer ohne Begehung"));
    // Only mit has an ascent. ohne1 and ohne2 have none, and nutzer has none but is protected as a
    // user.
    const int b = k.begehung(weg(), QDate(2021, 3, 3), {{mit, Katalog::Vorstieg}});
    // A rope-team row whose person is missing: NOT IN would delete nothing.
    k.sql(QStringLiteral("insert into seilschaft (begehung_id, person_id, art, v, versuch) values (:B, null, :A, 'F', 'F')"),
          {{"B", b}, {"A", k.art(false)}});
    // The row with a null person is in place before the delete runs.
    ASSERT_EQ(k.zahl(QStringLiteral("select count(*) from seilschaft where person_id is null")), 1);

    dialoge_->antworten.push_back(true);
    // The result is the number of persons deleted: the template's unlinked persons plus ohne1 and
    // ohne2.
    EXPECT_EQ(fctNichtZugeordnetePersonenLoeschen(), vorher + 2);
    // The question comes first, then the count message.
    EXPECT_EQ(dialoge_->texte(), (QStringList{TextNichtZugeordneteFrage, textGeloescht(vorher + 2)}));
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from personen where id in (:A, :B)"), {{"A", ohne1}, {"B", ohne2}}), 0);
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from personen where id in (:A, :B)"), {{"A", mit}, {"B", nutzer}}), 2);
    // Said no, and nothing left to delete.
    dialoge_->leeren();
    // With no answer queued, the question counts as declined and the result is −1.
    EXPECT_EQ(fctNichtZugeordnetePersonenLoeschen(), -1);
    dialoge_->antworten.push_back(true);
    // After the yes, nothing is left to delete, so the result is 0 and the no-data message is
    // shown.
    EXPECT_EQ(fctNichtZugeordnetePersonenLoeschen(), 0);
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Es wurden keine Daten gelöscht."));
    // The exact wording for a single record.
    EXPECT_EQ(textGeloescht(1), QStringLiteral("Es wurden ein Datensatz gelöscht."));
}

TEST_F(PersonenDienste, ZusammenfuehrenUebernimmtBegehungenUndNummern)
{
    const int ich = k.ich();
    const int quelle = neuePerson(QStringLiteral("Berg"), QStringLiteral("Ana"), {});
    const int ziel = neuePerson(QStringLiteral("Berg"), QStringLiteral("Anna"), {});
    // quelle climbs on 01.01. with ich, and ziel alone on 05.01.
    k.begehung(weg(), QDate(2020, 1, 1), {{ich, Katalog::Vorstieg}, {quelle, Katalog::Nachstieg}});
    k.begehung(weg(), QDate(2020, 1, 5), {{ziel, Katalog::Vorstieg}});
    // Both in one rope team (entered twice by mistake): one row stays.
    const int beide = k.begehung(weg(), QDate(2020, 1, 3), {{quelle, Katalog::Nachstieg}, {ziel, Katalog::Nachstieg}});

    // The merge moves quelle's rows to ziel and removes quelle.
    ASSERT_TRUE(fctPersonenZusammenfuehren(quelle, ziel));
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from personen where id=:Q"), {{"Q", quelle}}), 0);
    // ziel ends with three rows: from 01.01., from 05.01. and the single kept row of 03.01.
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from seilschaft where person_id=:Z"), {{"Z", ziel}}), 3);
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from seilschaft where begehung_id=:B"), {{"B", beide}}), 1);
    // Numbered 1..3 in date order, and the summit counted.
    QList<int> nummern;
    for (const QVariantMap& z : dm().fctSQLZeilen(QStringLiteral("select s.begnr from seilschaft s join begehungen b on b.id=s.begehung_id "
                                                                 "where s.person_id=:Z order by b.datum"),
                                                  {{"Z", ziel}}))
        nummern << z.value(QStringLiteral("BEGNR")).toInt();
    // The ascent numbers are rebuilt in date order: 01.01. is 1, 03.01. is 2 and 05.01. is 3.
    EXPECT_EQ(nummern, (QList<int>{1, 2, 3}));
    // The summit counts of ziel add up to the three ascents.
    EXPECT_EQ(k.zahl(QStringLiteral("select c_n + c_v from count_gipfelbest where person_id=:Z"), {{"Z", ziel}}), 3);

    // Not with himself, not with person 1, not a user into someone else.
    EXPECT_FALSE(fctPersonenZusammenfuehren(ziel, ziel));
    EXPECT_FALSE(fctPersonenZusammenfuehren(1, ziel));
    EXPECT_FALSE(fctPersonenZusammenfuehren(ziel, 1));
    // ich is a user, so merging ich into another person is refused with the user message.
    EXPECT_FALSE(fctPersonenZusammenfuehren(ich, ziel));
    EXPECT_EQ(dialoge_->letzterText(), TextNutzerNichtZusammenfuehren);
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from nutzer where person=:I"), {{"I", ich}}), 1);
}

TEST_F(PersonenDienste, NamenslisteUndSuche)
{
    const int ich = k.ich();
    const int anna = neuePerson(QStringLiteral("Berg"), QStringLiteral("Anna"), {});
    const int bernd = neuePerson(QStringLiteral("Abele"), QStringLiteral("Bernd"), {});
    const int zwerg = neuePerson({}, {}, QStringLiteral("Zwerg"));
    const int tom = neuePerson(QStringLiteral("Stein"), QStringLiteral("Tom"), QStringLiteral("Tomy"));
    neuePerson(QStringLiteral("Fremd"), QStringLiteral("Kein"), {});   // never climbed with me
    // Bernd climbs with ich three times; Anna, Zwerg and Tom once each.
    for (int i = 0; i < 3; ++i) k.begehung(weg(), QDate(2020, 2, 1 + i), {{ich, Katalog::Vorstieg}, {bernd, Katalog::Nachstieg}});
    k.begehung(weg(), QDate(2020, 3, 1), {{ich, Katalog::Vorstieg}, {anna, Katalog::Nachstieg}, {zwerg, Katalog::Nachstieg},
                                          {tom, Katalog::Nachstieg}});

    const auto namen = [](const QList<Namenseintrag>& l) {
        QStringList r;
        for (const auto& e : l) r << e.name;
        return r;
    };
    // The first argument keeps only persons who climbed with the current user; false includes all,
    // as the Fremd checks show. true as the second argument sorts alphabetically as "Name,
    // Vorname", with the nickname first and the full name in parentheses.
    const QList<Namenseintrag> alpha = fctNamensliste(true, true);
    EXPECT_EQ(namen(alpha), (QStringList{QStringLiteral("Abele, Bernd"), QStringLiteral("Berg, Anna"), QStringLiteral("Tester, Ich"),
                                         QStringLiteral("Tomy (Stein, Tom)"), QStringLiteral("Zwerg")}));
    // Sorted by frequency, names read "Vorname Name". ich comes first with four ascents, then
    // Bernd with three.
    const QList<Namenseintrag> oft = fctNamensliste(true, false);
    ASSERT_GE(oft.size(), 2);
    EXPECT_EQ(oft[0].name, QStringLiteral("Ich Tester"));
    EXPECT_EQ(oft[1].name, QStringLiteral("Bernd Abele"));
    EXPECT_EQ(oft[1].anzahl, 3);
    EXPECT_TRUE(namen(oft).contains(QStringLiteral("Tomy (Tom Stein)")));
    EXPECT_FALSE(namen(fctNamensliste(true, true)).contains(QStringLiteral("Fremd, Kein")));
    EXPECT_TRUE(namen(fctNamensliste(false, true)).contains(QStringLiteral("Fremd, Kein")));

    // "be": the start of a name alphabetically, anywhere by frequency.
    EXPECT_EQ(alpha[fctNamenSuchen(alpha, QStringLiteral("be"), true)].name, QStringLiteral("Berg, Anna"));
    EXPECT_EQ(oft[fctNamenSuchen(oft, QStringLiteral("be"), false)].name, QStringLiteral("Bernd Abele"));
    // A search with no match returns −1.
    EXPECT_EQ(fctNamenSuchen(alpha, QStringLiteral("xy"), true), -1);
}

} // namespace

#pragma once
// Places on the sample catalogue (regions 6 "SSZ", 7, 8; areas 1..5; groups
// 1, 2; summits 1..13) with users, routes and ascents made as needed.
#include "TestDm.h"

#include <QDate>

namespace wk::test {

class OrteTest : public DmTest {
protected:
    void TearDown() override
    {
        wk::db::Sitzung::nutzerId = 0;
        wk::db::Sitzung::personId = 0;
        DmTest::TearDown();
    }
    int neu(const char* tabelle) { return dm().fctNeueID(QString::fromLatin1(tabelle)); }
    void sql(const QString& text, const wk::db::Parameter& p = {}) { ASSERT_TRUE(dm().fctSQLAusfuehren(text, p)) << text.toStdString(); }
    qint64 zahl(const QString& text, const wk::db::Parameter& p = {}) { return dm().fctSQLZahl(text, p); }

    int person(const QString& name)
    {
        const int id = neu("PERSONEN");
        sql(QStringLiteral("insert into personen (id, name, vorname, x) values (:ID, :N, 'Test', 'F')"), {{"ID", id}, {"N", name}});
        return id;
    }
    // A person who is a user of the program.
    int nutzer(const QString& name)
    {
        const int p = person(name);
        sql(QStringLiteral("insert into nutzer (person, avatar) values (:P, 'F')"), {{"P", p}});
        return p;
    }
    void anmelden(int personId)
    {
        wk::db::Sitzung::personId = personId;
        wk::db::Sitzung::nutzerId = int(zahl(QStringLiteral("select max(id) from nutzer where person=:P"), {{"P", personId}}));
    }
    // One ascent of a new route on the summit, by the given person.
    int besteigung(int gipfel, int personId, const QDate& datum = QDate(2020, 5, 1))
    {
        const int w = neu("WEGE");
        sql(QStringLiteral("insert into wege (id, gipfel_id, weg, typ, grdx) values (:ID, :G, :W, 0, 7)"),
            {{"ID", w}, {"G", gipfel}, {"W", QStringLiteral("Testweg %1").arg(w)}});
        const int b = neu("BEGEHUNGEN");
        sql(QStringLiteral("insert into begehungen (id, weg_id, datum, du, x) values (:ID, :W, :D, 'F', 'F')"),
            {{"ID", b}, {"W", w}, {"D", datum}});
        const int s = neu("SEILSCHAFT");
        sql(QStringLiteral("insert into seilschaft (id, begehung_id, person_id, art, v, versuch) values (:ID, :B, :P, 1, 'F', 'F')"),
            {{"ID", s}, {"B", b}, {"P", personId}});
        return b;
    }
    bool gibt(const char* tabelle, int id)
    {
        return zahl(QStringLiteral("select count(*) from %1 where id=:ID").arg(QString::fromLatin1(tabelle)), {{"ID", id}}) > 0;
    }
};

} // namespace wk::test

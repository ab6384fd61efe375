#pragma once
// Small helpers for the schema tests: run statements with parameters and
// build a little log (ascents with rope teams) on the sample catalogue, the
// persons and routes through the shared Katalog on the bare connection.
#include "Katalog.h"
#include "TestDb.h"

#include <QDate>
#include <QList>
#include <initializer_list>
#include <memory>
#include <utility>

namespace wk::test {

class SchemaTest : public DbTest {
protected:
    using Parameter = std::initializer_list<std::pair<const char*, QVariant>>;

    qint64 sql(const QString& text, Parameter p = {})
    {
        wk::db::FbAbfrage q(db());
        q.setSql(text);
        for (const auto& [name, wert] : p)
            q.param(QString::fromLatin1(name), wert);
        return q.ausfuehren();
    }

    QVariant wertP(const QString& text, Parameter p)
    {
        wk::db::FbAbfrage q(db());
        q.setSql(text);
        for (const auto& [name, wert] : p)
            q.param(QString::fromLatin1(name), wert);
        q.oeffnen();
        return q.eof() ? QVariant() : q.wert(0);
    }

    // First column of every row.
    QList<QVariant> spalte(const QString& text, Parameter p = {})
    {
        wk::db::FbAbfrage q(db());
        q.setSql(text);
        for (const auto& [name, wert] : p)
            q.param(QString::fromLatin1(name), wert);
        q.oeffnen();
        QList<QVariant> werte;
        for (; !q.eof(); q.weiter())
            werte << q.wert(0);
        return werte;
    }

    QList<int> ganzzahlen(const QString& text, Parameter p = {})
    {
        QList<int> z;
        for (const QVariant& v : spalte(text, p))
            z << (v.isNull() ? -1 : v.toInt());
        return z;
    }

    Katalog& kat()
    {
        if (!kat_) kat_ = std::make_unique<Katalog>(db());
        return *kat_;
    }
    int neueId(const QString& tabelle) { return kat().neu(tabelle); }

    int person(const QString& name) { return kat().person(name, QStringLiteral("Test")); }

    // A route on a summit of the sample catalogue (summit keys 1..13).
    int weg(int gipfel, const QString& name, int grdx = 7) { return kat().weg(gipfel, name, grdx); }

    // Without rope team: the tests add it row by row (teilnehmer).
    int begehung(int wegId, const QDate& datum, const QVariant& posnr = QVariant())
    {
        const int id = neueId(QStringLiteral("BEGEHUNGEN"));
        sql(QStringLiteral("insert into begehungen (id, weg_id, datum, du, x, posnr) values (:ID, :W, :D, 'F', 'F', :P)"),
            {{"ID", id}, {"W", wegId}, {"D", datum.isValid() ? QVariant(datum) : QVariant()}, {"P", posnr}});
        return id;
    }

    // A rope-team row as the program writes it (key from the generator).
    int teilnehmer(int beg, int pers, int art = 1, const QString& versuch = QStringLiteral("F"),
                   const QVariant& stil = QVariant())
    {
        const int id = neueId(QStringLiteral("SEILSCHAFT"));
        sql(QStringLiteral("insert into seilschaft (id, begehung_id, person_id, art, stil, v, versuch) "
                           "values (:ID, :B, :P, :A, :S, 'F', :VE)"),
            {{"ID", id}, {"B", beg}, {"P", pers}, {"A", art}, {"S", stil}, {"VE", versuch}});
        return id;
    }

    // The person's ascent keys in BEGNR order, and the numbers themselves.
    QList<int> begehungenNachNummer(int pers)
    {
        return ganzzahlen(QStringLiteral("select begehung_id from seilschaft where person_id = :P "
                                         "and begnr is not null order by begnr"), {{"P", pers}});
    }
    QList<int> nummern(int pers)
    {
        return ganzzahlen(QStringLiteral("select begnr from seilschaft where person_id = :P "
                                         "and begnr is not null order by begnr"), {{"P", pers}});
    }
    static QList<int> einsBis(int n)
    {
        QList<int> z;
        for (int i = 1; i <= n; ++i)
            z << i;
        return z;
    }

    // (C_N, C_V) of COUNT_GIPFELBEST, (-1, -1) when there is no row.
    std::pair<int, int> zaehlung(int pers, int gipfel)
    {
        wk::db::FbAbfrage q(db());
        q.setSql(QStringLiteral("select c_n, c_v from count_gipfelbest where person_id = :P and gipfel_id = :G"));
        q.param("P", pers);
        q.param("G", gipfel);
        q.oeffnen();
        if (q.eof())
            return {-1, -1};
        return {q.ganz(QStringLiteral("C_N")), q.ganz(QStringLiteral("C_V"))};
    }

    std::unique_ptr<Katalog> kat_;
};

} // namespace wk::test

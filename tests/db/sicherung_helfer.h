#pragma once
// Helpers of the backup tests: every table's rows as text (to compare two
// databases), a logbook with some data, the bytes of a file.
#include "Katalog.h"
#include "TestDm.h"
#include "config/Fortschritt.h"
#include "db/Fb.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <QStringList>

namespace wk::test {

// Every user table with its rows, each row as one text, sorted.
inline QMap<QString, QStringList> alleZeilen(const QString& pfad, const QString& benutzer, const QString& passwort)
{
    wk::db::FbVerbindung v;
    v.oeffnen(pfad, benutzer, passwort);
    QStringList tabellen;
    {
        wk::db::FbAbfrage q(v);
        q.setSql(QStringLiteral("select trim(rdb$relation_name) as n from rdb$relations "
                                "where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null order by 1"));
        for (q.oeffnen(); !q.eof(); q.weiter()) tabellen << q.text(QStringLiteral("N"));
    }
    QMap<QString, QStringList> inhalt;
    for (const QString& t : tabellen) {
        wk::db::FbAbfrage q(v);
        q.setSql(QStringLiteral("select * from ") + t);
        QStringList zeilen;
        for (q.oeffnen(); !q.eof(); q.weiter()) {
            QStringList felder;
            for (const QVariant& w : q.zeile()) felder << (w.isNull() ? QStringLiteral("<NULL>") : w.toString());
            zeilen << felder.join(QLatin1Char('|'));
        }
        zeilen.sort();
        inhalt.insert(t, zeilen);
    }
    // Generators too: a restore must not hand out keys twice.
    wk::db::FbAbfrage q(v);
    q.setSql(QStringLiteral("select trim(rdb$generator_name) as n from rdb$generators where coalesce(rdb$system_flag, 0) = 0"));
    QStringList gens;
    for (q.oeffnen(); !q.eof(); q.weiter()) gens << q.text(QStringLiteral("N"));
    QStringList werte;
    for (const QString& g : gens) werte << g + QLatin1Char('=') + QString::number(v.generator(g, 0));
    werte.sort();
    inhalt.insert(QStringLiteral("<Generatoren>"), werte);
    v.commit();
    return inhalt;
}

// What differs between two snapshots, table by table ("" when nothing).
inline std::string unterschied(const QMap<QString, QStringList>& a, const QMap<QString, QStringList>& b)
{
    QStringList t;
    QStringList namen = a.keys() + b.keys();
    namen.removeDuplicates();
    for (const QString& n : namen) {
        const QStringList x = a.value(n), y = b.value(n);
        if (x == y) continue;
        QString z = QStringLiteral("%1: %2 gegen %3 Zeilen").arg(n).arg(x.size()).arg(y.size());
        for (int i = 0; i < std::max(x.size(), y.size()); ++i)
            if (x.value(i) != y.value(i)) {
                z += QStringLiteral(", erste Abweichung: [%1] gegen [%2]").arg(x.value(i), y.value(i));
                break;
            }
        t << z;
    }
    return t.join(QLatin1Char('\n')).toStdString();
}

inline QByteArray pruefsumme(const QString& datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

// A few rows in every kind of table a logbook fills, with text beyond ASCII.
inline void logbuchFuellen()
{
    Katalog k;
    const int gebiet = k.gebiet(k.region(QStringLiteral("Prüfregion"), QStringLiteral("PRF")), QStringLiteral("Bielatal"));
    const int gipfel = k.gipfel(gebiet, QStringLiteral("Großer Wächter"));
    const int weg = k.weg(gipfel, QStringLiteral("Südwand"), 9);
    const int partner = k.person(QStringLiteral("Müller"), QStringLiteral("Jörg"));
    k.begehung(weg, QDate(2023, 7, 14), {{k.ich(), Katalog::Vorstieg}, {partner, Katalog::Nachstieg}});
    k.kommentar(7, weg, 3, QStringLiteral("Schön - aber brüchig"));
    wk::db::dm1().commitRetaining();
}

} // namespace wk::test

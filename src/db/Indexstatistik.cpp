#include "db/Indexstatistik.h"

#include "db/DM1.h"
#include "db/Fb.h"

#include <QStringList>
#include <cmath>

namespace wk::db {

namespace {

// Tables whose size decides plans: the log and the catalogue.
const char* const Tabellen[] = {"SEILSCHAFT", "BEGEHUNGEN", "WEGE", "GIPFEL", "KOMMENTARE", "VTAG", "PERSONEN"};

// Sum of the tables' generators when the statistics were last computed; a
// database made before this sequence existed has none.
const char* const Stand = "GEN_INDEXSTATISTIK_STAND";

bool generatorDa(FbVerbindung& v, const QString& name)
{
    FbAbfrage q(v);
    q.setSql(QStringLiteral("select 1 from rdb$generators where rdb$generator_name=:N"));
    q.param(QStringLiteral("N"), name);
    q.oeffnen();
    return !q.eof();
}

qint64 generatorSumme(FbVerbindung& v)
{
    qint64 summe = 0;
    for (const char* t : Tabellen) {
        const QString name = QStringLiteral("GEN_%1_ID").arg(QLatin1String(t));
        if (generatorDa(v, name)) summe += v.generator(name, 0);
    }
    return summe;
}

} // namespace

int pcdIndexStatistikNeu(FbVerbindung& v)
{
    QStringList namen;
    {
        FbAbfrage q(v);
        q.setSql(QStringLiteral("select trim(rdb$index_name) from rdb$indices where coalesce(rdb$system_flag, 0)=0 "
                                "and coalesce(rdb$index_inactive, 0)=0 order by 1"));
        for (q.oeffnen(); !q.eof(); q.weiter()) namen << q.wert(0).toString();
    }
    // The names come from the catalogue; quoted all the same.
    for (const QString& n : namen)
        v.ausfuehren(QStringLiteral("SET STATISTICS INDEX \"%1\"").arg(QString(n).replace(QLatin1Char('"'), QStringLiteral("\"\""))));
    if (generatorDa(v, QLatin1String(Stand))) {
        const qint64 jetzt = generatorSumme(v);
        v.generator(QLatin1String(Stand), jetzt - v.generator(QLatin1String(Stand), 0));
    }
    return int(namen.size());
}

int pcdIndexStatistikNeu()
{
    auto& dm = dm1();
    const int n = pcdIndexStatistikNeu(dm.verbindung());
    dm.commitRetaining();
    return n;
}

bool fctIndexStatistikVeraltet(FbVerbindung& v)
{
    // Rows at the last computation: a primary key's selectivity is 1/rows.
    FbAbfrage q(v);
    q.setSql(QStringLiteral(
        "select trim(rc.rdb$relation_name), i.rdb$statistics from rdb$relation_constraints rc "
        "join rdb$indices i on i.rdb$index_name=rc.rdb$index_name where rc.rdb$constraint_type='PRIMARY KEY'"));
    QHash<QString, double> selektivitaet;
    for (q.oeffnen(); !q.eof(); q.weiter()) selektivitaet.insert(q.wert(0).toString(), q.wert(1).toDouble());
    q.schliessen();
    bool gewachsen = false;
    for (const char* t : Tabellen) {
        const QString tabelle = QLatin1String(t);
        const QString gen = QStringLiteral("GEN_%1_ID").arg(tabelle);
        if (!selektivitaet.contains(tabelle) || !generatorDa(v, gen)) continue;
        const double s = selektivitaet.value(tabelle);
        const double zeilen = s > 0 ? 1.0 / s : 0.0;
        const qint64 schluessel = v.generator(gen, 0);
        if (double(schluessel) > 2.0 * zeilen + 1000.0) {
            gewachsen = true;
            break;
        }
    }
    if (!gewachsen) return false;
    // Many keys drawn and most rows deleted again: recomputing would not
    // change that, so only new keys since the last time count.
    if (generatorDa(v, QLatin1String(Stand)))
        return generatorSumme(v) > v.generator(QLatin1String(Stand), 0) + 1000;
    return true;
}

} // namespace wk::db

/*
 * Renders one person's ascents as pipe-separated lines for comparing logbooks. A single query
 * joins each ascent with the person's own seilschaft row, route and summit, giving one row per
 * ascent in key order. A second query per ascent collects the other members of the rope team.
 * datum rebuilds the date text from the stored date, the uncertainty flag and the free text.
 * Through the left joins, a missing kind or style leaves an empty field.
 */
#include "LogText.h"

#include "db/DM1.h"
#include "db/lookup/Suche.h"

namespace wk::test {

using wk::db::dm1;

namespace {
QString datum(const QDate& d, bool unsicher, const QString& duText)
{
    const QString t = duText.simplified();
    // Without a valid date only an uncertain ascent shows its text, which may be empty; a certain
    // ascent then gives an empty field.
    if (!d.isValid()) return unsicher ? t : QString();
    QString s;
    // For a certain date the date text is ignored.
    if (!unsicher) return d.toString(QStringLiteral("dd.MM.yyyy"));
    // Uncertain dates: 31 December means year only and the 1st means month and year, e.g.
    // 31.12.2015 with text "ca." gives "ca. 2015" and 01.05.2015 gives "05.2015"; any other day
    // falls back to the full date without the text.
    if (d.month() == 12 && d.day() == 31) s = QString::number(d.year());
    else if (d.day() == 1) s = d.toString(QStringLiteral("MM.yyyy"));
    else return d.toString(QStringLiteral("dd.MM.yyyy"));
    return t.isEmpty() ? s : t + QLatin1Char(' ') + s;
}
} // namespace

QStringList logText(int person)
{
    QStringList l;
    const auto zeilen = dm1().fctSQLZeilen(
        QStringLiteral("select b.id, g.gipfel, w.weg, b.datum, b.du, b.du_text, a.art, st.stil, s.versuch "
                       "from begehungen b join seilschaft s on s.begehung_id=b.id and s.person_id=:P "
                       "join wege w on w.id=b.weg_id join gipfel g on g.id=w.gipfel_id "
                       "left join begart a on a.id=s.art left join begstil st on st.id=s.stil order by b.id"),
        {{QStringLiteral("P"), person}});
    // Partners come in rope position order, each as personNameText's name, a ':' and the art value
    // stored in their seilschaft row.
    for (const QVariantMap& z : zeilen) {
        QStringList team;
        for (const QVariantMap& m : dm1().fctSQLZeilen(
                 QStringLiteral("select p.vorname, p.name, p.spitzname, s.art from seilschaft s join personen p on p.id=s.person_id "
                                "where s.begehung_id=:B and s.person_id<>:P order by s.posnr"),
                 {{QStringLiteral("B"), z.value(QStringLiteral("ID"))}, {QStringLiteral("P"), person}}))
            team << wk::db::personNameText(m.value(QStringLiteral("VORNAME")).toString(), m.value(QStringLiteral("NAME")).toString(),
                                           m.value(QStringLiteral("SPITZNAME")).toString())
                        + QLatin1Char(':') + m.value(QStringLiteral("ART")).toString();
        QString art = z.value(QStringLiteral("ART")).toString();
        // An attempt's kind is wrapped, e.g. "(Vorstieg)".
        if (z.value(QStringLiteral("VERSUCH")).toString() == QLatin1String("T")) art = QLatin1Char('(') + art + QLatin1Char(')');
        // Fields in header order: summit, route, date text, kind, style, partners joined by ", ".
        l << QStringList{z.value(QStringLiteral("GIPFEL")).toString(), z.value(QStringLiteral("WEG")).toString(),
                         datum(z.value(QStringLiteral("DATUM")).toDate(), z.value(QStringLiteral("DU")).toString() == QLatin1String("T"),
                               z.value(QStringLiteral("DU_TEXT")).toString()),
                         art, z.value(QStringLiteral("STIL")).toString(), team.join(QStringLiteral(", "))}
                 .join(u'|');
    }
    return l;
}

} // namespace wk::test

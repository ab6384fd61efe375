// The data care at start: summits and ascents that came without a GUID (an
// older logbook, a blank value) get one; routes keep what the online service
// gave them, and nothing else changes.
#include "Katalog.h"
#include "TestDm.h"

#include "domain/start/Startschritte.h"

#include <QRegularExpression>

using wk::test::Katalog;

namespace {

class StartDatenpflege : public wk::test::DmTest {
protected:
    Katalog k;
    QString text(const QString& sql, int id)
    {
        return dm().fctSQLWert(sql, QStringLiteral("G"), {{QStringLiteral("ID"), id}}).toString();
    }
};

TEST_F(StartDatenpflege, GipfelUndBegehungenOhneGuidBekommenEineWegeNicht)
{
    const int gebiet = k.gebiet(k.region(QStringLiteral("Guidregion"), QStringLiteral("GR")), QStringLiteral("Guidgebiet"));
    const QString fest = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    struct Fall {
        const char* tabelle;
        const char* spalte;
        int ids[3];   // without, blank, kept
    };
    Fall faelle[] = {{"gipfel", "gip_guid", {}}, {"wege", "weg_guid", {}}, {"begehungen", "beg_guid", {}}};
    for (int i = 0; i < 3; ++i) {
        faelle[0].ids[i] = k.gipfel(gebiet, QStringLiteral("Turm %1").arg(i), i + 1);
        faelle[1].ids[i] = k.weg(faelle[0].ids[i], QStringLiteral("Weg %1").arg(i), 0, 1);
        faelle[2].ids[i] = k.begehung(faelle[1].ids[i], QDate(2020, 5, i + 1));
    }
    // As an older logbook has them: the database fills new rows itself.
    for (const Fall& f : faelle) {
        const QString t = QString::fromLatin1(f.tabelle), c = QString::fromLatin1(f.spalte);
        k.sql(QStringLiteral("update %1 set %2 = null where id = :ID").arg(t, c), {{"ID", f.ids[0]}});
        if (t != QLatin1String("begehungen"))   // blank ascent GUIDs are none of the start's business
            k.sql(QStringLiteral("update %1 set %2 = '  ' where id = :ID").arg(t, c), {{"ID", f.ids[1]}});
        k.sql(QStringLiteral("update %1 set %2 = :G where id = :ID").arg(t, c), {{"G", fest}, {"ID", f.ids[2]}});
    }
    const qint64 wegeVorher = dm().fctSQLZahl(QStringLiteral("select count(*) from wege"));

    EXPECT_EQ(wk::start::fctFehlendeGuidsErgaenzen(), 3);

    const QRegularExpression format(QStringLiteral("^[0-9A-F]{32}$"));
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.tabelle);
        const QString sql = QStringLiteral("select %2 as g from %1 where id = :ID").arg(QLatin1String(f.tabelle), QLatin1String(f.spalte));
        if (QLatin1String(f.tabelle) == QLatin1String("wege")) {
            EXPECT_EQ(text(sql, f.ids[0]), QString());
            EXPECT_EQ(text(sql, f.ids[1]).trimmed(), QString());
            EXPECT_EQ(text(sql, f.ids[2]), fest);
            continue;
        }
        const QString ohne = text(sql, f.ids[0]), leer = text(sql, f.ids[1]);
        EXPECT_TRUE(format.match(ohne).hasMatch()) << ohne.toStdString();
        EXPECT_TRUE(format.match(leer).hasMatch()) << leer.toStdString();
        EXPECT_NE(ohne, leer);
        EXPECT_EQ(text(sql, f.ids[2]), fest);
        EXPECT_EQ(dm().fctSQLZahl(QStringLiteral("select count(*) from %1 where %2 is null or trim(%2) = ''")
                                      .arg(QLatin1String(f.tabelle), QLatin1String(f.spalte))),
                  0);
    }
    EXPECT_EQ(dm().fctSQLZahl(QStringLiteral("select count(*) from wege")), wegeVorher);
    EXPECT_EQ(text(QStringLiteral("select weg as g from wege where id = :ID"), faelle[1].ids[0]), QStringLiteral("Weg 0"));
    // Once done, nothing is left to do.
    EXPECT_EQ(wk::start::fctFehlendeGuidsErgaenzen(), 0);
}

} // namespace

/*
 * Builds each test's starting catalogue and an importer whose protocol lines go into protokoll,
 * plus helpers that write files, run both stages, read the log and count rows.
 */
#include "import_fixture.h"

#include "LogText.h"


namespace wk::test {

using wk::db::dm1;

void ImportTest::SetUp()
{
    DmTest::SetUp();
    k.ich();
    region = k.region(QStringLiteral("Testregion"), QStringLiteral("TR"));
    gebiet = k.gebiet(region, QStringLiteral("Testgebiet"));
    turm = k.gipfel(gebiet, QStringLiteral("Weißer Turm"));
    alterWeg = k.weg(turm, QStringLiteral("Alter Weg"), 7);
    // Set before import_ is built, so the importer is created with this callback.
    anzeige.protokoll = [this](const QString& z) { protokoll << z; };
    import_ = std::make_unique<wk::import::TImportSonderformate>(anzeige);
}

QString ImportTest::datei(const QByteArray& inhalt, const QString& name)
{
    const QString pfad = ordner().datei(name);
    QFile f(pfad);
    // Truncate makes repeated writes to liste.csv replace the older contents.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(inhalt);
    return pfad;
}

wk::import::TImportSonderformate::Ergebnis ImportTest::importieren(const QByteArray& inhalt)
{
    import_->laden(datei(inhalt));
    return import_->importieren();
}

QStringList ImportTest::log(int person)
{
    // Person 0 stands for the user from k.ich().
    return logText(person ? person : k.ich());
}

bool ImportTest::protokollEnthaelt(const QString& teil) const
{
    for (const QString& z : protokoll)
        if (z.contains(teil)) return true;
    return false;
}

QList<qint64> ImportTest::bestand()
{
    QList<qint64> n;
    // Other tests index this list by position (4 for BEGEHUNGEN, 5 for SEILSCHAFT), so the order
    // must not change.
    for (const char* t : {"REGIONEN", "GEBIETE", "GIPFEL", "WEGE", "BEGEHUNGEN", "SEILSCHAFT", "PERSONEN", "VTAG"})
        n << dm1().fctSQLZahl(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(t)));
    return n;
}

} // namespace wk::test

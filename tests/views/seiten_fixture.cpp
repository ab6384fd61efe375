/*
 * Builds a shared test logbook for the page tests and copies the shipped HTML templates into the
 * test folder. SetUp first runs the database fixture, then copies the templates, then fills the
 * catalogue through the Katalog helper and plain SQL, and finally commits so the pages can read
 * the rows. Row ids are kept in members so tests can compare pages against them. fehlendeBilder
 * checks a produced page against the copied folder.
 */
#include "seiten_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace wk::test {

namespace {
void ordnerKopieren(const QString& von, const QString& nach)
{
    // Walks every file below the source folder, descending into subfolders; directories themselves
    // are not listed, only recreated as needed.
    QDirIterator it(von, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString datei = it.next();
        // The path relative to the source is appended to the target, so the folder layout is kept.
        const QString ziel = nach + QLatin1Char('/') + QDir(von).relativeFilePath(datei);
        // QFile::copy does not create missing folders, so the parent path is made first.
        QDir().mkpath(QFileInfo(ziel).path());
        QFile::copy(datei, ziel);
    }
}
} // namespace

void SeitenTest::SetUp()
{
    DmTest::SetUp();
    // When the database fixture failed fatally there is no usable database, so the rest of the
    // setup is skipped.
    if (HasFatalFailure()) return;
    html_ = ordner().datei(QStringLiteral("html"));
    // The templates are copied so picture links in produced pages can be resolved against html_.
    ordnerKopieren(QStringLiteral(WK_SOURCE_DIR "/resources/html"), html_);

    k.ich();
    region = k.region(QStringLiteral("Testregion"), QStringLiteral("TR"));
    gebiet = k.gebiet(region, QStringLiteral("Bielatal"));
    gruppe = k.gruppe(gebiet, QStringLiteral("Herkulessäulen"));
    gipfel = k.gipfel(gebiet, QStringLiteral("Große Säule"), 1, gruppe);
    k.gipfel(gebiet, QStringLiteral("Kleiner Turm"), 2);
    k.sql(QStringLiteral("update gipfel set b = 'T', qg = 2 where id = :ID"), {{"ID", gipfel}});
    alterWeg = k.weg(gipfel, QStringLiteral("Alter Weg"), 7, 1);
    kante = k.weg(gipfel, QStringLiteral("Südkante"), 9, 2);
    k.sql(QStringLiteral("update wege set nr = 3, qw = 2, crux = 'Der Überhang', tipp = 'Früh einsteigen' where id = :ID"),
          {{"ID", kante}});
    // Character "Kante", protection "Ring" (three of them) and "Sanduhr".
    k.sql(QStringLiteral("insert into vc (weg_id, c, posnr) values (:W, 7, 1)"), {{"W", kante}});
    k.sql(QStringLiteral("insert into vs (weg_id, s, posnr) values (:W, 1, 1)"), {{"W", kante}});
    k.sql(QStringLiteral("insert into vs (weg_id, s, posnr) values (:W, 3, 2)"), {{"W", kante}});

    max = k.person(QStringLiteral("Mustermann"), QStringLiteral("Max"));
    erika = k.person(QStringLiteral("Musterfrau"), QStringLiteral("Erika"));
    // A person with empty surname and first name, known only by the nickname set next, which
    // carries leading and trailing spaces.
    floh = k.person(QString(), QString());
    k.sql(QStringLiteral("update personen set spitzname = ' Floh ' where id = :ID"), {{"ID", floh}});
    using T = Katalog::Teilnehmer;
    beg1 = k.begehung(alterWeg, tag1, {T{k.ich(), Katalog::Vorstieg}, T{max, Katalog::Nachstieg}});
    beg2 = k.begehung(kante, tag2, {T{max, Katalog::Vorstieg}, T{erika, Katalog::Vorstieg}, T{k.ich(), Katalog::Nachstieg}});
    // An attempt and another person's ascent stay off the pages.
    beg3 = k.begehung(kante, QDate(2019, 9, 16), {T{k.ich(), Katalog::Versuch}});
    k.begehung(kante, tag1, {T{floh, Katalog::Vorstieg}});
    // The ascent flagged by gez below; it lies far before the user's own ascents.
    erstbeg = k.begehung(alterWeg, QDate(1905, 5, 1), {T{floh, Katalog::Vorstieg}, T{max, Katalog::Nachstieg}});
    k.sql(QStringLiteral("update begehungen set gez = 1 where id = :ID"), {{"ID", erstbeg}});
    // Runs after all ascents are inserted, so the recount sees them.
    k.sql(QStringLiteral("execute procedure recount_gipfelbest(:P, :G)"), {{"P", k.ich()}, {"G", gipfel}});
    k.kommentar(7, kante, 3, QStringLiteral("Schöne Kante,\nguter Fels"));
    k.sql(QStringLiteral("insert into autoren (nic, quelle) values ('Kletterfex', 6)"));
    // Relies on the author just inserted having the highest id.
    k.sql(QStringLiteral("update kommentare set autor = (select max(id) from autoren) where ziel_id = :W"), {{"W", kante}});
    k.sql(QStringLiteral("insert into tagesnotiz (nutzer, datum, titel, notiz, drucken, privat) "
                         "values (:N, :D, 'Bielatal mit Max', 'Sonne satt', 'F', 'F')"),
          {{"N", k.ichNutzer()}, {"D", tag1}});
    k.sql(QStringLiteral("insert into tags (titel, info, notiz, shk) values ('Projekt', 'Wege, die ich klettern will', 'Bald!', 'T')"));
    markierung = int(k.zahl(QStringLiteral("select max(id) from tags")));
    k.sql(QStringLiteral("insert into vtag (ziel_typ, ziel_id, nutzer_id, tag_id) values (7, :W, :N, :T)"),
          {{"W", kante}, {"N", k.ichNutzer()}, {"T", markierung}});
    // Commits the fixture rows while keeping the transaction open for the test.
    dm().commitRetaining();
}

QStringList SeitenTest::fehlendeBilder(const QString& html) const
{
    QStringList fehlend;
    // Static, so the pattern is compiled once. It only matches double-quoted src values; the
    // capture stops at the next double quote.
    static const QRegularExpression bild(QStringLiteral("<img[^>]*src=\"([^\"]*)\""));
    for (auto it = bild.globalMatch(html); it.hasNext();) {
        const QString src = it.next().captured(1);
        // Each src is looked up relative to the html folder; an empty result means every picture
        // was found.
        if (!QFile::exists(QDir(html_).filePath(src))) fehlend << src;
    }
    return fehlend;
}

} // namespace wk::test

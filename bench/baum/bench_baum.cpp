// Times the navigation tree on a large synthetic logbook: the top level, the
// expansion of a country, a region, an area, a summit and a route, and the
// way to an ascent from a cold tree, each beside the time of the bare SQL
// statements the step runs. Goal: every step at most 50 ms and at most twice
// its bare SQL. Then a fully expanded area is painted page by page, once
// with a plain item delegate (captions only) and once as the tree draws it
// (symbols, colours, bold, bookmark backgrounds, tag symbols). Goal: at most
// twice the plain drawing.
//
//   bench_baum [--db DATEI] [--neu] [--faktor F] [--begehungen N] [--wiederholungen N]
#include "generator/Bereitstellung.h"
#include "generator/NackteAbfragen.h"
#include "generator/Messen.h"

#include "config/Einstellungen.h"
#include "config/Konfiguration.h"
#include "db/DM1.h"
#include "tree/Baum.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>

using namespace wk::tree;
using wk::db::FbAbfrage;
using wk::db::Parameter;

namespace {

using wk::bench::Anweisung;

using NackteAbfragen = wk::bench::NackteAbfragen<>;

using wk::bench::median;

// Cleared by any row that misses its goal; decides between exit codes 0 and 3.
bool allesGut = true;

// Prints one step: the first run, and the medians of the tree, drawing and bare statement times.
void zeile(const char* schritt, int knoten, const std::vector<double>& baum, const std::vector<double>& zeichnen,
           const std::vector<double>& nackt)
{
    const double b = median(baum), z = median(zeichnen), n = median(nackt);
    // Example: a bare median of 3.0 ms allows a tree median of up to 6.5 ms, and never more than
    // 50 ms.
    const bool gut = b <= 50.0 && b <= 2.0 * n + 0.5;   // half a millisecond for timer noise
    allesGut = allesGut && gut;
    // The first column shows baum.front(), the time of the first repetition. The factor is 0 when
    // the bare median is 0.
    std::printf("%-34s %6d %9.2f %9.2f %9.2f %9.2f %6.2f  %s\n", schritt, knoten, baum.front(), b, z, n, n > 0 ? b / n : 0,
                gut ? "ok" : "ZU LANGSAM");
}

} // namespace

// Prepares or reuses the logbook and times each tree step beside its bare statements. It then
// times drawing a fully opened area, loading the node decorations and the retaining commit.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QApplication app(argc, argv);

    QString pfad = QDir::temp().filePath(QStringLiteral("wk-bench-logbuch.fdb"));
    bool neu = false;
    int wiederholungen = 7;
    wk::bench::LogbuchGroesse groesse;   // of a new logbook
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        // Options not named here go to groesseArgument; an argument it does not take prints the
        // usage line and exits with 2.
        if (args[i] == QStringLiteral("--db") && i + 1 < args.size()) pfad = args[++i];
        else if (args[i] == QStringLiteral("--neu")) neu = true;
        else if (args[i] == QStringLiteral("--wiederholungen") && i + 1 < args.size()) wiederholungen = std::max(1, args[++i].toInt());
        else if (wk::bench::groesseArgument(args, i, groesse)) continue;
        else {
            std::fprintf(stderr, "Aufruf: bench_baum [--db DATEI] [--neu] [--faktor F] [--begehungen N] [--wiederholungen N]\n");
            return 2;
        }
    }

    wk::db::FbVerbindung::umgebungVorbereiten();
    // Provides the logbook at pfad and opens a session on it; either failure ends the program with
    // 1.
    if (!wk::bench::logbuchBereitstellen(QStringLiteral(WK_TEMPLATE_DB), pfad, neu, groesse)) return 1;
    wk::bench::BenchSitzung sitzung;
    if (!sitzung.oeffnen(pfad, true)) return 1;
    auto& dm = sitzung.dm();
    const auto& lb = sitzung.logbuch();
    const int ich = lb.nutzerPersonen[0], nid = lb.nutzer[0];

    TBaum baum;
    baum.resize(420, 900);
    baum.show();
    QCoreApplication::processEvents();
    NackteAbfragen nackt;

    // Where the steps go.
    const auto wert = [&dm](const QString& sql) { return int(dm.fctSQLZahl(sql)); };
    // Targets of the steps: the summit with the most routes, plus its area and region, looked up
    // by SQL.
    const int gipfel = lb.gipfelMitDenMeistenWegen;
    const int gebiet = wert(QStringLiteral("select gebiet_id from gipfel where id=%1").arg(gipfel));
    const int region = wert(QStringLiteral("select region_id from gebiete where id=%1").arg(gebiet));
    const int weg = lb.wegMitDenMeistenBegehungen;
    QVector<int> gruppen;
    // Distinct non-null group ids of that area; each adds two statements to the area's bare list.
    for (const auto& z : dm.fctSQLZeilen(QStringLiteral("select distinct gruppe_id from gipfel where gebiet_id=%1 "
                                                        "and gruppe_id is not null").arg(gebiet)))
        gruppen << z.value(QStringLiteral("GRUPPE_ID")).toInt();
    // With at least two comments, KommentarQualitaet is added to the route's bare statements.
    const int kommentare = wert(QStringLiteral("select count(*) from kommentare where ziel_typ=7 and ziel_id=%1").arg(weg));

    // Bare statements for each step. RegionenOhneLand is included only when some region has no
    // land_id.
    std::vector<Anweisung> sqlWurzel = {{sql::Laender, {}}, {sql::AnzahlOhneLand, {}}};
    if (wert(QStringLiteral("select count(*) from regionen where land_id is null")) > 0)
        sqlWurzel.push_back({sql::RegionenOhneLand, {}});
    const std::vector<Anweisung> sqlLand = {{sql::Regionen, {{"LAND_ID", lb.land}}}};
    const std::vector<Anweisung> sqlRegion = {{sql::ExpandRegion, {{"REGION_ID", region}}}};
    std::vector<Anweisung> sqlGebiet = {{sql::ExpandGebiet, {{"GEBIET_ID", gebiet}, {"PERSON_ID", ich}, {"NUTZER_ID", nid}}}};
    for (int g : gruppen) {
        sqlGebiet.push_back({sql::ExpandGruppe, {{"GEBIET_ID", gebiet}, {"GRUPPE_ID", g}, {"PERSON_ID", ich}, {"NUTZER_ID", nid}}});
        sqlGebiet.push_back({sql::Markierungen, {{"ZTYP", 5}, {"ZID", g}, {"NID", nid}}});
    }
    const std::vector<Anweisung> sqlGipfel = {
        {sql::ExpandGipfel, {{"GIPFEL_ID", gipfel}, {"PERSON_ID", ich}, {"NUTZER_ID", nid}}},
        {sql::ErstbegehungenGipfel, {{"GIPFEL_ID", gipfel}}},
        {sql::Markierungen, {{"ZTYP", 6}, {"ZID", gipfel}, {"NID", nid}}}};
    std::vector<Anweisung> sqlWeg = {{sql::ExpandWeg, {{"WEG_ID", weg}, {"PERSON_ID", ich}}},
                                     {sql::ExpandKommentare, {{"ZTYP", 7}, {"ZID", weg}}}};
    if (kommentare >= 2) sqlWeg.push_back({sql::KommentarQualitaet, {{"ZTYP", 7}, {"ZID", weg}}});
    sqlWeg.push_back({sql::Markierungen, {{"ZTYP", 7}, {"ZID", weg}, {"NID", nid}}});

    std::printf("Logbuch: %s\n", qPrintable(pfad));
    std::printf("Zeiten in ms (erster Lauf, dann Median aus %d); Zeichnen = Median samt Neuzeichnen\n\n", wiederholungen);
    std::printf("%-34s %6s %9s %9s %9s %9s %6s\n", "Schritt", "Knoten", "erster", "Baum", "Zeichnen", "SQL", "Faktor");

    QElapsedTimer t;
    // b times the step alone. z runs from the same start through event processing and repaint, so
    // it contains b: a step of 4 ms and a z of 9 ms mean 5 ms of drawing. n is timed afterwards on
    // its own.
    const auto messen = [&](const char* name, const std::function<void()>& vorher, const std::function<int()>& schritt,
                            const std::vector<Anweisung>& anweisungen) {
        std::vector<double> b, z, n;
        int knoten = 0;
        for (int i = 0; i < wiederholungen; ++i) {
            vorher();
            QCoreApplication::processEvents();
            t.start();
            knoten = schritt();
            b.push_back(t.nsecsElapsed() / 1e6);
            QCoreApplication::processEvents();
            baum.repaint();
            z.push_back(t.nsecsElapsed() / 1e6);
            n.push_back(nackt.ms(anweisungen));
        }
        zeile(name, knoten, b, z, n);
    };
    // Returns a step that expands k and gives its child count.
    const auto oeffnen = [&](TKnoten* k) {
        return [&baum, k]() {
            baum.expandieren(k);
            return k->childCount();
        };
    };
    const auto zu = [](TKnoten* k) { return [k]() { k->setExpanded(false); }; };

    messen("Oberste Ebene", [] {}, [&] { baum.pcdGeografischeWurzel(); return baum.topLevelItemCount(); }, sqlWurzel);

    // The root is built once more, unmeasured, before the nodes are looked up.
    baum.pcdGeografischeWurzel();
    TKnoten* land = baum.fctKindFindenOhneOeffnen(nullptr, typ::Land, lb.land);
    messen("Land oeffnen (Regionen)", zu(land), oeffnen(land), sqlLand);
    TKnoten* reg = baum.fctKindFindenOhneOeffnen(land, typ::Region, region);
    messen("Region oeffnen (Gebiete)", zu(reg), oeffnen(reg), sqlRegion);
    TKnoten* geb = baum.fctKindFindenOhneOeffnen(reg, typ::Gebiet, gebiet);
    messen("Gebiet oeffnen (Gipfel, Gruppen)", zu(geb), oeffnen(geb), sqlGebiet);
    // Expanded again unmeasured, so its children can be searched.
    baum.expandieren(geb);
    TKnoten* gip = nullptr;
    // The summit is either a direct child or lies inside a group child. The loop stops at the
    // first match and leaves gip null if none is found.
    for (int i = 0; i < geb->childCount() && !gip; ++i) {
        TKnoten* k = geb->kind(i);
        gip = k->typ() == typ::Gipfel ? (k->id() == gipfel ? k : nullptr) : baum.fctKindFindenOhneOeffnen(k, typ::Gipfel, gipfel);
    }
    messen("Gipfel oeffnen (Wege)", zu(gip), oeffnen(gip), sqlGipfel);

    // The route of the most ascents lies elsewhere: go there first.
    TKnoten* wegKnoten = baum.fctZumDatensatz(typ::Weg, weg);
    if (!wegKnoten) {
        std::fprintf(stderr, "Weg %d nicht gefunden\n", weg);
        return 1;
    }
    messen("Weg oeffnen (Begehungen, Komm.)", zu(wegKnoten), oeffnen(wegKnoten), sqlWeg);

    // From a cold tree to an ascent: the ancestors' query, then every level.
    {
        Parameter p = {{"ID", lb.begehung}};
        // The route's own summit, area and region are looked up, since the route need not lie
        // under the summit used above.
        const int wegGipfel = wert(QStringLiteral("select gipfel_id from wege where id=%1").arg(weg));
        const int wegGebiet = wert(QStringLiteral("select gebiet_id from gipfel where id=%1").arg(wegGipfel));
        const int wegRegion = wert(QStringLiteral("select region_id from gebiete where id=%1").arg(wegGebiet));
        // The bare chain follows the way down: the search statement, then land, region, area with
        // its groups, summit and route.
        std::vector<Anweisung> kette = {{sql::BaumBegehungSuchen, p},
                                        {sql::Regionen, {{"LAND_ID", lb.land}}},
                                        {sql::ExpandRegion, {{"REGION_ID", wegRegion}}},
                                        {sql::ExpandGebiet, {{"GEBIET_ID", wegGebiet}, {"PERSON_ID", ich}, {"NUTZER_ID", nid}}}};
        for (const auto& z : dm.fctSQLZeilen(QStringLiteral("select distinct gruppe_id from gipfel where gebiet_id=%1 "
                                                            "and gruppe_id is not null").arg(wegGebiet))) {
            const int g = z.value(QStringLiteral("GRUPPE_ID")).toInt();
            kette.push_back({sql::ExpandGruppe, {{"GEBIET_ID", wegGebiet}, {"GRUPPE_ID", g}, {"PERSON_ID", ich}, {"NUTZER_ID", nid}}});
            kette.push_back({sql::Markierungen, {{"ZTYP", 5}, {"ZID", g}, {"NID", nid}}});
        }
        kette.push_back({sql::ExpandGipfel, {{"GIPFEL_ID", wegGipfel}, {"PERSON_ID", ich}, {"NUTZER_ID", nid}}});
        kette.push_back({sql::ErstbegehungenGipfel, {{"GIPFEL_ID", wegGipfel}}});
        kette.push_back({sql::Markierungen, {{"ZTYP", 6}, {"ZID", wegGipfel}, {"NID", nid}}});
        kette.insert(kette.end(), sqlWeg.begin(), sqlWeg.end());
        // Each repetition starts by rebuilding the root, so every search begins from a cold tree.
        // The step reports 1 when the ascent is found and 0 when it is not.
        messen("Zur Begehung (kalter Baum)", [&] { baum.pcdGeografischeWurzel(); },
               [&] {
                   TKnoten* k = baum.fctZumDatensatz(typ::Begehung, lb.begehung);
                   if (!k) std::fprintf(stderr, "Begehung %d nicht gefunden\n", lb.begehung);
                   return k ? 1 : 0;
               },
               kette);
    }

    // Drawing a fully expanded area.
    {
        // Some tags and bookmarks of the user in the area, taken back at the end.
        dm.commitRetaining();
        // The commit before the inserts lets the rollback at the end take back only these rows.
        const Parameter p = {{"N", nid}, {"G", gebiet}};
        dm.fctSQLAusfuehren(QStringLiteral(
            "insert into vtag (ziel_typ, ziel_id, nutzer_id, tag_id, zeitstempel) select 7, w.id, :N, "
            "iif(mod(w.id, 2)=0, 3, 2), current_timestamp from wege w join gipfel g on g.id=w.gipfel_id "
            "where g.gebiet_id=:G and mod(w.id, 5)=0"), p);
        dm.fctSQLAusfuehren(QStringLiteral(
            "insert into vtag (ziel_typ, ziel_id, nutzer_id, tag_id, zeitstempel) select 7, w.id, :N, 46, "
            "current_timestamp from wege w join gipfel g on g.id=w.gipfel_id where g.gebiet_id=:G and mod(w.id, 15)=0"), p);
        dm.fctSQLAusfuehren(QStringLiteral(
            "insert into lesezeichen (nid, ziel_typ, ziel_id, ansicht, titel) select :N, 6, g.id, 10, g.gipfel "
            "from gipfel g where g.gebiet_id=:G and mod(g.id, 4)=0"), p);
        wk::einstellung::TagsHinterKnoten.setzen(true);
        wk::einstellung::MehrfachbesteigungAnzeigen.setzen(true);
        wk::einstellung::MehrfachbesteigungSchwelle.setzen(3);
        // The tree reads the drawing settings again, so the changes above take effect.
        baum.pcdZeichenEinstellungenLesen();

        baum.pcdGeografischeWurzel();
        TKnoten* flaeche = baum.fctZumDatensatz(typ::Gebiet, gebiet);
        baum.pcdAllesExpandieren(flaeche);
        // Only items that are not hidden are counted as rows.
        int zeilen = 0;
        for (QTreeWidgetItemIterator it(&baum); *it; ++it)
            if (!(*it)->isHidden()) ++zeilen;
        QCoreApplication::processEvents();

        QScrollBar* leiste = baum.verticalScrollBar();
        // Painting is work of this thread alone: its processor time does not
        // depend on what else the machine runs.
        const auto cpuMs = [] {
            timespec ts{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
            // Seconds and nanoseconds are turned into milliseconds.
            return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
        };
        // Repaints each page synchronously. Example: with a maximum of 250 and a page step of 100,
        // the values are 0, 100, 200 and 250, since 300 is clamped to 250 and then the loop ends.
        const auto alleSeiten = [&] {
            const double start = cpuMs();
            // std::max(1, …) keeps the loop moving when pageStep is 0.
            for (int v = 0;; v += std::max(1, leiste->pageStep())) {
                leiste->setValue(std::min(v, leiste->maximum()));
                baum.viewport()->repaint();
                if (v >= leiste->maximum()) break;
            }
            return cpuMs() - start;
        };
        // The baseline draws captions only, through a plain delegate with colours and bookmark
        // backgrounds turned off.
        QStyledItemDelegate schlicht;
        Zeichenoptionen aus;
        aus.farbigeTexte = false;
        aus.lesezeichenHintergrund = false;
        const Zeichenoptionen an = baum.zeichenoptionen();
        std::vector<double> ohne, mit;
        // Each repetition measures the plain and the full drawing one after the other, so both see
        // the same conditions.
        for (int i = 0; i < wiederholungen; ++i) {
            baum.setItemDelegate(&schlicht);
            baum.zeichenoptionen() = aus;
            ohne.push_back(alleSeiten());
            baum.setItemDelegate(baum.knotenDelegate());
            baum.zeichenoptionen() = an;
            mit.push_back(alleSeiten());
        }
        // The bookmarks and tags are read once per user and change notice.
        std::vector<double> laden;
        for (int i = 0; i < wiederholungen; ++i) {
            // A fresh object each time, so every load starts from nothing.
            TKnotenSchmuck s;
            t.start();
            s.laden(nid);
            laden.push_back(t.nsecsElapsed() / 1e6);
        }
        const double o = median(ohne), m = median(mit);
        // Unlike the steps, this goal has no half-millisecond allowance.
        const bool gut = m <= 2.0 * o;
        allesGut = allesGut && gut;
        // The columns are reused: the full drawing goes under Zeichnen and the plain one under
        // SQL.
        std::printf("\n%-34s %6d %9s %9s %9.2f %9.2f %6.2f  %s\n", "Gebiet ganz offen zeichnen", zeilen, "", "", m, o,
                    o > 0 ? m / o : 0, gut ? "ok" : "ZU LANGSAM");
        std::printf("%-34s %16s (Prozessorzeit aller Seiten; Zeichnen = mit Symbolen usw., SQL-Spalte = schlicht)\n", "", "");
        std::printf("%-34s %16.2f\n", "Lesezeichen und Markierungen lesen", median(laden));
        // Takes back the inserted tags and bookmarks; the drawing settings set above stay as they
        // are.
        dm.verbindung().rollbackRetaining();
    }

    {
        // What the tree adds to every expansion: the commit that keeps the transaction open.
        std::vector<double> c;
        // Times the retaining commit on its own, repeated wiederholungen times.
        for (int i = 0; i < wiederholungen; ++i) {
            t.start();
            dm.commitRetaining();
            c.push_back(t.nsecsElapsed() / 1e6);
        }
        std::printf("\n%-34s %16.2f\n", "Commit (retaining), Median", median(c));
    }

    std::printf("\n%s\n", allesGut ? "Alle Schritte im Ziel." : "Nicht alle Schritte im Ziel.");
    // Exit code 3 when any step missed its goal.
    return allesGut ? 0 : 3;
}

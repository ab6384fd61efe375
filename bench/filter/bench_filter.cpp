// Times the filters of the geographic view and the quick search on the
// synthetic logbook, each beside the bare SQL it runs (the same statements,
// prepared once, rows fetched, nothing built).
//   Filter: the view rebuilt to its first level (goal: at most 200 ms and at
//   most twice the bare SQL); then, for a picture of the levels below, the
//   benchmark country and its first region opened under the filter.
//   Quick search: one press of Enter from a cold tree (search and the way to
//   the first hit), then the next presses, in the geographic and in the
//   calendar view (goal: at most 50 ms and at most twice the bare SQL).
//
//   bench_filter [--db DATEI] [--neu] [--faktor F] [--begehungen N] [--nur-suche] [--wiederholungen N]
#include "generator/Bereitstellung.h"
#include "generator/NackteAbfragen.h"
#include "generator/Messen.h"

#include "config/Einstellungen.h"
#include "config/Konfiguration.h"
#include "db/DM1.h"
#include "domain/grade/Grade.h"
#include "tree/Baum.h"
#include "tree/BaumAbfragen.h"
#include "tree/Filter.h"
#include "tree/Kalender.h"
#include "tree/Schnellsuche.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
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

using wk::bench::Uhr;

using wk::bench::Anweisung;
using Anweisungen = std::vector<Anweisung>;

using NackteAbfragen = wk::bench::NackteAbfragen<Uhr>;

using wk::bench::median;

bool allesGut = true;

// The factor is the median of each run's own ratio: run and bare SQL went the
// same way then, and a busy machine slows both alike.
void zeile(const QString& schritt, int knoten, const std::vector<double>& mit, const std::vector<double>& nackt, double ziel)
{
    const double m = median(mit), n = median(nackt);
    std::vector<double> q;
    for (size_t i = 0; i < mit.size() && i < nackt.size(); ++i)
        if (nackt[i] > 0) q.push_back(mit[i] / nackt[i]);
    const double f = median(q);
    // Half a millisecond for timer noise; a goal of 0 only reports.
    const bool gut = ziel <= 0 || (m <= ziel && (f <= 2.0 || m <= 2.0 * n + 0.5));
    allesGut = allesGut && gut;
    std::printf("%-40s %7d %9.2f %9.2f %9.2f %6.2f  %s\n", qPrintable(schritt), knoten, mit.front(), m, n, f,
                ziel <= 0 ? "" : gut ? "ok" : "ZU LANGSAM");
}

// Marks on the benchmark catalogue that the filters look for, put in once:
// routes get main-route and star marks, sunny and shady positions, the first
// user's lead tag, and some summits are on the summit list.
void filterDatenAnlegen(wk::db::FbVerbindung& db, int nutzer)
{
    db.ausfuehren(QStringLiteral("update wege set w_haupt=iif(mod(id, 7)=0, 2, w_haupt), w_kkf=iif(mod(id, 11)=0, 6, w_kkf), "
                                 "ausrichtung=mod(id, 8)+1"));
    db.ausfuehren(QStringLiteral("insert into vl (weg_id, l) select id, 1 from wege where mod(id, 5)=0"));
    db.ausfuehren(QStringLiteral("insert into vl (weg_id, l) select id, 2 from wege where mod(id, 5)=1"));
    db.ausfuehren(QStringLiteral("insert into vtag (ziel_typ, ziel_id, nutzer_id, tag_id, zeitstempel) "
                                 "select 7, id, %1, 3, current_timestamp from wege where mod(id, 13)=0").arg(nutzer));
    db.ausfuehren(QStringLiteral("insert into tmp_gipfelliste (id, guid) select id, gip_guid from gipfel where mod(id, 9)=0"));
}

// For this run only (put back at the end, and at the start after a broken
// run): the benchmark country is "D" and its first region the home region, so
// the comment and list filters, which look there only, meet the large catalogue.
void heimatZurueck(wk::db::TDM1& dm)
{
    dm.ausfuehren(QStringLiteral("update land set nkz='BL' where land='Benchmarkland'"));
    dm.ausfuehren(QStringLiteral("update land set nkz='D' where nkz='XD'"));
    dm.ausfuehren(QStringLiteral("update regionen set region_mid='BR1' where region='Benchregion 1'"));
    dm.ausfuehren(QStringLiteral("update regionen set region_mid='SSZ' where region_mid='XSZ'"));
    dm.commitRetaining();
}

void heimatSetzen(wk::db::TDM1& dm, const wk::bench::Logbuch& lb)
{
    dm.ausfuehren(QStringLiteral("update land set nkz='XD' where nkz='D'"));
    dm.ausfuehren(QStringLiteral("update land set nkz='D' where id=:ID"), {{"ID", lb.land}});
    dm.ausfuehren(QStringLiteral("update regionen set region_mid='XSZ' where mid_r='SSZ'"));
    dm.ausfuehren(QStringLiteral("update regionen set region_mid='SSZ' where id=:ID"), {{"ID", lb.regionen.value(0)}});
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QApplication app(argc, argv);

    QString pfad = QDir::temp().filePath(QStringLiteral("wk-bench-filter.fdb"));
    bool neu = false, nurSuche = false;
    int wiederholungen = 7;
    wk::bench::LogbuchGroesse groesse;   // of a new logbook
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--db") && i + 1 < args.size()) pfad = args[++i];
        else if (args[i] == QStringLiteral("--neu")) neu = true;
        else if (args[i] == QStringLiteral("--nur-suche")) nurSuche = true;
        else if (args[i] == QStringLiteral("--wiederholungen") && i + 1 < args.size()) wiederholungen = std::max(1, args[++i].toInt());
        else if (wk::bench::groesseArgument(args, i, groesse)) continue;
        else {
            std::fprintf(stderr, "Aufruf: bench_filter [--db DATEI] [--neu] [--faktor F] [--begehungen N] [--nur-suche] [--wiederholungen N]\n");
            return 2;
        }
    }

    wk::db::FbVerbindung::umgebungVorbereiten();
    if (!wk::bench::logbuchBereitstellen(QStringLiteral(WK_TEMPLATE_DB), pfad, neu, groesse,
                                         [](wk::db::FbVerbindung& db, const wk::bench::Logbuch& lb) {
                                             filterDatenAnlegen(db, lb.nutzer.value(0));
                                         }))
        return 1;

    QTemporaryDir ordner;
    wk::Konfiguration konfig(ordner.path());
    konfig.neuLeer(ordner.filePath(wk::Konfiguration::Dateiname));
    wk::setzeKonfiguration(&konfig);
    wk::db::TDM1 dm;
    wk::db::setzeDM1(&dm);
    if (!dm.fctDBVerbindungAufbauen(pfad)) return 1;
    heimatZurueck(dm);
    const auto lb = wk::bench::logbuchLesen(dm.verbindung());
    if (lb.nutzer.isEmpty() || lb.begehung == 0) {
        std::fprintf(stderr, "Die Datenbank %s enthält kein Benchmark-Logbuch (--neu erzeugt eines).\n", qPrintable(pfad));
        return 1;
    }
    wk::db::Sitzung::nutzerId = lb.nutzer[0];
    wk::db::Sitzung::personId = lb.nutzerPersonen[0];
    const int ich = lb.nutzerPersonen[0], nid = lb.nutzer[0];
    heimatSetzen(dm, lb);
    const auto wert = [&dm](const QString& sql) { return int(dm.fctSQLZahl(sql)); };

    TBaum baum;
    baum.resize(420, 900);
    baum.show();
    QCoreApplication::processEvents();
    NackteAbfragen nackt;
    Uhr t;

    std::printf("Logbuch: %s (%d Wege)\n", qPrintable(pfad), wert(QStringLiteral("select count(*) from wege")));
    std::printf("Prozessorzeit in ms (erster Lauf, dann Median aus %d); SQL = dieselben Anweisungen ohne Baum;\n"
                "Faktor = Median der Verhältnisse je Lauf\n\n", wiederholungen);
    std::printf("%-40s %7s %9s %9s %9s %6s\n", "Schritt", "Knoten", "erster", "Median", "SQL", "Faktor");

    const auto messen = [&](const QString& name, const std::function<void()>& vorher, const std::function<int()>& schritt,
                            const std::function<Anweisungen()>& anweisungen, double ziel) {
        std::vector<double> m, n;
        int knoten = 0;
        for (int i = 0; i < wiederholungen; ++i) {
            vorher();
            QCoreApplication::processEvents();
            t.start();
            knoten = schritt();
            m.push_back(t.nsecsElapsed() / 1e6);
            QCoreApplication::processEvents();
            n.push_back(nackt.ms(anweisungen()));
        }
        zeile(name, knoten, m, n, ziel);
    };
    // A level's statement as the filter wants it.
    const auto text = [](const TFilter& f, const char* basis) {
        const QString s = filterText(f, basis);
        return s.isEmpty() ? QString::fromLatin1(basis) : s;
    };

    // ---------------------------------------------------------------- filters
    struct Fall {
        const char* name;
        FilterArt art;
        QString schluessel;
    };
    const QList<Fall> faelle = {
        {"Bestiegene Gipfel", FilterArt::BestiegeneGipfel, {}},
        {"Unbestiegene Gipfel", FilterArt::UnbestiegeneGipfel, {}},
        {"Gipfelliste", FilterArt::Gipfelliste, {}},
        {"** Wege (StdF)", FilterArt::WegeStdF, {}},
        {"*** Wege (KKF)", FilterArt::WegeKKF, {}},
        {"*** Kommentare", FilterArt::Kommentare3, {}},
        {"Ab ** Kommentare", FilterArt::KommentareAb2, {}},
        {"Grad VIIb", FilterArt::Grad, QStringLiteral("MenueGrad_") + wk::GradRoemisch(wk::GradAusText(QStringLiteral("VIIb")))},
        {"Sprung 2", FilterArt::Grad, QStringLiteral("MenueGradSp_2")},
        {"Sonnig", FilterArt::Sonnig, {}},
        {"Schattig", FilterArt::Schattig, {}},
        {"Markierung VORSTEIGEN", FilterArt::MarkierungWege, QStringLiteral("3")},
        {"Wege, nutzerunabhängig", FilterArt::WegeNutzerunabhaengig, {}},
        {"Säcke", FilterArt::Saecke, {}},
    };
    const int ohneLand = wert(QStringLiteral("select count(*) from regionen where land_id is null"));
    const int region = lb.regionen.value(0);
    for (const Fall& fall : faelle) {
        if (nurSuche) break;
        const TFilter f = filterFuer(fall.art, fall.schluessel);
        if (!f.aktiv) {
            std::printf("%-40s nicht anwendbar\n", fall.name);
            allesGut = false;
            continue;
        }
        Anweisungen wurzel = {{text(f, sql::Laender), {}}, {QString::fromLatin1(sql::AnzahlOhneLand), {}}};
        if (ohneLand > 0) wurzel.push_back({text(f, sql::RegionenOhneLand), {}});
        messen(QString::fromUtf8(fall.name), [&] { baum.filter().leeren(); },
               [&] {
                   pcdFilterSetzen(baum, fall.art, fall.schluessel);
                   return baum.topLevelItemCount();
               },
               [&] { return wurzel; }, 200.0);
        TKnoten* land = baum.fctKindFindenOhneOeffnen(nullptr, typ::Land, lb.land);
        if (!land) {
            std::printf("  %-38s %7d\n", "(Benchmarkland nicht sichtbar)", 0);
            continue;
        }
        messen(QStringLiteral("  Land öffnen"), [land] { land->setExpanded(false); },
               [&] {
                   baum.expandieren(land);
                   return land->childCount();
               },
               [&] { return Anweisungen{{text(f, sql::Regionen), {{"LAND_ID", lb.land}}}}; }, 0);
        baum.expandieren(land);
        if (TKnoten* r = baum.fctKindFindenOhneOeffnen(land, typ::Region, region))
            messen(QStringLiteral("  Region öffnen"), [r] { r->setExpanded(false); },
                   [&] {
                       baum.expandieren(r);
                       return r->childCount();
                   },
                   [&] { return Anweisungen{{text(f, sql::ExpandRegion), {{"REGION_ID", region}}}}; }, 0);
    }
    pcdFilterAufheben(baum, false);

    // ----------------------------------------------------------- quick search
    std::printf("\n");
    // The statements of a search as the tree runs them (exact first, then the beginning).
    const auto suchAnweisungen = [&](int ansicht, const QString& eingabe) {
        Anweisungen a;
        const Suchbegriff s = suchbegriff(eingabe);
        const bool gipfel = !s.nurWege, wege = s.nurWege || !s.nurGipfel;
        for (int art : {6, 7}) {
            if ((art == 6 && !gipfel) || (art == 7 && !wege)) continue;
            if (art == 7 && gipfel && !schnellsucheTreffer(ansicht, s, ich).treffer.isEmpty()) break;
            for (bool anfang : {false, true}) {
                if (!anfang && s.platzhalter) continue;
                const Suchanweisung sa = schnellsucheAnweisung(ansicht, art, s, anfang, ich);
                a.push_back({sa.sql, sa.parameter});
                if (!anfang) {
                    auto& q = dm.pcdSQLOeffnen(sa.sql, sa.parameter);
                    const bool da = !q.eof();
                    q.schliessen();
                    if (da) break;
                }
            }
        }
        return a;
    };
    // The levels the way to a summit or route opens in a cold geographic tree.
    const auto wegZu = [&](int art, int id) {
        Anweisungen a;
        const QVariantMap z = dm.fctSQLZeilen(QString::fromLatin1(art == typ::Weg ? sql::WegSuchen : sql::GipfelIDSuche), {{"ID", id}}).value(0);
        a.push_back({QString::fromLatin1(art == typ::Weg ? sql::WegSuchen : sql::GipfelIDSuche), {{"ID", id}}});
        const int gip = z.value(QStringLiteral("GIPFEL_ID")).toInt(), geb = z.value(QStringLiteral("GEBIET_ID")).toInt();
        const int reg = z.value(QStringLiteral("REGION_ID")).toInt(), grp = z.value(QStringLiteral("GRUPPE_ID")).toInt();
        a.push_back({QString::fromLatin1(sql::Regionen), {{"LAND_ID", z.value(QStringLiteral("LAND_ID")).toInt()}}});
        a.push_back({QString::fromLatin1(sql::ExpandRegion), {{"REGION_ID", reg}}});
        a.push_back({QString::fromLatin1(sql::ExpandGebiet), {{"GEBIET_ID", geb}, {"PERSON_ID", ich}, {"NUTZER_ID", nid}}});
        // The area opens its groups too when the setting says so; else only the hit's group opens.
        QVector<int> gruppen;
        if (wk::einstellung::GruppenExpandieren.lesen()) {
            for (const auto& z : dm.fctSQLZeilen(QStringLiteral("select distinct gruppe_id from gipfel where gebiet_id=:G "
                                                                "and gruppe_id is not null"), {{"G", geb}}))
                gruppen << z.value(QStringLiteral("GRUPPE_ID")).toInt();
        } else if (grp > 0) {
            gruppen << grp;
        }
        for (int g : gruppen) {
            a.push_back({QString::fromLatin1(sql::ExpandGruppe), {{"GEBIET_ID", geb}, {"GRUPPE_ID", g}, {"PERSON_ID", ich}, {"NUTZER_ID", nid}}});
            a.push_back({QString::fromLatin1(sql::Markierungen), {{"ZTYP", 5}, {"ZID", g}, {"NID", nid}}});
        }
        if (art == typ::Weg) {
            a.push_back({QString::fromLatin1(sql::ExpandGipfel), {{"GIPFEL_ID", gip}, {"PERSON_ID", ich}, {"NUTZER_ID", nid}}});
            a.push_back({QString::fromLatin1(sql::ErstbegehungenGipfel), {{"GIPFEL_ID", gip}}});
            a.push_back({QString::fromLatin1(sql::Markierungen), {{"ZTYP", 6}, {"ZID", gip}, {"NID", nid}}});
        }
        return a;
    };
    // The levels the way to an ascent opens in a cold calendar tree.
    const auto tagZu = [&](int begehung) {
        const QDate d = dm.fctSQLErsterWert(QStringLiteral("select datum from begehungen where id=:ID"), {{"ID", begehung}}).toDate();
        const auto bereich = [&](const QDate& von, const QDate& bis) {
            return Anweisung{QString::fromLatin1(sql::KalenderBereich), {{"PERSON_ID", ich}, {"NID", nid}, {"START", von}, {"STOP", bis}}};
        };
        return Anweisungen{{QStringLiteral("select datum from begehungen where id=:ID"), {{"ID", begehung}}},
                           {QString::fromLatin1(sql::KalenderMonate), {{"PERSON_ID", ich}, {"START", QDate(d.year(), 1, 1)}, {"STOP", QDate(d.year(), 12, 31)}}},
                           bereich(QDate(d.year(), 12, 31), QDate(d.year(), 12, 31)),
                           bereich(QDate(d.year(), d.month(), 1), QDate(d.year(), d.month(), d.daysInMonth())),
                           bereich(d, d),
                           {QString::fromLatin1(sql::Markierungen), {{"ZTYP", 104}, {"ZID", QDate(1970, 1, 1).daysTo(d) * 86400}, {"NID", nid}}}};
    };
    const auto plus = [](Anweisungen a, const Anweisungen& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };

    const QString weg = dm.fctSQLErsterWert(QStringLiteral("select weg from wege where id=:ID"), {{"ID", lb.wegMitDenMeistenBegehungen}}).toString();
    const QString gipfel = dm.fctSQLErsterWert(QStringLiteral("select gipfel from gipfel where id=:ID"), {{"ID", lb.gipfelMitDenMeistenWegen}}).toString();
    struct Suche {
        const char* name;
        int ansicht;
        QString eingabe;
    };
    const QList<Suche> suchen = {
        {"Gipfel, ganzer Name (klein)", ansicht::Geografisch, gipfel.toLower()},
        {"Weg, ganzer Name", ansicht::Geografisch, weg},
        {"Weg, Anfang (W:Weg 12*)", ansicht::Geografisch, QStringLiteral("W:Weg 12*")},
        {"Weg@Gipfel", ansicht::Geografisch, weg + QLatin1Char('@') + dm.fctSQLErsterWert(QStringLiteral(
            "select g.gipfel from wege w join gipfel g on g.id=w.gipfel_id where w.id=:ID"), {{"ID", lb.wegMitDenMeistenBegehungen}}).toString()},
        {"Kalender: Begehungen eines Wegs", ansicht::Kalendarisch, weg.toUpper()},
    };
    for (const Suche& s : suchen) {
        baum.pcdAnsichtWechseln(s.ansicht);
        QCoreApplication::processEvents();
        const Suchergebnis e = schnellsucheTreffer(s.ansicht, suchbegriff(s.eingabe), ich, &baum.abfragen());
        if (e.treffer.isEmpty()) {
            std::printf("%-40s kein Treffer (%s)\n", s.name, qPrintable(s.eingabe));
            allesGut = false;
            continue;
        }
        const Anweisungen suche = suchAnweisungen(s.ansicht, s.eingabe);
        const auto zumTreffer = [&](int i) {
            const int id = e.treffer.value(i % e.treffer.size());
            return s.ansicht == ansicht::Kalendarisch ? tagZu(id) : wegZu(e.art, id);
        };
        TSchnellsuche suchfeld;
        // A cold tree: the view's first level only (the tree's drawing data stay read).
        const auto neuAufbauen = [&] {
            if (s.ansicht == ansicht::Geografisch) {
                baum.pcdGeografischeWurzel();
                return;
            }
            // Nothing open or chosen: the view would open the last hit's levels again from its kept state.
            baum.collapseAll();
            baum.clearSelection();
            baum.setCurrentItem(nullptr);
            baum.pcdAnsichtWechseln(s.ansicht);
        };
        const auto kalt = [&] {
            suchfeld.zuruecksetzen();
            neuAufbauen();
        };
        messen(QStringLiteral("%1: erste Suche").arg(QString::fromUtf8(s.name)), kalt,
               [&] { return suchfeld.suchen(baum, s.eingabe).isEmpty() ? 0 : int(e.treffer.size()); }, [&] { return plus(suche, zumTreffer(0)); }, 50.0);
        if (e.treffer.size() < 2) continue;
        // Stepping on; each step from a cold tree, as when the hits lie far apart.
        int schritt = 0;
        kalt();
        suchfeld.suchen(baum, s.eingabe);
        messen(QStringLiteral("  nächster Treffer (kalter Baum)"), neuAufbauen,
               [&] {
                   suchfeld.suchen(baum, s.eingabe);
                   ++schritt;
                   return baum.ausgewaehlt() ? 1 : 0;
               },
               [&] { return zumTreffer(schritt); }, 50.0);
        std::vector<double> m;
        for (int i = 0; i < wiederholungen; ++i) {
            t.start();
            suchfeld.suchen(baum, s.eingabe);
            m.push_back(t.nsecsElapsed() / 1e6);
        }
        zeile(QStringLiteral("  nächster Treffer (Baum offen)"), 1, m, {0.0}, 0);
        if (s.ansicht == ansicht::Geografisch) {
            // Where a cold step spends its time: the way alone, without showing the node.
            int i = 0;
            messen(QStringLiteral("  davon Weg zum Treffer"), neuAufbauen,
                   [&] {
                       ++i;
                       return baum.fctZumDatensatz(e.art, e.treffer.value(i % e.treffer.size())) ? 1 : 0;
                   },
                   [&] { return zumTreffer(i); }, 0);
        }
    }

    dm.verbindung().rollbackRetaining();
    heimatZurueck(dm);
    std::printf("\n%s\n", allesGut ? "Alle Schritte im Ziel." : "Nicht alle Schritte im Ziel.");
    wk::db::setzeDM1(nullptr);
    wk::setzeKonfiguration(nullptr);
    return allesGut ? 0 : 3;
}

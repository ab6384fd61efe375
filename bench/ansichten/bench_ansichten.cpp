// Times the calendar and person views on synthetic logbooks of growing size
// (3 users with 1,250 / 2,500 / 5,000 / 10,000 ascents each by default): every
// year, month, day, "Grade" and grade node of the first user's calendar, the
// person root, the user himself with and without "Nur gemeinsame Begehungen"
// and his most frequent partner. Each expansion is printed beside its bare
// SQL, and each size beside the one before it (growth factor per doubling).
// Goal: every expansion at most 50 ms on first opening and at most twice its
// bare SQL; growth per doubling at most 2.2.
//
//   bench_ansichten [--ordner DIR] [--neu] [--plaene] [--groessen 1250,2500,...] [--wiederholungen N]
//                   [--jeder K] [--wanduhr] [--faktor F] [--nur-personen]
// (only every K-th node of a kind; elapsed time; catalogue F times as big; the person view alone)
#include "generator/Logbuch.h"
#include "generator/Messen.h"

#include "config/Konfiguration.h"
#include "db/DM1.h"
#include "tree/Baum.h"
#include "tree/Kalender.h"
#include "tree/Personen.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <time.h>

using namespace wk::tree;
using wk::db::FbAbfrage;
using wk::db::Parameter;

namespace {

// The engine runs inside the process, so the process's CPU time covers SQL
// and tree alike and does not count other programs on a busy machine;
// --wanduhr measures elapsed time instead.
bool wanduhr = false;

// Measures the span between start() and ms(). Each reading checks wanduhr again, so the flag must
// be set before the first measurement, as main does while it reads the arguments.
class Uhr {
public:
    void start() { t0_ = jetzt(); }
    // jetzt() counts nanoseconds, so a difference of 1,500,000 gives 1.5 ms.
    double ms() const { return (jetzt() - t0_) / 1e6; }

private:
    static qint64 jetzt()
    {
        timespec ts{};
        // CLOCK_PROCESS_CPUTIME_ID adds up the processor time of every thread of the process, so
        // the embedded engine's work counts too. CLOCK_MONOTONIC counts elapsed time, waits
        // included.
        clock_gettime(wanduhr ? CLOCK_MONOTONIC : CLOCK_PROCESS_CPUTIME_ID, &ts);
        // Whole seconds are scaled to nanoseconds before tv_nsec is added, and qint64 leaves room
        // for the product.
        return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }
    qint64 t0_ = 0;
};

// A statement text with its parameters. The text pointer is also the key of the query cache in
// NackteAbfragen, so a statement must come through the same pointer every time for its prepared
// query to be reused.
struct Anweisung {
    const char* text;
    Parameter parameter;
};

// The tree's statements, prepared once, rows fetched and nothing built.
class NackteAbfragen {
public:
    // Runs the listed statements one after another and returns the time of the whole list, on the
    // same clock as the tree. Each statement is bound, opened, read row by row to eof and closed.
    // The query object comes from the cache, so only the first use of a text prepares it.
    double ms(const std::vector<Anweisung>& liste)
    {
        Uhr t;
        t.start();
        for (const Anweisung& a : liste) {
            // Fetched from the cache, or created and given its SQL on the first use of this text.
            auto& q = abfrage(a.text);
            // Only the names the statement has: the old statements lack some.
            for (const auto& [name, wert] : a.parameter)
                if (q.paramNamen().contains(name.toUpper())) q.param(name, wert);
            // Every row is fetched and dropped. The time covers reading the whole result and
            // building nothing from it.
            q.oeffnen();
            while (!q.eof()) q.weiter();
            q.schliessen();
        }
        return t.ms();
    }
    // Drops the prepared queries; this must happen before the connection they were made on is
    // closed. The set of plans already shown is kept.
    void freigeben() { abfragen_.clear(); }
    // Each statement's plan once, for the record.
    void plaeneZeigen(const std::vector<Anweisung>& liste)
    {
        for (const Anweisung& a : liste) {
            // The set is keyed by pointer, so each statement's plan prints once in the life of
            // this object. main makes a new Messung, and with it a new NackteAbfragen, for every
            // size.
            if (gezeigt_.count(a.text)) continue;
            gezeigt_.insert(a.text);
            // Newlines are turned into spaces, so each plan prints on one line.
            std::printf("  %s\n", qPrintable(abfrage(a.text).plan().replace(QLatin1Char('\n'), QLatin1Char(' '))));
        }
    }
    // Set through Messung::plaeneZeigen. When true, messen prints the plans before any timing
    // starts.
    bool plaene = false;

private:
    FbAbfrage& abfrage(const char* text)
    {
        // On the first use of a text, operator[] inserts an empty pointer. The query is then made
        // on the connection of the current dm1(), so a TDM1 must be installed before the first
        // call.
        auto& q = abfragen_[text];
        if (!q) {
            q = std::make_unique<FbAbfrage>(wk::db::dm1().verbindung());
            q->setSql(QString::fromLatin1(text));
        }
        return *q;
    }
    // Keyed by the pointer value, not the text: two equal texts at different addresses get
    // separate queries.
    std::map<const char*, std::unique_ptr<FbAbfrage>> abfragen_;
    std::set<const char*> gezeigt_;
};

using wk::bench::median;

// One kind of node: the worst single node and the sum over all of them.
struct Art {
    int knoten = 0;          // nodes of this kind measured
    int kinder = 0;          // children of the slowest one
    double ersterMax = 0;    // slowest first opening
    double baumMax = 0;      // slowest median opening
    double sqlBeiMax = 0;    // bare SQL of that node
    double faktorMax = 0;    // worst tree/SQL of a node
    double summe = 0;        // all medians added
    // Stays true only while every measured node of this kind meets both goals; a single miss makes
    // it false for the kind.
    bool gut = true;
};

using Ergebnis = std::map<std::string, Art>;

// The order the table shows.
const char* const Arten[] = {"Kalender: Jahre (Wurzel)", "Kalender: Jahr",         "Kalender: Monat",
                             "Kalender: Tag",            "Kalender: Grade (Jahr)", "Kalender: Grade (Monat)",
                             "Kalender: Grad (Jahr)",    "Kalender: Grad (Monat)", "Personen: Wurzel",
                             "Personen: ich",            "Personen: ich, gemeinsam", "Personen: Partner",
                             "Personen: Partner, gemeinsam"};

// Gathers the results of one logbook size. messen times a step over the repetitions beside its
// bare statements and folds the medians into ergebnis_. oeffnen applies messen to a tree node and
// thins the nodes with --jeder.
class Messung {
public:
    Messung(TBaum& baum, int wiederholungen) : baum_(baum), wiederholungen_(wiederholungen) {}

    // vorher() prepares (closes the node), schritt() opens it and returns the children.
    void messen(const std::string& art, const std::function<void()>& vorher, const std::function<int()>& schritt,
                const std::vector<Anweisung>& anweisungen)
    {
        // Plans are printed before the loop, so the printing falls into no measurement.
        if (nackt_.plaene) nackt_.plaeneZeigen(anweisungen);
        std::vector<double> b, n;
        int kinder = 0;
        double erster = 0;
        // In each repetition vorher() closes the node first. Pending events are then processed
        // before the clock starts, so queued work left by closing is not counted as part of the
        // step.
        for (int i = 0; i < wiederholungen_; ++i) {
            vorher();
            QCoreApplication::processEvents();
            t_.start();
            kinder = schritt();
            // Only schritt() is timed. The bare statements run afterwards on their own clock, so
            // neither time contains the other.
            const double ms = t_.ms();
            // Only the first repetition is a first opening, so it alone is tested against the 50
            // ms goal.
            if (i == 0) erster = ms;
            b.push_back(ms);
            n.push_back(nackt_.ms(anweisungen));
        }
        const double bm = median(b), nm = median(n);
        Art& a = ergebnis_[art];
        a.knoten++;
        a.summe += bm;
        // A bare time of 0 gives a factor of 0 instead of a division by zero.
        const double faktor = nm > 0 ? bm / nm : 0;
        // Half a millisecond for timer noise, as the tree benchmark allows.
        const bool gut = erster <= 50.0 && bm <= 2.0 * nm + 0.5;
        // Example: erster 12 ms, nm 3.0 ms and bm 6.4 ms pass, because 6.4 <= 6.5. A bm of 6.6 ms
        // fails the node and the whole kind.
        a.gut = a.gut && gut;
        // The factor is kept only for nodes with bm above 2·nm − 0.5. With nm 3.0 that means bm
        // above 5.5, so a kind whose nodes all stay below that shows 0.
        if (bm + 0.5 > 2.0 * nm) a.faktorMax = std::max(a.faktorMax, faktor);
        a.ersterMax = std::max(a.ersterMax, erster);
        // Because the test is >=, a tie goes to the later node. kinder and sqlBeiMax always belong
        // to the node with the slowest median.
        if (bm >= a.baumMax) {
            a.baumMax = bm;
            a.sqlBeiMax = nm;
            a.kinder = kinder;
        }
    }
    // Measures the expansion of node k: the node is closed before each repetition, and the step
    // expands it and returns its child count. The counter grows on every call, skipped ones
    // included. With --jeder 3, calls 0, 3, 6 … of a kind are measured.
    void oeffnen(const std::string& art, TKnoten* k, const std::vector<Anweisung>& anweisungen)
    {
        // With --jeder K only every K-th node of a kind (the slow old queries).
        if (zaehler_[art]++ % jeder_ != 0) return;
        // Closing first makes every repetition expand a closed node.
        messen(art, [k] { k->setExpanded(false); },
               [this, k] {
                   baum_.expandieren(k);
                   return k->childCount();
               },
               anweisungen);
    }
    Ergebnis& ergebnis() { return ergebnis_; }
    void freigeben() { nackt_.freigeben(); }
    void plaeneZeigen(bool an) { nackt_.plaene = an; }
    // Values below 1 become 1, so the modulo in oeffnen never divides by zero.
    void setzeJeder(int k) { jeder_ = std::max(1, k); }

private:
    TBaum& baum_;
    int wiederholungen_;
    NackteAbfragen nackt_;
    Uhr t_;
    Ergebnis ergebnis_;
    int jeder_ = 1;
    // The counters run across the whole size, so thinning carries on across years and months
    // instead of restarting under each parent.
    std::map<std::string, int> zaehler_;
};

// Returns the direct children of k whose node has the type typ. Items for which TBaum::knoten
// gives null are skipped. Nothing is expanded; only children that already exist are read.
std::vector<TKnoten*> kinder(QTreeWidgetItem* k, quint16 typ)
{
    std::vector<TKnoten*> l;
    for (int i = 0; i < k->childCount(); ++i)
        if (auto* c = TBaum::knoten(k->child(i)); c && c->typ() == typ) l.push_back(c);
    return l;
}

// Walks the first user's calendar. The root is measured first. Then every year is measured with
// its grade and grad nodes, then each month with its days and its own grade nodes. Each level is
// also opened unmeasured, so the deeper levels are reached even when --jeder skips a node. Months
// and years are closed again after their walk.
void kalenderMessen(TBaum& baum, Messung& m, int ich, int nid)
{
    // PERSON_ID and NID are shared by most of the calendar statements below.
    Parameter basis = {{"PERSON_ID", ich}, {"NID", nid}};
    // Builds the KalenderBereich statement for the range von..bis on top of basis.
    const auto bereich = [&](const QDate& von, const QDate& bis) {
        Parameter p = basis;
        p.push_back({"START", von});
        p.push_back({"STOP", bis});
        return Anweisung{sql::KalenderBereich, p};
    };
    // The root is measured through messen directly, so --jeder never thins it. Its step switches
    // the view, which builds the top level again.
    m.messen("Kalender: Jahre (Wurzel)", [] {},
             [&] {
                 baum.pcdAnsichtWechseln(ansicht::Kalendarisch);
                 return baum.topLevelItemCount();
             },
             {{sql::KalenderJahre, {{"PERSON_ID", ich}}}});
    // Switched once more, unmeasured. The year nodes are collected into a vector before any of
    // them is expanded.
    baum.pcdAnsichtWechseln(ansicht::Kalendarisch);
    std::vector<TKnoten*> jahre;
    for (int i = 0; i < baum.topLevelItemCount(); ++i) jahre.push_back(TBaum::knoten(baum.topLevelItem(i)));
    for (TKnoten* jahr : jahre) {
        const int j = jahr->id();
        // A year with id 0 gets KalenderOhneDatum with basis alone, with no START or STOP, and no
        // grade nodes further down.
        if (j == 0) {
            m.oeffnen("Kalender: Jahr", jahr, {{sql::KalenderOhneDatum, basis}});
        } else {
            // Every other year gets its months for 1 January to 31 December of j, plus
            // KalenderBereich for 31 December alone.
            m.oeffnen("Kalender: Jahr", jahr,
                      {{sql::KalenderMonate, {{"PERSON_ID", ich}, {"START", QDate(j, 1, 1)}, {"STOP", QDate(j, 12, 31)}}},
                       bereich(QDate(j, 12, 31), QDate(j, 12, 31))});
        }
        // Expanded again unmeasured: under --jeder, oeffnen may have skipped this year, and its
        // children are needed below.
        baum.expandieren(jahr);
        // monat 0 stands for the whole year j; any other value is a month of that year.
        const auto gradeMessen = [&](TKnoten* eltern, int monat) {
            for (TKnoten* grade : kinder(eltern, typ::Grade)) {
                const QDate von(j, monat > 0 ? monat : 1, 1);
                // Example: j 2024 and monat 2 give 2024-02-01 to 2024-02-29. monat 0 gives
                // 2024-01-01 to 2024-12-31.
                const QDate bis = monat > 0 ? QDate(j, monat, von.daysInMonth()) : QDate(j, 12, 31);
                Parameter p = {{"JAHR", j}, {"PERSON_ID", ich}, {"START", von}, {"STOP", bis}};
                // MONAT is bound only for months. NackteAbfragen::ms would skip it anyway on a
                // statement without that name.
                if (monat > 0) p.push_back({"MONAT", monat});
                m.oeffnen(monat > 0 ? "Kalender: Grade (Monat)" : "Kalender: Grade (Jahr)", grade,
                          {{monat > 0 ? sql::GradeMonat : sql::GradeJahr, p}});
                // Opened unmeasured, so the grad nodes below exist even when --jeder skipped this
                // grade node.
                baum.expandieren(grade);
                for (TKnoten* grad : kinder(grade, typ::Grad)) {
                    Parameter g = basis;
                    g.push_back({"JAHR", j});
                    if (monat > 0) g.push_back({"MONAT", monat});
                    g.push_back({"GRDX", grad->id()});
                    g.push_back({"START", von});
                    g.push_back({"STOP", bis});
                    m.oeffnen(monat > 0 ? "Kalender: Grad (Monat)" : "Kalender: Grad (Jahr)", grad,
                              {{monat > 0 ? sql::ExpandGradeMonat : sql::ExpandGradeJahr, g}});
                }
            }
        };
        // Year-level grade nodes are walked only for real years, never for year 0.
        if (j > 0) gradeMessen(jahr, 0);
        for (TKnoten* monat : kinder(jahr, typ::Monat)) {
            // The month node's id is the month number; daysInMonth gives the last day, for example
            // 30 for April.
            const QDate erster(j, monat->id(), 1);
            m.oeffnen("Kalender: Monat", monat, {bereich(erster, QDate(j, monat->id(), erster.daysInMonth()))});
            baum.expandieren(monat);
            for (TKnoten* tag : kinder(monat, typ::Tag)) {
                const QDate d = tag->daten.datum();
                // The day statement plus Markierungen, keyed by the day's tagAlsSekunden value and
                // the user.
                m.oeffnen("Kalender: Tag", tag,
                          {bereich(d, d), {sql::Markierungen, {{"ZTYP", typ::Tag}, {"ZID", tagAlsSekunden(d)}, {"NID", nid}}}});
            }
            // After the days come the month's own grade nodes, with the month's number as monat.
            gradeMessen(monat, monat->id());
            // Months and then years are closed again, so at most one branch stays open while the
            // walk goes on.
            monat->setExpanded(false);
        }
        jahr->setExpanded(false);
    }
}

// Measures the person view. The root is measured first, then the user and his partner, each with
// the shared-ascents setting off and then on: up to four nodes. The global setting is off at the
// start and the end.
void personenMessen(TBaum& baum, Messung& m, int ich, int partner)
{
    // Off before the root, so the root is measured with the setting off.
    setzeNurGemeinsameBegehungen(false);
    m.messen("Personen: Wurzel", [] {},
             [&] {
                 baum.pcdAnsichtWechseln(ansicht::Personen);
                 return baum.topLevelItemCount();
             },
             {{sql::Seilpartner, {{"ICH", ich}}}});
    baum.pcdAnsichtWechseln(ansicht::Personen);
    // Searches only the top-level items for a person node with this id, and returns null when none
    // matches.
    const auto person = [&](int id) -> TKnoten* {
        for (int i = 0; i < baum.topLevelItemCount(); ++i)
            if (auto* k = TBaum::knoten(baum.topLevelItem(i)); k && k->typ() == typ::Person && k->id() == id) return k;
        return nullptr;
    };
    for (bool gemeinsam : {false, true}) {
        setzeNurGemeinsameBegehungen(gemeinsam);
        for (int p : {ich, partner}) {
            // A person missing from the top level is reported on stderr and skipped for this
            // setting.
            TKnoten* k = person(p);
            if (!k) {
                std::fprintf(stderr, "Person %d nicht im Baum\n", p);
                continue;
            }
            std::string art = p == ich ? "Personen: ich" : "Personen: Partner";
            if (gemeinsam) art += ", gemeinsam";
            // The bare statements of a first opening: the head, the first ascents' page (an
            // empty range without any), the first page of the others.
            const auto kopf = wk::db::dm1().fctSQLZeilen(QString::fromLatin1(sql::PersonKopf), {{"PERSON_ID", p}});
            // The head row is read outside any measurement. An empty result makes both erste and
            // letzte 0.
            const int erste = kopf.isEmpty() ? 0 : kopf.first().value(QStringLiteral("ERSTE")).toInt();
            const int letzte = kopf.isEmpty() ? 0 : kopf.first().value(QStringLiteral("LETZTE")).toInt();
            // The same page size N is bound to both page statements.
            const int n = personenSeite();
            // Example: erste 5 and letzte 9 bind AB 4 and BIS 9. With no first ascents, AB 0 and
            // BIS 0.
            m.oeffnen(art, k,
                      {{sql::PersonKopf, {{"PERSON_ID", p}}},
                       {sql::ErstbegehungenPerson, {{"N", n}, {"PERSON_ID", p}, {"ICH", ich}, {"AB", std::max(0, erste - 1)}, {"BIS", letzte}}},
                       {sql::BegehungenPerson, {{"N", n}, {"PERSON_ID", p}, {"ICH", ich}, {"AB", 0}, {"NUR", gemeinsam ? 1 : 0}}}});
            // Closed, so the pass with the other setting expands the node from scratch.
            k->setExpanded(false);
        }
    }
    setzeNurGemeinsameBegehungen(false);
}

// Cleared by any failing row in tabelle and, for doublings only, in wachstum. It decides the exit
// code.
bool allesGut = true;

// Prints one row per kind in the order of Arten. A kind without measured nodes, such as the
// calendar under --nur-personen, is left out and does not touch allesGut.
void tabelle(int groesse, const Ergebnis& e)
{
    std::printf("\n%d Begehungen je Nutzer\n", groesse);
    std::printf("%-30s %6s %6s %9s %9s %9s %7s %10s\n", "Knoten", "Anzahl", "Kinder", "erster", "Baum", "SQL",
                "Faktor", "Summe");
    for (const char* name : Arten) {
        const auto it = e.find(name);
        if (it == e.end()) continue;
        const Art& a = it->second;
        allesGut = allesGut && a.gut;
        std::printf("%-30s %6d %6d %9.2f %9.2f %9.2f %7.2f %10.1f  %s\n", name, a.knoten, a.kinder, a.ersterMax,
                    a.baumMax, a.sqlBeiMax, a.faktorMax, a.summe, a.gut ? "ok" : "ZU LANGSAM");
    }
}

// Compares two sizes kind by kind: the slowest median and the sum of all medians of the larger
// size, divided by those of the smaller one.
void wachstum(int klein, const Ergebnis& a, int gross, const Ergebnis& b)
{
    std::printf("\nWachstum %d -> %d (langsamster Knoten / Summe; Ziel <= 2,2)\n", klein, gross);
    for (const char* name : Arten) {
        const auto x = a.find(name), y = b.find(name);
        if (x == a.end() || y == b.end()) continue;
        // A baseline of 0 gives a factor of 0, which passes. Example: a slowest node of 4.0 ms,
        // then 8.4 ms, gives 2.1.
        const double f = x->second.baumMax > 0 ? y->second.baumMax / x->second.baumMax : 0;
        const double s = x->second.summe > 0 ? y->second.summe / x->second.summe : 0;
        // Below a millisecond, timer noise decides the factor.
        const bool gut = f <= 2.2 || y->second.baumMax < 1.0;
        // Only an exact doubling is judged. With --groessen 1000,3000 the growth is printed but
        // does not count toward allesGut.
        if (klein * 2 == gross) allesGut = allesGut && gut;
        std::printf("%-30s %7.2f %7.2f  %s\n", name, f, s, gut ? "ok" : "ZU STARK");
    }
}

} // namespace

// Parses options, then for each size makes the logbook if needed, measures both views, prints the
// table, and finally prints growth between neighbouring sizes. It exits 0 when all goals are met,
// 3 when some are missed, 1 when setup fails and 2 on a bad argument.
int main(int argc, char** argv)
{
    // Uses the offscreen platform unless one is already set, so the widgets need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Sets the default locale to German (Germany) for the whole run.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QApplication app(argc, argv);

    QString ordnerPfad = QDir::tempPath();
    bool neu = false, plaene = false;
    int wiederholungen = 5, jeder = 1;
    bool nurPersonen = false;
    wk::bench::LogbuchGroesse katalog;   // the catalogue's size; ascents per user come from --groessen
    QList<int> groessen = {1250, 2500, 5000, 10000};
    const QStringList args = app.arguments();
    // An unknown argument, or an option without its value, prints the usage line and exits with 2.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--ordner") && i + 1 < args.size()) ordnerPfad = args[++i];
        else if (args[i] == QStringLiteral("--neu")) neu = true;
        else if (args[i] == QStringLiteral("--plaene")) plaene = true;
        else if (args[i] == QStringLiteral("--wanduhr")) wanduhr = true;
        else if (args[i] == QStringLiteral("--nur-personen")) nurPersonen = true;
        else if (args[i] == QStringLiteral("--faktor") && wk::bench::groesseArgument(args, i, katalog)) {
        }
        else if (args[i] == QStringLiteral("--jeder") && i + 1 < args.size()) jeder = std::max(1, args[++i].toInt());
        else if (args[i] == QStringLiteral("--wiederholungen") && i + 1 < args.size()) wiederholungen = std::max(1, args[++i].toInt());
        else if (args[i] == QStringLiteral("--groessen") && i + 1 < args.size()) {
            // --groessen replaces the default list. Empty pieces are dropped, and a piece that is
            // not a number becomes 0.
            groessen.clear();
            for (const QString& g : args[++i].split(QLatin1Char(','), Qt::SkipEmptyParts)) groessen << g.toInt();
        } else {
            std::fprintf(stderr, "Aufruf: bench_ansichten [--ordner DIR] [--neu] [--plaene] [--groessen 1250,2500,...] "
                                 "[--wiederholungen N] [--jeder K] [--wanduhr] [--faktor F] [--nur-personen]\n");
            return 2;
        }
    }

    wk::db::FbVerbindung::umgebungVorbereiten();
    // The configuration lives in a temporary folder, in a fresh empty file, and stays installed
    // globally until the end of main.
    QTemporaryDir konfigOrdner;
    wk::Konfiguration konfig(konfigOrdner.path());
    konfig.neuLeer(konfigOrdner.filePath(wk::Konfiguration::Dateiname));
    wk::setzeKonfiguration(&konfig);

    std::printf("%s\n", wanduhr ? "Uhr: vergangene Zeit" : "Uhr: Rechenzeit des Prozesses (samt eingebetteter Datenbank)");
    std::printf("Zeiten in ms: erster = langsamste erste Öffnung, Baum = langsamster Median aus %d, SQL = dessen\n"
                "nackte Anweisungen, Faktor = schlechtestes Baum/SQL (über 2 + 0,5 ms), Summe = alle Mediane\n",
                wiederholungen);
    std::vector<std::pair<int, Ergebnis>> alle;
    for (int groesse : groessen) {
        // A bigger catalogue gets files of its own.
        const QString mal = katalog.wege == wk::bench::LogbuchGroesse{}.wege ? QString() : QStringLiteral("w%1-").arg(katalog.wege);
        // Example: the default catalogue and size 2500 give wk-bench-ansichten-2500.fdb; with a
        // different wege count W the name is wk-bench-ansichten-wW-2500.fdb.
        const QString pfad = QDir(ordnerPfad).filePath(QStringLiteral("wk-bench-ansichten-%1%2.fdb").arg(mal).arg(groesse));
        // The logbook is made only with --neu or when the file is missing; otherwise an earlier
        // file is reused.
        if (neu || !QFileInfo::exists(pfad)) {
            QString fehler;
            if (!wk::bench::vorlageKopieren(QStringLiteral(WK_TEMPLATE_DB), pfad, &fehler)) {
                std::fprintf(stderr, "%s\n", qPrintable(fehler));
                return 1;
            }
            std::fprintf(stderr, "Erzeuge das Logbuch in %s ...\n", qPrintable(pfad));
            QElapsedTimer t;
            t.start();
            // A connection of its own makes the data. It is committed and closed before TDM1 opens
            // the same file.
            wk::db::FbVerbindung db;
            db.oeffnen(pfad, wk::db::TDM1::benutzerName(), wk::db::TDM1::passwort());
            // A copy of the catalogue size, with the ascents per user set to this size.
            wk::bench::LogbuchGroesse g = katalog;
            g.begehungenJeNutzer = groesse;
            const auto lb = wk::bench::logbuchErzeugen(db, g);
            db.commit();
            db.schliessen();
            std::fprintf(stderr, "%d Zeilen in %.1f s\n", lb.zeilen, t.elapsed() / 1000.0);
        }

        // A fresh TDM1 for each size, installed globally so that dm1() in NackteAbfragen reaches
        // it. It is removed at the end of the iteration, before dm is destroyed.
        wk::db::TDM1 dm;
        wk::db::setzeDM1(&dm);
        if (!dm.fctDBVerbindungAufbauen(pfad)) return 1;
        const auto lb = wk::bench::logbuchLesen(dm.verbindung());
        if (lb.nutzer.isEmpty()) {
            std::fprintf(stderr, "Die Datenbank %s enthält kein Benchmark-Logbuch (--neu erzeugt eines).\n", qPrintable(pfad));
            return 1;
        }
        // The first user of the logbook and his person record are measured, and both are set as
        // the session's ids.
        const int ich = lb.nutzerPersonen[0], nid = lb.nutzer[0];
        wk::db::Sitzung::nutzerId = nid;
        wk::db::Sitzung::personId = ich;
        // The partner who shares the most ascents with the user.
        const int partner = int(dm.fctSQLZahl(
            QStringLiteral("select first 1 s.person_id from seilschaft ich join seilschaft s on s.begehung_id=ich.begehung_id "
                           "where ich.person_id=:ICH and s.person_id<>:ICH group by s.person_id order by count(*) desc"),
            {{"ICH", ich}}));

        {
            // The tree and the Messung with its prepared queries live in this scope, so they are
            // gone before the connection is closed below.
            TBaum baum;
            baum.resize(420, 900);
            baum.show();
            QCoreApplication::processEvents();
            Messung messung(baum, wiederholungen);
            messung.plaeneZeigen(plaene);
            messung.setzeJeder(jeder);
            if (plaene) std::printf("\nPläne (%d Begehungen je Nutzer):\n", groesse);
            if (!nurPersonen) kalenderMessen(baum, messung, ich, nid);
            personenMessen(baum, messung, ich, partner);
            // The tree is cleared and the prepared statements are released before the results are
            // stored.
            baum.clear();
            messung.freigeben();
            // The results are copied into alle because messung ends with this scope.
            alle.emplace_back(groesse, messung.ergebnis());
            baum.pcdAbfragenFreigeben();
        }
        tabelle(groesse, alle.back().second);
        std::fflush(stdout);
        dm.pcdDBVerbindungAbbauen();
        wk::db::setzeDM1(nullptr);
    }
    // Each size is compared with the one before it in the order given.
    for (size_t i = 1; i < alle.size(); ++i) wachstum(alle[i - 1].first, alle[i - 1].second, alle[i].first, alle[i].second);

    std::printf("\n%s\n", allesGut ? "Alle Schritte im Ziel." : "Nicht alle Schritte im Ziel.");
    wk::setzeKonfiguration(nullptr);
    return allesGut ? 0 : 3;
}

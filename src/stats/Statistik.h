#pragma once
// TDM_Statistik: the figures of the statistics view and its diagrams. Yearly
// figures come from the per-person cache TMP_STATISTIK_JAHRE (filled from one
// read of the person's rows, counted as the procedures STAT_JAHRE_1,
// STAT_JAHRE_BEG_1 and STAT_JAHRE_BEG_2 count); everything else is read live.
// The cache follows the change notices: a new, changed or deleted ascent (or a
// batch that touched ascents) empties it, and the next preparation fills it
// again.
//
// Counting rules shared by every figure:
//  - successful: SEILSCHAFT.VERSUCH = 'F'; lead: V = 'T', follow: V = 'F';
//  - grade counts take climbing routes (WEGE.TYP = 0) and, where a topic says
//    so, the home region (MID_R "SSZ") only;
//  - an uncertain date (DU = 'T') names no day: it never makes a climbing day
//    or a weekday, and a year-only date (31 December) falls in no month.
#include "db/DM1.h"
#include "stats/Pyramide.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

namespace wk::db {
struct Aenderung;
}

namespace wk::stats {

// Topic codes (record id of the kind-60 nodes).
namespace thema {
inline constexpr int Zeile = 0;   // a figure line under a topic
inline constexpr int Neues = 100;
inline constexpr int NeueGipfel = 101;
inline constexpr int Erstvorstiege = 102;
inline constexpr int NeueWege = 103;
inline constexpr int Klettertage = 200;
inline constexpr int Begehungen = 201;
inline constexpr int Tage = 202;
inline constexpr int Wochentage = 203;
inline constexpr int Monate = 204;
inline constexpr int Gebiete = 205;
inline constexpr int Top10Tage = 206;
inline constexpr int Top10Begehungen = 207;
inline constexpr int JahreGesamt = 300;
inline constexpr int Vorstiege = 301;
inline constexpr int Nachstiege = 302;
inline constexpr int GradeGesamt = 400;
inline constexpr int VorstiegeHeimat = 401;
inline constexpr int NachstiegeHeimat = 402;
inline constexpr int VorstiegeGesamt = 403;
inline constexpr int NachstiegeGesamt = 404;
inline constexpr int GradeHeimat = 405;
inline constexpr int Versuche = 406;
inline constexpr int Leistungsdichte = 407;
inline constexpr int Jahre = 500;
inline constexpr int Jahr = 501;            // "Alle" and every year entry
inline constexpr int GebieteHeimat = 502;
inline constexpr int GebieteJahr = 503;
inline constexpr int Jahreszeitraum = 600;
inline constexpr int Gipfel = 700;
inline constexpr int ErsterWeg = 800;       // 800 + grade: the grade's entry
inline constexpr int MonateHeimat = 900;
inline constexpr int Pyramide = 1000;
inline constexpr int PyramideJahr = 1001;   // "Alle" (BezugID 0) and every year entry
} // namespace thema

// Region code of the home region.
inline const QString Heimat = QStringLiteral("SSZ");

// One value of a chart with its label.
struct Wert {
    QString text;
    double zahl = 0;
    bool operator==(const Wert& o) const { return text == o.text && zahl == o.zahl; }
};
using Reihe = QVector<Wert>;

// A row of the yearly cache.
struct Jahreszahlen {
    int jahr = 0;
    int begehungen = 0, vorstiege = 0, klettertage = 0;
    int neueWegeSS = 0, erstvorstiegeSS = 0, neueGipfelSS = 0;
    QVector<int> vorSS, nachSS;   // per grade of the person's grade list, in its order
    int nachstiege() const { return begehungen - vorstiege; }
};

// A text entry added below a topic: caption and image slot.
struct Textzeile {
    QString text;
    int bild = 0;
    bool operator==(const Textzeile& o) const { return text == o.text && bild == o.bild; }
};

// A month line of the top-10 topics.
struct Monatszeile {
    QString text;
    int jahr = 0, monat = 0;
};

struct MonatsZahl {
    int monat = 0, begehungen = 0, tage = 0;
};

// Per grade: last year's count, the mean of earlier years, this year's count.
struct Zeitraumzeile {
    QString grad;
    double vorjahr = 0, mittel = 0, diesesJahr = 0;
};

// Summits of a region (or of one area): how many, climbed, led.
struct GipfelZahlen {
    QString gebiet;
    int gebietId = 0;
    int gesamt = 0, bestiegen = 0, vorgestiegen = 0;
};

// A style the user defined (BEGSTIL.ORIGINAL not 'T').
struct EigenerStil {
    int id = 0;
    QString stil, text;
    int bewertung = 1;
};

struct ErsterWeg {
    int wegId = 0;
    QDate datum;
};

// Leads and follows per grade, grades 1 .. the person's highest ascent grade.
struct Gradpaar {
    Reihe vor, nach;
};

// The statements, public so the benchmark can time them bare.
namespace sql {
// Rows per grade and lead flag (GRDX, V, N) of the person's rows on climbing
// routes that meet the condition (PID; RID, the home region, when mitRegion).
// The grades themselves come from Gradliste, so every grade from 1 to the
// highest one gets its value, 0 where nothing was climbed.
QString gradzaehlung(const QString& bedingung, bool mitRegion);
extern const char* const Gradliste;
extern const char* const Jahreszeitraum;
QString jahreszeilen(bool mitJahr);
extern const char* const Wochentage;
extern const char* const Monate;
extern const char* const Gebiete;       // a short range (a year): by the date index
extern const char* const GebieteLang;   // more days than LangerZeitraum: by the person's rows
inline constexpr qint64 LangerZeitraum = 3 * 366;
extern const char* const Top10Tage;
extern const char* const Top10Begehungen;
extern const char* const Leistungsdichte;
extern const char* const ErsteWegeGrad;
extern const char* const GipfelJeGebiet;
extern const char* const GradeMonate;
extern const char* const Jahreszahlen;
} // namespace sql

class Ergebnis;

class TDM_Statistik : public QObject {
    Q_OBJECT
public:
    explicit TDM_Statistik(QObject* eltern = nullptr);
    ~TDM_Statistik() override;

    // --- yearly cache
    // Fills the person's cached years when fewer than two exist. Shows its
    // steps in the progress display; false when the user cancelled (what was
    // computed is rolled back, so a half-filled cache is never kept).
    bool pcdJahreVorbereiten(int pid);
    // Distinct years of all the person's ascents (attempts included).
    int fctAnzahlJahre(int pid);
    // Cached years of the person; 0 when the lookup fails.
    int fctJahreImCache(int pid);
    QVector<Jahreszahlen> jahreszahlen(int pid);
    // GRDR of grades 1 .. the person's highest ascent grade (attempts included).
    QStringList gradliste(int pid);
    // Empties the cache of every person (the next preparation refills it)
    // and forgets every figure read.
    void pcdCacheLeeren();
    // Figures are kept once read, until a change notice or this call (the
    // statistics view calls it whenever it is entered).
    void pcdZahlenVergessen();

    // First field of the first row as text ("" when none or on failure).
    QString fctEinzelwert(const QString& sql, const wk::db::Parameter& p = {});

    int heimatRegionId();
    // REGION of the home region; false when the lookup failed.
    bool heimatRegionName(QString& name);

    // --- figures of the topics
    Reihe wochentage(int pid);                                        // 203
    QVector<MonatsZahl> monate(int pid);                              // 204
    // Areas of the home region; art "tage" (trimmed, any case): climbing days, else ascents.
    Reihe gebiete(int pid, const QString& art, const QDate& von, const QDate& bis);
    Gradpaar gradeGesamt(int pid);                                    // 400, 403, 404, 407
    Gradpaar gradeHeimat(int pid);                                    // 405, 401, 402, "Alle"
    Reihe gradVersuche(int pid);                                      // 406
    Gradpaar gradeJahr(int pid, int jahr);                            // a year entry
    Reihe durchschnittslinie(int pid);                                // per grade, home region, per year
    // 600: empty when the person has fewer than two cached years.
    QVector<Zeitraumzeile> jahreszeitraum(int pid, const QDate& heute);
    // 900: twelve months of the year of heute, each per grade (home region).
    QVector<Reihe> gradeMonate(int pid, const QDate& heute);
    GipfelZahlen gipfelSumme(int pid, int regionId);                  // 700 pie
    QVector<GipfelZahlen> gipfelJeGebiet(int pid, int regionId);      // 700 bars, properties window

    // The person's rope-team rows for the pyramid, read in one statement and
    // kept like every figure; each choice of grade, year and attempts is made from them.
    QVector<PyramidenRohzeile> pyramidenZeilen(int pid);
    // The pyramid with the user's style groups from the settings.
    wk::stats::Pyramide pyramide(int pid, const PyramidenOptionen& o);
    // Years with ascents of the person (ascending; undated ones have none).
    QVector<int> pyramidenJahre(int pid);
    // The styles the user defined, by abbreviation (read afresh every time).
    QVector<EigenerStil> eigeneStile();

    // --- text entries of the tree
    QVector<Textzeile> tageszeilen(int pid);                          // 202
    // Lines of a year entry (jahr 0: "Alle"); status names each step.
    QVector<Textzeile> jahreszeilen(int pid, int jahr, const std::function<void(const QString&)>& status = {});
    QVector<Monatszeile> top10Tage(int pid);                          // 206
    QVector<Monatszeile> top10Begehungen(int pid);                    // 207
    QVector<Monatszeile> leistungsdichte(int pid);                    // 407
    QVector<int> gekletterteGrade(int pid);                           // children of 800
    // n-th (1..10, clamped) route of the home region first climbed in the grade.
    ErsterWeg fctErsterWegImGrad(int pid, int grdx, bool vorstieg, int n = 1);
    // 2 led, 1 climbed otherwise, 0 not climbed.
    int fctBegangen(int pid, int wegId);

    // The numbered-ascent searches of the menu (the current user's numbers).
    int fctBegehungNr(int n);
    int fctVorstiegNr(int n);

    // Grade text of a grade number ("" outside 1..24).
    static QString gradText(int grdx);
    // "2019: 14   (Ø 3,5 Wege am Tag)"
    static QString textTageszeile(int jahr, int tage, int begehungen);
    // "Mai 2019  Ø:  VIIa  ( ,45)   (Begehungen: 7, schwerster Weg: VIIc )"
    static QString textLeistungsdichte(const QString& monat, int jahr, int summe, int anzahl, int hoechster);
    // German number with two decimals and no thousands separator ("##0.00").
    static QString zahlText(double z);
    // A count as Germans write it: "4.740".
    static QString ganzText(qint64 n);

Q_SIGNALS:
    // The figures changed (the cache was emptied): diagrams drawn before are stale.
    void datenGeaendert();

private:
    void aenderung(const wk::db::Aenderung& a);
    wk::db::FbAbfrage& abfrage(const QString& text);
    // The statement's rows, read once and kept until the figures change.
    Ergebnis lesen(const QString& text, const wk::db::Parameter& p);
    // The counts of the statement on the person's grade list.
    Gradpaar gradpaar(int pid, const QString& text, const wk::db::Parameter& p);
    qint64 zahl(const QString& text, const wk::db::Parameter& p);

    struct Abfragen;
    std::unique_ptr<Abfragen> abfragen_;
};

} // namespace wk::stats

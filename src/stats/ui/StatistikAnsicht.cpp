/*
 * Fills the statistics view of the tree with its topic nodes and passes each selection on to the
 * chart frame. The constructor registers pcdAufbauen as the builder of the view, pcdErweitern as
 * the expander of statistics nodes, and pcdGewaehlt for selections. Every topic node is a
 * statistics node whose id is the topic code; where the node stands for a year, BezugID holds that
 * year. pcdAufbauen drops the cached figures, prepares the year data under a progress bar, and
 * makes the top-level topics with their children. Expanding a node makes its children anew for its
 * topic, and selecting a node draws it in frame_.
 */
#include "stats/ui/StatistikAnsicht.h"

#include "config/Dialoge.h"
#include "config/Fortschritt.h"
#include "db/lookup/Suche.h"
#include "stats/Statistik.h"
#include "stats/ui/FrameDiagramme.h"
#include "tree/Baum.h"

#include <QApplication>

namespace wk::stats {

using wk::tree::TBaum;
using wk::tree::TKnoten;
using wk::tree::TKnotenDaten;
namespace typ = wk::tree::typ;

namespace {

// Topics below a topic, in the order they are made.
struct Unterthema {
    int code;
    const char* text;
    int bild;
    // thema receives this as hatKinder, so the entry can be expanded; pcdErweitern then fills it
    // through monateAnlegen.
    bool erweiterbar;
};

// Codes without a case here get an empty list, so kinderAnlegen adds nothing for them.
QVector<Unterthema> unterthemen(int code)
{
    switch (code) {
    case thema::Neues:
        return {{thema::NeueGipfel, "neue Gipfel", 126, false},
                {thema::NeueWege, "neue Wege", 130, false},
                {thema::Erstvorstiege, "erstmals vorgestiegene Wege", 124, false}};
    case thema::Klettertage:
        return {{thema::Begehungen, "Begehungen", 124, false},         {thema::Tage, "Tage", 126, false},
                {thema::Wochentage, "Wochentage", 126, false},         {thema::Monate, "Monate", 126, false},
                {thema::Gebiete, "Gebiete", 123, false},               {thema::Top10Tage, "Top 10 Tage je Monat", 145, true},
                {thema::Top10Begehungen, "Top 10 Begehungen je Monat", 145, true}};
    case thema::JahreGesamt:
        return {{thema::Vorstiege, "Vorstiege", 124, false}, {thema::Nachstiege, "Nachstiege", 125, false}};
    case thema::GradeGesamt:
        return {{thema::VorstiegeGesamt, "Vorstiege (Gesamt)", 124, false},
                {thema::NachstiegeGesamt, "Nachstiege (Gesamt)", 125, false}};
    case thema::GradeHeimat:
        return {{thema::VorstiegeHeimat, "Vorstiege (Sächsische Schweiz)", 124, false},
                {thema::NachstiegeHeimat, "Nachstiege (Sächsische Schweiz)", 125, false},
                {thema::Versuche, "Versuche", 130, false},
                {thema::Leistungsdichte, "Top 10 Leistungsdichte je Monat", 145, true}};
    default:
        return {};
    }
}

// The "Alle" entry and each single year share the code thema::Jahr; they differ by caption and
// BezugID.
bool istJahresEintrag(const TKnoten* k) { return k && k->typ() == typ::Statistik && k->id() == thema::Jahr; }

} // namespace

StatistikAnsicht::StatistikAnsicht(TBaum& baum, TDM_Statistik& dm, TFrameDiagramme& frame)
    : QObject(&baum), baum_(baum), dm_(dm), frame_(frame)
{
    setObjectName(QStringLiteral("StatistikAnsicht"));
    baum.setzeAnsichtAufbau(wk::tree::ansicht::Statistik, [this](TBaum&) { pcdAufbauen(); });
    baum.setzeErweiterung(typ::Statistik, [this](TBaum&, TKnoten* k) { pcdErweitern(k); });
    connect(&baum, &TBaum::statistikKnotenGewaehlt, this, [this](TKnoten* k) { pcdGewaehlt(k); });
}

// A positive person_ wins; otherwise the person of the current session is used.
int StatistikAnsicht::person() const { return person_ > 0 ? person_ : wk::db::Sitzung::personId; }

TKnoten* StatistikAnsicht::thema(TKnoten* eltern, int code, const QString& text, int bild, bool hatKinder)
{
    TKnotenDaten d;
    d.Knotentyp = typ::Statistik;
    d.ID = code;
    return baum_.knotenNeu(eltern, d, text, bild, hatKinder);
}

void StatistikAnsicht::pcdAufbauen()
{
    auto& u = baum_.umgebung();
    u.setzeAnzeigemodus(wk::tree::Anzeigemodus::Formular);
    // The cancel flag is cleared before the long preparation, so a cancel left over from earlier
    // does not stop it.
    wk::setzeAbbruch(false);
    wk::FortschrittSchliesser zu;
    auto& f = wk::fortschritt();
    f.zeigenBalken(QStringLiteral("Daten werden analysiert"));
    f.abbruchKnopf(true);
    f.setzeMaximum(8);
    u.formulareVerbergen();
    u.statusText(2, QStringLiteral("Statistische Grunddaten werden ausgewertet..."));
    u.statusText(1, QString());
    f.statusBalkenMaximum(8);
    f.statusBalkenPosition(0);
    const int p = person();
    dm_.pcdZahlenVergessen();   // a new entry reads everything afresh
    try {
        f.statusBalkenPosition(1);
        f.setzePosition(1);
        // A cancel leaves the cache empty; the topics fill it when they need it.
        dm_.pcdJahreVorbereiten(p);
        f.statusBalkenPosition(6);
        f.setzePosition(6);
        // Cleared again, so that a cancel pressed during the preparation does not carry over to
        // building the topics below.
        wk::setzeAbbruch(false);

        // These five topics get their fixed children from unterthemen straight away.
        for (const auto& [code, text] : {std::pair{thema::Neues, "Neues (Sächsische Schweiz)"},
                                         std::pair{thema::Klettertage, "Klettertage"},
                                         std::pair{thema::JahreGesamt, "Begehungen Jahre (Gesamt)"},
                                         std::pair{thema::GradeGesamt, "Begehungen Grade (Gesamt)"},
                                         std::pair{thema::GradeHeimat, "Begehungen Grade (Sächsische Schweiz)"}}) {
            TKnoten* k = thema(nullptr, code, QString::fromUtf8(text), 123);
            kinderAnlegen(k);
        }
        TKnoten* jahre = thema(nullptr, thema::Jahre, QStringLiteral("Jahre (Sächsische Schweiz)"), 123);
        f.statusBalkenPosition(7);
        f.setzePosition(7);
        // The Jahre topic gets children only when the person has rope-team rows.
        jahreAnlegen(jahre);

        thema(nullptr, thema::Jahreszeitraum, QStringLiteral("Jahreszeitraum (Sächsische Schweiz)"), 123);
        // Resets the frame's drawn flags, so the costly charts are drawn again the next time they
        // are selected.
        frame_.pcdCacheZuruecksetzen();
        thema(nullptr, thema::Gipfel, QStringLiteral("Bestiegene Gipfel (Sächsische Schweiz)"), 123);
        thema(nullptr, thema::GebieteHeimat, QStringLiteral("Gebiete (Sächsische Schweiz)"), 123);
        thema(nullptr, thema::MonateHeimat, QStringLiteral("Monate (Sächsische Schweiz)"), 123);
        TKnoten* erster = thema(nullptr, thema::ErsterWeg, QStringLiteral("Erster Weg im Grad (Sächsische Schweiz)"), 145);
        kinderAnlegen(erster);
        pyramidenJahreAnlegen(thema(nullptr, thema::Pyramide, QStringLiteral("Pyramide"), 123));
        f.statusBalkenPosition(8);
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(wk::db::TDM1::TextFehlerSQL + e.text());
    }
    f.statusBalkenPosition(0);
    u.statusText(2, QString());
    u.setzeAnzeigemodus(wk::tree::Anzeigemodus::Formular);
}

void StatistikAnsicht::kinderAnlegen(TKnoten* k)
{
    // One child per climbed grade, with the code ErsterWeg + g; for grade 7 that is ErsterWeg + 7,
    // and ersteWegeAnlegen subtracts ErsterWeg again to recover the grade.
    if (k->id() == thema::ErsterWeg) {
        for (int g : dm_.gekletterteGrade(person()))
            thema(k, thema::ErsterWeg + g, TDM_Statistik::gradText(g), 148, true);
        return;
    }
    for (const Unterthema& u : unterthemen(k->id())) thema(k, u.code, QString::fromUtf8(u.text), u.bild, u.erweiterbar);
}

void StatistikAnsicht::jahreAnlegen(TKnoten* jahre)
{
    const int p = person();
    // When the person has no rope-team rows, the node stays without children.
    if (dm_.fctEinzelwert(QStringLiteral("select count(id) as n from seilschaft where person_id = :PID"),
                          {{QStringLiteral("PID"), p}})
            .toInt() <= 0)
        return;
    jahre->setzeHatKinder(true);
    // "Alle" comes first and keeps no BezugID; each following year entry carries its year in
    // BezugID.
    thema(jahre, thema::Jahr, QStringLiteral("Alle"), 121);
    for (const Jahreszahlen& j : dm_.jahreszahlen(p)) thema(jahre, thema::Jahr, QString::number(j.jahr), 121)->daten.BezugID = j.jahr;
}

void StatistikAnsicht::pyramidenJahreAnlegen(TKnoten* k)
{
    const QVector<int> jahre = dm_.pyramidenJahre(person());
    // With no pyramid years the node gets neither the "Alle" entry nor the expand mark.
    if (jahre.isEmpty()) return;
    k->setzeHatKinder(true);
    thema(k, thema::PyramideJahr, QStringLiteral("Alle"), 121);
    for (int j : jahre) thema(k, thema::PyramideJahr, QString::number(j), 121)->daten.BezugID = j;
}

void StatistikAnsicht::tageszeilenAnlegen(TKnoten* k)
{
    for (const Textzeile& z : dm_.tageszeilen(person())) thema(k, thema::Zeile, z.text, z.bild);
}

void StatistikAnsicht::jahreszeilenAnlegen(TKnoten* k)
{
    auto& u = baum_.umgebung();
    bool istJahr = false;
    // The caption is parsed as a year. "Alle" does not parse, so it asks for year 0, while a
    // caption of "2015" asks for 2015.
    const int jahr = k->beschriftung().trimmed().toInt(&istJahr);
    QVector<Textzeile> zeilen;
    try {
        // Each progress message goes to status field 1 and to the progress dialog if it is shown.
        // Events are then processed so the window keeps updating during the read.
        zeilen = dm_.jahreszeilen(person(), istJahr ? jahr : 0, [&u](const QString& s) {
            u.statusText(1, s);
            auto& f = wk::fortschritt();
            if (f.sichtbar()) f.setzeText(s);
            wk::ereignisseVerarbeiten();
        });
    } catch (const wk::db::DbFehler&) {
        // The lines found so far are shown; nothing is said.
    }
    for (const Textzeile& z : zeilen) thema(k, thema::Zeile, z.text, z.bild);
    // The Gebiete entry follows the lines: GebieteJahr for a single year, GebieteHeimat for
    // "Alle".
    thema(k, istJahr ? thema::GebieteJahr : thema::GebieteHeimat, QStringLiteral("Gebiete"), 123);
    try {
        // A failing commit is ignored; status field 1 is cleared afterwards in either case.
        wk::db::dm1().commitRetaining();
    } catch (const wk::db::DbFehler&) {
    }
    u.statusText(1, QString());
}

void StatistikAnsicht::monateAnlegen(TKnoten* k)
{
    const int p = person();
    QVector<Monatszeile> l;
    if (k->id() == thema::Leistungsdichte) {
        // The wait cursor is used only for Leistungsdichte; the guard restores it when the block
        // ends, even if the read throws.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Zurueck { ~Zurueck() { QApplication::restoreOverrideCursor(); } } zurueck;
        l = dm_.leistungsdichte(p);
    } else {
        l = k->id() == thema::Top10Tage ? dm_.top10Tage(p) : dm_.top10Begehungen(p);
    }
    // Each line becomes a Monat node with the month as its id, the year as BezugID, and the first
    // of that month as its date.
    for (const Monatszeile& m : l) {
        TKnotenDaten d;
        d.Knotentyp = typ::Monat;
        d.ID = m.monat;
        d.BezugID = m.jahr;
        d.setzeDatum(QDate(m.jahr, m.monat, 1));
        baum_.knotenNeu(k, d, m.text, 122, false);
    }
}

void StatistikAnsicht::ersteWegeAnlegen(TKnoten* k)
{
    const int p = person();
    // Undoes the code made in kinderAnlegen; for example, ErsterWeg + 7 gives grade 7.
    const int grad = k->id() - thema::ErsterWeg;
    // The follow is handled first and the lead second; a pass that finds no route (wegId <= 0)
    // adds nothing, so zero to two nodes result.
    for (const bool vorstieg : {false, true}) {
        const ErsterWeg e = dm_.fctErsterWegImGrad(p, grad, vorstieg);
        if (e.wegId <= 0) continue;
        TKnotenDaten d;
        d.Knotentyp = typ::Weg;
        d.ID = e.wegId;
        d.Begangen = qint16(dm_.fctBegangen(p, e.wegId));
        d.Objekttyp = qint16(dm_.fctEinzelwert(QStringLiteral("select typ from wege where id = :ID"), {{QStringLiteral("ID"), e.wegId}}).toInt());
        const QString datum = e.datum.isValid() ? e.datum.toString(QStringLiteral("dd.MM.yyyy")) : QString();
        // The caption is the date as dd.MM.yyyy followed by the route text; image 115 marks the
        // lead and 113 the follow.
        baum_.knotenNeu(k, d, datum + QLatin1Char(' ') + wk::db::fctWegText(e.wegId), vorstieg ? 115 : 113, true);
    }
}

void StatistikAnsicht::pcdErweitern(TKnoten* k)
{
    // The tree has dropped the children: every topic makes them again.
    const int code = k->id();
    if (code == thema::Jahre) {
        jahreAnlegen(k);
    } else if (code == thema::Pyramide) {
        pyramidenJahreAnlegen(k);
    } else if (code == thema::PyramideJahr) {
        // Pyramid year entries never get children.
        return;
    } else if (code == thema::Jahr) {
        jahreszeilenAnlegen(k);
    } else if (code == thema::Tage) {
        tageszeilenAnlegen(k);
    } else if (code == thema::Top10Tage || code == thema::Top10Begehungen || code == thema::Leistungsdichte) {
        monateAnlegen(k);
    } else if (code > thema::ErsterWeg && code < thema::ErsterWeg + 100) {
        ersteWegeAnlegen(k);
    } else {
        kinderAnlegen(k);
    }
}

void StatistikAnsicht::pcdGewaehlt(TKnoten* k)
{
    auto& u = baum_.umgebung();
    // With no node selected, the forms are hidden.
    if (!k) {
        u.formulareVerbergen();
        return;
    }
    if (k->typ() != typ::Statistik) {
        // Routes and their ascents show their forms as anywhere else.
        if (k->typ() == typ::Weg)
            Q_EMIT baum_.formularAnzeigen(k->daten.Objekttyp == 30 ? wk::tree::Formular::Klettersteig : wk::tree::Formular::Weg,
                                          k->id(), k);
        else if (k->typ() == typ::Begehung)
            Q_EMIT baum_.formularAnzeigen(wk::tree::Formular::Begehung, k->id(), k);
        else
            u.formulareVerbergen();
        return;
    }
    const int code = k->id();
    TKnoten* eltern = k->eltern();
    // The frame draws the topic before any lines are made, passing the node's caption and its
    // parent's caption for topics that need a year.
    frame_.pcdThemaZeigen(code, k->beschriftung(), eltern ? eltern->beschriftung() : QString());
    // Lines come once; expanding the topic makes them afresh.
    if (k->childCount() > 0) return;
    try {
        // Only Tage, Jahre and year entries get lines when selected; other topics get their
        // children on expanding.
        if (code == thema::Tage) {
            tageszeilenAnlegen(k);
        } else if (code == thema::Jahre) {
            jahreAnlegen(k);
        } else if (istJahresEintrag(k)) {
            jahreszeilenAnlegen(k);
        }
    } catch (const wk::db::DbFehler&) {
        // Lines are an extra; a failure leaves the topic as it is.
    }
    // The tree is updated in every case, including after a failed read.
    baum_.update();
}

} // namespace wk::stats

/*
 * Builds the search dialog's lists and hits from SQL on the region, area, summit, route and ascent
 * tables. Every query narrowed by a scope takes its where clause and parameters from bedingung,
 * and further conditions are appended to it with " and ". Name lists pass through spalte, which
 * sorts and merges them in memory. Summit and route hits are built row by row, and each hit gets
 * the person's ascent dates from daten. namePassend maps typed text onto an entry of a name list,
 * trying matches from strict to loose.
 */
#include "domain/suche/Suchlisten.h"

#include "db/DM1.h"
#include "db/lookup/Suche.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <array>
#include <vector>

namespace wk::suche {

using wk::db::dm1;
using wk::db::Parameter;

namespace {

// The scope's condition on GEBIETE and its parameter.
QString bedingung(const Bereich& b, Parameter& p)
{
    // The area is tested first, so a scope with both ids set filters by the area alone.
    if (b.gebietId > 0) {
        p.push_back({QStringLiteral("GebietID"), b.gebietId});
        return QStringLiteral(" where gebiete.id=:GebietID ");
    }
    if (b.regionId > 0) {
        p.push_back({QStringLiteral("RegionID"), b.regionId});
        return QStringLiteral(" where gebiete.region_id=:RegionID ");
    }
    // The always-true clause lets every caller append its own conditions with " and ", whatever
    // the scope.
    return QStringLiteral(" where 1=1 ");
}

// Sort key of a character as German dictionaries order names: without
// case, an umlaut as its vowel, "ß" as "ss".
QString schluesselZeichen(QChar c)
{
    // Accented forms fold to the capital vowel A, O, U or E, and ß is the only character here
    // whose key has two letters; every other character is only upper-cased.
    switch (c.unicode()) {
    case 0xC4: case 0xE4: case 0xC0: case 0xE0: case 0xC1: case 0xE1: case 0xC2: case 0xE2: return QStringLiteral("A");
    case 0xD6: case 0xF6: case 0xD2: case 0xF2: case 0xD3: case 0xF3: case 0xD4: case 0xF4: return QStringLiteral("O");
    case 0xDC: case 0xFC: case 0xD9: case 0xF9: case 0xDA: case 0xFA: case 0xDB: case 0xFB: return QStringLiteral("U");
    case 0xC8: case 0xE8: case 0xC9: case 0xE9: case 0xCA: case 0xEA: return QStringLiteral("E");
    case 0xDF: return QStringLiteral("SS");
    default: return QString(c.toUpper());
    }
}

// The sort key of a name (ties: the exact text). Latin-1 characters from a
// table: the lists hold many thousand names.
QString sortierSchluessel(const QString& s)
{
    // Built once, on first use, holding the first key character of every code below 256. One
    // character per code is enough because only ß maps to more than one letter, and the loop below
    // sends ß, like every character above 255, to schluesselZeichen.
    static const std::array<char16_t, 256> tabelle = [] {
        std::array<char16_t, 256> t{};
        for (int c = 0; c < 256; ++c) t[size_t(c)] = schluesselZeichen(QChar(char16_t(c))).at(0).unicode();
        return t;
    }();
    QString r;
    // The two spare places let a name with up to two ß grow without reallocating; for example, a
    // 10-character name with one ß yields an 11-character key.
    r.reserve(s.size() + 2);
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == 0xDF || u > 0xFF) r += schluesselZeichen(c);
        else r += QChar(tabelle[u]);
    }
    return r;
}

// Distinct names in German dictionary order without case. The rows come
// unsorted with a binary distinct and are merged and sorted here: the
// engine's sort in the Unicode collation costs several times the read.
// Names alike but for case share their sort key, so they are merged within
// a run of one key after sorting: the one read first stays.
QStringList spalte(const QString& sql, const Parameter& p)
{
    // nr is the position in read order; it decides which spelling of a group of case variants
    // survives.
    struct Name {
        QString schluessel, text;
        int nr;
    };
    std::vector<Name> namen;
    auto& q = dm1().pcdSQLOeffnen(sql, p);
    // Walks the result from the first row until weiter reports no further row. An empty result
    // leaves namen empty, and the function then returns an empty list.
    for (bool da = !q.eof(); da; da = q.weiter()) {
        QString n = q.wert(0).toString();
        QString k = sortierSchluessel(n);
        namen.push_back({std::move(k), std::move(n), int(namen.size())});
    }
    q.schliessen();
    // Equal keys fall back to the exact text, so the order is fixed for any given set of names.
    std::sort(namen.begin(), namen.end(), [](const Name& a, const Name& b) {
        const int c = QString::compare(a.schluessel, b.schluessel);
        return c != 0 ? c < 0 : a.text < b.text;
    });
    QStringList r;
    r.reserve(int(namen.size()));
    QHash<QString, int> erster;   // upper case -> the first read of a run
    // Each pass handles one run [i, j) of equal keys. A run of one is copied without building the
    // hash.
    for (size_t i = 0; i < namen.size();) {
        size_t j = i + 1;
        while (j < namen.size() && namen[j].schluessel == namen[i].schluessel) ++j;
        if (j == i + 1) {
            r << std::move(namen[i].text);
        } else {
            // Within a run, names whose upper-case forms agree collapse to the one read first.
            // Example: 'Turm' read at position 5 and 'TURM' at position 2 share both key and upper
            // form, so erster holds 2 and only 'TURM' is kept. Names that share only the key, such
            // as a vowel and its umlaut, differ in upper case and both stay, in sort order.
            erster.clear();
            for (size_t k = i; k < j; ++k) {
                const QString g = wk::db::grossLatin1(namen[k].text);
                const auto it = erster.find(g);
                if (it == erster.end()) erster.insert(g, namen[k].nr);
                else *it = std::min(*it, namen[k].nr);
            }
            // The second pass keeps the sorted order and emits only the entry whose read position
            // equals the minimum stored for its upper form.
            for (size_t k = i; k < j; ++k)
                if (erster.value(wk::db::grossLatin1(namen[k].text)) == namen[k].nr) r << std::move(namen[k].text);
        }
        i = j;
    }
    return r;
}

// Expects rows with an ID column and one other column. The value of the non-ID column becomes the
// text, whatever that column is called.
QList<Eintrag> eintraege(const QString& sql, const Parameter& p = {})
{
    QList<Eintrag> r;
    for (const QVariantMap& z : dm1().fctSQLZeilen(sql, p)) {
        Eintrag e;
        e.id = z.value(QStringLiteral("ID")).toInt();
        for (auto it = z.begin(); it != z.end(); ++it)
            if (it.key() != QLatin1String("ID")) e.text = it.value().toString();
        r << e;
    }
    return r;
}

// Successful ascents of the person: dates, and whether one was a lead.
QList<QDate> daten(const QString& bedingung, int id, int personId, bool& vorstieg)
{
    QList<QDate> r;
    vorstieg = false;
    // Grouped by date, so several successful ascents on one day yield one date, and the max over
    // s.v marks a day on which any of them was a lead. Attempts (versuch 'T') and undated ascents
    // are left out. The caller's condition refers to :ID, which is bound to id.
    for (const QVariantMap& z : dm1().fctSQLZeilen(
             QStringLiteral("select b.datum, max(case when s.v='T' then 1 else 0 end) as v from seilschaft s "
                            "join begehungen b on b.id=s.begehung_id join wege w on w.id=b.weg_id "
                            "where s.person_id=:P and s.versuch<>'T' and b.datum is not null and ")
                 + bedingung + QStringLiteral(" group by b.datum order by b.datum"),
             {{QStringLiteral("P"), personId}, {QStringLiteral("ID"), id}})) {
        r << z.value(QStringLiteral("DATUM")).toDate();
        if (z.value(QStringLiteral("V")).toInt() > 0) vorstieg = true;
    }
    return r;
}

QString qualitaetText(int q)
{
    // Quality grade as stars (1 to 3) or minus signs (-1, -2). Zero and every other value give an
    // empty text, which callers skip.
    switch (q) {
    case 1: return QStringLiteral("*");
    case 2: return QStringLiteral("**");
    case 3: return QStringLiteral("***");
    case -1: return QStringLiteral("-");
    case -2: return QStringLiteral("--");
    default: return {};
    }
}

// Umlauts and "ß" as the two letters they are often typed with.
QString ohneUmlaute(const QString& s)
{
    // Upper-casing first means only the capital umlauts need replacing. Since finden applies this
    // to both the input and each list entry, it matches in either direction.
    QString r = wk::db::grossLatin1(s);
    r.replace(QChar(0xC4), QStringLiteral("AE"));
    r.replace(QChar(0xD6), QStringLiteral("OE"));
    r.replace(QChar(0xDC), QStringLiteral("UE"));
    r.replace(QChar(0xDF), QStringLiteral("SS"));
    return r;
}

} // namespace

QList<Eintrag> regionen()
{
    return eintraege(QStringLiteral("select distinct id, region from regionen order by region"));
}

int heimatregion()
{
    // The lowest id wins when several regions carry the code.
    return int(dm1().fctSQLZahl(QStringLiteral("select first 1 id from regionen where mid_r='SSZ' order by id")));
}

QList<Eintrag> gebiete(int regionId)
{
    if (regionId > 0)
        return eintraege(QStringLiteral(" select distinct id, gebiet from gebiete  where region_id=:RegionID  order by gebiet "),
                         {{QStringLiteral("RegionID"), regionId}});
    return eintraege(QStringLiteral(" select distinct id, gebiet from gebiete  order by gebiet "));
}

QStringList gipfelNamen(const Bereich& b)
{
    Parameter p;
    // Without a scope the join with GEBIETE is left out. Case variants come back as separate rows
    // and are merged in spalte.
    if (b.gebietId <= 0 && b.regionId <= 0) return spalte(QStringLiteral(" select distinct gipfel collate ISO8859_1 from gipfel "), p);
    const QString w = bedingung(b, p);
    return spalte(QStringLiteral(" select distinct gipfel collate ISO8859_1 from gipfel  join gebiete on gebiete.id=gipfel.gebiet_id ") + w,
                  p);
}

QStringList wegNamen(const Bereich& b, const QString& gipfel)
{
    Parameter p;
    // The joins can be dropped only when there is neither a scope nor a summit; a summit name
    // alone still needs the joins, with its condition appended after bedingung's 'where 1=1'.
    if (b.gebietId <= 0 && b.regionId <= 0 && gipfel.isEmpty())
        return spalte(QStringLiteral(" select distinct weg collate ISO8859_1 from wege "), p);
    QString w = bedingung(b, p);
    if (!gipfel.isEmpty()) {
        w += QStringLiteral(" and gipfel.gipfel=:GipfelName ");
        p.push_back({QStringLiteral("GipfelName"), gipfel});
    }
    return spalte(QStringLiteral(" select distinct weg collate ISO8859_1 from wege  join gipfel on gipfel.id=wege.gipfel_id "
                                 " join gebiete on gebiete.id=gipfel.gebiet_id ")
                      + w,
                  p);
}

QList<Treffer> gipfelTreffer(const Bereich& b, const QString& gipfel, int personId)
{
    Parameter p;
    QString w = bedingung(b, p);
    w += QStringLiteral(" and gipfel.gipfel=:GipfelName ");
    p.push_back({QStringLiteral("GipfelName"), gipfel});
    QList<Treffer> r;
    for (const QVariantMap& z : dm1().fctSQLZeilen(
             QStringLiteral(" select gipfel.id, gipfel.gipfel, gipfel.typ, gipfel.status, gipfel.b, gipfel.qg, gipfel.posnr, "
                            " gipfel.sperrdatab, gipfel.sperrdatbis, gebiete.gebiet, gebiete.id as gebietid from gipfel "
                            " join gebiete on gebiete.id=gipfel.gebiet_id ")
                 + w + QStringLiteral(" order by gebiete.gebiet, gipfel.posnr "),
             p)) {
        Treffer t;
        // Type 6 marks a summit hit; the dialog stores it in the tree item and maps it back to a
        // summit when navigating.
        t.typ = 6;
        t.id = z.value(QStringLiteral("ID")).toInt();
        t.posnr = z.value(QStringLiteral("POSNR")).toInt();
        t.objekttyp = z.value(QStringLiteral("TYP")).toInt();
        t.status = z.value(QStringLiteral("STATUS")).toInt();
        t.sperrAb = z.value(QStringLiteral("SPERRDATAB")).toInt();
        t.sperrBis = z.value(QStringLiteral("SPERRDATBIS")).toInt();
        QString name = z.value(QStringLiteral("GIPFEL")).toString();
        // Caption example: the name 'Turm' with B 'T', QG 2 and area 'Nord' gives 'TURM **
        // (Nord)'.
        if (z.value(QStringLiteral("B")).toString() == QLatin1String("T")) name = wk::db::grossLatin1(name);
        const QString q = qualitaetText(z.value(QStringLiteral("QG")).toInt());
        if (!q.isEmpty()) name += QLatin1Char(' ') + q;
        t.text = name + QStringLiteral(" (") + z.value(QStringLiteral("GEBIET")).toString() + QLatin1Char(')');
        bool vorstieg = false;
        t.daten = daten(QStringLiteral("w.gipfel_id=:ID"), t.id, personId, vorstieg);
        // A lead outranks a plain climb: 2 with any lead, 1 with dated successful ascents only, 0
        // with none.
        t.begangen = vorstieg ? 2 : (t.daten.isEmpty() ? 0 : 1);
        r << t;
    }
    return r;
}

int wegAnzahl(const Bereich& b, const QString& gipfel, const QString& weg)
{
    Parameter p;
    QString w = bedingung(b, p);
    if (!gipfel.isEmpty()) {
        w += QStringLiteral(" and gipfel.gipfel=:GipfelName ");
        p.push_back({QStringLiteral("GipfelName"), gipfel});
    }
    w += QStringLiteral(" and wege.weg=:WegName ");
    p.push_back({QStringLiteral("WegName"), weg});
    // Counts rows of wege, so routes of the same name on several summits of the scope each count
    // once.
    return int(dm1().fctSQLZahl(QStringLiteral("select count(wege.id) from wege join gipfel on gipfel.id=wege.gipfel_id "
                                               " join gebiete on gebiete.id=gipfel.gebiet_id ")
                                    + w,
                                p));
}

QList<Treffer> wegTreffer(const Bereich& b, const QString& gipfel, const QString& weg, int personId)
{
    Parameter p;
    QString w = bedingung(b, p);
    if (!gipfel.isEmpty()) {
        w += QStringLiteral(" and gipfel.gipfel=:GipfelName ");
        p.push_back({QStringLiteral("GipfelName"), gipfel});
    }
    w += QStringLiteral(" and wege.weg=:WegName ");
    p.push_back({QStringLiteral("WegName"), weg});
    QList<Treffer> r;
    // The left join with q keeps routes without a rating; their Q is empty and is left out of the
    // caption.
    for (const QVariantMap& z : dm1().fctSQLZeilen(
             QStringLiteral("select gipfel.gipfel, wege.id, wege.posnr, wege.weg, wege.name2, wege.grad, wege.typ, wege.status, "
                            "wege.x, q.q from wege join gipfel on gipfel.id=wege.gipfel_id "
                            " join gebiete on gebiete.id=gipfel.gebiet_id left join q on q.id=wege.qw ")
                 + w + QStringLiteral(" order by gipfel.gipfel, wege.posnr"),
             p)) {
        Treffer t;
        // Type 7 marks a route hit.
        t.typ = 7;
        t.id = z.value(QStringLiteral("ID")).toInt();
        t.posnr = z.value(QStringLiteral("POSNR")).toInt();
        t.objekttyp = z.value(QStringLiteral("TYP")).toInt();
        t.status = z.value(QStringLiteral("STATUS")).toInt();
        t.markiert = z.value(QStringLiteral("X")).toString() == QLatin1String("T");
        QString text = z.value(QStringLiteral("WEG")).toString();
        const QString name2 = z.value(QStringLiteral("NAME2")).toString().trimmed();
        // Example: the route 'Alter Weg' with name2 'Kante' and grade '-VII-' on the summit
        // 'Turm', with no Q and no first-ascent text, gives 'Turm, Alter Weg (Kante)  VII'. The
        // second name ends with a space before the grade's own space, and every hyphen of the
        // grade is removed.
        if (!name2.isEmpty()) text += QStringLiteral(" (") + name2 + QStringLiteral(") ");
        const QString grad = z.value(QStringLiteral("GRAD")).toString().remove(QLatin1Char('-')).trimmed();
        if (!grad.isEmpty()) text += QLatin1Char(' ') + grad;
        const QString q = z.value(QStringLiteral("Q")).toString().trimmed();
        if (!q.isEmpty()) text += QLatin1Char(' ') + q;
        const QString eb = wk::db::fctErstbegehungText(t.id, true);
        if (!eb.isEmpty()) text += QStringLiteral("    ") + eb;
        t.text = z.value(QStringLiteral("GIPFEL")).toString() + QStringLiteral(", ") + text;
        bool vorstieg = false;
        t.daten = daten(QStringLiteral("w.id=:ID"), t.id, personId, vorstieg);
        t.begangen = vorstieg ? 2 : (t.daten.isEmpty() ? 0 : 1);
        r << t;
    }
    return r;
}

QString ergebnisText(int anzahl, bool wege)
{
    if (!wege) return QStringLiteral("%1 Gipfel").arg(anzahl);
    // Only the route count has a singular wording; summits always read 'n Gipfel', for example '1
    // Gipfel'.
    return anzahl == 1 ? QStringLiteral("Ein Wege") : QStringLiteral("%1 Wege").arg(anzahl);
}

QString namePassend(const QStringList& liste, const QString& eingabe, bool gipfel)
{
    // The steps run from strict to loose, and the first hit returns. Within a step the first
    // fitting list entry wins, so with lists from spalte the earliest in dictionary order is
    // chosen.
    const QString e = eingabe.trimmed();
    if (e.isEmpty()) return {};
    if (liste.contains(e)) return e;
    // finden normalises the searched name and every list entry with the given function and
    // compares the results; each call scans the whole list.
    const auto finden = [&liste](const QString& s, auto&& form) -> QString {
        const QString f = form(s);
        for (const QString& n : liste)
            if (form(n) == f) return n;
        return {};
    };
    const auto gross = [](const QString& s) { return wk::db::grossLatin1(s); };
    if (QString n = finden(e, gross); !n.isEmpty()) return n;
    QStringList varianten;
    // Summits may have several known spellings and a route at most one; an empty result from
    // fctSchreibweiseWeg adds none.
    if (gipfel) {
        varianten = wk::db::gipfelNamensVarianten(e);
    } else if (const QString s = wk::db::fctSchreibweiseWeg(e); !s.isEmpty()) {
        varianten << s;
    }
    for (const QString& v : std::as_const(varianten))
        if (QString n = finden(v, gross); !n.isEmpty()) return n;
    // The loosest step compares both sides with umlauts and ß written out, so a typed 'ue' can
    // meet an umlaut in the entry.
    return finden(e, ohneUmlaute);
}

} // namespace wk::suche

// Regions, areas, summits and routes by name, key and GUID. Names from import
// files and server answers are always bound as parameters.
#include "db/lookup/Suche.h"
#include "db/lookup/SucheIntern.h"

namespace wk::db {

using intern::schluessel;
using intern::text;
using intern::gleich;

namespace {

// A name made only of whitespace counts as empty.
bool leer(const QString& s) { return s.trimmed().isEmpty(); }

// The name is bound upper-cased as GIPFEL, and the key is bound under the name the given statement
// expects. An empty name gives 0 without a query.
int gipfelExakt(const QString& sql, const QString& idName, int id, const QString& gipfel)
{
    if (leer(gipfel)) return 0;
    return schluessel(sql, {{QStringLiteral("GIPFEL"), grossLatin1(gipfel)}, {idName, id}});
}

// The exact search first; in any mode but "scharf" the variants after it.
int gipfelSuchen(const QString& sql, const QString& idName, int id, const QString& gipfel, const QString& modus)
{
    // In any mode but Scharf, a name not found exactly is tried again through its variants, in the
    // order gipfelNamensVarianten returns them. For example, "Turm, Kleiner" is tried again as
    // "Kleiner Turm".
    int gefunden = gipfelExakt(sql, idName, id, gipfel);
    if (gefunden || modus == Scharf) return gefunden;
    const QString exakt = grossLatin1(gipfel);
    for (const QString& v : gipfelNamensVarianten(gipfel)) {
        // The comparison is made after upper-casing, so a variant that differs only in case is not
        // queried a second time.
        if (grossLatin1(v) == exakt) continue;   // already tried
        gefunden = gipfelExakt(sql, idName, id, v);
        if (gefunden) break;
    }
    return gefunden;
}

const QString SqlGipfelImGebiet = QStringLiteral("SELECT ID FROM GIPFEL WHERE ") + gleich(QStringLiteral("UPPER(GIPFEL)"), QStringLiteral("Gipfel")) +
                                    QStringLiteral(" AND GEBIET_ID=:GebietID ");
const QString SqlGipfelInRegion = QStringLiteral("SELECT GIPFEL.ID FROM GIPFEL INNER JOIN GEBIETE ON GEBIETE.ID=GIPFEL.GEBIET_ID WHERE ") +
                                    gleich(QStringLiteral("UPPER(GIPFEL)"), QStringLiteral("Gipfel")) +
                                    QStringLiteral(" AND REGION_ID=:Region_ID ");

} // namespace

int fctRegionID(const QString& region, const QString& modus, bool anlegen)
{
    if (leer(region)) return 0;
    // The first stage is an exact, case-insensitive match of the upper-cased name.
    int id = schluessel(QStringLiteral("SELECT id from regionen where ") + gleich(QStringLiteral("upper(region)"), QStringLiteral("Region")),
                        {{QStringLiteral("REGION"), grossLatin1(region)}});
    if (!id && modus != Scharf) {
        const QString neu = text(QStringLiteral("select neu from spell_regionnamen where ") + gleich(QStringLiteral("upper(alt)"), QStringLiteral("Alt")),
                                 {{QStringLiteral("ALT"), grossLatin1(region)}});
        // The corrected spelling is searched with Scharf and without creating, so the spelling
        // table is followed at most one step and the recursion cannot loop.
        if (!leer(neu)) id = fctRegionID(neu, Scharf, false);
    }
    if (!id && anlegen) {
        // The insert keeps the spelling as given, not the upper-cased form. The key is then read
        // back strictly and without creating, so a failed insert yields 0 instead of recursing
        // again.
        dm1().ausfuehren(QStringLiteral("INSERT INTO regionen (region, b) VALUES (:Region, 'F')"), {{QStringLiteral("REGION"), region}});
        id = fctRegionID(region, Scharf, false);
    }
    return id;
}

int fctGebietID(int regionId, const QString& gebiet, bool anlegen, const QString& modus)
{
    if (leer(gebiet)) return 0;
    int id = schluessel(QStringLiteral("SELECT GEBIETE.ID FROM GEBIETE WHERE REGION_ID=:RegionID AND ") +
                            gleich(QStringLiteral("UPPER(GEBIET)"), QStringLiteral("Gebiet")),
                        {{QStringLiteral("REGIONID"), regionId}, {QStringLiteral("GEBIET"), grossLatin1(gebiet)}});
    if (!id && modus != Scharf) {
        const QString neu = text(QStringLiteral("select neu from SPELL_GEBITSNAMEN where ") + gleich(QStringLiteral("upper(alt)"), QStringLiteral("ALT")),
                                 {{QStringLiteral("ALT"), grossLatin1(gebiet)}});
        if (!leer(neu)) id = fctGebietID(regionId, neu, false, Scharf);
    }
    // An area is created only under a region key above zero.
    if (!id && anlegen && regionId > 0) {
        dm1().ausfuehren(QStringLiteral("INSERT INTO gebiete (region_id, gebiet) VALUES (:RegionID,:Gebiet)"),
                         {{QStringLiteral("REGIONID"), regionId}, {QStringLiteral("GEBIET"), gebiet}});
        id = fctGebietID(regionId, gebiet, false, Scharf);
    }
    return id;
}

int fctGebietIDNachNamen(const QString& region, const QString& gebiet, bool anlegen, const QString& modus)
{
    // The region is searched fuzzily and is never created. An unknown region gives 0, even when
    // anlegen is set.
    const int regionId = fctRegionID(region, Unscharf, false);
    if (regionId < 1) return 0;
    return fctGebietID(regionId, gebiet, anlegen, modus);
}

QStringList gipfelNamensVarianten(const QString& gipfel)
{
    // Candidates come in this order: the spelling from spell_gipfelnamen, the comma swap, hyphens
    // to blanks, blanks to hyphens, then ß to "ss". Blank results and exact duplicates are
    // skipped.
    QStringList v;
    const auto dazu = [&v](const QString& s) {
        if (!s.trimmed().isEmpty() && !v.contains(s)) v << s;
    };
    dazu(fctSchreibweiseGipfel(gipfel));
    // Only a comma followed by a blank counts, so "Turm,Kleiner" is not swapped.
    const int komma = gipfel.indexOf(QStringLiteral(", "));
    if (komma >= 0)   // "Turm, Kleiner" -> "Kleiner Turm"
        dazu(gipfel.mid(komma + 2).trimmed() + QLatin1Char(' ') + gipfel.left(komma).trimmed());
    // For example, "Kleine-Zinne" adds the variant "Kleine Zinne".
    if (gipfel.contains(QLatin1Char('-'))) dazu(QString(gipfel).replace(QLatin1Char('-'), QLatin1Char(' ')));
    if (gipfel.contains(QLatin1Char(' '))) dazu(QString(gipfel).replace(QLatin1Char(' '), QLatin1Char('-')));
    if (gipfel.contains(QChar(0xDF))) dazu(QString(gipfel).replace(QChar(0xDF), QStringLiteral("ss")));
    return v;
}

int fctGipfelID(int gebietId, const QString& gipfel, const QString& modus)
{
    // The two summit searches differ only in their statement and in the parameter name for the
    // key.
    return gipfelSuchen(SqlGipfelImGebiet, QStringLiteral("GEBIETID"), gebietId, gipfel, modus);
}

int fctGipfelIDInRegion(int regionId, const QString& gipfel, const QString& modus)
{
    return gipfelSuchen(SqlGipfelInRegion, QStringLiteral("REGION_ID"), regionId, gipfel, modus);
}

int fctGipfelIDNachNamen(const QString& region, const QString& gebiet, const QString& gipfel, const QString& modus)
{
    // Region and area are always searched fuzzily and never created. Only the summit search
    // follows modus.
    const int regionId = fctRegionID(region, Unscharf, false);
    if (regionId < 1) return 0;
    const int gebietId = fctGebietID(regionId, gebiet, false, Unscharf);
    if (gebietId < 1) return 0;
    return fctGipfelID(gebietId, gipfel, modus);
}

int fctGipfelIDNachGUID(const QString& guid)
{
    const QString g = guid.trimmed();
    // A summit GUID must be exactly 32 characters after trimming; any other length gives 0 without
    // a query.
    if (g.size() != 32) return 0;
    return schluessel(QStringLiteral("select id from gipfel where gip_guid=:GUID"), {{QStringLiteral("GUID"), g}});
}

int fctWegID(int gipfelId, const QString& weg)
{
    if (leer(weg)) return 0;
    // The route name is upper-cased by grossLatin1 and compared with UPPERCHAR(WEG) on the
    // summit's routes only.
    return schluessel(QStringLiteral("SELECT ID FROM WEGE  WHERE  ") + gleich(QStringLiteral("UPPERCHAR(WEG)"), QStringLiteral("Weg")) +
                          QStringLiteral(" AND  GIPFEL_ID=:ID"),
                      {{QStringLiteral("WEG"), grossLatin1(weg)}, {QStringLiteral("ID"), gipfelId}});
}

int fctWegIDNachGipfelGUID(const QString& gipfelGuid, const QString& weg)
{
    const int gipfelId = fctGipfelIDNachGUID(gipfelGuid);
    return gipfelId > 0 ? fctWegID(gipfelId, weg) : 0;
}

int fctWegIDNachGUID(const QString& guid)
{
    const QString g = guid.trimmed();
    // Unlike the summit GUID, a route GUID only has to be non-empty.
    if (g.isEmpty()) return 0;
    return schluessel(QStringLiteral("select id from wege where weg_guid=:GUID"), {{QStringLiteral("GUID"), g}});
}

int fctWegIDNachSchreibweise(int gipfelId, const QString& weg)
{
    const QString neu = fctSchreibweiseWeg(weg);
    // A route name with no entry in spell_wegnamen gives 0.
    return leer(neu) ? 0 : fctWegID(gipfelId, neu);
}

QString fctSchreibweiseWeg(const QString& alt)
{
    if (leer(alt)) return {};
    return text(QStringLiteral("select neu from spell_wegnamen where ") + gleich(QStringLiteral("upper(alt)"), QStringLiteral("alt")), {{QStringLiteral("ALT"), grossLatin1(alt)}});
}

QString fctSchreibweiseGipfel(const QString& alt)
{
    if (leer(alt)) return {};
    return text(QStringLiteral("select neu from spell_gipfelnamen where ") + gleich(QStringLiteral("upper(alt)"), QStringLiteral("alt")), {{QStringLiteral("ALT"), grossLatin1(alt)}});
}

namespace {

// Each pair holds two UTF-8 texts. Entry a is the short or input form, and b is what it is
// replaced with.
struct Paar {
    const char* a;   // UTF-8
    const char* b;
};

// Common abbreviations and spellings of route names, tried in this order.
const Paar WegPaare[] = {
    {"ß", "ss"},
    {"ae", "ä"},
    {"oe", "ö"},
    {"ue", "ü"},
    {"-", " "},
    {" ", ""},
    {"nw-", "nordwest"},
    {"sw-", "südwest"},
    {"no-", "nordost"},
    {"so-", "südost"},
    {"dir. ", "direkte"},
    {"dir. ", "direkter"},
    {"var. ", "variante"},
    {" - ", "-"},
    {"aw", "Alter Weg"},
    {"n-", "nord"},
    {"s-", "süd"},
    {"-", ""},
    {"w-", "west"},
    {"o-", "ost"},
    {"av ", "ausstiegsvariante"},
    {"ev ", "einstiegsvariante"},
    {"dv ", "direktvariante"},
    {"Alter Weg, Variante", "Variante zum Alten Weg"},
    {"Alter Weg Variante", "Variante zum Alten Weg"},
    {"!", ""},
    {"*", ""},
};

// Replaces every "von"; an empty "von" leaves the text as it is.
QString ersetzt(QString s, const QString& von, const QString& nach)
{
    // QString::replace with an empty search text would insert "nach" at every position. This
    // matters in stage 3, where an empty b can become the search text.
    if (von.isEmpty()) return s;
    return s.replace(von, nach);
}

} // namespace

int fctWegIDUnscharf(int gipfelId, const QString& weg)
{
    if (leer(weg) || gipfelId <= 0) return 0;
    // The name is lower-cased once so it lines up with the lower-case pairs. fctWegID upper-cases
    // it again before comparing.
    const QString name = kleinLatin1(weg);
    // 1. Each pair alone, both ways.
    for (const Paar& p : WegPaare) {
        const QString a = QString::fromUtf8(p.a), b = QString::fromUtf8(p.b);
        // For example, "alte strasse" contains b "ss" of the first pair, so "alte straße" is
        // tried.
        if (name.contains(a))
            if (int id = fctWegID(gipfelId, ersetzt(name, a, b))) return id;
        // The reverse direction is skipped for an empty b, since every text contains the empty
        // string.
        if (!b.isEmpty() && name.contains(b))
            if (int id = fctWegID(gipfelId, ersetzt(name, b, a))) return id;
    }
    // 2. The pairs one after the other, each change carried on.
    QString t = name;
    // Here the changes build up, and a query follows each one. Later pairs see the text as earlier
    // pairs left it, and a pair whose a was removed by an earlier change is skipped.
    for (const Paar& p : WegPaare) {
        const QString a = QString::fromUtf8(p.a);
        if (!t.contains(a)) continue;
        t = ersetzt(t, a, QString::fromUtf8(p.b));
        if (int id = fctWegID(gipfelId, t)) return id;
    }
    // 3. One last try: the first pair that still applies, backwards.
    for (const Paar& p : WegPaare) {
        const QString a = QString::fromUtf8(p.a);
        // This starts from the stage-2 text. The result of the single query for the first pair
        // whose a still occurs is returned, found or not, with b turned back into a.
        if (t.contains(a)) return fctWegID(gipfelId, ersetzt(t, QString::fromUtf8(p.b), a));
    }
    return 0;
}

int fctWegIDNachGipfelGUIDUnscharf(const QString& gipfelGuid, const QString& weg)
{
    const int gipfelId = fctGipfelIDNachGUID(gipfelGuid);
    return gipfelId > 0 ? fctWegIDUnscharf(gipfelId, weg) : 0;
}

} // namespace wk::db

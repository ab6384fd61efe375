/*
 * Carries out structural edits of routes: starting a new route in the SetWege dataset, moving a
 * route onto a summit or before another route, making it a variant, and merging two routes. The
 * moving functions renumber summits through the position helpers and place a route together with
 * its direct variants using mitVariantenVor. They also report every summit that routes left. Each
 * public change opens an Arbeitsschritt, sends its melden notices and ends with abschliessen.
 * Refusals are thrown as DbFehler before that call.
 */
#include "domain/wege/WegeBearbeiten.h"

#include "config/Dialoge.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"
#include "domain/orte/Positionen.h"
#include "domain/wege/Wege.h"

#include <QSet>

namespace wk::wege {

using wk::db::Arbeitsschritt;
using wk::db::dm1;
using wk::db::Satzart;
using wk::db::Vorgang;
namespace pos = wk::orte::position;

namespace {

// The name comes back trimmed, so the comparisons below ignore surrounding blanks.
QString wegName(int wegId)
{
    return dm1().fctSQLErsterWert(QStringLiteral("select weg from wege where id=:ID"), {{QStringLiteral("ID"), wegId}})
        .toString()
        .trimmed();
}

// A route of that name (any case) on the summit, other than the route itself.
int gleichnamig(const QString& name, int gipfelId, int ausser)
{
    // The name is upper-cased here and compared with UPPERCHAR(WEG), so the match ignores case.
    return int(dm1().fctSQLZahl(QStringLiteral("SELECT first 1 ID FROM WEGE WHERE UPPERCHAR(WEG)=:WEG AND GIPFEL_ID=:ID and id<>:A"),
                                {{QStringLiteral("WEG"), name.toUpper()}, {QStringLiteral("ID"), gipfelId}, {QStringLiteral("A"), ausser}}));
}

// Moves the route directly before position t of the summit, then its
// variants one after the other directly behind it. Returns the summits whose
// routes left them.
QSet<int> mitVariantenVor(int wegId, int gipfelId, int t)
{
    QSet<int> verlassen;
    auto& dm = dm1();
    // The old summit is renumbered and remembered only when the route really changes summit. Only
    // then is a Verschoben notice sent.
    const auto verschieben = [&](int id, int t) {
        const int alt = pos::eltern(pos::Wege, id);
        if (alt != gipfelId) {
            pos::ordnen(pos::Wege, alt);
            verlassen.insert(alt);
        }
        pos::vor(pos::Wege, id, gipfelId, t);
        if (alt != gipfelId) wk::db::melden(Satzart::Weg, id, Vorgang::Verschoben, gipfelId, alt);
    };
    // The target summit is renumbered before t is applied, so t refers to its current order.
    pos::ordnen(pos::Wege, gipfelId);
    verschieben(wegId, t);
    int vorige = wegId;
    // Only direct variants (VAR_ZU = this route) follow, in their old order.
    for (const QVariantMap& z : dm.fctSQLZeilen(QStringLiteral("select id, posnr from wege where var_zu=:ID order by posnr"),
                                               {{QStringLiteral("ID"), wegId}})) {
        const int v = z.value(QStringLiteral("ID")).toInt();
        // Guards against a route listed as its own variant.
        if (v == wegId) continue;
        // Each variant goes right behind the one placed before it, e.g. route at t, then variant 1
        // behind the route, then variant 2 behind variant 1.
        verschieben(v, pos::position(pos::Wege, vorige) + 1);
        vorige = v;
    }
    return verlassen;
}

// Each notice carries the summit's own parent as returned by pos::eltern.
void verlasseneMelden(const QSet<int>& gipfel)
{
    // Their captions and colours may change with the routes gone.
    for (int g : gipfel)
        wk::db::melden(Satzart::Gipfel, g, Vorgang::Geaendert, pos::eltern(pos::Gipfel, g));
}

} // namespace

QString textNamenKorrigieren(const QString& alt, const QString& neu)
{
    // '\r' separates the lines of the question.
    return QStringLiteral("Sollen Wege mit dem Namen: ") + QLatin1Char('\r') + alt + QLatin1Char('\r') +
           QStringLiteral("immer als: ") + QLatin1Char('\r') + neu + QLatin1Char('\r') + QStringLiteral("gespeichert werden?");
}

int fctNeuerWegTyp(int gipfelId, bool klettersteig)
{
    // Via ferrata always gets type 30, whatever the summit.
    if (klettersteig) return 30;
    const int gipfeltyp = int(dm1().fctSQLZahl(QStringLiteral("select typ from gipfel where id=:ID"), {{QStringLiteral("ID"), gipfelId}}));
    // Summit type 2 gives 10 and 101 gives 50; any other type gives 0.
    if (gipfeltyp == 2) return 10;
    if (gipfeltyp == 101) return 50;
    return 0;
}

int fctNeuerWegBeginnen(int gipfelId, bool klettersteig)
{
    auto& dm = dm1();
    auto& ds = dm.SetWege();
    // Pending edits are posted and committed before the dataset is reopened on the new key.
    if (ds.bearbeitet()) ds.post();
    dm.commitRetaining();
    const int typ = fctNeuerWegTyp(gipfelId, klettersteig);
    const int id = dm.fctNeueID(QStringLiteral("WEGE"));
    if (id <= 0) throw wk::db::DbFehler(QStringLiteral("Für den neuen Weg konnte kein Schlüssel vergeben werden."));
    ds.schliessen();
    ds.oeffnen(id);
    ds.einfuegen();
    ds.setzeWert(QStringLiteral("ID"), id);
    ds.setzeWert(QStringLiteral("GIPFEL_ID"), gipfelId);
    // Sets the flags X, B, A_HAUPT, A_KKF and PRIVAT to "F".
    for (const char* s : {"X", "B", "A_HAUPT", "A_KKF", "PRIVAT"}) ds.setzeWert(QString::fromLatin1(s), QStringLiteral("F"));
    ds.setzeWert(QStringLiteral("TYP"), typ);
    // Typing a climbing route's name corrects the usual abbreviations from now on.
    if (typ < 30) autokorrektur().einschalten();
    return id;
}

int fctWegAnGipfel(int wegId, int gipfelId)
{
    auto& dm = dm1();
    const int alt = pos::eltern(pos::Wege, wegId);
    // Dropping on the route's own summit or on no summit changes nothing.
    if (alt == gipfelId || gipfelId <= 0) return 0;
    Arbeitsschritt schritt;
    const int gleich = gleichnamig(wegName(wegId), gipfelId, wegId);
    if (gleich > 0) {
        // A merge that refuses returns 0 before abschliessen.
        if (!fctWegeZusammenfuehren(wegId, gleich)) return 0;
        pos::ordnen(pos::Wege, alt);
        verlasseneMelden({alt});
        schritt.abschliessen();
        return gleich;
    }
    const int max = pos::maximum(pos::Wege, gipfelId);
    // The route goes behind the highest position of the new summit. Anything other than exactly
    // one updated row is thrown as an error.
    if (dm.ausfuehrenAnzahl(QStringLiteral("update wege set gipfel_id=:G, posnr=:N where id=:ID"),
                            {{QStringLiteral("G"), gipfelId}, {QStringLiteral("N"), max + 1}, {QStringLiteral("ID"), wegId}}) != 1)
        throw wk::db::DbFehler(TextVerschiebenFehler);
    pos::ordnen(pos::Wege, alt);
    wk::db::melden(Satzart::Weg, wegId, Vorgang::Verschoben, gipfelId, alt);
    verlasseneMelden({alt});
    schritt.abschliessen();
    return wegId;
}

void pcdWegVor(int wegId, int zielWegId)
{
    if (wegId == zielWegId) return;
    Arbeitsschritt schritt;
    const int alt = pos::eltern(pos::Wege, wegId);
    const int gipfel = pos::eltern(pos::Wege, zielWegId);
    // A name clash matters only when the route changes summit. Within one summit, reordering is
    // always allowed.
    if (gipfel != alt && gleichnamig(wegName(wegId), gipfel, wegId) > 0)
        throw wk::db::DbFehler(QStringLiteral("An diesem Gipfel gibt es schon einen Weg mit dem Namen „%1“.\r"
                                              "Zum Zusammenführen ziehe den Weg auf den Gipfel.")
                                   .arg(wegName(wegId)));
    pos::ordnen(pos::Wege, gipfel);
    const QSet<int> verlassen = mitVariantenVor(wegId, gipfel, pos::position(pos::Wege, zielWegId));
    wk::db::melden(Satzart::Weg, wegId, Vorgang::Umnummeriert, gipfel);
    verlasseneMelden(verlassen);
    schritt.abschliessen();
}

Variante fctVarianteZuordnen(int wegId, int zuWegId)
{
    auto& dm = dm1();
    if (wegId <= 0 || zuWegId <= 0 || wegId == zuWegId) return Variante::NichtMoeglich;
    const int gipfel = pos::eltern(pos::Wege, zuWegId);
    // Both routes must sit on the same valid summit.
    if (gipfel <= 0 || gipfel != pos::eltern(pos::Wege, wegId)) return Variante::NichtMoeglich;
    // Refuses when zuWegId is already a variant of wegId, since both would then point at each
    // other.
    if (dm.fctSQLZahl(QStringLiteral("select count(id) as N from wege where id=:Z and var_zu=:W"),
                      {{QStringLiteral("Z"), zuWegId}, {QStringLiteral("W"), wegId}}) > 0)
        return Variante::Gegenseitig;
    Arbeitsschritt schritt;
    schritt.benennen(QStringLiteral("Variante zuordnen"));
    dm.ausfuehren(QStringLiteral("UPDATE wege SET var_zu=:Z WHERE id=:W"),
                  {{QStringLiteral("Z"), zuWegId}, {QStringLiteral("W"), wegId}});
    pos::ordnen(pos::Wege, gipfel);
    // The new variant, with its own variants, goes directly behind the main route.
    mitVariantenVor(wegId, gipfel, pos::position(pos::Wege, zuWegId) + 1);
    wk::db::melden(Satzart::Weg, wegId, Vorgang::Geaendert, gipfel);
    wk::db::melden(Satzart::Weg, wegId, Vorgang::Umnummeriert, gipfel);
    schritt.abschliessen();
    return Variante::Zugeordnet;
}

void pcdKeineVariante(int wegId)
{
    Arbeitsschritt schritt;
    // Only the variant link is cleared, and the route keeps its position.
    dm1().ausfuehren(QStringLiteral("update wege set var_zu=null where id=:ID"), {{QStringLiteral("ID"), wegId}});
    wk::db::melden(Satzart::Weg, wegId, Vorgang::Geaendert, pos::eltern(pos::Wege, wegId));
    schritt.abschliessen();
}

bool fctWegeZusammenfuehren(int quelleId, int zielId)
{
    // Keys of 1 or below and a merge into itself are rejected before any change.
    if (quelleId <= 1 || zielId <= 1 || quelleId == zielId) return false;
    auto& dm = dm1();
    Arbeitsschritt schritt;
    schritt.benennen(QStringLiteral("Wege zusammenführen"));
    // Names and summits are read before the procedure runs, because the source route no longer
    // exists after it.
    const QString quelle = wegName(quelleId);
    const QString ziel = wegName(zielId);
    const int gipfelQuelle = pos::eltern(pos::Wege, quelleId);
    const int gipfelZiel = pos::eltern(pos::Wege, zielId);
    dm.ausfuehren(QStringLiteral("execute procedure PCD_MOV_WEG(:Q, :Z)"), {{QStringLiteral("Q"), quelleId}, {QStringLiteral("Z"), zielId}});
    // The name question comes only when the names differ, the source has a name, and no correction
    // for the source name (any case) exists yet. The source is stored with its own case.
    if (quelle != ziel && !quelle.isEmpty()
        && dm.fctSQLErsterWert(QStringLiteral("select neu from spell_wegnamen where upper(alt)=:ALT"),
                               {{QStringLiteral("ALT"), quelle.toUpper()}})
               .isNull()
        && wk::dialoge().frageJaNein(textNamenKorrigieren(quelle, ziel))) {
        dm.ausfuehren(QStringLiteral("INSERT INTO SPELL_WEGNAMEN (ALT,NEU) VALUES (:ALT,:NEU)"),
                      {{QStringLiteral("ALT"), quelle}, {QStringLiteral("NEU"), ziel}});
        wk::db::melden(Satzart::Katalog, 0, Vorgang::Angelegt);
    }
    wk::db::melden(Satzart::Weg, quelleId, Vorgang::Geloescht, gipfelQuelle);
    wk::db::melden(Satzart::Weg, zielId, Vorgang::Geaendert, gipfelZiel);
    // The target's ascents and comments are new: its summit's level is read again.
    wk::db::melden(Satzart::Weg, zielId, Vorgang::Umnummeriert, gipfelZiel);
    schritt.abschliessen();
    return true;
}

} // namespace wk::wege

/*
 * Builds a synthetic logbook in an open Firebird database and reads the keys of one built earlier
 * back out of it. logbuchErzeugen inserts in dependency order: country, regions, areas, summit
 * groups and summits, routes, persons and users, ascents with their rope-team rows, and finally
 * comments. Each table's ids come from a block reserved up front from its generator through
 * Schluessel. Every random choice is drawn from one mt19937 seeded with g.saat; the GUIDs come
 * from QUuid instead. The rope-team insert triggers are switched off for the ascent load and
 * switched back on before the database procedures recompute what they would have derived, so that
 * order must be kept. logbuchLesen finds the same Logbuch keys by query, and logbuchMal and
 * groesseArgument turn command-line options into a LogbuchGroesse.
 */
#include "generator/Logbuch.h"

#include "db/Indexstatistik.h"

#include <QDate>
#include <QFile>
#include <QUuid>
#include <QVariant>
#include <algorithm>
#include <cstdio>
#include <random>

namespace wk::bench {

using wk::db::FbAbfrage;
using wk::db::FbVerbindung;

bool vorlageKopieren(const QString& vorlage, const QString& ziel, QString* fehler)
{
    // QFile::copy does not overwrite an existing file, so any old target is removed first.
    QFile::remove(ziel);
    if (!QFile::copy(vorlage, ziel)) {
        if (fehler) *fehler = QStringLiteral("Kopieren von %1 nach %2 fehlgeschlagen").arg(vorlage, ziel);
        return false;
    }
    // The copy keeps the template's permissions, which may be read-only; the database must be
    // writable by its owner.
    QFile::setPermissions(ziel, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

// Starts from the default sizes, so regions, areas, users and partners never scale. Summits are
// floored at one per area and routes at one per summit. For example, faktor 0.1 gives gipfel
// max(30, 150) = 150, wege max(150, 2500) = 2500 and 250 commented routes. Faktor 0.01 gives
// gipfel max(30, 15) = 30 and wege max(30, 250) = 250. A faktor of 0 or less keeps all defaults.
LogbuchGroesse logbuchMal(double faktor, int begehungenJeNutzer)
{
    LogbuchGroesse g;
    if (faktor > 0) {
        g.gipfel = std::max(g.gebiete, int(g.gipfel * faktor));
        g.wege = std::max(g.gipfel, int(g.wege * faktor));
        // There is no floor here; a small faktor can leave no commented routes at all.
        g.kommentierteWege = int(g.kommentierteWege * faktor);
    }
    if (begehungenJeNutzer > 0) g.begehungenJeNutzer = begehungenJeNutzer;
    return g;
}

bool groesseArgument(const QStringList& args, int& i, LogbuchGroesse& g)
{
    // An option with no value after it is not taken: false is returned and i is left unchanged.
    if (i + 1 >= args.size()) return false;
    if (args[i] == QStringLiteral("--faktor")) {
        // The size is rebuilt from the defaults, keeping only the ascents per user. A faktor that
        // is not a number reads as 0 and so restores the defaults.
        g = logbuchMal(args[++i].toDouble(), g.begehungenJeNutzer);
        return true;
    }
    if (args[i] == QStringLiteral("--begehungen")) {
        // Values below 1, or text that is not a number, give one ascent per user.
        g.begehungenJeNutzer = std::max(1, args[++i].toInt());
        return true;
    }
    return false;
}

namespace {

QString guid()
{
    // Id128 gives the 32 hex digits without braces or hyphens, here in upper case.
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

// Returns the first column of the first row as a 64-bit number, or 0 when the query returns no
// row.
qint64 einWert(FbVerbindung& db, const QString& sql)
{
    FbAbfrage q(db);
    q.setSql(sql);
    q.oeffnen();
    return q.eof() ? 0 : q.wert(0).toLongLong();
}

// Keys drawn in one go from a table's generator.
class Schluessel {
public:
    // Treats the generator's returned value as the last of anzahl reserved keys. For example, if
    // it returns 105 for anzahl 5, the keys handed out are 101 to 105. Callers must draw at most
    // anzahl keys.
    Schluessel(FbVerbindung& db, const QString& tabelle, int anzahl)
    {
        const qint64 letzter = db.generator(QStringLiteral("GEN_%1_ID").arg(tabelle), anzahl);
        naechster_ = letzter - anzahl + 1;
    }
    // Each call hands out the next key of the block, in ascending order.
    int operator()() { return int(naechster_++); }

private:
    qint64 naechster_;
};

void melden(const char* was, int n)
{
    // Writes the label left-aligned in 28 columns and the count right-aligned in 7, to stderr.
    std::fprintf(stderr, "  %-28s %7d\n", was, n);
}

// Returns the lowest positive id of a begart row with the given lead flag. Only when there is none
// is a row inserted and its id read back as the highest with that flag.
int artId(FbVerbindung& db, bool vorstieg)
{
    // The flag is already a quoted SQL literal and is pasted into the statements as it stands.
    const QString v = vorstieg ? QStringLiteral("'T'") : QStringLiteral("'F'");
    int id = int(einWert(db, QStringLiteral("select first 1 id from begart where id > 0 and vorstieg=%1 order by id").arg(v)));
    if (id > 0) return id;
    db.ausfuehren(QStringLiteral("insert into begart (art, vorstieg) values ('%1', %2)")
                      .arg(vorstieg ? QStringLiteral("Vorstieg") : QStringLiteral("Nachstieg"), v));
    return int(einWert(db, QStringLiteral("select max(id) from begart where vorstieg=%1").arg(v)));
}

// The rope-team insert triggers keep running numbers and summit counts row by
// row, which makes a bulk load quadratic in the ascents of a person. They are
// switched off while the rows go in; afterwards the database's own procedures
// number and count everything once.
QStringList einfuegeTriggerAus(FbVerbindung& db, const QString& tabelle)
{
    // Collects the active user triggers on the table whose type is 1 or 2, which in Firebird are
    // the before-insert and after-insert triggers.
    QStringList namen;
    {
        FbAbfrage q(db);
        q.setSql(QStringLiteral("select rdb$trigger_name from rdb$triggers where rdb$relation_name=:T "
                                "and coalesce(rdb$system_flag, 0)=0 and coalesce(rdb$trigger_inactive, 0)=0 "
                                "and rdb$trigger_type in (1, 2)"));
        q.param(QStringLiteral("T"), tabelle);
        // Trigger names are blank-padded CHAR values, so they are trimmed before being quoted.
        for (q.oeffnen(); !q.eof(); q.weiter()) namen << q.wert(0).toString().trimmed();
    }
    for (const QString& n : namen)
        db.ausfuehren(QStringLiteral("ALTER TRIGGER \"%1\" INACTIVE").arg(QString(n).replace(QLatin1Char('"'), QStringLiteral("\"\""))));
    // Only the names that were switched off are returned, so triggerAn re-enables exactly those,
    // and triggers that were already inactive stay inactive.
    db.commitRetaining();
    return namen;
}

void triggerAn(FbVerbindung& db, const QStringList& namen)
{
    for (const QString& n : namen)
        db.ausfuehren(QStringLiteral("ALTER TRIGGER \"%1\" ACTIVE").arg(QString(n).replace(QLatin1Char('"'), QStringLiteral("\"\""))));
    db.commitRetaining();
}

} // namespace

Logbuch logbuchErzeugen(FbVerbindung& db, const LogbuchGroesse& g)
{
    std::mt19937 zufall(g.saat);
    // Draws a whole number from von to bis, both ends included.
    const auto wuerfel = [&zufall](int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(zufall); };
    Logbuch lb;

    // --- country, regions, areas
    db.ausfuehren(QStringLiteral("insert into land (land, nkz, typisch) values ('Benchmarkland', 'BL', 'F')"));
    // Looking the country up by its code picks the newest one when several exist.
    lb.land = int(einWert(db, QStringLiteral("select max(id) from land where nkz='BL'")));
    {
        Schluessel id(db, QStringLiteral("REGIONEN"), g.regionen);
        FbAbfrage q(db);
        q.setSql(QStringLiteral("insert into regionen (id, region, land_id, posnr, b, region_mid) "
                                "values (:ID, :R, :L, :P, 'F', :M)"));
        for (int i = 0; i < g.regionen; ++i) {
            const int r = id();
            q.param(QStringLiteral("ID"), r);
            q.param(QStringLiteral("R"), QStringLiteral("Benchregion %1").arg(i + 1));
            q.param(QStringLiteral("L"), lb.land);
            q.param(QStringLiteral("P"), i + 1);
            q.param(QStringLiteral("M"), QStringLiteral("BR%1").arg(i + 1));
            q.ausfuehren();
            lb.regionen << r;
        }
    }
    {
        Schluessel id(db, QStringLiteral("GEBIETE"), g.gebiete);
        FbAbfrage q(db);
        q.setSql(QStringLiteral("insert into gebiete (id, region_id, gebiet, posnr, b, x, gebiet_mid) "
                                "values (:ID, :R, :G, :P, :B, 'F', :M)"));
        for (int i = 0; i < g.gebiete; ++i) {
            const int a = id();
            q.param(QStringLiteral("ID"), a);
            // Areas are dealt round the regions. With 3 regions, area index 7 goes to region index
            // 1 with posnr 7 / 3 + 1 = 3.
            q.param(QStringLiteral("R"), lb.regionen[i % lb.regionen.size()]);
            q.param(QStringLiteral("G"), QStringLiteral("Gebiet %1").arg(i + 1));
            q.param(QStringLiteral("P"), i / lb.regionen.size() + 1);
            // Areas 0, 7, 14 and so on get b = 'T'.
            q.param(QStringLiteral("B"), i % 7 == 0 ? QStringLiteral("T") : QStringLiteral("F"));
            q.param(QStringLiteral("M"), QStringLiteral("G%1").arg(i + 1));
            q.ausfuehren();
            lb.gebiete << a;
        }
    }
    melden("Regionen, Gebiete", g.regionen + g.gebiete);

    // --- summits: two groups of three to five summits in every area
    QVector<int> gipfel;
    {
        // Integer division drops any remainder. For example, 1510 summits over 30 areas still
        // gives 50 per area and 1500 summits in all.
        const int jeGebiet = std::max(1, g.gipfel / g.gebiete);
        Schluessel gid(db, QStringLiteral("GIPFELGRUPPEN"), 2 * g.gebiete);
        Schluessel id(db, QStringLiteral("GIPFEL"), jeGebiet * g.gebiete);
        FbAbfrage qg(db), q(db);
        qg.setSql(QStringLiteral("insert into gipfelgruppen (id, gebiet_id, gruppe, b) values (:ID, :G, :N, 'F')"));
        q.setSql(QStringLiteral("insert into gipfel (id, gip_guid, gebiet_id, gruppe_id, gipfel, posnr, typ, status, qg, "
                                "b, x, privat, h) values (:ID, :GUID, :G, :GR, :N, :P, :T, :S, :Q, :B, 'F', 'F', :H)"));
        int nr = 0;
        for (int a : lb.gebiete) {
            int gruppen[2];
            int gruppeAb[2];
            for (int k = 0; k < 2; ++k) {
                gruppen[k] = gid();
                // With the default 50 summits per area, a group starts at a position from 2 to 44.
                gruppeAb[k] = wuerfel(2, jeGebiet - 6);
                qg.param(QStringLiteral("ID"), gruppen[k]);
                qg.param(QStringLiteral("G"), a);
                qg.param(QStringLiteral("N"), QStringLiteral("Gruppe %1").arg(gruppen[k]));
                qg.ausfuehren();
            }
            for (int p = 1; p <= jeGebiet; ++p) {
                const int s = id();
                int gruppe = 0;
                // Group k covers 3 + k positions. Where the two ranges overlap, the second group
                // wins. For example, starts 10 and 12 put positions 10 and 11 in the first group
                // and 12 to 15 in the second.
                for (int k = 0; k < 2; ++k)
                    if (p >= gruppeAb[k] && p < gruppeAb[k] + 3 + k) gruppe = gruppen[k];
                q.param(QStringLiteral("ID"), s);
                q.param(QStringLiteral("GUID"), guid());
                q.param(QStringLiteral("G"), a);
                // A summit outside both groups gets a NULL group.
                q.param(QStringLiteral("GR"), gruppe > 0 ? QVariant(gruppe) : QVariant());
                // Summit names are numbered across all areas, not per area.
                q.param(QStringLiteral("N"), QStringLiteral("Turm %1").arg(++nr));
                q.param(QStringLiteral("P"), p);
                // About one summit in ten gets typ 5, one in twenty status 1, and one in sixteen b
                // = 'T'.
                q.param(QStringLiteral("T"), wuerfel(0, 9) == 0 ? 5 : 1);
                q.param(QStringLiteral("S"), wuerfel(0, 19) == 0 ? 1 : 0);
                q.param(QStringLiteral("Q"), wuerfel(-1, 3));
                q.param(QStringLiteral("B"), wuerfel(0, 15) == 0 ? QStringLiteral("T") : QStringLiteral("F"));
                q.param(QStringLiteral("H"), wuerfel(10, 120));
                q.ausfuehren();
                gipfel << s;
            }
        }
    }
    melden("Gipfel", gipfel.size());

    // --- routes: unevenly many per summit, some variants
    QVector<int> wege;
    QVector<int> wegGebiet;   // index of the route's area in lb.gebiete
    const int gipfelJeGebiet = std::max(1, g.gipfel / g.gebiete);
    {
        // Every summit starts with one route. The loop then deals out the remaining g.wege minus
        // summit-count routes, so the total matches the reserved key block exactly.
        QVector<int> anzahl(gipfel.size(), 1);
        for (int i = gipfel.size(); i < g.wege; ++i) {
            // Skewed: low numbers are picked more often.
            const int k = std::min(wuerfel(0, gipfel.size() - 1), wuerfel(0, gipfel.size() - 1));
            anzahl[k]++;
        }
        // max_element returns the first maximum, so ties go to the earliest summit. That summit
        // also has the lowest id, which is what the query in logbuchLesen picks.
        lb.gipfelMitDenMeistenWegen = gipfel[int(std::max_element(anzahl.begin(), anzahl.end()) - anzahl.begin())];
        Schluessel id(db, QStringLiteral("WEGE"), g.wege);
        FbAbfrage q(db);
        q.setSql(QStringLiteral("insert into wege (id, weg_guid, gipfel_id, weg, name2, posnr, typ, var_zu, grdx, grdxrp, "
                                "grdsp, qw, si, b, x, privat, status, grdo) values (:ID, :GUID, :G, :N, :N2, :P, 0, :V, "
                                ":GX, :RP, :SP, :Q, :SI, :B, :X, 'F', 0, :O)"));
        for (int i = 0; i < gipfel.size(); ++i) {
            int vorher = 0;
            for (int p = 1; p <= anzahl[i]; ++p) {
                const int w = id();
                const int grad = wuerfel(1, 20);
                // A route can only be a variant of an earlier non-variant route on the same
                // summit, and about one in ten of those later routes is one.
                const bool variante = vorher > 0 && wuerfel(0, 9) == 0;
                q.param(QStringLiteral("ID"), w);
                q.param(QStringLiteral("GUID"), guid());
                q.param(QStringLiteral("G"), gipfel[i]);
                q.param(QStringLiteral("N"), QStringLiteral("Weg %1").arg(w));
                q.param(QStringLiteral("N2"), wuerfel(0, 19) == 0 ? QVariant(QStringLiteral("Zweitname")) : QVariant());
                q.param(QStringLiteral("P"), p);
                q.param(QStringLiteral("V"), variante ? QVariant(vorher) : QVariant());
                q.param(QStringLiteral("GX"), grad);
                // About one route in five gets a redpoint grade one above its grade.
                q.param(QStringLiteral("RP"), wuerfel(0, 4) == 0 ? QVariant(std::min(24, grad + 1)) : QVariant());
                q.param(QStringLiteral("SP"), wuerfel(0, 14) == 0 ? QVariant(wuerfel(1, 4)) : QVariant());
                q.param(QStringLiteral("Q"), wuerfel(0, 3));
                q.param(QStringLiteral("SI"), wuerfel(0, 3));
                q.param(QStringLiteral("B"), wuerfel(0, 20) == 0 ? QStringLiteral("T") : QStringLiteral("F"));
                q.param(QStringLiteral("X"), wuerfel(0, 30) == 0 ? QStringLiteral("T") : QStringLiteral("F"));
                q.param(QStringLiteral("O"), wuerfel(0, 9) == 0 ? QVariant(QStringLiteral("6b")) : QVariant());
                q.ausfuehren();
                wege << w;
                // Summits were inserted area by area with exactly gipfelJeGebiet each, so dividing
                // the summit index gives the area index. For example, summit 137 with 50 per area
                // belongs to area index 2.
                wegGebiet << i / gipfelJeGebiet;
                // Only non-variant routes become the anchor, so variants never point at other
                // variants.
                if (!variante) vorher = w;
            }
        }
    }
    melden("Wege", wege.size());

    // --- persons and users
    QVector<int> partner;
    {
        // One key block serves users and partners. The first g.nutzer persons become users.
        Schluessel id(db, QStringLiteral("PERSONEN"), g.nutzer + g.partner);
        FbAbfrage q(db), qn(db);
        q.setSql(QStringLiteral("insert into personen (id, name, vorname, spitzname, x) values (:ID, :N, :V, :S, 'F')"));
        qn.setSql(QStringLiteral("insert into nutzer (person) values (:P)"));
        for (int i = 0; i < g.nutzer + g.partner; ++i) {
            const int p = id();
            q.param(QStringLiteral("ID"), p);
            // The letter cycles through A to Z beside the running index; i = 27 gives "NameB27".
            q.param(QStringLiteral("N"), QStringLiteral("Name%1").arg(QChar(QLatin1Char('A' + i % 26))) + QString::number(i));
            q.param(QStringLiteral("V"), QStringLiteral("Vorname %1").arg(i));
            q.param(QStringLiteral("S"), i % 5 == 0 ? QVariant(QStringLiteral("Spitz %1").arg(i)) : QVariant());
            q.ausfuehren();
            if (i < g.nutzer) {
                qn.param(QStringLiteral("P"), p);
                qn.ausfuehren();
                lb.nutzerPersonen << p;
                // The nutzer row gets its id from the database, so it is read back by person.
                lb.nutzer << int(einWert(db, QStringLiteral("select id from nutzer where person=%1").arg(p)));
            } else {
                partner << p;
            }
        }
    }
    melden("Personen", g.nutzer + g.partner);

    // --- ascents and rope teams, in date order per user so the running
    // numbers the database keeps are appended rather than shifted
    const int vorstieg = artId(db, true);
    const int nachstieg = artId(db, false);
    QVector<int> stile;
    {
        FbAbfrage q(db);
        q.setSql(QStringLiteral("select id from begstil order by id"));
        for (q.oeffnen(); !q.eof(); q.weiter()) stile << q.ganz(QStringLiteral("ID"));
    }
    int seilschaften = 0;
    // Counts only the first user's ascents that are not attempts, the same rows that logbuchLesen
    // counts.
    QHash<int, int> begehungenJeWeg;   // first user
    const QStringList aus = einfuegeTriggerAus(db, QStringLiteral("SEILSCHAFT"));
    {
        const int gesamt = g.nutzer * g.begehungenJeNutzer;
        Schluessel id(db, QStringLiteral("BEGEHUNGEN"), gesamt);
        // Each ascent has the user plus one or two partners, at most three rows, so three keys per
        // ascent are enough.
        Schluessel sid(db, QStringLiteral("SEILSCHAFT"), gesamt * 3);
        FbAbfrage qb(db), qs(db);
        qb.setSql(QStringLiteral("insert into begehungen (id, beg_guid, weg_id, datum, du, posnr, x) "
                                 "values (:ID, :GUID, :W, :D, 'F', :P, 'F')"));
        qs.setSql(QStringLiteral("insert into seilschaft (id, begehung_id, person_id, posnr, art, stil, v, versuch) "
                                 "values (:ID, :B, :P, :POS, :A, :S, :V, :X)"));
        int position = 0;
        // Adds one rope-team row. position numbers the members within the current ascent and is
        // reset before each ascent.
        const auto mitglied = [&](int b, int p, bool fuehrt, bool versuch) {
            qs.param(QStringLiteral("ID"), sid());
            qs.param(QStringLiteral("POS"), ++position);
            qs.param(QStringLiteral("B"), b);
            qs.param(QStringLiteral("P"), p);
            qs.param(QStringLiteral("A"), fuehrt ? vorstieg : nachstieg);
            // When begstil is empty, the style is left NULL.
            qs.param(QStringLiteral("S"), stile.isEmpty() ? QVariant() : QVariant(stile[wuerfel(0, stile.size() - 1)]));
            qs.param(QStringLiteral("V"), fuehrt ? QStringLiteral("T") : QStringLiteral("F"));
            qs.param(QStringLiteral("X"), versuch ? QStringLiteral("T") : QStringLiteral("F"));
            qs.ausfuehren();
            ++seilschaften;
        };
        for (int n = 0; n < g.nutzer; ++n) {
            // Each user climbs mostly in one region: his home.
            const int heim = n % lb.regionen.size();
            // Every user starts on the same day. Dates only move forward, which keeps each user's
            // ascents in date order.
            QDate tag(2004, 3, 1);
            int posnr = 0;
            for (int i = 0; i < g.begehungenJeNutzer; ++i) {
                // About one ascent in four moves 1 to 6 days ahead, and posnr restarts, so posnr
                // counts the ascents within one day.
                if (wuerfel(0, 3) == 0) {
                    tag = tag.addDays(wuerfel(1, 6));
                    posnr = 0;
                }
                int k = wuerfel(0, wege.size() - 1);
                if (wuerfel(0, 9) < 7) {
                    // A route of the home region: areas are dealt round the regions.
                    for (int versuch = 0; versuch < 20 && wegGebiet[k] % lb.regionen.size() != heim; ++versuch)
                        k = wuerfel(0, wege.size() - 1);
                }
                const int b = id();
                qb.param(QStringLiteral("ID"), b);
                qb.param(QStringLiteral("GUID"), guid());
                qb.param(QStringLiteral("W"), wege[k]);
                qb.param(QStringLiteral("D"), tag);
                qb.param(QStringLiteral("P"), ++posnr);
                qb.ausfuehren();
                // An attempt flag applies to every member of that rope team.
                const bool versuch = wuerfel(0, 19) == 0;
                // Half the time the user leads and is added first. Otherwise the first partner
                // leads and the user is added last.
                const bool fuehrt = wuerfel(0, 1) == 0;
                const int weitere = wuerfel(1, 2);
                position = 0;
                // The leader stands first in the rope team.
                if (fuehrt) mitglied(b, lb.nutzerPersonen[n], true, versuch);
                for (int m = 0; m < weitere; ++m)
                    mitglied(b, partner[wuerfel(0, partner.size() - 1)], !fuehrt && m == 0, versuch);
                if (!fuehrt) mitglied(b, lb.nutzerPersonen[n], false, versuch);
                if (n == 0 && !versuch) begehungenJeWeg[wege[k]]++;
            }
            melden("Begehungen eines Nutzers", g.begehungenJeNutzer);
        }
    }
    melden("Seilschaftszeilen", seilschaften);
    triggerAn(db, aus);
    // What the triggers would have derived: lead flag and counted grade (an
    // update of every row lets them), running numbers and summit counts.
    db.ausfuehren(QStringLiteral("update seilschaft set art = art"));
    db.ausfuehren(QStringLiteral("execute procedure REGEN_ALL_BEGNR"));
    db.ausfuehren(QStringLiteral("execute procedure RECOUNT_GIPFELBEST_ALL"));
    db.commitRetaining();
    melden("nachgezaehlt", seilschaften);

    // --- comments
    int kommentare = 0;
    {
        db.ausfuehren(QStringLiteral("insert into autoren (nic, quelle) values ('Benchautor', 6)"));
        const int autor = int(einWert(db, QStringLiteral("select max(id) from autoren where nic='Benchautor'")));
        FbAbfrage q(db);
        q.setSql(QStringLiteral("insert into kommentare (ziel_typ, ziel_id, quelle, autor, zeitstempel, kommentar, qk) "
                                "values (7, :W, 6, :A, :Z, :K, :Q)"));
        // Routes are drawn with replacement, so one route can be drawn again and collect more than
        // three comments.
        for (int i = 0; i < g.kommentierteWege; ++i) {
            const int w = wege[wuerfel(0, wege.size() - 1)];
            const int n = wuerfel(1, 3);
            for (int j = 0; j < n; ++j) {
                q.param(QStringLiteral("W"), w);
                q.param(QStringLiteral("A"), autor);
                // The one to three comments of one draw share a day and get the times 12:00, 12:01
                // and 12:02.
                q.param(QStringLiteral("Z"), QDateTime(QDate(2010, 1, 1).addDays(wuerfel(0, 5000)), QTime(12, j)));
                q.param(QStringLiteral("K"), QStringLiteral("Schöne Kletterei, gute Sicherung."));
                q.param(QStringLiteral("Q"), wuerfel(0, 3));
                q.ausfuehren();
                ++kommentare;
            }
        }
    }
    melden("Kommentare", kommentare);

    // The route the first user climbed most often, and one ascent of it.
    for (auto it = begehungenJeWeg.cbegin(); it != begehungenJeWeg.cend(); ++it)
        if (lb.wegMitDenMeistenBegehungen == 0 || it.value() > begehungenJeWeg.value(lb.wegMitDenMeistenBegehungen) ||
            (it.value() == begehungenJeWeg.value(lb.wegMitDenMeistenBegehungen) && it.key() < lb.wegMitDenMeistenBegehungen))
            lb.wegMitDenMeistenBegehungen = it.key();
    // The highest ascent id of the first user on that route; it may be an attempt.
    lb.begehung = int(einWert(db, QStringLiteral("select max(b.id) from begehungen b join seilschaft s on s.begehung_id=b.id "
                                                 "where b.weg_id=%1 and s.person_id=%2")
                                      .arg(lb.wegMitDenMeistenBegehungen)
                                      .arg(lb.nutzerPersonen.value(0))));
    // Counts regions, areas, summits, routes, persons, ascents, rope-team rows and comments. The
    // country, summit groups, nutzer rows and author row are not counted.
    lb.zeilen = g.regionen + g.gebiete + gipfel.size() + wege.size() + g.nutzer + g.partner +
                g.nutzer * g.begehungenJeNutzer + seilschaften + kommentare;
    db.commitRetaining();
    // Bulk work ends with statistics that know the new sizes.
    wk::db::pcdIndexStatistikNeu(db);
    db.commitRetaining();
    return lb;
}

Logbuch logbuchLesen(FbVerbindung& db)
{
    Logbuch lb;
    lb.land = int(einWert(db, QStringLiteral("select max(id) from land where nkz='BL'")));
    // Collects the first column of every row, in the query's order.
    const auto liste = [&db](const QString& sql) {
        QVector<int> l;
        FbAbfrage q(db);
        q.setSql(sql);
        for (q.oeffnen(); !q.eof(); q.weiter()) l << int(q.wert(0).toLongLong());
        return l;
    };
    // Ordering by posnr, and areas by id, gives back the order in which logbuchErzeugen created
    // them.
    lb.regionen = liste(QStringLiteral("select id from regionen where land_id=%1 order by posnr").arg(lb.land));
    lb.gebiete = liste(QStringLiteral("select g.id from gebiete g join regionen r on r.id=g.region_id "
                                      "where r.land_id=%1 order by g.id").arg(lb.land));
    // Partners also have first names starting with 'Vorname ', but the join with nutzer keeps only
    // users. Person id order puts the first user first.
    lb.nutzerPersonen = liste(QStringLiteral("select p.id from personen p join nutzer n on n.person=p.id "
                                             "where p.vorname starting with 'Vorname ' order by p.id"));
    for (int p : lb.nutzerPersonen) lb.nutzer << int(einWert(db, QStringLiteral("select id from nutzer where person=%1").arg(p)));
    // Most routes first, then the lowest summit id, matching the choice made at creation.
    lb.gipfelMitDenMeistenWegen = int(einWert(db, QStringLiteral(
        "select first 1 w.gipfel_id from wege w join gipfel g on g.id=w.gipfel_id join gebiete a on a.id=g.gebiet_id "
        "join regionen r on r.id=a.region_id where r.land_id=%1 group by w.gipfel_id order by count(*) desc, w.gipfel_id")
                                                   .arg(lb.land)));
    lb.wegMitDenMeistenBegehungen = int(einWert(db, QStringLiteral(
        "select first 1 b.weg_id from begehungen b join seilschaft s on s.begehung_id=b.id "
        "where s.person_id=%1 and s.versuch='F' group by b.weg_id order by count(*) desc, b.weg_id")
                                                     .arg(lb.nutzerPersonen.value(0))));
    lb.begehung = int(einWert(db, QStringLiteral("select max(b.id) from begehungen b join seilschaft s on s.begehung_id=b.id "
                                                 "where b.weg_id=%1 and s.person_id=%2")
                                      .arg(lb.wegMitDenMeistenBegehungen)
                                      .arg(lb.nutzerPersonen.value(0))));
    return lb;
}

} // namespace wk::bench

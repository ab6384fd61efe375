/*
 * Exports one person's ascents as semicolon-separated rows encoded in Windows-1252. exportLesen
 * reads the rows in list order, using small tables cached in Nachschlagen and rope-team members
 * grouped beforehand, and hands each row's values to a callback. fctBegehungslisteExportieren
 * writes the rows straight to a file after checking field lengths against the staging table
 * IMPORT_SONDERFORMATE. fctExportVorbereiten instead inserts them into that table, and
 * fctExportSchreiben later writes the table out. Both file writers use QSaveFile, so the target
 * file changes only on a successful commit.
 */
#include "output/ExportBegehungen.h"

#include "config/Fortschritt.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"
#include "db/lookup/Suche.h"
#include "import/Sonderformat.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <algorithm>
#include <array>
#include <tuple>
#include <functional>
#include <vector>
#include <QSaveFile>

namespace wk::output {

using wk::db::DbFehler;
using wk::db::FbAbfrage;
using wk::db::dm1;
namespace fmt = wk::import;

QString listenName(const QString& vorname, const QString& name, const QString& spitzname)
{
    // Given name and surname, each trimmed and joined by a blank; when both are empty, the
    // nickname is used. For example, " Anna " and "" give "Anna".
    const QString voll = (vorname.trimmed() + QLatin1Char(' ') + name.trimmed()).trimmed();
    return voll.isEmpty() ? spitzname.trimmed() : voll;
}

QString grossSS(const QString& s)
{
    // After upper-casing, every remaining ß becomes "SS", which changes the text's length.
    return wk::db::grossLatin1(s).replace(QChar(0xDF), QStringLiteral("SS"));
}

QString begehungslisteVorschlag(const QString& nutzerName)
{
    // The timestamp has minute precision, so two exports within the same minute get the same
    // suggested name.
    return QStringLiteral("Begehungsliste ") + nutzerName + QLatin1Char(' ')
           + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmm"));
}

namespace {

// A field never breaks the line: line breaks become blanks (semicolons and
// quotes are quoted by the writer).
QString feld(const QString& s)
{
    QString t = s;
    // CRLF is replaced first so that it turns into one blank rather than two.
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    t.replace(u'\r', u' ');
    t.replace(u'\n', u' ');
    return t.trimmed();
}

// feld() without a copy for the usual text that holds no line break.
QStringView feldSicht(const QString& s, QString& puffer)
{
    const QStringView v = QStringView(s).trimmed();
    // Returns a view into s when there is no line break. Otherwise it returns a view of the
    // cleaned copy in puffer, so puffer must outlive the returned view.
    if (!v.contains(u'\r') && !v.contains(u'\n')) return v;
    puffer = feld(s);
    return puffer;
}

// One field as csvZeile() quotes it and alsWindows1252() encodes it.
void feldAnhaengen(QByteArray& zeile, QStringView f)
{
    // A field is quoted only when it contains a semicolon or a quote.
    const bool quoten = f.contains(u';') || f.contains(u'"');
    if (quoten) zeile.append('"');
    for (const QChar c : f) {
        const char16_t u = c.unicode();
        // ASCII and 0xA0 to 0xFF have the same byte in Windows-1252 as their code point, so they
        // are written directly. A quote is doubled, so a"b becomes "a""b".
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            if (u == u'"') zeile.append('"');
            zeile.append(char(u));
        } else {
            // Every other character is encoded on its own through alsWindows1252.
            zeile.append(fmt::alsWindows1252(QString(c)));
        }
    }
    if (quoten) zeile.append('"');
}

QString mitZweitname(const QString& name, const QString& zweit)
{
    const QString z = zweit.trimmed();
    // A second name is added in parentheses, so "Turm" and "Nordturm" give "Turm (Nordturm)";
    // without a second name only the trimmed name remains.
    return z.isEmpty() ? name.trimmed() : name.trimmed() + QStringLiteral(" (") + z + QLatin1Char(')');
}

struct Mitglied {
    QString name;
    bool vorstieg;
    bool mitPosnr;
    int posnr;
    int id;   // of the rope-team row
};

Mitglied mitglied(const FbAbfrage& q, const QString& name, const QString& id = QStringLiteral("ID"),
                  const QString& posnr = QStringLiteral("POSNR"))
{
    // vorstieg is true only for V = "T". mitPosnr is false when the position number is NULL, and
    // then posnr holds whatever ganz returns for NULL.
    return {name, q.text(QStringLiteral("V")) == QLatin1String("T"), !q.istNull(posnr), q.ganz(posnr), q.ganz(id)};
}

// The team's order as "order by posnr, id" gives it: no number first.
bool vorher(const Mitglied& a, const Mitglied& b)
{
    // false sorts before true, so members without a number come first, then ascending numbers,
    // then the row id. For example, (no number, id 9) comes before (3, id 2), which comes before
    // (5, id 1).
    return std::tuple(a.mitPosnr, a.posnr, a.id) < std::tuple(b.mitPosnr, b.posnr, b.id);
}

// The file's columns in their order.
using Spalten = QList<int>;

Spalten exportSpalten()
{
    Spalten spalten;
    // Every column index from 0 to Notiz, followed by the two GUID columns.
    for (int s = 0; s <= fmt::Notiz; ++s) spalten << s;
    spalten << fmt::GipfelGuid << fmt::WegGuid;
    return spalten;
}

using Werte = std::array<QString, fmt::SpaltenAnzahl>;

// The small tables every row names, read once: a key lookup per row and
// table in the engine costs more than the rest of the row.
struct Nachschlagen {
    struct Gebiet {
        QString text;   // as the list writes it
        int region;
    };
    struct Region {
        QString name;
        int land;
    };
    QHash<int, Gebiet> gebiete;
    QHash<int, Region> regionen;
    QHash<int, QString> laender, gipfeltypen, arten, stile, personen;

    // Each of the seven tables is read in full, once per export.
    Nachschlagen()
    {
        auto& v = dm1().verbindung();
        auto lesen = [&v](const QString& sql, const std::function<void(const FbAbfrage&)>& zeile) {
            FbAbfrage q(v);
            q.setSql(sql);
            for (q.oeffnen(); !q.eof(); q.weiter()) zeile(q);
        };
        auto id = [](const FbAbfrage& q) { return q.ganz(QStringLiteral("ID")); };
        auto t = [](const FbAbfrage& q, const QString& f) { return q.text(f).trimmed(); };
        lesen(QStringLiteral("select id, gebiet, b, region_id from gebiete"), [&](const FbAbfrage& q) {
            const QString g = t(q, QStringLiteral("GEBIET"));
            // An area flagged B = "T" is written in capitals with ß as SS.
            gebiete.insert(id(q), {q.text(QStringLiteral("B")) == QLatin1String("T") ? grossSS(g) : g, schluessel(q, QStringLiteral("REGION_ID"))});
        });
        lesen(QStringLiteral("select id, region, land_id from regionen"), [&](const FbAbfrage& q) {
            regionen.insert(id(q), {t(q, QStringLiteral("REGION")), schluessel(q, QStringLiteral("LAND_ID"))});
        });
        lesen(QStringLiteral("select id, nkz as t from land"), [&](const FbAbfrage& q) { laender.insert(id(q), t(q, QStringLiteral("T"))); });
        lesen(QStringLiteral("select id, typ as t from gipfeltypen"), [&](const FbAbfrage& q) { gipfeltypen.insert(id(q), t(q, QStringLiteral("T"))); });
        lesen(QStringLiteral("select id, art as t from begart"), [&](const FbAbfrage& q) { arten.insert(id(q), t(q, QStringLiteral("T"))); });
        lesen(QStringLiteral("select id, stil as t from begstil"), [&](const FbAbfrage& q) { stile.insert(id(q), t(q, QStringLiteral("T"))); });
        lesen(QStringLiteral("select id, vorname, name, spitzname from personen"), [&](const FbAbfrage& q) {
            personen.insert(id(q), listenName(q.text(QStringLiteral("VORNAME")), q.text(QStringLiteral("NAME")), q.text(QStringLiteral("SPITZNAME"))));
        });
    }
    // NULL finds nothing (a key of 0 exists: the kind "Teilnahme").
    static int schluessel(const FbAbfrage& q, const QString& feld) { return q.istNull(feld) ? -1 : q.ganz(feld); }
    // NULL or a key the table lacks: empty, as a left join gives it.
    static QString text(const QHash<int, QString>& h, const FbAbfrage& q, const QString& feld) { return h.value(schluessel(q, feld)); }
};

// Reads the person's ascents in the list's order and hands each row, its
// values in the file's columns, to zeile; showing the progress window.
// zeile returns the reason a row cannot be written (empty: written).
void exportLesen(int personId, int jahr, ExportErgebnis& e, const std::function<QString(const Werte&)>& zeile)
{
    auto& dm = dm1();
    auto& v = dm.verbindung();
    // A year of 0 or less means all years; the condition and the JAHR parameter are added only for
    // a positive year.
    const QString jahrBedingung = jahr > 0 ? QStringLiteral(" and extract(year from b.datum) = :JAHR") : QString();
    wk::db::Parameter p{{QStringLiteral("PID"), personId}};
    if (jahr > 0) p.push_back({QStringLiteral("JAHR"), jahr});
    // The cancel flag is reset so that a cancel from an earlier run does not stop this one.
    wk::setzeAbbruch(false);
    wk::FortschrittSchliesser zu;
    wk::fortschritt().zeigenBalken(QStringLiteral("Exportdaten werden aufbereitet..."));
    wk::fortschritt().abbruchKnopf(true);

    const Nachschlagen tabellen;
    // Empty when the person is missing from the table.
    const QString eigenerName = tabellen.personen.value(personId);

    // The person's rows: the progress bar's length. Every one names an
    // ascent (the key cascades).
    const int n = int(jahr > 0 ? dm.fctSQLZahl(QStringLiteral("select count(b.id) as n from begehungen b inner join seilschaft s "
                                                              "on s.begehung_id = b.id and s.person_id=:PID where extract(year from b.datum) = :JAHR"),
                                               p)
                               : dm.fctSQLZahl(QStringLiteral("select count(begehung_id) as n from seilschaft where person_id=:PID"), p));

    // The other members of the person's rope teams, grouped here: read in
    // the list's order they would cost a second pass over the ascents and a
    // sort. The person's own row comes with the ascent. With the person twice
    // in a team, each of these rows names the other: kept once.
    QHash<int, QList<Mitglied>> teams;
    {
        FbAbfrage tq(v);
        // s is the person's own row and t every other row of the same ascent; the join with the
        // ascents is needed only for the year filter.
        tq.setSql(QStringLiteral("select t.begehung_id, t.id, t.posnr, t.v, t.person_id from seilschaft s ")
                  + (jahr > 0 ? QStringLiteral("join begehungen b on b.id = s.begehung_id ") : QString())
                  + QStringLiteral("join seilschaft t on t.begehung_id = s.begehung_id and t.id <> s.id where s.person_id = :PID")
                  + jahrBedingung);
        for (const auto& [k, w] : p) tq.param(k, w);
        for (tq.oeffnen(); !tq.eof(); tq.weiter()) {
            const auto person = tabellen.personen.constFind(Nachschlagen::schluessel(tq, QStringLiteral("PERSON_ID")));
            // Members whose person is NULL or missing from the table are left out.
            if (person == tabellen.personen.cend()) continue;
            QList<Mitglied>& team = teams[tq.ganz(QStringLiteral("BEGEHUNG_ID"))];
            const Mitglied m = mitglied(tq, *person);
            if (std::none_of(team.cbegin(), team.cend(), [&m](const Mitglied& x) { return x.id == m.id; })) team.append(m);
        }
    }
    // The bar's maximum is set only after the team query, so that query does not move the bar.
    wk::fortschritt().setzeMaximum(n);

    // The person's rows sorted by route first: the routes are then looked up
    // in their own order, each page of the big table read once.
    FbAbfrage q(v);
    // Rows come out ordered by date, ascent position, ascent id and rope-team row id; a person
    // entered twice in one ascent gives two rows.
    q.setSql(QStringLiteral(
                 "select x.id, x.sid as id_s, x.posnr_s, x.v, x.datum, x.du, x.du_text, x.gez, x.begnotiz, x.eigennotiz, x.versuch, x.art, x.stil, "
                 "g.gebiet_id, g.typ as gtyp, g.gipfel, g.name2 as gname2, g.b as b_gipfel, g.gip_guid, "
                 "w.weg, w.name2 as wname2, w.b as b_weg, w.grad, w.grdsp, w.weg_guid "
                 "from (select b.id, b.datum, b.posnr, b.weg_id, b.du, b.du_text, b.gez, b.notiz as begnotiz, "
                 "s.id as sid, s.posnr as posnr_s, s.v, s.notiz as eigennotiz, s.versuch, s.art, s.stil "
                 "from seilschaft s join begehungen b on b.id = s.begehung_id where s.person_id = :PID")
             + jahrBedingung
             + QStringLiteral(" order by b.weg_id) x join wege w on w.id = x.weg_id join gipfel g on g.id = w.gipfel_id "
                              "order by x.datum, x.posnr, x.id, x.sid"));
    for (const auto& [k, w] : p) q.param(k, w);

    int pos = 0;
    Werte w;
    for (q.oeffnen(); !q.eof(); q.weiter()) {
        ++pos;
        auto t = [&q](const QString& f) { return q.text(f).trimmed(); };
        auto flag = [&q](const QString& f) { return q.text(f) == QLatin1String("T"); };

        // An ascent whose summit lacks its area or region stays out, as the inner joins kept it out.
        const auto gebiet = tabellen.gebiete.constFind(Nachschlagen::schluessel(q, QStringLiteral("GEBIET_ID")));
        // A missing area yields the end iterator for the region too, so the row is skipped but
        // still counts for the progress bar.
        const auto region = gebiet == tabellen.gebiete.cend() ? tabellen.regionen.cend() : tabellen.regionen.constFind(gebiet->region);
        if (region != tabellen.regionen.cend()) {
            // A region whose country is missing gives an empty country.
            w[fmt::Land] = tabellen.laender.value(region->land);
            w[fmt::Region] = region->name;
            w[fmt::Gebiet] = gebiet->text;
            fmt::Datierung d;
            d.datum = q.datum(QStringLiteral("DATUM"));
            d.unsicher = flag(QStringLiteral("DU"));
            d.duText = t(QStringLiteral("DU_TEXT"));
            w[fmt::Datum] = fmt::datierungText(d);
            w[fmt::Gipfel] = mitZweitname(flag(QStringLiteral("B_GIPFEL")) ? grossSS(t(QStringLiteral("GIPFEL"))) : t(QStringLiteral("GIPFEL")),
                                          t(QStringLiteral("GNAME2")));
            w[fmt::GTyp] = Nachschlagen::text(tabellen.gipfeltypen, q, QStringLiteral("GTYP"));
            w[fmt::Weg] = mitZweitname(flag(QStringLiteral("B_WEG")) ? wk::db::grossLatin1(t(QStringLiteral("WEG"))) : t(QStringLiteral("WEG")),
                                       t(QStringLiteral("WNAME2")));
            w[fmt::Grad] = t(QStringLiteral("GRAD"));
            const qint64 sprung = q.zahl(QStringLiteral("GRDSP"));
            // A jump value of 0 or less leaves the field empty, as does a zero "gez" below.
            w[fmt::Sprung] = sprung > 0 ? QString::number(sprung) : QString();
            w[fmt::Stil] = Nachschlagen::text(tabellen.stile, q, QStringLiteral("STIL"));
            w[fmt::Art] = fmt::artText(Nachschlagen::text(tabellen.arten, q, QStringLiteral("ART")), flag(QStringLiteral("VERSUCH")));
            const qint64 gez = q.zahl(QStringLiteral("GEZ"));
            w[fmt::GezBeg] = gez > 0 ? QString::number(gez) : QString();

            // A copy, so adding the person's own row does not change the grouped team. The own row
            // comes from the ID_S and POSNR_S aliases.
            QList<Mitglied> team = teams.value(q.ganz(QStringLiteral("ID")));
            const auto ich = tabellen.personen.constFind(personId);
            if (ich != tabellen.personen.cend()) {
                const Mitglied m = mitglied(q, *ich, QStringLiteral("ID_S"), QStringLiteral("POSNR_S"));
                // With the person entered twice in the team, this row is already among the grouped
                // members and is not added again.
                if (std::none_of(team.cbegin(), team.cend(), [&m](const Mitglied& x) { return x.id == m.id; })) team.append(m);
            }
            std::sort(team.begin(), team.end(), vorher);
            QStringList vor, nach;
            // Lead climbers are joined with "und" and the others with commas. For example, lead A
            // and B with C following gives "A und B, C".
            for (const Mitglied& m : team) (m.vorstieg ? vor : nach) << m.name;
            QString teamText = vor.join(QStringLiteral(" und "));
            if (!vor.isEmpty() && !nach.isEmpty()) teamText += QStringLiteral(", ");
            teamText += nach.join(QStringLiteral(", "));
            // A team made up only of the person leaves the field empty.
            w[fmt::Teilnehmer] = teamText == eigenerName ? QString() : teamText;

            QString notiz = t(QStringLiteral("EIGENNOTIZ"));
            const QString begNotiz = t(QStringLiteral("BEGNOTIZ"));
            // The person's own note comes first and the ascent's note follows on a new line; feld
            // later turns that line break into a blank.
            if (!begNotiz.isEmpty()) notiz += (notiz.isEmpty() ? QString() : QStringLiteral("\n")) + begNotiz;
            w[fmt::Notiz] = notiz;
            w[fmt::GipfelGuid] = t(QStringLiteral("GIP_GUID"));
            w[fmt::WegGuid] = t(QStringLiteral("WEG_GUID"));

            const QString grund = zeile(w);
            // Refused rows are collected as "date, summit, route: reason" and not counted as
            // written.
            if (!grund.isEmpty()) e.ausgelassen << QStringLiteral("%1, %2, %3: %4").arg(w[fmt::Datum], w[fmt::Gipfel], w[fmt::Weg], grund);
        }
        // Clamped so the bar never goes past its maximum.
        wk::fortschritt().setzePosition(qMin(pos, n));
        // Events are processed only every 50 rows, so the cancel button is noticed at most 50 rows
        // late.
        if (pos % 50 == 0) {
            wk::ereignisseVerarbeiten();
            if (wk::abbruchAngefordert()) {
                e.abgebrochen = true;
                break;
            }
        }
    }
    // The cursor is closed before the final check for a cancel.
    q.schliessen();
    // A cancel pressed since the last check still counts.
    wk::ereignisseVerarbeiten();
    if (wk::abbruchAngefordert()) e.abgebrochen = true;
}

// Tries a row in the staging table: what the table refuses is refused
// (the database's own reason), as the staged export did.
class Stufe {
public:
    // The INSERT statement is built once. Its parameters carry the column names, and ID comes
    // first.
    explicit Stufe(const Spalten& spalten) : spalten_(spalten), ins_(dm1().verbindung())
    {
        QStringList namen, marken;
        for (int s : spalten) {
            namen << fmt::spaltenName(s);
            marken << QLatin1Char(':') + fmt::spaltenName(s);
        }
        ins_.setSql(QStringLiteral("INSERT INTO IMPORT_SONDERFORMATE (ID, %1) VALUES (:ID, %2)").arg(namen.join(u','), marken.join(u',')));
    }
    QString einfuegen(int id, const Werte& w)
    {
        try {
            ins_.param(QStringLiteral("ID"), id);
            for (int s : spalten_) {
                const QString f = feld(w[size_t(s)]);
                // An empty field is stored as NULL.
                ins_.param(fmt::spaltenName(s), f.isEmpty() ? QVariant() : QVariant(f));
            }
            ins_.ausfuehren();
            return {};
        } catch (const DbFehler& f) {
            return f.text();
        }
    }

private:
    Spalten spalten_;
    FbAbfrage ins_;
};

} // namespace

void fctExportVorbereiten(int personId, int jahr, ExportErgebnis& e)
{
    auto& dm = dm1();
    auto& v = dm.verbindung();
    // Both staging tables are emptied and committed before they are filled again.
    v.ausfuehren(QStringLiteral("delete from IMPORT_SONDERFORMATE"));
    v.ausfuehren(QStringLiteral("delete from TMP_REPORT_BEGEHUNGEN"));
    dm.commitRetaining();
    Stufe stufe(exportSpalten());
    int id = 0;
    // Ids count from 1 in reading order. A refused row still uses up its id, so gaps can appear,
    // but ordering by id keeps the list order.
    exportLesen(personId, jahr, e, [&](const Werte& w) { return stufe.einfuegen(++id, w); });
    // Commits the inserted rows so that fctExportSchreiben can read them later.
    dm.commitRetaining();
}

bool fctExportSchreiben(const QString& datei, ExportErgebnis& e)
{
    // QSaveFile writes to a temporary file, and the target is replaced only by commit.
    QSaveFile f(datei);
    if (!f.open(QIODevice::WriteOnly)) {
        e.fehler = QStringLiteral("Die Datei %1 konnte nicht angelegt werden: %2").arg(datei, f.errorString());
        return false;
    }
    QStringList spalten;
    // The same columns, in the same order, as exportSpalten.
    for (int s = 0; s <= fmt::Notiz; ++s) spalten << fmt::spaltenName(s);
    spalten << fmt::spaltenName(fmt::GipfelGuid) << fmt::spaltenName(fmt::WegGuid);
    try {
        FbAbfrage q(dm1().verbindung());
        q.setSql(QStringLiteral("select %1 from IMPORT_SONDERFORMATE order by id").arg(spalten.join(u',')));
        int n = 0;
        for (q.oeffnen(); !q.eof(); q.weiter()) {
            QStringList felder;
            for (const QString& s : spalten) felder << q.text(s);
            // Each row is converted with csvZeile and alsWindows1252 and ends with CRLF.
            f.write(fmt::alsWindows1252(fmt::csvZeile(felder) + QStringLiteral("\r\n")));
            ++n;
        }
        e.begehungen = n;
    } catch (const DbFehler& x) {
        // A read error discards the partly written file, and the old target stays.
        f.cancelWriting();
        e.fehler = QStringLiteral("Die Begehungsliste konnte nicht gelesen werden: ") + x.text();
        return false;
    }
    if (!f.commit()) {
        e.fehler = QStringLiteral("Die Datei %1 konnte nicht geschrieben werden: %2").arg(datei, f.errorString());
        return false;
    }
    return true;
}

ExportErgebnis fctBegehungslisteExportieren(int personId, const QString& datei)
{
    ExportErgebnis e;
    QSaveFile f(datei);
    if (!f.open(QIODevice::WriteOnly)) {
        e.fehler = QStringLiteral("Die Datei %1 konnte nicht angelegt werden: %2").arg(datei, f.errorString());
        return e;
    }
    const Spalten spalten = exportSpalten();
    try {
        // Characters a column of the staging table holds: the import reads
        // the file back through it, so a longer field keeps the row out.
        QHash<QString, int> laengen;
        // The character length of every staging column is read from the Firebird system tables.
        // Names are trimmed and upper-cased so they match spaltenName.
        for (const auto& z : dm1().fctSQLZeilen(QStringLiteral(
                 "select trim(rf.rdb$field_name) as name, f.rdb$character_length as laenge from rdb$relation_fields rf "
                 "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source where trim(rf.rdb$relation_name) = 'IMPORT_SONDERFORMATE'")))
            laengen.insert(z.value(QStringLiteral("NAME")).toString().trimmed().toUpper(), z.value(QStringLiteral("LAENGE")).toInt());
        std::vector<int> laenge;
        // A column missing from the table gets 0, and the check below skips it.
        for (int s : spalten) laenge.push_back(laengen.value(fmt::spaltenName(s)));

        // Rows go to the file as they are read, in blocks.
        QByteArray block;
        // Rows are collected in a 64 KiB block before each write.
        block.reserve(1 << 16);
        // One buffer per column keeps each view in sicht valid until the row has been appended.
        std::array<QString, fmt::SpaltenAnzahl> puffer;
        std::array<QStringView, fmt::SpaltenAnzahl> sicht;
        int n = 0;
        exportLesen(personId, 0, e, [&](const Werte& w) {
            for (size_t i = 0; i < size_t(spalten.size()); ++i) {
                sicht[i] = feldSicht(w[size_t(spalten[i])], puffer[i]);
                // Checked on the trimmed, break-free text in UTF-16 units. For example, a
                // 51-character summit against a limit of 50 refuses the whole row before anything
                // is appended.
                if (laenge[i] > 0 && sicht[i].size() > laenge[i])
                    return QStringLiteral("%1 ist länger als %2 Zeichen").arg(fmt::spaltenTitel(spalten[i])).arg(laenge[i]);
            }
            for (size_t i = 0; i < size_t(spalten.size()); ++i) {
                // Fields are separated by semicolons, with none after the last field.
                if (i) block.append(';');
                feldAnhaengen(block, sicht[i]);
            }
            block.append("\r\n");
            // Once the block reaches 64 KiB, it is written out and started again.
            if (block.size() >= (1 << 16)) {
                f.write(block);
                block.clear();
            }
            ++n;
            return QString();
        });
        // Writes what is left of the last block.
        f.write(block);
        e.begehungen = n;
    } catch (const DbFehler& x) {
        f.cancelWriting();
        e.fehler = QStringLiteral("Die Exportdaten konnten nicht aufbereitet werden: ") + x.text();
        return e;
    }
    // A cancel discards the file even though e.begehungen already counts the rows read.
    if (e.abgebrochen) {
        f.cancelWriting();
        return e;
    }
    // The result carries an error text only when replacing the target file fails.
    if (!f.commit()) e.fehler = QStringLiteral("Die Datei %1 konnte nicht geschrieben werden: %2").arg(datei, f.errorString());
    return e;
}

} // namespace wk::output

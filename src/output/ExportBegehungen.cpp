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
#include <functional>
#include <optional>
#include <QSaveFile>

namespace wk::output {

using wk::db::DbFehler;
using wk::db::FbAbfrage;
using wk::db::dm1;
namespace fmt = wk::import;

QString listenName(const QString& vorname, const QString& name, const QString& spitzname)
{
    const QString voll = (vorname.trimmed() + QLatin1Char(' ') + name.trimmed()).trimmed();
    return voll.isEmpty() ? spitzname.trimmed() : voll;
}

QString grossSS(const QString& s)
{
    return wk::db::grossLatin1(s).replace(QChar(0xDF), QStringLiteral("SS"));
}

QString begehungslisteVorschlag(const QString& nutzerName)
{
    return QStringLiteral("Begehungsliste ") + nutzerName + QLatin1Char(' ')
           + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmm"));
}

namespace {

// A field never breaks the line: line breaks become blanks (semicolons and
// quotes are quoted by the writer).
QString feld(const QString& s)
{
    QString t = s;
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    t.replace(u'\r', u' ');
    t.replace(u'\n', u' ');
    return t.trimmed();
}

QString mitZweitname(const QString& name, const QString& zweit)
{
    const QString z = zweit.trimmed();
    return z.isEmpty() ? name.trimmed() : name.trimmed() + QStringLiteral(" (") + z + QLatin1Char(')');
}

struct Mitglied {
    QString name;
    bool vorstieg;
};

} // namespace

namespace {

// Reads the person's ascents in the list's order and hands each row, its
// fields in the file's columns, to zeile; showing the progress window.
// zeile returns the reason a row cannot be written (empty: written).
using Spalten = QList<int>;

Spalten exportSpalten()
{
    Spalten spalten;
    for (int s = 0; s <= fmt::Notiz; ++s) spalten << s;
    spalten << fmt::GipfelGuid << fmt::WegGuid;
    return spalten;
}

void exportLesen(int personId, int jahr, ExportErgebnis& e, const std::function<QString(const QStringList&)>& zeile)
{
    auto& dm = dm1();
    auto& v = dm.verbindung();
    const QString jahrBedingung = jahr > 0 ? QStringLiteral(" and extract(year from b.datum) = :JAHR") : QString();
    wk::db::Parameter p{{QStringLiteral("PID"), personId}};
    if (jahr > 0) p.push_back({QStringLiteral("JAHR"), jahr});
    const int n = int(dm.fctSQLZahl(QStringLiteral("select count(b.id) as n from begehungen b "
                                                   "inner join seilschaft s on s.begehung_id = b.id and s.person_id=:PID")
                                        + (jahr > 0 ? QStringLiteral(" where extract(year from b.datum) = :JAHR") : QString()),
                                    p));
    wk::setzeAbbruch(false);
    wk::FortschrittSchliesser zu;
    wk::fortschritt().zeigenBalken(QStringLiteral("Exportdaten werden aufbereitet..."));
    wk::fortschritt().abbruchKnopf(true);
    wk::fortschritt().setzeMaximum(n);

    const auto ich = dm.fctSQLZeilen(QStringLiteral("select vorname, name, spitzname from personen where id=:ID"),
                                     {{QStringLiteral("ID"), personId}});
    const QString eigenerName = ich.isEmpty() ? QString()
                                              : listenName(ich[0].value(QStringLiteral("VORNAME")).toString(),
                                                           ich[0].value(QStringLiteral("NAME")).toString(),
                                                           ich[0].value(QStringLiteral("SPITZNAME")).toString());

    // The rope teams in the ascents' own order, read alongside them: a
    // join from the person's rows ("in (select ...)" would run once per
    // rope-team row of the logbook).
    const QString ordnung = QStringLiteral(" order by b.datum, b.posnr, b.id");
    FbAbfrage tq(v);
    tq.setSql(QStringLiteral("select t.begehung_id, t.v, p.vorname, p.name, p.spitzname from seilschaft s "
                             "join begehungen b on b.id = s.begehung_id join seilschaft t on t.begehung_id = b.id "
                             "join personen p on p.id = t.person_id where s.person_id = :PID")
              + jahrBedingung + ordnung + QStringLiteral(", t.posnr, t.id"));
    for (const auto& [k, w] : p) tq.param(k, w);
    tq.oeffnen();
    int teamVon = 0;
    QList<Mitglied> team;

    FbAbfrage q(v);
    q.setSql(QStringLiteral(
                 "select b.id, b.datum, b.du, b.du_text, b.gez, b.notiz as begnotiz, s.notiz as eigennotiz, s.versuch, "
                 "l.nkz, r.region, a.gebiet, a.b as b_gebiet, g.gipfel, g.name2 as gname2, g.b as b_gipfel, g.gip_guid, "
                 "gt.typ as gtyp, w.weg, w.name2 as wname2, w.b as b_weg, w.grad, w.grdsp, w.weg_guid, "
                 "art.art, st.stil "
                 "from begehungen b "
                 "join seilschaft s on s.begehung_id = b.id and s.person_id = :PID "
                 "join wege w on w.id = b.weg_id join gipfel g on g.id = w.gipfel_id "
                 "join gebiete a on a.id = g.gebiet_id join regionen r on r.id = a.region_id "
                 "left join land l on l.id = r.land_id left join gipfeltypen gt on gt.id = g.typ "
                 "left join begart art on art.id = s.art left join begstil st on st.id = s.stil where 1=1")
             + jahrBedingung + ordnung);
    for (const auto& [k, w] : p) q.param(k, w);

    const Spalten spalten = exportSpalten();
    int pos = 0;
    for (q.oeffnen(); !q.eof(); q.weiter()) {
        ++pos;
        auto t = [&q](const char* f) { return q.text(QString::fromLatin1(f)).trimmed(); };
        auto flag = [&q](const char* f) { return q.text(QString::fromLatin1(f)) == QLatin1String("T"); };

        std::array<QString, fmt::SpaltenAnzahl> w;
        w[fmt::Land] = t("NKZ");
        w[fmt::Region] = t("REGION");
        w[fmt::Gebiet] = flag("B_GEBIET") ? grossSS(t("GEBIET")) : t("GEBIET");
        fmt::Datierung d;
        d.datum = q.datum(QStringLiteral("DATUM"));
        d.unsicher = flag("DU");
        d.duText = t("DU_TEXT");
        w[fmt::Datum] = fmt::datierungText(d);
        w[fmt::Gipfel] = mitZweitname(flag("B_GIPFEL") ? grossSS(t("GIPFEL")) : t("GIPFEL"), t("GNAME2"));
        w[fmt::GTyp] = t("GTYP");
        w[fmt::Weg] = mitZweitname(flag("B_WEG") ? wk::db::grossLatin1(t("WEG")) : t("WEG"), t("WNAME2"));
        w[fmt::Grad] = t("GRAD");
        w[fmt::Sprung] = q.zahl(QStringLiteral("GRDSP")) > 0 ? QString::number(q.zahl(QStringLiteral("GRDSP"))) : QString();
        w[fmt::Stil] = t("STIL");
        w[fmt::Art] = fmt::artText(t("ART"), flag("VERSUCH"));
        w[fmt::GezBeg] = q.zahl(QStringLiteral("GEZ")) > 0 ? QString::number(q.zahl(QStringLiteral("GEZ"))) : QString();

        // The same ascent comes again when the person stands twice in its team.
        const int bid = q.ganz(QStringLiteral("ID"));
        if (bid != teamVon) {
            teamVon = bid;
            team.clear();
            while (!tq.eof() && tq.ganz(QStringLiteral("BEGEHUNG_ID")) != bid) tq.weiter();
            for (; !tq.eof() && tq.ganz(QStringLiteral("BEGEHUNG_ID")) == bid; tq.weiter())
                team.append({listenName(tq.text(QStringLiteral("VORNAME")), tq.text(QStringLiteral("NAME")), tq.text(QStringLiteral("SPITZNAME"))),
                             tq.text(QStringLiteral("V")) == QLatin1String("T")});
        }
        QStringList vor, nach;
        for (const Mitglied& m : team) (m.vorstieg ? vor : nach) << m.name;
        QString teamText = vor.join(QStringLiteral(" und "));
        if (!vor.isEmpty() && !nach.isEmpty()) teamText += QStringLiteral(", ");
        teamText += nach.join(QStringLiteral(", "));
        w[fmt::Teilnehmer] = teamText == eigenerName ? QString() : teamText;

        QString notiz = t("EIGENNOTIZ");
        if (!t("BEGNOTIZ").isEmpty()) notiz += (notiz.isEmpty() ? QString() : QStringLiteral("\n")) + t("BEGNOTIZ");
        w[fmt::Notiz] = notiz;
        w[fmt::GipfelGuid] = t("GIP_GUID");
        w[fmt::WegGuid] = t("WEG_GUID");

        QStringList felder;
        for (int s : spalten) felder << feld(w[size_t(s)]);
        const QString grund = zeile(felder);
        if (!grund.isEmpty()) e.ausgelassen << QStringLiteral("%1, %2, %3: %4").arg(w[fmt::Datum], w[fmt::Gipfel], w[fmt::Weg], grund);
        wk::fortschritt().setzePosition(qMin(pos, n));
        if (pos % 50 == 0) {
            wk::ereignisseVerarbeiten();
            if (wk::abbruchAngefordert()) {
                e.abgebrochen = true;
                break;
            }
        }
    }
    q.schliessen();
    tq.schliessen();
    // A cancel pressed since the last check still counts.
    wk::ereignisseVerarbeiten();
    if (wk::abbruchAngefordert()) e.abgebrochen = true;
}

// Tries a row in the staging table: what the table refuses is refused
// (the database's own reason), as the staged export did.
class Stufe {
public:
    explicit Stufe(const Spalten& spalten) : spalten_(spalten), ins_(dm1().verbindung())
    {
        QStringList namen, marken;
        for (int s : spalten) {
            namen << fmt::spaltenName(s);
            marken << QLatin1Char(':') + fmt::spaltenName(s);
        }
        ins_.setSql(QStringLiteral("INSERT INTO IMPORT_SONDERFORMATE (ID, %1) VALUES (:ID, %2)").arg(namen.join(u','), marken.join(u',')));
    }
    QString einfuegen(int id, const QStringList& felder)
    {
        try {
            ins_.param(QStringLiteral("ID"), id);
            for (int i = 0; i < spalten_.size(); ++i)
                ins_.param(fmt::spaltenName(spalten_[i]), felder[i].isEmpty() ? QVariant() : QVariant(felder[i]));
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
    v.ausfuehren(QStringLiteral("delete from IMPORT_SONDERFORMATE"));
    v.ausfuehren(QStringLiteral("delete from TMP_REPORT_BEGEHUNGEN"));
    dm.commitRetaining();
    Stufe stufe(exportSpalten());
    int id = 0;
    exportLesen(personId, jahr, e, [&](const QStringList& felder) { return stufe.einfuegen(++id, felder); });
    dm.commitRetaining();
}

bool fctExportSchreiben(const QString& datei, ExportErgebnis& e)
{
    QSaveFile f(datei);
    if (!f.open(QIODevice::WriteOnly)) {
        e.fehler = QStringLiteral("Die Datei %1 konnte nicht angelegt werden: %2").arg(datei, f.errorString());
        return false;
    }
    QStringList spalten;
    for (int s = 0; s <= fmt::Notiz; ++s) spalten << fmt::spaltenName(s);
    spalten << fmt::spaltenName(fmt::GipfelGuid) << fmt::spaltenName(fmt::WegGuid);
    try {
        FbAbfrage q(dm1().verbindung());
        q.setSql(QStringLiteral("select %1 from IMPORT_SONDERFORMATE order by id").arg(spalten.join(u',')));
        int n = 0;
        for (q.oeffnen(); !q.eof(); q.weiter()) {
            QStringList felder;
            for (const QString& s : spalten) felder << q.text(s);
            f.write(fmt::alsWindows1252(fmt::csvZeile(felder) + QStringLiteral("\r\n")));
            ++n;
        }
        e.begehungen = n;
    } catch (const DbFehler& x) {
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
    QHash<QString, int> laengen;   // characters a column of the staging table holds
    try {
        for (const auto& z : dm1().fctSQLZeilen(QStringLiteral(
                 "select trim(rf.rdb$field_name) as name, f.rdb$character_length as laenge from rdb$relation_fields rf "
                 "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source where rf.rdb$relation_name = 'IMPORT_SONDERFORMATE'")))
            laengen.insert(z.value(QStringLiteral("NAME")).toString().trimmed().toUpper(), z.value(QStringLiteral("LAENGE")).toInt());
        // Rows go to the file as they are read. Only a row the staging table
        // might refuse is tried there, so the same rows stay out for the same reason.
        std::optional<Stufe> stufe;
        int n = 0, versuche = 0;
        exportLesen(personId, 0, e, [&](const QStringList& felder) {
            bool zweifel = false;
            for (int i = 0; i < spalten.size() && !zweifel; ++i) {
                const int l = laengen.value(fmt::spaltenName(spalten[i]).toUpper());
                zweifel = (l > 0 && felder[i].size() > l) || std::any_of(felder[i].cbegin(), felder[i].cend(), [](QChar c) { return c.unicode() > 255; });
            }
            if (zweifel) {
                if (!stufe) {
                    dm1().verbindung().ausfuehren(QStringLiteral("delete from IMPORT_SONDERFORMATE"));
                    stufe.emplace(spalten);
                }
                const QString grund = stufe->einfuegen(++versuche, felder);
                if (!grund.isEmpty()) return grund;
            }
            f.write(fmt::alsWindows1252(fmt::csvZeile(felder) + QStringLiteral("\r\n")));
            ++n;
            return QString();
        });
        if (stufe) dm1().commitRetaining();
        e.begehungen = n;
    } catch (const DbFehler& x) {
        f.cancelWriting();
        e.fehler = QStringLiteral("Die Exportdaten konnten nicht aufbereitet werden: ") + x.text();
        return e;
    }
    if (e.abgebrochen) {
        f.cancelWriting();
        return e;
    }
    if (!f.commit()) e.fehler = QStringLiteral("Die Datei %1 konnte nicht geschrieben werden: %2").arg(datei, f.errorString());
    return e;
}

} // namespace wk::output

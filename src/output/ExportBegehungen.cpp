#include "output/ExportBegehungen.h"

#include "config/Fortschritt.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"
#include "db/lookup/Suche.h"
#include "import/Sonderformat.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <array>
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

void fctExportVorbereiten(int personId, int jahr, ExportErgebnis& e)
{
    auto& dm = dm1();
    auto& v = dm.verbindung();
    v.ausfuehren(QStringLiteral("delete from IMPORT_SONDERFORMATE"));
    v.ausfuehren(QStringLiteral("delete from TMP_REPORT_BEGEHUNGEN"));
    dm.commitRetaining();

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

    // Every rope team of the person's ascents in one read.
    QHash<int, QList<Mitglied>> teams;
    {
        FbAbfrage q(v);
        // A join from the person's rows: "in (select ...)" would run once per rope-team row of the logbook.
        q.setSql(QStringLiteral("select t.begehung_id, t.v, p.vorname, p.name, p.spitzname from seilschaft s "
                                "join begehungen b on b.id = s.begehung_id join seilschaft t on t.begehung_id = b.id "
                                "join personen p on p.id = t.person_id where s.person_id = :PID")
                 + jahrBedingung + QStringLiteral(" order by t.begehung_id, t.posnr, t.id"));
        for (const auto& [k, w] : p) q.param(k, w);
        for (q.oeffnen(); !q.eof(); q.weiter())
            teams[q.ganz(QStringLiteral("BEGEHUNG_ID"))].append(
                {listenName(q.text(QStringLiteral("VORNAME")), q.text(QStringLiteral("NAME")), q.text(QStringLiteral("SPITZNAME"))),
                 q.text(QStringLiteral("V")) == QLatin1String("T")});
    }
    const auto ich = dm.fctSQLZeilen(QStringLiteral("select vorname, name, spitzname from personen where id=:ID"),
                                     {{QStringLiteral("ID"), personId}});
    const QString eigenerName = ich.isEmpty() ? QString()
                                              : listenName(ich[0].value(QStringLiteral("VORNAME")).toString(),
                                                           ich[0].value(QStringLiteral("NAME")).toString(),
                                                           ich[0].value(QStringLiteral("SPITZNAME")).toString());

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
             + jahrBedingung + QStringLiteral(" order by b.datum, b.posnr, b.id"));
    for (const auto& [k, w] : p) q.param(k, w);

    QList<int> spalten;
    for (int s = 0; s <= fmt::Notiz; ++s) spalten << s;
    spalten << fmt::GipfelGuid << fmt::WegGuid;
    QStringList namen, marken;
    for (int s : spalten) {
        namen << fmt::spaltenName(s);
        marken << QLatin1Char(':') + fmt::spaltenName(s);
    }
    FbAbfrage ins(v);
    ins.setSql(QStringLiteral("INSERT INTO IMPORT_SONDERFORMATE (ID, %1) VALUES (:ID, %2)").arg(namen.join(u','), marken.join(u',')));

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

        QStringList vor, nach;
        for (const Mitglied& m : teams.value(q.ganz(QStringLiteral("ID")))) (m.vorstieg ? vor : nach) << m.name;
        QString team = vor.join(QStringLiteral(" und "));
        if (!vor.isEmpty() && !nach.isEmpty()) team += QStringLiteral(", ");
        team += nach.join(QStringLiteral(", "));
        w[fmt::Teilnehmer] = team == eigenerName ? QString() : team;

        QString notiz = t("EIGENNOTIZ");
        if (!t("BEGNOTIZ").isEmpty()) notiz += (notiz.isEmpty() ? QString() : QStringLiteral("\n")) + t("BEGNOTIZ");
        w[fmt::Notiz] = notiz;
        w[fmt::GipfelGuid] = t("GIP_GUID");
        w[fmt::WegGuid] = t("WEG_GUID");

        try {
            ins.param(QStringLiteral("ID"), pos);
            for (int s : spalten) {
                const QString f = feld(w[size_t(s)]);
                ins.param(fmt::spaltenName(s), f.isEmpty() ? QVariant() : QVariant(f));
            }
            ins.ausfuehren();
        } catch (const DbFehler& f) {
            e.ausgelassen << QStringLiteral("%1, %2, %3: %4").arg(w[fmt::Datum], w[fmt::Gipfel], w[fmt::Weg], f.text());
        }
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
    // A cancel pressed since the last check still counts.
    wk::ereignisseVerarbeiten();
    if (wk::abbruchAngefordert()) e.abgebrochen = true;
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
    try {
        fctExportVorbereiten(personId, 0, e);
    } catch (const DbFehler& f) {
        e.fehler = QStringLiteral("Die Exportdaten konnten nicht aufbereitet werden: ") + f.text();
        return e;
    }
    if (e.abgebrochen) return e;
    fctExportSchreiben(datei, e);
    return e;
}

} // namespace wk::output

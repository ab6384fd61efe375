#include "tree/Personen.h"

#include "db/DM1.h"
#include "domain/grade/Grade.h"
#include "tree/Baum.h"
#include "tree/Beschriftung.h"
#include "tree/Kalender.h"

namespace wk::tree {

using wk::db::FbAbfrage;
using wk::db::Sitzung;

namespace sql {

// One select for persons with and without surname: the letter and the sort
// key come from the surname, else from the nickname.
#define WK_MIT_NAME "p.name is not null and p.name<>''"
#define WK_PERSON_SPALTEN                                                                                    \
    "select n.id as nid, p.id, upper(substring(case when " WK_MIT_NAME " then p.name else p.spitzname end " \
    "from 1 for 1)) as buchstabe, case when " WK_MIT_NAME " then p.name else p.spitzname end as schluessel, " \
    "p.vorname, p.name, p.spitzname, "                                                                      \
    "case when exists(select 1 from seilschaft s1 where s1.person_id=p.id) then 1 else 0 end as kinder "

// The partners are collected once from the user's own rope-team rows and the
// rows of the same ascents: linear in the log. A test per person ("exists …
// ich.person_id=:ICH") would read the user's whole log for every person.
const char* const Seilpartner =
    WK_PERSON_SPALTEN
    "from (select distinct s.person_id from seilschaft ich "
    "left outer join seilschaft s on s.begehung_id=ich.begehung_id "
    "where ich.person_id=:ICH and s.person_id is not null) x "
    "left outer join personen p on p.id=x.person_id left outer join nutzer n on n.person=p.id "
    "where p.id is not null order by 3,4,5";

const char* const AllePersonen =
    WK_PERSON_SPALTEN "from personen p left outer join nutzer n on n.person=p.id "
    "where exists(select 1 from seilschaft s where s.person_id=p.id) order by 3,4,5";

#undef WK_PERSON_SPALTEN
#undef WK_MIT_NAME

// Both kinds in one pass over the person's rows; "meins" tells a first ascent
// whether the user has climbed its route himself. The person's rows lead
// (outer joins keep that order); the tests for the user's own rows go by the
// ascent's key ("+0"), as the user's key would read his whole log for every row.
#define WK_PERSON_VON                                                                                     \
    "from seilschaft s left outer join begehungen b on b.id=s.begehung_id "                               \
    "left outer join wege w on w.id=b.weg_id left outer join gipfel g on g.id=w.gipfel_id "              \
    "left outer join begart ba on ba.id=s.art left outer join begstil bs on bs.id=s.stil "
const char* const ExpandPerson =
    "select case when b.gez=1 then 51 else 53 end as art_knoten, b.id, b.weg_id, b.datum, b.posnr, g.gipfel, "
    "w.weg, w.grad, s.grdxbeg, s.v, ba.art, bs.stil, "
    "case when b.gez=1 and exists(select 1 from begehungen b2 inner join seilschaft s2 on s2.begehung_id=b2.id "
    "where b2.weg_id=b.weg_id and s2.person_id+0=:ICH) then 1 else 0 end as meins "
    WK_PERSON_VON "where s.person_id=:PERSON_ID and s.versuch<>'T' and g.typ<100 and (b.gez=1 or "
    "(w.typ<30 and (:NUR=0 or exists(select 1 from seilschaft ich where ich.begehung_id=b.id "
    "and ich.person_id+0=:ICH)))) "
    "order by 1, 4, 5";
#undef WK_PERSON_VON

} // namespace sql

namespace {

bool nurGemeinsam = false;

QString datumText(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QList<QTreeWidgetItem*> personLesen(TBaum& b, int personId)
{
    auto& q = b.abfragen().abfrage(sql::ExpandPerson);
    QList<QTreeWidgetItem*> neu;
    const bool ichSelbst = personId == Sitzung::personId;
    {
        AbfrageSchliesser s{q};
        q.param(QStringLiteral("PERSON_ID"), personId);
        q.param(QStringLiteral("ICH"), Sitzung::personId);
        q.param(QStringLiteral("NUR"), nurGemeinsam ? 1 : 0);
        q.oeffnen();
        for (; !q.eof(); q.weiter()) {
            TKnotenDaten d;
            d.Knotentyp = quint16(q.ganz(QStringLiteral("ART_KNOTEN")));
            d.ID = q.ganz(QStringLiteral("ID"));
            d.BezugID = q.ganz(QStringLiteral("WEG_ID"));
            d.PosNr = q.ganz(QStringLiteral("POSNR"));
            const QDate datum = q.datum(QStringLiteral("DATUM"));
            d.setzeDatum(datum);
            d.Begangen = q.text(QStringLiteral("V")).trimmed() == QLatin1String("T") ? 2 : 1;
            QString text = datumText(datum) + QLatin1Char(' ') + q.text(QStringLiteral("GIPFEL")).trimmed() +
                           QStringLiteral(", ") + q.text(QStringLiteral("WEG")).trimmed() + QLatin1Char(' ');
            if (d.Knotentyp == typ::Erstbegehung) {
                text += GradRoemisch(q.ganz(QStringLiteral("GRDXBEG")));
                const bool kinder = !ichSelbst && q.ganz(QStringLiteral("MEINS")) > 0;
                neu << b.knotenErzeugen(d, text, 128, kinder);
            } else {
                text += q.text(QStringLiteral("GRAD")).trimmed() + QStringLiteral("   ") +
                        q.text(QStringLiteral("ART")).trimmed();
                const QString stil = q.text(QStringLiteral("STIL")).trimmed();
                if (!stil.isEmpty() && stil != QLatin1String("af")) text += QStringLiteral(" (") + stil + QLatin1Char(')');
                neu << b.knotenErzeugen(d, text, 111, false);
            }
        }
    }
    return neu;
}

void personErweitern(TBaum& b, TKnoten* k)
{
    k->addChildren(personLesen(b, k->id()));
}

// Under a first ascent: the user's own ascents of its route, as in the
// geographic view.
void eigeneBegehungen(TBaum& b, TKnoten* k)
{
    auto& q = b.abfragen().abfrage(sql::ExpandWeg);
    QList<QTreeWidgetItem*> neu;
    {
        AbfrageSchliesser s{q};
        q.param(QStringLiteral("WEG_ID"), k->daten.BezugID);
        q.param(QStringLiteral("PERSON_ID"), Sitzung::personId);
        q.oeffnen();
        for (; !q.eof(); q.weiter()) {
            TKnotenDaten d;
            d.ID = q.ganz(QStringLiteral("ID"));
            d.Knotentyp = typ::Begehung;
            d.BezugID = k->daten.BezugID;
            d.PosNr = q.ganz(QStringLiteral("POSNR"));
            const QDate datum = q.datum(QStringLiteral("DATUM"));
            d.setzeDatum(datum);
            const bool versuch = q.text(QStringLiteral("VERSUCH")).trimmed() == QLatin1String("T");
            d.Begangen = versuch ? 0 : (q.text(QStringLiteral("V")).trimmed() == QLatin1String("T") ? 2 : 1);
            const bool du = q.text(QStringLiteral("DU")).trimmed() == QLatin1String("T");
            const QString text = textBegehung(datum, du, q.text(QStringLiteral("ART")), q.text(QStringLiteral("STIL")),
                                              q.ganz(QStringLiteral("GEZ")));
            neu << b.knotenErzeugen(d, text, versuch ? 117 : 119, false);
        }
    }
    k->addChildren(neu);
}

} // namespace

bool personenKnotenAktualisieren(TBaum& b, TKnoten* k)
{
    const TKnoten* person = k->eltern();
    if (!person || person->typ() != typ::Person) return false;
    return b.ausEbeneUebernehmen(k, personLesen(b, person->id()));
}

QString textPerson(const QString& name, const QString& vorname, const QString& spitzname)
{
    const QString n = name.trimmed(), v = vorname.trimmed(), s = spitzname.trimmed();
    QString t = n;
    if (!n.isEmpty()) {
        if (!v.isEmpty()) t += QStringLiteral(", ") + v;
    } else {
        t = v;
    }
    if (t.isEmpty()) return s;
    if (!s.isEmpty()) t += QStringLiteral(" (") + s + QLatin1Char(')');
    return t;
}

bool nurGemeinsameBegehungen()
{
    return nurGemeinsam;
}

void setzeNurGemeinsameBegehungen(bool ja)
{
    nurGemeinsam = ja;
}

bool pcdNurGemeinsameBegehungenUmschalten(TBaum& baum)
{
    nurGemeinsam = !nurGemeinsam;
    if (baum.ansicht() == ansicht::Personen) pcdPersonenWurzel(baum, QString());
    return nurGemeinsam;
}

void pcdPersonenWurzel(TBaum& b, const QString& art)
{
    b.clear();
    const bool alle = art.compare(QLatin1String("ALLE"), Qt::CaseInsensitive) == 0;
    auto& q = b.abfragen().abfrage(alle ? sql::AllePersonen : sql::Seilpartner);
    QList<QTreeWidgetItem*> neu;
    {
        AbfrageSchliesser s{q};
        if (!alle) q.param(QStringLiteral("ICH"), Sitzung::personId);
        q.oeffnen();
        QString letzter;
        for (; !q.eof(); q.weiter()) {
            const QString buchstabe = q.text(QStringLiteral("BUCHSTABE")).trimmed();
            if (!buchstabe.isEmpty() && buchstabe != letzter) {
                TKnotenDaten l;
                l.Knotentyp = typ::Buchstabe;
                neu << b.knotenErzeugen(l, buchstabe, -1, false);
            }
            letzter = buchstabe;
            TKnotenDaten d;
            d.Knotentyp = typ::Person;
            d.ID = q.ganz(QStringLiteral("ID"));
            const QString text = textPerson(q.text(QStringLiteral("NAME")), q.text(QStringLiteral("VORNAME")),
                                            q.text(QStringLiteral("SPITZNAME")));
            neu << b.knotenErzeugen(d, text, q.ganz(QStringLiteral("NID")) > 0 ? 119 : 127,
                                    q.ganz(QStringLiteral("KINDER")) > 0);
        }
    }
    b.addTopLevelItems(neu);
    b.umgebung().statusText(1, QString::number(b.topLevelItemCount()) + QStringLiteral(" Personen"));
}

void personenEinrichten(TBaum& baum)
{
    baum.setzeAnsichtAufbau(ansicht::Personen, [](TBaum& b) { pcdPersonenWurzel(b, QString()); });
    baum.setzeErweiterung(typ::Person, personErweitern);
    baum.setzeErweiterung(typ::Erstbegehung, eigeneBegehungen);
    baum.beimKontextmenue([&baum](QMenu& menue, TKnoten* k, int ansichtCode) {
        if (!k || ansichtCode != ansicht::Personen) return;
        if (k->typ() == typ::Begehung || k->typ() == typ::GemeinsameBegehung) zielAnzeigenEintraege(baum, menue, k, true);
        if (k->typ() == typ::Erstbegehung) zielAnzeigenEintraege(baum, menue, k, false);
    });
}

} // namespace wk::tree

#include "tree/Personen.h"

#include "db/DM1.h"
#include "domain/grade/Grade.h"
#include "tree/Baum.h"
#include "tree/Beschriftung.h"
#include "tree/Kalender.h"

#include <QSet>
#include <algorithm>
#include <memory>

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

// A person's rows come in the order of the person's ascent numbers (BEGNR:
// date, position of the day, keys; only successful rows have one), each page
// from the index on (PERSON_ID, BEGNR) after the last number read, so a long
// list shows its first rows without the whole log being read and sorted. The
// person's rows lead (outer joins keep that order); the tests for the user's
// own rows go by the ascent's key ("+0"), as the user's key would read his
// whole log for every row. "meins" tells a first ascent whether the user has
// climbed its route himself.
#define WK_PERSON_ZEILE                                                                                      \
    "b.id, b.weg_id, b.datum, b.posnr, s.begnr, g.gipfel, w.weg, w.grad, s.grdxbeg, s.v, ba.art, bs.stil, " \
    "case when b.gez=1 and exists(select 1 from begehungen b2 inner join seilschaft s2 on s2.begehung_id=b2.id " \
    "where b2.weg_id=b.weg_id and s2.person_id+0=:ICH) then 1 else 0 end as meins "
#define WK_PERSON_VON                                                                                     \
    "from seilschaft s left outer join begehungen b on b.id=s.begehung_id "                               \
    "left outer join wege w on w.id=b.weg_id left outer join gipfel g on g.id=w.gipfel_id "              \
    "left outer join begart ba on ba.id=s.art left outer join begstil bs on bs.id=s.stil "
#define WK_NUR_GEMEINSAME \
    "(:NUR=0 or exists(select 1 from seilschaft ich where ich.begehung_id=b.id and ich.person_id+0=:ICH))"

const char* const ErstbegehungenPerson =
    "select first (:N) " WK_PERSON_ZEILE WK_PERSON_VON
    "where s.person_id=:PERSON_ID and s.begnr>:AB and s.begnr<=:BIS and b.gez=1 and g.typ<100 "
    "order by s.person_id, s.begnr";

const char* const BegehungenPerson =
    "select first (:N) " WK_PERSON_ZEILE WK_PERSON_VON
    "where s.person_id=:PERSON_ID and s.begnr>:AB and b.gez is distinct from 1 and g.typ<100 and w.typ<30 "
    "and " WK_NUR_GEMEINSAME " order by s.person_id, s.begnr";

const char* const PersonKopf =
    "select count(*) as anzahl, min(iif(b.gez=1, s.begnr, null)) as erste, max(iif(b.gez=1, s.begnr, null)) as letzte "
    "from seilschaft s inner join begehungen b on b.id=s.begehung_id where s.person_id=:PERSON_ID and s.begnr>0";

const char* const PersonBegehung =
    "select case when b.gez=1 then 51 else 53 end as art_knoten, " WK_PERSON_ZEILE WK_PERSON_VON
    "where s.begehung_id=:ID and s.person_id=:PERSON_ID and s.versuch<>'T' and g.typ<100 and (b.gez=1 or "
    "(w.typ<30 and " WK_NUR_GEMEINSAME "))";

const char* const PersonStelle =
    "select first 1 s.begnr, b.datum, b.posnr from seilschaft s inner join begehungen b on b.id=s.begehung_id "
    "where s.begehung_id=:ID and s.person_id=:PERSON_ID and s.begnr>0";

const char* const PersonRang =
    "select count(*) as rang from seilschaft s inner join begehungen b on b.id=s.begehung_id "
    "where s.person_id=:PERSON_ID and s.begnr>0 and (coalesce(b.datum, date '0001-01-01')<:D or "
    "(coalesce(b.datum, date '0001-01-01')=:D and (coalesce(b.posnr, -2147483647)<:PO or "
    "(coalesce(b.posnr, -2147483647)=:PO and b.id<=:ID))))";
#undef WK_NUR_GEMEINSAME
#undef WK_PERSON_VON
#undef WK_PERSON_ZEILE

} // namespace sql

namespace {

bool nurGemeinsam = false;

QString datumText(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

int seite = 200;

// A row of the person's list as it was read: where the next page goes on.
struct Stelle {
    int id = 0;          // the ascent
    int begnr = 0;       // 0: nothing read yet
    QDate datum;         // invalid: without date
    bool mitPosNr = false;
    int posnr = 0;
};

Stelle stelleLesen(const FbAbfrage& q)
{
    Stelle s;
    s.id = q.ganz(QStringLiteral("ID"));
    s.begnr = q.ganz(QStringLiteral("BEGNR"));
    s.datum = q.datum(QStringLiteral("DATUM"));
    s.mitPosNr = !q.istNull(QStringLiteral("POSNR"));
    s.posnr = s.mitPosNr ? q.ganz(QStringLiteral("POSNR")) : 0;
    return s;
}

// A node of the person's list from the current row.
TKnoten* zeileKnoten(TBaum& b, const FbAbfrage& q, quint16 knotentyp, bool ichSelbst)
{
    TKnotenDaten d;
    d.Knotentyp = knotentyp;
    d.ID = q.ganz(QStringLiteral("ID"));
    d.BezugID = q.ganz(QStringLiteral("WEG_ID"));
    d.PosNr = q.ganz(QStringLiteral("POSNR"));
    const QDate datum = q.datum(QStringLiteral("DATUM"));
    d.setzeDatum(datum);
    d.Begangen = q.text(QStringLiteral("V")).trimmed() == QLatin1String("T") ? 2 : 1;
    QString text = datumText(datum) + QLatin1Char(' ') + q.text(QStringLiteral("GIPFEL")).trimmed() +
                   QStringLiteral(", ") + q.text(QStringLiteral("WEG")).trimmed() + QLatin1Char(' ');
    if (knotentyp == typ::Erstbegehung) {
        text += GradRoemisch(q.ganz(QStringLiteral("GRDXBEG")));
        const bool kinder = !ichSelbst && q.ganz(QStringLiteral("MEINS")) > 0;
        return b.knotenErzeugen(d, text, 128, kinder);
    }
    text += q.text(QStringLiteral("GRAD")).trimmed() + QStringLiteral("   ") + q.text(QStringLiteral("ART")).trimmed();
    const QString stil = q.text(QStringLiteral("STIL")).trimmed();
    if (!stil.isEmpty() && stil != QLatin1String("af")) text += QStringLiteral(" (") + stil + QLatin1Char(')');
    return b.knotenErzeugen(d, text, 111, false);
}

// A person's first ascents, then the other ascents, read page by page. Each
// page goes on after the row read last as it stands now: numbers shift when
// ascents come or go before it, and when that row has gone or moved, its
// place is counted from the date and position it was read with. A row read
// before (it moved further down) is not added twice.
class PersonenListe : public TKnoten::Fortsetzung {
public:
    PersonenListe(int person, bool nur) : person_(person), nur_(nur) {}

    // The range of the first ascents; returns the count of the person's numbered rows.
    int kopfLesen(TBaum& b)
    {
        auto& q = b.abfragen().abfrage(sql::PersonKopf);
        AbfrageSchliesser s{q};
        q.param(QStringLiteral("PERSON_ID"), person_);
        q.oeffnen();
        const int anzahl = q.ganz(QStringLiteral("ANZAHL"));
        if (q.istNull(QStringLiteral("ERSTE"))) {
            erstFertig_ = true;
        } else {
            // The first page starts at the first first ascent.
            erst_.begnr = q.ganz(QStringLiteral("ERSTE")) - 1;
            erstBis_ = q.ganz(QStringLiteral("LETZTE"));
        }
        return anzahl;
    }

    bool weiterLesen(TBaum& b, TKnoten* k) override
    {
        QList<QTreeWidgetItem*> neu;
        if (!erstFertig_) erstFertig_ = seiteLesen(b, sql::ErstbegehungenPerson, typ::Erstbegehung, erst_, neu);
        if (erstFertig_ && !andereFertig_ && neu.size() < seite)
            andereFertig_ = seiteLesen(b, sql::BegehungenPerson, typ::GemeinsameBegehung, andere_, neu);
        k->addChildren(neu);
        return !(erstFertig_ && andereFertig_);
    }

private:
    // Reads one page after `nach`; true when it was the last.
    bool seiteLesen(TBaum& b, const char* text, quint16 knotentyp, Stelle& nach, QList<QTreeWidgetItem*>& neu)
    {
        const int ab = nach.id > 0 ? aktuelleNummer(b, nach) : nach.begnr;
        auto& q = b.abfragen().abfrage(text);
        AbfrageSchliesser s{q};
        q.param(QStringLiteral("N"), seite);
        q.param(QStringLiteral("PERSON_ID"), person_);
        q.param(QStringLiteral("ICH"), Sitzung::personId);
        q.param(QStringLiteral("AB"), ab);
        if (knotentyp == typ::Erstbegehung)
            q.param(QStringLiteral("BIS"), erstBis_);
        else
            q.param(QStringLiteral("NUR"), nur_ ? 1 : 0);
        q.oeffnen();
        int zeilen = 0;
        for (; !q.eof(); q.weiter()) {
            ++zeilen;
            nach = stelleLesen(q);
            if (gelesen_.contains(nach.id)) continue;
            gelesen_.insert(nach.id);
            neu << zeileKnoten(b, q, knotentyp, person_ == Sitzung::personId);
        }
        return zeilen < seite;
    }

    // The number after which the next page starts.
    int aktuelleNummer(TBaum& b, const Stelle& letzte)
    {
        {
            auto& q = b.abfragen().abfrage(sql::PersonStelle);
            AbfrageSchliesser s{q};
            q.param(QStringLiteral("ID"), letzte.id);
            q.param(QStringLiteral("PERSON_ID"), person_);
            q.oeffnen();
            // Still in its place (its number may have shifted).
            if (!q.eof() && q.datum(QStringLiteral("DATUM")) == letzte.datum &&
                q.istNull(QStringLiteral("POSNR")) != letzte.mitPosNr &&
                (!letzte.mitPosNr || q.ganz(QStringLiteral("POSNR")) == letzte.posnr))
                return q.ganz(QStringLiteral("BEGNR"));
        }
        auto& q = b.abfragen().abfrage(sql::PersonRang);
        AbfrageSchliesser s{q};
        q.param(QStringLiteral("PERSON_ID"), person_);
        q.param(QStringLiteral("D"), letzte.datum.isValid() ? letzte.datum : QDate(1, 1, 1));
        q.param(QStringLiteral("PO"), letzte.mitPosNr ? letzte.posnr : -2147483647);
        q.param(QStringLiteral("ID"), letzte.id);
        q.oeffnen();
        return q.ganz(QStringLiteral("RANG"));
    }

    int person_;
    bool nur_;
    Stelle erst_, andere_;
    int erstBis_ = 0;
    bool erstFertig_ = false, andereFertig_ = false;
    QSet<int> gelesen_;
};

void personErweitern(TBaum& b, TKnoten* k)
{
    auto liste = std::make_unique<PersonenListe>(k->id(), nurGemeinsam);
    if (liste->kopfLesen(b) == 0) return;
    if (liste->weiterLesen(b, k)) k->setzeFortsetzung(std::move(liste));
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
    // The node's own row, not its whole list.
    QList<QTreeWidgetItem*> neu;
    {
        auto& q = b.abfragen().abfrage(sql::PersonBegehung);
        AbfrageSchliesser s{q};
        q.param(QStringLiteral("ID"), k->id());
        q.param(QStringLiteral("PERSON_ID"), person->id());
        q.param(QStringLiteral("ICH"), Sitzung::personId);
        q.param(QStringLiteral("NUR"), nurGemeinsam ? 1 : 0);
        q.oeffnen();
        for (; !q.eof(); q.weiter())
            neu << zeileKnoten(b, q, quint16(q.ganz(QStringLiteral("ART_KNOTEN"))), person->id() == Sitzung::personId);
    }
    return b.ausEbeneUebernehmen(k, neu);
}

int personenSeite()
{
    return seite;
}

void setzePersonenSeite(int zeilen)
{
    seite = std::max(1, zeilen);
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

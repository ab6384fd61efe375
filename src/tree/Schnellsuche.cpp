#include "tree/Schnellsuche.h"

#include "config/Dialoge.h"
#include "db/DM1.h"
#include "tree/Baum.h"
#include "tree/BaumAbfragen.h"
#include "tree/Filter.h"
#include "tree/Lesezeichen.h"

namespace wk::tree {

namespace {

const QChar Akut(0x00B4);   // ´, which the catalogue writes for an apostrophe in names

// Upper case one character at a time, as the database does: "ß" stays, and
// nothing leaves the characters the connection can carry.
QString gross(const QString& s)
{
    QString r = s;
    for (QChar& c : r) {
        const QChar g = c.toUpper();
        if (g.unicode() <= 0xFF) c = g;
    }
    return r;
}

// The text as typed and with apostrophes and acute accents exchanged.
struct Varianten {
    QString a, b;
};
Varianten varianten(const QString& s)
{
    QString mitAkut = s, mitApostroph = s;
    mitAkut.replace(QLatin1Char('\''), Akut).replace(QLatin1Char('`'), Akut);
    mitApostroph.replace(Akut, QLatin1Char('\'')).replace(QLatin1Char('`'), QLatin1Char('\''));
    return {mitAkut, mitApostroph};
}

enum class Form { Genau, Anfang };

// The prefix form needs LIKE only for a wildcard before the end; "abc%" is
// the beginning "abc", which the name indexes serve.
bool mitLike(Form form, const QString& text)
{
    if (form != Form::Anfang) return false;
    QString t = text;
    while (t.endsWith(QLatin1Char('%'))) t.chop(1);
    return t.contains(QLatin1Char('%')) || t.contains(QLatin1Char('_'));
}

// The comparison of a name column with the two variants of a text (parameters
// name + "1" and name + "2"). Names compare without case through the column's
// collation, so the name indexes serve the whole name and its beginning.
QString vergleich(const QString& spalte, const QString& name, Form form, const QString& text)
{
    const bool like = mitLike(form, text);
    const QString op = form == Form::Genau ? QStringLiteral(" = :") : like ? QStringLiteral(" like :") : QStringLiteral(" starting with :");
    return QStringLiteral("(") + spalte + op + name + QStringLiteral("1 or ") + spalte + op + name + QStringLiteral("2)");
}

void binden(wk::db::Parameter& p, const QString& name, Form form, const QString& text)
{
    // A LIKE pattern keeps its own "%" and gets one at the end; STARTING WITH takes the text without.
    QString t = text;
    if (mitLike(form, text)) {
        if (!t.endsWith(QLatin1Char('%'))) t += QLatin1Char('%');
    } else if (form == Form::Anfang) {
        while (t.endsWith(QLatin1Char('%'))) t.chop(1);
    }
    const Varianten v = varianten(t);
    p.push_back({name + QStringLiteral("1"), v.a});
    p.push_back({name + QStringLiteral("2"), v.b});
}

QVector<int> lesen(const Suchanweisung& a, BaumAbfragen* abfragen)
{
    QVector<int> r;
    if (abfragen) {
        auto& q = abfragen->abfrage(a.sql);
        AbfrageSchliesser zu{q};
        for (const auto& [name, wert] : a.parameter) q.param(name, wert);
        q.oeffnen();
        for (; !q.eof(); q.weiter()) r << q.ganz(QStringLiteral("ID"));
        return r;
    }
    auto& q = wk::db::dm1().pcdSQLOeffnen(a.sql, a.parameter);
    for (; !q.eof(); q.weiter()) r << q.ganz(QStringLiteral("ID"));
    q.schliessen();
    return r;
}

QVector<int> suchenArt(int ansicht, int art, const Suchbegriff& s, int personId, BaumAbfragen* abfragen)
{
    if (!s.platzhalter) {
        const QVector<int> genau = lesen(schnellsucheAnweisung(ansicht, art, s, false, personId), abfragen);
        if (!genau.isEmpty()) return genau;
    }
    return lesen(schnellsucheAnweisung(ansicht, art, s, true, personId), abfragen);
}

} // namespace

// One kind of search in one form. kind: 6 summit, 7 route (by name or "@").
Suchanweisung schnellsucheAnweisung(int ansicht, int art, const Suchbegriff& s, bool anfang, int personId)
{
    const Form form = anfang ? Form::Anfang : Form::Genau;
    wk::db::Parameter p;
    QString bedingung;
    if (art == 7 && s.mitGipfel) {
        bedingung = vergleich(QStringLiteral("wege.weg"), QStringLiteral("W"), form, s.weg) + QStringLiteral(" and ") +
                    vergleich(QStringLiteral("gipfel.gipfel"), QStringLiteral("G"), form, s.gipfel);
        binden(p, QStringLiteral("W"), form, s.weg);
        binden(p, QStringLiteral("G"), form, s.gipfel);
    } else {
        bedingung = vergleich(art == 6 ? QStringLiteral("gipfel.gipfel") : QStringLiteral("wege.weg"), QStringLiteral("S"), form, s.text);
        binden(p, QStringLiteral("S"), form, s.text);
    }
    QString sql;
    if (ansicht == ansicht::Kalendarisch) {
        // From the name index to the ascents, whatever the index statistics say:
        // the "+0" keep the optimizer from starting at all ascents, and from
        // crossing a rope-team lookup with the person's thousands of rows.
        sql = art == 6 && !s.mitGipfel
                  ? QStringLiteral("select b.id from gipfel inner join wege on wege.gipfel_id=gipfel.id+0 ")
                  : QStringLiteral("select b.id from wege inner join gipfel on gipfel.id=wege.gipfel_id ");
        sql += QStringLiteral("inner join begehungen b on b.weg_id=wege.id+0 where ") + bedingung +
               QStringLiteral(" and exists(select 1 from seilschaft s where s.begehung_id=b.id and s.person_id+0=:PID) "
                              "order by b.datum, b.id");
        p.push_back({QStringLiteral("PID"), personId});
    } else if (art == 6) {
        sql = QStringLiteral("select gipfel.id from gipfel where ") + bedingung + QStringLiteral(" order by gipfel.gipfel, gipfel.id");
    } else if (s.mitGipfel) {
        sql = QStringLiteral("select wege.id from wege inner join gipfel on gipfel.id=wege.gipfel_id where ") + bedingung +
              QStringLiteral(" order by wege.weg, gipfel.gipfel, wege.id");
    } else {
        sql = QStringLiteral("select wege.id from wege where ") + bedingung + QStringLiteral(" order by wege.weg, wege.id");
    }
    return {sql, p};
}

Suchbegriff suchbegriff(const QString& eingabe)
{
    Suchbegriff s;
    QString t = gross(eingabe.trimmed());
    t.replace(QLatin1Char('*'), QLatin1Char('%'));
    if (t.contains(QLatin1String("W:"))) {
        s.nurWege = true;
        t.remove(QLatin1String("W:"));
    }
    if (t.contains(QLatin1String("G:"))) {
        s.nurGipfel = true;
        t.remove(QLatin1String("G:"));
    }
    s.text = t.trimmed();
    s.platzhalter = s.text.contains(QLatin1Char('%'));
    const int at = s.text.indexOf(QLatin1Char('@'));
    if (at >= 0) {
        s.mitGipfel = true;
        s.weg = s.text.left(at).trimmed().left(255);
        s.gipfel = s.text.mid(at + 1).trimmed().left(255);
    }
    return s;
}

Suchergebnis schnellsucheTreffer(int ansicht, const Suchbegriff& s, int personId, BaumAbfragen* abfragen)
{
    Suchergebnis r;
    if (s.text.isEmpty()) return r;
    // "G:" summits only, "W:" routes only, else summits first.
    const bool gipfel = !s.nurWege;
    const bool wege = s.nurWege || !s.nurGipfel;
    if (gipfel) {
        r.treffer = suchenArt(ansicht, 6, s, personId, abfragen);
        r.art = 6;
    }
    if (r.treffer.isEmpty() && wege) {
        r.treffer = suchenArt(ansicht, 7, s, personId, abfragen);
        r.art = 7;
    }
    if (r.treffer.isEmpty()) r.art = 0;
    else if (ansicht == ansicht::Kalendarisch) r.art = 8;
    return r;
}

void TSchnellsuche::zuruecksetzen()
{
    ergebnis_ = {};
    text_.clear();
    index_ = -1;
}

bool TSchnellsuche::zeigen(TBaum& b)
{
    const int id = ergebnis_.treffer.value(index_);
    TKnoten* k = b.ansicht() == ansicht::Kalendarisch ? kalenderBegehungWaehlen(b, id) : b.fctZumDatensatz(ergebnis_.art, id);
    if (!k) {
        wk::dialoge().info(mitFilterHinweis(b, QStringLiteral("Das Ergebnis konnte nicht angezeigt werden.")));
        return false;
    }
    b.TreeMainClick();
    return true;
}

QString TSchnellsuche::suchen(TBaum& b, const QString& eingabe)
{
    const QString text = eingabe.trimmed();
    if (text.isEmpty()) return {};
    if (b.ansicht() != ansicht::Geografisch && b.ansicht() != ansicht::Kalendarisch) {
        wk::dialoge().info(QStringLiteral("Die Schnellsuche ist nur in der geografischen und in der Kalendarischen Ansicht "
                                          "verfügbar."));
        return {};
    }
    const QString anzahl = QStringLiteral("/");
    if (text == text_ && !ergebnis_.treffer.isEmpty()) {
        index_ = (index_ + 1) % int(ergebnis_.treffer.size());
        zeigen(b);
        return QString::number(index_ + 1) + anzahl + QString::number(ergebnis_.treffer.size());
    }
    zuruecksetzen();
    ergebnis_ = schnellsucheTreffer(b.ansicht(), suchbegriff(text), wk::db::Sitzung::personId, &b.abfragen());
    if (ergebnis_.treffer.isEmpty()) {
        wk::dialoge().info(QStringLiteral("Es konnte kein Ergebnis gefunden werden."));
        return {};
    }
    text_ = text;
    index_ = 0;
    zeigen(b);
    return QStringLiteral("1") + anzahl + QString::number(ergebnis_.treffer.size());
}

} // namespace wk::tree

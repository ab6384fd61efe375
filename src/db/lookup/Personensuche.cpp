// Persons by name, text or nickname, creating a person, and the display
// names read from the database.
#include "db/lookup/Suche.h"
#include "db/lookup/SucheIntern.h"

namespace wk::db {

using intern::schluessel;
using intern::gleich;

namespace {
// The same statement serves both person-name functions and is bound with ID.
const QString SqlPersonName = QStringLiteral("select vorname, name, spitzname from personen where id=:ID");

// When the key is zero or below, or no row is found, all parts stay empty. The name-text functions
// then return an empty string.
struct Namensteile {
    QString vorname, name, spitzname;
    bool gefunden = false;
};

Namensteile teile(const QString& sql, int id)
{
    Namensteile t;
    if (id <= 0) return t;
    const auto rows = intern::zeilen(sql, {{QStringLiteral("ID"), id}});
    if (rows.isEmpty()) return t;
    const QVariantMap& r = rows.first();
    t.vorname = r.value(QStringLiteral("VORNAME")).toString();
    t.name = r.value(QStringLiteral("NAME")).toString();
    t.spitzname = r.value(QStringLiteral("SPITZNAME")).toString();
    t.gefunden = true;
    return t;
}

// An empty part is stored as NULL instead of an empty string.
QVariant oderNull(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }
} // namespace

int fctPersonID(const QString& name, const QString& vorname)
{
    // Name and first name are upper-cased, and both must match. Unlike the next function, neither
    // is trimmed first.
    return schluessel(QStringLiteral("SELECT ID FROM PERSONEN WHERE ") + gleich(QStringLiteral("UPPER(NAME)"), QStringLiteral("EBName")) +
                          QStringLiteral(" AND ") + gleich(QStringLiteral("UPPER(VORNAME)"), QStringLiteral("EBVorname")),
                      {{QStringLiteral("EBNAME"), grossLatin1(name)}, {QStringLiteral("EBVORNAME"), grossLatin1(vorname)}});
}

int fctPersonIDNachVornameName(const QString& name, const QString& vorname)
{
    return schluessel(QStringLiteral("select id from personen where ") + gleich(QStringLiteral("upperchar(name)"), QStringLiteral("NAME")) +
                          QStringLiteral(" and ") + gleich(QStringLiteral("upperchar(vorname)"), QStringLiteral("VORNAME")),
                      {{QStringLiteral("NAME"), grossLatin1(name.trimmed())},
                       {QStringLiteral("VORNAME"), grossLatin1(vorname.trimmed())}});
}

int fctPersonIDNachText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    // The text is split at the last blank. For example, "Anna Maria Meier" is searched as first
    // name "Anna Maria" and name "Meier". Without a blank, or without a match, the whole text is
    // tried as a nickname.
    const int blank = t.lastIndexOf(QLatin1Char(' '));
    if (blank > 0) {
        if (int id = fctPersonIDNachVornameName(t.mid(blank + 1), t.left(blank))) return id;
    }
    return schluessel(QStringLiteral("select id from personen where ") + gleich(QStringLiteral("upperchar(spitzname)"), QStringLiteral("NAME")),
                      {{QStringLiteral("NAME"), grossLatin1(t)}});
}

int fctPersonAnlegen(const QString& vorname, const QString& name, const QString& spitzname)
{
    const QString v = vorname.trimmed(), n = name.trimmed(), s = spitzname.trimmed();
    if (v.isEmpty() && n.isEmpty() && s.isEmpty()) return 0;
    // The key is drawn before the insert, so it is known without reading it back. A key of zero or
    // below means nothing is inserted and 0 is returned.
    const int id = dm1().fctNeueID(QStringLiteral("PERSONEN"));
    if (id <= 0) return 0;
    dm1().ausfuehren(
        QStringLiteral("insert into personen (id,name,vorname,spitzname,x) values (:id,:name,:vorname,:spitzname,'F')"),
        {{QStringLiteral("ID"), id}, {QStringLiteral("NAME"), oderNull(n)}, {QStringLiteral("VORNAME"), oderNull(v)},
         {QStringLiteral("SPITZNAME"), oderNull(s)}});
    // The creation is reported only after the insert, under the new key.
    wk::db::melden(Satzart::Person, id, Vorgang::Angelegt);
    return id;
}

QString fctPersonName(int personId)
{
    const Namensteile t = teile(SqlPersonName, personId);
    return personNameText(t.vorname, t.name, t.spitzname);
}

QString fctPersonNameNachname(int personId)
{
    const Namensteile t = teile(SqlPersonName, personId);
    return personNameNachnameText(t.vorname, t.name, t.spitzname);
}

int fctNutzerPerson(int nutzerId)
{
    if (nutzerId <= 0) return 0;
    return schluessel(QStringLiteral("select person from nutzer where id=:ID"), {{QStringLiteral("ID"), nutzerId}});
}

QString fctNutzerName(int nutzerId)
{
    if (nutzerId <= 0) return {};
    // A user with no matching person row gives empty parts and so an empty name.
    const Namensteile t = teile(QStringLiteral("select p.vorname, p.name, p.spitzname from nutzer n "
                                               "inner join personen p on p.id=n.person where n.id=:ID"),
                                nutzerId);
    return personNameText(t.vorname, t.name, t.spitzname);
}

QString fctSeilschaftText(int begehungId, bool mitSpitzname)
{
    if (begehungId <= 0) return {};
    // Members come in posnr order, then by id. The separator before each member after the first
    // depends on that member's V: "T" gives " und " and anything else ", ". For example, A, then B
    // with V "T", give "A und B".
    const auto rows = intern::zeilen(
        QStringLiteral("select p.vorname, p.name, p.spitzname, s.v from seilschaft s "
                       "inner join personen p on p.id=s.person_id where s.begehung_id=:BID order by s.posnr, s.id"),
        {{QStringLiteral("BID"), begehungId}});
    QString t;
    bool erster = true;
    for (const QVariantMap& r : rows) {
        if (!erster)
            t += r.value(QStringLiteral("V")).toString() == QLatin1String("T") ? QStringLiteral(" und ") : QStringLiteral(", ");
        erster = false;
        t += seilschaftMitgliedText(r.value(QStringLiteral("VORNAME")).toString(), r.value(QStringLiteral("NAME")).toString(),
                                    r.value(QStringLiteral("SPITZNAME")).toString(), mitSpitzname);
    }
    return t;
}

QString erstbegehungText(const QVector<QVariantMap>& zeilen, bool kurz)
{
    if (zeilen.isEmpty()) return {};
    const QVariantMap& erste = zeilen.first();
    const QString datum = erstbegehungDatumText(erste.value(QStringLiteral("DATUM")).toDate(),
                                                erste.value(QStringLiteral("DU")).toString(),
                                                erste.value(QStringLiteral("DU_TEXT")).toString());
    // The date text, if any, comes first, followed by the first row's EB.
    QString t = datum.isEmpty() ? QString() : datum + QLatin1Char(' ');
    t += erste.value(QStringLiteral("EB")).toString();
    for (int i = 1; i < zeilen.size(); ++i) {
        const QVariantMap& r = zeilen[i];
        // Rows with V "T" are always appended with " und ". Other rows appear only in the long
        // form.
        if (r.value(QStringLiteral("V")).toString() == QLatin1String("T")) {
            t += QStringLiteral(" und ") + r.value(QStringLiteral("EB")).toString();
        } else if (!kurz) {
            const QString vorname = r.value(QStringLiteral("VORNAME")).toString().trimmed();
            QString wer = r.value(QStringLiteral("NAME")).toString().trimmed();
            // In the long form a member is written as an initial and name, such as "M. Müller".
            // Only the first character of the first name is used, and EB is the fallback when both
            // parts are empty.
            if (!vorname.isEmpty()) wer = vorname.left(1) + QStringLiteral(". ") + wer;
            if (wer.trimmed().isEmpty()) wer = r.value(QStringLiteral("EB")).toString();
            t += QStringLiteral(", ") + wer.trimmed();
        }
    }
    return t;
}

QString fctErstbegehungText(int wegId, bool kurz)
{
    if (wegId <= 0) return {};
    // Rows are matched on id equal to the route key and kept in pos order. The first row must be
    // the one that carries the date.
    return erstbegehungText(intern::zeilen(QStringLiteral("select * from erstbegehungen  where id=:ID order by pos"),
                                           {{QStringLiteral("ID"), wegId}}),
                            kurz);
}

} // namespace wk::db

/*
 * Records database steps in a journal table and writes them back for undo and redo. A step's
 * journal rows are read into a Schritt; bilanzieren folds them into one before and after state per
 * row, keyed by table and sorted key values. Rueckgaengig keeps an undo stack and a redo stack.
 * anwenden checks that each row is still as the step left it, then writes the step back inside a
 * new Arbeitsschritt while modus_ is Rueck or Vor. A step recorded in that window through
 * schrittAufgezeichnet therefore moves between the two stacks under the old step's name.
 */
#include "db/Rueckgaengig.h"

#include "config/Dialoge.h"
#include "db/DM1.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <optional>

namespace wk::db {

namespace {

// How a table's rows are named and announced.
struct Tabellenart {
    // Table name exactly as it appears in the journal's TABELLE column; artVon compares it
    // case-sensitively.
    const char* tabelle;
    // Several tables share a kind, as TAGS and TAGTYP_ZIELTYP both give Markierungstyp and MSL is
    // announced as Weg.
    Satzart art;
    const char* wort;        // "Begehung"
    // nullptr when the row has no parent; elternWert then yields 0.
    const char* eltern;      // parent column of the notice
    const char* lage;        // a further placing column (a summit's group)
    // nullptr makes satzText fall back to "Nr." followed by the key values.
    const char* nameSpalte;  // what names a row in a message
    // When false, meldungenFuer only adds the kind to the batch set and builds no notice per row.
    bool einzeln;            // a notice per row; otherwise one batch notice of the kind
};

// A table missing here gets the text "Satz in <table>" and is announced as part of a Katalog
// batch.
const Tabellenart Arten[] = {
    {"LAND", Satzart::Land, "Land", nullptr, nullptr, "LAND", true},
    {"REGIONEN", Satzart::Region, "Region", "LAND_ID", nullptr, "REGION", true},
    {"GEBIETE", Satzart::Gebiet, "Gebiet", "REGION_ID", nullptr, "GEBIET", true},
    {"GIPFELGRUPPEN", Satzart::Gruppe, "Gruppe", "GEBIET_ID", nullptr, "GRUPPE", true},
    {"GIPFEL", Satzart::Gipfel, "Gipfel", "GEBIET_ID", "GRUPPE_ID", "GIPFEL", true},
    {"WEGE", Satzart::Weg, "Weg", "GIPFEL_ID", nullptr, "WEG", true},
    {"BEGEHUNGEN", Satzart::Begehung, "Begehung", "WEG_ID", nullptr, nullptr, true},
    {"SEILSCHAFT", Satzart::Seilschaft, "Seilschaft", "BEGEHUNG_ID", nullptr, nullptr, true},
    {"PERSONEN", Satzart::Person, "Person", nullptr, nullptr, "NAME", true},
    {"NUTZER", Satzart::Nutzer, "Nutzer", nullptr, nullptr, nullptr, true},
    {"KOMMENTARE", Satzart::Kommentar, "Kommentar", "ZIEL_ID", nullptr, nullptr, true},
    {"TAGESNOTIZ", Satzart::Tagesnotiz, "Tagesnotiz", nullptr, nullptr, nullptr, true},
    {"ALPORTE", Satzart::Startpunkt, "Ort", nullptr, nullptr, "ORT", true},
    {"VTAG", Satzart::Markierung, "Markierung", nullptr, nullptr, nullptr, false},
    {"TAGS", Satzart::Markierungstyp, "Markierungstyp", nullptr, nullptr, "TAG", false},
    {"TAGTYP_ZIELTYP", Satzart::Markierungstyp, "Markierungstyp", nullptr, nullptr, nullptr, false},
    {"LESEZEICHEN", Satzart::Lesezeichen, "Lesezeichen", nullptr, nullptr, nullptr, false},
    {"BEGSTIL", Satzart::Stil, "Stil", nullptr, nullptr, nullptr, false},
    {"MSL", Satzart::Weg, "Wegbeschreibung", nullptr, nullptr, nullptr, false},
};

// Linear search over Arten; nullptr for any table not listed.
const Tabellenart* artVon(const QString& tabelle)
{
    for (const Tabellenart& a : Arten)
        if (tabelle == QLatin1String(a.tabelle)) return &a;
    return nullptr;
}

// Derived tables the original steps never announce either: their owners' notices cover them.
bool abgeleitet(const QString& tabelle)
{
    // meldungenFuer skips rows of these tables entirely, so they add neither a notice nor a batch
    // kind.
    return tabelle == QLatin1String("COUNT_GIPFELBEST") || tabelle == QLatin1String("WEGE_VERSIONEN");
}

const QRegularExpression& bezeichner()
{
    // Built once. It accepts only unquoted upper-case identifiers of 1 to 31 characters that start
    // with a letter, so lower-case or quoted names are rejected.
    static const QRegularExpression r(QStringLiteral("^[A-Z][A-Z0-9_$]{0,30}$"));
    return r;
}

// Every table and column name taken from the journal passes through here before it is spliced into
// SQL text; values always travel as parameters. A rejected name appears in the message cut to 40
// characters.
QString geprueft(const QString& name)
{
    if (!bezeichner().match(name).hasMatch())
        throw DbFehler(QStringLiteral("Ungültiger Name im Journal: %1").arg(name.left(40)));
    return name;
}

using Schluessel = QVector<QPair<QString, QVariant>>;

// Takes the key columns with their old or new values. Sorting by column name makes the same row
// give the same Schluessel whatever order its journal values came in, which kennung and the
// comparisons in bilanzieren rely on.
Schluessel schluesselVon(const Zeilenaenderung& z, bool neu)
{
    Schluessel k;
    for (const JournalWert& w : z.werte)
        if (w.schluessel) k.append({w.spalte, neu ? w.neu : w.alt});
    std::sort(k.begin(), k.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return k;
}

// Example: table WEGE with key ID=7 gives "WEGE|ID=7"; a two-column key adds one "|col=value" part
// per column in sorted order.
QString kennung(const QString& tabelle, const Schluessel& k)
{
    QString t = tabelle;
    for (const auto& p : k) t += QLatin1Char('|') + p.first + QLatin1Char('=') + p.second.toString();
    return t;
}

bool gleich(const QVariant& a, const QVariant& b)
{
    const bool an = a.isNull() || !a.isValid(), bn = b.isNull() || !b.isValid();
    if (an || bn) return an == bn;
    const auto istZeit = [](const QVariant& v) {
        return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
    };
    if (istZeit(a) || istZeit(b)) {
        const auto zeit = [](const QVariant& v) {
            return v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
        };
        return zeit(a) == zeit(b);
    }
    const auto istZahl = [](const QVariant& v) {
        switch (v.typeId()) {
        case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Short: case QMetaType::UInt:
        case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float:
            return true;
        default:
            return false;
        }
    };
    if (istZahl(a) && istZahl(b)) {
        if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double || a.typeId() == QMetaType::Float ||
            b.typeId() == QMetaType::Float)
            return a.toDouble() == b.toDouble();
        return a.toLongLong() == b.toLongLong();
    }
    // CHAR columns come without their padding.
    const auto ohneRand = [](QString s) {
        while (s.endsWith(QLatin1Char(' '))) s.chop(1);
        return s;
    };
    return ohneRand(a.toString()) == ohneRand(b.toString());
}

// Builds "COL = :K0 and COL2 = :K1" and appends the matching parameters to p. The prefix keeps
// these names apart from the W parameters that umkehren already put into the same list.
QString bedingung(const Schluessel& k, Parameter& p, const QString& vorsilbe)
{
    QStringList teile;
    for (int i = 0; i < k.size(); ++i) {
        const QString name = vorsilbe + QString::number(i);
        teile << geprueft(k[i].first) + QStringLiteral(" = :") + name;
        p.push_back({name, k[i].second});
    }
    return teile.join(QStringLiteral(" and "));
}

// Reads the row's current columns by key; nullopt when it no longer exists, the first row if
// several match.
std::optional<QVariantMap> zeileLesen(TDM1& dm, const QString& tabelle, const Schluessel& k)
{
    Parameter p;
    const QString sql = QStringLiteral("select * from %1 where %2").arg(geprueft(tabelle), bedingung(k, p, QStringLiteral("K")));
    const QVector<QVariantMap> z = dm.fctSQLZeilen(sql, p);
    if (z.isEmpty()) return std::nullopt;
    return z.first();
}

// The state of one row before and after a step, from its journal rows.
struct Stand {
    QString tabelle;
    Schluessel schluessel;
    bool vorherDa = false, nachherDa = false;
    QMap<QString, QVariant> vorher, nachher;   // the columns the journal names
    bool gesehen = false;
};

// zeilen is keyed by kennung; reihenfolge keeps the order rows were first met, since a QMap
// iterates in key order.
struct Bilanz {
    QMap<QString, Stand> zeilen;
    QStringList reihenfolge;

    // Creates the entry on first use and returns the stored one after that.
    Stand& eintrag(const QString& tabelle, const Schluessel& k)
    {
        const QString id = kennung(tabelle, k);
        if (!zeilen.contains(id)) {
            reihenfolge << id;
            Stand s;
            s.tabelle = tabelle;
            s.schluessel = k;
            zeilen.insert(id, s);
        }
        return zeilen[id];
    }
};

// An insert replaces the after image with the new values and, if first seen, marks the row as
// absent before. A delete or update first seen records the before image from the old values.
// Example: insert then delete of one key leaves vorherDa and nachherDa both false, which
// meldungenFuer skips and hebtAuf treats as cancelled.
Bilanz bilanzieren(const Schritt& s)
{
    Bilanz b;
    for (const Zeilenaenderung& z : s.zeilen) {
        const Schluessel alt = schluesselVon(z, false), neu = schluesselVon(z, true);
        if (z.vorgang == 'I') {
            Stand& st = b.eintrag(z.tabelle, neu);
            if (!st.gesehen) st.vorherDa = false;
            st.gesehen = true;
            st.nachherDa = true;
            st.nachher.clear();
            for (const JournalWert& w : z.werte) st.nachher.insert(w.spalte, w.neu);
            continue;
        }
        Stand& st = b.eintrag(z.tabelle, alt);
        if (!st.gesehen) {
            st.vorherDa = true;
            for (const JournalWert& w : z.werte) st.vorher.insert(w.spalte, w.alt);
        }
        st.gesehen = true;
        if (z.vorgang == 'D') {
            st.nachherDa = false;
            st.nachher.clear();
            continue;
        }
        // An update; a changed key moves the row to another identity.
        Stand* ziel = &st;
        // The old identity is gone after the step; the values gathered so far under it move to the
        // new key, and this update's new values are merged on top.
        if (alt != neu) {
            st.nachherDa = false;
            // Copied before eintrag may add the new identity to the map.
            QMap<QString, QVariant> bisher = st.nachher;
            Stand& n = b.eintrag(z.tabelle, neu);
            if (!n.gesehen) n.vorherDa = false;
            n.gesehen = true;
            n.nachher = bisher;
            ziel = &b.zeilen[kennung(z.tabelle, neu)];
        }
        ziel->nachherDa = true;
        for (const JournalWert& w : z.werte) ziel->nachher.insert(w.spalte, w.neu);
    }
    return b;
}

// Yields for example "Weg „name“", or "Begehung Nr. 3/12" when there is no name column or the name
// is empty; unknown tables get "Satz in <table>".
QString satzText(TDM1& dm, const Stand& st)
{
    const Tabellenart* a = artVon(st.tabelle);
    const QString wort = a ? QString::fromUtf8(a->wort) : QStringLiteral("Satz in %1").arg(st.tabelle);
    QString name;
    if (a && a->nameSpalte) {
        // As the user sees it now; a row gone by the name it had.
        const QString sp = QLatin1String(a->nameSpalte);
        try {
            // A read error is swallowed so a message can still be built; the name then comes from
            // the step's own images.
            if (auto z = zeileLesen(dm, st.tabelle, st.schluessel)) name = z->value(sp).toString();
        } catch (const DbFehler&) {
        }
        // The after image's value wins when it has the column, otherwise the before image's.
        if (name.isEmpty()) name = st.nachher.value(sp, st.vorher.value(sp)).toString();
    }
    if (!name.isEmpty()) return wort + QStringLiteral(" \u201E") + name + QStringLiteral("\u201C");
    QStringList k;
    for (const auto& p : st.schluessel) k << p.second.toString();
    return wort + QStringLiteral(" Nr. ") + k.join(QLatin1Char('/'));
}

// Writes one journal row back (the inverse of what it records).
void umkehren(TDM1& dm, const Zeilenaenderung& z)
{
    const QString tabelle = geprueft(z.tabelle);
    Parameter p;
    if (z.vorgang == 'I') {
        dm.ausfuehren(QStringLiteral("delete from %1 where %2").arg(tabelle, bedingung(schluesselVon(z, true), p, QStringLiteral("K"))), p);
        return;
    }
    if (z.vorgang == 'D') {
        QStringList spalten, marken;
        for (int i = 0; i < z.werte.size(); ++i) {
            spalten << geprueft(z.werte[i].spalte);
            marken << QStringLiteral(":W%1").arg(i);
            p.push_back({QStringLiteral("W%1").arg(i), z.werte[i].alt});
        }
        dm.ausfuehren(QStringLiteral("insert into %1 (%2) values (%3)")
                          .arg(tabelle, spalten.join(QStringLiteral(", ")), marken.join(QStringLiteral(", "))),
                      p);
        return;
    }
    QStringList setzen;
    for (int i = 0; i < z.werte.size(); ++i) {
        const JournalWert& w = z.werte[i];
        // Non-key columns are always written back, even when old and new are equal.
        if (w.schluessel && gleich(w.alt, w.neu)) continue;
        setzen << geprueft(w.spalte) + QStringLiteral(" = :W%1").arg(i);
        p.push_back({QStringLiteral("W%1").arg(i), w.alt});
    }
    // Only unchanged key columns recorded: no statement is issued.
    if (setzen.isEmpty()) return;
    const QString wo = bedingung(schluesselVon(z, true), p, QStringLiteral("K"));
    dm.ausfuehren(QStringLiteral("update %1 set %2 where %3").arg(tabelle, setzen.join(QStringLiteral(", ")), wo), p);
}

void kontextSetzen(TDM1& dm, const char* name, const QVariant& wert)
{
    // The variable lives in the current transaction; a null QVariant is passed to clear it. The
    // name is spliced into the literal, and only fixed names are passed here.
    dm.fctSQLErsterWert(QStringLiteral("select rdb$set_context('USER_TRANSACTION', '%1', :W) from rdb$database")
                            .arg(QLatin1String(name)),
                        {{"W", wert}});
}

// The notices of writing a step back: what the step created is gone again and so on.
QList<Aenderung> meldungenFuer(TDM1& dm, const Bilanz& b)
{
    QList<Aenderung> liste;
    QSet<Satzart> stapel;
    for (const QString& id : b.reihenfolge) {
        const Stand& st = b.zeilen[id];
        if (abgeleitet(st.tabelle)) continue;
        const Tabellenart* a = artVon(st.tabelle);
        if (!a) {
            stapel.insert(Satzart::Katalog);
            continue;
        }
        if (!a->einzeln) {
            stapel.insert(a->art);
            continue;
        }
        if (!st.vorherDa && !st.nachherDa) continue;
        Aenderung n;
        n.art = a->art;
        // Only a key column named ID sets the notice's id.
        for (const auto& k : st.schluessel)
            if (k.first == QLatin1String("ID")) n.id = k.second.toInt();
        // Undone: the row is as it was before the step.
        const auto elternWert = [&](const char* spalte, bool vorher) -> int {
            if (!spalte) return 0;
            const QString sp = QLatin1String(spalte);
            const auto& bild = vorher ? st.vorher : st.nachher;
            if (bild.contains(sp)) return bild.value(sp).toInt();
            // Only the before image may fall back to the current row, and only if the row existed
            // before the step.
            if (!vorher || !st.vorherDa) return 0;
            if (auto z = zeileLesen(dm, st.tabelle, st.schluessel)) return z->value(sp).toInt();
            return 0;
        };
        if (st.vorherDa && !st.nachherDa) {
            n.vorgang = Vorgang::Angelegt;
            n.eltern = elternWert(a->eltern, true);
        } else if (!st.vorherDa && st.nachherDa) {
            n.vorgang = Vorgang::Geloescht;
            n.eltern = elternWert(a->eltern, false);
        } else {
            n.vorgang = Vorgang::Geaendert;
            n.eltern = elternWert(a->eltern, true);
            bool verschoben = false;
            for (const char* sp : {a->eltern, a->lage}) {
                if (!sp) continue;
                const QString s = QLatin1String(sp);
                if (st.nachher.contains(s) && st.vorher.contains(s) && !gleich(st.nachher.value(s), st.vorher.value(s)))
                    verschoben = true;
            }
            if (verschoben) {
                n.vorgang = Vorgang::Verschoben;
                // The parent the row had after the step, which writing back moves it away from;
                // n.eltern when the after image lacks the column.
                if (a->eltern) n.altesEltern = st.nachher.value(QLatin1String(a->eltern), n.eltern).toInt();
            }
        }
        liste << n;
    }
    // Many records at once: everybody reads afresh.
    if (liste.size() > 50) {
        for (const Aenderung& n : liste) stapel.insert(n.art);
        liste.clear();
    }
    if (!stapel.isEmpty()) {
        Aenderung s;
        s.vorgang = Vorgang::Stapel;
        s.arten = stapel;
        liste << s;
    }
    return liste;
}

// Folds both steps into one balance and asks whether every row ends as it started. Example: step
// one inserts a row and step two deletes it, so neither image exists and the answer is true. Only
// columns of the after image are compared with the before image.
bool hebtAuf(const Schritt& vorher, const Schritt& jetzt)
{
    Schritt beide;
    beide.zeilen = vorher.zeilen + jetzt.zeilen;
    const Bilanz b = bilanzieren(beide);
    for (const Stand& st : b.zeilen) {
        if (st.vorherDa != st.nachherDa) return false;
        if (!st.vorherDa) continue;
        for (auto it = st.nachher.cbegin(); it != st.nachher.cend(); ++it)
            if (!st.vorher.contains(it.key()) || !gleich(st.vorher.value(it.key()), it.value())) return false;
    }
    return true;
}

} // namespace

// --- journal ---------------------------------------------------------------

namespace journal {

// Draws the next step number and stores it as WK_JOURNAL in the transaction's context in one
// block; parameter checking is off for the block's text.
qint64 starten(TDM1& dm)
{
    try {
        FbAbfrage q(dm.verbindung());
        q.setParamCheck(false);
        q.setSql(QStringLiteral("execute block returns (N bigint) as begin "
                                "N = gen_id(GEN_WK_JOURNAL, 1); "
                                "rdb$set_context('USER_TRANSACTION', 'WK_JOURNAL', N); suspend; end"));
        q.oeffnen();
        const qint64 n = q.zahl(QStringLiteral("N"));
        q.schliessen();
        return n;
    } catch (const DbFehler&) {
        // Any DbFehler here, not only a missing generator, gives 0.
        return 0;   // a logbook before its update: nothing recorded
    }
}

void beenden(TDM1& dm)
{
    kontextSetzen(dm, "WK_JOURNAL", QVariant());
}

// zuGross must point to a bool. Above GrenzeWerte journal rows the step is not read and comes back
// empty. Its journal rows are deleted in both cases.
Schritt lesenUndLoeschen(TDM1& dm, qint64 nr, bool* zuGross)
{
    Schritt s;
    *zuGross = false;
    const Parameter p{{"S", nr}};
    if (dm.fctSQLZahl(QStringLiteral("select count(*) from WK_JOURNAL where SCHRITT = :S"), p) > Rueckgaengig::GrenzeWerte) {
        *zuGross = true;
    } else {
        FbAbfrage q(dm.verbindung());
        q.setSql(QStringLiteral("select NR, TABELLE, VORGANG, SPALTE, SCHLUESSEL, ALT_Z, NEU_Z, ALT_G, NEU_G, ALT_D, NEU_D, "
                                "ALT_T, NEU_T, ALT_B, NEU_B from WK_JOURNAL where SCHRITT = :S order by NR"));
        q.param(QStringLiteral("S"), nr);
        q.oeffnen();
        qint64 letzte = -1;
        static const char* const alt[] = {"ALT_Z", "ALT_G", "ALT_D", "ALT_T", "ALT_B"};
        static const char* const neu[] = {"NEU_Z", "NEU_G", "NEU_D", "NEU_T", "NEU_B"};
        const auto erster = [&q](const char* const* namen) {
            // A value sits in one of five typed columns; the first non-null one is taken, or an
            // invalid QVariant when all are null.
            for (int i = 0; i < 5; ++i)
                if (!q.istNull(QLatin1String(namen[i]))) return q.wert(QLatin1String(namen[i]));
            return QVariant();
        };
        while (!q.eof()) {
            const qint64 zeile = q.zahl(QStringLiteral("NR"));
            // The query is ordered by NR, so the values of one change are adjacent: each new NR
            // starts a Zeilenaenderung, and each result row adds one column to it.
            if (zeile != letzte) {
                Zeilenaenderung z;
                z.tabelle = q.text(QStringLiteral("TABELLE")).trimmed();
                { const QByteArray v = q.text(QStringLiteral("VORGANG")).toLatin1(); z.vorgang = v.isEmpty() ? 'U' : v.at(0); }
                s.zeilen.append(z);
                letzte = zeile;
            }
            JournalWert w;
            w.spalte = q.text(QStringLiteral("SPALTE")).trimmed();
            w.schluessel = q.text(QStringLiteral("SCHLUESSEL")) == QLatin1String("T");
            w.alt = erster(alt);
            w.neu = erster(neu);
            s.zeilen.last().werte.append(w);
            q.weiter();
        }
        q.schliessen();
    }
    dm.ausfuehren(QStringLiteral("delete from WK_JOURNAL where SCHRITT = :S"), p);
    return s;
}

} // namespace journal

// --- names -----------------------------------------------------------------

QString schrittName(const QList<Aenderung>& meldungen)
{
    static const QHash<Satzart, const char*> woerter{
        {Satzart::Land, "Land"}, {Satzart::Region, "Region"}, {Satzart::Gebiet, "Gebiet"},
        {Satzart::Gruppe, "Gruppe"}, {Satzart::Gipfel, "Gipfel"}, {Satzart::Weg, "Weg"},
        {Satzart::Begehung, "Begehung"}, {Satzart::Seilschaft, "Seilschaft"}, {Satzart::Person, "Person"},
        {Satzart::Nutzer, "Nutzer"}, {Satzart::Kommentar, "Kommentar"}, {Satzart::Markierung, "Markierung"},
        {Satzart::Markierungstyp, "Markierungstyp"}, {Satzart::Lesezeichen, "Lesezeichen"},
        {Satzart::Tagesnotiz, "Tagesnotiz"}, {Satzart::Eigenschaft, "Eigenschaft"}, {Satzart::Stil, "Stil"},
        {Satzart::Startpunkt, "Ort"}, {Satzart::Statistik, "Statistik"}, {Satzart::Katalog, "Katalog"}};
    static const char* const verben[] = {"anlegen", "ändern", "löschen", "verschieben", "ordnen", "ändern"};
    // The record the user acted on: places, routes and ascents before their rope teams and the rest.
    const Aenderung* beste = nullptr;
    // Lower rank wins and the first of equal rank stays; the check on Begehung relies on the
    // Satzart order putting places, routes and ascents first.
    const auto rang = [](const Aenderung& a) {
        if (a.vorgang == Vorgang::Stapel) return 3;
        if (int(a.art) <= int(Satzart::Begehung)) return 0;
        if (a.art == Satzart::Seilschaft) return 2;
        return 1;
    };
    for (const Aenderung& a : meldungen)
        if (!beste || rang(a) < rang(*beste)) beste = &a;
    // An empty list gives the plain name "Änderung".
    if (!beste) return QStringLiteral("Änderung");
    if (beste->vorgang == Vorgang::Stapel) {
        if (beste->arten.size() == 1)
            return QString::fromUtf8(woerter.value(*beste->arten.begin(), "Katalog")) + QStringLiteral(" ändern");
        return QStringLiteral("Mehrere Änderungen");
    }
    // The ascent of a rope-team change is what the user edited.
    if (beste->art == Satzart::Seilschaft) return QStringLiteral("Seilschaft ändern");
    // verben is indexed by the Vorgang value; Stapel never gets here because it returned above.
    return QString::fromUtf8(woerter.value(beste->art, "Katalog")) + QLatin1Char(' ') +
           QString::fromUtf8(verben[int(beste->vorgang)]);
}

// --- stacks ----------------------------------------------------------------

Rueckgaengig& Rueckgaengig::instanz()
{
    // A function-local static: one instance for the process, built on first use.
    static Rueckgaengig r;
    return r;
}

QString Rueckgaengig::rueckgaengigText() const
{
    if (!rueck_.isEmpty()) return QStringLiteral("Rückgängig: ") + rueck_.last().name;
    // The reason from leeren is shown only while there is nothing to undo.
    if (!grund_.isEmpty()) return QStringLiteral("Rückgängig nicht möglich (%1)").arg(grund_);
    return QStringLiteral("Rückgängig");
}

QString Rueckgaengig::wiederholenText() const
{
    if (!vor_.isEmpty()) return QStringLiteral("Wiederholen: ") + vor_.last().name;
    return QStringLiteral("Wiederholen");
}

// Drops both stacks and the count of uncommitted steps; the reason stays until the next step
// recorded in Normal mode clears it.
void Rueckgaengig::leeren(const QString& grund)
{
    rueck_.clear();
    vor_.clear();
    offen_ = 0;
    grund_ = grund;
    Q_EMIT geaendert();
}

void Rueckgaengig::schrittAufgezeichnet(Schritt s, bool festgeschrieben)
{
    switch (modus_) {
    case Modus::Normal:
        // A step that takes the previous one back exactly (a new record
        // discarded) leaves nothing to undo.
        if (!rueck_.isEmpty() && offen_ == 0 && hebtAuf(rueck_.last(), s)) {
            rueck_.removeLast();
            vor_.clear();
            break;
        }
        rueck_.append(s);
        vor_.clear();
        grund_.clear();
        // offen_ counts uncommitted steps on top of the undo stack, so verworfen can drop exactly
        // those.
        if (!festgeschrieben) ++offen_;
        while (rueck_.size() > Tiefe) rueck_.removeFirst();
        break;
    case Modus::Rueck:
        // The step that wrote back takes the name of the step it undid and goes onto the redo
        // stack in its place.
        s.name = modusName_;
        if (!rueck_.isEmpty()) rueck_.removeLast();
        vor_.append(s);
        break;
    case Modus::Vor:
        s.name = modusName_;
        if (!vor_.isEmpty()) vor_.removeLast();
        rueck_.append(s);
        break;
    }
    Q_EMIT geaendert();
}

// The counted steps stay on the stack; they just can no longer be removed by verworfen.
void Rueckgaengig::festgeschrieben() { offen_ = 0; }

void Rueckgaengig::verworfen()
{
    if (offen_ == 0) return;
    // Removes the uncommitted steps from the top of the undo stack; the redo stack is left as it
    // is.
    for (; offen_ > 0 && !rueck_.isEmpty(); --offen_) rueck_.removeLast();
    offen_ = 0;
    Q_EMIT geaendert();
}

bool Rueckgaengig::rueckgaengig(TDM1& dm) { return anwenden(dm, true); }
bool Rueckgaengig::wiederholen(TDM1& dm) { return anwenden(dm, false); }

bool Rueckgaengig::anwenden(TDM1& dm, bool rueck)
{
    // The stack the step is taken from; in Rueck or Vor mode schrittAufgezeichnet pops it and
    // pushes onto the other one.
    QList<Schritt>& von = rueck ? rueck_ : vor_;
    if (von.isEmpty() || !dm.verbunden()) return false;
    const QString wort = rueck ? QStringLiteral("Rückgängig") : QStringLiteral("Wiederholen");
    // Refused while another Arbeitsschritt is open, so the write-back is not mixed into that work.
    if (dm.offeneSchritte() > 0) {
        wk::dialoge().fehler(wort + QStringLiteral(" nicht möglich: eine andere Arbeit läuft noch."));
        return false;
    }
    // A copy, because the stacks change while the step is being written back.
    const Schritt s = von.last();
    const Bilanz b = bilanzieren(s);
    try {
        // Every row must still be as the step left it.
        for (const QString& id : b.reihenfolge) {
            const Stand& st = b.zeilen[id];
            const auto jetzt = zeileLesen(dm, st.tabelle, st.schluessel);
            // The row must exist exactly when the step left it existing, and each column of the
            // after image must equal its current value.
            bool passt = jetzt.has_value() == st.nachherDa;
            if (passt && jetzt) {
                for (auto it = st.nachher.cbegin(); it != st.nachher.cend(); ++it)
                    if (!gleich(jetzt->value(it.key()), it.value())) passt = false;
            }
            if (!passt) {
                wk::dialoge().fehler(QStringLiteral("%1 nicht möglich: %2 wurde inzwischen geändert.").arg(wort, satzText(dm, st)));
                return false;
            }
        }

        modus_ = rueck ? Modus::Rueck : Modus::Vor;
        modusName_ = s.name;
        // Resets the mode on every way out of this block, including early returns and exceptions.
        struct Zurueck {
            Modus& m;
            ~Zurueck() { m = Modus::Normal; }
        } zurueck{modus_};
        Arbeitsschritt schritt(dm, s.name);
        // Set for the transaction while the rows are written back; KontextWeg also clears it when
        // the block is left by an exception or early return.
        kontextSetzen(dm, "WK_RUECKGAENGIG", QStringLiteral("1"));
        struct KontextWeg {
            TDM1& dm;
            ~KontextWeg()
            {
                try {
                    if (dm.verbunden()) kontextSetzen(dm, "WK_RUECKGAENGIG", QVariant());
                } catch (const DbFehler&) {
                }
            }
        } kontextWeg{dm};

        // In reverse order; a row whose parent comes back later waits for it.
        QVector<const Zeilenaenderung*> offen;
        // Each pass tries every pending change. Failures wait for the next pass, and a pass that
        // makes no progress throws its first error. Example: a child row's insert fails because
        // its parent is not back yet; the parent succeeds in the same pass and the child in the
        // next.
        for (auto it = s.zeilen.crbegin(); it != s.zeilen.crend(); ++it) offen << &*it;
        while (!offen.isEmpty()) {
            QVector<const Zeilenaenderung*> rest;
            std::optional<DbFehler> fehler;
            for (const Zeilenaenderung* z : offen) {
                try {
                    umkehren(dm, *z);
                } catch (const DbFehler& e) {
                    rest << z;
                    if (!fehler) fehler = e;
                }
            }
            if (rest.size() == offen.size()) throw *fehler;
            offen = rest;
        }
        kontextSetzen(dm, "WK_RUECKGAENGIG", QVariant());

        // Cascades must not have reached rows the step did not touch.
        if (schritt.journalNummer()) {
            QSet<QString> bekannt;
            for (const QString& id : b.reihenfolge) bekannt.insert(id);
            // Read the rows by change: the keys tell which records were reached.
            FbAbfrage q(dm.verbindung());
            q.setSql(QStringLiteral("select NR, TABELLE, SPALTE, ALT_Z, NEU_Z, ALT_T, NEU_T, ALT_D, NEU_D, ALT_G, NEU_G "
                                    "from WK_JOURNAL where SCHRITT = :S and SCHLUESSEL = 'T' order by NR, SPALTE"));
            q.param(QStringLiteral("S"), schritt.journalNummer());
            q.oeffnen();
            QMap<qint64, QPair<QString, QPair<Schluessel, Schluessel>>> erreicht;
            const auto wert = [&q](const char* z, const char* g, const char* t, const char* d) {
                for (const char* n : {z, g, t, d})
                    if (!q.istNull(QLatin1String(n))) return q.wert(QLatin1String(n));
                return QVariant();
            };
            while (!q.eof()) {
                auto& e = erreicht[q.zahl(QStringLiteral("NR"))];
                e.first = q.text(QStringLiteral("TABELLE")).trimmed();
                const QString sp = q.text(QStringLiteral("SPALTE")).trimmed();
                e.second.first.append({sp, wert("ALT_Z", "ALT_G", "ALT_T", "ALT_D")});
                e.second.second.append({sp, wert("NEU_Z", "NEU_G", "NEU_T", "NEU_D")});
                q.weiter();
            }
            q.schliessen();
            for (const auto& e : erreicht) {
                for (const Schluessel& k : {e.second.first, e.second.second}) {
                    // A key with only null values is the missing side of an insert or delete and
                    // names no row.
                    bool leer = true;
                    for (const auto& p : k)
                        if (!p.second.isNull()) leer = false;
                    if (leer) continue;
                    const QString id = kennung(e.first, k);
                    if (bekannt.contains(id)) continue;
                    Stand fremd;
                    fremd.tabelle = e.first;
                    fremd.schluessel = k;
                    schritt.zuruecknehmen();   // the row is back for its name
                    wk::dialoge().fehler(QStringLiteral("%1 nicht möglich: %2 wurde inzwischen geändert.").arg(wort, satzText(dm, fremd)));
                    return false;
                }
            }
        }

        // Sent before abschliessen, while the mode and context of this write-back still hold.
        for (const Aenderung& n : meldungenFuer(dm, b)) Aenderungen::instanz().melden(n);
        const int stapelVorher = int(von.size());
        schritt.abschliessen();
        // Written back without a journal of its own (an older logbook): not to be redone.
        if (int(von.size()) == stapelVorher) {
            von.removeLast();
            Q_EMIT geaendert();
        }
        return true;
    } catch (const DbFehler& e) {
        wk::dialoge().fehler(wort + QStringLiteral(" nicht möglich: ") + e.meldung());
        return false;
    }
}

// --- switched off ----------------------------------------------------------

OhneRueckgaengig::OhneRueckgaengig(QString grund) : grund_(std::move(grund))
{
    // Counts nesting; each instance adds one.
    ++Rueckgaengig::instanz().aus_;
}

OhneRueckgaengig::~OhneRueckgaengig()
{
    // Every destructor, nested or not, empties both stacks with its reason, so nothing from before
    // or during the switched-off work can be undone.
    auto& r = Rueckgaengig::instanz();
    --r.aus_;
    r.leeren(grund_);
}

} // namespace wk::db

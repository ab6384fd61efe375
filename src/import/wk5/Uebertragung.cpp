/*
 * Copies each known Wandkladde 5 Paradox table found in a folder into its IMPORT_WK5_ staging
 * table within one unit of work, with undo recording switched off. uebertragen first empties all
 * staging tables and the info table, then for each table present maps Paradox fields to columns by
 * name, converts each record with wertFuer to the column's kind read from the system tables, and
 * inserts it. A row that fails is counted and named by its old key in the protocol while the
 * others go on. Only a complete pass writes a new job id into IMPORT_WK5_INFO and finishes the
 * unit of work; a cancel returns before that.
 */
#include "import/wk5/Uebertragung.h"

#include "db/Aenderungen.h"
#include "db/DM1.h"
#include "db/Rueckgaengig.h"
#include "import/wk5/Paradox.h"

#include <QDateTime>
#include <QDir>
#include <QHash>

namespace wk::import::wk5 {

using wk::db::Arbeitsschritt;
using wk::db::DbFehler;
using wk::db::FbAbfrage;
using wk::db::dm1;

// Both the emptying and the filling walk this list, so staging tables are filled in this order;
// the entries are the upper-case base names of the .DB files.
const QStringList& bekannteTabellen()
{
    static const QStringList t{QStringLiteral("REGIONEN"), QStringLiteral("GEBIETE"), QStringLiteral("GIPFEL"),
                               QStringLiteral("WEGE"), QStringLiteral("BEGEHUNGEN"), QStringLiteral("NUTZER"),
                               QStringLiteral("NAMENSLISTE"), QStringLiteral("TAGESNOTIZ"), QStringLiteral("STILE"),
                               QStringLiteral("EB"), QStringLiteral("C")};
    return t;
}

namespace {

struct Spalte {
    QString typ;   // "TEXT", "ZAHL", "DATUM", "ZEIT"
    int laenge = 0;
};

// Columns of a staging table with their kind, from the system tables.
QHash<QString, Spalte> spalten(const QString& tabelle)
{
    QHash<QString, Spalte> s;
    // Reads the staging table's columns from the Firebird system tables; the name is compared as
    // given, and ziel is always built in upper case.
    const auto zeilen = dm1().fctSQLZeilen(
        QStringLiteral("select trim(rf.rdb$field_name) as name, f.rdb$field_type as typ, f.rdb$character_length as laenge "
                       "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                       "where rf.rdb$relation_name = :T"),
        {{QStringLiteral("T"), tabelle}});
    for (const auto& z : zeilen) {
        Spalte sp;
        const int typ = z.value(QStringLiteral("TYP")).toInt();
        sp.laenge = z.value(QStringLiteral("LAENGE")).toInt();
        // The listed type codes are sorted into the four kinds; every other code counts as ZAHL.
        if (typ == 14 || typ == 37 || typ == 40) sp.typ = QStringLiteral("TEXT");
        else if (typ == 261) sp.typ = QStringLiteral("TEXT");   // memo
        else if (typ == 12) sp.typ = QStringLiteral("DATUM");
        else if (typ == 35) sp.typ = QStringLiteral("ZEIT");
        else sp.typ = QStringLiteral("ZAHL");
        // Keys are trimmed and upper-cased so they match the upper-cased Paradox field names.
        s.insert(z.value(QStringLiteral("NAME")).toString().trimmed().toUpper(), sp);
    }
    return s;
}

// The old key a row is named by in the protocol: the table's own key field.
QString alterSchluessel(const QString& basis, const QVector<ParadoxFeld>& felder, const QVector<QVariant>& werte, int nr)
{
    // Tables missing here are named by their NR field; if the key field is absent or empty in the
    // row, the record number from 1 is used, so nr 4 gives Datensatz 5.
    static const QHash<QString, QString> schluessel{
        {QStringLiteral("REGIONEN"), QStringLiteral("REG_R")}, {QStringLiteral("GEBIETE"), QStringLiteral("REG_RG")},
        {QStringLiteral("GIPFEL"), QStringLiteral("REG_RGGNR")}, {QStringLiteral("WEGE"), QStringLiteral("REG")},
        {QStringLiteral("NUTZER"), QStringLiteral("USERNR")}, {QStringLiteral("EB"), QStringLiteral("EBNR")},
        {QStringLiteral("C"), QStringLiteral("C")}, {QStringLiteral("STILE"), QStringLiteral("STIL")}};
    const QString k = schluessel.value(basis, QStringLiteral("NR"));
    for (int i = 0; i < felder.size() && i < werte.size(); ++i)
        if (felder[i].name.toUpper() == k && !werte[i].isNull()) return k + QLatin1Char(' ') + werte[i].toString();
    return QStringLiteral("Datensatz %1").arg(nr + 1);
}

// Any character above U+00FF counts as one the staging columns cannot hold.
bool nurLatin1(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() > 0xFF) return false;
    return true;
}

// The value in the column's kind; an empty text stays null. grund gets why it cannot be stored.
QVariant wertFuer(const QVariant& v, const Spalte& sp, const QString& feld, QString& grund)
{
    // grund is only ever set, never cleared; the caller passes an empty one per row and stops at
    // the first field that fills it.
    if (v.isNull()) return {};
    if (sp.typ == QLatin1String("TEXT")) {
        QString t;
        // Whole doubles print without a fraction, so 12.0 becomes 12 and 12.5 stays 12.5; dates
        // become dd.MM.yyyy.
        if (v.typeId() == QMetaType::Double) {
            const double d = v.toDouble();
            t = d == qint64(d) ? QString::number(qint64(d)) : QString::number(d);
        } else if (v.typeId() == QMetaType::QDate) {
            t = v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        } else {
            t = v.toString();
        }
        if (t.isEmpty()) return {};
        // The text is returned even with grund set; the caller drops the whole row whenever grund
        // is not empty.
        if (!nurLatin1(t)) grund = QStringLiteral("%1 enthält Zeichen, die die Datenbank nicht speichern kann").arg(feld);
        else if (sp.laenge > 0 && t.size() > sp.laenge)
            grund = QStringLiteral("%1 ist länger als die Datenbank speichern kann (%2 statt höchstens %3 Zeichen)")
                        .arg(feld).arg(t.size()).arg(sp.laenge);
        return t;
    }
    // QDate values pass through unchanged; texts must read d.M.yyyy, so 3.7.1998 works, while
    // anything else sets grund and yields an invalid date.
    if (sp.typ == QLatin1String("DATUM") || sp.typ == QLatin1String("ZEIT")) {
        if (v.typeId() == QMetaType::QDate) return v;
        const QString t = v.toString().trimmed();
        if (t.isEmpty()) return {};
        const QDate d = QDate::fromString(t, QStringLiteral("d.M.yyyy"));
        if (!d.isValid()) grund = QStringLiteral("%1 ist kein Datum: %2").arg(feld, t);
        return d;
    }
    // Whole numbers: logical fields count as 1/0.
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.isEmpty()) return {};
        if (t == QLatin1String("T")) return 1;
        if (t == QLatin1String("F")) return 0;
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        if (!ok) grund = QStringLiteral("%1 ist keine Zahl: %2").arg(feld, t);
        return n;
    }
    if (v.typeId() == QMetaType::QDate) {
        grund = QStringLiteral("%1 ist ein Datum, erwartet wird eine Zahl").arg(feld);
        return {};
    }
    // What is left, whole numbers and doubles, is rounded to the nearest whole number, so 2.5
    // becomes 3.
    return qlonglong(qRound64(v.toDouble()));
}

} // namespace

Uebertragung uebertragen(const QString& ordner, const std::function<void(const QString&)>& protokoll,
                         const std::function<bool()>& abbruch)
{
    // The guard keeps undo recording off until the function returns, on every path.
    wk::db::OhneRueckgaengig ohne(QStringLiteral("Import"));
    Uebertragung e;
    auto p = [&](const QString& t) {
        if (protokoll) protokoll(t);
    };
    QDir dir(ordner);
    if (ordner.isEmpty() || !dir.exists()) {
        ++e.fehler;
        p(QStringLiteral("Der Ordner %1 wurde nicht gefunden.").arg(QDir::toNativeSeparators(ordner)));
        return e;
    }
    // Tables by file name, in the order the import needs them.
    QHash<QString, QString> dateien;
    QStringList fremde;
    // Only files with a DB suffix in any case count; unknown tables are counted as errors but do
    // not stop the transfer.
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files, QDir::Name)) {
        if (fi.suffix().toUpper() != QLatin1String("DB")) continue;
        const QString basis = fi.completeBaseName().toUpper();
        if (bekannteTabellen().contains(basis)) dateien.insert(basis, fi.absoluteFilePath());
        else fremde << fi.fileName();
    }
    for (const QString& f : fremde) {
        ++e.fehler;
        p(QStringLiteral("Tabelle %1 ist unbekannt und wird nicht übertragen.").arg(f));
    }
    // With no known table the function returns before any staging table is emptied.
    if (dateien.isEmpty()) {
        p(QStringLiteral("Im Ordner %1 gibt es keine Tabellen von Wandkladde 5.").arg(QDir::toNativeSeparators(ordner)));
        return e;
    }

    auto& dm = dm1();
    try {
        // All statements up to abschliessen belong to this unit of work; the cancel path returns
        // before it and relies on everything being taken back.
        Arbeitsschritt schritt(dm);
        // A new transfer replaces what an earlier one staged.
        for (const QString& t : bekannteTabellen())
            dm.ausfuehren(QStringLiteral("DELETE FROM IMPORT_WK5_") + t);
        dm.ausfuehren(QStringLiteral("DELETE FROM IMPORT_WK5_INFO"));

        for (const QString& basis : bekannteTabellen()) {
            if (!dateien.contains(basis)) continue;
            const QString ziel = QStringLiteral("IMPORT_WK5_") + basis;
            ParadoxTabelle tab;
            const QString name = QFileInfo(dateien.value(basis)).fileName();
            // A table that cannot be opened is reported and skipped, and the other tables are
            // still transferred.
            if (!tab.oeffnen(dateien.value(basis))) {
                ++e.fehler;
                p(tab.fehler());
                continue;
            }
            const auto sp = spalten(ziel);
            // Fields by column name; the others are named once.
            QVector<int> feldSpalte;
            QStringList namen, marken, unbekannt;
            // Each Paradox field gets the index of its bound column or -1; fields with no matching
            // column, columns starting with WK6_ and repeated names are never bound.
            for (const ParadoxFeld& f : tab.felder()) {
                const QString n = f.name.toUpper();
                if (sp.contains(n) && !n.startsWith(QLatin1String("WK6_")) && !namen.contains(n)) {
                    feldSpalte.push_back(namen.size());
                    namen << n;
                    marken << QLatin1Char(':') + n;
                } else {
                    feldSpalte.push_back(-1);
                    unbekannt << f.name;
                }
            }
            if (!unbekannt.isEmpty()) {
                ++e.fehler;
                p(QStringLiteral("%1: unbekannte Felder, nicht übertragen: %2").arg(name, unbekannt.join(QStringLiteral(", "))));
            }
            if (namen.isEmpty()) {
                p(QStringLiteral("%1: kein bekanntes Feld, die Tabelle wird nicht übertragen.").arg(name));
                continue;
            }
            // One prepared insert per table; per row only the parameters are bound anew.
            FbAbfrage ins(dm.verbindung());
            ins.setSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(ziel, namen.join(u','), marken.join(u',')));
            int n = 0;
            QVector<QVariant> werte;
            for (int i = 0; i < tab.anzahl(); ++i) {
                // An unreadable record is reported and skipped; the following records are still
                // tried.
                if (!tab.zeile(i, werte)) {
                    ++e.fehler;
                    p(QStringLiteral("%1: %2").arg(name, tab.fehler()));
                    continue;
                }
                QString grund;
                QVector<QVariant> gebunden(namen.size());
                // The loop stops at the first field that sets grund, leaving later columns null,
                // but such a row is dropped anyway.
                for (int f = 0; f < werte.size() && f < feldSpalte.size() && grund.isEmpty(); ++f) {
                    const int s = feldSpalte[f];
                    if (s < 0) continue;
                    gebunden[s] = wertFuer(werte[f], sp.value(namen[s]), tab.felder()[f].name, grund);
                }
                if (!grund.isEmpty()) {
                    ++e.fehler;
                    p(QStringLiteral("%1, %2 nicht übertragen: %3").arg(name, alterSchluessel(basis, tab.felder(), werte, i), grund));
                    continue;
                }
                for (int s = 0; s < namen.size(); ++s) ins.param(namen[s], gebunden[s]);
                // A failed insert loses only this row; catching it here keeps it from reaching the
                // outer catch, which voids the whole transfer.
                try {
                    ins.ausfuehren();
                    ++n;
                } catch (const DbFehler& f) {
                    ++e.fehler;
                    p(QStringLiteral("%1, %2 nicht übertragen: %3").arg(name, alterSchluessel(basis, tab.felder(), werte, i), f.meldung()));
                }
                // The cancel request is checked after every row, whether it went in or not.
                if (abbruch && abbruch()) {
                    e.abgebrochen = true;
                    p(QStringLiteral("Übertragung abgebrochen, es wurde nichts übernommen."));
                    return e;   // the unit of work takes everything back
                }
            }
            // A table counts as transferred even when some of its rows failed; zeilen adds up only
            // the rows actually inserted.
            ++e.tabellen;
            e.zeilen += n;
            p(QStringLiteral("%1: %2 von %3 Datensätzen übertragen.").arg(name).arg(n).arg(tab.anzahl()));
        }
        // Only after all tables does the info row get a fresh job id and the folder, cut to 255
        // characters, before the unit of work is finished.
        e.jobId = dm.fctNeueGUID();
        dm.ausfuehren(QStringLiteral("INSERT INTO IMPORT_WK5_INFO (JOB_ID, ZEITSTEMPEL, INFO) VALUES (:J, CURRENT_TIMESTAMP, :I)"),
                      {{QStringLiteral("J"), e.jobId}, {QStringLiteral("I"), QDir::toNativeSeparators(ordner).left(255)}});
        schritt.abschliessen();
        e.erfolg = true;
    } catch (const DbFehler& f) {
        ++e.fehler;
        e.erfolg = false;
        e.zeilen = 0;
        p(QStringLiteral("Die Daten konnten nicht übertragen werden: ") + f.meldung());
    }
    return e;
}

} // namespace wk::import::wk5

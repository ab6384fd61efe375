/*
 * Keeps one table's rows in memory as field maps and edits them through a buffer. oeffnen and
 * aktualisieren load rows through lesen, while bearbeiten and einfuegen copy the current row or a
 * blank one into puffer_. setzeWert changes the buffer, and post writes it with an insert or
 * update, re-reads the row and sends a change notice through melden. Every change of state passes
 * through setzeZustand, which runs the zustandGeaendert hooks and emits zustandWechsel. post and
 * loeschen open an Arbeitsschritt when the dataset uses the main module's connection, so their
 * statement joins that unit of work.
 */
#include "db/Datensatz.h"

#include "db/DM1.h"

namespace wk::db {

Datensatz::Datensatz(FbVerbindung& v, Definition def, QObject* parent)
    : QObject(parent), v_(v), def_(std::move(def))
{
    // Upper-casing the column names once lets later comparisons with upper-case names such as "ID"
    // and the result's field names match, however the definition spelled them.
    for (QString& s : def_.spalten) s = s.toUpper();
    def_.auswahlSpalte = def_.auswahlSpalte.toUpper();
    // The table name is pasted into SQL text rather than bound as a parameter, so an empty name or
    // one containing a blank is refused before any statement is built.
    if (def_.tabelle.contains(QLatin1Char(' ')) || def_.tabelle.isEmpty())
        throw DbFehler(QStringLiteral("Ungültiger Tabellenname"));
}

// Builds "select * from TABELLE", adds " where SPALTE = :WERT" and binds wert only when a column
// is given, then appends the definition's order. Each row becomes a map keyed by the result's
// field names, and those names are also kept for alleSpalten.
QVector<QVariantMap> Datensatz::lesen(const QString& spalte, const QVariant& wert)
{
    FbAbfrage q(v_);
    QString sql = QStringLiteral("select * from %1").arg(def_.tabelle);
    if (!spalte.isEmpty()) sql += QStringLiteral(" where %1 = :WERT").arg(spalte);
    if (!def_.sortierung.isEmpty()) sql += QStringLiteral(" order by ") + def_.sortierung;
    q.setSql(sql);
    if (!spalte.isEmpty()) q.param(QStringLiteral("WERT"), wert);
    q.oeffnen();
    QStringList felder;
    for (int i = 0; i < q.feldAnzahl(); ++i) felder << q.feldName(i);
    spaltenDerZeile_ = felder;
    QVector<QVariantMap> rows;
    // q.oeffnen has already fetched the first row, so each pass reads the current row before
    // moving on.
    while (!q.eof()) {
        QVariantMap m;
        for (int i = 0; i < felder.size(); ++i) m.insert(felder[i], q.wert(i));
        rows.append(m);
        q.weiter();
    }
    return rows;
}

// auswahlWert_ is kept for aktualisieren and einfuegen. Opening drops any pending buffer without
// running nachAbbruch and lands on the first row, or on -1 when nothing matched.
void Datensatz::oeffnen(const QVariant& wert)
{
    auswahlWert_ = wert;
    const bool alle = def_.auswahlSpalte.isEmpty();
    zeilen_ = lesen(alle ? QString() : def_.auswahlSpalte, wert);
    pos_ = zeilen_.isEmpty() ? -1 : 0;
    puffer_.clear();
    setzeZustand(Zustand::Anzeigen);
}

void Datensatz::schliessen()
{
    zeilen_.clear();
    puffer_.clear();
    pos_ = -1;
    setzeZustand(Zustand::Inaktiv);
}

void Datensatz::aktualisieren()
{
    // The current key is taken before re-reading. After the re-read the position falls back to the
    // first row, and suche moves it back to that key only if the row still exists.
    QVariant id = pos_ >= 0 ? zeilen_[pos_].value(QStringLiteral("ID")) : QVariant();
    zeilen_ = lesen(def_.auswahlSpalte.isEmpty() ? QString() : def_.auswahlSpalte, auswahlWert_);
    pos_ = zeilen_.isEmpty() ? -1 : 0;
    if (id.isValid()) suche(QStringLiteral("ID"), id);
}

bool Datensatz::gehezu(int index)
{
    // Leaving a row posts a pending edit first. If that post throws, the position stays where it
    // was; if it succeeds but the index is out of range, the edit is saved and false is returned.
    if (bearbeitet()) post();
    if (index < 0 || index >= zeilen_.size()) return false;
    pos_ = index;
    return true;
}

bool Datensatz::suche(const QString& spalte, const QVariant& wert)
{
    const QString s = gross(spalte);
    // Linear scan of the loaded rows: the first match wins, and no match leaves the position
    // unchanged.
    for (int i = 0; i < zeilen_.size(); ++i)
        if (zeilen_[i].value(s) == wert) { pos_ = i; return true; }
    return false;
}

void Datensatz::bearbeiten()
{
    // A second bearbeiten while editing or inserting keeps the existing buffer instead of
    // overwriting it from the row.
    if (bearbeitet()) return;
    if (pos_ < 0) throw DbFehler(QStringLiteral("%1: kein Datensatz zum Bearbeiten").arg(def_.name));
    puffer_ = zeilen_[pos_];
    setzeZustand(Zustand::Bearbeiten);
}

void Datensatz::einfuegen()
{
    // Starting an insert discards a pending edit through abbrechen, so the nachAbbruch hooks run.
    if (bearbeitet()) abbrechen();
    puffer_.clear();
    // Each written column starts as null, so post binds NULL for every column the form does not
    // set. Columns outside spalten are absent from the buffer and read as invalid.
    for (const QString& s : def_.spalten) puffer_.insert(s, QVariant());
    // A dataset opened by a parent column gives the new row that parent value. One opened by ID is
    // excluded, because the new row gets its own key.
    if (!def_.auswahlSpalte.isEmpty() && def_.auswahlSpalte != QLatin1String("ID") && auswahlWert_.isValid())
        puffer_.insert(def_.auswahlSpalte, auswahlWert_);
    setzeZustand(Zustand::Einfuegen);
}

QVariant Datensatz::wert(const QString& spalte) const
{
    const QString s = gross(spalte);
    // While editing or inserting, values come only from the buffer, so changes are visible before
    // post.
    if (bearbeitet()) return puffer_.value(s);
    if (pos_ < 0) return {};
    return zeilen_[pos_].value(s);
}

QString Datensatz::text(const QString& spalte) const
{
    QVariant w = wert(spalte);
    // Dates are formatted as dd.MM.yyyy; everything else goes through QVariant::toString, so a
    // null column gives an empty string.
    if (w.typeId() == QMetaType::QDate) return w.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return w.toString();
}

qint64 Datensatz::zahl(const QString& spalte) const { return wert(spalte).toLongLong(); }

void Datensatz::setzeWert(const QString& spalte, const QVariant& wert)
{
    // The first setzeWert starts an edit on its own; with no current row, bearbeiten throws.
    if (!bearbeitet()) bearbeiten();
    const QString s = gross(spalte);
    // An equal value already in the buffer emits nothing. An absent column is always inserted and
    // reported, even when the value is null.
    if (puffer_.value(s) == wert && puffer_.contains(s)) return;
    puffer_.insert(s, wert);
    Q_EMIT wertGeaendert(s);
}

std::optional<Arbeitsschritt> Datensatz::schrittBeginnen()
{
    // A post or delete is a unit of work of its own (or part of the caller's).
    TDM1* dm = dm1WennDa();
    // A step is opened only when the main module exists and this dataset uses its connection;
    // otherwise the post or delete runs without one.
    if (!dm || &dm->verbindung() != &v_) return std::nullopt;
    return std::optional<Arbeitsschritt>(std::in_place, *dm);
}

void Datensatz::post()
{
    if (!bearbeitet()) return;
    auto schritt = schrittBeginnen();
    // vorPost runs first, so hooks can fill columns such as a parent key before the key is drawn
    // and the texts are checked.
    for (auto& f : vorPost) f(*this);

    const bool neu = zustand_ == Zustand::Einfuegen;
    QStringList spalten = def_.spalten;
    if (neu && def_.nurAendern)
        throw DbFehler(QStringLiteral("%1: Einfügen nicht vorgesehen").arg(def_.name));
    // With einfuegenOhneSchluessel the ID column is left out of the insert, and the database's
    // value still comes back through RETURNING ID.
    if (neu && def_.einfuegenOhneSchluessel) spalten.removeAll(QStringLiteral("ID"));
    if (neu && !def_.einfuegenOhneSchluessel && spalten.contains(QStringLiteral("ID"))
        && puffer_.value(QStringLiteral("ID")).isNull()) {
        // Draw the key from the table's generator, as the program does for new records.
        puffer_.insert(QStringLiteral("ID"), v_.generator(QStringLiteral("GEN_%1_ID").arg(def_.tabelle)));
    }

    // Checking the final column list stops the post with a German message before any statement
    // reaches the database.
    pruefen(spalten);

    FbAbfrage q(v_);
    QVariant id;
    if (neu) {
        QStringList marken;
        for (const QString& s : spalten) marken << QLatin1Char(':') + s;
        q.setSql(QStringLiteral("insert into %1 (%2) values (%3) returning ID")
                     .arg(def_.tabelle, spalten.join(QStringLiteral(", ")), marken.join(QStringLiteral(", "))));
        for (const QString& s : spalten) q.param(s, puffer_.value(s));
        // The insert is not a select, so oeffnen executes it and makes the single RETURNING row
        // current.
        q.oeffnen();
        id = q.wert(QStringLiteral("ID"));
    } else {
        QStringList sets;
        for (const QString& s : spalten)
            if (s != QLatin1String("ID")) sets << s + QStringLiteral(" = :") + s;
        // An update never writes ID; the row is found by the key it had when loaded.
        id = zeilen_[pos_].value(QStringLiteral("ID"));
        q.setSql(QStringLiteral("update %1 set %2 where ID = :OLD_ID").arg(def_.tabelle, sets.join(QStringLiteral(", "))));
        for (const QString& s : spalten)
            if (s != QLatin1String("ID")) q.param(s, puffer_.value(s));
        q.param(QStringLiteral("OLD_ID"), id);
        q.ausfuehren();
    }
    // Frees the statement before lesen opens its own query on the same connection.
    q.leeren();

    // Re-read the row by key: the database fills derived columns.
    QVector<QVariantMap> neuGelesen = lesen(QStringLiteral("ID"), id);
    // If the re-read finds nothing, the buffer itself is stored as the row.
    QVariantMap zeile = neuGelesen.isEmpty() ? puffer_ : neuGelesen.first();
    QVariantMap vorher;
    if (neu) {
        // A dataset opened by key now stands on the new row.
        if (def_.auswahlSpalte == QLatin1String("ID")) auswahlWert_ = id;
        // A new row is appended at the end whatever the sort order, and becomes the current row.
        zeilen_.append(zeile);
        pos_ = zeilen_.size() - 1;
    } else {
        // The old row is kept so melden can tell whether the record moved to another parent.
        vorher = zeilen_[pos_];
        zeilen_[pos_] = zeile;
    }
    puffer_.clear();
    setzeZustand(Zustand::Anzeigen);
    for (auto& f : nachPost) f(*this);
    melden(neu ? Vorgang::Angelegt : Vorgang::Geaendert, zeile, vorher);
    // The step is closed only after the hooks and the notice, so all of them run inside the same
    // unit of work.
    if (schritt) schritt->abschliessen(false);
}

void Datensatz::melden(Vorgang vorgang, const QVariantMap& zeile, const QVariantMap& vorher)
{
    // A dataset with meldeSpalte reports the record named by that column as changed, even when its
    // own row was inserted or deleted. Without a parent column, eltern is 0.
    if (!def_.meldet) return;
    const int eltern = def_.elternSpalte.isEmpty() ? 0 : zeile.value(def_.elternSpalte).toInt();
    if (!def_.meldeSpalte.isEmpty()) {
        Aenderungen::instanz().melden(def_.art, zeile.value(def_.meldeSpalte).toInt(), Vorgang::Geaendert, eltern);
        return;
    }
    Aenderung a;
    a.art = def_.art;
    a.id = zeile.value(QStringLiteral("ID")).toInt();
    a.vorgang = vorgang;
    a.eltern = eltern;
    // A changed parent (or place below it) moves the record: whoever shows it
    // where it was takes it from there.
    if (vorgang == Vorgang::Geaendert && !def_.elternSpalte.isEmpty() && !vorher.isEmpty()) {
        // Example: a row whose parent column goes from 3 to 5 is reported as Verschoben with
        // altesEltern 3. Values are compared through toInt, so null and 0 count as equal.
        bool verschoben = false;
        for (const QString& s : QStringList{def_.elternSpalte} + def_.lageSpalten)
            if (vorher.value(s).toInt() != zeile.value(s).toInt()) verschoben = true;
        if (verschoben) {
            a.vorgang = Vorgang::Verschoben;
            a.altesEltern = vorher.value(def_.elternSpalte).toInt();
        }
    }
    Aenderungen::instanz().melden(a);
}

void Datensatz::pruefen(const QStringList& spalten)
{
    for (const QString& s : spalten) {
        const QVariant w = puffer_.value(s);
        // Only string values are checked. Characters outside Latin-1 are tested first, then the
        // length against the column's declared character length. A length of 0 (unknown column)
        // skips the length test. Example: max 50 and a 60-character text give a message showing
        // its first 30 characters.
        if (w.typeId() != QMetaType::QString) continue;
        const QString t = w.toString();
        const QString fremd = nichtLatin1(t);
        if (!fremd.isEmpty()) throw TextFehler(fremd);
        const int max = v_.spaltenLaenge(def_.tabelle, s);
        if (max > 0 && t.size() > max)
            throw DbFehler(QStringLiteral("Der Text \u201E%1\u2026\u201C ist zu lang: höchstens %2 Zeichen.")
                               .arg(t.left(30)).arg(max));
    }
}

void Datensatz::abbrechen()
{
    // The nachAbbruch hooks run only when there was an edit to cancel.
    if (!bearbeitet()) return;
    puffer_.clear();
    setzeZustand(Zustand::Anzeigen);
    for (auto& f : nachAbbruch) f(*this);
}

void Datensatz::loeschen()
{
    // Deleting during an insert only drops the buffer, with no statement. Without a current row
    // nothing happens.
    if (zustand_ == Zustand::Einfuegen) { abbrechen(); return; }
    if (pos_ < 0) return;
    auto schritt = schrittBeginnen();
    FbAbfrage q(v_);
    q.setSql(QStringLiteral("delete from %1 where ID = :OLD_ID").arg(def_.tabelle));
    q.param(QStringLiteral("OLD_ID"), zeilen_[pos_].value(QStringLiteral("ID")));
    q.ausfuehren();
    const QVariantMap alt = zeilen_[pos_];
    zeilen_.remove(pos_);
    // The position stays on the same index, which now holds the next row, or moves to the new last
    // row. Example: 3 rows, deleting index 2 leaves index 1; deleting the only row leaves -1.
    if (pos_ >= zeilen_.size()) pos_ = zeilen_.size() - 1;
    puffer_.clear();
    setzeZustand(Zustand::Anzeigen);
    melden(Vorgang::Geloescht, alt);
    if (schritt) schritt->abschliessen(false);
}

void Datensatz::setzeZustand(Zustand z)
{
    // Setting the state it already has runs no hooks and emits nothing. The hooks run before the
    // signal.
    if (zustand_ == z) return;
    zustand_ = z;
    for (auto& f : zustandGeaendert) f(*this);
    Q_EMIT zustandWechsel(z);
}

} // namespace wk::db

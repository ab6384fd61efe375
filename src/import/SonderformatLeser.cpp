/*
 * Turns each CSV record into a Satz of column values for the staging table. naechster takes a
 * record from CsvLeser and passes blank and unreadable records through as such. The first readable
 * record may be a title row; if istKopfzeile accepts it, it replaces the position-to-column map.
 * Every other record has its fields placed by that map and checked by wertePruefen. The map and
 * the running count of non-blank lines carry over from record to record.
 */
#include "import/SonderformatLeser.h"

#include <QSet>
#include <array>
#include <optional>

namespace wk::import {

QString inZeichen(const QString& s) { return QStringLiteral("\u201E") + s + QStringLiteral("\u201C"); }

namespace {
// A first record whose fields are mostly column titles and holds no date.
bool istKopfzeile(const QStringList& felder)
{
    int titel = 0, werte = 0;
    for (const QString& f : felder) {
        if (f.isEmpty()) continue;
        ++werte;
        if (spalteZuTitel(f) >= 0) ++titel;
        const Datierung d = datierungLesen(f);
        if (d.datum.isValid()) return false;
    }
    return titel >= 2 && titel * 2 >= werte;
}
} // namespace

SonderformatLeser::SonderformatLeser(QIODevice& geraet) : csv_(geraet), zuordnung_(DateiFelder)
{
    // Until a title row says otherwise, field i goes to column i; fields past the twentieth have
    // no entry and are dropped by the loop in naechster.
    for (int i = 0; i < DateiFelder; ++i) zuordnung_[i] = i;
}

bool SonderformatLeser::naechster(Satz& s)
{
    CsvLeser::Datensatz d;
    if (!csv_.naechster(d)) return false;
    s = Satz{};
    s.zeile = d.zeile;
    s.text = d.text.trimmed();
    // Every non-blank line inside the record counts, so a cell written over three lines moves the
    // position by three.
    for (const QString& z : d.text.split(u'\n'))
        if (!z.trimmed().isEmpty()) ++position_;
    s.position = position_;
    if (d.leer) {
        s.leer = true;
        return true;
    }
    if (!d.fehler.isEmpty()) {
        s.fehler = d.fehler + QStringLiteral(", Zeile nicht auswertbar: ") + s.text;
        return true;
    }
    if (!d.hinweis.isEmpty()) s.hinweise << d.hinweis + QStringLiteral(": ") + s.text;
    // erster_ is cleared only by a record that gets this far, so blank or unreadable lines before
    // the title row do not stop it being recognised.
    if (erster_) {
        erster_ = false;
        if (kopfzeileLesen(d.felder, s)) return true;
    }

    std::array<QString, SpaltenAnzahl> w;
    bool etwas = false;
    for (int i = 0; i < d.felder.size() && i < zuordnung_.size(); ++i) {
        int spalte = zuordnung_[i];
        if (spalte < 0 || d.felder[i].isEmpty()) continue;
        // A quality field holding a GUID is moved to the matching GUID column; anything else stays
        // a quality value.
        if (spalte == QGipfel && !guidLesen(d.felder[i]).isEmpty()) spalte = GipfelGuid;
        else if (spalte == QWeg && !guidLesen(d.felder[i]).isEmpty()) spalte = WegGuid;
        w[size_t(spalte)] = d.felder[i];
        etwas = true;
    }
    if (!etwas) {
        s.fehler = QStringLiteral("Zeile nicht auswertbar: ") + s.text;
        return true;
    }
    // When a value is refused the values are dropped, so nothing of this record is staged.
    if (const QString grund = wertePruefen(w, s); !grund.isEmpty()) {
        s.fehler = grund + QStringLiteral(", Zeile nicht übertragen");
        s.werte.clear();
    }
    return true;
}

bool SonderformatLeser::kopfzeileLesen(const QStringList& felder, Satz& s)
{
    if (!istKopfzeile(felder)) return false;
    // Fields that name a column are placed first, and the first field naming a column wins. An
    // unnamed field at position i below 20 then gets column i unless a title took it: in
    // "Gipfel;Datum;X", X goes to column 2. Data fields beyond the title row's length get no
    // column.
    QVector<int> neu(felder.size(), -1);
    QSet<int> belegt;
    for (int i = 0; i < felder.size(); ++i)
        if (const int spalte = spalteZuTitel(felder[i]); spalte >= 0 && !belegt.contains(spalte)) {
            neu[i] = spalte;
            belegt.insert(spalte);
        }
    QStringList ohne;
    for (int i = 0; i < felder.size(); ++i) {
        if (neu[i] >= 0) continue;
        if (i < DateiFelder && !belegt.contains(i)) {
            neu[i] = i;
            belegt.insert(i);
        } else if (!felder[i].isEmpty()) {
            ohne << inZeichen(felder[i]);
        }
    }
    zuordnung_ = neu;
    s.kopfzeile = true;
    s.hinweise << QStringLiteral("Kopfzeile erkannt und übersprungen");
    if (!ohne.isEmpty()) s.hinweise << QStringLiteral("Spalten nicht übernommen: ") + ohne.join(QStringLiteral(", "));
    return true;
}

// The values as the staging table takes them; the reason when one cannot be
// held. A quality number that is no number stays empty with a hint.
QString SonderformatLeser::wertePruefen(const std::array<QString, SpaltenAnzahl>& w, Satz& s) const
{
    // The Latin-1 check comes first for every column, and the first refused value ends the check
    // with its reason.
    s.werte = QVector<QVariant>(SpaltenAnzahl);
    for (int spalte = 0; spalte < SpaltenAnzahl; ++spalte) {
        const QString& v = w[size_t(spalte)];
        if (v.isEmpty()) continue;
        if (const QString fremd = nichtLatin1(v); !fremd.isEmpty())
            return QStringLiteral("%1 enthält Zeichen, die die Datenbank nicht speichern kann: %2").arg(spaltenTitel(spalte), fremd);
        if (spalte == QGipfel || spalte == QWeg || spalte == Si) {
            const auto q = spalte == Si ? std::optional<int>() : qualitaetLesen(v);
            bool ok = false;
            const int n = q ? *q : v.toInt(&ok);
            if (q || ok)
                s.werte[spalte] = n;
            else
                s.hinweise << QStringLiteral("%1 %2 nicht gelesen, bleibt leer").arg(spaltenTitel(spalte), inZeichen(v));
            continue;
        }
        const int max = laengen_.value(spaltenName(spalte), 0);
        if (max > 0 && v.size() > max)
            return QStringLiteral("%1 ist länger als die Datenbank speichern kann (%2 statt höchstens %3 Zeichen)")
                .arg(spaltenTitel(spalte))
                .arg(v.size())
                .arg(max);
        s.werte[spalte] = v;
    }
    return {};
}

} // namespace wk::import

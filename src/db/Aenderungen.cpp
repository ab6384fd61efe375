/*
 * Collects change notices and ties them to savepoint-based units of work on one database
 * transaction. The single Aenderungen instance emits a notice at once, or appends it to the
 * innermost level of ebenen_ while any Arbeitsschritt is open. Each Arbeitsschritt pushes a
 * savepoint and a level when it is built. abschliessen releases the savepoint and folds the
 * level's notices into the enclosing level; at the outermost level it also commits when asked and
 * emits the notices. zuruecknehmen and the destructor roll back to the savepoint and drop the
 * level. Only the outermost step starts the undo journal and hands its rows to Rueckgaengig.
 */
#include "db/Aenderungen.h"
#include "db/Stapelmeldung.h"

#include "db/DM1.h"
#include "db/Rueckgaengig.h"

#include <QDebug>

namespace wk::db {

QString beschreibung(const Aenderung& a)
{
    // Indexed by int(a.vorgang), so these six strings must follow the Vorgang order from Angelegt
    // to Stapel; a new Vorgang needs its string here. Example: Verschoben is 3 and reads
    // "verschoben".
    static const char* vorgaenge[] = {"angelegt", "geändert", "gelöscht", "verschoben", "umnummeriert", "Stapel"};
    // Example: a changed route with id 12 and eltern 5 reads "7 #12 geändert unter 5".
    QString t = QStringLiteral("%1 #%2 %3").arg(int(a.art)).arg(a.id).arg(QString::fromUtf8(vorgaenge[int(a.vorgang)]));
    if (a.eltern) t += QStringLiteral(" unter %1").arg(a.eltern);
    if (a.altesEltern) t += QStringLiteral(" (vorher %1)").arg(a.altesEltern);
    return t;
}

// A batch notice that touches every Satzart, so any listener reloads everything; a new Satzart
// must be added to this set to be covered.
Aenderung allesGeaendert()
{
    Aenderung a;
    a.vorgang = Vorgang::Stapel;
    a.arten = {Satzart::Land,      Satzart::Region,     Satzart::Gebiet,      Satzart::Gruppe,   Satzart::Gipfel,
               Satzart::Weg,       Satzart::Begehung,   Satzart::Kommentar,   Satzart::Markierung,
               Satzart::Markierungstyp, Satzart::Person, Satzart::Tag,        Satzart::Seilschaft,
               Satzart::Nutzer,    Satzart::Lesezeichen, Satzart::Tagesnotiz, Satzart::Eigenschaft,
               Satzart::Stil,      Satzart::Startpunkt, Satzart::Statistik,   Satzart::Katalog};
    return a;
}

Aenderungen& Aenderungen::instanz()
{
    static Aenderungen a;
    return a;
}

void Aenderungen::melden(const Aenderung& a)
{
    // While a step is open the notice goes only to the innermost level. It reaches listeners when
    // the outermost step finishes, and it is lost if any enclosing step is rolled back.
    if (!ebenen_.isEmpty()) {
        ebenen_.last().gesammelt.append(a);
        return;
    }
    Q_EMIT geaendert(a);
}

void Aenderungen::melden(Satzart art, int id, Vorgang vorgang, int eltern, int altesEltern)
{
    Aenderung a;
    a.art = art;
    a.id = id;
    a.vorgang = vorgang;
    a.eltern = eltern;
    a.altesEltern = altesEltern;
    melden(a);
}

namespace {
// Folds a level's notices into one Stapel notice: plain notices add their art, and nested batches
// add all their arten. Example: a new route, a changed ascent and a batch of {Person} give one
// Stapel with {Weg, Begehung, Person}.
Aenderung stapelAus(const QList<Aenderung>& liste)
{
    Aenderung s;
    s.vorgang = Vorgang::Stapel;
    for (const Aenderung& a : liste) {
        if (a.vorgang == Vorgang::Stapel) s.arten.unite(a.arten);
        else s.arten.insert(a.art);
    }
    return s;
}
} // namespace

Arbeitsschritt::Arbeitsschritt(Art art) : Arbeitsschritt(dm1(), art) {}

Arbeitsschritt::Arbeitsschritt(const QString& name, Art art) : Arbeitsschritt(dm1(), name, art) {}

Arbeitsschritt::Arbeitsschritt(TDM1& dm, const QString& name, Art art) : Arbeitsschritt(dm, art)
{
    titel_ = name;
}

Arbeitsschritt::Arbeitsschritt(TDM1& dm, Art art) : dm_(dm)
{
    auto& n = Aenderungen::instanz();
    // The name comes from the nesting depth, so the outermost step's savepoint is always
    // WK_SCHRITT_0, which TDM1::rollbackRetaining rolls back to.
    name_ = QStringLiteral("WK_SCHRITT_%1").arg(dm_.schritte_);
    // The outermost step clears the commit request and the discard mark left over from earlier
    // work.
    if (dm_.schritte_ == 0) {
        dm_.commitVerlangt_ = false;
        dm_.verworfen_ = false;
    }
    // If the savepoint fails, the constructor throws before schritte_ or ebenen_ change, so no
    // level is left behind.
    dm_.verbindung().ausfuehren(QStringLiteral("SAVEPOINT ") + name_);
    // Only the outermost step records for undo, and only while Rueckgaengig is recording.
    if (dm_.schritte_ == 0 && Rueckgaengig::instanz().aufzeichnen()) journal_ = journal::starten(dm_);
    ++dm_.schritte_;
    Aenderungen::Ebene e;
    e.stapel = art == Art::Stapel;
    n.ebenen_.append(e);
}

Arbeitsschritt::~Arbeitsschritt()
{
    // A step that was finished or rolled back does nothing here; errors are logged because a
    // destructor must not throw.
    if (!offen_) return;
    try {
        zuruecknehmen();
    } catch (const std::exception& e) {
        qWarning() << "Arbeitsschritt nicht zurückgenommen:" << e.what();
    }
}

void Arbeitsschritt::zuruecknehmen()
{
    if (!offen_) return;
    // The step is closed and its level removed before any SQL runs, so the nesting state stays
    // consistent even if the rollback throws.
    offen_ = false;
    auto& n = Aenderungen::instanz();
    if (!n.ebenen_.isEmpty()) n.ebenen_.removeLast();
    --dm_.schritte_;
    // When verworfen_ is set, TDM1 has already rolled back to the outermost savepoint, so this
    // step's savepoint needs no separate rollback.
    if (!dm_.verworfen_ && dm_.verbunden())
        dm_.verbindung().ausfuehren(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name_);
    // The last step to close clears the discard mark for the next unit of work.
    if (dm_.schritte_ == 0) dm_.verworfen_ = false;
    if (journal_ && dm_.verbunden()) journal::beenden(dm_);
    journal_ = 0;
}

void Arbeitsschritt::abschliessen(bool commit)
{
    if (!offen_) return;
    auto& n = Aenderungen::instanz();
    if (dm_.verworfen_) {
        // Someone inside rolled everything back: nothing to release or report.
        zuruecknehmen();
        return;
    }
    // The journal rows go before the commit: they are never written for good.
    Schritt aufgezeichnet;
    bool zuGross = false;
    if (journal_) {
        try {
            // On a journal error the step is rolled back and the error passed on, so no notice
            // goes out.
            aufgezeichnet = journal::lesenUndLoeschen(dm_, journal_, &zuGross);
            journal::beenden(dm_);
        } catch (...) {
            zuruecknehmen();
            throw;
        }
    }
    dm_.verbindung().ausfuehren(QStringLiteral("RELEASE SAVEPOINT ") + name_);
    offen_ = false;
    --dm_.schritte_;
    Aenderungen::Ebene e = n.ebenen_.takeLast();
    // A Stapel level with notices collapses into one Stapel notice, and a plain level passes its
    // list unchanged. An empty Stapel level sends nothing.
    QList<Aenderung> raus = e.stapel && !e.gesammelt.isEmpty() ? QList<Aenderung>{stapelAus(e.gesammelt)} : e.gesammelt;
    // In an inner step the notices move to the parent level and nothing is committed or emitted,
    // so the commit argument only matters for the outermost step.
    if (!n.ebenen_.isEmpty()) {
        n.ebenen_.last().gesammelt.append(raus);
        return;
    }
    // commitVerlangt_ records a TDM1::commitRetaining made inside the step, so that request is
    // honoured even with commit false. schritte_ is now 0, so this call really commits.
    const bool festschreiben = commit || dm_.commitVerlangt_;
    if (festschreiben) {
        dm_.commitVerlangt_ = false;
        dm_.commitRetaining();
    }
    if (journal_) {
        journal_ = 0;
        auto& r = Rueckgaengig::instanz();
        // When the journal was too large, the undo history is cleared instead of keeping an
        // incomplete step.
        if (zuGross) {
            r.leeren(QStringLiteral("zu viele Änderungen"));
        } else if (!aufgezeichnet.zeilen.isEmpty()) {
            // The step's own title wins; otherwise the name comes from the notices it collected.
            aufgezeichnet.name = titel_.isEmpty() ? schrittName(e.gesammelt) : titel_;
            r.schrittAufgezeichnet(aufgezeichnet, festschreiben);
        }
    }
    // Notices go out last, after the commit and the undo record, so listeners read committed data.
    for (const Aenderung& a : raus) Q_EMIT n.geaendert(a);
}

} // namespace wk::db

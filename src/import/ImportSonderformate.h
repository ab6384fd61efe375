#pragma once
// Import of special formats: a semicolon-separated ascent list, one ascent a
// line, as spreadsheets save it. "Öffnen" stages the file in
// IMPORT_SONDERFORMATE; "Importieren" turns the staged rows into ascents of the
// current person, finding or creating regions, areas, summits, routes and
// partners. Without widgets: the window shows what the Anzeige callbacks tell.
#include <QSet>
#include <QString>
#include <functional>

namespace wk::import {

// What the import window shows while the work runs.
struct ImportAnzeige {
    std::function<void(const QString&)> protokoll;   // one line of the protocol box
    std::function<void(const QString&)> anzahl;      // first label (line or row count)
    std::function<void(const QString&)> zeile;       // second label (current row)
    std::function<void(const QString&)> zeit;        // third label (time estimate)
    std::function<void(int)> maximum;
    std::function<void(int)> position;
    // Asked after every row; lets pending events run. true: stop.
    std::function<bool()> abbruch;
};

class TImportSonderformate {
public:
    explicit TImportSonderformate(ImportAnzeige anzeige = {});

    // "bei unbekanntenTeilnehmern nachfragen"
    bool nachfragen = false;
    // "kurzes Protokoll anzeigen": only errors and important hints
    bool kurzesProtokoll = true;
    // The run only counts: at its end everything is taken back (the preview).
    bool probelauf = false;
    // A country the lookup does not find is created (logbooks of other sites).
    bool laenderAnlegen = false;

    struct Laden {
        bool geoeffnet = false;
        int zeilen = 0;        // lines not blank
        int uebertragen = 0;   // rows in the staging table
        int fehler = 0;
    };
    // "Öffnen": replaces the staging table's rows by the file's records.
    Laden laden(const QString& datei);

    struct Ergebnis {
        int zeilen = 0;          // staged rows walked
        int begehungen = 0;      // ascents created
        int vorhanden = 0;       // rows whose ascent the log already held
        int fehler = 0;          // rows not imported, and partner errors
        int hinweise = 0;
        int laenderNeu = 0;
        int regionenNeu = 0, gebieteNeu = 0, gipfelNeu = 0, wegeNeu = 0, personenNeu = 0;
        bool abgebrochen = false;
        bool fehlgeschlagen = false;   // the run failed as a whole: nothing kept
    };
    // "Importieren": all or nothing; a cancel or a failure of the run keeps nothing.
    Ergebnis importieren();

    // Names for which the user declined to create a person; kept while the
    // window lives (the window clears them when opened from the menu).
    const QSet<QString>& abgelehnteNamen() const { return abgelehnt_; }
    void abgelehnteVergessen() { abgelehnt_.clear(); }

private:
    void protokoll(const QString& zeile) const;
    ImportAnzeige a_;
    QSet<QString> abgelehnt_;
};

} // namespace wk::import

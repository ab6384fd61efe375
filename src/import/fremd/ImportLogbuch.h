#pragma once
// Import of logbooks exported by other climbing sites: the file is read by
// the reader of its site, staged in IMPORT_SONDERFORMATE with the site's
// ascent keys, and imported by the special-format import: first as a preview
// that counts what it would create and then takes everything back, then for
// real when the user confirms.
#include "import/ImportSonderformate.h"
#include "import/fremd/Logbuecher.h"

namespace wk::import::fremd {

class TImportLogbuch {
public:
    explicit TImportLogbuch(ImportAnzeige anzeige = {});

    bool nachfragen = false;        // ask before creating a partner
    bool kurzesProtokoll = true;

    struct Laden {
        Logbuchformat format = Logbuchformat::Unbekannt;
        int zeilen = 0;         // records below the title row
        int uebertragen = 0;    // rows staged
        int fehler = 0;
    };
    // Reads and stages the file; a file of no known site gets one message.
    Laden laden(const QString& datei);
    // What the import would do; nothing is kept.
    TImportSonderformate::Ergebnis vorschau();
    // The import itself, all or nothing.
    TImportSonderformate::Ergebnis importieren();

    // "Neu: 3 Länder, 1 Region, ...\nSchon vorhanden: 1 Begehung. Übersprungen: 0 Zeilen ..."
    static QString vorschauText(const TImportSonderformate::Ergebnis& e);

    TImportSonderformate& sonderformate() { return import_; }

private:
    void protokoll(const QString& t) const;
    ImportAnzeige a_;
    TImportSonderformate import_;
    int ladeFehler_ = 0;   // lines the load refused: they count as skipped lines of the run
};

} // namespace wk::import::fremd

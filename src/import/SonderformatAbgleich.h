#pragma once
// The matching half of the import of special formats: the staged rows of
// IMPORT_SONDERFORMATE turned into ascents of the current person, with the
// places, routes and partners they name found or made. The reading half is
// import/SonderformatLeser.h.
#include "db/Aenderungen.h"
#include "db/Fb.h"
#include "import/ImportSonderformate.h"
#include "import/Sonderformat.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <array>
#include <functional>
#include <memory>

namespace wk::import {

// Character lengths of a table's text columns (0: no limit, e.g. a blob).
QHash<QString, int> spaltenLaengen(const QString& tabelle);

// One staged row.
struct Importzeile {
    int r = 0;   // line of the file
    std::array<QString, SpaltenAnzahl> w;
    int gipfelId = 0;
    int quelle = 0;      // QUELLEN key of the site the row comes from
    QString fremdId;     // the site's key of the ascent
    const QString& operator[](int s) const { return w[size_t(s)]; }
};

// Thrown inside a row: the row ends, its changes are taken back.
struct ZeileFehler {
    QString text;
};

// A staged row as the query over IMPORT_SONDERFORMATE gives it.
Importzeile zeileLesen(const wk::db::FbAbfrage& q);

// Matches the staged rows to the logbook, one "Importieren" long: finds
// countries, regions, areas, summits, routes and partners by name as a user
// types them, makes what is missing and the ascent. Holds the prepared
// statements, what was found or made so far, and the numbers for the protocol.
class Abgleich {
public:
    Abgleich(TImportSonderformate::Ergebnis& e, std::function<void(const QString&)> protokoll, bool kurz, bool nachfragen,
             QSet<QString>& abgelehnt);

    void zeileImportieren(const Importzeile& z);
    bool laenderAnlegen = false;
    // A row that failed is taken back in the database; what the run
    // remembered from it goes too.
    void zeileAnfangen()
    {
        journal_.clear();
        mengenJournal_.clear();
        meldungen_.clear();
        vorher_ = e_;
        qSicherung_->ausfuehren();
    }
    void zeileAbschliessen()
    {
        qFreigeben_->ausfuehren();
        for (const wk::db::Aenderung& a : meldungen_) wk::db::Aenderungen::instanz().melden(a);
    }
    void zeileVerwerfen()
    {
        qZurueck_->ausfuehren();
        qFreigeben_->ausfuehren();
        for (const auto& [h, k] : journal_) h->remove(k);
        for (const auto& [m, id] : mengenJournal_) m->remove(id);
        const int fehler = e_.fehler, hinweise = e_.hinweise;
        e_ = vorher_;
        e_.fehler = fehler;
        e_.hinweise = hinweise;
    }

private:
    // Notices of a row go out only when the row is kept.
    void melden(wk::db::Satzart art, int id, wk::db::Vorgang vorgang, int eltern = 0)
    {
        wk::db::Aenderung a;
        a.art = art;
        a.id = id;
        a.vorgang = vorgang;
        a.eltern = eltern;
        meldungen_.append(a);
    }
    void merken(QHash<QString, int>& h, const QString& k, int id)
    {
        if (!h.contains(k)) journal_.append({&h, k});
        h.insert(k, id);
    }
    void merken(QSet<int>& m, int id)
    {
        if (!m.contains(id)) mengenJournal_.append({&m, id});
        m.insert(id);
    }

    void hinweis(const Importzeile& z, const QString& text)
    {
        ++e_.hinweise;
        protokoll_(QStringLiteral("[Hinweis][%1] ").arg(z.r) + text);
    }
    void voll(const QString& text)
    {
        if (!kurz_) protokoll_(text);
    }
    static void werfen(const QString& text) { throw ZeileFehler{text}; }

    int regionFinden(const Importzeile& z);
    int gebietFinden(const Importzeile& z, int regionId);
    void bestandLaden(const QString& bereich);
    void bekannt(const QString& bereich, const QString& name, int id);
    int imBestand(const QString& bereich, const QString& name);
    int gipfelSuchen(bool inRegion, int bereich, const QString& name);
    int gipfelAnlegen(const Importzeile& z, int gebietId);
    int wegSuchen(int gipfelId, const QString& name);
    int wegAnlegen(const Importzeile& z, int gipfelId);
    int vorhandeneBegehung(int wegId, const Datierung& d);
    void markieren(int zielTyp, int zielId, const Importzeile& z);
    int personFinden(const Importzeile& z, const QString& name);
    void seilschaft(const Importzeile& z, int begehungId, int art, const QVariant& stil, bool versuch);

    TImportSonderformate::Ergebnis& e_;
    std::function<void(const QString&)> protokoll_;
    bool kurz_, nachfragen_;
    QSet<QString>& abgelehnt_;
    int person_ = 0, nutzer_ = 0;
    QSet<QString> eigeneNamen_;

    std::unique_ptr<wk::db::FbAbfrage> qGipfelGebiet_, qGipfelRegion_, qWege_, qRegionNeu_, qGebietNeu_, qLand_, qGipfelNeu_, qWegNeu_,
        qTag_, qLandNeu_, qFremdSuchen_, qFremdNeu_, qVorhandenDatum_, qVorhandenOhne_, qBegehung_, qSeilschaft_;
    QHash<QString, int> arten_, stile_, gipfeltypen_, skalen_, laender_;
    QSet<int> vorstiegsArten_;
    QHash<QString, int> laengenPersonen_, laengenBegehungen_;

    // Found or made during this run (the run is one unit: nothing outlives it).
    QHash<QString, int> regionen_, gebiete_, personen_;
    QHash<QString, int> exakt_, normal_;   // summits and routes by scope and name
    QSet<QString> geladen_;
    QSet<int> landGesetzt_;
    QSet<int> neueBegehungen_, zugeordnet_;   // made in this run; existing ones matched to a row
    QList<std::pair<QHash<QString, int>*, QString>> journal_;
    QList<std::pair<QSet<int>*, int>> mengenJournal_;
    QList<wk::db::Aenderung> meldungen_;
    // Each row in a savepoint of its own, prepared once.
    std::unique_ptr<wk::db::FbAbfrage> qSicherung_, qFreigeben_, qZurueck_;
    TImportSonderformate::Ergebnis vorher_;
};

} // namespace wk::import

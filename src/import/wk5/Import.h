#pragma once
// Import of the staged data of the previous program generation: regions,
// areas, summits, routes, users, the names list, ascents and day notes. Each
// stage is one unit of work; a row that fails is named by its old key and
// leaves nothing; a cancel takes back the running stage. Staging rows keep the
// key of the record they became, so a second run adds nothing twice.
#include "import/wk5/Zuordnung.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace wk::import::wk5 {

// The two protocols live as long as the program.
QStringList& importProtokoll();
QStringList& sqlProtokoll();

class Import {
public:
    // Opens the mapping dialog for the mode; the dialog records through Zuordnung.
    std::function<void(Zuordnung::Modus)> zuordnungsDialog;
    // Where the protocol files go; empty: "Protokolle" below the program folder.
    QString protokollOrdner;
    // Ask to open the written protocol (the window answers with the system's viewer).
    std::function<void(const QString&)> protokollOeffnen;

    struct Ergebnis {
        bool abgebrochen = false;
        QStringList fertig;        // stages done
        int regionen = 0, gebiete = 0, gipfel = 0, wege = 0, begehungen = 0, tagesnotizen = 0;
        int fehler = 0;
        QString protokollDatei;
    };
    // The whole run with the same-source question; false in Ergebnis.abgebrochen when the user cancels it.
    Ergebnis importieren();

    // Delete staging data; the message box says how it went.
    static bool uebertragungsdatenLoeschen();

private:
    void zeile(const QString& t);
    void fehlerZeile(const QString& t);
    void schritt(const QString& name, const std::function<void()>& arbeit);
    void regionen();
    void gebiete();
    void gipfel();
    void wege();
    void wegZusatz(const QVariantMap& z, int weg);
    void charakter(int weg, int c);
    void nutzer();
    void namen();
    void begehungen(int nutzerNr);
    void tagesnotizen();
    void zusammenfassung(const QString& tabelle, const char* eins, const char* mehr, const char* neuEins, const char* neuMehr);
    void weiter();   // bar +1, events, cancel
    QString begehungsZeile(int nr, const QString& guid);
    int namenslisteSuchen(const QString& text);
    int partnerEintragen(int art, int begehung, int person, const QString& text);

    Ergebnis e_;
    bool gleicheQuelle_ = false;
    QDateTime t0_;
    int balken_ = 0;
};

} // namespace wk::import::wk5

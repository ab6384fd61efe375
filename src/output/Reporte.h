#pragma once
// The reports: their data prepared in the database (work tables, queries),
// as named connections and parameters for the templates of the folder
// "Reportvorlagen". Without widgets; the report window shows, prints and
// saves what these functions prepare.
#include "output/ReportVorlage.h"

#include <QDate>
#include <QString>

namespace wk::output {

enum class ReportArt {
    Jahr = 1,
    GemeinsameBegehungen = 2,
    Klettertag = 3,
    Tagesplanung = 4,
    Sternchenwege = 5,
    NeueWege = 6,
    Ziele = 7,
    UnbestiegeneGipfel = 8,
};

// A prepared report: template, title, data.
struct TReport {
    ReportArt art = ReportArt::Jahr;
    QString vorlage;       // file name in "Reportvorlagen"
    QString titel;         // base of the default file name
    ReportDaten daten;
    bool leer = false;     // no rows: "Keine Datensätze" was said
    bool abgebrochen = false;
    QString fehler;        // German text when it could not be prepared
    // The footer slots: "leer", "Name", "Jahr", "Seite".
    QString fussLinks = QStringLiteral("Name"), fussMitte = QStringLiteral("Jahr"), fussRechts = QStringLiteral("Seite");
};

// ---- yearly ascent reports (kinds 1 to 3): the options of the panel
// " Berichtsoptionen "; every value is the item index of its list.
struct JahresOptionen {
    int eigenerName = 1;      // immer, nicht wenn solo, nie
    int seilschaft = 0;       // anzeigen, nicht anzeigen
    int modus = 0;            // ausführlich, kompakt
    int formatNamen = 5;      // nine formats, see namensformate()
    int qualitaetGipfel = 0;  // immer, nur überdurchschnittliche, nie
    int qualitaetWege = 0;
    int quelle = 0;           // Qualität, Bewertung SKF, Bewertung KKF
    int fussLinks = 1, fussMitte = 2, fussRechts = 3;   // <leer>, Nutzername, Jahr, Seite aktuell/gesamt
    int skala = 4;            // nur sächsisch ... nur original
    int anzeige = 0;          // alle verfügbaren, nur zum Stil passende
    int region = 1;           // immer, nicht Sächsische Schweiz, nicht sächsische Skala, nie
    int land = 1;             // immer, nicht Deutschland, nie
    int landAnzeige = 0;      // Kurzform, Langform
    bool grossRegionen = true, grossGebiete = true, grossGipfel = true, grossWege = true;
    int zweitnameGipfel = 0, zweitnameWeg = 0;   // anzeigen, nicht anzeigen
    int art = 1;              // immer, nicht wenn Vorgabe, nicht wenn ersichtlich, nie
    int eigenerStil = 2;      // immer, nicht af, nicht wenn Vorgabe, nie
    int stilTeilnehmer = 1;   // immer, nicht af, ungleich eigener Stil, nie
    int notizTag = 3;         // keine, nur Titel, nur Notiz, Titel und Notiz
    int notizBegehung = 0;    // anzeigen, nicht anzeigen
    int notizTeilnehmer = 0;  // von allen Teilnehmern, nur von eigener Person, keine
    int zaehlung = 0;         // anzeigen, nicht anzeigen
};

// Items of the option lists, in the order of the fields above (for the panel).
QStringList optionenListe(const char* name);

// Person names: formats 0..6, 20, 21 (see the function).
QString personNameFormat(const QString& vorname, const QString& name, const QString& spitzname, int format);
// Leader and second format of the option "Format Namen".
std::pair<int, int> namensformate(int option);

// Kinds 1 to 3. jahr for kind 1, partner for kind 2, datum for kind 3.
TReport fctReportBegehungen(ReportArt art, int personId, const JahresOptionen& o, int jahr = 0, int partnerId = 0,
                            const QDate& datum = {});

// ---- day planning (4) and starred routes (5)
struct PlanungsOptionen {
    int grdxMin = 0, grdxMax = 0;   // 0: from the settings (defaults 1 and 23)
    int breite = 0;                 // kind 4: summits on either side; <= 1: setting, else 5
    bool nurUnbekannte = false;     // "nur unbekannte Wege"
    bool mitKommentaren = true;     // "mit Kommentaren"
    int minHaupt = 2;               // kind 5: minimum rating in the standard guidebook
    int minKkf = 0;                 // kind 5: minimum rating in the compact guidebook, 0: none
};
TReport fctReportTagesplanung(int gipfelId, int personId, PlanungsOptionen& o);
TReport fctReportSternchenwege(int gebietId, int personId, PlanungsOptionen& o);
// " von " + first summit + " bis " + last summit of the last day planning.
QString planungsBereich(const TReport& r);

// ---- tag reports: new routes (tag 68) and any tag type (kind 7)
TReport fctReportZiele(int tagId, int nutzerId, bool mitKommentaren, ReportArt art = ReportArt::Ziele);
// "Neue Wege RTF-Format": the RTF text of the user's routes tagged 68; anzahl
// gets how many there are (none: the text says "Keine markierten Wege.").
QString neueWegeRtf(int nutzerId, int* anzahl = nullptr);

// ---- unclimbed summits of a region (kind 8)
TReport fctReportUnbestiegeneGipfel(int regionId, int personId);

// ---- file names
// Folder for the user's reports: "N<id>@ReportVerzeichnisse@Pfade", else the documents folder.
QString reportOrdner(int nutzerId);
// title + " vom " + today + endung; a report without title: the template's name, cut before
// its first "_", a blank before every capital, "Mit" -> "mit", "Von" -> "von".
QString reportDateiname(const TReport& r, const QString& endung);
QString titelAusVorlage(const QString& vorlage);

} // namespace wk::output

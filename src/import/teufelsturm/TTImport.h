#pragma once
// The Teufelsturm import: reads the site's route pages one after another over
// HTTP, stages routes and comments, then links the staged routes to the
// catalogue (WEGE.KEY_TT, through the summit names of TTKATALOGGIPFEL),
// creates missing routes and stores new comments (source 6).
//
// Reading can be paused: the pages read so far are stored, and the next full
// download offers to go on from the first page not read. Storing is one unit
// of work: cancelled or failed, it leaves the logbook as it was.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>
#include <memory>

namespace wk::db {
class FbAbfrage;
}

namespace wk::import::tt {

struct TTWegSeite;

inline constexpr int QuelleTeufelsturm = 6;
inline constexpr int TagTeufelsturm = 48;

class TTImport : public QObject {
    Q_OBJECT
public:
    enum class Modus { Vollstaendig, Update };
    enum class Zustand { NichtVerbunden, Verbindet, Bereit, Laeuft, Speichert };

    struct Optionen {
        Modus modus = Modus::Vollstaendig;
        int anzahl = 50;                 // update: the latest routes
        bool nurVorhandeneWege = false;  // no routes are created
        bool nurNeueKommentare = true;   // only comments newer than the newest stored one
        int start = 1;                   // full download: first and last route number
        int ende = 4500;
    };
    static constexpr int StandardEnde = 4500;

    struct Ergebnis {
        int seiten = 0;            // pages asked for
        int wegeGelesen = 0;       // route pages staged
        int kommentareGelesen = 0; // staged comments of linked routes, processed
        int kommentareNeu = 0;     // new rows of KOMMENTARE
        int wegeVerknuepft = 0;
        int wegeAngelegt = 0;
        int fehler = 0;            // failed route inserts
        bool angehalten = false;   // stopped before the end (paused or the connection failed)
        bool gespeichert = false;  // the storing ran to its end
        int weiterAb = 0;          // full download: the first route number not read
        QString meldung;           // the closing message
    };

    explicit TTImport(QObject* eltern = nullptr);
    ~TTImport() override;

    Optionen& optionen() { return opt_; }
    Zustand zustand() const { return zustand_; }
    // Base address of the site (setting "Server@TT@import"), without trailing "/".
    static QString basis();

    // Full: reads the overview's route count (end position); update: collects
    // the numbers of the latest routes. False when the site cannot be read.
    bool verbinden();
    // Reads the pages, then stores. Shows the closing message.
    Ergebnis download();
    // Stops reading after the current page (the "Abbrechen" button).
    void anhalten();
    bool anhaltenVerlangt() const { return anhalten_; }
    // Empties the staging tables, removes duplicate comments, stores the option.
    void beenden();
    // A changed mode needs a new connection.
    void trennen() { setzeZustand(Zustand::NichtVerbunden); }

    // The run's protocol: the head line, pages that could not be read, routes
    // that could not be stored.
    QStringList protokoll() const { return protokoll_; }
    QList<int> updateNummern() const { return nummern_; }

Q_SIGNALS:
    void statusGeaendert(const QString& text);
    void zustandGeaendert(wk::import::tt::TTImport::Zustand z);
    void positionGeaendert(const QString& text, int position, int minimum, int maximum);
    void zeitGeaendert(const QString& text);
    void wegGelesen(const QString& text);             // area, summit, route and grade
    void kommentarBlock(const QStringList& zeilen);   // the comment block of the page
    void kommentareGezaehlt(int gesamt, int diesesWegs);
    void nurNeueKommentareAus();                      // no source-6 comment yet: the option is off

private:
    void setzeZustand(Zustand z);
    void status(const QString& t);
    QString adresse(int wegnummer) const;
    void seiteVerarbeiten(int nummer, const TTWegSeite& s);
    bool speichern(Ergebnis& e, bool fortsetzung);
    bool wegeSpeichern(Ergebnis& e);
    bool kommentareSpeichern(Ergebnis& e, bool fortsetzung);
    QString vergangen() const;

    Optionen opt_;
    Zustand zustand_ = Zustand::NichtVerbunden;
    bool anhalten_ = false;
    QList<int> nummern_;
    QStringList protokoll_;
    int kommentareGesamt_ = 0;
    QElapsedTimer uhr_;
    std::unique_ptr<wk::db::FbAbfrage> insWeg_, insKommentar_;
};

// The site's page of a summit (node type 6, by its name on the site) or a
// route (type 7, by the site's route number); invalid when there is none.
QUrl rechercheAdresse(int typ, int id);
// Opens that page in the user's browser, or says "Keine Recherche möglich!".
void pcdRecherche(int typ, int id);

} // namespace wk::import::tt

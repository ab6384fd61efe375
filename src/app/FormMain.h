#pragma once
// TFormMain: the main window. Control panel with the view buttons, the tree
// region, the right half with the record forms, the message pane and the
// footer, the status bar with its panels and progress bar, the main menu.
// It is created first and its closing ends the program.
#include "app/Menue.h"
#include "app/Splash.h"

#include <QDate>
#include <QDomDocument>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTextEdit;
class QToolButton;
class QGridLayout;
class QVBoxLayout;

namespace wk::app {

class TForm_Progress;
class TFormSplash;
class TStatusLeiste;
class Formularflaeche;

enum class Anzeigemodus { Formular, HTML };

class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    // programmordner: the folder of the executable (tests: a temporary one).
    explicit TFormMain(const QString& programmordner, QWidget* eltern = nullptr);
    ~TFormMain() override;

    // --- values kept for the whole run (set during the start)
    QString programmordner() const { return programmordner_; }   // with trailing separator
    QString tmpOrdner() const { return programmordner_ + QStringLiteral("tmp/"); }
    QString datenbankPfad() const { return datenbankPfad_; }
    QString protokollDatei() const { return protokollDatei_; }
    QString installationsId() const { return installationsId_; }
    bool debugMeldungen() const { return debugMeldungen_; }
    int standardRegionId() const { return standardRegionId_; }
    bool dbVersionFehler() const { return dbVersionFehler_; }
    // The info texts ("WKOInfoTexte.XML"), loaded at start; empty when missing.
    QDomDocument& infoTexte() { return infoTexte_; }

    // --- cancel request of the progress window
    bool abbruch() const;
    void setzeAbbruch(bool an);

    // --- view code (10, 20, 30, 50, 60) and display mode of the right half
    int ansicht() const { return ansicht_; }
    void setzeAnsicht(int code);            // ticks the button; the tree does the switch
    Anzeigemodus anzeigemodus() const { return modus_; }
    void setzeAnzeigemodus(Anzeigemodus m);
    // Online indicator shown in the status bar (the update check sets it).
    QString onlineAnzeige() const { return onlineAnzeige_; }
    void setzeOnlineAnzeige(const QString& t);

    // --- tree region
    // Puts the navigation tree into its slot (the placeholder goes); the window owns it.
    void setzeBaum(QWidget* baum);
    QWidget* baum() const { return baum_; }
    // Info pane below the tree (hidden until a text is shown).
    void infoTextZeigen(const QString& html);
    void infoTextVerbergen();

    // --- right half: the record forms, at most one shown
    // Registers a form of the form area (hidden at first). The message pane is one already.
    void formularHinzufuegen(QWidget* formular);
    void formularZeigen(QWidget* formular);   // hides the others first
    QWidget* sichtbaresFormular() const;
    // Whatever leaves the shown record form (a tree click, a view switch, a
    // main-menu command, closing the window) first saves its pending edits
    // through the form, with its checks and messages. False: the save was
    // refused, the reason shown; the caller stays where it is.
    bool offenesFormularSpeichern();
    // Hide the record forms: keeps the last message, hides every form and the
    // message pane, clears the online indicator, then runs the extra steps.
    void pcdFormulareVerbergen();
    // Extra steps of hiding the forms (stop the browser, reset the route form ...).
    void beimFormulareVerbergen(std::function<void()> schritt);
    int breiteRechts() const;
    void setzeBreiteRechts(int breite);

    // --- message pane
    void meldungZeigen(bool fokus = false);   // hides the forms first
    bool meldungSichtbar() const;
    void meldungLeeren();
    void meldungZeile(const QString& zeile);
    QString meldungText() const;
    QStringList meldungZeilen() const;
    // Saves the pane's text to tmp/"LetzteMeldung.txt" if it is shown and not blank.
    void pcdLetzteMeldungBehalten();
    // "Letzte Info anzeigen": the saved file in the pane again.
    void pcdLetzteMeldungAnzeigen();

    // --- status bar
    void statusText(int panel, const QString& text);
    QString statusText(int panel) const;
    void statusLeeren();
    // Panel 2 is drawn by the program; without a painter its text is drawn.
    void setzePanel2Zeichner(std::function<void(QPainter&, const QRect&)> zeichner);
    void statusNeuZeichnen();
    int statusPanelBreite(int panel) const;
    int statusPanelLinks(int panel) const;

    // --- colours (Windows BGR values)
    void farbenAnwenden();
    // Reads the colours and the tree flags from the settings again and applies
    // them (after the options window stored new values).
    void einstellungenUebernehmen();
    // Extra colour steps (ascent counter field, marked route fields ...).
    void beimFarbenAnwenden(std::function<void()> schritt);
    void steuerPanelRotFaerben();

    // --- user picture
    void avatarZeigen(const QPixmap& bild);
    void avatarVerbergen();

    // --- main menu
    QAction* aktion(const QString& name) const;
    QMenu* menue(const QString& name) const;
    QStringList aktionsNamen() const { return aktionen_.keys(); }
    // Connects the entry's command and enables it. The command runs only after
    // the shown form kept its edits (offenesFormularSpeichern).
    QAction* verbinden(const QString& name, std::function<void()> befehl);
    // Enables an entry (or a submenu) by name; an entry without a command stays disabled.
    void eintragFreigeben(const QString& name, bool an);
    void eintragZeigen(const QString& name, bool an);
    // What every view switch does first: entries marked 1 disabled, marked 2 hidden.
    void markierteEintraegeZuruecksetzen();
    // Edit lock: top-level menus (except "Hilfe") and view buttons disabled.
    void hauptmenueSperren(bool gesperrt);
    bool hauptmenueGesperrt() const { return gesperrt_; }
    void debugModusAnzeigen(bool an);

    // --- start and shutdown
    // Runs once after the window is made; false: the start ended (window closed).
    bool FormCreate();
    // Runs once when the window is first shown; false: the start ended.
    bool FormShow();
    void setzeSplash(TFormSplash* splash) { splash_ = splash; }
    bool startAbgebrochen() const { return startAbgebrochen_; }
    bool formShowFertig() const { return formShowFertig_; }
    bool verbunden() const;

    // Steps that belong to modules built elsewhere; each runs where the start
    // or shutdown names it, and is skipped while empty.
    struct Schritte {
        std::function<bool()> dbVersionPruefen;          // false: the user chose to go on after a failure
        std::function<void()> nutzerWaehlen;             // current user at start
        std::function<void()> avatarAnzeigen;            // the current user's picture
        std::function<void()> baumAufbauen;              // top level, lookups, remembered nodes
        std::function<void()> baumVorbereiten;           // expansion queries, route editor reset
        std::function<void()> knotenWiederherstellen;    // select the remembered node and show it
        std::function<void()> wk5ImportAnbieten;         // start the conversion of the previous version's data
        std::function<bool(const QString& datei, const QString& ziel)> sicherungWiederherstellen;  // silent restore
        std::function<void()> autoSicherung;             // automatic backup and thinning at close
        std::function<void()> vorDemTrennen;             // free the tree's prepared statements
        std::function<void()> nurGemeinsameBegehungen;   // switch the shared-ascents filter on
        std::function<void()> htmlAnsicht;               // "HTML" display mode at start
        std::function<void(const QString&)> sicherungOeffnen;    // restore this backup (asks first)
        std::function<void(const QString&)> gipfellisteOeffnen;  // this summit list as the tree's filter
    };
    Schritte& schritte() { return schritte_; }

    // --- components, named as the program has always named them
    QWidget* SteuerPanel = nullptr;
    QToolButton* ButtonAnsicht10 = nullptr;
    QToolButton* ButtonAnsicht20 = nullptr;
    QToolButton* ButtonAnsicht30 = nullptr;
    QToolButton* ButtonAnsicht50 = nullptr;
    QToolButton* ButtonAnsicht60 = nullptr;
    QLabel* Avatar = nullptr;
    QWidget* Panel4 = nullptr;
    QSplitter* SplitterTree = nullptr;
    QTextEdit* InfoText = nullptr;
    QSplitter* Splitter1 = nullptr;
    QWidget* Panel1 = nullptr;
    QWidget* Panel2 = nullptr;
    QGroupBox* BoxRichEdit = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QWidget* PanelFusszeile = nullptr;
    QLineEdit* Schnellsuche = nullptr;
    QToolButton* ButtonSchnellsuche = nullptr;
    QLabel* LabelErgebnis = nullptr;
    QPushButton* ButtonHTML = nullptr;
    QPushButton* ButtonFormular = nullptr;
    TStatusLeiste* StatusBar1 = nullptr;
    QProgressBar* PanelProgressBar = nullptr;
    TForm_Progress* Form_Progress = nullptr;

Q_SIGNALS:
    // A view button or view menu entry was chosen (the tree switches).
    void ansichtGewaehlt(int code);
    // "HTML" or "Formular" was chosen.
    void anzeigemodusGewaehlt(wk::app::Anzeigemodus modus);
    void schnellsucheAusgeloest(const QString& text);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // Tab and Shift+Tab go round tree, shown form and footer (no pane keeps them).
    bool focusNextPrevChild(bool next) override;
    // Return on a focused button outside the forms presses it.
    void keyPressEvent(QKeyEvent* e) override;

public:
    // The panes in Tab order, each with its widgets that take the focus by
    // Tab: the tree, the shown form, the footer (empty panes left out).
    QList<QList<QWidget*>> fokusBereiche() const;
    // F6 / Ctrl+Tab (and with Shift backwards): the focus to the next pane's first widget.
    void bereichWechseln(bool vor);

private:
    void oberflaecheBauen();
    QWidget* steuerPanelBauen();
    QWidget* baumBereichBauen();
    QWidget* rechteHaelfteBauen();
    void statusAnordnen();
    void splitterBewegt();
    void FormClose();
    void splashStatus(const QString& text, int deckkraft = -1);
    bool datenbankPfadWaehlen();
    void konfigurationVorbereiten();
    void farbenVorgabenSichern();
    void guidReparatur();
    void installationsIdBestimmen();
    void nutzerAnzeigen();

    QString programmordner_;
    QString datenbankPfad_;
    QString protokollDatei_;
    QString installationsId_;
    bool debugMeldungen_ = false;
    int standardRegionId_ = 0;
    bool dbVersionFehler_ = false;
    QDomDocument infoTexte_;

    int ansicht_ = 10;
    Anzeigemodus modus_ = Anzeigemodus::Formular;
    QString onlineAnzeige_;
    int meldungAnzahl_ = 0;   // lines added since the pane was cleared
    QWidget* baum_ = nullptr;
    QWidget* baumPlatzhalter_ = nullptr;
    QVBoxLayout* baumSlot_ = nullptr;
    Formularflaeche* flaeche_ = nullptr;
    QList<QPointer<QWidget>> formulare_;
    std::vector<std::function<void()>> beimVerbergen_;
    std::vector<std::function<void()>> beimFarben_;
    QHash<QString, QAction*> aktionen_;
    QHash<QString, QMenu*> menues_;
    bool gesperrt_ = false;
    void platzFuer(QWidget* formular);
    int rechtsGewuenscht_ = 364;   // applied when the window first gets its size
    bool ersteAnzeige_ = true;
    bool geschlossen_ = false;
    bool startAbgebrochen_ = false;
    bool formShowGelaufen_ = false;
    bool formShowFertig_ = false;
    QPointer<TFormSplash> splash_;
    Schritte schritte_;
    struct Meldungsbereich;
    std::unique_ptr<Meldungsbereich> meldungsbereich_;
};

// The main window of the run (nullptr before it exists).
TFormMain* formMain();

} // namespace wk::app

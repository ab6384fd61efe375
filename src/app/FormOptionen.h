#pragma once
// TFormOptionen ("Optionen", menu "Verwaltung" > "Optionen"): the settings of
// the configuration store, a few registry values and the current user's
// database values on seven tabs, a help pane that explains the setting under
// the pointer, "OK" (check, store, close) and "Abbrechen" (forget, close).
// Some tabs carry actions that run at once (protocol file, backup, RP marks,
// own ascent styles, suppressed messages, online account, field mapping).
#include "app/InfoTexte.h"

#include <QColor>
#include <QDialog>
#include <QHash>
#include <QSet>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace wk::app {

class TFormMain;

class TFormOptionen : public QDialog {
    Q_OBJECT
public:
    explicit TFormOptionen(TFormMain& f, QWidget* eltern = nullptr);
    ~TFormOptionen() override;

    // Fills every control from its setting, opens "Ansicht", shows help text 0.
    void fuellen();
    // "OK": false (and a message at the field) when an input is refused;
    // then nothing is stored and the window stays open.
    bool speichern();
    // "Abbrechen": forgets the chosen paths.
    void verwerfen();

    // The help number shown, -1 none.
    int hilfeNummer() const { return hilfe_; }
    void hilfeZeigen(int nummer);
    void hilfeLeeren();

    // The three chosen paths (empty until picked with "...").
    QString gewaehlteDatenbank() const { return neueDatenbank_; }
    QString gewaehltesProtokoll() const { return neuesProtokoll_; }
    QString gewaehlterSicherungsordner() const { return neuerOrdner_; }

    // The colour picker of the "..." buttons (tests put their own).
    std::function<QColor(const QColor& alt, const QString& titel)> farbwahl;
    // The style dialog of "neuer Stil": the new style's key, 0 when none.
    std::function<int()> neuerStilDialog;

    // Spot for a small widget about the user-defined ascent styles (e.g. which
    // style group each belongs to): add it to stilgruppenPlatz()->layout().
    // stilGewaehlt tells it the style chosen in BoxBegehungsStil.
    QWidget* stilgruppenPlatz() const { return PlatzStilgruppen; }

    // Refusal text of a folder for backups, empty when it exists and is writable.
    static QString ordnerPruefen(const QString& ordner);
    // The same for a file to be written (its folder must exist and be writable).
    static QString dateiPruefen(const QString& datei);

    // --- controls, named as the program has always named them
    QTabWidget* Tabs = nullptr;
    QTextEdit* Info = nullptr;
    QPushButton *ButtonOK = nullptr, *ButtonAbbrechen = nullptr;
    // Ansicht
    QCheckBox *X_FarbigeText = nullptr, *X_GruppenExpandieren = nullptr, *X_TAGsHinterKnotenAnzeigen = nullptr,
              *X_Mehrfachbesteigungen = nullptr, *X_LesezeichenBrush = nullptr, *X_Avatar = nullptr;
    QLineEdit* EditBn = nullptr;
    QRadioButton *X_AnsichtHTML = nullptr, *X_AnsichtFormular = nullptr;
    QGroupBox* GroupGipfelzaehlung = nullptr;
    QRadioButton *X_NurGipfel = nullptr, *X_AlleZiele = nullptr;
    // Allgemein
    QComboBox *BoxPerson1 = nullptr, *BoxPerson2 = nullptr, *BoxArt = nullptr, *BoxStil = nullptr,
              *BoxReportFormat = nullptr, *BoxBegehungsStil = nullptr;
    QLabel *LabelPerson1 = nullptr, *LabelPerson2 = nullptr;
    QPushButton *ButtonOhneStil = nullptr, *ButtonRP = nullptr, *ButtonMeldungen = nullptr, *ButtonNeuerStil = nullptr,
                *ButtonStilLoeschen = nullptr;
    QWidget* PlatzStilgruppen = nullptr;
    // Farben
    QLabel* ColorBox[4] = {};
    QToolButton* ButtonFarbe[4] = {};
    // Sicherheit
    QLineEdit* LabelProtokoll = nullptr;
    QLabel* LabelProtokollGroesse = nullptr;
    QToolButton* ButtonProtokollWaehlen = nullptr;
    QCheckBox* X_Protokoll = nullptr;
    QPushButton *ButtonProtokollOeffnen = nullptr, *ButtonProtokollLeeren = nullptr;
    QLineEdit* LabelAutoSave = nullptr;
    QLabel* LabelAutoSaveBelegt = nullptr;
    QToolButton* ButtonAutoSaveWaehlen = nullptr;
    QCheckBox *X_AutoSave = nullptr, *X_ZipAutoBackUp = nullptr, *X_RegelAutoBackUp = nullptr,
              *X_SichernBeiWiederherstellung = nullptr;
    QLineEdit* AutoSaveLimit = nullptr;
    QComboBox* ComboBox1 = nullptr;
    // Datenbank
    QLineEdit* LabelDatenbank = nullptr;
    QToolButton* ButtonDatenbankWaehlen = nullptr;
    QPushButton* ButtonSichern = nullptr;
    QCheckBox* X_ZipBackUp = nullptr;
    // Online
    QGroupBox* RadioGroupConnect = nullptr;
    QRadioButton* Connect[3] = {};
    QCheckBox* X_AutoUpdate = nullptr;
    QComboBox* ChkUpdateZeitraum = nullptr;
    QLineEdit* EditMaxSyncWege = nullptr;
    QLabel* WKONutzerName = nullptr;
    QPushButton* ButtonRuecksetzen = nullptr;
    // WKO Sync
    QTreeWidget* TreeViewWKO = nullptr;
    QLineEdit* EditWKFeld = nullptr;
    QComboBox *BoxWKOFelder = nullptr, *BoxModus = nullptr;
    QPushButton *ButtonZuweisen = nullptr, *ButtonLoeschen = nullptr;
    QTextEdit* MemoInfo = nullptr;
    QLabel* LabelWKOFelder = nullptr;   // says while the online field list is being fetched

Q_SIGNALS:
    void stilGewaehlt(const QString& stil);
    // After "OK" stored the settings.
    void gespeichert();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;
    void hideEvent(QHideEvent* e) override;

private:
    QWidget* seiteAnsicht();
    QWidget* seiteAllgemein();
    QWidget* seiteFarben();
    QWidget* seiteSicherheit();
    QWidget* seiteDatenbank();
    QWidget* seiteOnline();
    QWidget* seiteSync();
    void hilfe(QWidget* w, int nummer);
    void leerend(QWidget* w);
    void tabGeoeffnet(int index);
    void zahlFeld(QLineEdit* feld, QLabel* hinweis, int von, int bis);
    bool zahlPruefen(QLineEdit* feld, QString* text = nullptr) const;
    void farbeZeigen(int i);
    void personenFuellen();
    void personGewaehlt(int nummer);
    void stileFuellen();
    void vorgabenFuellen();
    void protokollGroesse();
    void sicherungsordnerZeigen();
    void protokollWaehlen();
    void datenbankWaehlen();
    void ordnerWaehlen();
    void protokollLeeren();
    void rpLoeschen();
    void meldungenWiederAnzeigen();
    void neuerStil();
    void stilLoeschen();
    void kontoZuruecksetzen();
    void syncBaum();
    void syncGewaehlt(QTreeWidgetItem* neu, QTreeWidgetItem* alt);
    void syncZeigen(const QString& wk);
    void syncZuweisen();
    void syncLoeschen();
    void syncFelderZeigen(const QStringList& felder);
    void onlineFelderLaden(int anzeige);
    QString aktuellerSicherungsordner() const;

    TFormMain& f_;
    QDomDocument texte_;
    int hilfe_ = -1;
    QHash<QObject*, int> hilfeNummern_;
    QSet<QObject*> leerende_;
    struct Zahl { QLineEdit* feld; QLabel* hinweis; int von; int bis; };
    QList<Zahl> zahlen_;
    int farben_[4] = {};
    QString neueDatenbank_, neuesProtokoll_, neuerOrdner_;
    bool syncGeaendert_ = false;
    bool syncLaedt_ = false;
    // The online field list: fetched once per showing (anzeige_ counts them).
    QStringList onlineFelder_;
    int anzeige_ = 0;
    bool onlineFelderGefragt_ = false;
    bool onlineFelderLaufen_ = false;
};

// A size as the program shows it ("1,5 MB").
QString groesseText(qint64 bytes);

} // namespace wk::app

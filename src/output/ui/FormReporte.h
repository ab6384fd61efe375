#pragma once
// TForm_Reporte ("Reporte"): runs a report, then shows it in its preview or
// writes it as the setting "Format@Reports" says; page navigation, zoom,
// print, PDF, RTF and HTML; the option panels of the yearly reports, the day
// planning and the starred routes.
#include "output/ReportDokument.h"
#include "output/Reporte.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;
class QSpinBox;

namespace wk::output {

class TForm_Reporte : public QWidget {
    Q_OBJECT
public:
    explicit TForm_Reporte(QWidget* eltern = nullptr);
    ~TForm_Reporte() override;

    // ---- what the main window runs
    void jahresreport(int personId, int jahr);
    void gemeinsameBegehungen(int personId, int partnerId);
    void klettertag(int personId, const QDate& datum);
    void tagesplanung(int personId, int gipfelId);
    void sternchenwege(int personId, int gebietId, int minHaupt = 2, int minKkf = 0);
    // Asks whether comments go with it.
    void zielReport(int nutzerId, int tagId, bool neueWege);
    void unbestiegeneGipfel(int personId, int regionId);

    // Runs a prepared report: preview, or the file the setting names.
    void ausgeben(const TReport& r);

    // ---- the buttons' work (tests call them with their own file names)
    bool pdfSpeichern(const QString& datei);
    bool rtfSpeichern(const QString& datei);
    bool htmlSpeichern(const QString& datei);
    int seiten() const;
    int seite() const;
    const TReportDokument* dokument() const { return dok_.get(); }
    const TReport& report() const { return report_; }
    JahresOptionen& optionen() { return optionen_; }

    // Opens a written PDF (the system's viewer); tests replace it.
    std::function<void(const QString&)> oeffnen;
    // Folder of the report templates; empty: "Reportvorlagen" of the program.
    QString vorlagenOrdner;

    QPushButton *ButtonErste = nullptr, *ButtonZurueck = nullptr, *ButtonWeiter = nullptr, *ButtonLetzte = nullptr;
    QPushButton *Button100 = nullptr, *ButtonPlus = nullptr, *ButtonMinus = nullptr, *ButtonGanzeSeite = nullptr,
                *ButtonSeitenbreite = nullptr;
    QPushButton *ButtonDrucken = nullptr, *ButtonDruckerwahl = nullptr, *ButtonPDF = nullptr, *ButtonRTF = nullptr,
                *ButtonHTML = nullptr, *ButtonOptionen = nullptr, *ButtonSchliessen = nullptr;
    QLabel* LabelSeite = nullptr;
    QPrintPreviewWidget* Vorschau = nullptr;
    QGroupBox* PanelOptionen = nullptr;
    QGroupBox* PanelPlanung = nullptr;
    QLabel* LabelOptionen = nullptr;
    QLabel* LabelPlanung = nullptr;
    QComboBox *BoxGrdMin = nullptr, *BoxGrdMax = nullptr;
    QSpinBox* SpinBreite = nullptr;
    QCheckBox *CheckUnbekannt = nullptr, *CheckKommentare = nullptr;

Q_SIGNALS:
    // "Hilfe" of the options panel.
    void hilfeAngefordert();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void aufbauen();
    QGroupBox* optionenAufbauen();
    QGroupBox* planungAufbauen();
    void optionenZeigen();
    void optionenUebernehmen();
    void neuGenerieren();
    void planungNeu();
    void seiteGeaendert();
    void malen(QPrinter* p);
    bool vorbereitet(const TReport& r);
    QString speicherDialog(const QString& endung, const QString& filter);
    void drucken(bool mitAuswahl);

    TReport report_;
    std::unique_ptr<TReportDokument> dok_;
    JahresOptionen optionen_;
    PlanungsOptionen planung_;
    // What "neu generieren" runs again.
    int personId_ = 0, jahr_ = 0, partnerId_ = 0, bezugId_ = 0;
    QDate datum_;
    std::unique_ptr<QPrinter> vorschauDrucker_;
    QHash<QString, QComboBox*> listen_;
    QHash<QString, QCheckBox*> gross_;
};

// The year dialog "Report": the person's years (newest first) and the choice
// "Vorschau" / "PDF", stored back as "Format@Reports" however it closes.
// Returns the chosen year, 0 when cancelled or none chosen.
int jahrWaehlen(QWidget* eltern, int personId);

} // namespace wk::output

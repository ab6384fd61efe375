#pragma once
// TFrameDiagramme: the right half of the statistics view. Five charts share
// the main area (one shown at a time), a strip at the bottom holds a small
// pie, and three sub-frames can cover the main area: the area pie, the grades
// per month and the summits per area. Selecting a topic draws its figures;
// the costly charts (period, grades per month, area pie) are kept until their
// flag or key asks for a new drawing.
#include "stats/Statistik.h"

#include <QDate>
#include <QWidget>

class QBarSet;
class QChart;
class QLineSeries;
class QPieSeries;
class QStackedWidget;

namespace wk::stats {

class Diagrammansicht;
class TDiagramm3D;
class TFrameGebietsanteile;
class TFrame_Diagramm_GradeMonate;
class TFrameGipfelJeGebiet;
class TFramePyramide;

class TFrameDiagramme : public QWidget {
    Q_OBJECT
public:
    explicit TFrameDiagramme(TDM_Statistik& dm, QWidget* eltern = nullptr);
    ~TFrameDiagramme() override;

    // Clears the drawn flags (not the average line and not the area pie key).
    void pcdCacheZuruecksetzen();
    // Draws topic code; caption and the parent's caption name a year where
    // the topic needs one (501, 503).
    void pcdThemaZeigen(int code, const QString& beschriftung = {}, const QString& elternBeschriftung = {});
    // Area pie: art "tage" counts climbing days, anything else ascents.
    void pcdGebieteZeichnen(const QString& art, const QDate& von, const QDate& bis);
    void pcdGipfelJeGebietZeichnen(int regionId);
    void pcdGradeMonateZeichnen();

    // The person whose figures are drawn (0: the current user's) and the day
    // that counts as today (invalid: the real one).
    void setzePerson(int pid) { person_ = pid; }
    void setzeHeute(const QDate& d) { heute_ = d; }

    // The width the charts want when the right half opens for them.
    QSize minimumSizeHint() const override { return QSize(580, 440); }

    // State, read by tests.
    int gebieteSchluessel() const { return gebieteSchluessel_; }
    bool zeitraumGezeichnet() const { return zeitraumGezeichnet_; }
    bool gradeMonateGezeichnet() const { return gradeMonateGezeichnet_; }
    bool mittellinieGeladen() const { return mittellinieGeladen_; }
    int anzahlJahre() const { return jahre_; }
    // The chart or sub-frame shown in the main area.
    QWidget* hauptDiagramm() const;
    bool untenSichtbar() const;
    int untenHoehe() const;

    // Components under their classic names. The bar sets are made anew for
    // every drawing (nullptr when the topic does not use one).
    QChart* Chart1 = nullptr;
    QChart* Chart2 = nullptr;
    QChart* Chart3 = nullptr;
    QChart* Chart5 = nullptr;
    TDiagramm3D* Chart4 = nullptr;
    QBarSet* Series1 = nullptr;
    QBarSet* Series2 = nullptr;
    QBarSet* Series3 = nullptr;
    QBarSet* Series4 = nullptr;
    QBarSet* Series5 = nullptr;
    QLineSeries* Series10 = nullptr;
    QBarSet* Series11 = nullptr;
    QLineSeries* Series12 = nullptr;
    QBarSet* Series13 = nullptr;
    QPieSeries* Series6 = nullptr;
    TFrameGebietsanteile* FrameGebiete = nullptr;
    TFrame_Diagramm_GradeMonate* FrameGradeMonate = nullptr;
    TFrameGipfelJeGebiet* FrameGipfel = nullptr;
    TFramePyramide* FramePyramide = nullptr;
    Diagrammansicht* Ansicht1 = nullptr;
    Diagrammansicht* Ansicht2 = nullptr;
    Diagrammansicht* Ansicht3 = nullptr;
    Diagrammansicht* Ansicht5 = nullptr;

Q_SIGNALS:
    // Show the frame in the right half.
    void anzeigen();
    // Hide every form of the right half.
    void formulareVerbergen();
    // The information pane: entry n (0: empty) shown; or hidden.
    void infoTextGewaehlt(int nummer);
    void infoTextVerbergen();

private:
    enum class Stapel { Nein, Ja };
    int person() const;
    QDate heute() const;
    void hauptZeigen(QWidget* w);
    // Chart1: the year and calendar figures.
    void chart1(const QString& titel, const QStringList& kategorien, QBarSet* s1, QBarSet* s2, QBarSet* s3, bool marken);
    // Chart2: leads and follows stacked, optionally the average line.
    void chart2(const QString& titel, const QStringList& kategorien, QBarSet* vor, QBarSet* nach, bool marken, bool mitLinie);
    void untenPie(const QVector<std::pair<double, QColor>>& werte, int hoehe);
    bool jahreBereit();
    QString regionTitel(const QString& art, const QString& bisher);
    void gradeZeigen(int code);
    void mittellinieLaden();
    void jahreszeitraumZeichnen();
    void dreiDZeichnen();

    TDM_Statistik& dm_;
    QStackedWidget* haupt_ = nullptr;
    QWidget* unten_ = nullptr;
    int person_ = 0;
    QDate heute_;
    int jahre_ = 0;
    bool zeitraumGezeichnet_ = false;
    bool gradeMonateGezeichnet_ = false;
    bool mittellinieGeladen_ = false;
    Reihe mittellinie_;
    int gebieteSchluessel_ = 0;
    QString titel2_;   // Chart2's title as last set
};

} // namespace wk::stats

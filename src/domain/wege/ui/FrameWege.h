#pragma once
// The route form, the via ferrata form, the multi-pitch details and the
// property check-list dialog. They edit dm1().SetWege() and SetMSL(); the
// database work lives in Wege.h.
#include "domain/ui/Formular.h"
#include "domain/wege/Wege.h"

#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace wk {
class GradBox;
class SprungBox;
}

namespace wk::wege {

// TDLG_C: the check list of one kind of route property.
class TDLG_C : public QDialog {
    Q_OBJECT
public:
    explicit TDLG_C(QWidget* parent = nullptr);
    // Fills the list (and for protection the ring count) for the route.
    void laden(Eigenschaft e, int wegId);
    // The entries with the check states as the user left them.
    QList<EigenschaftEintrag> eintraege() const;
    // Writes the changes; for protection also a changed ring count. True when saved.
    bool speichern();
    // Shows, and on "OK" saves. True when saved.
    bool bearbeiten(Eigenschaft e, int wegId);

    QLabel* Titel = nullptr;
    QListWidget* Liste = nullptr;
    QLabel* LabelRinge = nullptr;
    QSpinBox* Ringe = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnAbbrechen = nullptr;

private:
    Eigenschaft art_ = Eigenschaft::Charakter;
    int wegId_ = 0;
    int ringeAnfangs_ = 0;
    QList<EigenschaftEintrag> liste_;
};

// TFrameMSL: the multi-pitch details of a route (tab "Alpin").
class TFrameMSL : public QWidget {
    Q_OBJECT
public:
    explicit TFrameMSL(QWidget* parent = nullptr);
    void listenOeffnen();          // lookup lists, once
    void oeffnen(int wegId);       // posts a pending edit, reopens SetMSL
    bool posten();
    QString startpunktAnzeige() const;

    QLineEdit* EditNSL = nullptr;
    QLineEdit* EditL = nullptr;
    QLineEdit* EditTK = nullptr;
    QComboBox* BoxUIAA = nullptr;
    QComboBox* BoxAUIAA = nullptr;
    QComboBox* BoxA = nullptr;
    QLineEdit* EditEinstufung = nullptr;
    QTabWidget* Tabs = nullptr;
    QLineEdit* EditStartpunkt = nullptr;
    QToolButton* BtnStartpunkt = nullptr;
    QLineEdit* EditTZ = nullptr;
    QPlainTextEdit* MemoZustieg = nullptr;
    QPlainTextEdit* MemoEinstieg = nullptr;
    QPlainTextEdit* MemoAbstieg = nullptr;
    QLineEdit* EditTA = nullptr;
    QPlainTextEdit* MemoSicherung = nullptr;

    // The start point dialog belongs to the places forms; it returns the chosen key (0: none).
    std::function<int(int aktuell)> startpunktWaehlen;

Q_SIGNALS:
    void geaendert();

private:
    wk::formular::Bindung* bindung_;
    bool listenOffen_ = false;
};

// Common parts of both route forms: navigator, "Begehung" and "Weg".
class WegFormBasis : public wk::formular::FormBasis {
    Q_OBJECT
public:
    explicit WegFormBasis(QWidget* parent = nullptr);
    int wegId() const { return wegId_; }
    // Posts pending edits and commits; shows the error and keeps the edits on failure.
    bool posten() { return speichern(); }
    void abbrechen() { verwerfen(); }
    void setzeNeuAnlage(bool an) { neuAnlage_ = an; }

    QPushButton* BtnPost = nullptr;
    QPushButton* BtnAbbrechen = nullptr;
    QPushButton* BtnBegehung = nullptr;
    QPushButton* BtnWeg = nullptr;

Q_SIGNALS:
    void neueBegehung(int wegId);             // the ascent form takes over
    void geloescht(int wegId);                // the tree removes the node

protected:
    bool vorOeffnen();                        // step 1 of showing; false: pending edits kept
    void knoepfeFreigeben(bool an);
    bool vorSpeichern() override;
    void nachSpeichern() override;
    void nachAnzeigen() override { nachAnzeige(); }
    virtual void nachAnzeige() {}
    virtual bool klettersteig() const { return false; }
    void loeschen();

    int wegId_ = 0;
    bool neuAnlage_ = false;
    bool listenOffen_ = false;
};

// TFrameWege: the route form.
class TFrameWege : public WegFormBasis {
    Q_OBJECT
public:
    explicit TFrameWege(QWidget* parent = nullptr);
    void wegZeigen(int id);
    // Shows the new route SetWege holds in insert mode (prepared by the tree).
    void neuZeigen();
    void setzePflichtfarbe(int bgr) { pflichtfarbe_ = bgr; }

    // Property texts and their tab markers as shown now.
    QString eigenschaftAnzeige(Eigenschaft e) const;
    void eigenschaftBearbeiten(Eigenschaft e);   // "..." of a property text
    void fuehrerGradBearbeiten(int fuehrer);     // 0 standard, 1 compact
    void mslBearbeiten();                        // "Zusatzinformationen bearbeiten"
    void mslLoeschenKnopf();                     // "Zusatzinformationen löschen"
    void erstbegehung();                         // the first-ascent "..."
    bool tabMarkiert(int tab) const;

    QGroupBox* GruppeWeg = nullptr;
    QLineEdit* EditName = nullptr;
    QLineEdit* EditName2 = nullptr;
    QGroupBox* GruppeSachsen = nullptr;
    GradBox* BoxAF = nullptr;
    GradBox* BoxOU = nullptr;
    GradBox* BoxRP = nullptr;
    SprungBox* BoxSP = nullptr;
    QComboBox* BoxHoehle = nullptr;
    QLabel* LabelHoehle = nullptr;
    QGroupBox* GruppeOriginal = nullptr;
    QLineEdit* EditGRDO = nullptr;
    QCheckBox* CheckB = nullptr;
    QCheckBox* CheckX = nullptr;
    QCheckBox* CheckPrivat = nullptr;
    QTabWidget* Tabs = nullptr;
    QComboBox* BoxQW = nullptr;
    QComboBox* BoxSI = nullptr;
    QGroupBox* GruppeFuehrer = nullptr;
    QComboBox* BoxWHaupt = nullptr;
    QComboBox* BoxWKKF = nullptr;
    QCheckBox* CheckAHaupt = nullptr;
    QCheckBox* CheckAKKF = nullptr;
    QLineEdit* EditGradHaupt = nullptr;
    QLineEdit* EditGradKKF = nullptr;
    QGroupBox* GruppeUIAA = nullptr;
    QLineEdit* EditUIAA = nullptr;
    QLineEdit* EditEigenschaft[7] = {};
    QToolButton* BtnEigenschaft[7] = {};
    QGroupBox* GruppeMSL = nullptr;
    QLineEdit* EditMSL = nullptr;
    QToolButton* BtnMSL = nullptr;
    QToolButton* BtnMSLLoeschen = nullptr;
    QComboBox* BoxAusrichtung = nullptr;
    QLabel* LabelAusrichtung = nullptr;
    QPlainTextEdit* MemoCrux = nullptr;
    QComboBox* BoxStatus = nullptr;
    QPlainTextEdit* MemoBeschreibung = nullptr;
    QPlainTextEdit* MemoTipp = nullptr;
    QPlainTextEdit* MemoNotiz = nullptr;
    QLineEdit* EditErstbegehung = nullptr;
    QToolButton* BtnErstbegehung = nullptr;
    TFrameMSL* MSL = nullptr;
    int TabAlpin = -1;

Q_SIGNALS:
    // The ascent form opens the first ascent (neu: just made).
    void erstbegehungZeigen(int begehungId, bool neu);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void nachAnzeige() override;

private:
    void listenOeffnen();
    void mslAnzeigen();
    void eigenschaftenAnzeigen();
    void tabMarkerSetzen();
    void tabGewechselt(int i);
    void nameGeaendert(const QString& t);
    void nameFaerben();
    int typ() const;

    int pflichtfarbe_ = 0x00C0FFFF;
    bool korrigiert_ = false;
    bool marker_[5] = {};
};

// TFrameKlettersteige: the via ferrata form.
class TFrameKlettersteige : public WegFormBasis {
    Q_OBJECT
public:
    explicit TFrameKlettersteige(QWidget* parent = nullptr);
    void klettersteigZeigen(int id);
    void neuZeigen();

    QLineEdit* EditName = nullptr;
    QLineEdit* EditName2 = nullptr;
    QCheckBox* CheckB = nullptr;
    QComboBox* BoxQW = nullptr;
    QComboBox* BoxSI = nullptr;
    QPlainTextEdit* MemoBeschreibung = nullptr;
    QPlainTextEdit* MemoTipp = nullptr;
    QPlainTextEdit* MemoNotiz = nullptr;

protected:
    bool klettersteig() const override { return true; }
};

} // namespace wk::wege

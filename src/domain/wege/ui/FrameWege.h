#pragma once
// The route form: the shared route inputs, grades, guidebooks, properties,
// multi-pitch details (TFrameMSL) and the first ascent. Including this header
// brings the other route forms along.
#include "domain/wege/Wege.h"
#include "domain/wege/ui/DlgEigenschaft.h"
#include "domain/wege/ui/FrameKlettersteige.h"
#include "domain/wege/ui/FrameMSL.h"
#include "domain/wege/ui/WegFormBasis.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;

namespace wk {
class GradBox;
class SprungBox;
} // namespace wk

namespace wk::wege {

// TFrameWege: the route form.
class TFrameWege : public WegFormBasis {
    Q_OBJECT
public:
    explicit TFrameWege(QWidget* parent = nullptr);
    void wegZeigen(int id) { zeigen(id); }

    // Property texts and their tab markers as shown now.
    QString eigenschaftAnzeige(Eigenschaft e) const;
    void eigenschaftBearbeiten(Eigenschaft e);   // "..." of a property text
    void fuehrerGradBearbeiten(int fuehrer);     // 0 standard, 1 compact
    void mslBearbeiten();                        // "Zusatzinformationen bearbeiten"
    void mslLoeschenKnopf();                     // "Zusatzinformationen löschen"
    void erstbegehung();                         // the first-ascent "..."
    bool tabMarkiert(int tab) const;

    QGroupBox* GruppeWeg = nullptr;
    QGroupBox* GruppeSachsen = nullptr;
    GradBox* BoxAF = nullptr;
    GradBox* BoxOU = nullptr;
    GradBox* BoxRP = nullptr;
    SprungBox* BoxSP = nullptr;
    QComboBox* BoxHoehle = nullptr;
    QLabel* LabelHoehle = nullptr;
    QGroupBox* GruppeOriginal = nullptr;
    QLineEdit* EditGRDO = nullptr;
    QCheckBox* CheckX = nullptr;
    QCheckBox* CheckPrivat = nullptr;
    QTabWidget* Tabs = nullptr;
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
    void listenOeffnen() override;
    void vorAnzeige(int id) override;

private:
    void mslAnzeigen();
    void eigenschaftenAnzeigen();
    void tabMarkerSetzen();
    void tabGewechselt(int i);
    void nameGeaendert(const QString& t);
    int typ() const;

    bool korrigiert_ = false;
    bool eigeneListenOffen_ = false;
    bool marker_[5] = {};
};

} // namespace wk::wege

#pragma once
// The ascent form: date, count, notes and the rope-team list of one ascent.
#include "domain/begehungen/Begehungen.h"
#include "domain/ui/Formular.h"

#include <QPushButton>
#include <QWidget>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace wk::begehungen {

class TDLG_Seilschaft;

class TFrameBegehung : public wk::formular::FormBasis {
    Q_OBJECT
public:
    explicit TFrameBegehung(QWidget* parent = nullptr);

    // Creates the ascent row of the route and shows it as new; false on failure.
    bool neueBegehung(int wegId);
    void begehungZeigen(int begehungId);
    void pcdSeilschaftAnzeigen(int begehungId);
    int begehungId() const { return begehungId_; }
    bool neu() const { return neu_; }

    // The buttons' work, callable without clicking.
    bool speichern();                 // "OK"
    void neuAbbrechen();              // "Abbrechen" of a new ascent
    void loeschen();                  // "Begehung"
    void teilnehmerZufuegen();        // opens the rope-team dialog
    void teilnehmerLoeschen();
    void zaehlungEingeben();          // the count button

    // How the message window is shown; the default uses modal boxes.
    NachSpeichernAnzeige anzeige;

    QLabel* LblDatum = nullptr;
    QLabel* LblZaehlung = nullptr;
    QPushButton* BtnDatum = nullptr;
    QPushButton* BtnZaehlung = nullptr;
    QPushButton* BtnLetztesDatum = nullptr;
    QPushButton* BtnHeute = nullptr;
    QPlainTextEdit* EdtNotiz = nullptr;
    QTreeWidget* LstSeilschaft = nullptr;
    QPushButton* BtnZufuegen = nullptr;
    QPushButton* BtnBearbeiten = nullptr;
    QPushButton* BtnEntfernen = nullptr;
    QPushButton* BtnMich = nullptr;
    QPushButton* BtnFavorit1 = nullptr;
    QPushButton* BtnFavorit2 = nullptr;
    QPushButton* BtnNamensliste = nullptr;
    QPushButton* BtnLetzteEintragung = nullptr;
    QSpinBox* SpnZaehlung = nullptr;
    QPushButton* BtnHoch = nullptr;
    QPushButton* BtnRunter = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnAbbrechen = nullptr;
    QPushButton* BtnLoeschen = nullptr;
    QGroupBox* GrpWK5 = nullptr;
    QLabel* LblWK5 = nullptr;
    TDLG_Seilschaft* dlgSeilschaft = nullptr;

Q_SIGNALS:
    void abgebrochen(int begehungId);
    void geloescht(int begehungId);
    void statusGeaendert(const QString& text);   // the user's ascent and lead number
    void namenslisteVerlangt();                  // names to drag into the rope team

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    bool vorSpeichern() override;
    void nachSpeichern() override;
    // A new ascent: Return is "OK", Escape "Abbrechen"; a saved one keeps every change at once.
    QAbstractButton* standardKnopf() const override { return neu_ ? BtnOK : nullptr; }
    QAbstractButton* abbruchKnopf() const override { return neu_ ? BtnAbbrechen : nullptr; }

private:
    void anzeigen();
    void datumAnzeigen();
    void datumSetzen(const QDate& d);
    void teilnehmerBearbeiten();
    void verschieben(bool hoch);
    void favoritenAnzeigen(const QList<int>& personen);
    void zaehlungSetzen(const QVariant& gez);
    int begehungId_ = 0;
    bool neu_ = false;
};

} // namespace wk::begehungen

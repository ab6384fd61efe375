#pragma once
// The mapping dialog of the previous version's import: old partner names
// (names mode) or old users (users mode) on the left, persons on the right;
// map, create, skip, or let the program do as much as it can by itself.
#include "import/wk5/Zuordnung.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace wk::import {

class DlgWk5Zuordnung : public QDialog {
    Q_OBJECT
public:
    explicit DlgWk5Zuordnung(wk5::Zuordnung::Modus modus, QWidget* parent = nullptr);
    // Fills the lists; the number of entries (the dialog need not be shown when 0).
    int laden();

    QPushButton* KnopfZuordnen = nullptr;
    QPushButton* KnopfAnlegen = nullptr;
    QPushButton* KnopfNichtImportieren = nullptr;
    QPushButton* KnopfZuruecksetzen = nullptr;
    QPushButton* KnopfAutomatisch = nullptr;
    QPushButton* KnopfAbschliessen = nullptr;
    QListWidget* ListeEintraege = nullptr;
    QListWidget* ListePersonen = nullptr;
    QLineEdit* EditVorname = nullptr;
    QLineEdit* EditName = nullptr;
    QLineEdit* EditSpitzname = nullptr;
    QCheckBox* CheckAusfuellen = nullptr;
    // Takes an entry dragged from the left: first name and name at its first blank.
    QGroupBox* BoxNameVorname = nullptr;
    QLabel* Status1 = nullptr;
    QLabel* Status2 = nullptr;

    // The data type an entry dragged from the left list carries (beside plain text).
    static const QString MimeEintrag;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void personenLaden(int auswahl = 0);
    void eintragGewaehlt();
    void zuordnen();
    void anlegen();
    void nichtImportieren();
    void zuruecksetzen();
    void automatischStarten();
    void erledigt(const QString& eintrag, const QString& status);
    void naechster();
    void automatischWeiter();
    int gewaehltePerson() const;

    wk5::Zuordnung z_;
    bool automatisch_ = false;
    bool gefragt_ = false;
    bool laeuft_ = false;
};

} // namespace wk::import

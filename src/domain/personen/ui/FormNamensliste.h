#pragma once
// TForm_Namensliste ("Namensliste"): the names of persons, sorted by how
// often they climbed or by name, from which partners are dragged into the
// rope team of the ascent form (its list or its favourite buttons).
#include "domain/personen/Personen.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QMimeData;
class QPushButton;

namespace wk::personen {

// Mime type of a dragged person: its key.
inline constexpr char MimePerson[] = "application/x-wandkladde-person";
// The dragged person's key, 0 when the data holds none.
int personAusMime(const QMimeData* m);

class TForm_Namensliste : public QWidget {
    Q_OBJECT
public:
    explicit TForm_Namensliste(QWidget* eltern = nullptr);

    // Fills the list in the order (alphabetic or by frequency) and shows the window.
    void oeffnen(bool alphabetisch);
    void fuellen(bool alphabetisch);
    // Where the window may lie (screen coordinates) when it fits beside the
    // main window on neither side and has no stored place: over the tree.
    void setzeAusweichflaeche(std::function<QRect()> flaeche) { ausweichflaeche_ = std::move(flaeche); }
    bool alphabetisch() const { return alphabetisch_; }
    // The person of the selected name, 0 for none.
    int ausgewaehltePerson() const;
    const QList<Namenseintrag>& eintraege() const { return eintraege_; }

    QListWidget* Liste = nullptr;
    QPushButton* BtnHaeufigkeit = nullptr;
    QPushButton* BtnAlphabetisch = nullptr;
    QLineEdit* EdtSuchen = nullptr;
    QCheckBox* ChkSeilpartner = nullptr;
    QPushButton* BtnSchliessen = nullptr;

Q_SIGNALS:
    // A drag of a name starts and ends (the favourite buttons wait for it).
    void ziehenBeginnt();
    void ziehenEndet();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void suchen(const QString& text);
    void ziehen();
    void positionLaden();
    void ersteLage();
    std::function<QRect()> ausweichflaeche_;
    QList<Namenseintrag> eintraege_;
    bool alphabetisch_ = false;
    bool positioniert_ = false;
    QPoint druck_;
};

} // namespace wk::personen

#pragma once
// The form of a tag type in the right half (group "Markierungstyp"): title,
// information, explanation, whether the symbol is drawn behind tagged nodes,
// the symbol and the record kinds the type may be put on; below, removing
// the user's assignments of the type and deleting the type.
#include "domain/ui/Formular.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace wk::db {
class Datensatz;
}

namespace wk::tags {

class TSymbolwahl;
class TVerwendbarkeitListe;

// The editing dataset of the form (SetTAG): TAGS rows by key; VORGABE, the
// parent and the level are never written here.
std::unique_ptr<wk::db::Datensatz> setTagAnlegen();

class TFrameMainTAGs : public wk::formular::FormBasis {
    Q_OBJECT
public:
    explicit TFrameMainTAGs(wk::db::Datensatz& ds, QWidget* eltern = nullptr);

    // Shows the type; false (form empty) when it is gone.
    bool pcdMarkierungstypZeigen(int tagId);
    int tagId() const { return tagId_; }

    QLineEdit* EdtTitel = nullptr;
    QLineEdit* EdtInfo = nullptr;
    QPlainTextEdit* EdtNotiz = nullptr;
    QCheckBox* ChkHinter = nullptr;
    TSymbolwahl* Symbol = nullptr;
    QLabel* LblSymbol = nullptr;
    TVerwendbarkeitListe* Verwendbarkeit = nullptr;
    QPushButton* BtnUntermarkierung = nullptr;
    QCheckBox* ChkMitUnter = nullptr;
    QPushButton* BtnMarkierungen = nullptr;
    QPushButton* BtnTyp = nullptr;

Q_SIGNALS:
    // "Untermarkierung": a new sub-type of the shown type is wanted.
    void neuerUntertyp(int parentId);
    // The shown type was deleted.
    void typGeloescht(int tagId);

protected:
    bool vorSpeichern() override;
    void nachSpeichern() override;
    void nachAnzeigen() override;

private:
    void bearbeiten();
    int tagId_ = 0;
    int ebene_ = 0;
    bool listeGeaendert_ = false;
    bool zuSchreiben_ = false;
    QVector<int> gewaehlt_;
};

} // namespace wk::tags

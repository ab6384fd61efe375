#pragma once
// The form of one tag assignment (group "Markierung"): when it was set, the
// tag's information, a note, and a link to a picture or document, which
// "Anzeigen" opens; "Markierung" removes the assignment.
#include "domain/ui/Formular.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace wk::db {
class Datensatz;
}

namespace wk::tags {

// The editing dataset of the form (SetTAGS): VTAG rows by key; note and link
// are written.
std::unique_ptr<wk::db::Datensatz> setTagsAnlegen();

class TFrameTAGS : public wk::formular::FormBasis {
    Q_OBJECT
public:
    // ds: the dataset made by setTagsAnlegen(), owned by the caller.
    explicit TFrameTAGS(wk::db::Datensatz& ds, QWidget* eltern = nullptr);

    // Opens the current user's assignment; false (form empty) when it is not his.
    bool pcdMarkierungZeigen(int vtagId);
    int zuordnung() const { return vtagId_; }

    // The buttons' work.
    void bildWaehlen();
    void dokumentWaehlen();
    void anzeigen();
    // "Markierung": asks first when there is a note; true when it was removed.
    bool loeschen();

    QLabel* LblSchluessel = nullptr;
    QLineEdit* EdtZeitstempel = nullptr;
    QLineEdit* EdtInfo = nullptr;
    QPlainTextEdit* EdtNotiz = nullptr;
    QLineEdit* EdtLink = nullptr;
    QPushButton* BtnBild = nullptr;
    QPushButton* BtnDokument = nullptr;
    QPushButton* BtnAnzeigen = nullptr;
    QPushButton* BtnLoeschen = nullptr;

Q_SIGNALS:
    // "Anzeigen" with an existing file: the list window shows it.
    void dokumentZeigen(const QString& datei);
    // The assignment was removed (its node has left the tree).
    void geloescht(int vtagId);

protected:
    void nachAnzeigen() override;

private:
    void linkSetzen(const QString& datei);
    int vtagId_ = 0;
};

} // namespace wk::tags

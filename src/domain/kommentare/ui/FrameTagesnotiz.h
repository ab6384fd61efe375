#pragma once
// TFrameTagesnotiz: the current user's note on a day of the calendar.
// A day without a note shows an empty new note: typing and "OK" store it,
// an empty one is never stored.
#include "domain/ui/Formular.h"

#include <QDate>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace wk::kommentare {

class TFrameTagesnotiz : public wk::formular::FormBasis {
    Q_OBJECT
public:
    explicit TFrameTagesnotiz(QWidget* eltern = nullptr);

    void notizZeigen(const QDate& datum);
    QDate datum() const { return datum_; }
    // "Notiz": asks and deletes the shown note.
    void loeschen();

    QGroupBox* Gruppe = nullptr;
    QLabel* LabelDatum = nullptr;
    QLineEdit* EdtTitel = nullptr;
    QPlainTextEdit* MemoNotiz = nullptr;
    QCheckBox* ChkPrivat = nullptr;
    QCheckBox* ChkDrucken = nullptr;
    QPushButton* BtnLoeschen = nullptr;

Q_SIGNALS:
    void geloescht(const QDate& datum);

protected:
    bool vorSpeichern() override;
    void nachAnzeigen() override;
    void hideEvent(QHideEvent* e) override;

private:
    void neueNotiz();
    QDate datum_;
};

} // namespace wk::kommentare

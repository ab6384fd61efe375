#pragma once
// The name dictionary's dialogs: editing one entry (old and new spelling,
// "Speichern", "Löschen", "Abbrechen", "Neu"), and the preview of the run
// "Spelling" with every route it will rename and every route it leaves alone.
#include "domain/wege/Woerterbuch.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace wk::woerterbuch {

class TDLG_Spell : public QDialog {
    Q_OBJECT
public:
    // wege: the route dictionary, else the summit one. id 0 starts a new entry.
    TDLG_Spell(bool wege, int id, QWidget* eltern = nullptr);

    bool speichern();   // "Speichern": true when a row was written
    bool loeschen();    // "Löschen" after asking
    void neu();         // "Neu": empty fields, a new entry on "Speichern"
    bool hatGeaendert() const { return geaendert_; }
    bool einfuegen() const { return id_ == 0; }

    QLineEdit* EditAlt = nullptr;
    QLineEdit* EditNeu = nullptr;
    QPushButton* BtnSpeichern = nullptr;
    QPushButton* BtnLoeschen = nullptr;
    QPushButton* BtnAbbrechen = nullptr;
    QPushButton* BtnNeu = nullptr;

private:
    bool wege_;
    int id_;
    bool geaendert_ = false;
};

class TDLG_Spelling : public QDialog {
    Q_OBJECT
public:
    explicit TDLG_Spelling(const QVector<Umbenennung>& liste, QWidget* eltern = nullptr);
    // The renames the user left checked (with the ones left alone, named in the protocol).
    QVector<Umbenennung> auswahl() const;

    QLabel* LblText = nullptr;
    QTreeWidget* Liste = nullptr;
    QPushButton* BtnAusfuehren = nullptr;
    QPushButton* BtnAbbrechen = nullptr;

private:
    QVector<Umbenennung> liste_;
};

} // namespace wk::woerterbuch

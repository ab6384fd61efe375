#pragma once
// The tool window "Markierungstags": the tree of tag types and their
// sub-types (dragged onto the main tree they set the tag there), a detail
// panel to edit a type, and a context menu to create, delete and clear types.
#include <QWidget>

class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidgetItem;

namespace wk::tags {

class TTreeTags;
class TSymbolwahl;
class TVerwendbarkeitListe;

class TForm_Tags : public QWidget {
    Q_OBJECT
public:
    explicit TForm_Tags(QWidget* eltern = nullptr);

    // Reads the tree again, keeping the selected type.
    void aufbauen();
    // Opens the detail panel for the type ("Bearbeiten").
    void bearbeiten(int tagId);
    // "Speichern" of the panel; false when nothing could be saved.
    bool speichern();
    void panelSchliessen();   // "<<< Deteils"
    int gewaehlterTag() const;
    bool panelOffen() const;
    bool geaendert() const { return geaendert_; }
    // The context menu for the selected node (also for tests).
    void kontextmenueFuellen(QMenu& m);

    TTreeTags* TreeTags = nullptr;
    QGroupBox* Panel = nullptr;
    QLineEdit* EdtTitel = nullptr;
    QLineEdit* EdtInfo = nullptr;
    TSymbolwahl* Symbol = nullptr;
    TVerwendbarkeitListe* Verwendbarkeit = nullptr;
    QPushButton* BtnSpeichern = nullptr;
    QPushButton* BtnDetails = nullptr;

Q_SIGNALS:
    // "Neues Tag" (parent 0) and "Neues SubTag".
    void neuerTyp(int parentId);

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;   // Escape closes the window

private:
    void knotenGeklickt(QTreeWidgetItem* i);
    void loeschen();
    void zuordnungenLoeschen();
    int ebene(QTreeWidgetItem* i) const;
    int panelTag_ = 0;
    bool geaendert_ = false;
    bool laedt_ = false;
    bool lageGelesen_ = false;
};

} // namespace wk::tags

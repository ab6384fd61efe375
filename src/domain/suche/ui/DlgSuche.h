#pragma once
// DLG_Suche ("Suchen"): four lists narrow each other down - region, area,
// summit name, route name - and the matching summits or routes are listed
// with the dates of the current person's successful ascents. "Suchen" and a
// double click go to one result after the other in the navigation tree
// (through the signals; the main window wires them). Not modal.
#include "domain/suche/Suchlisten.h"

#include <QDialog>
#include <QHash>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QStringListModel;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace wk::suche {

class TDLG_Suche : public QDialog {
    Q_OBJECT
public:
    explicit TDLG_Suche(QWidget* eltern = nullptr);

    // Icons of the result nodes (the tree's symbols); without them none.
    std::function<QIcon(const Treffer&)> trefferSymbol;
    std::function<QIcon()> datumSymbol;

    // Resets, chooses the home region and shows the dialog.
    void oeffnen();
    void zuruecksetzen() { zuruecksetzen(true); }

    // The choices, as the user makes them in the lists.
    void regionWaehlen(int regionId);   // 0: none (all regions)
    void gebietWaehlen(int gebietId);   // 0: none
    void gipfelWaehlen(const QString& name);   // empty: none
    void wegWaehlen(const QString& name);      // empty: none
    // A typed name: the list entry it stands for (spelling variants, umlauts).
    bool gipfelEingeben(const QString& text);
    bool wegEingeben(const QString& text);

    // "Suchen": the selected (or first) result in the tree, then the next one.
    void suchen();
    // Double click on a result node.
    void ergebnisOeffnen(QTreeWidgetItem* knoten);

    int regionId() const { return bereich_.regionId; }
    int gebietId() const { return bereich_.gebietId; }
    QString gipfel() const { return gipfel_; }
    QString weg() const { return weg_; }
    // Every node of the result tree (results and their dates).
    int ergebnisKnoten() const;

    QWidget* PanelListen = nullptr;
    QComboBox* CmbRegion = nullptr;
    QComboBox* CmbGebiet = nullptr;
    QComboBox* CmbGipfel = nullptr;
    QComboBox* CmbWeg = nullptr;
    QToolButton* BtnRegion = nullptr;
    QToolButton* BtnGebiet = nullptr;
    QToolButton* BtnGipfel = nullptr;
    QToolButton* BtnWeg = nullptr;
    QLabel* LabelGebiete = nullptr;
    QLabel* LabelGipfel = nullptr;
    QLabel* LabelWege = nullptr;
    QLabel* LabelErgebnis = nullptr;
    QTreeWidget* TreeResultate = nullptr;
    QPushButton* BtnNeueSuche = nullptr;
    QPushButton* BtnSuchen = nullptr;
    QPushButton* BtnAbbrechen = nullptr;

Q_SIGNALS:
    void zumGipfel(int id);
    void zumWeg(int id);
    void zumDatum(const QDate& datum);

private:
    void zuruecksetzen(bool listen);
    void listenFuellen(bool gebiete);
    // Names of the scope, kept until a change of the catalogue.
    QStringList namen(bool wege, const QString& gipfel = {});
    void namenFuellen(QComboBox* c, QStringListModel* m, QLabel* l, const QStringList& namen);
    void auswahlLeeren(QComboBox* c);
    void suchenBereit(bool an);
    void trefferZeigen(const QList<Treffer>& treffer);
    void ansteuern(QTreeWidgetItem* k);
    void danach();
    void verbergen();
    void hoehe(int h);

    Bereich bereich_;
    QString gipfel_, weg_;
    QStringListModel* gipfelModell_ = nullptr;
    QStringListModel* wegModell_ = nullptr;
    QHash<QString, QStringList> namen_;
};

} // namespace wk::suche

#pragma once
// TForm_Eigenschaft: the properties of a tree node - "Statistik" (what the
// current user did there), "Datenbank" (the record's technical values) and,
// for regions, "Grafik" with the summits climbed per area.
#include "stats/Eigenschaften.h"

#include <QDialog>
#include <functional>

class QTabWidget;
class QTreeWidget;

namespace wk::stats {

class TDM_Statistik;
class TFrameGipfelJeGebiet;

class TForm_Eigenschaft : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Eigenschaft(QWidget* eltern = nullptr);

    // Icons of summit-type lines (the tree's symbols); without it none.
    std::function<QIcon(int gipfelTyp)> typSymbol;

    // Fills the lists (and the diagram, with dm) on the "Statistik" tab.
    void fuellen(const QString& titel, const Eigenschaften& e, TDM_Statistik* dm, int personId);

    QTabWidget* Reiter = nullptr;
    QTreeWidget* ListeStatistik = nullptr;
    QTreeWidget* ListeDatenbank = nullptr;
    QWidget* SeiteGrafik = nullptr;
    TFrameGipfelJeGebiet* Diagramm = nullptr;
};

// The whole way from the menu: counts with the progress display, then the
// window, modal. A failure shows its message; the progress always closes.
void pcdEigenschaftenZeigen(QWidget* eltern, const EigenschaftsKnoten& k, TDM_Statistik* dm,
                            const std::function<QIcon(int)>& typSymbol = {});

} // namespace wk::stats

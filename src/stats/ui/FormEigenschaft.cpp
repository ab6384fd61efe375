/*
 * Shows a tree node's properties in a modal tabbed dialog, and provides the function that first
 * computes them behind a busy indicator. The constructor builds two three-column lists and a
 * graphics page that is not yet a tab; fuellen fills the lists from an Eigenschaften value and
 * adds or removes the "Grafik" tab on each call. typSymbol has to be set before fuellen for
 * summit-type icons to appear.
 */
#include "stats/ui/FormEigenschaft.h"

#include "config/Dialoge.h"
#include "config/Fortschritt.h"
#include "db/DM1.h"
#include "stats/ui/DiagrammGebiete.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wk::stats {

TForm_Eigenschaft::TForm_Eigenschaft(QWidget* eltern) : QDialog(eltern)
{
    setObjectName(QStringLiteral("Form_Eigenschaft"));
    setModal(true);
    auto* l = new QVBoxLayout(this);
    Reiter = new QTabWidget(this);
    Reiter->setAccessibleName(QStringLiteral("Eigenschaften"));
    // Builds a flat list: no header, no expand markers, columns sized to their contents.
    const auto liste = [this](int spalten, const QString& name) {
        auto* t = new QTreeWidget(this);
        t->setColumnCount(spalten);
        t->setHeaderHidden(true);
        t->setRootIsDecorated(false);
        t->setAccessibleName(name);
        t->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        return t;
    };
    ListeStatistik = liste(3, QStringLiteral("Statistik"));
    ListeStatistik->setObjectName(QStringLiteral("ListeStatistik"));
    ListeDatenbank = liste(3, QStringLiteral("Datenbank"));
    ListeDatenbank->setObjectName(QStringLiteral("ListeDatenbank"));
    // Copies column 1 of the selected database row, which holds the line's text.
    auto* kopieren = new QAction(QStringLiteral("Kopieren"), ListeDatenbank);
    ListeDatenbank->setContextMenuPolicy(Qt::ActionsContextMenu);
    ListeDatenbank->addAction(kopieren);
    connect(kopieren, &QAction::triggered, this, [this] {
        if (QTreeWidgetItem* i = ListeDatenbank->currentItem()) QApplication::clipboard()->setText(i->text(1));
    });
    // The graphics page is built now but only becomes a tab in fuellen when a node asks for it.
    SeiteGrafik = new QWidget(this);
    auto* g = new QVBoxLayout(SeiteGrafik);
    g->setContentsMargins(0, 0, 0, 0);
    Diagramm = new TFrameGipfelJeGebiet(SeiteGrafik);
    Diagramm->setAccessibleName(QStringLiteral("Gebietsdiagramm"));
    g->addWidget(Diagramm);
    Reiter->addTab(ListeStatistik, QStringLiteral("Statistik"));
    Reiter->addTab(ListeDatenbank, QStringLiteral("Datenbank"));
    l->addWidget(Reiter, 1);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Close, this);
    knoepfe->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schließen"));
    knoepfe->button(QDialogButtonBox::Close)->setAccessibleName(QStringLiteral("Schließen"));
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(knoepfe);
    // Until it is a tab the page is a plain child of the dialog and would show, so it is hidden.
    SeiteGrafik->hide();
    resize(480, 520);
}

void TForm_Eigenschaft::fuellen(const QString& titel, const Eigenschaften& e, TDM_Statistik* dm, int personId)
{
    setWindowTitle(titel);
    ListeStatistik->clear();
    ListeDatenbank->clear();
    // Column 0 stays empty for the icon, column 1 holds the right-aligned value, column 2 the
    // text.
    for (const Eigenschaftszeile& z : e.statistik) {
        auto* i = new QTreeWidgetItem(ListeStatistik, {QString(), z.wert, z.text});
        i->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        // An icon appears only for lines with a non-zero summit type and when typSymbol is set.
        if (z.gipfelTyp && typSymbol) i->setIcon(0, typSymbol(z.gipfelTyp));
    }
    for (const Eigenschaftszeile& z : e.datenbank)
        new QTreeWidgetItem(ListeDatenbank, {z.wert, z.text, z.hinweis.isEmpty() ? QString() : QStringLiteral("(%1)").arg(z.hinweis)});
    // indexOf gives -1 while the page is not a tab.
    const int grafik = Reiter->indexOf(SeiteGrafik);
    // With graphics wanted and a data module given, the tab is added once and the diagram redrawn
    // on each call; otherwise a present tab is taken away and the page hidden again.
    if (e.grafik && dm) {
        if (grafik < 0) Reiter->addTab(SeiteGrafik, QStringLiteral("Grafik"));
        Diagramm->pcdZeichnen(*dm, personId, e.regionId);
    } else if (grafik >= 0) {
        Reiter->removeTab(grafik);
        SeiteGrafik->hide();
    }
    // Each fill opens on the "Statistik" tab, whatever tab was shown before.
    Reiter->setCurrentWidget(ListeStatistik);
}

void pcdEigenschaftenZeigen(QWidget* eltern, const EigenschaftsKnoten& k, TDM_Statistik* dm, const std::function<QIcon(int)>& typSymbol)
{
    Eigenschaften e;
    auto& f = wk::fortschritt();
    f.zeigenBeschaeftigt(QStringLiteral("Daten werden ausgewertet..."));
    try {
        // The callback passes each progress text on to the busy display while the figures are
        // counted.
        e = fctEigenschaften(k, wk::db::Sitzung::nutzerId, wk::db::Sitzung::personId, [&f](const QString& t) { f.setzeText(t); });
    } catch (const wk::db::DbFehler& fehler) {
        f.schliessen();
        wk::dialoge().fehler(fehler.meldung());
        return;
    }
    // The progress closes before the modal dialog opens.
    f.schliessen();
    // The dialog lives on the stack; exec blocks until it is closed and it is destroyed on return.
    TForm_Eigenschaft w(eltern);
    w.typSymbol = typSymbol;
    w.fuellen(k.text, e, dm, wk::db::Sitzung::personId);
    w.exec();
}

} // namespace wk::stats

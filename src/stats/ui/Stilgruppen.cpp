/*
 * Shows the user's own ascent styles in a three-column table and wraps it in an OK/Cancel dialog.
 * The last column holds one combo box per row for the style's pyramid group. laden reads the
 * stored groups for all style ids in one call and preselects them. gruppe and setzeGruppe find
 * entries by each combo's item data, not by position. speichern pairs row i with the i-th loaded
 * style and writes its group, and the dialog calls it only on OK, so Cancel leaves the stored
 * groups unchanged.
 */
#include "stats/ui/Stilgruppen.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace wk::stats {

namespace {
// Rating 2 shows as "o.U." and 3 as "RP"; every other value, unknown ones included, falls back to
// "af".
QString bewertungText(int b) { return b == 2 ? QStringLiteral("o.U.") : b == 3 ? QStringLiteral("RP") : QStringLiteral("af"); }
} // namespace

TStilgruppenTabelle::TStilgruppenTabelle(QWidget* eltern) : QTableWidget(eltern)
{
    setObjectName(QStringLiteral("TabelleStilgruppen"));
    setAccessibleName(QStringLiteral("Stilgruppen der eigenen Begehungsstile"));
    setColumnCount(3);
    setHorizontalHeaderLabels({QStringLiteral("Stil"), QStringLiteral("Einstufung"), QStringLiteral("Gruppe in der Pyramide")});
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TStilgruppenTabelle::laden(const QVector<EigenerStil>& stile)
{
    // Kept because speichern maps row i back to stile_[i].id; the rows are filled in the same
    // order as this vector.
    stile_ = stile;
    QVector<int> ids;
    for (const EigenerStil& s : stile) ids << s.id;
    // One read covers all ids. A style with no stored entry reads as Keine through the default of
    // value(), which preselects the automatic entry.
    const Stilzuordnung z = stilzuordnungLesen(ids);
    setRowCount(int(stile.size()));
    for (int i = 0; i < stile.size(); ++i) {
        const EigenerStil& s = stile[i];
        auto* name = new QTableWidgetItem(s.stil);
        name->setToolTip(s.text);
        setItem(i, 0, name);
        setItem(i, 1, new QTableWidgetItem(bewertungText(s.bewertung)));
        auto* wahl = new QComboBox(this);
        wahl->setObjectName(QStringLiteral("Gruppe_%1").arg(s.id));
        wahl->setAccessibleName(QStringLiteral("Gruppe von ") + s.stil);
        // Each entry carries its group as int data, so gruppe and setzeGruppe find it by value
        // rather than by position.
        for (Stilgruppe g : waehlbareStilgruppen()) {
            // The Keine entry names the group it falls back to: a style rated BewertungRotpunkt
            // shows the Rotpunkt text, any other rating the OnsightFlash text.
            const QString text = g == Stilgruppe::Keine
                                     ? QStringLiteral("automatisch (%1)")
                                           .arg(stilgruppeText(s.bewertung == BewertungRotpunkt ? Stilgruppe::Rotpunkt : Stilgruppe::OnsightFlash))
                                     : stilgruppeText(g);
            wahl->addItem(text, int(g));
        }
        // indexOf gives -1 when the stored group is not among the offered ones; std::max turns
        // that into index 0, the first entry.
        wahl->setCurrentIndex(std::max(0, int(waehlbareStilgruppen().indexOf(z.value(s.id, Stilgruppe::Keine)))));
        setCellWidget(i, 2, wahl);
    }
}

Stilgruppe TStilgruppenTabelle::gruppe(int zeile) const
{
    // A row without a combo box (out of range, or not loaded) makes the cast null and so yields
    // Keine.
    auto* wahl = qobject_cast<QComboBox*>(cellWidget(zeile, 2));
    return wahl ? Stilgruppe(wahl->currentData().toInt()) : Stilgruppe::Keine;
}

void TStilgruppenTabelle::setzeGruppe(int zeile, Stilgruppe g)
{
    // findData gives -1 for a group that is not offered, which likewise falls back to the first
    // entry.
    if (auto* wahl = qobject_cast<QComboBox*>(cellWidget(zeile, 2))) wahl->setCurrentIndex(std::max(0, wahl->findData(int(g))));
}

void TStilgruppenTabelle::speichern() const
{
    // Bounded by both the loaded styles and the row count, so neither is read past its end if they
    // differ.
    for (int i = 0; i < stile_.size() && i < rowCount(); ++i) stilzuordnungSetzen(stile_[i].id, gruppe(i));
}

TDLG_Stilgruppen::TDLG_Stilgruppen(const QVector<EigenerStil>& stile, QWidget* eltern) : QDialog(eltern)
{
    setObjectName(QStringLiteral("DLG_Stilgruppen"));
    setWindowTitle(QStringLiteral("Stilgruppen der Pyramide"));
    setAccessibleName(windowTitle());
    auto* l = new QVBoxLayout(this);
    auto* hinweis = new QLabel(stile.isEmpty() ? QStringLiteral("Du hast noch keine eigenen Begehungsstile definiert.")
                                               : QStringLiteral("Ordne deine eigenen Begehungsstile einer Gruppe der Pyramide zu. "
                                                                "Vorstiege in Stilen auf \"automatisch\" zählen nach ihrer Schwierigkeit: "
                                                                "RP als Rotpunkt, sonst als a vue/Flash oder nach Versuchen."),
                                 this);
    hinweis->setObjectName(QStringLiteral("HinweisStilgruppen"));
    hinweis->setWordWrap(true);
    l->addWidget(hinweis);
    tabelle_ = new TStilgruppenTabelle(this);
    tabelle_->laden(stile);
    // With no styles only the hint stays visible, and the dialog opens lower (140 instead of 320).
    tabelle_->setVisible(!stile.isEmpty());
    l->addWidget(tabelle_, 1);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    knoepfe->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    knoepfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    l->addWidget(knoepfe);
    // The table is written before accept(); the rejected path writes nothing.
    connect(knoepfe, &QDialogButtonBox::accepted, this, [this] {
        tabelle_->speichern();
        accept();
    });
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(600, stile.isEmpty() ? 140 : 320);
}

} // namespace wk::stats

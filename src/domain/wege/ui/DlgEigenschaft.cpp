/*
 * TDLG_C shows the check list of one property kind for one route. For the kind Sicherung it also
 * shows a ring count, read from the NR column of SetWege. bearbeiten runs laden, exec and
 * speichern in that order. speichern writes the ticks and any changed ring count inside one
 * Arbeitsschritt and shows a DbFehler in an error dialog.
 */
#include "domain/wege/ui/DlgEigenschaft.h"

#include "config/Dialoge.h"
#include "db/DM1.h"
#include "domain/wege/ui/WegFelder.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace wk::wege {

using db::dm1;
using namespace felder;

TDLG_C::TDLG_C(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DLG_C"));
    auto* l = new QVBoxLayout(this);
    Titel = new QLabel(this);
    Liste = new QListWidget(this);
    LabelRinge = new QLabel(QStringLiteral("Anzahl der Ringe:"), this);
    Ringe = new QSpinBox(this);
    // The spin box allows ring counts from 0 to 50.
    Ringe->setRange(0, 50);
    auto* knoepfe = new QDialogButtonBox(this);
    BtnOK = knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    BtnAbbrechen = knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    l->addWidget(Titel);
    l->addWidget(Liste, 1);
    l->addWidget(zeile(LabelRinge, Ringe));
    l->addWidget(knoepfe);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(320, 420);
}

void TDLG_C::laden(Eigenschaft e, int wegId)
{
    art_ = e;
    wegId_ = wegId;
    setWindowTitle(eigenschaftDef(e).titel);
    Titel->setText(eigenschaftDef(e).titel);
    // liste_ is kept in the same order as the list items, so eintraege can pair them by index.
    liste_ = eigenschaftListe(e, wegId);
    Liste->clear();
    for (const auto& eintrag : liste_) {
        auto* item = new QListWidgetItem(eintrag.text, Liste);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(eintrag.an ? Qt::Checked : Qt::Unchecked);
    }
    const bool sicherung = e == Eigenschaft::Sicherung;
    LabelRinge->setVisible(sicherung);
    Ringe->setVisible(sicherung);
    // For any other kind the spin box is hidden and ringeAnfangs_ is 0. speichern only looks at
    // the ring count for Sicherung.
    ringeAnfangs_ = sicherung ? int(dm1().SetWege().zahl(QStringLiteral("NR"))) : 0;
    Ringe->setValue(ringeAnfangs_);
}

QList<EigenschaftEintrag> TDLG_C::eintraege() const
{
    QList<EigenschaftEintrag> l = liste_;
    // Only the check state is taken from the widget. Every other field of an entry comes unchanged
    // from liste_.
    for (int i = 0; i < l.size() && i < Liste->count(); ++i) l[i].an = Liste->item(i)->checkState() == Qt::Checked;
    return l;
}

bool TDLG_C::speichern()
{
    // The ticks and the number of rings are kept together or not at all.
    try {
        db::Arbeitsschritt schritt;
        eigenschaftenSpeichern(art_, wegId_, eintraege());
        // NR is written and posted only when the value differs from the one loaded, so an
        // unchanged count causes no write.
        if (art_ == Eigenschaft::Sicherung && Ringe->value() != ringeAnfangs_) {
            auto& s = dm1().SetWege();
            s.setzeWert(QStringLiteral("NR"), Ringe->value());
            s.post();
        }
        schritt.abschliessen();
        return true;
    } catch (const db::DbFehler& f) {
        dialoge().fehler(f.meldung());
        return false;
    }
}

bool TDLG_C::bearbeiten(Eigenschaft e, int wegId)
{
    laden(e, wegId);
    // Any close other than OK returns false and writes nothing.
    if (exec() != QDialog::Accepted) return false;
    return speichern();
}

} // namespace wk::wege

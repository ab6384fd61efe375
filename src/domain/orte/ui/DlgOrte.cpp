/*
 * Builds the start-point dialog on the shared dataset SetOrte: a searchable name box plus bound
 * fields for type, height, access, note and time. Leaving the box or picking a name runs suchen,
 * which either opens the place found or starts an insert carrying that name. The new-place button
 * always starts an insert. accept looks the name up again, checks, posts and commits, and records
 * the key that fctAuswaehlen returns; reject cancels any pending edit of the dataset.
 */
#include "domain/orte/ui/DlgOrte.h"

#include "config/Dialoge.h"
#include "db/DM1.h"
#include "domain/orte/Orte.h"
#include "domain/ui/Formular.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace wk::orte {

using wk::db::dm1;

TDLG_Orte::TDLG_Orte(int aktuelleId, QWidget* eltern) : QDialog(eltern)
{
    setObjectName(QStringLiteral("DLG_Orte"));
    setWindowTitle(QStringLiteral("Ausgangspunkt"));
    auto* l = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    l->addLayout(f);
    suche = new QComboBox(this);
    suche->setObjectName(QStringLiteral("Suche"));
    suche->setEditable(true);
    suche->setInsertPolicy(QComboBox::NoInsert);
    f->addRow(QStringLiteral("Name"), suche);
    typ = new QComboBox(this);
    typ->setObjectName(QStringLiteral("TYP"));
    // An empty first entry with null data lets the type stay unset.
    typ->addItem(QString(), QVariant());
    for (const auto& [text, id] : ortstypAuswahl()) typ->addItem(text, id);
    f->addRow(QStringLiteral("Art"), typ);
    hoehe = new QLineEdit(this);
    hoehe->setObjectName(QStringLiteral("H"));
    f->addRow(QStringLiteral("Höhe (m)"), hoehe);
    zugang = new QPlainTextEdit(this);
    zugang->setObjectName(QStringLiteral("ZUGANG"));
    f->addRow(QStringLiteral("Zugang"), zugang);
    notiz = new QPlainTextEdit(this);
    notiz->setObjectName(QStringLiteral("NOTIZ"));
    f->addRow(QStringLiteral("Notiz"), notiz);
    zeit = new QLineEdit(this);
    zeit->setObjectName(QStringLiteral("TZ"));
    f->addRow(QStringLiteral("Zeit (Stunden)"), zeit);

    auto* knoepfe = new QDialogButtonBox(this);
    knopfNeu = knoepfe->addButton(QStringLiteral("Neuen Ort anlegen"), QDialogButtonBox::ActionRole);
    knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    l->addWidget(knoepfe);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &TDLG_Orte::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &TDLG_Orte::reject);
    connect(knopfNeu, &QPushButton::clicked, this, [this] { neuerOrt(); });
    connect(suche, &QComboBox::textActivated, this, [this](const QString& t) { suchen(t); });

    // The fields stay read-only until a place is chosen or begun.
    auto& ds = dm1().SetOrte();
    bindung_ = new wk::formular::Bindung(ds, this);
    bindung_->liste(typ, QStringLiteral("TYP"));
    // Height is bound as a number limited to -999..9999.
    bindung_->zahl(hoehe, QStringLiteral("H"), -999, 9999);
    bindung_->text(zeit, QStringLiteral("TZ"));
    bindung_->memo(zugang, QStringLiteral("ZUGANG"));
    bindung_->memo(notiz, QStringLiteral("NOTIZ"));
    for (QWidget* w : std::initializer_list<QWidget*>{typ, hoehe, zeit, zugang, notiz})
        w->setToolTip(QStringLiteral("Wähle zuerst einen Ausgangspunkt oder lege einen neuen an."));
    // The filter on the combo box drives the lazy list fill and the lookup on focus loss.
    suche->installEventFilter(this);

    // Pending edits of the shared dataset are cancelled before it is reopened on the current key,
    // or on 0 when there is none.
    ds.abbrechen();
    ds.oeffnen(aktuelleId > 0 ? aktuelleId : 0);
    // The name is shown only when a current key was given and a row was found.
    if (aktuelleId > 0 && !ds.leer()) suche->setEditText(ds.text(QStringLiteral("ORT")));
    felderLesen();
}

std::optional<int> TDLG_Orte::fctAuswaehlen(int aktuelleId, QWidget* eltern)
{
    TDLG_Orte dlg(aktuelleId, eltern);
    // OK without any place chooses nothing (a key 0 would point nowhere).
    if (dlg.exec() != QDialog::Accepted || dlg.gewaehlt() <= 0) return std::nullopt;
    return dlg.gewaehlt();
}

bool TDLG_Orte::eventFilter(QObject* o, QEvent* e)
{
    // The combo box takes the focus events itself; its line edit never sees them.
    if (o == suche) {
        // The list of start points is loaded on the first focus only. The typed text is saved and
        // restored because clear() would erase it.
        if (e->type() == QEvent::FocusIn && !listeGefuellt_) {
            const QString t = suche->currentText();
            suche->clear();
            suche->addItems(fctAusgangspunkte());
            suche->setEditText(t);
            listeGefuellt_ = true;
        } else if (e->type() == QEvent::FocusOut) {
            // Leaving the box looks up whatever text it holds.
            suchen(suche->currentText());
        }
    }
    return QDialog::eventFilter(o, e);
}

void TDLG_Orte::felderLesen()
{
    bindung_->anzeigen();
    // The fields count as holding a place while the dataset is edited or shows a row.
    const bool da = dm1().SetOrte().bearbeitet() || !dm1().SetOrte().leer();
    for (QWidget* w : std::initializer_list<QWidget*>{typ, hoehe, zeit, zugang, notiz})
        w->setToolTip(da ? QString() : QStringLiteral("Wähle zuerst einen Ausgangspunkt oder lege einen neuen an."));
}

void TDLG_Orte::suchen(const QString& text)
{
    auto& ds = dm1().SetOrte();
    const QString name = text.trimmed();
    if (name.isEmpty()) return;
    // The row already shown: nothing to look up.
    if (ds.aktiv() && !ds.leer() && ds.text(QStringLiteral("ORT")) == name && ds.zustand() != wk::db::Datensatz::Zustand::Einfuegen)
        return;
    // The same name during an insert keeps the new row and anything already entered in it.
    if (ds.zustand() == wk::db::Datensatz::Zustand::Einfuegen && ds.text(QStringLiteral("ORT")) == name) return;
    const int id = fctAusgangspunktSuchen(name);
    // Any other name discards pending edits, then opens the match or begins an insert with key 0
    // and the typed name.
    ds.abbrechen();
    if (id > 0) {
        ds.oeffnen(id);
    } else {
        ds.einfuegen();
        ds.setzeWert(QStringLiteral("ID"), 0);   // the database draws the key
        ds.setzeWert(QStringLiteral("ORT"), name);
    }
    felderLesen();
}

void TDLG_Orte::neuerOrt()
{
    auto& ds = dm1().SetOrte();
    ds.abbrechen();
    ds.einfuegen();
    ds.setzeWert(QStringLiteral("ID"), 0);
    const QString name = suche->currentText().trimmed();
    // The typed name is carried over only when no start point has it yet; otherwise the new row
    // starts without a name.
    if (!name.isEmpty() && fctAusgangspunktSuchen(name) == 0) ds.setzeWert(QStringLiteral("ORT"), name);
    felderLesen();
}

void TDLG_Orte::accept()
{
    auto& ds = dm1().SetOrte();
    // The box text is looked up once more, so the row that gets posted matches the name shown.
    suchen(suche->currentText());
    // An edited row with a blank name is refused with a warning, and the dialog stays open.
    if (ds.bearbeitet() && ds.text(QStringLiteral("ORT")).trimmed().isEmpty()) {
        wk::dialoge().warnung(TextOhneName);
        return;
    }
    const QString problem = bindung_->pruefen();
    if (!problem.isEmpty()) {
        wk::dialoge().fehler(problem);
        return;
    }
    try {
        // Post and commit run together. A database error is shown, and the dialog stays open with
        // the edit still pending.
        ds.post();
        dm1().commitRetaining();
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
        return;
    }
    // The key is read after the post. An empty dataset gives 0, which fctAuswaehlen turns into no
    // choice.
    gewaehlt_ = ds.leer() ? 0 : int(ds.zahl(QStringLiteral("ID")));
    QDialog::accept();
}

void TDLG_Orte::reject()
{
    // Cancelling drops any insert or edit begun in the dialog from the shared dataset.
    dm1().SetOrte().abbrechen();
    QDialog::reject();
}

} // namespace wk::orte

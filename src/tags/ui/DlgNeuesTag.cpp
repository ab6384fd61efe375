/*
 * Dialog that collects title, information, symbol, usable record kinds and an optional top-level
 * parent for a new tag type. The constructor builds the form and fills the kind list and the
 * parent list from the database. "Speichern" runs speichern, which passes the input to
 * markierungstypAnlegen. The dialog is accepted only when that returns a key, and neueId then
 * gives that key.
 */
#include "tags/ui/DlgNeuesTag.h"

#include "config/Dialoge.h"
#include "db/Fb.h"
#include "tags/Markierungen.h"
#include "tags/Markierungstypen.h"
#include "tags/ui/Symbolwahl.h"
#include "tags/ui/VerwendbarkeitListe.h"
#include "tree/Symbole.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace wk::tags {

TDLG_NeuesTAG::TDLG_NeuesTAG(int parentId, QWidget* eltern) : QDialog(eltern), parentId_(parentId)
{
    setObjectName(QStringLiteral("DLG_NeuesTAG"));
    setWindowTitle(QStringLiteral("Neues TAG"));
    auto* l = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    EdtTitel = new QLineEdit;
    EdtTitel->setObjectName(QStringLiteral("EdtTitel"));
    EdtTitel->setAccessibleName(QStringLiteral("Titel"));
    EdtTitel->setMaxLength(80);
    EdtInfo = new QLineEdit;
    EdtInfo->setObjectName(QStringLiteral("EdtInfo"));
    EdtInfo->setAccessibleName(QStringLiteral("Info"));
    EdtInfo->setMaxLength(255);
    Symbol = new TSymbolwahl;
    f->addRow(QStringLiteral("&Titel"), EdtTitel);
    f->addRow(QStringLiteral("&Info"), EdtInfo);
    f->addRow(QStringLiteral("&Symbol"), Symbol);
    l->addLayout(f);
    Verwendbarkeit = new TVerwendbarkeitListe(QStringLiteral("für diese Arten von Einträgen ..."),
                                              QStringLiteral("Die neue Markierung ist für die markierten Arten von Einträgen verwendbar"));
    l->addWidget(Verwendbarkeit, 1);

    GrpParent = new QGroupBox(QStringLiteral("untergeordnet zu ..."));
    GrpParent->setObjectName(QStringLiteral("GrpParent"));
    auto* gp = new QVBoxLayout(GrpParent);
    LblParent = new QLabel;
    LblParent->setObjectName(QStringLiteral("LblParent"));
    CmbParent = new QComboBox;
    CmbParent->setObjectName(QStringLiteral("CmbParent"));
    CmbParent->setAccessibleName(QStringLiteral("untergeordnet zu"));
    // Item data 0 means "no parent". currentData() then yields 0, which markierungstypAnlegen
    // treats as the top level.
    CmbParent->addItem(QStringLiteral("keine Zuordnung"), 0);
    gp->addWidget(LblParent);
    gp->addWidget(CmbParent);
    l->addWidget(GrpParent);

    auto* knoepfe = new QHBoxLayout;
    BtnSpeichern = new QPushButton(QStringLiteral("Speichern"));
    BtnSpeichern->setObjectName(QStringLiteral("BtnSpeichern"));
    BtnSpeichern->setDefault(true);
    BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"));
    BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
    knoepfe->addStretch(1);
    knoepfe->addWidget(BtnSpeichern);
    knoepfe->addWidget(BtnAbbrechen);
    l->addLayout(knoepfe);

    // Key 0 lists every tagable kind. A database error is reported and the dialog still opens with
    // whatever had been filled in so far.
    try {
        Verwendbarkeit->fuellen(verwendbarkeit(0));
        for (const MarkierungstypDaten& t : obersteMarkierungstypen()) {
            CmbParent->addItem(wk::tree::symbol(symbolVon(t.icon)), t.titel, t.id);
            // When the given parent is among the top-level types, its title goes into the window
            // title and into the label.
            if (t.id == parentId_) {
                setWindowTitle(QStringLiteral("Neues SubTAG zu ") + t.titel);
                LblParent->setText(t.titel);
            }
        }
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
    }
    // With a fixed parent, the combo box is set to it but hidden and disabled, and the label shows
    // the parent. Otherwise the label is hidden and the combo box stays free to choose.
    if (parentId_ > 0) {
        CmbParent->setCurrentIndex(CmbParent->findData(parentId_));
        CmbParent->setEnabled(false);
        CmbParent->hide();
    } else {
        LblParent->hide();
    }
    // The dialog closes only when speichern succeeds. On failure it stays open with the input
    // kept.
    connect(BtnSpeichern, &QPushButton::clicked, this, [this] {
        if (speichern()) accept();
    });
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 480);
}

// The trimmed texts are written back into the fields, so they show what is stored and what is
// checked for emptiness.
bool TDLG_NeuesTAG::speichern()
{
    EdtTitel->setText(EdtTitel->text().trimmed());
    EdtInfo->setText(EdtInfo->text().trimmed());
    MarkierungstypDaten t;
    t.titel = EdtTitel->text();
    t.info = EdtInfo->text();
    t.icon = Symbol->symbol();
    t.parent = CmbParent->currentData().toInt();
    QString fehler;
    try {
        // A database error shows its message and keeps the dialog open. neueId_ keeps its earlier
        // value in that case.
        neueId_ = markierungstypAnlegen(t, Verwendbarkeit->gewaehlt(), &fehler);
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(QStringLiteral("TAG konnte nicht gespeichert werden!\r") + e.meldung());
        return false;
    }
    // A key of 0 means a rejected input. The German reason from markierungstypAnlegen is shown and
    // the focus returns to the title, also when the parent was the cause.
    if (neueId_ <= 0) {
        wk::dialoge().info(fehler);
        EdtTitel->setFocus();
        return false;
    }
    return true;
}

} // namespace wk::tags

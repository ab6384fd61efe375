/*
 * Builds the "Neue Person anlegen" dialog and runs the loop that turns its three name fields into
 * a person. fctPersonAnlegen shows the dialog, passes the names to fctPersonNeu and acts on the
 * result: a positive key ends the loop, and a negated key leads to the duplicate question. A text
 * error keeps the dialog open for correction. The one dialog object lives across every pass of the
 * loop, so the typed names survive each reshow.
 */
#include "domain/personen/ui/DlgPersonen.h"

#include "config/Dialoge.h"
#include "db/Fb.h"
#include "domain/personen/Personen.h"
#include "domain/ui/Formular.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace wk::personen {

TDLG_PERSONEN::TDLG_PERSONEN(QWidget* eltern) : QDialog(eltern)
{
    setObjectName(QStringLiteral("DLG_PERSONEN"));
    setWindowTitle(QStringLiteral("Neue Person anlegen"));
    auto* form = new QFormLayout;
    // Each field takes at most 80 characters. User edits re-check the OK button, and every text
    // change, including one set by code, goes through zeichenPruefen.
    const auto feld = [this, form](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setAccessibleName(name);
        e->setMaxLength(80);
        form->addRow(name, e);
        connect(e, &QLineEdit::textEdited, this, &TDLG_PERSONEN::knoepfeAnpassen);
        connect(e, &QLineEdit::textChanged, e, [e](const QString& t) { wk::formular::zeichenPruefen(e, t); });
        return e;
    };
    EdtName = feld(QStringLiteral("Name"));
    EdtVorname = feld(QStringLiteral("Vorname"));
    EdtSpitzname = feld(QStringLiteral("Spitzname"));
    // Symbols and groups of persons are not used yet.
    CmbSymbol = new QComboBox(this);
    CmbSymbol->setEnabled(false);
    form->addRow(QStringLiteral("Symbol"), CmbSymbol);
    LstGruppen = new QListWidget(this);
    LstGruppen->setEnabled(false);
    LstGruppen->setMaximumHeight(60);
    form->addRow(QStringLiteral("Gruppen"), LstGruppen);
    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setDefault(true);
    BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(BtnOK);
    knoepfe->addWidget(BtnAbbrechen);
    auto* l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addLayout(knoepfe);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // With all fields empty, OK starts disabled.
    knoepfeAnpassen();
}

void TDLG_PERSONEN::knoepfeAnpassen()
{
    // Trimming means blanks alone do not count. For example, Name "Meier" with Vorname "  " gives
    // false, so OK depends on the nickname alone.
    const bool name = !EdtName->text().trimmed().isEmpty() && !EdtVorname->text().trimmed().isEmpty();
    BtnOK->setEnabled(name || !EdtSpitzname->text().trimmed().isEmpty());
}

int TDLG_PERSONEN::fctPersonAnlegen(QWidget* eltern, bool vorhandeneNehmen)
{
    TDLG_PERSONEN dlg(eltern);
    for (;;) {
        // The fields keep their text from the previous pass, so the button state is set again
        // before each showing.
        dlg.knoepfeAnpassen();
        dlg.EdtName->setFocus();
        // Cancel or closing the window creates nothing.
        if (dlg.exec() != QDialog::Accepted) return 0;
        int id = 0;
        try {
            id = fctPersonNeu(dlg.EdtVorname->text(), dlg.EdtName->text(), dlg.EdtSpitzname->text());
        } catch (const wk::db::TextFehler& e) {
            // The names stay in the dialog for correction.
            wk::dialoge().fehler(e.meldung());
            continue;
        } catch (const wk::db::DbFehler& e) {
            // The database message follows the failure text after a '\r' line break, as in the
            // other texts.
            wk::dialoge().fehler(TextAnlegenGescheitert + QLatin1Char('\r') + e.meldung());
            return 0;
        }
        // A key of 0 means nothing was created; it is reported like a failure.
        if (id == 0) {
            wk::dialoge().fehler(TextAnlegenGescheitert);
            return 0;
        }
        if (id > 0) return id;
        // Another person of the same name: the dialog again, with the names kept.
        if (wk::dialoge().frageJaNein(TextDoppelt)) continue;
        // The existing person's key comes back negated. For example, id -42 gives 42 when
        // vorhandeneNehmen is set, and 0 otherwise.
        return vorhandeneNehmen ? -id : 0;
    }
}

} // namespace wk::personen

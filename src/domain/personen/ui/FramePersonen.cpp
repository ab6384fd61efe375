/*
 * Edits one person record in a form bound to the persons dataset: the names, birth and death dates
 * and a note, with the base form's navigator and a delete button. personZeigen saves pending
 * edits, reopens the dataset on the requested key and refreshes the fields and the status bar's
 * ascent count. statusMelden recomputes that count, and statusBetroffen returns true for changes
 * to ascents, rope teams or routes. loeschen deletes through fctPersonLoeschen and reports the
 * removed key through geloescht.
 */
#include "domain/personen/ui/FramePersonen.h"

#include "config/Dialoge.h"
#include "db/DM1.h"
#include "domain/personen/Personen.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace wk::personen {

TFramePersonen::TFramePersonen(QWidget* eltern) : FormBasis(wk::db::dm1().SetPersonen(), eltern)
{
    setObjectName(QStringLiteral("FramePersonen"));
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(4, 4, 4, 4);
    Gruppe = new QGroupBox(QStringLiteral("Personen"), this);
    auto* form = new QFormLayout(Gruppe);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    auto& b = bindung();
    // Binds a line edit to the dataset column; the row label also becomes its accessible name.
    const auto text = [this, &b, form](const QString& beschriftung, const QString& spalte) {
        auto* e = b.text(new QLineEdit(this), spalte);
        e->setAccessibleName(beschriftung);
        form->addRow(beschriftung, e);
        return e;
    };
    EdtName = text(QStringLiteral("Name"), QStringLiteral("NAME"));
    EdtVorname = text(QStringLiteral("Vorname"), QStringLiteral("VORNAME"));
    EdtSpitzname = text(QStringLiteral("Spitzname"), QStringLiteral("SPITZNAME"));
    // Date rows are labelled only by a symbol, so the spelled-out hint goes into the accessible
    // name and the tooltip.
    const auto datum = [this, &b, form](const QString& zeichen, const QString& hinweis, const QString& spalte) {
        auto* e = b.datum(new QLineEdit(this), spalte);
        e->setAccessibleName(hinweis);
        e->setToolTip(hinweis);
        e->setMaximumWidth(110);
        form->addRow(zeichen, e);
        return e;
    };
    EdtGeb = datum(QStringLiteral("*"), QStringLiteral("geboren am"), QStringLiteral("GEB"));
    EdtGest = datum(QStringLiteral("\u2020"), QStringLiteral("gestorben am"), QStringLiteral("GEST"));
    MemoNotiz = b.memo(new QPlainTextEdit(this), QStringLiteral("NOTIZ"));
    MemoNotiz->setAccessibleName(QStringLiteral("Notiz"));
    form->addRow(QStringLiteral("Notiz"), MemoNotiz);
    aussen->addWidget(Gruppe);
    aussen->addWidget(navigator());
    BtnLoeschen = new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon), QStringLiteral("Person"), this);
    BtnLoeschen->setObjectName(QStringLiteral("ButtonLoeschen"));
    BtnLoeschen->setToolTip(QStringLiteral("Diese Person löschen"));
    BtnLoeschen->setAccessibleName(QStringLiteral("Diese Person löschen"));
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(BtnLoeschen);
    knoepfe->addStretch();
    aussen->addLayout(knoepfe);
    aussen->addStretch();
    connect(BtnLoeschen, &QPushButton::clicked, this, &TFramePersonen::loeschen);
}

void TFramePersonen::personZeigen(int personId, bool nurGemeinsame)
{
    // Pending edits are saved first. If that returns false, the current person stays and nothing
    // else changes.
    if (!ausstehendeSpeichern()) return;
    auto& ds = datensatz();
    ds.schliessen();
    ds.oeffnen(personId);
    felderAnzeigen();
    // Deleting is possible only when a record was found for the key.
    BtnLoeschen->setEnabled(!ds.leer());
    // Set before statusMelden, because the count depends on this mode.
    nurGemeinsame_ = nurGemeinsame;
    statusMelden();
}

void TFramePersonen::statusMelden()
{
    try {
        // Slot 1 of the status bar. A database error blanks it instead of leaving a stale count.
        Q_EMIT statusText(1, QStringLiteral("Begehungen: ") + QString::number(fctBegehungenAnzahl(id(), nurGemeinsame_)));
    } catch (const wk::db::DbFehler&) {
        Q_EMIT statusText(1, QString());
    }
}

bool TFramePersonen::statusBetroffen(const wk::db::Aenderung& a) const
{
    using wk::db::Satzart;
    // These are the record kinds whose changes can alter the count from fctBegehungenAnzahl.
    return a.betrifft(Satzart::Begehung) || a.betrifft(Satzart::Seilschaft) || a.betrifft(Satzart::Weg);
}

void TFramePersonen::loeschen()
{
    auto& ds = datensatz();
    if (!ds.aktiv() || ds.leer()) return;
    // Unsaved edits of a record about to be deleted are dropped, not saved.
    if (ds.bearbeitet()) ds.abbrechen();
    // The key is read before the deletion, because the dataset is closed afterwards.
    const int personId = int(ds.zahl(QStringLiteral("ID")));
    try {
        // False means the user declined or the person is a user of the program; the form stays
        // unchanged.
        if (!fctPersonLoeschen(personId)) return;
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
        return;
    }
    ds.schliessen();
    felderAnzeigen();
    // Listeners get the key of the deleted person.
    Q_EMIT geloescht(personId);
}

} // namespace wk::personen

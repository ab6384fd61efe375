/*
 * Edits the current user's day note for one date through the form base, bound to
 * dm1().SetTagesnotiz(). notizZeigen opens the note of Sitzung::nutzerId for that date, or starts
 * a new record with neueNotiz when there is none. datum_ keeps the date for saving and deleting.
 * Before a save, vorSpeichern trims the texts, drops a note with neither title nor text and sets
 * the date, the user and the two flags; hideEvent drops such an empty new note too. loeschen
 * removes a stored note and emits geloescht with its date.
 */
#include "domain/kommentare/ui/FrameTagesnotiz.h"

#include "config/Dialoge.h"
#include "db/DM1.h"
#include "domain/kommentare/Kommentare.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace wk::kommentare {

using wk::db::Datensatz;

TFrameTagesnotiz::TFrameTagesnotiz(QWidget* eltern) : FormBasis(wk::db::dm1().SetTagesnotiz(), eltern)
{
    setObjectName(QStringLiteral("FrameTagesnotiz"));
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(4, 4, 4, 4);
    Gruppe = new QGroupBox(QStringLiteral("Tagesnotiz"), this);
    auto* form = new QFormLayout(Gruppe);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    LabelDatum = new QLabel(this);
    LabelDatum->setObjectName(QStringLiteral("LabelDatum"));
    LabelDatum->setAccessibleName(QStringLiteral("Datum"));
    QFont f = LabelDatum->font();
    f.setBold(true);
    LabelDatum->setFont(f);
    form->addRow(LabelDatum);
    // The binding ties each widget to its column (TITEL, NOTIZ, PRIVAT, DRUCKEN), so the form base
    // fills and reads them.
    auto& b = bindung();
    EdtTitel = b.text(new QLineEdit(this), QStringLiteral("TITEL"));
    EdtTitel->setObjectName(QStringLiteral("EdtTitel"));
    EdtTitel->setAccessibleName(QStringLiteral("Titel"));
    form->addRow(QStringLiteral("Titel"), EdtTitel);
    MemoNotiz = b.memo(new QPlainTextEdit(this), QStringLiteral("NOTIZ"));
    MemoNotiz->setObjectName(QStringLiteral("MemoNotiz"));
    MemoNotiz->setAccessibleName(QStringLiteral("Notiz"));
    MemoNotiz->setTabChangesFocus(true);
    form->addRow(QStringLiteral("Notiz"), MemoNotiz);
    ChkPrivat = b.flag(new QCheckBox(QStringLiteral("Privat"), this), QStringLiteral("PRIVAT"));
    ChkPrivat->setObjectName(QStringLiteral("ChkPrivat"));
    ChkPrivat->setAccessibleName(QStringLiteral("Privat"));
    ChkDrucken = b.flag(new QCheckBox(QStringLiteral("Drucken"), this), QStringLiteral("DRUCKEN"));
    ChkDrucken->setObjectName(QStringLiteral("ChkDrucken"));
    ChkDrucken->setAccessibleName(QStringLiteral("Drucken"));
    ChkDrucken->setToolTip(QStringLiteral("Die Notiz in Reporten drucken"));
    auto* haken = new QHBoxLayout;
    haken->addWidget(ChkPrivat);
    haken->addWidget(ChkDrucken);
    haken->addStretch();
    form->addRow(haken);
    aussen->addWidget(Gruppe, 1);
    aussen->addWidget(navigator());
    BtnLoeschen = new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon), QStringLiteral("Notiz"), this);
    BtnLoeschen->setObjectName(QStringLiteral("ButtonLoeschen"));
    BtnLoeschen->setToolTip(QStringLiteral("Diese Notiz löschen"));
    BtnLoeschen->setAccessibleName(QStringLiteral("Diese Notiz löschen"));
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(BtnLoeschen);
    knoepfe->addStretch();
    aussen->addLayout(knoepfe);
    connect(BtnLoeschen, &QPushButton::clicked, this, &TFrameTagesnotiz::loeschen);
    // After "OK" or "Abbrechen" on a day without a note the day offers an
    // empty new one again (connected after the form base's own handlers).
    for (QPushButton* k : {knopfSpeichern(), knopfVerwerfen()})
        connect(k, &QPushButton::clicked, this, [this] {
            // The test runs after the base's own handling; a record that still holds a note or an
            // unsaved edit is left as it is.
            if (datum_.isValid() && datensatz().aktiv() && datensatz().leer() && !datensatz().bearbeitet()) neueNotiz();
        });
}

void TFrameTagesnotiz::notizZeigen(const QDate& datum)
{
    // When ausstehendeSpeichern returns false, the old day, its date and its record all stay.
    if (!ausstehendeSpeichern()) return;
    datum_ = datum;
    LabelDatum->setText(tagesnotizDatumText(datum));
    auto& ds = datensatz();
    // The set is closed first so it opens afresh on the new key.
    ds.schliessen();
    int id = 0;
    try {
        id = fctTagesnotiz(wk::db::Sitzung::nutzerId, datum);
    } catch (const wk::db::DbFehler&) {
    }
    ds.oeffnen(id);
    // A day with no stored note gets an empty new one at once, so typing on any day creates its
    // note.
    if (ds.leer()) neueNotiz();
    else felderAnzeigen();
}

void TFrameTagesnotiz::neueNotiz()
{
    auto& ds = datensatz();
    ds.einfuegen();
    // Date and user are preset so the record belongs to this day and user even before saving; both
    // flags start as "F".
    ds.setzeWert(QStringLiteral("DATUM"), datum_);
    ds.setzeWert(QStringLiteral("NUTZER"), wk::db::Sitzung::nutzerId);
    ds.setzeWert(QStringLiteral("PRIVAT"), QStringLiteral("F"));
    ds.setzeWert(QStringLiteral("DRUCKEN"), QStringLiteral("F"));
    felderAnzeigen();
}

bool TFrameTagesnotiz::vorSpeichern()
{
    auto& ds = datensatz();
    const QString titel = ds.text(QStringLiteral("TITEL")).trimmed();
    const QString notiz = ds.text(QStringLiteral("NOTIZ")).trimmed();
    // Title and text are checked trimmed, so a note of only spaces counts as empty.
    if (tagesnotizLeer(titel, notiz)) {
        // Nothing to keep: an empty note is not stored (nothing to post then).
        ds.abbrechen();
        return true;
    }
    // The trimmed texts are written back, and an empty one becomes null rather than an empty
    // string: title "  " with text "x" stores null and "x".
    ds.setzeWert(QStringLiteral("TITEL"), titel.isEmpty() ? QVariant() : QVariant(titel));
    ds.setzeWert(QStringLiteral("NOTIZ"), notiz.isEmpty() ? QVariant() : QVariant(notiz));
    // Date and user are written again so the stored row always matches the day shown and the
    // logged-in user.
    ds.setzeWert(QStringLiteral("DATUM"), datum_);
    ds.setzeWert(QStringLiteral("NUTZER"), wk::db::Sitzung::nutzerId);
    // Any flag value other than "T", null and empty included, is stored as "F".
    for (const char* s : {"PRIVAT", "DRUCKEN"})
        if (ds.text(QString::fromLatin1(s)) != QLatin1String("T")) ds.setzeWert(QString::fromLatin1(s), QStringLiteral("F"));
    return true;
}

void TFrameTagesnotiz::nachAnzeigen()
{
    auto& ds = datensatz();
    // A record being inserted is a new note: its buttons read OK and Abbrechen, and it cannot be
    // deleted because nothing is stored yet.
    const bool neu = ds.zustand() == Datensatz::Zustand::Einfuegen;
    knopfSpeichern()->setText(neu ? QStringLiteral("OK") : QStringLiteral("Speichern"));
    knopfSpeichern()->setAccessibleName(knopfSpeichern()->text());
    knopfVerwerfen()->setText(neu ? QStringLiteral("Abbrechen") : QStringLiteral("Verwerfen"));
    knopfVerwerfen()->setAccessibleName(knopfVerwerfen()->text());
    BtnLoeschen->setEnabled(!neu && ds.aktiv() && !ds.leer());
}

void TFrameTagesnotiz::hideEvent(QHideEvent* e)
{
    // An empty new note must not be posted by anyone once the form is gone.
    auto& ds = datensatz();
    // Only a new note counts, and an edited stored note is left as it is; tagesnotizLeer trims the
    // untrimmed texts itself.
    if (ds.zustand() == Datensatz::Zustand::Einfuegen
        && tagesnotizLeer(ds.text(QStringLiteral("TITEL")), ds.text(QStringLiteral("NOTIZ"))))
        ds.abbrechen();
    // The base handling runs after the cancel.
    FormBasis::hideEvent(e);
}

void TFrameTagesnotiz::loeschen()
{
    auto& ds = datensatz();
    // Only a stored note on show can be deleted.
    if (!ds.aktiv() || ds.leer() || ds.zustand() == Datensatz::Zustand::Einfuegen) return;
    // Unsaved edits are discarded before the key is read and the question is asked.
    if (ds.bearbeitet()) ds.abbrechen();
    const int id = int(ds.zahl(QStringLiteral("ID")));
    try {
        // fctTagesnotizLoeschen asks first; false means the answer was No, and the note stays
        // open.
        if (!fctTagesnotizLoeschen(id, datum_)) return;
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
        return;
    }
    // The closed record leaves the fields empty, and geloescht carries datum_, the day the note
    // belonged to.
    ds.schliessen();
    felderAnzeigen();
    Q_EMIT geloescht(datum_);
}

} // namespace wk::kommentare

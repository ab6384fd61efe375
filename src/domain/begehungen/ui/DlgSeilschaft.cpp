/*
 * Three dialogs of the ascent form, each working on a shared dataset of dm1 instead of rows of its
 * own. TDLG_Seilschaft edits one SetSeilschaft row. neu or bearbeiten must run first, to fill the
 * lists and put the row into insert or edit state. uebernehmen copies the widgets into the row,
 * posts it and commits, and reject cancels whatever is still pending. TDLG_EditBegStil only
 * gathers the fields for fctNeuerStil. TDLG_DU expects SetBegehung to be open on the ascent: laden
 * fills the widgets from it, and each of its three save buttons writes DATUM, DU and DU_TEXT in
 * its own way and commits.
 */
#include "domain/begehungen/ui/DlgSeilschaft.h"

#include "config/Dialoge.h"
#include "db/DM1.h"
#include "db/Datensatz.h"
#include "domain/begehungen/Begehungen.h"
#include "domain/grade/GradPruefung.h"
#include "domain/personen/ui/DlgPersonen.h"
#include "domain/ui/DatumEingabe.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace wk::begehungen {

using wk::db::dm1;

TDLG_Seilschaft::TDLG_Seilschaft(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Teilnehmer der Begehung"));
    auto* form = new QFormLayout;
    CmbPerson = new QComboBox;
    CmbPerson->setAccessibleName(QStringLiteral("Person"));
    LblPerson = new QLabel;
    LblPerson->setWordWrap(true);   // a long name takes two lines, not the screen's width
    auto* personZeile = new QHBoxLayout;
    personZeile->addWidget(CmbPerson, 1);
    personZeile->addWidget(LblPerson, 1);
    BtnNeuePerson = new QPushButton(QStringLiteral("Neue Person"));
    BtnNeuePerson->setObjectName(QStringLiteral("BtnNeuePerson"));
    personZeile->addWidget(BtnNeuePerson);
    form->addRow(QStringLiteral("Person"), personZeile);
    CmbArt = new QComboBox;
    form->addRow(QStringLiteral("Begehungsart"), CmbArt);
    CmbStil = new QComboBox;
    CmbStil->setAccessibleName(QStringLiteral("Begehungsstil"));
    CmbStil->setMinimumWidth(160);
    BtnOhne = new QPushButton(QStringLiteral("ohne"));
    BtnOhne->setToolTip(QStringLiteral("Keinen Begehungsstil angeben"));
    // Not an auto-default button, so taking the focus does not make it the button Enter presses;
    // Enter keeps going to OK, the default.
    BtnOhne->setAutoDefault(false);
    auto* stilZeile = new QHBoxLayout;
    stilZeile->addWidget(CmbStil, 1);
    stilZeile->addWidget(BtnOhne);
    BtnNeuerStil = new QPushButton(QStringLiteral("Neuer Stil…"));
    BtnNeuerStil->setAutoDefault(false);
    BtnNeuerStil->setToolTip(QStringLiteral("Neuen Begehungsstil definieren"));
    stilZeile->addWidget(BtnNeuerStil);
    form->addRow(QStringLiteral("Begehungsstil"), stilZeile);
    ChkVersuch = new QCheckBox(QStringLiteral("Versuch"));
    form->addRow(QString(), ChkVersuch);
    EdtNotiz = new QLineEdit;
    EdtNotiz->setMaxLength(300);
    form->addRow(QStringLiteral("Notiz"), EdtNotiz);
    BtnOK = new QPushButton(QStringLiteral("OK"));
    BtnOK->setDefault(true);
    BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"));
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(BtnOK);
    knoepfe->addWidget(BtnAbbrechen);
    auto* l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addLayout(knoepfe);
    // Long names widen the open list, not the dialog: it keeps to the screen.
    for (QComboBox* c : {CmbPerson, CmbArt, CmbStil}) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(18);
    }

    connect(BtnNeuePerson, &QPushButton::clicked, this, &TDLG_Seilschaft::neuePerson);
    // Index -1 means no style, and uebernehmen then stores STIL as null.
    connect(BtnOhne, &QPushButton::clicked, this, [this] { CmbStil->setCurrentIndex(-1); });
    connect(BtnNeuerStil, &QPushButton::clicked, this, [this] {
        TDLG_EditBegStil dlg(this);
        if (dlg.exec() != QDialog::Accepted) return;
        // A key of 0 or below means nothing was stored, so the lists are left alone.
        const int stil = dlg.uebernehmen();
        if (stil <= 0) return;
        // listenLesen clears the combo boxes. The chosen person is therefore taken before the
        // reread and selected again afterwards, and then the new style is selected by its key.
        const QVariant person = CmbPerson->currentData();
        listenLesen();
        auswahlSetzen(CmbPerson, person);
        auswahlSetzen(CmbStil, stil);
    });
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        // On false the dialog stays open; the message has already been shown.
        if (uebernehmen()) accept();
    });
    connect(BtnAbbrechen, &QPushButton::clicked, this, &TDLG_Seilschaft::reject);
}

void TDLG_Seilschaft::reject()
{
    // Escape and the window's close button end up here too: nothing half-made stays.
    verwerfen();
    QDialog::reject();
}

void TDLG_Seilschaft::listenLesen()
{
    // Each entry shows the trimmed column text and carries the row's ID as item data.
    // auswahlSetzen and the save read that ID back.
    auto fuellen = [](QComboBox* c, const QVector<QVariantMap>& zeilen, const char* text) {
        c->clear();
        for (const QVariantMap& z : zeilen)
            c->addItem(z.value(QString::fromLatin1(text)).toString().trimmed(), z.value(QStringLiteral("ID")));
    };
    auto& dm = dm1();
    fuellen(CmbPerson, dm.Q_AllePersonenAZ(), "NAMEN");
    fuellen(CmbArt, dm.QArt(), "ART");
    fuellen(CmbStil, dm.QStil(), "STIL");
    // The open list becomes as wide as its widest entry plus 24 pixels, but never wider than 900.
    for (QComboBox* c : {CmbPerson, CmbArt, CmbStil})
        c->view()->setMinimumWidth(qMin(c->view()->sizeHintForColumn(0) + 24, 900));
}

void TDLG_Seilschaft::neuePerson()
{
    // A result of 0 or below means no person came back, and the dialog stays as it is.
    const int person = wk::personen::TDLG_PERSONEN::fctPersonAnlegen(this, true);
    if (person <= 0) return;
    // Kind and style are kept across the reread; each is null when nothing was chosen.
    const QVariant art = CmbArt->currentIndex() >= 0 ? CmbArt->currentData() : QVariant();
    const QVariant stil = CmbStil->currentIndex() >= 0 ? CmbStil->currentData() : QVariant();
    listenLesen();
    auswahlSetzen(CmbPerson, person);
    auswahlSetzen(CmbArt, art);
    auswahlSetzen(CmbStil, stil);
}

void TDLG_Seilschaft::auswahlSetzen(QComboBox* c, const QVariant& id)
{
    // Null selects nothing. A key that is not in the list also gives -1, because that is what
    // findData returns for it.
    c->setCurrentIndex(id.isNull() ? -1 : c->findData(id.toInt()));
}

void TDLG_Seilschaft::neu(int begehungId)
{
    // The ascent key is kept for the grade check in uebernehmen.
    begehungId_ = begehungId;
    listenLesen();
    auto& ds = dm1().SetSeilschaft();
    // The key is drawn when the row is posted.
    ds.oeffnen(-1);
    ds.einfuegen();
    ds.setzeWert(QStringLiteral("BEGEHUNG_ID"), begehungId);
    ds.setzeWert(QStringLiteral("V"), QStringLiteral("F"));
    ds.setzeWert(QStringLiteral("VERSUCH"), QStringLiteral("F"));
    // The same dialog object serves for both adding and editing. Every widget is therefore reset
    // here, including the person controls that bearbeiten hides.
    CmbPerson->setVisible(true);
    CmbPerson->setEnabled(true);
    BtnNeuePerson->setEnabled(true);
    LblPerson->setVisible(false);
    CmbPerson->setCurrentIndex(-1);
    CmbArt->setCurrentIndex(-1);
    CmbStil->setCurrentIndex(-1);
    CmbArt->setEnabled(true);
    CmbStil->setEnabled(true);
    ChkVersuch->setChecked(false);
    EdtNotiz->clear();
}

void TDLG_Seilschaft::bearbeiten(int seilschaftId)
{
    listenLesen();
    auto& ds = dm1().SetSeilschaft();
    ds.oeffnen(seilschaftId);
    // When no row is found, the dataset is not put into edit state and the widgets keep what they
    // showed before.
    if (ds.leer()) return;
    // The ascent is taken from the row itself, so the grade check in uebernehmen also works when
    // editing.
    begehungId_ = int(ds.zahl(QStringLiteral("BEGEHUNG_ID")));
    ds.bearbeiten();
    auswahlSetzen(CmbPerson, ds.wert(QStringLiteral("PERSON_ID")));
    // An existing member's person cannot change. The label shows the name that the hidden combo
    // box selected.
    CmbPerson->setVisible(false);
    CmbPerson->setEnabled(false);
    BtnNeuePerson->setEnabled(false);
    LblPerson->setVisible(true);
    LblPerson->setText(CmbPerson->currentText());
    auswahlSetzen(CmbArt, ds.wert(QStringLiteral("ART")));
    auswahlSetzen(CmbStil, ds.wert(QStringLiteral("STIL")));
    // Participants of via ferratas and caves have neither kind nor style.
    const bool teilnahme = ds.zahl(QStringLiteral("ART")) == 0;
    CmbArt->setEnabled(!teilnahme);
    CmbStil->setEnabled(!teilnahme);
    if (teilnahme) CmbArt->setPlaceholderText(QStringLiteral("Teilnahme"));
    ChkVersuch->setChecked(ds.text(QStringLiteral("VERSUCH")) == QLatin1String("T"));
    EdtNotiz->setText(ds.text(QStringLiteral("NOTIZ")));
}

bool TDLG_Seilschaft::uebernehmen()
{
    auto& ds = dm1().SetSeilschaft();
    QVariant stil = CmbStil->currentIndex() >= 0 ? CmbStil->currentData() : QVariant();
    // Style key 3 is kept only when rpStilBehalten accepts it for the route's grade. Otherwise the
    // style is cleared on screen and stored as null, and the save goes on.
    if (stil.toInt() == 3) {
        const int grdx = fctWegGrad(begehungId_);
        if (!wk::rpStilBehalten(grdx, 3)) {
            CmbStil->setCurrentIndex(-1);
            stil = QVariant();
        }
    }
    // Participation means an edited row whose ART is 0 and whose kind box bearbeiten disabled.
    // Only then is no kind required, and ART is not written.
    const bool teilnahme = ds.aktiv() && ds.wert(QStringLiteral("ART")).isValid() && ds.zahl(QStringLiteral("ART")) == 0
                           && !CmbArt->isEnabled();
    // Kind is checked before person, so when both are missing only the kind message appears.
    if (!teilnahme && CmbArt->currentIndex() < 0) {
        wk::dialoge().fehler(QStringLiteral("Die Begehungsart muß angegeben werden!"));
        return false;
    }
    if (CmbPerson->currentIndex() < 0) {
        wk::dialoge().fehler(QStringLiteral("Keine Person angegeben!"));
        return false;
    }
    try {
        ds.setzeWert(QStringLiteral("PERSON_ID"), CmbPerson->currentData());
        if (!teilnahme) ds.setzeWert(QStringLiteral("ART"), CmbArt->currentData());
        ds.setzeWert(QStringLiteral("STIL"), stil);
        ds.setzeWert(QStringLiteral("VERSUCH"), ChkVersuch->isChecked() ? QStringLiteral("T") : QStringLiteral("F"));
        const QString notiz = EdtNotiz->text().trimmed();
        // A note of nothing but spaces is stored as null.
        ds.setzeWert(QStringLiteral("NOTIZ"), notiz.isEmpty() ? QVariant() : QVariant(notiz));
        // A DbFehler from setting, posting or committing shows its message and returns false, so
        // the dialog stays open and no accept follows.
        ds.post();
        dm1().commitRetaining();
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
        return false;
    }
    return true;
}

void TDLG_Seilschaft::verwerfen()
{
    auto& ds = dm1().SetSeilschaft();
    // The row is cancelled only while it is still being inserted or edited. After a successful
    // post there is nothing left to undo.
    if (ds.bearbeitet()) ds.abbrechen();
}

// --- new style

TDLG_EditBegStil::TDLG_EditBegStil(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Begehungsstil"));
    auto* form = new QFormLayout;
    EdtStil = new QLineEdit;
    EdtStil->setMaxLength(40);
    EdtText = new QLineEdit;
    EdtText->setMaxLength(120);
    form->addRow(QStringLiteral("Stil (Abkürzung)"), EdtStil);
    form->addRow(QStringLiteral("Stil (Text)"), EdtText);
    auto* erklaerung = new QLabel(QStringLiteral("Wegen der weiteren Differenzierung der sächsischen Einstufung mußt du angeben, "
                                                 "welchem der drei Standardeinstufungen der neue Stil entspricht."));
    erklaerung->setWordWrap(true);
    CmbBewertung = new QComboBox;
    CmbBewertung->setAccessibleName(QStringLiteral("Einstufung"));
    CmbBewertung->addItems({QStringLiteral("af"), QStringLiteral("o.U."), QStringLiteral("RP")});
    auto* ok = new QPushButton(QStringLiteral("OK"));
    auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"));
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(ok);
    knoepfe->addWidget(abbrechen);
    auto* l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addWidget(erklaerung);
    auto* bewertung = new QFormLayout;
    bewertung->addRow(QStringLiteral("Schwierigkeit entsprechend..."), CmbBewertung);
    l->addLayout(bewertung);
    l->addLayout(knoepfe);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

int TDLG_EditBegStil::uebernehmen()
{
    // Combo index 0..2 becomes bewertung 1..3, the numbering fctNeuerStil expects; both texts are
    // passed as typed.
    return fctNeuerStil(EdtStil->text(), EdtText->text(), CmbBewertung->currentIndex() + 1);
}

// --- date dialog

TDLG_DU::TDLG_DU(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Datum der Begehung"));
    LblTitel = new QLabel;
    auto* l = new QVBoxLayout(this);
    l->addWidget(LblTitel);

    auto* voll = new QGroupBox(QStringLiteral("vollständiges Datum"));
    auto* lv = new QHBoxLayout(voll);
    EdtDatum = new wk::formular::DatumEingabe;
    auto* btnVoll = new QPushButton(QStringLiteral("Speichern"));
    lv->addWidget(EdtDatum, 1);
    lv->addWidget(btnVoll);
    l->addWidget(voll);

    auto* unsicher = new QGroupBox(QStringLiteral("Unsichere Datierung"));
    auto* lu = new QFormLayout(unsicher);
    EdtText = new QLineEdit;
    CmbMonat = new QComboBox;
    // The empty first entry makes the index equal the month: 0 is no month, 1..12 are the months.
    // unsicherSpeichern passes this index on unchanged.
    CmbMonat->addItem(QString());
    for (int m = 1; m <= 12; ++m) CmbMonat->addItem(monatsname(m));
    SpnJahr = new QSpinBox;
    SpnJahr->setRange(0, 9999);
    // The minimum value 0 is shown as blank through the special value text.
    SpnJahr->setSpecialValueText(QStringLiteral(" "));
    auto* btnUnsicher = new QPushButton(QStringLiteral("Speichern"));
    lu->addRow(QStringLiteral("Text"), EdtText);
    lu->addRow(QStringLiteral("Monat"), CmbMonat);
    lu->addRow(QStringLiteral("Jahr"), SpnJahr);
    lu->addRow(QString(), btnUnsicher);
    l->addWidget(unsicher);

    auto* ohne = new QGroupBox(QStringLiteral("Ohne Datierung"));
    auto* lo = new QHBoxLayout(ohne);
    lo->addWidget(new QLabel(QStringLiteral("kein Datum")), 1);
    auto* btnOhne = new QPushButton(QStringLiteral("Speichern"));
    lo->addWidget(btnOhne);
    l->addWidget(ohne);

    auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"));
    l->addWidget(abbrechen, 0, Qt::AlignRight);

    connect(btnVoll, &QPushButton::clicked, this, [this] {
        if (vollstaendigSpeichern()) accept();
    });
    // Enter in the date field saves the full date, just like its button.
    connect(EdtDatum->feld(), &QLineEdit::returnPressed, btnVoll, &QPushButton::click);
    // These two buttons close the dialog after the save in either case; a failed save has shown
    // its message by then.
    connect(btnUnsicher, &QPushButton::clicked, this, [this] { unsicherSpeichern(); accept(); });
    connect(btnOhne, &QPushButton::clicked, this, [this] { ohneDatumSpeichern(); accept(); });
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

void TDLG_DU::laden()
{
    auto& ds = dm1().SetBegehung();
    const QVariant datum = ds.wert(QStringLiteral("DATUM"));
    const bool unsicher = ds.text(QStringLiteral("DU")) == QLatin1String("T");
    LblTitel->setText(datumTitel(datum, unsicher));
    const QDate d = datum.toDate();
    // Without a date, the year defaults to the current one.
    SpnJahr->setValue(d.isValid() ? d.year() : QDate::currentDate().year());
    // A month is preselected only for an uncertain date on the 1st, the month-and-year form. For
    // example, DU T with 1 May 2010 gives index 5, while DU T with 31 December 2010 gives index 0
    // and year 2010.
    CmbMonat->setCurrentIndex(unsicher && d.isValid() && d.day() == 1 ? d.month() : 0);
    EdtText->setText(ds.text(QStringLiteral("DU_TEXT")));
    // A certain date is offered for correction; otherwise today is proposed.
    EdtDatum->setDatum(d.isValid() && !unsicher ? d : QDate::currentDate());
}

bool TDLG_DU::speichern()
{
    auto& ds = dm1().SetBegehung();
    try {
        // The posted change is committed right away. On DbFehler the message is shown and false is
        // returned.
        ds.post();
        dm1().commitRetaining();
        return true;
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
        return false;
    }
}

bool TDLG_DU::vollstaendigSpeichern()
{
    const QDate d = EdtDatum->datum();
    // An invalid date writes nothing: the field gets the focus and the dialog stays open.
    if (!d.isValid()) {
        wk::dialoge().warnung(QStringLiteral("Bitte gib ein gültiges Datum ein (TT.MM.JJJJ)."));
        EdtDatum->setFocus();
        return false;
    }
    auto& ds = dm1().SetBegehung();
    // Edit state is entered only when none is pending, so changes already made are posted together
    // with these.
    if (!ds.bearbeitet()) ds.bearbeiten();
    // DATUM is written only when it differs. DU_TEXT stays as it is.
    if (ds.wert(QStringLiteral("DATUM")).toDate() != d) ds.setzeWert(QStringLiteral("DATUM"), d);
    ds.setzeWert(QStringLiteral("DU"), QStringLiteral("F"));
    return speichern();
}

void TDLG_DU::unsicherSpeichern()
{
    auto& ds = dm1().SetBegehung();
    if (!ds.bearbeitet()) ds.bearbeiten();
    ds.setzeWert(QStringLiteral("DU"), QStringLiteral("T"));
    // DATUM changes only when unsicheresDatum returns a date. Without one the old date remains,
    // now with DU set to T.
    if (const auto d = unsicheresDatum(SpnJahr->value(), CmbMonat->currentIndex())) ds.setzeWert(QStringLiteral("DATUM"), *d);
    const QString text = EdtText->text().trimmed();
    // An empty text keeps the stored DU_TEXT instead of clearing it.
    if (!text.isEmpty()) ds.setzeWert(QStringLiteral("DU_TEXT"), text);
    speichern();
}

void TDLG_DU::ohneDatumSpeichern()
{
    auto& ds = dm1().SetBegehung();
    if (!ds.bearbeitet()) ds.bearbeiten();
    ds.setzeWert(QStringLiteral("DU"), QStringLiteral("T"));
    // All three fields are set here: DU becomes T, and both date and text become null.
    ds.setzeWert(QStringLiteral("DATUM"), QVariant());
    ds.setzeWert(QStringLiteral("DU_TEXT"), QVariant());
    speichern();
}

} // namespace wk::begehungen

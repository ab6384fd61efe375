/*
 * A dialog that maps entries of a Wandkladde 5 list, either the names list or the users depending
 * on the mode, onto persons through the wk5::Zuordnung object z_. The left list is filled from
 * z_.eintraege(), and its row i is passed to z_ as entry i. After each zuordnen, nichtImportieren
 * or anlegen the current row is removed, the entry now at the same place is selected, and the
 * dialog accepts once the list is empty. Selecting an entry asks z_ for a proposal, fills the
 * edits and selects the proposed person. Automatic mode repeats Zuordnen or Anlegen until an entry
 * needs the user. Entries dragged from the left list fill the edits through eventFilter.
 */
#include "import/ui/DlgWk5Zuordnung.h"

#include "config/Dialoge.h"
#include "config/Fortschritt.h"
#include "db/Fb.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace wk::import {

using wk5::Zuordnung;

// Marks drags that come from the left list; eventFilter reacts only to data in this format.
const QString DlgWk5Zuordnung::MimeEintrag = QStringLiteral("application/x-wandkladde-wk5-eintrag");

namespace {

// The left list hands its entry over as text, so the edits and the name box can take it.
class EintragsListe : public QListWidget {
public:
    // Offers the custom format and plain text, so both this dialog and ordinary text fields can
    // take a dragged entry.
    QStringList mimeTypes() const override { return {DlgWk5Zuordnung::MimeEintrag, QStringLiteral("text/plain")}; }

protected:
    // Copy only: a move somewhere else must not take the entry out of the list.
    void startDrag(Qt::DropActions) override { QListWidget::startDrag(Qt::CopyAction); }
    // Only the first dragged item is used; with no item the drag carries no data. The entry text
    // goes in twice: as plain text and, UTF-8 encoded, under MimeEintrag.
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override
    {
        if (items.isEmpty() || !items.first()) return nullptr;
        auto* m = new QMimeData;
        m->setText(items.first()->text());
        m->setData(DlgWk5Zuordnung::MimeEintrag, items.first()->text().toUtf8());
        return m;
    }
};

} // namespace

DlgWk5Zuordnung::DlgWk5Zuordnung(Zuordnung::Modus modus, QWidget* parent) : QDialog(parent), z_(modus)
{
    const bool namen = modus == Zuordnung::Modus::Namen;
    setObjectName(QStringLiteral("DLG_WK5Zuordnung"));
    setWindowTitle(namen ? QStringLiteral("Zurodnung der Wandkladde 5 Namensliste") : QStringLiteral("Zurodnung der Wandkladde 5 Nutzer"));
    setAccessibleName(windowTitle());
    setModal(true);

    ListeEintraege = new EintragsListe;
    ListeEintraege->setDragEnabled(true);
    // The left list only gives entries away; nothing can be dropped onto it.
    ListeEintraege->setDragDropMode(QAbstractItemView::DragOnly);
    ListeEintraege->setDefaultDropAction(Qt::CopyAction);
    ListeEintraege->setAccessibleName(namen ? QStringLiteral("Namen aus Wandkladde 5") : QStringLiteral("Nutzer aus Wandkladde 5"));
    ListePersonen = new QListWidget;
    ListePersonen->setAccessibleName(QStringLiteral("Personen"));
    EditVorname = new QLineEdit;
    EditVorname->setAccessibleName(QStringLiteral("Vorname"));
    EditName = new QLineEdit;
    EditName->setAccessibleName(QStringLiteral("Name"));
    EditSpitzname = new QLineEdit;
    EditSpitzname->setAccessibleName(QStringLiteral("Spitzname"));
    CheckAusfuellen = new QCheckBox(QStringLiteral("automatisches Ausfüllen"));
    CheckAusfuellen->setChecked(true);
    auto knopf = [](const QString& t) {
        auto* k = new QPushButton(t);
        k->setAccessibleName(t);
        k->setAutoDefault(false);
        return k;
    };
    KnopfZuordnen = knopf(QStringLiteral("Zuordnen"));
    KnopfAnlegen = knopf(QStringLiteral("Anlegen"));
    KnopfNichtImportieren = knopf(QStringLiteral("nicht importieren"));
    KnopfZuruecksetzen = knopf(QStringLiteral("Alles Zurücksetzen"));
    KnopfZuruecksetzen->setEnabled(namen);   // it forgets the names list's mappings only
    KnopfAutomatisch = knopf(QStringLiteral("Automatische Übernahme"));
    KnopfAutomatisch->setToolTip(QStringLiteral("Das Programm wird versuchen so viel wie möglich selbst zuzuordnen"));
    KnopfAbschliessen = knopf(QStringLiteral("Abschließen"));
    Status1 = new QLabel;
    Status1->setAccessibleName(QStringLiteral("Status"));
    Status2 = new QLabel;
    Status2->setAccessibleName(QStringLiteral("Verbleibende Einträge"));
    auto* info = new QLabel(namen ? QStringLiteral("Wähle links einen Namen aus der alten Namensliste. Ist die Person rechts markiert, "
                                                   "ordne sie mit \u201EZuordnen\u201C zu; sonst lege sie mit den Feldern unten an. "
                                                   "Namen, die nicht übernommen werden sollen: \u201Enicht importieren\u201C.")
                                  : QStringLiteral("Wähle links einen Nutzer von Wandkladde 5 und ordne ihn einer Person zu oder "
                                                   "lege ihn als neue Person an. Nur Nutzer mit Person bringen ihre Begehungen mit."));
    info->setWordWrap(true);
    info->setAccessibleName(QStringLiteral("Hinweis"));

    auto* links = new QVBoxLayout;
    links->addWidget(new QLabel(namen ? QStringLiteral("Wandkladde 5 Namensliste") : QStringLiteral("Wandkladde 5 Nutzer")));
    links->addWidget(ListeEintraege);
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(new QLabel(QStringLiteral("Personen")));
    rechts->addWidget(ListePersonen);
    auto* listen = new QHBoxLayout;
    listen->addLayout(links);
    listen->addLayout(rechts);

    BoxNameVorname = new QGroupBox(QStringLiteral("Name Vorname"));
    BoxNameVorname->setAccessibleName(BoxNameVorname->title());
    // The group box accepts no drops without this, and its drags would never reach eventFilter.
    BoxNameVorname->setAcceptDrops(true);
    // The dialog filters the drag events of the box and the three edits in eventFilter.
    for (QWidget* ziel : {static_cast<QWidget*>(BoxNameVorname), static_cast<QWidget*>(EditVorname), static_cast<QWidget*>(EditName),
                          static_cast<QWidget*>(EditSpitzname)})
        ziel->installEventFilter(this);
    auto* form = new QFormLayout(BoxNameVorname);
    form->addRow(QStringLiteral("Vorname"), EditVorname);
    form->addRow(QStringLiteral("Name"), EditName);
    form->addRow(QStringLiteral("Spitzname"), EditSpitzname);
    form->addRow(CheckAusfuellen);

    auto* knoepfe = new QGridLayout;
    knoepfe->addWidget(KnopfZuordnen, 0, 0);
    knoepfe->addWidget(KnopfAnlegen, 0, 1);
    knoepfe->addWidget(KnopfNichtImportieren, 0, 2);
    knoepfe->addWidget(KnopfZuruecksetzen, 1, 0);
    knoepfe->addWidget(KnopfAutomatisch, 1, 1);
    knoepfe->addWidget(KnopfAbschliessen, 1, 2);

    auto* l = new QVBoxLayout(this);
    l->addWidget(info);
    l->addLayout(listen, 1);
    l->addWidget(BoxNameVorname);
    l->addLayout(knoepfe);
    l->addWidget(Status1);
    l->addWidget(Status2);
    resize(720, 560);

    connect(ListeEintraege, &QListWidget::currentRowChanged, this, [this] { eintragGewaehlt(); });
    connect(ListePersonen, &QListWidget::currentRowChanged, this,
            [this] { KnopfZuordnen->setEnabled(ListeEintraege->currentRow() >= 0 && gewaehltePerson() > 0); });
    // Activating a person acts like pressing Zuordnen when that is possible.
    connect(ListePersonen, &QListWidget::itemActivated, this, [this] {
        if (KnopfZuordnen->isEnabled()) zuordnen();
    });
    connect(KnopfZuordnen, &QPushButton::clicked, this, [this] { zuordnen(); });
    connect(KnopfAnlegen, &QPushButton::clicked, this, [this] { anlegen(); });
    connect(KnopfNichtImportieren, &QPushButton::clicked, this, [this] { nichtImportieren(); });
    connect(KnopfZuruecksetzen, &QPushButton::clicked, this, [this] { zuruecksetzen(); });
    connect(KnopfAutomatisch, &QPushButton::clicked, this, [this] { automatischStarten(); });
    connect(KnopfAbschliessen, &QPushButton::clicked, this, &QDialog::accept);
    // Switching auto fill on clears the three edits; switching it off leaves them as they are.
    connect(CheckAusfuellen, &QCheckBox::toggled, this, [this](bool an) {
        if (!an) return;
        EditVorname->clear();
        EditName->clear();
        EditSpitzname->clear();
    });
}

bool DlgWk5Zuordnung::eventFilter(QObject* o, QEvent* e)
{
    // Only entries of the left list; any other text keeps the edits' own handling.
    const bool ziehen = e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove;
    if (!ziehen && e->type() != QEvent::Drop) return QDialog::eventFilter(o, e);
    auto* d = static_cast<QDropEvent*>(e);
    if (!d->mimeData() || !d->mimeData()->hasFormat(MimeEintrag)) return QDialog::eventFilter(o, e);
    // Drags carrying MimeEintrag are accepted as copies on the box and on each edit.
    d->setDropAction(Qt::CopyAction);
    d->accept();
    // Enter and move events stop here; only the drop goes on to change text.
    if (ziehen) return true;
    const QString eintrag = QString::fromUtf8(d->mimeData()->data(MimeEintrag)).trimmed();
    if (o == BoxNameVorname) {
        // A drop on the box splits the entry with wk5::amErstenLeerzeichen into Vorname and Name
        // and leaves Spitzname alone; a drop on an edit replaces its text.
        const wk5::NameVorname t = wk5::amErstenLeerzeichen(eintrag);
        EditVorname->setText(t.vorname);
        EditName->setText(t.name);
    } else if (auto* edit = qobject_cast<QLineEdit*>(o)) {
        edit->setText(eintrag);
        edit->setFocus();
    }
    return true;
}

int DlgWk5Zuordnung::laden()
{
    // The count shown and returned is the one z_.laden reports.
    const int n = z_.laden();
    ListeEintraege->clear();
    for (const auto& e : z_.eintraege()) ListeEintraege->addItem(e.text);
    personenLaden();
    Status2->setText(n == 0 ? QStringLiteral("keine weiteren Einträge")
                     : n == 1 ? QStringLiteral("einen weiteren Eintrag")
                              : QStringLiteral("%1 weitere Einträge").arg(n));
    // Selecting row 0 emits currentRowChanged, which runs eintragGewaehlt for the first entry.
    if (n > 0) ListeEintraege->setCurrentRow(0);
    return n;
}

void DlgWk5Zuordnung::personenLaden(int auswahl)
{
    // Signals are blocked, so refilling the list does not run the currentRowChanged handler that
    // sets Zuordnen.
    const QSignalBlocker b(ListePersonen);
    ListePersonen->clear();
    for (const auto& p : z_.personen()) {
        auto* it = new QListWidgetItem(p.namen.trimmed(), ListePersonen);
        // The person id lives in Qt::UserRole; gewaehltePerson reads it back, and auswahl selects
        // the item with that id if there is one.
        it->setData(Qt::UserRole, p.id);
        if (p.id == auswahl) ListePersonen->setCurrentItem(it);
    }
}

int DlgWk5Zuordnung::gewaehltePerson() const
{
    const auto* it = ListePersonen->currentItem();
    // 0 means no person is selected; zuordnen acts only on ids above 0.
    return it ? it->data(Qt::UserRole).toInt() : 0;
}

void DlgWk5Zuordnung::eintragGewaehlt()
{
    const int i = ListeEintraege->currentRow();
    EditVorname->clear();
    EditName->clear();
    EditSpitzname->clear();
    KnopfZuordnen->setEnabled(false);
    // With no entry selected (row -1), all three action buttons stay disabled.
    KnopfAnlegen->setEnabled(i >= 0);
    KnopfNichtImportieren->setEnabled(i >= 0);
    if (i < 0) return;
    const QString e = z_.eintraege().at(i).text;
    // The proposal is made for the selected entry's text, told whether auto fill is on.
    const auto v = z_.vorschlagen(e, CheckAusfuellen->isChecked());
    if (CheckAusfuellen->isChecked()) {
        EditVorname->setText(v.vorname);
        EditName->setText(v.name);
        EditSpitzname->setText(v.spitzname);
        // When no person is proposed, the user is asked once whether to switch to automatic mode;
        // gefragt_ keeps the question from coming back. The question is not asked in automatic
        // mode, inside the automatic loop or while the dialog is hidden.
        if (v.person <= 0 && !automatisch_ && !gefragt_ && !laeuft_ && isVisible()) {
            gefragt_ = true;
            if (wk::dialoge().frageJaNein(QStringLiteral("Soll das Programm hier versuchen, so viel wie möglich selbst zuzuordnen und anzulegen?")))
                automatisch_ = true;
        }
    }
    // The proposed person is selected with signals blocked, so Zuordnen is enabled here directly
    // rather than by the list's handler.
    if (v.person > 0) {
        for (int r = 0; r < ListePersonen->count(); ++r)
            if (ListePersonen->item(r)->data(Qt::UserRole).toInt() == v.person) {
                const QSignalBlocker b(ListePersonen);
                ListePersonen->setCurrentRow(r);
                ListePersonen->scrollToItem(ListePersonen->item(r));
            }
        KnopfZuordnen->setEnabled(true);
    } else {
        const QSignalBlocker b(ListePersonen);
        // With no proposal, the person selection is cleared so an earlier person is not assigned
        // by mistake.
        ListePersonen->setCurrentRow(-1);
    }
    // The automatic loop starts from a zero timer, after this handler returns; while the loop
    // runs, laeuft_ keeps naechster's calls from starting a second one.
    if (automatisch_ && !laeuft_) QTimer::singleShot(0, this, [this] { automatischWeiter(); });
}

void DlgWk5Zuordnung::automatischWeiter()
{
    // One entry after another until the list is empty or an entry needs the user.
    laeuft_ = true;
    while (automatisch_ && ListeEintraege->count() > 0 && isVisible()) {
        const int vorher = ListeEintraege->count();
        // Zuordnen is preferred; Anlegen runs only when at least one of the three edits holds
        // text.
        if (KnopfZuordnen->isEnabled()) zuordnen();
        else if (KnopfAnlegen->isEnabled() && !(EditVorname->text().trimmed().isEmpty() && EditName->text().trimmed().isEmpty() &&
                                                EditSpitzname->text().trimmed().isEmpty()))
            anlegen();
        // For example, an entry without a proposal and with empty edits leaves the count
        // unchanged, and the loop stops there for the user.
        if (ListeEintraege->count() == vorher) break;   // nothing could be done with it
        // Pending events are handled between entries; hiding the dialog meanwhile ends the loop
        // through isVisible.
        wk::ereignisseVerarbeiten();
    }
    laeuft_ = false;
}

void DlgWk5Zuordnung::erledigt(const QString& eintrag, const QString& status)
{
    wk::meldungsbereich().zeile(eintrag + QStringLiteral(" zugeordnet."));
    Status1->setText(status);
    naechster();
}

// Removes the current row; e.g. with 5 rows and row 4 removed, 4 rows remain and row 3 becomes
// current. An empty list accepts the dialog.
void DlgWk5Zuordnung::naechster()
{
    const int i = ListeEintraege->currentRow();
    {
        // Blocked, so the removal does not run eintragGewaehlt for a row in the middle of the
        // update.
        const QSignalBlocker b(ListeEintraege);
        delete ListeEintraege->takeItem(i);
    }
    const int n = ListeEintraege->count();
    Status2->setText(n == 0 ? QStringLiteral("keine weiteren Einträge")
                     : n == 1 ? QStringLiteral("einen weiteren Eintrag")
                              : QStringLiteral("%1 weitere Einträge").arg(n));
    if (n == 0) {
        accept();
        return;
    }
    ListeEintraege->setCurrentRow(qMin(i, n - 1));
    // eintragGewaehlt runs for the entry now at that row, also when setCurrentRow emits no change
    // because the row number stayed the same.
    if (ListeEintraege->currentRow() == qMin(i, n - 1)) eintragGewaehlt();
}

void DlgWk5Zuordnung::zuordnen()
{
    const int i = ListeEintraege->currentRow();
    const int p = gewaehltePerson();
    if (i < 0 || p <= 0) return;
    // The text is read before z_.zuordnen, for the report in erledigt.
    const QString e = z_.eintraege().at(i).text;
    try {
        z_.zuordnen(i, p);
    } catch (const wk::db::DbFehler& f) {
        wk::dialoge().fehler(QStringLiteral("Die Zuordnung war nicht möglich!\n") + f.meldung());
        // A failed assignment ends automatic mode.
        automatisch_ = false;
        return;
    }
    erledigt(e, QStringLiteral("zugeordnet: ") + e);
}

void DlgWk5Zuordnung::nichtImportieren()
{
    const int i = ListeEintraege->currentRow();
    if (i < 0) return;
    const QString e = z_.eintraege().at(i).text;
    try {
        // Person id 0 records the entry as not to be imported. A failure here leaves automatic
        // mode as it is.
        z_.zuordnen(i, 0);
    } catch (const wk::db::DbFehler& f) {
        wk::dialoge().fehler(QStringLiteral("Die Zuordnung war nicht möglich!\n") + f.meldung());
        return;
    }
    Status1->setText(QStringLiteral("nicht importiert: ") + e);
    naechster();
}

void DlgWk5Zuordnung::anlegen()
{
    const int i = ListeEintraege->currentRow();
    if (i < 0) return;
    const QString e = z_.eintraege().at(i).text;
    const QString v = EditVorname->text().trimmed(), n = EditName->text().trimmed(), s = EditSpitzname->text().trimmed();
    int id = 0;
    QString fehler;
    // Four outcomes: Leer does nothing. Vorhanden has put the stored person's id into id; outside
    // automatic mode the user confirms it is the same person before the entry is mapped to that
    // person. Fehler ends automatic mode and reports. Angelegt goes on below.
    switch (z_.anlegen(i, v, n, s, &id, &fehler)) {
    case Zuordnung::Anlegen::Leer:
        return;
    case Zuordnung::Anlegen::Vorhanden:
        if (!automatisch_ &&
            !wk::dialoge().frageJaNein(
                QStringLiteral("Diese Person ist so bereits gespeichert.\rSollte es sich jetzt um eine andere Person handeln, ergänze die "
                               "eingegebenen Daten\rz.B. um einen Spitznamen.\rHandelt es sich hier um die bereist gespeicherte Person?\r\r") +
                v + u' ' + n + QStringLiteral(", ") + s + QStringLiteral("\r\r") +
                QStringLiteral("Wähle NEIN, wenn du weitere Daten ergänzen willst, oder\rJA, wenn es sich um die selbe Person handelt.")))
            return;
        try {
            z_.zuordnen(i, id);
        } catch (const wk::db::DbFehler&) {
            wk::dialoge().fehler(QStringLiteral("Die Zuordnung war nicht möglich!"));
            automatisch_ = false;
            return;
        }
        erledigt(e, QStringLiteral("zugeordnet: ") + e);
        return;
    case Zuordnung::Anlegen::Fehler:
        automatisch_ = false;
        wk::meldungsbereich().zeile(QStringLiteral("Das Anlegen einer neuen Person war nicht möglich!"));
        wk::dialoge().fehler(QStringLiteral("Das Anlegen einer neuen Person war nicht möglich!\n") + fehler);
        return;
    case Zuordnung::Anlegen::Angelegt:
        break;
    }
    // Empty parts leave no gaps: with v "A", n "" and s "B", "" + " " + "A" + " " + "B" becomes "A
    // B".
    const QString text = (n + u' ' + v + u' ' + s).simplified();
    wk::meldungsbereich().zeile(QStringLiteral("Neue Person gespeichert( ") + text + QStringLiteral(" )"));
    Status1->setText(QStringLiteral("gespeichert: ") + text);
    // The entry left the list inside anlegen: put the list in step.
    {
        const QSignalBlocker b(ListeEintraege);
        delete ListeEintraege->takeItem(i);
    }
    // The persons list is reloaded so the new person appears; no person is selected afterwards.
    personenLaden();
    const int rest = ListeEintraege->count();
    Status2->setText(rest == 0 ? QStringLiteral("keine weiteren Einträge")
                     : rest == 1 ? QStringLiteral("einen weiteren Eintrag")
                                 : QStringLiteral("%1 weitere Einträge").arg(rest));
    if (rest == 0) {
        accept();
        return;
    }
    // As in naechster: the entry now at the same place, or the last one, becomes current and is
    // shown.
    ListeEintraege->setCurrentRow(qMin(i, rest - 1));
    if (ListeEintraege->currentRow() == qMin(i, rest - 1)) eintragGewaehlt();
}

void DlgWk5Zuordnung::zuruecksetzen()
{
    try {
        // After a reset, entries and persons are loaded again from z_.
        z_.allesZuruecksetzen();
    } catch (const wk::db::DbFehler& f) {
        wk::dialoge().fehler(f.meldung());
        return;
    }
    laden();
}

void DlgWk5Zuordnung::automatischStarten()
{
    automatisch_ = true;
    // gefragt_ is also set, so the automatic-mode question does not come up later.
    gefragt_ = true;
    automatischWeiter();
}

} // namespace wk::import

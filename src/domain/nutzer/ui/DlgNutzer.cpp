/*
 * A modal dialog for managing users. The left box lists users to log in or remove, the right box
 * turns a person into a user or first creates a new person, and the lower box shows the current
 * user's name and picture. aktualisieren refills both lists, the help texts and the current user,
 * and runs after every change and on each show. New persons come from the hook set by
 * setzeNeuePersonDialog, or from EinfacheNeuePerson when no hook is set. Closing goes through
 * schliessen, which asks before leaving with nobody logged in.
 */
#include "domain/nutzer/ui/DlgNutzer.h"

#include "config/Dialoge.h"
#include "db/DM1.h"
#include "db/lookup/Suche.h"
#include "domain/nutzer/Nutzer.h"
#include "domain/personen/Personen.h"
#include "domain/ui/Formular.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace wk::nutzer {

using wk::db::dm1;
using wk::db::Sitzung;

namespace {

// A function-local static, so setzeNeuePersonDialog can replace the hook at any time; an empty
// hook means the built-in dialog is used.
NeuePersonDialog& neuePersonHaken()
{
    static NeuePersonDialog d;
    return d;
}

// Plain stand-in for the person forms' dialog: three names, the duplicate
// check, and the insert.
class EinfacheNeuePerson : public QDialog {
public:
    // Builds three name inputs with OK and Abbrechen; OK stays disabled until pruefen accepts the
    // names.
    explicit EinfacheNeuePerson(QWidget* parent) : QDialog(parent)
    {
        setWindowTitle(QStringLiteral("Neue Person anlegen"));
        auto* form = new QFormLayout;
        name_ = new QLineEdit(this);
        vorname_ = new QLineEdit(this);
        spitzname_ = new QLineEdit(this);
        form->addRow(QStringLiteral("Name"), name_);
        form->addRow(QStringLiteral("Vorname"), vorname_);
        form->addRow(QStringLiteral("Spitzname"), spitzname_);
        auto* knoepfe = new QDialogButtonBox(this);
        ok_ = knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
        knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
        connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* l = new QVBoxLayout(this);
        l->addLayout(form);
        l->addWidget(knoepfe);
        for (QLineEdit* e : {name_, vorname_, spitzname_}) {
            // The same lengths as the person form.
            e->setMaxLength(e == spitzname_ ? 30 : 40);
            // Every edit checks the characters and evaluates the OK button again.
            connect(e, &QLineEdit::textEdited, this, [this, e](const QString& t) {
                wk::formular::zeichenPruefen(e, t);
                pruefen();
            });
        }
        pruefen();
    }

    int anlegen() const
    {
        try {
            // fctPersonNeu takes first name, name and nickname in that order; its result is passed
            // on unchanged, and a database error is shown and gives 0, which neuePerson reports as
            // a failed creation.
            return wk::personen::fctPersonNeu(vorname_->text(), name_->text(), spitzname_->text());
        } catch (const wk::db::DbFehler& e) {
            wk::dialoge().fehler(e.meldung());
            return 0;
        }
    }

    void accept() override
    {
        // Names the database cannot hold stay in the inputs for correction.
        for (QLineEdit* e : {name_, vorname_, spitzname_})
            if (!wk::formular::zeichenPruefen(e, e->text())) {
                wk::dialoge().fehler(wk::db::textNichtSpeicherbar(wk::db::nichtLatin1(e->text())));
                e->setFocus();
                return;
            }
        QDialog::accept();
    }

private:
    void pruefen()
    {
        // A valid entry needs both surname and first name, or a nickname alone: a surname only
        // leaves OK disabled, a nickname only enables it, and blanks do not count.
        const bool ok = (!name_->text().trimmed().isEmpty() && !vorname_->text().trimmed().isEmpty()) ||
                        !spitzname_->text().trimmed().isEmpty();
        ok_->setEnabled(ok);
    }

    QLineEdit *name_, *vorname_, *spitzname_;
    QPushButton* ok_;
};

QLabel* hinweis(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

} // namespace

void setzeNeuePersonDialog(NeuePersonDialog d) { neuePersonHaken() = std::move(d); }

std::optional<int> neuePersonErfragen(QWidget* eltern)
{
    // A set hook replaces the built-in dialog entirely, and its result is returned as is.
    if (neuePersonHaken()) return neuePersonHaken()(eltern);
    EinfacheNeuePerson dlg(eltern);
    // Cancel gives nullopt; after OK the person is created, giving its key or 0.
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.anlegen();
}

TDLGNutzer::TDLGNutzer(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TDLGNutzer"));
    setWindowTitle(QStringLiteral("Nutzerverwaltung"));
    setModal(true);

    auto* anmeldung = new QGroupBox(QStringLiteral("Anmeldung"), this);
    listeNutzer_ = new QListWidget(anmeldung);
    listeNutzer_->setObjectName(QStringLiteral("listeNutzer"));
    knopfAnmelden_ = new QPushButton(QStringLiteral("Anmelden"), anmeldung);
    knopfAnmelden_->setObjectName(QStringLiteral("knopfAnmelden"));
    knopfLoeschen_ = new QPushButton(QStringLiteral("Löschen"), anmeldung);
    knopfLoeschen_->setObjectName(QStringLiteral("knopfLoeschen"));
    hinweisAnmelden_ = hinweis(TextHinweisAnmelden, anmeldung);
    hinweisAnmelden_->setObjectName(QStringLiteral("hinweisAnmelden"));
    hilfeListe_ = hinweis(TextHilfeListe, anmeldung);
    hilfeListe_->setObjectName(QStringLiteral("hilfeListe"));
    {
        auto* l = new QVBoxLayout(anmeldung);
        l->addWidget(new QLabel(QStringLiteral("Nutzer"), anmeldung));
        l->addWidget(listeNutzer_);
        auto* k = new QHBoxLayout;
        k->addWidget(knopfAnmelden_);
        k->addWidget(knopfLoeschen_);
        l->addLayout(k);
        l->addWidget(hinweisAnmelden_);
        l->addWidget(hilfeListe_);
    }

    auto* neu = new QGroupBox(QStringLiteral("Neuen Nutzer anlegen"), this);
    auswahlPerson_ = new QComboBox(neu);
    auswahlPerson_->setObjectName(QStringLiteral("auswahlPerson"));
    knopfPerson_ = new QPushButton(QStringLiteral("Person"), neu);
    knopfPerson_->setObjectName(QStringLiteral("knopfPerson"));
    knopfPerson_->setToolTip(QStringLiteral("Neue Person anlegen"));
    knopfZufuegen_ = new QPushButton(QStringLiteral("Zufügen"), neu);
    knopfZufuegen_->setObjectName(QStringLiteral("knopfZufuegen"));
    hilfeAuswahl_ = hinweis(TextHilfeAuswahl, neu);
    hilfeAuswahl_->setObjectName(QStringLiteral("hilfeAuswahl"));
    {
        auto* l = new QVBoxLayout(neu);
        auto* z = new QHBoxLayout;
        z->addWidget(auswahlPerson_, 1);
        z->addWidget(knopfPerson_);
        l->addLayout(z);
        l->addWidget(knopfZufuegen_);
        l->addWidget(hilfeAuswahl_);
        // Controls stay at the top when the help text is hidden.
        l->addStretch(1);
    }

    auto* aktuell = new QGroupBox(QStringLiteral("Aktuell angemeldeter Nutzer "), this);
    nameAktuell_ = new QLabel(aktuell);
    nameAktuell_->setObjectName(QStringLiteral("nameAktuell"));
    bild_ = new QLabel(aktuell);
    bild_->setObjectName(QStringLiteral("bild"));
    // The picture label stays hidden until a picture is found.
    bild_->setVisible(false);
    {
        auto* l = new QVBoxLayout(aktuell);
        l->addWidget(nameAktuell_);
        l->addWidget(bild_);
    }

    knopfSchliessen_ = new QPushButton(QStringLiteral("Schliessen"), this);
    knopfSchliessen_->setObjectName(QStringLiteral("knopfSchliessen"));

    auto* haupt = new QVBoxLayout(this);
    auto* oben = new QHBoxLayout;
    oben->addWidget(anmeldung, 1);
    oben->addWidget(neu, 1);
    haupt->addLayout(oben);
    haupt->addWidget(aktuell);
    auto* unten = new QHBoxLayout;
    unten->addStretch();
    unten->addWidget(knopfSchliessen_);
    haupt->addLayout(unten);

    // Logging in and deleting both need a selected row.
    connect(listeNutzer_, &QListWidget::currentRowChanged, this, [this](int zeile) {
        knopfAnmelden_->setEnabled(zeile >= 0);
        knopfLoeschen_->setEnabled(zeile >= 0);
    });
    connect(listeNutzer_, &QListWidget::itemDoubleClicked, this, [this] { anmelden(); });
    // Zufügen is enabled only for an item with a positive key; index -1 after clear disables it.
    connect(auswahlPerson_, &QComboBox::currentIndexChanged, this,
            [this](int i) { knopfZufuegen_->setEnabled(i >= 0 && auswahlPerson_->itemData(i).toInt() > 0); });
    connect(knopfAnmelden_, &QPushButton::clicked, this, [this] { anmelden(); });
    connect(knopfLoeschen_, &QPushButton::clicked, this, [this] { loeschen(); });
    connect(knopfZufuegen_, &QPushButton::clicked, this, [this] { zufuegen(); });
    connect(knopfPerson_, &QPushButton::clicked, this, [this] { neuePerson(); });
    connect(knopfSchliessen_, &QPushButton::clicked, this, [this] { schliessen(); });
    // Any login, including one made elsewhere, refreshes the name and picture here.
    connect(&Anmeldung::instanz(), &Anmeldung::angemeldet, this, [this] { aktuellenNutzerZeigen(); });

    // The lists are filled once at construction, and showEvent refills them on every show.
    aktualisieren();
}

void TDLGNutzer::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    aktualisieren();
    // Nobody to choose yet: go straight to making the first person.
    QTimer::singleShot(0, this, [this] {
        // The zero timer defers the person dialog until the show has finished; visibility is
        // checked again because the dialog may have closed by then.
        if (isVisible() && listeNutzer_->count() == 0) neuePerson();
    });
}

void TDLGNutzer::aktualisieren()
{
    // The order matters: the help texts depend on the refilled user list.
    listenFuellen();
    hinweiseSetzen();
    aktuellenNutzerZeigen();
}

void TDLGNutzer::listenFuellen()
{
    // The selected row's key is remembered so the same user stays selected after refilling.
    const int vorher = gewaehltePerson();
    QVector<QVariantMap> nutzer, personen;
    // On a database error the lists stay empty and only a warning is logged.
    try {
        nutzer = dm1().QNutzer();
        personen = dm1().QPersonenAZ();
    } catch (const wk::db::DbFehler& e) {
        qWarning("Nutzerverwaltung: %s", qPrintable(e.text()));
    }
    listeNutzer_->clear();
    for (const QVariantMap& r : nutzer) {
        auto* item = new QListWidgetItem(r.value(QStringLiteral("NAMEN")).toString(), listeNutzer_);
        item->setData(Qt::UserRole, r.value(QStringLiteral("ID")).toInt());
    }
    // With duplicate keys the last matching row wins; with no match no row is selected.
    for (int i = 0; i < listeNutzer_->count(); ++i)
        if (vorher > 0 && listeNutzer_->item(i)->data(Qt::UserRole).toInt() == vorher) listeNutzer_->setCurrentRow(i);
    const bool gewaehlt = listeNutzer_->currentRow() >= 0;
    knopfAnmelden_->setEnabled(gewaehlt);
    knopfLoeschen_->setEnabled(gewaehlt);

    auswahlPerson_->clear();
    for (const QVariantMap& r : personen)
        auswahlPerson_->addItem(r.value(QStringLiteral("NAMEN")).toString(), r.value(QStringLiteral("ID")).toInt());
    // No person is preselected, so Zufügen starts disabled.
    auswahlPerson_->setCurrentIndex(-1);
    knopfZufuegen_->setEnabled(false);
}

void TDLGNutzer::hinweiseSetzen()
{
    const bool nutzerDa = listeNutzer_->count() > 0;
    hilfeAuswahl_->setVisible(!nutzerDa);
    hilfeListe_->setVisible(!nutzerDa);
    // The login hint shows only when users exist but nobody is logged in; the two help texts show
    // only while there are no users.
    hinweisAnmelden_->setVisible(nutzerDa && Sitzung::nutzerId < 1);
    // Hidden help texts leave no empty band behind.
    adjustSize();
}

void TDLGNutzer::aktuellenNutzerZeigen()
{
    // With no user the name is cleared and fctAvatarBild gives a null picture, which hides the
    // label.
    nameAktuell_->setText(Sitzung::nutzerId > 0 ? wk::db::fctNutzerName(Sitzung::nutzerId) : QString());
    const QPixmap p = fctAvatarBild(Sitzung::nutzerId);
    bild_->setPixmap(p);
    bild_->setVisible(!p.isNull());
    // hinweiseSetzen runs again because a login changes whether the login hint shows.
    hinweiseSetzen();
}

int TDLGNutzer::gewaehltePerson() const
{
    const QListWidgetItem* item = listeNutzer_->currentItem();
    // 0 when no row is selected.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

// Selects the person in the combo box; false when the person is not listed, for instance after a
// failed refill.
bool TDLGNutzer::personAuswaehlen(int personId)
{
    for (int i = 0; i < auswahlPerson_->count(); ++i)
        if (auswahlPerson_->itemData(i).toInt() == personId) {
            auswahlPerson_->setCurrentIndex(i);
            return true;
        }
    return false;
}

void TDLGNutzer::zufuegen()
{
    const int i = auswahlPerson_->currentIndex();
    const int personId = i >= 0 ? auswahlPerson_->itemData(i).toInt() : 0;
    // Nothing is selected, or the item has no positive key.
    if (personId <= 0) return;
    try {
        pcdNutzerAnlegen(personId);
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
    }
    // The lists are refilled even after an error, so they show what the database holds.
    aktualisieren();
}

void TDLGNutzer::loeschen()
{
    const QListWidgetItem* item = listeNutzer_->currentItem();
    if (!item) return;
    const int personId = item->data(Qt::UserRole).toInt();
    // The logged-in user cannot be removed.
    if (personId == Sitzung::personId) {
        wk::dialoge().info(TextAktuellerLoeschen);
        return;
    }
    if (!wk::dialoge().frageJaNein(item->text() + QStringLiteral(" als Nutzer löschen?"))) return;
    try {
        pcdNutzerEntfernen(personId);
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
    }
    aktualisieren();
}

void TDLGNutzer::anmelden()
{
    const int personId = gewaehltePerson();
    if (personId <= 0) return;
    // The dialog closes as Accepted whatever pcdNutzerAnmelden returns.
    pcdNutzerAnmelden(personId);
    QDialog::done(QDialog::Accepted);
}

void TDLGNutzer::neuePerson()
{
    int personId = 0;
    // The result decides the next step: nullopt ends without change and 0 reports failure. A
    // positive value is the new person's key. A negative value leads to the TextPersonDoppelt
    // question, where No takes its negation as the key and Yes opens the dialog again.
    for (;;) {
        const std::optional<int> r = neuePersonErfragen(this);
        if (!r) return;
        if (*r == 0) {
            wk::dialoge().info(TextAnlegenGescheitert);
            return;
        }
        if (*r > 0) {
            personId = *r;
            break;
        }
        if (!wk::dialoge().frageJaNein(TextPersonDoppelt)) {
            personId = -*r;
            break;
        }
    }
    // The new person must be in the combo box before zufuegen can make it a user.
    listenFuellen();
    if (personAuswaehlen(personId)) zufuegen();
    // The login is offered only when exactly one user is listed afterwards.
    if (listeNutzer_->count() != 1) return;
    // Row 0 is selected so gewaehltePerson returns the only user's key.
    listeNutzer_->setCurrentRow(0);
    const int nutzerPerson = gewaehltePerson();
    const QString name = wk::db::fctPersonName(nutzerPerson);
    if (!wk::dialoge().frageJaNein(QStringLiteral("Möchtest du ") + name + QStringLiteral(" jetzt anmelden?"))) return;
    // The result is not checked here; schliessen asks if still nobody is logged in.
    pcdNutzerAnmelden(nutzerPerson);
    wk::dialoge().info(name + QStringLiteral(" wurde angemeldet.\rWenn du jetzt keine weiteren Nutzer mehr anlegen möchtest,\r"
                                             "kannst du dieses Formular schliessen."));
    schliessen();
}

void TDLGNutzer::schliessen()
{
    // With nobody logged in, a Yes to TextOhneNutzerSchliessen keeps the dialog open; a No, or any
    // logged-in user, closes it as Rejected.
    if (Sitzung::nutzerId < 1 && wk::dialoge().frageJaNein(TextOhneNutzerSchliessen)) return;
    QDialog::done(QDialog::Rejected);
}

// Escape and the window's close button reach reject, so they take the same path as Schliessen.
void TDLGNutzer::reject() { schliessen(); }

} // namespace wk::nutzer

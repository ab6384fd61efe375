/*
 * The form for one ascent, bound through FormBasis to the shared SetBegehung dataset of dm1. It
 * has two modes. A new ascent from neueBegehung shows OK and Abbrechen and is checked and
 * completed through vorSpeichern and nachSpeichern. A saved ascent from begehungZeigen sends count
 * changes to the database at once. After each change made through the service functions or
 * TDLG_Seilschaft, the rope-team list is read again through fctSeilschaft. The form reports
 * outward through the signals gespeichert, statusGeaendert, abgebrochen and geloescht, and it
 * listens to change notices to keep the status text current.
 */
#include "domain/begehungen/ui/FrameBegehung.h"

#include "config/Aktionstext.h"
#include "config/Dialoge.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"
#include "db/Datensatz.h"
#include "config/Einstellungen.h"
#include "config/Konfiguration.h"
#include "domain/begehungen/ui/DlgSeilschaft.h"

#include <QAction>
#include <QCheckBox>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wk::begehungen {

using wk::db::dm1;
using wk::db::Sitzung;

namespace {
// Holds the SEILSCHAFT key on both member lines and note lines.
constexpr int RolleId = Qt::UserRole;
constexpr int RolleArt = Qt::UserRole + 1;   // 9 member line, 11 note line

// Builds the two callbacks of pcdNachSpeichern on message boxes parented to eltern. frage is modal
// and gives up on its own after 5 seconds. glueckwunsch is non-modal, deletes itself when closed,
// and closes after its seconds.
NachSpeichernAnzeige standardAnzeige(QWidget* eltern)
{
    NachSpeichernAnzeige a;
    // Ticked, the box switches the message off for good.
    const auto abschaltbar = [](QMessageBox& box, const QString& schluessel) {
        auto* c = new QCheckBox(QStringLiteral("Diese Meldung nicht mehr anzeigen"));
        box.setCheckBox(c);
        // The box's state is read when the window finishes, so only a box still ticked at closing
        // writes JA under the given key.
        QObject::connect(&box, &QMessageBox::finished, c, [c, schluessel] {
            if (c->isChecked()) wk::pcdOptionSetzen(schluessel, QStringLiteral("JA"));
        });
    };
    a.frage = [eltern, abschaltbar](const QString& text, const QString& schluessel) {
        // Carriage returns in the text become line breaks.
        QMessageBox box(QMessageBox::Question, QStringLiteral("Wandkladde"), QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')),
                        QMessageBox::NoButton, eltern);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        auto* loeschen = box.addButton(QStringLiteral("Löschen"), QMessageBox::AcceptRole);
        auto* behalten = box.addButton(QStringLiteral("Behalten"), QMessageBox::RejectRole);
        auto* immer = box.addButton(QStringLiteral("Immer Löschen"), QMessageBox::AcceptRole);
        abschaltbar(box, schluessel);
        // Unanswered, the question keeps the mark.
        QTimer::singleShot(5000, &box, [&box, behalten] { behalten->click(); });
        box.exec();
        if (box.clickedButton() == loeschen) return 1;
        if (box.clickedButton() == immer) return 2;
        // Behalten, the timeout and any other way out all give 0.
        return 0;
    };
    a.glueckwunsch = [eltern, abschaltbar](const QString& titel, const QString& text, int sekunden, const QString& schluessel) {
        auto* box = new QMessageBox(QMessageBox::Information, titel, QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')),
                                    QMessageBox::Ok, eltern);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
        abschaltbar(*box, schluessel);
        box->show();
        // Zero or negative seconds still show the box for one second.
        QTimer::singleShot(qMax(1, sekunden) * 1000, box, &QWidget::close);
    };
    return a;
}
} // namespace

// The message windows get this form as their parent.
TFrameBegehung::TFrameBegehung(QWidget* parent) : FormBasis(dm1().SetBegehung(), parent), anzeige(standardAnzeige(this))
{
    setObjectName(QStringLiteral("TFrameBegehung"));
    // A saved ascent keeps every change at once; a new one has "OK" and "Abbrechen".
    navigator()->hide();
    auto* l = new QVBoxLayout(this);

    auto* grp = new QGroupBox(QStringLiteral("Begehung"));
    auto* lg = new QVBoxLayout(grp);
    auto* datumZeile = new QHBoxLayout;
    BtnDatum = new QPushButton(QStringLiteral("Datum"));
    LblDatum = new QLabel;
    // Without auto-fill the window colour set in anzeigen would not be painted.
    LblDatum->setAutoFillBackground(true);
    LblDatum->setMinimumWidth(160);
    BtnLetztesDatum = new QPushButton(QStringLiteral("letztes Datum"));
    BtnHeute = new QPushButton(QStringLiteral("Heute"));
    BtnLetzteEintragung = new QPushButton(QStringLiteral("letzte Eintragung"));
    // Two rows, so no caption is cut off in a narrow right half.
    datumZeile->addWidget(BtnDatum);
    datumZeile->addWidget(LblDatum, 1);
    lg->addLayout(datumZeile);
    auto* datumKnoepfe = new QHBoxLayout;
    datumKnoepfe->addWidget(BtnLetztesDatum);
    datumKnoepfe->addWidget(BtnLetzteEintragung);
    datumKnoepfe->addWidget(BtnHeute);
    datumKnoepfe->addStretch(1);
    lg->addLayout(datumKnoepfe);
    auto* zaehlZeile = new QHBoxLayout;
    BtnZaehlung = new QPushButton(QStringLiteral("Zählung"));
    LblZaehlung = new QLabel;
    SpnZaehlung = new QSpinBox;
    // Example of the hidden spinner: one step down from 1 gives 0, and one step down from 0 gives
    // -1. Both clear the count through zaehlungSetzen, which then puts the box back to 0.
    SpnZaehlung->setRange(-1, 9999);
    SpnZaehlung->setAccessibleName(QStringLiteral("Zählung"));
    SpnZaehlung->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    SpnZaehlung->setFixedWidth(18 + SpnZaehlung->sizeHint().height());
    SpnZaehlung->setStyleSheet(QStringLiteral("QSpinBox{color:transparent}"));
    zaehlZeile->addWidget(BtnZaehlung);
    zaehlZeile->addWidget(SpnZaehlung);
    zaehlZeile->addWidget(LblZaehlung, 1);
    lg->addLayout(zaehlZeile);
    lg->addWidget(new QLabel(QStringLiteral("Notizen zur Begehung")));
    // NOTIZ is edited through the form's field binding, not by hand.
    EdtNotiz = bindung().memo(new QPlainTextEdit, QStringLiteral("NOTIZ"));
    EdtNotiz->setAccessibleName(QStringLiteral("Notizen zur Begehung"));
    EdtNotiz->setMaximumHeight(80);
    lg->addWidget(EdtNotiz);
    l->addWidget(grp);

    auto* team = new QGroupBox(QStringLiteral("Teilnehmer der Begehung"));
    auto* lt = new QVBoxLayout(team);
    LstSeilschaft = new QTreeWidget;
    LstSeilschaft->setColumnCount(3);
    LstSeilschaft->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Art"), QStringLiteral("Stil")});
    LstSeilschaft->setRootIsDecorated(false);
    LstSeilschaft->setColumnWidth(0, 220);
    LstSeilschaft->setAccessibleName(QStringLiteral("Teilnehmer der Begehung"));
    // Members are reordered by dragging one onto another; the drop goes to the service.
    LstSeilschaft->setDragEnabled(true);
    LstSeilschaft->setAcceptDrops(true);
    LstSeilschaft->setDragDropMode(QAbstractItemView::InternalMove);
    // Drops on the list are handled in eventFilter.
    LstSeilschaft->viewport()->installEventFilter(this);
    lt->addWidget(LstSeilschaft);
    auto* teamKnoepfe = new QHBoxLayout;
    BtnZufuegen = new QPushButton(QStringLiteral("Teilnehmer zufügen"));
    BtnBearbeiten = new QPushButton(QStringLiteral("Teilnehmer bearbeiten"));
    BtnEntfernen = new QPushButton(QStringLiteral("Teilnehmer löschen"));
    BtnMich = new QPushButton(QStringLiteral("Mich zufügen"));
    BtnFavorit1 = new QPushButton(QStringLiteral("Favorit 1"));
    BtnFavorit2 = new QPushButton(QStringLiteral("Favorit 2"));
    BtnHoch = new QPushButton(QStringLiteral("▲"));
    BtnRunter = new QPushButton(QStringLiteral("▼"));
    // Arrows need no text width; the row must fit a narrow right half.
    for (auto* b : {BtnHoch, BtnRunter}) b->setFixedWidth(28);
    BtnHoch->setAccessibleName(QStringLiteral("Teilnehmer nach oben"));
    BtnRunter->setAccessibleName(QStringLiteral("Teilnehmer nach unten"));
    // Editing the team in the first row, the quick additions and the order in the second.
    for (auto* b : {BtnZufuegen, BtnBearbeiten, BtnEntfernen}) teamKnoepfe->addWidget(b);
    lt->addLayout(teamKnoepfe);
    auto* schnellKnoepfe = new QHBoxLayout;
    BtnNamensliste = new QPushButton(QStringLiteral("Namen..."));
    BtnNamensliste->setToolTip(QStringLiteral("Per Drag&Drop aus der Namensliste zusammenstellen"));
    BtnNamensliste->setAccessibleName(QStringLiteral("Namensliste"));
    for (auto* b : {BtnMich, BtnFavorit1, BtnFavorit2, BtnNamensliste}) schnellKnoepfe->addWidget(b);
    schnellKnoepfe->addStretch(1);
    schnellKnoepfe->addWidget(BtnHoch);
    schnellKnoepfe->addWidget(BtnRunter);
    lt->addLayout(schnellKnoepfe);
    l->addWidget(team, 1);

    GrpWK5 = new QGroupBox(QStringLiteral("Wandkladde 5.0 Daten"));
    LblWK5 = new QLabel;
    LblWK5->setWordWrap(true);
    (new QVBoxLayout(GrpWK5))->addWidget(LblWK5);
    l->addWidget(GrpWK5);

    auto* knoepfe = new QHBoxLayout;
    BtnLoeschen = new QPushButton(QStringLiteral("Begehung"));
    BtnLoeschen->setToolTip(QStringLiteral("Diese Begehung löschen"));
    BtnOK = new QPushButton(QStringLiteral("OK"));
    BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"));
    knoepfe->addWidget(BtnLoeschen);
    knoepfe->addStretch();
    knoepfe->addWidget(BtnOK);
    knoepfe->addWidget(BtnAbbrechen);
    l->addLayout(knoepfe);

    // One dialog serves both adding and editing; its neu and bearbeiten reset it each time.
    dlgSeilschaft = new TDLG_Seilschaft(this);

    connect(BtnDatum, &QPushButton::clicked, this, [this] {
        TDLG_DU dlg(this);
        dlg.laden();
        // TDLG_DU commits by itself. A new ascent therefore only redraws the date label, while a
        // saved one is read again and reported as saved.
        if (dlg.exec() == QDialog::Accepted) {
            if (neu_) datumAnzeigen();
            else begehungZeigen(begehungId_);
            if (!neu_) Q_EMIT gespeichert(begehungId_);
        }
    });
    connect(BtnHeute, &QPushButton::clicked, this, [this] { datumSetzen(QDate::currentDate()); });
    connect(BtnLetztesDatum, &QPushButton::clicked, this, [this] {
        const QDate d = fctLetztesDatum(Sitzung::personId);
        if (d.isValid()) datumSetzen(d);
    });
    connect(BtnLetzteEintragung, &QPushButton::clicked, this, [this] {
        const QDate d = fctDatumLetzteEintragung(Sitzung::personId);
        if (d.isValid()) datumSetzen(d);
    });
    // The spinner only steps the count; its own number stays hidden.
    connect(SpnZaehlung, &QSpinBox::valueChanged, this, [this](int n) {
        if (SpnZaehlung->signalsBlocked()) return;
        zaehlungSetzen(n > 0 ? QVariant(n) : QVariant());
    });
    for (auto* b : {BtnFavorit1, BtnFavorit2})
        connect(b, &QPushButton::clicked, this, [this, b] {
            // The favourite's person comes from the "person" property set by favoritenAnzeigen.
            // The list is reread only when the add returned a key.
            if (fctSchnellZufuegen(begehungId_, b->property("person").toInt()) > 0) pcdSeilschaftAnzeigen(begehungId_);
        });
    connect(BtnZaehlung, &QPushButton::clicked, this, &TFrameBegehung::zaehlungEingeben);
    connect(BtnZufuegen, &QPushButton::clicked, this, &TFrameBegehung::teilnehmerZufuegen);
    connect(BtnBearbeiten, &QPushButton::clicked, this, &TFrameBegehung::teilnehmerBearbeiten);
    connect(LstSeilschaft, &QTreeWidget::itemDoubleClicked, this, &TFrameBegehung::teilnehmerBearbeiten);
    // Member and note lines alike open the member.
    LstSeilschaft->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* bearbeiten = new QAction(QStringLiteral("Bearbeiten"), LstSeilschaft);
    auto* entfernen = new QAction(QStringLiteral("Löschen"), LstSeilschaft);
    LstSeilschaft->addAction(bearbeiten);
    LstSeilschaft->addAction(entfernen);
    connect(bearbeiten, &QAction::triggered, this, &TFrameBegehung::teilnehmerBearbeiten);
    connect(entfernen, &QAction::triggered, this, &TFrameBegehung::teilnehmerLoeschen);
    connect(BtnEntfernen, &QPushButton::clicked, this, &TFrameBegehung::teilnehmerLoeschen);
    connect(BtnMich, &QPushButton::clicked, this, [this] {
        if (fctSchnellZufuegen(begehungId_, Sitzung::personId) > 0) pcdSeilschaftAnzeigen(begehungId_);
    });
    connect(BtnNamensliste, &QPushButton::clicked, this, &TFrameBegehung::namenslisteVerlangt);
    connect(BtnHoch, &QPushButton::clicked, this, [this] { verschieben(true); });
    connect(BtnRunter, &QPushButton::clicked, this, [this] { verschieben(false); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { speichern(); });
    connect(BtnAbbrechen, &QPushButton::clicked, this, &TFrameBegehung::neuAbbrechen);
    connect(BtnLoeschen, &QPushButton::clicked, this, &TFrameBegehung::loeschen);
    // The user's ascent and lead numbers change with the date and the team.
    connect(&wk::db::Aenderungen::instanz(), &wk::db::Aenderungen::geaendert, this, [this](const wk::db::Aenderung& a) {
        // Stapel notices are ignored. A notice about this ascent, or about a rope-team row whose
        // parent it is, recomputes the status text.
        if (begehungId_ <= 0 || a.vorgang == wk::db::Vorgang::Stapel) return;
        const bool meins = (a.art == wk::db::Satzart::Begehung && a.id == begehungId_)
                           || (a.art == wk::db::Satzart::Seilschaft && a.eltern == begehungId_);
        if (meins) Q_EMIT statusGeaendert(fctStatusText(begehungId_));
    });
}

bool TFrameBegehung::neueBegehung(int wegId)
{
    // fctNeueBegehung has already committed the row. On 0 the form stays as it was.
    const int id = fctNeueBegehung(wegId);
    if (id <= 0) return false;
    begehungId_ = id;
    neu_ = true;
    anzeigen();
    BtnDatum->setFocus();
    return true;
}

void TFrameBegehung::begehungZeigen(int begehungId)
{
    begehungId_ = begehungId;
    neu_ = false;
    anzeigen();
}

void TFrameBegehung::anzeigen()
{
    auto& ds = dm1().SetBegehung();
    // Pending edits of a different ascent are saved first; pending edits of this same ascent are
    // discarded before reopening.
    if (ds.bearbeitet() && ds.zahl(QStringLiteral("ID")) != begehungId_) ausstehendeSpeichern();
    if (ds.bearbeitet()) ds.abbrechen();
    ds.oeffnen(begehungId_);
    BtnOK->setVisible(neu_);
    BtnAbbrechen->setVisible(neu_);
    BtnLoeschen->setEnabled(!neu_);
    // A new ascent shows its required inputs in the required-field colour.
    const QColor pflicht = wk::formular::farbePflichtfeld();
    QPalette p = LblDatum->palette();
    p.setColor(QPalette::Window, neu_ ? pflicht : QColor(255, 251, 240));
    LblDatum->setPalette(p);
    LstSeilschaft->setStyleSheet(neu_ ? QStringLiteral("QTreeWidget{background:%1}").arg(pflicht.name()) : QString());
    // The two texts are joined by a line break and trimmed, so the group is hidden when both are
    // empty, and always for a new ascent.
    const QString wk5 = (ds.text(QStringLiteral("WK_VORSTEIGER")).trimmed() + QLatin1Char('\n')
                         + ds.text(QStringLiteral("WK_SEILSCHAFT")).trimmed()).trimmed();
    GrpWK5->setVisible(!neu_ && !wk5.isEmpty());
    LblWK5->setText(wk5);
    const QVariant gez = ds.wert(QStringLiteral("GEZ"));
    LblZaehlung->setText(zaehlungText(gez));
    QFont f = LblZaehlung->font();
    // The first ascent (count 1) is shown in bold.
    f.setBold(gez.toInt() == 1);
    LblZaehlung->setFont(f);
    {
        // Blocked, so setting the spinner does not write the count back.
        const QSignalBlocker sperre(SpnZaehlung);
        SpnZaehlung->setValue(gez.isNull() ? 0 : gez.toInt());
    }
    const QString heute = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    BtnHeute->setToolTip(QStringLiteral("Heute (%1)").arg(heute));
    // On DbFehler the two tooltips keep their previous text.
    try {
        const auto text = [](const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); };
        BtnLetztesDatum->setToolTip(QStringLiteral("letztes Datum (%1)").arg(text(fctLetztesDatum(Sitzung::personId))));
        BtnLetzteEintragung->setToolTip(
            QStringLiteral("Datum der letzten Eintragung (%1)").arg(text(fctDatumLetzteEintragung(Sitzung::personId))));
    } catch (const wk::db::DbFehler&) {
    }
    felderAnzeigen();
    datumAnzeigen();
    pcdSeilschaftAnzeigen(begehungId_);
}

void TFrameBegehung::datumAnzeigen()
{
    auto& ds = dm1().SetBegehung();
    LblDatum->setText(datumText(ds.wert(QStringLiteral("DATUM")), ds.text(QStringLiteral("DU")) == QLatin1String("T"),
                                ds.text(QStringLiteral("DU_TEXT"))));
}

// The date is posted to the dataset and DU set to F, without a commit here. On DbFehler the
// message is shown and the label is still redrawn.
void TFrameBegehung::datumSetzen(const QDate& d)
{
    auto& ds = dm1().SetBegehung();
    try {
        if (!ds.bearbeitet()) ds.bearbeiten();
        ds.setzeWert(QStringLiteral("DATUM"), d);
        ds.setzeWert(QStringLiteral("DU"), QStringLiteral("F"));
        ds.post();
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
    }
    datumAnzeigen();
}

void TFrameBegehung::pcdSeilschaftAnzeigen(int begehungId)
{
    LstSeilschaft->clear();
    bool ich = false;
    QList<int> personen;
    try {
        // A DbFehler from fctSeilschaft leaves the list empty; lines already added stay only when
        // the error comes later.
        for (const Teilnehmer& t : fctSeilschaft(begehungId)) {
            auto* item = new QTreeWidgetItem(LstSeilschaft, {t.name, t.art, t.stil});
            item->setData(0, RolleId, t.id);
            item->setData(0, RolleArt, 9);
            // Leaders are shown in red, all others in blue.
            for (int c = 0; c < 3; ++c) item->setForeground(c, t.vorstieg ? Qt::red : Qt::blue);
            if (!t.notiz.isEmpty()) {
                // A member's note becomes a gray child line spanning all columns, carrying the
                // member's key and kind 11.
                auto* n = new QTreeWidgetItem(item, {t.notiz});
                n->setData(0, RolleId, t.id);
                n->setData(0, RolleArt, 11);
                n->setForeground(0, Qt::gray);
                n->setFirstColumnSpanned(true);
                item->setExpanded(true);
            }
            personen << t.personId;
            if (t.personId == Sitzung::personId) ich = true;
        }
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
    }
    // The expand arrows stay off even though note lines are children; items with notes are
    // expanded instead.
    LstSeilschaft->setRootIsDecorated(false);
    Q_EMIT statusGeaendert(fctStatusText(begehungId));
    // "Mich zufügen" is disabled without a logged-in person or once that person is in the team.
    BtnMich->setEnabled(Sitzung::personId > 0 && !ich);
    favoritenAnzeigen(personen);
}

void TFrameBegehung::favoritenAnzeigen(const QList<int>& personen)
{
    QPushButton* const knoepfe[] = {BtnFavorit1, BtnFavorit2};
    for (int i = 0; i < 2; ++i) {
        QPushButton* b = knoepfe[i];
        const auto& schluessel = i == 0 ? wk::einstellung::Favorit1 : wk::einstellung::Favorit2;
        // Favourites are stored per user id. A value of 0 or below disables the button.
        const int person = schluessel.lesen(QString::number(Sitzung::nutzerId)).toInt();
        b->setProperty("person", person);
        if (person <= 0) {
            b->setEnabled(false);
            b->setToolTip(QStringLiteral("Noch keine Person zugeordnet"));
            continue;
        }
        const QString name = fctPersonNamen(person);
        b->setText(name.isEmpty() ? QStringLiteral("Favorit %1").arg(i + 1) : wk::aktionsText(name));
        b->setToolTip(name + QStringLiteral(" zufügen"));
        // A favourite already in the team cannot be added twice.
        b->setEnabled(!personen.contains(person));
    }
}

bool TFrameBegehung::eventFilter(QObject* o, QEvent* e)
{
    if (o == LstSeilschaft->viewport() && e->type() == QEvent::Drop) {
        auto* d = static_cast<QDropEvent*>(e);
        // The dragged line is the current item; the target is the line under the drop point.
        QTreeWidgetItem* quelle = LstSeilschaft->currentItem();
        QTreeWidgetItem* ziel = LstSeilschaft->itemAt(d->position().toPoint());
        // Qt's own move is never used: only member lines, and only by the rule.
        d->setDropAction(Qt::IgnoreAction);
        d->accept();
        // Only a member line dropped on a member line goes to fctTeilnehmerZiehen; note lines and
        // empty space do nothing.
        if (quelle && ziel && quelle->data(0, RolleArt).toInt() == 9 && ziel->data(0, RolleArt).toInt() == 9) {
            const int id = quelle->data(0, RolleId).toInt();
            if (fctTeilnehmerZiehen(id, ziel->data(0, RolleId).toInt())) {
                pcdSeilschaftAnzeigen(begehungId_);
                // After a successful move the list is rebuilt, and the dragged member is selected
                // again by its key.
                for (int i = 0; i < LstSeilschaft->topLevelItemCount(); ++i)
                    if (LstSeilschaft->topLevelItem(i)->data(0, RolleId).toInt() == id)
                        LstSeilschaft->setCurrentItem(LstSeilschaft->topLevelItem(i));
            }
        }
        return true;
    }
    return FormBasis::eventFilter(o, e);
}

void TFrameBegehung::teilnehmerZufuegen()
{
    dlgSeilschaft->neu(begehungId_);
    dlgSeilschaft->open();
    // The single-shot connection refreshes the list once per opening, after OK and after Abbrechen
    // alike.
    connect(dlgSeilschaft, &QDialog::finished, this, [this] { pcdSeilschaftAnzeigen(begehungId_); },
            Qt::SingleShotConnection);
}

void TFrameBegehung::teilnehmerBearbeiten()
{
    QTreeWidgetItem* item = LstSeilschaft->currentItem();
    if (!item) return;
    // A note line holds its member's key, so it opens that member too.
    dlgSeilschaft->bearbeiten(item->data(0, RolleId).toInt());
    dlgSeilschaft->open();
    connect(dlgSeilschaft, &QDialog::finished, this, [this] { pcdSeilschaftAnzeigen(begehungId_); },
            Qt::SingleShotConnection);
}

void TFrameBegehung::teilnehmerLoeschen()
{
    QTreeWidgetItem* item = LstSeilschaft->currentItem();
    if (!item) return;
    try {
        // fctTeilnehmerLoeschen asks first. On no, the list stays as it is.
        if (fctTeilnehmerLoeschen(item->data(0, RolleId).toInt())) pcdSeilschaftAnzeigen(begehungId_);
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
    }
}

void TFrameBegehung::verschieben(bool hoch)
{
    QTreeWidgetItem* item = LstSeilschaft->currentItem();
    if (!item) return;
    const int id = item->data(0, RolleId).toInt();
    try {
        // A refused move, for example one that would put a leader below others, returns false and
        // leaves the list untouched.
        if (!fctTeilnehmerVerschieben(id, hoch)) return;
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
        return;
    }
    pcdSeilschaftAnzeigen(begehungId_);
    for (int i = 0; i < LstSeilschaft->topLevelItemCount(); ++i)
        if (LstSeilschaft->topLevelItem(i)->data(0, RolleId).toInt() == id) LstSeilschaft->setCurrentItem(LstSeilschaft->topLevelItem(i));
}

void TFrameBegehung::zaehlungEingeben()
{
    auto& ds = dm1().SetBegehung();
    const qint64 alt = ds.zahl(QStringLiteral("GEZ"));
    bool ok = false;
    const QString eingabe = wk::dialoge().eingabe(QStringLiteral("Zählung der Begehung"), QStringLiteral("Begehung:"),
                                                  alt > 0 ? QString::number(alt) : QString(), &ok).trimmed();
    if (!ok) return;
    bool zahl = false;
    const int n = eingabe.toInt(&zahl);
    // Text that is not a number is dropped without a message. Empty input or a number of 0 or
    // below clears the count. For example, "abc" changes nothing, while "0" clears it.
    if (!eingabe.isEmpty() && !zahl) return;
    zaehlungSetzen(eingabe.isEmpty() || n <= 0 ? QVariant() : QVariant(n));
}

void TFrameBegehung::zaehlungSetzen(const QVariant& gez)
{
    auto& ds = dm1().SetBegehung();
    if (!ds.bearbeitet()) ds.bearbeiten();
    ds.setzeWert(QStringLiteral("GEZ"), gez);
    // A saved ascent posts and commits the count at once. A new ascent keeps it in the edit state
    // until OK.
    if (!neu_) {
        try {
            ds.post();
            dm1().commitRetaining();
        } catch (const wk::db::DbFehler& e) {
            wk::dialoge().fehler(e.meldung());
        }
    }
    // Label and spinner follow the new value even when the post failed.
    LblZaehlung->setText(zaehlungText(gez));
    QFont f = LblZaehlung->font();
    f.setBold(gez.toInt() == 1);
    LblZaehlung->setFont(f);
    const QSignalBlocker sperre(SpnZaehlung);
    SpnZaehlung->setValue(gez.isNull() ? 0 : gez.toInt());
}

bool TFrameBegehung::speichern()
{
    auto& ds = dm1().SetBegehung();
    // Another form may have moved the shared dataset meanwhile.
    if (!ds.aktiv() || ds.zahl(QStringLiteral("ID")) != begehungId_) {
        if (ds.bearbeitet()) ausstehendeSpeichern();
        ds.oeffnen(begehungId_);
    }
    // "OK" also stands for a save without changes: the checks and the after-save steps run.
    if (!ds.bearbeitet()) ds.bearbeiten();
    return FormBasis::speichern();
}

bool TFrameBegehung::vorSpeichern()
{
    auto& ds = dm1().SetBegehung();
    // Both checks and the INNUTZER entry apply only to a new ascent.
    if (!neu_) return true;
    if (!fctSpeichernErlaubt(begehungId_, ds.wert(QStringLiteral("GEZ")))) return false;
    // INNUTZER is set only for a logged-in user id above 0.
    if (Sitzung::nutzerId > 0) ds.setzeWert(QStringLiteral("INNUTZER"), Sitzung::nutzerId);
    return true;
}

void TFrameBegehung::nachSpeichern()
{
    if (!neu_) return;
    // neu_ is cleared before the after-save steps, so a second save cannot run them again.
    neu_ = false;
    const int id = begehungId_;
    pcdNachSpeichern(id, anzeige);
    // Reopening as a saved ascent hides OK and Abbrechen and enables deleting.
    begehungZeigen(id);
}

void TFrameBegehung::neuAbbrechen()
{
    // Only a new ascent can be cancelled.
    if (!neu_) return;
    const int id = begehungId_;
    try {
        pcdNeueBegehungVerwerfen(id);
    } catch (const wk::db::DbFehler& e) {
        // The form is left all the same; the row stays as it was.
        wk::dialoge().fehler(e.meldung());
    }
    neu_ = false;
    begehungId_ = 0;
    // The former key is reported, because begehungId_ is already 0 by now.
    Q_EMIT abgebrochen(id);
}

void TFrameBegehung::loeschen()
{
    if (neu_ || begehungId_ <= 0) return;
    const int id = begehungId_;
    try {
        // When the user says no, the form stays on the ascent.
        if (!fctBegehungLoeschen(id)) return;
    } catch (const wk::db::DbFehler& e) {
        // Nothing was deleted: the ascent stays shown.
        wk::dialoge().fehler(e.meldung());
        begehungZeigen(id);
        return;
    }
    // The key is reset before the signal, so notices that follow no longer match this form.
    begehungId_ = 0;
    Q_EMIT geloescht(id);
}

} // namespace wk::begehungen

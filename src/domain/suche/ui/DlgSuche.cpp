/*
 * A non-modal search dialog in which the region, area, summit-name and route-name lists narrow
 * each other. Choosing a summit or route fills a tree with the hits and, under each hit, the
 * person's ascent dates. bereich_, gipfel_ and weg_ hold the current choice, and each change at
 * one level clears the levels below it and refills their lists through listenFuellen and namen.
 * namen caches the name lists per scope until a data change empties the cache. Each press of
 * Suchen shrinks the dialog to the tree, navigates to the current node by emitting zumDatum,
 * zumGipfel or zumWeg, and moves on to the next node, so repeated presses step through all hits.
 */
#include "domain/suche/ui/DlgSuche.h"

#include "config/Dialoge.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"

#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wk::suche {

namespace {
// Item data roles of the tree: the node kind, which matches Treffer::typ, and the record id; date
// nodes carry no id.
constexpr int RolleTyp = Qt::UserRole;       // 6 summit, 7 route, 0 date
constexpr int RolleId = Qt::UserRole + 1;
// Window heights with the lists shown and, after navigating, with the tree alone.
constexpr int HoeheListen = 380;
constexpr int HoeheErgebnis = 200;
} // namespace

TDLG_Suche::TDLG_Suche(QWidget* eltern) : QDialog(eltern)
{
    setObjectName(QStringLiteral("DLG_Suche"));
    setWindowTitle(QStringLiteral("Suchen"));
    setModal(false);
    auto* aussen = new QVBoxLayout(this);

    PanelListen = new QWidget(this);
    auto* g = new QGridLayout(PanelListen);
    g->setContentsMargins(0, 0, 0, 0);
    const auto knopf = [this](const QString& name) {
        auto* b = new QToolButton(this);
        b->setText(QStringLiteral("X"));
        b->setToolTip(name);
        b->setAccessibleName(name);
        return b;
    };
    const auto zahl = [this](const QString& name) {
        auto* l = new QLabel(this);
        l->setAccessibleName(name);
        l->setMinimumWidth(60);
        return l;
    };
    // The summit and route combos are editable. NoInsert keeps typed text out of the list, and the
    // completer offers, ignoring case, the entries that begin with the typed text.
    const auto liste = [this](const QString& name, bool eingabe) {
        auto* c = new QComboBox(this);
        c->setObjectName(QStringLiteral("Cmb") + name);
        c->setAccessibleName(name);
        c->setMinimumContentsLength(24);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMaxVisibleItems(20);
        if (eingabe) {
            c->setEditable(true);
            c->setInsertPolicy(QComboBox::NoInsert);
            c->lineEdit()->setAccessibleName(name);
            c->completer()->setCompletionMode(QCompleter::PopupCompletion);
            c->completer()->setCaseSensitivity(Qt::CaseInsensitive);
            c->completer()->setFilterMode(Qt::MatchStartsWith);
        }
        return c;
    };
    CmbRegion = liste(QStringLiteral("Region"), false);
    CmbGebiet = liste(QStringLiteral("Gebiet"), false);
    CmbGipfel = liste(QStringLiteral("Gipfel"), true);
    CmbWeg = liste(QStringLiteral("Weg"), true);
    gipfelModell_ = new QStringListModel(this);
    wegModell_ = new QStringListModel(this);
    // The name combos get string-list models, so namenFuellen can replace a whole list with one
    // setStringList.
    CmbGipfel->setModel(gipfelModell_);
    CmbWeg->setModel(wegModell_);
    BtnRegion = knopf(QStringLiteral("Region leeren"));
    BtnGebiet = knopf(QStringLiteral("Gebiet leeren"));
    BtnGipfel = knopf(QStringLiteral("Gipfel leeren"));
    BtnWeg = knopf(QStringLiteral("Weg leeren"));
    LabelGebiete = zahl(QStringLiteral("Anzahl Gebiete"));
    LabelGipfel = zahl(QStringLiteral("Anzahl Gipfel"));
    LabelWege = zahl(QStringLiteral("Anzahl Wege"));
    int zeile = 0;
    // The region row has no count label; its null entry is skipped when the widgets are placed.
    for (auto [text, c, b, l] : {std::tuple{"Region", CmbRegion, BtnRegion, static_cast<QLabel*>(nullptr)},
                                 std::tuple{"Gebiet", CmbGebiet, BtnGebiet, LabelGebiete},
                                 std::tuple{"Gipfel", CmbGipfel, BtnGipfel, LabelGipfel},
                                 std::tuple{"Weg", CmbWeg, BtnWeg, LabelWege}}) {
        auto* beschriftung = new QLabel(QString::fromUtf8(text), this);
        beschriftung->setBuddy(c);
        g->addWidget(beschriftung, zeile, 0);
        g->addWidget(c, zeile, 1);
        g->addWidget(b, zeile, 2);
        if (l) g->addWidget(l, zeile, 3);
        ++zeile;
    }
    g->setColumnStretch(1, 1);
    aussen->addWidget(PanelListen);

    LabelErgebnis = new QLabel(this);
    LabelErgebnis->setObjectName(QStringLiteral("LabelErgebnis"));
    LabelErgebnis->setAccessibleName(QStringLiteral("Ergebnis"));
    aussen->addWidget(LabelErgebnis);
    TreeResultate = new QTreeWidget(this);
    TreeResultate->setObjectName(QStringLiteral("TreeResultate"));
    TreeResultate->setAccessibleName(QStringLiteral("Ergebnisse"));
    TreeResultate->setHeaderHidden(true);
    TreeResultate->setRootIsDecorated(true);
    TreeResultate->header()->setStretchLastSection(true);
    aussen->addWidget(TreeResultate, 1);

    auto* knoepfe = new QHBoxLayout;
    BtnNeueSuche = new QPushButton(QStringLiteral("Neue Suche"), this);
    BtnNeueSuche->setAccessibleName(QStringLiteral("Neue Suche"));
    BtnSuchen = new QPushButton(QStringLiteral("Suchen"), this);
    BtnSuchen->setObjectName(QStringLiteral("BtnSuchen"));
    BtnSuchen->setAccessibleName(QStringLiteral("Suchen"));
    BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    BtnAbbrechen->setAccessibleName(QStringLiteral("Abbrechen"));
    knoepfe->addWidget(BtnNeueSuche);
    knoepfe->addStretch();
    knoepfe->addWidget(BtnSuchen);
    knoepfe->addWidget(BtnAbbrechen);
    aussen->addLayout(knoepfe);
    // Return in a name list chooses the typed name; it must not search at once.
    for (QPushButton* b : {BtnNeueSuche, BtnSuchen, BtnAbbrechen}) b->setAutoDefault(false);

    // activated fires only for the user's choice, so the index changes made in the Waehlen methods
    // do not call them again.
    connect(CmbRegion, &QComboBox::activated, this, [this](int i) { regionWaehlen(CmbRegion->itemData(i).toInt()); });
    connect(CmbGebiet, &QComboBox::activated, this, [this](int i) { gebietWaehlen(CmbGebiet->itemData(i).toInt()); });
    connect(CmbGipfel, &QComboBox::activated, this, [this](int i) { gipfelWaehlen(CmbGipfel->itemText(i)); });
    connect(CmbWeg, &QComboBox::activated, this, [this](int i) { wegWaehlen(CmbWeg->itemText(i)); });
    // Return resolves the typed text through namePassend, so the text need not match a list entry
    // exactly.
    connect(CmbGipfel->lineEdit(), &QLineEdit::returnPressed, this, [this] { gipfelEingeben(CmbGipfel->currentText()); });
    connect(CmbWeg->lineEdit(), &QLineEdit::returnPressed, this, [this] { wegEingeben(CmbWeg->currentText()); });
    connect(BtnRegion, &QToolButton::clicked, this, [this] { regionWaehlen(0); });
    connect(BtnGebiet, &QToolButton::clicked, this, [this] { gebietWaehlen(0); });
    connect(BtnGipfel, &QToolButton::clicked, this, [this] { gipfelWaehlen({}); });
    // Clearing the route keeps the summit choice: with a summit chosen, searching stays possible
    // and the tree is left unchanged.
    connect(BtnWeg, &QToolButton::clicked, this, [this] {
        weg_.clear();
        auswahlLeeren(CmbWeg);
        suchenBereit(!gipfel_.isEmpty());
        if (gipfel_.isEmpty()) TreeResultate->clear();
    });
    connect(TreeResultate, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* k) { ergebnisOeffnen(k); });
    connect(BtnSuchen, &QPushButton::clicked, this, &TDLG_Suche::suchen);
    connect(BtnNeueSuche, &QPushButton::clicked, this, [this] { zuruecksetzen(); });
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::close);
    resize(520, HoeheListen);
    // Any change to regions, areas, summits, routes or the catalogue drops the whole name cache.
    // The lists on screen stay until the next fill reads them anew.
    connect(&wk::db::Aenderungen::instanz(), &wk::db::Aenderungen::geaendert, this, [this](const wk::db::Aenderung& a) {
        using wk::db::Satzart;
        for (Satzart s : {Satzart::Region, Satzart::Gebiet, Satzart::Gipfel, Satzart::Weg, Satzart::Katalog})
            if (a.betrifft(s)) {
                namen_.clear();
                return;
            }
    });
}

QStringList TDLG_Suche::namen(bool wege, const QString& gipfel)
{
    // There is one cache entry per list kind, region, area and summit name; summit lists are
    // always stored with an empty summit part.
    const QString schluessel = QStringLiteral("%1|%2|%3|%4").arg(wege).arg(bereich_.regionId).arg(bereich_.gebietId).arg(gipfel);
    auto it = namen_.constFind(schluessel);
    if (it != namen_.constEnd()) return *it;
    const QStringList l = wege ? wegNamen(bereich_, gipfel) : gipfelNamen(bereich_);
    namen_.insert(schluessel, l);
    return l;
}

void TDLG_Suche::hoehe(int h)
{
    resize(width(), h);
}

void TDLG_Suche::oeffnen()
{
    int heimat = 0;
    // If looking up the home region fails, the error is ignored and the dialog behaves as if there
    // were no home region.
    try {
        heimat = heimatregion();
    } catch (const wk::db::DbFehler&) {
    }
    // With a home region the lists for all regions would only be replaced at once.
    zuruecksetzen(heimat <= 0);
    if (heimat > 0) regionWaehlen(heimat);
    show();
    raise();
    activateWindow();
    CmbGipfel->setFocus();
}

void TDLG_Suche::zuruecksetzen(bool listen)
{
    PanelListen->show();
    TreeResultate->show();
    LabelErgebnis->hide();
    suchenBereit(false);
    bereich_ = {};
    gipfel_.clear();
    weg_.clear();
    TreeResultate->clear();
    {
        // Blocked so that clearing and refilling the regions emits no index signals. If the read
        // fails, the combo keeps the entries added before the error.
        const QSignalBlocker s(CmbRegion);
        CmbRegion->clear();
        try {
            for (const Eintrag& e : regionen()) CmbRegion->addItem(e.text, e.id);
        } catch (const wk::db::DbFehler& e) {
            wk::dialoge().fehler(e.meldung());
        }
        // Index -1 shows no region as chosen, which matches the empty bereich_.
        CmbRegion->setCurrentIndex(-1);
    }
    if (listen) listenFuellen(true);
    hoehe(HoeheListen);
}

void TDLG_Suche::suchenBereit(bool an)
{
    // The caption is set back each time the button's state changes.
    BtnSuchen->setText(QStringLiteral("Suchen"));
    BtnSuchen->setEnabled(an);
}

void TDLG_Suche::auswahlLeeren(QComboBox* c)
{
    const QSignalBlocker s(c);
    c->setCurrentIndex(-1);
    // Only the editable combos hold typed text that needs clearing.
    if (c->isEditable()) c->clearEditText();
}

void TDLG_Suche::namenFuellen(QComboBox* c, QStringListModel* m, QLabel* l, const QStringList& namen)
{
    const QSignalBlocker s(c);
    // After the list is replaced the selection is cleared, so no name from the old list stays
    // shown; the label then shows the new count.
    m->setStringList(namen);
    auswahlLeeren(c);
    l->setText(QString::number(namen.size()));
}

// With gebiete set, the area combo is reloaded for the current region as well; the summit and
// route lists always follow bereich_. On a database error the lists filled before it stay, and a
// message is shown.
void TDLG_Suche::listenFuellen(bool gebiete)
{
    try {
        if (gebiete) {
            const QSignalBlocker s(CmbGebiet);
            CmbGebiet->clear();
            const QList<Eintrag> liste = wk::suche::gebiete(bereich_.regionId);
            for (const Eintrag& e : liste) CmbGebiet->addItem(e.text, e.id);
            CmbGebiet->setCurrentIndex(-1);
            LabelGebiete->setText(QString::number(liste.size()));
        }
        namenFuellen(CmbGipfel, gipfelModell_, LabelGipfel, namen(false));
        namenFuellen(CmbWeg, wegModell_, LabelWege, namen(true));
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
    }
}

void TDLG_Suche::regionWaehlen(int regionId)
{
    // A new region also drops the area, since areas belong to a region; an id of 0 widens the
    // scope to everything.
    bereich_ = {regionId, 0};
    gipfel_.clear();
    weg_.clear();
    {
        const QSignalBlocker s(CmbRegion);
        // findData gives -1 for an id missing from the combo, which leaves no region shown.
        CmbRegion->setCurrentIndex(regionId > 0 ? CmbRegion->findData(regionId) : -1);
    }
    LabelErgebnis->hide();
    suchenBereit(false);
    TreeResultate->clear();
    listenFuellen(true);
}

void TDLG_Suche::gebietWaehlen(int gebietId)
{
    // The region stays, and an id of 0 returns to the region's scope. The area list is not
    // reloaded because it depends only on the region.
    bereich_.gebietId = gebietId;
    gipfel_.clear();
    weg_.clear();
    {
        const QSignalBlocker s(CmbGebiet);
        CmbGebiet->setCurrentIndex(gebietId > 0 ? CmbGebiet->findData(gebietId) : -1);
    }
    LabelErgebnis->hide();
    suchenBereit(false);
    TreeResultate->clear();
    listenFuellen(false);
}

void TDLG_Suche::gipfelWaehlen(const QString& name)
{
    gipfel_ = name;
    weg_.clear();
    LabelErgebnis->hide();
    TreeResultate->clear();
    try {
        // The route list narrows to the summit name, or widens back to the whole scope when the
        // name is empty.
        namenFuellen(CmbWeg, wegModell_, LabelWege, namen(true, name));
        if (name.isEmpty()) {
            auswahlLeeren(CmbGipfel);
            suchenBereit(false);
            return;
        }
        {
            const QSignalBlocker s(CmbGipfel);
            CmbGipfel->setCurrentIndex(CmbGipfel->findText(name, Qt::MatchExactly));
        }
        suchenBereit(true);
        const QList<Treffer> t = gipfelTreffer(bereich_, name, wk::db::Sitzung::personId);
        trefferZeigen(t);
        LabelErgebnis->setText(ergebnisText(int(t.size()), false));
        LabelErgebnis->show();
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
    }
}

void TDLG_Suche::wegWaehlen(const QString& name)
{
    if (name.isEmpty()) {
        weg_.clear();
        auswahlLeeren(CmbWeg);
        suchenBereit(!gipfel_.isEmpty());
        return;
    }
    weg_ = name;
    {
        const QSignalBlocker s(CmbWeg);
        CmbWeg->setCurrentIndex(CmbWeg->findText(name, Qt::MatchExactly));
    }
    suchenBereit(true);
    try {
        // The label counts route records with wegAnzahl, and the tree lists them with wegTreffer
        // under the same conditions.
        LabelErgebnis->setText(ergebnisText(wegAnzahl(bereich_, gipfel_, name), true));
        LabelErgebnis->show();
        trefferZeigen(wegTreffer(bereich_, gipfel_, name, wk::db::Sitzung::personId));
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
    }
}

bool TDLG_Suche::gipfelEingeben(const QString& text)
{
    const QString n = namePassend(gipfelModell_->stringList(), text, true);
    if (n.isEmpty()) {
        LabelErgebnis->setText(QStringLiteral("0 Gipfel"));
        LabelErgebnis->show();
        return false;
    }
    // When the typed text resolves to the summit already chosen, nothing is reloaded. An unmatched
    // text keeps the current choice and only reports zero hits.
    if (n != gipfel_) gipfelWaehlen(n);
    return true;
}

bool TDLG_Suche::wegEingeben(const QString& text)
{
    const QString n = namePassend(wegModell_->stringList(), text, false);
    if (n.isEmpty()) {
        LabelErgebnis->setText(ergebnisText(0, true));
        LabelErgebnis->show();
        return false;
    }
    if (n != weg_) wegWaehlen(n);
    return true;
}

void TDLG_Suche::trefferZeigen(const QList<Treffer>& treffer)
{
    TreeResultate->clear();
    for (const Treffer& t : treffer) {
        auto* k = new QTreeWidgetItem(TreeResultate, {t.text});
        k->setData(0, RolleTyp, t.typ);
        k->setData(0, RolleId, t.id);
        // Icons are set only when the callbacks have been assigned; otherwise the tree shows text
        // only.
        if (trefferSymbol) k->setIcon(0, trefferSymbol(t));
        for (const QDate& d : t.daten) {
            // Dates are written as dd.MM.yyyy; ansteuern parses this same format back, so both
            // must change together.
            auto* dk = new QTreeWidgetItem(k, {d.toString(QStringLiteral("dd.MM.yyyy"))});
            dk->setData(0, RolleTyp, 0);
            if (datumSymbol) dk->setIcon(0, datumSymbol());
        }
    }
    // The tree is expanded so that itemBelow in suchen steps through the date nodes as well.
    TreeResultate->expandAll();
}

int TDLG_Suche::ergebnisKnoten() const
{
    int n = 0;
    // Counts every node; for example, two hits with three and zero dates give (1 + 3) + (1 + 0) =
    // 5.
    for (int i = 0; i < TreeResultate->topLevelItemCount(); ++i) n += 1 + TreeResultate->topLevelItem(i)->childCount();
    return n;
}

void TDLG_Suche::verbergen()
{
    // The dialog is hidden while navigating and, if it returns, comes back as the tree alone.
    hide();
    PanelListen->hide();
    hoehe(HoeheErgebnis);
}

void TDLG_Suche::ansteuern(QTreeWidgetItem* k)
{
    const int typ = k->data(0, RolleTyp).toInt();
    // A type-0 node is a date, and its date is read from its own text.
    if (typ == 0) Q_EMIT zumDatum(QDate::fromString(k->text(0), QStringLiteral("dd.MM.yyyy")));
    else if (typ == 6) Q_EMIT zumGipfel(k->data(0, RolleId).toInt());
    else if (typ == 7) Q_EMIT zumWeg(k->data(0, RolleId).toInt());
}

void TDLG_Suche::danach()
{
    // With more than one node the dialog comes back for the next step; a single node has already
    // been handled, so the dialog closes.
    if (ergebnisKnoten() > 1) {
        show();
        TreeResultate->setFocus();
    } else {
        close();
    }
}

void TDLG_Suche::suchen()
{
    // With no hits the button does nothing.
    if (TreeResultate->topLevelItemCount() == 0) return;
    verbergen();
    // Without a current node the walk starts at the first hit.
    if (!TreeResultate->currentItem()) TreeResultate->setCurrentItem(TreeResultate->topLevelItem(0));
    if (QTreeWidgetItem* k = TreeResultate->currentItem()) {
        ansteuern(k);
        // itemBelow follows the expanded tree, so the next press reaches the hit's dates and then
        // the next hit. After the last node it returns null, and the following press starts again
        // at the first hit.
        TreeResultate->setCurrentItem(TreeResultate->itemBelow(k));
    }
    danach();
}

void TDLG_Suche::ergebnisOeffnen(QTreeWidgetItem* knoten)
{
    verbergen();
    if (!knoten) return;
    // A double-click navigates to exactly the clicked node and leaves the current node unchanged.
    ansteuern(knoten);
    danach();
}

} // namespace wk::suche

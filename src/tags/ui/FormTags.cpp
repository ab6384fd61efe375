/*
 * Implements the tag tool window: a tree of top-level tag types with their sub-types one level
 * below, and a detail panel that edits one type at a time. The panel is hidden until bearbeiten
 * fills and shows it; panelTag_ holds the key of the type in the panel (0 when closed), and
 * geaendert_ records user edits so that clicking another node can offer to save first. Saving
 * writes the type, closes the panel and rebuilds the tree. The window's position and size are read
 * from the settings on its first show and written back on each hide, and type changes reported by
 * wk::db::Aenderungen rebuild the tree while it is visible.
 */
#include "tags/ui/FormTags.h"

#include "config/Dialoge.h"
#include "config/Einstellungen.h"
#include "db/Aenderungen.h"
#include "db/Fb.h"
#include "tags/Markierungen.h"
#include "tags/Markierungstypen.h"
#include "tags/ui/FormPopUpTags.h"
#include "tags/ui/Symbolwahl.h"
#include "tags/ui/VerwendbarkeitListe.h"
#include "tree/Symbole.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace wk::tags {

namespace {
const QString FensterName = QStringLiteral("Form_Tags");

// Builds one tree row for a type; the key goes under TagSchluesselRolle so gewaehlterTag and the
// panel can read it back from the item.
QTreeWidgetItem* item(const Markierungstyp& t)
{
    auto* i = new QTreeWidgetItem({t.titel});
    i->setIcon(0, wk::tree::symbol(symbolVon(t.icon)));
    i->setData(0, TagSchluesselRolle, t.id);
    i->setToolTip(0, t.info);
    return i;
}
} // namespace

TForm_Tags::TForm_Tags(QWidget* eltern) : QWidget(eltern, Qt::Tool)
{
    setObjectName(FensterName);
    setWindowTitle(QStringLiteral("Markierungstags"));
    auto* l = new QHBoxLayout(this);
    TreeTags = new TTreeTags;
    TreeTags->setObjectName(QStringLiteral("TreeTags"));
    TreeTags->setAccessibleName(QStringLiteral("Markierungstypen"));
    TreeTags->setContextMenuPolicy(Qt::CustomContextMenu);
    TreeTags->setMinimumWidth(180);
    TreeTags->setRootIsDecorated(true);
    TreeTags->setItemsExpandable(true);
    l->addWidget(TreeTags, 1);

    Panel = new QGroupBox(QStringLiteral("TAG: "));
    Panel->setObjectName(QStringLiteral("PanelDetails"));
    auto* p = new QVBoxLayout(Panel);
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
    p->addLayout(f);
    Verwendbarkeit = new TVerwendbarkeitListe(QStringLiteral("für diese Einträge"),
                                              QStringLiteral("Der Typ ist für die markierten Arten von Einträgen verwendbar"));
    p->addWidget(Verwendbarkeit, 1);
    auto* k = new QHBoxLayout;
    BtnDetails = new QPushButton(QStringLiteral("<<< Deteils"));
    BtnDetails->setObjectName(QStringLiteral("BtnDetails"));
    BtnDetails->setAccessibleName(QStringLiteral("Details schließen"));
    BtnSpeichern = new QPushButton(QStringLiteral("Speichern"));
    BtnSpeichern->setObjectName(QStringLiteral("BtnSpeichern"));
    k->addWidget(BtnDetails);
    k->addStretch(1);
    k->addWidget(BtnSpeichern);
    p->addLayout(k);
    Panel->setMinimumWidth(260);
    Panel->hide();
    l->addWidget(Panel, 1);

    // laedt_ is true while bearbeiten fills the fields, so any signal that filling raises is not
    // taken as a user edit and does not set geaendert_.
    const auto aendern = [this] {
        if (!laedt_) geaendert_ = true;
    };
    connect(EdtTitel, &QLineEdit::textEdited, this, aendern);
    connect(EdtInfo, &QLineEdit::textEdited, this, aendern);
    connect(Symbol, &QComboBox::activated, this, aendern);
    connect(Verwendbarkeit, &TVerwendbarkeitListe::geaendert, this, aendern);
    connect(BtnSpeichern, &QPushButton::clicked, this, [this] { speichern(); });
    connect(BtnDetails, &QPushButton::clicked, this, [this] {
        panelSchliessen();
        knotenGeklickt(TreeTags->currentItem());
    });
    connect(TreeTags, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { knotenGeklickt(i); });
    // Right-clicking a row makes it current first, so the menu actions act on it; on empty space
    // the previous current row stays.
    connect(TreeTags, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (QTreeWidgetItem* i = TreeTags->itemAt(pos)) TreeTags->setCurrentItem(i);
        QMenu m(this);
        kontextmenueFuellen(m);
        m.exec(TreeTags->viewport()->mapToGlobal(pos));
    });
    // Types changed anywhere show here at once.
    connect(&wk::db::Aenderungen::instanz(), &wk::db::Aenderungen::geaendert, this, [this](const wk::db::Aenderung& a) {
        // Nothing is done while hidden, since showEvent rebuilds the tree on every show anyway.
        if (isVisible() && a.betrifft(wk::db::Satzart::Markierungstyp)) aufbauen();
    });
    resize(300, 420);
}

// Counts parents: a top-level type gives 0, a sub-type 1, a null item 0.
int TForm_Tags::ebene(QTreeWidgetItem* i) const
{
    int e = 0;
    for (; i && i->parent(); i = i->parent()) ++e;
    return e;
}

// 0 when no row is current; callers treat a key of 0 or less as no selection.
int TForm_Tags::gewaehlterTag() const
{
    const QTreeWidgetItem* i = TreeTags->currentItem();
    return i ? i->data(0, TagSchluesselRolle).toInt() : 0;
}

bool TForm_Tags::panelOffen() const { return Panel->isVisible(); }

// clear() deletes all items, so the selection is kept by key: with sub-type 7 selected before, the
// new item with key 7 becomes current again; a type that is gone leaves no row selected. A
// database error shows a message and keeps the rows built up to that point.
void TForm_Tags::aufbauen()
{
    const int gewaehlt = gewaehlterTag();
    TreeTags->clear();
    QTreeWidgetItem* wieder = nullptr;
    try {
        for (const Markierungstyp& t : markierungstypenOben()) {
            QTreeWidgetItem* i = item(t);
            if (t.id == gewaehlt) wieder = i;
            for (const Markierungstyp& u : markierungstypenUnter(t.id)) {
                QTreeWidgetItem* j = item(u);
                if (u.id == gewaehlt) wieder = j;
                i->addChild(j);
            }
            TreeTags->addTopLevelItem(i);
        }
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
    }
    TreeTags->expandAll();
    if (wieder) TreeTags->setCurrentItem(wieder);
}

// An unknown key leaves the panel as it was. The first opening widens the window to fit both
// parts, e.g. tree width 180 + panel minimum 260 + 40 gives at least 480 wide and 380 high.
void TForm_Tags::bearbeiten(int tagId)
{
    const MarkierungstypDaten t = markierungstypLesen(tagId);
    if (!t.gefunden) return;
    laedt_ = true;
    panelTag_ = tagId;
    Panel->setTitle(QStringLiteral("TAG: ") + t.titel);
    EdtTitel->setText(t.titel);
    EdtInfo->setText(t.info);
    Symbol->setzeSymbol(t.icon);
    Verwendbarkeit->fuellen(verwendbarkeit(tagId));
    laedt_ = false;
    geaendert_ = false;
    if (!Panel->isVisible()) {
        Panel->show();
        resize(qMax(width(), TreeTags->width() + Panel->minimumWidth() + 40), qMax(height(), 380));
    }
}

// Without an open panel there is nothing to save. A false result from markierungstypSpeichern is
// reported as a missing title; on success the panel closes and the tree is read again.
bool TForm_Tags::speichern()
{
    if (panelTag_ <= 0) return false;
    MarkierungstypDaten t;
    t.id = panelTag_;
    t.titel = EdtTitel->text();
    t.info = EdtInfo->text();
    t.icon = Symbol->symbol();
    try {
        if (!markierungstypSpeichern(t, Verwendbarkeit->gewaehlt())) {
            wk::dialoge().info(QStringLiteral("Es wurde kein Titel angegeben."));
            EdtTitel->setFocus();
            return false;
        }
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
        return false;
    }
    geaendert_ = false;
    panelSchliessen();
    aufbauen();
    return true;
}

// Shrinks the window by the panel's width but not below 220, e.g. 520 wide with a 300-wide panel
// gives 220. Unsaved edits are dropped without asking.
void TForm_Tags::panelSchliessen()
{
    if (!Panel->isVisible()) return;
    const int breite = Panel->width();
    Panel->hide();
    panelTag_ = 0;
    geaendert_ = false;
    resize(qMax(220, width() - breite), height());
}

// Acts only while the panel is open. With unsaved edits the user is asked: "yes" saves and stays
// on the current type when saving fails, "no" drops the edits; then the clicked type is loaded,
// reopening the panel that a successful save closed.
void TForm_Tags::knotenGeklickt(QTreeWidgetItem* i)
{
    if (!i || !Panel->isVisible()) return;
    if (geaendert_ && panelTag_ > 0) {
        if (wk::dialoge().frageJaNein(QStringLiteral("Änderungen speichern?"))) {
            if (!speichern()) return;
        }
        geaendert_ = false;
    }
    bearbeiten(i->data(0, TagSchluesselRolle).toInt());
}

// "Neues Tag" is always enabled and emits neuerTyp(0); the other entries need a current row, and
// "Neues SubTag" is shown only on top-level rows and passes the selected key as parent.
void TForm_Tags::kontextmenueFuellen(QMenu& m)
{
    QTreeWidgetItem* i = TreeTags->currentItem();
    const auto eintrag = [&m](const QString& text, const char* name) {
        QAction* a = m.addAction(text);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    QAction* bearb = eintrag(QStringLiteral("Bearbeiten"), "TagBearbeiten");
    bearb->setEnabled(i);
    connect(bearb, &QAction::triggered, this, [this] { bearbeiten(gewaehlterTag()); });
    connect(eintrag(QStringLiteral("Neues Tag"), "NeuesTag"), &QAction::triggered, this, [this] { Q_EMIT neuerTyp(0); });
    // Sub-types exist on one level only.
    QAction* sub = eintrag(QStringLiteral("Neues SubTag"), "NeuesSubTag");
    sub->setVisible(i && ebene(i) == 0);
    connect(sub, &QAction::triggered, this, [this] { Q_EMIT neuerTyp(gewaehlterTag()); });
    m.addSeparator();
    QAction* del = eintrag(QStringLiteral("Tag löschen"), "TagLoeschen");
    del->setEnabled(i);
    connect(del, &QAction::triggered, this, [this] { loeschen(); });
    QAction* alle = eintrag(QStringLiteral("Alle Zuordnungen dieses TAGs löschen"), "ZuordnungenLoeschen");
    alle->setEnabled(i);
    connect(alle, &QAction::triggered, this, [this] { zuordnungenLoeschen(); });
}

// The panel is closed only when the deleted type is the one being edited there.
void TForm_Tags::loeschen()
{
    const int id = gewaehlterTag();
    if (id <= 0) return;
    try {
        if (markierungstypLoeschen(id) && panelTag_ == id) panelSchliessen();
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
    }
}

// Passes false where the type form passes its "Untermarkierungen mit entfernen" box.
void TForm_Tags::zuordnungenLoeschen()
{
    const int id = gewaehlterTag();
    if (id <= 0) return;
    try {
        pcdZuordnungenLoeschen(id, false);
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
    }
}

// The saved geometry is applied once per window object, with minimums 220 by 200. A saved position
// too near or past the screen's right or bottom edge (within 40 pixels) or left of or above it is
// reset to 10 on that axis, e.g. x 1900 on a screen ending at 1919 becomes 10. Without a saved
// position the window goes over the right part of the parent window.
void TForm_Tags::showEvent(QShowEvent* e)
{
    using namespace wk::einstellung;
    if (!lageGelesen_) {
        lageGelesen_ = true;
        if (!FensterBreite.leer(FensterName) && !FensterHoehe.leer(FensterName))
            resize(qMax(220, int(FensterBreite.lesen(FensterName))), qMax(200, int(FensterHoehe.lesen(FensterName))));
        if (!FensterOben.leer(FensterName) && !FensterLinks.leer(FensterName)) {
            QPoint p(int(FensterLinks.lesen(FensterName)), int(FensterOben.lesen(FensterName)));
            if (const QScreen* s = screen()) {
                const QRect frei = s->availableGeometry();
                if (p.x() > frei.right() - 40 || p.x() < frei.left()) p.setX(10);
                if (p.y() > frei.bottom() - 40 || p.y() < frei.top()) p.setY(10);
            }
            move(p);
        } else if (const QWidget* haupt = parentWidget()) {
            // First use: over the right half of the main window, its menu left free.
            const QRect h = haupt->frameGeometry();
            move(qMax(h.left(), h.right() - width() - 30), h.top() + 70);
        }
    }
    aufbauen();
    QWidget::showEvent(e);
}

void TForm_Tags::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Hiding closes the panel first, so unsaved panel edits are lost without a question, then stores
// the geometry under the window's name.
void TForm_Tags::hideEvent(QHideEvent* e)
{
    using namespace wk::einstellung;
    panelSchliessen();
    const QRect r = geometry();
    FensterOben.setzen(r.top(), FensterName);
    FensterLinks.setzen(r.left(), FensterName);
    FensterBreite.setzen(r.width(), FensterName);
    FensterHoehe.setzen(r.height(), FensterName);
    QWidget::hideEvent(e);
}

} // namespace wk::tags

/*
 * Implements the navigation tree widget. It builds the views, expands nodes through functions
 * registered per node type, reads long lists on page by page as their end comes into sight, finds
 * nodes by type and key, and turns a selection into a form, HTML or map notice. Nodes come from
 * the registered view builders and expansion functions via knotenErzeugen. Results leave through
 * signals such as formularAnzeigen, htmlAnzeigen and ansichtGewechselt and through BaumUmgebung. A
 * selection first posts the pending edits of the known datasets, and a refused post puts the
 * previous node back. Nodes read in part are kept in teilweise_, which fortsetzungGeaendert and
 * knotenEntfernt keep current.
 */
#include "tree/Baum.h"
#include "tree/Bearbeitung.h"
#include "tree/Nachfuehrung.h"
#include "tree/Kalender.h"
#include "tree/Personen.h"

#include "config/Aktionstext.h"
#include "config/Dialoge.h"
#include "config/Fortschritt.h"
#include "config/Einstellungen.h"
#include "config/Konfiguration.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"
#include "tree/Symbole.h"

#include <QApplication>
#include <algorithm>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

namespace wk::tree {

namespace {


} // namespace

TBaum::TBaum(QWidget* eltern) : QTreeWidget(eltern)
{
    setObjectName(QStringLiteral("TreeMain"));
    setAccessibleName(QStringLiteral("Navigationsbaum"));
    setColumnCount(1);
    header()->hide();
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setExpandsOnDoubleClick(true);
    // Nodes are painted by the delegate: the selection is a light grey
    // behind symbol and caption only, so the climbed colours stay readable
    // on it; the style paints no highlight of its own.
    delegate_ = new TKnotenDelegate(this);
    setItemDelegate(delegate_);
    setIconSize(QSize(abstand::Symbol, abstand::Symbol));
    QPalette pal = palette();
    for (auto gruppe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // A transparent highlight in every palette group leaves all selection painting to the
        // delegate.
        pal.setColor(gruppe, QPalette::Highlight, Qt::transparent);
        pal.setColor(gruppe, QPalette::HighlightedText, Qt::black);
    }
    setPalette(pal);
    // Long captions (first ascents, tag symbols) scroll instead of being cut;
    // the width follows the rows in sight, so a large open area costs nothing.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setResizeContentsPrecision(0);
    // Every change notice of the database reaches aenderungVerarbeiten for as long as the tree
    // lives.
    connect(&wk::db::Aenderungen::instanz(), &wk::db::Aenderungen::geaendert, this,
            [this](const wk::db::Aenderung& a) { aenderungVerarbeiten(a); });
    // Expanding and collapsing are routed through erweitertGeaendert, which calls
    // TreeMainExpanding or TreeMainCollapsed for TKnoten items only.
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* i) { erweitertGeaendert(i, true); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* i) { erweitertGeaendert(i, false); });
    // A click always runs TreeMainClick, even on the node already selected, so its form can be
    // shown again.
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem*, int) { TreeMainClick(); });
    // Long lists read on as their end comes near.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { nachlesenPlanen(); });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { nachlesenPlanen(); });
    // Only the display mode stored for the new node's type is applied here; showing the record
    // waits for the click or key release.
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* neu, QTreeWidgetItem*) { TreeMainChange(knoten(neu)); });
    nachfuehrung_ = new TBaumNachfuehrung(*this);
    geografischeErweiterungenSetzen();
    kalenderEinrichten(*this);
    personenEinrichten(*this);
    // Nodes are dragged by the program's own rules; a drop changes the
    // database and the notices move the nodes.
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(true);
    // During a drag, hovering over a closed node for 2000 ms opens it.
    setAutoExpandDelay(2000);
    bearbeitung_ = new TBaumBearbeitung(*this);
}

TBaum::~TBaum()
{
    // Nodes die with the widget; they must not call back into a half-gone tree.
    imAbbau_ = true;
    // With imAbbau_ set, knotenEntfernt only drops a node from teilweise_ and emits nothing, and
    // nachlesenImBlick returns at once.
    clear();
}

TKnoten* TBaum::knoten(QTreeWidgetItem* item)
{
    // Only items of type TKnoten::Art are cast; any other item, or null, gives nullptr, so callers
    // can simply test the result.
    return item && item->type() == TKnoten::Art ? static_cast<TKnoten*>(item) : nullptr;
}

TKnoten* TBaum::knotenErzeugen(const TKnotenDaten& d, const QString& text, int bild, bool hatKinder)
{
    auto* k = new TKnoten(this, d);
    k->setText(0, text);
    k->setzeBild(bild);
    k->setzeHatKinder(hatKinder);
    return k;
}

TKnoten* TBaum::knotenNeu(QTreeWidgetItem* eltern, const TKnotenDaten& d, const QString& text, int bild,
                          bool hatKinder)
{
    TKnoten* k = knotenErzeugen(d, text, bild, hatKinder);
    if (eltern)
        eltern->addChild(k);
    else
        addTopLevelItem(k);
    return k;
}

void TBaum::knotenEntfernt(TKnoten* k)
{
    // teilweise_ is updated even during teardown. Outside teardown every cached pointer to the
    // leaving node is cleared, so none of them is used later, and knotenGeloescht is emitted.
    teilweise_.remove(k);
    if (imAbbau_) return;
    if (k == standardLand_) standardLand_ = nullptr;
    if (k == standardRegion_) standardRegion_ = nullptr;
    if (k == kontext_) kontext_ = nullptr;
    if (k == vorher_) vorher_ = nullptr;
    Q_EMIT knotenGeloescht(k);
}

// ---------------------------------------------------------------- start and views

void TBaum::pcdZeichenEinstellungenLesen()
{
    namespace e = wk::einstellung;
    // Settings that are still empty are written first (true, or the colour's default), so the
    // reads below always find a value.
    if (e::FarbigeTexte.leer()) e::FarbigeTexte.setzen(true);
    if (e::LesezeichenFarbeAnzeigen.leer()) e::LesezeichenFarbeAnzeigen.setzen(true);
    if (e::LesezeichenFarbe.leer()) e::LesezeichenFarbe.setzen(e::LesezeichenFarbe.vorgabe().toLongLong());
    zeichenoptionen_.farbigeTexte = e::FarbigeTexte.lesen();
    zeichenoptionen_.lesezeichenHintergrund = e::LesezeichenFarbeAnzeigen.lesen();
    const qint64 bgr = e::LesezeichenFarbe.lesen();
    // The stored value keeps red in the lowest byte and blue in the third: 0x0000FF gives pure red
    // and 0xFF0000 pure blue.
    zeichenoptionen_.lesezeichenFarbe = QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
    zeichenoptionen_.markierungen = e::TagsHinterKnoten.lesen();
    // The decorations are dropped; paintEvent loads them again for the current user when they are
    // not loaded.
    schmuck_.verwerfen();
    viewport()->update();
}

void TBaum::schmuckVerwerfen()
{
    schmuck_.verwerfen();
    viewport()->update();
}

void TBaum::paintEvent(QPaintEvent* e)
{
    // Read at every paint, as the program always did for summits.
    zeichenoptionen_.mehrfachAnzeigen = wk::einstellung::MehrfachbesteigungAnzeigen.lesen();
    zeichenoptionen_.mehrfachSchwelle = int(wk::einstellung::MehrfachbesteigungSchwelle.lesen());
    // Loaded only when not yet loaded for the current user id. Any failure is swallowed, so the
    // next paint tries again.
    if (!schmuck_.geladen(wk::db::Sitzung::nutzerId)) {
        try {
            schmuck_.laden(wk::db::Sitzung::nutzerId);
        } catch (...) {
            // Without bookmarks and tags the tree still draws.
        }
    }
    QTreeWidget::paintEvent(e);
}

void TBaum::changeEvent(QEvent* e)
{
    // delegate_ is null until the constructor has created it.
    if (e->type() == QEvent::FontChange && delegate_) delegate_->schriftenNeu(font());
    QTreeWidget::changeEvent(e);
}

void TBaum::pcdBaumAufbauen()
{
    // The drawing settings are read first. The display mode then becomes HTML only for the exact
    // value "HTML" and the form otherwise, and the default region is saved before the geographic
    // view is built.
    pcdZeichenEinstellungenLesen();
    const QString modus = wk::einstellung::Anzeigemodus.vorgabeSichern();
    umgebung().setzeAnzeigemodus(modus == QStringLiteral("HTML") ? Anzeigemodus::HTML : Anzeigemodus::Formular);
    wk::einstellung::StandardRegion.vorgabeSichern();
    // A full view switch, so a login from another view leaves nothing of it
    // behind; the views' kept states belonged to the user before.
    zustaende_.clear();
    // behalten is false: the view left behind is not kept and no kept state is restored.
    ansichtWechseln(ansicht::Geografisch, false);
    pcdStandardOrteExpandieren();
}

void TBaum::pcdKnotenWiederherstellen()
{
    // Without a default region node nothing happens; otherwise it is selected, scrolled to and
    // shown as if clicked, and the tree takes the focus.
    TKnoten* k = standardRegion_;
    if (!k) return;
    setCurrentItem(k);
    scrollToItem(k);
    TreeMainClick();
    setFocus();
}

void TBaum::pcdStandardOrteExpandieren()
{
    // Errors here must not spoil the start; the tree stays usable.
    try {
        if (standardLand_) expandieren(standardLand_);
        if (standardRegion_) expandieren(standardRegion_);
    } catch (const wk::db::DbFehler&) {
    }
}

void TBaum::pcdAnsichtKnopf(int code)
{
    // The shown form's edits are kept first; a refused save keeps the view.
    if (!umgebung().bearbeitungGesperrt() && !datensaetzePosten()) {
        umgebung().ansichtAnzeigen(ansicht_);
        return;
    }
    // Reached when editing is locked or every pending edit was saved.
    pcdAnsichtWechseln(code);
    // The standard places only for a view not shown before in this run.
    if (code == ansicht::Geografisch && !zustandGefunden_) pcdStandardOrteExpandieren();
}

void TBaum::pcdAnsichtWechseln(int code)
{
    ansichtWechseln(code, true);
}

void TBaum::ansichtWechseln(int code, bool behalten)
{
    BaumUmgebung& u = umgebung();
    // A state is kept only when the view has nodes, so an empty view never overwrites a kept one.
    if (behalten && topLevelItemCount() > 0) zustaende_[ansicht_] = zustandMerken();
    zustandGefunden_ = false;
    // The right pane's width is saved under the view being left, before ansicht_ changes.
    wk::einstellung::SplitterAnsicht.setzen(u.breiteRechts(), QString::number(ansicht_));

    ansicht_ = code;
    u.ansichtAnzeigen(code);
    filter_.leeren();
    u.aktionAktivieren(QString::fromLatin1(aktion::FilterAufheben), false);
    u.schnellsucheZuruecksetzen(false);
    // Status panels 0 to 2 are blanked.
    for (int p = 0; p < 3; ++p) u.statusText(p, QString());
    u.formulareVerbergen();
    u.infoTextVerbergen();

    u.markierteEintraegeZuruecksetzen();
    u.fusszeileZeigen(false);
    // Read again at every switch; the drawing of the nodes uses it.
    zeichenoptionen_.markierungen = wk::einstellung::TagsHinterKnoten.lesen();
    // Dropped so the next paint loads the decorations again.
    schmuck_.verwerfen();

    const auto an = [&u](const char* name) { u.aktionAktivieren(QString::fromLatin1(name), true); };
    const auto zeige = [&u](const char* name, bool s) { u.aktionZeigen(QString::fromLatin1(name), s); };
    switch (code) {
    case ansicht::Geografisch:
        pcdGeografischeWurzel();
        for (const char* n : {aktion::Suchen, aktion::Formular, aktion::HTML, aktion::TiefeReduzieren,
                              aktion::AllesExpandieren, aktion::LesezeichenZufuegen})
            an(n);
        zeige(aktion::MenueFilter, true);
        zeige(aktion::FilterAufheben, true);
        zeige(aktion::FilterWegeNutzerunabhaengig, true);
        u.fusszeileZeigen(true);
        u.schnellsucheZuruecksetzen(true);
        break;
    case ansicht::Kalendarisch:
        // Each of the other views clears the tree and runs the builder registered for it with
        // setzeAnsichtAufbau; without a builder the view stays empty.
        clear();
        if (aufbau_.contains(code)) aufbau_[code](*this);
        u.aktionAktivieren(QString::fromLatin1(aktion::Suchen), false);
        // The right pane takes the content width minus the calendar form's width, plus 6.
        u.setzeBreiteRechts(u.inhaltsBreite() - kalenderFormularBreite_ + 6);
        u.fusszeileZeigen(true);
        u.schnellsucheZuruecksetzen(true);
        for (const char* n : {aktion::Formular, aktion::HTML, aktion::TiefeReduzieren, aktion::AllesExpandieren,
                              aktion::LesezeichenZufuegen})
            an(n);
        break;
    case ansicht::Statistik:
        clear();
        if (aufbau_.contains(code)) aufbau_[code](*this);
        // TreeMainClick at once: in this view zeigen turns the selection, even none, into
        // statistikKnotenGewaehlt.
        TreeMainClick();
        break;
    case ansicht::Personen:
        clear();
        if (aufbau_.contains(code)) aufbau_[code](*this);
        zeige(aktion::Expandieren, false);
        zeige(aktion::AllePersonen, true);
        zeige(aktion::NurGemeinsameBegehungen, true);
        break;
    case ansicht::Markierungen:
        clear();
        if (aufbau_.contains(code)) aufbau_[code](*this);
        u.fusszeileZeigen(true);
        an(aktion::Formular);
        an(aktion::HTML);
        break;
    default:
        clear();
        if (aufbau_.contains(code)) aufbau_[code](*this);
        break;
    }

    // Back in a view: what was open and selected there is again, and the form follows.
    if (behalten && zustaende_.contains(code) && !zustaende_.value(code).leer()) {
        zustandGefunden_ = true;
        if (zustandWiederherstellen(zustaende_.value(code))) TreeMainClick();
    }

    // The width saved for the new view wins over any width set above, as long as it parses as a
    // number.
    breiteAusSchluessel(wk::einstellung::SplitterAnsicht, QString::number(code));
    Q_EMIT ansichtGewechselt(code);
}

void TBaum::breiteAusSchluessel(const wk::einstellung::Zahl& schluessel, const QString& teil)
{
    bool ok = false;
    // An empty or non-numeric value leaves the width untouched; surrounding blanks are dropped, so
    // " 350 " gives 350.
    const int b = schluessel.roh(teil).trimmed().toInt(&ok);
    if (ok) umgebung().setzeBreiteRechts(b);
}

// ---------------------------------------------------------------- expansion

void TBaum::erweitertGeaendert(QTreeWidgetItem* item, bool offen)
{
    TKnoten* k = knoten(item);
    if (!k) return;
    if (offen)
        TreeMainExpanding(k);
    else
        TreeMainCollapsed(k);
}

void TBaum::expandieren(TKnoten* k)
{
    if (!k) return;
    // An open node is left as it is, so its children are not read again.
    if (k->isExpanded()) return;
    k->setExpanded(true);
}

void TBaum::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // imScrollen_ is set for the whole scroll and then restored to its previous value, not to
    // false, so a scroll nested inside another keeps it set.
    const bool vorher = imScrollen_;
    imScrollen_ = true;
    struct Zurueck { bool& f; bool v; ~Zurueck() { f = v; } } z{imScrollen_, vorher};
    QTreeWidget::scrollTo(index, hint);
}

void TBaum::TreeMainExpanding(TKnoten* k)
{
    const quint16 t = k->typ();
    if (t == typ::KommentarGruppe) return;   // keeps the comments it was made with
    // In the statistics view only the listed types are read; any other type keeps what it has.
    if (ansicht_ == ansicht::Statistik) {
        const bool erlaubt = t == typ::Grade || t == typ::Grad || t == typ::Statistik || t == typ::Weg ||
                             t == typ::Begehung || t == typ::Markierung || t == typ::Markierungstyp ||
                             (t >= typ::StatistikVon && t <= typ::StatistikBis);
        if (!erlaubt) return;
    }
    // During a scroll, a node that already has children keeps them instead of reading them again.
    if (imScrollen_ && k->childCount() > 0) return;
    // The children are always read anew. The expand button's state is saved and put back
    // afterwards, so an expansion that finds nothing keeps its button.
    const bool hatteKinder = k->hatKinder();
    k->kinderLoeschen();
    // inErweiterung_ counts nested expansions and is lowered on every exit, exceptions included.
    ++inErweiterung_;
    struct Zaehler { int& n; ~Zaehler() { --n; } } z{inErweiterung_};
    auto it = erweiterung_.constFind(t);
    // A statistic type without its own function falls back to the one registered for StatistikVon.
    if (it == erweiterung_.constEnd() && t >= typ::StatistikVon && t <= typ::StatistikBis)
        it = erweiterung_.constFind(typ::StatistikVon);
    if (it != erweiterung_.constEnd()) {
        try {
            (*it)(*this, k);
        } catch (const wk::db::DbFehler& e) {
            // A database error is shown, and the node keeps whatever was read before it.
            wk::dialoge().fehler(wk::db::TDM1::TextFehlerSQL + e.text());
        }
    }
    k->setzeHatKinder(hatteKinder);
    try {
        // Errors of the commit after reading are ignored.
        wk::db::dm1().commitRetaining();
    } catch (const wk::db::DbFehler&) {
    }
    // A node read in part may already need its next page when its end is visible.
    if (k->fortsetzung()) nachlesenPlanen();
}

// ---------------------------------------------------------------- long lists

void TBaum::fortsetzungGeaendert(TKnoten* k)
{
    if (k->fortsetzung())
        teilweise_.insert(k);
    else
        teilweise_.remove(k);
}

bool TBaum::weiterLesen(TKnoten* k)
{
    // False only when there is nothing to read on. True means a page was tried, even a failed one,
    // and a failure clears the continuation, so a loop calling this always ends there.
    if (!k || !k->fortsetzung()) return false;
    try {
        if (!k->fortsetzung()->weiterLesen(*this, k)) k->setzeFortsetzung(nullptr);
    } catch (const wk::db::DbFehler& e) {
        // What was read stays; the rest is not asked for again.
        k->setzeFortsetzung(nullptr);
        wk::dialoge().fehler(wk::db::TDM1::TextFehlerSQL + e.text());
    }
    return true;
}

void TBaum::ganzLesen(TKnoten* k)
{
    while (k && k->fortsetzung()) weiterLesen(k);
}

void TBaum::nachlesenPlanen()
{
    // At most one read-on is pending at a time. It runs once the current events are done, so a
    // burst of scroll signals causes a single pass.
    if (teilweise_.isEmpty() || nachlesenGeplant_) return;
    nachlesenGeplant_ = true;
    QTimer::singleShot(0, this, [this] {
        nachlesenGeplant_ = false;
        // Skipped while the End key's jump is settling.
        if (!nachSprungRuhig_) nachlesenImBlick();
    });
}

void TBaum::nachlesenImBlick()
{
    // A pass never runs inside another one or during teardown.
    if (imNachlesen_ || imAbbau_) return;
    imNachlesen_ = true;
    struct Zurueck { bool& f; ~Zurueck() { f = false; } } z{imNachlesen_};
    // Rows down to twice the viewport height count as near: in a 400-pixel view a list reads on
    // while its last row starts at 800 or higher.
    const int grenze = 2 * viewport()->height();
    // A copy is walked because reading on can change teilweise_.
    const QList<TKnoten*> liste(teilweise_.cbegin(), teilweise_.cend());
    for (TKnoten* k : liste) {
        while (teilweise_.contains(k)) {
            bool offen = true;
            // The node itself and every ancestor must be expanded and not hidden.
            for (QTreeWidgetItem* a = k; a && offen; a = a->parent()) offen = a->isExpanded() && !a->isHidden();
            if (!offen) break;
            // The last child marks where the list ends on screen, or the node itself when it has
            // no children.
            QTreeWidgetItem* letztes = k->childCount() > 0 ? k->child(k->childCount() - 1) : k;
            const QRect r = visualItemRect(letztes);
            // A list whose end lies above the view is not read on: its new
            // rows would push away what the user is looking at.
            if (!r.isValid() || r.top() > grenze || r.bottom() < 0) break;
            // Each page moves the end further down, so the loop stops once the end leaves the near
            // range or the list is complete.
            weiterLesen(k);
        }
    }
}

void TBaum::TreeMainCollapsed(TKnoten* k)
{
    // The children are thrown away but the button is kept, so the next expansion reads them fresh;
    // the alphabetic order is forgotten with them.
    if (k->typ() == typ::KommentarGruppe) return;
    // The statistics view keeps its children on collapse.
    if (ansicht_ == ansicht::Statistik) return;
    const bool hatteKinder = k->hatKinder();
    k->kinderLoeschen();
    k->setzeHatKinder(hatteKinder);
    k->daten.AlphaSortiert = false;
}

// ---------------------------------------------------------------- finding

TKnoten* TBaum::fctKindFinden(QTreeWidgetItem* eltern, int knotentyp, int id)
{
    // Searches the existing children, reading long lists on, and opens the node it finds.
    TKnoten* k = fctKindFindenOhneOeffnen(eltern, knotentyp, id);
    if (k) expandieren(k);
    return k;
}

TKnoten* TBaum::fctKnotenFinden(int knotentyp, int id)
{
    // Depth first over what exists; the found node is opened so its
    // children exist for the next step.
    std::vector<QTreeWidgetItem*> stapel;
    // Top-level items are pushed in reverse, so they are popped in tree order.
    for (int i = topLevelItemCount() - 1; i >= 0; --i) stapel.push_back(topLevelItem(i));
    while (!stapel.empty()) {
        QTreeWidgetItem* item = stapel.back();
        stapel.pop_back();
        TKnoten* k = knoten(item);
        if (k && k->typ() == knotentyp && k->id() == id) {
            expandieren(k);
            return k;
        }
        // Only nodes that already exist are searched, without reading lists on; the first match in
        // depth-first order wins.
        for (int i = item->childCount() - 1; i >= 0; --i) stapel.push_back(item->child(i));
    }
    return nullptr;
}

// Keys of a record's geographic ancestors as the search queries return them, with 0 where a level
// is missing.
struct Vorfahren {
    int land = 0, region = 0, gebiet = 0, gruppe = 0, gipfel = 0, weg = 0;
};

bool TBaum::vorfahrenLesen(int knotentyp, int id, Vorfahren& v)
{
    const char* text = nullptr;
    switch (knotentyp) {
    case typ::Region: text = sql::RegionIDSuche; break;
    case typ::Gebiet: text = sql::GebietIDSuche; break;
    case typ::Gruppe: text = sql::GruppeIDSuche; break;
    case typ::Gipfel: text = sql::GipfelIDSuche; break;
    case typ::Weg: text = sql::WegSuchen; break;
    case typ::Begehung: text = sql::BaumBegehungSuchen; break;
    // A type without a search query cannot be located.
    default: return false;
    }
    auto& q = abfragen_.abfrage(text);
    AbfrageSchliesser s{q};
    q.param(QStringLiteral("ID"), id);
    q.oeffnen();
    // No row means the record does not exist.
    if (q.eof()) return false;
    v.land = q.ganz(QStringLiteral("LAND_ID"));
    v.region = q.ganz(QStringLiteral("REGION_ID"));
    v.gebiet = q.ganz(QStringLiteral("GEBIET_ID"));
    v.gruppe = q.ganz(QStringLiteral("GRUPPE_ID"));
    v.gipfel = q.ganz(QStringLiteral("GIPFEL_ID"));
    v.weg = q.ganz(QStringLiteral("WEG_ID"));
    return true;
}

TKnoten* TBaum::fctZumDatensatz(int knotentyp, int id)
{
    // Works only in the geographic view, and query errors count as not found.
    if (ansicht_ != ansicht::Geografisch) return nullptr;
    Vorfahren v;
    try {
        if (!vorfahrenLesen(knotentyp, id, v)) return nullptr;
    } catch (const wk::db::DbFehler&) {
        return nullptr;
    }
    // Regions without country stand at the top level.
    TKnoten* k = nullptr;
    if (v.land > 0) {
        k = fctKnotenFinden(typ::Land, v.land);
        if (!k) return nullptr;
        k = fctKindFinden(k, typ::Region, v.region);
    } else {
        k = fctKindFinden(nullptr, typ::Region, v.region);
    }
    // Each step opens the node above; the last one is only selected.
    const auto runter = [&](int t, int schluessel) {
        if (!k) return;
        expandieren(k);
        k = fctKindFindenOhneOeffnen(k, t, schluessel);
    };
    // These comparisons depend on the numeric order of the type codes: a target at or below a
    // level walks through it. The group step is skipped when the record has no group.
    if (knotentyp >= typ::Gebiet) runter(typ::Gebiet, v.gebiet);
    if (knotentyp >= typ::Gruppe && v.gruppe > 0) runter(typ::Gruppe, v.gruppe);
    if (knotentyp >= typ::Gipfel) runter(typ::Gipfel, v.gipfel);
    if (knotentyp >= typ::Weg) runter(typ::Weg, v.weg);
    if (knotentyp == typ::Begehung) runter(typ::Begehung, id);
    // A failed step leaves k null or on a different node, and then nothing is selected.
    if (!k || k->id() != id || k->typ() != knotentyp) return nullptr;
    setCurrentItem(k);
    scrollToItem(k);
    return k;
}

TKnoten* TBaum::fctKindFindenOhneOeffnen(QTreeWidgetItem* eltern, int knotentyp, int id)
{
    // A list read in part reads on, page by page, from where the search stopped.
    for (int i = 0;;) {
        const int n = eltern ? eltern->childCount() : topLevelItemCount();
        for (; i < n; ++i) {
            TKnoten* k = knoten(eltern ? eltern->child(i) : topLevelItem(i));
            if (k && k->typ() == knotentyp && k->id() == id) return k;
        }
        if (!weiterLesen(knoten(eltern))) return nullptr;
    }
}

TKnoten* TBaum::fctZumDatum(const QDate& datum)
{
    // The year is found by its number, then the month (1 to 12) and the day of the month; each
    // level found is opened.
    if (ansicht_ != ansicht::Kalendarisch || !datum.isValid()) return nullptr;
    TKnoten* jahr = fctKnotenFinden(typ::Jahr, datum.year());
    if (!jahr) return nullptr;
    TKnoten* monat = fctKindFinden(jahr, typ::Monat, datum.month());
    if (!monat) return nullptr;
    TKnoten* tag = fctKindFinden(monat, typ::Tag, datum.day());
    if (!tag) return nullptr;
    setCurrentItem(tag);
    scrollToItem(tag);
    return tag;
}

// ---------------------------------------------------------------- selection

Formular TBaum::formularFuer(int ansichtCode, const TKnotenDaten& d, bool elternIstZuordnung)
{
    switch (ansichtCode) {
    case ansicht::Geografisch:
    case ansicht::Markierungen:
        switch (d.Knotentyp) {
        case typ::Region: return Formular::Region;
        case typ::Gebiet: return Formular::Gebiet;
        case typ::Gruppe: return Formular::Gruppe;
        case typ::Gipfel: return Formular::Gipfel;
        // An Objekttyp of 30 gives the Klettersteig form instead of the Weg form.
        case typ::Weg: return d.Objekttyp == 30 ? Formular::Klettersteig : Formular::Weg;
        case typ::Begehung:
        case typ::KalenderBegehung: return Formular::Begehung;
        case typ::Kommentar: return Formular::Kommentar;
        // An assignment node under another assignment gets no form.
        case typ::Markierung: return elternIstZuordnung ? Formular::Keins : Formular::MarkierungZuordnung;
        case typ::Markierungstyp: return Formular::Markierungstyp;
        default: return Formular::Keins;
        }
    case ansicht::Kalendarisch:
        switch (d.Knotentyp) {
        case typ::Tag: return Formular::Tagesnotiz;
        case typ::KalenderBegehung: return Formular::Begehung;
        case typ::Markierung: return Formular::MarkierungZuordnung;
        default: return Formular::Keins;
        }
    case ansicht::Personen:
        switch (d.Knotentyp) {
        case typ::Begehung:
        case typ::GemeinsameBegehung: return Formular::Begehung;
        case typ::Person: return Formular::Person;
        case typ::Erstbegehung: return Formular::Weg;
        default: return Formular::Keins;
        }
    default:
        return Formular::Keins;
    }
}

TLesezeichenDaten TBaum::lesezeichenAusKnoten(TKnoten* k) const
{
    TLesezeichenDaten l;
    // A null node gives default bookmark data.
    if (!k) return l;
    l.ZIEL_ID = k->id();
    l.ZIEL_TYP = k->typ();
    l.ZEITSTEMPEL = QDateTime::currentDateTime();
    l.ANSICHT = ansicht_;
    QTreeWidgetItem* e = k->parent();
    // The title joins the parent and node captions with ", ". INFO lists every ancestor caption
    // from the top, each followed by a blank, so ancestors "A" then "B" give "A B ".
    l.TITEL = e ? e->text(0) + QStringLiteral(", ") + k->text(0) : k->text(0);
    l.ICON = k->bild();
    QStringList kette;
    for (QTreeWidgetItem* a = e; a; a = a->parent()) kette.prepend(a->text(0) + QLatin1Char(' '));
    l.INFO = kette.join(QString());
    return l;
}

bool TBaum::datensaetzePosten()
{
    // The shown form first: its checks and its own messages come before the engine's.
    if (!umgebung().offenesFormularSpeichern()) return false;
    auto& dm = wk::db::dm1();
    // The program's main datasets come first, followed by those in weitereDatensaetze_; null
    // entries there are skipped.
    wk::db::Datensatz* saetze[] = {&dm.SetRegion(), &dm.SetGebiet(),    &dm.SetGruppe(),   &dm.SetGipfel(),
                                   &dm.SetWege(),   &dm.SetBegehung(),  &dm.SetSeilschaft(), &dm.SetPersonen(),
                                   &dm.SetMSL(),    &dm.SetTagesnotiz()};
    std::vector<wk::db::Datensatz*> alle(std::begin(saetze), std::end(saetze));
    for (const auto& w : weitereDatensaetze_)
        if (w) alle.push_back(w.data());
    bool ok = true;
    for (wk::db::Datensatz* s : alle) {
        // Only datasets that are being edited are posted. A failure is shown, the remaining
        // datasets are still tried, and the result becomes false.
        if (!s->bearbeitet()) continue;
        try {
            s->post();
        } catch (const wk::db::DbFehler& e) {
            // The edits stay in their form; the click waits until they can be kept.
            wk::dialoge().fehler(e.meldung());
            ok = false;
        }
    }
    try {
        // The commit runs even after a failed post, and its own errors are ignored.
        dm.commitRetaining();
    } catch (const wk::db::DbFehler&) {
    }
    return ok;
}

void TBaum::TreeMainClick()
{
    BaumUmgebung& u = umgebung();
    // Every click hook runs first, even when the click is refused afterwards.
    for (auto& s : beimKlick_) s();
    if (!u.bearbeitungGesperrt() && !datensaetzePosten()) {
        // A refused save puts the selection back on the previous node with signals blocked, so no
        // new click or change notice follows.
        if (vorher_ && vorher_ != ausgewaehlt()) {
            const QSignalBlocker sperre(this);
            setCurrentItem(vorher_);
        }
        return;
    }
    u.fortschrittVerbergen();
    for (int p = 0; p < 3; ++p) u.statusText(p, QString());
    u.infoTextVerbergen();

    TKnoten* k = ausgewaehlt();
    if (k) {
        letzteAuswahl_ = lesezeichenAusKnoten(k);
        // A two-click handler that takes the node ends the click here, and vorher_ is then not
        // updated.
        if (zweiKlick_ && zweiKlick_(k)) return;
    }
    try {
        // zeigen also handles a null node.
        zeigen(k);
    } catch (...) {
        // Showing a record must never take the tree down.
    }
    vorher_ = k;
}

QString TBaum::gebietKuerzel(TKnoten* k) const
{
    // Walks up from the parent and returns the code of the first area found, or an empty string
    // when there is none.
    for (TKnoten* a = k ? k->eltern() : nullptr; a; a = a->eltern())
        if (a->typ() == typ::Gebiet) return a->daten.Kuerzel;
    return {};
}

void TBaum::zeigen(TKnoten* k)
{
    BaumUmgebung& u = umgebung();
    // In the statistics view every selection, even none, goes out as statistikKnotenGewaehlt.
    if (ansicht_ == ansicht::Statistik) {
        Q_EMIT statistikKnotenGewaehlt(k);
        return;
    }
    if (!k) {
        // The tag view keeps its form when nothing, or a node without a form, is selected.
        if (ansicht_ != ansicht::Markierungen) u.formulareVerbergen();
        return;
    }
    if (ansicht_ == ansicht::Geografisch || ansicht_ == ansicht::Markierungen)
        u.statusText(0, QString::number(k->id()));
    if (u.anzeigemodus() == Anzeigemodus::HTML) {
        Q_EMIT htmlAnzeigen(k->typ(), k->id(), k->daten.datum());
    } else {
        const TKnoten* e = k->eltern();
        const Formular f = formularFuer(ansicht_, k->daten, e && e->typ() == typ::Markierung);
        if (f == Formular::Keins) {
            if (ansicht_ != ansicht::Markierungen) u.formulareVerbergen();
        } else {
            // A first ascent opens the route form with its BezugID; every other form gets the
            // node's own id.
            Q_EMIT formularAnzeigen(f, f == Formular::Weg && k->typ() == typ::Erstbegehung ? k->daten.BezugID : k->id(),
                                    k);
        }
    }
    // Only summits and groups in the geographic view are sent to the map, together with the code
    // of their area.
    if (ansicht_ == ansicht::Geografisch && (k->typ() == typ::Gipfel || k->typ() == typ::Gruppe))
        Q_EMIT kartenAuswahl(gebietKuerzel(k), k->typ(), k->id());
}

void TBaum::TreeMainChange(TKnoten* neu)
{
    if (!neu) return;
    // A mode stored for the node's type switches the display mode and restores the width saved for
    // that mode; any other value leaves the mode as it is.
    const QString modus = wk::einstellung::KnotentypModus.roh(QString::number(neu->typ()));
    BaumUmgebung& u = umgebung();
    if (modus == QStringLiteral("Formular")) {
        u.setzeAnzeigemodus(Anzeigemodus::Formular);
        breiteAusSchluessel(wk::einstellung::SplitterFormular);
    } else if (modus == QStringLiteral("HTML")) {
        u.setzeAnzeigemodus(Anzeigemodus::HTML);
        breiteAusSchluessel(wk::einstellung::SplitterHTML);
    }
}

void TBaum::pcdAnzeigemodus(Anzeigemodus m)
{
    BaumUmgebung& u = umgebung();
    u.setzeAnzeigemodus(m);
    TKnoten* k = ausgewaehlt();
    const QString wert = m == Anzeigemodus::HTML ? QStringLiteral("HTML") : QStringLiteral("Formular");
    // The chosen mode is stored for the selected node's type, so TreeMainChange applies it when
    // such a node is selected again.
    if (k) wk::einstellung::KnotentypModus.setzen(wert, QString::number(k->typ()));
    if (m == Anzeigemodus::HTML)
        breiteAusSchluessel(wk::einstellung::SplitterHTML);
    else
        u.setzeBreiteRechts(365);
    TreeMainClick();
}

void TBaum::mousePressEvent(QMouseEvent* e)
{
    // The node under the press is noted before the base class handles the press.
    kontext_ = knoten(itemAt(e->position().toPoint()));
    QTreeWidget::mousePressEvent(e);
}

void TBaum::kontextmenueFuellen(QMenu& menue, TKnoten* k)
{
    menue.clear();
    // With editing locked the menu stays empty, so kontextmenueOeffnen does not open it.
    if (umgebung().bearbeitungGesperrt()) return;
    if (k && ansicht_ == ansicht::Geografisch) {
        QTreeWidgetItem* oben = k->parent();
        QAction* a = menue.addAction(oben ? QStringLiteral("Nach Oben zu: ") + wk::aktionsText(oben->text(0)) : QStringLiteral("Nach Oben"),
                                     this, [this, k] { pcdNachOben(k); });
        a->setObjectName(QStringLiteral("NachOben"));
        // On a top-level node the entry is shown but disabled.
        a->setEnabled(oben != nullptr);
        if (const TKnoten* e = knoten(oben); e && symbolBelegt(e->bild())) a->setIcon(symbol(e->bild()));
        menue.addSeparator();
        a = menue.addAction(QStringLiteral("Expandieren"), this, [this, k] { pcdAllesExpandieren(k, true); });
        a->setObjectName(QStringLiteral("Expandieren"));
        a->setEnabled(k->hatKinder());
        a = menue.addAction(QStringLiteral("Tiefe reduzieren"), this, [this, k] { pcdTiefeReduzieren(k); });
        a->setObjectName(QStringLiteral("TiefeReduzieren"));
        a->setEnabled(k->hatKinder());
        if (k->typ() == typ::Gipfel && k->isExpanded()) {
            a = menue.addAction(QStringLiteral("Alphabetische Sortierung"), this, [this, k] { pcdAlphabetischSortieren(k); });
            a->setObjectName(QStringLiteral("AlphabetischeSortierung"));
        }
    }
    // Registered extensions add their entries for every view and node, including no node.
    for (auto& e : kontextErgaenzungen_) e(menue, k, ansicht_);
    // A submenu whose entries are all disabled is disabled itself.
    for (QAction* a : menue.actions())
        if (QMenu* u = a->menu()) {
            const auto liste = u->actions();
            // A submenu stays enabled when it holds at least one enabled entry that is not a
            // separator.
            a->setEnabled(std::any_of(liste.begin(), liste.end(), [](QAction* b) { return b->isEnabled() && !b->isSeparator(); }));
        }
}

void TBaum::contextMenuEvent(QContextMenuEvent* e)
{
    // From the keyboard (the menu key): the menu of the selected node, at it.
    if (e->reason() == QContextMenuEvent::Keyboard) {
        TKnoten* k = ausgewaehlt();
        const QRect r = k ? visualItemRect(k) : QRect();
        // Without a visible selected node the menu opens near the top left of the view.
        kontextmenueOeffnen(k, viewport()->mapToGlobal(r.isValid() ? r.bottomLeft() : QPoint(5, 5)));
        return;
    }
    kontextmenueOeffnen(knoten(itemAt(e->pos())), e->globalPos());
}

void TBaum::kontextmenueOeffnen(TKnoten* k, const QPoint& wo)
{
    // A right click selects the node; the form shows its record before the
    // menu acts on it. Edits that cannot be saved keep the old record, and
    // no menu opens for a node the form does not show.
    if (k && k != vorher_ && !umgebung().bearbeitungGesperrt() && !bearbeitung_->zweiKlickAktiv()) {
        if (ausgewaehlt() != k) setCurrentItem(k);
        TreeMainClick();
        // A refused save set the selection back, so no menu opens.
        if (ausgewaehlt() != k) return;
    }
    kontext_ = k;
    QMenu menue(this);
    kontextmenueFuellen(menue, k);
    if (!menue.isEmpty()) menue.exec(wo);
}

void TBaum::keyPressEvent(QKeyEvent* e)
{
    // The keys that move down find the rows of long lists read: End those the
    // tree ends in, the others the next pages near the end.
    if (!teilweise_.isEmpty()) {
        if (e->key() == Qt::Key_End) {
            // Every partial list along the tree's last open branch is read to its end. After each
            // full read the branch is walked again from the top, because the new rows may end in
            // another partial list.
            for (bool nochmal = true; nochmal;) {
                nochmal = false;
                QTreeWidgetItem* i = topLevelItemCount() > 0 ? topLevelItem(topLevelItemCount() - 1) : nullptr;
                while (i && i->isExpanded() && i->childCount() > 0) i = i->child(i->childCount() - 1);
                for (QTreeWidgetItem* a = i; a && !nochmal; a = a->parent())
                    if (TKnoten* k = knoten(a); k && k->fortsetzung()) {
                        ganzLesen(k);
                        nochmal = true;
                    }
            }
            // The jump's own scrolling reads no other list on: rows added
            // above the last row would push it out of sight.
            QTreeWidget::keyPressEvent(e);
            // For one turn of the event loop after the jump, scheduled read-ons are skipped.
            nachSprungRuhig_ = true;
            QTimer::singleShot(0, this, [this] { nachSprungRuhig_ = false; });
            return;
        } else if (e->key() == Qt::Key_PageDown || e->key() == Qt::Key_Down) {
            // Down and PageDown read on first, so the rows they move to exist.
            nachlesenImBlick();
        }
    }
    // Shift+F10 opens the context menu as the menu key does.
    if (e->key() == Qt::Key_F10 && e->modifiers() == Qt::ShiftModifier) {
        QContextMenuEvent tastatur(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        contextMenuEvent(&tastatur);
        e->accept();
        return;
    }
    QTreeWidget::keyPressEvent(e);
}

void TBaum::keyReleaseEvent(QKeyEvent* e)
{
    // Navigation keys act on release, after the base class has moved the selection, so the form
    // follows the keyboard.
    QTreeWidget::keyReleaseEvent(e);
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        TreeMainClick();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- commands

void TBaum::pcdAllesExpandieren(TKnoten* k, bool ohneZeichnen)
{
    if (!k) return;
    // Painting is switched off during the expansion and turned back on by the guard on every exit.
    if (ohneZeichnen) setUpdatesEnabled(false);
    struct Zeichnen {
        TBaum* b;
        bool an;
        ~Zeichnen() { if (an) b->setUpdatesEnabled(true); }
    } zeichnen{this, ohneZeichnen};
    expandieren(k);
    // The abort flag is cleared first, so an earlier abort does not stop this run.
    wk::setzeAbbruch(false);
    wk::FortschrittSchliesser zu;
    auto& f = wk::fortschritt();
    f.zeigenBalken(QStringLiteral("Expandiere: ") + k->text(0));
    f.abbruchKnopf(true);
    f.setzeMaximum(k->childCount());
    // The children change while we open them, so walk by index.
    for (int i = 0; i < k->childCount(); ++i) {
        TKnoten* kind = k->kind(i);
        if (kind) {
            expandieren(kind);
            // Groups and months open one level further, so their children show too.
            if (kind->typ() == typ::Gruppe || kind->typ() == typ::Monat)
                for (int j = 0; j < kind->childCount(); ++j) expandieren(kind->kind(j));
        }
        f.setzePosition(i + 1);
        // Events are processed after each child so the abort button can be pressed.
        wk::ereignisseVerarbeiten();
        if (wk::abbruchAngefordert()) break;
    }
}

void TBaum::pcdTiefeReduzieren(TKnoten* k)
{
    if (!k) return;
    wk::FortschrittSchliesser zu;
    auto& f = wk::fortschritt();
    f.zeigenBalken(QStringLiteral("Tiefe reduzieren: ") + k->text(0));
    f.setzeMaximum(k->childCount());
    for (int i = 0; i < k->childCount(); ++i) {
        TKnoten* kind = k->kind(i);
        if (!kind) continue;
        // A group itself stays open; only its children close.
        if (kind->typ() == typ::Gruppe) {
            for (int j = 0; j < kind->childCount(); ++j)
                if (QTreeWidgetItem* e = kind->child(j)) e->setExpanded(false);
        } else {
            kind->setExpanded(false);
        }
        f.setzePosition(i + 1);
    }
}

void TBaum::pcdNachOben(TKnoten* k)
{
    if (!k || !k->parent()) return;
    setCurrentItem(k->parent());
    TreeMainClick();
}

void TBaum::pcdAlphabetischSortieren(TKnoten* k)
{
    if (!k) return;
    // The children are taken out, trimmed of surrounding blanks and sorted by locale, with equal
    // captions keeping their order, then put back. AlphaSortiert records this order, and a
    // collapse resets it.
    QList<QTreeWidgetItem*> kinder = k->takeChildren();
    for (QTreeWidgetItem* c : kinder) c->setText(0, c->text(0).trimmed());
    std::stable_sort(kinder.begin(), kinder.end(), [](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return QString::localeAwareCompare(a->text(0), b->text(0)) < 0;
    });
    k->addChildren(kinder);
    k->daten.AlphaSortiert = true;
    if (tippZeigen_) tippZeigen_(1010);
}

} // namespace wk::tree

#pragma once
// TreeMain: the navigation tree of the main window. One item tree serves every
// view; each node carries its TKnotenDaten. Children are read from the
// database when a node is expanded and dropped again when it is collapsed.
#include "config/Einstellungen.h"
#include "db/Datensatz.h"
#include "tree/BaumAbfragen.h"
#include "tree/BaumUmgebung.h"
#include "tree/Knoten.h"
#include "tree/KnotenZeichner.h"

#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QTreeWidget>
#include <functional>
#include <memory>

namespace wk::db {
struct Aenderung;
}

namespace wk::tree {

struct Vorfahren;
class TBaumNachfuehrung;
class TBaumBearbeitung;

// Filter of the geographic view (set by the filter commands; every view
// switch clears it).
struct TFilter {
    bool aktiv = false;
    QString wegBedingung;      // condition over WEGE, GIPFEL, GEBIETE, REGIONEN r
    QString joinKlausel;       // joins after the join of WEGE
    QString regionBedingung;   // condition over REGIONEN r
    bool einmalOhne = false;   // "Ohne Filter" re-expands one summit
    int tagSymbol = 0;
    // The country level: as without filter, only "D" with any route, or only
    // countries with a route that passes.
    enum class Wurzel { Ungefiltert, NurD, Wege } wurzel = Wurzel::Ungefiltert;
    // A route condition or join clause restricts the levels below.
    bool wegeGefiltert() const { return aktiv && !einmalOhne && (!wegBedingung.trimmed().isEmpty() || !joinKlausel.trimmed().isEmpty()); }
    void leeren() { *this = TFilter{}; }
};

class TBaum : public QTreeWidget {
    Q_OBJECT
public:
    explicit TBaum(QWidget* eltern = nullptr);
    ~TBaum() override;

    // The main window around the tree; not owned. Without one a quiet
    // stand-in keeps the values.
    void setzeUmgebung(BaumUmgebung* u) { umgebung_ = u; }
    BaumUmgebung& umgebung() { return umgebung_ ? *umgebung_ : stilleUmgebung_; }

    // --- start and views
    // At start and after a user change: read the display mode, build the
    // geographic root, expand the standard places.
    void pcdBaumAufbauen();
    // Selects the standard region and shows it (as a click).
    void pcdKnotenWiederherstellen();
    int ansicht() const { return ansicht_; }
    void pcdAnsichtWechseln(int code);
    // The side buttons and view menu: switch, and for the geographic view
    // open the standard places.
    void pcdAnsichtKnopf(int code);
    void pcdGeografischeWurzel();
    void pcdStandardOrteExpandieren();
    TKnoten* standardLand() const { return standardLand_; }
    TKnoten* standardRegion() const { return standardRegion_; }
    // Root builder of a view other than the geographic one (calendar, persons,
    // tags, statistics register theirs).
    void setzeAnsichtAufbau(int code, std::function<void(TBaum&)> aufbau) { aufbau_[code] = std::move(aufbau); }

    TFilter& filter() { return filter_; }
    const TFilter& filter() const { return filter_; }
    // Whoever sets or clears the filter says so here (the status bar shows it).
    void filterMelden() { Q_EMIT filterGeaendert(); }

    // --- nodes
    // A new node under eltern (nullptr: top level), appended.
    TKnoten* knotenNeu(QTreeWidgetItem* eltern, const TKnotenDaten& d, const QString& text, int bild, bool hatKinder);
    // A node not yet in the tree; add it with addChildren/addTopLevelItems.
    TKnoten* knotenErzeugen(const TKnotenDaten& d, const QString& text, int bild, bool hatKinder);
    static TKnoten* knoten(QTreeWidgetItem* item);
    TKnoten* ausgewaehlt() const { return knoten(currentItem()); }

    // --- expansion
    using Erweiterung = std::function<void(TBaum&, TKnoten*)>;
    // Builder of a node type's children (types of other views register theirs).
    void setzeErweiterung(quint16 knotentyp, Erweiterung e) { erweiterung_[knotentyp] = std::move(e); }
    // Opens a node (children read afresh unless it is a comment group).
    void expandieren(TKnoten* k);
    void TreeMainExpanding(TKnoten* k);
    void TreeMainCollapsed(TKnoten* k);
    // Tag assignments of the user on a record as type-45 children.
    void pcdMarkierungenAnhaengen(TKnoten* eltern, int zielTyp, qint64 zielId, int tagId = 0);
    // Re-reads the record of a region, area, group, summit, route or ascent
    // node and rebuilds caption, image and record in place (a route also
    // refreshes its summit, an ascent its route). False when it is gone.
    // Calendar ascents, first and shared ascents of the person view, comments
    // and tag assignments are re-read the same way.
    bool pcdKnotenAktualisieren(TKnoten* k);
    // Takes caption, symbol and record of the node of k's type and key from a
    // level read afresh (nodes not in the tree) and frees the level; false when
    // k's record is not among them.
    bool ausEbeneUebernehmen(TKnoten* k, QList<QTreeWidgetItem*> ebene);
    // Count and average quality of a comment group (comments on a route).
    void kommentarGruppeAktualisieren(TKnoten* gruppe);

    // --- long lists read in pages (TKnoten::Fortsetzung)
    // Reads the next page of k's children; false when k had nothing left.
    bool weiterLesen(TKnoten* k);
    // Reads k's children to the end.
    void ganzLesen(TKnoten* k);
    // A node's rest to read was set or dropped.
    void fortsetzungGeaendert(TKnoten* k);

    // --- finding and navigating
    // Children not read yet of a long list are read until the one sought is found.
    TKnoten* fctKnotenFinden(int knotentyp, int id);
    TKnoten* fctKindFinden(QTreeWidgetItem* eltern, int knotentyp, int id);
    // The same without opening the node found.
    TKnoten* fctKindFindenOhneOeffnen(QTreeWidgetItem* eltern, int knotentyp, int id);
    TKnoten* fctZumDatensatz(int knotentyp, int id);
    TKnoten* fctZumDatum(const QDate& datum);

    // --- selection and display
    void TreeMainClick();
    void TreeMainChange(TKnoten* neu);
    TKnoten* kontextKnoten() const { return kontext_; }
    void setzeKontextKnoten(TKnoten* k) { kontext_ = k; }
    TKnoten* vorherAusgewaehlt() const { return vorher_; }
    const TLesezeichenDaten& letzteAuswahl() const { return letzteAuswahl_; }
    // The bookmark record of a node (no GUID, not saved).
    TLesezeichenDaten lesezeichenAusKnoten(TKnoten* k) const;
    static Formular formularFuer(int ansicht, const TKnotenDaten& d, bool elternIstZuordnung);
    void pcdAnzeigemodus(Anzeigemodus m);   // the "HTML" and "Formular" commands

    // Steps of a click that belong to other modules: hide the tag pop-up,
    // confirm a day note, post the tag datasets. Run before posting.
    void beimKlick(std::function<void()> schritt) { beimKlick_.push_back(std::move(schritt)); }
    // A dataset of another module posted with the record datasets on every
    // click (tag assignments); not owned, must outlive the tree's use of it.
    void weitererDatensatz(wk::db::Datensatz* ds) { weitereDatensaetze_.push_back(ds); }
    // Pending two-click action (merge, variant): returns true when it took the click.
    void setzeZweiKlickAktion(std::function<bool(TKnoten*)> a) { zweiKlick_ = std::move(a); }

    // --- commands of the view menu and the context menu
    void pcdAllesExpandieren(TKnoten* k, bool ohneZeichnen = false);
    void pcdTiefeReduzieren(TKnoten* k);
    void pcdNachOben(TKnoten* k);
    void pcdAlphabetischSortieren(TKnoten* k);
    // Shows a program tip by number (the tips window lives above the tree).
    void setzeTippAnzeige(std::function<void(int)> f) { tippZeigen_ = std::move(f); }

    // Width of the ascent form; the calendar view sizes the right half by it.
    void setzeKalenderFormularBreite(int b) { kalenderFormularBreite_ = b; }
    // "TAGsHinterKnotenAnzeigen@Ansicht" as read at the last view switch.
    bool tagsHinterKnoten() const { return zeichenoptionen_.markierungen; }

    // --- drawing
    // Reads the colour settings (at start; writes the defaults that are empty).
    void pcdZeichenEinstellungenLesen();
    const Zeichenoptionen& zeichenoptionen() const { return zeichenoptionen_; }
    Zeichenoptionen& zeichenoptionen() { return zeichenoptionen_; }
    // The user's bookmarks and tag symbols; read again on the next paint after
    // verwerfen (a change notice does it).
    const TKnotenSchmuck& schmuck() const { return schmuck_; }
    void schmuckVerwerfen();
    TKnotenDelegate* knotenDelegate() const { return delegate_; }
    // Follows a change notice: refreshes the nodes it concerns (a batch: the
    // whole view, keeping what was open).
    void aenderungVerarbeiten(const wk::db::Aenderung& a);
    // Every node for which the test holds, depth first.
    QList<TKnoten*> knotenMit(const std::function<bool(const TKnoten*)>& test) const;
    // Builds the view again and opens what was open, selecting the same node.
    void pcdAnsichtAuffrischen();

    // What is open and selected in a view, by paths of (type, key) from the top.
    using Pfad = QVector<std::pair<quint16, int>>;
    struct Zustand {
        QVector<Pfad> offen;
        Pfad auswahl;
        int scroll = 0;
        bool leer() const { return offen.isEmpty() && auswahl.isEmpty(); }
    };
    Zustand zustandMerken() const;
    // Opens the paths again (those still there) and selects without a click;
    // true when the selection was found.
    bool zustandWiederherstellen(const Zustand& z);

    // Context menu of the view in force, prepared for the context node each
    // time it opens. The tree fills its own entries ("Nach Oben", "Expandieren",
    // "Tiefe reduzieren", "Alphabetische Sortierung" in the geographic view);
    // other modules add theirs here. Nothing is shown under the edit lock.
    using KontextmenueErgaenzung = std::function<void(QMenu&, TKnoten*, int ansicht)>;
    void beimKontextmenue(KontextmenueErgaenzung e) { kontextErgaenzungen_.push_back(std::move(e)); }
    // The menu for a node as it would open now (nullptr: empty place).
    void kontextmenueFuellen(QMenu& menue, TKnoten* k);

    // Drops the prepared statements (before the connection goes).
    void pcdAbfragenFreigeben() { abfragen_.freigeben(); }
    BaumAbfragen& abfragen() { return abfragen_; }

    // Called by every node that goes away.
    void knotenEntfernt(TKnoten* k);
    // Open lists whose end is in sight or within a screen below it read on
    // (after scrolling, opening, resizing; run from the event loop).
    void nachlesenImBlick();

    // How the tree follows the change notices; views add their rules there.
    TBaumNachfuehrung& nachfuehrung() { return *nachfuehrung_; }
    // New records, the edit lock, moving, variants and merging.
    TBaumBearbeitung& bearbeitung() { return *bearbeitung_; }


Q_SIGNALS:
    // Form mode: the form for the node (Keins: the forms were hidden).
    void formularAnzeigen(wk::tree::Formular formular, int id, wk::tree::TKnoten* knoten);
    // HTML mode: the page of (type, id, date).
    void htmlAnzeigen(int knotentyp, int id, const QDate& datum);
    // A summit or group was shown; the area map follows when it shows that area.
    void kartenAuswahl(const QString& gebietKuerzel, int knotentyp, int id);
    // A node of the statistics view was clicked.
    void statistikKnotenGewaehlt(wk::tree::TKnoten* knoten);
    void ansichtGewechselt(int code);
    void filterGeaendert();
    // A node and its record are about to go.
    void knotenGeloescht(wk::tree::TKnoten* knoten);

public:
    // Scrolling to a node opens its closed ancestors; their children are kept
    // then, or the node scrolled to (often the one being made current) would die.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    // Dragging nodes (tree/Verschieben.cpp).
    void startDrag(Qt::DropActions aktionen) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void geografischeErweiterungenSetzen();
    void regionenAnhaengen(QTreeWidgetItem* eltern, int landId);
    // One level's nodes, made but not yet in the tree.
    QList<QTreeWidgetItem*> regionenLesen(int landId, TKnoten** standardNeu);
    QList<QTreeWidgetItem*> gebieteLesen(int regionId);
    QList<QTreeWidgetItem*> gipfelLesen(bool unterGruppe, int gebietId, int gruppeId, QList<TKnoten*>& gruppen);
    QList<QTreeWidgetItem*> wegeLesen(int gipfelId);
    QList<QTreeWidgetItem*> begehungenLesen(int wegId);
    void gebieteAnhaengen(TKnoten* region);
    void gipfelAnhaengen(TKnoten* eltern, int gebietId, int gruppeId);
    void wegeAnhaengen(TKnoten* gipfel);
    void begehungenAnhaengen(TKnoten* weg);
    void kommentareAnhaengen(TKnoten* eltern, int zielTyp);
    bool vorfahrenLesen(int knotentyp, int id, Vorfahren& v);
    void kommentarAktualisieren(TKnoten* k);
    void markierungAktualisieren(TKnoten* k);
    // False when an edit could not be saved: the click is not taken.
    bool datensaetzePosten();
    void zeigen(TKnoten* k);
    QString gebietKuerzel(TKnoten* k) const;
    void breiteAusSchluessel(const wk::einstellung::Zahl& schluessel, const QString& teil = {});
    void erweitertGeaendert(QTreeWidgetItem* item, bool offen);
    // The view switch; behalten: the view left keeps its state for its return.
    void ansichtWechseln(int code, bool behalten);
    // The context menu of k at a global position; the form follows k first.
    void kontextmenueOeffnen(TKnoten* k, const QPoint& wo);

    BaumUmgebung* umgebung_ = nullptr;
    TBaumNachfuehrung* nachfuehrung_ = nullptr;
    TBaumBearbeitung* bearbeitung_ = nullptr;
    BaumUmgebung stilleUmgebung_;
    BaumAbfragen abfragen_;
    QHash<int, std::function<void(TBaum&)>> aufbau_;
    QHash<int, Erweiterung> erweiterung_;
    std::vector<std::function<void()>> beimKlick_;
    std::vector<QPointer<wk::db::Datensatz>> weitereDatensaetze_;
    std::function<bool(TKnoten*)> zweiKlick_;
    std::function<void(int)> tippZeigen_;
    std::vector<KontextmenueErgaenzung> kontextErgaenzungen_;
    int kalenderFormularBreite_ = 365;
    Zeichenoptionen zeichenoptionen_;
    TKnotenSchmuck schmuck_;
    TKnotenDelegate* delegate_ = nullptr;
    TFilter filter_;
    TLesezeichenDaten letzteAuswahl_;

    int ansicht_ = ansicht::Geografisch;
    // Each view's state while the program runs (dropped at a user change).
    QHash<int, Zustand> zustaende_;
    bool zustandGefunden_ = false;   // the last switch found a kept state
    TKnoten* standardLand_ = nullptr;
    TKnoten* standardRegion_ = nullptr;
    TKnoten* kontext_ = nullptr;
    TKnoten* vorher_ = nullptr;
    bool imAbbau_ = false;
    int inErweiterung_ = 0;
    void nachlesenPlanen();
    QSet<TKnoten*> teilweise_;   // open lists with children still to read
    bool nachlesenGeplant_ = false;
    bool imNachlesen_ = false;
    bool nachSprungRuhig_ = false;   // End's own scrolling reads nothing on
    bool imScrollen_ = false;
};

} // namespace wk::tree

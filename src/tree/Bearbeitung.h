#pragma once
// Editing the catalogue from the tree: new regions, areas, summits, routes,
// via ferratas and ascents, the edit lock while one is being entered, what
// follows a form's save, variants and merging by two clicks, groups opened
// and closed at once, and the entries of the context menus.
//
// The records are made by the services (domain/...); the tree never inserts
// or removes nodes itself - the change notices do that (Nachfuehrung) - it
// only selects the node of the new or moved record afterwards.
#include "db/Aenderungen.h"
#include "tree/Knoten.h"

#include <QObject>
#include <QString>

class QMenu;

namespace wk::tree {

class TBaum;

// The record started while the edit lock is on.
struct Neuanlage {
    quint16 typ = 0;      // 3, 4, 6, 7; 0: none
    int id = 0;
    int gebietLuecke = 0; // area in which a place was opened for a new summit
};

class TBaumBearbeitung : public QObject {
    Q_OBJECT
public:
    explicit TBaumBearbeitung(TBaum& baum);

    // --- edit lock: tree, view buttons and main menus off, no context menu.
    void pcdBearbeitungSperren();
    void pcdBearbeitungFreigeben();
    bool gesperrt() const;

    // --- new records. Each first selects the node it starts from (a click
    // that could not save pending edits stops it), prepares the record in its
    // form's dataset, locks the tree and asks for the form (neuesFormular).
    void pcdNeueRegion(TKnoten* k);          // k: any node (or none) below the country
    void pcdNeuesGebiet(TKnoten* region);
    void pcdNeuerGipfel(TKnoten* gebietOderGruppe);
    void pcdNeuenGipfelEinfuegen(TKnoten* gipfel);
    void pcdNeuerWeg(TKnoten* gipfel, bool klettersteig);
    void pcdNeueBegehung(TKnoten* weg);
    // The buttons of the forms name the shown record: a child of it is made.
    void pcdNeuesKind(quint16 elternTyp, int elternId);
    // "Datei" > "Neu" > "Region": in the geographic view.
    void pcdMenueNeueRegion();
    const Neuanlage& neuanlage() const { return neu_; }

    // --- a form threw the new record's edits away. Its save is learnt from
    // the change notice of the new record.
    void pcdVerworfen(quint16 typ, int id);

    // --- two clicks: the context node now, the target with the next click.
    void pcdZusammenfuehrenBeginnen(TKnoten* k);
    void pcdVarianteBeginnen(TKnoten* weg);
    void pcdKeineVariante(TKnoten* weg);
    bool zweiKlickAktiv() const { return modus_ != Modus::Keiner; }
    void zweiKlickAbbrechen();

    // "Gruppen einklappen" / "Gruppen ausklappen".
    void pcdGruppenUmschalten(TKnoten* gebiet, bool ausklappen);

    // The context menu entries of the tree editing (and the places other
    // parts of the program fill) for the node under the pointer.
    void kontextmenue(QMenu& menue, TKnoten* k, int ansicht);

Q_SIGNALS:
    // Show the form of the record just prepared in its dataset.
    void neuesFormular(wk::tree::Formular formular, int id);
    // A new ascent of the route is wanted; the ascent form makes it.
    void neueBegehungVerlangt(int wegId);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    enum class Modus { Keiner, Zusammenfuehren, Variante };
    struct Gemerkt {
        quint16 typ = 0;
        int id = 0;
        int bezug = 0;
        QString text;
    };
    // Selects k as a click does; false when the click was refused.
    bool waehlen(TKnoten* k);
    void starten(quint16 typ, int id, Formular f, int gebietLuecke = 0);
    TKnoten* knotenFuer(quint16 typ, int id);
    bool zweiKlick(TKnoten* k);
    void zusammenfuehren(const Gemerkt& quelle, TKnoten* ziel);
    void varianteZuordnen(const Gemerkt& weg, TKnoten* ziel);
    void zeigerSetzen(TKnoten* ueber);
    void aenderung(const wk::db::Aenderung& a);

    TBaum& baum_;
    Neuanlage neu_;
    Modus modus_ = Modus::Keiner;
    Gemerkt gemerkt_;
};

} // namespace wk::tree

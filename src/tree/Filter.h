#pragma once
// Filters of the geographic view ("Ansicht" > "Filter"): the view is built
// again showing only the countries, regions, areas, summits and routes that
// lead to routes passing the filter. The conditions are SQL texts over the
// catalogue tables made here from keys only; the levels' statements get them
// as EXISTS tests, so every level stays one statement.
#include "tree/Baum.h"

namespace wk::db {
class FbAbfrage;
}

namespace wk::tree {

enum class FilterArt {
    BestiegeneGipfel,
    UnbestiegeneGipfel,
    Gipfelliste,            // the summit list loaded into TMP_GIPFELLISTE
    WegeStdF,
    WegeKKF,
    Kommentare3,
    KommentareAb2,
    Grad,                   // schluessel: the menu item's name ("MenueGrad_VIIb", "MenueGradSp_2")
    Sonnig,
    Schattig,
    MarkierungWege,         // schluessel: the tag key
    WegeNutzerunabhaengig,
    Saecke,
};

// The conditions of a filter for the current user and person (aktiv set).
// An unknown grade item gives an inactive filter.
TFilter filterFuer(FilterArt art, const QString& schluessel = {});

// Sets the filter and builds the geographic view again (countries only),
// then returns to the last selection when it was made in this view.
// Comment and list filters show the progress window meanwhile.
void pcdFilterSetzen(TBaum& b, FilterArt art, const QString& schluessel = {}, int tagSymbol = 0);
// The same with conditions made elsewhere.
void pcdFilterSetzen(TBaum& b, const TFilter& f, bool mitFortschritt = false);
// "Filter aufheben": the unfiltered view again; zurAuswahl: to the last selection.
void pcdFilterAufheben(TBaum& b, bool zurAuswahl = true);
// "Ohne Filter": the summit's routes all listed once.
void pcdOhneFilter(TBaum& b, TKnoten* gipfel);

// The statement of a level as the filter in force wants it: the prepared
// unfiltered one when nothing applies. basis is one of the texts of
// BaumAbfragen (Laender, Regionen, RegionenOhneLand, ExpandRegion,
// ExpandGebiet, ExpandGruppe, ExpandGipfel).
wk::db::FbAbfrage& filterAbfrage(TBaum& b, const char* basis);
// The text filterAbfrage prepares (empty: the unfiltered one).
QString filterText(const TFilter& f, const char* basis);

// Which filters of the menu have anything to show: "Säcke" needs attempts of
// the person, the comment filters comments.
struct FilterFreigaben {
    bool saecke = false;
    bool kommentare = false;
};
FilterFreigaben filterFreigaben(int personId);

// "(Möglicherweise verhindern gesetzte Filter die Anzeige.)" after "\r" when
// a filter is active; the message of a record the tree could not show.
QString mitFilterHinweis(const TBaum& b, const QString& text);

} // namespace wk::tree

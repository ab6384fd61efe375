#pragma once
// Tags in the navigation tree: the tag view (view 60) with its tag-type nodes
// and, below them, the records the user tagged; setting a tag on a node; and
// the tree following new and removed assignments in every view.
#include <QDate>

namespace wk::tree {
class TBaum;
class TKnoten;
} // namespace wk::tree

namespace wk::tags {

// Registers the tag view's root and the expansion of tag-type nodes, and lets
// the tree follow tag notices. Once per tree.
void tagAnsichtEinrichten(wk::tree::TBaum& baum);

// The root of the tag view: one node per top-level tag type.
void pcdTagAnsichtAufbauen(wk::tree::TBaum& baum);
// Children of a tag-type node: its sub-types, then the records tagged with it.
void pcdTagKnotenExpandieren(wk::tree::TBaum& baum, wk::tree::TKnoten* k);
// Refreshes the node of a tag type, or adds it (on the top level without
// eltern); returns the node, nullptr when the type is gone.
wk::tree::TKnoten* pcdMarkierungstypZeichnen(wk::tree::TBaum& baum, wk::tree::TKnoten* knoten, wk::tree::TKnoten* eltern,
                                            int tagId);

// The record a node stands for, as VTAG stores it: type (105 as 8) and key
// (a day as its seconds since 1970). Type 0 when the node cannot be tagged.
struct ZielDesKnotens {
    int typ = 0;
    qint64 id = 0;
};
ZielDesKnotens zielVon(const wk::tree::TKnoten* k);
QDate tagAusSekunden(qint64 sekunden);

// Puts the tag on the node's record for the current user: status panel 1
// says "Tag gesetzt" and the assignment appears under the node; a refusal
// beeps twice and clears the panel. False when it failed.
bool pcdMarkierungSetzen(wk::tree::TBaum& baum, int tagId, wk::tree::TKnoten* k);

// "Markierungen bearbeiten": the node gets its expand button and is opened,
// so its assignments show.
void pcdMarkierungenBearbeiten(wk::tree::TBaum& baum, wk::tree::TKnoten* k);

} // namespace wk::tags

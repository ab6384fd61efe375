#pragma once
// The statistics view of the navigation tree: the topic tree for the current
// person, the entries topics add below themselves, and what a click on a node
// of this view shows. Registers itself with the tree's view and expansion hooks.
#include <QObject>
#include <QString>

namespace wk::tree {
class TBaum;
class TKnoten;
} // namespace wk::tree

namespace wk::stats {

class TDM_Statistik;
class TFrameDiagramme;

class StatistikAnsicht : public QObject {
    Q_OBJECT
public:
    StatistikAnsicht(wk::tree::TBaum& baum, TDM_Statistik& dm, TFrameDiagramme& frame);

    // Builds the topic tree (the tree has cleared itself before).
    void pcdAufbauen();
    // A click on a node of the statistics view.
    void pcdGewaehlt(wk::tree::TKnoten* k);
    // Expanding a topic rebuilds its children.
    void pcdErweitern(wk::tree::TKnoten* k);

    // The person shown (0: the current user's).
    void setzePerson(int pid) { person_ = pid; }

private:
    int person() const;
    wk::tree::TKnoten* thema(wk::tree::TKnoten* eltern, int code, const QString& text, int bild, bool hatKinder = false);
    void kinderAnlegen(wk::tree::TKnoten* k);
    void jahreAnlegen(wk::tree::TKnoten* jahre);
    void pyramidenJahreAnlegen(wk::tree::TKnoten* k);
    void tageszeilenAnlegen(wk::tree::TKnoten* k);
    void jahreszeilenAnlegen(wk::tree::TKnoten* k);
    void monateAnlegen(wk::tree::TKnoten* k);
    void ersteWegeAnlegen(wk::tree::TKnoten* k);

    wk::tree::TBaum& baum_;
    TDM_Statistik& dm_;
    TFrameDiagramme& frame_;
    int person_ = 0;
};

} // namespace wk::stats

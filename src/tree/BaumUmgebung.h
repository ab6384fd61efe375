#pragma once
// What the tree needs of the main window around it: the right half, the status
// bar, menus, the footer and the quick search. The main window lives in a module
// above the tree, so it hands the tree an implementation of this interface.
// The default keeps every value and shows nothing (tests and tools).
#include "tree/Knoten.h"

#include <QHash>
#include <QString>

namespace wk::tree {

class BaumUmgebung {
public:
    virtual ~BaumUmgebung() = default;

    // Right half: record forms, its width, the HTML area.
    virtual void formulareVerbergen() { formulareVerborgen_++; }
    virtual int breiteRechts() const { return breiteRechts_; }
    virtual void setzeBreiteRechts(int breite) { breiteRechts_ = breite; }
    virtual int inhaltsBreite() const { return inhaltsBreite_; }   // client width of the window
    virtual Anzeigemodus anzeigemodus() const { return modus_; }
    // Ticks the menu entry and shows or hides the HTML area.
    virtual void setzeAnzeigemodus(Anzeigemodus m) { modus_ = m; }

    // Status bar panels 0..2 and the info text below the tree.
    virtual void statusText(int panel, const QString& text) { status_[panel] = text; }
    virtual QString statusText(int panel) const { return status_.value(panel); }
    virtual void infoTextVerbergen() {}
    virtual void fortschrittVerbergen() {}

    // The view buttons and the view-dependent menu entries.
    virtual void ansichtAnzeigen(int code) { angezeigteAnsicht_ = code; }
    // Entries marked 1 disabled, entries marked 2 hidden.
    virtual void markierteEintraegeZuruecksetzen() { aktiv_.clear(); sichtbar_.clear(); }
    virtual void aktionAktivieren(const QString& name, bool an) { aktiv_[name] = an; }
    virtual void aktionZeigen(const QString& name, bool an) { sichtbar_[name] = an; }
    // Footer with the "Formular"/"HTML" buttons.
    virtual void fusszeileZeigen(bool an) { fusszeile_ = an; }
    // Clears the quick search field and its result and shows or hides both.
    virtual void schnellsucheZuruecksetzen(bool sichtbar) { schnellsuche_ = sichtbar; }

    // Edit lock of the tree editing: no posting on a click, no context menu;
    // the main window disables its menus and view buttons with it.
    virtual bool bearbeitungGesperrt() const { return gesperrt_; }
    virtual void setzeBearbeitungGesperrt(bool an) { gesperrt_ = an; }
    // The shown form saves what is being edited, through its own checks;
    // false: it refused (its message shown), the caller stays where it is.
    virtual bool offenesFormularSpeichern() { return true; }

    // Read back by tests.
    bool aktiv(const QString& name) const { return aktiv_.value(name, false); }
    bool sichtbar(const QString& name) const { return sichtbar_.value(name, true); }
    bool fusszeile() const { return fusszeile_; }
    bool schnellsuche() const { return schnellsuche_; }
    int angezeigteAnsicht() const { return angezeigteAnsicht_; }
    int formulareVerborgen() const { return formulareVerborgen_; }
    void setzeInhaltsBreite(int b) { inhaltsBreite_ = b; }

private:
    QHash<QString, bool> aktiv_, sichtbar_;
    QHash<int, QString> status_;
    Anzeigemodus modus_ = Anzeigemodus::Formular;
    int breiteRechts_ = 365;
    int inhaltsBreite_ = 1000;
    int angezeigteAnsicht_ = 0;
    int formulareVerborgen_ = 0;
    bool fusszeile_ = false;
    bool schnellsuche_ = false;
    bool gesperrt_ = false;
};

// Names of the main menu entries the view switch touches (the main window
// knows its entries by these names).
namespace aktion {
inline constexpr char Suchen[] = "Suchen";
inline constexpr char HTML[] = "AnsichtHTML";
inline constexpr char Formular[] = "AnsichtFormular";
inline constexpr char TiefeReduzieren[] = "TiefeReduzieren";
inline constexpr char AllesExpandieren[] = "AllesExpandieren";
inline constexpr char LesezeichenZufuegen[] = "LesezeichenZufuegen";
inline constexpr char MenueFilter[] = "MenueFilter";
inline constexpr char FilterAufheben[] = "FilterAufheben";
inline constexpr char FilterWegeNutzerunabhaengig[] = "FilterWegeNutzerunabhaengig";
inline constexpr char AllePersonen[] = "AllePersonen";
inline constexpr char NurGemeinsameBegehungen[] = "MenueNurgemeinsameBegehungen";
inline constexpr char Expandieren[] = "Expandieren";
} // namespace aktion

} // namespace wk::tree

/*
 * Turns tree nodes into bookmark records and back, saves or removes the bookmark of a node, and
 * registers the tree's context-menu callback for tag, bookmark and filter entries. The callback
 * adds entries only in the geographic and the calendar view. Its database lookups run inside try
 * blocks, so a lookup that throws just leaves the matching entry out. The menu actions capture the
 * tree and the node and call the bookmark commands here, the chooser window, or the tag and filter
 * commands.
 */
#include "tags/ui/Baummenue.h"

#include "db/DM1.h"
#include "tags/Markierungen.h"
#include "tags/ui/FormPopUpTags.h"
#include "tags/ui/TagAnsicht.h"
#include "tree/Baum.h"
#include "tree/Filter.h"
#include "tree/Symbole.h"

#include <QCursor>
#include <QMenu>

namespace wk::tags {

using wk::tree::TBaum;
using wk::tree::TKnoten;
namespace typ = wk::tree::typ;
namespace ansicht = wk::tree::ansicht;

// Copies the tree's bookmark data for the node and trims the title. The guid stays empty, so
// callers that store the record must assign one.
LesezeichenSatz lesezeichenVonKnoten(const TBaum& baum, TKnoten* k)
{
    const wk::tree::TLesezeichenDaten d = baum.lesezeichenAusKnoten(k);
    LesezeichenSatz l;
    l.zielId = d.ZIEL_ID;
    l.zielTyp = d.ZIEL_TYP;
    l.zeitstempel = d.ZEITSTEMPEL;
    l.ansicht = d.ANSICHT;
    l.titel = d.TITEL.trimmed();
    l.info = d.INFO;
    l.icon = d.ICON;
    return l;
}

// Reverse copy that also carries the guid.
wk::tree::TLesezeichenDaten alsBaumLesezeichen(const LesezeichenSatz& l)
{
    wk::tree::TLesezeichenDaten d;
    d.GUID = l.guid;
    d.ZIEL_ID = l.zielId;
    d.ZIEL_TYP = l.zielTyp;
    d.ZEITSTEMPEL = l.zeitstempel;
    d.ANSICHT = l.ansicht;
    d.INFO = l.info;
    d.TITEL = l.titel;
    d.ICON = l.icon;
    return d;
}

// A fresh GUID is made on every call. The repaint of the viewport shows the node in its new
// bookmark state right away.
bool pcdLesezeichenZufuegen(TBaum& baum, TKnoten* k)
{
    if (!k) return false;
    LesezeichenSatz l = lesezeichenVonKnoten(baum, k);
    l.guid = wk::db::TDM1::fctNeueGUID();
    const bool neu = fctLesezeichenSpeichern(l);
    baum.viewport()->update();
    return neu;
}

// Deletes by the node's type and key, not by GUID.
bool pcdLesezeichenLoeschen(TBaum& baum, TKnoten* k)
{
    if (!k) return false;
    const bool weg = fctLesezeichenLoeschen(k->typ(), k->id());
    baum.viewport()->update();
    return weg;
}

void baumMenueEinrichten(TBaum& baum, TForm_PopUpTAGS& auswahl)
{
    // The callback gets the menu, the node under the pointer and the current view code. With no
    // node, or in any other view, the menu stays without these entries.
    baum.beimKontextmenue([&baum, &auswahl](QMenu& menue, TKnoten* k, int ansichtCode) {
        if (!k || (ansichtCode != ansicht::Geografisch && ansichtCode != ansicht::Kalendarisch)) return;
        // Gives each action an object name so it can be found by name. The menu is the connection
        // context, so the connection goes away with the menu.
        const auto eintrag = [&menue](const QString& text, const char* name, auto f) {
            QAction* a = menue.addAction(text);
            a->setObjectName(QLatin1String(name));
            QObject::connect(a, &QAction::triggered, &menue, f);
            return a;
        };
        menue.addSeparator();
        const bool geo = ansichtCode == ansicht::Geografisch;
        // Bookmarks are looked up only in the geographic view, so the calendar view always offers
        // "Lesezeichen zufügen". A lookup that throws counts as having no bookmark.
        bool hat = false;
        try {
            hat = geo && fctHatLesezeichen(k->typ(), k->id());
        } catch (const std::exception&) {
        }
        if (hat)
            eintrag(QStringLiteral("Lesezeichen löschen"), "LesezeichenLoeschen", [&baum, k] { pcdLesezeichenLoeschen(baum, k); });
        else
            eintrag(QStringLiteral("Lesezeichen zufügen"), "LesezeichenZufuegenKontext", [&baum, k] { pcdLesezeichenZufuegen(baum, k); });
        // Whether a node can be tagged depends on its type alone. "Markierungen bearbeiten" needs
        // the geographic view, a node without children and a target with a non-zero type that has
        // at least one tag.
        bool markierbar = false, hatMarkierungen = false;
        try {
            markierbar = fctMarkierenMoeglich(k->typ());
            const ZielDesKnotens z = zielVon(k);
            hatMarkierungen = geo && !k->hatKinder() && z.typ != 0 && fctAnzahlMarkierungen(z.typ, z.id) > 0;
        } catch (const std::exception&) {
        }
        if (markierbar) {
            // The two views use captions that differ only in spacing. The chooser opens at the
            // mouse position.
            QAction* a = eintrag(geo ? QStringLiteral("Markieren ...") : QStringLiteral("Markieren..."), "Markieren",
                                 [&auswahl, k] { auswahl.zeigen(k, QCursor::pos()); });
            a->setIcon(wk::tree::symbol(wk::tree::slot::Markierung));
        }
        if (hatMarkierungen)
            eintrag(QStringLiteral("Markierungen bearbeiten"), "MarkierungenBearbeiten", [&baum, k] { pcdMarkierungenBearbeiten(baum, k); });
        // "Ohne Filter" appears only on summits in the geographic view, and only while the tree
        // filters routes.
        if (geo && k->typ() == typ::Gipfel && baum.filter().wegeGefiltert()) {
            QAction* a = eintrag(QStringLiteral("Ohne Filter"), "OhneFilter", [&baum, k] { wk::tree::pcdOhneFilter(baum, k); });
            a->setIcon(wk::tree::symbol(wk::tree::slot::Filter));
        }
    });
}

} // namespace wk::tags

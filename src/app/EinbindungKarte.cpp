/*
 * Creates one map window and links it with the tree in both directions: a summit picked on the map
 * is selected in the geographic view, and tree selections within the area on display refresh or
 * highlight the map. The context entries take a Ziel copy of the node when the menu opens. Its
 * area is the nearest node of type Gebiet, starting at the node itself, and that area's
 * abbreviation leads to the map id. Area nodes get two more entries, one to assign an image as the
 * map and one for an overview from GPS data. Database errors while the menu is built are shown as
 * an error message.
 */
#include "app/EinbindungKarte.h"

#include "app/FormMain.h"
#include "config/Dialoge.h"
#include "db/Fb.h"
#include "tree/Baum.h"
#include "tree/Knoten.h"
#include "tree/Kontextmenue.h"
#include "views/Karte.h"
#include "views/ui/FormKarte.h"
#include "views/ui/FrameHTML.h"

#include <QAction>
#include <QDir>
#include <QMenu>

namespace wk::app {

namespace {
namespace typ = wk::tree::typ;
namespace karte = wk::views::karte;
using wk::tree::TKnoten;

TKnoten* gebietsknoten(TKnoten* k)
{
    // Starts at the node itself, so an area node returns itself; a node under no area gives
    // nullptr, which zielVon turns into area id 0.
    for (TKnoten* a = k; a; a = a->eltern())
        if (a->typ() == typ::Gebiet) return a;
    return nullptr;
}

void zeigen(wk::views::TForm_Karte* fenster)
{
    fenster->show();
    fenster->raise();
    fenster->activateWindow();
}

// What a context entry needs of its node, taken when the menu opens.
struct Ziel {
    int gebietId = 0;
    int typ = 0;
    int id = 0;
    QString text;
};

Ziel zielVon(TKnoten* k)
{
    const TKnoten* gebiet = gebietsknoten(k);
    return {gebiet ? gebiet->id() : 0, k->typ(), k->id(), k->text(0)};
}

// Opens the area's map, highlighting a summit or a group.
void oeffnen(wk::views::TForm_Karte* fenster, const Ziel& z)
{
    // Area id to abbreviation to map id; an id of 0 or less, or a failed load, leaves the window
    // as it was.
    const int id = karte::fctKarteZuKuerzel(karte::fctGebietKuerzel(z.gebietId));
    if (id <= 0 || !fenster->karteLaden(id)) return;
    zeigen(fenster);
    // Highlighting comes after loading and showing, so it applies to the new map.
    if (z.typ == typ::Gipfel) fenster->gipfelHervorheben(z.id, true);
    if (z.typ == typ::Gruppe) fenster->gruppeHervorheben(z.id, z.text);
}

// The summits the tree shows under the area, directly or in a group: those
// passing its filter.
QSet<int> gezeigteGipfel(wk::tree::TBaum& baum, TKnoten* gebiet)
{
    QSet<int> ids;
    // The area is expanded first so that its children exist; a group that has no children yet or
    // is collapsed is expanded too before its summits are read.
    baum.expandieren(gebiet);
    gebiet->setExpanded(true);
    // Only two levels are read: summits directly under the area and summits directly inside a
    // group.
    for (int i = 0; i < gebiet->childCount(); ++i) {
        TKnoten* k = gebiet->kind(i);
        if (!k) continue;
        if (k->typ() == typ::Gipfel) ids.insert(k->id());
        if (k->typ() == typ::Gruppe) {
            if (k->childCount() == 0 || !k->isExpanded()) baum.expandieren(k);
            for (int j = 0; j < k->childCount(); ++j)
                if (TKnoten* g = k->kind(j); g && g->typ() == typ::Gipfel) ids.insert(g->id());
        }
    }
    return ids;
}
} // namespace

void karteEinbinden(TFormMain& f, wk::tree::TBaum& baum)
{
    const QString ordner = QDir(f.programmordner()).filePath(karte::Ordnername);
    auto* fenster = new wk::views::TForm_Karte(ordner, &f);

    QObject::connect(fenster, &wk::views::TForm_Karte::gipfelGewaehlt, &baum, [&baum](int id) {
        // The tree switches to the geographic view before the summit's node is looked up; an
        // unknown id leaves the selection as it is.
        if (baum.ansicht() != wk::tree::ansicht::Geografisch) baum.pcdAnsichtKnopf(wk::tree::ansicht::Geografisch);
        if (TKnoten* k = baum.fctZumDatensatz(typ::Gipfel, id)) {
            baum.setCurrentItem(k);
            baum.TreeMainClick();
        }
    });

    // The shown map follows the tree within its area.
    QObject::connect(&baum, &wk::tree::TBaum::kartenAuswahl, fenster,
                     [fenster, &baum](const QString& kuerzel, int knotentyp, int id) {
                         // Only a visible window showing the same area's map follows the tree; an
                         // empty abbreviation never matches.
                         if (!fenster->isVisible() || fenster->kuerzel().isEmpty() || fenster->kuerzel() != kuerzel) return;
                         if (knotentyp == typ::Gipfel) {
                             fenster->auffrischen();
                             fenster->gipfelHervorheben(id, true);
                         } else if (knotentyp == typ::Gruppe) {
                             TKnoten* k = baum.ausgewaehlt();
                             // The group's name comes from the tree's selected node, or is empty
                             // if nothing is selected.
                             fenster->gruppeHervorheben(id, k ? k->text(0) : QString());
                         }
                     });

    baum.beimKontextmenue([fenster, ordner, &baum](QMenu& m, TKnoten* k, int) {
        if (!k) return;
        try {
            // The node is read now, and the actions' lambdas capture this copy rather than the
            // node pointer.
            const Ziel z = zielVon(k);
            if (QAction* a = wk::tree::kontextEintrag(m, QString::fromLatin1(wk::tree::eintrag::Karte))) {
                a->setEnabled(true);
                QObject::connect(a, &QAction::triggered, fenster, [fenster, z] { oeffnen(fenster, z); });
            }
            if (QAction* a = wk::tree::kontextEintrag(m, QString::fromLatin1(wk::tree::eintrag::FilterVisualisieren))) {
                a->setEnabled(true);
                QObject::connect(a, &QAction::triggered, fenster, [fenster, z, &baum] {
                    oeffnen(fenster, z);
                    // A hidden window here means no map was shown, and nothing is marked.
                    if (!fenster->isVisible()) return;
                    TKnoten* gebiet = baum.fctZumDatensatz(typ::Gebiet, z.gebietId);
                    if (!gebiet) return;
                    // The area becomes the current node before its shown summits are collected and
                    // marked on the map.
                    baum.setCurrentItem(gebiet);
                    fenster->gipfelMarkieren(gezeigteGipfel(baum, gebiet));
                });
            }
            // The remaining entries are for area nodes only, where z.id is the area's own id.
            if (k->typ() != typ::Gebiet) return;
            const int gebietId = z.id;
            const QString kuerzel = karte::fctGebietKuerzel(gebietId);
            // hatKarte is fixed when the menu opens; it decides both the replace question and
            // whether the GPS entry appears.
            const bool hatKarte = karte::fctKarteZuKuerzel(kuerzel) > 0;
            QAction* zuordnen = m.addAction(QStringLiteral("Karte zuordnen ..."));
            zuordnen->setObjectName(QStringLiteral("KarteZuordnen"));
            // Without an abbreviation the entry is shown disabled.
            zuordnen->setEnabled(!kuerzel.isEmpty());
            QObject::connect(zuordnen, &QAction::triggered, fenster, [fenster, ordner, kuerzel, hatKarte, z] {
                const QString datei = wk::dialoge().dateiOeffnen(QStringLiteral("Karte zuordnen"), QString(),
                                                                 QStringLiteral("Bilder (*.png *.jpg *.jpeg *.gif)"));
                if (datei.isEmpty()) return;
                if (hatKarte
                    && !wk::dialoge().frageJaNein(
                        QStringLiteral("Das Gebiet hat schon eine Karte.\rSoll sie durch das gewählte Bild ersetzt werden?")))
                    return;
                QString fehler;
                // An id of 0 or less is a failure, with its text in fehler; otherwise the new map
                // is loaded and shown.
                const int id = karte::fctKarteZuordnen(kuerzel, z.text, datei, ordner, &fehler);
                if (id <= 0) {
                    wk::dialoge().fehler(fehler);
                    return;
                }
                if (fenster->karteLaden(id)) zeigen(fenster);
            });
            // The GPS overview is offered only for an area with no map and at least one summit
            // with GPS data.
            if (!hatKarte && karte::fctAnzahlGipfelMitGps(gebietId) > 0) {
                QAction* a = m.addAction(QStringLiteral("Übersicht aus GPS-Daten"));
                a->setObjectName(QStringLiteral("UebersichtGps"));
                QObject::connect(a, &QAction::triggered, fenster, [fenster, gebietId] {
                    if (fenster->uebersichtLaden(gebietId)) zeigen(fenster);
                });
            }
        } catch (const wk::db::DbFehler& e) {
            wk::dialoge().fehler(e.meldung());
        }
    });

    // The area page's link.
    if (auto* seite = f.findChild<wk::views::TFrame_HTML*>()) {
        QObject::connect(seite, &wk::views::TFrame_HTML::karteZeigen, fenster, [fenster](int id) {
            if (fenster->karteLaden(id)) zeigen(fenster);
        });
    }
}

} // namespace wk::app
